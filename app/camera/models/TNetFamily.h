// The T-series network cameras of the second generation: T871NetCamera,
// T544NetCamera, T441NewNetCamera, T545NewNetCamera and its child
// T542NewNetCamera. Each decides from the firmware version which features
// it offers; their data is in SeriesTables.
#pragma once

#include "camera/models/SeriesNetCamera.h"

// Declares Qt camera classes that plug into SeriesNetCamera through overrides alone: one sets the
// model's defaults, one fills a caller's CameraInfo, and the applyControl and queryControl pair
// writes or reads a control picked by its id. None of the classes declares a data member, so the
// state they work on lives in their bases. Four derive directly from the series base; the last
// reuses its parent's filling and slots.
class T871NetCamera : public SeriesNetCamera
{
    Q_OBJECT

public:
    T871NetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
    bool isUpgradeSupported() override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};

class T544NetCamera : public SeriesNetCamera
{
    Q_OBJECT

public:
    T544NetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};

class T441NewNetCamera : public SeriesNetCamera
{
    Q_OBJECT

public:
    T441NewNetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};

class T545NewNetCamera : public SeriesNetCamera
{
    Q_OBJECT

public:
    T545NewNetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    // These regions and the gamma curve have slots of their own beside applyControl and
    // queryControl. T542NewNetCamera inherits them, so a change here reaches both models.
    void onSetExpRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onGetExpRegion() override;
    void onSetWBRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onGetWBRegion() override;
    void onSetGammaBezierCurve(const QVector<QPointF> &points) override;
    void onGetGammaBezierCurve() override;
};

class T542NewNetCamera : public T545NewNetCamera
{
    Q_OBJECT

public:
    T542NewNetCamera();

    // The parent's constructor runs before this class exists, so a virtual call made there cannot
    // reach this override.
    void initModelCapabilities() override;
};
