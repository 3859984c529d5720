// CameraGetParameter: the zoom-position reader of the camera settings
// panel. While running it asks the camera for its relative zoom position
// every period and reports it. The camera is only ever read on its own
// thread: each read is a queued call into it, whose answer comes back
// through a guard, so a reply arriving after the reader is gone is dropped.
#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QWeakPointer>

#include <atomic>
#include <memory>

#include "camsettings/CameraParameterType.h"

class BaseCamera;

class CameraGetParameter : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 200;

    explicit CameraGetParameter(QObject *parent = nullptr);
    ~CameraGetParameter() override;

    // The camera to poll (GUI thread, before the start request).
    void setCamera(const QSharedPointer<BaseCamera> &camera);
    // Forgets the camera; pending reads of it report nothing.
    void releaseCamera();
    bool hasCamera() const;
    void setRunning(bool running) { m_running = running; }
    bool isRunning() const { return m_running; }
    void setPeriod(int ms) { m_periodMs = ms; }

public Q_SLOTS:
    void slotGetParameter(CameraParameterType parameterType);

Q_SIGNALS:
    void signalCameraGetParameter(CameraParameterType type, int value);
    // Internal: one read, delivered on the camera's thread.
    void readRequested();

private:
    struct Guard
    {
        QMutex mutex;
        CameraGetParameter *target = nullptr;
    };

    std::atomic<bool> m_running{false};
    std::atomic<int> m_periodMs{kPeriodMs};
    mutable QMutex m_mutex;
    QWeakPointer<BaseCamera> m_camera;
    QMetaObject::Connection m_read;
    std::shared_ptr<Guard> m_guard;
};
