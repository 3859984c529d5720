// A full disk for tests: work runs in a child process whose file-size limit
// (RLIMIT_FSIZE, SIGXFSZ ignored) refuses every byte past the limit, as a
// disk that fills up does. The limit is the whole process's, so it never
// touches the test process itself.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QThread>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The child's exit code (work's result); -1 no child, -2 the child did not
// end within two minutes (killed), -3 it crashed, 3 the limit was refused.
inline int runUnderFileSizeLimit(rlim_t limit, const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = limit;
        if (setrlimit(RLIMIT_FSIZE, &small) != 0)
            ::_exit(3);
        ::_exit(work());
    }
    if (child < 0)
        return -1;
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (clock.elapsed() > 120000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -2;
        }
        QThread::msleep(10);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// Where a file of size bytes is cut: its first bytes and the neighbourhood
// of its end (the last flush of a buffered writer, a zip's directory).
inline QList<qint64> fileSizeLimits(qint64 size)
{
    QList<qint64> limits{1, 100};
    for (qint64 back : {2000, 500, 100, 20, 1})
        if (size - back > 100)
            limits << size - back;
    return limits;
}

// The same limit on the test process itself, for as long as the object
// lives: for work that cannot leave the process (a shown window's own
// writes). Every thread's writes are limited meanwhile, so keep it short.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t limit)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_ok = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        rlimit small = m_previous;
        small.rlim_cur = limit;
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_ok = false;
};
