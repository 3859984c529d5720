// GraphicsText: the text label item of the measurement shapes (measurement
// labels, extra labels, region captions and the finish-drawing tip). The user
// may drag a label away from where its shape puts it; the drag is kept as an
// offset. A label may draw a background and a border.
#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QGraphicsTextItem>
#include <QPen>
#include <QVector>

class GraphicsText : public QGraphicsTextItem
{
    Q_OBJECT

public:
    enum { Type = QGraphicsItem::UserType + 3 };

    explicit GraphicsText(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }

    // Sets the plain text when it differs; answers whether it changed.
    virtual bool updateText(const QString &text);
    // toPlainText, kept until the document's contents change: shapes compare
    // their label on every paint.
    QString plainText() const;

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
    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    void setMovable(bool movable);
    void setTextColor(const QColor &color);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on);
    void setFontFamily(const QString &family);
    // Unless selected, moves the label to anchor + offset (parent coordinates).
    void moveToAnchor(const QPointF &anchor);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Off only to compare pictures with and without the kept text layouts,
    // glyph runs and the skipping of unreadable text.
    static void setLayoutCachingEnabled(bool on);

    // Text whose em is smaller than this many device pixels (capitals about
    // 3 pixels high) cannot be read: a zoomed-out view of thousands of
    // labels leaves out their glyphs and keeps background and border.
    static constexpr double MinimumReadableEm = 5.0;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    bool isReadable(const QPainter *painter, const QStyleOptionGraphicsItem *option) const;
    // A text layout frees its shaped glyphs when laid out unless told to keep
    // them, and the next paint shapes the text again: the labels keep them.
    void keepShapedText();
    // The positioned glyphs of the laid-out text, taken from the document
    // once and drawn straight on every paint: the document's own drawing
    // walks frames, blocks and formats for each label again. Dropped when
    // the text, the font, the width or the layout changes.
    struct PlacedRun
    {
        QPointF origin;
        QGlyphRun run;
    };
    bool placedRunsValid() const;
    void takePlacedRuns();

    QVector<PlacedRun> m_runs;
    bool m_runsValid = false;
    QFont m_runsFont;
    double m_runsWidth = -1;

    mutable QString m_plainText;
    mutable bool m_plainTextKnown = false;
    bool m_layoutsKept = false;
    QPointF m_lastPos;
    QPointF m_offset;
    bool m_highlighted = false;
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
