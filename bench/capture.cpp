// Capture benchmark: the simulated camera streams MJPEG unpaced at 1920x1080
// and 3840x2160, read through the C interface; prints frames per second and
// CPU ms per frame beside FFmpeg's own single-thread decode of the very same
// packets, the ratio, and whether frames arrived in order without repeats.
// The library's decoder writes the next picture while its caller still holds
// the last one, so the FFmpeg loop the targets compare with does the same:
// it keeps each picture until the next is decoded. The loop that lets go of
// each picture before decoding the next (its one buffer stays in the cache)
// is printed beside it. Arguments: frames per run (at least 900), rounds.
#include <algorithm>
#include <chrono>
#include "BenchCamera.h"
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "ktcam.h"

namespace {

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Result
{
    double fps = 0, cpuMs = 0;
    int frames = 0, outOfOrder = 0, repeated = 0, gaps = 0;
};

// FFmpeg alone: decode the recorded packets again and again on one thread;
// with keepLast each picture is let go once the next one is decoded.
Result ffmpegDecode(const std::string &file, int frames, bool keepLast)
{
    std::vector<std::vector<uint8_t>> packets;
    std::ifstream in(file, std::ios::binary);
    uint32_t size = 0;
    while (in.read(reinterpret_cast<char *>(&size), sizeof size)) {
        std::vector<uint8_t> data(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        in.read(reinterpret_cast<char *>(data.data()), size);
        data.resize(size);
        packets.push_back(std::move(data));
    }
    Result r;
    if (packets.empty())
        return r;
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = 1; // the library's decoder runs with FFmpeg's default of one thread
    avcodec_open2(ctx, codec, nullptr);
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    AVFrame *last = av_frame_alloc();
    const double w0 = wallSeconds(), c0 = cpuSeconds();
    for (int i = 0; i < frames; ++i) {
        const auto &p = packets[static_cast<size_t>(i) % packets.size()];
        av_new_packet(pkt, static_cast<int>(p.size()));
        std::copy(p.begin(), p.end(), pkt->data);
        avcodec_send_packet(ctx, pkt);
        av_packet_unref(pkt);
        while (avcodec_receive_frame(ctx, frame) == 0) {
            ++r.frames;
            if (keepLast) {
                av_frame_unref(last);
                av_frame_move_ref(last, frame);
            } else {
                av_frame_unref(frame);
            }
        }
    }
    av_frame_unref(last);
    const double wall = wallSeconds() - w0, cpu = cpuSeconds() - c0;
    r.fps = r.frames / wall;
    r.cpuMs = 1000.0 * cpu / std::max(r.frames, 1);
    av_frame_free(&last);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return r;
}

Result libraryCapture(int width, int height, int frames, const std::string &record)
{
    bench::useSimulatedCamera(width, height, "\"unpaced\": true, \"recordPackets\": \"" + record + "\", ",
                              "capture");

    Result r;
    CameraHandle *h = bench::openMjpegCapture(width, height);
    if (!h)
        return r;
    const int warmUp = 30; // decoder and frame blocks settle
    const int64_t step = 10000000 / 30;
    int64_t lastPts = -1;
    double w0 = 0, c0 = 0;
    for (int got = 0; got < warmUp + frames;) {
        SdkFrame f{};
        if (ktcam_read_frame(h, &f) != KTCAM_OK) {
            // A fifth of the program's capture-thread poll (5 ms); the queue
            // of three frames outlasts it at any rate measured here. Each
            // wake-up is charged to the library's CPU time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (got == warmUp) {
            w0 = wallSeconds();
            c0 = cpuSeconds();
        }
        if (got >= warmUp && lastPts >= 0) {
            r.outOfOrder += f.pts < lastPts;
            r.repeated += f.pts == lastPts;
            r.gaps += f.pts > lastPts + step;
        }
        lastPts = f.pts;
        ++got;
        ktcam_free_frame(&f);
    }
    const double wall = wallSeconds() - w0, cpu = cpuSeconds() - c0;
    r.frames = frames;
    r.fps = frames / wall;
    r.cpuMs = 1000.0 * cpu / frames;
    ktcam_close(h);
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // At least 900 frames: shorter runs are dominated by start-up and noise.
    const int frames = std::max(argc > 1 ? std::atoi(argv[1]) : 900, 900);
    // The library and FFmpeg take turns, round by round, so that a drift of
    // the machine's speed within the run reaches both alike; each figure is
    // the median over the rounds, the ratios the medians of each round's.
    const int rounds = std::max(argc > 2 ? std::atoi(argv[2]) : 3, 1);
    ktcam_api_init();
    ktcam_log_set_level(4);
    std::printf("%d rounds of %d frames, library and FFmpeg in turn; medians\n", rounds, frames);
    std::printf("%-10s %10s %12s %12s %14s %7s  %s\n", "size", "ktcam fps", "ktcam cpu ms", "ffmpeg fps",
                "ffmpeg cpu ms", "ratio", "order");
    bool ok = true;
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        const std::string record = "/tmp/ktcam_bench_" + std::to_string(w) + ".mjpeg";
        std::vector<double> libFps, libCpu, ffFps, ffCpu, rateRatio, cpuRatio;
        Result lib;
        for (int round = 0; round < rounds; ++round) {
            lib = libraryCapture(w, h, frames, record);
            const Result ff = ffmpegDecode(record, frames, true);
            ok = ok && lib.outOfOrder == 0 && lib.repeated == 0;
            libFps.push_back(lib.fps);
            libCpu.push_back(lib.cpuMs);
            ffFps.push_back(ff.fps);
            ffCpu.push_back(ff.cpuMs);
            rateRatio.push_back(ff.fps > 0 ? lib.fps / ff.fps : 0);
            cpuRatio.push_back(ff.cpuMs > 0 ? lib.cpuMs / ff.cpuMs : 0);
        }
        const Result dropping = ffmpegDecode(record, frames, false);
        const double ratio = median(rateRatio), cpu = median(cpuRatio);
        std::printf("%4dx%-5d %10.1f %12.2f %12.1f %14.2f %7.2f  out-of-order %d, repeated %d, dropped runs %d "
                    "(last round)\n",
                    w, h, median(libFps), median(libCpu), median(ffFps), median(ffCpu), ratio, lib.outOfOrder,
                    lib.repeated, lib.gaps);
        std::printf("           rate ratios per round:");
        for (double r : rateRatio)
            std::printf(" %.2f", r);
        std::printf("; CPU ratios:");
        for (double r : cpuRatio)
            std::printf(" %.2f", r);
        std::printf("\n           target >= 0.95 of FFmpeg's rate: %s; CPU per frame %.2f x FFmpeg's, target <= 1.1: %s\n",
                    ratio >= 0.95 ? "met" : "NOT met", cpu, cpu <= 1.1 ? "met" : "NOT met");
        std::printf("           FFmpeg letting go of each picture before the next: %.1f fps, %.2f ms; ratios %.2f "
                    "(rate), %.2f (CPU)\n",
                    dropping.fps, dropping.cpuMs, dropping.fps > 0 ? median(libFps) / dropping.fps : 0,
                    dropping.cpuMs > 0 ? median(libCpu) / dropping.cpuMs : 0);
    }
    return ok ? 0 : 1;
}
