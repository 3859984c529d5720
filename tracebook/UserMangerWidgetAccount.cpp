// UserMangerWidget, own account: user information, the password change
// with its live field checks, and the periodic password-update reminder.
#include "UserMangerWidget.h"

#include "DesktopServices.h"
#include "TracebookText.h"
#include "UserMangerWidgetForm.h"
#include "UserService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {
// Marks the field that a refused save points at; the two styles below follow the typing instead.
const QString kErrorStyle = QStringLiteral("QLineEdit { border: 1px solid #ff4444; }");
const QString kGoodStyle = QStringLiteral("QLineEdit { border: 2px solid green; }");
const QString kBadStyle = QStringLiteral("QLineEdit { border: 2px solid red; }");
// Used both to write and to parse the time of the last password change. With a different format
// the stored times would no longer parse, and the reminder would start its interval anew.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
// loadDataManagementSettings() spells out this key and the next one again, so they have to be
// changed in both places.
const QString kReminderOnKey = QStringLiteral("system.auto.password_update");
const QString kReminderDaysKey = QStringLiteral("system.auto.password_update_time");
} // namespace

bool UserMangerWidget::isPasswordStrong(const QString &password)
{
    return UserService::isPasswordStrong(password);
}

void UserMangerWidget::fillUserInformation(const QSharedPointer<User> &user)
{
    ui->userName_label->setText(user->username());
    ui->userPermission_label->setText(tbText("id_current_permission").arg(User::roleDisplayName(user->role())));
    const int remaining = m_userService->getRemainingDays(user->id());
    // Tested first, so an account with a period of 1000 days or more reads as never expiring
    // whatever the remaining count is. With a period of 90 days, 12 remaining shows 12, while 0 or
    // less shows as expired.
    if (user->expireDays() >= 1000 || remaining >= 999)
        ui->userExpiraTime_label->setText(tbText("id_never_expire"));
    else if (remaining > 0)
        ui->userExpiraTime_label->setText(tbText("id_days_until_expiration").arg(remaining));
    else
        ui->userExpiraTime_label->setText(tbText("id_expired"));
}

void UserMangerWidget::resetPasswordPage()
{
    // Removes marks and tips but leaves the typed text, so the save slot can call this before it
    // reads the fields.
    for (QLineEdit *field : {ui->oldPwd_lineEdit, ui->newPwd_lineEdit, ui->confirmPwd_lineEdit}) {
        field->setStyleSheet(QString());
        field->setToolTip(QString());
    }
    ui->oldPasswordTip_label->clear();
    ui->newPasswordTip_label->clear();
    ui->confirmPasswordTip_label->clear();
}

