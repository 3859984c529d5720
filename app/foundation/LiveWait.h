// resultWhileLive: the result of work running on a worker, waited for with
// the event loop turning. Reading a large file took the GUI thread for a
// third of a second; meanwhile the window paints and its timers run, while
// input waits until the caller has what it asked for (nothing acts on a
// half-done step). The caller may be gone afterwards: it checks that
// itself (a QPointer to it, taken before).
#pragma once

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>

template <typename T>
T resultWhileLive(QFuture<T> future)
{
    if (!future.isFinished()) {
        QFutureWatcher<T> watcher;
        QEventLoop waiting;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &waiting, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            waiting.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return future.result();
}
