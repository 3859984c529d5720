// ComboBox: entries with row widgets and the guarded removal flow.
#include "calibration/ComboBox.h"

#include <QMessageBox>
#include <QStyle>

#include "calibration/ComboItem.h"
#include "calibration/ComboView.h"
#include "foundation/UnlockDialog.h"
#include "foundation/TranslationManager.h"

ComboBox::ComboBox(QWidget *parent)
    : QComboBox(parent)
{
    m_view = new ComboView(this);
    setModel(m_view->model());
    setView(m_view);
}

bool ComboBox::addEntry(const QString &text, const QVariant &value)
{
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, value);
    item->setToolTip(text);
    m_view->addItem(item);
    auto *row = new ComboItem(text);
    m_view->setItemWidget(item, row);
    connect(row, &ComboItem::deleteBtnClicked, this, [this, item] {
        const int index = m_view->row(item);
        if (index >= 0)
            confirmRemoveEntry(index);
    });
    // The first entry becomes current; announce it unless the model's own
    // insertion already did.
    if (count() == 1 && currentIndex() != 0)
        setCurrentIndex(0);
    return true;
}

void ComboBox::confirmRemoveEntry(int index)
{
    if (index == -1)
        index = currentIndex();
    if (index < 0 || index >= m_view->count())
        return;
    QListWidgetItem *item = m_view->item(index);
    const auto *rowItem = qobject_cast<ComboItem *>(m_view->itemWidget(item));
    const QString text = rowItem ? rowItem->text() : item->text();
    TranslationManager *tr = TranslationManager::instance();
    if (m_deleteGuarded && !m_unlocked) {
        UnlockDialog unlock;
        if (unlock.exec() != QDialog::Accepted)
            return;
    } else {
        QMessageBox box(QMessageBox::Information, tr->translate(QStringLiteral("id_info")),
                        tr->translate(QStringLiteral("id_confirm_delete_item")),
                        QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
        if (box.exec() != QMessageBox::Ok)
            return;
    }
    // The question ran an event loop: the entry may have gone meanwhile.
    const int row = m_view->row(item);
    if (row < 0)
        return;
    hidePopup();
    // The owner hears of the removal before the box moves its selection, so
    // that it can drop the record before the next entry is announced.
    const QPersistentModelIndex entry(m_view->model()->index(row, 0));
    emit itemRemoved(text);
    if (!entry.isValid())
        return;
    // The row widget may be the sender of this removal: it goes through the
    // event loop; the bare item goes now.
    if (QWidget *rowWidget = m_view->itemWidget(m_view->item(entry.row())))
        rowWidget->deleteLater();
    delete m_view->takeItem(entry.row());
}

void ComboBox::hidePopup()
{
    const bool menuLike = style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, this);
    m_view->scrollTo(m_view->currentIndex(),
                     menuLike ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
    QComboBox::hidePopup();
}

#include "moc_ComboBox.cpp"
