// The B547 and B544 models (USB and network) and the B5xx second-generation
// network models: the class the factory builds for each key and firmware,
// the model data, the default row as the settings database holds it after
// the first fill (read back with the sqlite3 program), and the fill rules
// that the firmware version and the model suffix switch.
#include <QtTest>

#include "ModelTestSupport.h"
#include "NetCameraTestSupport.h"
#include "camera/CameraMetaTypes.h"

namespace {

// Puts a rectangle into one string, for example "904,504 112x72", so that a failed comparison
// shows all four numbers at once.
QString rectText(const CameraControlRegion &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x).arg(r.y).arg(r.width).arg(r.height);
}

} // namespace

// Most tests here are driven by data rows: a camera is opened on a simulated device, filled once,
// and the resulting CameraInfo or database row is compared with the expected columns. USB cameras
// come from modeltest::openModel and network cameras from netModel(), which leaves its simulator
// in m_sim. The tests of the factory split and of the scene defaults need no connection and work
// on bare objects.
class TestB5xxModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(modeltest::startUsbModelTests());
        m_discoveryPort = nettest::startSdkForTests();
    }
    // Qt Test calls init() before every data row, not just before every function. The newest
    // database row therefore belongs to the camera filled in that row.
    void init() { QVERIFY(modeltest::freshDatabase()); }
    void cleanupTestCase() { modeltest::stopModelTests(true, true); }

    void everyModel_data();
    void everyModel();
    void factorySplitsB5xxByFirmware();
    void b547UsbFill_data();
    void b547UsbFill();
    void b547NetFill_data();
    void b547NetFill();
    void b545NewFill_data();
    void b545NewFill();
    void b542SceneDrcDefaults();

private:
    // Starts a simulator that reports swVer and suffix, then builds the camera for that same
    // version and connects it. Returns null when the connection fails, so the caller must check
    // the result. The simulator stays in m_sim, where a test can still add faults to its replies.
    QSharedPointer<BaseCamera> netModel(const QString &key, const std::string &swVer, const std::string &suffix,
                                        const nlohmann::json &state = nlohmann::json::object())
    {
        // Each simulator gets the next loopback address, starting at 127.0.0.40. The new one is
        // started before the assignment destroys the old one, so for a moment both exist and could
        // not share an address.
        m_sim = nettest::startSecondGenCamera("127.0.0." + std::to_string(40 + m_nextAddress++), m_discoveryPort, true,
                                              [&](netsim::SimCameraConfig &c) {
                                                  c.model = key.toStdString();
                                                  c.swVer = swVer;
                                                  c.modelSuffix = suffix;
                                                  // merge_patch changes only the keys that the caller
                                                  // names and keeps the rest of the simulator's
                                                  // default state; a null value would remove its key.
                                                  if (!state.empty())
                                                      c.state.merge_patch(state);
                                              });
        // The version text becomes the number that the factory compares, so "1.8.2" is 182 and
        // gives a second-generation class.
        QSharedPointer<BaseCamera> camera = createCamera(key, NetCamera::firmwareVersionNumber(
                                                                  QString::fromStdString(swVer)));
        if (!camera->connectCamera(nettest::openParams(*m_sim)))
            return {};
        return camera;
    }

    int m_discoveryPort = 0;
    // Shared by netModel() and b545NewFill(), and not reset between tests, so an address is not
    // used twice in one run.
    int m_nextAddress = 0;
    // Owned by the fixture and replaced by the next network test. The cameras are local to the
    // test functions, so they are gone before their simulator is.
    std::unique_ptr<netsim::SimNetCamera> m_sim;
};

