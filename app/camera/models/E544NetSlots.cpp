// E544NetCamera's slots: most are the bodies shared with the B5xx network
// models; zoom, zoom speed, LEDs and the grid focus region reads are the
// family's own.
#include "camera/models/E544NetFamily.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

#include "camera/models/B545NewNetFamily.h"
#include "camera/models/B547NetFamily.h"

namespace {

// Modes of the zoom command: to a position, or a relative move.
constexpr int kZoomModeAbsolute = 1;
constexpr int kZoomModeRelative = 2;

} // namespace

// Three stages, tried in order: the bodies shared with other models, the zoom controls handled
// here, then the base class. A control the shared table takes never reaches the switch, so a case
// added below for one of those four would not run.
void E544NetCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (models::applyShared(*this, id, value, apply,
                            {b547net::kSetFocusMode, b547net::kSetFocusValue, b547net::kSetDrc, b547net::kSetCac}))
        return;
    switch (id) {
    case CameraControl::Zoom:
        // The first argument tells digital zoom (true) from optical zoom (false).
        setZoomPosition(false, value.toInt());
        return;
    case CameraControl::DigitalZoom:
        setZoomPosition(true, value.toInt());
        return;
    case CameraControl::ZoomSpeed: {
        const int speed = value.toInt();
        if (speed == m_camInfo.zoomSpeed.value)
            return;
        qDebug() << "onSetZoomSpeed" << speed;
        {
            // The lock covers the store alone and is released before the request goes out, so
            // other users of the record do not wait for the network.
            QMutexLocker lock(&m_mutex);
            m_camInfo.zoomSpeed.value = speed;
        }
        // The speed travels with a zoom command. The stored optical and digital positions are sent
        // again in absolute mode, so only the speed is meant to change.
        setZoom(m_camInfo.dzoom.value, m_camInfo.zoom.value, speed, kZoomModeAbsolute);
        return;
    }
    default:
        break;
    }
    NewNetCamera::applyControl(id, value, apply);
}

void E544NetCamera::onSetFocusOnce() { B547NetCamera::sharedSetFocusOnce(*this); }
void E544NetCamera::onSetMotorCenter() { B547NetCamera::sharedSetMotorCenter(*this); }
void E544NetCamera::onSetFocusRegionStatus(bool enable)
{
    B545NewNetCamera::sharedSetFocusRegionStatus(*this, enable);
}
void E544NetCamera::onSetFocusRegion(bool display, int mode, int x, int y)
{
    B545NewNetCamera::sharedSetFocusRegion(*this, display, mode, x, y);
}
void E544NetCamera::onSetFocusRegionV2(const CameraControlRegion &region)
{
    B547NetCamera::sharedSetFocusRegionV2(*this, region);
}
// The reading counterpart of applyControl, with the same three stages. A control added to one of
// them usually needs its case in the other.
void E544NetCamera::queryControl(CameraControl id)
{
    if (models::queryShared(*this, id,
                            {b547net::kGetFocusMode, b547net::kGetFocusValue, b547net::kGetDrc, b547net::kGetCac}))
        return;
    switch (id) {
    case CameraControl::Zoom:
        reportZoom();
        return;
    case CameraControl::DigitalZoom:
        reportDigitalZoom();
        return;
    case CameraControl::ZoomSpeed:
        reportZoomSpeed();
        return;
    default:
        break;
    }
    NewNetCamera::queryControl(id);
}

void E544NetCamera::onGetFocusRegionV2() { B547NetCamera::sharedGetFocusRegionV2(*this); }
void E544NetCamera::onGetFocusState() { B547NetCamera::sharedGetFocusState(*this); }
void E544NetCamera::onResetBasicSettings()
{
    // The true includes the focus in the reset, which the E584 line leaves out by passing false.
    models::e5xxResetBasic(*this, true);
}

// ---- grid focus region reads -------------------------------------------------------------

void E544NetCamera::onGetFocusRegionStatus()
{
    // The reply is read into a local copy, so m_camInfo is not touched and no lock is held during
    // the request.
    CameraInfo fresh = getCameraInfo();
    updateRoi(fresh);
    // "roi" of the reply says whether the grid is in use.
    const bool inUse = fresh.focus.region.enable;
    {
        QMutexLocker lock(&m_mutex);
        // Only check is stored. In m_camInfo, enable means that the grid is offered, while in the
        // fresh copy updateRoi has used it for the reply's state.
        m_camInfo.focus.region.check = inUse;
    }
    emit sendFocusRegionStatus(inUse);
}

