// The E5xx USB family: model data, defaults and the fill of the camera
// information. The family's slots are in E544USlots.cpp.
#include "camera/models/E544UFamily.h"

#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/SeriesDefaults.h"
#include "camera/models/UsbReads.h"

#include <QDebug>

#include <algorithm>

using namespace models;

namespace {

using Getter = int (*)(CameraHandle *, int *);

// A value read from the camera; -1, the cameras' "no such control", when
// the read fails.
int readOr(CameraHandle *handle, Getter getter)
{
    // A failed call gives -1 even if the getter has written something else to value.
    int value = -1;
    if (getter(handle, &value) != KTCAM_OK)
        return -1;
    return value;
}

// A control is offered when the camera gives a value other than -1.
bool readControl(CameraHandle *handle, Getter getter, ControlRange &range)
{
    // 0 is a valid value and counts as supported. When the control is missing, range.value keeps
    // what it held before, such as the model's default, and not the -1.
    const int value = readOr(handle, getter);
    range.supported = value != -1;
    if (range.supported)
        range.value = value;
    return range.supported;
}

} // namespace

// ---- E544UCamera -------------------------------------------------------------------------------

E544UCamera::E544UCamera()
{
    APPLY_MODEL_GATES(E544UCamera);
    applyModelData(e5xx1080(), "e544");
    // Derived constructors repeat these three steps with their own data after this one has
    // finished, and so replace what is set here.
    E544UCamera::initModelCapabilities();
}

// The USB counterpart of the network family's method: it takes usbRows, so the same model data
// serves both connections with different stream tables.
void E544UCamera::applyModelData(const E5xxModel &model, const char *modelKey)
{
    m_defaultRowSql = defaultRowStatement(model.row);
    m_resolutionMap = buildCapabilityTable(model.usbRows);
    m_jsonConfig.setName(QLatin1String(modelKey));
}

void E544UCamera::applyDefaultStream(const CapabilityRow &row)
{
    models::setDefaultStream(m_modelDefaults, row);
}

// Fills the defaults that stand until a camera is read. Derived versions call this first and then
// set their own default stream.
void E544UCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    applyDefaultStream(e5xx1080().usbDefault);
    applyClassControls(d, *this);
}

// Returns true on both paths, also with no camera open; info then keeps only the starting values
// set by the first two calls. The order below matters, as the version decides which focus, zoom
// and LED reads are used.
bool E544UCamera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    APPLY_MODEL_FLAGS(info, E544UCamera, Fill);
    if (!m_handle)
        return true;

    // Done before the comparisons that follow. The derived models also rely on the suffix later,
    // when finishFill looks for the lens variant.
    m_versionText = models::readVersionAndSuffix(m_handle, info, m_modelSuffixVersion,
                                                 models::SuffixForm::FirstLetter, "E5xx suffix=");

    // The threshold itself belongs to the newer protocol: for a threshold of 100, version 99 gives
    // 1 and version 100 gives 2.
    info.focus.regionVersion = info.firmwareVersion < m_focusRegionV2Version ? 1 : 2;
    info.led.levelMode = info.firmwareVersion >= m_segmentedLedVersion ? 1 : 0;

    readFocus(info);
    readZoom(info);
    applyE5xxZoomScale(info, info.firmwareVersion >= m_zoomScaleVersion);
    readImage(info);

    APPLY_MODEL_FLAGS(info, E544UCamera, Leds);
    // The list of parts must have its size before readLeds, which loops over the existing parts
    // and would read nothing from an empty list.
    sizeE5xxLedParts(info.led);
    readLeds(info.led);
    keepLastLedLevel(info.led);

    // The E544's own lengths; the derived models replace them in finishFill.
    info.zoomScaleTable = e5xxCalibrationLengths(kE544BaseLength);
    return true;
}

