// The USB models of the T, C and V series against simulated cameras: the
// class the factory builds, the default row read back with sqlite3, the
// model's capture table, gates and defaults; the features the firmware
// switches; the scene, DRC and CAC-level slots the 4K models share, seen in
// the camera library's trace; the device capture tables; the V series' zoom
// scale, digital zoom, distance sensor and focus-curve calibration.
#include <QtTest>

#include <QSignalSpy>

#include "ModelTestSupport.h"
#include "camera/CameraMetaTypes.h"

using namespace modeltest;

namespace {

// range, upgrade, suffix, sharpness enhancement, scene, CAC level, TOF,
// focus grid's second protocol.
QString gateText(const BaseCamera &camera)
{
    // The gates come from three separate calls, and their order here is the order of the gates
    // column in everyModel_data, where the text is compared whole. A gate added or moved here
    // changes the expected text of each row there.
    const BaseCamera::VersionGates g = camera.versionGates();
    const BaseCamera::SeriesGates s = camera.seriesGates();
    return QStringList{gate(g.range), gate(g.upgrade), gate(g.modelSuffix), gate(g.sharpnessEnhancement),
                       gate(g.scene), gate(s.cacLevel), gate(s.tof), gate(camera.familyGates().focusRegionV2)}
        .join(',');
}

// One simulated camera with the capture entries given (JSON array text).
QString declareWithCapabilities(const QString &pid, const QString &capabilities, const QString &extra)
{
    // The counter lives across calls, so each camera declared in a run gets a port of its own:
    // "9-1", then "9-2" and so on, even when the same pid is declared again.
    static int port = 0;
    ++port;
    // The chained arg calls fill the markers one after another, lowest number first, and %1 stands
    // twice, so the pid goes into both the name and the pid field. Text put in by one call is
    // searched again by the next, so capabilities must not hold a percent sign followed by a
    // digit. The fourth marker gets either nothing or a leading comma with the extra fields, which
    // keeps the JSON valid in both cases.
    const QString json = QStringLiteral(R"({"cameras": [{"name": "Model %1", "vid": "3e51", "pid": "%1",
        "port": "9-%2", "capabilities": %3%4}]})")
                             .arg(pid)
                             .arg(port)
                             .arg(capabilities)
                             .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra);
    // The file is replaced as a whole, not added to, so after the call the camera declared here is
    // the only one in it. A path from an earlier call names a camera that this file no longer
    // lists.
    QFile file(QDir(dataFolder()).filePath(QStringLiteral("simulated-cameras.json")));
    // Failures on the way give an empty path, because a QtTest check could only leave this helper
    // and not the calling test. The caller has to notice it, through the path itself or the camera
    // opened from it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json.toUtf8()) < 0)
        return QString();
    // QFile buffers its writes, so the file is closed before the enumeration below; otherwise the
    // library could read an empty or partial file.
    file.close();
    DeviceList list{};
    // Exactly one device is demanded, since the first entry is returned below without looking at
    // its pid. With none or several, the path could be missing or belong to another camera.
    if (ktcam_enum_devices(&list) != KTCAM_OK || list.count != 1)
        return QString();
    return QString::fromUtf8(list.devices[0].path);
}

// The short way to a camera where only the firmware number matters: the number decides which
// features the fill turns on, and info receives the result. The tests check the returned pointer
// before they use it.
QSharedPointer<BaseCamera> filled(const QString &pid, int firmware, CameraInfo &info)
{
    return openFilled(pid, QStringLiteral(R"("firmwareVersion": %1)").arg(firmware), info);
}

} // namespace

// QtTest runs the private slots in the order declared, and a slot whose name ends in _data
// supplies the rows for the slot of the same name without that ending. Tests that depend on
// firmware mostly take one row just below a gate and one exactly on it, so a gate moved by one
// makes a row fail.
class TestSeriesModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(startUsbModelTests()); }
    // QtTest calls this before each data row, not just before each test function. everyModel needs
    // that: its check of the first fill expects a database that has not seen the camera yet.
    void init() { QVERIFY(freshDatabase()); }
    void cleanupTestCase() { stopModelTests(false, true); }

    void everyModel_data();
    void everyModel();
    void cacLevelReplacesTheSwitch_data();
    void cacLevelReplacesTheSwitch();
    void sceneDefaults_data();
    void sceneDefaults();
    void sceneSlot();
    void drcAndCacLevelSlots_data();
    void drcAndCacLevelSlots();
    void cacSwitchAndContrastEnhancement();
    void whiteBalanceTemperature();
    void t544SharpnessEnhancement_data();
    void t544SharpnessEnhancement();
    void t871HasNoSceneOrLevel();
    void c074wDeviceTable();
    void c074wFirmwareFeatures_data();
    void c074wFirmwareFeatures();
    void v848ZoomAndDistance_data();
    void v848ZoomAndDistance();
    void v848Slots();
    void v488OpenZoomSegment();
    void v878ZoomRangesAndGrid();
    void v878NeedsAFastLink();
    void deviceTableSmallestSize_data();
    void deviceTableSmallestSize();
    void v442WhiteBalanceDefaults_data();
    void v442WhiteBalanceDefaults();
};

