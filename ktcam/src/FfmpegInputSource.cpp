// FFmpeg's video4linux2 input behind PacketSource.
#include "FfmpegInputSource.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include "DeviceInputs.h"
#include "Logger.h"

namespace kt {

// Opens a camera's video node through FFmpeg's video4linux2 demuxer and hands out its packets.
// open must succeed before findStreamInfo, codecParameters, timeBase or read, which use the format
// context unchecked. This object owns the context, and the context points back at it for interrupt
// checks.
FfmpegInputSource::FfmpegInputSource(NodeResolver resolver) : m_resolver(std::move(resolver)) {}

FfmpegInputSource::~FfmpegInputSource()
{
    // Accepts a null context, which is what a failed avformat_open_input leaves behind.
    avformat_close_input(&m_format);
}

int FfmpegInputSource::interruptCallback(void *opaque)
{
    auto *self = static_cast<FfmpegInputSource *>(opaque);
    // An empty function counts as no interrupt. Returning 1 makes FFmpeg abort the blocking
    // operation.
    return self->m_interrupted && self->m_interrupted() ? 1 : 0;
}

int FfmpegInputSource::open(const StreamRequest &request, std::function<bool()> interrupted)
{
    const auto node = m_resolver(request.deviceName);
    if (!node) {
        KT_ERROR("No video node for {}", request.deviceName);
        return AVERROR(ENODEV);
    }
    registerDeviceInputs();
    const AVInputFormat *input = av_find_input_format("video4linux2");
    if (!input) {
        KT_ERROR("FFmpeg has no video4linux2 input");
        return AVERROR_DEMUXER_NOT_FOUND;
    }
    m_format = avformat_alloc_context();
    if (!m_format) {
        KT_ERROR("avformat_alloc_context failed!");
        return AVERROR(ENOMEM);
    }
    // Must be in place before avformat_open_input, which may already poll the callback. The raw
    // this pointer means the object must stay at its address while the context uses it.
    m_interrupted = std::move(interrupted);
    m_format->flags |= AVFMT_FLAG_NONBLOCK;
    m_format->interrupt_callback.callback = &FfmpegInputSource::interruptCallback;
    m_format->interrupt_callback.opaque = this;

    AVDictionary *options = nullptr;
    av_dict_set(&options, "video_size", (std::to_string(request.width) + "x" + std::to_string(request.height)).c_str(),
                0);
    av_dict_set_int(&options, "framerate", request.fps, 0);
    av_dict_set(&options, "input_format", request.formatName.c_str(), 0);
    const int r = avformat_open_input(&m_format, node->c_str(), input, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed after success and
    // failure alike.
    av_dict_free(&options);
    return r < 0 ? r : 0; // avformat_open_input frees the context on failure
}

int FfmpegInputSource::findStreamInfo()
{
    return avformat_find_stream_info(m_format, nullptr) < 0 ? AVERROR(EIO) : 0;
}

void FfmpegInputSource::clearInterrupt()
{
    if (m_format)
        m_format->interrupt_callback = AVIOInterruptCB{nullptr, nullptr};
}

int FfmpegInputSource::streamCount() const
{
    return m_format ? static_cast<int>(m_format->nb_streams) : 0;
}

const AVCodecParameters *FfmpegInputSource::codecParameters(int stream) const
{
    return m_format->streams[stream]->codecpar;
}

AVRational FfmpegInputSource::timeBase(int stream) const
{
    return m_format->streams[stream]->time_base;
}

int FfmpegInputSource::read(AVPacket *packet)
{
    // With the non-blocking flag this can return AVERROR(EAGAIN) when no frame is ready; the code
    // reaches the caller unchanged.
    return av_read_frame(m_format, packet);
}

} // namespace kt
