// NetCamera: the control slots of the first generation. Setters compare
// with the state held, store the new value and send one set command whose
// failure is not reported back; getters read one value from the device and
// emit it; features the protocol lacks answer with one debug line.
#include "camera/NetCamera.h"

#include <QDebug>
#include <QMutexLocker>

#include "camera/DeviceValues.h"
#include "camera/NetCameraJson.h"
#include "camera/control/ControlSupport.h"

#include <cstring>
#include <string>

namespace {
// Writes of the camera state hold the camera mutex (readers on other threads copy it).
#define LOCKED(statement)                                                                                              \
    do {                                                                                                               \
        QMutexLocker lock_(&m_mutex);                                                                                  \
        statement;                                                                                                     \
    } while (0)
} // namespace

// Turns the stored focus mode into the number the image group request carries: 0 for auto, 1 for
// manual, 2 for one-shot, -1 for anything else. With readFocusForOnce set it can also change the
// stored state, so call it before the request is built, as the callers do by passing its result
// straight to sendImageGroup.
int NetCamera::imageGroupFocusMode(bool readFocusForOnce)
{
    switch (m_camInfo.focus.mode) {
    case FocusModeAuto:
        return 0;
    case FocusModeManual:
        return 1;
    case FocusModeOnce:
        // The monochrome switch passes false and leaves a one-shot focus as it is. The other
        // callers pass true, which ends the one-shot state.
        if (!readFocusForOnce)
            return 2;
        {
            bool read = false;
            // sendImageGroup sends the stored focus value along with the mode. Going to manual
            // without this read would send the position held from before the one-shot focus ran.
            const int value = askDevice(&NetCamera::getFocusValue, read);
            // Value and mode change under one lock, so a copy taken under the mutex can't pair
            // manual mode with the old position. The next call then takes the manual branch and
            // asks the device nothing.
            LOCKED(m_camInfo.focus.value.value = value; m_camInfo.focus.mode = FocusModeManual);
            if (read)
                deviceRead(this, m_camInfo.focus.value.value);
        }
        return 1;
    default:
        return -1;
    }
}

// The answer is stored and emitted whether or not the read succeeded. The read flag decides just
// one thing: whether deviceRead is told that the stored member came from the device.
void NetCamera::reportZoom()
{
    bool read = false;
    const int value = askDevice(&NetCamera::getZoomValue, read);
    LOCKED(m_camInfo.zoom.value = value);
    if (read)
        deviceRead(this, m_camInfo.zoom.value);
    emit sendZoomValue(value);
}

// Same steps as reportZoom. The digital zoom is kept in a member of its own here, although
// sendImageGroup adds it to the optical zoom when it sends the group.
void NetCamera::reportDigitalZoom()
{
    bool read = false;
    const int value = askDevice(&NetCamera::getDZoomValue, read);
    LOCKED(m_camInfo.dzoom.value = value);
    if (read)
        deviceRead(this, m_camInfo.dzoom.value);
    emit sendDZoomValue(value);
}

void NetCamera::reportZoomSpeed()
{
    bool read = false;
    const int value = askDevice(&NetCamera::getZoomSpeed, read);
    LOCKED(m_camInfo.zoomSpeed.value = value);
    if (read)
        deviceRead(this, m_camInfo.zoomSpeed.value);
    emit sendZoomSpeed(value);
}

// Asks for the scene mode, stores it and returns it without emitting a signal, so showing it is up
// to the caller. withSceneValues also lets applySceneMode update the state for that mode.
DisplayMode NetCamera::readSceneMode(bool withSceneValues)
{
    bool read = false;
    const int mode = askDevice(&NetCamera::getSceneMode, read);
    {
        // Taken after the device has answered, so the lock isn't held while waiting for it. Mode
        // and scene values change under the same lock, which keeps readers from copying a new mode
        // with the old mode's values.
        QMutexLocker lock(&m_mutex);
        m_camInfo.sceneMode = mode;
        if (withSceneValues)
            applySceneMode(m_camInfo, static_cast<DisplayMode>(mode));
    }
    if (read)
        deviceRead(this, m_camInfo.sceneMode);
    return static_cast<DisplayMode>(mode);
}

