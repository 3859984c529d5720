// Construction and camera information of the T-series network cameras, and
// the slots they add.
#include "camera/models/TNetFamily.h"

#include "camera/models/B545NewNetFamily.h"
#include "camera/models/B547NetFamily.h"
#include "camera/models/ModelClasses.h"

#include <QDebug>

using namespace models;

namespace {

// What every T-series network camera offers whatever its firmware.
void applyCommonFlags(CameraInfo &info, const QObject &camera)
{
    reportClass(info, camera);
    APPLY_MODEL_FLAGS(info, SeriesNetCamera, TSeries);
}

} // namespace

void SeriesNetCamera::readTSeriesInfo(CameraInfo &info, bool withMotor)
{
    readImageAbility(info);
    if (withMotor)
        readMotorAbility(info);
    updateImageValues(info);
    updateImageBools(info);
    updateExposure(info);
    updateWhiteBalance(info);
    applyCommonFlags(info, *this);
}

// ---- T871NetCamera --------------------------------------------------------------------

T871NetCamera::T871NetCamera()
{
    APPLY_MODEL_GATES(T871NetCamera);
    applyModelData(kT871Net);
    T871NetCamera::initModelCapabilities();
}

void T871NetCamera::initModelCapabilities()
{
    applyTSeriesDefaults(kT871Net);
}

bool T871NetCamera::isUpgradeSupported()
{
    return false;
}

void T871NetCamera::getNetCameraInfo(CameraInfo &info)
{
    readTSeriesInfo(info, false);
    APPLY_MODEL_FLAGS(info, T871NetCamera, Info);
    setTimeUnit(info.exposure);
}

void T871NetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, {kSetCac, kSetDrc, kSetWbTemperature}))
        SeriesNetCamera::applyControl(id, value, apply);
}

void T871NetCamera::queryControl(CameraControl id)
{
    if (id == CameraControl::WhiteBalanceTemperature) {
        getWbTemperature();
        return;
    }
    if (!models::queryShared(*this, id, {b547net::kGetCac, b547net::kGetDrc}))
        SeriesNetCamera::queryControl(id);
}

// ---- T544NetCamera --------------------------------------------------------------------

T544NetCamera::T544NetCamera()
{
    APPLY_MODEL_GATES(T544NetCamera);
    applyModelData(kT544Net);
    T544NetCamera::initModelCapabilities();
}

void T544NetCamera::initModelCapabilities()
{
    applyTSeriesDefaults(kT544Net);
}

void T544NetCamera::getNetCameraInfo(CameraInfo &info)
{
    readTSeriesInfo(info, true);
    APPLY_MODEL_FLAGS(info, T544NetCamera, Info);
    setTimeUnit(info.exposure);
    if (info.firmwareVersion >= m_sharpnessEnhancementVersion) {
        info.sharpnessEnhancementSupported = true;
    }
    applyFineTimeRatio(info, *this);
}

void T544NetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, {b547net::kSetCac, b547net::kSetDrc, b547net::kSetSharpnessEnhancement}))
        SeriesNetCamera::applyControl(id, value, apply);
}

void T544NetCamera::queryControl(CameraControl id)
{
    if (!models::queryShared(*this, id, {b547net::kGetCac, b547net::kGetDrc, b547net::kGetSharpnessEnhancement}))
        SeriesNetCamera::queryControl(id);
}

// ---- T441NewNetCamera -----------------------------------------------------------------

T441NewNetCamera::T441NewNetCamera()
{
    APPLY_MODEL_GATES(T441NewNetCamera);
    applyModelData(kT441NewNet);
    T441NewNetCamera::initModelCapabilities();
}

void T441NewNetCamera::initModelCapabilities()
{
    applyTSeriesDefaults(kT441NewNet);
}

void T441NewNetCamera::getNetCameraInfo(CameraInfo &info)
{
    readTSeriesInfo(info, false);
    const int v = info.firmwareVersion;
    APPLY_MODEL_FLAGS(info, T441NewNetCamera, Info);
    info.drc.supported = v >= m_drcCacVersion;
    info.cacSupported = v >= m_drcCacVersion;
    if (v >= m_cacLevelVersion) {
        info.cacLevel.supported = true;
        info.cacSupported = false;
    }
    if (v >= m_sceneVersion) {
        info.sceneMode = getSceneMode();
        info.sceneSupported = true;
        for (int mode : {DisplayModeIndustry, DisplayModeMetallography, DisplayModeMonocular})
            info.sceneModeAvailable[size_t(mode)] = true;
        if (v >= m_cacLevelVersion)
            info.sceneModeAvailable[DisplayModeHighDynamic] = true;
        applySceneMode(info, static_cast<DisplayMode>(info.sceneMode));
    }
    if (v >= m_exposureTimeUnitVersion)
        setTimeUnit(info.exposure);
    if (v >= m_contrastEnhanceVersion)
        info.contrastEnhancement.supported = true;
}

