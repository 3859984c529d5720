// The user-manager window of the logged-in user: six navigation buttons and
// six pages (user information, change password, user management with the
// data-management settings, operation record with backups, feature
// permissions, operation data). Which buttons and pages a user gets follows
// the role; every change goes through the user service, which checks the
// same rights again. Implementation split by page.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include "AddUserWidget.h"
#include "User.h"

class CalendarComboBox;
class PeriodicBackup;
class PermissionComboDelegate;
class QStandardItemModel;
class QTableView;
class QTimer;
class UserService;

namespace Ui {
struct UserMangerWidget;
}

// All pages share one current user, one user service and one form. The two log pages each keep
// their own page number, page count, page size and total, so turning pages in one leaves the other
// alone. The private slots follow the on_object_signal pattern that Qt's connectSlotsByName
// matches, so a slot and its widget have to be renamed together.
class UserMangerWidget : public QDialog
{
    Q_OBJECT
public:
    // Milliseconds between finding a password due and asking about it, so that the check returns
    // to its caller before the question opens.
    static constexpr int kReminderDelayMs = 500;

    explicit UserMangerWidget(QWidget *parent = nullptr);
    ~UserMangerWidget() override;

    void setIconPath(const QString &path);
    QString iconPath() const { return m_iconPath; }
    void setCurrentUser(QSharedPointer<User> user);
    // Null before a user is set and again after a successful password change, so callers have to
    // test the result.
    QSharedPointer<User> currentUser() const { return m_currentUser; }
    void retranslateTexts();
    void fitTableColumns(QTableView *view);
    void updateUserActionButtons();

    // Asks the user service for the rule, so the colours shown while typing and the check on
    // saving agree on what counts as strong.
    static bool isPasswordStrong(const QString &password);
    QString translatePermissionName(const QString &name) const;