// Returns false when the mode equals the stored one, in which case nothing is logged, stored or
// sent. True means the state was changed and the command issued, not that the device accepted it.
bool NetCamera::writeSceneMode(DisplayMode mode, bool logged, bool withSceneValues)
{
    if (mode == m_camInfo.sceneMode)
        return false;
    if (logged)
        qDebug() << "onSetSceneMode:" << int(mode);
    {
        // The block ends the lock before setImgMode runs, so the request is made without holding
        // the camera mutex through this scope.
        QMutexLocker lock(&m_mutex);
        m_camInfo.sceneMode = mode;
        if (withSceneValues)
            applySceneMode(m_camInfo, mode);
    }
    setImgMode(mode);
    return true;
}

// One request carries the whole group, so changing a single value sends all the others again from
// the stored state. Callers must therefore store the new value first. The result is that of
// setImage, which the callers in this file ignore.
bool NetCamera::sendImageGroup(int focusMode)
{
    const CameraInfo &i = m_camInfo;
    // The group has one zoom field for both zooms: a stored zoom of 30 and a digital zoom of 10 go
    // out as 40.
    return setImage(i.exposure.brightness.value, i.contrast.value, i.saturation.value, i.hue.value, focusMode,
                    i.focus.value.value, i.zoom.value + i.dzoom.value, i.sharpness.value);
}

// ---- white balance -------------------------------------------------------------

void NetCamera::onSetWhiteBalanceOnce()
{
    // The first generation has no one-shot white balance: the panel is shown
    // auto, then manual again, and the camera is not asked for anything.
    emit sendWbMode(WbModeAuto);
    // Keeps the two mode signals 1500 ms apart, so that the auto state can be seen before manual
    // replaces it. The stored white balance mode isn't touched.
    waitMs(1500);
    emit sendWbMode(WbModeManual);
}

// ---- image group and switches ----------------------------------------------------

// ---- the value and switch controls: one row a control ----------------------

namespace {

// When the camera takes the value at all, with the line it logs otherwise.
enum class Guard { None, ExposureAuto, ExposureManual, WbManual };

// How a value the control table places in a first-generation request goes
// out without a row: in the whole image group, or in a request of its own
// ("set_img_drc" beside its "default_img_drc" range request); and a switch
// in its on/off request.
enum class PlainRequest { None, ImageGroup, Own, Switch };

// Picks the request from the control table alone. A control with a status member and a switch
// command counts as a switch before its range is looked at. None tells applyControl and
// queryControl to hand the control to BaseCamera.
PlainRequest plainRequest(const ControlFacts &facts)
{
    if (facts.status && facts.netSwitch.command)
        return PlainRequest::Switch;
    static const char kImage[] = "default_image";
    static const char kOwn[] = "default_img_";
    const char *command = facts.netRange.command;
    // Both a range member and a range command are needed: the member supplies the value to send,
    // the command decides the request. The check also keeps a null command out of the string
    // comparisons below.
    if (!facts.range || !command)
        return PlainRequest::None;
    if (!std::strcmp(command, kImage))
        return PlainRequest::ImageGroup;
    // sizeof counts the terminating zero, so subtracting 1 compares the 12 characters of the
    // prefix. The command must also belong to exactly one table row, because the request built for
    // Own carries a single member.
    if (!std::strncmp(command, kOwn, sizeof kOwn - 1) && netRangeRows(command).size() == 1)
        return PlainRequest::Own;
    return PlainRequest::None;
}

std::string ownSetCommand(const ControlFacts &facts)
{
    // Skips the 8 characters of "default_" and puts "set_" in front, so "default_img_drc" becomes
    // "set_img_drc". The command must begin with that prefix, which plainRequest has checked
    // before it answers Own.
    return std::string("set_") + (facts.netRange.command + std::strlen("default_"));
}

} // namespace

