// GraphicsText: the shapes' text label item.
#include "shapes/GraphicsText.h"

#include "shapes/EmptyPlace.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/InternedValue.h"
#include "shapes/LabelTextLayout.h"
#include "shapes/PointerCursor.h"
#include "shapes/SelectionBurst.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>

#include <atomic>

namespace {

bool LayoutCachingEnabled = true;
int BoundedPasses = 0;
// Labels of every thread: a shape's snapshot may be made off the GUI thread.
std::atomic<int> ParkedLabels{0};
GraphicsText::PlacementJournal *OpenJournal = nullptr;
// The label making its document, with the box it keeps meanwhile (see
// makeDocument); one at a time, on the GUI thread.
struct KeptBox
{
    const GraphicsText *label = nullptr;
    QSizeF size;
};
KeptBox keptBox;

const LabelTextLayout *sharedLayoutOf(const QTextDocument *doc)
{
    return qobject_cast<const LabelTextLayout *>(doc->documentLayout());
}

QColor inverted(const QColor &c)
{
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue(), 255);
}

// The pen a painter makes of a colour, as setPen(QColor) makes it, shared
// by the labels of that colour.
QPen textPenOf(const QColor &colour)
{
    return madeOfColour<QPen>(colour.isValid() ? colour : QColor(Qt::black));
}

} // namespace

GraphicsText::GraphicsText(QGraphicsItem *parent)
    : QGraphicsTextItem(parent)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    PointerCursor::set(this, Qt::SizeAllCursor);
    // Qt's text item takes hover events for links and text interaction, which
    // labels never use; while any item takes them, the scene looks up the
    // items under the mouse again after every button release and move, a
    // walk over every item of a scene of thousands of shapes.
    setAcceptHoverEvents(false);
    // What a new document holds: no text, the application's font.
    m_font = QFont();
    m_fontKnown = true;
    m_plainTextKnown = true;
    useLayoutKind();
}

GraphicsText::~GraphicsText()
{
    if (m_parked)
        --ParkedLabels;
    // The layout goes with the item's document or as its child, after
    // this part of the item: a change it hears of then tells nobody.
    if (m_shared)
        m_shared->setBeforeInvalidate({});
    SelectionBurst::forgetItem(this, &m_quietEntry);
}

void GraphicsText::useLayoutKind()
{
    // Asked on every paint: the kept layout answers without reaching the
    // document (only this function sets the document's layout).
    if (!m_hasDocument) {
        if (m_shared && LayoutCachingEnabled)
            return;
        // Qt's own layout needs the document.
        if (!LayoutCachingEnabled) {
            makeDocument();
            return;
        }
        auto *layout = new LabelTextLayout;
        layout->setParent(this);
        layout->setDetachedText(m_raw);
        layout->setDetachedFont(m_font);
        useSharedLayout(layout);
        return;
    }
    if ((m_shared != nullptr) == LayoutCachingEnabled)
        return;
    QTextDocument *doc = QGraphicsTextItem::document();
    const bool shared = sharedLayoutOf(doc) != nullptr;
    if (shared == LayoutCachingEnabled)
        return;
    // The box may change with the layout kind.
    prepareGeometryChange();
    m_laidSizeKnown = false;
    m_emKnown = false;
    m_fontKnown = false;
    if (LayoutCachingEnabled) {
        auto *layout = new LabelTextLayout(doc);
        doc->setDocumentLayout(layout);
        useSharedLayout(layout);
    } else {
        m_shared = nullptr;
        // The document makes its own layout again when asked for one.
        doc->setDocumentLayout(nullptr);
        doc->documentLayout();
    }
}

void GraphicsText::useSharedLayout(LabelTextLayout *layout)
{
    m_shared = layout;
    // The shared layout does not lay out at once and so tells no new size:
    // the change of geometry is announced before each change. While the
    // scene reports its changes as rectangles (someone listens to them, or
    // no view shows it), Qt takes the old box there: a bound does, without
    // laying out the text of the change before.
    layout->setBeforeInvalidate([this] {
        {
            const BoundedPass bounded;
            m_tellingOldBox = true;
            prepareGeometryChange();
            m_tellingOldBox = false;
        }
        m_laidSizeKnown = false;
        m_emKnown = false;
        m_fontKnown = false;
    });
}

