// LabelTextLayout: label layouts laid out once per text, font and page
// setting and shared between labels.
#include "shapes/LabelTextLayout.h"

#include "shapes/GlyphSink.h"

#include <QAtomicInt>
#include <QCache>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>

namespace {

uint fontHash(const QFont &f)
{
    uint h = ::qHash(f.family());
    h ^= uint(f.pixelSize()) * 2654435761u;
    h ^= ::qHash(f.pointSizeF()) + uint(f.weight()) * 31u + uint(f.style()) * 7u;
    return h;
}

// Each distinct font once: a key holds its number, not a copy of the font
// (every label's font of a size is a font object of its own).
int fontNumber(const QFont &font)
{
    static QHash<uint, QVector<QPair<QFont, int>>> table;
    static int next = 0;
    QVector<QPair<QFont, int>> &bucket = table[fontHash(font)];
    for (const QPair<QFont, int> &known : qAsConst(bucket)) {
        if (known.first == font && known.first.resolve() == font.resolve())
            return known.second;
    }
    bucket.append({font, next});
    return next++;
}

// Everything of a label's document that moves its glyphs. Plain text only:
// the labels never hold formatted text.
struct Key
{
    QString text;
    int font;
    QSizeF page;
    qreal margin;
    qreal indent;
    int alignment;
    int wrap;
    int flags;
    qreal tabStop;
    int direction;

    bool operator==(const Key &o) const
    {
        return text == o.text && page == o.page && margin == o.margin && indent == o.indent
               && alignment == o.alignment && wrap == o.wrap && flags == o.flags && tabStop == o.tabStop
               && direction == o.direction && font == o.font;
    }
};

inline void mix(uint &h, uint v)
{
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
}

uint qHash(const Key &k, uint seed = 0)
{
    uint h = ::qHash(k.text, seed);
    mix(h, uint(k.font));
    mix(h, ::qHash(k.page.width()));
    mix(h, uint(k.alignment) ^ uint(k.wrap) << 12 ^ uint(k.flags) << 16);
    return h;
}

// The cache, the font numbers and the scratch document belong to the
// application's thread; a label elsewhere lays itself out alone.
bool onAppThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

template<typename Source>
Key keyOf(const Source &source, bool numbered = true)
{
    const QTextOption &option = source.option;
    // The raw text keeps line separators and no-break spaces as they are.
    return {source.raw,
            numbered ? fontNumber(source.font) : -1,
            source.page,
            source.margin,
            source.indent,
            int(option.alignment()),
            int(option.wrapMode()),
            int(option.flags()),
            option.tabStopDistance(),
            int(option.textDirection())};
}

using Laid = LabelTextLayout::Laid;
using LaidPtr = QSharedPointer<const Laid>;

// Estimated bytes (see costOf: about 2.8 kB a two-line label with its drawn
// runs); grown with the labels alive (fitCacheToLabels).
constexpr int CacheBytes = 128 * 1024 * 1024;
QCache<Key, LaidPtr> &cache()
{
    static QCache<Key, LaidPtr> c(CacheBytes);
    return c;
}

// Labels alive on the application's thread.
int LiveLabels = 0;

// A zoom in and back out over the usual six steps needs a layout per label
// shown at each step: at 1.1 a step, all the labels at the first steps and
// fewer further in, about five layouts a label in all. A cache smaller than
// that loses each size just before it is needed again, and the whole cycle
// lays out every label again at every step (a fifth of each step). So it
// holds six layouts per label alive beyond the fixed size, up to a ceiling;
// it shrinks again as labels go.
void fitCacheToLabels()
{
    constexpr qint64 PerLabel = 6;
    constexpr qint64 Ceiling = 1024ll * 1024 * 1024;
    QCache<Key, LaidPtr> &c = cache();
    const qint64 average = c.isEmpty() ? 1400 : std::max<qint64>(1, c.totalCost() / c.size());
    const int wanted = int(std::clamp<qint64>(qint64(LiveLabels) * PerLabel * average, CacheBytes, Ceiling));
    // Re-sized only on a real change: setting the cost trims the cache.
    if (std::abs(wanted - c.maxCost()) > c.maxCost() / 16)
        c.setMaxCost(wanted);
}

QAtomicInt LayoutCount = 0;
// Counts the times the shared cache was emptied: labels let their recent
// results go then too (application thread).
int CacheGeneration = 0;
QAtomicInt AloneCount = 0;
// Every text through the document's layout (to compare).
std::atomic<bool> ByDocumentOnly{false};

// One document laid out by Qt's own layout: what it gives is what the
// label's document would give.
QTextDocument &scratch()
{
    static QPointer<QTextDocument> doc;
    if (!doc)
        doc = new QTextDocument(QCoreApplication::instance());
    return *doc;
}

// The parts of a text option a label's layout depends on (those its key
// holds).
bool sameTextOption(const QTextOption &a, const QTextOption &b)
{
    return a.alignment() == b.alignment() && a.wrapMode() == b.wrapMode() && a.flags() == b.flags()
           && a.tabStopDistance() == b.tabStopDistance() && a.textDirection() == b.textDirection();
}

template<typename Source>
void fill(QTextDocument &doc, const Key &key, const Source &source)
{
    const QFont &font = source.font;
    // A document with a null page lays nothing out: the settings and the
    // text go in first, then the page lays the text out once.
    doc.setPageSize(QSizeF(0, 0));
    if (doc.defaultFont() != font || doc.defaultFont().resolve() != font.resolve())
        doc.setDefaultFont(font);
    if (!sameTextOption(doc.defaultTextOption(), source.option))
        doc.setDefaultTextOption(source.option);
    if (doc.documentMargin() != key.margin)
        doc.setDocumentMargin(key.margin);
    if (doc.indentWidth() != key.indent)
        doc.setIndentWidth(key.indent);
    doc.setPlainText(key.text);
    // The shaped glyphs stay with the lines, so that taking the glyph runs
    // does not shape the text again.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (QTextLayout *layout = block.layout())
            layout->setCacheEnabled(true);
    }
    doc.setPageSize(key.page);
}

