// PointerCursor: the cursor the pointer shows over a scene item. It is not
// given with QGraphicsItem::setCursor: once one item of a scene has a cursor
// of Qt's own, every move of the pointer over a view of the scene has Qt
// test every item of the scene for the place under the pointer,
// milliseconds a move with thousands of shapes. GraphicsView looks the
// cursor up among the items its index of the shapes finds there.
//
// The items that show a cursor (shapes, their labels and handles, crosses)
// carry it as a base class: a byte each, where Qt's item data would cost a
// map for each item.
#pragma once

#include <QCursor>

class QGraphicsItem;

class PointerCursor
{
public:
    // For an item of a class with this base; a standard cursor's shape.
    static void set(QGraphicsItem *item, Qt::CursorShape shape);
    static bool has(const QGraphicsItem *item);
    // The item's cursor; an arrow for an item without one.
    static QCursor of(const QGraphicsItem *item);

private:
    static constexpr qint8 NoShape = -1;
    qint8 m_shape = NoShape;
};
