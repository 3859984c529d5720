// NewNetCamera: the controls that work through the second-generation
// commands, its plain values as rows taken by applyControl and
// queryControl. A setter compares with the record, stores the new value first
// and then sends one command carrying the whole group (a refused command is
// not rolled back: the next query corrects the record); a query reads the
// device, stores and emits; features the class lacks answer with one debug
// line and no signal.
#include "camera/NewNetCamera.h"

#include <QDebug>
#include <QMutexLocker>

#include "camera/DeviceValues.h"
#include "camera/control/ControlSupport.h"

#include <algorithm>
#include <iterator>

namespace {

// Writes of the record hold the camera mutex (the capture thread copies it).
template <typename Write>
void underLock(QMutex &mutex, Write write)
{
    QMutexLocker lock(&mutex);
    write();
}

} // namespace

// A group sent carries the record's value of each member, also of those
// written outside their setters: the device holds them all from now on.
template <typename... Members>
void NewNetCamera::sentGroup(bool ok, const Members &...members)
{
    if (ok)
        (deviceRead(this, members), ...);
}

bool NewNetCamera::sendImageValues()
{
    ImageValues values;
    const bool ok = setImageValue(imageIntValues(values));
    if (ok)
        for (const ControlFacts *f : netGroupRows(NetGroup::ImageValues))
            deviceRead(this, f->range(m_camInfo)->value);
    return ok;
}

void NewNetCamera::setZoomPosition(bool digital, int number)
{
    int &stored = digital ? m_camInfo.dzoom.value : m_camInfo.zoom.value;
    if (number == stored)
        return;
    qDebug() << (digital ? "onSetDZoomValue" : "onSetZoomValue") << number;
    {
        QMutexLocker lock(&m_mutex);
        stored = number;
    }
    constexpr int absoluteMove = 1;
    setZoom(m_camInfo.dzoom.value, m_camInfo.zoom.value, m_camInfo.zoomSpeed.value, absoluteMove);
}

void NewNetCamera::setCacStatus(bool enable)
{
    if (deviceHolds(this, m_camInfo.cac, enable))
        return;
    qDebug() << "onSetCACStatus:" << enable;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.cac = enable;
    }
    sendImageSwitches();
}

void NewNetCamera::setDrc(int value)
{
    if (deviceHolds(this, m_camInfo.drc.value, value))
        return;
    qDebug() << "onSetDRCValue:" << value;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.drc.value = value;
    }
    sendImageValues();
}

void NewNetCamera::setContrastEnhancement(int value)
{
    if (deviceHolds(this, m_camInfo.contrastEnhancement.value, value))
        return;
    qDebug() << "onSetContrastEnhancementValue:" << value;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.contrastEnhancement.value = value;
    }
    sendImageValues();
}

void NewNetCamera::setCacLevel(int level)
{
    if (level == m_camInfo.cacLevel.value)
        return;
    qDebug() << "onSetCACLevel:" << level;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.cacLevel.value = level;
    }
    sendImageValues();
}

void NewNetCamera::setFocusModeWithValue(FocusMode mode, bool sendValue)
{
    const int protocolMode = toNetFocusMode(mode);
    if (mode == m_camInfo.focus.mode || protocolMode == -1)
        return;
    underLock(m_mutex, [&] { m_camInfo.focus.mode = mode; });
    int value = 0;
    if (mode == FocusModeManual) {
        value = getFocusValue();
        underLock(m_mutex, [&] { m_camInfo.focus.value.value = value; });
        qDebug() << "focusValue: " << value;
        if (sendValue)
            emit sendFocusValue(value);
    }
    setFocus(protocolMode, value, m_camInfo.focus.speed.value);
}

const models::SharedSetter<NewNetCamera> NewNetCamera::kSetFocusModeWithValue{
    CameraControl::FocusMode, [](NewNetCamera &c, const QVariant &v, ControlApply apply) {
        c.setFocusModeWithValue(static_cast<FocusMode>(v.toInt()), apply == ControlApply::Send);
    }};

bool NewNetCamera::sendImageSwitches()
{
    ImageSwitches switches;
    const bool ok = setImageBool(imageBoolValues(switches));
    if (ok)
        for (const ControlFacts *f : netGroupRows(NetGroup::ImageSwitches))
            if (f->netGroup.sent)
                deviceRead(this, *f->status(m_camInfo));
    return ok;
}

