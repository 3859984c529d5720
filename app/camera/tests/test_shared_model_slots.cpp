// The slot bodies that many models share, each family once: the network
// bodies of the B547 family and of the B5xx second generation as JSON at the
// simulated network camera, the USB bodies of the B547 family and the E5xx
// family's own slots as calls at the simulated camera library.
#include <QtTest>

#include "ModelTestSupport.h"
#include "NetCameraTestSupport.h"
#include "camera/CameraMetaTypes.h"

using nettest::commands;
using nettest::lastRequest;
using nettest::patchFault;

namespace {

// Upper bound in milliseconds for waits on the event loop. A wait ends as soon as its condition
// holds, so the large value costs time only when a test fails.
constexpr int kWaitMs = 30000;

// The camera's state changed as the settings panel would hand it back.
template <typename Edit>
void editState(BaseCamera &camera, Edit edit)
{
    // Takes a copy, lets the caller change it, then writes the whole structure back. The tests use
    // this to fix the value a slot compares with, so that the next call is known to be a change or
    // a repeat.
    CameraInfo info = camera.getCameraInfo();
    edit(info);
    camera.setCameraInfo(info);
}

// Builds a region that is offered and displayed; the caller picks only the rectangle and whether
// the region is switched on.
CameraControlRegion region(bool check, int x, int y, int w, int h)
{
    CameraControlRegion r;
    r.enable = true;
    r.check = check;
    r.displayRegion = true;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    return r;
}

} // namespace

// Runs the shared slot bodies against simulated cameras. Each test opens its own camera through
// netModel or usbModel, fixes a starting state with editState, calls slots directly, and then
// checks what went out, what was signalled and what was stored. Network traffic is read from
// m_sim, which holds the latest simulator only; USB calls are read from the trace of modeltest.
// Many tests call a slot twice with the same value, because a repeat must not reach the camera.
class TestSharedModelSlots : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the test slots and skips them if it fails. The discovery port
    // obtained here is handed to each simulator that netModel starts.
    void initTestCase()
    {
        QVERIFY(modeltest::startUsbModelTests());
        QVERIFY(modeltest::freshDatabase());
        m_discoveryPort = nettest::startSdkForTests();
    }
    void cleanupTestCase() { modeltest::stopModelTests(true, true); }

    // Network bodies of the B547 family.
    void netFocusModeManualReadsTheValue();
    void netFocusValueInEveryMode();
    void netMotorCentre();
    void netRegionBurstIsOneRequest();
    void netFocusStateNeedsABoolean();
    void netFocusValueMinusOneIsDropped();
    void netDisabledRegionReadIsTheDefault();
    void netSwitchesAndValues();
    // Bodies of the B5xx second generation.
    void curveBurstIsOneRequest();
    void sceneModeReportsDefaults();
    void exposureRegionOnlyWhenOffered();
    void gridFocusRegion();
    // USB bodies of the B547 family.
    void usbFocusMode();
    void usbFocusValueAndMotorCentre();
    void usbRegionBurstIsOneWrite();
    void usbSharpnessEnhancement();
    // The E5xx family's own slots.
    void e5xxLedsPerPart();
    void e5xxLedsPacked();
    void e5xxZoomSplit();
    void e584ResetLeavesFocus();
    void e5xxNetZoom();

private:
    // factoryVersion: the version the factory picks the class by, when not
    // the camera's own.
    QSharedPointer<BaseCamera> netModel(const QString &key, const std::string &swVer = "1.8.2", int factoryVersion = -1)
    {
        // The right-hand side runs before the assignment, so the new simulator starts while the
        // previous one still exists. The counter gives each its own loopback address, beginning at
        // 60 in the last part, so the two don't collide.
        m_sim = nettest::startSecondGenCamera("127.0.0." + std::to_string(60 + m_nextAddress++), m_discoveryPort, true,
                                              [&](netsim::SimCameraConfig &c) {
                                                  c.model = key.toStdString();
                                                  c.swVer = swVer;
                                              });
        // The class is chosen by this number, while the simulator reports swVer. They normally
        // agree; gridFocusRegion passes 180 with "1.7.9" to get a newer class on an older camera.
        QSharedPointer<BaseCamera> camera = createCamera(
            key, factoryVersion >= 0 ? factoryVersion : NetCamera::firmwareVersionNumber(QString::fromStdString(swVer)));
        // A null pointer tells the test that opening failed. Each test therefore checks the result
        // with QVERIFY before its first use.
        if (!camera->connectCamera(nettest::openParams(*m_sim)))
            return {};
        // The state starts from what the camera itself fills in, with a fixed capture resolution,
        // so a test needs to edit only the fields it is about.
        CameraInfo info;
        camera->fillCameraInfo(info);
        info.captureCapability.resolution = CameraResolution(1920, 1080);
        camera->setCameraInfo(info);
        // Drops the requests made by connecting and set-up. Without this the tests that count
        // requests or expect none would see them too.
        m_sim->clearRequests();
        return camera;
    }

    // Opens a USB model with the given firmware number, placed in the model's description as a
    // JSON member, for example "firmwareVersion": 120.
    QSharedPointer<BaseCamera> usbModel(const QString &pid, int firmware = 120)
    {
        const QSharedPointer<BaseCamera> camera =
            modeltest::openModel(pid, QStringLiteral(R"("firmwareVersion": %1)").arg(firmware));
        if (!camera)
            return {};
        CameraInfo info;
        camera->fillCameraInfo(info);
        info.captureCapability.resolution = CameraResolution(1920, 1080);
        camera->setCameraInfo(info);
        // The result is thrown away on purpose: taking the trace empties it of set-up calls, and
        // the tests compare later traces with exact lists.
        modeltest::takeTrace(QString());
        return camera;
    }

    int m_discoveryPort = 0;
    // Counts the simulators started so far, not the tests; it only grows, so no address is used
    // twice in a run.
    int m_nextAddress = 0;
    // Owns the simulator of the latest netModel call. The next call replaces it, so requests must
    // be checked before another network camera is opened in the same test.
    std::unique_ptr<netsim::SimNetCamera> m_sim;
};