// Each setter compares with the state held (the DeviceValues check), stores
// the value and sends the request that carries it, built from the stored
// state; each getter reads one value from the device and emits it, some
// keeping what the device said.
void NetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    // The three controls handled in this switch change more than one stored value or depend on
    // further reads, so they return here and don't reach the table path below.
    switch (id) {
    case CameraControl::ExposureMode: {
        const ExposureMode mode = static_cast<ExposureMode>(value.toInt());
        // Controls just the value signals at the end. The mode is stored and the request sent for
        // other ControlApply values too.
        const bool sendValue = apply == ControlApply::Send;
        // Values other than the two modes are dropped before anything is stored, and so is a mode
        // deviceHolds reports as already held.
        if ((mode != ExposureModeAuto && mode != ExposureModeManual) ||
            deviceHolds(this, m_camInfo.exposure.mode, mode))
            return;
        LOCKED(m_camInfo.exposure.mode = mode);
        // The values the new mode makes adjustable are read first: the device's.
        if (mode == ExposureModeAuto) {
            bool read = false;
            const int brightness = askDevice(&NetCamera::getExpCompValue, read);
            LOCKED(m_camInfo.exposure.brightness.value = brightness);
            if (read)
                deviceRead(this, m_camInfo.exposure.brightness.value);
        } else {
            bool gainRead = false, timeRead = false;
            const int gain = askDevice(&NetCamera::getExpGainValue, gainRead);
            const int time = askDevice(&NetCamera::getExpTime, timeRead);
            // Gain and time are stored together under one lock, after both reads are done. Each
            // has its own read flag, so one failed read doesn't keep the other value from being
            // marked as the device's.
            LOCKED(m_camInfo.exposure.gain.value = gain; m_camInfo.exposure.time.value = time);
            if (gainRead)
                deviceRead(this, m_camInfo.exposure.gain.value);
            if (timeRead)
                deviceRead(this, m_camInfo.exposure.time.value);
        }
        // The request counts the modes one lower than the enum. The gain and time rows further
        // down send the same request with a plain 1 for manual. It goes out after the reads above,
        // so it carries the values just stored.
        setImgMeexposure(mode - 1, m_camInfo.exposure.gain.value, m_camInfo.exposure.time.value);
        if (!sendValue)
            return;
        // Emits the values that the new mode makes adjustable: the compensation in auto, the gain
        // and the time in manual.
        if (mode == ExposureModeAuto) {
            emit sendExpCompValue(m_camInfo.exposure.brightness.value);
        } else {
            emit sendExpGainValue(m_camInfo.exposure.gain.value);
            emit sendExpTime(m_camInfo.exposure.time.value);
        }
        return;
    }
    case CameraControl::WhiteBalanceMode: {
        const WbMode mode = static_cast<WbMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        if ((mode != WbModeAuto && mode != WbModeManual) || deviceHolds(this, m_camInfo.whiteBalance.mode, mode))
            return;
        LOCKED(m_camInfo.whiteBalance.mode = mode);
        // The gains are read when manual is entered, so that manual starts from what the device
        // reports. For auto there is no read, and the request below carries the gains already
        // stored.
        if (mode == WbModeManual) {
            bool read[3] = {};
            const int red = askDevice(&NetCamera::getWbRedValue, read[0]);
            const int green = askDevice(&NetCamera::getWbGreenValue, read[1]);
            const int blue = askDevice(&NetCamera::getWbBlueValue, read[2]);
            LOCKED(m_camInfo.whiteBalance.red.value = red; m_camInfo.whiteBalance.green.value = green;
                   m_camInfo.whiteBalance.blue.value = blue);
            WhiteBalanceInfo &wb = m_camInfo.whiteBalance;
            // deviceRead gets the stored members rather than the local copies. The order must
            // match the read flags: red, green, blue.
            const int *gains[3] = {&wb.red.value, &wb.green.value, &wb.blue.value};
            for (int i = 0; i < 3; ++i)
                if (read[i])
                    deviceRead(this, *gains[i]);
        }
        const auto &wb = m_camInfo.whiteBalance;
        // The request takes two greens, and both get the one stored value. Gains of red 10, green
        // 20 and blue 30 are passed as 30, 20, 20, 10.
        setImgAwb(mode == WbModeAuto ? QStringLiteral("auto") : QStringLiteral("manual"), wb.blue.value, wb.green.value,
                  wb.green.value, wb.red.value);
        if (mode == WbModeManual && sendValue) {
            emit sendWbRedValue(wb.red.value);
            emit sendWbGreenValue(wb.green.value);
            emit sendWbBlueValue(wb.blue.value);
        }
        return;
    }
    // Monochrome is sent as saturation 0 in the image group, with the earlier saturation set aside
    // in oldSaturation for switching back.
    case CameraControl::Monochrome: {
        const bool enable = value.toBool();
        if (enable) {
            LOCKED(m_camInfo.monochrome = true);
            // Returning here protects the saved value. Starting at saturation 60, the first enable
            // saves 60 and stores 0. A second enable stops at this check, so 60 isn't overwritten
            // with 0 and disabling can restore it.
            if (m_camInfo.saturation.value == 0)
                return;
            // The order inside the statement matters: the saturation has to be saved before it is
            // set to 0.
            LOCKED(m_camInfo.oldSaturation = m_camInfo.saturation.value; m_camInfo.saturation.value = 0);
        } else {
            LOCKED(m_camInfo.saturation.value = m_camInfo.oldSaturation; m_camInfo.monochrome = false);
        }
        sendImageGroup(imageGroupFocusMode(false));
        // Tells the panel about the saturation that changed along with the switch: 0 when enabled,
        // the restored value when disabled.
        emit sendSaturationValue(m_camInfo.saturation.value);
        return;
    }
    default:
        break;
    }
    // The values of the image group and of a request of their own, and the
    // switches, need no row: the control table names the request. The rows
    // are the values sent in a mode's group.
    struct Row
    {
        CameraControl id;
        Guard guard;
        const char *guardText;
        void (*send)(NetCamera &);
    };
    // Each send function runs after the new value is stored and builds its request from that
    // state. Compensation travels in the image group but still has a row, because it needs the
    // auto mode guard. Gain and time share one request, as do the three white balance gains, so
    // changing one sends its companions again.
    static const Row rows[] = {
        {CameraControl::ExposureCompensation, Guard::ExposureAuto, "Bright can only be modified in auto mode!",
         [](NetCamera &n) { n.sendImageGroup(n.imageGroupFocusMode(true)); }},
        {CameraControl::ExposureGain, Guard::ExposureManual, "Exposure gain can only be modified in manual mode!",
         [](NetCamera &n) { n.setImgMeexposure(1, n.m_camInfo.exposure.gain.value, n.m_camInfo.exposure.time.value); }},
        {CameraControl::ExposureTime, Guard::ExposureManual, "Exposure time can only be modified in manual mode!",
         [](NetCamera &n) { n.setImgMeexposure(1, n.m_camInfo.exposure.gain.value, n.m_camInfo.exposure.time.value); }},
        {CameraControl::WhiteBalanceRed, Guard::WbManual, "Red can only be modified in manual mode!",
         [](NetCamera &n) { n.sendAwbGroup(); }},
        {CameraControl::WhiteBalanceGreen, Guard::WbManual, "Green can only be modified in manual mode!",
         [](NetCamera &n) { n.sendAwbGroup(); }},
        {CameraControl::WhiteBalanceBlue, Guard::WbManual, "Bule can only be modified in manual mode!",
         [](NetCamera &n) { n.sendAwbGroup(); }},
    };
    const Row *row = nullptr;
    for (const Row &r : rows)
        if (r.id == id)
            row = &r;
    const ControlFacts &facts = controlFacts(id);
    // A row takes precedence over the control table. With a row, request stays None, which is why
    // the sending code at the end tests row first.
    const PlainRequest request = row ? PlainRequest::None : plainRequest(facts);
    // Stops here when the control has a set line in logUnsupportedControl. Controls listed there
    // with a null set text get false back and carry on to their request.
    if (!row && logUnsupportedControl(id, true))
        return;
    if (!row && request == PlainRequest::None) {
        BaseCamera::applyControl(id, value, apply);
        return;
    }
    const Guard guard = row ? row->guard : Guard::None;
    // The guard looks at the stored mode and doesn't ask the device. A refused value is neither
    // stored nor sent, and no signal puts the panel back.
    const bool allowed = guard == Guard::None ||
                         (guard == Guard::ExposureAuto && m_camInfo.exposure.mode == ExposureModeAuto) ||
                         (guard == Guard::ExposureManual && m_camInfo.exposure.mode == ExposureModeManual) ||
                         (guard == Guard::WbManual && m_camInfo.whiteBalance.mode == WbModeManual);
    if (!allowed) {
        // row can't be null here: without a row the guard is None, which is allowed.
        qDebug() << row->guardText;
        return;
    }
    if (facts.range) {
        // A reference into the shared state, so the assignment below changes m_camInfo itself and
        // needs the lock.
        int &member = facts.range(m_camInfo)->value;
        const int v = value.toInt();
        // The CAC level is sent on any change, the device's value unknown.
        if (id == CameraControl::CacLevel) {
            if (v == member)
                return;
            qDebug() << "onSetCACLevel:" << v;
        } else if (deviceHolds(this, member, v)) {
            return;
        }
        // Held to the end of this branch and released before the request is sent. recordSaturation
        // changes the state as well, so it has to run under the same lock.
        QMutexLocker lock(&m_mutex);
        member = v;
        if (id == CameraControl::Saturation)
            recordSaturation(m_camInfo, v);
    } else {
        // Without a row, a switch is the one request that can arrive here with no range, and
        // plainRequest has checked that its status member exists.
        bool &member = *facts.status(m_camInfo);
        const bool v = value.toBool();
        if (deviceHolds(this, member, v))
            return;
        QMutexLocker lock(&m_mutex);
        member = v;
    }
    // Sending comes last because every one of these requests takes its values from the state
    // stored above. The last branch handles Own, with the command name derived from the range
    // command and one member holding the stored value.
    if (row)
        row->send(*this);
    else if (request == PlainRequest::ImageGroup)
        sendImageGroup(imageGroupFocusMode(true));
    else if (request == PlainRequest::Switch)
        sendSwitchRequest(id);
    else
        setRequest(setCommand(ownSetCommand(facts).c_str(), Json{{facts.netRange.member, facts.range(m_camInfo)->value}}));
}


