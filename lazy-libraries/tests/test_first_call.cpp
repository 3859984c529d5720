// FFmpeg and libcrypto reached through the trampolines: nothing of them is
// mapped before the first call, and the first call of a function (the one
// through the resolver) gets its arguments intact: integer, floating-point
// and variadic ones, also when several threads make it at once.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
}

#include <openssl/evp.h>

#include <atomic>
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
