// GraphicsView: shapes being drawn or dragged, over the pan layer. The
// shape a drawing tool is drawing changes at every move of the pointer, and
// each change would draw its old and new places into the layer again, with
// the hundreds of shapes lying there when thousands are shown. The layer
// leaves such a shape out (noted as the layer's drawing passes it over) and
// every paint from the layer draws it on top; the
// scene's reports of its places then draw nothing into the layer. Once
// finished, it joins the layer: drawn onto what is there when nothing the
// layer draws stacks over its place (the layer then holds what drawing the
// place anew gives), its place drawn again otherwise. A few shapes dragged
// with the select tool leave the layer at the drag's first report (their
// place drawn again without them) and join it as the drag is let go.
#include "render/GraphicsView.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "scene/MainScene.h"
#include "scene/SceneBackgroundItem.h"
#include "scene/ShapeGroupItem.h"
#include "scene/ToolRegistry.h"
#include "shapes/GraphicsItemBase.h"

namespace {

// The boxes of an item and of everything under it, hidden ones too: the
// scene reports a hidden handle's place as it hides it.
void collectPlaces(const QGraphicsItem *item, std::vector<QRectF> *places)
{
    places->push_back(item->sceneBoundingRect());
    for (const QGraphicsItem *child : item->childItems())
        collectPlaces(child, places);
}

// The boxes of what is shown of an item's subtree.
void collectShownPlaces(const QGraphicsItem *item, QVector<QRectF> *places)
{
    if (!item->isVisible())
        return;
    places->append(item->sceneBoundingRect());
    for (const QGraphicsItem *child : item->childItems())
        collectShownPlaces(child, places);
}

// Whether `item` is a shape that no shape holds (a shape's parts are
// shapes too).
bool isOutermostShape(const QGraphicsItem *item)
{
    if (item->type() != GraphicsItemBase::Type)
        return false;
    for (const QGraphicsItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p->type() == GraphicsItemBase::Type)
            return false;
    }
    return true;
}

} // namespace

int GraphicsView::shapesLeftOut() const
{
    return int(std::count_if(m_leftOut.cbegin(), m_leftOut.cend(), [](const LeftOut &left) { return !left.partlyInLayer; }));
}

bool GraphicsView::isBeingDrawn(const QGraphicsItem *item) const
{
    return item->type() == GraphicsItemBase::Type && !static_cast<const GraphicsItemBase *>(item)->isDrawingFinished()
           && m_drawingScene && m_drawingScene->toolRegistry()->isDrawing(static_cast<const GraphicsItemBase *>(item))
           && isOutermostShape(item);
}

bool GraphicsView::isBeingDragged(const QGraphicsItem *item) const
{
    // Drawn over the layer at every paint: a drag of many shapes stays in
    // the layer, as before.
    constexpr int MostDraggedOverLayer = 64;
    if (!m_drawingScene)
        return false;
    const ToolRegistry *tools = m_drawingScene->toolRegistry();
    return tools->hasDrag() && tools->draggedCount() <= MostDraggedOverLayer && item->type() == GraphicsItemBase::Type
           && tools->isDragging(static_cast<const GraphicsItemBase *>(item))
           && isOutermostShape(item);
}

bool GraphicsView::leavesOut(const QGraphicsItem *item) const
{
    if (!m_leavingOut)
        return false;
    const bool drawn = isBeingDrawn(item);
    if (!drawn && !isBeingDragged(item))
        return false;
    const auto left = std::find_if(m_leftOut.cbegin(), m_leftOut.cend(),
                                   [item](const LeftOut &left) { return left.shape == item; });
    // One the layer holds parts of stays the layer's until it is drawn anew;
    // a dragged one leaves it only where its place is drawn again without
    // it (takeOutDragged).
    if (left != m_leftOut.cend() ? left->partlyInLayer : !drawn)
        return false;
    return mayShowOverLayer(item);
}

bool GraphicsView::mayShowOverLayer(const QGraphicsItem *item) const
{
    // Drawn over the layer, it shows over everything: only where nothing
    // the scene draws after its background item (or the view's foreground)
    // stands over it.
    if (foregroundBrush().style() != Qt::NoBrush || scene()->foregroundBrush().style() != Qt::NoBrush)
        return false;
    const QGraphicsItem *background = ShapeIndex::backgroundOf(scene());
    if (!background || !background->isAncestorOf(item))
        return false;
    QVector<QRectF> places;
    collectShownPlaces(item, &places);
    return !meetsItemOverBackground(places);
}

bool GraphicsView::meetsItemOverBackground(const QVector<QRectF> &places) const
{
    const QGraphicsItem *background = ShapeIndex::backgroundOf(scene());
    const QList<QGraphicsItem *> tops = topLevelItemsInOrder();
    for (int i = tops.size() - 1; i >= 0 && tops.at(i) != background; --i) {
        const QGraphicsItem *top = tops.at(i);
        if (!top->isVisible())
            continue;
        const QRectF box = top->sceneBoundingRect() | top->mapRectToScene(top->childrenBoundingRect());
        if (std::any_of(places.cbegin(), places.cend(), [&box](const QRectF &place) { return place.intersects(box); }))
            return true;
    }
    return false;
}

