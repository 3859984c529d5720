// Frame conversions. All pixel work is plane copies and libyuv or OpenCV
// routines, since every live frame passes through here on a camera thread.
#include "frame/VideoFrameConversions.h"

#include <QDebug>
#include <QVector>

#include <libyuv.h>

#include <cstring>

#include "frame/NetDecoderPicture.h"
#include "frame/AlignedMalloc.h"
#include "frame/I420Buffer.h"
#include "frame/LibraryI420Buffer.h"
#include "frame/LibraryRGB24Buffer.h"
#include "frame/RGB24Buffer.h"

namespace {

// Turns camera-library and network-decoder records into VideoFrames, and crops, rotates or exports
// finished frames. Both kinds of record are first flattened into a SourcePicture that borrows
// their planes; buildFrame then copies the whole picture or a rectangle into a new buffer, by
// layout. wrapVideoFrame tries to take over the library's block and uses that copying path when
// neither wrapper accepts the record. Functions that take a VideoFrame choose their path by
// GetI420() first and then by type(). No state is kept between calls.
enum class Layout { I420, Rgb, Bgr, Unknown };

// The parts of a source record that the constructors need, whichever record
// they came from.
struct SourcePicture
{
    Layout layout = Layout::Unknown;
    // The record's raw format number, kept for the log message about an unknown layout.
    int code = 0;
    int width = 0;
    int height = 0;
    // Borrowed from the record, so a SourcePicture must not be used after the record's block is
    // released.
    const std::uint8_t *plane[3] = {nullptr, nullptr, nullptr};
    int stride[3] = {0, 0, 0};
    std::int64_t timestampUs = 0;
    // False until a record passes the checks on its size and first plane; buildFrame tests it
    // before it touches a plane.
    bool usable = false;
};

Layout sdkLayout(std::int32_t format)
{
    switch (format) {
    case KTCAM_PIXEL_YUV420P:
    case KTCAM_PIXEL_YUVJ420P:
        return Layout::I420;
    case KTCAM_PIXEL_RGB24:
        return Layout::Rgb;
    case KTCAM_PIXEL_BGR24:
        return Layout::Bgr;
    // A code without a case is no error yet: buildFrame logs it and returns an empty frame.
    default:
        return Layout::Unknown;
    }
}

Layout decoderLayout(std::int32_t format)
{
    switch (format) {
    case NetDecoderPicture::FormatI420:
        return Layout::I420;
    case NetDecoderPicture::FormatRgb24:
        return Layout::Rgb;
    case NetDecoderPicture::FormatBgr24:
        return Layout::Bgr;
    default:
        return Layout::Unknown;
    }
}

SourcePicture fromSdk(const SdkFrame &f)
{
    SourcePicture p;
    p.code = static_cast<int>(f.format);
    p.layout = sdkLayout(f.format);
    p.width = f.width;
    p.height = f.height;
    for (int i = 0; i < 3; ++i) {
        p.plane[i] = f.data[i];
        p.stride[i] = f.stride[i];
    }
    p.timestampUs = f.pts;
    p.usable = f.width > 0 && f.height > 0 && f.data[0];
    return p;
}

SourcePicture fromDecoder(const NetDecoderPicture *d)
{
    SourcePicture p;
    // The default of usable is false, so a null record ends as an empty frame in buildFrame,
    // without a log line.
    if (!d)
        return p;
    p.code = d->format;
    p.layout = decoderLayout(d->format);
    p.width = d->width;
    p.height = d->height;
    p.plane[0] = d->plane0;
    p.plane[1] = d->plane1;
    p.plane[2] = d->plane2;
    p.stride[0] = d->stride0;
    p.stride[1] = d->stride1;
    p.stride[2] = d->stride2;
    p.timestampUs = d->timestamp;
    // On top of the checks made for a library frame, a null context rejects the record even if its
    // planes are set.
    p.usable = d->width > 0 && d->height > 0 && d->plane0 && d->context;
    return p;
}

void logUnsupported(int code)
{
    qDebug().noquote() << QStringLiteral("Unsupport frame format %1, makeVideoFrame failed!").arg(code);
}

// Rows of R,G,B (or B,G,R with swap) pixels into a new buffer.
std::shared_ptr<RGB24Buffer> copyPacked(const std::uint8_t *src, int stride, int width, int height, bool swap)
{
    if (!swap)
        return RGB24Buffer::Copy(width, height, src, stride);
    auto buffer = RGB24Buffer::Create(width, height);
    // The routine swaps the first and third byte of each pixel, which works in both directions:
    // its name says R,G,B to B,G,R, and here it turns B,G,R into R,G,B.
    if (buffer)
        libyuv::RAWToRGB24(src, stride, buffer->MutableData(), buffer->Stride(), width, height);
    return buffer;
}

// The rectangle (x, y, width, height) of a picture; the whole picture is the
// rectangle (0, 0, picture width, picture height).
VideoFrame buildFrame(const SourcePicture &p, int x, int y, int width, int height)
{
    if (!p.usable)
        return VideoFrame();
    std::shared_ptr<VideoFrameBuffer> buffer;
    switch (p.layout) {
    case Layout::I420:
        // The offsets move each plane pointer to the rectangle's first sample. With strides 640
        // and 320, x = 10 and y = 6 start luma at 6 * 640 + 10 = 3850 and chroma at 3 * 320 + 5 =
        // 965. Halving rounds down, so x = 11 also starts at chroma column 5, the sample that
        // covers luma columns 10 and 11.
        buffer = I420Buffer::Copy(width, height, p.plane[0] + static_cast<std::ptrdiff_t>(y) * p.stride[0] + x,
                                  p.stride[0], p.plane[1] + static_cast<std::ptrdiff_t>(y / 2) * p.stride[1] + x / 2,
                                  p.stride[1], p.plane[2] + static_cast<std::ptrdiff_t>(y / 2) * p.stride[2] + x / 2,
                                  p.stride[2]);
        break;
    case Layout::Rgb:
    case Layout::Bgr:
        // Packed pixels take three bytes, so x counts threefold while y still steps by whole
        // strides.
        buffer = copyPacked(p.plane[0] + static_cast<std::ptrdiff_t>(y) * p.stride[0] + 3 * x, p.stride[0], width,
                            height, p.layout == Layout::Bgr);
        break;
    case Layout::Unknown:
        logUnsupported(p.code);
        return VideoFrame();
    }
    // The buffer could not be allocated; the caller gets an empty frame with timestamp 0 rather
    // than the picture's time.
    if (!buffer)
        return VideoFrame();
    return VideoFrame(std::move(buffer), p.timestampUs);
}

// The sums are taken in 64 bits because x + width can exceed the int range for extreme arguments.
// The far edge may touch the border: in a picture 640 wide, x = 600 fits with width 40 (640 <=
// 640) but not with 41.
bool rectangleFits(int pictureWidth, int pictureHeight, int x, int y, int width, int height)
{
    return pictureWidth > 0 && pictureHeight > 0 && x >= 0 && y >= 0 && width > 0 && height > 0
        && static_cast<long long>(x) + width <= pictureWidth && static_cast<long long>(y) + height <= pictureHeight;
}

VideoFrame buildCropped(const SourcePicture &p, int x, int y, int width, int height)
{
    // An unusable record also takes this branch, where buildFrame returns an empty frame before it
    // looks at the sizes.
    if (!p.usable || !rectangleFits(p.width, p.height, x, y, width, height))
        return buildFrame(p, 0, 0, p.width, p.height);
    return buildFrame(p, x, y, width, height);
}
} // namespace

