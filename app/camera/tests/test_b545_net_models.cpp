// The first-generation B545 network models against the simulated network
// camera: the class the factory builds, the model data, the default row
// read back with sqlite3, what the firmware switches, and the focus slots
// with their positions on the wire (25 below the shown ones) and in the
// camera table (the shown ones).
#include <QtTest>

#include <QSignalSpy>

#include "ModelTestSupport.h"
#include "NetCameraTestSupport.h"

using namespace nettest;

namespace {

} // namespace

// Each test goes through the same path: initTestCase starts the SDK and keeps its discovery port,
// start() brings up a simulated camera and connects a camera object to it, filled() loads the
// camera's state, and setFocus() puts the object into a known focus state. A slot is then called
// directly, and the test looks at the request that reached the simulator, the signals, the log or
// the stored state. The helpers empty the simulator's request record before they return, so what a
// test finds there was sent by the slot under test.
class TestB545NetModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_discoveryPort = startSdkForTests();
        QVERIFY(modeltest::freshDatabase());
    }
    void cleanupTestCase() { modeltest::stopModelTests(true, false); }

    void everyModel_data();
    void everyModel();
    void firmwareFeatures_data();
    void firmwareFeatures();
    void focusValueSlots();
    void focusModeAndCentre();
    void focusValueStoredAsShown();
    void focusRegionReads();

private:
    // Members are destroyed in reverse order of declaration, so the camera object goes first,
    // while its simulator is still alive. Keep sim declared before camera.
    struct Pair
    {
        std::unique_ptr<netsim::SimNetCamera> sim;
        QSharedPointer<BaseCamera> camera;
    };
    // Returns a pair with a null camera when the connection fails. QVERIFY cannot be used here
    // because it needs a function returning void, so each caller has to check p.camera before
    // using it.
    Pair start(const std::string &model, const std::string &swVer,
               const std::function<void(netsim::SimCameraConfig &)> &edit = {})
    {
        Pair p;
        p.sim = startCamera("127.0.0.3", m_discoveryPort, [&](netsim::SimCameraConfig &c) {
            c.model = model;
            c.swVer = swVer;
            // edit runs after these defaults, so a test can override any of them as well as the
            // simulated state.
            c.generation = 1;
            if (edit)
                edit(c);
        });
        // The factory gets the fixed number 179, just under the second-generation limit of 180,
        // whatever swVer says. The simulator reports swVer itself, which lets a test vary the
        // firmware without changing the class.
        p.camera = createCamera(QString::fromStdString(model), 179);
        if (!p.camera->connectCamera(openParams(*p.sim)))
            p.camera.reset();
        p.sim->clearRequests();
        return p;
    }
    // Needs a connected camera. The filled struct is handed back with setCameraInfo so that the
    // slots called afterwards work on what the camera reported.
    CameraInfo filled(Pair &p)
    {
        CameraInfo info;
        p.camera->fillCameraInfo(info);
        p.camera->setCameraInfo(info);
        p.sim->clearRequests();
        return info;
    }
    // Changes only the three focus fields and leaves the rest of the state alone. The position and
    // its maximum are in shown units, so 60 here stands for 35 on the wire. The simulator is not
    // told, which lets a test make the object's state and the camera differ on purpose.
    void setFocus(Pair &p, int mode, int shown, int max)
    {
        CameraInfo state = p.camera->getCameraInfo();
        state.focus.mode = mode;
        state.focus.value.value = shown;
        state.focus.value.max = max;
        p.camera->setCameraInfo(state);
        p.sim->clearRequests();
    }

    // Zero until initTestCase has run; start() passes it to the simulator.
    int m_discoveryPort = 0;
};

