// GraphicsText: the text label item of the measurement shapes (measurement
// labels, extra labels, region captions and the finish-drawing tip). The user
// may drag a label away from where its shape puts it; the drag is kept as an
// offset. A label may draw a background and a border.
//
// A label holds its text and font itself and draws them through a shared
// layout: Qt's text item makes a text control and a document for each
// label, most of what a label costs to make and to keep, and a scene of
// thousands of labels never edits one. The document is made when something
// needs one (an event reaching the item, drawing Qt's own way, a call that
// only a document answers), holding the label's text, font and colour.
#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsTextItem>
#include <QPen>
#include <QPointer>
#include <QVector>

#include "shapes/PointerCursor.h"

class LabelTextLayout;

class GraphicsText : public QGraphicsTextItem, public PointerCursor
{
    Q_OBJECT

public:
    enum { Type = QGraphicsItem::UserType + 3 };

    explicit GraphicsText(QGraphicsItem *parent = nullptr);
    ~GraphicsText() override;

    int type() const override { return Type; }
    // The document's box. With the shared layout, a label changed since it
    // was last laid out answers a bound on it while a bounded pass runs.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF &point) const override;
    // The band test of the shapes (GraphicsItemBase::bandCollision).
    bool collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const override;
    bool collidesWithItem(const QGraphicsItem *other, Qt::ItemSelectionMode mode) const override;
    // The exact box at any time (laid out first if needed): for placing
    // things by the label's size.
    QRectF box() const;

    // Sets the plain text when it differs; answers whether it changed.
    virtual bool updateText(const QString &text);
    // toPlainText, kept until the document's contents change: shapes compare
    // their label on every paint.
    QString plainText() const;

    // The text item's calls, answered from the label's own text and font
    // until it has a document. Calls not listed make the document first;
    // those through a pointer to the text item do not (labels are reached
    // as labels).
    void setPlainText(const QString &text);
    QString toPlainText() const;
    void setFont(const QFont &font);
    QTextDocument *document() const;
    void setHtml(const QString &html);
    QString toHtml() const;
    void setDefaultTextColor(const QColor &color);
    void setTextInteractionFlags(Qt::TextInteractionFlags flags);
    void setTextWidth(qreal width);
    qreal textWidth() const;
    void adjustSize();
    bool hasDocument() const { return m_hasDocument; }
    // The shared layout drawing the label (none while Qt's own draws it).
    const LabelTextLayout *sharedLayout() const { return m_shared; }

    QPointF offset() const { return m_offset; }
    void setOffset(const QPointF &offset) { m_offset = offset; }
    QPointF lastPos() const { return m_lastPos; }
    void setLastPos(const QPointF &pos) { m_lastPos = pos; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    bool backgroundVisible() const { return m_backgroundVisible; }
    void setBackgroundVisible(bool on);
    bool borderVisible() const { return m_borderVisible; }
    void setBorderVisible(bool on);
    // The label pen; its colour is the text colour. The border is drawn with
    // a copy of it in the border style and width.
    QPen borderPen() const;
    QPen pen() const { return m_pen; }
    void setBorderStyle(int style);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    void setMovable(bool movable);
    void setTextColor(const QColor &color);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on);
    // The colour the text is drawn in: the text colour, inverted while
    // highlighted. Hides the item's own, which reads the text control's
    // palette: a highlight flips thousands of labels at once and only
    // marks the palette stale (it is brought up to date when Qt's own
    // drawing needs it).
    QColor defaultTextColor() const;
    void setFontFamily(const QString &family);
    // The document's font, kept while the shared layout is in place (it
    // hears of every change of the document's font): a zoom sets the size
    // of every label, and reaching the font through the text control and
    // document each time cost a third of that.
    QFont font() const;
    // Unless selected, moves the label to anchor + offset (parent coordinates).
    void moveToAnchor(const QPointF &anchor);
    // Puts the label at a place out of the picture until its shape places
    // it: until moved again it takes no room, draws nothing and is hit by
    // nothing. The labels of a document's shapes wait there until their
    // shape is first drawn; thousands of them in one spot were all drawn
    // (clipped away) whenever that spot came into view, and each widened
    // its shape group to reach it.
    void parkOutOfSight(const QPointF &at);
    bool isParked() const { return m_parked; }
    // Labels parked now, in any scene: none, and nothing waits for a
    // first paint to place its label.
    static int parkedCount();
    // Lists the parked labels placed while it is open (GUI thread; journals
    // nest, each lists every placement made in its life): a view drawing
    // shapes for the first time learns which labels moved, and where to.
    class PlacementJournal
    {
    public:
        PlacementJournal();
        ~PlacementJournal();
        PlacementJournal(const PlacementJournal &) = delete;
        PlacementJournal &operator=(const PlacementJournal &) = delete;