Laid::Run compact(const QPointF &origin, const QGlyphRun &run)
{
    Laid::Run out;
    out.origin = origin;
    const QVector<QPointF> positions = run.positions();
    const qint32 y64 = positions.isEmpty() ? 0 : qint32(positions.first().y() * 64);
    bool fits = true;
    QVector<qint32> x64;
    x64.reserve(positions.size());
    for (const QPointF &p : positions) {
        const double x = p.x() * 64;
        if (x != std::floor(x) || std::abs(x) > 1e9 || p.y() * 64 != y64) {
            fits = false;
            break;
        }
        x64.append(qint32(x));
    }
    if (!fits) {
        out.whole = run;
        return out;
    }
    out.font = run.rawFont();
    out.glyphs = run.glyphIndexes();
    out.x64 = x64;
    out.y64 = y64;
    out.flags = int(run.flags());
    return out;
}

// The settings of a new label's document: those of the text item's own
// document, read from one (on the application's thread: the first label
// made reads them, before any lays its text out).
struct NewDocument
{
    QSizeF page;
    qreal margin = 0;
    qreal indent = 0;
    QTextOption option;
};

const NewDocument &newDocument()
{
    static const NewDocument settings = [] {
        QGraphicsTextItem item;
        const QTextDocument *doc = item.document();
        return NewDocument{doc->pageSize(), doc->documentMargin(), doc->indentWidth(), doc->defaultTextOption()};
    }();
    return settings;
}

// Whether Qt's document layout of `source` is each paragraph laid out on
// its own, unbroken, one under the other: a text of characters that run
// left to right (no tabs, controls or breaks within a paragraph), the page
// and options of a new label document, a font without decorations.
template<typename Source>
bool laysOutAlone(const Source &source)
{
    const NewDocument &settings = newDocument();
    if (source.page != settings.page || source.page.width() >= 0 || source.indent != settings.indent
        || !sameTextOption(source.option, settings.option) || source.option.textDirection() == Qt::RightToLeft)
        return false;
    const QFont &f = source.font;
    if (f.underline() || f.overline() || f.strikeOut() || f.capitalization() != QFont::MixedCase
        || f.letterSpacing() != 0 || f.wordSpacing() != 0)
        return false;
    for (const QChar c : source.raw) {
        if (c == QChar::ParagraphSeparator)
            continue;
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || u == QChar::LineSeparator || c.isSurrogate()
            || c.isMark())
            return false;
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirWS:
        case QChar::DirON:
            break;
        default:
            return false;
        }
    }
    return true;
}