bool NewNetCamera::sendExposure(int protocolMode)
{
    const ExposureInfo &e = m_camInfo.exposure;
    const bool ok = setExposure(protocolMode, e.brightness.value, e.gain.value, e.time.value);
    sentGroup(ok, e.brightness.value, e.gain.value, e.time.value);
    return ok;
}

bool NewNetCamera::sendWhiteBalance(int protocolMode)
{
    const WhiteBalanceInfo &wb = m_camInfo.whiteBalance;
    const bool ok = setWhiteBalance(protocolMode, wb.blue.value, wb.green.value, wb.green.value, wb.red.value);
    sentGroup(ok, wb.blue.value, wb.green.value, wb.red.value);
    return ok;
}

// ---- value queries --------------------------------------------------------------

namespace {

// The getters answer -1 for a value the camera did not report; a switch's
// false cannot be told from a failed read, so it is not taken as the device's.
bool reported(int value) { return value != -1; }
bool reported(bool) { return false; }

} // namespace

// A query reads the device, stores and emits: one row a control.
void NewNetCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::ExposureMode: {
        const int raw = getExpMode();
        const auto mode = static_cast<ExposureMode>(fromNetAutoMode(raw));
        underLock(m_mutex, [&] {
            m_camInfo.exposure.mode = mode;
            if (reported(raw))
                deviceRead(this, m_camInfo.exposure.mode);
        });
        emit sendExpMode(mode);
        return;
    }
    case CameraControl::WhiteBalanceMode: {
        const int raw = getNetWbMode();
        const auto mode = static_cast<WbMode>(fromNetAutoMode(raw));
        underLock(m_mutex, [&] {
            m_camInfo.whiteBalance.mode = mode;
            if (reported(raw))
                deviceRead(this, m_camInfo.whiteBalance.mode);
        });
        emit sendWbMode(mode);
        return;
    }
    default:
        break;
    }
    // A member of the image-value or image-switch group is read and kept by
    // the control table's key and needs no row, save the values read
    // through the first generation's getters (which this class answers from
    // the group), and the controls the commands lack. The rows name the
    // other values' getters; the member and the answer are the table's.
    struct Row
    {
        CameraControl id;
        int (NewNetCamera::*value)();
        bool (NewNetCamera::*status)();
    };
    static const Row rows[] = {
        {CameraControl::ExposureCompensation, &NewNetCamera::getExpCompValue, nullptr},
        {CameraControl::ExposureGain, &NewNetCamera::getExpGainValue, nullptr},
        {CameraControl::ExposureTime, &NewNetCamera::getExpTime, nullptr},
        {CameraControl::WhiteBalanceRed, &NewNetCamera::getWbRedValue, nullptr},
        {CameraControl::WhiteBalanceGreen, &NewNetCamera::getWbGreenValue, nullptr},
        {CameraControl::WhiteBalanceBlue, &NewNetCamera::getWbBlueValue, nullptr},
    };
    static const CameraControl firstGenerationReads[] = {CameraControl::Contrast, CameraControl::Gamma,
                                                         CameraControl::CacLevel, CameraControl::ContrastEnhancement};
    const Row *row = nullptr;
    for (const Row &r : rows)
        if (r.id == id)
            row = &r;
    const ControlFacts &facts = controlFacts(id);
    const bool groupValue =
        facts.netGroup.group == NetGroup::ImageValues &&
        std::find(std::begin(firstGenerationReads), std::end(firstGenerationReads), id) == std::end(firstGenerationReads);
    const bool groupSwitch = facts.netGroup.group == NetGroup::ImageSwitches;
    if (!row && !groupValue && !groupSwitch) {
        queryOtherControl(id);
        return;
    }
    if (!row && logUnsupportedControl(id, false))
        return;
    const auto store = [&](auto &member, auto v) {
        underLock(m_mutex, [&] {
            member = v;
            if (reported(v))
                deviceRead(this, member);
        });
        return v;
    };
    if (!row && groupSwitch)
        emitControlAnswer(this, id, store(*facts.status(m_camInfo), readImageSwitchMember(id)));
    else if (!row)
        emitControlAnswer(this, id, store(facts.range(m_camInfo)->value, readImageValueMember(id)));
    else if (row->value)
        emitControlAnswer(this, id, store(facts.range(m_camInfo)->value, (this->*row->value)()));
    else
        emitControlAnswer(this, id, store(*facts.status(m_camInfo), (this->*row->status)()));
}

// ---- image values and switches ----------------------------------------------------

