// The network slot bodies that B547NetCamera shares with the other
// second-generation models: focus mode, value, one-shot focus, motor
// centre, the debounced rectangle focus region, focus state, CAC, DRC and
// sharpness enhancement. Each works on the camera it is given, on that
// camera's own thread.
#include "camera/models/B547NetFamily.h"
#include "camera/models/ModelFrame.h"

#include <QDebug>
#include <QMutexLocker>
#include <QRect>

#include <nlohmann/json.hpp>

#include "camera/NetCameraJson.h"
#include "foundation/GeometryHelpers.h"

namespace {

// A set-focus command carries the speed too, and the camera takes it: the
// one the camera reported, else the slowest.
int focusSpeed(const CameraInfo &info)
{
    return info.focus.speed.value > 0 ? info.focus.speed.value : 1;
}

template <typename T>
void store(QMutex &mutex, T &member, const T &value)
{
    QMutexLocker lock(&mutex);
    member = value;
}

} // namespace

void B547NetCamera::sharedSetFocusMode(NewNetCamera &camera, FocusMode mode, bool sendValue)
{
    const int protocolMode = toNetFocusMode(mode);
    if (mode == camera.m_camInfo.focus.mode || protocolMode == -1)
        return;
    store(camera.m_mutex, camera.m_camInfo.focus.mode, int(mode));
    // The other modes keep the position the camera holds (a scheme's value
    // follows its mode).
    int value = camera.m_camInfo.focus.value.value;
    if (mode == FocusModeManual) {
        value = camera.getFocusValue();
        store(camera.m_mutex, camera.m_camInfo.focus.value.value, value);
        qDebug() << "focusValue: " << value;
        if (sendValue)
            emit camera.sendFocusValue(value);
    }
    camera.setFocus(protocolMode, value, focusSpeed(camera.m_camInfo));
}

void B547NetCamera::sharedSetFocusValue(NewNetCamera &camera, int value)
{
    if (value == camera.m_camInfo.focus.value.value)
        return;
    // Outside manual focus the camera keeps the position for when the lens
    // is next moved by hand; it goes with the mode in force.
    const int protocolMode = toNetFocusMode(static_cast<FocusMode>(camera.m_camInfo.focus.mode));
    if (protocolMode == -1)
        return;
    store(camera.m_mutex, camera.m_camInfo.focus.value.value, value);
    camera.setFocus(protocolMode, value, focusSpeed(camera.m_camInfo));
}

void B547NetCamera::sharedSetFocusOnce(NewNetCamera &camera)
{
    if (camera.m_camInfo.focus.mode != FocusModeOnce) {
        qDebug() << "Net camera, current mode can not trigger once focus.";
        return;
    }
    camera.setFocus(toNetFocusMode(FocusModeOnce), camera.m_camInfo.focus.value.value, focusSpeed(camera.m_camInfo));
}

void B547NetCamera::sharedSetMotorCenter(NewNetCamera &camera)
{
    CameraInfo &info = camera.m_camInfo;
    const int value = info.focus.value.max / 2;
    {
        QMutexLocker lock(&camera.m_mutex);
        info.focus.mode = FocusModeManual;
        info.focus.value.value = value;
    }
    camera.setFocus(toNetFocusMode(FocusModeManual), value, focusSpeed(info));
    emit camera.sendFocusValue(value);
}

void B547NetCamera::sharedSetFocusRegionV2(NewNetCamera &camera, const CameraControlRegion &region)
{
    CameraResolution frame;
    {
        // The capture thread writes the stream fields.
        QMutexLocker lock(&camera.m_mutex);
        frame = camera.m_camInfo.captureCapability.resolution;
    }
    const QRect r =
        rotateRect(region.x, region.y, region.width, region.height, camera.m_camInfo.rotate, frame.width, frame.height);
    CameraControlRegion &stored = camera.m_camInfo.focus.regionV2;
    if (region.check == stored.check && region.displayRegion == stored.displayRegion &&
        r == QRect(stored.x, stored.y, stored.width, stored.height))
        return;
    qDebug().nospace() << "onSetFocusRegionV2 (Rotated): enable=" << region.check
                       << ", display=" << region.displayRegion << ", x=" << r.x() << ", y=" << r.y()
                       << ", width=" << r.width() << ", height=" << r.height();
    {
        QMutexLocker lock(&camera.m_mutex);
        stored = models::regionAt(region, r);
    }
    NewNetCamera *target = &camera;
    camera.regionDebounce(camera.m_focusRegionTimer, kRegionDelayMs, [target] { applyPendingFocusRegion(*target); })
        ->touch();
}

