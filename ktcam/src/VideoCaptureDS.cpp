// Capture, decoding and frame hand-out of one camera stream.
#include "VideoCaptureDS.h"

#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
}

#include "CameraConfigurator.h"
#include "CapabilityTable.h"
#include "DecoderBuffers.h"
#include "DeviceName.h"
#include "FrameLayout.h"
#include "FramePool.h"
#include "Logger.h"
#include "PacketSource.h"

namespace kt {

namespace {
// Shared by all captures in the process. It is read again at each check, so a new value also
// applies to an opening already under way.
std::atomic<int64_t> g_openTimeoutMs{3001};
constexpr AVRational kLibraryTimeBase{1, 10000000}; // 100 ns

// Copies a plane between buffers of different row lengths. When rows follow each other without
// padding on both sides one memcpy does it; otherwise each row is copied alone, so 640-byte rows
// from a 672-byte stride leave out the 32 bytes of padding.
void copyRows(uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int rowBytes, int rows)
{
    if (dstStride == srcStride && rowBytes == dstStride) {
        std::memcpy(dst, src, static_cast<size_t>(rowBytes) * rows);
        return;
    }
    for (int r = 0; r < rows; ++r)
        std::memcpy(dst + static_cast<size_t>(r) * dstStride, src + static_cast<size_t>(r) * srcStride,
                    static_cast<size_t>(rowBytes));
}
} // namespace

void VideoCaptureDS::setOpenTimeout(std::chrono::milliseconds timeout)
{
    g_openTimeoutMs = timeout.count();
}

// The array position is the output code. Codes 0 and 2 both mean YUV420P, so the way back through
// sdkPixelFormat turns 2 into 0. The bounds check must follow any change to the table.
AVPixelFormat VideoCaptureDS::outputPixelFormat(int code)
{
    static const AVPixelFormat formats[] = {
        AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P, AV_PIX_FMT_RGB24,    AV_PIX_FMT_BGR24,
        AV_PIX_FMT_ABGR,    AV_PIX_FMT_ARGB,     AV_PIX_FMT_RGBA,    AV_PIX_FMT_BGRA,     AV_PIX_FMT_RGB565LE,
        AV_PIX_FMT_YUYV422, AV_PIX_FMT_UYVY422,  AV_PIX_FMT_NV12,    AV_PIX_FMT_GRAY8};
    if (code < 0 || code > 13)
        return AV_PIX_FMT_NONE;
    return formats[code];
}

// Takes an int because AVFrame stores its format as one. A result of -1 means that a picture
// cannot be described to the caller, and handOut refuses it.
int VideoCaptureDS::sdkPixelFormat(int avFormat)
{
    switch (avFormat) {
    case AV_PIX_FMT_YUV420P: return 0;
    case AV_PIX_FMT_YUVJ420P: return 1;
    case AV_PIX_FMT_RGB24: return 3;
    case AV_PIX_FMT_BGR24: return 4;
    case AV_PIX_FMT_ABGR: return 5;
    case AV_PIX_FMT_ARGB: return 6;
    case AV_PIX_FMT_RGBA: return 7;
    case AV_PIX_FMT_BGRA: return 8;
    case AV_PIX_FMT_RGB565LE: return 9;
    case AV_PIX_FMT_YUYV422: return 10;
    case AV_PIX_FMT_UYVY422: return 11;
    case AV_PIX_FMT_NV12: return 12;
    case AV_PIX_FMT_GRAY8: return 13;
    default: return -1;
    }
}

VideoCaptureDS::VideoCaptureDS(const std::string &deviceName, std::shared_ptr<DeviceBackend> backend)
    : m_backend(std::move(backend)), m_lastDelivery(Clock::now())
{
    uint16_t vid = 0, pid = 0;
    if (DeviceName::parseVidPid(deviceName.c_str(), &vid, &pid))
        m_config.pid = pid;
    // The region chosen for this model last time; a missing entry is normal.
    CameraConfigurator::instance().getCameraConfig(m_config.pid, &m_config);
    // One byte less than the field is copied at most, so a longer name is cut and the last byte
    // stays free for the terminator.
    const size_t n = std::min(deviceName.size(), sizeof m_context.deviceName - 1);
    std::memcpy(m_context.deviceName, deviceName.data(), n);
}

// The capture thread uses the members, and destroying a std::thread that is still joinable ends
// the process, so the thread has to be joined first.
VideoCaptureDS::~VideoCaptureDS()
{
    stopCapture();
}

// Returns a copy made under the lock, so a region being changed at the same moment is never seen
// half written.
CameraConfig VideoCaptureDS::config() const
{
    std::lock_guard<std::mutex> lock(m_regionMutex);
    return m_config;
}

int VideoCaptureDS::frameInterval() const
{
    std::lock_guard<std::mutex> lock(m_regionMutex);
    return m_frameIntervalMs;
}

// Opens the stream on the caller's thread, so the caller learns of a failure at once, and starts
// the capture thread only after that succeeds. If opening fails, m_stop stays true and another
// start can follow.
int VideoCaptureDS::startCapture(const CaptureContext &context)
{
    // m_stop also serves as the "not capturing" state: true before the first start and after
    // stopCapture.
    if (!m_stop.load()) {
        KT_ERROR("Failed to open, please close first!");
        return KTCAM_FAILED;
    }
    {
        std::lock_guard<std::mutex> lock(m_regionMutex);
        m_context = context;
        // The name comes from the caller and may fill the whole field; startStream reads it as a C
        // string.
        m_context.deviceName[sizeof m_context.deviceName - 1] = '\0';
        if (startStream() != 0) {
            KT_ERROR("Failed to start stream!");
            return KTCAM_FAILED;
        }
        // A region belongs to the resolution it was chosen for. One stored for 1920x1080 is
        // dropped when capture starts at 1280x720, since it might point outside the picture or at
        // another part of it.
        if (m_config.videoResolution.width != context.width || m_config.videoResolution.height != context.height)
            m_config.roiRegion = CaptureRegion{};
    }
    if (m_thread.joinable())
        m_thread.join();
    // Cleared before the thread starts, because captureLoop checks it first and would otherwise
    // leave at once.
    m_stop = false;
    m_thread = std::thread(&VideoCaptureDS::captureLoop, this);
    return KTCAM_OK;
}

// The order matters. The flag ends the loop, and the join waits until nothing uses the source and
// decoder any more; only then is the stream taken down. Joining with m_regionMutex held could
// deadlock, since the loop takes that mutex to restart a stream. Calling this without a running
// capture does no harm.
int VideoCaptureDS::stopCapture()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_regionMutex);
    stopStream();
    return KTCAM_OK;
}

