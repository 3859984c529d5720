// TileLayer: tiles, their versions, the workers and the limits.
#include "render/TileLayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPicture>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>

#include "shapes/GraphicsItemBase.h"
#include "render/ShapeSnapshot.h"

namespace {

// Antialiased edges reach this far (device pixels) beyond an item's box.
constexpr int EdgeMargin = 2;

// At most this many tiles wait for their drawing on the GUI thread in
// one paint; more go to the workers.
constexpr int TilesDrawnAtOnce = 6;
// The GUI thread's share of one slice of recording (ms).
constexpr int SliceMs = 8;
// Recordings kept beyond those in use.
constexpr qint64 SnapshotBytesLimit = 192LL * 1024 * 1024;

// Where a shape's visible items lie and how many there are: a label or
// handle hidden or shown changes it. Qt reports a hidden item as the whole
// scene, and the changes it meets in the same round not at all.
QRectF drawnPlace(const QGraphicsItem *item, int *visible)
{
    if (!item->isVisible())
        return QRectF();
    ++*visible;
    QRectF place = item->sceneBoundingRect();
    for (const QGraphicsItem *child : item->childItems())
        place |= drawnPlace(child, visible);
    return place;
}

bool sameScale(qreal a, qreal b)
{
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

} // namespace

TileLayer::TileLayer(QGraphicsView *view)
    : QObject(view)
    , m_view(view)
{
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &TileLayer::runQueue);
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 4));
    m_pool.setExpiryTimeout(5000);
}

TileLayer::~TileLayer()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void TileLayer::setActive(bool on)
{
    if (m_active == on)
        return;
    m_active = on;
    if (!on) {
        if (m_scene)
            disconnect(m_scene, &QGraphicsScene::changed, this, &TileLayer::onSceneChanged);
        m_scene = nullptr;
        clear();
    }
}

void TileLayer::watch()
{
    if (m_scene == m_view->scene())
        return;
    if (m_scene)
        disconnect(m_scene, &QGraphicsScene::changed, this, &TileLayer::onSceneChanged);
    clear();
    m_index.reset();
    m_scene = m_view->scene();
    // Listening to the scene's changes has the scene report each item's
    // old geometry too, and ties the views to the same signal.
    if (m_scene) {
        connect(m_scene, &QGraphicsScene::changed, this, &TileLayer::onSceneChanged);
        // A scene that updated everything while nobody listened keeps that
        // state and drops every later update unreported, until its report
        // runs once: it runs now.
        QMetaObject::invokeMethod(m_scene, "_q_emitUpdated", Qt::QueuedConnection);
    }
}

void TileLayer::clear()
{
    m_pool.clear();
    m_looks.clear();
    m_snapshots.clear();
    m_snapshotBytes = 0;
    m_queue.clear();
    m_wasComplete = false;
}

bool TileLayer::canDraw(const QTransform &view) const
{
    return view.type() <= QTransform::TxScale && view.m11() > 0 && view.m22() > 0;
}

QGraphicsItem *TileLayer::shapeOf(QGraphicsItem *item)
{
    QGraphicsItem *shape = nullptr;
    for (QGraphicsItem *p = item; p; p = p->parentItem()) {
        if (p->type() == GraphicsItemBase::Type)
            shape = p;
    }
    return shape;
}

TileLayer::Busy TileLayer::busyShapes(const QGraphicsScene *scene)
{
    Busy busy;
    if (scene) {
        busy.grabbed = shapeOf(scene->mouseGrabberItem());
        busy.focused = shapeOf(scene->focusItem());
    }
    return busy;
}

bool TileLayer::isTiled(const QGraphicsItem *item) const
{
    return isTiled(item, busyShapes(item ? item->scene() : nullptr));
}

