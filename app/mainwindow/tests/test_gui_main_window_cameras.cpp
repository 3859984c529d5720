// MainWindow2 with simulated USB cameras under Xvfb: the program opens the
// one camera by itself and frames reach the live view; closing on request
// is bounded and silent; a vanished camera gives its warning once and is
// opened again; a camera whose stream cannot start gives the open warning
// and is not retried; the window closes with a camera open without thread
// warnings. Recording control: generated names with the duplicate suffix,
// start and stop, the elapsed time, the timed recording driven tick by
// tick, a zero duration, a refused overwrite. Also the scan rectangle and the status relays,
// and what choosing in the device page's camera list does.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "files/ContrastViewForm.h"
#include "foundation/SettingDB.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/ZoomWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "processing/CapturePage.h"
#include "render/GraphicsView.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "video/CameraPlayThread.h"
#include "video/OpenGLVideoWidget.h"
#include "video/VideoRecorder.h"
#include "view/VideoWidget.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "testsupport/EventWait.h"
#include "testsupport/FurtherSearch.h"
#include "testsupport/MediaTestSupport.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/ProgramTestState.h"
#include "testsupport/SimulatedCameras.h"
#include "testsupport/WarningLog.h"
#include "testsupport/WindowStacking.h"

namespace {

// Matches on the whole text, so a box whose message goes on with a path or a time is found only
// when the caller builds that full text. Closed boxes don't count even while their objects still
// exist. The pointers are borrowed and go stale once a box is deleted.
QList<QMessageBox *> visibleBoxes(const QString &text)
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text() == text)
            boxes << box;
    return boxes;
}

// Closes message boxes whatever their text. topLevelWidgets() returns its own list, so hiding a
// box inside the loop doesn't disturb the iteration.
void closeBoxes()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            box->close();
}

// An upper bound, not a delay: the QTRY macros return as soon as their condition holds, so the 30
// s are spent only by a run that is going to fail.
constexpr int kOpenTimeoutMs = 30000;

} // namespace

// Qt Test runs the private slots in the order they are declared, with a slot ending in _data
// feeding the rows of its namesake. The slots share the settings singletons and one temporary
// folder, so a test that depends on a setting writes it itself, and tests that check generated
// names use subfolders of their own.
class MainWindowCamerasTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void opensTheOneCameraAndShowsFrames();
    void cameraOpenedBeforeTheWindowShowsOpensTheSettingDatabase();
    void vanishedCameraWarnsOnceAndIsReopened();
    void failingStreamWarnsAndIsNotRetried();
    void closingWithACameraOpenIsClean();
    void recordingControl();
    void scanRectangle_data();
    void scanRectangle();
    void exposureProgress();
    void relays();
    void handOffsFromTheProcessingPageAndThePanel();
    void comparisonTabShowsTheLiveCamera();
    void cameraTabConnections();
    void endToEnd();
    void shapesOfTheLastCameraAreClearedOrKeepTheirValues_data();
    void shapesOfTheLastCameraAreClearedOrKeepTheirValues();
    void choosingInTheCameraList();
    void cameraLostWhileRecording();
    void liveViewFollowsTheOpenedCamera();

private:
    void useCameras(const char *json);
    std::unique_ptr<MainWindow2> makeWindow();
    // Lives as long as the test object and is removed with it, so camera descriptions, pictures
    // and videos of earlier tests are still there when later ones run.
    QTemporaryDir m_dir;
};

// A failed check here makes Qt Test skip the test functions, which would be meaningless without
// the English texts they compare with. The warning log is installed once; tests that read it clear
// it first.
void MainWindowCamerasTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useEnglishTextsAndDataFolder());
    WarningLog::install();
}