// The same result as the document's, without a document (most of the
// cost of laying out a short label is the document's own).
template<typename Source>
QSharedPointer<Laid> layOutAlone(const Source &source)
{
    // A line of a page without width is never broken.
    constexpr qreal Unbounded = 1e6;
    auto laid = QSharedPointer<Laid>::create();
    const qreal margin = source.margin;
    // A block of no right-to-left character runs left to right.
    QTextOption option = source.option;
    option.setTextDirection(Qt::LeftToRight);
    qreal y = margin;
    qreal width = 0;
    for (const QString &paragraph : source.raw.split(QChar(QChar::ParagraphSeparator))) {
        QTextLayout layout(paragraph, source.font);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        qreal height = 0;
        qreal natural = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A document's lines are as high as the font's ascent, descent
            // and (when there is any) leading.
            line.setLeadingIncluded(true);
            line.setLineWidth(Unbounded);
            line.setPosition(QPointF(0, height));
            height += line.height();
            natural = std::max(natural, line.naturalTextWidth());
        }
        layout.endLayout();
        layout.setPosition(QPointF(margin, y));
        laid->blocks.append(QRectF(margin, y, natural, height));
        for (const QGlyphRun &run : layout.glyphRuns())
            laid->runs.append(compact(layout.position(), run));
        y += height;
        width = std::max(width, natural);
    }
    laid->size = QSizeF(width + 2 * margin, y + margin);
    return laid;
}

template<typename Source>
LaidPtr layOut(QTextDocument &doc, const Key &key, const Source &source)
{
    ++LayoutCount;
    if (!ByDocumentOnly && laysOutAlone(source)) {
        ++AloneCount;
        return layOutAlone(source);
    }
    fill(doc, key, source);
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    auto laid = QSharedPointer<Laid>::create();
    laid->size = layout->documentSize();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        laid->blocks.append(layout->blockBoundingRect(block));
        const QTextLayout *text = block.layout();
        if (!text || !block.isVisible())
            continue;
        const QPointF origin = text->position();
        // A block's layout does not hold the text itself: the range is given.
        const QList<QGlyphRun> runs = text->glyphRuns(0, block.length());
        for (const QGlyphRun &run : runs)
            laid->runs.append(compact(origin, run));
    }
    return laid;
}

int costOf(const Key &key, const Laid &laid)
{
    int bytes = 400 + key.text.size() * 2 + laid.blocks.size() * 40;
    for (const Laid::Run &r : laid.runs) {
        const int glyphs = r.whole.isEmpty() ? r.glyphs.size() : r.whole.glyphIndexes().size();
        bytes += r.whole.isEmpty() ? 120 + glyphs * 8 : 200 + glyphs * 20;
        // Its part of the drawn runs, once built: a position and an index a
        // glyph.
        bytes += 60 + glyphs * 20;
    }
    return bytes;
}

LaidPtr emptyLaid()
{
    static const LaidPtr empty = QSharedPointer<const Laid>::create();
    return empty;
}

// The runs as drawn (see drawnRuns).
void buildDrawnRuns(const Laid &laid)
{
    // Each run costs the painter a set-up of the font's glyph cache and the
    // pen: consecutive runs of one font and flags are drawn as one. A glyph
    // lands where it does either way, as the painter adds the same origin to
    // the same position, and the glyphs keep their order.
    QRawFont font;
    QGlyphRun::GlyphRunFlags flags;
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    auto flush = [&] {
        if (glyphs.isEmpty())
            return;
        QGlyphRun drawn;
        drawn.setRawFont(font);
        drawn.setGlyphIndexes(glyphs);
        drawn.setPositions(positions);
        drawn.setFlags(flags);
        laid.drawn.append(drawn);
        glyphs.clear();
        positions.clear();
    };
    for (const Laid::Run &placed : laid.runs) {
        const QGlyphRun run = placed.glyphRun();
        if (run.isEmpty())
            continue;
        if (run.rawFont() != font || run.flags() != flags)
            flush();
        font = run.rawFont();
        flags = run.flags();
        glyphs += run.glyphIndexes();
        for (const QPointF &p : run.positions())
            positions << placed.origin + p;
    }
    flush();
    laid.drawnKnown = true;
}

