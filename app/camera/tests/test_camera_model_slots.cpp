// The model-specific slots of the Y families against simulated cameras,
// seen in the camera library's trace of what went to the camera: gain unit,
// long exposure, scene presets with their reports, gamma mode and curve;
// the Y571 region writes (one per burst, manual exposure, the write held
// back after a flip or mirror change, and such a hold that expires); the
// high-performance mode; the Y276 device name, file names and upgrade.
#include <QtTest>

#include <QSignalSpy>
#include <QTemporaryFile>

#include "ModelTestSupport.h"
#include "camera/CameraMetaTypes.h"
#include "camera/models/Y276Camera.h"
#include "camera/models/Y571Family.h"

using namespace modeltest;

namespace {

// The limit for polling waits. QTRY macros go on as soon as their condition holds, so a long limit
// costs time only when a test is about to fail.
constexpr int kWaitMs = 30000;

// A model object on a simulated camera with its state filled as the
// settings panel would hand it back.
QSharedPointer<BaseCamera> filledModel(const QString &pid, const QString &extra = QString())
{
    // A non-empty extra replaces the default text as a whole and is not merged with it. A caller
    // that passes one has to name the firmware version itself if it needs a given version, as
    // highPerformanceMode does.
    const QSharedPointer<BaseCamera> camera =
        openModel(pid, extra.isEmpty() ? QStringLiteral(R"("firmwareVersion": 200)") : extra);
    // A null pointer tells the caller that opening failed. A QVERIFY in here could not end the
    // calling test, so callers check the pointer before they use it.
    if (!camera)
        return {};
    // The slots compare requests with the state the model holds, so that state has to be filled
    // first. The resolution is set to 1920x1080 to give every test the same frame size; the
    // default of product 1471, for one, would be 3072x2048.
    CameraInfo info;
    camera->fillCameraInfo(info);
    info.captureCapability.resolution = CameraResolution(1920, 1080);
    camera->setCameraInfo(info);
    // takeTrace removes the lines it returns. Dropping them here keeps calls made while opening
    // and filling out of the exact comparisons in the tests.
    takeTrace(QString());
    return camera;
}

// Edits a copy of the whole state and puts it back, so the other fields keep their values. A test
// can thus choose the mode without going through an exposure slot that would leave its own lines
// in the trace.
void setExposureMode(BaseCamera &camera, int mode)
{
    CameraInfo info = camera.getCameraInfo();
    info.exposure.mode = mode;
    camera.setCameraInfo(info);
}

} // namespace

class TestCameraModelSlots : public QObject
{
    Q_OBJECT

private slots:
    // If either check fails here, QtTest runs none of the test functions. The database is set up
    // once for the whole class, whereas TestCameraModels renews it before each test.
    void initTestCase()
    {
        QVERIFY(startUsbModelTests());
        QVERIFY(freshDatabase());
    }
    void cleanupTestCase() { stopModelTests(false, true); }

    void gainUnitAndLongExposure();
    void scenePresetIsSentAndReported();
    void gammaCurveBurstIsOneWriteOfAtMost25Points();
    void gammaReadersWithoutDevice();
    void regionBurstIsOneWrite();
    void regionInManualExposure();
    void flipHoldsBackTheNextRegionWrite_data();
    void flipHoldsBackTheNextRegionWrite();
    void highPerformanceMode_data();
    void highPerformanceMode();
    void y276FileNames_data();
    void y276FileNames();
    void y276DeviceName();
    void y276Upgrade();
};

void TestCameraModelSlots::gainUnitAndLongExposure()
{
    const QSharedPointer<BaseCamera> camera = filledModel(QStringLiteral("1471"));
    QVERIFY(camera);
    camera->onSetExpGainUnit(ExposureGainUnit(1));
    // The repeat must send nothing. If it did, takeTrace would return two equal lines and the
    // comparison with a list of one would fail.
    camera->onSetExpGainUnit(ExposureGainUnit(1));
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_exposure_gain_unit_win")),
             QStringList{QStringLiteral("ktcam_set_exposure_gain_unit_win, unit=1")});
    QCOMPARE(camera->getCameraInfo().exposure.gainUnit, 1);

    // Long exposure only in manual exposure.
    setExposureMode(*camera, ExposureModeAuto);
    camera->onSetLongExpTime(500);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_long_exposure_time_win")).isEmpty());
    setExposureMode(*camera, ExposureModeManual);
    // The same 500 that was refused in auto mode has to go out now. A refused call therefore must
    // not leave the value recorded as already set, or this one would be dropped as a repeat.
    camera->onSetLongExpTime(500);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_long_exposure_time_win")),
             QStringList{QStringLiteral("ktcam_set_long_exposure_time_win, value=500")});
    QCOMPARE(camera->getCameraInfo().exposure.longTime.value, 500);
}

