// CountBusyDialog: the modal "Detecting..." note of the count tab, shown
// while the counting engine runs and closed by the engine's end report.
#pragma once

#include <QDialog>

class QLabel;

class CountBusyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CountBusyDialog(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_textLabel = nullptr;
};
