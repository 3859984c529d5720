// PasswordSettings: replaces the administrator password and its prompt.
// Opened only from the lock dialog's Settings button; it checks the input
// (the original password against the stored hash or the master password)
// and hands the new password and prompt over by a signal. It stores
// nothing itself and keeps no password.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class PasswordSettings : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordSettings(QWidget *parent = nullptr);

    void retranslateTexts();

Q_SIGNALS:
    void updatePasswordAndPrompt(QString password, QString prompt);

private Q_SLOTS:
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();

private:
    QLineEdit *m_original = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirm = nullptr;
    QLineEdit *m_prompt = nullptr;
};
