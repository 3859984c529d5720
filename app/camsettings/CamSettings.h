// CamSettings: the camera settings panel of the main window (its device
// page): a tab widget with a basic and an advanced tab. It lists the
// cameras the periodic search finds, opens one, and is the only way the
// program sets a camera value: every request is a panel signal connected
// to a slot of the camera object (which lives on a thread of its own) and
// every answer a camera signal connected to a reply slot of the panel.
// Those connections are made per opened camera and kept as handles, so
// that exactly one set exists at a time.
//
// The class is split by concern: construction, threads and teardown
// (CamSettings.cpp), the form (CamSettingsForm), set-up and folding
// (CamSettingsSetup.cpp), texts (CamSettingsTexts.cpp), the camera wiring
// (CamSettingsConnections.cpp), replies (CamSettingsReplies.cpp), the
// camera list and opening (CameraListSection), closing
// (CamSettingsCameras.cpp), the firmware upgrade (FirmwareUpgradeSection),
// the nosepiece and its objective buttons (NosepieceSection), the focus,
// zoom, exposure and rotation state (FocusSection, ZoomSection,
// ExposureSection, RotationSection), the zoom workers
// (CamSettingsZoom.cpp), the advanced lock (CamSettingsLock.cpp), pause
// (CamSettingsPause.cpp) and regions (CamSettingsRegions.cpp,
// RegionsSection).
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QThread>
#include <QVector>

#include <memory>
#include <functional>
#include <vector>

#include "camera/BaseCamera.h"
#include "camera/CameraControlRegion.h"
#include "camera/CameraInfo.h"
#include "camera/CameraOpenParams.h"
#include "camera/CameraResolution.h"
#include "camera/CameraSearcher.h"
#include "camera/CameraTypes.h"
#include "camera/IpInfo.h"
#include "camera/LedInfo.h"
#include "camsettings/CameraParameterType.h"
#include "camsettings/PanelState.h"
#include "constants/DrawType.h"
#include "foundation/DrawProperty.h"
#include "foundation/CalibrateData.h"
#include "foundation/SettingGroups.h"
#include "foundation/ZoomState.h"
#include "frame/HistogramInfo.h"
#include "frame/VideoFrame.h"

class CamSettingsForm;
enum class Ctl;
class CameraListSection;
class FirmwareUpgradeSection;
class NosepieceSection;
class FlatFieldSection;
class GammaCurveSection;
class PhotoResolutionSection;
class StreamSection;
class FocusSection;
class ExposureSection;
class BalanceSection;
class ZoomSection;
class RotationSection;
class HistogramSection;
class RegionsSection;
class SchemesSection;
class SchemeApplySection;
class LedSection;
enum class RegionKind;
class CameraGetParameter;
class CameraPlayThread;
class CameraSearchRunner;
class ECustomPlot;
class CameraSetParameter;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QTimer;
class RoundButton;
class SColorCurveChartView;
class SObjectiveButton;
class IpSetting;
class ProduceTestDialog;
class UnlockAdvancedSettings;
class UpgradeDialog;
class USBUpgrade;
class objectiveTurretSettingsDialog;
class ConfigurationSchemeDialog;

// Marks a panel query the program never asks (see the queries below).
#ifndef Q_MOC_RUN
#define UNASKED_QUERY
#endif

class CamSettings : public QTabWidget
{
    Q_OBJECT

public:
    explicit CamSettings(QWidget *parent = nullptr);
    ~CamSettings() override;

    // The form: every control under its object name.
    CamSettingsForm *form() const { return ui.get(); }

    // Product ids that are told the host's Windows version.
    static const QStringList &windowsVersionModels();

    // Hides and disables every camera-dependent section.
    void hideCameraControls();
    // Starts searching for cameras; the main window calls it once both
    // camera libraries are up.
    void startCameraSearch();
    // Ends the search for good (before the camera libraries shut down).
    void stopCameraSearch();
    // Closes every opened camera with reason 4 (closed by the panel).
    void closeAllCameras();
    // Shows each camera section exactly when the camera has it and the
    // display-option profile enables it (CamSettingsVisibility.cpp).
    void refreshControlVisibility(const CameraInfo &info);
    // The same with a permission map in place of the profile; nothing
    // happens while no camera is set.
    void applyControlVisibility(const QMap<int, QVariant> &options, const CameraInfo &info);
    // Every text of the panel in the current language.
    void retranslateTexts();
    // The texts of the controls inside scope.
    void retranslateControls(QWidget *scope);

    bool cameraControlsHidden() const { return m_flags.controlsHidden; }
    bool cameraSearchStarted() const;

