// GenericCamera's controls: the plain values are rows of one table taken by
// applyControl and queryControl (stored, then sent when the feature is on;
// read and reported), focus moves, the
// grid and rectangle focus regions, exposure and white-balance regions with
// their debounce timers, zoom, LEDs, gamma curve and scene mode.
#include "camera/GenericCamera.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>

#include "camera/control/ControlSupport.h"
#include "foundation/GeometryHelpers.h"

namespace {

constexpr int kRegionDelayMs = 300;
// The first curve of a burst starts this delay and later ones do not extend it, so a dragged curve
// still reaches the camera about every 200 ms.
constexpr int kCurveDelayMs = 200;
constexpr int kMaxCurvePoints = 25;

// Maps the library's numbers 0, 1 and 2, the same ones applyControl sends, to the program's modes.
// Another number leaves the mode as it was: with current at FocusModeAuto, 1 gives FocusModeAuto
// and 7 gives FocusModeAuto too.
int fromLibraryFocusMode(int mode, int current)
{
    switch (mode) {
    case 0: return FocusModeManual;
    case 1: return FocusModeAuto;
    case 2: return FocusModeOnce;
    default: return current;
    }
}

} // namespace

// ---- Plain values: one row a control ----------------------------------------

namespace {

using IntCall = int (*)(CameraHandle *, int);
using IntRead = int (*)(CameraHandle *, int *);

// A setter stores the value, then sends it, when the feature is on (a
// warning, when the row has one, says it is not); nothing is emitted. A
// getter reads straight into the member (a failed read keeps the old
// value) and reports it. The member, the set slot's name the log line
// starts with and the answering signal are the control table's.
struct GenericControl
{
    CameraControl id;
    // Evaluated at each call against the current information, not once at discovery, so a
    // condition may depend on state that changes, as the focus value's does on the focus mode.
    bool (*enabled)(const CameraInfo &);
    const char *warnText;
    IntCall set; // null: set by a slot of its own
    IntRead get; // null: the transport below answers the query
};

// A lambda without captures converts to the plain function pointer in the row. The expression can
// therefore use nothing but its parameter, which it must call c.
#define ENABLED(expression) [](const CameraInfo &c) -> bool { return expression; }

// Controls with a null getter here are answered by their own cases in queryControl, and the long
// exposure time, whose setter is null, by its own case in applyControl. A row with a getter needs
// an integer range in the control table, because queryControl uses that range without testing it.
const GenericControl kControls[] = {
    {CameraControl::CacLevel, ENABLED(c.cacLevel.supported), nullptr, ktcam_set_cac_level, ktcam_get_cac_level},
    {CameraControl::ContrastEnhancement, ENABLED(true), nullptr, ktcam_set_contrast_enhancement,
     ktcam_get_contrast_enhancement},
    {CameraControl::Defog, ENABLED(c.defogSupported), nullptr, ktcam_set_defog, nullptr},
    {CameraControl::FocusSpeed, ENABLED(c.focus.speed.supported), nullptr, ktcam_set_focus_speed,
     ktcam_get_focus_speed},
    {CameraControl::ZoomSpeed, ENABLED(c.zoomSpeed.supported), nullptr, ktcam_set_zoom_speed, nullptr},
    {CameraControl::Zoom, ENABLED(c.zoom.supported), nullptr, ktcam_set_zoom, nullptr},
    // The digital zoom goes on past the optical zoom's end.
    {CameraControl::DigitalZoom, ENABLED(true), nullptr, ktcam_set_zoom, nullptr},
    {CameraControl::FocusValue, ENABLED(c.focus.mode == FocusModeManual), nullptr, ktcam_set_focus, ktcam_get_focus},
    {CameraControl::LongExposureTime, ENABLED(c.exposure.longTime.supported), nullptr, nullptr,
     ktcam_get_long_exposure_time},
    {CameraControl::SharpnessEnhancement, ENABLED(c.sharpnessEnhancementSupported),
     "Sharpness enhancement not supported", ktcam_set_sharpness_enhancement, nullptr},
    {CameraControl::HighPerformance, ENABLED(c.highPerformanceSupported), "High performance mode not enabled",
     ktcam_set_high_performance_mode, nullptr},
};

#undef ENABLED

// Linear search by id. Null means the control has no row, and both callers then hand it to
// UvcCamera.
const GenericControl *findControl(CameraControl id)
{
    for (const GenericControl &row : kControls)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace

// Controls that need more than store and send have a case of their own and return from it. The
// rest go through their table row, and an id with no row or no setter goes to UvcCamera. A value
// equal to the stored one is not sent again in the focus mode, gain unit, long exposure and table
// paths.
void GenericCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::FocusMode: {
        const FocusMode mode = static_cast<FocusMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        // Choosing the current mode again does nothing, even for FocusModeOnce. A repeated single
        // focus run goes through onSetFocusOnce, which sends the command without this comparison.
        if (!m_handle || m_camInfo.focus.mode == mode)
            return;
        qDebug() << "onSetFocusMode:" << int(mode);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.focus.mode = mode;
        }
        if (mode == FocusModeAuto) {
            ktcam_set_focus_mode(m_handle, 1);
        } else if (mode == FocusModeManual) {
            // Automatic focusing may have moved the lens, so the stored position can be stale.
            // Manual mode is set first, then the position is read back. If the read fails, the old
            // value stays and is still the one reported.
            ktcam_set_focus_mode(m_handle, 0);
            int value = m_camInfo.focus.value.value;
            if (ktcam_get_focus(m_handle, &value) == KTCAM_OK) {
                QMutexLocker lock(&m_mutex);
                m_camInfo.focus.value.value = value;
            }
            // The position is announced only for ControlApply::Send; with another apply value the
            // member is refreshed without a signal. The mode command itself goes out in either
            // case.
            if (sendValue)
                emit sendFocusValue(m_camInfo.focus.value.value);
        } else if (mode == FocusModeOnce) {
            ktcam_set_focus_mode(m_handle, 2);
        }
        return;
    }
    case CameraControl::ExposureGainUnit: {
        const ExposureGainUnit unit = static_cast<ExposureGainUnit>(value.toInt());
        if (!m_handle)
            return;
        if (!m_camInfo.exposure.gainUnitSupported) {
            qWarning() << "Exposure gain unit not supported";
            return;
        }
        if (m_camInfo.exposure.gainUnit == unit)
            return;
        qDebug() << "onSetExpGainUnit" << int(unit);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.gainUnit = unit;
        }
        // The library's numbering of the units passes through toExposureGainUnit on the way out
        // here and on the way in when the unit is queried, so both directions must stay
        // consistent.
        ktcam_set_exposure_gain_unit(m_handle, toExposureGainUnit(unit));
        return;
    }
    // The USB camera's scene and gamma-mode bodies, behind this camera's
    // support checks.
    case CameraControl::SceneMode: {
        if (!m_handle)
            return;
        // One available mode out of the three is enough to let the request through; with none, the
        // camera is treated as having no scene modes.
        const auto &available = m_camInfo.sceneModeAvailable;
        if (!available[DisplayModeBiology] && !available[DisplayModeIndustry] && !available[DisplayModeMetallography]) {
            qWarning() << "Scene mode not enabled";
            return;
        }
        takeScenePreset(static_cast<DisplayMode>(value.toInt()), apply);
        return;
    }
    case CameraControl::GammaMode:
        if (!m_handle)
            return;
        if (!m_camInfo.gammaModeSupported) {
            qWarning() << "Gamma mode not supported";
            return;
        }
        takeGammaMode(static_cast<GammaMode>(value.toInt()), apply);
        return;
    // Kept out of the table path because it has an extra condition: the time is taken only while
    // exposure is manual. In another exposure mode the request is dropped, neither stored nor
    // sent.
    case CameraControl::LongExposureTime: {
        const int time = value.toInt();
        if (!m_handle)
            return;
        if (!m_camInfo.exposure.longTime.supported) {
            qWarning() << "Long exposure time not supported";
            return;
        }
        if (m_camInfo.exposure.mode != ExposureModeManual || m_camInfo.exposure.longTime.value == time)
            return;
        qDebug() << "onSetLongExpTime:" << time;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.longTime.value = time;
        }
        ktcam_set_long_exposure_time(m_handle, time);
        return;
    }
    default:
        break;
    }
    const GenericControl *row = findControl(id);
    // The fallback comes before the handle and support checks, so UvcCamera applies its own
    // conditions to controls this class does not handle.
    if (!row || !row->set) {
        UvcCamera::applyControl(id, value, apply);
        return;
    }
    if (!m_handle)
        return;
    if (!row->enabled(m_camInfo)) {
        if (row->warnText)
            qWarning() << row->warnText;
        return;
    }
    // Generic because the members are integers or booleans. The lock covers only the assignment
    // and is released before the library call, so a slow transfer does not hold up other users of
    // the information.
    const auto write = [&](auto &member, auto v) {
        if (member == v)
            return;
        // The focus value's line has no colon.
        const QByteArray slot(cameraControlRow(id)->setSlot);
        qDebug().noquote() << (id == CameraControl::FocusValue ? slot : slot + ':') << v;
        {
            QMutexLocker lock(&m_mutex);
            member = v;
        }
        // The camera has one zoom scale, with the digital part following the optical one. The
        // member keeps the digital share alone and the sum is sent: with zoom.max at 100 and a
        // digital value of 20, 20 is stored and 120 is sent.
        const int sent = id == CameraControl::DigitalZoom ? m_camInfo.zoom.max + int(v) : int(v);
        row->set(m_handle, sent);
    };
    // The control table tells which kind of member the control has. An integer range is tried
    // first, then a boolean status; the last branch writes highPerformance whatever the id, so a
    // new row with neither a range nor a status must not fall through to it.
    const ControlFacts &facts = controlFacts(id);
    if (facts.range)
        write(facts.range(m_camInfo)->value, value.toInt());
    else if (facts.status)
        write(*facts.status(m_camInfo), value.toBool());
    else // the table keeps only the high-performance switch's support flag
        write(m_camInfo.highPerformance, value.toBool());
}

