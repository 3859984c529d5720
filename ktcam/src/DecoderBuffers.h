// Decoded pictures land straight in frame blocks: the capture decoder's
// buffer allocator hands out one pooled block per picture holding all its
// planes, the first at the block's start, with the handed-out rows when the
// decoder can write them. Such a picture then goes to the caller as it is,
// by reference, and its block returns to the pool when the caller and the
// decoder have both let go.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace kt {

class DecoderBuffers
{
public:
    // The decoder's get_buffer2; FFmpeg's own allocator for decoders and
    // layouts that cannot use it.
    static int getBuffer(AVCodecContext *context, AVFrame *frame, int flags);
    // Whether a decoded frame lies in one pooled block laid out as the
    // frame record of the SdkPixelFormat code wants it.
    static bool handsOutAsIs(const AVFrame *frame, int code);
};

} // namespace kt
