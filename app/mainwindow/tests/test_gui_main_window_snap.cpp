// Snapshots of MainWindow2 over ktcam's simulated USB camera under Xvfb:
// pictures in a row on one capture thread at different requested sizes
// (the first asked for before any frame), the countdown and continuous
// shooting driven tick by tick, a series on its own timers keeping its
// schedule, a failed save stopping a series, naming by a
// typed code and by a QR code read from the picture (a camera stand-in whose
// stills show one) with the code drawn on it, the picture as a new image tab,
// the picture with the live view's shapes burnt in, pictures from a player
// tab, a comparison tab and a page without a view, the save dialog, the
// photo and time-lapse settings dialogs, and the numbering following the
// capture settings.
#include "mainwindow/MainWindow2.h"

#include "camera/CameraFactory.h"
#include "camera/UvcCamera.h"
#include "files/BurstModeSettings.h"
#include "files/ContrastViewForm.h"
#include "files/PhotoSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "video/CameraPlayThread.h"
#include "frame/RGB24Buffer.h"
#include "view/VideoPlayWidget.h"
#include "view/VideoWidget.h"

#include <QFile>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

#include "Smart/tests/CodePictures.h"
#include "testsupport/MediaTestSupport.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/SimulatedCameras.h"
#include "testsupport/WindowStacking.h"

namespace {

int visibleBoxes(const QString &text)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text() == text)
            ++n;
    return n;
}

void closeBoxes()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            box->close();
}

// Answers the next visible window that matches (modal ones included, also
// while the busy dialog is the active modal window); *seen is set then.
template<typename Window>
void answerWindow(QObject *owner, std::function<bool(Window *)> matches, std::function<void(Window *)> answer,
                  bool *seen)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, matches, answer, seen] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Window *>(w); window && window->isVisible() && matches(window)) {
                timer->stop();
                timer->deleteLater();
                *seen = true;
                answer(window);
                return;
            }
    });
    timer->start();
}

void answerBox(QObject *owner, const QString &text, bool *seen)
{
    answerWindow<QMessageBox>(
        owner, [text](QMessageBox *box) { return box->text() == text; },
        [](QMessageBox *box) { box->buttons().first()->click(); }, seen);
}

// Answers the next file dialog with a name (cancels it for an empty one)
// and keeps the name it proposed.
void answerFileDialog(QObject *owner, const QString &fileName, QString *proposed, bool *seen)
{
    answerWindow<QFileDialog>(
        owner, [](QFileDialog *) { return true; },
        [fileName, proposed](QFileDialog *dialog) {
            if (fillFileDialog(dialog, fileName, proposed))
                static_cast<QDialog *>(dialog)->accept();
        },
        seen);
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile(path).open(QIODevice::WriteOnly);
}

constexpr int kTimeoutMs = 30000;
constexpr int kHandDriven = 3600 * 1000; // timers never fire by themselves

const char *const kTwoSizes = R"({"cameras": [
  {"name": "snap", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]},
                    {"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}]}]})";

// Product id 0442 makes the factory ask for the "V442UCamera" class, which
// the QR test registers as the stand-in below.
const char *const kStandIn = R"({"cameras": [
  {"name": "qr", "vid": "3e51", "pid": "0442", "port": "1-4", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

VideoFrame frameOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    return VideoFrame(RGB24Buffer::Copy(rgb.width(), rgb.height(), rgb.constBits(), int(rgb.bytesPerLine())), 0);
}

// Streams the simulated camera's picture; its stills are a fixed picture.
class StillPictureCamera : public UvcCamera
{
public:
    explicit StillPictureCamera(QImage still)
        : m_still(std::move(still))
    {
    }
    void takePhoto() override
    {
        {
            QMutexLocker lock(&m_mutex);
            if (m_photoRequests.isEmpty())
                return;
            m_photoRequests.dequeue();
        }
        emit sendVideoFrameForTakingPhoto(frameOf(m_still));
    }

private:
    QImage m_still;
};

} // namespace

class MainWindowSnapTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void picturesInARow();
    void countdown_data();
    void countdown();
    void continuousShooting();
    void seriesKeepsItsSchedule();
    void failedSaveStopsTheSeries();
    void typedCodeNaming();
    void codeReadFromThePicture();
    void pictureInANewTab();
    void fusedGraphicsPicture();
    void picturesFromOtherTabs();
    void renameDialog();
    void settingsDialogs();
    void numberingFollowsSettings();

