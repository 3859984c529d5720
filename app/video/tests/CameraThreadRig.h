// Test helper: a USB camera (or a test subclass of it) connected to a
// simulated device and living on a thread of its own, where it is deleted.
#pragma once

#include "camera/CameraOpenParams.h"
#include "camera/CameraResolution.h"
#include "camera/CameraTypes.h"

#include <QMetaObject>
#include <QSharedPointer>
#include <QString>
#include <QThread>

template <class Camera>
struct CameraThreadRig
{
    CameraThreadRig(const QString &path, int width, int height)
    {
        auto *cam = new Camera;
        params.usb.uniqueName = path;
        params.usb.resolution = CameraResolution(width, height);
        params.usb.format = StreamFormatMjpeg;
        params.usb.fps = 30;
        params.usb.ignoreSystemCheck = 1;
        cam->setOpenParams(params);
        connected = cam->connectCamera(params);
        cam->moveToThread(&thread);
        thread.start();
        camera = QSharedPointer<Camera>(cam, [](Camera *c) {
            QMetaObject::invokeMethod(
                c, [c] { delete c; }, Qt::BlockingQueuedConnection);
        });
    }
    ~CameraThreadRig()
    {
        camera.reset();
        thread.quit();
        thread.wait();
    }

    CameraOpenParams params;
    bool connected = false;
    QThread thread;
    QSharedPointer<Camera> camera;
};