    // Pages, public for the plug-in's tests.
    void refreshUserTable();
    void loadOperationRecords();
    void loadOperationData();
    void loadPermissionTree();
    bool savePermissionTree();
    void checkPeriodicBackup();
    void performAutoBackup();
    bool backupAllAuditLogs(const QString &filePath);
    void loadBackupData(const QString &filePath);
    // With clearCurrent the loaded rows take the place of the current log; without it they are
    // added beside it. Asks no question itself: loadBackupData() does that first.
    void importBackupFile(const QString &filePath, bool clearCurrent);
    QList<QVariantMap> collectFilteredAuditLogs();
    AddUserWidget &accountDialog() { return m_accountDialog; }

signals:
    void permissionsUpdated();
    void logoutRequested();

private slots:
    void on_userInfo_tBtn_clicked();
    void on_password_tBtn_clicked();
    void on_userManger_tBtn_clicked();
    void on_operation_tBtn_clicked();
    void on_addUser_pushButton_clicked();
    void on_modifyPermissions_pushButton_clicked();
    void on_resetPwd_pushButton_clicked();
    void on_enableUser_pushButton_clicked();
    void on_delUser_pushButton_clicked();
    void on_save_pushButton_clicked();
    void on_featurePermissions_tBtn_clicked();
    void on_search_pushButton_clicked();
    void on_clearSearch_pushButton_clicked();
    void on_export_pushButton_clicked();
    void on_extendValidity_pushButton_clicked();
    void on_permissions_pushButton_clicked();
    void on_operationBackup_pushButton_clicked();
    void on_operationPrev_pushButton_clicked();
    void on_operationNext_pushButton_clicked();
    void on_operationPage_spinbox_valueChanged(int value);
    void on_operationData_tBtn_clicked();
    void on_operationBrowsw_pushButton_clicked();
    void on_localData_rBtn_toggled(bool checked);
    void on_backupData_rBtn_toggled(bool checked);
    void on_operationDataSearch_pushButton_clicked();
    void on_operationDataClearSearch_pushButton_clicked();
    void on_operationDataOpen_pushButton_clicked();
    void on_operationDataExport_pushButton_clicked();
    void on_operationDataArchive_pushButton_clicked();
    void on_operationDataPrev_pushButton_clicked();
    void on_operationDataNext_pushButton_clicked();
    void on_operationDataPage_spinbox_valueChanged(int value);
    void on_exportUser_pushButton_clicked();
    void on_importUser_pushButton_clicked();
    void on_updatePassword_checkBox_clicked(bool checked);
    void on_backup_checkBox_clicked(bool checked);
    void on_updatePasswordInerval_spinBox_valueChanged(int days);
    void on_backupDay_spinBox_valueChanged(int value);
    void on_backupH_spinBox_valueChanged(int value);
    void on_browse_pushButton_clicked();
    void on_showPwd_toolButton_clicked();
    void on_showNewPwd_toolButton_clicked();
    void on_newPwd_lineEdit_textChanged(const QString &text);
    void on_confirmPwd_lineEdit_textChanged(const QString &text);

private:
    // own account
    void resetPasswordPage();
    void updatePasswordMismatchTip(bool force);
    void checkPasswordUpdateReminder();
    void showPasswordUpdateReminder();
    void fillUserInformation(const QSharedPointer<User> &user);
    void updatePasswordIcons();
    // user management
    void initUserTable();
    QSharedPointer<User> selectedAccount(int *row = nullptr);
    void afterRowAction();
    void runRoleDialog(bool extend);
    // operation record and data
    void initOperationRecordTable();
    void initOperationTypeComboBox();
    void updateOperationPageInfo();
    void goToOperationPage(int page);
    void initOperationDataTable();
    void initPhotoFormatComboBox();
    void updateOperationDataPageInfo();
    void goToDataPage(int page);
    // Row numbers in m_operationDataModel. They hold until the next loadOperationData(), which
    // empties and refills the model.
    QList<int> selectedDataRows() const;
    // backups and settings
    void loadDataManagementSettings();
    QString fileDialogStartFolder();
    void rememberFileDialogFolder(const QString &folder);
    // The type is passed as a word, such as "bool", "int" or "string", and has to fit the value.
    void setConfig(const QString &key, const QVariant &value, const QString &type, const QString &description);
    // permissions
    void initPermissionTree();
    void linkDateRange(CalendarComboBox *start, CalendarComboBox *end);
    void record(const QString &operation, const QString &details);

    QString m_iconPath;
    // The form is just forward-declared here; code that touches its widgets has to include
    // UserMangerWidgetForm.h.
    Ui::UserMangerWidget *ui;
    QSharedPointer<User> m_currentUser;
    // Held by value, which is why AddUserWidget.h is included above rather than forward-declared.
    AddUserWidget m_accountDialog;
    QStandardItemModel *m_userModel = nullptr;
    QStandardItemModel *m_operationRecordModel = nullptr;
    // Created once by initOperationDataTable() as a child of this dialog. Its hidden column 4
    // carries the file path that opening and exporting rely on.
    QStandardItemModel *m_operationDataModel = nullptr;
    UserService *m_userService = nullptr;
    PermissionComboDelegate *m_permissionDelegate = nullptr;
    int m_operationCurrentPage = 1;
    int m_operationTotalPages = 1;
    int m_operationPageSize = 100;
    int m_operationTotalCount = 0;
    // Counted from 1, as the user sees it; the service is asked for this number minus one.
    int m_dataCurrentPage = 1;
    int m_dataTotalPages = 1;
    int m_dataPageSize = 100;
    int m_dataTotalCount = 0;
    // Must be set before checkPeriodicBackup(), performAutoBackup() or backupAllAuditLogs() runs,
    // as they use it directly.
    PeriodicBackup *m_periodicBackup = nullptr;
    // Set by the first reminder check that finds both a service and a user; later checks then
    // return at once.
    bool m_reminderChecked = false;
    bool m_passwordVisible = false;
    // Covers the new password and its confirmation together; the old password has its own flag
    // above.
    bool m_newPasswordVisible = false;
    // Copy of the stored dialog folder, kept so that an unchanged folder causes no database write.
    QString m_lastFileDialogDir;
};