private:
    // Capture settings of a test: pictures in folder, prefix "p", numbered,
    // PNG, saved at once; set before the window reads them.
    QString useFolder(const char *name);
    void useCameras(const char *json);
    std::unique_ptr<MainWindow2> openWindow();
    static QImage waitForPicture(const QString &path);
    QTemporaryDir m_dir;
};

void MainWindowSnapTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void MainWindowSnapTest::cleanup()
{
    closeBoxes();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

QString MainWindowSnapTest::useFolder(const char *name)
{
    const QString folder = m_dir.filePath(QLatin1String(name));
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty::QuickSavePath, folder);
    s->setDrawProperty(DrawProperty::AutoSaveImage, true);
    s->setDrawProperty(DrawProperty::SaveType, 4);
    s->setDrawProperty(DrawProperty::PrefixData, QStringLiteral("p"));
    s->setDrawProperty(DrawProperty::PhotoFormat, 3);
    s->setDrawProperty(DrawProperty::SaveGraphics, 1);
    s->setSnapProperty(SnapProperty::SubFolder, QString());
    s->setSnapProperty(SnapProperty::AutoNumberingDigits, 4);
    s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, false);
    s->setSnapProperty(SnapProperty::EnableTiming, false);
    s->setSnapProperty(SnapProperty::ShowRenameDialog, false);
    s->setSnapProperty(SnapProperty::SaveScanResult, false);
    s->setSnapProperty(SnapProperty::SuperResolutionEnabled, false);
    s->setBurstModeProperty(BurstModeProperty::EnableTiming, false);
    return folder;
}

void MainWindowSnapTest::useCameras(const char *json)
{
    const QString path = m_dir.filePath(QStringLiteral("cameras-%1.json").arg(qHash(QByteArray(json))));
    QVERIFY(useSimulatedCameras(path, json));
}

std::unique_ptr<MainWindow2> MainWindowSnapTest::openWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    window->setSnapTickIntervalMs(kHandDriven);
    return window;
}

QImage MainWindowSnapTest::waitForPicture(const QString &path)
{
    QImage image;
    QElapsedTimer clock;
    clock.start();
    // The file is renamed into place whole; loading it is the condition.
    while (!image.load(path) && clock.elapsed() < kTimeoutMs)
        QTest::qWait(20);
    return image;
}

// The first picture is asked for the moment the camera is ready, before its
// first frame; the next ones at another size, without a size, and again by
// the button. Every request gets its picture.
void MainWindowSnapTest::picturesInARow()
{
    const QString folder = useFolder("row");
    useCameras(kTwoSizes);
    auto window = std::make_unique<MainWindow2>();
    Ui::MainWindow2 *ui = window->form();
    struct ClickWhenEnabled : QObject
    {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *button = static_cast<QPushButton *>(watched);
            if (event->type() == QEvent::EnabledChange && button->isEnabled()) {
                button->removeEventFilter(this);
                button->click();
            }
            return false;
        }
    } clicker;
    ui->photo_btn->installEventFilter(&clicker);
    window->show();

    struct Row
    {
        CameraResolution request; // 0 x 0 here: by the button
        bool button;
        QSize expected;
    };
    const Row rows[] = {{CameraResolution(), true, QSize(1280, 720)},
                        {CameraResolution(640, 480), false, QSize(640, 480)},
                        {CameraResolution(0, 0), false, QSize(1280, 720)},
                        {CameraResolution(), true, QSize(1280, 720)}};
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Row &row = rows[i];
        if (i > 0 && row.button)
            ui->photo_btn->click();
        else if (i > 0)
            emit window->getVideoFrameForTakingPhoto(row.request);
        const QString path = folder + QStringLiteral("/p%1.png").arg(i + 1, 4, 10, QLatin1Char('0'));
        const QImage picture = waitForPicture(path);
        QVERIFY2(!picture.isNull(), qPrintable(path));
        QCOMPARE(picture.size(), row.expected);
        QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
    }
    QCOMPARE(ui->thumbnailImageList_tableWidget->rowCount(), int(std::size(rows)));
}

