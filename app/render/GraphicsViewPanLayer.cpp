// GraphicsView: the pan layer. Thousands of labelled shapes take long to
// draw, and a pan moves them all by whole pixels without changing one of
// them. The view keeps what it drew of the scene in a transparent layer; a
// pan shifts the layer and draws only the strip the scroll uncovered, and a
// paint then lays the layer over the picture. A changed item, selection,
// value or setting reaches the scene as an update of the item's old and new
// places: the layer draws those again. A rubber band being dragged is
// drawn over the layer, as Qt's paint draws it over the items (its moves
// repaint the band's old and new places, and the layer lays those down
// at the cost of a copy). The layer draws a strip or a place
// from the items a ShapeIndex finds there, as the scene would draw them
// (Qt's own paint would visit every shape of the scene each time). Anything
// else (a zoom, a resize, a change of the whole scene) drops the layer; the
// next whole paint draws a new one (GraphicsViewZoom.cpp). A shape being
// drawn with a tool stays out of the layer and is drawn over it until
// finished (GraphicsViewDrawnShapes.cpp). A scene without
// a background item, or a rotated view, is painted straight by Qt. Laid
// over the picture, the layer's antialiased edges and text may differ from
// straight drawing by the rounding of one colour level. Qt steps a
// one-pixel line, and starts a dashed line's dashes, from where the
// window's edge cuts it: shifted, such a line keeps the steps and dashes it
// was drawn with (as in Qt's own scrolled view), where a straight paint
// would start them from the edge anew.
#include "render/GraphicsView.h"


#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QStyleOptionRubberBand>

#include <algorithm>
#include <cmath>
#include <functional>

#include "scene/MainScene.h"
#include "scene/SceneBackgroundItem.h"
#include "scene/ShapeGroupItem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsText.h"
#include "shapes/SelectionBurst.h"
#include "render/BandedRedraw.h"