void GraphicsText::makeDocument() const
{
    if (m_hasDocument)
        return;
    auto *self = const_cast<GraphicsText *>(this);
    self->m_hasDocument = true;
    LabelTextLayout *detached = m_shared;
    // The same text in the same font: the label keeps its box, and the
    // changes told meanwhile report that box as the old one instead of a
    // bound on a layout not yet made (which reaches beyond where the label
    // was drawn; a view's index of the shapes would take it for a place it
    // never knew). Kept only when the label's size is known.
    const KeptBox outer = keptBox;
    if (detached && (m_laidSizeKnown || detached->isLaidOut()))
        keptBox = {this, laidSize()};
    self->m_shared = nullptr;
    // The document's layout first: the text then reaches no other. Making
    // the document, Qt reports the label's old box, which is none before
    // the document (see EmptyPlace.h); the text given to the document next
    // reports the label's place.
    self->m_makingDocument = true;
    QTextDocument *doc = self->QGraphicsTextItem::document();
    self->m_makingDocument = false;
    self->useLayoutKind();
    self->QGraphicsTextItem::setFont(m_font);
    if (m_textColorSet) {
        self->QGraphicsTextItem::setDefaultTextColor(m_highlighted ? inverted(m_pen.color()) : m_pen.color());
        self->m_paletteStale = false;
    }
    if (m_shared)
        m_shared->setBlockQueriesDeferred(true);
    // The held text is what the document would hold: given again, it stays.
    self->QGraphicsTextItem::setPlainText(m_raw);
    if (m_shared)
        m_shared->setBlockQueriesDeferred(false);
    self->m_raw.clear();
    self->m_plainTextKnown = false;
    connect(doc, &QTextDocument::contentsChanged, self, [self] { self->m_plainTextKnown = false; });
    delete detached;
    if (keptBox.label == this) {
        // A box that came out otherwise is told as a change from the kept one.
        if (box().size() != keptBox.size)
            self->prepareGeometryChange();
    }
    keptBox = outer;
}

QTextDocument *GraphicsText::document() const
{
    makeDocument();
    return QGraphicsTextItem::document();
}

void GraphicsText::setPlainText(const QString &text)
{
    if (m_hasDocument) {
        QGraphicsTextItem::setPlainText(text);
        return;
    }
    const QString raw = LabelTextLayout::rawText(text);
    if (raw == m_raw)
        return;
    m_shared->setDetachedText(raw);
    m_raw = raw;
    m_plainText = LabelTextLayout::plainText(raw);
    m_plainTextKnown = true;
}

QString GraphicsText::toPlainText() const
{
    return m_hasDocument ? QGraphicsTextItem::toPlainText() : m_plainText;
}

void GraphicsText::setFont(const QFont &font)
{
    if (m_hasDocument) {
        QGraphicsTextItem::setFont(font);
        return;
    }
    m_shared->setDetachedFont(font);
    m_font = font;
    m_fontKnown = true;
}

void GraphicsText::setHtml(const QString &html)
{
    makeDocument();
    QGraphicsTextItem::setHtml(html);
}

QString GraphicsText::toHtml() const
{
    makeDocument();
    return QGraphicsTextItem::toHtml();
}

void GraphicsText::setDefaultTextColor(const QColor &color)
{
    makeDocument();
    m_textColorSet = false;
    m_paletteStale = false;
    QGraphicsTextItem::setDefaultTextColor(color);
}

void GraphicsText::setTextInteractionFlags(Qt::TextInteractionFlags flags)
{
    makeDocument();
    QGraphicsTextItem::setTextInteractionFlags(flags);
}

void GraphicsText::setTextWidth(qreal width)
{
    makeDocument();
    QGraphicsTextItem::setTextWidth(width);
}

qreal GraphicsText::textWidth() const
{
    makeDocument();
    return QGraphicsTextItem::textWidth();
}

void GraphicsText::adjustSize()
{
    makeDocument();
    QGraphicsTextItem::adjustSize();
}

bool GraphicsText::sceneEvent(QEvent *event)
{
    makeDocument();
    return QGraphicsTextItem::sceneEvent(event);
}

QSizeF GraphicsText::laidSize() const
{
    if (!m_laidSizeKnown) {
        m_laidSize = m_shared->documentSize();
        m_laidSizeKnown = true;
    }
    return m_laidSize;
}

QRectF GraphicsText::box() const
{
    if (m_shared)
        return QRectF(QPointF(0, 0), laidSize());
    return QGraphicsTextItem::boundingRect();
}

QRectF GraphicsText::boundingRect() const
{
    if (m_makingDocument)
        return emptyPlace();
    if (keptBox.label == this)
        return QRectF(QPointF(0, 0), keptBox.size);
    if (m_parked)
        return m_tellingOldBox ? emptyPlace() : QRectF();
    if (!m_shared)
        return QGraphicsTextItem::boundingRect();
    const QRectF box(QPointF(0, 0), !m_laidSizeKnown && BoundedPasses > 0 && !m_shared->isLaidOut()
                                        ? m_shared->sizeBound()
                                        : laidSize());
    // A label of no text (see EmptyPlace.h).
    return box.isNull() ? emptyPlace() : box;
}

