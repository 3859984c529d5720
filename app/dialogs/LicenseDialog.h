// LicenseDialog: the open-source components the program uses, each with its
// home page, licence kind, copyright holders, the libraries it provides and
// its licence text. The list is gathered when the program is built (from
// the Debian copyright files of the libraries it loads) and read from the
// program's share folder.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QTextBrowser;

struct LicenseEntry
{
    QString name;
    QString address;   // home page; may be empty
    QString kind;      // licence kind; may be empty
    QString copyright; // may be empty; line breaks kept
    QString text;      // licence text or notice; may be empty
    QStringList libraries;
};

class LicenseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LicenseDialog(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }

    // The list written at build time: share/orvant beside the program's bin folder.
    static QString licenseListPath();
    // The entries of a list file; empty, with the reason in error, when the
    // file is missing or not a list.
    static QList<LicenseEntry> loadEntries(const QString &path, QString *error = nullptr);
    // The browser's HTML of the entries, in list order.
    static QString entriesHtml(const QList<LicenseEntry> &entries);

private:
    QTextBrowser *m_browser = nullptr;
};
