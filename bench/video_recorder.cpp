// Recording benchmark of the program's own recorder: synthetic 1920x1080 and
// 3840x2160 I420 frames recorded through VideoRecorder (H264Encoder with
// libx264, MP4 muxing) beside the ffmpeg tool's libx264 encode of the very
// same raw frames with the same settings, in the same run; prints frames per
// second, CPU seconds per frame, the bit rate of both files, the ratios and
// the dropped frames, then records 1920x1080 paced at
// 60 fps to show whether it keeps up in real time. The process (and the
// ffmpeg it starts) is bound to the first two cores unless --all-cores.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchTools.h"
#include "foundation/SettingIni.h"
#include "video/H264Encoder.h"
#include "frame/I420Buffer.h"
#include "video/VideoRecorder.h"

namespace {

constexpr int kDistinctFrames = 30;

// Moving diagonal bands, different in every frame.
std::vector<VideoFrame> makeFrames(int width, int height)
{
    std::vector<VideoFrame> frames;
    for (int i = 0; i < kDistinctFrames; ++i) {
        auto buffer = I420Buffer::Create(width, height);
        for (int y = 0; y < height; ++y) {
            std::uint8_t *row = buffer->MutableDataY() + std::size_t(y) * buffer->StrideY();
            for (int x = 0; x < width; ++x)
                row[x] = std::uint8_t(((x + y + i * 9) >> 2) * 7 + ((x * y) >> 12));
        }
        for (int y = 0; y < buffer->ChromaHeight(); ++y) {
            std::memset(buffer->MutableDataU() + std::size_t(y) * buffer->StrideU(), 100 + (y + i) % 60,
                        buffer->StrideU());
            std::memset(buffer->MutableDataV() + std::size_t(y) * buffer->StrideV(), 140 + (y / 4) % 50,
                        buffer->StrideV());
        }
        frames.emplace_back(buffer, 0);
    }
    return frames;
}

VideoCodecInfo codecInfo(int width, int height)
{
    VideoCodecInfo info;
    info.width = width;
    info.height = height;
    info.fps = 60;
    const bool large = qint64(width) * height > 2073600;
    info.qp = large ? 32 : 27;
    info.crf = large ? 28.0f : 25.0f;
    info.bit_rate = 2 * (large ? 60000000 : 15000000);
    info.gopSize() = 30;
    return info;
}

// Frames through the recorder; the producer waits while the queue is full
// (unpaced) or hands frames at 60 fps whatever the encoder does (paced).
struct RecorderRun
{
    double seconds = 0;
    double cpuSeconds = 0;
    std::int64_t dropped = 0;
};


// Mbit/s of a file holding count frames at 60 fps.
double megabitsPerSecond(const QString &path, int count)
{
    return QFileInfo(path).size() * 8.0 / (count / 60.0) / 1e6;
}

RecorderRun runRecorder(const std::vector<VideoFrame> &frames, int count, bool paced, const QString &path)
{
    VideoRecorder recorder;
    recorder.setFilePath(path);
    recorder.initEncoder(codecInfo(frames[0].width(), frames[0].height()));
    auto *encoder = dynamic_cast<H264Encoder *>(recorder.encoder());
    if (!encoder) {
        std::fprintf(stderr, "no encoder\n");
        return {};
    }
    recorder.start();
    const std::int64_t droppedBefore = H264Encoder::droppedFrames();
    const double cpu0 = bench::processCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const std::int64_t base = 1700000000000000LL;
    for (int i = 0; i < count; ++i) {
        if (paced)
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(i * 1000000LL / 60));
        else
            while (encoder->queuedFrames() >= 5)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        VideoFrame frame = frames[std::size_t(i % kDistinctFrames)];
        frame.setTimestampUs(base + std::int64_t(i) * 1000000 / 60);
        recorder.encodeFrame(frame);
    }
    recorder.stop();
    RecorderRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.cpuSeconds = bench::processCpuSeconds() - cpu0;
    run.dropped = H264Encoder::droppedFrames() - droppedBefore;
    return run;
}

