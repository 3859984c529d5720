// The diameter circle.
#include "shapes/GraphicsDiameterCirItem.h"

#include "shapes/GraphicsPoint.h"

#include <QLineF>

// Supplies the circle from two points: centre at their midpoint, radius half their distance, so
// (0,0) and (6,8) give (3,4) and 5.
bool GraphicsDiameterCirItem::circle(QPointF &centre, double &radius) const
{
    if (m_points.size() < 2)
        return false;
    const QPointF a = m_points.at(0)->pos();
    const QPointF b = m_points.at(1)->pos();
    centre = (a + b) / 2;
    radius = QLineF(a, b).length() / 2;
    return true;
}

#include "moc_GraphicsDiameterCirItem.cpp"
