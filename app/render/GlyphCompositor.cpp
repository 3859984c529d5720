// GlyphCompositor: Qt places a glyph by its position in 64ths of a pixel
// (cut towards zero): the whole pixel left of it and the row it rounds to,
// and a coverage map for where within that pixel it begins. A map taken
// from Qt drawing the glyph at each of the 64 fractions therefore lays the
// glyph wherever Qt would, and blending it with Qt's arithmetic gives Qt's
// pixels. Under a scale Qt renders the glyph anew, so the maps are kept per
// font and scale ("face"), and every face is checked against Qt once before
// it is used.
#include "render/GlyphCompositor.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QThreadStorage>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GLYPHS_WIDE 1
#endif

namespace {

// Past this, the maps are made again (a thread that met many fonts).
constexpr std::size_t MostPixels = 24u << 20;
// Larger glyphs (on the device) Qt fills as outlines, whose pixels depend
// on the fraction of the row too.
constexpr qreal LargestPixelSize = 48.0;
constexpr int Pad = 4;
// Zero bytes kept after the last map: a row's coverage is read eight bytes
// at a time.
constexpr std::size_t Slack = 8;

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

#ifdef __SSE2__
// The same for eight channels at once (two pixels, a channel to a 16-bit
// lane): each channel's product and rounding is Qt's, exactly.
inline __m128i byteMul8(__m128i x, __m128i a)
{
    __m128i t = _mm_mullo_epi16(x, a);
    t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
    t = _mm_add_epi16(t, _mm_set1_epi16(0x80));
    return _mm_srli_epi16(t, 8);
}

// Two pixels of `colour` over `dst` at their coverages (one to each pixel's
// four lanes). Qt's cases (nothing covered, all covered by an opaque
// colour) are what the general blend gives for them.
inline __m128i blendTwo(__m128i colour, __m128i coverage, __m128i dst)
{
    const __m128i s = byteMul8(colour, coverage);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_epi16(s, byteMul8(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

// A row of `count` pixels at `cover`'s coverages, four at a time.
inline int blendRow4(quint32 *dst, const std::uint8_t *cover, int count, quint32 colour)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        quint32 four;
        std::memcpy(&four, cover + i, 4);
        if (four == 0)
            continue;
        __m128i c = _mm_cvtsi32_si128(int(four));
        c = _mm_unpacklo_epi8(c, c);
        c = _mm_unpacklo_epi16(c, c);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
        const __m128i lo = blendTwo(src, _mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = blendTwo(src, _mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_packus_epi16(lo, hi));
    }
    return i;
}
#endif

#ifdef GLYPHS_WIDE
// Eight pixels at a time on processors with AVX2, with the same arithmetic
// per channel: a glyph's row (rarely wider than eight) is one step, and the
// pixels past its end are neither read nor written. Where the processor
// has AVX-512's mask registers, the pixels are loaded and stored under
// them: AMD's processors move pixels under AVX2's masks several times
// slower than under those, and at 600 000 glyphs a view that was a fifth
// of its drawing.
bool avx2Available()
{
    // Set up before any other library's constructors may have run.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

bool avx512Available()
{
    __builtin_cpu_init();
    return avx2Available() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}

GlyphCompositor::Blending processorBlending()
{
    if (avx512Available())
        return GlyphCompositor::Blending::EightAvx512;
    return avx2Available() ? GlyphCompositor::Blending::EightAvx2 : GlyphCompositor::Blending::Four;
}

std::atomic<GlyphCompositor::Blending> UsedBlending{processorBlending()};

#define WIDE __attribute__((target("avx2"), always_inline)) inline

WIDE __m256i byteMulWide(__m256i x, __m256i a)
{
    __m256i t = _mm256_mullo_epi16(x, a);
    t = _mm256_add_epi16(t, _mm256_srli_epi16(t, 8));
    t = _mm256_add_epi16(t, _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(t, 8);
}

// As blendTwo, for four pixels.
WIDE __m256i overWide(__m256i colour, __m256i coverage, __m256i dst)
{
    const __m256i s = byteMulWide(colour, coverage);
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    return _mm256_add_epi16(s, byteMulWide(dst, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
}

// The coverage of the `k` pixels at `cover` (eight bytes read), or false
// where none of them is covered.
WIDE bool coverageOf(const std::uint8_t *cover, int k, std::uint64_t *eight)
{
    std::memcpy(eight, cover, 8);
    if (k < 8)
        *eight &= (std::uint64_t(1) << (8 * k)) - 1;
    return *eight != 0;
}

// Eight pixels `d` with `colour` (a channel to a 16-bit lane) blended over
// them at coverages `eight` (a byte a pixel).
WIDE __m256i blendEight(__m256i colour, std::uint64_t eight, __m256i d)
{
    // Each pixel's coverage byte to its four channels.
    const __m256i spread =
        _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c =
        _mm256_shuffle_epi8(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight))), spread);
    const __m256i lo = overWide(colour, _mm256_unpacklo_epi8(c, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = overWide(colour, _mm256_unpackhi_epi8(c, zero), _mm256_unpackhi_epi8(d, zero));
    return _mm256_packus_epi16(lo, hi);
}

WIDE __m256i spreadColour(quint32 colour)
{
    return _mm256_unpacklo_epi8(_mm256_set1_epi32(int(colour)), _mm256_setzero_si256());
}

// AVX2's masked moves are slow on AMD's processors: eight pixels are moved
// whole wherever the row holds them (`width` pixels), those past the glyph
// row's end blended at no coverage, which leaves them as they were (a
// picture is drawn by one thread at a time). Only at the picture's right
// edge do the masks keep the pixels past the row out.
__attribute__((target("avx2"))) void blendRowsAvx2(uchar *bits, qsizetype stride, int width, int left, int top,
                                                   int bottom, int count, const std::uint8_t *cover,
                                                   int coverStride, quint32 colour)
{
    const __m256i src = spreadColour(colour);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int whole = width - left - 8;
    for (int row = top; row <= bottom; ++row, cover += coverStride) {
        quint32 *dst = reinterpret_cast<quint32 *>(bits + row * stride) + left;
        for (int i = 0; i < count; i += 8) {
            const int k = std::min(8, count - i);
            std::uint64_t eight;
            if (!coverageOf(cover + i, k, &eight))
                continue;
            if (i <= whole) {
                __m256i *at = reinterpret_cast<__m256i *>(dst + i);
                _mm256_storeu_si256(at, blendEight(src, eight, _mm256_loadu_si256(at)));
                continue;
            }
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(k), lanes);
            int *at = reinterpret_cast<int *>(dst + i);
            _mm256_maskstore_epi32(at, mask, blendEight(src, eight, _mm256_maskload_epi32(at, mask)));
        }
    }
}

__attribute__((target("avx2,avx512f,avx512vl"))) void blendRowsAvx512(uchar *bits, qsizetype stride, int left,
                                                                      int top, int bottom, int count,
                                                                      const std::uint8_t *cover, int coverStride,
                                                                      quint32 colour)
{
    const __m256i src = spreadColour(colour);
    for (int row = top; row <= bottom; ++row, cover += coverStride) {
        quint32 *dst = reinterpret_cast<quint32 *>(bits + row * stride) + left;
        for (int i = 0; i < count; i += 8) {
            const int k = std::min(8, count - i);
            std::uint64_t eight;
            if (!coverageOf(cover + i, k, &eight))
                continue;
            const __mmask8 mask = __mmask8((1u << k) - 1);
            quint32 *at = dst + i;
            _mm256_mask_storeu_epi32(at, mask, blendEight(src, eight, _mm256_maskz_loadu_epi32(mask, at)));
        }
    }
}
#undef WIDE
#else
GlyphCompositor::Blending processorBlending()
{
    return GlyphCompositor::Blending::Four;
}

std::atomic<GlyphCompositor::Blending> UsedBlending{GlyphCompositor::Blending::Four};
#endif

// A device coordinate in Qt's 64ths of a pixel, cut towards zero as Qt cuts
// it (a glyph left of or above the picture's edge included: Qt takes the
// pixel and the fraction from that cut value as a floor does, and so does
// the caller). False where the value is too large, or where it is the 64th
// at zero: Qt draws a glyph there at a fraction of its own, which no map is
// made at.
inline bool fixedOf(qreal v, int *out)
{
    if (!(v > -1.0e6 && v < 1.0e6))
        return false;
    *out = int(v * 64.0);
    return *out != 0;
}

std::atomic<bool> &enabledFlag()
{
    static std::atomic<bool> enabled{[] {
        const QByteArray qt = qgetenv("ORVANT_QT_GLYPHS");
        return qt.isEmpty() || qt == "0";
    }()};
    return enabled;
}

} // namespace

void GlyphCompositor::setEnabled(bool on)
{
    enabledFlag().store(on, std::memory_order_relaxed);
}

bool GlyphCompositor::isEnabled()
{
    return enabledFlag().load(std::memory_order_relaxed);
}

GlyphCompositor &GlyphCompositor::forThisThread()
{
    static QThreadStorage<GlyphCompositor *> compositors;
    if (!compositors.hasLocalData())
        compositors.setLocalData(new GlyphCompositor);
    return *compositors.localData();
}

QImage *GlyphCompositor::imageOf(const QPainter &painter)
{
    // A pixmap's raster engine paints the image the pixmap holds; a
    // widget's is its window's, clipped by more than the painter tells.
    if (!isEnabled())
        return nullptr;
    const QPaintDevice *device = painter.device();
    QPaintEngine *engine = painter.paintEngine();
    if (!device || !engine || engine->type() != QPaintEngine::Raster
        || (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap))
        return nullptr;
    QPaintDevice *pixels = engine->paintDevice();
    if (!pixels || pixels->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage *>(pixels);
}

QRect GlyphCompositor::clipOfRect(const QTransform &transform, const QRectF &rect)
{
    const QRectF r = transform.mapRect(rect);
    const int left = qRound(r.left()), top = qRound(r.top());
    return QRect(left, top, qRound(r.right()) - left, qRound(r.bottom()) - top);
}

QImage *GlyphCompositor::targetOf(const QPainter &painter, QRect *area)
{
    QImage *image = imageOf(painter);
    if (!image)
        return nullptr;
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
    return draw(image, &clip, 1, painter, run);
}

bool GlyphCompositor::draw(QImage *image, const QRect *clips, int clipCount, const QPainter &painter,
                           const QGlyphRun &run)
{
    if (run.overline() || run.underline() || run.strikeOut())
        return false;
    const QVector<quint32> glyphs = run.glyphIndexes();
    const QVector<QPointF> positions = run.positions();
    if (glyphs.size() != positions.size())
        return false;
    return lay(image, clips, clipCount, painter, run.rawFont(), glyphs.constData(), positions.constData(),
               glyphs.size());
}

bool GlyphCompositor::draw(QImage *image, const QRect &clip, const QPainter &painter, const QRawFont &raw,
                           const quint32 *glyphs, const QPointF *positions, int count)
{
    return lay(image, &clip, 1, painter, raw, glyphs, positions, count);
}

bool GlyphCompositor::lay(QImage *image, const QRect *clips, int clipCount, const QPainter &painter,
                          const QRawFont &raw, const quint32 *glyphs, const QPointF *positions, int count)
{
    if (!isEnabled() || !image || image->format() != QImage::Format_ARGB32_Premultiplied || !raw.isValid())
        return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0
        || !(painter.renderHints() & QPainter::TextAntialiasing))
        return false;
    const QPen &pen = painter.pen();
    if (pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern)
        return false;
    const QTransform transform = painter.combinedTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() <= 0 || transform.m22() <= 0
        || raw.pixelSize() * std::max(transform.m11(), transform.m22()) > LargestPixelSize)
        return false;
    Face *face = faceFor(raw, transform);
    if (!face || !face->usable)
        return false;
    // Past the bound, the maps are made again from here (never while a
    // run's are being found).
    if (m_pixels.size() > MostPixels)
        dropMaps();
    // Every glyph placed and its map found first: a run this cannot lay
    // whole goes to Qt. (Maps by index: making one may move the others.)
    struct Placed
    {
        int map;
        int x, y;
    };
    // A label crossing a narrow place (a pan's strip) has most of its
    // glyphs outside it: those are neither placed nor looked up.
    QRect within;
    for (int c = 0; c < clipCount; ++c)
        within |= clips[c] & image->rect();
    if (within.isEmpty()) {
        ++m_runsLaid;
        return true;
    }
    const QRectF near = QRectF(within).adjusted(-face->reachAcross, -face->reachDown, face->reachAcross,
                                                face->reachUp);
    QVarLengthArray<Placed, 128> placed;
    placed.reserve(count);
    const qreal m11 = transform.m11(), m22 = transform.m22(), dx = transform.dx(), dy = transform.dy();
    for (int i = 0; i < count; ++i) {
        // Mapped as Qt maps a run's positions before it places the glyphs
        // (QTransform::map under a scale, written out).
        const qreal ax = m11 * positions[i].x() + dx, ay = m22 * positions[i].y() + dy;
        if (ax < near.left() || ax > near.right() || ay < near.top() || ay > near.bottom())
            continue;
        int x = 0, y = 0;
        if (!fixedOf(ax, &x) || !fixedOf(ay, &y))
            return false;
        const int map = mapOf(*face, glyphs[i], x & 63);
        if (map < 0)
            return false;
        placed.append({map, x >> 6, (y + 32) >> 6});
    }
    ++m_runsLaid;
    const quint32 colour = pen.color().rgba64().premultiplied().toArgb32();
    if (qAlpha(colour) == 0)
        return true;
    QRect reach;
    for (const Placed &p : placed) {
        const Map &map = m_maps[size_t(p.map)];
        if (map.width > 0)
            reach |= QRect(p.x + map.left, p.y + map.top, map.width, map.height);
    }
    for (int c = 0; c < clipCount; ++c) {
        const QRect area = clips[c] & image->rect();
        const QRect reached = reach & area;
        if (reached.isEmpty())
            continue;
        // The run's pixels are asked for from memory all at once before any
        // is blended: labels lie scattered over a picture far larger than a
        // core's cache, and each glyph's rows would otherwise wait in turn.
        if (qint64(reached.width()) * reached.height() <= 64 * 1024) {
            const uchar *bits = image->constBits();
            const qsizetype stride = image->bytesPerLine();
            for (int row = reached.top(); row <= reached.bottom(); ++row) {
                const uchar *line = bits + row * stride;
                for (int x = reached.left() & ~15; x <= reached.right(); x += 16)
                    __builtin_prefetch(line + x * 4, 1);
            }
        }
        for (const Placed &p : placed) {
            const Map &map = m_maps[size_t(p.map)];
            if (map.width > 0)
                blend(image, area, map, p.x, p.y, colour);
        }
    }
    return true;
}

GlyphCompositor::Face *GlyphCompositor::faceFor(const QRawFont &raw, const QTransform &transform)
{
    const auto matches = [&](const Face &face) {
        return face.scaleX == transform.m11() && face.scaleY == transform.m22() && face.raw == raw;
    };
    if (m_lastFace && matches(*m_lastFace))
        return m_lastFace;
    for (const auto &face : m_faces) {
        if (matches(*face))
            return m_lastFace = face.get();
    }
    // Each zoom brings its own: past a few dozen, the oldest go.
    constexpr std::size_t MostFaces = 48;
    if (m_faces.size() >= MostFaces) {
        m_faces.erase(m_faces.begin(), m_faces.begin() + MostFaces / 2);
        m_lastFace = nullptr;
    }
    m_faces.push_back(std::make_unique<Face>());
    Face *face = m_faces.back().get();
    face->raw = raw;
    face->scaleX = transform.m11();
    face->scaleY = transform.m22();
    // Twice the widest advance across, the ascent and descent up and down,
    // and a pixel of antialiasing and one of rounding each way.
    face->reachAcross = (2 * raw.maxCharWidth() + 2) * face->scaleX + 2;
    face->reachUp = (raw.ascent() + 2) * face->scaleY + 2;
    face->reachDown = (raw.descent() + 2) * face->scaleY + 2;
    face->usable = check(*face);
    return m_lastFace = face;
}

int GlyphCompositor::mapOf(Face &face, quint32 glyph, int fraction)
{
    if (glyph >= face.glyphs.size())
        face.glyphs.resize(std::max<std::size_t>(glyph + 1, face.glyphs.size() * 2));
    if (!face.glyphs[glyph] || (*face.glyphs[glyph])[size_t(fraction)] < 0)
        makeMaps(face, glyph);
    return (*face.glyphs[glyph])[size_t(fraction)];
}

void GlyphCompositor::makeMaps(Face &face, quint32 glyph)
{
    // The glyph drawn by Qt under the face's scale at each fraction, side by
    // side in cells of its own, in opaque white on nothing: each pixel's
    // alpha is its coverage. Each is placed at the middle of its 64th, and
    // kept under the fraction Qt's own mapping of its position gives.
    const QTransform scale = QTransform::fromScale(face.scaleX, face.scaleY);
    const QRectF box = scale.mapRect(face.raw.boundingRect(glyph));
    const int left = int(std::ceil(std::max<qreal>(0, -box.left()))) + Pad;
    const int cell = left + int(std::ceil(std::max<qreal>(0, box.right()))) + Pad + 1;
    const int base = int(std::ceil(std::max<qreal>(0, -box.top()))) + Pad;
    const int height = base + int(std::ceil(std::max<qreal>(0, box.bottom()))) + Pad;
    QImage sheet(64 * cell, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QVector<QPointF> at(64);
    for (int k = 0; k < 64; ++k)
        at[k] = QPointF((k * cell + left + (k + 0.5) / 64.0) / face.scaleX, base / face.scaleY);
    {
        QGlyphRun run;
        run.setRawFont(face.raw);
        run.setGlyphIndexes(QVector<quint32>(64, glyph));
        run.setPositions(at);
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setTransform(scale);
        painter.setPen(Qt::white);
        painter.drawGlyphRun(QPointF(), run);
    }
    if (!face.glyphs[glyph]) {
        face.glyphs[glyph] = std::make_unique<Fractions>();
        face.glyphs[glyph]->fill(-1);
    }
    Fractions &fractions = *face.glyphs[glyph];
    for (int k = 0; k < 64; ++k) {
        const QPointF device = scale.map(at[k]);
        int fx = 0, fy = 0;
        if (!fixedOf(device.x(), &fx) || !fixedOf(device.y(), &fy) || fractions[size_t(fx & 63)] >= 0)
            continue;
        const int ox = (fx >> 6) - k * cell, oy = (fy + 32) >> 6;
        if (ox < 1 || ox >= cell - 1 || oy < 1 || oy >= height - 1)
            continue;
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
            // A glyph reaching its cell's edge may have run into the next:
            // left to Qt.
            if (x0 == 0 || x1 == cell - 1 || y0 == 0 || y1 == height - 1)
                continue;
            map.left = x0 - ox;
            map.top = y0 - oy;
            map.width = x1 - x0 + 1;
            map.height = y1 - y0 + 1;
            if (!m_pixels.empty())
                m_pixels.resize(m_pixels.size() - Slack);
            map.offset = m_pixels.size();
            for (int y = y0; y <= y1; ++y) {
                const QRgb *line = reinterpret_cast<const QRgb *>(sheet.constScanLine(y)) + k * cell;
                for (int x = x0; x <= x1; ++x)
                    m_pixels.push_back(std::uint8_t(qAlpha(line[x])));
            }
            // Fractions Qt renders alike (hinted glyphs, or several 64ths to
            // each of its own steps) share one map: fewer bytes to keep in
            // the cache.
            const std::size_t bytes = m_pixels.size() - map.offset;
            for (int j = int(m_maps.size()) - 1; j >= 0 && j >= int(m_maps.size()) - k; --j) {
                const Map &same = m_maps[size_t(j)];
                if (same.left == map.left && same.top == map.top && same.width == map.width
                    && same.height == map.height
                    && std::memcmp(m_pixels.data() + same.offset, m_pixels.data() + map.offset, bytes) == 0) {
                    m_pixels.resize(map.offset);
                    map.offset = same.offset;
                    break;
                }
            }
            m_pixels.resize(m_pixels.size() + Slack, 0);
        }
        fractions[size_t(fx & 63)] = int(m_maps.size());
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
    // The coverage of the first pixel blended, a row of the map apart below.
    const std::uint8_t *cover = m_pixels.data() + map.offset + size_t(top - y - map.top) * size_t(map.width)
                                + size_t(left - x - map.left);
    const int n = right - left + 1;
#ifdef GLYPHS_WIDE
    switch (UsedBlending.load(std::memory_order_relaxed)) {
    case Blending::EightAvx512:
        blendRowsAvx512(bits, stride, left, top, bottom, n, cover, map.width, colour);
        return;
    case Blending::EightAvx2:
        blendRowsAvx2(bits, stride, image->width(), left, top, bottom, n, cover, map.width, colour);
        return;
    case Blending::Four:
        break;
    }
#endif
    for (int row = top; row <= bottom; ++row, cover += map.width) {
        quint32 *dst = reinterpret_cast<quint32 *>(bits + row * stride) + left;
#ifdef __SSE2__
        int i = blendRow4(dst, cover, n, colour);
#else
        int i = 0;
#endif
        for (; i < n; ++i) {
            if (cover[i] != 0)
                blendPixel(dst[i], colour, cover[i]);
        }
    }
}

GlyphCompositor::Blending GlyphCompositor::setBlending(Blending wanted)
{
    const Blending used = std::min(wanted, fastestBlending());
    UsedBlending = used;
    return used;
}

GlyphCompositor::Blending GlyphCompositor::fastestBlending()
{
    return processorBlending();
}

void GlyphCompositor::dropMaps()
{
    for (const auto &face : m_faces)
        face->glyphs.clear();
    m_maps.clear();
    m_pixels.clear();
}

bool GlyphCompositor::check(Face &face)
{
    // A few glyphs at fractions of both axes, in an opaque and a
    // translucent colour, over nothing, a half-covered and an opaque
    // ground, cut by a clip: Qt's pixels and these must be the same.
    const QVector<quint32> glyphs = face.raw.glyphIndexesForString(QStringLiteral("Ag1W.%j"));
    if (glyphs.isEmpty())
        return false;
    const int size = int(std::ceil(face.raw.pixelSize() * std::max(face.scaleX, face.scaleY)));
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
    // Drawn as usable while checked.
    face.usable = true;
    bool same = true;
    // The third pass runs off the picture's left and top edges: the second
    // glyph's place lies left of the edge and the first three lie above it.
    for (int pass = 0; pass < 3 && same; ++pass) {
        QVector<QPointF> at(glyphs.size());
        for (int i = 0; i < glyphs.size(); ++i)
            at[i] = QPointF((2.0 + i * 3.03 * size + pass * 0.37 + i * 0.137) / face.scaleX,
                            (1.5 * size + pass * 1.61 + i * 0.29) / face.scaleY);
        QGlyphRun run;
        run.setRawFont(face.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(at);
        const QTransform transform =
            pass < 2 ? QTransform(face.scaleX, 0, 0, face.scaleY, 0.71 + pass * 0.2, 0.43 + pass * size)
                     : QTransform(face.scaleX, 0, 0, face.scaleY, -(3.03 * size + 3.277), -(1.5 * size + 3.82));
        {
            QPainter p(&byQt);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setClipRect(clip);
            p.setTransform(transform);
            p.setPen(colours[pass % 2]);
            p.drawGlyphRun(QPointF(), run);
        }
        QPainter p(&byThis);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setTransform(transform);
        p.setPen(colours[pass % 2]);
        same = draw(&byThis, clip, p, face.raw, glyphs.constData(), at.constData(), glyphs.size());
    }
    return same && byQt == byThis;
}
