// Two parallel lines: parallel placing, drag constraints, distance and paint.
#include "shapes/GraphicsFourPointParLineItem.h"

#include "shapes/GraphicsPoint.h"

#include <QPainter>

void GraphicsFourPointParLineItem::setPointPos(int index, const QPointF &scenePos)
{
    // The last point slides on the line through p2 parallel to the first
    // line (taken along the first line's direction, so that it is defined
    // wherever p2 lies).
    placeLastPoint(index, scenePos, m_points.size() == 4 ? p(1) - p(0) : QPointF());
}

void GraphicsFourPointParLineItem::reactToPointMove(const QPointF &pos)
{
    const int moved = m_points.size() == 4 ? pointAt(pos) : -1;
    if (moved >= 0) {
        // Each point slides on the parallel to the other line through its
        // partner; without a direction it stays where it was dropped.
        const int partner = moved ^ 1;
        const QPointF direction = moved < 2 ? p(3) - p(2) : p(1) - p(0);
        slidePointOnto(moved, p(partner), p(partner) + direction);
    }
    updateGeometry();
}

void GraphicsFourPointParLineItem::updateGeometry()
{
    updateParallelGeometry();
}

QPainterPath GraphicsFourPointParLineItem::buildPath() const
{
    QPainterPath path = GraphicsLineItem::buildPath();
    if (m_showAuxiliaryLine && !isNull(m_line2) && !isNull(m_line3)) {
        path.moveTo(m_line2.p2());
        path.lineTo(m_line3.p1());
    }
    return path;
}

QVariant GraphicsFourPointParLineItem::updateMeasure()
{
    if (m_points.size() < 4)
        return false;
    const QPointF m = (p(0) + p(1)) / 2;
    QPointF f;
    if (!footOn(p(2), p(3), m, f))
        return false;
    m_line2 = QLineF(m, f);
    m_line3 = QLineF(p(2), p(3));
    if (!m_label)
        return true;
    MeasureEntry distance;
    distance.format = QStringLiteral("Dis = %1%2");
    distance.value = m_line2.length();
    return setMeasureText(distance, m_label);
}

bool GraphicsFourPointParLineItem::updateAuxiliaryLines(QPainter *painter)
{
    if (isNull(m_line2))
        return false;
    if (m_showAuxiliaryLine && painter) {
        painter->setPen(dashedPen());
        painter->drawLine(m_line2.p2(), m_line3.p1());
    }
    updateMeasure();
    return true;
}

void GraphicsFourPointParLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintLines(painter);
}

#include "moc_GraphicsFourPointParLineItem.cpp"
