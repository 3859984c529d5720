// GenericNetCamera's control slots over the second-generation commands.
// A setter returns at once when the learned abilities switch its control
// off or the value is unchanged, otherwise stores the value and sends one
// command (its result is not examined: the next query corrects the
// record). Region and gamma-curve changes are collected for a short time so
// that dragging a rectangle or a curve point sends one command. Getters
// read the camera, store and emit.
#include "camera/GenericNetCamera.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>

#include "camera/NetCameraJson.h"
#include "camera/control/ControlSupport.h"
#include "foundation/GeometryHelpers.h"

using namespace netjson;

namespace {

// The stored rectangle of a region as a QRect, for comparison.
QRect rectOf(const CameraControlRegion &r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

// Writes the four coordinates alone and leaves the flags of the region as they are. It takes no
// lock itself: callers hold m_mutex.
void setRect(CameraControlRegion &r, const QRect &rect)
{
    r.x = rect.x();
    r.y = rect.y();
    r.width = rect.width();
    r.height = rect.height();
}

// What "get_gamma" fills.
void copyGamma(const CameraInfo &from, CameraInfo &to)
{
    // The single gamma value is not part of this group, so applyControl fetches it separately with
    // getGammaValue.
    to.gammaMode = from.gammaMode;
    to.gammaCurve = from.gammaCurve;
}

} // namespace

// update works on a private copy, so members it leaves alone keep their recorded values. copy must
// take over no more than its own group: the record may have changed during the request, and
// copying the whole of fresh would undo that. copy runs with m_mutex held, update without it.
template <typename Update, typename Copy>
void GenericNetCamera::refresh(Update update, Copy copy)
{
    // The request runs without the lock, so the capture thread is never
    // held up by the network; the copy is taken under it because the
    // capture thread writes the stream fields.
    CameraInfo fresh;
    {
        QMutexLocker lock(&m_mutex);
        fresh = m_camInfo;
    }
    update(fresh);
    QMutexLocker lock(&m_mutex);
    copy(fresh, m_camInfo);
}

// ---- focus -------------------------------------------------------------------------

void GenericNetCamera::onSetFocusOnce()
{
    // Triggers a focus run only if the recorded mode is already "once"; position and speed go out
    // as recorded, and the record is not changed.
    if (m_camInfo.focus.mode != FocusModeOnce)
        return;
    setFocus(toNetFocusMode(FocusModeOnce), m_camInfo.focus.value.value, m_camInfo.focus.speed.value);
}

void GenericNetCamera::onSetMotorCenter()
{
    // Integer division: a maximum of 255 gives 127, and a maximum of 0 gives 0.
    const int value = m_camInfo.focus.value.max / 2;
    {
        // Position and mode change under one lock, so that a reader holding it sees both or
        // neither. The manual mode is also what lets later FocusValue changes through in
        // applyControl.
        QMutexLocker lock(&m_mutex);
        m_camInfo.focus.value.value = value;
        m_camInfo.focus.mode = FocusModeManual;
    }
    // Sent after the lock is released, so that the capture thread does not wait for the command.
    setFocus(toNetFocusMode(FocusModeManual), value, m_camInfo.focus.speed.value);
    emit sendFocusValue(value);
}

void GenericNetCamera::onSetFocusRegionStatus(bool check)
{
    const FocusGridRegion &g = m_camInfo.focus.region;
    if (check == g.check)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.focus.region.check = check;
    }
    // The command carries the whole setting, so the recorded position and mode go along with the
    // new switch state.
    setFocusRegion(check, g.x.value, g.y.value, g.mode);
}

void GenericNetCamera::onSetFocusRegion(bool display, int mode, int x, int y)
{
    FocusGridRegion &g = m_camInfo.focus.region;
    // While the region is switched off, a new position is neither stored nor sent.
    if (!g.check)
        return;
    QMutexLocker lock(&m_mutex);
    // Stored before the comparison because the display flag is not part of the command: a change
    // of this flag alone is recorded and sends nothing.
    g.displayRegion = display;
    if (mode == g.mode && x == g.x.value && y == g.y.value)
        return;
    g.mode = mode;
    g.x.value = x;
    g.y.value = y;
    // Released by hand before the request; on the early return above, the locker's destructor does
    // it.
    lock.unlock();
    setFocusRegion(g.check, x, y, mode);
}

