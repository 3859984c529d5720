// GraphicsMarkArrowItem: the marker arrow (kind 43): a shaft from tail to
// tip with two 20-pixel barbs at the tip, without label.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsMarkArrowItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    GraphicsMarkArrowItem(ShapeHost *scene, int pointMoveMode, int pointShape, QGraphicsItem *parent = nullptr);

    int typeId() const override { return 43; }
    bool isMarker() const override { return true; }
    QVariant updateMeasure() override;
    void applyProperties() override;
};
