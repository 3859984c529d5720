// Once-a-period sending of a changing camera region.
#include "camera/RegionDebounce.h"

RegionDebounce::RegionDebounce(int periodMs, std::function<void()> send, QObject *parent)
    : QObject(parent)
    , m_periodMs(periodMs)
    , m_send(std::move(send))
    , m_timer(this) // a child, so that the owner's timers can be looked at
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RegionDebounce::send);
}

void RegionDebounce::touch()
{
    if (isActive())
        return; // a running period is not restarted: a steady stream still goes out once a period
    if (m_now)
        m_periodStart = m_now();
    else
        m_timer.start(m_periodMs);
}

bool RegionDebounce::isActive() const { return m_now ? m_periodStart >= 0 : m_timer.isActive(); }

void RegionDebounce::cancel()
{
    m_timer.stop();
    m_periodStart = -1;
}

void RegionDebounce::setClock(Clock now)
{
    m_timer.stop();
    m_periodStart = -1;
    m_now = std::move(now);
}

void RegionDebounce::poll()
{
    if (m_now && m_periodStart >= 0 && m_now() - m_periodStart >= m_periodMs)
        send();
}

void RegionDebounce::send()
{
    m_periodStart = -1;
    m_send();
}

#include "moc_RegionDebounce.cpp"