// ---- debounced regions ---------------------------------------------------------------

CameraControlRegion &GenericNetCamera::storedRegion(RegionSlot slot)
{
    // The default branch stands for WhiteBalanceRegion here, in regionTimer and in sendRegion. A
    // new slot needs its own case in all three, or it would act on the white-balance region.
    switch (slot) {
    case FocusRegion:
        return m_camInfo.focus.regionV2;
    case ExposureRegion:
        return m_camInfo.exposure.region;
    default:
        return m_camInfo.whiteBalance.region;
    }
}

// Returns a reference to the pointer member, so that a timer created through it can be kept in
// that member.
RegionDebounce *&GenericNetCamera::regionTimer(RegionSlot slot)
{
    switch (slot) {
    case FocusRegion:
        return m_focusRegionTimer;
    case ExposureRegion:
        return m_expRegionTimer;
    default:
        return m_wbRegionTimer;
    }
}

// turned is both input and output: it arrives as the caller's rectangle and leaves in the camera's
// orientation, also when the result is false. Callers store the turned rectangle, not the one they
// were given.
bool GenericNetCamera::regionChanged(RegionSlot slot, bool check, bool display, QRect &turned)
{
    CameraResolution frame;
    {
        // The capture thread writes the stream fields.
        QMutexLocker lock(&m_mutex);
        frame = m_camInfo.captureCapability.resolution;
    }
    // Turning has to come before the comparison, because the stored rectangle is already turned.
    // With a rotated picture, the raw rectangle could look changed when it is not.
    turned = rotateRect(turned.x(), turned.y(), turned.width(), turned.height(), m_camInfo.rotate, frame.width,
                        frame.height);
    const CameraControlRegion &stored = storedRegion(slot);
    return check != stored.check || display != stored.displayRegion || turned != rectOf(stored);
}

void GenericNetCamera::startCollecting(QTimer *&timer, int ms, const std::function<void()> &send)
{
    // send and ms count only on the first call for a timer; later calls reuse the connection made
    // then. send therefore has to read the record when it runs and must not capture values that
    // may change.
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(ms);
        // With this object as the context, the connection ends when the camera is destroyed.
        connect(timer, &QTimer::timeout, this, send);
    }
    // A running period is not restarted: a steady stream of changes still
    // reaches the camera once every period.
    if (!timer->isActive())
        timer->start();
}

void GenericNetCamera::scheduleRegion(RegionSlot slot)
{
    // The lambda captures the slot and no rectangle; sendRegion looks the values up when it runs.
    regionDebounce(regionTimer(slot), kRegionDelayMs, [this, slot] { sendRegion(slot); })->touch();
}

void GenericNetCamera::sendRegion(RegionSlot slot)
{
    // Read at sending time, so the command carries the latest stored values: if three rectangles
    // were stored while collecting, the third is sent.
    const CameraControlRegion &r = storedRegion(slot);
    switch (slot) {
    case FocusRegion:
        setFocusRegionV2(r.check, r.x, r.y, r.width, r.height);
        break;
    case ExposureRegion:
        setExposureRegion(r.check, r.x, r.y, r.width, r.height);
        break;
    default:
        setWhiteBalanceRegion(r.check, r.x, r.y, r.width, r.height);
        break;
    }
}

void GenericNetCamera::onSetFocusRegionV2(const CameraControlRegion &region)
{
    QRect turned(region.x, region.y, region.width, region.height);
    if (!regionChanged(FocusRegion, region.check, region.displayRegion, turned))
        return;
    {
        QMutexLocker lock(&m_mutex);
        CameraControlRegion &stored = m_camInfo.focus.regionV2;
        // The whole region is copied first, flags included, and then its rectangle is replaced by
        // the turned one. In the opposite order the unturned coordinates would win, and the next
        // regionChanged would compare against the wrong orientation.
        stored = region;
        setRect(stored, turned);
    }
    scheduleRegion(FocusRegion);
}

