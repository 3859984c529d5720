// The V4L2 backend's control channel against a fake device: standard
// properties mapped to V4L2 controls with their automatic companions,
// flags kept where V4L2 has none, and extension-unit queries sized by the
// length each selector reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <linux/usb/video.h>
#include <linux/uvcvideo.h>
#include <linux/videodev2.h>

#include "V4l2Controls.h"
#include "V4l2Io.h"

namespace {

using kt::Property;
using Bytes = std::vector<uint8_t>;

// A control exists when its id is a key in values, and a selector when it is a key in selectors.
// Tests fill these maps before opening a channel and read them afterwards to see what was written.
class FakeControlIo : public kt::V4l2Io
{
public:
    // Recorded before the request is judged, so refused queries are counted too. For read queries
    // the data is what the buffer held before the answer.
    struct Query
    {
        uint8_t unit, selector, query;
        uint16_t size;
        Bytes data;
    };

    std::map<uint32_t, int32_t> values;     // present controls and their values
    // Optional: a present control without an entry here still answers a range query with success,
    // leaving the caller's struct as it was.
    std::map<uint32_t, v4l2_queryctrl> ranges;
    std::map<int, Bytes> selectors;         // selector → current bytes (its length)
    std::vector<Query> queries;
    bool closed = false;

    std::vector<std::string> videoNodes() override { return {}; }
    std::optional<std::string> readFile(const std::string &) override { return std::nullopt; }
    std::optional<std::string> realPath(const std::string &) override { return std::nullopt; }
    // Any path opens as 3, the same number the tests hand to the channel directly.
    int openNode(const std::string &) override { return 3; }
    void closeNode(int) override { closed = true; }
    int ioctl(int, unsigned long request, void *arg) override
    {
        if (request == VIDIOC_QUERYCTRL) {
            auto *q = static_cast<v4l2_queryctrl *>(arg);
            // count is used because operator[] would insert the id and so make a control appear
            // that the test had left out.
            if (!values.count(q->id))
                return -1;
            const auto it = ranges.find(q->id);
            // The whole struct is replaced, id included. An entry must therefore carry its own id,
            // which RecordingIo reads after the call to name the control.
            if (it != ranges.end())
                *q = it->second;
            return 0;
        }
        if (request == VIDIOC_G_CTRL || request == VIDIOC_S_CTRL) {
            auto *c = static_cast<v4l2_control *>(arg);
            if (!values.count(c->id))
                return -1;
            if (request == VIDIOC_G_CTRL)
                c->value = values[c->id];
            else
                values[c->id] = c->value;
            return 0;
        }
        if (request == UVCIOC_CTRL_QUERY) {
            auto *q = static_cast<uvc_xu_control_query *>(arg);
            queries.push_back({q->unit, q->selector, q->query, q->size, Bytes(q->data, q->data + q->size)});
            const auto it = selectors.find(q->selector);
            if (it == selectors.end())
                return -1;
            Bytes &cur = it->second;
            // The length answer is two bytes, lowest first: 512 comes back as 0x00, 0x02. A
            // request with any other buffer size is refused.
            if (q->query == UVC_GET_LEN) {
                if (q->size != 2)
                    return -1;
                q->data[0] = static_cast<uint8_t>(cur.size());
                q->data[1] = static_cast<uint8_t>(cur.size() >> 8);
                return 0;
            }
            if (q->size != cur.size()) // the driver enforces the reported length
                return -1;
            if (q->query == UVC_SET_CUR) {
                // The size check above has passed, so the new bytes have the old count and the
                // selector's reported length does not change.
                cur.assign(q->data, q->data + q->size);
                queries.back().data = cur;
            } else if (q->query == UVC_GET_CUR || q->query == UVC_GET_DEF) {
                // The default is the same as the current value in this fake.
                std::memcpy(q->data, cur.data(), cur.size());
            } else if (q->query == UVC_GET_MIN) {
                std::memset(q->data, 0, q->size);
            } else if (q->query == UVC_GET_MAX) {
                std::memset(q->data, 0xFF, q->size);
                // All bytes 0xFF with a last byte of 0x7F form the largest positive number when
                // read lowest byte first: two bytes give 0x7FFF.
                q->data[q->size - 1] = 0x7F;
            } else if (q->query == UVC_GET_RES) {
                std::memset(q->data, 0, q->size);
                // With the other bytes zero, this is a step of 1 at any width.
                q->data[0] = 1;
            }
            return 0;
        }
        return -1;
    }
};

// Fields not named here, such as the flags, are zero, so the control is not marked disabled.
v4l2_queryctrl range(uint32_t id, int32_t min, int32_t max, int32_t step, int32_t def)
{
    v4l2_queryctrl q{};
    q.id = id;
    q.minimum = min;
    q.maximum = max;
    q.step = step;
    q.default_value = def;
    return q;
}

TEST(KtcamV4l2Controls, PropertiesMapToControlsWithTheirAutomaticCompanions)
{
    FakeControlIo io;
    // Hue and gamma are given no automatic companion, while focus, exposure and white balance have
    // one. The different expectations below follow from this.
    io.values = {{V4L2_CID_FOCUS_ABSOLUTE, 100}, {V4L2_CID_FOCUS_AUTO, 1},
                 {V4L2_CID_EXPOSURE_ABSOLUTE, 250}, {V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY},
                 {V4L2_CID_FOCUS_RELATIVE, 0}, {V4L2_CID_HUE, -5}, {V4L2_CID_GAMMA, 100},
                 {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 4600}, {V4L2_CID_AUTO_WHITE_BALANCE, 0}};
    io.ranges[V4L2_CID_HUE] = range(V4L2_CID_HUE, -180, 180, 1, 0);
    {
        // The inner block ends the channel's life before the check that the node was closed. io is
        // declared outside it because the channel holds a pointer to it.
        kt::V4l2Controls c(&io, 3, false, 0);
        EXPECT_TRUE(c.hasCameraControl());
        EXPECT_TRUE(c.hasVideoProcAmp());
        EXPECT_FALSE(c.hasExtensionUnit());

        struct Read { Property p; int32_t value; int32_t flags; };
        // Focus and exposure read as automatic because of their companions' values. White balance
        // has its companion at 0, and hue has none, so both read as manual.
        for (Read r : {Read{Property::Focus, 100, kt::kFlagAuto}, Read{Property::Exposure, 250, kt::kFlagAuto},
                       Read{Property::Hue, -5, kt::kFlagManual}, Read{Property::WhiteBalance, 4600, kt::kFlagManual}}) {
            int32_t v = 0, f = 0;
            ASSERT_TRUE(c.getProperty(r.p, &v, &f)) << static_cast<int>(r.p);
            EXPECT_EQ(v, r.value) << static_cast<int>(r.p);
            EXPECT_EQ(f, r.flags) << static_cast<int>(r.p);
        }

        // Manual: companion to manual first, then the value.
        ASSERT_TRUE(c.setProperty(Property::Focus, 321, kt::kFlagManual));
        EXPECT_EQ(io.values[V4L2_CID_FOCUS_AUTO], 0);
        EXPECT_EQ(io.values[V4L2_CID_FOCUS_ABSOLUTE], 321);
        ASSERT_TRUE(c.setProperty(Property::Exposure, 77, kt::kFlagManual));
        // The exposure companion is a menu, not a switch: V4L2_EXPOSURE_AUTO is 0 and
        // V4L2_EXPOSURE_MANUAL is 1. Writing 0 as for focus would select an automatic mode.
        EXPECT_EQ(io.values[V4L2_CID_EXPOSURE_AUTO], V4L2_EXPOSURE_MANUAL);
        // Automatic: only the companion changes.
        ASSERT_TRUE(c.setProperty(Property::Exposure, 1, kt::kFlagAuto));
        EXPECT_EQ(io.values[V4L2_CID_EXPOSURE_AUTO], V4L2_EXPOSURE_APERTURE_PRIORITY);
        // The value 1 passed with the automatic flag is dropped, so the earlier 77 is still there.
        EXPECT_EQ(io.values[V4L2_CID_EXPOSURE_ABSOLUTE], 77);
        // Relative focus steps go to the relative control.
        ASSERT_TRUE(c.setProperty(Property::FocusRelative, 255, kt::kFlagRelative | kt::kFlagManual));
        EXPECT_EQ(io.values[V4L2_CID_FOCUS_RELATIVE], 255);

        // Gamma has no automatic control: its mode is kept here.
        int32_t v = 0, f = 0;
        ASSERT_TRUE(c.setProperty(Property::Gamma, 0, kt::kFlagAuto));
        ASSERT_TRUE(c.getProperty(Property::Gamma, &v, &f));
        EXPECT_EQ(f, kt::kFlagAuto);
        EXPECT_EQ(v, 100) << "an automatic set does not write the value";
        ASSERT_TRUE(c.setProperty(Property::Gamma, 120, kt::kFlagManual));
        ASSERT_TRUE(c.getProperty(Property::Gamma, &v, &f));
        EXPECT_EQ(f, kt::kFlagManual);
        EXPECT_EQ(v, 120);

        kt::PropertyRange r;
        ASSERT_TRUE(c.propertyRange(Property::Hue, &r));
        EXPECT_EQ(std::vector<int32_t>({r.min, r.max, r.step, r.def}), std::vector<int32_t>({-180, 180, 1, 0}));
        // Zoom has no key in values, so its range, set and get requests have nothing to reach.
        // Saturation is left out in the same way.
        EXPECT_FALSE(c.propertyRange(Property::Zoom, &r)) << "a control the camera lacks";
        EXPECT_FALSE(c.setProperty(Property::Zoom, 1, kt::kFlagManual));
        EXPECT_FALSE(c.getProperty(Property::Saturation, &v, &f));
    }
    EXPECT_TRUE(io.closed) << "the node is closed with the channel";
}

TEST(KtcamV4l2Controls, ExtensionUnitQueriesFollowTheReportedLength)
{
    FakeControlIo io;
    io.selectors[3] = Bytes(2, 0);
    io.selectors[1] = Bytes(512, 0);
    io.selectors[8] = Bytes(4, 0);
    // Unit 4 is passed in by the caller and has to appear in every extension-unit query.
    kt::V4l2Controls c(&io, 3, true, 4);
    ASSERT_TRUE(c.hasExtensionUnit());

    const uint8_t mirror[2] = {1, 0};
    ASSERT_TRUE(c.xuSet(3, mirror, 2));
    // One call gives two queries: the length is asked first because the transfer must have exactly
    // that size.
    ASSERT_EQ(io.queries.size(), 2u);
    EXPECT_EQ(io.queries[0].query, UVC_GET_LEN);
    EXPECT_EQ(io.queries[1].unit, 4) << "the unit id of the descriptors";
    EXPECT_EQ(io.queries[1].selector, 3);
    EXPECT_EQ(io.queries[1].query, UVC_SET_CUR);
    EXPECT_EQ(io.queries[1].data, (Bytes{1, 0}));

    // A 5-byte message to a 512-byte selector travels zero-padded; a 4-byte
    // read of it takes the first bytes of the whole answer.
    const uint8_t message[5] = {3, 1, 2, 3, 4};
    ASSERT_TRUE(c.xuSet(1, message, 5));
    // The fake refuses any size other than 512 here, so a transfer of just five bytes would have
    // failed.
    EXPECT_EQ(io.queries.back().size, 512);
    EXPECT_EQ(Bytes(io.selectors[1].begin(), io.selectors[1].begin() + 6), (Bytes{3, 1, 2, 3, 4, 0}));
    uint8_t four[4] = {};
    ASSERT_TRUE(c.xuGet(1, four, 4));
    // The channel has to read all 512 bytes into a buffer of its own and copy out four; passing
    // the caller's array on would overrun it.
    EXPECT_EQ(Bytes(four, four + 4), (Bytes{3, 1, 2, 3}));
    const size_t lengthQueries = std::count_if(io.queries.begin(), io.queries.end(),
                                               [](const FakeControlIo::Query &q) { return q.query == UVC_GET_LEN; });
    // Selector 1 has been written and read by now, selector 3 written once. A length asked per
    // call would give three queries.
    EXPECT_EQ(lengthQueries, 2u) << "each selector's length is asked once";

    // More than the selector holds fails without a transfer past it.
    uint8_t big[8] = {};
    const size_t before = io.queries.size();
    EXPECT_FALSE(c.xuGet(3, big, 8));
    EXPECT_FALSE(c.xuSet(3, big, 8));
    // The length of selector 3 is already known to be 2, so a request for 8 is turned down without
    // any new query.
    EXPECT_EQ(io.queries.size(), before);
    EXPECT_FALSE(c.xuGet(9, big, 1)) << "a selector the camera lacks";

    kt::XuRange r;
    ASSERT_TRUE(c.xuRange(3, &r));
    ASSERT_TRUE(r.hasRange);
    // Two bytes FF 7F, lowest first, are 0x7FFF.
    EXPECT_EQ(std::vector<int32_t>({r.min, r.max, r.step}), std::vector<int32_t>({0, 0x7FFF, 1}));
    ASSERT_TRUE(c.xuRange(8, &r));
    EXPECT_EQ(r.max, 0x7FFFFFFF);
    // The call succeeds although there is no range to give, so callers must look at hasRange as
    // well. r still holds the values of selector 8, which means the flag has to be cleared
    // actively.
    ASSERT_TRUE(c.xuRange(1, &r));
    EXPECT_FALSE(r.hasRange) << "no value width of 512 bytes";

    // The fake does have selector 3, so the refusal comes from the channel having been opened
    // without an extension unit.
    kt::V4l2Controls none(&io, 3, false, 0);
    EXPECT_FALSE(none.xuGet(3, big, 2));
}

TEST(KtcamV4l2Controls, RangeValuesDecodeByWidth)
{
    struct Case { Bytes bytes; int32_t value; };
    // Values are signed and lowest byte first: 00 80 is 0x8000, read as -32768. An 8-byte value is
    // decoded from its first four bytes, so the 9s have no effect.
    for (const Case &c : {Case{{0xFF}, -1}, Case{{0x00, 0x80}, -32768}, Case{{1, 2, 3, 0x84}, int32_t(0x84030201)},
                          Case{{1, 0, 0, 0, 9, 9, 9, 9}, 1}}) {
        int32_t v = 0;
        ASSERT_TRUE(kt::DeviceControls::decodeValue(c.bytes.data(), static_cast<int>(c.bytes.size()), &v));
        EXPECT_EQ(v, c.value);
    }
    int32_t untouched = 5;
    const uint8_t three[3] = {1, 2, 3};
    // A width of three bytes is refused, and the output must keep its old value.
    EXPECT_FALSE(kt::DeviceControls::decodeValue(three, 3, &untouched));
    EXPECT_EQ(untouched, 5);
}

// Every standard property's V4L2 traffic, ioctl by ioctl, on a camera that
// offers all the controls the backend knows: what the channel probes when it
// opens, then per property a manual set, a read, an automatic set, a read,
// its range and a relative step.
class RecordingIo : public FakeControlIo
{
public:
    std::vector<std::string> log;

