// FFmpeg, libcrypto and the later group (OpenCV, sonic) reached through the
// trampolines: nothing of them is mapped before the first call, and the
// first call of a function (the one through the resolver) gets its
// arguments intact: integer, floating-point and variadic ones, also when
// several threads make it at once.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
}

#include <openssl/evp.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <sonic.h>

#include <atomic>
#include <cmath>
#include <typeinfo>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

bool mapped(const std::string &name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/" + name) != std::string::npos)
            return true;
    return false;
}

} // namespace

// One process, one order: each call below is its function's first.
TEST(FfmpegFirstCall, OpensTheLibraryAndPassesTheArguments)
{
    ASSERT_TRUE(mapped("libstdc++.so")); // the maps are read
    EXPECT_FALSE(mapped("libavutil.so"));
    EXPECT_FALSE(mapped("libavcodec.so"));

    // A double in a vector register and an int; a structure returned in registers.
    const AVRational half = av_d2q(2.75, 100);
    EXPECT_EQ(half.num, 11);
    EXPECT_EQ(half.den, 4);
    EXPECT_TRUE(mapped("libavutil.so"));
    EXPECT_FALSE(mapped("libavcodec.so"));

    // Variadic, with doubles (counted in %al) among integers and a string.
    char text[64] = "at ";
    const size_t length = av_strlcatf(text, sizeof text, "%d %.2f %s %.1f %lld", 7, 1.5, "x", -0.25, 1LL << 40);
    EXPECT_STREQ(text, "at 7 1.50 x -0.2 1099511627776");
    EXPECT_EQ(length, std::string(text).size());

    // Six integer arguments, the last two on the stack for none; 64-bit values.
    EXPECT_EQ(av_rescale_rnd(1000, 3, 7, AV_ROUND_UP), 429);
    EXPECT_EQ(av_rescale_q(90000, AVRational{1, 90000}, AVRational{1, 1000}), 1000);
}

// PBKDF2-HMAC-SHA256 of RFC 7914's first vector ("passwd", "salt", one
// round): eight arguments, two of them on the stack, and a pointer result.
TEST(CryptoFirstCall, OpensTheLibraryAndHashes)
{
    EXPECT_FALSE(mapped("libcrypto.so"));
    unsigned char key[16] = {};
    ASSERT_EQ(PKCS5_PBKDF2_HMAC("passwd", 6, reinterpret_cast<const unsigned char *>("salt"), 4, 1, EVP_sha256(),
                                sizeof key, key),
              1);
    const unsigned char expected[16] = {0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f,
                                        0xec, 0x16, 0x91, 0xc2, 0x25, 0x44, 0xb6, 0x05};
    EXPECT_EQ(std::string(reinterpret_cast<char *>(key), sizeof key),
              std::string(reinterpret_cast<const char *>(expected), sizeof expected));
    EXPECT_TRUE(mapped("libcrypto.so"));
}

TEST(FfmpegFirstCall, ThreadsCallingAtOnceAllGetTheFunction)
{
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<int64_t> results(kThreads, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            ++ready;
            while (ready.load() < kThreads) {
            }
            results[i] = av_gcd(12 * (i + 1), 18 * (i + 1));
        });
    for (auto &t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(results[i], 6 * (i + 1)) << "thread " << i;
}

// OpenCV, a C++ library without symbol versions, reached through the later
// group's trampolines: core opens on its first call, imgproc on its own,
// and an error it throws passes the trampoline and is caught by the
// program's catch of std::exception (a catch of cv::Exception would need
// the library's type identity at load time).
TEST(LaterFirstCall, OpenCvOpensOnItsFirstCallAndItsErrorsReachTheCaller)
{
    EXPECT_FALSE(mapped("libopencv_core.so"));
    EXPECT_FALSE(mapped("libopencv_imgproc.so"));
    EXPECT_FALSE(mapped("libtbb.so"));

    const cv::Mat flat(8, 8, CV_8U, cv::Scalar(3));
    EXPECT_EQ(cv::sum(flat)[0], 192.0);
    EXPECT_TRUE(mapped("libopencv_core.so"));
    EXPECT_FALSE(mapped("libopencv_imgproc.so"));

    cv::Mat blurred;
    cv::GaussianBlur(flat, blurred, cv::Size(3, 3), 1.5);
    EXPECT_TRUE(mapped("libopencv_imgproc.so"));
    EXPECT_EQ(cv::countNonZero(blurred != 3), 0);

    const cv::Mat twoChannels(4, 4, CV_8UC2, cv::Scalar(1, 2));
    cv::Mat grey;
    bool caught = false;
    try {
        cv::cvtColor(twoChannels, grey, cv::COLOR_BGR2GRAY);
    } catch (const std::exception &e) {
        caught = true;
        EXPECT_STREQ(typeid(e).name(), "N2cv9ExceptionE");
        EXPECT_NE(std::string(e.what()).find("Invalid number of channels"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(caught);
}

// sonic, a C library without symbol versions: a float argument and result
// through the first call, the stream then speeds its samples up.
TEST(LaterFirstCall, SonicOpensOnItsFirstCall)
{
    EXPECT_FALSE(mapped("libsonic.so"));
    sonicStream stream = sonicCreateStream(8000, 1);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(mapped("libsonic.so"));
    sonicSetSpeed(stream, 2.0f);
    EXPECT_FLOAT_EQ(sonicGetSpeed(stream), 2.0f);
    std::vector<short> tone(8000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = short(8000.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / 8000.0));
    ASSERT_TRUE(sonicWriteShortToStream(stream, tone.data(), int(tone.size())));
    ASSERT_TRUE(sonicFlushStream(stream));
    std::vector<short> out(8000);
    int total = 0, n = 0;
    while ((n = sonicReadShortFromStream(stream, out.data(), int(out.size()))) > 0)
        total += n;
    EXPECT_NEAR(total, 4000, 200);
    sonicDestroyStream(stream);
}
