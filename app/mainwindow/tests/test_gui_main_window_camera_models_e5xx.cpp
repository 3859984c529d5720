// The E5xx and B5xx camera models in the running program, under Xvfb: a
// simulated E548 USB camera with the "l" lens and a simulated B545 network
// camera of the second generation (the simulator program with a camera set
// of one) are chosen in the device page's list; each opens as its model
// class, streams, and the panel receives the model's information.
#include "view/VideoWidget.h"

#include <QtTest>

#include <cmath>
#include "testsupport/DevicePageWindow.h"

namespace {

constexpr int kOpenTimeoutMs = CameraModelsWindowRig::kOpenTimeoutMs;

const char *const kE548Camera = R"({"cameras": [
  {"name": "E548 Microscope Camera", "vid": "3e51", "pid": "e548", "port": "1-2", "mjpegSubsampling": "420",
   "firmwareVersion": 111, "modelSuffix": "L",
   "capabilities": [{"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]},
                    {"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

} // namespace

class MainWindowE5xxB5xxModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void modelsOpenAndReachThePanel();

private:
    CameraModelsWindowRig m_rig;
};

void MainWindowE5xxB5xxModelsTest::initTestCase()
{
    m_rig.start(QStringLiteral(R"(
        {"ip": "127.0.0.2", "model": "B545_IPC", "sw_ver": "1.8.2", "hw_ver": "H1.0", "generation": 2,
         "led_motor": true})"),
                QStringLiteral("B545_IPC"));
}

void MainWindowE5xxB5xxModelsTest::cleanupTestCase()
{
    m_rig.stop();
}

void MainWindowE5xxB5xxModelsTest::modelsOpenAndReachThePanel()
{
    DevicePageWindow page;
    m_rig.open(page, kE548Camera);
    if (QTest::currentTestFailed())
        return;
    Ui::MainWindow2 *ui = page.ui;
    CamSettings *device = page.device;

    // The E548 with the "l" lens.
    m_rig.openUsbCamera(page, "E548UCamera");
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(device->cameraInfo().pid, 0xE548, kOpenTimeoutMs);
    CameraInfo info = device->cameraInfo();
    QCOMPARE(info.versionText, QStringLiteral("1.1.1L 5.6.1"));
    QCOMPARE(info.zoomValueOffset, -7.5);
    QCOMPARE(info.zoomScaleTable.size(), 55);
    QVERIFY(std::abs(info.zoomScaleTable.first() - 10.301274) < 1e-6);
    QCOMPARE(info.focus.regionVersion, 2);
    QVERIFY(info.focus.value.supported && info.motorCenterSupported && info.led.supported);
    QTRY_VERIFY_WITH_TIMEOUT(ui->fps_label->text().toDouble() > 0, kOpenTimeoutMs);

    // The B545 of the second generation.
    QSignalSpy rendered(page.window->liveView(), &VideoWidget::renderDone);
    m_rig.chooseNetCamera(page, "B545NewNetCamera");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(device->cameraInfo().sceneSupported, kOpenTimeoutMs);
    info = device->cameraInfo();
    QCOMPARE(info.focus.regionVersion, 2);
    QVERIFY(info.cacSupported && info.drc.supported && info.contrastEnhancement.supported);
    QVERIFY(info.sceneModeAvailable[DisplayModePreviousDefault]);
    QVERIFY(!info.gammaModeSupported);
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 5, kOpenTimeoutMs);
}

QTEST_MAIN(MainWindowE5xxB5xxModelsTest)
#include "test_gui_main_window_camera_models_e5xx.moc"