// Runs after each test function and each data row, also after a failed one. A box left open would
// otherwise be counted by the next test, and the variable would carry its camera set into tests
// that call makeWindow without useCameras.
void MainWindowCamerasTest::cleanup()
{
    closeBoxes();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

// Called before the window is built. qHash on a const char pointer hashes the address and not the
// text, so within a run the same literal leads to the same file name, while different literals
// normally get different ones. A failing QVERIFY leaves only this helper: the test is marked
// failed, but its caller goes on.
void MainWindowCamerasTest::useCameras(const char *json)
{
    const QString path = m_dir.filePath(QStringLiteral("cameras-%1.json").arg(QString::number(qHash(json))));
    QVERIFY(useSimulatedCameras(path, json));
}

// One camera, so the program opens it without a choice, and one mode, so the tests can expect
// exactly 1280x720 in the status label, in saved pictures and in recordings.
static const char *const kOneCamera = R"({"cameras": [
  {"name": "one", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

// Waits until the window is exposed, which also runs the event loop, so a camera may already have
// been found when this returns. QVERIFY can't be used in a function that returns a value, hence
// the plain warning. The caller owns the window, and its destruction is part of what some tests
// check.
std::unique_ptr<MainWindow2> MainWindowCamerasTest::makeWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

// The enabled record button is taken as the sign that opening has finished; the state checks after
// it don't wait. Frames and labels come later from the stream and are therefore polled.
void MainWindowCamerasTest::opensTheOneCameraAndShowsFrames()
{
    useCameras(kOneCamera);
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    QVERIFY(ui->photo_btn->isEnabled() && ui->cPhotos_btn->isEnabled());
    QCOMPARE(ui->video_tabWidget->tabText(0), QStringLiteral("Uvc Camera"));
    QCOMPARE(ui->video_tabWidget->currentIndex(), 0);
    QVERIFY(window->cameraInfoReceived());
    QVERIFY(window->controlThread()->isRunning());
    QVERIFY(window->cameraPlayThread() && window->cameraPlayThread()->isRunning());
    // Frames are painted by the live view and the status labels follow.
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 5, kOpenTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ui->resolution_label->text(), QStringLiteral("1280x720"), kOpenTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ui->format_label->text(), QStringLiteral("MJPEG"), kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(ui->fps_label->text().toDouble() > 0, kOpenTimeoutMs);
    QVERIFY(window->liveView()->isStarted());
    // The panel holds the capture thread, which holds the panel's camera.
    CamSettings *device = ui->devicePage_widget;
    QCOMPARE(device->captureThread(), window->cameraPlayThread());
    QCOMPARE(window->cameraPlayThread()->camera(), device->camera());

    // Closing on request: bounded, labels reset, no message, no reopening.
    const QString name = window->cameraPlayThread()->cameraName();
    // A QPointer doesn't own the camera and turns null when the object is destroyed. That lets the
    // test see the deletion without keeping the camera alive itself.
    QPointer<BaseCamera> camera(device->camera().data());
    QElapsedTimer clock;
    clock.start();
    // The checks that follow use QVERIFY and QCOMPARE without waiting, so closeAllCameras must
    // have ended the threads, reset the labels and disabled the buttons before it returns.
    device->closeAllCameras();
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(!window->cameraPlayThread());
    QVERIFY(!device->captureThread() && !device->camera());
    QVERIFY(!camera); // the camera object is gone with its threads
    QCOMPARE(ui->fps_label->text(), QStringLiteral("0"));
    QCOMPARE(ui->resolution_label->text(), QStringLiteral("0x0"));
    QVERIFY(ui->format_label->text().isEmpty());
    QVERIFY(!ui->photo_btn->isEnabled() && !ui->cPhotos_btn->isEnabled() && !ui->record_btn->isEnabled());
    QVERIFY(!window->controlThread()->isRunning());
    QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget *>(device));
    for (const char *id : {"id_failed_open_camera", "id_camera_disconnected"})
        QVERIFY(visibleBoxes(translated(id)).isEmpty());
    // The spies are created after the close so that the first opening isn't counted. The simulated
    // camera is still listed, and the zero counts mean something only because further searches
    // have reached the page in between.
    QSignalSpy opens(device, &CamSettings::openCam);
    QSignalSpy pending(device, &CamSettings::automaticOpeningPending);
    QVERIFY2(waitForFurtherSearches(device), "no further camera search reached the device page");
    QCOMPARE(pending.count(), 0);
    QCOMPARE(opens.count(), 0);
    QVERIFY(!name.isEmpty());
}

void MainWindowCamerasTest::cameraOpenedBeforeTheWindowShowsOpensTheSettingDatabase()
{
    // The window opens the database once it has been painted; a camera
    // opened before that (here the window is never shown) opens it first.
    useCameras(kOneCamera);
    // The singleton may still be open from an earlier test. Closing it first makes the later
    // isOpen() result the work of this window.
    SettingDB *db = SettingDB::instance();
    db->close();
    auto window = std::make_unique<MainWindow2>();
    QVERIFY(!db->isOpen());
    CamSettings *device = window->form()->devicePage_widget;
    bool openAtOpening = false;
    // The lambda runs while openCam is being emitted and records the database state at that very
    // moment. A check after the wait would also pass if the database had been opened too late.
    connect(device, &CamSettings::openCam, this, [&] { openAtOpening = db->isOpen(); });
    QSignalSpy opens(device, &CamSettings::openCam);
    QTRY_VERIFY_WITH_TIMEOUT(opens.count() > 0, kOpenTimeoutMs);
    QVERIFY(openAtOpening);
    // openCam only announces the opening. The camera has read its settings, and so has its row, by
    // the time its information has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraInfoReceived(), kOpenTimeoutMs);
    // The camera read its settings from there: its row exists.
    SettingDB::Result rows = db->selectCameraRows(opens.first().first().value<CameraSearcher::SearchInfo>().uniqueName);
    QVERIFY(rows.ok);
    QVERIFY(rows.query.next());
    // Ends the active SELECT, so that no open statement is left on the database that later tests
    // go on using.
    rows.query.finish();
}

// The loss is staged by calling the close function with the reason CloseVanished while the
// simulated camera stays listed. That is why the next search can find it again and the record
// button comes back without further help.
void MainWindowCamerasTest::vanishedCameraWarnsOnceAndIsReopened()
{
    useCameras(kOneCamera);
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    const QString name = window->cameraPlayThread()->cameraName();

    // As the search does when the camera is no longer listed.
    device->closeCameraForReason(name, CloseVanished);
    QVERIFY(!ui->record_btn->isEnabled());
    QCOMPARE(visibleBoxes(translated("id_camera_disconnected")).size(), 1);
    // The name is remembered across the close; it tells the next search which camera to open
    // again.
    QCOMPARE(device->reopenName(), name);
    // It is still listed, so the next search opens it again; a second loss
    // while the first warning is open adds no second box.
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    // The first warning has not been closed by the test, so this loss meets a box that is already
    // visible. The count must stay 1, and the reopening must work a second time too.
    device->closeCameraForReason(name, CloseVanished);
    QCOMPARE(visibleBoxes(translated("id_camera_disconnected")).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
}

// The camera is listed, but the failOpen fault keeps its stream from starting. Unlike a vanished
// camera, it must not be tried again, or the user would get the same warning with each search.
void MainWindowCamerasTest::failingStreamWarnsAndIsNotRetried()
{
    useCameras(R"({"cameras": [
      {"name": "broken", "vid": "3e51", "pid": "2203", "port": "1-3",
       "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}],
       "faults": {"failOpen": true}}]})");
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    QSignalSpy opens(device, &CamSettings::openCam);
    QTRY_COMPARE_WITH_TIMEOUT(visibleBoxes(translated("id_failed_open_camera")).size(), 1, kOpenTimeoutMs);
    // Polled, because the warning can be on screen before the capture thread has been taken down.
    QTRY_VERIFY_WITH_TIMEOUT(!window->cameraPlayThread(), kEventWaitMs);
    QVERIFY(!ui->record_btn->isEnabled());
    QVERIFY(device->autoOpenSuppressed());
    QVERIFY(!device->cameraOpened());
    const int opened = opens.count();
    // The spy is made after makeWindow, which already ran the event loop, so the single attempt
    // may have happened before counting began. Both 0 and 1 are right here; what matters is that
    // the number is the same after further searches.
    QVERIFY(opened <= 1);
    QSignalSpy pending(device, &CamSettings::automaticOpeningPending);
    QVERIFY2(waitForFurtherSearches(device), "no further camera search reached the device page");
    QCOMPARE(pending.count(), 0);
    QCOMPARE(opens.count(), opened);
}

// Destroys the window while frames are still arriving. At least two rendered frames are awaited
// first, so the capture thread is really at work when the destructor has to stop it.
void MainWindowCamerasTest::closingWithACameraOpenIsClean()
{
    useCameras(kOneCamera);
    auto window = makeWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window->form()->record_btn->isEnabled(), kOpenTimeoutMs);
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 2, kOpenTimeoutMs);
    QPointer<QThread> capture(window->cameraPlayThread().data());
    // Drops what was logged while opening, so that the loop below judges only the messages of the
    // shutdown.
    WarningLog::clear();
    QElapsedTimer clock;
    clock.start();
    window.reset();
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(!capture);
    // Qt reports a thread destroyed while running, or a timer stopped from the wrong one, as a
    // warning containing the word "thread". Matching that word without regard to case catches
    // these messages, whatever their exact wording.
    for (const QString &w : WarningLog::messages())
        QVERIFY2(!w.contains(QLatin1String("thread"), Qt::CaseInsensitive), qPrintable(w));
}

