// The B545 USB family and the T545 USB models against simulated cameras:
// the class the factory builds, the default row read back with sqlite3, the
// capture table, gates and defaults; what the firmware version switches; the
// focus-region, metering-region, scene and contrast-enhancement slots seen in
// the camera library's trace.
#include <QtTest>

#include <QSignalSpy>

#include "ModelTestSupport.h"
#include "camera/CameraMetaTypes.h"

using namespace modeltest;

namespace {

// range, long exposure, upgrade, suffix, scene, switchable grid region,
// rectangle focus region, DRC and CAC, contrast enhancement, metering
// rectangles and gamma mode.
QString gateText(const BaseCamera &camera)
{
    // The order of this list is the order of the comma-separated gates column in everyModel_data,
    // so a gate added or moved here has to move in every row there. For the B545 row the text
    // reads range 120, long exposure 180, upgrade 180, suffix 151, scene 181, then the family
    // gates 140, 180, 160, 200 and 200.
    const BaseCamera::VersionGates g = camera.versionGates();
    const BaseCamera::FamilyGates f = camera.familyGates();
    return QStringList{gate(g.range),          gate(g.longExposure),  gate(g.upgrade),   gate(g.modelSuffix),
                       gate(g.scene),          gate(f.extendedFocus), gate(f.focusRegionV2), gate(f.drcCac),
                       gate(f.contrastEnhance), gate(f.regionGamma)}
        .join(',');
}

// Opens the model for a pid with a camera that reports the given firmware and suffix, and leaves
// the filled state in info. The firmware goes into the JSON as a bare number, the suffix as a
// quoted string. Tests that call slots afterwards keep the returned pointer; tests that only look
// at info let the camera go at once.
QSharedPointer<BaseCamera> filled(const QString &pid, int firmware, const QString &suffix, CameraInfo &info)
{
    return openFilled(pid, QStringLiteral(R"("firmwareVersion": %1, "modelSuffix": "%2")").arg(firmware).arg(suffix),
                      info);
}

} // namespace

// The data functions put firmware numbers on and next to the gates listed in everyModel_data, so a
// changed gate there usually means changed rows in the other tables too. The slot tests pick a
// firmware that switches on exactly the protocol they trace.
class TestB545Models : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip all the test functions, so none of them runs without the
    // simulated setup.
    void initTestCase() { QVERIFY(startUsbModelTests()); }
    // Qt Test calls this before each data row as well as before each plain test, so a row saved
    // for one model or firmware cannot supply values to the next fill.
    void init() { QVERIFY(freshDatabase()); }
    void cleanupTestCase() { stopModelTests(false, true); }

    void everyModel_data();
    void everyModel();
    void firmwareFeatures_data();
    void firmwareFeatures();
    void fixedRanges_data();
    void fixedRanges();
    void scenePresets_data();
    void scenePresets();
    void firstGridProtocol();
    void secondGridProtocol();
    void meteringRegionDebounce();
    void sceneSlot();
    void t545Features();
    void t545ContrastEnhancementAndCurve();
};

