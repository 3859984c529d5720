// GraphicsView: the zoom's redraw. A zoom gives every shape a new scale
// (pens and labels keep their size on the screen), so thousands of them
// take hundreds of milliseconds to draw again. The view shows its kept
// layer of the previous zoom scaled at once, and draws the layer for the new
// zoom in slices of a few milliseconds between events, in the order the
// scene draws its items; the new layer replaces the scaled one when every
// item is drawn. A change the scene reports meanwhile ends the slices: the
// rest is drawn at once and the changed places again, so that the change
// shows as soon as it would have without a redraw. An item added or taken
// away before its report arrives starts the drawing over. Without a layer to
// scale (the first zoom, or after a change of the whole scene) the view's
// whole paint draws a new layer at once, as Qt's paint would, so that the
// next change or zoom finds one; a scene of tens of thousands of shapes
// draws it in slices too, with nothing over the picture until it is done.
// The shapes themselves take the zoom's new scale as the slices draw them
// (MainScene::applyItemScale): the zoom step makes no pass over every shape.
#include "render/GraphicsView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "scene/MainScene.h"
#include "scene/SceneBackgroundItem.h"
#include "scene/ShapeGroupItem.h"
#include "render/BandedRedraw.h"

namespace {

// Starts over past this many (items added or taken away all the time): the
// rest is then drawn at once.
constexpr int MostRestarts = 3;
// Reported places beyond this many are joined into their box.
constexpr int JoinedAbove = 64;
// A first draw's slices against a zoom's.
constexpr double FirstDrawSliceFactor = 4.0;

bool scalesOnly(const QTransform &t)
{
    return t.type() <= QTransform::TxScale && t.m11() != 0.0 && t.m22() != 0.0;
}

} // namespace

bool GraphicsView::zoomOf(const LayerLook &from, const LayerLook &to)
{
    return from.scene && from.scene == to.scene && from.size == to.size && from.origin == to.origin
           && from.windowSize == to.windowSize && from.pixelRatio == to.pixelRatio && from.hints == to.hints
           && from.background == to.background && from.foreground == to.foreground
           && scalesOnly(from.transform) && scalesOnly(to.transform);
}

bool GraphicsView::canDrawLayerItself(const LayerLook &look) const
{
    return ShapeIndex::backgroundOf(scene()) && !look.size.isEmpty()
           && scalesOnly(look.transform);
}

bool GraphicsView::paintNewLayer(QPaintEvent *event)
{
    // A paint of the whole view draws it into a new layer at once, as Qt's
    // paint would draw the view, and lays that over the picture: the
    // changes that follow (a pan, a click's selection, a new shape, a zoom)
    // then draw only their strips and places, or have a layer to scale.
    const LayerLook now = currentLook();
    if (!canDrawLayerItself(now) || !(QRegion(viewport()->rect()) - event->region()).isEmpty())
        return false;
    startRedraw(now);
    // Tens of thousands of shapes draw in slices between events, the
    // picture shown alone meanwhile: an opened file's shapes appear once
    // drawn, the window live until then.
    if (m_drawingScene && m_drawingScene->shapeList().size() >= m_slicedFirstDrawFrom) {
        m_redraw.blank = true;
        QPainter painter(viewport());
        drawRubberBand(&painter);
        return true;
    }
    m_redraw.armed = true;
    const bool scaling = m_drawingScene && m_drawingScene->isItemScalePending();
    planRedraw();
    drawRedrawSteps(-1.0);
    // The shapes given a new scale as they were drawn report it.
    if (scaling)
        takeOwnReports();
    finishRedraw();
    paintFromLayer(event);
    return true;
}

bool GraphicsView::paintZoomed(QPaintEvent *event)
{
    const LayerLook now = currentLook();
    if (!canDrawLayerItself(now)
        || !(m_layerStandsIn && !m_layer.isNull() && zoomOf(m_layerLook, now) && m_layerLook.transform != now.transform)) {
        cancelRedraw();
        return false;
    }
    if (!m_redraw.active || !(m_redraw.look == now)) {
        if (m_redraw.active)
            ++m_redrawRestarts;
        // A step soon after the last one is most likely followed by more:
        // its redraw waits for them to stop.
        const bool inBurst = m_zoomStepClock.isValid() && m_zoomStepClock.elapsed() < m_zoomBurstMs;
        m_zoomStepClock.start();
        startRedraw(now, inBurst ? m_redrawSettleMs : 0);
    }
    // The previous layer, scaled and shifted from its view onto this one.
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    painter.setWorldTransform(m_layerLook.transform.inverted() * now.transform);
    const qreal ratio = m_layerLook.pixelRatio;
    const QPoint origin = m_layerLook.origin;
    const QSize size = m_layerLook.size;
    painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(size)), m_layer,
                       QRectF(origin.x() * ratio, origin.y() * ratio, size.width() * ratio, size.height() * ratio));
    drawLeftOut(&painter);
    drawRubberBand(&painter);
    return true;
}