// ---- texts laid out ahead of their first drawing ----
// A pan onto places the view never showed lays out hundreds of label texts
// a step, and shaping them is most of that. The view hands on the texts
// its next steps will uncover; a thread of their own shapes them while the
// GUI thread draws, and the results join the cache as they come back.
// Only texts that need no document go (the scratch document is the
// application thread's). A result never holds the layout thread's faces:
// a face belongs to the thread that made it, whose font engine goes on
// shaping there. Its runs take the application thread's face of the same
// font instead, which is the face Qt's own layout gives a run there (Latin
// and common characters share one), held but never used on the layout's
// thread; a text with a run in any other face (a fallback for characters
// the font lacks) is left to the GUI thread.
struct AheadJob
{
    Key key;
    LabelTextLayout::Source source;
    // The application thread's face of the font (only held here).
    QRawFont face;
};

struct AheadDone
{
    Key key;
    // Null when the text is left to the GUI thread.
    QSharedPointer<Laid> laid;
};

// A copy of `font` that shares nothing with it: copies of a font share the
// part in which Qt keeps the engines of the thread that used it last.
std::optional<QFont> unsharedCopy(const QFont &font)
{
    QFont copy(font);
    const int stretch = copy.stretch();
    copy.setStretch(stretch == QFont::Unstretched ? QFont::SemiCondensed : QFont::Unstretched);
    copy.setStretch(stretch);
    copy.resolve(font.resolve());
    if (copy.isCopyOf(font) || copy != font)
        return std::nullopt;
    return copy;
}

class LayoutAhead : public QObject
{
public:
    // Texts waiting for the layout's thread, at most (a dozen pan steps).
    static constexpr std::size_t MostQueued = 8000;

    // On the application's thread; none without an application. Made (and
    // its thread started) at the first text handed on only.
    static LayoutAhead *instance(bool make = true)
    {
        static QPointer<LayoutAhead> ahead;
        if (!onAppThread())
            return nullptr;
        if (!ahead && make && QCoreApplication::instance())
            ahead = new LayoutAhead(QCoreApplication::instance());
        return ahead;
    }

    ~LayoutAhead() override { stop(); }

    bool isPending(const Key &key) const { return m_pending.contains(key); }
    int pendingCount() const { return m_pending.size(); }
    int taken() const { return m_taken; }
    int renewals() const { return m_renewals; }

    bool add(const Key &key, const LabelTextLayout::Source &source)
    {
        auto font = m_fonts.find(key.font);
        if (font == m_fonts.end()) {
            // Made once a font: the layout's thread alone uses the copy.
            const std::optional<QFont> copy = unsharedCopy(source.font);
            if (!copy)
                return false;
            font = m_fonts.insert(key.font, *copy);
            m_faces.insert(key.font, QRawFont::fromFont(source.font));
        }
        const QRawFont face = m_faces.value(key.font);
        if (!face.isValid())
            return false;
        m_pending.insert(key);
        LabelTextLayout::Source own = source;
        own.font = *font;
        m_outgoing.push_back({key, own, face});
        return true;
    }

    void send()
    {
        if (m_outgoing.empty())
            return;
        std::vector<Key> dropped;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // In the order handed on: a pan hands on the nearer places first.
            for (AheadJob &job : m_outgoing)
                m_queue.push_back(std::move(job));
            // A thread given no core (a busy machine) falls behind a long
            // pan: what it was handed first is behind the view by now, and
            // is left to the labels.
            while (m_queue.size() > MostQueued) {
                dropped.push_back(std::move(m_queue.front().key));
                m_queue.pop_front();
            }
        }
        m_outgoing.clear();
        m_wake.notify_one();
        for (const Key &key : dropped)
            m_pending.remove(key);
    }

