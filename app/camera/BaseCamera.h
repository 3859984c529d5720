// BaseCamera: the one interface through which the program drives a camera,
// USB or network. Control requests arrive as queued calls of the onSet/onGet
// slots and are answered by the send signals; the live pipeline's capture
// thread calls the stream operations directly. The base class keeps the
// camera state, answers every control the model lacks with a log line, and
// forwards the display corrections to its ImageProcess worker.
#pragma once

#include <QMutex>
#include <QObject>
#include <QPointF>
#include <QQueue>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "camera/CameraControlRegion.h"
#include "camera/CameraInfo.h"
#include "camera/CameraJsonConfig.h"
#include "camera/CameraOpenParams.h"
#include "camera/CameraResolution.h"
#include "camera/CameraTypes.h"
#include "camera/IpInfo.h"
#include "camera/LedInfo.h"
#include "camera/RegionDebounce.h"
#include "camera/control/CameraControls.h"
#include "frame/HistogramInfo.h"
#include "frame/VideoFrame.h"

class ImageProcess;
class QTimer;

class BaseCamera : public QObject
{
    Q_OBJECT

public:
    static constexpr int kNoVersionGate = 2147483647;

    BaseCamera();
    ~BaseCamera() override;

    // Tests: the region debounces follow this clock, and pollRegions()
    // sends what is due by it, instead of their timers.
    void setRegionClock(RegionDebounce::Clock now);
    Q_INVOKABLE void pollRegions();
    // Drops region changes still waiting; called on the camera's thread as
    // it ends, since its timers cannot be stopped from another thread.
    void cancelPendingRegions();

    virtual CameraOpenParams getOpenParams() = 0;
    virtual void setOpenParams(const CameraOpenParams &params) = 0;
    virtual bool isSystemSupported() = 0;
    virtual bool isUpgradeSupported() = 0;
    virtual bool checkUpgradeFileName(const QString &fileName) = 0;
    virtual bool validateUpgradeFileVersion(const QString &path);
    virtual QString getUniqueName();
    virtual QString getDeviceAddress() = 0;
    virtual bool connectCamera(const CameraOpenParams &params) = 0;
    virtual bool disconnectCamera() = 0;
    // Capture thread. On failure error holds a CameraCloseReason.
    virtual bool openStream(const CameraOpenParams &params, int &error) = 0;
    virtual bool closeStream() = 0;
    virtual bool changeStream(const CameraOpenParams &params, int &error) = 0;
    // The next frame, or an empty one when none is ready; never waits.
    virtual VideoFrame readFrame() = 0;
    virtual int getNetConnectType();
    virtual bool checkIpChanged(const IpInfo &info);
    virtual bool fillCameraInfo(CameraInfo &info) = 0;
    virtual void buildCaptureContext() = 0;
    virtual bool getCameraInfoFromDb(CameraInfo &info);
    virtual void initFpsLists();
    virtual void initBitrateList();
    virtual void initModelCapabilities() = 0;
    virtual void getCameraVideoCapabilities() = 0;
    virtual void takePhoto() = 0;
    virtual void applySceneMode(CameraInfo &info, DisplayMode mode);

    // A consistent copy of the camera state, from any thread.
    CameraInfo getCameraInfo() const;
    // Replaces the state as a whole (the settings panel after sendAllInfo).
    // From another thread the assignment is queued to the camera's thread,
    // where every other change of the state is made.
    void setCameraInfo(const CameraInfo &info);

    ImageProcess *imageProcess() const { return m_imageProcess; }

