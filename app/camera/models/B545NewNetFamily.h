// The B5xx second-generation network family: B545NewNetCamera and, differing
// only in data (B542 also in its scene defaults), B548NewNetCamera and
// B542NewNetCamera. The family gates its features by firmware version and
// collects quick region and gamma-curve changes before sending them.
// B545NewNetCamera also holds slot bodies that other network models share
// (grid focus region, scene mode, exposure and white-balance regions, gamma
// mode and curve, contrast enhancement): static functions on the camera
// they work for.
#pragma once

#include <QVector>
#include <QPointF>

#include "camera/NewNetCamera.h"
#include "camera/models/ModelFrame.h"
#include "camera/models/SharedControlRows.h"

class B545NewNetCamera : public NewNetCamera
{
    Q_OBJECT

public:
    B545NewNetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
    // From the region-gamma firmware on: the exposure and white-balance
    // regions read (at their default places when off) and the gamma mode.
    static void readRegionsAndGamma(NewNetCamera &camera, CameraInfo &info);

    static constexpr int kRegionDelayMs = 300;
    static constexpr int kCurveDelayMs = 200;

    // Shared bodies. The grid focus region ones serve both generations.
    static void sharedSetFocusRegionStatus(NetCamera &camera, bool enable);
    static void sharedSetFocusRegion(NetCamera &camera, bool display, int mode, int x, int y);
    static void sharedSetSceneMode(NewNetCamera &camera, DisplayMode mode, bool sendValue);
    static void sharedGetSceneMode(NewNetCamera &camera);
    static void sharedSetExpRegion(NewNetCamera &camera, bool enable, bool display, int x, int y, int width,
                                   int height);
    static void sharedSetWBRegion(NewNetCamera &camera, bool enable, bool display, int x, int y, int width,
                                  int height);
    static void applyPendingExposureRegion(NewNetCamera &camera);
    static void applyPendingWhiteBalanceRegion(NewNetCamera &camera);
    static void sharedGetExpRegion(NewNetCamera &camera);
    static void sharedGetWBRegion(NewNetCamera &camera);
    static void sharedSetGammaMode(NewNetCamera &camera, GammaMode mode, bool sendValue);
    static void sharedSetGammaBezierCurve(NewNetCamera &camera, const QVector<QPointF> &points);
    static void applyPendingGammaCurve(NewNetCamera &camera);
    static void sharedGetGammaMode(NewNetCamera &camera);
    static void sharedGetGammaBezierCurve(NewNetCamera &camera);
    static void sharedSetContrastEnhancementValue(NewNetCamera &camera, int value);
    static void sharedGetContrastEnhancementValue(NewNetCamera &camera);

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetFocusOnce() override;
    void onSetMotorCenter() override;
    void onSetFocusRegionV2(const CameraControlRegion &region) override;
    void onGetFocusRegionV2() override;
    void onSetFocusRegionStatus(bool enable) override;
    void onSetFocusRegion(bool display, int mode, int x, int y) override;
    void onGetFocusRegionStatus() override;
    void onGetFocusRegion() override;
    void onGetFocusState() override;
    void onSetExpRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onSetWBRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onGetExpRegion() override;
    void onGetWBRegion() override;
    void onSetGammaBezierCurve(const QVector<QPointF> &points) override;
    void onGetGammaBezierCurve() override;

protected:
    // Constructor steps after the base: row, table, key (the gates are the
    // family's, set by this class's constructor).
    void applyModelData(models::ModelRow row, const char *modelKey);
    void applyDefaultStream(int width, int height);
};

class B548NewNetCamera : public B545NewNetCamera
{
    Q_OBJECT

public:
    B548NewNetCamera();
    void initModelCapabilities() override;
};

class B542NewNetCamera : public B545NewNetCamera
{
    Q_OBJECT

public:
    B542NewNetCamera();
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
};

// The shared scene-mode, gamma-mode and contrast-enhancement bodies as
// rows, for the models that send them the same way.
namespace b545newnet {
inline constexpr models::SharedSetter<NewNetCamera> kSetSceneMode{
    CameraControl::SceneMode, [](NewNetCamera &c, const QVariant &v, ControlApply apply) {
        B545NewNetCamera::sharedSetSceneMode(c, static_cast<DisplayMode>(v.toInt()), apply == ControlApply::Send);
    }};
inline constexpr models::SharedSetter<NewNetCamera> kSetGammaMode{
    CameraControl::GammaMode, [](NewNetCamera &c, const QVariant &v, ControlApply apply) {
        B545NewNetCamera::sharedSetGammaMode(c, static_cast<GammaMode>(v.toInt()), apply == ControlApply::Send);
    }};
inline constexpr models::SharedGetter<NewNetCamera> kGetSceneMode{CameraControl::SceneMode,
                                                                 &B545NewNetCamera::sharedGetSceneMode};
inline constexpr models::SharedGetter<NewNetCamera> kGetGammaMode{CameraControl::GammaMode,
                                                                 &B545NewNetCamera::sharedGetGammaMode};
inline constexpr models::SharedSetter<NewNetCamera> kSetContrastEnhancement{
    CameraControl::ContrastEnhancement,
    [](NewNetCamera &c, const QVariant &v) { B545NewNetCamera::sharedSetContrastEnhancementValue(c, v.toInt()); }};
inline constexpr models::SharedGetter<NewNetCamera> kGetContrastEnhancement{
    CameraControl::ContrastEnhancement, &B545NewNetCamera::sharedGetContrastEnhancementValue};
} // namespace b545newnet
