// GraphicsSegmentedVLineItem: the segmented line drawn vertically (kind 50):
// its second point keeps the first point's x while drawing.
#pragma once

#include "shapes/GraphicsSegmentedLineItem.h"

class GraphicsSegmentedVLineItem : public GraphicsSegmentedLineItem
{
    Q_OBJECT

public:
    using GraphicsSegmentedLineItem::GraphicsSegmentedLineItem;

    int typeId() const override { return 50; }

protected:
    QPointF alignSecondPoint(const QPointF &pos) const override;
};