    // The model's own data as construction left it: the default camera-table
    // row, the model key, the capture table and the default information.
    QString defaultRowSql() const { return m_defaultRowSql; }
    QString modelKey() const { return m_jsonConfig.name(); }
    CaptureCapabilityMap modelCapabilities() const { return m_resolutionMap; }
    CameraInfo modelDefaults() const { return m_modelDefaults; }
    // Firmware versions from which the model's features exist.
    struct VersionGates
    {
        int range, longExposure, upgrade, modelSuffix, gammaMode, scene, sharpnessEnhancement, highPerformance;
    };
    VersionGates versionGates() const
    {
        return {m_rangeVersionThreshold, m_longExposureVersion, m_minUpgradeVersion, m_modelSuffixVersion,
                m_gammaModeVersion,      m_sceneVersion,        m_sharpnessEnhancementVersion, m_highPerformanceVersion};
    }
    // The further gates of the E5xx and B5xx families.
    struct FamilyGates
    {
        int zoomScale, focusRegionV2, segmentedLed, extendedFocus, drcCac, exposureTimeUnit, contrastEnhance,
            regionGamma;
    };
    FamilyGates familyGates() const
    {
        return {m_zoomScaleVersion,    m_focusRegionV2Version,    m_segmentedLedVersion,    m_extendedFocusVersion,
                m_drcCacVersion,       m_exposureTimeUnitVersion, m_contrastEnhanceVersion, m_regionGammaVersion};
    }
    // The further gates of the T, C and V series.
    struct SeriesGates
    {
        int cacLevel, tof;
    };
    SeriesGates seriesGates() const { return {m_cacLevelVersion, m_tofVersion}; }

    // Loads the stored JSON settings into info (model defaults for what is
    // missing) and marks the configuration as loaded.
    void getCameraConfig(CameraInfo &info);
    // Writes m_camInfo into the camera's row of the settings database, once
    // the configuration was loaded; called by the destructor.
    void saveCameraInfoToDb();

    bool scaleRegion(const CameraResolution &from, const CameraResolution &to, CameraControlRegion &region) const;
    bool isSubRegion(const CameraControlRegion &region, const CameraResolution &frame) const;
    void removeResolutionsBelow(const CameraResolution &minimum);
    static void defaultFocusRegion(const CameraResolution &frame, CameraControlRegion &region);
    static void defaultExposureRegion(CameraControlRegion &region);
    static void defaultWhiteBalanceRegion(CameraControlRegion &region);
    static void defaultBlackBalanceRegion(CameraControlRegion &region);
    static void waitMs(int ms);
    static ExposureGainUnit toExposureGainUnit(int deviceValue);

    // A scene preset applied by the camera itself: the panel takes the
    // preset's defaults (automatic exposure, compensation, saturation,
    // sharpness, hue, contrast, DRC, gamma), not the current values. The
    // USB cameras report the gamma mode too, and the two kinds report in
    // their own orders.
    void reportUsbScenePresetDefaults();
    void reportNetScenePresetDefaults();

public slots:
    // One entry for every control of the table: the value as int (modes
    // too) or bool. Each transport takes the controls it drives, a model
    // that drives some its own way takes those first and passes the rest
    // on. Every control's named slots are one-line wrappers of these.
    // apply is the way a mode takes: sent to the device, or only recorded
    // (the resets, whose defaults reach the device otherwise); value and
    // switch controls are always sent. Only this declaration gives the
    // default, so the panel's two-argument call sends.
    virtual void applyControl(CameraControl id, const QVariant &value, ControlApply apply = ControlApply::Send);
    // Reads the control and answers with its named signal.
    virtual void queryControl(CameraControl id);