QPainterPath GraphicsText::shape() const
{
    QPainterPath path;
    if (!m_parked)
        path.addRect(box());
    return path;
}

bool GraphicsText::contains(const QPointF &point) const
{
    return !m_parked && box().contains(point);
}

GraphicsText::BoundedPass::BoundedPass()
{
    beginBoundedPass();
}

GraphicsText::BoundedPass::~BoundedPass()
{
    endBoundedPass();
}

void GraphicsText::beginBoundedPass()
{
    ++BoundedPasses;
}

void GraphicsText::endBoundedPass()
{
    if (BoundedPasses > 0)
        --BoundedPasses;
}

bool GraphicsText::isReadable(const QPainter *painter, const QStyleOptionGraphicsItem *option) const
{
    if (!LayoutCachingEnabled || !option || hasFocus())
        return true;
    const double onDevice = em() * option->levelOfDetailFromTransform(painter->worldTransform());
    return onDevice >= MinimumReadableEm;
}

double GraphicsText::em() const
{
    // Reaching the font through the text control and document costs more
    // than the rest of a paint's checks: kept while the shared layout is
    // in place, which hears of every change of the document's font.
    if (m_shared && m_emKnown)
        return m_em;
    const QFont f = font();
    m_em = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0;
    m_emKnown = m_shared != nullptr;
    return m_em;
}

QFont GraphicsText::font() const
{
    if (!m_hasDocument)
        return m_font;
    if (m_shared && m_fontKnown)
        return m_font;
    m_font = QGraphicsTextItem::font();
    m_fontKnown = m_shared != nullptr;
    return m_font;
}

void GraphicsText::setLayoutCachingEnabled(bool on)
{
    LayoutCachingEnabled = on;
}

QString GraphicsText::plainText() const
{
    if (!m_plainTextKnown && m_hasDocument) {
        m_plainText = toPlainText();
        m_plainTextKnown = true;
    }
    return m_plainText;
}

bool GraphicsText::updateText(const QString &text)
{
    if (plainText() == text)
        return false;
    // The shared layout lays the text out when it is drawn or measured, not
    // for the text control's cursor here. A label being edited keeps Qt's
    // answer (the cursor's place is made visible from it).
    const bool defer = m_shared && !hasFocus();
    if (defer)
        m_shared->setBlockQueriesDeferred(true);
    setPlainText(text);
    if (defer)
        m_shared->setBlockQueriesDeferred(false);
    return true;
}

void GraphicsText::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void GraphicsText::setBackgroundVisible(bool on)
{
    m_backgroundVisible = on;
    update();
}

void GraphicsText::setBorderVisible(bool on)
{
    m_borderVisible = on;
    update();
}

QPen GraphicsText::borderPen() const
{
    QPen p = m_pen;
    p.setStyle(static_cast<Qt::PenStyle>(m_borderStyle));
    p.setWidthF(m_borderWidth);
    return p;
}

void GraphicsText::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void GraphicsText::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

