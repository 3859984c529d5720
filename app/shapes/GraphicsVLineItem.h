// GraphicsVLineItem: the vertical line (kind 7). The factory gives its
// control points the "keep x" constraint, so they move vertically only.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsVLineItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;
    int typeId() const override { return 7; }
};
