// UserService: every administrative right is taken from the logged-in
// user's stored role, never from ids or roles the caller hands in, and no
// one gives a role above their own. Audit records go through the signal
// connected to the database at construction.
#include "UserService.h"

#include "AuditBackupFile.h"
#include "AuditOperations.h"
#include "DatabaseManager.h"
#include "LoginThrottle.h"
#include "PasswordHasher.h"
#include "PrivateFile.h"

#include "foundation/TranslationManager.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <openssl/crypto.h>

const QString UserService::kAutoLoginKey = QStringLiteral("system.auto.login");
const QString UserService::kLastLoginUserKey = QStringLiteral("system.last.login_user");
const QString UserService::kLastLoginTokenKey = QStringLiteral("system.last.login_token");

namespace {

QSharedPointer<User> s_currentUser;

DatabaseManager *db()
{
    return DatabaseManager::instance();
}

QString translate(const char *id)
{
    return TranslationManager::instance()->translate(QString::fromLatin1(id));
}

QString tokenFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/autologin.token");
}

QString tokenHash(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Whole seconds, rounded up: "0 seconds" would invite a try that fails.
QString delayText(qint64 ms)
{
    return translate("id_login_delayed").arg((ms + 999) / 1000);
}

bool sameSecret(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return x.size() == y.size() && CRYPTO_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

} // namespace

UserService::UserService(QObject *parent) : QObject(parent)
{
    connect(this, &UserService::auditLogRequested, DatabaseManager::instance(), &DatabaseManager::logAuditEvent);
}

void UserService::record(int userId, const QString &username, const QString &operation, const QString &details)
{
    emit auditLogRequested(userId, username, operation, details, QStringLiteral(""));
}

void UserService::recordLoginFailure(const QString &username, const QString &details, bool countAttempt)
{
    // The typed name, cut short: the log is no place for pasted text. Never
    // the password.
    const QString name = username.left(64);
    db()->recordFailedLogin(name, details.arg(name), countAttempt);
}

void UserService::setCurrentUser(QSharedPointer<User> user)
{
    s_currentUser = user;
}

QSharedPointer<User> UserService::currentUser()
{
    return s_currentUser;
}

QSharedPointer<User> UserService::acting(int operatorId)
{
    if (!s_currentUser)
        return {};
    if (operatorId != -1 && operatorId != s_currentUser->id()) {
        qWarning() << "Access denied: operator" << operatorId << "is not the logged-in user";
        return {};
    }
    QSharedPointer<User> fresh = getUserById(s_currentUser->id());
    if (!fresh || fresh->status() == -1)
        return {};
    return fresh;
}

// ---- log-in and session ----------------------------------------------------

bool UserService::login(const QString &username, const QString &password, QSharedPointer<User> &user,
                        QString &errorText)
{
    LoginThrottle &throttle = LoginThrottle::instance();
    const qint64 wait = throttle.remainingMs(username);
    if (wait > 0) {
        // Refused without looking at the password: guessing during the wait
        // gains nothing.
        errorText = delayText(wait);
        recordLoginFailure(username, translate("id_user_login_refused_waiting"), false);
        return false;
    }
    const int id = db()->verifyLogin(username, password);
    if (id < 1) {
        throttle.recordFailure(username);
        recordLoginFailure(username, translate("id_user_login_failed"), true);
        errorText = translate("id_invalid_username_or_pwd");
        const qint64 delay = throttle.remainingMs(username);
        if (delay > 0)
            errorText += QLatin1Char('\n') + delayText(delay);
        return false;
    }
    throttle.recordSuccess(username);
    user = getUserById(id);
    if (!user) {
        errorText = translate("id_failed_retrieve_user_info");
        return false;
    }
    return completeLogin(user, errorText);
}

bool UserService::loginWithToken(const QString &username, const QString &token, QSharedPointer<User> &user,
                                 QString &errorText)
{
    errorText = translate("id_invalid_username_or_pwd");
    if (!getSystemConfig(kAutoLoginKey, false).toBool() || username.isEmpty() || token.isEmpty())
        return false;
    const QString storedUser = getSystemConfig(kLastLoginUserKey, QString()).toString();
    const QString storedHash = getSystemConfig(kLastLoginTokenKey, QString()).toString();
    if (storedUser != username || storedHash.isEmpty() || !sameSecret(storedHash, tokenHash(token)))
        return false;
    QSharedPointer<User> byName = getUserByUsername(username);
    if (!byName || !hasValidSessionToken(byName->id()))
        return false;
    user = getUserById(byName->id());
    if (!user) {
        errorText = translate("id_failed_retrieve_user_info");
        return false;
    }
    return completeLogin(user, errorText);
}

bool UserService::completeLogin(QSharedPointer<User> &user, QString &errorText)
{
    if (user->status() == -1) {
        errorText = translate("id_user_account_disabled");
        return false;
    }
    const QString sessionToken = PasswordHasher::randomHex(32);
    if (sessionToken.isEmpty() || !db()->createUserSession(user->id(), sessionToken)) {
        errorText = translate("id_user_account_expired");
        return false;
    }
    if (user->status() == 0 && db()->updateUserStatus(user->id(), 1))
        user->setStatus(1);
    db()->updateLastLogin(user->id());
    s_currentUser = user;
    record(user->id(), user->username(), AuditOperation::UserLogin,
           translate("id_user_logged").arg(user->username()));
    errorText.clear();
    return true;
}

bool UserService::logout(int userId)
{
    QSharedPointer<User> user = getUserById(userId);
    if (!user || !db()->logoutUser(userId))
        return false;
    // The automatic log-in token dies with the session.
    clearAutoLoginToken(userId);
    record(user->id(), user->username(), AuditOperation::UserLogout,
           translate("id_user_logged_out").arg(user->username()));
    s_currentUser.clear();
    return true;
}

bool UserService::saveLastLogin(const QString &username, int userId)
{
    if (username.isEmpty())
        return false;
    if (userId == -1 && s_currentUser)
        userId = s_currentUser->id();
    const bool nameSaved = db()->setSystemConfig(kLastLoginUserKey, username, QStringLiteral("string"),
                                                 QStringLiteral("System"), translate("id_last_login_username"), userId);
    // A token only for a log-in made with automatic log-in switched on;
    // any other log-in retires the token of an earlier one.
    if (!getSystemConfig(kAutoLoginKey, false).toBool())
        return clearAutoLoginToken(userId) && nameSaved;
    const QString token = PasswordHasher::randomHex(32);
    if (token.isEmpty() || !PrivateFile::write(tokenFilePath(), token.toLatin1())) {
        clearAutoLoginToken(userId);
        return false;
    }
    const bool tokenSaved = db()->setSystemConfig(kLastLoginTokenKey, tokenHash(token), QStringLiteral("string"),
                                                  QStringLiteral("System"),
                                                  QStringLiteral("Automatic login token hash"), userId);
    return nameSaved && tokenSaved;
}

bool UserService::clearAutoLoginToken(int userId)
{
    if (userId == -1 && s_currentUser)
        userId = s_currentUser->id();
    const bool fileGone = !QFile::exists(tokenFilePath()) || QFile::remove(tokenFilePath());
    const bool hashGone = db()->setSystemConfig(kLastLoginTokenKey, QString(""), QStringLiteral("string"),
                                                QStringLiteral("System"),
                                                QStringLiteral("Automatic login token hash"), userId);
    return fileGone && hashGone;
}

void UserService::getLastLogin(QString &username, QString &token)
{
    username = getSystemConfig(kLastLoginUserKey, QString()).toString();
    token.clear();
    if (username.isEmpty() || getSystemConfig(kLastLoginTokenKey, QString()).toString().isEmpty())
        return;
    token = QString::fromLatin1(PrivateFile::read(tokenFilePath(), 256).trimmed());
}

bool UserService::hasValidSessionToken(int userId)
{
    return db()->hasValidSessionToken(userId);
}

// ---- rules -------------------------------------------------------------------

bool UserService::canAssignRole(int operatorRole, int role)
{
    if (role < SuperAdministrator || role > Operator)
        return false;
    return operatorRole == SuperAdministrator || role > operatorRole;
}

bool UserService::isPasswordStrong(const QString &password)
{
    if (password.size() < 6 || password.size() > 12)
        return false;
    static const QString specials = QStringLiteral("!#$%^&*()_+-=[]{};':\\|,.<>/?~@\"`");
    bool digit = false, letter = false, special = false;
    for (const QChar c : password) {
        const ushort u = c.unicode();
        digit = digit || (u >= '0' && u <= '9');
        letter = letter || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        special = special || specials.contains(c);
    }
    return digit && letter && special;
}

bool UserService::validateUsername(const QString &username)
{
    if (username.isEmpty() || username.size() > 20)
        return false;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : username) {
        if (forbidden.contains(c))
            return false;
    }
    return true;
}