// A row is streamed in column order: the eight values of the shared columns first, then white
// balance, brightness and focus. The default row text and the later columns overlap and must be
// kept in step: 628,256,421 stands in both for the B545.
void TestB545Models::everyModel_data()
{
    // Has to come before the three columns below, because the rows give the shared values first.
    addModelColumns();
    QTest::addColumn<QString>("defaultWb");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<bool>("focus");

    QTest::newRow("B545") << "b545" << "B545UCamera" << "b545" << 0xB545
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,3840x2160,30,1,3840x2160"
                          << "0:1920x1080@60 0:3840x2160@30 1:1920x1080@60 1:3840x2160@15"
                          << "120,180,180,151,181,140,180,160,200,200" << "0:3840x2160@30" << "628,256,421" << 56
                          << true;
    // Differs from the B545 in its largest resolution and in the suffix gate, 180 instead of 151.
    // That is why firmware 151 shows the suffix on a B545 but not on a B548.
    QTest::newRow("B548") << "b548" << "B548UCamera" << "b548" << 0xB548
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,2592x1944,30,1,2592x1944"
                          << "0:1920x1080@60 0:2592x1944@60 1:1920x1080@60 1:2592x1944@30"
                          << "120,180,180,180,181,140,180,160,200,200" << "0:2592x1944@60" << "628,256,421" << 56
                          << true;
    // Has a third, larger resolution and its own white balance gains. The capture table is two
    // adjacent literals joined into one string, so the space that ends the first one separates two
    // entries.
    QTest::newRow("B542") << "b542" << "B542UCamera" << "b542" << 0xB542
                          << "0,0,1,0,56,150,0,0,661,256,372,50,128,50,8,0,0,2,0,6,0,0,4000x3000,30,1,4000x3000"
                          << "0:1920x1080@30 0:3840x2160@30 0:4000x3000@30 1:1920x1080@30 1:3840x2160@15 "
                             "1:4000x3000@10"
                          << "120,180,180,180,181,140,180,160,200,200" << "0:4000x3000@30" << "661,256,372" << 56
                          << true;
    // The T models have no focus, and N stands where the B models have their grid, second region
    // and DRC gates. The default row still holds 56 while the expected brightness default is 40,
    // so the two values must not be aligned with each other.
    QTest::newRow("T545") << "2545" << "T545UCamera" << "t545" << 0x2545
                          << "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,3840x2160,30,1,3840x2160"
                          << "0:1920x1080@60 0:3840x2160@30 1:1920x1080@60 1:3840x2160@15"
                          << "0,180,180,0,181,N,N,N,200,200" << "0:3840x2160@30" << "628,256,421" << 40 << false;
    QTest::newRow("T542") << "2542" << "T542UCamera" << "t542" << 0x2542
                          << "0,0,1,0,56,150,0,0,661,256,372,50,128,50,8,0,0,2,0,6,0,0,4000x3000,30,1,4000x3000"
                          << "0:1920x1080@30 0:3840x2160@30 0:4000x3000@30 1:1920x1080@30 1:3840x2160@15 "
                             "1:4000x3000@10"
                          << "0,180,180,0,181,N,N,N,200,200" << "0:4000x3000@30" << "661,256,372" << 40 << false;
}

// Checks the model in two stages: first its tables, gates and defaults on a bare object, then the
// first fill of an opened camera over the fresh database from init().
void TestB545Models::everyModel()
{
    QFETCH(QString, pid);
    QFETCH(QString, table);
    QFETCH(QString, gates);
    QFETCH(QString, defaultStream);
    QFETCH(QString, defaultWb);
    QFETCH(int, brightness);
    QFETCH(bool, focus);

    QSharedPointer<BaseCamera> bare;
    makeBareModel(bare);
    // A failed check inside the helper only returns from the helper. Without this test the
    // function would go on and dereference a pointer that may not have been set.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(usbTableText(bare->modelCapabilities()), table);
    QCOMPARE(gateText(*bare), gates);
    const CameraInfo d = bare->modelDefaults();
    // Wraps the single default capture in a table of one entry so that it prints in the same form
    // as the capture table, for example 0:3840x2160@30.
    QCOMPARE(usbTableText({{StreamFormat(d.captureCapability.format), {d.captureCapability}}}), defaultStream);
    QCOMPARE(d.snapResolution, d.captureCapability.resolution);
    QCOMPARE(wbText(d), defaultWb);
    QCOMPARE(d.exposure.brightness.defaultValue, brightness);
    QCOMPARE(d.focus.value.supported, focus);
    QVERIFY(d.exposure.supported && d.whiteBalance.supported && d.flipMirrorSupported);
    QVERIFY(d.powerlineFrequencySupported && d.gamma.supported);
    QCOMPARE(d.gamma.defaultValue, 1);
    QCOMPARE(d.exposure.time.defaultValue, 150);
    QCOMPARE(d.whiteBalance.mode, int(WbModeManual));
    QCOMPARE(d.hue.defaultValue, 50);
    QCOMPARE(d.saturation.defaultValue, 128);
    QCOMPARE(d.contrast.defaultValue, 50);
    QCOMPARE(d.sharpness.defaultValue, 8);
    QCOMPARE(QRect(d.exposure.region.x, d.exposure.region.y, d.exposure.region.width, d.exposure.region.height),
             QRect(800, 800, 200, 200));
    QCOMPARE(QRect(d.whiteBalance.region.x, d.whiteBalance.region.y, d.whiteBalance.region.width,
                   d.whiteBalance.region.height),
             QRect(500, 500, 200, 200));
    // The T rows skip these checks; for them only the unsupported focus flag above is compared.
    if (focus) {
        QCOMPARE(d.focus.mode, int(FocusModeAuto));
        QCOMPARE(d.focus.value.defaultValue, 1);
        QVERIFY(d.focus.region.enable && d.focus.region.check && d.focus.region.displayRegion);
        QCOMPARE(d.focus.region.mode, 0);
        QCOMPARE(d.focus.region.x.value, 8);
        QCOMPARE(d.focus.region.y.value, 7);
    }

    // First sight of a camera: its row keyed by the device path.
    const QSharedPointer<BaseCamera> camera =
        openModel(pid, QStringLiteral(R"("firmwareVersion": 130, "modelSuffix": "")"));
    CameraInfo info;
    checkFirstFill(camera.data(), info);
    if (QTest::currentTestFailed())
        return;
    // Firmware 130 is shown digit by digit as 1.3.0. The empty suffix leaves nothing before the
    // space; with a shown suffix the text becomes, for example, 1.0.0s 5.6.1.
    QCOMPARE(info.versionText, QStringLiteral("1.3.0 5.6.1"));
    QVERIFY(info.liveFusionSupported && info.liveStitchingSupported);
}