        // In the order they were placed; a label deleted since is null.
        const QVector<QPointer<GraphicsText>> &labels() const { return m_labels; }

    private:
        friend class GraphicsText;
        QVector<QPointer<GraphicsText>> m_labels;
        PlacementJournal *m_outer;
    };

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Off only to compare pictures with and without the shared text layouts
    // (labels then lay their text out with Qt's own document layout) and the
    // skipping of unreadable text.
    static void setLayoutCachingEnabled(bool on);

    // Text whose em is smaller than this many device pixels (capitals about
    // 3 pixels high) cannot be read: a zoomed-out view of thousands of
    // labels leaves out their glyphs and keeps background and border.
    static constexpr double MinimumReadableEm = 5.0;

    // While a scene paints, Qt asks every label for its rectangle only to
    // see whether it lies in the painted area: a label whose text or font
    // changed since it was laid out may answer a bound on its box then, and
    // lays its text out only when drawn (a zoom re-sizes every label, most
    // of them off the screen). Hit tests, clamping and drawing use the exact
    // box. Passes nest; GUI thread only.
    class BoundedPass
    {
    public:
        BoundedPass();
        ~BoundedPass();
        BoundedPass(const BoundedPass &) = delete;
        BoundedPass &operator=(const BoundedPass &) = delete;
    };
    static void beginBoundedPass();
    static void endBoundedPass();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    // Qt's handling of every event reaches the document.
    bool sceneEvent(QEvent *event) override;

private:
    void makeDocument() const;
    // Draws through the layout and hears of its changes.
    void useSharedLayout(LabelTextLayout *layout);
    bool isReadable(const QPainter *painter, const QStyleOptionGraphicsItem *option) const;
    // The font's em in pixels (points at 96 dpi).
    double em() const;
    // The shared label layout while keeping is on, Qt's own otherwise.
    void useLayoutKind();
    // The laid-out size, kept in the item: every paint of the scene asks
    // every label it passes for its box, and reaching the layout through
    // the text control and document for each costs more than the rest.
    QSizeF laidSize() const;

    LabelTextLayout *m_shared = nullptr;
    bool m_hasDocument = false;
    // Until the document is made: the text as a document would hold it.
    QString m_raw;
    mutable QSizeF m_laidSize;
    mutable bool m_laidSizeKnown = false;
    mutable double m_em = 0.0;
    mutable bool m_emKnown = false;
    mutable QFont m_font;
    mutable bool m_fontKnown = false;

    mutable QString m_plainText;
    mutable bool m_plainTextKnown = false;
    QPointF m_lastPos;
    QPointF m_offset;
    bool m_parked = false;
    bool m_parking = false;
    // While Qt asks for the old box of a geometry change: a parked label
    // answers an empty place.
    bool m_tellingOldBox = false;
    bool m_makingDocument = false;
    bool m_highlighted = false;
    // Where the scene's selection burst keeps this label's quiet place.
    int m_quietEntry = -1;
    // The palette still holds the colour from before the last highlight
    // change.
    bool m_paletteStale = false;
    // setTextColor has set the colour: the pen and the highlight tell it.
    bool m_textColorSet = false;
    QPen m_pen;
    QColor m_backgroundColor = Qt::red;
    bool m_backgroundVisible = false;
    bool m_borderVisible = false;
    int m_borderStyle = 1;
    double m_borderWidth = 1.0;
};

// The caption of the camera region rectangles: a label that behaves as
// GraphicsText in every operation.
class GraphicsTextNoData : public GraphicsText
{
    Q_OBJECT

public:
    using GraphicsText::GraphicsText;
};
