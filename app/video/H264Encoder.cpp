// H.264 encoder of recordings: choice of encoder, set-up per encoder, the
// bounded frame queue and the encoding thread.
#include "video/H264Encoder.h"

#include <QDebug>
#include <QVariant>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

#include "H264EncoderSetup.h"
#include "foundation/SettingIni.h"
#include "video/H264EncoderBlacklist.h"
#include "frame/EncodedImageCallback.h"
#include "frame/I420BufferInterface.h"

namespace {

// The queue holds at least six frames, and half a second of them at the
// recording's rate (kt::H264EncoderSetup::queueLimit).
constexpr std::size_t kMinQueuedFrames = 6;

// Shared by the encoders of the process. Each encoder's mutex guards only its own queue, so the
// shared count has to be atomic.
std::atomic<std::int64_t> g_droppedFrames{0};

// The frames' time stamps are microseconds.
constexpr AVRational kCodecTimeBase{1, 1000000};

void logWarning(const std::string &text)
{
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    qWarning("%s", text.c_str());
}

// What this machine offers does not change while the program runs, so each
// hardware probe runs once per process.
H264EncoderType probedEncoderType()
{
    // The first call runs the probe, and callers arriving meanwhile wait for its result. Later
    // calls return the stored type.
    static const auto type = H264EncoderType(kt::H264EncoderSetup::probe(logWarning));
    return type;
}

// Keeps a frame's pixels alive while libavcodec holds the AVFrame that
// points into them, so frames reach the codec without a copy.
void releaseHeldFrame(void *opaque, std::uint8_t *)
{
    // opaque is the heap-allocated shared_ptr made in encodeQueuedFrame. Deleting it gives up one
    // reference to the I420 buffer. This can happen after encodeQueuedFrame has returned, once
    // libavcodec drops its last reference.
    delete static_cast<std::shared_ptr<I420BufferInterface> *>(opaque);
}

} // namespace

bool H264Encoder::isEncoderUsable(const char *name)
{
    // Not cached here, unlike probedEncoderType: each call asks the set-up again.
    return kt::H264EncoderSetup::isUsable(name, logWarning);
}

std::int64_t H264Encoder::droppedFrames()
{
    return g_droppedFrames.load();
}

H264Encoder::H264Encoder()
    : m_setup(std::make_unique<kt::H264EncoderSetup>())
{
    // Without a readable setting, hardware encoding counts as off. The probe runs only when it is
    // on, so software recordings don't wait for it.
    QVariant hardware(false);
    if (!SettingIni::instance()->getRecordProperty(RecordProperty::HardwareEncoding, hardware))
        hardware = false;
    m_encoderType = hardware.toBool() ? probedEncoderType() : H264EncoderX264;
}

H264Encoder::H264Encoder(H264EncoderType forcedType)
    : m_encoderType(forcedType)
    , m_setup(std::make_unique<kt::H264EncoderSetup>())
{
}

H264Encoder::~H264Encoder()
{
    // The thread must be joined first, because it uses the codec context, frames and packet that
    // Release frees.
    Stop();
    Release();
}

AVCodecContext *H264Encoder::GetCodecContext()
{
    return m_setup->context();
}

bool H264Encoder::FallbackToSoftwareEncoder()
{
    if (!isEncoderUsable("libx264"))
        return false;
    // Changes only the choice. An encoder already opened stays as it is until InitEncoder runs
    // again.
    m_encoderType = H264EncoderX264;
    return true;
}

