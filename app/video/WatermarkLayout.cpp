// Corner layout of the watermark lines, and the font both their painters use.
#include "video/WatermarkLayout.h"

#include <QByteArray>
#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace {

// Corner offsets in pixels of a 1920 x 1080 frame, by position.
struct CornerOffset
{
    float x;
    float y;
};
// Rows are position 0 to 3: top left, bottom left, top right, bottom right. The signs carry the
// anchoring: negative x counts from the right edge, negative y from the top.
const CornerOffset CornerOffsets[4] = {{25, -25}, {25, 25}, {-25, -25}, {-25, 25}};

} // namespace

float watermarkTextScale(int videoWidth, int videoHeight)
{
    // The larger ratio wins, so 1280 x 1080 gives 1.0, not 0.67. The 0.4 floor keeps text readable
    // on small frames: 640 x 360 would otherwise give 0.33.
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
        // Glyphs are rasterised at 32 pixels, so a font size of 48 at textScale 0.5 gives 0.75.
        const float scale = info.fontSize / float(WatermarkGlyphPixelSize) * textScale;
        groups[info.position].push_back({&info, scale, widthOf(info.text, scale)});
    }
    std::vector<WatermarkPlacement> placements;
    for (int position = 0; position < 4; ++position) {
        auto &group = groups[position];
        // Being stable, the sort keeps lines with equal ids in the order of texts.
        std::stable_sort(group.begin(), group.end(),
                         [](const Line &a, const Line &b) { return a.info->id < b.info->id; });
        float maxWidth = 0.f;
        for (const Line &line : group)
            maxWidth = std::max(maxWidth, line.width);
        const CornerOffset offset = CornerOffsets[position];
        const float dir = offset.x >= 0 ? 1.f : -1.f;
        for (std::size_t k = 0; k < group.size(); ++k) {
            const Line &line = group[k];
            // With widths 200 and 100 at textScale 1, the narrow line gets 50 + 25 = 75 on the
            // left and -75 on the right; the widest gets just the offset.
            const float x = (maxWidth - line.width) * dir * 0.5f + textScale * offset.x;
            float y = textScale * offset.y;
            const float step = float(k) * line.info->fontSize * textScale * 1.1f;
            y += offset.y >= 0 ? step : -step;
            placements.push_back({line.info->id, x, y, line.scale, line.width});
        }
    }
    return placements;
}

namespace {

const QString FontResource = QStringLiteral(":/fonts/SourceHanSansCN-Regular.otf");
// Face 2 of the system collection is the simplified-Chinese one.
const char SystemFontFile[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int SystemFontFace = 2;

} // namespace

bool openWatermarkFace(FT_Library *library, FT_Face *face, QByteArray *bytes)
{
    *library = nullptr;
    *face = nullptr;
    if (FT_Init_FreeType(library)) {
        *library = nullptr;
        qWarning("Could not init FreeType library");
        return false;
    }
    QFile file(FontResource);
    FT_Error error = 0;
    if (file.open(QIODevice::ReadOnly)) {
        *bytes = file.readAll();
        // FreeType reads from this buffer without copying it, so the caller must leave bytes
        // unchanged until the face is done.
        error = FT_New_Memory_Face(*library, reinterpret_cast<const FT_Byte *>(bytes->constData()),
                                   FT_Long(bytes->size()), 0, face);
    } else if (QFile::exists(QString::fromLatin1(SystemFontFile))) {
        error = FT_New_Face(*library, SystemFontFile, SystemFontFace, face);
    } else {
        FT_Done_FreeType(*library);
        *library = nullptr;
        qWarning("Failed to open font file");
        return false;
    }
    if (error) {
        FT_Done_FreeType(*library);
        *library = nullptr;
        *face = nullptr;
        qWarning("Failed to load font");
        return false;
    }
    // Width 0 means "same as the height". layoutWatermark divides by the same constant, so the two
    // must stay in step.
    FT_Set_Pixel_Sizes(*face, 0, WatermarkGlyphPixelSize);
    return true;
}
