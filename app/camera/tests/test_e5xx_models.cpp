// The E5xx models, USB and network: the class the factory builds for each
// key, its model data (capture table, firmware gates, default information),
// its default row as the settings database holds it after the first fill
// (read back with the sqlite3 program), and the fill rules the firmware
// gates, the model suffix and the E584 line switch: zoom scale, focus
// region, ring-light protocol, calibration lengths, version text.
#include <QtTest>

#include "ModelTestSupport.h"
#include "NetCameraTestSupport.h"
#include "camera/CameraMetaTypes.h"

namespace {

// Prints format, resolution, current rate and the number of selectable rates: 0:1920x1080@60[7] is
// format 0 at 60 with seven rates to choose from.
QString streamText(const CaptureCapability &c)
{
    return QStringLiteral("%1:%2@%3[%4]").arg(c.format).arg(c.resolution.text).arg(c.curFps).arg(c.fpsList.size());
}

// zoom scale, focus region, ring light; then legacy, upgrade, suffix.
QString gateText(const BaseCamera &camera)
{
    // Puts both gate structures into one comparable text, with N for a gate that is not set. The
    // USB E545 gives 0,0,0,0,0,113: the first three rules hold from firmware 0, the suffix counts
    // from 113.
    const BaseCamera::FamilyGates f = camera.familyGates();
    const BaseCamera::VersionGates g = camera.versionGates();
    QStringList parts;
    for (int v : {f.zoomScale, f.focusRegionV2, f.segmentedLed, g.range, g.upgrade, g.modelSuffix})
        parts << (v == BaseCamera::kNoVersionGate ? QStringLiteral("N") : QString::number(v));
    return parts.join(',');
}

// Entries 0, 26 and 54 of the calibration lengths, each within 0.000001 of
// the expected text's; empty when they are.
QString lengthsMismatch(const QList<double> &lengths, const QString &expected)
{
    // The list has one entry for each zoom position from 0 to 54. The size is checked first
    // because entry 54 is read below.
    if (lengths.size() != 55)
        return QStringLiteral("%1 lengths").arg(lengths.size());
    const QStringList want = expected.split(' ');
    const int entries[] = {0, 26, 54};
    // The expected texts carry six decimals. The limit lies a trace above 0.000001, so a
    // difference of just that size still passes after floating-point rounding.
    for (int i = 0; i < 3; ++i)
        if (std::abs(lengths[entries[i]] - want[i].toDouble()) > 1.0000001e-6)
            return QStringLiteral("entry %1 is %2").arg(entries[i]).arg(lengths[entries[i]], 0, 'f', 7);
    return QString();
}

// Prints the zoom offset and then each segment as lower and upper position, start and end ratio,
// and factor. An example is 3 {0,26,0.7,2,20} {26,54,2,4.8,10}, where the second segment begins at
// the position and ratio where the first one ends.
QString segmentsText(const CameraInfo &info)
{
    QStringList parts{QString::number(info.zoomValueOffset)};
    for (const ZoomSegment &s : info.zoomSegments)
        parts << QStringLiteral("{%1,%2,%3,%4,%5}")
                     .arg(s.lower)
                     .arg(s.upper == 2147483647 ? QStringLiteral("open") : QString::number(s.upper))
                     .arg(s.startRatio)
                     .arg(s.endRatio > 1e300 ? QStringLiteral("open") : QString::number(s.endRatio))
                     .arg(s.factor);
    return parts.join(' ');
}

// Default rows without the leading camera key, shared by the USB and network tables. The three
// differ in the resolution, which appears twice, and in the number after its first appearance, 60
// for 1080 and 30 for the larger two.
const char *const kRow1080 = "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,1920x1080,60,1,1920x1080";
const char *const kRow2160 = "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,3840x2160,30,1,3840x2160";
const char *const kRow3000 = "0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,3968x3000,30,1,3968x3000";

} // namespace

