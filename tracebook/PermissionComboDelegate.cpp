// PermissionComboDelegate: the combo box shows and stores the role's name;
// the page turns names back into role numbers when saving.
#include "PermissionComboDelegate.h"

#include "User.h"

#include <QComboBox>

// Lets a tree cell be edited by picking a role name from a combo box. The names are taken once at
// construction and copied into each editor as it is created, so setRoleTexts affects only editors
// opened later. The view then calls setEditorData to select the cell's present name and
// setModelData to write the chosen one back.
PermissionComboDelegate::PermissionComboDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_roleTexts(User::roleDisplayNames())
{
}

PermissionComboDelegate::~PermissionComboDelegate() = default;

QWidget *PermissionComboDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                               const QModelIndex &index) const
{
    if (index.column() == 0)
        return nullptr;
    auto *combo = new QComboBox(parent);
    combo->addItems(m_roleTexts);
    return combo;
}

void PermissionComboDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    const int found = combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly);
    // A cell text that is not among the names selects the first entry.
    combo->setCurrentIndex(found >= 0 ? found : 0);
}

void PermissionComboDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
}
