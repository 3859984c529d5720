// DatabaseManager: the audit trail and the photo log, the restore of an
// audit backup (one transaction) and the role of a UI element.
#include "DatabaseManager.h"

#include "AuditBackupFile.h"
#include "DatabaseTime.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlError>

namespace {

// NULL unless the member is a text, as a missing value must not become "".
QVariant textOrNull(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QString::fromLatin1(key));
    return value.isString() ? QVariant(value.toString()) : QVariant(QVariant::String);
}

} // namespace

bool DatabaseManager::logAuditEvent(int userId, const QString &username, const QString &operation,
                                    const QString &details, const QString &ipAddress)
{
    if (!isOpen()) {
        qDebug() << "Database not connected";
        return false;
    }
    QSqlQuery query = executeQuery(
        QStringLiteral("INSERT INTO audit_logs (user_id, username, operation, details, ip_address, timestamp) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {userId, username, operation, details, ipAddress, DatabaseTime::nowLocalText()});
    return !query.lastError().isValid();
}

bool DatabaseManager::logDataAccess(const QString &username, const QString &photoFormat, const QString &fileName,
                                    const QString &filePath, qint64 fileSize)
{
    if (!isOpen())
        return false;
    QSqlQuery query = executeQuery(
        QStringLiteral("INSERT INTO data_access_logs (username, photo_format, filename, file_path, file_size, "
                       "timestamp) VALUES (?, ?, ?, ?, ?, ?)"),
        {username, photoFormat, fileName, filePath, fileSize, DatabaseTime::nowLocalText()});
    if (query.lastError().isValid()) {
        qDebug().noquote() << "Log data access error:" << query.lastError().text();
        return false;
    }
    return true;
}

bool DatabaseManager::clearAuditLogs()
{
    if (!isOpen())
        return false;
    QSqlQuery query = executeQuery(QStringLiteral("DELETE FROM audit_logs"));
    if (query.lastError().isValid()) {
        qDebug().noquote() << "Clear audit logs error:" << query.lastError().text();
        return false;
    }
    qDebug() << "Successfully cleared all audit logs";
    return true;
}

bool DatabaseManager::restoreAuditLogs(const QString &filePath, bool clearCurrent)
{
    if (!isOpen())
        return false;
    QJsonObject document;
    if (!AuditBackupFile::read(filePath, &document)) {
        qDebug() << "备份文件格式错误";
        return false;
    }
    return restoreAuditLogs(document, clearCurrent);
}

bool DatabaseManager::restoreAuditLogs(const QJsonObject &document, bool clearCurrent)
{
    if (!isOpen())
        return false;
    const QJsonArray logs = document.value(QStringLiteral("audit_logs")).toArray();

    if (!m_db.transaction()) {
        qDebug().noquote() << "Restore failed:" << m_db.lastError().text();
        return false;
    }
    if (clearCurrent && executeQuery(QStringLiteral("DELETE FROM audit_logs")).lastError().isValid()) {
        m_db.rollback();
        qDebug() << "Restore failed";
        return false;
    }

    int restored = 0;
    for (const QJsonValue &value : logs) {
        const QJsonObject row = value.toObject();
        const QDateTime time = QDateTime::fromString(row.value(QStringLiteral("timestamp")).toString(), Qt::ISODate);
        QSqlQuery query = executeQuery(
            QStringLiteral("INSERT INTO audit_logs (user_id, username, operation, details, ip_address, timestamp) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {row.value(QStringLiteral("user_id")).toInt(), textOrNull(row, "username"), textOrNull(row, "operation"),
             textOrNull(row, "details"), textOrNull(row, "ip_address"), DatabaseTime::localValue(time)});
        if (!query.lastError().isValid())
            ++restored;
    }

    if (restored > 0 && m_db.commit()) {
        qDebug() << "Successfully restored" << restored << "audit logs";
        return true;
    }
    m_db.rollback();
    qDebug() << "Restore failed";
    return false;
}

bool DatabaseManager::updateUiPermissionRole(const QString &uiElement, int role)
{
    QSqlQuery query = executeQuery(QStringLiteral("UPDATE ui_permissions SET role = ? WHERE ui_element = ?"),
                                   {role, uiElement});
    if (query.lastError().isValid()) {
        qDebug().noquote() << "Update UI permission role error:" << query.lastError().text();
        return false;
    }
    if (query.numRowsAffected() < 1) {
        qDebug().noquote() << "No UI permission found with ui_element:" << uiElement;
        return false;
    }
    return true;
}

bool DatabaseManager::updateUiPermissionRoles(const QList<QPair<QString, int>> &roles,
                                              const PermissionChangeRecorder &recordChange)
{
    if (!isOpen() || roles.isEmpty())
        return false;
    if (!m_db.transaction()) {
        qDebug().noquote() << "Update UI permission role error:" << m_db.lastError().text();
        return false;
    }
    for (const auto &entry : roles) {
        QSqlQuery old = executeQuery(QStringLiteral("SELECT role FROM ui_permissions WHERE ui_element = ?"),
                                     {entry.first});
        const int oldRole = old.next() ? old.value(0).toInt() : -1;
        if (entry.second < 1 || entry.second > 4 || !updateUiPermissionRole(entry.first, entry.second)
            || (recordChange && oldRole != entry.second && !recordChange(entry.first, oldRole, entry.second))) {
            qDebug().noquote() << "Failed to update permission for:" << entry.first;
            m_db.rollback();
            return false;
        }
    }
    if (!m_db.commit()) {
        qDebug().noquote() << "Update UI permission role error:" << m_db.lastError().text();
        m_db.rollback();
        return false;
    }
    return true;
}