// Values are streamed into a row in the order the columns were added, so the shared columns come
// first and the white balance text is the ninth and last value. A column added in between would
// shift the values of all rows below.
void TestSeriesModels::everyModel_data()
{
    addModelColumns();
    QTest::addColumn<QString>("defaultWb");

    // The long number list is the expected default row. The next text is the capture table as
    // format:size@rate, format 0 being MJPEG. In the gates text the sixth place is the CAC level,
    // so 101 here means firmware 100 still has the plain switch and 101 has the level, which
    // cacLevelReplacesTheSwitch checks on opened cameras.
    QTest::newRow("T481") << "2481" << "T481UCamera" << "t481" << 0x2481
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,60,8,0,0,1,0,1,0,0,3840x2160,30,1,3840x2160"
                          << "0:1920x1080@60 0:3840x2160@30 1:1920x1080@60 1:3840x2160@15"
                          << "0,0,0,N,N,101,N,N" << "0:3840x2160@30" << "628,256,421";
    QTest::newRow("C976") << "c976" << "C976UCamera" << "c976" << 0xC976
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,60,8,0,0,1,0,1,0,0,3840x2160,30,1,3840x2160"
                          << "0:1920x1080@60 0:3840x2160@30 1:1920x1080@60 1:3840x2160@15"
                          << "0,0,0,N,N,101,N,N" << "0:3840x2160@30" << "628,256,421";
    QTest::newRow("T871") << "2871" << "T871UCamera" << "t871" << 0x2871
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,60,8,0,0,1,0,1,0,0,3840x2160,30,1,3840x2160"
                          << "0:1920x1080@60 0:3840x2160@60 1:1920x1080@60 1:3840x2160@30"
                          << "0,N,0,N,N,N,N,N" << "0:3840x2160@60" << "628,256,421";
    // The fourth gate, 110, is the firmware from which sharpness enhancement is there;
    // t544SharpnessEnhancement tests 109 and 110 against it.
    QTest::newRow("T544") << "2544" << "T544UCamera" << "t544" << 0x2544
                          << "1,1,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,1920x1080,60,1,1920x1080"
                          << "0:1920x1080@60 1:1920x1080@60" << "0,0,0,110,N,N,N,N" << "0:1920x1080@60"
                          << "628,256,421";
    // The default row holds the gains 490,256,369 while the model's own defaults are 512,256,478.
    // The last column is therefore not a copy of a part of the row text, and the two must be kept
    // apart. The gates 102,102 are scene and CAC level, which arrive together.
    QTest::newRow("C074W") << "c074" << "C074WUCamera" << "c074" << 0xC074
                           << "0,0,1,0,56,150,0,0,490,256,369,50,128,50,8,0,0,2,1,1,0,0,3840x2160,30,2,3840x2160"
                           << "0:1280x720@30 0:1920x1080@30 0:3840x2160@30 1:1280x720@17 1:1920x1080@8"
                           << "0,N,N,N,102,102,N,N" << "0:3840x2160@30" << "512,256,478";
    // Two different firmware steps show in the gates: the model suffix from 112 and the distance
    // sensor from 110. A V848 at 110 or 111 thus has the sensor but not yet the suffix.
    QTest::newRow("V848") << "0848" << "V848UCamera" << "v848" << 0x0848
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,3840x2160,30,1,3840x2160"
                          << "0:1920x1080@60 0:3840x2160@30 1:1920x1080@60 1:3840x2160@15"
                          << "0,0,112,N,N,N,110,N" << "0:3840x2160@30" << "628,256,421";
    QTest::newRow("V488") << "0488" << "V488UCamera" << "v488" << 0x0488
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,1920x1080,60,1,1920x1080"
                          << "0:1280x720@60 0:1920x1080@60 1:1280x720@60 1:1920x1080@60"
                          << "0,0,112,N,N,N,110,N" << "0:1920x1080@60" << "628,256,421";
    QTest::newRow("V482") << "0482" << "V482UCamera" << "v482" << 0x0482
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,3840x2160,30,1,3840x2160"
                          << "0:1280x720@30 0:1920x1080@30 0:3840x2160@30 1:1280x720@30 1:1920x1080@30 "
                             "1:3840x2160@15"
                          << "0,0,112,N,N,N,110,N" << "0:3840x2160@30" << "628,256,421";
    // The first gate, 112, belongs to the range and the last, 122, to the focus grid's second
    // protocol. v878ZoomRangesAndGrid opens firmware 121 and 122 to see the grid change.
    QTest::newRow("V878") << "0878" << "V878UCamera" << "v878" << 0x0878
                          << "1,0,1,0,56,150,0,0,560,256,470,50,128,50,8,0,0,2,1,6,0,0,3840x2160,30,2,3840x2160"
                          << "0:1920x1080@60 0:3840x2160@30 1:1920x1080@60 1:3840x2160@20"
                          << "112,N,N,N,N,N,N,122" << "0:3840x2160@30" << "560,256,470";
    QTest::newRow("V448") << "0448" << "V448UCamera" << "v448" << 0x0448
                          << "1,0,1,0,56,150,0,0,490,256,369,50,128,50,8,0,0,2,1,1,0,0,1920x1080,60,2,1920x1080"
                          << "0:1280x720@60 0:1920x1080@60 1:1280x720@17 1:1920x1080@8"
                          << "111,N,N,N,N,N,N,112" << "0:1920x1080@60" << "490,256,369";
    // As with the C074W, the gains in the default row (490,256,369) differ from the model's
    // defaults (512,256,478). v442WhiteBalanceDefaults relies on that difference to tell which
    // firmware takes the model's values.
    QTest::newRow("V442") << "0442" << "V442UCamera" << "v442" << 0x0442
                          << "1,0,1,0,56,150,0,0,490,256,369,50,128,50,8,0,0,2,1,1,0,0,3840x2160,60,2,3840x2160"
                          << "0:1280x720@30 0:1920x1080@30 0:3840x2160@30 1:1280x720@30 1:1920x1080@17 "
                             "1:3840x2160@8"
                          << "121,N,N,N,N,N,N,122" << "0:3840x2160@30" << "512,256,478";
}

