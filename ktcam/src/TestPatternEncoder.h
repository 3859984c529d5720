// Turns the simulated camera's pictures into the packets a real camera of
// the declared format would send: JPEG pictures, an H.264 stream without
// B-frames (headers repeated at every key frame), or raw YUY2/NV12 frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TestPattern.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace kt {

class TestPatternEncoder
{
public:
    struct Settings
    {
        int captureFormat = 12; // CaptureFormat code: 10 yuyv422, 12 mjpeg, 13 h264, 15 nv12
        int width = 0;
        int height = 0;
        int fps = 30;
        bool mjpeg422 = false;  // JPEG chroma 4:2:2 as most cameras send, else 4:2:0
        int period = 0;         // >0: only this many distinct pictures, reused in turn
        const class SimulatedScene *scene = nullptr; // the picture instead of the test pattern
    };

    ~TestPatternEncoder();

    // False with a reason when the format cannot be produced.
    bool init(const Settings &settings, std::string *error);

    // Codec parameters of the stream the packets form.
    void fillParameters(AVCodecParameters *par) const;

    // Packet of frame number index (refcounted; with a period the buffers
    // are shared with the cached pictures, so nothing is encoded twice).
    int packet(uint64_t index, AVPacket *out);
    // With a period: encodes every picture of it now, so that streaming
    // afterwards costs the camera nothing but handing out packets.
    int preparePeriod();
    // The tone of the pictures encoded from now on (pictures of a period,
    // once encoded, keep theirs).
    void setTone(const TestPattern::Tone &tone) { m_tone = tone; }

private:
    int encode(uint32_t counter, AVPacket *out);

    Settings m_settings;
    TestPattern::Tone m_tone;
    AVCodecContext *m_encoder = nullptr;
    AVFrame *m_picture = nullptr;   // planar source picture
    AVFrame *m_raw = nullptr;       // packed picture for raw formats
    SwsContext *m_packer = nullptr;
    AVPixelFormat m_streamFormat = AV_PIX_FMT_NONE;
    std::vector<AVPacket *> m_cache;
};

} // namespace kt
