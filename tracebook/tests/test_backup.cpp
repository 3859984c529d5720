// Tests of the audit backup file and the machine id: the written format
// (compressed and plain), round trips through restore, and refusal of
// foreign, edited, damaged or incomplete files without touching the log, and
// a backup written again on a disk that fills up.
#include "TestSupport.h"

#include "AuditBackupFile.h"
#include "MachineId.h"
#include "testsupport/FileSizeLimit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace TestSupport;

// The temporary folder and the sample rows live for the whole run, while init() gives each test
// function and each data row a new database. Files from an earlier test therefore still lie in the
// folder, and write() with its default name replaces the last backup.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void machineIdDerivation_data();
    void machineIdDerivation();
    void writtenFormat();
    void roundTrip_data();
    void roundTrip();
    void refusedFiles_data();
    void refusedFiles();
    void restoreNeedsAdministrator();
    void secretIsPrivateAndPerInstallation();
    void inflationIsBounded();
    void diskFullKeepsTheOldBackup();

private:
    // Returns the path even when the backup failed, with just a warning, so the calling test fails
    // at its own check of the file.
    QString write(const QList<QVariantMap> &rows, const QString &name = "audit_backup_1.dat");
    QJsonObject readPlain(const QString &path);
    void writeRaw(const QString &path, const QByteArray &bytes);

    QTemporaryDir m_dir;
    QList<QVariantMap> m_rows;
};

// The accented details check that text survives as UTF-8. Times are in the stored form with a
// space, and rise with the id, so user3 is the newest row.
void TestBackup::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (int i = 1; i <= 3; ++i) {
        m_rows << QVariantMap{{"id", i}, {"user_id", 1}, {"username", QString("user%1").arg(i)},
                              {"operation", "user.login"}, {"details", QString("détails %1").arg(i)},
                              {"ip_address", ""}, {"timestamp", QString("2024-04-0%1 08:09:10").arg(i)}};
    }
}

// The log-in is needed because restoring is refused to anyone but an administrator, as
// restoreNeedsAdministrator() shows.
void TestBackup::init()
{
    QVERIFY(freshDatabase());
    QVERIFY(logIn("admin", "pilot725#"));
}

QString TestBackup::write(const QList<QVariantMap> &rows, const QString &name)
{
    const QString path = m_dir.filePath(name);
    UserService service;
    if (!service.backupAuditLogs(path, rows))
        qWarning() << "backup not written" << path;
    return path;
}

// Undoes the compression without any check of machine id or integrity code. Unreadable content
// ends as an empty object, whose missing values then fail the comparisons in the test.
QJsonObject TestBackup::readPlain(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(qUncompress(file.readAll())).object();
}

// Truncates, so shorter content leaves no tail of the old file behind. The file is closed when the
// helper returns, which puts the bytes on disk before the test reads them by path.
void TestBackup::writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// An empty expectedSource means that no id was found and the fallback is due. Empty content means
// that no file is made at all.
void TestBackup::machineIdDerivation_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expectedSource");
    QTest::newRow("id with newline") << QByteArray("0123456789abcdef0123456789abcdef\n") << "0123456789abcdef0123456789abcdef";
    QTest::newRow("first line only") << QByteArray("  first \nsecond\n") << "first";
    QTest::newRow("empty file falls back") << QByteArray("\n") << "";
    QTest::newRow("missing file falls back") << QByteArray() << "";
}

void TestBackup::machineIdDerivation()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expectedSource);
    const QString path = m_dir.filePath("machine-id");
    // The folder is shared by the data rows, so without this the row for a missing file would read
    // the id left by the row before it.
    QFile::remove(path);
    if (!content.isEmpty())
        writeRaw(path, content);
    QCOMPARE(processorId(path), expectedSource);
    const QString id = machineId(path);
    // Without a source the id is a fixed word, not a hash. Otherwise it is the first 16 hex
    // digits, that is 8 bytes, of the SHA-256 of the trimmed first line: "  first " is hashed as
    // "first".
    if (expectedSource.isEmpty()) {
        QCOMPARE(id, QString("orvant"));
    } else {
        QVERIFY(QRegularExpression("^[0-9a-f]{16}$").match(id).hasMatch());
        QCOMPARE(id, QString::fromLatin1(QCryptographicHash::hash(expectedSource.toUtf8(), QCryptographicHash::Sha256).toHex().left(16)));
        QCOMPARE(machineId(path), id);
    }
}

