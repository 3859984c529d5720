// The capture settings through MainWindow2 under Xvfb: the photo,
// recording and time-lapse dialogs opened by their buttons, changed as the
// user does (folders picked in the folder dialog), stored, shown again by
// the same dialog and by the dialog of a new window; then, over ktcam's
// simulated USB camera, a snap, a series of three snaps, a time-lapse of
// three shots (its timers driven by the test) and a recording that follow
// what the dialogs set, checked on disk.
#include "mainwindow/MainWindow2.h"

#include "files/BurstModeSettings.h"
#include "files/PhotoSettings.h"
#include "files/RecordSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "video/VideoRecorder.h"
#include "view/VideoWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

#include <functional>
#include <memory>

#include "testsupport/ModalAnswers.h"
#include "testsupport/SimulatedCameras.h"

namespace {

// Upper limit for each polled wait on the camera, a button, a file or a frame; the waits end as
// soon as their condition holds, so a large value costs time only on failure.
constexpr int kTimeoutMs = 30000;
constexpr int kHandDriven = 3600 * 1000; // timers never fire by themselves

// One camera with a single 1280x720 MJPEG mode. The capture test compares picture and video sizes
// with these numbers, so a change here has to be repeated there.
const char *const kOneCamera = R"({"cameras": [
  {"name": "one", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

// Finds a control by object name and type, at any depth below the dialog. A miss, or a control of
// another type, ends the whole run through qFatal, which is why callers use the result without a
// null check.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Picks folder in the next folder dialog that shows (polled, so that the
// dialog opened inside a settings dialog's own loop is caught).
void pickFolderInNextDialog(const QString &folder)
{
    // The timer outlives this call, so it belongs to qApp and the lambda holds its own copy of the
    // folder. Call this before the click that opens the folder dialog, once for each such click:
    // the timer goes on polling until it has found a dialog.
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, folder] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible()) {
                // Stopped before the dialog is touched, so that a further tick cannot answer the
                // same dialog again.
                timer->stop();
                timer->deleteLater();
                typeFileName(dialog, folder);
                // QFileDialog declares accept() protected, while QDialog has it public. The call
                // is virtual, so the file dialog's own version still runs.
                static_cast<QDialog *>(dialog)->accept();
                return;
            }
    });
    timer->start();
}

// Runs the dialog behind button: answer sees it while it is shown, then
// it is closed. The dialog shown is returned.
QDialog *runDialog(QPushButton *button, std::function<void(QDialog *)> answer)
{
    // Neither form has a title of its own: each is found by its class.
    const QString name = button->objectName();
    // The button's object name selects the class to wait for. Any name other than the first two
    // falls through to BurstModeSettings, so a fourth dialog needs a case of its own.
    const QMetaObject *kind = name == QLatin1String("photoSettings_btn")    ? &PhotoSettings::staticMetaObject
                              : name == QLatin1String("recordSettings_btn") ? &RecordSettings::staticMetaObject
                                                                            : &BurstModeSettings::staticMetaObject;
    QDialog *shown = nullptr;
    // The answer is set up before the click, because click() does not return until the modal
    // dialog is closed. That also keeps the reference to shown valid while the lambda uses it.
    answerModal(kind, [&shown, answer](QWidget *modal) {
        shown = qobject_cast<QDialog *>(modal);
        if (shown)
            answer(shown);
        // Closing through reject() is part of what is tested: the callers expect the changed
        // values in the store afterwards, so storing them must not depend on the dialog being
        // accepted.
        static_cast<QDialog *>(modal)->reject();
    });
    button->click();
    return shown;
}

// Closes the message boxes that are on screen, whatever their text; hidden ones are left alone.
void closeBoxes()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            box->close();
}

// Counts instead of answering yes or no, so that a message shown twice gives 2 and fails a
// comparison with 1. The text has to match in full.
int visibleBoxes(const QString &text)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text() == text)
            ++n;
    return n;
}

// Makes an empty file and the folders above it. The capture test needs such files for their names
// alone, as numbers already taken; an empty one does not load as an image. An existing file would
// be truncated.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile(path).open(QIODevice::WriteOnly);
}

