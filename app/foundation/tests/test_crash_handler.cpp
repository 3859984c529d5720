// Crash reports: a child process crashes on purpose and must leave a report
// with a backtrace and the crash line in the log; old reports are purged.
#include "foundation/CrashDumpHandler.h"
#include "foundation/Logger.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/mman.h>

namespace {
// Runs in the child: log to a file, install the handler, then crash.
int crashChild(const QString &dumpFolder, const QString &logFile, const QString &how)
{
    Logger::instance()->setLevel(1);
    Logger::instance()->addRotatingFileSink(logFile.toStdString());
    qInstallMessageHandler(qtMessageHandler);
    CrashDumpHandler::instance()->installCrashHandler(dumpFolder);
    if (how == "abort")
        std::abort();
    // A store to a page the process may not write: a real access fault that
    // no sanitizer check turns into an orderly exit first (a store through a
    // null pointer would be caught by UBSan and end the child normally).
    void *page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        return 2;
    *static_cast<volatile int *>(page) = 1;
    return 0;
}

void touch(const QString &path, int daysAgo)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    f.close();
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime));
}
} // namespace

class CrashHandlerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void crashLeavesReportAndLogLine_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");
        QTest::newRow("segmentation fault") << "segv" << int(SIGSEGV);
        QTest::newRow("abort") << "abort" << int(SIGABRT);
    }
    void crashLeavesReportAndLogLine()
    {
        QFETCH(QString, how);
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString dumps = dir.path() + "/data/dump";
        const QString logFile = dir.path() + "/orvant.log";

        QProcess child;
        // Under AddressSanitizer the sanitizer would take the fatal signals
        // first; the child leaves them to the program's own handler.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString asan = env.value("ASAN_OPTIONS");
        env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":")
                                       + "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--crash-child", dumps, logFile, how});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        Q_UNUSED(signal);

        const QStringList reports = QDir(dumps).entryList({"crash-*.dmp.txt"}, QDir::Files);
        QCOMPARE(reports.size(), 1);
        QFile report(QDir(dumps).filePath(reports.first()));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        QVERIFY2(text.contains("signal: ") && text.contains("backtrace:"), text.constData());
        // the backtrace has frames, one per line after the heading
        QVERIFY(text.mid(text.indexOf("backtrace:")).count('\n') > 2);

        QFile log(logFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("] [error] BreakpadQt crash\r\n"));
    }

    void purgeDeletesFilesOlderThanAWeek()
    {
        QTemporaryDir dir;
        const QString dumps = dir.path() + "/dump";
        QVERIFY(QDir().mkpath(dumps + "/sub"));
        touch(dumps + "/old.dmp", 8);
        touch(dumps + "/any-name.txt", 30);
        touch(dumps + "/week.dmp", 7);
        touch(dumps + "/new.dmp", 0);
        touch(dumps + "/sub/inner.dmp", 30);
        purgeOldDumps(dumps);
        QStringList left = QDir(dumps).entryList(QDir::Files);
        left.sort();
        QCOMPARE(left, QStringList({"new.dmp", "week.dmp"}));
        QVERIFY(QFile::exists(dumps + "/sub/inner.dmp"));
    }

    void installCreatesMissingFolderOnce()
    {
        QTemporaryDir dir;
        const QString dumps = dir.path() + "/a/b/dump";
        CrashDumpHandler::instance()->installCrashHandler(dumps);
        QVERIFY(QDir(dumps).exists());
        QVERIFY(CrashDumpHandler::instance()->isInstalled());
        CrashDumpHandler::instance()->installCrashHandler(dumps); // no second handler, no error
        QVERIFY(CrashDumpHandler::instance()->isInstalled());
    }
};

int main(int argc, char *argv[])
{
    if (argc == 5 && QByteArray(argv[1]) == "--crash-child") {
        QCoreApplication app(argc, argv);
        return crashChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    }
    QCoreApplication app(argc, argv);
    CrashHandlerTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_crash_handler.moc"