bool H264Encoder::InitEncoder(const VideoCodecInfo &info)
{
    // Makes repeated set-up possible: a running thread is stopped and the resources of an earlier
    // or half-finished set-up are freed.
    Release();
    m_sourcePixelFormat = m_encoderPixelFormat = AV_PIX_FMT_YUV420P;
    m_info = info;
    // A side of 1 would become 0 when rounded down to even below.
    if (info.width < 2 || info.height < 2 || info.fps <= 0) {
        qWarning("InitEncoder: invalid size %dx%d or frame rate %d", info.width, info.height, info.fps);
        return false;
    }
    // libx264 takes only even sizes: the last odd column or row is left out.
    const int codecWidth = info.width & ~1;
    // Clearing the lowest bit rounds down to even: 1281x973 is encoded as 1280x972. m_info keeps
    // the full size, which encodeQueuedFrame compares incoming frames with.
    const int codecHeight = info.height & ~1;

    // The encoder type is left at Quick Sync. The caller has to switch with
    // FallbackToSoftwareEncoder and then initialise again.
    if (m_encoderType == H264EncoderQsv && isQsvBlacklisted(info.width, info.height)) {
        qWarning().noquote() << QStringLiteral("Resolution %1x%2 is in QSV encoder blacklist, fallback to x264 encoder")
                                    .arg(info.width)
                                    .arg(info.height);
        return false;
    }
    // Frames are I420 or RGB24: the larger of the two bounds the memory.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Three bytes per pixel is the RGB24 size, against one and a half for I420: a 1920x1080
        // frame counts as 6,220,800 bytes. The lock is needed because Encode reads the limit under
        // it.
        m_queueLimit = kt::H264EncoderSetup::queueLimit(
            info.fps, static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height) * 3,
            kMinQueuedFrames);
    }
    const auto kind = kt::H264EncoderSetup::Kind(m_encoderType);
    m_encoderPixelFormat = kt::H264EncoderSetup::softwarePixelFormat(kind);
    kt::H264EncoderSetup::Settings settings;
    settings.width = codecWidth;
    settings.height = codecHeight;
    settings.fps = info.fps;
    settings.gopSize = info.gop_size;
    settings.qp = info.qp;
    settings.bitRate = info.bit_rate;
    settings.crf = info.crf;
    settings.timeBaseNum = kCodecTimeBase.num;
    settings.timeBaseDen = kCodecTimeBase.den;
    const kt::H264EncoderSetup::Messages messages{
        [kind](const std::string &name) {
            qDebug().noquote() << (kind == kt::H264EncoderSetup::QuickSync ? "InitEncoder: use  " : "InitEncoder: use ")
                               << QString::fromStdString(name) << " encoder";
        },
        logWarning};
    if (!m_setup->open(kind, settings, messages))
        return false;

    // One AVFrame serves for all pictures. It only points at pixels, so it needs no picture memory
    // of its own.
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
    // The encoder takes I420 directly, so no scaler or second frame is needed and convertAndSend
    // passes the source frame on.
    if (m_encoderPixelFormat == m_sourcePixelFormat)
        return true;

    // Both sides have the same size: only the pixel format changes, nothing is scaled.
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
    // The alignment of 2 must match the one given to av_image_fill_arrays, or the planes would be
    // laid out for a different size than was allocated.
    const int bytes = av_image_get_buffer_size(AVPixelFormat(m_encoderPixelFormat), codecWidth, codecHeight, 2);
    // The converted frame only points into this memory and does not own it, so Release frees the
    // buffer separately.
    m_convertedBuffer = bytes > 0 ? static_cast<std::uint8_t *>(av_malloc(std::size_t(bytes))) : nullptr;
    if (!m_convertedBuffer ||
        av_image_fill_arrays(m_convertedFrame->data, m_convertedFrame->linesize, m_convertedBuffer,
                             AVPixelFormat(m_encoderPixelFormat), codecWidth, codecHeight, 2) < 0) {
        qWarning("Can't allocate sws frame");
        return false;
    }
    return true;
}

void H264Encoder::SetTimeBase(int numerator, int denominator)
{
    // The encoding thread reads both numbers under this lock, so it can't pair a new numerator
    // with an old denominator. Values of zero or below leave the earlier time base in force.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (numerator > 0 && denominator > 0) {
        m_timeBaseNum = numerator;
        m_timeBaseDen = denominator;
    }
}

void H264Encoder::Start()
{
    // A thread that has ended but was not joined is still joinable, and assigning over it would
    // terminate the program.
    if (m_running.load() || m_thread.joinable() || !m_setup->context() || !m_sourceFrame || !m_packet)
        return;
    // Set before the thread exists: encodeLoop would otherwise find an empty queue and a stopped
    // encoder, and end at once.
    m_running = true;
    m_lastStreamPts = AV_NOPTS_VALUE;
    m_thread = std::thread(&H264Encoder::encodeLoop, this);
}

void H264Encoder::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Although the flag is atomic, it changes under the mutex. Otherwise the change and its
        // notification could fall between encodeLoop's check and its sleep, and the wake-up would
        // be lost.
        m_running = false;
    }
    m_wake.notify_all();
    // A thread can't join itself, so a Stop called from the packet callback only sets the flag and
    // returns.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void H264Encoder::Encode(const VideoFrame &frame)
{
    if (!m_running.load() || frame.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Checked again under the lock, since Stop may have run since the first check. No frame can
    // thus enter the queue after the stop, and the loop's final drain is complete.
    if (!m_running.load())
        return;
    if (m_queue.size() >= m_queueLimit) {
        m_queue.pop_front();
        const std::int64_t dropped = ++g_droppedFrames;
        // Logs every thirtieth drop (30, 60, 90), counted over the whole process.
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
    std::int64_t firstUs = -1;
    std::int64_t lastPts = AV_NOPTS_VALUE;
    // Once stopped, what is still queued is encoded, then the codec flushed.
    for (;;) {
        VideoFrame frame;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty() || !m_running.load(); });
            // The wait ends with an empty queue only when the encoder has been stopped.
            if (m_queue.empty())
                break;
            frame = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Runs without the lock, so Encode can queue frames while this one is being encoded.
        encodeQueuedFrame(frame, firstUs, lastPts);
    }
    // A null frame puts the codec into draining, and sendFrame then collects the packets it still
    // held back.
    sendFrame(nullptr);
}