// A getter's failure answers its fallback, which is shown and stored but
// not taken as the device's value (the rows that keep it); the other rows'
// getters keep what they read themselves.
void NetCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::ExposureMode: {
        bool read = false;
        // An answer of 1 means manual, and any other number is taken as auto.
        const auto mode = askDevice(&NetCamera::getExpMode, read) == 1 ? ExposureModeManual : ExposureModeAuto;
        LOCKED(m_camInfo.exposure.mode = mode);
        if (read)
            deviceRead(this, m_camInfo.exposure.mode);
        emit sendExpMode(mode);
        return;
    }
    case CameraControl::WhiteBalanceMode: {
        bool read = false;
        // The device names this mode in text, which is converted before it is stored and emitted.
        const auto mode = static_cast<WbMode>(fromAutoManualText(askDevice(&NetCamera::getWbMode, read)));
        LOCKED(m_camInfo.whiteBalance.mode = mode);
        if (read)
            deviceRead(this, m_camInfo.whiteBalance.mode);
        emit sendWbMode(mode);
        return;
    }
    default:
        break;
    }
    // A member of the image group and a switch are read by the control
    // table's key and need no row. The rows name the other values'
    // getters; a kept value is stored in the table's member.
    struct Row
    {
        CameraControl id;
        int (NetCamera::*value)();
        bool (NetCamera::*status)();
        bool kept;
    };
    // Each row sets either the value getter or the status getter and leaves the other null.
    // Contrast, Gamma and CacLevel are kept, so their answers are also written to the state here.
    // The other answers are just emitted from here.
    static const Row rows[] = {
        {CameraControl::ExposureCompensation, &NetCamera::getExpCompValue, nullptr, false},
        {CameraControl::ExposureGain, &NetCamera::getExpGainValue, nullptr, false},
        {CameraControl::ExposureTime, &NetCamera::getExpTime, nullptr, false},
        {CameraControl::WhiteBalanceRed, &NetCamera::getWbRedValue, nullptr, false},
        {CameraControl::WhiteBalanceGreen, &NetCamera::getWbGreenValue, nullptr, false},
        {CameraControl::WhiteBalanceBlue, &NetCamera::getWbBlueValue, nullptr, false},
        {CameraControl::Contrast, &NetCamera::getContrastValue, nullptr, true},
        {CameraControl::Gamma, &NetCamera::getGammaValue, nullptr, true},
        {CameraControl::Monochrome, nullptr, &NetCamera::getMonoChromeStatus, false},
        {CameraControl::CacLevel, &NetCamera::getCACLevel, nullptr, true},
    };
    const Row *row = nullptr;
    for (const Row &r : rows)
        if (r.id == id)
            row = &r;
    if (!row) {
        // Checked after the rows, so a control that has a getter row is asked for even if a line
        // for it were added to the unsupported list.
        if (logUnsupportedControl(id, false))
            return;
        // Image group members and switches are read by their table key. A control with a request
        // of its own has no branch here and goes to BaseCamera with the rest.
        const PlainRequest request = plainRequest(controlFacts(id));
        if (request == PlainRequest::ImageGroup)
            emitControlAnswer(this, id, readImageMember(id));
        else if (request == PlainRequest::Switch)
            emitControlAnswer(this, id, readSwitchMember(id));
        else
            BaseCamera::queryControl(id);
        return;
    }
    // Must come before the value path: a status row has a null value pointer, and calling through
    // it would be undefined behaviour.
    if (row->status) {
        emitControlAnswer(this, id, (this->*row->status)());
        return;
    }
    if (!row->kept) {
        emitControlAnswer(this, id, (this->*row->value)());
        return;
    }
    bool read = false;
    const int v = askDevice(row->value, read);
    // The range pointer is used unchecked, so a row may be marked kept only if the control table
    // gives that control a range member.
    int &member = controlFacts(id).range(m_camInfo)->value;
    LOCKED(member = v);
    // After a failed read the fallback is still stored and emitted, but deviceRead isn't called
    // for it.
    if (read)
        deviceRead(this, member);
    emitControlAnswer(this, id, v);
}

