// Firmware upgrade from the camera settings panel: the panel's Upgrade
// button opens its file dialog, whose confirmed path starts the upgrade.
// Without an open camera: no loader device listed, the loader's file-name
// test (on the name only), an upload to the simulated USB loader with its
// bytes arriving whole, no done reply, no device attached. With an open
// camera: the refusals before the start, the extension-unit upgrade of a
// simulated Y276 camera ending in success, every final status with its
// message, and progress at the maximum that is no verdict (a checksum error
// after it still shows).
#include "camsettings/CamSettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "camera/CameraMetaTypes.h"
#include "camera/FirmwareFile.h"
#include "camsettings/CamSettingsForm.h"
#include "dialogs/USBUpgrade.h"
#include "dialogs/UpgradeDialog.h"
#include "dialogs/UsbTransfer.h"
#include "foundation/TranslationManager.h"
#include "testsupport/EventWait.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/SimulatedCameras.h"
#include "testsupport/SimulatedUsbLoader.h"

namespace {

constexpr int kWaitMs = 90000;

const char *const kCameras = R"({"cameras": [
  {"name": "plain", "vid": "3e51", "pid": "2202", "port": "5-1", "firmwareVersion": 200, "capabilities": []},
  {"name": "y276", "vid": "3e51", "pid": "1276", "port": "5-2", "firmwareVersion": 200, "capabilities": []},
  {"name": "old y471", "vid": "3e51", "pid": "1471", "port": "5-3", "firmwareVersion": 120, "capabilities": []}]})";

const QString kLoader = QStringLiteral("usb#vid_04b4&pid_00f9&mi_00#7&1a2b3c4d&0&0000");

QByteArray pattern(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 13 + i / 256) & 0xFF);
    return data;
}

// A firmware image with its 16-byte trailer: major version, then the
// CRC-32 of the payload, little-endian, in the last four bytes.
QByteArray withTrailer(const QByteArray &payload, int major)
{
    QByteArray trailer(16, '\0');
    trailer[7] = char(major);
    const quint32 crc = FirmwareFile::crc32(payload.constData(), size_t(payload.size()));
    for (int i = 0; i < 4; ++i)
        trailer[12 + i] = char((crc >> (8 * i)) & 0xFF);
    return payload + trailer;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The file dialog gets path and the confirmation OK: the first two modals
// of an upgrade started with the panel's button.
void chooseAndConfirm(ModalAnswers &answers, const QString &path)
{
    answers.add(&UpgradeDialog::staticMetaObject, [path](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("upgradeFilePath_lineEdit"))->setText(path);
        w->findChild<QPushButton *>(QStringLiteral("upgrade_btn"))->click();
    });
    answers.add(QStringLiteral("Are you sure to upgrade?"), ModalAnswers::press(QStringLiteral("OK")));
}

ModalAnswers::Handler expectBox(const QString &title)
{
    return [title](QWidget *w) {
        QCOMPARE(w->windowTitle(), title);
        ModalAnswers::press(QStringLiteral("OK"))(w);
    };
}

void clickUpgrade(CamSettings &panel)
{
    panel.form()->get<QPushButton>("cameraUpgrade_btn")->click();
}

void listLoader(CamSettings &panel)
{
    CameraSearcher::SearchInfo info;
    info.type = CameraTypeUsb;
    info.uniqueName = kLoader;
    info.displayName = QStringLiteral("loader");
    panel.onDetectDevices({{kLoader, info}});
}

// A camera opened by the panel, moved to a thread of its own as the main
// window does; declared before the panel, so the panel goes first.
struct OpenedCamera
{
    QThread thread;
    QSharedPointer<BaseCamera> camera;

    bool open(CamSettings &panel, const QString &path)
    {
        CameraOpenParams params;
        params.usb.uniqueName = path;
        camera = panel.openCamera(params);
        if (!camera)
            return false;
        CameraInfo info;
        camera->fillCameraInfo(info);
        camera->setCameraInfo(info);
        camera->moveToThread(&thread);
        thread.start();
        return true;
    }
    ~OpenedCamera()
    {
        if (camera && thread.isRunning()) {
            BaseCamera *c = camera.data();
            QMetaObject::invokeMethod(
                c, [c] { c->moveToThread(QCoreApplication::instance()->thread()); }, Qt::BlockingQueuedConnection);
        }
        thread.quit();
        thread.wait();
    }
};

} // namespace

class FirmwareUpgradeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void buttonOpensTheDialogWithNothingToUpgrade();
    void dialogsAreMadeOnFirstUse();
    void loaderFileNames_data();
    void loaderFileNames();
    void loaderFailures_data();
    void loaderFailures();
    void refusalsOfTheOpenCamera_data();
    void refusalsOfTheOpenCamera();
    void extensionUnitUpgradeOfY276();
    void finalStatuses_data();
    void finalStatuses();
    void progressAtTheMaximumIsNoVerdict();

private:
    QTemporaryDir m_dir;
    QMap<QString, QString> m_paths;
};

void FirmwareUpgradeTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    registerCameraMetaTypes();
    UsbTransfer::setTiming({0, 0, 0});
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("cameras.json")), kCameras));
    QCOMPARE(UvcCamera::initSdk(), 0);
    m_paths = simulatedCameraPaths();
    QCOMPARE(m_paths.size(), 3);
}

void FirmwareUpgradeTest::cleanupTestCase() { UvcCamera::destroySdk(); }

void FirmwareUpgradeTest::buttonOpensTheDialogWithNothingToUpgrade()
{
    CamSettings panel;
    ModalAnswers answers;
    QPointer<QWidget> shown;
    answers.add(&UpgradeDialog::staticMetaObject, [&shown, this](QWidget *w) {
        shown = w;
        w->findChild<QLineEdit *>(QStringLiteral("upgradeFilePath_lineEdit"))
            ->setText(m_dir.filePath(QStringLiteral("cam_update.bin")));
        w->findChild<QPushButton *>(QStringLiteral("upgrade_btn"))->click();
    });
    answers.add(QStringLiteral("Are you sure to upgrade?"), ModalAnswers::press(QStringLiteral("OK")));
    answers.add(QStringLiteral("There is no camera to upgrade!"), expectBox(QStringLiteral("Warning")));
    clickUpgrade(panel);
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(shown.data(), static_cast<QWidget *>(panel.upgradeDialog()));
    QVERIFY(!panel.upgradeDialog()->isVisible());
}

// The dialogs and the loader's upload object are made when the upgrade is
// first used; made after a change of language, they show the new texts.
void FirmwareUpgradeTest::dialogsAreMadeOnFirstUse()
{
    CamSettings panel;
    QVERIFY(!panel.findChild<UpgradeDialog *>());
    QVERIFY(!panel.findChild<QProgressDialog *>());
    QVERIFY(!panel.findChild<USBUpgrade *>());

    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_zh_CN.xml")));
    panel.retranslateTexts();
    const QString upgrade = TranslationManager::instance()->translate(QStringLiteral("id_upgrade"));
    QCOMPARE(upgrade, QString::fromUtf8("\xe5\x8d\x87\xe7\xba\xa7"));
    ModalAnswers answers;
    QString title, openText;
    answers.add(&UpgradeDialog::staticMetaObject, [&](QWidget *w) {
        title = w->windowTitle();
        openText = w->findChild<QPushButton *>(QStringLiteral("openUpgradeFile_btn"))->text();
        static_cast<QDialog *>(w)->reject();
    });
    clickUpgrade(panel);
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(title, upgrade);
    QCOMPARE(openText, QString::fromUtf8("\xe6\x89\x93\xe5\xbc\x80"));
    QCOMPARE(panel.findChildren<UpgradeDialog *>().size(), 1);
    QCOMPARE(panel.findChildren<USBUpgrade *>().size(), 1);
    QProgressDialog *progress = panel.findChild<QProgressDialog *>(QStringLiteral("upgradeProgress"));
    QVERIFY(progress);
    QCOMPARE(progress, panel.upgradeProgressDialog());
    QCOMPARE(progress->windowTitle(), upgrade);
    QVERIFY(!progress->isVisible());
    QCOMPARE(progress->value(), -1);

    // A second use finds the same dialog.
    ModalAnswers again;
    again.add(&UpgradeDialog::staticMetaObject, [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    clickUpgrade(panel);
    QCOMPARE(again.pending(), 0);
    QCOMPARE(panel.findChildren<UpgradeDialog *>().size(), 1);
}

void FirmwareUpgradeTest::loaderFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("any case") << QStringLiteral("Cam_UPDATE_v2.BIN") << true;
    QTest::newRow("no update word") << QStringLiteral("firmware.bin") << false;
    QTest::newRow("other extension") << QStringLiteral("update.img") << false;
    QTest::newRow("update only in the folder") << QStringLiteral("update/firmware.bin") << false;
}

void FirmwareUpgradeTest::loaderFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    SimulatedUsbLoader loader;
    const QByteArray firmware = pattern(5000);
    const QString path = writeFile(m_dir.filePath(QStringLiteral("names/") + name), firmware);
    QVERIFY(!path.isEmpty());
    CamSettings panel;
    listLoader(panel);
    QVERIFY(!panel.camera());
    QVERIFY(panel.hasUpgradeModeDevice());

    ModalAnswers answers;
    chooseAndConfirm(answers, path);
    if (accepted)
        answers.add(QStringLiteral("Upgrade successful!"), expectBox(QStringLiteral("Info")));
    else
        answers.add(QStringLiteral("Invalid upgrade file name!"), expectBox(QStringLiteral("Warning")));
    clickUpgrade(panel);
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, kWaitMs);
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY(!panel.upgradeProgressDialog()->isVisible());
    if (!accepted) {
        QCOMPARE(loader.state().devicesMade, 0);
        return;
    }
    // Every byte arrived (the last block padded), the device was let go.
    QCOMPARE(loader.dataBytes().left(firmware.size()), firmware);
    QCOMPARE(loader.dataBytes().size(), 5 * 1024);
    QCOMPARE(loader.released(), 1);
    QCOMPARE(panel.upgradeProgressDialog()->labelText(), QStringLiteral("Writing an upgrade file !"));
}

