// Firmware upgrade in the running main window: the window opens a simulated
// Y276 camera on a thread of its own, the advanced tab's Upgrade button of
// its device page opens the file dialog, and the confirmed file goes over
// the camera's extension unit to the camera's success message.
#include "mainwindow/MainWindow2.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "camera/FirmwareFile.h"
#include "camsettings/CamSettings.h"
#include "dialogs/UpgradeDialog.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/ProgramTestState.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"

namespace {

constexpr int kWaitMs = 90000;

const char *const kY276 = R"({"cameras": [
  {"name": "y276", "vid": "3e51", "pid": "1276", "port": "6-1", "firmwareVersion": 200, "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

// A firmware image with its trailer: major version 2 (the camera's), then
// the CRC-32 of the payload, little-endian, in the last four bytes.
QByteArray firmware()
{
    QByteArray payload(4000, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char((i * 29 + 11) & 0xFF);
    QByteArray trailer(16, '\0');
    trailer[7] = char(2);
    const quint32 crc = FirmwareFile::crc32(payload.constData(), size_t(payload.size()));
    for (int i = 0; i < 4; ++i)
        trailer[12 + i] = char((crc >> (8 * i)) & 0xFF);
    return payload + trailer;
}

} // namespace

class UpgradeInMainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void upgradeButtonUpgradesTheOpenCamera();
};

void UpgradeInMainWindowTest::upgradeButtonUpgradesTheOpenCamera()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(useEnglishTextsAndDataFolder());
    QVERIFY(useSimulatedCameras(dir.filePath(QStringLiteral("cameras.json")), kY276));
    const QString path = dir.filePath(QStringLiteral("y276_update_2.img"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(firmware()) > 0);
    }

    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    CamSettings *panel = window->form()->devicePage_widget;
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kWaitMs);
    QVERIFY(panel->camera());
    QVERIFY(panel->camera()->thread() != panel->thread());
    QSignalSpy statuses(panel->camera().data(), &BaseCamera::sendUpgradeStatus);

    auto *button = panel->findChild<QPushButton *>(QStringLiteral("cameraUpgrade_btn"));
    QVERIFY(button);
    QVERIFY(panel->widget(1)->isAncestorOf(button)); // on the advanced tab
    ModalAnswers answers;
    answers.add(&UpgradeDialog::staticMetaObject, [path](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("upgradeFilePath_lineEdit"))->setText(path);
        w->findChild<QPushButton *>(QStringLiteral("upgrade_btn"))->click();
    });
    answers.add(QStringLiteral("Are you sure to upgrade?"), ModalAnswers::press(QStringLiteral("OK")));
    answers.add(QStringLiteral("Upgrade successful!"), ModalAnswers::press(QStringLiteral("OK")));
    button->click();
    // A refused box (the upgrade's failure, say) ends the wait at once.
    QTRY_VERIFY2_WITH_TIMEOUT(answers.pending() == 0 || answers.unexpected() > 0, qPrintable(answers.waitingFor()),
                              kWaitMs);
    QVERIFY2(answers.pending() == 0 && answers.unexpected() == 0, qPrintable(answers.waitingFor()));
    QVERIFY(!statuses.isEmpty());
    QCOMPARE(statuses.last().at(0).value<UpgradeStatus>(), UpgradeFinished);
    window.reset();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

QTEST_MAIN(UpgradeInMainWindowTest)
#include "test_gui_upgrade_in_main_window.moc"
