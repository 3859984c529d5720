// UnclosedCameraSaver: keeps the camera object of a camera thread that was
// still busy with a call when its camera closed, so that the object is not
// destroyed under that call. Its parent (the busy thread's object, deleted
// once the thread has ended, or the main window) drops it, at the latest
// before the camera libraries shut down.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "camera/BaseCamera.h"

class UnclosedCameraSaver : public QObject
{
public:
    // The object name by which the owner finds its savers.
    static constexpr const char *Name = "UnclosedCameraSaver";

    UnclosedCameraSaver(const QSharedPointer<BaseCamera> &camera, QObject *parent)
        : QObject(parent)
        , m_camera(camera)
    {
        setObjectName(QLatin1String(Name));
    }

    QSharedPointer<BaseCamera> camera() const { return m_camera; }

private:
    QSharedPointer<BaseCamera> m_camera;
};
