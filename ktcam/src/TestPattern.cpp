// Drawing and reading back the simulated camera's picture.
#include "TestPattern.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace kt {

// Draws a numbered test picture straight into planar YUV frames, adjusts or turns finished
// pictures, and recovers the number from the luma plane. Drawing and reading share no state but
// agree through cellSize, which derives the band's geometry from the width alone; a change there
// or to the cell levels must suit both sides. Orientation is a separate last step, because
// readCounter looks for the band at the top left with the highest bit first.
int TestPattern::cellSize(int width)
{
    // Cells of whole 8x8 blocks keep JPEG ringing away from the cell centres.
    const int cell = (width / 2 / kCounterBits) & ~7;
    // Width 1920 gives 1920 / 2 / 24 = 40, already a multiple of 8. Width 320 gives 6, which the
    // mask turns into 0, so the minimum of 4 applies.
    return std::max(cell, 4);
}

namespace {

uint8_t clampByte(int v)
{
    return static_cast<uint8_t>(std::max(0, std::min(255, v)));
}

uint8_t toned(int level, float brightness)
{
    // Adding 0.5 before the cast rounds to nearest: level 33 at brightness 0.5 is 16.5 and becomes
    // 17. Results above 255 are clamped rather than wrapped, so 200 at 1.5 gives 255.
    return clampByte(static_cast<int>(static_cast<float>(level) * brightness + 0.5f));
}

} // namespace

void TestPattern::render(AVFrame *frame, uint32_t counter, const Tone &tone)
{
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    const int w = frame->width, h = frame->height;
    const int cell = cellSize(w);
    const int band = cell * 2;
    // The bar advances 8 pixels per frame and wraps at the right edge: at width 640, counter 85
    // gives 680 % 640 = 40.
    const int barX = static_cast<int>((counter * 8u) % static_cast<uint32_t>(std::max(w, 1)));
    const int barW = std::max(w / 16, 2);

    for (int y = 0; y < h; ++y) {
        uint8_t *row = frame->data[0] + static_cast<size_t>(y) * frame->linesize[0];
        for (int x = 0; x < w; ++x)
            row[x] = toned(32 + ((x + y + static_cast<int>(counter) * 4) & 0x7f), tone.brightness);
        for (int x = barX; x < std::min(barX + barW, w); ++x)
            row[x] = toned(200, tone.brightness);
        if (y < band) {
            // Cells are written over the gradient and bar, without toned(), so brightness can't
            // push them into the range readCounter rejects. The highest bit comes first. A cell
            // that would cross the right edge is left out, and readCounter refuses pictures that
            // narrow.
            for (int bit = 0; bit < kCounterBits && (bit + 1) * cell <= w; ++bit) {
                const uint8_t v = (counter >> (kCounterBits - 1 - bit)) & 1u ? 235 : 16;
                std::memset(row + bit * cell, v, static_cast<size_t>(cell));
            }
        }
    }
    const int cw = AV_CEIL_RSHIFT(w, desc->log2_chroma_w);
    const int chh = AV_CEIL_RSHIFT(h, desc->log2_chroma_h);
    // The band's height in chroma rows: an 80-row luma band covers 40 rows in 4:2:0 but 80 in
    // 4:2:2. Those rows get neutral 128, which keeps the cells grey.
    const int chromaBand = AV_CEIL_RSHIFT(band, desc->log2_chroma_h);
    for (int p = 1; p <= 2; ++p) {
        for (int y = 0; y < chh; ++y) {
            uint8_t *row = frame->data[p] + static_cast<size_t>(y) * frame->linesize[p];
            for (int x = 0; x < cw; ++x)
                row[x] = y < chromaBand ? 128
                                        : clampByte(p == 1 ? 64 + (x * 128) / std::max(cw, 1) + tone.uShift
                                                           : 64 + (y * 128) / std::max(chh, 1) + tone.vShift);
        }
    }
}

void TestPattern::applyTone(AVFrame *frame, const Tone &tone)
{
    // With neutral values every sample would come out unchanged, so the whole pass is skipped.
    // Flip and mirror are not looked at here; orient() handles them.
    if (tone.brightness == 1.0f && tone.uShift == 0 && tone.vShift == 0)
        return;
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    const int w = frame->width, h = frame->height;
    for (int y = 0; y < h; ++y) {
        uint8_t *row = frame->data[0] + static_cast<size_t>(y) * frame->linesize[0];
        for (int x = 0; x < w; ++x)
            row[x] = toned(row[x], tone.brightness);
    }
    const int cw = AV_CEIL_RSHIFT(w, desc->log2_chroma_w);
    const int chh = AV_CEIL_RSHIFT(h, desc->log2_chroma_h);
    for (int p = 1; p <= 2; ++p) {
        const int shift = p == 1 ? tone.uShift : tone.vShift;
        for (int y = 0; y < chh; ++y) {
            uint8_t *row = frame->data[p] + static_cast<size_t>(y) * frame->linesize[p];
            for (int x = 0; x < cw; ++x)
                row[x] = clampByte(row[x] + shift);
        }
    }
}

void TestPattern::orient(AVFrame *frame, bool flip, bool mirror)
{
    if (!flip && !mirror)
        return;
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    for (int p = 0; p < 3; ++p) {
        const int w = p == 0 ? frame->width : AV_CEIL_RSHIFT(frame->width, desc->log2_chroma_w);
        const int h = p == 0 ? frame->height : AV_CEIL_RSHIFT(frame->height, desc->log2_chroma_h);
        uint8_t *data = frame->data[p];
        const int stride = frame->linesize[p];
        // Only the w visible samples are reversed, not the padding up to the stride. One byte per
        // sample is assumed, as in the planar formats.
        if (mirror)
            for (int y = 0; y < h; ++y)
                std::reverse(data + static_cast<size_t>(y) * stride, data + static_cast<size_t>(y) * stride + w);
        // Rows are swapped in pairs from the outside in, so stopping at h / 2 avoids swapping them
        // back; with an odd height the middle row stays put.
        if (flip)
            for (int y = 0; y < h / 2; ++y)
                std::swap_ranges(data + static_cast<size_t>(y) * stride, data + static_cast<size_t>(y) * stride + w,
                                 data + static_cast<size_t>(h - 1 - y) * stride);
    }
}

int64_t TestPattern::readCounter(const uint8_t *luma, int stride, int width, int height)
{
    const int cell = cellSize(width);
    // These checks also keep the sampled row and columns inside the picture, so they must come
    // before any read.
    if (!luma || kCounterBits * cell > width || cell * 2 > height)
        return -1;
    int64_t value = 0;
    const uint8_t *row = luma + static_cast<size_t>(cell) * stride; // middle of the two-cell band
    for (int bit = 0; bit < kCounterBits; ++bit) {
        const uint8_t v = row[bit * cell + cell / 2];
        // Drawn levels are 16 and 235; coding may shift them, so up to 90 counts as 0 and from 160
        // as 1. Anything between means there is no readable band, and one such cell rejects the
        // whole number.
        if (v > 90 && v < 160)
            return -1;
        value = (value << 1) | (v >= 160 ? 1 : 0);
    }
    return value;
}

} // namespace kt