namespace {

// The view's edges drawn again after a pan at a scale of fractions.
constexpr int EdgeDrawn = 2;

bool isWhole(double v, long long *out)
{
    const double r = std::round(v);
    if (std::abs(v - r) > 1e-6)
        return false;
    if (out)
        *out = static_cast<long long>(r);
    return true;
}

// Sorts places by their left edge, for holdsPlace.
void sortPlaces(std::vector<QRectF> *places)
{
    std::sort(places->begin(), places->end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
}

// Whether the sorted places hold `rect`: the scene reports an item's box as
// it maps it, the same to rounding.
bool holdsPlace(const std::vector<QRectF> &places, const QRectF &rect)
{
    constexpr qreal Near = 1e-6;
    const auto near = [](qreal a, qreal b) { return std::abs(a - b) <= Near * std::max(1.0, std::abs(a)); };
    auto it = std::lower_bound(places.cbegin(), places.cend(), rect.left() - Near * std::max(1.0, std::abs(rect.left())),
                               [](const QRectF &place, qreal left) { return place.left() < left; });
    for (; it != places.cend() && near(it->left(), rect.left()); ++it) {
        if (near(it->top(), rect.top()) && near(it->right(), rect.right()) && near(it->bottom(), rect.bottom()))
            return true;
    }
    return false;
}

} // namespace

bool GraphicsView::LayerLook::operator==(const LayerLook &o) const
{
    return scene == o.scene && transform == o.transform && size == o.size && origin == o.origin
           && windowSize == o.windowSize && pixelRatio == o.pixelRatio
           && hints == o.hints && background == o.background && foreground == o.foreground;
}

GraphicsView::LayerLook GraphicsView::currentLook() const
{
    LayerLook look;
    look.scene = scene();
    look.transform = viewportTransform();
    look.size = viewport()->size();
    look.origin = viewport()->mapTo(window(), QPoint(0, 0));
    look.windowSize = window()->size();
    look.pixelRatio = viewport()->devicePixelRatioF();
    look.hints = renderHints();
    look.background = backgroundBrush();
    look.foreground = foregroundBrush();
    return look;
}

bool GraphicsView::panOffset(const LayerLook &from, const LayerLook &to, QPoint *offset) const
{
    if (!from.scene || from.scene != to.scene || from.size != to.size || from.origin != to.origin
        || from.windowSize != to.windowSize || from.pixelRatio != to.pixelRatio
        || from.hints != to.hints || from.background != to.background || from.foreground != to.foreground)
        return false;
    const QTransform &a = from.transform;
    const QTransform &b = to.transform;
    if (a.m11() != b.m11() || a.m12() != b.m12() || a.m21() != b.m21() || a.m22() != b.m22()
        || a.m13() != b.m13() || a.m23() != b.m23() || a.m33() != b.m33())
        return false;
    // Only a shift by whole pixels, on the screen too, draws every pixel as
    // before.
    long long dx = 0, dy = 0, px = 0, py = 0;
    if (!isWhole(b.dx() - a.dx(), &dx) || !isWhole(b.dy() - a.dy(), &dy)
        || !isWhole(double(dx) * to.pixelRatio, &px) || !isWhole(double(dy) * to.pixelRatio, &py))
        return false;
    *offset = QPoint(int(dx), int(dy));
    return true;
}

void GraphicsView::setPanLayerEnabled(bool on)
{
    m_panLayerEnabled = on;
    if (!on)
        cancelRedraw();
    viewport()->update();
}

bool GraphicsView::hasPanLayer() const
{
    return m_panLayerEnabled && m_layerValid && m_layerLook == currentLook();
}

void GraphicsView::dropLayer()
{
    // Until something else is painted, the layer still shows what the
    // screen does, for a zoom to scale.
    if (m_layerValid)
        m_layerStandsIn = true;
    m_layerValid = false;
}

void GraphicsView::watchScene()
{
    if (m_watchedScene == scene())
        return;
    if (m_watchedScene)
        stopListening();
    forgetSceneItems();
    // A scene this view no longer draws scales its shapes at once again.
    if (m_drawingScene)
        m_drawingScene->setShapesScaledAsDrawn(false);
    m_watchedScene = scene();
    m_drawingScene = qobject_cast<MainScene *>(scene());
    if (m_drawingScene)
        m_drawingScene->setShapesScaledAsDrawn(true);
    cancelRedraw();
    dropLayer();
    m_layerStandsIn = false;
    m_leftOut.clear();
}

void GraphicsView::listenToScene()
{
    if (m_listening || !m_watchedScene)
        return;
    // While someone listens to the scene's changes, every item's update
    // reaches the views as scene rectangles through this signal, with the
    // old place of a moved item too (the scene's older way of telling its
    // views, slower for many changes at once): so only while a layer is
    // kept. This view then takes the rectangles through onSceneChanged.
    connect(m_watchedScene, &QGraphicsScene::changed, this, &GraphicsView::onSceneChanged);
    m_listening = true;
    m_quietScene = m_watchedScene;
    SelectionBurst::setTaker(m_quietScene, true);
    if (m_drawingScene)
        m_drawingScene->setShapeLocator(this);
    // Told directly, the scene marks a change of the whole of it (a zoom's
    // new item scale) as pending until Qt's own paint draws it, and passes
    // over every later change meanwhile; this view may have drawn the scene
    // itself instead. The scene's report is sent now, through the signal:
    // that ends the pending mark, and later changes are reported again.
    if (!QMetaObject::invokeMethod(m_watchedScene, "_q_emitUpdated", Qt::DirectConnection))
        qWarning("GraphicsView: the scene's change report could not be sent");
    scheduleIndexMeasure();
}

void GraphicsView::scheduleIndexMeasure()
{
    // Not while a zoom's redraw draws: its slices come first, and its new
    // scale would drop the index again.
    if (m_listening && !m_redraw.active && !m_shapeIndex.isKept() && !m_indexTimer->isActive())
        m_indexTimer->start(0);
}

void GraphicsView::measureIndexPart()
{
    if (!m_listening || m_redraw.active || scene() != m_watchedScene)
        return;
    if (!m_shapeIndex.measureSome(scene(), qint64(m_redrawSliceMs * 1e6)))
        m_indexTimer->start(0);
}

void GraphicsView::stopListening()
{
    if (m_quietScene) {
        SelectionBurst::setTaker(m_quietScene, false);
        m_quietScene = nullptr;
    }
    if (!m_watchedScene)
        return;
    disconnect(m_watchedScene, &QGraphicsScene::changed, this, &GraphicsView::onSceneChanged);
    // The scene ties its views to the signal the first time it has a
    // listener; untied, it sends its updates straight to the views again.
    disconnect(m_watchedScene, SIGNAL(changed(QList<QRectF>)), this, SLOT(updateScene(QList<QRectF>)));
    m_listening = false;
    m_indexTimer->stop();
    if (m_drawingScene && m_drawingScene->shapeLocator() == this)
        m_drawingScene->setShapeLocator(nullptr);
    // Changes from now on go unseen. The scene's list of items is still
    // kept: any item added or taken away gives the scene a new list.
    m_shapeIndex.reset();
}

void GraphicsView::catchUp()
{
    if (!m_listening || !m_watchedScene)
        return;
    // The scene turns its items' changes into places and reports them from
    // the event loop, as Qt calls these; called now, the index holds every
    // change made so far (as in listenToScene, a report with nothing
    // pending reports nothing).
    if (!QMetaObject::invokeMethod(m_watchedScene, "_q_processDirtyItems", Qt::DirectConnection)
        || !QMetaObject::invokeMethod(m_watchedScene, "_q_emitUpdated", Qt::DirectConnection))
        qWarning("GraphicsView: the scene's change report could not be sent");
}

bool GraphicsView::groupMayMeet(const ShapeGroupItem *group, const QRectF &sceneRect)
{
    return !m_listening || m_shapeIndex.groupMayMeet(scene(), group, sceneRect);
}

void GraphicsView::onSceneChanged(const QList<QRectF> &reported)
{
    // Shapes and labels whose selection alone changed look as they did:
    // their repaints draw nothing new (a band dragged over thousands).
    std::vector<QRectF> quiet = SelectionBurst::takeQuietPlaces(scene());
    QList<QRectF> rects;
    if (quiet.empty()) {
        rects = reported;
    } else {
        sortPlaces(&quiet);
        rects.reserve(reported.size());
        for (const QRectF &rect : reported) {
            if (!holdsPlace(quiet, rect))
                rects << rect;
        }
    }
    // A report sent early (see listenToScene) leaves its queued call to
    // report nothing; so does one of quiet places only.
    if (rects.isEmpty()) {
        disconnect(m_watchedScene, SIGNAL(changed(QList<QRectF>)), this, SLOT(updateScene(QList<QRectF>)));
        return;
    }
    // Asked before the index measures the report's changes: where the
    // layer drew the shapes a drag began to move.
    const QVector<QRectF> takenOut = takeOutDragged();
    // The shapes left out are measured for the index at once, and their
    // places need no search: a dragged line's guides reach across the
    // picture, over thousands of shapes. Those places are quiet for the
    // layer too.
    std::vector<QRectF> leftOut = leftOutPlaces();
    sortPlaces(&leftOut);
    if (!leftOut.empty()) {
        QVector<QGraphicsItem *> shapes;
        for (const LeftOut &left : m_leftOut) {
            if (left.shape && !left.partlyInLayer && left.shape->QGraphicsItem::scene() == scene())
                shapes << left.shape.data();
        }
        m_shapeIndex.noteItemsChanged(scene(), shapes);
    }
    if (leftOut.empty() && m_placedLabelBoxes.empty())
        m_shapeIndex.noteChanges(scene(), rects);
    else
        m_shapeIndex.noteChanges(scene(), rects, [this, &leftOut](const QRectF &rect) {
            return holdsPlace(leftOut, rect) || holdsPlace(m_placedLabelBoxes, rect);
        });
    if (m_redraw.takingOwnReports) {
        // What the redraw's own drawing changed (items that work out their
        // geometry when first asked at a new scale): drawn as changed.
    } else if (m_redraw.active && m_redraw.armed && !(currentLook() == m_redraw.look)) {
        // The next zoom step's changes: its paint starts a new redraw.
        cancelRedraw();
    } else if (m_redraw.active && m_redraw.armed) {
        // A change while a zoom's redraw draws: the redraw ends now, the
        // changed places drawn again with it (a shape finished meanwhile
        // with them).
        QList<QRectF> changed = rects;
        settleLeftOut(false, &changed);
        if (!noteRedrawChanges(changed))
            m_redraw.replan = true;
        completeRedraw();
    } else if (m_layerValid) {
        // The places of the shapes being drawn hold nothing of the layer's;
        // a shape finished since joins it.
        QList<QRectF> changed;
        if (m_leftOut.empty()) {
            changed = rects;
        } else {
            for (const QRectF &rect : qAsConst(rects)) {
                if (!holdsPlace(leftOut, rect))
                    changed << rect;
            }
            const bool current = layerFollowsChanges();
            // Not while the changes a finished shape's first paint makes
            // are reported (see prepareFinished).
            if (!m_settlingLeftOut) {
                if (current)
                    prepareFinished();
                settleLeftOut(current, &changed);
            }
        }
        for (const QRectF &place : takenOut)
            changed << place;
        followChanges(changed);
    }
    keepLeftOutPlaces();
    // The rectangles reach this view here, whether or not the scene has
    // tied it to the signal yet (a second update of a region costs nothing).
    // Without a layer the scene goes back to telling its views directly.
    // Told directly, the scene repaints a changed item's old place where
    // Qt's own paint last saw it: the shapes the layer drew since were not
    // drawn by Qt, so the whole view is painted once by Qt first. A zoom's
    // redraw listens until it is done.
    if (!m_layerValid && !m_redraw.active) {
        stopListening();
        viewport()->update();
    } else
        disconnect(m_watchedScene, SIGNAL(changed(QList<QRectF>)), this, SLOT(updateScene(QList<QRectF>)));
    // The screen shows the places a drag took shapes from as the layer
    // holds them now (their labels' and handles' old places are not
    // reported).
    for (const QRectF &place : takenOut)
        rects << place;
    // While a zoom's redraw draws, the view shows the previous layer scaled,
    // whatever changed; the new layer is shown whole when done.
    if (!m_redraw.active)
        updateScene(rects);
    scheduleIndexMeasure();
}

void GraphicsView::reportPlacedLabels(const QRegion &drawn, const QVector<QPointer<GraphicsText>> &placed)
{
    m_drawnUnreported = drawn;
    m_drawnPlaces.clear();
    m_drawnPlacesTaken = false;
    // The labels the strip placed, where they are now: their shapes are
    // measured again for the index at once, and the report's places of
    // theirs need no search.
    m_placedLabelBoxes.clear();
    QVector<QGraphicsItem *> moved;
    for (const QPointer<GraphicsText> &label : placed) {
        if (!label || label->scene() != scene())
            continue;
        moved << label.data();
        m_placedLabelBoxes.push_back(label->sceneBoundingRect());
    }
    sortPlaces(&m_placedLabelBoxes);
    m_shapeIndex.noteItemsChanged(scene(), moved);
    catchUp();
    m_drawnUnreported = QRegion();
    m_drawnPlaces.clear();
    m_placedLabelBoxes.clear();
}

bool GraphicsView::isDrawnPlace(const QRectF &rect, const QRect &onLayer)
{
    if (!std::any_of(m_drawnUnreported.begin(), m_drawnUnreported.end(),
                     [&onLayer](const QRect &drawn) { return drawn.contains(onLayer); }))
        return false;
    if (holdsPlace(m_placedLabelBoxes, rect))
        return true;
    // Taken when first asked: most pans report nothing of their own.
    if (!m_drawnPlacesTaken) {
        m_drawnPlacesTaken = true;
        const std::function<void(QGraphicsItem *)> note = [this, &note](QGraphicsItem *item) {
            if (!item->isVisible())
                return;
            m_drawnPlaces.push_back(item->sceneBoundingRect());
            for (QGraphicsItem *child : item->childItems())
                note(child);
        };
        for (QGraphicsItem *item : qAsConst(m_lastDrawnItems))
            note(item);
        sortPlaces(&m_drawnPlaces);
    }
    return holdsPlace(m_drawnPlaces, rect);
}

bool GraphicsView::layerFollowsChanges() const
{
    return m_layerLook == currentLook() && !m_drawingLayer && !viewport()->testAttribute(Qt::WA_WState_InPaintEvent);
}

void GraphicsView::followChanges(const QList<QRectF> &rects)
{
    // The scene reports the old and the new place of every changed item: the
    // layer draws those parts again and stays, so that the next pan does not
    // draw the whole view. A change of the whole scene (a zoom's new item
    // scale, a hidden item), or one the layer no longer matches, drops it.
    if (!layerFollowsChanges()) {
        dropLayer();
        return;
    }
    const LayerLook now = currentLook();
    const QRect area(QPoint(0, 0), now.size);
    const QRectF all = scene()->sceneRect();
    // Many rectangles (a selection of thousands) are joined into their
    // bounding box: a region of thousands of rectangles costs more to build
    // than it saves.
    constexpr int JoinedAbove = 64;
    QRegion region;
    QRect bounds;
    int kept = 0;
    for (const QRectF &rect : rects) {
        if (rect.contains(all)) {
            dropLayer();
            return;
        }
        // Antialiased edges reach two pixels beyond an item's outline.
        const QRect onLayer =
            now.transform.mapRect(rect).toAlignedRect().adjusted(-2, -2, 2, 2).intersected(area);
        if (onLayer.isEmpty())
            continue;
        if (isDrawnPlace(rect, onLayer))
            continue;
        bounds |= onLayer;
        if (++kept <= JoinedAbove)
            region += onLayer;
    }
    if (kept > JoinedAbove)
        region = bounds;
    drawIntoLayer(region);
}

void GraphicsView::drawIntoLayer(const QRegion &region)
{
    if (region.isEmpty())
        return;
    const QPoint origin = m_layerLook.origin;
    {
        QPainter clear(&m_layer);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : region) {
            clear.fillRect(r.translated(origin), Qt::transparent);
            m_layerPixelsDrawn += qint64(r.width()) * r.height();
        }
    }
    // The view's own paint, with its exposed-region culling and item
    // options, drawn into the layer instead of onto the picture. The layer
    // is as large as the window and the viewport lies in it where it lies
    // in the window: Qt draws a one-pixel line from where the paint
    // device's edge cuts it, so only on a device of the window's size does
    // such a line keep the pixels a straight paint gives it.
    m_drawingLayer = true;
    if (!drawIndexedIntoLayer(region)) {
        // Qt's paint leaves no shape out.
        noteAllDrawnIntoLayer();
        viewport()->render(&m_layer, origin + region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    }
    m_drawingLayer = false;
}

QVector<QRectF> GraphicsView::scenePlacesOf(const QRegion &region) const
{
    const QTransform view = m_layerLook.transform;
    // Antialiased edges reach two pixels beyond an item's box.
    const qreal margin = 3.0 / std::max(1e-9, std::min(std::abs(view.m11()), std::abs(view.m22())));
    // Each place of the region asked on its own: a region of small places
    // far apart (a shape and its label) has a large box.
    QVector<QRectF> places;
    for (const QRect &r : region)
        places << view.inverted().mapRect(QRectF(r)).adjusted(-1 - margin, -1 - margin, 1 + margin, 1 + margin);
    return places;
}

void GraphicsView::setUpLayerPainter(QPainter *painter) const
{
    painter->setFont(viewport()->font());
    painter->setPen(viewport()->palette().color(viewport()->foregroundRole()));
    painter->setBackground(viewport()->palette().brush(viewport()->backgroundRole()));
    painter->setRenderHints(renderHints());
}

bool GraphicsView::drawIndexedIntoLayer(const QRegion &region)
{
    SceneBackgroundItem *background = ShapeIndex::backgroundOf(scene());
    const QTransform view = m_layerLook.transform;
    if (!background || view.type() > QTransform::TxScale)
        return false;
    const QRectF exposed = view.inverted().mapRect(QRectF(region.boundingRect())).adjusted(-1, -1, 1, 1);
    QVector<QGraphicsItem *> under;
    if (!m_shapeIndex.itemsIn(scene(), scenePlacesOf(region), &under))
        return false;
    if (m_keepDrawnItems)
        m_lastDrawnItems = under;

    // At a scale of whole numbers, a clip to the region keeps every pixel a
    // straight paint gives. At any other, a line a clip cuts may step
    // through other pixels than the whole line does: the items are then
    // drawn onto the spare layer clipped to the view only, as a straight
    // paint clips them, and the region's pixels copied from there.
    const bool wholeScale = isWhole(view.m11(), nullptr) && isWhole(view.m22(), nullptr);
    const QPoint origin = m_layerLook.origin;
    const qreal ratio = m_layer.devicePixelRatio();
    QPixmap *target = &m_layer;
    if (!wholeScale) {
        if (m_spareLayer.size() != m_layer.size())
            m_spareLayer = QPixmap(m_layer.size());
        m_spareLayer.setDevicePixelRatio(ratio);
        QPainter clear(&m_spareLayer);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : region)
            clear.fillRect(r.translated(origin), Qt::transparent);
        target = &m_spareLayer;
    }