bool TileLayer::isTiled(const QGraphicsItem *item, const Busy &busy)
{
    if (!item || item->type() != GraphicsItemBase::Type || item == busy.grabbed || item == busy.focused)
        return false;
    const auto *shape = static_cast<const GraphicsItemBase *>(item);
    return shape->isVisible() && shape->isDrawingFinished() && !shape->isSelectedHighlight()
           && !shape->isAnyPartSelected();
}

TileLayer::Look &TileLayer::lookFor(const QTransform &view)
{
    const qreal fx = view.dx() - std::floor(view.dx());
    const qreal fy = view.dy() - std::floor(view.dy());
    for (auto &look : m_looks) {
        if (sameScale(look->sx, view.m11()) && sameScale(look->sy, view.m22()) && std::abs(look->fx - fx) < 1e-6
            && std::abs(look->fy - fy) < 1e-6) {
            look->lastUse = ++m_clock;
            m_currentLook = look->id;
            return *look;
        }
    }
    auto look = std::make_unique<Look>();
    look->sx = view.m11();
    look->sy = view.m22();
    look->fx = fx;
    look->fy = fy;
    look->id = m_nextLookId++;
    look->lastUse = ++m_clock;
    m_currentLook = look->id;
    m_looks.push_back(std::move(look));
    return *m_looks.back();
}

TileLayer::Look *TileLayer::lookById(quint64 id)
{
    for (auto &look : m_looks) {
        if (look->id == id)
            return look.get();
    }
    return nullptr;
}

QRect TileLayer::visibleTiles(const Look &, const QRect &viewport, const QTransform &view) const
{
    const int ox = int(std::floor(view.dx()));
    const int oy = int(std::floor(view.dy()));
    const QRect w = viewport.translated(-ox, -oy);
    const auto lo = [](int v) { return int(std::floor(double(v) / TileSize)); };
    return QRect(QPoint(lo(w.left()), lo(w.top())), QPoint(lo(w.right()), lo(w.bottom())));
}

void TileLayer::paint(QPainter *painter, const QRegion &region, const QTransform &view, const QRect &viewport)
{
    watch();
    if (!m_scene)
        return;
    Look &look = lookFor(view);
    m_viewport = viewport;
    m_viewTransform = view;
    const int ox = int(std::floor(view.dx()));
    const int oy = int(std::floor(view.dy()));
    const QRect range = visibleTiles(look, viewport, view);
    const QRect exposed = region.boundingRect();

    QList<quint64> needed;
    for (int j = range.top(); j <= range.bottom(); ++j) {
        for (int i = range.left(); i <= range.right(); ++i) {
            const quint64 key = keyOf(i, j);
            Tile &tile = look.tiles[key];
            tile.lastUse = m_clock;
            // A tile is drawn only where the window lay: a pan that shows
            // more of it draws it again.
            const QRect shown = QRect(i * TileSize, j * TileSize, TileSize, TileSize)
                                    .intersected(viewport.translated(-ox, -oy));
            if (tile.drawn != 0 && !tile.valid.contains(shown))
                tile.wanted = std::max(tile.wanted, tile.drawn) + 1;
            if (tile.drawn != tile.wanted)
                needed << key;
        }
    }
    if (!needed.isEmpty() && needed.size() <= TilesDrawnAtOnce) {
        // A few tiles (a change, a pan's new strip) are drawn at once: the
        // view then never shows them late.
        for (quint64 key : qAsConst(needed)) {
            const Job job = prepare(look, key);
            bool empty = false;
            const QImage image = render(job, &empty);
            finish(job, image, empty);
        }
    } else if (!needed.isEmpty()) {
        schedule();
    }

    QRegion missing;
    for (int j = range.top(); j <= range.bottom(); ++j) {
        for (int i = range.left(); i <= range.right(); ++i) {
            const QRect at(i * TileSize + ox, j * TileSize + oy, TileSize, TileSize);
            if (!at.intersects(exposed))
                continue;
            const Tile &tile = look.tiles[keyOf(i, j)];
            if (tile.drawn == 0)
                missing += at;
            else if (!tile.empty)
                painter->drawImage(at.topLeft(), tile.image);
        }
    }
    missing &= region;
    if (missing.isEmpty())
        return;
    // Tiles not drawn yet at this zoom: those of the latest other zoom,
    // scaled, stand in.
    Look *previous = nullptr;
    for (auto &other : m_looks) {
        if (other->id != look.id && (!previous || other->lastUse > previous->lastUse) && !other->tiles.isEmpty())
            previous = other.get();
    }
    if (!previous)
        return;
    painter->save();
    painter->setClipRegion(missing, Qt::IntersectClip);
    const QTransform back = previous->zoom().inverted() * view;
    const QRect wanted = missing.boundingRect();
    for (auto it = previous->tiles.cbegin(); it != previous->tiles.cend(); ++it) {
        if (it->drawn == 0 || it->empty)
            continue;
        const QRectF tileRect(iOf(it.key()) * TileSize, jOf(it.key()) * TileSize, TileSize, TileSize);
        const QRectF target = back.mapRect(tileRect);
        if (target.intersects(wanted))
            painter->drawImage(target, it->image);
    }
    painter->restore();
}

