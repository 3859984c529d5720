// Every USB camera model of the Y families: the class the factory builds
// for its product id, its default row as the settings database holds it
// after first sight (read back with the sqlite3 program), its capture table,
// firmware gates, default camera information and product id; the fill rules
// that the gates switch; the scene tables; the current stream that a stored
// row gives.
#include <QtTest>

#include "ModelTestSupport.h"
#include "camera/CameraMetaTypes.h"

using namespace modeltest;

namespace {

// Writes the gates in a fixed order: range, long exposure, upgrade, model suffix, gamma mode,
// scene, sharpness enhancement, high performance. The gates column of everyModel_data relies on
// it. Y571 gives "0,101,0,123,111,121,N,123", where N means that the model has no gate for the
// feature and so does not offer it.
QString gateText(const BaseCamera::VersionGates &g)
{
    QStringList parts;
    for (int v : {g.range, g.longExposure, g.upgrade, g.modelSuffix, g.gammaMode, g.scene, g.sharpnessEnhancement,
                  g.highPerformance})
        parts << (v == BaseCamera::kNoVersionGate ? QStringLiteral("N") : QString::number(v));
    return parts.join(',');
}

// Format, resolution and rate, then the number of listed rates in brackets and the bitrate, as in
// "1:3072x2048@23 [1] 86000". The count is there so that a stray extra rate in the list makes a
// comparison fail even when the current rate is right.
QString streamText(const CaptureCapability &c)
{
    return QStringLiteral("%1:%2@%3 [%4] %5")
        .arg(c.format)
        .arg(c.resolution.text)
        .arg(c.curFps)
        .arg(c.fpsList.size())
        .arg(c.curBitrate);
}

} // namespace

class TestCameraModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(startUsbModelTests()); }
    // QtTest calls init before every data row too, not just once per function. Each row therefore
    // starts without a stored camera, which the checks of a first fill and the row count in
    // secondCameraGetsItsOwnRow depend on.
    void init() { QVERIFY(freshDatabase()); }
    void cleanupTestCase() { stopModelTests(false, true); }

    void everyModel_data();
    void everyModel();
    void statementTextIsKeptExactly();
    void gatesSwitchFeatures_data();
    void gatesSwitchFeatures();
    void monochromeVariants_data();
    void monochromeVariants();
    void sceneTables_data();
    void sceneTables();
    void storedRowPicksTheListedRate_data();
    void storedRowPicksTheListedRate();
    void secondCameraGetsItsOwnRow();
};

