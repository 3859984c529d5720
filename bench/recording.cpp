// Recording benchmark: frames of the simulated camera at 1920x1080 and
// 3840x2160, held as the library handed them out (what a camera caller has
// in hand), recorded through the library (encoder queue, libx264, MP4
// muxing) beside FFmpeg's own libx264 encode and MP4 mux of the very same
// frames with the same settings (preset, profile, rate factor, key-frame
// interval, no B-frames, libx264's own thread count, yuv420p straight from
// the frames' blocks, no copy). The two halves alternate in several rounds
// of a few seconds each (A B, B A, ...), so a slow second of a shared machine
// hits both; the figure is the median of the rounds' ratios. Arguments:
// seconds per half (3), rounds (7), the library's feed as a multiple of
// FFmpeg's rate (1.1), seconds of the real-time run (60).
//
// Then 1920x1080 at 60 fps, paced like a camera, is recorded with the live
// view running beside it, and every frame must land in the file. Run it
// under `taskset -c 0,1` to see the two-core figures.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <libyuv.h>

#include "ktcam.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kSecond = 10000000;

double secondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Distinct camera frames (yuv420p) of one size, held as the library handed
// them out and given back when the clip goes.
struct Clip
{
    Clip() = default;
    Clip(const Clip &) = delete;
    Clip &operator=(const Clip &) = delete;
    Clip(Clip &&) = default;
    Clip &operator=(Clip &&) = default;
    ~Clip()
    {
        for (SdkFrame &f : frames)
            ktcam_free_frame(&f);
    }

    int width = 0, height = 0;
    std::vector<SdkFrame> frames;
};

