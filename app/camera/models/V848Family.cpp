// Construction, camera information and slots of the V848 family.
#include "camera/models/V848Family.h"

#include "camera/models/B547NetFamily.h"
#include "camera/models/B547UFamily.h"
#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/SeriesDefaults.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

using namespace models;

namespace {

// The distance sensor's scales: shown 0..1000, in focus 100..1000, with the
// auxiliary objective 100..240.
void applyTofRanges(CameraInfo &info)
{
    // Claims support outright. The network fill leaves it at that, while the USB fill goes on to
    // replace the flag with the outcome of its distance read.
    info.tofSupported = true;
    info.tofMinDistance = 0;
    info.tofMaxDistance = 1000;
    info.tofInFocusLow = 100;
    info.tofInFocusHigh = 1000;
    info.tofAuxiliaryLow = 100;
    info.tofAuxiliaryHigh = 240;
}

// A region in use stays as the camera has it; otherwise it is drawn at the
// default place.
void applyFocusRegionDisplay(CameraInfo &info, bool enabled)
{
    CameraControlRegion &r = info.focus.regionV2;
    // A camera whose area cannot be selected counts as having its region in use, so its rectangle
    // is never replaced by the default one. With a selectable area, check is simply enabled.
    r.check = enabled || !info.focus.areaSelectable;
    if (r.check && !r.displayRegion)
        return;
    // Reached when the region is off, or when it is on and already displayed. With enabled false
    // and a selectable area, check is false: the region becomes visible and gets the default
    // rectangle for the current resolution, so captureCapability.resolution has to be filled in
    // before this call.
    r.displayRegion = true;
    if (!r.check)
        BaseCamera::defaultFocusRegion(info.captureCapability.resolution, r);
}

} // namespace

// ---- V848UCamera ----------------------------------------------------------------------

V848UCamera::V848UCamera()
{
    APPLY_MODEL_GATES(V848UCamera);
    applyModelData(kV848U);
    // While this constructor runs, the V488UCamera or V482UCamera part of an object does not exist
    // yet and its override cannot be reached. Each subclass constructor therefore repeats these
    // three steps with its own gates and data.
    V848UCamera::initModelCapabilities();
}

void V848UCamera::initModelCapabilities()
{
    applyDefaultStream(kV848U);
    models::applyClassControls(m_modelDefaults, *this);
}

