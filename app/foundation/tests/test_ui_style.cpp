// Tests of the interface styles: the first-start choice of style (fresh,
// from old per-scene options, from a customisation file), the preset
// display-option defaults, switching styles, and how changing an option
// under a preset style turns the options in force into the custom style.
#include "foundation/SettingIni.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Names of the groups in config.ini that hold the options of each style. The style itself is
// stored as a number: 0 is concise, 1 professional and 2 custom.
const QString concise = QStringLiteral("concise_display_options");
const QString professional = QStringLiteral("professional_display_options");
const QString custom = QStringLiteral("custom_display_options");

// Options 2 to 42 hidden in the concise style; everything else shows.
const QList<int> hiddenWhenConcise{2, 6, 9, 23, 27, 28, 33, 34, 38, 39, 40, 41, 42};

// A sample of the option keys, typed from the display-option table.
const QStringList sampleOptionKeys{
    "EnableOptionFocus",          "EnableOptionExposure",         "EnableOptionWhiteBalance",
    "EnableOptionBlackBalance",   "EnableOptionAcquisitionModule", "EnableOptionMeasureModule",
    "EnableOptionAnnotateModule", "EnableOptionReportModule",     "EnableOptionFoldersModule",
    "EnableOptionAuditModule",    "EnableOptionLayerOperation",   "EnableOptionPhotoAdvancedSettings",
    "EnableSwapMainInterfaceControls", "EnableLabelPagePos"};

// The exact count rejects both missing and extra keys, and the sample then checks the spelling of
// names independently of the table that key() is built from.
bool holdsTheOptionKeys(const QStringList &keys)
{
    if (keys.size() != 43)
        return false;
    for (const QString &k : sampleOptionKeys)
        if (!keys.contains(k))
            return false;
    return true;
}

} // namespace

