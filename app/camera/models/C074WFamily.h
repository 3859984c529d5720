// The C074W camera in its two forms: C074WNetCamera (first-generation
// network camera) and C074WUCamera (USB), both with a CAC level and scene
// modes from firmware 1.0.2 on; the USB form takes its capture table from
// the device.
#pragma once

#include "camera/NetCamera.h"
#include "camera/models/SeriesUsbCamera.h"

class C074WNetCamera : public NetCamera
{
    Q_OBJECT

public:
    C074WNetCamera();

    void initModelCapabilities() override;
    void getCameraVideoCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};

class C074WUCamera : public SeriesUsbCamera
{
    Q_OBJECT

public:
    C074WUCamera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    void getCameraVideoCapabilities() override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};
