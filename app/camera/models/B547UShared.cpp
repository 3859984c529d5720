// The USB slot bodies that B547UCamera shares with the other USB models:
// focus mode, one-shot focus, focus value, motor centre, the debounced
// rectangle focus region, focus state, CAC, DRC and sharpness enhancement.
// Each works on the camera it is given, on that camera's own thread, and
// does nothing while the camera has no library handle.
#include "camera/models/B547UFamily.h"
#include "camera/models/ModelFrame.h"

#include <QDebug>
#include <QMutexLocker>
#include <QRect>

#include "camera/models/B547NetFamily.h"
#include "foundation/GeometryHelpers.h"

namespace {

template <typename T>
void store(QMutex &mutex, T &member, const T &value)
{
    QMutexLocker lock(&mutex);
    member = value;
}

} // namespace

int B547UCamera::fromLibraryFocusMode(int mode, int current)
{
    switch (mode) {
    case 0: return FocusModeManual;
    case 1: return FocusModeAuto;
    case 2: return FocusModeOnce;
    default: return current;
    }
}

void B547UCamera::sharedSetFocusMode(UvcCamera &camera, FocusMode mode, bool sendValue)
{
    CameraHandle *h = camera.m_handle;
    if (!h || mode == camera.m_camInfo.focus.mode)
        return;
    qDebug() << "onSetFocusMode:" << int(mode);
    store(camera.m_mutex, camera.m_camInfo.focus.mode, int(mode));
    if (mode == FocusModeAuto) {
        ktcam_set_focus_mode(h, 1);
    } else if (mode == FocusModeManual) {
        ktcam_set_focus_mode(h, 0);
        int value = camera.m_camInfo.focus.value.value;
        if (ktcam_get_focus(h, &value) == KTCAM_OK)
            store(camera.m_mutex, camera.m_camInfo.focus.value.value, value);
        if (sendValue)
            emit camera.sendFocusValue(camera.m_camInfo.focus.value.value);
    } else if (mode == FocusModeOnce) {
        ktcam_set_focus_mode(h, 2);
    }
}

void B547UCamera::sharedSetFocusOnce(UvcCamera &camera)
{
    if (!camera.m_handle || camera.m_camInfo.focus.mode != FocusModeOnce)
        return;
    qDebug() << "onSetFocusOnce";
    ktcam_set_focus_mode(camera.m_handle, 2);
}

void B547UCamera::sharedSetFocusValue(UvcCamera &camera, int value)
{
    if (!camera.m_handle || camera.m_camInfo.focus.mode != FocusModeManual ||
        value == camera.m_camInfo.focus.value.value)
        return;
    qDebug() << "onSetFocusValue" << value;
    store(camera.m_mutex, camera.m_camInfo.focus.value.value, value);
    ktcam_set_focus(camera.m_handle, value);
}

void B547UCamera::sharedSetMotorCenter(UvcCamera &camera)
{
    CameraHandle *h = camera.m_handle;
    if (!h)
        return;
    if (camera.m_camInfo.focus.mode != FocusModeManual)
        ktcam_set_focus_mode(h, 0);
    qDebug() << "onSetMotorCenter";
    const int centre = camera.m_camInfo.focus.value.max / 2;
    {
        QMutexLocker lock(&camera.m_mutex);
        camera.m_camInfo.focus.mode = FocusModeManual;
        camera.m_camInfo.focus.value.value = centre;
    }
    ktcam_set_focus(h, centre);
    emit camera.sendFocusValue(centre);
}

void B547UCamera::sharedSetFocusRegionV2(UvcCamera &camera, const CameraControlRegion &region)
{
    if (!camera.m_handle)
        return;
    const CameraResolution frame = camera.currentResolution();
    const QRect r =
        rotateRect(region.x, region.y, region.width, region.height, camera.m_camInfo.rotate, frame.width, frame.height);
    CameraControlRegion &stored = camera.m_camInfo.focus.regionV2;
    if (region.check == stored.check && region.displayRegion == stored.displayRegion &&
        r == QRect(stored.x, stored.y, stored.width, stored.height))
        return;
    {
        QMutexLocker lock(&camera.m_mutex);
        stored = models::regionAt(region, r);
    }
    UvcCamera *target = &camera;
    camera.regionDebounce(camera.m_focusRegionTimer, kRegionDelayMs, [target] { applyPendingFocusRegion(*target); })
        ->touch();
}

