// The scene's background item; see the header.
#include "scene/SceneBackgroundItem.h"

#include "scene/ShapeGroupItem.h"

#include <algorithm>

namespace {

// Children put under it since the children were last marked earlier, kept
// to tell them from the earlier ones when one is taken away.
constexpr std::size_t MostAddedSinceEarlier = 256;

} // namespace

// Numbers each change of its children, so that other code can tell whether the set is still the
// one it saw. It also keeps a ring of the latest children moved away and a short list of recent
// additions. The base class still does the drawing and hit testing.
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
        if (m_addedSinceEarlier.size() >= MostAddedSinceEarlier) {
            m_earlierForm = m_changes;
            m_addedSinceEarlier.clear();
        }
        m_addedSinceEarlier.push_back(m_lastChildAdded);
    } else if (change == ItemChildRemovedChange) {
        const auto *child = value.value<QGraphicsItem *>();
        const bool justCame = m_lastChangeAdded && child == m_lastChildAdded;
        ++m_changes;
        // Taking away the child just added restores the earlier number. From form 5 an add gives
        // 6, the removal returns to 5, and the next add gives 8, so 6 is not used twice.
        m_form = justCame ? m_formBefore : m_changes;
        m_lastChangeAdded = false;
        const bool moving = child == m_moving;
        m_moving = nullptr;
        if (moving) {
            if (m_moves.size() < MovesKept)
                m_moves.push_back(child);
            else
                m_moves[std::size_t(m_moveCount % MovesKept)] = child;
            ++m_moveCount;
        }
        const auto since = std::find(m_addedSinceEarlier.begin(), m_addedSinceEarlier.end(), child);
        if (since != m_addedSinceEarlier.end()) {
            // A recent addition that leaves does not disturb the earlier children, so their form
            // stays; losing one of those, other than by a move, renews it.
            m_addedSinceEarlier.erase(since);
        } else if (!moving) {
            m_earlierForm = m_changes;
            m_addedSinceEarlier.clear();
        }
    }
    return QGraphicsRectItem::itemChange(change, value);
}

const QGraphicsItem *SceneBackgroundItem::movedToGroup(quint64 n) const
{
    // Moves count from 1, and those already overwritten in the ring give null.
    if (n == 0 || n > m_moveCount || m_moveCount - n >= MovesKept)
        return nullptr;
    // Move n sits in slot n - 1, wrapped round. The pointer does not keep the item alive.
    return m_moves[std::size_t((n - 1) % MovesKept)];
}

bool SceneBackgroundItem::collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const
{
    ShapeGroupItem::HitTest::walkBegins();
    return QGraphicsRectItem::collidesWithPath(path, mode);
}
