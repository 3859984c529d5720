// The V848 family of motorised zoom and focus cameras: the USB models
// V848UCamera, V488UCamera and V482UCamera and the second-generation network
// models V848NetCamera, V488NetCamera and V482NetCamera. They add a focus
// speed, stepped focus, a two-segment zoom scale with digital zoom, defog,
// a distance sensor (from firmware 1.1.0) and, over USB, the focus-curve
// calibration. Their data is in SeriesTables.
#pragma once

#include "camera/models/SeriesNetCamera.h"
#include "camera/models/SeriesUsbCamera.h"

class V848UCamera : public SeriesUsbCamera
{
    Q_OBJECT

public:
    V848UCamera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;

public slots:
    void onSetFocusAdd() override;
    void onSetFocusSub() override;
    void onSetFocusOnce() override;
    void onSetFocusRegionV2(const CameraControlRegion &region) override;
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetZoomRelativeValue(int value) override;
    void onGetFocusRegionV2() override;
    void onGetFocusState() override;
    void onGetZoomRelativeValue(int &value) override;
    void onCalibrateCurve() override;
    void onValidateCurve() override;
    void onGetTofDistance() override;
};

class V488UCamera : public V848UCamera
{
    Q_OBJECT

public:
    V488UCamera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class V482UCamera : public V848UCamera
{
    Q_OBJECT

public:
    V482UCamera();
    void initModelCapabilities() override;
};

class V848NetCamera : public SeriesNetCamera
{
    Q_OBJECT

public:
    V848NetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;

public slots:
    void onSetFocusAdd() override;
    void onSetFocusSub() override;
    void onSetFocusOnce() override;
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetFocusRegionV2(const CameraControlRegion &region) override;
    void onSetZoomRelativeValue(int value) override;
    void onGetFocusRegionV2() override;
    void onGetFocusState() override;
    void onGetZoomRelativeValue(int &value) override;
    void onGetTofDistance() override;

private:
    void stepFocus(int direction);
};

class V488NetCamera : public V848NetCamera
{
    Q_OBJECT

public:
    V488NetCamera();
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
};

class V482NetCamera : public V848NetCamera
{
    Q_OBJECT

public:
    V482NetCamera();
    void initModelCapabilities() override;
};
