// The pacing loop of one stream of the video file player and its clock rule.
#include "video/FFmpegSync.h"

#include <QDateTime>
#include <QDebug>
#include <QThread>

#include <chrono>
#include <cmath>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "video/VideoPlayWork.h"

namespace {
// How close to the clock a packet counts as due.
constexpr std::int64_t kVideoToleranceUs = 5000;
constexpr std::int64_t kAudioToleranceUs = 1000;
// Where the clock lands past a packet that moves it: 100 ms.
constexpr std::int64_t kMaxLeadUs = 100000;
// A packet this far from the clock, ahead or behind, is a discontinuity in
// the time stamps (a cut, a restart of the stamps) and moves the clock. A
// shorter gap is a gap: recordings made on a busy machine hold many gaps of
// a few hundred milliseconds, and skipping them played such files too fast.
constexpr std::int64_t kDiscontinuityUs = 2000000;
constexpr std::int64_t kReportIntervalUs = 200000;

void sleepOneMs()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
} // namespace

FFmpegSync::FFmpegSync(int kind, VideoPlayWork *owner)
    : m_kind(kind)
    , m_owner(owner)
{
}

FFmpegSync::~FFmpegSync()
{
    qDebug("FFmpegSync::~FFmpegSync() Start the destruction");
    stop();
    clearPackets();
    qDebug("FFmpegSync::~FFmpegSync() The destruction is completed.");
}

std::int64_t FFmpegSync::now() const
{
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FFmpegSync::appendPacket(AVPacket *packet)
{
    QMutexLocker lock(&m_mutex);
    m_packets.append(packet);
}

void FFmpegSync::clearPackets()
{
    QMutexLocker lock(&m_mutex);
    // The packet the loop is examining or decoding is freed by the loop when
    // it is done with it.
    for (AVPacket *packet : m_packets) {
        if (packet == m_current)
            m_currentOrphaned = true;
        else
            av_packet_free(&packet);
    }
    m_packets.clear();
}

int FFmpegSync::packetCount()
{
    QMutexLocker lock(&m_mutex);
    return m_packets.size();
}

void FFmpegSync::resetClock()
{
    // The clock belongs to the pacing thread; other threads ask for a reset
    // that its next decision applies.
    m_resetPending = true;
}

void FFmpegSync::stop()
{
    if (!m_stopped.exchange(true))
        qDebug("FFmpegSync::stop() Stop the thread");
}

bool FFmpegSync::waitStopped(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_runMutex);
    return m_runChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_running; });
}

bool FFmpegSync::isPacketDue(double packetTimeUs, double speed)
{
    if (m_resetPending.exchange(false)) {
        m_lastReportUs = 0;
        m_clockOffsetUs = 0;
        m_clockUs = -1;
        m_startUs = now();
    }
    m_packetTimeUs = packetTimeUs;
    if (packetTimeUs <= 0)
        return true;
    // The first packet after a reset, and one across a discontinuity, moves
    // the clock to 100 ms past it. The offset changes by the distance, so a
    // clock that already carries an offset (after a seek) lands there too.
    const bool first = m_clockUs < 0;
    if (first || std::abs(packetTimeUs - double(m_clockUs)) > double(kDiscontinuityUs))
        m_clockOffsetUs += std::int64_t(packetTimeUs - double(m_clockUs) + double(kMaxLeadUs));
    m_clockUs = std::int64_t(double(now() - m_startUs) * speed + double(m_clockOffsetUs));
    const double tolerance = double(m_kind == 1 ? kVideoToleranceUs : kAudioToleranceUs);
    return packetTimeUs < double(m_clockUs) || packetTimeUs - double(m_clockUs) <= tolerance;
}

bool FFmpegSync::takePositionReport(double packetTimeUs)
{
    if (packetTimeUs - double(m_lastReportUs) <= double(kReportIntervalUs))
        return false;
    m_lastReportUs = std::int64_t(packetTimeUs);
    return true;
}

void FFmpegSync::onVideoSync()
{
    if (!m_owner)
        return;
    {
        std::lock_guard<std::mutex> lock(m_runMutex);
        m_running = true;
    }
    m_resetPending = true;
    const bool video = m_kind == 1;
    while (!m_stopped.load()) {
        AVPacket *packet = nullptr;
        if (!m_owner->isPaused() && !m_owner->isSeeking()) {
            QMutexLocker lock(&m_mutex);
            if (!m_packets.isEmpty())
                packet = m_current = m_packets.first();
        }
        if (!packet) {
            sleepOneMs();
            continue;
        }
        // The packet stays first in the queue while it is examined and
        // decoded; only this loop removes it.
        if (!isPacketDue(m_owner->packetTimeUs(packet), m_owner->speed())) {
            {
                QMutexLocker lock(&m_mutex);
                m_current = nullptr;
                // A seek may have emptied the queue meanwhile.
                if (m_currentOrphaned)
                    av_packet_free(&packet);
                m_currentOrphaned = false;
            }
            sleepOneMs();
            continue;
        }
        if (takePositionReport(m_packetTimeUs)) {
            const std::int64_t position = std::int64_t(m_packetTimeUs / 1000);
            m_owner->setCurrentPosition(position);
            Q_EMIT signalSendVideoPosition(double(position));
        }
        if (!m_owner->isFinished())
            m_owner->decodePacket(packet, video);
        {
            QMutexLocker lock(&m_mutex);
            if (!m_currentOrphaned && !m_packets.isEmpty() && m_packets.first() == packet)
                m_packets.removeFirst();
            m_currentOrphaned = false;
            av_packet_free(&packet);
            m_current = nullptr;
        }
        sleepOneMs();
    }
    qDebug("FFmpegSync::onVideoSync() Thread ends");
    {
        std::lock_guard<std::mutex> lock(m_runMutex);
        m_running = false;
    }
    m_runChanged.notify_all();
}

#include "moc_FFmpegSync.cpp"
