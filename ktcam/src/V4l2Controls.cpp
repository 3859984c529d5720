// Standard properties and extension-unit transfers over V4L2.
#include "V4l2Controls.h"

#include <vector>

#include <linux/usb/video.h>
#include <linux/uvcvideo.h>
#include <linux/videodev2.h>

#include "Logger.h"

namespace kt {

namespace {

// How each standard property reaches V4L2. autoId: the control that
// switches the property between automatic and manual (0: none); relativeId:
// the control that moves it by a step (0: none).
struct Mapping
{
    Property property;
    uint32_t id;
    uint32_t autoId;
    // The values written to autoId for the two modes. They are stored per property because such a
    // control is not always a plain 0/1 switch; exposure uses a menu of modes.
    int32_t autoOn;
    int32_t autoOff;
    uint32_t relativeId;
};

// Spreads one table entry into the five fields that follow property in Mapping, so the argument
// order must match the order of those fields.
#define V4L2(control, companion, on, off, relative) control, companion, on, off, relative
#define KT_PROPERTY_MAPPING(property, group, exports, stem, v4l2, simulated) {Property::property, v4l2},
const Mapping kMappings[kPropertyCount] = {KT_PROPERTY_CONTROLS(KT_PROPERTY_MAPPING)};
#undef KT_PROPERTY_MAPPING
#undef V4L2

// Indexes by the enum's numeric value, so the entries of kMappings must stand in the order of
// Property.
const Mapping &mappingOf(Property p)
{
    return kMappings[static_cast<int>(p)];
}

bool isRelative(Property p)
{
    return p == Property::ZoomRelative || p == Property::FocusRelative;
}

} // namespace

// Asks the camera for each mapped control once. A single offered control is enough to report its
// group, camera control or video processing, as present.
V4l2Controls::V4l2Controls(V4l2Io *io, int fd, bool hasExtensionUnit, uint8_t unitId)
    : m_io(io), m_fd(fd), m_hasExtensionUnit(hasExtensionUnit), m_unitId(unitId)
{
    for (const Mapping &m : kMappings) {
        if (!offers(m.id))
            continue;
        if (isCameraControl(m.property))
            m_hasCameraControl = true;
        else
            m_hasVideoProcAmp = true;
    }
}

V4l2Controls::~V4l2Controls()
{
    m_io->closeNode(m_fd);
}

// A control can be known to the driver and still be disabled; both conditions must hold for it to
// count as offered.
bool V4l2Controls::offers(uint32_t id)
{
    v4l2_queryctrl q{};
    q.id = id;
    return m_io->ioctl(m_fd, VIDIOC_QUERYCTRL, &q) == 0 && !(q.flags & V4L2_CTRL_FLAG_DISABLED);
}

bool V4l2Controls::getControl(uint32_t id, int32_t *value)
{
    v4l2_control c{};
    c.id = id;
    if (m_io->ioctl(m_fd, VIDIOC_G_CTRL, &c) != 0)
        return false;
    *value = c.value;
    return true;
}

bool V4l2Controls::setControl(uint32_t id, int32_t value)
{
    v4l2_control c{};
    c.id = id;
    c.value = value;
    return m_io->ioctl(m_fd, VIDIOC_S_CTRL, &c) == 0;
}

// Reads the value from the camera and the mode from the companion control. Where there is no
// companion, or it cannot be read, the mode is the one setProperty last stored, or manual if it
// stored none.
bool V4l2Controls::getProperty(Property p, int32_t *value, int32_t *flags)
{
    const Mapping &m = mappingOf(p);
    if (isRelative(p)) {
        // Write-only on many cameras: report the last move asked for.
        if (!getControl(m.id, value)) {
            const auto it = m_lastRelative.find(p);
            if (it == m_lastRelative.end())
                return false;
            *value = it->second;
        }
        *flags = kFlagRelative | kFlagManual;
        return true;
    }
    if (!getControl(m.id, value))
        return false;
    // Everything other than the manual value counts as automatic, because a companion may have
    // several automatic modes, as exposure does.
    int32_t mode = 0;
    if (m.autoId && getControl(m.autoId, &mode)) {
        *flags = mode == m.autoOff ? kFlagManual : kFlagAuto;
    } else {
        const auto it = m_flags.find(p);
        *flags = it == m_flags.end() ? kFlagManual : it->second;
    }
    return true;
}

// Three separate ways: a relative move, a switch to automatic, or a manual value. The first two
// return before the absolute value is written, and for automatic the value argument is ignored.
bool V4l2Controls::setProperty(Property p, int32_t value, int32_t flags)
{
    const Mapping &m = mappingOf(p);
    // A move can be asked for through a relative property itself or by adding the relative flag to
    // an absolute one. Zoom with that flag is remembered under ZoomRelative, where getProperty
    // looks when the camera cannot report it.
    if ((flags & kFlagRelative) || isRelative(p)) {
        if (!m.relativeId || !setControl(m.relativeId, value))
            return false;
        m_lastRelative[isRelative(p) ? p : (p == Property::Zoom ? Property::ZoomRelative : Property::FocusRelative)] =
            value;
        return true;
    }
    if (flags & kFlagAuto) {
        if (m.autoId) {
            // The configured automatic mode is tried first. For exposure a refusal leads to a
            // second try with V4L2_EXPOSURE_AUTO, and the result of that try is the answer.
            if (setControl(m.autoId, m.autoOn))
                return true;
            // Exposure: some cameras offer only the fully automatic mode.
            return p == Property::Exposure && setControl(m.autoId, V4L2_EXPOSURE_AUTO);
        }
        if (!offers(m.id))
            return false;
        // Without a companion nothing is sent to the camera; the mode is only remembered, so that
        // getProperty and propertyRange agree that automatic was accepted.
        m_flags[p] = kFlagAuto;
        return true;
    }
    if (m.autoId) {
        int32_t mode = 0;
        // Manual mode has to come first, since drivers commonly refuse or ignore a value while its
        // automatic mode is on. The switch is written only if the camera is in another mode, and
        // if the mode cannot be read the value is tried directly.
        if (getControl(m.autoId, &mode) && mode != m.autoOff && !setControl(m.autoId, m.autoOff))
            return false;
    }
    if (!setControl(m.id, value))
        return false;
    m_flags[p] = kFlagManual;
    return true;
}

// Limits come straight from the driver. A disabled control fails like a missing one and leaves the
// range untouched.
bool V4l2Controls::propertyRange(Property p, PropertyRange *range)
{
    const Mapping &m = mappingOf(p);
    v4l2_queryctrl q{};
    q.id = m.id;
    if (m_io->ioctl(m_fd, VIDIOC_QUERYCTRL, &q) != 0 || (q.flags & V4L2_CTRL_FLAG_DISABLED))
        return false;
    range->min = q.minimum;
    range->max = q.maximum;
    range->step = q.step;
    range->def = q.default_value;
    range->caps = isRelative(p) ? kFlagRelative : kFlagManual;
    // Properties without an automatic control get the mode kept here.
    if (!isRelative(p))
        range->caps |= (m.autoId == 0 || offers(m.autoId)) ? kFlagAuto : 0;
    return true;
}

// Every extension-unit transfer passes through here. The selector is checked before it is narrowed
// to eight bits; otherwise 257 would silently address selector 1.
bool V4l2Controls::query(int selector, uint8_t request, uint8_t *data, uint16_t size)
{
    if (!m_hasExtensionUnit || selector < 1 || selector > 255)
        return false;
    uvc_xu_control_query q{};
    q.unit = m_unitId;
    q.selector = static_cast<uint8_t>(selector);
    q.query = request;
    q.size = size;
    q.data = data;
    return m_io->ioctl(m_fd, UVCIOC_CTRL_QUERY, &q) == 0;
}

// The length is asked once per selector and then kept. A failed query is not stored, so the next
// call asks again.
int V4l2Controls::selectorLength(int selector)
{
    const auto it = m_lengths.find(selector);
    if (it != m_lengths.end())
        return it->second;
    uint8_t len[2] = {0, 0};
    if (!query(selector, UVC_GET_LEN, len, 2)) {
        KT_WARN("Extension unit selector {}: length query failed", selector);
        return 0;
    }
    // The length arrives low byte first: the bytes 0x00, 0x02 give 0 | (2 << 8) = 512.
    const int length = len[0] | (len[1] << 8);
    m_lengths[selector] = length;
    return length;
}

// The transfer must have the selector's own length, so the full value is read into a buffer and
// the caller gets its first length bytes. With an own length of 60 and 8 asked for, 60 bytes
// travel and 8 are copied. On failure data is not written.
bool V4l2Controls::xuGet(int selector, uint8_t *data, int length)
{
    const int own = selectorLength(selector);
    if (own <= 0)
        return false;
    if (length > own) {
        KT_ERROR("Extension unit selector {}: {} bytes asked, the camera's length is {}", selector, length, own);
        return false;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(own));
    if (!query(selector, UVC_GET_CUR, buffer.data(), static_cast<uint16_t>(own)))
        return false;
    std::copy(buffer.begin(), buffer.begin() + length, data);
    return true;
}

bool V4l2Controls::xuSet(int selector, const uint8_t *data, int length)
{
    const int own = selectorLength(selector);
    if (own <= 0)
        return false;
    if (length > own) {
        KT_ERROR("Extension unit selector {}: {} bytes written, the camera's length is {}", selector, length, own);
        return false;
    }
    // Shorter messages travel zero-padded to the selector's length.
    std::vector<uint8_t> buffer(static_cast<size_t>(own), 0);
    std::copy(data, data + length, buffer.begin());
    return query(selector, UVC_SET_CUR, buffer.data(), static_cast<uint16_t>(own));
}

// All four queries must succeed for a true result, yet that does not mean every number is usable:
// hasRange and hasDefault tell whether the bytes could be decoded as values. A caller must look at
// them before using min, max, step or def.
bool V4l2Controls::xuRange(int selector, XuRange *range)
{
    const int own = selectorLength(selector);
    if (own <= 0)
        return false;
    std::vector<uint8_t> min(own), max(own), res(own), def(own);
    const uint16_t size = static_cast<uint16_t>(own);
    if (!query(selector, UVC_GET_MIN, min.data(), size) || !query(selector, UVC_GET_MAX, max.data(), size) ||
        !query(selector, UVC_GET_RES, res.data(), size))
        return false;
    range->hasRange = decodeValue(min.data(), own, &range->min) && decodeValue(max.data(), own, &range->max) &&
                      decodeValue(res.data(), own, &range->step);
    if (!query(selector, UVC_GET_DEF, def.data(), size))
        return false;
    range->hasDefault = decodeValue(def.data(), own, &range->def);
    return true;
}

} // namespace kt
