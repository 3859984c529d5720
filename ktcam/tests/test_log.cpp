// The library's log interface: argument checks, level numbers, callback
// sinks that keep the level in force when installed, and the line pattern.
// The tests run in order: callback sinks stay installed for the process.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "ktcam.h"

namespace {

// Drives the log through the C interface and judges it by the text that reaches two process-wide
// recorders, each fed by its own plain callback. One callback is installed while level 2 is in
// force and the other at level 0, so comparing the recorders shows which level each sink kept.
// Later tests add no recorder of their own: they clear the trace recorder, trigger a call that
// logs, and read what arrived. They therefore depend on the sinks, and in one case the pattern,
// left by earlier tests.
struct Captured
{
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> lines;
    void add(int level, const char *text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.emplace_back(level, text);
    }
    // Compares whole lines, so the expected text must include whatever the current pattern adds;
    // contains() finds a fragment under any pattern.
    int count(const std::string &text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto &l : lines)
            n += l.second == text;
        return n;
    }
    bool contains(const std::string &needle)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto &l : lines)
            if (l.second.find(needle) != std::string::npos)
                return true;
        return false;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.clear();
    }
};

// Global because the callback receives only a level and a text, with no argument that could carry
// a recorder.
Captured g_infoSink, g_traceSink;
void infoSink(int level, const char *text) { g_infoSink.add(level, text); }
void traceSink(int level, const char *text) { g_traceSink.add(level, text); }
void ignoreLine(int, const char *) {}

// A trace line and a warning line that exist now.
void emitTraceAndWarning()
{
    ktcam_api_init();                              // trace "ktcam_control_api_init_win"
    CameraHandle *h = nullptr;
    ktcam_open("usb#vid_3e51&pid_9999&mi_00#none", &h); // warn "Can not find the camera, ..."
}

TEST(KtcamLog, RejectsNullArguments)
{
    EXPECT_EQ(ktcam_log_set_pattern(nullptr), KTCAM_FAILED);
    EXPECT_EQ(ktcam_log_set_callback(nullptr), KTCAM_FAILED);
    EXPECT_EQ(ktcam_log_set_callback(ignoreLine), KTCAM_OK);
}

TEST(KtcamLog, CallbackKeepsTheLevelInForceWhenInstalled)
{
    setenv("KTCAM_SIMULATED_CAMERAS", "default", 1);
    ASSERT_EQ(ktcam_log_set_pattern("[%n] %v"), KTCAM_OK);
    ASSERT_EQ(ktcam_log_set_level(2), KTCAM_OK);
    ASSERT_EQ(ktcam_log_set_callback(infoSink), KTCAM_OK);
    // Lowering the level now must not open infoSink to trace lines, while traceSink, added next,
    // starts at 0 and gets them.
    ASSERT_EQ(ktcam_log_set_level(0), KTCAM_OK);
    ASSERT_EQ(ktcam_log_set_callback(traceSink), KTCAM_OK);
    emitTraceAndWarning();

    EXPECT_FALSE(g_infoSink.contains("ktcam_control_api_init_win"));
    EXPECT_TRUE(g_infoSink.contains("Can not find the camera"));
    EXPECT_EQ(g_traceSink.count("[ktcam] ktcam_control_api_init_win"), 1);
    // Taken only after count() and contains() have returned: they lock this same non-recursive
    // mutex.
    std::lock_guard<std::mutex> lock(g_traceSink.mutex);
    for (const auto &l : g_traceSink.lines)
        if (l.second == "[ktcam] ktcam_control_api_init_win")
            EXPECT_EQ(l.first, 0);
}

TEST(KtcamLog, PatternAppliesToCallbacksAndNullPatternChangesNothing)
{
    // A trace line with values: the region-of-interest setter on a stream.
    setenv("KTCAM_SIMULATED_CAMERAS", "default", 1);
    DeviceList list{};
    ASSERT_EQ(ktcam_enum_devices(&list), KTCAM_OK);
    CameraHandle *h = nullptr;
    ASSERT_EQ(ktcam_open(list.devices[0].path, &h), KTCAM_OK);
    CaptureContext ctx{};
    std::snprintf(ctx.deviceName, sizeof ctx.deviceName, "%s", list.devices[0].path);
    ctx.width = 640;
    ctx.height = 480;
    ctx.format = KTCAM_CAPTURE_MJPEG;
    ctx.fps = 30;
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    // The refused call must leave "[%n] %v" from the previous test in force, which the "[ktcam] "
    // prefix expected below proves.
    EXPECT_EQ(ktcam_log_set_pattern(nullptr), KTCAM_FAILED);
    g_traceSink.clear();
    ASSERT_EQ(ktcam_set_roi_region(h, 1, 8, 16, 64, 32), KTCAM_OK);
    EXPECT_EQ(g_traceSink.count("[ktcam] kt::VideoCaptureDS::setRoiRegion, enable=true, x=8, y=16, width=64, height=32"),
              1);
    // Changes the format of a sink that is already installed: the next line starts with "<trace>"
    // instead of "[ktcam]".
    ASSERT_EQ(ktcam_log_set_pattern("<%l> %v"), KTCAM_OK);
    int e, x, y, w, hh;
    ASSERT_EQ(ktcam_get_roi_region(h, &e, &x, &y, &w, &hh), KTCAM_OK);
    EXPECT_EQ(g_traceSink.count("<trace> kt::VideoCaptureDS::getRoiRegion"), 1);
    ktcam_close(h);
}

TEST(KtcamLog, SameCallbackTwiceGetsEveryLineTwice)
{
    ASSERT_EQ(ktcam_log_set_pattern("%v"), KTCAM_OK);
    ASSERT_EQ(ktcam_log_set_callback(traceSink), KTCAM_OK); // second sink of the same function
    g_traceSink.clear();
    ktcam_api_destroy();
    EXPECT_EQ(g_traceSink.count("ktcam_control_api_destroy_win"), 2);
}

struct LevelCase
{
    int level;
    bool trace;
    bool warn;
};

class KtcamLogLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(KtcamLogLevels, MapNumbersToLevels)
{
    const LevelCase c = GetParam();
    // The trace sink itself was added at level 0, so the level set here decides what reaches it.
    // With 4, even the warning is held back.
    ASSERT_EQ(ktcam_log_set_level(c.level), KTCAM_OK);
    g_traceSink.clear();
    emitTraceAndWarning();
    // Tests presence, not a count, since traceSink is installed twice by now and each line arrives
    // doubled.
    EXPECT_EQ(g_traceSink.contains("ktcam_control_api_init_win"), c.trace);
    EXPECT_EQ(g_traceSink.contains("Can not find the camera"), c.warn);
    ktcam_log_set_level(0);
}

// The warning passes up to level 3 and stops from 4 to 6. The out-of-range 7 and -1 are accepted
// too, and hide the trace line but not the warning.
INSTANTIATE_TEST_SUITE_P(Ktcam, KtcamLogLevels,
                         testing::Values(LevelCase{0, true, true}, LevelCase{1, false, true}, LevelCase{2, false, true},
                                         LevelCase{3, false, true}, LevelCase{4, false, false},
                                         LevelCase{5, false, false}, LevelCase{6, false, false},
                                         LevelCase{7, false, true}, LevelCase{-1, false, true}));

} // namespace
