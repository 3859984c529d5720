// Standard and extension controls against simulated cameras: the property
// values and flags written, the product-id variants (focus steps, exposure
// and white balance through properties, E5xx LEDs, device name), and the
// exposure cache with the frame pacing it drives.
#include <functional>

#include "CameraHandle.h"
#include "ControlTestSupport.h"
#include "VideoCaptureDS.h"

namespace {

using ktest::Bytes;
using kt::Property;
using Op = kt::SimulatedDeviceModel::Op;
using Write = kt::SimulatedDeviceModel::PropertyWrite;

// Callers write EXPECT_TRUE(a == b) and not EXPECT_EQ: Write belongs to another namespace, so
// googletest's templates would not find an operator declared in this unnamed one.
bool operator==(const Write &a, const Write &b)
{
    return a.property == b.property && a.value == b.value && a.flags == b.flags;
}

// value as width little-endian bytes.
Bytes little(uint32_t value, int width)
{
    // Bytes beyond the width are dropped: 0x0201 gives 01 02 00 00 at width 4 and just 01 at width
    // 1. The width may be at most 4, since a shift by 32 or more is undefined for a 32-bit value.
    Bytes b;
    for (int i = 0; i < width; ++i)
        b.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return b;
}

// Adds two helpers to the simulated-camera fixture, which supplies the handle h, the model behind
// it and the log search. The tests act through the C interface on h and then look at what reached
// the model.
class KtcamControls : public ktest::SimulatedCameraTest
{
protected:
    Write lastPropertyWrite()
    {
        const auto w = model->propertyWrites();
        // With nothing written, back() would be undefined, so a value that no test expects is
        // returned and the comparison fails in the normal way.
        return w.empty() ? Write{Property::Zoom, -12345, -1} : w.back();
    }

