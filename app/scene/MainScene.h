// MainScene: the graphics scene of one tab. It holds the tab's measurement
// and annotation shapes in layers, hands mouse and key events to the drawing
// tool of the current mode, carries the item scale, calibration, scale ratio
// and unit to every shape and overlay, restyles the shapes from the drawing
// settings, shows the camera region rectangles, the focus grid, the grid,
// cross marker and scale bar, and writes its calibration and scale bar into
// still images and reads them back. Its shapes reach it as their ShapeHost.
// GUI thread only.
//
// The implementation is split by concern: MainScene.cpp (structure, events,
// shapes, layers), MainSceneScale.cpp (scale chain and scale bar),
// MainSceneProperties.cpp (drawing properties), MainSceneCalibration.cpp,
// MainSceneRegions.cpp, MainSceneFocus.cpp, MainSceneSelection.cpp,
// MainSceneMetadata.cpp (image metadata) and MainScenePaint.cpp (painting
// into an image).
#pragma once

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRect>
#include <QVariant>
#include <QVector>

#include <memory>

#include "foundation/CalibrateData.h"
#include "foundation/DrawProperty.h"
#include "scene/EdgeDetectInfo.h"
#include "scene/SceneBackgroundItem.h"
#include "shapes/ShapeHost.h"
#include "constants/DrawType.h"

class CrossShapeMarkerGroup;
class GraphicsCross;
class GraphicsCustomRectItem;
class GraphicsGridLine;
class GraphicsItemBase;
class GraphicsMeasureScaleItem;
class QGraphicsLineItem;
class QGraphicsView;
class QJsonObject;
class QPaintDevice;
class QTimer;
class ShapeGroupItem;
class ShapeLocator;
class ToolRegistry;


// The style of one shape kind, taken from one block of drawing keys.
struct ShapeStyleRecord
{
    // 12, 13 or 14 values: line colour, width, style, text colour, size,
    // bold, italic, underline, background shown, background colour, border,
    // border style, then optionally fill colour and fill transparency.
    QList<QVariant> values;
    QList<int> showKinds;
    QList<bool> showFlags;
};

class MainScene : public QGraphicsScene, public ShapeHost
{
    Q_OBJECT

public:
    explicit MainScene(QObject *parent = nullptr);
    ~MainScene() override;

    // ---- ShapeHost ----
    QGraphicsScene *graphicsScene() override { return this; }
    // Emits itemUpdate.
    void notifyItemUpdate(GraphicsItemBase *item) override;

    // ---- structure, modes, shapes, layers ----
    int drawType() const { return m_fDrawType; }
    void setDrawType(int type, bool force = false);
    void addShape(GraphicsItemBase *shape, bool keepId);
    GraphicsItemBase *takeShape(int graphicsId);
    // Puts a shape (into the scene if it is not) under the background item,
    // stacked above every shape placed before it: through the newest group
    // of shapes, so that paints and hit tests away from a group skip it.
    void placeShape(GraphicsItemBase *shape);
    // Whether a shape hangs under the background item (directly, or through
    // one of its groups), as placeShape leaves it.
    bool isPlacedShape(const QGraphicsItem *shape) const;
    // The view that follows this scene's changes and knows where its shapes
    // lie (null: none); a click's hit test then asks it which shape groups
    // to test. Whoever sets it clears it before it goes.
    void setShapeLocator(ShapeLocator *locator) { m_shapeLocator = locator; }
    ShapeLocator *shapeLocator() const { return m_shapeLocator; }
    void setItemPointsVisibleById(int graphicsId, bool visible);
    void addLayer(const QString &name);
    void setCurrentLayer(const QString &name);
    void setLayerVisibility(const QString &name, bool visible);
    void removeLayer(const QString &name);
    void renameLayer(const QString &oldName, const QString &newName);
    void layerShapeIds(const QString &name, QList<int> &ids) const;
    void layerState(QString &currentLayer, QMap<QString, bool> &layers) const;
    QString currentLayer() const { return m_currentLayer; }
    void setImageRect(double x, double y, double width, double height);
    void setGridLinesEnabled(bool enabled);
    void setGridLinesVisible(bool visible);
    bool gridLinesEnabled() const { return m_gridLinesEnabled; }
    bool gridVisible() const { return m_gridVisible; }
    void setGridRowCount(int count);
    void setGridColumnCount(int count);
    void removeGridLine(GraphicsCross *line) override;
    void baseMouseEvent(QGraphicsSceneMouseEvent *event);
    void setCalibrationTipVisible(bool visible);
    // Has the scene emit crossStatusChanged; the grid and marker lines call
    // it when they are about to move.
    void emitCrossStatusChanged(void *cross) override;
    // ---- edge snapping (MainSceneEdgeSnap.cpp) ----
    // The gate: snapping is on and applies to the current kind in the
    // current edge mode; the edge tool then takes the mouse events.
    bool isEdgeAssistActive() const;
    // Applies a detector result to the edge tool's shape in progress.
    void createSnappedItem(const EdgeDetectInfo &result);
    // Lays out the cursor cross through a scene position (hidden in the
    // click-focus and track modes and when the drawing settings ask none).
    void updateCursorCross(const QPointF &position);

