// Y471Camera's fill of the camera information: the Y-family rule that every
// Y model runs before its own additions.
#include "camera/models/Y471Family.h"

#include "camera/models/ModelClasses.h"
#include "camera/models/UsbReads.h"

#include <QDebug>

using namespace models;

namespace {

using Getter = int (*)(CameraHandle *, int *);

// The value a getter reports; -1 (the cameras' "no such control") when the
// read fails, so a control that cannot be read is not offered.
int readOr(CameraHandle *handle, Getter getter, int failed = -1)
{
    int value = failed;
    if (getter(handle, &value) != KTCAM_OK)
        return failed;
    return value;
}

// Stores a value read and offers the control when the camera has it.
void readControl(CameraHandle *handle, Getter getter, ControlRange &range)
{
    const int value = readOr(handle, getter);
    range.supported = value != -1;
    if (range.supported)
        range.value = value;
}

} // namespace

bool Y471Camera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    APPLY_MODEL_FLAGS(info, Y471Camera, Fill);
    m_versionText = models::readVersionAndSuffix(m_handle, info, m_modelSuffixVersion,
                                                 models::SuffixForm::FirstLetter, "Yxxx suffix=");

    readExposure(info);
    readWhiteBalance(info);
    readImageValues(info);
    applyRanges(info);

    APPLY_MODEL_FLAGS(info, Y471Camera, Extras);
    info.histogramBoundaries = {{0, 0, 255}, {1, 0, 255}, {2, 0, 255}};

    readGammaAndScene(info);
    return true;
}

void Y471Camera::checkRegion(CameraControlRegion &region, bool exposure, const CameraResolution &frame)
{
    const bool inUse = isSubRegion(region, frame);
    region.check = inUse;
    region.prevCheckStatus = inUse;
    if (!inUse) {
        if (exposure)
            defaultExposureRegion(region);
        else
            defaultWhiteBalanceRegion(region);
    }
}

void Y471Camera::readExposure(CameraInfo &info)
{
    ExposureInfo &e = info.exposure;
    const int mode = readOr(m_handle, ktcam_get_exposure_mode);
    if (mode == -1) {
        e.supported = false;
        return;
    }
    e.supported = true;
    e.mode = mode == 1 ? ExposureModeAuto : ExposureModeManual;
    readControl(m_handle, ktcam_get_exposure_compensation, e.brightness);
    readControl(m_handle, ktcam_get_exposure_time, e.time);
    if (info.firmwareVersion < m_longExposureVersion) {
        e.longTime.supported = false;
        e.gainUnitSupported = false;
    } else {
        int value = e.longTime.value;
        e.longTime.supported = ktcam_get_long_exposure_time(m_handle, &value) == KTCAM_OK;
        e.longTime.value = value;
        int unit = e.gainUnit;
        e.gainUnitSupported = ktcam_get_exposure_gain_unit(m_handle, &unit) == KTCAM_OK;
        e.gainUnit = toExposureGainUnit(unit);
    }
    readControl(m_handle, ktcam_get_exposure_gain, e.gain);

    CameraControlRegion &r = e.region;
    r.enable = true;
    ktcam_get_auto_exposure_region(m_handle, &r.x, &r.y, &r.width, &r.height);
    qDebug().nospace() << "cam_get_auto_exposure_region, x=" << r.x << ", y=" << r.y << ", width=" << r.width
                       << ", height=" << r.height;
    checkRegion(r, true, info.captureCapability.resolution);
}

void Y471Camera::readWhiteBalance(CameraInfo &info)
{
    WhiteBalanceInfo &w = info.whiteBalance;
    const int mode = readOr(m_handle, ktcam_get_white_balance_mode);
    w.supported = mode != -1;
    if (!w.supported)
        return;
    // The Y cameras balance by hand only, whatever the camera reports; a
    // camera that starts in automatic balance is switched to manual, or the
    // gains set from the panel would never reach its picture. The gains
    // read next are the ones its automatic balance settled on.
    w.mode = WbModeManual;
    if (mode == 1)
        ktcam_set_white_balance_mode(m_handle, 0);
    ktcam_get_white_balance_temperature(m_handle, &w.temperature.value);
    ktcam_get_white_balance_component_red(m_handle, &w.red.value);
    ktcam_get_white_balance_component_green(m_handle, &w.green.value);
    ktcam_get_white_balance_component_blue(m_handle, &w.blue.value);
    w.modeSelectable = false;
    CameraControlRegion &r = w.region;
    r.enable = true;
    ktcam_get_auto_whitebalance_region(m_handle, &r.x, &r.y, &r.width, &r.height);
    qDebug().nospace() << "cam_get_auto_whitebalance_region, x=" << r.x << ", y=" << r.y << ", width=" << r.width
                       << ", height=" << r.height;
    checkRegion(r, false, info.captureCapability.resolution);
}

