// Slot bodies of the B5xx second-generation family that other network
// models share: the grid focus region (both generations), scene mode,
// exposure and white-balance regions collected before sending, gamma mode
// and curve, contrast enhancement; and the family's own focus reads.
#include "camera/models/B545NewNetFamily.h"

#include <QDebug>
#include <QMutexLocker>
#include <QRect>
#include <QTimer>

#include <nlohmann/json.hpp>

#include "camera/NetCameraJson.h"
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

// ---- grid focus region ----------------------------------------------------------------

void B545NewNetCamera::sharedSetFocusRegionStatus(NetCamera &camera, bool enable)
{
    FocusGridRegion &g = camera.m_camInfo.focus.region;
    if (enable == g.check)
        return;
    store(camera.m_mutex, g.check, enable);
    camera.setFocusRegion(enable, g.x.value, g.y.value, g.mode);
}

void B545NewNetCamera::sharedSetFocusRegion(NetCamera &camera, bool display, int mode, int x, int y)
{
    FocusGridRegion &g = camera.m_camInfo.focus.region;
    if (!g.check)
        return;
    QMutexLocker lock(&camera.m_mutex);
    g.displayRegion = display;
    if (mode == g.mode && x == g.x.value && y == g.y.value)
        return;
    g.mode = mode;
    g.x.value = x;
    g.y.value = y;
    lock.unlock();
    camera.setFocusRegion(g.check, x, y, mode);
}

void B545NewNetCamera::onGetFocusRegionStatus()
{
    const Json reply = getImgRoiJson();
    try {
        const bool enable = netjson::toBool(netjson::body(reply, "get_roi").at("roi"));
        store(m_mutex, m_camInfo.focus.region.check, enable);
        qDebug() << "onGetFocusRegionStatus. enable=" << enable;
        emit sendFocusRegionStatus(enable);
    } catch (const Json::exception &e) {
        qWarning().noquote() << "onGetFocusRegionStatus failed, " << e.what();
    }
}

void B545NewNetCamera::onGetFocusRegion()
{
    const Json reply = getImgRoiJson();
    FocusGridRegion &g = m_camInfo.focus.region;
    // Members read before an error keep their new values.
    try {
        const Json &roi = netjson::body(reply, "get_roi");
        store(m_mutex, g.mode, netjson::toInt(roi.at("roi_mode")));
        store(m_mutex, g.x.value, netjson::toInt(roi.at("roi_x")));
        store(m_mutex, g.y.value, netjson::toInt(roi.at("roi_y")));
    } catch (const Json::exception &e) {
        qWarning().noquote() << "onGetFocusRegion failed, " << e.what();
        return;
    }
    qDebug().nospace() << "onGetFocusRegion. mode=" << g.mode << ", x=" << g.x.value << ", y=" << g.y.value;
    emit sendFocusRegion(g.mode, g.x.value, g.y.value);
}

void B545NewNetCamera::queryControl(CameraControl id)
{
    // The focus value is read and stored here rather than by the shared body.
    if (id == CameraControl::FocusValue) {
        const int value = getFocusValue();
        store(m_mutex, m_camInfo.focus.value.value, value);
        emit sendFocusValue(value);
        return;
    }
    if (!models::queryShared(*this, id,
                             {b547net::kGetFocusMode, b545newnet::kGetSceneMode, b545newnet::kGetGammaMode,
                              b547net::kGetCac, b547net::kGetDrc, b545newnet::kGetContrastEnhancement}))
        NewNetCamera::queryControl(id);
}

// ---- scene mode -------------------------------------------------------------------------

void B545NewNetCamera::sharedSetSceneMode(NewNetCamera &camera, DisplayMode mode, bool sendValue)
{
    CameraInfo &info = camera.m_camInfo;
    if (mode != info.sceneMode) {
        qDebug() << "onSetSceneMode:" << int(mode);
        {
            QMutexLocker lock(&camera.m_mutex);
            info.sceneMode = mode;
            camera.applySceneMode(info, mode);
        }
        camera.setImgMode(mode);
    }
    if (sendValue)
        camera.reportNetScenePresetDefaults();
}

