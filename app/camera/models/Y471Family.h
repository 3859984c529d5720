// The Y471 family of USB cameras: Y471Camera, the root of every Y model, and
// the models built on it directly or through one another (Y476, Y448, Y487,
// Y879, Y878, Y876, H572). A Y camera has no focus drive; it adds exposure
// gain unit and long exposure, gamma mode and curve, and scene presets to the
// USB camera. Each class takes its data from YFamilyTables.
#pragma once

#include "camera/UvcCamera.h"
#include "camera/models/SharedControlRows.h"
#include "camera/models/YFamilyTables.h"

class Y471Camera : public UvcCamera
{
    Q_OBJECT

public:
    Y471Camera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    void applySceneMode(CameraInfo &info, DisplayMode mode) override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetGammaBezierCurve(const QVector<QPointF> &points) override;
    void onGetGammaBezierCurve() override;
    void onResetBasicSettings() override;

protected:
    // Constructor steps 2 to 5 of a model: default row, gates, capture
    // table, model key. The caller then runs its own initModelCapabilities.
    void applyModelData(const models::YModel &model);
    // What a child's initModelCapabilities changes after its base's: the
    // default stream and its picture size.
    void applyModelDefaults(const models::YModel &model);
    // A child's fillCameraInfo after its base's: the family's extras its
    // row leaves out taken away.
    void finishFill(CameraInfo &info) const;
    // The Y471 scene table, then the model's scene-2 values.
    static void applySceneTable(CameraInfo &info, int mode, const models::YModel &model);
    // Colour controls off: the monochrome variant named by suffix "m".
    static void applyMonochromeVariant(CameraInfo &info);
    // The high-performance slot bodies of the Y571 and Y279 families, and
    // as rows for their applyControl and queryControl.
    void setHighPerformance(bool enable);
    void reportHighPerformance();
    static const models::SharedSetter<Y471Camera> kSetHighPerformance;
    static const models::SharedGetter<Y471Camera> kGetHighPerformance;

private:
    // The Y-family rule of fillCameraInfo, steps 4 to 14.
    void readExposure(CameraInfo &info);
    void readWhiteBalance(CameraInfo &info);
    void readImageValues(CameraInfo &info);
    void applyRanges(CameraInfo &info);
    void readGammaAndScene(CameraInfo &info);
    void checkRegion(CameraControlRegion &region, bool exposure, const CameraResolution &frame);
};

class Y476Camera : public Y471Camera
{
    Q_OBJECT

public:
    Y476Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    void applySceneMode(CameraInfo &info, DisplayMode mode) override;
};

class Y448Camera : public Y476Camera
{
    Q_OBJECT

public:
    Y448Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    void applySceneMode(CameraInfo &info, DisplayMode mode) override;
};

class Y487Camera : public Y448Camera
{
    Q_OBJECT

public:
    Y487Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    void applySceneMode(CameraInfo &info, DisplayMode mode) override;
};

class Y879Camera : public Y471Camera
{
    Q_OBJECT

public:
    Y879Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class Y878Camera : public Y879Camera
{
    Q_OBJECT

public:
    Y878Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class Y876Camera : public Y879Camera
{
    Q_OBJECT

public:
    Y876Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class H572Camera : public Y471Camera
{
    Q_OBJECT

public:
    H572Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    bool isSystemSupported() override;
};
