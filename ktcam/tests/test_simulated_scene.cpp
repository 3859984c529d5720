// The simulated camera's moving view of a generated specimen: the pan path
// with its rests and its end at the far edge, the focus sweep, the view's
// pixels against the specimen, the sharp band moving with the focus, and the
// declaration's checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

extern "C" {
#include <libavutil/frame.h>
}

#include "SimulatedCameraFile.h"
#include "SimulatedScene.h"
#include "TestPattern.h"

namespace {

AVFrame *yuvFrame(int w, int h)
{
    AVFrame *f = av_frame_alloc();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = w;
    f->height = h;
    av_frame_get_buffer(f, 32);
    return f;
}

// Mean absolute difference of neighbours over columns [x0, x1): high when sharp.
double detail(const AVFrame *f, int x0, int x1)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < f->height; ++y)
        for (int x = x0; x < x1 - 1; ++x) {
            const uint8_t *row = f->data[0] + y * f->linesize[0];
            sum += std::abs(int(row[x + 1]) - int(row[x]));
            ++n;
        }
    return sum / n;
}

} // namespace

struct PanCase
{
    uint32_t frame;
    int x;
};

TEST(SimulatedScene, PanMovesRestsAndStopsAtTheEdge)
{
    kt::SceneSettings s;
    s.enabled = true;
    s.width = 400;
    s.height = 100;
    s.panX = 5;
    s.moveFrames = 4;
    s.restFrames = 2;
    kt::SimulatedScene scene;
    ASSERT_TRUE(scene.init(s, 160, 100));
    const PanCase cases[] = {{0, 0}, {3, 15}, {4, 20}, {5, 20}, {6, 20}, {7, 25}, {12, 40}, {500, 240}};
    for (const PanCase &c : cases) {
        int x = -1, y = -1;
        scene.viewOrigin(c.frame, &x, &y);
        EXPECT_EQ(x, c.x) << "frame " << c.frame;
        EXPECT_EQ(y, 0);
    }
    // The view shows the specimen at its origin.
    AVFrame *f = yuvFrame(160, 100);
    scene.render(f, 7);
    for (int y : {0, 50, 99})
        for (int x : {0, 80, 159})
            EXPECT_EQ(f->data[0][y * f->linesize[0] + x], scene.sharpLuma()[size_t(y) * 400 + 25 + x]);
    av_frame_free(&f);
}

TEST(SimulatedScene, FocusSweepMovesTheSharpBand)
{
    kt::SceneSettings s;
    s.enabled = true;
    s.width = 300;
    s.height = 120;
    s.blurLevels = 4;
    s.sweepFrames = 5;
    kt::SimulatedScene scene;
    ASSERT_TRUE(scene.init(s, 300, 120));
    const int depths[] = {0, 2, 4, 6, 8, 6, 4, 2, 0};
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(scene.focusDepth(i), depths[i]) << "frame " << i;
    AVFrame *f = yuvFrame(300, 120);
    scene.render(f, 0); // sharp at the left
    EXPECT_GT(detail(f, 0, 30), 2 * detail(f, 270, 300));
    scene.render(f, 4); // sharp at the right
    EXPECT_GT(detail(f, 270, 300), 2 * detail(f, 0, 30));
    av_frame_free(&f);
}

TEST(SimulatedScene, DeclarationIsChecked)
{
    std::string error;
    const char *good = R"({"cameras": [{"name": "s", "vid": "3e51", "pid": "2202",
        "capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}],
        "scene": {"width": 1600, "height": 900, "panX": 6, "moveFrames": 10, "restFrames": 5}}]})";
    const auto cameras = kt::SimulatedCameraFile::parse(good, &error);
    ASSERT_EQ(cameras.size(), 1u) << error;
    EXPECT_TRUE(cameras[0].scene.enabled);
    EXPECT_EQ(cameras[0].scene.panX, 6);
    EXPECT_EQ(cameras[0].scene.restFrames, 5);
    const char *bad = R"({"cameras": [{"name": "s", "vid": "3e51", "pid": "2202",
        "capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}],
        "scene": {"width": 0, "height": 900}}]})";
    EXPECT_TRUE(kt::SimulatedCameraFile::parse(bad, &error).empty());
    EXPECT_NE(error.find("scene"), std::string::npos);
    // A specimen smaller than the frame cannot be shown.
    kt::SceneSettings small;
    small.width = 100;
    small.height = 100;
    kt::SimulatedScene scene;
    EXPECT_FALSE(scene.init(small, 160, 100));
}

// Flip and mirror of a drawn picture: every plane is turned, chroma at its
// own size, whatever the row padding.
TEST(TestPatternOrient, TurnsEveryPlane)
{
    struct Case
    {
        bool flip, mirror;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Case &c : cases) {
        AVFrame *f = yuvFrame(6, 4);
        AVFrame *g = yuvFrame(6, 4);
        for (int p = 0; p < 3; ++p) {
            const int w = p ? 3 : 6, h = p ? 2 : 4;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    f->data[p][y * f->linesize[p] + x] = g->data[p][y * g->linesize[p] + x] =
                        uint8_t(p * 64 + y * 8 + x);
        }
        kt::TestPattern::orient(g, c.flip, c.mirror);
        for (int p = 0; p < 3; ++p) {
            const int w = p ? 3 : 6, h = p ? 2 : 4;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int sx = c.mirror ? w - 1 - x : x, sy = c.flip ? h - 1 - y : y;
                    ASSERT_EQ(g->data[p][y * g->linesize[p] + x], f->data[p][sy * f->linesize[p] + sx])
                        << c.flip << c.mirror << " plane " << p << " at " << x << "," << y;
                }
        }
        av_frame_free(&f);
        av_frame_free(&g);
    }
}
