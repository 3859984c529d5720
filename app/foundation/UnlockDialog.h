// UnlockDialog: the modal administrator password prompt that guards
// destructive calibration operations. The typed text is only compared with
// the stored hash (AccessCodes); it is cleared after every check and never
// logged or kept.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QValidator;

class UnlockDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UnlockDialog(QWidget *parent = nullptr);

    QLineEdit *passwordEdit() const { return m_password; }

    // The validator of every administrator password field: one or more
    // printable ASCII characters other than space, '"' and '/'.
    static QValidator *adminPasswordValidator(QObject *parent);

private Q_SLOTS:
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();

private:
    QLineEdit *m_password = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
