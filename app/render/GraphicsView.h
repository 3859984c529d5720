// GraphicsView: the view of one tab's drawing scene. The picture itself is
// drawn by a child lying below the viewport (the OpenGL video view in video
// mode, a PictureRenderWidget for stills); the view keeps that child aligned
// with the scrolled and scaled scene. The view keeps its drawn scene as a
// transparent layer: a pan shifts the layer and draws only the strip the
// scroll uncovered, and a change draws only its places
// (GraphicsViewPanLayer.cpp), from the shapes an index of their places
// finds there (ShapeIndex). A whole paint without a layer draws a new one;
// a zoom shows the layer scaled at once and draws the new one in short
// slices between events (GraphicsViewZoom.cpp). While it follows a drawing
// scene's changes, the index also tells a click's hit test which shape
// groups to test (ShapeLocator).
//
// The class is split over files by concern (render/):
//   GraphicsView.cpp             the picture child and its placement
//   GraphicsViewPanLayer.cpp     the kept layer: pans, changed places, paints
//   GraphicsViewZoom.cpp         a zoom's redraw in slices, and in bands
//   GraphicsViewItems.cpp        drawing items as Qt's scene draws them
//   GraphicsViewDrawnShapes.cpp  shapes being drawn or dragged, over the layer
//   GraphicsViewPrepare.cpp      shapes made ready for their first paint while idle
//   GraphicsViewCursor.cpp       the pointer's cursor over the items
// with its helpers: ShapeIndex (where the shapes lie), BandedRedraw (a
// recorded drawing laid down in bands on worker threads), PaintRecording
// (that recording), GlyphCompositor and LayerGlyphSink (the labels' glyphs).
#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPixmap>
#include <QPointer>
#include <QTransform>

#include <functional>
#include <memory>
#include <vector>

#include "scene/ShapeLocator.h"
#include "render/LayerGlyphSink.h"
#include "render/PaintRecording.h"
#include "render/ShapeIndex.h"

class BandedRedraw;
class GraphicsItemBase;
class GraphicsText;
class MainScene;
class OpenGLVideoWidget;
class QStyleOptionGraphicsItem;
class QTimer;
class PictureRenderWidget;

class GraphicsView : public QGraphicsView, public ShapeLocator
{
    Q_OBJECT
    // The scene's metadata readers take the displayed picture from here.
    Q_PROPERTY(QPixmap pixmap READ pixmap)
    // Whether the view still shows a zoom's stand-in (see isRedrawing).
    Q_PROPERTY(bool redrawing READ isRedrawing)

public:
    explicit GraphicsView(bool videoMode, QWidget *parent = nullptr);
    ~GraphicsView() override;

    // ---- ShapeLocator (while the view follows its drawing scene) ----
    void catchUp() override;
    bool groupMayMeet(const ShapeGroupItem *group, const QRectF &sceneRect) override;

    OpenGLVideoWidget *openGLVideoWidget() const { return m_openGLView; }
    PictureRenderWidget *pictureWidget() const { return m_pictureWidget; }
    QPixmap pixmap() const { return m_pixmap; }
    // Also hands the picture to the picture child of a still view.
    void setPixmap(const QPixmap &pixmap);
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    double fitScale() const { return m_fitScale; }
    void setFitScale(double fitScale) { m_fitScale = fitScale; }
    // The picture child (OpenGL view or picture widget).
    QWidget *pictureChild() const;
    void resizeContent(int width, int height);

