// Tests of the settings groups besides "base" and "draw": the defaults a new
// store writes (key counts and a typed sample of values), the
// groups that get no defaults, the set/get/signal rules of every group, and
// the special whole-group operations of the results table, the user
// information file and the shortcut fallbacks.
#include "foundation/SettingIni.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QPointF>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTime>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The path is worked out when the test runs, since it depends on the user's movie folder and the
// application's display name. The default of record/SavePath is compared with it, so both have to
// be joined with the same single slash.
QString expectedVideosPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + "/"
        + QGuiApplication::applicationDisplayName();
}


// Opaque red, the expected default of both the photo name colour and the edge colour. The alpha of
// 255 counts, since sameValue also compares alpha.
const QColor red(255, 0, 0, 255);

// A value read back from the INI file against the expected one: typed values
// (colours, times) must come back typed, numbers and texts compare by text
// (within one process Qt may hand back the variant it wrote instead of text).
bool sameValue(const QVariant &actual, const QVariant &expected)
{
    // The type of the expected value decides how strict the comparison is, so the QVariant given
    // in a test row also picks the rule: QVariant(-1.0) goes to the Double branch, QVariant(0) to
    // the default one.
    switch (expected.userType()) {
    case QMetaType::QColor:
        return actual.userType() == QMetaType::QColor && actual.value<QColor>() == expected.value<QColor>()
            && actual.value<QColor>().alpha() == expected.value<QColor>().alpha();
    // A null QTime is not midnight: a stored 00:00:00 must not pass for the expected QTime(),
    // which stands for no time set.
    case QMetaType::QTime:
        return actual.userType() == QMetaType::QTime && actual.toTime().isNull() == expected.toTime().isNull()
            && actual.toTime() == expected.toTime();
    // Going through text lets a real match however it was written: "-1" and -1.0 both become -1.
    // The comparison is exact, without a tolerance.
    case QMetaType::Double:
        return actual.toString().toDouble() == expected.toDouble();
    // An absent key reads as an invalid variant whose text is empty. Without the isValid() test it
    // would pass for an expected "", and the rows with empty defaults would no longer prove that
    // the key was written.
    default:
        return actual.isValid() && actual.toString() == expected.toString();
    }
}

// Counts every signal the store emits, whatever its name.
class AllSignals
{
public:
    // Attaches one spy to each signal of the object, so a test can also show that no other signal
    // came along. Only emissions after this point are counted, so what the store emits while it is
    // constructed stays out.
    explicit AllSignals(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        // Starting at methodOffset() takes in just the methods the object's own class declares.
        // Signals inherited from QObject, such as destroyed, are not counted.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(object, method));
        }
    }
    // An empty name adds up all spies; otherwise the signals with that name are counted, overloads
    // together. The "(" is appended because spy->signal() is the whole signature: without it a
    // name that is the beginning of a longer one would match both.
    int count(const QByteArray &name = QByteArray()) const
    {
        int total = 0;
        for (const auto &spy : m_spies) {
            if (name.isEmpty() || spy->signal().startsWith(name + "("))
                total += spy->count();
        }
        return total;
    }
    // Gives the arguments of the earliest emission of the named signal, or an empty list if it was
    // not emitted. Callers check the count before they index into the result.
    QList<QVariant> first(const QByteArray &name) const
    {
        for (const auto &spy : m_spies) {
            if (spy->signal().startsWith(name + "(") && !spy->isEmpty())
                return spy->first();
        }
        return {};
    }

private:
    // The spies are held by pointer because a QSignalSpy can be neither copied nor moved, which a
    // growing vector would need.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

// One group's setter (and getter where the group has one) for the generic
// set/get test; signal empty for the groups that change silently.
struct SetCase
{
    const char *name;
    // Chooses the file in which the value is looked up: calibration.ini if true, otherwise
    // config.ini.
    bool calibrationFile;
    QString group;
    // The key and the number below have to name the same property: the test sets by number and
    // then looks for the value in the file under this key, such as 15 and "DPI" for snap.
    QString key;
    int number;
    QByteArray signal;
    std::function<void(SettingIni &, int, const QVariant &)> set;
    // Null for the groups tested without reading a single property; the test then ends before its
    // restart check.
    std::function<bool(SettingIni &, int, QVariant &)> get;
};

// Turns the plain number of a SetCase into the enumeration a setter expects, so that every case
// can share one function signature although each group has its own enumeration.
template <typename E>
E as(int n) { return static_cast<E>(n); }

