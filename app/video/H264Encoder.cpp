// H.264 encoder of recordings: choice of encoder, set-up per encoder, the
// bounded frame queue and the encoding thread.
#include "video/H264Encoder.h"

#include <QDebug>
#include <QVariant>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/hwcontext.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "foundation/SettingIni.h"
#include "video/H264EncoderBlacklist.h"
#include "frame/EncodedImageCallback.h"
#include "frame/I420BufferInterface.h"

namespace {

// More than this many waiting frames and the oldest is dropped.
constexpr std::size_t kMaxQueuedFrames = 5;

std::atomic<std::int64_t> g_droppedFrames{0};

// What this machine offers does not change while the program runs, so each
// hardware probe runs once per process.
H264EncoderType probedEncoderType()
{
    static const H264EncoderType type = [] {
        if (H264Encoder::isEncoderUsable("h264_nvenc"))
            return H264EncoderNvenc;
        if (H264Encoder::isEncoderUsable("h264_qsv"))
            return H264EncoderQsv;
        if (H264Encoder::isEncoderUsable("libx264"))
            return H264EncoderX264;
        return H264EncoderNone;
    }();
    return type;
}

// Keeps a frame's pixels alive while libavcodec holds the AVFrame that
// points into them, so frames reach the codec without a copy.
void releaseHeldFrame(void *opaque, std::uint8_t *)
{
    delete static_cast<std::shared_ptr<I420BufferInterface> *>(opaque);
}

} // namespace

bool H264Encoder::isEncoderUsable(const char *name)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        qWarning("Can't find encoder %s, enc is not support", name);
        return false;
    }
    AVCodecContext *context = avcodec_alloc_context3(codec);
    if (!context) {
        qWarning("%s hardware Enc is not support!!", name);
        return false;
    }
    context->codec_id = codec->id;
    context->time_base = AVRational{1, 30};
    context->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    context->width = 1920;
    context->height = 1080;
    context->bit_rate = 1024000;
    const bool usable = avcodec_open2(context, codec, nullptr) == 0;
    if (!usable)
        qWarning("%s hardware Enc is not support!!", name);
    avcodec_free_context(&context);
    return usable;
}

std::int64_t H264Encoder::droppedFrames()
{
    return g_droppedFrames.load();
}

H264Encoder::H264Encoder()
{
    QVariant hardware(false);
    if (!SettingIni::instance()->getRecordProperty(RecordProperty::HardwareEncoding, hardware))
        hardware = false;
    m_encoderType = hardware.toBool() ? probedEncoderType() : H264EncoderX264;
}

H264Encoder::H264Encoder(H264EncoderType forcedType)
    : m_encoderType(forcedType)
{
}

H264Encoder::~H264Encoder()
{
    Stop();
    Release();
}

bool H264Encoder::FallbackToSoftwareEncoder()
{
    if (!isEncoderUsable("libx264"))
        return false;
    m_encoderType = H264EncoderX264;
    return true;
}

