// AboutDialog: the about box (name, version, build date, copyright) with a
// button that opens the list of open-source licences. The title bar runs it
// modally.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

    QLabel *iconLabel() const { return m_icon; }
    QLabel *versionLabel() const { return m_version; }
    QPushButton *licenseButton() const { return m_license; }

private Q_SLOTS:
    void on_license_btn_clicked();

private:
    QLabel *m_icon = nullptr;
    QLabel *m_version = nullptr;
    QPushButton *m_license = nullptr;
};
