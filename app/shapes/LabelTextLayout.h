// LabelTextLayout: the text layout of a shape label's document. A label
// holds one short plain text; zooming sets a new font size on thousands of
// them at each step, and laying each out again (shaping its text) was most
// of a zoom. This layout lays a text out once per distinct text, font and
// page setting, in a scratch document with Qt's own layout (a plain text of
// one direction paragraph by paragraph, to the same result without the
// document, which costs as much as the layout itself), and keeps the
// result (size, block boxes, positioned glyphs) in a cache shared by all
// labels: a label back at a size seen before, or with a text another label
// has, takes the kept result. A change of text or font only marks the
// layout stale: the text is laid out when it is drawn or its size is asked
// for, so a zoom that re-sizes every label lays out only those shown.
// A label that holds its own text and font (it makes a document only when
// something needs one) uses a layout of no document: it lays them out with
// the settings a new label document has.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QRawFont>
#include <QFont>
#include <QMarginsF>
#include <QSharedPointer>
#include <QTextOption>
#include <QVector>

#include <functional>

class LabelTextLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT

public:
    // What the scratch document gave for one text, font and page setting.
    struct Laid
    {
        // One glyph run, kept small: glyph positions are whole 64ths of a
        // pixel on one baseline, so they are kept as 64ths of x. A run that
        // is not so is kept whole.
        struct Run
        {
            QPointF origin;
            QRawFont font;
            QVector<quint32> glyphs;
            QVector<qint32> x64;
            qint32 y64 = 0;
            int flags = 0;
            QGlyphRun whole;

            QGlyphRun glyphRun() const;
        };
        QSizeF size;
        QVector<QRectF> blocks;
        QVector<Run> runs;
        // The runs as drawn (see drawnRuns), built at the first drawing of
        // any label with this result: a zoom gives every label another
        // result at each step, and building them per label was a twentieth
        // of a step.
        mutable QVector<QGlyphRun> drawn;
        mutable bool drawnKnown = false;
    };

    // Everything of the text and its document the glyphs depend on (the
    // layout's thread takes it as it is).
    struct Source
    {
        QString raw;
        QFont font;
        QSizeF page;
        qreal margin = 0;
        qreal indent = 0;
        QTextOption option;
    };

    explicit LabelTextLayout(QTextDocument *document);
    // A layout of no document, for a text and font given to it.
    LabelTextLayout();
    ~LabelTextLayout() override;

    bool isDetached() const { return m_detached; }
    // The text as a document holds it (see rawText) and the font of a
    // layout of no document; each change makes the kept result stale.
    void setDetachedText(const QString &raw);
    void setDetachedFont(const QFont &font);

    // What a document makes of a plain text given to it (line breaks, a
    // carriage return with or without a line feed and paragraph separators
    // begin a new paragraph, held as a paragraph separator), and what it
    // answers as its plain text (every break a line feed, a no-break space
    // a space).
    static QString rawText(const QString &plain);
    static QString plainText(const QString &raw);

    // The result for the document as it is now, laid out first if stale.
    const Laid &laid() const;
    bool isLaidOut() const { return !m_stale; }
    // While stale, a size no smaller than the laid-out one would be, found
    // without laying the text out (from the font's widest advance and line
    // height); the laid-out size otherwise.
    QSizeF sizeBound() const;
    // Draws the kept glyphs in the pen's colour; false when the text needs
    // the document's drawing (underline, overline, strike-out).
    bool drawGlyphs(QPainter *painter) const;
    // Where a glyph of `font` may draw around its position: an advance of
    // the widest character on both sides (overhangs stay well within it),
    // the font's height, and a pixel or two of antialiasing.
    static QMarginsF glyphReach(const QRawFont &font);
    // The glyph runs drawGlyphs hands to the painter: consecutive runs of
    // one font joined, with their origins in the positions.
    const QVector<QGlyphRun> &drawnRuns() const;

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // While on, a stale layout answers an empty box for a block instead of
    // laying the text out: the text control's cursor asks for the block of
    // every new plain text only to have Qt's layout fill the block, which
    // this layout never does, and a scene built from a file would lay out
    // every label's text (and each intermediate one) before it is shown.
    void setBlockQueriesDeferred(bool on) { m_blockQueriesDeferred = on; }

    // Number of texts laid out since start (each a cache miss), and of
    // those laid out without a document.
    static int layoutCount();
    static int layoutsWithoutDocument();
    // A plain text of one direction is laid out paragraph by paragraph
    // without a document, to the same result; on, every text goes through
    // a document (to compare).
    static void setDocumentLayoutOnly(bool on);
    // Empties the shared cache (labels keep what they hold).
    static void clearCache();
    // Lays the texts of these stale layouts out on a thread of their own,
    // ahead of their first drawing (a pan's next strips): the results join
    // the shared cache on the application's thread as they come back, so
    // that the layouts, when asked, take them from there. Texts the cache
    // holds, handed on before or needing a document stay; answers how many
    // went. Application thread only.
    static int layOutAhead(const QVector<const LabelTextLayout *> &layouts);
    // Results taken into the cache so far, and texts handed on and not
    // back yet.
    static int laidOutAhead();
    static int aheadPending();
    // How often the layout's thread was ended and started anew, to let go
    // of the font engines it kept.
    static int aheadThreadRenewals();

    // Called before a change makes the kept result stale, while the size
    // still answers the old one: the item showing the document announces
    // its change of geometry then. A call rather than a signal: a
    // connection per label cost a scene of thousands of labels more than
    // the layouts themselves. The item clears it before it goes.
    void setBeforeInvalidate(std::function<void()> call) { m_beforeInvalidate = std::move(call); }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    Source source() const;
    // Draws the glyphs of `run` that may reach into `area` (the painter's
    // clip, in the run's coordinates).
    static void drawGlyphsIn(QPainter *painter, const QGlyphRun &run, const QRectF &area);
    void invalidate();
    void ensureLaidOut() const;

    mutable QSharedPointer<const Laid> m_laid;
    // A layout of no document keeps its results at its last two fonts with
    // its text as it is: a zoom step back to a size just shown takes its
    // result here, without the shared cache's look-up (a twentieth of a
    // zoom's drawing over thousands of labels). A new text, or the shared
    // cache emptied, lets them go.
    struct Recent
    {
        QFont font;
        QSharedPointer<const Laid> laid;
    };
    mutable Recent m_recent[2];
    mutable int m_recentNewest = 0;
    mutable int m_recentGeneration = -1;
    mutable bool m_stale = true;
    mutable bool m_decorated = false;
    mutable bool m_boundKnown = false;
    // Handed on to be laid out ahead since the last change.
    mutable bool m_handedAhead = false;
    mutable QSizeF m_bound;
    bool m_blockQueriesDeferred = false;
    // Counted among the labels the shared cache is sized by.
    const bool m_counted;
    const bool m_detached = false;
    QString m_detachedRaw;
    QFont m_detachedFont;
    std::function<void()> m_beforeInvalidate;
};