// Needs focus.regionVersion, set by fillCameraInfo, to choose between the rectangle (2) and the
// grid (1). When the focus value cannot be read, the mode, the flags and both regions stay
// untouched.
void E544UCamera::readFocus(CameraInfo &info)
{
    FocusInfo &f = info.focus;
    if (!readControl(m_handle, ktcam_get_focus, f.value))
        return;
    // Starts at -1, which no case matches, so f.mode keeps its former value if the call writes
    // nothing or gives an unknown mode.
    int mode = -1;
    ktcam_get_focus_mode_ex(m_handle, &mode);
    switch (mode) {
    case 0: f.mode = FocusModeManual; break;
    case 1: f.mode = FocusModeAuto; break;
    case 2: f.mode = FocusModeOnce; break;
    default: break;
    }
    f.autoSupported = f.manualSupported = f.onceSupported = f.areaSelectable = true;

    // Starting at 0 makes a region count as not in use unless the camera reports 1.
    int enable = 0;
    if (f.regionVersion == 2) {
        CameraControlRegion &r = f.regionV2;
        r.enable = true;
        ktcam_get_focus_region_v3(m_handle, &enable, &r.x, &r.y, &r.width, &r.height);
        qDebug().nospace() << "E544U get focus region v3, enable=" << enable << ", x=" << r.x << ", y=" << r.y
                           << ", width=" << r.width << ", height=" << r.height;
        r.check = enable == 1;
        // An unused region is always displayed; one in use keeps the flag it had.
        r.displayRegion = r.displayRegion || !r.check;
        if (!r.check)
            defaultFocusRegion(info.captureCapability.resolution, r);
        // The grid is left alone here, because a camera uses only one of the two region forms.
        return;
    }
    FocusGridRegion &g = f.region;
    g.enable = g.modeSelectable = true;
    ktcam_get_focus_region_v2(m_handle, &enable, &g.mode, &g.x.value, &g.y.value);
    qDebug().nospace() << "E544U get focus region v2, enable=" << enable << ", mode=" << g.mode << ", x=" << g.x.value
                       << ", y=" << g.y.value;
    // enable of the record says that the grid is offered, and check that the camera is using it
    // now.
    g.check = enable == 1;
    g.displayRegion = g.displayRegion || !g.check;
    applyGridRanges(g);
}

void E544UCamera::readZoom(CameraInfo &info)
{
    // One position covers both zooms. The part up to info.zoom.max is optical and the rest
    // digital: with a maximum of 30, position 42 gives 30 and 12, and position 20 gives 20 and 0.
    // The split uses the maximum held by info at that moment.
    const int position = readOr(m_handle, ktcam_get_zoom);
    APPLY_MODEL_FLAGS(info, E544UCamera, Zoom);
    // Both zooms share one flag, as they come from the same read.
    info.zoom.supported = info.dzoom.supported = position != -1;
    info.zoom.value = std::min(position, info.zoom.max);
    info.dzoom.value = position - info.zoom.value;
    readControl(m_handle, ktcam_get_zoom_speed, info.zoomSpeed);
    applyFillRanges(info, *this);
}