// Most rows sit on a gate or just below it. On the B545, 139 is one short of the grid choice at
// 140, 150 one short of the suffix at 151, 160 brings DRC and CAC, and 181 the scenes. The 180 row
// shows the second region version and long exposure arriving one version before the scenes.
void TestB545Models::firmwareFeatures_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("suffix");     // what the model shows
    QTest::addColumn<bool>("gridChoice");    // switchable grid with modes
    QTest::addColumn<int>("regionVersion");
    QTest::addColumn<bool>("drcCac");
    QTest::addColumn<bool>("scene");
    QTest::addColumn<bool>("metering");
    QTest::addColumn<bool>("longExposure");

    QTest::newRow("B545 139") << "b545" << 139 << "" << false << 1 << false << false << false << false;
    QTest::newRow("B545 150") << "b545" << 150 << "" << true << 1 << false << false << false << false;
    QTest::newRow("B545 151") << "b545" << 151 << "s" << true << 1 << false << false << false << false;
    QTest::newRow("B548 151") << "b548" << 151 << "" << true << 1 << false << false << false << false;
    QTest::newRow("B545 160") << "b545" << 160 << "s" << true << 1 << true << false << false << false;
    QTest::newRow("B542 180") << "b542" << 180 << "s" << true << 2 << true << false << false << true;
    QTest::newRow("B545 181") << "b545" << 181 << "s" << true << 2 << true << true << false << true;
    QTest::newRow("B548 200") << "b548" << 200 << "s" << true << 2 << true << true << true << true;
}