VideoFrame makeVideoFrame(const SdkFrame &frame)
{
    const SourcePicture p = fromSdk(frame);
    return buildFrame(p, 0, 0, p.width, p.height);
}

VideoFrame wrapVideoFrame(SdkFrame &frame)
{
    // Read before the wrappers run, because a wrapper that takes the block over clears the record.
    const std::int64_t timestampUs = frame.pts;
    std::shared_ptr<VideoFrameBuffer> buffer = LibraryI420Buffer::Wrap(frame);
    // A null result means that the I420 wrapper did not take the record, so it is still intact for
    // the RGB wrapper and, after that, for the copy below.
    if (!buffer)
        buffer = LibraryRGB24Buffer::Wrap(frame);
    if (buffer)
        return VideoFrame(std::move(buffer), timestampUs);
    VideoFrame copied = makeVideoFrame(frame);
    // Has to follow the copy, which reads from the library's block. It runs even when the copy
    // came out empty, so an unsupported format gives its block back too.
    ktcam_free_frame(&frame);
    return copied;
}

VideoFrame makeVideoFrame(const NetDecoderPicture *picture)
{
    const SourcePicture p = fromDecoder(picture);
    return buildFrame(p, 0, 0, p.width, p.height);
}

VideoFrame makeVideoFrameFromSdkFrame(const SdkFrame &frame, int x, int y, int width, int height)
{
    return buildCropped(fromSdk(frame), x, y, width, height);
}

