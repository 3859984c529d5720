// Construction, camera information and slots of the V878 USB family.
#include "camera/models/V878Family.h"

#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/SeriesDefaults.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

using namespace models;

namespace {

// A read whose -1 answer (or failure) means the camera lacks the control.
void readControl(CameraHandle *h, int (*getter)(CameraHandle *, int *), ControlRange &range)
{
    // Failure and an answer of -1 are folded into one case, in which range.value keeps its earlier
    // content. An answer of 0 is a supported control at 0. A control for which -1 is a legal value
    // cannot be read this way.
    int value = -1;
    if (getter(h, &value) != KTCAM_OK)
        value = -1;
    range.supported = value != -1;
    if (range.supported)
        range.value = value;
}

// The optical and digital zoom ranges of a fill row, each keeping its
// default.
void setZoomRanges(CameraInfo &info, const ModelFill &fill)
{
    setRange(info.zoom, 0, fill.split, info.zoom.defaultValue);
    setRange(info.dzoom, 0, fill.digitalMax, info.dzoom.defaultValue);
}

// The camera's one zoom position as optical zoom up to the row's split and
// digital zoom past it.
void splitZoom(CameraInfo &info, int position, const ModelFill &fill)
{
    // A position equal to the split is still all optical. With a split of 100, position 130 gives
    // zoom 100 and dzoom 30, while position 100 gives 100 and 0.
    info.zoom.value = std::min(position, fill.split);
    info.dzoom.value = position > fill.split ? position - fill.split : 0;
}

} // namespace

// ---- V878UCamera ----------------------------------------------------------------------

V878UCamera::V878UCamera()
{
    APPLY_MODEL_GATES(V878UCamera);
    applyModelData(kV878U);
    applyMinResolution(m_minResolution, *this);
    // Also runs while a V448UCamera or V442UCamera is being built; their constructors then apply
    // their own data and defaults on top.
    V878UCamera::initModelCapabilities();
}

void V878UCamera::initModelCapabilities()
{
    applyV878Defaults(m_modelDefaults, *this, kV878U);
}

void V878UCamera::getCameraVideoCapabilities()
{
    takeDeviceCapabilities();
}

// Accepts codes from 3 up, so m_openParams.usbSpeed must be set before this is asked. V448UCamera
// and V442UCamera override it to accept every speed.
bool V878UCamera::checkUsbConnection()
{
    // Speed codes 0, 1 and 2 are USB 1.0, 1.1 and 2.0.
    return m_openParams.usbSpeed > 2;
}