    QList<GraphicsItemBase *> &shapeList() { return m_shapes; }
    const QList<GraphicsItemBase *> &shapeList() const { return m_shapes; }
    QGraphicsRectItem *backgroundItem() const override { return m_backgroundItem; }
    GraphicsMeasureScaleItem *measureScaleItem() const { return m_measureScale; }
    GraphicsGridLine *gridLine() const { return m_gridLine; }
    CrossShapeMarkerGroup *crossMarker() const { return m_crossMarker; }
    QList<QGraphicsLineItem *> cursorCrossLines() const;
    ToolRegistry *toolRegistry() const { return m_tools.get(); }
    static const QMap<int, QString> &drawTypeNames();
    // Shapes placed one after another share a ShapeGroupItem, this many at
    // most: few enough that a group of shapes added in turn (a count
    // result, a drawing session) covers a part of the picture, and that
    // Qt's pass over a changed group's children (every child of a group one
    // of whose shapes changed, at each turn of the event loop after a
    // change) stays short where a view's first drawing places labels
    // scattered over many groups: a strip of a pan at 100 000 shapes places
    // labels in a tenth of the groups, whose children Qt then passes over.
    // Enough that Qt's pass over the groups themselves (about 6 000 at
    // 100 000 shapes) stays shorter than that.
    static constexpr int ShapesPerGroup = 16;
    QString drawTypeName(int drawType) const override { return drawTypeNames().value(drawType); }
    int nextGraphicsId() const { return m_nextGraphicsId; }
    void setNextGraphicsId(int id) { m_nextGraphicsId = id; }
    int graphicCount() const override { return m_graphicCount; }
    void setGraphicCount(int count) { m_graphicCount = count; }
    int edgeDetectRange() const { return m_edgeDetectRange; }
    int edgeDetectMode() const { return m_edgeDetectMode; }
    bool edgeDetectEnabled() const { return m_edgeDetectEnable; }
    void setEdgeDetectEnable(bool enable);
    void setEdgeDetectMode(int mode);
    void setEdgeDetectRange(int range);
    bool isVideoMode() const { return m_videoMode; }
    void setVideoMode(bool videoMode) { m_videoMode = videoMode; }
    QGraphicsView *view() const { return m_view; }
    // The view must offer its displayed picture as the property "pixmap".
    void setView(QGraphicsView *view) { m_view = view; }
    int rotateState() const { return m_rotateState; }
    void setRotateState(int degrees) { m_rotateState = degrees; }

    // ---- scale chain ----
    double itemScale() const override { return m_itemScale; }
    double scaleRatio() const override { return m_scaleRatio; }
    double micronsPerPixel() const override { return m_micronsPerPixel; }
    int unitIndex() const override { return m_unitIndex; }
    QString unitName() const;
    double imageScaleFactor() const { return m_imageScaleFactor; }
    // Gives every shape, label, handle and overlay the scale that keeps pens
    // and labels at their size on the screen (1 / zoom). With shapes scaled
    // as drawn (see setShapesScaledAsDrawn), a new scale reaches the shapes
    // later: each as a view draws it, all at once on the next click or key
    // (hit tests use the shapes' sizes), a picture painted with the shapes,
    // or a moment after nothing draws them any more.
    void setItemScale(double scale);
    // Set by a view that gives each shape it draws the current scale first
    // (applyItemScale): a zoom then costs no pass over thousands of shapes.
    void setShapesScaledAsDrawn(bool on);
    bool isItemScalePending() const { return m_itemScalePending; }
    // A view of the scene was panned: the shape groups answer the picture
    // until the view has rested a moment and they are measured again
    // (work that can wait), so that a pan's steps do not share their turns
    // of the event loop with it. A pan draws shapes no view drew before,
    // which place their labels as they are first drawn: a measured group
    // would measure every shape it holds again for each of those. A view
    // making shapes ready for their first paint while idle places their
    // labels too, and tells the scene the same way.
    void noteViewPanned();
    // Gives the shapes still at an earlier scale the current one.
    void applyItemScale();
    void applyItemScale(GraphicsItemBase *shape);
    void setMicronsPerPixel(double micronsPerPixel);
    void setScaleRatio(double ratio);
    void remeasureAll(int unitIndex);
    // Hands a shape that enters or re-enters the scene the scene's scale
    // ratio, calibration and unit; a shape that held others (put together
    // elsewhere, or kept by an undo step meanwhile) is measured again.
    void adoptScale(GraphicsItemBase *shape);
    // The shapes now in the scene keep the calibration and scale ratio they
    // are measured with (drawn on a camera the tab no longer shows): later
    // calibrations and ratios reach only newer shapes; units still apply.
    void keepCurrentMeasures();
    static bool measureKept(const GraphicsItemBase *shape);
    void setImageScaleFactor(double factor) { m_imageScaleFactor = factor; }
    void applyImageScaleFactor();
    void updateOverlayScale();
    void updateMarkerScale();
    void rebuildMeasureScale();
    void scaleBarFromSettings(int kind);
    void unitLabel(double length) override;
    void setMeasureScaleStyle(const QMap<DrawProperty, QVariant> &properties);
    CalibrateData measureScaleInfo() const;

