// PaintRecording: the replay. Each entry's call is made again with its
// state, under the replaying painter's transform and inside its clip; glyph
// runs go to the glyph compositor where the picture and clips allow it.
#include "render/PaintRecordingData.h"

#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPicture>
#include <QRawFont>
#include <QThreadStorage>

#include "render/GlyphCompositor.h"

using namespace paintrecording;

namespace {

struct RawFontKey
{
    QString family;
    QString styleName;
    qreal pixelSize;
    int weight;
    int style;
    int hinting;
    bool operator==(const RawFontKey &o) const
    {
        return pixelSize == o.pixelSize && weight == o.weight && style == o.style && hinting == o.hinting
               && family == o.family && styleName == o.styleName;
    }
};

uint qHash(const RawFontKey &k, uint seed = 0)
{
    return ::qHash(k.family, seed) ^ ::qHash(k.pixelSize, seed) ^ uint(k.weight << 8) ^ uint(k.style << 4) ^ uint(k.hinting);
}

// Each thread replays glyphs with raw fonts of its own, made once.
QRawFont rawFontFor(const Entry &e)
{
    static QThreadStorage<QHash<RawFontKey, QRawFont> *> cache;
    if (!cache.hasLocalData())
        cache.setLocalData(new QHash<RawFontKey, QRawFont>());
    QHash<RawFontKey, QRawFont> *fonts = cache.localData();
    const RawFontKey key{e.text, e.font, e.pixelSize, e.weight, e.style, e.hinting};
    auto it = fonts->find(key);
    if (it == fonts->end()) {
        QFont font(e.text);
        if (!e.font.isEmpty())
            font.setStyleName(e.font);
        font.setWeight(e.weight);
        font.setStyle(QFont::Style(e.style));
        static const qreal dpi = QPicture().logicalDpiY();
        font.setPointSizeF(e.pixelSize * 72.0 / dpi);
        font.setHintingPreference(QFont::HintingPreference(e.hinting));
        it = fonts->insert(key, QRawFont::fromFont(font));
    }
    return it.value();
}

// A path of the replay's own. Drawing a path makes and keeps its vector
// form in the path's shared data, unguarded: replays on several threads at
// once (and the GUI thread drawing the item's own path) must not share it.
QPainterPath ownCopy(const QPainterPath &path)
{
    QPainterPath copy;
    copy.setFillRule(path.fillRule());
    copy.addPath(path);
    return copy;
}

QRect whole(const QRectF &r) { return r.toRect(); }
QLine whole(const QLineF &l) { return l.toLine(); }
QPoint whole(const QPointF &p) { return p.toPoint(); }

// A drawing call made with whole numbers is made so again: QPainter takes
// other paths for them.
template <typename Whole, typename Real>
QVector<Whole> wholeOf(const QVector<Real> &values)
{
    QVector<Whole> out;
    out.reserve(values.size());
    for (const Real &v : values)
        out << whole(v);
    return out;
}

template <typename Point>
void drawPolygon(QPainter *painter, const Point *points, int count, int mode)
{
    if (mode == QPaintEngine::PolylineMode)
        painter->drawPolyline(points, count);
    else if (mode == QPaintEngine::ConvexMode)
        painter->drawConvexPolygon(points, count);
    else
        painter->drawPolygon(points, count, mode == QPaintEngine::WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
}

} // namespace

void PaintRecording::replay(QPainter *painter, const QRectF &cull) const
{
    if (!m_data)
        return;
    const QTransform base = painter->worldTransform();
    const bool culling = !cull.isNull();
    // Glyphs are laid straight onto a picture while every clip is a
    // rectangle of whole pixels, within the cull (nothing else of the
    // picture is read back).
    QRect ownArea;
    QImage *glyphTarget = GlyphCompositor::targetOf(*painter, &ownArea);
    if (glyphTarget && culling)
        ownArea &= cull.toAlignedRect();
    QRect glyphArea = ownArea;
    bool glyphsLaid = glyphTarget != nullptr;
    // The painter's own state, clip included, under everything replayed:
    // "no clip" goes back to it.
    painter->save();
    int applied = -1;
    // The clips set since the painter's own (set again when clipping is
    // turned back on).
    std::vector<const Entry *> clips;
    const auto setClip = [&](const Entry &e, Qt::ClipOperation operation) {
        painter->setWorldTransform(m_data->states[size_t(e.state)].transform * base);
        if (e.kind == Kind::ClipPath)
            painter->setClipPath(ownCopy(e.path), operation);
        else
            painter->setClipRegion(e.region, operation);
        applied = -1;
    };
    const auto dropClips = [&] {
        painter->restore();
        painter->save();
        applied = -1;
    };
    // The glyphs' area under the clips set (`on`: set on the painter). Qt
    // clips to a region of one rectangle, under a transform that shifts or
    // scales, by that rectangle mapped with each edge rounded to a whole
    // pixel; any other clip leaves the glyphs to Qt.
    const auto clipGlyphs = [&](bool on) {
        glyphArea = ownArea;
        glyphsLaid = glyphTarget != nullptr;
        for (size_t i = 0; on && glyphsLaid && i < clips.size(); ++i) {
            const Entry &c = *clips[i];
            const QTransform t = m_data->states[size_t(c.state)].transform * base;
            if (c.kind != Kind::ClipRegion || c.region.rectCount() > 1 || t.type() > QTransform::TxScale)
                glyphsLaid = false;
            else
                glyphArea &= GlyphCompositor::clipOfRect(t, QRectF(c.region.boundingRect()));
        }
    };
    const auto apply = [&](int index) {
        if (index == applied)
            return;
        const State &s = m_data->states[size_t(index)];
        painter->setWorldTransform(s.transform * base);
        painter->setPen(s.pen);
        painter->setBrush(s.brush);
        painter->setBrushOrigin(s.brushOrigin);
        painter->setBackground(s.background);
        painter->setBackgroundMode(s.backgroundMode);
        painter->setOpacity(s.opacity);
        painter->setRenderHints(~s.hints, false);
        painter->setRenderHints(s.hints, true);
        painter->setCompositionMode(s.composition);
        applied = index;
    };
    for (const Entry &e : m_data->entries) {
        if (culling && e.kind < Kind::ClipPath && !e.bounds.isNull() && !base.mapRect(e.bounds).intersects(cull))
            continue;
        switch (e.kind) {
        case Kind::ClipPath:
        case Kind::ClipRegion:
            // Replacing or intersecting, always within the painter's own
            // clip.
            if (Qt::ClipOperation(e.flag) == Qt::ReplaceClip) {
                dropClips();
                clips.clear();
            }
            clips.push_back(&e);
            setClip(e, Qt::IntersectClip);
            clipGlyphs(true);
            break;
        case Kind::NoClip:
            dropClips();
            clips.clear();
            clipGlyphs(true);
            break;
        case Kind::ClipEnabled:
            // Off: the painter's own clip only; on: the clips set again.
            dropClips();
            if (e.flag) {
                for (const Entry *clip : clips)
                    setClip(*clip, Qt::IntersectClip);
            }
            clipGlyphs(e.flag != 0);
            break;
        case Kind::Rects:
            apply(e.state);
            painter->drawRects(e.rects.constData(), e.rects.size());
            break;
        case Kind::IntRects: {
            apply(e.state);
            const QVector<QRect> rects = wholeOf<QRect>(e.rects);
            painter->drawRects(rects.constData(), rects.size());
            break;
        }
        case Kind::Lines:
            apply(e.state);
            painter->drawLines(e.lines.constData(), e.lines.size());
            break;
        case Kind::IntLines: {
            apply(e.state);
            const QVector<QLine> lines = wholeOf<QLine>(e.lines);
            painter->drawLines(lines.constData(), lines.size());
            break;
        }
        case Kind::Ellipse:
            apply(e.state);
            painter->drawEllipse(e.target);
            break;
        case Kind::IntEllipse:
            apply(e.state);
            painter->drawEllipse(e.target.toRect());
            break;
        case Kind::Path:
            apply(e.state);
            painter->drawPath(ownCopy(e.path));
            break;
        case Kind::Points:
            apply(e.state);
            painter->drawPoints(e.points.constData(), e.points.size());
            break;
        case Kind::IntPoints: {
            apply(e.state);
            const QVector<QPoint> points = wholeOf<QPoint>(e.points);
            painter->drawPoints(points.constData(), points.size());
            break;
        }
        case Kind::Polygon:
            apply(e.state);
            drawPolygon(painter, e.points.constData(), e.points.size(), e.flag);
            break;
        case Kind::IntPolygon: {
            apply(e.state);
            const QVector<QPoint> points = wholeOf<QPoint>(e.points);
            drawPolygon(painter, points.constData(), points.size(), e.flag);
            break;
        }
        case Kind::Image:
            apply(e.state);
            painter->drawImage(e.target, e.image, e.source, Qt::ImageConversionFlags(e.flag));
            break;
        case Kind::TiledImage: {
            // Tiles laid from the offset, as a texture brush lays them.
            apply(e.state);
            painter->save();
            painter->setPen(Qt::NoPen);
            QBrush tiles(e.image);
            tiles.setTransform(QTransform::fromTranslate(e.target.x() - e.source.x(), e.target.y() - e.source.y()));
            painter->setBrush(tiles);
            painter->drawRect(e.target);
            painter->restore();
            break;
        }
        case Kind::Glyphs: {
            apply(e.state);
            if (glyphsLaid && e.flag == 0
                && GlyphCompositor::forThisThread().draw(glyphTarget, glyphArea, *painter, rawFontFor(e),
                                                         e.glyphs.constData(), e.points.constData(),
                                                         e.glyphs.size()))
                break;
            QGlyphRun run;
            run.setRawFont(rawFontFor(e));
            run.setGlyphIndexes(e.glyphs);
            run.setPositions(e.points);
            run.setOverline(e.flag & 1);
            run.setUnderline(e.flag & 2);
            run.setStrikeOut(e.flag & 4);
            painter->drawGlyphRun(QPointF(), run);
            break;
        }
        case Kind::Text: {
            apply(e.state);
            QFont font;
            font.fromString(e.font);
            painter->setFont(font);
            painter->drawText(e.target.topLeft(), e.text);
            break;
        }
        }
    }
    painter->restore();
}