void GenericNetCamera::onSetExpRegion(bool check, bool display, int x, int y, int width, int height)
{
    // Tests the enable flag of the recorded region, which this setter never changes; the check
    // argument is a separate flag, stored and sent below.
    if (!m_camInfo.exposure.region.enable)
        return;
    QRect turned(x, y, width, height);
    if (!regionChanged(ExposureRegion, check, display, turned))
        return;
    {
        QMutexLocker lock(&m_mutex);
        CameraControlRegion &stored = m_camInfo.exposure.region;
        // Members are set one by one, so that enable, which is not among the arguments, keeps its
        // value for the test above.
        stored.check = check;
        stored.displayRegion = display;
        setRect(stored, turned);
    }
    scheduleRegion(ExposureRegion);
}

void GenericNetCamera::onSetWBRegion(bool check, bool display, int x, int y, int width, int height)
{
    // Works like onSetExpRegion, on the white-balance region and with its own timer, so changes of
    // the two regions are collected independently.
    if (!m_camInfo.whiteBalance.region.enable)
        return;
    QRect turned(x, y, width, height);
    if (!regionChanged(WhiteBalanceRegion, check, display, turned))
        return;
    {
        QMutexLocker lock(&m_mutex);
        CameraControlRegion &stored = m_camInfo.whiteBalance.region;
        stored.check = check;
        stored.displayRegion = display;
        setRect(stored, turned);
    }
    scheduleRegion(WhiteBalanceRegion);
}

// ---- zoom ----------------------------------------------------------------------------



void GenericNetCamera::onSetZoomRelativeValue(int value)
{
    if (!m_camInfo.zoomRelativeSupported)
        return;
    // The relative value takes the place of the zoom position, and the last argument is 2 where
    // the absolute zooms in applyControl pass 1. Nothing is stored, so the same value given twice
    // is sent twice.
    setZoom(m_camInfo.dzoom.value, value, m_camInfo.zoomSpeed.value, 2);
}


// ---- image values and switches -----------------------------------------------------------







// ---- the plain controls: one case a control ---------------------------------