void GraphicsView::startRedraw(const LayerLook &look, int firstSliceAfterMs)
{
    m_redraw.active = true;
    m_redraw.armed = false;
    m_redraw.replan = false;
    m_redraw.look = look;
    m_redraw.steps.clear();
    m_redraw.sceneItems.clear();
    m_redraw.next = 0;
    m_redraw.touched = QRegion();
    m_redraw.restarts = 0;
    m_redraw.blank = false;
    // Changes made while the slices draw reach the view as places.
    listenToScene();
    m_redrawTimer->start(firstSliceAfterMs);
}

void GraphicsView::cancelRedraw()
{
    if (!m_redraw.active)
        return;
    if (m_bands)
        m_bands->cancel();
    m_redraw.active = false;
    m_redraw.blank = false;
    m_redrawTimer->stop();
    m_redraw.steps.clear();
    m_redraw.sceneItems.clear();
    m_redraw.touched = QRegion();
}

void GraphicsView::planRedraw()
{
    const LayerLook &look = m_redraw.look;
    const QSize pixels(int(std::ceil(look.windowSize.width() * look.pixelRatio)),
                       int(std::ceil(look.windowSize.height() * look.pixelRatio)));
    if (m_spareLayer.size() != pixels)
        m_spareLayer = QPixmap(pixels);
    m_spareLayer.setDevicePixelRatio(look.pixelRatio);
    m_redraw.banded = usesBands();
    // The bands lay the whole view's area in place of what it held: only
    // the rest of the window's layer is cleared here (at 3840x2160 the
    // whole layer took a few milliseconds of every wheel step). A pixmap
    // without an alpha channel (a new one) gains it only from a fill.
    const QRect area(look.origin, look.size);
    if (m_redraw.banded && m_spareLayer.hasAlphaChannel()) {
        QPainter clear(&m_spareLayer);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &rest : QRegion(m_spareLayer.rect()) - QRegion(area))
            clear.fillRect(rest, Qt::transparent);
    } else {
        m_spareLayer.fill(Qt::transparent);
    }
    if (m_redraw.banded)
        m_bands->start(pixels, area, renderHints());
    m_redraw.replan = false;
    m_redraw.next = 0;
    m_redraw.touched = QRegion();
    restartLeftOut();
    m_redraw.sceneItems = scene()->items(Qt::SortOrder(-1));
    std::vector<RedrawStep> &steps = m_redraw.steps;
    steps.clear();
    steps.push_back({RedrawStep::ViewBackground, nullptr});
    SceneBackgroundItem *background = ShapeIndex::backgroundOf(scene());
    m_redraw.clipsChildren = background->flags() & QGraphicsItem::ItemClipsChildrenToShape;
    for (QGraphicsItem *top : topLevelItemsInOrder()) {
        if (top != background) {
            steps.push_back({RedrawStep::Top, top});
            continue;
        }
        if (!background->isVisible()
            || (background->effectiveOpacity() <= 0.0
                && !(background->flags() & QGraphicsItem::ItemDoesntPropagateOpacityToChildren)))
            continue;
        // The background's children, each shape group standing for its
        // shapes (a group draws nothing and clips nothing, and its shapes
        // stack as it does), as the view's draw of the background item
        // orders them: those stacked behind it first. A group's shapes are
        // listed as it is drawn: Qt orders each group's children when first
        // asked after a change, thousands of groups after a file came in.
        bool own = false;
        for (QGraphicsItem *child : background->childItems()) {
            if (!own && !stacksBehind(background, child)) {
                steps.push_back({RedrawStep::Background, background});
                own = true;
            }
            steps.push_back({child->type() == ShapeGroupItem::Type ? RedrawStep::Group : RedrawStep::Child, child});
        }
        if (!own)
            steps.push_back({RedrawStep::Background, background});
    }
    steps.push_back({RedrawStep::ViewForeground, nullptr});
}

