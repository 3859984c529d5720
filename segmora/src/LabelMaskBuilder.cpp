// Label post-processing. Objects are handled one raw number at a time, each
// on its bounding rectangle only: one pass over the image finds the
// rectangles first. Earlier objects can only shrink later ones (a hole fill
// overwrites what it encloses, with numbers never above the current raw
// number), so a rectangle found up front still holds every pixel its object
// has when its turn comes.
#include "LabelMaskBuilder.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace segmora {

namespace {

struct Box
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};

} // namespace

LabelMaskBuilder::LabelMaskBuilder(const std::atomic<bool>& cancelled)
    : m_cancelled(cancelled)
{
}

bool LabelMaskBuilder::build(uint16_t* labels, int width, int height, const float* scores,
                             size_t scoreCount, float flowThreshold, int minSize)
{
    if (width <= 0 || height <= 0)
        return !m_cancelled.load(std::memory_order_relaxed);
    const size_t stride = size_t(width);
    // Labels are 16-bit: raw numbers above that cannot occur in the image.
    const uint32_t lastLabel = uint32_t(std::min<size_t>(scoreCount, 65535));

    std::vector<Box> boxes(size_t(lastLabel) + 1);
    for (int y = 0; y < height; ++y) {
        const uint16_t* row = labels + size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = row[x];
            if (v == 0 || v > lastLabel)
                continue;
            Box& b = boxes[v];
            if (b.x1 < 0)
                b.y0 = y;
            b.x0 = std::min(b.x0, x);
            b.x1 = std::max(b.x1, x);
            b.y1 = y;
        }
    }

    auto clearLabel = [&](const Box& b, uint16_t label) {
        for (int y = b.y0; y <= b.y1; ++y) {
            uint16_t* row = labels + size_t(y) * stride;
            for (int x = b.x0; x <= b.x1; ++x)
                if (row[x] == label)
                    row[x] = 0;
        }
    };

    uint32_t next = 0;
    for (uint32_t d = 1; d <= lastLabel; ++d) {
        if (m_cancelled.load(std::memory_order_relaxed))
            return false;
        const Box& initial = boxes[d];
        if (initial.empty())
            continue;
        const uint16_t label = uint16_t(d);
        if (scores[d - 1] > flowThreshold) {
            clearLabel(initial, label);
            continue;
        }

        // What is left of the object now, and its tight rectangle.
        Box b;
        int64_t count = 0;
        for (int y = initial.y0; y <= initial.y1; ++y) {
            const uint16_t* row = labels + size_t(y) * stride;
            for (int x = initial.x0; x <= initial.x1; ++x) {
                if (row[x] != label)
                    continue;
                ++count;
                if (b.x1 < 0)
                    b.y0 = y;
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y1 = y;
            }
        }
        if (count == 0)
            continue;
        if (count < int64_t(minSize)) {
            clearLabel(b, label);
            continue;
        }

        const int w = b.x1 - b.x0 + 1;
        const int h = b.y1 - b.y0 + 1;
        m_object.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const uint16_t* row = labels + size_t(b.y0 + y) * stride + b.x0;
            uint8_t* out = m_object.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x)
                out[x] = row[x] == label;
        }
        m_filler.fill(m_object.data(), w, h);

        const uint16_t number = uint16_t(++next);
        for (int y = 0; y < h; ++y) {
            uint16_t* row = labels + size_t(b.y0 + y) * stride + b.x0;
            const uint8_t* in = m_object.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x)
                if (in[x])
                    row[x] = number;
        }
    }
    // Raw numbers past 16 bits have no pixels but still get their cancel check.
    if (scoreCount > lastLabel && m_cancelled.load(std::memory_order_relaxed))
        return false;
    return true;
}

} // namespace segmora