bool VideoCaptureDS::interruptTimedOut() const
{
    return Clock::now() - m_openStart >= std::chrono::milliseconds(g_openTimeoutMs.load());
}

// Opens the source, picks the video stream and prepares the decoder from m_context. Both callers,
// startCapture and the restart in captureLoop, hold m_regionMutex. A failure after the source was
// created drops it again, so no half-open stream is left behind.
int VideoCaptureDS::startStream()
{
    const char *formatName = CapabilityTable::formatName(m_context.format);
    const AVPixelFormat output = outputPixelFormat(m_context.outputFormat);
    if (output == AV_PIX_FMT_NONE || formatName[0] == '\0') {
        KT_ERROR("Read format or capture format error!");
        return -1;
    }
    m_outputPixFmt = output;
    char sizeText[16];
    std::snprintf(sizeText, sizeof sizeText, "%dx%d", m_context.width, m_context.height);

    StreamRequest request;
    request.deviceName = m_context.deviceName;
    request.width = m_context.width;
    request.height = m_context.height;
    request.fps = m_context.fps;
    request.formatName = formatName;
    if (request.formatName == "mjpeg")
        request.codec = AV_CODEC_ID_MJPEG;
    else if (request.formatName == "h264")
        request.codec = AV_CODEC_ID_H264;
    else if (request.formatName == "h265")
        request.codec = AV_CODEC_ID_HEVC;
    else
        request.codec = AV_CODEC_ID_RAWVIDEO;
    // In H.264 and H.265 pictures build on earlier ones, so one failure can spoil those that
    // follow, and the stream is opened anew. JPEG and raw pictures stand alone, so there the bad
    // packet is just skipped.
    m_restartOnError = request.codec == AV_CODEC_ID_H264 || request.codec == AV_CODEC_ID_HEVC;

    KT_TRACE("StartStream capFmt={}, video_size={}, fps={}", formatName, sizeText, m_context.fps);
    m_source = m_backend->createSource();
    if (!m_source) {
        KT_ERROR("avformat_alloc_context failed!");
        return -1;
    }
    // The time limit counts from here and covers both the opening and the probing of the stream,
    // not each of them separately.
    m_openStart = Clock::now();
    if (m_source->open(request, [this] { return interruptTimedOut(); }) != 0) {
        KT_ERROR("Input url Open input failed");
        m_source.reset();
        return -1;
    }
    if (m_source->findStreamInfo() != 0) {
        KT_ERROR("Find input stream inform failed");
        m_source.reset();
        return -1;
    }
    // The limit is meant for opening only. m_openStart is not renewed while streaming, so with the
    // default of 3001 ms interruptTimedOut would report a timeout about three seconds into the
    // capture.
    m_source->clearInterrupt();
    m_videoStream = -1;
    for (int i = 0; i < m_source->streamCount(); ++i) {
        if (m_source->codecParameters(i)->codec_type == AVMEDIA_TYPE_VIDEO) {
            m_videoStream = i;
            break;
        }
    }
    if (m_videoStream < 0) {
        KT_ERROR("Couldn't find a video stream!");
        m_source.reset();
        return -1;
    }
    m_timeBase = m_source->timeBase(m_videoStream);
    if (decoderInit() != 0) {
        KT_ERROR("DecodecEnvInit failed!");
        m_source.reset();
        m_videoStream = -1;
        return -1;
    }
    return 0;
}

