// The snapshot file-name rule: fresh defaults, auto index with the search
// of the folder the picture goes into, starting numbers, digit growth, time
// stamps, sub-folders, code naming, time-lapse names, duplicate suffixes
// (disk and open tabs), capture numbering, codes and prefixes made fit to
// be file names, and the recording names.
#include "files/SnapshotFileName.h"

#include "foundation/SettingIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates an empty file so that its name counts as taken on disk; an existing file is emptied.
// QVERIFY returns from this helper only, so after a failed open the calling test is marked failed
// but runs on.
void touch(const QString &path)
{
    // Opening a file does not create its folders, so they are made first. Callers can then pass
    // names below a day's folder or the video folder directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A fixed instant, so that expected names do not depend on the clock. It has no milliseconds;
// timeStampFormats builds its own moment for those.
const QDateTime Moment(QDate(2024, 1, 5), QTime(10, 11, 12));

} // namespace

// The tests share two things: the SettingIni singleton and the folder m_dir. init() puts both back
// to a known state before each test and each data row, and a test then changes only the settings
// it is about. What a SnapshotFileName object remembers, such as its running number and the
// pending code, goes with the object, so making a new one stands for a restart of the program.
class SnapshotFileNameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void freshInstallationNamesByTimeStamp();
    void autoIndex_data();
    void autoIndex();
    void autoIndexSearchesTheDayFolder();
    void autoIndexGrowsItsDigits();
    void timeStampFormats_data();
    void timeStampFormats();
    void subFolders_data();
    void subFolders();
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
    // One folder for the whole run: init() empties it, but its path stays the same.
    QTemporaryDir m_dir;
    void setNaming(int saveType, const QString &prefix = QString(), int format = 0);
};

// Qt Test calls this before every test function and again before every data row.
void SnapshotFileNameTest::init()
{
    QVERIFY(m_dir.isValid());
    // Files left by an earlier row would change the found index or cause a duplicate suffix. The
    // folder itself is removed too, hence the mkpath after it.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    SettingIni *s = SettingIni::instance();
    // The base that the tests build on: no sub-folder, four digits, numbers searched on disk,
    // duplicates in brackets, and the first time format. The starting number itself is not reset;
    // startingNumber() sets it before use.
    s->setDrawProperty(DrawProperty::QuickSavePath, m_dir.path());
    s->setSnapProperty(SnapProperty::SubFolder, QString());
    s->setSnapProperty(SnapProperty::AutoNumberingDigits, 4);
    s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, false);
    s->setSnapProperty(SnapProperty::DuplicateFileNamingFormat, 2);
    s->setSnapProperty(SnapProperty::TimeNamingFormatIndex, 0);
    setNaming(1);
}

// The save type is a set of bits: 1 names by time stamp, 2 by the prefix alone, 4 by auto index, 8
// by the pending code. Format 0 gives jpg, 1 bmp and 3 png. The prefix is written on each call, so
// leaving it out clears an earlier one.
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

void SnapshotFileNameTest::autoIndex_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("expected"); // two snapshots in a row
    // Numbering starts at 1, not at 0 as nextCaptureNumber does.
    QTest::newRow("empty folder") << "" << 4 << QStringList() << QStringList{"0001.jpg", "0002.jpg"};
    // Only 0001 and 0007 have exactly four digits and no prefix, so the next is 8. The five-digit
    // 00009 does not count as 9 and does not block 0009.
    QTest::newRow("other widths and prefixes ignored")
        << "" << 4 << QStringList{"0001.jpg", "0007.jpg", "00009.jpg", "a0009.jpg", "009.jpg"}
        << QStringList{"0008.jpg", "0009.jpg"};
    // Only img0007 counts: img12 and img00010 have the wrong width, IMG0050 differs in case and
    // xim0040 has another prefix.
    QTest::newRow("prefix, case-sensitive")
        << "img" << 4 << QStringList{"img0007.jpg", "img12.jpg", "img00010.jpg", "IMG0050.jpg", "xim0040.jpg"}
        << QStringList{"img0008.jpg", "img0009.jpg"};
    // The search looks at the extension about to be written. The png with number 30 is passed
    // over, and the jpg with 3 leads to 4.
    QTest::newRow("other extension ignored") << "img" << 4 << QStringList{"img0030.png", "img0003.jpg"}
                                             << QStringList{"img0004.jpg", "img0005.jpg"};
    // Each of the first four has four characters after the prefix, and a lenient number conversion
    // would read "+099" or " 099" as 99 and go on with 100. Only plain digits count, so the
    // highest is 2.
    QTest::newRow("no sign, no blank")
        << "img" << 4 << QStringList{"img+099.jpg", "img-099.jpg", "img 099.jpg", "img099 .jpg", "img0002.jpg"}
        << QStringList{"img0003.jpg", "img0004.jpg"};
    // The width follows the setting: s000041 has six digits and counts, s0042 has four and does
    // not.
    QTest::newRow("six digits") << "s" << 6 << QStringList{"s000041.jpg", "s0042.jpg"}
                                << QStringList{"s000042.jpg", "s000043.jpg"};
    // The trailing slash makes autoIndex() create a folder instead of a file. Only files count, so
    // numbering starts at 1 and not at 71.
    QTest::newRow("a folder named like a picture") << "d" << 4 << QStringList{"d0070.jpg/"}
                                                   << QStringList{"d0001.jpg", "d0002.jpg"};
}

