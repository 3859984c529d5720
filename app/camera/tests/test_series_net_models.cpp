// The network models of the T, C and V series against the simulated network
// camera: the class the factory builds, the model data, the default row read
// back with sqlite3, the features the firmware switches, and the requests
// their own slots send (C674W network settings, V848 focus, zoom and
// distance, T-series colour temperature).
#include <QtTest>

#include <QSignalSpy>

#include "ModelTestSupport.h"
#include "NetCameraTestSupport.h"

using namespace nettest;

namespace {

} // namespace

// Each test builds its own simulated camera and its own client object, drives the client through
// its public slots, and then compares the requests the simulator recorded, the signals emitted and
// the stored CameraInfo. The tests share only the discovery port and the settings database, so a
// test that depends on an empty database has to ask for one itself.
class TestSeriesNetModels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test. A failed QVERIFY here skips the tests, which
    // need both the port and an opened database.
    void initTestCase()
    {
        m_discoveryPort = startSdkForTests();
        QVERIFY(modeltest::freshDatabase());
    }
    void cleanupTestCase() { modeltest::stopModelTests(true, false); }

    // Qt Test pairs a slot with the slot of the same name plus _data and runs it once per row, so
    // renaming one of the two without the other breaks the link.
    void everyModel_data();
    void everyModel();
    void c674wOpensH264AndFixedRanges();
    void c674wNetworkSettings();
    void c674wNetworkSettingsRead();
    void c074wFirmwareFeatures_data();
    void c074wFirmwareFeatures();
    void t441FirmwareFeatures_data();
    void t441FirmwareFeatures();
    void t545FirmwareFeatures_data();
    void t545FirmwareFeatures();
    void t871Slots();
    void t545SharedSlots();
    void v848Info_data();
    void v848Info();
    void v848FocusSlots();
    void v848ZoomAndDefog();
    void v878StreamDescription_data();
    void v878StreamDescription();
    void v878ZoomSplit();
    void v878ImageRequest();
    void t441FirstGeneration_data();
    void t441FirstGeneration();
    void t545FirstGeneration();

private:
    // A simulated camera of the model and a camera object logged into it.
    struct Pair
    {
        // Members are destroyed in reverse order, so this camera reference is released before the
        // simulated device it is logged into. Keep sim declared first.
        std::unique_ptr<netsim::SimNetCamera> sim;
        QSharedPointer<BaseCamera> camera;
    };
    // Three version inputs are independent here: swVer is the firmware text the simulated device
    // holds, generation sets up the device side, and factoryVersion is the number the factory uses
    // to choose the class. A test can therefore hold the class fixed while the firmware varies, as
    // t441FirmwareFeatures does with 170.
    Pair start(const std::string &model, const std::string &swVer, int generation, int factoryVersion,
               const std::function<void(netsim::SimCameraConfig &)> &edit = {})
    {
        Pair p;
        p.sim = startCamera("127.0.0.3", m_discoveryPort, [&](netsim::SimCameraConfig &c) {
            c.model = model;
            c.swVer = swVer;
            c.generation = generation;
            // This replaces the whole state object, so it has to come before edit; a member that
            // edit had set earlier would be lost.
            if (generation == 2)
                c.state = netsim::ledMotorCameraState(model);
            if (edit)
                edit(c);
        });
        p.camera = createCamera(QString::fromStdString(model), factoryVersion);
        // QVERIFY cannot be used in a function that returns a value, because it expands to a plain
        // return. A failed login is reported as a null camera instead, which is why callers check
        // p.camera before using it.
        if (!p.camera->connectCamera(openParams(*p.sim)))
            p.camera.reset();
        // The login and its queries leave requests in the simulator's record. Clearing them lets a
        // test compare the complete command list with just what its own slot calls send.
        p.sim->clearRequests();
        return p;
    }
    // Reads the device's settings and stores them in the camera object, so that slots called later
    // work from the device's real values rather than from defaults. The requests made by the
    // reading are cleared, and the returned copy does not follow later changes; use getCameraInfo
    // for those.
    CameraInfo filled(Pair &p)
    {
        CameraInfo info;
        p.camera->fillCameraInfo(info);
        p.camera->setCameraInfo(info);
        p.sim->clearRequests();
        return info;
    }

    // Stays 0 until initTestCase has run; start passes it to each simulated camera.
    int m_discoveryPort = 0;
};

