// CrossLineItem: the tone-curve editor's mouse cross-hair; its bounds are
// always the whole chart, so moving it repaints every old line away.
#pragma once

#include <QGraphicsPathItem>

class CrossLineItem : public QGraphicsPathItem
{
public:
    using QGraphicsPathItem::QGraphicsPathItem;
    ~CrossLineItem() override;
    QRectF boundingRect() const override;
};
