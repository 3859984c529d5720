// The Qe971 network camera against the simulated network camera: the class
// the factory builds for its model key, its model data, its default row read
// back with sqlite3, the camera information it reports, and its scene modes
// as the JSON requests and replies at the simulated camera carry them.
#include <QtTest>

#include "ModelTestSupport.h"
#include "NetCameraTestSupport.h"
#include "camera/models/Qe971NetCamera.h"

using namespace nettest;

// All tests share one simulated camera and one database. Each test that talks to the device logs
// in a camera object of its own through loggedIn(), and init() removes what the previous test left
// at the device.
class TestQe971NetCamera : public QObject
{
    Q_OBJECT

private slots:
    // The SDK comes first because the simulated camera needs the port it returns.
    void initTestCase()
    {
        const int port = startSdkForTests();
        m_sim = startCamera("127.0.0.2", port, [](netsim::SimCameraConfig &c) {
            // The same text is the key given to createCamera() and the start of the database row
            // that fillReportsTheModel() expects.
            c.model = "QE971_IPC";
            // Reported as firmware version 101 in fillReportsTheModel(), which is above the range
            // and upgrade gates of 100 in modelData().
            c.swVer = "1.0.1";
        });
        QVERIFY(modeltest::freshDatabase());
    }
    // The tests hold their cameras in local pointers, so none is left when the SDK stops.
    void cleanupTestCase()
    {
        SettingDB::instance()->close();
        NetCamera::stopNetworkSdk();
        m_sim.reset();
    }
    void init()
    {
        // A patched img_mode reply set by one test or row could otherwise still apply in the next.
        m_sim->clearFaults();
        m_sim->clearRequests();
    }

    void modelData();
    void fillReportsTheModel();
    void sceneModeSent_data();
    void sceneModeSent();
    void sceneModeRead_data();
    void sceneModeRead();
    void unreadableSceneIsTheDefault();

private:
    // Returns null when the connection fails, so callers must verify the pointer before using it.
    // The check is left to them because QVERIFY returns without a value and cannot be used in a
    // function that has a result.
    QSharedPointer<BaseCamera> loggedIn()
    {
        QSharedPointer<BaseCamera> camera = createCamera(QStringLiteral("QE971_IPC"), 0);
        if (!camera->connectCamera(openParams(*m_sim)))
            return {};
        // Removes the login's own requests, so a test finds only what it caused itself.
        m_sim->clearRequests();
        return camera;
    }

    std::unique_ptr<netsim::SimNetCamera> m_sim;
};

