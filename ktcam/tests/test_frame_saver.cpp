// Saving frames as images: every accepted pixel layout read back by another
// decoder with the right size, channels and pixels; folders made on the way;
// unsupported layouts and image types refused without touching the disk.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include "ktcam.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 6, kH = 4;

struct Rgb
{
    int r, g, b;
};

// The reference colour of pixel (x, y) in every test frame.
Rgb colourAt(int x, int y)
{
    return {40 * x + 10, 60 * y + 5, 255 - 30 * x - 20 * y};
}

// BT.601 limited range, the conversion the saver applies to YUV frames.
void toYuv(Rgb c, int *y, int *u, int *v)
{
    *y = static_cast<int>(std::lround(16 + 0.257 * c.r + 0.504 * c.g + 0.098 * c.b));
    *u = static_cast<int>(std::lround(128 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b));
    *v = static_cast<int>(std::lround(128 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b));
}

// Builds a frame of the given layout whose rows are padded past the pixels,
// so that a saver ignoring the stride is caught.
struct TestFrame
{
    std::vector<uint8_t> block;
    SdkFrame frame{};

    explicit TestFrame(int format)
    {
        frame.format = format;
        frame.width = kW;
        frame.height = kH;
        const int pad = 5;
        auto planeAt = [&](size_t offset, int plane, int stride) {
            frame.stride[plane] = stride;
            frame.data[plane] = block.data() + offset;
        };
        block.assign(4096, 0xEE);
        switch (format) {
        case KTCAM_PIXEL_YUV420P:
        case KTCAM_PIXEL_YUVJ420P:
        case KTCAM_PIXEL_NV12: {
            // One colour per 2x2 block so that subsampled chroma stays exact.
            const bool nv12 = format == KTCAM_PIXEL_NV12;
            planeAt(0, 0, kW + pad);
            planeAt(1024, 1, nv12 ? kW + pad : kW / 2 + pad);
            if (!nv12)
                planeAt(2048, 2, kW / 2 + pad);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    int Y, U, V;
                    toYuv(colourAt(x & ~1, y & ~1), &Y, &U, &V);
                    frame.data[0][y * frame.stride[0] + x] = static_cast<uint8_t>(Y);
                    if (nv12) {
                        frame.data[1][(y / 2) * frame.stride[1] + (x / 2) * 2] = static_cast<uint8_t>(U);
                        frame.data[1][(y / 2) * frame.stride[1] + (x / 2) * 2 + 1] = static_cast<uint8_t>(V);
                    } else {
                        frame.data[1][(y / 2) * frame.stride[1] + x / 2] = static_cast<uint8_t>(U);
                        frame.data[2][(y / 2) * frame.stride[2] + x / 2] = static_cast<uint8_t>(V);
                    }
                }
            break;
        }
        default: {
            const int bpp = format == KTCAM_PIXEL_GRAY8 ? 1 : (format == KTCAM_PIXEL_RGBA || format == KTCAM_PIXEL_BGRA) ? 4 : 3;
            planeAt(0, 0, kW * bpp + pad);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const Rgb c = colourAt(x, y);
                    uint8_t *p = frame.data[0] + y * frame.stride[0] + x * bpp;
                    const uint8_t a = static_cast<uint8_t>(100 + x);
                    switch (format) {
                    case KTCAM_PIXEL_RGB24: p[0] = c.r; p[1] = c.g; p[2] = c.b; break;
                    case KTCAM_PIXEL_BGR24: p[0] = c.b; p[1] = c.g; p[2] = c.r; break;
                    case KTCAM_PIXEL_RGBA: p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = a; break;
                    case KTCAM_PIXEL_BGRA: p[0] = c.b; p[1] = c.g; p[2] = c.r; p[3] = a; break;
                    default: p[0] = static_cast<uint8_t>(c.g); break;
                    }
                }
        }
        }
    }
};

struct FormatCase
{
    const char *label;
    int format;
    int channels;
    int tolerance; // YUV goes through a colour conversion
};

class SaveFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(SaveFormats, EveryImageTypeReadsBackWithSizeAndPixels)
{
    const FormatCase &c = GetParam();
    const TestFrame tf(c.format);
    const fs::path base = fs::path(testing::TempDir()) / "ktcam_save" / c.label;
    fs::remove_all(base.parent_path());
    // type, extension, channels another reader sees, extra tolerance of the codec
    struct TypeCase { int type; const char *ext; int readChannels; int lossy; };
    const TypeCase types[] = {{0, ".png", c.channels, 0},
                              {1, ".jpg", 3, 12}, // stb's JPEG is always colour
                              {2, ".bmp", c.channels == 1 ? 3 : c.channels, 0}};
    for (const TypeCase &t : types) {
        SCOPED_TRACE(t.ext);
        const std::string path = base.string() + "_" + std::to_string(t.type);
        SaveImageRequest request{t.type, path.c_str(), &tf.frame};
        ASSERT_EQ(ktcam_file_save_image(nullptr, request), KTCAM_OK);
        int w = 0, h = 0, n = 0;
        stbi_uc *pixels = stbi_load((path + t.ext).c_str(), &w, &h, &n, 0);
        ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        EXPECT_EQ(n, t.readChannels);
        const int tol = c.tolerance + t.lossy;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const stbi_uc *p = pixels + (y * w + x) * n;
                const bool blocky = c.format == KTCAM_PIXEL_YUV420P || c.format == KTCAM_PIXEL_YUVJ420P ||
                                    c.format == KTCAM_PIXEL_NV12;
                const Rgb e = colourAt(blocky ? x & ~1 : x, blocky ? y & ~1 : y);
                if (c.channels == 1) {
                    for (int k = 0; k < n; ++k)
                        EXPECT_NEAR(p[k], e.g, tol) << x << "," << y;
                    continue;
                }
                EXPECT_NEAR(p[0], e.r, tol) << "red at " << x << "," << y;
                EXPECT_NEAR(p[1], e.g, tol) << "green at " << x << "," << y;
                EXPECT_NEAR(p[2], e.b, tol) << "blue at " << x << "," << y;
                if (n == 4 && t.type == 0)
                    EXPECT_EQ(p[3], 100 + x) << "alpha";
            }
        stbi_image_free(pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(Ktcam, SaveFormats,
                         testing::Values(FormatCase{"yuv420p", KTCAM_PIXEL_YUV420P, 3, 3},
                                         FormatCase{"yuvj420p", KTCAM_PIXEL_YUVJ420P, 3, 3},
                                         FormatCase{"nv12", KTCAM_PIXEL_NV12, 3, 3},
                                         FormatCase{"rgb24", KTCAM_PIXEL_RGB24, 3, 0},
                                         FormatCase{"bgr24", KTCAM_PIXEL_BGR24, 3, 0},
                                         FormatCase{"rgba", KTCAM_PIXEL_RGBA, 4, 0},
                                         FormatCase{"bgra", KTCAM_PIXEL_BGRA, 4, 0},
                                         FormatCase{"gray8", KTCAM_PIXEL_GRAY8, 1, 0}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(SaveImage, MissingFoldersAreCreatedAndDoubleSeparatorsCountOnce)
{
    const fs::path root = fs::path(testing::TempDir()) / "ktcam_save_dirs";
    fs::remove_all(root);
    const TestFrame tf(KTCAM_PIXEL_YUV420P);
    const std::string path = (root / "shots").string() + "/day1//img";
    ASSERT_EQ(ktcam_file_save_image(nullptr, SaveImageRequest{1, path.c_str(), &tf.frame}), KTCAM_OK);
    EXPECT_TRUE(fs::is_regular_file(root / "shots" / "day1" / "img.jpg"));
    // An existing file is overwritten.
    const TestFrame gray(KTCAM_PIXEL_GRAY8);
    ASSERT_EQ(ktcam_file_save_image(nullptr, SaveImageRequest{1, path.c_str(), &gray.frame}), KTCAM_OK);
    int w, h, n;
    stbi_uc *p = stbi_load((root / "shots" / "day1" / "img.jpg").c_str(), &w, &h, &n, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, kW);
    for (int i = 0; i < w * h; ++i) // now grey: the colour picture is gone
        EXPECT_NEAR(p[i * n], p[i * n + 2], 6) << i;
    stbi_image_free(p);
}

TEST(SaveImage, BadRequestsFailWithoutWriting)
{
    const fs::path root = fs::path(testing::TempDir()) / "ktcam_save_bad";
    fs::remove_all(root);
    const std::string inFolder = (root / "new" / "img").string();
    const TestFrame good(KTCAM_PIXEL_RGB24);
    TestFrame argb(KTCAM_PIXEL_RGB24), yuyv(KTCAM_PIXEL_RGB24), noPlane(KTCAM_PIXEL_RGB24);
    argb.frame.format = KTCAM_PIXEL_ARGB;
    yuyv.frame.format = KTCAM_PIXEL_YUYV422;
    noPlane.frame.data[0] = nullptr;
    struct Case { const char *label; SaveImageRequest request; };
    const Case cases[] = {
        {"image type 3", {3, inFolder.c_str(), &good.frame}},
        {"argb frame", {0, inFolder.c_str(), &argb.frame}},
        {"yuyv422 frame", {0, inFolder.c_str(), &yuyv.frame}},
        {"null frame", {0, inFolder.c_str(), nullptr}},
        {"null plane", {0, inFolder.c_str(), &noPlane.frame}},
        {"null path", {0, nullptr, &good.frame}},
    };
    for (const Case &c : cases) {
        fs::remove_all(root);
        EXPECT_EQ(ktcam_file_save_image(nullptr, c.request), KTCAM_FAILED) << c.label;
        // Refused layouts never reach the folder step.
        if (c.request.imageType != 3)
            EXPECT_FALSE(fs::exists(root / "new")) << c.label;
    }
    for (const char *ext : {".png", ".jpg", ".bmp", ""})
        EXPECT_FALSE(fs::exists(inFolder + ext)) << ext;

    // A folder that cannot be made because a file has its name.
    fs::create_directories(root);
    std::ofstream(root / "file") << "x";
    const std::string blocked = (root / "file" / "img").string();
    EXPECT_EQ(ktcam_file_save_image(nullptr, SaveImageRequest{0, blocked.c_str(), &good.frame}), KTCAM_FAILED);
}

} // namespace
