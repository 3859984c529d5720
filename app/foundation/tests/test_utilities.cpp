// Tests of the program utilities: build time parsing, the memory check and
// its /proc/meminfo source, free disk space, the system version table, the
// event-keeping wait, the save dialog's suffix rule and debug output of
// standard strings. No file dialog is opened.
#include "foundation/Logger.h"
#include "foundation/Utilities.h"
#include "testsupport/LogCapture.h"
#include "testsupport/MessageCatcher.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

// Runs table-driven checks of free functions that turn text, numbers or system state into a
// result. A slot ending in _data fills the rows, and its namesake fetches them column by column.
// Most edge cases come in as arguments, such as a date string, a byte count or the path of a
// written meminfo file, so they do not depend on the machine; a few slots query the running system
// instead. Where logging is part of the contract, a LogCapture is created before the call and its
// lines are checked afterwards.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // The file starts empty on every call, so a shorter text leaves no remainder of an earlier
    // one. Leaving the function destroys the QFile, which closes and flushes it before the caller
    // reads the path.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

using OptionalBytes = std::optional<quint64>;
// addColumn and QFETCH pass values by meta-type, so both column types have to be declared. An
// empty optional in a row stands for a failed query, which is not the same as zero bytes.
Q_DECLARE_METATYPE(OptionalBytes)
Q_DECLARE_METATYPE(QOperatingSystemVersion::OSType)

class TestUtilities : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the rows by name: it runs the slot with the _data ending first, then the test
    // once per row. Renaming one slot of a pair without the other cuts the test off from its rows.
    void parseBuildTimestamp_data();
    void parseBuildTimestamp();
    void buildTimestampOfThisBuild();
    void memoryStatus_data();
    void memoryStatus();
    void availablePhysicalMemory_data();
    void availablePhysicalMemory();
    void availableDiskBytes();
    void windowsVersionTable_data();
    void windowsVersionTable();
    void windowsVersionOnThisSystem();
    void eventLoopDelayKeepsEventsFlowing();
    void eventLoopDelayOddTimes_data();
    void eventLoopDelayOddTimes();
    void saveSuffix_data();
    void saveSuffix();
    void typedSuffixWins_data();
    void typedSuffixWins();
    void filterDefaultSuffix_data();
    void filterDefaultSuffix();
    void debugStreamOfStandardString();

private:
    // Lives as long as the test object and is deleted with its contents. Slots that use it check
    // isValid() first, since creating the directory can fail.
    QTemporaryDir m_dir;
};

void TestUtilities::parseBuildTimestamp_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDateTime>("expected");

    // The compiler's __DATE__ pads a one-digit day with a blank, hence the two spaces.
    QTest::newRow("one-digit day") << "Jul  9 2024" << "08:05:03" << QDateTime(QDate(2024, 7, 9), QTime(8, 5, 3));
    QTest::newRow("two-digit day") << "Dec 25 2023" << "23:59:59" << QDateTime(QDate(2023, 12, 25), QTime(23, 59, 59));
    QTest::newRow("first of the year") << "Jan  1 2000" << "00:00:00" << QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    QTest::newRow("September") << "Sep 30 2025" << "12:00:00" << QDateTime(QDate(2025, 9, 30), QTime(12, 0));
    // This row and the next two expect an invalid QDateTime: a month name that does not exist, a
    // day the calendar lacks, and a time with hour 25 and no seconds.
    QTest::newRow("unknown month") << "Foo 10 2024" << "12:00:00" << QDateTime();
    QTest::newRow("no such day") << "Feb 30 2024" << "12:00:00" << QDateTime();
    QTest::newRow("bad time") << "Jul 10 2024" << "25:00" << QDateTime();
}

void TestUtilities::parseBuildTimestamp()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QDateTime, expected);

    LogCapture log;
    // The leading :: is needed because the unqualified name would find the test slot of the same
    // name, which takes no arguments.
    const QDateTime parsed = ::parseBuildTimestamp(date, time);
    QCOMPARE(parsed, expected);
    // Checked for failed rows too: a default-constructed QDateTime also reports local time.
    QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
    // A failed parse must log exactly one line. Rows that succeed leave the log unchecked.
    if (!expected.isValid()) {
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("warning|Build time")));
    }
}

void TestUtilities::buildTimestampOfThisBuild()
{
    const QDateTime built = buildTimestamp();
    QVERIFY(built.isValid());
    // Tolerates a build clock that runs up to a minute ahead of this one.
    QVERIFY(built <= QDateTime::currentDateTime().addSecs(60));
    QVERIFY(built.date().year() >= 2024);
    // The form the main window writes next to the version.
    const QString text = built.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(text).hasMatch());
    // The build time has whole seconds, so the text form above drops nothing.
    QCOMPARE(built.time().msec(), 0);
}

