// UnclosedCameraSaver: keeps the camera object of a camera thread that had
// to be terminated, so that the object is not destroyed under a thread
// that may have been stopped in the middle of a call. The main window owns
// the savers and drops them before the camera libraries shut down.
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