VideoFrame makeVideoFrameFromDecoderData(const NetDecoderPicture *picture, int x, int y, int width, int height)
{
    return buildCropped(fromDecoder(picture), x, y, width, height);
}

VideoFrame cropVideoFrame(const VideoFrame &frame, int x, int y, int width, int height)
{
    if (frame.isEmpty())
        return VideoFrame();
    // The result then shares the source's buffer, so a caller can't take it for granted that the
    // returned frame has the requested size.
    if (!rectangleFits(frame.width(), frame.height(), x, y, width, height))
        return frame;
    const auto source = frame.videoFrameBuffer();
    std::shared_ptr<VideoFrameBuffer> result;
    if (const I420BufferInterface *yuv = source->GetI420()) {
        result = I420Buffer::Copy(width, height, yuv->DataY() + static_cast<std::ptrdiff_t>(y) * yuv->StrideY() + x,
                                  yuv->StrideY(),
                                  yuv->DataU() + static_cast<std::ptrdiff_t>(y / 2) * yuv->StrideU() + x / 2,
                                  yuv->StrideU(),
                                  yuv->DataV() + static_cast<std::ptrdiff_t>(y / 2) * yuv->StrideV() + x / 2,
                                  yuv->StrideV());
    } else if (source->type() == VideoFrameBuffer::Type::RGB24) {
        // The cast relies on the type() test just made; a buffer that reports RGB24 must derive
        // from RGB24BufferInterface.
        const auto &rgb = static_cast<const RGB24BufferInterface &>(*source);
        result = RGB24Buffer::Copy(width, height, rgb.Data() + static_cast<std::ptrdiff_t>(y) * rgb.Stride() + 3 * x,
                                   rgb.Stride());
    }
    // Reached with null when the copy could not be allocated or when the buffer is of neither
    // known layout.
    if (!result)
        return VideoFrame();
    return VideoFrame(std::move(result), frame.timestampUs());
}