void TestB545Models::firmwareFeatures()
{
    QFETCH(QString, pid);
    QFETCH(int, firmware);
    QFETCH(QString, suffix);
    QFETCH(bool, gridChoice);
    QFETCH(int, regionVersion);
    QFETCH(bool, drcCac);
    QFETCH(bool, scene);
    QFETCH(bool, metering);
    QFETCH(bool, longExposure);

    CameraInfo info;
    // The camera reports the suffix "s" in every row; the suffix column says whether the model
    // passes it on at that firmware.
    QVERIFY(filled(pid, firmware, QStringLiteral("s"), info));
    QCOMPARE(info.modelSuffix, suffix);
    // With an empty suffix this would also match a text that still had the "s", so it is the
    // comparison above that proves the suffix was held back.
    QVERIFY(info.versionText.endsWith(suffix + QStringLiteral(" 5.6.1")));
    QVERIFY(info.focus.value.supported);
    QVERIFY(info.motorCenterSupported);
    QCOMPARE(info.focus.regionVersion, regionVersion);
    // The two region versions report through different fields: version 1 through focus.region,
    // with the grid choice depending on firmware, and version 2 through focus.regionV2, where the
    // choice is always there.
    if (regionVersion == 1) {
        QCOMPARE(info.focus.areaSelectable, gridChoice);
        QCOMPARE(info.focus.region.modeSelectable, gridChoice);
        QCOMPARE(info.focus.onceSupported, gridChoice);
        QVERIFY(info.focus.region.enable);
        // Without the choice the region is always on.
        if (!gridChoice)
            QVERIFY(info.focus.region.check);
    } else {
        QVERIFY(info.focus.onceSupported && info.focus.areaSelectable && info.focus.regionV2.enable);
    }
    QCOMPARE(info.drc.supported, drcCac);
    QCOMPARE(info.cacSupported, drcCac);
    if (drcCac) {
        QCOMPARE(info.drc.max, 255);
        QCOMPARE(info.drc.defaultValue, 150);
    }
    QCOMPARE(info.sceneSupported, scene);
    QCOMPARE(info.exposure.region.enable, metering);
    QCOMPARE(info.whiteBalance.region.enable, metering);
    QCOMPARE(info.gammaModeSupported, metering);
    if (metering) {
        // A curve the camera does not give is the straight one.
        QCOMPARE(info.gammaCurve.isEmpty(), false);
    }
    // Long exposure counts as on only when both the unit and the ratio are switched. A row that
    // expects false passes as soon as one of them differs.
    QCOMPARE(info.exposure.timeUnit == 2 && info.exposure.timeConvertRatio == 0.25, longExposure);
}

// The range gate works the other way round from the feature gates: 120 is the last firmware that
// gets the model's fixed ranges, and from 121 on they no longer apply. The white balance text
// stays empty in those rows because it is not compared.
void TestB545Models::fixedRanges_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("wb");
    QTest::newRow("B545 120") << "b545" << 120 << true << "628,256,421";
    QTest::newRow("B542 120") << "b542" << 120 << true << "661,256,372";
    QTest::newRow("B548 120") << "b548" << 120 << true << "628,256,421";
    QTest::newRow("B545 121") << "b545" << 121 << false << QString();
    QTest::newRow("B542 121") << "b542" << 121 << false << QString();
}

void TestB545Models::fixedRanges()
{
    QFETCH(QString, pid);
    QFETCH(int, firmware);
    QFETCH(bool, fixed);
    QFETCH(QString, wb);
    CameraInfo info;
    QVERIFY(filled(pid, firmware, QString(), info));
    // All the ranges are folded into one flag. A fixed row needs every one of them to match, while
    // for the others a single different value is enough. The brightness default here is 40 and the
    // focus default 200, unlike the 56 and 1 that modelDefaults() gives for the same B545.
    const bool modelRanges = info.focus.value.min == 1 && info.focus.value.max == 400 &&
                             info.focus.value.defaultValue == 200 && info.exposure.brightness.max == 250 &&
                             info.exposure.brightness.defaultValue == 40 && info.exposure.time.max == 333 &&
                             info.exposure.gain.max == 33 && info.whiteBalance.red.max == 4095 &&
                             info.hue.max == 100 && info.saturation.max == 255 && info.contrast.max == 100 &&
                             info.sharpness.max == 15 && info.gamma.max == 3;
    QCOMPARE(modelRanges, fixed);
    if (fixed)
        QCOMPARE(wbText(info), wb);
}

// One combination lacks the previous default preset: firmware 181 with a lower-case "s". The other
// two rows change one thing each, the version or the letter case, and both bring the preset back,
// so the suffix must be compared with case.
void TestB545Models::scenePresets_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("previousDefault");
    QTest::newRow("181 s") << 181 << "s" << false;
    QTest::newRow("182 s") << 182 << "s" << true;
    QTest::newRow("181 S") << 181 << "S" << true;
}

void TestB545Models::scenePresets()
{
    QFETCH(int, firmware);
    QFETCH(QString, suffix);
    QFETCH(bool, previousDefault);
    CameraInfo info;
    QVERIFY(filled(QStringLiteral("b545"), firmware, suffix, info));
    QVERIFY(info.sceneSupported);
    QVERIFY(info.sceneModeAvailable[DisplayModeIndustry] && info.sceneModeAvailable[DisplayModeMetallography] &&
            info.sceneModeAvailable[DisplayModeMonocular]);
    QCOMPARE(info.sceneModeAvailable[DisplayModePreviousDefault], previousDefault);
}

