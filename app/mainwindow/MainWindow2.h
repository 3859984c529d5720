// MainWindow2: the one main window of Orvant, a frameless QMainWindow with
// the page stack (device, acquisition, measurement, annotation, report,
// folders), the tab widget in which every picture is a tab, the capture
// bar, the title bar and the thumbnail sidebar. It owns the work, control
// and capture threads and makes every connection between the pages, the
// views and the threads, so that the pages never call each other.
//
// The class is split over files by concern (mainwindow/):
//   MainWindow2.cpp             construction, threads, the pages' connections,
//                               the settings database, the orderly stop
//   MainWindow2Ui.h/.cpp        the form: widget tree, object names, English texts
//   MainWindow2LazyPages.cpp    pages built when first selected
//   MainWindow2FirstShow.cpp    work left until the window is on the screen
//   MainWindow2MetaTypes.cpp    record types of the queued connections
//   MainWindow2Pages.cpp        pages, left menu, side panels, full screen,
//                               preferences, restart prompt, tray
//   MainWindow2Cameras.cpp      opening and closing cameras, the capture thread
//   MainWindow2Status.cpp       camera status relays to the live view
//   MainWindow2Recording.cpp    recording control
//   MainWindow2Snap.cpp         snap, continuous and timed shots
//   MainWindow2Tabs.cpp         adding view tabs, the tab model and its menu
//   MainWindow2Thumbnails.cpp   the thumbnail list beside the tabs
//   MainWindow2Files.cpp        opening files into tabs
//   MainWindow2Save.cpp         saving image tabs
//   MainWindow2Close.cpp        closing tabs, the unsaved-files prompt
//   MainWindow2Results.cpp      the engines' result tabs, comparison, crop
//   MainWindow2Relay.cpp        the measurement relay to the tabs
//   MainWindow2Zoom.cpp         zoom and fit of the current tab's view
//   MainWindow2HotKeys.cpp      hot keys, wheel function, own key handling
//   MainWindow2Watermark.cpp    the watermark texts
//   MainWindow2Plugins.cpp      the plug-in host
//   MainWindow2Permissions.cpp  the logged-in user's interface permissions
#pragma once

#include <QFutureWatcher>
#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSharedPointer>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/CalibrateData.h"

#include "camera/CameraInfo.h"
#include "camera/CameraControlRegion.h"
#include "camera/CameraResolution.h"
#include "camera/CameraSearcher.h"
#include "camera/CameraTypes.h"
#include "dialogs/CloseAppDialog.h"
#include "dialogs/UnsavedFilesDialog.h"
#include "foundation/DrawProperty.h"
#include "foundation/SettingGroups.h" // snap settings
#include "foundation/ZoomState.h"
#include "mainwindow/DialogStacking.h"
#include "mainwindow/RecordingController.h"
#include "mainwindow/SnapController.h"
#include "constants/DrawType.h"
#include "video/RenderTextInfo.h"
#include "frame/VideoFrame.h"
#include "reports/ReportHost.h"
#include "video/VideoScaleStrategy.h"

class BaseCamera;
class BasicSettings;
class BurstModeSettings;
class CameraPlayThread;
struct CameraControlRegion;
class CapturePage;
class FileManager;
class GraphicsItemBase;
class IPlugin;
class LabelWidget;
class PageHolder;
class ImageThumbnailPreview;
class PhotoSettings;
class PluginManager;
class QAction;
class QMenu;
class QShortcut;
class QKeyEvent;
class QTabWidget;
class QToolButton;
class RecordSettings;
class ReportWidget;
class ThumbnailImageListItem;
class VideoWidget;
class WaitDialog;

namespace Ui {
class MainWindow2;
}

class MainWindow2 : public QMainWindow, public ReportHost
{
    Q_OBJECT

public:
    static constexpr int RestartExitCode = 773;
    static constexpr const char *Version = "5.6.1";

    explicit MainWindow2(QWidget *parent = nullptr);
    ~MainWindow2() override;

    // Registers every record type that travels through queued connections,
    // under the names the signal signatures use. Runs once per process.
    static void registerMetaTypes();
    // Opens the settings database at path, creating the camera table when
    // the file is new. A new file that cannot be opened or given its table
    // is removed again (and reported); an existing file is used as it is.
    // Returns whether the database is open.
    static bool createSettingDatabase(const QString &path);
    // The program's own settings database ("setting.db" in the data folder),
    // created or opened on the first call: only cameras use it, so the
    // window opens it once it is on the screen, or before a camera opens
    // when that comes first. Returns whether it is open.
    bool ensureSettingDatabase();
    // The pictures, movies and documents folders of the program.
    static void createMediaFolders();

