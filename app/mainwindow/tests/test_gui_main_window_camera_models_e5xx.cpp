// The E5xx and B5xx camera models in the running program, under Xvfb: a
// simulated E548 USB camera with the "l" lens and a simulated B545 network
// camera of the second generation (the simulator program with a camera set
// of one) are chosen in the device page's list; each opens as its model
// class, streams, and the panel receives the model's information.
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

#include <cmath>
#include <memory>

#include "testsupport/NetCamSimulatorProcess.h"
#include "testsupport/SimulatedCameras.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;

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
    QTemporaryDir m_dir;
    NetCamSimulatorProcess m_simulator;
};

void MainWindowE5xxB5xxModelsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QString error = m_simulator.start(m_dir.filePath(QStringLiteral("netcams.json")), QStringLiteral(R"(
        {"ip": "127.0.0.2", "model": "B545_IPC", "sw_ver": "1.8.2", "hw_ver": "H1.0", "generation": 2,
         "led_motor": true})"),
                                            QStringLiteral("B545_IPC"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void MainWindowE5xxB5xxModelsTest::cleanupTestCase()
{
    m_simulator.stop();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

void MainWindowE5xxB5xxModelsTest::modelsOpenAndReachThePanel()
{
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("usb.json")), kE548Camera));
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    auto *list = device->findChild<QComboBox *>(QStringLiteral("camera_comboBox"));
    QVERIFY(list);
    QTRY_VERIFY_WITH_TIMEOUT(rowContaining(list, QStringLiteral("B545_IPC")) >= 0 && list->count() == 2, kOpenTimeoutMs);
    const int usbRow = rowContaining(list, QStringLiteral("B545_IPC")) == 0 ? 1 : 0;

    // The E548 with the "l" lens.
    if (!device->camera() || device->camera()->metaObject()->className() != QByteArray("E548UCamera")) {
        list->setCurrentIndex(usbRow);
        device->findChild<QPushButton *>(QStringLiteral("cameraOpen_btn"))->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        device->camera() && QByteArray(device->camera()->metaObject()->className()) == "E548UCamera", kOpenTimeoutMs);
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
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    list->setCurrentIndex(rowContaining(list, QStringLiteral("B545_IPC")));
    QTRY_VERIFY_WITH_TIMEOUT(device->camera() &&
                                 QByteArray(device->camera()->metaObject()->className()) == "B545NewNetCamera",
                             kOpenTimeoutMs);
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