// The controls the first generation's protocol lacks, where its lines are
// not the base's (the gain unit and gamma mode are): one line each way.
bool NetCamera::logUnsupportedControl(CameraControl id, bool set)
{
    // A null text means that this direction isn't refused. Drc, Cac and ContrastEnhancement have
    // no set line, so applyControl goes on to send them while queryControl answers with the line.
    static const struct
    {
        CameraControl id;
        const char *set, *get;
    } lines[] = {
        {CameraControl::FocusMode, "Current camera does not support to set focus mode!", "Current camera does not support to get focus mode!"},
        {CameraControl::SceneMode, "Current Camera does not support to set display mode!", "Current camera does not support to get display mode!"},
        {CameraControl::FocusValue, "Current camera does not support to set focus!", "Current camera does not support to get focus!"},
        {CameraControl::LongExposureTime, "Current camera does not support to set long exp time!", "Current camera does not support to get long exp time!"},
        {CameraControl::DigitalZoom, "Current camera does not support to set dzoom!", "Current camera does not support to get dzoom!"},
        {CameraControl::Zoom, "Current camera does not support to set zoom!", "Current camera does not support to get zoom!"},
        {CameraControl::Defog, "Current camera does not support to set defog!", "Current camera does not support to get defog!"},
        {CameraControl::WhiteBalanceTemperature, "NetCamera does not support set wb temperature!", "NetCamera does not support get wb temperature!"},
        {CameraControl::Ldci, "NetCamera does not support set ldci status!", "NetCamera does not support get ldci status!"},
        {CameraControl::ZoomSpeed, "Current camera not support set zoom speed!", "Current camera not support get zoom speed!"},
        {CameraControl::SharpnessEnhancement, "Current camera not support set Sharpness Enhancement Status!", "Current camera not support get Sharpness Enhancement Status!"},
        {CameraControl::HighPerformance, "Current camera not support set high performance mode!", "Current camera not support get high performance mode!"},
        {CameraControl::FocusSpeed, "Current camera not support set focus speed!", "Current camera not support get focus speed!"},
        {CameraControl::Drc, nullptr, "NetCamera does not support get dra value!"},
        {CameraControl::Cac, nullptr, "NetCamera does not support get cac status!"},
        {CameraControl::ContrastEnhancement, nullptr, "Current camera not support get contrast enhancement value!"},
    };
    // True means the line was printed and the caller should stop. False, for an unlisted control
    // or a null text, means it should carry on.
    for (const auto &line : lines) {
        const char *text = set ? line.set : line.get;
        if (line.id == id && text) {
            qDebug().noquote() << text;
            return true;
        }
    }
    return false;
}