void MainWindowSnapTest::countdown_data()
{
    // The seconds shown before the last tick, which takes the picture and
    // clears the text.
    QTest::addColumn<QTime>("remaining");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("three seconds") << QTime(0, 0, 3) << QList<int>{3, 2};
    // Below one second: that time is the only interval, one tick.
    QTest::newRow("half a second") << QTime(0, 0, 0, 500) << QList<int>{};
}

void MainWindowSnapTest::countdown()
{
    QFETCH(QTime, remaining);
    QFETCH(QList<int>, shown);
    const QString folder = useFolder(QTest::currentDataTag());
    SettingIni::instance()->setSnapProperty(SnapProperty::EnableTiming, true);
    SettingIni::instance()->setSnapProperty(SnapProperty::RemainingTime, remaining);
    useCameras(kTwoSizes);
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);

    // Pressed again while counting down: stopped, nothing taken.
    ui->photo_btn->click();
    QVERIFY(window->timedPhotoTimer()->isActive());
    ui->photo_btn->click();
    QVERIFY(!window->timedPhotoTimer()->isActive());
    QVERIFY(ui->info_lab->text().isEmpty());

    ui->photo_btn->click();
    const QString picture = folder + QStringLiteral("/p0001.png");
    for (int seconds : shown) {
        window->onTimedPhotoTick();
        QCOMPARE(ui->info_lab->text(),
                 QStringLiteral("After 0 hours, 0 minutes and %1 seconds, start taking a photo").arg(seconds));
        QVERIFY(window->timedPhotoTimer()->isActive());
    }
    QVERIFY(!QFile::exists(picture));
    window->onTimedPhotoTick();
    QVERIFY(!window->timedPhotoTimer()->isActive());
    QVERIFY(ui->info_lab->text().isEmpty());
    QCOMPARE(waitForPicture(picture).size(), QSize(1280, 720));
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
}

// Number 3, interval 2, after a countdown of 2 s: pictures at the 2nd,
// 4th and 6th tick, the done box at the 7th.
void MainWindowSnapTest::continuousShooting()
{
    const QString folder = useFolder("series");
    SettingIni *s = SettingIni::instance();
    s->setBurstModeProperty(BurstModeProperty::Number, 3);
    s->setBurstModeProperty(BurstModeProperty::Interval, 2);
    s->setBurstModeProperty(BurstModeProperty::EnableTiming, true);
    s->setBurstModeProperty(BurstModeProperty::RemainingTime, QTime(0, 0, 2));
    useCameras(kTwoSizes);
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(ui->cPhotos_btn->isEnabled(), kTimeoutMs);

    ui->cPhotos_btn->setChecked(true);
    QVERIFY(window->timedContinuousTimer()->isActive());
    window->onTimedContinuousTick();
    QCOMPARE(ui->info_lab->text(), QStringLiteral("After 0 hours, 0 minutes and 2 seconds, start continuous shooting"));
    QVERIFY(!window->continuousTimer()->isActive());
    window->onTimedContinuousTick(); // the last one starts the shooting
    QVERIFY(!window->timedContinuousTimer()->isActive());
    QVERIFY(window->continuousTimer()->isActive());

    struct Tick
    {
        int countdown;
        int taken;
    };
    const Tick ticks[] = {{1, 0}, {2, 1}, {1, 1}, {2, 2}, {1, 2}, {2, 3}};
    for (const Tick &t : ticks) {
        window->onContinuousTick();
        QCOMPARE(ui->info_lab->text(),
                 QStringLiteral("Continuous Shooting... Countdown: %1 s, progress: %2/3").arg(t.countdown).arg(t.taken));
        if (t.countdown == 2) {
            const QString path = folder + QStringLiteral("/p%1.png").arg(t.taken, 4, 10, QLatin1Char('0'));
            QVERIFY2(!waitForPicture(path).isNull(), qPrintable(path));
            QTRY_VERIFY_WITH_TIMEOUT(ui->cPhotos_btn->isEnabled(), kTimeoutMs);
        }
    }
    QCOMPARE(visibleBoxes(translated("id_continuous_done").arg(3)), 0);
    window->onContinuousTick();
    QCOMPARE(visibleBoxes(translated("id_continuous_done").arg(3)), 1);
    // The box is the window's and in front of it, though no window manager
    // keeps it so.
    QMessageBox *done = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            done = box;
    QVERIFY(done);
    QCOMPARE(done->parentWidget(), static_cast<QWidget *>(window.get()));
    QTRY_VERIFY2_WITH_TIMEOUT(windowsTopFirst().value(0) == done, qPrintable(topWindowName()), kTimeoutMs);
    QVERIFY(!ui->cPhotos_btn->isChecked());
    QVERIFY(!window->continuousTimer()->isActive());
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3);
    closeBoxes();

    // A number below one starts nothing and says so.
    s->setBurstModeProperty(BurstModeProperty::EnableTiming, false);
    s->setBurstModeProperty(BurstModeProperty::Number, 0);
    bool warned = false;
    answerBox(window.get(), translated("id_interval_error"), &warned);
    ui->cPhotos_btn->setChecked(true);
    QVERIFY(warned);
    QVERIFY(!ui->cPhotos_btn->isChecked());
    QVERIFY(!window->continuousTimer()->isActive());
}

