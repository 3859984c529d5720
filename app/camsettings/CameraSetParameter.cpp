// CameraSetParameter: the step loop.
#include "camsettings/CameraSetParameter.h"

#include "foundation/Utilities.h"

CameraSetParameter::CameraSetParameter(QObject *parent)
    : QObject(parent)
{
}

void CameraSetParameter::start(QObject *panel, bool zoomIn)
{
    QMutexLocker lock(&m_mutex);
    m_zoomIn = zoomIn;
    m_panel = panel;
    m_running = true;
}

void CameraSetParameter::stop()
{
    QMutexLocker lock(&m_mutex);
    m_running = false;
    m_panel = nullptr;
}

bool CameraSetParameter::zoomIn() const
{
    QMutexLocker lock(&m_mutex);
    return m_zoomIn;
}

void CameraSetParameter::slotSetParameter(CameraParameterType parameterType)
{
    if (!m_running) {
        QMutexLocker lock(&m_mutex);
        m_panel = nullptr;
        return;
    }
    while (m_running) {
        if (parameterType != ZoomStepRepeat) {
            eventLoopDelay(m_periodMs);
            continue;
        }
        {
            QMutexLocker lock(&m_mutex);
            // The panel is only tested, never touched: the step is its own.
            if (m_panel)
                Q_EMIT signalZoomStep(m_zoomIn);
        }
        eventLoopDelay(m_periodMs);
    }
    QMutexLocker lock(&m_mutex);
    m_panel = nullptr;
}

#include "moc_CameraSetParameter.cpp"
