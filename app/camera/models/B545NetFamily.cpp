// The B545 first-generation network cameras: construction, camera
// information and the focus slots over the image and region commands.
#include "camera/models/B545NetFamily.h"

#include <QDebug>
#include <QMutexLocker>

#include <nlohmann/json.hpp>

#include "camera/models/B545NewNetFamily.h"
#include "camera/models/B545Tables.h"
#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/ModelFrame.h"
#include "camera/models/SeriesDefaults.h"

namespace {
#define LOCKED(statement)                                                                                              \
    do {                                                                                                               \
        QMutexLocker lock_(&m_mutex);                                                                                  \
        statement;                                                                                                     \
    } while (0)
} // namespace

// ---- construction --------------------------------------------------------------------------

B545NetCamera::B545NetCamera()
{
    APPLY_MODEL_GATES(B545NetCamera);
    applyModelData(models::kB545Net);
    B545NetCamera::initModelCapabilities();
}

void B545NetCamera::applyModelData(const models::SeriesModel &model)
{
    models::applyModelTables(model, m_defaultRowSql, m_resolutionMap, m_jsonConfig);
}

void B545NetCamera::applyModelDefaults(const models::SeriesModel &model)
{
    models::applyStreamAndGains(m_modelDefaults, model);
}

void B545NetCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    applyModelDefaults(models::kB545Net);
    models::applyClassControls(d, *this, models::kB545Net);
}

void B545NetCamera::getNetCameraInfo(CameraInfo &info)
{
    NetCamera::getNetCameraInfo(info);
    const bool extended = info.firmwareVersion >= m_extendedFocusVersion;
    info.focus.region.modeSelectable = extended;
    info.focus.areaSelectable = extended;
    const bool drcCac = info.firmwareVersion >= m_drcCacVersion;
    info.cacSupported = drcCac;
    info.drc.supported = drcCac;
    if (drcCac) {
        askDeviceInto(&NetCamera::getCACStatus, info, info.cac);
        askDeviceInto(&NetCamera::getDRCValue, info, info.drc.value);
    }
    APPLY_MODEL_FLAGS(info, B545NetCamera, Info);
    // Without the area choice the region is always on.
    if (!info.focus.areaSelectable)
        info.focus.region.check = true;
    // Old firmware's fixed ranges: the class's fill row.
    if (!m_rangesFromDevice)
        models::applyFillValues(info, *this);
}

// ---- focus -----------------------------------------------------------------------------------

bool B545NetCamera::sendFocus(int netMode, int netPosition)
{
    const CameraInfo &i = m_camInfo;
    return setImage(i.exposure.brightness.value, i.contrast.value, i.saturation.value, i.hue.value, netMode,
                    netPosition, i.zoom.value + i.dzoom.value, i.sharpness.value);
}

void B545NetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::FocusMode: {
        const FocusMode mode = static_cast<FocusMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        const int netMode = toNetFocusMode(mode);
        if (mode == m_camInfo.focus.mode || netMode < 0)
            return;
        LOCKED(m_camInfo.focus.mode = mode);
        int netPosition = 0;
        if (mode == FocusModeManual) {
            netPosition = getFocusValue();
            const int shown = netPosition + kFocusOffset;
            LOCKED(m_camInfo.focus.value.value = shown);
            qDebug() << "focusValue: " << shown;
            if (sendValue)
                emit sendFocusValue(shown);
        }
        sendFocus(netMode, netPosition);
        return;
    }
    case CameraControl::FocusValue: {
        const int number = value.toInt();
        if (m_camInfo.focus.mode != FocusModeManual) {
            qDebug() << "Net camera, current mode can not change focus value.";
            return;
        }
        // The state holds shown positions; the camera takes its own.
        if (number == m_camInfo.focus.value.value)
            return;
        LOCKED(m_camInfo.focus.value.value = number);
        sendFocus(toNetFocusMode(FocusModeManual), number - kFocusOffset);
        return;
    }
    default:
        break;
    }
    NetCamera::applyControl(id, value, apply);
}

