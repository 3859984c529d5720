// Marker arrow: shaft and barbs.
#include "shapes/GraphicsMarkArrowItem.h"

#include "shapes/GraphicsPoint.h"

#include <cmath>

// Builds the arrow as one path from the first two points, tail then tip, and stores it in m_path.
// The constructor drops the label, so updateMeasure produces only geometry and returns true once
// two points exist.
GraphicsMarkArrowItem::GraphicsMarkArrowItem(ShapeHost *scene, int pointMoveMode, int pointShape,
                                             QGraphicsItem *parent)
    : GraphicsArcItem(scene, pointMoveMode, pointShape, parent)
{
    dropLabel();
}

void GraphicsMarkArrowItem::applyProperties()
{
    applyMarkerStyle(DrawProperty::DrawMarkArrowWidth);
}

QVariant GraphicsMarkArrowItem::updateMeasure()
{
    if (m_points.size() < 2)
        return false;
    const QPointF tail = m_points.at(0)->pos();
    const QPointF tip = m_points.at(1)->pos();
    // Barbs of 20 at 30 degrees to the shaft, pointing back to the tail.
    const double third = 1.0471975511965976;
    // For tail (0, 0) and tip (100, 0) phi is pi, which puts the barb ends near (82.7, -10) and
    // (82.7, 10).
    const double phi = std::atan2(tip.y() - tail.y(), tail.x() - tip.x());
    const QPointF a(tip.x() + 20 * std::sin(phi + third), tip.y() + 20 * std::cos(phi + third));
    const QPointF b(tip.x() + 20 * std::sin(phi + M_PI - third), tip.y() + 20 * std::cos(phi + M_PI - third));
    QPainterPath path;
    path.moveTo(tail);
    path.lineTo(tip);
    path.addPolygon(QPolygonF({a, tip, b}));
    m_path = path;
    return true;
}

#include "moc_GraphicsMarkArrowItem.cpp"