void TestSeriesNetModels::everyModel_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("modelKey");
    // One entry reads format:size lowest..highest rate@current rate/bitrate. For example
    // 0:1920x1080 10..60@60/86000 is MJPEG at 1920x1080, with listed rates from 10 to 60, 60
    // current and a bitrate of 86000. Entries are separated by one space, and the comparison is on
    // the exact text.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("defaultStream");
    // The expected text leaves out the first column, since its value is the model key that
    // everyModel puts in front.
    QTest::addColumn<QString>("row"); // after the pid column

    // The only row whose table has no format 0 entry, although its default stream is written with
    // format 0. The default stream is also not a copy of a table entry: its bitrate is 10000 where
    // the table and the stored row have 20000.
    QTest::newRow("C674W") << "C674W_IPC" << 0 << 1 << "C674WNetCamera" << "C674WNet"
                           << "3:1280x720 10..25@25/20000 3:1920x1080 10..25@25/20000"
                           << "0:1920x1080 10..25@25/10000"
                           << "0,3,1,0,56,150,0,0,628,256,421,50,128,60,8,0,0,1,0,1,0,0,1920x1080,25,20000,1920x1080";
    // The default stream allows 25 only, while the table entry of the same size runs from 10 to 30
    // and the stored row holds 30. The three columns come from different data and must be changed
    // separately.
    QTest::newRow("C074W") << "C074W_IPC" << 0 << 1 << "C074WNetCamera" << "c074wNet"
                           << "0:1920x1080 10..30@30/86000 0:3840x2160 10..30@30/86000"
                           << "0:3840x2160 25..25@25/86000"
                           << "0,0,1,0,56,150,0,0,512,256,478,50,128,50,8,0,0,2,1,0,0,0,3840x2160,30,1,3840x2160";
    QTest::newRow("T871") << "T871_IPC" << 0 << 2 << "T871NetCamera" << "t871Net"
                          << "0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000"
                          << "0:3840x2160 10..30@30/86000"
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,60,8,0,0,1,0,1,0,0,3840x2160,30,1,3840x2160";
    QTest::newRow("T544") << "T544_IPC" << 0 << 2 << "T544NetCamera" << "t544Net"
                          << "0:1920x1080 10..60@60/86000" << "0:1920x1080 10..60@60/86000"
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,2,0,0,1920x1080,60,1,1920x1080";
    // 170 is the lowest factory version that gives the new class; the row "T441 old" uses 169 to
    // pin the other side of the limit. Both classes share the model key, the capture table and the
    // stored row.
    QTest::newRow("T441 new") << "T441_IPC" << 170 << 2 << "T441NewNetCamera" << "t441Net"
                              << "0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000"
                              << "0:3840x2160 10..30@30/86000"
                              << "0,0,1,0,56,150,0,0,628,256,421,50,128,60,8,0,0,1,0,1,0,0,3840x2160,30,1,3840x2160";
    // For T545 and T542 the limit lies at 180, with 179 in the matching old rows, not at 170 as
    // for T441.
    QTest::newRow("T545 new") << "T545_IPC" << 180 << 2 << "T545NewNetCamera" << "t545Net"
                              << "0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000"
                              << "0:3840x2160 10..30@30/86000"
                              << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,2,0,0,3840x2160,30,1,3840x2160";
    QTest::newRow("T542 new") << "T542_IPC" << 180 << 2 << "T542NewNetCamera" << "t542Net"
                              << "0:1920x1080 10..30@30/86000 0:3840x2160 10..30@30/86000 "
                                 "0:4000x3000 10..30@30/86000"
                              << "0:4000x3000 10..30@30/86000"
                              << "0,0,1,0,56,150,0,0,661,256,372,50,128,50,8,0,0,2,0,2,0,0,4000x3000,30,1,4000x3000";
    QTest::newRow("V848") << "V848_IPC" << 0 << 2 << "V848NetCamera" << "v848Net"
                          << "0:1280x720 10..60@60/86000 0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000 "
                             "3:1280x720 10..60@60/30000 3:1920x1080 10..60@60/30000 3:3840x2160 10..30@30/30000"
                          << "0:3840x2160 10..30@30/86000"
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,3840x2160,30,1,3840x2160";
    QTest::newRow("V488") << "V488_IPC" << 0 << 2 << "V488NetCamera" << "v488Net"
                          << "0:1280x720 10..60@60/86000 0:1920x1080 10..60@60/86000 "
                             "3:1280x720 10..60@60/30000 3:1920x1080 10..60@60/30000"
                          << "0:1920x1080 10..60@60/86000"
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,1920x1080,60,1,1920x1080";
    QTest::newRow("V482") << "V482_IPC" << 0 << 2 << "V482NetCamera" << "v482Net"
                          << "0:1280x720 10..30@30/86000 0:1920x1080 10..30@30/86000 0:3840x2160 10..30@30/86000 "
                             "3:1280x720 10..30@30/30000 3:1920x1080 10..30@30/30000 3:3840x2160 10..30@30/30000"
                          << "0:3840x2160 10..30@30/86000"
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,3840x2160,30,1,3840x2160";
    QTest::newRow("V878") << "V878_IPC" << 0 << 1 << "V878NetCamera" << "v878Net"
                          << "0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000"
                          << "0:3840x2160 10..30@30/86000"
                          << "0,0,1,0,56,150,0,0,560,256,470,50,128,50,8,0,0,2,1,6,0,0,3840x2160,30,1,3840x2160";
    QTest::newRow("V448") << "V448_IPC" << 0 << 1 << "V448NetCamera" << "v448Net"
                          << "0:1920x1080 10..60@60/86000" << "0:1920x1080 10..60@60/86000"
                          << "0,0,1,0,56,150,0,0,490,256,369,50,128,50,8,0,0,2,1,1,0,0,1920x1080,60,1,1920x1080";
    // As with C074W, the default stream is fixed at 25 while the table and the stored row go up to
    // 30.
    QTest::newRow("V442") << "V442_IPC" << 0 << 1 << "V442NetCamera" << "v442Net"
                          << "0:1920x1080 10..30@30/86000 0:3840x2160 10..30@30/86000"
                          << "0:3840x2160 25..25@25/86000"
                          << "0,0,1,0,56,150,0,0,512,256,478,50,128,50,8,0,0,2,1,0,0,0,3840x2160,30,1,3840x2160";
    QTest::newRow("T545 old") << "T545_IPC" << 179 << 1 << "T545NetCamera" << "t545Net"
                              << "0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000"
                              << "0:3840x2160 10..30@30/86000"
                              << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,2,0,0,3840x2160,30,1,3840x2160";
    QTest::newRow("T542 old") << "T542_IPC" << 179 << 1 << "T542NetCamera" << "t542Net"
                              << "0:1920x1080 10..30@30/86000 0:3840x2160 10..30@30/86000 "
                                 "0:4000x3000 10..30@30/86000"
                              << "0:4000x3000 10..30@30/86000"
                              << "0,0,1,0,56,150,0,0,661,256,372,50,128,50,8,0,0,2,0,2,0,0,4000x3000,30,1,4000x3000";
    QTest::newRow("T441 old") << "T441_IPC" << 169 << 1 << "T441NetCamera" << "t441Net"
                              << "0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000"
                              << "0:3840x2160 10..30@30/86000"
                              << "0,0,1,0,56,150,0,0,628,256,421,50,128,60,8,0,0,1,0,1,0,0,3840x2160,30,1,3840x2160";
}

// Checks the model data twice: first on an object that never connects, so the values must come
// from the class alone, then through a login and a fill that write the default row to the
// database.
void TestSeriesNetModels::everyModel()
{
    QFETCH(QString, key);
    QFETCH(int, version);
    QFETCH(int, generation);
    QFETCH(QString, className);
    QFETCH(QString, modelKey);
    QFETCH(QString, table);
    QFETCH(QString, defaultStream);
    QFETCH(QString, row);

    const QSharedPointer<BaseCamera> bare = createCamera(key, version);
    QCOMPARE(QString::fromLatin1(bare->metaObject()->className()), className);
    QCOMPARE(bare->modelKey(), modelKey);
    QCOMPARE(modeltest::netTableText(bare->modelCapabilities()), table);
    const CameraInfo d = bare->modelDefaults();
    // The single default capability is wrapped in a one-entry map so that the same text function
    // can format it as the table.
    QCOMPARE(modeltest::netTableText({{StreamFormat(d.captureCapability.format), {d.captureCapability}}}), defaultStream);
    QCOMPARE(d.snapResolution, d.captureCapability.resolution);
    QVERIFY(d.exposure.supported && d.whiteBalance.supported && d.flipMirrorSupported);
    // The same 150 stands sixth in each expected row, so a new default has to be changed in both
    // places.
    QCOMPARE(d.exposure.time.defaultValue, 150);
    // The statement is run once per camera database key: the model text.
    QVERIFY(modeltest::freshDatabase());
    // The firmware text is 1.8.2 for every row, also for those with factory version 169 or 179.
    // The class therefore follows the number given to the factory and not this text.
    Pair p = start(key.toStdString(), "1.8.2", generation, version);
    QVERIFY(p.camera);
    CameraInfo info;
    QVERIFY(p.camera->fillCameraInfo(info));
    // The row is read without going through the application's own database code, so an error made
    // alike in its writing and reading cannot hide. The camera must have been filled first, and
    // the database emptied before that, or the newest row could belong to an earlier model.
    QCOMPARE(modeltest::newestRowBySqlite3(), key + ',' + row);
}

