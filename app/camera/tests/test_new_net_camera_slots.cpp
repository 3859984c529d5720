// The control slots of NewNetCamera against a simulated second-generation
// camera: per slot the commands in the camera's request log (none when the
// camera holds the value already or the mode forbids it, one carrying the
// whole group otherwise), the signals in order, the log line of each unsupported slot,
// and a camera thread that stays responsive when the device drops, delays
// or disconnects in the middle of a slot.
#include "NetCameraTestSupport.h"
#include "testsupport/CameraThreadRig.h"

#include <QSignalSpy>
#include <QThread>
#include <optional>

using namespace nettest;

namespace {

// The signals the slots emit, as "name(value)" in emission order.
class SignalLog : public QObject
{
public:
    // Connects with this log as the context object, so the connections end with it. The tests call
    // the slots directly on the thread where the log lives, so delivery is direct and a slot's
    // lines are complete as soon as it returns.
    explicit SignalLog(BaseCamera *camera)
    {
        // Builds one generic handler per signal name. The value goes through int(), so enums,
        // booleans and numbers share one format, and a mirror status of false becomes "Mirror(0)".
        // Only the name pointer is captured, which works because the names passed below are string
        // literals.
        auto add = [this](const char *name) { return [this, name](auto v) { m_lines << QStringLiteral("%1(%2)").arg(name).arg(int(v)); }; };
        connect(camera, &BaseCamera::sendExpMode, this, add("ExpMode"));
        connect(camera, &BaseCamera::sendExpCompValue, this, add("ExpComp"));
        connect(camera, &BaseCamera::sendExpGainValue, this, add("ExpGain"));
        connect(camera, &BaseCamera::sendExpTime, this, add("ExpTime"));
        connect(camera, &BaseCamera::sendWbMode, this, add("WbMode"));
        connect(camera, &BaseCamera::sendWbRedValue, this, add("Red"));
        connect(camera, &BaseCamera::sendWbGreenValue, this, add("Green"));
        connect(camera, &BaseCamera::sendWbBlueValue, this, add("Blue"));
        connect(camera, &BaseCamera::sendHueValue, this, add("Hue"));
        connect(camera, &BaseCamera::sendSaturationValue, this, add("Saturation"));
        connect(camera, &BaseCamera::sendContrastValue, this, add("Contrast"));
        connect(camera, &BaseCamera::sendSharpnessValue, this, add("Sharpness"));
        connect(camera, &BaseCamera::sendMirrorStatus, this, add("Mirror"));
        connect(camera, &BaseCamera::sendFlipStatus, this, add("Flip"));
        connect(camera, &BaseCamera::sendMonoChromeStatus, this, add("Mono"));
        connect(camera, &BaseCamera::sendFlickStatus, this, add("Flick"));
    }
    // Hands out the collected lines and leaves an empty list behind, so the next call returns only
    // what was emitted since this one.
    QStringList take() { return std::exchange(m_lines, {}); }

private:
    QStringList m_lines;
};

// The camera on its own thread, destroyed there.
using Rig = CameraOnThread<NewNetCamera>;

} // namespace

// The SDK runs once for the whole class, while the simulated camera and the logged-in camera are
// built anew around each test function. State therefore carries over between the rows of a table
// inside one function, but not from one function to the next.
class TestNewNetCameraSlots : public QObject
{
    Q_OBJECT

private slots:
    // Keeps the port because init() needs it again for every simulated camera it starts.
    void initTestCase() { m_port = startSdkForTests(); }

    // Runs after the last cleanup(), so the camera held by the fixture is already gone when the
    // SDK stops.
    void cleanupTestCase() { NetCamera::stopNetworkSdk(); }

    void init()
    {
        m_sim = startSecondGenCamera("127.0.0.13", m_port, false);
        m_camera = loggedInNewNetCamera(*m_sim);
        QVERIFY(m_camera);
        // The record as the camera reports it: auto exposure and white balance.
        CameraInfo &s = m_camera->state();
        // Reads all four groups from the device. The set commands carry whole groups, so the
        // members a row does not touch, such as gamma 1 or cac_level 2 in the contrast row, have
        // to match what the camera holds.
        m_camera->updateExposure(s);
        m_camera->updateWhiteBalance(s);
        m_camera->updateImageValues(s);
        m_camera->updateImageBools(s);
        // Drops the requests of the login and of the four reads above.
        // modeRefusalsAndUnsupportedSlotsLog() relies on this, as it expects an empty request log
        // without clearing it first.
        m_sim->clearRequests();
    }

