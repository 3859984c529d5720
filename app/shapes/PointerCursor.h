// PointerCursor: the cursor the pointer shows over a scene item. It is not
// given with QGraphicsItem::setCursor: once one item of a scene has a cursor
// of Qt's own, every move of the pointer over a view of the scene has Qt
// test every item of the scene for the place under the pointer,
// milliseconds a move with thousands of shapes. GraphicsView looks the
// cursor up among the items its index of the shapes finds there.
//
// The shapes, their labels, handles and crosses carry it as a base class
// (a byte each, where Qt's item data would cost a map per item); any other
// item keeps it in its data.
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

private:
    // A standard cursor's shape, or none.
    static constexpr qint8 NoShape = -1;
    qint8 m_shape = NoShape;
};