void SnapshotFileNameTest::autoIndex()
{
    QFETCH(QString, prefix);
    QFETCH(int, digits);
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, expected);
    for (const QString &name : onDisk) {
        if (name.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(m_dir.path() + QLatin1Char('/') + name));
        else
            touch(m_dir.path() + QLatin1Char('/') + name);
    }
    SettingIni::instance()->setSnapProperty(SnapProperty::AutoNumberingDigits, digits);
    setNaming(4, prefix);
    // Both names come from one object and nothing is written between the calls. The second number
    // therefore comes from what the object remembers, since the disk alone would give the first
    // one again.
    SnapshotFileName rule;
    for (const QString &name : expected)
        QCOMPARE(QFileInfo(rule.compose(false, {}, Moment)).fileName(), name);
}

// The index is found in the folder the picture goes into: a day's folder
// already holding 1 to 7 goes on with 8, also after a restart; the next
// day's folder starts again.
void SnapshotFileNameTest::autoIndexSearchesTheDayFolder()
{
    // The sub-folder is a date format filled in with the moment of the snapshot, here 2024-01-05.
    SettingIni::instance()->setSnapProperty(SnapProperty::SubFolder, QStringLiteral("yyyy-MM-dd"));
    for (int i = 1; i <= 7; ++i)
        touch(m_dir.path() + QStringLiteral("/2024-01-05/img%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    touch(m_dir.path() + QStringLiteral("/img0050.jpg")); // the save folder itself does not count
    setNaming(4, QStringLiteral("img"));
    // Each pass starts with a new object, so only the disk carries the number on: the first finds
    // 7 and gives 8, the touched file lets the second give 9.
    for (int run = 0; run < 2; ++run) {
        SnapshotFileName rule; // a new run of the program
        const QString path = rule.compose(false, {}, Moment);
        QCOMPARE(path, m_dir.path() + QStringLiteral("/2024-01-05/img%1.jpg").arg(8 + run, 4, 10, QLatin1Char('0')));
        touch(path);
    }
    SnapshotFileName rule;
    QCOMPARE(rule.compose(false, {}, Moment), m_dir.path() + QStringLiteral("/2024-01-05/img0010.jpg"));
    // The same object has just given 10 for the day before. A change of folder must drop that
    // number and search again, which gives 1; the next call stays in the folder and counts on to 2
    // although no file was written.
    QCOMPARE(rule.compose(false, {}, Moment.addDays(1)), m_dir.path() + QStringLiteral("/2024-01-06/img0001.jpg"));
    QCOMPARE(rule.compose(false, {}, Moment.addDays(1)), m_dir.path() + QStringLiteral("/2024-01-06/img0002.jpg"));
}

// Past 9999 the number keeps all its digits and the stored digit count
// grows with it, so that a restart finds the five-digit names.
void SnapshotFileNameTest::autoIndexGrowsItsDigits()
{
    touch(m_dir.path() + QStringLiteral("/9998.jpg"));
    setNaming(4);
    SnapshotFileName rule;
    QVariant digits;
    // 9999 is the last number that fits the four digits set by init(); the next one needs a fifth
    // and must not be cut or wrap round.
    for (const char *expected : {"9999.jpg", "10000.jpg", "10001.jpg"}) {
        const QString path = rule.compose(false, {}, Moment);
        QCOMPARE(QFileInfo(path).fileName(), QLatin1String(expected));
        touch(path);
    }
    // The grown width is written back to the settings, not just kept in the rule object.
    SettingIni::instance()->getSnapProperty(SnapProperty::AutoNumberingDigits, digits);
    QCOMPARE(digits.toInt(), 5);
    // With a width of four the search would match only 9998 and 9999 and hand out 10000 a second
    // time. With five it finds 10001 and goes on with 10002.
    SnapshotFileName restarted;
    QCOMPARE(QFileInfo(restarted.compose(false, {}, Moment)).fileName(), QStringLiteral("10002.jpg"));
}

// Formats 2 and 3 are 0 and 1 with milliseconds added. An index outside 0 to 3, on either side,
// falls back to format 0.
void SnapshotFileNameTest::timeStampFormats_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << "t2024-01-05-10-11-12.png";
    QTest::newRow("1") << 1 << "t20240105101112.png";
    QTest::newRow("2") << 2 << "t2024-01-05-10-11-12-345.png";
    QTest::newRow("3") << 3 << "t20240105101112345.png";
    QTest::newRow("beyond the list") << 4 << "t2024-01-05-10-11-12.png";
    QTest::newRow("negative") << -1 << "t2024-01-05-10-11-12.png";
}

void SnapshotFileNameTest::timeStampFormats()
{
    QFETCH(int, index);
    QFETCH(QString, expected);
    SettingIni::instance()->setSnapProperty(SnapProperty::TimeNamingFormatIndex, index);
    setNaming(1, QStringLiteral("t"), 3);
    SnapshotFileName rule;
    // The 345 milliseconds make formats 2 and 3 differ visibly from 0 and 1.
    const QString path = rule.compose(false, {}, QDateTime(QDate(2024, 1, 5), QTime(10, 11, 12, 345)));
    QCOMPARE(path, m_dir.path() + QLatin1Char('/') + expected);
}

void SnapshotFileNameTest::subFolders_data()
{
    QTest::addColumn<QString>("subFolder");
    QTest::addColumn<QString>("expected"); // below the save folder
    QTest::newRow("none") << "" << "2024-01-05-10-11-12.bmp";
    QTest::newRow("date") << "yyyy-MM-dd" << "2024-01-05/2024-01-05-10-11-12.bmp";
    QTest::newRow("year, month, day") << "yyyy/MM/dd" << "2024/01/05/2024-01-05-10-11-12.bmp";
    // A hand-edited setting cannot lead out of the save folder.
    QTest::newRow("parent folders") << "../../yyyy" << "2024/2024-01-05-10-11-12.bmp";
    // Quoted text in a date format is taken literally; without the quotes, letters such as t and m
    // would be read as format fields. The leading slash is dropped, so the folder lands below the
    // save folder and MM becomes 01.
    QTest::newRow("absolute") << "/'tmp'/MM" << "tmp/01/2024-01-05-10-11-12.bmp";
    // After C++ escaping the setting reads ..\'x'. The backslash separates folders just as a slash
    // does, so the parent part is recognised and dropped.
    QTest::newRow("backslashes") << "..\\'x'" << "x/2024-01-05-10-11-12.bmp";
}

void SnapshotFileNameTest::subFolders()
{
    QFETCH(QString, subFolder);
    QFETCH(QString, expected);
    SettingIni::instance()->setSnapProperty(SnapProperty::SubFolder, subFolder);
    setNaming(1, QString(), 1);
    SnapshotFileName rule;
    const QString path = rule.compose(false, {}, Moment);
    QCOMPARE(path, m_dir.path() + QLatin1Char('/') + expected);
    // compose() creates the folder itself, so the caller can write the picture at once.
    QVERIFY(QFileInfo(QFileInfo(path).absolutePath()).isDir());
}

void SnapshotFileNameTest::startingNumber()
{
    SettingIni *s = SettingIni::instance();
    // While this is on, the number comes from the setting and not from a search; the empty folder
    // would have given 1.
    s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, true);
    s->setSnapProperty(SnapProperty::SnapStartingNumber, 41);
    setNaming(4, QStringLiteral("p"), 3);
    SnapshotFileName rule;
    QCOMPARE(QFileInfo(rule.compose(false, {}, Moment)).fileName(), QStringLiteral("p0041.png"));
    QVariant next;
    // Each name handed out stores the following number, so 41 leaves 42 behind for the next
    // snapshot or the next run.
    s->getSnapProperty(SnapProperty::SnapStartingNumber, next);
    QCOMPARE(next.toInt(), 42);

    // 999999 is the highest number. It is used but not raised, so a second call gives the same
    // name. It also shows that a number wider than the four digits is written in full.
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
    // A code serves for one picture: compose() uses it and clears it, so the next picture needs a
    // new one.
    rule.setPendingCode(QStringLiteral("A12"));
    QCOMPARE(rule.compose(false, {}, Moment), m_dir.path() + QStringLiteral("/A12.png"));
    QVERIFY(rule.pendingCode().isEmpty());
    // Type 0 also depends on a pending code. The one set above is used up, so there is no name and
    // the result is empty.
    setNaming(0);
    QVERIFY(rule.compose(false, {}, Moment).isEmpty());
}