void TestB545Models::firstGridProtocol()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("b545"), 139, QString(), info);
    QVERIFY(camera);
    // The first protocol cannot switch the region off: only the cell goes out.
    camera->onSetFocusRegionStatus(false);
    // The trace lines must be gone once taken: the last check of this test uses a shorter name
    // that would also match this write if it were still there.
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_focus_region_v1_win")).size(), 1);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_focus_region_v2_win")).isEmpty());
    // The cell has not changed since the first call, so the repeat sends nothing.
    camera->onSetFocusRegionStatus(false);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_focus_region")).isEmpty());
}

void TestB545Models::secondGridProtocol()
{
    CameraInfo info;
    // Firmware 150 lies between the grid gate at 140 and the second region version at 180, so the
    // calls go out as v2_win although regionVersion is still 1.
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("b545"), 150, QString(), info);
    QVERIFY(camera);
    camera->onSetFocusRegionStatus(true);
    // Drops what switching the region on has written, leaving only the write of the next call to
    // compare.
    takeTrace(QString());
    QSignalSpy region(camera.data(), &BaseCamera::sendFocusRegion);
    camera->onSetFocusRegion(true, 1, 2, 3);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_focus_region_v2_win")),
             QStringList{QStringLiteral("ktcam_set_focus_region_v2_win, enable=1, mode=1, x=2, y=3")});
    // The same cell again sends nothing.
    camera->onSetFocusRegion(false, 1, 2, 3);
    // Only the first argument differs from the call before; mode 1 and cell 2,3 are the same, and
    // they decide whether anything is sent.
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_focus_region")).isEmpty());
    camera->onGetFocusRegion();
    QCOMPARE(region.size(), 1);
    QCOMPARE(region.at(0).at(0).toInt(), 1);
    QCOMPARE(region.at(0).at(1).toInt(), 2);
    QCOMPARE(region.at(0).at(2).toInt(), 3);
}

void TestB545Models::meteringRegionDebounce()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("b545"), 200, QString(), info);
    QVERIFY(camera);
    camera->onSetExpRegion(true, true, 100, 100, 300, 300);
    // Short enough that the first rectangle is still waiting when the second arrives, which then
    // replaces it.
    QTest::qWait(100);
    camera->onSetExpRegion(true, true, 120, 130, 300, 300);
    QStringList writes;
    // The condition runs again on each poll and takes the new trace lines each time, so they are
    // added to writes instead of being lost between polls.
    QTRY_VERIFY_WITH_TIMEOUT(!(writes += takeTrace(QStringLiteral("ktcam_set_auto_exposure_region_v2"))).isEmpty(),
                             30000);
    QCOMPARE(writes.size(), 1);
    // Neither 120 nor 130 occurs in the first rectangle, so finding both shows that the later one
    // was written.
    QVERIFY2(writes.first().contains(QStringLiteral("120")) && writes.first().contains(QStringLiteral("130")),
             qPrintable(writes.first()));
    // The same rectangle again starts nothing.
    camera->onSetExpRegion(true, true, 120, 130, 300, 300);
    // A write would come late, not at once, so its absence means something only after a wait.
    QTest::qWait(700);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_auto_exposure_region_v2")).isEmpty());
}

void TestB545Models::sceneSlot()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("b542"), 181, QString(), info);
    QVERIFY(camera);
    // Starts from a scene other than the one set below, because setting the scene the camera
    // already has writes nothing.
    CameraInfo state = camera->getCameraInfo();
    state.sceneMode = DisplayModeBiology;
    camera->setCameraInfo(state);
    QSignalSpy drc(camera.data(), &BaseCamera::sendDRCValue);
    QSignalSpy exposureMode(camera.data(), &BaseCamera::sendExpMode);
    camera->onSetSceneMode(DisplayModeMetallography, true);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_scene_win")),
             QStringList{QStringLiteral("ktcam_set_scene_win, flag=2")});
    // The B542 presets set their own DRC default.
    QCOMPARE(drc.size(), 1);
    QCOMPARE(drc.at(0).at(0).toInt(), 100);
    QCOMPARE(exposureMode.size(), 1);
    // With false as the second argument the DRC default returns to 150 but no new DRC value is
    // signalled, so the spy stays at one.
    camera->onSetSceneMode(DisplayModeIndustry, false);
    QCOMPARE(camera->getCameraInfo().drc.defaultValue, 150);
    QCOMPARE(drc.size(), 1);
    takeTrace(QString());
    // Industry is already the current scene from the call with false, so even with true nothing is
    // written and no DRC value follows.
    camera->onSetSceneMode(DisplayModeIndustry, true);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_scene_win")).isEmpty());
    QCOMPARE(drc.size(), 1);
}

