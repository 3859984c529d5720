// Network-stream benchmark: a simulated network camera streams MJPEG and
// H.264 at 1920x1080 and 3840x2160 (30 fps); the same stream is taken once
// through the SDK layer (l_sdk decoder, pictures handed out as by readFrame)
// and once decoded directly with libavcodec from the camera's packets. For
// each it prints frames per second and latency (camera time stamp to the
// picture being handed out), and the ratio of the two rates. The SDK side
// keeps each picture until the next one comes, as the program's latest
// frame shares it; FFmpeg decodes with its own defaults (threads on every
// core), as its own loop does. The camera repeats one encoded second of
// pictures, so that its own encoding (4K H.264 takes more than a core) does
// not decide the rates; the rate it sent at is printed beside them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <nlohmann/json.hpp>

#include "SimNetCamera.h"
#include "Wire.h"
#include "l_sdk.h"

using nlohmann::json;

namespace {

constexpr const char *kPassword = "bench-pass";
constexpr double kSeconds = 4.0;
constexpr std::chrono::seconds kWarmUp{2};

struct Result
{
    double fps = 0;
    double meanLatencyMs = 0;
    double p95LatencyMs = 0;
    int frames = 0;
    double cameraFps = 0; // pictures the camera sent per second meanwhile
};

Result summarise(std::vector<double> latencies, double seconds)
{
    Result r;
    r.frames = static_cast<int>(latencies.size());
    r.fps = r.frames / seconds;
    if (!latencies.empty()) {
        double sum = 0;
        for (double l : latencies)
            sum += l;
        r.meanLatencyMs = sum / latencies.size();
        std::sort(latencies.begin(), latencies.end());
        r.p95LatencyMs = latencies[latencies.size() * 95 / 100];
    }
    return r;
}

bool sdkRequest(int session, const json &req)
{
    char *reply = nullptr;
    int status = l_sdk_request(session, req.dump().c_str(), &reply);
    l_sdk_free(reply);
    return status == 0;
}

Result throughSdk(const netsim::SimNetCamera &cam, const std::string &fmt, int w, int h)
{
    json login = {{"cmd", "login"}, {"ip", cam.ip()}, {"port", cam.port()},
                  {"login", {{"username", "admin"}, {"passwd", kPassword}}}};
    int session = 0;
    if (l_sdk_login(&session, login.dump().c_str()) != 0)
        return {};
    const int dec = 1;
    json decoder = {{"md_fmt", fmt == "h264" ? "H264" : "MJPEG"}, {"pix_fmt", "YUV420P_SEPARATE"}};
    l_sdk_dec_open(dec, decoder.dump().c_str());
    l_sdk_dec_bind(dec, session, 0, 0, 0);
    sdkRequest(session, {{"cmd", "set_stream"},
                         {"set_stream", {{"chnn", 0}, {"idx", 0}, {"fmt", fmt},
                                         {"wh", std::to_string(w) + "*" + std::to_string(h)}, {"frame_rate", 30},
                                         {"bitrate", 30000}, {"i_interval", 30}}}});
    sdkRequest(session, {{"cmd", "open_stream"}, {"open_stream", {{"chnn", 0}, {"idx", 0}}}});
    // Warm-up: the first pictures of the new settings (the camera encodes
    // its period then).
    const auto warm = std::chrono::steady_clock::now() + kWarmUp;
    while (std::chrono::steady_clock::now() < warm) {
        l_sdk_md_data *p = nullptr;
        if (l_sdk_dec_get_md_data(dec, &p) == 0)
            l_sdk_dec_free_md_data(p);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::vector<double> latencies;
    const std::uint32_t sentBefore = cam.framesSent();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(kSeconds);
    l_sdk_md_data *latest = nullptr; // the picture the latest frame shares
    while (std::chrono::steady_clock::now() < end) {
        l_sdk_md_data *p = nullptr;
        if (l_sdk_dec_get_md_data(dec, &p) == 0) {
            if (p->w == w && p->h == h)
                latencies.push_back((netsdk::steadyMicros() - p->pts) / 1000.0);
            if (latest)
                l_sdk_dec_free_md_data(latest);
            latest = p;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(500)); // the capture thread's poll
        }
    }
    const std::uint32_t sent = cam.framesSent() - sentBefore;
    if (latest)
        l_sdk_dec_free_md_data(latest);
    l_sdk_dec_unbind(dec);
    l_sdk_dec_close(dec);
    l_sdk_logout(session);
    Result r = summarise(latencies, kSeconds);
    r.cameraFps = sent / kSeconds;
    return r;
}

Result directFfmpeg(const netsim::SimNetCamera &cam, const std::string &fmt, int w, int h)
{
    using namespace netsdk;
    auto deadline = [] { return Clock::now() + std::chrono::seconds(3); };
    auto exchange = [&](int fd, const json &req, std::uint32_t seq) {
        Message out{MessageType::Request, seq, req.dump()}, in;
        return writeMessage(fd, out, deadline()) && readMessage(fd, in, deadline()) == IoResult::Ok
            ? json::parse(in.payload, nullptr, false)
            : json();
    };
    int control = connectTcp(cam.ip(), cam.port(), deadline());
    json reply = exchange(control, {{"cmd", "login"}, {"login", {{"username", "admin"}, {"passwd", kPassword}}}}, 1);
    const std::string token = reply["login"].value("token", "");
    int stream = connectTcp(cam.ip(), cam.port(), deadline());
    exchange(stream, {{"cmd", "attach_stream"}, {"attach_stream", {{"token", token}, {"chnn", 0}, {"idx", 0}}}}, 1);
    exchange(control,
             {{"cmd", "set_stream"},
              {"set_stream", {{"chnn", 0}, {"idx", 0}, {"fmt", fmt}, {"wh", std::to_string(w) + "*" + std::to_string(h)},
                              {"frame_rate", 30}, {"bitrate", 30000}, {"i_interval", 30}}}},
             2);
    exchange(control, {{"cmd", "open_stream"}, {"open_stream", {{"chnn", 0}, {"idx", 0}}}}, 3);

    const AVCodec *codec = avcodec_find_decoder(fmt == "h264" ? AV_CODEC_ID_H264 : AV_CODEC_ID_MJPEG);
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = 0; // FFmpeg's own choice: threads on every core
    avcodec_open2(ctx, codec, nullptr);
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    std::vector<double> latencies;
    const auto warm = Clock::now() + kWarmUp;
    const auto end = warm + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSeconds));
    std::uint32_t sentAtWarm = 0;
    bool warmedUp = false;
    while (Clock::now() < end) {
        if (!warmedUp && Clock::now() >= warm) {
            warmedUp = true;
            sentAtWarm = cam.framesSent();
        }
        Message in;
        if (readMessage(stream, in, Clock::now() + std::chrono::milliseconds(200)) != IoResult::Ok)
            continue;
        Codec c;
        std::int64_t pts;
        std::uint32_t number;
        if (in.type != MessageType::StreamPacket || !unpackStreamHeader(in.payload, c, pts, number))
            continue;
        const std::size_t size = in.payload.size() - kStreamHeaderSize;
        av_new_packet(pkt, static_cast<int>(size));
        std::memcpy(pkt->data, in.payload.data() + kStreamHeaderSize, size);
        pkt->pts = pts;
        avcodec_send_packet(ctx, pkt);
        av_packet_unref(pkt);
        while (avcodec_receive_frame(ctx, frame) == 0) {
            if (Clock::now() >= warm && frame->width == w && frame->height == h)
                latencies.push_back((steadyMicros() - frame->pts) / 1000.0);
            av_frame_unref(frame);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    const std::uint32_t sent = cam.framesSent() - sentAtWarm;
    closeFd(stream);
    closeFd(control);
    Result r = summarise(latencies, kSeconds);
    r.cameraFps = sent / kSeconds;
    return r;
}

} // namespace

