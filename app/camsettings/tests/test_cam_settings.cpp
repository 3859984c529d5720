// CamSettings without a real camera: the search-result rules (automatic
// opening, the excluded device, several cameras, reopening a lost camera,
// suppression after a close on request, the view told before the wait),
// the close-reason mapping, the reachability probe (address check, one
// argument, the "TTL" rule) and the focus-mode switches.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "camera/CameraMetaTypes.h"
#include "camsettings/RegionGeometry.h"

namespace {
using SearchMap = QMap<QString, CameraSearcher::SearchInfo>;

CameraSearcher::SearchInfo usb(const QString &path, const QString &name = QStringLiteral("Cam"))
{
    CameraSearcher::SearchInfo info;
    info.type = CameraTypeUsb;
    info.uniqueName = path;
    info.displayName = name;
    info.model = QStringLiteral("2222");
    return info;
}

SearchMap result(std::initializer_list<CameraSearcher::SearchInfo> infos)
{
    SearchMap map;
    for (const auto &i : infos)
        map.insert(i.uniqueName, i);
    return map;
}

// Opening a camera here stands for the main window: the panel's openCam
// is answered by nothing, so the camera counts as open for the panel.
const QString kCam = QStringLiteral("/dev/sim/usb-1-1-pid_2222");
} // namespace

class CamSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerCameraMetaTypes(); }
    void searchResultOpening_data();
    void searchResultOpening();
    void lostCameraIsReopenedClosedOneIsNot();
    void secondCameraIsRefusedAndSwitchingCloses();
    void closeReasonMapping_data();
    void closeReasonMapping();
    void reachabilityProbe_data();
    void reachabilityProbe();
    void focusSwitches();
    void sensorOrientation_data();
    void sensorOrientation();
    void cropAndRegions();
};

void CamSettingsTest::searchResultOpening_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("suppressedFirst");
    QTest::addColumn<int>("opens");
    QTest::newRow("one camera") << QStringList{kCam} << false << 1;
    QTest::newRow("excluded device") << QStringList{QStringLiteral("/dev/sim/usb-pid_00f9")} << false << 0;
    QTest::newRow("two cameras") << QStringList{kCam, QStringLiteral("/dev/sim/usb-1-2-pid_1448")} << false << 0;
    QTest::newRow("after a close on request") << QStringList{kCam} << true << 0;
}

void CamSettingsTest::searchResultOpening()
{
    QFETCH(QStringList, paths);
    QFETCH(bool, suppressedFirst);
    QFETCH(int, opens);
    CamSettings panel;
    if (suppressedFirst)
        panel.closeCameraForReason(QStringLiteral("other"), CloseByProgram);
    SearchMap map;
    for (const QString &p : paths)
        map.insert(p, usb(p));
    QSignalSpy open(&panel, &CamSettings::openCam);
    // The view is told before the wait, so that it gets ready meanwhile.
    QElapsedTimer sincePending;
    int opensWhenPending = -1;
    qint64 waitedMs = -1;
    connect(&panel, &CamSettings::automaticOpeningPending, this, [&] {
        opensWhenPending = open.count();
        sincePending.start();
    });
    connect(&panel, &CamSettings::openCam, this,
            [&] { waitedMs = sincePending.isValid() ? sincePending.elapsed() : -1; });
    QSignalSpy pending(&panel, &CamSettings::automaticOpeningPending);
    panel.onDetectDevices(map);
    QCOMPARE(panel.cameraComboBox()->count(), paths.size());
    // The same result again does not rebuild the list and opens nothing twice.
    panel.onDetectDevices(map);
    QCOMPARE(open.count(), opens);
    QCOMPARE(panel.cameraOpened(), opens == 1);
    QCOMPARE(pending.count(), opens);
    if (opens) {
        QCOMPARE(open.at(0).at(0).value<CameraSearcher::SearchInfo>().uniqueName, paths.first());
        QCOMPARE(opensWhenPending, 0);
        QVERIFY2(waitedMs >= 450, qPrintable(QString::number(waitedMs)));
    }
}

