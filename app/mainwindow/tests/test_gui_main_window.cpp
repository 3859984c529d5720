// MainWindow2 under Xvfb with a fresh home: the form and its fixed object
// names, the pages, the initial states and placement, the settings database
// (fresh, existing, failed), the meta types, the orderly thread stop (with
// and without a camera), the page-edit settings (visibility, button
// positions, swap), the side panels, full screen, closing to the tray and the
// restart prompt.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "dialogs/BasicSettings.h"
#include "files/FileManager.h"
#include "files/ThumbnailImageListItem.h"
#include "mainwindow/CustomTableWidget.h"
#include "foundation/SettingDB.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/FramelessHelper.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/TitleBar.h"
#include "mainwindow/WaitDialog.h"
#include "processing/CapturePage.h"
#include "reports/ReportWidget.h"
#include "mainwindow/LabelWidget.h"
#include "measure/MeasureWidget.h"
#include "video/CameraPlayThread.h"
#include "view/VideoWidget.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>

#include "testsupport/EventWait.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/SimulatedCameras.h"

#include <functional>
#include <memory>

namespace {

// Collects the warnings of the whole run. A test that judges warnings clears the list or copies it
// first, so that earlier ones do not count.
QStringList g_warnings;
// Messages are passed on to this handler after they are recorded, so the normal test output is
// kept.
QtMessageHandler g_previousHandler = nullptr;

// Only warnings are recorded, but messages of every type go on to the previous handler.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings.append(text);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// The folder depends on the application's identity, so the path is asked for when needed and not
// written out. It need not exist; initTestCase() creates it.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Writes the store only. A window that already exists takes up the change when the test calls
// onPageEditSettingsChanged(); otherwise the option has to be set before the window is built.
void setDisplayOption(DisplayOptionProperty key, const QVariant &value)
{
    SettingIni::instance()->setDisplayOptionProperty(key, value);
}

} // namespace

// Most tests build a window of their own, but the settings, the setting database and the frameless
// helper are single objects shared by all of them. A test must therefore set the options it relies
// on, and several put an option back at their end for the sake of later windows.
class MainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void formHasItsObjectNamesAndPages();
    void initialStates();
    void devicePanelShowsItsBasicTabLaidOut();
    void settingDatabaseIsCreatedFreshWithTheCameraTable();
    void existingSettingDatabaseIsLeftAlone();
    void failedSettingDatabaseIsNotLeftBehind();
    void metaTypesAreRegisteredByName_data();
    void metaTypesAreRegisteredByName();
    void storedEnumerationsAreFourByteEnums();
    void threadsStopWithoutWarnings();
    void threadsStopInOrderWithACameraOpen();
    void pageButtonsSwitchPages();
    void hiddenModuleLeavesItsPage();
    void pageButtonPositions_data();
    void pageButtonPositions();
    void swapKeepsEachPanelsWidth();
    void sidePanelsToggle();
    void fullScreenHidesAndRestores();
    void closeWithoutTrayMinimises();
    void restartPromptEndsTheLoopWith773();
    void thumbnailsInsertRefreshAndShowThePanelOnce();
    void thumbnailsDragOutAndDoubleClick();

private:
    std::unique_ptr<MainWindow2> makeWindow();
};

void MainWindowTest::initTestCase()
{
    // The handler is installed before the first window exists and stays for all tests, so messages
    // from building and destroying windows are seen as well.
    g_previousHandler = qInstallMessageHandler(collectWarnings);
    // SQLite creates a missing database file but not a missing folder. Nothing happens if the
    // folder is already there.
    QDir().mkpath(dataFolder());
}

// The caller owns the window, and resetting the pointer runs the whole shutdown. Waiting for
// exposure matters because sizes and layouts are settled only once the window is on the screen. A
// failure gives a warning here, as QVERIFY returns without a value and cannot be used in a
// function that returns one.
std::unique_ptr<MainWindow2> MainWindowTest::makeWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