// With the first argument true, a time-lapse picture is named by its time stamp even when the save
// type asks for a code. The pending code is left untouched for the next ordinary snapshot.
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
    // The suffix counts up until the name is free both on disk and among the open tabs: x and x_1
    // are files, x_2 is a tab, so x_3 is the first free one.
    QTest::newRow("underscore and a tab") << 1 << QStringList{"x.jpg", "x_1.jpg"} << "x_2.jpg" << "x_3.jpg";
    // A format outside 0 to 2 falls back to the brackets.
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
    // The prefix alone gives the same base name every time, which makes the collision certain.
    setNaming(2, QStringLiteral("x")); // prefix only
    SnapshotFileName rule;
    // The callback is asked with the bare file name, without its folder. It is asked again for
    // each suffixed candidate.
    const QString path = rule.compose(false, [&openTab](const QString &name) { return name == openTab; }, Moment);
    QCOMPARE(QFileInfo(path).fileName(), expected);
}

void SnapshotFileNameTest::captureNumbering()
{
    const QString folder = m_dir.path() + QStringLiteral("/captures");
    // A folder that does not exist counts as empty, and capture numbers begin at 0.
    QCOMPARE(nextCaptureNumber(folder), QStringLiteral("capture00000.jpg")); // missing folder
    for (const char *name : {"capture00000.jpg", "capture00010.jpg", "photo_12345.jpg"})
        touch(folder + QLatin1Char('/') + QLatin1String(name));
    // The highest number decides, not the first gap: 10 leads to 11 although 1 to 9 are free.
    // photo_12345 has six characters before its digits instead of seven and is passed over.
    QCOMPARE(nextCaptureNumber(folder), QStringLiteral("capture00011.jpg"));
    // The seven characters before the digits need not be "capture" for the number to count.
    touch(folder + QStringLiteral("/abcdefg00500.jpg"));
    QCOMPARE(nextCaptureNumber(folder), QStringLiteral("capture00501.jpg"));
    // No five-digit number follows 99999, so the result is empty and a caller has to check for
    // that.
    touch(folder + QStringLiteral("/capture99999.jpg"));
    QVERIFY(nextCaptureNumber(folder).isEmpty());
}