// On the window's own timers: a series of 4 at 1 s asks for picture k at k
// seconds from its start (not drifting by the ticks before it), writes each
// picture soon after it was asked for, and ends a second after the last.
// The window is kept busy across the second picture's time: that one comes
// late, and the third still comes on time.
void MainWindowSnapTest::seriesKeepsItsSchedule()
{
    const QString folder = useFolder("schedule");
    SettingIni *s = SettingIni::instance();
    s->setBurstModeProperty(BurstModeProperty::Number, 4);
    s->setBurstModeProperty(BurstModeProperty::Interval, 1);
    useCameras(kTwoSizes);
    auto window = openWindow();
    window->setSnapTickIntervalMs(0);
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(ui->cPhotos_btn->isEnabled(), kTimeoutMs);

    QElapsedTimer clock;
    QList<qint64> asked;
    qint64 doneAt = -1;
    connect(window.get(), &MainWindow2::getVideoFrameForTakingPhoto, this,
            [&clock, &asked] { asked << clock.elapsed(); });
    connect(ui->cPhotos_btn, &QAbstractButton::toggled, this, [&clock, &doneAt](bool checked) {
        if (!checked)
            doneAt = clock.elapsed();
    });
    const QDateTime started = QDateTime::currentDateTime();
    clock.start();
    ui->cPhotos_btn->setChecked(true);
    // Busy until 2.9 s: the second picture comes late, and a schedule that
    // drifted would ask for the third a second after it.
    qint64 busyFrom = -1, busyUntil = -1;
    QTimer::singleShot(1700, this, [&clock, &busyFrom, &busyUntil] {
        busyFrom = clock.elapsed();
        QThread::msleep(ulong(std::max<qint64>(0, 2900 - busyFrom)));
        busyUntil = clock.elapsed();
    });
    QTRY_VERIFY_WITH_TIMEOUT(visibleBoxes(translated("id_continuous_done").arg(4)) == 1, kTimeoutMs);

    // A timer may fire late on a loaded machine (a sanitized build beside a
    // core's worth of load for every core: seen 700 ms), never early.
    const qint64 earlyMs = 150, lateMs = 1000;
    QCOMPARE(asked.size(), 4);
    QString times;
    QList<qint64> written;
    for (int k = 1; k <= 4; ++k) {
        const QString path = folder + QStringLiteral("/p%1.png").arg(k, 4, 10, QLatin1Char('0'));
        QVERIFY2(QFile::exists(path), qPrintable(path));
        written << started.msecsTo(QFileInfo(path).lastModified());
        times += QStringLiteral(" #%1 asked %2 ms, written %3 ms;").arg(k).arg(asked.at(k - 1)).arg(written.last());
    }
    times += QStringLiteral(" done %1 ms").arg(doneAt);
    times += QStringLiteral(", busy %1 to %2 ms").arg(busyFrom).arg(busyUntil);
    // Each picture at its time from the start, or as soon as the window is
    // free again. The one held up by the busy time comes late, and the next
    // comes at its own time: a drifting schedule would ask for it a second
    // after the late one.
    for (int k = 1; k <= 4; ++k) {
        const qint64 due = k * 1000;
        QVERIFY2(asked.at(k - 1) >= due - earlyMs, qPrintable(times));
        const bool heldUp = busyFrom <= due && due <= busyUntil;
        QVERIFY2(asked.at(k - 1) <= (heldUp ? busyUntil : due) + lateMs, qPrintable(times));
        if (heldUp && k < 4)
            QVERIFY2(asked.at(k) - asked.at(k - 1) <= 700, qPrintable(times));
        // File times have whole milliseconds; the request's clock is finer.
        QVERIFY2(written.at(k - 1) >= asked.at(k - 1) - 1 && written.at(k - 1) - asked.at(k - 1) <= lateMs,
                 qPrintable(times));
    }
    QVERIFY2(doneAt >= 5000 - earlyMs && doneAt <= 5000 + lateMs, qPrintable(times));
}