private:
    explicit LayoutAhead(QObject *parent)
        : QObject(parent)
    {
        start();
    }

    void start()
    {
        m_stop = false;
        m_thread = QThread::create([this] { run(); });
        m_thread->setObjectName(QStringLiteral("label layout"));
        // Only a core the program leaves idle shapes ahead.
        m_thread->start(QThread::IdlePriority);
    }

    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }

    // The layout's thread keeps a font engine for each font it laid out in,
    // and its font cache, unlike the GUI thread's, is never trimmed (that
    // takes an event loop): after this many fonts (a zoom gives the labels
    // a font of each size) and nothing in hand, the thread ends, its cache
    // with it, and a new one starts. The fonts' faces go too.
    void renewWhenIdle()
    {
        constexpr int MostFonts = 16;
        if (m_fonts.size() <= MostFonts || !m_pending.isEmpty())
            return;
        stop();
        // The copies hold engines of the thread that ended; the faces, kept
        // here, would keep the GUI thread's engines of every size alive.
        m_fonts.clear();
        m_faces.clear();
        start();
        ++m_renewals;
    }

    // The layout's thread.
    void run()
    {
        constexpr int Batch = 32;
        for (;;) {
            std::vector<AheadJob> batch;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
                if (m_stop)
                    return;
                while (!m_queue.empty() && int(batch.size()) < Batch) {
                    batch.push_back(std::move(m_queue.front()));
                    m_queue.pop_front();
                }
            }
            QVector<AheadDone> done;
            done.reserve(int(batch.size()));
            for (const AheadJob &job : batch)
                done.append({job.key, laidOutHere(job.source, job.face)});
            batch.clear();
            QMetaObject::invokeMethod(
                this, [this, done = std::move(done)] { take(done); }, Qt::QueuedConnection);
        }
    }

    // The runs take the application thread's face, held and copied here,
    // never used: the glyphs are looked up where they are drawn. The runs
    // as drawn are built here too.
    static QSharedPointer<Laid> laidOutHere(const LabelTextLayout::Source &source, const QRawFont &face)
    {
        if (!laysOutAlone(source))
            return {};
        QSharedPointer<Laid> laid = layOutAlone(source);
        const QRawFont ownFace = QRawFont::fromFont(source.font);
        for (Laid::Run &run : laid->runs) {
            if (!run.whole.isEmpty() || run.font != ownFace)
                return {};
            run.font = face;
        }
        if (!laid->runs.isEmpty())
            buildDrawnRuns(*laid);
        return laid;
    }

    // The application's thread.
    void take(const QVector<AheadDone> &done)
    {
        QCache<Key, LaidPtr> &kept = cache();
        for (const AheadDone &d : done) {
            m_pending.remove(d.key);
            if (!d.laid || kept.contains(d.key))
                continue;
            fitCacheToLabels();
            kept.insert(d.key, new LaidPtr(d.laid), costOf(d.key, *d.laid));
            ++m_taken;
        }
        renewWhenIdle();
    }

    // The application's thread: what was handed on and not back yet, the
    // faces of the fonts by their number and the fonts' copies for the
    // layout's thread, what goes with the next send.
    QSet<Key> m_pending;
    QHash<int, QRawFont> m_faces;
    QHash<int, QFont> m_fonts;
    std::vector<AheadJob> m_outgoing;
    int m_taken = 0;
    int m_renewals = 0;
    // Shared with the layout's thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<AheadJob> m_queue;
    bool m_stop = false;
    QThread *m_thread = nullptr;
};

// What a bound on a text's size in a font starts from: the advances of the
// Latin-1 characters, the widest advance of all, the line spacing and the
// em.
struct Extent
{
    std::array<double, 256> advance{};
    double widest = 0;
    double line = 0;
    double em = 0;
};

Extent measureExtent(const QFont &font)
{
    const QFontMetricsF metrics(font);
    Extent e;
    e.em = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
    e.widest = std::max({metrics.maxWidth(), metrics.averageCharWidth(), e.em});
    e.line = std::max(metrics.lineSpacing(), metrics.height());
    for (int c = 0; c < 256; ++c) {
        // Control characters may be drawn as boxes of another font.
        const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
        e.advance[size_t(c)] = control ? 1.5 * e.widest : metrics.horizontalAdvance(QChar(c));
    }
    return e;
}

const Extent &extentOf(const QFont &font)
{
    static QHash<int, Extent> known;
    const int number = fontNumber(font);
    auto it = known.find(number);
    if (it == known.end())
        it = known.insert(number, measureExtent(font));
    return *it;
}

} // namespace

QGlyphRun LabelTextLayout::Laid::Run::glyphRun() const
{
    if (!whole.isEmpty() || glyphs.isEmpty())
        return whole;
    QVector<QPointF> positions(x64.size());
    const double y = y64 / 64.0;
    for (int i = 0; i < x64.size(); ++i)
        positions[i] = QPointF(x64.at(i) / 64.0, y);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setFlags(QGlyphRun::GlyphRunFlags(flags));
    return run;
}

