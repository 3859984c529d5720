// UvcCamera: the camera interface for USB video cameras driven through the
// ktcam library: opening a device, the capture context, frames with region
// of interest and rotation, still pictures at another size, capability
// import, and the standard and extension controls. USB model classes derive
// from it and keep most of its behaviour.
#pragma once

#include "camera/BaseCamera.h"
#include "camera/models/SharedControlRows.h"

#include "ktcam.h"

class SerialPortUpgrader;

class UvcCamera : public BaseCamera
{
    // Its static slot bodies are shared by many USB models.
    friend class B547UCamera;

public:
    UvcCamera();
    ~UvcCamera() override;

    // Library lifetime, once per program.
    static int initSdk();
    static void destroySdk();
    static bool isYSeriesPid(int pid);
    // Library capture-format code to StreamFormat; -1 for any other code.
    static int toStreamFormat(int captureFormat);
    // StreamFormat to the library's capture-format code; -1 for any other.
    static int toCaptureFormat(int streamFormat);
    // Of what the device offers: wanted itself when offered, else the
    // device's preferred capability; wanted when the device offers nothing.
    static CaptureCapability offeredCapability(const CaptureCapabilityMap &offered, const CaptureCapability &wanted);
    // Adds a kept control's library calls after the value table's rows,
    // before any camera is made (the program adds none; see addControlFacts).
    static void addTableControl(CameraControl id, int (*set)(CameraHandle *, int), int (*get)(CameraHandle *, int *),
                                int (*range)(CameraHandle *, int *, int *, int *, int *));

    CameraOpenParams getOpenParams() override;
    void setOpenParams(const CameraOpenParams &params) override;
    bool isSystemSupported() override;
    bool isUpgradeSupported() override;
    bool checkUpgradeFileName(const QString &fileName) override;
    QString getDeviceAddress() override;
    bool connectCamera(const CameraOpenParams &params) override;
    bool disconnectCamera() override;
    bool openStream(const CameraOpenParams &params, int &error) override;
    bool closeStream() override;
    bool changeStream(const CameraOpenParams &params, int &error) override;
    VideoFrame readFrame() override;
    bool fillCameraInfo(CameraInfo &info) override;
    void buildCaptureContext() override;
    void initModelCapabilities() override;
    void getCameraVideoCapabilities() override;
    void takePhoto() override;

    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onReset() override;
    void onSetWhiteBalanceOnce() override;
    void onResetBasicSettings() override;
    void onResetAdvancedSettings() override;
    void onSetExpRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onSetWBRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onResetFocus() override;
    void onResetExp() override;
    void onResetWB() override;
    void onResetFunc() override;
    void onResetLed() override;
    void onGetExpRegion() override;
    void onGetWBRegion() override;
    void onGetAllInfo() override;
    void onUpgrade(const QString &filePath) override;

    // True when the USB link is good enough to stream; models that need a
    // SuperSpeed link override it.
    virtual bool checkUsbConnection();
    virtual void handleUpgradeStatus(UpgradeStatus status, int progress);
    // Progress of the library's extension-unit upgrade; user is the camera.
    // Never the success verdict: 100 % is the camera's progress byte, and a
    // checksum error may follow. The caller reports success when the
    // library's call returns without a failure.
    static void upgradeProgressCallback(int progress, void *user);
    // The first serial port of this camera's USB vendor with product id pid.
    bool findSerialPortByPid(int pid, QString &portName);

    // Copies info into the state and marks the basic controls as not yet read.
    void initBasicCameraInfo(const CameraInfo &info);

protected:
    // The camera's gamma mode into the record (0 without a handle), reported.
    void reportDeviceGammaMode();
    // A gamma mode change stored and written (with a handle, when it
    // changes), then the curve readCurve gives or the camera's gamma value
    // stored and, with sendValue, sent.
    void setDeviceGammaMode(GammaMode mode, bool sendValue, const std::function<QVector<QPointF>()> &readCurve);
    // The gamma curve stored at once and written a moment later, so that a
    // drag ends in one write carrying its last curve (needs a handle).
    void setGammaCurveLater(const QVector<QPointF> &points);
    // The stored curve's first 25 points to the camera.
    void writeGammaCurve();
    // Up to 25 curve points; the straight curve without a handle, when
    // unreadable or shorter than two points.
    static QVector<QPointF> readDeviceGammaCurve(CameraHandle *handle);
    // The bounds of the controls in the value table, from the device.
    void readTableRanges(CameraInfo &info);
    // The kept controls of the value table: each is the camera's when the
    // library answers its bounds (its value, where it has none), and then
    // holds the device's bounds and value.
    void readKeptControls(CameraInfo &info);
    // The grid focus region: its switch, or its cell while the region is
    // on, stored and written; the camera's region read back and reported.
    void setGridFocusRegionStatus(bool enable);
    void setGridFocusRegion(bool display, int mode, int x, int y);
    void reportGridFocusRegion();
    // The stored grid region to the camera and the camera's region read
    // (the second protocol's commands); a model with an older protocol
    // overrides them.
    virtual void writeGridFocusRegion();
    virtual void readGridFocusRegion(int &enable, int &mode, int &x, int &y);
    // The scene preset stored and sent, then its values applied to the record.
    void writeScene(DisplayMode mode);
    // The camera's scene preset into the record (the stored one when the
    // camera does not answer), reported; needs a handle.
    void reportDeviceScene();
    // The scene preset and the gamma mode as the USB models that offer
    // them take them: written when they change (with a handle), and where
    // sent the panel is told the preset's defaults, or the curve or gamma
    // value the camera now uses.
    void takeScenePreset(DisplayMode mode, ControlApply apply);
    void takeGammaMode(GammaMode mode, ControlApply apply);
    // Those two and their reports as rows, for the models that take them so.
    static const models::SharedSetter<UvcCamera> kSetScenePreset;
    static const models::SharedSetter<UvcCamera> kSetGammaMode;
    static const models::SharedGetter<UvcCamera> kGetScenePreset;
    static const models::SharedGetter<UvcCamera> kGetGammaMode;
    // The motorised zoom's one position: optical steps up to zoom.max, digital
    // steps beyond it. Each needs an open camera, except setZoomRelative,
    // which always calls the library (a closed camera answers its failure).
    void setZoom(int value);
    void setDigitalZoom(int value);
    void setZoomRelative(int step);
    void getZoom();
    void getDigitalZoom();
    void getZoomRelative(int &value);
    // Region rectangle stored under the lock, for the timer that sends it.
    enum class RegionKind { Exposure, WhiteBalance };
    void setRegion(RegionKind kind, bool enable, bool display, int x, int y, int width, int height);
    void getRegion(RegionKind kind);
    // The region's exchange with the camera: sends the stored rectangle, and
    // reads one back (true when the camera has the region in use).
    virtual void writeRegion(RegionKind kind, const CameraControlRegion &region);
    virtual bool readRegion(RegionKind kind, int &x, int &y, int &width, int &height);
    // Current stream size, read under the lock (the capture thread writes it).
    CameraResolution currentResolution() const;
    // Frame rotation rule shared by frames and still pictures.
    static VideoFrame rotateForDisplay(const VideoFrame &frame, int rotate);
    // Closes the library handle when one is open; safe to call again.
    void releaseHandle();

    UsbOpenParams m_openParams;
    CameraHandle *m_handle = nullptr;
    CaptureContext m_captureContext{};
    SerialPortUpgrader *m_serialUpgrader = nullptr;
};