void TestSeriesNetModels::c674wOpensH264AndFixedRanges()
{
    // This test does not use start, because the MJPEG request has to be set before the login, and
    // start builds its own open parameters.
    const QSharedPointer<BaseCamera> camera = createCamera(QStringLiteral("C674W_IPC"), 0);
    auto sim = startCamera("127.0.0.3", m_discoveryPort, [](netsim::SimCameraConfig &c) { c.model = "C674W_IPC"; });
    CameraOpenParams params = openParams(*sim);
    params.format = StreamFormatMjpeg;
    camera->setOpenParams(params);
    QVERIFY(camera->connectCamera(params));
    // The caller asked for MJPEG and the model puts H.264 in its place, so code that reads the
    // open parameters back sees the format really used.
    QCOMPARE(camera->getOpenParams().format, int(StreamFormatH264));
    // Also the parameters a stream opening stores.
    camera->setOpenParams(params);
    QCOMPARE(camera->getOpenParams().format, int(StreamFormatH264));

    // The camera's own "image" command carries its image values.
    sim->addCommand("image", [](const json &, json &reply) {
        // Four different values, so that two fields swapped in the parsing give a failing
        // comparison.
        reply = {{"bright", 61}, {"saturation", 62}, {"contrast", 63}, {"hue", 64}};
        return 0;
    });
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(info.exposure.brightness.value, 61);
    QCOMPARE(info.saturation.value, 62);
    QCOMPARE(info.contrast.value, 63);
    QCOMPARE(info.hue.value, 64);
    // The simulator was given no such limits in this test; 333, 33 and 100 are the ranges expected
    // for this model.
    QCOMPARE(info.exposure.time.max, 333);
    QCOMPARE(info.exposure.gain.max, 33);
    QCOMPARE(info.exposure.brightness.max, 100);
    // After a fill the white balance defaults are 608, 269 and 395, not the 628, 256 and 421 of
    // this model's default row. Both sets are intended to be checked, each in its own test.
    QCOMPARE(info.whiteBalance.red.defaultValue, 608);
    QCOMPARE(info.whiteBalance.green.defaultValue, 269);
    QCOMPARE(info.whiteBalance.blue.defaultValue, 395);
    QVERIFY(!info.focus.value.supported && !info.gamma.supported && !info.sharpness.supported);
    QVERIFY(!info.powerlineFrequencySupported);
    QVERIFY(info.liveFusionSupported && info.fpsSelectable && info.bitrateSelectable);
}

void TestSeriesNetModels::c674wNetworkSettings()
{
    Pair p = start("C674W_IPC", "1.0.1", 1, 0, [](netsim::SimCameraConfig &c) { c.wifi = true; });
    QVERIFY(p.camera);
    // The cast is needed because ipInfo is reached through NetCamera and the factory returns a
    // BaseCamera. The copy is the baseline: both cases below start from it, so the camera sees no
    // differences except the fields changed here.
    IpInfo stored = static_cast<NetCamera *>(p.camera.data())->ipInfo();

    // Only the wired MAC differs: nothing is sent.
    IpInfo macOnly = stored;
    macOnly.mac = QStringLiteral("aa:bb:cc:dd:ee:ff");
    p.camera->onSetIp(macOnly);
    QVERIFY(commands(*p.sim).isEmpty());

    // A new network: the three settings in order, the password not logged.
    IpInfo changed = stored;
    changed.wirelessType = QStringLiteral("STA");
    changed.wirelessSsid = QStringLiteral("Lab-Net");
    changed.wirelessPasswd = QStringLiteral("wifi-secret-77");
    // Has to exist before the slot runs, since the slot writes its log lines during the call.
    LogCapture log;
    p.camera->onSetIp(changed);
    QCOMPARE(commands(*p.sim),
             (QStringList{QStringLiteral("set_ipv4"), QStringLiteral("set_wireless_ipv4"), QStringLiteral("set_wireless")}));
    const json wireless = lastRequest(*p.sim, "set_wireless").at("set_wireless");
    // The application keeps the type in capitals and the camera's protocol uses small letters: STA
    // goes out as sta, and c674wNetworkSettingsRead checks the way back.
    QCOMPARE(QString::fromStdString(wireless.at("type").get<std::string>()), QStringLiteral("sta"));
    QCOMPARE(QString::fromStdString(wireless.at("ssid").get<std::string>()), QStringLiteral("Lab-Net"));
    QCOMPARE(QString::fromStdString(wireless.at("passwd").get<std::string>()), QStringLiteral("wifi-secret-77"));
    // The log line joins field name and value without a separator, so the expected texts are
    // wirelessSsid directly followed by Lab-Net, and wirelessPasswd directly followed by the mask.
    QVERIFY(log.contains(QStringLiteral("wirelessSsidLab-Net")));
    QVERIFY(log.contains(QStringLiteral("wirelessPasswd***")));
    QVERIFY(!log.contains(QStringLiteral("wifi-secret-77")));
}

