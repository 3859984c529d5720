// FFmpegSync: paces the packets of one stream (video or audio) of the video
// file player. The reading worker appends packets; the pacing loop, on a
// thread of its own, releases the oldest packet when the shared playback
// clock (wall clock since the last reset, times the speed, plus an offset)
// reaches its time and asks the worker to decode it.
#pragma once

#include <QList>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

struct AVPacket;
class VideoPlayWork;

class FFmpegSync : public QObject
{
    Q_OBJECT

public:
    // Wall-clock microseconds; replaceable for tests.
    using Clock = std::function<std::int64_t()>;

    FFmpegSync(int kind, VideoPlayWork *owner);
    ~FFmpegSync() override;

    void appendPacket(AVPacket *packet);
    void clearPackets();
    int packetCount();
    void resetClock();
    // Ends the pacing loop at its next pass.
    void stop();
    // Waits until a running pacing loop has returned (not from its own
    // thread); true when none runs any more.
    bool waitStopped(int timeoutMs);
    // Clears the stop flag before the loop is started again.
    void clearStop() { m_stopped = false; }

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // One pacing decision for a packet of the given time at the given speed:
    // moves the clock and tells whether the packet is due.
    bool isPacketDue(double packetTimeUs, double speed);
    std::int64_t clockUs() const { return m_clockUs; }
    // Position report rule: true (and remembered) when the packet lies more
    // than 200 ms after the last report.
    bool takePositionReport(double packetTimeUs);

Q_SIGNALS:
    void signalSendVideoPosition(double Position);

public Q_SLOTS:
    void onVideoSync();

private:
    std::int64_t now() const;

    std::atomic<bool> m_stopped{false};
    std::int32_t m_kind;
    VideoPlayWork *m_owner;
    QList<AVPacket *> m_packets;
    QMutex m_mutex;
    // The packet the loop examines or decodes, kept by clearPackets.
    AVPacket *m_current = nullptr;
    bool m_currentOrphaned = false;
    double m_packetTimeUs = 0.0;
    std::int64_t m_lastReportUs = 0;
    std::int64_t m_clockOffsetUs = 0;
    std::int64_t m_clockUs = -1;
    std::int64_t m_startUs = 0;
    // A reset asked for by another thread, applied by the loop.
    std::atomic<bool> m_resetPending{false};
    Clock m_clock;
    std::mutex m_runMutex;
    std::condition_variable m_runChanged;
    bool m_running = false;
};