void FirmwareUpgradeTest::loaderFailures_data()
{
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<QString>("message");
    QTest::newRow("no done reply") << true << true << QStringLiteral("Upgrade failed!");
    QTest::newRow("loader not attached") << true << false << QStringLiteral("Upgrade failed!");
    QTest::newRow("none listed") << false << true << QStringLiteral("There is no camera to upgrade!");
}

void FirmwareUpgradeTest::loaderFailures()
{
    QFETCH(bool, listed);
    QFETCH(bool, attached);
    QFETCH(QString, message);
    SimulatedUsbLoader loader;
    loader.state().attached = attached;
    loader.state().doneAtRead = 0;
    const QString path = writeFile(m_dir.filePath(QStringLiteral("cam_update.bin")), pattern(2048));
    CamSettings panel;
    if (listed)
        listLoader(panel);
    ModalAnswers answers;
    chooseAndConfirm(answers, path);
    answers.add(message, expectBox(QStringLiteral("Warning")));
    clickUpgrade(panel);
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, kWaitMs);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(answers.texts().last(), message);
    QVERIFY(!panel.upgradeProgressDialog()->isVisible());
    QVERIFY(panel.upgradeProgressDialog()->autoClose());
    QCOMPARE(loader.released(), loader.state().devicesMade);
}

void FirmwareUpgradeTest::refusalsOfTheOpenCamera_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("major");
    QTest::addColumn<QString>("message");
    // A Y471 takes firmware from version 1.40 on.
    QTest::newRow("camera without upgrade") << "old y471" << "y471_update_1.update" << 0
                                            << "Current camera is not support upgrade!";
    QTest::newRow("name not for the camera") << "y276" << "y276_1.img" << 0 << "Invalid upgrade file name!";
    QTest::newRow("major version step") << "y276" << "y276_update_9.img" << 9
                                        << "A major system upgrade has been detected.";
}

void FirmwareUpgradeTest::refusalsOfTheOpenCamera()
{
    QFETCH(QString, camera);
    QFETCH(QString, name);
    QFETCH(int, major);
    QFETCH(QString, message);
    const QString path = writeFile(m_dir.filePath(name), withTrailer(pattern(3000), major));
    OpenedCamera opened;
    CamSettings panel;
    QVERIFY(opened.open(panel, m_paths.value(camera)));
    QSignalSpy upgrade(&panel, &CamSettings::upgradeCamera);
    ModalAnswers answers;
    chooseAndConfirm(answers, path);
    answers.add(message, expectBox(QStringLiteral("Warning")));
    clickUpgrade(panel);
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(upgrade.count(), 0);
}