    QSharedPointer<CameraPlayThread> cameraPlayThread() const override { return m_cameraPlayThread; }
    QTabWidget *videoTabWidget() const override;
    // The current tab's view when its kind is camera, image or video player.
    VideoWidget *currentVideoWidget() const override;
    VideoWidget *liveView() const { return m_liveView; }
    // Camera-tab connections that could not be made (none when all members exist).
    QStringList cameraTabUnconnected() const { return m_cameraTabUnconnected; }
    Ui::MainWindow2 *form() const { return ui; }
    QSharedPointer<QThread> workThread() const { return m_workThread; }
    QThread *controlThread() const { return m_controlThread; }
    // Made on first use, as is the browse tab's preview.
    WaitDialog *waitDialog();
    // The Folders page (index 6), built when first shown or asked for.
    FileManager *fileManager();
    // The pages the window does not show at start are built on first need:
    // every use goes through these, which build the page (and make its
    // connections) when it does not exist yet.
    CapturePage *capturePage();
    LabelWidget *labelPage();
    ReportWidget *reportPage();
    // The form's folder page at index 5 (the Folders button shows fileManager()).
    FileManager *formFolderPage();
    ImageThumbnailPreview *thumbnailPreview();
    // The close prompt and its tray icon, made on first use (the first
    // show makes the tray icon).
    CloseAppDialog &closeAppDialog();
    int leftPanelWidth() const { return m_leftPanelWidth; }
    int rightPanelWidth() const { return m_rightPanelWidth; }
    bool photoAdvancedVisible() const { return m_photoAdvancedVisible; }
    bool pageEditAllowed() const { return m_pageEditAllowed; }

    void setupUi();
    void retranslateUi();
    void applyTranslatedTexts();
    void applyModuleVisibility();
    void setPageButtonPosition(int position);
    void applyMainInterfaceLayout(bool initial);
    BasicSettings *basicSettingsDialog();
    void closeModalWindows();

Q_SIGNALS:
    void closeDeviceForOpenFailed(QString uniqueName, CameraCloseReason reason);
    void signalClearMeasureDrawType();
    void signalClearLabelDrawType();
    void stopStitch();
    void stopFusion();
    void stopColorComposite();
    void stopCount();
    void increaseOrDecreaseFoucs(bool increase);
    void increaseOrDecreaseZoomRelative(ZoomState state);
    void increaseOrDecreaseZoom(bool increase);
    void startRecording(QString path);
    void stopRecording();
    void sendColorCompositeImages(QMap<QString, QPixmap> images);
    void sendStaticStitchImages(QMap<QString, QPixmap> images);
    void sendStaticFusionImages(QMap<QString, QPixmap> images);
    void sendCountImages(QMap<QString, QPixmap> images);
    void getCameraAllInfoForOpening();
    void setFFCStatus(bool enable);
    void getVideoFrameForTakingPhoto(CameraResolution photoRes);
    void getWatermarkFrame();
    void signalCurVideoRotate(int value);
    void signalResolutionUpdated(CameraResolution resolution);
    void videoRotateStatusChanged(bool isRotate);
    void scanRegionStatusChanged(CameraControlRegion region);
    void updateWatermarkInfo(RenderTextInfo info);
    void auditPluginLoadedChanged(bool isLoaded);
    void auditUserLogin(bool login);
    void setFocusRegionFollowCursorPos(bool enable);

public Q_SLOTS:
    void on_openPic_btn_clicked();
    void on_openVideo_btn_clicked();
    void on_device_tBtn_clicked();
    void on_capture_tBtn_clicked();
    void on_mesure_tBtn_clicked();
    void on_label_tBtn_clicked();
    void on_report_tBtn_clicked();
    void on_file_tBtn_clicked();
    void on_fullScreen_btn_toggled(bool checked);
    void on_leftHide_btn_clicked();
    void on_rightHide_btn_clicked();
    void on_splitter_splitterMoved(int pos, int index);
    void onPageEditSettingsChanged();
    void onShowBasicSettings();
    void onShowWatermarkSettings();
    void onHideBasicPageEdit();
    void onApperanceSettingsChanged();
    // Asks whether to restart now; on yes ends the event loop with 773.
    void onShowRestartDialog();
    void onMenuTriggered(MenuTriggeredState state);
    void onIconActivated(QSystemTrayIcon::ActivationReason reason);
    void slotLanguageChange(int language);
    void onTitleBarCloseRequested();
    // A desktop log-out: the unsaved-files prompt when the session lets
    // the program ask; false when the log-out is to be cancelled.
    bool closeForSessionEnd(bool interactionAllowed);
    // Adds the file's row to the thumbnail list, or refreshes it.
    void slotInsertThumbnailImageListItem(const QString &path);
    // Drops the file's row.
    void removeImageFile(const QString &path);

