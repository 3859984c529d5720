// In-memory form of one account row (identity, password hash, role,
// status, times, validity) and the four roles with their display texts.
// Always handled through QSharedPointer<User>.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

enum UserRole {
    SuperAdministrator = 1,
    SystemAdministrator = 2,
    OperationManager = 3,
    Operator = 4
};

class User : public QObject
{
    Q_OBJECT
public:
    explicit User(QObject *parent = nullptr);
    explicit User(const QVariantMap &map, QObject *parent = nullptr);

    int id() const { return m_id; }
    QString username() const { return m_username; }
    QString passwordHash() const { return m_passwordHash; }
    QString salt() const { return m_salt; }
    QString realName() const { return m_realName; }
    int role() const { return m_role; }
    int status() const { return m_status; }
    QDateTime createdAt() const { return m_createdAt; }
    QDateTime updatedAt() const { return m_updatedAt; }
    QDateTime lastLogin() const { return m_lastLogin; }
    int loginAttempts() const { return m_loginAttempts; }
    int createdBy() const { return m_createdBy; }
    int expireDays() const { return m_expireDays; }

    void setUsername(const QString &username);
    void setPasswordHash(const QString &hash);
    void setSalt(const QString &salt);
    void setRealName(const QString &realName);
    void setRole(int role);
    void setStatus(int status);
    void setCreatedAt(const QDateTime &time);
    void setUpdatedAt(const QDateTime &time);
    void setLastLogin(const QDateTime &time);
    void setLoginAttempts(int attempts);
    void setCreatedBy(int userId);
    void setExpireDays(int days);

    // Display texts of roles 1..4 in the current language.
    static QStringList roleDisplayNames();
    // Roles outside 1..4 show as Operator.
    static QString roleDisplayName(int role);
    // The role whose current display text equals text; anything else is 4.
    static int roleFromDisplayName(const QString &text);

private:
    int m_id = -1;
    QString m_username;
    QString m_passwordHash;
    QString m_salt;
    QString m_realName;
    int m_role = Operator;
    int m_status = 1;
    QDateTime m_createdAt;
    QDateTime m_updatedAt;
    QDateTime m_lastLogin;
    int m_loginAttempts = 0;
    int m_createdBy = -1;
    int m_expireDays = 365;
};

Q_DECLARE_METATYPE(QSharedPointer<User>)
