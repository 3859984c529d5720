// WifiPasswordManagerDialog: the router accounts the network settings
// dialog remembered, one row per router name, with Modify and Delete. Every
// change goes to the settings store at once (its private router password
// file) and the table is reloaded from it. Passwords are masked unless the
// operator asks to see them, and are never logged.
#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class QCheckBox;
class QPushButton;
class QTableWidget;

class WifiPasswordManagerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WifiPasswordManagerDialog(QWidget *parent = nullptr);
    ~WifiPasswordManagerDialog() override;

    int selectedRow() const;
    void loadPasswords();
    QTableWidget *table() const { return m_table; }

private Q_SLOTS:
    void onModifyClicked();
    void onDeleteClicked();

private:
    void initUi();
    void showPasswordColumn();
    void warnNoSelection();

    QTableWidget *m_table = nullptr;
    QCheckBox *m_showPasswords = nullptr;
    QMap<QString, QString> m_passwords;
};
