// The V878 family of USB cameras: V878UCamera (motorised zoom of 144 optical
// steps, focus motor with a focus grid, defog, digital zoom beyond the
// optical range) and its children V448UCamera (130 optical steps) and
// V442UCamera. They take their capture table from the device.
#pragma once

#include "camera/models/SeriesUsbCamera.h"

class V878UCamera : public SeriesUsbCamera
{
    Q_OBJECT

public:
    V878UCamera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    void getCameraVideoCapabilities() override;
    // Streams only over a link faster than USB 2.0.
    bool checkUsbConnection() override;

public slots:
    void onSetFocusAdd() override;
    void onSetFocusSub() override;
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetFocusRegionStatus(bool enable) override;
    void onSetFocusRegion(bool display, int mode, int x, int y) override;
    void onCalibrateCurve() override;
    void onValidateCurve() override;
};

class V448UCamera : public V878UCamera
{
    Q_OBJECT

public:
    V448UCamera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    bool checkUsbConnection() override;
};

class V442UCamera : public V878UCamera
{
    Q_OBJECT

public:
    V442UCamera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    bool checkUsbConnection() override;
};