void TestBackup::writtenFormat()
{
    const QString path = write(m_rows);
    // For the user alone, as "audit.db" is; also when it replaces a file.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());
    // Opens the file to group and others first, so the second write shows that a replaced file
    // does not pass its wider permissions on to the new one.
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(write(m_rows), path);
    QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    // qCompress form: big-endian length, then a zlib stream.
    QCOMPARE(uchar(raw.at(4)), uchar(0x78));
    const QByteArray json = qUncompress(raw);
    // The bytes go through uchar because a plain char of 0x80 or more may be negative and would
    // spoil the sum. Bytes 0, 0, 1, 44 give 256 + 44 = 300.
    const quint32 length = (quint32(uchar(raw[0])) << 24) | (quint32(uchar(raw[1])) << 16) | (quint32(uchar(raw[2])) << 8) | uchar(raw[3]);
    QCOMPARE(int(length), json.size());
    QVERIFY(!json.contains('\n')); // compact

    const QJsonObject doc = QJsonDocument::fromJson(json).object();
    QCOMPARE(doc.value("backup_type").toString(), QString("partial_audit_logs"));
    QCOMPARE(doc.value("record_count").toInt(), 3);
    QCOMPARE(doc.value("machine_id").toString(), machineId());
    QVERIFY(QDateTime::fromString(doc.value("backup_time").toString(), Qt::ISODate).isValid());
    // A separate check, since parsing as ISO date would accept a fraction of a second too.
    QVERIFY(!doc.value("backup_time").toString().contains('.'));
    const QJsonObject first = doc.value("audit_logs").toArray().first().toObject();
    QCOMPARE(first.value("id").toInt(), 1);
    QCOMPARE(first.value("username").toString(), QString("user1"));
    QCOMPARE(first.value("details").toString(), QString("détails 1"));
    // The space of the stored form becomes a T in the file; restoring turns it back, which
    // roundTrip() checks.
    QCOMPARE(first.value("timestamp").toString(), QString("2024-04-01T08:09:10"));

    // A row whose time does not convert is written with an empty time; a
    // backup of no rows is valid.
    QVariantMap odd = m_rows.first();
    odd["timestamp"] = "yesterday";
    QCOMPARE(readPlain(write({odd}, "odd.dat")).value("audit_logs").toArray().first().toObject().value("timestamp").toString(),
             QString(""));
    const QString empty = write({}, "empty.dat");
    QCOMPARE(readPlain(empty).value("record_count").toInt(), 0);
    // Valid does not mean restorable: failedRestoreKeepsLog() in TestDatabase expects a restore
    // from an empty array to return false.
    QVERIFY(UserService().validateBackupFile(empty));
    // Missing folders are not created for the caller; the backup is reported as failed.
    QVERIFY(!UserService().backupAuditLogs(m_dir.filePath("no/such/folder/x.dat"), m_rows));
}

void TestBackup::roundTrip_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("replace");
    QTest::newRow("compressed, keep") << false << false;
    QTest::newRow("compressed, replace") << false << true;
    QTest::newRow("plain JSON, keep") << true << false;
}

// The plain case stores the same document uncompressed. It must still validate, so the integrity
// code may cover the content but not the compressed bytes.
void TestBackup::roundTrip()
{
    QFETCH(bool, plain);
    QFETCH(bool, replace);
    QString path = write(m_rows);
    if (plain) {
        const QByteArray json = QJsonDocument(readPlain(path)).toJson(QJsonDocument::Compact);
        path = m_dir.filePath("plain.json");
        writeRaw(path, json);
    }
    UserService service;
    QVERIFY(service.validateBackupFile(path));
    // Taken after the backup, as the log may already hold rows of its own. The totals expected
    // below, 3 or before + 3, also leave no room for a row added by the restore itself.
    const int before = service.getAuditLogCount({}, {}, {}, {});
    QVERIFY(service.restoreAuditLogs(path, replace));
    // In the service the -1 for no limit is the second argument, while DatabaseManager takes it
    // first. The user text "user" matches user1 to user3 but not the rows of "admin".
    const QList<QVariantMap> rows = service.getAuditLogs(0, -1, {}, {}, "user", {});
    QCOMPARE(rows.size(), 3);
    QCOMPARE(service.getAuditLogCount({}, {}, {}, {}), replace ? 3 : before + 3);
    QCOMPARE(rows.first().value("timestamp").toString(), QString("2024-04-03 08:09:10"));
    QCOMPARE(rows.last().value("details").toString(), QString("détails 1"));
}