bool V848UCamera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    CameraHandle *h = m_handle;
    APPLY_MODEL_FLAGS(info, V848UCamera, Fill);
    readVersionText(info, "V848 suffix=");
    FocusInfo &f = info.focus;
    f.regionVersion = 2;

    // One scratch value for the reads below that take it: a failed read
    // gives the value of the read before.
    int scratch = 0;
    // Without a focus answer the whole block is skipped, and mode, speed and region stay as the
    // earlier steps left them.
    f.value.supported = ktcam_get_focus(h, &scratch) == KTCAM_OK;
    if (f.value.supported) {
        f.value.value = scratch;
        int mode = 0;
        ktcam_get_focus_mode_ex(h, &mode);
        // The camera's codes are 0 for manual, 1 for auto and 2 for once. Any other answer matches
        // no branch and leaves f.mode unchanged.
        if (mode == 0)
            f.mode = FocusModeManual;
        else if (mode == 1)
            f.mode = FocusModeAuto;
        else if (mode == 2)
            f.mode = FocusModeOnce;
        f.manualSupported = false; // focus steps instead of a position slider
        f.absolute = false;
        f.onceSupported = true;
        f.areaSelectable = true;
        f.speed.supported = ktcam_get_focus_speed(h, &scratch) == KTCAM_OK;
        f.speed.value = scratch;
        qDebug() << "V848U get focus speed=" << f.speed.value;
        int enable = 0;
        CameraControlRegion &r = f.regionV2;
        // Two different facts meet here: r.enable records that the camera answered the region
        // call, while the local enable is the camera's own switch. Just the latter, when exactly
        // 1, marks the region as in use below.
        r.enable = ktcam_get_focus_region_v3(h, &enable, &r.x, &r.y, &r.width, &r.height) == KTCAM_OK;
        qDebug().nospace() << "V848U get focus region v3, enable=" << enable << ", x=" << r.x << ", y=" << r.y
                           << ", width=" << r.width << ", height=" << r.height;
        // Has to follow the region read, because for an unused region it writes the default
        // rectangle over the one just read.
        applyFocusRegionDisplay(info, enable == 1);
    }

    const bool zoomRead = ktcam_get_zoom(h, &scratch) == KTCAM_OK;
    info.zoom.supported = zoomRead;
    info.dzoom.supported = zoomRead;
    // The camera reports one position that covers both segments: the part up to zoom.max is
    // optical and the rest digital. Were zoom.max 60, position 75 would give zoom 60 and dzoom 15,
    // and position 40 would give 40 and 0. The maximum must be set before this line, and
    // zoom.value before the next.
    info.zoom.value = std::min(scratch, info.zoom.max);
    info.dzoom.value = scratch - info.zoom.value;
    applyV848ZoomScale(info);
    mapDigitalZoomUi(info);
    qDebug().nospace() << "V848U zoom=" << info.zoom.value << ", dzoom=" << info.dzoom.value
                       << ", dzoom uiCur=" << info.dzoom.uiValue;

    ExposureInfo &e = info.exposure;
    e.supported = ktcam_get_exposure_mode(h, &scratch) == KTCAM_OK;
    // Compensation, time and gain are asked for just when the mode read succeeds. Mode 1 is auto
    // and any other answer counts as manual; white balance below follows the same pattern.
    if (e.supported) {
        e.mode = scratch == 1 ? ExposureModeAuto : ExposureModeManual;
        e.brightness.supported = ktcam_get_exposure_compensation(h, &e.brightness.value) == KTCAM_OK;
        e.time.supported = ktcam_get_exposure_time(h, &e.time.value) == KTCAM_OK;
        e.gain.supported = ktcam_get_exposure_gain(h, &e.gain.value) == KTCAM_OK;
        models::setTimeUnit(e);
    }
    WhiteBalanceInfo &w = info.whiteBalance;
    w.supported = ktcam_get_white_balance_mode(h, &scratch) == KTCAM_OK;
    if (w.supported) {
        w.mode = scratch == 1 ? WbModeAuto : WbModeManual;
        w.red.supported = ktcam_get_white_balance_component_red(h, &w.red.value) == KTCAM_OK;
        w.green.supported = ktcam_get_white_balance_component_green(h, &w.green.value) == KTCAM_OK;
        w.blue.supported = ktcam_get_white_balance_component_blue(h, &w.blue.value) == KTCAM_OK;
    }
    // Pairs each getter with the range it fills, so the loop treats these controls alike: the
    // value goes straight into the range and the call's result becomes its supported flag. Another
    // plain image control needs just one more row.
    const struct
    {
        int (*getter)(CameraHandle *, int *);
        ControlRange *range;
    } image[] = {{ktcam_get_hue, &info.hue},
                 {ktcam_get_saturation, &info.saturation},
                 {ktcam_get_contrast, &info.contrast},
                 {ktcam_get_sharpness, &info.sharpness},
                 {ktcam_get_gamma, &info.gamma}};
    for (const auto &v : image)
        v.range->supported = v.getter(h, &v.range->value) == KTCAM_OK;
    // Monochrome has no read of its own. It follows from saturation, so the loop must have run
    // first: saturation 0 gives true, any other value false.
    info.monochromeSupported = info.saturation.supported;
    info.monochrome = info.saturation.value == 0;

    ktcam_get_flip(h, &scratch);
    // For this and the switches below, exactly 1 means true and any other number false.
    info.flip = scratch == 1;
    ktcam_get_mirror(h, &scratch);
    info.mirror = scratch == 1;
    info.powerlineFrequencySupported = ktcam_get_power_line_frequency(h, &scratch) == KTCAM_OK;
    info.powerlineFrequency = scratch == 1;
    applyDrcRange(info, *this);
    // The supported flag is decided by this read, whatever applyDrcRange left in it, so the range
    // has to be applied first.
    info.drc.supported = ktcam_get_drc(h, &info.drc.value) == KTCAM_OK;
    info.cacSupported = ktcam_get_cac(h, &scratch) == KTCAM_OK;
    info.cac = scratch == 1;
    info.defogSupported = ktcam_get_defog(h, &scratch) == KTCAM_OK;
    info.defog = scratch == 1;

    if (info.firmwareVersion >= m_tofVersion) {
        const bool read = ktcam_get_distance(h, &scratch) == KTCAM_OK;
        applyTofRanges(info);
        // Has to come after applyTofRanges, which sets the flag to true; the other way round a
        // failed read would still be shown as a working sensor.
        info.tofSupported = read;
        info.tofDistance = scratch;
    }
    // Failed reads show up as cleared supported flags in info, not in the result: this method has
    // no path that returns false.
    return true;
}

