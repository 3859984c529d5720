// GlyphCompositor: Qt places a glyph by its position in 64ths of a pixel
// (cut towards zero): the whole pixel left of it and the row it rounds to,
// and a coverage map for where within that pixel it begins. A map taken
// from Qt drawing the glyph at each of the 64 fractions therefore lays the
// glyph wherever Qt would, and blending it with Qt's arithmetic gives Qt's
// pixels. Every font is checked against Qt once before it is used.
#include "view/GlyphCompositor.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QThreadStorage>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// Past this, the maps are made again (a thread that met many fonts).
constexpr std::size_t MostPixels = 24u << 20;
// Larger glyphs Qt fills as outlines, whose pixels depend on the fraction
// of the row too.
constexpr qreal LargestPixelSize = 48.0;
constexpr int Pad = 4;

// Qt's multiplication of the four channels by a coverage (rounded).
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

// A premultiplied colour over a pixel at a coverage, as Qt blends a glyph.
inline void blendPixel(quint32 &dst, quint32 src, quint32 coverage)
{
    if (coverage == 255) {
        if (src >= 0xff000000u)
            dst = src;
        else if (src != 0)
            dst = src + byteMul(dst, 255 - (src >> 24));
        return;
    }
    if (src != 0) {
        const quint32 s = byteMul(src, coverage);
        dst = s + byteMul(dst, 255 - (s >> 24));
    }
}

// A device coordinate in Qt's 64ths of a pixel, or false where Qt's cut
// towards zero would not be a floor (or the value too large).
inline bool fixedOf(qreal v, int *out)
{
    if (!(v >= 1.0 && v < 1.0e6))
        return false;
    *out = int(v * 64.0);
    return true;
}

} // namespace

GlyphCompositor &GlyphCompositor::forThisThread()
{
    static QThreadStorage<GlyphCompositor *> compositors;
    if (!compositors.hasLocalData())
        compositors.setLocalData(new GlyphCompositor);
    return *compositors.localData();
}

QImage *GlyphCompositor::targetOf(const QPainter &painter, QRect *area)
{
    // A pixmap's raster engine paints the image the pixmap holds; a
    // widget's is its window's, clipped by more than the painter tells.
    const QPaintDevice *device = painter.device();
    QPaintEngine *engine = painter.paintEngine();
    if (!device || !engine || engine->type() != QPaintEngine::Raster
        || (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap))
        return nullptr;
    QPaintDevice *pixels = engine->paintDevice();
    if (!pixels || pixels->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(pixels);
    QRect reach = image->rect();
    if (painter.hasClipping()) {
        const QTransform transform = painter.combinedTransform();
        if (transform.type() > QTransform::TxTranslate || painter.clipRegion().rectCount() > 1)
            return nullptr;
        const QRectF box = transform.mapRect(painter.clipBoundingRect());
        const QRect whole = box.toRect();
        if (QRectF(whole) != box)
            return nullptr;
        reach &= whole;
    }
    *area = reach;
    return image;
}

bool GlyphCompositor::draw(QImage *image, const QRect &clip, const QPainter &painter, const QGlyphRun &run)
{
    if (run.overline() || run.underline() || run.strikeOut())
        return false;
    const QVector<quint32> glyphs = run.glyphIndexes();
    const QVector<QPointF> positions = run.positions();
    if (glyphs.size() != positions.size())
        return false;
    return draw(image, clip, painter, run.rawFont(), glyphs.constData(), positions.constData(), glyphs.size());
}

bool GlyphCompositor::draw(QImage *image, const QRect &clip, const QPainter &painter, const QRawFont &raw,
                           const quint32 *glyphs, const QPointF *positions, int count)
{
    if (!image || image->format() != QImage::Format_ARGB32_Premultiplied || !raw.isValid()
        || raw.pixelSize() > LargestPixelSize)
        return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0
        || !(painter.renderHints() & QPainter::TextAntialiasing))
        return false;
    const QPen &pen = painter.pen();
    if (pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern)
        return false;
    const QTransform transform = painter.combinedTransform();
    if (transform.type() > QTransform::TxTranslate)
        return false;
    Font *font = fontFor(raw);
    if (!font || !font->usable)
        return false;
    // Every glyph placed first: a run this cannot place whole goes to Qt.
    QVarLengthArray<int, 128> fixed(2 * count);
    for (int i = 0; i < count; ++i) {
        const QPointF at = transform.map(positions[i]);
        if (!fixedOf(at.x(), &fixed[2 * i]) || !fixedOf(at.y(), &fixed[2 * i + 1]))
            return false;
    }
    ++m_runsLaid;
    const quint32 colour = pen.color().rgba64().premultiplied().toArgb32();
    if (qAlpha(colour) == 0)
        return true;
    const QRect area = clip & image->rect();
    if (area.isEmpty())
        return true;
    for (int i = 0; i < count; ++i) {
        const int x = fixed[2 * i], y = fixed[2 * i + 1];
        const Map &map = mapOf(*font, glyphs[i], x & 63);
        if (map.width > 0)
            blend(image, area, map, x >> 6, (y + 32) >> 6, colour);
    }
    return true;
}

