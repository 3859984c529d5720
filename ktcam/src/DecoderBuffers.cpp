// Pooled single-block buffers for the capture decoder.
#include "DecoderBuffers.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include "FrameLayout.h"
#include "FramePool.h"
#include "VideoCaptureDS.h"

namespace kt {

namespace {
// Beyond the last plane: FFmpeg's SIMD code may read a little past it.
constexpr size_t kTailPadding = 16 + 64;
} // namespace

int DecoderBuffers::getBuffer(AVCodecContext *context, AVFrame *frame, int flags)
{
    const auto format = static_cast<AVPixelFormat>(frame->format);
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(format);
    const bool direct = context->codec && (context->codec->capabilities & AV_CODEC_CAP_DR1);
    if (!direct || !desc || (desc->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM))
        || frame->width <= 0 || frame->height <= 0)
        return avcodec_default_get_buffer2(context, frame, flags);

    int w = frame->width, h = frame->height;
    int align[AV_NUM_DATA_POINTERS];
    avcodec_align_dimensions2(context, &w, &h, align);
    for (int &a : align)
        a = a > 0 ? a : 1;
    int minimum[4] = {0, 0, 0, 0};
    if (av_image_fill_linesizes(minimum, format, w) < 0)
        return avcodec_default_get_buffer2(context, frame, flags);

    // The rows the frame record wants, when the decoder may write them.
    int linesize[4] = {0, 0, 0, 0};
    const FrameLayout handed =
        FrameLayout::of(VideoCaptureDS::sdkPixelFormat(format), frame->width, frame->height);
    bool asHanded = handed.planes > 0;
    for (int i = 0; i < 4 && asHanded; ++i) {
        if (minimum[i] == 0)
            continue;
        asHanded = i < handed.planes && handed.stride[i] >= minimum[i] && handed.stride[i] % align[i] == 0;
    }
    if (asHanded) {
        for (int i = 0; i < handed.planes; ++i)
            linesize[i] = handed.stride[i];
    } else {
        // As FFmpeg does: widen until every plane's rows meet the alignment
        // (planes keep their ratios).
        bool unaligned = true;
        for (int tries = 0; unaligned && tries < 16; ++tries) {
            if (av_image_fill_linesizes(linesize, format, w) < 0)
                return avcodec_default_get_buffer2(context, frame, flags);
            w += w & ~(w - 1);
            unaligned = false;
            for (int i = 0; i < 4; ++i)
                unaligned = unaligned || linesize[i] % align[i] != 0;
        }
        if (unaligned)
            return avcodec_default_get_buffer2(context, frame, flags);
    }

    ptrdiff_t lines[4];
    for (int i = 0; i < 4; ++i)
        lines[i] = linesize[i];
    size_t sizes[4] = {0, 0, 0, 0};
    if (av_image_fill_plane_sizes(sizes, format, h, lines) < 0)
        return avcodec_default_get_buffer2(context, frame, flags);
    size_t total = 0;
    for (size_t s : sizes)
        total += s;

    AVBufferRef *buffer = FramePool::instance().acquireShared(total + kTailPadding);
    if (!buffer)
        return AVERROR(ENOMEM);
    frame->buf[0] = buffer;
    uint8_t *plane = buffer->data;
    for (int i = 0; i < 4; ++i) {
        if (sizes[i] == 0)
            continue;
        frame->data[i] = plane;
        frame->linesize[i] = linesize[i];
        plane += sizes[i];
    }
    frame->extended_data = frame->data;
    return 0;
}

bool DecoderBuffers::handsOutAsIs(const AVFrame *frame, int code)
{
    const FrameLayout layout = FrameLayout::of(code, frame->width, frame->height);
    const AVBufferRef *buffer = frame->buf[0];
    if (layout.planes == 0 || !FramePool::instance().isShared(buffer) || frame->buf[1]
        || frame->data[0] != buffer->data)
        return false;
    for (int i = 0; i < layout.planes; ++i) {
        if (!frame->data[i] || frame->linesize[i] != layout.stride[i] || frame->data[i] < buffer->data
            || frame->data[i] >= buffer->data + buffer->size)
            return false;
    }
    return true;
}

} // namespace kt
