// SceneBackgroundItem: the picture's rectangle under everything a scene
// shows; it clips its children to the picture. It counts the children put
// under it, so that the scene can tell whether anything came after its open
// shape group without listing the children (listing them sorts them, for
// every shape of a file being opened), and names the list of its children,
// so that a view's index of what lies under it knows when its list is
// stale.
#pragma once

#include <QGraphicsRectItem>

#include <vector>

class SceneBackgroundItem : public QGraphicsRectItem
{
public:
    SceneBackgroundItem();

    // Children put under it so far, and the last of them (as the item it
    // was while being put there: perhaps not yet made whole).
    quint64 childrenAdded() const { return m_childrenAdded; }
    const QGraphicsItem *lastChildAdded() const { return m_lastChildAdded; }
    // A number naming its children as they stand, changed at once (before
    // the scene reports the change): each child put under it or taken away
    // (deleted too) gives a new number, except that taking away the child
    // just put there, with nothing else between (a new shape on its way
    // into a shape group), gives back the number from before it came.
    quint64 childListForm() const { return m_form; }
    // A number that stays while every child it had when it was last told
    // markChildrenEarlier() stays: children put under it since, and taking
    // one of those away again, leave it as it is; taking away any other
    // child gives a new one. (Past a few hundred children put there since,
    // a new one is given too.) A view's index of the children marks them
    // when it has listed them; marking never changes the number, so several
    // views can each follow it.
    quint64 earlierChildrenForm() const { return m_earlierForm; }
    void markChildrenEarlier() { m_addedSinceEarlier.clear(); }

    // The child is about to go into a shape group under it (a finished
    // shape placed in its group), not to be deleted: taking it away then
    // leaves earlierChildrenForm() as it is and counts as a move, so that an
    // index of the children drops it from its list instead of measuring
    // every item again. Only the last MovesKept moves are kept.
    void noteMovingToGroup(const QGraphicsItem *child) { m_moving = child; }
    static constexpr quint64 MovesKept = 256;
    // Children moved into a group so far, and the n-th of them (counted
    // from 1; null for one no longer kept). An index compares it with its
    // own list and never reaches it: it may be deleted since.
    quint64 movesToGroups() const { return m_moveCount; }
    const QGraphicsItem *movedToGroup(quint64 n) const;

    // Tested first by every walk of Qt's hit test that reaches the shapes:
    // it tells an active ShapeGroupItem::HitTest of each walk.
    bool collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    quint64 m_childrenAdded = 0;
    // Children put here or taken away: each new list is named by it.
    quint64 m_changes = 0;
    const QGraphicsItem *m_lastChildAdded = nullptr;
    // Whether the last change put m_lastChildAdded here.
    bool m_lastChangeAdded = false;
    quint64 m_form = 0;
    quint64 m_formBefore = 0;
    quint64 m_earlierForm = 0;
    // The children put here since they were last marked, still here.
    std::vector<const QGraphicsItem *> m_addedSinceEarlier;
    const QGraphicsItem *m_moving = nullptr;
    quint64 m_moveCount = 0;
    // The last moves, the n-th at (n - 1) % MovesKept.
    std::vector<const QGraphicsItem *> m_moves;
};
