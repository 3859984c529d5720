// Standard image controls over the standard properties and the extension unit.
#include "StandardControls.h"

#include <cstring>

#include "Logger.h"
#include "XuProtocol.h"
#include "ktcam.h"

namespace kt {

namespace {

// The log names of a property's plain operations; null for a property
// without plain exports.
struct PlainNames
{
    const char *setName;
    const char *getName;
    const char *rangeName;
};

// These three macros match the exports column of the property list: all three names, no range
// name, or none. With stem focus, the set name becomes "ktcam_set_focus_win".
#define KT_NAMES_Range(stem) {"ktcam_set_" #stem "_win", "ktcam_get_" #stem "_win", "ktcam_get_" #stem "_range_win"},
#define KT_NAMES_Value(stem) {"ktcam_set_" #stem "_win", "ktcam_get_" #stem "_win", nullptr},
#define KT_NAMES_None(stem) {nullptr, nullptr, nullptr},
// Pastes the exports word onto KT_NAMES_ to choose one of the macros above. The list's order must
// be that of the Property enum, because the table it fills is indexed by Property.
#define KT_PROPERTY_NAMES(property, group, exports, stem, ...) KT_NAMES_##exports(stem)
// Indexed by Property.
constexpr PlainNames kPlainNames[kPropertyCount] = {KT_PROPERTY_CONTROLS(KT_PROPERTY_NAMES)};
#undef KT_PROPERTY_NAMES
#undef KT_NAMES_None
#undef KT_NAMES_Value
#undef KT_NAMES_Range

// Products whose focus steps are absolute positions 1 (nearer) and 2 (farther).
constexpr uint16_t kAbsoluteFocusStepPids[] = {0x0448, 0x0442, 0x0878};
// Product whose exposure time and white-balance mode are standard properties.
constexpr uint16_t kPropertyExposurePid = 0x00F9;

// Keeps the low 16 bits and extends their sign: 0xFFFF becomes -1 and 40000 becomes -25536. Values
// outside -32768 .. 32767 therefore change.
int32_t s16(int32_t v)
{
    return static_cast<int16_t>(v & 0xFFFF);
}

// The device's control channel when it offers the group of p.
DeviceControls *channel(ControlDevice *d, Property p)
{
    // A null device, a device without controls and a missing property group all give null, so
    // callers need a single test. They return KTCAM_FAILED for it, mostly without a warning.
    DeviceControls *c = d ? d->controls() : nullptr;
    if (!c)
        return nullptr;
    const bool present = isCameraControl(p) ? c->hasCameraControl() : c->hasVideoProcAmp();
    return present ? c : nullptr;
}

ExtensionUnit *xuOf(ControlDevice *d)
{
    // Accepts a null device, which lets callers test the device and its unit together.
    return d ? d->extensionUnit() : nullptr;
}

// Used mainly when a transfer fails; null arguments return KTCAM_FAILED without this warning.
int failed(const char *name)
{
    KT_WARN("{} failed!", name);
    return KTCAM_FAILED;
}

// Reads a selector-16 value (low 26 bits) of custom type t.
int readWordValue(ControlDevice *d, const char *name, int t, int32_t *value)
{
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !value)
        return KTCAM_FAILED;
    // Reads into a local so that the caller's value stays untouched when the transfer fails. The
    // bits above the low 26 are masked off before the value is handed on.
    int32_t word = 0;
    if (XuProtocol::eu16Get(xu, t, 0, &word) != KTCAM_OK)
        return failed(name);
    *value = static_cast<int32_t>(static_cast<uint32_t>(word) & XuProtocol::kValueMask);
    return KTCAM_OK;
}

// False both for a missing group and for a failed read. Callers that log the second case alone
// check channel() first.
bool propertyRange(ControlDevice *d, Property p, PropertyRange *r)
{
    DeviceControls *c = channel(d, p);
    return c && c->propertyRange(p, r);
}

} // namespace