// Builds the decoder in a local variable and stores it in m_decoder only once it is open, so each
// early return has just the local context to free.
int VideoCaptureDS::decoderInit()
{
    AVCodecContext *ctx = avcodec_alloc_context3(nullptr);
    if (!ctx) {
        KT_ERROR("avcodec_alloc_context3 failed!");
        return -1;
    }
    const AVCodecParameters *par = m_source->codecParameters(m_videoStream);
    avcodec_parameters_to_context(ctx, par);
    // For raw video the pixel format is all that describes the packets, so a stream that does not
    // name it cannot be decoded.
    if (ctx->pix_fmt == AV_PIX_FMT_NONE) {
        KT_ERROR("Unspecified Decode pixel format!");
        avcodec_free_context(&ctx);
        return -1;
    }
    const AVCodec *codec = avcodec_find_decoder(par->codec_id);
    if (!codec) {
        KT_ERROR("avcodec_find_decoder failed!");
        avcodec_free_context(&ctx);
        return -1;
    }
    // Pictures are decoded into frame blocks and handed out from there.
    ctx->get_buffer2 = &DecoderBuffers::getBuffer;
#if FF_API_THREAD_SAFE_CALLBACKS
    // The frame pool takes its own lock: FFmpeg may call it from any thread
    // (it otherwise warns on every opening).
    AV_NOWARN_DEPRECATED(ctx->thread_safe_callbacks = 1;)
#endif
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        KT_ERROR("avcodec_open2 failed!");
        avcodec_free_context(&ctx);
        return -1;
    }
    m_decoder = ctx;
    m_decoded = av_frame_alloc();
    m_packet = av_packet_alloc();
    return 0;
}

// The queue holds plain pointers and owns the frames, so each has to be freed before the list is
// emptied.
void VideoCaptureDS::clearQueue()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    for (AVFrame *f : m_queue)
        av_frame_free(&f);
    m_queue.clear();
}