void SnapshotFileNameTest::codesStayInTheFolder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "LOT-42 A" << "LOT-42 A.jpg";
    // Each pair of dots and each separator becomes one underscore: "..", "/", "..", "/" give the
    // four in front of etc.
    QTest::newRow("parent folder") << "../../etc/x" << "____etc_x.jpg";
    QTest::newRow("absolute") << "/tmp/evil" << "_tmp_evil.jpg";
    QTest::newRow("backslashes") << "..\\..\\win" << "____win.jpg";
    QTest::newRow("dots only") << ".." << "_.jpg";
    // The first two dots become an underscore and the third stays, followed by the dot of the
    // extension.
    QTest::newRow("three dots") << "..." << "_..jpg";
    // Control characters are replaced one for one, the delete character included, whereas the
    // invisible marks in the rows below vanish without a trace.
    QTest::newRow("control characters") << QString("a\tb\nc") + QChar(0x7f) << "a_b_c_.jpg";
    QTest::newRow("unicode kept") << QString::fromUtf8("\xe6\xa0\xb7\xe5\x93\x81") << QString::fromUtf8("\xe6\xa0\xb7\xe5\x93\x81.jpg");
    QTest::newRow("trailing separator") << "lot/" << "lot_.jpg";
    QTest::newRow("parent inside") << "a/../../b" << "a_____b.jpg";
    // A name that reads as "lotgpj.exe" unless the override is dropped.
    QTest::newRow("direction override") << QString("lot") + QChar(0x202e) + "exe.jpg" << "lotexe.jpg.jpg";
    QTest::newRow("zero-width and marks") << QString("A") + QChar(0x200b) + QChar(0x200f) + "B" + QChar(0xfeff) + QChar(0x2066)
                                          << "AB.jpg";
    // This character lies beyond 16 bits and is held as a surrogate pair, so both halves have to
    // go together.
    QTest::newRow("tag characters") << QString("C") + QString::fromUcs4(U"\U000E0041") + "D" << "CD.jpg";
    // 300 characters: the name stops at 255 bytes less room for a suffix.
    QTest::newRow("long ASCII code") << QString(300, 'x') << QString(255 - DuplicateSuffixRoom - 4, 'x') + ".jpg";
    // Three bytes each in UTF-8: cut at a whole character.
    QTest::newRow("long CJK code") << QString(200, QChar(0x6837)) << QString((255 - DuplicateSuffixRoom - 4) / 3, QChar(0x6837)) + ".jpg";
    // Four bytes each, held as surrogate pairs: never split.
    QTest::newRow("long emoji code") << QString::fromUcs4(U"\U0001F600").repeated(100)
                                     << QString::fromUcs4(U"\U0001F600").repeated((255 - DuplicateSuffixRoom - 4) / 4) + ".jpg";
}

