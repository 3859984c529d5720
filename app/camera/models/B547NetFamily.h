// The B547 network family: B547NetCamera (second protocol generation) and
// B544NetCamera, which differs only in its data. B547NetCamera also holds
// the focus, motor-centre, CAC, DRC and sharpness-enhancement slot bodies
// that many second-generation network models share: each is a static
// function on the camera it works for, which those models call from their
// own slots.
#pragma once

#include "camera/NewNetCamera.h"
#include "camera/models/SharedControlRows.h"

class B547NetCamera : public NewNetCamera
{
    Q_OBJECT

public:
    B547NetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;

    // Quick region changes go out once, this long after the first.
    static constexpr int kRegionDelayMs = 300;

    // The shared bodies.
    static void sharedSetFocusMode(NewNetCamera &camera, FocusMode mode, bool sendValue);
    static void sharedSetFocusValue(NewNetCamera &camera, int value);
    static void sharedSetFocusOnce(NewNetCamera &camera);
    static void sharedSetMotorCenter(NewNetCamera &camera);
    static void sharedSetFocusRegionV2(NewNetCamera &camera, const CameraControlRegion &region);
    // The debounce's send: the region stored at that moment.
    static void applyPendingFocusRegion(NewNetCamera &camera);
    static void sharedGetFocusMode(NewNetCamera &camera);
    static void sharedGetFocusValue(NewNetCamera &camera);
    static void sharedGetFocusRegionV2(NewNetCamera &camera);
    static void sharedGetFocusState(NewNetCamera &camera);
    static void sharedSetCACStatus(NewNetCamera &camera, bool on);
    static void sharedGetCACStatus(NewNetCamera &camera);
    static void sharedSetDRCValue(NewNetCamera &camera, int value);
    static void sharedGetDRCValue(NewNetCamera &camera);
    static void sharedSetSharpnessEnhancementStatus(NewNetCamera &camera, bool on);
    static void sharedGetSharpnessEnhancementStatus(NewNetCamera &camera);

    // The B547 default information (USB and network) for the stream that
    // d already holds.
    static void applyB547Defaults(CameraInfo &d, const QObject &camera);

    // Display rule of a rectangle focus region read from the camera: an
    // enabled hidden region stays hidden; otherwise it is shown, and a
    // disabled one becomes the centred default region of frame.
    static void applyRegionDisplayRule(CameraControlRegion &region, const CameraResolution &frame);

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetFocusOnce() override;
    void onSetMotorCenter() override;
    void onSetFocusRegionV2(const CameraControlRegion &region) override;
    void onGetFocusRegionV2() override;
    void onGetFocusState() override;
};

class B544NetCamera : public B547NetCamera
{
    Q_OBJECT

public:
    B544NetCamera();

    void initModelCapabilities() override;
};

// The shared bodies as rows, for the models that send these ids the same way.
namespace b547net {
inline constexpr models::SharedSetter<NewNetCamera> kSetFocusMode{
    CameraControl::FocusMode, [](NewNetCamera &c, const QVariant &v, ControlApply apply) {
        B547NetCamera::sharedSetFocusMode(c, static_cast<FocusMode>(v.toInt()), apply == ControlApply::Send);
    }};
inline constexpr models::SharedSetter<NewNetCamera> kSetFocusValue{
    CameraControl::FocusValue,
    [](NewNetCamera &c, const QVariant &v) { B547NetCamera::sharedSetFocusValue(c, v.toInt()); }};
inline constexpr models::SharedSetter<NewNetCamera> kSetCac{
    CameraControl::Cac, [](NewNetCamera &c, const QVariant &v) { B547NetCamera::sharedSetCACStatus(c, v.toBool()); }};
inline constexpr models::SharedSetter<NewNetCamera> kSetDrc{
    CameraControl::Drc, [](NewNetCamera &c, const QVariant &v) { B547NetCamera::sharedSetDRCValue(c, v.toInt()); }};
inline constexpr models::SharedSetter<NewNetCamera> kSetSharpnessEnhancement{
    CameraControl::SharpnessEnhancement,
    [](NewNetCamera &c, const QVariant &v) { B547NetCamera::sharedSetSharpnessEnhancementStatus(c, v.toBool()); }};

inline constexpr models::SharedGetter<NewNetCamera> kGetFocusMode{CameraControl::FocusMode,
                                                                 &B547NetCamera::sharedGetFocusMode};
inline constexpr models::SharedGetter<NewNetCamera> kGetFocusValue{CameraControl::FocusValue,
                                                                  &B547NetCamera::sharedGetFocusValue};
inline constexpr models::SharedGetter<NewNetCamera> kGetCac{CameraControl::Cac, &B547NetCamera::sharedGetCACStatus};
inline constexpr models::SharedGetter<NewNetCamera> kGetDrc{CameraControl::Drc, &B547NetCamera::sharedGetDRCValue};
inline constexpr models::SharedGetter<NewNetCamera> kGetSharpnessEnhancement{
    CameraControl::SharpnessEnhancement, &B547NetCamera::sharedGetSharpnessEnhancementStatus};
} // namespace b547net
