// A shape's guide line with a box that is never null; see the header.
#include "shapes/GuideLineItem.h"

#include "shapes/EmptyPlace.h"

GuideLineItem::GuideLineItem(const QLineF &line)
    : QGraphicsLineItem(line)
{
}

QRectF GuideLineItem::boundingRect() const
{
    const QRectF box = QGraphicsLineItem::boundingRect();
    if (!box.isNull())
        return box;
    // A guide never set stands at the origin: placed within its shape
    // instead, so that the box of the shape's subtree does not reach out
    // there.
    if (line() == QLineF() && parentItem())
        return emptyPlace(parentItem()->boundingRect().center());
    return emptyPlace(line().p1());
}
