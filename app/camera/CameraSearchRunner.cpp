// CameraSearchRunner: moves the searcher to its thread and drives it with
// a single-shot first search and a repeating timer (queued calls).
#include "camera/CameraSearchRunner.h"

#include <QTimer>

#include "camera/CameraSearcher.h"

CameraSearchRunner::CameraSearchRunner(int firstDelayMs, int intervalMs, QObject *parent)
    : QObject(parent)
    , m_firstDelayMs(firstDelayMs)
    , m_searcher(new CameraSearcher())
    , m_firstTimer(new QTimer(this))
    , m_timer(new QTimer(this))
{
    m_thread.setObjectName(QStringLiteral("CameraSearch"));
    m_searcher->moveToThread(&m_thread);
    // Both timers live here, on the runner's thread, and reach the searcher
    // through queued calls: a first search still pending when the runner
    // goes is dropped with it (a single-shot timer made on the search thread
    // would outlive that thread).
    m_firstTimer->setSingleShot(true);
    m_firstTimer->setTimerType(Qt::PreciseTimer);
    connect(m_firstTimer, &QTimer::timeout, m_searcher, &CameraSearcher::onSearchCameras);
    m_timer->setInterval(intervalMs);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, m_searcher, &CameraSearcher::onSearchCameras);
}

CameraSearchRunner::~CameraSearchRunner()
{
    m_thread.quit();
    m_thread.wait();
    m_firstTimer->stop();
    m_timer->stop();
    delete m_searcher;
}

void CameraSearchRunner::start()
{
    m_thread.start(QThread::InheritPriority);
    m_firstTimer->start(m_firstDelayMs);
    m_timer->start();
}

#include "moc_CameraSearchRunner.cpp"