bool UserService::checkPermission(int operatorId, int targetId, const QString &operation)
{
    QSharedPointer<User> op = acting(operatorId);
    if (!op)
        return false;
    QSharedPointer<User> target = targetId == -1 ? QSharedPointer<User>() : getUserById(targetId);
    switch (op->role()) {
    case SuperAdministrator:
        return true;
    case SystemAdministrator:
        return targetId == -1 || (target && target->role() >= OperationManager);
    case OperationManager:
        return operation != AuditOperation::UserCreate && targetId != -1 && target && target->role() == Operator;
    default:
        return false;
    }
}

bool UserService::hasHigherRole(int userId, int otherId)
{
    if (userId == otherId)
        return false;
    QSharedPointer<User> a = getUserById(userId);
    QSharedPointer<User> b = getUserById(otherId);
    return a && b && a->role() < b->role();
}

// ---- administration ---------------------------------------------------------

bool UserService::createUser(const QString &username, const QString &password, int role, int createdBy,
                             int expireDays, const QString &realName)
{
    if (!isPasswordStrong(password) || !validateUsername(username))
        return false;
    QSharedPointer<User> op = acting(createdBy);
    if (!op || op->role() > SystemAdministrator || !canAssignRole(op->role(), role))
        return false;
    if (!db()->createUser(username, password, realName, role, op->id(), expireDays))
        return false;
    if (QSharedPointer<User> created = getUserByUsername(username))
        emit userCreated(created);
    return true;
}

