// Construction, default camera information and scene tables of the Y471
// family; every value comes from the family's model records.
#include "camera/models/Y471Family.h"

#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/SeriesDefaults.h"

#include <QMutexLocker>

using namespace models;

namespace {

// Scene presets of the Y471 table: defaults of brightness, contrast,
// sharpness, gamma, saturation, hue and DRC for scenes 0, 1 and 2.
struct SceneRow
{
    int brightness, contrast, sharpness, gamma, saturation, hue, drc;
};
constexpr SceneRow kY471Scenes[] = {
    {150, 40, 0, 40, 128, 50, 0},
    {50, 55, 100, 110, 128, 50, 0},
    {50, 50, 170, 100, 140, 50, 0},
};

} // namespace

// ---- Y471Camera ---------------------------------------------------------------------

Y471Camera::Y471Camera()
{
    APPLY_MODEL_GATES(Y471Camera);
    applyModelData(kY471);
    Y471Camera::initModelCapabilities();
}

void Y471Camera::applyModelData(const YModel &model)
{
    m_defaultRowSql = models::defaultRowStatement(model.row);
    m_resolutionMap = models::buildCapabilityTable(model.capabilities);
    m_jsonConfig.setName(QLatin1String(model.modelKey));
}

void Y471Camera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    models::setDefaultStream(d, kY471.defaultStream);
    // The record's gains: the fill row's, as a child's fill gives them, or
    // the family's.
    const SeriesModel *gains = modelFill(*this).gains;
    applyClassControls(d, *this, gains ? *gains : kY471);
}

void Y471Camera::applyModelDefaults(const YModel &model)
{
    CameraInfo &d = m_modelDefaults;
    models::setDefaultStream(d, model.defaultStream);
}

void Y471Camera::finishFill(CameraInfo &info) const
{
    // A child whose row leaves out an extra of the family does not offer it,
    // whatever the camera answers.
    const unsigned extras = models::modelClass(*this).controls.extras;
    if (!(extras & models::Cac))
        info.cacSupported = false;
    if (!(extras & models::Drc))
        info.drc.supported = false;
    if (!(extras & models::Ldci))
        info.ldciSupported = false;
}

void Y471Camera::applySceneMode(CameraInfo &info, DisplayMode mode)
{
    applySceneTable(info, mode, kY471);
}

void Y471Camera::applySceneTable(CameraInfo &info, int mode, const YModel &model)
{
    if (mode < 0 || mode >= int(sizeof kY471Scenes / sizeof kY471Scenes[0]))
        return;
    const SceneRow &row = kY471Scenes[mode];
    info.exposure.brightness.defaultValue = row.brightness;
    info.contrast.defaultValue = row.contrast;
    info.sharpness.defaultValue = row.sharpness;
    info.gamma.defaultValue = row.gamma;
    info.saturation.defaultValue = row.saturation;
    info.hue.defaultValue = row.hue;
    info.drc.defaultValue = row.drc;
    if (mode == DisplayModeMetallography && model.scene2Saturation > 0) {
        info.saturation.defaultValue = model.scene2Saturation;
        info.sharpness.defaultValue = model.scene2Sharpness;
    }
}

void Y471Camera::applyMonochromeVariant(CameraInfo &info)
{
    APPLY_MODEL_FLAGS(info, Y471Camera, Monochrome);
}

// ---- Y476 branch --------------------------------------------------------------------

Y476Camera::Y476Camera()
{
    APPLY_MODEL_GATES(Y476Camera);
    applyModelData(kY476);
    Y476Camera::initModelCapabilities();
}

bool Y476Camera::fillCameraInfo(CameraInfo &info)
{
    Y471Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void Y476Camera::initModelCapabilities()
{
    Y471Camera::initModelCapabilities();
    applyModelDefaults(kY476);
}

void Y476Camera::applySceneMode(CameraInfo &info, DisplayMode mode)
{
    applySceneTable(info, mode, kY476);
}

Y448Camera::Y448Camera()
{
    APPLY_MODEL_GATES(Y448Camera);
    applyModelData(kY448);
    Y448Camera::initModelCapabilities();
}

bool Y448Camera::fillCameraInfo(CameraInfo &info)
{
    Y476Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void Y448Camera::initModelCapabilities()
{
    Y476Camera::initModelCapabilities();
    applyModelDefaults(kY448);
}

void Y448Camera::applySceneMode(CameraInfo &info, DisplayMode mode)
{
    applySceneTable(info, mode, kY448);
}

Y487Camera::Y487Camera()
{
    APPLY_MODEL_GATES(Y487Camera);
    applyModelData(kY487);
    Y487Camera::initModelCapabilities();
}

bool Y487Camera::fillCameraInfo(CameraInfo &info)
{
    Y448Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void Y487Camera::initModelCapabilities()
{
    Y448Camera::initModelCapabilities();
    applyModelDefaults(kY487);
}

void Y487Camera::applySceneMode(CameraInfo &info, DisplayMode mode)
{
    applySceneTable(info, mode, kY487);
}

// ---- Y879 branch --------------------------------------------------------------------

Y879Camera::Y879Camera()
{
    APPLY_MODEL_GATES(Y879Camera);
    applyModelData(kY879);
    Y879Camera::initModelCapabilities();
}

bool Y879Camera::fillCameraInfo(CameraInfo &info)
{
    Y471Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void Y879Camera::initModelCapabilities()
{
    Y471Camera::initModelCapabilities();
    applyModelDefaults(kY879);
}

Y878Camera::Y878Camera()
{
    APPLY_MODEL_GATES(Y878Camera);
    applyModelData(kY878);
    Y878Camera::initModelCapabilities();
}

bool Y878Camera::fillCameraInfo(CameraInfo &info)
{
    Y879Camera::fillCameraInfo(info);
    finishFill(info);
    if (info.modelSuffix == QLatin1String("m"))
        applyMonochromeVariant(info);
    qDebug().noquote() << "Y878 suffix=" << info.modelSuffix;
    return true;
}

void Y878Camera::initModelCapabilities()
{
    Y879Camera::initModelCapabilities();
    applyModelDefaults(kY878);
}

Y876Camera::Y876Camera()
{
    APPLY_MODEL_GATES(Y876Camera);
    applyModelData(kY876);
    Y876Camera::initModelCapabilities();
}

bool Y876Camera::fillCameraInfo(CameraInfo &info)
{
    Y879Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void Y876Camera::initModelCapabilities()
{
    Y879Camera::initModelCapabilities();
    applyModelDefaults(kY876);
}

// ---- H572 -----------------------------------------------------------------------------

H572Camera::H572Camera()
{
    APPLY_MODEL_GATES(H572Camera);
    applyModelData(kH572);
    H572Camera::initModelCapabilities();
}

bool H572Camera::fillCameraInfo(CameraInfo &info)
{
    Y471Camera::fillCameraInfo(info);
    finishFill(info);
    return true;
}

void H572Camera::initModelCapabilities()
{
    Y471Camera::initModelCapabilities();
    applyModelDefaults(kH572);
}

bool H572Camera::isSystemSupported()
{
    return true;
}

#include "moc_Y471Family.cpp"
