// The slots and readings the B545 and T545 USB models share: metering
// rectangles with their switch, scene presets, contrast enhancement, and the
// exposure, white-balance and image readings of the camera information.
#include "camera/models/B545UFamily.h"

#include "camera/models/ModelControls.h"
#include "camera/models/UsbReads.h"

#include <QDebug>
#include <QMutexLocker>

void B54xUCamera::readCommonControls(CameraInfo &info) const
{
    ExposureInfo &e = info.exposure;
    if (models::readExposure(m_handle, e) && info.firmwareVersion >= m_longExposureVersion) {
        models::setTimeUnit(e);
    }
    int mode = 0;
    WhiteBalanceInfo &wb = info.whiteBalance;
    wb.supported = ktcam_get_white_balance_mode(m_handle, &mode) == KTCAM_OK;
    if (wb.supported) {
        wb.mode = mode == 1 ? WbModeAuto : WbModeManual;
        models::readRange(m_handle, ktcam_get_white_balance_component_red, wb.red);
        models::readRange(m_handle, ktcam_get_white_balance_component_green, wb.green);
        models::readRange(m_handle, ktcam_get_white_balance_component_blue, wb.blue);
    }
    models::readRange(m_handle, ktcam_get_hue, info.hue);
    info.monochromeSupported = models::readRange(m_handle, ktcam_get_saturation, info.saturation);
    if (info.monochromeSupported)
        info.monochrome = info.saturation.value == 0;
    models::readRange(m_handle, ktcam_get_contrast, info.contrast);
    models::readRange(m_handle, ktcam_get_sharpness, info.sharpness);
    models::readRange(m_handle, ktcam_get_gamma, info.gamma);
    info.flipMirrorSupported = models::readOnSwitch(m_handle, ktcam_get_flip, info.flip);
    models::readOnSwitch(m_handle, ktcam_get_mirror, info.mirror);
    info.powerlineFrequencySupported = models::readOnSwitch(m_handle, ktcam_get_power_line_frequency, info.powerlineFrequency);
}

void B54xUCamera::readMeteringRegions(CameraHandle *handle, CameraInfo &info)
{
    int enable = 0;
    CameraControlRegion &e = info.exposure.region;
    e.enable = ktcam_get_auto_exposure_region_v2(handle, &enable, &e.x, &e.y, &e.width, &e.height) == KTCAM_OK;
    e.check = e.prevCheckStatus = enable == 1;
    qDebug().nospace() << "exposure region, enable=" << e.check << ",x=" << e.x << ", y=" << e.y
                       << ", width=" << e.width << ", height=" << e.height;
    if (!e.check)
        defaultExposureRegion(e);
    enable = 0;
    CameraControlRegion &w = info.whiteBalance.region;
    w.enable = ktcam_get_auto_whitebalance_region_v2(handle, &enable, &w.x, &w.y, &w.width, &w.height) == KTCAM_OK;
    w.check = w.prevCheckStatus = enable == 1;
    qDebug().nospace() << "white balance_region, enable=" << w.check << ", x=" << w.x << ", y=" << w.y
                       << ", width=" << w.width << ", height=" << w.height;
    if (!w.check)
        defaultWhiteBalanceRegion(w);
}

void B54xUCamera::readGammaMode(CameraHandle *handle, CameraInfo &info)
{
    int mode = info.gammaMode;
    info.gammaModeSupported = ktcam_get_gamma_mode(handle, &mode) == KTCAM_OK;
    if (info.gammaModeSupported)
        info.gammaMode = mode;
    // The curve is read in curve mode only; the straight one stands for the rest.
    info.gammaCurve = info.gammaMode == 1 ? readDeviceGammaCurve(handle)
                                          : QVector<QPointF>{QPointF(0, 0), QPointF(255, 255)};
}

// ---- metering rectangles -------------------------------------------------------------------

void B54xUCamera::writeRegion(RegionKind kind, const CameraControlRegion &region)
{
    const auto setter =
        kind == RegionKind::Exposure ? ktcam_set_auto_exposure_region_v2 : ktcam_set_auto_whitebalance_region_v2;
    setter(m_handle, region.check ? 1 : 0, region.x, region.y, region.width, region.height);
}

bool B54xUCamera::readRegion(RegionKind kind, int &x, int &y, int &width, int &height)
{
    const auto getter =
        kind == RegionKind::Exposure ? ktcam_get_auto_exposure_region_v2 : ktcam_get_auto_whitebalance_region_v2;
    int enable = 0;
    getter(m_handle, &enable, &x, &y, &width, &height);
    return enable == 1;
}

// ---- scene presets -------------------------------------------------------------------------

// ---- contrast enhancement ------------------------------------------------------------------

void B54xUCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::SceneMode: {
        const DisplayMode mode = static_cast<DisplayMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        if (!m_handle || mode == m_camInfo.sceneMode)
            return;
        writeScene(mode);
        if (!sendValue)
            return;
        // The panel shows the preset's defaults.
        const CameraInfo &c = m_camInfo;
        emit sendExpMode(ExposureModeAuto);
        emit sendExpCompValue(c.exposure.brightness.defaultValue);
        emit sendSaturationValue(c.saturation.defaultValue);
        emit sendSharpnessValue(c.sharpness.defaultValue);
        emit sendHueValue(c.hue.defaultValue);
        emit sendContrastValue(c.contrast.defaultValue);
        emit sendGammaMode(GammaModeValue);
        emit sendGammaValue(c.gamma.defaultValue);
        emit sendDRCValue(c.drc.defaultValue);
        return;
    }
    case CameraControl::GammaMode: {
        const GammaMode mode = static_cast<GammaMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        setDeviceGammaMode(mode, sendValue, [this] {
            CameraInfo read = m_camInfo;
            readGammaMode(m_handle, read);
            return read.gammaCurve;
        });
        return;
    }
    case CameraControl::ContrastEnhancement: {
        const int number = value.toInt();
        if (!m_handle || number == m_camInfo.contrastEnhancement.value)
            return;
        qDebug() << contrastEnhancementLog() << number;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.contrastEnhancement.value = number;
        }
        ktcam_set_contrast_enhancement(m_handle, number);
        return;
    }
    default:
        break;
    }
    UvcCamera::applyControl(id, value, apply);
}

void B54xUCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::ContrastEnhancement: {
        if (!m_handle)
            return;
        int value = m_camInfo.contrastEnhancement.value;
        ktcam_get_contrast_enhancement(m_handle, &value);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.contrastEnhancement.value = value;
        }
        emit sendContrastEnhancementValue(value);
        return;
    }
    default:
        break;
    }
    if (!models::queryShared(*this, id, {kGetScenePreset, kGetGammaMode}))
        UvcCamera::queryControl(id);
}

// ---- gamma mode and curve ------------------------------------------------------------------

void B54xUCamera::onGetGammaBezierCurve()
{
    if (!m_handle)
        return;
    CameraInfo read = m_camInfo;
    read.gammaMode = 1;
    readGammaMode(m_handle, read);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.gammaCurve = read.gammaCurve;
    }
    emit sendGammaBezierCurve(read.gammaCurve);
}

void B54xUCamera::onSetGammaBezierCurve(const QVector<QPointF> &points)
{
    setGammaCurveLater(points);
}
