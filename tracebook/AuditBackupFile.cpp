// Audit backup files: writing, reading and the checks done before any row
// is imported. Log texts are those the program's log readers know.
#include "AuditBackupFile.h"

#include "DatabaseTime.h"
#include "MachineId.h"
#include "PasswordHasher.h"
#include "PrivateFile.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <zlib.h>

namespace {

// Turns audit-log rows into a compressed JSON document sealed with a keyed code, and takes one
// back only when machine id and code both match. On the way out, write builds the document, has
// integrityCode seal it and hands the compressed bytes to PrivateFile. On the way back, read
// bounds, inflates and parses the file, then readValidated recomputes the code from the parsed
// values. Both directions use the key that secret keeps on disk, so a backup validates only while
// that key stays the same.
const QString kMachineId = QStringLiteral("machine_id");
const QString kAuditLogs = QStringLiteral("audit_logs");
const QString kIntegrity = QStringLiteral("integrity");

// Copies only the two covered members, so the integrity member can be added afterwards without
// changing the result. QJsonObject keeps its keys sorted and the output is compact, so equal
// values give equal bytes whatever the spacing or key order in the file.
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
    // Four length bytes plus two header bytes. A zlib header of 78 DA passes: 0x78DA is 30938 = 31
    // * 998.
    if (raw.size() < 6)
        return false;
    const quint32 length = (quint32(uchar(raw[0])) << 24) | (quint32(uchar(raw[1])) << 16)
                           | (quint32(uchar(raw[2])) << 8) | quint32(uchar(raw[3]));
    const uint header = (uint(uchar(raw[4])) << 8) | uint(uchar(raw[5]));
    Q_UNUSED(length)
    return uchar(raw[4]) == 0x78 && header % 31 == 0;
}

QJsonValue textValue(const QVariantMap &row, const char *key)
{
    return row.value(QString::fromLatin1(key)).toString();
}

} // namespace

QString AuditBackupFile::secretPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/backup.key");
}

// Returns the hex text itself, not the 32 bytes it encodes; that text is the HMAC key, so decoding
// it here would invalidate existing backups. Validation comes here too, so checking a file can
// create the key when none is stored.
QByteArray AuditBackupFile::secret()
{
    const QString path = secretPath();
    const QByteArray stored = PrivateFile::read(path, 256).trimmed();
    // fromHex skips characters that are not hex digits, so the length alone is not enough: 64
    // characters with two stray ones decode to 31 bytes and are rejected.
    if (stored.size() == 64 && QByteArray::fromHex(stored).size() == 32)
        return stored;
    if (!stored.isEmpty() || QFile::exists(path))
        qWarning().noquote() << "Backup secret unreadable, a new one is made:" << path;
    const QString fresh = PasswordHasher::randomHex(32);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The folder has to exist before the file is written. A key that could not be stored is not
    // handed out, since later calls could not check a code made with it.
    if (fresh.isEmpty() || !PrivateFile::makeFolder(folder) || !PrivateFile::write(path, fresh.toLatin1())) {
        qWarning().noquote() << "Backup secret cannot be stored:" << path;
        return QByteArray();
    }
    return fresh.toLatin1();
}

QString AuditBackupFile::integrityCode(const QJsonObject &document)
{
    const QByteArray key = secret();
    if (key.isEmpty())
        return QString();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(integrityInput(document), key, QCryptographicHash::Sha256).toHex());
}

QByteArray AuditBackupFile::inflateBounded(const QByteArray &compressed, qint64 maxBytes)
{
    if (compressed.size() <= 4)
        return QByteArray();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    // Skips the 4-byte length in front of the zlib data. The cast only satisfies zlib's non-const
    // pointer; inflate does not write to its input.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData() + 4));
    stream.avail_in = uInt(compressed.size() - 4);
    QByteArray out;
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        const qint64 produced = qint64(sizeof(chunk) - stream.avail_out);
        // Checked before appending, so out never exceeds maxBytes, whatever length the file
        // announces. With maxBytes 100000, a first full chunk of 65536 is kept and a second,
        // making 131072, is refused.
        if (out.size() + produced > maxBytes) {
            inflateEnd(&stream);
            qWarning().noquote() << "Backup content larger than" << maxBytes << "bytes, refused";
            return QByteArray();
        }
        out.append(chunk, int(produced));
        if (produced == 0 && stream.avail_in == 0 && status == Z_OK)
            break; // truncated stream: no more input, no progress
    }
    inflateEnd(&stream);
    // Output of a stream that stopped before its end is dropped. Validly compressed empty content
    // also gives an empty array, which read treats as an error.
    return status == Z_STREAM_END ? out : QByteArray();
}

bool AuditBackupFile::write(const QString &path, const QList<QVariantMap> &rows)
{
    QJsonArray logs;
    for (const QVariantMap &row : rows) {
        QJsonObject entry;
        // Missing columns become 0 or an empty string, so each entry carries the same seven keys.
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

    // Comes after the machine id and rows are inserted, because the code covers them. Without a
    // secret, nothing is written to path.
    const QString code = integrityCode(document);
    if (code.isEmpty()) {
        qDebug().noquote() << "无法创建备份文件:" << path;
        return false;
    }
    document.insert(kIntegrity, code);

    // Through a temporary file, so a failed write never leaves a half backup
    // under the chosen name; for the user alone, as the audit database is.
    if (!PrivateFile::write(path, qCompress(QJsonDocument(document).toJson(QJsonDocument::Compact), 9))) {
        qDebug().noquote() << "无法创建备份文件:" << path;
        return false;
    }
    qDebug().noquote() << "成功备份" << rows.size() << "条审计日志到:" << path;
    return true;
}

bool AuditBackupFile::read(const QString &path, QJsonObject *document, qint64 maxExpandedBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "无法打开备份文件:" << path;
        return false;
    }
    // Limits memory before readAll; for plain JSON, which is not inflated, this is the only size
    // check.
    if (file.size() > maxExpandedBytes) {
        qDebug().noquote() << "备份文件格式错误：不是有效的备份数据";
        return false;
    }
    const QByteArray raw = file.readAll();
    file.close();

    QByteArray data;
    if (looksCompressed(raw)) {
        data = inflateBounded(raw, maxExpandedBytes);
        if (data.isEmpty()) {
            qDebug().noquote() << "备份文件格式错误：不是有效的备份数据";
            return false;
        }
    } else {
        data = raw;
    }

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
    return readValidated(path, &document);
}

bool AuditBackupFile::readValidated(const QString &path, QJsonObject *result)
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
    // Tested before the code, so a backup from another computer gets its own message instead of a
    // general integrity failure.
    if (fileId != current) {
        qDebug().noquote() << "备份文件不是在当前机器上创建的，无法还原";
        qDebug().noquote() << "当前机器ID:" << current;
        qDebug().noquote() << "备份机器ID:" << fileId;
        return false;
    }
    const QString expected = integrityCode(document);
    const QString given = document.value(kIntegrity).toString();
    // The empty test keeps two empty strings from counting as a match. Sizes must agree before
    // CRYPTO_memcmp, which reads expected.size() bytes from both buffers; toLatin1 gives one byte
    // per character. A missing integrity member reads as an empty string and fails on size.
    if (expected.isEmpty() || given.size() != expected.size()
        || CRYPTO_memcmp(given.toLatin1().constData(), expected.toLatin1().constData(), size_t(expected.size())) != 0) {
        qDebug().noquote() << "Backup file integrity check failed:" << path;
        return false;
    }
    qDebug().noquote() << "备份文件校验通过";
    *result = document;
    return true;
}
