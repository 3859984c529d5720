// The offset line: third-point placement, extension lines and paint.
#include "shapes/GraphicsThreePointLineItem.h"

#include "foundation/GeometryHelpers.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/ShapeHost.h"

#include <QGraphicsLineItem>
#include <QPainter>

// Keeps a measured line, a parallel copy of it shifted by the third point, and the two lines
// joining their ends. Placing a point and reacting to a moved one both settle the third point
// first and then call updateGeometry, which rebuilds the lines, refreshes the label text through
// updateMeasure and asks for a repaint; paint draws from the stored lines. The third point keeps
// only its perpendicular distance: with points (0,0) and (10,0), a request at (2,3) has its foot
// at (2,0) and lands on (5,3).
QPointF GraphicsThreePointLineItem::centredThirdPoint(const QPointF &requested) const
{
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    const QPointF foot = perpendicularFoot(p0, p1, requested);
    return (p0 + p1) / 2 + (requested - foot);
}

void GraphicsThreePointLineItem::setPointPos(int index, const QPointF &scenePos)
{
    // The index counts from 1 while m_points counts from 0, so index 3 is the offset point.
    if (index < 1 || index > m_points.size())
        return;
    const QPointF local = mapFromScene(scenePos);
    // With points 0 and 1 on one spot the offset is undefined: the point
    // goes where asked until the line has a length.
    if (index == 3 && m_points.size() >= 3 && m_points.at(0)->pos() != m_points.at(1)->pos())
        m_points.at(2)->setPos(centredThirdPoint(local));
    else
        m_points.at(index - 1)->setPos(local);
    updateGeometry();
}

void GraphicsThreePointLineItem::reactToPointMove(const QPointF &)
{
    if (m_points.size() >= 3 && m_points.at(0)->pos() != m_points.at(1)->pos()) {
        GraphicsPoint *third = m_points.at(2);
        const QPointF target = centredThirdPoint(third->pos());
        // With the flag off, Qt does not report this position change to the point's itemChange, so
        // the correction is not itself taken for another move. It must be switched on again for
        // later drags to be noticed.
        third->setFlag(ItemSendsGeometryChanges, false);
        third->placeAt(target);
        third->setFlag(ItemSendsGeometryChanges, true);
    }
    updateGeometry();
}

void GraphicsThreePointLineItem::updateGeometry()
{
    // Qt needs this call before the bounds change, so it comes ahead of any change to the lines.
    prepareGeometryChange();
    if (m_points.size() < 2)
        return;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    // Dragging only the third point moves the offset line but leaves the length as it was, so the
    // old lines are kept to detect a change that the label text would not show.
    const QLineF before1 = m_line1;
    const QLineF before4 = m_line4;
    m_line1 = QLineF(p0, p1);
    if (m_points.size() >= 3 && p0 != p1) {
        const QPointF d = m_points.at(2)->pos() - perpendicularFoot(p0, p1, m_points.at(2)->pos());
        m_line4 = QLineF(p0 + d, p1 + d);
    }
    const bool changed = m_line1 != before1 || m_line4 != before4;
    // updateMeasure stands first because it also rebuilds the extension lines; behind `changed` it
    // would be skipped whenever a line had moved.
    if (updateMeasure().toBool() || changed) {
        update();
        if (m_scene)
            m_scene->notifyItemUpdate(this);
    }
}

QVariant GraphicsThreePointLineItem::updateMeasure()
{
    if (m_points.size() < 2)
        return false;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    if (m_points.size() == 3 && p0 != p1) {
        const QPointF d = m_points.at(2)->pos() - perpendicularFoot(p0, p1, m_points.at(2)->pos());
        m_line2 = QLineF(p0, p0 + d);
        m_line3 = QLineF(p1, p1 + d);
        m_line4 = QLineF(p0 + d, p1 + d);
    }
    if (!m_label)
        return false;
    MeasureEntry entry;
    entry.format = QStringLiteral("Len = %1%2");
    entry.value = QLineF(p0, p1).length();
    return setMeasureText(entry, m_label);
}

bool GraphicsThreePointLineItem::updateAuxiliaryLines(QPainter *)
{
    // From the third point on, the extension lines take over from the drawing guides.
    if (m_points.isEmpty() || m_points.size() >= 3) {
        setGuidesVisible(false);
        return false;
    }
    const QPointF a = m_points.at(0)->pos();
    const QPointF b = m_points.size() > 1 ? m_points.at(1)->pos() : a;
    if (!layoutEndGuides(a, b, false))
        return false;
    setGuidesVisible(true);
    return GraphicsLineItem::updateMeasure().toBool();
}

void GraphicsThreePointLineItem::applyProperties()
{
    applyKindStyle();
}

void GraphicsThreePointLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (isNull(m_line1))
        return;
    const QLineF main = isNull(m_line4) ? m_line1 : m_line4;
    placeLabels();
    painter->setPen(paintPen());
    // With only two points placed, the extension lines are still null and just the measured line
    // is drawn.
    for (const QLineF &line : {m_line2, m_line3}) {
        if (!isNull(line))
            painter->drawLine(line);
    }
    painter->drawLine(main);
    paintAuxiliaryLines(painter);
}

#include "moc_GraphicsThreePointLineItem.cpp"
