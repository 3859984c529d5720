// E544UCamera's slots: focus, focus region V2, motor centre, DRC and CAC are
// the bodies shared with the B547 USB family; the grid focus region, zoom,
// zoom speed and ring light are the family's own. Every slot does nothing
// while the camera is not open.
#include "camera/models/E544UFamily.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

#include "camera/models/B547UFamily.h"

// Offers the request first to applyShared with the four listed setters, and a true result ends it
// there. Then come the zoom cases of the switch, and whatever is left goes to UvcCamera. A control
// added to the braces never reaches the switch once applyShared accepts it.
void E544UCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (models::applyShared(*this, id, value, apply,
                            {b547u::kSetFocusMode, b547u::kSetFocusValue, b547u::kSetDrc, b547u::kSetCac}))
        return;
    switch (id) {
    case CameraControl::Zoom:
        setZoom(value.toInt());
        return;
    // Digital zoom continues the optical positions.
    case CameraControl::DigitalZoom:
        setDigitalZoom(value.toInt());
        return;
    case CameraControl::ZoomSpeed: {
        const int speed = value.toInt();
        // A speed equal to the stored one is dropped before the library is called, so with 3
        // stored a second request for 3 sends nothing.
        if (!m_handle || speed == m_camInfo.zoomSpeed.value)
            return;
        qDebug() << "onSetZoomSpeed" << speed;
        {
            // The inner block ends the lock before the library call, so other users of m_mutex do
            // not wait for the camera.
            QMutexLocker lock(&m_mutex);
            m_camInfo.zoomSpeed.value = speed;
        }
        ktcam_set_zoom_speed(m_handle, speed);
        return;
    }
    default:
        break;
    }
    UvcCamera::applyControl(id, value, apply);
}

void E544UCamera::onSetFocusOnce() { B547UCamera::sharedSetFocusOnce(*this); }
void E544UCamera::onSetMotorCenter() { B547UCamera::sharedSetMotorCenter(*this); }
void E544UCamera::onSetFocusRegionV2(const CameraControlRegion &region)
{
    B547UCamera::sharedSetFocusRegionV2(*this, region);
}
void E544UCamera::queryControl(CameraControl id)
{
    // Same order as applyControl: the shared getters first, then the zoom cases, then the base
    // class.
    if (models::queryShared(*this, id, {b547u::kGetFocusMode, b547u::kGetFocusValue}))
        return;
    switch (id) {
    case CameraControl::Zoom:
        getZoom();
        return;
    case CameraControl::DigitalZoom:
        getDigitalZoom();
        return;
    case CameraControl::ZoomSpeed: {
        if (!m_handle)
            return;
        // Starts from the stored speed, so if the library call leaves the variable untouched, the
        // old value is stored again and reported instead of an undefined one.
        int speed = m_camInfo.zoomSpeed.value;
        ktcam_get_zoom_speed(m_handle, &speed);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.zoomSpeed.value = speed;
        }
        // Emitted after the lock's block has closed, so a directly connected receiver runs without
        // m_mutex held by this method.
        emit sendZoomSpeed(speed);
        return;
    }
    default:
        break;
    }
    UvcCamera::queryControl(id);
}

void E544UCamera::onGetFocusRegionV2() { B547UCamera::sharedGetFocusRegionV2(*this); }
void E544UCamera::onGetFocusState() { B547UCamera::sharedGetFocusState(*this); }

void E544UCamera::onResetBasicSettings()
{
    // True makes the shared reset call onResetFocus after the exposure reset; E584UCamera
    // overrides this slot.
    models::e5xxResetBasic(*this, true);
}

// ---- grid focus region ----------------------------------------------------------------------

void E544UCamera::onSetFocusRegionStatus(bool enable)
{
    setGridFocusRegionStatus(enable);
}

void E544UCamera::onSetFocusRegion(bool display, int mode, int x, int y)
{
    setGridFocusRegion(display, mode, x, y);
}

void E544UCamera::onGetFocusRegion()
{
    reportGridFocusRegion();
}

// ---- zoom ---------------------------------------------------------------------------------------

void E544UCamera::onSetZoomRelativeValue(int value)
{
    if (m_handle)
        setZoomRelative(value);
}

void E544UCamera::onGetZoomRelativeValue(int &value) { getZoomRelative(value); }

// ---- ring light ----------------------------------------------------------------------------------

void E544UCamera::onGetLedInfo()
{
    if (!m_handle)
        return;
    // readLeds works on a local copy, so m_mutex is not held here while the camera is read; the
    // finished copy then replaces the stored one in a single locked step.
    LedInfo led = getCameraInfo().led;
    // Only the parts the list holds are read, however many the camera counts.
    if (led.count >= 1)
        readLeds(led);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.led = led;
    }
    // Sent even when the count is 0, so a listener gets an answer whenever the camera is open.
    emit sendLedInfo(led);
}

void E544UCamera::onSetLed(int partIndex, int level)
{
    if (!m_handle)
        return;
    std::vector<LedPart> &parts = m_camInfo.led.parts;
    // Matches the part's index field, not its position in the list. An index that no part has, or
    // a level the part already holds, ends the slot without a library call.
    const auto part = std::find_if(parts.begin(), parts.end(), [&](const LedPart &p) { return p.index == partIndex; });
    if (part == parts.end() || part->level == level)
        return;
    qDebug().nospace() << "onSetLed, part=" << partIndex << ", level=" << level;
    {
        QMutexLocker lock(&m_mutex);
        // The iterator points into m_camInfo itself, so this write changes the stored state and
        // needs the lock.
        part->level = level;
    }
    ktcam_set_led(m_handle, 0, partIndex, level);
}

void E544UCamera::onSetAllLed(int up, int left, int right, int down)
{
    if (!m_handle)
        return;
    // The order up, left, right, down is the order of the list entries: values[i] is compared with
    // parts[i] below.
    const int values[models::kE5xxMaxLedParts] = {up, left, right, down};
    if (m_camInfo.led.levelMode < 1) {
        // The library packs the four into one word; 255 leaves a part out.
        const auto packed = [](int v) { return v < 0 ? 255 : v; };
        // With up at -1 and left at 40, the first two level arguments are 255 and 40. This branch
        // sends all four parts without comparing them with the stored ones.
        ktcam_set_e5xx_all_led(m_handle, packed(up), packed(left), packed(right), packed(down));
        return;
    }
    // Entries past the four values of the slot are left as they are.
    const std::vector<LedPart> &parts = m_camInfo.led.parts;
    // Keeps i inside both arrays: a list of 2 gives 2 rounds, and a list of 6 gives 4.
    const std::size_t n = std::min(parts.size(), std::size_t(models::kE5xxMaxLedParts));
    for (std::size_t i = 0; i < n; ++i) {
        const LedPart &part = parts[i];
        int v = values[i];
        const bool on = v != -1;
        // Handles a change between on and off, where -1 means off. A checked part given -1 is sent
        // as off with level 0; an unchecked part given -1 is skipped.
        if ((part.checked != 0) != on) {
            if (v == -1)
                v = 0;
            ktcam_set_e5xx_led(m_handle, int(i), on, v);
            qDebug().nospace() << "Led index = " << i << " checke" << on << "value" << v;
        }
        // Handles a level change of a part that is to be on: a checked part stored at 30 and given
        // 60 skips the first test and is sent here. This slot does not write m_camInfo.led, so the
        // comparisons use whatever was last stored there.
        if (on && part.level != v) {
            ktcam_set_e5xx_led(m_handle, int(i), on, v);
            qDebug().nospace() << "modification Value" << "Led index = " << i << " checke" << on << "value" << v;
        }
    }
}