void MainWindowTest::formHasItsObjectNamesAndPages()
{
    auto window = makeWindow();
    const char *names[] = {"centralwidget_1", "titleBar", "title_line", "splitter", "leftMenu_wid", "topPageMenu_wid",
                           "leftButton_wid", "device_tBtn", "capture_tBtn", "mesure_tBtn", "label_tBtn", "report_tBtn",
                           "file_tBtn", "stackedWidget", "bottomMenu_wid", "bottomLeftMenu_wid", "photo_btn",
                           "photoSettings_btn", "cPhotos_btn", "burstModeSettings_btn", "record_btn",
                           "recordSettings_btn", "layoutWidget", "topMenu_wid", "openPic_btn", "openVideo_btn",
                           "savePic_btn", "quickSave_btn", "fusionGraphics_btn", "contrastView_btn", "cropImage_btn",
                           "zoomSub_btn", "zoomAdd_btn", "comboBox", "AF_btn", "track_btn", "hand_btn",
                           "fullScreen_btn", "leftHide_btn", "video_tabWidget", "rightHide_btn", "widget_3",
                           "label_4", "fps_label", "info_lab", "exposureProgressBar", "label_2", "resolution_label",
                           "label_3", "format_label", "thumbnailSidebar_widget", "widget_2", "close_btn", "del_btn",
                           "thumbnailImageList_tableWidget"};
    // The name is also the failure message, so a missing widget is named in the output.
    for (const char *name : names)
        QVERIFY2(window->findChild<QWidget *>(QLatin1String(name)), name);
    QCOMPARE(window->objectName(), QStringLiteral("MainWindow2"));

    auto *splitter = window->findChild<QSplitter *>(QStringLiteral("splitter"));
    // The middle pane, at index 1, holds the central area. The side panels are at 0 and 2, and
    // those two change places in swapKeepsEachPanelsWidth().
    QCOMPARE(splitter->count(), 3);
    QCOMPARE(splitter->widget(1)->objectName(), QStringLiteral("layoutWidget"));

    const char *pages[] = {"devicePage_widget", "capturePage_widget", "mesurePage_widget", "labelPage_widget",
                           "reportPage_widget", "fileManager_widget"};
    auto *stack = window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QCOMPARE(stack->count(), 7);
    // The order counts as well as the names: the first six pages must stand at these indexes, and
    // the seventh is the widget that fileManager() returns.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(stack->widget(i)->objectName(), QString::fromLatin1(pages[i]));
    FileManager *folders = window->fileManager();
    // QCOMPARE needs both arguments to be of one type, hence the cast to QWidget.
    QCOMPARE(stack->widget(6), static_cast<QWidget *>(folders));

    // Icon buttons carry the style hook; page buttons are exclusive.
    for (const char *name : {"openPic_btn", "hand_btn", "fullScreen_btn", "close_btn", "del_btn"})
        QCOMPARE(window->findChild<QWidget *>(QLatin1String(name))->property("themeID").toString(),
                 QStringLiteral("iconButton"));
    // The group is checked before it is used, since group() is null for a button that belongs to
    // none.
    QVERIFY(window->form()->device_tBtn->group() && window->form()->device_tBtn->group()->exclusive());
}

void MainWindowTest::initialStates()
{
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    QCOMPARE(window->windowTitle(), QStringLiteral("5.6.1"));
    // The mask limits the comparison to these two flags; the window may carry others.
    QCOMPARE(window->windowFlags() & (Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint),
             Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget *>(ui->devicePage_widget));
    // No camera is open yet, so the camera controls are hidden and the photo, burst and record
    // buttons cannot be used.
    QVERIFY(ui->devicePage_widget->cameraControlsHidden());
    QVERIFY(!ui->photo_btn->isEnabled());
    QVERIFY(!ui->cPhotos_btn->isEnabled());
    QVERIFY(!ui->record_btn->isEnabled());
    QVERIFY(ui->AF_btn->isHidden());
    QVERIFY(ui->fusionGraphics_btn->isHidden());
    QVERIFY(ui->exposureProgressBar->isHidden());
    QVERIFY(ui->thumbnailSidebar_widget->isHidden());
    QCOMPARE(ui->video_tabWidget->count(), 1);
    QCOMPARE(ui->video_tabWidget->tabText(0), QStringLiteral("Camera"));
    QCOMPARE(ui->video_tabWidget->widget(0), static_cast<QWidget *>(window->liveView()));
    QVERIFY(window->liveView()->isVideoMode());
    QVERIFY(ui->video_tabWidget->tabsClosable());
    // The work thread runs from the start, while the control thread is not yet running.
    // threadsStopInOrderWithACameraOpen() sees it run once a camera is open.
    QVERIFY(window->workThread()->isRunning());
    QVERIFY(!window->controlThread()->isRunning());
    // The capture page shares the window's work thread and does not start one of its own.
    QCOMPARE(window->capturePage()->workThread(), window->workThread());
    // Without a parent the dialog is not deleted by Qt's ownership tree, so its lifetime is not
    // tied to the window in that way.
    QVERIFY(window->waitDialog() && !window->waitDialog()->parent());

    // Placed, then maximised by the helper; the screen (1280 wide) is
    // narrower than the form, so the window stood at x 0, never negative.
    QVERIFY(FramelessHelper::instance()->isWindowMaximized(window.get()));
    // The normal geometry can be read only after leaving the maximised state. Centring 1615 pixels
    // on a screen of 1280 would put x at about -167, so 0 shows that the position was limited.
    FramelessHelper::instance()->setWindowMaximized(window.get(), false);
    QCOMPARE(window->geometry().size(), QSize(1615, 940));
    QCOMPARE(window->geometry().x(), 0);

    // The camera search starts once both camera libraries are up.
    QTRY_VERIFY_WITH_TIMEOUT(ui->devicePage_widget->cameraSearchStarted(), 30000);
}