// ---- network bodies of the B547 family --------------------------------------------------------

void TestSharedModelSlots::netFocusModeManualReadsTheValue()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("B547_IPC"));
    QVERIFY(camera);
    editState(*camera, [](CameraInfo &i) {
        i.focus.mode = FocusModeAuto;
        i.focus.speed.value = 4;
    });
    // 321 exists only in the camera's reply. Finding it in the later "set_focus" proves that the
    // slot reads the position first and sends that, not the value it had stored.
    m_sim->setFault("get_focus", patchFault({{"focus_value", 321}}));
    QSignalSpy values(camera.data(), &BaseCamera::sendFocusValue);
    camera->onSetFocusMode(FocusModeManual, true);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.first().first().toInt(), 321);
    // The camera's own speed, not one of the program's.
    QCOMPARE(QString::fromStdString(lastRequest(*m_sim, "set_focus")["set_focus"].dump()),
             QStringLiteral(R"({"chnn":0,"focus_mode":1,"focus_speed":4,"focus_value":321})"));
    // Automatic keeps the position; the same mode again sends nothing.
    camera->onSetFocusMode(FocusModeAuto, true);
    // The dump is compact and has its keys in alphabetical order, so comparing the text checks the
    // complete set of fields, whatever order the slot filled them in.
    QCOMPARE(QString::fromStdString(lastRequest(*m_sim, "set_focus")["set_focus"].dump()),
             QStringLiteral(R"({"chnn":0,"focus_mode":0,"focus_speed":4,"focus_value":321})"));
    m_sim->clearRequests();
    camera->onSetFocusMode(FocusModeAuto, true);
    QVERIFY(commands(*m_sim).isEmpty());
    // Still the one report from the switch to manual: neither call for automatic focus reads or
    // reports a position.
    QCOMPARE(values.count(), 1);
}

void TestSharedModelSlots::netFocusValueInEveryMode()
{
    // A value set outside manual focus (a scheme with automatic focus) is
    // still the camera's: it goes with the mode in force. The camera's speed
    // goes with it, the slowest when it reported none.
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("B544_IPC"));
    QVERIFY(camera);
    struct Row
    {
        FocusMode mode;
        int speed, protocolMode, sentSpeed;
    };
    // Each row is mode, stored speed, mode number on the wire, speed expected on the wire. In the
    // second row a stored speed of 0 must go out as 1; 5 and 7 pass unchanged.
    for (const Row &row : {Row{FocusModeAuto, 5, 0, 5}, Row{FocusModeOnce, 0, 2, 1}, Row{FocusModeManual, 7, 1, 7}}) {
        editState(*camera, [row](CameraInfo &i) {
            i.focus.mode = row.mode;
            // Starts at 5 in each round, since the round before left 100 behind. Otherwise the
            // first call with 100 would already count as a repeat and send nothing.
            i.focus.value.value = 5;
            i.focus.speed.value = row.speed;
        });
        m_sim->clearRequests();
        camera->onSetFocusValue(100);
        camera->onSetFocusValue(100);
        // Two calls, one request: the second finds 100 already stored. The filter matches part of
        // a name, so a "set_focus_region" would be counted here as well.
        QCOMPARE(commands(*m_sim).filter(QStringLiteral("set_focus")).size(), 1);
        const auto sent = lastRequest(*m_sim, "set_focus")["set_focus"];
        QCOMPARE(sent["focus_value"], 100);
        QCOMPARE(sent["focus_mode"], row.protocolMode);
        QCOMPARE(sent["focus_speed"], row.sentSpeed);
        QCOMPARE(camera->getCameraInfo().focus.value.value, 100);
    }
    editState(*camera, [](CameraInfo &i) { i.focus.mode = FocusModeAuto; });
    m_sim->clearRequests();
    {
        nettest::LogCapture log;
        // A single focus run is refused while the mode is automatic. The slot leaves one log line
        // and sends no "set_focus".
        camera->onSetFocusOnce();
        QCOMPARE(log.lines().filter(QStringLiteral("Net camera, current mode can not trigger once focus.")).size(), 1);
    }
    QVERIFY(!commands(*m_sim).contains(QStringLiteral("set_focus")));
}