void T441NewNetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, apply, {b545newnet::kSetSceneMode})
        && !models::applyShared(*this, id, value,
                                {kSetCac, kSetDrc, kSetContrastEnhancement, kSetCacLevel, kSetWbTemperature}))
        SeriesNetCamera::applyControl(id, value, apply);
}

void T441NewNetCamera::queryControl(CameraControl id)
{
    if (id == CameraControl::WhiteBalanceTemperature) {
        getWbTemperature();
        return;
    }
    if (!models::queryShared(*this, id,
                             {b545newnet::kGetSceneMode, b547net::kGetCac, b547net::kGetDrc,
                              b545newnet::kGetContrastEnhancement}))
        SeriesNetCamera::queryControl(id);
}

// ---- T545NewNetCamera and T542NewNetCamera --------------------------------------------

T545NewNetCamera::T545NewNetCamera()
{
    APPLY_MODEL_GATES(T545NewNetCamera);
    applyModelData(kT545NewNet);
    T545NewNetCamera::initModelCapabilities();
}

void T545NewNetCamera::initModelCapabilities()
{
    applyTSeriesDefaults(kT545NewNet);
}

void T545NewNetCamera::getNetCameraInfo(CameraInfo &info)
{
    readTSeriesInfo(info, false);
    const int v = info.firmwareVersion;
    APPLY_MODEL_FLAGS(info, T545NewNetCamera, Info);
    if (v >= m_exposureTimeUnitVersion)
        setTimeUnit(info.exposure);
    if (v >= m_sceneVersion) {
        info.sceneMode = getSceneMode();
        info.sceneSupported = true;
        for (int mode : {DisplayModeIndustry, DisplayModeMetallography, DisplayModeMonocular,
                         DisplayModePreviousDefault})
            info.sceneModeAvailable[size_t(mode)] = true;
        applySceneMode(info, static_cast<DisplayMode>(info.sceneMode));
    }
    if (v >= m_regionGammaVersion)
        B545NewNetCamera::readRegionsAndGamma(*this, info);
    if (v >= m_contrastEnhanceVersion)
        info.contrastEnhancement.supported = true;
}

void T545NewNetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, apply,
                             {b545newnet::kSetSceneMode, b545newnet::kSetGammaMode, b547net::kSetCac, b547net::kSetDrc,
                              b545newnet::kSetContrastEnhancement}))
        SeriesNetCamera::applyControl(id, value, apply);
}

void T545NewNetCamera::queryControl(CameraControl id)
{
    if (!models::queryShared(*this, id,
                             {b545newnet::kGetSceneMode, b545newnet::kGetGammaMode, b547net::kGetCac, b547net::kGetDrc,
                              b545newnet::kGetContrastEnhancement}))
        SeriesNetCamera::queryControl(id);
}

void T545NewNetCamera::onSetExpRegion(bool enable, bool display, int x, int y, int width, int height)
{
    B545NewNetCamera::sharedSetExpRegion(*this, enable, display, x, y, width, height);
}
void T545NewNetCamera::onGetExpRegion() { B545NewNetCamera::sharedGetExpRegion(*this); }
void T545NewNetCamera::onSetWBRegion(bool enable, bool display, int x, int y, int width, int height)
{
    B545NewNetCamera::sharedSetWBRegion(*this, enable, display, x, y, width, height);
}
void T545NewNetCamera::onGetWBRegion() { B545NewNetCamera::sharedGetWBRegion(*this); }
void T545NewNetCamera::onSetGammaBezierCurve(const QVector<QPointF> &points)
{
    B545NewNetCamera::sharedSetGammaBezierCurve(*this, points);
}
void T545NewNetCamera::onGetGammaBezierCurve() { B545NewNetCamera::sharedGetGammaBezierCurve(*this); }

T542NewNetCamera::T542NewNetCamera()
{
    APPLY_MODEL_GATES(T542NewNetCamera);
    applyModelData(kT542NewNet);
    T542NewNetCamera::initModelCapabilities();
}

void T542NewNetCamera::initModelCapabilities()
{
    T545NewNetCamera::initModelCapabilities();
    applyTSeriesDefaults(kT542NewNet);
}

#include "moc_TNetFamily.cpp"