    // Opening cameras.
    // Opens list entry index as if the user had chosen it and pressed open.
    void autoOpenCam(int index);
    // Network reachability: one echo request to a valid IP address.
    static bool isCameraReachable(const QString &address);
    static bool isCameraAvailable(const QString &uniqueName, const CameraSearcher::SearchInfo &info);
    // Creates, wires and connects the camera of params; null when it cannot be.
    QSharedPointer<BaseCamera> openCamera(const CameraOpenParams &params);
    // The same without waiting: the camera is connected on thread (started
    // when it is not running) and done runs on the GUI thread with the
    // camera, or with null when it could not be opened. An open given up
    // meanwhile (its camera closed) never calls done.
    void openCameraOn(const CameraOpenParams &params, QThread *thread,
                      std::function<void(const QSharedPointer<BaseCamera> &)> done);
    bool cameraOpenPending() const;
    // The text id of why the last openCamera failed; empty when it did not
    // fail or the camera gave no reason.
    QString lastOpenFailureTextId() const;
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

    // The live-image corrections in force, for a new comparison view. Each
    // writes its out-parameters only while the camera offers the function
    // (its section shown by the visibility rules, whichever panel tab is on
    // screen and folded or not); the caller sets its defaults first.
    // (CamSettingsCorrections.cpp)
    void getBlackBalanceValues(int &red, int &green, int &blue, int &maximum) const;
    void getDyeSettings(bool &enabled, int &value1, int &value2, int &value3, int &value4) const;
    void getFfcState(bool &enabled, VideoFrame &frame) const;
    void getHistogramState(bool &enabled, std::vector<HistogramBoundaryInfo> &boundaries, int &maximum) const;
    void getNegativeStatus(bool &negative) const;

    // Locks the stream controls (format, resolution, frame rate, pause)
    // while a recording runs.
    void setStreamControlsEnabled(bool enabled);
    bool streamControlsEnabled() const { return m_flags.streamControlsEnabled; }

    // The picture resolution: the resolution pictures are taken at, and
    // whether it equals the preview. Until the panel's photo resolution
    // list works, pictures are taken at the preview resolution.
    // (CamSettingsStream.cpp)
    CameraResolution currentPhotoResolution() const;
    CameraResolution captureResolution() const;
    bool isPhotoResSameAsPreview() const;
    // The largest capture size of format, 0 x 0 without one.
    CameraResolution largestCapabilityResolution(StreamFormat format) const;
    // r enlarged by scale per mille (halves up); r itself up to 1000.
    static CameraResolution scaleResolution(const CameraResolution &r, int scale);
    // Refills the photo sizes of format, selecting wanted when offered.
    void fillPhotoResolutions(StreamFormat format, QString wanted);
    // Refills the live sizes of format and selects the capture capability:
    // the largest live size not above the previous one (else the first),
    // so a format change never drops to the smallest size. Also refills the
    // photo sizes.
    bool fillPreviewResolutions(StreamFormat format);
    QStringList photoResolutionTexts() const;
    int superResolutionScale() const;

    // Panel state.
    bool cameraOpened() const;
    bool autoOpenSuppressed() const;
    QString reopenName() const;
    QMap<QString, CameraSearcher::SearchInfo> openedCameras() const;
    QSharedPointer<BaseCamera> camera() const { return m_camera; }
    QSharedPointer<CameraPlayThread> captureThread() const { return m_captureThread; }
    CameraOpenParams openParams() const;
    CameraInfo cameraInfo() const { return m_camInfo; }
    bool sendValue() const { return m_flags.sendValue; }
    int cameraConnectionCount() const { return m_cameraConnections.size(); }
    QThread *parameterThread() { return &m_paramThread; }
    QThread *searchThread();
    // The searcher on that thread (each search reports through it, changed or not).
    CameraSearcher *cameraSearcher() const;
    CameraSetParameter *parameterWriter() const { return m_paramSetter; }
    QComboBox *cameraComboBox() const;
    QPushButton *cameraOpenButton() const;
    QRadioButton *focusAutoButton() const;
    QRadioButton *focusManualButton() const;
    QRadioButton *focusOnceButton() const;
    QCheckBox *highPerformanceCheckBox() const;
    // Set while the camera restarts to change its high-frame-rate mode.
    void setHighPerformanceSwitching(bool switching) { m_flags.highPerformanceSwitching = switching; }

    // Section folding: header button, body widget, state key (true = unfolded).
    struct Section
    {
        Ctl header;
        Ctl body;
        ControlInterfaceStateProperty key;
    };
    static const std::vector<Section> &foldingSections();
    // Shows the header arrows of every section as its body is shown or hidden.
    void updateSectionArrows();
    // Folds the sections stored as folded.
    void restoreSectionFolding();
    // Shows count objective buttons with their magnifications (slot -> value).
    void rebuildObjectiveButtons(int count, QMap<int, qreal> magnifications);
    // The seven objective buttons (the nosepiece section built first).
    QList<SObjectiveButton *> objectiveButtons() const;

    // Value types, stream lists and small operations.
    void setFpsListforCurRes();
    void setBitrateListforCurRes();
    void setGammaControlsEnabled(bool enable);
    QRect mirrorRegion(int x, int y, int width, int height, int angle, bool horizontal) const;
    void setRoiWidgetState(bool state, int x, int y, int maxWidth, int maxHeight);
    void setQuickFocusBarColor(const QColor &color);
    static void setNosepieceSchemeKeys(QJsonObject &object, bool isNosepiece, int slot);
    // Stands in for the applied camera record until applying it fills the controls.
    void setCameraInfoForPanel(const CameraInfo &info) { m_camInfo = info; }

