// The invisible holder of a shape's control points; see the header.
#include "shapes/PointHolderItem.h"

#include "shapes/EmptyPlace.h"

PointHolderItem::PointHolderItem(QGraphicsItem *shape)
    : QGraphicsItem(shape)
{
    // The points' height: every point is made at 100 and shown at 999,
    // above the labels and guide lines of the shape.
    setZValue(100);
    setFlag(QGraphicsItem::ItemHasNoContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF PointHolderItem::boundingRect() const
{
    return parentItem() ? emptyPlace(parentItem()->boundingRect().center()) : emptyPlace();
}

void PointHolderItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}