// Most tests come as a pair: the _data slot declares columns and rows, and the slot of the same
// name runs once for each row. The network tests reach their simulated camera through m_sim, which
// netModel replaces on each call.
class TestE5xxModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(modeltest::startUsbModelTests());
        // Kept for the whole run, because netModel hands this port to each simulated camera it
        // starts.
        m_discoveryPort = nettest::startSdkForTests();
    }
    void init() { QVERIFY(modeltest::freshDatabase()); }
    void cleanupTestCase() { modeltest::stopModelTests(true, true); }

    void usbModels_data();
    void usbModels();
    void usbFill_data();
    void usbFill();
    void netModels_data();
    void netModels();
    void netFill_data();
    void netFill();
    void tooManyLedPartsAreCut();
    void netGridRegionFromTheCamera();
    void usbLedRefreshKeepsToTheList();
    void zoomScaleListsFollowTheMagnification_data();
    void zoomScaleListsFollowTheMagnification();

private:
    // A network model of key on a simulated camera of its own.
    QSharedPointer<BaseCamera> netModel(const QString &key, const std::string &swVer, const std::string &suffix)
    {
        m_sim = nettest::startSecondGenCamera("127.0.0." + std::to_string(20 + m_nextAddress++), m_discoveryPort, true,
                                              [&](netsim::SimCameraConfig &c) {
                                                  // Model, version and suffix are what the simulated
                                                  // camera reports about itself; the firmware and
                                                  // suffix rules of the fill work from them.
                                                  c.model = key.toStdString();
                                                  c.swVer = swVer;
                                                  c.modelSuffix = suffix;
                                              });
        QSharedPointer<BaseCamera> camera = createCamera(key, 0);
        // A failed connection gives a null pointer, which callers check before they use the camera
        // or set faults on m_sim.
        if (!camera->connectCamera(nettest::openParams(*m_sim)))
            return {};
        return camera;
    }

    int m_discoveryPort = 0;
    // Not reset between tests, so no address is used twice in a run.
    int m_nextAddress = 0;
    // Owns the camera started last. Faults set through it reach that camera only, so a test sets
    // them after its own netModel call.
    std::unique_ptr<netsim::SimNetCamera> m_sim;
};

void TestE5xxModels::usbModels_data()
{
    // Adds the leading columns. Values streamed into a row fill the columns in the order they were
    // added, so focusDefault must come after these and last in each row.
    modeltest::addModelColumns();
    QTest::addColumn<bool>("focusDefault");

    // The number before the colon is the stream format. USB entries offer a single rate each,
    // hence [1]; the network tables below show five or seven.
    const QString t1080 = "0:1280x720@60[1] 0:1920x1080@60[1] 1:1280x720@60[1] 1:1920x1080@60[1]";
    // At 3840x2160 format 0 reaches 30 frames and format 1 only 15, so the two halves of the text
    // are not copies of each other.
    const QString t2160 = "0:1280x720@60[1] 0:1920x1080@60[1] 0:3840x2160@30[1] "
                          "1:1280x720@60[1] 1:1920x1080@60[1] 1:3840x2160@15[1]";
    const QString t3000 = "0:1920x1080@30[1] 0:3840x2160@30[1] 0:3968x3000@30[1] "
                          "1:1920x1080@30[1] 1:3840x2160@15[1] 1:3968x3000@10[1]";
    // The three gates of 101 are the firmware from which zoom scale, focus region and ring light
    // change; usbFill tries 100 and 101 on either side.
    QTest::newRow("E544") << "e544" << "E544UCamera" << "e544" << 0xE544 << kRow1080 << t1080 << "101,101,101,0,0,0"
                          << "0:1920x1080@60[1]" << true;
    // Gates of 0 are met by any firmware from 0 up, which usbFill confirms with an E548 at
    // firmware 0.
    QTest::newRow("E548") << "e548" << "E548UCamera" << "e548U" << 0xE548 << kRow1080 << t1080 << "0,0,0,0,0,0"
                          << "0:1920x1080@60[1]" << true;
    QTest::newRow("E545") << "e545" << "E545UCamera" << "e545" << 0xE545 << kRow2160 << t2160 << "0,0,0,0,0,113"
                          << "0:3840x2160@30[1]" << true;
    QTest::newRow("E542") << "e542" << "E542UCamera" << "e542" << 0xE542 << kRow3000 << t3000 << "0,0,0,0,0,110"
                          << "0:3968x3000@30[1]" << true;
    // From here on the focus value is not supported by default, while the one-time focus that
    // usbModels checks stays supported.
    QTest::newRow("E584") << "e584" << "E584UCamera" << "E584" << 0xE584 << kRow1080 << t1080 << "101,101,101,0,0,0"
                          << "0:1920x1080@60[1]" << false;
    QTest::newRow("E588") << "e588" << "E588UCamera" << "E588" << 0xE588 << kRow1080 << t1080 << "111,111,111,0,0,0"
                          << "0:1920x1080@60[1]" << false;
    QTest::newRow("E585") << "e585" << "E585UCamera" << "e585" << 0xE585 << kRow2160 << t2160 << "0,0,0,0,0,0"
                          << "0:3840x2160@30[1]" << false;
    QTest::newRow("E582") << "e582" << "E582UCamera" << "e582" << 0xE582 << kRow3000 << t3000 << "0,0,0,0,0,0"
                          << "0:3968x3000@30[1]" << false;
}

