// GraphicsSegmentedHLineItem: the segmented line drawn horizontally (kind
// 51): its second point keeps the first point's y while drawing.
#pragma once

#include "shapes/GraphicsSegmentedLineItem.h"

class GraphicsSegmentedHLineItem : public GraphicsSegmentedLineItem
{
    Q_OBJECT

public:
    using GraphicsSegmentedLineItem::GraphicsSegmentedLineItem;

    int typeId() const override { return 51; }

protected:
    QPointF alignSecondPoint(const QPointF &pos) const override;
};