void H264Encoder::encodeQueuedFrame(const VideoFrame &frame, std::int64_t &firstUs, std::int64_t &lastPts)
{
    // Stamped in the codec's own time base (microseconds, the frames' own
    // clock): rate control takes each frame's duration from them. Packets
    // are rescaled to the stream's time base on their way to the muxer.
    const std::int64_t us = frame.timestampUs();
    if (firstUs < 0)
        firstUs = us;
    std::int64_t pts = us - firstUs;
    // Keeps stamps strictly increasing when the source repeats one or steps back: 5000000, 5033333
    // and 5033333 become 0, 33333 and 33334.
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
    // Set only for frames that go on to the codec, so a skipped frame uses up no stamp.
    lastPts = pts;

    AVFrame *source = m_sourceFrame;
    av_frame_unref(source);
    source->format = AV_PIX_FMT_YUV420P;
    // The codec's even size, while the strides below stay those of the buffer: an odd last column
    // is stepped over in each row.
    source->width = m_setup->context()->width;
    source->height = m_setup->context()->height;
    source->data[0] = const_cast<std::uint8_t *>(yuv->DataY());
    source->data[1] = const_cast<std::uint8_t *>(yuv->DataU());
    source->data[2] = const_cast<std::uint8_t *>(yuv->DataV());
    source->linesize[0] = yuv->StrideY();
    source->linesize[1] = yuv->StrideU();
    source->linesize[2] = yuv->StrideV();
    auto *held = new std::shared_ptr<I420BufferInterface>(yuv);
    // The held shared_ptr keeps the whole I420 object alive, U and V planes included. The
    // read-only flag tells libavcodec not to write into pixels that others may share.
    source->buf[0] = av_buffer_create(source->data[0], std::size_t(yuv->StrideY()) * std::size_t(yuv->height()),
                                      releaseHeldFrame, held, AV_BUFFER_FLAG_READONLY);
    if (!source->buf[0]) {
        // When av_buffer_create fails it does not call the release function, so the reference is
        // given up here.
        delete held;
        qWarning("Can't allocate the video frame data");
        av_frame_unref(source);
        return;
    }
    source->pts = pts;
    source->pkt_dts = pts;
    convertAndSend(source);
    // Drops only this frame's reference. If the codec took its own, the pixels live on until it
    // lets go.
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
        // sws_scale converts pixels only, so the time stamp has to be carried over by hand.
        m_convertedFrame->pts = frame->pts;
        send = m_convertedFrame;
    }
    m_setup->submit(send, [this](AVFrame *ready) { sendFrame(ready); }, logWarning);
}

void H264Encoder::sendFrame(AVFrame *frame)
{
    AVCodecContext *codecContext = m_setup->context();
    if (!codecContext || !m_packet)
        return;
    if (avcodec_send_frame(codecContext, frame) < 0)
        qWarning("Error sending a frame for encoding");
    // One frame may yield no packet or several. EAGAIN means the codec wants more input, EOF that
    // draining is finished.
    for (;;) {
        const int ret = avcodec_receive_packet(codecContext, m_packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            qWarning("Error during encoding");
            break;
        }
        int streamNum = 0;
        int streamDen = 0;
        {
            // Read anew for each packet, so a time base set after Start applies from the next
            // packet on.
            std::lock_guard<std::mutex> lock(m_mutex);
            streamNum = m_timeBaseNum;
            streamDen = m_timeBaseDen;
        }
        m_setup->toStreamTime(m_packet, streamNum, streamDen);
        // A coarse stream time base (AVI's 1/fps) can give two packets one
        // stamp, which the muxer would refuse: keep them strictly increasing.
        if (m_lastStreamPts != AV_NOPTS_VALUE && m_packet->pts <= m_lastStreamPts)
            m_packet->pts = m_packet->dts = m_lastStreamPts + 1;
        // Remembers the corrected stamp, so a correction carries forward: stamps of 10, 10 and 11
        // leave as 10, 11 and 12.
        m_lastStreamPts = m_packet->pts;
        // Called on the encoding thread without the mutex held. The packet is unreferenced right
        // after, so a callback that keeps the data needs its own reference.
        if (m_callback)
            m_callback->OnEncodedPacket(m_packet, codecContext->width, codecContext->height);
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
    m_setup->release();
    sws_freeContext(m_swsContext);
    // sws_freeContext leaves the pointer unchanged, unlike the av_ functions below, which null
    // theirs. With all of them null, a second Release frees nothing twice.
    m_swsContext = nullptr;
    av_frame_free(&m_sourceFrame);
    av_frame_free(&m_convertedFrame);
    av_freep(&m_convertedBuffer);
    av_packet_free(&m_packet);
}