// The test has two halves: first the model object alone, whose tables, gates and defaults are read
// without opening a camera, then a simulated camera of the same pid that is opened and filled for
// the first time.
void TestSeriesModels::everyModel()
{
    QFETCH(QString, pid);
    QFETCH(QString, table);
    QFETCH(QString, gates);
    QFETCH(QString, defaultStream);
    QFETCH(QString, defaultWb);

    QSharedPointer<BaseCamera> bare;
    makeBareModel(bare);
    // A failed check inside a helper returns from the helper only, so this test has to ask for the
    // failure itself. Without the early return the lines below would use a pointer that may not be
    // set.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(usbTableText(bare->modelCapabilities()), table);
    QCOMPARE(gateText(*bare), gates);
    const CameraInfo d = bare->modelDefaults();
    // The single default capability is wrapped into a table with one entry, so the same text
    // function serves both and the expected value reads like one record of the table column, such
    // as 0:3840x2160@30.
    QCOMPARE(usbTableText({{StreamFormat(d.captureCapability.format), {d.captureCapability}}}), defaultStream);
    QCOMPARE(d.snapResolution, d.captureCapability.resolution);
    QCOMPARE(wbText(d), defaultWb);
    QVERIFY(d.exposure.supported && d.whiteBalance.supported && d.flipMirrorSupported);
    QCOMPARE(d.exposure.time.defaultValue, 150);
    QCOMPARE(d.whiteBalance.mode, int(WbModeManual));
    QCOMPARE(d.saturation.defaultValue, 128);
    QCOMPARE(d.sharpness.defaultValue, 8);
    // The text is compared character by character, including the two spaces before the table name
    // and the missing space after isnv12.
    QVERIFY(bare->defaultRowSql().startsWith(QLatin1String("insert into  camera (pid, isnv12,decodeWay,")));

    // First sight of a camera: its row keyed by the device path.
    const QSharedPointer<BaseCamera> camera =
        openModel(pid, QStringLiteral(R"("firmwareVersion": 130, "modelSuffix": "")"));
    CameraInfo info;
    checkFirstFill(camera.data(), info);
    if (QTest::currentTestFailed())
        return;
    // The firmware number is shown digit by digit: 130 becomes 1.3.0. The suffix was declared
    // empty, so nothing stands between it and the second number.
    QCOMPARE(info.versionText, QStringLiteral("1.3.0 5.6.1"));
}

// Both models have their CAC level gate at 101, so each gets a row at 100, where the switch is
// expected, and one at 101, where the level is.
void TestSeriesModels::cacLevelReplacesTheSwitch_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("level");
    QTest::newRow("T481 at 100") << "2481" << 100 << false;
    QTest::newRow("T481 at 101") << "2481" << 101 << true;
    QTest::newRow("C976 at 100") << "c976" << 100 << false;
    QTest::newRow("C976 at 101") << "c976" << 101 << true;
}

void TestSeriesModels::cacLevelReplacesTheSwitch()
{
    QFETCH(QString, pid);
    QFETCH(int, firmware);
    QFETCH(bool, level);
    // The declared word with value 3 is what the fill must bring back as sceneMode 3, and the
    // suffix L must appear both as a field and inside the version text.
    const QSharedPointer<BaseCamera> camera = openModel(
        pid, QStringLiteral(R"("firmwareVersion": %1, "modelSuffix": "L", "extensionUnit": {"words": [{"type": 2,
        "sub": 0, "value": 3}]})")
                 .arg(firmware));
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(info.cacLevel.supported, level);
    // Level and switch exclude each other: the firmware that brings the level takes the switch
    // away, so exactly one of the two flags is set in each row.
    QCOMPARE(info.cacSupported, !level);
    // The high dynamic scene arrives with the same firmware as the CAC level, while the scenes
    // checked below are the same on both sides of the gate.
    QCOMPARE(info.sceneModeAvailable[DisplayModeHighDynamic], level);
    QVERIFY(info.sceneModeAvailable[DisplayModeIndustry] && info.sceneModeAvailable[DisplayModeMonocular]);
    QVERIFY(!info.sceneModeAvailable[DisplayModeBiology] && !info.sceneModeAvailable[DisplayModePreviousDefault]);
    QVERIFY(info.sceneSupported);
    QCOMPARE(info.sceneMode, 3);
    QCOMPARE(info.drc.defaultValue, 40); // scene 3's
    QCOMPARE(info.drc.max, 255);
    QVERIFY(!info.focus.value.supported);
    QVERIFY(info.liveFusionSupported && info.liveStitchingSupported);
    QCOMPARE(info.modelSuffix, QStringLiteral("L"));
    // The last digit alone is enough because the rows hold only 100 and 101: they give 1.0.0L and
    // 1.0.1L. A row such as 110 would need its middle digit as well.
    QCOMPARE(info.versionText, QStringLiteral("1.0.%1L 5.6.1").arg(firmware % 10));
    QCOMPARE(info.exposure.timeUnit, 2);
    QCOMPARE(info.exposure.timeConvertRatio, 0.25);
    QCOMPARE(info.pid, pid == QLatin1String("c976") ? 0xC976 : 0x2481);
    QCOMPARE(camera->isUpgradeSupported(), true);
}

// Four camera keys times four scenes give sixteen rows. Scenes 1 and 5 expect a DRC default of
// 150, scenes 2 and 3 expect 40, whichever key the camera was created from.
void TestSeriesModels::sceneDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("drc");
    for (const char *key : {"pid_2481", "pid_c976", "pid_c074", "C074W_IPC"}) {
        QTest::addRow("%s 1", key) << key << 1 << 150;
        QTest::addRow("%s 2", key) << key << 2 << 40;
        QTest::addRow("%s 3", key) << key << 3 << 40;
        QTest::addRow("%s 5", key) << key << 5 << 150;
    }
}

void TestSeriesModels::sceneDefaults()
{
    QFETCH(QString, key);
    QFETCH(int, mode);
    QFETCH(int, drc);
    // The camera is created but never connected: applySceneMode works on the info passed in, so no
    // simulated device is needed.
    const QSharedPointer<BaseCamera> camera = createCamera(key, 0);
    CameraInfo info;
    // Minus one is a value that no row expects, so a default that was not written shows up. The
    // same start value proves for the contrast that it was left alone.
    info.drc.defaultValue = -1;
    info.contrast.defaultValue = -1;
    camera->applySceneMode(info, DisplayMode(mode));
    QCOMPARE(info.drc.defaultValue, drc);
    QCOMPARE(info.contrast.defaultValue, -1); // nothing else changes
}