// B547UCamera is not a direct base of this class, so its shared code is handed the camera as an
// argument. A change to those functions reaches this family too.
void V848UCamera::onSetFocusOnce() { B547UCamera::sharedSetFocusOnce(*this); }
void V848UCamera::onGetFocusRegionV2() { B547UCamera::sharedGetFocusRegionV2(*this); }
void V848UCamera::onGetFocusState() { B547UCamera::sharedGetFocusState(*this); }
void V848UCamera::onSetFocusAdd() { stepFocus(true); }
void V848UCamera::onSetFocusSub() { stepFocus(false); }
void V848UCamera::onSetFocusRegionV2(const CameraControlRegion &region) { setFocusRegionRect(region); }
void V848UCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    // The lists are tried in order and the first that handles the id ends the search; an id in
    // neither goes to the base class. The apply argument is passed to the focus mode list and the
    // base, but not to the second list. queryControl walks its lists the same way.
    if (!models::applyShared(*this, id, value, apply, {b547u::kSetFocusMode})
        && !models::applyShared(*this, id, value, {kSetZoom, kSetDigitalZoom, kSetDefog, kSetFocusSpeed}))
        SeriesUsbCamera::applyControl(id, value, apply);
}

void V848UCamera::onSetZoomRelativeValue(int value) { setZoomRelative(value); }
void V848UCamera::queryControl(CameraControl id)
{
    if (!models::queryShared(*this, id, {b547u::kGetFocusMode})
        && !models::queryShared(*this, id, {kGetZoom, kGetDigitalZoom, kGetDefog, kGetFocusSpeed}))
        SeriesUsbCamera::queryControl(id);
}

void V848UCamera::onGetZoomRelativeValue(int &value) { getZoomRelative(value); }
void V848UCamera::onCalibrateCurve() { calibrateCurve(); }
void V848UCamera::onValidateCurve() { validateCurve(); }
void V848UCamera::onGetTofDistance() { getTofDistance(); }

V488UCamera::V488UCamera()
{
    APPLY_MODEL_GATES(V488UCamera);
    applyModelData(kV488U);
    V488UCamera::initModelCapabilities();
}

void V488UCamera::initModelCapabilities()
{
    V848UCamera::initModelCapabilities();
    // Comes after the parent's version, which sets the stream of kV848U; in the other order that
    // stream would win.
    applyDefaultStream(kV488U);
}

bool V488UCamera::fillCameraInfo(CameraInfo &info)
{
    // Must run before the two zoom steps below, because the parent applies the V848 zoom scale and
    // the digital zoom mapping that this model then overrides.
    V848UCamera::fillCameraInfo(info);
    applyOpenZoomSegment(info);
    info.dzoom.uiMapped = false;
    return true;
}

V482UCamera::V482UCamera()
{
    APPLY_MODEL_GATES(V482UCamera);
    applyModelData(kV482U);
    V482UCamera::initModelCapabilities();
}

void V482UCamera::initModelCapabilities()
{
    // This class has no fillCameraInfo of its own, so unlike V488UCamera it keeps the parent's
    // zoom scale and mapped digital zoom.
    V848UCamera::initModelCapabilities();
    applyDefaultStream(kV482U);
}

// ---- V848NetCamera --------------------------------------------------------------------

V848NetCamera::V848NetCamera()
{
    APPLY_MODEL_GATES(V848NetCamera);
    applyModelData(kV848Net);
    V848NetCamera::initModelCapabilities();
}

void V848NetCamera::initModelCapabilities()
{
    models::setDefaultStream(m_modelDefaults, kV848Net.defaultStream);
    models::applyClassControls(m_modelDefaults, *this);
}