GlyphCompositor::Font *GlyphCompositor::fontFor(const QRawFont &raw)
{
    for (const auto &font : m_fonts) {
        if (font->raw == raw)
            return font.get();
    }
    m_fonts.push_back(std::make_unique<Font>());
    Font *font = m_fonts.back().get();
    font->raw = raw;
    font->usable = check(*font);
    return font;
}

const GlyphCompositor::Map &GlyphCompositor::mapOf(Font &font, quint32 glyph, int fraction)
{
    if (m_pixels.size() > MostPixels)
        dropMaps();
    if (glyph >= font.glyphs.size())
        font.glyphs.resize(std::max<std::size_t>(glyph + 1, font.glyphs.size() * 2));
    if (!font.glyphs[glyph] || (*font.glyphs[glyph])[size_t(fraction)] < 0)
        makeMaps(font, glyph);
    return m_maps[size_t((*font.glyphs[glyph])[size_t(fraction)])];
}

void GlyphCompositor::makeMaps(Font &font, quint32 glyph)
{
    // The glyph drawn by Qt at each fraction, side by side in cells of its
    // own, in opaque white on nothing: each pixel's alpha is its coverage.
    const QRectF box = font.raw.boundingRect(glyph);
    const int left = int(std::ceil(std::max<qreal>(0, -box.left()))) + Pad;
    const int cell = left + int(std::ceil(std::max<qreal>(0, box.right()))) + Pad + 1;
    const int base = int(std::ceil(std::max<qreal>(0, -box.top()))) + Pad;
    const int height = base + int(std::ceil(std::max<qreal>(0, box.bottom()))) + Pad;
    QImage sheet(64 * cell, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    {
        QVector<quint32> indexes(64, glyph);
        QVector<QPointF> at(64);
        for (int k = 0; k < 64; ++k)
            at[k] = QPointF(k * cell + left + k / 64.0, base);
        QGlyphRun run;
        run.setRawFont(font.raw);
        run.setGlyphIndexes(indexes);
        run.setPositions(at);
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::white);
        painter.drawGlyphRun(QPointF(), run);
    }
    if (!font.glyphs[glyph]) {
        font.glyphs[glyph] = std::make_unique<Fractions>();
        font.glyphs[glyph]->fill(-1);
    }
    Fractions &fractions = *font.glyphs[glyph];
    for (int k = 0; k < 64; ++k) {
        int x0 = cell, x1 = -1, y0 = height, y1 = -1;
        for (int y = 0; y < height; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(sheet.constScanLine(y)) + k * cell;
            for (int x = 0; x < cell; ++x) {
                if (qAlpha(line[x]) != 0) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        Map map;
        if (x1 >= 0) {
            map.left = x0 - left;
            map.top = y0 - base;
            map.width = x1 - x0 + 1;
            map.height = y1 - y0 + 1;
            map.offset = m_pixels.size();
            for (int y = y0; y <= y1; ++y) {
                const QRgb *line = reinterpret_cast<const QRgb *>(sheet.constScanLine(y)) + k * cell;
                for (int x = x0; x <= x1; ++x)
                    m_pixels.push_back(std::uint8_t(qAlpha(line[x])));
            }
        }
        fractions[size_t(k)] = int(m_maps.size());
        m_maps.push_back(map);
    }
}

void GlyphCompositor::blend(QImage *image, const QRect &clip, const Map &map, int x, int y, quint32 colour) const
{
    const int left = std::max(x + map.left, clip.left());
    const int right = std::min(x + map.left + map.width - 1, clip.right());
    const int top = std::max(y + map.top, clip.top());
    const int bottom = std::min(y + map.top + map.height - 1, clip.bottom());
    if (left > right || top > bottom)
        return;
    // The image is the painter's own: bits() would copy it if it were
    // shared, and the painter draws into the pixels it holds.
    uchar *bits = const_cast<uchar *>(image->constBits());
    const qsizetype stride = image->bytesPerLine();
    for (int row = top; row <= bottom; ++row) {
        quint32 *dst = reinterpret_cast<quint32 *>(bits + row * stride) + left;
        const std::uint8_t *cover = m_pixels.data() + map.offset + size_t(row - y - map.top) * size_t(map.width)
                                    + size_t(left - x - map.left);
        for (int i = 0, n = right - left + 1; i < n; ++i) {
            if (cover[i] != 0)
                blendPixel(dst[i], colour, cover[i]);
        }
    }
}

void GlyphCompositor::dropMaps()
{
    for (const auto &font : m_fonts)
        font->glyphs.clear();
    m_maps.clear();
    m_pixels.clear();
}

bool GlyphCompositor::check(Font &font)
{
    // A few glyphs at fractions of both axes, in an opaque and a
    // translucent colour, over nothing, a half-covered and an opaque
    // ground, cut by a clip: Qt's pixels and these must be the same.
    const QVector<quint32> glyphs = font.raw.glyphIndexesForString(QStringLiteral("Ag1W.%j"));
    if (glyphs.isEmpty())
        return false;
    const int size = int(std::ceil(font.raw.pixelSize()));
    QImage ground(std::max(64, glyphs.size() * 3 * size + 16), 4 * size + 16, QImage::Format_ARGB32_Premultiplied);
    ground.fill(Qt::transparent);
    {
        QPainter p(&ground);
        p.fillRect(QRect(ground.width() / 3, 0, ground.width() / 3, ground.height()), QColor(40, 90, 160, 128));
        p.fillRect(QRect(2 * ground.width() / 3, 0, ground.width() - 2 * ground.width() / 3, ground.height()),
                   QColor(230, 220, 200));
    }
    QImage byQt = ground, byThis = ground;
    const QRect clip(3, 2, ground.width() - 9, ground.height() - 7);
    const QColor colours[] = {QColor(10, 20, 30), QColor(250, 160, 20, 150)};
    font.usable = true;
    for (int pass = 0; pass < 2; ++pass) {
        QVector<QPointF> at(glyphs.size());
        for (int i = 0; i < glyphs.size(); ++i)
            at[i] = QPointF(2.0 + i * 3.03 * size + pass * 0.37 + i * 0.137, 1.5 * size + pass * 1.61 + i * 0.29);
        QGlyphRun run;
        run.setRawFont(font.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(at);
        const QTransform shift = QTransform::fromTranslate(0.71 + pass * 0.2, 0.43 + pass * size);
        {
            QPainter p(&byQt);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setClipRect(clip);
            p.setTransform(shift);
            p.setPen(colours[pass]);
            p.drawGlyphRun(QPointF(), run);
        }
        {
            QPainter p(&byThis);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setTransform(shift);
            p.setPen(colours[pass]);
            if (!draw(&byThis, clip, p, font.raw, glyphs.constData(), at.constData(), glyphs.size())) {
                font.usable = false;
                break;
            }
        }
    }
    if (font.usable)
        font.usable = byQt == byThis;
    return font.usable;
}