// The test walks one camera through a scene change with announcement, a repeat, a silent change, a
// read, and a read after disconnecting. Each part starts from the state the one before left, so
// the parts cannot be reordered.
void TestSeriesModels::sceneSlot()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("2481"), 101, info);
    QVERIFY(camera);
    // All signals write into one list, because the order between different signals is part of what
    // is checked; separate spies would lose it.
    QStringList reports;
    BaseCamera *c = camera.data();
    // Makes a handler for the signals that carry a plain number. The inner lambda copies the name
    // pointer, since the parameter ends when note returns, but refers to the one shared list.
    const auto note = [&reports](const char *name) {
        return [&reports, name](int v) { reports << QStringLiteral("%1 %2").arg(name).arg(v); };
    };
    connect(c, &BaseCamera::sendSaturationValue, this, note("saturation"));
    connect(c, &BaseCamera::sendExpMode, this, [&reports](ExposureMode m) { reports << QStringLiteral("expMode %1").arg(int(m)); });
    connect(c, &BaseCamera::sendDRCValue, this, note("drc"));
    connect(c, &BaseCamera::sendGammaMode, this, [&reports](GammaMode m) { reports << QStringLiteral("gammaMode %1").arg(int(m)); });
    connect(c, &BaseCamera::sendCACStatus, this, [&reports](bool on) { reports << QStringLiteral("cac %1").arg(on); });
    connect(c, &BaseCamera::sendCACLevel, this, note("cacLevel"));
    connect(c, &BaseCamera::sendContrastEnhancementValue, this, note("contrastEnhancement"));
    connect(c, &BaseCamera::sendSceneModeValue, this, [&reports](DisplayMode m) { reports << QStringLiteral("scene %1").arg(int(m)); });

    info = camera->getCameraInfo();
    // The held scene is set to 1 first, so that the request for scene 2 is a real change. A
    // request for the scene already held is dropped, as the repeat further down shows.
    info.sceneMode = DisplayModeIndustry;
    camera->setCameraInfo(info);
    camera->onSetSceneMode(DisplayModeMetallography, true);
    // Taking the trace also removes the lines taken, so each later check sees only the calls made
    // since. Here the library must be called once, with the number of the new scene.
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_scene_win")), QStringList{QStringLiteral("ktcam_set_scene_win, flag=2")});
    QCOMPARE(camera->getCameraInfo().drc.defaultValue, 40);
    // Only the first two reports and the last one are pinned to their place: saturation, exposure
    // mode, and contrast enhancement at the end. Those between are just required to be present, so
    // their order may change.
    QCOMPARE(reports.mid(0, 2),
             (QStringList{QStringLiteral("saturation %1").arg(camera->getCameraInfo().saturation.defaultValue),
                          QStringLiteral("expMode 1")}));
    QVERIFY(reports.contains(QStringLiteral("drc 40")));
    QVERIFY(reports.contains(QStringLiteral("gammaMode 0")));
    QVERIFY(reports.contains(QStringLiteral("cac 0")));
    QCOMPARE(reports.last(), QStringLiteral("contrastEnhancement %1").arg(camera->getCameraInfo().contrastEnhancement.defaultValue));

    // The scene held already: no log line, no library call, no signal.
    reports.clear();
    camera->onSetSceneMode(DisplayModeMetallography, true);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_scene_win")).isEmpty());
    QVERIFY(reports.isEmpty());

    // Without the announcement: scene and DRC default change, nothing is said.
    camera->onSetSceneMode(DisplayModeIndustry, false);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_scene_win")), QStringList{QStringLiteral("ktcam_set_scene_win, flag=1")});
    // 150 is the default of scene 1, as in sceneDefaults_data, so the info was updated although
    // the listeners heard nothing.
    QCOMPARE(camera->getCameraInfo().drc.defaultValue, 150);
    QVERIFY(reports.isEmpty());

    camera->onGetSceneMode();
    QCOMPARE(reports, QStringList{QStringLiteral("scene 1")});

    // A failed scene read reports scene 0.
    reports.clear();
    // Disconnecting is what makes the read fail. The slot must still answer, and with 0 rather
    // than with the scene 1 it reported just before.
    camera->disconnectCamera();
    camera->onGetSceneMode();
    QCOMPARE(reports, QStringList{QStringLiteral("scene 0")});
}

void TestSeriesModels::drcAndCacLevelSlots_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<bool>("level");
    QTest::newRow("T481") << "2481" << true;
    QTest::newRow("C976") << "c976" << true;
    QTest::newRow("C074W") << "c074" << true;
    QTest::newRow("T871") << "2871" << false;
}

// All rows run at firmware 120, above the CAC level gates of the T481, C976 and C074W. The T871
// has no such gate number, so there the level stays missing however new the firmware is.
void TestSeriesModels::drcAndCacLevelSlots()
{
    QFETCH(QString, pid);
    QFETCH(bool, level);
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(pid, 120, info);
    QVERIFY(camera);
    QSignalSpy drcReports(camera.data(), &BaseCamera::sendDRCValue);
    QSignalSpy levelReports(camera.data(), &BaseCamera::sendCACLevel);
    camera->onSetDRCValue(77);
    camera->onSetDRCValue(77);
    // The second request with the same value must not reach the library: two calls of the slot,
    // one trace line. The set sends no report either, as the spy holds just one entry after the
    // read.
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_drc_win")).size(), 1);
    camera->onGetDRCValue();
    QCOMPARE(drcReports.size(), 1);
    QCOMPARE(drcReports.at(0).at(0).toInt(), 77);

    camera->onSetCACLevel(5);
    camera->onSetCACLevel(5);
    // On a model without the level both slots do nothing: the set leaves no trace line and the
    // read sends no signal.
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_cac_level_win")).size(), level ? 1 : 0);
    camera->onGetCACLevel();
    QCOMPARE(levelReports.size(), level ? 1 : 0);
    // On a model without the level the spy is empty, and taking its first entry would be out of
    // range.
    if (level)
        QCOMPARE(levelReports.at(0).at(0).toInt(), 5);
}