    void cleanup()
    {
        // The camera goes first, while the simulated device it is logged in to still exists.
        m_camera.reset();
        m_sim.reset();
    }

    // The rows form one continuous sequence on one camera and one device. Each starts from what
    // the earlier ones left: "monochrome off restores the last saturation" gets its 100 from the
    // row before it. Adding, removing or moving a row can therefore change what later rows must
    // expect.
    void slotsByPattern()
    {
        using Camera = TestNewNetCamera;
        // Commands and signal lines are compared as complete lists, so an extra, missing or
        // reordered entry fails the row.
        struct Row
        {
            const char *name;
            std::function<void(Camera &)> call; // may set up the record first
            QStringList commands;
            QStringList signalLines;
            // A row that sets this must also expect at least one command, because the name to look
            // up comes from the end of its command list. With nullptr the comparison is left out.
            const char *arguments; // of the last command, when given
            std::function<bool(Camera &, netsim::SimNetCamera &)> check;
        };
        // For rows with nothing further to check. The loop calls check on every row, and calling
        // an empty std::function would throw.
        auto none = [](Camera &, netsim::SimNetCamera &) { return true; };
        const QStringList values{"set_image_value"}, switches{"set_image_bool"};
        // Auto exposure has a different number depending on the place: the query's signal carries
        // 1, while getExpMode() returns 0 and the set command has expo_type 0. Values also travel
        // down the table: the time of 400 set in manual mode is still in the group sent by
        // "compensation in auto".
        const Row rows[] = {
            // Value queries: stored and emitted, failures as their fallback.
            {"exposure mode", [](Camera &c) { c.onGetExpMode(); }, {"get_exposure"}, {"ExpMode(1)"}, nullptr,
             [](Camera &c, auto &) { return c.state().exposure.mode == ExposureModeAuto; }},
            {"compensation", [](Camera &c) { c.onGetExpCompValue(); }, {"get_exposure"}, {"ExpComp(50)"}, nullptr, none},
            {"gain", [](Camera &c) { c.onGetExpGainValue(); }, {"get_exposure"}, {"ExpGain(0)"}, nullptr, none},
            {"time", [](Camera &c) { c.onGetExpTime(); }, {"get_exposure"}, {"ExpTime(300)"}, nullptr, none},
            {"white-balance mode", [](Camera &c) { c.onGetWbMode(); }, {"get_white_balance"}, {"WbMode(1)"}, nullptr, none},
            {"red", [](Camera &c) { c.onGetWbRedValue(); }, {"get_white_balance"}, {"Red(600)"}, nullptr, none},
            {"green", [](Camera &c) { c.onGetWbGreenValue(); }, {"get_white_balance"}, {"Green(256)"}, nullptr, none},
            {"blue", [](Camera &c) { c.onGetWbBlueValue(); }, {"get_white_balance"}, {"Blue(420)"}, nullptr, none},
            {"hue", [](Camera &c) { c.onGetHueValue(); }, {"get_image_value"}, {"Hue(50)"}, nullptr, none},
            {"saturation", [](Camera &c) { c.onGetSaturationValue(); }, {"get_image_value"}, {"Saturation(128)"}, nullptr, none},
            {"sharpness", [](Camera &c) { c.onGetSharpnessValue(); }, {"get_image_value"}, {"Sharpness(8)"}, nullptr, none},
            {"mirror", [](Camera &c) { c.onGetMirrorStatus(); }, {"get_image_bool"}, {"Mirror(0)"}, nullptr, none},
            {"flip", [](Camera &c) { c.onGetFlipStatus(); }, {"get_image_bool"}, {"Flip(0)"}, nullptr, none},
            {"monochrome", [](Camera &c) { c.onGetMonoChromeStatus(); }, {"get_image_bool"}, {"Mono(0)"}, nullptr, none},
            {"flicker", [](Camera &c) { c.onGetFlickStatus(); }, {"get_image_bool"}, {"Flick(0)"}, nullptr, none},
            // Image values: one command with all eight, nothing when the camera
            // holds the value already.
            {"contrast twice", [](Camera &c) { c.onSetContrastValue(51); c.onSetContrastValue(51); }, values, {},
             R"({"cac_level":2,"chnn":0,"contrast":51,"contrast_enhance":0,"drc":0,"gamma":1,"hue":50,"saturation":128,"sharpness":8})",
             [](Camera &, netsim::SimNetCamera &s) { return s.state("image_value")["contrast"] == 51; }},
            // The value the hue query read: the camera holds it.
            {"hue the camera reported", [](Camera &c) { c.onSetHueValue(50); }, {}, {}, nullptr, none},
            // A record handed in holding the device's value: nothing to send.
            {"hue equal to a record handed in",
             [](Camera &c) {
                 // Hands the record its own content back. Hue is still 50 on both sides, so
                 // neither of the two calls below may send, not even the first one after the
                 // handover.
                 c.setCameraInfo(c.state());
                 c.onSetHueValue(50);
                 c.onSetHueValue(50);
             },
             {}, {}, nullptr, none},
            // One holding another value: that value is sent once (and the
            // hue then set back).
            {"hue of a record handed in that the device lacks",
             [](Camera &c) {
                 // A copy, so the camera's own record keeps its hue until setCameraInfo() is
                 // called.
                 CameraInfo handed = c.state();
                 handed.hue.value = 77;
                 c.setCameraInfo(handed);
                 // The record already says 77 here while the device still holds 50. Comparing with
                 // the record alone would suppress this command, so the row shows that a handed-in
                 // value does not count as sent. The repeat that follows adds nothing.
                 c.onSetHueValue(77);
                 c.onSetHueValue(77);
                 // Accounts for the second of the two expected commands and puts the device back
                 // to 50, the hue that "next query corrects it" reads later.
                 c.onSetHueValue(50);
             },
             values + values, {}, nullptr,
             [](Camera &, netsim::SimNetCamera &s) { return s.state("image_value")["hue"] == 50; }},
            {"sharpness", [](Camera &c) { c.onSetSharpnessValue(9); }, values, {}, nullptr,
             [](Camera &, netsim::SimNetCamera &s) { return s.state("image_value")["sharpness"] == 9; }},
            {"gamma", [](Camera &c) { c.onSetGammaValue(3); }, values, {}, nullptr,
             [](Camera &c, netsim::SimNetCamera &) { return c.getGammaValue() == 3; }},
            {"refused value kept in the record", [](Camera &c) { c.onSetHueValue(500); }, values, {}, nullptr,
             [](Camera &c, netsim::SimNetCamera &) { return c.state().hue.value == 500; }},
            {"next query corrects it", [](Camera &c) { c.onGetHueValue(); }, {"get_image_value"}, {"Hue(50)"}, nullptr,
             [](Camera &c, netsim::SimNetCamera &) { return c.state().hue.value == 50; }},
            // Switches: six members, nothing when the camera holds the value.
            {"mirror on", [](Camera &c) { c.onSetMirrorStatus(true); }, switches, {},
             R"({"cac":false,"chnn":0,"enhance":false,"flick":false,"flip":false,"mirror":true,"monochrome":false})",
             [](Camera &c, netsim::SimNetCamera &) { return c.getMirrorStatus(); }},
            // The mirror's group carried flip off: the device holds it.
            {"flip the last group carried, not sent", [](Camera &c) {
                 c.onSetFlipStatus(false);
                 c.onSetFlipStatus(false);
             },
             {}, {}, nullptr, none},
            {"flicker on", [](Camera &c) { c.onSetFilckStatus(true); }, switches, {}, nullptr,
             [](Camera &c, netsim::SimNetCamera &) { return c.getFlickStatus(); }},
            // Saturation and monochrome.
            {"saturation 0 is monochrome in the record only",
             [](Camera &c) { c.onSetSaturationValue(100); c.onSetSaturationValue(0); }, {"set_image_value", "set_image_value"},
             {}, nullptr, [](Camera &c, netsim::SimNetCamera &) { return c.state().monochrome && c.state().oldSaturation == 100; }},
            {"monochrome off restores the last saturation", [](Camera &c) { c.onSetMonoChromeStatus(false); },
             {"set_image_bool", "set_image_value"}, {"Saturation(100)"}, nullptr,
             [](Camera &c, netsim::SimNetCamera &) { return c.getSaturationValue() == 100 && !c.getMonoChromeStatus(); }},
            {"monochrome on saves the saturation", [](Camera &c) { c.onSetMonoChromeStatus(true); },
             {"set_image_bool", "set_image_value"}, {"Saturation(0)"}, nullptr,
             [](Camera &c, netsim::SimNetCamera &) { return c.state().oldSaturation == 100 && c.getMonoChromeStatus(); }},
            {"monochrome on at saturation 0",
             [](Camera &c) {
                 // Changes only the record, so the call below finds monochrome off while the
                 // saturation is still 0 from the row before. There is no saturation to save or to
                 // bring down, hence the switch command alone, with no set_image_value and no
                 // signal.
                 c.state().monochrome = false;
                 c.onSetMonoChromeStatus(true);
             },
             switches, {}, nullptr, none},
            // Mode changes.
            {"exposure to manual", [](Camera &c) { c.onSetExpMode(ExposureModeManual, true); },
             {"get_exposure", "get_exposure", "set_exposure"}, {"ExpGain(0)", "ExpTime(300)"},
             R"({"a_gain":0,"chnn":0,"compensation":50,"expo_type":1,"shuttertime":300})", none},
            {"exposure mode unchanged", [](Camera &c) { c.onSetExpMode(ExposureModeManual, true); }, {}, {}, nullptr, none},
            {"exposure mode unknown", [](Camera &c) { c.onSetExpMode(ExposureMode(3), true); }, {}, {}, nullptr, none},
            {"exposure time in manual", [](Camera &c) { c.onSetExpTime(400); }, {"set_exposure"}, {},
             R"({"a_gain":0,"chnn":0,"compensation":50,"expo_type":1,"shuttertime":400})", none},
            {"compensation refused in manual", [](Camera &c) { c.onSetExpCompValue(60); }, {}, {}, nullptr, none},
            {"exposure back to auto, silently", [](Camera &c) { c.onSetExpMode(ExposureModeAuto, false); },
             {"get_exposure", "set_exposure"}, {}, nullptr,
             [](Camera &c, netsim::SimNetCamera &) { return c.getExpMode() == 0; }},
            {"compensation in auto", [](Camera &c) { c.onSetExpCompValue(60); }, {"set_exposure"}, {},
             R"({"a_gain":0,"chnn":0,"compensation":60,"expo_type":0,"shuttertime":400})", none},
            {"gain refused in auto", [](Camera &c) { c.onSetExpGainValue(5); }, {}, {}, nullptr, none},
            {"red refused in auto", [](Camera &c) { c.onSetWbRedValue(700); }, {}, {}, nullptr, none},
            {"white balance to manual", [](Camera &c) { c.onSetWbMode(WbModeManual, true); },
             {"get_white_balance", "get_white_balance", "get_white_balance", "set_white_balance"},
             {"Red(600)", "Green(256)", "Blue(420)"}, R"({"awb":1,"b":420,"chnn":0,"gb":256,"gr":256,"r":600})", none},
            {"green in manual goes to both greens", [](Camera &c) { c.onSetWbGreenValue(300); }, {"set_white_balance"},
             {}, R"({"awb":1,"b":420,"chnn":0,"gb":300,"gr":300,"r":600})", none},
            {"white balance to auto", [](Camera &c) { c.onSetWbMode(WbModeAuto, true); }, {"set_white_balance"}, {},
             R"({"awb":0,"b":420,"chnn":0,"gb":300,"gr":300,"r":600})", none},
            {"blue refused in auto", [](Camera &c) { c.onSetWbBlueValue(1); }, {}, {}, nullptr, none},
        };
        // Created after init(), so signals from the initial reads are not in it. One log serves
        // all rows, since take() empties it after each.
        SignalLog signalLog(m_camera.get());
        for (const Row &row : rows) {
            // Without this the command list would also hold the requests of the earlier rows.
            m_sim->clearRequests();
            row.call(*m_camera);
            // The order counts as well: a change to manual exposure must show its two get_exposure
            // reads before the set_exposure. On failure the message lists the commands that were
            // really received.
            QVERIFY2(commands(*m_sim) == row.commands,
                     qPrintable(QString("%1: %2").arg(row.name, commands(*m_sim).join(','))));
            QVERIFY2(signalLog.take() == row.signalLines, row.name);
            // Compares parsed JSON, so spacing and member order do not matter, but a missing,
            // additional or different member does.
            if (row.arguments) {
                // For a row with several commands this picks the final one, for example
                // set_exposure after two get_exposure reads.
                const std::string command = row.commands.last().toStdString();
                QVERIFY2(lastRequest(*m_sim, command)[command] == json::parse(row.arguments), row.name);
            }
            // Comes last, so it sees the record and the device after the slot has finished. A row
            // that fails here or above ends the whole function, because later rows build on its
            // result.
            QVERIFY2(row.check(*m_camera, *m_sim), row.name);
        }
    }