void TestCameraModels::everyModel_data()
{
    QTest::addColumn<QString>("fixture");
    // QtTest assigns the streamed values to the columns by position. The shared columns therefore
    // have to be added between fixture and defaultWb, and every row below keeps that order.
    addModelColumns();
    QTest::addColumn<QString>("defaultWb");

    // Sorted by format key: MJPEG (0) first, then NV12 (1).
    const auto sorted = [](const QString &nv12, const QString &mjpeg) { return mjpeg + ' ' + nv12; };
    // The long number list is the stored row in the column order of the insert statement, without
    // the pid: 515,256,400 is the white balance, and the last four values are resolution, fps,
    // bitrate and picture resolution. The row stores 30 fps, while the default stream expects 23,
    // the rate the table lists for NV12 at 3072x2048. The two are not meant to agree.
    QTest::newRow("Y471") << "y471-family" << "1471" << "Y471Camera" << "y471" << 0x1471
                          << "1,1,1,0,56,150,0,0,515,256,400,50,128,50,8,0,0,2,0,6,0,0,3072x2048,30,1,3072x2048"
                          << sorted("1:1280x972@60 1:1536x1024@30 1:1920x1080@60 1:2560x1944@30 1:3072x2048@23",
                                    "0:1280x972@60 0:1920x1080@60 0:2560x1944@50 0:3072x2048@30")
                          << "110,141,140,161,143,161,N,N" << "1:3072x2048@23 [1] 86000" << "515,256,400";
    QTest::newRow("Y476") << "y471-family" << "1476" << "Y476Camera" << "y476" << 0x1476
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,3840x2160,30,1,3840x2160"
                          << sorted("1:1920x1080@60 1:3840x2160@17", "0:3840x2160@30")
                          << "110,141,140,142,151,161,N,N" << "1:3840x2160@17 [1] 86000" << "538,256,408";
    // The entries within a format are not ordered by width: 2048x1080 (2,211,840 pixels) stands
    // before 1984x1500 (2,976,000 pixels).
    QTest::newRow("Y448") << "y471-family" << "1448" << "Y448Camera" << "y448" << 0x1448
                          << "1,1,1,0,56,150,0,0,551,256,403,50,128,50,8,0,0,2,0,6,0,0,3968x3000,30,1,3968x3000"
                          << sorted("1:2048x1080@60 1:1984x1500@30 1:3968x3000@12", "0:1984x1500@30 0:3968x3000@30")
                          << "110,141,140,161,143,161,N,N" << "1:3968x3000@12 [1] 86000" << "551,256,403";
    QTest::newRow("Y487") << "y471-family" << "1487" << "Y487Camera" << "y487" << 0x1487
                          << "1,1,1,0,56,150,0,0,532,256,411,50,128,50,8,0,0,2,0,6,0,0,5440x3648,20,1,5440x3648"
                          << sorted("1:1792x1216@60 1:2688x1824@30 1:5440x3648@7", "0:5440x3648@20")
                          << "110,141,140,161,142,161,N,N" << "1:5440x3648@7 [1] 86000" << "532,256,411";
    QTest::newRow("Y879") << "y471-family" << "1879" << "Y879Camera" << "Y879" << 0x1879
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,2368x1984,30,1,2368x1984"
                          << sorted("1:2368x1984@30", "0:2368x1984@60") << "0,101,0,102,102,N,N,N"
                          << "1:2368x1984@30 [1] 86000" << "538,256,408";
    // A gate of 0 is not the same as N. The row "Y878 at 1" in gatesSwitchFeatures_data shows the
    // features with gate 0 on at firmware 1, while scene, which has N, stays off.
    QTest::newRow("Y878") << "y471-family" << "1878" << "Y878Camera" << "y878" << 0x1878
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,1920x1080,60,1,1920x1080"
                          << sorted("1:1920x1080@60", "0:1920x1080@60") << "0,0,0,0,0,N,N,N"
                          << "1:1920x1080@60 [1] 86000" << "538,256,408";
    QTest::newRow("Y876") << "y471-family" << "1876" << "Y876Camera" << "Y876" << 0x1876
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,3840x2160,30,1,3840x2160"
                          << sorted("1:1920x1080@60 1:3840x2160@17", "0:3840x2160@30") << "0,101,0,102,102,N,N,N"
                          << "1:3840x2160@17 [1] 86000" << "538,256,408";
    // The white balance differs between the stored row (538,256,408) and the model's defaults in
    // the last column (515,256,400). Both are expected as they stand, here and in the Y571 and
    // Y279 families, so changing one does not call for changing the other.
    QTest::newRow("H572") << "y471-family" << "3572" << "H572Camera" << "h572" << 0x3572
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,2048x2048,25,1,2048x2048"
                          << sorted("1:2048x2048@25", "0:2048x2048@25") << "0,0,0,0,0,N,N,N"
                          << "1:2048x2048@25 [1] 86000" << "515,256,400";
    QTest::newRow("Y571") << "y571-family" << "1571" << "Y571Camera" << "Y571" << 0x1571
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,3072x2048,30,1,3072x2048"
                          << sorted("1:1280x972@60 1:1536x1024@30 1:1920x1080@60 1:2560x1944@47 1:3072x2048@30",
                                    "0:1280x972@60 0:1920x1080@60 0:2560x1944@60 0:3072x2048@30")
                          << "0,101,0,123,111,121,N,123" << "1:3072x2048@30 [1] 86000" << "515,256,400";
    QTest::newRow("Y572") << "y571-family" << "1572" << "Y572Camera" << "Y572" << 0x1572
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,2048x2048,25,1,2048x2048"
                          << sorted("1:2048x2048@25", "0:2048x2048@25") << "0,0,0,0,0,N,N,N"
                          << "1:2048x2048@25 [1] 86000" << "515,256,400";
    // The stored 30 fps is not listed for 2432x2048 in either format; the default stream uses the
    // listed 35.
    QTest::newRow("Y579") << "y571-family" << "1579" << "Y579Camera" << "Y579" << 0x1579
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,2432x2048,30,1,2432x2048"
                          << sorted("1:1216x1024@88 1:2432x2048@35", "0:1216x1024@88 0:2432x2048@35")
                          << "0,0,0,123,0,N,N,123" << "1:2432x2048@35 [1] 86000" << "515,256,400";
    // Three different rates for 3840x2160: 15 in the stored row, 17 listed for NV12 and 30 for
    // MJPEG. The default stream is NV12 and so runs at 17.
    QTest::newRow("Y576") << "y571-family" << "1576" << "Y576Camera" << "Y576" << 0x1576
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,3840x2160,15,1,3840x2160"
                          << sorted("1:1920x1080@60 1:3840x2160@17", "0:1920x1080@60 0:3840x2160@30")
                          << "0,0,0,0,0,N,N,0" << "1:3840x2160@17 [1] 86000" << "515,256,400";
    QTest::newRow("Y279") << "y279-family" << "1279" << "Y279Camera" << "y279" << 0x1279
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,2560x1944,50,1,2560x1944"
                          << sorted("1:1280x972@60 1:1920x1080@60 1:2560x1944@48",
                                    "0:1280x972@60 0:1920x1080@60 0:2560x1944@60")
                          << "0,0,0,0,101,111,N,113" << "1:2560x1944@48 [1] 86000" << "515,256,400";
    // The same sizes as Y571, but NV12 at 2560x1944 runs at 45 here, at 47 there and at 48 on
    // Y279. The rates belong to the model and cannot be shared across it.
    QTest::newRow("Y271") << "y279-family" << "1271" << "Y271Camera" << "Y271" << 0x1271
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,3072x2048,30,1,3072x2048"
                          << sorted("1:1280x972@60 1:1536x1024@30 1:1920x1080@60 1:2560x1944@45 1:3072x2048@30",
                                    "0:1280x972@60 0:1920x1080@60 0:2560x1944@60 0:3072x2048@30")
                          << "0,0,0,0,102,111,N,113" << "1:3072x2048@30 [1] 86000" << "515,256,400";
    // Just the range and upgrade gates are numbers, so no firmware switches on any of the other
    // gated features for this model.
    QTest::newRow("Y276") << "y276" << "1276" << "Y276Camera" << "Y276" << 0x1276
                          << "1,1,1,0,56,150,0,0,538,256,408,50,128,50,8,0,0,2,0,6,0,0,3840x2160,30,1,3840x2160"
                          << sorted("1:1920x1080@30 1:3072x1728@10 1:3840x2160@6",
                                    "0:1920x1080@60 0:3072x1728@40 0:3840x2160@30")
                          << "0,N,0,N,N,N,N,N" << "1:3840x2160@6 [1] 86000" << "538,256,408";
}