// The streams are compared as text so that one string covers the whole table. In the row text the
// last resolution repeats the stream resolution, because the snapshot size defaults to that of the
// stream.
void TestB545NetModels::everyModel_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("modelKey");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("defaultStream");
    QTest::addColumn<QString>("defaultWb");
    QTest::addColumn<QString>("row"); // after the pid column

    QTest::newRow("B545") << "B545_IPC" << "B545NetCamera" << "b545Net"
                          << "0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000"
                          << "0:3840x2160 10..30@30/86000" << "628,256,421"
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,2,0,0,3840x2160,30,1,3840x2160";
    QTest::newRow("B548") << "B548_IPC" << "B548NetCamera" << "b548Net"
                          << "0:1920x1080 10..60@60/86000 0:2592x1944 10..30@30/86000"
                          << "0:2592x1944 10..30@30/86000" << "628,256,421"
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,2,0,0,2592x1944,30,1,2592x1944";
    QTest::newRow("B542") << "B542_IPC" << "B542NetCamera" << "b542Net"
                          << "0:1920x1080 10..30@30/86000 0:3840x2160 10..30@30/86000 0:4000x3000 10..30@30/86000"
                          << "0:4000x3000 10..30@30/86000" << "661,256,372"
                          << "0,0,1,0,56,150,0,0,661,256,372,50,128,50,8,0,0,2,0,2,0,0,4000x3000,30,1,4000x3000";
}

// The first half looks at an object that was never connected, so its values can come only from the
// model data. The second half connects a camera and checks what the first fill writes to the
// database.
void TestB545NetModels::everyModel()
{
    QFETCH(QString, key);
    QFETCH(QString, className);
    QFETCH(QString, modelKey);
    QFETCH(QString, table);
    QFETCH(QString, defaultStream);
    QFETCH(QString, defaultWb);
    QFETCH(QString, row);

    const QSharedPointer<BaseCamera> bare = createCamera(key, 179);
    QCOMPARE(QString::fromLatin1(bare->metaObject()->className()), className);
    QCOMPARE(bare->modelKey(), modelKey);
    QCOMPARE(modeltest::netTableText(bare->modelCapabilities()), table);
    const BaseCamera::VersionGates g = bare->versionGates();
    const BaseCamera::FamilyGates f = bare->familyGates();
    // The gates are firmware versions without their dots, so 141 means 1.4.1. firmwareFeatures()
    // shows how they act: the range gate is exclusive (141 keeps the built-in gain limit, 142 does
    // not), while the drcCac gate is inclusive (off at 159, on at 160).
    QCOMPARE(g.range, 141);
    QCOMPARE(f.extendedFocus, 140);
    QCOMPARE(f.drcCac, 160);
    QCOMPARE(g.upgrade, 0);
    QCOMPARE(g.scene, BaseCamera::kNoVersionGate);
    QCOMPARE(f.focusRegionV2, BaseCamera::kNoVersionGate);
    const CameraInfo d = bare->modelDefaults();
    // The single default stream is wrapped in a table of one entry so that the same text helper
    // can format it.
    QCOMPARE(modeltest::netTableText({{StreamFormat(d.captureCapability.format), {d.captureCapability}}}), defaultStream);
    QCOMPARE(d.snapResolution, d.captureCapability.resolution);
    QCOMPARE(QStringLiteral("%1,%2,%3")
                 .arg(d.whiteBalance.red.defaultValue)
                 .arg(d.whiteBalance.green.defaultValue)
                 .arg(d.whiteBalance.blue.defaultValue),
             defaultWb);
    QVERIFY(d.focus.value.supported);
    QCOMPARE(d.focus.mode, int(FocusModeAuto));
    QCOMPARE(d.focus.value.defaultValue, 1);
    QVERIFY(d.focus.region.enable && d.focus.region.check && d.focus.region.displayRegion);
    QCOMPARE(d.focus.region.x.value, 8);
    QCOMPARE(d.focus.region.y.value, 7);
    QCOMPARE(d.exposure.brightness.defaultValue, 40);
    QCOMPARE(d.exposure.time.defaultValue, 150);
    QVERIFY(d.exposure.supported && d.whiteBalance.supported && d.flipMirrorSupported && d.gamma.supported);

    // A new database for each data row, so that the newest row read below comes from this fill and
    // not from the model tested before.
    QVERIFY(modeltest::freshDatabase());
    Pair p = start(key.toStdString(), "1.7.9");
    QVERIFY(p.camera);
    CameraInfo info;
    QVERIFY(p.camera->fillCameraInfo(info));
    // The first column of a network camera's row is its factory key, for example B545_IPC,
    // followed by the expected values.
    QCOMPARE(modeltest::newestRowBySqlite3(), key + ',' + row);
    QVERIFY(info.liveFusionSupported && info.liveStitchingSupported && info.motorCenterSupported);
    QVERIFY(info.powerlineFrequencySupported && info.gamma.supported);
}

