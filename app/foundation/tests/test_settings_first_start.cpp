// A first start writes the defaults of every group into config.ini in one
// write of the file (besides the interface style chosen before them), and a
// later start writes nothing; the file holds every group's defaults. As the
// sole writer (the program holding its single-instance guard) it writes
// the same files without QSettings' lock files.
#include "foundation/IniSettingsFile.h"
#include "foundation/SettingIni.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Counts the times a file of the folder is written: replaced by a rename,
// or, for a file that did not exist, created under its name.
class ReplaceCounter
{
public:
    explicit ReplaceCounter(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE);
    }
    ~ReplaceCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0; }

    int replaced(const QString &name) { return names().count(name); }

    // Every name made or moved in since the last call, once each time.
    QStringList names()
    {
        QStringList found;
        alignas(inotify_event) char buffer[8192];
        ssize_t n = 0;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                if (event->len)
                    found << QFile::decodeName(event->name);
                p += sizeof(inotify_event) + event->len;
            }
        }
        return found;
    }

private:
    int m_fd;
};

// Same numbers, and each value of the same type and equal: what a reader of
// the file gets, not merely something that converts to it.
bool sameValues(const QMap<int, QVariant> &a, const QMap<int, QVariant> &b, QString *difference)
{
    if (a.keys() != b.keys()) {
        *difference = QStringLiteral("%1 numbers against %2").arg(a.size()).arg(b.size());
        return false;
    }
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QVariant &other = b.value(it.key());
        if (it.value().userType() != other.userType() || it.value() != other) {
            *difference = QStringLiteral("number %1: %2 (%3) against %4 (%5)")
                              .arg(it.key())
                              .arg(it.value().toString(), QString::fromLatin1(it.value().typeName()),
                                   other.toString(), QString::fromLatin1(other.typeName()));
            return false;
        }
    }
    return true;
}

} // namespace

class SettingsFirstStartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsAreWrittenOnce()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString data = dir.path() + "/data";
        QVERIFY(QDir().mkpath(data));
        ReplaceCounter counter(data);
        QVERIFY(counter.isValid());

        QByteArray written;
        {
            SettingIni store(data, dir.path());
            // Every group's defaults and the interface style in one write.
            QCOMPARE(counter.replaced("config.ini"), 1);
            QFile file(store.configFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            written = file.readAll();
        }
        QSettings config(data + "/config.ini", QSettings::IniFormat);
        const QStringList groups = config.childGroups();
        for (const char *group : {"base", "draw", "ui_style"})
            QVERIFY2(groups.contains(QLatin1String(group)), group);
        QVERIFY2(groups.size() >= 12, qPrintable(groups.join(", ")));
        QCOMPARE(config.value("base/AppearanceScalingRules").toInt(), 1);
        config.beginGroup("draw");
        QVERIFY(config.childKeys().size() > 10);
        config.endGroup();

        // A later start finds everything and writes nothing.
        {
            SettingIni store(data, dir.path());
            QCOMPARE(counter.replaced("config.ini"), 0);
        }
        QFile file(data + "/config.ini");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
    }

    void soleWriterWritesTheSameFilesWithoutLocks()
    {
        QTemporaryDir dir;
        QMap<QString, QByteArray> written[2];
        QFile::Permissions modes[2];
        for (const bool sole : {false, true}) {
            const QString data = dir.path() + (sole ? "/sole" : "/shared");
            QVERIFY(QDir().mkpath(data));
            ReplaceCounter counter(data);
            IniSettingsFile::setSoleWriter(sole);
            {
                SettingIni store(data, dir.path());
            }
            IniSettingsFile::setSoleWriter(false);
            const QStringList names = counter.names();
            QCOMPARE(names.count("config.ini"), 1);
            QCOMPARE(names.count("calibration.ini"), 1);
            QCOMPARE(names.filter(".lock").isEmpty(), sole);
            for (const char *name : {"config.ini", "calibration.ini"}) {
                QFile file(data + '/' + name);
                QVERIFY(file.open(QIODevice::ReadOnly));
                written[sole][name] = file.readAll();
                QVERIFY(!written[sole][name].isEmpty());
                modes[sole] = file.permissions();
            }
            // Nothing is left beside them.
            QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden).filter(".ini").size(), 2);
            // A later start in the same process reads them and writes nothing.
            {
                SettingIni store(data, dir.path());
            }
            QCOMPARE(counter.names(), QStringList());
        }
        QCOMPARE(written[true], written[false]);
        QCOMPARE(modes[true], modes[false]);
    }

    // As the sole writer a first start's files are written on a worker while
    // the store answers from what they will hold: every group reads as a
    // later start reads it from the files, a change made meanwhile reaches
    // the file, and once the store is gone both files are whole and alone.
    void soleWriterAnswersAsItsFilesWillRead()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + "/data";
        QVERIFY(QDir().mkpath(data));
        const auto groups = [](SettingIni &store) {
            return QList<QMap<int, QVariant>>{
                store.getBaseProperties(),         store.getDrawProperties(),
                store.getCameraProperties(),       store.getCalibrateProperties(),
                store.getSnapProperties(),         store.getRecordProperties(),
                store.getWatermarkProperties(),    store.getImageProcessProperties(),
                store.getEdgeDetectProperties(),   store.getDisplayOptionProperties(),
                store.getControlInterfaceStateProperties(),
                // Not primed: read on demand.
                store.getVideoPlayProperties(),    store.getReportProperties(),
            };
        };
        QList<QMap<int, QVariant>> first;
        UIStyle firstStyle;
        QVariant scaling;
        IniSettingsFile::setSoleWriter(true);
        {
            SettingIni store(data, dir.path());
            first = groups(store);
            firstStyle = store.getUIStyle();
            QVERIFY(store.getBaseProperty(BaseProperty::AppearanceScalingRules, scaling));
            QVERIFY(store.setBaseProperty(BaseProperty::LogLevel, 3));
        }
        IniSettingsFile::setSoleWriter(false);
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList({"calibration.ini", "config.ini"}));
        for (const char *name : {"config.ini", "calibration.ini"}) {
            QSettings file(data + '/' + name, QSettings::IniFormat);
            QCOMPARE(file.status(), QSettings::NoError);
            QVERIFY2(file.childGroups().size() >= (name[1] == 'o' ? 12 : 1), name);
        }

        SettingIni later(data, dir.path());
        const QList<QMap<int, QVariant>> again = groups(later);
        QCOMPARE(again.size(), first.size());
        QVERIFY(first[0].size() > 10 && first[1].size() > 100);
        for (int i = 0; i < first.size(); ++i) {
            QMap<int, QVariant> read = first[i], expected = again[i];
            if (i == 0) { // read before the change
                read.remove(static_cast<int>(BaseProperty::LogLevel));
                expected.remove(static_cast<int>(BaseProperty::LogLevel));
            }
            QString difference;
            QVERIFY2(sameValues(read, expected, &difference),
                     qPrintable(QStringLiteral("group %1: %2").arg(i).arg(difference)));
        }
        QCOMPARE(firstStyle, later.getUIStyle());
        QVariant laterScaling;
        QVERIFY(later.getBaseProperty(BaseProperty::AppearanceScalingRules, laterScaling));
        QCOMPARE(scaling.userType(), laterScaling.userType());
        QVariant level;
        QVERIFY(later.getBaseProperty(BaseProperty::LogLevel, level));
        QCOMPARE(level.toInt(), 3);
    }

    void missingKeysOfAnOldFileAreAdded()
    {
        // A file of an earlier version: its own values stay, the rest come in.
        QTemporaryDir dir;
        const QString data = dir.path() + "/data";
        QVERIFY(QDir().mkpath(data));
        {
            QSettings old(data + "/config.ini", QSettings::IniFormat);
            old.setValue("base/AppearanceScalingRules", 2);
            old.setValue("ui_style/current_style", 0);
        }
        ReplaceCounter counter(data);
        {
            SettingIni store(data, dir.path());
            QCOMPARE(counter.replaced("config.ini"), 1);
        }
        QSettings config(data + "/config.ini", QSettings::IniFormat);
        QCOMPARE(config.value("base/AppearanceScalingRules").toInt(), 2);
        QVERIFY(config.contains("base/LogLevel"));
        QVERIFY(config.childGroups().size() >= 12);
    }
};

QTEST_MAIN(SettingsFirstStartTest)
#include "test_settings_first_start.moc"
