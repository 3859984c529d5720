// LoginThrottle: per-name failure counts and the time of the next allowed
// try, measured on a monotonic clock so a changed system time neither
// shortens nor lengthens a wait.
#include "LoginThrottle.h"

#include <QElapsedTimer>

#include <memory>

#include <algorithm>

namespace {
// Bounds the table in the common case: names typed once and never again
// are dropped first.
constexpr int kMaxEntries = 4096;
} // namespace

LoginThrottle &LoginThrottle::instance()
{
    static LoginThrottle throttle;
    return throttle;
}

LoginThrottle::LoginThrottle()
{
    setClock({});
}

void LoginThrottle::setClock(std::function<qint64()> clock)
{
    if (!clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock = [timer] { return timer->elapsed(); };
    }
    m_clock = std::move(clock);
}

void LoginThrottle::reset()
{
    m_entries.clear();
}

qint64 LoginThrottle::delayAfter(int failures) const
{
    const int counted = failures - m_policy.firstDelayedFailure + 1;
    if (counted < 1 || m_policy.firstDelayMs <= 0)
        return 0;
    qint64 delay = m_policy.firstDelayMs;
    for (int i = 1; i < counted && delay < m_policy.maxDelayMs; ++i)
        delay *= 2;
    return std::min(delay, m_policy.maxDelayMs);
}

qint64 LoginThrottle::remainingMs(const QString &username) const
{
    const auto it = m_entries.constFind(username);
    if (it == m_entries.cend())
        return 0;
    return std::max<qint64>(0, it->allowedAt - m_clock());
}

int LoginThrottle::recordFailure(const QString &username)
{
    if (m_entries.size() >= kMaxEntries && !m_entries.contains(username)) {
        // Forget names that earned no wait, and names left alone for a
        // longest wait after theirs ended. A flood of other names never
        // resets the count of a name that is still being tried.
        const qint64 now = m_clock();
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            const bool noWait = it->failures < m_policy.firstDelayedFailure;
            const bool idle = it->allowedAt + m_policy.maxDelayMs <= now;
            it = noWait || idle ? m_entries.erase(it) : std::next(it);
        }
    }
    Entry &entry = m_entries[username];
    entry.failures = std::min(entry.failures + 1, 1000);
    entry.allowedAt = m_clock() + delayAfter(entry.failures);
    return entry.failures;
}

void LoginThrottle::recordSuccess(const QString &username)
{
    m_entries.remove(username);
}
