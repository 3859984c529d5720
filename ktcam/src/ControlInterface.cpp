// The camera-control functions of the C interface. Each checks its handle,
// then hands its arguments to a control family (StandardControls,
// ExtensionControls, FirmwareUpgrade) or packs a small extension-unit
// request itself. The exposure setters keep the handle's exposure cache and
// the frame pacing derived from it up to date.
#include <cstdint>
#include <vector>

#include "CameraHandle.h"
#include "ControlDevice.h"
#include "ExtensionControls.h"
#include "FirmwareUpgrade.h"
#include "FramePacing.h"
#include "Logger.h"
#include "SelectorControls.h"
#include "StandardControls.h"
#include "XuProtocol.h"
#include "ktcam.h"

namespace {

using kt::XuProtocol;
using SC = kt::StandardControls;
using EC = kt::ExtensionControls;

// Gives null both for a null handle and for a handle without a control device, so one test covers
// the two cases in each function below.
kt::ControlDevice *control(CameraHandle *h)
{
    return h ? h->control : nullptr;
}

// Dereferences the handle and its control device without a test, so control(h) must have been
// checked first. The result may still be null, for a camera without an extension unit, and callers
// have to test it before use.
kt::ExtensionUnit *xuOf(CameraHandle *h)
{
    return h->control->extensionUnit();
}

// The 26 value bits that tracedEu16Set lets through to a command word, 0 to 67108863.
constexpr int32_t kLow26 = 0x3FFFFFF;

// Writers that trace their name and one value, then write it.
int tracedEuSet(CameraHandle *h, const char *format, const char *name, int selector, int value)
{
    // The handle is tested before the trace, so a call on a null handle leaves no trace, while a
    // call on a camera without an extension unit does.
    if (!control(h))
        return KTCAM_FAILED;
    // The format arrives as a parameter and not as a literal, hence fmt::runtime. It has to hold
    // two placeholders, the name first and the value second; a mismatch would show up only at run
    // time.
    KT_TRACE(fmt::runtime(format), name, value);
    kt::ExtensionUnit *xu = xuOf(h);
    // The value goes out unmasked here, unlike in tracedEu16Set.
    return xu ? XuProtocol::euSet(xu, selector, value) : KTCAM_FAILED;
}

// Reader counterpart of tracedEuSet. The null test on value follows the trace, so a call with a
// null pointer is logged before it fails.
int tracedEuGet(CameraHandle *h, const char *name, int selector, int *value)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE("{}", name);
    kt::ExtensionUnit *xu = xuOf(h);
    if (!value || !xu)
        return KTCAM_FAILED;
    return XuProtocol::euGet(xu, selector, value);
}

// Shared by the range readers that go straight to the extension unit. All four pointers are
// required; one null among them fails the call before the camera is asked.
int tracedRange(CameraHandle *h, const char *name, int selector, int *min, int *max, int *def, int *step)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE("{}", name);
    kt::ExtensionUnit *xu = xuOf(h);
    if (!min || !max || !def || !step || !xu)
        return KTCAM_FAILED;
    // The argument order changes here: the interface lists default before step, getRange takes
    // step before default. All four are int pointers, so the compiler would not notice if the two
    // were swapped back.
    return xu->getRange(selector, min, max, step, def);
}

// Sends a command word of type customType through eu16Set, with 0 as its third argument. The trace
// shows the value as the caller gave it, but only its low 26 bits are sent: 0x4000001 is logged in
// full and goes out as 1, and -1 goes out as 0x3FFFFFF.
int tracedEu16Set(CameraHandle *h, const char *format, const char *name, int customType, int value)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE(fmt::runtime(format), name, value);
    kt::ExtensionUnit *xu = xuOf(h);
    return xu ? XuProtocol::eu16Set(xu, customType, 0, value & kLow26) : KTCAM_FAILED;
}

} // namespace

