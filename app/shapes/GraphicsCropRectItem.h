// GraphicsCropRectItem: the crop rectangle (kind 47): a rectangle in red
// with a hidden label that marks the part of the image to keep.
#pragma once

#include "shapes/GraphicsRectItem.h"

class GraphicsCropRectItem : public GraphicsRectItem
{
    Q_OBJECT

public:
    using GraphicsRectItem::GraphicsRectItem;

    int typeId() const override { return 47; }
    QString typeName() const override { return GraphicsItemBase::typeName(); }
    // Reads no setting: red, width 3, label hidden.
    void applyProperties() override;
};