void MainWindowSnapTest::failedSaveStopsTheSeries()
{
    // The picture folder would have to be made below a plain file.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QFile(blocker).open(QIODevice::WriteOnly);
    useFolder("unused");
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty::QuickSavePath, blocker + QStringLiteral("/pictures"));
    s->setBurstModeProperty(BurstModeProperty::Number, 3);
    s->setBurstModeProperty(BurstModeProperty::Interval, 1);
    useCameras(kTwoSizes);
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(ui->cPhotos_btn->isEnabled(), kTimeoutMs);

    ui->cPhotos_btn->setChecked(true);
    window->onContinuousTick(); // the first picture
    QTRY_COMPARE_WITH_TIMEOUT(visibleBoxes(translated("id_save_failed")), 1, kTimeoutMs);
    QVERIFY(!ui->cPhotos_btn->isChecked());
    QVERIFY(!window->continuousTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
    // A further failure while the box is open adds no second box.
    ui->photo_btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
    QCOMPARE(visibleBoxes(translated("id_save_failed")), 1);
    QCOMPARE(ui->thumbnailImageList_tableWidget->rowCount(), 0);
}

// Scanner naming: no code, a warning and no picture; a typed code names one
// picture (simplified) and is used up.
void MainWindowSnapTest::typedCodeNaming()
{
    const QString folder = useFolder("typed");
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, 0);
    useCameras(kTwoSizes);
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);

    bool warned = false;
    answerBox(window.get(), translated("id_barcode_mode_warning"), &warned);
    window->setScanCode(QStringLiteral("   "));
    ui->photo_btn->click();
    QVERIFY(warned);
    QVERIFY(ui->photo_btn->isEnabled());

    window->setScanCode(QStringLiteral("  lot \t 42 "));
    ui->photo_btn->click();
    QCOMPARE(waitForPicture(folder + QStringLiteral("/lot 42.png")).size(), QSize(1280, 720));
    QVERIFY(window->scanCode().isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
}

// The picture names itself by the QR code it shows, with the code drawn on
// it; a picture without a code is refused with a warning.
void MainWindowSnapTest::codeReadFromThePicture()
{
    struct Case
    {
        const char *cameras;
        const char *code;
    };
    const std::string text = "ORV-0042";
    const QImage still = CodePictures::place(CodePictures::zxingCode(ZXing::BarcodeFormat::QRCode, text, 6),
                                             QSize(1280, 720), QPointF(640, 360));
    registerCameraClass(QStringLiteral("V442UCamera"), [still] { return new StillPictureCamera(still); });
    for (const Case &c : {Case{kStandIn, "ORV-0042"}, Case{kTwoSizes, ""}}) {
        const QString folder = useFolder(c.code[0] ? "qr" : "qr-none");
        SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, 8);
        SettingIni::instance()->setSnapProperty(SnapProperty::SaveScanResult, true);
        useCameras(c.cameras);
        auto window = openWindow();
        Ui::MainWindow2 *ui = window->form();
        QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
        ui->photo_btn->click();
        if (!c.code[0]) {
            QTRY_COMPARE_WITH_TIMEOUT(visibleBoxes(translated("id_scanning_result_error")), 1, kTimeoutMs);
            QVERIFY(ui->photo_btn->isEnabled());
            QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
            continue;
        }
        const QImage picture = waitForPicture(folder + QLatin1Char('/') + QLatin1String(c.code) + QStringLiteral(".png"));
        QCOMPARE(picture.size(), QSize(1280, 720));
        // The still is grey only: the code's red-bordered box was drawn at
        // the top (y = 40 for this size).
        bool red = false;
        for (int y = 38; y < 80 && !red; ++y)
            for (int x = 0; x < picture.width() && !red; ++x) {
                const QColor px = picture.pixelColor(x, y);
                red = px.red() > 150 && px.green() < 110 && px.blue() < 110;
            }
        QVERIFY(red);
    }
    unregisterCameraClass(QStringLiteral("V442UCamera"));
}

