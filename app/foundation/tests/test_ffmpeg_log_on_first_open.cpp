// FFmpeg is opened on its first call, after the program's log is set up:
// its callback is installed when it is opened, so FFmpeg's lines at the
// information level and above reach the log file and more detailed ones do
// not; setting up the log does not open it.
#include "foundation/Logger.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <libavutil/log.h>
}

namespace {

bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

class FfmpegLogOnFirstOpenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesReachTheLogAtTheInformationLevel();
};

void FfmpegLogOnFirstOpenTest::linesReachTheLogAtTheInformationLevel()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("log/orvant.log"));
    QVERIFY(!mapped("libavutil.so"));
    setupLogging(file);
    QVERIFY(!mapped("libavutil.so"));

    av_log(nullptr, AV_LOG_WARNING, "first-open warning %d\n", 7);
    av_log(nullptr, AV_LOG_INFO, "first-open information\n");
    av_log(nullptr, AV_LOG_VERBOSE, "verbose detail\n");
    QVERIFY(mapped("libavutil.so"));
    QCOMPARE(av_log_get_level(), AV_LOG_INFO);
    Logger::instance()->logger()->flush();
    QFile log(file);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QVERIFY2(text.contains("[warning] first-open warning 7"), text.constData());
    QVERIFY2(text.contains("[info] first-open information"), text.constData());
    QVERIFY2(!text.contains("verbose detail"), text.constData());
}

QTEST_MAIN(FfmpegLogOnFirstOpenTest)
#include "test_ffmpeg_log_on_first_open.moc"
