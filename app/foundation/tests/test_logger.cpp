// Program log: line format, levels, and the routing of Qt, FFmpeg and
// camera-library lines, checked in the log file itself.
#include "foundation/Logger.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <libavutil/log.h>
}

namespace {
// The callback takes a va_list, as FFmpeg passes it, so this wrapper turns ordinary arguments into
// one. The null pointer stands for a line without an FFmpeg context.
void ffmpegLine(int level, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    ffmpegLogCallback(nullptr, level, format, args);
    va_end(args);
}
} // namespace

// The tests share the single Logger instance, so what one of them changes would reach the next.
// init therefore resets the level, pattern and file sink before each test and data row, and
// readLog then returns what the current test wrote. FFmpeg's own level is not reset there, so
// tests that depend on it set it themselves.
class LoggerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    // Never set back, so each data row gets a new folder and cannot read lines of an earlier one.
    int m_fileIndex = 0;

    QString readLog()
    {
        // Lines may still sit in the sink's buffer, and the file stays open in the logger, so
        // without the flush the text read could be incomplete.
        Logger::instance()->logger()->flush();
        QFile f(m_file);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private Q_SLOTS:
    void init()
    {
        // Each test writes to a file of its own.
        m_file = m_dir.path() + QStringLiteral("/log%1/orvant.log").arg(m_fileIndex++);
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        Logger *log = Logger::instance();
        // Level 0 lets everything through and undoes what the last row of levelSetting may have
        // left.
        log->setLevel(0);
        log->setPattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        auto &sinks = log->logger()->sinks();
        // The reference is to the logger's own list, so this removes the file sinks of earlier
        // tests while the first sink stays. Otherwise lines would also go on into the old files.
        while (sinks.size() > 1)
            sinks.pop_back();
        log->addRotatingFileSink(m_file.toStdString());
        qInstallMessageHandler(qtMessageHandler);
    }

    void lineFormatAndQtLevelNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("debug") << int(QtDebugMsg) << "debug";
        QTest::newRow("info") << int(QtInfoMsg) << "info";
        QTest::newRow("warning") << int(QtWarningMsg) << "warning";
        QTest::newRow("critical is error") << int(QtCriticalMsg) << "error";
    }
    void lineFormatAndQtLevelNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        // The braces check that the message is logged as plain text. Taken as a format string,
        // "{}" would ask for an argument that is not there.
        Logger::instance()->handleQtMessage(QtMsgType(type), QMessageLogContext(), "hello {} world");
        // Anchored at both ends, so the file must hold exactly this one line. It is read without
        // text translation, which is why \r\n shows up.
        const QRegularExpression line(
            QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\[%1\\] hello \\{\\} world\\r\\n$")
                .arg(name));
        const QString text = readLog();
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
    }

    void qtFatalIsCritical()
    {
        // The handler is called directly because a real qFatal() would end the test program.
        Logger::instance()->handleQtMessage(QtFatalMsg, QMessageLogContext(), "fatal text");
        QVERIFY(readLog().contains("[critical] fatal text"));
    }

    void levelSetting_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("trace");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<bool>("critical");
        QTest::newRow("1 is the default") << 1 << false << true << true;
        QTest::newRow("6 writes nothing") << 6 << false << false << false;
        // A number outside the table is damage, not a wish for silence: the
        // default level applies and errors are still written.
        QTest::newRow("above 6 is the default") << 7 << false << true << true;
        QTest::newRow("99999 is the default") << 99999 << false << true << true;
        QTest::newRow("negative is the default") << -1 << false << true << true;
        QTest::newRow("0 writes everything") << 0 << true << true << true;
    }
    void levelSetting()
    {
        QFETCH(int, level);
        QFETCH(bool, trace);
        QFETCH(bool, debug);
        QFETCH(bool, critical);
        // For example, 7 falls back to level 1: the trace line is missing while the debug and
        // critical lines are written.
        Logger::instance()->setLevel(level);
        auto log = Logger::instance()->logger();
        log->trace("trace line");
        log->debug("debug line");
        log->critical("critical line");
        const QString text = readLog();
        QCOMPARE(text.contains("trace line"), trace);
        QCOMPARE(text.contains("debug line"), debug);
        QCOMPARE(text.contains("critical line"), critical);
    }

    void errorLinesAreFlushedAtOnce()
    {
        Logger::instance()->logger()->flush_on(spdlog::level::err);
        Logger::instance()->logger()->error("urgent");
        // The file is read directly here, because readLog would flush and hide a missing automatic
        // flush.
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("[error] urgent"));
    }

    void ffmpegLines_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name"); // empty: dropped
        QTest::newRow("panic") << 0 << "critical";
        QTest::newRow("fatal") << 8 << "critical";
        QTest::newRow("error") << 16 << "error";
        QTest::newRow("warning") << 24 << "warning";
        QTest::newRow("info") << 32 << "info";
        // 20 lies between error (16) and warning (24) and is dropped, not rounded to a neighbour.
        QTest::newRow("between levels") << 20 << "";
        QTest::newRow("verbose above level") << 40 << "";
        QTest::newRow("trace above level") << 56 << "";
    }
    void ffmpegLines()
    {
        QFETCH(int, level);
        QFETCH(QString, name);
        av_log_set_level(AV_LOG_INFO);
        // The line's own \n is kept: the expected text has it straight after the number, ahead of
        // the \r\n that the sink adds.
        ffmpegLine(level, "codec says %d\n", level);
        const QString text = readLog();
        if (name.isEmpty())
            QVERIFY2(!text.contains("codec says"), qPrintable(text));
        else
            QVERIFY2(text.contains(QStringLiteral("[%1] codec says %2\n").arg(name).arg(level)), qPrintable(text));
    }

    void ffmpegLevelsAboveInfoPassWhenFfmpegAsks()
    {
        av_log_set_level(AV_LOG_TRACE);
        ffmpegLine(40, "verbose line\n");
        ffmpegLine(56, "trace line\n");
        // FFmpeg's level holds for the whole process, so it is put back for the tests that follow.
        av_log_set_level(AV_LOG_INFO);
        const QString text = readLog();
        QVERIFY(text.contains("[debug] verbose line"));
        QVERIFY(text.contains("[trace] trace line"));
    }

    void longFfmpegLineIsCut()
    {
        av_log_set_level(AV_LOG_INFO);
        const std::string longText(3000, 'x');
        ffmpegLine(AV_LOG_ERROR, "%s", longText.c_str());
        const QString text = readLog();
        // The 8 skips "[error] " itself, so the difference below counts only the message: 1023 of
        // the 3000 characters remain.
        const int start = text.indexOf("[error] ") + 8;
        const int end = text.indexOf("\r\n", start);
        QCOMPARE(end - start, 1023);
    }

    void cameraLibraryLines_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        QTest::newRow("trace") << 0 << "trace";
        QTest::newRow("warning") << 3 << "warning";
        QTest::newRow("critical") << 5 << "critical";
        // The numbers follow spdlog's levels, where 6 means off. That is a setting and not a level
        // for a line, so such a line is dropped.
        QTest::newRow("off is dropped") << 6 << "";
        QTest::newRow("negative is dropped") << -1 << "";
    }
    void cameraLibraryLines()
    {
        QFETCH(int, level);
        QFETCH(QString, name);
        cameraSdkLogCallback(level, "[ktcam] opened {}");
        const QString text = readLog();
        if (name.isEmpty())
            QVERIFY(!text.contains("opened"));
        else
            QVERIFY2(text.contains(QStringLiteral("[%1] [ktcam] opened {}\r\n").arg(name)), qPrintable(text));
    }

    void rotationKeepsFiveOlderFiles()
    {
        auto &sinks = Logger::instance()->logger()->sinks();
        // The sink from init is swapped for one with a small limit on the same file.
        sinks.pop_back();
        Logger::instance()->addRotatingFileSink(m_file.toStdString(), 1000, 5);
        const std::string chunk(200, 'r');
        // A line takes about 238 bytes, so four fit into 1000 and a fifth starts a new file. Sixty
        // lines fill some fifteen files, far more than the six that may remain, so the oldest have
        // to be deleted.
        for (int i = 0; i < 60; ++i)
            Logger::instance()->logger()->info("{} {}", i, chunk);
        Logger::instance()->logger()->flush();
        const QDir dir = QFileInfo(m_file).dir();
        QStringList files = dir.entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, QStringList({"orvant.1.log", "orvant.2.log", "orvant.3.log", "orvant.4.log",
                                     "orvant.5.log", "orvant.log"}));
        for (const QString &f : files)
            QVERIFY(QFileInfo(dir.filePath(f)).size() <= 1000);
        QFile newest(dir.filePath("orvant.log"));
        QVERIFY(newest.open(QIODevice::ReadOnly));
        QVERIFY(newest.readAll().contains(" 59 "));
    }
};

// No window is needed here, so the test runs with a plain QCoreApplication.
QTEST_GUILESS_MAIN(LoggerTest)
#include "test_logger.moc"
