// CameraGetParameter: the poll loop and the reads queued into the camera.
#include "camsettings/CameraGetParameter.h"

#include "camera/BaseCamera.h"
#include "foundation/Utilities.h"

CameraGetParameter::CameraGetParameter(QObject *parent)
    : QObject(parent)
    , m_guard(std::make_shared<Guard>())
{
    m_guard->target = this;
}

CameraGetParameter::~CameraGetParameter()
{
    releaseCamera();
    QMutexLocker lock(&m_guard->mutex);
    m_guard->target = nullptr;
}

void CameraGetParameter::setCamera(const QSharedPointer<BaseCamera> &camera)
{
    QMutexLocker lock(&m_mutex);
    disconnect(m_read);
    m_camera = camera;
    if (!camera)
        return;
    // The camera is the context: the read runs on its thread, and the
    // connection ends with it.
    BaseCamera *cam = camera.data();
    std::shared_ptr<Guard> guard = m_guard;
    m_read = connect(this, &CameraGetParameter::readRequested, cam, [cam, guard] {
        int value = 0;
        cam->onGetZoomRelativeValue(value);
        QMutexLocker targetLock(&guard->mutex);
        if (guard->target)
            Q_EMIT guard->target->signalCameraGetParameter(ZoomRelativePositionPoll, value);
    });
}

void CameraGetParameter::releaseCamera()
{
    QMutexLocker lock(&m_mutex);
    disconnect(m_read);
    m_camera.clear();
}

bool CameraGetParameter::hasCamera() const
{
    QMutexLocker lock(&m_mutex);
    return !m_camera.isNull();
}

void CameraGetParameter::slotGetParameter(CameraParameterType parameterType)
{
    if (parameterType != ZoomRelativePositionPoll)
        return;
    while (m_running) {
        {
            QMutexLocker lock(&m_mutex);
            if (!m_camera.isNull())
                Q_EMIT readRequested();
        }
        // A local event loop, so queued start and stop requests keep coming in.
        eventLoopDelay(m_periodMs);
    }
    releaseCamera();
}

#include "moc_CameraGetParameter.cpp"
