// The player's worker: opening a file, the reading loop, decoding of the
// packets the pacing loops release, seeking and the stop sequence.
#include "video/VideoPlayWork.h"

#include <QDebug>
#include <QThread>

#include <chrono>
#include <cstring>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "foundation/Utilities.h"
#include "video/AudioPlayer.h"
#include "video/FFmpegSync.h"
#include "frame/I420Buffer.h"

namespace {
// Samples of the converted sound frame when the codec gives no frame size.
constexpr int kDefaultAudioFrameSamples = 9600;
// How long stop waits for a pacing loop to end.
constexpr int kSyncStopWaitMs = 5000;
// Packets read while looking for the picture at a new place when paused.
constexpr int kSeekPictureTries = 10;

// The log lines for the three ways openDecoder can fail, so that one function serves video and
// sound with their own messages.
struct DecoderMessages
{
    const char *noStream;
    const char *noDecoder;
    const char *notOpened;
};

// Opens the decoder of the best stream of a kind; the stream's index, or -1
// when there is none or it cannot be decoded (the file then plays without it).
int openDecoder(AVFormatContext *input, AVMediaType type, AVCodecContext **context, const DecoderMessages &messages)
{
    // The two -1 arguments ask for no particular stream and no related one, so libavformat chooses
    // by its own ranking. Any negative result is mapped to -1, the value the stream indexes use
    // for "not played".
    const int index = av_find_best_stream(input, type, -1, -1, nullptr, 0);
    if (index < 0) {
        qDebug("%s", messages.noStream);
        return -1;
    }
    const AVStream *stream = input->streams[index];
    const AVCodec *decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        qDebug("%s", messages.noDecoder);
        return -1;
    }
    *context = avcodec_alloc_context3(decoder);
    // The order matters: the stream's parameters must be in the context before the codec is
    // opened. On failure the context is freed and the caller's pointer becomes null again, so a
    // null codec context means there is no decoder. On success the member keeps the context until
    // freeDecodeMemory.
    if (!*context || avcodec_parameters_to_context(*context, stream->codecpar) < 0 ||
        avcodec_open2(*context, decoder, nullptr) < 0) {
        qDebug("%s", messages.notOpened);
        avcodec_free_context(context);
        return -1;
    }
    return index;
}
} // namespace

// The timer is a child of the worker, so it follows the worker to another thread and its timeout
// runs onSetPosition there.
VideoPlayWork::VideoPlayWork(QObject *parent)
    : QObject(parent)
{
    m_seekTimer = new QTimer(this);
    m_seekTimer->setInterval(200);
    m_seekTimer->setSingleShot(true);
    connect(m_seekTimer, &QTimer::timeout, this, &VideoPlayWork::onSetPosition);
    // The sound output's thread starts here, in the thread that owns the
    // player: the work thread only posts to it and may stop it at any time.
    m_audioPlayer = new AudioPlayer;
    m_audioPlayer->open();
}

// The pacing loops call decodePacket, which uses the codec contexts and frames, so they are
// stopped before that memory goes. The sound output may already be gone through stop();
// releaseAudioPlayer then does nothing.
VideoPlayWork::~VideoPlayWork()
{
    qDebug("VideoPlayWork::~VideoPlayWork() Start the destruction");
    stopSyncs();
    freeDecodeMemory();
    releaseAudioPlayer();
    qDebug("VideoPlayWork::~VideoPlayWork() The destruction is completed.");
}

// The path is read when onVideoPlay opens the input, so it has to be set before playback starts.
// m_finished is not reset once set, so a worker plays one file once.
void VideoPlayWork::setFilePath(const QString &path)
{
    m_filePath = path;
}

// Either object may be null: each use checks for it, and packets of a stream without a pacing
// object are dropped.
void VideoPlayWork::setSyncs(FFmpegSync *videoSync, FFmpegSync *audioSync)
{
    m_videoSync = videoSync;
    m_audioSync = audioSync;
}

// Only notes the wanted place and makes the reading loop idle. The jump itself is done by
// onSetPosition, which clears m_seeking again.
void VideoPlayWork::setPosition(int milliseconds)
{
    m_position = milliseconds;
    m_seeking = true;
}

