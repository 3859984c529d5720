// Marker polyline: sampling and the open path.
#include "shapes/GraphicsMarkAnyLineItem.h"

#include "shapes/GraphicsPoint.h"

namespace {

// Shown until the user has ended one marker polyline by double click.
bool finishTipPending = true;

} // namespace

GraphicsMarkAnyLineItem::GraphicsMarkAnyLineItem(ShapeHost *scene, int pointMoveMode, int pointShape,
                                                 QGraphicsItem *parent)
    : GraphicsArcItem(scene, pointMoveMode, pointShape, parent)
{
    dropLabel();
}

bool GraphicsMarkAnyLineItem::isFinishTipPending() const
{
    return finishTipPending;
}

void GraphicsMarkAnyLineItem::clearFinishTipPending()
{
    finishTipPending = false;
}

void GraphicsMarkAnyLineItem::applyProperties()
{
    applyMarkerStyle(DrawProperty::DrawMarkAnyLineWidth);
}

void GraphicsMarkAnyLineItem::setPointPos(int index, const QPointF &scenePos)
{
    followFreehand(index, scenePos, m_lastSample);
}

// Without a label there is nothing to announce: false.
QVariant GraphicsMarkAnyLineItem::updateMeasure()
{
    if (m_points.size() < 2)
        return false;
    QPolygonF polyline;
    for (GraphicsPoint *point : qAsConst(m_points))
        polyline << point->pos();
    m_path = QPainterPath();
    m_path.addPolygon(polyline);
    return false;
}

bool GraphicsMarkAnyLineItem::updateAuxiliaryLines(QPainter *)
{
    return updateMeasure().toBool();
}

#include "moc_GraphicsMarkAnyLineItem.cpp"
