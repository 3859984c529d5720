// Choice, probe and set-up of the H.264 encoders, and the Quick Sync upload.
#include "H264EncoderSetup.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/hwcontext.h>
#include <libavutil/opt.h>
}

namespace kt {

// The nullptr for None makes open() end in its "Can't find requested codec" failure.
const char *H264EncoderSetup::encoderName(Kind kind)
{
    switch (kind) {
    case Nvenc: return "h264_nvenc";
    case QuickSync: return "h264_qsv";
    case X264: return "libx264";
    case None: break;
    }
    return nullptr;
}

int H264EncoderSetup::softwarePixelFormat(Kind kind)
{
    return kind == QuickSync ? AV_PIX_FMT_NV12 : AV_PIX_FMT_YUV420P;
}

bool H264EncoderSetup::isUsable(const char *name, const Log &log)
{
    // The lookup only shows that libavcodec was built with this encoder; whether the driver and
    // hardware work shows when it is opened below.
    const AVCodec *codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        log(std::string("Can't find encoder ") + name + ", enc is not support");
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
        log(std::string(name) + " hardware Enc is not support!!");
    return usable;
}

H264EncoderSetup::Kind H264EncoderSetup::probe(const Log &log)
{
    // Stops at the first encoder that opens, so the later ones are neither tried nor logged.
    for (Kind kind : {Nvenc, QuickSync, X264}) {
        if (isUsable(encoderName(kind), log))
            return kind;
    }
    return None;
}

std::size_t H264EncoderSetup::queueLimit(int fps, std::size_t frameBytes, std::size_t minimum)
{
    constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
    // 30 fps gives 15 frames; a negative fps counts as 0.
    const std::size_t byTime = static_cast<std::size_t>(std::max(fps, 0) / 2);
    // A 3840x2160 frame of 4 bytes a pixel takes 33177600 bytes, so 8 fit, and at 30 fps the limit
    // is 8 rather than 15. An unknown size of 0 leaves only the time limit and avoids dividing by
    // zero.
    const std::size_t byBytes = frameBytes > 0 ? kMaxBytes / frameBytes : byTime;
    // The minimum is applied last and so outranks the byte cap: with frames of 128 MiB and a
    // minimum of 4 the result is 4, not 2.
    return std::max(minimum, std::min(byTime, byBytes));
}

H264EncoderSetup::~H264EncoderSetup()
{
    release();
}

bool H264EncoderSetup::open(Kind kind, const Settings &settings, const Messages &log)
{
    // Frees what an earlier open() built, and has to come before m_kind is set because release()
    // puts it back to None.
    release();
    m_kind = kind;
    const char *name = encoderName(kind);
    if (kind == QuickSync) {
        // The device comes first, since the surface pool is allocated from it.
        const int ret = av_hwdevice_ctx_create(&m_hwDevice, AV_HWDEVICE_TYPE_QSV, nullptr, nullptr, 0);
        if (ret < 0) {
            log.failed("Failed to create a QSV device. Error code: " + std::to_string(ret));
            return false;
        }
    }
    if (name)
        log.chosen(name);
    m_codec = name ? avcodec_find_encoder_by_name(name) : nullptr;
    if (!m_codec) {
        log.failed("Can't find requested codec, codec type: " + std::to_string(static_cast<int>(kind)));
        return false;
    }
    m_context = avcodec_alloc_context3(m_codec);
    if (!m_context) {
        log.failed("Can't alloc codec context");
        return false;
    }
    // The pool is stored in the codec context, so it needs that context allocated, and it must be
    // attached before avcodec_open2 for the encoder to take its surfaces.
    if (kind == QuickSync && !createQsvFramesContext(settings.width, settings.height, log.failed))
        return false;

    AVCodecContext *c = m_context;
    c->width = settings.width;
    c->height = settings.height;
    c->gop_size = settings.gopSize;
    c->time_base = AVRational{settings.timeBaseNum, settings.timeBaseDen};
    c->framerate = AVRational{settings.fps, 1};
    // Replaces libavcodec's non-zero default, so that qp or crf sets the quality; the Quick Sync
    // case puts its own rate back.
    c->bit_rate = 0;
    c->rc_buffer_size = 0;
    c->max_b_frames = 0; // packets leave in presentation order
    if (settings.globalHeader)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    switch (kind) {
    case Nvenc: // low latency
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        av_opt_set(c->priv_data, "preset", "llhp", 0);
        av_opt_set(c->priv_data, "tune", "ll", 0);
        av_opt_set(c->priv_data, "profile", "main", 0);
        av_opt_set_int(c->priv_data, "multipass", 2, 0);
        av_opt_set_int(c->priv_data, "qp", settings.qp, 0);
        break;
    case QuickSync:
        // The encoder is given opaque surfaces, while callers still hand over nv12, which submit()
        // uploads.
        c->pix_fmt = AV_PIX_FMT_QSV;
        av_opt_set(c->priv_data, "preset", "veryfast", 0);
        av_opt_set(c->priv_data, "profile", "main", 0);
        c->global_quality = settings.qp;
        c->bit_rate = settings.bitRate;
        // A buffer as large as the bit rate holds one second of output.
        c->rc_buffer_size = settings.bitRate;
        break;
    // Only X264 gets here, as None has already failed for want of a name.
    default: // libx264, for speed
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        av_opt_set(c->priv_data, "preset", "ultrafast", 0);
        av_opt_set(c->priv_data, "profile", "baseline", 0);
        av_opt_set_double(c->priv_data, "crf", static_cast<double>(settings.crf), 0);
        break;
    }
    const int ret = avcodec_open2(c, m_codec, nullptr);
    if (ret < 0) {
        log.failed("Can't open codec: " + std::to_string(ret));
        return false;
    }
    return true;
}

bool H264EncoderSetup::createQsvFramesContext(int width, int height, const Log &failed)
{
    AVBufferRef *frames = av_hwframe_ctx_alloc(m_hwDevice);
    if (!frames) {
        failed("Failed to create qsv hardware frame context.");
        return false;
    }
    auto *fc = reinterpret_cast<AVHWFramesContext *>(frames->data);
    fc->format = AV_PIX_FMT_QSV;
    fc->sw_format = AV_PIX_FMT_NV12;
    fc->width = width;
    fc->height = height;
    // The pool starts with 20 surfaces, which submit() draws on for each frame.
    fc->initial_pool_size = 20;
    if (av_hwframe_ctx_init(frames) < 0) {
        failed("Failed to initialize qsv hardware frame context.");
        av_buffer_unref(&frames);
        return false;
    }
    // The codec context gets a reference of its own and drops it when it is freed, so the local
    // one is given up whether or not this worked.
    m_context->hw_frames_ctx = av_buffer_ref(frames);
    av_buffer_unref(&frames);
    if (!m_context->hw_frames_ctx) {
        failed("Failed to set hwframe context.");
        return false;
    }
    return true;
}

void H264EncoderSetup::release()
{
    // Both calls accept null and reset the pointer, so release() may run repeatedly, as it does
    // from open() and then the destructor.
    avcodec_free_context(&m_context);
    av_buffer_unref(&m_hwDevice);
    m_codec = nullptr;
    m_kind = None;
}

// Calls send before returning, at most once; when an upload fails, the frame is dropped and only
// failed is called.
void H264EncoderSetup::submit(AVFrame *frame, const std::function<void(AVFrame *)> &send, const Log &failed) const
{
    // A flush carries no picture to upload, so it goes straight through for Quick Sync too.
    if (!frame || m_kind != QuickSync) {
        send(frame);
        return;
    }
    AVFrame *surface = av_frame_alloc();
    if (!surface || av_hwframe_get_buffer(m_context->hw_frames_ctx, surface, 0) < 0) {
        failed("Get hardware frame failed");
    } else if (!surface->hw_frames_ctx) {
        failed("hw_frame doesn't have hw_frame_ctx");
    } else if (av_hwframe_transfer_data(surface, frame, 0) < 0) {
        failed("QSV: Error while transferring frame data to surface.");
    } else {
        // The transfer copies picture data only, so the time stamp has to be carried over by hand.
        surface->pts = frame->pts;
        send(surface);
    }
    // Drops this function's reference, so send must take its own if the surface is needed after it
    // returns. Also covers the failed branches, including a null surface.
    av_frame_free(&surface);
}

void H264EncoderSetup::toStreamTime(AVPacket *packet, int streamTimeBaseNum, int streamTimeBaseDen) const
{
    if (!packet || !m_context || streamTimeBaseNum <= 0 || streamTimeBaseDen <= 0)
        return;
    const AVRational stream{streamTimeBaseNum, streamTimeBaseDen};
    // With a codec time base of 1/10000000 and a stream of 1/90000, a pts of 333333 becomes 3000.
    // A positive duration is rescaled as well, so the check below is already in stream units.
    av_packet_rescale_ts(packet, m_context->time_base, stream);
    if (packet->duration <= 0 && m_context->framerate.num > 0 && m_context->framerate.den > 0)
        packet->duration = av_rescale_q(1, av_inv_q(m_context->framerate), stream);
}

} // namespace kt
