// Multi-perpendicular: perpendiculars onto the base and the guides of feet
// beyond the base's ends.
#include "shapes/GraphicsAnyVerLineItem.h"

#include "shapes/GraphicsPoint.h"

#include <QPainter>

namespace {

// Shown until the user has ended one multi-perpendicular by double click.
bool finishTipPending = true;

} // namespace

bool GraphicsAnyVerLineItem::isFinishTipPending() const
{
    return finishTipPending;
}

void GraphicsAnyVerLineItem::clearFinishTipPending()
{
    finishTipPending = false;
}

void GraphicsAnyVerLineItem::buildLines()
{
    for (int k = 2; k < m_points.size(); ++k) {
        QPointF foot = p(k);
        footOn(p(0), p(1), p(k), foot);
        m_lines << QLineF(p(k), foot);
    }
}

// Every perpendicular ends on the base, whatever the cumulative flag says.
QLineF GraphicsAnyVerLineItem::referenceLine(int) const
{
    return m_lines.at(0);
}

QLineF GraphicsAnyVerLineItem::measuredDistance(int i, QPointF &corner) const
{
    const QLineF d = m_lines.at(i + 1);
    corner = d.p1();
    return d;
}

QList<QLineF> GraphicsAnyVerLineItem::guideSegments() const
{
    QList<QLineF> segments;
    for (int i = 1; i < m_lines.size(); ++i) {
        QLineF segment;
        if (outsideByX(m_lines.at(0), m_lines.at(i).p2(), segment))
            segments << segment;
    }
    return segments;
}

QPainterPath GraphicsAnyVerLineItem::buildPath() const
{
    QPainterPath path = GraphicsAnyParItem::buildPath();
    if (m_showAuxiliaryLine) {
        for (const QLineF &segment : guideSegments()) {
            path.moveTo(segment.p1());
            path.lineTo(segment.p2());
        }
    }
    return path;
}

bool GraphicsAnyVerLineItem::updateAuxiliaryLines(QPainter *painter)
{
    if (m_lines.isEmpty())
        return false;
    if (painter && m_showAuxiliaryLine) {
        painter->setPen(dashedPen());
        for (const QLineF &segment : guideSegments())
            painter->drawLine(segment);
    }
    m_distanceLines = m_lines.mid(1);
    updateMeasure();
    return true;
}

#include "moc_GraphicsAnyVerLineItem.cpp"
