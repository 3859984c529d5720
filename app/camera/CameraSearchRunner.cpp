// CameraSearchRunner: moves the searcher to its thread and drives it with
// a single-shot first search and a repeating timer (queued calls).
#include "camera/CameraSearchRunner.h"

#include <QTimer>

#include "camera/CameraSearcher.h"

CameraSearchRunner::CameraSearchRunner(int firstDelayMs, int intervalMs, QObject *parent)
    : QObject(parent)
    , m_firstDelayMs(firstDelayMs)
    , m_searcher(new CameraSearcher())
    , m_timer(new QTimer(this))
{
    m_thread.setObjectName(QStringLiteral("CameraSearch"));
    m_searcher->moveToThread(&m_thread);
    m_timer->setInterval(intervalMs);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, m_searcher, &CameraSearcher::onSearchCameras);
}

CameraSearchRunner::~CameraSearchRunner()
{
    m_thread.quit();
    m_thread.wait();
    m_timer->stop();
    delete m_searcher;
}

void CameraSearchRunner::start()
{
    m_thread.start(QThread::InheritPriority);
    // The searcher is the context, so the first search runs on its thread.
    QTimer::singleShot(m_firstDelayMs, Qt::PreciseTimer, m_searcher, &CameraSearcher::onSearchCameras);
    m_timer->start();
}
