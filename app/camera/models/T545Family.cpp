// Construction, camera information and scene slots of the T545 and T441
// first-generation network cameras.
#include "camera/models/T545Family.h"

#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/SeriesDefaults.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

using namespace models;

namespace {

void applyNetDefaults(CameraInfo &d, const QObject &camera, const SeriesModel &model)
{
    models::setDefaultStream(d, model.defaultStream);
    applyClassControls(d, camera, model);
}

} // namespace

// ---- T545NetCamera ----------------------------------------------------------------------

T545NetCamera::T545NetCamera()
{
    APPLY_MODEL_GATES(T545NetCamera);
    applyModelTables(kT545Net, m_defaultRowSql, m_resolutionMap, m_jsonConfig);
    T545NetCamera::initModelCapabilities();
}

void T545NetCamera::initModelCapabilities()
{
    applyNetDefaults(m_modelDefaults, *this, kT545Net);
}

void T545NetCamera::getNetCameraInfo(CameraInfo &info)
{
    NetCamera::getNetCameraInfo(info);
    reportClass(info, *this);
    APPLY_MODEL_FLAGS(info, T545NetCamera, Info);
    askDeviceInto(&NetCamera::getCACStatus, info, info.cac);
    askDeviceInto(&NetCamera::getDRCValue, info, info.drc.value);
}

T542NetCamera::T542NetCamera()
{
    APPLY_MODEL_GATES(T542NetCamera);
    applyModelTables(kT542Net, m_defaultRowSql, m_resolutionMap, m_jsonConfig);
    T542NetCamera::initModelCapabilities();
}

void T542NetCamera::initModelCapabilities()
{
    T545NetCamera::initModelCapabilities();
    applyNetDefaults(m_modelDefaults, *this, kT542Net);
}

// ---- T441NetCamera ----------------------------------------------------------------------

T441NetCamera::T441NetCamera()
{
    APPLY_MODEL_GATES(T441NetCamera);
    applyModelTables(kT441Net, m_defaultRowSql, m_resolutionMap, m_jsonConfig);
    T441NetCamera::initModelCapabilities();
}

void T441NetCamera::initModelCapabilities()
{
    applyNetDefaults(m_modelDefaults, *this, kT441Net);
}

void T441NetCamera::getNetCameraInfo(CameraInfo &info)
{
    NetCamera::getNetCameraInfo(info);
    reportClass(info, *this);
    info.focus.absolute = false;
    APPLY_MODEL_FLAGS(info, T441NetCamera, Info);
    if (!m_rangesFromDevice)
        applyFillValues(info, *this);
    applySceneMode(info, static_cast<DisplayMode>(info.sceneMode));
}

void T441NetCamera::initNetCaptureCapabilities(CameraInfo &info)
{
    // The camera's own stream abilities are not asked for: the model's
    // table stands, cut to a Wi-Fi link's rates when the camera has one.
    if (m_ipInfo.hasWireless)
        getMaxFrameRate(info);
    removeResolutionsBelow(m_minResolution);
    const auto pixels = [](const CaptureCapability &c) {
        return qint64(c.resolution.width) * qint64(c.resolution.height);
    };
    for (auto &entry : m_resolutionMap)
        std::stable_sort(entry.second.begin(), entry.second.end(),
                         [&](const CaptureCapability &a, const CaptureCapability &b) { return pixels(a) < pixels(b); });
    info.captureCapabilities = m_resolutionMap;
    if (m_resolutionMap.empty()) {
        qWarning() << "t441 captureCapabilities is empty!";
        return;
    }
    const auto format = m_resolutionMap.find(static_cast<StreamFormat>(info.captureCapability.format));
    if (format == m_resolutionMap.end() || format->second.empty()) {
        info.captureCapability = m_resolutionMap.begin()->second.front();
        info.snapResolution = info.captureCapability.resolution;
        return;
    }
    const std::vector<CaptureCapability> &list = format->second;
    const auto found = std::find_if(list.begin(), list.end(), [&](const CaptureCapability &c) {
        return c.resolution == info.captureCapability.resolution;
    });
    if (found != list.end()) {
        CaptureCapability current = *found;
        const auto &rates = current.fpsList;
        if (std::find(rates.begin(), rates.end(), info.captureCapability.curFps) != rates.end())
            current.curFps = info.captureCapability.curFps;
        else if (!rates.empty())
            current.curFps = rates.back();
        current.selectBitrate(info.captureCapability.curBitrate);
        info.captureCapability = current;
    } else {
        info.captureCapability = list.front();
    }
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&](const CaptureCapability &c) { return c.resolution == info.snapResolution; });
    if (!listed)
        info.snapResolution = info.captureCapability.resolution;
}

void T441NetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::SceneMode:
        // The camera now uses the scene's gamma and contrast.
        if (writeSceneMode(static_cast<DisplayMode>(value.toInt()), true, true)) {
            onGetGammaValue();
            onGetContrastValue();
        }
        return;
    default:
        break;
    }
    NetCamera::applyControl(id, value, apply);
}

void T441NetCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::SceneMode:
        // The record takes the scene's gamma and contrast defaults too.
        emit sendSceneModeValue(readSceneMode(true));
        return;
    default:
        break;
    }
    NetCamera::queryControl(id);
}

#include "moc_T545Family.cpp"