// Runs with m_regionMutex held, and either on the capture thread or after it has ended, because
// that thread uses the decoder and packet without a lock. Undelivered frames are lost.
void VideoCaptureDS::stopStream()
{
    clearQueue();
    m_source.reset();
    avcodec_free_context(&m_decoder);
    av_packet_free(&m_packet);
    av_frame_free(&m_decoded);
    av_frame_free(&m_converted);
    sws_freeContext(m_converter);
    // The FFmpeg calls above take the pointer's address and reset it; sws_freeContext does not.
    // Without this line a later stop would free the converter twice and sws_getCachedContext would
    // be given a dead one.
    m_converter = nullptr;
    m_videoStream = -1;
}

// Body of the capture thread: reads packets and lets decodePacket fill the queue from which
// readFrame takes its frames. m_stop is looked at once per round, so stopCapture waits for the
// current read to return.
void VideoCaptureDS::captureLoop()
{
    while (!m_stop.load()) {
        const auto t0 = Clock::now();
        const int r = m_source->read(m_packet);
        if (r == 0) {
            // Packets of other streams go back unused; the packet must be emptied before the next
            // read fills it.
            if (m_packet->stream_index != m_videoStream) {
                av_packet_unref(m_packet);
                continue;
            }
            if (decodePacket(m_packet) != 0) {
                if (!m_restartOnError) {
                    KT_WARN("Failed to decode a packet, continue to read next packet");
                    continue;
                }
                // Kept apart from readFrame, which uses the converter.
                std::lock_guard<std::mutex> lock(m_regionMutex);
                stopStream();
                if (startStream() != 0) {
                    KT_ERROR("RestartStream failed!");
                    return;
                }
                continue;
            }
        }
        // Stretches a round to at least 3 ms: after 1200 microseconds of work it sleeps for 1800.
        // This also keeps a source that fails at once from using a whole processor core. Rounds
        // that end in continue are not slowed.
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
        if (elapsed < 3000)
            std::this_thread::sleep_for(std::chrono::microseconds(3000 - elapsed));
    }
    // A null packet tells the decoder that the stream is over, so it gives out the pictures it
    // still holds back.
    decodePacket(nullptr);
}

// Sends one packet and collects every picture it completes, which may be none or several. The
// packet is emptied here whatever the outcome, so callers must not use its data afterwards. Only a
// negative result makes captureLoop skip the packet or restart the stream.
int VideoCaptureDS::decodePacket(AVPacket *packet)
{
    const int sent = avcodec_send_packet(m_decoder, packet);
    if (packet)
        av_packet_unref(packet);
    if (sent < 0 && sent != AVERROR_EOF) {
        // A raw packet that the decoder refuses, such as one of the wrong size, costs one frame
        // and is not reported as a failure.
        if (m_decoder->codec_id == AV_CODEC_ID_RAWVIDEO) {
            KT_WARN("Failed to send a packet for decoding");
            return 0;
        }
        KT_ERROR("Error sending a packet for decoding");
        return -1;
    }
    for (;;) {
        const int r = avcodec_receive_frame(m_decoder, m_decoded);
        // EAGAIN means that the decoder wants more input, EOF that it has been drained. Both are
        // the normal end of this loop.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return 0;
        if (r < 0) {
            KT_ERROR("Error during decoding");
            return -1;
        }
        if (m_decoded->decode_error_flags != 0 || (m_decoded->flags & AV_FRAME_FLAG_CORRUPT)) {
            KT_WARN("Drop decoded wrong frame. Frame number={}, pkt size={}", m_decoder->frame_number,
                    m_decoded->pkt_size);
            av_frame_unref(m_decoded);
            return 0;
        }
        AVFrame *frame = av_frame_alloc();
        if (!frame) {
            av_frame_unref(m_decoded);
            return 0;
        }
        // Moves the reference instead of copying the picture and leaves m_decoded blank for the
        // next receive.
        av_frame_move_ref(frame, m_decoded);
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Makes room by dropping the oldest frames, so a slow reader gets recent pictures and
        // memory stays bounded. With a limit of 2 and frames 5 and 6 waiting, frame 7 pushes out
        // frame 5.
        while (static_cast<int>(m_queue.size()) >= m_maxQueued) {
            av_frame_free(&m_queue.front());
            m_queue.pop_front();
        }
        m_queue.push_back(frame);
    }
}