void MainWindowTest::devicePanelShowsItsBasicTabLaidOut()
{
    // The panel picks its basic tab before the window exists; the tab is
    // laid out when the window shows, at the panel's size there.
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    CamSettings *panel = window->form()->devicePage_widget;
    QWidget *basic = panel->currentWidget();
    QCOMPARE(basic->objectName(), QStringLiteral("basicSettings_tab"));
    QVERIFY(basic->isVisible());
    QVERIFY(basic->layout() && basic->layout()->isEnabled());
    // The layout gets its geometry from events, so the test waits for it before comparing sizes.
    QTRY_VERIFY(!basic->layout()->geometry().isEmpty());
    QCOMPARE(basic->layout()->geometry(), basic->rect());
    // Only direct children are searched, so a scroll area of the same name deeper in the tab
    // cannot be taken by mistake.
    auto *area = basic->findChild<QWidget *>(QStringLiteral("scrollArea"), Qt::FindDirectChildrenOnly);
    QVERIFY(area && area->isVisible());
    QVERIFY(basic->rect().contains(area->geometry()));
    // The area must fill the width inside the layout's margins, not merely lie somewhere within
    // the tab.
    QCOMPARE(area->width(), basic->layout()->contentsRect().width());
}

void MainWindowTest::settingDatabaseIsCreatedFreshWithTheCameraTable()
{
    const QString path = dataFolder() + QStringLiteral("/setting.db");
    QFile::remove(path);
    SettingDB *db = SettingDB::instance();
    // The database object outlives every window and may still be open from an earlier test. It is
    // closed here so that the isOpen() checks below speak of this window.
    db->close();
    {
        // The window is built without makeWindow(), because the state between construction and
        // show() has to be examined.
        auto window = std::make_unique<MainWindow2>();
        // Only cameras use it: the window makes it once it is on the screen.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!db->isOpen());
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(db->isOpen(), kEventWaitMs);
        QCOMPARE(db->databaseName(), path);
    }
    QVERIFY(QFile::exists(path));
    // The window has gone by now. The file is opened again by its path, so the columns are read
    // from what was really written to disk.
    db->setDatabaseName(path);
    QVERIFY(db->open());
    SettingDB::Result columns = db->exec(QStringLiteral("PRAGMA table_info(camera)"));
    QVERIFY(columns.ok);
    QStringList names;
    while (columns.query.next())
        names.append(columns.query.value(1).toString());
    QCOMPARE(names, SettingDB::cameraColumns());
}

void MainWindowTest::existingSettingDatabaseIsLeftAlone()
{
    const QString path = dataFolder() + QStringLiteral("/setting.db");
    QFile::remove(path);
    SettingDB *db = SettingDB::instance();
    db->setDatabaseName(path);
    QVERIFY(db->open());
    // A table that the program does not use marks the file as an existing one. If the file were
    // replaced, the table would be gone; if it were filled in, a camera table would stand beside
    // it.
    QVERIFY(db->exec(QStringLiteral("CREATE TABLE other (x INTEGER)")).ok);
    db->close();
    // A copy is kept and compared at the end, so warnings from earlier tests do not matter but a
    // single new one does.
    const QStringList warningsBefore = g_warnings;

    // An existing file counts as success even though it has no camera table.
    QVERIFY(MainWindow2::createSettingDatabase(path));
    SettingDB::Result tables = db->exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    QStringList names;
    while (tables.query.next())
        names.append(tables.query.value(0).toString());
    QCOMPARE(names, QStringList{QStringLiteral("other")});
    QCOMPARE(g_warnings, warningsBefore);
}

void MainWindowTest::failedSettingDatabaseIsNotLeftBehind()
{
    QTemporaryDir dir;
    // A folder that does not exist: the new file cannot be created.
    const QString path = dir.path() + QStringLiteral("/missing/setting.db");
    QString boxText;
    // The answer must be ready before the call below, whose result and box text are both checked
    // as soon as it returns. The text is taken from the translation, so the test does not depend
    // on the language in use.
    answerModal(TranslationManager::instance()->translate(QStringLiteral("id_open_fail")), [&boxText](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxText = box->text();
            // The text is read before the click, since the click closes the box.
            box->buttons().first()->click();
        }
    });
    QVERIFY(!MainWindow2::createSettingDatabase(path));
    QCOMPARE(boxText, TranslationManager::instance()->translate(QStringLiteral("id_open_fail")));
    QVERIFY(!QFile::exists(path));
    // After the failure the shared database object must be closed too, or later users would find
    // it open on a file that does not exist.
    QVERIFY(!SettingDB::instance()->isOpen());
}