// Works for properties with plain names; the others fail before the device is touched. The value
// is cut to 16 bits, and writing it also sets the property to manual.
int StandardControls::setValue(ControlDevice *d, Property p, int value)
{
    const PlainNames &e = kPlainNames[static_cast<int>(p)];
    if (!e.setName)
        return KTCAM_FAILED;
    KT_TRACE("{}, value={}", e.setName, value);
    DeviceControls *c = channel(d, p);
    if (!c)
        return KTCAM_FAILED;
    if (!c->setProperty(p, s16(value), kFlagManual))
        return failed(e.setName);
    return KTCAM_OK;
}

int StandardControls::getValue(ControlDevice *d, Property p, int *value)
{
    const PlainNames &e = kPlainNames[static_cast<int>(p)];
    if (!e.getName)
        return KTCAM_FAILED;
    KT_TRACE("{}", e.getName);
    DeviceControls *c = channel(d, p);
    if (!c || !value)
        return KTCAM_FAILED;
    // The flags are read because the call returns them, but they are dropped here; getFocusMode()
    // and getExposureMode() are the ones that evaluate them.
    int32_t v = 0, flags = 0;
    if (!c->getProperty(p, &v, &flags))
        return failed(e.getName);
    *value = s16(v);
    return KTCAM_OK;
}

// Needs a range name, which properties listed with plain values only don't have. The outputs are
// written together after the read succeeded, so a failure leaves them as they were.
int StandardControls::getRange(ControlDevice *d, Property p, int *min, int *max, int *def, int *step)
{
    const PlainNames &e = kPlainNames[static_cast<int>(p)];
    if (!e.rangeName)
        return KTCAM_FAILED;
    KT_TRACE("{}", e.rangeName);
    if (!min || !max || !def || !step || !channel(d, p))
        return KTCAM_FAILED;
    PropertyRange r;
    if (!propertyRange(d, p, &r))
        return failed(e.rangeName);
    *min = s16(r.min);
    *max = s16(r.max);
    *def = s16(r.def);
    *step = s16(r.step);
    return KTCAM_OK;
}

// Modes 0 and 1 go through the standard focus property, mode 2 through the extension unit. The
// standard property group must be present even for mode 2, and a mode other than these three is
// logged as a failure.
int StandardControls::setFocusMode(ControlDevice *d, int mode)
{
    static const char *name = "ktcam_set_focus_mode_win";
    KT_TRACE("{}, mode={}", name, mode);
    DeviceControls *c = channel(d, Property::Focus);
    if (!c)
        return KTCAM_FAILED;
    bool ok = false;
    if (mode == 0) {
        // The manual flag can't be written without a position, so the current one is read and
        // written back to keep the focus where it is. If it can't be read, 0 is written instead.
        int position = 0;
        if (getValue(d, Property::Focus, &position) != KTCAM_OK)
            position = 0;
        ok = c->setProperty(Property::Focus, s16(position), kFlagManual);
    } else if (mode == 1) {
        ok = c->setProperty(Property::Focus, 1, kFlagAuto);
    } else if (mode == 2) {
        // Mode 2 is sent as value 2 to selector 5 and leaves the standard property alone.
        ok = XuProtocol::euSet(xuOf(d), 5, 2) == KTCAM_OK;
    }
    return ok ? KTCAM_OK : failed(name);
}

int StandardControls::getFocusMode(ControlDevice *d, int *mode)
{
    static const char *name = "ktcam_get_focus_mode_win";
    KT_TRACE("{}", name);
    DeviceControls *c = channel(d, Property::Focus);
    if (!c || !mode)
        return KTCAM_FAILED;
    // Tells auto from everything else by comparing the whole flags value, so auto combined with
    // another flag reads as 0. Mode 2 is never reported, as it isn't part of the property.
    int32_t v = 0, flags = 0;
    if (!c->getProperty(Property::Focus, &v, &flags))
        return failed(name);
    *mode = flags == kFlagAuto ? 1 : 0;
    return KTCAM_OK;
}

// Takes both forms of a step and picks one by product: an absolute position for the listed
// products, a relative move for the rest.
static int stepFocus(ControlDevice *d, const char *name, int absolute, int relative)
{
    KT_TRACE("{}", name);
    if (!d)
        return KTCAM_FAILED;
    // These products go through setValue(), so a failed write is logged under the plain focus name
    // and not under the name passed in.
    for (uint16_t pid : kAbsoluteFocusStepPids)
        if (d->pid() == pid)
            return StandardControls::setValue(d, Property::Focus, absolute);
    DeviceControls *c = channel(d, Property::FocusRelative);
    if (!c)
        return KTCAM_FAILED;
    // Unlike setValue(), this passes the number on without cutting it to 16 bits, and adds the
    // relative flag to the manual one.
    if (!c->setProperty(Property::FocusRelative, relative, kFlagRelative | kFlagManual))
        return failed(name);
    return KTCAM_OK;
}

