// ShowDataBoxDelegate: the show-data box of the result table's item rows,
// painted and clicked in place of a check-box widget per row.
#include "view/ShowDataBoxDelegate.h"

#include "foundation/Theme.h"
#include "measure/ExpandableTableWidget.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// The box's look: %1 is the indicator's background of the theme.
const char *const ShowDataStyle =
    "QCheckBox::indicator {                            width: 24px;                            height: 24px;"
    "                            background-color: %1;                            border: none;            "
    "                 margin: 0px;                            padding: 3px;                            }       "
    "                     QCheckBox::indicator:unchecked {                                 image: "
    "url(:/qss/blackIcon/hideData.svg);                             }                             "
    "QCheckBox::indicator:checked {                                 image: url(:/qss/blackIcon/showData.svg);  "
    "                           }";
const char *const CellStyle = "QWidget{background-color: transparent;font-size:10pt}";
constexpr int BoxHeight = 30;

// Makes the protected initStyleOption callable, because layoutOf needs the option the box would
// paint itself with.
class StandInBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;
    using QCheckBox::initStyleOption;
};

// Takes the keyboard for the box clicked last, as that box had it; keys it
// does not use travel on to the table, as the box's did. Of no size, so it
// never paints over the cells (style sheets give every widget a background).
class KeyCatcher : public QWidget
{
public:
    explicit KeyCatcher(QWidget *parent)
        : QWidget(parent)
    {
        // Tab does not stop here and clicks go through to the viewport; mouseEvent hands over the
        // focus.
        setFocusPolicy(Qt::ClickFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
    }
};

} // namespace

// The geometry of one row's box. cell and box are in viewport coordinates, but button.rect starts
// at (0, 0), so whatever is drawn or measured with it has to be moved by box.topLeft(). standIn
// points to one of the two shared boxes and is not owned.
struct ShowDataBoxDelegate::Layout
{
    QRect cell;
    QRect box;
    QStyleOptionButton button;
    QCheckBox *standIn = nullptr;
};

ShowDataBoxDelegate::ShowDataBoxDelegate(ExpandableTableWidget *table)
    : QStyledItemDelegate(table)
    , m_table(table)
{
    for (int enabled = 0; enabled < 2; ++enabled) {
        QWidget *cell = new QWidget(table->viewport());
        cell->hide();
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *box = new StandInBox(cell);
        box->setFixedHeight(BoxHeight);
        box->setEnabled(enabled == 1);
        layout->addWidget(box, 0, Qt::AlignLeft);
        // Shown inside its hidden cell: laid out, never on screen.
        box->show();
        m_cells[enabled] = cell;
        m_boxes[enabled] = box;
    }
    m_keyCatcher = new KeyCatcher(table->viewport());
    // A hidden widget would not receive the focus, so it is shown in spite of having no size.
    m_keyCatcher->show();
    m_keyCatcher->installEventFilter(this);
    applyTheme();
    // The view does not take ownership of a column's delegate; the table owns it as its QObject
    // parent.
    table->setItemDelegateForColumn(0, this);
    table->viewport()->installEventFilter(this);
}

ShowDataBoxDelegate::~ShowDataBoxDelegate() = default;

// Called by each layoutOf that finds a box, so a theme change takes effect at the next paint or
// click. m_theme remembers what was applied and spares setting the style sheets again. Any index
// other than 1 counts as 0.
void ShowDataBoxDelegate::applyTheme() const
{
    const int theme = CurrentThemeIndex == 1 ? 1 : 0;
    if (theme == m_theme)
        return;
    m_theme = theme;
    const QString sheet = QString::fromLatin1(ShowDataStyle)
                              .arg(theme == 1 ? QStringLiteral("rgb(195, 200, 205)") : QStringLiteral("rgb(39, 39, 39)"));
    for (int enabled = 0; enabled < 2; ++enabled) {
        // The cell's sheet first: the box's own then polishes it with both
        // (the hidden cell passes nothing on to a box already polished).
        m_cells[enabled]->setStyleSheet(QString::fromLatin1(CellStyle));
        m_boxes[enabled]->setStyleSheet(sheet);
        m_boxes[enabled]->ensurePolished();
    }
}

