// The Wi-Fi list over nmcli: its command line, the parsing of recorded
// terse outputs, and what a missing NetworkManager or Wi-Fi device gives
// (an empty list and one log line, not one per scan).
#include "dialogs/WifiNetworkList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "testsupport/LogCapture.h"

// Checks the list at three levels: the command it would run, the parser fed with raw bytes, and
// whole scans in which setCommand() puts an ordinary Unix tool in nmcli's place. A scan runs a
// child process and answers later through networksFound, so the scan tests wait in the event loop
// with QTRY macros. The message handler stays installed for all tests, because the log test counts
// the lines that Qt messages leave there.
class WifiNetworkListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt messages into the program log, as the program routes them.
    void initTestCase() { qInstallMessageHandler(qtMessageHandler); }
    // A null handler restores Qt's default one.
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }
    void commandLine();
    void terseOutput_data();
    void terseOutput();
    void recordedScan();
    void unavailableListsNothingAndLogsOnce_data();
    void unavailableListsNothingAndLogsOnce();
    void oneScanAtATime();

private:
    QTemporaryDir m_dir;
};

void WifiNetworkListTest::commandLine()
{
    WifiNetworkList list;
    QCOMPARE(list.program(), QStringLiteral("nmcli"));
    // Terse mode with a single field prints one name per line, so no field separators need
    // splitting.
    QCOMPARE(list.arguments(), (QStringList{"-t", "-f", "SSID", "dev", "wifi", "list"}));
}

void WifiNetworkListTest::terseOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("two networks") << QByteArray("Office\nLab5G\n") << QStringList{"Office", "Lab5G"};
    // Hidden networks give empty lines, which are dropped; a repeated name keeps its first place.
    QTest::newRow("hidden and repeated") << QByteArray("Office\n\nLab5G\nOffice\n\n") << QStringList{"Office", "Lab5G"};
    QTest::newRow("carriage returns") << QByteArray("Office\r\nLab5G\r\n") << QStringList{"Office", "Lab5G"};
    // Without the C++ escaping, the output is a\:b and c\\d; nmcli's backslash escapes are undone
    // to a:b and c\d.
    QTest::newRow("escaped colon and backslash") << QByteArray("a\\:b\nc\\\\d\n") << QStringList{"a:b", "c\\d"};
    // Blanks are trimmed at the ends, while the one inside the name stays.
    QTest::newRow("blanks around") << QByteArray("  Guest Net \n") << QStringList{"Guest Net"};
    QTest::newRow("UTF-8") << QByteArray("\xe5\xae\x9e\xe9\xaa\x8c\xe5\xae\xa4\n") << QStringList{QString::fromUtf8("\u5b9e\u9a8c\u5ba4")};
    // No output must give an empty list, not a list holding one empty name.
    QTest::newRow("nothing") << QByteArray() << QStringList{};
}

void WifiNetworkListTest::terseOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, names);
    QCOMPARE(WifiNetworkList::parseTerseOutput(output), names);
}

void WifiNetworkListTest::recordedScan()
{
    const QString path = m_dir.filePath(QStringLiteral("scan.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Office\nLab\\:2\n\nOffice\n");
    // Closing flushes the buffered text to disk before cat reads it.
    file.close();
    WifiNetworkList list;
    list.setCommand(QStringLiteral("cat"), {path});
    QSignalSpy found(&list, &WifiNetworkList::networksFound);
    QVERIFY(list.scan());
    QTRY_COMPARE_WITH_TIMEOUT(found.count(), 1, 20000);
    // Four lines come in: the escaped colon is undone, and the blank line and second Office are
    // dropped.
    QCOMPARE(found.at(0).at(0).toStringList(), (QStringList{"Office", "Lab:2"}));
}

void WifiNetworkListTest::unavailableListsNothingAndLogsOnce_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("answers"); // a list (empty) arrives
    QTest::addColumn<QString>("logged");
    // The process never starts, so no list arrives at all, unlike in the two rows below.
    QTest::newRow("not installed") << "/nonexistent/nmcli" << QStringList{} << false << "could not be started";
    // The message goes to stderr with a failing exit code; an empty list still arrives and the log
    // carries the text.
    QTest::newRow("NetworkManager not running")
        << "sh" << QStringList{"-c", "echo 'Error: NetworkManager is not running.' >&2; exit 8"} << true
        << "NetworkManager is not running";
    // The tool true succeeds and prints nothing, which is reported as no Wi-Fi.
    QTest::newRow("no Wi-Fi device") << "true" << QStringList{} << true << "no Wi-Fi";
}

void WifiNetworkListTest::unavailableListsNothingAndLogsOnce()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, answers);
    QFETCH(QString, logged);
    WifiNetworkList list;
    list.setCommand(program, arguments);
    QSignalSpy found(&list, &WifiNetworkList::networksFound);
    LogCapture log;
    // Both scans use the same object, and the second must fail without logging again.
    for (int scan = 1; scan <= 2; ++scan) {
        QVERIFY(list.scan());
        // The next scan would be refused while this one runs, so wait for its end first.
        QTRY_VERIFY_WITH_TIMEOUT(!list.scanning(), 20000);
        // Answers accumulate in the spy: one after the first scan, two after the second, or none
        // when the program cannot start.
        QTRY_COMPARE_WITH_TIMEOUT(found.count(), answers ? scan : 0, 20000);
    }
    for (const QList<QVariant> &answer : qAsConst(found))
        QVERIFY(answer.at(0).toStringList().isEmpty());
    int lines = 0;
    for (const QString &line : log.lines())
        lines += line.contains(logged) ? 1 : 0;
    // One line for two scans; 0 would mean the failure went unreported, 2 that it was repeated.
    QCOMPARE(lines, 1);
}

void WifiNetworkListTest::oneScanAtATime()
{
    WifiNetworkList list;
    // Runs long enough for the second scan() to find the first still busy.
    list.setCommand(QStringLiteral("sleep"), {QStringLiteral("5")});
    QSignalSpy found(&list, &WifiNetworkList::networksFound);
    QVERIFY(list.scan());
    QVERIFY(!list.scan());
    QVERIFY(list.scanning());
    // Ended with the list object: the child process does not outlive it.
}

QTEST_MAIN(WifiNetworkListTest)
#include "test_wifi_network_list.moc"
