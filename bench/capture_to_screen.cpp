// Capture-to-screen benchmark: a paced 30 fps simulated MJPEG camera read by
// UvcCamera, pumped by CameraPlayThread and shown by an OpenGLVideoWidget
// with every correction on, wired as the main window wires them (frames
// queued to the view, the view's renderDone back to the thread). For
// 1920x1080 and 3840x2160 it prints the frames the camera delivered, the
// frames painted, the shown frame rate, the latency from each frame's
// capture stamp to the end of its paint (glFinish included), and the
// capture thread's CPU time per frame. Needs a display: run under xvfb-run.
#include <QApplication>
#include "BenchCamera.h"
#include "BenchCorrections.h"
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSharedPointer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "camera/UvcCamera.h"
#include "video/CameraPlayThread.h"
#include "video/OpenGLVideoWidget.h"
#include "frame/RGB24Buffer.h"
#include "video/Renderer.h"

namespace {

constexpr int WarmUpMs = 1500;
constexpr int MeasureMs = 6000;
constexpr double FrameIntervalMs = 1000.0 / 30.0;

std::int64_t wallUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// UvcCamera that counts delivered frames and samples the CPU time of the
// thread that reads it (the capture thread).
class CountingCamera : public UvcCamera
{
public:
    VideoFrame readFrame() override
    {
        VideoFrame f = UvcCamera::readFrame();
        const double cpu = threadCpuMs();
        if (firstCpuMs.load() < 0)
            firstCpuMs = cpu;
        lastCpuMs = cpu;
        if (!f.isEmpty())
            ++frames;
        return f;
    }
    std::atomic<int> frames{0};
    std::atomic<double> firstCpuMs{-1};
    std::atomic<double> lastCpuMs{0};
};

// The view, noting when each handed frame's paint has finished.
class TimedView : public OpenGLVideoWidget
{
public:
    TimedView()
        : OpenGLVideoWidget(nullptr, true, true)
    {
    }
    void present(const VideoFrame &frame)
    {
        m_givenStamp = frame.timestampUs();
        onFrame(frame);
    }
    void reset()
    {
        latenciesMs.clear();
        painted = 0;
    }

    std::vector<double> latenciesMs;
    int painted = 0;

protected:
    void paintGL() override
    {
        OpenGLVideoWidget::paintGL();
        if (m_givenStamp == 0 || m_givenStamp == m_paintedStamp)
            return;
        QOpenGLContext::currentContext()->functions()->glFinish();
        latenciesMs.push_back((wallUs() - m_givenStamp) / 1000.0);
        m_paintedStamp = m_givenStamp;
        ++painted;
    }

private:
    std::int64_t m_givenStamp = 0;
    std::int64_t m_paintedStamp = 0;
};

bool simulatedCamera(int width, int height, std::string &path)
{
    bench::useSimulatedCamera(width, height, "", "capture_to_screen");
    DeviceList list{};
    if (ktcam_enum_devices(&list) != KTCAM_OK || list.count < 1)
        return false;
    path = list.devices[0].path;
    return true;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * (v.size() - 1) + 0.5))];
}

void spin(QApplication &app, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        app.processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type >= QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    UvcCamera::initSdk();
    ktcam_log_set_level(4);

    std::printf("%-10s %6s %7s %7s %8s %8s %8s %8s %8s %10s\n", "size", "read", "painted", "shown", "fps", "lat avg",
                "lat p50", "lat p95", "lat max", "cpu/frame");
    std::printf("%-10s %6s %7s %7s %8s %8s %8s %8s %8s %10s\n", "", "", "", "", "", "ms", "ms", "ms", "ms", "ms");
    for (const auto &size : {std::pair<int, int>{1920, 1080}, std::pair<int, int>{3840, 2160}}) {
        std::string path;
        if (!simulatedCamera(size.first, size.second, path)) {
            std::fprintf(stderr, "no simulated camera at %dx%d\n", size.first, size.second);
            continue;
        }
        QSharedPointer<CountingCamera> camera(new CountingCamera);
        CameraOpenParams params;
        params.usb.uniqueName = QString::fromStdString(path);
        params.usb.resolution = CameraResolution(size.first, size.second);
        params.usb.format = StreamFormatMjpeg;
        params.usb.fps = 30;
        params.usb.ignoreSystemCheck = 1;
        camera->setOpenParams(params);
        if (!camera->connectCamera(params)) {
            std::fprintf(stderr, "cannot connect the simulated camera\n");
            continue;
        }

        TimedView view;
        view.resize(1280, 720);
        view.show();
        while (!view.renderer()->isInitialized())
            app.processEvents();
        view.onStart();
        bench::correctionsOn(view, size.first, size.second);

        CameraPlayThread thread;
        thread.setCaptureCamera(camera);
        QObject::connect(&thread, &CameraPlayThread::putVideoFrame, &view,
                         [&view](VideoFrame frame, int) { view.present(frame); });
        QObject::connect(&view, &OpenGLVideoWidget::renderDone, &thread, &CameraPlayThread::onFrameRendered);
        QString lastFps;
        QObject::connect(&thread, &CameraPlayThread::sendFps, &view, [&lastFps](QString fps) { lastFps = fps; });
        thread.setRunning(true);
        thread.start();

        // The simulated camera encodes its pattern before it streams; the
        // warm-up starts with its first frame.
        QElapsedTimer opening;
        opening.start();
        while (camera->frames.load() == 0 && opening.elapsed() < 120000)
            spin(app, 20);
        spin(app, WarmUpMs);
        view.reset();
        const int framesBefore = camera->frames.load();
        const double cpuBefore = camera->lastCpuMs.load();
        QElapsedTimer window;
        window.start();
        spin(app, MeasureMs);
        const double seconds = window.elapsed() / 1000.0;
        const int read = camera->frames.load() - framesBefore;
        const double cpuMs = camera->lastCpuMs.load() - cpuBefore;
        const int painted = view.painted;
        const std::vector<double> lat = view.latenciesMs;

        thread.setRunning(false);
        thread.quit();
        thread.wait();

        double sum = 0;
        for (double l : lat)
            sum += l;
        std::printf("%4dx%-5d %6d %7d %6.1f%% %8.2f %8.2f %8.2f %8.2f %8.2f %10.3f\n", size.first, size.second, read,
                    painted, read ? 100.0 * painted / read : 0.0, painted / seconds,
                    lat.empty() ? 0.0 : sum / lat.size(), percentile(lat, 0.5), percentile(lat, 0.95),
                    lat.empty() ? 0.0 : *std::max_element(lat.begin(), lat.end()), read ? cpuMs / read : 0.0);
        std::printf("           capture thread's own figure: %s fps; one frame interval is %.1f ms\n",
                    qPrintable(lastFps), FrameIntervalMs);
    }
    UvcCamera::destroySdk();
    return 0;
}
