// A source of encoded video packets for the capture object: FFmpeg's
// video4linux2 input for real cameras, the simulated camera otherwise. The
// capture object decodes whatever comes out the same way for both.
#pragma once

#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "DeviceBackend.h"

namespace kt {

class PacketSource
{
public:
    virtual ~PacketSource() = default;

    // Opens the device's stream. Blocking work gives up once interrupted()
    // returns true. Returns 0 or an AVERROR code.
    virtual int open(const StreamRequest &request, std::function<bool()> interrupted) = 0;

    // Learns the streams and their codec parameters. 0 or an AVERROR code.
    virtual int findStreamInfo() = 0;

    // The interrupt function is no longer consulted after this.
    virtual void clearInterrupt() = 0;

    virtual int streamCount() const = 0;
    virtual const AVCodecParameters *codecParameters(int stream) const = 0;
    virtual AVRational timeBase(int stream) const = 0;

    // Never blocks: 0 with a packet, AVERROR(EAGAIN) when none is waiting,
    // another AVERROR code when the device failed.
    virtual int read(AVPacket *packet) = 0;
};

} // namespace kt
