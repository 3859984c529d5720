// VideoPlayWork: the worker of the video file player. On its own thread it
// opens a file with libavformat, reads packets and hands them to the two
// pacing objects (video, audio), which call back into decodePacket when a
// packet is due. Pictures leave as I420 VideoFrames, sound as 16-bit PCM to
// the AudioPlayer. Seeking is debounced by a 200 ms timer.
#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "frame/VideoFrame.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;
class AudioPlayer;
class FFmpegSync;

class VideoPlayWork : public QObject
{
    Q_OBJECT

public:
    explicit VideoPlayWork(QObject *parent = nullptr);
    ~VideoPlayWork() override;

    void setFilePath(const QString &path);
    void setSyncs(FFmpegSync *videoSync, FFmpegSync *audioSync);
    void setPosition(int milliseconds);
    void pause();
    void resume();
    void setSpeed(double speed);
    void setVolume(int volume);
    void stop();

    // Called by the pacing loops.
    int decodePacket(AVPacket *packet, bool video);
    double packetTimeUs(const AVPacket *packet) const;
    bool isPaused() const { return m_paused.load(); }
    bool isSeeking() const { return m_seeking.load(); }
    bool isFinished() const { return m_finished.load(); }
    double speed() const { return m_speed.load(); }
    std::int64_t position() const { return m_position.load(); }
    void setCurrentPosition(std::int64_t milliseconds) { m_position = milliseconds; }

    // Unpaced decoding (benchmarks): open the file, then read packets one by
    // one; readPacket gives 1 for video, 0 for audio, -1 for another stream,
    // or a negative libav error code at the end or on failure.
    bool openInput();
    int readPacket(AVPacket *packet);
    // Decodes what the decoders still hold (end of the file).
    void drainDecoders();
    bool hasVideo() const { return m_videoStreamIndex >= 0; }
    bool hasAudio() const { return m_audioStreamIndex >= 0; }
    // The sound output (for listening to what is played).
    AudioPlayer *audioPlayer() const { return m_audioPlayer; }

Q_SIGNALS:
    void signalVideoSync();
    void signalaudioSync();
    void signalSendVideoFrame(VideoFrame frame);
    void signalSendVideoDuration(qlonglong duration);
    void signalSendVideoPlayFinsh();
    void signalSetPosition();
    void signalSendVideoPosition(qlonglong position);

public Q_SLOTS:
    void onVideoPlay();
    void onSetPosition();
    void onStartTimer();

private:
    void freeDecodeMemory();
    // Leaves pause and seek and restarts both pacing clocks.
    void playOn();
    void resetClocks();
    void stopSyncs();
    void releaseAudioPlayer();
    int receiveFrames(bool video, bool oneOnly);
    void sendPicture(AVFrame *frame);
    void playSound(AVFrame *frame);
    void showPictureAfterSeek(std::int64_t target);

    std::atomic<std::int64_t> m_position{0};
    std::atomic<double> m_speed{1.0};
    std::atomic<bool> m_seeking{false};
    std::atomic<bool> m_paused{false};
    AVFormatContext *m_inputContext = nullptr;
    // Owned by the player; guarded, since the player may delete them first.
    QPointer<FFmpegSync> m_videoSync;
    QPointer<FFmpegSync> m_audioSync;
    std::atomic<bool> m_finished{false};
    AVCodecContext *m_videoCodecContext = nullptr;
    AVCodecContext *m_audioCodecContext = nullptr;
    QString m_filePath;
    QTimer *m_seekTimer = nullptr;
    std::int32_t m_opened = 0;
    // The drain packets of the end of the file are queued.
    bool m_endQueued = false;
    AVPacket *m_packet = nullptr;
    AVFrame *m_videoFrame = nullptr;
    AVFrame *m_scaledFrame = nullptr;
    SwsContext *m_swsContext = nullptr;
    AVFrame *m_audioFrame = nullptr;
    AVFrame *m_convertedAudioFrame = nullptr;
    SwrContext *m_swrContext = nullptr;
    int m_outSampleFormat = 0;
    int m_outSampleRate = 0;
    int m_outChannels = 0;
    std::int32_t m_audioStreamIndex = -1;
    std::int32_t m_videoStreamIndex = -1;
    // The player is used by the reading and audio pacing threads and by
    // setVolume from the GUI thread; it is deleted once both loops ended.
    QMutex m_audioMutex;
    // Each decoder is used by its pacing loop and, at a seek, by the reading
    // thread: one lock per stream (video, audio).
    std::mutex m_videoDecodeMutex;
    std::mutex m_audioDecodeMutex;
    AudioPlayer *m_audioPlayer = nullptr;
};
