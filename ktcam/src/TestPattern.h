// The simulated camera's picture: a moving diagonal gradient and bar, and a
// band of 24 black/white cells at the top left that carries the frame
// counter in binary, so a reader can tell which frame it got.
#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
}

namespace kt {

// The picture's brightness scale and colour shifts (the counter band keeps
// its levels, so it stays readable).
struct PatternTone
{
    float brightness = 1.0f;
    int uShift = 0; // blue difference
    int vShift = 0; // red difference
    bool flip = false;   // upside down
    bool mirror = false; // left and right swapped
};

class TestPattern
{
public:
    static constexpr int kCounterBits = 24;

    using Tone = PatternTone;

    // Draws frame number counter into a planar YUV frame (4:2:0 or 4:2:2).
    static void render(AVFrame *frame, uint32_t counter, const Tone &tone = Tone());

    // Scales the luma and shifts the chroma of a picture drawn elsewhere
    // (the simulated specimen), as render() does for its own picture.
    static void applyTone(AVFrame *frame, const Tone &tone);

    // Turns a drawn picture upside down and/or left to right, as a sensor
    // read out in the other direction delivers it.
    static void orient(AVFrame *frame, bool flip, bool mirror);

    // Reads the counter back from a luma plane; -1 when the band is missing
    // (picture too small or unreadable cells).
    static int64_t readCounter(const uint8_t *luma, int stride, int width, int height);

    // Side of one counter cell for a picture of this width.
    static int cellSize(int width);
};

} // namespace kt
