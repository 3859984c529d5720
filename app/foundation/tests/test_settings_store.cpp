// Settings store: defaults of the base group, cache rules of get/set, the
// change signals and what reaches the file.
#include "foundation/SettingIni.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "foundation/CalibrateData.h"

// Runs SettingIni on a config.ini inside a temporary folder and checks both what the store answers
// and what stands in the file. The store keeps values in memory, so the tests reach the file
// around it through separate QSettings objects or raw bytes, and compare the two views. The data
// folder is emptied before each test, which is why every test builds its own store. File content
// written before that construction is what the store starts from; content written afterwards shows
// whether a later call used the cache or the file.
class SettingsStoreTest : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole run and is deleted with the test object. Only the data folder
    // below it is cleared between tests.
    QTemporaryDir m_dir;
    QString dataFolder() const { return m_dir.path() + "/data"; }
    QString configPath() const { return dataFolder() + "/config.ini"; }

    // The local QSettings writes its change out when it is destroyed at the end of the function,
    // so the file is up to date once the call returns.
    void writeRaw(const QString &group, const QString &key, const QVariant &value)
    {
        QSettings s(configPath(), QSettings::IniFormat);
        s.beginGroup(group);
        s.setValue(key, value);
    }
    // QSettings objects on one path in one process share their pending changes, so a value seen
    // here is not proof that it has reached the disk. Tests that depend on that moment use
    // fileBytes instead.
    QVariant readRaw(const QString &group, const QString &key)
    {
        QSettings s(configPath(), QSettings::IniFormat);
        s.beginGroup(group);
        return s.value(key);
    }
    // Goes past QSettings and returns what is on disk at this instant. A file that cannot be
    // opened gives an empty array.
    QByteArray fileBytes()
    {
        QFile f(configPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a damaged
    // file or a moved-aside copy from one row does not reach the next.
    void init()
    {
        QDir(dataFolder()).removeRecursively();
    }

    void freshStoreWritesBaseDefaults()
    {
        // Shows that the constructor itself creates the folder along with the file.
        QVERIFY(!QDir(dataFolder()).exists());
        SettingIni store(dataFolder(), m_dir.path());
        QVERIFY(QFile::exists(configPath()));

        QSettings s(configPath(), QSettings::IniFormat);
        s.beginGroup("base");
        QStringList keys = s.childKeys();
        keys.sort();
        // Both lists are sorted before the comparison, so order is irrelevant but a default that
        // is added or dropped fails the test. PasswordPrompt is not among the defaults, and later
        // tests rely on that when they need a key the store has not cached.
        QStringList expected = {"UpgradeFilePath", "OpenedImgPath", "SaveImgPath", "SaveAsImgPath",
                                "OpenedVideoPath", "LastOpenedVideoPath", "StayUnlocked", "exportFilePath",
                                "BatchExportToAFile", "AppearanceScalingRules", "VideoAntiAliasingMode",
                                "VideoAntiAliasingSamples", "VideoScaleMode", "exportCalibrationFilePath",
                                "MinimizeTray", "RememberExitBehavior", "LogLevel"};
        expected.sort();
        QCOMPARE(keys, expected);
        QCOMPARE(s.value("VideoAntiAliasingMode").toInt(), 0);
        QCOMPARE(s.value("VideoAntiAliasingSamples").toInt(), 0);
        QCOMPARE(s.value("VideoScaleMode").toInt(), 1);
        QCOMPARE(s.value("AppearanceScalingRules").toInt(), 1);
        QCOMPARE(s.value("LogLevel").toInt(), 1);
        QCOMPARE(s.value("StayUnlocked").toString(), QString("false"));

        // The folder part of these paths depends on the machine, so just the ending is compared.
        // UpgradeFilePath is the plain desktop folder without the suffix.
        const QString suffix = "/" + QGuiApplication::applicationDisplayName();
        QVERIFY(s.value("SaveImgPath").toString().endsWith(suffix));
        QVERIFY(s.value("OpenedVideoPath").toString().endsWith(suffix));
        QVERIFY(s.value("exportFilePath").toString().endsWith(suffix));
        QCOMPARE(s.value("UpgradeFilePath").toString(),
                 QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }

    void existingValuesSurviveAndMissingDefaultsReturn()
    {
        // Text where a number belongs and an empty value both count as present: a default is added
        // for a missing key, not for an unusable value.
        writeRaw("base", "LogLevel", "not a number");
        writeRaw("base", "VideoScaleMode", "");
        {
            // The inner scope ends the first store before the file is edited, so the second one
            // has to start from the file.
            SettingIni store(dataFolder(), m_dir.path());
            store.setBaseProperty(BaseProperty::MinimizeTray, true);
        }
        // The temporary QSettings is destroyed at the end of the statement, which writes the
        // removal out before the next store is built.
        QSettings(configPath(), QSettings::IniFormat).remove("base/StayUnlocked");
        SettingIni store(dataFolder(), m_dir.path());
        QCOMPARE(readRaw("base", "LogLevel").toString(), QString("not a number"));
        QCOMPARE(readRaw("base", "VideoScaleMode").toString(), QString());
        QCOMPARE(readRaw("base", "MinimizeTray").toBool(), true);
        QCOMPARE(readRaw("base", "StayUnlocked").toString(), QString("false"));
    }

    void getOneOfAbsentKeyLeavesValueAndRereadsFile()
    {
        SettingIni store(dataFolder(), m_dir.path());
        // 42 is a marker: a failed lookup must leave the caller's variable as it was.
        QVariant value(42);
        QVERIFY(!store.getBaseProperty(BaseProperty::PasswordPrompt, value));
        QCOMPARE(value.toInt(), 42);
        // The earlier miss must not be remembered. Once the key appears in the file, the next get
        // finds it without a new store.
        writeRaw("base", "PasswordPrompt", "hint");
        QVERIFY(store.getBaseProperty(BaseProperty::PasswordPrompt, value));
        QCOMPARE(value.toString(), QString("hint"));
    }

    void primedValuesComeFromTheCache()
    {
        SettingIni store(dataFolder(), m_dir.path());
        // The file now says 4 while the store took the default 1 at construction. Both the single
        // getter and the getter for the whole group must still answer 1.
        writeRaw("base", "VideoScaleMode", 4); // behind the store's back
        QVariant value;
        QVERIFY(store.getBaseProperty(BaseProperty::VideoScaleMode, value));
        QCOMPARE(value.toInt(), 1);
        QCOMPARE(store.getBaseProperties().value(int(BaseProperty::VideoScaleMode)).toInt(), 1);
    }

    void setEqualToCachedValueDoesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<BaseProperty>("property");
        QTest::addColumn<QVariant>("fileValue");
        QTest::addColumn<QVariant>("newValue");
        // The value from the file is text and the new one is a number, so the comparison has to
        // treat "5" and 5 as equal. Otherwise setting an unchanged value would write and signal.
        QTest::newRow("text 5 against number 5") << "LogLevel" << BaseProperty::LogLevel << QVariant("5") << QVariant(5);
        QTest::newRow("text true against flag") << "MinimizeTray" << BaseProperty::MinimizeTray << QVariant("true") << QVariant(true);
    }
    void setEqualToCachedValueDoesNothing()
    {
        QFETCH(QString, key);
        QFETCH(BaseProperty, property);
        QFETCH(QVariant, fileValue);
        QFETCH(QVariant, newValue);
        // The order matters. The first write is what the store caches when it is built; the second
        // changes the file after that. If the set wrote anything, it would overwrite "changed
        // outside", so finding that text afterwards proves that nothing was written.
        writeRaw("base", key, fileValue);
        SettingIni store(dataFolder(), m_dir.path());
        writeRaw("base", key, "changed outside");
        QSignalSpy spy(&store, &SettingIni::basePropertyChanged);
        store.setBaseProperty(property, newValue);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(readRaw("base", key).toString(), QString("changed outside"));
    }

    void setOfUncachedValueWritesAndSignalsEvenIfFileAgrees()
    {
        SettingIni store(dataFolder(), m_dir.path());
        // The key is written after construction, so the file holds "hint" but the cache has no
        // entry. The set decides by the cache alone and therefore signals, although the file
        // already agrees.
        writeRaw("base", "PasswordPrompt", "hint");
        QSignalSpy spy(&store, &SettingIni::basePropertyChanged);
        store.setBaseProperty(BaseProperty::PasswordPrompt, "hint");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<BaseProperty>(), BaseProperty::PasswordPrompt);
        QCOMPARE(spy.at(0).at(1).toString(), QString("hint"));

        // The first set cached "hint", so a different text counts as a change and brings the
        // second signal.
        store.setBaseProperty(BaseProperty::PasswordPrompt, "other");
        QCOMPARE(spy.count(), 2);
        QCOMPARE(readRaw("base", "PasswordPrompt").toString(), QString("other"));
    }

    void signalComesBeforeTheFileIsFlushedAndValueSurvivesRestart()
    {
        {
            SettingIni store(dataFolder(), m_dir.path());
            QByteArray onDisk;
            // Sender and receiver live in the same thread, so the lambda runs during the emit and
            // captures the bytes as they are at that moment, still with the default 1.
            connect(&store, &SettingIni::basePropertyChanged, this, [&] { onDisk = fileBytes(); });
            store.setBaseProperty(BaseProperty::VideoScaleMode, 3);
            // listeners run inside the set, before the file is written
            QVERIFY(onDisk.contains("VideoScaleMode=1"));
            // The new value is on disk when the set returns, while the store is still alive, and
            // does not wait for its destructor.
            QVERIFY(fileBytes().contains("VideoScaleMode=3"));
        }
        SettingIni again(dataFolder(), m_dir.path());
        QVariant value;
        QVERIFY(again.getBaseProperty(BaseProperty::VideoScaleMode, value));
        QCOMPARE(value.toInt(), 3);
    }

    void drawNumberWithoutKeyIsCachedAndSignalledButNotWritten()
    {
        SettingIni store(dataFolder(), m_dir.path());
        // Taken after construction, so the defaults are already part of the snapshot and any
        // difference would come from the set below.
        const QByteArray before = fileBytes();
        QSignalSpy spy(&store, &SettingIni::drawPropertyChanged);
        // No key belongs to number 25, so there is nothing to write the value under. It lives in
        // the cache of this store, where the getter finds it.
        store.setDrawProperty(static_cast<DrawProperty>(25), 7);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(fileBytes(), before);
        QVariant value;
        QVERIFY(store.getDrawProperty(static_cast<DrawProperty>(25), value));
        QCOMPARE(value.toInt(), 7);
    }

    void setDrawPropertiesSignalsChangedEntriesInOrder()
    {
        SettingIni store(dataFolder(), m_dir.path());
        QSignalSpy spy(&store, &SettingIni::drawPropertyChanged);
        // QMap iterates by ascending key, so the order of the inserts does not count: PointWidth
        // goes in last but is signalled before LineColor. Of the three entries two differ from the
        // cached values, hence two signals.
        QMap<int, QVariant> values;
        values.insert(int(DrawProperty::LineShowLength), true); // the default: unchanged
        values.insert(int(DrawProperty::LineColor), QColor(0, 255, 0, 255));
        values.insert(int(DrawProperty::PointWidth), 3);
        store.setDrawProperties(values);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).value<DrawProperty>(), DrawProperty::PointWidth);
        QCOMPARE(spy.at(1).at(0).value<DrawProperty>(), DrawProperty::LineColor);
        QCOMPARE(readRaw("draw", "LineColor").value<QColor>(), QColor(0, 255, 0, 255));
        QCOMPARE(readRaw("draw", "PointWidth").toInt(), 3);
    }

    void drawPropertiesByKeyAlwaysReadsTheFile()
    {
        SettingIni store(dataFolder(), m_dir.path());
        store.setDrawProperty(DrawProperty::PointWidth, 9);
        // Written after construction under a key unknown to the store. Its presence in the result
        // shows that the map is built from the file and not from the cache.
        writeRaw("draw", "SomeFutureKey", "x");
        const QMap<QString, QVariant> byKey = store.getDrawPropertiesByKey();
        QCOMPARE(byKey.value("PointWidth").toInt(), 9);
        QCOMPARE(byKey.value("SomeFutureKey").toString(), QString("x"));
        QVERIFY(byKey.contains("LineShowLength"));
    }

    // A settings file Qt would silently rewrite as escaped keys plus defaults
    // is moved aside byte-exact, with a warning, before the defaults go in.
    void damagedIniFileIsKeptAside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray randomBytes = QByteArray::fromHex("8f03ffe1209c7a00d13b5e0a7f9a41c2ee0d");
        QTest::newRow("config random bytes") << "config.ini" << randomBytes;
        // One line without an equals sign condemns the whole file. The readable LogLevel=2 is
        // given up as well, and the new file holds the default 1.
        QTest::newRow("config broken line") << "config.ini"
                                            << QByteArray("[base]\nLogLevel=2\nthis line is broken\n");
        QTest::newRow("config unterminated section") << "config.ini" << QByteArray("[base\nLogLevel=2\n");
        QTest::newRow("calibration random bytes") << "calibration.ini" << randomBytes;
        QTest::newRow("calibration broken line")
            << "calibration.ini" << QByteArray("[calibrate]\nsize=1\n1\\name=A\n%%%\n");
    }
    void damagedIniFileIsKeptAside()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // init has removed the folder, so it must be made again before a file can be written into
        // it.
        QDir().mkpath(dataFolder());
        const QString path = dataFolder() + "/" + name;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        // The warning comes from the constructor, so it has to be announced before the store is
        // built. The test also fails if the warning never arrives. The name is escaped because its
        // dot would otherwise match any character.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Settings file .*" + QRegularExpression::escape(name)
                                                              + " is damaged .*; kept as .*corrupt-"));
        SettingIni store(dataFolder(), m_dir.path());
        QCOMPARE(store.startUpProblems().size(), 1);

        // The part after "corrupt-" varies, so the copy is found by pattern. Exactly one is
        // expected, for the one damaged file.
        const QStringList aside = QDir(dataFolder()).entryList({name + ".corrupt-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(dataFolder() + "/" + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);

        // The new file is plain defaults.
        if (name == "config.ini")
            QCOMPARE(readRaw("base", "LogLevel").toInt(), 1);
        else
            QVERIFY(store.getCalibrations(false).isEmpty());
    }

    // A file Qt reads with some unusable values keeps every good key.
    void readableIniFileWithBadValuesKeepsGoodKeys()
    {
        QDir().mkpath(dataFolder());
        QFile f(configPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An unusable value, a comment, an unlisted key and a value continued over two lines are
        // all things the reader accepts, so none of them may cause the file to be moved aside.
        f.write("[base]\nLogLevel=3\nOpenedImgPath=@Variant(garbage)\n; a comment\n"
                "[draw]\nUnlisted=kept\nLongValue=first \\\n  second\n");
        f.close();

        SettingIni store(dataFolder(), m_dir.path());
        QVERIFY(store.startUpProblems().isEmpty());
        QVERIFY(QDir(dataFolder()).entryList({"config.ini.corrupt-*"}).isEmpty());
        QCOMPARE(readRaw("base", "LogLevel").toInt(), 3);
        QCOMPARE(readRaw("draw", "Unlisted").toString(), QString("kept"));
        QVERIFY(readRaw("base", "SaveImgPath").isValid()); // defaults added beside them
    }

    void settingsPathThatIsAFolderIsNeverReplaced()
    {
        // mkpath creates config.ini itself as a folder with a subfolder in it, so any attempt to
        // replace it would show as a lost "inside".
        QDir().mkpath(configPath() + "/inside");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("config.ini cannot be used \\(it is not a regular file\\)"));
        SettingIni store(dataFolder(), m_dir.path());
        QVERIFY(QFileInfo(configPath()).isDir());
        QVERIFY(QDir(configPath() + "/inside").exists());
        QVariant level;
        // No file can be read or written here, so the answer has to come from the defaults held in
        // memory.
        QVERIFY(store.getBaseProperty(BaseProperty::LogLevel, level));
        QCOMPARE(level.toInt(), 1); // runs on defaults
    }
};

QTEST_MAIN(SettingsStoreTest)
#include "test_settings_store.moc"