void TestSeriesNetModels::c674wNetworkSettingsRead()
{
    Pair p = start("C674W_IPC", "1.0.1", 1, 0, [](netsim::SimCameraConfig &c) { c.wifi = true; });
    QVERIFY(p.camera);
    p.sim->addCommand("wireless", [](const json &, json &reply) {
        reply = {{"type", "sta"}, {"net", "2.4G"}, {"ssid", "Lab"}, {"passwd", "pw"}, {"enc", "wpa2"}};
        return 0;
    });
    // The spy is read straight after the call with no event loop in between, so the signal must be
    // emitted during the slot itself. The other spies in these tests rely on the same thing.
    QSignalSpy sent(p.camera.data(), &BaseCamera::sendIpInfo);
    p.camera->onGetIpInfo();
    QCOMPARE(sent.size(), 1);
    const IpInfo info = sent.at(0).at(0).value<IpInfo>();
    QVERIFY(info.hasWireless);
    QCOMPARE(info.wirelessType, QStringLiteral("STA"));
    QCOMPARE(info.wirelessSsid, QStringLiteral("Lab"));
    QCOMPARE(info.wirelessEnc, QStringLiteral("wpa2"));
    // Reading asks for the same three groups, in the same order, as the setting commands of
    // c674wNetworkSettings.
    QCOMPARE(commands(*p.sim), (QStringList{QStringLiteral("ipv4"), QStringLiteral("wireless_ipv4"),
                                             QStringLiteral("wireless")}));

    // A reply without one member: a log line, nothing emitted.
    p.sim->setFault("ipv4", patchFault({{"gateway", nullptr}}));
    LogCapture log;
    p.camera->onGetIpInfo();
    // The spy keeps its earlier entry, so a count that is still 1 means the second call emitted
    // nothing.
    QCOMPARE(sent.size(), 1);
    QVERIFY(log.contains(QStringLiteral("onGetIpInfo failed, ")));
}

void TestSeriesNetModels::c074wFirmwareFeatures_data()
{
    QTest::addColumn<QString>("swVer");
    QTest::addColumn<bool>("newer");
    // 1.0.1 and 1.0.2 are neighbouring versions on the two sides of the limit, so a comparison
    // that is off by one fails in one of the rows.
    QTest::newRow("101") << "1.0.1" << false;
    QTest::newRow("102") << "1.0.2" << true;
}

void TestSeriesNetModels::c074wFirmwareFeatures()
{
    QFETCH(QString, swVer);
    QFETCH(bool, newer);
    Pair p = start("C074W_IPC", swVer.toStdString(), 1, 0);
    QVERIFY(p.camera);
    const CameraInfo info = filled(p);
    QCOMPARE(info.sceneSupported, newer);
    QCOMPARE(info.cacLevel.supported, newer);
    QCOMPARE(info.sceneModeAvailable[DisplayModeHighDynamic], newer);
    QCOMPARE(info.sceneModeAvailable[DisplayModeMetallography], newer);
    QVERIFY(!info.sceneModeAvailable[DisplayModePreviousDefault]);
    // Newer firmware offers the CAC level in place of the plain CAC switch. For the older one the
    // test leaves the switch open.
    if (newer)
        QVERIFY(!info.cacSupported);
    QVERIFY(info.drc.supported && info.gamma.supported && info.powerlineFrequencySupported);
    QVERIFY(!info.focus.value.supported && !info.zoom.supported);
    // The stream description offers H.264 too; this model drops it.
    QVERIFY(info.captureCapabilities.count(StreamFormatH264) == 0);
    QVERIFY(info.captureCapabilities.count(StreamFormatMjpeg) == 1);

    // A scene change: the command, the DRC default, the announcement.
    QSignalSpy drc(p.camera.data(), &BaseCamera::sendDRCValue);
    QSignalSpy level(p.camera.data(), &BaseCamera::sendCACLevel);
    CameraInfo state = p.camera->getCameraInfo();
    // The stored scene is set to another one first, so that the slot sees a real change.
    // t441FirstGeneration shows that choosing the stored scene again can send nothing.
    state.sceneMode = DisplayModeIndustry;
    p.camera->setCameraInfo(state);
    p.camera->onSetSceneMode(DisplayModeMonocular, true);
    // Comparing the dumped text also catches extra members. The order is stable because the JSON
    // library sorts object keys by name, not by insertion; Monocular goes out as mode 3.
    QCOMPARE(QString::fromStdString(lastRequest(*p.sim, "set_img_mode").dump()),
             QStringLiteral(R"({"cmd":"set_img_mode","set_img_mode":{"chnn":0,"mode":3}})"));
    // The scene brings its own DRC default. The new 40 is stored and is also the value the signal
    // carries, so a listener need not read the info again.
    QCOMPARE(p.camera->getCameraInfo().drc.defaultValue, 40);
    QCOMPARE(drc.size(), 1);
    QCOMPARE(drc.at(0).at(0).toInt(), 40);
    QCOMPARE(level.size(), 1);
}

void TestSeriesNetModels::t441FirmwareFeatures_data()
{
    QTest::addColumn<QString>("swVer");
    QTest::addColumn<bool>("drcCac");
    QTest::addColumn<bool>("cacSwitch");
    QTest::addColumn<bool>("cacLevel");
    QTest::addColumn<bool>("scene5");
    // The three rows cover three steps: 1.6.9 has none of these features, 1.7.0 adds DRC, scenes
    // and the CAC switch, and 1.7.4 replaces the switch with the CAC level and adds the high
    // dynamic scene.
    QTest::newRow("169") << "1.6.9" << false << false << false << false;
    QTest::newRow("170") << "1.7.0" << true << true << false << false;
    QTest::newRow("174") << "1.7.4" << true << false << true << true;
}

void TestSeriesNetModels::t441FirmwareFeatures()
{
    QFETCH(QString, swVer);
    QFETCH(bool, drcCac);
    QFETCH(bool, cacSwitch);
    QFETCH(bool, cacLevel);
    QFETCH(bool, scene5);
    // The factory version stays at 170 even for firmware 1.6.9, so each row tests the new class
    // and the differences come from the firmware text alone.
    Pair p = start("T441_IPC", swVer.toStdString(), 2, 170);
    QVERIFY(p.camera);
    const CameraInfo info = filled(p);
    QCOMPARE(info.drc.supported, drcCac);
    QCOMPARE(info.cacSupported, cacSwitch);
    QCOMPARE(info.cacLevel.supported, cacLevel);
    QCOMPARE(info.sceneSupported, drcCac);
    QCOMPARE(info.sceneModeAvailable[DisplayModeMonocular], drcCac);
    QCOMPARE(info.sceneModeAvailable[DisplayModeHighDynamic], scene5);
    QCOMPARE(info.contrastEnhancement.supported, drcCac);
    QCOMPARE(info.exposure.timeUnit == 2, drcCac);
    QVERIFY(!info.focus.value.supported && info.whiteBalance.temperature.supported && !info.formatSelectable);

    // Scene defaults for modes 0 to 3 only.
    CameraInfo defaults;
    // -1 marks the field as untouched. It survives the first call, which shows that the mode has
    // no defaults of its own, and the second call then overwrites it with 150.
    defaults.drc.defaultValue = -1;
    p.camera->applySceneMode(defaults, DisplayModePreviousDefault);
    QCOMPARE(defaults.drc.defaultValue, -1);
    p.camera->applySceneMode(defaults, DisplayModeMetallography);
    QCOMPARE(defaults.drc.defaultValue, 150);
    QCOMPARE(defaults.exposure.brightness.defaultValue, 56);

    // The CAC switch and the DRC go out with their groups.
    p.camera->onSetCACStatus(!p.camera->getCameraInfo().cac);
    p.camera->onSetDRCValue(p.camera->getCameraInfo().drc.value + 1);
    QCOMPARE(commands(*p.sim), (QStringList{QStringLiteral("set_image_bool"), QStringLiteral("set_image_value")}));
}

