// Corner layout of the watermark lines.
#include "video/WatermarkLayout.h"

#include <algorithm>

namespace {

// Corner offsets in pixels of a 1920 x 1080 frame, by position.
struct CornerOffset
{
    float x;
    float y;
};
const CornerOffset CornerOffsets[4] = {{25, -25}, {25, 25}, {-25, -25}, {-25, 25}};

} // namespace

float watermarkTextScale(int videoWidth, int videoHeight)
{
    return std::max({videoWidth / 1920.f, videoHeight / 1080.f, 0.4f});
}

std::vector<WatermarkPlacement> layoutWatermark(const std::vector<RenderTextInfo> &texts, float textScale,
                                                const std::function<float(const QString &, float)> &widthOf)
{
    struct Line
    {
        const RenderTextInfo *info;
        float scale;
        float width;
    };
    std::vector<Line> groups[4];
    for (const RenderTextInfo &info : texts) {
        // A position outside the four corners has no place to go.
        if (!info.enabled || info.position < 0 || info.position > 3)
            continue;
        const float scale = info.fontSize / float(WatermarkGlyphPixelSize) * textScale;
        groups[info.position].push_back({&info, scale, widthOf(info.text, scale)});
    }
    std::vector<WatermarkPlacement> placements;
    for (int position = 0; position < 4; ++position) {
        auto &group = groups[position];
        std::stable_sort(group.begin(), group.end(),
                         [](const Line &a, const Line &b) { return a.info->id < b.info->id; });
        float maxWidth = 0.f;
        for (const Line &line : group)
            maxWidth = std::max(maxWidth, line.width);
        const CornerOffset offset = CornerOffsets[position];
        const float dir = offset.x >= 0 ? 1.f : -1.f;
        for (std::size_t k = 0; k < group.size(); ++k) {
            const Line &line = group[k];
            const float x = (maxWidth - line.width) * dir * 0.5f + textScale * offset.x;
            float y = textScale * offset.y;
            const float step = float(k) * line.info->fontSize * textScale * 1.1f;
            y += offset.y >= 0 ? step : -step;
            placements.push_back({line.info->id, x, y, line.scale, line.width});
        }
    }
    return placements;
}