// Never connects, so everything checked here comes from the camera class and not from the device.
void TestQe971NetCamera::modelData()
{
    const QSharedPointer<BaseCamera> camera = createCamera(QStringLiteral("QE971_IPC"), 0);
    QVERIFY(qobject_cast<Qe971NetCamera *>(camera.data()));
    QCOMPARE(camera->modelKey(), QStringLiteral("qe971Net"));
    const BaseCamera::VersionGates gates = camera->versionGates();
    QCOMPARE(gates.range, 100);
    QCOMPARE(gates.upgrade, 100);
    QCOMPARE(gates.gammaMode, BaseCamera::kNoVersionGate);

    const CaptureCapabilityMap table = camera->modelCapabilities();
    QCOMPARE(int(table.size()), 1);
    const std::vector<CaptureCapability> &mjpeg = table.at(StreamFormatMjpeg);
    // Checked before the entries are indexed, as reading mjpeg[1] from a shorter vector would be
    // undefined.
    QCOMPARE(int(mjpeg.size()), 2);
    QCOMPARE(mjpeg[0].resolution, CameraResolution(1920, 1080));
    // The extra parentheses keep the commas of the list from splitting the macro's arguments. The
    // one-element bitrate list further down does not need them.
    QCOMPARE(mjpeg[0].fpsList, (std::vector<int>{10, 15, 25, 30, 45, 50, 60}));
    QCOMPARE(mjpeg[0].curFps, 60);
    QCOMPARE(mjpeg[1].resolution, CameraResolution(3840, 2160));
    QCOMPARE(mjpeg[1].fpsList, (std::vector<int>{10, 15, 20, 25, 30}));
    QCOMPARE(mjpeg[1].curFps, 30);
    for (const CaptureCapability &c : mjpeg) {
        QCOMPARE(c.bitrateList, std::vector<int>{86000});
        QCOMPARE(c.curBitrate, 86000);
    }

    const CameraInfo d = camera->modelDefaults();
    QCOMPARE(d.captureCapability.resolution, CameraResolution(3840, 2160));
    QCOMPARE(d.captureCapability.curFps, 30);
    QCOMPARE(d.snapResolution, CameraResolution(3840, 2160));
    QVERIFY(!d.focus.value.supported);
    QCOMPARE(d.exposure.time.defaultValue, 150);
    QCOMPARE(d.whiteBalance.mode, int(WbModeManual));
    // Joined into one string, so a failure shows all three values at once. These defaults are not
    // the numbers in the row text below, which has 628,256,421, so the two must not be aligned
    // with each other.
    QCOMPARE(QStringLiteral("%1,%2,%3")
                 .arg(d.whiteBalance.red.defaultValue)
                 .arg(d.whiteBalance.green.defaultValue)
                 .arg(d.whiteBalance.blue.defaultValue),
             QStringLiteral("513,256,456"));
    QCOMPARE(d.saturation.defaultValue, 128);
    QVERIFY(d.drc.supported && d.cacLevel.supported && d.flipMirrorSupported && d.powerlineFrequencySupported);
    // Pins only the value list at the end of the statement. The '%1' is still open here;
    // fillReportsTheModel() finds QE971_IPC in its place.
    QVERIFY(camera->defaultRowSql().endsWith(
        QLatin1String("('%1',0,0,1,0,56,150,0,0,628,256,421,50,128,60,8,0,0,1,0,1,0,0,'3840x2160',30,1,'3840x2160')")));
}

void TestQe971NetCamera::fillReportsTheModel()
{
    const QSharedPointer<BaseCamera> camera = loggedIn();
    QVERIFY(camera);
    QCOMPARE(camera->getUniqueName(), QStringLiteral("QE971_IPC"));
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    // The network key is the whole model text, bound into the insert.
    QCOMPARE(
        modeltest::newestRowBySqlite3(),
        QStringLiteral("QE971_IPC,0,0,1,0,56,150,0,0,628,256,421,50,128,60,8,0,0,1,0,1,0,0,3840x2160,30,1,3840x2160"));
    QCOMPARE(info.firmwareVersion, 101);
    QVERIFY(!info.focus.value.supported);
    QVERIFY(!info.focus.manualSupported && !info.focus.onceSupported);
    QVERIFY(!info.gamma.supported);
    // Separate from cacLevel.supported, which the next line expects to be true for the same
    // camera.
    QVERIFY(!info.cacSupported);
    QVERIFY(info.cacLevel.supported && info.contrastEnhancement.supported && info.drc.supported);
    // Values and ranges as the simulated camera holds them.
    QCOMPARE(info.cacLevel.value, 2);
    QCOMPARE(info.cacLevel.max, 7);
    QCOMPARE(info.contrastEnhancement.max, 10);
    QVERIFY(info.powerlineFrequencySupported && info.liveFusionSupported && info.liveStitchingSupported);
    QVERIFY(!info.sceneSupported);
    QCOMPARE(info.sceneMode, int(DisplayModePreviousDefault));
    // The defaults of the model, 513 and 456, and not the 628 and 421 found in the database row
    // above.
    QCOMPARE(info.whiteBalance.red.defaultValue, 513);
    QCOMPARE(info.whiteBalance.blue.defaultValue, 456);
    QCOMPARE(info.exposure.timeConvertRatio, 0.05);
    QCOMPARE(info.exposure.timeUnit, 2);
    // Covers everything since the login. Only the presence of each command is checked, so order
    // and additional requests are free.
    const QStringList sent = commands(*m_sim);
    for (const char *command : {"img_mode", "img_drc", "img_contrast_enhance", "img_cac_level", "default_img_cac_level",
                                "default_img_contrast_enhance"})
        QVERIFY2(sent.contains(QLatin1String(command)), command);
}