// ---- Plain getters ------------------------------------------------------------

void GenericCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::FocusMode: {
        if (!m_handle)
            return;
        int value = 0;
        ktcam_get_focus_mode_ex(m_handle, &value);
        {
            QMutexLocker lock(&m_mutex);
            // The stored mode is passed as the fallback, so a number the mapping does not know
            // leaves the mode unchanged and the signal repeats it.
            m_camInfo.focus.mode = fromLibraryFocusMode(value, m_camInfo.focus.mode);
        }
        emit sendFocusMode(static_cast<FocusMode>(m_camInfo.focus.mode));
        return;
    }
    case CameraControl::ExposureGainUnit: {
        if (!m_handle || !m_camInfo.exposure.gainUnitSupported)
            return;
        int value = 0;
        ktcam_get_exposure_gain_unit(m_handle, &value);
        const ExposureGainUnit unit = toExposureGainUnit(value);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.gainUnit = unit;
        }
        emit sendExpGainUnit(unit);
        return;
    }
    case CameraControl::SceneMode: {
        if (!m_handle)
            return;
        int value = 0;
        ktcam_get_scene(m_handle, &value);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.sceneMode = value;
            // Called with the lock still held, so whatever it changes in the information is
            // covered together with the new mode. An override must not try to take the same lock
            // again.
            applySceneMode(m_camInfo, static_cast<DisplayMode>(value));
        }
        emit sendSceneModeValue(static_cast<DisplayMode>(value));
        return;
    }
    case CameraControl::GammaMode: {
        if (!m_handle || !m_camInfo.gammaModeSupported)
            return;
        int value = 0;
        ktcam_get_gamma_mode(m_handle, &value);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.gammaMode = value;
        }
        emit sendGammaMode(static_cast<GammaMode>(value));
        return;
    }
    case CameraControl::ZoomSpeed: {
        if (!m_handle || !m_camInfo.zoomSpeed.supported)
            return;
        int value = 0;
        ktcam_get_zoom_speed(m_handle, &value);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.zoomSpeed.value = value;
        }
        emit sendZoomSpeed(value);
        return;
    }
    case CameraControl::Defog: {
        if (!m_handle || !m_camInfo.defogSupported)
            return;
        int value = 0;
        ktcam_get_defog(m_handle, &value);
        // Reported straight from the reading; unlike the neighbouring cases, this one leaves the
        // stored information untouched.
        emit sendDefogStatus(value == 1);
        return;
    }
    case CameraControl::SharpnessEnhancement: {
        if (!m_handle || !m_camInfo.sharpnessEnhancementSupported)
            return;
        int value = 0;
        ktcam_get_sharpness_enhancement(m_handle, &value);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.sharpnessEnhancement = value == 1;
        }
        emit sendSharpnessEnhancementStatus(value == 1);
        return;
    }
    case CameraControl::HighPerformance: {
        if (!m_handle || !m_camInfo.highPerformanceSupported)
            return;
        int value = 0;
        ktcam_get_high_performance_mode(m_handle, &value);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.highPerformance = value == 1;
        }
        emit sendHighPerformanceMode(value == 1);
        return;
    }
    case CameraControl::Zoom:
        getZoom();
        return;
    case CameraControl::DigitalZoom:
        getDigitalZoom();
        return;
    default:
        break;
    }
    const GenericControl *row = findControl(id);
    if (!row || !row->get) {
        UvcCamera::queryControl(id);
        return;
    }
    if (!m_handle || !row->enabled(m_camInfo))
        return;
    // A reference into m_camInfo, so the assignment below updates the stored information directly.
    // The reading goes to a local first, which keeps the library call outside the lock and a
    // failed read away from the member.
    int &member = controlFacts(id).range(m_camInfo)->value;
    int value = member;
    if (row->get(m_handle, &value) == KTCAM_OK) {
        QMutexLocker lock(&m_mutex);
        member = value;
    }
    // Sent after a failed read as well, carrying the previous value, so an enabled control gets an
    // answer either way.
    emitControlAnswer(this, id, member);
}

