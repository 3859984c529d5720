// UnsavedFilesDialog: lists the modified image tabs with a check box each
// when several tabs close at once, and hands back the ones to save.
#pragma once

#include <QDialog>
#include <QMetaType>
#include <QString>

#include <vector>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class UnsavedFilesDialog : public QDialog
{
    Q_OBJECT

public:
    struct UnsavedFileInfo
    {
        int tabIndex = -1;
        QString name;
        QString path;
    };
    using UnsavedFileInfos = std::vector<UnsavedFileInfo>;

    explicit UnsavedFilesDialog(QWidget *parent = nullptr);

    void setFileInfos(const UnsavedFileInfos &infos);
    void retranslateTexts();
    QTableView *tableView() const { return m_tableView; }
    QStandardItemModel *model() const { return m_model; }

Q_SIGNALS:
    void sendShouldSaveFileInfos(std::vector<UnsavedFilesDialog::UnsavedFileInfo> infos);

public Q_SLOTS:
    void on_save_btn_clicked();
    void on_discard_btn_clicked();
    void on_cancel_btn_clicked();

private:
    // Widens the dialog (within the screen) so that names and paths show.
    void fitWidthToRows();
    QStandardItemModel *m_model = nullptr;
    QTableView *m_tableView = nullptr;
    QLabel *m_checkLabel = nullptr;
    QLabel *m_tipLabel = nullptr;
    QPushButton *m_saveBtn = nullptr;
    QPushButton *m_discardBtn = nullptr;
    QPushButton *m_cancelBtn = nullptr;
    UnsavedFileInfos m_infos;
};

Q_DECLARE_METATYPE(UnsavedFilesDialog::UnsavedFileInfo)
Q_DECLARE_METATYPE(std::vector<UnsavedFilesDialog::UnsavedFileInfo>)