// The rows sit on both sides of the gates. At 141 each model still has its own gain limit (33, 24
// or 27); at 142 and above the expected 50 is the figure the simulator reports.
void TestB545NetModels::firmwareFeatures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("swVer");
    QTest::addColumn<int>("gainMax");
    QTest::addColumn<bool>("choice");
    QTest::addColumn<bool>("drcCac");
    QTest::newRow("B545 139") << "B545_IPC" << "1.3.9" << 33 << false << false;
    QTest::newRow("B545 141") << "B545_IPC" << "1.4.1" << 33 << true << false;
    QTest::newRow("B548 141") << "B548_IPC" << "1.4.1" << 24 << true << false;
    QTest::newRow("B542 141") << "B542_IPC" << "1.4.1" << 27 << true << false;
    QTest::newRow("B542 142") << "B542_IPC" << "1.4.2" << 50 << true << false;
    QTest::newRow("B545 159") << "B545_IPC" << "1.5.9" << 50 << true << false;
    QTest::newRow("B545 160") << "B545_IPC" << "1.6.0" << 50 << true << true;
}

void TestB545NetModels::firmwareFeatures()
{
    QFETCH(QString, key);
    QFETCH(QString, swVer);
    QFETCH(int, gainMax);
    QFETCH(bool, choice);
    QFETCH(bool, drcCac);
    Pair p = start(key.toStdString(), swVer.toStdString(), [](netsim::SimCameraConfig &c) {
        // 50 differs from all the built-in limits, so the gain maximum found later tells which
        // source was used.
        c.state["default_img_meexposure"]["range"]["a_gain"]["max"] = 50;
        // The camera reports its region off here, so a region that is on after the fill below the
        // focus gate cannot have come from the camera.
        c.state["roi"] = {{"roi", false}, {"roi_mode", 0}, {"roi_x", 8}, {"roi_y", 7}};
        c.state["cac"] = {{"cac", true}};
        c.state["drc"] = {{"drc", 3}};
    });
    QVERIFY(p.camera);
    const CameraInfo info = filled(p);
    QCOMPARE(info.exposure.gain.max, gainMax);
    // Holds only for the B542 at 141, where the gain limit is the built-in 27; the red default
    // must still be the model's 661.
    if (gainMax != 50 && key == QLatin1String("B542_IPC"))
        QCOMPARE(info.whiteBalance.red.defaultValue, 661);
    QCOMPARE(info.focus.areaSelectable, choice);
    QCOMPARE(info.focus.region.modeSelectable, choice);
    QVERIFY(info.focus.region.enable);
    // Without the choice the region is on, whatever the camera says.
    if (!choice)
        QVERIFY(info.focus.region.check);
    QCOMPARE(info.cacSupported, drcCac);
    QCOMPARE(info.drc.supported, drcCac);
    if (drcCac) {
        // Both values are read from the simulator: cac was set to true and drc to 3 above.
        QVERIFY(info.cac);
        QCOMPARE(info.drc.value, 3);
    }
}

