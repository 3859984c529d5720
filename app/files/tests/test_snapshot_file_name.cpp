// The snapshot file-name rule: fresh defaults, auto index with the folder
// search, starting numbers, digit growth, code naming, time-lapse names,
// duplicate suffixes (disk and open tabs), capture numbering, codes made
// fit to be file names, and the recording names.
#include "files/SnapshotFileName.h"

#include "foundation/SettingIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

const QDateTime Moment(QDate(2024, 1, 5), QTime(10, 11, 12));

} // namespace

class SnapshotFileNameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void freshInstallationNamesByTimeStamp();
    void autoIndexContinuesAfterTheFolder();
    void autoIndexSearchesTheSaveFolderNotTheDay();
    void autoIndexGrowsItsDigits();
    void startingNumber();
    void codeNaming();
    void timeLapseUsesTimeStampsForCodes();
    void duplicates_data();
    void duplicates();
    void captureNumbering();
    void codesStayInTheFolder_data();
    void codesStayInTheFolder();
    void recordingNames_data();
    void recordingNames();

private:
    QTemporaryDir m_dir;
    void setNaming(int saveType, const QString &prefix = QString(), int format = 0);
};

void SnapshotFileNameTest::init()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty::QuickSavePath, m_dir.path());
    s->setSnapProperty(SnapProperty::SubFolder, QString());
    s->setSnapProperty(SnapProperty::AutoNumberingDigits, 4);
    s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, false);
    s->setSnapProperty(SnapProperty::DuplicateFileNamingFormat, 2);
    s->setSnapProperty(SnapProperty::TimeNamingFormatIndex, 0);
    setNaming(1);
}

void SnapshotFileNameTest::setNaming(int saveType, const QString &prefix, int format)
{
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty::SaveType, saveType);
    s->setDrawProperty(DrawProperty::PrefixData, prefix);
    s->setDrawProperty(DrawProperty::PhotoFormat, format);
}

void SnapshotFileNameTest::freshInstallationNamesByTimeStamp()
{
    SnapshotFileName rule;
    QCOMPARE(rule.compose(false, {}, Moment), m_dir.path() + QStringLiteral("/2024-01-05-10-11-12.jpg"));
    setNaming(5); // bit 0 wins over bit 2
    QCOMPARE(rule.compose(false, {}, Moment), m_dir.path() + QStringLiteral("/2024-01-05-10-11-12.jpg"));
}

void SnapshotFileNameTest::autoIndexContinuesAfterTheFolder()
{
    for (const char *name : {"0001.jpg", "0007.jpg", "00009.jpg", "a0009.jpg"})
        touch(m_dir.path() + QLatin1Char('/') + QLatin1String(name));
    setNaming(4);
    SnapshotFileName rule;
    QCOMPARE(QFileInfo(rule.compose(false, {}, Moment)).fileName(), QStringLiteral("0008.jpg"));
    QCOMPARE(QFileInfo(rule.compose(false, {}, Moment)).fileName(), QStringLiteral("0009.jpg"));
}

void SnapshotFileNameTest::autoIndexSearchesTheSaveFolderNotTheDay()
{
    SettingIni::instance()->setSnapProperty(SnapProperty::SubFolder, QStringLiteral("yyyy-MM-dd"));
    touch(m_dir.path() + QStringLiteral("/2024-01-05/0001.jpg"));
    setNaming(4);
    SnapshotFileName rule;
    const QString path = rule.compose(false, {}, Moment);
    QCOMPARE(path, m_dir.path() + QStringLiteral("/2024-01-05/0001(1).jpg"));
}

void SnapshotFileNameTest::autoIndexGrowsItsDigits()
{
    touch(m_dir.path() + QStringLiteral("/9999.jpg"));
    setNaming(4);
    SnapshotFileName rule;
    QCOMPARE(QFileInfo(rule.compose(false, {}, Moment)).fileName(), QStringLiteral("10000.jpg"));
    QVariant digits;
    SettingIni::instance()->getSnapProperty(SnapProperty::AutoNumberingDigits, digits);
    QCOMPARE(digits.toInt(), 5);
}