    // --- Cameras: opening and closing (MainWindow2Cameras.cpp) ---
public Q_SLOTS:
    void onOpenCamera(CameraSearcher::SearchInfo info);
    void onRecvCameraAllInfoForOpening(CameraInfo info);
    void cameraClose(QString cameraName, CameraCloseReason reason);
    // The camera's zoom moved: the objective state and the magnification
    // texts follow.
    void onZoomValueChange(int zoomValue, double dZoomValue);
    void onMagnificationChanged(QString magnification);

public:
    // The message id of a close reason's warning; empty for reasons that
    // give none.
    static QString closeReasonMessageId(CameraCloseReason reason);
    // The barcode scan rectangle for a picture of width x height pixels:
    // region kept when it lies inside, else the stored one, else centred.
    static CameraControlRegion scanRectForImage(const CameraControlRegion &region, int width, int height);
    CameraControlRegion scanRegion() const { return m_scanRegion; }
    bool cameraInfoReceived() const { return m_cameraInfoReceived; }
    CameraInfo cameraInfo() const { return m_camInfo; }

private:
    // The connections of the camera panel, the capture page and the
    // exposure timer to this block and the status relays.
    void connectCameras();
    // Stops the previous capture thread and creates the next one with its
    // connections; false when there is none afterwards.
    bool prepareCaptureThread();
    void connectCaptureThread();
    // Stops a capture thread within the wait limit; false when it is still
    // busy then: it is left to end by itself (never terminated) and kept,
    // with its camera, until it has.
    bool stopCameraThread(const QSharedPointer<CameraPlayThread> &thread, const char *warning);
    void onCaptureResolutionChanged(const QString &text);
    // Hands the measurement page the camera's zoom index and magnification
    // for its automatic calibration (nothing for a camera without a table).
    void updateObjectiveState(int zoomIndex, double magnification);
    void showCloseReasonWarning(CameraCloseReason reason);
    // Asks whether the live view's shapes of an earlier camera go (the
    // clear-layers question); kept ones keep their measured values.
    void keepOrClearShapesOfTheLastCamera(const QString &cameraName);
    // Drops the cameras kept for threads that were still busy when their
    // camera closed; before the camera libraries shut down.
    void releaseUnclosedCameras();
    // A close while the control thread is still busy with a call: that
    // thread ends once the call returns (its quit is asked), keeping the
    // camera until then, and the next camera gets a new one.
    void retireBusyControlThread(const QSharedPointer<BaseCamera> &camera);

    // The rest of an open once the panel's camera has connected (null: it
    // could not).
    void finishOpeningCamera(const CameraSearcher::SearchInfo &info, const QSharedPointer<BaseCamera> &camera);
    // A close while the control thread still connects a camera: that thread
    // ends on its own once the connect has returned, and the next camera
    // gets a new one.
    void retireConnectingThread();

    int m_cameraThreadWaitMs = 2000;
    // Why the closing camera could not open (a text id), for its warning.
    QString m_openFailureTextId;
    // The control thread while a camera connects on it.
    QThread *m_connectingThread = nullptr;
    // Control threads left to end after a connect or a busy call; waited
    // for at the end.
    QList<QPointer<QThread>> m_retiredControlThreads;
    // Capture threads left to end after a close; each is dropped once it has.
    QList<QSharedPointer<CameraPlayThread>> m_retiredCaptureThreads;
    // The camera the live view's shapes were drawn on.
    QString m_liveShapesCamera;
    CameraControlRegion m_scanRegion;
    // --- end of cameras block ---

    // --- Camera status relays (MainWindow2Status.cpp) ---
public Q_SLOTS:
    void getVideoFrame(VideoFrame frame, int camIndex);
    void updateExposure(double time);
    void updateProgressBar();
    void onAFStatusChanged(bool visible, bool autoFocus);
    void onPauseStatusChanged(bool pause);
    void onSetFFCStatus(bool enable);
    void onSetModeForStitch(bool start);
    void onRecvVideoRotate(int rotateVal);
    void onScanRegionUpdate(bool enable, int x, int y, int width, int height);
    // The live view left full screen by itself: the button follows.
    void onSetScreenState();
    // A rendered frame of the live view: the requested picture while one
    // is being taken, the fused-graphics picture while one is pending,
    // otherwise dropped.
    void onRecvVideoFrame(VideoFrame frame);
    // The frame with the live view's shapes burnt in, as a new image tab.
    void onRecvVideoFrameForFusingGraphics(VideoFrame frame);

public:
    bool ffcEnabled() const { return m_ffcEnabled; }
    // Asks the live view for its rendered frame (with the watermark); it
    // comes back as the fused-graphics picture.
    void requestFusedGraphicsFrame();
    bool fuseGraphicsPending() const { return m_fuseGraphicsPending; }

private:
    double m_exposureTimeMs = 0.0;
    int m_exposureElapsedMs = 0;
    int m_exposureStepMs = 100;
    bool m_ffcEnabled = false;
    bool m_fuseGraphicsPending = false;
    // --- end of status block ---

    // --- Recording control (MainWindow2Recording.cpp) ---
public Q_SLOTS:
    void on_record_btn_toggled(bool checked);
    // Toggles "record_btn" when it is enabled (hot key).
    void onRecordBtntoggled();
    void onStopRecordingForLackOfSpace();
    void on_recordSettings_btn_clicked();
    // One second of the recording timer: the start delay, the remaining
    // duration or the elapsed time, whichever the recording runs.
    void onRecordTimerTick();

public:
    bool isRecording() const { return m_recording->isRecording(); }
    QTimer *recordTimer() const { return m_recording->timer(); }
    // The tick of the recording timer, 1000 ms; tests lengthen it and
    // drive the ticks themselves.
    void setRecordTickIntervalMs(int ms) { m_recording->setTickIntervalMs(ms); }
    // Replaces the save-file dialog of manual naming (tests).
    void setVideoSaveFileDialog(std::function<QString(const QString &filter)> dialog)
    {
        m_recording->setSaveFileDialog(std::move(dialog));
    }

private:
    QString recordingFileName();

