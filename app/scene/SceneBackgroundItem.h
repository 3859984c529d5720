// SceneBackgroundItem: the picture's rectangle under everything a scene
// shows; it clips its children to the picture. It counts the children put
// under it, so that the scene can tell whether anything came after its open
// shape group without listing the children (listing them sorts them, for
// every shape of a file being opened).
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

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    quint64 m_childrenAdded = 0;
    const QGraphicsItem *m_lastChildAdded = nullptr;
};