void CamSettingsTest::lostCameraIsReopenedClosedOneIsNot()
{
    CamSettings panel;
    QSignalSpy open(&panel, &CamSettings::openCam);
    QSignalSpy close(&panel, &CamSettings::closeCam);
    panel.onDetectDevices(result({usb(kCam)}));
    QCOMPARE(open.count(), 1);

    // Vanished from the search: closed with 6 and remembered.
    panel.onDetectDevices(SearchMap());
    QCOMPARE(close.count(), 1);
    QCOMPARE(close.at(0).at(1).value<CameraCloseReason>(), CloseVanished);
    QCOMPARE(panel.reopenName(), kCam);
    QVERIFY(!panel.cameraOpened());
    QVERIFY(panel.openedCameras().isEmpty());

    // Another single camera does not take its place while it is awaited.
    const QString other = QStringLiteral("/dev/sim/usb-2-1-pid_e544");
    panel.onDetectDevices(result({usb(other)}));
    QCOMPARE(open.count(), 1);

    // Back: opened again.
    panel.onDetectDevices(result({usb(kCam)}));
    QCOMPARE(open.count(), 2);
    QVERIFY(panel.reopenName().isEmpty());

    // Closed on request (4): not opened again automatically.
    panel.closeAllCameras();
    QCOMPARE(close.last().at(1).value<CameraCloseReason>(), CloseByProgram);
    QVERIFY(panel.autoOpenSuppressed());
    panel.onDetectDevices(SearchMap());
    panel.onDetectDevices(result({usb(kCam)}));
    QCOMPARE(open.count(), 2);
}

void CamSettingsTest::secondCameraIsRefusedAndSwitchingCloses()
{
    CamSettings panel;
    const QString second = QStringLiteral("/dev/sim/usb-1-2-pid_1448");
    QSignalSpy open(&panel, &CamSettings::openCam);
    QSignalSpy close(&panel, &CamSettings::closeCam);
    panel.onDetectDevices(result({usb(kCam, "A"), usb(second, "B")}));
    QCOMPARE(open.count(), 0);
    panel.cameraComboBox()->setCurrentIndex(0);
    panel.on_cameraOpen_btn_clicked();
    QCOMPARE(open.count(), 1);
    // Pressing open again while it is open does nothing.
    panel.on_cameraOpen_btn_clicked();
    QCOMPARE(open.count(), 1);
    // Choosing the other entry closes the first (4) and opens the second,
    // once the list's own signal has returned.
    panel.cameraComboBox()->setCurrentIndex(1);
    QCOMPARE(close.count(), 0);
    QTRY_COMPARE(close.count(), 1);
    QCOMPARE(close.at(0).at(0).toString(), kCam);
    QCOMPARE(open.count(), 2);
    QCOMPARE(open.at(1).at(0).value<CameraSearcher::SearchInfo>().uniqueName, second);
    QCOMPARE(panel.openedCameras().keys(), QStringList{second});
}

void CamSettingsTest::closeReasonMapping_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("offered"); // the record offers high performance
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("switching");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("modeOffSent");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("open failed") << 0 << true << true << true << 0 << false << false;
    QTest::newRow("by program") << 4 << false << false << false << 4 << false << false;
    QTest::newRow("usb 2") << 5 << false << false << false << 5 << false << false;
    QTest::newRow("disconnected") << 3 << false << false << false << 3 << false << true;
    QTest::newRow("disconnected, high fps") << 3 << true << true << false << 7 << true << true;
    QTest::newRow("disconnected, high fps off") << 3 << true << false << false << 3 << false << true;
    QTest::newRow("disconnected, checked, not offered") << 3 << false << true << false << 3 << false << true;
    QTest::newRow("vanished, high fps") << 6 << true << true << false << 6 << false << true;
    QTest::newRow("disconnected, switching") << 3 << true << true << true << 8 << false << true;
    QTest::newRow("vanished, switching") << 6 << false << false << true << 8 << false << true;
}

void CamSettingsTest::closeReasonMapping()
{
    QFETCH(int, reason);
    QFETCH(bool, offered);
    QFETCH(bool, checked);
    QFETCH(bool, switching);
    QFETCH(int, expected);
    QFETCH(bool, modeOffSent);
    QFETCH(bool, remembered);
    CamSettings panel;
    panel.onDetectDevices(result({usb(kCam)}));
    QVERIFY(panel.cameraOpened());
    CameraInfo info;
    info.highPerformanceSupported = offered;
    info.highPerformance = checked;
    panel.applyCameraInfo(info);
    // A record without the mode leaves the box as it was.
    panel.highPerformanceCheckBox()->setChecked(checked);
    panel.setHighPerformanceSwitching(switching);
    QSignalSpy close(&panel, &CamSettings::closeCam);
    QSignalSpy modeOff(&panel, &CamSettings::setCameraHighPerformanceMode);
    QSignalSpy rotate(&panel, &CamSettings::signalResetRotateState);
    panel.closeCameraForReason(kCam, CameraCloseReason(reason));
    QCOMPARE(close.count(), 1);
    QCOMPARE(int(close.at(0).at(1).value<CameraCloseReason>()), expected);
    QCOMPARE(modeOff.count(), modeOffSent ? 1 : 0);
    QCOMPARE(rotate.count(), 1);
    QCOMPARE(panel.reopenName(), remembered ? kCam : QString());
    QCOMPARE(panel.autoOpenSuppressed(), !remembered);
    QVERIFY(!panel.cameraOpened());
    QVERIFY(panel.openedCameras().isEmpty());
}

