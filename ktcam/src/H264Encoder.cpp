// H.264 encoder of recordings: encoder choice, set-up per kind, the bounded
// frame queue and the encode thread.
#include "H264Encoder.h"

#include <cstring>
#include <mutex>

extern "C" {
#include <libavutil/hwcontext.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
}

#include "Logger.h"

namespace kt {

namespace {

constexpr size_t kMaxQueued = 4;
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

H264Encoder::Kind probeKind()
{
    if (isEncoderUsable("h264_nvenc"))
        return H264Encoder::Nvenc;
    if (isEncoderUsable("h264_qsv"))
        return H264Encoder::QuickSync;
    if (isEncoderUsable("libx264"))
        return H264Encoder::X264;
    return H264Encoder::None;
}

} // namespace

bool isEncoderUsable(const char *name)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        KT_DEBUG("Can't find encoder {}, enc is not support", name);
        return false;
    }
    AVCodecContext *context = avcodec_alloc_context3(codec);
    bool usable = false;
    if (context) {
        context->codec_id = codec->id;
        context->time_base = AVRational{1, 30};
        context->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        context->width = 1920;
        context->height = 1080;
        context->bit_rate = 1024000;
        usable = avcodec_open2(context, codec, nullptr) == 0;
        avcodec_free_context(&context);
    }
    if (!usable)
        KT_DEBUG("{} hardware Enc is not support!!", name);
    return usable;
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
    static const Kind kind = probeKind();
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

    switch (m_kind) {
    case Nvenc:
        m_codec = avcodec_find_encoder_by_name("h264_nvenc");
        break;
    case QuickSync: {
        for (const BlacklistEntry &entry : kQsvBlacklist) {
            if (entry.width * entry.height == info.width * info.height) {
                KT_WARN("Resolution {}x{} is in QSV encoder blacklist, fallback to x264 encoder", info.width,
                        info.height);
                return false;
            }
        }
        m_codec = avcodec_find_encoder_by_name("h264_qsv");
        m_encoderPixFmt = AV_PIX_FMT_NV12;
        const int ret = av_hwdevice_ctx_create(&m_hwDevice, AV_HWDEVICE_TYPE_QSV, nullptr, nullptr, 0);
        if (ret < 0) {
            KT_ERROR("Failed to create a QSV device. Error code: {}", ret);
            return false;
        }
        break;
    }
    case X264:
        m_codec = avcodec_find_encoder_by_name("libx264");
        break;
    case None:
        break;
    }
    if (!m_codec) {
        KT_ERROR("Can't find requested codec, codec type: {}", static_cast<int>(m_kind));
        return false;
    }
    KT_DEBUG("initEncoder: use {} encoder", m_codec->name);

    m_codecContext = avcodec_alloc_context3(m_codec);
    if (!m_codecContext) {
        KT_ERROR("Can't alloc codec context");
        return false;
    }
    if (m_kind == QuickSync && !createQsvFramesContext())
        return false;

    AVCodecContext *c = m_codecContext;
    c->width = info.width;
    c->height = info.height;
    c->gop_size = info.gop_size;
    // The encoder gets the capture's 100 ns time stamps unrounded; the
    // frame rate tells it the nominal pace.
    c->time_base = kLibraryTimeBase;
    c->framerate = AVRational{info.fps, 1};
    c->bit_rate = 0;
    c->rc_buffer_size = 0;
    c->max_b_frames = 0;
    if (m_globalHeader)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    switch (m_kind) {
    case Nvenc:
        c->pix_fmt = m_encoderPixFmt;
        av_opt_set(c->priv_data, "preset", "llhp", 0);
        av_opt_set(c->priv_data, "tune", "ll", 0);
        av_opt_set(c->priv_data, "profile", "main", 0);
        av_opt_set_int(c->priv_data, "multipass", 2, 0);
        av_opt_set_int(c->priv_data, "qp", info.qp, 0);
        break;
    case QuickSync:
        c->pix_fmt = AV_PIX_FMT_QSV;
        av_opt_set(c->priv_data, "preset", "veryfast", 0);
        av_opt_set(c->priv_data, "profile", "main", 0);
        c->global_quality = info.qp;
        c->bit_rate = info.bit_rate;
        c->rc_buffer_size = info.bit_rate;
        break;
    default:
        c->pix_fmt = m_encoderPixFmt;
        av_opt_set(c->priv_data, "preset", "ultrafast", 0);
        av_opt_set(c->priv_data, "profile", "baseline", 0);
        av_opt_set_double(c->priv_data, "crf", static_cast<double>(info.crf), 0);
        break;
    }

    const int ret = avcodec_open2(c, m_codec, nullptr);
    if (ret < 0) {
        KT_ERROR("Can't open codec: {}", ret);
        return false;
    }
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