    // ---- drawing properties ----
    QMap<DrawProperty, QVariant> drawProperties() const override { return m_drawProperties; }
    QMap<DrawProperty, QVariant> scaledDrawProperties() const override { return m_scaledDrawProperties; }
    const QVector<int> &scaledKeys() const { return m_scaledKeys; }
    void applyDrawSettingsToItems(const QMap<DrawProperty, QVariant> &properties);
    void applyShapeStyle(GraphicsItemBase *shape, const ShapeStyleRecord &record);
    void applyRegionDefaultStyle(GraphicsItemBase *item);

    // ---- calibration and scale-bar settings ----
    CalibrateData calibration() const { return m_calibration; }
    double gridVideoScale() const { return m_gridVideoScale; }
    void applyDisplaySettings(const CalibrateData &calibration);
    void fitScaleBarLength();
    void storeShapeSettings();

    // ---- camera region rectangles ----
    enum Region { FocusRegion, ExposureRegion, WhiteBalanceRegion, BlackBalanceRegion, RoiRegion, ScanRegion,
                  RegionCount };
    GraphicsCustomRectItem *regionItem(Region region) const { return m_regions[region]; }
    static void regionBounds(const QList<QPointF> &points, QPointF &topLeft, QPointF &bottomRight);
    bool isRegionInsideScene(const QPointF &topLeft, const QPointF &bottomRight) const;
    void defaultRegionRect(QPointF &topLeft, QPointF &bottomRight) const;
    void revalidateRegions();
    void rotateRegionItem(GraphicsItemBase *item, int rotateVal, int width, int height);
    void focusRegionFollowCursor(bool enable);
    bool focusFollowsCursor() const { return m_focusFollowsCursor; }
    void moveFocusRegionTo(const QPointF &centre);
    void translateRegionCaptions();
    void clearRegionItems();

    // ---- local focus rectangle and focus grid ----
    void setLocalFocusState(bool clickFocus, bool isBigFocusRect, bool isShowFocusRect);
    void setFocusRegionGrid(int mode, int x, int y);
    void setFocusRegionRect(const QRect &rect);
    void updateLocalFocusRect();
    void focusCellRect(QRect &rect);
    QGraphicsRectItem *localFocusRectItem() const { return m_localFocusRect; }
    int focusColumn() const { return m_focusColumn; }
    int focusRow() const { return m_focusRow; }
    QPointF focusPoint() const { return QPointF(m_focusX, m_focusY); }
    void setFocusPoint(const QPointF &point);
    bool isClickFocus() const { return m_clickFocus; }
    bool isBigFocusRect() const { return m_isBigFocusRect; }

    // ---- selection bookkeeping ----
    QList<GraphicsItemBase *> selectedShapes() const override;
    GraphicsMeasureScaleItem *selectedScaleBar() const override;
    QList<int> refreshSelection();
    // Every shape highlighted as selected exactly when a part of it is.
    void highlightSelectedShapes();
    int nextSerialNumber() const;

    // ---- image metadata ----
    void calibrationToJson(QByteArray &out) const;
    void scaleBarToJson(QByteArray &out) const;
    void readCalibrationMetadata(CalibrateData &calibration);
    void readScaleBarMetadata();
    void loadImageMetadata();

