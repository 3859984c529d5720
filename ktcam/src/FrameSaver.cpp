// Frame saving: pixel packing with libyuv and encoding with stb_image_write,
// whose implementation lives in this one file.
#include "FrameSaver.h"
#include "AtomicFile.h"
#include "FilePaths.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "Logger.h"

namespace kt {

namespace {

struct PackedImage
{
    std::unique_ptr<uint8_t[]> pixels;
    int width = 0, height = 0, channels = 0;
};

void copyRows(const SdkFrame &f, int rowBytes, uint8_t *dst)
{
    for (int r = 0; r < f.height; ++r)
        std::memcpy(dst + static_cast<size_t>(r) * rowBytes, f.data[0] + static_cast<size_t>(r) * f.stride[0],
                    static_cast<size_t>(rowBytes));
}

int channelsOf(int format)
{
    switch (format) {
    case KTCAM_PIXEL_YUV420P:
    case KTCAM_PIXEL_YUVJ420P:
    case KTCAM_PIXEL_RGB24:
    case KTCAM_PIXEL_BGR24:
    case KTCAM_PIXEL_NV12: return 3;
    case KTCAM_PIXEL_RGBA:
    case KTCAM_PIXEL_BGRA: return 4;
    case KTCAM_PIXEL_GRAY8: return 1;
    default: return 0;
    }
}

// Packs the frame into rows of exactly width x channels bytes, red first.
bool pack(const SdkFrame &f, PackedImage *image)
{
    const int channels = channelsOf(f.format);
    if (channels == 0) {
        KT_ERROR("Unsupport frame format {}", f.format);
        return false;
    }
    const bool planar = f.format == KTCAM_PIXEL_YUV420P || f.format == KTCAM_PIXEL_YUVJ420P ||
                        f.format == KTCAM_PIXEL_NV12;
    if (f.width <= 0 || f.height <= 0 || f.stride[0] < f.width * (planar ? 1 : channels)) {
        KT_ERROR("Save file failed, invalid frame {}x{} stride {}", f.width, f.height, f.stride[0]);
        return false;
    }
    if ((planar && !f.data[1]) || (planar && f.format != KTCAM_PIXEL_NV12 && !f.data[2])) {
        KT_ERROR("Save file failed, frame planes missing");
        return false;
    }
    const int rowBytes = f.width * channels;
    image->pixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(rowBytes) * f.height]);
    if (!image->pixels) {
        KT_ERROR("Save file failed, out of memory");
        return false;
    }
    image->width = f.width;
    image->height = f.height;
    image->channels = channels;
    uint8_t *dst = image->pixels.get();
    // libyuv names layouts by their little-endian word: its "RAW" is R, G, B
    // in memory, its "ARGB" is B, G, R, A and its "ABGR" is R, G, B, A.
    switch (f.format) {
    case KTCAM_PIXEL_YUV420P:
    case KTCAM_PIXEL_YUVJ420P:
        return libyuv::I420ToRAW(f.data[0], f.stride[0], f.data[1], f.stride[1], f.data[2], f.stride[2], dst,
                                 rowBytes, f.width, f.height) == 0;
    case KTCAM_PIXEL_NV12:
        return libyuv::NV12ToRAW(f.data[0], f.stride[0], f.data[1], f.stride[1], dst, rowBytes, f.width,
                                 f.height) == 0;
    case KTCAM_PIXEL_BGR24:
        return libyuv::RAWToRGB24(f.data[0], f.stride[0], dst, rowBytes, f.width, f.height) == 0;
    case KTCAM_PIXEL_BGRA:
        return libyuv::ARGBToABGR(f.data[0], f.stride[0], dst, rowBytes, f.width, f.height) == 0;
    default: // rgb24, rgba, gray8
        copyRows(f, rowBytes, dst);
        return true;
    }
}

void appendBytes(void *context, void *data, int size)
{
    auto *bytes = static_cast<std::vector<unsigned char> *>(context);
    const auto *begin = static_cast<const unsigned char *>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

// Encodes the image in memory, then writes the file whole or not at all.
bool writeEncoded(const std::string &file, const PackedImage &image, int type)
{
    std::vector<unsigned char> bytes;
    int ok = 0;
    if (type == FrameSaver::Png) {
        int size = 0;
        unsigned char *png = stbi_write_png_to_mem(image.pixels.get(), image.width * image.channels, image.width,
                                                   image.height, image.channels, &size);
        if (png) {
            bytes.assign(png, png + size);
            STBIW_FREE(png);
            ok = 1;
        }
    } else if (type == FrameSaver::Jpeg) {
        ok = stbi_write_jpg_to_func(appendBytes, &bytes, image.width, image.height, image.channels,
                                    image.pixels.get(), 100);
    } else {
        ok = stbi_write_bmp_to_func(appendBytes, &bytes, image.width, image.height, image.channels,
                                    image.pixels.get());
    }
    if (!ok) {
        KT_ERROR("Save file failed, encoding {} failed", file);
        return false;
    }
    std::string error;
    if (!writeFileAtomically(file, bytes.data(), bytes.size(), &error)) {
        KT_ERROR("Save file failed, can't write {}: {}", file, error);
        return false;
    }
    return true;
}

} // namespace

int FrameSaver::save(const SaveImageRequest &request)
{
    const SdkFrame *frame = request.frame;
    if (!frame || !frame->data[0] || !request.path)
        return KTCAM_FAILED;
    PackedImage image;
    if (!pack(*frame, &image))
        return KTCAM_FAILED;

    const std::string path = request.path;
    const std::string folder = kt::folderOf(path);
    if (!folder.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (ec) {
                KT_ERROR("Save file failed, can't create file dir, err code={}, message={}", ec.value(),
                         ec.message());
                return KTCAM_FAILED;
            }
        }
    }

    bool ok = false;
    switch (request.imageType) {
    case Png: ok = writeEncoded(path + ".png", image, Png); break;
    case Jpeg: ok = writeEncoded(path + ".jpg", image, Jpeg); break;
    case Bmp: ok = writeEncoded(path + ".bmp", image, Bmp); break;
    default: KT_ERROR("Unsupport img format {}", request.imageType); break;
    }
    return ok ? KTCAM_OK : KTCAM_FAILED;
}

} // namespace kt