void E544UCamera::readImage(CameraInfo &info)
{
    ExposureInfo &e = info.exposure;
    // The mode read also serves as the test for the whole group: on -1 exposure is reported as
    // unsupported and its other values are not asked for.
    int mode = readOr(m_handle, ktcam_get_exposure_mode);
    e.supported = mode != -1;
    if (e.supported) {
        // Every mode other than 1 is taken as manual.
        e.mode = mode == 1 ? ExposureModeAuto : ExposureModeManual;
        readControl(m_handle, ktcam_get_exposure_compensation, e.brightness);
        readControl(m_handle, ktcam_get_exposure_time, e.time);
        readControl(m_handle, ktcam_get_exposure_gain, e.gain);
        // Placed after the reads, so that it works on the exposure record with the camera's values
        // in it.
        models::setTimeUnit(e);
    }
    WhiteBalanceInfo &wb = info.whiteBalance;
    mode = readOr(m_handle, ktcam_get_white_balance_mode);
    wb.supported = mode != -1;
    if (wb.supported) {
        wb.mode = mode == 1 ? WbModeAuto : WbModeManual;
        // The values go straight into the record without a supported flag for each, since the mode
        // read has already shown that the camera has a white balance.
        ktcam_get_white_balance_temperature(m_handle, &wb.temperature.value);
        ktcam_get_white_balance_component_red(m_handle, &wb.red.value);
        ktcam_get_white_balance_component_green(m_handle, &wb.green.value);
        ktcam_get_white_balance_component_blue(m_handle, &wb.blue.value);
    }
    readControl(m_handle, ktcam_get_hue, info.hue);
    // Monochrome is offered exactly when the saturation can be read, because it is no more than a
    // saturation of 0. If the read fails, the next line judges the value that info already held.
    info.monochromeSupported = readControl(m_handle, ktcam_get_saturation, info.saturation);
    info.monochrome = info.saturation.value == 0;
    readControl(m_handle, ktcam_get_contrast, info.contrast);
    readControl(m_handle, ktcam_get_sharpness, info.sharpness);
    readControl(m_handle, ktcam_get_gamma, info.gamma);
    readControl(m_handle, ktcam_get_drc, info.drc);
    applyDrcRange(info, *this);

    APPLY_MODEL_FLAGS(info, E544UCamera, Switches);
    // Comparing with 1 turns a failed read, which gives -1, into false, so a missing switch shows
    // as off.
    info.flip = readOr(m_handle, ktcam_get_flip) == 1;
    info.mirror = readOr(m_handle, ktcam_get_mirror) == 1;
    info.powerlineFrequency = readOr(m_handle, ktcam_get_power_line_frequency) == 1;
    info.cac = readOr(m_handle, ktcam_get_cac) == 1;
}

// Needs led.levelMode and the sized list of parts. From mode 1 on, each part reports its on state
// and its level; in mode 0 only the level is read and checked stays as it was.
void E544UCamera::readLeds(LedInfo &led)
{
    for (LedPart &part : led.parts) {
        if (led.levelMode >= 1) {
            // The locals start with the part's present values, so a call that writes nothing
            // leaves the part unchanged.
            int on = part.checked, level = part.level;
            ktcam_get_e5xx_led(m_handle, part.index, &on, &level);
            part.checked = on;
            part.level = level;
        } else {
            ktcam_get_led(m_handle, 0, part.index, &part.level);
        }
    }
}

// Runs after the base's fill and replaces the E544 lengths. It also runs when no camera is open,
// because the models go on after the base's early return. The lens variant, where allowed, comes
// before baseLength.
void E544UCamera::finishFill(CameraInfo &info, double baseLength, bool lensVariant)
{
    if (lensVariant && isLensL(info.modelSuffix))
        applyLensLZoomScale(info);
    else
        info.zoomScaleTable = e5xxCalibrationLengths(baseLength);
}

// ---- models on E544UCamera ---------------------------------------------------------------------

E548UCamera::E548UCamera()
{
    APPLY_MODEL_GATES(E548UCamera);
    applyModelData(e5xx1080(), "e548U");
    E548UCamera::initModelCapabilities();
}

void E548UCamera::initModelCapabilities()
{
    E544UCamera::initModelCapabilities();
    applyDefaultStream(e5xx1080().usbDefault);
}

bool E548UCamera::fillCameraInfo(CameraInfo &info)
{
    // The result can be ignored, as the base returns true on every path.
    E544UCamera::fillCameraInfo(info);
    finishFill(info, kE548BaseLength, true);
    return true;
}

E545UCamera::E545UCamera()
{
    APPLY_MODEL_GATES(E545UCamera);
    applyModelData(e5xx2160(), "e545");
    E545UCamera::initModelCapabilities();
}

void E545UCamera::initModelCapabilities()
{
    E544UCamera::initModelCapabilities();
    // Must follow the base's call, which sets the 1080 row as the default.
    applyDefaultStream(e5xx2160().usbDefault);
}

