// UserMangerWidget, user management: the account table, the row actions
// through the account dialog and the user service, and the JSON export and
// import of accounts (digest and salt only, never a password).
#include "UserMangerWidget.h"

#include "AuditOperations.h"
#include "DesktopServices.h"
#include "PrivateFile.h"
#include "TracebookText.h"
#include "UserMangerWidgetForm.h"
#include "UserService.h"
#include "UserMangerWidgetPaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>

namespace {

const char *const kUserHeaders[] = {"id_username", "id_enabled", "id_role", "id_last_login", "id_remaining_days"};

void setHeaders(QStandardItemModel *model, const char *const *ids, int count)
{
    model->setColumnCount(count);
    for (int i = 0; i < count; ++i)
        model->setHeaderData(i, Qt::Horizontal, tbText(ids[i]));
}

using LogPaging::cell;

QString isoOrEmpty(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : QString("");
}

int intOr(const QJsonObject &object, const char *key, int fallback)
{
    const QJsonValue value = object.value(QString::fromLatin1(key));
    return value.isDouble() ? value.toInt() : fallback;
}

QDateTime isoTime(const QJsonObject &object, const char *key)
{
    const QString text = object.value(QString::fromLatin1(key)).toString();
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

void UserMangerWidget::initUserTable()
{
    m_userModel = new QStandardItemModel(this);
    setHeaders(m_userModel, kUserHeaders, 5);
    ui->user_tableView->setModel(m_userModel);
    if (QHeaderView *header = ui->user_tableView->horizontalHeader()) {
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::Interactive);
    }
    ui->user_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->user_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui->user_tableView->setCornerButtonEnabled(false);
}

void UserMangerWidget::refreshUserTable()
{
    if (!m_currentUser)
        return;
    m_userModel->clear();
    setHeaders(m_userModel, kUserHeaders, 5);
    const int role = m_currentUser->role();
    if (role != 1 && role != 2)
        return;
    for (const QSharedPointer<User> &account : m_userService->getUsersWithSessions(role + 1)) {
        if (account->id() == m_currentUser->id())
            continue;
        const int days = account->expireDays();
        const int remaining = account->property("remaining_days").toInt();
        QString remainingText;
        if (days > 999)
            remainingText = tbText("id_never_expire");
        else if (remaining > 0)
            remainingText = QStringLiteral("%1 / %2").arg(remaining).arg(days);
        else
            remainingText = QStringLiteral("0/%1 (%2)").arg(days).arg(tbText("id_expired"));
        m_userModel->appendRow({cell(account->username()),
                                cell(account->status() == 1 ? QStringLiteral("Y") : QStringLiteral("N")),
                                cell(User::roleDisplayName(account->role())),
                                cell(account->lastLogin().isValid() ? account->lastLogin().toString("yyyy-MM-dd hh:mm:ss")
                                                                    : tbText("id_never")),
                                cell(remainingText)});
    }
    fitTableColumns(ui->user_tableView);
}

QSharedPointer<User> UserMangerWidget::selectedAccount(int *row)
{
    const QModelIndexList rows = ui->user_tableView->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return {};
    if (row)
        *row = rows.first().row();
    return m_userService->getUserByUsername(m_userModel->item(rows.first().row(), 0)->text());
}

void UserMangerWidget::afterRowAction()
{
    refreshUserTable();
    ui->user_tableView->clearSelection();
    updateUserActionButtons();
}

void UserMangerWidget::on_addUser_pushButton_clicked()
{
    m_accountDialog.setOperator(m_currentUser);
    m_accountDialog.prepareAddUser();
    m_accountDialog.exec();
    afterRowAction();
}

void UserMangerWidget::on_resetPwd_pushButton_clicked()
{
    if (!m_currentUser || m_currentUser->role() > 2)
        return;
    const QSharedPointer<User> account = selectedAccount();
    if (!account)
        return;
    m_accountDialog.setOperator(m_currentUser);
    m_accountDialog.prepareResetPassword(account->username(), account->id());
    m_accountDialog.exec();
}

void UserMangerWidget::runRoleDialog(bool extend)
{
    if (!m_currentUser || m_currentUser->role() > 2)
        return;
    if (ui->user_tableView->selectionModel()->selectedRows(0).isEmpty())
        return;
    const QSharedPointer<User> account = selectedAccount();
    if (!account) {
        // Only the validity extension reports an account that vanished.
        if (extend)
            Desktop::warning(tbText("id_error"), tbText("id_user_info_not_found"));
        return;
    }
    m_accountDialog.setOperator(m_currentUser);
    if (extend)
        m_accountDialog.prepareExtendValidity(account->username(), account->role(), account->id());
    else
        m_accountDialog.prepareModifyPermissions(account->username(), account->role(), account->id());
    if (m_accountDialog.exec() == QDialog::Accepted)
        afterRowAction();
}

void UserMangerWidget::on_modifyPermissions_pushButton_clicked()
{
    runRoleDialog(false);
}

void UserMangerWidget::on_extendValidity_pushButton_clicked()
{
    runRoleDialog(true);
}

void UserMangerWidget::on_enableUser_pushButton_clicked()
{
    if (!m_currentUser || m_currentUser->role() > 2)
        return;
    int row = -1;
    const QSharedPointer<User> account = selectedAccount(&row);
    if (!account)
        return;
    const bool enabled = m_userModel->item(row, 1)->text() == QLatin1String("Y");
    const QString action = tbText(enabled ? "id_disable" : "id_enable");
    if (Desktop::question(tbText("id_confirm_action"), tbText("id_confirm_user_action").arg(action, account->username()))
        != QMessageBox::Yes)
        return;
    const bool done = enabled ? m_userService->disableUser(account->id(), m_currentUser->id())
                              : m_userService->enableUser(account->id(), m_currentUser->id());
    if (!done) {
        Desktop::critical(tbText("id_operation_failed"), tbText("id_user_action_fail").arg(action, account->username()));
        return;
    }
    Desktop::information(tbText("id_success"), tbText("id_user_action_success").arg(account->username(), action));
    afterRowAction();
}

void UserMangerWidget::on_delUser_pushButton_clicked()
{
    if (!m_currentUser || m_currentUser->role() > 2)
        return;
    const QSharedPointer<User> account = selectedAccount();
    if (!account || account->id() == m_currentUser->id()
        || !m_userService->hasHigherRole(m_currentUser->id(), account->id()))
        return;
    if (Desktop::question(tbText("id_confirm_delete"), tbText("id_confirm_delete_user"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::Warning)
        != QMessageBox::Yes)
        return;
    if (!m_userService->deleteUser(account->id(), m_currentUser->id())) {
        Desktop::critical(tbText("id_error"), tbText("id_user_delete_fail").arg(account->username()));
        return;
    }
    Desktop::information(tbText("id_success"), tbText("id_user_delete_success").arg(account->username()));
    afterRowAction();
}

void UserMangerWidget::on_exportUser_pushButton_clicked()
{
    if (!m_currentUser || m_currentUser->role() > 3)
        return;
    QJsonArray users;
    for (const QSharedPointer<User> &account : m_userService->getAllUsers(2)) {
        if (account->username() == QLatin1String("admin"))
            continue;
        users.append(QJsonObject{
            {"username", account->username()},
            {"password_hash", account->passwordHash()},
            {"salt", account->salt()},
            {"real_name", account->realName().isNull() ? QString("") : account->realName()},
            {"role", account->role()},
            {"status", account->status()},
            {"created_at", isoOrEmpty(account->createdAt())},
            {"updated_at", isoOrEmpty(account->updatedAt())},
            {"last_login", isoOrEmpty(account->lastLogin())},
            {"login_attempts", account->loginAttempts()},
            {"created_by", account->createdBy()},
            {"expire_days", account->expireDays()},
        });
    }
    if (users.isEmpty()) {
        Desktop::information(tbText("id_information"), tbText("id_no_user_data"));
        return;
    }
    const QString start = m_lastFileDialogDir.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : m_lastFileDialogDir;
    const QString proposed = QDir(start).filePath(
        QStringLiteral("users_%1.json").arg(Desktop::now().toString(QStringLiteral("yyyyMMdd_hhmmss"))));
    const QString path = DesktopServices::instance().saveFileName(this, tbText("id_export_user_data"), proposed,
                                                                  tbText("id_json_files_filter"));
    if (path.isEmpty())
        return;
    rememberFileDialogFolder(QFileInfo(path).absolutePath());
    const QJsonObject root{{"export_time", Desktop::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                           {"users", users}};
    // Digests and salts: written atomically, for the user alone.
    if (!PrivateFile::write(path, QJsonDocument(root).toJson(QJsonDocument::Indented))) {
        Desktop::critical(tbText("id_error"), tbText("id_create_export_failed"));
        return;
    }
    record(AuditOperation::AuditExportData, tbText("id_user_data_exported"));
    Desktop::information(tbText("id_export_success"), tbText("id_export_user_data_success").arg(users.size()).arg(path));
}

void UserMangerWidget::on_importUser_pushButton_clicked()
{
    if (!m_currentUser || m_currentUser->role() > 3) {
        Desktop::warning(tbText("id_warning"), tbText("id_import_users_permission_denied"));
        return;
    }
    const QString start = m_lastFileDialogDir.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : m_lastFileDialogDir;
    const QString path = DesktopServices::instance().openFileName(this, tbText("id_import_user_data"), start,
                                                                  tbText("id_json_files_filter"));
    if (path.isEmpty())
        return;
    rememberFileDialogFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Desktop::critical(tbText("id_error"), tbText("id_open_file_error").arg(path));
        return;
    }
    const QByteArray content = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        Desktop::critical(tbText("id_error"), tbText("id_json_format_invalid").arg(error.errorString()));
        return;
    }
    QJsonArray list;
    if (document.isObject()) {
        const QJsonValue users = document.object().value(QStringLiteral("users"));
        if (!users.isArray()) {
            Desktop::critical(tbText("id_error"), tbText("id_json_missing_users_array"));
            return;
        }
        list = users.toArray();
    } else if (document.isArray()) {
        list = document.array();
    } else {
        Desktop::critical(tbText("id_error"), tbText("id_json_users_array_invalid"));
        return;
    }
    if (list.isEmpty()) {
        Desktop::information(tbText("id_information"), tbText("id_no_user_data_in_file"));
        return;
    }

    int imported = 0;
    int skipped = 0;
    for (const QJsonValue &value : list) {
        if (!value.isObject())
            continue;
        const QJsonObject entry = value.toObject();
        if (!entry.contains("username") || !entry.contains("password_hash") || !entry.contains("salt")
            || !entry.contains("role"))
            continue;
        const QString name = entry.value("username").toString();
        if (!UserService::validateUsername(name)) {
            ++skipped;
            continue;
        }
        if (m_userService->getUserByUsername(name))
            continue;
        const int role = intOr(entry, "role", 0);
        // Only roles 1 to 4 ranked strictly below the importer.
        if (role < SuperAdministrator || role > Operator || role <= m_currentUser->role()) {
            ++skipped;
            continue;
        }
        QSharedPointer<User> user(new User());
        user->setUsername(name);
        user->setPasswordHash(entry.value("password_hash").toString());
        user->setSalt(entry.value("salt").toString());
        user->setRealName(entry.value("real_name").toString());
        user->setRole(role);
        user->setStatus(intOr(entry, "status", 1));
        user->setCreatedBy(intOr(entry, "created_by", m_currentUser->id()));
        user->setExpireDays(intOr(entry, "expire_days", 9999));
        user->setCreatedAt(isoTime(entry, "created_at"));
        user->setUpdatedAt(isoTime(entry, "updated_at"));
        user->setLastLogin(isoTime(entry, "last_login"));
        user->setLoginAttempts(intOr(entry, "login_attempts", 0));
        if (m_userService->createUserFromObject(user))
            ++imported;
        else
            ++skipped;
    }
    afterRowAction();
    record(AuditOperation::DataRestore, tbText("id_import_user_data_summary").arg(imported).arg(skipped));
    Desktop::information(tbText("id_import_completed"), tbText("id_import_success_count").arg(imported)
                                                             + QLatin1Char('\n')
                                                             + tbText("id_import_skipped_count").arg(skipped));
}