void VideoPlayWork::pause()
{
    if (!m_finished.load())
        m_paused = true;
}

// The flags are cleared before the clocks restart, so neither pacing loop sees a new clock
// together with an old pause or seek.
void VideoPlayWork::playOn()
{
    m_seeking = false;
    m_paused = false;
    resetClocks();
}

void VideoPlayWork::resetClocks()
{
    if (m_videoSync)
        m_videoSync->resetClock();
    if (m_audioSync)
        m_audioSync->resetClock();
}

void VideoPlayWork::resume()
{
    if (!m_finished.load())
        playOn();
}

// While paused the speed is only stored, because playOn would end the pause. The value also scales
// how many packets onVideoPlay queues ahead.
void VideoPlayWork::setSpeed(double speed)
{
    m_speed = speed;
    if (!m_paused.load() && !m_finished.load())
        playOn();
}

// The lock keeps the player from being deleted by releaseAudioPlayer during the call. After that
// the volume is ignored.
void VideoPlayWork::setVolume(int volume)
{
    QMutexLocker lock(&m_audioMutex);
    if (m_audioPlayer)
        m_audioPlayer->setVolume(volume);
}

// Each loop is asked to stop and waited for before the next one is asked, so this can block for up
// to 5000 ms per loop, 10 seconds for both.
void VideoPlayWork::stopSyncs()
{
    // Both loops have returned before anything they use is released.
    for (FFmpegSync *sync : {m_videoSync.data(), m_audioSync.data()}) {
        if (!sync)
            continue;
        sync->stop();
        if (!sync->waitStopped(kSyncStopWaitMs))
            qWarning("VideoPlayWork: a synchronization loop did not end in time");
    }
}

// Deleting and clearing happen under one lock, so playSound and setVolume find either a live
// player or null.
void VideoPlayWork::releaseAudioPlayer()
{
    QMutexLocker lock(&m_audioMutex);
    if (!m_audioPlayer)
        return;
    m_audioPlayer->close();
    delete m_audioPlayer;
    m_audioPlayer = nullptr;
}

// May be called from the reading loop or from another thread. The decoding memory is left for the
// destructor, since the reading loop can still be inside av_read_frame when another thread stops
// it.
void VideoPlayWork::stop()
{
    qDebug("VideoPlayWork::stop() Start to stop");
    // The exchange lets just the first caller run the sequence. A later caller returns at once,
    // without waiting for the first to finish.
    if (m_finished.exchange(true))
        return;
    m_paused = false;
    stopSyncs();
    // A QTimer may only be stopped in the thread it lives in, so a call from elsewhere is posted
    // to it.
    if (QThread::currentThread() == thread())
        m_seekTimer->stop();
    else
        QMetaObject::invokeMethod(m_seekTimer, "stop", Qt::QueuedConnection);
    releaseAudioPlayer();
    qDebug("VideoPlayWork::stop() Stop completing");
}

