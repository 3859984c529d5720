// GraphicsView: shapes made ready for their first paint while the program
// is idle. The labels of a document's shapes wait out of sight until their
// shape is first drawn, and a shape measures its texts at that paint too:
// a pan onto places the view never showed placed hundreds of labels a
// step and reported their moves (a third of the step at 100 000 shapes).
// Left alone for a moment, the view paints the shapes around it onto
// nothing, ring by ring outwards from what it shows, in parts of a few
// milliseconds: each places its labels and measures as its first paint
// would, and the labels' moves reach the index and the layer as a pan's
// strip reports them. Any pan, zoom, paint or input waits the pause out
// again; a shape the view reaches first is drawn as before.
// A pan meanwhile hands the label texts of the places its next steps will
// uncover to be laid out on a thread of their own (layOutLabelsAhead).
#include "render/GraphicsView.h"

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTimer>

#include <algorithm>

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsText.h"
#include "shapes/LabelTextLayout.h"

namespace {

// A part takes about this long; an event waits for one part at most.
constexpr double PrepareSliceMs = 6.0;
// The rings grow by this share of the view's width and height on each side.
constexpr double RingStep = 1.0 / 8.0;
// A pan hands on the labels as far ahead as this many steps like it reach,
// and at most this many at once.
constexpr int StepsAhead = 4;
constexpr int MostLabelsAhead = 4000;
// The places handed on last are kept, this many: a pan back and forth
// hands nothing on again.
constexpr int PlacesKeptAhead = 8;

// The parts of `a` outside `b`.
QVector<QRectF> outside(const QRectF &a, const QRectF &b)
{
    const QRectF cut = a & b;
    if (cut.isEmpty())
        return {a};
    QVector<QRectF> parts;
    if (cut.top() > a.top())
        parts << QRectF(a.left(), a.top(), a.width(), cut.top() - a.top());
    if (cut.bottom() < a.bottom())
        parts << QRectF(a.left(), cut.bottom(), a.width(), a.bottom() - cut.bottom());
    if (cut.left() > a.left())
        parts << QRectF(a.left(), cut.top(), cut.left() - a.left(), cut.height());
    if (cut.right() < a.right())
        parts << QRectF(cut.right(), cut.top(), a.right() - cut.right(), cut.height());
    return parts;
}

bool sameScale(const QTransform &a, const QTransform &b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22();
}

} // namespace

void GraphicsView::setPrepareIdleMs(int ms)
{
    m_prepareIdleMs = ms;
    if (ms < 0 && m_prepareTimer)
        m_prepareTimer->stop();
    else
        schedulePrepare();
}

void GraphicsView::schedulePrepare()
{
    if (m_prepareIdleMs < 0)
        return;
    if (!m_prepareTimer) {
        m_prepareTimer = new QTimer(this);
        m_prepareTimer->setSingleShot(true);
        connect(m_prepareTimer, &QTimer::timeout, this, &GraphicsView::prepareSome);
    }
    m_prepareTimer->start(m_prepareIdleMs);
}

bool GraphicsView::nextPrepareRing()
{
    const QRectF all = scene()->sceneRect();
    const QRectF shown = m_prepare.look.transform.inverted().mapRect(QRectF(QPointF(0, 0), m_prepare.look.size));
    const double dx = shown.width() * RingStep;
    const double dy = shown.height() * RingStep;
    // An empty scene rectangle holds no ring: none would ever cover it.
    if (!(dx > 0.0) || !(dy > 0.0) || all.isEmpty())
        return false;
    const auto ringRect = [&](int ring) { return shown.adjusted(-ring * dx, -ring * dy, ring * dx, ring * dy); };
    const QRectF inner = ringRect(m_prepare.ring);
    if (inner.contains(all))
        return false;
    ++m_prepare.ring;
    const QRectF outer = ringRect(m_prepare.ring);
    // The ring as four bands around the inner rectangle, within the scene.
    QVector<QRectF> bands;
    for (const QRectF &band : {QRectF(outer.left(), outer.top(), outer.width(), inner.top() - outer.top()),
                               QRectF(outer.left(), inner.bottom(), outer.width(), outer.bottom() - inner.bottom()),
                               QRectF(outer.left(), inner.top(), inner.left() - outer.left(), inner.height()),
                               QRectF(inner.right(), inner.top(), outer.right() - inner.right(), inner.height())}) {
        const QRectF in = band & all;
        if (!in.isEmpty())
            bands << in;
    }
    m_prepare.next = 0;
    m_prepare.shapes.clear();
    if (!bands.isEmpty() && !m_shapeIndex.itemsIn(scene(), bands, &m_prepare.shapes))
        return false;
    return true;
}

