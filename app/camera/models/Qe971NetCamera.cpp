// Qe971NetCamera: model data, the camera's information and its scene modes.
#include "camera/models/Qe971NetCamera.h"

#include "camera/models/ModelControls.h"

#include <QDebug>
#include <QMutexLocker>

#include <nlohmann/json.hpp>

#include "camera/NetCameraJson.h"
#include "camera/models/ModelClasses.h"
#include "camera/models/ModelFrame.h"
#include "camera/models/SeriesDefaults.h"
#include "constants/StreamConstants.h"

using namespace models;

namespace {

constexpr int kSceneDefault = DisplayModePreviousDefault;

// The order of the rows matters: initModelCapabilities takes the last one as the default stream,
// here 3840 x 2160 at 30. A row appended after it would become the new default.
const std::vector<CapabilityRow> &capabilityRows()
{
    static const std::vector<CapabilityRow> rows = {
        {StreamFormatMjpeg, 1920, 1080, ExtendedFpsList, 60, {86000}, 86000},
        {StreamFormatMjpeg, 3840, 2160, BasicFpsList, 30, {86000}, 86000},
    };
    return rows;
}

} // namespace

// The capture table is built from the same rows that supply the default stream, so the default is
// one of the entries handed to the table.
Qe971NetCamera::Qe971NetCamera()
{
    APPLY_MODEL_GATES(Qe971NetCamera);
    m_defaultRowSql = models::defaultRowStatement(models::ModelRow::Qe971Net);
    m_resolutionMap = models::buildCapabilityTable(capabilityRows());
    m_jsonConfig.setName(QStringLiteral("qe971Net"));
    // Virtual dispatch inside a constructor stops at the class being constructed; the qualified
    // name makes that visible. A subclass with its own defaults has to run them from its own
    // constructor.
    Qe971NetCamera::initModelCapabilities();
}

void Qe971NetCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    models::setDefaultStream(d, capabilityRows().back());
    models::applyClassControls(d, *this);
}

// The base class fills the record first, and the steps after it add or replace what this model
// reports differently.
void Qe971NetCamera::getNetCameraInfo(CameraInfo &info)
{
    NetCamera::getNetCameraInfo(info);
    getContrastEnhanceRangeInfo(info);
    getCACLevelRangeInfo(info);

    models::reportClass(info, *this);
    APPLY_MODEL_FLAGS(info, Qe971NetCamera, Info);
    // The pointer names the base method, but a call through a pointer to a virtual method still
    // dispatches, so the override below runs and its mode is already translated.
    askDeviceInto(&NetCamera::getSceneMode, info, info.sceneMode);
    models::applyClassGains(info, *this);
    APPLY_MODEL_FLAGS(info, Qe971NetCamera, Values);
    askDeviceInto(&NetCamera::getDRCValue, info, info.drc.value);
    askDeviceInto(&NetCamera::getContrastEnhancementValue, info, info.contrastEnhancement.value);
    askDeviceInto(&NetCamera::getCACLevel, info, info.cacLevel.value);
    models::applyFineTimeRatio(info, *this);
    info.exposure.timeUnit = 2;
}

// Together with fromCameraSceneMode this keeps metallography and monocular unchanged in both
// directions. Any other mode goes out as 0, and 0 comes back as kSceneDefault, so 4 is sent as 0
// and read again as 4.
int Qe971NetCamera::toCameraSceneMode(int mode)
{
    return mode == DisplayModeMetallography || mode == DisplayModeMonocular ? mode : 0;
}

int Qe971NetCamera::fromCameraSceneMode(int mode)
{
    return mode == DisplayModeMetallography || mode == DisplayModeMonocular ? mode : kSceneDefault;
}

int Qe971NetCamera::getSceneMode()
{
    const int mode = netjson::readReplyMember<int>(getImgModeJson(), "img_mode", "mode", -1, "getSceneMode failed, ",
                                                   netjson::toInt, QtWarningMsg, false);
    // The returned mode cannot show a failed read, because -1 and a camera reporting 0 both become
    // kSceneDefault. This flag keeps the two apart.
    m_valueRead = mode != -1; // no scene is -1: the fallback
    return fromCameraSceneMode(mode);
}

// The base class receives the camera's numbering, so callers must pass the program's mode and not
// translate it beforehand.
bool Qe971NetCamera::setImgMode(int mode)
{
    return NetCamera::setImgMode(toCameraSceneMode(mode));
}

void Qe971NetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::SceneMode:
        // Returning here keeps the base class from handling the scene mode a second time; other
        // ids fall through to it.
        writeSceneMode(static_cast<DisplayMode>(value.toInt()), false, false);
        return;
    default:
        break;
    }
    NetCamera::applyControl(id, value, apply);
}

void Qe971NetCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::SceneMode:
        // Read into the record only: the panel is not told.
        readSceneMode();
        return;
    default:
        break;
    }
    NetCamera::queryControl(id);
}

#include "moc_Qe971NetCamera.cpp"
