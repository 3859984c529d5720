// Recording: the encoder settings per picture size, the encoder's queue,
// drop and time-stamp rules, and whole recordings through the C interface
// checked by ffprobe (codec, profile, B-frames, key frames, frame count,
// time stamps, container by file extension, rate settings), with the
// free-space rule driven by an injected probe and every failed start
// reported to the caller.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "CameraHandle.h"
#include "FramePool.h"
#include "H264Encoder.h"
#include "SimulatedCameraSupport.h"
#include "VideoRecorder.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Waits until the encoder has taken a frame since `taken`, so that nothing
// is dropped from its queue however slow the machine is.
void waitForEncoder(long long taken)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (kt::H264Encoder::takenFrames() == taken && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}


constexpr int64_t kSecond = 10000000; // frame pts unit: 100 ns

// Runs ffprobe on the file (argument list, no shell) and parses its JSON.
json probe(const std::string &file)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execlp("ffprobe", "ffprobe", "-v", "error", "-count_frames", "-show_format", "-show_streams",
               "-show_packets", "-of", "json", file.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[65536];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return json::parse(text, nullptr, false);
}

// Decodes the file's frames to raw yuv420p (argument list, no shell).
std::vector<uint8_t> decodedFrames(const std::string &file)
{
    const std::string raw = file + ".yuv";
    const pid_t child = fork();
    if (child == 0) {
        execlp("ffmpeg", "ffmpeg", "-v", "error", "-y", "-i", file.c_str(), "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "yuv420p",
               raw.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::ifstream in(raw, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string fileText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A yuv420p picture that moves with its index, in one block like the
// library's frames.
struct Picture
{
    std::vector<uint8_t> block;
    SdkFrame frame{};

    Picture(int w, int h, int index, int64_t pts, int format = KTCAM_PIXEL_YUV420P)
    {
        const int cw = (w + 1) / 2, ch = (h + 1) / 2;
        block.resize(static_cast<size_t>(w) * h + 2u * cw * ch);
        frame.format = format;
        frame.width = w;
        frame.height = h;
        frame.pts = pts;
        frame.data[0] = block.data();
        frame.data[1] = block.data() + w * h;
        frame.data[2] = frame.data[1] + cw * ch;
        frame.stride[0] = w;
        frame.stride[1] = frame.stride[2] = cw;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame.data[0][y * w + x] = static_cast<uint8_t>((x + y + 4 * index) & 0xFF);
        std::fill(frame.data[1], frame.data[1] + 2 * cw * ch, static_cast<uint8_t>(128 + index));
    }
};

// Every test here records with the handle of one simulated camera.
class Recording : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ktest::useSimulatedCameras("rec", ktest::cameras(ktest::camera(
            "Cam", "3e51", "2a4c", R"({"format": "nv12", "width": 320, "height": 240, "fps": [100]})")));
    }
    void SetUp() override
    {
        h = ktest::openFirst(&info);
        ASSERT_NE(h, nullptr);
        dir = fs::path(testing::TempDir()) / ("ktcam_rec_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        kt::VideoRecorder::setFreeSpaceProbe(nullptr);
    }
    void TearDown() override
    {
        kt::VideoRecorder::setFreeSpaceProbe(nullptr);
        if (h)
            ktcam_close(h);
    }
    // Records count synthetic frames of w x h at fps; pts of frame i is
    // i periods plus an optional extra gap after frame gapAfter.
    std::vector<int64_t> record(const std::string &path, int w, int hh, int fps, int count, int gapAfter = -1)
    {
        const RecordParams params{path.c_str(), w, hh, fps};
        EXPECT_EQ(ktcam_record_start(h, &params), KTCAM_OK);
        std::vector<int64_t> pts;
        for (int i = 0; i < count; ++i) {
            const int64_t t = 5 * kSecond + (i + (gapAfter >= 0 && i > gapAfter ? 1 : 0)) * kSecond / fps;
            Picture p(w, hh, i, t);
            const long long taken = kt::H264Encoder::takenFrames();
            EXPECT_EQ(ktcam_record_append_frame(h, &p.frame), KTCAM_OK);
            pts.push_back(t);
            waitForEncoder(taken);
        }
        EXPECT_EQ(ktcam_record_stop(h), KTCAM_OK);
        return pts;
    }

    CameraHandle *h = nullptr;
    DeviceInfo info{};
    fs::path dir;
};

TEST(RecordSettings, QuantiserRateFactorAndBitRateFollowPictureSize)
{
    struct Case { int w, h, fps, qp; float crf; int bitRate; };
    const Case cases[] = {
        {1920, 1080, 30, 27, 25.0f, 15000000}, {2560, 1440, 60, 32, 28.0f, 120000000},
        {1280, 720, 25, 27, 25.0f, 0},         {1920, 1088, 59, 32, 28.0f, 60000000},
        {640, 480, 89, 27, 25.0f, 30000000},   {3840, 2160, 30, 32, 28.0f, 60000000},
    };
    for (const Case &c : cases) {
        const kt::VideoCodecInfo info = kt::VideoRecorder::codecInfoFor(RecordParams{"x.mp4", c.w, c.h, c.fps});
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.fps));
        EXPECT_EQ(info.qp, c.qp);
        EXPECT_EQ(info.crf, c.crf);
        EXPECT_EQ(info.bit_rate, c.bitRate);
        EXPECT_EQ(info.gop_size, 30);
        EXPECT_EQ(info.type, 1);
        EXPECT_EQ(info.qp_min, 20);
        EXPECT_EQ(info.qp_max, 40);
        EXPECT_EQ(info.width, c.w);
        EXPECT_EQ(info.fps, c.fps);
    }
}

TEST(RecordSettings, ParentDirectory)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/a/b/clip.mp4", "/a/b"}, {"/a/b//clip.mp4", "/a/b"}, {"/clip.mp4", "/"}, {"clip.mp4", ""}, {"rel/clip.mp4", "rel"}};
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(kt::VideoRecorder::parentDirectory(path), expected) << path;
}

