// The simulated camera's picture options: lens shading darkens the corners
// by the declared fraction and leaves the centre, an empty field is even
// and colourless, the tone curve maps the luma (the counter band stays
// readable), and the declaration checks the shading's range.
#include <gtest/gtest.h>

#include <string>

extern "C" {
#include <libavutil/frame.h>
}

#include "SimulatedCameraFile.h"
#include "TestPattern.h"

namespace {

struct Frame
{
    AVFrame *f = av_frame_alloc();
    Frame(int w, int h)
    {
        f->format = AV_PIX_FMT_YUV420P;
        f->width = w;
        f->height = h;
        av_frame_get_buffer(f, 32);
    }
    ~Frame() { av_frame_free(&f); }
    int luma(int x, int y) const { return f->data[0][y * f->linesize[0] + x]; }
    int chroma(int plane, int x, int y) const { return f->data[plane][y * f->linesize[plane] + x]; }
};

TEST(SimulatedPicture, ShadingDarkensTheCornersOfAnEvenField)
{
    Frame frame(320, 240);
    kt::TestPattern::Tone tone;
    tone.plainField = true;
    kt::TestPattern::render(frame.f, 3, tone);
    // Even: centre and corner alike, no colour.
    EXPECT_EQ(frame.luma(160, 120), 128);
    EXPECT_EQ(frame.luma(319, 239), 128);
    EXPECT_EQ(frame.chroma(1, 100, 100), 128);
    EXPECT_EQ(frame.chroma(2, 100, 100), 128);

    tone.vignetting = 0.5f;
    kt::TestPattern::render(frame.f, 3, tone);
    EXPECT_NEAR(frame.luma(160, 120), 128, 1);
    EXPECT_NEAR(frame.luma(319, 239), 64, 2); // the corner: half
    EXPECT_NEAR(frame.luma(0, 239), 64, 2);
    EXPECT_NEAR(frame.luma(160, 239), 105, 2); // the bottom edge's middle: 1 - 0.5 * 0.36
    EXPECT_EQ(kt::TestPattern::readCounter(frame.f->data[0], frame.f->linesize[0], 320, 240), 3);
}

TEST(SimulatedPicture, ToneCurveMapsTheLuma)
{
    Frame frame(320, 240);
    kt::TestPattern::Tone tone;
    tone.plainField = true;
    tone.useCurve = true;
    for (int v = 0; v < 256; ++v)
        tone.curve[size_t(v)] = uint8_t(255 - v);
    kt::TestPattern::render(frame.f, 9, tone);
    EXPECT_EQ(frame.luma(160, 120), 127);
    EXPECT_EQ(kt::TestPattern::readCounter(frame.f->data[0], frame.f->linesize[0], 320, 240), 9);
}

TEST(SimulatedPicture, DeclarationReadsAndChecksTheOptions)
{
    const auto declare = [](const std::string &extra, std::string *error) {
        return kt::SimulatedCameraFile::parse(
            R"({"cameras": [{"name": "c", "vid": "3e51", "pid": "2202", )" + extra +
                R"("capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}]}]})",
            error);
    };
    std::string error;
    const auto list = declare(R"("vignetting": 0.25, "plainField": true, "ledLighting": true, )", &error);
    ASSERT_EQ(list.size(), 1u) << error;
    EXPECT_FLOAT_EQ(list[0].vignetting, 0.25f);
    EXPECT_TRUE(list[0].plainField);
    EXPECT_TRUE(list[0].ledLighting);
    const auto plain = declare("", &error);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].vignetting, 0.0f);
    EXPECT_FALSE(plain[0].plainField || plain[0].ledLighting);
    for (const char *bad : {R"("vignetting": 1.5, )", R"("vignetting": -0.1, )"}) {
        error.clear();
        EXPECT_TRUE(declare(bad, &error).empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

} // namespace