// Modes 2 and 3 go out unchanged, and the other four all go out as 0.
void TestQe971NetCamera::sceneModeSent_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("sent");
    QTest::newRow("metallography") << 2 << 2;
    QTest::newRow("monocular") << 3 << 3;
    QTest::newRow("previous default") << 4 << 0;
    QTest::newRow("biology") << 0 << 0;
    QTest::newRow("industry") << 1 << 0;
    QTest::newRow("high dynamic") << 5 << 0;
}

void TestQe971NetCamera::sceneModeSent()
{
    QFETCH(int, mode);
    QFETCH(int, sent);
    const QSharedPointer<BaseCamera> camera = loggedIn();
    QVERIFY(camera);
    CameraInfo info = camera->getCameraInfo();
    // Starts from a mode other than the one under test, because setting the stored mode sends
    // nothing: 2 starts from 3, and all others start from 2.
    info.sceneMode = mode == 2 ? 3 : 2;
    camera->setCameraInfo(info);
    camera->onSetSceneMode(static_cast<DisplayMode>(mode), true);
    const json request = lastRequest(*m_sim, "set_img_mode");
    // dump() writes the members in sorted order, so comparing text is stable. For mode 5 the
    // expected request ends in "mode":0.
    QCOMPARE(QString::fromStdString(request.dump()),
             QStringLiteral(R"({"cmd":"set_img_mode","set_img_mode":{"chnn":0,"mode":%1}})").arg(sent));
    // The record keeps the requested mode, such as 5, and not the 0 that was sent. The repeated
    // call below is compared with this value.
    QCOMPARE(camera->getCameraInfo().sceneMode, mode);
    // The stored mode again: nothing goes out.
    m_sim->clearRequests();
    camera->onSetSceneMode(static_cast<DisplayMode>(mode), true);
    QVERIFY(commands(*m_sim).isEmpty());
}

// Only 2 and 3 are taken over. Any other number, including the unlisted 7, becomes 4, so a mode
// sent as 0 does not come back as the mode that was set.
void TestQe971NetCamera::sceneModeRead_data()
{
    QTest::addColumn<int>("cameraMode");
    QTest::addColumn<int>("mode");
    QTest::newRow("0") << 0 << 4;
    QTest::newRow("1") << 1 << 4;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("3") << 3 << 3;
    QTest::newRow("7") << 7 << 4;
}

void TestQe971NetCamera::sceneModeRead()
{
    QFETCH(int, cameraMode);
    QFETCH(int, mode);
    const QSharedPointer<BaseCamera> camera = loggedIn();
    QVERIFY(camera);
    // Set after the login, so the changed reply is there for the read below.
    m_sim->setFault("img_mode", patchFault({{"mode", cameraMode}}));
    camera->onGetSceneMode();
    QCOMPARE(camera->getCameraInfo().sceneMode, mode);
    const json request = lastRequest(*m_sim, "img_mode");
    // A missing object or member yields -1, so the comparison fails normally instead of throwing.
    QCOMPARE(request.value("img_mode", json::object()).value("chnn", -1), 0);
}

void TestQe971NetCamera::unreadableSceneIsTheDefault()
{
    const QSharedPointer<BaseCamera> camera = loggedIn();
    QVERIFY(camera);
    CameraInfo info = camera->getCameraInfo();
    // Starts from 2, so finding the default afterwards shows that the failed read replaced the
    // stored mode and did not just leave it alone.
    info.sceneMode = 2;
    camera->setCameraInfo(info);
    // A null in place of the number makes the reply arrive but leaves its mode unreadable.
    m_sim->setFault("img_mode", patchFault({{"mode", nullptr}}));
    // Created after the login, so only lines from here on are counted.
    LogCapture log;
    camera->onGetSceneMode();
    QCOMPARE(camera->getCameraInfo().sceneMode, int(DisplayModePreviousDefault));
    // Exactly one line may start this way. The rest of its text and any other log lines are not
    // pinned.
    QCOMPARE(log.lines().filter(QRegularExpression(QStringLiteral("^getSceneMode failed, "))).size(), 1);
}

QTEST_GUILESS_MAIN(TestQe971NetCamera)
#include "test_qe971_net_camera.moc"