void TestUtilities::memoryStatus_data()
{
    QTest::addColumn<OptionalBytes>("available");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("lines");

    // The shift fits in an int and is then widened, so the products below are 64-bit: 16384 * mib
    // is 17179869184, beyond the 32-bit range.
    const quint64 mib = 1 << 20;
    QTest::newRow("99 MiB") << OptionalBytes(99 * mib) << false
                            << QStringList{"trace|64-bit application", "trace|Available Memory in use (%): 99",
                                           "warning|64-bit application, available memory is less than 100 MB."};
    // 104857599 bytes round down to 99 whole MiB and give false; one byte more, in the next row,
    // gives 100 and true.
    QTest::newRow("one byte short of 100 MiB")
        << OptionalBytes(100 * mib - 1) << false
        << QStringList{"trace|64-bit application", "trace|Available Memory in use (%): 99",
                       "warning|64-bit application, available memory is less than 100 MB."};
    QTest::newRow("100 MiB") << OptionalBytes(100 * mib) << true
                             << QStringList{"trace|64-bit application", "trace|Available Memory in use (%): 100"};
    QTest::newRow("16 GiB") << OptionalBytes(16384 * mib) << true
                            << QStringList{"trace|64-bit application", "trace|Available Memory in use (%): 16384"};
    // A failed query logs an error but still returns true, so callers do not take it for low
    // memory.
    QTest::newRow("query failed") << OptionalBytes() << true
                                  << QStringList{"trace|64-bit application", "error|Failed to retrieve memory status."};
}

void TestUtilities::memoryStatus()
{
    QFETCH(OptionalBytes, available);
    QFETCH(bool, result);
    QFETCH(QStringList, lines);

    LogCapture log;
    QCOMPARE(logMemoryStatus(available), result);
    // Compares the whole list, so the order of the lines and the absence of further ones count as
    // well.
    QCOMPARE(log.lines(), lines);
}

void TestUtilities::availablePhysicalMemory_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<OptionalBytes>("expected");

    // Only the MemAvailable line matters, wherever it stands: 2048 kB times 1024 gives 2097152
    // bytes.
    QTest::newRow("usual file") << QByteArray("MemTotal:       16318480 kB\nMemFree:          500000 kB\n"
                                              "MemAvailable:    2048 kB\nBuffers:  1 kB\n")
                                << OptionalBytes(2048 * 1024);
    QTest::newRow("no MemAvailable line") << QByteArray("MemTotal: 100 kB\nMemFree: 50 kB\n") << OptionalBytes();
    QTest::newRow("not a number") << QByteArray("MemAvailable: lots kB\n") << OptionalBytes();
    // The unit must be kB; another one is rejected, not converted.
    QTest::newRow("other unit") << QByteArray("MemAvailable: 12 MB\n") << OptionalBytes();
    QTest::newRow("empty file") << QByteArray() << OptionalBytes();
}

void TestUtilities::availablePhysicalMemory()
{
    QFETCH(QByteArray, content);
    QFETCH(OptionalBytes, expected);

    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("meminfo"));
    QVERIFY(writeFile(path, content));
    QCOMPARE(::availablePhysicalMemory(path), expected);

    QCOMPARE(::availablePhysicalMemory(m_dir.filePath(QStringLiteral("missing"))), OptionalBytes());
    // Without a path the function reads the system's own figure, so the machine running the tests
    // must provide one.
    const OptionalBytes system = ::availablePhysicalMemory();
    QVERIFY(system.has_value());
    QVERIFY(*system > 0);
}

void TestUtilities::availableDiskBytes()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(::availableDiskBytes(m_dir.path()) > 0);
    // A missing folder gives 0 even though its parent exists on a volume with free space; the
    // query does not fall back to the parent.
    QCOMPARE(::availableDiskBytes(m_dir.filePath(QStringLiteral("no/such/folder"))), qint64(0));
    QCOMPARE(::availableDiskBytes(QStringLiteral("/nonexistent-volume-for-test/x")), qint64(0));
    QCOMPARE(::availableDiskBytes(QString()), qint64(0));
}

