// Construction, camera information and slots of the C074W cameras.
#include "camera/models/C074WFamily.h"

#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/SeriesDefaults.h"

#include <QDebug>
#include <QMutexLocker>

using namespace models;

namespace {

// The defaults both forms share.
void applyC074wDefaults(CameraInfo &d, const QObject &camera)
{
    models::applyClassControls(d, camera);
}

void offerC074wScenes(CameraInfo &info)
{
    for (int mode : {DisplayModeIndustry, DisplayModeMetallography, DisplayModeMonocular, DisplayModeHighDynamic})
        info.sceneModeAvailable[size_t(mode)] = true;
}

bool readControl(CameraHandle *h, int (*getter)(CameraHandle *, int *), ControlRange &range)
{
    range.supported = getter(h, &range.value) == KTCAM_OK;
    return range.supported;
}

} // namespace

// ---- C074WNetCamera -------------------------------------------------------------------

C074WNetCamera::C074WNetCamera()
{
    APPLY_MODEL_GATES(C074WNetCamera);
    // This model's statement has one blank after "into".
    m_defaultRowSql = defaultRowStatement(kC074WNet.row)
                          .replace(QLatin1String("into  camera"), QLatin1String("into camera"));
    m_resolutionMap = models::buildCapabilityTable(kC074WNet.capabilities);
    m_jsonConfig.setName(QLatin1String(kC074WNet.modelKey));
    C074WNetCamera::initModelCapabilities();
}

void C074WNetCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    models::setDefaultStream(d, kC074WNet.defaultStream);
    applyC074wDefaults(d, *this);
}

void C074WNetCamera::getCameraVideoCapabilities()
{
    NetCamera::getCameraVideoCapabilities();
    m_resolutionMap.erase(StreamFormatH264);
}

void C074WNetCamera::getNetCameraInfo(CameraInfo &info)
{
    NetCamera::getNetCameraInfo(info);
    const int v = info.firmwareVersion;
    askDeviceInto(&NetCamera::getDRCValue, info, info.drc.value);
    APPLY_MODEL_FLAGS(info, C074WNetCamera, Info);
    models::reportClass(info, *this);
    if (v >= m_cacLevelVersion) {
        getCACLevelRangeInfo(info);
        askDeviceInto(&NetCamera::getCACLevel, info, info.cacLevel.value);
        info.cacLevel.supported = true;
        info.cacSupported = false;
    } else {
        info.cacLevel.supported = false;
    }
    APPLY_MODEL_FLAGS(info, C074WNetCamera, Switches);
    if (v < m_sceneVersion) {
        info.sceneSupported = false;
        return;
    }
    info.sceneSupported = true;
    offerC074wScenes(info);
    applySceneMode(info, static_cast<DisplayMode>(info.sceneMode));
}

void C074WNetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::SceneMode:
        if (writeSceneMode(static_cast<DisplayMode>(value.toInt()), true, true) && apply == ControlApply::Send)
            announceSceneDefaults(*this, m_camInfo);
        return;
    default:
        break;
    }
    NetCamera::applyControl(id, value, apply);
}

void C074WNetCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::SceneMode:
        emit sendSceneModeValue(readSceneMode());
        return;
    default:
        break;
    }
    NetCamera::queryControl(id);
}

// ---- C074WUCamera ---------------------------------------------------------------------

C074WUCamera::C074WUCamera()
{
    APPLY_MODEL_GATES(C074WUCamera);
    applyModelData(kC074WU);
    C074WUCamera::initModelCapabilities();
}

void C074WUCamera::initModelCapabilities()
{
    applyDefaultStream(kC074WU);
    applyC074wDefaults(m_modelDefaults, *this);
}

void C074WUCamera::getCameraVideoCapabilities()
{
    takeDeviceCapabilities();
}

bool C074WUCamera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    CameraHandle *h = m_handle;
    APPLY_MODEL_FLAGS(info, C074WUCamera, Fill);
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
        ktcam_get_white_balance_component_red(h, &info.whiteBalance.red.value);
        ktcam_get_white_balance_component_green(h, &info.whiteBalance.green.value);
        ktcam_get_white_balance_component_blue(h, &info.whiteBalance.blue.value);
    }
    readControl(h, ktcam_get_hue, info.hue);
    info.monochromeSupported = readControl(h, ktcam_get_saturation, info.saturation);
    info.monochrome = info.saturation.value == 0;
    readControl(h, ktcam_get_contrast, info.contrast);
    readControl(h, ktcam_get_sharpness, info.sharpness);
    readControl(h, ktcam_get_gamma, info.gamma);
    int value = info.flip ? 1 : 0;
    info.flipMirrorSupported = ktcam_get_flip(h, &value) == KTCAM_OK;
    info.flip = value == 1;
    value = info.mirror ? 1 : 0;
    ktcam_get_mirror(h, &value);
    info.mirror = value == 1;
    value = info.powerlineFrequency ? 1 : 0;
    info.powerlineFrequencySupported = ktcam_get_power_line_frequency(h, &value) == KTCAM_OK;
    info.powerlineFrequency = value == 1;

    if (info.firmwareVersion >= m_cacLevelVersion) {
        readControl(h, ktcam_get_drc, info.drc);
        applyDrcRange(info, *this);
        if (readControl(h, ktcam_get_cac_level, info.cacLevel))
            info.cacSupported = false;
    } else {
        info.drc.supported = false;
        info.cacLevel.supported = false;
    }

    if (info.firmwareVersion < m_sceneVersion) {
        info.sceneSupported = false;
        return true;
    }
    int scene = info.sceneMode;
    info.sceneSupported = ktcam_get_scene(h, &scene) == KTCAM_OK;
    info.sceneMode = scene;
    offerC074wScenes(info);
    applySceneMode(info, static_cast<DisplayMode>(scene));
    return true;
}

void C074WUCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, apply, {kSetScene, kSetDrc, kSetCacLevel}))
        SeriesUsbCamera::applyControl(id, value, apply);
}

void C074WUCamera::queryControl(CameraControl id)
{
    if (!models::queryShared(*this, id, {kGetScene, kGetDrc, kGetCacLevel}))
        SeriesUsbCamera::queryControl(id);
}

#include "moc_C074WFamily.cpp"