// Checks the model twice: first as a bare object, whose data comes from the class alone, then on a
// simulated camera that is opened and filled for the first time.
void TestE5xxModels::usbModels()
{
    QFETCH(QString, pid);
    QFETCH(QString, table);
    QFETCH(QString, gates);
    QFETCH(QString, defaultStream);
    QFETCH(bool, focusDefault);

    QSharedPointer<BaseCamera> bare;
    modeltest::makeBareModel(bare);
    // A failed check inside a helper returns from the helper only, so the test has to ask and stop
    // by itself; otherwise it would go on with an unusable model.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(modeltest::ratesTableText(bare->modelCapabilities()), table);
    QCOMPARE(gateText(*bare), gates);
    const CameraInfo d = bare->modelDefaults();
    QCOMPARE(streamText(d.captureCapability), defaultStream);
    // The snapshot size follows the default stream, so changing the default stream of a model
    // means changing both.
    QCOMPARE(d.snapResolution, d.captureCapability.resolution);
    QCOMPARE(d.focus.value.supported, focusDefault);
    QCOMPARE(d.focus.value.defaultValue, 1);
    QVERIFY(d.focus.onceSupported);
    QCOMPARE(d.exposure.brightness.defaultValue, 56);
    QCOMPARE(d.exposure.time.defaultValue, 150);
    QCOMPARE(d.whiteBalance.mode, int(WbModeManual));
    QCOMPARE(QStringLiteral("%1,%2,%3,%4")
                 .arg(d.whiteBalance.red.defaultValue)
                 .arg(d.whiteBalance.blue.defaultValue)
                 .arg(d.sharpness.defaultValue)
                 .arg(d.gamma.defaultValue),
             QStringLiteral("628,421,8,1"));
    QCOMPARE(d.focus.region.x.value, 8);
    QCOMPARE(d.focus.region.y.value, 7);
    // USB models lack the network models' CAC and DRC defaults.
    QVERIFY(!d.cacSupported && !d.drc.supported);

    // Firmware 120 lies above the highest gate in the table, 113, so the first fill runs with the
    // later behaviour of each model.
    const QSharedPointer<BaseCamera> camera = modeltest::openModel(pid, QStringLiteral(R"("firmwareVersion": 120)"));
    CameraInfo info;
    modeltest::checkFirstFill(camera.data(), info);
    if (QTest::currentTestFailed())
        return;
    // The fill must keep the model's answer about the focus value. On the network side it may
    // differ, as netFill shows for the E584.
    QCOMPARE(info.focus.value.supported, focusDefault);
}

