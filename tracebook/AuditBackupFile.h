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

    // Reads and checks a backup in one go (as validate), handing back the
    // document that passed, so nothing can change between check and use.
    static bool readValidated(const QString &path, QJsonObject *document);

    // Reads and parses a backup file (compressed or plain) without checking
    // where it came from. False with a log line when it is not JSON or
    // would expand beyond maxExpandedBytes.
    static bool read(const QString &path, QJsonObject *document, qint64 maxExpandedBytes = kMaxExpandedBytes);

    // The integrity code over machine id and rows, keyed by this
    // installation's secret; empty when there is no secret.
    static QString integrityCode(const QJsonObject &document);

    // The installation's random integrity secret, made at the first call and
    // kept in "backup.key" (mode 0600) in the plug-in's data folder.
    static QByteArray secret();
    static QString secretPath();

    // Largest backup content accepted after decompression.
    static constexpr qint64 kMaxExpandedBytes = 256LL * 1024 * 1024;

    // Inflates qCompress data, stopping as soon as the output would pass
    // maxBytes. Empty on any error or when over the limit.
    static QByteArray inflateBounded(const QByteArray &compressed, qint64 maxBytes);
};
