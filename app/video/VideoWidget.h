// VideoWidget: the widget that fills one tab of the main window. In video
// mode it shows live frames (or a played file) in its OpenGL view and owns
// a VideoRecorder on a thread of its own; in image mode it shows a still.
// This is the part the recorder and the video player use: construction in
// both modes with the recorder thread and its connections, start and stop
// of the view, the frame entry, snapshots and the bottom widget slot.
#pragma once

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>

#include "calibration/CalibrateData.h"
#include "video/RenderTextInfo.h"
#include "video/VideoFrame.h"
#include "video/VideoRecorder.h"

class ExpandableTableWidget;
class GraphicsItemBase;
class MainScene;
class OpenGLVideoWidget;
class QPushButton;
class QThread;
class QUndoStack;
class QVBoxLayout;

class VideoWidget : public QWidget
{
    Q_OBJECT

public:
    VideoWidget(QWidget *parent, bool videoMode);
    ~VideoWidget() override;

    bool isVideoMode() const { return m_videoMode; }
    int imageWidth() const { return m_imageWidth; }
    int imageHeight() const { return m_imageHeight; }
    // The calibration in force in this view's drawing scene. The view does
    // not carry a scene yet, so it has none (a default record).
    virtual CalibrateData calibration() const { return CalibrateData(); }
    // A copy of the displayed picture: detached when grab deep copy is set.
    virtual QPixmap grabImage();
    void setGrabDeepCopy(bool deepCopy) { m_grabDeepCopy = deepCopy; }
    // Appends a widget below the view (the player's control bar).
    void addBottomWidget(QWidget *widget);
    // The widget's frame entry: lays out for a new frame size and hands the
    // frame to the view.
    void relayoutRegions(const VideoFrame &frame);

    bool isStarted() const { return m_started; }
    OpenGLVideoWidget *openGLVideoWidget() const { return m_openGLView; }
    // The recorder of a video-mode widget (on its own thread), else null.
    VideoRecorder *recorder() const { return m_recorder; }
    QThread *recorderThread() const { return m_recorderThread; }

    QSize sizeHint() const override { return QSize(500, 350); }
    QSize minimumSizeHint() const override { return QSize(50, 35); }

Q_SIGNALS:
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

public Q_SLOTS:
    void onStart();
    void onStop();
    void onGetRenderedFrame(VideoFrame frame);

private:
    void initRecorderThread();
    void releaseRecorderThread();

    QVBoxLayout *m_verLayout = nullptr;
    OpenGLVideoWidget *m_openGLView = nullptr;
    QPixmap m_displayedPixmap;
    bool m_videoMode;
    std::atomic<bool> m_forceRelayout{false};
    std::int32_t m_imageWidth = 0;
    std::int32_t m_imageHeight = 0;
    bool m_started = false;
    bool m_grabDeepCopy = true;
    bool m_recording = false;
    QThread *m_recorderThread = nullptr;
    VideoRecorder *m_recorder = nullptr;
    bool m_sizeChanged = false;

    // Layers, rows and undo
    // The result table's rows follow the scene's shapes and layers; layer
    // and delete operations and every drawn or moved shape go through the
    // undo stack.
public:
    ExpandableTableWidget *tableWidget() const { return m_tableWidget; }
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
    void onRowShowToggled(int state);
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

private:
    // Connections of the scene, table and undo stack, and the layer bar.
    void initMeasureParts();
    // The show-data check box of an item row.
    void setRowShowCell(ExpandableTableWidget *table, int row, int column, const QString &text, int state);
    // Yes/No confirmation and notice boxes of the layer operations.
    static bool confirm(const QString &textId, const QString &argument = QString());
    static void notice(const QString &textId);
    // The drawing setting that asks before deleting shapes.
    static bool displayPopup();
    // The header rows touched by the selected cells (item rows count as their
    // layer's header row).
    QSet<int> selectedLayerRows(bool skipBackground) const;
    int decimals() const;

    QPushButton *m_newLayerBtn = nullptr;
    QPushButton *m_modifyLayerNameBtn = nullptr;
    QPushButton *m_deleteLayerBtn = nullptr;
    QPushButton *m_delItemBtn = nullptr;
    QPushButton *m_delAllBtn = nullptr;
    QPushButton *m_undoBtn = nullptr;
    QPushButton *m_redoBtn = nullptr;

    // Declared by the widget's structure too (keep one of each at merge).
public:
    bool isModified() const { return m_modified; }
    MainScene *scene() const { return m_scene; }
    QUndoStack *undoStack() const { return m_undoStack; }
    bool isLoading() const { return m_loading; }
Q_SIGNALS:
    void modified(VideoWidget *widget);
private:
    void initScene();
    MainScene *m_scene = nullptr;
    QUndoStack *m_undoStack = nullptr;
    ExpandableTableWidget *m_tableWidget = nullptr;
    bool m_modified = false;
    bool m_loading = false;
    bool m_firstInsertionPending = true;
    QString m_unitText = QStringLiteral("mm");
};
