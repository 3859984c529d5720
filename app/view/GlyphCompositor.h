// GlyphCompositor: a label's glyphs laid onto a raster picture from
// coverage maps kept here, as Qt's raster painter lays them. Qt looks up,
// places and blends each glyph of a run with a cost of its own several
// times that of the glyph's few dozen pixels; a redraw of thousands of
// labels spends most of its time there. The maps are Qt's own: each is
// taken from Qt drawing the glyph at the same fraction of a pixel, and a
// font is used only once Qt's drawing and this one have given the same
// pixels for it; anything else (a clip other than a rectangle, a brush
// other than a solid colour, a transform other than a shift, another
// composition) is left to Qt.
//
// One per thread: the maps are the thread's own.
#pragma once

#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QRgb>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QGlyphRun;
class QPainter;

class GlyphCompositor
{
public:
    // The compositor of the calling thread.
    static GlyphCompositor &forThisThread();

    // The picture `painter` draws on, where glyphs may be laid here (an
    // image, or a pixmap held as one, clipped by whole pixels of a
    // rectangle at most), and in `area` what of it the painter may reach;
    // else null.
    static QImage *targetOf(const QPainter &painter, QRect *area);

    // Draws `run` as `painter->drawGlyphRun(QPointF(), run)` would, the
    // painter being on `image` and clipped to `clip` (device pixels) and
    // to nothing else. False: it drew nothing, and the caller draws with
    // Qt.
    bool draw(QImage *image, const QRect &clip, const QPainter &painter, const QGlyphRun &run);

    // The same for a run given by its parts.
    bool draw(QImage *image, const QRect &clip, const QPainter &painter, const QRawFont &font,
              const quint32 *glyphs, const QPointF *positions, int count);

    // Runs laid here so far.
    qint64 runsLaid() const { return m_runsLaid; }

private:
    GlyphCompositor() = default;

    // A glyph's coverage at one fraction of a pixel, cropped to its covered
    // box; the box relative to the whole pixel the glyph's origin lies in
    // (its row rounded).
    struct Map
    {
        int left = 0, top = 0, width = 0, height = 0;
        std::size_t offset = 0;
    };
    // Each glyph's maps at the 64 fractions of a pixel Qt places glyphs by
    // (index into m_maps, or -1 not made yet).
    using Fractions = std::array<int, 64>;
    struct Font
    {
        QRawFont raw;
        // Whether Qt's drawing and this one agree for this font.
        bool usable = false;
        std::vector<std::unique_ptr<Fractions>> glyphs;
    };

    Font *fontFor(const QRawFont &raw);
    bool check(Font &font);
    const Map &mapOf(Font &font, quint32 glyph, int fraction);
    void makeMaps(Font &font, quint32 glyph);
    void blend(QImage *image, const QRect &clip, const Map &map, int x, int y, quint32 colour) const;
    void dropMaps();

    std::vector<std::unique_ptr<Font>> m_fonts;
    std::vector<Map> m_maps;
    std::vector<std::uint8_t> m_pixels;
    qint64 m_runsLaid = 0;
};
