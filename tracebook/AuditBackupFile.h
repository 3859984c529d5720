// The audit backup file: compact JSON, compressed in qCompress form (plain
// JSON is read too), carrying the writing computer's machine id and an
// integrity code over the rows so edited or foreign files are refused.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

class AuditBackupFile
{
public:
    // Writes rows (audit-log row maps) to path, replacing the file.
    static bool write(const QString &path, const QList<QVariantMap> &rows);

    // True only for a readable backup written on this computer whose
    // integrity code matches its content.
    static bool validate(const QString &path);

    // Reads and parses a backup file (compressed or plain) without checking
    // where it came from. False with a log line when it is not JSON.
    static bool read(const QString &path, QJsonObject *document);

    // The integrity code over machine id and rows, keyed by this computer's
    // own machine id text.
    static QString integrityCode(const QJsonObject &document);
};