// Goes through the recording states with one window and one camera. The signal counters carry over
// from block to block after the naming loop, so adding or removing a recording in the middle
// changes the numbers expected further down.
void MainWindowCamerasTest::recordingControl()
{
    useCameras(kOneCamera);
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    // With an interval of an hour the real timer doesn't fire during the test. Each direct call of
    // onRecordTimerTick then stands for one second, which makes the countdown texts exact.
    window->setRecordTickIntervalMs(3600 * 1000); // ticks are driven below

    const QString folder = m_dir.filePath(QStringLiteral("videos"));
    QDir().mkpath(folder);
    // Empty files are enough, as only their names matter. rec0003.mp4 makes numbering go on at
    // 0004 instead of starting at 0001, and rec.mp4 makes the bare prefix a duplicate. The
    // temporary QFile closes its file when it is destroyed.
    for (const char *name : {"rec0003.mp4", "rec.mp4"})
        QFile(folder + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
    SettingIni *s = SettingIni::instance();
    s->setRecordProperty(RecordProperty::SavePath, folder);
    s->setRecordProperty(RecordProperty::QuickSaveVideo, true);
    s->setRecordProperty(RecordProperty::EnableTiming, false);
    s->setRecordProperty(RecordProperty::FileFormat, 0);
    s->setRecordProperty(RecordProperty::PrefixDataVideo, QStringLiteral("rec"));
    s->setRecordProperty(RecordProperty::AutoNumberingDigits, 4);
    s->setSnapProperty(SnapProperty::DuplicateFileNamingFormat, 2);
    QSignalSpy started(window.get(), &MainWindow2::startRecording);
    QSignalSpy stopped(window.get(), &MainWindow2::stopRecording);

    struct NameCase
    {
        int saveType;
        const char *expected;
    };
    // Save type 4 joins prefix and number: with rec0003.mp4 present and 4 digits the result is
    // rec0004.mp4. Save type 0 uses the prefix alone: rec.mp4 is taken, so the duplicate format
    // gives rec(1).mp4.
    for (const NameCase &c : {NameCase{4, "rec0004.mp4"}, NameCase{0, "rec(1).mp4"}}) {
        s->setRecordProperty(RecordProperty::SaveTypeVideo, c.saveType);
        ui->record_btn->click();
        QCOMPARE(started.count(), 1);
        // takeFirst also removes the entry, so the counter is back at 0 and the next round can
        // expect 1 again; stopped.clear() does the same for the other spy.
        QCOMPARE(started.takeFirst().at(0).toString(), folder + QLatin1Char('/') + QLatin1String(c.expected));
        QVERIFY(window->isRecording());
        QVERIFY(!device->streamControlsEnabled());
        QVERIFY(!device->pauseButton()->isEnabled());
        // The text shows the time before the tick is added: the first tick reads 00:00:00 and the
        // second 00:00:01.
        window->onRecordTimerTick();
        QCOMPARE(ui->info_lab->text(), QStringLiteral("Recording duration: 00:00:00"));
        window->onRecordTimerTick();
        QCOMPARE(ui->info_lab->text(), QStringLiteral("Recording duration: 00:00:01"));
        ui->record_btn->click();
        QCOMPARE(stopped.count(), 1);
        stopped.clear();
        QVERIFY(!window->isRecording());
        QVERIFY(device->streamControlsEnabled());
        QVERIFY(device->pauseButton()->isEnabled());
        QVERIFY(ui->info_lab->text().isEmpty());
        // The box says where the video went.
        const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + QLatin1String(c.expected));
        const QList<QMessageBox *> boxes = visibleBoxes(translated("id_stop_recording") + QStringLiteral("\nSaved to ") + path);
        QCOMPARE(boxes.size(), 1);
        // In front of the window, which has no window manager to keep it so.
        QCOMPARE(boxes.first()->parentWidget(), static_cast<QWidget *>(window.get()));
        // The X server restacks windows asynchronously, so the order is polled. On failure the
        // name of the window actually on top is printed.
        QTRY_VERIFY2_WITH_TIMEOUT(windowsTopFirst().value(0) == boxes.first(), qPrintable(topWindowName()), kOpenTimeoutMs);
        closeBoxes();
    }

    // Timed: a delay of 2 s, then 1 s of recording.
    s->setRecordProperty(RecordProperty::SaveTypeVideo, 4);
    s->setRecordProperty(RecordProperty::EnableTiming, true);
    s->setRecordProperty(RecordProperty::RemainingTime, QTime(0, 0, 2));
    s->setRecordProperty(RecordProperty::Duration, QTime(0, 0, 1));
    // With timing enabled the click only starts the timer. The started spy was emptied in the loop
    // above, so 0 shows that nothing has been recorded yet.
    ui->record_btn->click();
    QVERIFY(window->recordTimer()->isActive());
    QCOMPARE(started.count(), 0);
    // The delay of 2 s takes three ticks: the first shows 2, the second shows 1, the third starts
    // recording. The duration of 1 s takes two more: one shows 1 second to go, the next stops. So
    // five ticks cover the whole run.
    window->onRecordTimerTick();
    QCOMPARE(ui->info_lab->text(), QStringLiteral("After 0 hours, 0 minutes and 2 seconds, start recording"));
    window->onRecordTimerTick();
    QCOMPARE(ui->info_lab->text(), QStringLiteral("After 0 hours, 0 minutes and 1 seconds, start recording"));
    QCOMPARE(started.count(), 0);
    window->onRecordTimerTick();
    QCOMPARE(started.count(), 1);
    window->onRecordTimerTick();
    QCOMPARE(ui->info_lab->text(), QStringLiteral("After 0 hours, 0 minutes and 1 seconds, stop recording"));
    QCOMPARE(stopped.count(), 0);
    window->onRecordTimerTick();
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!ui->record_btn->isChecked());
    QVERIFY(!window->recordTimer()->isActive());
    closeBoxes();

    // Pressing again during the delay ends the countdown silently.
    ui->record_btn->click();
    window->onRecordTimerTick();
    ui->record_btn->click();
    QVERIFY(!window->recordTimer()->isActive());
    QVERIFY(ui->info_lab->text().isEmpty());
    // Still the 1 of the timed recording: a countdown that is broken off must not emit
    // startRecording.
    QCOMPARE(started.count(), 1);
    // Searched by the start of the text because the stop message goes on with the path, which
    // visibleBoxes would need in full.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            QVERIFY2(!box->text().startsWith(translated("id_stop_recording")), qPrintable(box->text()));

    // A zero duration starts nothing.
    s->setRecordProperty(RecordProperty::Duration, QTime(0, 0, 0));
    // Timing is still enabled from the block above. The button must pop up again by itself, as no
    // timer is left running that could reset it later.
    ui->record_btn->click();
    QVERIFY(!ui->record_btn->isChecked());
    QVERIFY(!window->recordTimer()->isActive());

    // Manual naming: an existing file is only recorded over on "yes".
    s->setRecordProperty(RecordProperty::EnableTiming, false);
    s->setRecordProperty(RecordProperty::QuickSaveVideo, false);
    const QString existing = folder + QStringLiteral("/rec.mp4");
    QString filter;
    // Replaces the file dialog by a function that notes the filter it is given and picks the
    // existing file. It captures locals by reference, so it must not be called after this test has
    // returned.
    window->setVideoSaveFileDialog([&](const QString &f) {
        filter = f;
        return existing;
    });
    const QString overwrite = translated("id_file_exists_overwrite");
    // The answer has to be set up before the click: the overwrite question is modal, so the click
    // doesn't return until the box has been answered. The last button is "No" and the first one,
    // used below, is "Yes".
    answerModal(overwrite, [](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        box->buttons().last()->click(); // "No"
    });
    ui->record_btn->click();
    QCOMPARE(filter, QStringLiteral("Videos (*.mp4)"));
    QVERIFY(!ui->record_btn->isChecked());
    // The refusal left the counter at the 1 from the timed recording; the accepted overwrite below
    // brings it to 2.
    QCOMPARE(started.count(), 1);
    answerModal(overwrite, [](QWidget *w) { qobject_cast<QMessageBox *>(w)->buttons().first()->click(); });
    ui->record_btn->click();
    QCOMPARE(started.count(), 2);
    QCOMPARE(started.last().at(0).toString(), existing);
    // Closing the camera ends the recording.
    device->closeAllCameras();
    QVERIFY(!window->isRecording());
    // One stop comes from the timed recording and one from closing the camera. The cancelled
    // countdown, the zero duration and the refused overwrite added none.
    QCOMPARE(stopped.count(), 2);
}