void SnapshotFileNameTest::startingNumber()
{
    SettingIni *s = SettingIni::instance();
    s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, true);
    s->setSnapProperty(SnapProperty::SnapStartingNumber, 41);
    setNaming(4, QStringLiteral("p"), 3);
    SnapshotFileName rule;
    QCOMPARE(QFileInfo(rule.compose(false, {}, Moment)).fileName(), QStringLiteral("p0041.png"));
    QVariant next;
    s->getSnapProperty(SnapProperty::SnapStartingNumber, next);
    QCOMPARE(next.toInt(), 42);

    s->setSnapProperty(SnapProperty::SnapStartingNumber, 999999);
    QCOMPARE(QFileInfo(rule.compose(false, {}, Moment)).fileName(), QStringLiteral("p999999.png"));
    QCOMPARE(QFileInfo(rule.compose(false, {}, Moment)).fileName(), QStringLiteral("p999999.png"));
    s->getSnapProperty(SnapProperty::SnapStartingNumber, next);
    QCOMPARE(next.toInt(), 999999);
}

void SnapshotFileNameTest::codeNaming()
{
    setNaming(8, QString(), 3);
    SnapshotFileName rule;
    QVERIFY(rule.compose(false, {}, Moment).isEmpty()); // no pending code
    rule.setPendingCode(QStringLiteral("A12"));
    QCOMPARE(rule.compose(false, {}, Moment), m_dir.path() + QStringLiteral("/A12.png"));
    QVERIFY(rule.pendingCode().isEmpty());
    setNaming(0);
    QVERIFY(rule.compose(false, {}, Moment).isEmpty());
}

void SnapshotFileNameTest::timeLapseUsesTimeStampsForCodes()
{
    setNaming(8);
    SnapshotFileName rule;
    rule.setPendingCode(QStringLiteral("B7"));
    QCOMPARE(QFileInfo(rule.compose(true, {}, Moment)).fileName(), QStringLiteral("2024-01-05-10-11-12.jpg"));
    QCOMPARE(rule.pendingCode(), QStringLiteral("B7"));
}

void SnapshotFileNameTest::duplicates_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QString>("openTab");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 2 << QStringList() << QString() << "x.jpg";
    QTest::newRow("brackets") << 2 << QStringList{"x.jpg"} << QString() << "x(1).jpg";
    QTest::newRow("dash") << 0 << QStringList{"x.jpg", "x-1.jpg"} << QString() << "x-2.jpg";
    QTest::newRow("underscore and a tab") << 1 << QStringList{"x.jpg", "x_1.jpg"} << "x_2.jpg" << "x_3.jpg";
    QTest::newRow("outside the range") << 9 << QStringList{"x.jpg"} << QString() << "x(1).jpg";
}

void SnapshotFileNameTest::duplicates()
{
    QFETCH(int, format);
    QFETCH(QStringList, onDisk);
    QFETCH(QString, openTab);
    QFETCH(QString, expected);
    for (const QString &name : onDisk)
        touch(m_dir.path() + QLatin1Char('/') + name);
    SettingIni::instance()->setSnapProperty(SnapProperty::DuplicateFileNamingFormat, format);
    setNaming(2, QStringLiteral("x")); // prefix only
    SnapshotFileName rule;
    const QString path = rule.compose(false, [&openTab](const QString &name) { return name == openTab; }, Moment);
    QCOMPARE(QFileInfo(path).fileName(), expected);
}