bool UserService::createUserFromObject(QSharedPointer<User> user)
{
    if (!user || !validateUsername(user->username()) || getUserByUsername(user->username()))
        return false;
    QSharedPointer<User> op = acting(-1);
    // Imported accounts rank strictly below the importer, whatever its role.
    if (!op || op->role() > SystemAdministrator || user->role() < SuperAdministrator || user->role() > Operator
        || user->role() <= op->role())
        return false;
    return db()->createUserFromObject(user);
}

bool UserService::deleteUser(int userId, int operatorId)
{
    QSharedPointer<User> op = acting(operatorId);
    if (!op || op->role() > SystemAdministrator || userId == op->id()
        || !checkPermission(op->id(), userId, AuditOperation::UserDelete))
        return false;
    QSharedPointer<User> target = getUserById(userId);
    if (!target || !db()->deleteUser(userId))
        return false;
    record(op->id(), op->username(), AuditOperation::UserDelete,
           translate("id_admin_deleted_user").arg(target->username()));
    emit userDeleted(userId);
    return true;
}

bool UserService::setStatus(int userId, int operatorId, int status)
{
    QSharedPointer<User> op = acting(operatorId);
    if (!op || op->role() > SystemAdministrator || userId == op->id()
        || !checkPermission(op->id(), userId, AuditOperation::UserUpdate))
        return false;
    QSharedPointer<User> target = getUserById(userId);
    if (!target || !db()->updateUserStatus(userId, status))
        return false;
    record(op->id(), op->username(), AuditOperation::UserUpdate,
           translate(status == -1 ? "id_admin_disable_user" : "id_admin_enable_user").arg(target->username()));
    return true;
}