// Takes the oldest queued frame and hands it out without waiting. KTCAM_FAILED also covers the
// ordinary cases of an empty queue and a call that comes too early, so a caller is expected to
// poll.
int VideoCaptureDS::readFrame(SdkFrame *frame)
{
    if (!frame)
        return KTCAM_FAILED;
    std::lock_guard<std::mutex> regionLock(m_regionMutex);
    const auto now = Clock::now();
    // With an interval of 100 ms, a call 60 ms after the last delivery fails and takes nothing.
    // Meanwhile the capture thread keeps replacing old frames in the queue.
    if (m_frameIntervalMs > 0 &&
        std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastDelivery).count() < m_frameIntervalMs)
        return KTCAM_FAILED;
    AVFrame *decoded = nullptr;
    {
        // The queue is locked just for the removal, so the capture thread can go on adding frames
        // during the conversion. Where both locks are needed, m_regionMutex is taken first, here
        // as in stopStream; the reverse order could deadlock.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_queue.empty())
            return KTCAM_FAILED;
        decoded = m_queue.front();
        m_queue.pop_front();
    }
    // Set before the hand-out, so a frame that then fails to convert or crop also uses up the
    // interval.
    m_lastDelivery = now;

    int64_t pts = decoded->pts != AV_NOPTS_VALUE ? decoded->pts : decoded->best_effort_timestamp;
    // Turns stream ticks into units of 100 ns: with a time base of 1/1000000, 33333 becomes
    // 333330. A missing time stamp is passed on as AV_NOPTS_VALUE and not scaled.
    if (pts != AV_NOPTS_VALUE)
        pts = av_rescale_q(pts, m_timeBase, kLibraryTimeBase);
    const int result = handOut(decoded, pts, frame);
    av_frame_free(&decoded);
    return result;
}

// Chooses the cheapest way to deliver a picture: pass on the decoder's block, convert straight
// into a new block, or copy a region, after a conversion if the format differs. The whole picture
// is the default region.
int VideoCaptureDS::handOut(const AVFrame *decoded, int64_t pts, SdkFrame *frame)
{
    const auto format = static_cast<AVPixelFormat>(decoded->format);
    // Full-range YUVJ420P has the same memory layout as YUV420P, so it goes out without conversion
    // when YUV420P is asked for. The record then carries code 1 instead of 0, which tells the
    // caller about the range.
    const bool asIs = format == m_outputPixFmt ||
                      (m_outputPixFmt == AV_PIX_FMT_YUV420P && format == AV_PIX_FMT_YUVJ420P);
    const int code = sdkPixelFormat(asIs ? format : m_outputPixFmt);
    if (code < 0) {
        KT_WARN("Read format unsupport!");
        return KTCAM_FAILED;
    }
    CaptureRegion crop{false, 0, 0, decoded->width, decoded->height};
    if (m_outputRegion.enable) {
        crop.width = m_outputRegion.width;
        crop.height = m_outputRegion.height;
        crop.x = m_outputRegion.x;
        crop.y = m_outputRegion.y;
    }
    // The second region lies inside the first, so its position is added while its size replaces
    // the other. An output region at (320, 180) and a region of 640x480 at (16, 8) give 640x480 at
    // (336, 188).
    if (m_config.roiRegion.enable) {
        crop.width = m_config.roiRegion.width;
        crop.height = m_config.roiRegion.height;
        crop.x += m_config.roiRegion.x;
        crop.y += m_config.roiRegion.y;
    }
    // The regions are checked against the requested size; a camera that
    // sends smaller frames must not make the crop leave the picture.
    if (crop.width <= 0 || crop.height <= 0 || crop.x < 0 || crop.y < 0 || crop.x + crop.width > decoded->width ||
        crop.y + crop.height > decoded->height) {
        KT_WARN("Frame {}x{} does not hold the region {}x{} at ({}, {})", decoded->width, decoded->height, crop.width,
                crop.height, crop.x, crop.y);
        return KTCAM_FAILED;
    }
    const bool whole = crop.x == 0 && crop.y == 0 && crop.width == decoded->width && crop.height == decoded->height;

    // The conditions run in this order because FramePool's handOut acts on the block; it may be
    // called only when the picture is sure to qualify otherwise.
    if (asIs && whole && DecoderBuffers::handsOutAsIs(decoded, code) && FramePool::instance().handOut(decoded->buf[0])) {
        // The decoder's own picture: its block goes out by reference.
        std::memset(frame->data, 0, sizeof frame->data);
        std::memset(frame->stride, 0, sizeof frame->stride);
        const int planes = FrameLayout::of(code, decoded->width, decoded->height).planes;
        for (int i = 0; i < planes; ++i) {
            frame->data[i] = decoded->data[i];
            frame->stride[i] = decoded->linesize[i];
        }
        frame->format = code;
        frame->width = decoded->width;
        frame->height = decoded->height;
        frame->pts = pts;
        return KTCAM_OK;
    }
    // An uncropped conversion can write right into the caller's block, which saves the copy
    // through m_converted.
    if (!asIs && whole)
        return convertInto(decoded, code, pts, frame);
    const AVFrame *source = asIs ? decoded : convert(decoded);
    return source ? copyOut(source, crop, pts, frame) : KTCAM_FAILED;
}

