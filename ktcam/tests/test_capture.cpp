// Capture through the C interface against simulated cameras: formats and
// output layouts, strides, time stamps, the three-frame queue, regions,
// restarts, injected faults and a reader running beside region changes.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "FramePool.h"
#include "SimulatedCameraSupport.h"
#include "TestPattern.h"
#include "VideoCaptureDS.h"

using namespace ktest;

namespace {

// One row describes a simulated camera, the capture asked of it and the frame that must come out.
// The rows are at the end of the suite, in the instantiation.
struct FormatCase
{
    const char *label;
    const char *capFormat;   // simulated declaration
    // JSON members spliced into the camera declaration; an empty string adds none.
    const char *extra;
    int format;              // CaptureFormat code
    int output;              // SdkPixelFormat asked
    int width, height;
    int expectFormat;        // delivered code
    // Expected bytes per row of the first two planes. A stride1 of 0 marks a packed or
    // single-plane layout and skips the second check.
    int stride0, stride1;
};

class CaptureFormats : public testing::TestWithParam<FormatCase> {};

// Runs one row from camera declaration to close. Four frames are read, so that order and spacing
// can be checked as well as the layout of a single picture.
TEST_P(CaptureFormats, DeliversLayoutStridesCounterAndTimeStamps)
{
    const FormatCase &c = GetParam();
    // The camera offers 100 and 30 frames per second and the test asks for 100, so one frame
    // period is 10 ms, or 100000 time stamp units.
    const std::string caps = std::string("{\"format\": \"") + c.capFormat + "\", \"width\": " +
                             std::to_string(c.width) + ", \"height\": " + std::to_string(c.height) +
                             ", \"fps\": [100, 30]}";
    useSimulatedCameras(std::string("fmt_") + c.label, cameras(camera("Cam", "3e51", "2222", caps, c.extra)));
    DeviceInfo info{};
    CameraHandle *h = openFirst(&info);
    ASSERT_NE(h, nullptr);
    const CaptureContext ctx = context(info.path, c.width, c.height, c.format, 100, c.output);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);

    // Starting at -1 lets a first frame with counter 0 and time stamp 0 pass the greater-than
    // checks.
    int64_t lastCounter = -1, lastPts = -1;
    for (int i = 0; i < 4; ++i) {
        SdkFrame f{};
        ASSERT_EQ(readFrameWithin(h, &f), KTCAM_OK) << i;
        EXPECT_EQ(f.format, c.expectFormat);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.stride[0], c.stride0);
        if (c.stride1)
            EXPECT_EQ(f.stride[1], c.stride1);
        // Frames come in order; time stamps in 100 ns steps of the frame period.
        EXPECT_GT(f.pts, lastPts);
        // Frames may be dropped between two reads, so the gap is a whole number of periods and not
        // exactly one: 300000 followed by 500000 is fine, 300000 followed by 450000 is not.
        if (lastPts >= 0)
            EXPECT_EQ((f.pts - lastPts) % 100000, 0);
        // These codes have a plane of brightness first, from which the counter drawn into the
        // picture can be read. The RGB and YUYV rows are checked by layout and time stamp alone.
        if (c.expectFormat == 0 || c.expectFormat == 1 || c.expectFormat == 12 || c.expectFormat == 13) {
            const int64_t counter = kt::TestPattern::readCounter(f.data[0], f.stride[0], f.width, f.height);
            EXPECT_GT(counter, lastCounter);
            // Ties the picture to its time stamp: the frame with counter 7 must carry 700000. A
            // stamp taken from a neighbouring frame would still pass the spacing check above, but
            // not this one.
            EXPECT_EQ(counter * 100000, f.pts) << "picture and time stamp disagree";
            lastCounter = counter;
        }
        lastPts = f.pts;
        ktcam_free_frame(&f);
        // Freeing must also clear the caller's record, which is what lets other tests free the
        // same record twice.
        EXPECT_EQ(f.data[0], nullptr);
    }
    EXPECT_EQ(ktcam_close(h), KTCAM_OK);
}

