// A camera's stored state: its row of the table `camera` in a real
// "setting.db" of the test's data folder (default row on first sight, the
// read rules, saved changes back on the next open, outside text in the key
// kept out of every statement), and its object in "CameraConfiguration.json"
// (present and absent sections, region rules, sorted keys, two cameras
// saving at once).
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QThread>

#include <memory>

#include "camera/CameraJsonConfig.h"
#include "camera/CameraMetaTypes.h"
#include "camera/UvcCamera.h"
#include "foundation/SettingDB.h"
#include "foundation/SettingIni.h"

namespace {

// Columns and values match by position, so a change to one list must be made at the same place in
// the other. The '%1' in quotes stands for the row key; the tests either leave it to the camera or
// replace it with a bound "?". Several values are codes that the tests rely on: decodeWay 1 reads
// back as NV12, exposureMode 1 as auto, whiteBalanceMode 0 as manual and focusMode 2 as manual.
const QString kDefaultRow = QStringLiteral(
    "insert into camera (pid, isnv12,decodeWay,exposureMode,exposureGain,exposureCompensation,exposureTime,Zoom,"
    "whiteBalanceMode,whiteBalanceR,whiteBalanceG,whiteBalanceB,hueValue,saturationValue,contrastValue,"
    "sharpnessValue,flip,mirror,focusMode,focusValue,HDRValue,defogMode,frameMode,resolution,fps,bitrate,"
    "pictureResolution) values ('%1',1,1,1,0,56,150,0,0,515,256,400,50,128,50,8,0,0,2,0,6,0,0,'1920x1080',30,1,"
    "'1920x1080')");

// A Windows device path. SettingDB::cameraKey turns it into the row key by dropping the leading
// "\\?\" and, for this path, the last seven characters "e8773d}", so the key ends in "#{65".
const QString kUsbPath = QStringLiteral("\\\\?\\usb#vid_3e51&pid_e544&mi_00#7&1a2b3c&0&0000#{65e8773d}");

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString databasePath()
{
    return dataFolder() + QStringLiteral("/setting.db");
}

// CameraJsonConfig is given only a camera name by these tests, never a path, so this must be the
// same file it finds by itself. The database path differs in that init() hands it over.
QString configurationPath()
{
    return dataFolder() + QStringLiteral("/CameraConfiguration.json");
}

// A USB camera whose stored-state members the test sets.
class StoredCamera : public UvcCamera
{
public:
    // Fills the inherited members directly, with no device involved. An empty configName leaves
    // the JSON side without an object to read, and an empty rowSql leaves no row to insert, so
    // each half of the stored state can be tested alone.
    explicit StoredCamera(const QString &uniqueName, const QString &configName = QString(),
                          const QString &rowSql = kDefaultRow)
    {
        m_uniqueName = uniqueName;
        m_defaultRowSql = rowSql;
        m_jsonConfig.setName(configName);
    }
    void setModelDefaults(const CameraInfo &info) { m_modelDefaults = info; }
    // Shows the flag that getCameraConfig() sets; until it is set, nothing is saved when the
    // camera is destroyed.
    bool configLoaded() const { return m_configLoaded; }
};

int rowCount()
{
    SettingDB::Result r = SettingDB::instance()->exec(QStringLiteral("SELECT count(*) FROM camera"));
    // A failed query gives -1, which can't be mistaken for an empty table with its count of 0.
    const int n = r.query.next() ? r.query.value(0).toInt() : -1;
    // Ends the SELECT before the handle goes on, so that no statement is still active when the
    // next one writes or when cleanup() closes the database.
    r.query.finish();
    return n;
}

// A column name can't be bound as a parameter, so it is put into the statement text and must be
// the fixed name of an existing column. The pid is outside text and is bound. With no matching row
// the result is an invalid QVariant, which reads as 0 or as an empty string.
QVariant columnOf(const QString &pid, const QString &column)
{
    SettingDB::Result r =
        SettingDB::instance()->exec(QStringLiteral("SELECT \"%1\" FROM camera WHERE pid = ?").arg(column), {pid});
    const QVariant v = r.query.next() ? r.query.value(0) : QVariant();
    r.query.finish();
    return v;
}

// A missing, unreadable or malformed file gives an empty object, so a caller sees absent keys and
// its comparison fails there.
QJsonObject fileRoot()
{
    QFile f(configurationPath());
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// QVERIFY leaves the function it stands in, so this helper has to return void. A failure is
// recorded, but the calling test carries on after the call.
void writeFileRoot(const QJsonObject &root)
{
    QFile f(configurationPath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed when f goes out of scope, so the content is on disk before
    // the caller creates a config that reads it.
    f.write(QJsonDocument(root).toJson());
}

// The model defaults of a camera that offers the regions and controls the
// fallbacks copy.
CameraInfo modelDefaults()
{
    CameraInfo d;
    d.focus.value.supported = true;
    // For the controls only defaultValue is set, not value. A test that later finds 321 in
    // focus.value.value therefore knows that the fallback copied it over.
    d.focus.value.defaultValue = 321;
    d.exposure.supported = true;
    d.exposure.brightness.defaultValue = 56;
    d.exposure.time.defaultValue = 150;
    d.exposure.gain.defaultValue = 3;
    d.exposure.timeConvertRatio = 0.25;
    d.exposure.timeUnit = 2;
    // In the record, enable says whether the region is offered at all and decides whether it is
    // written; check is the on/off state. The JSON key "enable" carries check, not this member.
    d.exposure.region.enable = true;
    d.exposure.region.check = true;
    d.exposure.region.displayRegion = true;
    // The coordinates come from the camera code's own default rectangle;
    // firstStartTakesModelDefaults expects its x to be 800.
    BaseCamera::defaultExposureRegion(d.exposure.region);
    d.whiteBalance.supported = true;
    d.whiteBalance.mode = WbModeManual;
    d.whiteBalance.red.defaultValue = 515;
    d.whiteBalance.green.defaultValue = 256;
    d.whiteBalance.blue.defaultValue = 400;
    d.whiteBalance.temperature.defaultValue = 7000;
    d.blackBalance.supported = true;
    d.negativeSupported = true;
    d.negative = true;
    d.rotateSupported = true;
    d.rotate = 180;
    d.sceneSupported = true;
    d.sceneMode = DisplayModeIndustry;
    d.tofAuxiliaryObjectiveLensChecked = true;
    return d;
}

} // namespace

// Qt Test calls the private slots in the order declared, with init() before and cleanup() after
// each one, and also around each data row. A slot ending in _data feeds the slot of the same name.
// Every test thus starts with an empty camera table and no JSON file, and none may count on what
// another left behind.
class TestCameraPersistence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstSightInsertsDefaultRowOnce();
    void rowReadRules_data();
    void rowReadRules();
    void savedRowComesBackOnNextOpen();
    void outsideTextInKeyStaysData();
    void nothingSavedBeforeConfigurationLoaded();

    void firstStartTakesModelDefaults();
    void regionRules();
    void focusRegionVersions_data();
    void focusRegionVersions();
    void wrongTypesAndLeds();
    void savedObjectFollowsSupportAndSortsKeys();
    void roundTripThroughDestructor();
    void twoCamerasSavingAtOnceBothSurvive();
};

void TestCameraPersistence::initTestCase()
{
    registerCameraMetaTypes();
    // writableLocation() only names the folder and doesn't create it; both the database and the
    // JSON file need it to exist.
    QVERIFY(QDir().mkpath(dataFolder()));
}

void TestCameraPersistence::init()
{
    SettingDB *db = SettingDB::instance();
    // The connection must be closed before its files are deleted: Windows refuses to remove an
    // open file, and elsewhere the old connection would go on using the deleted one.
    db->close();
    // SQLite keeps its write-ahead log and shared memory beside the database. A "-wal" file left
    // from an earlier run could be taken as belonging to the new database, so all three go
    // together.
    for (const QString &suffix : {"", "-wal", "-shm"})
        QFile::remove(databasePath() + suffix);
    QFile::remove(configurationPath());
    // The order matters: the path is set first, then the connection is opened, then the table is
    // made through it.
    db->createDatabase(databasePath());
    QVERIFY(db->open());
    QVERIFY(db->createCameraTable());
}

void TestCameraPersistence::cleanup()
{
    SettingDB::instance()->close();
}

// The first read finds no row, inserts the default one and fills the record from it; the second
// finds that row and must not add another.
void TestCameraPersistence::firstSightInsertsDefaultRowOnce()
{
    const QString key = SettingDB::cameraKey(kUsbPath);
    QCOMPARE(key, QStringLiteral("usb#vid_3e51&pid_e544&mi_00#7&1a2b3c&0&0000#{65"));
    StoredCamera cam(kUsbPath);
    CameraInfo info;
    QVERIFY(cam.getCameraInfoFromDb(info));
    QCOMPARE(rowCount(), 1);
    QCOMPARE(columnOf(key, "pid").toString(), key);
    // The model's defaults, read back from the row.
    QVERIFY(info.exposure.supported);
    QCOMPARE(info.exposure.mode, int(ExposureModeAuto));
    QCOMPARE(info.exposure.brightness.value, 56);
    QCOMPARE(info.exposure.time.value, 150);
    QCOMPARE(info.whiteBalance.mode, int(WbModeManual));
    QCOMPARE(info.whiteBalance.red.value, 515);
    QCOMPARE(info.saturation.value, 128);
    QCOMPARE(info.captureCapability.format, int(StreamFormatNv12));
    QCOMPARE(info.captureCapability.resolution, CameraResolution(1920, 1080));
    QCOMPARE(info.captureCapability.fpsList, std::vector<int>{30});
    // The row stores bitrate 1, which isn't used as a rate: for this format it reads as 10000.
    // rowReadRules covers the other formats.
    QCOMPARE(info.captureCapability.bitrateList, std::vector<int>{10000});
    // The row's HDRValue column, here 6, is what fills gamma.
    QCOMPARE(info.gamma.value, 6);
    QVERIFY(info.focus.value.supported);
    QCOMPARE(info.focus.mode, int(FocusModeManual));

    CameraInfo again;
    QVERIFY(cam.getCameraInfoFromDb(again));
    QCOMPARE(rowCount(), 1);

    // Without a unique name or a default row nothing is read or written.
    StoredCamera nameless{QString()};
    StoredCamera rowless(kUsbPath + "x", QString(), QString());
    CameraInfo untouched;
    // A marker that no default row holds, since hueValue is 50 there: if a refused read touched
    // the record, 77 would be gone.
    untouched.hue.value = 77;
    QVERIFY(!nameless.getCameraInfoFromDb(untouched));
    QVERIFY(!rowless.getCameraInfoFromDb(untouched));
    QCOMPARE(untouched.hue.value, 77);
    QCOMPARE(rowCount(), 1);
}

void TestCameraPersistence::rowReadRules_data()
{
    QTest::addColumn<QString>("values"); // after the pid, as a default row gives them
    QTest::addColumn<QString>("check");

    // The places are %1 decodeWay, %2 exposureMode, %3 whiteBalanceMode, %4 saturationValue, %5
    // sharpnessValue, %6 resolution and %7 bitrate. Each arg() call fills the lowest place left,
    // so the calls in the rows below must keep this order.
    const QString base = "1,%1,%2,0,56,150,0,%3,515,256,400,50,%4,50,%5,0,0,2,0,6,0,0,'%6',30,%7,'1920x1080'";
    QTest::newRow("exposure off") << base.arg(1).arg(-1).arg(0).arg(128).arg(8).arg("1920x1080").arg(1)
                                  << "exposureOff";
    QTest::newRow("white balance auto") << base.arg(1).arg(1).arg(1).arg(128).arg(8).arg("1920x1080").arg(1)
                                        << "wbAuto";
    QTest::newRow("saturation 0") << base.arg(1).arg(1).arg(0).arg(0).arg(8).arg("1920x1080").arg(1)
                                  << "mono";
    // Here -1 goes into both saturation and sharpness, the value that marks a control as not
    // offered.
    QTest::newRow("saturation -1") << base.arg(1).arg(1).arg(0).arg(-1).arg(-1).arg("1920x1080").arg(1)
                                   << "noSaturation";
    QTest::newRow("mjpeg bitrate 1") << base.arg(0).arg(1).arg(0).arg(128).arg(8).arg("1920x1080").arg(1)
                                     << "bitrate86000";
    QTest::newRow("h264 bitrate 1") << base.arg(3).arg(1).arg(0).arg(128).arg(8).arg("1920x1080").arg(1)
                                    << "bitrate10000";
    QTest::newRow("h264 bitrate 20000") << base.arg(3).arg(1).arg(0).arg(128).arg(8).arg("1920x1080").arg(20000)
                                        << "bitrate20000";
    QTest::newRow("resolution without x") << base.arg(1).arg(1).arg(0).arg(128).arg(8).arg("1280").arg(1)
                                          << "width1280";
}

void TestCameraPersistence::rowReadRules()
{
    QFETCH(QString, values);
    QFETCH(QString, check);
    const QString key = SettingDB::cameraKey(kUsbPath);
    // Keeps the column list of kDefaultRow and puts another value list behind it. The places in
    // values are already filled, so '%1' is again the only one left, for the camera to put its key
    // in.
    const QString insert = kDefaultRow.left(kDefaultRow.indexOf("values (")) + "values ('%1'," + values + ")";
    StoredCamera cam(kUsbPath, QString(), insert);
    CameraInfo info;
    // These presets differ from the row's columns (gain 0, red 515, sharpness 8 or -1), so a
    // preset that survives proves that its column was skipped.
    info.exposure.gain.value = 11;
    info.exposure.gain.supported = true;
    info.whiteBalance.red.value = 12;
    info.sharpness.value = 13;
    QVERIFY(cam.getCameraInfoFromDb(info));
    QCOMPARE(columnOf(key, "pid").toString(), key);

    if (check == "exposureOff") {
        QVERIFY(!info.exposure.supported);
        // exposureMode -1 switches off exposure as a whole, and the gain column is then not read:
        // 11 stays although the row holds 0.
        QCOMPARE(info.exposure.gain.value, 11);
        QVERIFY(info.exposure.gain.supported);
    } else if (check == "wbAuto") {
        QCOMPARE(info.whiteBalance.mode, int(WbModeAuto));
        // With automatic white balance the stored gains are ignored, so red stays 12 and doesn't
        // become 515.
        QCOMPARE(info.whiteBalance.red.value, 12);
    } else if (check == "mono") {
        // Saturation 0 is read as a monochrome picture, while -1 in the next case means no
        // saturation control and no monochrome either.
        QVERIFY(info.monochromeSupported);
        QVERIFY(info.monochrome);
    } else if (check == "noSaturation") {
        QVERIFY(!info.saturation.supported);
        QVERIFY(!info.monochromeSupported);
        QVERIFY(!info.sharpness.supported);
        QCOMPARE(info.sharpness.value, 13);
    } else if (check == "bitrate86000") {
        // The stored 1 is resolved by the format: 86000 for decodeWay 0 and 10000 for decodeWay 3.
        // A real rate such as 20000 is taken as it stands and also becomes the current one.
        QCOMPARE(info.captureCapability.bitrateList, std::vector<int>{86000});
    } else if (check == "bitrate10000") {
        QCOMPARE(info.captureCapability.bitrateList, std::vector<int>{10000});
    } else if (check == "bitrate20000") {
        QCOMPARE(info.captureCapability.bitrateList, std::vector<int>{20000});
        QCOMPARE(info.captureCapability.curBitrate, 20000);
    } else if (check == "width1280") {
        // Without an "x" the whole text is the width and the height is 0.
        QCOMPARE(info.captureCapability.resolution, CameraResolution(1280, 0));
    } else {
        // Catches a data row whose check name has no branch here, which would otherwise pass
        // without testing its rule.
        QFAIL("unknown check");
    }
}

// The inner scope matters: the changed record reaches the database when the first camera is
// destroyed, so the table and the second camera are looked at only after it.
void TestCameraPersistence::savedRowComesBackOnNextOpen()
{
    const QString key = SettingDB::cameraKey(kUsbPath);
    {
        StoredCamera cam(kUsbPath);
        CameraInfo info;
        // Called even though this camera has no configuration name, because it marks the
        // configuration as loaded. Without it the destructor would save nothing, as
        // nothingSavedBeforeConfigurationLoaded shows.
        cam.getCameraConfig(info);
        QVERIFY(cam.getCameraInfoFromDb(info));
        info.flip = true;
        info.mirror = false;
        info.defog = true;
        info.powerlineFrequency = true;
        info.zoom.value = 40;
        info.dzoom.value = 2;
        info.hue.value = 61;
        info.exposure.mode = ExposureModeManual;
        info.exposure.gain.value = 9;
        info.captureCapability.format = StreamFormatH264;
        info.captureCapability.resolution = CameraResolution(3840, 2160);
        info.captureCapability.curFps = 15;
        info.captureCapability.curBitrate = 40000;
        info.snapResolution = CameraResolution(1280, 720);
        cam.setCameraInfo(info);
    }
    QCOMPARE(rowCount(), 1);
    // Switches are saved as the words "true" and "false", whereas the default row holds 0 and 1.
    // The reader has to understand the words as well, which the checks on the second camera
    // confirm.
    QCOMPARE(columnOf(key, "flip").toString(), QStringLiteral("true"));
    QCOMPARE(columnOf(key, "mirror").toString(), QStringLiteral("false"));
    // Optical and digital zoom share one column as their sum, 40 + 2 = 42. The split is lost, so
    // the next open gets 42 as zoom alone.
    QCOMPARE(columnOf(key, "Zoom").toInt(), 42);

    StoredCamera next(kUsbPath);
    CameraInfo back;
    QVERIFY(next.getCameraInfoFromDb(back));
    QVERIFY(back.flip);
    QVERIFY(!back.mirror);
    QVERIFY(back.defog);
    QVERIFY(back.powerlineFrequency);
    QCOMPARE(back.zoom.value, 42);
    QCOMPARE(back.hue.value, 61);
    QCOMPARE(back.exposure.mode, int(ExposureModeManual));
    QCOMPARE(back.exposure.gain.value, 9);
    QCOMPARE(back.captureCapability.format, int(StreamFormatH264));
    QCOMPARE(back.captureCapability.resolution, CameraResolution(3840, 2160));
    QCOMPARE(back.captureCapability.curFps, 15);
    QCOMPARE(back.captureCapability.curBitrate, 40000);
    QCOMPARE(back.snapResolution, CameraResolution(1280, 720));
}

void TestCameraPersistence::outsideTextInKeyStaysData()
{
    // Network camera keys are the whole name, as the network gave it.
    const QString other = QStringLiteral("IPC-A1");
    // Replaces the quotes along with the place, since a "?" inside quotes would be plain text and
    // not a parameter.
    QVERIFY(SettingDB::instance()->exec(QString(kDefaultRow).replace("'%1'", "?"), {other}).ok);
    // The first two names are GLOB patterns that match "IPC-A1", so a lookup by pattern would hit
    // the other camera's row. The third closes the string and the value list to add a statement of
    // its own. The fourth holds a quote and also "%1", which a later arg() call on the finished
    // text would replace.
    const QStringList hostile = {QStringLiteral("IPC-*"), QStringLiteral("IPC-[A]1"),
                                 QStringLiteral("IPC'); DROP TABLE camera; --"), QStringLiteral("IPC-%1 ' OR '1'='1")};
    for (const QString &name : hostile) {
        StoredCamera cam(name);
        CameraInfo info;
        cam.getCameraConfig(info);
        QVERIFY2(cam.getCameraInfoFromDb(info), qPrintable(name));
        QCOMPARE(columnOf(name, "pid").toString(), name);
        info.hue.value = 99;
        // The camera is destroyed at the end of each pass, which writes hue 99 under its own name
        // before the next name is tried.
        cam.setCameraInfo(info);
    }
    // One row for "IPC-A1" and one for each of the four names, five in all; a name that matched an
    // existing row would have left fewer.
    QCOMPARE(rowCount(), 1 + hostile.size());
    // The other camera's row matched none of the patterns and kept its values.
    QCOMPARE(columnOf(other, "hueValue").toInt(), 50);
    for (const QString &name : hostile)
        QCOMPARE(columnOf(name, "hueValue").toInt(), 99);
}

// getCameraConfig() is deliberately not called. The record may then still lack what is stored, and
// saving it would overwrite good settings with blanks, so the destructor must leave both stores
// alone.
void TestCameraPersistence::nothingSavedBeforeConfigurationLoaded()
{
    const QString key = SettingDB::cameraKey(kUsbPath);
    {
        StoredCamera cam(kUsbPath, QStringLiteral("e544"));
        CameraInfo info;
        QVERIFY(cam.getCameraInfoFromDb(info));
        info.hue.supported = true;
        info.hue.value = 5;
        cam.setCameraInfo(info);
        QVERIFY(!cam.configLoaded());
    }
    // The row inserted by the read keeps its 50; the 5 set above was dropped.
    QCOMPARE(columnOf(key, "hueValue").toInt(), 50);
    QVERIFY(!QFile::exists(configurationPath()));
}

// No JSON file exists here, so every section is absent and each takes its fallback from the model
// defaults.
void TestCameraPersistence::firstStartTakesModelDefaults()
{
    StoredCamera cam(kUsbPath, QStringLiteral("e544"));
    cam.setModelDefaults(modelDefaults());
    CameraInfo info;
    cam.getCameraConfig(info);
    QVERIFY(cam.configLoaded());
    QCOMPARE(info.focus.value.value, 321);
    QVERIFY(info.focus.regionV2.displayRegion);
    QCOMPARE(info.exposure.brightness.value, 56);
    QCOMPARE(info.exposure.time.value, 150);
    QCOMPARE(info.exposure.gain.value, 3);
    QCOMPARE(info.exposure.timeConvertRatio, 0.25);
    QCOMPARE(info.exposure.timeUnit, 2);
    QVERIFY(info.exposure.region.check && info.exposure.region.prevCheckStatus);
    QCOMPARE(info.exposure.region.x, 800);
    QCOMPARE(info.whiteBalance.mode, int(WbModeManual));
    QCOMPARE(info.whiteBalance.temperature.value, 7000);
    QCOMPARE(info.whiteBalance.blue.value, 400);
    QVERIFY(info.negative);
    QCOMPARE(info.rotate, 180);
    QCOMPARE(info.sceneMode, int(DisplayModeIndustry));
    QVERIFY(info.tofAuxiliaryObjectiveLensChecked);
    // Four LEDs are created even though nothing is stored, so later code can index parts[0] to
    // parts[3] without checking the size.
    QCOMPARE(int(info.led.parts.size()), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(info.led.parts[size_t(i)].index, i);
        QCOMPARE(info.led.parts[size_t(i)].checked, 0);
    }
    QCOMPARE(info.led.lastLevel, 100);
    const CameraControlRegion &bb = info.blackBalance.region;
    QCOMPARE(QList<int>({bb.x, bb.y, bb.width, bb.height}), QList<int>({200, 200, 200, 200}));

    // Without a name: nothing read, the record as it was (but loaded).
    StoredCamera nameless(kUsbPath);
    CameraJsonConfig config;
    CameraInfo untouched;
    // A config without a name returns false before any fallback applies, so the LED list stays
    // empty and isn't filled with four entries.
    QVERIFY(!config.getCameraConfig(untouched));
    QVERIFY(untouched.led.parts.empty());
}

void TestCameraPersistence::regionRules()
{
    // Off and also invalid, with a negative x and a width of 0. Used for two sections, it shows
    // that exposure keeps such numbers while black balance replaces them.
    const QJsonObject off{{"enable", false}, {"display", false}, {"x", -5}, {"y", 10}, {"width", 0}, {"height", 30}};
    const QJsonObject on{{"enable", true}, {"display", false}, {"x", 1}, {"y", 2}, {"width", 3}, {"height", 4}};
    writeFileRoot(QJsonObject{
        {"e544",
         QJsonObject{{"default",
                      QJsonObject{{"exposure", QJsonObject{{"mode", 2}, {"region", off}}},
                                  {"whiteBalance", QJsonObject{{"mode", 1}, {"red", 9}, {"region", on}}},
                                  {"blackBalance", QJsonObject{{"red", 7}, {"region", off}}}}}}}});
    StoredCamera cam(kUsbPath, QStringLiteral("e544"));
    cam.setModelDefaults(modelDefaults());
    CameraInfo info;
    cam.getCameraConfig(info);
    // A region switched off is drawn; the exposure region stays as stored.
    const CameraControlRegion &e = info.exposure.region;
    QVERIFY(!e.check);
    // The stored "display" is false, yet it reads as true because the region is off. The
    // white-balance region below is on and keeps its stored false.
    QVERIFY(e.displayRegion);
    QCOMPARE(QList<int>({e.x, e.y, e.width, e.height}), QList<int>({-5, 10, 0, 30}));
    QCOMPARE(info.exposure.mode, 2);
    const CameraControlRegion &w = info.whiteBalance.region;
    QVERIFY(w.check);
    QVERIFY(!w.displayRegion);
    QCOMPARE(QList<int>({w.x, w.y, w.width, w.height}), QList<int>({1, 2, 3, 4}));
    QCOMPARE(info.whiteBalance.red.value, 9);
    // The black-balance region off or invalid becomes the default one.
    const CameraControlRegion &b = info.blackBalance.region;
    QCOMPARE(QList<int>({b.x, b.y, b.width, b.height}), QList<int>({200, 200, 200, 200}));
    QCOMPARE(info.blackBalance.red.value, 7);
}

void TestCameraPersistence::focusRegionVersions_data()
{
    QTest::addColumn<QJsonObject>("focus");
    QTest::addColumn<int>("expectedVersionRead"); // 0 none

    // Version 1 describes the focus region by a mode and a cell, version 2 by a rectangle in x, y,
    // width and height. They live under different keys, "region" and "regionV2".
    const QJsonObject grid{{"enable", true}, {"display", true}, {"mode", 1}, {"x", 3}, {"y", 2}};
    const QJsonObject rect{{"enable", true},   {"display", true}, {"prevEnableStatus", true},
                           {"sizeEditable", false}, {"x", 10}, {"y", 20}, {"width", 30}, {"height", 40}};
    QTest::newRow("no version means 1") << QJsonObject{{"mode", 2}, {"value", 5}, {"region", grid}} << 1;
    QTest::newRow("version 2") << QJsonObject{{"mode", 2}, {"value", 5}, {"regionVersion", 2}, {"regionV2", rect}}
                               << 2;
    // A version 2 object that has only the old "region" reads neither: there is no step back to
    // version 1.
    QTest::newRow("version 2 without object")
        << QJsonObject{{"mode", 2}, {"value", 5}, {"regionVersion", 2}, {"region", grid}} << 0;
    QTest::newRow("version 3") << QJsonObject{{"mode", 2}, {"value", 5}, {"regionVersion", 3}, {"regionV2", rect}}
                               << 0;
}

void TestCameraPersistence::focusRegionVersions()
{
    QFETCH(QJsonObject, focus);
    QFETCH(int, expectedVersionRead);
    CameraJsonConfig config(QStringLiteral("cam"));
    CameraInfo info;
    // 7 is a marker. The stored version only chooses which region is read; it isn't copied into
    // the record, so 7 must still be there afterwards.
    info.focus.regionVersion = 7;
    // Goes straight to the parser, with no file and no model defaults, so a region that isn't read
    // stays as the new record had it: off and 0.
    config.fromJson(QJsonObject{{"focus", focus}}, info);
    QCOMPARE(info.focus.mode, 2);
    QCOMPARE(info.focus.value.value, 5);
    QCOMPARE(info.focus.regionVersion, 7);
    QCOMPARE(info.focus.region.check, expectedVersionRead == 1);
    QCOMPARE(info.focus.region.x.value, expectedVersionRead == 1 ? 3 : 0);
    QCOMPARE(info.focus.regionV2.check, expectedVersionRead == 2);
    QCOMPARE(info.focus.regionV2.height, expectedVersionRead == 2 ? 40 : 0);
    if (expectedVersionRead == 2) {
        QVERIFY(info.focus.regionV2.prevCheckStatus);
        QVERIFY(!info.focus.regionV2.sizeEditable);
    }
}

void TestCameraPersistence::wrongTypesAndLeds()
{
    CameraJsonConfig config(QStringLiteral("cam"));
    config.setDefaultCameraInfo(modelDefaults());
    CameraInfo info;
    // Wrong types are handled at two levels. A section that isn't an object counts as absent and
    // brings the fallback; a wrong value inside a real section reads as 0 and doesn't bring the
    // model default. The time 1.5 is such a case, since QJsonValue::toInt() gives its default for
    // a number that isn't whole.
    config.fromJson(QJsonObject{{"focus", 12},
                                {"exposure", QJsonObject{{"mode", "two"}, {"time", 1.5}, {"gain", 4}}},
                                {"tofModule", true},
                                {"negative", false},
                                {"LedChecked", QJsonObject{{"Led2Checked", true}}},
                                {"hue", 3}},
                    info);
    // "focus" of the wrong type: the fallback.
    QCOMPARE(info.focus.value.value, 321);
    // Values of the wrong type inside a present section read as 0.
    QCOMPARE(info.exposure.mode, 0);
    QCOMPARE(info.exposure.time.value, 0);
    QCOMPARE(info.exposure.gain.value, 4);
    // The model default is true, so false shows that a bare true under "tofModule" is neither
    // taken as the value nor answered with the fallback.
    QVERIFY(!info.tofAuxiliaryObjectiveLensChecked);
    QVERIFY(!info.negative);
    QCOMPARE(int(info.led.parts.size()), 4);
    // The key numbers start at 1 and the list at 0: "Led2Checked" is parts[1].
    QCOMPARE(info.led.parts[1].checked, 1);
    QCOMPARE(info.led.parts[0].checked + info.led.parts[2].checked + info.led.parts[3].checked, 0);
    // The LED section exists but has no level, so 0 is read; the 100 of a first start applies only
    // when the whole section is absent.
    QCOMPARE(info.led.lastLevel, 0);
    // Written-only keys are never read.
    QCOMPARE(info.hue.value, 0);
}

void TestCameraPersistence::savedObjectFollowsSupportAndSortsKeys()
{
    CameraInfo bare;
    const QJsonObject onlyCapture = CameraJsonConfig::toJson(bare);
    // A record that supports nothing still writes its capture settings, the one section not tied
    // to a support flag.
    QCOMPARE(onlyCapture.keys(), QStringList{"captureSettings"});
    QCOMPARE(onlyCapture.value("captureSettings").toObject().value("resolution").toObject().value("width").toInt(),
             1920);

    CameraInfo info = modelDefaults();
    info.led.supported = true;
    // Index 5 lies outside the four LEDs, and index 2 comes twice, first checked and then not. The
    // saved object must still give a plain answer: Led1Checked true, Led3Checked false.
    info.led.parts = {{0, 10, 1}, {5, 10, 1}, {2, 0, 1}, {2, 0, 0}};
    info.led.lastLevel = 60;
    info.hue.supported = true;
    info.saturation.supported = true;
    info.oldSaturation = 90;
    info.focus.regionVersion = 2;
    info.focus.regionV2.enable = true;
    // Not offering the region leaves its object out of the saved exposure section, even though
    // check is still true from modelDefaults().
    info.exposure.region.enable = false;
    const QJsonObject s = CameraJsonConfig::toJson(info);
    const QJsonObject leds = s.value("LedChecked").toObject();
    QVERIFY(leds.value("Led1Checked").toBool());
    QVERIFY(!leds.value("Led3Checked").toBool());
    QCOMPARE(leds.value("LastLedLevel").toInt(), 60);
    QCOMPARE(s.value("oldSaturation").toInt(), 90);
    QCOMPARE(s.value("focus").toObject().value("regionVersion").toInt(), 2);
    QVERIFY(s.value("focus").toObject().contains("regionV2"));
    QVERIFY(!s.value("exposure").toObject().contains("region"));
    QVERIFY(!s.contains("contrast"));
    QVERIFY(s.value("tofModule").isUndefined());

    // The file keeps other keys out, replaces the object whole, sorts keys.
    writeFileRoot(QJsonObject{{"e544", QJsonObject{{"extra", 1}, {"default", QJsonObject{{"contrast", 3}}}}},
                              {"other", QJsonObject{{"default", QJsonObject{{"hue", 1}}}}}});
    CameraJsonConfig config(QStringLiteral("e544"));
    config.saveCameraConfig(info);
    const QJsonObject root = fileRoot();
    // The camera's own entry is replaced, not merged: "extra" goes, and so does the old contrast
    // value. Entries of other cameras are carried over unchanged.
    QCOMPARE(root.value("e544").toObject().keys(), QStringList{"default"});
    QVERIFY(!root.value("e544").toObject().value("default").toObject().contains("contrast"));
    QCOMPARE(root.value("other").toObject(), QJsonObject({{"default", QJsonObject{{"hue", 1}}}}));
    QFile f(configurationPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The order is by character code, in which capitals come before small letters, so "LedChecked"
    // precedes "blackBalance".
    QVERIFY(text.indexOf("\"LedChecked\"") < text.indexOf("\"blackBalance\""));
    QVERIFY(text.contains("\n    \"e544\""));
}

void TestCameraPersistence::roundTripThroughDestructor()
{
    {
        StoredCamera cam(kUsbPath, QStringLiteral("e544"));
        cam.setModelDefaults(modelDefaults());
        CameraInfo info;
        cam.getCameraConfig(info);
        info.exposure.supported = true;
        info.exposure.brightness.value = 77;
        info.exposure.region.enable = true;
        info.exposure.region.check = true;
        // Can only come back as false because check is true; a region saved as off would be shown
        // again on reading, as regionRules checks.
        info.exposure.region.displayRegion = false;
        info.exposure.region.x = 11;
        info.blackBalance.supported = true;
        info.blackBalance.region.enable = true;
        info.blackBalance.region.check = true;
        // Switched on and with a real size, so 5, 6, 7, 8 survive the reading rule that would
        // otherwise put the default 200, 200, 200, 200 in their place.
        info.blackBalance.region.x = 5;
        info.blackBalance.region.y = 6;
        info.blackBalance.region.width = 7;
        info.blackBalance.region.height = 8;
        info.led.supported = true;
        // Valid only after getCameraConfig(), which made the four LED entries.
        info.led.parts[2].checked = 1;
        info.led.lastLevel = 30;
        cam.setCameraInfo(info);
    }
    StoredCamera cam(kUsbPath, QStringLiteral("e544"));
    cam.setModelDefaults(modelDefaults());
    CameraInfo back;
    cam.getCameraConfig(back);
    // The model default is 56, so 77 can only have come from the file that the first camera wrote
    // on destruction.
    QCOMPARE(back.exposure.brightness.value, 77);
    QVERIFY(back.exposure.region.check);
    QVERIFY(!back.exposure.region.displayRegion);
    QCOMPARE(back.exposure.region.x, 11);
    const CameraControlRegion &b = back.blackBalance.region;
    QCOMPARE(QList<int>({b.x, b.y, b.width, b.height}), QList<int>({5, 6, 7, 8}));
    QCOMPARE(back.led.parts[2].checked, 1);
    QCOMPARE(back.led.lastLevel, 30);
}

// Each save rewrites the whole file, so it has to read the other camera's object and write it
// back. If the two threads' read and write steps mixed, one could put back an old copy: camB reads
// while camA is at 39, camA saves 40, then camB writes 39 again.
void TestCameraPersistence::twoCamerasSavingAtOnceBothSurvive()
{
    constexpr int kRounds = 40;
    const auto saver = [](const QString &name) {
        // QThread::create() returns a thread that isn't running yet and belongs to the caller,
        // hence the unique_ptr and the separate start(). Each thread has its own config and
        // record, so the file is the only data the two saves contend for.
        return QThread::create([name] {
            CameraJsonConfig config(name);
            CameraInfo info;
            info.hue.supported = true;
            for (int i = 1; i <= kRounds; ++i) {
                info.hue.value = i;
                config.saveCameraConfig(info);
            }
        });
    };
    std::unique_ptr<QThread> a(saver("camA")), b(saver("camB"));
    a->start();
    b->start();
    // The limit of 60 seconds turns a deadlock between the two savers into a failed test and not
    // an endless wait.
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    const QJsonObject root = fileRoot();
    // Both must show the last round, 40. A lost update would leave a smaller number, or 0 if the
    // whole object had vanished.
    QCOMPARE(root.value("camA").toObject().value("default").toObject().value("hue").toInt(), kRounds);
    QCOMPARE(root.value("camB").toObject().value("default").toObject().value("hue").toInt(), kRounds);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCameraPersistence)
#include "test_camera_persistence.moc"