void FirmwareUpgradeTest::extensionUnitUpgradeOfY276()
{
    // 500 packets of 507 bytes: the camera reports 100 % received right
    // after the last one, long before it has checked and written the image.
    const QString path =
        writeFile(m_dir.filePath(QStringLiteral("y276_update_2.img")), withTrailer(pattern(500 * 507 - 16), 2));
    OpenedCamera opened;
    CamSettings panel;
    QVERIFY(opened.open(panel, m_paths.value(QStringLiteral("y276"))));
    QSignalSpy statuses(opened.camera.data(), &BaseCamera::sendUpgradeStatus);
    QSignalSpy polls(&panel, &CamSettings::getCameraUpgradeStatus);
    ModalAnswers answers;
    chooseAndConfirm(answers, path);
    answers.add(QStringLiteral("Upgrade successful!"), expectBox(QStringLiteral("Info")));
    clickUpgrade(panel);
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, kWaitMs);
    QCOMPARE(answers.unexpected(), 0);
    // The success is the camera's last word; before it only progress came,
    // the 100 % of the transfer included.
    QVERIFY(statuses.count() >= 2);
    bool fullTransfer = false;
    for (int i = 0; i + 1 < statuses.count(); ++i)
        fullTransfer = fullTransfer || statuses.at(i).at(1).toInt() == 100;
    QVERIFY(fullTransfer);
    for (int i = 0; i + 1 < statuses.count(); ++i)
        QCOMPARE(statuses.at(i).at(0).value<UpgradeStatus>(), UpgradeInProgress);
    QCOMPARE(statuses.last().at(0).value<UpgradeStatus>(), UpgradeFinished);
    QCOMPARE(statuses.last().at(1).toInt(), 100);
    // Only USB cameras are open: nobody asks for the state.
    QCOMPARE(polls.count(), 0);
    QVERIFY(!panel.upgradeProgressDialog()->isVisible());
}

void FirmwareUpgradeTest::finalStatuses_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("0 failed") << 0 << "Warning" << "Upgrade failed!";
    QTest::newRow("3 serial port") << 3 << "Warning" << "Current serial port is occupied, cannot upgrade.";
    QTest::newRow("5 model") << 5 << "Warning" << "Camera model mismatch, cannot upgrade.";
    QTest::newRow("6 version") << 6 << "Warning" << "Camera version does not match upgrade file.";
    QTest::newRow("7 crc") << 7 << "Warning" << "CRC check error, unable to upgrade!";
    QTest::newRow("8 invalid file") << 8 << "Warning" << "Invalid upgrade file, unable to upgrade!";
    QTest::newRow("2 done") << 2 << "Info" << "Upgrade successful!";
}

void FirmwareUpgradeTest::finalStatuses()
{
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(QString, message);
    OpenedCamera opened;
    CamSettings panel;
    QVERIFY(opened.open(panel, m_paths.value(QStringLiteral("plain"))));
    Q_EMIT opened.camera->sendUpgradeStatus(UpgradeInProgress, 40);
    QTRY_COMPARE_WITH_TIMEOUT(panel.upgradeProgressDialog()->value(), 40, kEventWaitMs);
    ModalAnswers answers;
    answers.add(message, expectBox(title));
    Q_EMIT opened.camera->sendUpgradeStatus(static_cast<UpgradeStatus>(status), status == 2 ? 100 : -1);
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, kWaitMs);
    QCOMPARE(answers.unexpected(), 0);
    // Polls queued before the verdict are answered with it again: the
    // message is not shown twice (a second box would be refused here).
    for (int repeat = 0; repeat < 2; ++repeat)
        panel.onRecvCameraUpgradeStatus(static_cast<UpgradeStatus>(status), status == 2 ? 100 : -1);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(answers.texts(), QStringList{message});
    // Ended: the bar at its maximum, which resets and hides the dialog.
    QVERIFY(!panel.upgradeProgressDialog()->isVisible());
    QVERIFY(panel.upgradeProgressDialog()->value() != 40);
}

void FirmwareUpgradeTest::progressAtTheMaximumIsNoVerdict()
{
    OpenedCamera opened;
    CamSettings panel;
    QVERIFY(opened.open(panel, m_paths.value(QStringLiteral("plain"))));
    ModalAnswers answers;
    for (int percentage : {10, 50}) {
        Q_EMIT opened.camera->sendUpgradeStatus(UpgradeInProgress, percentage);
        QTRY_COMPARE_WITH_TIMEOUT(panel.upgradeProgressDialog()->value(), percentage, kEventWaitMs);
    }
    // 100 % of the transfer is not the camera's verdict: no message, the
    // dialog stays one short of its end.
    Q_EMIT opened.camera->sendUpgradeStatus(UpgradeInProgress, 100);
    QTRY_COMPARE_WITH_TIMEOUT(panel.upgradeProgressDialog()->value(), 99, kEventWaitMs);
    QVERIFY(answers.texts().isEmpty());
    QCOMPARE(answers.unexpected(), 0);
    // The checksum error that follows is what the operator sees.
    answers.add(QStringLiteral("CRC check error, unable to upgrade!"), expectBox(QStringLiteral("Warning")));
    Q_EMIT opened.camera->sendUpgradeStatus(UpgradeCrcError, -1);
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, kWaitMs);
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("CRC check error, unable to upgrade!")});
    QCOMPARE(answers.unexpected(), 0);
}

QTEST_MAIN(FirmwareUpgradeTest)
#include "test_gui_firmware_upgrade.moc"