    void onSetFocusMode(FocusMode mode, bool sendValue);
    void onSetFocusValue(int value);
    virtual void onSetFocusAdd();
    virtual void onSetFocusSub();
    virtual void onSetFocusOnce();
    void onSetExpMode(ExposureMode mode, bool sendValue);
    void onSetExpCompValue(int value);
    void onSetExpGainValue(int value);
    void onSetExpGainUnit(ExposureGainUnit unit);
    void onSetExpTime(int time);
    void onSetLongExpTime(int speed);
    void onSetWbMode(WbMode mode, bool sendValue);
    void onSetWbRedValue(int value);
    void onSetWbGreenValue(int value);
    void onSetWbBlueValue(int value);
    void onSetMirrorStatus(bool enable);
    void onSetFlipStatus(bool enable);
    void onSetHueValue(int value);
    void onSetSaturationValue(int value);
    void onSetContrastValue(int value);
    void onSetSharpnessValue(int value);
    void onSetDZoomValue(int value);
    void onSetZoomValue(int value);
    virtual void onSetZoomRelativeValue(int value);
    void onSetDefogStatus(bool enable);
    void onSetMonoChromeStatus(bool enable);
    void onSetFilckStatus(bool enable);
    void onSetGammaValue(int value);
    virtual void onReset();
    virtual void onSaveCameraConfig();
    virtual void onUpgrade(const QString &filePath);
    virtual void onSetIp(const IpInfo &info);
    virtual void onSetFocusRegionStatus(bool enable);
    virtual void onSetFocusRegion(bool display, int mode, int x, int y);
    virtual void onSetFocusRegionV2(const CameraControlRegion &region);
    virtual void onSetWhiteBalanceOnce();
    virtual void onSetMotorCenter();
    void onSetSceneMode(DisplayMode mode, bool sendValue);
    virtual void onResetBasicSettings();
    virtual void onResetAdvancedSettings();
    virtual void onCalibrateCurve();
    virtual void onValidateCurve();
    void onSetWBTemperatureValue(int value);
    virtual void onSetExpRegion(bool enable, bool display, int x, int y, int width, int height);
    virtual void onSetWBRegion(bool enable, bool display, int x, int y, int width, int height);
    void onSetDRCValue(int value);
    void onSetCACStatus(bool enable);
    void onSetLDCIStatus(bool enable);
    virtual void onResetFocus();
    virtual void onResetExp();
    virtual void onResetWB();
    virtual void onResetFunc();
    virtual void onResetLed();
    virtual void onSetLed(int partIndex, int level);
    virtual void onSetAllLed(int up, int left, int right, int down);
    void onSetZoomSpeed(int speed);
    virtual void onSetDeviceName(const QString &name);
    void onSetGammaMode(GammaMode mode, bool sendValue);
    virtual void onSetGammaBezierCurve(const QVector<QPointF> &points);
    void onSetSharpnessEnhancementStatus(bool enable);
    void onSetContrastEnhancementValue(int value);
    void onSetHighPerformanceMode(bool enable);
    void onSetFocusSpeed(int speed);
    void onSetCACLevel(int level);
    void onGetFocusMode();
    void onGetFocusValue();
    void onGetExpMode();
    void onGetExpCompValue();
    void onGetExpGainValue();
    void onGetExpGainUnit();
    void onGetExpTime();
    void onGetLongExpTime();
    void onGetWbMode();
    void onGetWbRedValue();
    void onGetWbGreenValue();
    void onGetWbBlueValue();
    void onGetMirrorStatus();
    void onGetFlipStatus();
    void onGetHueValue();
    void onGetSaturationValue();
    void onGetContrastValue();
    void onGetSharpnessValue();
    void onGetDZoomValue();
    void onGetZoomValue();
    virtual void onGetZoomRelativeValue(int &value);
    void onGetDefogStatus();
    void onGetGammaValue();
    void onGetMonoChromeStatus();
    void onGetFlickStatus();
    virtual void onGetIpInfo();
    virtual void onGetUpgradeStatus();
    virtual void onGetFocusRegionStatus();
    virtual void onGetFocusRegion();
    virtual void onGetFocusRegionV2();
    virtual void onGetFocusState();
    virtual void onGetTofDistance();
    void onGetSceneMode();
    void onGetWBTemperatureValue();
    virtual void onGetExpRegion();
    virtual void onGetWBRegion();
    void onGetDRCValue();
    void onGetCACStatus();
    void onGetLDCIStatus();
    virtual void onGetLedInfo();
    void onGetZoomSpeed();
    void onGetGammaMode();
    virtual void onGetGammaBezierCurve();
    void onGetSharpnessEnhancementStatus();
    void onGetContrastEnhancementValue();
    void onGetHighPerformanceMode();
    void onGetFocusSpeed();
    void onGetCACLevel();
    virtual void onGetAllInfo();