void UserMangerWidget::on_save_pushButton_clicked()
{
    // Marks of an earlier attempt go first, so that after a refusal just the current problem is
    // shown. The checks below run in order and the first failure ends the save; the service is
    // asked last.
    resetPasswordPage();
    if (!m_currentUser) {
        ui->oldPwd_lineEdit->setStyleSheet(kErrorStyle);
        ui->oldPasswordTip_label->setText(tbText("id_user_not_logged_in"));
        return;
    }
    // Surrounding spaces are dropped from all three entries, so a field holding nothing but spaces
    // counts as empty.
    const QString oldPassword = ui->oldPwd_lineEdit->text().trimmed();
    const QString newPassword = ui->newPwd_lineEdit->text().trimmed();
    const QString confirm = ui->confirmPwd_lineEdit->text().trimmed();
    // Returns void, which lets each check below leave the slot with a single return statement. The
    // tip may be null when the message is written elsewhere.
    auto refuse = [](QLineEdit *field, QLabel *tip, const QString &text) {
        field->setStyleSheet(kErrorStyle);
        if (tip)
            tip->setText(text);
        field->setFocus(Qt::OtherFocusReason);
    };
    if (oldPassword.isEmpty())
        return refuse(ui->oldPwd_lineEdit, ui->oldPasswordTip_label, tbText("id_enter_old_password"));
    if (newPassword.isEmpty())
        return refuse(ui->newPwd_lineEdit, ui->newPasswordTip_label, tbText("id_enter_new_password"));
    if (confirm.isEmpty())
        return refuse(ui->confirmPwd_lineEdit, ui->confirmPasswordTip_label, tbText("id_please_confirm_new_password"));
    // The border and focus come from refuse(), the text from updatePasswordMismatchTip(). That
    // method compares the untrimmed fields, but entries that differ after trimming also differ
    // before it, so the tip does appear.
    if (newPassword != confirm) {
        refuse(ui->confirmPwd_lineEdit, nullptr, QString());
        return updatePasswordMismatchTip(true);
    }
    if (newPassword == oldPassword)
        return refuse(ui->newPwd_lineEdit, ui->newPasswordTip_label, tbText("id_password_same_as_old"));
    if (!isPasswordStrong(newPassword))
        return refuse(ui->newPwd_lineEdit, ui->newPasswordTip_label, tbText("id_password_requirements"));
    // A false result is reported at the old password field, whatever made the service refuse.
    if (!m_userService->changePassword(m_currentUser->id(), oldPassword, newPassword))
        return refuse(ui->oldPwd_lineEdit, ui->oldPasswordTip_label, tbText("id_failed_change_password_check_old"));

    // The reminder's interval runs from this change.
    const QString name = m_currentUser->username();
    // Written after the service has accepted the change, so a refused attempt does not postpone
    // the reminder. The key contains the user name, which gives each user a separate interval.
    setConfig(QStringLiteral("LastPasswordUpdate_%1").arg(name), Desktop::now().toString(kTimeFormat),
              QStringLiteral("string"), QStringLiteral("Last password update time for user: %1").arg(name));

    // The texts are cleared before the marks, because a text change runs the live checks, and
    // those write styles and tips themselves.
    ui->oldPwd_lineEdit->clear();
    ui->newPwd_lineEdit->clear();
    ui->confirmPwd_lineEdit->clear();
    resetPasswordPage();
    DesktopServices::instance().message(nullptr, QMessageBox::Information, tbText("id_password_changed"),
                                        tbText("id_password_changed_success"),
                                        tbText("id_relogin_with_new_password"), QMessageBox::Ok, QMessageBox::Ok);
    close();
    // Dropped before the signal goes out, so a slot called directly by logoutRequested() already
    // finds currentUser() null.
    m_currentUser.clear();
    emit logoutRequested();
}

// While typing, force is false and an empty confirmation gives no tip, since the user has not got
// that far. With force, an empty confirmation beside a filled new password is a mismatch too.
void UserMangerWidget::updatePasswordMismatchTip(bool force)
{
    const QString n = ui->newPwd_lineEdit->text();
    const QString c = ui->confirmPwd_lineEdit->text();
    if ((force || !c.isEmpty()) && n != c)
        ui->confirmPasswordTip_label->setText(tbText("id_password_mismatch"));
    else
        ui->confirmPasswordTip_label->setText(QString());
}

void UserMangerWidget::on_newPwd_lineEdit_textChanged(const QString &text)
{
    if (text.isEmpty()) {
        ui->newPwd_lineEdit->setStyleSheet(QString());
        ui->newPasswordTip_label->clear();
        updatePasswordMismatchTip(false);
        return;
    }
    ui->newPasswordTip_label->clear();
    ui->newPwd_lineEdit->setStyleSheet(isPasswordStrong(text) ? kGoodStyle : kBadStyle);
    const QString confirm = ui->confirmPwd_lineEdit->text();
    if (confirm.isEmpty()) {
        updatePasswordMismatchTip(false);
        return;
    }
    // A match depends on both fields, so editing the new password recolours the confirmation as
    // well. Green needs equality and strength: two equal but weak entries stay red.
    ui->confirmPwd_lineEdit->setStyleSheet(confirm == text && isPasswordStrong(text) ? kGoodStyle : kBadStyle);
    updatePasswordMismatchTip(false);
}

