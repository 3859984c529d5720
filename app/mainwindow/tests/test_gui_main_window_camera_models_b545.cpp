// The B545 family in the running program, under Xvfb: a simulated B545 USB
// camera and a simulated first-generation B545 network camera (the simulator
// program with a camera set of one) are chosen in the device page's list;
// each opens as its model class, streams, and the panel receives the
// model's firmware features and focus information.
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
    QTemporaryDir m_dir;
    NetCamSimulatorProcess m_simulator;
};

void MainWindowB545ModelsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QString error = m_simulator.start(m_dir.filePath(QStringLiteral("netcams.json")), QStringLiteral(R"(
        {"ip": "127.0.0.2", "model": "B545_IPC", "sw_ver": "1.7.9", "hw_ver": "H1.0", "generation": 1})"),
                                            QStringLiteral("B545_IPC"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void MainWindowB545ModelsTest::cleanupTestCase()
{
    m_simulator.stop();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

void MainWindowB545ModelsTest::modelsOpenAndReachThePanel()
{
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("usb.json")), kB545Camera));
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    auto *list = device->findChild<QComboBox *>(QStringLiteral("camera_comboBox"));
    QVERIFY(list);
    QTRY_VERIFY_WITH_TIMEOUT(rowContaining(list, QStringLiteral("B545_IPC")) >= 0 && list->count() == 2, kOpenTimeoutMs);
    const int usbRow = rowContaining(list, QStringLiteral("B545_IPC")) == 0 ? 1 : 0;

    // The B545 USB camera: firmware 1.8.1 with suffix "s".
    if (!device->camera() || device->camera()->metaObject()->className() != QByteArray("B545UCamera")) {
        list->setCurrentIndex(usbRow);
        device->findChild<QPushButton *>(QStringLiteral("cameraOpen_btn"))->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        device->camera() && QByteArray(device->camera()->metaObject()->className()) == "B545UCamera", kOpenTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(device->cameraInfo().pid, 0xB545, kOpenTimeoutMs);
    CameraInfo info = device->cameraInfo();
    QCOMPARE(info.versionText, QStringLiteral("1.8.1s 5.6.1"));
    QVERIFY(info.sceneSupported);
    QVERIFY(!info.sceneModeAvailable[DisplayModePreviousDefault]);
    QCOMPARE(info.focus.regionVersion, 2);
    QVERIFY(info.focus.value.supported && info.motorCenterSupported && info.drc.supported);
    QTRY_VERIFY_WITH_TIMEOUT(ui->fps_label->text().toDouble() > 0, kOpenTimeoutMs);

    // The first-generation B545 network camera.
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    list->setCurrentIndex(rowContaining(list, QStringLiteral("B545_IPC")));
    QTRY_VERIFY_WITH_TIMEOUT(device->camera() &&
                                 QByteArray(device->camera()->metaObject()->className()) == "B545NetCamera",
                             kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(device->cameraInfo().motorCenterSupported, kOpenTimeoutMs);
    info = device->cameraInfo();
    QVERIFY(info.focus.value.supported && info.focus.areaSelectable && info.cacSupported);
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 5, kOpenTimeoutMs);
}

QTEST_MAIN(MainWindowB545ModelsTest)
#include "test_gui_main_window_camera_models_b545.moc"
