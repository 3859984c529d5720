// B547NetCamera and B544NetCamera: model data and the camera information
// they report. The shared slot bodies are in B547NetShared.cpp.
#include "camera/models/B547NetFamily.h"

#include "camera/models/ModelControls.h"

#include <QMutexLocker>

#include "camera/models/ModelClasses.h"
#include "camera/models/ModelFrame.h"
#include "constants/StreamConstants.h"

namespace {

const models::CapabilityRow kMjpeg1080 = {StreamFormatMjpeg, 1920, 1080, ExtendedFpsList, 60, {86000}, 86000};

} // namespace

B547NetCamera::B547NetCamera()
{
    APPLY_MODEL_GATES(B547NetCamera);
    m_defaultRowSql = models::defaultRowStatement(models::ModelRow::B547Net);
    m_resolutionMap = models::buildCapabilityTable({kMjpeg1080});
    m_jsonConfig.setName(QStringLiteral("b547Net"));
    B547NetCamera::initModelCapabilities();
}

void B547NetCamera::initModelCapabilities()
{
    m_modelDefaults.captureCapability = models::makeCapability(kMjpeg1080);
    applyB547Defaults(m_modelDefaults, *this);
}

void B547NetCamera::applyB547Defaults(CameraInfo &d, const QObject &camera)
{
    d.snapResolution = d.captureCapability.resolution;
    models::applyClassControls(d, camera);
}

void B547NetCamera::applyRegionDisplayRule(CameraControlRegion &region, const CameraResolution &frame)
{
    if (region.check && !region.displayRegion)
        return;
    region.displayRegion = true;
    if (!region.check)
        defaultFocusRegion(frame, region);
}

void B547NetCamera::getNetCameraInfo(CameraInfo &info)
{
    readImageAbility(info);
    readMotorAbility(info);
    updateImageValues(info);
    updateImageBools(info);
    updateFocus(info);

    FocusInfo &f = info.focus;
    f.regionVersion = 2;
    updateFocusRegion(info);
    updateExposure(info);
    updateWhiteBalance(info);

    APPLY_MODEL_FLAGS(info, B547NetCamera, Info);
    f.regionV2.check = f.regionV2.check ? true : false;
    applyRegionDisplayRule(f.regionV2, info.captureCapability.resolution);

    models::setTimeUnit(info.exposure);
    if (info.firmwareVersion >= m_sharpnessEnhancementVersion) {
        info.sharpnessEnhancementSupported = true;
    }
    models::applyFineTimeRatio(info, *this);
}

// Each slot is the shared body for this camera.
void B547NetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, apply,
                             {b547net::kSetFocusMode, b547net::kSetFocusValue, b547net::kSetCac, b547net::kSetDrc,
                              b547net::kSetSharpnessEnhancement}))
        NewNetCamera::applyControl(id, value, apply);
}

void B547NetCamera::onSetFocusOnce() { sharedSetFocusOnce(*this); }
void B547NetCamera::onSetMotorCenter() { sharedSetMotorCenter(*this); }
void B547NetCamera::onSetFocusRegionV2(const CameraControlRegion &region) { sharedSetFocusRegionV2(*this, region); }
void B547NetCamera::queryControl(CameraControl id)
{
    if (!models::queryShared(*this, id,
                             {b547net::kGetFocusMode, b547net::kGetFocusValue, b547net::kGetCac, b547net::kGetDrc,
                              b547net::kGetSharpnessEnhancement}))
        NewNetCamera::queryControl(id);
}

void B547NetCamera::onGetFocusRegionV2() { sharedGetFocusRegionV2(*this); }
void B547NetCamera::onGetFocusState() { sharedGetFocusState(*this); }
B544NetCamera::B544NetCamera()
{
    APPLY_MODEL_GATES(B544NetCamera);
    m_defaultRowSql = models::defaultRowStatement(models::ModelRow::B547Net);
    m_resolutionMap = models::buildCapabilityTable({kMjpeg1080});
    m_jsonConfig.setName(QStringLiteral("b544Net"));
    B544NetCamera::initModelCapabilities();
}

void B544NetCamera::initModelCapabilities()
{
    B547NetCamera::initModelCapabilities();
    m_modelDefaults.captureCapability = models::makeCapability(kMjpeg1080);
}

#include "moc_B547NetFamily.cpp"
