// H.264 encoder of recordings: encoder choice, set-up per kind, the bounded
// frame queue and the encode thread.
#include "H264Encoder.h"

#include <algorithm>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
}

#include "FramePool.h"
#include "Logger.h"

namespace kt {

namespace {

// The queue holds at least this many frames (H264EncoderSetup::queueLimit).
constexpr size_t kMinQueued = 4;
constexpr AVRational kLibraryTimeBase{1, 10000000}; // the 100 ns of frame pts
std::atomic<long long> g_droppedFrames{0};
std::atomic<long long> g_takenFrames{0};

struct BlacklistEntry
{
    int width, height;
};
// Sizes the Quick Sync encoder is known to garble; they go to libx264.
constexpr BlacklistEntry kQsvBlacklist[] = {{1280, 972}};

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Rows of each plane of a queued frame: the chroma planes of the 4:2:0
// layouts have half the rows, rounded up.
int planeRows(AVPixelFormat format, int plane, int height)
{
    const int half = (height + 1) / 2;
    switch (format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P: return plane == 0 ? height : plane < 3 ? half : 0;
    case AV_PIX_FMT_NV12: return plane == 0 ? height : plane == 1 ? half : 0;
    default: return plane == 0 ? height : 0;
    }
}

void logProbe(const std::string &text)
{
    KT_DEBUG("{}", text);
}

void logFailure(const std::string &text)
{
    KT_ERROR("{}", text);
}

} // namespace

bool isEncoderUsable(const char *name)
{
    return H264EncoderSetup::isUsable(name, logProbe);
}

long long H264Encoder::droppedFrames()
{
    return g_droppedFrames.load();
}

long long H264Encoder::takenFrames()
{
    return g_takenFrames.load();
}

AVPixelFormat H264Encoder::sourcePixelFormat(int code)
{
    switch (code) {
    case KTCAM_PIXEL_YUV420P: return AV_PIX_FMT_YUV420P;
    case KTCAM_PIXEL_YUVJ420P: return AV_PIX_FMT_YUVJ420P;
    case KTCAM_PIXEL_RGB24: return AV_PIX_FMT_RGB24;
    case KTCAM_PIXEL_BGR24: return AV_PIX_FMT_BGR24;
    case KTCAM_PIXEL_ABGR: return AV_PIX_FMT_ABGR;
    case KTCAM_PIXEL_ARGB: return AV_PIX_FMT_ARGB;
    case KTCAM_PIXEL_RGBA: return AV_PIX_FMT_RGBA;
    case KTCAM_PIXEL_BGRA: return AV_PIX_FMT_BGRA;
    case KTCAM_PIXEL_NV12: return AV_PIX_FMT_NV12;
    case KTCAM_PIXEL_GRAY8: return AV_PIX_FMT_GRAY8;
    default: return AV_PIX_FMT_NONE;
    }
}

H264Encoder::H264Encoder()
{
    // What this machine offers does not change while it runs: probe once.
    static const Kind kind = static_cast<Kind>(H264EncoderSetup::probe(logProbe));
    m_kind = kind;
}

H264Encoder::~H264Encoder()
{
    stop();
    release();
}

bool H264Encoder::useCompatibilityMode()
{
    if (!isEncoderUsable("libx264"))
        return false;
    m_kind = X264;
    return true;
}

bool H264Encoder::initEncoder(const VideoCodecInfo &info)
{
    release();
    m_encoderPixFmt = AV_PIX_FMT_YUV420P;
    m_info = info;
    if (info.width <= 0 || info.height <= 0 || info.fps <= 0 || (info.width | info.height) & 1) {
        KT_ERROR("Invalid encoder parameters {}x{} at {} fps", info.width, info.height, info.fps);
        return false;
    }

    if (m_kind == QuickSync) {
        for (const BlacklistEntry &entry : kQsvBlacklist) {
            if (entry.width * entry.height == info.width * info.height) {
                KT_WARN("Resolution {}x{} is in QSV encoder blacklist, fallback to x264 encoder", info.width,
                        info.height);
                return false;
            }
        }
    }
    const auto kind = static_cast<H264EncoderSetup::Kind>(m_kind);
    m_encoderPixFmt = static_cast<AVPixelFormat>(H264EncoderSetup::softwarePixelFormat(kind));
    H264EncoderSetup::Settings settings;
    settings.width = info.width;
    settings.height = info.height;
    settings.fps = info.fps;
    settings.gopSize = info.gop_size;
    settings.qp = info.qp;
    settings.bitRate = info.bit_rate;
    settings.crf = info.crf;
    // The encoder gets the capture's 100 ns time stamps unrounded; the
    // frame rate tells it the nominal pace.
    settings.timeBaseNum = kLibraryTimeBase.num;
    settings.timeBaseDen = kLibraryTimeBase.den;
    settings.globalHeader = m_globalHeader;
    const H264EncoderSetup::Messages messages{
        [](const std::string &name) { KT_DEBUG("initEncoder: use {} encoder", name); }, logFailure};
    if (!m_setup.open(kind, settings, messages))
        return false;
    m_inputFrame = av_frame_alloc();
    if (!m_inputFrame) {
        KT_ERROR("Can't allocate video frame");
        return false;
    }
    m_packet = av_packet_alloc();
    if (!m_packet) {
        KT_ERROR("Can't allocate video packet");
        return false;
    }
    return true;
}

void H264Encoder::setTimeBase(int numerator, int denominator)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (numerator > 0 && denominator > 0)
        m_timeBase = AVRational{numerator, denominator};
}