void TestSeriesNetModels::t545FirmwareFeatures_data()
{
    QTest::addColumn<QString>("swVer");
    QTest::addColumn<bool>("unit");
    QTest::addColumn<bool>("scene");
    QTest::addColumn<bool>("regions");
    // The features arrive in two steps above 1.8.0: scenes with 1.8.1, then gamma mode, exposure
    // region and contrast enhancement with 2.0.0. The time unit is 2 in all three rows.
    QTest::newRow("180") << "1.8.0" << true << false << false;
    QTest::newRow("181") << "1.8.1" << true << true << false;
    QTest::newRow("200") << "2.0.0" << true << true << true;
}

void TestSeriesNetModels::t545FirmwareFeatures()
{
    QFETCH(QString, swVer);
    QFETCH(bool, unit);
    QFETCH(bool, scene);
    QFETCH(bool, regions);
    Pair p = start("T545_IPC", swVer.toStdString(), 2, 180, [](netsim::SimCameraConfig &c) {
        // The numbers 5 to 8 are unlike the expected 800 and 200, so a region copied from the
        // switched-off camera state would be noticed.
        c.state["exposure_region"] = {{"enable", false}, {"x", 5}, {"y", 6}, {"width", 7}, {"height", 8}};
    });
    QVERIFY(p.camera);
    const CameraInfo info = filled(p);
    QCOMPARE(info.exposure.timeUnit == 2, unit);
    QCOMPARE(info.sceneSupported, scene);
    QCOMPARE(info.sceneModeAvailable[DisplayModePreviousDefault], scene);
    QVERIFY(!info.sceneModeAvailable[DisplayModeHighDynamic]);
    QCOMPARE(info.gammaModeSupported, regions);
    // The simulated camera reports enable as false, yet the info shows true from 2.0.0 on. The
    // member here tells whether the firmware has the region and not whether it is switched on.
    QCOMPARE(info.exposure.region.enable, regions);
    QCOMPARE(info.contrastEnhancement.supported, regions);
    if (regions) {
        // A region the camera has switched off is shown at the default place.
        QCOMPARE(info.exposure.region.x, 800);
        QCOMPARE(info.exposure.region.y, 800);
        QCOMPARE(info.exposure.region.width, 200);
        QCOMPARE(info.exposure.region.height, 200);
    }
}

void TestSeriesNetModels::t871Slots()
{
    Pair p = start("T871_IPC", "1.8.2", 2, 0);
    QVERIFY(p.camera);
    filled(p);
    QVERIFY(!p.camera->isUpgradeSupported());
    CameraInfo state = p.camera->getCameraInfo();
    // In automatic white balance the slot must send nothing. The same call with the same 5100 is
    // repeated in manual mode, so the mode is the only difference between the two results.
    state.whiteBalance.mode = WbModeAuto;
    p.camera->setCameraInfo(state);
    p.camera->onSetWBTemperatureValue(5100);
    QVERIFY(commands(*p.sim).isEmpty());
    state.whiteBalance.mode = WbModeManual;
    p.camera->setCameraInfo(state);
    QSignalSpy red(p.camera.data(), &BaseCamera::sendWbRedValue);
    p.camera->onSetWBTemperatureValue(5100);
    const QStringList sent = commands(*p.sim);
    // The emptiness test must come first, because first() may not be called on an empty list. Only
    // the start of the name is compared, so a longer command name with this prefix also passes.
    QVERIFY2(!sent.isEmpty() && sent.first().startsWith(QLatin1String("set_white_balance")), qPrintable(sent.join(',')));
    // A colour temperature set by hand also changes the red value, and listeners are told once.
    QCOMPARE(red.size(), 1);
}

void TestSeriesNetModels::t545SharedSlots()
{
    Pair p = start("T545_IPC", "2.0.0", 2, 200);
    QVERIFY(p.camera);
    filled(p);
    CameraInfo state = p.camera->getCameraInfo();
    state.sceneMode = DisplayModeIndustry;
    p.camera->setCameraInfo(state);
    p.camera->onSetSceneMode(DisplayModeMonocular, false);
    QCOMPARE(p.camera->getCameraInfo().sceneMode, int(DisplayModeMonocular));
    QVERIFY(!commands(*p.sim).isEmpty());

    // Two exposure-region changes within the period: one request.
    qint64 now = 0;
    // The clock reads the local variable by reference, so assigning to now moves the time without
    // waiting. At 300 the period has passed, and pollRegions sends what was held back.
    p.camera->setRegionClock([&now] { return now; });
    p.sim->clearRequests();
    p.camera->onSetExpRegion(true, true, 100, 100, 200, 200);
    p.camera->onSetExpRegion(true, true, 300, 100, 200, 200);
    now = 300;
    p.camera->pollRegions();
    // The list is filtered by name so that other commands do not disturb the count.
    const QStringList sent = commands(*p.sim).filter(QStringLiteral("exposure_region"));
    QCOMPARE(sent.size(), 1);
}

void TestSeriesNetModels::v848Info_data()
{
    QTest::addColumn<QString>("swVer");
    QTest::addColumn<bool>("tof");
    // The distance sensor is reported from firmware 1.1.0 on; its numbers are compared only in
    // that row.
    QTest::newRow("109") << "1.0.9" << false;
    QTest::newRow("110") << "1.1.0" << true;
}