    int ioctl(int fd, unsigned long request, void *arg) override
    {
        // Copied before the call, so the log shows what the channel sent and does not depend on
        // what the call leaves in the struct.
        int32_t sent = 0;
        if (request == VIDIOC_S_CTRL)
            sent = static_cast<v4l2_control *>(arg)->value;
        // The request is answered before it is logged, because a read has its value only
        // afterwards. An unlisted control still gets its answer but leaves no line. The request is
        // compared before each cast, since the type behind arg depends on it.
        const int r = FakeControlIo::ioctl(fd, request, arg);
        // Controls of properties added later are theirs to check.
        if ((request == VIDIOC_QUERYCTRL && !known(static_cast<v4l2_queryctrl *>(arg)->id)) ||
            ((request == VIDIOC_G_CTRL || request == VIDIOC_S_CTRL) && !known(static_cast<v4l2_control *>(arg)->id)))
            return r;
        const char *fail = r == 0 ? "" : " failed";
        if (request == VIDIOC_QUERYCTRL) {
            const auto *q = static_cast<v4l2_queryctrl *>(arg);
            log.push_back("query " + nameOf(q->id) + fail);
        } else if (request == VIDIOC_G_CTRL) {
            const auto *c = static_cast<v4l2_control *>(arg);
            // A successful read logs the value that came back, a failed one the word "failed" in
            // its place.
            log.push_back("get " + nameOf(c->id) + (r == 0 ? "=" + std::to_string(c->value) : fail));
        } else if (request == VIDIOC_S_CTRL) {
            const auto *c = static_cast<v4l2_control *>(arg);
            log.push_back("set " + nameOf(c->id) + "=" + std::to_string(sent) + fail);
        }
        return r;
    }