    // Whether it records and the ticks of the delay, duration or elapsed time.
    RecordingController *m_recording = new RecordingController(this);
    // --- end of recording block ---

    // --- Snap, continuous and timed shots (MainWindow2Snap.cpp) ---
public Q_SLOTS:
    void on_photo_btn_clicked();
    void onRecvVideoFrameForTakingPhoto(VideoFrame frame);
    void on_cPhotos_btn_toggled(bool checked);
    // Toggles "cPhotos_btn" when it is enabled (hot key).
    void onCPhotosBtnToggled();
    // One tick of the single picture's countdown, of the countdown before
    // continuous shooting, and of continuous shooting.
    void onTimedPhotoTick();
    void onTimedContinuousTick();
    void onContinuousTick();
    // The photo and time-lapse settings dialogs, made on first use and kept.
    void on_photoSettings_btn_clicked();
    void on_burstModeSettings_btn_clicked();
    // A switched-off starting number makes the next number be found again
    // from the folder.
    void onSnapPropertyChanged(SnapProperty property, QVariant value);
    // The photo button of a comparison tab.
    void onContrastViewSnap();
    // The photo settings show or hide the scan region on the live view.
    void onScanRegionDisplayChanged(bool show);

public:
    // The code that names the next picture (typed by a scanner).
    void setScanCode(const QString &code) { m_snap->fileName().setPendingCode(code); }
    QString scanCode() const { return m_snap->fileName().pendingCode(); }
    QTimer *continuousTimer() const { return m_snap->continuousTimer(); }
    QTimer *timedPhotoTimer() const { return m_snap->timedPhotoTimer(); }
    QTimer *timedContinuousTimer() const { return m_snap->timedContinuousTimer(); }
    // One tick length for the shooting timers (0: their own intervals);
    // tests lengthen it and drive the ticks themselves.
    void setSnapTickIntervalMs(int ms) { m_snap->setTickIntervalMs(ms); }

private:
    void takePhoto();
    void savePhoto(const QPixmap &pixmap);
    // The picture as a new, unsaved image tab named like a saved one.
    void showPhotoInNewTab(QPixmap pixmap, bool sameRes);
    void finishTakingPhoto();
    void stopCountdown(QTimer *timer);
    void startContinuousShooting();
    // An information box that stays open beside the window without taking
    // the keyboard from it (the next hot key still reaches the window).
    void showPassingNotice(const QString &text, bool warning = false);
    // Shows a non-modal warning box unless one with the same title and
    // text is open.
    void showWarningBoxOnce(const QString &title, const QString &text, const QString &detail = QString());
    // The view a picture comes from (the current player tab's, else the
    // live view) and the one that saves it (the current tab's; the source
    // view on a comparison tab; none on other pages).
    VideoWidget *snapSourceView() const;
    VideoWidget *snapTargetView() const;
    // The save dialog for a picture; empty when cancelled.
    QString askPictureFileName(const QString &proposed);

    // The naming, the request in flight, the countdowns and the series.
    SnapController *m_snap = new SnapController(this);
    DialogStacking *m_dialogStacking = new DialogStacking(this);
    // --- end of snap block ---

    // --- Plug-in host and permissions (MainWindow2Plugins.cpp, MainWindow2Permissions.cpp) ---
public:
    // Where the Tracebook plug-in file is looked for: "plugins" beside the
    // program unless a test names another folder (empty: the default).
    static void setPluginFolder(const QString &folder);
    static QString pluginFolder();
    PluginManager *pluginManager() const { return m_pluginManager; }
    IPlugin *auditPlugin() const { return m_auditPlugin; }
    bool userLoggedIn() const { return m_loggedIn; }
    QMap<int, QVariant> userPermissions() const { return m_userPermissions; }
    // Asks the plug-in; false without it or when nobody is logged in.
    bool isUserLoggedIn();
    // Reports a saved still picture to the audit trail: a snapshot, while a
    // user is logged in, with "userOperation" and "userPhoto" (suffix in
    // upper case); a written tab with "userPhoto" alone (suffix in lower
    // case), its caller having asked for the login.
    enum class PhotoReport { Snapshot, TabSaved };
    void reportSavedPicture(const QString &path, PhotoReport kind = PhotoReport::Snapshot);
    void applyUiPermissions(const QVariantMap &permissions);
    void refreshUiPermissions();
    // The rights in force, keyed by display-option number: the logged-in
    // user's permissions (while someone is logged in or a permission map is
    // applied), else the display options of the current interface style.
    QMap<int, QVariant> currentRights() const;
    // Whether the rights let this page button's page be shown; the device
    // page always is.
    bool pageAllowed(const QToolButton *button) const;
    // The one way to a page, for its button and every other route: the page
    // is shown and its button checked only when allowed; a refused page
    // leaves the shown page and its check mark as they were.
    bool showPage(QToolButton *button);

public Q_SLOTS:
    void onPluginMessageReceived(QString pluginName, QString message, QVariant data);
    void onAuditActionTriggered(QString action);

private:
    // Constructor step: the title bar's user actions, the plug-in manager,
    // Tracebook's file looked for (its user button shown when found), and
    // the page-edit options while nobody is logged in.
    void setupAuditPlugin();
    // Loads the file found, once: after the window's first picture, or
    // sooner when the title bar asks. Its start follows one pass later.
    void loadAuditPlugin();
    // Loads the plug-in if need be and starts it once; on failure it is
    // unloaded and the window goes on without it. True when it runs.
    bool startAuditPlugin();
    // The window goes on without the plug-in: unloaded, no user button.
    void dropAuditPlugin();
    // Destructor step: every plug-in unloaded, the manager deleted.
    void unloadPlugins();