bool grab(const std::string &tmp, int w, int h, int count, Clip *clip)
{
    const std::string json = "{\"cameras\": [{\"name\": \"Bench\", \"vid\": \"3e51\", \"pid\": \"2a4c\", "
                             "\"capabilities\": [{\"format\": \"nv12\", \"width\": " + std::to_string(w) +
                             ", \"height\": " + std::to_string(h) + ", \"fps\": [60]}]}]}";
    const std::string path = tmp + "/bench_cameras.json";
    std::ofstream(path) << json;
    setenv("KTCAM_SIMULATED_CAMERAS", path.c_str(), 1);
    DeviceList list{};
    CameraHandle *cam = nullptr;
    if (ktcam_enum_devices(&list) != 0 || ktcam_open(list.devices[0].path, &cam) != 0)
        return false;
    CaptureContext ctx{};
    std::snprintf(ctx.deviceName, sizeof ctx.deviceName, "%s", list.devices[0].path);
    ctx.width = w;
    ctx.height = h;
    ctx.format = KTCAM_CAPTURE_NV12;
    ctx.outputFormat = KTCAM_PIXEL_YUV420P;
    ctx.fps = 60;
    if (ktcam_set_capture_context(cam, &ctx) != 0)
        return false;
    clip->width = w;
    clip->height = h;
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (static_cast<int>(clip->frames.size()) < count && Clock::now() < until) {
        SdkFrame f{};
        if (ktcam_read_frame(cam, &f) != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        clip->frames.push_back(f); // kept past the camera's close
    }
    ktcam_close(cam);
    return static_cast<int>(clip->frames.size()) == count;
}

int countPackets(const std::string &file)
{
    AVFormatContext *in = nullptr;
    if (avformat_open_input(&in, file.c_str(), nullptr, nullptr) < 0)
        return -1;
    AVPacket *pkt = av_packet_alloc();
    int n = 0;
    while (av_read_frame(in, pkt) >= 0) {
        ++n;
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&in);
    return n;
}

void noFree(void *, uint8_t *) {}

// FFmpeg alone: libx264 with the library's settings for this size, encoding
// straight from the frames' own blocks (wrapped, not copied), packets muxed
// into MP4. Frames per second from the header to the trailer.
double ffmpegRate(const Clip &clip, int frames, int fps, const std::string &file)
{
    const bool small = clip.width * clip.height <= 1920 * 1080;
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    AVCodecContext *c = avcodec_alloc_context3(codec);
    c->width = clip.width;
    c->height = clip.height;
    c->gop_size = 30;
    c->time_base = AVRational{1, static_cast<int>(kSecond)};
    c->framerate = AVRational{fps, 1};
    c->max_b_frames = 0;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(c->priv_data, "preset", "ultrafast", 0);
    av_opt_set(c->priv_data, "profile", "baseline", 0);
    av_opt_set_double(c->priv_data, "crf", small ? 25.0 : 28.0, 0);
    if (avcodec_open2(c, codec, nullptr) < 0)
        return 0;
    std::vector<AVFrame *> pictures; // the clip's blocks as reference-counted frames
    for (const SdkFrame &f : clip.frames) {
        AVFrame *p = av_frame_alloc();
        p->format = AV_PIX_FMT_YUV420P;
        p->width = clip.width;
        p->height = clip.height;
        for (int plane = 0; plane < 3; ++plane) {
            p->data[plane] = f.data[plane];
            p->linesize[plane] = f.stride[plane];
        }
        const size_t bytes = static_cast<size_t>(f.data[2] - f.data[0]) +
                             static_cast<size_t>(f.stride[2]) * ((clip.height + 1) / 2);
        p->buf[0] = av_buffer_create(f.data[0], bytes, noFree, nullptr, AV_BUFFER_FLAG_READONLY);
        pictures.push_back(p);
    }
    AVFormatContext *out = nullptr;
    avformat_alloc_output_context2(&out, nullptr, nullptr, file.c_str());
    AVStream *st = avformat_new_stream(out, nullptr);
    avcodec_parameters_from_context(st->codecpar, c);
    st->time_base = AVRational{1, fps};
    avio_open(&out->pb, file.c_str(), AVIO_FLAG_WRITE);
    AVPacket *pkt = av_packet_alloc();
    AVFrame *send = av_frame_alloc();

    const auto t0 = Clock::now();
    if (avformat_write_header(out, nullptr) < 0)
        return 0;
    auto drain = [&] {
        while (avcodec_receive_packet(c, pkt) == 0) {
            av_packet_rescale_ts(pkt, c->time_base, st->time_base);
            pkt->stream_index = 0;
            av_interleaved_write_frame(out, pkt);
        }
    };
    for (int i = 0; i < frames; ++i) {
        av_frame_ref(send, pictures[static_cast<size_t>(i) % pictures.size()]);
        send->pts = i * kSecond / fps;
        avcodec_send_frame(c, send);
        av_frame_unref(send);
        drain();
    }
    avcodec_send_frame(c, nullptr);
    drain();
    av_write_trailer(out);
    const double rate = frames / secondsSince(t0);

    avio_closep(&out->pb);
    avformat_free_context(out);
    av_frame_free(&send);
    av_packet_free(&pkt);
    for (AVFrame *p : pictures)
        av_frame_free(&p);
    avcodec_free_context(&c);
    return rate;
}


// The live view beside a recording (see the top of this file).
class Preview
{
public:
    Preview(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_upload(static_cast<size_t>(width) * height * 3 / 2 + 4096)
        , m_rgb(static_cast<size_t>(width) * height * 4)
        , m_window(static_cast<size_t>(kWindowWidth) * kWindowHeight * 4)
        , m_thread([this] { loop(); })
    {
    }
    ~Preview()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    // The newest frame; one not yet taken is replaced.
    void offer(const SdkFrame *frame)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pending = frame;
        }
        m_wake.notify_one();
    }
    int shown() const { return m_shown.load(); }

private:
    static constexpr int kWindowWidth = 1280, kWindowHeight = 720;

    void loop()
    {
        for (;;) {
            const SdkFrame *f = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || m_pending; });
                if (m_stop)
                    return;
                f = m_pending;
                m_pending = nullptr;
            }
            const int cw = (m_width + 1) / 2, ch = (m_height + 1) / 2;
            uint8_t *y = m_upload.data(), *u = y + static_cast<size_t>(m_width) * m_height, *v = u + cw * ch;
            libyuv::CopyPlane(f->data[0], f->stride[0], y, m_width, m_width, m_height);
            libyuv::CopyPlane(f->data[1], f->stride[1], u, cw, cw, ch);
            libyuv::CopyPlane(f->data[2], f->stride[2], v, cw, cw, ch);
            libyuv::I420ToARGB(y, m_width, u, cw, v, cw, m_rgb.data(), m_width * 4, m_width, m_height);
            libyuv::ARGBScale(m_rgb.data(), m_width * 4, m_width, m_height, m_window.data(), kWindowWidth * 4,
                              kWindowWidth, kWindowHeight, libyuv::kFilterBilinear);
            ++m_shown;
        }
    }

    const int m_width, m_height;
    std::vector<uint8_t> m_upload, m_rgb, m_window;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    const SdkFrame *m_pending = nullptr;
    bool m_stop = false;
    std::atomic<int> m_shown{0};
    std::thread m_thread;
};

struct LibraryRun
{
    double fps = 0;
    int fed = 0, written = 0;
    double feedSeconds = 0, stopSeconds = 0; // appending, and the stop's drain and flush
    double bitRate = 0; // of the file, over the frames' own time
};

// The library fed at feedRate frames per second (wall clock); the figure is
// frames written per second from the first frame until the file is closed.
LibraryRun libraryRate(CameraHandle *h, const Clip &clip, int frames, int fps, double feedRate,
                       const std::string &file, Preview *preview = nullptr)
{
    LibraryRun run;
    const RecordParams params{file.c_str(), clip.width, clip.height, fps};
    if (ktcam_record_start(h, &params) != 0)
        return run;
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        std::this_thread::sleep_until(t0 + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(i / feedRate)));
        const SdkFrame &source = clip.frames[static_cast<size_t>(i) % clip.frames.size()];
        if (preview)
            preview->offer(&source);
        SdkFrame f = source;
        f.pts = i * kSecond / fps;
        ktcam_record_append_frame(h, &f);
        ++run.fed;
    }
    run.feedSeconds = secondsSince(t0);
    ktcam_record_stop(h);
    const double elapsed = secondsSince(t0);
    run.stopSeconds = elapsed - run.feedSeconds;
    run.written = countPackets(file);
    run.fps = run.written / elapsed;
    if (FILE *f = std::fopen(file.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        run.bitRate = 8.0 * std::ftell(f) / (static_cast<double>(frames) / fps);
        std::fclose(f);
    }
    return run;
}

