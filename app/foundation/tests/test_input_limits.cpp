// The limits are read from the settings file only when it has changed, yet
// every change shows at the next question: one written within the same
// moment as the last read, with the same length, and one written long after
// a read whose file had not changed for a while.
#include <QFile>
#include <QSettings>
#include <QTest>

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