    // As the view's paint of the region would draw: a painter begun on the
    // viewport (its font, pen and background), clipped to the region, the
    // view's hints and transform, the layer's offset to the viewport.
    const QRegion clip = wholeScale ? region.translated(origin) : QRegion(QRect(origin, m_layerLook.size));
    // A large place (a selection of every shape, a long pan), or one with
    // many items in it (a pan's strip over thousands of shapes), is recorded
    // and drawn in bands, as a zoom's redraw is; the bands take one clip
    // rectangle, and share the place's box between them.
    const QRect viewArea(QPoint(0, 0), m_layerLook.size);
    const QRect box = region.boundingRect();
    const bool banded = !m_redraw.active && clip.rectCount() == 1 && m_layerLook.pixelRatio == 1.0
                        && (qint64(box.width()) * box.height() * 4 >= qint64(viewArea.width()) * viewArea.height()
                            || under.size() >= m_bandedPlaceItems)
                        && bandsAvailable();
    if (banded)
        m_bands->start(target->size(), clip.boundingRect(), renderHints(),
                       box.translated(origin) & clip.boundingRect());
    QPainter painter(banded ? static_cast<QPaintDevice *>(&m_recording) : target);
    setUpLayerPainter(&painter);
    painter.setClipRegion(clip);
    const QTransform onLayer = view * QTransform::fromTranslate(origin.x(), origin.y());
    painter.save();
    painter.setWorldTransform(onLayer);
    drawBackground(&painter, exposed);
    painter.restore();
    // Under the background item, only what the index found; the shape
    // groups draw nothing and clip nothing, so their shapes take their place.
    // Each item is drawn only where its box meets the region, as Qt's
    // paint culls by the exposed region.
    const QRegion cull = region.translated(origin);
    m_cullRegion = &cull;
    // Drawn straight, the labels' glyphs are laid by the compositor (one
    // device pixel to a pixel only: the clips are known in those).
    if (!banded && ratio == 1.0)
        m_layerGlyphs.begin(target, clip);
    // Banded, the recording goes to the bands in parts as it grows, between
    // the background's shapes, so that they draw while the rest is recorded.
    // A part starts as the painter stood: the place's clip, and the
    // background's clip of its children when it has one.
    std::function<void()> handOver;
    QElapsedTimer clock;
    qint64 handedAt = 0;
    if (banded) {
        clock.start();
        const bool clipsChildren = background->flags() & QGraphicsItem::ItemClipsChildrenToShape;
        const qint64 handOverNs = qint64(m_redrawHandOverMs * 1e6);
        handOver = [&, clipsChildren, handOverNs] {
            if (clock.nsecsElapsed() - handedAt < handOverNs)
                return;
            if (clipsChildren)
                painter.restore();
            handOverRecording(&painter);
            painter.setClipRegion(clip);
            if (clipsChildren) {
                painter.save();
                painter.setWorldTransform(background->deviceTransform(onLayer));
                clipToShape(&painter, background);
            }
            handedAt = clock.nsecsElapsed();
        };
    }
    m_leavingOut = true;
    for (QGraphicsItem *top : topLevelItemsInOrder()) {
        if (top == background)
            drawItemSubtree(&painter, top, onLayer, exposed, &under, handOver);
        else
            drawItemSubtree(&painter, top, onLayer, exposed);
    }
    m_leavingOut = false;
    m_layerGlyphs.end();
    m_cullRegion = nullptr;
    painter.save();
    painter.setWorldTransform(onLayer);
    drawForeground(&painter, exposed);
    painter.restore();
    painter.end();
    if (banded) {
        m_bands->add(m_recording.take());
        m_bands->finish(target);
    }
    if (!wholeScale) {
        QPainter copy(&m_layer);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : region) {
            const QRect onLayer = r.translated(origin);
            copy.drawPixmap(QRectF(onLayer), m_spareLayer,
                            QRectF(onLayer.x() * ratio, onLayer.y() * ratio, onLayer.width() * ratio,
                                   onLayer.height() * ratio));
        }
    }
    return true;
}

