// Test helper: a shown video-mode VideoWidget fed by a camera through a
// capture thread, wired as the main window wires a live tab.
#pragma once

#include <QSharedPointer>
#include <QSignalSpy>
#include <QtTest>

#include "camera/UvcCamera.h"
#include "video/CameraPlayThread.h"
#include "video/OpenGLVideoWidget.h"
#include "video/RecordingFeed.h"
#include "video/Renderer.h"
#include "view/VideoWidget.h"
#include "testsupport/SimulatedCameras.h"

// A shown live tab fed by the simulated camera through a capture thread,
// wired as the main window wires it; frames flow once start() returned.
struct LiveTab
{
    LiveTab(const QSharedPointer<UvcCamera> &camera, QSize size)
        : widget(nullptr, true)
    {
        widget.resize(size);
        widget.show();
        thread.setCaptureCamera(camera);
        QObject::connect(&thread, &CameraPlayThread::putVideoFrame, &widget,
                         [this](VideoFrame frame, int) { widget.relayoutRegions(frame); });
        QObject::connect(&widget, &VideoWidget::renderDone, &thread, &CameraPlayThread::onFrameRendered);
        QObject::connect(&thread, &CameraPlayThread::sendFrameForRecording, RecordingFeed::of(widget.recorder()),
                         &RecordingFeed::onCameraFrame, Qt::DirectConnection);
    }
    // False when the view did not come up or no frames were rendered.
    bool start(QSignalSpy &rendered)
    {
        if (!QTest::qWaitForWindowExposed(&widget))
            return false;
        widget.onStart();
        if (!QTest::qWaitFor([this] { return widget.openGLVideoWidget()->renderer()->isInitialized(); }, 10000))
            return false;
        thread.setRunning(true);
        thread.start();
        while (rendered.count() < 3) {
            if (!rendered.wait(10000))
                return false;
        }
        return true;
    }
    ~LiveTab() { stop(); }
    bool stop()
    {
        thread.setRunning(false);
        return thread.wait(5000);
    }

    VideoWidget widget;
    CameraPlayThread thread;
};