// Converts the whole picture into m_converted, which handOut then crops. The result belongs to
// this object and the next call overwrites it, so it must be copied out while m_regionMutex is
// still held.
const AVFrame *VideoCaptureDS::convert(const AVFrame *frame)
{
    const auto format = static_cast<AVPixelFormat>(frame->format);
    // Returns the same context while size and formats stay the same; otherwise it frees the old
    // one and makes another. The result must therefore replace m_converter even when it is null.
    m_converter = sws_getCachedContext(m_converter, frame->width, frame->height, format, frame->width, frame->height,
                                       m_outputPixFmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_converter)
        return nullptr;
    // The buffer is kept from frame to frame and replaced only when the size or the output format
    // changes.
    if (!m_converted || m_converted->width != frame->width || m_converted->height != frame->height ||
        m_converted->format != m_outputPixFmt) {
        av_frame_free(&m_converted);
        m_converted = av_frame_alloc();
        if (!m_converted)
            return nullptr;
        m_converted->format = m_outputPixFmt;
        m_converted->width = frame->width;
        m_converted->height = frame->height;
        if (av_frame_get_buffer(m_converted, 4) < 0) {
            av_frame_free(&m_converted);
            return nullptr;
        }
    }
    sws_scale(m_converter, frame->data, frame->linesize, 0, frame->height, m_converted->data, m_converted->linesize);
    return m_converted;
}

namespace {
// Points the record at a fresh block of the layout.
void fillRecord(uint8_t *block, const FrameLayout &layout, int code, int w, int h, int64_t pts, SdkFrame *frame)
{
    // Planes that the format does not use are left null, so nothing from an earlier frame stays in
    // the record.
    std::memset(frame->data, 0, sizeof frame->data);
    for (int i = 0; i < layout.planes; ++i)
        frame->data[i] = block + layout.offset[i];
    std::memcpy(frame->stride, layout.stride, sizeof layout.stride);
    frame->format = code;
    frame->width = w;
    frame->height = h;
    frame->pts = pts;
}

uint8_t *acquireBlock(size_t size)
{
    // Blocks come back through ktcam_free_frame and are reused.
    uint8_t *block = FramePool::instance().acquire(size);
    if (!block)
        KT_ERROR("Out of memory for a {}-byte frame", size);
    return block;
}
} // namespace