bool V878UCamera::fillCameraInfo(CameraInfo &info)
{
    // Version, the device's capture table and, above the range version,
    // the device's control ranges.
    models::beginUsbFill(*this, info);
    CameraHandle *h = m_handle;
    APPLY_MODEL_FLAGS(info, V878UCamera, Fill);

    // staticMetaObject is resolved at compile time, so this is the V878UCamera row even when a
    // subclass object runs the method. That is why V448UCamera looks up its own row and repeats
    // the zoom work after calling here.
    const ModelFill &fill = modelFill(staticMetaObject);
    if (!m_rangesFromDevice)
        applyOwnRanges(info, *this);
    // Firmware below this version takes its zoom ranges from the row even when the device supplied
    // ranges, so the step must follow both sources.
    if (info.firmwareVersion < m_focusRegionV2Version)
        setZoomRanges(info, fill);
    readVersionText(info, nullptr, false);

    int mode = 0;
    info.exposure.supported = ktcam_get_exposure_mode(h, &mode) == KTCAM_OK;
    if (info.exposure.supported) {
        info.exposure.mode = mode == 1 ? ExposureModeAuto : ExposureModeManual;
        readControl(h, ktcam_get_exposure_compensation, info.exposure.brightness);
        readControl(h, ktcam_get_exposure_time, info.exposure.time);
        readControl(h, ktcam_get_exposure_gain, info.exposure.gain);
    }
    mode = 0;
    info.whiteBalance.supported = ktcam_get_white_balance_mode(h, &mode) == KTCAM_OK;
    if (info.whiteBalance.supported) {
        info.whiteBalance.mode = mode == 1 ? WbModeAuto : WbModeManual;
        readControl(h, ktcam_get_white_balance_component_red, info.whiteBalance.red);
        readControl(h, ktcam_get_white_balance_component_green, info.whiteBalance.green);
        readControl(h, ktcam_get_white_balance_component_blue, info.whiteBalance.blue);
    }
    readControl(h, ktcam_get_hue, info.hue);
    readControl(h, ktcam_get_saturation, info.saturation);
    // Taken from the saturation read just above. If that read fails, monochrome is judged by the
    // value saturation already had.
    info.monochromeSupported = info.saturation.supported;
    info.monochrome = info.saturation.value == 0;
    readControl(h, ktcam_get_contrast, info.contrast);
    readControl(h, ktcam_get_sharpness, info.sharpness);

    FocusInfo &f = info.focus;
    readControl(h, ktcam_get_focus, f.value);
    if (f.value.supported) {
        f.autoSupported = true;
        f.areaSelectable = true;
        f.absolute = false;
        f.onceSupported = false;
        f.region.enable = true;
        int focusMode = 0;
        ktcam_get_focus_mode(h, &focusMode);
        // Just 1 counts as auto. The code 2 that applyControl sends for once mode would read back
        // as manual.
        f.mode = focusMode == 1 ? FocusModeAuto : FocusModeManual;
        // Display can be switched on here but not off: outside auto mode it is forced to true, and
        // in auto mode the earlier setting stays.
        f.region.displayRegion = f.region.displayRegion || f.mode != FocusModeAuto;
        int enable = 0;
        ktcam_get_focus_region_v2(h, &enable, &f.region.mode, &f.region.x.value, &f.region.y.value);
        f.region.check = enable == 1;
        centreGrid(f.region);
        f.region.legacy = info.firmwareVersion < m_focusRegionV2Version;
    }

    int position = -1;
    if (ktcam_get_zoom(h, &position) != KTCAM_OK)
        position = -1;
    // One position serves both segments, so they are supported or unsupported together. Without an
    // answer the two values stay as they were.
    info.zoom.supported = position != -1;
    info.dzoom.supported = position != -1;
    if (position != -1)
        splitZoom(info, position, fill);
    // Skipped when the model has no digital range to spread over the scale.
    if (info.dzoom.max > 0)
        info.dzoom.mapToUiScale(20);
    // The panel shows the 0..20 scale only for the 56-step digital zoom.
    info.dzoom.uiMapped = info.dzoom.max == 56;
    qDebug().nospace() << fill.zoomLog << info.zoom.value << ", dzoom=" << info.dzoom.value
                       << ", dzoom uiCur=" << info.dzoom.uiValue;
    applyV848ZoomScale(info);

    readControl(h, ktcam_get_gamma, info.gamma);
    int value = 0;
    APPLY_MODEL_FLAGS(info, V878UCamera, Switches);
    ktcam_get_flip(h, &value);
    info.flip = value == 1;
    // Cleared before each switch read, so that a call that fails without writing gives off and not
    // the previous switch's answer.
    value = 0;
    ktcam_get_mirror(h, &value);
    info.mirror = value == 1;
    value = 0;
    ktcam_get_power_line_frequency(h, &value);
    info.powerlineFrequency = value == 1;
    value = 0;
    ktcam_get_defog(h, &value);
    info.defog = value == 1;
    return true;
}

void V878UCamera::onSetFocusRegionStatus(bool enable)
{
    setGridFocusRegionStatus(enable);
}

void V878UCamera::onSetFocusRegion(bool display, int mode, int x, int y)
{
    setGridFocusRegion(display, mode, x, y);
}

void V878UCamera::onSetFocusAdd() { stepFocus(true); }
void V878UCamera::onSetFocusSub() { stepFocus(false); }
void V878UCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::FocusMode: {
        const FocusMode mode = static_cast<FocusMode>(value.toInt());
        // Without an open camera, or when the mode is already the cached one, nothing is stored or
        // sent.
        if (!m_handle || mode == m_camInfo.focus.mode)
            return;
        qDebug() << "onSetFocusMode:" << int(mode);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.focus.mode = mode;
        }
        // Runs after the lock is released. The camera's codes are 1 for auto, 0 for manual and 2
        // for once; any other mode is cached but sends nothing.
        if (mode == FocusModeAuto)
            ktcam_set_focus_mode(m_handle, 1);
        else if (mode == FocusModeManual)
            ktcam_set_focus_mode(m_handle, 0);
        else if (mode == FocusModeOnce)
            ktcam_set_focus_mode(m_handle, 2);
        return;
    }
    default:
        break;
    }
    if (!models::applyShared(*this, id, value, {kSetZoom, kSetDigitalZoom, kSetDefog}))
        SeriesUsbCamera::applyControl(id, value, apply);
}

