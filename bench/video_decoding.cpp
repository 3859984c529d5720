// Decoding benchmark of the video file player: a generated 1920x1080 H.264 +
// AAC file decoded through VideoPlayWork's own path (packets read, decoded,
// pictures copied into I420 frames, sound converted to 16-bit PCM) without
// pacing, beside `ffmpeg -i FILE -f null -` on the same file in the same
// run; prints frames per second of both and the ratio. Bound to the first
// two cores unless --all-cores.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "BenchTools.h"
#include "video/VideoPlayWork.h"

namespace {

// Decodes the whole file as the pacing loops would, but back to back.
double decodeWithWorker(const QString &file, int *pictures)
{
    VideoPlayWork worker;
    worker.setFilePath(file);
    int count = 0;
    QObject::connect(&worker, &VideoPlayWork::signalSendVideoFrame, &worker, [&count](VideoFrame) { ++count; },
                     Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    if (!worker.openInput())
        return 0;
    AVPacket *packet = av_packet_alloc();
    for (;;) {
        const int kind = worker.readPacket(packet);
        if (kind < -1)
            break;
        if (kind >= 0)
            worker.decodePacket(packet, kind == 1);
        av_packet_unref(packet);
    }
    worker.drainDecoders();
    av_packet_free(&packet);
    const double seconds = timer.nsecsElapsed() / 1e9;
    *pictures = count;
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::bindToTwoCores(app.arguments());
    const QString dir = QDir::tempPath() + "/orvant_bench_decoding";
    QDir().mkpath(dir);
    const QString file = dir + "/clip.mp4";
    std::printf("generating the test file...\n");
    if (bench::timeFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=10", "-f", "lavfi",
              "-i", "sine=frequency=440:sample_rate=48000:duration=10", "-ac", "2", "-c:v", "libx264", "-preset",
              "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", file}) <= 0)
        return 1;
    const int frames = 300;
    for (int round = 0; round < 2; ++round) {
        int pictures = 0;
        const double ours = decodeWithWorker(file, &pictures);
        const double theirs = bench::timeFfmpeg({"-v", "error", "-i", file, "-f", "null", "-"});
        if (theirs <= 0)
            return 1;
        std::printf("1920x1080 H.264+AAC: VideoPlayWork %.1f fps (%d pictures), ffmpeg -f null %.1f fps, ratio %.3f\n",
                    pictures / ours, pictures, frames / theirs, (pictures / ours) / (frames / theirs));
    }
    return 0;
}
