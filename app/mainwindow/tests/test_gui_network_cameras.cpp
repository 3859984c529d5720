// Network cameras as a new user meets them, under Xvfb: the simulator runs
// as the README says (build/bin/orvant-netcam-sim, no password given), a
// USB camera streams, and the cameras of both command generations are chosen
// in the device page's camera list, which names them by model; each opens
// with the program's default log-in on the port discovery reported and
// streams. A refused log-in says why: with no camera open through the
// opening's warning, and while a camera streams without closing it.
#include "mainwindow/MainWindow2.h"

#include "camera/NetCamera.h"
#include "camsettings/CamSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "video/CameraPlayThread.h"
#include "video/VideoRecorder.h"
#include "view/VideoWidget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "testsupport/DevicePageWindow.h"
#include "testsupport/MediaTestSupport.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/NetCamSimulatorProcess.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;

const char *const kOneUsbCamera = R"({"cameras": [
  {"name": "usb", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

int rowOf(QComboBox *list, const QString &address)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->itemData(row).value<CameraSearcher::SearchInfo>().uniqueName == address)
            return row;
    return -1;
}

QStringList visibleBoxTexts()
{
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            texts << box->text();
    return texts;
}

} // namespace

class NetworkCamerasTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void bothGenerationsOpenFromTheListAndStream();
    void switchingThroughTheOpenListWhileResultsArrive();
    // Last: it stops the simulator.
    void networkCameraLostWhileRecording();

private:
    QTemporaryDir m_dir;
    NetCamSimulatorProcess m_simulator;
};

void NetworkCamerasTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The README's command: the built-in camera set, no password given; a
    // discovery port of this test's own, for the simulator and the program.
    const QString error = m_simulator.startBuiltInSet();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(m_simulator.announced().count('\n') == 5 && !m_simulator.announced().contains("log-ins refused"),
             m_simulator.announced().constData());
    qInfo().noquote() << m_simulator.announced().trimmed();
}