void TestUtilities::windowsVersionTable_data()
{
    QTest::addColumn<QOperatingSystemVersion::OSType>("type");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("micro");
    QTest::addColumn<int>("result");

    const auto windows = QOperatingSystemVersion::Windows;
    // Result 1 covers the Windows versions without a number of their own here: 5.1, 6.4, 10.1 and
    // 12.0.
    QTest::newRow("XP") << windows << 5 << 1 << 2600 << 1;
    QTest::newRow("Vista") << windows << 6 << 0 << 6002 << 6;
    QTest::newRow("7") << windows << 6 << 1 << 7601 << 7;
    QTest::newRow("8") << windows << 6 << 2 << 9200 << 8;
    QTest::newRow("8.1") << windows << 6 << 3 << 9600 << 8;
    QTest::newRow("6.4") << windows << 6 << 4 << 0 << 1;
    QTest::newRow("10") << windows << 10 << 0 << 19045 << 10;
    // Windows 10 and 11 share version 10.0, so only the build number separates them: 21999 still
    // gives 10, 22000 gives 11.
    QTest::newRow("10, last build") << windows << 10 << 0 << 21999 << 10;
    QTest::newRow("11") << windows << 10 << 0 << 22000 << 11;
    QTest::newRow("11 later") << windows << 10 << 0 << 26100 << 11;
    QTest::newRow("10.1") << windows << 10 << 1 << 22000 << 1;
    QTest::newRow("other major") << windows << 12 << 0 << 0 << 1;
    // An unknown system counts as 10, which is the value windowsVersionOnThisSystem expects.
    QTest::newRow("unrecognised") << QOperatingSystemVersion::Unknown << 0 << 0 << 0 << 10;
    // The type decides before the numbers do: 10.0.22000 would be 11 on Windows but is -1 here.
    QTest::newRow("macOS") << QOperatingSystemVersion::MacOS << 10 << 0 << 22000 << -1;
    QTest::newRow("iOS") << QOperatingSystemVersion::IOS << 17 << 0 << 0 << -1;
    QTest::newRow("tvOS") << QOperatingSystemVersion::TvOS << 17 << 0 << 0 << -1;
    QTest::newRow("watchOS") << QOperatingSystemVersion::WatchOS << 10 << 0 << 0 << -1;
    QTest::newRow("Android") << QOperatingSystemVersion::Android << 14 << 0 << 0 << -1;
}

void TestUtilities::windowsVersionTable()
{
    QFETCH(QOperatingSystemVersion::OSType, type);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, micro);
    QFETCH(int, result);
    QCOMPARE(windowsVersionNumber(type, major, minor, micro), result);
}

void TestUtilities::windowsVersionOnThisSystem()
{
    LogCapture log;
    // On Linux Qt reports the type as Unknown, whose value 0 appears as the System Type in the
    // pattern below.
    QCOMPARE(getWindowsVersion(), 10);
    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), 1);
    // The minus signs are optional because Qt gives -1 for version parts it does not know.
    QVERIFY2(QRegularExpression(QStringLiteral("^debug\\|SystemVersion, Name=.*, System Type=0, Major Version=-?\\d+, "
                                               "Micro Version=-?\\d+, Minor version=-?\\d+$"))
                 .match(lines.first())
                 .hasMatch(),
             qPrintable(lines.first()));
}

void TestUtilities::eventLoopDelayKeepsEventsFlowing()
{
    bool timerRan = false;
    bool queuedRan = false;
    // The timer is due well inside the 60 ms wait. Neither lambda can run unless the wait itself
    // processes events, since the slot does not return to the event loop before the checks.
    QTimer::singleShot(10, this, [&] { timerRan = true; });
    QMetaObject::invokeMethod(this, [&] { queuedRan = true; }, Qt::QueuedConnection);

    QElapsedTimer clock;
    clock.start();
    eventLoopDelay(60);
    const qint64 elapsedMs = clock.nsecsElapsed() / 1000000;

    QVERIFY(timerRan);
    QVERIFY(queuedRan);
    // The division cuts to whole milliseconds, so 58.9 ms counts as 58 and still passes; the wide
    // upper limit leaves room for a loaded machine.
    QVERIFY2(elapsedMs >= 58, qPrintable(QString::number(elapsedMs)));
    QVERIFY2(elapsedMs < 2000, qPrintable(QString::number(elapsedMs)));
}

void TestUtilities::eventLoopDelayOddTimes_data()
{
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<int>("logLines");

    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << -5 << 1;
}

void TestUtilities::eventLoopDelayOddTimes()
{
    QFETCH(int, milliseconds);
    QFETCH(int, logLines);

    bool queuedRan = false;
    // Posted before the wait, so even a zero or negative time has to handle pending events once.
    QMetaObject::invokeMethod(this, [&] { queuedRan = true; }, Qt::QueuedConnection);
    LogCapture log;
    QElapsedTimer clock;
    clock.start();
    eventLoopDelay(milliseconds);
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(queuedRan);
    QCOMPARE(log.lines().size(), logLines);
}

