// Audit backup files: writing, reading and the checks done before any row
// is imported. Log texts are those the program's log readers know.
#include "AuditBackupFile.h"

#include "DatabaseTime.h"
#include "MachineId.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QSaveFile>

namespace {

const QString kMachineId = QStringLiteral("machine_id");
const QString kAuditLogs = QStringLiteral("audit_logs");
const QString kIntegrity = QStringLiteral("integrity");

QByteArray integrityInput(const QJsonObject &document)
{
    QJsonObject signedPart;
    signedPart.insert(kMachineId, document.value(kMachineId));
    signedPart.insert(kAuditLogs, document.value(kAuditLogs));
    return QJsonDocument(signedPart).toJson(QJsonDocument::Compact);
}

// qCompress form: 4-byte big-endian length, then a zlib header (CMF 0x78,
// header check multiple of 31). Checked first so plain JSON is never fed
// to qUncompress, which would trust its first bytes as a length.
bool looksCompressed(const QByteArray &raw)
{
    if (raw.size() < 6)
        return false;
    const quint32 length = (quint32(uchar(raw[0])) << 24) | (quint32(uchar(raw[1])) << 16)
                           | (quint32(uchar(raw[2])) << 8) | quint32(uchar(raw[3]));
    const uint header = (uint(uchar(raw[4])) << 8) | uint(uchar(raw[5]));
    constexpr quint32 kMaxExpanded = 512u * 1024u * 1024u;
    return uchar(raw[4]) == 0x78 && header % 31 == 0 && length <= kMaxExpanded;
}

QJsonValue textValue(const QVariantMap &row, const char *key)
{
    return row.value(QString::fromLatin1(key)).toString();
}

} // namespace

QString AuditBackupFile::integrityCode(const QJsonObject &document)
{
    QString key = processorId();
    if (key.isEmpty())
        key = QStringLiteral("orvant");
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(integrityInput(document), key.toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

bool AuditBackupFile::write(const QString &path, const QList<QVariantMap> &rows)
{
    QJsonArray logs;
    for (const QVariantMap &row : rows) {
        QJsonObject entry;
        entry.insert(QStringLiteral("id"), row.value(QStringLiteral("id")).toInt());
        entry.insert(QStringLiteral("user_id"), row.value(QStringLiteral("user_id")).toInt());
        entry.insert(QStringLiteral("username"), textValue(row, "username"));
        entry.insert(QStringLiteral("operation"), textValue(row, "operation"));
        entry.insert(QStringLiteral("details"), textValue(row, "details"));
        entry.insert(QStringLiteral("ip_address"), textValue(row, "ip_address"));
        const QDateTime time = DatabaseTime::toDateTime(row.value(QStringLiteral("timestamp")));
        entry.insert(QStringLiteral("timestamp"), time.isValid() ? time.toString(Qt::ISODate) : QString(""));
        logs.append(entry);
    }

    QJsonObject document;
    document.insert(QStringLiteral("backup_time"), QDateTime::currentDateTime().toString(Qt::ISODate));
    document.insert(QStringLiteral("backup_type"), QStringLiteral("partial_audit_logs"));
    document.insert(QStringLiteral("record_count"), logs.size());
    document.insert(kMachineId, machineId());
    document.insert(kAuditLogs, logs);
    document.insert(kIntegrity, integrityCode(document));

    // Written to a temporary file first so a failed write never leaves a
    // half backup under the chosen name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug().noquote() << "无法创建备份文件:" << path;
        return false;
    }
    file.write(qCompress(QJsonDocument(document).toJson(QJsonDocument::Compact), 9));
    if (!file.commit()) {
        qDebug().noquote() << "无法创建备份文件:" << path << file.errorString();
        return false;
    }
    qDebug().noquote() << "成功备份" << rows.size() << "条审计日志到:" << path;
    return true;
}

bool AuditBackupFile::read(const QString &path, QJsonObject *document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "无法打开备份文件:" << path;
        return false;
    }
    const QByteArray raw = file.readAll();
    file.close();

    QByteArray data;
    if (looksCompressed(raw))
        data = qUncompress(raw);
    if (data.isEmpty())
        data = raw;

    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject()) {
        qDebug().noquote() << "备份文件格式错误：不是有效的备份数据";
        return false;
    }
    *document = parsed.object();
    return true;
}

bool AuditBackupFile::validate(const QString &path)
{
    QJsonObject document;
    if (!read(path, &document))
        return false;
    if (!document.contains(kMachineId) || !document.contains(kAuditLogs) || !document.value(kAuditLogs).isArray()) {
        qDebug().noquote() << "备份文件格式不正确：缺少必要字段";
        return false;
    }
    const QString current = machineId();
    const QString fileId = document.value(kMachineId).toVariant().toString();
    if (fileId != current) {
        qDebug().noquote() << "备份文件不是在当前机器上创建的，无法还原";
        qDebug().noquote() << "当前机器ID:" << current;
        qDebug().noquote() << "备份机器ID:" << fileId;
        return false;
    }
    if (document.value(kIntegrity).toString() != integrityCode(document)) {
        qDebug().noquote() << "Backup file integrity check failed:" << path;
        return false;
    }
    qDebug().noquote() << "备份文件校验通过";
    return true;
}
