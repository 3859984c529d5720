// The main window's hot keys over a simulated camera: the default keys take
// a still (once while the key is held), a changed key takes effect at once
// and the old one no longer does; Escape leaves full screen; while pictures
// are named by a scanned code the typed keys (Alt codes as one GB2312
// character) become that code, Enter takes the picture, and a code that
// would leave the picture folder is saved inside it under a sanitised name.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "video/CameraPlayThread.h"
#include "view/VideoWidget.h"

#include <QFile>
#include <QFileDialog>
#include <QRadioButton>
#include <QTabWidget>
#include <QFileInfo>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "MainWindowTestSupport.h"
#include "testsupport/ModalAnswers.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;

const char *const kOneCamera = R"({"cameras": [
  {"name": "one", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}]}]})";

// A key as the platform delivers it, optionally as an automatic repeat of a
// held key: shortcuts first, then the focus widget.
void pressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString &text = QString(), bool repeat = false)
{
    if (qt_sendShortcutOverrideEvent(window, 0, key, modifiers, text, repeat))
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, repeat);
    QApplication::sendEvent(window, &press);
}

} // namespace

class MainWindowHotKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void defaultKeysAndRebinding();
    void escapeLeavesFullScreen();
    void scannerCode_data();
    void scannerCode();
    void enterTakesTheCodedPicture();
    void panelAndTabKeys();

private:
    std::unique_ptr<MainWindow2> windowWithCamera();
    QTemporaryDir m_dir;
};

void MainWindowHotKeysTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    installTestLog();
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("one-camera.json")), kOneCamera));
    SettingIni::instance()->setDrawProperty(DrawProperty::AutoSaveImage, true);
}

void MainWindowHotKeysTest::cleanup()
{
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, 1);
    SettingIni::instance()->setShortcutProperty(ShortcutProperty::Snap, QStringLiteral("F1"));
}

std::unique_ptr<MainWindow2> MainWindowHotKeysTest::windowWithCamera()
{
    auto window = makeShownWindow();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("main window not active");
    if (!QTest::qWaitFor([&window] { return window->form()->record_btn->isEnabled(); }, kOpenTimeoutMs))
        qWarning("the simulated camera did not open");
    return window;
}

void MainWindowHotKeysTest::defaultKeysAndRebinding()
{
    auto window = windowWithCamera();
    QVERIFY(window->form()->record_btn->isEnabled());
    QCOMPARE(window->shortcuts().size(), 11);
    QStringList keys;
    for (QShortcut *shortcut : window->shortcuts())
        keys << shortcut->key().toString();
    QCOMPARE(keys, (QStringList{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "Ctrl+Z", "Ctrl+Y"}));

    QSignalSpy snaps(window.get(), &MainWindow2::getVideoFrameForTakingPhoto);
    pressKey(window.get(), Qt::Key_F1);
    QCOMPARE(snaps.count(), 1);
    pressKey(window.get(), Qt::Key_F1, Qt::NoModifier, QString(), true); // held: no series
    QCOMPARE(snaps.count(), 1);

    // Keys are not collected while pictures are not named by a code, and
    // Enter takes no picture.
    QTest::keyClicks(window.get(), QStringLiteral("AB12"));
    pressKey(window.get(), Qt::Key_Return);
    QCOMPARE(window->scanCode(), QString());
    QCOMPARE(snaps.count(), 1);

    // The first picture is taken on the camera's thread: a key pressed
    // while it is under way is refused, whatever the key.
    QTRY_VERIFY2_WITH_TIMEOUT(window->form()->photo_btn->isEnabled(), "the first picture was never finished", 30000);
    SettingIni::instance()->setShortcutProperty(ShortcutProperty::Snap, QStringLiteral("F10"));
    window->onHotkeySettingsChanged();
    pressKey(window.get(), Qt::Key_F1);
    QCOMPARE(snaps.count(), 1);
    pressKey(window.get(), Qt::Key_F10);
    QCOMPARE(snaps.count(), 2);
}

void MainWindowHotKeysTest::escapeLeavesFullScreen()
{
    auto window = makeShownWindow();
    QPushButton *fullScreen = window->form()->fullScreen_btn;
    pressKey(window.get(), Qt::Key_Escape); // outside full screen: nothing
    QVERIFY(!fullScreen->isChecked());
    fullScreen->setChecked(true);
    pressKey(window.get(), Qt::Key_Escape);
    QVERIFY(!fullScreen->isChecked());
}

void MainWindowHotKeysTest::scannerCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    // "~" stands for Alt in the typed keys.
    QTest::newRow("plain code") << "AB-12" << "AB-12";
    QTest::newRow("digits without Alt") << "0042" << "0042";
    QTest::newRow("Alt code between letters") << "x~47802y" << QString::fromUtf8("x\xe6\xb1\x89y"); // 0xBABA
    QTest::newRow("Alt code then digits") << "~4521712" << QString::fromUtf8("\xe5\x95\x8a") + "12";   // 0xB0A1
}

