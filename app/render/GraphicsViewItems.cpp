// GraphicsView: drawing the scene's items onto the layer as the scene draws
// them: children stacked behind first, clips of an item to its shape and of
// children to a parent's shape, effective opacity. Top-level items are
// drawn in the order of their z values.
#include "render/GraphicsView.h"

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"

bool GraphicsView::sceneItemsAre(const QList<QGraphicsItem *> &kept) const
{
    const QList<QGraphicsItem *> all = scene()->items(Qt::SortOrder(-1));
    return all.constBegin() == kept.constBegin() && all.size() == kept.size();
}

bool GraphicsView::catchUpTopItems(qint64 budgetNs) const
{
    // Unindexed, the scene answers its own list of items, shared: while it
    // adds or takes none, the list it answers is the one kept here (it
    // copies before a change while this view holds it), and so are the items
    // without a parent.
    const QList<QGraphicsItem *> all = scene()->items(Qt::SortOrder(-1));
    if (all.isEmpty() || m_sceneItems.isEmpty() || all.constBegin() != m_sceneItems.constBegin()
        || all.size() != m_sceneItems.size()) {
        // The scene appends the items it adds: when only items were added,
        // the items kept are the list's start, and only the new ones are
        // asked.
        if (m_sceneItems.isEmpty() || all.size() < m_sceneItems.size()
            || !std::equal(m_sceneItems.constBegin(), m_sceneItems.constEnd(), all.constBegin())) {
            m_topItems.clear();
            m_topItemsAsked = 0;
        }
        m_sceneItems = all;
    }
    // Asking each of hundreds of thousands of items for its parent takes a
    // cache miss or two an item: some 60 ms after a file of 100 000 shapes
    // came in. With a budget, the rest waits for the next call.
    QElapsedTimer clock;
    clock.start();
    constexpr int AskedBetweenChecks = 64;
    const int count = all.size();
    while (m_topItemsAsked < count) {
        const int end = budgetNs < 0 ? count : std::min(count, m_topItemsAsked + AskedBetweenChecks);
        for (int n = m_topItemsAsked; n < end; ++n) {
            if (!all.at(n)->parentItem())
                m_topItems << all.at(n);
        }
        m_topItemsAsked = end;
        if (budgetNs >= 0 && m_topItemsAsked < count && clock.nsecsElapsed() >= budgetNs)
            return false;
    }
    return true;
}

void GraphicsView::forgetSceneItems()
{
    m_sceneItems.clear();
    m_topItems.clear();
    m_topItemsAsked = 0;
}

QList<QGraphicsItem *> GraphicsView::topLevelItemsInOrder() const
{
    catchUpTopItems(-1);
    // The few kept are asked again: an item put under another keeps the
    // scene's list as it was, and an item taken away from the end and a new
    // one at its address look the same.
    m_topItems.erase(std::remove_if(m_topItems.begin(), m_topItems.end(),
                                    [](const QGraphicsItem *item) { return item->parentItem(); }),
                     m_topItems.end());
    QList<QGraphicsItem *> tops = m_topItems;
    std::stable_sort(tops.begin(), tops.end(),
                     [](const QGraphicsItem *a, const QGraphicsItem *b) { return a->zValue() < b->zValue(); });
    return tops;
}

void GraphicsView::clipToShape(QPainter *painter, const QGraphicsItem *item)
{
    // As Qt's scene clips: to a rectangle where the shape is one.
    const QPainterPath shape = item->shape();
    QPainterPath box;
    box.addRect(shape.boundingRect());
    const bool rectangle = shape == box;
    if (rectangle)
        painter->setClipRect(shape.boundingRect(), Qt::IntersectClip);
    else
        painter->setClipPath(shape, Qt::IntersectClip);
    if (m_layerGlyphs.isActive())
        m_layerGlyphs.pushClip(painter->worldTransform(), shape.boundingRect(), rectangle);
}

namespace {

// An item's effective opacity as QGraphicsItem::effectiveOpacity combines
// it, from what its parent hands down: asking Qt walks every ancestor
// again, for each of the thousands of labels and handles a paint draws.
qreal effectiveOpacity(const QGraphicsItem *item, qreal handedDown)
{
    if (handedDown < 0.0)
        return item->effectiveOpacity();
    if (item->flags() & QGraphicsItem::ItemIgnoresParentOpacity)
        return item->opacity();
    return item->opacity() * handedDown;
}

// Qt's own test for an opacity that draws nothing.
bool opacityIsNull(qreal opacity)
{
    return opacity < 0.001;
}

} // namespace

bool GraphicsView::stacksBehind(const QGraphicsItem *parent, const QGraphicsItem *child)
{
    if (child->parentItem() != parent)
        child = child->parentItem();
    return (child->flags() & QGraphicsItem::ItemStacksBehindParent) || child->zValue() < 0;
}

