// The centre-and-radius circle.
#include "shapes/GraphicsRadiusCirItem.h"

#include "shapes/GraphicsPoint.h"

// The radius is the distance between the two points: (0,0) and (3,4) give 5. On failure both
// outputs stay untouched.
bool GraphicsRadiusCirItem::circle(QPointF &centre, double &radius) const
{
    if (m_points.size() < 2)
        return false;
    centre = m_points.at(0)->pos();
    radius = QLineF(centre, m_points.at(1)->pos()).length();
    return true;
}

#include "moc_GraphicsRadiusCirItem.cpp"
