// The slow-down of failed log-ins: after a few consecutive failures of one
// user name every further try waits a delay that doubles with each failure,
// up to a ceiling, so guessing a password costs time while the owner can
// always log in again after the wait (no account, the super administrator
// included, is ever locked for good). Names that match no account are
// counted the same way, so the answers tell nothing about which names exist.
// One table for the process, kept in memory; the GUI thread only.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

class LoginThrottle
{
public:
    struct Policy
    {
        int firstDelayedFailure = 3; // the consecutive failure that first earns a wait
        qint64 firstDelayMs = 5000;  // that wait; each further failure doubles it
        qint64 maxDelayMs = 300000;
    };

    static LoginThrottle &instance();

    void setPolicy(const Policy &policy) { m_policy = policy; }
    Policy policy() const { return m_policy; }
    // Milliseconds of a monotonic clock; tests move it by hand.
    void setClock(std::function<qint64()> clock);
    void reset();

    // Milliseconds the name still has to wait before its next try; 0: none.
    qint64 remainingMs(const QString &username) const;
    // Counts a failure and starts the delay it earns; returns the count.
    int recordFailure(const QString &username);
    void recordSuccess(const QString &username);
    // The delay earned by this many consecutive failures.
    qint64 delayAfter(int failures) const;
    int size() const { return m_entries.size(); }

private:
    LoginThrottle();

    struct Entry
    {
        int failures = 0;
        qint64 allowedAt = 0;
    };
    Policy m_policy;
    std::function<qint64()> m_clock;
    QHash<QString, Entry> m_entries;
};
