// The Y571 and Y279 families: model data, scene-2 defaults, the
// high-performance mode, and the Y571 region writes held back after a flip
// or mirror change.
#include "camera/models/Y571Family.h"

#include "camera/models/ModelClasses.h"

#include <QDateTime>
#include <QDebug>

using namespace models;

namespace {
// A region write starts at most this long after the flip or mirror change
// that moved the picture under it (the region debounce period).
constexpr qint64 kSkipWindowMs = 300;
} // namespace

// ---- Y571Camera ----------------------------------------------------------------------

Y571Camera::Y571Camera()
{
    APPLY_MODEL_GATES(Y571Camera);
    applyModelData(kY571);
    // The class name on the call spells out that this class's version runs: a virtual call in a
    // constructor doesn't reach a child. Each child therefore repeats the three steps with its own
    // record after this constructor has finished.
    Y571Camera::initModelCapabilities();
}

bool Y571Camera::isSystemSupported()
{
    return true;
}

bool Y571Camera::fillCameraInfo(CameraInfo &info)
{
    Y471Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void Y571Camera::initModelCapabilities()
{
    Y471Camera::initModelCapabilities();
    applyModelDefaults(kY571);
}

// Y572, Y579 and Y576 inherit this, so their scene 2 takes kY571's pair, 140 and 200. Their own
// records hold the same pair; a child with other values needs its own override, as Y271 has.
void Y571Camera::applySceneMode(CameraInfo &info, DisplayMode mode)
{
    applySceneTable(info, mode, kY571);
}

// m_regionClock, when set, replaces wall time. Arming and expiry both read the time here, so the
// age they compute stays on one clock.
qint64 Y571Camera::now() const
{
    return m_regionClock ? m_regionClock() : QDateTime::currentMSecsSinceEpoch();
}

void Y571Camera::armRegionSkip()
{
    // Both flags share one time stamp, so a mirror change soon after a flip restarts the period
    // for both kinds of region.
    m_skipExpRegionWrite = true;
    m_skipWbRegionWrite = true;
    m_skipArmedAt = now();
}

void Y571Camera::dropStaleSkip(bool &skip)
{
    // The comparison is strict: a skip armed at 1000 still holds at 1300 and falls at 1301.
    // writeRegion doesn't look at the age, so the region slots call this before they hand over to
    // the base.
    if (skip && now() - m_skipArmedAt > kSkipWindowMs)
        skip = false;
}

void Y571Camera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::Flip: {
        const bool enable = value.toBool();
        UvcCamera::applyControl(CameraControl::Flip, enable, apply);
        // Arming follows the base call, so the period counts from the end of that call and a
        // region write made inside it can't use up the new skip.
        armRegionSkip();
        return;
    }
    case CameraControl::Mirror: {
        const bool enable = value.toBool();
        UvcCamera::applyControl(CameraControl::Mirror, enable, apply);
        armRegionSkip();
        return;
    }
    default:
        break;
    }
    if (!models::applyShared(*this, id, value, {kSetHighPerformance}))
        Y471Camera::applyControl(id, value, apply);
}

void Y571Camera::onSetExpRegion(bool enable, bool display, int x, int y, int width, int height)
{
    // Metering regions mean something only to the automatic exposure.
    if (!m_handle || !m_camInfo.exposure.region.enable || m_camInfo.exposure.mode != ExposureModeAuto)
        return;
    dropStaleSkip(m_skipExpRegionWrite);
    UvcCamera::onSetExpRegion(enable, display, x, y, width, height);
}

void Y571Camera::onSetWBRegion(bool enable, bool display, int x, int y, int width, int height)
{
    // Unlike the exposure slot, this one tests no mode. Returning here leaves an armed skip as it
    // is.
    if (!m_handle || !m_camInfo.whiteBalance.region.enable)
        return;
    dropStaleSkip(m_skipWbRegionWrite);
    UvcCamera::onSetWBRegion(enable, display, x, y, width, height);
}

