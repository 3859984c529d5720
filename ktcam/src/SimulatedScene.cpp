// The generated specimen of a simulated camera and its moving view.
#include "SimulatedScene.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace kt {

namespace {

// Mixes the coordinates and the seed with unsigned arithmetic, which may wrap without harm. The
// result depends on nothing else, so the same settings build the same specimen on each run.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Smooth noise in -1 .. 1 with features of about cell pixels.
float valueNoise(int x, int y, int cell, uint32_t seed)
{
    // Splits the coordinate into a grid cell and the position inside it: with cell 96, x = 100
    // gives cx = 1 and fx = 4/96. Coordinates must not be negative, or the remainder would be too.
    const int cx = x / cell, cy = y / cell;
    const float fx = float(x % cell) / float(cell), fy = float(y % cell) / float(cell);
    // The low 16 bits map 0 to -1 and 65535 to 1.
    const auto at = [&](int i, int j) { return float(hash(uint32_t(cx + i), uint32_t(cy + j), seed) & 0xffff) / 32767.5f - 1.f; };
    // Eases the fraction so that the slope is zero at the grid lines and no creases show there;
    // 0.25 becomes 0.15625, while 0 and 1 stay as they are.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

// Box blur of radius r along rows, then columns.
std::vector<uint8_t> boxBlur(const std::vector<uint8_t> &in, int w, int h, int r)
{
    std::vector<uint8_t> tmp(in.size()), out(in.size());
    // The divisor stays the same at the borders because the clamped indexes below repeat the edge
    // pixel to fill the window.
    const int n = 2 * r + 1;
    for (int y = 0; y < h; ++y) {
        const uint8_t *src = in.data() + size_t(y) * w;
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += src[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            tmp[size_t(y) * w + x] = uint8_t(sum / n);
            // Slides the window by one pixel instead of summing it again, so the cost per pixel
            // doesn't grow with r. With r = 2 at x = 0 it adds src[3] and drops src[0], one of the
            // repeated edge pixels counted at the start.
            sum += src[std::min(x + r + 1, w - 1)] - src[std::max(x - r, 0)];
        }
    }
    for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += tmp[size_t(std::clamp(i, 0, h - 1)) * w + x];
        for (int y = 0; y < h; ++y) {
            out[size_t(y) * w + x] = uint8_t(sum / n);
            sum += tmp[size_t(std::min(y + r + 1, h - 1)) * w + x] - tmp[size_t(std::max(y - r, 0)) * w + x];
        }
    }
    return out;
}

} // namespace

bool SimulatedScene::init(const SceneSettings &settings, int frameWidth, int frameHeight)
{
    m_s = settings;
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    const int w = settings.width, h = settings.height;
    // viewOrigin() clamps to the specimen size minus the frame size, so neither difference may be
    // negative.
    if (w < frameWidth || h < frameHeight || frameWidth <= 0 || frameHeight <= 0 || settings.blurLevels < 0)
        return false;
    std::vector<uint8_t> luma(size_t(w) * h);
    m_u.assign(size_t(w) * h, 128);
    m_v.assign(size_t(w) * h, 128);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The terms add up to 12 .. 244 at the extremes, hence the clamp before the value is
            // stored.
            const float v = 128.f + 50.f * valueNoise(x, y, 96, settings.seed) +
                            30.f * valueNoise(x, y, 24, settings.seed + 1) +
                            16.f * valueNoise(x, y, 6, settings.seed + 2) +
                            // Grain at the pixel scale: what a blur takes away first.
                            float(int(hash(uint32_t(x), uint32_t(y), settings.seed + 5) % 41u) - 20);
            luma[size_t(y) * w + x] = uint8_t(std::clamp(v, 20.f, 235.f));
            // Chroma stays within 88 .. 168 and needs no clamp. It is kept at full resolution;
            // render() picks the samples that the frame's format needs.
            m_u[size_t(y) * w + x] = uint8_t(128.f + 40.f * valueNoise(x, y, 160, settings.seed + 3));
            m_v[size_t(y) * w + x] = uint8_t(128.f + 40.f * valueNoise(x, y, 160, settings.seed + 4));
        }
    // Dark round cells with a bright rim give every view strong corners.
    const int cells = w * h / 5000;
    // One cell per 5000 pixels, so 2400 of them on a 4000 x 3000 specimen. Where cells overlap,
    // the later one overwrites the earlier.
    for (int i = 0; i < cells; ++i) {
        const int cx = int(hash(uint32_t(i), 1, settings.seed) % uint32_t(w));
        const int cy = int(hash(uint32_t(i), 2, settings.seed) % uint32_t(h));
        const int r = 4 + int(hash(uint32_t(i), 3, settings.seed) % 9u);
        // The box reaches past the rim and is cut at the specimen's borders, so a cell near an
        // edge is drawn in part.
        for (int y = std::max(cy - r - 2, 0); y < std::min(cy + r + 3, h); ++y)
            for (int x = std::max(cx - r - 2, 0); x < std::min(cx + r + 3, w); ++x) {
                const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                // Luma rises from 40 at the centre to 80 at radius r, then jumps to 220 in the
                // rim: with r = 10, a pixel 5 away (d2 = 25) gets 50.
                if (d2 <= r * r)
                    luma[size_t(y) * w + x] = uint8_t(40 + (d2 * 40) / (r * r));
                else if (d2 <= (r + 2) * (r + 2))
                    luma[size_t(y) * w + x] = 220;
            }
    }
    // A level's index is its blur radius, and render() and sharpLuma() rely on the sharp copy
    // being at index 0.
    m_levels.clear();
    m_levels.push_back(std::move(luma));
    // Each copy is blurred from the sharp level, not from the one before it, so that blurs don't
    // add up.
    for (int r = 1; r <= settings.blurLevels; ++r)
        m_levels.push_back(boxBlur(m_levels.front(), w, h, r));
    return true;
}