int main()
{
    av_log_set_level(AV_LOG_ERROR);
    netsim::SimCameraConfig config;
    config.ip = "127.0.0.21";
    config.password = kPassword;
    config.patternPeriod = 30; // one second: a closed H.264 group ("i_interval" 30)
    netsim::SimNetCamera cam(config, 0);
    std::string error;
    if (!cam.start(&error)) {
        std::fprintf(stderr, "simulated camera: %s\n", error.c_str());
        return 1;
    }
    l_sdk_init(R"({"request_timeout_ms": 3000})");
    std::printf("%-6s %-10s | %-28s | %-28s | %-5s | %s\n", "format", "size", "l_sdk: fps  latency mean/p95",
                "FFmpeg: fps  latency mean/p95", "ratio", "camera sent fps (l_sdk / FFmpeg)");
    struct Case
    {
        const char *fmt;
        int w, h;
    };
    for (const Case &c : {Case{"mjpeg", 1920, 1080}, Case{"h264", 1920, 1080}, Case{"mjpeg", 3840, 2160},
                          Case{"h264", 3840, 2160}}) {
        const Result ours = throughSdk(cam, c.fmt, c.w, c.h);
        const Result ref = directFfmpeg(cam, c.fmt, c.w, c.h);
        std::printf("%-6s %4dx%-5d | %6.1f fps %6.1f / %6.1f ms | %6.1f fps %6.1f / %6.1f ms | %.3f | %.1f / %.1f\n",
                    c.fmt, c.w, c.h, ours.fps, ours.meanLatencyMs, ours.p95LatencyMs, ref.fps, ref.meanLatencyMs,
                    ref.p95LatencyMs, ref.fps > 0 ? ours.fps / ref.fps : 0.0, ours.cameraFps, ref.cameraFps);
        std::fflush(stdout);
    }
    l_sdk_quit();
    cam.stop();
    return 0;
}
