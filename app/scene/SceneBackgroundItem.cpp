// The scene's background item; see the header.
#include "scene/SceneBackgroundItem.h"

SceneBackgroundItem::SceneBackgroundItem()
{
    setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    setPen(Qt::NoPen);
}

QVariant SceneBackgroundItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemChildAddedChange) {
        ++m_childrenAdded;
        m_lastChildAdded = value.value<QGraphicsItem *>();
    } else if (change == ItemChildRemovedChange) {
        ++m_childrenTaken;
    }
    return QGraphicsRectItem::itemChange(change, value);
}