void TestSharedModelSlots::netMotorCentre()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("E548_IPC"));
    QVERIFY(camera);
    editState(*camera, [](CameraInfo &i) {
        i.focus.mode = FocusModeAuto;
        // The centre is half the maximum in whole numbers: 1023 / 2 = 511.
        i.focus.value.max = 1023;
        i.focus.speed.value = 3;
    });
    QSignalSpy values(camera.data(), &BaseCamera::sendFocusValue);
    camera->onSetMotorCenter();
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.first().first().toInt(), 511);
    // The camera was in automatic focus, yet the request carries mode 1. The slot moves to manual
    // together with the position, and the stored mode follows.
    QCOMPARE(QString::fromStdString(lastRequest(*m_sim, "set_focus")["set_focus"].dump()),
             QStringLiteral(R"({"chnn":0,"focus_mode":1,"focus_speed":3,"focus_value":511})"));
    QCOMPARE(camera->getCameraInfo().focus.mode, int(FocusModeManual));
}

void TestSharedModelSlots::netRegionBurstIsOneRequest()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("B547_IPC"));
    QVERIFY(camera);
    qint64 now = 0;
    // The test supplies the time, so the delay that gathers region changes can be stepped through
    // without waiting. The lambda reads the variable at each call; assigning to it moves the
    // clock.
    camera->setRegionClock([&now] { return now; });
    camera->onSetFocusRegionV2(region(true, 100, 100, 112, 72));
    now = 100;
    camera->onSetFocusRegionV2(region(true, 300, 200, 112, 72));
    // The clock stands at 100, the moment of the second change, so the burst is not over and
    // nothing may go out yet.
    camera->pollRegions();
    QVERIFY(!commands(*m_sim).contains(QStringLiteral("set_focus_region")));
    // Now 200 ms have passed since the last change and 300 ms since the first. One request goes
    // out, with the second rectangle; the first is never sent.
    now = 300;
    camera->pollRegions();
    QCOMPARE(commands(*m_sim).filter(QStringLiteral("set_focus_region")).size(), 1);
    QCOMPARE(QString::fromStdString(lastRequest(*m_sim, "set_focus_region")["set_focus_region"].dump()),
             QStringLiteral(R"({"chnn":0,"roi":true,"roi_height":72,"roi_width":112,"roi_x":300,"roi_y":200})"));
    // The same region again: no log line, no period, no request.
    m_sim->clearRequests();
    nettest::LogCapture log;
    camera->onSetFocusRegionV2(region(true, 300, 200, 112, 72));
    // The jump from 300 to 1000 leaves ample time for a pending change to become due. That none is
    // sent shows the repeat was dropped at the call and not merely delayed.
    now = 1000;
    camera->pollRegions();
    QVERIFY(commands(*m_sim).isEmpty());
    QVERIFY(log.lines().filter(QStringLiteral("onSetFocusRegionV2 (Rotated)")).isEmpty());
}

void TestSharedModelSlots::netFocusStateNeedsABoolean()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("E545_IPC"));
    QVERIFY(camera);
    // The focus state is asked for only with region version 2; with version 1 the slot sends no
    // request, as the end of this test checks.
    editState(*camera, [](CameraInfo &i) { i.focus.regionVersion = 2; });
    QSignalSpy states(camera.data(), &BaseCamera::sendFocusState);
    m_sim->setFault("get_focus_state", patchFault({{"focusing", true}}));
    camera->onGetFocusState();
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first().first().toBool(), true);
    QCOMPARE(lastRequest(*m_sim, "get_focus_state")["get_focus_state"].contains("idx"), true);
    // The number 1 is not taken for true. The slot logs an error and emits nothing, so the signal
    // count stays at 1 from the first read.
    m_sim->setFault("get_focus_state", patchFault({{"focusing", 1}}));
    nettest::LogCapture log;
    camera->onGetFocusState();
    QCOMPARE(states.count(), 1);
    QCOMPARE(log.lines().filter(QStringLiteral("getFocusState throw an error:")).size(), 1);
    // The grid region has no focus state.
    editState(*camera, [](CameraInfo &i) { i.focus.regionVersion = 1; });
    m_sim->clearRequests();
    camera->onGetFocusState();
    QVERIFY(commands(*m_sim).isEmpty());
}

