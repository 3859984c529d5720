// Scan-line hole filling. Pixel states while filling: 2 object, 0 background
// not reached yet, 1 background reached from the border.
#include "HoleFiller.h"

#include <libdivide.h>

namespace segmora {

namespace {

constexpr uint8_t kUnreached = 0;
constexpr uint8_t kReached = 1;
constexpr uint8_t kObject = 2;

// One pixel of a neighbour row during a run: push the first unreached pixel
// of each stretch, re-arm after an object pixel.
inline void visitNeighbour(const uint8_t* pixels, int64_t index, bool& armed,
                           std::vector<int64_t>& stack)
{
    // A pixel already reached changes nothing: runs are filled up to an object pixel or the row's
    // end, so reached and unreached pixels never touch within a neighbour row.
    const uint8_t v = pixels[index];
    if (v == kUnreached) {
        if (armed) {
            stack.push_back(index);
            armed = false;
        }
    } else if (v == kObject) {
        armed = true;
    }
}

} // namespace

size_t HoleFiller::fill(uint8_t* pixels, int w, int h)
{
    if (w <= 0 || h <= 0)
        return 0;
    const int64_t total = int64_t(w) * h;
    // Any non-zero input becomes 2, which frees the value 1 for reached background. An object
    // pixel given as 1 would otherwise look reached.
    for (int64_t i = 0; i < total; ++i)
        pixels[i] = pixels[i] ? kObject : kUnreached;

    // One seed per stretch of background along each side.
    m_stack.clear();
    auto seedSide = [&](int64_t index, bool& inRun) {
        if (pixels[index] == kUnreached) {
            if (!inRun)
                m_stack.push_back(index);
            inRun = true;
        } else {
            inRun = false;
        }
    };
    bool top = false, bottom = false;
    const int64_t lastRow = int64_t(h - 1) * w;
    for (int64_t x = 0; x < w; ++x) {
        seedSide(x, top);
        seedSide(lastRow + x, bottom);
    }
    bool left = false, right = false;
    for (int64_t y = 0; y < h; ++y) {
        seedSide(y * w, left);
        seedSide(y * w + w - 1, right);
    }

    const libdivide::divider<uint64_t> byWidth{uint64_t(w)};
    while (!m_stack.empty()) {
        const int64_t g = m_stack.back();
        m_stack.pop_back();
        // A pixel can be on the stack more than once, for instance a corner seeded by two sides,
        // or may have been filled by an earlier run.
        if (pixels[g] != kUnreached)
            continue;
        // With a width of 5, index 13 lies in row 2, whose pixels are 10 to 14. The bounds keep a
        // run from spilling into the next row.
        const int64_t row = int64_t(uint64_t(g) / byWidth);
        const int64_t rowStart = row * w;
        const int64_t rowEnd = rowStart + w;
        const bool hasAbove = row > 0;
        const bool hasBelow = row < h - 1;

        bool upArmed = true, downArmed = true;
        for (int64_t i = g; i < rowEnd && pixels[i] == kUnreached; ++i) {
            pixels[i] = kReached;
            if (hasAbove)
                visitNeighbour(pixels, i - w, upArmed, m_stack);
            if (hasBelow)
                visitNeighbour(pixels, i + w, downArmed, m_stack);
        }
        // The leftward half starts again beside g, so the state left at the far right end no
        // longer applies. A stretch seeded twice this way is skipped when popped.
        upArmed = downArmed = true;
        for (int64_t i = g - 1; i >= rowStart && pixels[i] == kUnreached; --i) {
            pixels[i] = kReached;
            if (hasAbove)
                visitNeighbour(pixels, i - w, upArmed, m_stack);
            if (hasBelow)
                visitNeighbour(pixels, i + w, downArmed, m_stack);
        }
    }

    size_t holes = 0;
    for (int64_t i = 0; i < total; ++i) {
        // What is still unreached is enclosed. In a 3 x 3 ring of object pixels the centre is
        // never seeded, so it counts as one hole and becomes 1. It stays a hole if a corner is
        // open, since diagonal neighbours are not visited.
        holes += pixels[i] == kUnreached;
        pixels[i] = pixels[i] == kReached ? 0 : 1;
    }
    return holes;
}

} // namespace segmora