// What the tests set through the dialogs.
struct Choice
{
    // Both are full paths of folders that the tests create before a dialog has to pick them.
    QString pictures;
    QString videos;
};

// Expects the settings written by startFrom(). Clicking a check box toggles it, so
// autoIndex_checkBox ends up checked only if it was unchecked before; running this twice in a row
// would turn it off again.
void changePhotoSettings(QDialog *d, const Choice &c)
{
    pickFolderInNextDialog(c.pictures);
    child<QPushButton>(d, "openSavePath_btn")->click();
    child<QRadioButton>(d, "autoSaveImageY_rBtn")->click();
    child<QRadioButton>(d, "saveGraphicsN_tBtn")->click();
    child<QCheckBox>(d, "autoIndex_checkBox")->click();
    auto *prefix = child<QLineEdit>(d, "prefix_lineEdit");
    // Emptied first, so that the prefix is exactly what is typed. Typed keys make the line edit
    // emit textEdited, which setText() would not do.
    prefix->clear();
    QTest::keyClicks(prefix, QStringLiteral("cap"));
    child<QComboBox>(d, "format_comboBox")->setCurrentText(QStringLiteral("png"));
    child<QComboBox>(d, "subFolder_comboBox")->setCurrentIndex(1); // Date(yyyy-MM-dd)
    child<QComboBox>(d, "duplicateFileNamingFormat_comboBox")->setCurrentText(QStringLiteral("_"));
}

// A failed QCOMPARE or QVERIFY returns from this function only. The caller has to ask
// QTest::currentTestFailed() to stop the test itself.
void checkPhotoSettings(QDialog *d, const Choice &c)
{
    QCOMPARE(child<QLineEdit>(d, "savePath_lineEdit")->text(), c.pictures);
    QVERIFY(child<QRadioButton>(d, "autoSaveImageY_rBtn")->isChecked());
    QVERIFY(child<QRadioButton>(d, "saveGraphicsN_tBtn")->isChecked());
    QVERIFY(child<QCheckBox>(d, "autoIndex_checkBox")->isChecked());
    QVERIFY(!child<QCheckBox>(d, "timeNaming_checkBox")->isChecked());
    QCOMPARE(child<QLineEdit>(d, "prefix_lineEdit")->text(), QStringLiteral("cap"));
    QCOMPARE(child<QComboBox>(d, "format_comboBox")->currentText(), QStringLiteral("png"));
    // Compares the item's data, the bare date format that goes into the store, not the longer text
    // the user sees in the list.
    QCOMPARE(child<QComboBox>(d, "subFolder_comboBox")->currentData().toString(), QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(child<QComboBox>(d, "duplicateFileNamingFormat_comboBox")->currentText(), QStringLiteral("_"));
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The sample joins all the choices: the day folder, the prefix "cap", the number 1 padded to
    // the four digits set in startFrom(), and the format, giving cap0001.png inside the day
    // folder.
    QCOMPARE(child<QLineEdit>(d, "sampleName_lineEdit")->text(), day + QStringLiteral("/cap0001.png"));
}

// Like the photo variant, this relies on startFrom() having left autoIndex_checkBox unchecked.
void changeRecordSettings(QDialog *d, const Choice &c)
{
    pickFolderInNextDialog(c.videos);
    child<QPushButton>(d, "openSavePath_btn")->click();
    child<QRadioButton>(d, "autoNaming_rBtn")->click();
    child<QCheckBox>(d, "autoIndex_checkBox")->click();
    auto *prefix = child<QLineEdit>(d, "prefix_lineEdit");
    prefix->clear();
    QTest::keyClicks(prefix, QStringLiteral("mov"));
    child<QComboBox>(d, "format_comboBox")->setCurrentText(QStringLiteral("avi"));
    // Clicked only when checked, so the option ends up off whichever way the dialog first showed
    // it.
    auto *hardware = child<QCheckBox>(d, "hardwareEncoding_checkBox");
    if (hardware->isChecked())
        hardware->click();
}

void checkRecordSettings(QDialog *d, const Choice &c)
{
    QCOMPARE(child<QLineEdit>(d, "savePath_lineEdit")->text(), c.videos);
    QVERIFY(child<QCheckBox>(d, "autoIndex_checkBox")->isChecked());
    QCOMPARE(child<QLineEdit>(d, "prefix_lineEdit")->text(), QStringLiteral("mov"));
    QCOMPARE(child<QComboBox>(d, "format_comboBox")->currentText(), QStringLiteral("avi"));
    QVERIFY(!child<QCheckBox>(d, "hardwareEncoding_checkBox")->isChecked());
    // No day folder here, unlike the picture sample: the name is the prefix, the four-digit number
    // and the format.
    QCOMPARE(child<QLineEdit>(d, "sampleName_lineEdit")->text(), QStringLiteral("mov0001.avi"));
}

void changeTimeLapseSettings(QDialog *d)
{
    // Only the first pair spells out its type; the second is converted to it. Both fields hold
    // whole numbers: three shots, one second apart.
    for (const auto &[name, text] : {std::pair<const char *, const char *>{"burstModeNumber_lineEdit", "3"},
                                     {"burstModeInterval_s_lineEdit", "1"}}) {
        auto *edit = child<QLineEdit>(d, name);
        // With the old text selected, the first key replaces it. Otherwise the new digit would be
        // added to the value already shown.
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(text));
    }
    auto *timing = child<QCheckBox>(d, "enableTiming_checkBox");
    if (!timing->isChecked())
        timing->click();
    // Two seconds of delay. The capture test counts them down with two calls of
    // onTimedContinuousTick(), so the two places must agree.
    child<QTimeEdit>(d, "remainingTime_timeEdit")->setTime(QTime(0, 0, 2));
}