// Depends on the counter and the settings alone, so frames can be rendered in any order or
// skipped.
void SimulatedScene::viewOrigin(uint32_t counter, int *x, int *y) const
{
    // Frames spent moving so far: whole move-and-rest cycles, then the rest.
    long moving = long(counter);
    if (m_s.moveFrames > 0) {
        const long cycle = long(m_s.moveFrames) + std::max(m_s.restFrames, 0);
        // With 10 moving and 5 resting frames, counter 27 gives 10 + min(12, 10) = 20 and counter
        // 32 gives 20 + 2 = 22.
        moving = (long(counter) / cycle) * m_s.moveFrames + std::min(long(counter) % cycle, long(m_s.moveFrames));
    }
    *x = int(std::clamp(moving * m_s.panX, 0L, long(m_s.width - m_frameWidth)));
    *y = int(std::clamp(moving * m_s.panY, 0L, long(m_s.height - m_frameHeight)));
}

int SimulatedScene::focusDepth(uint32_t counter) const
{
    // A sweep of one frame would make the period below zero and the modulo invalid.
    if (m_s.blurLevels <= 0 || m_s.sweepFrames <= 1)
        return 0;
    // Near to far, then back: a triangle over two sweeps.
    const uint32_t period = uint32_t(2 * (m_s.sweepFrames - 1));
    const int t = int(counter % period);
    // With sweepFrames = 5 the period is 8 and the steps run 0 1 2 3 4 3 2 1, so neither end is
    // shown twice in a row.
    const int step = t < m_s.sweepFrames ? t : int(period) - t;
    // The result runs from 0 to 2 x blurLevels, the same scale as the depth in render(). With
    // blurLevels = 3 and sweepFrames = 5, step 2 gives 3.
    return step * m_s.blurLevels * 2 / (m_s.sweepFrames - 1);
}

// The frame needs allocated, separate U and V planes and must not exceed the size given to init(),
// since the view's origin is limited by that size.
void SimulatedScene::render(AVFrame *frame, uint32_t counter) const
{
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    int ox = 0, oy = 0;
    viewOrigin(counter, &ox, &oy);
    const int focus = focusDepth(counter);
    const int w = frame->width, h = frame->height;
    const int levels = int(m_levels.size()) - 1;
    for (int y = 0; y < h; ++y) {
        uint8_t *row = frame->data[0] + size_t(y) * frame->linesize[0];
        for (int x = 0; x < w; ++x) {
            // The specimen's depth rises from 0 at the left edge of the view
            // to 2 x blurLevels at its right edge.
            const int depth = levels > 0 ? x * levels * 2 / std::max(w - 1, 1) : 0;
            // Blur grows with the distance from the focus and stops at the strongest copy. With 3
            // levels and a view 101 wide, x = 50 has depth 3: sharp at focus 3, radius 3 at focus
            // 0.
            const int blur = std::min(std::abs(depth - focus), levels);
            row[x] = m_levels[size_t(blur)][size_t(oy + y) * m_s.width + ox + x];
        }
    }
    // Rounds up so that an odd size keeps its last chroma column: width 5 at half resolution has 3
    // samples.
    const int cw = AV_CEIL_RSHIFT(w, desc->log2_chroma_w);
    const int ch = AV_CEIL_RSHIFT(h, desc->log2_chroma_h);
    for (int y = 0; y < ch; ++y) {
        uint8_t *u = frame->data[1] + size_t(y) * frame->linesize[1];
        uint8_t *v = frame->data[2] + size_t(y) * frame->linesize[2];
        // Takes one chroma sample per block, from the same origin as the luma, so colour and
        // brightness pan together.
        const size_t sy = size_t(oy + (y << desc->log2_chroma_h)) * m_s.width;
        for (int x = 0; x < cw; ++x) {
            const size_t at = sy + size_t(ox + (x << desc->log2_chroma_w));
            u[x] = m_u[at];
            v[x] = m_v[at];
        }
    }
}

} // namespace kt