void B545NetCamera::onSetFocusOnce()
{
    if (m_camInfo.focus.mode != FocusModeOnce) {
        qDebug() << "Net camera, current mode can not trigger once focus.";
        return;
    }
    sendFocus(toNetFocusMode(FocusModeOnce), 0);
}

void B545NetCamera::onSetMotorCenter()
{
    const int shown = m_camInfo.focus.value.max / 2;
    LOCKED(m_camInfo.focus.mode = FocusModeManual; m_camInfo.focus.value.value = shown);
    sendFocus(toNetFocusMode(FocusModeManual), shown - kFocusOffset);
    emit sendFocusValue(shown);
}

void B545NetCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::FocusMode: {
        bool read = false;
        const auto mode = static_cast<FocusMode>(fromNetFocusMode(askDevice(&NetCamera::getFocusMode, read)));
        LOCKED(m_camInfo.focus.mode = mode);
        if (read)
            deviceRead(this, m_camInfo.focus.mode);
        emit sendFocusMode(mode);
        return;
    }
    case CameraControl::FocusValue: {
        bool read = false;
        const int shown = askDevice(&NetCamera::getFocusValue, read) + kFocusOffset;
        LOCKED(m_camInfo.focus.value.value = shown);
        if (read)
            deviceRead(this, m_camInfo.focus.value.value);
        emit sendFocusValue(shown);
        return;
    }
    default:
        break;
    }
    NetCamera::queryControl(id);
}

void B545NetCamera::onSetFocusRegionStatus(bool enable)
{
    B545NewNetCamera::sharedSetFocusRegionStatus(*this, enable);
}

void B545NetCamera::onSetFocusRegion(bool display, int mode, int x, int y)
{
    B545NewNetCamera::sharedSetFocusRegion(*this, display, mode, x, y);
}

void B545NetCamera::onGetFocusRegion()
{
    const Json reply = getImgRoiJson();
    int mode = 0, x = 0, y = 0;
    try {
        const Json &roi = reply.at("img_roi");
        mode = roi.at("roi_mode").get<int>();
        x = roi.at("roi_x").get<int>();
        y = roi.at("roi_y").get<int>();
    } catch (const nlohmann::json::exception &e) {
        qWarning().noquote() << "onGetFocusRegion failed, " + QString::fromUtf8(e.what());
        return;
    }
    LOCKED(m_camInfo.focus.region.mode = mode; m_camInfo.focus.region.x.value = x; m_camInfo.focus.region.y.value = y);
    const FocusGridRegion &region = m_camInfo.focus.region;
    for (const int *member : {&region.mode, &region.x.value, &region.y.value})
        deviceRead(this, *member);
    qDebug().nospace() << "onGetFocusRegion. mode=" << mode << ", x=" << x << ", y=" << y;
    emit sendFocusRegion(mode, x, y);
}

void B545NetCamera::onGetFocusRegionStatus()
{
    const Json reply = getImgRoiJson();
    bool enable = false;
    try {
        enable = reply.at("img_roi").at("roi").get<bool>();
    } catch (const nlohmann::json::exception &e) {
        qWarning().noquote() << "onGetFocusRegionStatus failed, " + QString::fromUtf8(e.what());
        return;
    }
    LOCKED(m_camInfo.focus.region.check = enable);
    deviceRead(this, m_camInfo.focus.region.check);
    qDebug() << "onGetFocusRegionStatus. enable=" << enable;
    emit sendFocusRegionStatus(enable);
}

// ---- B548 and B542 -------------------------------------------------------------------------

B548NetCamera::B548NetCamera()
{
    APPLY_MODEL_GATES(B548NetCamera);
    applyModelData(models::kB548Net);
    B548NetCamera::initModelCapabilities();
}

void B548NetCamera::initModelCapabilities()
{
    B545NetCamera::initModelCapabilities();
    applyModelDefaults(models::kB548Net);
}

B542NetCamera::B542NetCamera()
{
    APPLY_MODEL_GATES(B542NetCamera);
    applyModelData(models::kB542Net);
    B542NetCamera::initModelCapabilities();
}

void B542NetCamera::initModelCapabilities()
{
    B545NetCamera::initModelCapabilities();
    applyModelDefaults(models::kB542Net);
}

#include "moc_B545NetFamily.cpp"