VideoFrame rotateVideoFrame(const VideoFrame &frame, int angle)
{
    if (frame.isEmpty())
        return VideoFrame();
    // Angles are not normalised: 0, 360 and -90 all hand back the source frame.
    if (angle != 90 && angle != 180 && angle != 270)
        return frame;
    const int w = frame.width();
    const int h = frame.height();
    // A quarter turn exchanges the sides, so 640x480 becomes 480x640; a half turn keeps them.
    const bool swapSides = angle != 180;
    const int outW = swapSides ? h : w;
    const int outH = swapSides ? w : h;
    const auto source = frame.videoFrameBuffer();
    std::shared_ptr<VideoFrameBuffer> result;
    if (const I420BufferInterface *yuv = source->GetI420()) {
        auto out = I420Buffer::Create(outW, outH);
        if (!out)
            return VideoFrame();
        // libyuv takes the source's width and height here, not the rotated ones. Its RotationMode
        // values equal the angle in degrees, so the cast holds for the three angles let through
        // above.
        libyuv::I420Rotate(yuv->DataY(), yuv->StrideY(), yuv->DataU(), yuv->StrideU(), yuv->DataV(), yuv->StrideV(),
                           out->MutableDataY(), out->StrideY(), out->MutableDataU(), out->StrideU(),
                           out->MutableDataV(), out->StrideV(), w, h, static_cast<libyuv::RotationMode>(angle));
        result = std::move(out);
    } else if (source->type() == VideoFrameBuffer::Type::RGB24) {
        const auto &rgb = static_cast<const RGB24BufferInterface &>(*source);
        auto out = RGB24Buffer::Create(outW, outH);
        if (!out)
            return VideoFrame();
        std::uint8_t *dst = out->MutableData();
        const int dstStride = out->Stride();
        for (int y = 0; y < h; ++y) {
            const std::uint8_t *src = rgb.Data() + static_cast<std::ptrdiff_t>(y) * rgb.Stride();
            for (int x = 0; x < w; ++x, src += 3) {
                int dx, dy;
                // (dx, dy) is where source pixel (x, y) lands. For 640x480, the top left pixel (0,
                // 0) goes to (479, 0) at 90 degrees, to (639, 479) at 180 and to (0, 639) at 270,
                // the corners a clockwise turn gives.
                if (angle == 90) {
                    dx = h - 1 - y;
                    dy = x;
                } else if (angle == 180) {
                    dx = w - 1 - x;
                    dy = h - 1 - y;
                } else {
                    dx = y;
                    dy = w - 1 - x;
                }
                std::uint8_t *d = dst + static_cast<std::ptrdiff_t>(dy) * dstStride + 3 * dx;
                d[0] = src[0];
                d[1] = src[1];
                d[2] = src[2];
            }
        }
        result = std::move(out);
    } else {
        return VideoFrame();
    }
    return VideoFrame(std::move(result), frame.timestampUs());
}

std::shared_ptr<RGB24Buffer> i420ToRGB24Buffer(const I420BufferInterface &yuv)
{
    auto rgb = RGB24Buffer::Create(yuv.width(), yuv.height());
    // A picture without pixels has no block to write to, so the conversion is skipped and the
    // empty buffer is returned. Null means that the allocation failed.
    if (rgb && yuv.width() > 0 && yuv.height() > 0)
        libyuv::I420ToRAW(yuv.DataY(), yuv.StrideY(), yuv.DataU(), yuv.StrideU(), yuv.DataV(), yuv.StrideV(),
                          rgb->MutableData(), rgb->Stride(), yuv.width(), yuv.height());
    return rgb;
}

QImage videoFrameToQImage(const VideoFrame &frame)
{
    if (frame.isEmpty())
        return QImage();
    const auto source = frame.videoFrameBuffer();
    const int w = frame.width();
    const int h = frame.height();
    if (const I420BufferInterface *yuv = source->GetI420()) {
        // Rows are packed without padding, for instance 15 bytes at width 5, so the QImage below
        // must be told the row length instead of assuming rows aligned to 4 bytes.
        const int rowBytes = 3 * w;
        auto *block = static_cast<std::uint8_t *>(
            AlignedMalloc(static_cast<std::size_t>(rowBytes) * h, PixelBlockAlignment));
        if (!block)
            return QImage();
        libyuv::I420ToRAW(yuv->DataY(), yuv->StrideY(), yuv->DataU(), yuv->StrideU(), yuv->DataV(), yuv->StrideV(),
                          block, rowBytes, w, h);
        // The image adopts the block: Qt calls AlignedFree on it when the last QImage sharing the
        // data goes away.
        return QImage(block, w, h, rowBytes, QImage::Format_RGB888, AlignedFree, block);
    }
    if (source->type() == VideoFrameBuffer::Type::RGB24) {
        const auto &rgb = static_cast<const RGB24BufferInterface &>(*source);
        // The inner QImage merely points into the frame's buffer. copy() gives the result its own
        // pixels, so it stays valid after the last frame sharing that buffer is gone.
        return QImage(rgb.Data(), w, h, rgb.Stride(), QImage::Format_RGB888).copy();
    }
    return QImage();
}