void GraphicsView::prepareSome()
{
    if (m_prepareIdleMs < 0 || !m_listening || !m_layerValid || m_redraw.active || !m_drawingScene
        || scene() != m_watchedScene || !viewport()->isVisible())
        return;
    // The index first: it is measured in parts while idle too.
    if (!m_shapeIndex.isKept()) {
        schedulePrepare();
        return;
    }
    const LayerLook now = currentLook();
    // A zoom or pan whose paint is still to come goes first.
    if (!(now == m_paintedLook)) {
        schedulePrepare();
        return;
    }
    if (!(m_prepare.look == now)) {
        m_prepare = Prepare();
        m_prepare.look = now;
    } else if (m_prepare.done) {
        return;
    }
    // A shape added or taken away: the ring's list is taken again.
    if (!sceneItemsAre(m_prepare.sceneItems)) {
        m_prepare.sceneItems = scene()->items(Qt::SortOrder(-1));
        m_prepare.ring = std::max(0, m_prepare.ring - 1);
        m_prepare.shapes.clear();
        m_prepare.next = 0;
        if (!nextPrepareRing()) {
            m_prepare.done = true;
            return;
        }
    }
    QElapsedTimer clock;
    clock.start();
    const qint64 budgetNs = qint64(PrepareSliceMs * 1e6);
    const QTransform view = now.transform;
    // Painted onto nothing: only what a paint does to the shapes stays.
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&nothing);
    painter.setRenderHints(renderHints());
    const GraphicsText::PlacementJournal placed;
    while (clock.nsecsElapsed() < budgetNs) {
        if (m_prepare.next >= m_prepare.shapes.size()) {
            if (!nextPrepareRing()) {
                m_prepare.done = true;
                break;
            }
            continue;
        }
        QGraphicsItem *item = m_prepare.shapes.at(m_prepare.next++);
        if (item->type() != GraphicsItemBase::Type)
            continue;
        auto *shape = static_cast<GraphicsItemBase *>(item);
        if (!shape->hasParkedLabel())
            continue;
        if (m_drawingScene->isItemScalePending())
            m_drawingScene->applyItemScale(shape);
        if (!shape->isVisible() || (shape->flags() & QGraphicsItem::ItemHasNoContents))
            continue;
        painter.save();
        painter.setWorldTransform(shape->deviceTransform(view));
        painter.setClipRect(QRect());
        QStyleOptionGraphicsItem option;
        initItemOption(shape, &option);
        shape->paint(&painter, &option, viewport());
        painter.restore();
        ++m_shapesPrepared;
    }
    painter.end();
    // Reported as a pan's strip reports the labels it placed. Nothing was
    // drawn, so a place on the layer is drawn again.
    if (!placed.labels().isEmpty()) {
        // Every shape group a label moved in would measure all it holds
        // again as the scene processes the moves.
        m_drawingScene->noteViewPanned();
        reportPlacedLabels(QRegion(), placed.labels());
    }
    if (!m_prepare.done && m_prepareTimer)
        m_prepareTimer->start(0);
}

void GraphicsView::layOutLabelsAhead(const QPoint &offset, const LayerLook &look)
{
    // The index answers at once only when kept (measuring it whole would
    // cost more than the layouts).
    if (!m_labelsAhead || GraphicsText::parkedCount() == 0 || !m_drawingScene || scene() != m_watchedScene
        || !m_shapeIndex.isKept() || offset.isNull())
        return;
    // Beyond the edges the strip came in at (the content moved by `offset`).
    const QRect area(QPoint(0, 0), look.size);
    const int dx = offset.x();
    const int dy = offset.y();
    QVector<QRect> places;
    if (dx != 0) {
        const int width = std::abs(dx) * StepsAhead;
        places << QRect(dx < 0 ? area.width() : -width, 0, width, area.height());
    }
    if (dy != 0) {
        const int height = std::abs(dy) * StepsAhead;
        places << QRect(0, dy < 0 ? area.height() : -height, area.width(), height);
    }
    const QTransform toScene = look.transform.inverted();
    const QRectF all = scene()->sceneRect();
    if (!sameScale(m_aheadTransform, look.transform))
        m_aheadAsked.clear();
    m_aheadTransform = look.transform;
    QVector<QRectF> wanted;
    for (const QRect &place : qAsConst(places)) {
        const QRectF inScene = toScene.mapRect(QRectF(place)) & all;
        if (inScene.isEmpty())
            continue;
        QVector<QRectF> parts{inScene};
        for (const QRectF &before : qAsConst(m_aheadAsked)) {
            QVector<QRectF> left;
            for (const QRectF &part : qAsConst(parts))
                left += outside(part, before);
            parts = left;
        }
        wanted += parts;
        m_aheadAsked << inScene;
    }
    if (m_aheadAsked.size() > PlacesKeptAhead)
        m_aheadAsked.remove(0, m_aheadAsked.size() - PlacesKeptAhead);
    QVector<QGraphicsItem *> items;
    if (wanted.isEmpty() || !m_shapeIndex.itemsIn(scene(), wanted, &items))
        return;
    QVector<const LabelTextLayout *> layouts;
    for (QGraphicsItem *item : qAsConst(items)) {
        if (layouts.size() >= MostLabelsAhead)
            break;
        if (item->type() != GraphicsItemBase::Type)
            continue;
        auto *shape = static_cast<GraphicsItemBase *>(item);
        if (!shape->hasParkedLabel() || !shape->isVisible())
            continue;
        // The label's font follows the view's scale.
        if (m_drawingScene->isItemScalePending())
            m_drawingScene->applyItemScale(shape);
        for (const GraphicsText *label : shape->allLabels()) {
            if (label->isParked() && label->sharedLayout())
                layouts << label->sharedLayout();
        }
    }
    LabelTextLayout::layOutAhead(layouts);
}