// For callers outside paint(), which get no option from the view. It has to lead layoutOf to the
// same rectangle as in painting, or clicks would miss the drawn box.
QStyleOptionViewItem ShowDataBoxDelegate::cellOption(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    option.initFrom(m_table);
    option.widget = m_table;
    option.font = m_table->font();
    option.rect = m_table->visualRect(index);
    return option;
}

bool ShowDataBoxDelegate::layoutOf(const QModelIndex &index, const QStyleOptionViewItem &option, Layout &out) const
{
    if (!index.isValid() || index.column() != 0 || !m_table->hasRowBox(index.row()))
        return false;
    applyTheme();
    const bool enabled = m_table->isRowBoxEnabled(index.row());
    auto *box = static_cast<StandInBox *>(m_boxes[enabled ? 1 : 0]);
    // The old cell widget's area: what the view gives an index widget.
    QStyleOptionViewItem empty = option;
    empty.features = QStyleOptionViewItem::None;
    empty.text.clear();
    empty.icon = QIcon();
    empty.showDecorationSelected = true;
    out.cell = m_table->style()->subElementRect(QStyle::SE_ItemViewItemText, &empty, m_table);
    // The text comes before the layout, because the box's width follows from its size hint.
    box->setText(m_table->rowBoxText(index.row()));
    // The layout is run by hand, as the cell is never shown. It starts at (0, 0), so a box at (0,
    // 5) in a cell at (4, 60) ends up at (4, 65).
    m_cells[enabled ? 1 : 0]->layout()->setGeometry(QRect(QPoint(), out.cell.size()));
    out.box = box->geometry().translated(out.cell.topLeft());
    box->initStyleOption(&out.button);
    out.button.rect = QRect(QPoint(), out.box.size());
    out.button.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_HasFocus);
    out.button.state |= m_table->isRowBoxChecked(index.row()) ? QStyle::State_On : QStyle::State_Off;
    if (m_keyCatcher->hasFocus() && m_keyTarget == index)
        out.button.state |= QStyle::State_HasFocus;
    if (m_keyDown && m_keyTarget == index)
        out.button.state |= QStyle::State_Sunken;
    out.standIn = box;
    return true;
}

// The base class's paint() calls this, so without the clearing the cell's own text would be drawn
// beneath the box.
void ShowDataBoxDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != 0 || !m_table->hasRowBox(index.row()))
        return;
    // Under the box the cell is drawn as an empty one: background and selection.
    option->features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator
                          | QStyleOptionViewItem::HasDecoration);
    option->text.clear();
    option->icon = QIcon();
    option->checkState = Qt::Unchecked;
}

void ShowDataBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    Layout layout;
    if (!layoutOf(index, option, layout))
        return;
    QCheckBox *box = layout.standIn;
    painter->save();
    // What a widget's own painter starts with, clipped to the cell.
    painter->setClipRect(layout.cell, Qt::IntersectClip);
    // Moves the origin to the box, where button.rect starts. The clip had to be set before this,
    // since it is in viewport coordinates.
    painter->translate(layout.box.topLeft());
    painter->setPen(QPen(box->palette().brush(box->foregroundRole()), 1));
    painter->setBrush(QBrush());
    painter->setBackground(box->palette().brush(box->backgroundRole()));
    painter->setFont(box->font());
    box->style()->drawControl(QStyle::CE_CheckBox, &layout.button, painter, box);
    painter->restore();
}

// Gives the part of the box inside its cell, or an empty rectangle if the row is hidden or has no
// box.
QRect ShowDataBoxDelegate::boxRect(int row) const
{
    const QModelIndex index = m_table->model()->index(row, 0);
    Layout layout;
    if (!layoutOf(index, cellOption(index), layout) || m_table->isRowHidden(row))
        return QRect();
    return layout.box.intersected(layout.cell);
}

