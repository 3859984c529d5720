// VideoWidget: the widget that fills one tab of the main window. It shows
// live video (or a played file) through the OpenGL view, or a still picture,
// and in both cases carries the tab's drawing scene over the picture, the
// tab's undo stack, the result bar and table, the zoom buttons and the
// floating tool panel. In video mode it owns a VideoRecorder on a thread of
// its own.
//
// The implementation is split by concern: VideoWidget.cpp (construction,
// destruction, form, events), VideoWidgetGeometry.cpp (display scale, zoom,
// full screen), VideoWidgetStream.cpp and VideoWidgetRecording.cpp (stream,
// corrections, recording, rendered frames), VideoWidgetRegions.cpp (camera
// regions, rotation, frame re-layout), VideoWidgetCalibration.cpp
// (calibration, unit, scale bar, grid), VideoWidgetStill.cpp (still image
// files, layer document), VideoWidgetExport.cpp (layer files),
// VideoWidgetResults.cpp (shape undo steps, modified flag, the result-table
// slots) and VideoWidgetBar.cpp (show/hide button, texts). The result table
// itself is a ResultTableController of its own.
#pragma once

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "calibration/CalibratedView.h"
#include "camera/CameraControlRegion.h"
#include "camera/CameraResolution.h"
#include "foundation/DrawProperty.h"
#include "foundation/ZoomState.h"
#include "scene/EdgeDetectInfo.h"
#include "constants/DrawType.h"
#include "frame/HistogramInfo.h"
#include "video/RenderTextInfo.h"
#include "frame/VideoFrame.h"
#include "video/VideoRecorder.h"
#include "video/VideoScaleStrategy.h"
#include "view/LayerDocumentLoader.h"

class DataDisplayDialog;
class EdgeDetector;
class ExpandableTableWidget;
class GraphicsItemBase;
class GraphicsView;
class MainScene;
class MeasureFlowPanel;
class OpenGLVideoWidget;
class QCheckBox;
class QFrame;
class QGraphicsRectItem;
class QHBoxLayout;
class QLabel;
class QTimer;
class QMenu;
class QTableWidget;
struct MeasureTabState;
class QProgressBar;
class QPushButton;
class QThread;
class QUndoStack;
class QVBoxLayout;
class ResultTableController;
class ZoomWidget;
class flashitem;
enum class EdgeDetectProperty : int;

class VideoWidget : public QWidget, public CalibratedView
{
    Q_OBJECT

public:
    VideoWidget(QWidget *parent, bool videoMode);
    ~VideoWidget() override;

    // A copy of the displayed picture: detached when grab deep copy is set.
    virtual QPixmap grabImage();

    // ---- structure and mechanical accessors ----
    bool isVideoMode() const override { return m_videoMode; }
    bool isModified() const { return m_modified; }
    int imageWidth() const override { return m_imageWidth; }
    int imageHeight() const { return m_imageHeight; }
    double sceneWidth() const;
    bool hasTableData() const;
    // The result table of the tab, which the table slots below forward to.
    ResultTableController *resultTable() const { return m_resultTable; }
    void setCameraFamilyFlag(bool flag) { m_cameraFamilyFlag = flag; }
    void setCalibrationSyncFlag(bool flag) { m_calibrationSyncFlag = flag; }
    void setCalibrationTextEnabled(bool enabled) { m_calibrationTextEnabled = enabled; }
    void setGrabDeepCopy(bool deepCopy) { m_grabDeepCopy = deepCopy; }
    static void setFormatWarningShown(bool shown);
    static bool formatWarningShown();
    void setDataDisplayVisible(bool visible);
    void setDataColumnsFlag(bool flag) { m_panelInFullScreen = flag; }
    // Appends a widget below the view (the player's control bar).
    void addBottomWidget(QWidget *widget);
    void setMouseMode(int mode);
    void restoreItemScale();

    MainScene *scene() const { return m_scene; }
    GraphicsView *graphicsView() const { return m_view; }
    QUndoStack *undoStack() const { return m_undoStack; }
    OpenGLVideoWidget *openGLVideoWidget() const;
    // The floating tool panel of full-screen mode, built when first needed.
    MeasureFlowPanel *flowPanel();
    ZoomWidget *zoomButtons() const { return m_zoomWidget; }
    flashitem *flashMarker() const { return m_flashItem; }
    // The recorder of a video-mode widget (on its own thread), else null.
    VideoRecorder *recorder() const { return m_recorder; }
    QThread *recorderThread() const { return m_recorderThread; }