void GraphicsView::noteLeftOut(QGraphicsItem *item)
{
    auto *shape = static_cast<GraphicsItemBase *>(item);
    for (const LeftOut &left : m_leftOut) {
        if (left.shape == shape)
            return;
    }
    LeftOut left;
    left.shape = shape;
    collectPlaces(shape, &left.places);
    m_leftOut.push_back(std::move(left));
}

void GraphicsView::noteDrawnIntoLayer(QGraphicsItem *item)
{
    for (LeftOut &left : m_leftOut) {
        if (left.shape == item) {
            left.partlyInLayer = true;
            return;
        }
    }
    // A shape being drawn or dragged that the layer took (one under an item
    // over the picture) is not left out of a later part of the same layer.
    if (isBeingEdited(item)) {
        LeftOut left;
        left.shape = static_cast<GraphicsItemBase *>(item);
        left.partlyInLayer = true;
        m_leftOut.push_back(std::move(left));
    }
}

void GraphicsView::noteAllDrawnIntoLayer()
{
    for (LeftOut &left : m_leftOut)
        left.partlyInLayer = true;
}

void GraphicsView::restartLeftOut()
{
    for (auto it = m_leftOut.begin(); it != m_leftOut.end();) {
        if (!it->shape || !isBeingEdited(it->shape)) {
            it = m_leftOut.erase(it);
        } else {
            it->partlyInLayer = false;
            it->places.clear();
            collectPlaces(it->shape, &it->places);
            ++it;
        }
    }
}

std::vector<QRectF> GraphicsView::leftOutPlaces() const
{
    std::vector<QRectF> places;
    for (const LeftOut &left : m_leftOut) {
        if (left.partlyInLayer)
            continue;
        places.insert(places.end(), left.places.begin(), left.places.end());
        if (!left.shape || left.shape->QGraphicsItem::scene() != scene())
            continue;
        collectPlaces(left.shape, &places);
        // A finished shape's new group reports its box as the shape moves
        // in; a group draws nothing.
        const QGraphicsItem *parent = left.shape->parentItem();
        if (parent && parent->type() == ShapeGroupItem::Type)
            places.push_back(parent->sceneBoundingRect());
    }
    return places;
}

void GraphicsView::addLeftOutPlaces()
{
    for (LeftOut &left : m_leftOut) {
        if (left.shape && !left.partlyInLayer)
            collectPlaces(left.shape, &left.places);
    }
}

void GraphicsView::keepLeftOutPlaces()
{
    for (LeftOut &left : m_leftOut) {
        left.places.clear();
        if (left.shape)
            collectPlaces(left.shape, &left.places);
    }
}

void GraphicsView::settleLeftOut(bool intoLayer, QList<QRectF> *drawAgain)
{
    for (auto it = m_leftOut.begin(); it != m_leftOut.end();) {
        GraphicsItemBase *shape = it->shape;
        // Taken away: the layer never held it.
        if (!shape || shape->QGraphicsItem::scene() != scene()) {
            it = m_leftOut.erase(it);
            continue;
        }
        QVector<QRectF> places;
        collectShownPlaces(shape, &places);
        if (isBeingEdited(shape)) {
            // Grown under an item over the picture: drawn over the layer it
            // would stand over that item, so the layer takes it.
            if (!it->partlyInLayer && meetsItemOverBackground(places)) {
                it->partlyInLayer = true;
                for (const QRectF &place : qAsConst(places))
                    drawAgain->append(place);
            }
            ++it;
            continue;
        }
        if (!intoLayer || it->partlyInLayer || !drawOnTopIntoLayer(shape, places)) {
            for (const QRectF &place : qAsConst(places))
                drawAgain->append(place);
        }
        it = m_leftOut.erase(it);
    }
}

void GraphicsView::prepareFinished()
{
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&nothing);
    painter.setRenderHints(renderHints());
    painter.setClipRect(QRect());
    const QTransform view = m_layerLook.transform;
    const QRectF exposed = view.inverted().mapRect(QRectF(QRect(QPoint(0, 0), m_layerLook.size)));
    bool painted = false;
    for (const LeftOut &left : m_leftOut) {
        GraphicsItemBase *shape = left.shape;
        if (shape && !left.partlyInLayer && !isBeingEdited(shape) && shape->QGraphicsItem::scene() == scene()) {
            drawItemSubtree(&painter, shape, view, exposed);
            painted = true;
        }
    }
    painter.end();
    if (!painted)
        return;
    m_settlingLeftOut = true;
    catchUp();
    m_settlingLeftOut = false;
}

