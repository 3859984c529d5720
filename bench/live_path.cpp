// Live path benchmark: frames from the simulated camera through the C
// interface, turned into VideoFrames, then per frame uploaded, corrected in
// pass 1 (flat field, black balance, stretch, dye on), scaled in pass 2 and
// read back through the recording pixel buffers, at 1920x1080 and
// 3840x2160. Prints frames per second and ms per frame of the render path,
// and ms per frame of the frame construction from the camera record.
// Needs a display: run under xvfb-run.
#include <QApplication>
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
    const std::string json = std::string("{\"cameras\": [{\"name\": \"Bench\", \"vid\": \"3e51\", \"pid\": \"2223\", ")
        + "\"unpaced\": true, \"patternPeriod\": 60, \"mjpegSubsampling\": \"420\", \"capabilities\": "
        + "[{\"format\": \"mjpeg\", \"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height)
        + ", \"fps\": [30]}]}]}";
    const std::string path = "/tmp/orvant_live_path_" + std::to_string(width) + ".json";
    std::ofstream(path) << json;
    setenv("KTCAM_SIMULATED_CAMERAS", path.c_str(), 1);

    std::vector<VideoFrame> frames;
    DeviceList list{};
    CameraHandle *h = nullptr;
    if (ktcam_enum_devices(&list) != KTCAM_OK || list.count < 1 || ktcam_open(list.devices[0].path, &h) != KTCAM_OK)
        return frames;
    CaptureContext ctx{};
    std::snprintf(ctx.deviceName, sizeof ctx.deviceName, "%s", list.devices[0].path);
    ctx.width = width;
    ctx.height = height;
    ctx.format = KTCAM_CAPTURE_MJPEG;
    ctx.outputFormat = KTCAM_PIXEL_YUV420P;
    ctx.fps = 30;
    if (ktcam_set_capture_context(h, &ctx) != KTCAM_OK) {
        ktcam_close(h);
        return frames;
    }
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

void correctionsOn(OpenGLVideoWidget &view, int width, int height)
{
    auto average = RGB24Buffer::Create(width, height);
    for (int y = 0; y < height; ++y)
        memset(average->MutableData() + std::size_t(y) * average->Stride(), 100 + (y * 100) / height,
               std::size_t(3 * width));
    view.onSetFFCAverageFrame(VideoFrame(average, 0));
    view.onSetFFCStatus(true);
    view.onSetBlackBalance(0.02f, 0.02f, 0.02f);
    view.onSetHistogramBoundaries({{0, 10, 240}, {1, 10, 240}, {2, 10, 240}}, 255);
    view.onSetHistogramStatus(true);
    view.onSetDye(true, 1.0f, 0.9f, 1.1f);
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
        correctionsOn(view, size.first, size.second);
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