bool UserService::disableUser(int userId, int operatorId)
{
    if (!setStatus(userId, operatorId, -1))
        return false;
    emit userDisabled(userId);
    return true;
}

bool UserService::enableUser(int userId, int operatorId)
{
    if (!setStatus(userId, operatorId, 1))
        return false;
    emit userEnabled(userId);
    return true;
}

bool UserService::changePassword(int userId, const QString &oldPassword, const QString &newPassword)
{
    if (!isPasswordStrong(newPassword))
        return false;
    QSharedPointer<User> self = acting(userId); // only one's own password
    if (!self || !db()->verifyPassword(userId, oldPassword) || !db()->updatePassword(userId, newPassword))
        return false;
    record(self->id(), self->username(), AuditOperation::UserChangePassword,
           translate("id_user_changed_pwd").arg(self->username()));
    emit passwordChanged(userId);
    return true;
}

bool UserService::resetPassword(int userId, const QString &newPassword, int operatorId)
{
    if (!isPasswordStrong(newPassword))
        return false;
    QSharedPointer<User> op = acting(operatorId);
    if (!op || op->role() > SystemAdministrator || userId == op->id()
        || !checkPermission(op->id(), userId, AuditOperation::UserResetPassword))
        return false;
    QSharedPointer<User> target = getUserById(userId);
    if (!target || !db()->updatePassword(userId, newPassword))
        return false;
    record(op->id(), op->username(), AuditOperation::UserResetPassword,
           translate("id_admin_reset_pwd_for_user").arg(op->username(), target->username()));
    emit passwordChanged(userId);
    return true;
}

bool UserService::extendUserValidity(int userId, int days, int operatorId)
{
    QSharedPointer<User> op = acting(operatorId);
    QSharedPointer<User> target = getUserById(userId);
    if (!op || !target || op->id() == target->id() || op->role() >= target->role())
        return false;
    if (!db()->updateUserExpireDays(userId, days))
        return false;
    const char *id = db()->hasUserSession(userId) ? "id_extended_active_user_expiry" : "id_updated_inactive_user_expiry";
    record(op->id(), op->username(), AuditOperation::UserOperation,
           translate(id).arg(target->username(), QString::number(days)));
    return true;
}

bool UserService::updateUserRole(int /*operatorRole*/, int userId, int operatorId, int newRole)
{
    QSharedPointer<User> op = acting(operatorId);
    if (!op || op->role() > SystemAdministrator || userId == op->id() || !canAssignRole(op->role(), newRole)
        || !checkPermission(op->id(), userId, AuditOperation::UserUpdate))
        return false;
    QSharedPointer<User> target = getUserById(userId);
    if (!target || !db()->updateUserRole(userId, newRole))
        return false;
    record(op->id(), op->username(), AuditOperation::UserUpdate,
           translate("id_admin_mod_user_perm_to").arg(target->username(), User::roleDisplayName(newRole)));
    return true;
}

bool UserService::updateUiPermissionRoles(const QList<QPair<QString, int>> &roles)
{
    QSharedPointer<User> op = acting(-1);
    if (!op || op->role() > SystemAdministrator) {
        qWarning() << "Access denied: User not logged in or insufficient permissions for UI permissions update";
        return false;
    }
    // Each changed row is recorded in the writing transaction: who, which
    // element, the old and the new least privileged role.
    return db()->updateUiPermissionRoles(roles, [op](const QString &element, int oldRole, int newRole) {
        return db()->logAuditEvent(op->id(), op->username(), AuditOperation::PermissionUpdate,
                                   translate("id_admin_changed_ui_permission")
                                       .arg(element, User::roleDisplayName(oldRole), User::roleDisplayName(newRole)),
                                   QStringLiteral(""));
    });
}

bool UserService::updateUiPermissionRole(const QString &uiElement, int role)
{
    return updateUiPermissionRoles({qMakePair(uiElement, role)});
}

// ---- queries and settings ----------------------------------------------------

QSharedPointer<User> UserService::getUserById(int userId)
{
    const QVariantMap map = db()->getUserById(userId);
    return map.isEmpty() ? QSharedPointer<User>() : QSharedPointer<User>(new User(map));
}

