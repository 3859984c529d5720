// GraphicsView: the pointer's cursor over the items. The items keep their
// cursors apart from Qt's (PointerCursor), so that Qt does not test every
// item of the scene at each move of the pointer; the view finds the topmost
// item with a cursor under the pointer itself, as Qt would: among the shapes
// its index finds there while it follows the scene's changes, else among
// the items Qt finds there.
#include "render/GraphicsView.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>

#include "scene/SceneBackgroundItem.h"
#include "shapes/PointerCursor.h"

namespace {

bool clipsChildren(const QGraphicsItem *item)
{
    return item->flags() & (QGraphicsItem::ItemClipsChildrenToShape | QGraphicsItem::ItemContainsChildrenInShape);
}

// Whether the item lies under the pointer as Qt tests it: its box meets the
// pixel at the pointer (edges touching do not), then its shape holds the
// point.
bool liesUnderPointer(const QGraphicsItem *item, const QPointF &scenePoint, const QPointF &viewPoint,
                      const QTransform &view)
{
    QRectF box = item->boundingRect();
    if (!box.width())
        box.adjust(-0.00001, 0, 0.00001, 0);
    if (!box.height())
        box.adjust(0, -0.00001, 0, 0.00001);
    if (item->flags() & QGraphicsItem::ItemIgnoresTransformations) {
        const QPointF local = item->deviceTransform(view).inverted().map(viewPoint);
        return box.contains(local) && item->contains(local);
    }
    const QTransform toScene = item->sceneTransform();
    return toScene.mapRect(box).intersects(QRectF(scenePoint, QSizeF(1, 1)))
           && item->contains(toScene.inverted().map(scenePoint));
}

} // namespace

void GraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    // A move the pointer makes before the scene reports the last: the
    // places it takes a shape left out of the layer from are its too.
    if (!m_leftOut.empty())
        addLeftOutPlaces();
    QGraphicsView::mouseMoveEvent(event);
    // With a button held the pointer keeps the cursor its press gave it
    // (a drag, a rubber band, the hand).
    if (event->buttons() == Qt::NoButton)
        showPointerCursor(event->pos());
}

bool GraphicsView::viewportEvent(QEvent *event)
{
    // A cursor set by someone else (a tool, the hand's drag) is the view's
    // own from now on.
    if (event->type() == QEvent::CursorChange && !m_settingCursor)
        m_itemCursorShown = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        // Input goes first: the shapes made ready while idle wait.
        schedulePrepare();
        break;
    default:
        break;
    }
    return QGraphicsView::viewportEvent(event);
}

void GraphicsView::showPointerCursor(const QPoint &at)
{
    QGraphicsItem *item = scene() ? cursorItemAt(at) : nullptr;
    QCursor wanted;
    if (item) {
        if (!m_itemCursorShown)
            m_viewCursor = viewport()->cursor();
        m_itemCursorShown = true;
        wanted = PointerCursor::of(item);
    } else if (m_itemCursorShown) {
        m_itemCursorShown = false;
        wanted = m_viewCursor;
    } else {
        return;
    }
    const QCursor shown = viewport()->cursor();
    if (shown.shape() == wanted.shape() && wanted.shape() != Qt::BitmapCursor)
        return;
    m_settingCursor = true;
    viewport()->setCursor(wanted);
    m_settingCursor = false;
}

QGraphicsItem *GraphicsView::cursorItemAt(const QPoint &at)
{
    const QPointF point(at);
    const QPointF scenePoint = mapToScene(at);
    SceneBackgroundItem *background = ShapeIndex::backgroundOf(scene());
    // The index is current only while the view follows the scene's reports.
    QVector<QGraphicsItem *> under;
    const QRectF place = mapToScene(QRect(at - QPoint(1, 1), QSize(3, 3))).boundingRect();
    if (!background || !m_listening || !m_shapeIndex.itemsIn(scene(), place, &under)) {
        const QList<QGraphicsItem *> items =
            scene()->items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder, viewportTransform());
        for (QGraphicsItem *item : items) {
            if (PointerCursor::has(item))
                return item;
        }
        return nullptr;
    }
    // Under the background item, only what the index found there (the
    // shapes of its groups standing for the groups), as the layer draws.
    const QList<QGraphicsItem *> tops = topLevelItemsInOrder();
    for (auto top = tops.crbegin(); top != tops.crend(); ++top) {
        if (QGraphicsItem *found = cursorItemIn(*top, scenePoint, point, *top == background ? &under : nullptr))
            return found;
    }
    return nullptr;
}

QGraphicsItem *GraphicsView::cursorItemIn(QGraphicsItem *item, const QPointF &scenePoint, const QPointF &at,
                                          const QVector<QGraphicsItem *> *under) const
{
    if (!item->isVisible())
        return nullptr;
    const bool inside = liesUnderPointer(item, scenePoint, at, viewportTransform());
    if (!inside && clipsChildren(item))
        return nullptr;
    // Children in stacking order: those behind the item come first.
    const QList<QGraphicsItem *> own = under ? QList<QGraphicsItem *>() : item->childItems();
    const int count = under ? under->size() : own.size();
    const auto child = [&](int i) { return under ? under->at(i) : own.at(i); };
    int behind = 0;
    while (behind < count && stacksBehind(item, child(behind)))
        ++behind;
    for (int i = count - 1; i >= behind; --i) {
        if (QGraphicsItem *found = cursorItemIn(child(i), scenePoint, at))
            return found;
    }
    if (inside && item->effectiveOpacity() > 0.0 && PointerCursor::has(item))
        return item;
    for (int i = behind - 1; i >= 0; --i) {
        if (QGraphicsItem *found = cursorItemIn(child(i), scenePoint, at))
            return found;
    }
    return nullptr;
}