// Sends manual mode with the stored gains, whatever the stored mode is. Its callers are the three
// gain rows, whose guard has already required manual mode. The single green value fills both green
// places, as in the mode switch.
void NetCamera::sendAwbGroup()
{
    const auto &wb = m_camInfo.whiteBalance;
    setImgAwb(QStringLiteral("manual"), wb.blue.value, wb.green.value, wb.green.value, wb.red.value);
}

// ---- resets ------------------------------------------------------------------------

void NetCamera::onReset()
{
    onResetBasicSettings();
    onResetAdvancedSettings();
}

void NetCamera::onResetBasicSettings()
{
    reportBasicDefaults();
}

void NetCamera::onResetAdvancedSettings()
{
    reportAdvancedDefaults();
}

void NetCamera::onResetExp()
{
    reportExposureDefaults();
}

void NetCamera::onResetWB()
{
    reportWhiteBalanceDefaults();
}

void NetCamera::onResetFocus()
{
    // The focus defaults are reported for the resolution held in the stored open parameters.
    reportFocusDefaults(storedOpenParams().resolution);
}

void NetCamera::onResetFunc()
{
    // These signals show the stored default values. They don't write the defaults into the current
    // values or send a set command themselves.
    emit sendHueValue(m_camInfo.hue.defaultValue);
    emit sendSaturationValue(m_camInfo.saturation.defaultValue);
    emit sendContrastValue(m_camInfo.contrast.defaultValue);
    emit sendSharpnessValue(m_camInfo.sharpness.defaultValue);
    emit sendGammaValue(m_camInfo.gamma.defaultValue);
    reportSwitchDefaults();
}

