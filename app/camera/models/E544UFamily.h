// The E5xx USB family: E544UCamera (the base that reads and drives every
// E5xx USB camera: focus motor, motorised zoom, ring light), and the models
// that differ from it only in data: E548, E545, E542 and E584, and through
// E584UCamera (no focus) E588, E585 and E582.
#pragma once

#include "camera/UvcCamera.h"
#include "camera/models/E5xxTables.h"

class E544UCamera : public UvcCamera
{
    Q_OBJECT

public:
    E544UCamera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;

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
    void onGetFocusRegion() override;
    void onGetFocusRegionV2() override;
    void onGetFocusState() override;
    void onGetZoomRelativeValue(int &value) override;
    void onGetLedInfo() override;

protected:
    // Constructor steps after the base: row, table, key. Gates are set by
    // each constructor.
    void applyModelData(const models::E5xxModel &model, const char *modelKey);
    void applyDefaultStream(const models::CapabilityRow &row);
    // fillCameraInfo's last step of a model: the "l" lens variant when
    // offered, else the model's calibration lengths.
    static void finishFill(CameraInfo &info, double baseLength, bool lensVariant);

private:
    void readFocus(CameraInfo &info);
    void readZoom(CameraInfo &info);
    void readImage(CameraInfo &info);
    // Refreshes the listed ring-light parts from the camera.
    void readLeds(LedInfo &led);
};

class E548UCamera : public E544UCamera
{
    Q_OBJECT

public:
    E548UCamera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class E545UCamera : public E544UCamera
{
    Q_OBJECT

public:
    E545UCamera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class E542UCamera : public E544UCamera
{
    Q_OBJECT

public:
    E542UCamera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

// The E584 line reports no focus, and its basic reset leaves focus alone.
class E584UCamera : public E544UCamera
{
    Q_OBJECT

public:
    E584UCamera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;

public slots:
    void onResetBasicSettings() override;
};

class E588UCamera : public E584UCamera
{
    Q_OBJECT

public:
    E588UCamera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class E585UCamera : public E584UCamera
{
    Q_OBJECT

public:
    E585UCamera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class E582UCamera : public E584UCamera
{
    Q_OBJECT

public:
    E582UCamera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};