void TestB545NetModels::focusValueSlots()
{
    Pair p = start("B545_IPC", "1.7.9");
    QVERIFY(p.camera);
    filled(p);
    setFocus(p, FocusModeManual, 60, 425);
    // Shown 125 goes out as 125 - 25 = 100, together with the manual focus mode.
    p.camera->onSetFocusValue(125);
    QCOMPARE(lastRequest(*p.sim, "set_image").at("set_image").at("focus_value").get<int>(), 100);
    QCOMPARE(lastRequest(*p.sim, "set_image").at("set_image").at("focus_mode").get<int>(), 1);
    // The same shown position again sends nothing.
    p.sim->clearRequests();
    p.camera->onSetFocusValue(125);
    QVERIFY(commands(*p.sim).isEmpty());

    // The shown position goes back to 60 so that 125 is a real change again. The silence that
    // follows is then due to the mode and not to the check for an unchanged value.
    setFocus(p, FocusModeAuto, 60, 425);
    LogCapture log;
    p.camera->onSetFocusValue(125);
    QVERIFY(commands(*p.sim).isEmpty());
    QVERIFY(log.contains(QStringLiteral("Net camera, current mode can not change focus value.")));
    p.camera->onSetFocusOnce();
    QVERIFY(commands(*p.sim).isEmpty());
    QVERIFY(log.contains(QStringLiteral("Net camera, current mode can not trigger once focus.")));

    setFocus(p, FocusModeOnce, 60, 425);
    p.camera->onSetFocusOnce();
    QCOMPARE(lastRequest(*p.sim, "set_image").at("set_image").at("focus_mode").get<int>(), 2);
    // The once request carries position 0, not 35, the wire form of the shown 60.
    QCOMPARE(lastRequest(*p.sim, "set_image").at("set_image").at("focus_value").get<int>(), 0);
}

void TestB545NetModels::focusModeAndCentre()
{
    Pair p = start("B545_IPC", "1.7.9", [](netsim::SimCameraConfig &c) { c.state["image"]["focus_value"] = 0; });
    QVERIFY(p.camera);
    filled(p);
    setFocus(p, FocusModeAuto, 60, 1000);
    QSignalSpy value(p.camera.data(), &BaseCamera::sendFocusValue);
    // The state says 60 but the camera holds 0 on the wire. Switching to manual has to announce
    // the camera's own position, 0 + 25 = 25, and send 0 back unchanged.
    p.camera->onSetFocusMode(FocusModeManual, true);
    QCOMPARE(value.size(), 1);
    QCOMPARE(value.at(0).at(0).toInt(), 25);
    const json sent = lastRequest(*p.sim, "set_image").at("set_image");
    QCOMPARE(sent.at("focus_value").get<int>(), 0);
    QCOMPARE(sent.at("focus_mode").get<int>(), 1);

    // Back to auto, so that the centre command has to change the mode itself.
    setFocus(p, FocusModeAuto, 60, 1000);
    QSignalSpy mode(p.camera.data(), &BaseCamera::sendFocusMode);
    p.camera->onSetMotorCenter();
    // The centre is half of the shown maximum: 1000 / 2 = 500, which is 500 - 25 = 475 on the
    // wire.
    QCOMPARE(lastRequest(*p.sim, "set_image").at("set_image").at("focus_value").get<int>(), 475);
    // The spy has been counting since the mode switch above, so the centre command adds the second
    // entry.
    QCOMPARE(value.size(), 2);
    QCOMPARE(value.at(1).at(0).toInt(), 500);
    // The stored mode turns to manual without a sendFocusMode signal; a listener learns only the
    // new position.
    QCOMPARE(mode.size(), 0);
    QCOMPARE(p.camera->getCameraInfo().focus.mode, int(FocusModeManual));
}

