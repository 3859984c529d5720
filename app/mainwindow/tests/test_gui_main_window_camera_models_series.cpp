// The V series in the running program, under Xvfb: a simulated V848 USB
// camera and a simulated V848 network camera of the second generation with
// its motor and distance sensor (the simulator program with a camera set of
// one) are chosen in the device page's list; each opens as its model class,
// streams, and the panel receives the model's zoom scale, focus and
// distance-sensor information.
#include "view/VideoWidget.h"

#include <QDoubleSpinBox>
#include <QtTest>

#include "camsettings/CamSettingsForm.h"

#include "testsupport/DevicePageWindow.h"

namespace {

constexpr int kOpenTimeoutMs = CameraModelsWindowRig::kOpenTimeoutMs;

const char *const kV848Camera = R"({"cameras": [
  {"name": "V848 Microscope Camera", "vid": "3e51", "pid": "0848", "port": "1-2", "mjpegSubsampling": "420",
   "firmwareVersion": 110, "modelSuffix": "",
   "capabilities": [{"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]},
                    {"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

// The panel's magnification box: the lens at its optical end reads 34.0,
// the top of the V848 scale (position 150: 14.0 at 130, then 1.0 a step).
void checkZoomBoxAtTheOpticalEnd(CamSettings *device)
{
    auto *box = device->form()->get<QDoubleSpinBox>("zoom_spinBox");
    QTRY_COMPARE_WITH_TIMEOUT(box->value(), 34.0, kOpenTimeoutMs);
    QCOMPARE(box->maximum(), 34.0);
    QCOMPARE(box->minimum(), 1.0);
}

} // namespace

class MainWindowSeriesModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void modelsOpenAndReachThePanel();

private:
    CameraModelsWindowRig m_rig;
};

void MainWindowSeriesModelsTest::initTestCase()
{
    m_rig.start(QStringLiteral(R"(
        {"ip": "127.0.0.2", "model": "V848_IPC", "sw_ver": "1.1.0", "hw_ver": "H1.0", "generation": 2, "led_motor": true,
         "led_motor": true})"),
                QStringLiteral("V848_IPC"));
}

void MainWindowSeriesModelsTest::cleanupTestCase()
{
    m_rig.stop();
}

void MainWindowSeriesModelsTest::modelsOpenAndReachThePanel()
{
    DevicePageWindow page;
    m_rig.open(page, kV848Camera);
    if (QTest::currentTestFailed())
        return;
    Ui::MainWindow2 *ui = page.ui;
    CamSettings *device = page.device;

    // The V848 USB camera.
    m_rig.openUsbCamera(page, "V848UCamera");
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(device->cameraInfo().pid, 0x0848, kOpenTimeoutMs);
    CameraInfo info = device->cameraInfo();
    QCOMPARE(info.versionText, QStringLiteral("1.1.0 5.6.1"));
    QCOMPARE(int(info.zoomSegments.size()), 2);
    QCOMPARE(info.zoomSegments[0].endRatio, 14.0);
    QVERIFY(info.tofSupported);
    QCOMPARE(info.tofAuxiliaryHigh, 240);
    QCOMPARE(info.focus.regionVersion, 2);
    QVERIFY(info.focus.value.supported && !info.focus.absolute && info.defogSupported);
    QCOMPARE(info.zoom.max, 150);
    QCOMPARE(info.dzoom.value, 50);
    checkZoomBoxAtTheOpticalEnd(device);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(ui->fps_label->text().toDouble() > 0, kOpenTimeoutMs);

    // The V848 network camera.
    QSignalSpy rendered(page.window->liveView(), &VideoWidget::renderDone);
    m_rig.chooseNetCamera(page, "V848NetCamera");
    if (QTest::currentTestFailed())
        return;
    // The simulated network camera's sensor reads 120.
    QTRY_COMPARE_WITH_TIMEOUT(device->cameraInfo().tofDistance, 120, kOpenTimeoutMs);
    info = device->cameraInfo();
    QVERIFY(info.tofSupported);
    QVERIFY(info.focus.speed.supported && info.focus.onceSupported);
    QCOMPARE(int(info.zoomSegments.size()), 2);
    QVERIFY(info.dzoom.uiMapped);
    QCOMPARE(info.zoom.max, 150);
    QCOMPARE(info.dzoom.uiValue, 10);
    checkZoomBoxAtTheOpticalEnd(device);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 5, kOpenTimeoutMs);
}

QTEST_MAIN(MainWindowSeriesModelsTest)
#include "test_gui_main_window_camera_models_series.moc"