void TestUtilities::saveSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("hasFilter");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("result");

    QTest::newRow("suffix added") << "a" << true << "Images (*.png)" << "a.png";
    QTest::newRow("suffix present") << "a.png" << true << "Images (*.png)" << "a.png";
    // Without a list of offered filters the suffix is compared case-sensitively, so .PNG does not
    // count as .png.
    QTest::newRow("case-sensitive") << "a.PNG" << true << "Images (*.png)" << "a.PNG.png";
    QTest::newRow("any file") << "a" << true << "All (*)" << "a";
    QTest::newRow("several patterns") << "/tmp/b" << true << "JPEG (*.jpg *.jpeg)" << "/tmp/b.jpg *.jpeg";
    QTest::newRow("no filter text") << "a" << false << "" << "a";
    QTest::newRow("empty filter text") << "a" << true << "" << "a";
    QTest::newRow("no pattern") << "a" << true << "Images" << "a";
    // A closing bracket ahead of the opening one yields no suffix, and the name stays as it is.
    QTest::newRow("bracket before the pattern") << "a" << true << "x) (*.png)" << "a";
    QTest::newRow("cancelled") << "" << true << "Images (*.png)" << "";
}

// A suffix the dialog's filters offer wins over the selected filter; one
// they do not offer gets the selected filter's suffix as before.
void TestUtilities::typedSuffixWins_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("result");

    QTest::newRow("offered by another filter") << "/tmp/x.png" << "/tmp/x.png";
    // Matched against the offered *.tif without regard to case, unlike the call without a filter
    // list in saveSuffix.
    QTest::newRow("any case") << "x.TIF" << "x.TIF";
    QTest::newRow("the selected one") << "x.jpg" << "x.jpg";
    // Since *.gif is not among the filters, the selected suffix is appended after it and does not
    // replace it.
    QTest::newRow("not offered") << "x.gif" << "x.gif.jpg";
    // Only the file name is searched for a suffix; the dot in a.b belongs to the folder.
    QTest::newRow("dot in a folder only") << "/tmp/a.b/x" << "/tmp/a.b/x.jpg";
    QTest::newRow("none") << "x" << "x.jpg";
}

void TestUtilities::typedSuffixWins()
{
    QFETCH(QString, chosen);
    QFETCH(QString, result);
    // The labels are all alike, so only the patterns can tell the filters apart.
    const QString filters = QStringLiteral("Images (*.bmp);;Images (*.jpg);;Images (*.png);;Images (*.tiff);;Images (*.tif)");
    const QString selected = QStringLiteral("Images (*.jpg)");
    QCOMPARE(applySelectedFilterSuffix(chosen, &selected, filters), result);
}

void TestUtilities::saveSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(bool, hasFilter);
    QFETCH(QString, filter);
    QFETCH(QString, result);
    // hasFilter chooses between a null pointer and a pointer to the text, because both forms must
    // be accepted.
    QCOMPARE(applySelectedFilterSuffix(chosen, hasFilter ? &filter : nullptr), result);
}

void TestUtilities::filterDefaultSuffix_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    // The suffix is returned without its dot.
    QTest::newRow("named filter") << "CSV (*.csv)" << "csv";
    QTest::newRow("bare pattern") << "*.tmp" << "tmp";
    QTest::newRow("first of several") << "Images (*.jpg *.png)" << "jpg";
    QTest::newRow("any file") << "All files (*)" << "";
    QTest::newRow("empty") << "" << "";
}

void TestUtilities::filterDefaultSuffix()
{
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QCOMPARE(::filterDefaultSuffix(filter), suffix);
}

void TestUtilities::debugStreamOfStandardString()
{
    QStringList messages;
    {
        MessageCatcher catcher;
        // The two escapes are the UTF-8 bytes of one accented letter; the l after them is no hex
        // digit, so the second escape ends there. The message is sent when the temporary stream
        // dies at the end of this statement, before messages() is read.
        qDebug() << std::string("h\xc3\xa9llo") << 1 << 2;
        messages = catcher.messages();
    }

    // Unquoted UTF-8 text, and no blanks between the items after it.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(QStringLiteral("h\u00e9llo")), qPrintable(messages.first()));
    QVERIFY2(messages.first().trimmed().endsWith(QStringLiteral("12")), qPrintable(messages.first()));
}

// A core application is enough: the timers and queued calls need an event loop, but no window is
// created.
QTEST_GUILESS_MAIN(TestUtilities)
#include "test_utilities.moc"