// The strides follow from rounding the row bytes up to 4. A width of 1278 gives 1280, and its 639
// chroma bytes give 640; RGB24 at 1918 needs 5754 bytes and gets 5756; grey at 322 gets 324. YUYV
// at 322 needs 644 and RGBA at 1920 needs 7680, both already multiples of 4. The label becomes the
// test's name, so it must be unique.
INSTANTIATE_TEST_SUITE_P(
    Ktcam, CaptureFormats,
    testing::Values(
        // MJPEG 4:2:0 decodes to yuvj420p and is handed out unconverted as code 1.
        FormatCase{"mjpeg420", "mjpeg", "\"mjpegSubsampling\": \"420\"", 12, 0, 320, 240, 1, 320, 160},
        // MJPEG 4:2:2 is converted to planar 4:2:0.
        FormatCase{"mjpeg422", "mjpeg", "", 12, 0, 320, 240, 0, 320, 160},
        FormatCase{"yuy2", "yuy2", "", 10, 0, 320, 240, 0, 320, 160},
        FormatCase{"nv12_as_is", "nv12", "", 15, 12, 320, 240, 12, 320, 320},
        FormatCase{"h264", "h264", "", 13, 0, 320, 240, 0, 320, 160},
        // Rows rounded to 4 bytes; chroma (w + 1) / 2 wide.
        FormatCase{"odd_stride", "yuy2", "", 10, 0, 1278, 64, 0, 1280, 640},
        FormatCase{"rgba", "nv12", "", 15, 7, 1920, 64, 7, 7680, 0},
        FormatCase{"rgb24", "nv12", "", 15, 3, 1918, 64, 3, 5756, 0},
        FormatCase{"gray", "nv12", "", 15, 13, 322, 64, 13, 324, 0},
        FormatCase{"yuyv_out", "mjpeg", "", 12, 10, 322, 64, 10, 644, 0}),
    [](const testing::TestParamInfo<FormatCase> &p) { return std::string(p.param.label); });

// Holds one camera per test. open() declares and opens it but starts no stream, so each test sets
// its own capture context.
class CaptureTest : public testing::Test
{
protected:
    // The name picks the JSON file that declares the camera, so each call uses a name of its own.
    void open(const std::string &name, const std::string &caps, const std::string &extra = "",
              const char *pid = "2222")
    {
        useSimulatedCameras(name, cameras(camera("Cam", "3e51", pid, caps, extra)));
        h = openFirst(&info);
        ASSERT_NE(h, nullptr);
    }
    // Closes whatever the test left open. A test that closes the camera itself must set h to null
    // afterwards, or it would be closed a second time here.
    void TearDown() override
    {
        if (h)
            EXPECT_EQ(ktcam_close(h), KTCAM_OK);
    }
    CameraHandle *h = nullptr;
    DeviceInfo info{};
};

// Two sizes, so that a test can change size on a restart. Only the larger one offers 100 frames
// per second; the 320x240 tests ask for 200.
const char *kNv12 = R"({"format": "nv12", "width": 640, "height": 480, "fps": [200, 100]},
                       {"format": "nv12", "width": 320, "height": 240, "fps": [200]})";

// Walks one handle through refused calls and then a good start, showing that earlier failures do
// not spoil the handle.
TEST_F(CaptureTest, ContextErrorsAndReadingBeforeStreaming)
{
    open("ctx_errors", kNv12);
    SdkFrame f{};
    EXPECT_EQ(ktcam_read_frame(h, &f), KTCAM_FAILED);
    EXPECT_EQ(ktcam_read_frame(nullptr, &f), KTCAM_FAILED);
    EXPECT_EQ(ktcam_set_capture_context(h, nullptr), KTCAM_FAILED);
    EXPECT_EQ(ktcam_set_capture_context(nullptr, nullptr), KTCAM_FAILED);

    // Here only the output code 14 is wrong; size, format and rate are all on offer. The next case
    // does the same with capture format 16.
    CaptureContext bad = context(info.path, 640, 480, 15, 100, 14);
    EXPECT_EQ(ktcam_set_capture_context(h, &bad), KTCAM_FAILED);
    bad = context(info.path, 640, 480, 16, 100, 0);
    EXPECT_EQ(ktcam_set_capture_context(h, &bad), KTCAM_FAILED);
    // A size, format or rate the camera does not offer cannot be opened.
    bad = context(info.path, 800, 600, 15, 100, 0);
    EXPECT_EQ(ktcam_set_capture_context(h, &bad), KTCAM_FAILED);
    // Code 12 asks for MJPEG, which this camera does not declare, though it has the size and rate
    // in NV12.
    bad = context(info.path, 640, 480, 12, 100, 0);
    EXPECT_EQ(ktcam_set_capture_context(h, &bad), KTCAM_FAILED);
    // A failed start leaves the capture stopped: no frames, no region of interest.
    EXPECT_EQ(ktcam_read_frame(h, &f), KTCAM_FAILED);
    // Enable is 0 here, a call that accepts any numbers while streaming, so the failure can only
    // come from the capture being stopped.
    EXPECT_EQ(ktcam_set_roi_region(h, 0, 0, 0, 0, 0), KTCAM_FAILED);
    int e, x, y, w, hh;
    EXPECT_EQ(ktcam_get_roi_region(h, &e, &x, &y, &w, &hh), KTCAM_FAILED);

    const CaptureContext good = context(info.path, 640, 480, 15, 100, 0);
    ASSERT_EQ(ktcam_set_capture_context(h, &good), KTCAM_OK);
    EXPECT_EQ(readFrameWithin(h, &f), KTCAM_OK);
    ktcam_free_frame(&f);
    ktcam_free_frame(&f); // twice is harmless
    // A null record counts as nothing to free and is reported as success.
    EXPECT_EQ(ktcam_free_frame(nullptr), KTCAM_OK);
}