// A value is taken when the feature is on and it changes; the zoom speed is
// only stored (the next zoom command carries it), the rest go out at once.
void GenericNetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    // Both readings of the value are made up front and each case uses the one that fits. QVariant
    // gives 0 for a value it cannot convert to a number.
    const int number = value.toInt();
    const bool on = value.toBool();
    // Stores member under the lock; false when it held the value already.
    const auto store = [this](auto &member, auto v) {
        if (member == v)
            return false;
        QMutexLocker lock(&m_mutex);
        member = v;
        return true;
    };
    CameraInfo &c = m_camInfo;
    // A true result means the control has been dealt with; the cases below are for what
    // applyShared leaves over.
    if (models::applyShared(*this, id, value, apply, {kSetFocusModeWithValue}))
        return;
    switch (id) {
    case CameraControl::SceneMode: {
        const DisplayMode mode = static_cast<DisplayMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        if (!m_camInfo.sceneSupported || mode == m_camInfo.sceneMode)
            return;
        {
            // The mode and the values that belong to it change under one lock, so that no reader
            // holding it sees the new mode with the old scene's values. applySceneMode thus runs
            // with m_mutex held here and in queryControl.
            QMutexLocker lock(&m_mutex);
            m_camInfo.sceneMode = mode;
            applySceneMode(m_camInfo, mode);
        }
        setImgMode(mode);
        if (sendValue)
            reportNetScenePresetDefaults();
        return;
    }
    case CameraControl::GammaMode: {
        const GammaMode mode = static_cast<GammaMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        if (!m_camInfo.gammaModeSupported || mode == m_camInfo.gammaMode)
            return;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.gammaMode = mode;
        }
        // The command takes mode and curve together, so the recorded curve goes along with the new
        // mode.
        setGamma(mode, m_camInfo.gammaCurve);
        // For each mode but GammaModeValue the camera is read back, which replaces both mode and
        // curve in the record. The curve then emitted is the camera's, not the one just sent.
        if (mode != GammaModeValue) {
            refresh([this](CameraInfo &i) { updateGamma(i); }, copyGamma);
            if (sendValue)
                emit sendGammaBezierCurve(m_camInfo.gammaCurve);
            return;
        }
        // In value mode the single number is fetched instead of the curve. This local hides the
        // QVariant parameter of the same name until the end of the case.
        const int value = getGammaValue();
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.gamma.value = value;
        }
        if (sendValue)
            emit sendGammaValue(value);
        return;
    }
    case CameraControl::FocusValue:
        // The mode is tested first, so that outside manual focus the position is not even stored,
        // and the record does not show a position that was never sent.
        if (c.focus.mode == FocusModeManual && store(c.focus.value.value, number))
            setFocus(toNetFocusMode(FocusModeManual), number, c.focus.speed.value);
        return;
    case CameraControl::DigitalZoom:
        if (!c.dzoom.supported || number == c.dzoom.value)
            return;
        qDebug() << "onSetDZoomValue" << number;
        // Digital zoom, zoom and speed share one command, so the two that do not change are filled
        // in from the record. Digital zoom 3 with a recorded zoom of 10 and speed 2 becomes
        // setZoom(3, 10, 2, 1).
        store(c.dzoom.value, number);
        setZoom(number, c.zoom.value, c.zoomSpeed.value, 1);
        return;
    case CameraControl::Zoom:
        if (!c.zoom.supported || number == c.zoom.value)
            return;
        qDebug() << "onSetZoomValue" << number;
        // The counterpart of the digital zoom case: here the recorded digital zoom goes along
        // unchanged.
        store(c.zoom.value, number);
        setZoom(c.dzoom.value, number, c.zoomSpeed.value, 1);
        return;
    case CameraControl::ZoomSpeed:
        if (c.zoomSpeed.supported)
            store(c.zoomSpeed.value, number);
        return;
    case CameraControl::Drc:
        setDrc(number);
        return;
    case CameraControl::ContrastEnhancement:
        setContrastEnhancement(number);
        return;
    case CameraControl::CacLevel:
        setCacLevel(number);
        return;
    case CameraControl::Cac:
        setCacStatus(on);
        return;
    // Switches of the packed group that its base class lacks.
    case CameraControl::Ldci:
    case CameraControl::SharpnessEnhancement:
        // status(c) points at the record member that belongs to id, so one line serves both
        // switches. The store has to come first: sendImageSwitches takes no argument that could
        // carry the new state.
        if (store(*controlFacts(id).status(c), on))
            sendImageSwitches();
        return;
    default:
        NewNetCamera::applyControl(id, value, apply);
    }
}

// A value read is stored in the table's member and reported by the
// control's answer; the zooms report themselves.
void GenericNetCamera::queryControl(CameraControl id)
{
    // report writes through this entry: a control with a range gets its number there, any other
    // gets its status flag. A control passed to report therefore needs one of the two, as the
    // status pointer is used without a test.
    const ControlFacts &facts = controlFacts(id);
    const auto report = [&](auto v) {
        {
            QMutexLocker lock(&m_mutex);
            if (facts.range)
                facts.range(m_camInfo)->value = int(v);
            else
                *facts.status(m_camInfo) = bool(v);
        }
        // Sent after the lock is released: a directly connected slot runs inside the emit and may
        // want m_mutex itself.
        emitControlAnswer(this, id, int(v));
    };
    CameraInfo &c = m_camInfo;
    switch (id) {
    case CameraControl::FocusMode: {
        // The camera's mode number is translated back here, the reverse of toNetFocusMode in the
        // setters. The request is made before the lock is taken.
        const auto mode = static_cast<FocusMode>(fromNetFocusMode(getFocusMode()));
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.focus.mode = mode;
        }
        emit sendFocusMode(mode);
        return;
    }
    case CameraControl::SceneMode: {
        // Unlike the setter, this sends no mode to the camera, but it does apply the scene's
        // values to the record, even if the mode read equals the recorded one.
        const int mode = getSceneMode();
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.sceneMode = mode;
            applySceneMode(m_camInfo, static_cast<DisplayMode>(mode));
        }
        emit sendSceneModeValue(static_cast<DisplayMode>(mode));
        return;
    }
    case CameraControl::GammaMode: {
        // Brings mode and curve up to date but reports the mode alone; onGetGammaBezierCurve
        // reports the curve.
        refresh([this](CameraInfo &i) { updateGamma(i); }, copyGamma);
        emit sendGammaMode(static_cast<GammaMode>(m_camInfo.gammaMode));
        return;
    }
    case CameraControl::FocusValue:
        report(getFocusValue());
        return;
    case CameraControl::Drc:
        report(getDRCValue());
        return;
    case CameraControl::Cac:
        report(getCACStatus());
        return;
    case CameraControl::Ldci:
        report(getLDCIStatus());
        return;
    case CameraControl::SharpnessEnhancement:
        report(getEnhanceStatus());
        return;
    case CameraControl::ContrastEnhancement:
        report(getContrastEnhanceValue());
        return;
    case CameraControl::DigitalZoom:
        reportDigitalZoom();
        return;
    case CameraControl::Zoom:
        reportZoom();
        return;
    case CameraControl::ZoomSpeed:
        // Without zoom speed support there is neither a request nor an answer, so a caller must
        // not wait for one.
        if (c.zoomSpeed.supported)
            reportZoomSpeed();
        return;
    default:
        NewNetCamera::queryControl(id);
    }
}

