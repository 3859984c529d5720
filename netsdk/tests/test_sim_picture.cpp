// The simulated network camera's picture controls: the look of each
// generation's state, neutral at the defaults, and its effect on a picture.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SimDefaultState.h"
#include "SimPicture.h"

using nlohmann::json;

namespace {

// Builds the state in layers, later ones winning: defaults, second-generation members, then the
// patch. A merge patch replaces only the members it names, so a case lists just what differs from
// the defaults.
json stateOf(int generation, const json &patch)
{
    json state = netsim::defaultCameraState();
    if (generation >= 2)
        state.merge_patch(netsim::secondGenerationState());
    state.merge_patch(patch);
    return state;
}

} // namespace

TEST(SimPicture, LookFollowsEachGenerationsControls)
{
    // The rows fix the scales. Contrast 100 gives 2 and 25 gives 0.5, so 50 is neutral; hue 75 and
    // 25 give 90 and -90, or 3.6 degrees a step. Shutter time 75 gives 0.25, yet 1 gives 0.05 and
    // not about 0.003, so brightness has a lower bound.
    struct Case
    {
        int generation;
        const char *patch;
        double brightness, contrast, saturation, hue;
        int uShift, vShift;
        bool flip, mirror;
    } cases[] = {
        {1, "{}", 1, 1, 1, 0, 0, 0, false, false},
        {2, "{}", 1, 1, 1, 0, 0, 0, false, false},
        // Exposure time and gain count in manual exposure only.
        {1, R"({"meexposure": {"expo_type": 1, "shuttertime": 300}})", 2, 1, 1, 0, 0, 0, false, false},
        {1, R"({"meexposure": {"expo_type": 0, "shuttertime": 300}})", 1, 1, 1, 0, 0, 0, false, false},
        {1, R"({"meexposure": {"expo_type": 1, "a_gain": 33}})", 2, 1, 1, 0, 0, 0, false, false},
        {2, R"({"exposure": {"expo_type": 1, "shuttertime": 75}})", 0.25, 1, 1, 0, 0, 0, false, false},
        {2, R"({"exposure": {"expo_type": 1, "shuttertime": 1}})", 0.05, 1, 1, 0, 0, 0, false, false},
        // Picture values against the camera's defaults.
        {1, R"({"image": {"contrast": 100, "saturation": 0, "hue": 75}})", 1, 2, 0, 90, 0, 0, false, false},
        {2, R"({"image_value": {"contrast": 25, "saturation": 256, "hue": 25}})", 1, 0.5, 2, -90, 0, 0, false, false},
        // White-balance gains tint only a manual balance, bounded.
        {1, R"({"awb": {"awb": "manual", "r": 828, "b": 221}})", 1, 1, 1, 0, -50, 50, false, false},
        {1, R"({"awb": {"awb": "auto", "r": 828}})", 1, 1, 1, 0, 0, 0, false, false},
        {2, R"({"white_balance": {"awb": 1, "r": 4095, "b": 420}})", 1, 1, 1, 0, 0, 100, false, false},
        {2, R"({"white_balance": {"awb": 0, "r": 4095}})", 1, 1, 1, 0, 0, 0, false, false},
        // Flip and mirror, each generation from its own members.
        {1, R"({"mirror_flip": {"flip": true}})", 1, 1, 1, 0, 0, 0, true, false},
        {2, R"({"image_bool": {"mirror": true}})", 1, 1, 1, 0, 0, 0, false, true},
        {2, R"({"mirror_flip": {"flip": true}})", 1, 1, 1, 0, 0, 0, false, false},
    };
    for (const Case &c : cases) {
        // The generation is passed twice: it shapes the state and also selects which members are
        // read from it.
        const netsim::PictureLook look = netsim::pictureLookOf(stateOf(c.generation, json::parse(c.patch)), c.generation);
        SCOPED_TRACE(std::to_string(c.generation) + " " + c.patch);
        // The factors are computed as doubles and compared with a tolerance; shifts and flags must
        // match exactly.
        EXPECT_NEAR(look.brightness, c.brightness, 1e-9);
        EXPECT_NEAR(look.contrast, c.contrast, 1e-9);
        EXPECT_NEAR(look.saturation, c.saturation, 1e-9);
        EXPECT_NEAR(look.hueDegrees, c.hue, 1e-9);
        EXPECT_EQ(look.uShift, c.uShift);
        EXPECT_EQ(look.vShift, c.vShift);
        EXPECT_EQ(look.flip, c.flip);
        EXPECT_EQ(look.mirror, c.mirror);
    }
}

TEST(SimPicture, LookChangesThePicture)
{
    AVFrame *f = av_frame_alloc();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = 4;
    f->height = 2;
    ASSERT_EQ(av_frame_get_buffer(f, 32), 0);
    // Both luma rows become 100 to 103; the second starts at linesize, which may exceed the width.
    // At 4x2 each chroma plane is a single row of 2 samples.
    const auto fill = [f] {
        for (int x = 0; x < 4; ++x)
            f->data[0][x] = f->data[0][f->linesize[0] + x] = uint8_t(100 + x);
        for (int x = 0; x < 2; ++x) {
            f->data[1][x] = uint8_t(100 + 50 * x); // 100, 150
            f->data[2][x] = 160;
        }
    };

    fill();
    netsim::PictureLook grey;
    grey.saturation = 0;
    grey.brightness = 2;
    netsim::applyLook(f, grey);
    // 101 * 2 = 202, while zero saturation pulls both chroma planes to the neutral 128.
    EXPECT_EQ(f->data[0][1], 202);
    EXPECT_EQ(f->data[1][0], 128);
    EXPECT_EQ(f->data[2][1], 128);

    // Needed again because applyLook changes the frame in place.
    fill();
    netsim::PictureLook turned;
    turned.mirror = true;
    turned.vShift = 10;
    turned.contrast = 2;
    netsim::applyLook(f, turned);
    // Mirroring brings the last sample, 103, to the front, and contrast stretches it around 128:
    // 128 - 50 = 78.
    EXPECT_EQ(f->data[0][0], 128 + (103 - 128) * 2);
    EXPECT_EQ(f->data[1][0], 150);
    EXPECT_EQ(f->data[1][1], 100);
    // 160 + 10: the shift applies to V, and the doubled contrast leaves chroma alone.
    EXPECT_EQ(f->data[2][0], 170);
    av_frame_free(&f);
}