    QSize sizeHint() const override { return QSize(500, 350); }
    QSize minimumSizeHint() const override { return QSize(50, 35); }

    // ---- geometry, zoom and full screen ----
    double displayScale() const { return m_displayScale; }
    int scaleMode() const { return m_scaleMode; }
    bool isFullScreen() const { return m_fullScreen; }
    bool flowEnable() const { return m_flowEnable; }
    bool forceRelayoutPending() const { return m_forceRelayout.load(); }
    void updateDisplayScale();
    void setScaleMode(int mode);
    void fitImageToView(double scale);
    // A zoom box percentage: 100 % is one picture pixel per device pixel.
    void applyZoomPercent(double percent);
    // Device pixels per unit of the view's coordinates (the screen's scaling).
    double devicePixelsPerPoint() const;
    void announceScale();
    void setImageSize(int width, int height);
    void scrollToOrigin();
    void setFullScreenMode(bool on);
    void setOverlayWidgetVisible(bool visible);
    // Places the zoom buttons; bottomSpace is the height kept free below them.
    void placeZoomButtons(int bottomSpace);
    void clampFlowPanel();

    // ---- stream, corrections, recording, rendered frames ----
    bool isStarted() const { return m_started; }
    bool isRecording() const { return m_recording; }
    void setPaused(bool paused);
    void showStitchReferenceRect(QRect rect, QColor color);
    void showStitchCurrentRect(QRect rect, QColor color);
    void drawStitchRect();
    QGraphicsRectItem *stitchReferenceItem() const { return m_stitchRefItem; }
    QGraphicsRectItem *stitchCurrentItem() const { return m_stitchCurItem; }
    static QColor averageColor(QImage image, QRectF selection);
    // The encoder settings a recording of this frame size uses.
    static VideoCodecInfo recordingCodecInfo(int width, int height);
    // The frame entry: lays out for a new frame size and hands the frame to
    // the view.
    void relayoutRegions(const VideoFrame &frame);

    // ---- still image files and the layer document ----
    // Writes the picture with its text entries (or burnt-in shapes); false
    // when nothing was written, with the reason in lastSaveError().
    bool saveImage(const QString &path, const QPixmap &picture);
    QString lastSaveError() const { return m_lastSaveError; }
    void openImage(const QString &path);
    void setImage(const QPixmap &picture, bool applyCalibration);
    void cropImageRect(const QImage &image, const QRect &rect, bool globalRefresh);
    void layersToJson(QByteArray &out) const;
    void loadGraphics(const QString &text);
    void loadImageMetadata();
    void drawGraphicsOnPixmap(QPixmap &picture, bool withShapes);
    int saveQuality() const { return m_saveQuality; }
    bool isLoading() const { return m_loading; }
    // A large document's shapes arrive in slices after openImage returns;
    // the loader tells their progress and end.
    bool isLoadingShapes() const { return m_shapeLoader && m_shapeLoader->isRunning(); }
    LayerDocumentLoader *shapeLoader() const { return m_shapeLoader; }

    // ---- measurement and layer export ----
    static QStringList measurementColumnTitles();
    // The digits, dots and white space of a value text, with the minus sign
    // of a negative number.
    static QString numericText(const QString &text);
    QString csvHeaderLine() const;
    bool exportMeasurementCsv(const QString &path);
    bool exportLayersJson(const QString &path);
    bool importLayersFile(const QString &path);
    void initResultTable();

    // ---- result bar, context menu and texts ----
    QMenu *tableMenu() const;
    void retranslateContextMenu();
    QMap<QString, int> columnKeys() const;

    // ---- camera regions, rotation, resolution ----
    CameraControlRegion roiRegion() const { return m_roi; }
    CameraResolution cameraResolution() const { return m_resolution; }
    int rotation() const { return m_rotation; }
    bool isRotationPending() const { return m_rotationPending; }

