// Editor of the permission tree's role column: a combo box of the four
// role names. Column 0 (the element name) gets no editor.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class PermissionComboDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PermissionComboDelegate(QObject *parent = nullptr);
    ~PermissionComboDelegate() override;

    // Role names of roles 1 to 4 in the language of the moment.
    void setRoleTexts(const QStringList &texts) { m_roleTexts = texts; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList m_roleTexts;
};