// A position of -1 in the reply is not reported. The ordinary 77 that follows is both signalled
// and stored, which shows that only the value made the difference.
void TestSharedModelSlots::netFocusValueMinusOneIsDropped()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("B547_IPC"));
    QVERIFY(camera);
    QSignalSpy values(camera.data(), &BaseCamera::sendFocusValue);
    m_sim->setFault("get_focus", patchFault({{"focus_value", -1}}));
    camera->onGetFocusValue();
    QCOMPARE(values.count(), 0);
    m_sim->setFault("get_focus", patchFault({{"focus_value", 77}}));
    camera->onGetFocusValue();
    QCOMPARE(values.count(), 1);
    QCOMPARE(camera->getCameraInfo().focus.value.value, 77);
}

void TestSharedModelSlots::netDisabledRegionReadIsTheDefault()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("B547_IPC"));
    QVERIFY(camera);
    // The position 1,2 comes with a region that is switched off. It serves as a marker: if it
    // turned up in the signal, the slot would have passed on the camera's rectangle.
    m_sim->setFault("get_focus_region", patchFault({{"roi", false}, {"roi_x", 1}, {"roi_y", 2}}));
    QSignalSpy regions(camera.data(), &BaseCamera::sendFocusRegionV2);
    camera->onGetFocusRegionV2();
    QCOMPARE(regions.count(), 1);
    CameraControlRegion expected;
    // The expected rectangle depends on the resolution the camera was opened with, so it is
    // computed here and not written as fixed numbers.
    BaseCamera::defaultFocusRegion(camera->getOpenParams().resolution, expected);
    const QList<QVariant> sent = regions.first();
    // The signal carries the switch first, then x, y, width and height. The region is reported as
    // off, but the stored state still has it displayed.
    QCOMPARE(sent.at(0).toBool(), false);
    QCOMPARE(QStringLiteral("%1,%2 %3x%4").arg(sent.at(1).toInt()).arg(sent.at(2).toInt()).arg(sent.at(3).toInt()).arg(
                 sent.at(4).toInt()),
             QStringLiteral("%1,%2 %3x%4").arg(expected.x).arg(expected.y).arg(expected.width).arg(expected.height));
    QVERIFY(camera->getCameraInfo().focus.regionV2.displayRegion);
}

void TestSharedModelSlots::netSwitchesAndValues()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("B547_IPC"));
    QVERIFY(camera);
    // Known starting values make the first call of each slot below a real change.
    editState(*camera, [](CameraInfo &i) {
        i.cac = false;
        i.sharpnessEnhancement = false;
        i.drc.value = 10;
    });
    camera->onSetCACStatus(true);
    camera->onSetCACStatus(true);
    camera->onSetSharpnessEnhancementStatus(true);
    // Both switches travel in the same command. Three calls give two requests: one for CAC, whose
    // repeat is dropped, and one for sharpness enhancement.
    QCOMPARE(commands(*m_sim).filter(QStringLiteral("set_image_bool")).size(), 2);
    camera->onSetDRCValue(120);
    camera->onSetDRCValue(120);
    QCOMPARE(commands(*m_sim).filter(QStringLiteral("set_image_value")).size(), 1);
    const nlohmann::json values = lastRequest(*m_sim, "set_image_value")["set_image_value"];
    // Looks for the number anywhere in the request, without tying the test to the name of its
    // field.
    QVERIFY2(values.dump().find("120") != std::string::npos, values.dump().c_str());
    QSignalSpy cac(camera.data(), &BaseCamera::sendCACStatus);
    QSignalSpy drc(camera.data(), &BaseCamera::sendDRCValue);
    camera->onGetCACStatus();
    camera->onGetDRCValue();
    QCOMPARE(cac.count(), 1);
    QCOMPARE(drc.count(), 1);
}

// ---- bodies of the B5xx second generation -----------------------------------------------------

void TestSharedModelSlots::curveBurstIsOneRequest()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("B545_IPC"), "2.0.0");
    QVERIFY(camera);
    editState(*camera, [](CameraInfo &i) { i.gammaMode = GammaModeCurve; });
    // The three curves differ, and only this last one has a point at 128,100, so the points sent
    // tell which call won.
    const QVector<QPointF> last{{0, 0}, {128, 100}, {255, 255}};
    camera->onSetGammaBezierCurve({{0, 0}, {255, 255}});
    camera->onSetGammaBezierCurve({{0, 0}, {100, 128}, {255, 255}});
    camera->onSetGammaBezierCurve(last);
    QTRY_VERIFY_WITH_TIMEOUT(commands(*m_sim).contains(QStringLiteral("set_gamma")), kWaitMs);
    // The event loop runs on for another 400 ms after the first request. A second one for an
    // earlier curve would arrive in this time and break the count.
    QTest::qWait(400);
    QCOMPARE(commands(*m_sim).filter(QStringLiteral("set_gamma")).size(), 1);
    QCOMPARE(QString::fromStdString(lastRequest(*m_sim, "set_gamma")["set_gamma"]["points"].dump()),
             QStringLiteral(R"([{"x":0.0,"y":0.0},{"x":128.0,"y":100.0},{"x":255.0,"y":255.0}])"));
}