void TestCameraModelSlots::scenePresetIsSentAndReported()
{
    const QSharedPointer<BaseCamera> camera = filledModel(QStringLiteral("1471"));
    QVERIFY(camera);
    // The handlers append to one list, so the comparison below checks the order of the signals as
    // well as their values. No event loop runs in between, so the signals have to be emitted
    // inside onSetSceneMode.
    QStringList reports;
    BaseCamera *c = camera.data();
    // Builds a handler per signal. The name is captured by value because the parameter is gone
    // once note returns; the string literal it points to stays valid.
    const auto note = [&reports](const char *name) {
        return [&reports, name](int v) { reports << QStringLiteral("%1 %2").arg(name).arg(v); };
    };
    connect(c, &BaseCamera::sendSaturationValue, this, note("saturation"));
    connect(c, &BaseCamera::sendExpMode, this,
            [&reports](ExposureMode m) { reports << QStringLiteral("expMode %1").arg(int(m)); });
    connect(c, &BaseCamera::sendExpCompValue, this, note("brightness"));
    connect(c, &BaseCamera::sendSharpnessValue, this, note("sharpness"));
    connect(c, &BaseCamera::sendHueValue, this, note("hue"));
    connect(c, &BaseCamera::sendContrastValue, this, note("contrast"));
    connect(c, &BaseCamera::sendDRCValue, this, note("drc"));
    connect(c, &BaseCamera::sendGammaMode, this,
            [&reports](GammaMode m) { reports << QStringLiteral("gammaMode %1").arg(int(m)); });
    connect(c, &BaseCamera::sendGammaValue, this, note("gamma"));

    // The stored mode is set to a different one first, since a request for the mode already stored
    // sends nothing, as the second part of this test shows.
    CameraInfo info = camera->getCameraInfo();
    info.sceneMode = DisplayModeBiology;
    camera->setCameraInfo(info);
    camera->onSetSceneMode(DisplayModeMetallography, true);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_scene_win")),
             QStringList{QStringLiteral("ktcam_set_scene_win, flag=2")});
    // These are the values of the row "Y471 2" in TestCameraModels::sceneTables_data: brightness
    // 50, contrast 50, sharpness 170, gamma 100, saturation 140, hue 50, drc 0. The exposure mode
    // and the gamma mode are reported in addition to that row.
    QCOMPARE(reports, (QStringList{"saturation 140", "expMode 1", "brightness 50", "sharpness 170", "hue 50",
                                   "contrast 50", "drc 0", "gammaMode 0", "gamma 100"}));

    // The same mode again: nothing sent, nothing reported.
    reports.clear();
    camera->onSetSceneMode(DisplayModeMetallography, true);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_scene_win")).isEmpty());
    QVERIFY(reports.isEmpty());

    // A mode without a table row is still stored and sent; defaults stay.
    camera->onSetSceneMode(DisplayModeMonocular, false);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_scene_win")),
             QStringList{QStringLiteral("ktcam_set_scene_win, flag=3")});
    QCOMPARE(camera->getCameraInfo().sceneMode, int(DisplayModeMonocular));
    // 170 is the sharpness that the Metallography row left behind, which shows that the Monocular
    // request overwrote no default.
    QCOMPARE(camera->getCameraInfo().sharpness.defaultValue, 170);
    QVERIFY(reports.isEmpty());
}