void CamSettingsTest::reachabilityProbe_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("argument");
    QTest::newRow("answer") << "127.0.0.5" << "64 bytes from 127.0.0.5: icmp_seq=1 ttl=64" << true << "127.0.0.5";
    QTest::newRow("upper case") << "10.1.2.3" << "Reply from 10.1.2.3: TTL=128" << true << "10.1.2.3";
    QTest::newRow("no answer") << "10.1.2.3" << "1 packets transmitted, 0 received" << false << "10.1.2.3";
    QTest::newRow("ipv6") << "::1" << "ttl=64" << true << "::1";
    QTest::newRow("empty") << "" << "ttl" << false << "";
    QTest::newRow("command tail") << "127.0.0.1; touch x" << "ttl" << false << "";
    QTest::newRow("option") << "-f" << "ttl" << false << "";
    QTest::newRow("two words") << "127.0.0.1 -f" << "ttl" << false << "";
    QTest::newRow("host name") << "camera.local" << "ttl" << false << "";
}

void CamSettingsTest::reachabilityProbe()
{
    QFETCH(QString, address);
    QFETCH(QString, output);
    QFETCH(bool, reachable);
    QFETCH(QString, argument);
    QTemporaryDir dir;
    const QString args = dir.filePath("args");
    const QString program = dir.filePath("probe");
    {
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\necho '%2'\n")
                    .arg(args, output)
                    .toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    CamSettings::setReachabilityProgram(program);
    CameraSearcher::SearchInfo info;
    info.type = CameraTypeNetwork;
    // Several tries: the probe may start slowly on a busy machine, and the
    // test waits only 400 ms for it; a refused address never runs it.
    bool result = false;
    for (int i = 0; i < 20 && !result; ++i)
        result = CamSettings::isCameraAvailable(address, info);
    QCOMPARE(result, reachable);
    if (argument.isEmpty()) {
        QVERIFY(!QFile::exists(args));
    } else {
        QFile f(args);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"-c", "1", "-W", "1", argument}));
    }
    CamSettings::setReachabilityProgram(QStringLiteral("ping"));
}

void CamSettingsTest::focusSwitches()
{
    CamSettings panel;
    QVERIFY(panel.focusAutoButton()->isChecked()); // a fresh panel shows automatic focus
    QSignalSpy mode(&panel, &CamSettings::setCameraFocusMode);
    panel.selectFocusMode(FocusModeOnce);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.at(0).at(1).toBool(), false); // a switch by the program sends no value
    QVERIFY(panel.sendValue());

    // Forced to manual twice, restored once: automatic focus is back.
    panel.switchToManualFocus();
    panel.switchToManualFocus();
    QVERIFY(panel.focusManualButton()->isChecked());
    panel.restoreFocusMode();
    QVERIFY(panel.focusAutoButton()->isChecked());
    QCOMPARE(mode.count(), 3);
    panel.restoreFocusMode();
    QCOMPARE(mode.count(), 3);

    // Manual before the switch stays manual.
    panel.selectFocusMode(FocusModeManual);
    const int before = mode.count();
    panel.switchToManualFocus();
    panel.restoreFocusMode();
    QVERIFY(panel.focusManualButton()->isChecked());
    QCOMPARE(mode.count(), before);
    // Selecting the checked mode again sends nothing.
    panel.selectFocusMode(FocusModeManual);
    QCOMPARE(mode.count(), before);
    QVERIFY(panel.sendValue());
}