    // Applying a camera record (CamSettingsApply.cpp): every control shown,
    // filled from the record, then narrowed to what the camera offers.
    void applyCameraInfo(const CameraInfo &info);
    void initCameraInfo(const CameraInfo &info);
    void showAllControls();
    QList<int> exposureTimes() const;

    // The advanced tab's lock.
    bool advancedUnlocked() const;
    // The lock dialog, built on first use.
    UnlockAdvancedSettings *unlockDialog();
    // The production-test window (built on first use) and the network
    // settings dialog (built at the first network settings report).
    ProduceTestDialog *produceTestDialog();
    IpSetting *ipSettingDialog() const { return m_ipSetting; }
    // The production-test layout for a product id: 1 single group, 2 two
    // groups, 0 none.
    static int produceTestLayout(int productId);

    // Firmware upgrade from the advanced tab (FirmwareUpgradeSection).
    UpgradeDialog *upgradeDialog() const;
    QProgressDialog *upgradeProgressDialog() const;
    // Whether the camera list offers a camera in its USB loader mode.
    bool hasUpgradeModeDevice() const;
    // The loader's own test of a file name ("update" and ".bin", any case);
    // warns when it fails.
    bool isValidUpgradeFileName(const QString &fileName);
public Q_SLOTS:
    void on_cameraUpgrade_btn_clicked();
    // Starts an upgrade of the open camera, or of a camera in loader mode.
    void doUpgrade(QString filePath);
private:
    FirmwareUpgradeSection *m_upgrade = nullptr;
public:

    // The zoom workers' periods; tests shorten them.
    void setParameterPeriods(int readMs, int stepMs);

Q_SIGNALS:
    void openCam(CameraSearcher::SearchInfo info);
    void closeCam(QString uniqueName, CameraCloseReason reason);
    void signalCalibrateData(QString text, CalibrateData calibration);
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
    void previewResChanged(QString text);
    void setFocusRegionFollowCursorPos(bool enable);
    void signalResetRotateState(int rotateVal);
    void signalSetPicScale(int scale);
    // To the camera tab's view.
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
    // Emitted as the automatic opening begins its wait, so that the view
    // can get ready for the camera meanwhile.
    void automaticOpeningPending();
    // The zoom workers.
    void signalGetParameter(CameraParameterType type);
    void signalSetParameter(CameraParameterType type);

    // Requests to the camera (connected while a camera is open). Not
    // connected: the plain controls' requests, which their handlers still
    // emit while the control binder sends the value (setCameraExpCompValue,
    // setCameraExpGainValue, setCameraWBTemperature, setCameraHueValue,
    // setCameraContrastValue, setCameraSharpnessValue, setCameraGammaValue,
    // setCameraDRCValue, setCameraDefogStatus, setCameraCACStatus,
    // setCameraCACLevel, setCameraLDCIStatus, setCameraShaEnhanceStatus,
    // setCameraContrastEnhanceValue).
    void setCameraFocusMode(FocusMode mode, bool sendValue = true);
    void setCameraFocusValue(int value);
    void setCameraFocusAdd();
    void setCameraFocusSub();
    void setCameraFocusOnce();
    void setCameraFocusSpeed(int speed);
    void setCameraMotorCenter();
    void setCameraFocusRegionStatus(bool enable);
    void setCameraFocusRegion(bool display, int mode, int x, int y);
    void setCameraFocusRegionV2(CameraControlRegion region);
    void resetCameraFocus();
    void setCameraZoomValue(int value);
    void setCameraDZoomValue(int value);
    void setCameraZoomRelativeValue(int value);
    void setCameraZoomSpeed(int speed);
    void setCameraExpMode(ExposureMode mode, bool sendValue = true);
    void setCameraExpCompValue(int value);
    void setCameraExpGainValue(int value);
    void setCameraExpGainUnit(ExposureGainUnit unit);
    void setCameraExpTime(int time);
    void setCameraLongExpTime(int time);
    void setCameraExpRegion(bool enable, bool display, int x, int y, int width, int height);
    void setCameraFlickStatus(bool enable);
    void resetCameraExp();
    void setCameraWbMode(WbMode mode, bool sendValue = true);
    void setCameraWbRedValue(int value);
    void setCameraWbGreenValue(int value);
    void setCameraWbBlueValue(int value);
    void setCameraWBTemperature(int value);
    void setCameraWhiteBalanceOnce();
    void setCameraWBRegion(bool enable, bool display, int x, int y, int width, int height);
    void resetCameraWB();
    void setBlackBalanceRegion(bool enable, bool display, int x, int y, int width, int height);
    void setBlackBalanceOnce();
    void setBlackBalanceRedValue(int value, int max);
    void setBlackBalanceGreenValue(int value, int max);
    void setBlackBalanceBlueValue(int value, int max);
    void resetBlackBalance();
    void setCameraHueValue(int value);
    void setCameraSaturationValue(int value);
    void setCameraContrastValue(int value);
    void setCameraSharpnessValue(int value);
    void setCameraGammaValue(int value);
    void setCameraDRCValue(int value);
    void setCameraDefogStatus(bool enable);
    void setCameraMonoChromeStatus(bool enable);
    void setCameraMirrorStatus(bool enable);
    void setCameraFlipStatus(bool enable);
    void setCameraCACStatus(bool enable);
    void setCameraCACLevel(int level);
    void setCameraLDCIStatus(bool enable);
    void setCameraShaEnhanceStatus(bool enable);
    void setCameraContrastEnhanceValue(int value);
    void setCameraHighPerformanceMode(bool enable);
    void setCameraSceneMode(DisplayMode mode, bool sendValue);
    void setNegativeStatus(bool negative);
    void signalVideoRotate(int rotateVal);
    void setPictureResolution(CameraResolution resolution);
    void resetCameraFunc();
    void setGammaMode(GammaMode mode, bool sendValue);
    void setCameraGammaBezierCurve(QVector<QPointF> points);
    void setCameraRoiRegion(CameraControlRegion roiRegion, CameraControlRegion originalRegion);
    void setCameraLed(int partIndex, int level);
    void setCameraAllLed(int up, int left, int right, int down);
    void resetCameraLed();
    void setFFCStatus(bool enable);
    void startFFCCapture(int num);
    void setFFCAverageFrame(VideoFrame frame);
    void setHistogramStatus(bool enable);
    void setHistogramBoundaries(std::vector<HistogramBoundaryInfo> boundaries, int max);
    void setHistogramCalcBoundariesOnce();
    void calcHistogramInfos(bool start, HistogramChannel channel, HistogramDisplayMode mode);
    void setDye(bool enable, int red, int green, int blue, int max);
    void setCameraIp(IpInfo info);
    void upgradeCamera(QString filePath);
    void saveCameraConfig();
    void resetCamera();
    void resetCameraBasicSettings();
    void resetCameraAdvancedSettings();

