// Packets of a simulated camera.
#include "SimulatedSource.h"

#include <cstdio>
#include <thread>

#include "Logger.h"
#include "SimulatedBackend.h"

namespace kt {

SimulatedSource::SimulatedSource(std::shared_ptr<SimulatedBackend> backend) : m_backend(std::move(backend)) {}

SimulatedSource::~SimulatedSource()
{
    // Frees what findStreamInfo() allocated; the pointer is still null if that was never reached.
    avcodec_parameters_free(&m_parameters);
}

// Sets m_opened as its last step, so after a failure on a new source streamCount() stays 0 and
// findStreamInfo() refuses to run.
int SimulatedSource::open(const StreamRequest &request, std::function<bool()> interrupted)
{
    m_interrupted = std::move(interrupted);
    m_request = request;
    if (!m_backend->find(request.deviceName, &m_camera))
        return AVERROR(ENODEV);
    if (m_camera.failOpen)
        return AVERROR(EIO);
    // Sleeps in 2 ms slices so that the caller's interrupt can end the stall early.
    if (m_camera.stallOpenMs > 0) {
        const auto until = Clock::now() + std::chrono::milliseconds(m_camera.stallOpenMs);
        while (Clock::now() < until) {
            if (m_interrupted && m_interrupted())
                return AVERROR_EXIT;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Like a real device, only a listed format, size and rate can be opened.
    const StreamMode *mode = nullptr;
    // Size, format name and rate must all match; format codes other than the three tested count as
    // nv12. The pointer refers to m_camera's own list, so m_camera must stay unchanged while it is
    // used.
    for (const StreamMode &m : m_camera.device.modes) {
        if (m.width == request.width && m.height == request.height &&
            std::string(request.formatName) == (m.format == 12 ? "mjpeg" : m.format == 13 ? "h264"
                                                : m.format == 10 ? "yuyv422" : "nv12")) {
            for (int rate : m.frameRates)
                if (rate == request.fps)
                    mode = &m;
        }
    }
    if (!mode) {
        KT_WARN("Simulated camera {} has no {} mode {}x{} at {} fps", m_camera.device.name, request.formatName,
                request.width, request.height, request.fps);
        return AVERROR(EINVAL);
    }
    TestPatternEncoder::Settings settings;
    settings.captureFormat = mode->format;
    settings.width = request.width;
    settings.height = request.height;
    settings.fps = request.fps;
    settings.mjpeg422 = m_camera.mjpeg422;
    settings.period = m_camera.patternPeriod;
    // The scene has to be built before the encoder gets its address. It is a member, so it lasts
    // as long as the encoder that draws from it.
    if (m_camera.scene.enabled) {
        if (!m_scene.init(m_camera.scene, request.width, request.height)) {
            KT_ERROR("Simulated camera {}: the scene is smaller than {}x{}", m_camera.device.name, request.width,
                     request.height);
            return AVERROR(EINVAL);
        }
        settings.scene = &m_scene;
    }
    std::string error;
    if (!m_encoder.init(settings, &error)) {
        KT_ERROR("Simulated camera {}: {}", m_camera.device.name, error);
        return AVERROR(EINVAL);
    }
    // A repeating pattern is encoded before the stream starts, so that the
    // program reading the camera is not measured against the camera's own
    // encoding (4K MJPEG pictures take longer than a frame interval here).
    if (settings.period > 0 && m_encoder.preparePeriod() < 0) {
        KT_ERROR("Simulated camera {}: cannot encode the pattern", m_camera.device.name);
        return AVERROR(EINVAL);
    }
    m_model = m_backend->deviceModel(m_camera.device.path);
    // Truncated to whole 100 ns units: 30 fps gives 333333. Both pacing and timestamps use this
    // value, so they stay in step.
    m_interval100ns = 10000000 / request.fps;
    m_opened = true;
    return 0;
}

int SimulatedSource::findStreamInfo()
{
    if (!m_opened)
        return AVERROR(EINVAL);
    m_parameters = avcodec_parameters_alloc();
    if (!m_parameters)
        return AVERROR(ENOMEM);
    m_encoder.fillParameters(m_parameters);
    m_infoKnown = true;
    // The stream's clock starts here and not in open(), so time spent encoding a repeating pattern
    // doesn't make the first frames late.
    m_start = Clock::now();
    return 0;
}

const AVCodecParameters *SimulatedSource::codecParameters(int stream) const
{
    return stream == 0 ? m_parameters : nullptr;
}

// Doesn't wait for a frame: before its due time it returns EAGAIN and the caller has to ask again.
int SimulatedSource::read(AVPacket *packet)
{
    if (!m_infoKnown)
        return AVERROR(EINVAL);
    if (m_gone)
        return AVERROR(ENODEV);
    // Counts packets handed out, not frame numbers, so dropped frames don't bring the end closer.
    // With 100, the hundredth packet is still delivered and the next due call fails, as do all
    // later ones.
    if (m_camera.disappearAfterFrames > 0 && m_delivered >= static_cast<uint64_t>(m_camera.disappearAfterFrames)) {
        m_gone = true;
        m_backend->markGone(m_camera.device.path);
        return AVERROR(ENODEV);
    }
    if (!m_camera.unpaced) {
        const auto sinceStart = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - m_start).count();
        // Nanoseconds since the start: at 30 fps, frame 3 is due at 3 x 333333 x 100 = 99999900.
        const auto due = static_cast<int64_t>(m_next) * m_interval100ns * 100;
        if (sinceStart < due)
            return AVERROR(EAGAIN);
        // A camera nobody reads in time drops frames; a cycling H.264 stream
        // cannot skip pictures, so it only catches up.
        const bool cycledH264 = m_request.codec == AV_CODEC_ID_H264 && m_camera.patternPeriod > 0;
        // Tolerates a lag of two intervals, then jumps to the current frame. At 30 fps, frame 3
        // asked for at 200 ms is about 100 ms late, so frame 6 is sent instead and the timestamps
        // show the gap.
        if (!cycledH264 && sinceStart - due > 2 * m_interval100ns * 100)
            m_next = static_cast<uint64_t>(sinceStart / (m_interval100ns * 100));
    }
    // Read anew for each packet so that a changed control shows in the next one. The encoder's
    // tone takes blue before red, the reverse of PictureTone.
    if (m_model) {
        const SimulatedDeviceModel::PictureTone tone = m_model->pictureTone();
        m_encoder.setTone({static_cast<float>(tone.brightness), tone.blueShift, tone.redShift, tone.flip, tone.mirror});
    }
    // On an error neither counter moves, so the next call tries again from the same frame number.
    const int r = m_encoder.packet(m_next, packet);
    if (r < 0)
        return r;
    // Benchmarks decode the very same packets with FFmpeg alone.
    if (!m_camera.recordPackets.empty() && m_camera.patternPeriod > 0 &&
        m_next < static_cast<uint64_t>(m_camera.patternPeriod)) {
        // Frame 0 starts the file afresh and later frames append to it. Each record is the size as
        // a native 32-bit integer followed by the data. This comes before the garbling below, so
        // the file gets intact packets.
        if (FILE *out = std::fopen(m_camera.recordPackets.c_str(), m_next == 0 ? "wb" : "ab")) {
            const uint32_t size = static_cast<uint32_t>(packet->size);
            std::fwrite(&size, sizeof size, 1, out);
            std::fwrite(packet->data, 1, size, out);
            std::fclose(out);
        }
    }
    packet->stream_index = 0;
    packet->pts = packet->dts = static_cast<int64_t>(m_next) * m_interval100ns;
    ++m_next;
    ++m_delivered;
    // m_delivered already counts this packet, so a value of 10 hits the 10th, 20th and so on. The
    // data may be shared with other references, so it is made writable first; if that fails, the
    // packet goes out intact.
    if (m_camera.corruptEvery > 0 && m_delivered % static_cast<uint64_t>(m_camera.corruptEvery) == 0 &&
        av_packet_make_writable(packet) == 0) {
        // Garble the headers and the first half of the data, as a broken transfer would.
        uint32_t seed = static_cast<uint32_t>(m_delivered) * 2654435761u;
        for (int i = 0; i < packet->size / 2; ++i) {
            seed = seed * 1103515245u + 12345u;
            packet->data[i] = static_cast<uint8_t>(seed >> 16);
        }
        // Garbled raw bytes would still make up a full picture, so the size is cut as well. The
        // third that remains lies within the garbled half.
        if (m_request.codec == AV_CODEC_ID_RAWVIDEO)
            packet->size /= 3; // a short raw frame
    }
    return 0;
}

} // namespace kt