void H264Encoder::start()
{
    if (m_running.load() || !m_setup.context() || !m_packet)
        return;
    m_havePts = false;
    m_running = true;
    m_thread = std::thread(&H264Encoder::encodeLoop, this);
}

void H264Encoder::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void H264Encoder::pushFrame(const SdkFrame *frame)
{
    if (!m_running.load() || !frame || !frame->data[0])
        return;
    // The frame is taken (by reference or copied) before the lock, so that
    // the encode thread never waits for it; a refused frame still pushes the
    // oldest out of a full queue.
    QueuedFrame queued{};
    const bool accepted = takeFrame(*frame, &queued);
    AVBufferRef *dropped = nullptr;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_queue.size() >= m_queueLimit) {
        dropped = m_queue.front().block;
        m_queue.pop_front();
        const long long count = ++g_droppedFrames;
        if (count % 30 == 0)
            KT_TRACE("Encode: drop frame count= {}", count);
    }
    if (!accepted) {
        lock.unlock();
        av_buffer_unref(&dropped);
        return;
    }
    const AVPixelFormat format = sourcePixelFormat(frame->format);
    if (m_sourcePixFmt == AV_PIX_FMT_NONE) {
        m_sourcePixFmt = format;
        if (format != m_encoderPixFmt) {
            sws_freeContext(m_scaler);
            av_frame_free(&m_convertedFrame);
            m_scaler = sws_getContext(frame->width, frame->height, format, frame->width, frame->height,
                                      m_encoderPixFmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
            if (!m_scaler)
                KT_ERROR("Failed to get sws context!");
            m_convertedFrame = av_frame_alloc();
            if (m_convertedFrame) {
                m_convertedFrame->format = m_encoderPixFmt;
                m_convertedFrame->width = frame->width;
                m_convertedFrame->height = frame->height;
                if (av_frame_get_buffer(m_convertedFrame, 0) < 0)
                    av_frame_free(&m_convertedFrame);
            }
            if (!m_convertedFrame)
                KT_ERROR("Can't allocate sws frame");
        }
    }
    m_queue.push_back(queued);
    lock.unlock();
    m_wake.notify_one();
    // A block goes back to its pool outside the lock.
    av_buffer_unref(&dropped);
}

// Runs on the caller's thread, the only one that writes the pool, the queue
// limit and the source format.
bool H264Encoder::takeFrame(const SdkFrame &frame, QueuedFrame *queued)
{
    const AVPixelFormat format = sourcePixelFormat(frame.format);
    if (format == AV_PIX_FMT_NONE)
        return false;
    // The encoder's pictures all have one size and one layout; anything else
    // would be read past its end.
    if (frame.width != m_info.width || frame.height != m_info.height ||
        (m_sourcePixFmt != AV_PIX_FMT_NONE && format != m_sourcePixFmt))
        return false;

    size_t sizes[4] = {};
    size_t total = 0;
    const int planes = av_pix_fmt_count_planes(format);
    for (int p = 0; p < planes; ++p) {
        if (frame.stride[p] <= 0 || !frame.data[p])
            return false;
        sizes[p] = static_cast<size_t>(frame.stride[p]) * static_cast<size_t>(planeRows(format, p, frame.height));
        total += sizes[p];
    }
    if (total != m_frameBytes) {
        m_frameBytes = total;
        m_queueLimit = H264EncoderSetup::queueLimit(m_info.fps, total, kMinQueued);
    }

    // A frame of the library's own (ktcam_read_frame) is only read until it is
    // encoded: its block is kept by reference, every plane inside it.
    const uint8_t *start = frame.data[0];
    size_t reach = 0;
    bool inside = true;
    for (int p = 0; p < planes && inside; ++p) {
        inside = frame.data[p] >= start;
        if (inside)
            reach = std::max(reach, static_cast<size_t>(frame.data[p] - start) + sizes[p]);
    }
    if (inside) {
        if (AVBufferRef *shared = FramePool::instance().share(start, reach)) {
            *queued = QueuedFrame{frame, shared};
            for (int p = planes; p < 4; ++p)
                queued->frame.data[p] = nullptr;
            return true;
        }
    }
    return copyFrame(frame, sizes, planes, total, queued);
}