void GraphicsView::drawItemSubtree(QPainter *painter, QGraphicsItem *item, const QTransform &view,
                                   const QRectF &exposed, const QVector<QGraphicsItem *> *under,
                                   const std::function<void()> &between, qreal handedDown)
{
    const bool shape = item->type() == GraphicsItemBase::Type;
    if (shape && m_leavingOut && (!m_leftOut.empty() || isBeingEdited(item))) {
        if (leavesOut(item)) {
            noteLeftOut(item);
            return;
        }
        noteDrawnIntoLayer(item);
    }
    // A shape drawn after a zoom takes the zoom's scale first (its box
    // then culls it as it is drawn).
    if (shape && m_drawingScene && m_drawingScene->isItemScalePending())
        m_drawingScene->applyItemScale(static_cast<GraphicsItemBase *>(item));
    if (!item->isVisible())
        return;
    const qreal opacity = effectiveOpacity(item, handedDown);
    const QGraphicsItem::GraphicsItemFlags flags = item->flags();
    // As Qt's scene draws: an item all but transparent is not drawn, and of
    // its children only those that ignore its opacity are, whether or not
    // it hands its opacity down.
    const bool transparent = opacityIsNull(opacity);
    // The items standing for the children (`under`) hang under groups this
    // walk does not visit: Qt works theirs out.
    const qreal toChildren =
        under ? -1.0 : (flags & QGraphicsItem::ItemDoesntPropagateOpacityToChildren) ? 1.0 : opacity;
    const bool clipsChildren = flags & QGraphicsItem::ItemClipsChildrenToShape;
    if (clipsChildren) {
        painter->save();
        painter->setWorldTransform(item->deviceTransform(view));
        clipToShape(painter, item);
    }
    const QList<QGraphicsItem *> own = under ? QList<QGraphicsItem *>() : item->childItems();
    const int count = under ? under->size() : own.size();
    const auto child = [&](int i) { return under ? under->at(i) : own.at(i); };
    int i = 0;
    const auto drawChild = [&](int i) {
        if (transparent && !(child(i)->flags() & QGraphicsItem::ItemIgnoresParentOpacity))
            return;
        if (between)
            between();
        drawItemSubtree(painter, child(i), view, exposed, nullptr, {}, toChildren);
    };
    for (; i < count && stacksBehind(item, child(i)); ++i)
        drawChild(i);
    if (!transparent)
        drawOneItem(painter, item, view, exposed, opacity);
    for (; i < count; ++i)
        drawChild(i);
    if (clipsChildren) {
        painter->restore();
        if (m_layerGlyphs.isActive())
            m_layerGlyphs.popClip();
    }
}

void GraphicsView::drawOneItem(QPainter *painter, QGraphicsItem *item, const QTransform &view, const QRectF &exposed,
                               qreal opacity)
{
    if (item->flags() & QGraphicsItem::ItemHasNoContents)
        return;
    if (opacity < 0.0)
        opacity = item->effectiveOpacity();
    if (opacityIsNull(opacity))
        return;
    const QTransform device = item->deviceTransform(view);
    // Antialiased edges reach two pixels beyond the item's box. (A label's
    // box is worked out anew each time it is asked for while its text is
    // not laid out: asked once here for the option too.)
    const QRectF bounds = item->boundingRect();
    const QRectF onDevice = device.mapRect(bounds).adjusted(-2, -2, 2, 2);
    if (!view.mapRect(exposed).intersects(onDevice)
        || (m_cullRegion && !m_cullRegion->intersects(onDevice.toAlignedRect())))
        return;
    painter->save();
    painter->setWorldTransform(device);
    painter->setOpacity(opacity);
    const bool clips = item->flags() & QGraphicsItem::ItemClipsToShape;
    if (clips)
        clipToShape(painter, item);
    initItemOption(item, m_liveItemOption.get(), clips ? nullptr : &bounds);
    item->paint(painter, m_liveItemOption.get(), viewport());
    painter->restore();
    if (clips && m_layerGlyphs.isActive())
        m_layerGlyphs.popClip();
}

void GraphicsView::initItemOption(const QGraphicsItem *item, QStyleOptionGraphicsItem *option,
                                  const QRectF *known)
{
    // The states Qt's scene gives an item it paints.
    option->state = QStyle::State_None;
    const QRectF bounds = known ? *known : item->boundingRect();
    option->rect = bounds.toRect();
    option->exposedRect = bounds;
    if (item->isSelected())
        option->state |= QStyle::State_Selected;
    if (item->isEnabled())
        option->state |= QStyle::State_Enabled;
    if (item->hasFocus())
        option->state |= QStyle::State_HasFocus;
    // Qt's scene marks the items it sent a hover to, and it hovers only
    // items that take hover events; asking where the cursor is costs a
    // round trip to the window system, for every item drawn.
    if (item->acceptHoverEvents() && item->isUnderMouse())
        option->state |= QStyle::State_MouseOver;
    if (item->scene() && item->scene()->mouseGrabberItem() == item)
        option->state |= QStyle::State_Sunken;
}