// Firmware 100 is chosen because the T481 changes from the switch to the level at 101; from there
// on the switch is no longer offered.
void TestSeriesModels::cacSwitchAndContrastEnhancement()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("2481"), 100, info);
    QVERIFY(camera);
    // The opposite of the held state is requested, because a request for the held state makes no
    // library call, and the first trace check would then find nothing.
    const bool on = !camera->getCameraInfo().cac;
    camera->onSetCACStatus(on);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_cac_win")).size(), 1);
    camera->onSetCACStatus(on); // held already
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_cac_win")).isEmpty());
    QSignalSpy cac(camera.data(), &BaseCamera::sendCACStatus);
    camera->onGetCACStatus();
    QCOMPARE(cac.size(), 1);
    QCOMPARE(cac.at(0).at(0).toBool(), on);

    QSignalSpy enhancement(camera.data(), &BaseCamera::sendContrastEnhancementValue);
    camera->onSetContrastEnhancementValue(6);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_contrast_enhancement_win")).size(), 1);
    camera->onGetContrastEnhancementValue();
    QCOMPARE(enhancement.size(), 1);
    QCOMPARE(enhancement.at(0).at(0).toInt(), 6);
}

// The temperature may be set in manual mode only. In auto mode the slot must neither call the
// library nor report gains; in manual mode one call is made, and the red and blue gains are each
// reported once.
void TestSeriesModels::whiteBalanceTemperature()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("2871"), 100, info);
    QVERIFY(camera);
    QSignalSpy red(camera.data(), &BaseCamera::sendWbRedValue);
    QSignalSpy blue(camera.data(), &BaseCamera::sendWbBlueValue);
    info = camera->getCameraInfo();
    info.whiteBalance.mode = WbModeAuto;
    camera->setCameraInfo(info);
    camera->onSetWBTemperatureValue(5000);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_white_balance_temperature")).isEmpty());
    QVERIFY(red.isEmpty());

    info.whiteBalance.mode = WbModeManual;
    camera->setCameraInfo(info);
    camera->onSetWBTemperatureValue(5000);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_white_balance_temperature")).size(), 1);
    QCOMPARE(red.size(), 1);
    QCOMPARE(blue.size(), 1);
    // This spy is created after the set, so its single entry can come only from the read that
    // follows.
    QSignalSpy temperature(camera.data(), &BaseCamera::sendWBTemperatureValue);
    camera->onGetWBTemperatureValue();
    QCOMPARE(temperature.size(), 1);
}

void TestSeriesModels::t544SharpnessEnhancement_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("enhancement");
    QTest::addColumn<double>("ratio");
    // The two rows stand on either side of the T544 gate of 110. The exposure time ratio changes
    // at the same firmware, from 0.25 to 0.05, so it is tested along with the feature.
    QTest::newRow("109") << 109 << false << 0.25;
    QTest::newRow("110") << 110 << true << 0.05;
}

void TestSeriesModels::t544SharpnessEnhancement()
{
    QFETCH(int, firmware);
    QFETCH(bool, enhancement);
    QFETCH(double, ratio);
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("2544"), firmware, info);
    QVERIFY(camera);
    QCOMPARE(info.sharpnessEnhancementSupported, enhancement);
    QCOMPARE(info.exposure.timeConvertRatio, ratio);
    QCOMPARE(info.drc.defaultValue, 100);
    QVERIFY(camera->isSystemSupported());
    QCOMPARE(camera->modelDefaults().exposure.brightness.defaultValue, 40);
}

// Firmware 200 lies above the highest gate in the everyModel table, which is 122. What is missing
// here is therefore missing because of the model and not because the firmware is too old.
void TestSeriesModels::t871HasNoSceneOrLevel()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("2871"), 200, info);
    QVERIFY(camera);
    QVERIFY(!info.sceneSupported);
    QVERIFY(!info.contrastEnhancement.supported);
    QVERIFY(!info.cacLevel.supported);
    QVERIFY(info.cacSupported && info.drc.supported);
    QVERIFY(!camera->isUpgradeSupported());
}

void TestSeriesModels::c074wDeviceTable()
{
    // Rates out of order, a YUY2 entry, and an entry without any rate.
    const QString path = declareWithCapabilities(
        QStringLiteral("c074"),
        QStringLiteral(R"([{"format": "mjpeg", "width": 3840, "height": 2160, "fps": [15, 30, 5]},
            {"format": "yuy2", "width": 1920, "height": 1080, "fps": [30]},
            {"format": "nv12", "width": 1920, "height": 1080, "fps": []}])"),
        QStringLiteral(R"("firmwareVersion": 102)"));
    const QSharedPointer<BaseCamera> camera = openPath(path);
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    // Of the three declared entries only the MJPEG one may remain. The YUY2 entry and the NV12
    // entry without rates must not leave an empty list under their formats, since the number of
    // formats is counted here.
    QCOMPARE(int(info.captureCapabilities.size()), 1);
    const std::vector<CaptureCapability> &mjpeg = info.captureCapabilities.at(StreamFormatMjpeg);
    QCOMPARE(int(mjpeg.size()), 1);
    QCOMPARE(mjpeg[0].resolution, CameraResolution(3840, 2160));
    // The rates were declared as 15, 30, 5 and must come out ascending. The current rate is then
    // the highest, 30, and not the first one declared.
    QCOMPARE(mjpeg[0].fpsList, (std::vector<int>{5, 15, 30}));
    QCOMPARE(mjpeg[0].curFps, 30);
    QCOMPARE(mjpeg[0].bitrateList, std::vector<int>{86000});
}