    // Queries; each is answered by the reply of the same item. Asked by the
    // program: the one-shot focus's end, the focus-state and distance polls,
    // the network settings button, the upgrade poll, and the main window's
    // opening of a camera (passed on as getCameraAllInfo).
    void getCameraFocusValue();
    void getCameraFocusState();
    void getCameraTofDistance();
    void getCameraIpInfo();
    void getCameraUpgradeStatus();
    void getCameraAllInfo();
    // Never asked by the program: the camera answers these values unasked
    // (after a mode change, with its whole record), and the binder's
    // controls are told each change. They stay declared and wired, so that
    // asking one still reads the camera; the tag marks them in the
    // meta-object.
    UNASKED_QUERY void getCameraFocusMode();
    UNASKED_QUERY void getCameraFocusRegion();
    UNASKED_QUERY void getCameraFocusRegionV2();
    UNASKED_QUERY void getCameraFocusSpeed();
    UNASKED_QUERY void getCameraZoomValue();
    UNASKED_QUERY void getCameraDZoomValue();
    UNASKED_QUERY void getCameraZoomSpeed();
    UNASKED_QUERY void getCameraExpMode();
    UNASKED_QUERY void getCameraExpCompValue();
    UNASKED_QUERY void getCameraExpGainValue();
    UNASKED_QUERY void getCameraExpGainUnit();
    UNASKED_QUERY void getCameraExpTime();
    UNASKED_QUERY void getCameraLongExpTime();
    UNASKED_QUERY void getCameraExpRegion();
    UNASKED_QUERY void getCameraFlickStatus();
    UNASKED_QUERY void getCameraWbMode();
    UNASKED_QUERY void getCameraWbRedValue();
    UNASKED_QUERY void getCameraWbGreenValue();
    UNASKED_QUERY void getCameraWbBlueValue();
    UNASKED_QUERY void getCameraWBTemperature();
    UNASKED_QUERY void getCameraWBRegion();
    UNASKED_QUERY void getCameraHueValue();
    UNASKED_QUERY void getCameraSaturationValue();
    UNASKED_QUERY void getCameraContrastValue();
    UNASKED_QUERY void getCameraSharpnessValue();
    UNASKED_QUERY void getCameraGammaValue();
    UNASKED_QUERY void getCameraDRCValue();
    UNASKED_QUERY void getCameraDefogStatus();
    UNASKED_QUERY void getCameraMonoChromeStatus();
    UNASKED_QUERY void getCameraMirrorStatus();
    UNASKED_QUERY void getCameraFlipStatus();
    UNASKED_QUERY void getCameraCACStatus();
    UNASKED_QUERY void getCameraCACLevel();
    UNASKED_QUERY void getCameraLDCIStatus();
    UNASKED_QUERY void getSharpnessEnhancementStatus();
    UNASKED_QUERY void getCameraContrastEnhancementValue();
    UNASKED_QUERY void getCameraHighPerformanceMode();
    UNASKED_QUERY void getCameraSceneMode();
    UNASKED_QUERY void getGammaMode();
    UNASKED_QUERY void getCameraGammaBezierCurve();
    UNASKED_QUERY void getCameraLedInfo();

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
    void on_changeIP_btn_clicked();
    void onNosepieceCountChanged(int count, QMap<int, qreal> nosepieceData);

