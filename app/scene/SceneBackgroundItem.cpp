// The scene's background item; see the header.
#include "scene/SceneBackgroundItem.h"

#include "scene/ShapeGroupItem.h"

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
        m_formBefore = m_form;
        m_form = ++m_changes;
        m_lastChangeAdded = true;
    } else if (change == ItemChildRemovedChange) {
        const bool justCame = m_lastChangeAdded && value.value<QGraphicsItem *>() == m_lastChildAdded;
        ++m_changes;
        m_form = justCame ? m_formBefore : m_changes;
        m_lastChangeAdded = false;
    }
    return QGraphicsRectItem::itemChange(change, value);
}

bool SceneBackgroundItem::collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const
{
    ShapeGroupItem::HitTest::walkBegins();
    return QGraphicsRectItem::collidesWithPath(path, mode);
}