// Most words change the JSON before it is packed again; "truncate", "garbage" and "empty" replace
// the packed bytes; "othersecret" and "missing" act on the files afterwards.
void TestBackup::refusedFiles_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("foreign machine id") << "machine";
    QTest::newRow("edited row") << "row";
    QTest::newRow("added row") << "addrow";
    QTest::newRow("integrity removed") << "nointegrity";
    QTest::newRow("no audit_logs") << "nologs";
    QTest::newRow("no machine_id") << "nomachine";
    QTest::newRow("truncated stream") << "truncate";
    QTest::newRow("not JSON") << "garbage";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("keyed by the machine id text") << "machinekey";
    QTest::newRow("made by another installation") << "othersecret";
}

void TestBackup::refusedFiles()
{
    QFETCH(QString, damage);
    QString path = write(m_rows);
    QJsonObject doc = readPlain(path);
    QJsonArray logs = doc.value("audit_logs").toArray();
    if (damage == "machine") {
        QString id = doc.value("machine_id").toString();
        // Picks a character that surely differs: '0' becomes '1' and anything else becomes '0'.
        // The length stays the same, so the refusal cannot come from that.
        id[0] = id[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        doc["machine_id"] = id;
    } else if (damage == "row") {
        // Qt's JSON values are copies, so the changed row has to go back into the array and the
        // array back into the document.
        QJsonObject row = logs[0].toObject();
        row["details"] = "forged";
        logs[0] = row;
        doc["audit_logs"] = logs;
    } else if (damage == "addrow") {
        // Repeats a genuine row: every row is authentic by itself, and still the list as a whole
        // must be refused.
        logs.append(logs[0]);
        doc["audit_logs"] = logs;
    } else if (damage == "nointegrity") {
        doc.remove("integrity");
    } else if (damage == "nologs") {
        doc.remove("audit_logs");
    } else if (damage == "nomachine") {
        doc.remove("machine_id");
    } else if (damage == "machinekey") {
        // What anyone who can read /etc/machine-id could compute.
        doc["audit_logs"] = QJsonArray{QJsonObject{{"user_id", 1}, {"username", "ghost"}, {"operation", "user.login"}}};
        // An HMAC-SHA256 of machine id and rows, keyed with the id text itself. It must be
        // refused, so knowing the machine id may not be enough to make a backup.
        QJsonObject signedPart{{"machine_id", doc.value("machine_id")}, {"audit_logs", doc.value("audit_logs")}};
        doc["integrity"] = QString::fromLatin1(
            QMessageAuthenticationCode::hash(QJsonDocument(signedPart).toJson(QJsonDocument::Compact),
                                             processorId().toUtf8(), QCryptographicHash::Sha256)
                .toHex());
    }
    // Opened while the path still holds the untouched backup, because the truncated case cuts
    // those bytes: 4 of length and 36 of the stream remain.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = qCompress(QJsonDocument(doc).toJson(QJsonDocument::Compact), 9);
    if (damage == "truncate")
        bytes = file.readAll().left(40);
    if (damage == "garbage")
        bytes = "this is not a backup";
    if (damage == "empty")
        bytes.clear();
    file.close();
    writeRaw(path, bytes);
    if (damage == "othersecret") {
        // The secret goes twice. The first removal lets write() sign "other.dat" with a new one,
        // the second takes that one away too, so the check below cannot find the key used.
        QFile::remove(AuditBackupFile::secretPath());
        path = write(m_rows, "other.dat");
        QFile::remove(AuditBackupFile::secretPath()); // this installation's secret differs
    }
    if (damage == "missing")
        QFile::remove(path);

    UserService service;
    // Leaves one known row and then restores with replacement, the mode that could lose it. A
    // count of exactly 1 shows that nothing was deleted or added.
    sql("DELETE FROM audit_logs");
    service.auditLogRequested(1, "admin", "user.login", "kept");
    QVERIFY(!service.validateBackupFile(path));
    QVERIFY(!service.restoreAuditLogs(path, true));
    QCOMPARE(service.getAuditLogCount({}, {}, {}, {}), 1);
    QCOMPARE(service.getAuditLogs(0, -1, {}, {}, {}, {}).first().value("details").toString(), QString("kept"));
}

void TestBackup::restoreNeedsAdministrator()
{
    const QString path = write(m_rows);
    UserService service;
    addUser("mgr", 3);
    QVERIFY(logIn("mgr"));
    QVERIFY(!service.restoreAuditLogs(path, true));
    // Clearing the log needs the same right as replacing it; otherwise a manager could empty the
    // log without a backup file.
    QVERIFY(!service.clearAuditLogs());
    QVERIFY(service.getAuditLogCount({}, {}, {}, {}) > 0);
    // An empty user stands for nobody being logged in.
    UserService::setCurrentUser({});
    QVERIFY(!service.restoreAuditLogs(path));
}

void TestBackup::secretIsPrivateAndPerInstallation()
{
    // The backup comes first, since writing one creates the secret if there is none yet.
    const QString path = write(m_rows);
    const QString secretPath = AuditBackupFile::secretPath();
    QVERIFY(QFile::exists(secretPath));
    // Removes the owner's read and write bits and expects nothing to be left, so even an execute
    // bit for the owner fails.
    QCOMPARE(QFile::permissions(secretPath) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
    const QByteArray secret = AuditBackupFile::secret();
    QCOMPARE(secret.size(), 64);
    QCOMPARE(AuditBackupFile::secret(), secret); // kept, not made anew
    QVERIFY(!secret.contains(processorId().toLatin1()));
    QVERIFY(AuditBackupFile::validate(path));
}

void TestBackup::inflationIsBounded()
{
    // 2 MiB of JSON, announcing a tiny size: the limit counts what comes out.
    const QByteArray big = "{\"audit_logs\":[],\"pad\":\"" + QByteArray(2 * 1024 * 1024, 'a') + "\"}";
    QByteArray packed = qCompress(big, 9);
    QVERIFY(packed.size() < 64 * 1024);
    // The announced length is overwritten with 10 while the stream still holds over 2 MiB. The
    // result must be empty below the real size and complete above it, so the announced length may
    // decide neither.
    packed[0] = 0;
    packed[1] = 0;
    packed[2] = 0;
    packed[3] = 10;
    QVERIFY(AuditBackupFile::inflateBounded(packed, 1024 * 1024).isEmpty());
    QCOMPARE(AuditBackupFile::inflateBounded(packed, 4 * 1024 * 1024), big);
    const QString path = m_dir.filePath("bomb.dat");
    writeRaw(path, packed);
    QJsonObject doc;
    QVERIFY(!AuditBackupFile::read(path, &doc, 1024 * 1024));
    // This document has neither machine id nor integrity code, yet read() accepts it. Reading
    // proves nothing about the origin; that is the task of validate().
    QVERIFY(AuditBackupFile::read(path, &doc, 4 * 1024 * 1024));
}

// Runs the second write in a child process with a limit on file size. The write must report
// failure, leave the old backup byte for byte and remove its temporary files.
void TestBackup::diskFullKeepsTheOldBackup()
{
    // Details that do not compress, so the file is large enough to cut.
    QRandomGenerator random(7);
    QList<QVariantMap> rows;
    // The seed is fixed, so every run gives the same text. 60 rows of 40 characters out of 2000
    // carry about 11 bits each, some 3300 bytes, which no compression can take below the 2500
    // checked later.
    for (int i = 1; i <= 60; ++i) {
        QString details;
        for (int c = 0; c < 40; ++c)
            details += QChar(0x4e00 + int(random.bounded(2000)));
        rows << QVariantMap{{"id", i}, {"user_id", 1}, {"username", QString("user%1").arg(i)},
                            {"operation", "user.login"}, {"details", details},
                            {"ip_address", ""}, {"timestamp", "2024-04-01 08:09:10"}};
    }
    // A folder of its own, so the listing at the end can demand that nothing but the backup is in
    // it.
    QDir folder(m_dir.filePath("full"));
    QVERIFY(folder.mkpath("."));
    const QString path = folder.filePath("backup.dat");
    QVERIFY(AuditBackupFile::write(path, rows));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY(before.size() > 2500);

    // The new backup is larger: every limit below cuts it.
    rows << rows.first();
    for (qint64 limit : fileSizeLimits(before.size())) {
        const QString at = QString("limit %1 of %2 bytes").arg(limit).arg(before.size());
        // The lambda returns 1 when write() claims success and 0 when it reports failure. Any
        // other result means that the child ended in another way, so only 0 passes.
        const int result = runUnderFileSizeLimit(rlim_t(limit), [&] { return AuditBackupFile::write(path, rows) ? 1 : 0; });
        QVERIFY2(result == 0, qPrintable(at + QString(": the child ended with %1 (1: reported as written)").arg(result)));
        // Opens the path anew for each limit, so a file put in place of the old one would be seen.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == before, qPrintable(at + ": the old backup changed"));
        file.close();
        // Hidden entries are listed too, so a leftover temporary file is found even if its name
        // starts with a dot.
        QCOMPARE(folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{"backup.dat"});
    }
}

// The moc include below has to stay: the Q_OBJECT class is declared in a .cpp file, and its
// meta-object code gets into the program through that line.
TRACEBOOK_TEST_MAIN(TestBackup)
#include "test_backup.moc"