// The C074W has its scene and CAC level gates both at 102, so one pair of rows covers the two.
void TestSeriesModels::c074wFirmwareFeatures_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("newer");
    QTest::newRow("101") << 101 << false;
    QTest::newRow("102") << 102 << true;
}

void TestSeriesModels::c074wFirmwareFeatures()
{
    QFETCH(int, firmware);
    QFETCH(bool, newer);
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("c074"), firmware, info);
    QVERIFY(camera);
    QCOMPARE(info.sceneSupported, newer);
    QCOMPARE(info.cacLevel.supported, newer);
    // DRC is not among the gates in gateText, yet it has to appear with the same firmware as the
    // scenes.
    QCOMPARE(info.drc.supported, newer);
    QCOMPARE(info.sceneModeAvailable[DisplayModeHighDynamic], newer);
    QVERIFY(!info.sceneModeAvailable[DisplayModeBiology]);
    QVERIFY(!info.focus.value.supported && !info.zoom.supported);
    QCOMPARE(info.versionText, QStringLiteral("1.0.%1 5.6.1").arg(firmware % 10));
    if (newer)
        QCOMPARE(info.drc.defaultValue, 150);
}

void TestSeriesModels::v848ZoomAndDistance_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("tof");
    QTest::newRow("109") << 109 << false;
    QTest::newRow("110") << 110 << true;
}

void TestSeriesModels::v848ZoomAndDistance()
{
    QFETCH(int, firmware);
    QFETCH(bool, tof);
    // Block 9 holds the distance with the low byte first: 120 + 1 x 256 = 376. At firmware 109 the
    // same block is declared, but the distance sensor must still be reported as unsupported.
    const QSharedPointer<BaseCamera> camera = openModel(
        QStringLiteral("0848"),
        QStringLiteral(R"("firmwareVersion": %1, "extensionUnit": {"blocks": {"9": [120, 1, 0, 0]}})").arg(firmware));
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(info.tofSupported, tof);
    if (tof) {
        QCOMPARE(info.tofDistance, 376); // 0x0178 from the camera's block
        QCOMPARE(info.tofMinDistance, 0);
        QCOMPARE(info.tofMaxDistance, 1000);
        QCOMPARE(info.tofInFocusLow, 100);
        QCOMPARE(info.tofInFocusHigh, 1000);
        QCOMPARE(info.tofAuxiliaryLow, 100);
        QCOMPARE(info.tofAuxiliaryHigh, 240);
    }
    // The simulated V848 lens: optical 0..150, digital 0..100; the raw
    // position 200 is the optical end and digital 50.
    QCOMPARE(info.zoom.max, 150);
    QCOMPARE(info.dzoom.max, 100);
    QCOMPARE(info.zoom.value, 150);
    QCOMPARE(info.dzoom.value, 50);
    QVERIFY(info.zoom.supported && info.dzoom.supported && !info.zoomSpeed.supported);
    QCOMPARE(info.zoomValueOffset, 0.0);
    QCOMPARE(int(info.zoomSegments.size()), 2);
    // Within a segment the ratio is startRatio + (position - lower) / factor. The first runs from
    // 1.0 to 1.0 + 130 / 10 = 14.0, and the second goes on from there with factor 1, to 14.0 + 20
    // / 1 = 34.0. The end of one segment must equal the start of the next, or the shown zoom would
    // jump at 130.
    const ZoomSegment &first = info.zoomSegments[0];
    QCOMPARE(first.lower, 0);
    QCOMPARE(first.upper, 130);
    QCOMPARE(first.startRatio, 1.0);
    QCOMPARE(first.endRatio, 14.0);
    QCOMPARE(first.factor, 10);
    const ZoomSegment &second = info.zoomSegments[1];
    QCOMPARE(second.lower, 130);
    QCOMPARE(second.upper, 150);
    QCOMPARE(second.startRatio, 14.0);
    QCOMPARE(second.endRatio, 34.0);
    QCOMPARE(second.factor, 1);
    // Positions 130 and 150 read as 14.0 and 34.0 on that scale.
    const auto ratio = [&](int position) {
        // Takes the first segment whose upper end reaches the position. Position 130 belongs to
        // both and is read from the first, which gives 14.0 as the second would.
        for (const ZoomSegment &s : info.zoomSegments)
            if (position <= s.upper)
                return s.startRatio + double(position - s.lower) / s.factor;
        // Reached only by a position above the last segment; no valid ratio is negative, so the
        // comparison below would fail clearly.
        return -1.0;
    };
    QCOMPARE(ratio(130), 14.0);
    QCOMPARE(ratio(150), 34.0);
    // Digital zoom on the 0..20 scale: 50 of 100 steps.
    QVERIFY(info.dzoom.uiMapped);
    // The shown value is value x uiMax / max: 50 x 20 / 100 = 10.
    QCOMPARE(info.dzoom.uiMax, 20);
    QCOMPARE(info.dzoom.uiValue, 10);
    QCOMPARE(info.focus.regionVersion, 2);
    QVERIFY(info.focus.value.supported && info.focus.onceSupported && info.focus.areaSelectable);
    QVERIFY(!info.focus.absolute);
    QVERIFY(!info.liveFusionSupported && !info.liveStitchingSupported && !info.motorCenterSupported);
    QCOMPARE(info.drc.defaultValue, 100);
    QVERIFY(info.defogSupported && info.cacSupported);
}