void TestSeriesNetModels::v848Info()
{
    QFETCH(QString, swVer);
    QFETCH(bool, tof);
    // The simulated V848 lens: optical 0..150 at its end, digital 50 of 100.
    Pair p = start("V848_IPC", swVer.toStdString(), 2, 0);
    QVERIFY(p.camera);
    const CameraInfo info = filled(p);
    QCOMPARE(info.tofSupported, tof);
    if (tof) {
        QCOMPARE(info.tofDistance, 120);
        QCOMPARE(info.tofAuxiliaryHigh, 240);
    }
    QCOMPARE(info.zoom.max, 150);
    QCOMPARE(info.zoom.value, 150);
    QCOMPARE(info.dzoom.value, 50);
    QCOMPARE(info.dzoom.max, 100);
    // The scale follows from 50 / 100 * 20 = 10.
    QCOMPARE(info.dzoom.uiValue, 10); // 50 of 100: 10 on the 0..20 scale
    QCOMPARE(int(info.zoomSegments.size()), 2);
    QCOMPARE(info.zoomSegments[0].endRatio, 14.0);
    // The last segment ends at 150, the same as the optical maximum checked above, so the segments
    // cover the range to its end.
    QCOMPARE(info.zoomSegments[1].upper, 150);
    QCOMPARE(info.zoomSegments[1].endRatio, 34.0);
    QVERIFY(info.focus.value.supported && info.focus.onceSupported && info.focus.speed.supported);
    QVERIFY(!info.focus.absolute);
    QVERIFY(info.defogSupported && !info.liveFusionSupported && !info.motorCenterSupported);
    QCOMPARE(info.focus.regionVersion, 2);
}

void TestSeriesNetModels::v848FocusSlots()
{
    Pair p = start("V848_IPC", "1.1.0", 2, 0);
    QVERIFY(p.camera);
    filled(p);
    CameraInfo state = p.camera->getCameraInfo();
    // Stepping and once focus are refused in automatic mode with a log line each. The empty
    // command list afterwards shows that the refusal comes before any request.
    state.focus.mode = FocusModeAuto;
    p.camera->setCameraInfo(state);
    {
        LogCapture log;
        p.camera->onSetFocusAdd();
        QVERIFY(log.contains(QStringLiteral("New net camera, current mode can not change focus value.")));
        p.camera->onSetFocusOnce();
        QVERIFY(log.contains(QStringLiteral("Net camera, current mode can not trigger once focus.")));
    }
    QVERIFY(commands(*p.sim).isEmpty());

    // Manual mode reads the position; steps then go out as relative moves.
    QSignalSpy value(p.camera.data(), &BaseCamera::sendFocusValue);
    // The mode change has to come before the steps below, which the camera refuses in automatic
    // mode. Its own reading reports the position once.
    p.camera->onSetFocusMode(FocusModeManual, true);
    QCOMPARE(value.size(), 1);
    p.camera->onSetFocusSub();
    QCOMPARE(QString::fromStdString(lastRequest(*p.sim, "set_focus_relative").dump()),
             QStringLiteral(R"({"cmd":"set_focus_relative","set_focus_relative":{"chnn":0,"relative":-1}})"));
    p.camera->onSetFocusSpeed(7);
    // The speed does not travel alone: the same request repeats the focus mode, where 1 is manual.
    // A wrong stored mode would therefore change the camera's mode along with the speed.
    QCOMPARE(lastRequest(*p.sim, "set_focus").at("set_focus").at("focus_speed").get<int>(), 7);
    QCOMPARE(lastRequest(*p.sim, "set_focus").at("set_focus").at("focus_mode").get<int>(), 1);

    // Two region changes within the period: one request with the second.
    qint64 now = 0;
    p.camera->setRegionClock([&now] { return now; });
    p.sim->clearRequests();
    // Starting from the stored region keeps its other members valid; only the switch and x are
    // changed.
    CameraControlRegion region = p.camera->getCameraInfo().focus.regionV2;
    region.check = true;
    region.x = 100;
    p.camera->onSetFocusRegionV2(region);
    region.x = 200;
    p.camera->onSetFocusRegionV2(region);
    now = 300;
    p.camera->pollRegions();
    const QStringList sent = commands(*p.sim);
    QCOMPARE(sent.size(), 1);
    // The command name is taken from the request itself and used again as the key of its body.
    // Reading the first entry is allowed because the size was compared with 1 before. The x of 200
    // shows that the later change replaced the earlier one.
    QCOMPARE(lastRequest(*p.sim, sent.first().toStdString()).at(sent.first().toStdString()).at("roi_x").get<int>(), 200);
}

void TestSeriesNetModels::v848ZoomAndDefog()
{
    Pair p = start("V848_IPC", "1.1.0", 2, 0);
    QVERIFY(p.camera);
    filled(p);
    // Optical and digital zoom share one request, so the stored digital value 50 goes out with the
    // new optical 25. This is why the info must have been filled first.
    p.camera->onSetZoomValue(25);
    QCOMPARE(QString::fromStdString(lastRequest(*p.sim, "set_zoom").dump()),
             QStringLiteral(R"({"cmd":"set_zoom","set_zoom":{"chnn":0,"dzoom_value":50,"ezoom_mode":1,)"
                            R"("ezoom_speed":4,"ezoom_value":25}})"));
    p.camera->onSetDZoomValue(5);
    QCOMPARE(lastRequest(*p.sim, "set_zoom").at("set_zoom").at("dzoom_value").get<int>(), 5);
    // The optical value is still 25 because the previous call stored it. Exchanging the two calls
    // would change the expected numbers.
    QCOMPARE(lastRequest(*p.sim, "set_zoom").at("set_zoom").at("ezoom_value").get<int>(), 25);
    p.camera->onSetZoomRelativeValue(1);
    // The mode member tells the two kinds of move apart: 1 for a position, as in the first
    // request, and 2 for a relative step.
    QCOMPARE(lastRequest(*p.sim, "set_zoom").at("set_zoom").at("ezoom_mode").get<int>(), 2);
    QCOMPARE(p.camera->getCameraInfo().zoom.value, 25); // a relative move stores nothing

    p.camera->onSetDefogStatus(!p.camera->getCameraInfo().defog);
    QVERIFY(commands(*p.sim).contains(QStringLiteral("set_motor_demist")));
    QSignalSpy distance(p.camera.data(), &BaseCamera::sendTofDistance);
    p.camera->onGetTofDistance();
    QCOMPARE(distance.size(), 1);
    QCOMPARE(distance.at(0).at(0).toInt(), 120);
}