// Not saved at once: an unsaved image tab named like the picture; with too
// little memory no tab, one warning, and a running series stops.
void MainWindowSnapTest::pictureInANewTab()
{
    const QString folder = useFolder("tab");
    SettingIni::instance()->setDrawProperty(DrawProperty::AutoSaveImage, false);
    SettingIni::instance()->setBurstModeProperty(BurstModeProperty::Number, 2);
    SettingIni::instance()->setBurstModeProperty(BurstModeProperty::Interval, 1);
    useCameras(kTwoSizes);
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QTabWidget *tabs = ui->video_tabWidget;
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
    const int before = tabs->count();
    ui->photo_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), before + 1, kTimeoutMs);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("p0001.png*"));
    auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QVERIFY(view && view->isModified());
    QCOMPARE(view->property("OpenVideoWidgetType").toInt(), int(MainWindow2::ImageTabKind));
    QCOMPARE(view->grabImage().size(), QSize(1280, 720));
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);

    tabs->setCurrentIndex(0);
    MainWindow2::setMemoryProbe([] { return qint64(1) << 20; });
    bool warned = false;
    answerBox(window.get(), translated("id_warning_insufficient_memory_close"), &warned);
    ui->cPhotos_btn->setChecked(true);
    window->onContinuousTick();
    QTRY_VERIFY_WITH_TIMEOUT(warned, kTimeoutMs);
    MainWindow2::setMemoryProbe({});
    QCOMPARE(tabs->count(), before + 1);
    QVERIFY(!ui->cPhotos_btn->isChecked());
    QVERIFY(!window->continuousTimer()->isActive());
}

// The rendered frame comes back once per request as a new image tab;
// frames nobody asked for are dropped.
void MainWindowSnapTest::fusedGraphicsPicture()
{
    useFolder("fused");
    auto window = openWindow();
    QTabWidget *tabs = window->form()->video_tabWidget;
    const int before = tabs->count();
    QImage rendered(320, 200, QImage::Format_RGB32);
    rendered.fill(qRgb(10, 200, 30));

    emit window->liveView()->sendWatermarkFrame(frameOf(rendered));
    QCOMPARE(tabs->count(), before);

    QSignalSpy asked(window->liveView(), &VideoWidget::getWatermarkFrame);
    window->requestFusedGraphicsFrame();
    QCOMPARE(asked.count(), 1);
    QVERIFY(window->fuseGraphicsPending());
    emit window->liveView()->sendWatermarkFrame(frameOf(rendered));
    emit window->liveView()->sendWatermarkFrame(frameOf(rendered));
    QCOMPARE(tabs->count(), before + 1);
    QVERIFY(!window->fuseGraphicsPending());
    auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
    QVERIFY(view && view != window->liveView());
    QCOMPARE(view->property("OpenVideoWidgetType").toInt(), int(MainWindow2::ImageTabKind));
    const QImage shown = view->grabImage().toImage();
    QCOMPARE(shown.size(), rendered.size());
    QCOMPARE(shown.pixelColor(160, 100), QColor(10, 200, 30));
}