void TestCameraModelSlots::gammaCurveBurstIsOneWriteOfAtMost25Points()
{
    const QSharedPointer<BaseCamera> camera = filledModel(QStringLiteral("1476"));
    QVERIFY(camera);
    // Thirty points from (0, 0) to (232, 232), five more than one write carries.
    QVector<QPointF> curve;
    for (int i = 0; i < 30; ++i)
        curve << QPointF(i * 8, i * 8);
    // Three requests of 3, 10 and 30 points in a row. Each replaces the one before it, so just the
    // last may reach the camera.
    camera->onSetGammaBezierCurve(curve.mid(0, 3));
    camera->onSetGammaBezierCurve(curve.mid(0, 10));
    camera->onSetGammaBezierCurve(curve);
    // The model keeps all 30 points at once; the cut to 25 applies to what is written, not to the
    // stored curve.
    QCOMPARE(camera->getCameraInfo().gammaCurve.size(), 30);
    QStringList writes;
    // QTRY evaluates its expression repeatedly, and once more after it has succeeded, while
    // takeTrace hands out a line just once. Collecting with += keeps the line for that last
    // evaluation and for the comparison below. The wait also runs the event loop, which a delayed
    // write needs.
    QTRY_VERIFY_WITH_TIMEOUT(!(writes += takeTrace(QStringLiteral("ktcam_set_gamma_bezier_curve_win"))).isEmpty(),
                             kWaitMs);
    QCOMPARE(writes, QStringList{QStringLiteral("ktcam_set_gamma_bezier_curve_win, size=25")});
    // The burst is over: nothing else follows.
    QTest::qWait(400);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_gamma_bezier_curve_win")).isEmpty());
}

void TestCameraModelSlots::gammaReadersWithoutDevice()
{
    // The object is built but not opened, so there is no camera to ask.
    const QSharedPointer<BaseCamera> camera = createCamera(QStringLiteral("pid_1471"), 0);
    QSignalSpy modes(camera.data(), &BaseCamera::sendGammaMode);
    QSignalSpy curves(camera.data(), &BaseCamera::sendGammaBezierCurve);
    camera->onGetGammaMode();
    camera->onGetGammaBezierCurve();
    // The readers still answer without a device, once each: with GammaModeValue and with the
    // straight line from (0, 0) to (255, 255). A receiver that waits for the reply is not left
    // without one.
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.at(0).at(0).value<GammaMode>(), GammaModeValue);
    QCOMPARE(curves.count(), 1);
    QCOMPARE(curves.at(0).at(0).value<QVector<QPointF>>(), (QVector<QPointF>{{0, 0}, {255, 255}}));
}

void TestCameraModelSlots::regionBurstIsOneWrite()
{
    const QSharedPointer<BaseCamera> camera = filledModel(QStringLiteral("1571"));
    QVERIFY(camera);
    // The model takes its region time from this variable, so the test moves time by assignment and
    // calls pollRegions itself. No real waiting is involved.
    qint64 now = 0;
    camera->setRegionClock([&now] { return now; });
    setExposureMode(*camera, ExposureModeAuto);
    camera->onSetExpRegion(true, true, 10, 10, 100, 100);
    now = 100;
    camera->onSetExpRegion(true, true, 20, 20, 100, 100);
    now = 200;
    camera->onSetExpRegion(true, false, 30, 40, 50, 60);
    // At 200 the burst is still open and the poll must write nothing. At 301, which is 301 ms
    // after the first request and 101 ms after the last, the poll writes the last region, and the
    // two earlier ones are dropped.
    camera->pollRegions();
    QVERIFY(takeTrace(QStringLiteral("set_auto_exposure_region")).isEmpty());
    now = 301;
    camera->pollRegions();
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_auto_exposure_region_win")),
             QStringList{QStringLiteral("ktcam_set_auto_exposure_region_win, x=30, y=40, w=50, h=60")});
    // The same region again starts nothing.
    now = 1000;
    // The clock moves on by a full second before the poll, so an empty trace means that the
    // request was dropped as unchanged and is not merely still waiting.
    camera->onSetExpRegion(true, false, 30, 40, 50, 60);
    now = 2000;
    camera->pollRegions();
    QVERIFY(takeTrace(QStringLiteral("set_auto_exposure_region")).isEmpty());
}

void TestCameraModelSlots::regionInManualExposure()
{
    const QSharedPointer<BaseCamera> camera = filledModel(QStringLiteral("1572"));
    QVERIFY(camera);
    qint64 now = 0;
    camera->setRegionClock([&now] { return now; });
    setExposureMode(*camera, ExposureModeManual);
    const CameraControlRegion before = camera->getCameraInfo().exposure.region;
    // The request differs from the stored region in its check flag. Were it equal, unchanged state
    // afterwards would prove nothing. In manual exposure the region must be neither stored nor
    // written.
    camera->onSetExpRegion(!before.check, true, 64, 64, 128, 128);
    camera->onSetWBRegion(true, true, 64, 64, 128, 128);
    const CameraControlRegion after = camera->getCameraInfo().exposure.region;
    QCOMPARE(after.check, before.check);
    QCOMPARE(QRect(after.x, after.y, after.width, after.height),
             QRect(before.x, before.y, before.width, before.height));
    now = 400;
    // At 400 the clock is past the 301 at which regionBurstIsOneWrite sees its write, so a pending
    // exposure region would show up here.
    camera->pollRegions();
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_auto_exposure_region_win")).isEmpty());
    // Manual exposure does not block the white-balance region. This line is still in the trace
    // after the call above because takeTrace removes just the lines that match its text.
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_auto_whitebalance_region_win")),
             QStringList{QStringLiteral("ktcam_set_auto_whitebalance_region_win, x=64, y=64, w=128, h=128")});
}