// Checks a model in two stages: first the data it has by construction, then the same camera opened
// and filled. The table column is compared in both, so the fill must hand on the model's own
// capture table unchanged.
void TestCameraModels::everyModel()
{
    QFETCH(QString, fixture);
    QFETCH(QString, pid);
    QFETCH(QString, className);
    QFETCH(QString, table);
    QFETCH(QString, gates);
    QFETCH(QString, defaultStream);
    QFETCH(QString, defaultWb);

    // Construction alone: the model's data, no device.
    QSharedPointer<BaseCamera> bare;
    makeBareModel(bare);
    // A failed check inside a helper returns from the helper alone. Without this test the function
    // would go on and use a pointer that may not have been set.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(usbTableText(bare->modelCapabilities()), table);
    QCOMPARE(gateText(bare->versionGates()), gates);
    const CameraInfo defaults = bare->modelDefaults();
    QCOMPARE(streamText(defaults.captureCapability), defaultStream);
    QCOMPARE(defaults.snapResolution, defaults.captureCapability.resolution);
    QCOMPARE(wbText(defaults), defaultWb);
    // From here to the black-balance check the expected values are constants, not columns: they
    // hold for every model in the table. A model that needs another value has to get a case of its
    // own, as Y276 does below.
    QVERIFY(!defaults.focus.value.supported);
    QVERIFY(defaults.exposure.supported);
    QCOMPARE(defaults.exposure.mode, int(ExposureModeAuto));
    QCOMPARE(defaults.exposure.time.defaultValue, 100);
    QCOMPARE(defaults.whiteBalance.mode, int(WbModeManual));
    QCOMPARE(defaults.saturation.defaultValue, 50);
    // One field from each of the three regions is sampled: x 800, y 500 and width 200.
    QCOMPARE(defaults.exposure.region.x, 800);
    QCOMPARE(defaults.whiteBalance.region.y, 500);
    QCOMPARE(defaults.blackBalance.region.width, 200);
    QVERIFY(defaults.blackBalance.region.enable && defaults.blackBalance.region.displayRegion);
    // Y276 is the one class in the table whose defaults leave out these three features.
    const bool y276 = className == QLatin1String("Y276Camera");
    QCOMPARE(defaults.cacSupported, !y276);
    QCOMPARE(defaults.drc.supported, !y276);
    QCOMPARE(defaults.ldciSupported, !y276);

    // First sight of a camera of the family's simulated set: its row, keyed
    // by the device path.
    const QSharedPointer<BaseCamera> camera = openPath(fixtureCamera(fixture, pid));
    CameraInfo info;
    checkFirstFill(camera.data(), info);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(usbTableText(info.captureCapabilities), table);
}