void MainWindowTest::metaTypesAreRegisteredByName_data()
{
    QTest::addColumn<QString>("name");
    // QMetaType looks types up by their exact text, so "VideoFrame" and "VideoFrame&" are separate
    // entries. Queued signals look up their arguments by the name in the signature, and an
    // unregistered name means that the call is not delivered. A type added to such a signal
    // belongs in this list.
    const char *names[] = {"VideoFrame", "VideoFrame&", "FocusMode", "ExposureMode", "WbMode", "ExposureGainUnit",
                           "IpInfo", "IpInfo&", "CameraCloseReason", "KeyFunction", "ImgFormat", "DisplayMode", "CameraType", "FileFormat",
                           "CameraControlRegion", "CameraControlRegion&",
                           "QMap<QString, CameraSearcher::SearchInfo>", "CameraSearcher::SearchInfo",
                           "CameraSearcher::SearchInfo&", "RenderTextInfo", "RenderTextInfo&", "ShortcutProperty",
                           "LedInfo", "LedInfo&", "PictureStitch::Status", "PicAnalyse::Status", "CameraInfo",
                           "CameraInfo&", "AutomaticCounter::Method", "AutomaticCounter::CountMode",
                           "AutomaticCounter::FilterInfo", "AutomaticCounter::FilterInfo&", "HistogramBoundaryInfo",
                           "std::vector<HistogramBoundaryInfo>", "std::vector<HistogramBoundaryInfo>&",
                           "AutomaticCounter::ColorBlockingInfo", "HistogramChannelInfo",
                           "std::vector<HistogramChannelInfo>&", "AutomaticCounter::ContourInfo",
                           "std::vector<AutomaticCounter::ContourInfo>", "std::vector<AutomaticCounter::ContourInfo>&",
                           "AutomaticCounter::CountBaseInfo", "std::vector<AutomaticCounter::CountBaseInfo>",
                           "PictureStitch::StitchResult", "std::vector<float>", "EdgeDetectInfo&", "EdgeDetectMode",
                           "UpgradeStatus", "HistogramChannel", "HistogramDisplayMode", "CameraResolution&",
                           "GammaMode", "QVector<QPointF>", "PicAnalyse::FusionResult", "VideoAntiAliasingMode",
                           "BaseProperty", "DrawProperty", "CameraProperty", "CalibrateProperty", "SnapProperty",
                           "BurstModeProperty", "RecordProperty", "KeyBindProperty", "WatermarkProperty",
                           "ImageProcessProperty", "DisplayOptionProperty", "ControlInterfaceStateProperty",
                           "EdgeDetectProperty", "FFCProperty", "UserInfoProperty", "NosepieceProperty",
                           "ScanRegionProperty", "std::shared_ptr<CCProcessInfo>", "std::shared_ptr<CCProcessInfo>&",
                           "cv::Mat", "cv::Mat&"};
    for (const char *name : names)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void MainWindowTest::metaTypesAreRegisteredByName()
{
    // This runs again for every row. Registering the same type under the same name again just
    // gives the same id.
    MainWindow2::registerMetaTypes();
    QFETCH(QString, name);
    QVERIFY2(QMetaType::type(name.toLatin1().constData()) != QMetaType::UnknownType, qPrintable(name));
}

// The stored formats and the mouse-wheel function travel as 4-byte
// enumerations.
void MainWindowTest::storedEnumerationsAreFourByteEnums()
{
    MainWindow2::registerMetaTypes();
    for (const char *name : {"KeyFunction", "ImgFormat", "FileFormat"}) {
        // The name must be known before its flags and size are asked for, as an unknown id has
        // neither.
        const int id = QMetaType::type(name);
        QVERIFY2(id != QMetaType::UnknownType, name);
        QVERIFY2(QMetaType::typeFlags(id) & QMetaType::IsEnumeration, name);
        QCOMPARE(QMetaType::sizeOf(id), 4);
    }
}

void MainWindowTest::threadsStopWithoutWarnings()
{
    auto window = makeWindow();
    // The shared pointer keeps the thread object alive after the window has gone, so its final
    // state can still be read.
    QSharedPointer<QThread> work = window->workThread();
    QVERIFY(work->isRunning());
    // Cleared just before the shutdown, so only warnings from stopping the threads are judged.
    g_warnings.clear();
    window.reset();
    QVERIFY(work->isFinished());
    // Only this one message is looked for; other warnings do not fail the test but are printed
    // with it.
    QVERIFY2(g_warnings.filter(QStringLiteral("should be terminated")).isEmpty(), qPrintable(g_warnings.join('\n')));
    // The panel widths were stored at destruction.
    QVariant left;
    // The stored widths stay in the settings for the next window, which is why
    // swapKeepsEachPanelsWidth() writes its own widths first.
    QVERIFY(SettingIni::instance()->getBaseProperty(BaseProperty::MainInterfaceLeftPos, left));
}

// With a camera open all three threads run: closing the camera stops the
// capture and control threads, so both have ended before the work thread
// ends; none needs terminating.
void MainWindowTest::threadsStopInOrderWithACameraOpen()
{
    QTemporaryDir dir;
    // Describes one camera with a single MJPEG mode, 1280 by 720 at 30 frames. It has to be in
    // place before the window is built, because the window starts the camera search by itself.
    QVERIFY(useSimulatedCameras(dir.filePath(QStringLiteral("one-camera.json")),
                                R"({"cameras": [{"name": "one", "vid": "3e51", "pid": "2202", "port": "1-2",
        "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})"));
    auto window = makeWindow();
    // There may be no capture thread until the camera has been opened, so the pointer is tested
    // before the thread is asked whether it runs.
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), 30000);
    qunsetenv("KTCAM_SIMULATED_CAMERAS"); // read by the camera search, after the window's start
    // This plain pointer is used only while the window is being destroyed. After that the test
    // asks the two shared pointers and no longer touches the control thread.
    QThread *control = window->controlThread();
    QVERIFY(control->isRunning());
    const QSharedPointer<QThread> capture = window->cameraPlayThread(); // kept beyond the window
    QSharedPointer<QThread> work = window->workThread();

    // Looked at from the work thread as it ends.
    QAtomicInt captureEndedFirst = -1, controlEndedFirst = -1;
    // The direct connection runs the lambda in the work thread at the moment it finishes; a queued
    // one would look later, when the order could no longer be seen. Both values start at -1, so a
    // lambda that never ran (-1) differs from a thread still running (0) and from one that had
    // ended (1).
    QObject::connect(work.data(), &QThread::finished, work.data(), [&, control] {
        captureEndedFirst = capture->isFinished();
        controlEndedFirst = control->isFinished();
    }, Qt::DirectConnection);
    g_warnings.clear();
    window.reset();
    QVERIFY(work->isFinished() && capture->isFinished());
    QCOMPARE(int(captureEndedFirst), 1);
    QCOMPARE(int(controlEndedFirst), 1);
    QVERIFY2(g_warnings.filter(QStringLiteral("should be terminated")).isEmpty(), qPrintable(g_warnings.join('\n')));
}

