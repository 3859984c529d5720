// Construction, camera information, capture table and slots of the V878
// family's network cameras.
#include "camera/models/V878NetFamily.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

#include "camera/NetCameraJson.h"
#include "camera/models/B545NewNetFamily.h"
#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/SeriesDefaults.h"

using namespace models;
using namespace netjson;

// ---- V878NetCamera ----------------------------------------------------------------------

V878NetCamera::V878NetCamera()
{
    APPLY_MODEL_GATES(V878NetCamera);
    applyModelData(kV878Net);
    V878NetCamera::initModelCapabilities();
}

void V878NetCamera::applyModelData(const SeriesModel &model)
{
    applyModelTables(model, m_defaultRowSql, m_resolutionMap, m_jsonConfig);
}

void V878NetCamera::applyNetDefaults(const SeriesModel &model)
{
    applyV878Defaults(m_modelDefaults, *this, model);
}

void V878NetCamera::initModelCapabilities()
{
    applyNetDefaults(kV878Net);
}

void V878NetCamera::getCameraVideoCapabilities()
{
    try {
        const Json reply = getStreamJson();
        qDebug().noquote() << "getCameraVideoCapabilities, stream json=" << maskedText(reply);
        const Json &range = body(reply, "stream").at("range");
        StreamAbility ability = readStreamAbility(range);
        // Only MJPEG is offered, whatever else the camera lists.
        const bool mjpeg = std::find(ability.formats.begin(), ability.formats.end(), int(StreamFormatMjpeg)) !=
                           ability.formats.end();
        ability.formats = mjpeg ? std::vector<int>{StreamFormatMjpeg} : std::vector<int>{};
        if (ability.formats.empty() || ability.sizes.empty()) {
            qWarning() << "getCameraVideoCapabilities no fmt or resolution";
            return;
        }
        const int maxFps = toInt(range.at("frame_rate").at("max"));
        const int maxBitrate = toInt(range.at("bitrate").at("max"));
        qDebug().noquote() << "VXXX framerate max=" << maxFps << ", bitrate max=" << maxBitrate;
        buildCapabilityTable(ability, maxFps, maxBitrate, [maxBitrate](int) { return maxBitrate; }, false);
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getCameraVideoCapabilities failed, " << e.what();
    }
}

void V878NetCamera::getNetCameraInfo(CameraInfo &info)
{
    // The class's split of the one zoom value and its defaults without the
    // device's ranges are its fill row.
    const ModelFill &fill = modelFill(*this);
    // Leaves the camera's one zoom value in the optical record.
    NetCamera::getNetCameraInfo(info);
    const int position = info.zoom.value;
    int digitalMax = fill.digitalMax;
    if (m_rangesFromDevice)
        digitalMax = info.zoom.max - fill.split;
    else
        applyFillValues(info, *this);
    setRange(info.zoom, 0, fill.split, info.zoom.defaultValue);
    setRange(info.dzoom, 0, digitalMax, info.dzoom.defaultValue);

    info.focus.value.value = 0;
    APPLY_MODEL_FLAGS(info, V878NetCamera, Info);
    info.focus.absolute = false;
    centreGrid(info.focus.region);
    info.focus.region.legacy = info.firmwareVersion < m_focusRegionV2Version;

    info.zoom.value = std::min(position, fill.split);
    info.dzoom.value = position > fill.split ? position - fill.split : 0;

    if (fill.zoom == ZoomSplit::Open) {
        info.dzoom.uiMapped = false;
        applyOpenZoomSegment(info);
        return;
    }
    if (digitalMax > 0)
        info.dzoom.mapToUiScale(20);
    info.dzoom.uiMapped = digitalMax == 56;
    qDebug().nospace() << fill.zoomLog << info.zoom.value << ", dzoom=" << info.dzoom.value
                       << ", dzoom uiCur=" << info.dzoom.uiValue;
    applyZoomSegments(info, *this);
}

void V878NetCamera::setImageWithFocus(int netMode, int step)
{
    const CameraInfo &c = m_camInfo;
    setImage(c.exposure.brightness.value, c.contrast.value, c.saturation.value, c.hue.value, netMode, step,
             c.zoom.value + c.dzoom.value, c.sharpness.value);
}

void V878NetCamera::sendImage()
{
    int netMode = toNetFocusMode(m_camInfo.focus.mode);
    int step = m_camInfo.focus.value.value;
    if (netMode == 2) {
        // A once focus is not repeated by every image change.
        QMutexLocker lock(&m_mutex);
        m_camInfo.focus.mode = FocusModeManual;
        m_camInfo.focus.value.value = 0;
        netMode = 1;
        step = 0;
    }
    setImageWithFocus(netMode, step);
}

int *V878NetCamera::imageValue(CameraControl id)
{
    switch (id) {
    case CameraControl::Hue: return &m_camInfo.hue.value;
    case CameraControl::Saturation: return &m_camInfo.saturation.value;
    case CameraControl::Contrast: return &m_camInfo.contrast.value;
    case CameraControl::Sharpness: return &m_camInfo.sharpness.value;
    default: return nullptr;
    }
}