void E544NetCamera::onGetFocusRegion()
{
    CameraInfo fresh = getCameraInfo();
    updateRoi(fresh);
    const FocusGridRegion &g = fresh.focus.region;
    {
        QMutexLocker lock(&m_mutex);
        // The fields are copied one by one rather than as a whole region, so that enable,
        // displayRegion and the ranges of x and y in the record stay as they were.
        FocusGridRegion &stored = m_camInfo.focus.region;
        stored.mode = g.mode;
        stored.x.value = g.x.value;
        stored.y.value = g.y.value;
        stored.check = g.enable;
    }
    // g refers to the local copy, so the signal is sent without the lock and a slot called
    // directly may take it.
    emit sendFocusRegion(g.mode, g.x.value, g.y.value);
}

// ---- zoom ---------------------------------------------------------------------------------

void E544NetCamera::onSetZoomRelativeValue(int value)
{
    qDebug() << "onSetZoomRelativeValue" << value;
    // Here value is a step, sent in the place of the optical position. The record is not updated,
    // since the resulting position is not known yet; onGetZoomRelativeValue reads and stores it.
    setZoom(m_camInfo.dzoom.value, value, m_camInfo.zoomSpeed.value, kZoomModeRelative);
}

void E544NetCamera::onGetZoomRelativeValue(int &value)
{
    value = getZoomValue();
    QMutexLocker lock(&m_mutex);
    const int top = m_camInfo.zoom.max;
    // The camera reports one number for both zooms, split at the optical maximum. With a maximum
    // of 30, a reading of 42 is stored as zoom 30 and dzoom 12, and a reading of 20 as 20 and 0.
    // The caller still gets the unsplit number.
    m_camInfo.zoom.value = std::min(top, value);
    m_camInfo.dzoom.value = value > top ? value - top : 0;
}

// ---- LEDs -----------------------------------------------------------------------------------

void E544NetCamera::onSetLed(int partIndex, int level)
{
    std::vector<LedPart> &parts = m_camInfo.led.parts;
    const auto part = std::find_if(parts.begin(), parts.end(), [&](const LedPart &p) { return p.index == partIndex; });
    // An unknown part or an unchanged level sends nothing.
    if (part == parts.end() || part->level == level)
        return;
    qDebug().nospace() << "onSetLed, part=" << partIndex << ", level=" << level;
    {
        QMutexLocker lock(&m_mutex);
        part->level = level;
    }
    setLed(partIndex, level);
}

void E544NetCamera::onSetAllLed(int up, int left, int right, int down)
{
    // The network requests have no on/off per segment and refuse -1: a
    // segment switched off goes dark at level 0 and keeps its level in the
    // record, so it is lit at that level again when switched on.
    const int values[4] = {up, left, right, down};
    std::vector<LedPart> &parts = m_camInfo.led.parts;
    // Gives null for an index the camera has no part for, so both branches below skip segments
    // that do not exist.
    const auto entry = [&parts](int index) {
        const auto it = std::find_if(parts.begin(), parts.end(), [index](const LedPart &p) { return p.index == index; });
        return it == parts.end() ? nullptr : &*it;
    };
    // All four segments go out in one request. For up 40 and left -1 it carries 40 and 0; the
    // record then has up checked at 40, and left unchecked with its old level.
    if (m_camInfo.led.levelMode >= 1) {
        setLeds(std::max(up, 0), std::max(left, 0), std::max(right, 0), std::max(down, 0));
        QMutexLocker lock(&m_mutex);
        for (int i = 0; i < 4; ++i) {
            if (LedPart *part = entry(i)) {
                part->checked = values[i] >= 0 ? 1 : 0;
                if (values[i] >= 0)
                    part->level = values[i];
            }
        }
        return;
    }
    // Without the common request each changed part gets its own. The index i matches the order of
    // values: 0 up, 1 left, 2 right, 3 down.
    for (int i = 0; i < 4; ++i) {
        LedPart *part = entry(i);
        if (!part)
            continue;
        const bool on = values[i] >= 0;
        const bool wasOn = part->checked != 0;
        // Skips a part that stays off, or stays on at the same level. A part switched on again at
        // its stored level is still sent, because it was dark at level 0 until now.
        if (on == wasOn && (!on || part->level == values[i]))
            continue;
        qDebug().nospace() << "onSetLed, part=" << i << ", level=" << (on ? values[i] : 0);
        {
            QMutexLocker lock(&m_mutex);
            part->checked = on ? 1 : 0;
            if (on)
                part->level = values[i];
        }
        setLed(i, on ? values[i] : 0);
    }
}

void E544NetCamera::onGetLedInfo()
{
    CameraInfo fresh = getCameraInfo();
    updateLedInfo(fresh);
    {
        QMutexLocker lock(&m_mutex);
        // The whole LED record is replaced, so fresh has to start as a copy of the current
        // information: whatever updateLedInfo does not write keeps its value.
        m_camInfo.led = fresh.led;
    }
    emit sendLedInfo(fresh.led);
}