void MainWindowTest::pageButtonsSwitchPages()
{
    // The options come from the shared store, so each module is switched on here whatever an
    // earlier test left there.
    setDisplayOption(DisplayOptionProperty::EnableOptionMeasureModule, true);
    setDisplayOption(DisplayOptionProperty::EnableOptionAnnotateModule, true);
    setDisplayOption(DisplayOptionProperty::EnableOptionReportModule, true);
    setDisplayOption(DisplayOptionProperty::EnableOptionFoldersModule, true);
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    // Pages are asked for after the click: some are built by it.
    MainWindow2 *w = window.get();
    // Each lambda returns a plain QWidget pointer, so pages of different classes fit into one
    // table.
    const std::pair<QToolButton *, std::function<QWidget *()>> rows[] = {
        {ui->mesure_tBtn, [ui] { return ui->mesurePage_widget; }},
        {ui->label_tBtn, [w] { return w->labelPage(); }},
        {ui->report_tBtn, [w] { return w->reportPage(); }},
        {ui->file_tBtn, [w] { return w->fileManager(); }},
        {ui->device_tBtn, [ui] { return ui->devicePage_widget; }}};
    // Device comes last in the table: it is the first page shown, so its click proves something
    // only after another page has been open.
    for (const auto &row : rows) {
        row.first->click();
        QVERIFY(row.first->isChecked());
        QCOMPARE(ui->stackedWidget->currentWidget(), row.second());
    }
}

void MainWindowTest::hiddenModuleLeavesItsPage()
{
    // The acquisition option itself is on, so only the four functions switched off below can be
    // the reason for the hidden button.
    setDisplayOption(DisplayOptionProperty::EnableOptionMeasureModule, true);
    setDisplayOption(DisplayOptionProperty::EnableOptionAcquisitionModule, true);
    for (auto key : {DisplayOptionProperty::EnableOptionStitching, DisplayOptionProperty::EnableOptionExtendedDepthOfField,
                     DisplayOptionProperty::EnableOptionColorComposite, DisplayOptionProperty::EnableOptionCount})
        setDisplayOption(key, false);
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    // Acquire needs one of the four functions besides its own option.
    QVERIFY(ui->capture_tBtn->isHidden());

    // The page to be hidden is opened first. The window must then fall back to the device page and
    // check its button, or the user would be left on a page without a button.
    ui->mesure_tBtn->click();
    setDisplayOption(DisplayOptionProperty::EnableOptionMeasureModule, false);
    window->onPageEditSettingsChanged();
    QVERIFY(ui->mesure_tBtn->isHidden());
    QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget *>(ui->devicePage_widget));
    QVERIFY(ui->device_tBtn->isChecked());

    // Hiding a button whose page is not shown leaves the page alone.
    setDisplayOption(DisplayOptionProperty::EnableOptionReportModule, true);
    window->onPageEditSettingsChanged();
    ui->report_tBtn->click();
    setDisplayOption(DisplayOptionProperty::EnableOptionAnnotateModule, false);
    window->onPageEditSettingsChanged();
    // The report page is open while the annotation button is hidden, so there is no reason to fall
    // back to the device page.
    QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget *>(window->reportPage()));
    // Switched on again because the option stays in the store for the tests that follow.
    setDisplayOption(DisplayOptionProperty::EnableOptionMeasureModule, true);
}

void MainWindowTest::pageButtonPositions_data()
{
    // The column is a QVariant so that one table can hold numbers as well as a text that is not a
    // number.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("container");
    QTest::newRow("left") << QVariant(0) << "leftButton_wid";
    QTest::newRow("bottom") << QVariant(1) << "bottomMenu_wid";
    QTest::newRow("top") << QVariant(2) << "topPageMenu_wid";
    // Only 0, 1 and 2 name a position; any other number gives the top one.
    QTest::newRow("out of range") << QVariant(7) << "topPageMenu_wid";
    // A plain toInt() would turn this text into 0, which is the left position. Expecting the top
    // shows that a failed conversion is told apart from a real 0.
    QTest::newRow("not a number") << QVariant(QStringLiteral("left")) << "topPageMenu_wid";
}