// The table is built at the first call and then stays unchanged for the whole run. The data
// function passes only an index into it, so both test functions must see the same rows in the same
// order.
const std::vector<SetCase> &setCases()
{
    static const std::vector<SetCase> cases = {
        {"calibrate", true, "settings", "Unit", 2, "calibratePropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setCalibrateProperty(as<CalibrateProperty>(n), v); },
         [](SettingIni &s, int n, QVariant &v) { return s.getCalibrateProperty(as<CalibrateProperty>(n), v); }},
        {"snap", false, "snap", "DPI", 15, "snapPropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setSnapProperty(as<SnapProperty>(n), v); },
         [](SettingIni &s, int n, QVariant &v) { return s.getSnapProperty(as<SnapProperty>(n), v); }},
        {"burst mode", false, "burst_mode", "Interval", 1, "burstModePropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setBurstModeProperty(as<BurstModeProperty>(n), v); }, nullptr},
        {"record", false, "record", "SaveTypeVideo", 7, "recordPropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setRecordProperty(as<RecordProperty>(n), v); },
         [](SettingIni &s, int n, QVariant &v) { return s.getRecordProperty(as<RecordProperty>(n), v); }},
        {"video play", false, "videoPlay", "Sound", 0, QByteArray(),
         [](SettingIni &s, int n, const QVariant &v) { s.setVideoPlayProperty(as<VideoPlayProperty>(n), v); }, nullptr},
        {"key bind", false, "key_bind", "MouseWheel", 0, "keyBindPropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setKeyBindProperty(as<KeyBindProperty>(n), v); },
         [](SettingIni &s, int n, QVariant &v) { return s.getKeyBindProperty(as<KeyBindProperty>(n), v); }},
        {"watermark", false, "watermask", "FontSize", 5, "watermarkPropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setWatermarkProperty(as<WatermarkProperty>(n), v); },
         [](SettingIni &s, int n, QVariant &v) { return s.getWatermarkProperty(as<WatermarkProperty>(n), v); }},
        {"shortcut", false, "shortcut", "ImaeCopy", 7, "shortcutPropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setShortcutProperty(as<ShortcutProperty>(n), v); },
         [](SettingIni &s, int n, QVariant &v) { return s.getShortcutProperty(as<ShortcutProperty>(n), v); }},
        {"image process", false, "img_process", "EDFImgSpeed", 1, "imageProcessPropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setImageProcessProperty(as<ImageProcessProperty>(n), v); }, nullptr},
        {"report", false, "report_property", "ReportTemplateIndex", 0, QByteArray(),
         [](SettingIni &s, int n, const QVariant &v) { s.setReportProperty(as<ReportProperty>(n), v); },
         [](SettingIni &s, int n, QVariant &v) { return s.getReportProperty(as<ReportProperty>(n), v); }},
        {"edge detect", false, "edge_detect", "Range", 1, "edgeDetectPropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setEdgeDetectProperty(as<EdgeDetectProperty>(n), v); }, nullptr},
        {"flat field", false, "ffc", "FFCNum", 0, "ffcPropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setFFCProperty(as<FFCProperty>(n), v); },
         [](SettingIni &s, int n, QVariant &v) { return s.getFFCProperty(as<FFCProperty>(n), v); }},
        {"roi region", false, "roiRegion", "RoiRegionIndex", 0, QByteArray(),
         [](SettingIni &s, int n, const QVariant &v) { s.setRoiRegionProperty(as<RoiRegionProperty>(n), v); }, nullptr},
        {"scan region", false, "scanRegion", "ScanHeight", 5, "scanRegionPropertyChanged",
         [](SettingIni &s, int n, const QVariant &v) { s.setScanRegionProperty(as<ScanRegionProperty>(n), v); }, nullptr},
        {"image sort", false, "imageSort", "SortOrder", 1, QByteArray(),
         [](SettingIni &s, int n, const QVariant &v) { s.setImageSortProperty(as<ImageSortProperty>(n), v); },
         [](SettingIni &s, int n, QVariant &v) { return s.getImageSortProperty(as<ImageSortProperty>(n), v); }},
    };
    return cases;
}

} // namespace

// Each test builds one or more stores over the same two folders and checks the files through its
// own QSettings objects, apart from the store. A second store in a test plays the part of a later
// program start, which is why many tests put the first one in a block that ends before the files
// are changed.
class SettingsGroupsTest : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves all tests and is deleted together with the test object. The
    // tests stay apart because init() removes the two subfolders, not because each has a folder of
    // its own.
    QTemporaryDir m_dir;
    QString dataFolder() const { return m_dir.path() + "/data"; }
    QString programFolder() const { return m_dir.path() + "/program"; }
    QString configPath() const { return dataFolder() + "/config.ini"; }
    QString calibrationPath() const { return dataFolder() + "/calibration.ini"; }
    // This file lies below the program folder and not the data folder, so a store finds it through
    // its second constructor argument.
    QString userInfoPath() const { return programFolder() + "/customInformation/userInfo.ini"; }
    QString pathOf(bool calibration) const { return calibration ? calibrationPath() : configPath(); }

    // Creates neither folder beforehand, so the store itself has to cope with missing ones.
    // Calling it again within a test starts over the files that are there by then.
    std::unique_ptr<SettingIni> newStore() { return std::make_unique<SettingIni>(dataFolder(), programFolder()); }

    // Returns an invalid variant if the key is absent, which is how callers tell a missing key
    // from an empty one. QSettings objects of one process share what they know of a file, so a
    // change the store has made is seen here at once.
    QVariant readRaw(const QString &path, const QString &group, const QString &key)
    {
        QSettings s(path, QSettings::IniFormat);
        s.beginGroup(group);
        return s.value(key);
    }
    // The QSettings object writes its change when it is destroyed at the end of the function, so a
    // store created after the call finds the value in the file. It works before any store has
    // existed too, as QSettings makes the missing folder.
    void writeRaw(const QString &group, const QString &key, const QVariant &value)
    {
        QSettings s(configPath(), QSettings::IniFormat);
        s.beginGroup(group);
        s.setValue(key, value);
    }
    // childKeys() lists the keys directly in the group and none of its subgroups. The list is
    // sorted so that a test can compare it with a literal list in alphabetical order.
    QStringList keysOf(const QString &path, const QString &group)
    {
        QSettings s(path, QSettings::IniFormat);
        s.beginGroup(group);
        QStringList keys = s.childKeys();
        keys.sort();
        return keys;
    }
    // Reads the bytes past QSettings, so that a comparison before and after a call shows whether
    // the file's content changed at all, not just whether one value did.
    QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        // init() removes the program folder, so customInformation has to be made anew before the
        // file can be created.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so every row
    // begins with neither folder present and its first store is a first start.
    void init()
    {
        QDir(dataFolder()).removeRecursively();
        QDir(programFolder()).removeRecursively();
    }

    // First, before any spy or test data could register a type by itself.
    void enumerationsAreRegisteredMetaTypes_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char *name : {"CameraProperty", "CalibrateProperty", "SnapProperty", "BurstModeProperty",
                                 "RecordProperty", "VideoPlayProperty", "KeyBindProperty", "WatermarkProperty",
                                 "ShortcutProperty", "ImageProcessProperty", "ReportProperty",
                                 "DisplayOptionProperty", "ControlInterfaceStateProperty", "EdgeDetectProperty",
                                 "FFCProperty", "UserInfoProperty", "NosepieceProperty", "RoiRegionProperty",
                                 "ScanRegionProperty", "MeasurementSheetProperty", "StatisticsProperty",
                                 "ImageSortProperty", "UIStyle"})
            QTest::newRow(name) << QByteArray(name);
    }
    void enumerationsAreRegisteredMetaTypes()
    {
        QFETCH(QByteArray, name);
        // The store is built before the lookup, so names registered by its constructor count. The
        // lookup goes by text and gives UnknownType for a name that nobody has registered.
        auto store = newStore();
        QVERIFY(QMetaType::type(name.constData()) != QMetaType::UnknownType);
    }

    // ---- defaults ----

    void absentDataFolderIsCreatedWithBothFiles()
    {
        // Makes sure that init() left no folder behind; otherwise the test would not show that the
        // store creates it.
        QVERIFY(!QDir(dataFolder()).exists());
        auto store = newStore();
        // Both files must exist while the store is still alive, so it is not enough to write them
        // when it is destroyed.
        QVERIFY(QFile::exists(configPath()));
        QVERIFY(QFile::exists(calibrationPath()));
    }

    void defaultsMatchTheGroupTable_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("calibration");
        // A key added to or taken from a group's defaults changes the number here. For the camera,
        // nosepiece, snap, watermask and similar groups only keys directly in the group count, as
        // keysOf() skips subgroups.
        QTest::addColumn<int>("keyCount");
        // key counts as the program documents them for a fresh installation
        QTest::newRow("snap") << "snap" << false << 19;
        QTest::newRow("record") << "record" << false << 11;
        QTest::newRow("watermask") << "watermask" << false << 18;
        QTest::newRow("camera") << "camera" << false << 1;
        QTest::newRow("videoPlay") << "videoPlay" << false << 1;
        QTest::newRow("imageSort") << "imageSort" << false << 2;
        QTest::newRow("edge_detect") << "edge_detect" << false << 8;
        QTest::newRow("img_process") << "img_process" << false << 5;
        QTest::newRow("report_property") << "report_property" << false << 3;
        QTest::newRow("control_interface_state") << "control_interface_state" << false << 14;
        // The one row that is looked up in calibration.ini; all the others are in config.ini.
        QTest::newRow("nosepiece") << "nosepiece" << true << 3;
    }
    void defaultsMatchTheGroupTable()
    {
        // How many keys a fresh installation gets per group; which values
        // they hold is the typed sample of knownDefaultValues.
        QFETCH(QString, group);
        QFETCH(bool, calibration);
        QFETCH(int, keyCount);
        auto store = newStore();
        QCOMPARE(keysOf(pathOf(calibration), group).size(), keyCount);
    }

    void knownDefaultValues_data()
    {
        QTest::addColumn<bool>("calibration");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // A real as expected value selects the numeric comparison, so it does not matter whether
        // the file holds -1 or -1.0.
        QTest::newRow("merge scale is a real") << false << "snap" << "MergeScale" << QVariant(-1.0);
        QTest::newRow("merge text scale") << false << "snap" << "MergeTextScale" << QVariant("100%");
        QTest::newRow("photo name position") << false << "snap" << "MergePhotoNamePosion" << QVariant(0);
        QTest::newRow("photo name colour") << false << "snap" << "MergePhotoNameColor" << QVariant(red);
        // Expects the key to be present with a typed null time. A missing key or an empty text
        // fails, as neither has the type QTime.
        QTest::newRow("snap timer is a null time") << false << "snap" << "RemainingTime" << QVariant(QTime());
        QTest::newRow("sub folder empty") << false << "snap" << "SubFolder" << QVariant("");
        QTest::newRow("super resolution") << false << "snap" << "SuperResolutionScale" << QVariant(1000);
        QTest::newRow("duplicate naming") << false << "snap" << "DuplicateFileNamingFormat" << QVariant(2);
        QTest::newRow("recording duration null") << false << "record" << "Duration" << QVariant(QTime());
        QTest::newRow("recording prefix empty") << false << "record" << "PrefixDataVideo" << QVariant("");
        QTest::newRow("recording save type") << false << "record" << "SaveTypeVideo" << QVariant(1);
        // Computed when the row is made, because the folder differs between users and systems.
        QTest::newRow("recording folder") << false << "record" << "SavePath" << QVariant(expectedVideosPath());
        QTest::newRow("custom text empty") << false << "watermask" << "CustomText" << QVariant("");
        QTest::newRow("custom text corner") << false << "watermask" << "CustomTextPosition" << QVariant(3);
        QTest::newRow("magnification corner") << false << "watermask" << "MagnificationPosition" << QVariant(2);
        QTest::newRow("scene mode") << false << "camera" << "SceneMode" << QVariant(0);
        QTest::newRow("volume") << false << "videoPlay" << "Sound" << QVariant(50);
        QTest::newRow("sort by") << false << "imageSort" << "SortBy" << QVariant(0);
        QTest::newRow("edge mode") << false << "edge_detect" << "Mode" << QVariant(1);
        QTest::newRow("edge colour") << false << "edge_detect" << "EdgeColor" << QVariant(red);
        QTest::newRow("colour grade") << false << "edge_detect" << "ColorDiffGrade" << QVariant(3);
        QTest::newRow("diameter is text") << false << "img_process" << "CounterImgDiameterLength" << QVariant("30");
        QTest::newRow("report image") << false << "report_property" << "RptFillAddImage" << QVariant(true);
        QTest::newRow("rotate section") << false << "control_interface_state" << "ShowRotateWidget" << QVariant(false);
        QTest::newRow("nosepiece count") << true << "nosepiece" << "NosepieceCount" << QVariant(5);
        QTest::newRow("nosepiece device") << true << "nosepiece" << "DeviceType" << QVariant(0);
        QTest::newRow("nosepiece protocol") << true << "nosepiece" << "ProtocolBrand" << QVariant("KT1774");
    }
    void knownDefaultValues()
    {
        QFETCH(bool, calibration);
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        auto store = newStore();
        const QVariant actual = readRaw(pathOf(calibration), group, key);
        // The text of the actual value is the failure message; an empty message can mean an empty
        // value or an absent key.
        QVERIFY2(sameValue(actual, expected), qPrintable(actual.toString()));
    }

    void groupsWithoutWriterStayAbsent_data()
    {
        QTest::addColumn<bool>("calibration");
        QTest::addColumn<QString>("group");
        for (const char *group : {"burst_mode", "shortcut", "key_bind", "MeasurementSheetProperty",
                                  "StatisticsProperty", "roiRegion", "scanRegion", "ffc",
                                  "custom_display_options"})
            QTest::newRow(group) << false << group;
        QTest::newRow("settings") << true << "settings";
        QTest::newRow("record resolution") << false << "record/Resolution";
        QTest::newRow("nosepiece data") << true << "nosepiece/NosepieceData";
    }
    void groupsWithoutWriterStayAbsent()
    {
        QFETCH(bool, calibration);
        QFETCH(QString, group);
        auto store = newStore();
        QSettings s(pathOf(calibration), QSettings::IniFormat);
        // contains() looks for a key with this name, while childGroups() below lists the top-level
        // groups. For a plain name such as "ffc" the two together rule out both forms.
        QVERIFY(!s.contains(group));
        QVERIFY(!s.childGroups().contains(group));
    }

    void existingKeysAreKeptAndMissingOnesRestored()
    {
        // Written before the first store, so that store finds a file with some keys already in it.
        // The value must survive two starts, which a store that corrected unusual values would not
        // allow.
        writeRaw("snap", "SaveImageQuality", 55); // a value no dialog offers
        // An empty value is still a present key. If the store took empty for missing, it would put
        // back the default 1 here.
        writeRaw("edge_detect", "Mode", "");
        auto first = newStore();
        // The first store is gone before the file is edited, so the edit happens between two runs
        // and no living store has a part in it.
        first.reset();
        // The temporary QSettings is destroyed at the end of the statement, which puts the removal
        // into the file before the second store opens it.
        QSettings(configPath(), QSettings::IniFormat).remove("watermask/FontSize");
        auto second = newStore();
        QCOMPARE(readRaw(configPath(), "snap", "SaveImageQuality").toInt(), 55);
        QCOMPARE(readRaw(configPath(), "edge_detect", "Mode").toString(), QString());
        // 32 is the default font size: of the three keys touched, just the removed one is filled
        // in again.
        QCOMPARE(readRaw(configPath(), "watermask", "FontSize").toInt(), 32);
    }

    // ---- get/set rules per group ----

    void setWritesSignalsOnceAndSurvivesRestart_data()
    {
        // The index stands in for the case because a SetCase is not a type that a data column can
        // carry without being registered.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(setCases().size()); ++i)
            QTest::newRow(setCases()[i].name) << i;
    }
    void setWritesSignalsOnceAndSurvivesRestart()
    {
        QFETCH(int, index);
        const SetCase &c = setCases()[index];
        // The value must differ from what the store already holds, or the setter would treat it as
        // no change and emit nothing. 7 differs, for example, from the defaults 96 of DPI, 10 of
        // Range and 50 of Sound.
        const QVariant value(7);
        {
            auto store = newStore();
            AllSignals emitted(store.get());
            c.set(*store, c.number, value);
            // Read while the store is alive: the setter has to pass the value on at once and not
            // wait for the store's end.
            QCOMPARE(readRaw(pathOf(c.calibrationFile), c.group, c.key).toInt(), 7);
            if (c.signal.isEmpty()) {
                QCOMPARE(emitted.count(), 0);
            } else {
                // The total and the named count are both 1, so the expected signal came once and
                // no other signal came with it.
                QCOMPARE(emitted.count(), 1);
                QCOMPARE(emitted.count(c.signal), 1);
                const QList<QVariant> args = emitted.first(c.signal);
                QCOMPARE(args.at(0).toInt(), c.number); // enum arguments convert to their number
                QCOMPARE(args.at(1), value);
            }
            // the same value again, also as text: cached, so nothing happens
            const QByteArray before = fileBytes(pathOf(c.calibrationFile));
            // The cache holds the number 7 and now gets the text "7". The two count as equal, so
            // there is no further signal and the file keeps its bytes.
            c.set(*store, c.number, QVariant("7"));
            QCOMPARE(emitted.count(), c.signal.isEmpty() ? 0 : 1);
            QCOMPARE(fileBytes(pathOf(c.calibrationFile)), before);

            // A value that really differs must still get through after the ignored one. The
            // signals then come to 2 in all, or stay at 0 for a silent group.
            c.set(*store, c.number, QVariant(8));
            QCOMPARE(emitted.count(), c.signal.isEmpty() ? 0 : 2);
            QCOMPARE(readRaw(pathOf(c.calibrationFile), c.group, c.key).toInt(), 8);
        }
        if (!c.get)
            return;
        // The first store ended with the block above, so the 8 can only come from the file.
        auto again = newStore();
        // Starts at -1 so that a getter which returned true without filling in the value would be
        // noticed.
        QVariant read(-1);
        QVERIFY(c.get(*again, c.number, read));
        QCOMPARE(read.toInt(), 8);
    }

    void getAllOfUnprimedGroupReturnsTheCacheOnceItHoldsAnEntry_data()
    {
        QTest::addColumn<bool>("throughSet");
        QTest::newRow("entry from get one") << false;
        QTest::newRow("entry from set one") << true;
    }
    // The report group is not loaded when the store starts. Getting or setting one property puts
    // that single entry into the cache, and from then on the whole-group getter returns the cache
    // as it is: one entry here, although the file holds three keys. A caller that needs the full
    // group must ask for it before touching a single property.
    void getAllOfUnprimedGroupReturnsTheCacheOnceItHoldsAnEntry()
    {
        QFETCH(bool, throughSet);
        auto store = newStore();
        if (throughSet) {
            store->setReportProperty(ReportProperty::RptFillMeasTable, false);
        } else {
            QVariant value;
            QVERIFY(store->getReportProperty(ReportProperty::RptFillMeasTable, value));
        }
        const QMap<int, QVariant> all = store->getReportProperties();
        QCOMPARE(all.keys(), QList<int>{int(ReportProperty::RptFillMeasTable)});
    }

    void unprimedGroupWithEmptyCacheReadsTheFile()
    {
        auto store = newStore();
        // Changed behind the living store's back. As its cache for this group is still empty, the
        // next whole-group read goes to the file and gets the 4 along with the two other default
        // keys.
        writeRaw("report_property", "ReportTemplateIndex", 4);
        const QMap<int, QVariant> all = store->getReportProperties();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.value(int(ReportProperty::ReportTemplateIndex)).toInt(), 4);
    }

    // The counterpart of the unprimed case: these groups are loaded at the start, so a later
    // change of the file from outside is not noticed by the running store.
    void primedGroupsAnswerFromTheCache()
    {
        auto store = newStore();
        writeRaw("snap", "DPI", 300);
        writeRaw("camera", "SceneMode", 1);
        writeRaw("edge_detect", "Range", 20);
        QVariant dpi;
        QVERIFY(store->getSnapProperty(SnapProperty::DPI, dpi));
        // Still the default the store loaded, not the 300 written since. In the same way SceneMode
        // stays 0 instead of 1, and Range 10 instead of 20.
        QCOMPARE(dpi.toInt(), 96);
        QCOMPARE(store->getCameraProperties().value(int(CameraProperty::SceneMode)).toInt(), 0);
        QCOMPARE(store->getCameraProperties().size(), 1);
        QCOMPARE(store->getEdgeDetectProperties().value(int(EdgeDetectProperty::Range)).toInt(), 10);
        // The cache holds the complete group, so its size equals the number of default keys: 14
        // here and 18 for the watermark.
        QCOMPARE(store->getControlInterfaceStateProperties().size(), 14);
        QCOMPARE(store->getWatermarkProperties().size(), 18);
        // This group gets no defaults, so after a first start there is nothing in it to return.
        QVERIFY(store->getBurstModeProperties().isEmpty());
    }

    void controlInterfaceStateIsWrittenAsFlag()
    {
        auto store = newStore();
        QSignalSpy spy(store.get(), &SettingIni::controlInterfaceStatePropertyChanged);
        // The 2 shows where the value becomes a flag: the file gets "true", while the signal and
        // the cache keep the number 2. After a restart only the flag is left.
        store->setControlInterfaceStateProperty(ControlInterfaceStateProperty::ShowZoomWidget, 2);
        QCOMPARE(readRaw(configPath(), "control_interface_state", "ShowZoomWidget").toString(), QString("true"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<ControlInterfaceStateProperty>(), ControlInterfaceStateProperty::ShowZoomWidget);
        QCOMPARE(spy.at(0).at(1), QVariant(2));
        const QVariant cached = store->getControlInterfaceStateProperties().value(int(ControlInterfaceStateProperty::ShowZoomWidget));
        QCOMPARE(cached, QVariant(2));
        // The type is checked separately because the equality of two QVariants can convert between
        // number types.
        QCOMPARE(cached.userType(), int(QMetaType::Int));
    }

    // ---- results table: measurement sheet and statistics ----

    void measurementSheetShowsEveryColumnUntilHidden()
    {
        {
            // Without any stored entry the getter gives every column as shown. The numbers run
            // from 2 to 15, which makes 15 - 2 + 1 = 14 entries.
            auto store = newStore();
            const QMap<int, QVariant> all = store->getMeasurementSheetProperties();
            QCOMPARE(all.keys().size(), 14);
            QCOMPARE(all.firstKey(), 2);
            QCOMPARE(all.lastKey(), 15);
            for (const QVariant &shown : all)
                QCOMPARE(shown.toBool(), true);
        }
        // Written between two stores, so the next one reads it at its start: a stored false hides
        // the column.
        writeRaw("MeasurementSheetProperty", "MeasurementSheetArea", false);
        {
            auto store = newStore();
            QCOMPARE(store->getMeasurementSheetProperties().value(int(MeasurementSheetProperty::MeasurementSheetArea)).toBool(), false);
        }
        // With the key gone the column is shown again, so the absence of an entry means shown and
        // nothing else remembers the hiding.
        QSettings(configPath(), QSettings::IniFormat).remove("MeasurementSheetProperty/MeasurementSheetArea");
        auto store = newStore();
        QCOMPARE(store->getMeasurementSheetProperties().value(int(MeasurementSheetProperty::MeasurementSheetArea)).toBool(), true);
    }

    void setMeasurementSheetPropertiesWritesKeyedEntriesAndSignalsOnce()
    {
        auto store = newStore();
        QSignalSpy spy(store.get(), &SettingIni::measurementSheetPropertiesChanged);
        const QByteArray before = fileBytes(configPath());
        // An empty map changes no entry and leaves the file's bytes alone, but the signal is still
        // emitted once.
        store->setMeasurementSheetProperties({});
        QCOMPARE(spy.count(), 1);
        QCOMPARE(fileBytes(configPath()), before);

        // no equality test: the same value is written and signalled again
        const QMap<int, QVariant> values{{0, false}, {3, false}, {15, true}};
        store->setMeasurementSheetProperties(values);
        store->setMeasurementSheetProperties(values);
        // One signal for the empty map and one for each of the two equal calls: 1 + 1 + 1 = 3.
        QCOMPARE(spy.count(), 3);
        // Three entries were passed but two keys are written, because number 0 has no key.
        // Distance, checked below, holds the false of number 3, so Center is number 15.
        QCOMPARE(keysOf(configPath(), "MeasurementSheetProperty"),
                 (QStringList{"MeasurementSheetCenter", "MeasurementSheetDistance"}));
        QCOMPARE(readRaw(configPath(), "MeasurementSheetProperty", "MeasurementSheetDistance").toBool(), false);
        // the cache got the entries, also the one without a key
        QCOMPARE(store->getMeasurementSheetProperties(), values);
    }

    void statisticsDefaultToHiddenAndNeedTheScopePrefix()
    {
        writeRaw("StatisticsProperty", "StatisticsMean", true); // no prefix: not read
        // The key is the scope's name followed directly by the item's name: AllLayer and
        // StatisticsMinimun.
        writeRaw("StatisticsProperty", "AllLayerStatisticsMinimun", true);
        auto store = newStore();
        const QMap<QString, QMap<int, bool>> all = store->getStatisticsProperties();
        // Both scopes are returned even if the file has nothing for one of them, so a caller can
        // look up either without a test.
        QCOMPARE(all.keys(), (QStringList{"AllItem", "AllLayer"}));
        for (const QString &filter : all.keys()) {
            QCOMPARE(all[filter].keys(), (QList<int>{0, 1, 2, 3, 4, 5}));
            for (int n = 0; n < 6; ++n) {
                // Of the 2 x 6 = 12 flags exactly one is true. The entry without a prefix must not
                // show up in either scope.
                const bool expected = filter == "AllLayer" && n == int(StatisticsProperty::StatisticsMinimun);
                QCOMPARE(all[filter].value(n), expected);
            }
        }
    }

    void setStatisticsWithOneScopeLeavesTheOther()
    {
        auto store = newStore();
        QMap<int, bool> items;
        items.insert(int(StatisticsProperty::StatisticsTotal), true);
        store->setStatisticsProperties({{"AllItem", items}});
        QCOMPARE(readRaw(configPath(), "StatisticsProperty", "AllItemStatisticsTotal").toBool(), true);

        // Created after the first call, so its count starts with the change of the other scope.
        QSignalSpy spy(store.get(), &SettingIni::statisticsPropertiesChanged);
        QMap<int, bool> layers;
        layers.insert(int(StatisticsProperty::StatisticsStandaedDeviation), true);
        layers.insert(int(StatisticsProperty::StatisticsMaximun), false);
        store->setStatisticsProperties({{"AllLayer", layers}});
        QCOMPARE(spy.count(), 1);
        // The key of the first call is still there beside the two new ones: a call writes the
        // items it was given and removes nothing.
        QCOMPARE(keysOf(configPath(), "StatisticsProperty"),
                 (QStringList{"AllItemStatisticsTotal", "AllLayerStatisticsMaximun",
                              "AllLayerStatisticsStandaedDeviation"}));
        const QMap<QString, QMap<int, bool>> all = store->getStatisticsProperties();
        QCOMPARE(all.value("AllItem"), items);
        // The scope holds just the two items passed in. After a set it is not filled up to six
        // with false, unlike a scope read at the start.
        QCOMPARE(all.value("AllLayer"), layers);

        // An empty map is signalled too, here as the second emission, just as with the measurement
        // sheet.
        store->setStatisticsProperties({});
        QCOMPARE(spy.count(), 2);
    }

    // ---- user information, shortcuts ----

    void userInfoIsReadAsUtf8AndHeldForTheRun()
    {
        // The characters lie outside Latin-1, so the name comes back intact only if the file is
        // decoded as UTF-8.
        writeFile(userInfoPath(), QByteArray("[UserInfo]\nDeviceName=") + QString::fromUtf8("显微镜").toUtf8() + "\n");
        auto store = newStore();
        QMap<int, QVariant> info = store->getUserInfoProperties();
        // Only keys present in the file get an entry; there are no defaults for this group.
        QCOMPARE(info.keys(), QList<int>{int(UserInfoProperty::DeviceName)});
        QCOMPARE(info.value(0).toString(), QString::fromUtf8("显微镜"));

        writeFile(userInfoPath(), "[UserInfo]\nDeviceName=Other\nResetScalePosition=1,2\n");
        // The first read found an entry and is kept, so the replaced file changes neither the name
        // nor the number of entries for this store.
        info = store->getUserInfoProperties();
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.value(0).toString(), QString::fromUtf8("显微镜"));
    }

    void missingUserInfoFileIsReadAgain()
    {
        auto store = newStore();
        // Nothing was found, and this empty result is not held: the next call below looks for the
        // file again and finds the one written in between.
        QVERIFY(store->getUserInfoProperties().isEmpty());
        // The quotes keep the text in one piece. Without them QSettings would split it at the
        // comma and return a list of two strings.
        writeFile(userInfoPath(), "[UserInfo]\nResetScalePosition=\"3.5, 4\"\n");
        const QMap<int, QVariant> info = store->getUserInfoProperties();
        QPointF point;
        QVERIFY(SettingIni::parseResetScalePosition(info.value(int(UserInfoProperty::ResetScalePosition)), point));
        QCOMPARE(point, QPointF(3.5, 4));
    }

    void resetScalePositionNeedsTwoNumbers_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QPointF>("point");
        // Unquoted, the value reaches the parser as a string list made by QSettings; in the next
        // row it arrives as a single text. Both forms have to give a point.
        QTest::newRow("list from the ini") << QByteArray("12,34") << true << QPointF(12, 34);
        QTest::newRow("quoted text") << QByteArray("\"-1.5,2\"") << true << QPointF(-1.5, 2);
        QTest::newRow("one number") << QByteArray("12") << false << QPointF();
        QTest::newRow("not numbers") << QByteArray("a,b") << false << QPointF();
        // A third part makes the whole value invalid; the parser does not simply take the first
        // two.
        QTest::newRow("three parts") << QByteArray("1,2,3") << false << QPointF();
    }
    void resetScalePositionNeedsTwoNumbers()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, valid);
        QFETCH(QPointF, point);
        writeFile(userInfoPath(), "[UserInfo]\nResetScalePosition=" + stored + "\n");
        auto store = newStore();
        // A start value that no row contains. After a failed parse the point must still hold it,
        // so a caller can keep its own default in the variable and may ignore the result.
        QPointF parsed(-99, -99);
        QCOMPARE(SettingIni::parseResetScalePosition(
                     store->getUserInfoProperties().value(int(UserInfoProperty::ResetScalePosition)), parsed),
                 valid);
        QCOMPARE(parsed, valid ? point : QPointF(-99, -99));
    }

    void shortcutFallbackOnlyForAbsentKeys_data()
    {
        QTest::addColumn<ShortcutProperty>("property");
        QTest::addColumn<QString>("fallback");
        // The numbers 0 to 8 stand for F1 to F9: number 0 gives F1 and number 8 gives F9.
        for (int n = 0; n <= 8; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << ShortcutProperty(n) << QString("F%1").arg(n + 1);
        QTest::newRow("undo") << ShortcutProperty::Undo << "Ctrl+Z";
        QTest::newRow("redo") << ShortcutProperty::Redo << "Ctrl+Y";
    }
    void shortcutFallbackOnlyForAbsentKeys()
    {
        QFETCH(ShortcutProperty, property);
        QFETCH(QString, fallback);
        // The fallback comes from a static function and needs no store. The getter below does not
        // apply it, so the caller has to ask for it when the getter reports nothing.
        QCOMPARE(SettingIni::defaultShortcut(property), fallback);
        writeRaw("shortcut", "Pause", ""); // an emptied hotkey stays empty
        auto store = newStore();
        QVariant value("caller");
        const bool found = store->getShortcutProperty(property, value);
        // Only Pause has a key in the file, so only it is found, with its empty text. For any
        // other property the getter returns false and leaves the caller's variable as it was.
        QCOMPARE(found, property == ShortcutProperty::Pause);
        QCOMPARE(value.toString(), found ? QString() : QString("caller"));
    }
};

// Creates the application object before the tests run; the display name and the standard folders
// are asked for after that. The moc file is included below because the class with Q_OBJECT is
// declared in a source file and not in a header.
QTEST_MAIN(SettingsGroupsTest)
#include "test_settings_groups.moc"
