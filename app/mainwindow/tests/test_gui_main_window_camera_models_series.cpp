// The V series in the running program, under Xvfb: a simulated V848 USB
// camera and a simulated V848 network camera of the second generation with
// its motor and distance sensor (the simulator program with a camera set of
// one) are chosen in the device page's list; each opens as its model class,
// streams, and the panel receives the model's zoom scale, focus and
// distance-sensor information.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "view/VideoWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "testsupport/NetCamSimulatorProcess.h"
#include "testsupport/SimulatedCameras.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;

const char *const kV848Camera = R"({"cameras": [
  {"name": "V848 Microscope Camera", "vid": "3e51", "pid": "0848", "port": "1-2", "mjpegSubsampling": "420",
   "firmwareVersion": 110, "modelSuffix": "",
   "capabilities": [{"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]},
                    {"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

} // namespace

class MainWindowSeriesModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void modelsOpenAndReachThePanel();

private:
    QTemporaryDir m_dir;
    NetCamSimulatorProcess m_simulator;
};

void MainWindowSeriesModelsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QString error = m_simulator.start(m_dir.filePath(QStringLiteral("netcams.json")), QStringLiteral(R"(
        {"ip": "127.0.0.2", "model": "V848_IPC", "sw_ver": "1.1.0", "hw_ver": "H1.0", "generation": 2, "led_motor": true,
         "led_motor": true})"),
                                            QStringLiteral("V848_IPC"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void MainWindowSeriesModelsTest::cleanupTestCase()
{
    m_simulator.stop();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

void MainWindowSeriesModelsTest::modelsOpenAndReachThePanel()
{
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("usb.json")), kV848Camera));
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    auto *list = device->findChild<QComboBox *>(QStringLiteral("camera_comboBox"));
    QVERIFY(list);
    QTRY_VERIFY_WITH_TIMEOUT(rowContaining(list, QStringLiteral("V848_IPC")) >= 0 && list->count() == 2, kOpenTimeoutMs);
    const int usbRow = rowContaining(list, QStringLiteral("V848_IPC")) == 0 ? 1 : 0;

    // The V848 USB camera.
    if (!device->camera() || device->camera()->metaObject()->className() != QByteArray("V848UCamera")) {
        list->setCurrentIndex(usbRow);
        device->findChild<QPushButton *>(QStringLiteral("cameraOpen_btn"))->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        device->camera() && QByteArray(device->camera()->metaObject()->className()) == "V848UCamera", kOpenTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(device->cameraInfo().pid, 0x0848, kOpenTimeoutMs);
    CameraInfo info = device->cameraInfo();
    QCOMPARE(info.versionText, QStringLiteral("1.1.0 5.6.1"));
    QCOMPARE(int(info.zoomSegments.size()), 2);
    QCOMPARE(info.zoomSegments[0].endRatio, 14.0);
    QVERIFY(info.tofSupported);
    QCOMPARE(info.tofAuxiliaryHigh, 240);
    QCOMPARE(info.focus.regionVersion, 2);
    QVERIFY(info.focus.value.supported && !info.focus.absolute && info.defogSupported);
    QTRY_VERIFY_WITH_TIMEOUT(ui->fps_label->text().toDouble() > 0, kOpenTimeoutMs);

    // The V848 network camera.
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    list->setCurrentIndex(rowContaining(list, QStringLiteral("V848_IPC")));
    QTRY_VERIFY_WITH_TIMEOUT(device->camera() &&
                                 QByteArray(device->camera()->metaObject()->className()) == "V848NetCamera",
                             kOpenTimeoutMs);
    // The simulated network camera's sensor reads 120.
    QTRY_COMPARE_WITH_TIMEOUT(device->cameraInfo().tofDistance, 120, kOpenTimeoutMs);
    info = device->cameraInfo();
    QVERIFY(info.tofSupported);
    QVERIFY(info.focus.speed.supported && info.focus.onceSupported);
    QCOMPARE(int(info.zoomSegments.size()), 2);
    QVERIFY(info.dzoom.uiMapped);
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 5, kOpenTimeoutMs);
}

QTEST_MAIN(MainWindowSeriesModelsTest)
#include "test_gui_main_window_camera_models_series.moc"
