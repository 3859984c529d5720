// DatabaseManager: typed settings in system_configs. A row keeps the type,
// category and description of its first write; later writes change only
// the value, the time and the writer.
#include "DatabaseManager.h"

#include "DatabaseTime.h"

#include <QDebug>
#include <QSqlError>

QVariant DatabaseManager::getSystemConfig(const QString &key, const QVariant &defaultValue)
{
    if (key.isEmpty())
        return defaultValue;
    QSqlQuery query = executeQuery(
        QStringLiteral("SELECT config_value, config_type FROM system_configs WHERE config_key = ?"), {key});
    if (query.lastError().isValid() || !query.next())
        return defaultValue;
    const QString value = query.value(0).toString();
    const QString type = query.value(1).toString();
    if (type == QLatin1String("bool"))
        return value.toLower() == QLatin1String("true");
    if (type == QLatin1String("int"))
        return value.toInt();
    if (type == QLatin1String("double"))
        return value.toDouble();
    return value;
}

bool DatabaseManager::setSystemConfig(const QString &key, const QVariant &value, const QString &type,
                                      const QString &category, const QString &description, int updatedBy)
{
    if (key.isEmpty()) {
        qDebug() << "Config key cannot be empty";
        return false;
    }
    QString text;
    if (type == QLatin1String("bool"))
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (type == QLatin1String("int"))
        text = QString::number(value.toLongLong());
    else if (type == QLatin1String("double"))
        text = QString::number(value.toDouble(), 'g', 6);
    else
        text = value.toString();

    QSqlQuery existing = executeQuery(QStringLiteral("SELECT id FROM system_configs WHERE config_key = ?"), {key});
    if (existing.lastError().isValid()) {
        qDebug().noquote() << "Failed to check existing config:" << existing.lastError().text();
        return false;
    }
    const QString now = DatabaseTime::nowLocalText();
    QSqlQuery write = existing.next()
        ? executeQuery(QStringLiteral("UPDATE system_configs SET config_value = ?, updated_at = ?, updated_by = ? "
                                      "WHERE config_key = ?"),
                       {text, now, updatedBy, key})
        : executeQuery(QStringLiteral("INSERT INTO system_configs (config_key, config_value, config_type, category, "
                                      "description, is_encrypted, created_at, updated_at, updated_by) "
                                      "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                       {key, text, type, category.isEmpty() ? QStringLiteral("general") : category, description,
                        now, now, updatedBy});
    if (write.lastError().isValid()) {
        qDebug().noquote() << "Failed to set system config:" << write.lastError().text();
        return false;
    }
    return true;
}