void TestB545Models::t545Features()
{
    CameraInfo info;
    // Firmware 100 is below all the B545 feature gates, yet the suffix, DRC and CAC are present:
    // the suffix gate of this model is 0, and its DRC does not wait for a version. Scenes still
    // need 181.
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("2545"), 100, QStringLiteral("s"), info);
    QVERIFY(camera);
    QCOMPARE(info.modelSuffix, QStringLiteral("s"));
    QCOMPARE(info.versionText, QStringLiteral("1.0.0s 5.6.1"));
    QVERIFY(!info.focus.value.supported);
    QVERIFY(info.drc.supported && info.cacSupported);
    QCOMPARE(info.drc.defaultValue, 150);
    QVERIFY(!info.sceneSupported);
    QVERIFY(info.flipMirrorSupported);
    // Every fill reports no focus.
    QVERIFY(camera->fillCameraInfo(info));
    QVERIFY(!info.focus.value.supported);

    CameraInfo scene;
    QVERIFY(filled(QStringLiteral("2542"), 181, QStringLiteral("s"), scene));
    QCOMPARE(scene.pid, 0x2542);
    QVERIFY(scene.sceneSupported);
    // No suffix exception on this model.
    QVERIFY(scene.sceneModeAvailable[DisplayModePreviousDefault]);
}

void TestB545Models::t545ContrastEnhancementAndCurve()
{
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera = filled(QStringLiteral("2545"), 200, QString(), info);
    QVERIFY(camera);
    // Derived from the current value so that it is sure to differ; an equal value would not be
    // written.
    const int other = camera->getCameraInfo().contrastEnhancement.value + 3;
    camera->onSetContrastEnhancementValue(other);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_contrast_enhancement_win")).size(), 1);
    camera->onSetContrastEnhancementValue(other);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_contrast_enhancement_win")).isEmpty());

    // A drag of the curve ends in one write with the last points.
    camera->onSetGammaBezierCurve({QPointF(0, 0), QPointF(100, 90), QPointF(255, 255)});
    camera->onSetGammaBezierCurve({QPointF(0, 0), QPointF(120, 80), QPointF(255, 255)});
    QStringList writes;
    // The name matches every traced call on the curve, so the lines are narrowed to the set calls
    // before waiting and counting.
    QTRY_VERIFY_WITH_TIMEOUT(!(writes += takeTrace(QStringLiteral("gamma_bezier"))).filter("set").isEmpty(), 30000);
    QCOMPARE(writes.filter("set").size(), 1);
    QCOMPARE(camera->getCameraInfo().gammaCurve.at(1), QPointF(120, 80));

    // The B545 models defer the curve the same way.
    CameraInfo b545;
    const QSharedPointer<BaseCamera> other545 = filled(QStringLiteral("b545"), 200, QString(), b545);
    QVERIFY(other545);
    other545->onSetGammaBezierCurve({QPointF(0, 0), QPointF(90, 110), QPointF(255, 255)});
    other545->onSetGammaBezierCurve({QPointF(0, 0), QPointF(60, 70), QPointF(255, 255)});
    // The set line from the first camera would end the next wait at once and be counted again.
    writes.clear();
    QTRY_VERIFY_WITH_TIMEOUT(!(writes += takeTrace(QStringLiteral("gamma_bezier"))).filter("set").isEmpty(), 30000);
    QCOMPARE(writes.filter("set").size(), 1);
}

// Runs the tests under a core application without a GUI; its event handling is what lets the
// delayed writes happen during the waits.
QTEST_GUILESS_MAIN(TestB545Models)
#include "test_b545_models.moc"