// The camera table and the panel read the shown position back, so the
// state keeps that unit whichever slot stored it last.
void TestB545NetModels::focusValueStoredAsShown()
{
    QVERIFY(modeltest::freshDatabase());
    Pair p = start("B545_IPC", "1.7.9", [](netsim::SimCameraConfig &c) { c.state["image"]["focus_value"] = 200; });
    QVERIFY(p.camera);
    const CameraInfo info = filled(p);
    // 200 on the wire becomes 225 in the filled state.
    QCOMPARE(info.focus.value.value, 225);
    setFocus(p, FocusModeManual, 225, 1000);
    p.camera->onSetMotorCenter();
    QCOMPARE(p.camera->getCameraInfo().focus.value.value, 500);
    p.camera->onSetFocusValue(300);
    QCOMPARE(p.camera->getCameraInfo().focus.value.value, 300);
    // The camera now holds 275 on the wire.
    QCOMPARE(lastRequest(*p.sim, "set_image").at("set_image").at("focus_value").get<int>(), 275);
    // The stored position is overwritten with 0 while the camera still holds 275. Only a value
    // read back from the camera and converted, 275 + 25, can give 300.
    setFocus(p, FocusModeAuto, 0, 1000);
    p.camera->onSetFocusMode(FocusModeManual, false);
    QCOMPARE(p.camera->getCameraInfo().focus.value.value, 300);
    // The same trick for the read slot, which has to emit the shown position and store it too.
    setFocus(p, FocusModeManual, 0, 1000);
    QSignalSpy value(p.camera.data(), &BaseCamera::sendFocusValue);
    p.camera->onGetFocusValue();
    QCOMPARE(value.size(), 1);
    QCOMPARE(value.at(0).at(0).toInt(), 300);
    QCOMPARE(p.camera->getCameraInfo().focus.value.value, 300);

    // Written back when the camera object goes: the shown position.
    p.camera.reset();
    const QStringList row = modeltest::newestRowBySqlite3().split(',');
    // Guards the access below, since at() asserts on an index out of range.
    QVERIFY(row.size() > 19);
    // Column 0 is the key, so index 19 is the nineteenth value after it, the one that is 0 in the
    // default rows of everyModel().
    QCOMPARE(row.at(19), QStringLiteral("300"));
}

void TestB545NetModels::focusRegionReads()
{
    Pair p = start("B545_IPC", "1.7.9", [](netsim::SimCameraConfig &c) {
        c.state["roi"] = {{"roi", true}, {"roi_mode", 1}, {"roi_x", 3}, {"roi_y", 4}};
    });
    QVERIFY(p.camera);
    filled(p);
    QSignalSpy region(p.camera.data(), &BaseCamera::sendFocusRegion);
    QSignalSpy status(p.camera.data(), &BaseCamera::sendFocusRegionStatus);
    p.camera->onGetFocusRegion();
    QCOMPARE(region.size(), 1);
    // The signal's arguments are roi_mode, roi_x and roi_y, in that order.
    QCOMPARE(region.at(0), (QList<QVariant>{1, 3, 4}));
    p.camera->onGetFocusRegionStatus();
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.at(0).at(0).toBool(), true);

    // A number where a boolean belongs: the type error is logged, nothing emitted.
    Pair bad = start("B545_IPC", "1.7.9", [](netsim::SimCameraConfig &c) {
        // roi breaks the status read, and the text in roi_mode stands where the region read needs
        // a number.
        c.state["roi"] = {{"roi", 1}, {"roi_mode", "fine"}, {"roi_x", 3}, {"roi_y", 4}};
    });
    QVERIFY(bad.camera);
    filled(bad);
    QSignalSpy badRegion(bad.camera.data(), &BaseCamera::sendFocusRegion);
    QSignalSpy badStatus(bad.camera.data(), &BaseCamera::sendFocusRegionStatus);
    LogCapture log;
    bad.camera->onGetFocusRegionStatus();
    bad.camera->onGetFocusRegion();
    // A failed read has to end inside the slot: no signal with half-read values, and no exception
    // that reaches the caller.
    QCOMPARE(badStatus.size(), 0);
    QCOMPARE(badRegion.size(), 0);
    QVERIFY(log.contains(QStringLiteral("onGetFocusRegionStatus failed, ")));
    QVERIFY(log.contains(QStringLiteral("type must be boolean, but is number")));
    QVERIFY(log.contains(QStringLiteral("onGetFocusRegion failed, ")));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestB545NetModels)
#include "test_b545_net_models.moc"