// Returns false when there is nothing to play or memory runs out. What was set up until then stays
// in the members, and freeDecodeMemory releases it.
bool VideoPlayWork::openInput()
{
    const QByteArray name = m_filePath.toUtf8();
    // m_inputContext must be null on entry, because libavformat takes a non-null one as a context
    // the caller prepared. That is why onVideoPlay calls freeDecodeMemory first.
    if (avformat_open_input(&m_inputContext, name.constData(), nullptr, nullptr) < 0) {
        qDebug("The input video file cannot be opened");
        m_inputContext = nullptr;
        return false;
    }
    if (avformat_find_stream_info(m_inputContext, nullptr) < 0) {
        qDebug("The video file information cannot be obtained");
        return false;
    }

    m_videoStreamIndex = openDecoder(m_inputContext, AVMEDIA_TYPE_VIDEO, &m_videoCodecContext,
                                     {"The video stream cannot be found", "The decoder cannot be found",
                                      "The decoder cannot be opened"});
    m_audioStreamIndex = openDecoder(m_inputContext, AVMEDIA_TYPE_AUDIO, &m_audioCodecContext,
                                     {"The audio stream cannot be found", "The audio decoder cannot be found",
                                      "The audio decoder cannot be opened"});
    // One working stream is enough: a silent video and a plain sound file both play.
    if (m_videoStreamIndex < 0 && m_audioStreamIndex < 0)
        return false;

    // libavformat gives the duration in microseconds and the signal carries milliseconds: 12345678
    // becomes 12345. An unknown duration is sent as 0.
    const std::int64_t duration = m_inputContext->duration == AV_NOPTS_VALUE ? 0 : m_inputContext->duration;
    Q_EMIT signalSendVideoDuration(qlonglong(duration / 1000));

    m_packet = av_packet_alloc();
    if (!m_packet)
        return false;
    if (m_videoStreamIndex >= 0) {
        m_videoFrame = av_frame_alloc();
        if (!m_videoFrame) {
            qDebug("av_frame_get_buffer Fail");
            return false;
        }
    }
    if (m_audioStreamIndex < 0)
        return true;

    m_audioFrame = av_frame_alloc();
    m_convertedAudioFrame = av_frame_alloc();
    AVCodecContext *a = m_audioCodecContext;
    // Rate and channel count stay those of the file; the conversion is to interleaved 16-bit
    // samples, the form the sound output is opened with below.
    m_outSampleFormat = AV_SAMPLE_FMT_S16;
    m_outSampleRate = a->sample_rate;
    m_outChannels = a->ch_layout.nb_channels;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, m_outChannels);
    // Some files give a channel count but no layout. The decoder's side then takes the default
    // layout for that count, such as stereo for 2, which equals the output's, so no channels are
    // remixed.
    if (a->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_uninit(&a->ch_layout);
        av_channel_layout_copy(&a->ch_layout, &outLayout);
    }
    bool soundReady = m_audioFrame && m_convertedAudioFrame && m_outChannels > 0 && m_outSampleRate > 0;
    if (soundReady) {
        m_convertedAudioFrame->format = m_outSampleFormat;
        m_convertedAudioFrame->sample_rate = m_outSampleRate;
        av_channel_layout_copy(&m_convertedAudioFrame->ch_layout, &outLayout);
        // Codecs with a fixed frame length report it, for example 1024 samples for common AAC.
        // Others report 0 and get the default. This is only a starting size, as playSound makes
        // the frame larger when needed.
        m_convertedAudioFrame->nb_samples = a->frame_size > 0 ? a->frame_size : kDefaultAudioFrameSamples;
        if (av_frame_get_buffer(m_convertedAudioFrame, 0) < 0) {
            qDebug("Audio conversion av_frame_get_buffer Fail");
            soundReady = false;
        }
    }
    if (soundReady &&
        (swr_alloc_set_opts2(&m_swrContext, &outLayout, AVSampleFormat(m_outSampleFormat), m_outSampleRate,
                             &a->ch_layout, a->sample_fmt, a->sample_rate, 0, nullptr) < 0 ||
         swr_init(m_swrContext) < 0)) {
        qDebug("Audio conversion cannot be set up");
        soundReady = false;
    }
    av_channel_layout_uninit(&outLayout);
    if (!soundReady) {
        // Without memory for the conversion the file plays without sound.
        qWarning("VideoPlayWork: sound turned off, its conversion cannot be set up");
        // With the index at -1, hasAudio gives false, onVideoPlay does not start the audio loop,
        // and sound packets are dropped like those of a foreign stream.
        m_audioStreamIndex = -1;
        return m_videoStreamIndex >= 0;
    }

    QMutexLocker lock(&m_audioMutex);
    if (m_audioPlayer) {
        QMetaObject::invokeMethod(m_audioPlayer, "openAudioOutput", Qt::QueuedConnection, Q_ARG(QString, QString()),
                                  Q_ARG(int, m_outSampleRate), Q_ARG(int, m_outChannels), Q_ARG(int, 16));
        // The speed is read once so that the flag and the value passed on agree even if setSpeed
        // runs meanwhile.
        const double speed = m_speed.load();
        m_audioPlayer->setSpeedChange(speed != 1.0, m_outSampleRate, m_outChannels, float(speed), 1.0f, 1.0f, 1.0f);
    }
    return true;
}

