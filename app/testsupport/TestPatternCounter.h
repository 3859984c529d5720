// Test helper: reads back the frame counter that the simulated camera writes
// into its test pattern as 24 black/white cells in the top two cell rows,
// most significant bit first.
#pragma once

#include "frame/I420BufferInterface.h"
#include "frame/VideoFrame.h"

#include <algorithm>
#include <cstdint>

constexpr int kCounterBits = 24;

// Width of one counter cell in a frame of the given width.
constexpr int counterCellWidth(int frameWidth)
{
    return std::max((frameWidth / 2 / kCounterBits) & ~7, 4);
}

// The counter of a frame; -1 when the cells are missing or not clearly
// black or white.
inline std::int64_t counterOf(const VideoFrame &frame)
{
    if (frame.isEmpty())
        return -1;
    const I420BufferInterface *yuv = frame.videoFrameBuffer()->GetI420();
    if (!yuv)
        return -1;
    const int cell = counterCellWidth(frame.width());
    if (kCounterBits * cell > frame.width() || 2 * cell > frame.height())
        return -1;
    const std::uint8_t *row = yuv->DataY() + cell * yuv->StrideY();
    std::int64_t value = 0;
    for (int bit = 0; bit < kCounterBits; ++bit) {
        const int v = row[bit * cell + cell / 2];
        if (v > 90 && v < 160)
            return -1;
        value = (value << 1) | (v >= 160 ? 1 : 0);
    }
    return value;
}