void GraphicsView::followScroll()
{
    // While a zoom's redraw draws, a pan shows its stand-in shifted and
    // starts it again.
    if (m_redraw.active)
        return;
    if (!m_panLayerEnabled || !scene() || !viewport()->isVisible()
        || viewport()->testAttribute(Qt::WA_WState_InPaintEvent)) {
        dropLayer();
        return;
    }
    watchScene();
    const LayerLook now = currentLook();
    QPoint offset;
    if (m_layerValid && panOffset(m_layerLook, now, &offset)) {
        m_layerLook = now;
        const QRect area(QPoint(0, 0), now.size);
        if (offset.isNull())
            return;
        if (std::abs(offset.x()) < area.width() && std::abs(offset.y()) < area.height()) {
            const qreal ratio = now.pixelRatio;
            const QRect pixels(int(std::lround(now.origin.x() * ratio)), int(std::lround(now.origin.y() * ratio)),
                               int(std::lround(area.width() * ratio)), int(std::lround(area.height() * ratio)));
            m_layer.scroll(int(std::lround(offset.x() * ratio)), int(std::lround(offset.y() * ratio)), pixels);
            QRegion uncovered = QRegion(area).subtracted(QRegion(area.translated(offset)));
            // At a scale of whole numbers the view's edges cut a line where
            // its pixels lie; at any other, the pixels a straight paint gives
            // a line where an edge cuts it depend on where: the edges are
            // drawn again.
            const QTransform &t = now.transform;
            if (!isWhole(t.m11(), nullptr) || !isWhole(t.m22(), nullptr))
                uncovered += QRegion(area).subtracted(QRegion(area.adjusted(EdgeDrawn, EdgeDrawn, -EdgeDrawn, -EdgeDrawn)));
            const GraphicsText::PlacementJournal placed;
            m_keepDrawnItems = true;
            drawIntoLayer(uncovered);
            m_keepDrawnItems = false;
            // Shapes a view draws for the first time place their labels as
            // they are drawn, and the scene reports those places: reported
            // now, the places inside the strip where an item the strip drew
            // stands now are not drawn again. Any other place is: a shape
            // moved into the strip before the scene reported it was not in
            // the index's answer for the strip. The labels' shapes are
            // measured for the index before the report, which then need not
            // search the index for the labels' places.
            if (!placed.labels().isEmpty())
                reportPlacedLabels(uncovered, placed.labels());
            m_lastDrawnItems.clear();
            layOutLabelsAhead(offset, now);
        } else {
            restartLeftOut();
            drawIntoLayer(QRegion(area));
        }
        return;
    }
    // A layer is built on the first scroll from what is on the screen: a
    // zoom scrolls too, but its scroll follows a new scale.
    dropLayer();
    if (!panOffset(m_paintedLook, now, &offset) || now.size.isEmpty())
        return;
    const QSize pixels(int(std::ceil(now.windowSize.width() * now.pixelRatio)),
                       int(std::ceil(now.windowSize.height() * now.pixelRatio)));
    if (m_layer.size() != pixels) {
        m_layer = QPixmap(pixels);
        // Transparent, so the layer holds an alpha channel.
        m_layer.fill(Qt::transparent);
    }
    m_layer.setDevicePixelRatio(now.pixelRatio);
    m_layerLook = now;
    restartLeftOut();
    drawIntoLayer(QRegion(QRect(QPoint(0, 0), now.size)));
    m_layerValid = true;
    listenToScene();
}

