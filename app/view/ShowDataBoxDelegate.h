// ShowDataBoxDelegate: draws and operates the show-data check box of the
// result table's item rows (column 0), which the table keeps as item data
// (ExpandableTableWidget::setRowBox). It paints the box exactly as the
// styled QCheckBox cell that used to sit in each row did, through a hidden
// stand-in box with the same style sheets, and takes mouse clicks and the
// space key as that box did: a click on the box toggles it without
// selecting the row; the space key toggles the box clicked last. Rows
// without a box (layer, background and statistics rows) are drawn as usual.
#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class ExpandableTableWidget;
class QCheckBox;
class QStyleOptionButton;
class QWidget;

class ShowDataBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Installs itself on column 0 of the table, as the table's child.
    explicit ShowDataBoxDelegate(ExpandableTableWidget *table);
    ~ShowDataBoxDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the box of an item row lies in the table's viewport (empty for
    // a row without a box or out of view): the area the old cell showed.
    QRect boxRect(int row) const;
    // The part of the viewport a click must hit to toggle the row's box.
    QRect clickRect(int row) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The cell's area, the box's area in it and the button option it is
    // drawn with, for one row.
    struct Layout;
    bool layoutOf(const QModelIndex &index, const QStyleOptionViewItem &option, Layout &out) const;
    QStyleOptionViewItem cellOption(const QModelIndex &index) const;
    // The style sheets follow the theme active when the box is drawn.
    void applyTheme() const;
    bool mouseEvent(QEvent *event);
    bool keyEvent(QEvent *event);
    QModelIndex boxAt(const QPoint &pos) const;

    ExpandableTableWidget *m_table;
    // Hidden stand-ins inside the viewport, enabled and disabled, so that
    // palette and fonts cascade exactly as to a real cell.
    QWidget *m_cells[2];
    QCheckBox *m_boxes[2];
    // Holds the keyboard focus after a box was clicked.
    QWidget *m_keyCatcher;
    mutable int m_theme = -1;
    QPersistentModelIndex m_pressed;
    QPersistentModelIndex m_keyTarget;
    bool m_keyDown = false;
};
