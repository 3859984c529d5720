// DatabaseManager: accounts and sessions. Session expiry is kept as UTC
// text in the form of CURRENT_TIMESTAMP so SQL and C++ compare the same
// clock; account times are local text.
#include "DatabaseManager.h"

#include "AuditOperations.h"
#include "DatabaseTime.h"
#include "PasswordHasher.h"
#include "User.h"

#include "foundation/TranslationManager.h"

#include <QDebug>
#include <QSqlError>

namespace {

constexpr int kNoExpiryDays = 359640; // 999 x 360: never expires
constexpr int kFallbackDays = 30;

bool failed(const QSqlQuery &query)
{
    return query.lastError().isValid();
}

} // namespace

int DatabaseManager::verifyLogin(const QString &username, const QString &password)
{
    QSqlQuery query = executeQuery(
        QStringLiteral("SELECT id, password_hash, salt, status FROM users WHERE username = ?"), {username});
    if (failed(query))
        return -1;
    if (!query.next()) {
        PasswordHasher::spendVerificationWork(password);
        return -1;
    }
    const int id = query.value(0).toInt();
    const QString storedHash = query.value(1).toString();
    const QString salt = query.value(2).toString();
    if (!PasswordHasher::verify(password, storedHash, salt)) {
        // An older, cheaper hash answers no faster than a current one or a
        // name without an account. The failure count is written by
        // recordFailedLogin, with the audit row.
        if (PasswordHasher::needsUpgrade(storedHash))
            PasswordHasher::spendVerificationWork(password);
        return -1;
    }

    if (PasswordHasher::needsUpgrade(storedHash)) {
        const PasswordHasher::Stored upgraded = PasswordHasher::hashPassword(password);
        if (!upgraded.hash.isEmpty()) {
            QSqlQuery update = executeQuery(
                QStringLiteral("UPDATE users SET password_hash = ?, salt = ? WHERE id = ?"),
                {upgraded.hash, upgraded.salt, id});
            if (failed(update))
                qDebug().noquote() << "Password hash upgrade error:" << update.lastError().text();
        }
    }
    executeQuery(QStringLiteral("UPDATE users SET last_login = ?, login_attempts = 0 WHERE id = ?"),
                 {DatabaseTime::nowLocalText(), id});
    return id;
}

bool DatabaseManager::recordFailedLogin(const QString &username, const QString &details, bool countAttempt)
{
    if (!isOpen())
        return false;
    // The same statements whether or not the name has an account (the
    // update then changes no row), in one commit.
    const bool inTransaction = m_db.transaction();
    bool ok = true;
    if (countAttempt) {
        ok = !failed(executeQuery(
            QStringLiteral("UPDATE users SET login_attempts = COALESCE(login_attempts, 0) + 1 WHERE username = ?"),
            {username}));
    }
    ok = ok
         && !failed(executeQuery(
             QStringLiteral("INSERT INTO audit_logs (user_id, username, operation, details, ip_address, timestamp) "
                            "VALUES (COALESCE((SELECT id FROM users WHERE username = ?), 0), ?, ?, ?, '', ?)"),
             {username, username, AuditOperation::UserLogin, details, DatabaseTime::nowLocalText()}));
    if (!inTransaction)
        return ok;
    if (ok && m_db.commit())
        return true;
    qDebug().noquote() << "Failed login record error:" << m_db.lastError().text();
    m_db.rollback();
    return false;
}

