// DatabaseManager: read-only queries over users, UI permissions and the two
// logs. Rows are maps keyed by column name with the values as stored. Date
// bounds are bound as local text in the stored form, so text comparison
// keeps every row of the first and the last day.
#include "DatabaseManager.h"

#include "DatabaseTime.h"
#include "User.h"

#include <QDebug>
#include <QSqlError>

namespace {

const QString kAuditPage = QStringLiteral(
    "SELECT id, user_id, username, operation, details, ip_address, timestamp FROM audit_logs ");
const QString kAuditCount = QStringLiteral("SELECT COUNT(*) FROM audit_logs ");
const QString kAuditFourth = QStringLiteral("operation = ?");
const QString kDataPage = QStringLiteral(
    "SELECT id, username, photo_format, filename, file_path, file_size, timestamp FROM data_access_logs ");
const QString kDataCount = QStringLiteral("SELECT COUNT(*) FROM data_access_logs ");
const QString kDataFourth = QStringLiteral("photo_format = ? COLLATE NOCASE");

// The WHERE part shared by a page and its count, with its bound values.
QString whereClause(const QDateTime &start, const QDateTime &end, const QString &username,
                    const QString &fourthCondition, const QString &fourth, QVariantList *values)
{
    QStringList conditions;
    if (start.isValid()) {
        conditions << QStringLiteral("timestamp >= ?");
        *values << DatabaseTime::localText(start);
    }
    if (end.isValid()) {
        conditions << QStringLiteral("timestamp <= ?");
        *values << DatabaseTime::localText(end);
    }
    if (!username.isEmpty()) {
        conditions << QStringLiteral("username LIKE ?");
        *values << QStringLiteral("%%1%").arg(username);
    }
    if (!fourth.isEmpty()) {
        conditions << fourthCondition;
        *values << fourth;
    }
    if (conditions.isEmpty())
        return QString();
    return QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
}

} // namespace

QList<QVariantMap> DatabaseManager::getAllUiPermissions()
{
    QSqlQuery query = executeQuery(QStringLiteral(
        "SELECT id, role, ui_element, ui_name, ui_category, created_at FROM ui_permissions ORDER BY ui_category, ui_name"));
    return readRows(query);
}

QList<QVariantMap> DatabaseManager::getUiPermissionsByRole(int role)
{
    QSqlQuery query = executeQuery(QStringLiteral("SELECT id, role, ui_element, ui_name, ui_category, created_at FROM "
                                                  "ui_permissions WHERE role >= ? ORDER BY ui_category, ui_name"),
                                   {role});
    if (query.lastError().isValid()) {
        qDebug().noquote() << "Get UI permissions by role error:" << query.lastError().text();
        return {};
    }
    return readRows(query);
}

QList<QVariantMap> DatabaseManager::getAllUsers()
{
    QSqlQuery query = executeQuery(QStringLiteral(
        "SELECT id, username, password_hash, salt, real_name, role, status, created_at, updated_at, last_login, "
        "login_attempts, created_by, expire_days FROM users ORDER BY created_at DESC"));
    return readRows(query);
}

QList<QVariantMap> DatabaseManager::getUsersWithSessions()
{
    QSqlQuery query = executeQuery(QStringLiteral(
        "SELECT u.id, u.username, u.real_name, u.role, u.status, u.created_at, u.updated_at, u.last_login, "
        "u.expire_days, us.expires_at, CASE   WHEN us.expires_at IS NOT NULL THEN     CASE       WHEN us.expires_at > "
        "CURRENT_TIMESTAMP THEN         CAST((julianday(us.expires_at) - julianday(CURRENT_TIMESTAMP)) AS INTEGER)     "
        "  ELSE 0     END   ELSE u.expire_days END AS remaining_days FROM users u LEFT JOIN user_sessions us ON u.id = "
        "us.user_id ORDER BY u.created_at DESC"));
    return readRows(query);
}

QSharedPointer<User> DatabaseManager::getUserByUsername(const QString &username)
{
    QSqlQuery query = executeQuery(
        QStringLiteral("SELECT id, username, real_name, role, status, created_at, updated_at, last_login, "
                       "login_attempts, created_by, expire_days FROM users WHERE username = ?"),
        {username});
    if (query.lastError().isValid())
        return {};
    const QList<QVariantMap> rows = readRows(query);
    if (rows.isEmpty())
        return {};
    return QSharedPointer<User>(new User(rows.first()));
}

QVariantMap DatabaseManager::getUserById(int id)
{
    QSqlQuery query = executeQuery(QStringLiteral("SELECT id, username, real_name, role, status, created_at, "
                                                  "updated_at, last_login FROM users WHERE id = ?"),
                                   {id});
    if (query.lastError().isValid())
        return {};
    const QList<QVariantMap> rows = readRows(query);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QList<QVariantMap> DatabaseManager::logPage(const QString &base, const QString &fourthCondition, int limit,
                                            int offset, const QDateTime &start, const QDateTime &end,
                                            const QString &username, const QString &fourth)
{
    QVariantList values;
    QString sql = base;
    const QString where = whereClause(start, end, username, fourthCondition, fourth, &values);
    if (!where.isEmpty())
        sql += where + QLatin1Char(' ');
    sql += QStringLiteral("ORDER BY timestamp DESC LIMIT ? OFFSET ?");
    values << limit << offset;
    QSqlQuery query = executeQuery(sql, values);
    if (query.lastError().isValid())
        return {};
    return readRows(query);
}

int DatabaseManager::logCount(const QString &base, const QString &fourthCondition, const QDateTime &start,
                              const QDateTime &end, const QString &username, const QString &fourth)
{
    QVariantList values;
    QSqlQuery query = executeQuery(base + whereClause(start, end, username, fourthCondition, fourth, &values), values);
    if (query.lastError().isValid() || !query.next())
        return 0;
    return query.value(0).toInt();
}

QList<QVariantMap> DatabaseManager::getAuditLogs(int limit, int offset, const QDateTime &start, const QDateTime &end,
                                                 const QString &username, const QString &operation)
{
    return logPage(kAuditPage, kAuditFourth, limit, offset, start, end, username, operation);
}

int DatabaseManager::getAuditLogCount(const QDateTime &start, const QDateTime &end, const QString &username,
                                      const QString &operation)
{
    return logCount(kAuditCount, kAuditFourth, start, end, username, operation);
}

QList<QVariantMap> DatabaseManager::getDataAccessLogs(int limit, int offset, const QDateTime &start,
                                                      const QDateTime &end, const QString &username,
                                                      const QString &format)
{
    return logPage(kDataPage, kDataFourth, limit, offset, start, end, username, format);
}

int DatabaseManager::getDataAccessLogCount(const QDateTime &start, const QDateTime &end, const QString &username,
                                           const QString &format)
{
    return logCount(kDataCount, kDataFourth, start, end, username, format);
}