// A failed read sends nothing and keeps the stored distance, whereas the table getters repeat
// their old value.
void GenericCamera::onGetTofDistance()
{
    if (!m_handle || !m_camInfo.tofSupported)
        return;
    int value = 0;
    if (ktcam_get_distance(m_handle, &value) != KTCAM_OK)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.tofDistance = value;
    }
    emit sendTofDistance(value);
}

void GenericCamera::onGetFocusState()
{
    // Cameras with region version 1 give no focus state here, and no signal is sent for them.
    if (!m_handle || m_camInfo.focus.regionVersion == 1)
        return;
    int state = 0;
    ktcam_get_focus_state(m_handle, &state);
    // The library's 0 becomes true in the signal; any other state becomes false.
    emit sendFocusState(state == 0);
}

// ---- Focus mode and moves ------------------------------------------------------

void GenericCamera::onSetFocusAdd()
{
    // Steps are accepted only in manual mode, where automatic focusing does not compete for the
    // lens. The stored focus value is not changed by a step; a FocusValue query reads the new
    // position.
    if (!m_handle || m_camInfo.focus.mode != FocusModeManual)
        return;
    qDebug() << "onSetFocusAdd";
    ktcam_increase_focus(m_handle);
}

void GenericCamera::onSetFocusSub()
{
    if (!m_handle || m_camInfo.focus.mode != FocusModeManual)
        return;
    qDebug() << "onSetFocusSub";
    ktcam_decrease_focus(m_handle);
}