void TestSeriesNetModels::v878StreamDescription_data()
{
    QTest::addColumn<QString>("range"); // the stream description's "range"
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("bitrates");

    // Four sizes lead to two table entries. 1080*1920 has the same number of pixels as 1920*1080
    // and adds no entry, and 640 has no second number and adds none either.
    const char *sizes = R"("wh": ["1920*1080", "1080*1920", "3840*2160", "640"])";
    // Without MJPEG in the format list the description is not applied, which shows in the bitrate
    // list: the model's own table has the single value 86000 instead of nine steps.
    QTest::newRow("h264 only: table kept")
        << QStringLiteral(R"({"fmt": ["h264"], %1, "frame_rate": {"max": 60}, "bitrate": {"max": 86000}})").arg(sizes)
        << "0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000" << "86000";
    // The camera allows 60 for both sizes, but 3840x2160 stays at 30, so the description can lower
    // the model's rates and not raise them.
    QTest::newRow("sizes by pixel count")
        << QStringLiteral(R"({"fmt": ["mjpeg", "h264"], %1, "frame_rate": {"max": 60}, "bitrate": {"max": 86000}})")
               .arg(sizes)
        << "0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000"
        << "10000,15000,20000,30000,40000,50000,60000,70000,86000";
    // 25 is below both the 60 and the 30 of the model, so both entries end at 25.
    QTest::newRow("rate max 25")
        << QStringLiteral(R"({"fmt": ["mjpeg"], %1, "frame_rate": {"max": 25}, "bitrate": {"max": 86000}})").arg(sizes)
        << "0:1920x1080 10..25@25/86000 0:3840x2160 10..25@25/86000"
        << "10000,15000,20000,30000,40000,50000,60000,70000,86000";
    // 80000 is not one of the steps. The list stops at the highest step below it, and that 70000
    // becomes the bitrate of both entries.
    QTest::newRow("bitrate max 80000")
        << QStringLiteral(R"({"fmt": ["mjpeg"], %1, "frame_rate": {"max": 60}, "bitrate": {"max": 80000}})").arg(sizes)
        << "0:1920x1080 10..60@60/70000 0:3840x2160 10..30@30/70000"
        << "10000,15000,20000,30000,40000,50000,60000,70000";
    // A rate maximum below every listed rate: no rate listed, the camera's
    // maximum is the current one.
    QTest::newRow("rate max below every rate")
        << QStringLiteral(R"({"fmt": ["mjpeg"], %1, "frame_rate": {"max": 5}, "bitrate": {"max": 86000}})").arg(sizes)
        << "0:1920x1080 none..none@5/86000 0:3840x2160 none..none@5/86000" << "10000,15000,20000,30000,40000,50000,60000,70000,86000";
    // The 7 is not a text, and one bad member is enough to drop the whole description, although
    // mjpeg itself could be read.
    QTest::newRow("broken description: table kept")
        << QStringLiteral(R"({"fmt": ["mjpeg", 7], %1, "frame_rate": {"max": 60}, "bitrate": {"max": 86000}})").arg(sizes)
        << "0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000" << "86000";
}

void TestSeriesNetModels::v878StreamDescription()
{
    QFETCH(QString, range);
    QFETCH(QString, table);
    QFETCH(QString, bitrates);
    // Each row's camera is new to the settings database.
    QVERIFY(modeltest::freshDatabase());
    // From 1.3.6 on the ranges and the capture table come from the camera.
    Pair p = start("V878_IPC", "1.3.6", 1, 0, [&](netsim::SimCameraConfig &c) {
        // Only the range member is replaced; the rest of the simulated stream state stays as it
        // was. The state is edited before the camera logs in.
        c.state["stream"]["range"] = json::parse(range.toStdString());
    });
    QVERIFY(p.camera);
    const CameraInfo info = filled(p);
    QCOMPARE(modeltest::netTableText(info.captureCapabilities), table);
    QStringList listed;
    for (int b : info.captureCapabilities.at(StreamFormatMjpeg).front().bitrateList)
        listed << QString::number(b);
    QCOMPARE(listed.join(','), bitrates);
    // This search depends on the exact spacing in the row's JSON text. It selects the row with the
    // maximum of 25, where the rate lists differ by size: 20 is listed for 3840x2160 and not for
    // 1920x1080.
    if (range.contains(QLatin1String("\"max\": 25"))) {
        QCOMPARE(info.captureCapabilities.at(StreamFormatMjpeg)[0].fpsList, (std::vector<int>{10, 15, 25}));
        QCOMPARE(info.captureCapabilities.at(StreamFormatMjpeg)[1].fpsList, (std::vector<int>{10, 15, 20, 25}));
    }
}

void TestSeriesNetModels::v878ZoomSplit()
{
    // The camera reports one zoom number and the model splits it at 144: 170 gives 144 optical and
    // 26 digital, while 100 stays below the limit and leaves 0 digital.
    for (const auto &[zoom, optical, digital] : {std::make_tuple(170, 144, 26), std::make_tuple(100, 100, 0)}) {
        // The init capture is needed because C++17 does not let a lambda capture a structured
        // binding directly.
        Pair p = start("V878_IPC", "1.2.1", 1, 0, [zoom = zoom](netsim::SimCameraConfig &c) {
            c.state["image"]["ezoom_value"] = zoom;
        });
        QVERIFY(p.camera);
        const CameraInfo info = filled(p);
        QCOMPARE(info.zoom.value, optical);
        QCOMPARE(info.dzoom.value, digital);
        QCOMPARE(info.zoom.max, 144);
        QCOMPARE(info.dzoom.max, 30); // without the device's ranges
        QVERIFY(!info.dzoom.uiMapped); // the 0..20 scale is for 56 steps only
        // Dividing by 30.0 keeps the fraction: 26 / 30 * 20 is 17.33 and rounds to 17. For 0 the
        // result is 0.
        QCOMPARE(info.dzoom.uiValue, qRound(digital / 30.0 * 20));
        QVERIFY(info.focus.region.legacy);
        QCOMPARE(info.whiteBalance.red.defaultValue, 560);
        QCOMPARE(info.gamma.defaultValue, 6);
        QCOMPARE(int(info.zoomSegments.size()), 2);
        QCOMPARE(info.zoomSegments[1].endRatio, 28.0);
        QSignalSpy zoomReports(p.camera.data(), &BaseCamera::sendZoomValue);
        QSignalSpy digitalReports(p.camera.data(), &BaseCamera::sendDZoomValue);
        p.camera->onGetZoomValue();
        p.camera->onGetDZoomValue();
        QCOMPARE(zoomReports.size(), 1);
        QCOMPARE(zoomReports.at(0).at(0).toInt(), optical);
        // With no digital part the slot emits nothing, so a listener cannot expect an answer to
        // each request.
        QCOMPARE(digitalReports.size(), digital > 0 ? 1 : 0);
        if (digital > 0)
            QCOMPARE(digitalReports.at(0).at(0).toInt(), digital);
    }
}