    PluginManager *m_pluginManager = nullptr;
    IPlugin *m_auditPlugin = nullptr;
    // The plug-in file found and not yet loaded.
    QString m_auditPluginFile;
    bool m_auditPluginStarted = false;
    QMap<int, QVariant> m_userPermissions;
    // --- end of plug-in host and permissions block ---

    // --- Hot keys (MainWindow2HotKeys.cpp) ---
public:
    // The mouse-wheel function over a view ("MouseWheel" of the key bindings).
    enum KeyFunction : int { ZoomViewKey = 0, CameraFocusKey = 1, CameraZoomKey = 2, NoKeyFunction = 3 };
    static constexpr int ShortcutCount = 11;
    // The key text of shortcut number (0 to 10): the stored one, else its default.
    static QString shortcutKeyText(int number);
    QList<QShortcut *> shortcuts() const { return m_shortcuts; }

public Q_SLOTS:
    // Applies changed keys and the mouse-wheel function in place.
    void onHotkeySettingsChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createShortcuts();
    void readMouseWheelFunction();

    QList<QShortcut *> m_shortcuts;
    int m_mouseWheelFunction = ZoomViewKey;
    // A character a scanner sends as Alt and five digits.
    QString m_altCodeDigits;
    int m_altCodeRemaining = -1;
    // --- end of hot keys block ---

    // --- Zoom and fit (MainWindow2Zoom.cpp) ---
public:
    // Rebuilds the zoom box with the percentages for a tab kind and the
    // three fit modes.
    void fillZoomComboBox(int kind);
    // The zoom box and the mouse wheel follow this view (every tab's view).
    void connectZoomRelay(VideoWidget *view);

public Q_SLOTS:
    void changeVideoScaleValue(double bestScale, double showScale, VideoScaleStrategy strategy);
    void changeVideoScaleStrategy(VideoScaleStrategy strategy);
    void on_comboBox_currentTextChanged(const QString &text);
    void on_zoomAdd_btn_clicked();
    void on_zoomSub_btn_clicked();
    void wheelChanged(bool isAdd);

private:
    // The current tab's page when it is a view of any kind.
    VideoWidget *currentTabView() const;
    // --- end of zoom block ---

    // --- Watermark (MainWindow2Watermark.cpp) ---
public:
    // Overlay entries, indexed by kind: 0 date and time, 1 resolution,
    // 2 magnification, 3 the user's own text.
    static constexpr int WatermarkEntryCount = 4;
    RenderTextInfo watermarkInfo(int kind) const;
    QString watermarkDateTimeFormat() const { return m_dateTimeFormat; }
    // The four entries and the date-time format from the "watermask" settings.
    void initWatermarkInfos();
    // Entry 2's text renewed and sent at once (camera opened, zoom changed,
    // calibration applied).
    void refreshWatermarkMagnification();

public Q_SLOTS:
    // Entry 0 gets the current date and time; all four entries are sent.
    void onUpdateWatermarkInfos();
    void onWatermarkSettingsChanged();

private:
    // Constructor step: entries filled, the one-second timer started.
    void setupWatermark();
    QString watermarkMagnificationText() const;

    QString m_dateTimeFormat;
    RenderTextInfo m_watermarkInfos[WatermarkEntryCount];
    // --- end of watermark block ---