LabelTextLayout::LabelTextLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
    , m_laid(emptyLaid())
    , m_counted(onAppThread())
{
    if (m_counted) {
        ++LiveLabels;
        newDocument();
    }
}

LabelTextLayout::LabelTextLayout()
    : QAbstractTextDocumentLayout(nullptr)
    , m_laid(emptyLaid())
    , m_counted(onAppThread())
    , m_detached(true)
{
    if (m_counted) {
        ++LiveLabels;
        newDocument();
    }
}

LabelTextLayout::~LabelTextLayout()
{
    if (m_counted)
        --LiveLabels;
}

void LabelTextLayout::setDocumentLayoutOnly(bool on)
{
    ByDocumentOnly = on;
}

int LabelTextLayout::layoutsWithoutDocument()
{
    return AloneCount.loadRelaxed();
}

int LabelTextLayout::layoutCount()
{
    return LayoutCount.loadRelaxed();
}

void LabelTextLayout::clearCache()
{
    cache().clear();
    ++CacheGeneration;
}

void LabelTextLayout::documentChanged(int, int, int)
{
    invalidate();
}

void LabelTextLayout::invalidate()
{
    // Only marked: a zoom sets a new size on every label, most of them
    // off the screen. The change of geometry announced first repaints the
    // label already: no update of its own (a signal through the text
    // control per label and zoom step).
    if (m_beforeInvalidate)
        m_beforeInvalidate();
    m_stale = true;
    m_boundKnown = false;
    m_handedAhead = false;
}

void LabelTextLayout::setDetachedText(const QString &raw)
{
    if (!m_detached || raw == m_detachedRaw)
        return;
    invalidate();
    m_detachedRaw = raw;
    m_recent[0] = m_recent[1] = Recent();
}

void LabelTextLayout::setDetachedFont(const QFont &font)
{
    if (!m_detached || (font == m_detachedFont && font.resolve() == m_detachedFont.resolve()))
        return;
    invalidate();
    m_detachedFont = font;
}

LabelTextLayout::Source LabelTextLayout::source() const
{
    if (m_detached) {
        const NewDocument &settings = newDocument();
        return {m_detachedRaw, m_detachedFont, settings.page, settings.margin, settings.indent, settings.option};
    }
    const QTextDocument *doc = document();
    return {doc->toRawText(), doc->defaultFont(), doc->pageSize(), doc->documentMargin(), doc->indentWidth(),
            doc->defaultTextOption()};
}

QString LabelTextLayout::rawText(const QString &plain)
{
    QString raw;
    raw.reserve(plain.size());
    for (int i = 0; i < plain.size(); ++i) {
        QChar c = plain.at(i);
        // A carriage return before a line feed makes one break.
        if (c == QLatin1Char('\r') && i + 1 < plain.size() && plain.at(i + 1) == QLatin1Char('\n'))
            c = plain.at(++i);
        const ushort u = c.unicode();
        if (u == '\n' || u == '\r' || u == QChar::ParagraphSeparator || u == 0xfdd0 || u == 0xfdd1)
            raw += QChar(QChar::ParagraphSeparator);
        else
            raw += c;
    }
    return raw;
}

QString LabelTextLayout::plainText(const QString &raw)
{
    QString plain = raw;
    for (QChar &c : plain) {
        const ushort u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xfdd0 || u == 0xfdd1)
            c = QLatin1Char('\n');
        else if (u == QChar::Nbsp)
            c = QLatin1Char(' ');
    }
    return plain;
}