// A setter compares with the record, stores the new value first and then
// sends the group that carries it; a value the camera takes in one mode
// only goes with that mode's protocol value.
void NewNetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::ExposureMode: {
        const ExposureMode mode = static_cast<ExposureMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        const int protocolMode = toNetAutoMode(mode);
        if (protocolMode == -1 || deviceHolds(this, m_camInfo.exposure.mode, mode))
            return;
        underLock(m_mutex, [&] { m_camInfo.exposure.mode = mode; });
        // The values the new mode makes adjustable are read before it is sent.
        if (mode == ExposureModeManual) {
            const int gain = getExpGainValue();
            const int time = getExpTime();
            underLock(m_mutex, [&] {
                m_camInfo.exposure.gain.value = gain;
                m_camInfo.exposure.time.value = time;
                if (reported(gain))
                    deviceRead(this, m_camInfo.exposure.gain.value);
                if (reported(time))
                    deviceRead(this, m_camInfo.exposure.time.value);
            });
            if (sendValue) {
                emit sendExpGainValue(gain);
                emit sendExpTime(time);
            }
        } else {
            const int brightness = getExpCompValue();
            underLock(m_mutex, [&] {
                m_camInfo.exposure.brightness.value = brightness;
                if (reported(brightness))
                    deviceRead(this, m_camInfo.exposure.brightness.value);
            });
            if (sendValue)
                emit sendExpCompValue(brightness);
        }
        sendExposure(protocolMode);
        return;
    }
    case CameraControl::WhiteBalanceMode: {
        const WbMode mode = static_cast<WbMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        const int protocolMode = toNetAutoMode(mode);
        if (protocolMode == -1 || deviceHolds(this, m_camInfo.whiteBalance.mode, mode))
            return;
        underLock(m_mutex, [&] { m_camInfo.whiteBalance.mode = mode; });
        if (mode == WbModeManual) {
            const int red = getWbRedValue();
            const int green = getWbGreenValue();
            const int blue = getWbBlueValue();
            underLock(m_mutex, [&] {
                WhiteBalanceInfo &wb = m_camInfo.whiteBalance;
                wb.red.value = red;
                wb.green.value = green;
                wb.blue.value = blue;
                for (const int *member : {&wb.red.value, &wb.green.value, &wb.blue.value})
                    if (reported(*member))
                        deviceRead(this, *member);
            });
            if (sendValue) {
                emit sendWbRedValue(red);
                emit sendWbGreenValue(green);
                emit sendWbBlueValue(blue);
            }
        }
        sendWhiteBalance(protocolMode);
        return;
    }
    case CameraControl::Monochrome: {
        const bool enable = value.toBool();
        if (deviceHolds(this, m_camInfo.monochrome, enable))
            return;
        underLock(m_mutex, [&] { m_camInfo.monochrome = enable; });
        sendImageSwitches();
        if (enable) {
            if (m_camInfo.saturation.value == 0)
                return;
            underLock(m_mutex, [&] {
                m_camInfo.oldSaturation = m_camInfo.saturation.value;
                m_camInfo.saturation.value = 0;
            });
        } else {
            underLock(m_mutex, [&] { m_camInfo.saturation.value = m_camInfo.oldSaturation; });
        }
        sendImageValues();
        emit sendSaturationValue(m_camInfo.saturation.value);
        return;
    }
    default:
        break;
    }
    // A member the control table places in a packed image group is sent
    // with its group and needs no row, save the CAC level, which goes the
    // first generation's way. The rows are the values of a mode's group,
    // taken only in that mode.
    enum class Group { ImageValues, ImageSwitches, Exposure, WhiteBalance };
    struct Row
    {
        CameraControl id;
        Group group;
        int requiredExposure; // 0: any exposure mode
        int requiredWb;       // 0: any white-balance mode
        const char *refusal;
    };
    static const Row rows[] = {
        {CameraControl::ExposureCompensation, Group::Exposure, ExposureModeAuto, 0,
         "Bright can only be modified in auto mode!"},
        {CameraControl::ExposureGain, Group::Exposure, ExposureModeManual, 0,
         "Exposure gain can only be modified in manual mode!"},
        {CameraControl::ExposureTime, Group::Exposure, ExposureModeManual, 0,
         "Exposure time can only be modified in manual mode!"},
        {CameraControl::WhiteBalanceRed, Group::WhiteBalance, 0, WbModeManual,
         "Red can only be modified in manual mode!"},
        {CameraControl::WhiteBalanceGreen, Group::WhiteBalance, 0, WbModeManual,
         "Green can only be modified in manual mode!"},
        {CameraControl::WhiteBalanceBlue, Group::WhiteBalance, 0, WbModeManual,
         "Bule can only be modified in manual mode!"},
    };
    const Row *row = nullptr;
    for (const Row &r : rows)
        if (r.id == id)
            row = &r;
    const ControlFacts &facts = controlFacts(id);
    const bool packed = (facts.netGroup.group == NetGroup::ImageValues ||
                         facts.netGroup.group == NetGroup::ImageSwitches) &&
                        facts.netGroup.sent && id != CameraControl::CacLevel;
    if (!row && !packed) {
        applyOtherControl(id, value, apply);
        return;
    }
    if (!row && logUnsupportedControl(id, true))
        return;
    if (row && ((row->requiredExposure && m_camInfo.exposure.mode != row->requiredExposure) ||
                (row->requiredWb && m_camInfo.whiteBalance.mode != row->requiredWb))) {
        qDebug() << row->refusal;
        return;
    }
    if (facts.range) {
        int &member = facts.range(m_camInfo)->value;
        const int v = value.toInt();
        if (deviceHolds(this, member, v))
            return;
        underLock(m_mutex, [&] {
            member = v;
            // The record follows; no monochrome switch is sent.
            if (id == CameraControl::Saturation)
                recordSaturation(m_camInfo, v);
        });
    } else {
        bool &member = *facts.status(m_camInfo);
        const bool v = value.toBool();
        if (deviceHolds(this, member, v))
            return;
        underLock(m_mutex, [&] { member = v; });
    }
    const Group group = row ? row->group
                            : facts.netGroup.group == NetGroup::ImageValues ? Group::ImageValues : Group::ImageSwitches;
    switch (group) {
    case Group::ImageValues:
        sendImageValues();
        break;
    case Group::ImageSwitches:
        sendImageSwitches();
        break;
    case Group::Exposure:
        sendExposure(toNetAutoMode(row->requiredExposure));
        break;
    case Group::WhiteBalance:
        sendWhiteBalance(toNetAutoMode(row->requiredWb));
        break;
    }
}