bool H264Encoder::createQsvFramesContext()
{
    AVBufferRef *frames = av_hwframe_ctx_alloc(m_hwDevice);
    if (!frames) {
        KT_ERROR("Failed to create qsv hardware frame context.");
        return false;
    }
    auto *fc = reinterpret_cast<AVHWFramesContext *>(frames->data);
    fc->format = AV_PIX_FMT_QSV;
    fc->sw_format = AV_PIX_FMT_NV12;
    fc->width = m_info.width;
    fc->height = m_info.height;
    fc->initial_pool_size = 20;
    if (av_hwframe_ctx_init(frames) < 0) {
        KT_ERROR("Failed to initialize qsv hardware frame context.");
        av_buffer_unref(&frames);
        return false;
    }
    m_codecContext->hw_frames_ctx = av_buffer_ref(frames);
    av_buffer_unref(&frames);
    if (!m_codecContext->hw_frames_ctx) {
        KT_ERROR("Failed to set hwframe context.");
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
    if (m_running.load() || !m_codecContext || !m_packet)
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
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.size() >= kMaxQueued) {
        av_buffer_unref(&m_queue.front().block);
        m_queue.pop_front();
        const long long dropped = ++g_droppedFrames;
        if (dropped % 30 == 0)
            KT_TRACE("Encode: drop frame count= {}", dropped);
    }
    const AVPixelFormat format = sourcePixelFormat(frame->format);
    if (format == AV_PIX_FMT_NONE)
        return;
    // The encoder's pictures all have one size and one layout; anything else
    // would be read past its end.
    if (frame->width != m_info.width || frame->height != m_info.height ||
        (m_sourcePixFmt != AV_PIX_FMT_NONE && format != m_sourcePixFmt))
        return;

    size_t sizes[4] = {};
    size_t total = 0;
    const int planes = av_pix_fmt_count_planes(format);
    for (int p = 0; p < planes; ++p) {
        if (frame->stride[p] <= 0 || !frame->data[p])
            return;
        sizes[p] = static_cast<size_t>(frame->stride[p]) * static_cast<size_t>(planeRows(format, p, frame->height));
        total += sizes[p];
    }
    // Blocks come from a pool and go back to it when the encoder is done
    // with them, so a steady recording allocates no frame memory.
    if (!m_blockPool || total > m_blockSize) {
        av_buffer_pool_uninit(&m_blockPool);
        m_blockPool = av_buffer_pool_init(total, av_buffer_alloc);
        m_blockSize = total;
    }
    AVBufferRef *block = m_blockPool ? av_buffer_pool_get(m_blockPool) : nullptr;
    if (!block)
        return;
    QueuedFrame queued{*frame, block};
    uint8_t *dst = block->data;
    for (int p = 0; p < 4; ++p) {
        if (p < planes) {
            std::memcpy(dst, frame->data[p], sizes[p]);
            queued.frame.data[p] = dst;
            dst += sizes[p];
        } else {
            queued.frame.data[p] = nullptr;
        }
    }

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
    m_wake.notify_one();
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
    if (send && m_kind == QuickSync) {
        AVFrame *surface = av_frame_alloc();
        if (!surface || av_hwframe_get_buffer(m_codecContext->hw_frames_ctx, surface, 0) < 0) {
            KT_ERROR("Get hardware frame failed");
            av_frame_free(&surface);
            return;
        }
        if (!surface->hw_frames_ctx) {
            KT_ERROR("hw_frame doesn't have hw_frame_ctx");
        } else if (av_hwframe_transfer_data(surface, send, 0) < 0) {
            KT_ERROR("QSV: Error while transferring frame data to surface.");
        } else {
            surface->pts = send->pts;
            sendFrame(surface);
        }
        av_frame_free(&surface);
        return;
    }
    sendFrame(send);
}

void H264Encoder::sendFrame(AVFrame *frame)
{
    int ret = avcodec_send_frame(m_codecContext, frame);
    if (ret < 0) {
        KT_ERROR("Error sending a frame for encoding");
        return;
    }
    AVRational timeBase;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        timeBase = m_timeBase;
    }
    const int64_t frameDuration = av_rescale_q(1, av_inv_q(m_codecContext->framerate), timeBase);
    for (;;) {
        ret = avcodec_receive_packet(m_codecContext, m_packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            KT_ERROR("Error during encoding");
            break;
        }
        av_packet_rescale_ts(m_packet, m_codecContext->time_base, timeBase);
        if (m_packet->duration <= 0)
            m_packet->duration = frameDuration;
        if (m_callback)
            m_callback->OnEncodedImage(m_packet, m_codecContext->width, m_codecContext->height);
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
    avcodec_free_context(&m_codecContext);
    av_buffer_unref(&m_hwDevice);
    av_buffer_pool_uninit(&m_blockPool);
    m_blockSize = 0;
    m_codec = nullptr;
    m_sourcePixFmt = AV_PIX_FMT_NONE;
}

} // namespace kt
