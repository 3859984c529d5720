// GenericNetCamera's capability discovery: the product-ability words switch
// the controls, then the ranges and values of the switched-on controls are
// read, the model's zoom description and scene presets applied.
#include "camera/GenericNetCamera.h"

#include <QDebug>

#include "camera/GenericCamera.h"
#include "camera/ScenePresets.h"
#include "camera/ZoomDescription.h"
#include "camera/control/ControlSupport.h"
#include "foundation/SettingIni.h"

namespace {

// Ability bits of what is not one of the control table's controls.
struct AbilityFlag
{
    int word;
    int bit;
    bool CameraInfo::*flag;
};

const AbilityFlag kAbilityFlags[] = {
    {0, 15, &CameraInfo::zoomRelativeSupported},
    {0, 28, &CameraInfo::sceneSupported},
    {1, 7, &CameraInfo::gammaModeSupported},
};

} // namespace

void GenericNetCamera::applyAbilityFlags(CameraInfo &info) const
{
    for (const AbilityFlag &a : kAbilityFlags)
        info.*a.flag = abilityBit(a.word, a.bit);
    for (std::size_t i = 0; i < controlFactsCount(); ++i) {
        const ControlFacts &f = controlFactsRows()[i];
        if (f.abilityBit.word < 0)
            continue;
        const bool offered = abilityBit(f.abilityBit.word, f.abilityBit.bit);
        if (f.range)
            f.range(info)->supported = offered;
        else if (f.supportFlag)
            *f.supportFlag(info) = offered;
    }
    // The controls whose bit is shared or depends on another's.
    info.flipMirrorSupported = abilityBit(0, 7) || abilityBit(0, 8);
    info.monochromeSupported = info.saturation.supported;
    info.zoom.supported = info.dzoom.supported = abilityBit(0, 13);
    info.exposure.supported = abilityBit(0, 17);
    info.exposure.region.enable = abilityBit(0, 22);
    info.whiteBalance.supported = abilityBit(0, 24);
    info.whiteBalance.region.enable = abilityBit(0, 27);
    info.cacSupported = abilityBit(0, 30) && !info.cacLevel.supported;
    info.led.supported = abilityBit(1, 1);
    info.led.allSegments = info.led.supported; // onSetAllLed sends all four levels in one request
}

void GenericNetCamera::getNetCameraInfo(CameraInfo &info)
{
    const bool ok = loadProductAbility();
    qDebug() << "useAbility=" << ok;
    info.liveFusionSupported = info.liveStitchingSupported = true;
    info.exposure.timeUnit = 2;
    info.exposure.timeConvertRatio = 0.25;

    // The suffix joins the model key once per object.
    const int net = m_cameraName.indexOf(QLatin1String("Net"), 0, Qt::CaseInsensitive);
    if (!m_suffixInserted && !info.modelSuffix.isEmpty() && net >= 0) {
        m_cameraName.insert(net, info.modelSuffix);
        m_suffixInserted = true;
    }

    if (ok)
        applyAbilityFlags(info);

    readImageAbility(info);
    if (info.zoom.supported || info.focus.value.supported)
        readMotorAbility(info);
    if (info.led.supported)
        readLedAbility(info);
    updateImageValues(info);
    updateImageBools(info);
    updateExposure(info);
    updateWhiteBalance(info);

    if (info.focus.value.supported)
        readFocus(info, ok);
    if (info.zoom.supported)
        readZoom(info);
    if (info.led.supported)
        updateLedInfo(info);
    if (info.exposure.region.enable) {
        updateExposureRegion(info);
        if (!info.exposure.region.check)
            defaultExposureRegion(info.exposure.region);
    }
    if (info.whiteBalance.region.enable) {
        updateWhiteBalanceRegion(info);
        if (!info.whiteBalance.region.check)
            defaultWhiteBalanceRegion(info.whiteBalance.region);
    }
    if (info.gammaModeSupported)
        updateGamma(info);
    readScene(info);

    GenericCamera::enableProgramFeatures(info);
    qDebug() << "GenericNetCamera info loaded, version=" << info.firmwareVersion;
}

void GenericNetCamera::readFocus(CameraInfo &info, bool abilityLoaded)
{
    FocusInfo &f = info.focus;
    f.autoSupported = f.manualSupported = f.onceSupported = true;
    info.motorCenterSupported = true;
    // Words read before a failed load still decide this one.
    if (abilityBit(0, 2)) {
        f.manualSupported = false;
        info.motorCenterSupported = false;
    }
    if (abilityLoaded) {
        f.speed.supported = abilityBit(1, 19);
        if (abilityBit(0, 5))
            f.regionVersion = 2;
        else if (abilityBit(0, 4))
            f.regionVersion = 1;
    }
    updateFocus(info);
    if (f.regionVersion == 1) {
        updateRoi(info);
        f.areaSelectable = true;
        f.region.enable = true;
        f.region.modeSelectable = true;
        f.region.check = f.region.check ? true : false;
        f.region.displayRegion = f.region.displayRegion || !f.region.check;
    } else if (f.regionVersion == 2) {
        updateFocusRegion(info);
        f.areaSelectable = true;
        f.regionV2.enable = true;
        f.regionV2.displayRegion = f.regionV2.displayRegion || !f.regionV2.check;
        if (!f.regionV2.check)
            defaultFocusRegion(info.captureCapability.resolution, f.regionV2);
    }
}

void GenericNetCamera::readZoom(CameraInfo &info)
{
    updateZoom(info);
    const QJsonObject model = SettingIni::instance()->readCameraZoomConfiguration(m_cameraName);
    const QJsonObject config = model.value(QLatin1String("zoom_config")).toObject();
    const bool useJson = !config.isEmpty() && config.contains(QLatin1String("segments"));
    qDebug().noquote() << "GenericNetCamera useJsonConfig=" << useJson << " cameraName=" << m_cameraName;
    info.zoomSegments.clear();
    if (useJson) {
        applyZoomDescription(info, config, m_cameraName);
        return;
    }
    if (info.zoom.max > 0) {
        ZoomSegment segment;
        segment.lower = 0;
        segment.upper = info.zoom.max;
        segment.startRatio = 1.0;
        segment.endRatio = 1.0 + info.zoom.max / 10.0;
        segment.factor = 10;
        info.zoomSegments.push_back(segment);
    }
}

void GenericNetCamera::readScene(CameraInfo &info)
{
    if (!info.sceneSupported || !hasScenePreset(m_cameraName)) {
        // Scene modes only for a model in the preset table.
        info.sceneSupported = false;
        return;
    }
    info.sceneMode = getSceneMode();
    m_sceneBaseInfo = info;
    fillSceneModeAvailability(m_cameraName, info.sceneModeAvailable);
    applySceneMode(info, static_cast<DisplayMode>(info.sceneMode));
}
