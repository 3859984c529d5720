// NewNetCamera: the control slots that work through the second-generation
// commands. A setter compares with the record, stores the new value first
// and then sends one command carrying the whole group (a refused command is
// not rolled back: the next query corrects the record); a query reads the
// device, stores and emits; features the class lacks answer with one debug
// line and no signal.
#include "camera/NewNetCamera.h"

#include <QDebug>
#include <QMutexLocker>

#include "camera/DeviceValues.h"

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
    std::array<int, 8> values;
    const CameraInfo &c = m_camInfo;
    const bool ok = setImageValue(imageIntValues(values));
    sentGroup(ok, c.contrast.value, c.saturation.value, c.hue.value, c.sharpness.value, c.gamma.value, c.drc.value,
              c.contrastEnhancement.value, c.cacLevel.value);
    return ok;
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

bool NewNetCamera::sendImageSwitches()
{
    std::array<bool, 7> switches;
    const CameraInfo &c = m_camInfo;
    const bool ok = setImageBool(imageBoolValues(switches));
    sentGroup(ok, c.flip, c.mirror, c.cac, c.powerlineFrequency, c.monochrome, c.sharpnessEnhancement);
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

#define NEW_NET_QUERY(slot, member, getter, signal)                                                                    \
    void NewNetCamera::slot()                                                                                          \
    {                                                                                                                  \
        const auto v = getter();                                                                                       \
        underLock(m_mutex, [&] {                                                                                       \
            m_camInfo.member = v;                                                                                      \
            if (reported(v))                                                                                           \
                deviceRead(this, m_camInfo.member);                                                                    \
        });                                                                                                            \
        emit signal(v);                                                                                                \
    }

NEW_NET_QUERY(onGetExpCompValue, exposure.brightness.value, getExpCompValue, sendExpCompValue)
NEW_NET_QUERY(onGetExpGainValue, exposure.gain.value, getExpGainValue, sendExpGainValue)
NEW_NET_QUERY(onGetExpTime, exposure.time.value, getExpTime, sendExpTime)
NEW_NET_QUERY(onGetWbRedValue, whiteBalance.red.value, getWbRedValue, sendWbRedValue)
NEW_NET_QUERY(onGetWbGreenValue, whiteBalance.green.value, getWbGreenValue, sendWbGreenValue)
NEW_NET_QUERY(onGetWbBlueValue, whiteBalance.blue.value, getWbBlueValue, sendWbBlueValue)
NEW_NET_QUERY(onGetHueValue, hue.value, getHueValue, sendHueValue)
NEW_NET_QUERY(onGetSaturationValue, saturation.value, getSaturationValue, sendSaturationValue)
NEW_NET_QUERY(onGetSharpnessValue, sharpness.value, getSharpnessValue, sendSharpnessValue)
NEW_NET_QUERY(onGetMirrorStatus, mirror, getMirrorStatus, sendMirrorStatus)
NEW_NET_QUERY(onGetFlipStatus, flip, getFlipStatus, sendFlipStatus)
NEW_NET_QUERY(onGetMonoChromeStatus, monochrome, getMonoChromeStatus, sendMonoChromeStatus)
NEW_NET_QUERY(onGetFlickStatus, powerlineFrequency, getFlickStatus, sendFlickStatus)

#undef NEW_NET_QUERY

void NewNetCamera::onGetExpMode()
{
    const int raw = getExpMode();
    const auto mode = static_cast<ExposureMode>(fromNetAutoMode(raw));
    underLock(m_mutex, [&] {
        m_camInfo.exposure.mode = mode;
        if (reported(raw))
            deviceRead(this, m_camInfo.exposure.mode);
    });
    emit sendExpMode(mode);
}

void NewNetCamera::onGetWbMode()
{
    const int raw = getNetWbMode();
    const auto mode = static_cast<WbMode>(fromNetAutoMode(raw));
    underLock(m_mutex, [&] {
        m_camInfo.whiteBalance.mode = mode;
        if (reported(raw))
            deviceRead(this, m_camInfo.whiteBalance.mode);
    });
    emit sendWbMode(mode);
}

// ---- image values and switches ----------------------------------------------------

#define NEW_NET_GROUP_SETTER(slot, type, member, send)                                                                 \
    void NewNetCamera::slot(type value)                                                                                \
    {                                                                                                                  \
        if (deviceHolds(this, m_camInfo.member, value))                                                                      \
            return;                                                                                                    \
        underLock(m_mutex, [&] { m_camInfo.member = value; });                                                         \
        send();                                                                                                        \
    }

NEW_NET_GROUP_SETTER(onSetContrastValue, int, contrast.value, sendImageValues)
NEW_NET_GROUP_SETTER(onSetHueValue, int, hue.value, sendImageValues)
NEW_NET_GROUP_SETTER(onSetSharpnessValue, int, sharpness.value, sendImageValues)
NEW_NET_GROUP_SETTER(onSetGammaValue, int, gamma.value, sendImageValues)
NEW_NET_GROUP_SETTER(onSetMirrorStatus, bool, mirror, sendImageSwitches)
NEW_NET_GROUP_SETTER(onSetFlipStatus, bool, flip, sendImageSwitches)
NEW_NET_GROUP_SETTER(onSetFilckStatus, bool, powerlineFrequency, sendImageSwitches)

#undef NEW_NET_GROUP_SETTER

void NewNetCamera::onSetSaturationValue(int value)
{
    if (deviceHolds(this, m_camInfo.saturation.value, value))
        return;
    // Saturation 0 is monochrome; the record follows, no switch is sent.
    underLock(m_mutex, [&] {
        if (value != 0)
            m_camInfo.oldSaturation = value;
        m_camInfo.saturation.value = value;
        m_camInfo.monochrome = value == 0;
    });
    sendImageValues();
}

void NewNetCamera::onSetMonoChromeStatus(bool enable)
{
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
}

// ---- exposure and white balance ------------------------------------------------------

void NewNetCamera::onSetExpMode(ExposureMode mode, bool sendValue)
{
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
}

void NewNetCamera::onSetWbMode(WbMode mode, bool sendValue)
{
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
}

// A value the camera takes in one mode only; sent with that mode's protocol value.
#define NEW_NET_MODE_SETTER(slot, modeMember, requiredMode, member, refusal, send)                                     \
    void NewNetCamera::slot(int value)                                                                                 \
    {                                                                                                                  \
        if (m_camInfo.modeMember != requiredMode) {                                                                    \
            qDebug() << refusal;                                                                                       \
            return;                                                                                                    \
        }                                                                                                              \
        if (deviceHolds(this, m_camInfo.member, value))                                                                      \
            return;                                                                                                    \
        underLock(m_mutex, [&] { m_camInfo.member = value; });                                                         \
        send(toNetAutoMode(requiredMode));                                                                             \
    }

NEW_NET_MODE_SETTER(onSetExpCompValue, exposure.mode, ExposureModeAuto, exposure.brightness.value,
                    "Bright can only be modified in auto mode!", sendExposure)
NEW_NET_MODE_SETTER(onSetExpGainValue, exposure.mode, ExposureModeManual, exposure.gain.value,
                    "Exposure gain can only be modified in manual mode!", sendExposure)
NEW_NET_MODE_SETTER(onSetExpTime, exposure.mode, ExposureModeManual, exposure.time.value,
                    "Exposure time can only be modified in manual mode!", sendExposure)
NEW_NET_MODE_SETTER(onSetWbRedValue, whiteBalance.mode, WbModeManual, whiteBalance.red.value,
                    "Red can only be modified in manual mode!", sendWhiteBalance)
NEW_NET_MODE_SETTER(onSetWbGreenValue, whiteBalance.mode, WbModeManual, whiteBalance.green.value,
                    "Green can only be modified in manual mode!", sendWhiteBalance)
NEW_NET_MODE_SETTER(onSetWbBlueValue, whiteBalance.mode, WbModeManual, whiteBalance.blue.value,
                    "Bule can only be modified in manual mode!", sendWhiteBalance)

#undef NEW_NET_MODE_SETTER

// ---- features the second generation's base class lacks --------------------------------

#define NEW_NET_UNSUPPORTED(signature, text)                                                                           \
    void NewNetCamera::signature { qDebug().noquote() << text; }

NEW_NET_UNSUPPORTED(onGetCACStatus(), "NewNetCamera does not support get cac status!")
NEW_NET_UNSUPPORTED(onGetDRCValue(), "NewNetCamera does not support get dra value!")
NEW_NET_UNSUPPORTED(onGetExpRegion(), "NewNetCamera does not support get exp region!")
NEW_NET_UNSUPPORTED(onGetLDCIStatus(), "NewNetCamera does not support get ldci status!")
NEW_NET_UNSUPPORTED(onGetSharpnessEnhancementStatus(), "NewNetCamera does not support get SharpnessEnhancement status!")
NEW_NET_UNSUPPORTED(onGetWBRegion(), "NewNetCamera does not support get wb region!")
NEW_NET_UNSUPPORTED(onGetWBTemperatureValue(), "NewNetCamera does not support get wb temperature!")
NEW_NET_UNSUPPORTED(onSetCACStatus(bool), "Current Camera does not support set cac status!")
NEW_NET_UNSUPPORTED(onSetDRCValue(int), "Current Camera does not support set drc value!")
NEW_NET_UNSUPPORTED(onSetExpRegion(bool, bool, int, int, int, int), "NewNetCamera does not support set exp region!")
NEW_NET_UNSUPPORTED(onSetLDCIStatus(bool), "NewNetCamera does not support set ldci status!")
NEW_NET_UNSUPPORTED(onSetSharpnessEnhancementStatus(bool),
                    "NewNetCamera does not support set sharpnessEnhancement status!")
NEW_NET_UNSUPPORTED(onSetWBRegion(bool, bool, int, int, int, int), "NewNetCamera does not support set wb region!")
NEW_NET_UNSUPPORTED(onSetWBTemperatureValue(int), "NewNetCamera does not support set wb temperature!")
NEW_NET_UNSUPPORTED(onSetZoomRelativeValue(int), "Current camera does not support to set ZoomRelative!")
NEW_NET_UNSUPPORTED(onSetContrastEnhancementValue(int), "Current camera not support set contrast enhancement value!")

#undef NEW_NET_UNSUPPORTED
