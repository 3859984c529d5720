// The log-in dialog: user name, password with show/hide, the automatic
// log-in switch and the log-in button. It checks nothing itself: it asks
// the plug-in to log in, and by itself requests the automatic log-in of the
// remembered user shortly after creation when that is switched on.
#pragma once

#include <QDialog>
#include <QSharedPointer>
#include <QString>

#include "User.h"

namespace Ui {
class Login;
}
class UserService;

class LoginWidget : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kAutoLoginDelayMs = 1000;

    explicit LoginWidget(QWidget *parent = nullptr);
    ~LoginWidget() override;

    void retranslateTexts();
    // Empties both fields and hides the password again; with automatic
    // log-in ticked the remembered user name is put back.
    void clearInputs();
    void setIconPath(const QString &path);
    QString iconPath() const { return m_iconPath; }
    void setCurrentUser(QSharedPointer<User> user);

signals:
    void loginRequested(const QString &username, const QString &password);
    // The remembered user with the token saved at its last log-in.
    void autoLoginRequested(const QString &username, const QString &token);

private slots:
    void on_ok_pushButton_clicked();
    void on_passwordShow_toolButton_clicked();
    void on_autoLogin_checkBox_clicked(bool checked);

private:
    void updatePasswordIcon();
    void prepareAutoLogin();

    Ui::Login *ui;
    QSharedPointer<User> m_currentUser;
    UserService *m_userService;
    bool m_passwordVisible = false;
    bool m_autoLoginPending = false;
    QString m_iconPath = QStringLiteral(":/qss/blackIcon/");
};