void B547UCamera::applyPendingFocusRegion(UvcCamera &camera)
{
    const CameraControlRegion &s = camera.m_camInfo.focus.regionV2;
    qDebug().nospace() << "onSetFocusRegion, enable=" << s.check << ",display=" << s.displayRegion << ", x=" << s.x
                       << ", y=" << s.y << ", width=" << s.width << ", height=" << s.height;
    // A camera closed meanwhile has no handle: the region is dropped.
    if (camera.m_handle)
        ktcam_set_focus_region_v3(camera.m_handle, s.check, s.x, s.y, s.width, s.height);
}

void B547UCamera::sharedGetFocusMode(UvcCamera &camera)
{
    if (!camera.m_handle)
        return;
    int value = 0;
    ktcam_get_focus_mode_ex(camera.m_handle, &value);
    store(camera.m_mutex, camera.m_camInfo.focus.mode, fromLibraryFocusMode(value, camera.m_camInfo.focus.mode));
    emit camera.sendFocusMode(static_cast<FocusMode>(camera.m_camInfo.focus.mode));
}

void B547UCamera::sharedGetFocusValue(UvcCamera &camera)
{
    if (!camera.m_handle)
        return;
    int value = camera.m_camInfo.focus.value.value;
    if (ktcam_get_focus(camera.m_handle, &value) == KTCAM_OK)
        store(camera.m_mutex, camera.m_camInfo.focus.value.value, value);
    emit camera.sendFocusValue(camera.m_camInfo.focus.value.value);
}

void B547UCamera::sharedGetFocusRegionV2(UvcCamera &camera)
{
    if (!camera.m_handle)
        return;
    CameraControlRegion r = camera.m_camInfo.focus.regionV2;
    int enable = 0;
    ktcam_get_focus_region_v3(camera.m_handle, &enable, &r.x, &r.y, &r.width, &r.height);
    r.check = enable == 1;
    if (!r.check)
        defaultFocusRegion(camera.m_openParams.resolution, r);
    store(camera.m_mutex, camera.m_camInfo.focus.regionV2, r);
    emit camera.sendFocusRegionV2(r.check, r.x, r.y, r.width, r.height);
}

void B547UCamera::sharedGetFocusState(UvcCamera &camera)
{
    if (!camera.m_handle || camera.m_camInfo.focus.regionVersion == 1)
        return;
    int state = -1;
    ktcam_get_focus_state(camera.m_handle, &state);
    emit camera.sendFocusState(state == 0);
}

void B547UCamera::sharedSetCACStatus(UvcCamera &camera, bool on)
{
    if (!camera.m_handle || on == camera.m_camInfo.cac)
        return;
    store(camera.m_mutex, camera.m_camInfo.cac, on);
    ktcam_set_cac(camera.m_handle, on ? 1 : 0);
}

void B547UCamera::sharedSetDRCValue(UvcCamera &camera, int value)
{
    if (!camera.m_handle || value == camera.m_camInfo.drc.value)
        return;
    store(camera.m_mutex, camera.m_camInfo.drc.value, value);
    ktcam_set_drc(camera.m_handle, value);
}

void B547UCamera::sharedSetSharpnessEnhancementStatus(UvcCamera &camera, bool on)
{
    if (!camera.m_handle || on == camera.m_camInfo.sharpnessEnhancement)
        return;
    qDebug() << "onSetSharpnessEnhancement:" << on;
    store(camera.m_mutex, camera.m_camInfo.sharpnessEnhancement, on);
    ktcam_set_sharpness_enhancement(camera.m_handle, on ? 1 : 0);
}

void B547UCamera::sharedGetSharpnessEnhancementStatus(UvcCamera &camera)
{
    if (!camera.m_handle)
        return;
    int value = 0;
    ktcam_get_sharpness_enhancement(camera.m_handle, &value);
    store(camera.m_mutex, camera.m_camInfo.sharpnessEnhancement, value == 1);
    emit camera.sendSharpnessEnhancementStatus(value == 1);
}
