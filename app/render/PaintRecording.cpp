// PaintRecording: the engine keeps the painter's state as QPainter hands it
// over (only what changed, before each drawing call) and appends one entry
// per call. Clips arrive in order, each with the transform it was set in,
// and a painter's restore sends "no clip" followed by the clips it restores.
#include "render/PaintRecording.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextItem>
#include <QThreadStorage>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <type_traits>
#include <vector>

#include "shapes/LabelTextLayout.h"
#include "render/GlyphCompositor.h"

namespace {

// Qt's path and brush have no move constructor of their own: kept in a list
// that grows, the states and entries would be copied at every growth.
template<typename T>
struct Movable : T
{
    Movable() = default;
    Movable(const T &value)
        : T(value)
    {
    }
    Movable(const Movable &) = default;
    Movable(Movable &&o) noexcept { this->swap(o); }
    Movable &operator=(const Movable &) = default;
    Movable &operator=(Movable &&o) noexcept
    {
        this->swap(o);
        return *this;
    }
};

struct State
{
    QTransform transform;
    QPen pen;
    Movable<QBrush> brush;
    QPointF brushOrigin;
    Movable<QBrush> background;
    Qt::BGMode backgroundMode = Qt::TransparentMode;
    qreal opacity = 1.0;
    QPainter::RenderHints hints;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;

    bool operator==(const State &o) const
    {
        return transform == o.transform && pen == o.pen && brush == o.brush && brushOrigin == o.brushOrigin
               && background == o.background && backgroundMode == o.backgroundMode && opacity == o.opacity
               && hints == o.hints && composition == o.composition;
    }
};

enum class Kind {
    Rects,
    IntRects,
    Lines,
    IntLines,
    Ellipse,
    IntEllipse,
    Path,
    Points,
    IntPoints,
    Polygon,
    IntPolygon,
    Image,
    TiledImage,
    Text,
    Glyphs,
    // The clip: set (with `operation`), dropped to the replaying painter's
    // own, turned on or off.
    ClipPath,
    ClipRegion,
    NoClip,
    ClipEnabled,
};

struct Entry
{
    Kind kind = Kind::Path;
    // The state of a drawing call, or the transform of a clip (index into
    // the states).
    int state = 0;
    QVector<QPointF> points;
    QVector<QLineF> lines;
    QVector<QRectF> rects;
    Movable<QPainterPath> path;
    QRegion region;
    QImage image;
    QRectF target;
    QRectF source;
    QString text;
    QString font;
    int flag = 0;
    // Where the drawing lies on the replay's device (null: anywhere).
    QRectF bounds;
    // A glyph run: glyphs and positions, its font by its parts (raw fonts
    // belong to the thread that made them) and its decorations in `flag`.
    QVector<quint32> glyphs;
    qreal pixelSize = 0;
    int weight = 50;
    int style = 0;
    int hinting = 0;
};

static_assert(std::is_nothrow_move_constructible<State>::value && std::is_nothrow_move_constructible<Entry>::value,
              "states and entries move as their lists grow");

// A box grown point by point (a line or a point has no size, which QRectF's
// union passes over).
struct Extent
{
    qreal left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;

    void take(const QPointF &p)
    {
        if (empty) {
            left = right = p.x();
            top = bottom = p.y();
            empty = false;
            return;
        }
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    void widen(qreal by)
    {
        left -= by;
        top -= by;
        right += by;
        bottom += by;
    }
    // On the device, `pixels` more on each side (a cosmetic pen's width)
    // and two for antialiasing.
    QRectF onDevice(const QTransform &transform, qreal pixels) const
    {
        if (empty)
            return QRectF();
        const qreal margin = pixels + 2;
        return transform.mapRect(QRectF(QPointF(left, top), QPointF(right, bottom)))
            .adjusted(-margin, -margin, margin, margin);
    }
};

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

} // namespace

struct PaintRecording::Data
{
    std::vector<State> states;
    std::vector<Entry> entries;
    qint64 bytes = 0;
    // Entries that draw (the others set clips).
    int drawn = 0;
    // Some entry draws otherwise under another clip (drawsAlikeInAnyClip).
    bool clipSensitive = false;
};

// A view's redraw makes a recording every few milliseconds and drops them
// all once its bands have laid the layer down. Their lists' memory would go
// back to the system, and the next redraw would fault fresh pages in while
// it records (a tenth of the GUI thread's time when every shape of a large
// view is drawn anew). The lists of dropped recordings are kept empty for
// the next ones instead, up to a bound; small ones (a shape's own drawing)
// are not worth it.
class PaintRecording::SpareData
{
public:
    static SpareData &instance()
    {
        // Never destroyed: recordings may be dropped as the program ends.
        static SpareData *spare = new SpareData;
        return *spare;
    }