void TestSharedModelSlots::sceneModeReportsDefaults()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("B542_IPC"), "1.8.2");
    QVERIFY(camera);
    editState(*camera, [](CameraInfo &i) {
        i.sceneMode = DisplayModeMetallography;
        // The current value is 60 and the last number, 40, is the default. The scene change must
        // report 40, so the two have to differ.
        i.exposure.brightness = {60, 0, 100, 40};
        // Any value but 150 serves here: the DRC report must come from the new scene and not from
        // the stored state.
        i.drc.value = 3;
    });
    QSignalSpy exposure(camera.data(), &BaseCamera::sendExpMode);
    QSignalSpy brightness(camera.data(), &BaseCamera::sendExpCompValue);
    QSignalSpy drc(camera.data(), &BaseCamera::sendDRCValue);
    camera->onSetSceneMode(DisplayModeIndustry, true);
    QCOMPARE(lastRequest(*m_sim, "set_scene_mode")["set_scene_mode"]["mode"], 1);
    // Changing the scene also reports the settings that go with it: exposure mode automatic,
    // brightness 40 and a DRC value.
    QCOMPARE(exposure.count(), 1);
    QCOMPARE(exposure.first().first().value<ExposureMode>(), ExposureModeAuto);
    QCOMPARE(brightness.first().first().toInt(), 40);
    // The B542's scene 1 sets the DRC default to 150.
    QCOMPARE(drc.first().first().toInt(), 150);
    QCOMPARE(camera->getCameraInfo().sceneMode, int(DisplayModeIndustry));
}

void TestSharedModelSlots::exposureRegionOnlyWhenOffered()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("B548_IPC"), "1.9.9");
    QVERIFY(camera);
    qint64 now = 0;
    camera->setRegionClock([&now] { return now; });
    // This camera does not offer an exposure region after opening. The call that follows is
    // ignored, and the poll at 400 shows that it was not just delayed.
    QVERIFY(!camera->getCameraInfo().exposure.region.enable);
    camera->onSetExpRegion(true, true, 10, 10, 100, 100);
    now = 400;
    camera->pollRegions();
    QVERIFY(!commands(*m_sim).contains(QStringLiteral("set_exposure_region")));
    editState(*camera, [](CameraInfo &i) { i.exposure.region.enable = true; });
    // The clock goes on from a later time for a second burst: changes at 1000 and 1100, one
    // request at 1300.
    now = 1000;
    camera->onSetExpRegion(true, true, 10, 10, 100, 100);
    now = 1100;
    camera->onSetExpRegion(true, true, 20, 30, 100, 100);
    now = 1300;
    camera->pollRegions();
    QCOMPARE(commands(*m_sim).filter(QStringLiteral("set_exposure_region")).size(), 1);
    const nlohmann::json sent = lastRequest(*m_sim, "set_exposure_region")["set_exposure_region"];
    // The first rectangle consists of 10 and 100 only, so finding both 20 and 30 means that the
    // second one was sent.
    QVERIFY2(sent.dump().find("20") != std::string::npos && sent.dump().find("30") != std::string::npos,
             sent.dump().c_str());
}

