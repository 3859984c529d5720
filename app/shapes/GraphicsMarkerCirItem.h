// GraphicsMarkerCirItem: the marker circle (kind 42): the circle through
// three points, without label.
#pragma once

#include "shapes/GraphicsCirItem.h"

class GraphicsMarkerCirItem : public GraphicsCirItem
{
    Q_OBJECT

public:
    GraphicsMarkerCirItem(ShapeHost *scene, int pointMoveMode, int pointShape, QGraphicsItem *parent = nullptr);

    int typeId() const override { return 42; }
    bool isMarker() const override { return true; }
    void applyProperties() override;
};