TEST(H264EncoderChoice, FallsBackToLibx264WithoutHardware)
{
    kt::H264Encoder encoder;
    if (!kt::isEncoderUsable("h264_nvenc") && !kt::isEncoderUsable("h264_qsv"))
        EXPECT_EQ(encoder.kind(), kt::H264Encoder::X264);
    EXPECT_TRUE(encoder.useCompatibilityMode());
    EXPECT_EQ(encoder.kind(), kt::H264Encoder::X264);
    kt::VideoCodecInfo bad = kt::VideoRecorder::codecInfoFor(RecordParams{"x.mp4", 65, 48, 30});
    EXPECT_FALSE(encoder.initEncoder(bad)) << "odd width";
    bad = kt::VideoRecorder::codecInfoFor(RecordParams{"x.mp4", 64, 48, 0});
    EXPECT_FALSE(encoder.initEncoder(bad)) << "no frame rate";
}

// Collects packets and can hold the encode thread inside the callback.
class PacketSink : public kt::EncodedImageCallback
{
public:
    bool OnEncodedImage(AVPacket *packet, int, int) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        pts.push_back(packet->pts);
        keys.push_back((packet->flags & AV_PKT_FLAG_KEY) != 0);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return !hold; });
        return true;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int64_t> pts;
    std::vector<bool> keys;
    bool hold = false, entered = false;
};