void GraphicsText::setMovable(bool movable)
{
    setFlag(ItemIsMovable, movable);
    setFlag(ItemIsSelectable, movable);
    setFlag(ItemSendsGeometryChanges, movable);
    PointerCursor::set(this, movable ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void GraphicsText::setTextColor(const QColor &color)
{
    m_pen.setColor(color);
    m_pen = interned(m_pen);
    if (m_hasDocument)
        QGraphicsTextItem::setDefaultTextColor(m_highlighted ? inverted(color) : color);
    m_paletteStale = false;
    m_textColorSet = true;
}

void GraphicsText::setHighlighted(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    SelectionBurst::noteLookChange(this);
    // Only the colour changes, never the box: no re-indexing, just a
    // repaint. The palette (copied whole on every change) waits until
    // Qt's own drawing reads it.
    m_paletteStale = true;
    update();
}

QColor GraphicsText::defaultTextColor() const
{
    // Once a text colour is set the palette holds what the pen and the
    // highlight give: every label drawn asks, and reading the palette
    // through the text control copies it.
    if (!m_paletteStale && !m_textColorSet) {
        // A new document's text control takes the text colour of the
        // palette Qt gives text controls.
        if (!m_hasDocument)
            return QApplication::palette("QWidgetTextControl").color(QPalette::Text);
        return QGraphicsTextItem::defaultTextColor();
    }
    return m_highlighted ? inverted(m_pen.color()) : m_pen.color();
}

void GraphicsText::setFontFamily(const QString &family)
{
    QFont f = font();
    f.setFamily(family);
    setFont(f);
}

void GraphicsText::moveToAnchor(const QPointF &anchor)
{
    if (!isSelected())
        setPos(anchor + m_offset);
}

GraphicsText::PlacementJournal::PlacementJournal()
    : m_outer(OpenJournal)
{
    OpenJournal = this;
}

GraphicsText::PlacementJournal::~PlacementJournal()
{
    OpenJournal = m_outer;
}

void GraphicsText::parkOutOfSight(const QPointF &at)
{
    m_parking = true;
    setPos(at);
    m_parking = false;
    if (!m_parked) {
        prepareGeometryChange();
        m_parked = true;
        ++ParkedLabels;
    }
}

int GraphicsText::parkedCount()
{
    return ParkedLabels.load(std::memory_order_relaxed);
}

void GraphicsText::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (m_parked || plainText().isEmpty())
        return;
    // Unreadable text with neither background nor border draws nothing and
    // needs no layout.
    if (m_backgroundVisible || m_borderVisible) {
        const QRectF area = box();
        if (m_backgroundVisible)
            painter->fillRect(area, m_backgroundColor);
        if (m_borderVisible) {
            painter->setPen(borderPen());
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(area);
        }
    }
    if (!isReadable(painter, option))
        return;
    useLayoutKind();
    // Plain labels draw their laid-out glyphs in the text colour. A label
    // being edited (cursor, selection) and underlined or struck-out text
    // (the document places those lines its own way) draw through the
    // document.
    if (m_shared && !hasFocus() && textInteractionFlags() == Qt::NoTextInteraction) {
        painter->setPen(textPenOf(defaultTextColor()));
        if (m_shared->drawGlyphs(painter))
            return;
    }
    makeDocument();
    // Qt's drawing takes the text colour from the palette. Bringing it up
    // to date asks for one more repaint of this label, which then finds it
    // current.
    if (m_paletteStale) {
        QGraphicsTextItem::setDefaultTextColor(defaultTextColor());
        m_paletteStale = false;
    }
    // Qt's drawing frames a focused label by its rectangle: laid out first.
    box();
    QStyleOptionGraphicsItem plain(*option);
    if (!hasFocus())
        plain.state &= ~QStyle::State_Selected;
    QGraphicsTextItem::paint(painter, &plain, widget);
}

QVariant GraphicsText::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Only a label being edited shows its selection.
    if (change == ItemSelectedChange)
        SelectionBurst::noteChange(this, hasFocus(), &m_quietEntry);
    if (change != ItemPositionChange)
        return QGraphicsTextItem::itemChange(change, value);
    // Any move but the parking itself places the label.
    if (m_parked && !m_parking) {
        // Qt reports the old box here: the parked label's is none at all
        // (see EmptyPlace.h).
        m_tellingOldBox = true;
        prepareGeometryChange();
        m_tellingOldBox = false;
        m_parked = false;
        --ParkedLabels;
        for (PlacementJournal *journal = OpenJournal; journal; journal = journal->m_outer)
            journal->m_labels.append(this);
    }
    QPointF proposed = value.toPointF();
    if (m_lastPos.isNull()) {
        m_lastPos = proposed;
        return proposed;
    }
    if (isSelected())
        m_offset += proposed - m_lastPos;
    m_lastPos = proposed;
    if (!scene())
        return proposed;
    QPointF p = parentItem() ? parentItem()->mapToScene(proposed) : proposed;
    const QRectF bounds(0, 0, scene()->width(), scene()->height());
    const QSizeF size = box().size();
    if (p.x() + size.width() > bounds.right())
        p.setX(bounds.right() - size.width());
    if (p.y() + size.height() > bounds.bottom())
        p.setY(bounds.bottom() - size.height());
    if (p.x() < bounds.left())
        p.setX(bounds.left());
    if (p.y() < bounds.top())
        p.setY(bounds.top());
    return parentItem() ? parentItem()->mapFromScene(p) : p;
}

bool GraphicsText::collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const
{
    if (const std::optional<bool> answer = GraphicsItemBase::bandCollision(this, path, mode))
        return *answer;
    return QGraphicsTextItem::collidesWithPath(path, mode);
}

bool GraphicsText::collidesWithItem(const QGraphicsItem *other, Qt::ItemSelectionMode mode) const
{
    const GraphicsItemBase::ItemCollision scope;
    return QGraphicsTextItem::collidesWithItem(other, mode);
}

#include "moc_GraphicsText.cpp"
