// The B5xx second-generation network family: model data, defaults, the
// camera information by firmware version, and the family's slots. The
// bodies shared with other models are in B545NewNetShared.cpp.
#include "camera/models/B545NewNetFamily.h"

#include "camera/models/ModelControls.h"

#include <QMutexLocker>

#include "camera/models/B547NetFamily.h"
#include "camera/models/ModelClasses.h"
#include "camera/models/ModelFrame.h"
#include "camera/models/SeriesDefaults.h"
#include "constants/StreamConstants.h"

namespace {

models::CapabilityRow mjpeg(int width, int height, const std::vector<int> &fps, int wanted)
{
    return {StreamFormatMjpeg, width, height, fps, wanted, {86000}, 86000};
}

// The suffix of the cameras whose first scene firmware lacks some modes.
const QString kSuffixS = QStringLiteral("s");

} // namespace

B545NewNetCamera::B545NewNetCamera()
{
    APPLY_MODEL_GATES(B545NewNetCamera);
    applyModelData(models::ModelRow::B545NewNet, "b545Net");
    m_resolutionMap = models::buildCapabilityTable(
        {mjpeg(1920, 1080, ExtendedFpsList, 60), mjpeg(3840, 2160, BasicFpsList, 30)});
    B545NewNetCamera::initModelCapabilities();
}

void B545NewNetCamera::applyModelData(models::ModelRow row, const char *modelKey)
{
    m_defaultRowSql = models::defaultRowStatement(row);
    m_jsonConfig.setName(QLatin1String(modelKey));
}

void B545NewNetCamera::applyDefaultStream(int width, int height)
{
    models::setDefaultStream(m_modelDefaults, mjpeg(width, height, BasicFpsList, 30));
}

void B545NewNetCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    applyDefaultStream(3840, 2160);
    models::applyClassControls(d, *this);
}

void B545NewNetCamera::getNetCameraInfo(CameraInfo &info)
{
    const int v = info.firmwareVersion;
    FocusInfo &f = info.focus;
    f.regionVersion = v >= m_focusRegionV2Version ? 2 : 1;

    readImageAbility(info);
    readMotorAbility(info);
    updateImageValues(info);
    updateImageBools(info);
    updateExposure(info);
    updateWhiteBalance(info);

    APPLY_MODEL_FLAGS(info, B545NewNetCamera, Focus);
    updateFocus(info);

    if (f.regionVersion == 1) {
        updateRoi(info);
        FocusGridRegion &g = f.region;
        const bool switchable = v >= m_extendedFocusVersion;
        f.areaSelectable = g.modeSelectable = switchable;
        // The reply's "roi" says whether the grid is in use; a grid that
        // cannot be switched off always is.
        const bool inUse = g.enable || !switchable;
        g.enable = true;
        g.check = inUse;
        g.displayRegion = g.displayRegion || !inUse;
    } else {
        f.areaSelectable = true;
        updateFocusRegion(info);
        f.regionV2.enable = true;
        B547NetCamera::applyRegionDisplayRule(f.regionV2, info.captureCapability.resolution);
    }

    APPLY_MODEL_FLAGS(info, B545NewNetCamera, Info);
    info.cacSupported = info.drc.supported = v >= m_drcCacVersion;
    if (v >= m_exposureTimeUnitVersion) {
        models::setTimeUnit(info.exposure);
    }
    const bool firstSceneFirmwareS = info.modelSuffix == kSuffixS && v <= m_sceneVersion;
    if (v >= m_sceneVersion) {
        info.sceneMode = getSceneMode();
        info.sceneSupported = true;
        for (int mode = DisplayModeIndustry; mode <= DisplayModePreviousDefault; ++mode)
            info.sceneModeAvailable[std::size_t(mode)] = true;
        if (firstSceneFirmwareS)
            info.sceneModeAvailable[DisplayModePreviousDefault] = false;
        applySceneMode(info, static_cast<DisplayMode>(info.sceneMode));
    }
    if (v >= m_contrastEnhanceVersion)
        info.contrastEnhancement.supported = !(info.modelSuffix == kSuffixS && v <= m_contrastEnhanceVersion);
    if (v >= m_regionGammaVersion)
        readRegionsAndGamma(*this, info);
    APPLY_MODEL_FLAGS(info, B545NewNetCamera, End);
}

