// Shared by the view benchmarks: switches every colour correction of the
// view on, so the first render pass does its full work.
#pragma once

#include "video/OpenGLVideoWidget.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"

#include <cstring>

namespace bench {

inline void correctionsOn(OpenGLVideoWidget &view, int width, int height)
{
    auto average = RGB24Buffer::Create(width, height);
    for (int y = 0; y < height; ++y)
        std::memset(average->MutableData() + std::size_t(y) * average->Stride(), 100 + (y * 100) / height,
                    std::size_t(3 * width));
    view.onSetFFCAverageFrame(VideoFrame(average, 0));
    view.onSetFFCStatus(true);
    view.onSetBlackBalance(0.02f, 0.02f, 0.02f);
    view.onSetHistogramBoundaries({{0, 10, 240}, {1, 10, 240}, {2, 10, 240}}, 255);
    view.onSetHistogramStatus(true);
    view.onSetDye(true, 1.0f, 0.9f, 1.1f);
}

} // namespace bench