    // Zoom workers (CamSettingsZoom.cpp).
    void slotCameraGetParameter(CameraParameterType type, int parameter);

    // Section folding (CamSettingsSetup.cpp).
    void on_focus_btn_clicked();
    void on_exp_btn_clicked();
    void on_wB_btn_clicked();
    void on_generalWB_btn_clicked();
    void on_zoom_btn_clicked();
    void on_bB_btn_clicked();
    void on_ledControls_btn_clicked();
    void on_roi_btn_clicked();
    void on_func_btn_clicked();
    void on_histogram_btn_clicked();
    void on_rotate_btn_clicked();
    void on_ffc_btn_clicked();
    void on_nosepiece_btn_clicked();
    void on_gamma_btn_clicked();

    // The advanced tab's lock (CamSettingsLock.cpp).
    void onTabWidgetClicked(int index);
    void on_CamSettings_currentChanged(int index);
    void on_lockAdvSettings_btn_clicked();
    // The factory code was typed: the production-test window for the open
    // camera, in its model's layout.
    void onShowProduceTestDialog();

    // Replies of the camera (CamSettingsReplies.cpp).
    void onRecvCameraFocusMode(FocusMode mode);
    void onRecvCameraFocusValue(int value);
    void onRecvCameraFocusState(bool state);
    void onRecvCameraFocusSpeed(int speed);
    void onRecvCameraFocusRegionStatus(bool enable);
    void onRecvCameraFocusRegion(int mode, int x, int y);
    void onRecvCameraFocusRegionV2(bool enable, int x, int y, int width, int height);
    void onRecvCameraTofDistance(int distance);
    void onRecvCameraZoomValue(int value);
    void onRecvCameraDZoomValue(int value);
    void onRecvCameraZoomSpeed(int speed);
    void onRecvCameraExpMode(ExposureMode mode);
    void onRecvCameraExpCompValue(int value);
    void onRecvCameraExpGainValue(int value);
    void onRecvCameraExpGainUnit(ExposureGainUnit unit);
    void onRecvCameraExpTime(int time);
    void onRecvCameraLongExpTime(int time);
    void onRecvCameraExpRegion(bool enable, int x, int y, int width, int height);
    void onRecvCameraFlickStatus(bool enable);
    void onRecvCameraWbMode(WbMode mode);
    void onRecvCameraWbRedValue(int value);
    void onRecvCameraWbGreenValue(int value);
    void onRecvCameraWbBlueValue(int value);
    void onRecvCameraWBTemperature(int value);
    void onRecvCameraWBRegion(bool enable, int x, int y, int width, int height);
    void onRecvBlackBalanceRegion(bool enable, int x, int y, int width, int height);
    void onRecvBlackBalanceRedValue(int value);
    void onRecvBlackBalanceGreenValue(int value);
    void onRecvBlackBalanceBlueValue(int value);
    void onRecvCameraHueValue(int value);
    void onRecvCameraSaturationValue(int value);
    void onRecvCameraContrastValue(int value);
    void onRecvCameraSharpnessValue(int value);
    void onRecvCameraGammaValue(int value);
    void onRecvCameraDRCValue(int value);
    void onRecvCameraDefogStatus(bool enable);
    void onRecvCameraMonoChromeStatus(bool enable);
    void onRecvCameraMirrorStatus(bool enable);
    void onRecvCameraFlipStatus(bool enable);
    void onRecvCameraCACStatus(bool enable);
    void onRecvCameraCACLevel(int level);
    void onRecvCameraLDCIStatus(bool enable);
    void onRecvSharpnessEnhancementStatus(bool enable);
    void onRecvContrastEnhancementValue(int value);
    void onRecvHighPerformanceMode(bool enable);
    void onRecvCameraSceneMode(DisplayMode mode);
    void onRecvNegativeStatus(bool enable);
    void onRecvCameraGammaMode(GammaMode mode);
    void onRecvCameraGammaBezierCurve(QVector<QPointF> points);
    void onRecvCameraLedInfo(LedInfo info);
    void onRecvFFCCurrentCaptureNum(int ffcNum);
    void onRecvFFCAverageFrame(VideoFrame frame);
    void onRecvHistogramStatus(bool enable);
    void onRecvHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos);
    void onRecvHistogramInfos(std::vector<HistogramChannelInfo> infos);
    void onRecvRoiSettingResult(bool success, QString errorMsg, CameraControlRegion region,
                                CameraControlRegion originalRegion);
    void onRecvPreviewResChanged(QString res);
    void onRecvCameraIpInfo(IpInfo info);
    void onRecvCameraUpgradeStatus(UpgradeStatus status, int percentage);
    void onRecvCameraAllInfo(CameraInfo info);

    // Regions, rotation, preview resolution, flat field and the zoom step
    // (CamSettingsRegions.cpp).
    void onSetFocusRegion(int mode, int x, int y);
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
    void setPreviewResolution(const QString &text);

    // Exposure, gain, white and black balance (CamSettingsExposure.cpp).
    void on_expAuto_rBtn_toggled(bool checked);
    void on_expManual_rBtn_toggled(bool checked);
    void on_brightness_horizontalSlider_valueChanged(int value);
    void on_gain_horizontalSlider_valueChanged(int value);
    void on_gainUnit_comboBox_currentIndexChanged(int index);
    void on_shutter_horizontalSlider_valueChanged(int index);
    void on_shutter_doubleSpinBox_valueChanged(double value);
    void on_expReset_btn_clicked();
    void on_wBAuto_rBtn_toggled(bool checked);
    void on_wBManual_rBtn_toggled(bool checked);
    void on_wBOnce_btn_clicked();
    void on_wBRed_horizontalSlider_valueChanged(int value);
    void on_wBGreen_horizontalSlider_valueChanged(int value);
    void on_wBBlue_horizontalSlider_valueChanged(int value);
    void on_wBTemperature_horizontalSlider_valueChanged(int value);
    void on_wBReset_btn_clicked();
    void on_localWBReset_btn_clicked();
    void on_bBRed_horizontalSlider_valueChanged(int value);
    void on_bBGreen_horizontalSlider_valueChanged(int value);
    void on_bBBlue_horizontalSlider_valueChanged(int value);
    void on_bBOnce_btn_clicked();
    void on_bBReset_btn_clicked();

    // Image adjustment and functions (CamSettingsImage.cpp).
    void on_hue_horizontalSlider_valueChanged(int value);
    void on_saturation_horizontalSlider_valueChanged(int value);
    void on_contrast_horizontalSlider_valueChanged(int value);
    void on_sharpness_horizontalSlider_valueChanged(int value);
    void on_gamma_horizontalSlider_valueChanged(int value);
    void on_dRC_horizontalSlider_valueChanged(int value);
    void on_cacLevel_horizontalSlider_valueChanged(int value);
    void on_contrastEnhance_horizontalSlider_valueChanged(int value);
    void on_activeDefog_rBtn_toggled(bool checked);
    void on_activeCAC_rBtn_toggled(bool checked);
    void on_activeLDCI_rBtn_toggled(bool checked);
    void on_activeNegative_rBtn_toggled(bool checked);
    void on_shaEnhance_rBtn_toggled(bool checked);
    void on_colorModeMono_rBtn_toggled(bool checked);
    void on_colorModeRGB_rBtn_toggled(bool checked);
    void on_horizontalFlip_rBtn_toggled(bool checked);
    void on_verticalFlip_rBtn_toggled(bool checked);

    // Stream and photo resolution (CamSettingsStream.cpp).
    void on_format_comboBox_currentIndexChanged(int index);
    void on_previewRes_comboBox_currentTextChanged(const QString &text);
    void on_fps_comboBox_currentTextChanged(const QString &text);
    void on_bitrate_comboBox_currentTextChanged(const QString &text);
    void on_photoRes_comboBox_currentTextChanged(const QString &text);
    void on_superResolution_btn_clicked(bool checked);

    // Pause and one-shot focus (CamSettingsPause.cpp).
    // Toggles "pause_btn" when it is enabled.
    void onPauseBtnToggled();
    void on_pause_btn_toggled(bool checked);
    // Nothing while the one-shot focus controls are hidden; clicks
    // "focusOnce_btn" in one-shot mode, else selects that mode.
    void onFocusOnceBtn();

    // Focus (CamSettingsFocus.cpp).
    void on_focusAuto_rBtn_toggled(bool checked);
    void on_focusManual_rBtn_toggled(bool checked);
    void on_focusOnce_rBtn_toggled(bool checked);
    void on_focusOnce_btn_clicked();
    void on_focusValue_horizontalSlider_valueChanged(int value);
    void on_focusAdd_btn_clicked();
    void on_focusSub_btn_clicked();
    void on_focusSpeed_comboBox_currentIndexChanged(int index);
    void on_focusReset_btn_clicked();
    void on_montorCenter_btn_clicked();
    void on_auxiliaryObjectiveLens_checkBox_clicked(bool checked);

    // Optical and digital zoom (CamSettingsZoomControls.cpp).
    void on_zoom_horizontalSlider_valueChanged(int position);
    void on_zoom_spinBox_valueChanged(double value);
    void on_digitalZoom_horizontalSlider_valueChanged(int value);
    void on_digitalZoom_spinBox_valueChanged(double factor);
    void on_zoomSpeed_comboBox_currentIndexChanged(int index);

    // Local regions and their colours (CamSettingsLocalRegions.cpp).
    void on_enableLocalExp_rBtn_toggled(bool checked);
    void on_enableLocalWB_rBtn_toggled(bool checked);
    void on_enableLocalBB_rBtn_toggled(bool checked);
    void on_enableLocalFocus_rBtn_toggled(bool checked);
    void on_displayFocusRegion_checkBox_toggled(bool checked);
    void on_regionSizeEditable_checkBox_toggled(bool checked);
    void on_focusRegionArea_comboBox_currentIndexChanged(int index);
    void on_localFocusColor_tBtn_clicked();
    void on_localExpColor_tBtn_clicked();
    void on_localWBColor_tBtn_clicked();
    void on_localBBColor_tBtn_clicked();

    // Region of interest (CamSettingsRoi.cpp).
    void on_chooseRoi_checkBox_toggled(bool checked);
    void on_roiRegion_ComboBox_activated(int index);
    void on_roiApply_btn_clicked();
    void on_roiDefaults_btn_clicked();

    // Histogram (HistogramSection.cpp).
    void on_histogramEnable_checkBox_toggled(bool checked);
    void on_histogramChannel_comboBox_currentIndexChanged(int index);
    void on_histogramDisplayMode_comboBox_currentIndexChanged(int index);
    void on_histogramLeft_spinBox_editingFinished();
    void on_histogramRight_spinBox_editingFinished();
    void on_histogramOnce_btn_clicked();
    void onHistogramHiddenStatusChanged(bool isHidden);
    void onHistogramCursorChanged(int index, bool leftCursor, double key);

    // Further function controls (CamSettingsImage.cpp).
    void on_pLF50Hz_rBtn_toggled(bool checked);
    void on_pLF60Hz_rBtn_toggled(bool checked);
    void on_scene_comboBox_currentIndexChanged(int index);
    void on_highPerformance_checkBox_stateChanged(int state);
    void on_funcReset_btn_clicked();

