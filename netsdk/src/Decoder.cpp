// Stream reception and decoding of one SDK decoder.
#include "Decoder.h"

#include <memory>
#include <nlohmann/json.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "ReplyJson.h"
#include "SdkLog.h"
#include "SdkRegistry.h"

namespace netsdk {

// Gives up the holder's reference to the picture; the pixel memory goes when the last reference
// does.
void releasePicture(PictureHolder *holder)
{
    if (!holder)
        return;
    av_frame_free(&holder->frame);
    delete holder;
}

// A negative codec accepts either kind of stream; otherwise packets of the other codec are dropped
// in decodePacket.
Decoder::Decoder(int codec)
    : m_fixedCodec(codec)
{
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
}

Decoder::~Decoder()
{
    // Comes first because the receiving thread uses the codec, packet, frame and queue released
    // below. Pictures already handed out by take() are no longer in the queue and are not freed
    // here.
    unbind();
    closeCodec();
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    std::lock_guard<std::mutex> lock(m_queueMutex);
    for (auto *p : m_queue) {
        SdkRegistry::instance().forgetPicture(p);
        releasePicture(p);
    }
    m_queue.clear();
}

// Opens a separate connection for the stream and attaches it with the token of a log-in. One
// deadline covers connecting, sending and the answer. Each failure leaves the decoder unbound, so
// bind can be called again.
int Decoder::bind(const std::string &ip, int port, const std::string &token, int chnn, int idx, int timeoutMs)
{
    if (isBound())
        return L_SDK_E_STATE;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    m_fd = connectTcp(ip, port, deadline);
    if (m_fd < 0)
        return L_SDK_E_NO_ANSWER;
    nlohmann::json req = {{"cmd", "attach_stream"},
                          {"attach_stream", {{"token", token}, {"chnn", chnn}, {"idx", idx}}}};
    Message out{MessageType::Request, 1, req.dump()};
    Message in;
    // The first message back must be the reply; anything else ends the attempt.
    if (!writeMessage(m_fd, out, deadline) || readMessage(m_fd, in, deadline) != IoResult::Ok
        || in.type != MessageType::Reply) {
        closeFd(m_fd);
        return L_SDK_E_NO_ANSWER;
    }
    const auto j = nlohmann::json::parse(in.payload, nullptr, false);
    if (!replySucceeded(j, "attach_stream")) {
        closeFd(m_fd);
        return L_SDK_E_LOGIN;
    }
    // The reader and both flags must be set before the thread starts, because receiveLoop uses
    // them at once.
    m_reader.reset();
    m_lost = false;
    m_stop = false;
    m_thread = std::thread([this] { receiveLoop(); });
    return L_SDK_OK;
}

// The thread is joined before the descriptor is closed, so it never reads from a closed one. It
// notices m_stop after at most one 100 ms read and the decoding in progress. Queued pictures stay
// available to take().
void Decoder::unbind()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    closeFd(m_fd);
    m_lost = false;
}

// The caller takes over the picture, which stays known to SdkRegistry. Null means that none is
// waiting.
PictureHolder *Decoder::take()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.empty())
        return nullptr;
    PictureHolder *p = m_queue.front();
    m_queue.pop_front();
    return p;
}

void Decoder::receiveLoop()
{
    // An exception leaving a thread's function would end the whole process.
    try {
        while (!m_stop) {
            Message in;
            // A short deadline so that unbind is seen soon; a stalled stream
            // just waits, and a packet slower than one deadline is read on.
            IoResult r = m_reader.read(m_fd, in, Clock::now() + std::chrono::milliseconds(100));
            if (r == IoResult::Timeout)
                continue;
            if (r != IoResult::Ok) {
                logLine(r == IoResult::Closed ? "stream connection closed by the camera"
                                              : "stream out of step (bad message type or length); closed");
                break;
            }
            if (in.type == MessageType::StreamPacket)
                decodePacket(std::move(in.payload));
        }
    } catch (const std::exception &e) {
        logLine(std::string("stream reception ended: ") + e.what());
    }
    // Set when the stream ended by itself; an end asked for by unbind is not a loss.
    if (!m_stop)
        m_lost = true;
}

bool Decoder::isLost() const
{
    return m_lost;
}

// Replaces the current codec. m_ctxCodec is set on success alone, so after a failure the next
// packet tries again.
bool Decoder::openCodec(Codec codec)
{
    closeCodec();
    const AVCodec *c = avcodec_find_decoder(codec == Codec::H264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MJPEG);
    if (!c)
        return false;
    m_ctx = avcodec_alloc_context3(c);
    if (!m_ctx)
        return false;
    // Slice threads on every core: a 4K picture is decoded in a fraction of
    // a frame time, and unlike frame threads they add no delay to the live
    // picture (low delay stays on).
    m_ctx->thread_count = 0;
    m_ctx->thread_type = FF_THREAD_SLICE;
    m_ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (avcodec_open2(m_ctx, c, nullptr) < 0) {
        avcodec_free_context(&m_ctx);
        return false;
    }
    m_ctxCodec = static_cast<int>(codec);
    return true;
}

void Decoder::closeCodec()
{
    avcodec_free_context(&m_ctx);
    // Matches no codec, which makes the next packet open one.
    m_ctxCodec = -1;
    sws_freeContext(m_sws);
    m_sws = nullptr;
    av_buffer_pool_uninit(&m_pool);
    m_poolSize = 0;
}

namespace {
// The buffer belongs to a std::string, so the string object passed as opaque is deleted, not the
// data pointer.
void freePayload(void *opaque, std::uint8_t *)
{
    delete static_cast<std::string *>(opaque);
}
} // namespace