    // --- Measurement relay (MainWindow2Relay.cpp) ---
public:
    // The measurement and annotation pages, the camera panel, the capture
    // page and every tab's view never call each other: their requests reach
    // the current tab, every tab or the settings through these slots.
    using MeasureFileDialog = std::function<QString(bool save, const QString &caption, const QString &folder,
                                                    const QString &filter)>;
    // Replaces the export and import file dialogs (tests).
    void setMeasureFileDialog(MeasureFileDialog dialog) { m_measureFileDialog = std::move(dialog); }
    // The draw mode last given to every tab.
    DrawType currentDrawMode() const { return static_cast<DrawType>(m_mouseMode); }
    bool nosepieceCalibrationRequested() const { return m_nosepieceCalibration; }
    // The window's copy of the drawing settings, by number.
    QMap<int, QVariant> drawPropertiesCopy() const { return m_drawProperties; }

public Q_SLOTS:
    void slotSetMeasureDrawMode(DrawType type);
    void slotSetLabelDrawMode(DrawType type);
    void slotSetDrawMode(DrawType type);
    void on_hand_btn_clicked();
    void on_track_btn_clicked();
    void on_cropImage_btn_clicked(bool checked);
    void onGetCellLength(bool checked);
    void onGetLineLength(double length);
    void clearDrawType();
    void caliOver(double value);
    void onCalibrateData(QString key, CalibrateData calibration);
    void slotUnitChange(QString unitText);
    void slotMeasureScaleChange(QMap<DrawProperty, QVariant> drawMap, CalibrateData calibration);
    void slotSetMeasureScaleInfo();
    void slotSetAllInterfacesMeasureScaleInfo();
    void slotSetMeasureScaleDefaultStyle();
    void slotDrawChange(QMap<DrawProperty, QVariant> drawMap);
    void slotEnableGridlines(DrawType kind, int hLine, int vLine, bool enable);
    void slotAuxiliaryLineReset(DrawType kind);
    void drawPropertyChanged(void *item);
    void crossStatusChanged(void *item);
    void slotInsertFirstOrDelAllGraphics(bool insertOrDel);
    void slotExportData();
    void slotExportTemplate();
    void slotImportTemplate();
    void onDrawPropertyChanged(DrawProperty property, QVariant value);

private:
    // The connections of the pages and the settings store (constructor).
    void connectMeasureRelay();
    // The connections of one tab's view (every new tab).
    void connectViewRelay(VideoWidget *view);
    // Stores the mode and hands it to every tab view.
    void setDrawModeForAllTabs(DrawType mode);
    // Manual focus, the mode on every tab, both pages drop their tools.
    void setToolModeForAllTabs(DrawType mode);
    // A checked crop or cell-length button starts its tool; unchecked, select mode.
    void startButtonTool(bool checked, DrawType tool);
    void applyScaleInfoTo(VideoWidget *view, bool scaleShown, bool magnificationShown);
    void storeScaleInfo(bool scaleShown, bool magnificationShown);
    // The zoom-calibration tip of a live view.
    void updateZoomCalibrationTip(VideoWidget *view);
    QString measureFileName(bool save, const char *captionId, const char *filterId);
    void exportCurrentTab(const char *filterId, bool (VideoWidget::*write)(const QString &));

    bool m_nosepieceCalibration = false;
    MeasureFileDialog m_measureFileDialog;
    // --- end of measurement relay block ---

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Every way out passes here: the window system's close (Alt+F4, the
    // window menu), the restart's closeAllWindows, the tray's quit.
    void closeEvent(QCloseEvent *event) override;

private:
    void connectPages();
    void setupFolderPages();
    // Work the first view does not need runs once the window is on the
    // screen (MainWindow2FirstShow.cpp).
    void scheduleAfterFirstShow();
    // The stack that holds the tab widget's pages.
    QWidget *tabPageStack() const;
    void finishAfterFirstShow();
    // Page holders of the pages built on first need, and what each page is
    // given and connected to when it is built.
    void setupPageHolders();
    CapturePage *buildCapturePage(QWidget *parent);
    void connectCapturePage(CapturePage *capture);
    void connectLabelPage(LabelWidget *label);
    void connectReportPage(ReportWidget *report);
    PageHolder *m_capturePageHolder = nullptr;
    PageHolder *m_labelPageHolder = nullptr;
    PageHolder *m_reportPageHolder = nullptr;
    PageHolder *m_formFolderPageHolder = nullptr;
    PageHolder *m_fileManagerHolder = nullptr;
    // A state for the acquisition page: handed over at once when the page
    // exists, else kept (the last one per key) until it is built.
    void applyToCapturePage(const char *key, std::function<void(CapturePage *)> call);
    std::vector<std::pair<QByteArray, std::function<void(CapturePage *)>>> m_pendingCapturePageCalls;
    void saveScanRegion();
    void stopThread(QThread *thread, const char *warning);
    void setFlowEnableOnViews(bool enable);
    QList<VideoWidget *> videoWidgetTabs() const;
    // Page buttons shown by the rights; a page whose button goes is left
    // for the device page.
    void applyPageRights(const QMap<int, QVariant> &rights);
    bool pageAllowedBy(const QMap<int, QVariant> &rights, const QToolButton *button) const;
    // Layer operations and full-screen tools of a view by the rights.
    static void applyViewRights(VideoWidget *view, const QMap<int, QVariant> &rights);
    QToolButton *m_shownPageButton = nullptr;
    void applySplitterSizes();
    void setSideButtonIcons(bool leftHidden, bool rightHidden);
    // Closes every tab through the unsaved-files prompt; 1 when the window
    // may close (every tab it was to close is closed).
    int closeTabs();
    // The title bar's close prompt and then closeTabs: whether to quit.
    bool askToQuit();
    // Closes the window past closeEvent's questions (already answered).
    void closeApproved();
    // The status line's note that pictures are named by a scanned code.
    void showBarcodeModeHint();
    ThumbnailImageListItem *thumbnailItem(const QString &path) const;