// In the stream texts the number in square brackets is the length of the frame rate list: "@60[7]"
// means a current rate of 60 out of seven choices, and "[1]" means that the rate is fixed.
void TestB5xxModels::everyModel_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("firmware"); // of the network camera; empty for USB
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("modelKey");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("defaultStream");
    QTest::addColumn<QString>("whiteBalance");
    QTest::addColumn<int>("brightness");

    // The USB and the network row differ in three places: the first two values (1,1 against 0,0)
    // and the twentieth (6 against 2).
    const QString usbRow = "1,1,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,1920x1080,60,1,1920x1080";
    const QString netRow = "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,2,0,0,1920x1080,60,1,1920x1080";
    QTest::newRow("B547 USB") << "usb#vid_3e51&pid_b547" << "" << "B547UCamera" << "b547" << usbRow
                              << "0:1920x1080@60[1] 1:1920x1080@60[1]" << "0:1920x1080@60[1]" << "628,256,421" << 40;
    QTest::newRow("B544 USB") << "usb#vid_3e51&pid_b544" << "" << "B544UCamera" << "b544" << usbRow
                              << "0:1920x1080@60[1] 1:1920x1080@60[1]" << "0:1920x1080@60[1]" << "628,256,421" << 40;
    QTest::newRow("B547 net") << "B547_IPC" << "1.1.0" << "B547NetCamera" << "b547Net" << netRow
                              << "0:1920x1080@60[7]" << "0:1920x1080@60[7]" << "628,256,421" << 40;
    QTest::newRow("B544 net") << "B544_IPC" << "1.1.0" << "B544NetCamera" << "b544Net" << netRow
                              << "0:1920x1080@60[7]" << "0:1920x1080@60[7]" << "628,256,421" << 40;
    // The second generation keeps the first generation's model key and default row. A camera whose
    // firmware crosses 1.8.0 changes class but still finds its settings under the same key.
    QTest::newRow("B545 second gen")
        << "B545_IPC" << "1.8.2" << "B545NewNetCamera" << "b545Net"
        << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,2,0,0,3840x2160,30,1,3840x2160"
        << "0:1920x1080@60[7] 0:3840x2160@30[5]" << "0:3840x2160@30[5]" << "628,256,421" << 40;
    QTest::newRow("B548 second gen")
        << "B548_IPC" << "1.8.2" << "B548NewNetCamera" << "b548Net"
        << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,2,0,0,2592x1944,30,1,2592x1944"
        << "0:1920x1080@60[7] 0:2592x1944@30[5]" << "0:2592x1944@30[5]" << "628,256,421" << 40;
    QTest::newRow("B542 second gen")
        << "B542_IPC" << "1.8.2" << "B542NewNetCamera" << "b542Net"
        << "0,0,1,0,56,150,0,0,661,256,372,50,128,50,8,0,0,2,0,2,0,0,4000x3000,30,1,4000x3000"
        << "0:1920x1080@30[5] 0:3840x2160@30[5] 0:4000x3000@30[5]" << "0:4000x3000@30[5]" << "661,256,372" << 40;
}

// Checks the model data on an unconnected object first, then opens a second object and compares
// the row that its first fill stores.
void TestB5xxModels::everyModel()
{
    QFETCH(QString, key);
    QFETCH(QString, firmware);
    QFETCH(QString, className);
    QFETCH(QString, modelKey);
    QFETCH(QString, row);
    QFETCH(QString, table);
    QFETCH(QString, defaultStream);
    QFETCH(QString, whiteBalance);
    QFETCH(int, brightness);

    // USB rows have no firmware text and go to the factory with version 0.
    const int version = firmware.isEmpty() ? 0 : NetCamera::firmwareVersionNumber(firmware);
    const QSharedPointer<BaseCamera> bare = createCamera(key, version);
    QCOMPARE(QString::fromLatin1(bare->metaObject()->className()), className);
    QCOMPARE(bare->modelKey(), modelKey);
    QCOMPARE(modeltest::ratesTableText(bare->modelCapabilities()), table);
    const CameraInfo d = bare->modelDefaults();
    const CaptureCapability &c = d.captureCapability;
    // Written out by hand in the form of the table texts, so that the default stream can be
    // compared with an entry of the table.
    QCOMPARE(QStringLiteral("%1:%2@%3[%4]").arg(c.format).arg(c.resolution.text).arg(c.curFps).arg(c.fpsList.size()),
             defaultStream);
    QCOMPARE(d.snapResolution, c.resolution);
    QCOMPARE(QStringLiteral("%1,%2,%3")
                 .arg(d.whiteBalance.red.defaultValue)
                 .arg(d.whiteBalance.green.defaultValue)
                 .arg(d.whiteBalance.blue.defaultValue),
             whiteBalance);
    QCOMPARE(d.exposure.brightness.defaultValue, brightness);
    QCOMPARE(d.exposure.time.defaultValue, 150);
    QVERIFY(d.focus.value.supported);
    QCOMPARE(d.focus.mode, int(FocusModeAuto));
    QCOMPARE(d.gamma.defaultValue, 1);
    QCOMPARE(d.sharpness.defaultValue, 8);

    QSharedPointer<BaseCamera> camera;
    if (firmware.isEmpty())
        camera = modeltest::openModel(key.right(4), QStringLiteral(R"("firmwareVersion": 110)"));
    else
        camera = netModel(key, firmware.toStdString(), "");
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    // A USB camera's row is stored under a key made from its unique name, a network camera's row
    // under the factory key itself.
    const QString dbKey = firmware.isEmpty() ? SettingDB::cameraKey(camera->getUniqueName()) : key;
    QCOMPARE(modeltest::newestRowBySqlite3(), dbKey + ',' + row);
}