    // ---- calibration, unit, scale bar, grid, drawing settings ----
    // The calibration in force in this view's drawing scene, refreshed from
    // its scale bar.
    CalibrateData calibration() const override;
    void applyCalibrationText(const CalibrateData &calibration, const QString &resolutionText);
    void setCalibration(const CalibrateData &calibration, bool ignoreSyncFlag);
    CalibrateData appliedCalibration() const { return m_calibration; }
    void saveCalibrationState(MeasureTabState &state);
    QString unitText() const;
    void setUnit(int unitIndex);
    double scaleRatio() const;
    void setScaleRatio(double ratio);
    void refreshItems(double micronsPerPixel);
    QMap<DrawProperty, QVariant> measureScaleProperties() const;
    QList<QPointF> measureScalePoints() const;
    void moveMeasureScale(const QList<QPointF> &points);
    void setMeasureScaleStyle(const QMap<DrawProperty, QVariant> &map);
    void setMeasureScaleInfo(bool scaleShown, bool magnificationShown);
    void setMeasureScaleDefaultStyle();
    void applyScaleBarSettings();
    void setCalibrationMismatch(bool mismatch);
    void setGridLinesEnabled(bool enabled);
    void setGridLinesVisible(bool visible);
    void setGridRowCount(int count);
    void setGridColumnCount(int count);
    void setDrawSettings(const QMap<DrawProperty, QVariant> &map);
    void applyDrawProperties(const QMap<DrawProperty, QVariant> &map);
    QMap<DrawProperty, QVariant> drawSettings() const { return m_drawSettings; }