int StandardControls::increaseFocus(ControlDevice *d)
{
    // Increasing means position 1 on the listed products and 255 as the relative value elsewhere;
    // decreaseFocus() uses 2 and 1. The two pairs must not be mixed up.
    return stepFocus(d, "ktcam_increase_focus_win", 1, 255);
}

int StandardControls::decreaseFocus(ControlDevice *d)
{
    return stepFocus(d, "ktcam_decrease_focus_win", 2, 1);
}

int StandardControls::getFocusState(ControlDevice *d, int *state)
{
    // Custom type 10 of the selector-16 word; the whole masked value is the state.
    return readWordValue(d, "ktcam_get_focus_state_win", 10, state);
}

int StandardControls::getFocusRegionV1(ControlDevice *d, int *x, int *y)
{
    static const char *name = "ktcam_get_focus_region_v1_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !x || !y)
        return KTCAM_FAILED;
    // Selector 6 packs both coordinates into one number, x in bits 8 to 15 and y in bits 0 to 7:
    // 0x0A05 means x = 10, y = 5.
    int32_t v = 0;
    if (XuProtocol::euGet(xu, 6, &v) != KTCAM_OK)
        return failed(name);
    *x = (v >> 8) & 0xFF;
    *y = v & 0xFF;
    return KTCAM_OK;
}

int StandardControls::getFocusRegionRange(ControlDevice *d, int *xMin, int *yMin, int *xMax, int *yMax, int *xDef,
                                          int *yDef, int *xStep, int *yStep)
{
    static const char *name = "ktcam_get_focus_region_range_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !xMin || !yMin || !xMax || !yMax || !xDef || !yDef || !xStep || !yStep)
        return KTCAM_FAILED;
    int min = 0, max = 0, step = 0, def = 0;
    // The extension unit returns step before default, while this method's own parameters have
    // default before step. Keep the two orders apart, since swapped integers would still compile.
    if (xu->getRange(6, &min, &max, &step, &def) != KTCAM_OK)
        return failed(name);
    *xMin = (min >> 8) & 0xFF;
    *yMin = min & 0xFF;
    *xMax = (max >> 8) & 0xFF;
    *yMax = max & 0xFF;
    *xDef = (def >> 8) & 0xFF;
    *yDef = def & 0xFF;
    *xStep = (step >> 8) & 0xFF;
    *yStep = step & 0xFF;
    return KTCAM_OK;
}

// Unpacks one word: y in bits 0 to 7, x in 8 to 15, mode in 16 to 19, enable in 20 to 23. For
// example, 0x120A05 gives enable 1, mode 2, x 10 and y 5.
int StandardControls::getFocusRegionV2(ControlDevice *d, int *enable, int *mode, int *x, int *y)
{
    if (!enable || !mode || !x || !y)
        return KTCAM_FAILED;
    int32_t v = 0;
    const int r = readWordValue(d, "ktcam_get_focus_region_v2_win", 6, &v);
    if (r != KTCAM_OK)
        return r;
    *enable = (v >> 20) & 0xF;
    *mode = (v >> 16) & 0xF;
    *x = (v >> 8) & 0xFF;
    *y = v & 0xFF;
    return KTCAM_OK;
}