// The limit is inclusive: 180 already gives the New class, while 179 still gives B542NetCamera.
void TestB5xxModels::factorySplitsB5xxByFirmware()
{
    // From 1.8.0 on the second-generation classes; the first-generation
    // ones are not built here, so below it the generic camera stands in.
    QCOMPARE(cameraClassForKey(QStringLiteral("B545_IPC"), 180), QStringLiteral("B545NewNetCamera"));
    QCOMPARE(cameraClassForKey(QStringLiteral("B548_IPC"), 181), QStringLiteral("B548NewNetCamera"));
    QCOMPARE(cameraClassForKey(QStringLiteral("B542_IPC"), 179), QStringLiteral("B542NetCamera"));
    // Checks an object that was really built, not just the name that the lookup returns.
    QCOMPARE(QString::fromLatin1(createCamera(QStringLiteral("B542_IPC"), 200)->metaObject()->className()),
             QStringLiteral("B542NewNetCamera"));
}

// 109 and 110 sit on the two sides of the firmware switch: from 110 on, sharpness enhancement is
// there and the exposure time ratio drops from 0.25 to 0.05. In the version text the number is
// split into its digits, with the suffix right behind them: 109 gives "1.0.9", and 0 with suffix X
// gives "0.0.0X".
void TestB5xxModels::b547UsbFill_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("versionText");
    QTest::addColumn<bool>("sharpnessEnhancement");
    QTest::addColumn<double>("timeRatio");

    QTest::newRow("B547 at 0") << "b547" << 0 << "X" << 0xB547 << "0.0.0X 5.6.1" << false << 0.25;
    QTest::newRow("B547 at 109") << "b547" << 109 << "" << 0xB547 << "1.0.9 5.6.1" << false << 0.25;
    QTest::newRow("B547 at 110") << "b547" << 110 << "" << 0xB547 << "1.1.0 5.6.1" << true << 0.05;
    QTest::newRow("B544 at 123") << "b544" << 123 << "" << 0xB544 << "1.2.3 5.6.1" << true << 0.05;
}

// Covers the B547 and the B544 with one set of checks, because both models are expected to fill
// the same features and to differ only in the product id.
void TestB5xxModels::b547UsbFill()
{
    QFETCH(QString, pid);
    QFETCH(int, firmware);
    QFETCH(QString, suffix);
    QFETCH(int, productId);
    QFETCH(QString, versionText);
    QFETCH(bool, sharpnessEnhancement);
    QFETCH(double, timeRatio);

    const QSharedPointer<BaseCamera> camera = modeltest::openModel(
        pid, QStringLiteral(R"("firmwareVersion": %1, "modelSuffix": "%2")").arg(firmware).arg(suffix));
    QVERIFY(camera);
    // Has to exist before the fill, since the log lines counted below are written during it.
    nettest::LogCapture log;
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(info.pid, productId);
    QCOMPARE(info.versionText, versionText);
    QCOMPARE(info.sharpnessEnhancementSupported, sharpnessEnhancement);
    // QCOMPARE compares doubles with a relative tolerance, so a computed ratio need not match 0.05
    // bit for bit.
    QCOMPARE(info.exposure.timeConvertRatio, timeRatio);
    QCOMPARE(info.exposure.timeUnit, 2);
    QVERIFY(info.focus.value.supported && info.focus.manualSupported && info.focus.onceSupported);
    QCOMPARE(info.focus.regionVersion, 2);
    QVERIFY(info.motorCenterSupported && info.liveFusionSupported && info.liveStitchingSupported);
    QCOMPARE(QStringLiteral("%1..%2 %3").arg(info.drc.min).arg(info.drc.max).arg(info.drc.defaultValue),
             QStringLiteral("0..255 100"));
    // The B544 logs under the B547's name.
    QCOMPARE(log.lines().filter(QStringLiteral("B547U suffix=")).size(), 1);
    QCOMPARE(log.lines().filter(QStringLiteral("B547U get focus region v3, enable=")).size(), 1);
    // A region the camera reports off is the centred default, shown.
    const CameraControlRegion &r = info.focus.regionV2;
    // Checked only when the simulated camera reports its region off; a region that is on keeps the
    // camera's own rectangle, about which nothing is assumed here.
    if (!r.check) {
        QVERIFY(r.displayRegion);
        // Centred in 1920x1080: (1920 - 112) / 2 = 904 and (1080 - 72) / 2 = 504.
        QCOMPARE(rectText(r), QStringLiteral("904,504 112x72"));
    }
}