void B547NetCamera::applyPendingFocusRegion(NewNetCamera &camera)
{
    const CameraControlRegion &r = camera.m_camInfo.focus.regionV2;
    camera.setFocusRegionV2(r.check, r.x, r.y, r.width, r.height);
}

void B547NetCamera::sharedGetFocusMode(NewNetCamera &camera)
{
    const auto mode = static_cast<FocusMode>(fromNetFocusMode(camera.getFocusMode()));
    store(camera.m_mutex, camera.m_camInfo.focus.mode, int(mode));
    emit camera.sendFocusMode(mode);
}

void B547NetCamera::sharedGetFocusValue(NewNetCamera &camera)
{
    const int value = camera.getFocusValue();
    if (value == -1)
        return;
    store(camera.m_mutex, camera.m_camInfo.focus.value.value, value);
    emit camera.sendFocusValue(value);
}

void B547NetCamera::sharedGetFocusRegionV2(NewNetCamera &camera)
{
    // The request runs without the lock so the capture thread is not held
    // up by the network.
    CameraInfo fresh;
    {
        QMutexLocker lock(&camera.m_mutex);
        fresh = camera.m_camInfo;
    }
    camera.updateFocusRegion(fresh);
    CameraControlRegion &r = fresh.focus.regionV2;
    if (!r.check) {
        defaultFocusRegion(camera.storedOpenParams().resolution, r);
        r.displayRegion = true;
    }
    {
        QMutexLocker lock(&camera.m_mutex);
        camera.m_camInfo.focus.regionV2 = r;
    }
    emit camera.sendFocusRegionV2(r.check, r.x, r.y, r.width, r.height);
}

void B547NetCamera::sharedGetFocusState(NewNetCamera &camera)
{
    if (camera.m_camInfo.focus.regionVersion == 1)
        return;
    const Json reply = camera.getRequest(camera.queryRequest("get_focus_state", true));
    if (reply.is_null())
        return;
    try {
        const Json &focusing = netjson::body(reply, "get_focus_state").at("focusing");
        if (!focusing.is_boolean())
            throw Json::type_error::create(302, std::string("type must be boolean, but is ") + focusing.type_name(),
                                           &focusing);
        emit camera.sendFocusState(focusing.get<bool>());
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getFocusState throw an error:" << e.what();
    }
}

void B547NetCamera::sharedSetCACStatus(NewNetCamera &camera, bool on)
{
    if (on == camera.m_camInfo.cac)
        return;
    store(camera.m_mutex, camera.m_camInfo.cac, on);
    camera.sendImageSwitches();
}

void B547NetCamera::sharedGetCACStatus(NewNetCamera &camera)
{
    const bool on = camera.getCACStatus();
    store(camera.m_mutex, camera.m_camInfo.cac, on);
    emit camera.sendCACStatus(on);
}

void B547NetCamera::sharedSetDRCValue(NewNetCamera &camera, int value)
{
    if (value == camera.m_camInfo.drc.value)
        return;
    store(camera.m_mutex, camera.m_camInfo.drc.value, value);
    camera.sendImageValues();
}

void B547NetCamera::sharedGetDRCValue(NewNetCamera &camera)
{
    const int value = camera.getDRCValue();
    store(camera.m_mutex, camera.m_camInfo.drc.value, value);
    emit camera.sendDRCValue(value);
}

void B547NetCamera::sharedSetSharpnessEnhancementStatus(NewNetCamera &camera, bool on)
{
    if (on == camera.m_camInfo.sharpnessEnhancement)
        return;
    store(camera.m_mutex, camera.m_camInfo.sharpnessEnhancement, on);
    camera.sendImageSwitches();
}

void B547NetCamera::sharedGetSharpnessEnhancementStatus(NewNetCamera &camera)
{
    const bool on = camera.getEnhanceStatus();
    store(camera.m_mutex, camera.m_camInfo.sharpnessEnhancement, on);
    emit camera.sendSharpnessEnhancementStatus(on);
}
