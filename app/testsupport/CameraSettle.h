// Test helper: settleCamera(camera) returns once every call queued to the
// camera object before it has run on the camera's own thread and the answers
// it queued back have been delivered. Three rounds, since an answer may ask
// the camera again; camera() is asked each round (it may go meanwhile).
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include "camera/BaseCamera.h"

template <typename CameraOf>
void settleCamera(CameraOf camera)
{
    for (int round = 0; round < 3; ++round) {
        if (BaseCamera *c = camera())
            QMetaObject::invokeMethod(
                c, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }
}
