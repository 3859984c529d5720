// Recording into a container file: encoder set-up with its software
// fall-back, output set-up, the free-space rule and packet writing.
#include "VideoRecorder.h"
#include "FilePaths.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <mutex>

#include "H264Encoder.h"
#include "Logger.h"

namespace kt {

namespace {

constexpr uint64_t kSpareBytes = 1048576; // kept free beyond every write

// Guards the g_probe pointer alone. The probe is shared by every recorder in the process, and the
// lock is not held while it runs.
std::mutex g_probeMutex;
std::shared_ptr<const VideoRecorder::FreeSpaceProbe> g_probe; // shared so a packet's check copies no function

bool systemFreeSpace(const std::string &dir, uint64_t *available)
{
    struct statvfs info{};
    if (::statvfs(dir.c_str(), &info) != 0)
        return false;
    *available = static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
    return true;
}

} // namespace

VideoCodecInfo VideoRecorder::codecInfoFor(const RecordParams &params)
{
    VideoCodecInfo info;
    info.width = params.width;
    info.height = params.height;
    info.type = 1;
    info.fps = params.fps;
    info.qp_min = 20;
    info.qp_max = 40;
    info.frame_drop = 0;
    info.gop_size = 30;
    // Only the pixel count matters, so 1080x1920 is as small as 1920x1080, and exactly 2073600
    // pixels still counts as small. The cast keeps the product from overflowing 32 bits.
    const bool small = static_cast<int64_t>(params.width) * params.height <= 1920LL * 1080;
    info.qp = small ? 27 : 32;
    info.crf = small ? 25.0f : 28.0f;
    // Whole steps of 30 fps; below 30 fps no rate is asked for.
    const int64_t steps = std::max(params.fps, 0) / 30;
    // At 1920x1080, 59 fps is one step and gives 15000000, while 60 fps is two and gives 30000000.
    // Larger pictures use 60000000 a step, so 36 steps would exceed an int32_t and are capped.
    info.bit_rate = static_cast<int32_t>(std::min<int64_t>(steps * (small ? 15000000 : 60000000), INT32_MAX));
    return info;
}

// An empty probe brings back systemFreeSpace. A check already running keeps its own reference to
// the old probe, so replacing it here does not destroy it under that call.
void VideoRecorder::setFreeSpaceProbe(FreeSpaceProbe probe)
{
    std::lock_guard<std::mutex> lock(g_probeMutex);
    g_probe = probe ? std::make_shared<const FreeSpaceProbe>(std::move(probe)) : nullptr;
}

std::string VideoRecorder::parentDirectory(const std::string &path)
{
    return folderOf(path);
}

VideoRecorder::~VideoRecorder()
{
    // Ends a running recording with its trailer. The freeOutput after it covers an output that was
    // set up but never started, which StopRecord leaves alone.
    StopRecord();
    freeOutput();
    m_encoder.reset();
}

void VideoRecorder::freeOutput()
{
    // The file is closed first because the context holds both its handle and the format flags. The
    // stream belongs to the context and goes with it, so its pointer is only cleared.
    if (m_output) {
        if (m_output->pb && !(m_output->oformat->flags & AVFMT_NOFILE))
            avio_closep(&m_output->pb);
        avformat_free_context(m_output);
    }
    m_output = nullptr;
    m_stream = nullptr;
}

// Call this before SetInternalEncoder or InitRecorder: both choose the container from the path.
void VideoRecorder::SetSaveFilePath(const std::string &path)
{
    m_path = path;
    m_dir = parentDirectory(path); // asked once per packet: worked out once here
}

bool VideoRecorder::SetInternalEncoder(const VideoCodecInfo &info)
{
    KT_TRACE("SetInternalEncoder");
    m_started = false;
    if (info.type != 1) {
        KT_ERROR("Now only support h264 internal encoder");
        return false;
    }
    auto encoder = std::make_unique<H264Encoder>();
    // Raw streams carry no header of their own: keep the parameter sets in band.
    const AVOutputFormat *format = m_path.empty() ? nullptr : av_guess_format(nullptr, m_path.c_str(), nullptr);
    // Has to be set before initEncoder. With no path or no matching format, a global header is
    // assumed.
    encoder->setGlobalHeader(!format || (format->flags & AVFMT_GLOBALHEADER));
    H264Encoder *h264 = encoder.get();
    m_encoder = std::move(encoder);

    if (!h264->initEncoder(info)) {
        KT_WARN("Internal encoder init failed, try to use compatibility mode");
        if (!h264->useCompatibilityMode() || !h264->initEncoder(info)) {
            KT_ERROR("Encoder can not use compatibility mode!");
            return false;
        }
    }
    // The output copies its codec parameters from the opened encoder, so this can only follow a
    // successful initEncoder, whichever encoder that ended up using.
    if (!InitRecorder(h264->codecContext()))
        return false;
    h264->setCallback(this);
    return true;
}

bool VideoRecorder::InitRecorder(const AVCodecContext *codecContext)
{
    m_started = false;
    if (!codecContext)
        return false;
    // The size noted here is the filter for the whole recording: pushFrame and OnEncodedImage drop
    // whatever differs from it.
    m_width = codecContext->width;
    m_height = codecContext->height;
    if (m_path.empty()) {
        KT_ERROR("InitRecorder failed, invalid save file path!");
        return false;
    }
    // A repeated set-up would otherwise leak the previous context.
    freeOutput();
    if (avformat_alloc_output_context2(&m_output, nullptr, nullptr, m_path.c_str()) < 0 || !m_output) {
        m_output = nullptr;
        KT_ERROR("Alloc output context failed!");
        return false;
    }
    m_stream = avformat_new_stream(m_output, nullptr);
    if (!m_stream) {
        KT_ERROR("Output stream create failed!");
        return false;
    }
    if (avcodec_parameters_from_context(m_stream->codecpar, codecContext) < 0) {
        KT_ERROR("Get codec params from encode context failed!");
        return false;
    }
    // A hint: the muxer settles the stream's real time base in its header.
    if (codecContext->framerate.num > 0) {
        // The time base is the inverse of the rate: 30/1 fps gives 1/30 second.
        m_stream->time_base = av_inv_q(codecContext->framerate);
        m_stream->avg_frame_rate = codecContext->framerate;
    }
    return true;
}

bool VideoRecorder::StartRecord()
{
    if (m_started.load()) {
        KT_ERROR("Video recorder is already started");
        return false;
    }
    KT_TRACE("Start record");
    if (!m_output)
        return false;
    if (m_path.empty()) {
        KT_ERROR("Start failed, invalid save file path!");
        return false;
    }
    const std::string &dir = m_dir;
    if (!dir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            std::filesystem::create_directories(dir, ec);
            if (ec) {
                KT_ERROR("Start record failed, can't create file dir, err code={}, message={}", ec.value(),
                         ec.message());
                return false;
            }
        }
    }
    if (!CheckFreeSpace(kSpareBytes)) {
        KT_ERROR("Start failed, have no enough free disk space!");
        return false;
    }
    // Formats flagged AVFMT_NOFILE do their own output and get no file handle, here and wherever
    // one is closed.
    if (!(m_output->oformat->flags & AVFMT_NOFILE) &&
        avio_open(&m_output->pb, m_path.c_str(), AVIO_FLAG_WRITE) < 0) {
        KT_ERROR("Open output video file failed");
        return false;
    }
    if (avformat_write_header(m_output, nullptr) < 0) {
        KT_ERROR("Write output video file header failed!");
        if (!(m_output->oformat->flags & AVFMT_NOFILE))
            avio_closep(&m_output->pb);
        return false;
    }
    if (m_encoder) {
        // Must follow the header, since writing it may change the stream's time base, and precede
        // start, so that the first packet is already stamped in the final one.
        m_encoder->setTimeBase(m_stream->time_base.num, m_stream->time_base.den);
        m_encoder->start();
    }
    m_started = true;
    return true;
}

