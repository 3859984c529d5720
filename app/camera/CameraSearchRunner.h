// CameraSearchRunner: the camera search's thread and timers. The searcher
// lives on a thread of its own; the first search runs firstDelayMs after
// start(), then one every intervalMs until the runner is destroyed.
#pragma once

#include <QObject>
#include <QThread>

class CameraSearcher;
class QTimer;

class CameraSearchRunner : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFirstSearchDelayMs = 1000;
    static constexpr int kSearchIntervalMs = 2000;

    explicit CameraSearchRunner(int firstDelayMs = kFirstSearchDelayMs, int intervalMs = kSearchIntervalMs,
                                QObject *parent = nullptr);
    // Quits and waits for the search thread, then stops the timer.
    ~CameraSearchRunner() override;

    // The searcher; connect to its sendSearchResult before start().
    CameraSearcher *searcher() const { return m_searcher; }
    QThread *searchThread() { return &m_thread; }

    void start();

private:
    int m_firstDelayMs;
    QThread m_thread;
    CameraSearcher *m_searcher;
    QTimer *m_firstTimer;
    QTimer *m_timer;
};
