// Camera models in the running program, under Xvfb: a simulated Y471 USB
// camera and a simulated Qe971 network camera (the simulator program with a
// camera set of one) are chosen in the device page's list; each opens as
// its model class, streams, and the panel receives the model's information:
// product id, version text, the resolutions offered and the model's
// controls.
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
    QTemporaryDir m_dir;
    NetCamSimulatorProcess m_simulator;
};

void MainWindowCameraModelsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // A discovery port of this test's own, for the simulator and the program.
    const QString error = m_simulator.start(m_dir.filePath(QStringLiteral("netcams.json")), QStringLiteral(R"(
        {"ip": "127.0.0.2", "model": "QE971_IPC", "sw_ver": "1.0.1", "hw_ver": "H1.0"})"),
                                            QStringLiteral("QE971_IPC"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void MainWindowCameraModelsTest::cleanupTestCase()
{
    m_simulator.stop();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

void MainWindowCameraModelsTest::modelsOpenAndReachThePanel()
{
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("usb.json")), kY471Camera));
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    auto *list = device->findChild<QComboBox *>(QStringLiteral("camera_comboBox"));
    QVERIFY(list);
    QTRY_VERIFY_WITH_TIMEOUT(rowContaining(list, QStringLiteral("QE971_IPC")) >= 0 && list->count() == 2, kOpenTimeoutMs);
    const int usbRow = rowContaining(list, QStringLiteral("QE971_IPC")) == 0 ? 1 : 0;
    QVERIFY2(list->itemText(usbRow).contains(QLatin1String("USB")), qPrintable(list->itemText(usbRow)));

    // The Y471: its class, its stream, and what the panel is told.
    if (!device->camera() || device->camera()->metaObject()->className() != QByteArray("Y471Camera")) {
        list->setCurrentIndex(usbRow);
        device->findChild<QPushButton *>(QStringLiteral("cameraOpen_btn"))->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        device->camera() && QByteArray(device->camera()->metaObject()->className()) == "Y471Camera", kOpenTimeoutMs);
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
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    list->setCurrentIndex(rowContaining(list, QStringLiteral("QE971_IPC")));
    QTRY_COMPARE_WITH_TIMEOUT(ui->video_tabWidget->tabText(0), QStringLiteral("127.0.0.2"), kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(device->camera() &&
                                 QByteArray(device->camera()->metaObject()->className()) == "Qe971NetCamera",
                             kOpenTimeoutMs);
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
