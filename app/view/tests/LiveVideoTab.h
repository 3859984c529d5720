// Test helper: a shown video-mode VideoWidget fed by a camera through a
// capture thread, wired as the main window wires a live tab.
#pragma once

#include <QDir>
#include <QFile>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QtTest>

#include "camera/UvcCamera.h"
#include "video/CameraPlayThread.h"
#include "video/OpenGLVideoWidget.h"
#include "video/Renderer.h"
#include "view/VideoWidget.h"
#include "ktcam.h"

// Points ktcam at a list of one simulated camera (MJPEG 640 x 480 at 30 fps)
// written into dir, starts the SDK and gives the camera's device path;
// empty when any step failed. The caller ends the SDK.
inline QString startSimulatedCamera(const QString &dir, const char *name, const char *pid, const char *port)
{
    const QString json = QDir(dir).filePath(QStringLiteral("cameras.json"));
    QFile file(json);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QStringLiteral(R"({"cameras": [
      {"name": "%1", "vid": "3e51", "pid": "%2", "port": "%3", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}]}]})")
                   .arg(QLatin1String(name), QLatin1String(pid), QLatin1String(port))
                   .toUtf8());
    file.close();
    qputenv("KTCAM_SIMULATED_CAMERAS", json.toUtf8());
    if (UvcCamera::initSdk() != 0)
        return QString();
    DeviceList list{};
    if (ktcam_enum_devices(&list) != KTCAM_OK || list.count != 1)
        return QString();
    return QString::fromUtf8(list.devices[0].path);
}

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
