// GenericCamera: the USB camera of a product id no model class claims. It
// knows nothing of its device in advance: when the camera information is
// filled it reads the camera's feature-support list, then the current
// values of exactly the features switched on, then an optional zoom
// description of "CameraZoomConfiguration.json", and its control slots work
// within what it learnt.
#pragma once

#include "camera/UvcCamera.h"

class QJsonObject;

class GenericCamera : public UvcCamera
{
    Q_OBJECT

public:
    // pid: the product id parsed from the device path, or -1.
    explicit GenericCamera(int pid);
    ~GenericCamera() override;

    // "b549" for 0xB549: a series letter and the low 12 bits in hexadecimal.
    static QString modelKey(int pid);
    // The default camera-table row of a camera of unknown model (USB or
    // network).
    static QString defaultRowSql();
    // Features the program provides on any camera of unknown model
    // (histogram, black balance, negative, region of interest, flat field).
    static void enableProgramFeatures(CameraInfo &info);

    bool isSystemSupported() override;
    bool checkUpgradeFileName(const QString &fileName) override;
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    void applySceneMode(CameraInfo &info, DisplayMode mode) override;

    QString cameraName() const { return m_cameraName; }

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetFocusAdd() override;
    void onSetFocusSub() override;
    void onSetFocusOnce() override;
    void onSetZoomRelativeValue(int direction) override;
    void onSetFocusRegionStatus(bool enable) override;
    void onSetFocusRegion(bool display, int mode, int x, int y) override;
    void onSetFocusRegionV2(const CameraControlRegion &region) override;
    void onSetMotorCenter() override;
    void onResetBasicSettings() override;
    void onSetLed(int part, int level) override;
    void onSetAllLed(int up, int left, int right, int down) override;
    void onSetGammaBezierCurve(const QVector<QPointF> &points) override;
    void onGetFocusRegion() override;
    void onGetFocusRegionV2() override;
    void onGetFocusState() override;
    void onGetTofDistance() override;
    void onGetLedInfo() override;
    void onGetGammaBezierCurve() override;

protected:
    // Y-series models speak the first region protocol, the others the second
    // one, which carries the region's switch.
    void writeRegion(RegionKind kind, const CameraControlRegion &region) override;
    bool readRegion(RegionKind kind, int &x, int &y, int &width, int &height) override;

private:
    // Support-list reading, one feature group each (discovery).
    void readFocus(CameraInfo &info, const QByteArray &support);
    void readZoom(CameraInfo &info, const QByteArray &support);
    void applyZoomConfiguration(CameraInfo &info, const QJsonObject &config);
    void readLeds(CameraInfo &info);
    void readExposure(CameraInfo &info, const QByteArray &support);
    void readWhiteBalance(CameraInfo &info, const QByteArray &support);
    // One region's switch and rectangle at discovery, by the newest of the
    // two region protocols the support list offers; off and default when the
    // region is not in use.
    void readRegionAtDiscovery(RegionKind kind, CameraControlRegion &region, bool second, bool first,
                               const CameraResolution &frame);
    void readGammaCurve(QVector<QPointF> &curve, bool failedGivesDefault);
    void splitZoomPosition(CameraInfo &info, int position);

    int m_pid = -1;
    QString m_modelKey;
    QString m_cameraName;
    CameraInfo m_sceneBaseInfo;
};