// Follows frame memory through its life: steady reuse, a double return, and a frame that is held
// while its camera closes.
TEST_F(CaptureTest, FrameBlocksAreReusedAndOutliveTheCamera)
{
    open("pool", kNv12);
    const CaptureContext ctx = context(info.path, 320, 240, 15, 200, 0);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    // The pool is one object for the whole process, so its counters can include blocks from
    // earlier tests. The test therefore compares against a count taken here, not against fixed
    // numbers.
    kt::FramePool &pool = kt::FramePool::instance();

    // A steady reader that gives every frame back allocates no new blocks.
    SdkFrame f{};
    ASSERT_EQ(readFrameWithin(h, &f), KTCAM_OK);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(f.data[0]) % kt::FramePool::kAlignment, 0u);
    ktcam_free_frame(&f);
    // Taken after the first frame, when the stream is running and the blocks it needs have been
    // made.
    const size_t allocated = pool.allocatedCount();
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(readFrameWithin(h, &f), KTCAM_OK) << i;
        ktcam_free_frame(&f);
    }
    EXPECT_EQ(pool.allocatedCount(), allocated);

    // A block given back twice (through a copy of the record) is refused and
    // never handed out to two frames at once.
    ASSERT_EQ(readFrameWithin(h, &f), KTCAM_OK);
    // The copy keeps the block's address after f is freed and cleared, so freeing it really hands
    // the same block back twice. Freeing f again would not, as its pointers are gone.
    SdkFrame copy = f;
    ktcam_free_frame(&f);
    ktcam_free_frame(&copy);
    SdkFrame a{}, b{};
    ASSERT_EQ(readFrameWithin(h, &a), KTCAM_OK);
    ASSERT_EQ(readFrameWithin(h, &b), KTCAM_OK);
    // Both frames are held at once. Had the double return listed the block twice, they could share
    // the same memory.
    EXPECT_NE(a.data[0], b.data[0]);
    ktcam_free_frame(&b);

    // The camera closes while a frame is held: the frame stays readable and
    // goes back afterwards; the pool keeps only a few idle blocks.
    const int64_t counter = kt::TestPattern::readCounter(a.data[0], a.stride[0], a.width, a.height);
    EXPECT_GE(counter, 0);
    ASSERT_EQ(ktcam_close(h), KTCAM_OK);
    // Keeps TearDown from closing the handle again.
    h = nullptr;
    // Reading the same counter after the close shows that the block was neither released nor
    // filled with another picture while it was held.
    EXPECT_EQ(kt::TestPattern::readCounter(a.data[0], a.stride[0], a.width, a.height), counter);
    ktcam_free_frame(&a);
    EXPECT_LE(pool.idleCount(), kt::FramePool::kMaxIdle);
}