bool E545UCamera::fillCameraInfo(CameraInfo &info)
{
    E544UCamera::fillCameraInfo(info);
    finishFill(info, kE545BaseLength, true);
    return true;
}

E542UCamera::E542UCamera()
{
    APPLY_MODEL_GATES(E542UCamera);
    applyModelData(e5xx3000(), "e542");
    E542UCamera::initModelCapabilities();
}

void E542UCamera::initModelCapabilities()
{
    E544UCamera::initModelCapabilities();
    applyDefaultStream(e5xx3000().usbDefault);
}

bool E542UCamera::fillCameraInfo(CameraInfo &info)
{
    E544UCamera::fillCameraInfo(info);
    // The false keeps the suffix out of the choice, so the lengths always come from
    // kE542BaseLength.
    finishFill(info, kE542BaseLength, false);
    return true;
}

// ---- the E584 line -------------------------------------------------------------------------------

E584UCamera::E584UCamera()
{
    APPLY_MODEL_GATES(E584UCamera);
    applyModelData(e5xx1080(), "E584");
    E584UCamera::initModelCapabilities();
}

void E584UCamera::initModelCapabilities()
{
    E544UCamera::initModelCapabilities();
    applyDefaultStream(e5xx1080().usbDefault);
}

bool E584UCamera::fillCameraInfo(CameraInfo &info)
{
    E544UCamera::fillCameraInfo(info);
    // The E584 line's focus, read by the family's fill, is not driven.
    models::reportClass(info, *this);
    // Sets the same E544 lengths as the base's fill, but also when no camera is open, where the
    // base returns before reaching its table.
    finishFill(info, kE544BaseLength, false);
    return true;
}

void E584UCamera::onResetBasicSettings()
{
    // The false leaves the focus out of the reset, in line with the focus not being driven here.
    e5xxResetBasic(*this, false);
}

E588UCamera::E588UCamera()
{
    APPLY_MODEL_GATES(E588UCamera);
    applyModelData(e5xx1080(), "E588");
    E588UCamera::initModelCapabilities();
}

void E588UCamera::initModelCapabilities()
{
    E584UCamera::initModelCapabilities();
    applyDefaultStream(e5xx1080().usbDefault);
}

bool E588UCamera::fillCameraInfo(CameraInfo &info)
{
    // Goes through the E584's fill rather than straight to the E544's, so that its focus report
    // applies to this model too.
    E584UCamera::fillCameraInfo(info);
    finishFill(info, kE548BaseLength, false);
    return true;
}

E585UCamera::E585UCamera()
{
    APPLY_MODEL_GATES(E585UCamera);
    applyModelData(e5xx2160(), "e585");
    E585UCamera::initModelCapabilities();
}

void E585UCamera::initModelCapabilities()
{
    E584UCamera::initModelCapabilities();
    applyDefaultStream(e5xx2160().usbDefault);
}

bool E585UCamera::fillCameraInfo(CameraInfo &info)
{
    E584UCamera::fillCameraInfo(info);
    finishFill(info, kE545BaseLength, false);
    return true;
}

E582UCamera::E582UCamera()
{
    APPLY_MODEL_GATES(E582UCamera);
    // The third set of model data in this construction, after the E544's and the E584's 1080 data.
    // All three members are replaced, so nothing of the earlier sets remains in them.
    applyModelData(e5xx3000(), "e582");
    E582UCamera::initModelCapabilities();
}

void E582UCamera::initModelCapabilities()
{
    E584UCamera::initModelCapabilities();
    applyDefaultStream(e5xx3000().usbDefault);
}

bool E582UCamera::fillCameraInfo(CameraInfo &info)
{
    E584UCamera::fillCameraInfo(info);
    // Replaces the table the E584's fill has just set from kE544BaseLength, so it has to stay
    // last.
    finishFill(info, kE542BaseLength, false);
    return true;
}

#include "moc_E544UFamily.cpp"