struct LogCapture
{
    static std::mutex mutex;
    static std::vector<std::string> lines;
    static void callback(int, const char *text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.emplace_back(text);
    }
    // Every library line from trace up, from the first call on.
    static void start()
    {
        ktcam_api_init();
        static const bool added = [] {
            ktcam_log_set_level(0); // the sink keeps the level it is added at
            ktcam_log_set_callback(&LogCapture::callback);
            ktcam_log_set_level(2);
            return true;
        }();
        (void)added;
    }
    static bool contains(const std::string &text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string &l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
};
std::mutex LogCapture::mutex;
std::vector<std::string> LogCapture::lines;

TEST(H264EncoderQueue, TimeStampRulesDropsAndDrainOnStop)
{
    LogCapture::start();
    ktcam_log_set_level(0);
    kt::H264Encoder encoder;
    encoder.setGlobalHeader(false);
    ASSERT_TRUE(encoder.initEncoder(kt::VideoRecorder::codecInfoFor(RecordParams{"x.h264", 64, 48, 30})));
    PacketSink sink;
    encoder.setCallback(&sink);
    encoder.setTimeBase(1, kSecond); // packets come back in 100 ns
    const int64_t period = kSecond / 30;

    // Not started: frames are ignored.
    Picture early(64, 48, 0, 0);
    encoder.pushFrame(&early.frame);
    encoder.start();

    // Each frame is pushed once the encode thread has taken the one before
    // (or sits in the callback with it), so nothing here is dropped by
    // accident however slow the machine is.
    const auto pushAndWait = [&](const Picture &p) {
        const long long taken = kt::H264Encoder::takenFrames();
        encoder.pushFrame(&p.frame);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::unique_lock<std::mutex> lock(sink.mutex);
        while (kt::H264Encoder::takenFrames() == taken && !(sink.hold && sink.entered) &&
               std::chrono::steady_clock::now() < deadline)
            sink.changed.wait_for(lock, std::chrono::milliseconds(1));
    };

    // pts 1000, 1000, 900, 2000: the repeats and the step back are not encoded.
    int64_t expectedPts[64];
    int expected = 0;
    for (int64_t t : {1000, 1000, 900, 2000})
        pushAndWait(Picture(64, 48, expected, t));
    expectedPts[expected++] = 0;
    expectedPts[expected++] = 1000;

    // Hold the encode thread in the callback: push one frame at a time until
    // a packet comes out; the queue is then empty and nothing is taken from it.
    {
        std::lock_guard<std::mutex> lock(sink.mutex);
        sink.hold = true;
        sink.entered = false;
    }
    int64_t t = 2000;
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard<std::mutex> lock(sink.mutex);
            if (sink.entered)
                break;
        }
        t += period;
        pushAndWait(Picture(64, 48, i, t));
        expectedPts[expected++] = t - 1000;
    }
    {
        std::unique_lock<std::mutex> lock(sink.mutex);
        ASSERT_TRUE(sink.changed.wait_for(lock, std::chrono::seconds(5), [&] { return sink.entered; }));
    }
    // The queue as it should be: half a second at 30 fps, 15 frames, the
    // oldest dropped first, refused frames still pushing one out.
    constexpr size_t kPlaces = 15;
    std::deque<int64_t> model;
    auto push = [&](int w, int hh, int format) {
        t += period;
        Picture p(w, hh, 0, t, format);
        encoder.pushFrame(&p.frame);
        if (model.size() >= kPlaces)
            model.pop_front();
        if (w == 64 && format == KTCAM_PIXEL_YUV420P)
            model.push_back(t - 1000);
    };
    const long long droppedBefore = kt::H264Encoder::droppedFrames();
    for (size_t i = 0; i < kPlaces; ++i)
        push(64, 48, KTCAM_PIXEL_YUV420P);
    EXPECT_EQ(kt::H264Encoder::droppedFrames() - droppedBefore, 0) << "a slow encoder loses nothing while there is room";
    push(64, 48, KTCAM_PIXEL_YUV420P);
    push(64, 48, KTCAM_PIXEL_YUV420P);
    EXPECT_EQ(kt::H264Encoder::droppedFrames() - droppedBefore, 2) << "two frames past the fifteen places";
    push(64, 48, KTCAM_PIXEL_YUYV422);
    EXPECT_EQ(kt::H264Encoder::droppedFrames() - droppedBefore, 3) << "yuyv422 refused after its drop";
    push(32, 16, KTCAM_PIXEL_YUV420P);
    EXPECT_EQ(kt::H264Encoder::droppedFrames() - droppedBefore, 3) << "another size refused; room was left";
    EXPECT_EQ(model.size(), kPlaces - 1);
    push(64, 48, KTCAM_PIXEL_YUV420P);
    EXPECT_EQ(kt::H264Encoder::droppedFrames() - droppedBefore, 3) << "the last place was free";

    // Every 30th drop of the process is logged.
    do
        push(64, 48, KTCAM_PIXEL_YUV420P);
    while (kt::H264Encoder::droppedFrames() % 30 != 0);
    EXPECT_TRUE(LogCapture::contains("Encode: drop frame count= " + std::to_string(kt::H264Encoder::droppedFrames())));
    for (int64_t queued : model)
        expectedPts[expected++] = queued;

    // Release the thread and stop: everything queued is encoded and flushed
    // into the callback before stop returns.
    { std::lock_guard<std::mutex> lock(sink.mutex); sink.hold = false; }
    sink.changed.notify_all();
    encoder.stop();
    std::lock_guard<std::mutex> lock(sink.mutex);
    ASSERT_EQ(static_cast<int>(sink.pts.size()), expected);
    for (int i = 0; i < expected; ++i)
        EXPECT_EQ(sink.pts[i], expectedPts[i]) << i;
    EXPECT_TRUE(sink.keys[0]);
    ktcam_log_set_level(2);
}

