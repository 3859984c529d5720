// GraphicsCropRectItem: the crop rectangle (kind 47): a rectangle in fixed
// red with a wide pen and no visible label.
#pragma once

#include "shapes/GraphicsRectItem.h"

class GraphicsCropRectItem : public GraphicsRectItem
{
    Q_OBJECT

public:
    using GraphicsRectItem::GraphicsRectItem;

    int typeId() const override { return 47; }
    // Measures as the rectangle; the label stays hidden.
    QVariant updateMeasure() override;
    void applyProperties() override;
};