QSharedPointer<User> UserService::getUserByUsername(const QString &username)
{
    return db()->getUserByUsername(username);
}

QList<QSharedPointer<User>> UserService::getAllUsers(int minRole)
{
    QList<QSharedPointer<User>> users;
    for (const QVariantMap &row : db()->getAllUsers()) {
        QSharedPointer<User> user(new User(row));
        if (user->role() >= minRole)
            users << user;
    }
    return users;
}

QList<QSharedPointer<User>> UserService::getUsersWithSessions(int minRole)
{
    QList<QSharedPointer<User>> users;
    for (const QVariantMap &row : db()->getUsersWithSessions()) {
        if (row.value(QStringLiteral("role")).toInt() < minRole)
            continue;
        QSharedPointer<User> user(new User(row));
        user->setProperty("remaining_days", row.value(QStringLiteral("remaining_days")));
        users << user;
    }
    return users;
}

QList<QVariantMap> UserService::getAllUiPermissions()
{
    return db()->getAllUiPermissions();
}

QList<QVariantMap> UserService::getUiPermissionsByRole(int role)
{
    return db()->getUiPermissionsByRole(role);
}

int UserService::getRemainingDays(int userId)
{
    return db()->getRemainingDays(userId);
}

QList<QVariantMap> UserService::getAuditLogs(int page, int pageSize, const QDateTime &start, const QDateTime &end,
                                             const QString &username, const QString &operation)
{
    return db()->getAuditLogs(pageSize, page * pageSize, start, end, username, operation);
}

int UserService::getAuditLogCount(const QDateTime &start, const QDateTime &end, const QString &username,
                                  const QString &operation)
{
    return db()->getAuditLogCount(start, end, username, operation);
}

QList<QVariantMap> UserService::getDataAccessLogs(int page, int pageSize, const QDateTime &start,
                                                  const QDateTime &end, const QString &username,
                                                  const QString &format)
{
    return db()->getDataAccessLogs(pageSize, page * pageSize, start, end, username, format);
}

int UserService::getDataAccessLogCount(const QDateTime &start, const QDateTime &end, const QString &username,
                                       const QString &format)
{
    return db()->getDataAccessLogCount(start, end, username, format);
}

QVariant UserService::getSystemConfig(const QString &key, const QVariant &defaultValue)
{
    return db()->getSystemConfig(key, defaultValue);
}

bool UserService::setSystemConfig(const QString &key, const QVariant &value, const QString &type,
                                  const QString &category, const QString &description, int updatedBy)
{
    if (updatedBy == -1 && s_currentUser)
        updatedBy = s_currentUser->id();
    return db()->setSystemConfig(key, value, type, category, description, updatedBy);
}

// ---- audit data ----------------------------------------------------------------

bool UserService::logUserPhoto(const QString &username, const QString &format, const QString &fileName,
                               const QString &filePath, qint64 fileSize)
{
    if (!s_currentUser)
        return false;
    if (!db()->logDataAccess(username, format, fileName, filePath, fileSize))
        return false;
    record(s_currentUser->id(), username, AuditOperation::UserOperation,
           translate("id_captured_photo").arg(fileName, format.toLower()));
    return true;
}

bool UserService::clearAuditLogs()
{
    QSharedPointer<User> op = acting(-1);
    if (!op || op->role() > SystemAdministrator)
        return false;
    return db()->clearAuditLogs();
}

bool UserService::backupAuditLogs(const QString &filePath, const QList<QVariantMap> &rows)
{
    return AuditBackupFile::write(filePath, rows);
}

bool UserService::validateBackupFile(const QString &filePath)
{
    return AuditBackupFile::validate(filePath);
}

bool UserService::restoreAuditLogs(const QString &filePath, bool clearCurrent)
{
    QSharedPointer<User> op = acting(-1);
    QJsonObject document;
    if (!op || op->role() > SystemAdministrator || !AuditBackupFile::readValidated(filePath, &document))
        return false;
    return db()->restoreAuditLogs(document, clearCurrent);
}