    virtual void onGetVideoFrameForTakingPhoto(const CameraResolution &photoRes);
    virtual void onSetBlackBalanceRegion(bool enable, bool display, int x, int y, int width, int height);
    virtual void onSetBlackBalanceOnce();
    virtual void onSetBlackBalanceRedValue(int value, int max);
    virtual void onSetBlackBalanceGreenValue(int value, int max);
    virtual void onSetBlackBalanceBlueValue(int value, int max);
    virtual void onResetBlackBalance();
    virtual void onSetNegativeStatus(bool enable);
    virtual void onSetFFCStatus(bool enable);
    virtual void onSetFFCCaptureNum(int num);
    virtual void onSetFFCAverageFrame(const VideoFrame &frame);
    virtual void onCalcHistogramBoundariesOnce();
    virtual void onSetHistogramStatus(bool enable);
    virtual void onSetHistogramBoundaries(const std::vector<HistogramBoundaryInfo> &infos, int max);
    virtual void onCalcHistogramInfos(bool start, HistogramChannel channel, HistogramDisplayMode mode);
    virtual void onSetDye(bool enable, int red, int green, int blue, int max);
    virtual void onSetRoiRegion(const CameraControlRegion &roiRegion, const CameraControlRegion &originalRegion);
    virtual void onSetVideoRotate(int rotateVal);
    virtual void onSetPictureResolution(const CameraResolution &resolution);

signals:
    // Told beside every named answer of a control of the table.
    void controlChanged(CameraControl id, const QVariant &value);
    void sendFocusMode(FocusMode mode);
    void sendFocusValue(int value);
    void sendFocusState(bool focusing);
    void sendFocusSpeed(int speed);
    void sendFocusRegionStatus(bool enable);
    void sendFocusRegion(int mode, int x, int y);
    void sendFocusRegionV2(bool enable, int x, int y, int width, int height);
    void sendExpMode(ExposureMode mode);
    void sendExpCompValue(int value);
    void sendExpGainValue(int value);
    void sendExpGainUnit(ExposureGainUnit unit);
    void sendExpTime(int time);
    void sendLongExpTime(int time);
    void sendExpRegion(bool enable, int x, int y, int width, int height);
    void sendWbMode(WbMode mode);
    void sendWbRedValue(int value);
    void sendWbGreenValue(int value);
    void sendWbBlueValue(int value);
    void sendWBTemperatureValue(int value);
    void sendWBRegion(bool enable, int x, int y, int width, int height);
    void sendMirrorStatus(bool enable);
    void sendFlipStatus(bool enable);
    void sendHueValue(int value);
    void sendSaturationValue(int value);
    void sendContrastValue(int value);
    void sendSharpnessValue(int value);
    void sendGammaValue(int value);
    void sendDRCValue(int value);
    void sendContrastEnhancementValue(int value);
    void sendCACStatus(bool enable);
    void sendCACLevel(int level);
    void sendDefogStatus(bool enable);
    void sendMonoChromeStatus(bool enable);
    void sendFlickStatus(bool enable);
    void sendLDCIStatus(bool enable);
    void sendSharpnessEnhancementStatus(bool enable);
    void sendHighPerformanceMode(bool enable);
    void sendZoomValue(int value);
    void sendDZoomValue(int value);
    void sendZoomSpeed(int speed);
    void sendGammaMode(GammaMode mode);
    void sendGammaBezierCurve(QVector<QPointF> points);
    void sendSceneModeValue(DisplayMode mode);
    void sendLedInfo(LedInfo info);
    void sendTofDistance(int distance);
    void sendIpInfo(IpInfo info);
    void sendUpgradeStatus(UpgradeStatus status, int percentage);
    void sendAllInfo(CameraInfo info);
    void sendBlackBalanceRegion(bool enable, int x, int y, int width, int height);
    void sendBlackBalanceRedValue(int value);
    void sendBlackBalanceGreenValue(int value);
    void sendBlackBalanceBlueValue(int value);
    void sendNegativeStatus(bool enable);
    void sendFFCStatus(bool enable);
    void sendFFCAverageFrame(VideoFrame frame);
    void sendFFCCurrentCaptureNum(int num);
    void sendHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos);
    void sendHistogramInfos(std::vector<HistogramChannelInfo> infos);
    void sendHistogramStatus(bool enable);
    void sendVideoFrameForTakingPhoto(VideoFrame frame);
    void previewReslutionChanged(QString res);
    void sendRoiSettingResult(bool success, QString errorMsg, CameraControlRegion region,
                              CameraControlRegion originalRegion);

private slots:
    void onRecvBlackBalance(int red, int green, int blue);