// An empty region means that none was given, and an empty stored rectangle that none was saved.
// The last two rows leave the image, 1800 + 400 being over 1920 and 600 + 100 over 640, and expect
// a centred one. Full HD: (1920 - 400) / 2 = 760 and (1080 - 400) / 2 = 340. VGA: 400 * 640 / 1920
// = 133, 400 * 480 / 1080 = 177, x = (640 - 133) / 2 = 253, y = (480 - 177) / 2 = 151, fractions
// dropped.
void MainWindowCamerasTest::scanRectangle_data()
{
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("kept") << QRect(10, 10, 100, 100) << QRect() << QSize(640, 480) << QRect(10, 10, 100, 100);
    QTest::newRow("stored, inside") << QRect() << QRect(20, 30, 200, 100) << QSize(640, 480)
                                    << QRect(20, 30, 200, 100);
    QTest::newRow("stored, partly outside, full hd") << QRect() << QRect(1800, 10, 400, 400) << QSize(1920, 1080)
                                                     << QRect(760, 340, 400, 400);
    QTest::newRow("partly outside, vga") << QRect(600, 0, 100, 100) << QRect() << QSize(640, 480)
                                         << QRect(253, 151, 133, 177);
}

void MainWindowCamerasTest::scanRectangle()
{
    QFETCH(QRect, region);
    QFETCH(QRect, stored);
    QFETCH(QSize, image);
    QFETCH(QRect, expected);
    // The settings object outlives a row, so the stored rectangle is written for every row,
    // including the empty one; otherwise a row would see the rectangle of the row before.
    SettingIni *s = SettingIni::instance();
    s->setScanRegionProperty(ScanRegionProperty::ScanX, stored.x());
    s->setScanRegionProperty(ScanRegionProperty::ScanY, stored.y());
    s->setScanRegionProperty(ScanRegionProperty::ScanWidth, stored.isNull() ? 0 : stored.width());
    s->setScanRegionProperty(ScanRegionProperty::ScanHeight, stored.isNull() ? 0 : stored.height());
    CameraControlRegion r;
    if (!region.isNull()) {
        r.x = region.x();
        r.y = region.y();
        r.width = region.width();
        r.height = region.height();
    }
    // Called on the class: the calculation needs the stored settings but no window or camera.
    const CameraControlRegion out = MainWindow2::scanRectForImage(r, image.width(), image.height());
    QCOMPARE(QRect(out.x, out.y, out.width, out.height), expected);
}

// No camera is needed, as the exposure time, in milliseconds, is handed in directly. The bar is
// for long exposures: 3000 still keeps it hidden and 3001 shows it. The text has one decimal, so
// 3001 ms reads 3.0 sec.
void MainWindowCamerasTest::exposureProgress()
{
    auto window = makeWindow();
    QProgressBar *bar = window->form()->exposureProgressBar;
    window->updateExposure(3000);
    QVERIFY(bar->isHidden());
    window->updateExposure(3001);
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->format(), QStringLiteral("Exposure: 0%; 0.0/3.0 sec"));
    window->updateExposure(5000);
    // Driven by hand: the bar advances 100 ms a tick and starts again.
    QVector<int> values;
    // 5000 ms at 100 a tick are 50 ticks: index 49 holds the full 5000, index 50 the return to 0,
    // and index 51 the first step of the next round. That last step gives the text checked below:
    // 100 of 5000 is 2.0%, or 0.1 of 5.0 sec.
    for (int i = 0; i < 52; ++i) {
        window->updateProgressBar();
        values << bar->value();
    }
    QCOMPARE(values.at(0), 100);
    QCOMPARE(values.at(49), 5000);
    QCOMPARE(values.at(50), 0);
    QCOMPARE(values.at(51), 100);
    QCOMPARE(bar->format(), QStringLiteral("Exposure: 2.0%; 0.1/5.0 sec"));
}

void MainWindowCamerasTest::relays()
{
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    // Position and size are stored as even numbers, each odd one lowered by one: 11, 21, 301, 199
    // become 10, 20, 300, 198.
    window->onScanRegionUpdate(true, 11, 21, 301, 199);
    const CameraControlRegion r = window->scanRegion();
    QCOMPARE(QRect(r.x, r.y, r.width, r.height), QRect(10, 20, 300, 198));
    QVERIFY(r.enable);

    // Without a camera the buttons would be disabled anyway, so they are enabled by hand first.
    // Only then does the pause have something to switch off and the resume something to restore.
    ui->cPhotos_btn->setEnabled(true);
    ui->record_btn->setEnabled(true);
    window->onPauseStatusChanged(true);
    QVERIFY(!ui->cPhotos_btn->isEnabled() && !ui->record_btn->isEnabled());
    window->onPauseStatusChanged(false);
    QVERIFY(ui->cPhotos_btn->isEnabled() && ui->record_btn->isEnabled());

    QSignalSpy ffc(window.get(), &MainWindow2::setFFCStatus);
    emit ui->devicePage_widget->setFFCStatus(true);
    QCOMPARE(ffc.count(), 1);
    QVERIFY(window->ffcEnabled());

    // Stitching asks for manual focus, exposure and white balance.
    window->onSetModeForStitch(true);
    for (const char *name : {"focusManual_rBtn", "expManual_rBtn", "wBManual_rBtn"})
        QVERIFY2(ui->devicePage_widget->findChild<QRadioButton *>(QLatin1String(name))->isChecked(), name);

    emit ui->devicePage_widget->cursorModeChanged(true, false);
    // isHidden tells whether the button itself was hidden, whereas isVisible would also depend on
    // its parents and on the page being shown.
    QVERIFY(!ui->AF_btn->isHidden());
    emit ui->devicePage_widget->cursorModeChanged(false, false);
    QVERIFY(ui->AF_btn->isHidden());
}

// What the processing page and the camera panel send reaches the window
// through the connections the window makes, not through its slots called
// by hand.
void MainWindowCamerasTest::handOffsFromTheProcessingPageAndThePanel()
{
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    CapturePage *capture = window->capturePage();
    QVERIFY(capture);

    // Stitching from the camera wants manual focus, exposure and white balance.
    const char *const manualNames[] = {"focusManual_rBtn", "expManual_rBtn", "wBManual_rBtn"};
    // The three modes are set to automatic and checked first. If they were already manual, the
    // test would pass even without the connection.
    device->selectFocusMode(FocusModeAuto);
    device->selectExposureMode(ExposureModeAuto);
    device->selectWhiteBalanceMode(WbModeAuto);
    for (const char *name : manualNames)
        QVERIFY2(!device->findChild<QRadioButton *>(QLatin1String(name))->isChecked(), name);
    emit capture->setModeForStitch(true);
    for (const char *name : manualNames)
        QVERIFY2(device->findChild<QRadioButton *>(QLatin1String(name))->isChecked(), name);

    // The fusion's focus pick brings the camera tab forward and has the
    // camera focus once.
    QPixmap picture(40, 30);
    picture.fill(Qt::gray);
    window->showImageInNewTab(picture);
    // A new picture tab becomes the current one, so the camera tab at index 0 is in the background
    // and the focus pick has to bring it forward.
    QVERIFY(ui->video_tabWidget->currentIndex() > 0);
    QSignalSpy once(device, &CamSettings::setCameraFocusOnce);
    emit capture->setFocusRegionAndGetValue();
    QCOMPARE(ui->video_tabWidget->currentIndex(), 0);
    QCOMPARE(once.count(), 1);

    // The panel's rotation is the window's camera rotation (picture size).
    emit device->signalVideoRotate(270);
    QCOMPARE(window->cameraInfo().rotate, 270);
    // Turned back to 0 to show that the window follows a return to the upright picture too, not
    // only the first change.
    emit device->signalVideoRotate(0);
    QCOMPARE(window->cameraInfo().rotate, 0);
}

