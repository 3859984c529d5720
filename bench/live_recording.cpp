// Recording in the running program: a paced 30 fps simulated MJPEG camera
// read by UvcCamera, pumped by CameraPlayThread into a live VideoWidget (its
// scene, its OpenGL view and its recorder), wired as the main window wires a
// live tab, with a watermark line on. Each size records for a few seconds
// twice: fed from the camera's frames (as the program records) and, beside
// it, fed from the view's read-back (how it recorded before). Prints the
// frames the camera delivered during the recording, the frames the view
// drew, and the frames in the file as ffprobe -count_frames counts them.
// Needs a display: run under xvfb-run; `taskset -c 0,1` for two cores.
//   bench_live_recording [seconds]
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSharedPointer>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <string>

#include "BenchCamera.h"
#include "camera/UvcCamera.h"
#include "video/CameraPlayThread.h"
#include "video/OpenGLVideoWidget.h"
#include "video/RecordingFeed.h"
#include "video/Renderer.h"
#include "video/VideoRecorder.h"
#include "view/VideoWidget.h"

namespace {

class CountingCamera : public UvcCamera
{
public:
    VideoFrame readFrame() override
    {
        VideoFrame f = UvcCamera::readFrame();
        if (!f.isEmpty() && counting.load())
            ++frames;
        return f;
    }
    std::atomic<bool> counting{false};
    std::atomic<int> frames{0};
};

void spin(QApplication &app, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        app.processEvents(QEventLoop::AllEvents, 5);
}

int countFrames(const QString &file)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                            "stream=nb_read_frames", "-of", "csv=p=0", file});
    if (!probe.waitForFinished(120000))
        return -1;
    bool ok = false;
    const int n = probe.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? n : -1;
}

struct Figures
{
    int delivered = 0;
    int drawn = 0;
    int recorded = 0;
};

Figures record(QApplication &app, int width, int height, bool fromCamera, int seconds, const QString &file)
{
    Figures figures;
    bench::useSimulatedCamera(width, height, "", "live_recording");
    DeviceList list{};
    if (ktcam_enum_devices(&list) != KTCAM_OK || list.count < 1) {
        std::fprintf(stderr, "no simulated camera at %dx%d\n", width, height);
        return figures;
    }
    QSharedPointer<CountingCamera> camera(new CountingCamera);
    CameraOpenParams params;
    params.usb.uniqueName = QString::fromLatin1(list.devices[0].path);
    params.usb.resolution = CameraResolution(width, height);
    params.usb.format = StreamFormatMjpeg;
    params.usb.fps = 30;
    params.usb.ignoreSystemCheck = 1;
    camera->setOpenParams(params);
    if (!camera->connectCamera(params)) {
        std::fprintf(stderr, "cannot connect the simulated camera\n");
        return figures;
    }

    VideoWidget widget(nullptr, true);
    widget.resize(1280, 760);
    widget.show();
    widget.onStart();
    OpenGLVideoWidget *gl = widget.openGLVideoWidget();
    while (!gl->renderer()->isInitialized())
        app.processEvents();
    CameraPlayThread thread;
    thread.setCaptureCamera(camera);
    QObject::connect(&thread, &CameraPlayThread::putVideoFrame, &widget,
                     [&widget](VideoFrame frame, int) { widget.relayoutRegions(frame); });
    QObject::connect(&widget, &VideoWidget::renderDone, &thread, &CameraPlayThread::onFrameRendered);
    int drawn = 0;
    QObject::connect(&widget, &VideoWidget::renderDone, [&drawn] { ++drawn; });
    if (fromCamera) {
        QObject::connect(&thread, &CameraPlayThread::sendFrameForRecording, RecordingFeed::of(widget.recorder()),
                         &RecordingFeed::onCameraFrame, Qt::DirectConnection);
    } else {
        // The view's read-back instead of the camera's frames.
        QObject::connect(gl, &OpenGLVideoWidget::sendFrameForRecording, widget.recorder(), &VideoRecorder::encodeFrame);
        QObject::connect(&widget, &VideoWidget::startRecording, gl, &OpenGLVideoWidget::onStartRecording);
        QObject::connect(&widget, &VideoWidget::stopRecording, gl, &OpenGLVideoWidget::onStopRecording);
    }
    RenderTextInfo text;
    text.id = 0;
    text.text = QStringLiteral("2026/12/31 01:02:03");
    text.enabled = true;
    text.color = Qt::white;
    Q_EMIT widget.updateWatermarkText(text);

    thread.setRunning(true);
    thread.start();
    QElapsedTimer opening;
    opening.start();
    while (drawn == 0 && opening.elapsed() < 120000)
        spin(app, 20);
    spin(app, 1500);

    // Counted from the start asked for to the stop: a frame that comes
    // before the recorder is ready counts against it.
    camera->counting = true;
    const int drawnBefore = drawn;
    widget.onStartRecording(file);
    spin(app, seconds * 1000);
    camera->counting = false;
    figures.drawn = drawn - drawnBefore;
    figures.delivered = camera->frames.load();
    widget.onStopRecording();
    QMetaObject::invokeMethod(widget.recorder(), [] {}, Qt::BlockingQueuedConnection);
    thread.setRunning(false);
    thread.wait();
    figures.recorded = countFrames(file);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type >= QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10;
    UvcCamera::initSdk();
    ktcam_log_set_level(4);
    QTemporaryDir dir;
    std::printf("recording in a live tab, 30 fps camera, %d s; frames in the file (ffprobe -count_frames) against the "
                "camera's\n",
                seconds);
    std::printf("%-10s %-18s %9s %7s %9s %7s %10s\n", "size", "recorder fed by", "camera", "drawn", "recorded",
                "ratio", "target");
    for (const auto &size : {std::pair<int, int>{1920, 1080}, std::pair<int, int>{1280, 720}}) {
        for (bool fromCamera : {true, false}) {
            const QString file = dir.filePath(QStringLiteral("rec_%1_%2.mp4").arg(size.first).arg(fromCamera));
            const Figures f = record(app, size.first, size.second, fromCamera, seconds, file);
            const double ratio = f.delivered > 0 ? double(f.recorded) / f.delivered : 0.0;
            std::printf("%4dx%-5d %-18s %9d %7d %9d %7.3f %10s\n", size.first, size.second,
                        fromCamera ? "camera frames" : "view read-back", f.delivered, f.drawn, f.recorded, ratio,
                        fromCamera ? (ratio >= 0.98 ? ">=0.98 met" : "NOT met") : "(before)");
        }
    }
    UvcCamera::destroySdk();
    return 0;
}