void B545NewNetCamera::sharedGetSceneMode(NewNetCamera &camera)
{
    const auto mode = static_cast<DisplayMode>(camera.getSceneMode());
    {
        QMutexLocker lock(&camera.m_mutex);
        camera.m_camInfo.sceneMode = mode;
        camera.applySceneMode(camera.m_camInfo, mode);
    }
    emit camera.sendSceneModeValue(mode);
}

// ---- exposure and white-balance regions ------------------------------------------------------

namespace {

// Stores a region change turned into the camera's orientation; false when
// nothing changed or the camera does not offer the region.
bool storeRegion(CameraInfo &info, QMutex &mutex, CameraControlRegion &stored, const char *slot, bool enable,
                 bool display, int x, int y, int width, int height)
{
    if (!stored.enable)
        return false;
    CameraResolution frame;
    {
        QMutexLocker lock(&mutex);
        frame = info.captureCapability.resolution;
    }
    const QRect r = rotateRect(x, y, width, height, info.rotate, frame.width, frame.height);
    if (enable == stored.check && display == stored.displayRegion &&
        r == QRect(stored.x, stored.y, stored.width, stored.height))
        return false;
    qDebug().nospace() << slot << ": enable=" << enable << ", display=" << display << ", x=" << r.x()
                       << ", y=" << r.y() << ", width=" << r.width() << ", height=" << r.height();
    QMutexLocker lock(&mutex);
    stored.check = enable;
    stored.displayRegion = display;
    stored.x = r.x();
    stored.y = r.y();
    stored.width = r.width();
    stored.height = r.height();
    return true;
}

} // namespace

void B545NewNetCamera::sharedSetExpRegion(NewNetCamera &camera, bool enable, bool display, int x, int y, int width,
                                          int height)
{
    if (!storeRegion(camera.m_camInfo, camera.m_mutex, camera.m_camInfo.exposure.region, "onSetExpRegion", enable,
                     display, x, y, width, height))
        return;
    NewNetCamera *target = &camera;
    camera.regionDebounce(camera.m_expRegionTimer, kRegionDelayMs, [target] { applyPendingExposureRegion(*target); })
        ->touch();
}

void B545NewNetCamera::sharedSetWBRegion(NewNetCamera &camera, bool enable, bool display, int x, int y, int width,
                                         int height)
{
    if (!storeRegion(camera.m_camInfo, camera.m_mutex, camera.m_camInfo.whiteBalance.region, "onSetWBRegion", enable,
                     display, x, y, width, height))
        return;
    NewNetCamera *target = &camera;
    camera.regionDebounce(camera.m_wbRegionTimer, kRegionDelayMs,
                          [target] { applyPendingWhiteBalanceRegion(*target); })
        ->touch();
}

void B545NewNetCamera::applyPendingExposureRegion(NewNetCamera &camera)
{
    const CameraControlRegion &r = camera.m_camInfo.exposure.region;
    camera.setExposureRegion(r.check, r.x, r.y, r.width, r.height);
}

void B545NewNetCamera::applyPendingWhiteBalanceRegion(NewNetCamera &camera)
{
    const CameraControlRegion &r = camera.m_camInfo.whiteBalance.region;
    camera.setWhiteBalanceRegion(r.check, r.x, r.y, r.width, r.height);
}

void B545NewNetCamera::sharedGetExpRegion(NewNetCamera &camera)
{
    CameraInfo fresh = camera.getCameraInfo();
    camera.updateExposureRegion(fresh);
    CameraControlRegion &r = fresh.exposure.region;
    if (!r.check)
        defaultExposureRegion(r);
    store(camera.m_mutex, camera.m_camInfo.exposure.region, r);
    emit camera.sendExpRegion(r.check, r.x, r.y, r.width, r.height);
}