extern "C" {

// ---- Standard controls --------------------------------------------------

#define KT_GUARD(call) (control(h) ? (call) : KTCAM_FAILED)

// The plain property controls, one set of exports a row of PropertyControls.h.
#define KT_EXPORTS_Value(property, stem)                                                                               \
    int ktcam_set_##stem(CameraHandle *h, int v)                                                                       \
    {                                                                                                                  \
        return KT_GUARD(SC::setValue(h->control, kt::Property::property, v));                                          \
    }                                                                                                                  \
    int ktcam_get_##stem(CameraHandle *h, int *v)                                                                      \
    {                                                                                                                  \
        return KT_GUARD(SC::getValue(h->control, kt::Property::property, v));                                          \
    }
// Builds on the Value variant, so a Range row with the stem foo yields ktcam_set_foo,
// ktcam_get_foo and ktcam_get_foo_range.
#define KT_EXPORTS_Range(property, stem)                                                                               \
    KT_EXPORTS_Value(property, stem)                                                                                   \
    int ktcam_get_##stem##_range(CameraHandle *h, int *min, int *max, int *def, int *step)                             \
    {                                                                                                                  \
        return KT_GUARD(SC::getRange(h->control, kt::Property::property, min, max, def, step));                        \
    }
// For rows that must not get plain exports; a function for such a property has to be written by
// hand, or it has none in this interface.
#define KT_EXPORTS_None(property, stem)
// The exports column of a row picks the macro by token pasting, so it has to read Value, Range or
// None exactly. The group and the trailing columns are accepted and dropped, which lets the same
// table serve other uses.
#define KT_PROPERTY_EXPORTS(property, group, exports, stem, ...) KT_EXPORTS_##exports(property, stem)
// A row added to the table defines new exported functions here. Its stem must not match that of a
// function written out below, or the name would be defined twice.
KT_PROPERTY_CONTROLS(KT_PROPERTY_EXPORTS)
#undef KT_PROPERTY_EXPORTS
#undef KT_EXPORTS_None
#undef KT_EXPORTS_Range
#undef KT_EXPORTS_Value

// The plain extension-unit selectors, one set of exports a row of SelectorControls.h.
#define KT_SELECTOR_Get(selector, stem, label)                                                                         \
    int ktcam_get_##stem(CameraHandle *h, int *v) { return tracedEuGet(h, "ktcam_get_" #stem "_win", selector, v); }
#define KT_SELECTOR_SetGet(selector, stem, label)                                                                      \
    int ktcam_set_##stem(CameraHandle *h, int v)                                                                       \
    {                                                                                                                  \
        return tracedEuSet(h, "{}, " #label "={}", "ktcam_set_" #stem "_win", selector, v);                            \
    }                                                                                                                  \
    KT_SELECTOR_Get(selector, stem, label)
#define KT_SELECTOR_SetGetRange(selector, stem, label)                                                                 \
    KT_SELECTOR_SetGet(selector, stem, label)                                                                          \
    int ktcam_get_##stem##_range(CameraHandle *h, int *min, int *max, int *def, int *step)                             \
    {                                                                                                                  \
        return tracedRange(h, "ktcam_get_" #stem "_range_win", selector, min, max, def, step);                         \
    }
#define KT_SELECTOR_None(selector, stem, label)
#define KT_SELECTOR_EXPORTS(selector, width, exports, stem, label, ...) KT_SELECTOR_##exports(selector, stem, label)
KT_SELECTOR_CONTROLS(KT_SELECTOR_EXPORTS)
#undef KT_SELECTOR_EXPORTS
#undef KT_SELECTOR_None
#undef KT_SELECTOR_SetGetRange
#undef KT_SELECTOR_SetGet
#undef KT_SELECTOR_Get

// The plain command words, one setter and one reader a row of SelectorControls.h.
#define KT_WORD_EXPORTS(type, stem, label)                                                                             \
    int ktcam_set_##stem(CameraHandle *h, int v)                                                                       \
    {                                                                                                                  \
        return tracedEu16Set(h, "{}, " #label "={}", "ktcam_set_" #stem "_win", type, v);                              \
    }                                                                                                                  \
    int ktcam_get_##stem(CameraHandle *h, int *v)                                                                      \
    {                                                                                                                  \
        return KT_GUARD(EC::getWord(h->control, type, "ktcam_get_" #stem "_win", v));                                  \
    }
KT_WORD_CONTROLS(KT_WORD_EXPORTS)
#undef KT_WORD_EXPORTS

int ktcam_set_focus_mode(CameraHandle *h, int mode) { return KT_GUARD(SC::setFocusMode(h->control, mode)); }
// KT_GUARD evaluates its argument only after control(h) has succeeded, so the h->control inside
// the call is never reached with a null handle. The macro finds the handle by the name h, which
// the parameter must therefore carry.
int ktcam_get_focus_mode(CameraHandle *h, int *mode) { return KT_GUARD(SC::getFocusMode(h->control, mode)); }
int ktcam_increase_focus(CameraHandle *h) { return KT_GUARD(SC::increaseFocus(h->control)); }
int ktcam_decrease_focus(CameraHandle *h) { return KT_GUARD(SC::decreaseFocus(h->control)); }

// Optical and digital zoom have separate ranges; neither of these two functions reports a combined
// one.
int ktcam_get_ozoom_range(CameraHandle *h, int *min, int *max, int *def, int *step)
{
    return KT_GUARD(SC::getOpticalZoomRange(h->control, min, max, def, step));
}
int ktcam_get_dzoom_range(CameraHandle *h, int *min, int *max, int *def, int *step)
{
    return KT_GUARD(SC::getDigitalZoomRange(h->control, min, max, def, step));
}
int ktcam_set_zoom_relative(CameraHandle *h, int zoomRel, int digitalZoom, int speed)
{
    return KT_GUARD(SC::setZoomRelative(h->control, zoomRel, digitalZoom, speed));
}
// The three results are single chars, while the setter above takes ints; a caller must pass
// one-byte variables.
int ktcam_get_zoom_relative(CameraHandle *h, char *zoomRel, char *digitalZoom, char *speed)
{
    return KT_GUARD(SC::getZoomRelative(h->control, zoomRel, digitalZoom, speed));
}

// Changes the mode and, once the camera has taken it, resets the cached times. After a failure the
// cache and the pacing stay as they were, still matching the last setting that was accepted.
int ktcam_set_exposure_mode(CameraHandle *h, int mode)
{
    if (!control(h))
        return KTCAM_FAILED;
    const int r = SC::setExposureMode(h->control, mode);
    if (r == KTCAM_OK) {
        h->exposureMode = mode;
        // Both times were set under the previous mode, so they are cleared to keep them out of the
        // new pacing.
        h->exposureTime = 0;
        h->longExposureTime = 0;
        // update receives nothing but the handle, so the cache fields have to be written before
        // this call; otherwise the pacing would be worked out from the old values.
        kt::FramePacing::update(h);
    }
    return r;
}
int ktcam_get_exposure_mode(CameraHandle *h, int *mode) { return KT_GUARD(SC::getExposureMode(h->control, mode)); }
// Like the mode setter, this touches the cache only on success. It also clears the long exposure
// time, so the latest plain exposure replaces an earlier long one in the pacing.
int ktcam_set_exposure_time(CameraHandle *h, int value)
{
    if (!control(h))
        return KTCAM_FAILED;
    const int r = SC::setExposureTime(h->control, value);
    if (r == KTCAM_OK) {
        h->exposureTime = value;
        h->longExposureTime = 0;
        kt::FramePacing::update(h);
    }
    return r;
}
int ktcam_get_exposure_time(CameraHandle *h, int *v) { return KT_GUARD(SC::getExposureTime(h->control, v)); }
// White balance has no part in the exposure cache, so nothing is recorded and the pacing isn't
// updated.
int ktcam_set_white_balance_mode(CameraHandle *h, int mode)
{
    return KT_GUARD(SC::setWhiteBalanceMode(h->control, mode));
}
int ktcam_get_white_balance_mode(CameraHandle *h, int *mode)
{
    return KT_GUARD(SC::getWhiteBalanceMode(h->control, mode));
}

// ---- Focus, zoom and exposure over the extension unit -------------------

int ktcam_get_focus_state(CameraHandle *h, int *state) { return KT_GUARD(SC::getFocusState(h->control, state)); }
// Packs the point into 16 bits, x in the high byte and y in the low one: x=0x12 and y=0x34 give
// 0x1234. Larger coordinates wrap instead of failing, so x=300 is sent as 44.
int ktcam_set_focus_region_v1(CameraHandle *h, int x, int y)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE("{}, x={}, y={}", "ktcam_set_focus_region_v1_win", x, y);
    kt::ExtensionUnit *xu = xuOf(h);
    return xu ? XuProtocol::euSet(xu, 6, ((x & 0xFF) << 8) | (y & 0xFF)) : KTCAM_FAILED;
}
int ktcam_get_focus_region_v1(CameraHandle *h, int *x, int *y)
{
    return KT_GUARD(SC::getFocusRegionV1(h->control, x, y));
}
// Sends the point together with an enable flag and a mode as one command word. The 6 below is a
// command type for eu16Set, whereas the 6 in the v1 setter is a selector for euSet; the two
// numbers are unrelated.
int ktcam_set_focus_region_v2(CameraHandle *h, int enable, int mode, int x, int y)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE("{}, enable={}, mode={}, x={}, y={}", "ktcam_set_focus_region_v2_win", enable, mode, x, y);
    kt::ExtensionUnit *xu = xuOf(h);
    // Bits 0 to 7 hold y, 8 to 15 x, 16 to 19 the mode and 20 to 23 enable. With enable=1, mode=2,
    // x=16 and y=32 the value is 0x121020. These 24 bits fit the 26 of kLow26, so no further mask
    // is needed.
    const int value = ((enable & 0xF) << 20) | ((mode & 0xF) << 16) | ((x & 0xFF) << 8) | (y & 0xFF);
    return xu ? XuProtocol::eu16Set(xu, 6, 0, value) : KTCAM_FAILED;
}
int ktcam_get_focus_region_v2(CameraHandle *h, int *enable, int *mode, int *x, int *y)
{
    return KT_GUARD(SC::getFocusRegionV2(h->control, enable, mode, x, y));
}
// The arguments come in x and y pairs, both minima first, then maxima, defaults and steps. Eight
// int pointers in a row give no compiler help if two are mixed up.
int ktcam_get_focus_region_range(CameraHandle *h, int *xMin, int *yMin, int *xMax, int *yMax, int *xDef, int *yDef,
                                 int *xStep, int *yStep)
{
    return KT_GUARD(SC::getFocusRegionRange(h->control, xMin, yMin, xMax, yMax, xDef, yDef, xStep, yStep));
}
int ktcam_set_focus_region_v3(CameraHandle *h, int enable, int x, int y, int width, int height)
{
    return KT_GUARD(SC::setFocusRegionV3(h->control, enable, x, y, width, height));
}
int ktcam_get_focus_region_v3(CameraHandle *h, int *enable, int *x, int *y, int *width, int *height)
{
    return KT_GUARD(SC::getFocusRegionV3(h->control, enable, x, y, width, height));
}
// Has no row in the block table because it fills its block by hand. The matching reader and range
// go through StandardControls instead.
int ktcam_set_focus_speed(CameraHandle *h, int speed)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE("{}", "ktcam_set_focus_speed_win");
    kt::ExtensionUnit *xu = xuOf(h);
    if (!xu)
        return KTCAM_FAILED;
    // Zero-initialised so that the bytes not set below go out as zero and not as stack contents.
    XuProtocol::Block block{};
    // Byte 4 is 1 here with one value byte behind it; ktcam_set_gpio puts 2 there and has two. The
    // speed keeps its low 8 bits, so 256 would be sent as 0.
    block[4] = 1;
    block[5] = static_cast<uint8_t>(speed);
    return XuProtocol::eu7Set(xu, 15, &block);
}
// A null speed is refused here, before the control family is called.
int ktcam_get_focus_speed(CameraHandle *h, int *speed)
{
    return control(h) && speed ? SC::getFocusSpeed(h->control, speed) : KTCAM_FAILED;
}
int ktcam_get_focus_speed_range(CameraHandle *h, int *min, int *max, int *def, int *step)
{
    return KT_GUARD(SC::getFocusSpeedRange(h->control, min, max, def, step));
}
// The 9 is a command type, not the selector 9 that the long exposure functions use. The speed is
// cut to 26 bits on the way.
int ktcam_set_zoom_speed(CameraHandle *h, int speed)
{
    return tracedEu16Set(h, "{}, speed={}", "ktcam_set_zoom_speed_win", 9, speed);
}
int ktcam_get_zoom_speed(CameraHandle *h, int *speed) { return KT_GUARD(SC::getZoomSpeed(h->control, speed)); }
// Read from the extension unit although the time itself is set through StandardControls. On a
// camera without an extension unit this range fails, whatever the setter can do. ktcam_open also
// calls it to fill the exposure cache of the paced models.
int ktcam_get_exposure_time_range(CameraHandle *h, int *min, int *max, int *def, int *step)
{
    return tracedRange(h, "ktcam_get_exposure_time_range_win", 8, min, max, def, step);
}
// Leaves the plain exposure time in the cache, while ktcam_set_exposure_time clears the long one.
// Setting exposure 100 and then long exposure 5 keeps both values; the reverse order keeps only
// the 100.
int ktcam_set_long_exposure_time(CameraHandle *h, int value)
{
    const int r = tracedEuSet(h, "{}, value={}", "ktcam_set_long_exposure_time_win", 9, value);
    // A null handle has already made tracedEuSet return KTCAM_FAILED, so h may be dereferenced
    // inside this branch without a test of its own.
    if (r == KTCAM_OK) {
        h->longExposureTime = value;
        kt::FramePacing::update(h);
    }
    return r;
}
// Reads the camera and leaves the cache alone, unless the caller passes the address of the cache
// field, as the filling at open does.
int ktcam_get_long_exposure_time(CameraHandle *h, int *value)
{
    return tracedEuGet(h, "ktcam_get_long_exposure_time_win", 9, value);
}
// Setter, reader and range share selector 9, so the three numbers have to change together.
int ktcam_get_long_exposure_time_range(CameraHandle *h, int *min, int *max, int *def, int *step)
{
    return tracedRange(h, "ktcam_get_long_exposure_time_range_win", 9, min, max, def, step);
}
// Written as command type 12 through the extension unit; the reader below goes through
// StandardControls.
int ktcam_set_exposure_gain_unit(CameraHandle *h, int unit)
{
    return tracedEu16Set(h, "{}, unit={}", "ktcam_set_exposure_gain_unit_win", 12, unit);
}
int ktcam_get_exposure_gain_unit(CameraHandle *h, int *unit) { return KT_GUARD(SC::getGainUnit(h->control, unit)); }
// Both limits travel in one command word, so they change together and can't be set singly. No
// check is made that min is below max.
int ktcam_set_auto_focus_range(CameraHandle *h, int min, int max)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE("{}, min={}, max={}", "ktcam_set_auto_focus_range_win", min, max);
    kt::ExtensionUnit *xu = xuOf(h);
    // min takes bits 0 to 12 and max bits 13 to 25, which uses up the 26 value bits. Each limit
    // therefore runs from 0 to 8191. For min=100 and max=1000 the value is 1000 * 8192 + 100 =
    // 8192100.
    return xu ? XuProtocol::eu16Set(xu, 13, 0, (min & 0x1FFF) | ((max & 0x1FFF) << 13)) : KTCAM_FAILED;
}
int ktcam_get_auto_focus_range(CameraHandle *h, int *min, int *max)
{
    return KT_GUARD(SC::getAutoFocusRange(h->control, min, max));
}

// ---- Focus-curve test and check ------------------------------------------

int ktcam_focus_cure_test(CameraHandle *h)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE("{}", "ktcam_focus_cure_test_win");
    kt::ExtensionUnit *xu = xuOf(h);
    // Writing 2 to selector 4 requests the test; ktcam_focus_cure_check writes 3 to the same
    // selector. The return value is that of the write, so no outcome of the test is delivered
    // here.
    return xu ? XuProtocol::euSet(xu, 4, 2) : KTCAM_FAILED;
}
// Shares its selector with ktcam_focus_cure_test and differs only in the value written. It too
// returns the result of the write, not a finding about the curve.
int ktcam_focus_cure_check(CameraHandle *h)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE("{}", "ktcam_focus_cure_check_win");
    kt::ExtensionUnit *xu = xuOf(h);
    return xu ? XuProtocol::euSet(xu, 4, 3) : KTCAM_FAILED;
}

