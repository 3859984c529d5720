// CamSettings: the device page of the main window (object name
// "devicePage_widget"), the camera search and per-camera control panel.
// This is the panel's interface the main window wires, with the search
// results, the camera list, opening and closing cameras and the focus-mode
// switches; the control groups arrive with the rest of the panel.
#pragma once

#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <vector>

#include "foundation/CalibrateData.h"
#include "camera/BaseCamera.h"
#include "camera/CameraInfo.h"
#include "camera/CameraControlRegion.h"
#include "camera/CameraOpenParams.h"
#include "camera/CameraResolution.h"
#include "camera/CameraSearcher.h"
#include "camera/CameraTypes.h"
#include "foundation/ZoomState.h"
#include "constants/DrawType.h"
#include "frame/HistogramInfo.h"
#include "frame/VideoFrame.h"

class CameraPlayThread;
class CameraSearchRunner;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLayout;
class QPushButton;
class QRadioButton;
class QSlider;

class CamSettings : public QWidget
{
    Q_OBJECT

public:
    explicit CamSettings(QWidget *parent = nullptr);
    ~CamSettings() override;

    // Product ids that are told the host's Windows version.
    static const QStringList &windowsVersionModels();

    // Hides and disables every camera-dependent control group.
    void hideCameraControls();
    // Starts searching for cameras; the main window calls it once both
    // camera libraries are up.
    void startCameraSearch();
    // Ends the search for good (before the camera libraries shut down).
    void stopCameraSearch();
    // Closes every opened camera with reason 4 (closed by the panel).
    void closeAllCameras();
    void refreshControlVisibility(const CameraInfo &info);
    void retranslateTexts();

    bool cameraControlsHidden() const { return m_controlsHidden; }
    bool cameraSearchStarted() const { return m_searchStarted; }

    // Opening cameras.
    // Opens list entry index as if the user had chosen it and pressed open.
    void autoOpenCam(int index);
    // Network reachability: one echo request to a valid IP address.
    static bool isCameraReachable(const QString &address);
    static bool isCameraAvailable(const QString &uniqueName, const CameraSearcher::SearchInfo &info);
    // Creates and connects the camera of params; null when it cannot be.
    QSharedPointer<BaseCamera> openCamera(const CameraOpenParams &params);
    // The text id of why the last openCamera failed; empty when it did not
    // fail or the camera gave no reason.
    QString lastOpenFailureTextId() const { return m_lastOpenFailureTextId; }
    // The capture thread of the open camera (null while none is open).
    void setCamera(const QSharedPointer<CameraPlayThread> &captureThread);
    // The program the reachability test runs ("ping"); tests replace it.
    static void setReachabilityProgram(const QString &program);

    // Focus, exposure and white-balance mode switches (1 auto, 2 manual,
    // 3 once for focus; other values change nothing).
    void selectExposureMode(int mode);
    void selectWhiteBalanceMode(int mode);
    void switchToManualFocus();
    void restoreFocusMode();

    // Locks the stream controls (format, resolution, frame rate, pause)
    // while a recording runs.
    void setStreamControlsEnabled(bool enabled);
    bool streamControlsEnabled() const { return m_streamControlsEnabled; }

    // The picture resolution: the resolution pictures are taken at, and
    // whether it equals the preview. Until the panel has its own photo
    // resolution list, pictures are taken at the preview resolution.
    CameraResolution currentPhotoResolution() const { return m_camInfo.captureCapability.resolution; }
    CameraResolution captureResolution() const { return currentPhotoResolution(); }
    bool isPhotoResSameAsPreview() const { return true; }