void TestCameraModels::statementTextIsKeptExactly()
{
    // The statement is plain text of the model, so the object needs neither a device nor a
    // database row.
    const QSharedPointer<BaseCamera> y471 = createCamera(QStringLiteral("pid_1471"), 0);
    // Compared character by character, including the two spaces after "into" and the one before
    // the bitrate. The '%1' stays unfilled in the text and stands where the pid value goes.
    QCOMPARE(y471->defaultRowSql(),
             QStringLiteral("insert into  camera (pid, isnv12,decodeWay,exposureMode,exposureGain,"
                            "exposureCompensation,exposureTime,Zoom,whiteBalanceMode,whiteBalanceR,whiteBalanceG,"
                            "whiteBalanceB,hueValue,saturationValue,contrastValue,sharpnessValue,flip,mirror,"
                            "focusMode,focusValue,HDRValue,defogMode,frameMode,resolution,fps,bitrate,"
                            "pictureResolution) values ('%1',1,1,1,0,56,150,0,0,515,256,400,50,128,50,8,0,0,2,0,6,"
                            "0,0,'3072x2048',30, 1,'3072x2048')"));
    const QSharedPointer<BaseCamera> y487 = createCamera(QStringLiteral("pid_1487"), 0);
    // The end of the statement is enough here, since it starts at the white balance, 532,256,411,
    // and so covers the values that set Y487 apart from Y471: those three numbers, the size
    // 5440x3648 and 20 fps.
    QVERIFY(y487->defaultRowSql().endsWith(
        QLatin1String("532,256,411,50,128,50,8,0,0,2,0,6,0,0,'5440x3648',20, 1,'5440x3648')")));
}

