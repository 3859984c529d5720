// Decoded pictures handed out by reference: a frame record keeps its block
// while the camera closes, the library shuts down and starts again and
// another stream decodes; blocks return to the pool only when both the
// caller and the decoder have let go, from whichever thread.
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/buffer.h>
}

#include "FramePool.h"
#include "SimulatedCameraSupport.h"
#include "TestPattern.h"

using namespace ktest;

namespace {

TEST(FramePoolSharing, BlockComesBackWhenCallerAndDecoderHaveLetGo)
{
    kt::FramePool &pool = kt::FramePool::instance();
    for (const bool callerFirst : {true, false}) {
        AVBufferRef *decoder = pool.acquireShared(1000);
        ASSERT_NE(decoder, nullptr);
        uint8_t *block = decoder->data;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kt::FramePool::kAlignment, 0u);
        EXPECT_TRUE(pool.isShared(decoder));
        EXPECT_FALSE(pool.isHandedOutShared(block));
        ASSERT_TRUE(pool.handOut(decoder));
        EXPECT_TRUE(pool.isHandedOutShared(block));
        EXPECT_FALSE(pool.handOut(decoder)) << "one frame record per picture";
        if (callerFirst) {
            pool.release(block);
            EXPECT_FALSE(pool.isIdle(block)) << "the decoder still holds the picture";
            pool.release(block); // a second give-back is refused, not counted
            EXPECT_FALSE(pool.isIdle(block));
            av_buffer_unref(&decoder);
        } else {
            av_buffer_unref(&decoder);
            EXPECT_FALSE(pool.isIdle(block)) << "the caller still holds the picture";
            pool.release(block);
        }
        EXPECT_TRUE(pool.isIdle(block));
        pool.release(block); // idle: refused
        EXPECT_TRUE(pool.isIdle(block));
    }
    // Buffers from elsewhere are not the pool's.
    AVBufferRef *other = av_buffer_alloc(64);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(pool.isShared(other));
    EXPECT_FALSE(pool.handOut(other));
    av_buffer_unref(&other);
}

// The block given back last is the one taken next (it is still in the
// cache); a smaller block that holds the frame comes before a larger one.
TEST(FramePoolSharing, ReusesTheSmallestFittingBlockGivenBackLast)
{
    kt::FramePool &pool = kt::FramePool::instance();
    constexpr size_t kSize = 777777; // no other test's size
    uint8_t *a = pool.acquire(kSize), *b = pool.acquire(kSize), *c = pool.acquire(kSize);
    AVBufferRef *shared = pool.acquireShared(kSize);
    uint8_t *large = pool.acquire(2 * kSize);
    ASSERT_TRUE(a && b && c && shared && large);
    uint8_t *d = shared->data;
    pool.release(b);
    pool.release(large); // given back after b, yet larger
    pool.release(a);
    av_buffer_unref(&shared); // d: a decoder's block, the last one back
    pool.release(c);
    const struct
    {
        size_t size;
        uint8_t *expected;
    } order[] = {{kSize, c}, {kSize - 1000, d}, {kSize, a}, {kSize, b}, {kSize, large}};
    std::vector<uint8_t *> taken;
    for (const auto &step : order) {
        taken.push_back(pool.acquire(step.size));
        EXPECT_EQ(taken.back(), step.expected) << "step " << taken.size();
    }
    for (uint8_t *block : taken)
        pool.release(block);
}

// A decoder thread fills blocks, hands them out and keeps its previous
// picture as a reference; a reader frees them on its own thread. A block
// returned too early would be filled again while still read.
TEST(FramePoolSharing, ReaderFreesOnItsThreadWhileTheDecoderFills)
{
    kt::FramePool &pool = kt::FramePool::instance();
    constexpr size_t kSize = 4096;
    struct Handed
    {
        uint8_t *block;
        uint8_t value;
    };
    std::mutex mutex;
    std::deque<Handed> handed;
    std::atomic<bool> done{false};
    std::atomic<int> damaged{0}, read{0};
    std::thread reader([&] {
        for (;;) {
            Handed h{nullptr, 0};
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!handed.empty()) {
                    h = handed.front();
                    handed.pop_front();
                }
            }
            if (!h.block) {
                if (done)
                    return;
                std::this_thread::yield();
                continue;
            }
            for (size_t i = 0; i < kSize; ++i)
                if (h.block[i] != h.value) {
                    ++damaged;
                    break;
                }
            pool.release(h.block);
            ++read;
        }
    });
    AVBufferRef *previous = nullptr;
    constexpr int kPictures = 3000;
    for (int i = 0; i < kPictures; ++i) {
        AVBufferRef *picture = pool.acquireShared(kSize);
        ASSERT_NE(picture, nullptr);
        std::memset(picture->data, static_cast<uint8_t>(i), kSize);
        ASSERT_TRUE(pool.handOut(picture));
        for (;;) {
            std::lock_guard<std::mutex> lock(mutex);
            if (handed.size() < 8) {
                handed.push_back({picture->data, static_cast<uint8_t>(i)});
                break;
            }
        }
        av_buffer_unref(&previous);
        previous = picture;
    }
    av_buffer_unref(&previous);
    done = true;
    reader.join();
    EXPECT_EQ(read.load(), kPictures);
    EXPECT_EQ(damaged.load(), 0);
}