void GenericCamera::onSetFocusOnce()
{
    // Starts another run while the mode is already FocusModeOnce, by sending the same mode number
    // again. From another mode the change must go through applyControl first.
    if (!m_handle || m_camInfo.focus.mode != FocusModeOnce)
        return;
    qDebug() << "onSetFocusOnce";
    ktcam_set_focus_mode(m_handle, 2);
}

void GenericCamera::onSetMotorCenter()
{
    if (!m_handle)
        return;
    // The camera must be in manual mode before it is given a position, so the mode command
    // precedes the move. It is skipped when the stored mode is already manual.
    if (m_camInfo.focus.mode != FocusModeManual)
        ktcam_set_focus_mode(m_handle, 0);
    qDebug() << "onSetMotorCenter";
    int centre = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.focus.mode = FocusModeManual;
        // Integer half of the upper limit: a maximum of 1000 gives 500, and 855 gives 427. The
        // result is stored as well as sent, so the information and the signal agree with the
        // commanded position.
        centre = m_camInfo.focus.value.max / 2;
        m_camInfo.focus.value.value = centre;
    }
    ktcam_set_focus(m_handle, centre);
    emit sendFocusValue(centre);
}

// ---- Grid focus region ----------------------------------------------------------

void GenericCamera::onSetFocusRegionStatus(bool enable)
{
    setGridFocusRegionStatus(enable);
}