void TestSeriesNetModels::v878ImageRequest()
{
    Pair p = start("V878_IPC", "1.2.1", 1, 0);
    QVERIFY(p.camera);
    filled(p);
    CameraInfo state = p.camera->getCameraInfo();
    // The hue request carries the whole image group. These values are chosen to show what happens
    // to the focus and zoom members that travel along with it.
    state.focus.mode = FocusModeOnce;
    state.focus.value.value = 9;
    state.zoom.value = 140;
    state.dzoom.value = 6;
    state.hue.value = 10;
    p.camera->setCameraInfo(state);
    p.camera->onSetHueValue(11);
    const json image = lastRequest(*p.sim, "set_image").at("set_image");
    QCOMPARE(image.at("hue").get<int>(), 11);
    // The stored once mode goes out as manual and the stored 9 as 0. A change of hue must not
    // start another focus run or move the lens.
    QCOMPARE(image.at("focus_mode").get<int>(), 1);
    QCOMPARE(image.at("focus_value").get<int>(), 0);
    // The two zoom parts are added again for the wire: 140 + 6 = 146, the reverse of the split
    // checked in v878ZoomSplit.
    QCOMPARE(image.at("ezoom_value").get<int>(), 146);
    // The stored mode changes as well. The focus step further down relies on it, since it expects
    // manual mode.
    QCOMPARE(p.camera->getCameraInfo().focus.mode, int(FocusModeManual));

    // Brightness only in automatic exposure.
    state = p.camera->getCameraInfo();
    // Only the exposure mode differs from the fresh copy, so the refusal below is due to the mode;
    // the value itself is a real change by 1.
    state.exposure.mode = ExposureModeManual;
    p.camera->setCameraInfo(state);
    p.sim->clearRequests();
    LogCapture log;
    p.camera->onSetExpCompValue(state.exposure.brightness.value + 1);
    QVERIFY(commands(*p.sim).isEmpty());
    QVERIFY(log.contains(QStringLiteral("Bright can only be modified in auto mode!")));

    // Focus steps in manual mode go out as step 1 or -1.
    p.camera->onSetFocusSub();
    // This model has the step inside set_image, where V848 uses its own command
    // set_focus_relative. Here focus_value is a direction and not a position.
    QCOMPARE(lastRequest(*p.sim, "set_image").at("set_image").at("focus_value").get<int>(), -1);

    // The focus grid's switch goes out with the stored cell.
    p.sim->clearRequests();
    p.camera->onSetFocusRegionStatus(!p.camera->getCameraInfo().focus.region.check);
    QCOMPARE(commands(*p.sim).filter(QStringLiteral("roi")).size(), 1);
}

void TestSeriesNetModels::t441FirstGeneration_data()
{
    QTest::addColumn<QString>("swVer");
    QTest::addColumn<bool>("modelDefaults");
    // Firmware below 1.6.0 keeps the model's white balance defaults; from 1.6.0 on they are no
    // longer the model's pair.
    QTest::newRow("159") << "1.5.9" << true;
    QTest::newRow("160") << "1.6.0" << false;
}

void TestSeriesNetModels::t441FirstGeneration()
{
    QFETCH(QString, swVer);
    QFETCH(bool, modelDefaults);
    // Both rows use the same model key, so a default row left by the first could otherwise be
    // found by the second.
    QVERIFY(modeltest::freshDatabase());
    Pair p = start("T441_IPC", swVer.toStdString(), 1, 169, [](netsim::SimCameraConfig &c) {
        // None of these values equals the model's 628 or 421, so the two sources can be told
        // apart.
        c.state["default_img_awb"] = {{"r", 700}, {"gb", 300}, {"gr", 300}, {"b", 500}};
    });
    QVERIFY(p.camera);
    const CameraInfo info = filled(p);
    // For 1.6.0 this demands only that red and blue are not both the model's values; it does not
    // compare them with the 700 and 500 set above.
    QCOMPARE(info.whiteBalance.red.defaultValue == 628 && info.whiteBalance.blue.defaultValue == 421, modelDefaults);
    QVERIFY(!info.focus.value.supported && !info.focus.onceSupported);
    QVERIFY(info.gamma.supported && info.liveStitchingSupported);
    // The model's own table, whatever the camera's stream description says.
    QCOMPARE(modeltest::netTableText(info.captureCapabilities), QStringLiteral("0:1920x1080 10..60@60/86000 0:3840x2160 10..30@30/86000"));

    CameraInfo state = p.camera->getCameraInfo();
    // The scene starts as Biology so that Industry is a change. The scene sets new contrast and
    // gamma defaults, 55 and 3, and each is announced once.
    state.sceneMode = DisplayModeBiology;
    p.camera->setCameraInfo(state);
    QSignalSpy gamma(p.camera.data(), &BaseCamera::sendGammaValue);
    QSignalSpy contrast(p.camera.data(), &BaseCamera::sendContrastValue);
    p.camera->onSetSceneMode(DisplayModeIndustry, false);
    QCOMPARE(p.camera->getCameraInfo().contrast.defaultValue, 55);
    QCOMPARE(p.camera->getCameraInfo().gamma.defaultValue, 3);
    QCOMPARE(QString::fromStdString(lastRequest(*p.sim, "set_img_mode").dump()),
             QStringLiteral(R"({"cmd":"set_img_mode","set_img_mode":{"chnn":0,"mode":1}})"));
    QCOMPARE(gamma.size(), 1);
    QCOMPARE(contrast.size(), 1);
    p.sim->clearRequests();
    // Industry is already stored by the call above, so the repeated choice sends nothing, even
    // with the second argument changed to true.
    p.camera->onSetSceneMode(DisplayModeIndustry, true);
    QVERIFY(commands(*p.sim).isEmpty());
}

void TestSeriesNetModels::t545FirstGeneration()
{
    // Factory version 179 gives the older T545 class. Its camera keeps CAC and DRC as separate
    // state objects, each with a member of the same name inside.
    Pair p = start("T545_IPC", "1.7.9", 1, 179, [](netsim::SimCameraConfig &c) {
        c.state["cac"] = {{"cac", true}};
        c.state["drc"] = {{"drc", 77}};
    });
    QVERIFY(p.camera);
    const CameraInfo info = filled(p);
    QVERIFY(!info.focus.value.supported);
    QVERIFY(info.cacSupported && info.cac);
    QVERIFY(info.drc.supported);
    // 77 is set in the simulated state above, so this shows that the value was read from the
    // camera and is not a default.
    QCOMPARE(info.drc.value, 77);
    QVERIFY(info.liveFusionSupported && info.powerlineFrequencySupported && info.gamma.supported);
}

// Runs the tests with a QCoreApplication, so no display is needed; code that requires widgets or
// other GUI classes could not be tested with this main.
QTEST_GUILESS_MAIN(TestSeriesNetModels)
#include "test_series_net_models.moc"
