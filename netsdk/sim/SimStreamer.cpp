// The simulated camera's live stream: a moving test pattern with colour
// ramps and the frame counter drawn as 32 black or white 16x16 blocks in the
// top-left corner, changed by the image controls (SimPicture.h),
// encoded as MJPEG or H.264 (libx264) with the current "set_stream"
// settings, paced at the stream's frame rate while the stream is open.
#include <algorithm>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "SimNetCamera.h"
#include "SimPicture.h"
#include "Wire.h"

using nlohmann::json;

namespace netsim {

namespace {

// drawPattern and readFrameCounter must agree on this size, or the counter is read from the wrong
// places.
constexpr int kBlock = 16;

struct StreamSettings
{
    bool h264 = false;
    int width = 1920;
    int height = 1080;
    int fps = 30;
    // In thousands of bits per second: the encoder multiplies it by 1000, so 86000 becomes
    // 86,000,000 bit/s. Used for H.264 alone.
    int bitrate = 86000;
    int gop = 90;
    bool chroma422 = false; // MJPEG only
    int period = 0;         // >0: pictures encoded once and repeated
};

// Turns the stream state into values the encoder can work with; members that are missing take the
// defaults given here.
StreamSettings settingsOf(const json &stream)
{
    StreamSettings s;
    s.h264 = stream.value("fmt", std::string("mjpeg")) == "h264";
    const std::string wh = stream.value("wh", std::string("1920*1080"));
    auto star = wh.find('*');
    // "1280*720" is split into 1280 and 720. Text without a star leaves the default size in place.
    if (star != std::string::npos) {
        s.width = std::atoi(wh.substr(0, star).c_str());
        s.height = std::atoi(wh.substr(star + 1).c_str());
    }
    // atoi gives 0 for text that is not a number, so unreadable sizes end up here as well. Both
    // sides are replaced together: "8000*1000" becomes 1920x1080, not 7680x1000.
    if (s.width < 16 || s.height < 16 || s.width > 7680 || s.height > 4320) {
        s.width = 1920;
        s.height = 1080;
    }
    // The lower bound also matters to streamTo, which divides by this value.
    s.fps = std::max(1, std::min(240, stream.value("frame_rate", 30)));
    s.bitrate = std::max(100, stream.value("bitrate", 86000));
    s.gop = std::max(1, stream.value("i_interval", 90));
    return s;
}

// Owns the libav objects for one set of settings. The settings are fixed once it is built, so
// streamTo makes a new encoder when they change. Check ok() before calling encode.
class Encoder
{
public:
    explicit Encoder(const StreamSettings &s)
        : m_settings(s)
    {
        // libx264 is an optional part of FFmpeg; when it is not built in, the result is null,
        // m_ctx stays null and ok() reports false.
        const AVCodec *codec = s.h264 ? avcodec_find_encoder_by_name("libx264") : avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        if (!codec)
            return;
        m_ctx = avcodec_alloc_context3(codec);
        m_ctx->width = s.width;
        m_ctx->height = s.height;
        // Time stamps are in microseconds, so the value of steadyMicros can be passed on without
        // conversion.
        m_ctx->time_base = AVRational{1, 1000000};
        m_ctx->framerate = AVRational{s.fps, 1};
        m_ctx->pix_fmt = s.h264 ? AV_PIX_FMT_YUV420P : s.chroma422 ? AV_PIX_FMT_YUVJ422P : AV_PIX_FMT_YUVJ420P;
        m_ctx->thread_count = 4;
        if (s.h264) {
            m_ctx->bit_rate = static_cast<std::int64_t>(s.bitrate) * 1000;
            m_ctx->gop_size = s.gop;
            // Without B-frames packets leave in display order, and none waits for a later picture.
            m_ctx->max_b_frames = 0;
            av_opt_set(m_ctx->priv_data, "preset", "ultrafast", 0);
            // Stops libx264 from holding pictures back for look-ahead, so a picture's packets come
            // out of the same encodeNow call. The cache depends on this: delayed packets would
            // land in the wrong slot.
            av_opt_set(m_ctx->priv_data, "tune", "zerolatency", 0);
        } else {
            // With this flag the fixed quality below governs the size of the pictures, so the
            // bitrate setting has no effect on MJPEG.
            m_ctx->flags |= AV_CODEC_FLAG_QSCALE;
            m_ctx->global_quality = FF_QP2LAMBDA * 5;
            // Slice threads share out one picture; frame threads would work on several at once and
            // delay the output.
            m_ctx->thread_type = FF_THREAD_SLICE;
        }
        // Freeing the context also sets m_ctx to null, which is how ok() learns of the failure.
        if (avcodec_open2(m_ctx, codec, nullptr) < 0) {
            avcodec_free_context(&m_ctx);
            return;
        }
        // The pattern is drawn in 4:2:0; a 4:2:2 stream gets it converted.
        m_frame = av_frame_alloc();
        m_frame->format = s.h264 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUVJ420P;
        m_frame->width = s.width;
        m_frame->height = s.height;
        av_frame_get_buffer(m_frame, 32);
        // True for 4:2:2 MJPEG. In the other cases m_converted and m_sws stay null and the pattern
        // frame goes to the encoder directly.
        if (m_ctx->pix_fmt != m_frame->format) {
            m_converted = av_frame_alloc();
            m_converted->format = m_ctx->pix_fmt;
            m_converted->width = s.width;
            m_converted->height = s.height;
            av_frame_get_buffer(m_converted, 32);
            m_sws = sws_getContext(s.width, s.height, static_cast<AVPixelFormat>(m_frame->format), s.width, s.height,
                                   m_ctx->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
        }
        m_packet = av_packet_alloc();
        // The spare 256 bytes make room for the sideways shift: drawPattern copies a full width
        // starting as far in as byte 252.
        m_row.resize(static_cast<std::size_t>(s.width) + 256);
        // A grey ramp from 32 to 223 that starts again every 192 pixels.
        for (std::size_t i = 0; i < m_row.size(); ++i)
            m_row[i] = static_cast<std::uint8_t>(32 + (i % 192));
    }

    // Also runs after a constructor that returned early; these libav functions accept null
    // pointers.
    ~Encoder()
    {
        avcodec_free_context(&m_ctx);
        av_frame_free(&m_frame);
        av_frame_free(&m_converted);
        sws_freeContext(m_sws);
        av_packet_free(&m_packet);
    }

    bool ok() const { return m_ctx != nullptr; }

    // Encoded packets of one pattern frame; with a period, those of its
    // place in the period, encoded the first time only.
    std::vector<std::string> encode(std::uint32_t number, std::int64_t ptsUs, const PictureLook &look)
    {
        if (m_settings.period <= 0)
            return encodeNow(number, ptsUs, look, false);
        // With a period of 30, frame 65 falls in slot 5. The slot is also the number drawn, so the
        // counter in the picture repeats 0 to 29 while the packet numbers of streamTo go on
        // rising.
        const std::size_t slot = number % static_cast<std::uint32_t>(m_settings.period);
        if (m_cache.size() != static_cast<std::size_t>(m_settings.period))
            m_cache.assign(static_cast<std::size_t>(m_settings.period), {});
        // A slot keeps the look it was first encoded with until the encoder is replaced. One left
        // empty by a failed encoding is tried again on its next turn.
        if (m_cache[slot].empty())
            m_cache[slot] = encodeNow(static_cast<std::uint32_t>(slot), ptsUs, look, slot == 0);
        return m_cache[slot];
    }

private:
    // Draws, adjusts, converts if needed and encodes one picture. A failure gives an empty list,
    // and the stream goes on with the next picture.
    std::vector<std::string> encodeNow(std::uint32_t number, std::int64_t ptsUs, const PictureLook &look, bool key)
    {
        std::vector<std::string> out;
        // The encoder may still hold a reference to the last picture's buffer; in that case this
        // gives the frame a buffer of its own before it is drawn over.
        if (av_frame_make_writable(m_frame) < 0)
            return out;
        // The pattern is redrawn in full each time because applyLook changes the frame in place;
        // otherwise the adjustments would add up from picture to picture.
        drawPattern(number);
        applyLook(m_frame, look);
        m_frame->pts = ptsUs;
        // A period starts a closed group, so that it can be sent again.
        m_frame->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        AVFrame *sent = m_frame;
        if (m_converted) {
            if (!m_sws || av_frame_make_writable(m_converted) < 0)
                return out;
            sws_scale(m_sws, m_frame->data, m_frame->linesize, 0, m_frame->height, m_converted->data,
                      m_converted->linesize);
            m_converted->pts = ptsUs;
            // The converted frame is the one sent, so it must carry the key picture request and
            // the time stamp as well.
            m_converted->pict_type = m_frame->pict_type;
            sent = m_converted;
        }
        if (avcodec_send_frame(m_ctx, sent) < 0)
            return out;
        // Takes out packets until the encoder has no more to give for now, which it reports with a
        // non-zero code.
        while (avcodec_receive_packet(m_ctx, m_packet) == 0) {
            out.emplace_back(reinterpret_cast<const char *>(m_packet->data), static_cast<std::size_t>(m_packet->size));
            av_packet_unref(m_packet);
        }
        return out;
    }

    void drawPattern(std::uint32_t number)
    {
        const int w = m_settings.width, h = m_settings.height;
        // The ramp moves four pixels a frame and wraps after 64 frames: frame 63 is shifted by
        // 252, frame 64 by 0.
        const int shift = static_cast<int>((number * 4) % 256);
        for (int y = 0; y < h; ++y)
            std::memcpy(m_frame->data[0] + y * m_frame->linesize[0], m_row.data() + shift, static_cast<std::size_t>(w));
        // Colour ramps: the blue difference rises from left to right, the red
        // difference from top to bottom, so that a turned picture shows.
        const int cw = w / 2, ch = h / 2;
        for (int y = 0; y < ch; ++y) {
            std::uint8_t *u = m_frame->data[1] + y * m_frame->linesize[1];
            // Runs from 64 to 191: with cw at 960, the last column gives 64 + 959 * 128 / 960 =
            // 191.
            for (int x = 0; x < cw; ++x)
                u[x] = static_cast<std::uint8_t>(64 + (x * 128) / std::max(cw, 1));
            std::memset(m_frame->data[2] + y * m_frame->linesize[2], 64 + (y * 128) / std::max(ch, 1),
                        static_cast<std::size_t>(cw));
        }
        // Drawn last, over the ramp. All 32 blocks need a width of 512 pixels; a picture 320 wide
        // gets the 20 highest bits alone.
        for (int bit = 0; bit < 32 && (bit + 1) * kBlock <= w && kBlock <= h; ++bit) {
            // The highest bit is leftmost: for number 5 blocks 29 and 31 are white and the others
            // black.
            const std::uint8_t v = ((number >> (31 - bit)) & 1) ? 235 : 16;
            for (int y = 0; y < kBlock; ++y)
                std::memset(m_frame->data[0] + y * m_frame->linesize[0] + bit * kBlock, v, kBlock);
        }
    }

    StreamSettings m_settings;
    AVCodecContext *m_ctx = nullptr;
    AVFrame *m_frame = nullptr;
    AVFrame *m_converted = nullptr; // the stream's chroma layout when it is not the pattern's
    SwsContext *m_sws = nullptr;
    AVPacket *m_packet = nullptr;
    std::vector<std::uint8_t> m_row;
    std::vector<std::vector<std::string>> m_cache; // packets of each place in the period
};

} // namespace

// Reverses the blocks of drawPattern. The luma plane must be at least 512 pixels wide, since there
// is no check here.
std::uint32_t SimNetCamera::readFrameCounter(const std::uint8_t *luma, int stride)
{
    std::uint32_t n = 0;
    for (int bit = 0; bit < 32; ++bit) {
        // Samples the middle of the block, row 8 and column 8 within it, away from edges blurred
        // by compression.
        const std::uint8_t v = luma[(kBlock / 2) * stride + bit * kBlock + kBlock / 2];
        // 128 lies about halfway between the drawn 16 and 235, so moderate coding errors or
        // brightness changes do not flip a bit.
        n = (n << 1) | (v > 128 ? 1u : 0u);
    }
    return n;
}

// Serves one attached connection until the camera stops, the peer goes away, a disconnect fault is
// set, or encoding cannot start. It does not close fd on return.
void SimNetCamera::streamTo(int fd, int chnn, int idx)
{
    (void)chnn;
    (void)idx;
    std::unique_ptr<Encoder> encoder;
    // A start value that the real version is not expected to have, so that the first round loads
    // the settings.
    std::uint64_t version = ~0ull;
    StreamSettings settings;
    PictureLook look;
    auto next = netsdk::Clock::now();
    std::uint32_t number = 0;
    while (!m_stop) {
        StreamFault fault;
        {
            // The lock covers just the copying of settings. Encoding, sleeping and sending happen
            // without it, so a slow peer does not block commands, and a change takes effect on the
            // next round.
            std::lock_guard<std::mutex> lock(m_mutex);
            fault = m_streamFault;
            look = pictureLookOf(m_state, m_config.generation);
            if (version != m_streamVersion) {
                version = m_streamVersion;
                settings = settingsOf(m_state["stream"]);
                settings.chroma422 = m_config.mjpegChroma422 && !settings.h264;
                settings.period = m_config.patternPeriod;
                // The new encoder is built below, outside the lock; its cache starts empty, so no
                // packets of the old settings are repeated.
                encoder.reset();
            }
        }
        if (fault == StreamFault::Disconnect)
            return;
        const auto interval = std::chrono::microseconds(1000000 / settings.fps);
        if (!m_streamOpen || fault == StreamFault::Stall) {
            // Nothing to send: see whether the peer went away, then look again.
            pollfd p{fd, POLLIN, 0};
            // The 20 ms wait also keeps this loop from spinning. recv returns 0 when the peer has
            // closed; a byte that did arrive is read and thrown away.
            if (::poll(&p, 1, 20) > 0) {
                char c;
                if (::recv(fd, &c, 1, MSG_DONTWAIT) <= 0)
                    return;
            }
            // Keeps the schedule at the present, so that the pause is not made up for with a burst
            // of frames.
            next = netsdk::Clock::now();
            continue;
        }
        std::this_thread::sleep_until(next); // frame pacing of the simulated sensor
        next += interval;
        // A small delay is caught up by sending the next frames sooner. Once more than four
        // intervals late, about 133 ms at 30 fps, the schedule starts again from now.
        if (netsdk::Clock::now() > next + interval * 4)
            next = netsdk::Clock::now(); // far behind: do not burst
        if (!encoder) {
            encoder = std::make_unique<Encoder>(settings);
            if (!encoder->ok())
                return;
        }
        const std::int64_t pts = netsdk::steadyMicros();
        for (std::string &data : encoder->encode(number, pts, look)) {
            if (fault == StreamFault::Corrupt) {
                // Leaves the first eighth alone and then alters every 97th byte: in 8000 bytes,
                // numbers 1000, 1097 and so on. encode returned copies, so cached packets are not
                // touched.
                for (std::size_t i = data.size() / 8; i < data.size(); i += 97)
                    data[i] = static_cast<char>(data[i] ^ 0x5a);
            }
            netsdk::Message out{netsdk::MessageType::StreamPacket, number,
                                netsdk::packStreamPacket(settings.h264 ? netsdk::Codec::H264 : netsdk::Codec::Mjpeg,
                                                         pts, number,
                                                         reinterpret_cast<const std::uint8_t *>(data.data()),
                                                         data.size())};
            // A peer that does not take the data within two seconds ends the stream.
            if (!netsdk::writeMessage(fd, out, netsdk::Clock::now() + std::chrono::seconds(2)))
                return;
        }
        // Counts on even when the encoder gave no packet, so the receiver sees a gap in the
        // numbers.
        ++number;
        ++m_framesSent;
    }
}

} // namespace netsim