bool H264Encoder::InitEncoder(const VideoCodecInfo &info)
{
    Release();
    m_sourcePixelFormat = m_encoderPixelFormat = AV_PIX_FMT_YUV420P;
    m_info = info;
    if (info.width < 2 || info.height < 2 || info.fps <= 0) {
        qWarning("InitEncoder: invalid size %dx%d or frame rate %d", info.width, info.height, info.fps);
        return false;
    }
    // libx264 takes only even sizes: the last odd column or row is left out.
    const int codecWidth = info.width & ~1;
    const int codecHeight = info.height & ~1;

    const char *name = nullptr;
    switch (m_encoderType) {
    case H264EncoderNvenc:
        name = "h264_nvenc";
        qDebug().noquote() << "InitEncoder: use " << name << " encoder";
        break;
    case H264EncoderQsv: {
        if (isQsvBlacklisted(info.width, info.height)) {
            qWarning().noquote() << QStringLiteral("Resolution %1x%2 is in QSV encoder blacklist, fallback to x264 encoder")
                                        .arg(info.width)
                                        .arg(info.height);
            return false;
        }
        name = "h264_qsv";
        m_encoderPixelFormat = AV_PIX_FMT_NV12;
        const int ret = av_hwdevice_ctx_create(&m_hwDevice, AV_HWDEVICE_TYPE_QSV, nullptr, nullptr, 0);
        if (ret < 0) {
            qWarning("Failed to create a QSV device. Error code: %d", ret);
            return false;
        }
        qDebug().noquote() << "InitEncoder: use  " << name << " encoder";
        break;
    }
    case H264EncoderX264:
        name = "libx264";
        qDebug().noquote() << "InitEncoder: use " << name << " encoder";
        break;
    case H264EncoderNone:
        break;
    }
    m_codec = name ? avcodec_find_encoder_by_name(name) : nullptr;
    if (!m_codec) {
        qWarning() << "Can't find requested codec, codec type: " << int(m_encoderType);
        return false;
    }
    m_codecContext = avcodec_alloc_context3(m_codec);
    if (!m_codecContext) {
        qWarning("Can't alloc codec context");
        return false;
    }
    if (m_encoderType == H264EncoderQsv && !createQsvFramesContext())
        return false;

    AVCodecContext *c = m_codecContext;
    c->width = codecWidth;
    c->height = codecHeight;
    c->gop_size = info.gop_size;
    c->time_base = AVRational{1, info.fps};
    c->framerate = AVRational{info.fps, 1};
    c->bit_rate = 0;
    c->rc_buffer_size = 0;
    c->max_b_frames = 0;
    c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    switch (m_encoderType) {
    case H264EncoderNvenc:
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        av_opt_set(c->priv_data, "preset", "llhp", 0);
        av_opt_set(c->priv_data, "tune", "ll", 0);
        av_opt_set(c->priv_data, "profile", "main", 0);
        av_opt_set_int(c->priv_data, "multipass", 2, 0);
        av_opt_set_int(c->priv_data, "qp", info.qp, 0);
        break;
    case H264EncoderQsv:
        c->pix_fmt = AV_PIX_FMT_QSV;
        av_opt_set(c->priv_data, "preset", "veryfast", 0);
        av_opt_set(c->priv_data, "profile", "main", 0);
        c->global_quality = info.qp;
        c->bit_rate = info.bit_rate;
        c->rc_buffer_size = info.bit_rate;
        break;
    default:
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        av_opt_set(c->priv_data, "preset", "ultrafast", 0);
        av_opt_set(c->priv_data, "profile", "baseline", 0);
        av_opt_set_double(c->priv_data, "crf", double(info.crf), 0);
        break;
    }
    const int ret = avcodec_open2(c, m_codec, nullptr);
    if (ret < 0) {
        qWarning() << "Can't open codec: " << ret;
        return false;
    }

    m_sourceFrame = av_frame_alloc();
    if (!m_sourceFrame) {
        qWarning("Can't allocate video frame");
        return false;
    }
    m_packet = av_packet_alloc();
    if (!m_packet) {
        qWarning("Can't allocate video packet");
        return false;
    }
    if (m_encoderPixelFormat == m_sourcePixelFormat)
        return true;

    m_swsContext = sws_getContext(codecWidth, codecHeight, AV_PIX_FMT_YUV420P, codecWidth, codecHeight,
                                  AVPixelFormat(m_encoderPixelFormat), SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_swsContext) {
        qWarning("Failed to get sws context!");
        return false;
    }
    m_convertedFrame = av_frame_alloc();
    if (!m_convertedFrame) {
        qWarning("Can't allocate sws frame");
        return false;
    }
    m_convertedFrame->format = m_encoderPixelFormat;
    m_convertedFrame->width = codecWidth;
    m_convertedFrame->height = codecHeight;
    const int bytes = av_image_get_buffer_size(AVPixelFormat(m_encoderPixelFormat), codecWidth, codecHeight, 2);
    m_convertedBuffer = bytes > 0 ? static_cast<std::uint8_t *>(av_malloc(std::size_t(bytes))) : nullptr;
    if (!m_convertedBuffer ||
        av_image_fill_arrays(m_convertedFrame->data, m_convertedFrame->linesize, m_convertedBuffer,
                             AVPixelFormat(m_encoderPixelFormat), codecWidth, codecHeight, 2) < 0) {
        qWarning("Can't allocate sws frame");
        return false;
    }
    return true;
}

bool H264Encoder::createQsvFramesContext()
{
    AVBufferRef *frames = av_hwframe_ctx_alloc(m_hwDevice);
    if (!frames) {
        qWarning("Failed to create qsv hardware frame context.");
        return false;
    }
    auto *context = reinterpret_cast<AVHWFramesContext *>(frames->data);
    context->format = AV_PIX_FMT_QSV;
    context->sw_format = AV_PIX_FMT_NV12;
    context->width = m_info.width & ~1;
    context->height = m_info.height & ~1;
    context->initial_pool_size = 20;
    if (av_hwframe_ctx_init(frames) < 0) {
        qWarning("Failed to initialize qsv hardware frame context.");
        av_buffer_unref(&frames);
        return false;
    }
    m_codecContext->hw_frames_ctx = av_buffer_ref(frames);
    av_buffer_unref(&frames);
    if (!m_codecContext->hw_frames_ctx) {
        qWarning("Failed to set hwframe context.");
        return false;
    }
    return true;
}

void H264Encoder::SetTimeBase(int numerator, int denominator)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (numerator > 0 && denominator > 0) {
        m_timeBaseNum = numerator;
        m_timeBaseDen = denominator;
    }
}

void H264Encoder::Start()
{
    if (m_running.load() || m_thread.joinable() || !m_codecContext || !m_sourceFrame || !m_packet)
        return;
    m_running = true;
    m_thread = std::thread(&H264Encoder::encodeLoop, this);
}

void H264Encoder::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
    }
    m_wake.notify_all();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void H264Encoder::Encode(const VideoFrame &frame)
{
    if (!m_running.load() || frame.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_running.load())
        return;
    if (m_queue.size() > kMaxQueuedFrames) {
        m_queue.pop_front();
        const std::int64_t dropped = ++g_droppedFrames;
        if (dropped % 30 == 0)
            qWarning() << "Encode: drop frame count=" << dropped;
    }
    m_queue.push_back(frame);
    m_wake.notify_one();
}

