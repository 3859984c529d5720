// The encoder side of a recording: the parameters a recording asks of its
// encoder, the interface every encoder offers the recorder, and the callback
// through which compressed packets come back (on the encoder's own thread).
#pragma once

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "ktcam.h"

namespace kt {

struct VideoCodecInfo
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t type = 1; // 1 = H.264, the only codec offered
    int32_t fps = 0;
    int32_t bit_rate = 0; // Quick Sync only
    int32_t qp_min = 0;
    int32_t qp_max = 0;
    int32_t qp = 0;      // NVENC constant quantiser, Quick Sync global quality
    float crf = 0.0f;    // libx264 constant rate factor
    uint8_t frame_drop = 0;
    int32_t gop_size = 0;
};

class EncodedImageCallback
{
public:
    virtual ~EncodedImageCallback() = default;
    // The packet is lent for the call; its time stamps are in the time base
    // given to the encoder's setTimeBase.
    virtual bool OnEncodedImage(AVPacket *packet, int width, int height) = 0;
};

class VideoEncoder
{
public:
    virtual ~VideoEncoder() = default;
    // Switches to the software encoder; false when that is unusable too.
    virtual bool useCompatibilityMode() = 0;
    virtual bool initEncoder(const VideoCodecInfo &info) = 0;
    virtual void start() = 0;
    // Encodes what is queued, flushes the encoder and ends its thread.
    virtual void stop() = 0;
    virtual AVCodecContext *codecContext() const { return nullptr; }
    virtual void setTimeBase(int numerator, int denominator) = 0;
    // Queues the frame (a library frame by reference, any other copied);
    // never waits for the encoder.
    virtual void pushFrame(const SdkFrame *frame) = 0;
    virtual void release() = 0;
    virtual void setCallback(EncodedImageCallback *callback) = 0;
};

} // namespace kt