std::shared_ptr<const ShapeSnapshot> TileLayer::snapshotOf(QGraphicsItem *shape, const Look &look)
{
    Snapshot &entry = m_snapshots[shape];
    entry.lastUse = m_clock;
    auto *object = dynamic_cast<QObject *>(shape);
    if (entry.guard != object) {
        // A new shape where a gone one lay in memory.
        entry.snapshot.reset();
        entry.guard = object;
    }
    if (entry.snapshot && sameScale(entry.sx, look.sx) && sameScale(entry.sy, look.sy))
        return entry.snapshot;
    if (entry.snapshot)
        m_snapshotBytes -= entry.snapshot->cost();
    entry.snapshot = ShapeSnapshot::record(shape, QTransform::fromScale(look.sx, look.sy), m_view->renderHints(),
                                           m_view->viewport());
    entry.sx = look.sx;
    entry.sy = look.sy;
    entry.visibleItems = 0;
    entry.place = drawnPlace(shape, &entry.visibleItems);
    entry.bounds = entry.snapshot->sceneBounds() | entry.place;
    m_snapshotBytes += entry.snapshot->cost();
    return entry.snapshot;
}

TileLayer::Job TileLayer::prepare(Look &look, quint64 key)
{
    Tile &tile = look.tiles[key];
    Job job;
    job.look = look.id;
    job.key = key;
    job.version = tile.wanted;
    tile.pending = tile.wanted;
    const int i = iOf(key);
    const int j = jOf(key);
    // Qt draws a one-pixel line from where the paint device's edge cuts it
    // (its steps and dashes start there): a tile is drawn on a device
    // whose edges lie where the window's edges lie on the screen, as
    // straight drawing has them. The part of the tile beyond the window is
    // left out (the view shows none of it) and drawn when a pan shows it.
    job.tile = QRect(i * TileSize, j * TileSize, TileSize, TileSize);
    const QPoint origin = m_view->viewport()->mapTo(m_view->window(), QPoint(0, 0));
    const QPoint shift(int(std::floor(m_viewTransform.dx())), int(std::floor(m_viewTransform.dy())));
    job.device = QRect(-origin - shift, m_view->window()->size());
    job.transform = QTransform::fromTranslate(look.fx - job.device.x(), look.fy - job.device.y());
    job.hints = m_view->renderHints();
    // The tile's resolution is the one pictures are recorded at, so that a
    // replayed picture is not rescaled.
    static const int dpi = QPicture().logicalDpiX();
    job.dpm = int(std::lround(dpi / 0.0254));
    const QRectF onTile(i * TileSize - EdgeMargin, j * TileSize - EdgeMargin, TileSize + 2 * EdgeMargin,
                        TileSize + 2 * EdgeMargin);
    const QRectF inScene = look.zoom().inverted().mapRect(onTile);
    QSet<QGraphicsItem *> seen;
    const Busy busy = busyShapes(m_scene);
    for (QGraphicsItem *item : itemsIn(inScene)) {
        QGraphicsItem *shape = shapeOf(item);
        if (!shape || seen.contains(shape))
            continue;
        seen.insert(shape);
        if (isTiled(shape, busy))
            job.shapes.push_back(snapshotOf(shape, look));
    }
    return job;
}

