// B547UCamera and B544UCamera: model data and the fill of the camera
// information. The shared slot bodies are in B547UShared.cpp.
#include "camera/models/B547UFamily.h"

#include <QDebug>

#include "camera/models/B547NetFamily.h"
#include "camera/models/ModelClasses.h"
#include "camera/models/ModelFrame.h"
#include "camera/models/SeriesDefaults.h"
#include "camera/models/UsbReads.h"

namespace {

const std::vector<models::CapabilityRow> &capabilityRows()
{
    static const std::vector<models::CapabilityRow> rows = {
        models::usbRow(StreamFormatNv12, 1920, 1080, 60),
        models::usbRow(StreamFormatMjpeg, 1920, 1080, 60),
    };
    return rows;
}

} // namespace

B547UCamera::B547UCamera()
{
    APPLY_MODEL_GATES(B547UCamera);
    applyModelData("b547");
    B547UCamera::initModelCapabilities();
}

void B547UCamera::applyModelData(const char *modelKey)
{
    m_defaultRowSql = models::defaultRowStatement(models::ModelRow::B547U);
    m_resolutionMap = models::buildCapabilityTable(capabilityRows());
    m_jsonConfig.setName(QLatin1String(modelKey));
}

bool B547UCamera::isSystemSupported()
{
    return true;
}

void B547UCamera::initModelCapabilities()
{
    // Everything but the stream is the network model's default.
    m_modelDefaults.captureCapability = models::makeCapability(capabilityRows().back());
    B547NetCamera::applyB547Defaults(m_modelDefaults, *this);
}

bool B547UCamera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    APPLY_MODEL_FLAGS(info, B547UCamera, Fill);
    if (!m_handle)
        return true;

    m_versionText = models::readVersionAndSuffix(m_handle, info, m_modelSuffixVersion,
                                                 models::SuffixForm::FirstLetter, "B547U suffix=");

    FocusInfo &f = info.focus;
    int position = 0;
    f.value.supported = ktcam_get_focus(m_handle, &position) == KTCAM_OK;
    if (f.value.supported) {
        f.value.value = position;
        // A mode that cannot be read counts as 0, manual.
        int mode = 0;
        ktcam_get_focus_mode_ex(m_handle, &mode);
        f.mode = fromLibraryFocusMode(mode, f.mode);
        f.manualSupported = f.onceSupported = f.areaSelectable = true;
        f.regionVersion = 2;
        CameraControlRegion &r = f.regionV2;
        r.enable = true;
        int enable = 0;
        ktcam_get_focus_region_v3(m_handle, &enable, &r.x, &r.y, &r.width, &r.height);
        qDebug().nospace() << "B547U get focus region v3, enable=" << enable << ", x=" << r.x << ", y=" << r.y
                           << ", width=" << r.width << ", height=" << r.height;
        r.check = enable == 1 || !f.areaSelectable;
        B547NetCamera::applyRegionDisplayRule(r, info.captureCapability.resolution);
    }

    ExposureInfo &e = info.exposure;
    if (models::readExposure(m_handle, e)) {
        models::setTimeUnit(e);
    }

    int mode = 0;
    WhiteBalanceInfo &wb = info.whiteBalance;
    wb.supported = ktcam_get_white_balance_mode(m_handle, &mode) == KTCAM_OK;
    if (wb.supported) {
        wb.mode = mode == 1 ? WbModeAuto : WbModeManual;
        ktcam_get_white_balance_temperature(m_handle, &wb.temperature.value);
        ktcam_get_white_balance_component_red(m_handle, &wb.red.value);
        ktcam_get_white_balance_component_green(m_handle, &wb.green.value);
        ktcam_get_white_balance_component_blue(m_handle, &wb.blue.value);
    }

    models::readRange(m_handle, ktcam_get_hue, info.hue);
    info.monochromeSupported = models::readRange(m_handle, ktcam_get_saturation, info.saturation);
    if (info.monochromeSupported)
        info.monochrome = info.saturation.value == 0;
    models::readRange(m_handle, ktcam_get_contrast, info.contrast);
    models::readRange(m_handle, ktcam_get_sharpness, info.sharpness);
    models::readRange(m_handle, ktcam_get_gamma, info.gamma);
    models::readRange(m_handle, ktcam_get_drc, info.drc);
    models::applyDrcRange(info, *this);

    info.flipMirrorSupported = models::readOnSwitch(m_handle, ktcam_get_flip, info.flip);
    models::readOnSwitch(m_handle, ktcam_get_mirror, info.mirror);
    info.powerlineFrequencySupported = models::readOnSwitch(m_handle, ktcam_get_power_line_frequency, info.powerlineFrequency);
    info.cacSupported = models::readOnSwitch(m_handle, ktcam_get_cac, info.cac);

    if (info.firmwareVersion >= m_sharpnessEnhancementVersion) {
        info.sharpnessEnhancementSupported = true;
        models::readOnSwitch(m_handle, ktcam_get_sharpness_enhancement, info.sharpnessEnhancement);
    }
    models::applyFineTimeRatio(info, *this);
    return true;
}

// Each slot is the shared body for this camera.
void B547UCamera::onSetFocusOnce() { sharedSetFocusOnce(*this); }
void B547UCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, apply,
                             {b547u::kSetFocusMode, b547u::kSetFocusValue, b547u::kSetCac, b547u::kSetDrc,
                              b547u::kSetSharpnessEnhancement}))
        UvcCamera::applyControl(id, value, apply);
}

void B547UCamera::onSetMotorCenter() { sharedSetMotorCenter(*this); }
void B547UCamera::onSetFocusRegionV2(const CameraControlRegion &region) { sharedSetFocusRegionV2(*this, region); }
void B547UCamera::queryControl(CameraControl id)
{
    // DRC and CAC are read as every USB camera reads them.
    if (!models::queryShared(*this, id, {b547u::kGetFocusMode, b547u::kGetFocusValue, b547u::kGetSharpnessEnhancement}))
        UvcCamera::queryControl(id);
}

void B547UCamera::onGetFocusRegionV2() { sharedGetFocusRegionV2(*this); }
void B547UCamera::onGetFocusState() { sharedGetFocusState(*this); }
B544UCamera::B544UCamera()
{
    APPLY_MODEL_GATES(B544UCamera);
    applyModelData("b544");
    B544UCamera::initModelCapabilities();
}

void B544UCamera::initModelCapabilities()
{
    B547UCamera::initModelCapabilities();
    models::setDefaultStream(m_modelDefaults, capabilityRows().back());
}

#include "moc_B547UFamily.cpp"