// A comparison pane switched to the camera draws the capture thread's
// frames at the camera's size; the other pane stays a picture.
void MainWindowCamerasTest::comparisonTabShowsTheLiveCamera()
{
    useCameras(kOneCamera);
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && ui->record_btn->isEnabled(), kOpenTimeoutMs);
    window->on_contrastView_btn_clicked();
    auto *form = qobject_cast<ContrastViewForm *>(ui->video_tabWidget->currentWidget());
    QVERIFY(form);
    QSignalSpy drawn(form, &ContrastViewForm::frameRendered);
    // Entry 1 of the second pane's source list is the camera. pane() counts from 0, so the second
    // pane is pane(1) below.
    form->findChild<QComboBox *>(QStringLiteral("imageSrc2_comboBox"))->setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(drawn.count() >= 5, kOpenTimeoutMs);
    QCOMPARE(form->pane(1).imageSize, QSize(1280, 720));
    QVERIFY(form->pane(0).liveView->isHidden());
    // The camera is closed while the comparison tab still draws from its capture thread, and
    // before the window is destroyed.
    window->form()->devicePage_widget->closeAllCameras();
}

void MainWindowCamerasTest::cameraTabConnections()
{
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    VideoWidget *view = window->liveView();
    // Every row of the camera tab finds its members.
    QCOMPARE(window->cameraTabUnconnected(), QStringList());

    // Flat field: the view reports it cannot run; the panel switches it off
    // and the window tells the view.
    emit device->setFFCStatus(true);
    QVERIFY(window->ffcEnabled());
    // Created after the flat field was switched on, so the count covers only the switching off.
    // Exactly one signal also shows that view, panel and window don't keep answering each other.
    QSignalSpy ffc(window.get(), &MainWindow2::setFFCStatus);
    emit view->changeFFCStatus(false);
    QCOMPARE(ffc.count(), 1);
    QCOMPARE(ffc.at(0).at(0).toBool(), false);
    QVERIFY(!window->ffcEnabled() && !device->ffcAvailable());

    // Rotation from the panel's buttons reaches the view (180 at once, 90
    // with the next swapped frame) and the window.
    QPushButton half(QStringLiteral("180\u00B0"));
    // The angle is read from the text of the button passed in, so loose buttons with the right
    // label do as well as those of the panel.
    device->onRotateButtonClicked(&half);
    QCOMPARE(view->rotation(), 180);
    QVERIFY(!view->isRotationPending());
    QCOMPARE(device->rotateAngle(), 180);
    QPushButton quarter(QStringLiteral("90\u00B0"));
    device->onRotateButtonClicked(&quarter);
    QCOMPARE(view->rotation(), 90);
    QVERIFY(view->isRotationPending());
    // A label without a number must be ignored, so the panel keeps the 90 degrees set just before.
    QPushButton none(QStringLiteral("rotate"));
    device->onRotateButtonClicked(&none);
    QCOMPARE(device->rotateAngle(), 90);

    // A focus cell clicked on the view goes to the camera in its own
    // orientation (area mode 1, cell (2, 3) at 90 degrees: (3, 2)).
    QSignalSpy cell(device, &CamSettings::setCameraFocusRegion);
    // Depends on the 90 degrees left by the rotation block above; without them the cell would not
    // be swapped from (2, 3) to (3, 2).
    emit view->clickFocusRegionChanged(1, 2, 3);
    QCOMPARE(cell.count(), 1);
    QCOMPARE(cell.at(0).at(2).toInt(), 3);
    QCOMPARE(cell.at(0).at(3).toInt(), 2);

    // Regions: the view's rectangle reaches the panel and the camera; the
    // panel's display switch reaches the view.
    QSignalSpy exposure(device, &CamSettings::setCameraExpRegion);
    emit view->expRegionUpdate(true, 10, 20, 30, 40);
    QCOMPARE(exposure.count(), 1);
    QCOMPARE(exposure.at(0).at(0).toBool(), true);
    // The signal to the camera has one more argument before the height than the view's signal: the
    // 40 is at index 4 there and at index 5 here.
    QCOMPARE(exposure.at(0).at(5).toInt(), 40);
    const CameraControlRegion stored = device->expRegion();
    QCOMPARE(QRect(stored.x, stored.y, stored.width, stored.height), QRect(10, 20, 30, 40));
    QSignalSpy shown(view, &VideoWidget::setExpRegion);
    device->on_displayExpRegion_checkBox_toggled(true);
    QCOMPARE(shown.count(), 1);
    QVERIFY(shown.at(0).at(0).toBool() && shown.at(0).at(1).toBool());

    // Preview resolution, scan region and leaving full screen.
    device->setPreviewResolution(QStringLiteral("640x480"));
    QCOMPARE(view->cameraResolution(), CameraResolution(640, 480));
    emit view->scanRegionUpdate(true, 11, 21, 301, 199);
    // The same lowering to even numbers as for a direct call: 301 becomes 300.
    QCOMPARE(window->scanRegion().width, 300);
    ui->fullScreen_btn->setChecked(true);
    emit view->signalExitFullScreen();
    QVERIFY(!ui->fullScreen_btn->isChecked());
}

// Opening by itself, pictures named by the capture settings and read back,
// a recording ffprobe accepts, closing the camera and the program.
// The camera list as the README tells it: with two cameras found none opens
// by itself and a choice alone opens none; the open button opens the chosen
// one; choosing another switches to it; choosing the open one does nothing.
void MainWindowCamerasTest::choosingInTheCameraList()
{
    useCameras(R"({"cameras": [
      {"name": "first", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]},
      {"name": "second", "vid": "3e51", "pid": "2204", "port": "1-4", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]}]}]})");
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    QComboBox *list = device->cameraComboBox();
    QSignalSpy opened(device, &CamSettings::openCam);
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, kOpenTimeoutMs);
    // With two rows, 1 - index is the other row, whichever one is current at the start.
    list->setCurrentIndex(1 - list->currentIndex());
    // Gives queued reactions to the choice a chance to run, so that the count of 0 doesn't just
    // mean that they were still waiting.
    QCoreApplication::processEvents();
    QCOMPARE(opened.count(), 0);
    QVERIFY(!ui->record_btn->isEnabled());

    device->cameraOpenButton()->click();
    QCOMPARE(opened.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    const int openRow = list->currentIndex();

    // Picking the current row again emits activated but no index change, and setCurrentIndex with
    // the same row emits nothing. The signal is therefore sent by hand to stand for the user's
    // click on the camera that is already open.
    emit list->activated(openRow);
    list->setCurrentIndex(openRow);
    QCOMPARE(opened.count(), 1);

    list->setCurrentIndex(1 - openRow);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, kOpenTimeoutMs);
    // Checks that the camera announced is the one in the chosen row, and not a second opening of
    // the first.
    QCOMPARE(opened.last().at(0).value<CameraSearcher::SearchInfo>().uniqueName,
             list->itemData(1 - openRow).value<CameraSearcher::SearchInfo>().uniqueName);
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
}

void MainWindowCamerasTest::shapesOfTheLastCameraAreClearedOrKeepTheirValues_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("cleared") << true;
    QTest::newRow("kept") << false;
}