int StandardControls::setFocusRegionV3(ControlDevice *d, int enable, int x, int y, int width, int height)
{
    KT_TRACE("{}, enable={}, x={}, y={}, width={}, height={}", "ktcam_set_focus_region_v3_win", enable, x, y, width,
             height);
    ExtensionUnit *xu = xuOf(d);
    if (!xu)
        return KTCAM_FAILED;
    // The order on the wire is height, width, y, x, the reverse of the parameters;
    // getFocusRegionV3() unpacks the same layout.
    const int values[4] = {height, width, y, x};
    uint8_t bytes[9];
    // Writes each value as 16 bits, low byte first, so x = 300 (0x012C) becomes 0x2C in byte 6 and
    // 0x01 in byte 7. Higher bits are lost.
    for (int i = 0; i < 4; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(values[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(values[i] >> 8);
    }
    bytes[8] = static_cast<uint8_t>(enable);
    // The result goes straight back to the caller, without the warning that failed() would log.
    return xu->set(18, bytes, 9);
}

int StandardControls::getFocusRegionV3(ControlDevice *d, int *enable, int *x, int *y, int *width, int *height)
{
    KT_TRACE("{}", "ktcam_get_focus_region_v3_win");
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !enable || !x || !y || !width || !height)
        return KTCAM_FAILED;
    // The buffer is zeroed before the read, so no byte is ever used uninitialised.
    uint8_t bytes[9];
    std::memset(bytes, 0, 8);
    bytes[8] = 0;
    if (xu->get(18, bytes, 9) != KTCAM_OK)
        return KTCAM_FAILED;
    // Joins two bytes, low byte first, into an unsigned value of 0 .. 65535; index 3 covers bytes
    // 6 and 7.
    auto u16 = [&](int i) { return bytes[2 * i] | (bytes[2 * i + 1] << 8); };
    *height = u16(0);
    *width = u16(1);
    *y = u16(2);
    *x = u16(3);
    *enable = bytes[8];
    return KTCAM_OK;
}

int StandardControls::getFocusSpeed(ControlDevice *d, int *speed)
{
    static const char *name = "ktcam_get_focus_speed_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !speed)
        return KTCAM_FAILED;
    XuProtocol::Block block{};
    // The speed is block type 15 of the selector-7 exchange, read here as its current value.
    if (XuProtocol::eu7Get(xu, 15, XuProtocol::Current, &block) != KTCAM_OK) {
        KT_ERROR("{} get failed!", name);
        return KTCAM_FAILED;
    }
    // Byte 4 holds the payload length and byte 5 the first payload byte. A length other than 1 is
    // refused, so that the speed isn't taken from a differently shaped answer.
    if (block[4] != 1) {
        KT_ERROR("{} len error!", name);
        return KTCAM_FAILED;
    }
    *speed = block[5];
    return KTCAM_OK;
}

int StandardControls::getFocusSpeedRange(ControlDevice *d, int *min, int *max, int *def, int *step)
{
    static const char *name = "ktcam_get_focus_speed_range_win";
    // The messages, the outputs and the read kinds share one index, in the order minimum, maximum,
    // default, step. A change to one of them needs the same change in the others.
    static const char *const failures[4] = {"{} get min failed!", "{} get max failed!", "{} get def failed!",
                                            "{} get step failed!"};
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    int *outs[4] = {min, max, def, step};
    if (!xu || !min || !max || !def || !step)
        return KTCAM_FAILED;
    for (int i = 0; i < 4; ++i) {
        XuProtocol::Block block{};
        // Minimum + i relies on the four read kinds having consecutive values in this order.
        // Outputs are filled one by one, so a failure at the default leaves the minimum and
        // maximum already written.
        if (XuProtocol::eu7Get(xu, 15, XuProtocol::Minimum + i, &block) != KTCAM_OK) {
            // The format string is picked at run time, so fmt can't check it while compiling and
            // needs it wrapped.
            KT_ERROR(fmt::runtime(failures[i]), name);
            return KTCAM_FAILED;
        }
        *outs[i] = block[5];
    }
    return KTCAM_OK;
}

// The word's 26 value bits hold two 13-bit numbers, the minimum in the lower half. A range of 100
// .. 900 arrives as 900 x 8192 + 100 = 7372900.
int StandardControls::getAutoFocusRange(ControlDevice *d, int *min, int *max)
{
    if (!min || !max)
        return KTCAM_FAILED;
    int32_t v = 0;
    const int r = readWordValue(d, "ktcam_get_auto_focus_range_win", 13, &v);
    if (r != KTCAM_OK)
        return r;
    *min = v & 0x1FFF;
    *max = (v >> 13) & 0x1FFF;
    return KTCAM_OK;
}

// The zoom property carries optical zoom in its low byte and digital zoom in the next, in each of
// its range values. A maximum of 0x0A1E means 30 with shift 0 and 10 with shift 8.
static int zoomRangeBytes(ControlDevice *d, const char *name, int shift, int *min, int *max, int *def, int *step)
{
    KT_TRACE("{}", name);
    if (!min || !max || !def || !step || !channel(d, Property::Zoom))
        return KTCAM_FAILED;
    PropertyRange r;
    if (!propertyRange(d, Property::Zoom, &r))
        return failed(name);
    *min = (r.min >> shift) & 0xFF;
    *max = (r.max >> shift) & 0xFF;
    *def = (r.def >> shift) & 0xFF;
    *step = (r.step >> shift) & 0xFF;
    return KTCAM_OK;
}

int StandardControls::getOpticalZoomRange(ControlDevice *d, int *min, int *max, int *def, int *step)
{
    return zoomRangeBytes(d, "ktcam_get_ozoom_range_win", 0, min, max, def, step);
}

int StandardControls::getDigitalZoomRange(ControlDevice *d, int *min, int *max, int *def, int *step)
{
    return zoomRangeBytes(d, "ktcam_get_dzoom_range_win", 8, min, max, def, step);
}

int StandardControls::setZoomRelative(ControlDevice *d, int direction, int digitalZoom, int speed)
{
    static const char *name = "ktcam_set_zoom_relative_win";
    KT_TRACE("{}, zoomRel={}, digitalZoom={}, speed={}", name, direction, digitalZoom, speed);
    DeviceControls *c = channel(d, Property::ZoomRelative);
    if (!c)
        return KTCAM_FAILED;
    // Just the sign of the low byte counts: 1 and 100 both send 10, while -1 and 255 both send
    // -10. Zero sends 0.
    const int8_t dir = static_cast<int8_t>(direction & 0xFF);
    const int32_t value = dir < 0 ? -10 : dir > 0 ? 10 : 0;
    if (!c->setProperty(Property::ZoomRelative, value, kFlagRelative))
        return failed(name);
    return KTCAM_OK;
}

int StandardControls::getZoomRelative(ControlDevice *d, char *direction, char *digitalZoom, char *speed)
{
    static const char *name = "ktcam_get_zoom_relative_win";
    KT_TRACE("{}", name);
    DeviceControls *c = channel(d, Property::ZoomRelative);
    if (!c || !direction || !digitalZoom || !speed)
        return KTCAM_FAILED;
    // Reduces the property to its sign, the counterpart of setZoomRelative(), which doesn't keep
    // the size of the direction either.
    int32_t v = 0, flags = 0;
    if (!c->getProperty(Property::ZoomRelative, &v, &flags))
        return failed(name);
    *direction = static_cast<char>(v < 0 ? -1 : v > 0 ? 1 : 0);
    *digitalZoom = 0;
    *speed = 0;
    return KTCAM_OK;
}

int StandardControls::getZoomSpeed(ControlDevice *d, int *speed)
{
    // Custom type 9 of the selector-16 word.
    return readWordValue(d, "ktcam_get_zoom_speed_win", 9, speed);
}

// Mode 1 selects automatic exposure and any other number manual.
int StandardControls::setExposureMode(ControlDevice *d, int mode)
{
    static const char *name = "ktcam_set_exposure_mode_win";
    KT_TRACE("{}, mode={}", name, mode);
    DeviceControls *c = channel(d, Property::Exposure);
    if (!c)
        return KTCAM_FAILED;
    if (mode == 1)
        return c->setProperty(Property::Exposure, 1, kFlagAuto) ? KTCAM_OK : failed(name);
    // Writes the current value back with the manual flag, so the exposure doesn't jump when the
    // mode changes. A failed read ends the call, whereas setFocusMode() goes on with 0.
    int32_t v = 0, flags = 0;
    if (!c->getProperty(Property::Exposure, &v, &flags))
        return failed(name);
    return c->setProperty(Property::Exposure, v, kFlagManual) ? KTCAM_OK : failed(name);
}

int StandardControls::getExposureMode(ControlDevice *d, int *mode)
{
    static const char *name = "ktcam_get_exposure_mode_win";
    KT_TRACE("{}", name);
    DeviceControls *c = channel(d, Property::Exposure);
    if (!c || !mode)
        return KTCAM_FAILED;
    // As with focus, the flags must equal the auto flag exactly to report 1; the value itself is
    // ignored.
    int32_t v = 0, flags = 0;
    if (!c->getProperty(Property::Exposure, &v, &flags))
        return failed(name);
    *mode = flags == kFlagAuto ? 1 : 0;
    return KTCAM_OK;
}

// Chooses between two routes: the standard property for the one product that keeps its exposure
// time there, selector 8 for the rest. That product also takes the second route when it lacks the
// property group.
int StandardControls::setExposureTime(ControlDevice *d, int value)
{
    static const char *name = "ktcam_set_exposure_time_win";
    KT_TRACE("{}, value={}", name, value);
    if (!d)
        return KTCAM_FAILED;
    DeviceControls *c = channel(d, Property::Exposure);
    // The value isn't cut to 16 bits as in setValue(), so times above 32767 keep their size.
    if (d->pid() == kPropertyExposurePid && c)
        return c->setProperty(Property::Exposure, value, kFlagManual) ? KTCAM_OK : failed(name);
    if (!xuOf(d))
        return failed(name);
    return XuProtocol::euSet(xuOf(d), 8, value);
}

int StandardControls::getExposureTime(ControlDevice *d, int *value)
{
    static const char *name = "ktcam_get_exposure_time_win";
    KT_TRACE("{}", name);
    if (!d || !value)
        return KTCAM_FAILED;
    // Must choose the route by the same test as setExposureTime(); otherwise a time would be
    // written in one place and read from another.
    DeviceControls *c = channel(d, Property::Exposure);
    if (d->pid() == kPropertyExposurePid && c) {
        int32_t flags = 0;
        return c->getProperty(Property::Exposure, value, &flags) ? KTCAM_OK : failed(name);
    }
    if (!xuOf(d))
        return failed(name);
    return XuProtocol::euGet(xuOf(d), 8, value) == KTCAM_OK ? KTCAM_OK : failed(name);
}

int StandardControls::getGainUnit(ControlDevice *d, int *unit)
{
    // Custom type 12 of the selector-16 word.
    return readWordValue(d, "ktcam_get_exposure_gain_unit_win", 12, unit);
}

int StandardControls::setWhiteBalanceMode(ControlDevice *d, int mode)
{
    static const char *name = "ktcam_set_white_balance_mode_win";
    KT_TRACE("{}, mode={}", name, mode);
    if (!d)
        return KTCAM_FAILED;
    DeviceControls *c = channel(d, Property::WhiteBalance);
    if (d->pid() == kPropertyExposurePid && c) {
        // The flag serves as both value and flags of the write. Modes other than 1 become manual
        // here, while the extension unit below is sent the mode number unchanged.
        const int32_t v = mode == 1 ? kFlagAuto : kFlagManual;
        return c->setProperty(Property::WhiteBalance, v, v) ? KTCAM_OK : failed(name);
    }
    // A missing unit is returned without a warning here, unlike in setExposureTime(), which logs
    // it.
    if (!xuOf(d))
        return KTCAM_FAILED;
    return XuProtocol::euSet(xuOf(d), 14, mode) == KTCAM_OK ? KTCAM_OK : failed(name);
}

int StandardControls::getWhiteBalanceMode(ControlDevice *d, int *mode)
{
    static const char *name = "ktcam_get_white_balance_mode_win";
    KT_TRACE("{}", name);
    if (!d || !mode)
        return KTCAM_FAILED;
    DeviceControls *c = channel(d, Property::WhiteBalance);
    if (d->pid() == kPropertyExposurePid && c) {
        // This route reports 0 or 1, taken from the flags and not from the value.
        int32_t v = 0, flags = 0;
        if (!c->getProperty(Property::WhiteBalance, &v, &flags))
            return failed(name);
        *mode = flags == kFlagAuto ? 1 : 0;
        return KTCAM_OK;
    }
    if (!xuOf(d))
        return KTCAM_FAILED;
    // On this route the caller gets the number that selector 14 holds, which isn't reduced to 0 or
    // 1.
    return XuProtocol::euGet(xuOf(d), 14, mode) == KTCAM_OK ? KTCAM_OK : failed(name);
}

} // namespace kt
