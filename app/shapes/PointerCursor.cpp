// The pointer's cursor over a scene item, kept in the item's data.
#include "shapes/PointerCursor.h"

#include <QGraphicsItem>
#include <QVariant>

namespace {

// A data key of the items' own, apart from the scene's other keys.
constexpr int kPointerCursorKey = 0x5043; // "PC"

} // namespace

void PointerCursor::set(QGraphicsItem *item, const QCursor &cursor)
{
    if (item)
        item->setData(kPointerCursorKey, QVariant::fromValue(cursor));
}

bool PointerCursor::has(const QGraphicsItem *item)
{
    return item && item->data(kPointerCursorKey).isValid();
}

QCursor PointerCursor::of(const QGraphicsItem *item)
{
    const QVariant cursor = item ? item->data(kPointerCursorKey) : QVariant();
    return cursor.isValid() ? cursor.value<QCursor>() : QCursor(Qt::ArrowCursor);
}