QImage TileLayer::render(const Job &job, bool *empty)
{
    *empty = job.shapes.empty();
    if (*empty)
        return QImage();
    // One window-sized drawing area per thread; only the tile's part is
    // cleared and read.
    static thread_local std::vector<uchar> area;
    const size_t bytes = size_t(job.device.width()) * size_t(job.device.height()) * 4;
    if (area.size() < bytes)
        area.resize(bytes);
    QImage device(area.data(), job.device.width(), job.device.height(), job.device.width() * 4,
                  QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(job.dpm);
    device.setDotsPerMeterY(job.dpm);
    const QRect inside = job.tile.intersected(job.device);
    if (inside.isEmpty()) {
        *empty = true;
        return QImage();
    }
    const QRect local = inside.translated(-job.device.topLeft());
    {
        QPainter painter(&device);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(local, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHints(job.hints);
        painter.setClipRect(local);
        painter.setTransform(job.transform);
        // A shape reaching into the tile draws only what reaches into it:
        // its other lines, fills and labels cost Qt their whole outlines,
        // all cut away by the clip.
        const QRectF cull = PaintRecording::cullFor(local);
        for (const auto &shape : job.shapes) {
            painter.save();
            shape->replay(&painter, cull);
            painter.restore();
        }
    }
    QImage tile(TileSize, TileSize, QImage::Format_ARGB32_Premultiplied);
    tile.setDotsPerMeterX(job.dpm);
    tile.setDotsPerMeterY(job.dpm);
    tile.fill(Qt::transparent);
    QPainter copy(&tile);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    copy.drawImage(inside.topLeft() - job.tile.topLeft(), device, local);
    return tile;
}

void TileLayer::finish(const Job &job, const QImage &image, bool empty)
{
    ++m_tilesDrawn;
    Look *look = lookById(job.look);
    if (!look)
        return;
    auto it = look->tiles.find(job.key);
    if (it == look->tiles.end())
        return;
    Tile &tile = *it;
    if (job.version > tile.drawn) {
        tile.image = image;
        tile.empty = empty;
        tile.drawn = job.version;
        tile.valid = job.tile.intersected(job.device);
    }
    if (tile.pending == job.version)
        tile.pending = 0;
    if (look->id == m_currentLook && m_view->viewport()->isVisible()) {
        const QRect at(iOf(job.key) * TileSize + int(std::floor(m_viewTransform.dx())),
                       jOf(job.key) * TileSize + int(std::floor(m_viewTransform.dy())), TileSize, TileSize);
        m_view->viewport()->update(at);
    }
    if (tile.drawn != tile.wanted && !tile.pending)
        schedule();
}

void TileLayer::schedule()
{
    Look *look = lookById(m_currentLook);
    if (!look)
        return;
    const QRect range = visibleTiles(*look, m_viewport, m_viewTransform);
    const QPointF centre = QPointF(m_viewport.center()) - QPointF(std::floor(m_viewTransform.dx()), std::floor(m_viewTransform.dy()));
    QVector<QPair<double, quint64>> order;
    for (int j = range.top(); j <= range.bottom(); ++j) {
        for (int i = range.left(); i <= range.right(); ++i) {
            const quint64 key = keyOf(i, j);
            const Tile &tile = look->tiles[key];
            if (tile.drawn == tile.wanted || tile.pending == tile.wanted)
                continue;
            const QPointF middle((i + 0.5) * TileSize, (j + 0.5) * TileSize);
            const QPointF d = middle - centre;
            order.append({d.x() * d.x() + d.y() * d.y(), key});
        }
    }
    std::sort(order.begin(), order.end());
    m_queue.clear();
    for (const auto &entry : qAsConst(order))
        m_queue << entry.second;
    if (!m_queue.isEmpty() && !m_slice.isActive())
        m_slice.start();
}

void TileLayer::runQueue()
{
    Look *look = lookById(m_currentLook);
    if (!look || !m_scene)
        return;
    QElapsedTimer clock;
    clock.start();
    while (!m_queue.isEmpty() && clock.elapsed() < SliceMs) {
        const quint64 key = m_queue.takeFirst();
        auto it = look->tiles.find(key);
        if (it == look->tiles.end() || it->drawn == it->wanted || it->pending == it->wanted)
            continue;
        const Job job = prepare(*look, key);
        m_pool.start([job, this] {
            bool empty = false;
            const QImage image = render(job, &empty);
            // The layer waits for its workers before it goes.
            QMetaObject::invokeMethod(
                this, [this, job, image, empty] { finish(job, image, empty); checkComplete(); },
                Qt::QueuedConnection);
        });
    }
    if (!m_queue.isEmpty())
        m_slice.start();
}

bool TileLayer::isComplete() const
{
    for (const auto &look : m_looks) {
        if (look->id != m_currentLook)
            continue;
        const QRect range = visibleTiles(*look, m_viewport, m_viewTransform);
        for (int j = range.top(); j <= range.bottom(); ++j) {
            for (int i = range.left(); i <= range.right(); ++i) {
                const auto it = look->tiles.constFind(keyOf(i, j));
                if (it == look->tiles.cend() || it->drawn != it->wanted)
                    return false;
            }
        }
        return true;
    }
    return false;
}

int TileLayer::keptTiles() const
{
    int n = 0;
    for (const auto &look : m_looks)
        n += look->tiles.size();
    return n;
}

void TileLayer::checkComplete()
{
    const bool complete = isComplete();
    if (complete && !m_wasComplete) {
        m_wasComplete = true;
        prune();
        Q_EMIT completed();
    }
    m_wasComplete = complete;
}

void TileLayer::prune()
{
    Look *current = lookById(m_currentLook);
    if (!current)
        return;
    const QRect range = visibleTiles(*current, m_viewport, m_viewTransform);
    const int visible = range.width() * range.height();
    const int limit = std::max(256, 4 * visible);
    // Other zooms first, the oldest first.
    std::sort(m_looks.begin(), m_looks.end(), [](const auto &a, const auto &b) { return a->lastUse > b->lastUse; });
    int total = keptTiles();
    while (total > limit && m_looks.size() > 1) {
        total -= m_looks.back()->tiles.size();
        m_looks.pop_back();
    }
    if (total > limit) {
        // Then this zoom's tiles farthest from the view.
        const QPoint mid = range.center();
        QVector<QPair<int, quint64>> far;
        for (auto it = current->tiles.cbegin(); it != current->tiles.cend(); ++it) {
            if (range.contains(iOf(it.key()), jOf(it.key())))
                continue;
            far.append({std::abs(iOf(it.key()) - mid.x()) + std::abs(jOf(it.key()) - mid.y()), it.key()});
        }
        std::sort(far.begin(), far.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (const auto &entry : qAsConst(far)) {
            if (total <= limit)
                break;
            current->tiles.remove(entry.second);
            --total;
        }
    }
    if (m_snapshotBytes > SnapshotBytesLimit) {
        for (auto it = m_snapshots.begin(); it != m_snapshots.end(); ++it) {
            if (it->snapshot && it->lastUse < m_clock) {
                m_snapshotBytes -= it->snapshot->cost();
                it->snapshot.reset();
            }
        }
    }
}

void TileLayer::invalidate(const QRectF &sceneRect)
{
    for (auto &look : m_looks) {
        const QRectF w = look->zoom().mapRect(sceneRect).adjusted(-EdgeMargin, -EdgeMargin, EdgeMargin, EdgeMargin);
        const int i0 = int(std::floor(w.left() / TileSize));
        const int i1 = int(std::floor(w.right() / TileSize));
        const int j0 = int(std::floor(w.top() / TileSize));
        const int j1 = int(std::floor(w.bottom() / TileSize));
        for (auto it = look->tiles.begin(); it != look->tiles.end(); ++it) {
            const int i = iOf(it.key());
            const int j = jOf(it.key());
            if (i >= i0 && i <= i1 && j >= j0 && j <= j1)
                it->wanted = std::max(it->wanted, it->drawn) + 1;
        }
    }
    if (!m_scene)
        return;
    for (QGraphicsItem *item : itemsIn(sceneRect)) {
        if (QGraphicsItem *shape = shapeOf(item)) {
            auto it = m_snapshots.find(shape);
            if (it != m_snapshots.end()) {
                if (it->snapshot)
                    m_snapshotBytes -= it->snapshot->cost();
                it->snapshot.reset();
            }
        }
    }
    m_wasComplete = false;
}

QVector<QGraphicsItem *> TileLayer::itemsIn(const QRectF &sceneRect)
{
    QVector<QGraphicsItem *> found;
    if (m_index.itemsIn(m_scene, sceneRect, &found))
        return found;
    return m_scene->items(sceneRect, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder).toVector();
}

void TileLayer::invalidateAll()
{
    for (auto &look : m_looks) {
        for (auto it = look->tiles.begin(); it != look->tiles.end(); ++it)
            it->wanted = std::max(it->wanted, it->drawn) + 1;
    }
    m_wasComplete = false;
}

void TileLayer::onSceneChanged(const QList<QRectF> &rects)
{
    if (!m_active || !m_scene)
        return;
    m_index.noteChanges(m_scene, rects);
    const QRectF all = m_scene->sceneRect();
    bool whole = false;
    // Many places at once (a zoom's new item scale reaches every shape) are
    // taken as their bounding box: the scene walks every item for each
    // place it is asked about.
    constexpr int JoinedAbove = 64;
    QRectF joined;
    for (const QRectF &rect : rects) {
        if (rect.contains(all))
            whole = true;
        else if (rects.size() > JoinedAbove)
            joined |= rect;
        else
            invalidate(rect);
    }
    if (!joined.isNull())
        invalidate(joined);
    if (whole) {
        const QTransform now = m_view->viewportTransform();
        const bool zoomed = !sameScale(now.m11(), m_viewTransform.m11()) || !sameScale(now.m22(), m_viewTransform.m22());
        QVector<QRectF> gone;
        if (!zoomed) {
            for (auto it = m_snapshots.begin(); it != m_snapshots.end();) {
                QGraphicsItem *shape = it.key();
                int visible = 0;
                const bool alive = it->guard && shape->scene() == m_scene;
                if (!alive || !shape->isVisible() || !isTiled(shape)
                    || drawnPlace(shape, &visible) != it->place || visible != it->visibleItems) {
                    gone << it->bounds;
                    if (alive)
                        gone << drawnPlace(shape, &visible);
                    if (it->snapshot)
                        m_snapshotBytes -= it->snapshot->cost();
                    it = m_snapshots.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // A hidden or removed item comes as the whole scene: only the tiles
        // of the shapes whose items were hidden, shown, moved or removed
        // are redrawn. Nothing of that kind found, every tile is drawn
        // again from the recordings (a changed shape reports its own
        // place, which drops its recording; recording again would repeat
        // the side effects of the shapes' first paint, which report their
        // places in turn).
        if (gone.isEmpty()) {
            invalidateAll();
        } else {
            for (const QRectF &rect : qAsConst(gone))
                invalidate(rect);
        }
    }
    m_view->updateScene(rects);
    if (!m_queue.isEmpty() || !isComplete())
        m_wasComplete = false;
}
