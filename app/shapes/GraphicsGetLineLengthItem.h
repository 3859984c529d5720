// GraphicsGetLineLengthItem: the length probe (kind 52): a line whose only
// job is to report its length in pixels; the line tool removes it once it
// is complete.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsGetLineLengthItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;

    int typeId() const override { return 52; }
    QVariant updateMeasure() override;
};