// The caller must unreference the packet before reusing it, also when it belongs to another
// stream.
int VideoPlayWork::readPacket(AVPacket *packet)
{
    if (!m_inputContext)
        return AVERROR_EOF;
    const int ret = av_read_frame(m_inputContext, packet);
    if (ret < 0)
        return ret;
    if (packet->stream_index == m_videoStreamIndex)
        return 1;
    if (packet->stream_index == m_audioStreamIndex)
        return 0;
    return -1;
}

// Runs for the whole playback and occupies the thread that calls it. Packets go from the file to
// the two pacing queues; decoding happens later, when a loop calls decodePacket.
void VideoPlayWork::onVideoPlay()
{
    while (!m_finished.load()) {
        // Done on the first pass only. The loops are stopped before the memory they use is freed,
        // and the stop request is cleared again before each start signal. The continue makes the
        // loop look at the stop, pause and seek flags before the first read.
        if (!m_opened) {
            stopSyncs();
            freeDecodeMemory();
            if (!openInput()) {
                // Nothing to read from: playback ends at once.
                qWarning().noquote() << "VideoPlayWork: cannot play" << m_filePath;
                stop();
                break;
            }
            if (m_videoSync) {
                m_videoSync->clearStop();
                Q_EMIT signalVideoSync();
            }
            if (m_audioStreamIndex >= 0 && m_audioSync) {
                m_audioSync->clearStop();
                Q_EMIT signalaudioSync();
            }
            m_opened = 1;
            m_endQueued = false;
            continue;
        }
        // onSetPosition runs in this same thread, so a waiting seek can only be carried out while
        // this delay lets events through.
        if (m_seeking.load() || m_paused.load()) {
            eventLoopDelay(1);
            continue;
        }
        // The queue limit follows the speed: 100 packets at 1.0, 200 at 2.0, 50 at 0.5. One full
        // queue holds up reading for both streams, since their packets come interleaved from one
        // file. A speed under 0.01 gives a limit of 0, and then nothing is read.
        const int limit = int(m_speed.load() * 100);
        const int videoQueued = m_videoSync ? m_videoSync->packetCount() : 0;
        const int audioQueued = m_audioSync ? m_audioSync->packetCount() : 0;
        if (videoQueued >= limit || audioQueued >= limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (m_endQueued) {
            // The end comes once every queued picture and sound was played.
            if (videoQueued > 0 || audioQueued > 0) {
                // A seek carried out during this wait clears m_endQueued, and the loop reads on
                // from the new place instead of ending.
                eventLoopDelay(1);
                continue;
            }
            stop();
            break;
        }
        const int ret = av_read_frame(m_inputContext, m_packet);
        // The end of the file, an aborted read or an exhausted byte stream counts as the end.
        // After another error the next pass tries to read again.
        if (ret < 0) {
            av_packet_unref(m_packet);
            if (ret != AVERROR_EOF && ret != AVERROR_EXIT && !avio_feof(m_inputContext->pb))
                continue;
            // Empty packets drain the decoders after the last real ones, so the
            // pictures a decoder still holds are shown too.
            if (m_videoStreamIndex >= 0 && m_videoSync)
                m_videoSync->appendPacket(av_packet_alloc());
            if (m_audioStreamIndex >= 0 && m_audioSync)
                m_audioSync->appendPacket(av_packet_alloc());
            m_endQueued = true;
            continue;
        }
        // A clone holds its own reference to the packet's data, so m_packet can be released and
        // reused at once while the copy waits in the queue. Packets of other streams, such as
        // subtitles, are dropped here.
        if (m_packet->stream_index == m_videoStreamIndex && m_videoSync)
            m_videoSync->appendPacket(av_packet_clone(m_packet));
        else if (m_packet->stream_index == m_audioStreamIndex && m_audioSync)
            m_audioSync->appendPacket(av_packet_clone(m_packet));
        av_packet_unref(m_packet);
    }
    // Sent on every way out of the loop: the end of the file, a stop from another thread and a
    // file that cannot be opened.
    Q_EMIT signalSendVideoPlayFinsh();
    qDebug("The video playback has ended.");
}

// Each call starts the 200 ms anew, so dragging a slider gives one jump. Requests at 0, 100 and
// 250 ms lead to a single onSetPosition at about 450 ms, which takes the latest position.
void VideoPlayWork::onStartTimer()
{
    m_seekTimer->stop();
    m_seekTimer->start();
}

// The queues are emptied first, so that packets of the old place are not fed to the flushed
// decoders. Both decode locks are then held until the end, which keeps decodePacket out while the
// decoders and the file position change. Code that needs both locks must take video before audio,
// as here.
void VideoPlayWork::onSetPosition()
{
    if (!m_inputContext || m_finished.load())
        return;
    if (m_videoSync)
        m_videoSync->clearPackets();
    if (m_audioSync)
        m_audioSync->clearPackets();
    std::lock_guard<std::mutex> videoLock(m_videoDecodeMutex);
    std::lock_guard<std::mutex> audioLock(m_audioDecodeMutex);
    if (m_videoCodecContext)
        avcodec_flush_buffers(m_videoCodecContext);
    if (m_audioCodecContext)
        avcodec_flush_buffers(m_audioCodecContext);
    // Milliseconds become microseconds, the unit av_seek_frame expects with stream -1. Files need
    // not start at zero, so the start time is added: 5000 ms in a file starting at 1400000 gives
    // 6400000. The backward flag picks a key frame at or before that point.
    std::int64_t target = m_position.load() * 1000;
    if (m_inputContext->start_time != AV_NOPTS_VALUE && m_inputContext->start_time > 0)
        target += m_inputContext->start_time;
    av_seek_frame(m_inputContext, -1, target, AVSEEK_FLAG_BACKWARD);
    // Reading goes on from the new place, also after the end was reached.
    m_endQueued = false;
    // While paused, the reading loop queues nothing, so the new picture has to be decoded here or
    // the view would keep the old one.
    if (m_paused.load())
        showPictureAfterSeek(target);
    m_seeking = false;
    resetClocks();
    qDebug() << "Jump completed, target timestamp:" << target;
}

// The caller must hold m_videoDecodeMutex: receiveFrames does not lock, and locking again here
// would deadlock. The picture shown is the first one the decoder gives, normally the key frame
// before the target rather than the exact place.
void VideoPlayWork::showPictureAfterSeek(std::int64_t target)
{
    if (!m_videoCodecContext || m_videoStreamIndex < 0)
        return;
    AVPacket *packet = av_packet_alloc();
    if (!packet) {
        qDebug("The temporary packet allocation failed");
        return;
    }
    bool shown = false;
    int tries = 0;
    // Each packet read counts as a try, sound included, so a file with much sound between its
    // pictures may use up the tries before a picture comes.
    while (!shown && tries < kSeekPictureTries) {
        const int ret = av_read_frame(m_inputContext, packet);
        if (ret < 0) {
            qDebug() << "Frame reading failed:" << ret;
            break;
        }
        if (packet->stream_index == m_videoStreamIndex && avcodec_send_packet(m_videoCodecContext, packet) >= 0)
            shown = receiveFrames(true, true) > 0;
        av_packet_unref(packet);
        ++tries;
    }
    if (!shown) {
        // A decoder working on several frames at once gives them up on a drain.
        avcodec_send_packet(m_videoCodecContext, nullptr);
        shown = receiveFrames(true, true) > 0;
    }
    if (shown)
        qDebug("After seeking, the frame was successfully decoded and displayed");
    av_packet_free(&packet);
    // Playing on starts from the key frame again with a clean decoder.
    avcodec_flush_buffers(m_videoCodecContext);
    // The search above consumed packets, also sound ones, that playback still needs, so the file
    // goes back to the same target.
    av_seek_frame(m_inputContext, -1, target, AVSEEK_FLAG_BACKWARD);
}

// Gives 1 when at least one frame came out, otherwise a negative libav code; AVERROR(EAGAIN) just
// means the decoder wants more input. The packet stays the caller's to free. Each stream has its
// own lock, so picture and sound can be decoded at the same time.
int VideoPlayWork::decodePacket(AVPacket *packet, bool video)
{
    std::lock_guard<std::mutex> lock(video ? m_videoDecodeMutex : m_audioDecodeMutex);
    AVCodecContext *context = video ? m_videoCodecContext : m_audioCodecContext;
    if (!context || !packet)
        return AVERROR(EINVAL);
    // An empty packet drains the decoder at the end of the file.
    const bool drain = !packet->data && packet->size == 0;
    const int ret = avcodec_send_packet(context, drain ? nullptr : packet);
    if (ret < 0 && ret != AVERROR(EAGAIN) && ret != AVERROR_EOF)
        return ret;
    return receiveFrames(video, false);
}

// The inner block releases the video lock before the audio lock is taken. Once drained, a decoder
// accepts no packets until it is flushed.
void VideoPlayWork::drainDecoders()
{
    {
        std::lock_guard<std::mutex> lock(m_videoDecodeMutex);
        if (m_videoCodecContext && avcodec_send_packet(m_videoCodecContext, nullptr) >= 0)
            receiveFrames(true, false);
    }
    std::lock_guard<std::mutex> lock(m_audioDecodeMutex);
    if (m_audioCodecContext && avcodec_send_packet(m_audioCodecContext, nullptr) >= 0)
        receiveFrames(false, false);
}

// The caller holds the stream's lock and has checked that its codec context exists. With oneOnly
// the first frame ends the call, as wanted for the single picture after a seek.
int VideoPlayWork::receiveFrames(bool video, bool oneOnly)
{
    AVCodecContext *context = video ? m_videoCodecContext : m_audioCodecContext;
    AVFrame *frame = video ? m_videoFrame : m_audioFrame;
    if (!frame)
        return AVERROR(EINVAL);
    int received = 0;
    // Every picture a packet gives is taken, so none is left behind in the
    // decoder of a multi-threaded codec.
    for (;;) {
        const int ret = avcodec_receive_frame(context, frame);
        if (ret < 0) {
            // The loop runs until the decoder has no more to give, so after a frame this code is
            // the normal end. A packet that yields two frames makes three calls, the last giving
            // AVERROR(EAGAIN), and the result is 1, not the count.
            if (received > 0)
                return 1;
            if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
                qDebug() << "avcodec_receive_frame Failure" << ret << video;
            else
                qDebug() << "avcodec_receive_frame Failure result < 0" << video;
            return ret;
        }
        ++received;
        if (video)
            sendPicture(frame);
        else
            playSound(frame);
        av_frame_unref(frame);
        if (oneOnly)
            return 1;
    }
}

// The pixels are copied into a new buffer, so the decoder's frame can be released as soon as this
// returns. The picture keeps its size; only the pixel format may change.
void VideoPlayWork::sendPicture(AVFrame *frame)
{
    std::shared_ptr<I420Buffer> buffer = I420Buffer::Create(frame->width, frame->height);
    if (!buffer) {
        qDebug("Memory allocation failed");
        return;
    }
    std::uint8_t *planes[4] = {buffer->MutableDataY(), buffer->MutableDataU(), buffer->MutableDataV(), nullptr};
    int strides[4] = {buffer->StrideY(), buffer->StrideU(), buffer->StrideV(), 0};
    if (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) {
        // Already I420: one copy into the frame buffer.
        av_image_copy(planes, strides, const_cast<const std::uint8_t **>(frame->data), frame->linesize,
                      AV_PIX_FMT_YUV420P, frame->width, frame->height);
    } else {
        // The scaler is kept between pictures and rebuilt by libswscale when the size or format
        // differs, so a change in the middle of a file is followed. On failure the old one is
        // already freed, and the member becomes null.
        m_swsContext = sws_getCachedContext(m_swsContext, frame->width, frame->height, AVPixelFormat(frame->format),
                                            frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                            nullptr, nullptr);
        if (!m_swsContext) {
            qDebug("sws_getContext Fail");
            return;
        }
        sws_scale(m_swsContext, frame->data, frame->linesize, 0, frame->height, planes, strides);
    }
    // Pictures are paced by packet times; the frame carries no time of its own.
    Q_EMIT signalSendVideoFrame(VideoFrame(buffer, AV_NOPTS_VALUE));
}

void VideoPlayWork::playSound(AVFrame *frame)
{
    if (!m_swrContext || !m_convertedAudioFrame)
        return;
    // The converter writes at most what the converted frame holds; a larger
    // decoded frame gets a larger converted frame first.
    const int needed = swr_get_out_samples(m_swrContext, frame->nb_samples);
    // The needed count is an upper bound that includes samples the converter still holds. With
    // room for 9600, a decoded frame of 12000 at the same rate leads to a new frame. The old one
    // is freed only after its layout has been copied and the new buffer exists.
    if (needed > m_convertedAudioFrame->nb_samples) {
        AVFrame *larger = av_frame_alloc();
        bool ok = larger != nullptr;
        if (ok) {
            larger->format = m_outSampleFormat;
            larger->sample_rate = m_outSampleRate;
            ok = av_channel_layout_copy(&larger->ch_layout, &m_convertedAudioFrame->ch_layout) >= 0;
            larger->nb_samples = needed;
            ok = ok && av_frame_get_buffer(larger, 0) >= 0;
        }
        if (!ok) {
            av_frame_free(&larger);
            qWarning("VideoPlayWork: sound turned off, no memory for its conversion");
            // Without the converter, the check at the top of this method turns away later frames,
            // so the pictures go on without sound.
            swr_free(&m_swrContext);
            return;
        }
        av_frame_free(&m_convertedAudioFrame);
        m_convertedAudioFrame = larger;
    }
    // extended_data is used because planar sound with more than eight channels does not fit into
    // the frame's data array. The result counts samples per channel.
    const int samples = swr_convert(m_swrContext, m_convertedAudioFrame->data, m_convertedAudioFrame->nb_samples,
                                    const_cast<const std::uint8_t **>(frame->extended_data), frame->nb_samples);
    if (samples <= 0)
        return;
    // Alignment 1 means no padding: 1024 stereo samples of 2 bytes give 4096 bytes. Interleaved
    // sound lies entirely in the first plane, so data[0] holds all of it.
    const int bytes =
        av_samples_get_buffer_size(nullptr, m_outChannels, samples, AVSampleFormat(m_outSampleFormat), 1);
    if (bytes <= 0)
        return;
    // The player gets its own bytes; the converted frame is reused at once.
    const QByteArray data(reinterpret_cast<const char *>(m_convertedAudioFrame->data[0]), bytes);
    QMutexLocker lock(&m_audioMutex);
    if (m_audioPlayer)
        QMetaObject::invokeMethod(m_audioPlayer, "playAudioData", Qt::QueuedConnection, Q_ARG(QByteArray, data));
}

// The presentation time is preferred, with the decoding time as a substitute. A time of 90000 in
// units of 1/90000 second gives 1000000. When no time is known the result is 0.0, the same as for
// a packet at time zero. The file's start time is not subtracted.
double VideoPlayWork::packetTimeUs(const AVPacket *packet) const
{
    if (!packet || !m_inputContext || packet->stream_index < 0 ||
        unsigned(packet->stream_index) >= m_inputContext->nb_streams)
        return 0.0;
    std::int64_t time = packet->pts;
    if (time == AV_NOPTS_VALUE)
        time = packet->dts;
    if (time == AV_NOPTS_VALUE)
        return 0.0;
    return double(time) * av_q2d(m_inputContext->streams[packet->stream_index]->time_base) * 1000000.0;
}

// Both pacing loops must have ended, as no decode lock is taken here. The libav calls accept null,
// so this also works when nothing or only part was opened.
void VideoPlayWork::freeDecodeMemory()
{
    qDebug("VideoPlayWork::freeDecodeMemory() Start to release memory");
    av_packet_free(&m_packet);
    av_frame_free(&m_videoFrame);
    av_frame_free(&m_scaledFrame);
    av_frame_free(&m_audioFrame);
    av_frame_free(&m_convertedAudioFrame);
    sws_freeContext(m_swsContext);
    // sws_freeContext gets the pointer by value and cannot clear it, unlike the other calls here,
    // which set their members to null. A stale pointer would be handed to sws_getCachedContext
    // later.
    m_swsContext = nullptr;
    swr_free(&m_swrContext);
    avcodec_free_context(&m_videoCodecContext);
    avcodec_free_context(&m_audioCodecContext);
    avformat_close_input(&m_inputContext);
    qDebug("VideoPlayWork::freeDecodeMemory() Memory release completed");
}

#include "moc_VideoPlayWork.cpp"