void TestE5xxModels::usbFill_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("versionText");
    QTest::addColumn<int>("regionVersion");
    QTest::addColumn<int>("ledMode");
    QTest::addColumn<int>("segments");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("lengths");

    // Lengths at positions 0, 26 and 54, in the order lengthsMismatch reads them. For the E544
    // they are 13.940103 divided by the magnifications 0.7, 2 and 4.8, which gives 19.914433,
    // 6.970051 and 2.904188.
    const QString e544 = "19.914433 6.970051 2.904188";
    const QString e548 = "25.753186 9.013615 3.755673";
    const QString e545 = "27.469513 9.614330 4.005971";
    const QString e542 = "26.253635 9.188772 3.828655";
    // The lens behind suffix L has its own magnifications 1.75, 5 and 12: 18.02723 divided by them
    // gives these three lengths.
    const QString lensL = "10.301274 3.605446 1.502269";
    // One below the gate: old focus region, old ring-light mode and a single zoom segment. The
    // lengths equal those of the next row, so the gate does not affect them.
    QTest::newRow("E544 at 100") << "e544" << 100 << "" << "1.0.0 5.6.1" << 1 << 0 << 1 << 3.0 << e544;
    QTest::newRow("E544 at 101") << "e544" << 101 << "H" << "1.0.1H 5.6.1" << 2 << 1 << 2 << 3.0 << e544;
    QTest::newRow("E548 at 0") << "e548" << 0 << "" << "0.0.0 5.6.1" << 2 << 1 << 2 << 3.0 << e548;
    QTest::newRow("E548 lens L") << "e548" << 100 << "L" << "1.0.0L 5.6.1" << 2 << 1 << 2 << -7.5 << lensL;
    // At 112 the suffix gate of 113 is not met: L is missing from the version text, and lengths
    // and offset are the standard ones. One firmware later, in the next row, the same suffix
    // changes all three.
    QTest::newRow("E545 below the suffix") << "e545" << 112 << "L" << "1.1.2 5.6.1" << 2 << 1 << 2 << 3.0 << e545;
    QTest::newRow("E545 lens L") << "e545" << 113 << "L" << "1.1.3L 5.6.1" << 2 << 1 << 2 << -7.5 << lensL;
    // For the E542 the suffix reaches the version text but does not select another lens, so offset
    // and lengths stay standard.
    QTest::newRow("E542 suffix, no lens") << "e542" << 110 << "L" << "1.1.0L 5.6.1" << 2 << 1 << 2 << 3.0 << e542;
    QTest::newRow("E584 at 101") << "e584" << 101 << "" << "1.0.1 5.6.1" << 2 << 1 << 2 << 3.0 << e544;
    QTest::newRow("E588 at 110") << "e588" << 110 << "L" << "1.1.0L 5.6.1" << 1 << 0 << 1 << 3.0 << e548;
    QTest::newRow("E588 at 111") << "e588" << 111 << "" << "1.1.1 5.6.1" << 2 << 1 << 2 << 3.0 << e548;
    QTest::newRow("E585") << "e585" << 100 << "" << "1.0.0 5.6.1" << 2 << 1 << 2 << 3.0 << e545;
    QTest::newRow("E582") << "e582" << 100 << "" << "1.0.0 5.6.1" << 2 << 1 << 2 << 3.0 << e542;
}

void TestE5xxModels::usbFill()
{
    QFETCH(QString, pid);
    QFETCH(int, firmware);
    QFETCH(QString, suffix);
    QFETCH(QString, versionText);
    QFETCH(int, regionVersion);
    QFETCH(int, ledMode);
    QFETCH(int, segments);
    QFETCH(double, offset);
    QFETCH(QString, lengths);

    // The firmware number and the suffix are inserted into the camera's declaration, so the fill
    // reads them from the simulated device.
    const QSharedPointer<BaseCamera> camera = modeltest::openModel(
        pid, QStringLiteral(R"("firmwareVersion": %1, "modelSuffix": "%2")").arg(firmware).arg(suffix));
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(info.versionText, versionText);
    QCOMPARE(info.focus.regionVersion, regionVersion);
    QCOMPARE(info.led.levelMode, ledMode);
    QCOMPARE(int(info.zoomSegments.size()), segments);
    QCOMPARE(info.zoomValueOffset, offset);
    QCOMPARE(lengthsMismatch(info.zoomScaleTable, lengths), QString());
    // The single segment starts at ratio 0.7 and has no upper end. For two segments just the
    // number is checked here; netFill compares their limits and ratios.
    if (segments == 1)
        QCOMPARE(segmentsText(info), QStringLiteral("3 {0,open,0.7,open,10}"));
    // These hold in each row, whether the firmware is below or above the gates.
    QVERIFY(info.motorCenterSupported && info.liveFusionSupported && info.zoomRelativeSupported);
    QCOMPARE(info.drc.max, 255);
    QCOMPARE(info.drc.defaultValue, 100);
    QCOMPARE(info.zoomSpeed.max, 2);
}

