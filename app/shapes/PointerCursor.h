// PointerCursor: the cursor the pointer shows over a scene item. It is kept
// in the item's data, not given with QGraphicsItem::setCursor: once one item
// of a scene has a cursor of Qt's own, every move of the pointer over a view
// of the scene has Qt test every item of the scene for the place under the
// pointer, milliseconds a move with thousands of shapes. GraphicsView looks
// the cursor up among the items its index of the shapes finds there.
#pragma once

#include <QCursor>

class QGraphicsItem;

class PointerCursor
{
public:
    static void set(QGraphicsItem *item, const QCursor &cursor);
    static bool has(const QGraphicsItem *item);
    // The item's cursor; an arrow for an item without one.
    static QCursor of(const QGraphicsItem *item);
};