public:
    // Optical times digital magnification, "2.50X".
    QString zoomMagnificationText() const;
    int focusRegionVersion() const;
    bool focusStatePolling() const;
    bool focusOncePending() const;
    std::vector<ZoomSegment> zoomSegments() const;
    std::vector<HistogramBoundaryInfo> histogramBoundaries() const;

    // Width "x" height; 0 x 0 when the text is not of that form.
    static CameraResolution parseResolutionText(const QString &text);
    CameraResolution previewResolution() const { return m_previewResolution; }
    int rotateAngle() const;
    CameraControlRegion expRegion() const;
    CameraControlRegion wbRegion() const;
    CameraControlRegion focusRegionV2() const;
    CameraControlRegion roiRegion() const;
    bool ffcAvailable() const;
    QPushButton *pauseButton() const;
    QPushButton *focusOnceTriggerButton() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The camera list reaches the camera wiring and the scheme list.
    friend class CameraListSection;
    CameraListSection *m_cameraList = nullptr;
    NosepieceSection *m_nosepiece = nullptr;
    // Set-up (CamSettingsSetup.cpp). Each step acts on the controls inside
    // scope: the whole panel at construction (the controls made so far),
    // a section's body when its controls are made later.
    void setupObjectiveButtons(QWidget *scope);
    void initPanelUi(QWidget *scope);
    void pairSlidersWithSpinBoxes(QWidget *scope);
    void connectSectionControls(QWidget *scope);
    // The sections' requests passed on as the panel's signals (CamSettingsSections.cpp).
    void connectSections();
    // A section's controls just made: the panel's set-up of them, then the
    // visibility asked for while they did not exist.
    void onSectionBuilt(QWidget *body);
    // Shows or hides a control; one not made yet takes the state when made.
    void setControlVisible(Ctl id, bool visible);
    // A check state; an unmade control reads as reset leaves it.
    bool controlChecked(Ctl id, bool unmade) const;
    // Makes one waiting section and schedules the next (after the first show).
    void buildNextSection();
    bool m_sectionsScheduled = false;
    // The pause button's check state, size, icon and tool tip.
    void setupPauseButton();
    void resetControlValues(QWidget *scope = nullptr);
    // Fills a slider and its spin box from a ranged value: signals blocked
    // while the range is set when the value is off the minimum (so each
    // slider reports one change), the value clamped into the range.
    StreamFormat currentStreamFormat() const;
    // The record's current capture capability to the capture thread.
    void handCaptureCapability();
    void applyVisibilityRules(const CameraInfo &info, const std::function<bool(int)> &enabled,
                              const QMap<int, QVariant> &options, bool permissions);
    void foldSection(const Section &section);
    // Changes the camera object's own record on the camera's thread.
    void editCameraRecord(const std::function<void(CameraInfo &)> &edit);
    void resetRoiRegion();
    void mirrorLocalRegions(bool horizontal);

    // Wiring (CamSettingsConnections.cpp).
    void connectCameraSignals();
    void disconnectCameraConnections();

    void removeOpenedCamera(const QString &uniqueName);
    // Fills the scheme list of the opened camera.
    void fillSchemeList();
    // The camera's key in the scheme store.
    QString currentCameraKey() const;

    std::unique_ptr<CamSettingsForm> ui;
    QSharedPointer<BaseCamera> m_camera;
    QSharedPointer<CameraPlayThread> m_captureThread;
    std::unique_ptr<UnlockAdvancedSettings> m_unlockDialog;
    std::unique_ptr<ProduceTestDialog> m_produceTestDialog;
    IpSetting *m_ipSetting = nullptr;
    QList<QMetaObject::Connection> m_cameraConnections;
    // The receiver of the wired camera's answers; it goes when the wiring is
    // cut, and with it every answer still queued for the panel.
    QObject *m_cameraReplies = nullptr;
    CameraResolution m_previewResolution;
    CameraInfo m_camInfo;
    PanelFlags m_flags;
    std::unique_ptr<CameraGetParameter> m_paramGetter;
    CameraSetParameter *m_paramSetter = nullptr;
    QThread m_paramThread;
    HistogramSection *m_histogram = nullptr;

    // The regions section keeps the region colours in the panel's and the
    // camera's record.
    friend class RegionsSection;
    RegionsSection *m_regions = nullptr;
    // The photo sizes follow the record's capture sizes and stream format.
    friend class PhotoResolutionSection;
    PhotoResolutionSection *m_photo = nullptr;
    StreamSection *m_stream = nullptr;
    // The focus and zoom state; the focus section shows modes with the
    // panel's controls.
    friend class FocusSection;
    friend class ZoomSection;
    friend class RotationSection;
    RotationSection *m_rotation = nullptr;
    friend class ExposureSection;
    ExposureSection *m_exposure = nullptr;
    BalanceSection *m_balance = nullptr;
    FocusSection *m_focus = nullptr;
    ZoomSection *m_zoom = nullptr;

    // ---- Flat field, gamma curve and LEDs (FlatFieldSection.cpp,
    // GammaCurveSection.cpp, LedSection.cpp) ----