void TestSeriesModels::v848Slots()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("0848"), 110, info);
    QVERIFY(camera);

    // Zoom: optical, then digital beyond the optical maximum, on one position.
    camera->onSetZoomValue(10);
    camera->onSetDZoomValue(4);
    QStringList zoom = takeTrace(QStringLiteral("ktcam_set_zoom_win"));
    // Digital zoom has no library call of its own here: step 4 is sent as position 150 + 4 = 154,
    // counted from the optical maximum and not from the 10 set just before.
    QCOMPARE(zoom, (QStringList{QStringLiteral("ktcam_set_zoom_win, value=10"), QStringLiteral("ktcam_set_zoom_win, value=154")}));
    QSignalSpy dzoom(camera.data(), &BaseCamera::sendDZoomValue);
    camera->onGetDZoomValue();
    QCOMPARE(dzoom.size(), 1);
    QCOMPARE(dzoom.at(0).at(0).toInt(), 4);
    int relative = -1;
    camera->onGetZoomRelativeValue(relative);
    QCOMPARE(relative, 154);
    // Position 154 is split back into the optical maximum 150 and digital 4. The optical value is
    // no longer 10, because digital zoom starts only where the optical range ends.
    QCOMPARE(camera->getCameraInfo().zoom.value, 150);
    QCOMPARE(camera->getCameraInfo().dzoom.value, 4);

    camera->onSetZoomRelativeValue(-1);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_zoom_relative_win")).size(), 1);

    // Defog, focus speed and the distance.
    camera->onSetDefogStatus(!camera->getCameraInfo().defog);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_defog")).size(), 1);
    QSignalSpy distance(camera.data(), &BaseCamera::sendTofDistance);
    camera->onGetTofDistance();
    QCOMPARE(distance.size(), 1);

    // The curve calibration and its check go to the camera; nothing returns.
    QSignalSpy any(camera.data(), &BaseCamera::sendAllInfo);
    camera->onCalibrateCurve();
    camera->onValidateCurve();
    // The search text is the common beginning of both function names, so one look at the trace
    // shows that each was called once and in which order.
    QCOMPARE(takeTrace(QStringLiteral("ktcam_focus_cure")),
             (QStringList{QStringLiteral("ktcam_focus_cure_test_win"), QStringLiteral("ktcam_focus_cure_check_win")}));

    // Focus steps only by hand.
    info = camera->getCameraInfo();
    info.focus.mode = FocusModeAuto;
    camera->setCameraInfo(info);
    camera->onSetFocusAdd();
    // The fragment fits both increase and decrease, so a step in either direction would be found.
    // In auto mode there must be none; in manual mode the two requests below give two lines.
    QVERIFY(takeTrace(QStringLiteral("focus")).filter(QStringLiteral("crease")).isEmpty());
    info.focus.mode = FocusModeManual;
    camera->setCameraInfo(info);
    camera->onSetFocusAdd();
    camera->onSetFocusSub();
    QCOMPARE(takeTrace(QStringLiteral("crease_focus")).size(), 2);

    // Two region changes within the period: one write with the second.
    qint64 now = 0;
    // With this clock, time moves only when the test changes now, and pollRegions asks whether the
    // period is over. The first change at 0 starts a period of 300, so the poll at 299 must write
    // nothing and the one at 300 must write.
    camera->setRegionClock([&now] { return now; });
    CameraControlRegion region = camera->getCameraInfo().focus.regionV2;
    region.check = true;
    region.x = 100;
    camera->onSetFocusRegionV2(region);
    region.x = 200;
    camera->onSetFocusRegionV2(region);
    now = 299;
    camera->pollRegions();
    QVERIFY(takeTrace(QStringLiteral("focus_region_v3")).filter(QStringLiteral("set")).isEmpty());
    now = 300;
    camera->pollRegions();
    const QStringList writes = takeTrace(QStringLiteral("set_focus_region_v3"));
    QCOMPARE(writes.size(), 1);
    // The single write must carry the second x, 200: the value is taken when the period ends, not
    // when it starts. On failure the traced call itself is printed.
    QVERIFY2(writes.first().contains(QStringLiteral("200")), qPrintable(writes.first()));
}

// The V488 has a single segment without a real upper end: the limit is the largest int and the end
// ratio the largest double. Code that walks the segments must not calculate with these two as if
// they were lens values. The ratio follows from start and factor alone, for example 1.0 + 130 / 10
// = 14.0 at position 130.
void TestSeriesModels::v488OpenZoomSegment()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("0488"), 110, info);
    QVERIFY(camera);
    QCOMPARE(int(info.zoomSegments.size()), 1);
    QCOMPARE(info.zoomSegments[0].lower, 0);
    QCOMPARE(info.zoomSegments[0].upper, 2147483647);
    QCOMPARE(info.zoomSegments[0].startRatio, 1.0);
    QCOMPARE(info.zoomSegments[0].endRatio, std::numeric_limits<double>::max());
    QCOMPARE(info.zoomSegments[0].factor, 10);
    QVERIFY(!info.dzoom.uiMapped);
    QCOMPARE(info.pid, 0x0488);
}

void TestSeriesModels::v878ZoomRangesAndGrid()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("0878"), 121, info);
    QVERIFY(camera);
    // At firmware 121 the model's own ranges are expected, optical 144 and digital 56. From 122
    // the range reported by the device is kept instead, as the second camera below shows with 16.
    QCOMPARE(info.zoom.max, 144);
    QCOMPARE(info.dzoom.max, 56);
    QVERIFY(info.dzoom.uiMapped);
    QVERIFY(info.focus.region.legacy);
    QCOMPARE(info.zoom.value, 144); // position 257: optical 144, digital 113
    QCOMPARE(info.dzoom.value, 113);
    QCOMPARE(info.dzoom.uiValue, 40); // round(113 / 56 x 20)
    QCOMPARE(info.versionText, QStringLiteral("1.2.1 5.6.1"));
    QCOMPARE(info.zoomSegments.size(), size_t(2));
    QCOMPARE(info.zoomSegments[1].endRatio, 28.0);
    CameraInfo newer;
    const QSharedPointer<BaseCamera> second = filled(QStringLiteral("0878"), 122, newer);
    QVERIFY(second);
    QVERIFY(!newer.focus.region.legacy);
    QCOMPARE(newer.zoom.max, 16); // the device's own range stands
}