void Y571Camera::writeRegion(RegionKind kind, const CameraControlRegion &region)
{
    bool &skip = kind == RegionKind::Exposure ? m_skipExpRegionWrite : m_skipWbRegionWrite;
    const bool skipped = skip;
    // Cleared before the test, so one arming holds back at most one write of each kind. After a
    // flip, the first exposure write is dropped, not queued, and the second goes through, while
    // the white balance flag stays set for its own first write.
    skip = false;
    if (skipped) {
        qDebug() << "Region write after a flip or mirror change skipped";
        return;
    }
    UvcCamera::writeRegion(kind, region);
}

void Y571Camera::queryControl(CameraControl id)
{
    if (!models::queryShared(*this, id, {kGetHighPerformance}))
        Y471Camera::queryControl(id);
}

// ---- Y571 children ---------------------------------------------------------------------

Y572Camera::Y572Camera()
{
    APPLY_MODEL_GATES(Y572Camera);
    applyModelData(kY572);
    Y572Camera::initModelCapabilities();
}

bool Y572Camera::fillCameraInfo(CameraInfo &info)
{
    Y571Camera::fillCameraInfo(info);
    finishFill(info);
    // The match is exact and case-sensitive. It comes after the inherited fill, so nothing in that
    // fill can undo the monochrome changes.
    if (info.modelSuffix == QLatin1String("m"))
        applyMonochromeVariant(info);
    return true;
}

void Y572Camera::initModelCapabilities()
{
    Y571Camera::initModelCapabilities();
    // The record's defaults come last because the base call has just set Y571's: 3072x2048 at 30
    // gives way to 2048x2048 at 25.
    applyModelDefaults(kY572);
}

Y579Camera::Y579Camera()
{
    APPLY_MODEL_GATES(Y579Camera);
    applyModelData(kY579);
    Y579Camera::initModelCapabilities();
}

bool Y579Camera::fillCameraInfo(CameraInfo &info)
{
    Y571Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void Y579Camera::initModelCapabilities()
{
    Y571Camera::initModelCapabilities();
    applyModelDefaults(kY579);
}

Y576Camera::Y576Camera()
{
    APPLY_MODEL_GATES(Y576Camera);
    applyModelData(kY576);
    Y576Camera::initModelCapabilities();
}

bool Y576Camera::fillCameraInfo(CameraInfo &info)
{
    Y571Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void Y576Camera::initModelCapabilities()
{
    Y571Camera::initModelCapabilities();
    applyModelDefaults(kY576);
}

// ---- Y279 family -----------------------------------------------------------------------

Y279Camera::Y279Camera()
{
    APPLY_MODEL_GATES(Y279Camera);
    applyModelData(kY279);
    Y279Camera::initModelCapabilities();
}

bool Y279Camera::isSystemSupported()
{
    return true;
}

bool Y279Camera::fillCameraInfo(CameraInfo &info)
{
    Y471Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void Y279Camera::initModelCapabilities()
{
    Y471Camera::initModelCapabilities();
    applyModelDefaults(kY279);
}

void Y279Camera::applySceneMode(CameraInfo &info, DisplayMode mode)
{
    applySceneTable(info, mode, kY279);
}

// Flip and mirror have no case here: they take the ordinary path, and this family holds back no
// region write after them.
void Y279Camera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, {kSetHighPerformance}))
        Y471Camera::applyControl(id, value, apply);
}

void Y279Camera::queryControl(CameraControl id)
{
    if (!models::queryShared(*this, id, {kGetHighPerformance}))
        Y471Camera::queryControl(id);
}

Y271Camera::Y271Camera()
{
    APPLY_MODEL_GATES(Y271Camera);
    applyModelData(kY271);
    Y271Camera::initModelCapabilities();
}

bool Y271Camera::fillCameraInfo(CameraInfo &info)
{
    Y279Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void Y271Camera::initModelCapabilities()
{
    Y279Camera::initModelCapabilities();
    applyModelDefaults(kY271);
}

void Y271Camera::applySceneMode(CameraInfo &info, DisplayMode mode)
{
    // Without this override Y271 would inherit kY279's 145 and 220 in place of its own 140 and
    // 200.
    applySceneTable(info, mode, kY271);
}

#include "moc_Y571Family.cpp"