void CamSettingsTest::sensorOrientation_data()
{
    // Focus cell (mode, x, y) and a crop rectangle of a 1920 x 1080 sensor
    // picture, at each rotation, in the camera's orientation.
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPoint>("sensorCell");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QRect>("sensorCrop");
    QTest::newRow("0") << 0 << 1 << QPoint(2, 3) << QPoint(2, 3) << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
    QTest::newRow("90 small grid") << 90 << 1 << QPoint(2, 3) << QPoint(3, 2) << QRect(10, 20, 300, 200)
                                   << QRect(20, 1920 - 10 - 300, 200, 300);
    QTest::newRow("90 large grid") << 90 << 0 << QPoint(5, 4) << QPoint(4, 14 - 5) << QRect(0, 0, 8, 8)
                                   << QRect(0, 1912, 8, 8);
    QTest::newRow("180 large grid") << 180 << 0 << QPoint(5, 4) << QPoint(11, 10) << QRect(10, 20, 300, 200)
                                    << QRect(1920 - 310, 1080 - 220, 300, 200);
    QTest::newRow("270 large grid") << 270 << 0 << QPoint(5, 4) << QPoint(16 - 4, 5) << QRect(10, 20, 300, 200)
                                    << QRect(1080 - 20 - 200, 10, 200, 300);
}

void CamSettingsTest::sensorOrientation()
{
    QFETCH(int, rotation);
    QFETCH(int, mode);
    QFETCH(QPoint, cell);
    QFETCH(QPoint, sensorCell);
    QFETCH(QRect, crop);
    QFETCH(QRect, sensorCrop);
    QCOMPARE(camsettings::focusCellToSensor(mode, cell.x(), cell.y(), rotation), sensorCell);
    CameraControlRegion region;
    region.x = crop.x();
    region.y = crop.y();
    region.width = crop.width();
    region.height = crop.height();
    const CameraControlRegion s = camsettings::cropRegionToSensor(region, CameraResolution(1920, 1080), rotation);
    QCOMPARE(QRect(s.x, s.y, s.width, s.height), sensorCrop);
}

void CamSettingsTest::cropAndRegions()
{
    CamSettings panel;
    QCOMPARE(CamSettings::parseResolutionText(QStringLiteral("1920x1080")), CameraResolution(1920, 1080));
    for (const char *bad : {"", "1920", "x1080", "1920x", "axb", "-1x5"})
        QCOMPARE(CamSettings::parseResolutionText(QLatin1String(bad)), CameraResolution(0, 0));
    QSignalSpy resolution(&panel, &CamSettings::signalCurResolution);
    panel.setPreviewResolution(QStringLiteral("640x480"));
    panel.setPreviewResolution(QStringLiteral("640x480"));
    QCOMPARE(resolution.count(), 2); // also when unchanged
    panel.onRecvPreviewResChanged(QStringLiteral("640x480")); // the ROI boxes span the new frame

    // Crop: nothing without a size, then the status and the sensor copy.
    QSignalSpy cropStatus(&panel, &CamSettings::roiCropStatusChanged);
    QSignalSpy cameraRoi(&panel, &CamSettings::setCameraRoiRegion);
    panel.onRoiRegionUpdate(true, 8, 16, 0, 100);
    panel.on_crop_btn_clicked();
    QCOMPARE(cropStatus.count() + cameraRoi.count(), 0);
    panel.onRoiRegionUpdate(false, 0, 0, 64, 32); // a switched-off update is ignored
    QCOMPARE(panel.roiRegion().width, 0);
    panel.onRoiRegionUpdate(true, 8, 16, 64, 32);
    panel.onRecvVideoRotate(180);
    panel.on_crop_btn_clicked();
    QCOMPARE(cropStatus.count(), 1);
    QCOMPARE(cameraRoi.count(), 1);
    const auto sensor = cameraRoi.at(0).at(1).value<CameraControlRegion>();
    QCOMPARE(QRect(sensor.x, sensor.y, sensor.width, sensor.height), QRect(640 - 72, 480 - 48, 64, 32));

    // A region switched off keeps its rectangle but still passes the given one on.
    QSignalSpy wb(&panel, &CamSettings::setCameraWBRegion);
    panel.onWBRegionUpdate(true, 1, 2, 3, 4);
    panel.onWBRegionUpdate(false, 5, 6, 7, 8);
    QCOMPARE(wb.count(), 2);
    QCOMPARE(wb.at(1).at(2).toInt(), 5);
    QCOMPARE(panel.wbRegion().x, 1);
    QVERIFY(!panel.wbRegion().check);

    // Flat field offered again switches nothing on by itself.
    QSignalSpy ffc(&panel, &CamSettings::setFFCStatus);
    panel.onChangeFFCStatus(true);
    QCOMPARE(ffc.count(), 0);
    panel.onChangeFFCStatus(false);
    QCOMPARE(ffc.count(), 1);
}

QTEST_MAIN(CamSettingsTest)
#include "test_cam_settings.moc"
