// The four-point angle: arms, angle and extension lines.
#include "shapes/GraphicsFourAngItem.h"

#include <QPainter>

namespace {

// The arm end nearer to x by the x test: the start when (x1 > X.x) equals (x2 > x1).
QPointF nearerEndByX(const QLineF &arm, const QPointF &x)
{
    // Measures the angle between two arms and joins them to their crossing by extension lines.
    // updateMeasure takes the second arm from points 2 and 3; extensions then derives the segments
    // that buildPath adds to the outline and updateAuxiliaryLines draws dashed, so both show the
    // same geometry.
    return (arm.x1() > x.x()) == (arm.x2() > arm.x1()) ? arm.p1() : arm.p2();
}

} // namespace

bool GraphicsFourAngItem::extensions(QLineF &first, QLineF &second) const
{
    if (isNull(m_line1) || isNull(m_line2))
        return false;
    QPointF cross;
    // A bounded crossing lies within both arms and needs no extension; parallel arms have no
    // crossing at all.
    if (m_line1.intersects(m_line2, &cross) != QLineF::UnboundedIntersection)
        return false;
    if (!std::isfinite(cross.x()) || !std::isfinite(cross.y()))
        return false;
    // With the crossing at x 0, an arm from x 2 to x 5 gives its start, and one from x 5 to x 2
    // its end: the end at x 2 both times.
    first = QLineF(cross, nearerEndByX(m_line1, cross));
    second = QLineF(cross, nearerEndByX(m_line2, cross));
    return true;
}

QPainterPath GraphicsFourAngItem::buildPath() const
{
    QPainterPath path = GraphicsLineItem::buildPath();
    QLineF first;
    QLineF second;
    if (extensions(first, second)) {
        for (const QLineF &line : {first, second}) {
            path.moveTo(line.p1());
            path.lineTo(line.p2());
        }
    }
    return path;
}

double GraphicsFourAngItem::angle() const
{
    const double a = directedAngle(m_line1, m_line2);
    // Folds a reflex angle back, so 270 becomes 90 and the drawing order of the arms does not
    // matter.
    return a > 180 ? 360 - a : a;
}

QVariant GraphicsFourAngItem::updateMeasure()
{
    if (m_points.size() < 4)
        return false;
    m_line2 = QLineF(p(2), p(3));
    if (!m_label)
        return true;
    MeasureEntry entry;
    entry.format = QStringLiteral("Angle = %1%2");
    entry.value = angle();
    return setMeasureText(entry, m_label);
}

bool GraphicsFourAngItem::updateAuxiliaryLines(QPainter *painter)
{
    if (isNull(m_line2))
        return false;
    QLineF first;
    QLineF second;
    // Without a painter nothing is drawn, but the measurement below still runs.
    if (painter && extensions(first, second)) {
        painter->setPen(dashedPen());
        painter->drawLine(first);
        painter->drawLine(second);
    }
    if (m_points.size() >= 4)
        updateMeasure();
    return true;
}

#include "moc_GraphicsFourAngItem.cpp"