    Ui::MainWindow2 *ui = nullptr;
    CameraInfo m_camInfo;
    QSharedPointer<QThread> m_workThread;
    QThread *m_controlThread = nullptr;
    QSharedPointer<CameraPlayThread> m_cameraPlayThread;
    VideoWidget *m_liveView = nullptr;
    WaitDialog *m_waitDialog = nullptr;
    int m_leftPanelWidth = 460;
    int m_rightPanelWidth = 250;
    int m_defaultLeftWidth = 430;
    int m_defaultRightWidth = 250;
    QRect m_normalGeometry;
    QMap<int, QVariant> m_drawProperties;
    QString m_lastOpenedImageFolder;
    QString m_lastSaveFolder;
    QString m_lastSaveAsFolder;
    QString m_lastOpenedVideoFolder;
    QString m_lastVideoPath;
    int m_saveQuality = -1;
    QString m_deviceName;
    int m_currentUnit = 1;
    CameraResolution m_captureResolution;
    QFutureWatcher<void> m_sdkStartWatcher;
    QTimer *m_exposureTimer = nullptr;
    QTimer m_watermarkTimer;
    BasicSettings *m_basicSettings = nullptr;
    FileManager *m_fileManager = nullptr;
    ImageThumbnailPreview *m_thumbnailPreview = nullptr;
    bool m_settingDatabaseTried = false;
    bool m_settingDatabaseOpen = false;
    std::unique_ptr<CloseAppDialog> m_closeAppDialog;
    bool m_loggedIn = false;
    bool m_pageEditAllowed = true;
    bool m_cameraInfoReceived = false;
    bool m_photoAdvancedVisible = true;
    bool m_closeOthersMode = false;
    bool m_closeApproved = false;
    bool m_closingForRestart = false;
    bool m_auditPluginLoaded = false;
    bool m_thumbnailPanelShown = false;
    PhotoSettings *m_photoSettings = nullptr;
    BurstModeSettings *m_burstModeSettings = nullptr;
    RecordSettings *m_recordSettings = nullptr;

    // ---- Tabs: the view tabs, their kinds, the "*" marker, the current-tab
    // resync and the tab context menu ----
public:
    // Kinds carried by a page in its "OpenVideoWidgetType" property.
    enum TabKind : int { CameraTabKind = 0, ImageTabKind = 1, ContrastTabKind = 2, VideoPlayerTabKind = 3 };
    // Available physical memory in bytes, or a negative value when it cannot
    // be read. Replaceable for tests; reads MemAvailable by default.
    using MemoryProbe = std::function<qint64()>;
    static void setMemoryProbe(MemoryProbe probe);
    // Logs the memory status; false when less than 100 MiB are available.
    static bool logMemoryStatus();
    // The process-wide number the next untitled tab gets (Tab0*, Tab1*...).
    static int untitledTabCounter();

    // Adds the view as the new current tab; false (nothing added) when memory
    // is short. An empty title makes an untitled, modified tab.
    bool addViewTab(VideoWidget *view, const QString &title, int kind);
    bool isVideoPlayerTabCurrent() const;
    bool findImageTabByPath(const QString &path, int &index) const;
    bool findVideoPlayerTab(const QString &path, int &index) const;
    static bool isVideoFilePath(const QString &path);
    // Whether two file paths denote the same file ("/" and "\" alike).
    static bool samePath(const QString &a, const QString &b);
    // A warning box, unless one with the same title and text is open.
    static void showWarningOnce(QWidget *parent, const QString &title, const QString &text);
    static void showLowMemoryWarning(QWidget *parent);
    // False, after telling the user why, when the picture's header announces
    // more pixels than the program opens.
    bool pictureSizeAccepted(const QString &path);
    void syncMeasurePageToTab(VideoWidget *view);
    void setCaptureButtonsEnabled(bool enabled);
    int menuTabIndex() const { return m_menuTabIndex; }
    QMenu *tabMenu() const { return m_tabMenu; }
    bool closeOthersMode() const { return m_closeOthersMode; }
    // The calibration handed to each new view.
    double currentCalibrationRatio() const { return m_calibrationRatio; }
    int currentCalibrationUnit() const { return m_currentUnit; }
    CalibrateData currentCalibration() const { return m_currentCalibration; }
    static double parseMagnificationText(const QString &text);
    // A new untitled image tab with the picture, calibrated like the
    // current camera or image view.
    void showImageInNewTab(const QPixmap &pixmap);

public Q_SLOTS:
    void on_video_tabWidget_currentChanged(int index);
    void onShowVideoTabWidgetCustomMenu(const QPoint &pos);
    void modified(VideoWidget *view);
    void slotItemPropertyMove(GraphicsItemBase *item);

private:
    void createTabMenu();
    // The tab menu, the unsaved-files dialog and the comparison tabs' titles
    // (same numbers) in the new language.
    void retranslateTabs();
    // The current page when it is a camera or image view.
    VideoWidget *calibrationSourceView() const;
    void takeCalibrationFrom(VideoWidget *source);
    // Ties the camera tab's view to the camera panel, the capture page and
    // the window; the rows that could not be connected, named.
    // The camera tab's connection rows without the acquisition page, or
    // (capturePageRows) those with it, made once that page is built.
    QStringList connectCameraTab(VideoWidget *view, bool capturePageRows);
    QStringList m_cameraTabUnconnected;
    void connectViewTab(VideoWidget *view);
    void giveCalibrationTo(VideoWidget *view);