struct SharingCase
{
    const char *label;
    const char *capFormat;
    const char *extra;
    int format; // CaptureFormat code
};

class DecodedFrames : public testing::TestWithParam<SharingCase> {};

// Every byte of the visible planes of a planar 4:2:0 frame.
std::vector<uint8_t> pixels(const SdkFrame &f)
{
    std::vector<uint8_t> out;
    const int cw = (f.width + 1) / 2, ch = (f.height + 1) / 2;
    for (int y = 0; y < f.height; ++y)
        out.insert(out.end(), f.data[0] + y * f.stride[0], f.data[0] + y * f.stride[0] + f.width);
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < ch; ++y)
            out.insert(out.end(), f.data[p] + y * f.stride[p], f.data[p] + y * f.stride[p] + cw);
    return out;
}

TEST_P(DecodedFrames, OutliveTheirCameraDecoderAndLibrary)
{
    const SharingCase &c = GetParam();
    const std::string caps = std::string("{\"format\": \"") + c.capFormat +
                             "\", \"width\": 640, \"height\": 480, \"fps\": [100]}";
    useSimulatedCameras(std::string("sharing_") + c.label,
                        cameras(camera("Cam", "3e51", "2222", caps,
                                       std::string("\"unpaced\": true") + (*c.extra ? ", " : "") + c.extra)));
    kt::FramePool &pool = kt::FramePool::instance();
    DeviceInfo info{};
    CameraHandle *h = openFirst(&info);
    ASSERT_NE(h, nullptr);
    const CaptureContext ctx = context(info.path, 640, 480, c.format, 100, 0);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);

    constexpr int kKept = 5;
    SdkFrame kept[kKept] = {};
    std::vector<uint8_t> seen[kKept];
    int64_t counters[kKept] = {};
    for (int i = 0; i < kKept; ++i) {
        ASSERT_EQ(readFrameWithin(h, &kept[i]), KTCAM_OK) << i;
        // The decoder's own picture, not a copy, in the record's layout.
        EXPECT_TRUE(pool.isHandedOutShared(kept[i].data[0])) << i;
        EXPECT_EQ(kept[i].stride[0], 640);
        EXPECT_EQ(kept[i].stride[1], 320);
        seen[i] = pixels(kept[i]);
        counters[i] = kt::TestPattern::readCounter(kept[i].data[0], kept[i].stride[0], 640, 480);
        if (i > 0)
            EXPECT_GT(counters[i], counters[i - 1]);
    }

    // A region of interest is cut out: a copy of the region only.
    ASSERT_EQ(ktcam_set_roi_region(h, 1, 64, 32, 128, 96), KTCAM_OK);
    SdkFrame cut{};
    for (int i = 0; i < 10 && cut.width != 128; ++i) {
        ktcam_free_frame(&cut);
        ASSERT_EQ(readFrameWithin(h, &cut), KTCAM_OK);
    }
    EXPECT_EQ(cut.width, 128);
    EXPECT_FALSE(pool.isHandedOutShared(cut.data[0]));
    ktcam_free_frame(&cut);
    ASSERT_EQ(ktcam_set_roi_region(h, 0, 0, 0, 0, 0), KTCAM_OK);

    // The camera closes (its decoder with it) and the library starts anew;
    // a fresh stream decodes into the pool meanwhile.
    ASSERT_EQ(ktcam_close(h), KTCAM_OK);
    ASSERT_EQ(ktcam_api_destroy(), KTCAM_OK);
    ASSERT_EQ(ktcam_api_init(), KTCAM_OK);
    h = openFirst(&info);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    for (int i = 0; i < 20; ++i) {
        SdkFrame f{};
        ASSERT_EQ(readFrameWithin(h, &f), KTCAM_OK) << i;
        ktcam_free_frame(&f);
    }

    // The kept frames are untouched, and are freed on another thread while
    // the new stream keeps decoding.
    for (int i = 0; i < kKept; ++i) {
        EXPECT_TRUE(pixels(kept[i]) == seen[i]) << "frame " << i << " changed";
        EXPECT_EQ(kt::TestPattern::readCounter(kept[i].data[0], kept[i].stride[0], 640, 480), counters[i]);
    }
    std::thread freer([&] {
        for (SdkFrame &f : kept)
            ktcam_free_frame(&f);
    });
    for (int i = 0; i < 10; ++i) {
        SdkFrame f{};
        EXPECT_EQ(readFrameWithin(h, &f), KTCAM_OK) << i;
        ktcam_free_frame(&f);
    }
    freer.join();
    for (const SdkFrame &f : kept)
        EXPECT_EQ(f.data[0], nullptr);
    EXPECT_EQ(ktcam_close(h), KTCAM_OK);
}

INSTANTIATE_TEST_SUITE_P(Ktcam, DecodedFrames,
                         testing::Values(SharingCase{"mjpeg420", "mjpeg", "\"mjpegSubsampling\": \"420\"", 12},
                                         // H.264 keeps pictures as references inside the decoder.
                                         SharingCase{"h264", "h264", "", 13}),
                         [](const testing::TestParamInfo<SharingCase> &p) { return std::string(p.param.label); });

} // namespace