void Y471Camera::readImageValues(CameraInfo &info)
{
    const struct
    {
        Getter getter;
        ControlRange *range;
    } values[] = {{ktcam_get_hue, &info.hue},     {ktcam_get_saturation, &info.saturation},
                  {ktcam_get_contrast, &info.contrast}, {ktcam_get_sharpness, &info.sharpness},
                  {ktcam_get_gamma, &info.gamma}, {ktcam_get_drc, &info.drc}};
    for (const auto &v : values) {
        // A -1 is kept: it is what the camera says about the control.
        v.range->value = readOr(m_handle, v.getter);
        v.range->supported = v.range->value != -1;
    }
    info.monochromeSupported = info.saturation.supported;
    info.monochrome = info.saturation.value == 0;
    APPLY_MODEL_FLAGS(info, Y471Camera, Switches);
    info.flip = readOr(m_handle, ktcam_get_flip) == 1;
    info.mirror = readOr(m_handle, ktcam_get_mirror) == 1;
    info.powerlineFrequency = readOr(m_handle, ktcam_get_power_line_frequency) == 1;
    const int cac = readOr(m_handle, ktcam_get_cac);
    info.cacSupported = cac != -1;
    info.cac = cac == 1;
    const int ldci = readOr(m_handle, ktcam_get_ldci);
    info.ldciSupported = ldci != -1;
    info.ldci = ldci == 1;

    if (info.firmwareVersion >= m_sharpnessEnhancementVersion) {
        int value = 0;
        info.sharpnessEnhancementSupported = ktcam_get_sharpness_enhancement(m_handle, &value) == KTCAM_OK;
        info.sharpnessEnhancement = value == 1;
    }
    models::applyFineTimeRatio(info, *this);
    if (info.firmwareVersion >= m_highPerformanceVersion) {
        int value = 0;
        info.highPerformanceSupported = ktcam_get_high_performance_mode(m_handle, &value) == KTCAM_OK;
        info.highPerformance = value == 1;
        qDebug() << "high performance mode: " << info.highPerformance;
    }
}

void Y471Camera::applyRanges(CameraInfo &info)
{
    if (m_rangesFromDevice) {
        info.exposure.region.enable = true;
        info.whiteBalance.region.enable = true;
        models::setTimeUnit(info.exposure);
    } else {
        info.exposure.region.enable = false;
        info.whiteBalance.region.enable = false;
        applyOwnRanges(info, *this);
        applyFillValues(info, *this);
    }
    info.whiteBalance.temperature.supported = m_rangesFromDevice;
    info.drc.supported = m_rangesFromDevice;
    info.cacSupported = m_rangesFromDevice;
    info.ldciSupported = m_rangesFromDevice;
    applyDrcRange(info, *this);
}

void Y471Camera::readGammaAndScene(CameraInfo &info)
{
    APPLY_MODEL_FLAGS(info, Y471Camera, Gamma);
    if (info.firmwareVersion >= m_gammaModeVersion) {
        info.gammaModeSupported = true;
        info.gammaMode = readOr(m_handle, ktcam_get_gamma_mode, 0) != 0 ? 1 : 0;
        qDebug() << "info.gamma.mode  = " << info.gammaMode;
        // The curve the camera keeps, in use or not: the record holds what
        // the device holds.
        info.gammaCurve = readDeviceGammaCurve(m_handle);
    }
    if (info.firmwareVersion >= m_sceneVersion) {
        info.sceneMode = readOr(m_handle, ktcam_get_scene, info.sceneMode);
        for (int mode : {DisplayModeBiology, DisplayModeIndustry, DisplayModeMetallography})
            info.sceneModeAvailable[size_t(mode)] = true;
        applySceneMode(info, static_cast<DisplayMode>(info.sceneMode));
    }
    qDebug() << "Yxxx get scene mode = " << info.sceneMode;
}