void TestCameraModels::gatesSwitchFeatures_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("suffix");
    // The first part is the firmware number split into its digits, with zeros in front: 161 gives
    // 1.6.1 and 5 gives 0.0.5. The model suffix is attached to it when its gate is open. The
    // second part is the same in all rows.
    QTest::addColumn<QString>("versionText");
    QTest::addColumn<QString>("modelSuffix");
    QTest::addColumn<bool>("regions");   // ranges from the device: regions offered
    QTest::addColumn<bool>("longExposure");
    QTest::addColumn<bool>("gammaMode");
    QTest::addColumn<bool>("scene");
    QTest::addColumn<bool>("upgrade");
    QTest::addColumn<bool>("highPerformance");

    // Y471 has the gates 110 for ranges and 140 for upgrade. At 110 the ranges are still off and
    // at 111 they are on, so this gate has to be exceeded. The upgrade is on at exactly 140, so
    // that gate just has to be reached.
    QTest::newRow("Y471 at 110") << "1471" << 110 << "A" << "1.1.0 5.6.1" << "" << false << false << false << false
                                 << false << false;
    QTest::newRow("Y471 at 111") << "1471" << 111 << "A" << "1.1.1 5.6.1" << "" << true << false << false << false
                                 << false << false;
    QTest::newRow("Y471 at 140") << "1471" << 140 << "A" << "1.4.0 5.6.1" << "" << true << false << false << false
                                 << true << false;
    // Firmware 161 reaches the gates for suffix and scene, both 161, and lies above those for long
    // exposure (141) and gamma mode (143).
    QTest::newRow("Y471 at 161") << "1471" << 161 << "A" << "1.6.1A 5.6.1" << "A" << true << true << true << true
                                 << true << false;
    QTest::newRow("Y471 no suffix") << "1471" << 161 << "" << "1.6.1 5.6.1" << "" << true << true << true << true
                                    << true << false;
    // The suffix gate of Y476 is 142 and so just reached, while gamma mode needs 151 and stays
    // off.
    QTest::newRow("Y476 at 142") << "1476" << 142 << "L" << "1.4.2L 5.6.1" << "L" << true << true << false << false
                                 << true << false;
    // The camera has the suffix L, but the suffix gate of Y879 is 102. At 101 the suffix must
    // appear neither in the version text nor in modelSuffix. Long exposure, with gate 101, is
    // already on.
    QTest::newRow("Y879 at 101") << "1879" << 101 << "L" << "1.0.1 5.6.1" << "" << true << true << false << false
                                 << true << false;
    QTest::newRow("Y878 at 1") << "1878" << 1 << "L" << "0.0.1L 5.6.1" << "L" << true << true << true << false
                               << true << false;
    QTest::newRow("H572 at 1") << "3572" << 1 << "" << "0.0.1 5.6.1" << "" << true << true << true << false << true
                               << false;
    // The two Y279 rows lie on either side of the gates for scene (111) and high performance
    // (113); gamma mode, with gate 101, is on in both.
    QTest::newRow("Y279 at 110") << "1279" << 110 << "" << "1.1.0 5.6.1" << "" << true << true << true << false
                                 << true << false;
    QTest::newRow("Y279 at 113") << "1279" << 113 << "" << "1.1.3 5.6.1" << "" << true << true << true << true
                                 << true << true;
    QTest::newRow("Y271 at 101") << "1271" << 101 << "" << "1.0.1 5.6.1" << "" << true << true << false << false
                                 << true << false;
    QTest::newRow("Y571 at 123") << "1571" << 123 << "Z" << "1.2.3Z 5.6.1" << "Z" << true << true << true << true
                                 << true << true;
    // Y276 has no suffix gate, so the Z is not reported. Its range and upgrade gates are 0, which
    // firmware 5 passes.
    QTest::newRow("Y276 at 5") << "1276" << 5 << "Z" << "0.0.5 5.6.1" << "" << true << false << false << false
                               << true << false;
}

void TestCameraModels::gatesSwitchFeatures()
{
    QFETCH(QString, pid);
    QFETCH(int, firmware);
    QFETCH(QString, suffix);
    QFETCH(QString, versionText);
    QFETCH(QString, modelSuffix);
    QFETCH(bool, regions);
    QFETCH(bool, longExposure);
    QFETCH(bool, gammaMode);
    QFETCH(bool, scene);
    QFETCH(bool, upgrade);
    QFETCH(bool, highPerformance);

    // Firmware and suffix are given to the simulated camera and not to the model, so the fill has
    // to read them from the device before it can apply the gates.
    const QSharedPointer<BaseCamera> camera =
        openModel(pid, QStringLiteral(R"("firmwareVersion": %1, "modelSuffix": "%2")").arg(firmware).arg(suffix));
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(info.firmwareVersion, firmware);
    QCOMPARE(info.versionText, versionText);
    QCOMPARE(info.modelSuffix, modelSuffix);
    // One gate switches all three: the exposure region, the white-balance region and the colour
    // temperature.
    QCOMPARE(info.exposure.region.enable, regions);
    QCOMPARE(info.whiteBalance.region.enable, regions);
    QCOMPARE(info.whiteBalance.temperature.supported, regions);
    QCOMPARE(info.exposure.longTime.supported, longExposure);
    // The gain unit has no gate of its own and follows the one for long exposure.
    QCOMPARE(info.exposure.gainUnitSupported, longExposure);
    QCOMPARE(info.gammaModeSupported, gammaMode);
    // The availability list is indexed by display mode; Metallography stands here for the scene
    // feature.
    QCOMPARE(info.sceneModeAvailable[DisplayModeMetallography], scene);
    QCOMPARE(camera->isUpgradeSupported(), upgrade);
    QCOMPARE(info.highPerformanceSupported, highPerformance);
    // Always, whatever the firmware.
    QVERIFY(!info.focus.value.supported);
    QVERIFY(info.liveFusionSupported && info.liveStitchingSupported);
    QVERIFY(info.blackBalance.supported && info.negativeSupported && info.ffcSupported && info.histogramSupported);
    QCOMPARE(int(info.histogramBoundaries.size()), 3);
    QCOMPARE(info.whiteBalance.mode, int(WbModeManual));
    QVERIFY(!info.whiteBalance.modeSelectable);
    // Just the row "Y471 at 110" gets here, being the one with regions off.
    if (!regions) {
        // The fixed ranges of legacy firmware.
        QCOMPARE(info.exposure.time.max, 333);
        QCOMPARE(info.whiteBalance.red.defaultValue, 515);
        QCOMPARE(info.gamma.max, 3);
    }
}