void GenericCamera::onSetFocusRegion(bool display, int mode, int x, int y)
{
    setGridFocusRegion(display, mode, x, y);
}

void GenericCamera::onGetFocusRegion()
{
    reportGridFocusRegion();
}

// ---- Rectangle focus region ---------------------------------------------------------

void GenericCamera::onSetFocusRegionV2(const CameraControlRegion &region)
{
    if (!m_handle)
        return;
    const CameraResolution frame = currentResolution();
    // The caller's rectangle refers to the picture as shown, rotated by m_camInfo.rotate. It is
    // converted before the comparison and before storing, so the stored rectangle is in the
    // converted coordinates and is sent without further conversion.
    const QRect r = rotateRect(region.x, region.y, region.width, region.height, m_camInfo.rotate, frame.width,
                               frame.height);
    CameraControlRegion &stored = m_camInfo.focus.regionV2;
    // Only the switch, the display flag and the converted rectangle count as a change. This stops
    // a region reported again unchanged from starting the timer.
    if (region.check == stored.check && region.displayRegion == stored.displayRegion && r.x() == stored.x &&
        r.y() == stored.y && r.width() == stored.width && r.height() == stored.height)
        return;
    {
        QMutexLocker lock(&m_mutex);
        stored.enable = region.enable;
        stored.check = region.check;
        stored.prevCheckStatus = region.prevCheckStatus;
        stored.displayRegion = region.displayRegion;
        stored.sizeEditable = region.sizeEditable;
        stored.x = r.x();
        stored.y = r.y();
        stored.width = r.width();
        stored.height = r.height();
        stored.color = region.color;
    }
    // The callback takes no copy of the region; it reads the stored one when the delay ends. A
    // drag with many intermediate rectangles thus sends the latest one. The handle is tested again
    // there because the camera may have been closed during the delay.
    regionDebounce(m_focusRegionTimer, kRegionDelayMs, [this] {
        const CameraControlRegion &s = m_camInfo.focus.regionV2;
        qDebug().nospace() << "onSetFocusRegion, enable=" << s.check << ",display=" << s.displayRegion
                           << ", x=" << s.x << ", y=" << s.y << ", width=" << s.width << ", height=" << s.height;
        if (m_handle)
            ktcam_set_focus_region_v3(m_handle, s.check, s.x, s.y, s.width, s.height);
    })->touch();
}

void GenericCamera::onGetFocusRegionV2()
{
    if (!m_handle)
        return;
    CameraControlRegion &r = m_camInfo.focus.regionV2;
    // The locals start from the stored rectangle, and the library call fills them outside the
    // lock.
    int enable = 0, x = r.x, y = r.y, w = r.width, h = r.height;
    ktcam_get_focus_region_v3(m_handle, &enable, &x, &y, &w, &h);
    {
        QMutexLocker lock(&m_mutex);
        r.x = x;
        r.y = y;
        r.width = w;
        r.height = h;
        r.check = enable == 1;
        // With the region switched off, the rectangle read is replaced by the default for the
        // opened resolution, so switching it on later starts from a usable place. The signal then
        // carries that default.
        if (!r.check)
            defaultFocusRegion(m_openParams.resolution, r);
    }
    emit sendFocusRegionV2(r.check, r.x, r.y, r.width, r.height);
}