void GraphicsView::scrollContentsBy(int dx, int dy)
{
    // Before the event loop turns again: a part of the shapes' making
    // ready due then would share the pan's step.
    schedulePrepare();
    if (auto *shapes = qobject_cast<MainScene *>(scene()))
        shapes->noteViewPanned();
    QGraphicsView::scrollContentsBy(dx, dy);
    followScroll();
}

void GraphicsView::applyItemScale()
{
    if (m_drawingScene)
        m_drawingScene->applyItemScale();
}

void GraphicsView::paintEvent(QPaintEvent *event)
{
    // Shapes are made ready for their first paint only while the view is
    // left alone.
    schedulePrepare();
    if (m_drawingLayer) {
        applyItemScale();
        QGraphicsView::paintEvent(event);
        return;
    }
    watchScene();
    m_paintedLook = currentLook();
    if (!m_panLayerEnabled) {
        // Turned off for a moment: the layer stays for when it is back.
        m_layerStandsIn = false;
        applyItemScale();
        QGraphicsView::paintEvent(event);
        return;
    }
    // A first draw in slices shows the picture alone until it is done; a
    // pan or zoom meanwhile starts it again where the view is now.
    if (m_redraw.active && m_redraw.blank) {
        if (m_redraw.look == currentLook()) {
            QPainter painter(viewport());
            drawRubberBand(&painter);
            return;
        }
        cancelRedraw();
    }
    if (!hasPanLayer()) {
        dropLayer();
        if (paintZoomed(event) || paintNewLayer(event))
            return;
        m_layerStandsIn = false;
        applyItemScale();
        QGraphicsView::paintEvent(event);
        return;
    }
    paintFromLayer(event);
}