void V878UCamera::onCalibrateCurve() { calibrateCurve(); }
void V878UCamera::onValidateCurve() { validateCurve(); }
void V878UCamera::queryControl(CameraControl id)
{
    // Digital zoom is absent from this list because the switch below answers it.
    if (models::queryShared(*this, id, {kGetZoom, kGetDefog}))
        return;
    // The digital position is read from the one zoom position past the optical range.
    switch (id) {
    case CameraControl::DigitalZoom: {
        if (!m_handle)
            return;
        int position = 0;
        ktcam_get_zoom(m_handle, &position);
        const int zoomMax = m_camInfo.zoom.max;
        // With an optical maximum of 100, position 130 is reported as 30, and position 80 as the
        // digital minimum. The result goes out by signal alone; m_camInfo is not updated.
        emit sendDZoomValue(position > zoomMax ? position - zoomMax : m_camInfo.dzoom.min);
        return;
    }
    default:
        break;
    }
    SeriesUsbCamera::queryControl(id);
}

// ---- V448UCamera ----------------------------------------------------------------------

V448UCamera::V448UCamera()
{
    APPLY_MODEL_GATES(V448UCamera);
    applyModelData(kV448U);
    applyMinResolution(m_minResolution, *this);
    V448UCamera::initModelCapabilities();
}

void V448UCamera::initModelCapabilities()
{
    // The parent fills in the V878 defaults first, and the stream and gain of this model then
    // replace its own; the order matters.
    V878UCamera::initModelCapabilities();
    applyDefaultStream(kV448U);
    setGainDefaults(m_modelDefaults, kV448U);
}

bool V448UCamera::checkUsbConnection()
{
    return true;
}

bool V448UCamera::fillCameraInfo(CameraInfo &info)
{
    V878UCamera::fillCameraInfo(info);
    info.focus.absolute = false;
    APPLY_MODEL_FLAGS(info, V448UCamera, Fill);
    const ModelFill &fill = modelFill(staticMetaObject);
    // The parent has already applied V878UCamera's own ranges in this case, so this model's values
    // and zoom ranges have to be written over them.
    if (!m_rangesFromDevice) {
        applyFillValues(info, *this);
        setZoomRanges(info, fill);
    }
    if (info.firmwareVersion < m_focusRegionV2Version)
        setZoomRanges(info, fill);
    int position = 0;
    // Read again because the parent divided the position at its own row's split. If that split
    // were 100 and this one 80, position 90 would have to change from 90 and 0 to 80 and 10. The
    // handle is tested first, so without one the zoom ends as unsupported.
    const bool read = m_handle && ktcam_get_zoom(m_handle, &position) == KTCAM_OK;
    info.zoom.supported = read;
    info.dzoom.supported = read;
    if (read)
        splitZoom(info, position, fill);
    applyOpenZoomSegment(info);
    return true;
}

// ---- V442UCamera ----------------------------------------------------------------------

V442UCamera::V442UCamera()
{
    APPLY_MODEL_GATES(V442UCamera);
    applyModelData(kV442U);
    applyMinResolution(m_minResolution, *this);
    V442UCamera::initModelCapabilities();
}

void V442UCamera::initModelCapabilities()
{
    // Runs first so that this model's stream and gain defaults overwrite the parent's.
    V878UCamera::initModelCapabilities();
    applyDefaultStream(kV442U);
    setGainDefaults(m_modelDefaults, kV442U);
}

bool V442UCamera::checkUsbConnection()
{
    return true;
}

bool V442UCamera::fillCameraInfo(CameraInfo &info)
{
    V878UCamera::fillCameraInfo(info);
    // Ranges supplied by the device are left alone. No second zoom read follows here, unlike in
    // V448UCamera.
    if (!m_rangesFromDevice)
        applyFillValues(info, *this);
    return true;
}

#include "moc_V878Family.cpp"