// Each row runs the same change of camera from 1280x720 to 1920x1080 and differs in the button
// pressed. The row "cleared" ends once the list of shapes is found empty; the calibration checks
// belong to "kept" alone.
void MainWindowCamerasTest::shapesOfTheLastCameraAreClearedOrKeepTheirValues()
{
    // A shape drawn on one camera's picture, then another camera chosen in
    // the list: the clear-layers question comes; cleared shapes go, kept
    // ones keep the ratio and calibration they were measured with while the
    // new camera's picture size changes the tab's ratio.
    QFETCH(bool, clear);
    useCameras(R"({"cameras": [
      {"name": "small", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]},
      {"name": "large", "vid": "3e51", "pid": "2204", "port": "1-4", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]}]}]})");
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    auto *list = device->findChild<QComboBox *>(QStringLiteral("camera_comboBox"));
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, kOpenTimeoutMs);
    // With two cameras in the list none opens by itself, so the first one is opened by its row.
    device->autoOpenCam(0);
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    // The label is empty, then "0x0", until the stream reports its size.
    const QRegularExpression size(QStringLiteral("^[1-9][0-9]*x[1-9][0-9]*$"));
    QTRY_VERIFY_WITH_TIMEOUT(size.match(ui->resolution_label->text()).hasMatch(), kOpenTimeoutMs);
    const QString first = ui->resolution_label->text();

    VideoWidget *live = window->liveView();
    GraphicsItemBase *shape = createGraphicsItem(17, live->scene());
    shape->addPoint(QPointF(100, 100), 0.0);
    // Moves the point that follows the mouse to the end position. Some shapes are complete with
    // that; those that are not get the position as a further point, so the steps don't depend on
    // how the shape is finished.
    shape->setPointPos(shape->pointCount(), QPointF(300, 200));
    if (!shape->isComplete())
        shape->addPoint(QPointF(300, 200), 0.0);
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    live->scene()->addShape(shape, false);
    QCOMPARE(live->scene()->shapeList().size(), 1);
    // Noted while the first camera is open. These are the values a kept shape must still have
    // after the change of camera and the calibration.
    const double ratio = shape->scaleRatio();
    const double microns = shape->micronsPerPixel();

    QString question;
    // Set up before the choice in the list, which may block in the modal question. The button is
    // found by its translated text. If the modal is something else, it is closed and question
    // stays empty, which the wait below reports; if no button fits, the box is rejected so that
    // the test can't hang.
    answerModal(translated("id_delete_all_layers_confirm"), [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        question = box->text();
        const QString wanted = translated(clear ? "id_yes" : "id_no");
        for (QAbstractButton *button : box->buttons())
            if (button->text() == wanted) {
                button->click();
                return;
            }
        box->reject();
    });
    list->setCurrentIndex(1); // the user's choice of the other camera
    QTRY_VERIFY_WITH_TIMEOUT(!question.isEmpty(), kOpenTimeoutMs);
    QCOMPARE(question, translated("id_delete_all_layers_confirm"));
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    // The label may pass through an empty text or 0x0 while the cameras change. Only a real size
    // that differs from the first camera's shows that the second one is streaming.
    QTRY_VERIFY_WITH_TIMEOUT(ui->resolution_label->text() != first && size.match(ui->resolution_label->text()).hasMatch(),
                             kOpenTimeoutMs);
    if (clear) {
        QVERIFY(live->scene()->shapeList().isEmpty());
        // Returns without using the shape pointer again, as the cleared shape no longer belongs to
        // the scene.
        return;
    }
    QCOMPARE(live->scene()->shapeList().size(), 1);
    // The new picture size and a calibration change the tab's conversion;
    // the kept shape's stays.
    CalibrateData calibration;
    // The numbers belong together: 1 mm measured as 250 pixels is 1000 / 250 = 4.0 micrometres per
    // pixel, the value in real. The calibration is tied to the first camera's picture size and
    // applied at the second one's.
    calibration.name = QStringLiteral("Z");
    calibration.magnification = QStringLiteral("10X");
    calibration.length = 1.0;
    calibration.unit = QStringLiteral("mm");
    calibration.pixel = 250.0;
    calibration.real = 4.0;
    calibration.resolution = first;
    live->refreshItems(calibration.real);
    live->applyCalibrationText(calibration, ui->resolution_label->text());
    // Makes sure that the tab's ratio has really changed; without a change the comparison of the
    // kept shape would prove nothing.
    QVERIFY(qAbs(live->scaleRatio() - ratio) > 0.1);
    QCOMPARE(shape->scaleRatio(), ratio);
    QCOMPARE(shape->micronsPerPixel(), microns);
    QVERIFY(MainScene::measureKept(shape));
    // A shape drawn now measures with the tab's new conversion.
    GraphicsItemBase *next = createGraphicsItem(17, live->scene());
    next->addPoint(QPointF(10, 10), 0.0);
    next->setPointPos(next->pointCount(), QPointF(60, 40));
    if (!next->isComplete())
        next->addPoint(QPointF(60, 40), 0.0);
    next->updateGeometry();
    next->setDrawingFinished(true);
    live->scene()->addShape(next, false);
    QCOMPARE(next->scaleRatio(), live->scaleRatio());
    QCOMPARE(next->micronsPerPixel(), calibration.real);
}