int cpus()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    const double halfSeconds = argc > 1 ? std::max(std::atof(argv[1]), 0.5) : 3.0;
    const int rounds = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 7;
    const double feedFactor = argc > 3 ? std::atof(argv[3]) : 1.1;
    const int liveSeconds = argc > 4 ? std::max(std::atoi(argv[4]), 1) : 60;
    const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    ktcam_api_init();
    std::printf("recording benchmark, %d CPUs, libx264 ultrafast baseline, MP4, %d rounds of %.1f s a half\n", cpus(),
                rounds, halfSeconds);

    struct Size { int w, h; };
    const Size sizes[] = {{1920, 1080}, {3840, 2160}};
    bool ok = true;
    CameraHandle *h = nullptr;
    Clip first;
    for (const Size &s : sizes) {
        Clip clip;
        if (!grab(tmp, s.w, s.h, 8, &clip)) {
            std::printf("%dx%d: could not capture frames from the simulated camera\n", s.w, s.h);
            return 1;
        }
        // One open camera serves as the recording handle.
        DeviceList list{};
        if (!h && (ktcam_enum_devices(&list) != 0 || ktcam_open(list.devices[0].path, &h) != 0))
            return 1;
        const std::string ffmpegFile = tmp + "/bench_ffmpeg.mp4", libraryFile = tmp + "/bench_ktcam.mp4";
        // Two short FFmpeg runs (the first pays the start-up) size the
        // halves; they are not counted.
        double base = ffmpegRate(clip, 30, 30, ffmpegFile);
        base = ffmpegRate(clip, std::max(30, static_cast<int>(base)), 30, ffmpegFile);
        const int frames = std::max(30, static_cast<int>(base * halfSeconds));
        std::vector<double> ratios, baseRates, libraryRates;
        int written = 0, fed = 0;
        for (int round = 0; round < rounds; ++round) {
            // Fed a little faster than FFmpeg's latest rate, the encoder never
            // waits for input; the surplus is dropped from its queue by design.
            double ffmpeg = 0;
            LibraryRun lib;
            if (round % 2 == 0) {
                ffmpeg = ffmpegRate(clip, frames, 30, ffmpegFile);
                lib = libraryRate(h, clip, frames, 30, ffmpeg * feedFactor, libraryFile);
            } else {
                lib = libraryRate(h, clip, frames, 30, base * feedFactor, libraryFile);
                ffmpeg = ffmpegRate(clip, frames, 30, ffmpegFile);
            }
            base = ffmpeg;
            baseRates.push_back(ffmpeg);
            libraryRates.push_back(lib.fps);
            ratios.push_back(ffmpeg > 0 ? lib.fps / ffmpeg : 0);
            written += lib.written;
            fed += lib.fed;
        }
        const double ratio = median(ratios);
        const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("%dx%d: FFmpeg %.1f fps, ktcam %.1f fps (medians of %d rounds of %d frames; %d of %d fed frames "
                    "written, the surplus of a feed %.2fx FFmpeg's rate dropped by the queue), ratio median %.3f "
                    "(rounds %.3f..%.3f) %s\n",
                    s.w, s.h, median(baseRates), median(libraryRates), rounds, frames, written, fed, feedFactor, ratio,
                    *lo, *hi, ratio >= 0.95 ? "ok" : "BELOW 0.95");
        std::fflush(stdout);
        ok = ok && ratio >= 0.95;
        if (s.w == 1920)
            first = std::move(clip);
    }
    // Real time: 1920x1080 at 60 fps, paced like a camera, with the live
    // view running; every frame must land in the file.
    const int liveFrames = liveSeconds * 60;
    LibraryRun live;
    int shown = 0;
    {
        Preview preview(first.width, first.height);
        live = libraryRate(h, first, liveFrames, 60, 60.0, tmp + "/bench_live.mp4", &preview);
        shown = preview.shown();
    }
    const bool realTime = live.written == live.fed;
    std::printf("1920x1080 at 60 fps in real time for %d s with the live view (%.1f frames/s shown): %d of %d "
                "frames written, file %.1f Mbit/s %s\n",
                liveSeconds, shown / (liveFrames / 60.0), live.written, live.fed, live.bitRate / 1e6,
                realTime ? "ok" : "FRAMES DROPPED");
    ktcam_close(h);
    return ok && realTime ? 0 : 1;
}