int VideoCaptureDS::convertInto(const AVFrame *decoded, int code, int64_t pts, SdkFrame *frame)
{
    const int w = decoded->width, h = decoded->height;
    const FrameLayout layout = FrameLayout::of(code, w, h);
    m_converter = sws_getCachedContext(m_converter, w, h, static_cast<AVPixelFormat>(decoded->format), w, h,
                                       m_outputPixFmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_converter || layout.planes == 0)
        return KTCAM_FAILED;
    uint8_t *block = acquireBlock(layout.size);
    if (!block)
        return KTCAM_FAILED;
    uint8_t *dst[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < layout.planes; ++i)
        dst[i] = block + layout.offset[i];
    // sws_scale returns the number of rows written, so zero is a failure as well.
    if (sws_scale(m_converter, decoded->data, decoded->linesize, 0, h, dst, layout.stride) <= 0) {
        KT_WARN("Conversion of a {}x{} frame failed", w, h);
        // No record points at the block yet, so it has to go back to the pool here or it would be
        // lost.
        FramePool::instance().release(block);
        return KTCAM_FAILED;
    }
    fillRecord(block, layout, code, w, h, pts, frame);
    return KTCAM_OK;
}

// Copies the region plane by plane into a new block laid out for the region's own size. The caller
// has checked that the region lies inside src.
int VideoCaptureDS::copyOut(const AVFrame *src, const CaptureRegion &crop, int64_t pts, SdkFrame *frame)
{
    const int code = sdkPixelFormat(src->format);
    const int w = crop.width, h = crop.height, x0 = crop.x, y0 = crop.y;
    const FrameLayout layout = FrameLayout::of(code, w, h);
    if (layout.planes == 0) {
        KT_WARN("Read format unsupport!");
        return KTCAM_FAILED;
    }
    uint8_t *block = acquireBlock(layout.size);
    if (!block)
        return KTCAM_FAILED;
    fillRecord(block, layout, code, w, h, pts, frame);
    const int *stride = layout.stride;
    // Chroma has half as many rows, rounded up so that an odd height keeps its last row: 5 luma
    // rows need 3.
    const int ch = (h + 1) / 2;
    const uint8_t *const *d = src->data;
    const int *ls = src->linesize;
    switch (code) {
    case 0: case 1: {
        const int cw = (w + 1) / 2;
        copyRows(frame->data[0], stride[0], d[0] + static_cast<size_t>(y0) * ls[0] + x0, ls[0], w, h);
        // The chroma planes are halved in both directions: a region at (16, 8) starts 4 rows down
        // and 8 bytes in.
        copyRows(frame->data[1], stride[1], d[1] + static_cast<size_t>(y0 / 2) * ls[1] + x0 / 2, ls[1], cw, ch);
        copyRows(frame->data[2], stride[2], d[2] + static_cast<size_t>(y0 / 2) * ls[2] + x0 / 2, ls[2], cw, ch);
        break;
    }
    case 12:
        copyRows(frame->data[0], stride[0], d[0] + static_cast<size_t>(y0) * ls[0] + x0, ls[0], w, h);
        // NV12 interleaves U and V, so two luma pixels share two chroma bytes and the horizontal
        // byte offset equals x. Clearing the lowest bit makes the copy start at a U byte.
        copyRows(frame->data[1], stride[1], d[1] + static_cast<size_t>(y0 / 2) * ls[1] + (x0 & ~1), ls[1],
                 std::min(2 * ((w + 1) / 2), stride[1]), ch);
        break;
    default: {
        // Bytes per pixel of the packed formats: 1 for grey (13), 3 for RGB24 and BGR24, 2 for
        // codes 9 to 11, 4 for codes 5 to 8. A region at x = 16 in BGR24 thus starts 48 bytes into
        // the row.
        const int bpp = code == 13 ? 1 : (code == 3 || code == 4) ? 3 : (code >= 9) ? 2 : 4;
        copyRows(frame->data[0], stride[0], d[0] + static_cast<size_t>(y0) * ls[0] + static_cast<size_t>(bpp) * x0,
                 ls[0], bpp * w, h);
        break;
    }
    }
    return KTCAM_OK;
}

namespace {
// Both regions start at an even, non-negative position and have a positive
// size in multiples of 8; the log names the setter that refused.
bool regionShapeIsValid(const char *setter, const CaptureRegion &region)
{
    if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0) {
        KT_ERROR("{} failed, x({})/y({}) should >= 0, width({})/height({}) should > 0", setter, region.x, region.y,
                 region.width, region.height);
        return false;
    }
    // An odd position would fall between two chroma samples of the 4:2:0 and 4:2:2 formats and
    // shift the colours against the brightness.
    if (region.x % 2 || region.y % 2 || region.width % 8 || region.height % 8) {
        KT_ERROR("{} failed, x({})/y({}) should be even, width({})/height({}) should be a multiple of 8", setter,
                 region.x, region.y, region.width, region.height);
        return false;
    }
    return true;
}

} // namespace