// The current tab decides where a picture comes from and which view saves
// it: a player tab gives its current frame; a comparison tab's photo button
// takes the camera's picture (only while that tab is current); a page
// without a view saves nothing.
void MainWindowSnapTest::picturesFromOtherTabs()
{
    const QString folder = useFolder("other-tabs");
    const QString clip = m_dir.filePath(QStringLiteral("clip.mp4"));
    QString error;
    QVERIFY2(makeMedia({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=30", "-c:v", "libx264",
                        "-pix_fmt", "yuv420p", clip},
                       &error),
             qPrintable(error));
    useCameras(kTwoSizes);
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QTabWidget *tabs = ui->video_tabWidget;
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);

    ContrastViewForm *comparison = nullptr;
    struct Row
    {
        const char *tab;
        std::function<void()> open;
        std::function<void()> snap;
        QSize expected; // invalid: nothing saved
    };
    const Row rows[] = {
        {"player",
         [&] {
             window->onImageSelected(clip);
             auto *player = qobject_cast<VideoPlayWidget *>(tabs->currentWidget());
             QVERIFY(player);
             QCOMPARE(player->property("OpenVideoWidgetType").toInt(), int(MainWindow2::VideoPlayerTabKind));
             // Before its first frame the player has none to give.
             QTRY_VERIFY_WITH_TIMEOUT(([player] {
                                          VideoFrame frame;
                                          player->getCurrentFrame(frame);
                                          return frame.width() > 0;
                                      }()),
                                      kTimeoutMs);
         },
         [&] { ui->photo_btn->click(); }, QSize(320, 240)},
        {"comparison",
         [&] {
             window->on_contrastView_btn_clicked();
             comparison = qobject_cast<ContrastViewForm *>(tabs->currentWidget());
             QVERIFY(comparison);
         },
         [&] {
             emit comparison->signalSnapImage(0);
             QVERIFY(!ui->photo_btn->isEnabled()); // being taken
         },
         QSize(1280, 720)},
        {"camera tab, comparison's button",
         [&] { tabs->setCurrentIndex(0); },
         [&] {
             emit comparison->signalSnapImage(0);
             QVERIFY(ui->photo_btn->isEnabled()); // not taken
         },
         QSize()},
        {"browse page",
         [&] {
             window->onFolderSelected(m_dir.path());
             QVERIFY(tabs->currentWidget() && !qobject_cast<VideoWidget *>(tabs->currentWidget()));
             QTest::ignoreMessage(QtWarningMsg, "Picture not saved: the current page shows no picture view");
         },
         [&] { ui->photo_btn->click(); }, QSize()},
    };
    int saved = 0;
    for (const Row &row : rows) {
        row.open();
        if (QTest::currentTestFailed())
            QFAIL(row.tab);
        row.snap();
        QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
        if (row.expected.isValid()) {
            const QString path = folder + QStringLiteral("/p%1.png").arg(++saved, 4, 10, QLatin1Char('0'));
            QVERIFY2(waitForPicture(path).size() == row.expected, row.tab);
        }
        QVERIFY2(QDir(folder).entryList(QDir::Files).size() == saved, row.tab);
    }
}

// Asked for a name: cancelled, nothing is saved and nothing said; a name
// without extension gets the format's, its folder is made, and its folder
// without today's sub-folder is remembered.
void MainWindowSnapTest::renameDialog()
{
    const QString folder = useFolder("rename");
    SettingIni *s = SettingIni::instance();
    s->setSnapProperty(SnapProperty::ShowRenameDialog, true);
    s->setSnapProperty(SnapProperty::SubFolder, QStringLiteral("'day'yyyy"));
    const QString day = QDate::currentDate().toString(QStringLiteral("'day'yyyy"));
    const QString chosen = m_dir.filePath(QStringLiteral("chosen"));
    useCameras(kTwoSizes);
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);

    struct Row
    {
        QString answer;
        QString saved; // empty: nothing
    };
    const Row rows[] = {{QString(), QString()},
                        {chosen + QLatin1Char('/') + day + QStringLiteral("/named"),
                         chosen + QLatin1Char('/') + day + QStringLiteral("/named.png")}};
    for (int i = 0; i < int(std::size(rows)); ++i) {
        QString proposed;
        bool asked = false;
        answerFileDialog(window.get(), rows[i].answer, &proposed, &asked);
        ui->photo_btn->click();
        QTRY_VERIFY_WITH_TIMEOUT(asked, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
        QCOMPARE(proposed, folder + QLatin1Char('/') + day + QStringLiteral("/p%1.png").arg(i + 1, 4, 10, QLatin1Char('0')));
        QCOMPARE(visibleBoxes(translated("id_save_failed")), 0);
        QVERIFY(filesBelow(folder).isEmpty());
        if (rows[i].saved.isEmpty()) {
            QVERIFY(filesBelow(chosen).isEmpty());
            QCOMPARE(ui->thumbnailImageList_tableWidget->rowCount(), 0);
            continue;
        }
        QCOMPARE(waitForPicture(rows[i].saved).size(), QSize(1280, 720));
        QCOMPARE(ui->thumbnailImageList_tableWidget->rowCount(), 1);
        QVariant remembered;
        s->getBaseProperty(BaseProperty::SaveImgPath, remembered);
        QCOMPARE(remembered.toString(), chosen);
    }
}

