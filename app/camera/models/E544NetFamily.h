// The E5xx network family: E544NetCamera (second protocol generation, the
// base that reads and drives every E5xx network camera), E548UNetCamera, and
// the models that differ from it only in data: E548, E545, E542 and E584,
// and through E584NetCamera (no focus) E588, E585 and E582.
#pragma once

#include "camera/NewNetCamera.h"
#include "camera/models/E5xxTables.h"

class E544NetCamera : public NewNetCamera
{
    Q_OBJECT

public:
    E544NetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;

    // The focus region, LED and zoom-scale rules of getNetCameraInfo after
    // the camera was read; used by the E5xx models' own fills.
    void applyFamilyFlags(CameraInfo &info) const;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetFocusOnce() override;
    void onSetMotorCenter() override;
    void onSetFocusRegionStatus(bool enable) override;
    void onSetFocusRegion(bool display, int mode, int x, int y) override;
    void onSetFocusRegionV2(const CameraControlRegion &region) override;
    void onSetZoomRelativeValue(int value) override;
    void onSetLed(int partIndex, int level) override;
    void onSetAllLed(int up, int left, int right, int down) override;
    void onResetBasicSettings() override;
    void onGetFocusRegionStatus() override;
    void onGetFocusRegion() override;
    void onGetFocusRegionV2() override;
    void onGetFocusState() override;
    void onGetZoomRelativeValue(int &value) override;
    void onGetLedInfo() override;

protected:
    // Constructor steps after the base: row, table, key.
    void applyModelData(const models::E5xxModel &model, const char *modelKey);
    // initModelCapabilities after the base's: the model's default stream.
    void applyDefaultStream(const models::CapabilityRow &row);
    // getNetCameraInfo's last steps of a model: the "l" lens variant when
    // offered, else the model's calibration lengths.
    static void applyLengths(CameraInfo &info, double baseLength, bool lensVariant);
};

class E548UNetCamera : public E544NetCamera
{
    Q_OBJECT

public:
    E548UNetCamera();
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
};

class E548NetCamera : public E544NetCamera
{
    Q_OBJECT

public:
    E548NetCamera();
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
};

class E545NetCamera : public E544NetCamera
{
    Q_OBJECT

public:
    E545NetCamera();
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
};

class E542NetCamera : public E544NetCamera
{
    Q_OBJECT

public:
    E542NetCamera();
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
};

// The E584 line reports no focus, and its basic reset leaves focus alone.
class E584NetCamera : public E544NetCamera
{
    Q_OBJECT

public:
    E584NetCamera();
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;

public slots:
    void onResetBasicSettings() override;
};

class E588NetCamera : public E584NetCamera
{
    Q_OBJECT

public:
    E588NetCamera();
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
};

class E585NetCamera : public E584NetCamera
{
    Q_OBJECT

public:
    E585NetCamera();
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
};

class E582NetCamera : public E584NetCamera
{
    Q_OBJECT

public:
    E582NetCamera();
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
};
