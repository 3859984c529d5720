// Operation codes of the audit trail with their display ids, kept in one
// table so the list order and the display texts cannot drift apart.
#include "AuditOperations.h"

#include "foundation/TranslationManager.h"

namespace {

// Pairs each audit code with the id of its display text; operationCodes lists the codes in table
// order, and operationDisplayName searches the same rows and translates the id at each call.
struct OperationRow
{
    // Refers to the header's constant, which lives as long as the program, so the table holds no
    // string copies.
    const QString &code;
    const char *displayId;
};

const OperationRow kOperations[] = {
    {AuditOperation::UserCreate, "id_create_user"},
    {AuditOperation::UserUpdate, "id_update_user"},
    {AuditOperation::UserDelete, "id_delete_user"},
    {AuditOperation::UserLogin, "id_user_login"},
    {AuditOperation::UserLogout, "id_user_logout"},
    {AuditOperation::UserResetPassword, "id_reset_password"},
    {AuditOperation::UserChangePassword, "id_change_password"},
    {AuditOperation::UserOperation, "id_user_operation"},
    {AuditOperation::AuditView, "id_view_audit"},
    {AuditOperation::AuditViewData, "id_view_audit_data"},
    {AuditOperation::AuditExportLog, "id_export_audit_log"},
    {AuditOperation::AuditExportData, "id_export_audit_data"},
    {AuditOperation::DataBackup, "id_data_backup"},
    {AuditOperation::DataRestore, "id_data_restore"},
    {AuditOperation::PermissionUpdate, "id_update_permission"},
};

} // namespace

QStringList operationCodes()
{
    QStringList codes;
    for (const OperationRow &row : kOperations)
        codes << row.code;
    return codes;
}

QString operationDisplayName(const QString &code)
{
    for (const OperationRow &row : kOperations) {
        // Exact, case-sensitive match: "user.create" gives the translation of id_create_user,
        // while "User.Create" falls through and is returned as it is.
        if (row.code == code)
            return TranslationManager::instance()->translate(QString::fromLatin1(row.displayId));
    }
    return code;
}