// The same switch at 1.1.0 as for the USB models, with the same two time ratios.
void TestB5xxModels::b547NetFill_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("sharpnessEnhancement");
    QTest::addColumn<double>("timeRatio");

    QTest::newRow("B547 at 109") << "B547_IPC" << "1.0.9" << false << 0.25;
    QTest::newRow("B547 at 110") << "B547_IPC" << "1.1.0" << true << 0.05;
    QTest::newRow("B544 at 110") << "B544_IPC" << "1.1.0" << true << 0.05;
}

// The network models must offer the region choice even while the region itself is off, and must
// then show the default rectangle for the stream's resolution.
void TestB5xxModels::b547NetFill()
{
    QFETCH(QString, key);
    QFETCH(QString, version);
    QFETCH(bool, sharpnessEnhancement);
    QFETCH(double, timeRatio);

    // The camera reports its focus region off.
    const QSharedPointer<BaseCamera> camera = netModel(key, version.toStdString(), "");
    QVERIFY(camera);
    // Set after the connection and before the fill, so that connecting sees normal replies and the
    // fill is what reads the changed one.
    m_sim->setFault("get_focus_region", nettest::patchFault({{"roi", false}}));
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(info.sharpnessEnhancementSupported, sharpnessEnhancement);
    QCOMPARE(info.exposure.timeConvertRatio, timeRatio);
    QCOMPARE(info.focus.regionVersion, 2);
    QVERIFY(info.focus.areaSelectable && info.focus.regionV2.enable);
    const CameraControlRegion &r = info.focus.regionV2;
    QVERIFY(!r.check && r.displayRegion);
    CameraControlRegion expected;
    // The expected rectangle comes from the same helper as the product code uses for its defaults,
    // so this test follows the resolution and does not fix the numbers.
    BaseCamera::defaultFocusRegion(info.captureCapability.resolution, expected);
    QCOMPARE(rectText(r), rectText(expected));
    QVERIFY(info.cacSupported && info.drc.supported && info.monochromeSupported && info.motorCenterSupported);
    QVERIFY(!info.defogSupported && !info.formatSelectable);
    QVERIFY(info.resolutionSelectable && info.fpsSelectable && info.rotateSupported);
}

// Each row adds features to the one before or repeats them. Region version 2 starts at 180 and
// scenes at 181. The previous-default scene and contrast enhancement are missing for the B545 at
// 181 with suffix s, but present for the B542 at 181 with S and for the B545 at 182 with s. The
// exposure and white balance regions and the gamma mode come with 200.
void TestB5xxModels::b545NewFill_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("regionVersion");
    QTest::addColumn<bool>("cacDrc");
    QTest::addColumn<bool>("scene");
    QTest::addColumn<bool>("previousDefault");
    QTest::addColumn<bool>("contrastEnhancement");
    QTest::addColumn<bool>("regionsAndGamma");

    QTest::newRow("159") << "B545_IPC" << "1.5.9" << "" << 1 << false << false << false << false << false;
    QTest::newRow("179") << "B548_IPC" << "1.7.9" << "" << 1 << true << false << false << false << false;
    QTest::newRow("180") << "B545_IPC" << "1.8.0" << "" << 2 << true << false << false << false << false;
    QTest::newRow("181 s") << "B545_IPC" << "1.8.1" << "s" << 2 << true << true << false << false << false;
    QTest::newRow("181 S") << "B542_IPC" << "1.8.1" << "S" << 2 << true << true << true << true << false;
    QTest::newRow("182 s") << "B545_IPC" << "1.8.2" << "s" << 2 << true << true << true << true << false;
    QTest::newRow("199") << "B548_IPC" << "1.9.9" << "" << 2 << true << true << true << true << false;
    QTest::newRow("200") << "B545_IPC" << "2.0.0" << "" << 2 << true << true << true << true << true;
}

