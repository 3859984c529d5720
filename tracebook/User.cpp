// User record: construction from a database row map (absent keys keep the
// defaults) and the role display texts, looked up at each call so they
// follow the current language.
#include "User.h"

#include "DatabaseTime.h"

#include "foundation/TranslationManager.h"

namespace {

// The order is fixed by UserRole: role r finds its id at index r - 1, so SystemAdministrator (2)
// reads index 1. A role added or moved in the enum needs the same change here.
const char *const kRoleIds[] = {"id_super_administrator", "id_system_administrator",
                                "id_operation_manager", "id_operator"};

QString translate(const char *id)
{
    return TranslationManager::instance()->translate(QString::fromLatin1(id));
}

} // namespace

User::User(QObject *parent) : QObject(parent) {}

// Only a missing key keeps a member's default. A key that is present is converted even when its
// value is null, so a null expire_days becomes 0 and not 365.
User::User(const QVariantMap &map, QObject *parent) : QObject(parent)
{
    // Both helpers hold the map by reference, which is enough because they are used only inside
    // this constructor.
    auto has = [&map](const char *key) { return map.contains(QString::fromLatin1(key)); };
    auto value = [&map](const char *key) { return map.value(QString::fromLatin1(key)); };
    if (has("id"))
        m_id = value("id").toInt();
    if (has("username"))
        m_username = value("username").toString();
    if (has("password_hash"))
        m_passwordHash = value("password_hash").toString();
    if (has("salt"))
        m_salt = value("salt").toString();
    if (has("real_name"))
        m_realName = value("real_name").toString();
    if (has("role"))
        m_role = value("role").toInt();
    if (has("status"))
        m_status = value("status").toInt();
    if (has("created_at"))
        m_createdAt = DatabaseTime::toDateTime(value("created_at"));
    if (has("updated_at"))
        m_updatedAt = DatabaseTime::toDateTime(value("updated_at"));
    if (has("last_login"))
        m_lastLogin = DatabaseTime::toDateTime(value("last_login"));
    if (has("login_attempts"))
        m_loginAttempts = value("login_attempts").toInt();
    if (has("created_by"))
        m_createdBy = value("created_by").toInt();
    if (has("expire_days"))
        m_expireDays = value("expire_days").toInt();
}

// The setters change this object only: they emit no signal and write nothing to the database. The
// id has no setter and comes from the row map alone.
void User::setUsername(const QString &username) { if (m_username != username) m_username = username; }
void User::setPasswordHash(const QString &hash) { if (m_passwordHash != hash) m_passwordHash = hash; }
void User::setSalt(const QString &salt) { if (m_salt != salt) m_salt = salt; }
void User::setRealName(const QString &realName) { if (m_realName != realName) m_realName = realName; }
void User::setRole(int role) { if (m_role != role) m_role = role; }
void User::setStatus(int status) { if (m_status != status) m_status = status; }
void User::setCreatedAt(const QDateTime &time) { if (m_createdAt != time) m_createdAt = time; }
void User::setUpdatedAt(const QDateTime &time) { if (m_updatedAt != time) m_updatedAt = time; }
void User::setLastLogin(const QDateTime &time) { if (m_lastLogin != time) m_lastLogin = time; }
void User::setLoginAttempts(int attempts) { if (m_loginAttempts != attempts) m_loginAttempts = attempts; }
void User::setCreatedBy(int userId) { if (m_createdBy != userId) m_createdBy = userId; }
void User::setExpireDays(int days) { if (m_expireDays != days) m_expireDays = days; }

// Keeps the order of kRoleIds, so the text at list index i belongs to role i + 1.
QStringList User::roleDisplayNames()
{
    QStringList names;
    for (const char *id : kRoleIds)
        names << translate(id);
    return names;
}

QString User::roleDisplayName(int role)
{
    // The role is brought into range before it becomes an index: 0 or 7 turns into 4 and reads
    // index 3, never outside the array.
    if (role < SuperAdministrator || role > Operator)
        role = Operator;
    return translate(kRoleIds[role - 1]);
}

int User::roleFromDisplayName(const QString &text)
{
    // The texts are compared in the language current now, so a text fetched before a language
    // switch may no longer match. Role 4 needs no comparison, as it is the fallback below.
    for (int role = SuperAdministrator; role <= OperationManager; ++role) {
        if (text == translate(kRoleIds[role - 1]))
            return role;
    }
    return Operator;
}