    std::shared_ptr<Data> take()
    {
        Data *data = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_kept.empty()) {
                data = m_kept.back();
                m_kept.pop_back();
                m_bytes -= bytesOf(*data);
            }
        }
        if (!data)
            data = new Data;
        return std::shared_ptr<Data>(data, [](Data *d) { instance().give(d); });
    }

private:
    static constexpr size_t MostBytes = size_t(64) << 20;
    static constexpr size_t LeastBytes = size_t(64) << 10;

    static size_t bytesOf(const Data &data)
    {
        return data.entries.capacity() * sizeof(Entry) + data.states.capacity() * sizeof(State);
    }

    // On the thread that dropped the recording: its entries are destroyed
    // there, as before.
    void give(Data *data)
    {
        const size_t bytes = bytesOf(*data);
        if (bytes < LeastBytes) {
            delete data;
            return;
        }
        data->entries.clear();
        data->states.clear();
        data->bytes = 0;
        data->drawn = 0;
        data->clipSensitive = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_bytes + bytes <= MostBytes) {
                m_kept.push_back(data);
                m_bytes += bytes;
                return;
            }
        }
        delete data;
    }

    std::mutex m_mutex;
    std::vector<Data *> m_kept;
    size_t m_bytes = 0;
};

class PaintRecording::Device::Engine : public QPaintEngine
{
public:
    Engine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
        reset();
    }

    void setSizedAsLast(bool on) { m_sizedAsLast = on; }

    void reset()
    {
        // At most a few megabytes: a whole view's recording may come first.
        static constexpr size_t MostReserved = 16384;
        // A half more: the parts' sizes vary.
        const auto room = [this](size_t last) { return m_sizedAsLast ? std::min(last + last / 2, MostReserved) : 0; };
        const size_t entries = m_data ? room(m_data->entries.size()) : 0;
        const size_t states = m_data ? room(m_data->states.size()) : 0;
        m_data = PaintRecording::SpareData::instance().take();
        m_data->entries.reserve(entries);
        m_data->states.reserve(states);
        m_current = State();
        m_stateKept = false;
        m_glyphState = -1;
    }

    std::shared_ptr<Data> take()
    {
        std::shared_ptr<Data> out = m_data->drawn == 0 ? nullptr : m_data;
        reset();
        return out;
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform)
            m_current.transform = state.transform();
        if (dirty & DirtyPen)
            m_current.pen = state.pen();
        if (dirty & DirtyBrush)
            m_current.brush = state.brush();
        if (dirty & (DirtyPen | DirtyBrush))
            settle(m_current);
        if (dirty & DirtyBrushOrigin)
            m_current.brushOrigin = state.brushOrigin();
        if (dirty & DirtyBackground)
            m_current.background = state.backgroundBrush();
        if (dirty & DirtyBackgroundMode)
            m_current.backgroundMode = state.backgroundMode();
        if (dirty & DirtyOpacity)
            m_current.opacity = state.opacity();
        if (dirty & DirtyHints)
            m_current.hints = state.renderHints();
        if (dirty & DirtyCompositionMode)
            m_current.composition = state.compositionMode();
        if (dirty & ~(DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
            m_stateKept = false;
        if (dirty & (DirtyClipPath | DirtyClipRegion)) {
            Entry entry;
            if (state.clipOperation() == Qt::NoClip) {
                entry.kind = Kind::NoClip;
            } else if (dirty & DirtyClipPath) {
                entry.kind = Kind::ClipPath;
                entry.path = state.clipPath();
            } else {
                entry.kind = Kind::ClipRegion;
                entry.region = state.clipRegion();
            }
            entry.flag = int(state.clipOperation());
            append(std::move(entry));
        }
        if (dirty & DirtyClipEnabled) {
            Entry entry;
            entry.kind = Kind::ClipEnabled;
            entry.flag = state.isClipEnabled();
            append(std::move(entry));
        }
    }

    void drawRects(const QRectF *rects, int count) override { keep(Kind::Rects, &Entry::rects, rects, count); }
    void drawRects(const QRect *rects, int count) override { keep(Kind::IntRects, &Entry::rects, rects, count); }
    void drawLines(const QLineF *lines, int count) override { keep(Kind::Lines, &Entry::lines, lines, count); }
    void drawLines(const QLine *lines, int count) override { keep(Kind::IntLines, &Entry::lines, lines, count); }
    void drawEllipse(const QRectF &rect) override
    {
        Entry entry;
        entry.kind = Kind::Ellipse;
        entry.target = rect;
        append(std::move(entry));
    }
    void drawEllipse(const QRect &rect) override
    {
        Entry entry;
        entry.kind = Kind::IntEllipse;
        entry.target = QRectF(rect);
        append(std::move(entry));
    }
    void drawPath(const QPainterPath &path) override
    {
        Entry entry;
        entry.kind = Kind::Path;
        entry.path = path;
        append(std::move(entry), path.elementCount() * 24);
    }
    void drawPoints(const QPointF *points, int count) override { keep(Kind::Points, &Entry::points, points, count); }
    void drawPoints(const QPoint *points, int count) override { keep(Kind::IntPoints, &Entry::points, points, count); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        keep(Kind::Polygon, &Entry::points, points, count, mode);
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        keep(Kind::IntPolygon, &Entry::points, points, count, mode);
    }
    // Pixmaps belong to the GUI thread: kept as images.
    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override
    {
        drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
    }
    void drawImage(const QRectF &target, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override
    {
        Entry entry;
        entry.kind = Kind::Image;
        entry.image = image;
        entry.target = target;
        entry.source = source;
        entry.flag = int(flags);
        append(std::move(entry), image.sizeInBytes());
    }
    void drawTiledPixmap(const QRectF &target, const QPixmap &pixmap, const QPointF &offset) override
    {
        Entry entry;
        entry.kind = Kind::TiledImage;
        entry.image = pixmap.toImage();
        entry.target = target;
        entry.source = QRectF(offset, QSizeF());
        append(std::move(entry), entry.image.sizeInBytes());
    }
    void drawGlyphRun(const QPainter &painter, const QGlyphRun &run)
    {
        // The painter hands its state over only before a drawing call: the
        // run takes the painter's own.
        State state = m_current;
        state.transform = painter.worldTransform();
        state.pen = painter.pen();
        state.opacity = painter.opacity();
        state.hints = painter.renderHints();
        state.composition = painter.compositionMode();
        // A label's runs (a run per font its text needs) share its state:
        // kept once, and set once on the replaying painter.
        if (m_glyphState < 0 || !(m_data->states[size_t(m_glyphState)] == state)) {
            settle(state);
            m_data->states.push_back(state);
            m_data->bytes += qint64(sizeof(State));
            m_glyphState = int(m_data->states.size()) - 1;
        }
        m_stateKept = false;
        // A view's labels share a few fonts: each font's description is
        // read once, not for each of the tens of thousands of runs.
        const QRawFont raw = run.rawFont();
        if (!(raw == m_lastFont.raw)) {
            m_lastFont.raw = raw;
            m_lastFont.family = raw.familyName();
            m_lastFont.style = raw.styleName();
            m_lastFont.reach = LabelTextLayout::glyphReach(raw);
        }
        Entry entry;
        entry.kind = Kind::Glyphs;
        entry.glyphs = run.glyphIndexes();
        entry.points = run.positions();
        entry.text = m_lastFont.family;
        entry.font = m_lastFont.style;
        entry.weight = raw.weight();
        entry.style = int(raw.style());
        entry.pixelSize = raw.pixelSize();
        entry.hinting = int(raw.hintingPreference());
        entry.flag = (run.overline() ? 1 : 0) | (run.underline() ? 2 : 0) | (run.strikeOut() ? 4 : 0);
        // The lines under, over and through the glyphs are drawn as wide
        // lines.
        if (entry.flag != 0)
            m_data->clipSensitive = true;
        entry.state = m_glyphState;
        Extent extent;
        if (!entry.points.isEmpty()) {
            // The positions' own extent, then the glyphs' reach around it.
            const QPointF *p = entry.points.constData();
            qreal left = p->x(), right = left, top = p->y(), bottom = top;
            for (const QPointF *end = p + entry.points.size(); p != end; ++p) {
                left = std::min(left, p->x());
                right = std::max(right, p->x());
                top = std::min(top, p->y());
                bottom = std::max(bottom, p->y());
            }
            const QMarginsF &reach = m_lastFont.reach;
            extent.take(QPointF(left - reach.left(), top - reach.top()));
            extent.take(QPointF(right + reach.right(), bottom + reach.bottom()));
        }
        entry.bounds = extent.onDevice(state.transform, 0.0);
        m_data->bytes += qint64(sizeof(Entry)) + entry.glyphs.size() * 20;
        ++m_data->drawn;
        m_data->entries.push_back(std::move(entry));
    }

    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        Entry entry;
        entry.kind = Kind::Text;
        entry.target = QRectF(at, QSizeF());
        entry.text = item.text();
        // Fonts are not shared between threads: kept by their description.
        entry.font = item.font().toString();
        append(std::move(entry), entry.text.size() * 2 + entry.font.size() * 2);
    }

private:
    // A call's values, kept as reals (whole numbers too: the kind tells).
    template <typename Real, typename Item>
    void keep(Kind kind, QVector<Real> Entry::*values, const Item *items, int count, int flag = 0)
    {
        Entry entry;
        entry.kind = kind;
        entry.flag = flag;
        QVector<Real> &kept = entry.*values;
        kept.reserve(count);
        for (int i = 0; i < count; ++i)
            kept << Real(items[i]);
        append(std::move(entry), count * int(sizeof(Real)));
    }

    void append(Entry &&entry, qint64 bytes = 0)
    {
        if (!m_stateKept) {
            m_data->states.push_back(m_current);
            m_data->bytes += qint64(sizeof(State));
            m_stateKept = true;
            m_stateStrokesWide = strokesWide(m_current);
        }
        entry.state = int(m_data->states.size()) - 1;
        entry.bounds = reach(entry, m_current);
        if (!m_data->clipSensitive && drawsOtherwiseUnderAClip(entry.kind))
            m_data->clipSensitive = true;
        m_data->bytes += qint64(sizeof(Entry)) + bytes;
        if (entry.kind < Kind::ClipPath)
            ++m_data->drawn;
        m_data->entries.push_back(std::move(entry));
    }

    // Whether Qt may draw the call otherwise under a clip than without one,
    // inside the clip (see drawsAlikeInAnyClip): text, and any stroke while
    // the kept state's pen is wide. Fills and images are not.
    bool drawsOtherwiseUnderAClip(Kind kind) const
    {
        switch (kind) {
        case Kind::Text:
            return true;
        case Kind::Image:
        case Kind::TiledImage:
        case Kind::Glyphs:
        case Kind::ClipPath:
        case Kind::ClipRegion:
        case Kind::NoClip:
        case Kind::ClipEnabled:
            return false;
        default:
            return m_stateStrokesWide;
        }
    }

    // Whether a stroke in state `s` may be wide on the device. A thin pen's
    // stroke is drawn by Qt's cosmetic stroker, which steps from the
    // device's edges only: a pen of no width or a cosmetic one of a pixel at
    // most, or one whose width on the device (under a transform that shifts,
    // or scales both ways alike) is a pixel at most. Anything else counts as
    // wide. Worked out once per kept state, not per call.
    static bool strokesWide(const State &s)
    {
        const QPen &pen = s.pen;
        if (pen.style() == Qt::NoPen)
            return false;
        if (s.hints & QPainter::Qt4CompatiblePainting)
            return true;
        const qreal width = pen.widthF();
        if (pen.isCosmetic())
            return width > 1;
        const QTransform &t = s.transform;
        if (t.type() <= QTransform::TxTranslate)
            return width > 1;
        // A scale: Qt's own measure of it is left a margin.
        if (t.type() == QTransform::TxScale && std::abs(t.m11()) == std::abs(t.m22()))
            return !(width * std::abs(t.m11()) < 1.0 - 1e-9);
        return true;
    }

    // A pen works its dashes out, and a texture brush its image, when first
    // asked, into data its copies share: asked here, on the recording's
    // thread, the replays on other threads only read them.
    static void settle(const State &s)
    {
        (void)s.pen.dashPattern();
        if (s.pen.brush().style() == Qt::TexturePattern)
            (void)s.pen.brush().textureImage();
        if (s.brush.style() == Qt::TexturePattern)
            (void)s.brush.textureImage();
    }

    // Where a drawing call can reach on the device: its geometry's box,
    // widened by the pen, mapped by the transform, and two pixels more for
    // antialiasing; null (anywhere) for text.
    static QRectF reach(const Entry &e, const State &s)
    {
        Extent extent;
        switch (e.kind) {
        case Kind::Rects:
        case Kind::IntRects:
            for (const QRectF &r : e.rects) {
                extent.take(r.topLeft());
                extent.take(r.bottomRight());
            }
            break;
        case Kind::Lines:
        case Kind::IntLines:
            for (const QLineF &l : e.lines) {
                extent.take(l.p1());
                extent.take(l.p2());
            }
            break;
        case Kind::Points:
        case Kind::IntPoints:
        case Kind::Polygon:
        case Kind::IntPolygon:
            for (const QPointF &p : e.points)
                extent.take(p);
            break;
        case Kind::Ellipse:
        case Kind::IntEllipse:
        case Kind::Image:
        case Kind::TiledImage:
            extent.take(e.target.topLeft());
            extent.take(e.target.bottomRight());
            break;
        case Kind::Path: {
            if (e.path.isEmpty())
                return QRectF();
            const QRectF r = e.path.controlPointRect();
            extent.take(r.topLeft());
            extent.take(r.bottomRight());
            break;
        }
        default:
            return QRectF();
        }
        // Joins (up to the default miter limit) and square caps reach a
        // pen's width from the outline.
        const bool stroked = s.pen.style() != Qt::NoPen;
        const qreal width = stroked ? s.pen.widthF() : 0.0;
        const bool cosmetic = stroked && (s.pen.isCosmetic() || width == 0.0);
        if (stroked && !cosmetic)
            extent.widen(width * std::max<qreal>(1.0, s.pen.miterLimit() / 2));
        return extent.onDevice(s.transform, cosmetic ? std::max<qreal>(width, 1.0) : 0.0);
    }

    std::shared_ptr<Data> m_data;
    State m_current;
    // Whether the last state kept is the current one.
    bool m_stateKept = false;
    // Whether the kept state's pen strokes wide (strokesWide).
    bool m_stateStrokesWide = false;
    // The state of the last glyph run kept (-1: none yet).
    int m_glyphState = -1;
    // Recordings of about the same size follow one another (a drawing
    // handed over in parts): each is given room for as much as the one
    // before it at once, rather than grown a dozen times, every entry moved
    // at each growth.
    bool m_sizedAsLast = false;
    // The font of the last glyph run, as its runs are kept.
    struct
    {
        QRawFont raw;
        QString family;
        QString style;
        QMarginsF reach;
    } m_lastFont;
};

