// SceneBackgroundItem: the picture's rectangle under everything a scene
// shows; it clips its children to the picture. It counts the children put
// under it, so that the scene can tell whether anything came after its open
// shape group without listing the children (listing them sorts them, for
// every shape of a file being opened), and the children taken away, so that
// a view's index of what lies under it knows when its list is stale.
#pragma once

#include <QGraphicsRectItem>

class SceneBackgroundItem : public QGraphicsRectItem
{
public:
    SceneBackgroundItem();

    // Children put under it so far, and the last of them (as the item it
    // was while being put there: perhaps not yet made whole).
    quint64 childrenAdded() const { return m_childrenAdded; }
    const QGraphicsItem *lastChildAdded() const { return m_lastChildAdded; }
    // Children put under it or taken away (deleted too) so far: told at
    // once, before the scene reports the change.
    quint64 childrenChanges() const { return m_childrenAdded + m_childrenTaken; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    quint64 m_childrenAdded = 0;
    quint64 m_childrenTaken = 0;
    const QGraphicsItem *m_lastChildAdded = nullptr;
};