// Any other frame is the caller's again once pushFrame returns: it is copied.
bool H264Encoder::copyFrame(const SdkFrame &frame, const size_t *sizes, int planes, size_t total,
                            QueuedFrame *queued)
{
    // Blocks come from a pool and go back to it when the encoder is done
    // with them, so a steady recording allocates no frame memory.
    if (!m_blockPool || total > m_blockSize) {
        av_buffer_pool_uninit(&m_blockPool);
        m_blockPool = av_buffer_pool_init(total, av_buffer_alloc);
        m_blockSize = total;
    }
    AVBufferRef *block = m_blockPool ? av_buffer_pool_get(m_blockPool) : nullptr;
    if (!block)
        return false;
    *queued = QueuedFrame{frame, block};
    uint8_t *dst = block->data;
    for (int p = 0; p < 4; ++p) {
        if (p < planes) {
            std::memcpy(dst, frame.data[p], sizes[p]);
            queued->frame.data[p] = dst;
            dst += sizes[p];
        } else {
            queued->frame.data[p] = nullptr;
        }
    }
    return true;
}

void H264Encoder::encodeLoop()
{
    for (;;) {
        QueuedFrame queued{};
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty() || !m_running.load(); });
            // Once stopped, what is still queued is encoded before the flush.
            if (m_queue.empty())
                break;
            queued = m_queue.front();
            m_queue.pop_front();
        }
        encodeQueued(queued);
        ++g_takenFrames;
    }
    encodeFrame(nullptr);
}

void H264Encoder::encodeQueued(QueuedFrame &queued)
{
    const int64_t pts = queued.frame.pts;
    if (m_havePts && pts <= m_lastPts) {
        av_buffer_unref(&queued.block);
        return;
    }
    if (!m_havePts) {
        m_basePts = pts;
        m_havePts = true;
    }
    m_lastPts = pts;

    AVFrame *in = m_inputFrame;
    in->format = m_sourcePixFmt;
    in->width = m_info.width;
    in->height = m_info.height;
    for (int p = 0; p < 4; ++p) {
        in->data[p] = queued.frame.data[p];
        in->linesize[p] = queued.frame.data[p] ? queued.frame.stride[p] : 0;
    }
    in->buf[0] = queued.block; // the frame now holds the block's reference
    in->pts = pts - m_basePts;
    encodeFrame(in);
    av_frame_unref(in);
}

void H264Encoder::encodeFrame(AVFrame *frame)
{
    AVFrame *send = frame;
    if (frame && m_sourcePixFmt != m_encoderPixFmt) {
        if (!m_scaler || !m_convertedFrame || av_frame_make_writable(m_convertedFrame) < 0 ||
            sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, m_convertedFrame->data,
                      m_convertedFrame->linesize) <= 0) {
            KT_ERROR("sws_scale frame failed!");
            return;
        }
        m_convertedFrame->pts = frame->pts;
        send = m_convertedFrame;
    }
    m_setup.submit(send, [this](AVFrame *ready) { sendFrame(ready); }, logFailure);
}

void H264Encoder::sendFrame(AVFrame *frame)
{
    AVCodecContext *codecContext = m_setup.context();
    int ret = avcodec_send_frame(codecContext, frame);
    if (ret < 0) {
        KT_ERROR("Error sending a frame for encoding");
        return;
    }
    AVRational timeBase;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        timeBase = m_timeBase;
    }
    for (;;) {
        ret = avcodec_receive_packet(codecContext, m_packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            KT_ERROR("Error during encoding");
            break;
        }
        m_setup.toStreamTime(m_packet, timeBase.num, timeBase.den);
        if (m_callback)
            m_callback->OnEncodedImage(m_packet, codecContext->width, codecContext->height);
        av_packet_unref(m_packet);
    }
}

void H264Encoder::clearQueue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (QueuedFrame &queued : m_queue)
        av_buffer_unref(&queued.block);
    m_queue.clear();
}

void H264Encoder::release()
{
    if (m_running.load() || m_thread.joinable())
        stop();
    clearQueue();
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    av_frame_free(&m_convertedFrame);
    av_frame_free(&m_inputFrame);
    av_packet_free(&m_packet);
    m_setup.release();
    av_buffer_pool_uninit(&m_blockPool);
    m_blockSize = 0;
    m_frameBytes = 0;
    m_queueLimit = kMinQueued;
    m_sourcePixFmt = AV_PIX_FMT_NONE;
}

} // namespace kt