void LabelTextLayout::ensureLaidOut() const
{
    if (!m_stale)
        return;
    const bool app = onAppThread();
    if (m_detached && app && m_recentGeneration == CacheGeneration) {
        for (int i = 0; i < 2; ++i) {
            const Recent &recent = m_recent[i];
            if (recent.laid && recent.font == m_detachedFont && recent.font.resolve() == m_detachedFont.resolve()) {
                m_recentNewest = i;
                m_laid = recent.laid;
                m_stale = false;
                m_decorated = m_detachedFont.underline() || m_detachedFont.overline() || m_detachedFont.strikeOut();
                return;
            }
        }
    }
    const Source src = source();
    LaidPtr laid;
    if (!app) {
        QTextDocument alone;
        laid = layOut(alone, keyOf(src, false), src);
    } else {
        const Key key = keyOf(src);
        if (LaidPtr *kept = cache().object(key)) {
            laid = *kept;
        } else {
            laid = layOut(scratch(), key, src);
            fitCacheToLabels();
            cache().insert(key, new LaidPtr(laid), costOf(key, *laid));
        }
    }
    m_laid = laid;
    m_stale = false;
    if (m_detached && app) {
        if (m_recentGeneration != CacheGeneration) {
            m_recent[0] = m_recent[1] = Recent();
            m_recentGeneration = CacheGeneration;
        }
        m_recentNewest ^= 1;
        m_recent[m_recentNewest] = {src.font, laid};
    }
    // Every change of the font reaches documentChanged and so stales the
    // layout: the decoration is decided here, not at each drawing.
    const QFont &f = src.font;
    m_decorated = f.underline() || f.overline() || f.strikeOut();
}

const QVector<QGlyphRun> &LabelTextLayout::drawnRuns() const
{
    ensureLaidOut();
    const Laid &laid = *m_laid;
    // The shared empty result (used on every thread) is never written.
    static const QVector<QGlyphRun> none;
    if (laid.runs.isEmpty())
        return none;
    if (!laid.drawnKnown)
        buildDrawnRuns(laid);
    return laid.drawn;
}

const LabelTextLayout::Laid &LabelTextLayout::laid() const
{
    ensureLaidOut();
    return *m_laid;
}

QSizeF LabelTextLayout::sizeBound() const
{
    if (!m_stale)
        return m_laid->size;
    if (m_boundKnown)
        return m_bound;
    const Source src = source();
    const QFont &font = src.font;
    // A set text width wraps lines, and spacing between letters or words
    // widens them: only the layout knows by how much.
    if (src.page.width() >= 0 || font.letterSpacing() != 0 || font.wordSpacing() != 0) {
        ensureLaidOut();
        return m_laid->size;
    }
    // Off the GUI thread the font is measured here, on it the measure is
    // kept per font (the table is 2 KB: not built for nothing per label).
    std::optional<Extent> measured;
    if (!onAppThread())
        measured = measureExtent(font);
    const Extent &e = measured ? *measured : extentOf(font);
    // Each character's own advance, and a little for kerning, rounding and
    // a slanted last glyph; tabs move to the next stop at most. Characters
    // beyond Latin-1 may come from a fallback font, wider and taller:
    // half as much again as this font's widest advance and its line.
    const double slack = 1.0 + 0.1 * e.em;
    const double tab = src.option.tabStopDistance();
    double widest = 0, width = 0;
    int lines = 1;
    bool ownFont = true;
    for (const QChar c : src.raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n')) {
            ++lines;
            widest = std::max(widest, width);
            width = 0;
        } else if (c == QLatin1Char('\t')) {
            width += tab + slack;
        } else if (c.unicode() < 256) {
            width += e.advance[c.unicode()] + slack;
        } else {
            width += 1.5 * e.widest;
            ownFont = false;
        }
    }
    widest = std::max(widest, width);
    const double line = ownFont ? e.line + 1 : 1.5 * e.line + 2;
    const double margin = src.margin;
    m_bound = QSizeF(2 * margin + widest + 0.5 * e.em + 2, 2 * margin + lines * line);
    m_boundKnown = true;
    return m_bound;
}

bool LabelTextLayout::drawGlyphs(QPainter *painter) const
{
    ensureLaidOut();
    if (m_decorated)
        return false;
    if (GlyphSink *sink = GlyphSink::forDevice(painter->device())) {
        for (const QGlyphRun &run : drawnRuns())
            sink->takeGlyphRun(*painter, run);
        return true;
    }
    // A label cut by the painted area (a pan's strip, a changed place)
    // draws only the glyphs that can reach into it: the painter looks up and
    // places every glyph handed to it, however little of it shows.
    const bool clipped = painter->hasClipping();
    const QRectF area = clipped ? painter->clipBoundingRect() : QRectF();
    for (const QGlyphRun &run : drawnRuns()) {
        if (clipped)
            drawGlyphsIn(painter, run, area);
        else
            painter->drawGlyphRun(QPointF(), run);
    }
    return true;
}

