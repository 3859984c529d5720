// Perpendicular lines: perpendicular placing, drag constraints, lengths and
// the dashed completion to the base.
#include "shapes/GraphicsFourPointVerLineItem.h"

#include "shapes/GraphicsPoint.h"

#include <QPainter>

namespace {

// The direction at right angles to d.
QPointF normalOf(const QPointF &d)
{
    return QPointF(-d.y(), d.x());
}

} // namespace

void GraphicsFourPointVerLineItem::setPointPos(int index, const QPointF &scenePos)
{
    // The last point slides on the perpendicular to the base through p2
    // (taken along the base's normal, so that p2 may lie on the base).
    placeLastPoint(index, scenePos, m_points.size() == 4 ? normalOf(p(1) - p(0)) : QPointF());
}

void GraphicsFourPointVerLineItem::reactToPointMove(const QPointF &pos)
{
    const int moved = m_points.size() == 4 ? pointAt(pos) : -1;
    if (moved >= 0) {
        const int partner = moved ^ 1;
        const QPointF direction = normalOf(moved < 2 ? p(3) - p(2) : p(1) - p(0));
        slidePointOnto(moved, p(partner), p(partner) + direction);
    }
    updateGeometry();
}

bool GraphicsFourPointVerLineItem::baseFoot(QPointF &foot) const
{
    return !isNull(m_line1) && !isNull(m_line2) && footOn(m_line1.p1(), m_line1.p2(), m_line2.p1(), foot);
}

QPainterPath GraphicsFourPointVerLineItem::buildPath() const
{
    QPainterPath path = GraphicsLineItem::buildPath();
    QPointF f1;
    if (m_showAuxiliaryLine && baseFoot(f1)) {
        path.moveTo(m_line1.p2());
        path.lineTo(f1);
        path.lineTo(m_line2.p2());
    }
    return path;
}

QVariant GraphicsFourPointVerLineItem::updateMeasure()
{
    if (m_points.size() < 4)
        return false;
    QPointF f2;
    if (!footOn(p(2), p(2) + normalOf(p(1) - p(0)), p(3), f2))
        return false;
    m_line2 = QLineF(f2, p(2));
    if (!m_label)
        return true;
    MeasureEntry first;
    first.format = QStringLiteral("Len1 = %1%2\n");
    first.value = m_line1.length();
    MeasureEntry second;
    second.format = QStringLiteral("Len2 = %1%2");
    second.value = m_line2.length();
    return setMeasureTexts({first, second}, m_label);
}

bool GraphicsFourPointVerLineItem::updateAuxiliaryLines(QPainter *painter)
{
    if (isNull(m_line2))
        return false;
    QPointF f1;
    if (m_showAuxiliaryLine && painter && baseFoot(f1)) {
        painter->setPen(dashedPen());
        painter->drawLine(m_line1.p2(), f1);
        painter->drawLine(f1, m_line2.p2());
    }
    updateMeasure();
    return true;
}

QPointF GraphicsFourPointVerLineItem::intersectionPoint() const
{
    return crossingOfLines();
}

#include "moc_GraphicsFourPointVerLineItem.cpp"
