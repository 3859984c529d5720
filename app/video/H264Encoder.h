// H264Encoder: turns VideoFrames into H.264 packets with libavcodec (NVENC,
// Quick Sync or libx264, chosen once per encoder), on a thread of its own
// fed by a bounded queue (half a second of frames) that drops the oldest
// frame when encoding falls behind. Packets go to the registered callback in
// the output stream's time base.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "video/VideoCodecInfo.h"
#include "video/VideoEncoder.h"

struct AVFrame;
struct AVPacket;
struct SwsContext;
namespace kt {
class H264EncoderSetup;
}

class H264Encoder : public VideoEncoder
{
public:
    // Chooses the encoder from the HardwareEncoding recording setting.
    H264Encoder();
    // Uses the given encoder without probing (tests of the hardware paths).
    explicit H264Encoder(H264EncoderType forcedType);
    ~H264Encoder() override;

    bool FallbackToSoftwareEncoder() override;
    bool InitEncoder(const VideoCodecInfo &info) override;
    void Start() override;
    void Stop() override;
    AVCodecContext *GetCodecContext() override;
    void SetTimeBase(int numerator, int denominator) override;
    void Encode(const VideoFrame &frame) override;
    void Release() override;
    void RegisterEncodeCompleteCallback(EncodedImageCallback *callback) override { m_callback = callback; }

    H264EncoderType encoderType() const { return m_encoderType; }
    // Frames waiting for the encoding thread.
    int queuedFrames() const;
    // Frames dropped by all encoders of this process so far.
    static std::int64_t droppedFrames();
    // The probe of one encoder by name: it exists and opens at 1920x1080.
    static bool isEncoderUsable(const char *name);

    H264Encoder(const H264Encoder &) = delete;
    H264Encoder &operator=(const H264Encoder &) = delete;

private:
    void encodeLoop();
    void encodeQueuedFrame(const VideoFrame &frame, std::int64_t &firstUs, std::int64_t &lastPts);
    void convertAndSend(AVFrame *frame);
    void sendFrame(AVFrame *frame);

    std::condition_variable m_wake;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::deque<VideoFrame> m_queue;
    std::size_t m_queueLimit = 6; // frames held before the oldest is dropped
    std::atomic<bool> m_running{false};
    VideoCodecInfo m_info;
    EncodedImageCallback *m_callback = nullptr;
    H264EncoderType m_encoderType = H264EncoderNone;
    int m_sourcePixelFormat = 0;
    int m_encoderPixelFormat = 0;
    std::unique_ptr<kt::H264EncoderSetup> m_setup; // codec, its context and the Quick Sync device
    SwsContext *m_swsContext = nullptr;
    AVFrame *m_sourceFrame = nullptr;
    AVFrame *m_convertedFrame = nullptr;
    std::uint8_t *m_convertedBuffer = nullptr;
    AVPacket *m_packet = nullptr;
    int m_timeBaseNum = 1; // the muxer stream's time base
    int m_timeBaseDen = 1000;
    std::int64_t m_lastStreamPts = INT64_MIN; // of the encoding thread; INT64_MIN: none yet
};