    // Panel state.
    bool cameraOpened() const { return m_cameraOpened; }
    bool autoOpenSuppressed() const { return m_autoOpenSuppressed; }
    QString reopenName() const { return m_reopenName; }
    QMap<QString, CameraSearcher::SearchInfo> openedCameras() const { return m_openedCameras; }
    QMap<QString, CameraSearcher::SearchInfo> searchResults() const { return m_searchResults; }
    QSharedPointer<BaseCamera> camera() const { return m_camera; }
    QSharedPointer<CameraPlayThread> captureThread() const { return m_captureThread; }
    CameraOpenParams openParams() const { return m_openParams; }
    CameraInfo cameraInfo() const { return m_camInfo; }
    bool sendValue() const { return m_sendValue; }
    QComboBox *cameraComboBox() const { return m_cameraCombo; }
    QPushButton *cameraOpenButton() const { return m_cameraOpenBtn; }
    QRadioButton *focusAutoButton() const { return m_focusAuto; }
    QRadioButton *focusManualButton() const { return m_focusManual; }
    QRadioButton *focusOnceButton() const { return m_focusOnce; }
    QCheckBox *highPerformanceCheckBox() const { return m_highPerformance; }
    // Set while the camera restarts to change its high-frame-rate mode.
    void setHighPerformanceSwitching(bool switching) { m_highPerformanceSwitching = switching; }

Q_SIGNALS:
    void openCam(CameraSearcher::SearchInfo info);
    void closeCam(QString uniqueName, CameraCloseReason reason);
    void signalCalibrateData(QString text, CalibrateData calibration);
    void signalVideoRotate(int angle);
    void setFFCStatus(bool enable);
    void pauseStatusChanged(bool paused);
    void exposureTimeChanged(double ms);
    void cursorModeChanged(bool visible, bool autoFocus);
    void signalZoomValueChange(int value, double magnification);
    void magnificationChanged(QString text);
    void sendCameraAllInfo(CameraInfo info);
    void clickAFBtn();
    void signalSetDrawMode(DrawType mode);
    void signalNosepieceUiChanged(int count, QMap<int, qreal> data, int currentIndex, bool selectable, bool visible);
    void advWdigetUnlockStateChanged(bool isUnlock);
    void sendCameraFocusValue(int value);
    void setBlackBalanceRedValue(int value, int max);
    void setBlackBalanceGreenValue(int value, int max);
    void setBlackBalanceBlueValue(int value, int max);
    void setNegativeStatus(bool enable);
    void setFFCAverageFrame(VideoFrame frame);
    void setHistogramStatus(bool enable);
    void setHistogramBoundaries(std::vector<HistogramBoundaryInfo> boundaries, int max);
    void setDye(bool enable, int red, int green, int blue, int alpha);
    void previewResChanged(QString text);
    void setFocusRegionFollowCursorPos(bool enable);
    void getCameraAllInfo();
    void signalResetRotateState(int rotateVal);
    void setCameraHighPerformanceMode(bool enable);
    // Requests to the camera (connected while a camera is open).
    void setFocusMode(FocusMode mode, bool sendValue);
    void setFocusValue(int value);
    void setExposureMode(ExposureMode mode, bool sendValue);
    void setWbMode(WbMode mode, bool sendValue);
    void setCameraFocusRegion(bool display, int mode, int x, int y);
    void setCameraFocusRegionV2(CameraControlRegion region);
    void setCameraExpRegion(bool enable, bool display, int x, int y, int width, int height);
    void setCameraWBRegion(bool enable, bool display, int x, int y, int width, int height);
    void setBlackBalanceRegion(bool enable, bool display, int x, int y, int width, int height);
    void setCameraRoiRegion(CameraControlRegion roiRegion, CameraControlRegion originalRegion);
    // To the camera tab's view (CamSettingsRegions.cpp).
    void setFocusRegionUI(int mode, int x, int y);
    void focusRegionChanged(bool clickFocus, bool isBig, bool showRect);
    void focusRegionV2StatusChanged(CameraControlRegion region);
    void expRegionStatusChanged(CameraControlRegion region);
    void wBRegionStatusChanged(CameraControlRegion region);
    void bBRegionStatusChanged(CameraControlRegion region);
    void roiRegionStatusChanged(CameraControlRegion region, CameraControlRegion originalRegion, bool isCrop);
    void roiCropStatusChanged(bool isCrop);
    void videoRotateStatusChanged(bool isRotate);
    void signalCurResolution(CameraResolution resolution);
    void signalCurVideoRotate(int rotateVal);
    void sendCameraFocusState(bool focusing);

public Q_SLOTS:
    void onResolutionChange(CameraResolution resolution);
    void closeCameraForReason(QString uniqueName, CameraCloseReason reason);
    void onIncreaseOrDecreaseFoucs(bool increase);
    void onIncreaseOrDecreaseZoomRelative(ZoomState state);
    void onIncreaseOrDecreaseZoom(bool increase);
    void onTriggerFocusOnceForFusion();
    void onSetDye(bool enable, int red, int green, int blue, int alpha);
    void setManualFocusValue(int value);
    void selectFocusMode(int mode);
    void slotaddNosepieceCalibration(double length, int index);
    void openNosepieceSettings();
    void selectNosepieceSlot(int index);
    void onDetectDevices(QMap<QString, CameraSearcher::SearchInfo> infos);
    void on_cameraOpen_btn_clicked();
    void on_camera_comboBox_currentIndexChanged(int index);