void TestCameraModelSlots::flipHoldsBackTheNextRegionWrite_data()
{
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("whiteBalance");
    // The time between the flip or mirror change and the first region request. With 0 and 100 ms
    // the write is held back; with 1000 and 5000 ms the hold has expired and the region is
    // written.
    QTest::addColumn<qint64>("regionAfterMs");
    QTest::addColumn<bool>("firstWritten");
    QTest::newRow("flip, exposure region at once") << false << false << qint64(100) << false;
    QTest::newRow("mirror, white-balance region at once") << true << true << qint64(0) << false;
    QTest::newRow("flip, region a second later") << false << false << qint64(1000) << true;
    QTest::newRow("mirror, white-balance region later") << true << true << qint64(5000) << true;
}

void TestCameraModelSlots::flipHoldsBackTheNextRegionWrite()
{
    QFETCH(bool, mirror);
    QFETCH(bool, whiteBalance);
    QFETCH(qint64, regionAfterMs);
    QFETCH(bool, firstWritten);
    const QSharedPointer<BaseCamera> camera = filledModel(QStringLiteral("1579"));
    QVERIFY(camera);
    // For the first row the clock runs like this: flip at 10000, first region at 10100, poll at
    // 10500, second region at 10500, poll at 10900.
    qint64 now = 10000;
    camera->setRegionClock([&now] { return now; });
    setExposureMode(*camera, ExposureModeAuto);
    const QString writer = whiteBalance ? QStringLiteral("ktcam_set_auto_whitebalance_region_win")
                                        : QStringLiteral("ktcam_set_auto_exposure_region_win");
    // Both slots get the same rectangle and just x varies, so the two requests of a run differ and
    // the second is not dropped as a repeat.
    const auto request = [&](int x) {
        if (whiteBalance)
            camera->onSetWBRegion(true, true, x, 100, 200, 200);
        else
            camera->onSetExpRegion(true, true, x, 100, 200, 200);
    };
    // The new value is the opposite of the current one, so the call is a real change whatever
    // state the camera was filled with.
    if (mirror)
        camera->onSetMirrorStatus(!camera->getCameraInfo().mirror);
    else
        camera->onSetFlipStatus(!camera->getCameraInfo().flip);
    now += regionAfterMs;
    request(100);
    now += 400;
    camera->pollRegions();
    QCOMPARE(takeTrace(writer).size(), firstWritten ? 1 : 0);
    // The region is stored either way, and the next one is written.
    const CameraInfo info = camera->getCameraInfo();
    QCOMPARE((whiteBalance ? info.whiteBalance.region : info.exposure.region).x, 100);
    // A hold may swallow one region write but must not reach the next, so this one is expected in
    // all four rows.
    request(300);
    now += 400;
    camera->pollRegions();
    QCOMPARE(takeTrace(writer), QStringList{writer + QStringLiteral(", x=300, y=100, w=200, h=200")});
}

void TestCameraModelSlots::highPerformanceMode_data()
{
    // These models have a number as the last entry of their gates in
    // TestCameraModels::everyModel_data (123, 113 and 113), so firmware 200 offers the mode.
    QTest::addColumn<QString>("pid");
    QTest::newRow("Y571") << "1571";
    QTest::newRow("Y279") << "1279";
    QTest::newRow("Y271") << "1271";
}

void TestCameraModelSlots::highPerformanceMode()
{
    QFETCH(QString, pid);
    // The block given for the extension unit makes the simulated camera start with the mode
    // switched on, which the read below has to report as true.
    const QSharedPointer<BaseCamera> camera =
        filledModel(pid, QStringLiteral(R"("firmwareVersion": 200, "extensionUnit": {"blocks": {"4": [1]}})"));
    QVERIFY(camera);
    QSignalSpy reported(camera.data(), &BaseCamera::sendHighPerformanceMode);
    camera->onGetHighPerformanceMode();
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toBool(), true);
    camera->onSetHighPerformanceMode(true); // already on: nothing
    camera->onSetHighPerformanceMode(false);
    camera->onSetHighPerformanceMode(true);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_high_performance_mode_win")),
             (QStringList{QStringLiteral("ktcam_set_high_performance_mode_win, value=0"),
                          QStringLiteral("ktcam_set_high_performance_mode_win, value=1")}));
    // Still one report, the one from the read: the set calls send to the camera but do not emit
    // the signal.
    QCOMPARE(reported.count(), 1);
}

