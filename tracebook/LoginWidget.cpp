// LoginWidget: the form, its translated texts, the show/hide icon of the
// theme and the automatic log-in request. No password is ever remembered:
// the automatic log-in uses the random token saved at the last log-in.
#include "LoginWidget.h"

#include "ui_LoginWidget.h"

#include "UserService.h"

#include "foundation/TranslationManager.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>

namespace {

QString translate(const char *id)
{
    return TranslationManager::instance()->translate(QString::fromLatin1(id));
}

} // namespace

LoginWidget::LoginWidget(QWidget *parent)
    : QDialog(parent), ui(new Ui::Login), m_userService(new UserService(nullptr))
{
    ui->setupUi(this);
    retranslateTexts();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    ui->password_lineEdit->setEchoMode(QLineEdit::Password);
    ui->passwordShow_toolButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ui->passwordShow_toolButton->setIconSize(QSize(24, 24));
    ui->passwordShow_toolButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    updatePasswordIcon();

    ui->autoLogin_checkBox->setChecked(m_userService->getSystemConfig(UserService::kAutoLoginKey, false).toBool());
    if (ui->autoLogin_checkBox->isChecked())
        prepareAutoLogin();
}

LoginWidget::~LoginWidget()
{
    delete m_userService;
    delete ui;
}

void LoginWidget::prepareAutoLogin()
{
    QString username;
    QString token;
    m_userService->getLastLogin(username, token);
    if (username.isEmpty() || token.isEmpty())
        return;
    const QSharedPointer<User> user = m_userService->getUserByUsername(username);
    if (!user || !m_userService->hasValidSessionToken(user->id()))
        return; // logged out explicitly, or the account is gone

    m_autoLoginPending = true;
    QPointer<LoginWidget> self(this);
    QTimer::singleShot(kAutoLoginDelayMs, this, [self, username, token]() {
        if (!self)
            return;
        self->m_autoLoginPending = false;
        emit self->autoLoginRequested(username, token);
    });
}

void LoginWidget::retranslateTexts()
{
    ui->retranslateUi(this);
    setWindowTitle(translate("id_user_login"));
    ui->userName_label->setText(translate("id_user_name"));
    ui->password_label->setText(translate("id_password"));
    ui->autoLogin_checkBox->setText(translate("id_auto_login"));
    ui->ok_pushButton->setText(translate("id_login"));
}

void LoginWidget::clearInputs()
{
    ui->userName_lineEdit->clear();
    ui->password_lineEdit->clear();
    if (m_passwordVisible)
        on_passwordShow_toolButton_clicked();
    // With automatic log-in ticked the remembered user name is offered; a
    // password never is.
    QString remembered;
    if (ui->autoLogin_checkBox->isChecked())
        remembered = m_userService->getSystemConfig(UserService::kLastLoginUserKey, QString()).toString();
    ui->userName_lineEdit->setText(remembered);
    (remembered.isEmpty() ? ui->userName_lineEdit : ui->password_lineEdit)->setFocus(Qt::OtherFocusReason);
}

void LoginWidget::setIconPath(const QString &path)
{
    m_iconPath = path;
    updatePasswordIcon();
}

void LoginWidget::setCurrentUser(QSharedPointer<User> user)
{
    m_currentUser = user;
}

void LoginWidget::updatePasswordIcon()
{
    const QString file = m_passwordVisible ? QStringLiteral("eyes_show.svg") : QStringLiteral("eyes_hide.svg");
    ui->passwordShow_toolButton->setIcon(QIcon(m_iconPath + file));
    // QIcon keeps no file name; the property lets the theme switch be checked.
    ui->passwordShow_toolButton->setProperty("iconFile", m_iconPath + file);
}

void LoginWidget::on_ok_pushButton_clicked()
{
    emit loginRequested(ui->userName_lineEdit->text().trimmed(), ui->password_lineEdit->text());
}

void LoginWidget::on_passwordShow_toolButton_clicked()
{
    m_passwordVisible = !m_passwordVisible;
    ui->password_lineEdit->setEchoMode(m_passwordVisible ? QLineEdit::Normal : QLineEdit::Password);
    updatePasswordIcon();
}

void LoginWidget::on_autoLogin_checkBox_clicked(bool checked)
{
    m_userService->setSystemConfig(UserService::kAutoLoginKey, checked, QStringLiteral("bool"),
                                   QStringLiteral("System"), QStringLiteral("Auto login setting"), 0);
    // Switching it off retires the token at once; switching it on issues
    // none: the next log-in made with the box ticked does.
    if (!checked)
        m_userService->clearAutoLoginToken(0);
}
