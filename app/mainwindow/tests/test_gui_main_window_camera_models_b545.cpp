// The B545 family in the running program, under Xvfb: a simulated B545 USB
// camera and a simulated first-generation B545 network camera (the simulator
// program with a camera set of one) are chosen in the device page's list;
// each opens as its model class, streams, and the panel receives the
// model's firmware features and focus information.
#include "view/VideoWidget.h"

#include <QtTest>

#include "testsupport/DevicePageWindow.h"

namespace {

constexpr int kOpenTimeoutMs = CameraModelsWindowRig::kOpenTimeoutMs;

const char *const kB545Camera = R"({"cameras": [
  {"name": "B545 Microscope Camera", "vid": "3e51", "pid": "b545", "port": "1-2", "mjpegSubsampling": "420",
   "firmwareVersion": 181, "modelSuffix": "s",
   "capabilities": [{"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]},
                    {"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

} // namespace

class MainWindowB545ModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void modelsOpenAndReachThePanel();

private:
    CameraModelsWindowRig m_rig;
};

void MainWindowB545ModelsTest::initTestCase()
{
    m_rig.start(QStringLiteral(R"(
        {"ip": "127.0.0.2", "model": "B545_IPC", "sw_ver": "1.7.9", "hw_ver": "H1.0", "generation": 1})"),
                QStringLiteral("B545_IPC"));
}

void MainWindowB545ModelsTest::cleanupTestCase()
{
    m_rig.stop();
}

void MainWindowB545ModelsTest::modelsOpenAndReachThePanel()
{
    DevicePageWindow page;
    m_rig.open(page, kB545Camera);
    if (QTest::currentTestFailed())
        return;
    Ui::MainWindow2 *ui = page.ui;
    CamSettings *device = page.device;

    // The B545 USB camera: firmware 1.8.1 with suffix "s".
    m_rig.openUsbCamera(page, "B545UCamera");
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(device->cameraInfo().pid, 0xB545, kOpenTimeoutMs);
    CameraInfo info = device->cameraInfo();
    QCOMPARE(info.versionText, QStringLiteral("1.8.1s 5.6.1"));
    QVERIFY(info.sceneSupported);
    QVERIFY(!info.sceneModeAvailable[DisplayModePreviousDefault]);
    QCOMPARE(info.focus.regionVersion, 2);
    QVERIFY(info.focus.value.supported && info.motorCenterSupported && info.drc.supported);
    QTRY_VERIFY_WITH_TIMEOUT(ui->fps_label->text().toDouble() > 0, kOpenTimeoutMs);

    // The first-generation B545 network camera.
    QSignalSpy rendered(page.window->liveView(), &VideoWidget::renderDone);
    m_rig.chooseNetCamera(page, "B545NetCamera");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(device->cameraInfo().motorCenterSupported, kOpenTimeoutMs);
    info = device->cameraInfo();
    QVERIFY(info.focus.value.supported && info.focus.areaSelectable && info.cacSupported);
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 5, kOpenTimeoutMs);
}

QTEST_MAIN(MainWindowB545ModelsTest)
#include "test_gui_main_window_camera_models_b545.moc"