bool GraphicsView::planStillHolds() const
{
    if (m_redraw.replan || !scene() || !ShapeIndex::backgroundOf(scene()))
        return false;
    return sceneItemsAre(m_redraw.sceneItems);
}

bool GraphicsView::usesBands() const
{
    // A layer of device pixels only: the recording knows no pixel ratio.
    return m_redraw.look.pixelRatio == 1.0 && bandsAvailable();
}

bool GraphicsView::bandsAvailable() const
{
    if (!m_bandedRedrawEnabled)
        return false;
    if (!m_bands)
        m_bands = std::make_unique<BandedRedraw>();
    return m_bands->isAvailable();
}

void GraphicsView::handOverRecording(QPainter *painter)
{
    painter->end();
    m_bands->add(m_recording.take());
    painter->begin(&m_recording);
    setUpLayerPainter(painter);
}

bool GraphicsView::drawRedrawSteps(double budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const LayerLook &look = m_redraw.look;
    const QPoint origin = look.origin;
    const QRect area(QPoint(0, 0), look.size);
    const QTransform onLayer = look.transform * QTransform::fromTranslate(origin.x(), origin.y());
    const QRectF exposed = look.transform.inverted().mapRect(QRectF(area)).adjusted(-1, -1, 1, 1);
    // With bands, the slice records what it draws and hands that over; the
    // bands draw it meanwhile.
    // As planned: a plan without bands cleared the whole layer.
    const bool banded = m_redraw.banded;
    QPainter painter(banded ? static_cast<QPaintDevice *>(&m_recording) : &m_spareLayer);
    setUpLayerPainter(&painter);
    painter.setClipRect(area.translated(origin));
    bool clipped = false;
    // Drawn at once (no budget), the recording goes to the bands in parts
    // as it grows.
    const qint64 handOverNs = qint64(m_redrawHandOverMs * 1e6);
    qint64 handedAt = 0;
    auto handOver = [&] {
        if (clipped)
            painter.restore();
        clipped = false;
        handOverRecording(&painter);
        painter.setClipRect(area.translated(origin));
        handedAt = clock.nsecsElapsed();
    };
    // Each shape given the zoom's scale as it is drawn marks its old and
    // new places, and the scene's item pass then works out and reports
    // thousands of boxes that the redraw takes as its own (a fifth of a
    // step over 10 000 labelled shapes). The whole scene marked first, the
    // marks return at once and the pass reports the scene once. The changes
    // made before this slice were taken before it.
    if (m_listening && m_drawingScene && m_drawingScene->isItemScalePending())
        scene()->update();
    std::vector<RedrawStep> &steps = m_redraw.steps;
    m_leavingOut = true;
    while (m_redraw.next < steps.size()) {
        if (banded && budgetMs < 0.0 && clock.nsecsElapsed() - handedAt >= handOverNs)
            handOver();
        const RedrawStep step = steps[m_redraw.next++];
        const bool underBackground =
            step.kind == RedrawStep::Child || step.kind == RedrawStep::Group || step.kind == RedrawStep::Background;
        if (clipped && !underBackground) {
            painter.restore();
            clipped = false;
        }
        if (underBackground && m_redraw.clipsChildren && !clipped) {
            QGraphicsItem *background = ShapeIndex::backgroundOf(scene());
            painter.save();
            painter.setWorldTransform(background->deviceTransform(onLayer));
            clipToShape(&painter, background);
            clipped = true;
        }
        switch (step.kind) {
        case RedrawStep::ViewBackground:
        case RedrawStep::ViewForeground:
            painter.save();
            painter.setWorldTransform(onLayer);
            if (step.kind == RedrawStep::ViewBackground)
                drawBackground(&painter, exposed);
            else
                drawForeground(&painter, exposed);
            painter.restore();
            break;
        case RedrawStep::Top:
        case RedrawStep::Child:
            drawItemSubtree(&painter, step.item, onLayer, exposed);
            break;
        case RedrawStep::Group:
            for (QGraphicsItem *shape : step.item->childItems())
                drawItemSubtree(&painter, shape, onLayer, exposed);
            break;
        case RedrawStep::Background:
            drawOneItem(&painter, step.item, onLayer, exposed);
            break;
        }
        if (budgetMs >= 0.0 && clock.nsecsElapsed() > budgetMs * 1e6)
            break;
    }
    m_leavingOut = false;
    if (clipped)
        painter.restore();
    const bool done = m_redraw.next >= steps.size();
    if (banded) {
        painter.end();
        m_bands->add(m_recording.take());
        // The last slice waits for the bands (they follow a slice or two
        // behind) and lays them into the new layer.
        if (done)
            m_bands->finish(&m_spareLayer);
    }
    return done;
}