void UserMangerWidget::on_confirmPwd_lineEdit_textChanged(const QString &text)
{
    if (text.isEmpty())
        ui->confirmPwd_lineEdit->setStyleSheet(QString());
    else
        ui->confirmPwd_lineEdit->setStyleSheet(
            text == ui->newPwd_lineEdit->text() && isPasswordStrong(text) ? kGoodStyle : kBadStyle);
    updatePasswordMismatchTip(false);
}

void UserMangerWidget::on_showPwd_toolButton_clicked()
{
    m_passwordVisible = !m_passwordVisible;
    ui->oldPwd_lineEdit->setEchoMode(m_passwordVisible ? QLineEdit::Normal : QLineEdit::Password);
    updatePasswordIcons();
}

void UserMangerWidget::on_showNewPwd_toolButton_clicked()
{
    m_newPasswordVisible = !m_newPasswordVisible;
    const QLineEdit::EchoMode mode = m_newPasswordVisible ? QLineEdit::Normal : QLineEdit::Password;
    ui->newPwd_lineEdit->setEchoMode(mode);
    // Both fields change together, so the user can compare them by eye.
    ui->confirmPwd_lineEdit->setEchoMode(mode);
    updatePasswordIcons();
}

void UserMangerWidget::on_updatePassword_checkBox_clicked(bool checked)
{
    // Connected to clicked, which setChecked() does not emit; filling the box from the stored
    // setting therefore writes nothing back.
    setConfig(kReminderOnKey, checked, QStringLiteral("bool"), QStringLiteral("Enable periodic password update"));
}

void UserMangerWidget::on_updatePasswordInerval_spinBox_valueChanged(int days)
{
    setConfig(kReminderDaysKey, days, QStringLiteral("int"), QStringLiteral("Password update interval in days"));
}

void UserMangerWidget::checkPasswordUpdateReminder()
{
    // The flag is set after the service and user tests, so a call made before login does not use
    // up the check.
    if (m_reminderChecked || !m_userService || !m_currentUser)
        return;
    m_reminderChecked = true;
    // An unset key gives an invalid QVariant, which converts to false here and to 0 for the
    // interval below; either one ends the check.
    if (!m_userService->getSystemConfig(kReminderOnKey, QVariant()).toBool())
        return;
    const QString name = m_currentUser->username();
    if (name.isEmpty())
        return;
    const int interval = m_userService->getSystemConfig(kReminderDaysKey, QVariant()).toInt();
    if (interval <= 0)
        return;
    const QString key = QStringLiteral("LastPasswordUpdate_%1").arg(name);
    const QString text = m_userService->getSystemConfig(key, QVariant()).toString();
    const QDateTime last = text.isEmpty() ? QDateTime() : QDateTime::fromString(text, kTimeFormat);
    if (last.isValid()) {
        // With an interval of 30, a change made at 10:00:00 is due 30 days later at 10:00:00, that
        // second included. The timer is tied to this dialog, so destroying the dialog within the
        // delay cancels the question.
        if (Desktop::now() >= last.addDays(interval))
            QTimer::singleShot(kReminderDelayMs, this, &UserMangerWidget::showPasswordUpdateReminder);
        return;
    }
    // No readable time is stored for this user, so the interval starts now and no question is
    // asked this time.
    setConfig(key, Desktop::now().toString(kTimeFormat), QStringLiteral("string"),
              QStringLiteral("Last password update time for user: %1").arg(name));
}

void UserMangerWidget::showPasswordUpdateReminder()
{
    if (!m_userService)
        return;
    // Read again rather than passed in, so the text shows the interval as it stands after the
    // delay.
    const int interval = m_userService->getSystemConfig(kReminderDaysKey, QVariant()).toInt();
    const QMessageBox::StandardButton answer =
        Desktop::question(tbText("id_password_update_reminder"),
                          tbText("id_password_update_reminder_cycle_days").arg(interval),
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (answer != QMessageBox::Ok)
        return;
    ui->stackedWidget->setCurrentIndex(1);
    ui->oldPwd_lineEdit->setFocus(Qt::OtherFocusReason);
}