QVector<QRectF> GraphicsView::takeOutDragged()
{
    QVector<QRectF> places;
    if (!m_drawingScene || !m_drawingScene->toolRegistry()->hasDrag() || !m_layerValid || m_redraw.active
        || !layerFollowsChanges())
        return places;
    for (GraphicsItemBase *shape : m_drawingScene->toolRegistry()->draggedShapes()) {
        if (shape->QGraphicsItem::scene() != scene() || !isBeingDragged(shape)
            || std::any_of(m_leftOut.cbegin(), m_leftOut.cend(), [shape](const LeftOut &left) { return left.shape == shape; }))
            continue;
        // Where the layer drew it: its box as the index measured it at the
        // last report (the scene reports a moved shape's box, not those of
        // its label and handles as they were). One the index does not list
        // stays the layer's.
        QRectF drawn;
        if (!m_shapeIndex.keptBoxOf(scene(), shape, &drawn) || !mayShowOverLayer(shape))
            continue;
        LeftOut left;
        left.shape = shape;
        m_leftOut.push_back(std::move(left));
        places << drawn;
    }
    return places;
}

void GraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
    // A drag let go: the next report has the shapes it moved join the
    // layer, and the screen shows them as the layer then holds them. The
    // release itself may change nothing the scene reports.
    for (const LeftOut &left : m_leftOut) {
        if (!left.shape || left.shape->QGraphicsItem::scene() != scene() || isBeingEdited(left.shape))
            continue;
        QVector<QRectF> places;
        collectShownPlaces(left.shape, &places);
        // A place of no size would have the scene update all of itself.
        for (const QRectF &place : qAsConst(places)) {
            if (!place.isEmpty())
                scene()->update(place);
        }
    }
}

QRegion GraphicsView::layerRegionOf(const QVector<QRectF> &places) const
{
    // As followChanges marks a changed place.
    const QRect area(QPoint(0, 0), m_layerLook.size);
    QRegion region;
    for (const QRectF &place : places)
        region += m_layerLook.transform.mapRect(place).toAlignedRect().adjusted(-2, -2, 2, 2).intersected(area);
    return region;
}

bool GraphicsView::stacksOnTop(const QGraphicsItem *shape, const QRegion &region)
{
    SceneBackgroundItem *background = ShapeIndex::backgroundOf(scene());
    if (!background || !background->isAncestorOf(shape) || foregroundBrush().style() != Qt::NoBrush
        || scene()->foregroundBrush().style() != Qt::NoBrush)
        return false;
    // What the layer's drawing of the region would find there: the shape
    // must come last.
    const QVector<QRectF> asked = scenePlacesOf(region);
    QVector<QGraphicsItem *> under;
    if (!m_shapeIndex.itemsIn(scene(), asked, &under) || under.isEmpty() || under.constLast() != shape)
        return false;
    // Nor may anything the scene draws after its background item reach it.
    return !meetsItemOverBackground(asked);
}

bool GraphicsView::drawOnTopIntoLayer(GraphicsItemBase *shape, const QVector<QRectF> &places)
{
    const QTransform view = m_layerLook.transform;
    if (view.type() > QTransform::TxScale)
        return false;
    const QRegion region = layerRegionOf(places);
    if (region.isEmpty())
        return true;
    if (!stacksOnTop(shape, region))
        return false;
    // Clipped to the view only, as a straight paint clips: on top of
    // everything, its pixels are those the place drawn anew would get.
    const QPoint origin = m_layerLook.origin;
    const QRegion clip(QRect(origin, m_layerLook.size));
    const QTransform onLayer = view * QTransform::fromTranslate(origin.x(), origin.y());
    const QRectF exposed = view.inverted().mapRect(QRectF(region.boundingRect())).adjusted(-1, -1, 1, 1);
    QPainter painter(&m_layer);
    setUpLayerPainter(&painter);
    painter.setClipRegion(clip);
    if (m_layer.devicePixelRatio() == 1.0)
        m_layerGlyphs.begin(&m_layer, clip);
    drawOverBackground(&painter, shape, onLayer, exposed);
    m_layerGlyphs.end();
    ++m_shapesJoinedOnTop;
    return true;
}

void GraphicsView::drawOverBackground(QPainter *painter, QGraphicsItem *shape, const QTransform &view,
                                      const QRectF &exposed)
{
    // Under the background's clip of its children, where it has one.
    SceneBackgroundItem *background = ShapeIndex::backgroundOf(scene());
    const bool clipped =
        background && (background->flags() & QGraphicsItem::ItemClipsChildrenToShape) && background->isAncestorOf(shape);
    if (clipped) {
        painter->save();
        painter->setWorldTransform(background->deviceTransform(view));
        clipToShape(painter, background);
    }
    drawItemSubtree(painter, shape, view, exposed);
    if (clipped) {
        painter->restore();
        if (m_layerGlyphs.isActive())
            m_layerGlyphs.popClip();
    }
}

void GraphicsView::drawLeftOut(QPainter *painter)
{
    if (m_leftOut.empty())
        return;
    const QTransform view = viewportTransform();
    const QRectF exposed = view.inverted().mapRect(QRectF(viewport()->rect())).adjusted(-1, -1, 1, 1);
    painter->save();
    painter->resetTransform();
    setUpLayerPainter(painter);
    for (const LeftOut &left : m_leftOut) {
        if (left.shape && !left.partlyInLayer && left.shape->QGraphicsItem::scene() == scene())
            drawOverBackground(painter, left.shape, view, exposed);
    }
    painter->restore();
}