// Both dialogs are made once, as the window's children, and run modally;
// the photo settings follow the advanced-settings option and switch the
// scan region's display.
void MainWindowSnapTest::settingsDialogs()
{
    useFolder("dialogs");
    SettingIni *s = SettingIni::instance();
    s->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionPhotoAdvancedSettings, false);
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QVERIFY(!window->photoAdvancedVisible());

    struct Row
    {
        QPushButton *button;
        const QMetaObject *dialog;
    };
    for (const Row &row : {Row{ui->photoSettings_btn, &PhotoSettings::staticMetaObject},
                           Row{ui->burstModeSettings_btn, &BurstModeSettings::staticMetaObject}}) {
        QList<QWidget *> shown;
        for (int i = 0; i < 2; ++i) {
            answerModal(row.dialog, [&shown](QWidget *modal) {
                shown << modal;
                static_cast<QDialog *>(modal)->reject();
            });
            row.button->click();
        }
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0), shown.at(1));
        QCOMPARE(shown.at(0)->metaObject(), row.dialog);
        QCOMPARE(shown.at(0)->parentWidget(), window.get());
    }
    auto *photo = window->findChild<PhotoSettings *>();
    QVERIFY(photo && !photo->liveOptionsVisible());

    QSignalSpy regions(window.get(), &MainWindow2::scanRegionStatusChanged);
    for (const bool show : {true, false})
        emit photo->signalScanRegionDisplayChanged(show);
    QCOMPARE(regions.count(), 2);
    QVERIFY(regions.at(0).at(0).value<CameraControlRegion>().displayRegion);
    QVERIFY(!regions.at(1).at(0).value<CameraControlRegion>().displayRegion);
    s->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionPhotoAdvancedSettings, true);
}

// The next automatic number is found again from the folder when the
// starting number is switched off, the prefix changes, or the format or
// the folder changes; otherwise it continues. A new naming mode drops a
// pending code.
void MainWindowSnapTest::numberingFollowsSettings()
{
    const QString folder = useFolder("numbers");
    const QString other = m_dir.filePath(QStringLiteral("numbers-other"));
    useCameras(kTwoSizes);
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);

    SettingIni *s = SettingIni::instance();
    struct Step
    {
        QString existing; // a file put there before the picture
        std::function<void()> change;
        QString expected;
    };
    const Step steps[] = {
        {QString(), [] {}, folder + QStringLiteral("/p0001.png")},
        {folder + QStringLiteral("/p0009.png"),
         [s] {
             s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, true);
             s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, false);
         },
         folder + QStringLiteral("/p0010.png")},
        {folder + QStringLiteral("/p0020.png"), [] {}, folder + QStringLiteral("/p0011.png")},
        {QString(), [s] { s->setDrawProperty(DrawProperty::PrefixData, QStringLiteral("q")); },
         folder + QStringLiteral("/q0001.png")},
        {folder + QStringLiteral("/q0007.jpg"), [s] { s->setDrawProperty(DrawProperty::PhotoFormat, 0); },
         folder + QStringLiteral("/q0008.jpg")},
        {other + QStringLiteral("/q0041.jpg"), [s, other] { s->setDrawProperty(DrawProperty::QuickSavePath, other); },
         other + QStringLiteral("/q0042.jpg")},
    };
    for (const Step &step : steps) {
        if (!step.existing.isEmpty())
            touch(step.existing);
        step.change();
        ui->photo_btn->click();
        QVERIFY2(!waitForPicture(step.expected).isNull(), qPrintable(step.expected));
        QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kTimeoutMs);
    }

    window->setScanCode(QStringLiteral("lot 7"));
    s->setDrawProperty(DrawProperty::SaveType, 5);
    QVERIFY(window->scanCode().isEmpty());
}

QTEST_MAIN(MainWindowSnapTest)
#include "test_gui_main_window_snap.moc"