void TestSharedModelSlots::gridFocusRegion()
{
    // Below 1.8.0 the family has the grid region (the factory builds the
    // class from 1.8.0 on; here it is chosen to see the gate).
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("B545_IPC"), "1.7.9", 180);
    QVERIFY(camera);
    QCOMPARE(QByteArray(camera->metaObject()->className()), QByteArray("B545NewNetCamera"));
    // The region version follows the firmware the camera reports, 1.7.9, although the class was
    // picked with 180.
    QCOMPARE(camera->getCameraInfo().focus.regionVersion, 1);
    editState(*camera, [](CameraInfo &i) {
        FocusGridRegion &g = i.focus.region;
        g.check = true;
        g.mode = 0;
        g.x.value = 8;
        g.y.value = 7;
    });
    // The arguments are switch, mode, x and y. All differ from the state set above, and all are
    // sent together in one "set_roi".
    camera->onSetFocusRegion(true, 1, 2, 3);
    QCOMPARE(QString::fromStdString(lastRequest(*m_sim, "set_roi")["set_roi"].dump()),
             QStringLiteral(R"({"chnn":0,"roi":true,"roi_mode":1,"roi_x":2,"roi_y":3})"));
    camera->onSetFocusRegionStatus(false);
    QCOMPARE(lastRequest(*m_sim, "set_roi")["set_roi"]["roi"], false);
    // Switched off: nothing is stored, nothing goes out.
    m_sim->clearRequests();
    camera->onSetFocusRegion(false, 0, 4, 4);
    camera->onSetFocusRegionStatus(false);
    QVERIFY(commands(*m_sim).isEmpty());
    QVERIFY(camera->getCameraInfo().focus.region.displayRegion);
    // Column 2 is left from the call that was sent; the 4 given while the region was off has not
    // replaced it.
    QCOMPARE(camera->getCameraInfo().focus.region.x.value, 2);
    // The read: "get_roi" into the grid, reported.
    m_sim->setFault("get_roi", patchFault({{"roi", true}, {"roi_mode", 1}, {"roi_x", 3}, {"roi_y", 4}}));
    // The grid signal carries mode, x and y without the switch, which has a signal of its own. The
    // two getters therefore each account for one report.
    QSignalSpy grid(camera.data(), &BaseCamera::sendFocusRegion);
    QSignalSpy status(camera.data(), &BaseCamera::sendFocusRegionStatus);
    camera->onGetFocusRegion();
    camera->onGetFocusRegionStatus();
    QCOMPARE(grid.count(), 1);
    QCOMPARE(grid.first(), (QList<QVariant>{1, 3, 4}));
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().first().toBool(), true);
    // A reply without "roi_y": mode and x are kept, nothing is reported.
    m_sim->setFault("get_roi", patchFault({{"roi_mode", 0}, {"roi_x", 9}, {"roi_y", nullptr}}));
    nettest::LogCapture log;
    camera->onGetFocusRegion();
    QCOMPARE(grid.count(), 1);
    // The 9 is stored although the read failed at the missing field: the fields are taken over one
    // by one, and only a complete read is reported.
    QCOMPARE(camera->getCameraInfo().focus.region.x.value, 9);
    QCOMPARE(log.lines().filter(QStringLiteral("onGetFocusRegion failed, ")).size(), 1);
}

// ---- USB bodies of the B547 family --------------------------------------------------------------

void TestSharedModelSlots::usbFocusMode()
{
    const QSharedPointer<BaseCamera> camera = usbModel(QStringLiteral("b547"));
    QVERIFY(camera);
    editState(*camera, [](CameraInfo &i) { i.focus.mode = FocusModeAuto; });
    QSignalSpy values(camera.data(), &BaseCamera::sendFocusValue);
    // With false as the second argument the mode is written but no position is reported; the
    // switch with true further down does report one.
    camera->onSetFocusMode(FocusModeManual, false);
    // The USB library numbers the modes its own way: manual is 0 here, while the network body
    // sends 1 for it. Single focus is 2 in both.
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_focus_mode_win")),
             QStringList{"ktcam_set_focus_mode_win, mode=0"});
    QCOMPARE(values.count(), 0);
    camera->onSetFocusMode(FocusModeOnce, true);
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_focus_mode_win")),
             QStringList{"ktcam_set_focus_mode_win, mode=2"});
    camera->onSetFocusMode(FocusModeManual, true);
    // Also covers the call before: single focus with true as second argument reported no position,
    // or the count would be 2.
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.first().first().toInt(), camera->getCameraInfo().focus.value.value);
    camera->onSetFocusMode(FocusModeManual, true);
    // The trace was last taken before both manual calls, so one entry means that the repeat made
    // no library call.
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_focus_mode_win")).size(), 1);
}

void TestSharedModelSlots::usbFocusValueAndMotorCentre()
{
    const QSharedPointer<BaseCamera> camera = usbModel(QStringLiteral("b544"));
    QVERIFY(camera);
    editState(*camera, [](CameraInfo &i) {
        i.focus.mode = FocusModeAuto;
        i.focus.value.max = 1023;
    });
    // Unlike the network body, the USB body ignores a position outside manual focus; nothing
    // reaches the library.
    camera->onSetFocusValue(300);
    QVERIFY(modeltest::takeTrace(QStringLiteral("ktcam_set_focus")).isEmpty());
    QSignalSpy values(camera.data(), &BaseCamera::sendFocusValue);
    camera->onSetMotorCenter();
    // The filter text is the beginning of both call names, so the list also checks the order:
    // manual mode first, then the position, 1023 / 2 = 511.
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_focus")),
             (QStringList{"ktcam_set_focus_mode_win, mode=0", "ktcam_set_focus_win, value=511"}));
    QCOMPARE(values.first().first().toInt(), 511);
    // The same value that was ignored above now goes out, because centring left the camera in
    // manual focus. The repeat is dropped.
    camera->onSetFocusValue(300);
    camera->onSetFocusValue(300);
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_focus")), QStringList{"ktcam_set_focus_win, value=300"});
}