    QMenu *m_tabMenu = nullptr;
    QAction *m_quickSaveTabAction = nullptr;
    QAction *m_quickSaveAllAction = nullptr;
    QAction *m_saveTabAction = nullptr;
    QAction *m_saveAllAction = nullptr;
    QAction *m_closeTabAction = nullptr;
    QAction *m_closeOtherAction = nullptr;
    QAction *m_closeAllAction = nullptr;
    int m_menuTabIndex = -1;
    double m_calibrationRatio = 0.0;
    CalibrateData m_currentCalibration;
    int m_mouseMode = 0;
    // The open camera reports its magnification through its zoom, and its
    // text; whether its photo resolution equals the preview's (kept up to
    // date by the camera handling).
    bool m_zoomMagnification = false;
    QString m_cameraMagnificationText;
    bool m_photoResSameAsPreview = false;
    QPointer<VideoWidget> m_stitchResultView;
    QPointer<VideoWidget> m_fusionResultView;
    QPointer<VideoWidget> m_colorCompositeResultView;
    QPointer<VideoWidget> m_countResultView;
    // ---- end of tabs ----

    // ---- Opening files into tabs ----
public:
    void openReportEditorTab(const QString &path) override;
    void closeReportEditorTab(const QString &path) override;
    void openImageFile(const QString &path);

public Q_SLOTS:
    void openVideos();
    void openImages();
    void onFolderSelected(const QString &path);
    void onImageSelected(const QString &path);
    void onImageRenamed(const QString &oldPath, const QString &newPath);
    void copyCurrentImage();

private:
    // A new image view for the file as a tab; null (the user told why)
    // when memory is short or the file gives no picture.
    VideoWidget *addImageFileTab(const QString &path);
    // A file that cannot be opened: logged, a message with the reason.
    void refuseFile(const QString &path, const QString &reason);
    void onVideoPlayStarted(VideoWidget *view);
    // ---- end of opening files ----

    // ---- Processing result, comparison and crop tabs ----
public:
    QMap<QString, QPixmap> collectImageTabs() const;
    VideoWidget *stitchResultView() const;
    VideoWidget *fusionResultView() const;
    VideoWidget *colorCompositeResultView() const;
    VideoWidget *countResultView() const;

public Q_SLOTS:
    void onShowCountImage(QString imageName);
    void onShowStitchDstImg(QImage img, QRect rect, bool globalRefresh, bool newWindow);
    void onShowStitchRefRect(QRect rect, QColor color);
    void onShowStitchCurRect(QRect rect, QColor color);
    void onStitchEnd();
    void onShowFusionDstPix(QPixmap pix, bool newWindow);
    void onFusionEnd();
    void onShowColorCompositeDstPix(QPixmap pix, bool newWindow);
    void onShowCountDstPix(QPixmap pix, bool newWindow);
    void onGetStaticStitchImages();
    void onGetStaticFusionImages();
    void onGetColorCompositeImages();
    void onGetCountImages();
    void on_contrastView_btn_clicked();
    // Live frames of the open camera to the current comparison tab.
    void slotStartGetVideoFrame();
    // A new tab with the rectangle cut from the current picture.
    void slotRecvCropRect(QRectF rect);
    // A new tab with the current picture and its shapes burnt in.
    void on_fusionGraphics_btn_clicked();

private:
    void connectResultTabs(CapturePage *capture);
    // A new untitled image view as a result tab; null when memory is short.
    VideoWidget *addResultTab();
    // ---- end of result tabs ----

    // ---- Closing tabs and the unsaved-files prompt ----
public:
    // Closes one tab; index 0 (the camera) is never closed. noPrompt skips
    // the unsaved-changes question, saveFirst saves the image before.
    void closeTab(int index, bool noPrompt, bool saveFirst);

public Q_SLOTS:
    void on_video_tabWidget_tabCloseRequested(int index);
    void onCloseCurrentTab();
    void onCloseOtherTabs();
    void onCloseAllTabs();
    void onShouldSavePicTabsForClose(std::vector<UnsavedFilesDialog::UnsavedFileInfo> infos);
    void on_close_btn_clicked();
    void on_del_btn_clicked();

private:
    bool skipsInBulkClose(int index) const;
    bool bulkCloseLeftNoTab() const;
    void closeSelectedThumbnails(bool deleteFiles);

    UnsavedFilesDialog *m_unsavedFilesDialog = nullptr;
    // ---- end of closing tabs ----

    // ---- Saving tab images ----
public:
    bool saveTab(int index, bool quick);
    bool saveTabToPath(const QString &path, int index, bool quick);
    void saveThumbnailImageAs(const QString &path);
    // Whether an image tab's title, without its "*", is the file name.
    bool isTabFileNameTaken(const QString &fileName) const;

public Q_SLOTS:
    void on_savePic_btn_clicked();
    void on_quickSave_btn_clicked();
    void onSaveCurrentTab();
    void onQuickSaveCurrentTab();
    void onSaveAllTabs();
    void onQuickSaveAllTab();
    // ---- end of saving ----
};

Q_DECLARE_METATYPE(MainWindow2::KeyFunction)