void MainWindowHotKeysTest::scannerCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, 0);
    auto window = makeShownWindow();
    for (const QChar c : typed) {
        if (c == QLatin1Char('~'))
            pressKey(window.get(), Qt::Key_Alt, Qt::AltModifier);
        else
            QTest::keyClick(window.get(), c.toLatin1());
    }
    QCOMPARE(window->scanCode(), code);
}

void MainWindowHotKeysTest::enterTakesTheCodedPicture()
{
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, 0);
    auto window = windowWithCamera();
    QVERIFY(window->form()->record_btn->isEnabled());

    // A typed code that would leave the folder names a picture inside it.
    QTest::keyClicks(window.get(), QStringLiteral("../../evil"));
    QCOMPARE(window->scanCode(), QStringLiteral("../../evil"));
    const QString saved = feedPicture(window.get());
    QVERIFY(!saved.isEmpty());
    const QFileInfo file(saved);
    QVERIFY(file.exists());
    QVERIFY2(file.completeBaseName().contains(QLatin1String("evil")), qPrintable(saved));
    QVERIFY(!file.completeBaseName().contains(QLatin1String("..")));
    QVERIFY(!file.absolutePath().contains(QLatin1String("..")));
    QCOMPARE(window->scanCode(), QString());

    QSignalSpy snaps(window.get(), &MainWindow2::getVideoFrameForTakingPhoto);
    pressKey(window.get(), Qt::Key_Return); // no code: nothing
    QCOMPARE(snaps.count(), 0);
    QTest::keyClicks(window.get(), QStringLiteral("LOT7"));
    pressKey(window.get(), Qt::Key_Enter);
    QCOMPARE(snaps.count(), 1);
}

// F5 pauses and resumes, F6 focuses once, F9 the hand mode, F8 copies the
// current image into a new tab and F3 saves the current tab.
void MainWindowHotKeysTest::panelAndTabKeys()
{
    auto window = windowWithCamera();
    Ui::MainWindow2 *ui = window->form();
    QVERIFY(ui->record_btn->isEnabled());
    CamSettings *device = ui->devicePage_widget;
    QVERIFY(window->cameraPlayThread());

    QSignalSpy paused(device, &CamSettings::pauseStatusChanged);
    for (const bool pause : {true, false}) {
        pressKey(window.get(), Qt::Key_F5);
        QCOMPARE(paused.count(), pause ? 1 : 2);
        QCOMPARE(paused.last().at(0).toBool(), pause);
        QCOMPARE(device->pauseButton()->isChecked(), pause);
        QCOMPARE(window->cameraPlayThread()->isPaused(), pause);
        QCOMPARE(ui->record_btn->isEnabled(), !pause);
    }

    // One-shot focus: nothing while its controls are hidden; then the mode
    // is chosen, and in that mode a focus run is started.
    QSignalSpy modes(device, &CamSettings::setCameraFocusMode);
    QSignalSpy runs(device, &CamSettings::setCameraFocusOnce);
    pressKey(window.get(), Qt::Key_F6);
    QCOMPARE(modes.count() + runs.count(), 0);
    // The controls as the panel shows them for a camera with one-shot focus.
    device->refreshControlVisibility(CameraInfo());
    QWidget *controls = device->findChild<QWidget *>(QStringLiteral("focusSettings_widget"));
    controls->show();
    device->focusAutoButton()->setChecked(true);
    modes.clear();
    pressKey(window.get(), Qt::Key_F6);
    QVERIFY(device->focusOnceButton()->isChecked());
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.last().at(0).value<FocusMode>(), FocusModeOnce);
    QCOMPARE(runs.count(), 0);
    pressKey(window.get(), Qt::Key_F6);
    QCOMPARE(runs.count(), 1);
    QCOMPARE(modes.count(), 1);

    QSignalSpy track(ui->track_btn, &QPushButton::clicked);
    pressKey(window.get(), Qt::Key_F9);
    QCOMPARE(track.count(), 1);
    QVERIFY(ui->track_btn->isChecked());

    // F8 on the camera tab copies nothing; on an image tab it adds its copy.
    QTabWidget *tabs = ui->video_tabWidget;
    pressKey(window.get(), Qt::Key_F8);
    QCOMPARE(tabs->count(), 1);
    QPixmap picture(64, 48);
    picture.fill(Qt::darkCyan);
    window->showImageInNewTab(picture);
    QCOMPARE(tabs->count(), 2);
    pressKey(window.get(), Qt::Key_F8);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 2);
    const QImage copy = window->currentVideoWidget()->grabImage().toImage();
    QCOMPARE(copy.size(), picture.size());
    QCOMPARE(copy.pixelColor(10, 10), QColor(Qt::darkCyan));

    // F3 saves the current (unsaved) tab: the save dialog offers its name.
    QString offered;
    answerModal(translated("id_save_file"), [&offered](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            offered = dialog->selectedFiles().value(0);
            dialog->reject();
        }
    });
    pressKey(window.get(), Qt::Key_F3);
    QString title = tabs->tabText(2);
    title.chop(1);
    QVERIFY2(QFileInfo(offered).completeBaseName() == QFileInfo(title).completeBaseName(), qPrintable(offered));
}

QTEST_MAIN(MainWindowHotKeysTest)
#include "test_gui_main_window_hotkeys.moc"
