// QArrowTypeCombobox: entries, choice and popup of the end-point picker.
#include "dialogs/QArrowTypeCombobox.h"

#include "dialogs/ArrowTypeWidget.h"

#include <QListWidget>
#include <QSignalBlocker>

// Joins a sample widget as the line edit of the closed box with a list widget as its popup. Each
// list row shows its own sample and carries its shape as user data. A click on a sample and a call
// of setPointShape() both store the shape, update the face and emit selectedItemChanged.
QArrowTypeCombobox::QArrowTypeCombobox(QWidget *parent)
    : QComboBox(parent), m_face(new ArrowTypeWidget), m_list(new QListWidget)
{
    qRegisterMetaType<PointShape>("PointShape");
    setContextMenuPolicy(Qt::NoContextMenu);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    setLineEdit(m_face);
    // The box must take over the list's model before setView(), which makes the view show the
    // box's model.
    setModel(m_list->model());
    setView(m_list);
    // The popup never keeps a current row other than the box's current index.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *current, QListWidgetItem *) {
        const int row = current ? m_list->row(current) : -1;
        if (row != currentIndex()) {
            // Without the blocker, clearing the current item would call this handler again.
            const QSignalBlocker blocker(m_list);
            m_list->setCurrentItem(nullptr);
        }
    });
}

void QArrowTypeCombobox::addPointShapes(const QList<PointShape> &shapes)
{
    for (PointShape shape : shapes) {
        auto *entry = new ArrowTypeWidget(this);
        entry->setPointShape(shape);
        connect(entry, &ArrowTypeWidget::click, this, &QArrowTypeCombobox::onClickPenWidget);
        auto *item = new QListWidgetItem(m_list);
        m_list->setItemWidget(item, entry);
        // showPopup() finds the row of the current shape by this value.
        item->setData(Qt::UserRole, int(shape));
    }
}

void QArrowTypeCombobox::setPointShape(int shape)
{
    m_pointShape = shape;
    m_face->setPointShape(shape);
    emit selectedItemChanged(PointShape(shape));
}

void QArrowTypeCombobox::onClickPenWidget(const PointShape &style)
{
    m_pointShape = style;
    m_face->setPointShape(style);
    // The click arrives from the sample widget, not as a choice in the list, so the popup is
    // closed here.
    hidePopup();
    emit selectedItemChanged(PointShape(m_pointShape));
}

void QArrowTypeCombobox::showPopup()
{
    const int at = findData(m_pointShape, Qt::UserRole);
    setCurrentIndex(at >= 0 ? at : 0);
    QComboBox::showPopup();
}

#include "moc_QArrowTypeCombobox.cpp"
