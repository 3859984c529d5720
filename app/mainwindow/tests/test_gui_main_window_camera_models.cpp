// Camera models in the running program, under Xvfb: a simulated Y471 USB
// camera and a simulated Qe971 network camera (the simulator program with a
// camera set of one) are chosen in the device page's list; each opens as
// its model class, streams, and the panel receives the model's information:
// product id, version text, the resolutions offered and the model's
// controls.
#include "view/VideoWidget.h"

#include <QtTest>

#include "testsupport/DevicePageWindow.h"

namespace {

constexpr int kOpenTimeoutMs = CameraModelsWindowRig::kOpenTimeoutMs;

const char *const kY471Camera = R"({"cameras": [
  {"name": "Y471 Microscope Camera", "vid": "3e51", "pid": "1471", "port": "1-2", "mjpegSubsampling": "420",
   "firmwareVersion": 161, "modelSuffix": "L",
   "capabilities": [{"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]},
                    {"format": "mjpeg", "width": 1280, "height": 972, "fps": [30]},
                    {"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}]}]})";

QStringList resolutionsOf(const CameraInfo &info, StreamFormat format)
{
    QStringList out;
    const auto it = info.captureCapabilities.find(format);
    if (it != info.captureCapabilities.end())
        for (const CaptureCapability &c : it->second)
            out << c.resolution.text;
    return out;
}

} // namespace

class MainWindowCameraModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void modelsOpenAndReachThePanel();

private:
    CameraModelsWindowRig m_rig;
};

void MainWindowCameraModelsTest::initTestCase()
{
    m_rig.start(QStringLiteral(R"(
        {"ip": "127.0.0.2", "model": "QE971_IPC", "sw_ver": "1.0.1", "hw_ver": "H1.0"})"),
                QStringLiteral("QE971_IPC"));
}

void MainWindowCameraModelsTest::cleanupTestCase()
{
    m_rig.stop();
}

void MainWindowCameraModelsTest::modelsOpenAndReachThePanel()
{
    DevicePageWindow page;
    m_rig.open(page, kY471Camera);
    if (QTest::currentTestFailed())
        return;
    Ui::MainWindow2 *ui = page.ui;
    CamSettings *device = page.device;
    const int usbRow = m_rig.usbRow(page);
    QVERIFY2(page.list->itemText(usbRow).contains(QLatin1String("USB")), qPrintable(page.list->itemText(usbRow)));

    // The Y471: its class, its stream, and what the panel is told.
    m_rig.openUsbCamera(page, "Y471Camera");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(device->cameraInfo().pid, 0x1471, kOpenTimeoutMs);
    CameraInfo info = device->cameraInfo();
    QCOMPARE(info.versionText, QStringLiteral("1.6.1L 5.6.1"));
    // The camera's own table, without what is below 1280x720.
    QCOMPARE(resolutionsOf(info, StreamFormatMjpeg), (QStringList{"1280x972", "1920x1080"}));
    QVERIFY(!info.focus.value.supported);
    QVERIFY(info.exposure.gainUnitSupported && info.exposure.longTime.supported);
    QVERIFY(info.gammaModeSupported);
    QVERIFY(info.sceneSupported && info.sceneModeAvailable[DisplayModeMetallography]);
    QVERIFY(info.whiteBalance.supported && !info.whiteBalance.modeSelectable);
    QTRY_VERIFY_WITH_TIMEOUT(ui->fps_label->text().toDouble() > 0, kOpenTimeoutMs);

    // The Qe971: chosen in the list, opened with the default log-in.
    QSignalSpy rendered(page.window->liveView(), &VideoWidget::renderDone);
    m_rig.chooseNetCamera(page, "Qe971NetCamera");
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(ui->video_tabWidget->tabText(0), QStringLiteral("127.0.0.2"), kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(device->cameraInfo().whiteBalance.red.defaultValue == 513, kOpenTimeoutMs);
    info = device->cameraInfo();
    QVERIFY(!info.focus.value.supported && !info.gamma.supported && !info.cacSupported);
    QVERIFY(info.cacLevel.supported && info.contrastEnhancement.supported && info.drc.supported);
    QCOMPARE(info.sceneMode, int(DisplayModePreviousDefault));
    QVERIFY(!resolutionsOf(info, StreamFormatMjpeg).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 5, kOpenTimeoutMs);
}

QTEST_MAIN(MainWindowCameraModelsTest)
#include "test_gui_main_window_camera_models.moc"
