// RegionDebounce: a region drawn on the live view changes with every mouse
// move; the camera gets it at most once a period. The first change starts
// the period, later changes only update what will be sent, and the newest
// value goes out when the period ends. A test gives its own clock and asks
// the debounce to look at it (poll) instead of waiting.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class RegionDebounce : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    RegionDebounce(int periodMs, std::function<void()> send, QObject *parent = nullptr);

    // A change: starts a period unless one runs.
    void touch();
    bool isActive() const;
    // Drops a waiting change (from the thread the debounce lives in).
    void cancel();
    // With a clock, no timer runs: poll() sends once the clock says the
    // period is over. An empty clock goes back to the timer.
    void setClock(Clock now);
    void poll();

private:
    void send();

    int m_periodMs;
    std::function<void()> m_send;
    QTimer m_timer;
    Clock m_now;
    qint64 m_periodStart = -1;
};