public:
    // The last average frame captured by the camera or imported.
    VideoFrame ffcAverageFrame() const;
    RoundButton *ledRoundButton() const;
    SColorCurveChartView *gammaCurveView() const;

public Q_SLOTS:
    void on_captureForFFC_btn_clicked();
    void on_ffcEnable_cBox_stateChanged(int state);
    void on_exportFFCData_btn_clicked();
    void on_importFFCData_btn_clicked();
    void on_gammaCurveEnable_cBox_toggled(bool checked);
    void onGammaCurvePointsChanged(QVector<QPointF> points);
    void on_gammaReset_btn_clicked();
    void on_gammaCurveExport_btn_clicked();
    void on_gammaCurveImport_btn_clicked();
    void slotLedControls();
    void slotLedPress();
    void on_ledSelectAll_checkBox_clicked(bool checked);
    void on_led_horizontalSlider_valueChanged(int value);
    void on_ledReset_btn_clicked();

private:
    // The gamma-curve section asks whether the record has scenes.
    friend class GammaCurveSection;
    GammaCurveSection *m_gamma = nullptr;
    // The LED section reaches the camera and its record.
    friend class LedSection;
    LedSection *m_leds = nullptr;

    FlatFieldSection *m_flatField = nullptr;

    // ---- Parameter schemes and the nosepiece section
    // (SchemesSection.cpp, SchemeApplySection.cpp,
    // CamSettingsNosepiece.cpp) ----
