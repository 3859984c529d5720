// VideoCodecInfo: the parameters of one recording (size, codec, rate,
// quantiser, key-frame interval), filled when a recording starts and handed
// to the encoder.
#pragma once

#include <QString>

#include <cstdint>

struct VideoCodecInfo
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    // 1 = H.264; any other value means MJPEG, which the recorder refuses.
    std::int32_t type = 1;
    std::int32_t fps = 0;
    std::int32_t bit_rate = 0;
    std::int32_t qp_min = 0;
    std::int32_t qp_max = 0;
    std::int32_t qp = 0;
    float crf = 0.0f;
    bool frame_drop = false;
    std::int32_t gop_size = 0;

    std::int32_t &gopSize() { return gop_size; }
    QString toString() const;
};
