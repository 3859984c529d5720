// Packets of a real camera through FFmpeg's video4linux2 input, read
// without blocking; opening gives up when the capture object's time-out hits.
#pragma once

#include <functional>
#include <optional>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "PacketSource.h"

namespace kt {

class FfmpegInputSource : public PacketSource
{
public:
    using NodeResolver = std::function<std::optional<std::string>(const std::string &)>;
    explicit FfmpegInputSource(NodeResolver resolver);
    ~FfmpegInputSource() override;

    int open(const StreamRequest &request, std::function<bool()> interrupted) override;
    int findStreamInfo() override;
    void clearInterrupt() override;
    int streamCount() const override;
    const AVCodecParameters *codecParameters(int stream) const override;
    AVRational timeBase(int stream) const override;
    int read(AVPacket *packet) override;

private:
    static int interruptCallback(void *opaque);

    NodeResolver m_resolver;
    std::function<bool()> m_interrupted;
    AVFormatContext *m_format = nullptr;
};

} // namespace kt