void TestCameraModels::monochromeVariants_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("colour");
    // The case of the suffix decides: a small m marks the monochrome variant, a capital M is an
    // ordinary colour camera. Firmware 200 is above every suffix gate used here, so a wrong result
    // cannot come from a suffix that was held back.
    QTest::newRow("Y878 m") << "1878" << "m" << false;
    QTest::newRow("Y878 M") << "1878" << "M" << true;
    QTest::newRow("Y572 m") << "1572" << "m" << false;
    QTest::newRow("Y572 M") << "1572" << "M" << true;
    QTest::newRow("Y571 m") << "1571" << "m" << true; // the parent has no such variant
}

void TestCameraModels::monochromeVariants()
{
    QFETCH(QString, pid);
    QFETCH(QString, suffix);
    QFETCH(bool, colour);
    const QSharedPointer<BaseCamera> camera =
        openModel(pid, QStringLiteral(R"("firmwareVersion": 200, "modelSuffix": "%1")").arg(suffix));
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    // The suffix is reported as given in every row, also where it has no effect on the features,
    // as for Y571.
    QCOMPARE(info.modelSuffix, suffix);
    QCOMPARE(info.whiteBalance.supported, colour);
    QCOMPARE(info.blackBalance.supported, colour);
    QCOMPARE(info.hue.supported, colour);
    QCOMPARE(info.saturation.supported, colour);
    // This flag goes with colour as well: a camera that is monochrome by itself does not report
    // monochrome as a supported feature.
    QCOMPARE(info.monochromeSupported, colour);
    QCOMPARE(info.cacSupported, colour);
}

void TestCameraModels::sceneTables_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("defaults"); // brightness contrast sharpness gamma saturation hue drc

    // Mode 0 and mode 1 have the same values in all the models listed here. In mode 2 the models
    // differ in sharpness (170 to 220) and saturation (140 to 150), which is why most rows test
    // that mode.
    QTest::newRow("Y471 0") << "1471" << 0 << "150 40 0 40 128 50 0";
    QTest::newRow("Y471 1") << "1471" << 1 << "50 55 100 110 128 50 0";
    QTest::newRow("Y471 2") << "1471" << 2 << "50 50 170 100 140 50 0";
    // Mode 3 has no table row, so the -1 that the test puts into each default beforehand has to
    // survive.
    QTest::newRow("Y471 3 keeps") << "1471" << 3 << "-1 -1 -1 -1 -1 -1 -1";
    QTest::newRow("Y476 2") << "1476" << 2 << "50 50 180 100 150 50 0";
    QTest::newRow("Y448 2") << "1448" << 2 << "50 50 200 100 145 50 0";
    QTest::newRow("Y487 2") << "1487" << 2 << "50 50 180 100 140 50 0";
    QTest::newRow("Y487 1") << "1487" << 1 << "50 55 100 110 128 50 0";
    QTest::newRow("Y879 2") << "1879" << 2 << "50 50 170 100 140 50 0";
    QTest::newRow("H572 2") << "3572" << 2 << "50 50 170 100 140 50 0";
    QTest::newRow("Y571 2") << "1571" << 2 << "50 50 200 100 140 50 0";
    QTest::newRow("Y576 2") << "1576" << 2 << "50 50 200 100 140 50 0";
    QTest::newRow("Y279 2") << "1279" << 2 << "50 50 220 100 145 50 0";
    QTest::newRow("Y271 2") << "1271" << 2 << "50 50 200 100 140 50 0";
    QTest::newRow("Y271 0") << "1271" << 0 << "150 40 0 40 128 50 0";
}