// ---- LEDs ----------------------------------------------------------------------------

void GenericNetCamera::onSetLed(int index, int level)
{
    if (!m_camInfo.led.supported)
        return;
    // The segment is found by its index member, not by its place in the list. An index that no
    // segment has ends the loop without a command. part refers to the record, so the assignment
    // below updates it directly.
    for (LedPart &part : m_camInfo.led.parts) {
        if (part.index != index)
            continue;
        if (part.level == level)
            return;
        {
            QMutexLocker lock(&m_mutex);
            part.level = level;
        }
        setLed(index, level);
        return;
    }
}

// Levels of -1, 40, 0 and 7 go out as 0, 40, 0 and 7. All four segments are sent each time,
// without a comparison with the recorded levels.
void GenericNetCamera::onSetAllLed(int up, int left, int right, int down)
{
    // No on/off per segment in the request, and -1 is refused: a segment
    // that is off is sent dark.
    if (m_camInfo.led.supported)
        setLeds(std::max(up, 0), std::max(left, 0), std::max(right, 0), std::max(down, 0));
}

// ---- gamma ---------------------------------------------------------------------------

void GenericNetCamera::onSetGammaBezierCurve(const QVector<QPointF> &points)
{
    // An unchanged curve sends nothing, as every other setter.
    if (!m_camInfo.gammaModeSupported || points == m_camInfo.gammaCurve)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.gammaCurve = points;
    }
    // Mode and curve are read when the timer fires. Changes at 0, 50 and 150 ms give one command
    // at about 200 ms, with the third curve and the mode recorded by then.
    startCollecting(m_gammaCurveTimer, kCurveDelayMs, [this] { setGamma(m_camInfo.gammaMode, m_camInfo.gammaCurve); });
}

// ---- getters -------------------------------------------------------------------------

void GenericNetCamera::onGetFocusRegionStatus()
{
    const Json reply = getImgRoiJson();
    try {
        // A missing "roi" throws before anything is stored, so on an error the recorded state
        // stays and no signal goes out.
        const bool check = toBool(body(reply, "get_roi").at("roi"));
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.focus.region.check = check;
        }
        emit sendFocusRegionStatus(check);
    } catch (const Json::exception &e) {
        qWarning().noquote() << "onGetFocusRegionStatus failed:" << e.what();
    }
}

