// GlyphCompositor: a label's glyphs laid onto a raster picture from
// coverage maps kept here, as Qt's raster painter lays them. A redraw of
// thousands of labels spends most of its time blending glyphs, a pixel at a
// time in Qt; here a run's maps are found in a flat table, its pixels are
// fetched from memory at once and four are blended together. The maps are
// Qt's own: each is taken from Qt drawing the glyph at the same fraction of
// a pixel under the same scale, and a font at a scale is used only once
// Qt's drawing and this one have given the same pixels for it. Anything else
// (a clip other than a rectangle, a brush other than a solid colour, a
// transform that turns or mirrors, another composition) is left to Qt.
//
// One per thread: the maps are the thread's own.
//
// Switched off (ORVANT_QT_GLYPHS=1 in the environment, or setEnabled(false)),
// every run is left to Qt's own glyph drawing; bench/scene's "glyphs" rows
// show both.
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
class QTransform;

class GlyphCompositor
{
public:
    // The compositor of the calling thread.
    static GlyphCompositor &forThisThread();

    // Whether runs are laid here at all (on unless ORVANT_QT_GLYPHS is set
    // to anything but 0); off, targetOf and imageOf answer null and draw
    // draws nothing, so that callers draw with Qt. For every thread.
    static void setEnabled(bool on);
    static bool isEnabled();

    // The picture `painter` draws on, where glyphs may be laid here (an
    // image, or a pixmap held as one, clipped by whole pixels of a
    // rectangle at most), and in `area` what of it the painter may reach;
    // else null.
    static QImage *targetOf(const QPainter &painter, QRect *area);
    // The same without the painter's clip: the caller knows it.
    static QImage *imageOf(const QPainter &painter);
    // The pixels Qt's raster painter clips to for a rectangle set under a
    // transform that shifts or scales: each edge mapped and rounded.
    static QRect clipOfRect(const QTransform &transform, const QRectF &rect);

    // Draws `run` as `painter->drawGlyphRun(QPointF(), run)` would, the
    // painter being on `image` and clipped to `clip` (device pixels) and
    // to nothing else. False: it drew nothing, and the caller draws with
    // Qt.
    bool draw(QImage *image, const QRect &clip, const QPainter &painter, const QGlyphRun &run);

    // The same clipped to any of `clipCount` rectangles that do not
    // overlap (a place of several), the run placed once for all of them.
    bool draw(QImage *image, const QRect *clips, int clipCount, const QPainter &painter, const QGlyphRun &run);

    // The same for a run given by its parts.
    bool draw(QImage *image, const QRect &clip, const QPainter &painter, const QRawFont &font,
              const quint32 *glyphs, const QPointF *positions, int count);

    // How a glyph's rows are blended: four pixels at a time (SSE2), or
    // eight, the pixels past a row's end blended at no coverage (AVX2; kept
    // out by its masked moves at the picture's right edge) or kept out by
    // AVX-512's mask registers. The result is the same either way; the
    // default is the fastest the processor has. Returns the way now used:
    // the one asked for, or the fastest below it the processor has.
    enum class Blending { Four, EightAvx2, EightAvx512 };
    static Blending setBlending(Blending wanted);
    static Blending fastestBlending();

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
    // A font as drawn under one scale: Qt renders a glyph anew for each.
    struct Face
    {
        QRawFont raw;
        qreal scaleX = 1, scaleY = 1;
        // How far any glyph's pixels may lie from its place (device pixels):
        // a glyph placed farther than that from the clip is passed over.
        qreal reachAcross = 0, reachUp = 0, reachDown = 0;
        // Whether Qt's drawing and this one agree for this face.
        bool usable = false;
        std::vector<std::unique_ptr<Fractions>> glyphs;
    };

    bool lay(QImage *image, const QRect *clips, int clipCount, const QPainter &painter, const QRawFont &raw,
             const quint32 *glyphs, const QPointF *positions, int count);
    Face *faceFor(const QRawFont &raw, const QTransform &transform);
    bool check(Face &face);
    // The index of a glyph's map at a fraction (made if need be), or -1.
    int mapOf(Face &face, quint32 glyph, int fraction);
    void makeMaps(Face &face, quint32 glyph);
    void blend(QImage *image, const QRect &clip, const Map &map, int x, int y, quint32 colour) const;
    void dropMaps();

    std::vector<std::unique_ptr<Face>> m_faces;
    Face *m_lastFace = nullptr;
    std::vector<Map> m_maps;
    std::vector<std::uint8_t> m_pixels;
    qint64 m_runsLaid = 0;
};
