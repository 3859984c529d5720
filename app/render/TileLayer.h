// TileLayer: the shapes of a view's scene drawn into kept tiles of 256
// pixels by worker threads. The GUI thread records each shape it needs as a
// ShapeSnapshot (kept until the shape or the zoom changes) and hands the
// snapshots of a tile to a worker; the view lays the finished tiles under
// the items it still draws itself (the shape being drawn, edited, dragged
// or selected, and every item that is not a shape).
//
// A pan by whole pixels keeps every tile; a zoom shows the tiles of the
// previous zoom scaled until those of the new one are drawn, nearest the
// view's centre first; a change in the scene redraws the tiles its old and
// new places touch. The scene's `changed` rectangles tell of changes: Qt
// reports the old geometry of a changed item there too. A hidden or removed
// item is reported as the whole scene; the layer then looks for the shapes
// it drew that are gone and redraws their tiles only.
//
// A tile is transparent and laid over the picture: antialiased edges and
// text then differ from straight drawing by the rounding of premultiplied
// colour, at most one level per channel (where a tile's pixel is partly
// covered).
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QThreadPool>
#include <QTimer>
#include <QTransform>

#include <memory>
#include <vector>

#include "render/ShapeIndex.h"

class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;
class ShapeSnapshot;

class TileLayer : public QObject
{
    Q_OBJECT

public:
    static constexpr int TileSize = 256;

    explicit TileLayer(QGraphicsView *view);
    ~TileLayer() override;

    // Follows the view's scene; off, the layer keeps nothing and listens
    // to nothing.
    void setActive(bool on);
    bool isActive() const { return m_active; }

    // Whether the view's transform can be drawn from tiles (scale and
    // translation only).
    bool canDraw(const QTransform &view) const;
    // Draws the tiles under `region` (device pixels) onto a painter with
    // no transform, for the view's current transform.
    void paint(QPainter *painter, const QRegion &region, const QTransform &view, const QRect &viewport);

    // Whether the shape is drawn by the tiles (otherwise the view draws
    // it): a shape (GraphicsItemBase) at rest, not selected, dragged or
    // edited. `item` is a shape with no shape above it.
    bool isTiled(const QGraphicsItem *item) const;
    // The shapes the pointer drags and the keyboard edits, found once for
    // many questions.
    struct Busy
    {
        const QGraphicsItem *grabbed = nullptr;
        const QGraphicsItem *focused = nullptr;
    };
    static Busy busyShapes(const QGraphicsScene *scene);
    static bool isTiled(const QGraphicsItem *item, const Busy &busy);
    // The outermost shape holding `item`, or null.
    static QGraphicsItem *shapeOf(QGraphicsItem *item);

    // Tiles drawn since the layer was made (workers and GUI thread).
    qint64 tilesDrawn() const { return m_tilesDrawn; }
    // Every tile of the last painted view is drawn at its zoom and current.
    bool isComplete() const;
    // Kept tiles and shape snapshots, for the limits' tests.
    int keptTiles() const;
    int keptSnapshots() const { return m_snapshots.size(); }

    // Forgets every tile and snapshot.
    void clear();

Q_SIGNALS:
    // Every tile of the last painted view is current (full quality).
    void completed();

private:
    struct Tile
    {
        QImage image;
        bool empty = false;
        // Versions: what the scene asks for, what the image shows, what a
        // worker is drawing (0: none).
        quint64 wanted = 1;
        quint64 drawn = 0;
        quint64 pending = 0;
        quint64 lastUse = 0;
        // The part drawn (the window's part when it was drawn).
        QRect valid;
    };
    struct Look
    {
        qreal sx = 1.0;
        qreal sy = 1.0;
        // The fraction of a pixel the view's translation adds.
        qreal fx = 0.0;
        qreal fy = 0.0;
        quint64 id = 0;
        quint64 lastUse = 0;
        QHash<quint64, Tile> tiles;
        QTransform zoom() const { return QTransform(sx, 0, 0, sy, fx, fy); }
    };
    // Every shape drawn into a tile keeps an entry (its place, whether it
    // still lives), so that a shape gone from the scene is found; the
    // recording itself is dropped under the memory limit.
    struct Snapshot
    {
        QPointer<QObject> guard;
        QRectF bounds;
        // The visible items' place and count when recorded.
        QRectF place;
        int visibleItems = 0;
        std::shared_ptr<const ShapeSnapshot> snapshot;
        qreal sx = 0.0;
        qreal sy = 0.0;
        quint64 lastUse = 0;
    };
    struct Job
    {
        quint64 look = 0;
        quint64 key = 0;
        quint64 version = 0;
        // The tile and the device it is drawn on, in the look's pixels.
        QRect tile;
        QRect device;
        QTransform transform;
        QPainter::RenderHints hints;
        int dpm = 3780;
        std::vector<std::shared_ptr<const ShapeSnapshot>> shapes;
    };
    static quint64 keyOf(int i, int j) { return (quint64(quint32(i)) << 32) | quint32(j); }
    static int iOf(quint64 key) { return int(quint32(key >> 32)); }
    static int jOf(quint64 key) { return int(quint32(key)); }

    void watch();
    void onSceneChanged(const QList<QRectF> &rects);
    void invalidate(const QRectF &sceneRect);
    void invalidateAll();
    Look &lookFor(const QTransform &view);
    Look *lookById(quint64 id);
    QRect visibleTiles(const Look &look, const QRect &viewport, const QTransform &view) const;
    Job prepare(Look &look, quint64 key);
    static QImage render(const Job &job, bool *empty);
    void finish(const Job &job, const QImage &image, bool empty);
    void schedule();
    void runQueue();
    void prune();
    void checkComplete();
    std::shared_ptr<const ShapeSnapshot> snapshotOf(QGraphicsItem *shape, const Look &look);
    // The items whose boxes meet a place, bottom first: a drawing scene's
    // from the index of its shapes (the scene walks every item for each
    // place asked), any other scene's from the scene.
    QVector<QGraphicsItem *> itemsIn(const QRectF &sceneRect);

    QGraphicsView *m_view;
    QPointer<QGraphicsScene> m_scene;
    bool m_active = false;
    std::vector<std::unique_ptr<Look>> m_looks;
    quint64 m_currentLook = 0;
    quint64 m_nextLookId = 1;
    quint64 m_clock = 0;
    // The view as last painted.
    QRect m_viewport;
    QTransform m_viewTransform;
    QHash<QGraphicsItem *, Snapshot> m_snapshots;
    ShapeIndex m_index;
    qint64 m_snapshotBytes = 0;
    QList<quint64> m_queue;
    QTimer m_slice;
    QThreadPool m_pool;
    qint64 m_tilesDrawn = 0;
    bool m_wasComplete = false;
};
