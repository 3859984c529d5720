// H.264 encoding of a recording through libavcodec: NVENC, Quick Sync or
// libx264, whichever this machine can open, in that order. Frames go into a
// bounded queue (the oldest dropped when it is full, so the camera side never
// waits), the library's own by reference and any other as a copy, and are
// converted and encoded on a thread of the encoder's own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "H264EncoderSetup.h"
#include "VideoEncoder.h"

namespace kt {

// Opens the named encoder once at 1920x1080 to see that it works here.
bool isEncoderUsable(const char *name);

class H264Encoder : public VideoEncoder
{
public:
    enum Kind { None = -1, Nvenc = 0, QuickSync = 1, X264 = 2 };

    H264Encoder(); // chooses the kind
    ~H264Encoder() override;

    H264Encoder(const H264Encoder &) = delete;
    H264Encoder &operator=(const H264Encoder &) = delete;

    bool useCompatibilityMode() override;
    bool initEncoder(const VideoCodecInfo &info) override;
    void start() override;
    void stop() override;
    AVCodecContext *codecContext() const override { return m_setup.context(); }
    void setTimeBase(int numerator, int denominator) override;
    void pushFrame(const SdkFrame *frame) override;
    void release() override;
    void setCallback(EncodedImageCallback *callback) override { m_callback = callback; }

    // Parameter sets only in the codec's extra data (containers that keep
    // them in their header) or in the stream itself (raw streams). Set
    // before initEncoder; on by default.
    void setGlobalHeader(bool global) { m_globalHeader = global; }

    Kind kind() const { return m_kind; }
    // Frames dropped from full queues since the process started.
    static long long droppedFrames();
    // Frames taken from the queues and encoded since the process started.
    static long long takenFrames();
    // The FFmpeg layout a frame of this SdkPixelFormat is encoded from, or
    // AV_PIX_FMT_NONE when the encoder does not take it.
    static AVPixelFormat sourcePixelFormat(int code);

private:
    struct QueuedFrame
    {
        SdkFrame frame;      // data[] points into block
        AVBufferRef *block;  // the frame's own pooled block, or a copy's
    };

    // Takes an accepted frame: the library's own by a reference of its
    // block, any other copied into a pooled block. False when the frame is
    // not taken (layout, size, planes, memory).
    bool takeFrame(const SdkFrame &frame, QueuedFrame *queued);
    bool copyFrame(const SdkFrame &frame, const size_t *sizes, int planes, size_t total, QueuedFrame *queued);
    void encodeLoop();
    void encodeQueued(QueuedFrame &queued);
    void encodeFrame(AVFrame *frame);
    void sendFrame(AVFrame *frame);
    void clearQueue();

    Kind m_kind = None;
    VideoCodecInfo m_info;
    EncodedImageCallback *m_callback = nullptr;
    bool m_globalHeader = true;

    AVPixelFormat m_sourcePixFmt = AV_PIX_FMT_NONE;
    AVPixelFormat m_encoderPixFmt = AV_PIX_FMT_YUV420P;
    H264EncoderSetup m_setup;
    SwsContext *m_scaler = nullptr;
    AVFrame *m_inputFrame = nullptr;
    AVFrame *m_convertedFrame = nullptr;
    AVPacket *m_packet = nullptr;
    AVBufferPool *m_blockPool = nullptr;
    size_t m_blockSize = 0;
    size_t m_frameBytes = 0; // of the frames taken so far
    size_t m_queueLimit = 4; // set from the first frame's size; caller's thread only
    AVRational m_timeBase{1, 10000000};

    // Encode-thread state of one run.
    int64_t m_basePts = 0;
    int64_t m_lastPts = 0;
    bool m_havePts = false;

    std::deque<QueuedFrame> m_queue;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace kt