// ---- Regions --------------------------------------------------------------

int ktcam_set_auto_exposure_region(CameraHandle *h, int x, int y, int w, int hgt)
{
    // The height is named hgt because h is taken by the handle, which KT_GUARD looks for under
    // that name. The EC constant decides which region is meant; the white balance functions below
    // differ only in that constant.
    return KT_GUARD(EC::setRegion(h->control, EC::ExposureRegion, x, y, w, hgt));
}
int ktcam_get_auto_exposure_region(CameraHandle *h, int *x, int *y, int *w, int *hgt)
{
    return KT_GUARD(EC::getRegion(h->control, EC::ExposureRegion, x, y, w, hgt));
}
int ktcam_set_auto_whitebalance_region(CameraHandle *h, int x, int y, int w, int hgt)
{
    return KT_GUARD(EC::setRegion(h->control, EC::WhiteBalanceRegion, x, y, w, hgt));
}
int ktcam_get_auto_whitebalance_region(CameraHandle *h, int *x, int *y, int *w, int *hgt)
{
    return KT_GUARD(EC::getRegion(h->control, EC::WhiteBalanceRegion, x, y, w, hgt));
}
// The v2 calls carry an enable flag next to the rectangle. The v1 calls have no such argument and
// use a separate pair of functions in ExtensionControls.
int ktcam_set_auto_exposure_region_v2(CameraHandle *h, int enable, int x, int y, int w, int hgt)
{
    return KT_GUARD(EC::setRegionV2(h->control, EC::ExposureRegion, enable, x, y, w, hgt));
}
int ktcam_get_auto_exposure_region_v2(CameraHandle *h, int *enable, int *x, int *y, int *w, int *hgt)
{
    return KT_GUARD(EC::getRegionV2(h->control, EC::ExposureRegion, enable, x, y, w, hgt));
}
int ktcam_set_auto_whitebalance_region_v2(CameraHandle *h, int enable, int x, int y, int w, int hgt)
{
    return KT_GUARD(EC::setRegionV2(h->control, EC::WhiteBalanceRegion, enable, x, y, w, hgt));
}
int ktcam_get_auto_whitebalance_region_v2(CameraHandle *h, int *enable, int *x, int *y, int *w, int *hgt)
{
    return KT_GUARD(EC::getRegionV2(h->control, EC::WhiteBalanceRegion, enable, x, y, w, hgt));
}

