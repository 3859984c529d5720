// The fixed operation codes of the audit trail (also the feature permission
// codes) and their display texts.
#pragma once

#include <QString>
#include <QStringList>

namespace AuditOperation {
const QString UserCreate = QStringLiteral("user.create");
const QString UserUpdate = QStringLiteral("user.update");
const QString UserDelete = QStringLiteral("user.delete");
const QString UserLogin = QStringLiteral("user.login");
const QString UserLogout = QStringLiteral("user.logout");
const QString UserResetPassword = QStringLiteral("user.resetPassword");
const QString UserChangePassword = QStringLiteral("user.changePassword");
const QString UserOperation = QStringLiteral("user.operation");
const QString AuditView = QStringLiteral("audit.view");
const QString AuditViewData = QStringLiteral("audit.viewData");
const QString AuditExportLog = QStringLiteral("audit.exportLog");
const QString AuditExportData = QStringLiteral("audit.exportData");
const QString DataBackup = QStringLiteral("data.backup");
const QString DataRestore = QStringLiteral("data.restore");
const QString PermissionUpdate = QStringLiteral("permission.update");
} // namespace AuditOperation

// The 15 codes in their fixed list order.
QStringList operationCodes();

// Translated display text of a code; any other text comes back unchanged.
QString operationDisplayName(const QString &code);