// Settings are written before the window is built and then changed only where a step needs it. The
// steps build on each other: the numbers in the file names go on from the files already written,
// and the full-disk recording expects to be the second movie.
void MainWindowCamerasTest::endToEnd()
{
    useCameras(kOneCamera);
    const QString pictures = m_dir.filePath(QStringLiteral("e2e-pictures"));
    const QString videos = m_dir.filePath(QStringLiteral("e2e-videos"));
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty::QuickSavePath, pictures);
    s->setDrawProperty(DrawProperty::AutoSaveImage, true);
    s->setDrawProperty(DrawProperty::SaveType, 4);
    s->setDrawProperty(DrawProperty::PrefixData, QStringLiteral("p"));
    s->setDrawProperty(DrawProperty::PhotoFormat, 0);
    s->setSnapProperty(SnapProperty::SubFolder, QStringLiteral("yyyy-MM-dd"));
    s->setSnapProperty(SnapProperty::AutoNumberingDigits, 4);
    s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, false);
    s->setSnapProperty(SnapProperty::EnableTiming, false);
    s->setSnapProperty(SnapProperty::DuplicateFileNamingFormat, 2);
    s->setSnapProperty(SnapProperty::TimeNamingFormatIndex, 0);
    s->setRecordProperty(RecordProperty::SavePath, videos);
    s->setRecordProperty(RecordProperty::QuickSaveVideo, true);
    s->setRecordProperty(RecordProperty::EnableTiming, false);
    s->setRecordProperty(RecordProperty::FileFormat, 0);
    s->setRecordProperty(RecordProperty::SaveTypeVideo, 4);
    s->setRecordProperty(RecordProperty::PrefixDataVideo, QStringLiteral("movie"));
    s->setRecordProperty(RecordProperty::AutoNumberingDigits, 4);

    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 3, kOpenTimeoutMs);

    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The file can be seen on disk while it is still being written, so the photo button must be
    // enabled again before the picture is loaded. A check that fails in here leaves only the
    // lambda, not the test.
    const auto snap = [&](const QString &expected) {
        const QString path = pictures + QLatin1Char('/') + day + QLatin1Char('/') + expected;
        ui->photo_btn->click();
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(path), qPrintable(path), kOpenTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kOpenTimeoutMs);
        QImage image;
        QVERIFY2(image.load(path), qPrintable(path));
        QCOMPARE(image.size(), QSize(1280, 720));
    };
    // Prefix and number, twice on the same capture thread.
    snap(QStringLiteral("p0001.jpg"));
    snap(QStringLiteral("p0002.jpg"));
    // Time stamp: every name of the next minute is taken, so the picture
    // gets the duplicate suffix whatever second it is taken in.
    s->setDrawProperty(DrawProperty::SaveType, 1);
    s->setDrawProperty(DrawProperty::PrefixData, QStringLiteral("t"));
    const QDateTime now = QDateTime::currentDateTime();
    QDir().mkpath(pictures + QLatin1Char('/') + day);
    // One empty file for each of the next 60 seconds, for example t2024-05-06-07-08-09.jpg. The
    // picture may be taken in any of these seconds and still finds its plain name in use.
    for (int i = 0; i < 60; ++i) {
        QFile taken(pictures + QLatin1Char('/') + day + QLatin1Char('/')
                    + QLatin1Char('t') + now.addSecs(i).toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")) + QStringLiteral(".jpg"));
        QVERIFY(taken.open(QIODevice::WriteOnly));
    }
    const auto suffixedName = [&] {
        const QStringList names =
            QDir(pictures + QLatin1Char('/') + day).entryList({QStringLiteral("t*(1).jpg")}, QDir::Files);
        return names.isEmpty() ? QString() : names.first();
    };
    ui->photo_btn->click();
    QString suffixed;
    // The macro evaluates its condition again and again; the assignment inside it keeps the name
    // found by the last evaluation.
    QTRY_VERIFY_WITH_TIMEOUT(!(suffixed = suffixedName()).isEmpty(), kOpenTimeoutMs);
    // Skips the one-letter prefix and takes the 19 characters of the time stamp: 4 digits for the
    // year, five pairs of digits and five dashes.
    QVERIFY(QDateTime::fromString(suffixed.mid(1, 19), QStringLiteral("yyyy-MM-dd-hh-mm-ss")).isValid());
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kOpenTimeoutMs);
    QImage stamped;
    QVERIFY(stamped.load(pictures + QLatin1Char('/') + day + QLatin1Char('/') + suffixed));
    QCOMPARE(stamped.size(), QSize(1280, 720));

    // Recording from the record button into the camera tab's view.
    QSignalSpy recording(window->liveView()->recorder(), &VideoRecorder::recordingStarted);
    ui->record_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(recording.count(), 1, kOpenTimeoutMs);
    // Counts from here, so the 30 frames are drawn after the recorder has reported its start and
    // the movie has something in it.
    const int before = rendered.count();
    while (rendered.count() < before + 30)
        QVERIFY(rendered.wait(kOpenTimeoutMs));
    ui->record_btn->click();
    QVERIFY(!window->isRecording() && !window->liveView()->isRecording());
    closeBoxes(); // "recording stopped" note
    // The empty call is queued behind the work already sent to the recorder's thread and blocks
    // until it has been run, so the file is finished before ffprobe reads it. It relies on the
    // recorder living in another thread; in the same one it would deadlock.
    QMetaObject::invokeMethod(window->liveView()->recorder(), [] {}, Qt::BlockingQueuedConnection);
    const QString movie = videos + QStringLiteral("/movie0001.mp4");
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("stream=codec_name,width,height"), QStringLiteral("-of"),
                                            QStringLiteral("csv=p=0"), movie});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()).trimmed(), QStringLiteral("h264,1280,720"));

    {
        // A disk that fills up while recording: this process's file-size
        // limit refuses every byte past 600 kB (the settings files stay
        // below it), so the recorder's writes fail as on a full volume.
        std::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ ends a process by default when it writes past its limit; ignored, it lets the
        // write fail with an error that the recorder can handle.
        rlimit normal{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &normal) == 0);
        rlimit small = normal;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the soft
        // limit again without special rights.
        small.rlim_cur = 600 * 1024;
        const QString cut = videos + QStringLiteral("/movie0002.mp4");
        // Only the part before the first colon is fixed; the rest of the message carries the time
        // and the file.
        const QString full = translated("id_recording_disk_full").section(QLatin1Char(':'), 0, 0);
        auto fullBox = [&full]() -> QMessageBox * {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text().startsWith(full))
                    return box;
            return nullptr;
        };
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        ui->record_btn->click();
        // The result is kept and not checked at once. The limit holds for the whole process, and a
        // check that returned here would leave it in force for the tests that follow.
        const bool stopped = QTest::qWaitFor([&] { return fullBox() != nullptr; }, 60000);
        // Lets the recorder finish its pending work while the limit still applies, before the
        // normal limit is restored.
        QMetaObject::invokeMethod(window->liveView()->recorder(), [] {}, Qt::BlockingQueuedConnection);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &normal) == 0);
        QVERIFY2(stopped, "no full-disk box");
        QVERIFY(!window->isRecording() && !ui->record_btn->isChecked());
        QMessageBox *box = fullBox();
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // Where it stopped: the time and the file that keeps what came before.
        QVERIFY2(box->text().contains(QRegularExpression(QStringLiteral("after \\d\\d:\\d\\d:\\d\\d"))),
                 qPrintable(box->text()));
        QVERIFY2(box->text().contains(QDir::toNativeSeparators(cut)), qPrintable(box->text()));
        QVERIFY(!box->text().contains(translated("id_stop_recording")));
        closeBoxes();
        // At most 600 * 1024 = 614400 bytes, which shows that the limit really stopped this file,
        // and more than nothing, so the part before it was kept.
        QVERIFY(QFileInfo(cut).size() > 0 && QFileInfo(cut).size() <= qint64(small.rlim_cur));
        QProcess cutProbe;
        cutProbe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                                   QStringLiteral("stream=codec_name"), QStringLiteral("-of"),
                                                   QStringLiteral("csv=p=0"), cut});
        QVERIFY(cutProbe.waitForFinished(60000));
        QCOMPARE(QString::fromLatin1(cutProbe.readAllStandardOutput()).trimmed(), QStringLiteral("h264"));
    }

    // Closing the camera, then the program: bounded and without thread warnings.
    WarningLog::clear();
    ui->devicePage_widget->closeAllCameras();
    QVERIFY(!window->cameraPlayThread());
    window.reset();
    for (const QString &w : WarningLog::messages())
        QVERIFY2(!w.contains(QLatin1String("thread"), Qt::CaseInsensitive), qPrintable(w));
    // The settings object outlives this test, and later ones should not go on saving pictures by
    // themselves.
    s->setDrawProperty(DrawProperty::AutoSaveImage, false);
}