void SnapshotFileNameTest::captureNumbering()
{
    const QString folder = m_dir.path() + QStringLiteral("/captures");
    QCOMPARE(nextCaptureNumber(folder), QStringLiteral("capture00000.jpg")); // missing folder
    for (const char *name : {"capture00000.jpg", "capture00010.jpg", "photo_12345.jpg"})
        touch(folder + QLatin1Char('/') + QLatin1String(name));
    QCOMPARE(nextCaptureNumber(folder), QStringLiteral("capture00011.jpg"));
    touch(folder + QStringLiteral("/abcdefg00500.jpg"));
    QCOMPARE(nextCaptureNumber(folder), QStringLiteral("capture00501.jpg"));
    touch(folder + QStringLiteral("/capture99999.jpg"));
    QVERIFY(nextCaptureNumber(folder).isEmpty());
}

void SnapshotFileNameTest::codesStayInTheFolder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "LOT-42 A" << "LOT-42 A.jpg";
    QTest::newRow("parent folder") << "../../etc/x" << "____etc_x.jpg";
    QTest::newRow("absolute") << "/tmp/evil" << "_tmp_evil.jpg";
    QTest::newRow("backslashes") << "..\\..\\win" << "____win.jpg";
    QTest::newRow("dots only") << ".." << "_.jpg";
    QTest::newRow("three dots") << "..." << "_..jpg";
    QTest::newRow("control characters") << QString("a\tb\nc") + QChar(0x7f) << "a_b_c_.jpg";
    QTest::newRow("unicode kept") << QString::fromUtf8("\xe6\xa0\xb7\xe5\x93\x81") << QString::fromUtf8("\xe6\xa0\xb7\xe5\x93\x81.jpg");
}

void SnapshotFileNameTest::codesStayInTheFolder()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    setNaming(0);
    SnapshotFileName rule;
    rule.setPendingCode(code);
    const QString path = rule.compose(false, {}, Moment);
    QVERIFY(!rule.nameLeftFolder());
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_dir.path()).absoluteFilePath());
    QCOMPARE(QFileInfo(path).fileName(), expected);
}

void SnapshotFileNameTest::recordingNames_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("saveType");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QString>("expected");
    QTest::newRow("defaults") << 0 << 1 << "" << QStringList() << "2024-01-05-10-11-12.mp4";
    QTest::newRow("avi") << 1 << 1 << "rec" << QStringList() << "rec2024-01-05-10-11-12.avi";
    QTest::newRow("other format") << 7 << 1 << "" << QStringList() << "2024-01-05-10-11-12.mp4";
    QTest::newRow("auto index") << 0 << 4 << "rec" << QStringList{"rec0003.mp4", "rec12.mp4", "rec0009.avi"}
                                << "rec0004.mp4";
    QTest::newRow("time stamp taken") << 0 << 1 << "" << QStringList{"2024-01-05-10-11-12.mp4"}
                                      << "2024-01-05-10-11-12(1).mp4";
    QTest::newRow("prefix only, taken twice") << 0 << 0 << "rec" << QStringList{"rec.mp4", "rec(1).mp4"}
                                              << "rec(2).mp4";
}

void SnapshotFileNameTest::recordingNames()
{
    QFETCH(int, format);
    QFETCH(int, saveType);
    QFETCH(QString, prefix);
    QFETCH(QStringList, onDisk);
    QFETCH(QString, expected);
    const QString folder = m_dir.path() + QStringLiteral("/videos");
    for (const QString &name : onDisk)
        touch(folder + QLatin1Char('/') + name);
    SettingIni *s = SettingIni::instance();
    s->setRecordProperty(RecordProperty::SavePath, folder);
    s->setRecordProperty(RecordProperty::FileFormat, format);
    s->setRecordProperty(RecordProperty::SaveTypeVideo, saveType);
    s->setRecordProperty(RecordProperty::PrefixDataVideo, prefix);
    s->setRecordProperty(RecordProperty::AutoNumberingDigits, 4);
    s->setRecordProperty(RecordProperty::TimeNamingFormatIndex, 0);
    const QString path = composeRecordingFileName(Moment);
    QCOMPARE(path, folder + QLatin1Char('/') + expected);
    QVERIFY(QFileInfo(folder).isDir());
}

QTEST_MAIN(SnapshotFileNameTest)
#include "test_snapshot_file_name.moc"
