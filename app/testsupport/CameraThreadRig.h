// Test helpers: a camera living on a thread of its own, where it is deleted.
//  - CameraOnThread: the test keeps the camera and queues its calls to it.
//  - CameraThreadRig: a USB camera (or a test subclass of it) connected to a
//    simulated device, shared (with a capture thread, say).
#pragma once

#include "camera/CameraOpenParams.h"
#include "camera/CameraResolution.h"
#include "camera/CameraTypes.h"

#include <QMetaObject>
#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <QtTest>

template <class Camera>
struct CameraOnThread
{
    explicit CameraOnThread(Camera *camera)
        : cam(camera)
    {
        cam->moveToThread(&thread);
        thread.start();
    }
    ~CameraOnThread()
    {
        QMetaObject::invokeMethod(
            cam, [c = cam] { delete c; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    // Queues a call of the camera's slot.
    template <typename... Args>
    void call(const char *slot, Args... args)
    {
        QVERIFY2(QMetaObject::invokeMethod(cam, slot, Qt::QueuedConnection, args...), slot);
    }
    // Returns once every call queued before it has run on the camera's thread.
    void sync()
    {
        QMetaObject::invokeMethod(
            cam, [] {}, Qt::BlockingQueuedConnection);
    }
    // Runs f on the camera's thread and waits for it.
    template <typename F>
    void run(F f)
    {
        QMetaObject::invokeMethod(cam, f, Qt::BlockingQueuedConnection);
    }

    QThread thread;
    Camera *cam;
};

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
