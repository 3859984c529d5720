// An invisible run of shapes under the background item; see the header.
#include "scene/ShapeGroupItem.h"

ShapeGroupItem::ShapeGroupItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    // Not ItemHasNoContents: Qt only skips the subtree of an item it tests
    // against the painted area, and it tests only items with contents.
    setFlag(QGraphicsItem::ItemContainsChildrenInShape, true);
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF ShapeGroupItem::boundingRect() const
{
    // Qt keeps the children's rectangle and marks it stale whenever a
    // descendant changes its geometry, position or transform, or is added
    // or taken; reading it is cheap while nothing changed.
    m_bounds |= childrenBoundingRect();
    return m_bounds;
}

void ShapeGroupItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}