void TestSharedModelSlots::usbRegionBurstIsOneWrite()
{
    const QSharedPointer<BaseCamera> camera = usbModel(QStringLiteral("e548"));
    QVERIFY(camera);
    qint64 now = 0;
    camera->setRegionClock([&now] { return now; });
    camera->onSetFocusRegionV2(region(true, 100, 100, 112, 72));
    now = 100;
    // Replaces the region set at 0 before it was written. The poll at 100 makes no call, and the
    // one at 300 writes only this rectangle.
    camera->onSetFocusRegionV2(region(true, 400, 300, 112, 72));
    camera->pollRegions();
    QVERIFY(modeltest::takeTrace(QStringLiteral("ktcam_set_focus_region_v3")).isEmpty());
    now = 300;
    camera->pollRegions();
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_focus_region_v3")),
             QStringList{"ktcam_set_focus_region_v3_win, enable=1, x=400, y=300, width=112, height=72"});
    camera->onSetFocusRegionV2(region(true, 400, 300, 112, 72));
    // Long after any delay has run out there is still no write: the repeated region never became
    // pending.
    now = 2000;
    camera->pollRegions();
    QVERIFY(modeltest::takeTrace(QStringLiteral("ktcam_set_focus_region_v3")).isEmpty());
}

// Each of these switches has its own library call, while the network body sends both through one
// command. A repeat is dropped here too.
void TestSharedModelSlots::usbSharpnessEnhancement()
{
    const QSharedPointer<BaseCamera> camera = usbModel(QStringLiteral("b547"));
    QVERIFY(camera);
    editState(*camera, [](CameraInfo &i) { i.sharpnessEnhancement = false; });
    camera->onSetSharpnessEnhancementStatus(true);
    camera->onSetSharpnessEnhancementStatus(true);
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_sharpness_enhancement_win")),
             QStringList{"ktcam_set_sharpness_enhancement_win, value=1"});
    editState(*camera, [](CameraInfo &i) { i.cac = false; });
    camera->onSetCACStatus(true);
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_cac_win")), QStringList{"ktcam_set_cac_win, enable=1"});
}

// ---- the E5xx family's own slots --------------------------------------------------------------

void TestSharedModelSlots::e5xxLedsPerPart()
{
    const QSharedPointer<BaseCamera> camera = usbModel(QStringLiteral("e544"), 101);
    QVERIFY(camera);
    // Level mode 1 with firmware 101 addresses the parts one at a time; e5xxLedsPacked covers
    // level mode 0 with firmware 100.
    editState(*camera, [](CameraInfo &i) {
        i.led.levelMode = 1;
        i.led.parts = {{0, 50, 1}, {1, 50, 1}, {2, 50, 1}, {3, 50, 1}};
    });
    // The four levels are up, left, right and down, and -1 means off. An off LED is written as
    // part 0 with level 0; the left one goes to part 1 with 30.
    camera->onSetAllLed(-1, 30, -1, -1);
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_e5xx_led_win")),
             (QStringList{"ktcam_set_e5xx_led_win, ledIndex=0, partIndex=0, level=0",
                          "ktcam_set_e5xx_led_win, ledIndex=1, partIndex=1, level=30",
                          "ktcam_set_e5xx_led_win, ledIndex=2, partIndex=0, level=0",
                          "ktcam_set_e5xx_led_win, ledIndex=3, partIndex=0, level=0"}));
}

void TestSharedModelSlots::e5xxLedsPacked()
{
    const QSharedPointer<BaseCamera> camera = usbModel(QStringLiteral("e544"), 100);
    QVERIFY(camera);
    editState(*camera, [](CameraInfo &i) { i.led.levelMode = 0; });
    camera->onSetAllLed(-1, 30, -1, -1);
    // All four levels go out in one call. The -1 of a part that is off appears as 255, its value
    // as an unsigned byte.
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_e5xx_all_led_win")),
             QStringList{"ktcam_set_e5xx_all_led_win, up=255, left=30, right=255, down=255"});
    // One part by its index, once.
    editState(*camera, [](CameraInfo &i) { i.led.parts = {{0, 10, 1}, {1, 10, 1}}; });
    // Part 1 changes from 10 to 40 and is written once. The second call is a repeat, and index 7
    // is not in the list of parts, so neither makes a call.
    camera->onSetLed(1, 40);
    camera->onSetLed(1, 40);
    camera->onSetLed(7, 40);
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_led_win")),
             QStringList{"ktcam_set_led_win, ledIndex=0, partIndex=1, level=40"});
}