void checkTimeLapseSettings(QDialog *d)
{
    QCOMPARE(child<QLineEdit>(d, "burstModeNumber_lineEdit")->text(), QStringLiteral("3"));
    QCOMPARE(child<QLineEdit>(d, "burstModeInterval_s_lineEdit")->text(), QStringLiteral("1"));
    QVERIFY(child<QCheckBox>(d, "enableTiming_checkBox")->isChecked());
    QCOMPARE(child<QTimeEdit>(d, "remainingTime_timeEdit")->time(), QTime(0, 0, 2));
}

} // namespace

// Both tests work on the one SettingIni instance, so each begins with startFrom() and does not
// depend on what the other left behind. They share m_dir too, but use folders with different
// names, so files of one cannot shift the numbering in the other.
class MainWindowCaptureSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void dialogsStoreAndShowAgain();
    void capturesFollowTheDialogs();

private:
    // Settings the dialogs then change, at other values than the tests set.
    void startFrom();
    // The caller owns the window, and with it decides when its dialogs go away.
    std::unique_ptr<MainWindow2> openWindow();
    // Holds the picked folders, the captured files and the camera description; it is removed
    // together with the test object.
    QTemporaryDir m_dir;
};

// The translation is loaded because the time-lapse check compares a box with translated text. The
// data folder is created here since QStandardPaths only names it. A failure in this function keeps
// the tests from running.
void MainWindowCaptureSettingsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// Runs after each test, also one that returned early from a failed check with boxes still open.
// The environment variable would otherwise stay set for the rest of the process.
void MainWindowCaptureSettingsTest::cleanup()
{
    closeBoxes();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

// Must run before the window is opened. The values differ from those picked later, so that a
// dialog that stores nothing is noticed: the prefix goes from empty to "cap", the number of shots
// from 0 to 3.
void MainWindowCaptureSettingsTest::startFrom()
{
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty::QuickSavePath, m_dir.filePath(QStringLiteral("elsewhere")));
    s->setDrawProperty(DrawProperty::AutoSaveImage, false);
    s->setDrawProperty(DrawProperty::SaveGraphics, 0);
    s->setDrawProperty(DrawProperty::SaveType, 1);
    s->setDrawProperty(DrawProperty::PrefixData, QString());
    s->setDrawProperty(DrawProperty::PhotoFormat, 0);
    s->setSnapProperty(SnapProperty::SubFolder, QString());
    s->setSnapProperty(SnapProperty::DuplicateFileNamingFormat, 2);
    // The dialogs do not change this one: names such as cap0001 and the numbering in the capture
    // test rest on it.
    s->setSnapProperty(SnapProperty::AutoNumberingDigits, 4);
    s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, false);
    s->setSnapProperty(SnapProperty::EnableTiming, false);
    // The capture test answers no rename dialog, so none may come up during a snap.
    s->setSnapProperty(SnapProperty::ShowRenameDialog, false);
    s->setRecordProperty(RecordProperty::SavePath, m_dir.filePath(QStringLiteral("elsewhere")));
    s->setRecordProperty(RecordProperty::SaveTypeVideo, 1);
    s->setRecordProperty(RecordProperty::PrefixDataVideo, QString());
    s->setRecordProperty(RecordProperty::FileFormat, 0);
    s->setRecordProperty(RecordProperty::HardwareEncoding, true);
    s->setRecordProperty(RecordProperty::EnableTiming, false);
    s->setRecordProperty(RecordProperty::AutoNumberingDigits, 4);
    s->setBurstModeProperty(BurstModeProperty::Number, 0);
    s->setBurstModeProperty(BurstModeProperty::Interval, 0);
    s->setBurstModeProperty(BurstModeProperty::EnableTiming, false);
    s->setBurstModeProperty(BurstModeProperty::RemainingTime, QTime(0, 0));
}

