// Live path benchmark: frames from the simulated camera through the C
// interface, turned into VideoFrames, then per frame uploaded, corrected in
// pass 1 (flat field, black balance, stretch, dye on), scaled in pass 2 and
// read back through the recording pixel buffers, at 1920x1080 and
// 3840x2160. Prints frames per second and ms per frame of the render path,
// and ms per frame of the frame construction from the camera record.
// Needs a display: run under xvfb-run.
#include <QApplication>
#include "BenchCamera.h"
#include "BenchCorrections.h"
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ktcam.h"
#include "video/OpenGLVideoWidget.h"
#include "video/RGB24Buffer.h"
#include "video/Renderer.h"
#include "video/VideoFrameConversions.h"

namespace {

constexpr int SourceFrames = 8;
constexpr int RenderFrames = 60;

// Frames from an unpaced simulated camera of the given size, and the mean
// time one record took to become a VideoFrame.
std::vector<VideoFrame> captureFrames(int width, int height, double &makeMs)
{
    bench::useSimulatedCamera(width, height, "\"unpaced\": true, ", "live_path");
    std::vector<VideoFrame> frames;
    CameraHandle *h = bench::openMjpegCapture(width, height);
    if (!h)
        return frames;
    double total = 0;
    while (int(frames.size()) < SourceFrames) {
        SdkFrame f{};
        if (ktcam_read_frame(h, &f) != KTCAM_OK) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        QElapsedTimer t;
        t.start();
        VideoFrame frame = makeVideoFrame(f);
        total += t.nsecsElapsed() / 1e6;
        ktcam_free_frame(&f);
        if (!frame.isEmpty())
            frames.push_back(frame);
    }
    makeMs = total / SourceFrames;
    ktcam_close(h);
    return frames;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ktcam_api_init();
    ktcam_log_set_level(4);

    std::printf("%-10s %10s %12s %14s %10s\n", "size", "fps", "ms/frame", "make ms/frame", "recorded");
    for (const auto &size : {std::pair<int, int>{1920, 1080}, std::pair<int, int>{3840, 2160}}) {
        double makeMs = 0;
        const std::vector<VideoFrame> frames = captureFrames(size.first, size.second, makeMs);
        if (frames.empty()) {
            std::fprintf(stderr, "no frames from the simulated camera at %dx%d\n", size.first, size.second);
            continue;
        }
        OpenGLVideoWidget view(nullptr, true, true);
        view.resize(1280, 720);
        view.show();
        while (!view.renderer()->isInitialized())
            app.processEvents();
        view.onStart();
        bench::correctionsOn(view, size.first, size.second);
        int recorded = 0;
        QObject::connect(&view, &OpenGLVideoWidget::sendFrameForRecording, [&](VideoFrame) { ++recorded; });
        view.onStartRecording();
        // Warm-up: resolution set-up and flat-field upload.
        for (int i = 0; i < 3; ++i) {
            view.onFrame(frames[std::size_t(i) % frames.size()]);
            view.repaint();
        }
        recorded = 0;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < RenderFrames; ++i) {
            view.onFrame(frames[std::size_t(i) % frames.size()]); // upload, pass 1, read-back
            view.repaint();                                        // pass 2
        }
        view.makeCurrent();
        QOpenGLContext::currentContext()->functions()->glFinish();
        view.doneCurrent();
        const double ms = t.nsecsElapsed() / 1e6 / RenderFrames;
        std::printf("%4dx%-5d %10.1f %12.2f %14.2f %10d\n", size.first, size.second, 1000.0 / ms, ms, makeMs,
                    recorded);
        view.onStopRecording();
    }
    ktcam_api_destroy();
    return 0;
}
