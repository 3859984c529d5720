// The three-point ellipse: rotated outline and its diameters.
#include "shapes/GraphicsThreePointEllipseItem.h"

#include "foundation/GeometryHelpers.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/MeasureArithmetic.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

void GraphicsThreePointEllipseItem::setPointPos(int index, const QPointF &scenePos)
{
    setThirdPointPos(index, scenePos);
}

void GraphicsThreePointEllipseItem::reactToPointMove(const QPointF &)
{
    keepThirdPointPerpendicular();
}

QVariant GraphicsThreePointEllipseItem::updateMeasure()
{
    if (m_points.size() < 3)
        return false;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    const QPointF p2 = m_points.at(2)->pos();
    // Without a first side there is neither a direction nor an ellipse.
    if (fuzzyPointEqual(p0, p1))
        return noValues();
    double radius = 0;
    QPointF c = circleFromThreePoints(p0, p1, p2, radius);
    // Collinear points (the third still on the second): the flat ellipse
    // along the first side, centred between p0 and p2.
    if (!(radius > 0) || !std::isfinite(c.x()) || !std::isfinite(c.y()))
        c = (p0 + p2) / 2;
    const double s1 = QLineF(p0, p1).length();
    const double s2 = QLineF(p1, p2).length();
    const double angle = std::atan((p1.y() - p0.y()) / (p1.x() - p0.x())) * 180 / 3.141592653589793 + 90;
    QPainterPath ellipse;
    ellipse.addEllipse(c, s2 / 2, s1 / 2);
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(angle);
    turn.translate(-c.x(), -c.y());
    m_path = turn.map(ellipse);
    return measureEllipse(std::max(s1, s2), std::min(s1, s2), MeasureArithmetic::ellipseArea(s1, s2));
}

#include "moc_GraphicsThreePointEllipseItem.cpp"
