// The T-series USB cameras: T481UCamera (4K, scene modes, CAC level,
// contrast enhancement) with its repeat C976UCamera under another product
// id, T871UCamera (4K, fewer features) and T544UCamera (Full HD with
// sharpness enhancement). Their data is in SeriesTables.
#pragma once

#include "camera/models/SeriesUsbCamera.h"

class T481UCamera : public SeriesUsbCamera
{
    Q_OBJECT

public:
    T481UCamera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};

class C976UCamera : public T481UCamera
{
    Q_OBJECT

public:
    C976UCamera();
};

class T871UCamera : public SeriesUsbCamera
{
    Q_OBJECT

public:
    T871UCamera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};

class T544UCamera : public SeriesUsbCamera
{
    Q_OBJECT

public:
    T544UCamera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    bool isSystemSupported() override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};