    // nameOf falls back to the decimal id, so a control is unknown exactly when its name equals
    // its number.
    static bool known(uint32_t id) { return nameOf(id) != std::to_string(id); }
    static std::string nameOf(uint32_t id)
    {
        for (const auto &n : names())
            if (n.first == id)
                return n.second;
        return std::to_string(id);
    }
    // The order matters: offerEveryControl derives each control's value and range from its
    // position here. An entry put in the middle shifts the expected ranges of all later ones, so
    // new controls belong at the end.
    static const std::vector<std::pair<uint32_t, std::string>> &names()
    {
        static const std::vector<std::pair<uint32_t, std::string>> list = {
            {V4L2_CID_ZOOM_ABSOLUTE, "zoom"},
            {V4L2_CID_ZOOM_CONTINUOUS, "zoom_continuous"},
            {V4L2_CID_EXPOSURE_ABSOLUTE, "exposure"},
            {V4L2_CID_EXPOSURE_AUTO, "exposure_auto"},
            {V4L2_CID_FOCUS_ABSOLUTE, "focus"},
            {V4L2_CID_FOCUS_AUTO, "focus_auto"},
            {V4L2_CID_FOCUS_RELATIVE, "focus_relative"},
            {V4L2_CID_BRIGHTNESS, "brightness"},
            {V4L2_CID_CONTRAST, "contrast"},
            {V4L2_CID_HUE, "hue"},
            {V4L2_CID_HUE_AUTO, "hue_auto"},
            {V4L2_CID_SATURATION, "saturation"},
            {V4L2_CID_SHARPNESS, "sharpness"},
            {V4L2_CID_GAMMA, "gamma"},
            {V4L2_CID_WHITE_BALANCE_TEMPERATURE, "white_balance_temperature"},
            {V4L2_CID_AUTO_WHITE_BALANCE, "white_balance_auto"},
            {V4L2_CID_GAIN, "gain"},
            {V4L2_CID_AUTOGAIN, "gain_auto"},
        };
        return list;
    }
};

// Each control gets its own number n, counted up from 10, so a request sent to the wrong control
// shows in the values. Zoom has n = 10: range -10 to 1000, step 10 % 3 + 1 = 2, default 5. Gain
// has n = 26: range -26 to 2600, step 3, default 13.
void offerEveryControl(RecordingIo &io)
{
    int32_t n = 10;
    for (const auto &c : RecordingIo::names()) {
        io.values[c.first] = n;
        io.ranges[c.first] = range(c.first, -n, 100 * n, n % 3 + 1, n / 2);
        ++n;
    }
    // The counted value, 13, is no exposure mode, so it is replaced by an automatic one. The other
    // companions become 1, which means a manual set has to switch each of them off.
    io.values[V4L2_CID_EXPOSURE_AUTO] = V4L2_EXPOSURE_APERTURE_PRIORITY;
    for (uint32_t companion : {V4L2_CID_FOCUS_AUTO, V4L2_CID_HUE_AUTO, V4L2_CID_AUTO_WHITE_BALANCE, V4L2_CID_AUTOGAIN})
        io.values[companion] = 1;
}

// One text with a newline after each entry lets a whole log be compared at once, order included.
std::string joined(const std::vector<std::string> &lines)
{
    std::string s;
    for (const auto &l : lines)
        s += l + "\n";
    return s;
}

TEST(KtcamV4l2Controls, EachPropertyTravelsAsItsOwnV4l2Controls)
{
    RecordingIo probe;
    offerEveryControl(probe);
    {
        // The channel is opened and closed without being used, so the log holds just what opening
        // costs: one range query for each of the thirteen properties. Companions are not queried
        // at this point.
        kt::V4l2Controls c(&probe, 3, false, 0);
    }
    EXPECT_EQ(joined(probe.log), "query zoom\n"
              "query exposure\n"
              "query focus\n"
              "query zoom_continuous\n"
              "query focus_relative\n"
              "query brightness\n"
              "query contrast\n"
              "query hue\n"
              "query saturation\n"
              "query sharpness\n"
              "query gamma\n"
              "query white_balance_temperature\n"
              "query gain\n");

    // traffic starts with a summary line: six result digits, the flags of the second read, then
    // minimum, maximum, step, default and capabilities. The ioctl log follows.
    struct Case { const char *what; Property p; const char *traffic; };
    // A final digit 0 means the relative step was refused, and no ioctl follows for it. Properties
    // with a companion read it before a manual set and write it only for an automatic one. The two
    // relative properties differ: an automatic set still writes its value 1, and their flags read
    // 18 afterwards.
    const Case cases[] = {
        {"zoom", Property::Zoom,
         "111111 flags=1 range=-10,1000,2,5,3\n"
         "set zoom=77\n"
         "get zoom=77\n"
         "query zoom\n"
         "get zoom=77\n"
         "query zoom\n"
         "set zoom_continuous=3\n"},
        {"exposure", Property::Exposure,
         "111110 flags=1 range=-12,1200,1,6,3\n"
         "get exposure_auto=3\n"
         "set exposure_auto=1\n"
         "set exposure=77\n"
         "get exposure=77\n"
         "get exposure_auto=1\n"
         "set exposure_auto=3\n"
         "get exposure=77\n"
         "get exposure_auto=3\n"
         "query exposure\n"
         "query exposure_auto\n"},
        {"focus", Property::Focus,
         "111111 flags=1 range=-14,1400,3,7,3\n"
         "get focus_auto=1\n"
         "set focus_auto=0\n"
         "set focus=77\n"
         "get focus=77\n"
         "get focus_auto=0\n"
         "set focus_auto=1\n"
         "get focus=77\n"
         "get focus_auto=1\n"
         "query focus\n"
         "query focus_auto\n"
         "set focus_relative=3\n"},
        {"zoom relative", Property::ZoomRelative,
         "111111 flags=18 range=-11,1100,3,5,16\n"
         "set zoom_continuous=77\n"
         "get zoom_continuous=77\n"
         "set zoom_continuous=1\n"
         "get zoom_continuous=1\n"
         "query zoom_continuous\n"
         "set zoom_continuous=3\n"},
        {"focus relative", Property::FocusRelative,
         "111111 flags=18 range=-16,1600,2,8,16\n"
         "set focus_relative=77\n"
         "get focus_relative=77\n"
         "set focus_relative=1\n"
         "get focus_relative=1\n"
         "query focus_relative\n"
         "set focus_relative=3\n"},
        {"brightness", Property::Brightness,
         "111110 flags=1 range=-17,1700,3,8,3\n"
         "set brightness=77\n"
         "get brightness=77\n"
         "query brightness\n"
         "get brightness=77\n"
         "query brightness\n"},
        {"contrast", Property::Contrast,
         "111110 flags=1 range=-18,1800,1,9,3\n"
         "set contrast=77\n"
         "get contrast=77\n"
         "query contrast\n"
         "get contrast=77\n"
         "query contrast\n"},
        {"hue", Property::Hue,
         "111110 flags=1 range=-19,1900,2,9,3\n"
         "get hue_auto=1\n"
         "set hue_auto=0\n"
         "set hue=77\n"
         "get hue=77\n"
         "get hue_auto=0\n"
         "set hue_auto=1\n"
         "get hue=77\n"
         "get hue_auto=1\n"
         "query hue\n"
         "query hue_auto\n"},
        {"saturation", Property::Saturation,
         "111110 flags=1 range=-21,2100,1,10,3\n"
         "set saturation=77\n"
         "get saturation=77\n"
         "query saturation\n"
         "get saturation=77\n"
         "query saturation\n"},
        {"sharpness", Property::Sharpness,
         "111110 flags=1 range=-22,2200,2,11,3\n"
         "set sharpness=77\n"
         "get sharpness=77\n"
         "query sharpness\n"
         "get sharpness=77\n"
         "query sharpness\n"},
        {"gamma", Property::Gamma,
         "111110 flags=1 range=-23,2300,3,11,3\n"
         "set gamma=77\n"
         "get gamma=77\n"
         "query gamma\n"
         "get gamma=77\n"
         "query gamma\n"},
        {"white balance", Property::WhiteBalance,
         "111110 flags=1 range=-24,2400,1,12,3\n"
         "get white_balance_auto=1\n"
         "set white_balance_auto=0\n"
         "set white_balance_temperature=77\n"
         "get white_balance_temperature=77\n"
         "get white_balance_auto=0\n"
         "set white_balance_auto=1\n"
         "get white_balance_temperature=77\n"
         "get white_balance_auto=1\n"
         "query white_balance_temperature\n"
         "query white_balance_auto\n"},
        {"gain", Property::Gain,
         "111110 flags=1 range=-26,2600,3,13,3\n"
         "get gain_auto=1\n"
         "set gain_auto=0\n"
         "set gain=77\n"
         "get gain=77\n"
         "get gain_auto=0\n"
         "set gain_auto=1\n"
         "get gain=77\n"
         "get gain_auto=1\n"
         "query gain\n"
         "query gain_auto\n"},
    };
    for (const Case &k : cases) {
        // A new fake and channel for each case keep one property's writes and remembered mode out
        // of the next.
        RecordingIo io;
        offerEveryControl(io);
        kt::V4l2Controls c(&io, 3, false, 0);
        // Drops the thirteen queries made on opening, which are checked above.
        io.log.clear();
        int32_t v = 0, f = 0;
        kt::PropertyRange r;
        // Elements of a braced list are evaluated from left to right, so the ioctls happen in the
        // written order. As arguments of one function call their order would not be fixed. Both
        // reads store into v and f, so f ends up with the state after the automatic set.
        const bool results[] = {c.setProperty(k.p, 77, kt::kFlagManual), c.getProperty(k.p, &v, &f),
                                c.setProperty(k.p, 1, kt::kFlagAuto), c.getProperty(k.p, &v, &f),
                                c.propertyRange(k.p, &r), c.setProperty(k.p, 3, kt::kFlagRelative | kt::kFlagManual)};
        std::string got;
        for (bool ok : results)
            got += ok ? '1' : '0';
        got += " flags=" + std::to_string(f) + " range=" + std::to_string(r.min) + "," + std::to_string(r.max) + "," +
               std::to_string(r.step) + "," + std::to_string(r.def) + "," + std::to_string(r.caps) + "\n";
        // Results, range and log are compared as one text, so an extra, lost or reordered ioctl
        // fails the case; k.what tells which property it was.
        EXPECT_EQ(got + joined(io.log), k.traffic) << k.what;
    }
}

} // namespace