void NetworkCamerasTest::cleanupTestCase()
{
    m_simulator.stop();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

void NetworkCamerasTest::bothGenerationsOpenFromTheListAndStream()
{
    DevicePageWindow page;
    page.open(m_dir.filePath(QStringLiteral("usb.json")), kOneUsbCamera);
    if (QTest::currentTestFailed())
        return;
    MainWindow2 *window = page.window.get();
    Ui::MainWindow2 *ui = page.ui;
    CamSettings *device = page.device;
    QComboBox *list = page.list;

    // The list names the network cameras by model and address.
    QTRY_VERIFY_WITH_TIMEOUT(list->count() == 6, kOpenTimeoutMs);
    QCOMPARE(list->itemText(rowOf(list, "127.0.0.2")), QStringLiteral("B548_IPC (127.0.0.2)"));
    QCOMPARE(list->itemText(rowOf(list, "127.0.0.6")), QStringLiteral("E548_IPC (127.0.0.6)"));

    // With no camera open, a refused log-in is reported with its reason.
    {
        QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
        config.setValue(QStringLiteral("access/NetworkCameraDefaultPassword"), QStringLiteral("not-the-password"));
    }
    list->setCurrentIndex(rowOf(list, "127.0.0.4"));
    device->findChild<QPushButton *>(QStringLiteral("cameraOpen_btn"))->click();
    const QString refused = translated("id_failed_open_camera") + QLatin1Char('\n') + translated("id_camera_login_refused");
    QTRY_VERIFY_WITH_TIMEOUT(visibleBoxTexts().contains(refused), kOpenTimeoutMs);
    QVERIFY(device->openedCameras().isEmpty());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            box->close();
    {
        QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
        config.remove(QStringLiteral("access/NetworkCameraDefaultPassword"));
    }

    // The user opens the USB camera first: it streams.
    int usbRow = -1;
    for (int row = 0; row < list->count(); ++row)
        if (list->itemData(row).value<CameraSearcher::SearchInfo>().type == CameraTypeUsb)
            usbRow = row;
    QVERIFY(usbRow >= 0);
    list->setCurrentIndex(usbRow);
    device->findChild<QPushButton *>(QStringLiteral("cameraOpen_btn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    QCOMPARE(ui->video_tabWidget->tabText(0), QStringLiteral("Uvc Camera"));

    // 127.0.0.2 speaks the first command generation, 127.0.0.6 the second.
    struct Step
    {
        const char *address;
    };
    for (const Step &step : {Step{"127.0.0.2"}, Step{"127.0.0.6"}}) {
        const QString address = QLatin1String(step.address);
        QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
        list->setCurrentIndex(rowOf(list, address)); // the user's choice
        QTRY_COMPARE_WITH_TIMEOUT(ui->video_tabWidget->tabText(0), address, kOpenTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
        QVERIFY(device->openedCameras().contains(address));
        const QSharedPointer<BaseCamera> camera = device->camera();
        QVERIFY(qobject_cast<NetCamera *>(camera.data()));
        QCOMPARE(camera->getDeviceAddress(), address);
        // Frames arrive: painted, counted and sized.
        QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 5, kOpenTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(ui->fps_label->text().toDouble() > 0, kOpenTimeoutMs);
        QVERIFY(ui->resolution_label->text() != QStringLiteral("0x0"));
        QVERIFY2(visibleBoxTexts().isEmpty(), qPrintable(visibleBoxTexts().join('|')));
    }

    // A log-in the camera refuses: the reason is shown, and the camera that
    // streams stays open and streaming.
    {
        QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
        config.setValue(QStringLiteral("access/NetworkCameraDefaultPassword"), QStringLiteral("not-the-password"));
    }
    QString warning;
    answerModal(translated("id_failed_open_camera"), [&warning](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            warning = box->text();
        modal->close();
    });
    list->setCurrentIndex(rowOf(list, "127.0.0.3"));
    QTRY_VERIFY_WITH_TIMEOUT(!warning.isEmpty(), kOpenTimeoutMs);
    QVERIFY2(warning.contains(translated("id_failed_open_camera")) && warning.contains(translated("id_camera_login_refused")),
             qPrintable(warning));
    // The list goes back to the camera that streams.
    QTRY_COMPARE_WITH_TIMEOUT(list->currentIndex(), rowOf(list, "127.0.0.6"), kOpenTimeoutMs);
    QCOMPARE(ui->video_tabWidget->tabText(0), QStringLiteral("127.0.0.6"));
    QVERIFY(device->openedCameras().contains(QStringLiteral("127.0.0.6")));
    QVERIFY(ui->record_btn->isEnabled());
    QSignalSpy stillRendered(window->liveView(), &VideoWidget::renderDone);
    QTRY_VERIFY_WITH_TIMEOUT(stillRendered.count() >= 3, kOpenTimeoutMs);
    {
        QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
        config.remove(QStringLiteral("access/NetworkCameraDefaultPassword"));
    }
}

// The user opens the camera list with the mouse and picks the other network
// camera in it (with the keys), fifty times, while search results arrive: before the click
// that opens the list, while it is open and while the camera switches. The
// list keeps its rows while open, the camera picked is the one that opens,
// and nothing crashes (the AddressSanitizer run checks the memory).
void NetworkCamerasTest::switchingThroughTheOpenListWhileResultsArrive()
{
    DevicePageWindow page;
    page.open(m_dir.filePath(QStringLiteral("usb.json")), kOneUsbCamera);
    if (QTest::currentTestFailed())
        return;
    Ui::MainWindow2 *ui = page.ui;
    CamSettings *device = page.device;
    QComboBox *list = page.list;
    QTRY_VERIFY_WITH_TIMEOUT(list->count() == 6, kOpenTimeoutMs);

    // The results as the search gives them, and with one more USB camera
    // listed before the others.
    auto searched = [list] {
        QMap<QString, CameraSearcher::SearchInfo> infos;
        for (int row = 0; row < list->count(); ++row) {
            const auto info = list->itemData(row).value<CameraSearcher::SearchInfo>();
            if (info.uniqueName != QLatin1String("0-extra"))
                infos.insert(info.uniqueName, info);
        }
        return infos;
    };
    const QMap<QString, CameraSearcher::SearchInfo> plain = searched();
    QMap<QString, CameraSearcher::SearchInfo> grown = plain;
    CameraSearcher::SearchInfo extra;
    extra.uniqueName = QStringLiteral("0-extra");
    extra.displayName = QStringLiteral("Extra USB camera");
    grown.insert(extra.uniqueName, extra);
    int arrivals = 0;
    auto arrive = [&] {
        // Queued like the search thread's results.
        QMetaObject::invokeMethod(
            device, [device, results = (arrivals++ % 2) ? plain : grown] { device->onDetectDevices(results); },
            Qt::QueuedConnection);
    };

    list->setCurrentIndex(rowOf(list, "127.0.0.2"));
    device->findChild<QPushButton *>(QStringLiteral("cameraOpen_btn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(device->openedCameras().contains(QStringLiteral("127.0.0.2")), kOpenTimeoutMs);

    QAbstractItemView *view = list->view();
    for (int i = 0; i < 50; ++i) {
        const QString address = QLatin1String(i % 2 ? "127.0.0.2" : "127.0.0.6");
        arrive();
        // A mouse press on the list opens its popup.
        QTest::mouseClick(list, Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(view->isVisible(), qPrintable(QStringLiteral("switch %1: the list did not open").arg(i)),
                                  kOpenTimeoutMs);
        // The user goes to the row showing the camera; results arrive.
        const int row = rowOf(list, address);
        QVERIFY(row >= 0);
        arrive();
        arrive();
        arrive();
        QCoreApplication::processEvents();
        QVERIFY2(list->itemText(row).contains(address),
                 qPrintable(QStringLiteral("switch %1: the rows moved under the open list").arg(i)));
        const QModelIndex index = list->model()->index(row, list->modelColumn());
        QVERIFY2(view->visualRect(index).isValid(), qPrintable(QStringLiteral("switch %1: row %2 has no place").arg(i).arg(row)));
        view->setCurrentIndex(index);
        arrive();
        // and picks it.
        QTest::keyClick(view, Qt::Key_Return);
        arrive();
        QTRY_VERIFY2_WITH_TIMEOUT(!view->isVisible(), qPrintable(QStringLiteral("switch %1: the list stayed open").arg(i)),
                                  kOpenTimeoutMs);
        QTRY_VERIFY2_WITH_TIMEOUT(device->openedCameras().contains(address) && ui->video_tabWidget->tabText(0) == address
                                      && ui->record_btn->isEnabled(),
                                  qPrintable(QStringLiteral("switch %1: %2 did not open").arg(i).arg(address)),
                                  kOpenTimeoutMs);
        QCOMPARE(device->openedCameras().size(), 1);
        QCOMPARE(list->itemData(list->currentIndex()).value<CameraSearcher::SearchInfo>().uniqueName, address);
    }
    QVERIFY2(visibleBoxTexts().isEmpty(), qPrintable(visibleBoxTexts().join('|')));
}

// The network camera goes away while it records (its simulator stops): the
// recording ends with the camera, the box names the file, which decodes to
// its end; the next recording, from the USB camera, is a file of its own.
void NetworkCamerasTest::networkCameraLostWhileRecording()
{
    const QString folder = m_dir.filePath(QStringLiteral("lost-network-videos"));
    SettingIni *s = SettingIni::instance();
    s->setRecordProperty(RecordProperty::SavePath, folder);
    s->setRecordProperty(RecordProperty::QuickSaveVideo, true);
    s->setRecordProperty(RecordProperty::EnableTiming, false);
    s->setRecordProperty(RecordProperty::FileFormat, 0);
    s->setRecordProperty(RecordProperty::PrefixDataVideo, QStringLiteral("net"));
    s->setRecordProperty(RecordProperty::SaveTypeVideo, 4);
    s->setRecordProperty(RecordProperty::AutoNumberingDigits, 4);
    DevicePageWindow page;
    page.open(m_dir.filePath(QStringLiteral("usb.json")), kOneUsbCamera);
    if (QTest::currentTestFailed())
        return;
    MainWindow2 *window = page.window.get();
    Ui::MainWindow2 *ui = page.ui;
    QComboBox *list = page.list;
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(list, "127.0.0.2") >= 0, kOpenTimeoutMs);
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    list->setCurrentIndex(rowOf(list, "127.0.0.2"));
    page.device->findChild<QPushButton *>(QStringLiteral("cameraOpen_btn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled() && rendered.count() >= 5, kOpenTimeoutMs);
    VideoRecorder *recorder = window->liveView()->recorder();
    QSignalSpy started(recorder, &VideoRecorder::recordingStarted);
    ui->record_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, kOpenTimeoutMs);
    rendered.clear();
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 20, kOpenTimeoutMs);

    m_simulator.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!window->cameraPlayThread(), 3 * kOpenTimeoutMs);
    QVERIFY(!ui->record_btn->isChecked());
    QVERIFY(!window->isRecording() && !window->liveView()->isRecording());
    const QString first = folder + QStringLiteral("/net0001.mp4");
    const QString saved = translated("id_stop_recording") + QStringLiteral("\nSaved to ") + QDir::toNativeSeparators(first);
    QTRY_VERIFY_WITH_TIMEOUT(visibleBoxTexts().contains(saved), kOpenTimeoutMs);
    QMetaObject::invokeMethod(recorder, [] {}, Qt::BlockingQueuedConnection);
    const auto closeBoxes = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                box->close();
    };
    closeBoxes();
    const auto checkWhole = [](const QString &file) {
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QString error;
        QVERIFY2(makeMedia({QStringLiteral("-xerror"), QStringLiteral("-i"), file, QStringLiteral("-f"),
                            QStringLiteral("null"), QStringLiteral("-")},
                           &error),
                 qPrintable(error));
        const QList<ProbedPacket> packets = probePackets(file);
        QVERIFY2(packets.size() >= 5, qPrintable(QString::number(packets.size())));
        for (int i = 1; i < packets.size(); ++i)
            QVERIFY2(packets[i].ptsTime - packets[i - 1].ptsTime < 1.0, qPrintable(QString::number(i)));
    };
    checkWhole(first);
    if (QTest::currentTestFailed())
        return;

    // The USB camera records into a new file.
    int usbRow = -1;
    for (int row = 0; row < list->count(); ++row)
        if (list->itemData(row).value<CameraSearcher::SearchInfo>().type == CameraTypeUsb)
            usbRow = row;
    QVERIFY(usbRow >= 0);
    list->setCurrentIndex(usbRow);
    page.device->findChild<QPushButton *>(QStringLiteral("cameraOpen_btn"))->click();
    rendered.clear();
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled() && rendered.count() >= 5, kOpenTimeoutMs);
    ui->record_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, kOpenTimeoutMs);
    rendered.clear();
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 30, kOpenTimeoutMs);
    ui->record_btn->click();
    QMetaObject::invokeMethod(recorder, [] {}, Qt::BlockingQueuedConnection);
    closeBoxes();
    checkWhole(folder + QStringLiteral("/net0002.mp4"));
    checkWhole(first);
    const QJsonObject stream = probeFile(folder + QStringLiteral("/net0002.mp4")).value("streams").toArray().at(0).toObject();
    QCOMPARE(stream.value("width").toInt(), 1280);
}

QTEST_MAIN(NetworkCamerasTest)
#include "test_gui_network_cameras.moc"