    // Reopened on a camera without its extension unit, every reader and
    // setter of the cases fails without a transfer.
    template <typename Cases>
    void expectRefusedWithoutExtensionUnit(const Cases &cases)
    {
        // The three flags stand for the camera-control group, the image-property group and the
        // extension unit, in this order. The handle is reopened afterwards so that the calls below
        // run on one opened with the changed set.
        model->setInterfaces(true, true, false);
        reopen();
        for (const auto &c : cases) {
            int v = 0;
            EXPECT_EQ(c.get(h, &v), KTCAM_FAILED) << c.stem << ": no extension unit";
            // Read-only controls have a null setter in their table.
            if (c.set)
                EXPECT_EQ(c.set(h, 1), KTCAM_FAILED) << c.stem << ": no extension unit";
        }
        // Checked once after the loop, so a transfer made by any of the cases would show: the
        // refusal has to come before the camera is addressed.
        EXPECT_TRUE(model->transfers().empty());
    }
};

TEST_F(KtcamControls, ImagePropertiesAreSignedSixteenBitManualValues)
{
    openCamera("2222");
    // One control with its setter, its getter and the property both must reach.
    struct Case { const char *what; std::function<int(CameraHandle *, int)> set; std::function<int(CameraHandle *, int *)> get; Property p; };
    const Case cases[] = {
        {"hue", ktcam_set_hue, ktcam_get_hue, Property::Hue},
        {"sharpness", ktcam_set_sharpness, ktcam_get_sharpness, Property::Sharpness},
        {"saturation", ktcam_set_saturation, ktcam_get_saturation, Property::Saturation},
        {"contrast", ktcam_set_contrast, ktcam_get_contrast, Property::Contrast},
        {"gamma", ktcam_set_gamma, ktcam_get_gamma, Property::Gamma},
        {"compensation", ktcam_set_exposure_compensation, ktcam_get_exposure_compensation, Property::Brightness},
        {"gain", ktcam_set_exposure_gain, ktcam_get_exposure_gain, Property::Gain},
        {"white balance", ktcam_set_white_balance_temperature, ktcam_get_white_balance_temperature,
         Property::WhiteBalance},
        {"focus", ktcam_set_focus, ktcam_get_focus, Property::Focus},
        {"zoom", ktcam_set_zoom, ktcam_get_zoom, Property::Zoom},
    };
    for (const Case &c : cases) {
        // 40000 does not fit a signed 16-bit value and wraps: 40000 - 65536 = -25536. The setter
        // accepts it all the same and marks the value as manual.
        ASSERT_EQ(c.set(h, 40000), KTCAM_OK) << c.what;
        EXPECT_TRUE(lastPropertyWrite() == (Write{c.p, -25536, kt::kFlagManual})) << c.what;
        // The way back is the same: the low 16 bits are taken as signed, so 0xFFFF reads as -1 and
        // not as 65535.
        model->putProperty(c.p, 0xFFFF, kt::kFlagManual);
        int v = 0;
        ASSERT_EQ(c.get(h, &v), KTCAM_OK) << c.what;
        EXPECT_EQ(v, -1) << c.what;
        // The two flags make reading and writing this property fail. They are cleared at the end
        // of the round, because hue and focus are needed again further down.
        model->failProperty(c.p, true, true);
        EXPECT_EQ(c.set(h, 1), KTCAM_FAILED) << c.what;
        EXPECT_EQ(c.get(h, &v), KTCAM_FAILED) << c.what;
        model->failProperty(c.p, false, false);
    }
    EXPECT_TRUE(has("ktcam_set_hue_win failed!"));
    EXPECT_TRUE(has("ktcam_get_gain_win failed!") || has("ktcam_get_exposure_gain_win failed!"));

    int r[4];
    // The model takes minimum, maximum, step, default, while the getters hand out minimum,
    // maximum, default, step. Each number is cut to signed 16 bits: 0x18000 becomes -32768, 0xFFFF
    // becomes -1 and 0x10005 becomes 5.
    model->putPropertyRange(Property::Hue, {0x18000, 0xFFFF, 1, 0x10005, kt::kFlagManual});
    ASSERT_EQ(ktcam_get_hue_range(h, &r[0], &r[1], &r[2], &r[3]), KTCAM_OK);
    EXPECT_EQ(std::vector<int>(r, r + 4), std::vector<int>({-32768, -1, 5, 1}));
    // A single null output is enough to refuse the whole call.
    EXPECT_EQ(ktcam_get_hue_range(h, &r[0], nullptr, &r[2], &r[3]), KTCAM_FAILED);

    // Zoom packs two ranges into one property, the first reader's in the low byte and the second's
    // in the high byte. The maximum 0x3C10 splits into 16 and 60, and the default 0x0A01 into 1
    // and 10.
    model->putPropertyRange(Property::Zoom, {0x0A01, 0x3C10, 0x0101, 0x0A01, kt::kFlagManual});
    ASSERT_EQ(ktcam_get_ozoom_range(h, &r[0], &r[1], &r[2], &r[3]), KTCAM_OK);
    EXPECT_EQ(std::vector<int>(r, r + 4), std::vector<int>({1, 16, 1, 1}));
    ASSERT_EQ(ktcam_get_dzoom_range(h, &r[0], &r[1], &r[2], &r[3]), KTCAM_OK);
    EXPECT_EQ(std::vector<int>(r, r + 4), std::vector<int>({10, 60, 10, 1}));

    // Taking away just the image-property group must stop hue but not focus, which belongs to the
    // camera-control group.
    model->setInterfaces(true, false, true);
    reopen();
    EXPECT_EQ(ktcam_set_hue(h, 1), KTCAM_FAILED) << "no image-property group";
    EXPECT_EQ(ktcam_set_focus(h, 1), KTCAM_OK);
}

// Each property control of the interface, from its export to the simulated
// camera's property and back: the operation's own names in the entry and
// failure lines, the power-on value and range the simulated camera reports.
TEST_F(KtcamControls, PropertyControlsCarryTheirNamesAndPowerOnState)
{
    openCamera("2222");
    using Set = int (*)(CameraHandle *, int);
    using Get = int (*)(CameraHandle *, int *);
    using Range = int (*)(CameraHandle *, int *, int *, int *, int *);
    // The stem is the middle part of the operation's names in the log. The expected value is the
    // one read before any write, and powerOn lists minimum, maximum, default and step. Zoom has no
    // single range reader, so its range is null and its list empty.
    struct Case { const char *stem; Set set; Get get; Range range; Property p; int value; std::vector<int> powerOn; };
    const Case cases[] = {
        {"focus", ktcam_set_focus, ktcam_get_focus, ktcam_get_focus_range, Property::Focus, 300, {0, 1023, 300, 1}},
        {"zoom", ktcam_set_zoom, ktcam_get_zoom, nullptr, Property::Zoom, 0x0101, {}},
        {"hue", ktcam_set_hue, ktcam_get_hue, ktcam_get_hue_range, Property::Hue, 0, {-180, 180, 0, 1}},
        {"sharpness", ktcam_set_sharpness, ktcam_get_sharpness, ktcam_get_sharpness_range, Property::Sharpness, 3,
         {0, 10, 3, 1}},
        {"saturation", ktcam_set_saturation, ktcam_get_saturation, ktcam_get_saturation_range, Property::Saturation,
         64, {0, 128, 64, 1}},
        {"contrast", ktcam_set_contrast, ktcam_get_contrast, ktcam_get_contrast_range, Property::Contrast, 50,
         {0, 100, 50, 1}},
        {"gamma", ktcam_set_gamma, ktcam_get_gamma, ktcam_get_gamma_range, Property::Gamma, 100, {72, 500, 100, 1}},
        {"exposure_compensation", ktcam_set_exposure_compensation, ktcam_get_exposure_compensation,
         ktcam_get_exposure_compensation_range, Property::Brightness, 0, {-64, 64, 0, 1}},
        {"exposure_gain", ktcam_set_exposure_gain, ktcam_get_exposure_gain, ktcam_get_exposure_gain_range,
         Property::Gain, 0, {0, 100, 0, 1}},
        {"white_balance_temperature", ktcam_set_white_balance_temperature, ktcam_get_white_balance_temperature,
         ktcam_get_white_balance_temperature_range, Property::WhiteBalance, 4600, {2800, 6500, 4600, 10}},
    };
    // The level at which a failed operation logs its line.
    constexpr int kWarn = 3;
    for (const Case &c : cases) {
        const std::string name = c.stem;
        int v = -1;
        // Read before this case writes anything, so the value is the simulated camera's power-on
        // state.
        ASSERT_EQ(c.get(h, &v), KTCAM_OK) << name;
        EXPECT_EQ(v, c.value) << name;
        EXPECT_TRUE(has("ktcam_get_" + name + "_win")) << name;
        if (c.range) {
            int r[4] = {-1, -1, -1, -1};
            ASSERT_EQ(c.range(h, &r[0], &r[1], &r[2], &r[3]), KTCAM_OK) << name;
            EXPECT_EQ(std::vector<int>(r, r + 4), c.powerOn) << name;
            EXPECT_TRUE(has("ktcam_get_" + name + "_range_win")) << name;
        }
        // Forgets what the reads above left behind, so the count of one write below belongs to the
        // setter alone.
        model->clearLogs();
        ASSERT_EQ(c.set(h, 12), KTCAM_OK) << name;
        EXPECT_TRUE(has("ktcam_set_" + name + "_win, value=12")) << name;
        const auto writes = model->propertyWrites();
        ASSERT_EQ(writes.size(), 1u) << name << ": one property write, nothing else";
        EXPECT_TRUE(writes[0] == (Write{c.p, 12, kt::kFlagManual})) << name;
        EXPECT_TRUE(model->transfers().empty()) << name << ": no extension-unit transfer";

        // From here reading and writing this property fail, and the setter, the getter and the
        // range reader must each log their own name at warning level.
        model->failProperty(c.p, true, true);
        EXPECT_EQ(c.set(h, 1), KTCAM_FAILED) << name;
        EXPECT_EQ(ktest::LogLines::instance().levelOf("ktcam_set_" + name + "_win failed!"), kWarn) << name;
        EXPECT_EQ(c.get(h, &v), KTCAM_FAILED) << name;
        EXPECT_EQ(ktest::LogLines::instance().levelOf("ktcam_get_" + name + "_win failed!"), kWarn) << name;
        if (c.range) {
            int r[4];
            EXPECT_EQ(c.range(h, &r[0], &r[1], &r[2], &r[3]), KTCAM_FAILED) << name;
            EXPECT_EQ(ktest::LogLines::instance().levelOf("ktcam_get_" + name + "_range_win failed!"), kWarn) << name;
        }
        // Lifted before the last two checks, so that their failures come from the null handle and
        // the null output and not from the camera.
        model->failProperty(c.p, false, false);
        EXPECT_EQ(c.set(nullptr, 1), KTCAM_FAILED) << name;
        EXPECT_EQ(c.get(h, nullptr), KTCAM_FAILED) << name;
    }
}

// Each plain extension-unit control of the interface: one transfer of its
// selector at the selector's width, the operation's own names and the
// argument's label in the entry line, and the simulated camera's power-on
// value and range.
TEST_F(KtcamControls, SelectorControlsCarryTheirNamesWidthsAndPowerOnState)
{
    openCamera("2222");
    using Set = int (*)(CameraHandle *, int);
    using Get = int (*)(CameraHandle *, int *);
    using Range = int (*)(CameraHandle *, int *, int *, int *, int *);
    // One control that maps to a single selector. A null setter or range means that the interface
    // offers none, and the loop then skips those checks.
    struct Case
    {
        const char *stem;
        Set set;
        Get get;
        Range range;
        // The width is the number of bytes in a transfer. Reads must ask for exactly that many,
        // and writes must send exactly that many.
        int selector, width;
        // The argument's name in the setter's entry line. It is matched letter by letter, so its
        // spelling here has to follow the text that is logged. Null for a control that cannot be
        // set.
        const char *label;
        int value;
        std::vector<int> powerOn;
    };
    const Case cases[] = {
        {"white_balance_component_red", ktcam_set_white_balance_component_red, ktcam_get_white_balance_component_red,
         ktcam_get_white_balance_component_red_range, 10, 4, "value", 256, {0, 1023, 256, 1}},
        {"white_balance_component_green", ktcam_set_white_balance_component_green,
         ktcam_get_white_balance_component_green, ktcam_get_white_balance_component_green_range, 11, 4, "value", 256,
         {0, 1023, 256, 1}},
        {"white_balance_component_blue", ktcam_set_white_balance_component_blue,
         ktcam_get_white_balance_component_blue, ktcam_get_white_balance_component_blue_range, 12, 4, "value", 256,
         {0, 1023, 256, 1}},
        {"version", nullptr, ktcam_get_version, nullptr, 1, 4, nullptr, 0x00010203, {}},
        {"focus_mode_ex", nullptr, ktcam_get_focus_mode_ex, nullptr, 5, 1, nullptr, 0, {}},
        {"power_line_frequency", ktcam_set_power_line_frequency, ktcam_get_power_line_frequency, nullptr, 13, 1,
         "flag", 1, {}},
        {"mirror", ktcam_set_mirror, ktcam_get_mirror, nullptr, 3, 2, "enable", 0, {}},
        {"flip", ktcam_set_flip, ktcam_get_flip, nullptr, 2, 2, "enable", 0, {}},
        {"defog", ktcam_set_defog, ktcam_get_defog, nullptr, 15, 1, "enanle", 0, {}},
    };
    for (const Case &c : cases) {
        const std::string name = c.stem;
        // Each case starts with an empty transfer list, so the single transfer found below is the
        // one this getter made.
        model->clearLogs();
        int v = -1;
        ASSERT_EQ(c.get(h, &v), KTCAM_OK) << name;
        EXPECT_EQ(v, c.value) << name;
        EXPECT_TRUE(has("ktcam_get_" + name + "_win")) << name;
        auto t = model->transfers();
        ASSERT_EQ(t.size(), 1u) << name;
        EXPECT_EQ(t[0].op, Op::Get) << name;
        EXPECT_EQ(t[0].selector, c.selector) << name;
        EXPECT_EQ(t[0].bytes.size(), static_cast<size_t>(c.width)) << name;
        EXPECT_EQ(c.get(h, nullptr), KTCAM_FAILED) << name;
        if (c.range) {
            int r[4] = {-1, -1, -1, -1};
            ASSERT_EQ(c.range(h, &r[0], &r[1], &r[2], &r[3]), KTCAM_OK) << name;
            EXPECT_EQ(std::vector<int>(r, r + 4), c.powerOn) << name;
            EXPECT_TRUE(has("ktcam_get_" + name + "_range_win")) << name;
            // One missing output must refuse the range reader too, here the third of the four.
            EXPECT_EQ(c.range(h, &r[0], &r[1], nullptr, &r[3]), KTCAM_FAILED) << name;
        }
        if (c.set) {
            model->clearLogs();
            // 0x0201 is 513 and has two different bytes, so a wrong byte order would show. The log
            // line carries the full 513 even where the selector is one byte wide and just 01 goes
            // out.
            ASSERT_EQ(c.set(h, 0x0201), KTCAM_OK) << name;
            EXPECT_TRUE(has("ktcam_set_" + name + "_win, " + c.label + "=513")) << name;
            t = model->transfers();
            ASSERT_EQ(t.size(), 1u) << name;
            EXPECT_EQ(t[0].op, Op::Set) << name;
            EXPECT_EQ(t[0].selector, c.selector) << name;
            EXPECT_EQ(t[0].bytes, little(0x0201, c.width)) << name;
            EXPECT_EQ(c.set(nullptr, 1), KTCAM_FAILED) << name;
        }
    }

    // Comes last because it takes the extension unit away and reopens the camera; the power-on
    // values above need the unit.
    expectRefusedWithoutExtensionUnit(cases);
}

// Each selector-7 block control of the interface: the operation's own names
// in its entry lines, the argument's label, one block written a set and the
// range readers only where the interface has them. The bytes themselves are
// checked with the protocol.
TEST_F(KtcamControls, BlockControlsCarryTheirNames)
{
    openCamera("2222");
    using Set = int (*)(CameraHandle *, int);
    using Get = int (*)(CameraHandle *, int *);
    using Range = int (*)(CameraHandle *, int *, int *, int *, int *);
    // One control that travels as a typed block through selector 7. Since all of them share the
    // selector, the type number is what tells them apart.
    struct Case
    {
        const char *stem;
        Set set;
        Get get;
        Range range;
        // Expected in the second byte of a written block, and also the key under which the model
        // holds the reply.
        int type;
        const char *label;
        // Every payload is chosen to read as 1, so one check fits all cases although the layouts
        // differ: the two temperature readers find their 1 in the second byte, the others in the
        // first.
        Bytes payload; // a reply the reader accepts
    };
    const Case cases[] = {
        {"cac_level", ktcam_set_cac_level, ktcam_get_cac_level, ktcam_get_cac_level_range, 16, "level", {1, 0, 0, 0}},
        {"contrast_enhancement", ktcam_set_contrast_enhancement, ktcam_get_contrast_enhancement,
         ktcam_get_contrast_enhancement_range, 14, "value", {1, 0, 0, 0}},
        {"distance", nullptr, ktcam_get_distance, nullptr, 9, nullptr, {1, 0, 0, 0}},
        {"external_exposure", ktcam_set_external_exposure, ktcam_get_external_exposure, nullptr, 12, "enable", {1}},
        {"external_exposure_status", ktcam_set_external_exposure_status, ktcam_get_external_exposure_status, nullptr,
         13, "status", {1}},
        {"detect_temperature_interval", ktcam_set_detect_temperature_interval,
         ktcam_get_detect_temperature_interval, ktcam_get_detect_temperature_interval_range, 7, "interval", {1, 0}},
        {"target_temperature", ktcam_set_target_temperature, ktcam_get_target_temperature,
         ktcam_get_target_temperature_range, 6, "temp", {0, 1}},
        {"current_temperature", nullptr, ktcam_get_current_temperature, nullptr, 8, nullptr, {0, 1}},
    };
    for (const Case &c : cases) {
        const std::string name = c.stem;
        // The reply is put in place before the getter runs, so the result does not depend on the
        // model's power-on state.
        model->putBlock(c.type, c.payload);
        model->clearLogs();
        int v = -1;
        ASSERT_EQ(c.get(h, &v), KTCAM_OK) << name;
        EXPECT_EQ(v, 1) << name;
        EXPECT_TRUE(has("ktcam_get_" + name + "_win")) << name;
        EXPECT_EQ(c.get(h, nullptr), KTCAM_FAILED) << name;
        if (c.range) {
            model->clearLogs();
            int r[4] = {-1, -1, -1, -1};
            ASSERT_EQ(c.range(h, &r[0], &r[1], &r[2], &r[3]), KTCAM_OK) << name;
            EXPECT_TRUE(has("ktcam_get_" + name + "_range_win")) << name;
            EXPECT_EQ(c.range(h, &r[0], nullptr, &r[2], &r[3]), KTCAM_FAILED) << name;
        }
        if (c.set) {
            model->clearLogs();
            ASSERT_EQ(c.set(h, 3), KTCAM_OK) << name;
            EXPECT_TRUE(has("ktcam_set_" + name + "_win, " + c.label + "=3")) << name;
            // One Set and no Get: a block control writes without reading the old block first.
            const auto t = model->transfers();
            ASSERT_EQ(t.size(), 1u) << name;
            EXPECT_EQ(t[0].op, Op::Set) << name;
            EXPECT_EQ(t[0].selector, 7) << name;
            EXPECT_EQ(t[0].bytes.at(1), c.type) << name;
        }
    }

    expectRefusedWithoutExtensionUnit(cases);
}

TEST_F(KtcamControls, FocusModesAndSteps)
{
    openCamera("2222");
    int mode = -1;
    // At power-on the focus is automatic, which this interface reports as mode 1.
    ASSERT_EQ(ktcam_get_focus_mode(h, &mode), KTCAM_OK);
    EXPECT_EQ(mode, 1);
    // Going to manual needs a position to write along with the flag. The setter takes the present
    // one from the camera, here 300, so that the lens does not move.
    ASSERT_EQ(ktcam_set_focus_mode(h, 0), KTCAM_OK);
    EXPECT_TRUE(lastPropertyWrite() == (Write{Property::Focus, 300, kt::kFlagManual})) << "keeps the position";
    ASSERT_EQ(ktcam_get_focus_mode(h, &mode), KTCAM_OK);
    EXPECT_EQ(mode, 0);
    ASSERT_EQ(ktcam_set_focus_mode(h, 1), KTCAM_OK);
    EXPECT_TRUE(lastPropertyWrite() == (Write{Property::Focus, 1, kt::kFlagAuto}));
    // Mode 2 does not go through the property. It is one byte on selector 5 of the extension unit.
    ASSERT_EQ(ktcam_set_focus_mode(h, 2), KTCAM_OK);
    EXPECT_EQ(lastWrite(5), Bytes{2});
    EXPECT_EQ(ktcam_set_focus_mode(h, 3), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_set_focus_mode_win failed!"));

    // Just the read fails now, while writing still works. The switch to manual goes ahead with
    // position 0, in contrast to exposure mode, which gives up when the present value cannot be
    // read.
    model->failProperty(Property::Focus, true, false);
    ASSERT_EQ(ktcam_set_focus_mode(h, 0), KTCAM_OK);
    EXPECT_TRUE(lastPropertyWrite() == (Write{Property::Focus, 0, kt::kFlagManual})) << "unreadable: position 0";
    model->failProperty(Property::Focus, false, false);

    // This product steps through the relative focus property, with 255 for an increase and 1 for a
    // decrease. The models in AbsoluteFocusStepModels write the Focus property instead.
    ASSERT_EQ(ktcam_increase_focus(h), KTCAM_OK);
    EXPECT_TRUE(lastPropertyWrite() == (Write{Property::FocusRelative, 255, 0x12}));
    ASSERT_EQ(ktcam_decrease_focus(h), KTCAM_OK);
    EXPECT_TRUE(lastPropertyWrite() == (Write{Property::FocusRelative, 1, 0x12}));

    // The first flag removes the camera-control group and leaves the extension unit in place.
    model->setInterfaces(false, true, true);
    reopen();
    EXPECT_EQ(ktcam_set_focus_mode(h, 2), KTCAM_FAILED);
    EXPECT_TRUE(model->transfers().empty()) << "mode 2 still needs the camera-control group";
}

TEST_F(KtcamControls, AbsoluteFocusStepModels)
{
    // For these product ids an increase writes 1 and the decrease after it writes 2, both to Focus
    // itself with the manual flag.
    for (const char *pid : {"0448", "0442", "0878"}) {
        openCamera(pid);
        ASSERT_EQ(ktcam_increase_focus(h), KTCAM_OK) << pid;
        EXPECT_TRUE(lastPropertyWrite() == (Write{Property::Focus, 1, kt::kFlagManual})) << pid;
        ASSERT_EQ(ktcam_decrease_focus(h), KTCAM_OK) << pid;
        EXPECT_TRUE(lastPropertyWrite() == (Write{Property::Focus, 2, kt::kFlagManual})) << pid;
        // Called by hand to finish with this camera before the next one is opened. The framework
        // calls TearDown once more after the test body, so the stale handle is cleared for that
        // call.
        TearDown();
        h = nullptr;
    }
}

TEST_F(KtcamControls, RelativeZoomSendsOnlyTheDirection)
{
    openCamera("2222");
    struct Case { int direction; int32_t sent; };
    // The direction is cut to a signed byte and only its sign is used, as -10, 0 or 10. So 0x80 is
    // -128 and sends -10, and 0x100 has a low byte of 0 and sends 0. The other two arguments, 3
    // and 4, do not show up in what is sent.
    for (Case c : {Case{0x80, -10}, Case{0x100, 0}, Case{5, 10}, Case{-1, -10}}) {
        ASSERT_EQ(ktcam_set_zoom_relative(h, c.direction, 3, 4), KTCAM_OK);
        EXPECT_TRUE(lastPropertyWrite() == (Write{Property::ZoomRelative, c.sent, kt::kFlagRelative})) << c.direction;
    }
    // Digital and speed start at 9, so the zeros expected below must have been written by the
    // call.
    char dir = 0, digital = 9, speed = 9;
    model->putProperty(Property::ZoomRelative, -10, kt::kFlagRelative);
    ASSERT_EQ(ktcam_get_zoom_relative(h, &dir, &digital, &speed), KTCAM_OK);
    EXPECT_EQ(dir, -1);
    EXPECT_EQ(digital, 0);
    EXPECT_EQ(speed, 0);
}

TEST_F(KtcamControls, ExposureAndWhiteBalanceByProduct)
{
    openCamera("00f9");
    // 200000 needs more than 16 bits; cut like the image properties it would come back as 3392.
    ASSERT_EQ(ktcam_set_exposure_time(h, 200000), KTCAM_OK);
    EXPECT_TRUE(lastPropertyWrite() == (Write{Property::Exposure, 200000, kt::kFlagManual}));
    int v = 0;
    ASSERT_EQ(ktcam_get_exposure_time(h, &v), KTCAM_OK);
    EXPECT_EQ(v, 200000) << "all 32 bits";
    ASSERT_EQ(ktcam_set_white_balance_mode(h, 1), KTCAM_OK);
    // For this product the white-balance mode is a property write with the mode in both value and
    // flags: 1 and 1 for automatic, 2 and 2 for manual.
    EXPECT_TRUE(lastPropertyWrite() == (Write{Property::WhiteBalance, 1, 1}));
    ASSERT_EQ(ktcam_get_white_balance_mode(h, &v), KTCAM_OK);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(ktcam_set_white_balance_mode(h, 0), KTCAM_OK);
    EXPECT_TRUE(lastPropertyWrite() == (Write{Property::WhiteBalance, 2, 2}));
    // Selector 8 takes the exposure time on models that use the extension unit, so it must stay
    // unused here.
    EXPECT_TRUE(model->writesTo(8).empty());
    TearDown();

    openCamera("2222");
    // Here the mode is a single byte on selector 14. It is read back as signed, which makes 0xFF
    // come out as -1.
    ASSERT_EQ(ktcam_set_white_balance_mode(h, 1), KTCAM_OK);
    EXPECT_EQ(lastWrite(14), Bytes{1});
    model->putPlain(14, 0xFF);
    ASSERT_EQ(ktcam_get_white_balance_mode(h, &v), KTCAM_OK);
    EXPECT_EQ(v, -1);

    ASSERT_EQ(ktcam_set_exposure_mode(h, 1), KTCAM_OK);
    EXPECT_TRUE(lastPropertyWrite() == (Write{Property::Exposure, 1, kt::kFlagAuto}));
    // The value has more than 16 bits, so the check below shows that the switch to manual carries
    // the present exposure over whole.
    model->putProperty(Property::Exposure, 0x12345, kt::kFlagAuto);
    ASSERT_EQ(ktcam_set_exposure_mode(h, 0), KTCAM_OK);
    EXPECT_TRUE(lastPropertyWrite() == (Write{Property::Exposure, 0x12345, kt::kFlagManual}));
    ASSERT_EQ(ktcam_get_exposure_mode(h, &v), KTCAM_OK);
    EXPECT_EQ(v, 0);
    // If the present exposure cannot be read, there is nothing to carry over, and the switch to
    // manual fails instead of writing a made-up value.
    model->failProperty(Property::Exposure, true, false);
    EXPECT_EQ(ktcam_set_exposure_mode(h, 0), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_set_exposure_mode_win failed!"));
}

TEST_F(KtcamControls, FocusRegionThirdVersionLayout)
{
    openCamera("2222");
    // The block holds the arguments in reverse, each as two bytes with the low one first, and the
    // enable byte last. The last argument, 0x10708, is cut to 0x0708 and leads as 08 07.
    ASSERT_EQ(ktcam_set_focus_region_v3(h, 1, 0x0102, 0x0304, 0x0506, 0x10708), KTCAM_OK);
    EXPECT_EQ(lastWrite(18), (Bytes{0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x01}));
    int e, x, y, w, hh;
    // Read back as unsigned: FF FF is a height of 65535, unlike the image properties, where the
    // same bits mean -1.
    model->putRaw(18, {0xFF, 0xFF, 2, 0, 3, 0, 4, 0, 1});
    ASSERT_EQ(ktcam_get_focus_region_v3(h, &e, &x, &y, &w, &hh), KTCAM_OK);
    EXPECT_EQ(std::vector<int>({e, x, y, w, hh}), std::vector<int>({1, 4, 3, 2, 0xFFFF}));
}

TEST_F(KtcamControls, LedWordsOfOrdinaryCameras)
{
    openCamera("2222");
    // The level goes into the first byte. The last byte packs the first two arguments, 1 in the
    // high half and 2 in the low half, as 0x12.
    ASSERT_EQ(ktcam_set_led(h, 1, 2, 10), KTCAM_OK);
    EXPECT_EQ(lastWrite(17), (Bytes{0x0A, 0x00, 0x00, 0x12}));
    int level = -1;
    ASSERT_EQ(ktcam_get_led(h, 1, 2, &level), KTCAM_OK);
    // A read is a write followed by a read on the same selector: the query repeats 0x12 with the
    // top bit set, giving 0x92, to say which LED is meant.
    EXPECT_EQ(lastWrite(17), (Bytes{0x00, 0x00, 0x00, 0x92}));
    EXPECT_EQ(level, 10);
    int info[6];
    ASSERT_EQ(ktcam_get_led_info(h, &info[0], &info[1], &info[2], &info[3], &info[4], &info[5]), KTCAM_OK);
    EXPECT_EQ(std::vector<int>(info, info + 6), std::vector<int>({2, 4, 0, 100, 50, 1}));
    // The fault hits the Get alone, so the query before it still goes out and the failure must
    // come from the second half of the exchange.
    model->addFault({Op::Get, 17});
    EXPECT_EQ(ktcam_get_led(h, 1, 2, &level), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_led_win failed!"));
}

TEST_F(KtcamControls, E5xxRingLight)
{
    openCamera("e544");
    // On this model all four levels share one block. The addressed one gets 40 at its own
    // position, and the other three bytes are 0xFF.
    ASSERT_EQ(ktcam_set_led(h, 0, 2, 40), KTCAM_OK);
    EXPECT_EQ(lastWrite(17), (Bytes{0xFF, 0xFF, 40, 0xFF}));
    model->clearLogs();
    // The first argument must be 0 and the second must stay within the four positions. Both
    // refusals happen before a transfer is made.
    EXPECT_EQ(ktcam_set_led(h, 1, 2, 40), KTCAM_FAILED);
    EXPECT_EQ(ktcam_set_led(h, 0, 4, 40), KTCAM_FAILED);
    EXPECT_TRUE(model->transfers().empty());
    int level = 0;
    ASSERT_EQ(ktcam_get_led(h, 0, 2, &level), KTCAM_OK);
    EXPECT_EQ(level, 40);

    // One byte for each side, so 0x103 is cut to 3.
    ASSERT_EQ(ktcam_set_e5xx_all_led(h, 1, 2, 0x103, 4), KTCAM_OK);
    EXPECT_EQ(lastWrite(17), (Bytes{1, 2, 3, 4}));
    int u, l, r, d;
    ASSERT_EQ(ktcam_get_e5xx_all_led(h, &u, &l, &r, &d), KTCAM_OK);
    EXPECT_EQ(std::vector<int>({u, l, r, d}), std::vector<int>({1, 2, 3, 4}));
    int info[6];
    ASSERT_EQ(ktcam_get_led_info(h, &info[0], &info[1], &info[2], &info[3], &info[4], &info[5]), KTCAM_OK);
    EXPECT_EQ(std::vector<int>(info, info + 6), std::vector<int>({1, 4, 0, 255, 128, 1}));

    // One segment: read-modify-write of the 9-byte block.
    ASSERT_EQ(ktcam_set_e5xx_led(h, 3, 0, 200), KTCAM_OK);
    // The first byte has one bit for each segment that is on, and eight levels follow. Segment 3
    // is switched off, which leaves bits 0 to 2, or 0x07, and its level 200 lands in byte 4, after
    // the bit byte and segments 0 to 2. The other levels go back as they were read.
    EXPECT_EQ(lastWrite(19), (Bytes{0x07, 10, 20, 30, 200, 50, 60, 70, 80}));
    int on = -1;
    ASSERT_EQ(ktcam_get_e5xx_led(h, 1, &on, &level), KTCAM_OK);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(level, 20);
    model->clearLogs();
    // The values just outside the valid segments 0 to 7.
    for (int index : {8, -1}) {
        EXPECT_EQ(ktcam_set_e5xx_led(h, index, 1, 1), KTCAM_FAILED);
        EXPECT_EQ(ktcam_get_e5xx_led(h, index, &on, &level), KTCAM_FAILED);
    }
    EXPECT_EQ(ktcam_get_e5xx_led(h, 0, nullptr, &level), KTCAM_FAILED);
    EXPECT_TRUE(model->transfers().empty());
    // With the read failing, the setter has no levels for the other segments. Writing anyway would
    // overwrite them.
    model->addFault({Op::Get, 19});
    EXPECT_EQ(ktcam_set_e5xx_led(h, 0, 1, 1), KTCAM_FAILED);
    EXPECT_TRUE(model->writesTo(19).empty()) << "no write after a failed read";
}

TEST_F(KtcamControls, DeviceNameOnlyOnTheNamedModel)
{
    openCamera("1276");
    // Longer than the block can take: of 64 bytes, two are used up by the leading 1 and the
    // length, which leaves 62 for the name. The rest is cut without an error, and the length byte
    // holds the cut length.
    const std::string name(70, 'n');
    ASSERT_EQ(ktcam_set_device_name(h, name.c_str()), KTCAM_OK);
    EXPECT_EQ(lastWrite(5), (Bytes{0x01, 0x12}));
    const Bytes block = lastWrite(1);
    ASSERT_EQ(block.size(), 64u);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[1], 62);
    EXPECT_EQ(block[63], 'n') << "62 characters fill the block";
    EXPECT_EQ(model->deviceName(), std::string(62, 'n'));
    ASSERT_EQ(ktcam_set_device_name(h, "Bench"), KTCAM_OK);
    // Five characters fill bytes 2 to 6, so byte 7 is the first unused one.
    EXPECT_EQ(lastWrite(1)[7], 0xFF) << "unused bytes stay 0xFF";
    EXPECT_EQ(model->deviceName(), "Bench");
    // The third number limits the fault to transfers of that length, 64 bytes for the name block
    // and 2 bytes for selector 5.
    model->addFault({Op::Set, 1, 64});
    EXPECT_EQ(ktcam_set_device_name(h, "Bench"), KTCAM_FAILED);
    // The two failure lines differ in the space before the exclamation mark, and each is matched
    // as it is logged.
    EXPECT_TRUE(has("XU 1 set failed !"));
    model->addFault({Op::Set, 5, 2});
    EXPECT_EQ(ktcam_set_device_name(h, "Bench"), KTCAM_FAILED);
    EXPECT_TRUE(has("XU 5 set failed!"));
    TearDown();

    openCamera("2222");
    // Any other product id is refused before the camera is addressed.
    EXPECT_EQ(ktcam_set_device_name(h, "Bench"), KTCAM_FAILED);
    EXPECT_TRUE(model->transfers().empty());
}

// The paced model streams so that its capture object exists.
class KtcamPacing : public ktest::SimulatedCameraTest
{
protected:
    // Opens the camera, starts streaming and switches to manual exposure, since automatic exposure
    // has no pacing. An ASSERT that fails here returns from this helper only, not from the test
    // that called it.
    void start(const char *pid)
    {
        openCamera(pid);
        const CaptureContext c = ktest::context(m_path.c_str(), 640, 480, KTCAM_CAPTURE_MJPEG, 30);
        ASSERT_EQ(ktcam_set_capture_context(h, &c), KTCAM_OK);
        // interval() goes through this pointer without a check, so a missing capture object must
        // end the set-up.
        ASSERT_TRUE(h->capture);
        ASSERT_EQ(ktcam_set_exposure_mode(h, 0), KTCAM_OK);
    }
    // May be called only while the camera has a capture object, that is after start().
    int interval() { return h->capture->frameInterval(); }
};

TEST_F(KtcamPacing, ManualExposureSetsTheInterval)
{
    start("1448");
    EXPECT_EQ(h->exposureMax, 20000) << "the cache was filled at open";
    EXPECT_FLOAT_EQ(h->pacingFactor, 0.25f);
    struct Case { int exposure; int interval; };
    // The interval is the exposure time times the factor 0.25, and small results count as no
    // pacing: 252 gives 63, which is kept, while 248 gives 62, which becomes 0.
    for (Case c : {Case{300, 75}, Case{252, 63}, Case{248, 0}, Case{0, 0}}) {
        ASSERT_EQ(ktcam_set_exposure_time(h, c.exposure), KTCAM_OK);
        EXPECT_EQ(interval(), c.interval) << c.exposure;
    }
    // Long exposure counts only at the maximum exposure time.
    ASSERT_EQ(ktcam_set_exposure_time(h, 400), KTCAM_OK);
    // The exposure is 400, not the maximum of 20000, so the long exposure is left out and the
    // interval stays at 400 * 0.25 = 100.
    ASSERT_EQ(ktcam_set_long_exposure_time(h, 1000), KTCAM_OK);
    EXPECT_EQ(interval(), 100);
    ASSERT_EQ(ktcam_set_exposure_time(h, 20000), KTCAM_OK);
    ASSERT_EQ(ktcam_set_long_exposure_time(h, 1000), KTCAM_OK);
    // Now the exposure is at its maximum and both parts count: 20000 * 0.25 + 1000 * 0.25.
    EXPECT_EQ(interval(), 5000 + 250);
    ASSERT_EQ(ktcam_set_exposure_time(h, 20000), KTCAM_OK);
    EXPECT_EQ(h->longExposureTime, 0) << "a new exposure time drops the long exposure";
    EXPECT_EQ(interval(), 5000);

    // The camera is in manual mode already. Setting the same mode again still clears the cached
    // exposure, and the pacing with it.
    ASSERT_EQ(ktcam_set_exposure_mode(h, 0), KTCAM_OK);
    EXPECT_EQ(h->exposureTime, 0);
    EXPECT_EQ(interval(), 0) << "any mode change zeroes the cache";
    ASSERT_EQ(ktcam_set_exposure_time(h, 400), KTCAM_OK);
    ASSERT_EQ(ktcam_set_exposure_mode(h, 1), KTCAM_OK);
    ASSERT_EQ(ktcam_set_exposure_time(h, 400), KTCAM_OK);
    EXPECT_EQ(interval(), 0) << "automatic exposure is never paced";

    // A refused setter leaves the cache as it was.
    ASSERT_EQ(ktcam_set_exposure_mode(h, 0), KTCAM_OK);
    ASSERT_EQ(ktcam_set_exposure_time(h, 400), KTCAM_OK);
    // The cache may change only after the camera has taken the value. Had it been updated first,
    // the interval would now be 250 for an exposure the camera does not have.
    model->addFault({Op::Set, 8});
    EXPECT_EQ(ktcam_set_exposure_time(h, 1000), KTCAM_FAILED);
    EXPECT_EQ(h->exposureTime, 400);
    EXPECT_EQ(interval(), 100);
}

TEST_F(KtcamPacing, UnpacedModelsKeepNoInterval)
{
    // With the factor of the paced model, 4000 would give an interval of 1000, so the 0 here means
    // that these products are not paced at all.
    for (const char *pid : {"1276", "2222"}) {
        start(pid);
        ASSERT_EQ(ktcam_set_exposure_time(h, 4000), KTCAM_OK) << pid;
        EXPECT_EQ(interval(), 0) << pid;
        TearDown();
        h = nullptr;
    }
}

} // namespace

// The generated picture follows the camera's exposure time, gain and
// white-balance gains, as a real sensor's would.
TEST_F(KtcamControls, PictureToneFollowsExposureGainAndWhiteBalance)
{
    openCamera("2222");
    // Asks the model again at each use, so every check sees the state after the latest setter.
    const auto tone = [this] { return model->pictureTone(); };
    EXPECT_DOUBLE_EQ(tone().brightness, 1.0) << "power-on state is neutral";
    EXPECT_EQ(tone().redShift, 0);
    EXPECT_EQ(tone().blueShift, 0);

    // Brightness is relative to an exposure time of 300 at gain 0: 600 doubles it, 150 halves it,
    // and a gain of 50 doubles it as well. It is bounded at both ends: a time of 1 would give
    // about 0.003 and is held at 0.05, and 20000 with gain 100 is held at 4.
    struct Case
    {
        int time, gain;
        double brightness;
    } cases[] = {{600, 0, 2.0}, {150, 0, 0.5}, {300, 50, 2.0}, {1, 0, 0.05}, {20000, 100, 4.0}};
    for (const Case &c : cases) {
        ASSERT_EQ(ktcam_set_exposure_time(h, c.time), KTCAM_OK);
        ASSERT_EQ(ktcam_set_exposure_gain(h, c.gain), KTCAM_OK);
        EXPECT_NEAR(tone().brightness, c.brightness, 1e-9) << c.time << " " << c.gain;
    }

    // Automatic white balance keeps the picture neutral whatever the gains.
    ASSERT_EQ(ktcam_set_white_balance_component_red(h, 512), KTCAM_OK);
    EXPECT_EQ(tone().redShift, 0) << "automatic";
    ASSERT_EQ(ktcam_set_white_balance_mode(h, 0), KTCAM_OK);
    // The red gain is sent again now that manual mode is on, because that is the state in which it
    // may tint the picture.
    ASSERT_EQ(ktcam_set_white_balance_component_red(h, 512), KTCAM_OK);
    ASSERT_EQ(ktcam_set_white_balance_component_blue(h, 0), KTCAM_OK);
    // Green is still at its power-on gain of 256. Red stands 256 above it and gives 64, and blue
    // stands 256 below it and gives -64.
    EXPECT_EQ(tone().redShift, 64);
    EXPECT_EQ(tone().blueShift, -64);
    ASSERT_EQ(ktcam_set_white_balance_component_red(h, 1023), KTCAM_OK);
    // On the same scale, 1023 against 256 would come to about 191, so the upper bound of 100
    // applies.
    EXPECT_EQ(tone().redShift, 100) << "bounded";
    // Red against green, not against a fixed level.
    ASSERT_EQ(ktcam_set_white_balance_component_green(h, 1023), KTCAM_OK);
    EXPECT_EQ(tone().redShift, 0);
    // Back to automatic: balanced gains, read back as such, and no tint.
    ASSERT_EQ(ktcam_set_white_balance_mode(h, 1), KTCAM_OK);
    int red = 0;
    ASSERT_EQ(ktcam_get_white_balance_component_red(h, &red), KTCAM_OK);
    // The last gain written was 1023. Going to automatic puts it back to 256, the power-on value,
    // and the getter reports that.
    EXPECT_EQ(red, 256);
    EXPECT_EQ(tone().blueShift, 0);

    // Flip and mirror turn the picture.
    EXPECT_FALSE(tone().flip || tone().mirror);
    ASSERT_EQ(ktcam_set_flip(h, 1), KTCAM_OK);
    // Both are checked after setting one, so a flip that reached the mirror selector would be
    // noticed.
    EXPECT_TRUE(tone().flip && !tone().mirror);
    ASSERT_EQ(ktcam_set_mirror(h, 1), KTCAM_OK);
    EXPECT_TRUE(tone().mirror);
    ASSERT_EQ(ktcam_set_flip(h, 0), KTCAM_OK);
    EXPECT_FALSE(tone().flip);
}