bool VideoRecorder::OnEncodedImage(AVPacket *packet, int width, int height)
{
    if (!m_started.load()) {
        KT_ERROR("Could not save encoded image, recorder have not started!");
        return false;
    }
    // Once space has run out, every later packet is refused until StopRecord clears the flag, even
    // if space is freed meanwhile.
    if (!packet || width != m_width || height != m_height || m_outOfSpace.load())
        return false;
    // A packet of 200000 bytes needs 1248576 bytes free. The spare part leaves room for what the
    // muxer still has to write, such as the trailer.
    if (!CheckFreeSpace(static_cast<uint64_t>(packet->size) + kSpareBytes)) {
        KT_ERROR("Stop record, have no enough free disk space!");
        m_outOfSpace = true;
        return false;
    }
    packet->stream_index = m_stream->index;
    // Time stamps are not rescaled, as the encoder already uses the stream's time base. The muxer
    // takes over a reference-counted packet and leaves it blank, so nothing may read it
    // afterwards.
    if (av_interleaved_write_frame(m_output, packet) < 0) {
        KT_WARN("Write frame to file failed!");
        return false;
    }
    return true;
}

bool VideoRecorder::StopRecord()
{
    KT_TRACE("Stop record");
    if (m_encoder) {
        // Runs while m_started is still true, because OnEncodedImage would refuse the flushed
        // packets otherwise. The trailer can only be written after the last of them.
        m_encoder->stop(); // drains its queue and flushes into OnEncodedImage
        m_encoder.reset();
    }
    if (m_started.load()) {
        av_write_trailer(m_output);
        // After a recording, both encoder and output are gone, so StartRecord fails until they are
        // set up again. Calling StopRecord twice is harmless.
        freeOutput();
    }
    m_started = false;
    m_outOfSpace = false;
    return true;
}

bool VideoRecorder::CheckFreeSpace(uint64_t neededBytes)
{
    const std::string &dir = m_dir;
    uint64_t available = UINT64_MAX;
    if (!dir.empty()) {
        std::shared_ptr<const FreeSpaceProbe> probe;
        {
            std::lock_guard<std::mutex> lock(g_probeMutex);
            // Takes a reference under the lock and calls the probe outside it, so a slow probe
            // holds up no other recorder.
            probe = g_probe;
        }
        // A failed query counts as unlimited space, so recording goes on when the free space
        // cannot be read. The value is reset because a failing probe may have written to it.
        const bool known = probe ? (*probe)(dir, &available) : systemFreeSpace(dir, &available);
        if (!known)
            available = UINT64_MAX;
    }
    // An empty folder is refused outright and logged as 0 bytes free.
    if (dir.empty() || available < neededBytes) {
        KT_ERROR("Lack of free disk space! Driver: {} Free space: {}, needed space: {}", dir,
                 dir.empty() ? 0 : available, neededBytes);
        return false;
    }
    return true;
}

void VideoRecorder::pushFrame(const SdkFrame *frame)
{
    // Frames of another size are dropped silently, as are all frames when there is no internal
    // encoder.
    if (m_encoder && frame && frame->width == m_width && frame->height == m_height)
        m_encoder->pushFrame(frame);
}

} // namespace kt