// Lets the queue overflow, then checks that what remains is recent, in order and without gaps.
TEST_F(CaptureTest, QueueKeepsTheThreeNewestFrames)
{
    open("queue", kNv12);
    const CaptureContext ctx = context(info.path, 320, 240, 15, 200, 0);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    // A frame can land between two reads on a busy machine and push the
    // oldest out; such a round is tried again with a fresh queue.
    std::vector<int64_t> counters;
    int64_t previousLast = -1;
    for (int round = 0; round < 30; ++round) {
        // At 200 frames per second, 150 ms bring about 30 frames for a queue of three, so most of
        // them must be dropped.
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // ~30 frames, nobody reads
        counters.clear();
        for (int i = 0; i < 3; ++i) {
            SdkFrame f{};
            // Read without retrying on purpose: three frames must already be waiting.
            ASSERT_EQ(ktcam_read_frame(h, &f), KTCAM_OK) << i;
            counters.push_back(kt::TestPattern::readCounter(f.data[0], f.stride[0], f.width, f.height));
            ktcam_free_frame(&f);
        }
        // With previousLast at -1 the first round needs a counter of at least 10. If that round
        // ended at 29, the next must start at 40 or later. A queue that kept the oldest frames
        // would start right after the last one read.
        EXPECT_GT(counters[0], previousLast + 10) << "older frames must have been dropped";
        EXPECT_LT(counters[0], counters[1]);
        EXPECT_LT(counters[1], counters[2]);
        previousLast = counters[2];
        // Three consecutive counters prove the point and end the rounds. Otherwise the last
        // round's values go to the checks below, which then fail.
        if (counters[1] == counters[0] + 1 && counters[2] == counters[1] + 1)
            break;
    }
    EXPECT_EQ(counters[1], counters[0] + 1);
    EXPECT_EQ(counters[2], counters[1] + 1);
}

// Asks for NV12 output, because its chroma plane is what later shows where the crop was taken.
TEST_F(CaptureTest, RegionOfInterestChecksAndCrop)
{
    open("roi", kNv12);
    const CaptureContext ctx = context(info.path, 640, 480, 15, 200, 12);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);

    struct Bad { int x, y, w, hh; };
    // Position 1 and width 100 are refused although both rectangles lie inside the picture. The
    // last two cross the edge by two pixels: 578 + 64 = 642 of 640, and 418 + 64 = 482 of 480.
    // Their counterparts at 576 and 416 end exactly on the edge and are accepted below.
    for (Bad b : {Bad{1, 0, 64, 64}, Bad{0, 0, 100, 64}, Bad{-2, 0, 64, 64}, Bad{0, 0, 0, 64}, Bad{578, 0, 64, 64},
                  Bad{0, 418, 64, 64}})
        EXPECT_EQ(ktcam_set_roi_region(h, 1, b.x, b.y, b.w, b.hh), KTCAM_FAILED) << b.x << "," << b.w;
    EXPECT_EQ(ktcam_set_roi_region(h, 0, -7, 3, 5, 1), KTCAM_OK); // disabled: any numbers
    EXPECT_EQ(ktcam_set_roi_region(h, 1, 576, 416, 64, 64), KTCAM_OK); // exactly at the edge

    ASSERT_EQ(ktcam_set_roi_region(h, 1, 64, 32, 128, 96), KTCAM_OK);
    int e = 0, x = 0, y = 0, w = 0, hh = 0;
    ASSERT_EQ(ktcam_get_roi_region(h, &e, &x, &y, &w, &hh), KTCAM_OK);
    EXPECT_EQ((std::vector<int>{e, x, y, w, hh}), (std::vector<int>{1, 64, 32, 128, 96}));
    // The first and the last output are tried as null; either one must fail the call.
    EXPECT_EQ(ktcam_get_roi_region(h, nullptr, &x, &y, &w, &hh), KTCAM_FAILED);
    EXPECT_EQ(ktcam_get_roi_region(h, &e, &x, &y, &w, nullptr), KTCAM_FAILED);

    // Frames queued before the change may still be full size.
    SdkFrame f{};
    // The width is 0 at first, so the loop starts by freeing an empty record, which is harmless.
    // It stops with the first cropped frame still held for the checks below. Ten reads are ample
    // for a queue of three older frames.
    for (int i = 0; i < 10 && (f.width != 128); ++i) {
        ktcam_free_frame(&f);
        ASSERT_EQ(readFrameWithin(h, &f), KTCAM_OK);
    }
    ASSERT_EQ(f.width, 128);
    ASSERT_EQ(f.height, 96);
    // Chroma of the picture depends only on position (U on x, V on y), so
    // it shows where the crop was taken.
    const int cw = 320, ch = 240;
    // The 128x96 crop has 48 chroma rows of 64 pairs; steps of 7 and 9 sample them without
    // visiting every one.
    for (int j = 0; j < 48; j += 7) {
        for (int i = 0; i < 64; i += 9) {
            // U and V alternate in the second plane, so pair i starts at byte 2 * i.
            const uint8_t *uv = f.data[1] + j * f.stride[1] + 2 * i;
            // The offsets 32 and 16 are the region's 64 and 32 halved for chroma. At i = 9, U is
            // 64 + 41 * 128 / 320 = 80; at j = 7, V is 64 + 23 * 128 / 240 = 76. A crop taken from
            // the corner would give 67 for both.
            EXPECT_EQ(uv[0], 64 + ((32 + i) * 128) / cw) << i << "," << j;
            EXPECT_EQ(uv[1], 64 + ((16 + j) * 128) / ch) << i << "," << j;
        }
    }
    ktcam_free_frame(&f);
}

