// Calibration export file: exact byte layout, round trips, the header checks,
// and damaged or hostile files that must fail without touching the caller's
// list or the stored calibrations.
#include "foundation/SettingIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "foundation/CalibrateData.h"

namespace {

// Checks the calibration export file byte by byte, in both directions. Small builders put together
// headers and one record by hand, so the expected bytes do not come from the exporter, and damaged
// files are made by cutting or patching them. The tests run a SettingIni store on one data folder
// and mostly one export path; init() clears both, because the temporary folder around them lasts
// for the whole run. Where an import must fail, the caller's list is checked afterwards as well.
QByteArray int32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, reinterpret_cast<uchar *>(b.data()));
    return b;
}

// Twelve bytes: three little-endian 32-bit numbers. Version 1 and type 1 are the accepted values,
// so header(1, 2, 1) announces two records.
QByteArray header(qint32 version, qint32 count, qint32 type)
{
    return int32(version) + int32(count) + int32(type);
}

// The fractions 1.5 and 0.25 are exact in binary, so their bytes can be written down without
// rounding. Fields that the file does not carry keep their defaults here; otherwise the record
// would not equal its imported copy.
CalibrateData sample()
{
    CalibrateData d;
    d.name = "Ab";
    d.length = 1.5;
    d.unit = "mm";
    d.real = 0.25;
    d.pixel = 2;
    d.scaleColor = QColor(1, 2, 3, 128);
    d.scaleLineWidth = 4;
    d.scaleTextSize = 13;
    d.scaleCurrentLength = "1mm";
    d.scaleDecimalPrecision = 2;
    return d;
}

// sample() as written by hand from the file layout.
QByteArray sampleBytes()
{
    // A text is a 32-bit byte count followed by its bytes, with no terminator. Doubles are
    // little-endian too: 1.5 is 0x3ff8000000000000 and so ends in f83f. Alpha 128 is the 80 that
    // closes the colour. Any change to sample() has to be repeated here.
    return QByteArray::fromHex("02000000" "4162"         // name "Ab"
                               "00000000"                // magnification ""
                               "000000000000f83f"        // length 1.5
                               "02000000" "6d6d"         // unit "mm"
                               "000000000000d03f"        // real 0.25
                               "0000000000000040"        // pixel 2
                               "00000000"                // resolution ""
                               "01020380"                // colour r g b a
                               "04000000"                // line width 4
                               "0d000000"                // text size 13
                               "03000000" "316d6d"       // current length "1mm"
                               "02000000");              // decimal precision 2
}

} // namespace

class CalibrationFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString dataFolder() const { return m_dir.path() + "/data"; }
    QString filePath() const { return m_dir.path() + "/list.cali"; }

    // An unreadable file gives the same empty result as an empty one, so callers compare with
    // bytes that are not empty.
    QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }
    void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