    // The first five rows are refused because of the auto modes set below, the others whatever the
    // mode. Each must leave exactly one log line, with no command and no signal.
    void modeRefusalsAndUnsupportedSlotsLog()
    {
        struct Row
        {
            std::function<void(NewNetCamera &)> call;
            // The complete line, compared character for character, so a message changed in the
            // camera class has to be changed here too.
            const char *line;
        };
        const Row rows[] = {
            {[](auto &c) { c.onSetExpGainValue(5); }, "Exposure gain can only be modified in manual mode!"},
            {[](auto &c) { c.onSetExpTime(5); }, "Exposure time can only be modified in manual mode!"},
            {[](auto &c) { c.onSetWbRedValue(5); }, "Red can only be modified in manual mode!"},
            {[](auto &c) { c.onSetWbGreenValue(5); }, "Green can only be modified in manual mode!"},
            {[](auto &c) { c.onSetWbBlueValue(5); }, "Bule can only be modified in manual mode!"},
            {[](auto &c) { c.onGetCACStatus(); }, "NewNetCamera does not support get cac status!"},
            {[](auto &c) { c.onGetDRCValue(); }, "NewNetCamera does not support get dra value!"},
            {[](auto &c) { c.onGetExpRegion(); }, "NewNetCamera does not support get exp region!"},
            {[](auto &c) { c.onGetLDCIStatus(); }, "NewNetCamera does not support get ldci status!"},
            {[](auto &c) { c.onGetSharpnessEnhancementStatus(); },
             "NewNetCamera does not support get SharpnessEnhancement status!"},
            {[](auto &c) { c.onGetWBRegion(); }, "NewNetCamera does not support get wb region!"},
            {[](auto &c) { c.onGetWBTemperatureValue(); }, "NewNetCamera does not support get wb temperature!"},
            {[](auto &c) { c.onSetCACStatus(true); }, "Current Camera does not support set cac status!"},
            {[](auto &c) { c.onSetDRCValue(1); }, "Current Camera does not support set drc value!"},
            {[](auto &c) { c.onSetExpRegion(true, true, 1, 2, 3, 4); }, "NewNetCamera does not support set exp region!"},
            {[](auto &c) { c.onSetLDCIStatus(true); }, "NewNetCamera does not support set ldci status!"},
            {[](auto &c) { c.onSetSharpnessEnhancementStatus(true); },
             "NewNetCamera does not support set sharpnessEnhancement status!"},
            {[](auto &c) { c.onSetWBRegion(true, true, 1, 2, 3, 4); }, "NewNetCamera does not support set wb region!"},
            {[](auto &c) { c.onSetWBTemperatureValue(5000); }, "NewNetCamera does not support set wb temperature!"},
            {[](auto &c) { c.onSetZoomRelativeValue(1); }, "Current camera does not support to set ZoomRelative!"},
            {[](auto &c) { c.onSetContrastEnhancementValue(1); },
             "Current camera not support set contrast enhancement value!"},
        };
        // Written straight into the record, which puts no command into the request log. The gain,
        // time and colour rows depend on these two modes, since in manual mode those values would
        // be accepted.
        m_camera->state().exposure.mode = ExposureModeAuto;
        m_camera->state().whiteBalance.mode = WbModeAuto;
        SignalLog signalLog(m_camera.get());
        for (const Row &row : rows) {
            // Lives for one iteration only, so the comparison sees just this slot's output and any
            // second line makes it fail.
            LogCapture log;
            row.call(*m_camera);
            QCOMPARE(log.lines(), QStringList{row.line});
        }
        // One check after the loop covers all rows, as neither the request log nor the signal log
        // is emptied in between.
        QVERIFY(commands(*m_sim).isEmpty());
        QVERIFY(signalLog.take().isEmpty());
    }

