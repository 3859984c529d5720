// DiagnosisDialog: the start-up facts about the computer, the system and
// the program as a property/value table, with buttons to copy them as text
// and to open the log folder. The title bar builds one for each use.
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

class DiagnosisDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DiagnosisDialog(QWidget *parent = nullptr);
    ~DiagnosisDialog() override;

    QTableWidget *table() const { return m_table; }
    // One "label<TAB>value" line per row, joined by line feeds.
    QString clipboardText() const;
    // The folder the program log is written into.
    static QString logDirectory();

public Q_SLOTS:
    void copyToClipboard();
    void openLogDirectory();

private:
    void initUi();
    void loadDiagnostics();

    QTableWidget *m_table = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_openLogButton = nullptr;
};