// ---- Exposure and white-balance regions -------------------------------------------

void GenericCamera::writeRegion(RegionKind kind, const CameraControlRegion &region)
{
    const bool exposure = kind == RegionKind::Exposure;
    // The choice of protocol must match the one in readRegion, or a region would be written by one
    // protocol and read back by the other. The second protocol carries the switch in the same call
    // as the rectangle, so turning a region off also goes through here.
    if (isYSeriesPid(m_camInfo.pid))
        UvcCamera::writeRegion(kind, region);
    else
        (exposure ? ktcam_set_auto_exposure_region_v2 : ktcam_set_auto_whitebalance_region_v2)(
            m_handle, region.check, region.x, region.y, region.width, region.height);
}

bool GenericCamera::readRegion(RegionKind kind, int &x, int &y, int &width, int &height)
{
    if (isYSeriesPid(m_camInfo.pid))
        return UvcCamera::readRegion(kind, x, y, width, height);
    int enable = 0;
    (kind == RegionKind::Exposure ? ktcam_get_auto_exposure_region_v2 : ktcam_get_auto_whitebalance_region_v2)(
        m_handle, &enable, &x, &y, &width, &height);
    // The rectangle is returned through the references and the switch as the result; only an
    // enable value of 1 counts as on.
    return enable == 1;
}

// ---- Zoom -------------------------------------------------------------------------------

void GenericCamera::onSetZoomRelativeValue(int direction)
{
    if (!m_handle)
        return;
    // The digital zoom and the speed are each cut to their low byte: 5 stays 5, while 300 would
    // become 44. The stored zoom position is not updated here.
    ktcam_set_zoom_relative(m_handle, direction, m_camInfo.dzoom.value & 0xFF, m_camInfo.zoomSpeed.value & 0xFF);
}

// ---- LEDs ---------------------------------------------------------------------------------

void GenericCamera::onSetLed(int part, int level)
{
    if (!m_handle)
        return;
    LedInfo &led = m_camInfo.led;
    // The part is looked up by its index field, not by its place in the list. An unknown part
    // matches nothing and sends nothing, and an unchanged level ends the call early.
    for (LedPart &entry : led.parts) {
        if (entry.index != part)
            continue;
        if (entry.level == level)
            return;
        qDebug().nospace() << "onSetLed, part=" << part << ", level=" << level;
        {
            QMutexLocker lock(&m_mutex);
            entry.level = level;
        }
        // Below level mode 1 the LED has a level only; from 1 upwards the command also carries the
        // part's switch, so the stored checked state is sent along to keep it as it is.
        if (led.levelMode < 1)
            ktcam_set_led(m_handle, 0, part, level);
        else
            ktcam_set_e5xx_led(m_handle, part, entry.checked, level);
    }
}

void GenericCamera::onSetAllLed(int up, int left, int right, int down)
{
    if (!m_handle)
        return;
    LedInfo &led = m_camInfo.led;
    const int values[4] = {up, left, right, down};
    if (led.levelMode < 1) {
        // In this mode all four levels go out in one command, with 255 in place of a negative
        // level: -1 becomes 255 and 40 stays 40. The stored levels are left alone.
        const auto level = [](int v) { return v < 0 ? 255 : v; };
        ktcam_set_e5xx_all_led(m_handle, level(up), level(left), level(right), level(down));
        return;
    }
    // Bounded by both the four arguments and the number of parts the camera has.
    const int n = std::min<int>(4, static_cast<int>(led.parts.size()));
    for (int i = 0; i < n; ++i) {
        LedPart &entry = led.parts[size_t(i)];
        const int given = values[i];
        int v = given;
        // Here -1 means off and any other value means on at that level. Example: a part on at
        // level 60 given -1 is sent as off with level 0, yet keeps 60 as its stored level. Given
        // 80 afterwards, it is switched on with 80, and 80 then replaces the stored 60.
        const bool on = v != -1;
        if ((entry.checked != 0) != on) {
            if (v == -1)
                v = 0;
            ktcam_set_e5xx_led(m_handle, i, on, v);
            qDebug().nospace() << "Led index = " << i << " checke" << on << "value" << v;
            // The lock lasts to the end of this block, so it is released before the level step
            // below takes it again.
            QMutexLocker lock(&m_mutex);
            entry.checked = on ? 1 : 0;
        }
        // Tests the given value rather than v, which may have been turned into 0 above; otherwise
        // switching a part off would overwrite its remembered level.
        if (entry.level != v && given != -1) {
            ktcam_set_e5xx_led(m_handle, i, on, v);
            qDebug().nospace() << "modification Value"
                               << "Led index = " << i << " checke" << on << "value" << v;
            QMutexLocker lock(&m_mutex);
            entry.level = v;
        }
    }
}