void TestE5xxModels::netModels_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("modelKey");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("gates");
    QTest::addColumn<QString>("defaultStream");
    QTest::addColumn<bool>("focusDefault");

    // Network models list format 0 only. The bracketed number is the count of selectable rates,
    // seven for entries at 60 and five for those at 30.
    const QString t1080 = "0:1280x720@60[7] 0:1920x1080@60[7]";
    const QString t2160 = "0:1920x1080@60[7] 0:3840x2160@30[5]";
    const QString t3000 = "0:1920x1080@30[5] 0:3840x2160@30[5] 0:3968x3000@30[5]";
    // The network class sets the legacy and upgrade gates to 0.
    const QString n = "0,0,N";
    // The plus binds tighter than the stream operator, so both parts of the gate text are joined
    // first and fill a single column.
    QTest::newRow("E544") << "E544_IPC" << "E544NetCamera" << "e544Net" << kRow1080 << t1080 << "102,102,102," + n
                          << "0:1920x1080@60[7]" << true;
    // E548U and E548 are separate network classes: the first has no firmware threshold above 0,
    // the second changes at 111.
    QTest::newRow("E548U") << "E548U_IPC" << "E548UNetCamera" << "e548UNet" << kRow1080 << t1080 << "0,0,0," + n
                           << "0:1920x1080@60[7]" << true;
    QTest::newRow("E548") << "E548_IPC" << "E548NetCamera" << "e548Net" << kRow1080 << t1080 << "111,111,111," + n
                          << "0:1920x1080@60[7]" << true;
    QTest::newRow("E545") << "E545_IPC" << "E545NetCamera" << "e545Net" << kRow2160 << t2160 << "102,102,102," + n
                          << "0:3840x2160@30[5]" << true;
    QTest::newRow("E542") << "E542_IPC" << "E542NetCamera" << "e542Net" << kRow3000 << t3000 << "102,102,102," + n
                          << "0:3968x3000@30[5]" << true;
    // The bare E584 says that the focus value is supported, yet after a fill netFill expects it
    // not to be. The E585 and E582 rows below behave the same way.
    QTest::newRow("E584") << "E584_IPC" << "E584NetCamera" << "e584Net" << kRow1080 << t1080 << "102,102,102," + n
                          << "0:1920x1080@60[7]" << true;
    QTest::newRow("E588") << "E588_IPC" << "E588NetCamera" << "e588Net" << kRow1080 << t1080 << "111,111,111," + n
                          << "0:1920x1080@60[7]" << false;
    // A second key for the same class: E588U_IPC and E588_IPC share model key, table and gates,
    // but their rows are stored under different keys.
    QTest::newRow("E588U key") << "E588U_IPC" << "E588NetCamera" << "e588Net" << kRow1080 << t1080
                               << "111,111,111," + n << "0:1920x1080@60[7]" << false;
    QTest::newRow("E585") << "E585_IPC" << "E585NetCamera" << "e585Net" << kRow2160 << t2160 << "102,102,102," + n
                          << "0:3840x2160@30[5]" << true;
    QTest::newRow("E582") << "E582_IPC" << "E582NetCamera" << "e582Net" << kRow3000 << t3000 << "102,102,102," + n
                          << "0:3968x3000@30[5]" << true;
}

void TestE5xxModels::netModels()
{
    QFETCH(QString, key);
    QFETCH(QString, className);
    QFETCH(QString, modelKey);
    QFETCH(QString, row);
    QFETCH(QString, table);
    QFETCH(QString, gates);
    QFETCH(QString, defaultStream);
    QFETCH(bool, focusDefault);

    const QSharedPointer<BaseCamera> bare = createCamera(key, 0);
    // Compares the name of the exact class; a cast would also accept a class derived from the
    // expected one.
    QCOMPARE(QString::fromLatin1(bare->metaObject()->className()), className);
    QCOMPARE(bare->modelKey(), modelKey);
    QCOMPARE(modeltest::ratesTableText(bare->modelCapabilities()), table);
    QCOMPARE(gateText(*bare), gates);
    const CameraInfo d = bare->modelDefaults();
    QCOMPARE(streamText(d.captureCapability), defaultStream);
    QCOMPARE(d.snapResolution, d.captureCapability.resolution);
    QCOMPARE(d.focus.value.supported, focusDefault);
    // The network default is 40, where the USB models have 56.
    QCOMPARE(d.exposure.brightness.defaultValue, 40);
    QCOMPARE(d.exposure.time.defaultValue, 150);
    QCOMPARE(d.whiteBalance.green.defaultValue, 256);
    QCOMPARE(d.saturation.defaultValue, 128);
    QVERIFY(d.cacSupported && d.drc.supported && d.flipMirrorSupported && d.powerlineFrequencySupported);

    // The row is keyed by the model text of the camera.
    const QSharedPointer<BaseCamera> camera = netModel(key, "1.2.0", "");
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    // Read back by the sqlite3 program instead of the camera's own database code, so an error made
    // alike in writing and reading cannot hide.
    QCOMPARE(modeltest::newestRowBySqlite3(), key + ',' + row);
}