void GenericNetCamera::onGetFocusRegion()
{
    // Uses the same "get_roi" reply as onGetFocusRegionStatus but takes mode and position from it;
    // the on/off state is left to that getter.
    const Json reply = getImgRoiJson();
    FocusGridRegion &g = m_camInfo.focus.region;
    // Each member is stored as it is read: those read before an error keep
    // their new values.
    const auto store = [this](int &member, int value) {
        QMutexLocker lock(&m_mutex);
        member = value;
    };
    try {
        const Json &roi = body(reply, "get_roi");
        store(g.mode, toInt(roi.at("roi_mode")));
        store(g.x.value, toInt(roi.at("roi_x")));
        store(g.y.value, toInt(roi.at("roi_y")));
    } catch (const Json::exception &e) {
        qWarning().noquote() << "onGetFocusRegion failed:" << e.what();
        return;
    }
    // Reached only when all three members were read; after an error the caller gets no signal,
    // though some members may have changed.
    emit sendFocusRegion(g.mode, g.x.value, g.y.value);
}

void GenericNetCamera::onGetFocusRegionV2()
{
    // Fetched before refresh, so that the copy step, which runs under the lock, already has the
    // frame size it needs.
    const CameraResolution frame = storedOpenParams().resolution;
    refresh([this](CameraInfo &i) { updateFocusRegion(i); },
            [&frame](const CameraInfo &from, CameraInfo &to) {
                to.focus.regionV2 = from.focus.regionV2;
                // When the camera reports the region as off, the rectangle read is handed to
                // defaultFocusRegion, and its result is what gets recorded and emitted.
                if (!to.focus.regionV2.check)
                    defaultFocusRegion(frame, to.focus.regionV2);
            });
    const CameraControlRegion &r = m_camInfo.focus.regionV2;
    emit sendFocusRegionV2(r.check, r.x, r.y, r.width, r.height);
}

void GenericNetCamera::onGetFocusState()
{
    // With region version 1 the camera is not asked and no signal follows.
    if (m_camInfo.focus.regionVersion == 1)
        return;
    const Json reply = getRequest(queryRequest("get_focus_state", true));
    // No reply at all ends quietly; a reply without a readable "focusing" member is logged below.
    // The state is passed on by the signal and not kept in the record.
    if (reply.is_null())
        return;
    try {
        const bool focusing = toBool(body(reply, "get_focus_state").at("focusing"));
        emit sendFocusState(focusing);
    } catch (const Json::exception &e) {
        qWarning().noquote() << "onGetFocusState failed:" << e.what();
    }
}

void GenericNetCamera::onGetExpRegion()
{
    // Follows the pattern of onGetFocusRegionV2, except that the default for a region that is off
    // is made without the frame size.
    refresh([this](CameraInfo &i) { updateExposureRegion(i); },
            [](const CameraInfo &from, CameraInfo &to) {
                to.exposure.region = from.exposure.region;
                if (!to.exposure.region.check)
                    defaultExposureRegion(to.exposure.region);
            });
    const CameraControlRegion &r = m_camInfo.exposure.region;
    emit sendExpRegion(r.check, r.x, r.y, r.width, r.height);
}

void GenericNetCamera::onGetWBRegion()
{
    // Takes over the white-balance region alone; the gains and the mode in the record stay
    // untouched, even though update worked on a copy of everything.
    refresh([this](CameraInfo &i) { updateWhiteBalanceRegion(i); },
            [](const CameraInfo &from, CameraInfo &to) {
                to.whiteBalance.region = from.whiteBalance.region;
                if (!to.whiteBalance.region.check)
                    defaultWhiteBalanceRegion(to.whiteBalance.region);
            });
    const CameraControlRegion &r = m_camInfo.whiteBalance.region;
    emit sendWBRegion(r.check, r.x, r.y, r.width, r.height);
}






void GenericNetCamera::onGetLedInfo()
{
    // The LED group is replaced as a whole, so the levels that onSetLed compares against are the
    // camera's own after this.
    refresh([this](CameraInfo &i) { updateLedInfo(i); },
            [](const CameraInfo &from, CameraInfo &to) { to.led = from.led; });
    emit sendLedInfo(m_camInfo.led);
}

void GenericNetCamera::onGetGammaBezierCurve()
{
    // Also refreshes the recorded gamma mode, because copyGamma takes both, but reports the curve
    // alone.
    refresh([this](CameraInfo &i) { updateGamma(i); }, copyGamma);
    emit sendGammaBezierCurve(m_camInfo.gammaCurve);
}
