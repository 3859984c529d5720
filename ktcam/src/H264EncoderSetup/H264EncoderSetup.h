// H264EncoderSetup: the one place that chooses, probes and opens an H.264
// encoder of libavcodec (NVENC, Quick Sync or libx264) and uploads frames to
// Quick Sync surfaces. The library's recording encoder and the program's
// recorder both use it; each keeps its own frame queue, time stamps and log.
// Plain C++ with no FFmpeg header, so that it can be included anywhere.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct AVBufferRef;
struct AVCodec;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace kt {

class H264EncoderSetup
{
public:
    // The encoders in the order they are preferred.
    enum Kind { None = -1, Nvenc = 0, QuickSync = 1, X264 = 2 };

    // Where messages go; each user writes them at its own log levels.
    using Log = std::function<void(const std::string &)>;

    struct Messages
    {
        Log chosen; // gets the encoder's name once the kind is set up
        Log failed; // why the encoder could not be opened
    };

    // What one run of the encoder is opened with.
    struct Settings
    {
        int width = 0; // even
        int height = 0;
        int fps = 0;
        int gopSize = 0;
        int qp = 0;      // NVENC constant quantiser, Quick Sync global quality
        int bitRate = 0; // Quick Sync only
        float crf = 0.0f; // libx264 constant rate factor
        int timeBaseNum = 1; // of the pts the frames arrive with
        int timeBaseDen = 1;
        bool globalHeader = true; // parameter sets in the extra data only
    };

    // libavcodec's name of the encoder, or nullptr for None.
    static const char *encoderName(Kind kind);
    // The software pixel format (an AVPixelFormat) frames are handed over
    // in: nv12 for Quick Sync, which uploads them to its surfaces, yuv420p
    // for the others.
    static int softwarePixelFormat(Kind kind);
    // True when the named encoder exists and opens at 1920x1080; why not
    // goes to log.
    static bool isUsable(const char *name, const Log &log);
    // The first usable of NVENC, Quick Sync and libx264, or None.
    static Kind probe(const Log &log);
    // Frames an encoder's queue holds before it drops its oldest: half a
    // second at fps, at least minimum, and no more than 256 MiB of frames of
    // frameBytes. Enough to ride out a stall of the encode thread on a busy
    // machine (two cores shared with the live view) without losing frames,
    // while a recording that cannot keep up still drops instead of growing.
    static std::size_t queueLimit(int fps, std::size_t frameBytes, std::size_t minimum);

    H264EncoderSetup() = default;
    ~H264EncoderSetup();
    H264EncoderSetup(const H264EncoderSetup &) = delete;
    H264EncoderSetup &operator=(const H264EncoderSetup &) = delete;

    // Opens the encoder of that kind with those settings. What was built
    // before a failure is kept until release.
    bool open(Kind kind, const Settings &settings, const Messages &log);
    void release();

    AVCodecContext *context() const { return m_context; }

    // Hands a software frame (or nullptr, the flush) to send: as it is, or
    // for Quick Sync uploaded to a surface of the encoder's pool first.
    void submit(AVFrame *frame, const std::function<void(AVFrame *)> &send, const Log &failed) const;

    // Frames reach the encoder stamped in the codec's own time base (its
    // rate control reads frame durations from them); the muxer's stream has
    // another. Rescales a packet's stamps to the stream's time base and
    // gives it one frame's duration when the encoder left it none.
    void toStreamTime(AVPacket *packet, int streamTimeBaseNum, int streamTimeBaseDen) const;

private:
    bool createQsvFramesContext(int width, int height, const Log &failed);

    Kind m_kind = None;
    const AVCodec *m_codec = nullptr;
    AVCodecContext *m_context = nullptr;
    AVBufferRef *m_hwDevice = nullptr;
};

} // namespace kt