void TestE5xxModels::netFill_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("regionVersion");
    QTest::addColumn<int>("ledMode");
    QTest::addColumn<QString>("scale"); // with a zoom maximum of 54
    QTest::addColumn<QString>("lengths");
    QTest::addColumn<bool>("focus");

    const QString e544 = "19.914433 6.970051 2.904188";
    const QString e548 = "25.753186 9.013615 3.755673";
    const QString e545 = "27.469513 9.614330 4.005971";
    const QString e542 = "26.253635 9.188772 3.828655";
    const QString lensL = "10.301274 3.605446 1.502269";
    // Below the gate: one open segment starting at ratio 0.7.
    const QString one = "3 {0,open,0.7,open,10}";
    // From the gate on there are two segments that meet at position 26: 0.7 + 26/20 = 2, then 2 +
    // 28/10 = 4.8 at position 54.
    const QString two = "3 {0,26,0.7,2,20} {26,54,2,4.8,10}";
    // The other lens with the same two position ranges: 1.75 + 26/8 = 5, then 5 + 28/4 = 12. Its
    // offset is -7.5 instead of 3.
    const QString l = "-7.5 {0,26,1.75,5,8} {26,54,5,12,4}";
    QTest::newRow("E544 at 101") << "E544_IPC" << "1.0.1" << "" << 1 << 0 << one << e544 << true;
    QTest::newRow("E544 at 102") << "E544_IPC" << "1.0.2" << "" << 2 << 1 << two << e544 << true;
    QTest::newRow("E548 at 110") << "E548_IPC" << "1.1.0" << "" << 1 << 0 << one << e548 << true;
    // The gate of 111 is met, so region, ring light and segments change, but this model keeps its
    // standard lens despite the L.
    QTest::newRow("E548 lens L ignored") << "E548_IPC" << "1.1.1" << "L" << 2 << 1 << two << e548 << true;
    QTest::newRow("E545 at 110") << "E545_IPC" << "1.1.0" << "" << 2 << 1 << two << e545 << true;
    // Version 1.1.0 is enough here, because the network suffix has no gate; the USB E545 ignores
    // the suffix until 113.
    QTest::newRow("E545 lens L") << "E545_IPC" << "1.1.0" << "L" << 2 << 1 << l << lensL << true;
    QTest::newRow("E542 lens L ignored") << "E542_IPC" << "1.1.0" << "L" << 2 << 1 << two << e542 << true;
    QTest::newRow("E584") << "E584_IPC" << "1.1.0" << "" << 2 << 1 << two << e544 << false;
    // A small l selects the lens just as a capital L does.
    QTest::newRow("E588 lens l") << "E588_IPC" << "1.1.1" << "l" << 2 << 1 << l << lensL << false;
    QTest::newRow("E585 lens L ignored") << "E585_IPC" << "1.1.0" << "L" << 2 << 1 << two << e545 << false;
    QTest::newRow("E582") << "E582_IPC" << "1.1.0" << "" << 2 << 1 << two << e542 << false;
    QTest::newRow("E548U lens L") << "E548U_IPC" << "1.0.0" << "L" << 2 << 1 << l << lensL << true;
    // An H keeps the standard lens, so it is the letter that matters and not the mere presence of
    // a suffix.
    QTest::newRow("E548U suffix H") << "E548U_IPC" << "1.0.0" << "H" << 2 << 1 << two << e548 << true;
}