PaintRecording::Device::Device()
    : m_engine(std::make_unique<Engine>())
{
    GlyphSink::attach(this, this);
}

PaintRecording::Device::~Device()
{
    GlyphSink::attach(this, nullptr);
}

void PaintRecording::Device::takeGlyphRun(QPainter &painter, const QGlyphRun &run)
{
    m_engine->drawGlyphRun(painter, run);
}



void PaintRecording::Device::setSizedAsLast(bool on)
{
    m_engine->setSizedAsLast(on);
}

PaintRecording PaintRecording::Device::take()
{
    PaintRecording out;
    out.m_data = m_engine->take();
    return out;
}

QPaintEngine *PaintRecording::Device::paintEngine() const
{
    return m_engine.get();
}

int PaintRecording::Device::metric(PaintDeviceMetric metric) const
{
    // A picture's resolution, and room for any drawing.
    static const int dpiX = QPicture().logicalDpiX();
    static const int dpiY = QPicture().logicalDpiY();
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
    case PdmWidthMM:
    case PdmHeightMM:
        return 1 << 20;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return dpiY;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

qint64 PaintRecording::cost() const
{
    return m_data ? m_data->bytes : 0;
}

QRectF PaintRecording::cullFor(const QRect &area)
{
    constexpr int Margin = 3;
    return QRectF(area.adjusted(-Margin, -Margin, Margin, Margin));
}

bool PaintRecording::drawsAlikeInAnyClip() const
{
    return !m_data || !m_data->clipSensitive;
}

namespace {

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