int H264Encoder::queuedFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_queue.size());
}

void H264Encoder::encodeLoop()
{
    std::int64_t firstMs = -1;
    std::int64_t lastPts = AV_NOPTS_VALUE;
    // Once stopped, what is still queued is encoded, then the codec flushed.
    for (;;) {
        VideoFrame frame;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty() || !m_running.load(); });
            if (m_queue.empty())
                break;
            frame = std::move(m_queue.front());
            m_queue.pop_front();
        }
        encodeQueuedFrame(frame, firstMs, lastPts);
    }
    sendFrame(nullptr);
}

void H264Encoder::encodeQueuedFrame(const VideoFrame &frame, std::int64_t &firstMs, std::int64_t &lastPts)
{
    AVRational timeBase;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        timeBase = AVRational{m_timeBaseNum, m_timeBaseDen};
    }
    const std::int64_t ms = frame.timestampUs() / 1000;
    if (firstMs < 0)
        firstMs = ms;
    std::int64_t pts = av_rescale_q_rnd(ms - firstMs, AVRational{1, 1000}, timeBase,
                                        AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    // A coarse time base (AVI's 1/fps) can give two frames one pts, which
    // the muxer would refuse: keep them strictly increasing.
    if (lastPts != AV_NOPTS_VALUE && pts <= lastPts)
        pts = lastPts + 1;

    // The frame must be the size the encoder was set up for (an odd size
    // loses its last column or row).
    if (frame.width() != m_info.width || frame.height() != m_info.height)
        return;
    std::shared_ptr<VideoFrameBuffer> buffer = frame.videoFrameBuffer();
    std::shared_ptr<I420BufferInterface> yuv = buffer ? buffer->ToI420() : nullptr;
    if (!yuv)
        return;
    lastPts = pts;

    AVFrame *source = m_sourceFrame;
    av_frame_unref(source);
    source->format = AV_PIX_FMT_YUV420P;
    source->width = m_codecContext->width;
    source->height = m_codecContext->height;
    source->data[0] = const_cast<std::uint8_t *>(yuv->DataY());
    source->data[1] = const_cast<std::uint8_t *>(yuv->DataU());
    source->data[2] = const_cast<std::uint8_t *>(yuv->DataV());
    source->linesize[0] = yuv->StrideY();
    source->linesize[1] = yuv->StrideU();
    source->linesize[2] = yuv->StrideV();
    auto *held = new std::shared_ptr<I420BufferInterface>(yuv);
    source->buf[0] = av_buffer_create(source->data[0], std::size_t(yuv->StrideY()) * std::size_t(yuv->height()),
                                      releaseHeldFrame, held, AV_BUFFER_FLAG_READONLY);
    if (!source->buf[0]) {
        delete held;
        qWarning("Can't allocate the video frame data");
        av_frame_unref(source);
        return;
    }
    source->pts = pts;
    source->pkt_dts = pts;
    convertAndSend(source);
    av_frame_unref(source);
}

void H264Encoder::convertAndSend(AVFrame *frame)
{
    AVFrame *send = frame;
    if (m_encoderPixelFormat != m_sourcePixelFormat) {
        if (!m_swsContext || !m_convertedFrame ||
            sws_scale(m_swsContext, frame->data, frame->linesize, 0, frame->height, m_convertedFrame->data,
                      m_convertedFrame->linesize) <= 0) {
            qWarning("sws_scale frame failed!");
            return;
        }
        m_convertedFrame->pts = frame->pts;
        send = m_convertedFrame;
    }
    if (m_encoderType == H264EncoderQsv) {
        AVFrame *surface = av_frame_alloc();
        if (!surface || av_hwframe_get_buffer(m_codecContext->hw_frames_ctx, surface, 0) < 0) {
            qWarning("Get hardware frame failed");
        } else if (!surface->hw_frames_ctx) {
            qWarning("hw_frame doesn't have hw_frame_ctx");
        } else if (av_hwframe_transfer_data(surface, send, 0) < 0) {
            qWarning("QSV: Error while transferring frame data to surface.");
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
    if (!m_codecContext || !m_packet)
        return;
    if (avcodec_send_frame(m_codecContext, frame) < 0)
        qWarning("Error sending a frame for encoding");
    for (;;) {
        const int ret = avcodec_receive_packet(m_codecContext, m_packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            qWarning("Error during encoding");
            break;
        }
        if (m_callback)
            m_callback->OnEncodedPacket(m_packet, m_codecContext->width, m_codecContext->height);
        av_packet_unref(m_packet);
    }
}

void H264Encoder::Release()
{
    if (m_thread.joinable())
        Stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
    }
    avcodec_free_context(&m_codecContext);
    av_buffer_unref(&m_hwDevice);
    sws_freeContext(m_swsContext);
    m_swsContext = nullptr;
    av_frame_free(&m_sourceFrame);
    av_frame_free(&m_convertedFrame);
    av_freep(&m_convertedBuffer);
    av_packet_free(&m_packet);
    m_codec = nullptr;
}
