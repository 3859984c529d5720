// An invisible run of shapes under the background item; see the header.
#include "scene/ShapeGroupItem.h"

#include "scene/ShapeLocator.h"
#include "shapes/EmptyPlace.h"
#include "shapes/GraphicsText.h"

namespace {

ShapeGroupItem::HitTest *activeHitTest = nullptr;
quint64 hitTests = 0;
quint64 groupChanges = 0;

} // namespace

ShapeGroupItem::ShapeGroupItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    // Not ItemHasNoContents: Qt only skips the subtree of an item it tests
    // against the painted area, and it tests only items with contents.
    setFlag(QGraphicsItem::ItemContainsChildrenInShape, true);
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF ShapeGroupItem::boundingRect() const
{
    // Qt keeps the children's rectangle and marks it stale whenever a
    // descendant changes its geometry, position or transform, or is added
    // or taken; reading it is cheap while nothing changed. Labels not laid
    // out since a change answer a bound on their box: the group's rectangle
    // only has to hold them.
    if (!m_loose) {
        const GraphicsText::BoundedPass bounded;
        m_bounds |= childrenBoundingRect();
    }
    if (m_bounds.isNull() && parentItem()) {
        // A group made ready for the next shape holds none yet: its place
        // (see EmptyPlace.h) lies just outside the picture, where the
        // background item clips everything away, not at the picture's
        // corner, which a view keeping its drawing would draw again.
        return emptyPlace(parentItem()->boundingRect().topLeft() - QPointF(1, 1));
    }
    return m_bounds;
}

void ShapeGroupItem::loosen(const QRectF &picture)
{
    m_loose = true;
    m_bounds |= picture;
}

void ShapeGroupItem::tighten()
{
    if (!m_loose)
        return;
    m_loose = false;
    const GraphicsText::BoundedPass bounded;
    m_bounds = childrenBoundingRect();
}

quint64 ShapeGroupItem::changesOfAnyGroup()
{
    return groupChanges;
}

QVariant ShapeGroupItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) {
        ++m_childrenChanges;
        ++groupChanges;
    } else if (change == ItemZValueHasChanged) {
        ++groupChanges;
    }
    return QGraphicsItem::itemChange(change, value);
}

void ShapeGroupItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

bool ShapeGroupItem::collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const
{
    HitTest *test = activeHitTest;
    if (test && test->m_locator && mode == Qt::IntersectsItemShape && !path.isEmpty()) {
        if (m_askedIn == test->m_serial || test->m_walks > 1) {
            test->m_locator = nullptr;
        } else {
            m_askedIn = test->m_serial;
            if (!test->m_locator->groupMayMeet(this, sceneTransform().mapRect(path.controlPointRect())))
                return false;
        }
    }
    return QGraphicsItem::collidesWithPath(path, mode);
}

ShapeGroupItem::HitTest::HitTest(ShapeLocator *locator)
    : m_locator(locator)
    , m_outer(activeHitTest)
    , m_serial(++hitTests)
{
    if (m_locator)
        m_locator->catchUp();
    activeHitTest = this;
}

ShapeGroupItem::HitTest::~HitTest()
{
    activeHitTest = m_outer;
}

void ShapeGroupItem::HitTest::walkBegins()
{
    if (activeHitTest)
        ++activeHitTest->m_walks;
}
