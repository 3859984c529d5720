// The one owner of the connection to "audit.db": schema and seed rows,
// accounts and sessions, typed settings, the audit and photo logs and the
// read queries behind the windows. Every statement binds its values.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QPair>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include "PasswordHasher.h"

class User;

class DatabaseManager : public QObject
{
    Q_OBJECT
public:
    // Password of the built-in administrator when the setting below is
    // unset, as "<hash>$<salt>" (the setting's form; a clear text there is
    // taken once and replaced by its hash).
    static const QString kDefaultAdminPasswordHash;
    static const QString kDefaultAdminPasswordKey;

    static DatabaseManager *instance();
    ~DatabaseManager() override;

    // Opens (creating folder and file as needed), creates the schema and
    // writes the seed rows. Runs at every start of the plug-in.
    bool initializeDatabase();
    // The same through a connection of the calling thread, closed again
    // before returning: lets a worker thread do the start's writes.
    static bool prepareInBackground();
    // The connection of the calling thread to a file prepared already.
    bool openDatabase();
    void closeDatabase();
    bool isOpen() const;
    QString databasePath() const;
    QString connectionName() const { return m_db.connectionName(); }

    // Prepares sql, binds values in order and executes once; the caller
    // reads rows or lastError().
    QSqlQuery executeQuery(const QString &sql, const QVariantList &values = QVariantList());
    QSqlQuery prepareQuery(const QString &sql);

    bool createTables();
    bool createDefaultAdmin();
    bool seedUiPermissions();

    // Accounts and sessions.
    int verifyLogin(const QString &username, const QString &password);
    // One failed log-in: its audit row ("user.login", under the account's id
    // or 0) and, when countAttempt, the account's consecutive failures.
    bool recordFailedLogin(const QString &username, const QString &details, bool countAttempt);
    bool createUser(const QString &username, const QString &password, const QString &realName,
                    int role, int createdBy, int expireDays);
    bool createUserFromObject(QSharedPointer<User> user);
    bool deleteUser(int userId);
    bool updatePassword(int userId, const QString &newPassword);
    bool verifyPassword(int userId, const QString &password);
    bool updateUserRole(int userId, int role);
    bool updateUserStatus(int userId, int status);
    bool updateLastLogin(int userId);
    bool updateUserExpireDays(int userId, int days);
    int getRemainingDays(int userId);
    bool createUserSession(int userId, const QString &sessionToken);
    bool logoutUser(int userId);
    bool hasUserSession(int userId);
    bool hasValidSessionToken(int userId);
    int activeSuperAdministratorCount();

    // Typed settings in system_configs.
    QVariant getSystemConfig(const QString &key, const QVariant &defaultValue);
    bool setSystemConfig(const QString &key, const QVariant &value, const QString &type,
                         const QString &category, const QString &description, int updatedBy);

    // Logs.
    bool logDataAccess(const QString &username, const QString &photoFormat,
                       const QString &fileName, const QString &filePath, qint64 fileSize);
    bool clearAuditLogs();
    // Adds the rows of a backup file in one transaction; with clearCurrent
    // the existing rows are deleted in that same transaction, so a failed
    // restore leaves the log as it was. True when at least one row was added.
    bool restoreAuditLogs(const QString &filePath, bool clearCurrent = false);
    // The same with a document already read (and checked) by the caller.
    bool restoreAuditLogs(const QJsonObject &document, bool clearCurrent);
    // Called in the writing transaction for each row whose role changes;
    // false undoes the whole write (a change of rights is never unrecorded).
    using PermissionChangeRecorder = std::function<bool(const QString &uiElement, int oldRole, int newRole)>;
    // Writes every (element, role) pair in one transaction: all or none.
    bool updateUiPermissionRoles(const QList<QPair<QString, int>> &roles,
                                 const PermissionChangeRecorder &recordChange = {});
    bool updateUiPermissionRole(const QString &uiElement, int role);

    // Read queries.
    QList<QVariantMap> getAllUiPermissions();
    QList<QVariantMap> getUiPermissionsByRole(int role);
    QList<QVariantMap> getAllUsers();
    QList<QVariantMap> getUsersWithSessions();
    QSharedPointer<User> getUserByUsername(const QString &username);
    QVariantMap getUserById(int id);

    QList<QVariantMap> getAuditLogs(int limit, int offset, const QDateTime &start,
                                    const QDateTime &end, const QString &username,
                                    const QString &operation);
    int getAuditLogCount(const QDateTime &start, const QDateTime &end, const QString &username,
                         const QString &operation);
    QList<QVariantMap> getDataAccessLogs(int limit, int offset, const QDateTime &start,
                                         const QDateTime &end, const QString &username,
                                         const QString &format);
    int getDataAccessLogCount(const QDateTime &start, const QDateTime &end,
                              const QString &username, const QString &format);

public slots:
    bool logAuditEvent(int userId, const QString &username, const QString &operation,
                       const QString &details = QString(), const QString &ipAddress = QString());

private:
    explicit DatabaseManager(QObject *parent = nullptr);

    bool prepareDatabase();

    PasswordHasher::Stored defaultAdminPassword();
    static PasswordHasher::Stored splitStoredPassword(const QString &value);

    QList<QVariantMap> readRows(QSqlQuery &query);
    QList<QVariantMap> logPage(const QString &base, const QString &fourthCondition, int limit,
                               int offset, const QDateTime &start, const QDateTime &end,
                               const QString &username, const QString &fourth);
    int logCount(const QString &base, const QString &fourthCondition, const QDateTime &start,
                 const QDateTime &end, const QString &username, const QString &fourth);

    QSqlDatabase m_db;
};