TEST_F(CaptureTest, RestartKeepsRegionOnlyAtTheSameSize)
{
    open("restart", kNv12);
    CaptureContext ctx = context(info.path, 640, 480, 15, 200, 0);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    ASSERT_EQ(ktcam_set_roi_region(h, 1, 8, 8, 64, 64), KTCAM_OK);
    // Setting a context while streaming restarts the capture. With the size unchanged, the region
    // must survive.
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    int e = 0, x, y, w, hh;
    ASSERT_EQ(ktcam_get_roi_region(h, &e, &x, &y, &w, &hh), KTCAM_OK);
    EXPECT_EQ(e, 1);
    SdkFrame f{};
    ASSERT_EQ(readFrameWithin(h, &f), KTCAM_OK);
    EXPECT_EQ(f.width, 64);
    ktcam_free_frame(&f);

    // The 64x64 region at 8,8 would still fit into 320x240, so it is the change of size that drops
    // it, not a failed bounds check.
    ctx = context(info.path, 320, 240, 15, 200, 0);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    ASSERT_EQ(ktcam_get_roi_region(h, &e, &x, &y, &w, &hh), KTCAM_OK);
    EXPECT_EQ(e, 0);
    // The first frame after the restart must already have the new size: nothing queued by the old
    // stream may be left over.
    ASSERT_EQ(readFrameWithin(h, &f), KTCAM_OK);
    EXPECT_EQ(f.width, 320);
    ktcam_free_frame(&f);
}

TEST_F(CaptureTest, FailingAndStalledOpens)
{
    // The fault strikes when the stream is started; enumerating and opening the handle still
    // succeed, as open() requires.
    open("fail_open", kNv12, R"("faults": {"failOpen": true})");
    const CaptureContext ctx = context(info.path, 320, 240, 15, 200, 0);
    EXPECT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_FAILED);
    // Closed by hand because the second open() overwrites h and would lose the first handle.
    ASSERT_EQ(ktcam_close(h), KTCAM_OK);
    h = nullptr;

    open("stall_open", kNv12, R"("faults": {"stallOpenMs": 20000})");
    // The camera stalls for 20 seconds and the limit is 80 ms. The call must fail within two
    // seconds, which shows that the limit ended it and not the camera.
    kt::VideoCaptureDS::setOpenTimeout(std::chrono::milliseconds(80));
    const auto t0 = std::chrono::steady_clock::now();
    const CaptureContext ctx2 = context(info.path, 320, 240, 15, 200, 0);
    EXPECT_EQ(ktcam_set_capture_context(h, &ctx2), KTCAM_FAILED);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    // The limit belongs to the class and not to one capture, so the 80 ms would otherwise stay in
    // force for the tests that follow.
    kt::VideoCaptureDS::setOpenTimeout(std::chrono::milliseconds(3001));
    SdkFrame f{};
    EXPECT_EQ(ktcam_read_frame(h, &f), KTCAM_FAILED);
}

// One stream format with damaged packets, and the log line that proves the damage was noticed.
struct CorruptCase
{
    const char *fmt;
    int code;
    const char *expectedLine; // warning the decoding path logs; null when the decoder conceals
};

