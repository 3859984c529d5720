// The V4L2 backend's control channel against a fake device: standard
// properties mapped to V4L2 controls with their automatic companions,
// flags kept where V4L2 has none, and extension-unit queries sized by the
// length each selector reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include <linux/usb/video.h>
#include <linux/uvcvideo.h>
#include <linux/videodev2.h>

#include "V4l2Controls.h"
#include "V4l2Io.h"

namespace {

using kt::Property;
using Bytes = std::vector<uint8_t>;

class FakeControlIo : public kt::V4l2Io
{
public:
    struct Query
    {
        uint8_t unit, selector, query;
        uint16_t size;
        Bytes data;
    };

    std::map<uint32_t, int32_t> values;     // present controls and their values
    std::map<uint32_t, v4l2_queryctrl> ranges;
    std::map<int, Bytes> selectors;         // selector → current bytes (its length)
    std::vector<Query> queries;
    bool closed = false;

    std::vector<std::string> videoNodes() override { return {}; }
    std::optional<std::string> readFile(const std::string &) override { return std::nullopt; }
    std::optional<std::string> realPath(const std::string &) override { return std::nullopt; }
    int openNode(const std::string &) override { return 3; }
    void closeNode(int) override { closed = true; }
    int ioctl(int, unsigned long request, void *arg) override
    {
        if (request == VIDIOC_QUERYCTRL) {
            auto *q = static_cast<v4l2_queryctrl *>(arg);
            if (!values.count(q->id))
                return -1;
            const auto it = ranges.find(q->id);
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
                cur.assign(q->data, q->data + q->size);
                queries.back().data = cur;
            } else if (q->query == UVC_GET_CUR || q->query == UVC_GET_DEF) {
                std::memcpy(q->data, cur.data(), cur.size());
            } else if (q->query == UVC_GET_MIN) {
                std::memset(q->data, 0, q->size);
            } else if (q->query == UVC_GET_MAX) {
                std::memset(q->data, 0xFF, q->size);
                q->data[q->size - 1] = 0x7F;
            } else if (q->query == UVC_GET_RES) {
                std::memset(q->data, 0, q->size);
                q->data[0] = 1;
            }
            return 0;
        }
        return -1;
    }
};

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
    io.values = {{V4L2_CID_FOCUS_ABSOLUTE, 100}, {V4L2_CID_FOCUS_AUTO, 1},
                 {V4L2_CID_EXPOSURE_ABSOLUTE, 250}, {V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY},
                 {V4L2_CID_FOCUS_RELATIVE, 0}, {V4L2_CID_HUE, -5}, {V4L2_CID_GAMMA, 100},
                 {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 4600}, {V4L2_CID_AUTO_WHITE_BALANCE, 0}};
    io.ranges[V4L2_CID_HUE] = range(V4L2_CID_HUE, -180, 180, 1, 0);
    {
        kt::V4l2Controls c(&io, 3, false, 0);
        EXPECT_TRUE(c.hasCameraControl());
        EXPECT_TRUE(c.hasVideoProcAmp());
        EXPECT_FALSE(c.hasExtensionUnit());

        struct Read { Property p; int32_t value; int32_t flags; };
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
        EXPECT_EQ(io.values[V4L2_CID_EXPOSURE_AUTO], V4L2_EXPOSURE_MANUAL);
        // Automatic: only the companion changes.
        ASSERT_TRUE(c.setProperty(Property::Exposure, 1, kt::kFlagAuto));
        EXPECT_EQ(io.values[V4L2_CID_EXPOSURE_AUTO], V4L2_EXPOSURE_APERTURE_PRIORITY);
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
    kt::V4l2Controls c(&io, 3, true, 4);
    ASSERT_TRUE(c.hasExtensionUnit());

    const uint8_t mirror[2] = {1, 0};
    ASSERT_TRUE(c.xuSet(3, mirror, 2));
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
    EXPECT_EQ(io.queries.back().size, 512);
    EXPECT_EQ(Bytes(io.selectors[1].begin(), io.selectors[1].begin() + 6), (Bytes{3, 1, 2, 3, 4, 0}));
    uint8_t four[4] = {};
    ASSERT_TRUE(c.xuGet(1, four, 4));
    EXPECT_EQ(Bytes(four, four + 4), (Bytes{3, 1, 2, 3}));
    const size_t lengthQueries = std::count_if(io.queries.begin(), io.queries.end(),
                                               [](const FakeControlIo::Query &q) { return q.query == UVC_GET_LEN; });
    EXPECT_EQ(lengthQueries, 2u) << "each selector's length is asked once";

    // More than the selector holds fails without a transfer past it.
    uint8_t big[8] = {};
    const size_t before = io.queries.size();
    EXPECT_FALSE(c.xuGet(3, big, 8));
    EXPECT_FALSE(c.xuSet(3, big, 8));
    EXPECT_EQ(io.queries.size(), before);
    EXPECT_FALSE(c.xuGet(9, big, 1)) << "a selector the camera lacks";

    kt::XuRange r;
    ASSERT_TRUE(c.xuRange(3, &r));
    ASSERT_TRUE(r.hasRange);
    EXPECT_EQ(std::vector<int32_t>({r.min, r.max, r.step}), std::vector<int32_t>({0, 0x7FFF, 1}));
    ASSERT_TRUE(c.xuRange(8, &r));
    EXPECT_EQ(r.max, 0x7FFFFFFF);
    ASSERT_TRUE(c.xuRange(1, &r));
    EXPECT_FALSE(r.hasRange) << "no value width of 512 bytes";

    kt::V4l2Controls none(&io, 3, false, 0);
    EXPECT_FALSE(none.xuGet(3, big, 2));
}

TEST(KtcamV4l2Controls, RangeValuesDecodeByWidth)
{
    struct Case { Bytes bytes; int32_t value; };
    for (const Case &c : {Case{{0xFF}, -1}, Case{{0x00, 0x80}, -32768}, Case{{1, 2, 3, 0x84}, int32_t(0x84030201)},
                          Case{{1, 0, 0, 0, 9, 9, 9, 9}, 1}}) {
        int32_t v = 0;
        ASSERT_TRUE(kt::DeviceControls::decodeValue(c.bytes.data(), static_cast<int>(c.bytes.size()), &v));
        EXPECT_EQ(v, c.value);
    }
    int32_t untouched = 5;
    const uint8_t three[3] = {1, 2, 3};
    EXPECT_FALSE(kt::DeviceControls::decodeValue(three, 3, &untouched));
    EXPECT_EQ(untouched, 5);
}

} // namespace