bool DatabaseManager::createUser(const QString &username, const QString &password, const QString &realName,
                                 int role, int createdBy, int expireDays)
{
    const PasswordHasher::Stored stored = PasswordHasher::hashPassword(password);
    if (stored.hash.isEmpty()) {
        qDebug().noquote() << "Create user error:" << "password hashing failed";
        return false;
    }
    const QString now = DatabaseTime::nowLocalText();
    QSqlQuery query = executeQuery(
        QStringLiteral("INSERT INTO users (username, password_hash, salt, real_name, role, created_by, "
                       "expire_days, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {username, stored.hash, stored.salt, realName, role, createdBy, expireDays, now, now});
    if (failed(query)) {
        qDebug().noquote() << "Create user error:" << query.lastError().text();
        return false;
    }
    logAuditEvent(createdBy, username, AuditOperation::UserCreate,
                  TranslationManager::instance()->translate(QStringLiteral("id_created_user")).arg(username));
    return true;
}

bool DatabaseManager::createUserFromObject(QSharedPointer<User> user)
{
    if (!user)
        return false;
    const QString now = DatabaseTime::nowLocalText();
    const QString created = user->createdAt().isValid() ? DatabaseTime::localText(user->createdAt()) : now;
    const QString updated = user->updatedAt().isValid() ? DatabaseTime::localText(user->updatedAt()) : now;
    QSqlQuery query = executeQuery(
        QStringLiteral("INSERT INTO users (username, password_hash, salt, real_name, role, status, created_at, "
                       "updated_at, last_login, login_attempts, created_by, expire_days) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {user->username(), user->passwordHash(), user->salt(), user->realName(), user->role(), user->status(),
         created, updated, DatabaseTime::localValue(user->lastLogin()), user->loginAttempts(),
         user->createdBy(), user->expireDays()});
    if (failed(query)) {
        qDebug().noquote() << "Create user from object error:" << query.lastError().text();
        return false;
    }
    logAuditEvent(user->createdBy(), user->username(), AuditOperation::UserCreate,
                  TranslationManager::instance()->translate(QStringLiteral("id_created_user")).arg(user->username()));
    return true;
}

bool DatabaseManager::deleteUser(int userId)
{
    executeQuery(QStringLiteral("DELETE FROM user_sessions WHERE user_id = ?"), {userId});
    return !failed(executeQuery(QStringLiteral("DELETE FROM users WHERE id = ?"), {userId}));
}

bool DatabaseManager::updatePassword(int userId, const QString &newPassword)
{
    const PasswordHasher::Stored stored = PasswordHasher::hashPassword(newPassword);
    if (stored.hash.isEmpty())
        return false;
    return !failed(executeQuery(
        QStringLiteral("UPDATE users SET password_hash = ?, salt = ?, updated_at = ? WHERE id = ?"),
        {stored.hash, stored.salt, DatabaseTime::nowLocalText(), userId}));
}

bool DatabaseManager::verifyPassword(int userId, const QString &password)
{
    QSqlQuery query = executeQuery(QStringLiteral("SELECT password_hash, salt FROM users WHERE id = ?"), {userId});
    if (failed(query) || !query.next())
        return false;
    return PasswordHasher::verify(password, query.value(0).toString(), query.value(1).toString());
}

bool DatabaseManager::updateUserRole(int userId, int role)
{
    if (!isOpen()) {
        qDebug() << "Database not connected";
        return false;
    }
    QSqlQuery query = executeQuery(QStringLiteral("UPDATE users SET role = ?, updated_at = ? WHERE id = ?"),
                                   {role, DatabaseTime::nowLocalText(), userId});
    if (failed(query)) {
        qDebug().noquote() << "Update user role error:" << query.lastError().text();
        return false;
    }
    return query.numRowsAffected() > 0;
}

bool DatabaseManager::updateUserStatus(int userId, int status)
{
    return !failed(executeQuery(QStringLiteral("UPDATE users SET status = ?, updated_at = ? WHERE id = ?"),
                                {status, DatabaseTime::nowLocalText(), userId}));
}

bool DatabaseManager::updateLastLogin(int userId)
{
    return !failed(executeQuery(QStringLiteral("UPDATE users SET last_login = ? WHERE id = ?"),
                                {DatabaseTime::nowLocalText(), userId}));
}

bool DatabaseManager::updateUserExpireDays(int userId, int days)
{
    if (!isOpen())
        return false;
    if (failed(executeQuery(QStringLiteral("UPDATE users SET expire_days = ?, updated_at = ? WHERE id = ?"),
                            {days, DatabaseTime::nowLocalText(), userId})))
        return false;

    QSqlQuery count = executeQuery(QStringLiteral("SELECT COUNT(*) FROM user_sessions WHERE user_id = ?"), {userId});
    if (failed(count) || !count.next() || count.value(0).toInt() == 0)
        return true; // takes effect when the session row is created

    const QString expiry = DatabaseTime::utcText(QDateTime::currentDateTimeUtc().addDays(days));
    QSqlQuery update = executeQuery(QStringLiteral("UPDATE user_sessions SET expires_at = ? WHERE user_id = ?"),
                                    {expiry, userId});
    if (failed(update)) {
        qDebug().noquote() << "Failed to update user session expiry time:" << update.lastError().text();
        return false;
    }
    return true;
}

int DatabaseManager::getRemainingDays(int userId)
{
    if (!isOpen())
        return 0;
    QSqlQuery query = executeQuery(
        QStringLiteral("SELECT CASE   WHEN us.expires_at IS NOT NULL THEN     CASE       WHEN us.expires_at > "
                       "CURRENT_TIMESTAMP THEN         CAST((julianday(us.expires_at) - julianday(CURRENT_TIMESTAMP)) "
                       "AS INTEGER)       ELSE 0     END   ELSE u.expire_days END AS remaining_days, u.expire_days "
                       "FROM users u LEFT JOIN user_sessions us ON u.id = us.user_id WHERE u.id = ?"),
        {userId});
    if (failed(query) || !query.next())
        return 0;
    return query.value(0).toInt();
}

bool DatabaseManager::createUserSession(int userId, const QString &sessionToken)
{
    if (!isOpen())
        return false;
    QSqlQuery current = executeQuery(QStringLiteral("SELECT expires_at FROM user_sessions WHERE user_id = ?"), {userId});
    if (!failed(current) && current.next()) {
        const QDateTime expiry = DatabaseTime::fromUtcText(current.value(0));
        if (expiry.isValid() && expiry < QDateTime::currentDateTimeUtc()) {
            qDebug().noquote() << "User session has expired for user:" << userId;
            return false;
        }
    }

    QSqlQuery update = executeQuery(QStringLiteral("UPDATE user_sessions SET session_token = ? WHERE user_id = ?"),
                                    {sessionToken, userId});
    if (failed(update)) {
        qDebug().noquote() << "Update user session error:" << update.lastError().text();
        return false;
    }
    if (update.numRowsAffected() > 0)
        return true;

    QDateTime expiry = QDateTime::currentDateTimeUtc().addDays(kFallbackDays);
    QSqlQuery days = executeQuery(QStringLiteral("SELECT expire_days FROM users WHERE id = ?"), {userId});
    if (!failed(days) && days.next()) {
        const int expireDays = days.value(0).toInt();
        expiry = QDateTime::currentDateTimeUtc().addDays(expireDays < 1 ? kNoExpiryDays : expireDays);
    }
    QSqlQuery insert = executeQuery(
        QStringLiteral("INSERT INTO user_sessions (user_id, session_token, created_at, expires_at) "
                       "VALUES (?, ?, CURRENT_TIMESTAMP, ?)"),
        {userId, sessionToken, DatabaseTime::utcText(expiry)});
    if (failed(insert)) {
        qDebug().noquote() << "Create user session error:" << insert.lastError().text();
        return false;
    }
    return true;
}

bool DatabaseManager::logoutUser(int userId)
{
    if (!isOpen())
        return false;
    QSqlQuery query = executeQuery(QStringLiteral("UPDATE user_sessions SET session_token = ? WHERE user_id = ?"),
                                   {QStringLiteral("-1"), userId});
    if (failed(query)) {
        qDebug().noquote() << "Logout user error:" << query.lastError().text();
        return false;
    }
    return true;
}

bool DatabaseManager::hasUserSession(int userId)
{
    if (!isOpen())
        return false;
    QSqlQuery query = executeQuery(QStringLiteral("SELECT COUNT(*) FROM user_sessions WHERE user_id = ?"), {userId});
    return !failed(query) && query.next() && query.value(0).toInt() > 0;
}

bool DatabaseManager::hasValidSessionToken(int userId)
{
    if (!isOpen())
        return false;
    QSqlQuery query = executeQuery(QStringLiteral("SELECT session_token FROM user_sessions WHERE user_id = ? LIMIT 1"),
                                   {userId});
    if (failed(query) || !query.next())
        return false;
    const QString token = query.value(0).toString();
    return !token.isEmpty() && token != QLatin1String("-1");
}