// Can be called before capture starts, so the picture size may not be known yet. Only the shape is
// checked here; handOut compares the region with each frame. A region that switches cropping off
// is stored unchecked.
int VideoCaptureDS::setOutputRegion(const CaptureRegion &region)
{
    std::lock_guard<std::mutex> lock(m_regionMutex);
    if (region.enable) {
        if (!regionShapeIsValid("SetOutputRegion", region))
            return KTCAM_FAILED;
        KT_TRACE("{}, enable={}, x={}, y={}, width={}, height={}", "kt::VideoCaptureDS::setOutputRegion",
                 region.enable, region.x, region.y, region.width, region.height);
    }
    m_outputRegion = region;
    return KTCAM_OK;
}

int VideoCaptureDS::setRoiRegion(const CaptureRegion &region)
{
    std::lock_guard<std::mutex> lock(m_regionMutex);
    // The limits below come from the running stream's size, so the region can be set only while
    // capturing.
    if (m_stop.load())
        return KTCAM_FAILED;
    if (region.enable) {
        if (!regionShapeIsValid("SetRoiRegion", region))
            return KTCAM_FAILED;
        // With an output region enabled, this region is relative to it and must fit into it. For a
        // width of 640, x = 320 with width 328 ends at 648 and is refused.
        const int limitW = m_outputRegion.enable ? m_outputRegion.width : m_context.width;
        const int limitH = m_outputRegion.enable ? m_outputRegion.height : m_context.height;
        if (region.x + region.width > limitW || region.y + region.height > limitH) {
            KT_ERROR("SetRoiRegion failed, x+width({}) should <= video width({}), y+height({}) should <= video "
                     "height({})",
                     region.x + region.width, limitW, region.y + region.height, limitH);
            return KTCAM_FAILED;
        }
    }
    KT_TRACE("{}, enable={}, x={}, y={}, width={}, height={}", "kt::VideoCaptureDS::setRoiRegion", region.enable,
             region.x, region.y, region.width, region.height);
    // The resolution is stored with the region so that the next startCapture can tell whether the
    // region still applies.
    m_config.videoResolution.width = m_context.width;
    m_config.videoResolution.height = m_context.height;
    m_config.roiRegion = region;
    return KTCAM_OK;
}

// Wants all five pointers and a running capture, and writes nothing if either is lacking. A
// disabled region still reports its stored position and size, so enable has to be looked at first.
int VideoCaptureDS::getRoiRegion(int *enable, int *x, int *y, int *width, int *height)
{
    if (!enable || !x || !y || !width || !height)
        return KTCAM_FAILED;
    std::lock_guard<std::mutex> lock(m_regionMutex);
    if (m_stop.load())
        return KTCAM_FAILED;
    KT_TRACE("{}", "kt::VideoCaptureDS::getRoiRegion");
    *enable = m_config.roiRegion.enable ? 1 : 0;
    *x = m_config.roiRegion.x;
    *y = m_config.roiRegion.y;
    *width = m_config.roiRegion.width;
    *height = m_config.roiRegion.height;
    return KTCAM_OK;
}

// Sends nothing to the camera: it sets the shortest time between two frames that readFrame gives
// out. Zero or a negative value lifts the limit.
int VideoCaptureDS::setExposureTime(int intervalMs)
{
    std::lock_guard<std::mutex> lock(m_regionMutex);
    KT_TRACE("{}, {} ms", "kt::VideoCaptureDS::setExposureTime", intervalMs);
    m_frameIntervalMs = intervalMs;
    // The interval counts from this call, so after setting 500 ms the first frame comes half a
    // second later at the earliest.
    m_lastDelivery = Clock::now();
    return KTCAM_OK;
}

} // namespace kt