std::unique_ptr<MainWindow2> MainWindowCaptureSettingsTest::openWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    // A window that is not exposed in time gives a warning only; the test goes on and is judged by
    // its own checks.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    // One hour between ticks is far beyond the 30 s waits, so the countdown and the shots advance
    // where the test calls the tick functions itself.
    window->setSnapTickIntervalMs(kHandDriven);
    window->setRecordTickIntervalMs(kHandDriven);
    return window;
}

// Each dialog: changed, in the store at once, shown again as left by the
// same dialog, and shown from the store by a new window's dialog.
void MainWindowCaptureSettingsTest::dialogsStoreAndShowAgain()
{
    startFrom();
    const Choice choice{m_dir.filePath(QStringLiteral("dialog-pictures")), m_dir.filePath(QStringLiteral("dialog-videos"))};
    QDir().mkpath(choice.pictures);
    QDir().mkpath(choice.videos);
    // One dialog per row. The button is a pointer to a member, not a button, so the same row can
    // be used with the first window and again with the second.
    struct Row
    {
        const char *dialog;
        QPushButton *Ui::MainWindow2::*button;
        std::function<void(QDialog *)> change;
        std::function<void(QDialog *)> check;
        std::function<bool()> stored;
    };
    SettingIni *s = SettingIni::instance();
    // The getter fills a variant passed by reference. One left unset reads as an empty string, 0
    // or false, which matches none of the non-empty values expected below.
    const auto snapValue = [s](SnapProperty p) {
        QVariant v;
        s->getSnapProperty(p, v);
        return v;
    };
    const auto recordValue = [s](RecordProperty p) {
        QVariant v;
        s->getRecordProperty(p, v);
        return v;
    };
    const Row rows[] = {
        {"photo", &Ui::MainWindow2::photoSettings_btn, [&](QDialog *d) { changePhotoSettings(d, choice); },
         [&](QDialog *d) { checkPhotoSettings(d, choice); },
         [&] {
             const QMap<int, QVariant> draw = s->getDrawProperties();
             return draw.value(int(DrawProperty::QuickSavePath)).toString() == choice.pictures
                 && draw.value(int(DrawProperty::SaveType)).toInt() == 4
                 && draw.value(int(DrawProperty::PrefixData)).toString() == QLatin1String("cap")
                 && draw.value(int(DrawProperty::PhotoFormat)).toInt() == 3
                 && draw.value(int(DrawProperty::AutoSaveImage)).toBool()
                 && snapValue(SnapProperty::SubFolder).toString() == QLatin1String("yyyy-MM-dd")
                 && snapValue(SnapProperty::DuplicateFileNamingFormat).toInt() == 1;
         }},
        {"record", &Ui::MainWindow2::recordSettings_btn, [&](QDialog *d) { changeRecordSettings(d, choice); },
         [&](QDialog *d) { checkRecordSettings(d, choice); },
         [&] {
             return recordValue(RecordProperty::SavePath).toString() == choice.videos
                 && recordValue(RecordProperty::SaveTypeVideo).toInt() == 4
                 && recordValue(RecordProperty::PrefixDataVideo).toString() == QLatin1String("mov")
                 && recordValue(RecordProperty::FileFormat).toInt() == 1
                 && !recordValue(RecordProperty::HardwareEncoding).toBool();
         }},
        {"time-lapse", &Ui::MainWindow2::burstModeSettings_btn, [](QDialog *d) { changeTimeLapseSettings(d); },
         [](QDialog *d) { checkTimeLapseSettings(d); },
         [s] {
             const QMap<int, QVariant> burst = s->getBurstModeProperties();
             return burst.value(int(BurstModeProperty::Number)).toInt() == 3
                 && burst.value(int(BurstModeProperty::Interval)).toInt() == 1
                 && burst.value(int(BurstModeProperty::EnableTiming)).toBool()
                 && burst.value(int(BurstModeProperty::RemainingTime)).toTime() == QTime(0, 0, 2);
         }},
    };
    auto window = openWindow();
    for (const Row &row : rows) {
        QPushButton *button = window->form()->*row.button;
        // Checks that the values are not there yet; without this, the later check of the store
        // could pass with a dialog that does nothing.
        QVERIFY2(!row.stored(), row.dialog);
        QDialog *first = runDialog(button, row.change);
        QVERIFY2(first && first->parentWidget() == window.get(), row.dialog);
        // A check that fails inside the lambda does not leave this loop by itself, so the failure
        // is picked up here and labelled with the dialog's name.
        if (QTest::currentTestFailed())
            QFAIL(row.dialog);
        QVERIFY2(row.stored(), row.dialog);
        QDialog *second = runDialog(button, row.check);
        // The window has to keep its dialog and show the same object again, so this pass covers
        // values held by the dialog.
        QVERIFY2(second == first, row.dialog);
        if (QTest::currentTestFailed())
            QFAIL(row.dialog);
    }
    // The old window is destroyed before the new one is built; a plain assignment would have both
    // alive for a moment. The new dialogs then have just the store to take their values from.
    window.reset();
    window = openWindow();
    for (const Row &row : rows) {
        QVERIFY2(runDialog(window->form()->*row.button, row.check), row.dialog);
        if (QTest::currentTestFailed())
            QFAIL(row.dialog);
    }
}