    // Result table (served by the ResultTableController)
    // Cell values cut from the shapes' measurement texts, the selection
    // mirrored between table and scene, "show last only" and the
    // result-sheet dialog with its column and statistics choice.
    bool showLastOnly() const;
    QMap<int, QVariant> sheetProperties() const;
    DataDisplayDialog *dataDisplayDialog();
    // Checks only the last shape's show-data box (shows only that shape)
    // while "show last only" is on.
    void applyShowLastOnly(ExpandableTableWidget *table);
    void applyDataDisplaySettings(const QMap<int, QVariant> &sheet,
                                  const QMap<QString, QMap<int, bool>> &statistics);
    void applyColumnVisibility();

public Q_SLOTS:
    // Writes a row's value cells from a shape's measurement lines (type
    // name first).
    void setItemData(DrawType type, int index, QStringList dataList);
    void onItemUpdated(GraphicsItemBase *b);
    void onItemSelectedChanged(QList<int> selectedItemIds);
    // The table's selection changed (connected when the table is made).
    void onTableSelectionChanged();
    void on_showLast_cBox_clicked(bool checked);
    void onShowLastOnlyState(bool value);
    void on_dataDisplay_btn_clicked();

Q_SIGNALS:
    void modified(VideoWidget *widget);
    void caliOver(double value);
    void changeProperty(void *item);
    void crossStatusChanged(void *cross);
    void wheelAdd(bool up);
    void clickFocusRegionChanged(int mode, int x, int y);
    void signalSetDrawMode(DrawType type);
    void increaseOrDecreaseZoomRelative(ZoomState state);
    void increaseOrDecreaseZoomSingleStep(ZoomState state);
    void videoWidgetScaleChanged(double bestScale, double showScale, VideoScaleStrategy strategy);
    void clearDrawType();
    void signalItemPropertyClick(GraphicsItemBase *item);
    void signalItemPropertyMove(GraphicsItemBase *item);
    void sendCameraFocusState(bool focusing);
    void recorderLackOfFreeSpace();
    // A recording did not start, and why.
    void recorderStartFailed(VideoRecorder::StartFailure failure);
    void startRecording();
    void stopRecording();
    void getVideoFrame();
    void sendVideoFrame(VideoFrame frame);
    void getWatermarkFrame();
    void sendWatermarkFrame(VideoFrame frame);
    void updateWatermarkText(RenderTextInfo info);
    void renderDone();
    void changeFFCStatus(bool enable);
    void sendSelectionAvgColor(QColor color);
    void signalSendCropRect(QRectF rect);
    void sendVideoMouseMovePos(QPointF pos);
    void sendVideoMousePressedPos(QPointF pos);
    void signalExitFullScreen();
    void signalDrawChange(QMap<DrawProperty, QVariant> drawMap);
    void signalGetLineLength(double length);
    void triggerFocusOnce();
    void focusRegionV2Update(bool enable, int x, int y, int width, int height);
    void expRegionUpdate(bool enable, int x, int y, int width, int height);
    void wBRegionUpdate(bool enable, int x, int y, int width, int height);
    void bBRegionUpdate(bool enable, int x, int y, int width, int height);
    void roiRegionUpdate(bool enable, int x, int y, int width, int height);
    void scanRegionUpdate(bool enable, int x, int y, int width, int height);
    void setFocusRegionV2(bool enable, bool display, bool sizeEditable, QList<QPointF> points);
    void setExpRegion(bool enable, bool display, QList<QPointF> points);
    void setWBRegion(bool enable, bool display, QList<QPointF> points);
    void setBBRegion(bool enable, bool display, QList<QPointF> points);
    void setRoiRegion(bool enable, bool display, QList<QPointF> points);
    void setScanRegion(bool enable, bool display, QList<QPointF> points);

public Q_SLOTS:
    void onStart();
    void onStop();
    void onGetRenderedFrame(VideoFrame frame);
    void onGetSelectionAvgColor(QRectF selection);
    void onSetVideoBlackBalanceR(int red, int max = 255);
    void onSetVideoBlackBalanceG(int green, int max = 255);
    void onSetVideoBlackBalanceB(int blue, int max = 255);
    void onSetVideoNegative(bool negative);
    void onStartRecording(QString path);
    void onStopRecording();
    void onSetFFCStatus(bool enable);
    void onSetFFCAverageFrame(VideoFrame ainData);
    void onSetHistogramStatus(bool enable);
    void onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos, int max);
    void onSetDye(bool enable, int red, int green, int blue, int max = 255);

    void onUpdateScrollAreaPos();
    void onViewSizeChanged();
    void slotChangePos();
    void setFlowEnable(bool flowEnable) { m_flowEnable = flowEnable; }
    void slotclearDrawType();
    void onRecvMainSceneMouseMovePos(QPointF pos);
    void onRecvMainSceneMousePressedPos(QPointF pos);
    void menuRequest(QPoint p);
    void on_ShowHide_Btn_clicked();

    void onFocusRegionV2Changed(bool enable, QList<QPointF> points);
    void onExpRegionChanged(bool enable, QList<QPointF> points);
    void onWBRegionChanged(bool enable, QList<QPointF> points);
    void onBBRegionChanged(bool enable, QList<QPointF> points);
    void onRoiRegionChanged(bool enable, QList<QPointF> points);
    void onScanRegionChanged(bool enable, QList<QPointF> points);
    void onFocusRegionV2ChangedFromCamSettings(CameraControlRegion region);
    void onExpRegionChangedFromCamSettings(CameraControlRegion region);
    void onWBRegionChangedFromCamSettings(CameraControlRegion region);
    void onBBRegionChangedFromCamSettings(CameraControlRegion region);
    void onRoiRegionChangedFromCamSettings(CameraControlRegion region, CameraControlRegion originalRegion, bool isCrop);
    void onScanRegionChangedFromMainWindow(CameraControlRegion region);
    void onSetClickFocus(bool clickFocus, bool isBigFocusRect, bool isShowFocusRect);
    void onSetFocusRegionUI(int mode, int x, int y);
    void onSetFocusRegionFollowCursorPos(bool enable);
    void onEnableMeasureframe(bool enable);
    void onCurRoiCropStatus(bool isCrop);
    void onlCurVideoRotate(int rotateVal);
    void onResetRotateState(int rotateVal);
    void onCurResolution(CameraResolution curResolution);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Edge snapping
    // The detector fed from the "edge_detect" settings; the scene's requests
    // served with the next rendered frame (video mode) or the shown picture
    // (image mode) and the results handed back to the scene; the view
    // cursor for each draw mode (VideoWidgetEdgeSnap.cpp). Detection runs in
    // the GUI thread.