void SnapshotFileNameTest::codesStayInTheFolder()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // With type 0 and a pending code, the name is made from the code itself.
    setNaming(0);
    SnapshotFileName rule;
    rule.setPendingCode(code);
    const QString path = rule.compose(false, {}, Moment);
    QVERIFY(!rule.nameLeftFolder());
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_dir.path()).absoluteFilePath());
    QCOMPARE(QFileInfo(path).fileName(), expected);
    // The limit is in UTF-8 bytes, not characters: 200 characters of three bytes each would take
    // 600. The room kept free is for a duplicate suffix.
    QVERIFY(QFileInfo(path).fileName().toUtf8().size() <= MaxFileNameBytes - DuplicateSuffixRoom);
    // The picture can be written there, and its duplicate too.
    QFile file(path);
    // Opening the file proves that the system accepts the name, and it also makes the name taken
    // for the second round.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    file.close();
    // The first compose() used the code up, so it is set again.
    rule.setPendingCode(code);
    const QString second = rule.compose(false, {}, Moment);
    // completeBaseName() cuts only the last extension: "lotexe.jpg.jpg" becomes
    // "lotexe.jpg(1).jpg", where baseName() would leave just "lotexe".
    QCOMPARE(QFileInfo(second).fileName(), QFileInfo(expected).completeBaseName() + "(1).jpg");
    QFile duplicate(second);
    QVERIFY2(duplicate.open(QIODevice::WriteOnly), qPrintable(duplicate.errorString()));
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
    // rec12 has two digits instead of four and rec0009 has another extension, so 3 is the highest
    // and 4 follows.
    QTest::newRow("auto index") << 0 << 4 << "rec" << QStringList{"rec0003.mp4", "rec12.mp4", "rec0009.avi"}
                                << "rec0004.mp4";
    QTest::newRow("time stamp taken") << 0 << 1 << "" << QStringList{"2024-01-05-10-11-12.mp4"}
                                      << "2024-01-05-10-11-12(1).mp4";
    // For recordings type 0 means the prefix alone; for snapshots it needs a pending code.
    QTest::newRow("prefix only, taken twice") << 0 << 0 << "rec" << QStringList{"rec.mp4", "rec(1).mp4"}
                                              << "rec(2).mp4";
    // Two recordings within one second (both bits: the time stamp) keep apart.
    QTest::newRow("both bits, taken twice") << 0 << 5 << "" << QStringList{"2024-01-05-10-11-12.mp4", "2024-01-05-10-11-12(1).mp4"}
                                            << "2024-01-05-10-11-12(2).mp4";
    QTest::newRow("auto index, exactly the digits") << 0 << 4 << "r" << QStringList{"r+999.mp4", "r 999.mp4", "r0002.mp4"}
                                                    << "r0003.mp4";
    // The prefix is cleaned like a code: the two dots and the slash become one underscore each.
    QTest::newRow("hostile prefix") << 0 << 1 << "../up" << QStringList() << "__up2024-01-05-10-11-12.mp4";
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
    // Recordings have their own group of settings, which init() does not touch, so every one used
    // here is set for each row.
    s->setRecordProperty(RecordProperty::SavePath, folder);
    s->setRecordProperty(RecordProperty::FileFormat, format);
    s->setRecordProperty(RecordProperty::SaveTypeVideo, saveType);
    s->setRecordProperty(RecordProperty::PrefixDataVideo, prefix);
    s->setRecordProperty(RecordProperty::AutoNumberingDigits, 4);
    s->setRecordProperty(RecordProperty::TimeNamingFormatIndex, 0);
    const QString path = composeRecordingFileName(Moment);
    QCOMPARE(path, folder + QLatin1Char('/') + expected);
    // In rows with nothing on disk no one has made this folder yet, so composing the name has to
    // create it.
    QVERIFY(QFileInfo(folder).isDir());
}

QTEST_MAIN(SnapshotFileNameTest)
#include "test_snapshot_file_name.moc"