void TestCameraModelSlots::y276FileNames_data()
{
    // An accepted name contains the model and the word update and ends in .img, in capitals or
    // not, and may have a path in front. Each refusal has its own log text, so a row also fixes
    // which check refuses the name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("filled"); // the product id known
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("model file") << "C:/fw/y276_update_1.2.img" << true << true << QString();
    QTest::newRow("capitals") << "Y276-UPDATE.IMG" << true << true << QString();
    QTest::newRow("no update word") << "y276_1.2.img" << true << false << "Invalid upgrade file name!";
    QTest::newRow("other extension") << "y276_update.bin" << true << false << "Invalid upgrade file name!";
    QTest::newRow("other model") << "y271_update.img" << true << false << "The upgrade file is not for current camera!";
    // The name alone would pass. It is refused because the product id is not known until the model
    // has been filled.
    QTest::newRow("before the fill") << "y276_update.img" << false << false << "Current camera is not support upgrade!";
}

void TestCameraModelSlots::y276FileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, filled);
    QFETCH(bool, accepted);
    QFETCH(QString, logLine);
    // Without filled the model is merely constructed, which leaves its product id unknown.
    const QSharedPointer<BaseCamera> camera =
        filled ? filledModel(QStringLiteral("1276")) : createCamera(QStringLiteral("pid_1276"), 0);
    QVERIFY(camera);
    QVERIFY(qobject_cast<Y276Camera *>(camera.data()));
    if (!logLine.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(logLine));
    QCOMPARE(camera->checkUpgradeFileName(name), accepted);
}

void TestCameraModelSlots::y276DeviceName()
{
    const QSharedPointer<BaseCamera> camera = filledModel(QStringLiteral("1276"));
    QVERIFY(camera);
    // An empty name must not reach the camera.
    camera->onSetDeviceName(QString());
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_device_name_win")).isEmpty());
    camera->onSetDeviceName(QStringLiteral("Bench 1"));
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_device_name_win")),
             QStringList{QStringLiteral("ktcam_set_device_name_win, name=Bench 1")});
}

void TestCameraModelSlots::y276Upgrade()
{
    const QSharedPointer<BaseCamera> camera = filledModel(QStringLiteral("1276"));
    QVERIFY(camera);
    QSignalSpy status(camera.data(), &BaseCamera::sendUpgradeStatus);

    // An empty path is dropped without a signal, unlike the missing file at the end, which is
    // reported as a failure.
    camera->onUpgrade(QString());
    QCOMPARE(status.count(), 0);

    // The template keeps to the form that checkUpgradeFileName accepts; QTemporaryFile replaces
    // the XXXXXX and deletes the file when the object goes out of scope.
    QTemporaryFile image(QDir(dataFolder()).filePath(QStringLiteral("y276_update_XXXXXX.img")));
    QVERIFY(image.open());
    image.write(QByteArray(3000, '\x5a'));
    // Closing flushes the 3000 bytes to disk, so the model can read the whole file by its name.
    image.close();
    camera->onUpgrade(image.fileName());
    // At least one status comes before the final one. No wait is needed here because the signals
    // are expected before onUpgrade returns.
    QVERIFY(status.count() >= 2);
    QCOMPARE(status.last().at(0).value<UpgradeStatus>(), UpgradeFinished);
    QCOMPARE(status.last().at(1).toInt(), 100);

    // A file that cannot be read: the failure with progress -1 comes last.
    status.clear();
    camera->onUpgrade(QDir(dataFolder()).filePath(QStringLiteral("missing_y276_update.img")));
    QVERIFY(!status.isEmpty());
    QCOMPARE(status.last().at(0).value<UpgradeStatus>(), UpgradeFailed);
    QCOMPARE(status.last().at(1).toInt(), -1);
}

// The guiless main gives the tests an event loop but needs no display. The moc include below is
// required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCameraModelSlots)
#include "test_camera_model_slots.moc"
