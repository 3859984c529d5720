// The B547 USB family: B547UCamera and B544UCamera, which differs only in
// its row (product id), model key and default stream. B547UCamera also holds the
// focus, motor-centre, debounced focus-region, CAC, DRC and
// sharpness-enhancement slot bodies that many USB models share: each is a
// static function on the camera it works for, which those models call from
// their own slots. Every body does nothing while the camera is not open.
#pragma once

#include "camera/UvcCamera.h"
#include "camera/models/SharedControlRows.h"

class B547UCamera : public UvcCamera
{
    Q_OBJECT

public:
    B547UCamera();

    bool isSystemSupported() override;
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;

    static constexpr int kRegionDelayMs = 300;

    // The shared bodies.
    static void sharedSetFocusMode(UvcCamera &camera, FocusMode mode, bool sendValue);
    static void sharedSetFocusOnce(UvcCamera &camera);
    static void sharedSetFocusValue(UvcCamera &camera, int value);
    static void sharedSetMotorCenter(UvcCamera &camera);
    static void sharedSetFocusRegionV2(UvcCamera &camera, const CameraControlRegion &region);
    // The debounce's send: the region stored at that moment.
    static void applyPendingFocusRegion(UvcCamera &camera);
    static void sharedGetFocusMode(UvcCamera &camera);
    static void sharedGetFocusValue(UvcCamera &camera);
    static void sharedGetFocusRegionV2(UvcCamera &camera);
    static void sharedGetFocusState(UvcCamera &camera);
    static void sharedSetCACStatus(UvcCamera &camera, bool on);
    static void sharedSetDRCValue(UvcCamera &camera, int value);
    static void sharedSetSharpnessEnhancementStatus(UvcCamera &camera, bool on);
    static void sharedGetSharpnessEnhancementStatus(UvcCamera &camera);

    // The library's focus mode (0 manual, 1 automatic, 2 one-shot) as the
    // program's; another value keeps current.
    static int fromLibraryFocusMode(int mode, int current);

public slots:
    void onSetFocusOnce() override;
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetMotorCenter() override;
    void onSetFocusRegionV2(const CameraControlRegion &region) override;
    void onGetFocusRegionV2() override;
    void onGetFocusState() override;

protected:
    // Constructor steps after the base: row, gates, table, key.
    void applyModelData(const char *modelKey);
};

class B544UCamera : public B547UCamera
{
    Q_OBJECT

public:
    B544UCamera();

    void initModelCapabilities() override;
};

// The shared bodies as rows, for the models that send these ids the same way.
namespace b547u {
inline constexpr models::SharedSetter<UvcCamera> kSetFocusMode{
    CameraControl::FocusMode, [](UvcCamera &c, const QVariant &v, ControlApply apply) {
        B547UCamera::sharedSetFocusMode(c, static_cast<FocusMode>(v.toInt()), apply == ControlApply::Send);
    }};
inline constexpr models::SharedSetter<UvcCamera> kSetFocusValue{
    CameraControl::FocusValue, [](UvcCamera &c, const QVariant &v) { B547UCamera::sharedSetFocusValue(c, v.toInt()); }};
inline constexpr models::SharedSetter<UvcCamera> kSetCac{
    CameraControl::Cac, [](UvcCamera &c, const QVariant &v) { B547UCamera::sharedSetCACStatus(c, v.toBool()); }};
inline constexpr models::SharedSetter<UvcCamera> kSetDrc{
    CameraControl::Drc, [](UvcCamera &c, const QVariant &v) { B547UCamera::sharedSetDRCValue(c, v.toInt()); }};
inline constexpr models::SharedSetter<UvcCamera> kSetSharpnessEnhancement{
    CameraControl::SharpnessEnhancement,
    [](UvcCamera &c, const QVariant &v) { B547UCamera::sharedSetSharpnessEnhancementStatus(c, v.toBool()); }};

inline constexpr models::SharedGetter<UvcCamera> kGetFocusMode{CameraControl::FocusMode,
                                                              &B547UCamera::sharedGetFocusMode};
inline constexpr models::SharedGetter<UvcCamera> kGetFocusValue{CameraControl::FocusValue,
                                                               &B547UCamera::sharedGetFocusValue};
inline constexpr models::SharedGetter<UvcCamera> kGetSharpnessEnhancement{
    CameraControl::SharpnessEnhancement, &B547UCamera::sharedGetSharpnessEnhancementStatus};
} // namespace b547u