void TestE5xxModels::netFill()
{
    QFETCH(QString, key);
    QFETCH(QString, version);
    QFETCH(QString, suffix);
    QFETCH(int, regionVersion);
    QFETCH(int, ledMode);
    QFETCH(QString, scale);
    QFETCH(QString, lengths);
    QFETCH(bool, focus);

    const QSharedPointer<BaseCamera> camera = netModel(key, version.toStdString(), suffix.toStdString());
    QVERIFY(camera);
    // Set after connecting and before the fill, which asks for this ability. The maximum of 54
    // becomes the upper end of the second segment in the expected texts.
    m_sim->setFault("get_motor_ability",
                    nettest::patchFault({{"ezoom_value", {{"min", 0}, {"max", 54}, {"def", 0}}}}));
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(info.zoom.max, 54);
    QCOMPARE(info.focus.regionVersion, regionVersion);
    QCOMPARE(info.led.levelMode, ledMode);
    // Compares offset and segments as one text, so a shifted limit, ratio or factor shows up
    // directly in the failure message.
    QCOMPARE(segmentsText(info), scale);
    QCOMPARE(lengthsMismatch(info.zoomScaleTable, lengths), QString());
    QCOMPARE(info.focus.value.supported, focus);
    QVERIFY(info.cacSupported && info.drc.supported && info.led.supported && info.motorCenterSupported);
    QCOMPARE(info.exposure.timeConvertRatio, 0.25);
}

void TestE5xxModels::tooManyLedPartsAreCut()
{
    // A camera that counts nine ring-light parts: only the family's four
    // are listed and read.
    const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("E544_IPC"), "1.0.2", "");
    QVERIFY(camera);
    m_sim->setFault("get_led_ability", nettest::patchFault({{"part_number", 9}}));
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    // The count keeps what the camera said; only the list is cut. Code that walks the parts must
    // therefore go by the size of the list.
    QCOMPARE(info.led.count, 9);
    QCOMPARE(int(info.led.parts.size()), 4);
    // Makes the filled information the camera's cached state, so the two slots below work on the
    // list of four.
    camera->setCameraInfo(info);
    camera->onSetAllLed(1, 2, 3, 4);
    camera->onGetLedInfo();
    // Neither writing four levels nor reading them back may let the list grow towards the reported
    // nine.
    QCOMPARE(int(camera->getCameraInfo().led.parts.size()), 4);
}

void TestE5xxModels::netGridRegionFromTheCamera()
{
    // Below the gate the grid region; the camera's "roi" says whether it
    // is in use, and a grid not in use is shown.
    for (const bool inUse : {false, true}) {
        // Version 1.0.1 is one below this model's gate of 102. Each pass starts a new simulated
        // camera, so the fault of the first pass does not carry over.
        const QSharedPointer<BaseCamera> camera = netModel(QStringLiteral("E544_IPC"), "1.0.1", "");
        QVERIFY(camera);
        m_sim->setFault("get_roi", nettest::patchFault({{"roi", inUse}, {"roi_mode", 1}, {"roi_x", 2}, {"roi_y", 3}}));
        CameraInfo info;
        // Preset to false, so a true value after the fill can only have been set by the fill.
        info.focus.region.displayRegion = false;
        QVERIFY(camera->fillCameraInfo(info));
        const FocusGridRegion &g = info.focus.region;
        QCOMPARE(info.focus.regionVersion, 1);
        QVERIFY(g.enable && g.modeSelectable);
        // The camera's answer ends up in check, while enable and modeSelectable are true in both
        // passes.
        QCOMPARE(g.check, inUse);
        QCOMPARE(QStringLiteral("%1 %2,%3").arg(g.mode).arg(g.x.value).arg(g.y.value), QStringLiteral("1 2,3"));
        if (!inUse)
            QVERIFY(g.displayRegion);
    }
}

