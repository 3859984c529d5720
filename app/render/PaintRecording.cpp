// PaintRecording: the recording. The engine keeps the painter's state as
// QPainter hands it over (only what changed, before each drawing call) and
// appends one entry per call. Clips arrive in order, each with the
// transform it was set in, and a painter's restore sends "no clip"
// followed by the clips it restores.
#include "render/PaintRecordingData.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>
#include <QGlyphRun>
#include <QTextItem>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <type_traits>
#include <vector>

#include "shapes/LabelTextLayout.h"

using namespace paintrecording;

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
        entry.bounds = reachOnDevice(entry, m_current);
        if (!m_data->clipSensitive && drawsOtherwiseUnderAClip(entry.kind, m_stateStrokesWide))
            m_data->clipSensitive = true;
        m_data->bytes += qint64(sizeof(Entry)) + bytes;
        if (entry.kind < Kind::ClipPath)
            ++m_data->drawn;
        m_data->entries.push_back(std::move(entry));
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

bool PaintRecording::drawsAlikeInAnyClip() const
{
    return !m_data || !m_data->clipSensitive;
}