void TestCameraModels::sceneTables()
{
    QFETCH(QString, pid);
    QFETCH(int, mode);
    QFETCH(QString, defaults);
    const QSharedPointer<BaseCamera> camera = createCamera(QStringLiteral("pid_") + pid, 0);
    CameraInfo info;
    // The marker -1 occurs in no scene table, so a default that applySceneMode leaves alone can be
    // told from one it sets. The expected text lists the values in the order of this list.
    for (ControlRange *r : {&info.exposure.brightness, &info.contrast, &info.sharpness, &info.gamma,
                            &info.saturation, &info.hue, &info.drc})
        r->defaultValue = -1;
    camera->applySceneMode(info, static_cast<DisplayMode>(mode));
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg(info.exposure.brightness.defaultValue)
                 .arg(info.contrast.defaultValue)
                 .arg(info.sharpness.defaultValue)
                 .arg(info.gamma.defaultValue)
                 .arg(info.saturation.defaultValue)
                 .arg(info.hue.defaultValue)
                 .arg(info.drc.defaultValue),
             defaults);
}

void TestCameraModels::storedRowPicksTheListedRate_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("stream");
    // The default row stores 30 fps for Y471, but NV12 at 3072x2048 lists just 23, and that is
    // what the stream has to carry.
    QTest::newRow("Y471 NV12") << "1471" << 1 << "1:3072x2048@23 [1] 86000";
    // Y487 stores 20 fps. For NV12 at 5440x3648 that is not listed and gives way to 7; for MJPEG
    // in the next row 20 is the listed rate and stays.
    QTest::newRow("Y487 NV12") << "1487" << 1 << "1:5440x3648@7 [1] 86000";
    QTest::newRow("Y487 MJPEG") << "1487" << 0 << "0:5440x3648@20 [1] 86000";
}

void TestCameraModels::storedRowPicksTheListedRate()
{
    QFETCH(QString, pid);
    QFETCH(int, format);
    QFETCH(QString, stream);
    const QSharedPointer<BaseCamera> camera = openModel(pid, QStringLiteral(R"("firmwareVersion": 161)"));
    QVERIFY(camera);
    // The default row is made on the first fill; the stored format then
    // changes and the second fill reads it.
    CameraInfo first;
    // This fill has to come first: without a row in the table the UPDATE below would change
    // nothing, and the second fill would insert the default format.
    camera->fillCameraInfo(first);
    // There is no WHERE clause, so the statement changes every row. That is fine because init has
    // renewed the database and this camera's row is the only one.
    SettingDB::instance()->exec(QStringLiteral("UPDATE camera SET decodeWay = ?"), {format});
    // A new object, so that nothing left over from the first fill can make the comparison pass.
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(streamText(info.captureCapability), stream);
}

void TestCameraModels::secondCameraGetsItsOwnRow()
{
    // Both cameras have the same product id. Rows are kept per device path, so each must get its
    // own.
    const QSharedPointer<BaseCamera> one = openModel(QStringLiteral("1471"));
    const QSharedPointer<BaseCamera> two = openModel(QStringLiteral("1471"));
    QVERIFY(one && two);
    CameraInfo a, b;
    one->fillCameraInfo(a);
    two->fillCameraInfo(b);
    // The third fill has to find the first camera's row again. If it inserted another one, the
    // count would be 3.
    one->fillCameraInfo(a);
    SettingDB::Result r = SettingDB::instance()->exec(QStringLiteral("SELECT count(*) FROM camera"));
    QVERIFY(r.query.next());
    QCOMPARE(r.query.value(0).toInt(), 2);
    // Ends the SELECT, which could otherwise keep the SQLite database locked for whatever uses it
    // next.
    r.query.finish();
}

// A main without GUI is enough, since the models are tested through their data and the simulated
// cameras and no window is opened.
QTEST_GUILESS_MAIN(TestCameraModels)
#include "test_camera_models.moc"