void TestB5xxModels::b545NewFill()
{
    QFETCH(QString, key);
    QFETCH(QString, version);
    QFETCH(QString, suffix);
    QFETCH(int, regionVersion);
    QFETCH(bool, cacDrc);
    QFETCH(bool, scene);
    QFETCH(bool, previousDefault);
    QFETCH(bool, contrastEnhancement);
    QFETCH(bool, regionsAndGamma);

    // The class is chosen here, below 1.8.0 too, to see the family's gates.
    m_sim = nettest::startSecondGenCamera("127.0.0." + std::to_string(40 + m_nextAddress++), m_discoveryPort, true,
                                          [&](netsim::SimCameraConfig &c) {
                                              c.model = key.toStdString();
                                              c.swVer = version.toStdString();
                                              c.modelSuffix = suffix.toStdString();
                                          });
    // 200 fixes the second-generation class for all rows, so the features found below depend on
    // the version and suffix that the simulator reports.
    const QSharedPointer<BaseCamera> camera = createCamera(key, 200);
    QVERIFY(camera->connectCamera(nettest::openParams(*m_sim)));
    m_sim->setFault("get_exposure_region", nettest::patchFault({{"enable", false}}));
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(info.focus.regionVersion, regionVersion);
    QCOMPARE(info.cacSupported, cacDrc);
    QCOMPARE(info.drc.supported, cacDrc);
    QCOMPARE(info.sceneSupported, scene);
    QCOMPARE(info.sceneModeAvailable[DisplayModeMetallography], scene);
    QCOMPARE(info.sceneModeAvailable[DisplayModePreviousDefault], previousDefault);
    QCOMPARE(info.contrastEnhancement.supported, contrastEnhancement);
    // enable tells whether the camera has the feature, not whether the region is switched on: at
    // 2.0.0 it is expected to be true although the reply was patched to say enable false.
    QCOMPARE(info.exposure.region.enable, regionsAndGamma);
    QCOMPARE(info.whiteBalance.region.enable, regionsAndGamma);
    QCOMPARE(info.gammaModeSupported, regionsAndGamma);
    if (regionsAndGamma)
        QCOMPARE(rectText(info.exposure.region), QStringLiteral("800,800 200x200"));
    // The time ratio changes at the same firmware as the region version: 1.0 up to 179 and 0.25
    // from 180.
    QCOMPARE(info.exposure.timeConvertRatio, regionVersion == 2 ? 0.25 : 1.0);
    if (regionVersion == 1)
        QCOMPARE(info.focus.areaSelectable, version != QLatin1String("1.3.9"));
    QVERIFY(info.focus.value.supported && info.focus.manualSupported && info.focus.onceSupported);
    QVERIFY(info.liveFusionSupported && info.powerlineFrequencySupported && info.gamma.supported);
}

// applySceneMode() works on the struct it is given, so no connected camera is needed.
void TestB5xxModels::b542SceneDrcDefaults()
{
    const QSharedPointer<BaseCamera> camera = createCamera(QStringLiteral("B542_IPC"), 182);
    const struct
    {
        DisplayMode mode;
        int drc;
    } cases[] = {{DisplayModeIndustry, 150},
                 {DisplayModeMetallography, 100},
                 {DisplayModeMonocular, 100},
                 {DisplayModeBiology, 7}};
    for (const auto &c : cases) {
        // A new struct for each case, so that a default set by one mode cannot pass for the result
        // of the next.
        CameraInfo info;
        info.drc.defaultValue = 7;
        camera->applySceneMode(info, c.mode);
        QCOMPARE(info.drc.defaultValue, c.drc);
    }
    // The B545 has no scene defaults of its own.
    CameraInfo info;
    info.drc.defaultValue = 7;
    // Industry sets 150 on the B542, so the unchanged 7 here shows that the defaults belong to
    // that model.
    createCamera(QStringLiteral("B545_IPC"), 182)->applySceneMode(info, DisplayModeIndustry);
    QCOMPARE(info.drc.defaultValue, 7);
}

QTEST_GUILESS_MAIN(TestB5xxModels)
#include "test_b5xx_models.moc"
