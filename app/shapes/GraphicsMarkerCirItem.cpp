// Marker circle: a three-point circle without label, marker settings.
#include "shapes/GraphicsMarkerCirItem.h"

// Leaves the circle's geometry to GraphicsCirItem; the constructor drops the label, and
// applyProperties takes its style through the marker circle width key.
GraphicsMarkerCirItem::GraphicsMarkerCirItem(ShapeHost *scene, int pointMoveMode, int pointShape,
                                             QGraphicsItem *parent)
    : GraphicsCirItem(scene, pointMoveMode, pointShape, parent)
{
    dropLabel();
}

void GraphicsMarkerCirItem::applyProperties()
{
    applyMarkerStyle(DrawProperty::DrawMarkCircleWidth);
}

#include "moc_GraphicsMarkerCirItem.cpp"