// Guards g_lines, which the log callback fills while a test may be clearing or searching it.
std::mutex g_linesMutex;
std::vector<std::string> g_lines;
// A plain function, as the C callback carries no user pointer; this is why the lines are kept in
// globals. Messages below level 3 are left out.
void keepLine(int level, const char *text)
{
    std::lock_guard<std::mutex> lock(g_linesMutex);
    if (level >= 3)
        g_lines.emplace_back(text);
}

class CorruptStreams : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptStreams, FramesKeepComing)
{
    const auto [fmt, code, expectedLine] = GetParam();
    // A static initialiser runs once per process, so all cases share one callback. The pattern
    // reduces each line to the bare message, which the exact comparison at the end relies on.
    static const bool installed = (ktcam_log_set_pattern("%v"), ktcam_log_set_callback(keepLine) == KTCAM_OK);
    ASSERT_TRUE(installed);
    {
        // Without this, a line logged by an earlier case could satisfy the search of a later one.
        std::lock_guard<std::mutex> lock(g_linesMutex);
        g_lines.clear();
    }
    useSimulatedCameras(std::string("corrupt_") + fmt,
                        cameras(camera("Cam", "3e51", "2222",
                                       std::string("{\"format\": \"") + fmt +
                                           "\", \"width\": 320, \"height\": 240, \"fps\": [200]}",
                                       R"("faults": {"corruptEvery": 4})")));
    DeviceInfo info{};
    CameraHandle *h = openFirst(&info);
    ASSERT_NE(h, nullptr);
    const CaptureContext ctx = context(info.path, 320, 240, code, 200, 0);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    // Twelve frames reach past several damaged packets when every fourth is hit. A capture that
    // gave up at the first one would run dry and fall short of the count.
    int good = 0;
    for (int i = 0; i < 12; ++i) {
        SdkFrame f{};
        if (readFrameWithin(h, &f, std::chrono::milliseconds(2000)) == KTCAM_OK)
            ++good;
        ktcam_free_frame(&f);
    }
    EXPECT_EQ(good, 12);
    EXPECT_EQ(ktcam_close(h), KTCAM_OK);
    // The stream has to keep going in any case; the log is searched only where a message is
    // expected. The whole line must match, not a part of it.
    if (expectedLine) {
        std::lock_guard<std::mutex> lock(g_linesMutex);
        EXPECT_NE(std::find(g_lines.begin(), g_lines.end(), expectedLine), g_lines.end()) << expectedLine;
    }
}

INSTANTIATE_TEST_SUITE_P(Ktcam, CorruptStreams,
                         testing::Values(CorruptCase{"mjpeg", 12, "Failed to decode a packet, continue to read next packet"},
                                         CorruptCase{"h264", 13, nullptr},
                                         CorruptCase{"yuy2", 10, "Failed to send a packet for decoding"}),
                         [](const auto &p) { return std::string(p.param.fmt); });

// Checks both sides of a lost camera: the running stream dries up without blocking its reader, and
// new lookups no longer find the device.
TEST_F(CaptureTest, CameraThatDisappears)
{
    open("disappear", kNv12, R"("faults": {"disappearAfterFrames": 5})");
    const CaptureContext ctx = context(info.path, 320, 240, 15, 200, 0);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    int got = 0;
    SdkFrame f{};
    // The loop ends when 300 ms pass without a frame, sixty periods at 200 frames per second.
    while (readFrameWithin(h, &f, std::chrono::milliseconds(300)) == KTCAM_OK) {
        ++got;
        ktcam_free_frame(&f);
    }
    // Five is the most the camera delivers. Fewer may arrive, since a slow reader can lose frames
    // from the queue.
    EXPECT_LE(got, 5);
    EXPECT_GE(got, 1);
    DeviceList list{};
    EXPECT_EQ(ktcam_enum_devices(&list), KTCAM_FAILED);
    EXPECT_EQ(list.count, 0);
    CameraHandle *again = nullptr;
    // The path from before is tried again: opening it must fail and leave the handle null.
    EXPECT_EQ(ktcam_open(info.path, &again), KTCAM_FAILED);
    EXPECT_EQ(again, nullptr);
}