// The first generation's rows serve the rest, save the controls the second
// generation lacks.
void NewNetCamera::applyOtherControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!logUnsupportedControl(id, true))
        NetCamera::applyControl(id, value, apply);
}

void NewNetCamera::queryOtherControl(CameraControl id)
{
    if (!logUnsupportedControl(id, false))
        NetCamera::queryControl(id);
}

// The controls the second generation's commands lack: one line each way.
bool NewNetCamera::logUnsupportedControl(CameraControl id, bool set)
{
    static const struct
    {
        CameraControl id;
        const char *set, *get;
    } lines[] = {
        {CameraControl::Cac, "Current Camera does not support set cac status!", "NewNetCamera does not support get cac status!"},
        {CameraControl::Drc, "Current Camera does not support set drc value!", "NewNetCamera does not support get dra value!"},
        {CameraControl::Ldci, "NewNetCamera does not support set ldci status!", "NewNetCamera does not support get ldci status!"},
        {CameraControl::SharpnessEnhancement, "NewNetCamera does not support set sharpnessEnhancement status!", "NewNetCamera does not support get SharpnessEnhancement status!"},
        {CameraControl::WhiteBalanceTemperature, "NewNetCamera does not support set wb temperature!", "NewNetCamera does not support get wb temperature!"},
        {CameraControl::ContrastEnhancement, "Current camera not support set contrast enhancement value!", nullptr},
    };
    for (const auto &line : lines) {
        const char *text = set ? line.set : line.get;
        if (line.id == id && text) {
            qDebug().noquote() << text;
            return true;
        }
    }
    return false;
}


// ---- features the second generation's base class lacks --------------------------------

#define NEW_NET_UNSUPPORTED(signature, text)                                                                           \
    void NewNetCamera::signature { qDebug().noquote() << text; }

NEW_NET_UNSUPPORTED(onGetExpRegion(), "NewNetCamera does not support get exp region!")
NEW_NET_UNSUPPORTED(onGetWBRegion(), "NewNetCamera does not support get wb region!")
NEW_NET_UNSUPPORTED(onSetExpRegion(bool, bool, int, int, int, int), "NewNetCamera does not support set exp region!")
NEW_NET_UNSUPPORTED(onSetWBRegion(bool, bool, int, int, int, int), "NewNetCamera does not support set wb region!")
NEW_NET_UNSUPPORTED(onSetZoomRelativeValue(int), "Current camera does not support to set ZoomRelative!")

#undef NEW_NET_UNSUPPORTED