// The style decides which part of the box reacts to a click, so this can differ from boxRect.
QRect ShowDataBoxDelegate::clickRect(int row) const
{
    const QModelIndex index = m_table->model()->index(row, 0);
    Layout layout;
    if (!layoutOf(index, cellOption(index), layout) || m_table->isRowHidden(row))
        return QRect();
    const QRect click = layout.standIn->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &layout.button,
                                                                 layout.standIn);
    return click.translated(layout.box.topLeft()).intersected(layout.cell);
}

// A disabled box gives an invalid index, so a press on it goes on to the table like one on an
// ordinary cell.
QModelIndex ShowDataBoxDelegate::boxAt(const QPoint &pos) const
{
    const QModelIndex index = m_table->indexAt(pos);
    if (!index.isValid() || index.column() != 0 || !m_table->isRowBoxEnabled(index.row()))
        return QModelIndex();
    return clickRect(index.row()).contains(pos) ? index : QModelIndex();
}

// Returning true keeps the event from the watched widget.
bool ShowDataBoxDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport())
        return mouseEvent(event);
    if (watched == m_keyCatcher)
        return keyEvent(event);
    return false;
}

// m_pressed is valid from a left press on a box until its release. In between, moves and presses
// of other buttons are swallowed, so the table starts no selection or drag.
bool ShowDataBoxDelegate::mouseEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it has to count as one for two
    // quick clicks to toggle twice.
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return m_pressed.isValid();
        const QModelIndex index = boxAt(mouse->pos());
        if (!index.isValid())
            return false;
        // As a button: pressed here, toggled when released over it; the
        // table neither selects nor drags from the press.
        m_pressed = index;
        const QModelIndex previous = m_keyTarget;
        // Set before setFocus, because the FocusIn event repaints the cell of m_keyTarget.
        // Clearing m_keyDown keeps a Space held for the previous box from toggling this one.
        m_keyTarget = index;
        m_keyDown = false;
        m_keyCatcher->setFocus(Qt::MouseFocusReason);
        if (previous.isValid())
            m_table->viewport()->update(m_table->visualRect(previous));
        m_table->viewport()->update(m_table->visualRect(index));
        return true;
    }
    case QEvent::MouseMove:
        return m_pressed.isValid();
    case QEvent::MouseButtonRelease: {
        if (!m_pressed.isValid())
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        // The persistent index follows its row if rows are inserted or removed meanwhile. The
        // press is ended before the table's setter runs; a release beside the box toggles nothing.
        const QPersistentModelIndex pressed = m_pressed;
        m_pressed = QPersistentModelIndex();
        if (boxAt(mouse->pos()) == pressed)
            m_table->setRowBoxChecked(pressed.row(), !m_table->isRowBoxChecked(pressed.row()));
        return true;
    }
    default:
        return false;
    }
}

bool ShowDataBoxDelegate::keyEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Losing the focus while Space is down cancels the toggle, as the release then goes
        // elsewhere.
        m_keyDown = false;
        if (m_keyTarget.isValid())
            m_table->viewport()->update(m_table->visualRect(m_keyTarget));
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Select)
            return false;
        // The box may have been disabled since it was clicked; the key is then used up without
        // effect.
        if (!m_keyTarget.isValid() || !m_table->isRowBoxEnabled(m_keyTarget.row()))
            return true;
        // A held key sends repeated presses and releases, which would toggle the box over and
        // over.
        if (key->isAutoRepeat())
            return true;
        // Toggled when the key is let go, as a button does.
        if (event->type() == QEvent::KeyPress) {
            m_keyDown = true;
        } else if (m_keyDown) {
            m_keyDown = false;
            m_table->setRowBoxChecked(m_keyTarget.row(), !m_table->isRowBoxChecked(m_keyTarget.row()));
        }
        m_table->viewport()->update(m_table->visualRect(m_keyTarget));
        return true;
    }
    default:
        return false;
    }
}

#include "moc_ShowDataBoxDelegate.cpp"