public:
    // Stores the open camera's present state as scheme name; false (after
    // telling the user what was not kept and why) when the store refused.
    bool saveCurrentScheme(const QString &name);
    // Refills the scheme list, keeping the selected name when it still exists.
    void refreshSchemeList();
    // The scheme manager, created and connected on first use.
    ConfigurationSchemeDialog *schemeDialog();
    // Tells the user when the store was not changed; false then.
    bool renameScheme(const QString &oldName, const QString &newName);
    // Writes the named schemes of the open camera to filePath; false (after
    // telling the user) when the file could not be written whole.
    bool exportConfigurations(const QStringList &configurationNames, const QString &filePath);
    QString schemeCameraKey() const { return currentCameraKey(); }
    // The nosepiece state to the measurement page.
    void emitNosepieceUiState();
    // The nosepiece settings dialog, which also drives the nosepiece: built
    // on first use (its settings button, an objective button, a camera
    // record asking for the automatic connection).
    objectiveTurretSettingsDialog *nosepieceSettingsDialog();
    int nosepieceSlot() const;
    int nosepieceFocusDelta() const;
    bool curIsNosepiece() const;
    bool nosepieceSelectable() const;

Q_SIGNALS:
    void signalSendCurNosepieceIndex(int buttonIndex);
    void signalCurCalibra(int curNosepieceSlot, bool success);

public Q_SLOTS:
    // False when the schemes read were not stored (the user is told why).
    bool handleImportConfigurations(const QString &filePath);
    void on_presetConfig_comboBox_activated(const QString &schemeName);
    void on_basicSettingsAdd_btn_clicked();
    void on_basicSettingsSave_btn_clicked();
    void on_advancedSettingsSave_btn_clicked();
    void on_presetSettings_btn_clicked();
    void on_nosepieceSetting_tBtn_clicked();
    void onObjectiveButtonClicked(int index);
    void onNosepieceSlotChange(int index);
    void onNosepieceDeviceType(int type);
    void onCurIsNosepiece(bool isNosepiece);

private:
    SchemeApplySection *m_schemeApply = nullptr;
    void connectProduceTestDialog(QList<QMetaObject::Connection> &c);
    SchemesSection *m_schemes = nullptr;
};
