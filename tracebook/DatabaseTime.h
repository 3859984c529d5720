// The text forms of time in the audit database, in one place: local time
// written by the plug-in and UTC time in SQLite's CURRENT_TIMESTAMP form,
// both "yyyy-MM-dd hh:mm:ss" so stored and bound texts compare as text.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace DatabaseTime {

const QString kFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Local time as stored in the log and account columns.
inline QString localText(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(kFormat) : QString();
}

inline QString nowLocalText()
{
    return QDateTime::currentDateTime().toString(kFormat);
}

// UTC text comparable with CURRENT_TIMESTAMP (session expiry).
inline QString utcText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(kFormat) : QString();
}

// A bound value for a local-time column: the text, or NULL when invalid.
inline QVariant localValue(const QDateTime &time)
{
    return time.isValid() ? QVariant(localText(time)) : QVariant(QVariant::String);
}

// Reads a stored local time (our text form, or ISO 8601 with a "T").
inline QDateTime toDateTime(const QVariant &value)
{
    if (value.isNull())
        return QDateTime();
    if (value.type() == QVariant::DateTime)
        return value.toDateTime();
    const QString text = value.toString().trimmed();
    QDateTime time = QDateTime::fromString(text, kFormat);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    return time;
}

// Reads a stored UTC time (session expiry) as a UTC date-time.
inline QDateTime fromUtcText(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    QDateTime time = QDateTime::fromString(text, kFormat);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (time.isValid())
        time.setTimeSpec(Qt::UTC);
    return time;
}

} // namespace DatabaseTime