TEST_F(CaptureTest, FramePacingHandsOutOneFramePerInterval)
{
    open("pacing", kNv12);
    // Drives the capture object directly to set its frame interval. The fixture's h stays open
    // without streaming, and info.path comes from it.
    kt::VideoCaptureDS capture(info.path, kt::DeviceBackend::current());
    ASSERT_EQ(capture.startCapture(context(info.path, 320, 240, 15, 200, 0)), KTCAM_OK);
    // At this level a second start is refused while running, whereas ktcam_set_capture_context
    // restarts the stream.
    EXPECT_EQ(capture.startCapture(context(info.path, 320, 240, 15, 200, 0)), KTCAM_FAILED); // running
    // Each "too early" check counts only when this thread really asked
    // within the interval; a busy machine may pause it for longer.
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
    };
    // Taken before the interval is set, so time measured from here is never shorter than the time
    // the interval has run.
    auto mark = Clock::now();
    capture.setExposureTime(60);
    SdkFrame f{};
    int early = capture.readFrame(&f); // the wait restarts with the interval
    // Time is checked after the read. If less than 60 ms have passed even now, the read surely
    // fell inside the interval and had to be refused.
    if (since(mark) < 60)
        EXPECT_EQ(early, KTCAM_FAILED);
    // On a slow machine the read may rightly have succeeded, and its frame must go back.
    if (early == KTCAM_OK)
        ktcam_free_frame(&f);
    std::this_thread::sleep_for(std::chrono::milliseconds(65));
    // Due now; the retries only wait for the camera's next frame.
    const auto due = Clock::now();
    int r = KTCAM_FAILED;
    while ((r = capture.readFrame(&f)) != KTCAM_OK && since(due) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(r, KTCAM_OK);
    ktcam_free_frame(&f);
    mark = Clock::now();
    // After 20 ms about four new frames have arrived, so a refusal now comes from the pacing and
    // not from an empty queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    early = capture.readFrame(&f);
    if (since(mark) < 60)
        EXPECT_EQ(early, KTCAM_FAILED);
    if (early == KTCAM_OK)
        ktcam_free_frame(&f);
    capture.setExposureTime(0);
    // A zero deadline still makes at least one read. It fails because h was never given a capture
    // context, although another capture of the same camera is running.
    EXPECT_EQ(readFrameWithin(h, &f, std::chrono::milliseconds(0)) == KTCAM_FAILED, true); // h not streaming
    // An interval of 0 turns pacing off, so a single read without retries must succeed.
    EXPECT_EQ(capture.readFrame(&f), KTCAM_OK);
    ktcam_free_frame(&f);
    EXPECT_EQ(capture.readFrame(nullptr), KTCAM_FAILED);
}

// One thread reads without pause while the other switches the region on and off, so a frame mixing
// the two sizes would show up.
TEST_F(CaptureTest, ReaderBesideRegionChanges)
{
    open("threads", kNv12, R"("unpaced": true, "patternPeriod": 8)");
    const CaptureContext ctx = context(info.path, 640, 480, 15, 200, 0);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread reader([&] {
        while (!stop) {
            SdkFrame f{};
            if (ktcam_read_frame(h, &f) == KTCAM_OK) {
                // Whatever region was in force, the frame is one of the two shapes.
                EXPECT_TRUE((f.width == 640 && f.height == 480) || (f.width == 64 && f.height == 48));
                ++frames;
                ktcam_free_frame(&f);
            }
        }
    });
    // At least 200 changes, and on until the reader has seen frames beside
    // them (a busy machine may start the stream late).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Inside this loop the checks are EXPECT and not ASSERT: an early return would destroy a
    // thread that is still joinable, which ends the program.
    for (int i = 0; i < 200 || (frames.load() <= 10 && std::chrono::steady_clock::now() < until); ++i) {
        // Odd rounds switch the 64x48 region on and even rounds switch it off, giving the two
        // shapes the reader accepts.
        EXPECT_EQ(ktcam_set_roi_region(h, i % 2, 16, 16, 64, 48), KTCAM_OK);
        int e, x, y, w, hh;
        EXPECT_EQ(ktcam_get_roi_region(h, &e, &x, &y, &w, &hh), KTCAM_OK);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    stop = true;
    // The reader uses h, so it must have finished before TearDown closes the camera.
    reader.join();
    EXPECT_GT(frames.load(), 10);
}

} // namespace
