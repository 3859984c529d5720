// The layout of a handed-out frame's block: rows of each plane rounded to 4
// bytes (4-byte pixels: not rounded), planes one after the other.
#pragma once

#include <cstddef>

namespace kt {

struct FrameLayout
{
    int stride[4] = {0, 0, 0, 0};
    size_t offset[4] = {0, 0, 0, 0}; // of each used plane within the block
    int planes = 0;
    size_t size = 0;

    // The layout of an SdkPixelFormat code at w x h; planes stays 0 for a
    // code that is not handed out.
    static FrameLayout of(int code, int w, int h);
};

} // namespace kt
