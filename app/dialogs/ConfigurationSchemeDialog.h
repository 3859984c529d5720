// ConfigurationSchemeDialog: the manager of the current camera's parameter
// schemes. It lists the names it is given and turns the user's rename,
// delete, export and import into signals; the camera settings panel does
// the storing and the file work. OK and Cancel only close it.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;

class ConfigurationSchemeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ConfigurationSchemeDialog(QWidget *parent = nullptr);
    ~ConfigurationSchemeDialog() override;

    // Shows names as rows numbered from 1.
    void setSchemes(const QStringList &names);
    void retranslateTexts();

    QTableWidget *table() const { return m_table; }
    // The names shown, top to bottom.
    QStringList schemeNames() const;

Q_SIGNALS:
    void signalRemoveConfigurationScheme(QStringList names);
    void signalRenameConfigurationScheme(QString oldName, QString newName);
    void signalExportConfigurationSchemes(QStringList configurationNames, QString filePath);
    void signalImportConfigurations(QString filePath);

private Q_SLOTS:
    void on_rename_btn_clicked();
    void on_delete_btn_clicked();
    void on_import_btn_clicked();
    void on_export_btn_clicked();
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();

private:
    QList<int> selectedRows() const;
    void renumber();

    QTableWidget *m_table = nullptr;
    QString m_currentName;
};