void GraphicsView::redrawSlice()
{
    if (!m_redraw.active)
        return;
    if (!scene() || scene() != m_redraw.look.scene) {
        cancelRedraw();
        viewport()->update();
        return;
    }
    // Changes made since the last slice reach the view first.
    if (m_redraw.armed)
        takeSceneReports();
    if (!m_redraw.active)
        return;
    if (!scene() || !(currentLook() == m_redraw.look)) {
        // The view moved on: its paint starts the redraw again.
        cancelRedraw();
        viewport()->update();
        return;
    }
    // A first draw has no stand-in that a wheel step must move at once: its
    // slices are longer (each hands its recording to the bands and waits
    // for events; at a zoom's length they doubled the time until the shapes
    // showed).
    const double budget = m_redraw.blank ? FirstDrawSliceFactor * m_redrawSliceMs : m_redrawSliceMs;
    const bool planned = m_redraw.armed && planStillHolds();
    // The plan lists the scene's items without a parent: after a large
    // file came in, finding them among its items takes slices of its own.
    if (!planned && m_redraw.restarts <= MostRestarts && !catchUpTopItems(qint64(budget * 1e6))) {
        m_redrawTimer->start(0);
        return;
    }
    if (!m_redraw.armed) {
        // The zoom's own changes (every shape's new scale) may still wait
        // at the scene as queued calls: taken now, they are not mistaken
        // for changes made while the slices draw. The scene's item pass
        // queues its report.
        takeSceneReports();
        if (!m_redraw.active)
            return;
        m_redraw.armed = true;
        planRedraw();
    } else if (!planned) {
        ++m_redraw.restarts;
        ++m_redrawRestarts;
        planRedraw();
    }
    const bool done = drawRedrawSteps(m_redraw.restarts > MostRestarts ? -1.0 : budget);
    takeOwnReports();
    if (done)
        finishRedraw();
    else
        m_redrawTimer->start(0);
}

void GraphicsView::finishRedraw()
{
    // The plan gave every shape the zoom's scale as it drew it; any shape
    // it did not reach takes it now, and reports that as a change.
    applyItemScale();
    m_redraw.active = false;
    m_redraw.blank = false;
    m_redrawTimer->stop();
    std::swap(m_layer, m_spareLayer);
    m_layerLook = m_redraw.look;
    m_layerValid = true;
    m_layerStandsIn = false;
    m_redraw.steps.clear();
    m_redraw.sceneItems.clear();
    ++m_redrawsFinished;
    listenToScene();
    scheduleIndexMeasure();
    const QRegion touched = m_redraw.touched;
    m_redraw.touched = QRegion();
    drawIntoLayer(touched);
    viewport()->update();
}

void GraphicsView::completeRedraw()
{
    if (!planStillHolds()) {
        ++m_redrawRestarts;
        planRedraw();
    }
    drawRedrawSteps(-1.0);
    takeOwnReports();
    finishRedraw();
}

void GraphicsView::takeSceneReports()
{
    if (!scene())
        return;
    // The scene's item pass is a queued call, and it queues its report.
    QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
}

void GraphicsView::takeOwnReports()
{
    // Items that work out their geometry when first asked at a new scale
    // (a handle's marker) report a change when the redraw asks them: they
    // were drawn as they now are, so their reports are no change to it.
    m_redraw.takingOwnReports = true;
    takeSceneReports();
    m_redraw.takingOwnReports = false;
}

bool GraphicsView::noteRedrawChanges(const QList<QRectF> &rects)
{
    const LayerLook &look = m_redraw.look;
    const QRect area(QPoint(0, 0), look.size);
    const QRectF all = scene()->sceneRect();
    QRect bounds;
    for (const QRectF &rect : rects) {
        if (rect.contains(all))
            return false;
        // Antialiased edges reach two pixels beyond an item's outline.
        const QRect onLayer = look.transform.mapRect(rect).toAlignedRect().adjusted(-2, -2, 2, 2).intersected(area);
        if (onLayer.isEmpty())
            continue;
        bounds |= onLayer;
        if (rects.size() <= JoinedAbove)
            m_redraw.touched += onLayer;
    }
    if (rects.size() > JoinedAbove)
        m_redraw.touched += bounds;
    return true;
}