// A snap, three snaps, a time-lapse of three and a recording, all named
// and stored as the dialogs were set; the day folder already holds a
// picture, so numbering goes on after it.
void MainWindowCaptureSettingsTest::capturesFollowTheDialogs()
{
    startFrom();
    const Choice choice{m_dir.filePath(QStringLiteral("pictures")), m_dir.filePath(QStringLiteral("videos"))};
    QDir().mkpath(choice.pictures);
    QDir().mkpath(choice.videos);
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Number 1 is taken, so the first snap must become cap0002.png.
    touch(choice.pictures + QLatin1Char('/') + day + QStringLiteral("/cap0001.png"));
    // Numbers 1 to 3 are free, yet the recording is expected as mov0005.avi: counting goes on
    // after the highest number and does not fill gaps.
    touch(choice.videos + QStringLiteral("/mov0004.avi"));
    // The cameras are described before the window is created, so that it finds them when it
    // starts.
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("cameras.json")), kOneCamera));
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
    // Besides the enabled button, a few frames must have been shown, so that a snap has a live
    // picture to take.
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 3, kTimeoutMs);

    runDialog(ui->photoSettings_btn, [&](QDialog *d) { changePhotoSettings(d, choice); });
    runDialog(ui->recordSettings_btn, [&](QDialog *d) { changeRecordSettings(d, choice); });
    runDialog(ui->burstModeSettings_btn, [](QDialog *d) { changeTimeLapseSettings(d); });
    if (QTest::currentTestFailed())
        return;

    // The number is padded with zeros to four places: picture(2) ends in cap0002.png.
    const auto picture = [&](int n) {
        return choice.pictures + QLatin1Char('/') + day + QStringLiteral("/cap%1.png").arg(n, 4, 10, QLatin1Char('0'));
    };
    const auto waitForPicture = [&](int n) {
        QImage image;
        QElapsedTimer clock;
        clock.start();
        // The file is renamed into place whole; loading it is the condition.
        while (!image.load(picture(n)) && clock.elapsed() < kTimeoutMs)
            QTest::qWait(20);
        // If the time runs out the image is still null and its size is 0x0, so the caller's
        // comparison fails and prints the path.
        return image.size();
    };
    // One snap, then a series of three.
    for (int n = 2; n <= 5; ++n) {
        ui->photo_btn->click();
        QVERIFY2(waitForPicture(n) == QSize(1280, 720), qPrintable(picture(n)));
        // click() does nothing on a disabled button, so the next round has to wait until the
        // button is enabled again.
        QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
    }

    // The time-lapse: 2 s of delay, then a shot every second.
    ui->cPhotos_btn->setChecked(true);
    QVERIFY(window->timedContinuousTimer()->isActive());
    // The first tick takes the delay from 2 s to 1 s and the shots must not have started; the
    // second reaches 0 and starts the shot timer.
    window->onTimedContinuousTick();
    QVERIFY(!window->continuousTimer()->isActive());
    window->onTimedContinuousTick();
    QVERIFY(window->continuousTimer()->isActive());
    // The numbers continue after the four snaps, 2 to 5, so the three shots become 6, 7 and 8.
    // Each is waited for before the next tick.
    for (int n = 6; n <= 8; ++n) {
        window->onContinuousTick();
        QVERIFY2(waitForPicture(n) == QSize(1280, 720), qPrintable(picture(n)));
        QTRY_VERIFY_WITH_TIMEOUT(ui->cPhotos_btn->isEnabled(), kTimeoutMs);
    }
    // The fourth tick takes no picture. It finds the three shots done, ends the series, shows one
    // message and releases the button.
    window->onContinuousTick();
    QCOMPARE(visibleBoxes(translated("id_continuous_done").arg(3)), 1);
    QVERIFY(!ui->cPhotos_btn->isChecked());
    closeBoxes();
    QStringList expected;
    for (int n = 1; n <= 8; ++n)
        expected << QFileInfo(picture(n)).fileName();
    // Comparing the whole list also catches extra or doubly named files. Sorting by name gives the
    // numeric order because the numbers are padded.
    QCOMPARE(QDir(choice.pictures + QLatin1Char('/') + day).entryList(QDir::Files, QDir::Name), expected);
    // Nothing may land beside the day folder.
    QVERIFY(QDir(choice.pictures).entryList(QDir::Files).isEmpty());

    // The recording, numbered after the one in the folder.
    QSignalSpy recording(window->liveView()->recorder(), &VideoRecorder::recordingStarted);
    ui->record_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(recording.count(), 1, kTimeoutMs);
    // Waits for at least 30 more frames, about a second at the camera's 30 fps, so that the movie
    // has content before it is stopped.
    const int before = rendered.count();
    while (rendered.count() < before + 30)
        QVERIFY(rendered.wait(kTimeoutMs));
    ui->record_btn->click();
    QVERIFY(!window->isRecording());
    closeBoxes();
    // An empty call queued to the recorder's thread returns after the work queued there earlier,
    // so the file is finished before it is probed. This needs the recorder to live in another
    // thread; in the same one it would deadlock.
    QMetaObject::invokeMethod(window->liveView()->recorder(), [] {}, Qt::BlockingQueuedConnection);
    const QString movie = choice.videos + QStringLiteral("/mov0005.avi");
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name,width,height:format=format_name"), QStringLiteral("-of"),
                 QStringLiteral("csv=p=0"), movie});
    // Also fails if ffprobe cannot be started, so the tool has to be on the path.
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    // The output has one line for the stream and one for the container. A single stream line also
    // shows that the movie has no second stream.
    QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("h264,1280,720"), QStringLiteral("avi")}));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(MainWindowCaptureSettingsTest)
#include "test_gui_main_window_capture_settings.moc"