// ---- Selector-16 words ----------------------------------------------------

int ktcam_set_windows_version(CameraHandle *h, int version)
{
    // Command type 11, limited to 26 bits like other values sent through tracedEu16Set.
    return tracedEu16Set(h, "{}, windowsVersion={}", "ktcam_set_windows_version_win", 11, version);
}
int ktcam_get_model_suffix(CameraHandle *h, char *suffix) { return KT_GUARD(EC::getModelSuffix(h->control, suffix)); }

// ---- Selector-7 blocks ----------------------------------------------------

// The value blocks, one set of exports a row of SelectorControls.h.
#define KT_BLOCK_Get(feature, stem, label)                                                                             \
    int ktcam_get_##stem(CameraHandle *h, int *v) { return KT_GUARD(EC::getBlock(h->control, EC::feature, v)); }
// The label is turned into a string and joined to the format at compile time: the label mode gives
// "{}, mode={}", with one placeholder for the function name and one for the value. The feature
// column has to name a member of ExtensionControls, as it is pasted behind EC::.
#define KT_BLOCK_SetGet(feature, stem, label)                                                                          \
    int ktcam_set_##stem(CameraHandle *h, int v)                                                                       \
    {                                                                                                                  \
        return KT_GUARD(EC::setBlock(h->control, EC::feature, "{}, " #label "={}", "ktcam_set_" #stem "_win", v));     \
    }                                                                                                                  \
    KT_BLOCK_Get(feature, stem, label)
// Each variant includes the smaller one, so a SetGetRange row produces a setter, a reader and a
// range function.
#define KT_BLOCK_SetGetRange(feature, stem, label)                                                                     \
    KT_BLOCK_SetGet(feature, stem, label)                                                                              \
    int ktcam_get_##stem##_range(CameraHandle *h, int *min, int *max, int *def, int *step)                             \
    {                                                                                                                  \
        return KT_GUARD(EC::getBlockRange(h->control, EC::feature, min, max, def, step));                              \
    }
// The exports column selects Get, SetGet or SetGetRange. There is no None variant here, so a row
// with another word would fail to compile. The type and coding columns are not used for the
// exports.
#define KT_BLOCK_EXPORTS(feature, type, coding, exports, stem, label) KT_BLOCK_##exports(feature, stem, label)
// The functions made here all address their block by feature; the sharpness and performance
// functions below pass a number to setByteBlock and getByteBlock instead.
KT_BLOCK_CONTROLS(KT_BLOCK_EXPORTS)
#undef KT_BLOCK_EXPORTS
#undef KT_BLOCK_SetGetRange
#undef KT_BLOCK_SetGet
#undef KT_BLOCK_Get

int ktcam_set_gpio(CameraHandle *h, int line, int value)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE("{}, type={}, value={}", "ktcam_set_gpio_win", line, value);
    kt::ExtensionUnit *xu = xuOf(h);
    if (!xu)
        return KTCAM_FAILED;
    XuProtocol::Block block{};
    block[4] = 2;
    block[5] = static_cast<uint8_t>(line);
    block[6] = static_cast<uint8_t>(value);
    return XuProtocol::eu7Set(xu, 5, &block);
}
int ktcam_get_gpio(CameraHandle *h, int line, int *value) { return KT_GUARD(EC::getGpio(h->control, line, value)); }
int ktcam_get_support(CameraHandle *h, int *count, void *bytes) { return KT_GUARD(EC::getSupport(h->control, count, bytes)); }

int ktcam_get_unique_id(CameraHandle *h, void *buf, int capacity, int *length)
{
    return KT_GUARD(EC::getUniqueId(h->control, buf, capacity, length));
}
int ktcam_set_gamma_mode(CameraHandle *h, int mode) { return KT_GUARD(EC::setGammaMode(h->control, mode)); }
// The null test on mode is made here, ahead of the call, as in ktcam_get_focus_speed.
int ktcam_get_gamma_mode(CameraHandle *h, int *mode)
{
    return control(h) && mode ? EC::getGammaMode(h->control, mode) : KTCAM_FAILED;
}
// An empty curve can't be sent: a count of zero or less fails before the camera is reached, as
// does a null pointer.
int ktcam_set_gamma_bezier_curve(CameraHandle *h, const void *points, int count)
{
    return control(h) && points && count > 0 ? EC::setGammaBezierCurve(h->control, points, count) : KTCAM_FAILED;
}
// A null buffer or a capacity of zero is refused at once. count is not tested here; it is handed
// on with the rest.
int ktcam_get_gamma_bezier_curve(CameraHandle *h, void *points, int capacity, int *count)
{
    return control(h) && points && capacity != 0 ? EC::getGammaBezierCurve(h->control, points, capacity, count)
                                                 : KTCAM_FAILED;
}
// The 3 identifies the block and has to be the same in setter and reader; the performance pair
// uses 4. Swapping them would compile and act on the other feature.
int ktcam_set_sharpness_enhancement(CameraHandle *h, int value) { return KT_GUARD(EC::setByteBlock(h->control, 3, value)); }
int ktcam_get_sharpness_enhancement(CameraHandle *h, int *value) { return KT_GUARD(EC::getByteBlock(h->control, 3, value)); }
int ktcam_set_high_performance_mode(CameraHandle *h, int value) { return KT_GUARD(EC::setByteBlock(h->control, 4, value)); }
int ktcam_get_high_performance_mode(CameraHandle *h, int *value) { return KT_GUARD(EC::getByteBlock(h->control, 4, value)); }

// ---- LEDs, names, upgrade -------------------------------------------------

int ktcam_set_led(CameraHandle *h, int ledIndex, int partIndex, int level)
{
    return KT_GUARD(EC::setLed(h->control, ledIndex, partIndex, level));
}
int ktcam_get_led(CameraHandle *h, int ledIndex, int partIndex, int *level)
{
    return KT_GUARD(EC::getLed(h->control, ledIndex, partIndex, level));
}
int ktcam_get_led_info(CameraHandle *h, int *ledCount, int *partCount, int *min, int *max, int *def, int *step)
{
    return KT_GUARD(EC::getLedInfo(h->control, ledCount, partCount, min, max, def, step));
}
// Sets the four parts with a single write, so a caller who wants to change one of them must supply
// the other three as well, or use ktcam_set_e5xx_led.
int ktcam_set_e5xx_all_led(CameraHandle *h, int up, int left, int right, int down)
{
    if (!control(h))
        return KTCAM_FAILED;
    KT_TRACE("{}, up={}, left={}, right={}, down={}", "ktcam_set_e5xx_all_led_win", up, left, right, down);
    kt::ExtensionUnit *xu = xuOf(h);
    // One byte per part from the lowest up: up=1, left=2, right=3, down=4 give 0x04030201. The
    // casts to unsigned come before the shifts because a down level of 128 or more moved up by 24
    // bits would reach the sign bit of an int.
    const uint32_t word = (static_cast<uint32_t>(up) & 0xFF) | ((static_cast<uint32_t>(left) & 0xFF) << 8) |
                          ((static_cast<uint32_t>(right) & 0xFF) << 16) | ((static_cast<uint32_t>(down) & 0xFF) << 24);
    // euSet takes a signed value, so the word is cast back; a down level from 128 on makes it
    // negative with the same bit pattern.
    return xu ? XuProtocol::euSet(xu, 17, static_cast<int32_t>(word)) : KTCAM_FAILED;
}
// Takes the parts in the same order as the setter: up, left, right, down.
int ktcam_get_e5xx_all_led(CameraHandle *h, int *up, int *left, int *right, int *down)
{
    return KT_GUARD(EC::getE5xxAllLed(h->control, up, left, right, down));
}
int ktcam_set_e5xx_led(CameraHandle *h, int index, int on, int level)
{
    return KT_GUARD(EC::setE5xxLed(h->control, index, on, level));
}
int ktcam_get_e5xx_led(CameraHandle *h, int index, int *on, int *level)
{
    return KT_GUARD(EC::getE5xxLed(h->control, index, on, level));
}
int ktcam_set_device_name(CameraHandle *h, const char *name) { return KT_GUARD(EC::setDeviceName(h->control, name)); }

int ktcam_upgrade(CameraHandle *h, const char *file, UpgradeProgressCallback callback, void *user)
{
    // The callback and its user pointer are passed on as they come, and the result of the run is
    // returned unchanged. The exposure cache isn't refreshed afterwards.
    return KT_GUARD(kt::FirmwareUpgrade::run(h->control, file, callback, user));
}

#undef KT_GUARD

} // extern "C"
