// Free polyline: sampling, length and area, the dashed closing segment.
#include "shapes/GraphicsAnyLineItem.h"

#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <QPainter>

#include <cmath>

namespace {

// Shown until the user has ended one polyline by double click.
bool finishTipPending = true;

} // namespace

bool GraphicsAnyLineItem::isFinishTipPending() const
{
    return finishTipPending;
}

// One flag serves all items of this class, and nothing sets it again, so it stays cleared for the
// rest of the run.
void GraphicsAnyLineItem::clearFinishTipPending()
{
    finishTipPending = false;
}

void GraphicsAnyLineItem::setPointPos(int index, const QPointF &scenePos)
{
    followFreehand(index, scenePos, m_lastSample);
}

QVariant GraphicsAnyLineItem::updateMeasure()
{
    if (m_points.size() < 2)
        return false;
    QPolygonF polyline;
    for (GraphicsPoint *point : qAsConst(m_points))
        polyline << point->pos();
    QPainterPath open;
    open.addPolygon(polyline);
    QPainterPath closed = open;
    closed.closeSubpath();
    // The outline includes the closing edge whatever the setting, while the length follows it:
    // (0,0), (4,0), (4,3) measure 7 open and 12 closed.
    m_path = closed;
    m_measuredPath = m_stackedClosingLength ? closed : open;
    const double length = m_measuredPath.length();
    double twice = 0;
    if (polyline.size() >= 3) {
        // Sums the cross products of neighbouring points, the last paired with the first. The same
        // three points give 12, so an area of 6; the sign depends on the drawing direction, hence
        // std::abs below. Where a line crosses itself, parts turning opposite ways cancel out.
        for (int i = 0; i < polyline.size(); ++i) {
            const QPointF &a = polyline.at(i);
            const QPointF &b = polyline.at((i + 1) % polyline.size());
            twice += a.x() * b.y() - b.x() * a.y();
        }
    }
    if (!m_label)
        return false;
    MeasureEntry len;
    len.format = QStringLiteral("Len = %1%2\n");
    len.value = length;
    MeasureEntry area;
    area.format = QStringLiteral("Area = %1%2");
    area.value = std::abs(twice) / 2;
    area.isArea = true;
    return setMeasureTexts({len, area}, m_label);
}

bool GraphicsAnyLineItem::updateAuxiliaryLines(QPainter *)
{
    // A selected label stays where it is; otherwise it follows the first point.
    if (m_label && !m_label->isSelected())
        m_label->moveToAnchor(m_points.isEmpty() ? QPointF() : m_points.at(0)->pos());
    updateMeasure();
    return true;
}

QRectF GraphicsAnyLineItem::boundingRect() const
{
    // Not yet laid out: no box at the scene's origin (see GraphicsLineItem).
    if (m_path.isEmpty())
        return noOutlineBox();
    return m_path.controlPointRect().adjusted(-10, -10, 10, 10);
}

void GraphicsAnyLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_measuredPath.isEmpty())
        return;
    QPen pen = paintPen();
    painter->setPen(pen);
    painter->setBrush(fillBrush());
    painter->drawPath(m_measuredPath);
    // The fill closes an open path by itself, so only the stroke lacks the last edge; it is drawn
    // dashed here.
    if (!m_stackedClosingLength) {
        // The area stays visible; the length leaves the closing segment out.
        pen.setStyle(Qt::DashLine);
        painter->setPen(pen);
        painter->drawLine(m_measuredPath.currentPosition(), m_measuredPath.elementAt(0));
    }
    paintAuxiliaryLines(painter);
}

#include "moc_GraphicsAnyLineItem.cpp"
