// GraphicsHLineItem: the horizontal line (kind 6). The factory gives its
// control points the "keep y" constraint, so they move horizontally only.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsHLineItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;
    int typeId() const override { return 6; }
};