void GenericCamera::onGetLedInfo()
{
    if (!m_handle)
        return;
    LedInfo &led = m_camInfo.led;
    // A negative count is treated as zero, and the count never leads past the end of the parts
    // list.
    const int n = std::min<int>(std::max(led.count, 0), static_cast<int>(led.parts.size()));
    for (int i = 0; i < n; ++i) {
        LedPart &entry = led.parts[size_t(i)];
        int on = entry.checked, level = entry.level;
        // This read returns only a level, so the part's switch keeps its stored value; the other
        // one returns both.
        if (led.levelMode < 1)
            ktcam_get_led(m_handle, 0, entry.index, &level);
        else
            ktcam_get_e5xx_led(m_handle, entry.index, &on, &level);
        QMutexLocker lock(&m_mutex);
        entry.checked = on;
        entry.level = level;
    }
    emit sendLedInfo(led);
}

// ---- Gamma ---------------------------------------------------------------------------------

void GenericCamera::onSetGammaBezierCurve(const QVector<QPointF> &points)
{
    if (!m_handle)
        return;
    if (!m_camInfo.gammaModeSupported) {
        qWarning() << "Gamma bezier curve not supported";
        return;
    }
    {
        // The curve is stored at once and sent later, so the timer's callback finds the newest
        // points even if several curves arrived during the delay.
        QMutexLocker lock(&m_mutex);
        m_camInfo.gammaCurve = points;
    }
    // Created at the first curve and reused afterwards. As a child of this object it is deleted
    // with the camera, and its connection ends with it.
    if (!m_gammaCurveTimer) {
        m_gammaCurveTimer = new QTimer(this);
        m_gammaCurveTimer->setSingleShot(true);
        m_gammaCurveTimer->setInterval(kCurveDelayMs);
        connect(m_gammaCurveTimer, &QTimer::timeout, this, [this] {
            const QVector<QPointF> &curve = m_camInfo.gammaCurve;
            const int n = std::min<int>(curve.size(), kMaxCurvePoints);
            unsigned char bytes[2 * kMaxCurvePoints] = {};
            for (int i = 0; i < n; ++i) {
                // Points are packed as alternating x and y bytes. Fractions are dropped and the
                // low byte is kept, so a point (10.7, 200.2) becomes the bytes 10 and 200.
                bytes[2 * i] = static_cast<unsigned char>(static_cast<int>(curve[i].x()) & 0xFF);
                bytes[2 * i + 1] = static_cast<unsigned char>(static_cast<int>(curve[i].y()) & 0xFF);
            }
            if (m_handle)
                ktcam_set_gamma_bezier_curve(m_handle, bytes, curve.size());
        });
    }
    // A running timer is not restarted. Curves arriving within the 200 ms share one transfer, and
    // continuous dragging cannot postpone it indefinitely.
    if (!m_gammaCurveTimer->isActive())
        m_gammaCurveTimer->start();
}

void GenericCamera::onGetGammaBezierCurve()
{
    if (!m_handle || !m_camInfo.gammaModeSupported)
        return;
    QVector<QPointF> curve;
    // Read into a local curve so that the camera is not accessed under the lock; the stored curve
    // is replaced in one step afterwards.
    readGammaCurve(curve, true);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.gammaCurve = curve;
    }
    emit sendGammaBezierCurve(curve);
}

// ---- Resets --------------------------------------------------------------------------------

void GenericCamera::onResetBasicSettings()
{
    onResetExp();
}