// The same frames as one raw file that ffmpeg loops over.
bool writeRaw(const std::vector<VideoFrame> &frames, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const VideoFrame &frame : frames) {
        auto yuv = frame.videoFrameBuffer()->ToI420();
        for (int y = 0; y < yuv->height(); ++y)
            file.write(reinterpret_cast<const char *>(yuv->DataY() + y * yuv->StrideY()), yuv->width());
        for (int y = 0; y < yuv->ChromaHeight(); ++y)
            file.write(reinterpret_cast<const char *>(yuv->DataU() + y * yuv->StrideU()), yuv->ChromaWidth());
        for (int y = 0; y < yuv->ChromaHeight(); ++y)
            file.write(reinterpret_cast<const char *>(yuv->DataV() + y * yuv->StrideV()), yuv->ChromaWidth());
    }
    return true;
}

double runFfmpeg(int width, int height, int count, const QString &raw, const QString &out)
{
    const VideoCodecInfo info = codecInfo(width, height);
    const QStringList args{"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s",
                           QString("%1x%2").arg(width).arg(height), "-r", "60", "-stream_loop",
                           QString::number(count / kDistinctFrames), "-i", raw, "-frames:v", QString::number(count),
                           "-c:v", "libx264", "-preset", "ultrafast", "-profile:v", "baseline", "-crf",
                           QString::number(double(info.crf)), "-g", "30", "-bf", "0", out};
    return bench::timeFfmpeg(args);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::bindToTwoCores(app.arguments());
    // Hardware probes would only fail here; the software encoder is measured.
    SettingIni::instance()->setRecordProperty(RecordProperty::HardwareEncoding, false);
    const QString dir = QDir::tempPath() + "/orvant_bench_recorder";
    QDir().mkpath(dir);

    struct Case
    {
        int width, height, count;
    };
    for (const Case c : {Case{1920, 1080, 240}, Case{3840, 2160, 120}}) {
        const std::vector<VideoFrame> frames = makeFrames(c.width, c.height);
        const QString raw = dir + "/frames.yuv";
        if (!writeRaw(frames, raw))
            return 1;
        const RecorderRun ours = runRecorder(frames, c.count, false, dir + "/ours.mp4");
        const double childCpu0 = bench::childrenCpuSeconds();
        const double theirs = runFfmpeg(c.width, c.height, c.count, raw, dir + "/ffmpeg.mp4");
        const double theirCpu = bench::childrenCpuSeconds() - childCpu0;
        const double oursFps = c.count / ours.seconds;
        const double theirFps = theirs > 0 ? c.count / theirs : 0;
        const double oursMbit = megabitsPerSecond(dir + "/ours.mp4", c.count);
        const double theirMbit = megabitsPerSecond(dir + "/ffmpeg.mp4", c.count);
        const double oursCpuMs = 1000.0 * ours.cpuSeconds / c.count;
        const double theirCpuMs = 1000.0 * theirCpu / c.count;
        std::printf("%dx%d: VideoRecorder %.1f fps, ffmpeg -c:v libx264 %.1f fps, ratio %.3f, dropped %lld\n",
                    c.width, c.height, oursFps, theirFps, theirFps > 0 ? oursFps / theirFps : 0.0,
                    static_cast<long long>(ours.dropped));
        std::printf("%dx%d: CPU per frame VideoRecorder %.2f ms, ffmpeg %.2f ms, ratio %.3f\n", c.width, c.height,
                    oursCpuMs, theirCpuMs, theirCpuMs > 0 ? oursCpuMs / theirCpuMs : 0.0);
        std::printf("%dx%d: bit rate VideoRecorder %.2f Mbit/s, ffmpeg %.2f Mbit/s, ratio %.3f\n", c.width, c.height,
                    oursMbit, theirMbit, theirMbit > 0 ? oursMbit / theirMbit : 0.0);
        QFile::remove(raw);
    }
    const std::vector<VideoFrame> frames = makeFrames(1920, 1080);
    const int count = 600;
    const RecorderRun paced = runRecorder(frames, count, true, dir + "/paced.mp4");
    std::printf("1920x1080 paced at 60 fps: %d frames in %.2f s, dropped %lld (%s)\n", count, paced.seconds,
                static_cast<long long>(paced.dropped), paced.dropped == 0 ? "real time" : "NOT real time");
    return 0;
}