void V878NetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (int *member = imageValue(id)) {
        const int number = value.toInt();
        if (number == *member)
            return;
        {
            QMutexLocker lock(&m_mutex);
            *member = number;
        }
        sendImage();
        return;
    }
    switch (id) {
    case CameraControl::FocusMode: {
        const FocusMode mode = static_cast<FocusMode>(value.toInt());
        const int netMode = toNetFocusMode(mode);
        if (mode == m_camInfo.focus.mode || netMode == -1)
            return;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.focus.mode = mode;
        }
        setImageWithFocus(netMode, m_camInfo.focus.value.value);
        return;
    }
    case CameraControl::ExposureCompensation: {
        const int number = value.toInt();
        if (m_camInfo.exposure.mode != ExposureModeAuto) {
            qDebug() << "Bright can only be modified in auto mode!";
            return;
        }
        if (number == m_camInfo.exposure.brightness.value)
            return;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.brightness.value = number;
        }
        sendImage();
        return;
    }
    case CameraControl::Zoom: {
        const int number = value.toInt();
        if (number == m_camInfo.zoom.value)
            return;
        qDebug() << "onSetZoomValue" << number;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.zoom.value = number;
        }
        sendImage();
        return;
    }
    case CameraControl::DigitalZoom: {
        const int number = value.toInt();
        if (number == m_camInfo.dzoom.value)
            return;
        qDebug() << "onSetDZoomValue" << number;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.dzoom.value = number;
        }
        sendImage();
        return;
    }
    case CameraControl::Defog: {
        const bool enable = value.toBool();
        if (enable == m_camInfo.defog)
            return;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.defog = enable;
        }
        setMotorDemist(enable);
        return;
    }
    default:
        break;
    }
    NetCamera::applyControl(id, value, apply);
}

void V878NetCamera::onSetFocusOnce()
{
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.focus.mode = FocusModeOnce;
    }
    setImageWithFocus(toNetFocusMode(FocusModeOnce), m_camInfo.focus.value.value);
}

void V878NetCamera::onSetFocusAdd()
{
    if (m_camInfo.focus.mode != FocusModeManual) {
        qDebug() << "Net camera, current mode can not change focus value.";
        return;
    }
    qDebug() << "onSetFocusAdd";
    setImageWithFocus(1, 1);
}

void V878NetCamera::onSetFocusSub()
{
    if (m_camInfo.focus.mode != FocusModeManual) {
        qDebug() << "Net camera, current mode can not change focus value.";
        return;
    }
    qDebug() << "onSetFocusSub";
    setImageWithFocus(1, -1);
}

void V878NetCamera::onSetFocusRegionStatus(bool enable)
{
    B545NewNetCamera::sharedSetFocusRegionStatus(*this, enable);
}

void V878NetCamera::onSetFocusRegion(bool display, int mode, int x, int y)
{
    B545NewNetCamera::sharedSetFocusRegion(*this, display, mode, x, y);
}

void V878NetCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::Zoom:
        emit sendZoomValue(std::min(getZoomValue(), m_camInfo.zoom.max));
        return;
    case CameraControl::DigitalZoom: {
        const int digital = getDZoomValue() - m_camInfo.zoom.max;
        if (digital >= 1)
            emit sendDZoomValue(digital);
        return;
    }
    case CameraControl::Defog:
        emit sendDefogStatus(getDefogStatus());
        return;
    default:
        break;
    }
    NetCamera::queryControl(id);
}

// ---- V448NetCamera and V442NetCamera ----------------------------------------------------

V448NetCamera::V448NetCamera()
{
    APPLY_MODEL_GATES(V448NetCamera);
    applyModelData(kV448Net);
    V448NetCamera::initModelCapabilities();
}

void V448NetCamera::initModelCapabilities()
{
    V878NetCamera::initModelCapabilities();
    applyNetDefaults(kV448Net);
}

V442NetCamera::V442NetCamera()
{
    APPLY_MODEL_GATES(V442NetCamera);
    applyModelData(kV442Net);
    V442NetCamera::initModelCapabilities();
}

void V442NetCamera::initModelCapabilities()
{
    V878NetCamera::initModelCapabilities();
    applyNetDefaults(kV442Net);
}

void V442NetCamera::initFpsLists()
{
    // This camera streams at most 30 (Full HD) and 25 (larger) frames per second.
    m_extendedFpsList = {10, 15, 25, 30};
    m_basicFpsList = {10, 15, 20, 25};
}

void V442NetCamera::getNetCameraInfo(CameraInfo &info)
{
    V878NetCamera::getNetCameraInfo(info);
    APPLY_MODEL_FLAGS(info, V442NetCamera, Info);
}

#include "moc_V878NetFamily.cpp"