    // The fault kind is passed as an int and converted back in the test. Only the delay row has a
    // delay other than 0.
    void cameraThreadStaysResponsive_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("reply dropped") << int(netsim::FaultKind::Drop) << 0;
        QTest::newRow("reply delayed") << int(netsim::FaultKind::Delay) << 300;
        QTest::newRow("camera disconnects") << int(netsim::FaultKind::Disconnect) << 0;
    }

    // Queues a mode change whose first read fails or is late, then a hue query, both to the
    // camera's thread. The query can run only once the mode change has returned, so its signal
    // shows that the thread is free again.
    void cameraThreadStaysResponsive()
    {
        QFETCH(int, kind);
        QFETCH(int, delayMs);
        // A dropped reply ends by the time-out: a short one for that row.
        std::optional<ShortRequestTimeout> shortTimeout;
        // Only the dropped reply needs the shorter limit. In the delay row a limit of 300 would
        // compete with a reply that itself arrives 300 ms late. The optional keeps the setting in
        // force until the function ends.
        if (kind == int(netsim::FaultKind::Drop))
            shortTimeout.emplace(300);

        netsim::Fault fault;
        fault.kind = netsim::FaultKind(kind);
        fault.delayMs = delayMs;
        // One reply only. The mode change reads the exposure twice, for gain and for time, so the
        // second read gets a normal answer.
        fault.count = 1;
        m_sim->setFault("get_exposure", fault); // the first read of the mode change
        // A separate camera, since the one in m_camera stays on the test's thread. It is a plain
        // pointer because the rig below takes over its destruction.
        auto *camera = new TestNewNetCamera;
        // Connecting and preparing the record happen before the rig exists, so the test does not
        // touch the record while the camera's thread is using it.
        QVERIFY(camera->connectCamera(openParams(*m_sim)));
        // Makes manual a real change. With the record already in manual the slot would send
        // nothing, as the "exposure mode unchanged" row shows.
        camera->state().exposure.mode = ExposureModeAuto;
        Rig rig(camera);
        // Both spies are in place before anything is queued, so no emission can be missed.
        QSignalSpy time(camera, &BaseCamera::sendExpTime);
        QSignalSpy hue(camera, &BaseCamera::sendHueValue);
        // The slot is looked up by name at run time. A renamed slot or a changed parameter type
        // still compiles, and shows up only as false from invokeMethod.
        QVERIFY(QMetaObject::invokeMethod(camera, "onSetExpMode", Qt::QueuedConnection,
                                          Q_ARG(ExposureMode, ExposureModeManual), Q_ARG(bool, true)));
        // Queued calls to one object run in the order they were posted, so this one waits for the
        // mode change.
        QVERIFY(QMetaObject::invokeMethod(camera, "onGetHueValue", Qt::QueuedConnection));
        // Keeps processing events while it waits, and returns as soon as the signal arrives. The
        // 10 seconds are only the upper limit for the slowest row.
        QTRY_COMPARE_WITH_TIMEOUT(hue.count(), 1, 10000);
        QCOMPARE(time.count(), 1); // the mode change ran to its end first
        // The slot went on with what it could read and sent the new mode; the
        // session (re-established by the SDK after a disconnect) still answers.
        QCOMPARE(hue.at(0).at(0).toInt(), 50);
        // expo_type 1 is manual: the new mode reached the camera although the first read before it
        // was disturbed.
        QCOMPARE(lastRequest(*m_sim, "set_exposure")["set_exposure"]["expo_type"], json(1));
    }

private:
    int m_port = 0;
    // Declared before m_camera, so if both are still set when the test object is destroyed, the
    // camera goes first, as in cleanup().
    std::unique_ptr<netsim::SimNetCamera> m_sim;
    std::unique_ptr<TestNewNetCamera> m_camera;
};

// Sets up a core application without a GUI, which is enough for the event processing in the thread
// test. The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestNewNetCameraSlots)
#include "test_new_net_camera_slots.moc"