private Q_SLOTS:
    void init()
    {
        // The store goes too: damagedFilesFailCleanly() adds a calibration in each row and expects
        // to find exactly one.
        QDir(dataFolder()).removeRecursively();
        QFile::remove(filePath());
    }

    void exportWritesTheExactLayout()
    {
        SettingIni store(dataFolder(), m_dir.path());
        QVERIFY(store.exportCalibrations(filePath(), {sample()}));
        // Compared as hex so that a mismatch prints readably.
        QCOMPARE(fileBytes(filePath()).toHex(), (header(1, 1, 1) + sampleBytes()).toHex());
    }

    void emptyListIsTwelveBytesAndImportsEmpty()
    {
        SettingIni store(dataFolder(), m_dir.path());
        QVERIFY(store.exportCalibrations(filePath(), {}));
        QCOMPARE(fileBytes(filePath()), header(1, 0, 1));
        // The list starts with an entry to show that an import replaces the contents instead of
        // appending.
        QList<CalibrateData> list = {sample()};
        QVERIFY(store.importCalibrations(filePath(), list));
        QVERIFY(list.isEmpty());
    }

    void roundTripKeepsExportedFieldsAndDefaultsTheRest()
    {
        SettingIni store(dataFolder(), m_dir.path());
        CalibrateData greek = sample();
        greek.name = QString::fromUtf8("αβγ");
        greek.magnification = "10X";
        greek.resolution = "2592x1944";
        // The font family is not part of the file, so it comes back as the default, Arial.
        greek.scaleFontFamily = "Courier";
        CalibrateData lens = sample();
        // The objective fields are not exported either, which is why this record returns equal to
        // a plain sample().
        lens.isNosepiece = true;
        lens.af = 300;
        lens.nosepieceSlot = 4;
        lens.delta = 12;
        QVERIFY(store.exportCalibrations(filePath(), {greek, lens}));

        // The name's count is its UTF-8 length: three letters, six bytes.
        QCOMPARE(fileBytes(filePath()).mid(12, 10), int32(6) + QString::fromUtf8("αβγ").toUtf8());

        QList<CalibrateData> list;
        QVERIFY(store.importCalibrations(filePath(), list));
        QCOMPARE(list.size(), 2);
        CalibrateData expectedGreek = greek;
        expectedGreek.scaleFontFamily = "Arial";
        QCOMPARE(list[0], expectedGreek);
        QCOMPARE(list[0].scaleColor.alpha(), 128);
        QCOMPARE(list[1], sample()); // an objective comes back as an ordinary calibration
        QCOMPARE(list[1].af, -1);
        QCOMPARE(list[1].isNosepiece, false);
    }

    // Records as small as the layout allows (empty texts) must still import:
    // the size check before reading may not count more bytes than a record needs.
    void smallRecordsRoundTripByteExact_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        QTest::newRow("one named A") << 1 << "A";
        QTest::newRow("one all empty") << 1 << "";
        QTest::newRow("two named A") << 2 << "A";
        QTest::newRow("5000 all empty") << 5000 << "";
        QTest::newRow("5000 named A") << 5000 << "A";
    }
    void smallRecordsRoundTripByteExact()
    {
        QFETCH(int, count);
        QFETCH(QString, name);
        SettingIni store(dataFolder(), m_dir.path());
        QList<CalibrateData> exported;
        for (int i = 0; i < count; ++i) {
            CalibrateData d;
            d.name = name; // every other text stays empty
            // A different number in each record reveals any that are lost, repeated or out of
            // order.
            d.scaleDecimalPrecision = i;
            exported.append(d);
        }
        QVERIFY(store.exportCalibrations(filePath(), exported));
        const QByteArray first = fileBytes(filePath());
        // A record without text takes 60 bytes: five text counts (20), three doubles (24), the
        // colour (4) and three more numbers (12). Two records named A give 12 + 2 * 61 = 134.
        QCOMPARE(first.size(), 12 + count * (60 + name.toUtf8().size()));

        QList<CalibrateData> imported;
        QVERIFY(store.importCalibrations(filePath(), imported));
        QCOMPARE(imported, exported);

        const QString again = m_dir.path() + "/again.cali";
        // A second export also catches a field that the import alters but the comparison ignores.
        QVERIFY(store.exportCalibrations(again, imported));
        QCOMPARE(fileBytes(again), first);
    }

    void exportReplacesAnEarlierFile()
    {
        SettingIni store(dataFolder(), m_dir.path());
        // Longer than the twelve bytes that follow, so an overwrite without truncation would leave
        // a tail of x.
        writeBytes(filePath(), QByteArray(500, 'x'));
        QVERIFY(store.exportCalibrations(filePath(), {}));
        QCOMPARE(fileBytes(filePath()), header(1, 0, 1));
    }

    void exportThatCannotWriteFails()
    {
        SettingIni store(dataFolder(), m_dir.path());
        // Has to be announced before the call; the test also fails if the message never comes.
        QTest::ignoreMessage(QtWarningMsg, "Unable to open file for writing");
        QVERIFY(!store.exportCalibrations(m_dir.path() + "/no/such/folder/list.cali", {sample()}));
        // A folder in the file's place cannot be replaced either.
        QDir().mkpath(filePath());
        // Accepts any warning that is not empty, since the wording is not fixed for this case.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("."));
        QVERIFY(!store.exportCalibrations(filePath(), {sample()}));
        QVERIFY(QFileInfo(filePath()).isDir());
        // init() uses QFile::remove(), which does not delete folders, so the folder has to go here
        // or it would block the next tests.
        QDir(filePath()).removeRecursively();
    }

    // The file system takes only part of the file (size limit): the export
    // fails and the earlier file stays as it was, with no temporary left.
    void shortWriteFailsAndKeepsTheEarlierFile()
    {
        SettingIni store(dataFolder(), m_dir.path());
        writeBytes(filePath(), QByteArray("earlier"));
        // Twenty records of 67 bytes plus the header make 1352 bytes, far beyond the limit of 64
        // set below.
        QList<CalibrateData> many;
        for (int i = 0; i < 20; ++i)
            many << sample();
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process; when it is ignored, the write fails with an error
        // instead.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered, so the process may raise it again afterwards.
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unable to write the calibration file"));
        const bool written = store.exportCalibrations(filePath(), many);
        // Limit and signal are restored before the result is checked, because a failing QVERIFY
        // returns at once and would leave them in force for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!written);
        QCOMPARE(fileBytes(filePath()), QByteArray("earlier"));
        QCOMPARE(QDir(QFileInfo(filePath()).path()).entryList({QFileInfo(filePath()).fileName() + "*"}, QDir::Files),
                 QStringList{QFileInfo(filePath()).fileName()});
    }

    void headerChecks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Version and type are both wrong; the expected message shows that the version is checked
        // first.
        QTest::newRow("version 2 and bad type") << header(2, 0, 7) << "Version check failed";
        // A complete record follows, so the version is the only ground for refusal.
        QTest::newRow("version 0") << header(0, 1, 1) + sampleBytes() << "Version check failed";
        QTest::newRow("data type 2") << header(1, 0, 2) << "DataType check failed";
    }
    void headerChecks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        SettingIni store(dataFolder(), m_dir.path());
        writeBytes(filePath(), bytes);
        QList<CalibrateData> list = {sample()};
        // Header mismatches are reported as debug messages, whereas damaged files give a warning.
        QTest::ignoreMessage(QtDebugMsg, message.toUtf8().constData());
        QVERIFY(!store.importCalibrations(filePath(), list));
        QCOMPARE(list, QList<CalibrateData>{sample()});
    }

    void damagedFilesFailCleanly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = header(1, 1, 1) + sampleBytes();
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("header cut short") << header(1, 1, 1).left(7);
        QTest::newRow("record cut short") << good.left(good.size() - 1);
        QTest::newRow("one record of two") << header(1, 2, 1) + sampleBytes();
        QTest::newRow("negative count") << header(1, -1, 1) + sampleBytes();
        // The file has 79 bytes, and 0x7fffffff records of at least 60 bytes each cannot fit in
        // it.
        QTest::newRow("huge count") << header(1, 0x7fffffff, 1) + sampleBytes();
        // mid(6) drops the count and the two letters of the name, so the false count takes their
        // place.
        QTest::newRow("negative string length") << header(1, 1, 1) + int32(-5) + sampleBytes().mid(6);
        QTest::newRow("string longer than file") << header(1, 1, 1) + int32(0x7ffffff0) + sampleBytes().mid(6);
        // 2 << 20 is 2097152 bytes, and the name is there in full. The file is long enough, so the
        // refusal has to come from a limit on the length of a text.
        QByteArray oversized = header(1, 1, 1) + int32(2 << 20) + QByteArray(2 << 20, 'a');
        oversized += sampleBytes().mid(6);
        QTest::newRow("oversized string") << oversized;
    }
    void damagedFilesFailCleanly()
    {
        QFETCH(QByteArray, bytes);
        SettingIni store(dataFolder(), m_dir.path());
        // With one calibration already stored, the last check shows that a failed import neither
        // adds to the store nor empties it.
        store.addCalibration(sample());
        writeBytes(filePath(), bytes);

        // Two entries, so the list cannot be confused with the single record in the store.
        QList<CalibrateData> list = {sample(), sample()};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Calibration file"));
        QVERIFY(!store.importCalibrations(filePath(), list));
        QCOMPARE(list.size(), 2);
        QCOMPARE(store.getCalibrations(false), QList<CalibrateData>{sample()});
    }

    void missingFileFails()
    {
        SettingIni store(dataFolder(), m_dir.path());
        QList<CalibrateData> list = {sample()};
        // This text is matched in full, unlike the pattern used for damaged files.
        QTest::ignoreMessage(QtWarningMsg, "Unable to open file for reading");
        QVERIFY(!store.importCalibrations(m_dir.path() + "/absent.cali", list));
        QCOMPARE(list.size(), 1);
    }
};

QTEST_MAIN(CalibrationFileTest)
#include "test_calibration_file.moc"