    // ---- shape import from JSON ----
    void importItemsJson(const QString &text, int firstIndex);
    // Starts counting the points of one imported document (bounded by
    // InputLimits::maxDocumentPoints) and reads the limits once for all of
    // its shapes; importItemsJson starts its own.
    void startImport();
    // Ends a document's import: the shape groups answer the whole picture
    // until measured again in idle turns, so that the first paint of
    // thousands of new shapes does not first measure every group.
    void finishImport();
    void createItemFromJson(const QJsonObject &object, int index);
    void addImportedShape(GraphicsItemBase *shape);
    void renumberItems(QList<GraphicsItemBase *> shapes);

    // ---- painting into an image ----
    void paintItemsToImage(QPaintDevice *image, bool withShapes);

signals:
    void itemInsert(GraphicsItemBase *item, int index = -1);
    void itemUpdate(GraphicsItemBase *itme);
    void itemSelected(QList<int> selectedItemIDs);
    void itemsRemoved(QList<int> removedItemIDs);
    void caliOver(double value);
    void clickFocusRegionChanged(int mode, int x, int y);
    void changeProperty(void *item);
    void crossStatusChanged(void *cross);
    void clearDrawType();
    void sendPointsForEdgeDetect(EdgeDetectInfo info);
    void focusRegionV2Changed(bool enable, QList<QPointF> points);
    void expRegionChanged(bool enable, QList<QPointF> points);
    void wBRegionChanged(bool enable, QList<QPointF> points);
    void bBRegionChanged(bool enable, QList<QPointF> points);
    void roiRegionChanged(bool enable, QList<QPointF> points);
    void scanRegionChanged(bool enable, QList<QPointF> points);
    void signalItemPropertyClick(GraphicsItemBase *item);
    void signalItemPropertyMove(GraphicsItemBase *item);
    void signalSendCropRect(QRectF rect);
    void sendSceneMouseMovePos(QPointF pos);
    void sendSceneMousePressedPos(QPointF pos);
    void signalRedoExecuted();
    void signalDisableMeasureframe(bool enable);
    void signalCursorType(DrawType m_fDrawType);
    void signalDrawChange(QMap<DrawProperty, QVariant> drawMap);
    void itemMoved(GraphicsItemBase *item, QPointF delta, QPointF textdelta = QPointF(),
                   int selectedGraphicsTextIndex = -1,
                   QMap<GraphicsItemBase *, QPointF> deltaList = QMap<GraphicsItemBase *, QPointF>());
    void itemAdded(GraphicsItemBase *item);
    void sendModeMouse(DrawType type);
    void triggerFocusOnce();
    void getSelectionAvgColor(QRectF selection);
    void signalGetLineLength(double length);

public slots:
    void onDrawPropertyChanged(DrawProperty property, QVariant var);
    void setDrawProperty(QMap<DrawProperty, QVariant> drawPropertyMap);
    void setDrawItem(QMap<DrawProperty, QVariant> drawPropertyMap);
    void onSetFocusRegionV2(bool enable, bool display, bool sizeEditable, QList<QPointF> points);
    void onRecvCameraFocusState(bool focusing);
    void onSetExpRegion(bool enable, bool display, QList<QPointF> points);
    void onSetWBRegion(bool enable, bool display, QList<QPointF> points);
    void onSetBBRegion(bool enable, bool display, QList<QPointF> points);
    void onSetRoiRegion(bool enable, bool display, QList<QPointF> points);
    void onSetScanRegion(bool enable, bool display, QList<QPointF> points);
    void onItemMove();
    void onRegionPosChange(int rotateVal, int w, int h);

protected:
    // Clicks, keys, menus and drops see every shape at its current scale.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    // A paint of the scene runs as a bounded pass of the labels (see
    // GraphicsText::BoundedPass): from the background to the foreground.
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    // The current item scale for a shape still at an earlier one.
    void giveItemScale(GraphicsItemBase *shape);
    void catchUpItemScale();
    QString backgroundLayerName() const;
    // The group a shape placed now joins: the newest one while nothing but
    // shapes on their way into a group was put above it and it holds fewer
    // than ShapesPerGroup; a new one on top otherwise.
    ShapeGroupItem *openShapeGroup(const QGraphicsItem *shape);
    // A new open group on top of everything under the background item.
    void addShapeGroup();
    // A zoom re-sizes every label and handle: the groups answer the whole
    // picture until they are measured again, a few at a time, once the
    // zooming pauses.
    void loosenShapeGroups();
    void tightenShapeGroups();
    QMap<DrawProperty, QVariant> scaledCopy(const QMap<DrawProperty, QVariant> &properties) const;
    void rebuildScaledProperties();
    // Hands one factor to every shape; lines are re-measured, every shape
    // announced.
    template <typename Apply>
    void applyToShapesRemeasuring(Apply apply);
    // Every shape measured again with the scene's factors.
    void remeasureShapes();
    void setRegion(Region region, bool enable, bool display, bool sizeEditable, QList<QPointF> points);
    void emitRegionChanged(Region region, bool enable, const QList<QPointF> &points);
    GraphicsCustomRectItem *createRegionItem(Region region, bool display, bool enable, bool sizeEditable,
                                            const QList<QPointF> &points);
    bool regionDisplayOption(Region region) const;
    QColor regionColour(Region region) const;
    QColor localFocusColour() const;
    void rotateLocalFocus(int rotateVal, int w, int h);
    QImage displayedImage() const;
    void paintLabel(QPainter *painter, class GraphicsText *label, double mergeScale, double textSize) const;

