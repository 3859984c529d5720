// SnapController: the state of the main window's pictures: the naming of
// the next picture, the request in flight, the countdown before a single
// picture, the countdown before a series and the series itself. It owns the
// three timers and counts their ticks; the window connects the timers to
// its slots and does the taking, saving and showing.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

#include "camera/CameraResolution.h"
#include "files/SnapshotFileName.h"

class SnapController : public QObject
{
    Q_OBJECT

public:
    explicit SnapController(QObject *parent = nullptr);

    // The naming shared by the camera's pictures and the unsaved tabs.
    SnapshotFileName &fileName() { return m_fileName; }
    const SnapshotFileName &fileName() const { return m_fileName; }

    // A picture requested from the capture thread and not yet received,
    // and the size it is to be delivered in.
    bool takingPhoto() const { return m_takingPhoto; }
    void setTakingPhoto(bool taking) { m_takingPhoto = taking; }
    CameraResolution outputResolution() const { return m_outputResolution; }
    void setOutputResolution(const CameraResolution &resolution) { m_outputResolution = resolution; }
    // The resolution-mismatch warning is given once per window.
    bool mismatchWarned() const { return m_mismatchWarned; }
    void setMismatchWarned() { m_mismatchWarned = true; }

    QTimer *timedPhotoTimer() { return &m_timedPhotoTimer; }
    QTimer *timedContinuousTimer() { return &m_timedContinuousTimer; }
    QTimer *continuousTimer() { return &m_continuousTimer; }
    // Whether a series is shooting (not its countdown).
    bool seriesRunning() const { return m_continuousTimer.isActive(); }
    // One tick length for the three timers (0: their own intervals).
    void setTickIntervalMs(int ms) { m_tickMs = ms; }

    // The countdown before a single picture and before a series: started
    // with the time to wait; each tick lowers it by up to a second and says
    // whether it has run out. The remaining time is the one to show before
    // the tick lowers it.
    void startPhotoCountdown(qint64 remainingMs);
    qint64 photoCountdownMs() const { return m_photo.remainingMs; }
    bool photoCountdownTick();
    void startSeriesCountdown(qint64 remainingMs);
    qint64 seriesCountdownMs() const { return m_series.remainingMs; }
    bool seriesCountdownTick();

    // The series: a picture every interval seconds until number are taken.
    // Its ticks keep to the schedule from its start: tick n is due n seconds
    // after it, however early or late the ticks before it came, so picture k
    // is taken at start + k * interval.
    enum class SeriesStep { Wait, Shoot, Done };
    void startSeries(int intervalSeconds, int number);
    // One second of the series: Shoot when a picture is due, Done when all
    // were taken; a running timer is set for the next tick. A picture counts
    // once it has been asked for: the taking may run a dialog's event loop
    // in which the series ticks on.
    SeriesStep seriesTick();
    // Milliseconds since the series started (a monotonic clock unless one
    // is given).
    qint64 seriesElapsedMs() const;
    void setSeriesClock(std::function<qint64()> clock) { m_seriesClockOverride = std::move(clock); }
    void countSeriesShot();
    int seriesSecondsLeft() const { return m_seriesSecondsLeft; }
    int seriesTaken() const { return m_seriesTaken; }
    int seriesNumber() const { return m_seriesNumber; }

private:
    struct Countdown
    {
        qint64 remainingMs = 0;
        int intervalMs = 0;
    };
    void startCountdown(Countdown &countdown, QTimer &timer, qint64 remainingMs);
    static bool tick(Countdown &countdown);
    void scheduleSeriesTick();

    SnapshotFileName m_fileName;
    CameraResolution m_outputResolution;
    bool m_takingPhoto = false;
    bool m_mismatchWarned = false;
    QTimer m_timedPhotoTimer;
    QTimer m_timedContinuousTimer;
    QTimer m_continuousTimer;
    Countdown m_photo;
    Countdown m_series;
    int m_seriesInterval = 0;
    int m_seriesNumber = 0;
    int m_seriesTaken = 0;
    int m_seriesSecondsLeft = 0;
    int m_seriesTicks = 0;
    QElapsedTimer m_seriesClock;
    qint64 m_seriesStartMs = 0;
    std::function<qint64()> m_seriesClockOverride;
    int m_tickMs = 0;
};
