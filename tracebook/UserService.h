// The plug-in's operations layer over its database: log-in and sessions,
// the password and user-name rules, the role rules of user administration
// (always checked against the logged-in user), audit records, settings,
// queries and backups. Answers bool and never throws. Instances have no
// state of their own; all share one logged-in user.
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "User.h"

class UserService : public QObject
{
    Q_OBJECT
public:
    static const QString kAutoLoginKey;
    static const QString kLastLoginUserKey;
    static const QString kLastLoginTokenKey;

    explicit UserService(QObject *parent = nullptr);

    // Log-in and session.
    bool login(const QString &username, const QString &password, QSharedPointer<User> &user, QString &errorText);
    // Automatic log-in with the token remembered at the last log-in; needs
    // automatic log-in switched on and the user's session still open.
    bool loginWithToken(const QString &username, const QString &token, QSharedPointer<User> &user,
                        QString &errorText);
    bool logout(int userId);
    static void setCurrentUser(QSharedPointer<User> user);
    static QSharedPointer<User> currentUser();
    // Remembers the user name; with automatic log-in switched on also a
    // fresh random token (kept in a file for the user alone, its SHA-256 in
    // the settings), otherwise any earlier token is retired.
    bool saveLastLogin(const QString &username, int userId);
    bool clearAutoLoginToken(int userId);
    void getLastLogin(QString &username, QString &token);
    bool hasValidSessionToken(int userId);

    // User administration. Operator ids must be the logged-in user's id
    // (or -1 for the logged-in user); rights come from that user's stored role.
    bool createUser(const QString &username, const QString &password, int role, int createdBy, int expireDays,
                    const QString &realName);
    bool createUserFromObject(QSharedPointer<User> user);
    bool deleteUser(int userId, int operatorId);
    bool disableUser(int userId, int operatorId);
    bool enableUser(int userId, int operatorId);
    bool changePassword(int userId, const QString &oldPassword, const QString &newPassword);
    bool resetPassword(int userId, const QString &newPassword, int operatorId);
    bool extendUserValidity(int userId, int days, int operatorId);
    // operatorRole is ignored: the logged-in user's stored role decides.
    bool updateUserRole(int operatorRole, int userId, int operatorId, int newRole);
    bool updateUiPermissionRole(const QString &uiElement, int role);
    // All rows in one transaction, or none; needs role 1 or 2 logged in.
    bool updateUiPermissionRoles(const QList<QPair<QString, int>> &roles);
    bool checkPermission(int operatorId, int targetId, const QString &operation);
    bool hasHigherRole(int userId, int otherId);
    // Role 1 may give any role; others only roles below their own.
    static bool canAssignRole(int operatorRole, int role);
    static bool isPasswordStrong(const QString &password);
    static bool validateUsername(const QString &username);

    // Queries and settings.
    QSharedPointer<User> getUserById(int userId);
    QSharedPointer<User> getUserByUsername(const QString &username);
    QList<QSharedPointer<User>> getAllUsers(int minRole);
    QList<QSharedPointer<User>> getUsersWithSessions(int minRole);
    QList<QVariantMap> getAllUiPermissions();
    QList<QVariantMap> getUiPermissionsByRole(int role);
    int getRemainingDays(int userId);
    QList<QVariantMap> getAuditLogs(int page, int pageSize, const QDateTime &start, const QDateTime &end,
                                    const QString &username, const QString &operation);
    int getAuditLogCount(const QDateTime &start, const QDateTime &end, const QString &username,
                         const QString &operation);
    QList<QVariantMap> getDataAccessLogs(int page, int pageSize, const QDateTime &start, const QDateTime &end,
                                         const QString &username, const QString &format);
    int getDataAccessLogCount(const QDateTime &start, const QDateTime &end, const QString &username,
                              const QString &format);
    QVariant getSystemConfig(const QString &key, const QVariant &defaultValue);
    bool setSystemConfig(const QString &key, const QVariant &value, const QString &type, const QString &category,
                         const QString &description, int updatedBy);

    // Audit data.
    bool logUserPhoto(const QString &username, const QString &format, const QString &fileName,
                      const QString &filePath, qint64 fileSize);
    bool clearAuditLogs();
    bool backupAuditLogs(const QString &filePath, const QList<QVariantMap> &rows);
    bool validateBackupFile(const QString &filePath);
    // Checks the file, then adds its rows; with clearCurrent the log is
    // replaced in the same transaction, so a failure leaves it untouched.
    bool restoreAuditLogs(const QString &filePath, bool clearCurrent = false);

signals:
    void userCreated(QSharedPointer<User> user);
    void userUpdated(QSharedPointer<User> user);
    void userDeleted(int userId);
    void passwordChanged(int userId);
    void userEnabled(int userId);
    void userDisabled(int userId);
    void auditLogRequested(int userId, const QString &username, const QString &operation, const QString &details,
                           const QString &ipAddress = QString());

private:
    // The logged-in user freshly read from the database, when operatorId
    // names that user (or is -1) and the account is not disabled.
    QSharedPointer<User> acting(int operatorId);
    bool completeLogin(QSharedPointer<User> &user, QString &errorText);
    // One audit row per failed log-in, under the account's id when the name
    // has one (0 otherwise); details holds %1 for the name. countAttempt: a
    // password was checked and failed (a try refused during the wait was not).
    void recordLoginFailure(const QString &username, const QString &details, bool countAttempt);
    bool setStatus(int userId, int operatorId, int status);
    void record(int userId, const QString &username, const QString &operation, const QString &details);
};
