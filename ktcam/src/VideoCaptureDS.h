// The capture object of one open camera: opens the stream through the
// device backend, decodes it on a thread of its own into a queue of at most
// three frames, and hands out the oldest one converted and cropped to the
// output region and region of interest. A decoded picture that needs
// neither goes out as the decoder left it, by reference (no copy); a
// converted one is converted straight into the block handed out; only a
// crop copies, and only the cropped part.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include "CameraConfig.h"
#include "CaptureRegion.h"
#include "DeviceBackend.h"
#include "ktcam.h"

namespace kt {

class PacketSource;

class VideoCaptureDS
{
public:
    VideoCaptureDS(const std::string &deviceName, std::shared_ptr<DeviceBackend> backend);
    ~VideoCaptureDS();

    VideoCaptureDS(const VideoCaptureDS &) = delete;
    VideoCaptureDS &operator=(const VideoCaptureDS &) = delete;

    // Opens the stream and starts the capture thread; fails while running.
    int startCapture(const CaptureContext &context);
    // Stops and joins the capture thread and releases the stream; always 0.
    // Must not run on the capture thread.
    int stopCapture();
    // Hands out the oldest queued frame; fails when none is due.
    int readFrame(SdkFrame *frame);

    int setOutputRegion(const CaptureRegion &region);
    int setRoiRegion(const CaptureRegion &region);
    // Copies the region of interest under the region lock; fails when stopped.
    int getRoiRegion(int *enable, int *x, int *y, int *width, int *height);
    // Minimum milliseconds between two handed-out frames; 0 = no pacing.
    int setExposureTime(int intervalMs);

    bool isStopped() const { return m_stop.load(); }
    CameraConfig config() const;
    int frameInterval() const;

    // How long opening the stream may take (3001 ms unless a test shortens it).
    static void setOpenTimeout(std::chrono::milliseconds timeout);

    // The FFmpeg layout of an SdkPixelFormat code, or AV_PIX_FMT_NONE.
    static AVPixelFormat outputPixelFormat(int code);
    // The SdkPixelFormat code of an FFmpeg layout, or -1.
    static int sdkPixelFormat(int avFormat);

private:
    using Clock = std::chrono::steady_clock;

    int startStream();
    void stopStream();
    int decoderInit();
    void captureLoop();
    int decodePacket(AVPacket *packet);
    bool interruptTimedOut() const;
    void clearQueue();
    const AVFrame *convert(const AVFrame *frame);
    int handOut(const AVFrame *decoded, int64_t pts, SdkFrame *frame);
    int convertInto(const AVFrame *decoded, int code, int64_t pts, SdkFrame *frame);
    int copyOut(const AVFrame *source, const CaptureRegion &crop, int64_t pts, SdkFrame *frame);

    std::atomic<bool> m_stop{true};
    const int m_maxQueued = 3;
    mutable std::mutex m_queueMutex;
    mutable std::mutex m_regionMutex;
    std::deque<AVFrame *> m_queue;
    std::thread m_thread;

    AVPixelFormat m_outputPixFmt = AV_PIX_FMT_YUV420P;
    std::shared_ptr<DeviceBackend> m_backend;
    std::unique_ptr<PacketSource> m_source;
    AVCodecContext *m_decoder = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_decoded = nullptr;
    SwsContext *m_converter = nullptr;
    AVFrame *m_converted = nullptr;
    int m_videoStream = -1;
    AVRational m_timeBase{1, 10000000};
    bool m_restartOnError = false;

    CaptureContext m_context{};
    CameraConfig m_config;
    CaptureRegion m_outputRegion;
    int m_frameIntervalMs = 0;
    Clock::time_point m_lastDelivery;
    Clock::time_point m_openStart;
};

} // namespace kt