void Decoder::decodePacket(std::string &&payload)
{
    Codec codec;
    std::int64_t pts = 0;
    std::uint32_t number = 0;
    if (!unpackStreamHeader(payload, codec, pts, number))
        return;
    if (m_fixedCodec >= 0 && static_cast<int>(codec) != m_fixedCodec)
        return; // a stream this decoder was not made for
    // The codec is opened on the first packet and again whenever the stream changes its codec.
    if (m_ctxCodec != static_cast<int>(codec) && !openCodec(codec))
        return;
    // The packet takes over the received bytes (no copy); the decoder wants
    // zeroed padding after them.
    const std::size_t size = payload.size() - kStreamHeaderSize;
    auto owned = std::make_unique<std::string>(std::move(payload));
    // Appending may move the bytes, so their address is taken afterwards.
    owned->append(AV_INPUT_BUFFER_PADDING_SIZE, '\0');
    m_packet->buf = av_buffer_create(reinterpret_cast<std::uint8_t *>(owned->data()), owned->size(), &freePayload,
                                     owned.get(), 0);
    // Here the unique_ptr still owns the bytes and frees them on return.
    if (!m_packet->buf)
        return;
    owned.release(); // freed with the packet's last reference
    // The buffer keeps the whole message alive, while the decoder is shown just the part after the
    // header.
    m_packet->data = m_packet->buf->data + kStreamHeaderSize;
    m_packet->size = static_cast<int>(size);
    m_packet->pts = pts;
    int r = avcodec_send_packet(m_ctx, m_packet);
    // Gives up this side's reference whether or not the packet was accepted; the decoder holds its
    // own if it needs the data longer.
    av_packet_unref(m_packet);
    if (r < 0)
        return; // corrupt data: skipped
    while (avcodec_receive_frame(m_ctx, m_frame) == 0) {
        // Pictures decoded with errors are left out rather than shown damaged.
        if (!(m_frame->decode_error_flags) && m_frame->width > 0 && m_frame->height > 0)
            pushFrame(m_frame, m_frame->pts);
        av_frame_unref(m_frame);
    }
}

// The width and height of out must be set before the call. On success its three planes point into
// one pooled buffer.
bool Decoder::convertedBuffer(AVFrame *out)
{
    // Converted pictures come from a pool of this size, so a steady stream
    // allocates none; pictures still handed out keep the old pool alive.
    const int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, out->width, out->height, kAlign);
    if (size <= 0)
        return false;
    if (!m_pool || size != m_poolSize) {
        av_buffer_pool_uninit(&m_pool);
        m_pool = av_buffer_pool_init(static_cast<std::size_t>(size), av_buffer_alloc);
        m_poolSize = size;
    }
    out->buf[0] = m_pool ? av_buffer_pool_get(m_pool) : nullptr;
    if (!out->buf[0])
        return false;
    return av_image_fill_arrays(out->data, out->linesize, out->buf[0]->data, AV_PIX_FMT_YUV420P, out->width,
                                out->height, kAlign) >= 0;
}

void Decoder::pushFrame(AVFrame *frame, std::int64_t pts)
{
    AVFrame *out = av_frame_alloc();
    if (!out)
        return;
    const auto fmt = static_cast<AVPixelFormat>(frame->format);
    if (fmt == AV_PIX_FMT_YUV420P || fmt == AV_PIX_FMT_YUVJ420P) {
        // Shares the decoder's picture without copying; the reference keeps it valid after
        // decodePacket lets go of its own.
        if (av_frame_ref(out, frame) < 0) {
            av_frame_free(&out);
            return;
        }
    } else {
        out->format = AV_PIX_FMT_YUV420P;
        out->width = frame->width;
        out->height = frame->height;
        if (!convertedBuffer(out)) {
            av_frame_free(&out);
            return;
        }
        // Reuses the context while size and format stay the same, and otherwise frees it and makes
        // a new one.
        m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, fmt, frame->width, frame->height,
                                     AV_PIX_FMT_YUV420P, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_sws) {
            av_frame_free(&out);
            return;
        }
        sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, out->data, out->linesize);
    }
    auto *holder = new PictureHolder;
    holder->frame = out;
    l_sdk_md_data &p = holder->pub;
    p.fmt = L_SDK_PIX_YUV420P_SEPARATE;
    p.pts = pts;
    p.w = out->width;
    p.h = out->height;
    // These pointers lead into holder->frame and are valid until releasePicture.
    p.data0 = out->data[0];
    p.stride0 = out->linesize[0];
    p.data1 = out->data[1];
    p.stride1 = out->linesize[1];
    p.data2 = out->data[2];
    p.stride2 = out->linesize[2];
    p.handle = reinterpret_cast<std::uintptr_t>(holder);

    // Done before queuing: once in the queue, the picture can be taken by another thread at once,
    // and must be known by then.
    SdkRegistry::instance().rememberPicture(holder);
    PictureHolder *dropped = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // A full queue loses its oldest picture, so a slow reader gets recent pictures and the
        // delay stays bounded.
        if (m_queue.size() >= kQueueSize) {
            dropped = m_queue.front();
            m_queue.pop_front();
        }
        m_queue.push_back(holder);
    }
    // Already out of the queue, so take() cannot return it; freeing it outside the lock keeps
    // take() from waiting.
    if (dropped) {
        SdkRegistry::instance().forgetPicture(dropped);
        releasePicture(dropped);
    }
}

} // namespace netsdk
