// LicenseDialog: the open-source components the program uses, each with its
// home page, licence kind, copyright and licence text.
#pragma once

#include <QDialog>

class QTextBrowser;

class LicenseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LicenseDialog(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }
    // The browser's HTML of all entries, in table order.
    static QString entriesHtml();

private:
    QTextBrowser *m_browser = nullptr;
};
