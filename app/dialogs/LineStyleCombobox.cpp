// LineStyleCombobox: entries, choice and popup of the pen-style picker.
#include "dialogs/LineStyleCombobox.h"

#include "dialogs/QPenWidget.h"

#include <QListWidget>
#include <QSignalBlocker>

LineStyleCombobox::LineStyleCombobox(QWidget *parent)
    : QComboBox(parent), m_face(new QPenWidget), m_list(new QListWidget)
{
    qRegisterMetaType<Qt::PenStyle>("Qt::PenStyle");
    setContextMenuPolicy(Qt::NoContextMenu);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    setLineEdit(m_face);
    setModel(m_list->model());
    setView(m_list);
    // The popup never keeps a current row other than the box's current index.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *current, QListWidgetItem *) {
        const int row = current ? m_list->row(current) : -1;
        if (row != currentIndex()) {
            const QSignalBlocker blocker(m_list);
            m_list->setCurrentItem(nullptr);
        }
    });
}

void LineStyleCombobox::addPenStyle(const Qt::PenStyle &style)
{
    auto *entry = new QPenWidget(this);
    entry->setPenStyle(style);
    connect(entry, &QPenWidget::click, this, &LineStyleCombobox::onClickPenWidget);
    auto *item = new QListWidgetItem(m_list);
    m_list->setItemWidget(item, entry);
    item->setData(Qt::UserRole, int(style));
}

void LineStyleCombobox::addPenStyles(const QList<Qt::PenStyle> &styles)
{
    for (Qt::PenStyle style : styles)
        addPenStyle(style);
}

void LineStyleCombobox::setPenStyle(int style)
{
    m_penStyle = style;
    m_face->setPenStyle(style);
    emit SelectedItemChanged(Qt::PenStyle(style));
}

void LineStyleCombobox::onClickPenWidget(const Qt::PenStyle &index)
{
    m_penStyle = index;
    m_face->setPenStyle(index);
    hidePopup();
    emit SelectedItemChanged(Qt::PenStyle(m_penStyle));
}

void LineStyleCombobox::showPopup()
{
    const int at = findData(m_penStyle, Qt::UserRole);
    setCurrentIndex(at >= 0 ? at : 0);
    QComboBox::showPopup();
}

#include "moc_LineStyleCombobox.cpp"
