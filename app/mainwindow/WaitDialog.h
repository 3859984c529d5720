// WaitDialog: the busy indicator shown around long operations: a small
// frameless, window-modal dialog with an animated picture and one line of
// text. Showing and hiding are the caller's.
#pragma once

#include <QDialog>

class QLabel;
class QMovie;

class WaitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WaitDialog(QWidget *parent = nullptr);
    ~WaitDialog() override;

    // The caller passes translated text.
    void setText(const QString &text);
    QString text() const;
    QMovie *movie() const { return m_movie; }

private:
    QLabel *m_gifLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QMovie *m_movie = nullptr;
};