void B545NewNetCamera::readRegionsAndGamma(NewNetCamera &camera, CameraInfo &info)
{
    APPLY_MODEL_FLAGS(info, B545NewNetCamera, Regions);
    camera.updateExposureRegion(info);
    camera.updateWhiteBalanceRegion(info);
    if (!info.exposure.region.check)
        defaultExposureRegion(info.exposure.region);
    if (!info.whiteBalance.region.check)
        defaultWhiteBalanceRegion(info.whiteBalance.region);
    camera.updateGamma(info);
}

// Bodies shared with the B547 network family.
void B545NewNetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, apply,
                             {b547net::kSetFocusMode, b545newnet::kSetSceneMode, b545newnet::kSetGammaMode,
                              b547net::kSetFocusValue, b547net::kSetCac, b547net::kSetDrc,
                              b545newnet::kSetContrastEnhancement}))
        NewNetCamera::applyControl(id, value, apply);
}

void B545NewNetCamera::onSetFocusOnce() { B547NetCamera::sharedSetFocusOnce(*this); }
void B545NewNetCamera::onSetMotorCenter() { B547NetCamera::sharedSetMotorCenter(*this); }
void B545NewNetCamera::onSetFocusRegionV2(const CameraControlRegion &region)
{
    B547NetCamera::sharedSetFocusRegionV2(*this, region);
}
void B545NewNetCamera::onGetFocusRegionV2() { B547NetCamera::sharedGetFocusRegionV2(*this); }
void B545NewNetCamera::onGetFocusState() { B547NetCamera::sharedGetFocusState(*this); }

// The family's own bodies and those it shares with other models.
void B545NewNetCamera::onSetFocusRegionStatus(bool enable) { sharedSetFocusRegionStatus(*this, enable); }
void B545NewNetCamera::onSetFocusRegion(bool display, int mode, int x, int y)
{
    sharedSetFocusRegion(*this, display, mode, x, y);
}
void B545NewNetCamera::onSetExpRegion(bool enable, bool display, int x, int y, int width, int height)
{
    sharedSetExpRegion(*this, enable, display, x, y, width, height);
}
void B545NewNetCamera::onSetWBRegion(bool enable, bool display, int x, int y, int width, int height)
{
    sharedSetWBRegion(*this, enable, display, x, y, width, height);
}
void B545NewNetCamera::onGetExpRegion() { sharedGetExpRegion(*this); }
void B545NewNetCamera::onGetWBRegion() { sharedGetWBRegion(*this); }
void B545NewNetCamera::onSetGammaBezierCurve(const QVector<QPointF> &points)
{
    sharedSetGammaBezierCurve(*this, points);
}
void B545NewNetCamera::onGetGammaBezierCurve() { sharedGetGammaBezierCurve(*this); }
// ---- B548 and B542 ---------------------------------------------------------------------

B548NewNetCamera::B548NewNetCamera()
{
    APPLY_MODEL_GATES(B548NewNetCamera);
    applyModelData(models::ModelRow::B548NewNet, "b548Net");
    m_resolutionMap = models::buildCapabilityTable(
        {mjpeg(1920, 1080, ExtendedFpsList, 60), mjpeg(2592, 1944, BasicFpsList, 30)});
    B548NewNetCamera::initModelCapabilities();
}

void B548NewNetCamera::initModelCapabilities()
{
    B545NewNetCamera::initModelCapabilities();
    applyDefaultStream(2592, 1944);
}

B542NewNetCamera::B542NewNetCamera()
{
    APPLY_MODEL_GATES(B542NewNetCamera);
    applyModelData(models::ModelRow::B542NewNet, "b542Net");
    m_resolutionMap = models::buildCapabilityTable({mjpeg(1920, 1080, BasicFpsList, 30),
                                                    mjpeg(3840, 2160, BasicFpsList, 30),
                                                    mjpeg(4000, 3000, BasicFpsList, 30)});
    B542NewNetCamera::initModelCapabilities();
}

void B542NewNetCamera::initModelCapabilities()
{
    B545NewNetCamera::initModelCapabilities();
    applyDefaultStream(4000, 3000);
}

void B542NewNetCamera::getNetCameraInfo(CameraInfo &info)
{
    B545NewNetCamera::getNetCameraInfo(info);
}

#include "moc_B545NewNetFamily.cpp"