void MainWindowTest::pageButtonPositions()
{
    QFETCH(QVariant, value);
    QFETCH(QString, container);
    // Set before the window is built, so this covers the first placement and not a later change.
    setDisplayOption(DisplayOptionProperty::EnableLabelPagePos, value);
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    // Exactly one container may show. For the expected one both sides are false, for the other two
    // both are true.
    for (QWidget *w : {ui->leftButton_wid, ui->bottomMenu_wid, ui->topPageMenu_wid})
        QCOMPARE(w->isHidden(), w->objectName() != container);
    QWidget *shown = window->findChild<QWidget *>(container);
    // The buttons themselves move into the shown container, so the parent tells where they are.
    // The check after this adds x and y, which lets one comparison serve both arrangements: in a
    // row the x values grow, in a column the y values do.
    QCOMPARE(ui->device_tBtn->parentWidget(), shown);
    // Device first, Folders last.
    QVERIFY(ui->device_tBtn->x() + ui->device_tBtn->y() < ui->file_tBtn->x() + ui->file_tBtn->y());
    // Fixed sizes are checked for the left and the top only; the bottom position has just the
    // common checks above.
    if (container == QLatin1String("leftButton_wid")) {
        QCOMPARE(ui->device_tBtn->size(), QSize(80, 80));
    } else if (container == QLatin1String("topPageMenu_wid")) {
        // At least 70 wide, and never narrower than the text beside the icon.
        QCOMPARE(ui->device_tBtn->minimumHeight(), 45);
        QVERIFY(ui->device_tBtn->minimumWidth() >= qMax(70, ui->device_tBtn->sizeHint().width()));
        QCOMPARE(ui->device_tBtn->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }
    // The last row leaves the top position, 2, in the store for later tests.
    setDisplayOption(DisplayOptionProperty::EnableLabelPagePos, 2);
}

void MainWindowTest::swapKeepsEachPanelsWidth()
{
    // The two widths differ, so it can be seen whether a width stays with its panel or with its
    // side.
    SettingIni::instance()->setBaseProperty(BaseProperty::MainInterfaceLeftPos, 300);
    SettingIni::instance()->setBaseProperty(BaseProperty::MainInterfaceRightPos, 200);
    setDisplayOption(DisplayOptionProperty::EnableSwapMainInterfaceControls, false);
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    QCOMPARE(window->leftPanelWidth(), 300);
    QCOMPARE(window->rightPanelWidth(), 200);

    setDisplayOption(DisplayOptionProperty::EnableSwapMainInterfaceControls, true);
    // Writing the option changes nothing by itself; this call makes the window exchange the
    // panels.
    window->onPageEditSettingsChanged();
    QCOMPARE(ui->splitter->widget(0), ui->thumbnailSidebar_widget);
    QCOMPARE(ui->splitter->widget(2), ui->leftMenu_wid);
    // The widths are reported by side, not by panel. The thumbnails bring their 200 to the left
    // and the menu takes its 300 to the right.
    QCOMPARE(window->leftPanelWidth(), 200);
    QCOMPARE(window->rightPanelWidth(), 300);

    setDisplayOption(DisplayOptionProperty::EnableSwapMainInterfaceControls, false);
    window->onPageEditSettingsChanged();
    // Swapping back must restore both the order and the widths, so that repeated swaps do not let
    // them drift.
    QCOMPARE(ui->splitter->widget(0), ui->leftMenu_wid);
    QCOMPARE(window->leftPanelWidth(), 300);
    QCOMPARE(window->rightPanelWidth(), 200);
}

void MainWindowTest::sidePanelsToggle()
{
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    QVERIFY(ui->thumbnailSidebar_widget->isHidden());
    // The same button shows the panel and hides it; the thumbnails start hidden, so the first
    // click shows them.
    ui->rightHide_btn->click();
    QVERIFY(!ui->thumbnailSidebar_widget->isHidden());
    ui->leftHide_btn->click();
    QVERIFY(ui->leftMenu_wid->isHidden());
    ui->leftHide_btn->click();
    QVERIFY(!ui->leftMenu_wid->isHidden());
    // The outer panels keep their widths; the centre takes the change.
    const int left = ui->splitter->sizes().first();
    const int centre = ui->splitter->sizes().at(1);
    // The window loses 100 pixels. The centre has to give up more than 50 of them, while the left
    // panel may differ by no more than 2. The new sizes arrive with the event loop, hence the
    // wait.
    window->resize(window->width() - 100, window->height());
    QTRY_VERIFY_WITH_TIMEOUT(ui->splitter->sizes().at(1) < centre - 50, kEventWaitMs);
    QVERIFY(qAbs(ui->splitter->sizes().first() - left) <= 2); // the splitter's rounding
}

void MainWindowTest::fullScreenHidesAndRestores()
{
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    // The window starts maximised. Leaving that state first gives a normal geometry, which must
    // come back unchanged after full screen.
    FramelessHelper::instance()->setWindowMaximized(window.get(), false);
    const QRect before = window->geometry();
    ui->fullScreen_btn->setChecked(true);
    QVERIFY(ui->titleBar->isHidden());
    QVERIFY(ui->video_tabWidget->tabBar()->isHidden());
    QVERIFY(ui->stackedWidget->isHidden());
    // The helper is shared by all windows, so full screen must also give back what it switched off
    // there.
    QVERIFY(!FramelessHelper::instance()->isMovable());
    // The window is one pixel larger than the screen in each direction; a screen 1280 wide gives
    // 1281.
    QCOMPARE(window->geometry().size(), window->screen()->geometry().size() + QSize(1, 1));
    ui->fullScreen_btn->setChecked(false);
    QVERIFY(!ui->titleBar->isHidden());
    QVERIFY(FramelessHelper::instance()->isResizable());
    QCOMPARE(window->geometry(), before);
}

void MainWindowTest::closeWithoutTrayMinimises()
{
    auto window = makeWindow();
    // The stored choice should come up already selected in the dialog, which the answer below
    // reads before accepting.
    SettingIni::instance()->setBaseProperty(BaseProperty::MinimizeTray, true);
    // The case under test needs a system without a tray, so this is checked before the window is
    // closed.
    QVERIFY(!window->closeAppDialog().isTrayAvailable());
    bool preselected = false;
    answerModal(QStringLiteral("CloseAppDialog"), [&preselected](QWidget *modal) {
        auto *minimize = modal->findChild<QRadioButton *>(QStringLiteral("minimizeTray_radioButton"));
        preselected = minimize && minimize->isChecked();
        static_cast<QDialog *>(modal)->accept();
    });
    // The title bar's signal is emitted directly, in place of a click on its close button. The
    // dialog has been answered by the time this returns, as the next line already reads the
    // result.
    window->form()->titleBar->signalCloseWindow();
    QVERIFY(preselected);
    // No tray to come back from: minimised, never hidden.
    QVERIFY(window->isVisible());
    // The window's state changes through the window system, so it may follow a little later.
    QTRY_VERIFY_WITH_TIMEOUT(window->isMinimized(), kEventWaitMs);
    // Put back so that the choice does not carry over to windows closed by later tests.
    SettingIni::instance()->setBaseProperty(BaseProperty::MinimizeTray, false);
}

void MainWindowTest::restartPromptEndsTheLoopWith773()
{
    auto window = makeWindow();
    const QString restart = TranslationManager::instance()->translate(QStringLiteral("id_resart_to_take_effect"));
    answerModal(restart, [restart](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        QCOMPARE(box->text(), restart);
        box->button(QMessageBox::Yes)->click();
    });
    // The window knows nothing of this local loop, so the code can reach it only by way of the
    // application: QCoreApplication::exit() ends the loops running in the main thread and hands
    // them its code.
    QEventLoop loop;
    // The zero timer starts the prompt from inside the loop. Called before exec(), the exit would
    // find no loop to end.
    QTimer::singleShot(0, window.get(), &MainWindow2::onShowRestartDialog);
    QCOMPARE(loop.exec(), 773);
    QVERIFY(!window->isVisible());
    // This is Qt's default value, set again so that the rest of the run does not depend on what
    // the restart changed.
    QApplication::setQuitOnLastWindowClosed(true);

    // No: nothing happens.
    answerModal(restart, [](QWidget *modal) { qobject_cast<QMessageBox *>(modal)->button(QMessageBox::No)->click(); });
    // The Yes answer hid the window. It is shown again so that staying visible after No means
    // something.
    window->show();
    window->onShowRestartDialog();
    QVERIFY(window->isVisible());
}

void MainWindowTest::thumbnailsInsertRefreshAndShowThePanelOnce()
{
    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/a.png");
    const QString b = dir.path() + QStringLiteral("/b.jpg");
    QImage(40, 30, QImage::Format_RGB32).save(a);
    QImage(20, 10, QImage::Format_RGB32).save(b);
    QFile video(dir.path() + QStringLiteral("/clip.mp4"));
    QVERIFY(video.open(QIODevice::WriteOnly));
    // The content is no picture either, so the file can be read neither by its suffix nor by its
    // data.
    video.write("not a picture");
    video.close();

    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    CustomTableWidget *list = ui->thumbnailImageList_tableWidget;
    QVERIFY(ui->thumbnailSidebar_widget->isHidden());
    // A file that is refused must not use up the one automatic opening of the panel; the insertion
    // of a.png further down still opens it.
    window->slotInsertThumbnailImageListItem(video.fileName());
    QCOMPARE(list->rowCount(), 0);
    QVERIFY(ui->thumbnailSidebar_widget->isHidden());

    // A row comes from the file's header at once; its thumbnail is decoded
    // on a worker and shown when the event loop turns.
    const auto thumbnail = [list](int row) {
        // Returning the pixmap by value gives a null pixmap when the label has none, so there is
        // no pointer to test.
        return list->cellWidget(row, 0)->findChild<QLabel *>("showImage_lab")->pixmap(Qt::ReturnByValue);
    };
    window->slotInsertThumbnailImageListItem(a);
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(qobject_cast<ThumbnailImageListItem *>(list->cellWidget(0, 0))->sizeText(), QStringLiteral("40x30"));
    // This must follow the insertion directly: once the event loop turns, the worker's result may
    // be shown.
    QVERIFY(thumbnail(0).isNull());
    // The thumbnail is scaled to a width of 60 with its proportions kept: 40x30 becomes 60x45, as
    // 30 * 60 / 40 is 45.
    QTRY_COMPARE(thumbnail(0).size(), QSize(60, 45));
    QVERIFY(!ui->thumbnailSidebar_widget->isHidden()); // first insertion shows the panel
    ui->rightHide_btn->click();
    QVERIFY(ui->thumbnailSidebar_widget->isHidden());
    window->slotInsertThumbnailImageListItem(b);
    QVERIFY(ui->thumbnailSidebar_widget->isHidden()); // later ones never do
    QCOMPARE(list->rowCount(), 2);
    // A new row goes in at the top, so b is now row 0 and a has moved down to row 1.
    auto *top = qobject_cast<ThumbnailImageListItem *>(list->cellWidget(0, 0));
    QCOMPARE(top->filePath(), b);
    QCOMPARE(list->rowHeight(0), 60);

    // The same file again (either separator) refreshes its row.
    QImage(80, 50, QImage::Format_RGB32).save(a);
    // The file has just been overwritten with a larger picture. Its row must show the new size in
    // its old place, without a second row being added.
    window->slotInsertThumbnailImageListItem(QString(a).replace(QLatin1Char('/'), QDir::separator()));
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(qobject_cast<ThumbnailImageListItem *>(list->cellWidget(1, 0))->sizeText(), QStringLiteral("80x50"));
    // 50 * 60 / 80 is 37.5, and the height is cut to 37.
    QTRY_COMPARE(thumbnail(1).size(), QSize(60, 37));

    // Close drops the row, also while its thumbnail is being read; delete
    // drops it and the file (the row asks its own question before it
    // reports the delete).
    window->slotInsertThumbnailImageListItem(b);
    // Signals can be invoked by name, which stands in for a click on the row's own button. The
    // insertion just before has started a new read of b, so the row goes away while its thumbnail
    // is still due.
    QMetaObject::invokeMethod(top, "signalCloseItem", Q_ARG(QString, top->nativeFilePath()));
    QCOMPARE(list->rowCount(), 1);
    // Waits for the worker and then delivers its result. A result meant for the dropped row
    // arrives here, where it must do no harm.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    auto *row = qobject_cast<ThumbnailImageListItem *>(list->cellWidget(0, 0));
    // The signal is sent directly, which skips the question the row would ask first. Unlike
    // closing, this also removes the file from the disk.
    QMetaObject::invokeMethod(row, "signalDelItem", Q_ARG(QString, row->nativeFilePath()));
    QCOMPARE(list->rowCount(), 0);
    QVERIFY(!QFile::exists(a));
}

void MainWindowTest::thumbnailsDragOutAndDoubleClick()
{
    QTemporaryDir dir;
    QStringList files;
    for (const char *name : {"1.png", "2.png", "3.png"}) {
        files << dir.path() + QLatin1Char('/') + QLatin1String(name);
        QImage(8, 8, QImage::Format_RGB32).save(files.last());
    }
    auto window = makeWindow();
    CustomTableWidget *list = window->form()->thumbnailImageList_tableWidget;
    for (const QString &file : files)
        window->slotInsertThumbnailImageListItem(file);
    list->selectAll();
    // The caller owns the returned data, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(list->selectedFilesMimeData());
    QList<QUrl> urls = data->urls();
    // Each new row goes to the top, so the list holds the files in reverse order. Sorting makes
    // the comparison independent of the row order.
    std::sort(urls.begin(), urls.end());
    QCOMPARE(urls, (QList<QUrl>{QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1]),
                                QUrl::fromLocalFile(files[2])}));
    for (const QUrl &url : urls)
        QVERIFY(url.isLocalFile());

    QSignalSpy opened(list, &CustomTableWidget::signalDoubleClick);
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    // An item view takes its mouse events through the viewport, and visualRect() gives its result
    // in viewport coordinates, so the click is sent there.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(opened.count(), 1);
    // Row 0 holds 3.png, the file inserted last. The path is reported with the platform's own
    // separators.
    QCOMPARE(opened.at(0).at(0).toString(), QDir::toNativeSeparators(files[2]));
    // The double click opens the file into a tab.
    QTabWidget *tabs = window->videoTabWidget();
    // The camera tab and the new one make two, and the new tab becomes the current one.
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QStringLiteral("3.png"));
    QCOMPARE(tabs->currentIndex(), 1);
}

QTEST_MAIN(MainWindowTest)
#include "test_gui_main_window.moc"
