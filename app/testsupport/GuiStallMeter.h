// The longest time the GUI thread did not get to its events: a timer of a
// few milliseconds on the GUI thread, and the largest gap between two of
// its ticks while the meter runs. What a user feels as a frozen window.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class GuiStallMeter : public QObject
{
public:
    explicit GuiStallMeter(QObject *parent = nullptr)
        : QObject(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }

    void start()
    {
        m_longestMs = 0;
        m_stalls = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // Counts the gap up to now too: a stall still going on is measured.
    void stop()
    {
        tick();
        m_timer.stop();
    }
    qint64 longestMs() const { return m_longestMs; }
    // Gaps of more than 200 ms.
    int stalls() const { return m_stalls; }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 gap = now - m_last;
        m_longestMs = std::max(m_longestMs, gap);
        if (gap > 200)
            ++m_stalls;
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestMs = 0;
    int m_stalls = 0;
};
