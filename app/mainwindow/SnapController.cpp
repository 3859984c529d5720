// The countdowns and the series count of the main window's pictures.
#include "mainwindow/SnapController.h"

#include <algorithm>
#include <limits>

SnapController::SnapController(QObject *parent)
    : QObject(parent)
{
    // A coarse timer may fire 5 % early or late; the series keeps whole
    // milliseconds.
    m_continuousTimer.setTimerType(Qt::PreciseTimer);
}

void SnapController::startCountdown(Countdown &countdown, QTimer &timer, qint64 remainingMs)
{
    countdown.remainingMs = remainingMs;
    // Ticks of a second, or one tick for a shorter wait.
    countdown.intervalMs = int(std::min<qint64>(std::max<qint64>(remainingMs, 1), 1000));
    timer.start(m_tickMs > 0 ? m_tickMs : countdown.intervalMs);
}

bool SnapController::tick(Countdown &countdown)
{
    countdown.remainingMs -= countdown.intervalMs;
    return countdown.remainingMs < 1;
}

void SnapController::startPhotoCountdown(qint64 remainingMs)
{
    startCountdown(m_photo, m_timedPhotoTimer, remainingMs);
}

bool SnapController::photoCountdownTick()
{
    return tick(m_photo);
}

void SnapController::startSeriesCountdown(qint64 remainingMs)
{
    startCountdown(m_series, m_timedContinuousTimer, remainingMs);
}

bool SnapController::seriesCountdownTick()
{
    return tick(m_series);
}

void SnapController::startSeries(int intervalSeconds, int number)
{
    m_seriesInterval = intervalSeconds;
    m_seriesNumber = number;
    m_seriesTaken = 0;
    m_seriesSecondsLeft = intervalSeconds;
    m_seriesTicks = 0;
    m_seriesClock.start();
    m_seriesStartMs = m_seriesClockOverride ? m_seriesClockOverride() : 0;
    scheduleSeriesTick();
}

qint64 SnapController::seriesElapsedMs() const
{
    if (m_seriesClockOverride)
        return m_seriesClockOverride() - m_seriesStartMs;
    return m_seriesClock.isValid() ? m_seriesClock.elapsed() : 0;
}

void SnapController::scheduleSeriesTick()
{
    // The next tick's time comes from the start, not from the last tick: a
    // late tick (a busy window, a dialog) is followed by an early one.
    const qint64 dueMs = qint64(m_seriesTicks + 1) * (m_tickMs > 0 ? m_tickMs : 1000);
    m_continuousTimer.start(int(std::clamp<qint64>(dueMs - seriesElapsedMs(), 0, std::numeric_limits<int>::max())));
}

SnapController::SeriesStep SnapController::seriesTick()
{
    if (m_seriesTaken == m_seriesNumber)
        return SeriesStep::Done;
    ++m_seriesTicks;
    if (m_continuousTimer.isActive())
        scheduleSeriesTick();
    if (--m_seriesSecondsLeft >= 1)
        return SeriesStep::Wait;
    m_seriesSecondsLeft = m_seriesInterval;
    return SeriesStep::Shoot;
}

void SnapController::countSeriesShot()
{
    ++m_seriesTaken;
}

#include "moc_SnapController.cpp"