void V848NetCamera::getNetCameraInfo(CameraInfo &info)
{
    readImageAbility(info);
    readMotorAbility(info);
    updateImageValues(info);
    updateImageBools(info);
    updateFocus(info);
    updateZoom(info);
    info.focus.regionVersion = 2;
    updateFocusRegion(info);
    updateExposure(info);
    updateWhiteBalance(info);
    info.defog = getDefogStatus();

    applyV848ZoomScale(info);
    mapDigitalZoomUi(info);
    qDebug().nospace() << "V848Net zoom=" << info.zoom.value << ", dzoom=" << info.dzoom.value
                       << ", dzoom uiCur=" << info.dzoom.uiValue;

    FocusInfo &f = info.focus;
    APPLY_MODEL_FLAGS(info, V848NetCamera, Focus);
    // Assigned after the flags, so it holds whatever they set.
    f.absolute = false;
    qDebug().nospace() << "V848Net get focus speed=" << f.speed.value << ", min=" << f.speed.min
                       << ", max=" << f.speed.max << ", def=" << f.speed.defaultValue;
    // Reads check as the region's on state and then rewrites it from that state and
    // areaSelectable. It must therefore follow updateFocusRegion and the focus flags.
    applyFocusRegionDisplay(info, f.regionV2.check);

    APPLY_MODEL_FLAGS(info, V848NetCamera, Fill);
    info.zoomValueOffset = 0.0;
    info.monochrome = info.saturation.value == 0;
    // A choice needs at least two entries: an empty list or a single capability gives false.
    info.formatSelectable = info.captureCapabilities.size() > 1;
    models::setTimeUnit(info.exposure);

    // Here the firmware version alone decides support, since the distance call returns a plain
    // number with no success flag. Below the gate the distance fields stay as they came in.
    if (info.firmwareVersion >= m_tofVersion) {
        applyTofRanges(info);
        info.tofDistance = NewNetCamera::getTofDistance();
    }
}

// Sends a relative move, 1 for add and -1 for sub, so no target position has to be worked out
// here. Outside manual mode the step is logged and dropped, and nothing reaches the camera.
void V848NetCamera::stepFocus(int direction)
{
    if (m_camInfo.focus.mode != FocusModeManual) {
        qDebug() << "New net camera, current mode can not change focus value.";
        return;
    }
    qDebug() << (direction > 0 ? "onSetFocusAdd" : "onSetFocusSub");
    setFocusRelative(direction);
}

void V848NetCamera::onSetFocusAdd() { stepFocus(1); }
void V848NetCamera::onSetFocusSub() { stepFocus(-1); }

void V848NetCamera::onSetFocusOnce()
{
    // Works just when once mode is already selected; in another mode the request is dropped
    // instead of switching the mode.
    if (m_camInfo.focus.mode != FocusModeOnce) {
        qDebug() << "Net camera, current mode can not trigger once focus.";
        return;
    }
    qDebug() << "onSetFocusOnce";
    // Sending the once mode again is the trigger. The call carries mode, position and speed
    // together, so the last two are repeated from the cache.
    setFocus(toNetFocusMode(FocusModeOnce), m_camInfo.focus.value.value, m_camInfo.focus.speed.value);
}

void V848NetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (models::applyShared(*this, id, value, {kSetCac, kSetDrc}) ||
        models::applyShared(*this, id, value, apply, {kSetFocusModeWithValue}))
        return;
    switch (id) {
    case CameraControl::FocusSpeed: {
        const int speed = value.toInt();
        // A speed equal to the cached one is not sent again.
        if (speed == m_camInfo.focus.speed.value)
            return;
        qDebug() << "onSetFocusSpeed:" << speed;
        {
            // The inner block ends the lock before setFocus, so other threads that need m_mutex do
            // not wait for the camera call.
            QMutexLocker lock(&m_mutex);
            m_camInfo.focus.speed.value = speed;
        }
        setFocus(toNetFocusMode(m_camInfo.focus.mode), m_camInfo.focus.value.value, speed);
        return;
    }
    case CameraControl::Zoom:
        // The flag tells the segments apart: false moves the optical position, true the digital
        // one.
        setZoomPosition(false, value.toInt());
        return;
    case CameraControl::DigitalZoom:
        setZoomPosition(true, value.toInt());
        return;
    case CameraControl::Defog: {
        const bool enable = value.toBool();
        if (enable == m_camInfo.defog)
            return;
        qDebug() << "onSetDefogStatus:" << enable;
        {
            QMutexLocker lock(&m_mutex);
            // The cache holds the requested state before the camera is told. A later Defog query
            // replaces it with what the camera reports.
            m_camInfo.defog = enable;
        }
        setMotorDemist(enable);
        return;
    }
    default:
        break;
    }
    SeriesNetCamera::applyControl(id, value, apply);
}