void B545NewNetCamera::sharedGetWBRegion(NewNetCamera &camera)
{
    CameraInfo fresh = camera.getCameraInfo();
    camera.updateWhiteBalanceRegion(fresh);
    CameraControlRegion &r = fresh.whiteBalance.region;
    if (!r.check)
        defaultWhiteBalanceRegion(r);
    store(camera.m_mutex, camera.m_camInfo.whiteBalance.region, r);
    emit camera.sendWBRegion(r.check, r.x, r.y, r.width, r.height);
}

// ---- gamma mode and curve ------------------------------------------------------------------------

namespace {

void takeGamma(QMutex &mutex, const CameraInfo &from, CameraInfo &to)
{
    QMutexLocker lock(&mutex);
    to.gammaMode = from.gammaMode;
    to.gammaCurve = from.gammaCurve;
}

} // namespace

void B545NewNetCamera::sharedSetGammaMode(NewNetCamera &camera, GammaMode mode, bool sendValue)
{
    CameraInfo &info = camera.m_camInfo;
    if (mode == info.gammaMode)
        return;
    qDebug() << "onSetGammaMode" << int(mode);
    store(camera.m_mutex, info.gammaMode, int(mode));
    camera.setGamma(mode, info.gammaCurve);
    if (mode == GammaModeValue) {
        store(camera.m_mutex, info.gamma.value, camera.getGammaValue());
    } else {
        CameraInfo fresh = camera.getCameraInfo();
        camera.updateGamma(fresh);
        takeGamma(camera.m_mutex, fresh, info);
    }
    if (!sendValue)
        return;
    if (mode == GammaModeValue)
        emit camera.sendGammaValue(info.gamma.value);
    else
        emit camera.sendGammaBezierCurve(info.gammaCurve);
}

void B545NewNetCamera::sharedSetGammaBezierCurve(NewNetCamera &camera, const QVector<QPointF> &points)
{
    qDebug() << "onSetGammaBezierCurve";
    store(camera.m_mutex, camera.m_camInfo.gammaCurve, points);
    QTimer *&timer = camera.m_gammaCurveTimer;
    if (!timer) {
        timer = new QTimer(&camera);
        timer->setSingleShot(true);
        timer->setInterval(kCurveDelayMs);
        NewNetCamera *target = &camera;
        QObject::connect(timer, &QTimer::timeout, &camera, [target] { applyPendingGammaCurve(*target); });
    }
    if (!timer->isActive())
        timer->start();
}

void B545NewNetCamera::applyPendingGammaCurve(NewNetCamera &camera)
{
    camera.setGamma(camera.m_camInfo.gammaMode, camera.m_camInfo.gammaCurve);
}

void B545NewNetCamera::sharedGetGammaMode(NewNetCamera &camera)
{
    CameraInfo fresh = camera.getCameraInfo();
    camera.updateGamma(fresh);
    takeGamma(camera.m_mutex, fresh, camera.m_camInfo);
    emit camera.sendGammaMode(static_cast<GammaMode>(fresh.gammaMode));
}

void B545NewNetCamera::sharedGetGammaBezierCurve(NewNetCamera &camera)
{
    CameraInfo fresh = camera.getCameraInfo();
    camera.updateGamma(fresh);
    takeGamma(camera.m_mutex, fresh, camera.m_camInfo);
    emit camera.sendGammaBezierCurve(fresh.gammaCurve);
}

// ---- contrast enhancement ---------------------------------------------------------------------------

void B545NewNetCamera::sharedSetContrastEnhancementValue(NewNetCamera &camera, int value)
{
    if (value == camera.m_camInfo.contrastEnhancement.value)
        return;
    store(camera.m_mutex, camera.m_camInfo.contrastEnhancement.value, value);
    camera.sendImageValues();
}

void B545NewNetCamera::sharedGetContrastEnhancementValue(NewNetCamera &camera)
{
    const int value = camera.getContrastEnhanceValue();
    store(camera.m_mutex, camera.m_camInfo.contrastEnhancement.value, value);
    emit camera.sendContrastEnhancementValue(value);
}