protected:
    // Reset steps shared by the cameras that report defaults and let the
    // panel write them back: the basic group (exposure, focus, zoom), the
    // advanced group (functions, LEDs, white and black balance, regions,
    // flat field, histogram) and the exposure defaults.
    void reportBasicDefaults();
    void reportAdvancedDefaults();
    void reportExposureDefaults();
    // The tail of a function reset: DRC, the on/off switches, gain unit,
    // contrast enhancement and CAC level at their defaults.
    void reportSwitchDefaults();
    // Manual white balance at the default gains; each gain is first set one
    // below its default so that the setters see a change and write it.
    void reportWhiteBalanceDefaults();
    // Automatic focus, the default focus region of the given stream size
    // (of the region protocol this camera speaks) and the default speed.
    void reportFocusDefaults(const CameraResolution &frame);
    // Every LED part on at the default level.
    void reportLedDefaults();
    // The whole state as fillCameraInfo reads it, with the saturation that
    // switching monochrome off restores: the current one, else the one kept,
    // else the default; a kept control's saved value where the fill found
    // the camera has the control.
    CameraInfo readAllInfo();

    // The oldest queued photo request, when it can be answered now. A
    // request without a size of its own, or of the stream's size (read
    // under the lock), is answered here from the last frame; it waits while
    // there is none yet. Returns true, with the size in request, when the
    // caller must take a picture of another size.
    bool takePhotoRequest(const std::function<CameraResolution()> &streamSize, CameraResolution &request);

    // Writes of m_camInfo hold m_mutex, so a copy taken from another thread
    // is never half-written. The camera's thread may read it unlocked: only
    // it and (for the stream fields) the capture thread write it, the latter
    // always under the lock; readers of those fields lock too.
    CameraInfo m_camInfo;
    CameraInfo m_modelDefaults;
    // The kept controls' values the database read found, for readAllInfo.
    std::map<CameraControl, int> m_savedKeptValues;
    QString m_versionText;
    QString m_uniqueName;
    mutable QMutex m_mutex;
    int m_rangeVersionThreshold = kNoVersionGate;
    bool m_rangesFromDevice = false;
    int m_minUpgradeVersion = kNoVersionGate;
    int m_modelSuffixVersion = kNoVersionGate;
    // Model feature gates: the feature exists from this firmware version on.
    int m_longExposureVersion = kNoVersionGate;
    int m_gammaModeVersion = kNoVersionGate;
    int m_sceneVersion = kNoVersionGate;
    int m_sharpnessEnhancementVersion = kNoVersionGate;
    int m_highPerformanceVersion = kNoVersionGate;
    // Two-segment zoom scale, rectangle focus region, ring light per segment.
    int m_zoomScaleVersion = kNoVersionGate;
    int m_focusRegionV2Version = kNoVersionGate;
    int m_segmentedLedVersion = kNoVersionGate;
    // Grid focus region that can be switched off, with a choice of area.
    int m_extendedFocusVersion = kNoVersionGate;
    int m_drcCacVersion = kNoVersionGate;
    int m_exposureTimeUnitVersion = kNoVersionGate;
    int m_contrastEnhanceVersion = kNoVersionGate;
    // Exposure and white-balance regions and the gamma mode.
    int m_regionGammaVersion = kNoVersionGate;
    // The CAC level replaces the CAC switch (and scene 5 appears); the
    // distance sensor.
    int m_cacLevelVersion = kNoVersionGate;
    int m_tofVersion = kNoVersionGate;
    QString m_defaultRowSql;
    CameraResolution m_minResolution = CameraResolution(1280, 720);
    CaptureCapabilityMap m_resolutionMap;
    std::vector<int> m_extendedFpsList;
    std::vector<int> m_basicFpsList;
    std::vector<int> m_rateControlModes;
    // Region changes reach the device once a period (made on first use).
    RegionDebounce *m_focusRegionTimer = nullptr;
    RegionDebounce *m_expRegionTimer = nullptr;
    RegionDebounce *m_wbRegionTimer = nullptr;
    RegionDebounce::Clock m_regionClock;
    // The debounce of a region, made with its sender on first use.
    RegionDebounce *regionDebounce(RegionDebounce *&debounce, int periodMs, std::function<void()> send);
    QTimer *m_gammaCurveTimer = nullptr;
    ImageProcess *m_imageProcess = nullptr;
    QThread m_workerThread;
    CameraJsonConfig m_jsonConfig;
    bool m_configLoaded = false;
    std::atomic<bool> m_isUpgrading{false};
    std::int64_t m_lastFrameTimeMs = 0;
    VideoFrame m_lastFrame;
    std::vector<int> m_bitrateList;
    QQueue<CameraResolution> m_photoRequests;

    // Logs the "not supported" line of a slot the camera lacks.
    static void logUnsupported(const char *text);

private:
    void relayControlSignals();
};
