// The pointer's cursor over a scene item, kept by the item's base class.
#include "shapes/PointerCursor.h"

#include <QGraphicsItem>

void PointerCursor::set(QGraphicsItem *item, Qt::CursorShape shape)
{
    auto *own = dynamic_cast<PointerCursor *>(item);
    // The cast gives null for a null item or one without this base. The upper bound shuts out
    // Qt::BitmapCursor, and no accepted shape can equal NoShape.
    if (!own || shape < 0 || shape > Qt::LastCursor) {
        qWarning("PointerCursor: no cursor of shape %d kept for an item of type %d", int(shape),
                 item ? item->type() : -1);
        return;
    }
    own->m_shape = qint8(shape);
}

// An arrow that was set counts as a cursor here, though of() returns the same arrow for an item
// without one.
bool PointerCursor::has(const QGraphicsItem *item)
{
    const auto *own = dynamic_cast<const PointerCursor *>(item);
    return own && own->m_shape != NoShape;
}

QCursor PointerCursor::of(const QGraphicsItem *item)
{
    const auto *own = dynamic_cast<const PointerCursor *>(item);
    return QCursor(own && own->m_shape != NoShape ? Qt::CursorShape(own->m_shape) : Qt::ArrowCursor);
}