void NetCamera::onResetLed()
{
    reportLedDefaults();
}

void NetCamera::onCalibrateCurve() {}
void NetCamera::onValidateCurve() {}

// ---- getters ----------------------------------------------------------------------

// A getter's failure answers its fallback, which is shown and stored but
// not taken as the device's value.

void NetCamera::onGetAllInfo()
{
    // A local copy, so the region changes below affect what is emitted and leave the camera state
    // alone.
    CameraInfo info = readAllInfo();
    qDebug() << "onGetAllInfo, cur format=" << info.captureCapability.format;
    // Applies to a supported focus value with region version 2. If check is set, the region read
    // is scaled using the stream and capture resolutions. Otherwise a default region for the
    // capture resolution takes its place.
    if (info.focus.value.supported && info.focus.regionVersion == 2) {
        if (info.focus.regionV2.check)
            scaleRegion(getStreamResolution(), info.captureCapability.resolution, info.focus.regionV2);
        else
            defaultFocusRegion(info.captureCapability.resolution, info.focus.regionV2);
    }
    emit sendAllInfo(info);
}

// ---- features the first generation lacks ------------------------------------------

#define NET_UNSUPPORTED(signature, text)                                                                               \
    void NetCamera::signature { qDebug().noquote() << text; }

// Each line defines one slot that logs its text and ignores its arguments. onGetZoomRelativeValue
// therefore leaves the caller's variable unchanged, and the getters emit no answer. Commas within
// a signature's parentheses don't split the macro arguments, so slots with several parameters fit
// too.
NET_UNSUPPORTED(onSetFocusAdd(), "current camera does not support to add focus!")
NET_UNSUPPORTED(onSetFocusSub(), "current camera does not support to sub focus!")
NET_UNSUPPORTED(onSetFocusOnce(), "current camera does not support to set focus once!")
NET_UNSUPPORTED(onSetZoomRelativeValue(int), "Current camera does not support to set zoomRelativeValue!")
NET_UNSUPPORTED(onSaveCameraConfig(), "NetCamera does not support save camera config!")
NET_UNSUPPORTED(onSetFocusRegionStatus(bool), "Current camera does not support to set focus region status!")
NET_UNSUPPORTED(onSetFocusRegion(bool, int, int, int), "Current camera does not support to set focus region!")
NET_UNSUPPORTED(onSetFocusRegionV2(const CameraControlRegion &), "Current camera does not support to set focus region v2!")
NET_UNSUPPORTED(onSetMotorCenter(), "Current Camera does not support to set motor center!")
NET_UNSUPPORTED(onSetExpRegion(bool, bool, int, int, int, int), "NetCamera does not support set exp region!")
NET_UNSUPPORTED(onSetWBRegion(bool, bool, int, int, int, int), "NetCamera does not support set wb region!")
NET_UNSUPPORTED(onSetLed(int, int), "Current camera not support set led!")
NET_UNSUPPORTED(onSetAllLed(int, int, int, int), "Current camera not support set led!")
NET_UNSUPPORTED(onSetDeviceName(const QString &), "Current camera not support set device name!")
NET_UNSUPPORTED(onSetGammaBezierCurve(const QVector<QPointF> &), "Current camera not support set Gamma bezier curve!")
NET_UNSUPPORTED(onGetZoomRelativeValue(int &), "Current camera does not support to get zoom!")
NET_UNSUPPORTED(onGetFocusRegionStatus(), "Current camera does not support to get focus region status!")
NET_UNSUPPORTED(onGetFocusRegion(), "Current camera does not support to get focus region!")
NET_UNSUPPORTED(onGetFocusRegionV2(), "Current camera does not support to get focus region v2!")
NET_UNSUPPORTED(onGetFocusState(), "Current camera not support get focus state!")
NET_UNSUPPORTED(onGetTofDistance(), "Current camera not support get Tof value!")
NET_UNSUPPORTED(onGetExpRegion(), "NetCamera does not support get exp region!")
NET_UNSUPPORTED(onGetWBRegion(), "NetCamera does not support get wb region!")
NET_UNSUPPORTED(onGetLedInfo(), "Current camera not support get led info!")
NET_UNSUPPORTED(onGetGammaBezierCurve(), "Current camera not support get gamma bezier curve info!")

#undef NET_UNSUPPORTED