public:
    const EdgeDetector &edgeDetector() const;
    // The request waiting for detection; the empty record when none.
    const EdgeDetectInfo &edgeDetectInfo() const { return m_edgeDetectInfo; }
    bool isEdgeDetectPending() const { return m_edgeDetectPending; }
    // Runs the stored request on a picture and hands the result to the
    // scene; an invalid request or a null picture is refused with a warning
    // and stays stored.
    void edgeDetectForImg(const QImage &image);
    // A short text over the picture (a failed edge snap), gone after a few
    // seconds; the text shown now, empty when none.
    void showStatusText(const QString &text);
    QString statusText() const;
    // Drag mode and viewport cursor for a draw mode.
    void updateCursor(int drawType);
    void applyDrawingCursor();

public Q_SLOTS:
    void onEdgeDetect(EdgeDetectInfo info);
    void onEdgeDetectPropertyChanged(EdgeDetectProperty property, QVariant value);
    // The scene's draw mode was set or its drawing properties applied.
    void setModeMouse(DrawType type);

private:
    // Connects settings, scene and frames and applies the stored settings.
    void initEdgeSnapping();
    void onEdgeDetectFrame(VideoFrame frame);

    std::unique_ptr<EdgeDetector> m_edgeDetector;
    EdgeDetectInfo m_edgeDetectInfo;
    QLabel *m_statusText = nullptr;
    QTimer *m_statusTextTimer = nullptr;
    // A request waits for the next rendered frame (video mode).
    bool m_edgeDetectPending = false;

private:
    void setupForm();
    void initScene();
    // Shows the table and its bar once the first rows arrived.
    void showResultTable();
    void initRecorderThread();
    void releaseRecorderThread();
    void connectScene();
    // Re-centres the picture child for the current display scale; with
    // setEmptyRect an empty image makes the scene rectangle the view's.
    void placePictureChild(bool setEmptyRect);
    // A scene region's two corners as the camera's rectangle (before the
    // ROI origin or alignment).
    QRect regionRectFromPoints(bool enable, QList<QPointF> points, bool clamp) const;
    // Maps the ROI from the previous rotation to rotateVal.
    void rotateRoi(int rotateVal);
    using LayerEntry = LayerDocumentLoader::Layer;
    // The steps that bring a layer document's shapes and layers into the
    // scene and table (at once or in slices).
    LayerDocumentLoader::Steps layerDocumentSteps();
    void loadGraphicsInSlices(const QString &text);
    // Ends a load in slices where it is, the tab usable again.
    void stopShapeLoad();
    void showShapeLoadProgress(int done, int total);
    void finishLayerDocument(const LayerDocumentLoader::Document &document);
    void showStill(const QPixmap &picture);
    // Stores a new picture size and lays the scene out for it.
    void layoutForPicture(int width, int height);
    void applyStillCalibration();
    bool patchRegionImage(const QImage &image, const QRect &rect);
    int tableRowCount() const;
    void onRecordingConfirmed();
    void onRecordingFailed(VideoRecorder::StartFailure failure);

    // Form: the result bar and table below the view.
    QVBoxLayout *m_verLayout = nullptr;
    QWidget *m_measurementDataWidget = nullptr;
    QPushButton *m_showHideBtn = nullptr;
    QWidget *m_measurementResultWidget = nullptr;
    QHBoxLayout *m_resultBarLayout = nullptr;
    QLabel *m_resultLabel = nullptr;
    QPushButton *m_dataDisplayBtn = nullptr;
    QCheckBox *m_showLastCheckBox = nullptr;

    bool m_flowEnable = false;
    GraphicsView *m_view = nullptr;
    MainScene *m_scene = nullptr;
    flashitem *m_flashItem = nullptr;
    double m_displayScale = 1.0;
    double m_bestScale = 100.0;
    double m_showScale = 100.0;
    QPixmap m_displayedPixmap;
    QImage m_regionUpdateImage;
    bool m_videoMode;
    bool m_modified = false;
    QMap<DrawProperty, QVariant> m_drawSettings;
    QString m_savePath;
    // Counts the files opened: one opened while another was being read
    // (its wait runs the event loop) wins over it.
    int m_openSerial = 0;
    QString m_lastSaveError;
    MeasureFlowPanel *m_flowPanel = nullptr;
    ZoomWidget *m_zoomWidget = nullptr;
    bool m_savedZoomVisible = false;
    int m_savedScaleMode = -1;
    double m_savedBestScale = 100.0;
    double m_savedShowScale = 100.0;
    bool m_fullScreen = false;
    bool m_panelAtTop = true;
    std::int32_t m_panelMargin = 5;
    std::atomic<bool> m_forceRelayout{false};
    std::int32_t m_imageWidth = 0;
    std::int32_t m_imageHeight = 0;
    std::int32_t m_scaleMode = -1;
    bool m_started = false;
    bool m_grabDeepCopy = true;
    QRect m_stitchRefRect;
    QRect m_stitchCurRect;
    QColor m_stitchRefColor;
    QColor m_stitchCurColor;
    QGraphicsRectItem *m_stitchRefItem = nullptr;
    QGraphicsRectItem *m_stitchCurItem = nullptr;
    bool m_recording = false;
    // A recording asked for and not yet confirmed by the recorder.
    bool m_recordingPending = false;
    int m_flashTimerId = -1;
    QThread *m_recorderThread = nullptr;
    VideoRecorder *m_recorder = nullptr;
    bool m_loading = false;
    LayerDocumentLoader *m_shapeLoader = nullptr;
    QProgressBar *m_shapeLoadProgress = nullptr;
    int m_shapesModeBeforeLoad = 3;
    bool m_shapesInSlices = false;
    CameraControlRegion m_roi;
    CameraResolution m_resolution{1920, 1080};
    QRect m_focusRegionRect{0, 0, 0, 0};
    bool m_sizeChanged = false;
    CalibrateData m_calibration;
    bool m_wheelInsideView = false;
    QPoint m_lastWheelPos;
    bool m_roiCropStatus = false;
    std::int32_t m_rotation = 0;
    std::int32_t m_previousRotation = 0;
    bool m_rotationPending = false;
    bool m_cameraFamilyFlag = false;
    bool m_panelInFullScreen = true;
    bool m_calibrationTextEnabled = true;
    std::int32_t m_saveQuality = 100;
    QUndoStack *m_undoStack = nullptr;
    bool m_calibrationSyncFlag = false;
    std::int32_t m_savedUnitIndex = -1;
    CalibrateData m_savedCalibration;
    QString m_savedUnitText = QStringLiteral("mm");
    bool m_scaleShown = false;
    bool m_magnificationShown = false;
    bool m_selectionColorRequested = false;
    QRectF m_selectionRect;
    ResultTableController *m_resultTable = nullptr;

    // Layers, rows and undo
    // The result table's rows follow the scene's shapes and layers; layer
    // and delete operations and every drawn or moved shape go through the
    // undo stack.