// Half a second of frames, at least the minimum, no more than 256 MiB of them.
TEST(H264EncoderQueue, LimitFollowsFrameRateAndFrameSize)
{
    struct Case
    {
        int fps;
        size_t frameBytes;
        size_t places;
    };
    const Case cases[] = {
        {30, 64 * 48 * 3 / 2, 15},
        {60, 1920 * 1080 * 3 / 2, 30},     // 1080p60: 93 MiB
        {60, 3840 * 2160 * 3 / 2, 21},     // 4K: the memory cap, 21 x 11.9 MiB
        {25, 3840 * 2160 * 3 / 2, 12},
        {7, 1000, 4},                      // at least four
        {0, 1000, 4},
        {60, size_t{300} << 20, 4},        // a huge picture still gets four
    };
    for (const Case &c : cases)
        EXPECT_EQ(kt::H264EncoderSetup::queueLimit(c.fps, c.frameBytes, 4), c.places) << c.fps << " fps, " << c.frameBytes;
    EXPECT_EQ(kt::H264EncoderSetup::queueLimit(7, 1000, 6), 6u) << "the program's encoder keeps six at least";
}

struct ContainerCase
{
    const char *ext;
    const char *formatName;
};

class RecordingContainers : public Recording, public testing::WithParamInterface<ContainerCase> {};

TEST_P(RecordingContainers, FileExtensionChoosesTheContainer)
{
    const ContainerCase &c = GetParam();
    const std::string path = (dir / "sub" / "deeper" / (std::string("clip") + c.ext)).string();
    record(path, 96, 64, 30, 12);
    const json info = probe(path);
    ASSERT_TRUE(info.is_object()) << "ffprobe could not read " << path;
    EXPECT_EQ(info["format"]["format_name"], c.formatName);
    const json &s = info["streams"][0];
    EXPECT_EQ(s["codec_name"], "h264");
    EXPECT_EQ(s["width"], 96);
    EXPECT_EQ(s["height"], 64);
    EXPECT_EQ(s["nb_read_frames"], "12");
}

INSTANTIATE_TEST_SUITE_P(Ktcam, RecordingContainers,
                         testing::Values(ContainerCase{".mp4", "mov,mp4,m4a,3gp,3g2,mj2"},
                                         ContainerCase{".mov", "mov,mp4,m4a,3gp,3g2,mj2"},
                                         ContainerCase{".mkv", "matroska,webm"},
                                         ContainerCase{".avi", "avi"},
                                         ContainerCase{".ts", "mpegts"},
                                         ContainerCase{".h264", "h264"}),
                         [](const auto &i) { return std::string(i.param.ext + 1); });

TEST_F(Recording, StreamHasBaselineProfileKeyFramesEvery30AndTheFrameTimeStamps)
{
    const std::string path = (dir / "clip.mp4").string();
    const std::vector<int64_t> pts = record(path, 160, 96, 30, 65, /*gapAfter*/ 40);
    const json info = probe(path);
    ASSERT_TRUE(info.is_object());
    const json &s = info["streams"][0];
    EXPECT_EQ(s["codec_name"], "h264");
    EXPECT_EQ(s["profile"], "Constrained Baseline");
    EXPECT_EQ(s["has_b_frames"], 0);
    EXPECT_EQ(s["nb_read_frames"], "65");
    const json &packets = info["packets"];
    ASSERT_EQ(packets.size(), pts.size());
    for (size_t i = 0; i < packets.size(); ++i) {
        const bool key = packets[i]["flags"].get<std::string>().find('K') != std::string::npos;
        EXPECT_EQ(key, i % 30 == 0) << "packet " << i;
        // Time stamps count from the first frame, gap included.
        const double expected = static_cast<double>(pts[i] - pts[0]) / kSecond;
        EXPECT_NEAR(std::stod(packets[i]["pts_time"].get<std::string>()), expected, 0.001) << i;
        EXPECT_EQ(packets[i]["pts"], packets[i]["dts"]) << "no reordering";
    }
    // The file lasts from the first time stamp to one period past the last.
    const double duration = static_cast<double>(pts.back() - pts.front()) / kSecond + 1.0 / 30;
    EXPECT_NEAR(std::stod(info["format"]["duration"].get<std::string>()), duration, 0.002);
}