void GraphicsView::paintFromLayer(QPaintEvent *event)
{
    QPainter painter(viewport());
    const qreal ratio = m_layerLook.pixelRatio;
    const QPoint origin = m_layerLook.origin;
    for (const QRect &r : event->region()) {
        const QRect inLayer = r.translated(origin);
        const QRectF source(inLayer.x() * ratio, inLayer.y() * ratio, r.width() * ratio, r.height() * ratio);
        painter.drawPixmap(QRectF(r), m_layer, source);
    }
    drawLeftOut(&painter);
    drawRubberBand(&painter);
}

void GraphicsView::drawRubberBand(QPainter *painter)
{
    // Over everything, in the view's coordinates and with its hints, clipped
    // to the style's mask where it has one.
    const QRect band = rubberBandRect();
    if (band.isEmpty())
        return;
    painter->save();
    painter->resetTransform();
    painter->setRenderHints(painter->renderHints(), false);
    painter->setRenderHints(renderHints(), true);
    QStyleOptionRubberBand option;
    option.initFrom(viewport());
    option.rect = band;
    option.shape = QRubberBand::Rectangle;
    QStyleHintReturnMask mask;
    if (viewport()->style()->styleHint(QStyle::SH_RubberBand_Mask, &option, viewport(), &mask))
        painter->setClipRegion(mask.region, Qt::IntersectClip);
    viewport()->style()->drawControl(QStyle::CE_RubberBand, &option, painter, viewport());
    painter->restore();
}

void GraphicsView::hideEvent(QHideEvent *event)
{
    // A tab out of sight gives its window-sized layer back.
    cancelRedraw();
    dropLayer();
    m_layerStandsIn = false;
    m_layer = QPixmap();
    m_spareLayer = QPixmap();
    // And its bands' pictures, each of the window's size.
    m_bands.reset();
    forgetSceneItems();
    QGraphicsView::hideEvent(event);
}

void GraphicsView::changeEvent(QEvent *event)
{
    // Style, palette, font and activation reach the items' options.
    cancelRedraw();
    dropLayer();
    m_layerStandsIn = false;
    QGraphicsView::changeEvent(event);
}