public:
    ExpandableTableWidget *tableWidget() const;
    // The result row of a shape (-1 for a shape without id) or of an id.
    int findTableRowByItemId(GraphicsItemBase *shape) const;
    int findTableRowByItemId(int graphicsId) const;
    // The first row from the top that carries the id; -1 when none.
    int itemRowById(int graphicsId) const;
    // A current layer header row at the row, and the layer in the scene.
    void addLayerRow(const QString &name, int row);
    void setModified(bool modified);
    // Asks, then deletes every shape and layer; the deletion cannot be
    // undone. False when not confirmed.
    bool confirmClearLayers();

Q_SIGNALS:
    // True when a result row was inserted, false when the last went.
    void signalInsertFirstOrDelAllGraphics(bool inserted);

public Q_SLOTS:
    void onItemAdded(GraphicsItemBase *item);
    void onItemMoved(GraphicsItemBase *item, QPointF delta, QPointF textdelta, int selectedGraphicsTextIndex,
                     QMap<GraphicsItemBase *, QPointF> deltaList);
    void onItemInserted(GraphicsItemBase *b, int index = 0);
    void onItemsRemoved(QList<int> removedItemIDs);
    void onSetLayerVisible(QString layerName, bool visible);
    void onSetCurLayer(QString layerName);
    void onRowShowToggled(int row, bool checked);
    void updateStatistics(QString layerName);
    void on_newLayer_btn_clicked();
    void on_modifyLayerName_btn_clicked();
    void on_deleteLayer_btn_clicked();
    void on_delItem_btn_clicked();
    void delItem();
    void on_delAll_btn_clicked();
    void delAllItem();
    void onDelGraphicsFromLayer();
    void on_undo_btn_clicked();
    void on_redo_btn_clicked();
};