// A camera unplugged while it records: the recording ends with the camera,
// the box names the file, which is finished and decodes to its end; the
// next recording, from the other camera, is a file of its own.
void MainWindowCamerasTest::cameraLostWhileRecording()
{
    // At 30 frames a second, 300 frames last about 10 s, long enough to open the camera, draw some
    // frames and start recording before it disappears. The two cameras differ in picture size, so
    // the width tells which of them a file came from.
    useCameras(R"({"cameras": [
      {"name": "lost", "vid": "3e51", "pid": "2206", "port": "1-6", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}],
       "faults": {"disappearAfterFrames": 300}},
      {"name": "kept", "vid": "3e51", "pid": "2207", "port": "1-7", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": 800, "height": 600, "fps": [30]}]}]})");
    const QString folder = m_dir.filePath(QStringLiteral("lost-videos"));
    SettingIni *s = SettingIni::instance();
    s->setRecordProperty(RecordProperty::SavePath, folder);
    s->setRecordProperty(RecordProperty::QuickSaveVideo, true);
    s->setRecordProperty(RecordProperty::EnableTiming, false);
    s->setRecordProperty(RecordProperty::FileFormat, 0);
    s->setRecordProperty(RecordProperty::PrefixDataVideo, QStringLiteral("lost"));
    s->setRecordProperty(RecordProperty::SaveTypeVideo, 4);
    s->setRecordProperty(RecordProperty::AutoNumberingDigits, 4);
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    CamSettings *device = ui->devicePage_widget;
    QComboBox *list = device->cameraComboBox();
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, kOpenTimeoutMs);
    // Looks a camera up by the product id in its unique name. Rows are searched afresh each time
    // because the list changes when a camera goes; -1 means that it isn't listed.
    const auto rowOf = [list](const char *pid) {
        for (int row = 0; row < list->count(); ++row)
            if (list->itemData(row).value<CameraSearcher::SearchInfo>().uniqueName.contains(QLatin1String(pid)))
                return row;
        return -1;
    };
    QVERIFY(rowOf("pid_2206") >= 0 && rowOf("pid_2207") >= 0);
    list->setCurrentIndex(rowOf("pid_2206"));
    device->cameraOpenButton()->click();
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled() && rendered.count() >= 5, kOpenTimeoutMs);
    VideoRecorder *recorder = window->liveView()->recorder();
    QSignalSpy started(recorder, &VideoRecorder::recordingStarted);
    ui->record_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, kOpenTimeoutMs);

    // The camera goes; the close stops the live view and the recording.
    QTRY_VERIFY_WITH_TIMEOUT(!window->cameraPlayThread(), kOpenTimeoutMs);
    QVERIFY(!ui->record_btn->isChecked());
    QVERIFY(!window->isRecording() && !window->liveView()->isRecording());
    const QString first = folder + QStringLiteral("/lost0001.mp4");
    const QString saved = translated("id_stop_recording") + QStringLiteral("\nSaved to ") + QDir::toNativeSeparators(first);
    QTRY_COMPARE_WITH_TIMEOUT(visibleBoxes(saved).size(), 1, kOpenTimeoutMs);
    QMetaObject::invokeMethod(recorder, [] {}, Qt::BlockingQueuedConnection);
    closeBoxes();
    // Decodes the whole file into nothing and stops at the first error, so a file cut short or
    // left unfinished fails. The width must be that of the expected camera. At 30 frames a second
    // the packets are about 0.03 s apart, so a gap of a second would mean that recording went on
    // across the loss of the camera.
    const auto checkWhole = [](const QString &file, int width) {
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QString error;
        QVERIFY2(makeMedia({QStringLiteral("-xerror"), QStringLiteral("-i"), file, QStringLiteral("-f"),
                            QStringLiteral("null"), QStringLiteral("-")},
                           &error),
                 qPrintable(error));
        const QJsonObject stream = probeFile(file).value("streams").toArray().at(0).toObject();
        QCOMPARE(stream.value("width").toInt(), width);
        const QList<ProbedPacket> packets = probePackets(file);
        QVERIFY2(packets.size() >= 5, qPrintable(QString::number(packets.size())));
        // One camera's frames: no pause between two of them.
        for (int i = 1; i < packets.size(); ++i)
            QVERIFY2(packets[i].ptsTime - packets[i - 1].ptsTime < 1.0, qPrintable(QString::number(i)));
    };
    checkWhole(first, 640);

    // The other camera records into a new file.
    QTRY_VERIFY_WITH_TIMEOUT(rowOf("pid_2207") >= 0 && device->cameraOpenButton()->isEnabled(), kOpenTimeoutMs);
    list->setCurrentIndex(rowOf("pid_2207"));
    device->cameraOpenButton()->click();
    // Drops the frames of the lost camera, so the five awaited next come from the new one.
    rendered.clear();
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled() && rendered.count() >= 5, kOpenTimeoutMs);
    ui->record_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, kOpenTimeoutMs);
    rendered.clear();
    while (rendered.count() < 30)
        QVERIFY(rendered.wait(kOpenTimeoutMs));
    ui->record_btn->click();
    QMetaObject::invokeMethod(recorder, [] {}, Qt::BlockingQueuedConnection);
    closeBoxes();
    checkWhole(folder + QStringLiteral("/lost0002.mp4"), 800);
    // The first file is checked again after the second recording, to show that it was neither
    // appended to nor overwritten.
    checkWhole(first, 640);
}

void MainWindowCamerasTest::liveViewFollowsTheOpenedCamera()
{
    // A zooming camera: the scene has its picture size when the scan region
    // is laid out (before any frame), the zoom buttons show while it is open
    // and go with it, and a view zoomed and scrolled for the last opening
    // starts from its corner on the next one.
    useCameras(R"({"cameras": [
      {"name": "zooming", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
       "support": [0, 32, 0, 0],
       "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})");
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    VideoWidget *live = window->liveView();
    QList<QRectF> sceneAtScanRegion;
    // Takes the scene's size at the moment the signal is sent. Read after the wait, it could
    // already have been corrected by the first frame.
    connect(window.get(), &MainWindow2::scanRegionStatusChanged, live,
            [&] { sceneAtScanRegion << live->scene()->sceneRect(); });
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    // One entry only: the scan region is laid out once for an opening.
    QCOMPARE(sceneAtScanRegion.size(), 1);
    QCOMPARE(sceneAtScanRegion.first(), QRectF(0, 0, 1280, 720));
    QVERIFY(window->cameraInfo().zoom.supported);
    QVERIFY(!live->zoomButtons()->isHidden());

    QTRY_COMPARE_WITH_TIMEOUT(ui->resolution_label->text(), QStringLiteral("1280x720"), kOpenTimeoutMs);
    // At 400 percent the picture is far larger than the view, so both scroll bars get a range. The
    // range follows with the layout, hence the wait before each bar is moved to its end.
    live->applyZoomPercent(400.0);
    QScrollBar *bars[] = {live->graphicsView()->horizontalScrollBar(), live->graphicsView()->verticalScrollBar()};
    for (QScrollBar *bar : bars) {
        QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0, 5000);
        bar->setValue(bar->maximum());
    }

    CamSettings *device = ui->devicePage_widget;
    device->closeAllCameras();
    QVERIFY(!window->cameraPlayThread());
    QVERIFY(live->zoomButtons()->isHidden());
    // Closing leaves the scroll position alone. The zeros checked further down must therefore come
    // from the next opening.
    for (QScrollBar *bar : bars)
        QVERIFY(bar->value() > 0);

    device->autoOpenCam(0);
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kOpenTimeoutMs);
    for (QScrollBar *bar : bars)
        QCOMPARE(bar->value(), 0);
    QVERIFY(!live->zoomButtons()->isHidden());
}

// Supplies main with the application object the widgets need. The .moc file is included at the end
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(MainWindowCamerasTest)
#include "test_gui_main_window_cameras.moc"
