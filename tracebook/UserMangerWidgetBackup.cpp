// UserMangerWidget, backups: the settings of the periodic backup, the
// manual backup of the filtered rows, and loading a backup into the log
// (beside the current rows, or in their place in one transaction).
#include "UserMangerWidget.h"

#include "AuditOperations.h"
#include "PeriodicBackup.h"
#include "DesktopServices.h"
#include "PrivateFile.h"
#include "TracebookText.h"
#include "UserMangerWidgetForm.h"
#include "UserService.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardPaths>

namespace {
// Written by rememberFileDialogFolder() and read back by loadDataManagementSettings(), which
// carries the folder over to a later window.
const QString kLastDialogDir = QStringLiteral("system.last.file_dialog_dir");
} // namespace

QString UserMangerWidget::fileDialogStartFolder()
{
    // The last folder used wins, then the configured backup folder, then the user's documents
    // folder.
    if (!m_lastFileDialogDir.isEmpty())
        return m_lastFileDialogDir;
    // Asks with an empty fallback, not with PeriodicBackup::defaultFolder() as the settings page
    // does, so that an unset folder can be told apart and the documents folder used.
    const QString configured = m_userService->getSystemConfig(PeriodicBackup::kFolderKey, QString()).toString();
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void UserMangerWidget::rememberFileDialogFolder(const QString &folder)
{
    // The database is written only for a new folder: an export on a full
    // disk then fails on its own file alone.
    if (folder == m_lastFileDialogDir)
        return;
    // The member changes before the write, so this window starts its next dialog in the new folder
    // whatever becomes of the stored setting.
    m_lastFileDialogDir = folder;
    setConfig(kLastDialogDir, folder, QStringLiteral("string"), QStringLiteral("Last file dialog directory"));
}

void UserMangerWidget::loadDataManagementSettings()
{
    // The second argument of each read is the value meant for a setting that was never stored:
    // reminder off with 30 days, backup off with 7 days and 0 hours.
    ui->updatePassword_checkBox->setChecked(
        m_userService->getSystemConfig(QStringLiteral("system.auto.password_update"), false).toBool());
    ui->updatePasswordInerval_spinBox->setValue(
        m_userService->getSystemConfig(QStringLiteral("system.auto.password_update_time"), 30).toInt());
    ui->backup_checkBox->setChecked(m_userService->getSystemConfig(PeriodicBackup::kEnabledKey, false).toBool());
    ui->backupDay_spinBox->setValue(m_userService->getSystemConfig(PeriodicBackup::kDaysKey, 7).toInt());
    ui->backupH_spinBox->setValue(m_userService->getSystemConfig(PeriodicBackup::kHoursKey, 0).toInt());
    ui->backupPath_lineEdit->setText(m_userService->getSystemConfig(PeriodicBackup::kFolderKey, PeriodicBackup::defaultFolder()).toString());
    // The path cannot be typed in; on_browse_pushButton_clicked() is the way to change it, so the
    // field shows a folder picked in a dialog or read from the settings.
    ui->backupPath_lineEdit->setEnabled(false);
    // Has to be loaded before a file dialog is used; otherwise picking the stored folder again
    // would look new and be written once more.
    m_lastFileDialogDir = m_userService->getSystemConfig(kLastDialogDir, QString()).toString();
}

// The plug-in runs the periodic backup from its start; these are the same
// operations on the window's own instance, which schedules nothing.
void UserMangerWidget::checkPeriodicBackup()
{
    m_periodicBackup->check();
}

void UserMangerWidget::performAutoBackup()
{
    // Calls perform() directly, without going through check().
    m_periodicBackup->perform();
}

bool UserMangerWidget::backupAllAuditLogs(const QString &filePath)
{
    return m_periodicBackup->backupAll(filePath);
}

void UserMangerWidget::on_backup_checkBox_clicked(bool checked)
{
    // As with the reminder box, clicked leaves out changes made by setChecked(), so loading the
    // settings does not write this one back.
    setConfig(PeriodicBackup::kEnabledKey, checked, QStringLiteral("bool"), QStringLiteral("Enable periodic backup"));
}

void UserMangerWidget::on_backupDay_spinBox_valueChanged(int value)
{
    // Days and hours are two separate settings, each written as soon as its own box changes.
    setConfig(PeriodicBackup::kDaysKey, value, QStringLiteral("int"), QStringLiteral("Backup interval in days"));
}

void UserMangerWidget::on_backupH_spinBox_valueChanged(int value)
{
    setConfig(PeriodicBackup::kHoursKey, value, QStringLiteral("int"), QStringLiteral("Backup interval in hours"));
}

void UserMangerWidget::on_browse_pushButton_clicked()
{
    QString start = ui->backupPath_lineEdit->text();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder =
        DesktopServices::instance().existingDirectory(this, tbText("id_select_backup_directory"), start);
    // An empty result means the dialog was cancelled; the shown path and the stored one both stay
    // as they are.
    if (folder.isEmpty())
        return;
    ui->backupPath_lineEdit->setText(folder);
    setConfig(PeriodicBackup::kFolderKey, folder, QStringLiteral("string"), QStringLiteral("Default backup path"));
}

void UserMangerWidget::on_operationBackup_pushButton_clicked()
{
    // Collected before the dialog opens, so the file holds the rows as they were at the click,
    // even if the log grows while the user picks a name.
    const QList<QVariantMap> rows = collectFilteredAuditLogs();
    if (rows.isEmpty()) {
        Desktop::information(tbText("id_information"), tbText("id_no_audit_log_data"));
        return;
    }
    // The time in the name goes down to the second, so backups made at different moments get
    // different proposals, and names sort by age.
    const QString proposed = QDir(fileDialogStartFolder())
                                 .filePath(QStringLiteral("audit_backup_%1.dat")
                                               .arg(Desktop::now().toString(QStringLiteral("yyyyMMdd_hhmmss"))));
    const QString path = DesktopServices::instance().saveFileName(this, tbText("id_save_backup_file"), proposed,
                                                                  tbText("id_backup_file_filter"));
    if (path.isEmpty())
        return;
    // Remembered before the backup is written, so the next dialog opens there even if this backup
    // fails.
    rememberFileDialogFolder(QFileInfo(path).absolutePath());
    if (!m_userService->backupAuditLogs(path, rows)) {
        Desktop::warning(tbText("id_backup_failed"), tbText("id_backup_audit_log_failed"));
        return;
    }
    Desktop::information(tbText("id_backup_success"), tbText("id_backup_audit_log_success").arg(rows.size()));
    // Recorded after the file is written, so failed backups leave no entry. The path is filled in
    // last, so a "%1" inside a folder name is not taken for a placeholder.
    record(AuditOperation::DataBackup, tbText("id_backup_audit_log_to").arg(rows.size()).arg(path));
}

void UserMangerWidget::on_operationBrowsw_pushButton_clicked()
{
    const QString path = DesktopServices::instance().openFileName(this, tbText("id_select_backup_file"),
                                                                  fileDialogStartFolder(),
                                                                  tbText("id_backup_import_file_filter"));
    if (path.isEmpty())
        return;
    rememberFileDialogFolder(QFileInfo(path).absolutePath());
    // Shown before the import runs; importBackupFile() empties the field again when the file is
    // refused.
    ui->backupFilePath_lineEdit->setText(path);
    loadBackupData(path);
}

void UserMangerWidget::loadBackupData(const QString &filePath)
{
    // The result is the position in the list: 0 keeps the current rows, 1 clears them. Cancel, at
    // 2, matches neither branch, so nothing is loaded.
    const int choice = DesktopServices::instance().choose(
        tbText("id_load_backup_data"), tbText("id_load_backup_audit_log_data"),
        {tbText("id_keep_current_data"), tbText("id_clear_current_data"), tbText("id_cancel")}, 0, 2);
    if (choice == 0) {
        if (Desktop::question(tbText("id_confirm_action"), tbText("id_confirm_load_backup_keep_current"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            == QMessageBox::Yes)
            importBackupFile(filePath, false);
    } else if (choice == 1) {
        // Proposes No and shows a warning because this choice removes the current rows; the
        // question for keeping them proposes Yes.
        if (Desktop::question(tbText("id_confirm_action"), tbText("id_confirm_clear_and_load_backup"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::Warning, this)
            == QMessageBox::Yes)
            importBackupFile(filePath, true);
    }
}

void UserMangerWidget::importBackupFile(const QString &filePath, bool clearCurrent)
{
    // The method is public, so the path need not come from a file dialog. Existence, validity and
    // restore are tried in that order, and each failure has its own message, clears the shown path
    // and leaves no record.
    if (!QFile::exists(filePath)) {
        Desktop::warning(tbText("id_file_not_found"), tbText("id_backup_file_not_exist").arg(filePath));
        ui->backupFilePath_lineEdit->clear();
        return;
    }
    if (!m_userService->validateBackupFile(filePath)) {
        Desktop::warning(tbText("id_validation_failed"), tbText("id_backup_file_invalid").arg(filePath));
        ui->backupFilePath_lineEdit->clear();
        return;
    }
    // Clearing and loading are one transaction in the service: a load that
    // fails leaves the log exactly as it was.
    if (!m_userService->restoreAuditLogs(filePath, clearCurrent)) {
        Desktop::warning(tbText("id_load_failed"), tbText("id_load_backup_failed").arg(filePath));
        ui->backupFilePath_lineEdit->clear();
        return;
    }
    // Reloads the record page so that it shows the restored rows rather than those read before the
    // import.
    loadOperationRecords();
    const QString mode = tbText(clearCurrent ? "id_clear_current_data" : "id_keep_current_data");
    Desktop::information(tbText("id_load_successful"), tbText("id_load_backup_success_mode").arg(mode));
    // Recorded after the restore, since an entry made earlier would be cleared with the current
    // rows when clearCurrent is set. Both values go into one arg() call, so a percent sign in the
    // path is not replaced by the mode.
    record(AuditOperation::DataRestore, tbText("id_load_backup_success_details").arg(filePath, mode));
}
