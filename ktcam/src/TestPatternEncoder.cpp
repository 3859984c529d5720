// Encoding of the simulated camera's pictures.
#include "TestPatternEncoder.h"

#include "SimulatedScene.h"

#include <string>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include "TestPattern.h"

namespace kt {

// Draws numbered pictures and delivers them as packets, either compressed by an encoder or
// repacked as raw video. init() must succeed before anything else, since it chooses the formats
// and allocates what encode() uses. packet() is the way in for a running stream: without a period
// it encodes on each call, with one it fills a cache slot at first use and then hands out
// references. preparePeriod() walks the same path in advance, so no encoding is left for streaming
// time.
TestPatternEncoder::~TestPatternEncoder()
{
    // Slots that were never requested are still null, which av_packet_free accepts.
    for (AVPacket *p : m_cache)
        av_packet_free(&p);
    avcodec_free_context(&m_encoder);
    av_frame_free(&m_picture);
    av_frame_free(&m_raw);
    sws_freeContext(m_packer);
}

bool TestPatternEncoder::init(const Settings &s, std::string *error)
{
    m_settings = s;
    if (s.width <= 0 || s.height <= 0 || s.width % 2 || s.height % 2) {
        *error = "picture size must be positive and even";
        return false;
    }
    AVPixelFormat planar = AV_PIX_FMT_YUV420P;
    const AVCodec *codec = nullptr;
    switch (s.captureFormat) {
    case 12:
        codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        planar = s.mjpeg422 ? AV_PIX_FMT_YUVJ422P : AV_PIX_FMT_YUVJ420P;
        m_streamFormat = planar;
        break;
    case 13:
        codec = avcodec_find_encoder_by_name("libx264");
        m_streamFormat = AV_PIX_FMT_YUV420P;
        break;
    case 10:
        planar = AV_PIX_FMT_YUV422P;
        m_streamFormat = AV_PIX_FMT_YUYV422;
        break;
    case 15: m_streamFormat = AV_PIX_FMT_NV12; break;
    default: *error = "format " + std::to_string(s.captureFormat) + " is not simulated"; return false;
    }
    // The raw formats leave codec null on purpose, and that null later selects the packing branch;
    // only for the two compressed formats does it mean a missing encoder.
    if ((s.captureFormat == 12 || s.captureFormat == 13) && !codec) {
        *error = "encoder missing";
        return false;
    }

    m_picture = av_frame_alloc();
    m_picture->format = planar;
    m_picture->width = s.width;
    m_picture->height = s.height;
    // Format and size must be set first, because the buffer is laid out from them.
    if (av_frame_get_buffer(m_picture, 0) < 0) {
        *error = "out of memory";
        return false;
    }
    if (codec) {
        m_encoder = avcodec_alloc_context3(codec);
        m_encoder->width = s.width;
        m_encoder->height = s.height;
        m_encoder->pix_fmt = planar;
        // One tick is one frame, which lets encode() use the counter directly as pts. An fps of 0
        // is raised to 1 to keep the fraction valid.
        m_encoder->time_base = AVRational{1, std::max(s.fps, 1)};
        m_encoder->framerate = AVRational{std::max(s.fps, 1), 1};
        if (s.captureFormat == 12) {
            // This flag selects constant quality, so global_quality applies instead of a bit rate;
            // it is given in lambda units, hence the factor.
            m_encoder->flags |= AV_CODEC_FLAG_QSCALE;
            m_encoder->global_quality = FF_QP2LAMBDA * 4;
            m_encoder->color_range = AVCOL_RANGE_JPEG;
        } else {
            // Pictures of a period repeat, so each period is one closed GOP.
            m_encoder->gop_size = s.period > 0 ? s.period : std::max(s.fps, 1) * 2;
            // encode() expects a packet straight after each picture. B-frames would hold pictures
            // back for reordering, and the zerolatency tune below removes the remaining lookahead.
            m_encoder->max_b_frames = 0;
            av_opt_set(m_encoder->priv_data, "preset", "ultrafast", 0);
            av_opt_set(m_encoder->priv_data, "tune", "zerolatency", 0);
            // Repeated headers put the parameter sets before each keyframe, so a decoder can start
            // at any of them; scenecut=0 stops x264 from inserting keyframes of its own.
            av_opt_set(m_encoder->priv_data, "x264-params", "repeat-headers=1:scenecut=0", 0);
        }
        if (avcodec_open2(m_encoder, codec, nullptr) < 0) {
            *error = "encoder refused the settings";
            return false;
        }
    } else {
        m_raw = av_frame_alloc();
        m_raw->format = m_streamFormat;
        m_raw->width = s.width;
        m_raw->height = s.height;
        // Source and target sizes are equal, so this only rearranges samples into the stream's
        // layout.
        m_packer = sws_getContext(s.width, s.height, planar, s.width, s.height, m_streamFormat, SWS_POINT, nullptr,
                                  nullptr, nullptr);
        if (av_frame_get_buffer(m_raw, 0) < 0 || !m_packer) {
            *error = "cannot pack raw pictures";
            return false;
        }
    }
    // Null marks a slot not encoded yet; an empty cache means pictures don't repeat.
    if (s.period > 0)
        m_cache.assign(static_cast<size_t>(s.period), nullptr);
    return true;
}

// Relies on init() having set the stream format. No extradata is filled in, so an H.264 decoder
// takes its parameter sets from the stream itself.
void TestPatternEncoder::fillParameters(AVCodecParameters *par) const
{
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->codec_id = m_settings.captureFormat == 12   ? AV_CODEC_ID_MJPEG
                    : m_settings.captureFormat == 13 ? AV_CODEC_ID_H264
                                                     : AV_CODEC_ID_RAWVIDEO;
    par->format = m_streamFormat;
    par->width = m_settings.width;
    par->height = m_settings.height;
    if (m_settings.captureFormat == 12)
        par->color_range = AVCOL_RANGE_JPEG;
}

int TestPatternEncoder::encode(uint32_t counter, AVPacket *out)
{
    // The encoder may still hold a reference to the previous picture's buffer; this switches to a
    // private copy before drawing over it.
    av_frame_make_writable(m_picture);
    if (m_settings.scene) {
        m_settings.scene->render(m_picture, counter);
        TestPattern::applyTone(m_picture, m_tone);
    } else {
        TestPattern::render(m_picture, counter, m_tone);
    }
    // Turning comes after drawing and toning, so the counter band moves with the rest of the
    // picture.
    TestPattern::orient(m_picture, m_tone.flip, m_tone.mirror);
    if (!m_encoder) {
        av_frame_make_writable(m_raw);
        sws_scale(m_packer, m_picture->data, m_picture->linesize, 0, m_settings.height, m_raw->data,
                  m_raw->linesize);
        // Alignment 1 gives the size without row padding, such as 640 x 480 x 3 / 2 = 460800 bytes
        // for NV12; the copy below drops the padding of m_raw to match.
        const int size = av_image_get_buffer_size(m_streamFormat, m_settings.width, m_settings.height, 1);
        int r = av_new_packet(out, size);
        if (r < 0)
            return r;
        return av_image_copy_to_buffer(out->data, size, m_raw->data, m_raw->linesize, m_streamFormat,
                                       m_settings.width, m_settings.height, 1) < 0
                   ? AVERROR(EINVAL)
                   : 0;
    }
    // With a period the counter is the slot number, so cached timestamps restart at 0 each round.
    m_picture->pts = counter;
    // The first picture of each period starts a fresh GOP.
    m_picture->pict_type =
        (m_settings.period > 0 && counter % static_cast<uint32_t>(m_settings.period) == 0) ? AV_PICTURE_TYPE_I
                                                                                          : AV_PICTURE_TYPE_NONE;
    int r = avcodec_send_frame(m_encoder, m_picture);
    if (r < 0)
        return r;
    return avcodec_receive_packet(m_encoder, out);
}

int TestPatternEncoder::preparePeriod()
{
    AVPacket *scratch = av_packet_alloc();
    if (!scratch)
        return AVERROR(ENOMEM);
    int r = 0;
    // Slots are encoded in rising order because an H.264 picture may refer to the one before it.
    // The first error ends the loop and is returned; without a period there is nothing to do and
    // the result is 0.
    for (size_t slot = 0; slot < m_cache.size() && r >= 0; ++slot) {
        r = packet(slot, scratch);
        av_packet_unref(scratch);
    }
    av_packet_free(&scratch);
    return r;
}

int TestPatternEncoder::packet(uint64_t index, AVPacket *out)
{
    // The mask keeps the number within the 24 bits the band can show: index 16777216 is drawn as
    // 0.
    if (m_cache.empty())
        return encode(static_cast<uint32_t>(index & 0xFFFFFF), out);
    // With a period of 100, index 250 replays slot 50.
    const size_t slot = static_cast<size_t>(index % m_cache.size());
    if (!m_cache[slot]) {
        AVPacket *p = av_packet_alloc();
        const int r = encode(static_cast<uint32_t>(slot), p);
        if (r < 0) {
            av_packet_free(&p);
            return r;
        }
        // Stored only after success, so a failed slot stays null and is tried again on the next
        // request.
        m_cache[slot] = p;
    }
    // The caller gets a reference to the cached data, not a copy: it must unref the packet and
    // leave the bytes unchanged.
    return av_packet_ref(out, m_cache[slot]);
}

} // namespace kt