// Each test drives a real SettingIni on a temporary folder and checks it from two sides: through
// the store's own getters and signals, and by reading config.ini with a separate QSettings. Tests
// that need an earlier state write it with writeRaw before they create the store, because the
// first-run step happens while the store is being constructed.
class UIStyleTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the run and deleted with the test object; init() empties the parts
    // the tests use.
    QTemporaryDir m_dir;
    QString dataFolder() const { return m_dir.path() + "/data"; }
    QString programFolder() const { return m_dir.path() + "/program"; }
    QString configPath() const { return dataFolder() + "/config.ini"; }

    // Creating a store stands for starting the program. Calling it twice in one test therefore
    // means a restart on the same files.
    std::unique_ptr<SettingIni> newStore() { return std::make_unique<SettingIni>(dataFolder(), programFolder()); }

    // Gives an invalid QVariant when the key is missing. That converts to false, 0 or an empty
    // string, so checks that must tell a stored false from a missing key compare the text "false"
    // or check the key list as well.
    QVariant readRaw(const QString &group, const QString &key)
    {
        QSettings s(configPath(), QSettings::IniFormat);
        s.beginGroup(group);
        return s.value(key);
    }
    // The QSettings object is local so that its destructor writes the change out before the
    // function returns; a store created afterwards finds it in the file.
    void writeRaw(const QString &group, const QString &key, const QVariant &value)
    {
        QSettings s(configPath(), QSettings::IniFormat);
        s.beginGroup(group);
        s.setValue(key, value);
    }
    // Sorted so that lists from two groups, or a list typed in a test, can be compared directly. A
    // group that does not exist gives an empty list, which is how the tests check that no custom
    // group was made.
    QStringList keysOf(const QString &group)
    {
        QSettings s(configPath(), QSettings::IniFormat);
        s.beginGroup(group);
        QStringList keys = s.childKeys();
        keys.sort();
        return keys;
    }
    // A missing key also reads as 0, the same number as the concise style.
    int storedStyle() { return readRaw("ui_style", "current_style").toInt(); }

    static QString key(DisplayOptionProperty p)
    {
        // The macro turns each row of the table into one append, so the include below expands to
        // statements inside this lambda. The number column is ignored: a key is found by its
        // position, so rows must stand in the order of the enum values from 0 without gaps.
        // EnableOptionFocus, number 3, has to be the fourth row.
        static const QStringList keys = [] {
            QStringList k;
#define DISPLAY_OPTION_PROPERTY(name, number, concise, professional) k << QStringLiteral(#name);
#include "foundation/SettingGroupTables.def"
            return k;
        }();
        return keys.value(int(p));
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row, so each one
    // begins without a config file and its first store performs a real first start.
    void init()
    {
        QDir(dataFolder()).removeRecursively();
        QDir(programFolder()).removeRecursively();
    }

    void freshStartIsConciseWithBothPresets()
    {
        auto store = newStore();
        QCOMPARE(storedStyle(), 0);
        QCOMPARE(store->getUIStyle(), UIStyle::Concise);
        QVERIFY(holdsTheOptionKeys(keysOf(concise)));
        QCOMPARE(keysOf(professional), keysOf(concise));
        QVERIFY(keysOf(custom).isEmpty());

        for (const QString &group : {concise, professional}) {
            // Compared as text because a missing key would also pass as false through toBool().
            QCOMPARE(readRaw(group, "EnableSwapMainInterfaceControls").toString(), QString("false"));
            QCOMPARE(readRaw(group, "EnableLabelPagePos").toString(), QString("2"));
        }
        // Numbers 2 to 42 are the 41 show-or-hide options; the other two of the 43 keys were
        // checked above. Each is compared both in the file and through defaultDisplayOption, so
        // the two must agree. For example, 2 is in the hidden list and must be false in concise,
        // while 3 is not and must be true; professional shows both.
        for (int n = 2; n <= 42; ++n) {
            const QString k = key(DisplayOptionProperty(n));
            const bool conciseShows = !hiddenWhenConcise.contains(n);
            QCOMPARE(readRaw(concise, k).toBool(), conciseShows);
            QCOMPARE(readRaw(professional, k).toBool(), true);
            QCOMPARE(SettingIni::defaultDisplayOption(UIStyle::Concise, DisplayOptionProperty(n)), conciseShows);
            QCOMPARE(SettingIni::defaultDisplayOption(UIStyle::Professional, DisplayOptionProperty(n)), true);
        }
        // the options in force are the concise ones
        const QMap<int, QVariant> inForce = store->getDisplayOptionProperties();
        // The size matters for the next check, since an option absent from the map would read as
        // false too.
        QCOMPARE(inForce.size(), 43);
        QCOMPARE(inForce.value(int(DisplayOptionProperty::EnableOptionNosepiece)).toBool(), false);
    }

    // Scene mode 1 goes with the industry group, and 0 or no scene mode with the biology group.
    // Old options are taken over only when the group matches the scene; in the last two rows they
    // do not match, and the start must end in the concise style.
    void oldSceneOptionsBecomeTheCustomStyle_data()
    {
        QTest::addColumn<QVariant>("sceneMode");
        QTest::addColumn<QString>("oldGroup");
        QTest::addColumn<bool>("becomesCustom");
        QTest::newRow("industry") << QVariant(1) << "industry_display_options" << true;
        QTest::newRow("biology, no scene mode") << QVariant() << "biology_display_options" << true;
        QTest::newRow("biology, scene mode 0") << QVariant(0) << "biology_display_options" << true;
        QTest::newRow("industry group but biology scene") << QVariant(0) << "industry_display_options" << false;
        QTest::newRow("biology group but industry scene") << QVariant(1) << "biology_display_options" << false;
    }
    void oldSceneOptionsBecomeTheCustomStyle()
    {
        QFETCH(QVariant, sceneMode);
        QFETCH(QString, oldGroup);
        QFETCH(bool, becomesCustom);
        // An invalid QVariant stands for a config file without the key, which is a different case
        // from a stored 0.
        if (sceneMode.isValid())
            writeRaw("camera", "SceneMode", sceneMode);
        writeRaw(oldGroup, "EnableOptionFocus", true);
        writeRaw(oldGroup, "EnableLabelPagePos", 1);
        writeRaw(oldGroup, "EnableOptionPhotoAdvancedSettings", false);
        writeRaw(oldGroup, "SomethingOld", true);

        auto store = newStore();
        if (!becomesCustom) {
            QCOMPARE(storedStyle(), 0);
            QVERIFY(keysOf(custom).isEmpty());
            return;
        }
        QCOMPARE(storedStyle(), 2);
        // The old group held three known options and one unknown key. Equal key lists show that
        // SomethingOld was dropped and that the 40 options it lacked were filled in.
        QCOMPARE(keysOf(custom), keysOf(concise));
        QCOMPARE(readRaw(custom, "EnableOptionFocus").toBool(), true);
        QCOMPARE(readRaw(custom, "EnableLabelPagePos").toInt(), 1);
        // Stored as false in the old group, yet the takeover turns this option on.
        QCOMPARE(readRaw(custom, "EnableOptionPhotoAdvancedSettings").toBool(), true);
        // An option absent from the old group is written out as false, not left missing and not
        // given its concise default of true.
        QCOMPARE(readRaw(custom, "EnableOptionExposure").toString(), QString("false"));
        QCOMPARE(store->getDisplayOptionProperties().value(int(DisplayOptionProperty::EnableOptionFocus)).toBool(), true);
    }

    void customisationFileOptionsAreCopiedAsTheyAre()
    {
        // The folder must be made first, because init() removed it and QFile::open does not create
        // directories.
        QDir().mkpath(programFolder() + "/customInformation");
        QFile file(programFolder() + "/customInformation/userInfo.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[UserInfo]\nDeviceName=Scope\n\n[custom_display_options]\n"
                   "EnableOptionFocus=false\nEnableOptionROI=true\nNotAnOption=7\n");
        // Closing flushes the buffered text, so the store reads the complete file.
        file.close();

        auto store = newStore();
        QCOMPARE(storedStyle(), 2);
        // Unlike the takeover of old scene options, nothing is filled in or dropped here: three
        // keys go in and the same three come out.
        QCOMPARE(keysOf(custom), (QStringList{"EnableOptionFocus", "EnableOptionROI", "NotAnOption"}));
        QCOMPARE(readRaw(custom, "NotAnOption").toInt(), 7);
        const QMap<int, QVariant> inForce = store->getDisplayOptionProperties();
        // NotAnOption stays in the file but has no option number, so it never reaches the options
        // in force. QMap returns its keys in ascending order, hence Focus (3) before ROI (9).
        QCOMPARE(inForce.keys(), (QList<int>{int(DisplayOptionProperty::EnableOptionFocus),
                                             int(DisplayOptionProperty::EnableOptionROI)}));
    }

    void secondStartNeverRepeatsTheFirstRunStep()
    {
        // Creates a store and destroys it at once, leaving a config file with a stored style. The
        // old group written next would have become the custom style on a first start, but must now
        // be ignored.
        newStore().reset();
        writeRaw("biology_display_options", "EnableOptionFocus", true);
        auto store = newStore();
        QCOMPARE(storedStyle(), 0);
        QVERIFY(keysOf(custom).isEmpty());
    }

    void hidingAnOptionUnderAPresetMakesTheCustomStyle()
    {
        auto store = newStore();
        QStringList order;
        // Both slots append to one list, so it records the order between the two signals, which
        // separate signal spies would not show. They run directly inside the setter, so the list
        // is complete when it returns.
        connect(store.get(), &SettingIni::uiStyleChanged, this,
                [&](UIStyle style) { order << QString("style %1").arg(int(style)); });
        connect(store.get(), &SettingIni::displayOptionPropertyChanged, this,
                [&](DisplayOptionProperty p, const QVariant &v) {
                    order << QString("option %1 %2").arg(int(p)).arg(v.toString());
                });

        store->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionFocus, false);

        // The style signal comes first, so a listener that reacts to the option signal already
        // finds the custom style in place.
        QCOMPARE(order, (QStringList{"style 2", "option 3 false"}));
        QCOMPARE(store->getUIStyle(), UIStyle::Custom);
        QCOMPARE(keysOf(custom), keysOf(concise));
        QCOMPARE(readRaw(custom, "EnableOptionFocus").toBool(), false);
        QCOMPARE(readRaw(custom, "EnableOptionNosepiece").toBool(), false); // concise value carried over
        // The preset group keeps its own value; only the copy in the custom group was changed.
        QCOMPARE(readRaw(concise, "EnableOptionFocus").toBool(), true);

        // a second change in the custom style writes only the custom group
        order.clear();
        store->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionROI, true);
        QCOMPARE(order, QStringList{"option 9 true"});
        QCOMPARE(readRaw(custom, "EnableOptionROI").toBool(), true);
        QCOMPARE(readRaw(concise, "EnableOptionROI").toBool(), false);
    }

    void layoutOptionsGoToEveryStyleWithoutChangingIt_data()
    {
        QTest::addColumn<bool>("customExists");
        QTest::newRow("no custom group") << false;
        QTest::newRow("custom group present") << true;
    }
    void layoutOptionsGoToEveryStyleWithoutChangingIt()
    {
        QFETCH(bool, customExists);
        if (customExists)
            writeRaw(custom, "EnableOptionFocus", true);
        writeRaw("ui_style", "current_style", 0); // skip the first-run step
        auto store = newStore();
        QSignalSpy styleSpy(store.get(), &SettingIni::uiStyleChanged);
        QSignalSpy optionSpy(store.get(), &SettingIni::displayOptionPropertyChanged);

        store->setDisplayOptionProperty(DisplayOptionProperty::EnableLabelPagePos, 0);
        QCOMPARE(styleSpy.count(), 0);
        QCOMPARE(optionSpy.count(), 1);
        QCOMPARE(store->getUIStyle(), UIStyle::Concise);
        QCOMPARE(readRaw(concise, "EnableLabelPagePos").toInt(), 0);
        QCOMPARE(readRaw(professional, "EnableLabelPagePos").toInt(), 0);
        // When there is no custom group, the write must not create one, so the key stays missing.
        // Otherwise the group gains just this key next to the one written above, which makes two
        // and not a full set of 43.
        QCOMPARE(readRaw(custom, "EnableLabelPagePos"), customExists ? QVariant("0") : QVariant());
        QCOMPARE(keysOf(custom).size(), customExists ? 2 : 0);
    }

    void writingTheCachedValueDoesNothing()
    {
        auto store = newStore();
        // Read after the store is created, so the first-run writes are already included and only
        // the two setter calls below could change the bytes.
        const QByteArray before = [&] {
            QFile f(configPath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QSignalSpy styleSpy(store.get(), &SettingIni::uiStyleChanged);
        QSignalSpy optionSpy(store.get(), &SettingIni::displayOptionPropertyChanged);
        // True and 2 are the values a fresh concise start puts in force, so both calls ask for
        // what is already there.
        store->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionFocus, true);
        store->setDisplayOptionProperty(DisplayOptionProperty::EnableLabelPagePos, 2);
        QCOMPARE(styleSpy.count() + optionSpy.count(), 0);
        QFile f(configPath());
        f.open(QIODevice::ReadOnly);
        QCOMPARE(f.readAll(), before);
    }

    // The first row chooses the style that is already current: even then the options are restored
    // and the signal is sent once.
    void choosingAPresetRestoresItsOptions_data()
    {
        QTest::addColumn<UIStyle>("from");
        QTest::addColumn<UIStyle>("to");
        QTest::newRow("concise again") << UIStyle::Concise << UIStyle::Concise;
        QTest::newRow("custom to professional") << UIStyle::Custom << UIStyle::Professional;
    }
    void choosingAPresetRestoresItsOptions()
    {
        QFETCH(UIStyle, from);
        QFETCH(UIStyle, to);
        writeRaw("ui_style", "current_style", int(from));
        const QString group = to == UIStyle::Concise ? concise : professional;
        writeRaw(group, "EnableOptionFocus", false);    // changed behind the store's back
        writeRaw(group, "EnableLabelPagePos", 1);       // layout: kept
        auto store = newStore();
        QSignalSpy styleSpy(store.get(), &SettingIni::uiStyleChanged);

        store->changeUIStyle(to);
        QCOMPARE(styleSpy.count(), 1);
        QCOMPARE(styleSpy.at(0).at(0).value<UIStyle>(), to);
        QCOMPARE(readRaw(group, "EnableOptionFocus").toBool(), true);
        QCOMPARE(readRaw(group, "EnableLabelPagePos").toInt(), 1);
        const QMap<int, QVariant> inForce = store->getDisplayOptionProperties();
        QCOMPARE(inForce.value(int(DisplayOptionProperty::EnableOptionFocus)).toBool(), true);
        // Despite its name, EnableOptionCount is an ordinary option and not the number of options.
        // It is hidden in concise and shown in professional, so it tells which preset was loaded.
        QCOMPARE(inForce.value(int(DisplayOptionProperty::EnableOptionCount)).toBool(), to == UIStyle::Professional);
        QCOMPARE(inForce.value(int(DisplayOptionProperty::EnableLabelPagePos)).toInt(), 1);
    }

    void firstMoveToCustomStartsFromTheOptionsInForce()
    {
        auto store = newStore(); // concise, cache primed
        store->changeUIStyle(UIStyle::Custom);
        QCOMPARE(store->getUIStyle(), UIStyle::Custom);
        // The custom group did not exist, so it is filled with all the concise options in force,
        // including the false for EnableOptionCount checked next.
        QCOMPARE(keysOf(custom), keysOf(concise));
        QCOMPARE(readRaw(custom, "EnableOptionCount").toBool(), false);

        // an existing custom group is left as it is
        writeRaw(custom, "EnableOptionCount", true);
        store->changeUIStyle(UIStyle::Professional);
        store->changeUIStyle(UIStyle::Custom);
        QCOMPARE(readRaw(custom, "EnableOptionCount").toBool(), true);
        // The first move to custom stored false here, so true shows that the options are read from
        // the file again on the way back.
        QCOMPARE(store->getDisplayOptionProperties().value(int(DisplayOptionProperty::EnableOptionCount)).toBool(), true);
    }

    void customWithEmptyCacheStaysEmpty()
    {
        auto store = newStore();
        // No option is read between the two changes. Reading would fill the cache with the
        // professional options, and the move to custom would then have something to copy.
        store->changeUIStyle(UIStyle::Professional); // empties the cache
        store->changeUIStyle(UIStyle::Custom);
        QVERIFY(keysOf(custom).isEmpty());
        QVERIFY(store->getDisplayOptionProperties().isEmpty());
    }

    void setUIStyleAlwaysSignals()
    {
        auto store = newStore();
        QSignalSpy spy(store.get(), &SettingIni::uiStyleChanged);
        // The style is already concise, and the signal is still expected, giving two signals for
        // two calls. Unlike changeUIStyle, this setter only stores and announces the style, so the
        // concise options remain in force afterwards.
        store->setUIStyle(UIStyle::Concise);
        store->setUIStyle(UIStyle::Professional);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(storedStyle(), 1);
        // setUIStyle alone keeps the cache of the previous style
        QCOMPARE(store->getDisplayOptionProperties().value(int(DisplayOptionProperty::EnableOptionCount)).toBool(), false);
    }

    void unknownStyleNamesNoGroup()
    {
        // The number is returned as stored, without being forced into the range 0 to 2. With no
        // group belonging to it, the options in force are empty and do not fall back to a preset.
        writeRaw("ui_style", "current_style", 7);
        auto store = newStore();
        QCOMPARE(int(store->getUIStyle()), 7);
        QVERIFY(store->getDisplayOptionProperties().isEmpty());
    }
};

// Generates main(), which runs the private slots as tests. The moc include after it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(UIStyleTest)
#include "test_ui_style.moc"
