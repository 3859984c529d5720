// The limits are read from the settings file only when it has changed, yet
// every change shows at the next question: one written within the same
// moment as the last read, with the same length, and one written long after
// a read whose file had not changed for a while; and workers asking while
// the file is rewritten.
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

#include "foundation/InputLimits.h"
#include "foundation/SettingIni.h"

namespace {

void writeLimit(const char *key, const QVariant &value)
{
    QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
    if (value.isValid())
        config.setValue(QStringLiteral("limits/") + QLatin1String(key), value);
    else
        config.remove(QStringLiteral("limits/") + QLatin1String(key));
    config.sync();
    QCOMPARE(config.status(), QSettings::NoError);
}

// Dates the file back, as a settings file left alone for a minute is.
void ageSettingsFile()
{
    const QByteArray path = QFile::encodeName(SettingIni::instance()->configFilePath());
    struct stat info;
    QCOMPARE(::stat(path.constData(), &info), 0);
    utimbuf times{info.st_atime - 60, info.st_mtime - 60};
    QCOMPARE(::utime(path.constData(), &times), 0);
}

} // namespace

class InputLimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        writeLimit("MaxPicturePixels", QVariant());
        writeLimit("MaxShapePoints", QVariant());
    }

    void changesWrittenAtOnceShowAtOnce()
    {
        QCOMPARE(InputLimits::maxPicturePixels(), InputLimits::DefaultMaxPicturePixels);
        // Same length each time: only the content tells them apart.
        for (int value : {63, 64, 65, 63, 64}) {
            writeLimit("MaxPicturePixels", value);
            QCOMPARE(InputLimits::maxPicturePixels(), qint64(value));
            QCOMPARE(InputLimits::maxPicturePixels(), qint64(value));
        }
        writeLimit("MaxPicturePixels", 0);
        QCOMPARE(InputLimits::maxPicturePixels(), InputLimits::DefaultMaxPicturePixels);
        writeLimit("MaxPicturePixels", QVariant());
        QCOMPARE(InputLimits::maxPicturePixels(), InputLimits::DefaultMaxPicturePixels);
    }

    void changeAfterATrustedReadShows()
    {
        writeLimit("MaxShapePoints", 111);
        ageSettingsFile();
        QCOMPARE(InputLimits::maxShapePoints(), 111); // read while the file is old: kept
        QCOMPARE(InputLimits::maxShapePoints(), 111);
        writeLimit("MaxShapePoints", 222);
        QCOMPARE(InputLimits::maxShapePoints(), 222);
        // Another key of the same file, read from the same reading.
        QCOMPARE(InputLimits::maxDocumentPoints(), InputLimits::DefaultMaxDocumentPoints);
    }

    // Thumbnails ask from the thread pool's workers while the settings file
    // is being written: every answer is a value the file held, and the last
    // one written is what all of them see afterwards.
    void workersReadWhileTheFileChanges()
    {
        writeLimit("MaxPicturePixels", 1000);
        std::atomic<bool> stop{false};
        std::atomic<int> strange{0};
        std::atomic<long> reads{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&] {
                while (!stop.load()) {
                    const qint64 v = InputLimits::maxPicturePixels();
                    if (v < 1000 || v > 1040)
                        ++strange;
                    ++reads;
                }
            });
        for (int value = 1001; value <= 1040; ++value) {
            writeLimit("MaxPicturePixels", value);
            QThread::msleep(2);
        }
        stop = true;
        for (std::thread &t : workers)
            t.join();
        QCOMPARE(strange.load(), 0);
        QVERIFY(reads.load() > 40);
        std::vector<qint64> seen(4, 0);
        std::vector<std::thread> late;
        for (int w = 0; w < 4; ++w)
            late.emplace_back([&seen, w] { seen[std::size_t(w)] = InputLimits::maxPicturePixels(); });
        for (std::thread &t : late)
            t.join();
        QCOMPARE(seen, std::vector<qint64>(4, 1040));
    }

    void removedFileGivesTheDefaults()
    {
        writeLimit("MaxShapePoints", 333);
        ageSettingsFile();
        QCOMPARE(InputLimits::maxShapePoints(), 333);
        QVERIFY(QFile::remove(SettingIni::instance()->configFilePath()));
        QCOMPARE(InputLimits::maxShapePoints(), InputLimits::DefaultMaxShapePoints);
    }
};

QTEST_GUILESS_MAIN(InputLimitsTest)
#include "test_input_limits.moc"
