// Construction, camera information and slots of the T-series USB cameras.
#include "camera/models/T481Family.h"

#include "camera/models/B547UFamily.h"
#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/SeriesDefaults.h"

#include <QDebug>
#include <QMutexLocker>

using namespace models;

namespace {

// One read into the value when it succeeds; the result says whether it did.
bool readInto(CameraHandle *handle, int (*getter)(CameraHandle *, int *), int &value)
{
    return getter(handle, &value) == KTCAM_OK;
}

void readControl(CameraHandle *handle, int (*getter)(CameraHandle *, int *), ControlRange &range)
{
    range.supported = readInto(handle, getter, range.value);
}

// Exposure and white balance as the T481 and T871 read them.
void readExposureAndWhiteBalance(CameraHandle *h, CameraInfo &info)
{
    int mode = 0;
    info.exposure.supported = readInto(h, ktcam_get_exposure_mode, mode);
    if (info.exposure.supported) {
        info.exposure.mode = mode == 1 ? ExposureModeAuto : ExposureModeManual;
        readControl(h, ktcam_get_exposure_compensation, info.exposure.brightness);
        readControl(h, ktcam_get_exposure_time, info.exposure.time);
        readControl(h, ktcam_get_exposure_gain, info.exposure.gain);
        models::setTimeUnit(info.exposure);
    }
    mode = 0;
    info.whiteBalance.supported = readInto(h, ktcam_get_white_balance_mode, mode);
    if (info.whiteBalance.supported) {
        info.whiteBalance.mode = mode == 1 ? WbModeAuto : WbModeManual;
        readControl(h, ktcam_get_white_balance_temperature, info.whiteBalance.temperature);
        readControl(h, ktcam_get_white_balance_component_red, info.whiteBalance.red);
        readControl(h, ktcam_get_white_balance_component_green, info.whiteBalance.green);
        readControl(h, ktcam_get_white_balance_component_blue, info.whiteBalance.blue);
    }
}

void readImageValues(CameraHandle *h, CameraInfo &info)
{
    readControl(h, ktcam_get_hue, info.hue);
    readControl(h, ktcam_get_saturation, info.saturation);
    readControl(h, ktcam_get_contrast, info.contrast);
    readControl(h, ktcam_get_sharpness, info.sharpness);
    readControl(h, ktcam_get_gamma, info.gamma);
    info.monochromeSupported = info.saturation.supported;
    info.monochrome = info.saturation.value == 0;
}

// Flip, mirror, power-line frequency and CAC through one scratch value: a
// failed read repeats the read before it.
void readSwitches(CameraHandle *h, CameraInfo &info, int &scratch, bool cacBeforeDrc)
{
    APPLY_MODEL_FLAGS(info, T481UCamera, Switches);
    ktcam_get_flip(h, &scratch);
    info.flip = scratch == 1;
    ktcam_get_mirror(h, &scratch);
    info.mirror = scratch == 1;
    info.powerlineFrequencySupported = ktcam_get_power_line_frequency(h, &scratch) == KTCAM_OK;
    info.powerlineFrequency = scratch == 1;
    const auto readCac = [&] {
        info.cacSupported = ktcam_get_cac(h, &scratch) == KTCAM_OK;
        info.cac = scratch == 1;
    };
    if (cacBeforeDrc)
        readCac();
    readControl(h, ktcam_get_drc, info.drc);
    if (!cacBeforeDrc)
        readCac();
}

} // namespace

// ---- T481UCamera ----------------------------------------------------------------------

T481UCamera::T481UCamera()
{
    APPLY_MODEL_GATES(T481UCamera);
    applyModelData(kT481U);
    T481UCamera::initModelCapabilities();
}

void T481UCamera::initModelCapabilities()
{
    applyDefaultStream(kT481U);
    applyClassControls(m_modelDefaults, *this, kT481U);
}

bool T481UCamera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    CameraHandle *h = m_handle;
    APPLY_MODEL_FLAGS(info, T481UCamera, Fill);
    readVersionText(info, "t481 suffix=");

    int scratch = 0;
    readExposureAndWhiteBalance(h, info);
    readImageValues(h, info);
    readSwitches(h, info, scratch, false);
    if (info.firmwareVersion >= m_cacLevelVersion) {
        readControl(h, ktcam_get_cac_level, info.cacLevel);
        info.cacSupported = false;
    }
    applyDrcRange(info, *this);
    readControl(h, ktcam_get_contrast_enhancement, info.contrastEnhancement);
    info.sceneSupported = ktcam_get_scene(h, &scratch) == KTCAM_OK;
    info.sceneMode = scratch;
    for (int mode : {DisplayModeIndustry, DisplayModeMetallography, DisplayModeMonocular})
        info.sceneModeAvailable[size_t(mode)] = true;
    info.sceneModeAvailable[DisplayModeHighDynamic] = info.firmwareVersion >= m_cacLevelVersion;
    applySceneMode(info, static_cast<DisplayMode>(info.sceneMode));
    return true;
}

void T481UCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, apply,
                             {kSetScene, kSetDrc, kSetCacLevel, kSetCac, kSetContrastEnhancement, kSetWbTemperature}))
        SeriesUsbCamera::applyControl(id, value, apply);
}

void T481UCamera::queryControl(CameraControl id)
{
    if (!models::queryShared(*this, id,
                             {kGetScene, kGetDrc, kGetCacLevel, kGetCac, kGetContrastEnhancement, kGetWbTemperature}))
        SeriesUsbCamera::queryControl(id);
}

