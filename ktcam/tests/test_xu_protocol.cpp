// The bytes that reach a simulated camera's extension unit for the plain
// selectors, the selector-16 word and the selector-7 block, what the replies
// read as (widths, signs, echo and length checks), and the failure lines.
#include <functional>

#include "CameraHandle.h"
#include "ControlDevice.h"
#include "ControlTestSupport.h"
#include "XuProtocol.h"

namespace {

using ktest::Bytes;
using ktest::block60;
using Op = kt::SimulatedDeviceModel::Op;

// One row of the write table. The call must return KTCAM_OK, and the bytes are compared as a whole
// vector, so a wrong length fails just as a wrong value does.
struct WireCase
{
    const char *what;
    // A std::function rather than a plain function pointer, because the bezier row captures its
    // curve data.
    std::function<int(CameraHandle *)> call;
    int selector;
    Bytes bytes; // the last write to the selector
};

// Opens the simulated camera before each test, so a test body starts with a usable handle and can
// preset replies or faults on the model.
class KtcamXuWire : public ktest::SimulatedCameraTest
{
protected:
    void SetUp() override { openCamera("2222"); }
};

// Runs each setter through the public call and looks at what arrived at the selector. The table
// covers three encodings: plain integers at the selector's width, the 4-byte word on selector 16,
// and the 60-byte block on selector 7.
TEST_F(KtcamXuWire, WritesSendTheExpectedBytes)
{
    // 30 points of two bytes each. Each byte equals its index, so a shifted or reordered copy
    // would show in the comparison.
    std::vector<uint8_t> curve(60);
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = static_cast<uint8_t>(i);
    // The block header is 1, the block type, 0 for a write, 0, and the payload length. The payload
    // starts at byte 5. Length 50 means 25 points, so curve bytes 0 to 49 land in block bytes 5 to
    // 54 and the last five points are dropped.
    Bytes bezier = block60({1, 2, 0, 0, 50});
    std::copy(curve.begin(), curve.begin() + 50, bezier.begin() + 5);

    const WireCase cases[] = {
        // plain selectors, little-endian at their widths
        {"mirror 1", [](CameraHandle *c) { return ktcam_set_mirror(c, 1); }, 3, {0x01, 0x00}},
        {"flip 1", [](CameraHandle *c) { return ktcam_set_flip(c, 1); }, 2, {0x01, 0x00}},
        {"power line 300", [](CameraHandle *c) { return ktcam_set_power_line_frequency(c, 300); }, 13, {0x2C}},
        {"defog", [](CameraHandle *c) { return ktcam_set_defog(c, 1); }, 15, {0x01}},
        {"exposure time", [](CameraHandle *c) { return ktcam_set_exposure_time(c, 200000); }, 8,
         {0x40, 0x0D, 0x03, 0x00}},
        {"long exposure", [](CameraHandle *c) { return ktcam_set_long_exposure_time(c, 1000); }, 9,
         {0xE8, 0x03, 0x00, 0x00}},
        {"red gain", [](CameraHandle *c) { return ktcam_set_white_balance_component_red(c, 0x01020304); }, 10,
         {0x04, 0x03, 0x02, 0x01}},
        {"blue gain", [](CameraHandle *c) { return ktcam_set_white_balance_component_blue(c, -2); }, 12,
         {0xFE, 0xFF, 0xFF, 0xFF}},
        {"focus curve test", [](CameraHandle *c) { return ktcam_focus_cure_test(c); }, 4, {0x02}},
        {"focus curve check", [](CameraHandle *c) { return ktcam_focus_cure_check(c); }, 4, {0x03}},
        {"focus region v1 keeps low bytes", [](CameraHandle *c) { return ktcam_set_focus_region_v1(c, 0x180, 0x120); },
         6, {0x20, 0x80}},
        // selector-16 words
        {"drc 5", [](CameraHandle *c) { return ktcam_set_drc(c, 5); }, 16, {0x05, 0x00, 0x00, 0x30}},
        {"auto-focus range 100..200", [](CameraHandle *c) { return ktcam_set_auto_focus_range(c, 100, 200); }, 16,
         {0x64, 0x00, 0x19, 0xD0}},
        {"focus region v2", [](CameraHandle *c) { return ktcam_set_focus_region_v2(c, 1, 2, 10, 20); }, 16,
         {0x14, 0x0A, 0x12, 0x60}},
        {"exposure region w/h", [](CameraHandle *c) { return ktcam_set_auto_exposure_region(c, 1, 2, 100, 50); }, 16,
         {0x32, 0x80, 0x0C, 0x08}},
        {"exposure region wraps at 8192",
         [](CameraHandle *c) { return ktcam_set_auto_exposure_region(c, 0, 0, 8192 + 100, 8192 + 50); }, 16,
         {0x32, 0x80, 0x0C, 0x08}},
        {"scene keeps 26 bits", [](CameraHandle *c) { return ktcam_set_scene(c, 0x7FFFFFFF); }, 16,
         {0xFF, 0xFF, 0xFF, 0x23}},
        {"zoom speed", [](CameraHandle *c) { return ktcam_set_zoom_speed(c, 7); }, 16, {0x07, 0x00, 0x00, 0x90}},
        {"gain unit", [](CameraHandle *c) { return ktcam_set_exposure_gain_unit(c, 1); }, 16,
         {0x01, 0x00, 0x00, 0xC0}},
        {"windows version", [](CameraHandle *c) { return ktcam_set_windows_version(c, 10); }, 16,
         {0x0A, 0x00, 0x00, 0xB0}},
        // selector-7 blocks
        {"focus speed 3", [](CameraHandle *c) { return ktcam_set_focus_speed(c, 3); }, 7,
         block60({1, 15, 0, 0, 1, 3})},
        {"cac level", [](CameraHandle *c) { return ktcam_set_cac_level(c, 0x01020304); }, 7,
         block60({1, 16, 0, 0, 4, 4, 3, 2, 1})},
        {"contrast enhancement -1", [](CameraHandle *c) { return ktcam_set_contrast_enhancement(c, -1); }, 7,
         block60({1, 14, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"target temperature -5", [](CameraHandle *c) { return ktcam_set_target_temperature(c, -5); }, 7,
         block60({1, 6, 0, 0, 2, 1, 5})},
        {"detect interval", [](CameraHandle *c) { return ktcam_set_detect_temperature_interval(c, 0x1234); }, 7,
         block60({1, 7, 0, 0, 2, 0x34, 0x12})},
        {"gpio", [](CameraHandle *c) { return ktcam_set_gpio(c, 3, 1); }, 7, block60({1, 5, 0, 0, 2, 3, 1})},
        {"external exposure", [](CameraHandle *c) { return ktcam_set_external_exposure(c, 0x1FF); }, 7,
         block60({1, 12, 0, 0, 1, 0xFF})},
        {"external exposure status", [](CameraHandle *c) { return ktcam_set_external_exposure_status(c, 1); }, 7,
         block60({1, 13, 0, 0, 1, 1})},
        {"exposure region v2", [](CameraHandle *c) { return ktcam_set_auto_exposure_region_v2(c, 1, 0x10203, 2, 3, 4); },
         7, block60({1, 10, 0, 0, 9, 1, 0x03, 0x02, 2, 0, 3, 0, 4, 0})},
        {"white-balance region v2", [](CameraHandle *c) { return ktcam_set_auto_whitebalance_region_v2(c, 0, 5, 6, 7, 8); },
         7, block60({1, 11, 0, 0, 9, 0, 5, 0, 6, 0, 7, 0, 8, 0})},
        {"gamma mode", [](CameraHandle *c) { return ktcam_set_gamma_mode(c, 3); }, 7, block60({1, 1, 0, 0, 1, 3})},
        {"sharpness enhancement", [](CameraHandle *c) { return ktcam_set_sharpness_enhancement(c, 7); }, 7,
         block60({1, 3, 0, 0, 1, 7})},
        {"high performance", [](CameraHandle *c) { return ktcam_set_high_performance_mode(c, 1); }, 7,
         block60({1, 4, 0, 0, 1, 1})},
        {"bezier of 30 points sends 25",
         [&curve](CameraHandle *c) { return ktcam_set_gamma_bezier_curve(c, curve.data(), 30); }, 7, bezier},
    };
    for (const WireCase &c : cases) {
        // Many rows share selector 16 or 7, so each row starts with cleared logs and is judged by
        // its own write.
        model->clearLogs();
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's
        // label tells which one it was.
        EXPECT_EQ(c.call(h), KTCAM_OK) << c.what;
        EXPECT_EQ(lastWrite(c.selector), c.bytes) << c.what;
    }
}

// A region takes two words, x/y first and then w/h. The setter sends the second even when the
// first fails and returns the second's result, so a failed x/y write shows up in the log and not
// in the return value.
TEST_F(KtcamXuWire, RegionSetterWritesBothWordsAndReturnsTheSecondResult)
{
    model->addFault({Op::Set, 16, 4, 0, 1}); // the x/y word fails
    EXPECT_EQ(ktcam_set_auto_whitebalance_region(h, 10, 20, 30, 40), KTCAM_OK);
    EXPECT_TRUE(has("ktcam_set_auto_whitebalance_region_win set xy failed!"));
    // The w/h word arrived despite the failed x/y word: width 30 sits above the low 13 bits and
    // height 40 in them.
    EXPECT_EQ(model->word(1, 1), (30u << 13) | 40u);
    int x, y, w, hh;
    // The failed write left no 10, 20 to read back, so x/y is stored directly, with values that
    // differ from the setter's arguments.
    model->putWord(1, 0, (7u << 13) | 9u);
    // ASSERT, because the four variables are uninitialised until the getter succeeds.
    ASSERT_EQ(ktcam_get_auto_whitebalance_region(h, &x, &y, &w, &hh), KTCAM_OK);
    EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({7, 9, 30, 40}));

    // The opposite case: x/y succeeds and w/h fails, and now the setter reports failure. The
    // getter likewise fails when its second read does.
    model->addFault({Op::Set, 16, 4, 1, 1}); // the w/h word fails
    EXPECT_EQ(ktcam_set_auto_exposure_region(h, 1, 2, 3, 4), KTCAM_FAILED);
    model->addFault({Op::Get, 16, 4, 1, 1});
    EXPECT_EQ(ktcam_get_auto_exposure_region(h, &x, &y, &w, &hh), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_auto_exposure_region_win get wh failed!"));
}

// Reading a word takes two steps: a request word naming the type is written to selector 16, then
// the reply is read from the same selector. The last write is therefore the request, even in a
// getter.
TEST_F(KtcamXuWire, WordReadsSendTheRequestWordFirst)
{
    int state = -1;
    model->putWord(10, 0, 3);
    ASSERT_EQ(ktcam_get_focus_state(h, &state), KTCAM_OK);
    EXPECT_EQ(state, 3);
    // Type 10 doubled is 20, and 20 << 27 is 0xA0000000. Bit 26 marks a read, which gives
    // 0xA4000000, low byte first.
    EXPECT_EQ(lastWrite(16), (Bytes{0x00, 0x00, 0x00, 0xA4}));

    // One getter with the custom type it must ask for. The stored word and the expected result are
    // separate fields, though they are equal in these rows.
    struct Read { const char *what; std::function<int(CameraHandle *, int *)> call; int type; uint32_t stored; int expected; };
    const Read reads[] = {
        {"scene", ktcam_get_scene, 2, 0x3FFFFFF, 0x3FFFFFF},
        {"drc", ktcam_get_drc, 3, 4, 4},
        {"cac", ktcam_get_cac, 4, 1, 1},
        {"ldci", ktcam_get_ldci, 5, 2, 2},
        {"user id", ktcam_get_user_id, 7, 123456, 123456},
        {"bayer", ktcam_get_bayer_shp, 8, 9, 9},
        {"zoom speed", ktcam_get_zoom_speed, 9, 5, 5},
        {"gain unit", ktcam_get_exposure_gain_unit, 12, 2, 2},
    };
    for (const Read &r : reads) {
        model->putWord(r.type, 0, r.stored);
        int v = -1;
        ASSERT_EQ(r.call(h, &v), KTCAM_OK) << r.what;
        EXPECT_EQ(v, r.expected) << r.what;
    }

    int min = 0, max = 0;
    // The maximum is in the upper 13-bit field and the minimum in the lower one, the same layout
    // the range setter writes.
    model->putWord(13, 0, (200u << 13) | 100u);
    ASSERT_EQ(ktcam_get_auto_focus_range(h, &min, &max), KTCAM_OK);
    EXPECT_EQ(min, 100);
    EXPECT_EQ(max, 200);
    int enable, mode, x, y;
    // From the top: enable in bit 20, mode from bit 16, x in bits 8 to 15, y in the low byte.
    // 0x126014 splits into 1, 2, 0x60 and 0x14. The mask keeps the 26 value bits and changes
    // nothing here.
    model->putWord(6, 0, 0x00126014 & 0x3FFFFFF);
    ASSERT_EQ(ktcam_get_focus_region_v2(h, &enable, &mode, &x, &y), KTCAM_OK);
    EXPECT_EQ(std::vector<int>({enable, mode, x, y}), std::vector<int>({1, 2, 0x60, 0x14}));

    // Filled beforehand so that untouched bytes can be recognised. The getter adds no terminator,
    // which is why the string below is built with an explicit length of 4.
    char suffix[4] = {'x', 'y', 'z', 'w'};
    ASSERT_EQ(ktcam_get_model_suffix(h, suffix), KTCAM_OK);
    EXPECT_EQ(std::string(suffix, 4), "Cyzw") << "one character, nothing else written";

    // A failed read leaves two lines, one from the shared word reader and one naming the getter
    // that called it.
    model->addFault({Op::Get, 16, 4, 0, 1});
    EXPECT_EQ(ktcam_get_scene(h, &x), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_control_eu16_get get failed!"));
    EXPECT_TRUE(has("ktcam_get_scene_win failed!"));
}

// Each plain command-word control: its custom type in the word written
// (bits 27-31 the type doubled, sub-function 0, the value's low 26 bits),
// the setter's argument label and the operations' own names.
TEST_F(KtcamXuWire, WordControlsCarryTheirTypesAndNames)
{
    // The stem builds the expected log names for both directions, and the label is the argument
    // name the setter prints.
    struct Case
    {
        const char *stem;
        std::function<int(CameraHandle *, int)> set;
        std::function<int(CameraHandle *, int *)> get;
        int type;
        const char *label;
    };
    const Case cases[] = {
        {"scene", ktcam_set_scene, ktcam_get_scene, 2, "flag"},
        {"drc", ktcam_set_drc, ktcam_get_drc, 3, "value"},
        {"cac", ktcam_set_cac, ktcam_get_cac, 4, "enable"},
        {"ldci", ktcam_set_ldci, ktcam_get_ldci, 5, "enable"},
        {"user_id", ktcam_set_user_id, ktcam_get_user_id, 7, "userId"},
        {"bayer_shp", ktcam_set_bayer_shp, ktcam_get_bayer_shp, 8, "enable"},
    };
    for (const Case &c : cases) {
        const std::string name = c.stem;
        model->clearLogs();
        // 0x7C000201 has bits 26 to 30 set above the value field. If they were not masked off they
        // would alter the type bits and the read flag. The word must carry 0x201, while the log
        // line shows the argument as the caller passed it.
        ASSERT_EQ(c.set(h, 0x7C000201), KTCAM_OK) << name;
        EXPECT_TRUE(has("ktcam_set_" + name + "_win, " + c.label + "=" + std::to_string(0x7C000201))) << name;
        // For scene, type 2 gives 4 << 27 = 0x20000000, so the word is 0x20000201 and the bytes
        // are 01 02 00 20.
        const uint32_t word = (static_cast<uint32_t>(c.type * 2) << 27) | 0x201;
        EXPECT_EQ(lastWrite(16), (Bytes{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                                        static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)}))
            << name;
        EXPECT_EQ(model->word(c.type, 0), 0x201u) << name;
        int v = -1;
        ASSERT_EQ(c.get(h, &v), KTCAM_OK) << name;
        EXPECT_EQ(v, 0x201) << name;
        EXPECT_TRUE(has("ktcam_get_" + name + "_win")) << name;
        EXPECT_EQ(c.get(h, nullptr), KTCAM_FAILED) << name;
        // The fault is used up by the read that follows. Otherwise the next row's getter, which
        // uses the same selector, would fail its ASSERT.
        model->addFault({Op::Get, 16, 4, 0, 1});
        EXPECT_EQ(c.get(h, &v), KTCAM_FAILED) << name;
        EXPECT_TRUE(has("ktcam_get_" + name + "_win failed!")) << name;
        EXPECT_EQ(c.set(nullptr, 1), KTCAM_FAILED) << name;
        EXPECT_EQ(c.get(nullptr, &v), KTCAM_FAILED) << name;
    }
}

// Plain reads are sign-extended from the selector's width: 0xC8 in one byte is 200 - 256 = -56,
// and 0x8000 in two bytes is -32768. Four-byte values pass through unchanged.
TEST_F(KtcamXuWire, PlainReadsWidenWithTheirSign)
{
    struct Read { const char *what; std::function<int(CameraHandle *, int *)> call; int selector; int32_t stored; int expected; };
    const Read reads[] = {
        {"power line 0xC8", ktcam_get_power_line_frequency, 13, 0xC8, -56},
        {"defog 0xFF", ktcam_get_defog, 15, 0xFF, -1},
        {"flip 0x8000", ktcam_get_flip, 2, 0x8000, -32768},
        {"mirror 1", ktcam_get_mirror, 3, 1, 1},
        {"version, 4 bytes as is", ktcam_get_version, 1, 0x7F010203, 0x7F010203},
        {"extended focus mode", ktcam_get_focus_mode_ex, 5, 2, 2},
        {"green gain", ktcam_get_white_balance_component_green, 11, 70000, 70000},
        {"long exposure", ktcam_get_long_exposure_time, 9, -1, -1},
    };
    for (const Read &r : reads) {
        model->putPlain(r.selector, r.stored);
        // A start value that no row expects, so a getter that returned success without storing
        // would be caught.
        int v = 12345;
        ASSERT_EQ(r.call(h, &v), KTCAM_OK) << r.what;
        EXPECT_EQ(v, r.expected) << r.what;
    }
    int x = 0, y = 0;
    // Both coordinates share one 16-bit value, x in the high byte and y in the low byte. They are
    // read as unsigned, so 0x80 gives 128 and not -128.
    model->putPlain(6, 0x8010);
    ASSERT_EQ(ktcam_get_focus_region_v1(h, &x, &y), KTCAM_OK);
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 16);

    // A failed 2-byte read stores nothing.
    int v = 77;
    model->addFault({Op::Get, 2, 0, 0, 1});
    EXPECT_EQ(ktcam_get_flip(h, &v), KTCAM_FAILED);
    EXPECT_EQ(v, 77);
    EXPECT_TRUE(has("ktcam_control_ext_get_win failed, xuid=2"));
    EXPECT_EQ(ktcam_get_flip(h, nullptr), KTCAM_FAILED);
}

// Calls the plain-selector layer directly, below the public functions, since those have no way to
// pass an arbitrary number.
TEST_F(KtcamXuWire, UnsupportedPlainNumbersAreRefusedWithoutTransfer)
{
    kt::ExtensionUnit *xu = h->control->extensionUnit();
    // ASSERT, because the calls below need a real extension unit to show that the number itself is
    // refused.
    ASSERT_TRUE(xu);
    // 7 and 16 do exist on the camera but carry blocks and words, so the plain integer path must
    // refuse them as well.
    for (int feature : {0, 7, 16, 18, 19, 20, 250}) {
        int32_t v = 0;
        EXPECT_EQ(kt::XuProtocol::euSet(xu, feature, 1), KTCAM_FAILED) << feature;
        EXPECT_EQ(kt::XuProtocol::euGet(xu, feature, &v), KTCAM_FAILED) << feature;
    }
    // The number is checked before anything is sent, so a refused call leaves no trace on the
    // device.
    EXPECT_TRUE(model->transfers().empty());
    EXPECT_TRUE(has("ktcam_control_eu_set failed, unsupport eu type!"));
    EXPECT_TRUE(has("ktcam_control_eu_get failed, unsupport eu type!"));
}

// A block getter writes a request with byte 2 set to 1, reads the block back, and accepts it when
// the reply repeats the requested type and has the length the getter expects.
TEST_F(KtcamXuWire, BlockReadsCheckEchoAndLength)
{
    int speed = -1;
    ASSERT_EQ(ktcam_get_focus_speed(h, &speed), KTCAM_OK);
    EXPECT_EQ(speed, 5);
    EXPECT_EQ(lastWrite(7), block60({1, 15, 1, 0}));

    // The wrong type is caught in the shared block reader, and the getter then adds its own line.
    // Without this check, another control's value could be taken for the focus speed.
    model->corruptNextEcho(); // answers block type 14
    EXPECT_EQ(ktcam_get_focus_speed(h, &speed), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_control_eu7_get get wrong data!"));
    EXPECT_TRUE(has("ktcam_get_focus_speed_win get failed!"));

    // The type is right but the payload has two bytes where focus speed has one, so the getter
    // itself refuses it.
    model->putBlock(15, {5, 6});
    EXPECT_EQ(ktcam_get_focus_speed(h, &speed), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_focus_speed_win len error!"));

    struct Read { const char *what; std::function<int(CameraHandle *, int *)> call; int type; Bytes payload; int expected; };
    // Decoding differs by control. Four-byte payloads are little-endian and signed, external
    // exposure is one unsigned byte (0xFE is 254), and temperatures are a sign byte followed by a
    // magnitude, so 1, 12 reads as -12.
    const Read reads[] = {
        {"cac level", ktcam_get_cac_level, 16, {0x04, 0x03, 0x02, 0x01}, 0x01020304},
        {"contrast enhancement", ktcam_get_contrast_enhancement, 14, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {"distance", ktcam_get_distance, 9, {0x39, 0x30, 0, 0}, 12345},
        {"external exposure", ktcam_get_external_exposure, 12, {0xFE}, 254},
        {"external status", ktcam_get_external_exposure_status, 13, {1}, 1},
        {"interval", ktcam_get_detect_temperature_interval, 7, {0x34, 0x12}, 0x1234},
        {"target temperature -12", ktcam_get_target_temperature, 6, {1, 12}, -12},
        {"current temperature", ktcam_get_current_temperature, 8, {0, 37}, 37},
        {"gamma mode", ktcam_get_gamma_mode, 1, {2}, 2},
        {"sharpness enhancement", ktcam_get_sharpness_enhancement, 3, {4}, 4},
        {"high performance", ktcam_get_high_performance_mode, 4, {1}, 1},
    };
    for (const Read &r : reads) {
        model->putBlock(r.type, r.payload);
        int v = -99;
        ASSERT_EQ(r.call(h, &v), KTCAM_OK) << r.what;
        EXPECT_EQ(v, r.expected) << r.what;
    }

    int v = 0;
    // Two bytes cannot fill the four-byte value, and the reply is refused rather than padded.
    model->putBlock(16, {1, 2});
    EXPECT_EQ(ktcam_get_cac_level(h, &v), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_cac_level_win len error!"));
    model->addFault({Op::Get, 7, 0, 0, 1});
    EXPECT_EQ(ktcam_get_target_temperature(h, &v), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_target_temperature_win failed!"));
    model->putBlock(3, {4, 5}); // byte 4 must be exactly 1
    EXPECT_EQ(ktcam_get_sharpness_enhancement(h, &v), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_sharpness_enhancement_win, get wrong data!"));
    model->putBlock(1, {2, 3}); // gamma mode length must be below 2
    EXPECT_EQ(ktcam_get_gamma_mode(h, &v), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_gamma_mode_win, get wrong data!"));
    EXPECT_EQ(ktcam_get_gamma_mode(h, nullptr), KTCAM_FAILED);
}

// Plain selectors get their range from one range query, while selector-7 controls ask for each of
// the four values with its own block request, told apart by byte 3. Callers see the same four
// outputs either way.
TEST_F(KtcamXuWire, RangesComeBackAsMinMaxDefaultStep)
{
    struct RangeCase { const char *what; std::function<int(CameraHandle *, int *, int *, int *, int *)> call; std::vector<int> expected; };
    const RangeCase cases[] = {
        {"exposure time", ktcam_get_exposure_time_range, {1, 20000, 300, 1}},
        {"long exposure", ktcam_get_long_exposure_time_range, {0, 60000, 0, 1}},
        {"red gain", ktcam_get_white_balance_component_red_range, {0, 1023, 256, 1}},
        {"focus speed", ktcam_get_focus_speed_range, {1, 10, 5, 1}},
        {"cac level", ktcam_get_cac_level_range, {0, 7, 2, 1}},
        {"contrast enhancement", ktcam_get_contrast_enhancement_range, {0, 100, 0, 1}},
        {"target temperature", ktcam_get_target_temperature_range, {-20, 60, 25, 1}},
        {"interval", ktcam_get_detect_temperature_interval_range, {100, 60000, 1000, 100}},
    };
    for (const RangeCase &c : cases) {
        int v[4] = {-7, -7, -7, -7};
        ASSERT_EQ(c.call(h, &v[0], &v[1], &v[2], &v[3]), KTCAM_OK) << c.what;
        EXPECT_EQ(std::vector<int>(v, v + 4), c.expected) << c.what;
        // One null output fails the whole call, even though the other three could be filled.
        EXPECT_EQ(c.call(h, &v[0], nullptr, &v[2], &v[3]), KTCAM_FAILED) << c.what;
    }
    // The last row's call with a null output ran after its good call, yet the step request is
    // still the last write. The null check therefore comes before any request.
    EXPECT_EQ(lastWrite(7), block60({1, 7, 1, 4})) << "the step is asked last";

    // The first failed read ends the query; earlier outputs stay written.
    int v[4] = {-7, -7, -7, -7};
    // The minimum is read and the maximum fails, so the first output holds 0 and the other three
    // keep -7.
    model->addFault({Op::Get, 7, 0, 1, 1});
    EXPECT_EQ(ktcam_get_cac_level_range(h, &v[0], &v[1], &v[2], &v[3]), KTCAM_FAILED);
    EXPECT_EQ(std::vector<int>(v, v + 4), std::vector<int>({0, -7, -7, -7}));
    EXPECT_TRUE(has("ktcam_get_cac_level_range_win get max failed!"));

    // A range without values leaves the outputs alone but succeeds.
    model->putRange(9, kt::XuRange{});
    int r[4] = {-7, -7, -7, -7};
    EXPECT_EQ(ktcam_get_long_exposure_time_range(h, &r[0], &r[1], &r[2], &r[3]), KTCAM_OK);
    EXPECT_EQ(std::vector<int>(r, r + 4), std::vector<int>({-7, -7, -7, -7}));
    model->addFault({Op::Range, 8});
    EXPECT_EQ(ktcam_get_exposure_time_range(h, &r[0], &r[1], &r[2], &r[3]), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_control_ext_get_range_win failed, xuid 8"));

    int xs[8];
    // The stored range lists the step before the default, while the results come out as minimum,
    // maximum, default, step. Each 16-bit entry splits into x (high byte) and y (low byte), so
    // 0x7F3F becomes 0x7F, 0x3F.
    model->putRange(6, {true, 0x0102, 0x7F3F, 0x0101, true, 0x4020});
    ASSERT_EQ(ktcam_get_focus_region_range(h, &xs[0], &xs[1], &xs[2], &xs[3], &xs[4], &xs[5], &xs[6], &xs[7]),
              KTCAM_OK);
    EXPECT_EQ(std::vector<int>(xs, xs + 8), std::vector<int>({1, 2, 0x7F, 0x3F, 0x40, 0x20, 1, 1}));
}

// The id has a variable length, so the getter works with three sizes: the caller's buffer, the
// length the camera claims, and the 55 payload bytes left in a 60-byte block after its five header
// bytes.
TEST_F(KtcamXuWire, UniqueIdIsBoundedByTheCallersBuffer)
{
    uint8_t buf[64];
    int length = -1;
    std::fill(std::begin(buf), std::end(buf), 0xEE);
    ASSERT_EQ(ktcam_get_unique_id(h, buf, 64, &length), KTCAM_OK);
    // Unlike the fixed-size getters, this request states in byte 4 how much payload it can take.
    EXPECT_EQ(lastWrite(7), block60({1, 0, 1, 0, 55}));
    EXPECT_EQ(length, 8);
    EXPECT_EQ(Bytes(buf, buf + 8), model->block(0));
    EXPECT_EQ(buf[8], 0) << "the rest of the buffer is cleared";

    // A buffer shorter than the id: nothing is copied past it.
    uint8_t small[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ktcam_get_unique_id(h, small, 4, &length), KTCAM_FAILED);
    EXPECT_EQ(Bytes(small, small + 6), (Bytes{0, 0, 0, 0, 0xEE, 0xEE}));
    EXPECT_EQ(length, 8) << "reports the length needed";

    // An empty id counts as success, with length 0 and the caller's 16 bytes cleared.
    model->putBlock(0, {});
    std::fill(std::begin(buf), std::end(buf), 0xEE);
    ASSERT_EQ(ktcam_get_unique_id(h, buf, 16, &length), KTCAM_OK);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[15], 0);

    // 56 is one more than the 55 payload bytes a block can carry, so the claimed length is refused
    // before it can be used for a copy, although the caller's buffer has room for 64.
    model->putBlock(0, Bytes(56, 1)); // claims more than the block holds
    EXPECT_EQ(ktcam_get_unique_id(h, buf, 64, &length), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_unique_id_win, get wrong data!"));
    model->addFault({Op::Set, 7});
    EXPECT_EQ(ktcam_get_unique_id(h, buf, 64, &length), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_unique_id_win, XU 7 set failed!"));
    EXPECT_EQ(ktcam_get_unique_id(h, buf, 0, &length), KTCAM_FAILED);
}

TEST_F(KtcamXuWire, BezierGpioAndSupportReplies)
{
    uint8_t points[8] = {};
    int count = -1;
    // Seven bytes make three whole points, 7 / 2 rounded down. The caller has room for two, so
    // four bytes are copied and the rest of the array stays zero.
    model->putBlock(2, {1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(ktcam_get_gamma_bezier_curve(h, points, 2, &count), KTCAM_OK);
    EXPECT_EQ(lastWrite(7), block60({1, 2, 1, 0, 0}));
    EXPECT_EQ(count, 3) << "the camera's count, not the number copied";
    EXPECT_EQ(Bytes(points, points + 6), (Bytes{1, 2, 3, 4, 0, 0}));
    // 52 bytes exceed the 50 that 25 points take, the same limit the setter applies when it cuts a
    // longer curve.
    model->putBlock(2, Bytes(52, 1));
    EXPECT_EQ(ktcam_get_gamma_bezier_curve(h, points, 2, &count), KTCAM_FAILED);
    EXPECT_EQ(ktcam_get_gamma_bezier_curve(h, points, 0, &count), KTCAM_FAILED);
    EXPECT_EQ(ktcam_set_gamma_bezier_curve(h, points, 0), KTCAM_FAILED);

    int value = -1;
    // The reply has one byte for each pin, indexed from 0. Pin 2 is the last of these three, so
    // pin 3 lies outside the reply and -1 is refused too.
    model->putBlock(5, {0, 1, 1});
    ASSERT_EQ(ktcam_get_gpio(h, 2, &value), KTCAM_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(ktcam_get_gpio(h, 3, &value), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_gpio_win get wrong data!"));
    EXPECT_EQ(ktcam_get_gpio(h, -1, &value), KTCAM_FAILED);

    uint8_t support[64] = {};
    model->putBlock(250, {0xFF, 0x0F, 0x03});
    ASSERT_EQ(ktcam_get_support(h, &count, support), KTCAM_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Bytes(support, support + 3), (Bytes{0xFF, 0x0F, 0x03}));
    // An empty reply is an error here, whereas an empty unique id is accepted.
    model->putBlock(250, {});
    EXPECT_EQ(ktcam_get_support(h, &count, support), KTCAM_FAILED);
    EXPECT_TRUE(has("ktcam_get_support_win len error!"));
    // A claimed length of 60 is more than the payload area holds, so it fails even though the
    // caller's array has 64 bytes.
    model->putBlock(250, Bytes(60, 1));
    EXPECT_EQ(ktcam_get_support(h, &count, support), KTCAM_FAILED);
}

// With no extension unit, each call in the list must fail cleanly, whichever encoding it uses,
// while opening the camera and the standard properties go on working.
TEST_F(KtcamXuWire, CameraWithoutExtensionUnitFailsEveryExtensionCall)
{
    model->setInterfaces(true, true, false);
    // The interfaces are looked up on opening, so the change takes effect after a reopen. The
    // lambdas below capture by reference and use the handle as it is after that.
    reopen();
    EXPECT_TRUE(has("Control ext init failed, uniqueName=" + m_path + "."));
    int v = 0;
    uint8_t buf[8];
    const std::function<int()> calls[] = {
        [&] { return ktcam_get_flip(h, &v); },
        [&] { return ktcam_set_mirror(h, 1); },
        [&] { return ktcam_set_drc(h, 1); },
        [&] { return ktcam_get_scene(h, &v); },
        [&] { return ktcam_set_focus_speed(h, 1); },
        [&] { return ktcam_get_cac_level(h, &v); },
        [&] { return ktcam_get_unique_id(h, buf, 8, &v); },
        [&] { return ktcam_set_led(h, 0, 0, 1); },
        [&] { return ktcam_get_e5xx_led(h, 0, &v, &v); },
        [&] { return ktcam_get_exposure_time(h, &v); },
        [&] { return ktcam_set_focus_mode(h, 2); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(call(), KTCAM_FAILED);
    // The calls fail before reaching the device, not because the device refused them.
    EXPECT_TRUE(model->transfers().empty());
    // Standard properties still work.
    EXPECT_EQ(ktcam_set_hue(h, 5), KTCAM_OK);
}

// Uses no fixture, since no camera is needed: the guards must act before any device is touched.
TEST(KtcamXuGuard, NullHandleOrControlFailsEveryControl)
{
    // Value-initialised, so its control pointer is null. This is the second case to guard against:
    // a handle that exists but has no control behind it.
    CameraHandle empty{};
    int v = 0;
    char c = 0;
    // The cast gives both list elements the same type. With a bare nullptr the element type of the
    // list could not be deduced.
    for (CameraHandle *h : {static_cast<CameraHandle *>(nullptr), &empty}) {
        // A sample from the different groups of controls: standard properties, focus and zoom,
        // plain selectors, words, blocks, the device name and the upgrade.
        const std::function<int()> calls[] = {
            [&] { return ktcam_set_hue(h, 1); },
            [&] { return ktcam_get_focus_mode(h, &v); },
            [&] { return ktcam_increase_focus(h); },
            [&] { return ktcam_get_zoom_relative(h, &c, &c, &c); },
            [&] { return ktcam_set_exposure_time(h, 1); },
            [&] { return ktcam_set_mirror(h, 1); },
            [&] { return ktcam_get_version(h, &v); },
            [&] { return ktcam_set_scene(h, 1); },
            [&] { return ktcam_set_cac_level(h, 1); },
            [&] { return ktcam_get_support(h, &v, &c); },
            [&] { return ktcam_set_device_name(h, "x"); },
            [&] { return ktcam_upgrade(h, "/nonexistent", nullptr, nullptr); },
        };
        for (const auto &call : calls)
            EXPECT_EQ(call(), KTCAM_FAILED);
    }
}

} // namespace