void TestE5xxModels::usbLedRefreshKeepsToTheList()
{
    // The USB refresh walks only the parts the list holds, whatever the
    // camera counts.
    const QSharedPointer<BaseCamera> camera =
        modeltest::openModel(QStringLiteral("e544"), QStringLiteral(R"("firmwareVersion": 101)"));
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    // Count and list are made to disagree on purpose: nine library reads would mean that the
    // refresh follows the count, two that it follows the list.
    info.led.count = 9;
    info.led.parts.resize(2);
    camera->setCameraInfo(info);
    // Removes the ring-light reads of the fill, which would otherwise be counted below.
    modeltest::takeTrace(QString());
    QSignalSpy sent(camera.data(), &BaseCamera::sendLedInfo);
    camera->onGetLedInfo();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(int(sent.at(0).at(0).value<LedInfo>().parts.size()), 2);
    // One library read for each of the two listed parts.
    QCOMPARE(modeltest::takeTrace(QStringLiteral("ktcam_get_e5xx_led")).size(), 2);
}

void TestE5xxModels::zoomScaleListsFollowTheMagnification_data()
{
    QTest::addColumn<QString>("key"); // a USB product id, or a network model key
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<double>("constant");
    // Magnification: start + p / lowStep up to position 26, then
    // knee + (p - 26) / highStep.
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("lowStep");
    QTest::addColumn<double>("knee");
    QTest::addColumn<double>("highStep");
    // Worked out ahead as constant / (start + 1 / lowStep). For the E544 that is 13.940103 / 0.75
    // = 18.586804.
    QTest::addColumn<double>("sample"); // entry 1 as the list prints it

    // USB and network E544 expect identical numbers, so both code paths must arrive at the same
    // list.
    QTest::newRow("E544 USB") << "e544" << "" << 13.940103 << 0.7 << 20.0 << 2.0 << 10.0 << 18.586804;
    QTest::newRow("E544 network") << "E544_IPC" << "" << 13.940103 << 0.7 << 20.0 << 2.0 << 10.0 << 18.586804;
    QTest::newRow("E548U standard") << "E548U_IPC" << "H" << 18.02723 << 0.7 << 20.0 << 2.0 << 10.0 << 24.036307;
    // With this lens entry 1 is 18.02723 / 1.875 = 9.614523. The constant is that of the standard
    // row above; only the magnification changes.
    QTest::newRow("E548U suffix l") << "E548U_IPC" << "l" << 18.02723 << 1.75 << 8.0 << 5.0 << 4.0 << 9.614523;
    QTest::newRow("E548U suffix L") << "E548U_IPC" << "L" << 18.02723 << 1.75 << 8.0 << 5.0 << 4.0 << 9.614523;
}

// Recomputes the whole list from the magnification, so entries between the three that
// lengthsMismatch looks at are covered as well.
void TestE5xxModels::zoomScaleListsFollowTheMagnification()
{
    QFETCH(QString, key);
    QFETCH(QString, suffix);
    QFETCH(double, constant);
    QFETCH(double, start);
    QFETCH(double, lowStep);
    QFETCH(double, knee);
    QFETCH(double, highStep);
    QFETCH(double, sample);

    // The ending of the key decides between a network camera and a USB one. Firmware 101 is just
    // enough for the USB E544's gates, and 1.1.0 is above those of the network models used here.
    const QSharedPointer<BaseCamera> camera =
        key.endsWith(QLatin1String("_IPC"))
            ? netModel(key, "1.1.0", suffix.toStdString())
            : modeltest::openModel(key, QStringLiteral(R"("firmwareVersion": 101, "modelSuffix": "%1")").arg(suffix));
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    const QList<double> &list = info.zoomScaleTable;
    // Must hold before the loop, which indexes entries 0 to 54.
    QCOMPARE(list.size(), 55);
    for (int p = 0; p < 55; ++p) {
        // At position 26 both formulas agree, 0.7 + 26/20 = 2 for the standard lens, so it does
        // not matter which branch takes it.
        const double magnification = p <= 26 ? start + p / lowStep : knee + (p - 26) / highStep;
        const double expected = constant / magnification;
        QVERIFY2(std::abs(list[p] - expected) <= 1e-6,
                 qPrintable(QStringLiteral("entry %1 is %2, not %3").arg(p).arg(list[p], 0, 'f', 7).arg(expected, 0, 'f', 7)));
    }
    // Entry 1 is also held against the written number, which catches a mistake in the formula or
    // in the row's parameters that the loop would repeat.
    QVERIFY(std::abs(list[1] - sample) <= 1e-6);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestE5xxModels)
#include "test_e5xx_models.moc"