    int m_fDrawType = DrawTrack;
    // Shapes found selected at the last refreshSelection (only compared,
    // never used: one may have been deleted since).
    int m_selectedShapeCount = 0;
    QList<GraphicsItemBase *> m_reportedShapes;
    QList<GraphicsItemBase *> m_shapes;
    int m_focusColumn = 8;
    int m_focusRow = 7;
    QMap<DrawProperty, QVariant> m_drawProperties;
    QMap<DrawProperty, QVariant> m_scaledDrawProperties;
    bool m_edgeDetectEnable = false;
    int m_edgeDetectMode = 0;
    int m_edgeDetectRange = 10;
    double m_micronsPerPixel = 0.0;
    double m_scaleRatio = 1.0;
    int m_unitIndex = 1;
    QGraphicsRectItem *m_localFocusRect = nullptr;
    GraphicsCustomRectItem *m_regions[RegionCount] = {};
    GraphicsMeasureScaleItem *m_measureScale = nullptr;
    bool m_gridLinesEnabled = false;
    bool m_gridVisible = false;
    QVector<int> m_scaledKeys;
    double m_imageScaleFactor = 1.0;
    double m_lastOverlayScale = 0.0;
    double m_itemScale = 1.0;
    // Counts the item scales given; a shape keeps the count it was given.
    quint32 m_scaleStamp = 1;
    bool m_scaleAsDrawn = false;
    bool m_itemScalePending = false;
    // Gives the rest of the shapes their scale once no view has drawn one
    // for a while.
    QTimer *m_scaleCatchUp = nullptr;
    QElapsedTimer m_lastScaledAsDrawn;
    QElapsedTimer m_viewPanned;
    bool m_clickFocus = false;
    bool m_isBigFocusRect = false;
    bool m_isShowFocusRect = false;
    double m_focusX = -1.0;
    double m_focusY = -1.0;
    int m_graphicCount = 0;
    int m_importedPoints = 0;
    // The import limits read by startImport (-1: not read yet).
    int m_importMaxShapePoints = -1;
    int m_importMaxDocumentPoints = -1;
    GraphicsGridLine *m_gridLine = nullptr;
    CrossShapeMarkerGroup *m_crossMarker = nullptr;
    SceneBackgroundItem *m_backgroundItem = nullptr;
    // Whether drawBackground began a bounded pass that drawForeground ends.
    bool m_boundedPass = false;
    ShapeLocator *m_shapeLocator = nullptr;
    ShapeGroupItem *m_openGroup = nullptr;
    // The background item's count of children added when the open group
    // was last found open.
    quint64 m_groupCheckedAt = 0;
    QList<ShapeGroupItem *> m_groups;
    QTimer *m_groupTightener = nullptr;
    int m_nextToTighten = 0;
    // The groups there were at the last loosening, and the picture then.
    int m_groupsLoosened = 0;
    QRectF m_loosenedTo;
    bool m_videoMode = false;
    double m_gridVideoScale = 1.0;
    QRect m_focusRegionRect;
    QGraphicsLineItem *m_cursorCross[4] = {};
    CalibrateData m_calibration;
    QString m_currentLayer;
    QMap<QString, bool> m_layers;
    int m_nextGraphicsId = 1;
    QGraphicsView *m_view = nullptr;
    int m_rotateState = 0;
    bool m_focusFollowsCursor = false;
    std::unique_ptr<ToolRegistry> m_tools;
};