// Bytes of a file's video packets, from the probe.
long long packetBytes(const json &info)
{
    long long total = 0;
    for (const json &packet : info["packets"])
        total += std::stoll(packet["size"].get<std::string>());
    return total;
}

TEST_F(Recording, BitsAsLibx264AloneOnTheSameFrames)
{
    // The encoder must see one frame's duration per frame: stamps in another
    // time base make its rate control spend several times the bits.
    const int w = 320, hh = 240, fps = 30, count = 90;
    const std::string ours = (dir / "ours.mp4").string();
    record(ours, w, hh, fps, count);
    const std::string raw = (dir / "frames.yuv").string();
    {
        std::ofstream out(raw, std::ios::binary);
        for (int i = 0; i < count; ++i) {
            const Picture p(w, hh, i, 0);
            out.write(reinterpret_cast<const char *>(p.block.data()), static_cast<std::streamsize>(p.block.size()));
        }
    }
    const std::string theirs = (dir / "x264.mp4").string();
    const pid_t child = fork();
    if (child == 0) {
        execlp("ffmpeg", "ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "320x240", "-r",
               "30", "-i", raw.c_str(), "-c:v", "libx264", "-preset", "ultrafast", "-profile:v", "baseline", "-crf",
               "25", "-g", "30", "-bf", "0", theirs.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ffmpeg failed";
    const long long ourBytes = packetBytes(probe(ours));
    const long long theirBytes = packetBytes(probe(theirs));
    ASSERT_GT(theirBytes, 0);
    const double ratio = static_cast<double>(ourBytes) / static_cast<double>(theirBytes);
    EXPECT_GT(ratio, 0.8) << ourBytes << " against " << theirBytes;
    EXPECT_LT(ratio, 1.2) << ourBytes << " against " << theirBytes;
}

TEST_F(Recording, RateFactorFollowsPictureSize)
{
    // 1920x1080 is the largest "small" picture; one more row of macroblocks is large.
    struct Case { int w, h; const char *crf; };
    for (const Case &c : {Case{320, 240, "crf=25.0"}, Case{1920, 1080, "crf=25.0"}, Case{1920, 1088, "crf=28.0"}}) {
        SCOPED_TRACE(c.crf + std::string(" ") + std::to_string(c.h));
        const std::string path = (dir / ("size" + std::to_string(c.h) + ".mkv")).string();
        record(path, c.w, c.h, 30, 3);
        const std::string text = fileText(path);
        // libx264 writes its settings into the stream.
        EXPECT_NE(text.find(c.crf), std::string::npos);
        EXPECT_NE(text.find("keyint=30 "), std::string::npos);
        EXPECT_NE(text.find("bframes=0 "), std::string::npos);
        EXPECT_NE(text.find("cabac=0 "), std::string::npos) << "baseline";
        const json info = probe(path);
        ASSERT_TRUE(info.is_object());
        EXPECT_EQ(info["streams"][0]["nb_read_frames"], "3");
    }
}

TEST_F(Recording, FramesOfAnotherSizeAreSkipped)
{
    const std::string path = (dir / "mixed.mp4").string();
    const RecordParams params{path.c_str(), 64, 48, 30};
    ASSERT_EQ(ktcam_record_start(h, &params), KTCAM_OK);
    for (int i = 0; i < 10; ++i) {
        Picture p(i % 2 ? 64 : 32, i % 2 ? 48 : 32, i, i * kSecond / 30);
        const long long taken = kt::H264Encoder::takenFrames();
        EXPECT_EQ(ktcam_record_append_frame(h, &p.frame), KTCAM_OK);
        if (i % 2)
            waitForEncoder(taken);
    }
    EXPECT_EQ(ktcam_record_append_frame(h, nullptr), KTCAM_FAILED);
    ASSERT_EQ(ktcam_record_stop(h), KTCAM_OK);
    EXPECT_EQ(probe(path)["streams"][0]["nb_read_frames"], "5");
}

TEST_F(Recording, CameraFramesAreRecordedAndCloseFinishesTheFile)
{
    const CaptureContext ctx = ktest::context(info.path, 320, 240, KTCAM_CAPTURE_NV12, 100, KTCAM_PIXEL_NV12);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    const std::string path = (dir / "camera.mkv").string();
    const RecordParams params{path.c_str(), 320, 240, 100};
    ASSERT_EQ(ktcam_record_start(h, &params), KTCAM_OK);
    for (int i = 0; i < 20; ++i) {
        SdkFrame f{};
        ASSERT_EQ(ktest::readFrameWithin(h, &f), KTCAM_OK);
        const long long taken = kt::H264Encoder::takenFrames();
        EXPECT_EQ(ktcam_record_append_frame(h, &f), KTCAM_OK);
        ktcam_free_frame(&f);
        waitForEncoder(taken);
    }
    // Closing the handle ends the recording with a whole file.
    ASSERT_EQ(ktcam_close(h), KTCAM_OK);
    h = nullptr;
    const json info = probe(path);
    ASSERT_TRUE(info.is_object());
    EXPECT_EQ(info["streams"][0]["nb_read_frames"], "20");
}

// A camera frame goes into the encoder's queue by reference. Given back at
// once, its block must stay out of reuse until it is encoded: here the
// encode thread is held inside a packet's free-space check while the frame
// is appended and given back and the pool's idle blocks are overwritten; the
// file must still show the frame. Both kinds of block: a converted copy
// (yuv420p out of nv12) and the decoder's own picture (nv12 as is).
TEST_F(Recording, CameraFrameTakenByReferenceIsEncodedIntactAfterItIsGivenBack)
{
    constexpr int kW = 320, kH = 240;
    for (const int output : {int(KTCAM_PIXEL_YUV420P), int(KTCAM_PIXEL_NV12)}) {
        SCOPED_TRACE(output);
        const CaptureContext ctx = ktest::context(info.path, kW, kH, KTCAM_CAPTURE_NV12, 100, output);
        ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);

        std::mutex mutex;
        std::condition_variable changed;
        bool held = false, open = false;
        const std::thread::id caller = std::this_thread::get_id();
        kt::VideoRecorder::setFreeSpaceProbe([&](const std::string &, uint64_t *available) {
            *available = 1ull << 40;
            if (std::this_thread::get_id() != caller) { // a packet on the encode thread
                std::unique_lock<std::mutex> lock(mutex);
                held = true;
                changed.notify_all();
                changed.wait(lock, [&] { return open; });
            }
            return true;
        });
        const std::string path = (dir / ("ref" + std::to_string(output) + ".mkv")).string();
        const RecordParams params{path.c_str(), kW, kH, 100};
        ASSERT_EQ(ktcam_record_start(h, &params), KTCAM_OK);

        // Camera frames until the encode thread is held at its first packet.
        int appended = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (bool isHeld = false; !isHeld && std::chrono::steady_clock::now() < deadline;) {
            SdkFrame f{};
            ASSERT_EQ(ktest::readFrameWithin(h, &f), KTCAM_OK);
            const long long taken = kt::H264Encoder::takenFrames();
            ASSERT_EQ(ktcam_record_append_frame(h, &f), KTCAM_OK);
            ktcam_free_frame(&f);
            ++appended;
            // The next frame once this one is taken, so that none is dropped.
            std::unique_lock<std::mutex> lock(mutex);
            while (!held && kt::H264Encoder::takenFrames() == taken && std::chrono::steady_clock::now() < deadline)
                changed.wait_for(lock, std::chrono::milliseconds(1));
            isHeld = held;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            ASSERT_TRUE(held) << "no packet reached the file";
        }

        SdkFrame f{};
        ASSERT_EQ(ktest::readFrameWithin(h, &f), KTCAM_OK);
        std::vector<uint8_t> luma;
        for (int y = 0; y < kH; ++y)
            luma.insert(luma.end(), f.data[0] + y * f.stride[0], f.data[0] + y * f.stride[0] + kW);
        const size_t bytes = static_cast<size_t>(f.data[1] - f.data[0]) + static_cast<size_t>(f.stride[1]) * kH / 2 +
                             (f.data[2] ? static_cast<size_t>(f.stride[2]) * kH / 2 : 0);
        ASSERT_EQ(ktcam_record_append_frame(h, &f), KTCAM_OK);
        ktcam_free_frame(&f);
        // Whatever the pool holds idle is taken and blackened.
        std::vector<uint8_t *> blocks;
        for (int i = 0; i < 2 * int(kt::FramePool::kMaxIdle); ++i) {
            blocks.push_back(kt::FramePool::instance().acquire(bytes));
            ASSERT_NE(blocks.back(), nullptr);
            std::memset(blocks.back(), 0, bytes);
        }
        for (uint8_t *block : blocks)
            kt::FramePool::instance().release(block);
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        changed.notify_all();
        ASSERT_EQ(ktcam_record_stop(h), KTCAM_OK);
        kt::VideoRecorder::setFreeSpaceProbe(nullptr);

        const std::vector<uint8_t> frames = decodedFrames(path);
        const size_t frameBytes = kW * kH * 3 / 2;
        ASSERT_EQ(frames.size(), (appended + 1) * frameBytes) << "every frame is in the file";
        const uint8_t *last = frames.data() + appended * frameBytes;
        double difference = 0, level = 0;
        for (size_t i = 0; i < luma.size(); ++i) {
            difference += std::abs(int(last[i]) - int(luma[i]));
            level += luma[i];
        }
        ASSERT_GT(level / luma.size(), 40.0) << "a blackened frame would show";
        EXPECT_LT(difference / luma.size(), 4.0) << "the frame as it was appended";
    }
}

TEST_F(Recording, StartFailuresAreReportedToTheCaller)
{
    fs::create_directories(dir);
    std::ofstream(dir / "plainfile") << "x";
    struct Case { const char *label; std::string path; int w, h, fps; };
    const Case cases[] = {
        {"unknown container", (dir / "clip.xyz").string(), 64, 48, 30},
        {"folder cannot be made", (dir / "plainfile" / "clip.mp4").string(), 64, 48, 30},
        {"file cannot be opened", (dir / "is_a_dir.mp4").string(), 64, 48, 30},
        {"bare file name", "clip_in_cwd.mp4", 64, 48, 30},
        {"odd picture size", (dir / "odd.mp4").string(), 63, 48, 30},
        {"no frame rate", (dir / "nofps.mp4").string(), 64, 48, 0},
        {"empty path", "", 64, 48, 30},
    };
    fs::create_directories(dir / "is_a_dir.mp4");
    for (const Case &c : cases) {
        const RecordParams params{c.path.c_str(), c.w, c.h, c.fps};
        EXPECT_EQ(ktcam_record_start(h, &params), KTCAM_FAILED) << c.label;
        EXPECT_FALSE(h->recorder && h->recorder->isStarted()) << c.label;
        EXPECT_FALSE(h->recorder && h->recorder->hasEncoder()) << c.label << ": the encoder is not left behind";
    }
    EXPECT_FALSE(fs::exists("clip_in_cwd.mp4"));
    EXPECT_EQ(ktcam_record_start(nullptr, nullptr), KTCAM_FAILED);
    EXPECT_EQ(ktcam_record_start(h, nullptr), KTCAM_FAILED);

    // A second start while recording fails and leaves the first untouched.
    const std::string path = (dir / "first.mp4").string();
    const RecordParams first{path.c_str(), 64, 48, 30};
    ASSERT_EQ(ktcam_record_start(h, &first), KTCAM_OK);
    const std::string otherPath = (dir / "second.mp4").string();
    const RecordParams second{otherPath.c_str(), 64, 48, 30};
    EXPECT_EQ(ktcam_record_start(h, &second), KTCAM_FAILED);
    for (int i = 0; i < 8; ++i) {
        Picture p(64, 48, i, i * kSecond / 30);
        const long long taken = kt::H264Encoder::takenFrames();
        ktcam_record_append_frame(h, &p.frame);
        waitForEncoder(taken);
    }
    ASSERT_EQ(ktcam_record_stop(h), KTCAM_OK);
    EXPECT_FALSE(fs::exists(otherPath));
    EXPECT_EQ(probe(path)["streams"][0]["nb_read_frames"], "8");
}

TEST_F(Recording, StopAndAppendWithoutRecorder)
{
    SdkFrame f{};
    EXPECT_EQ(ktcam_record_stop(h), KTCAM_FAILED);
    EXPECT_EQ(ktcam_record_append_frame(h, &f), KTCAM_FAILED);
    EXPECT_EQ(ktcam_record_stop(nullptr), KTCAM_FAILED);
    record((dir / "a.mp4").string(), 64, 48, 30, 2);
    // Recorder kept but idle: frames and stops are accepted and do nothing.
    Picture p(64, 48, 0, 0);
    EXPECT_EQ(ktcam_record_append_frame(h, &p.frame), KTCAM_OK);
    EXPECT_EQ(ktcam_record_stop(h), KTCAM_OK);
}

TEST_F(Recording, FreeSpaceRule)
{
    std::atomic<uint64_t> freeBytes{1048575};
    std::atomic<int> asked{0};
    kt::VideoRecorder::setFreeSpaceProbe([&](const std::string &d, uint64_t *available) {
        EXPECT_EQ(d, dir.string());
        ++asked;
        *available = freeBytes.load();
        return true;
    });
    LogCapture::start();

    // Less than 1 MiB: the start fails and no file appears.
    const std::string path = (dir / "space.mp4").string();
    const RecordParams params{path.c_str(), 64, 48, 30};
    EXPECT_EQ(ktcam_record_start(h, &params), KTCAM_FAILED);
    EXPECT_TRUE(LogCapture::contains("Start failed, have no enough free disk space!"));
    EXPECT_TRUE(LogCapture::contains("Lack of free disk space! Driver: " + dir.string() + " Free space: 1048575, needed space: 1048576"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_GT(asked.load(), 0);

    // Plenty at the start, none once a packet has been written (the encoder
    // may hold back several frames first): the next packet is refused, and
    // the next appended frame finishes a valid file.
    freeBytes = 1ull << 40;
    ASSERT_EQ(ktcam_record_start(h, &params), KTCAM_OK);
    const int askedAtStart = asked.load();
    int i = 0;
    for (; i < 10 || (asked.load() == askedAtStart && i < 300); ++i) {
        Picture p(64, 48, i, i * kSecond / 30);
        const long long taken = kt::H264Encoder::takenFrames();
        ASSERT_EQ(ktcam_record_append_frame(h, &p.frame), KTCAM_OK);
        waitForEncoder(taken);
    }
    ASSERT_GT(asked.load(), askedAtStart) << "no packet written";
    freeBytes = 1048576 + 10; // a packet no longer fits beside the spare MiB
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (h->recorder->isStarted() && std::chrono::steady_clock::now() < until) {
        Picture p(64, 48, i, i * kSecond / 30);
        ++i;
        ASSERT_EQ(ktcam_record_append_frame(h, &p.frame), KTCAM_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(h->recorder->isStarted()) << "running out of space ends the recording";
    EXPECT_TRUE(LogCapture::contains("Stop record, have no enough free disk space!"));
    const json info = probe(path);
    ASSERT_TRUE(info.is_object()) << "the file is finished and readable";
    const int frames = std::stoi(info["streams"][0]["nb_read_frames"].get<std::string>());
    EXPECT_GE(frames, 1);
    EXPECT_LT(frames, i);

    // A probe that cannot tell counts as unlimited space.
    kt::VideoRecorder::setFreeSpaceProbe([](const std::string &, uint64_t *) { return false; });
    const std::string path2 = (dir / "unknown.mp4").string();
    record(path2, 64, 48, 30, 3);
    EXPECT_EQ(probe(path2)["streams"][0]["nb_read_frames"], "3");
}

} // namespace