void V848NetCamera::onSetFocusRegionV2(const CameraControlRegion &region)
{
    if (sameRegion(region, m_camInfo.focus.regionV2))
        return;
    {
        QMutexLocker lock(&m_mutex);
        // Stored before the timer is touched, because the delayed function receives just the
        // camera object and no region. When several regions arrive within the delay, the last one
        // is what the cache holds.
        m_camInfo.focus.regionV2 = region;
    }
    regionDebounce(m_focusRegionTimer, B547NetCamera::kRegionDelayMs,
                   [this] { B547NetCamera::applyPendingFocusRegion(*this); })
        ->touch();
}

void V848NetCamera::onSetZoomRelativeValue(int value)
{
    qDebug() << "onSetZoomRelativeValue:" << value;
    // The digital position and the zoom speed are repeated from the cache. Neither cached zoom
    // value changes here; onGetZoomRelativeValue refreshes both from the camera.
    setZoom(m_camInfo.dzoom.value, value, m_camInfo.zoomSpeed.value, 2);
}

void V848NetCamera::onGetFocusRegionV2() { B547NetCamera::sharedGetFocusRegionV2(*this); }
void V848NetCamera::onGetFocusState() { B547NetCamera::sharedGetFocusState(*this); }
void V848NetCamera::queryControl(CameraControl id)
{
    if (models::queryShared(*this, id, {b547net::kGetFocusMode, b547net::kGetCac, b547net::kGetDrc}))
        return;
    switch (id) {
    case CameraControl::Zoom:
        reportZoom();
        return;
    case CameraControl::DigitalZoom:
        reportDigitalZoom();
        return;
    case CameraControl::Defog: {
        // The camera is asked before the lock is taken and the signal is sent after it is
        // released. A directly connected slot runs inside emit, and one that took the same
        // non-recursive mutex would otherwise block forever. The FocusSpeed case and
        // onGetTofDistance keep this order too.
        const bool on = getDefogStatus();
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.defog = on;
        }
        emit sendDefogStatus(on);
        return;
    }
    case CameraControl::FocusSpeed: {
        const int value = getFocusSpeed();
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.focus.speed.value = value;
        }
        emit sendFocusSpeed(value);
        return;
    }
    default:
        break;
    }
    SeriesNetCamera::queryControl(id);
}

void V848NetCamera::onGetZoomRelativeValue(int &value)
{
    // Each segment is capped at its own maximum before the two are added. With maxima of 60 and
    // 40, readings of 75 and 10 give 60 and 10, so value becomes 70 and not 85.
    const int zoom = std::min(getZoomValue(), m_camInfo.zoom.max);
    const int dzoom = std::min(getDZoomValue(), m_camInfo.dzoom.max);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.zoom.value = zoom;
        m_camInfo.dzoom.value = dzoom;
    }
    value = zoom + dzoom;
    qDebug().nospace() << "onGetZoomRelativeValue zoom=" << zoom << ", dzoom=" << dzoom << ", value=" << value;
}

void V848NetCamera::onGetTofDistance()
{
    const int value = NewNetCamera::getTofDistance();
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.tofDistance = value;
    }
    emit sendTofDistance(value);
}

V488NetCamera::V488NetCamera()
{
    APPLY_MODEL_GATES(V488NetCamera);
    applyModelData(kV488Net);
    V488NetCamera::initModelCapabilities();
}

void V488NetCamera::initModelCapabilities()
{
    V848NetCamera::initModelCapabilities();
    // Replaces the stream the parent has just set, so it has to stay last.
    models::setDefaultStream(m_modelDefaults, kV488Net.defaultStream);
}

void V488NetCamera::getNetCameraInfo(CameraInfo &info)
{
    V848NetCamera::getNetCameraInfo(info);
    // As in the USB counterpart, these steps override zoom settings made by the parent's fill and
    // must follow it.
    applyOpenZoomSegment(info);
    info.dzoom.uiMapped = false;
}

V482NetCamera::V482NetCamera()
{
    APPLY_MODEL_GATES(V482NetCamera);
    applyModelData(kV482Net);
    V482NetCamera::initModelCapabilities();
}

void V482NetCamera::initModelCapabilities()
{
    // Just the default stream differs from the parent; camera information and slots are inherited
    // unchanged.
    V848NetCamera::initModelCapabilities();
    models::setDefaultStream(m_modelDefaults, kV482Net.defaultStream);
}

#include "moc_V848Family.cpp"