    // The kept layer of the drawn scene (on unless turned off). Off, every
    // paint draws the scene straight onto the picture; the layer still
    // follows the scene, so turning it on again shows no stale picture.
    void setPanLayerEnabled(bool on);
    // Whether the next paint of the current view would come from the layer.
    bool hasPanLayer() const;
    // Where the layer finds the shapes it draws (for the tests).
    const ShapeIndex &shapeIndex() const { return m_shapeIndex; }
    // After a zoom the view shows its layer of the previous zoom scaled
    // while it draws the layer for the new one, a slice at a time between
    // events; true until that layer is shown.
    bool isRedrawing() const { return m_redraw.active; }
    // Whole redraws finished and started again (for the tests).
    int redrawsFinished() const { return m_redrawsFinished; }
    int redrawRestarts() const { return m_redrawRestarts; }
    // Pixels of the kept layer drawn again since the view was made (a pan's
    // strips, changed places), for the tests.
    qint64 layerPixelsDrawn() const { return m_layerPixelsDrawn; }
    // Finished shapes drawn on top into the layer rather than their places
    // drawn again, and the shapes being drawn over the layer (for the tests).
    int shapesJoinedOnTop() const { return m_shapesJoinedOnTop; }
    int shapesLeftOut() const;
    // How long a slice of the redraw draws, and a part of the shape index's
    // measure while idle (0: one item a slice, for the tests).
    void setRedrawSliceMs(double ms) { m_redrawSliceMs = ms; }
    // How long after a zoom step that follows another within `withinMs` its
    // redraw begins (0: at the next turn of the event loop, as after a lone
    // step).
    void setRedrawSettleMs(int ms, int withinMs = 100)
    {
        m_redrawSettleMs = ms;
        m_zoomBurstMs = withinMs;
    }
    // How often a redraw drawn at once hands what it recorded to the bands
    // (0: after every item, for the tests).
    void setRedrawHandOverMs(double ms) { m_redrawHandOverMs = ms; }
    // A place of the kept layer drawn again (a pan's strip) is drawn by the
    // bands once this many items lie in it, whatever its size (0: always).
    void setBandedPlaceItems(int items) { m_bandedPlaceItems = items; }
    // A whole paint with no layer to scale (a file just opened) draws a
    // scene of this many shapes or more in slices, as a zoom's redraw: the
    // picture shows alone until the shapes are drawn (isRedrawing).
    void setSlicedFirstDrawFrom(int shapes) { m_slicedFirstDrawFrom = shapes; }
    // A zoom's redraw (and a large place drawn again) records the items'
    // drawing and has it drawn in bands on worker threads (on two cores or
    // more; on unless turned off, to compare).
    void setBandedRedrawEnabled(bool on) { m_bandedRedrawEnabled = on; }
    // Shapes the view has not drawn yet (a file just opened: their labels
    // wait for a first paint to place them) are made ready for it while
    // the view is left alone for `ms`, nearest the view first; a negative
    // time leaves them to their first paint (GraphicsViewPrepare.cpp).
    void setPrepareIdleMs(int ms);
    // Shapes made ready so far, and whether every one around the view is.
    int shapesPrepared() const { return m_shapesPrepared; }
    bool preparedAll() const { return m_prepare.done; }
    // A pan hands the label texts of the shapes its next steps in the same
    // direction will uncover to be laid out on a thread of their own
    // (LabelTextLayout::layOutAhead); on unless turned off, to compare.
    void setLabelsLaidOutAhead(bool on) { m_labelsAhead = on; }

Q_SIGNALS:
    void signalSendOffset();
    void sizeChanged();

public Q_SLOTS:
    void updateVideoWidgetPosition();
    void onSceneRectChanged(QRectF rect);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Wheel events belong to the video widget (zoom is the main window's).
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The pointer's cursor over the items (GraphicsViewCursor.cpp).
    void mouseMoveEvent(QMouseEvent *event) override;
    // A drag let go: the shapes it moved join the layer (GraphicsViewDrawnShapes.cpp).
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // ---- the pan layer ----
    // What the layer was drawn with besides the scene's items: a change of
    // any of them makes it useless.
    struct LayerLook
    {
        QPointer<QGraphicsScene> scene;
        QTransform transform;
        QSize size;
        // Where the viewport lies in its window, and the window's size: the
        // layer is as large as the window (see drawIntoLayer).
        QPoint origin;
        QSize windowSize;
        qreal pixelRatio = 1.0;
        QPainter::RenderHints hints;
        QBrush background;
        QBrush foreground;
        bool operator==(const LayerLook &o) const;
    };
    LayerLook currentLook() const;
    // Whole pixels the layer must move by to match the current view, when
    // the view differs from it by a pan only.
    bool panOffset(const LayerLook &from, const LayerLook &to, QPoint *offset) const;
    void watchScene();
    void listenToScene();
    void stopListening();
    // Gives every shape its current scale before a paint the view does not
    // draw itself.
    void applyItemScale();
    void onSceneChanged(const QList<QRectF> &reported);
    // While the view follows the scene, a dropped shape index is measured
    // again in parts between events, so that the next pan or click finds
    // it kept.
    void scheduleIndexMeasure();
    void measureIndexPart();
    // ---- shapes made ready for their first paint while idle ----
    // (Re)starts the wait before the next part.
    void schedulePrepare();
    void prepareSome();
    // The next ring around the view: false once the rings hold the scene.
    bool nextPrepareRing();
    // After a pan's strip: the labels of the places beyond it, as far as
    // a few more such steps reach.
    void layOutLabelsAhead(const QPoint &offset, const LayerLook &look);
    // Whether the scene's list of items is still `kept` (the scene answers
    // its own list, shared: an item added or taken away anywhere gives a
    // new one).
    bool sceneItemsAre(const QList<QGraphicsItem *> &kept) const;
    void dropLayer();
    void followScroll();
    // Whether the layer can draw changed places now: it matches the view,
    // and no drawing or paint is under way.
    bool layerFollowsChanges() const;
    void followChanges(const QList<QRectF> &rects);
    // Reports the labels a drawing into `drawn` placed, at once: they are
    // measured for the index first, and a reported place inside `drawn`
    // where an item just drawn stands is not drawn again.
    void reportPlacedLabels(const QRegion &drawn, const QVector<QPointer<GraphicsText>> &placed);
    bool isDrawnPlace(const QRectF &rect, const QRect &onLayer);
    void drawIntoLayer(const QRegion &region);
    void paintFromLayer(QPaintEvent *event);
    // The rubber band being dragged, as Qt's paint draws it over the items.
    void drawRubberBand(QPainter *painter);
    // Draws the region into the layer as the view's paint would, from the
    // items the shape index finds there; false for a scene without one.
    bool drawIndexedIntoLayer(const QRegion &region);
    // The scene's places under the region of the layer, each with the
    // reach of antialiased edges, as the shape index is asked for them.
    QVector<QRectF> scenePlacesOf(const QRegion &region) const;
    // A painter on a layer set up as a paint of the viewport begins: its
    // font, pen and background, the view's hints.
    void setUpLayerPainter(QPainter *painter) const;

    // ---- shapes being drawn or dragged, over the layer (GraphicsViewDrawnShapes.cpp) ----
    // Whether the layer's drawing leaves `item` out: the shape a drawing
    // tool is drawing, or one a drag took out of the layer, where nothing
    // stands over it.
    bool leavesOut(const QGraphicsItem *item) const;
    // Whether a drawing tool is drawing `item` (a shape, the outermost of
    // its subtree, not finished yet).
    bool isBeingDrawn(const QGraphicsItem *item) const;
    // Whether a drag of a few shapes moves or reshapes `item` (a shape, the
    // outermost of its subtree).
    bool isBeingDragged(const QGraphicsItem *item) const;
    bool isBeingEdited(const QGraphicsItem *item) const { return isBeingDrawn(item) || isBeingDragged(item); }
    // Whether `item`, drawn over the layer, looks as drawn in it: nothing
    // the scene draws after its background item, nor a foreground, stands
    // over it.
    bool mayShowOverLayer(const QGraphicsItem *item) const;
    // The shapes a drag began to move since the last report leave the
    // layer: answers the places where the layer holds them, to be drawn
    // again without them.
    QVector<QRectF> takeOutDragged();
    void noteLeftOut(QGraphicsItem *item);
    // A listed shape the layer drew (finished, or drawn by Qt's paint): it
    // is the layer's from now on, as any other.
    void noteDrawnIntoLayer(QGraphicsItem *item);
    // Every listed shape is the layer's (Qt's paint drew the layer).
    void noteAllDrawnIntoLayer();
    // A whole layer is drawn anew: finished shapes are the layer's, those
    // being drawn are left out again.
    void restartLeftOut();
    // The boxes of the left-out shapes' subtrees, as they were at the last
    // report and as they are: the scene reports those for their changes.
    std::vector<QRectF> leftOutPlaces() const;
    // Adds the places they stand at now to those kept (a move is coming).
    void addLeftOutPlaces();
    void keepLeftOutPlaces();
    // Shapes finished (or let go, or taken away) leave the list: drawn on top into
    // the layer when `intoLayer` and nothing stacks over them there, their
    // places added to `drawAgain` otherwise.
    void settleLeftOut(bool intoLayer, QList<QRectF> *drawAgain);
    // A finished shape still left out is painted onto nothing first, as
    // its first paint from the layer would paint it (a line places its
    // label as it draws), and what that changed is reported at once, while
    // the shape's places still hold nothing of the layer's.
    void prepareFinished();
    // Whether an item the scene draws after its background item may draw
    // in any of the places (scene coordinates).
    bool meetsItemOverBackground(const QVector<QRectF> &places) const;
    QRegion layerRegionOf(const QVector<QRectF> &places) const;
    // Whether nothing the layer draws in `region` stacks over `shape`.
    bool stacksOnTop(const QGraphicsItem *shape, const QRegion &region);
    bool drawOnTopIntoLayer(GraphicsItemBase *shape, const QVector<QRectF> &places);
    void drawOverBackground(QPainter *painter, QGraphicsItem *shape, const QTransform &view, const QRectF &exposed);
    // The left-out shapes, on a painter of the viewport.
    void drawLeftOut(QPainter *painter);

    // ---- the zoom's redraw (GraphicsViewZoom.cpp) ----
    // Whether `to` differs from `from` by a scale and a shift only.
    static bool zoomOf(const LayerLook &from, const LayerLook &to);
    // Whether the view can draw its scene into a layer itself (a scene with
    // a background item, scaled and shifted only, no rubber band).
    bool canDrawLayerItself(const LayerLook &look) const;
    // Paints a view that differs from the kept layer by a zoom: the layer
    // scaled while the new one is drawn. False when it cannot.
    bool paintZoomed(QPaintEvent *event);
    // Paints the whole view from a layer drawn anew at once. False for a
    // paint of a part, or when the view cannot draw the layer itself.
    bool paintNewLayer(QPaintEvent *event);
    void startRedraw(const LayerLook &look, int firstSliceAfterMs = 0);
    void cancelRedraw();
    // Lists what the redraw draws, in the order the scene draws it.
    void planRedraw();
    bool planStillHolds() const;
    // Draws steps until `budgetMs` have passed (all of them for a negative
    // budget); true when every step is drawn.
    bool drawRedrawSteps(double budgetMs);
    void redrawSlice();
    void finishRedraw();
    // Draws what is left at once (a change was reported).
    void completeRedraw();
    // Delivers the scene's queued reports of changed places now.
    void takeSceneReports();
    // The same, for the changes the redraw's own drawing made.
    void takeOwnReports();
    // Reported changes while the redraw draws: false when it must start
    // over.
    bool noteRedrawChanges(const QList<QRectF> &rects);

    struct RedrawStep
    {
        // A Group step draws the shapes of a shape group, a Child step one
        // other child of the background item.
        enum Kind { ViewBackground, Top, Child, Group, Background, ViewForeground };
        Kind kind = Top;
        QGraphicsItem *item = nullptr;
    };
    struct Redraw
    {
        bool active = false;
        // The zoom's own changes are taken; later reports are changes made
        // while the redraw draws.
        bool armed = false;
        // A change of the whole scene: the steps are listed and drawn anew.
        bool replan = false;
        bool takingOwnReports = false;
        LayerLook look;
        // The scene's list of items when planned: any item added or taken
        // away makes a new list.
        QList<QGraphicsItem *> sceneItems;
        std::vector<RedrawStep> steps;
        std::size_t next = 0;
        bool clipsChildren = false;
        // Drawn by the bands (decided when planned).
        bool banded = false;
        // Places changed after they were drawn, drawn again at the end.
        QRegion touched;
        int restarts = 0;
        // A first draw: nothing stands in for the layer meanwhile.
        bool blank = false;
    };

    // ---- drawing items as Qt's scene draws them (GraphicsViewItems.cpp) ----
    // The scene's items without a parent, in the order the scene draws them.
    QList<QGraphicsItem *> topLevelItemsInOrder() const;
    // Asks the items the scene added since the last call whether they have a
    // parent, for at most `budgetNs` (all of them when negative); false
    // when some are left for the next call.
    bool catchUpTopItems(qint64 budgetNs) const;
    // The scene's items and those without a parent asked again from the
    // start at the next call.
    void forgetSceneItems();
    void clipToShape(QPainter *painter, const QGraphicsItem *item);
    // Whether a child of `parent` (or the shape group holding it, for the
    // background's shapes standing for its children) stacks behind it.
    static bool stacksBehind(const QGraphicsItem *parent, const QGraphicsItem *child);
    // The style option Qt's scene paints an item with.
    // `bounds`: the item's box, when the caller has just asked for it.
    static void initItemOption(const QGraphicsItem *item, QStyleOptionGraphicsItem *option,
                               const QRectF *bounds = nullptr);
    // Draws `item` and its subtree as the scene would: children stacked
    // behind first, clips of an item to its shape and of children to a
    // parent's shape, effective opacity.
    // `under`, when given, stands for the item's children: the items under
    // the background item that the shape index found (its children and the
    // shapes of its groups), in stacking order; `between`, when given, is
    // called before each of those is drawn (a recording handed over in parts).
    // `handedDown` is the opacity the item's parent hands its children, as
    // Qt combines it (negative: not known here, Qt works it out from the
    // item's ancestors).
    void drawItemSubtree(QPainter *painter, QGraphicsItem *item, const QTransform &view, const QRectF &exposed,
                         const QVector<QGraphicsItem *> *under = nullptr,
                         const std::function<void()> &between = {}, qreal handedDown = -1.0);
    // `opacity` is the item's effective opacity (negative: Qt's).
    void drawOneItem(QPainter *painter, QGraphicsItem *item, const QTransform &view, const QRectF &exposed,
                     qreal opacity = -1.0);

    // ---- the pointer's cursor (GraphicsViewCursor.cpp) ----
    // Shows the cursor of the topmost item with one under `at` (viewport
    // coordinates), or the view's own where there is none.
    void showPointerCursor(const QPoint &at);
    QGraphicsItem *cursorItemAt(const QPoint &at);
    // The topmost item with a cursor in the item's subtree under the
    // pointer (at `scenePoint`, `at` on the viewport); `under`, when given,
    // stands for the item's children as in drawItemSubtree.
    QGraphicsItem *cursorItemIn(QGraphicsItem *item, const QPointF &scenePoint, const QPointF &at,
                                const QVector<QGraphicsItem *> *under = nullptr) const;
    // The view's own cursor (a tool's), while an item's is shown.
    QCursor m_viewCursor;
    bool m_itemCursorShown = false;
    bool m_settingCursor = false;

    // The scene's list of items when last asked, and those without a parent.
    mutable QList<QGraphicsItem *> m_sceneItems;
    mutable QList<QGraphicsItem *> m_topItems;
    // How many of m_sceneItems, from its start, were asked for a parent.
    mutable int m_topItemsAsked = 0;

    // While the layer draws a region from the index: the region on the
    // layer, which an item's box must meet for it to be drawn.
    const QRegion *m_cullRegion = nullptr;
    // The option an item is drawn with, set up anew for each: made once (a
    // style option's font and palette cost more than drawing a handle).
    std::unique_ptr<QStyleOptionGraphicsItem> m_liveItemOption;
    // Labels drawn straight onto the layer lay their glyphs through this.
    LayerGlyphSink m_layerGlyphs;
    QPixmap m_layer;
    // Where a zoom's redraw draws the next layer, and where a region is
    // drawn whole before its pixels are copied into the layer.
    QPixmap m_spareLayer;
    ShapeIndex m_shapeIndex;
    LayerLook m_layerLook;
    bool m_layerValid = false;
    bool m_drawingLayer = false;
    bool m_panLayerEnabled = true;
    // The view as last painted: a scroll from it is a pan.
    LayerLook m_paintedLook;
    QPointer<QGraphicsScene> m_watchedScene;
    // The watched scene as a drawing scene: its shapes take a zoom's scale
    // as this view draws them (drawItemSubtree).
    QPointer<MainScene> m_drawingScene;
    bool m_listening = false;
    // The scene whose quiet selection places this view takes while it
    // listens (kept as it was: the scene may go first).
    const QGraphicsScene *m_quietScene = nullptr;
    // The kept layer, though no longer current, still shows what was on the
    // screen at its look: a zoom can show it scaled.
    bool m_layerStandsIn = false;
    Redraw m_redraw;
    // The rings of places around the view whose shapes are made ready: the
    // view they grow around, the ring and its shapes, the next of those,
    // and the scene's list of items they were taken from (any shape added
    // or taken away gives the scene a new one).
    struct Prepare
    {
        LayerLook look;
        int ring = 0;
        QVector<QGraphicsItem *> shapes;
        int next = 0;
        QList<QGraphicsItem *> sceneItems;
        bool done = false;
    };
    Prepare m_prepare;
    QTimer *m_prepareTimer = nullptr;
    int m_prepareIdleMs = 200;
    int m_shapesPrepared = 0;
    bool m_labelsAhead = true;
    // The places (scene coordinates) whose labels the last pans handed on,
    // at this transform's scale: a step hands on only what lies beyond them.
    QVector<QRectF> m_aheadAsked;
    QTransform m_aheadTransform;
    QTimer *m_redrawTimer = nullptr;
    QTimer *m_indexTimer = nullptr;
    int m_redrawsFinished = 0;
    qint64 m_layerPixelsDrawn = 0;
    // What a pan just drew into the layer, and the places of the items it
    // drew there, while its own changes are reported (followScroll).
    QRegion m_drawnUnreported;
    std::vector<QRectF> m_drawnPlaces;
    bool m_drawnPlacesTaken = false;
    // The boxes of the labels it placed, sorted by their left edge.
    std::vector<QRectF> m_placedLabelBoxes;
    // Shapes being drawn, which the layer leaves out (see leavesOut).
    struct LeftOut
    {
        QPointer<GraphicsItemBase> shape;
        // The boxes of its subtree at the last report.
        std::vector<QRectF> places;
        // Drawn into the layer after all: the layer's as any other shape.
        bool partlyInLayer = false;
    };
    std::vector<LeftOut> m_leftOut;
    // While the layer's drawing passes over left-out shapes.
    bool m_leavingOut = false;
    bool m_settlingLeftOut = false;
    int m_shapesJoinedOnTop = 0;
    // The items a pan's strip was drawn from (kept while the strip draws).
    QVector<QGraphicsItem *> m_lastDrawnItems;
    bool m_keepDrawnItems = false;
    int m_redrawRestarts = 0;
    // A wheel step or a click waits for at most one slice: the next zoom
    // step is on the screen a slice after the wheel turned. Shorter slices
    // cost the whole redraw next to nothing (a painter begun on the layer).
    double m_redrawSliceMs = 2.0;
    // A zoom step that follows another closely has its redraw wait this
    // long for the next one: wheel and key steps come every 10 to 30 ms,
    // each starts the redraw over, and slices begun between them were
    // thrown away while they took the step's time and had the bands take
    // the cores from it. A lone step's redraw begins at once.
    int m_redrawSettleMs = 6;
    // Steps this close together come from a turning wheel or a held key.
    int m_zoomBurstMs = 100;
    QElapsedTimer m_zoomStepClock;
    // Drawn at once (a paint of the whole view), the recording reaches the
    // bands in parts, so that they draw while the rest is recorded.
    double m_redrawHandOverMs = 3.0;
    // A strip of a view of 100 000 shapes holds thousands; one of 10 000, a
    // few hundred.
    int m_bandedPlaceItems = 1000;
    // Drawn at once, 100 000 shapes (a quarter of them in the view) held the
    // window for most of a second; 10 000, for a tenth.
    int m_slicedFirstDrawFrom = 20000;
    // The banded redraw (BandedRedraw.h): made at the first redraw that uses
    // it, and the device its slices record on.
    bool m_bandedRedrawEnabled = true;
    mutable std::unique_ptr<BandedRedraw> m_bands;
    PaintRecording::Device m_recording;
    bool bandsAvailable() const;
    // For the zoom's redraw being drawn.
    bool usesBands() const;
    // Hands what `painter` recorded so far to the bands and begins it again
    // on the recording, set up as a layer's painter (its clips are the
    // caller's to set again).
    void handOverRecording(QPainter *painter);

    OpenGLVideoWidget *m_openGLView = nullptr;
    PictureRenderWidget *m_pictureWidget = nullptr;
    QPixmap m_pixmap;
    double m_scale = 1.0;
    double m_fitScale = 1.0;
};