void TestSharedModelSlots::e5xxZoomSplit()
{
    const QSharedPointer<BaseCamera> camera = usbModel(QStringLiteral("e545"));
    QVERIFY(camera);
    // Optical zoom ends at 54, and digital zoom is counted on top of it. The library gets a single
    // number for both: 54 + 6 = 60.
    editState(*camera, [](CameraInfo &i) {
        i.zoom.max = 54;
        i.zoom.value = 0;
        i.dzoom.value = 0;
    });
    camera->onSetDZoomValue(6);
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_set_zoom_win")), QStringList{"ktcam_set_zoom_win, value=60"});
    int zoom = 0;
    camera->onGetZoomRelativeValue(zoom);
    QCOMPARE(zoom, 60);
    // The one position is split again at the maximum: 54 optical, and the remaining 60 - 54 = 6
    // digital.
    QCOMPARE(camera->getCameraInfo().zoom.value, 54);
    QCOMPARE(camera->getCameraInfo().dzoom.value, 6);
    // An optical position within the range cancels digital zoom: 40 is stored as 40 and 0.
    camera->onSetZoomValue(40);
    camera->onGetZoomRelativeValue(zoom);
    QCOMPARE(camera->getCameraInfo().zoom.value, 40);
    QCOMPARE(camera->getCameraInfo().dzoom.value, 0);
}

void TestSharedModelSlots::e584ResetLeavesFocus()
{
    const struct
    {
        const char *pid;
        // How often a reset may report the focus mode. The e548 is there for contrast: it does
        // report it once, so the zeros are not just a signal that never fires.
        int focusReports;
    } cases[] = {{"e584", 0}, {"e582", 0}, {"e548", 1}};
    for (const auto &c : cases) {
        const QSharedPointer<BaseCamera> camera = usbModel(QLatin1String(c.pid));
        QVERIFY(camera);
        // A known default, so that the zoom speed reported by the reset can be checked by value.
        editState(*camera, [](CameraInfo &i) { i.zoomSpeed.defaultValue = 1; });
        QSignalSpy focus(camera.data(), &BaseCamera::sendFocusMode);
        QSignalSpy speed(camera.data(), &BaseCamera::sendZoomSpeed);
        camera->onResetBasicSettings();
        QCOMPARE(focus.count(), c.focusReports);
        QCOMPARE(speed.count(), 1);
        QCOMPARE(speed.first().first().toInt(), 1);
    }
    // The network body keeps the same rule: a reset reports zoom but leaves focus alone.
    const QSharedPointer<BaseCamera> net = netModel(QStringLiteral("E585_IPC"));
    QVERIFY(net);
    QSignalSpy focus(net.data(), &BaseCamera::sendFocusMode);
    QSignalSpy zoom(net.data(), &BaseCamera::sendZoomValue);
    net->onResetBasicSettings();
    QCOMPARE(focus.count(), 0);
    QCOMPARE(zoom.count(), 1);
}

void TestSharedModelSlots::e5xxNetZoom()
{
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("E544_IPC"));
    QVERIFY(camera);
    editState(*camera, [](CameraInfo &i) {
        i.zoom.value = 10;
        i.zoom.max = 54;
        i.dzoom.value = 2;
        // Starts at 1 so that speed 2 is a change the first time and a repeat the second.
        i.zoomSpeed.value = 1;
    });
    camera->onSetZoomSpeed(2);
    camera->onSetZoomSpeed(2);
    QCOMPARE(commands(*m_sim).filter(QStringLiteral("set_zoom")).size(), 1);
    // A new speed is sent with the whole zoom state. Mode 1 carries a position, here the stored
    // 10, so the lens is told to stay where it is.
    QCOMPARE(QString::fromStdString(lastRequest(*m_sim, "set_zoom")["set_zoom"].dump()),
             QStringLiteral(R"({"chnn":0,"dzoom_value":2,"ezoom_mode":1,"ezoom_speed":2,"ezoom_value":10})"));
    // A relative step uses mode 2, and the value field then holds the step, -1, instead of a
    // position.
    camera->onSetZoomRelativeValue(-1);
    QCOMPARE(QString::fromStdString(lastRequest(*m_sim, "set_zoom")["set_zoom"].dump()),
             QStringLiteral(R"({"chnn":0,"dzoom_value":2,"ezoom_mode":2,"ezoom_speed":2,"ezoom_value":-1})"));
    camera->onSetZoomValue(30);
    QCOMPARE(lastRequest(*m_sim, "set_zoom")["set_zoom"]["ezoom_value"], 30);
    // A position past the optical range counts as digital zoom.
    m_sim->setFault("get_zoom", patchFault({{"ezoom_value", 60}}));
    int zoom = 0;
    camera->onGetZoomRelativeValue(zoom);
    QCOMPARE(zoom, 60);
    QCOMPARE(camera->getCameraInfo().zoom.value, 54);
    // 60 is split at the maximum of 54, and the remaining 6 replaces the digital zoom of 2 set at
    // the start.
    QCOMPARE(camera->getCameraInfo().dzoom.value, 6);
}

// Creates main() with an application object that has an event loop but needs no display. The
// generated moc code is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSharedModelSlots)
#include "test_shared_model_slots.moc"