QMarginsF LabelTextLayout::glyphReach(const QRawFont &font)
{
    const qreal across = 2 * font.maxCharWidth() + 2;
    return QMarginsF(across, font.ascent() + 2, across, font.descent() + 2);
}

void LabelTextLayout::drawGlyphsIn(QPainter *painter, const QGlyphRun &run, const QRectF &area)
{
    const QMarginsF reach = glyphReach(run.rawFont());
    const QVector<QPointF> positions = run.positions();
    const auto reaches = [&](const QPointF &p) {
        return p.x() + reach.right() >= area.left() && p.x() - reach.left() <= area.right()
               && p.y() + reach.bottom() >= area.top() && p.y() - reach.top() <= area.bottom();
    };
    int reaching = 0;
    for (const QPointF &p : positions)
        reaching += reaches(p);
    if (reaching == 0)
        return;
    if (reaching == positions.size()) {
        painter->drawGlyphRun(QPointF(), run);
        return;
    }
    const QVector<quint32> indexes = run.glyphIndexes();
    QVector<quint32> someIndexes;
    QVector<QPointF> somePositions;
    someIndexes.reserve(reaching);
    somePositions.reserve(reaching);
    for (int i = 0; i < positions.size(); ++i) {
        if (reaches(positions.at(i))) {
            someIndexes.append(indexes.at(i));
            somePositions.append(positions.at(i));
        }
    }
    QGlyphRun some = run;
    some.setGlyphIndexes(someIndexes);
    some.setPositions(somePositions);
    painter->drawGlyphRun(QPointF(), some);
}

void LabelTextLayout::draw(QPainter *painter, const PaintContext &context)
{
    // Decorated text: the lines are placed by Qt's own drawing of the same
    // text; the glyphs are the same either way.
    PaintContext plain = context;
    plain.cursorPosition = -1;
    plain.selections.clear();
    const Source src = source();
    if (!onAppThread()) {
        QTextDocument alone;
        fill(alone, keyOf(src, false), src);
        alone.documentLayout()->draw(painter, plain);
        return;
    }
    QTextDocument &doc = scratch();
    fill(doc, keyOf(src), src);
    doc.documentLayout()->draw(painter, plain);
}

int LabelTextLayout::hitTest(const QPointF &, Qt::HitTestAccuracy) const
{
    // Labels take no text interaction.
    return -1;
}

int LabelTextLayout::pageCount() const
{
    return 1;
}

QSizeF LabelTextLayout::documentSize() const
{
    return laid().size;
}

QRectF LabelTextLayout::frameBoundingRect(QTextFrame *) const
{
    return QRectF(QPointF(0, 0), laid().size);
}

QRectF LabelTextLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (m_stale && m_blockQueriesDeferred)
        return QRectF();
    const int n = block.blockNumber();
    const QVector<QRectF> &blocks = laid().blocks;
    return n >= 0 && n < blocks.size() ? blocks.at(n) : QRectF();
}

int LabelTextLayout::layOutAhead(const QVector<const LabelTextLayout *> &layouts)
{
    if (!onAppThread() || ByDocumentOnly)
        return 0;
    LayoutAhead *ahead = nullptr;
    QCache<Key, LaidPtr> &kept = cache();
    int handed = 0;
    for (const LabelTextLayout *layout : layouts) {
        if (!layout || !layout->m_stale || layout->m_handedAhead)
            continue;
        if (!ahead && !(ahead = LayoutAhead::instance()))
            return 0;
        layout->m_handedAhead = true;
        const Source src = layout->source();
        const Key key = keyOf(src);
        if (kept.contains(key) || ahead->isPending(key))
            continue;
        if (ahead->add(key, src))
            ++handed;
    }
    if (ahead)
        ahead->send();
    return handed;
}

int LabelTextLayout::laidOutAhead()
{
    const LayoutAhead *ahead = LayoutAhead::instance(false);
    return ahead ? ahead->taken() : 0;
}

int LabelTextLayout::aheadThreadRenewals()
{
    const LayoutAhead *ahead = LayoutAhead::instance(false);
    return ahead ? ahead->renewals() : 0;
}

int LabelTextLayout::aheadPending()
{
    const LayoutAhead *ahead = LayoutAhead::instance(false);
    return ahead ? ahead->pendingCount() : 0;
}

#include "moc_LabelTextLayout.cpp"
