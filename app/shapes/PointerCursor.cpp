// The pointer's cursor over a scene item: kept by the item's own base class
// where it has one, else in the item's data.
#include "shapes/PointerCursor.h"

#include <QGraphicsItem>
#include <QVariant>

namespace {

// A data key of the items' own, apart from the scene's other keys.
constexpr int kPointerCursorKey = 0x5043; // "PC"

} // namespace

void PointerCursor::set(QGraphicsItem *item, const QCursor &cursor)
{
    if (!item)
        return;
    auto *own = dynamic_cast<PointerCursor *>(item);
    if (own && cursor.shape() >= 0 && cursor.shape() <= Qt::LastCursor) {
        own->m_shape = qint8(cursor.shape());
        return;
    }
    if (own)
        own->m_shape = NoShape;
    item->setData(kPointerCursorKey, QVariant::fromValue(cursor));
}

bool PointerCursor::has(const QGraphicsItem *item)
{
    if (!item)
        return false;
    const auto *own = dynamic_cast<const PointerCursor *>(item);
    return (own && own->m_shape != NoShape) || item->data(kPointerCursorKey).isValid();
}

QCursor PointerCursor::of(const QGraphicsItem *item)
{
    if (!item)
        return QCursor(Qt::ArrowCursor);
    const auto *own = dynamic_cast<const PointerCursor *>(item);
    if (own && own->m_shape != NoShape)
        return QCursor(Qt::CursorShape(own->m_shape));
    const QVariant cursor = item->data(kPointerCursorKey);
    return cursor.isValid() ? cursor.value<QCursor>() : QCursor(Qt::ArrowCursor);
}