    // Regions, rotation, preview resolution, flat field and the zoom step
    // (CamSettingsRegions.cpp). The region, rotation and crop controls of
    // the panel come later; these are the operations they and the view use.
    void onSetFocusRegion(int mode, int x, int y);
    void onRecvCameraFocusRegion(int mode, int x, int y);
    void onFocusRegionV2Update(bool enable, int x, int y, int width, int height);
    void onExpRegionUpdate(bool enable, int x, int y, int width, int height);
    void onWBRegionUpdate(bool enable, int x, int y, int width, int height);
    void onBBRegionUpdate(bool enable, int x, int y, int width, int height);
    void onRoiRegionUpdate(bool enable, int x, int y, int width, int height);
    void on_displayExpRegion_checkBox_toggled(bool checked);
    void on_displaylWBRegion_checkBox_toggled(bool checked);
    void on_displayBBRegion_checkBox_toggled(bool checked);
    void on_crop_btn_clicked();
    void onChangeFFCStatus(bool enable);
    void onIncreaseOrDecreaseZoomSingleStep(ZoomState state);
    void onRotateButtonClicked(QAbstractButton *button);
    void onRecvVideoRotate(int rotateVal);
    void onRecvCameraFocusState(bool state);
    void setPreviewResolution(const QString &text);

public:
    // Width "x" height; 0 x 0 when the text is not of that form.
    static CameraResolution parseResolutionText(const QString &text);
    // A grid focus cell of the given area mode in the camera's orientation
    // for a picture rotated by rotation degrees.
    static QPoint focusCellToSensor(int mode, int x, int y, int rotation);
    // A crop rectangle of a picture rotated by rotation degrees in the
    // sensor's orientation; frame is the sensor picture's size.
    static CameraControlRegion cropRegionToSensor(const CameraControlRegion &region, const CameraResolution &frame,
                                                  int rotation);
    CameraResolution previewResolution() const { return m_previewResolution; }
    int rotateAngle() const { return m_rotateAngle; }
    CameraControlRegion expRegion() const { return m_expRegion; }
    CameraControlRegion wbRegion() const { return m_wbRegion; }
    CameraControlRegion bbRegion() const { return m_bbRegion; }
    CameraControlRegion focusRegionV2() const { return m_focusRegionV2; }
    CameraControlRegion roiRegion() const { return m_roiRegion; }
    bool ffcAvailable() const { return m_ffcAvailable; }

private:
    void buildControls();
    void connectCameraSignals();
    void disconnectCameraConnections();
    void removeOpenedCamera(const QString &uniqueName);
    // Selects, signals blocked, the list row of the camera that is open.
    void selectOpenedCameraRow();
    void sendWindowsVersion(const QMap<QString, CameraSearcher::SearchInfo> &infos);
    void onRecvCameraAllInfo(const CameraInfo &info);

    bool m_controlsHidden = false;
    bool m_searchStarted = false;
    CameraSearchRunner *m_searchRunner = nullptr;
    QMap<QString, CameraSearcher::SearchInfo> m_searchResults;
    QMap<QString, CameraSearcher::SearchInfo> m_openedCameras;
    bool m_cameraOpened = false;
    bool m_autoOpenSuppressed = false;
    QString m_reopenName;
    CameraOpenParams m_openParams;
    QString m_lastOpenFailureTextId;
    QSharedPointer<BaseCamera> m_camera;
    QSharedPointer<CameraPlayThread> m_captureThread;
    QList<QMetaObject::Connection> m_cameraConnections;
    CameraInfo m_camInfo;
    bool m_highPerformanceSwitching = false;
    int m_rotateAngle = 0;
    bool m_sendValue = true;
    bool m_streamControlsEnabled = true;
    bool m_manualFocusForced = false;
    bool m_manualFocusWasSelected = false;
    // Region records and their grid focus cell (CamSettingsRegions.cpp).
    int m_focusAreaMode = 1;
    int m_focusCellX = 2;
    int m_focusCellY = 2;
    bool m_focusRegionDisplay = false;
    CameraControlRegion m_focusRegionV2;
    CameraControlRegion m_expRegion;
    CameraControlRegion m_wbRegion;
    CameraControlRegion m_bbRegion;
    CameraControlRegion m_roiRegion;
    CameraResolution m_previewResolution;
    bool m_ffcAvailable = true;

    QComboBox *m_cameraCombo = nullptr;
    QPushButton *m_cameraOpenBtn = nullptr;
    QRadioButton *m_focusAuto = nullptr;
    QRadioButton *m_focusManual = nullptr;
    QRadioButton *m_focusOnce = nullptr;
    QSlider *m_focusValueSlider = nullptr;
    QRadioButton *m_expAuto = nullptr;
    QRadioButton *m_expManual = nullptr;
    QRadioButton *m_wbAuto = nullptr;
    QRadioButton *m_wbManual = nullptr;
    QCheckBox *m_highPerformance = nullptr;
    QWidget *m_cameraControls = nullptr;

    // --- Pause and one-shot focus (CamSettingsPause.cpp) ---
    // Least form: the pause button and the one-shot focus button, for the
    // hot keys; icons, texts and the resolution warning come with the panel.
public:
    QPushButton *pauseButton() const { return m_pauseBtn; }
    QPushButton *focusOnceTriggerButton() const { return m_focusOnceBtn; }

Q_SIGNALS:
    // One focus run of the camera.
    void setCameraFocusOnce();

public Q_SLOTS:
    // Toggles "pause_btn" when it is enabled.
    void onPauseBtnToggled();
    void on_pause_btn_toggled(bool checked);
    // Nothing while the one-shot focus controls are hidden; clicks
    // "focusOnce_btn" in one-shot mode, else selects that mode.
    void onFocusOnceBtn();

private:
    void buildPauseControls(QLayout *streamLayout, QLayout *focusLayout);

    QPushButton *m_pauseBtn = nullptr;
    QPushButton *m_focusOnceBtn = nullptr;
    // --- end of pause and one-shot focus block ---

    // --- Automatic opening (CamSettingsCameras.cpp) ---
Q_SIGNALS:
    // Emitted as the automatic opening begins its wait, so that the view
    // can get ready for the camera meanwhile.
    void automaticOpeningPending();
    // --- end of automatic opening block ---
};