void TestSeriesModels::v878NeedsAFastLink()
{
    // The V442 is the counter-example: it gets the same capability and the same link speed and
    // must open, so the refusal belongs to the V878 and not to the slow link in general.
    for (const auto &[pid, opens] :
         {std::make_pair(QStringLiteral("0878"), false), std::make_pair(QStringLiteral("0442"), true)}) {
        const QString path = declareWithCapabilities(
            pid, QStringLiteral(R"([{"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]}])"), QString());
        QVERIFY(!path.isEmpty());
        const QSharedPointer<BaseCamera> camera = createCamera(path, 0);
        CameraOpenParams params;
        params.usb.uniqueName = path;
        params.usb.usbSpeed = 2; // USB 2.0
        params.usb.resolution = CameraResolution(1920, 1080);
        params.usb.format = StreamFormatMjpeg;
        params.usb.fps = 30;
        // The connection itself succeeds for both models; the link speed is judged only in
        // openStream, which reports the refusal through its error argument.
        QVERIFY(camera->connectCamera(params));
        int error = -1;
        QCOMPARE(camera->openStream(params, error), opens);
        if (!opens)
            QCOMPARE(error, int(CloseUsbConnectionFailed));
        // The stream is closed whether or not it was opened, so this call also runs after a
        // refused open.
        camera->closeStream();
    }
}

void TestSeriesModels::v442WhiteBalanceDefaults_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("model");
    QTest::newRow("121") << 121 << true;
    QTest::newRow("122") << 122 << false;
}

void TestSeriesModels::v442WhiteBalanceDefaults()
{
    QFETCH(int, firmware);
    QFETCH(bool, model);
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("0442"), firmware, info);
    QVERIFY(camera);
    QCOMPARE(info.pid, 0x0442);
    // Both sides are truth values: at 121 the gains must be the model's 512,256,478, and at 122
    // they must be something else. The test does not say which gains the newer firmware gives.
    QCOMPARE(wbText(info) == QLatin1String("512,256,478"), model);
}

void TestSeriesModels::deviceTableSmallestSize_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("capabilities");
    QTest::addColumn<QString>("table"); // "format:size@rates/current" per record
    QTest::addColumn<bool>("deviceEmpty");
    // One size lies below 1536x1024 and one above, so the same declaration separates the models
    // that drop small sizes from those that keep them. The rates 15, 5 are given in descending
    // order to show that they are sorted.
    const QString small = QStringLiteral(
        R"([{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]},
            {"format": "mjpeg", "width": 3264, "height": 2448, "fps": [15, 5]}])");
    const QString dropped = QStringLiteral("0:3264x2448@5,15/15");
    const QString kept = QStringLiteral("0:1280x720@30/30 0:3264x2448@5,15/15");
    QTest::newRow("V878 drops below 1536x1024") << "0878" << small << dropped << false;
    QTest::newRow("V448 keeps 1280x720") << "0448" << small << kept << false;
    QTest::newRow("V442 keeps 1280x720") << "0442" << small << kept << false;
    // The B545 and T545 USB bodies, and the models built on them.
    QTest::newRow("B545 drops below 1536x1024") << "b545" << small << dropped << false;
    // A model built on another takes over its smallest size, unless it sets its own: the B548 and
    // T542 drop the small record like their bases, while the T544 keeps it.
    QTest::newRow("B548 as its base") << "b548" << small << dropped << false;
    QTest::newRow("T545 drops below 1536x1024") << "2545" << small << dropped << false;
    QTest::newRow("T542 as its base") << "2542" << small << dropped << false;
    QTest::newRow("T544 keeps 1280x720") << "2544" << small << kept << false;
    // No record: only the current capability stays, under its format.
    QTest::newRow("only YUY2") << "0878" << R"([{"format": "yuy2", "width": 2592, "height": 1944, "fps": [30]}])"
                               << "0:3840x2160@30/30" << true;
}

namespace {
// Qt takes a plain function as its message handler, which cannot capture anything, so the messages
// have to be collected in a variable outside the test.
QStringList g_messages;
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}
} // namespace

void TestSeriesModels::deviceTableSmallestSize()
{
    QFETCH(QString, pid);
    QFETCH(QString, capabilities);
    QFETCH(QString, table);
    QFETCH(bool, deviceEmpty);
    const QSharedPointer<BaseCamera> camera =
        openPath(declareWithCapabilities(pid, capabilities, QStringLiteral(R"("firmwareVersion": 130)")));
    QVERIFY(camera);
    // The list outlives a data row, so it is emptied first; a message from the row before would
    // otherwise count for this one.
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    CameraInfo info;
    const bool filledOk = camera->fillCameraInfo(info);
    // The old handler is put back before the result is checked. QVERIFY returns from the function
    // on failure, and the collecting handler would then stay installed for the rest of the run.
    qInstallMessageHandler(previous);
    QVERIFY(filledOk);
    QStringList records;
    for (const auto &entry : info.captureCapabilities)
        for (const CaptureCapability &c : entry.second) {
            QStringList rates;
            for (int r : c.fpsList)
                rates << QString::number(r);
            // Size and rates are passed in one arg call, which fills both markers in a single
            // step, so neither text is searched for markers again. The format is written as its
            // number, which gives the 0 at the start of the expected records.
            records << QStringLiteral("%1:%2@%3/%4").arg(c.format).arg(c.resolution.text, rates.join(',')).arg(c.curFps);
        }
    QCOMPARE(records.join(' '), table);
    // The message must appear exactly when the device offers no usable record. In the other rows
    // it must be absent, even where a small size was dropped.
    QCOMPARE(!g_messages.filter(QStringLiteral("uvc captureCapabilities is empty!")).isEmpty(), deviceEmpty);
}

// Runs the tests with an application object that has no GUI, so no display is needed, while
// signals and timers still work.
QTEST_GUILESS_MAIN(TestSeriesModels)
#include "test_series_models.moc"