// ---- C976UCamera ----------------------------------------------------------------------

C976UCamera::C976UCamera()
{
    APPLY_MODEL_GATES(C976UCamera);
    applyModelData(kC976U);
    T481UCamera::initModelCapabilities();
}

// ---- T871UCamera ----------------------------------------------------------------------

T871UCamera::T871UCamera()
{
    APPLY_MODEL_GATES(T871UCamera);
    applyModelData(kT871U);
    T871UCamera::initModelCapabilities();
}

void T871UCamera::initModelCapabilities()
{
    applyDefaultStream(kT871U);
    applyClassControls(m_modelDefaults, *this, kT871U);
}

bool T871UCamera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    APPLY_MODEL_FLAGS(info, T871UCamera, Fill);
    readVersionText(info, "t871 suffix=");
    int scratch = 0;
    readExposureAndWhiteBalance(m_handle, info);
    readImageValues(m_handle, info);
    readSwitches(m_handle, info, scratch, true);
    applyDrcRange(info, *this);
    // No scene, contrast enhancement or CAC level on this model.
    APPLY_MODEL_FLAGS(info, T871UCamera, End);
    return true;
}

void T871UCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, {kSetDrc, kSetCac, kSetWbTemperature}))
        SeriesUsbCamera::applyControl(id, value, apply);
}

void T871UCamera::queryControl(CameraControl id)
{
    if (!models::queryShared(*this, id, {kGetDrc, kGetCac, kGetWbTemperature}))
        SeriesUsbCamera::queryControl(id);
}

// ---- T544UCamera ----------------------------------------------------------------------

T544UCamera::T544UCamera()
{
    APPLY_MODEL_GATES(T544UCamera);
    applyModelData(kT544U);
    T544UCamera::initModelCapabilities();
}

void T544UCamera::initModelCapabilities()
{
    applyDefaultStream(kT544U);
    applyClassControls(m_modelDefaults, *this, kT544U);
}

bool T544UCamera::isSystemSupported()
{
    return true;
}

bool T544UCamera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    CameraHandle *h = m_handle;
    APPLY_MODEL_FLAGS(info, T544UCamera, Fill);
    readVersionText(info, "T544U suffix=");

    int scratch = 0;
    int mode = 0;
    ExposureInfo &e = info.exposure;
    e.supported = readInto(h, ktcam_get_exposure_mode, mode);
    if (e.supported) {
        e.mode = mode == 1 ? ExposureModeAuto : ExposureModeManual;
        readControl(h, ktcam_get_exposure_compensation, e.brightness);
        readControl(h, ktcam_get_exposure_time, e.time);
        readControl(h, ktcam_get_exposure_gain, e.gain);
        models::setTimeUnit(e);
    }
    WhiteBalanceInfo &w = info.whiteBalance;
    mode = 0;
    w.supported = readInto(h, ktcam_get_white_balance_mode, mode);
    if (w.supported) {
        w.mode = mode == 1 ? WbModeAuto : WbModeManual;
        readInto(h, ktcam_get_white_balance_temperature, w.temperature.value);
        readInto(h, ktcam_get_white_balance_component_red, w.red.value);
        readInto(h, ktcam_get_white_balance_component_green, w.green.value);
        readInto(h, ktcam_get_white_balance_component_blue, w.blue.value);
    }
    // One scratch value: a failed read repeats the value of the one before.
    const struct
    {
        int (*getter)(CameraHandle *, int *);
        ControlRange *range;
    } image[] = {{ktcam_get_hue, &info.hue},           {ktcam_get_saturation, &info.saturation},
                 {ktcam_get_contrast, &info.contrast}, {ktcam_get_sharpness, &info.sharpness},
                 {ktcam_get_gamma, &info.gamma},       {ktcam_get_drc, &info.drc}};
    for (const auto &v : image) {
        v.range->supported = v.getter(h, &scratch) == KTCAM_OK;
        v.range->value = scratch;
    }
    info.monochromeSupported = info.saturation.supported;
    info.monochrome = info.saturation.value == 0;
    applyDrcRange(info, *this);

    info.flipMirrorSupported = ktcam_get_flip(h, &scratch) == KTCAM_OK;
    info.flip = scratch == 1;
    ktcam_get_mirror(h, &scratch);
    info.mirror = scratch == 1;
    info.powerlineFrequencySupported = ktcam_get_power_line_frequency(h, &scratch) == KTCAM_OK;
    info.powerlineFrequency = scratch == 1;
    info.cacSupported = ktcam_get_cac(h, &scratch) == KTCAM_OK;
    info.cac = scratch == 1;

    if (info.firmwareVersion >= m_sharpnessEnhancementVersion) {
        int value = 0;
        ktcam_get_sharpness_enhancement(h, &value);
        info.sharpnessEnhancementSupported = true;
        info.sharpnessEnhancement = value == 1;
    }
    applyFineTimeRatio(info, *this);
    return true;
}

void T544UCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    // Sent the B547 way, not through this series' own bodies.
    if (!models::applyShared(*this, id, value,
                             {b547u::kSetDrc, b547u::kSetCac, b547u::kSetSharpnessEnhancement}))
        SeriesUsbCamera::applyControl(id, value, apply);
}

void T544UCamera::queryControl(CameraControl id)
{
    // DRC and CAC are read as every USB camera reads them.
    if (!models::queryShared(*this, id, {b547u::kGetSharpnessEnhancement}))
        SeriesUsbCamera::queryControl(id);
}

#include "moc_T481Family.cpp"
