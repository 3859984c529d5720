// The main window's construction and destruction: form, threads, pages'
// connections, settings database and the orderly stop of its threads.
#include "mainwindow/MainWindow2.h"

#include "camera/NetCamera.h"
#include "camera/UvcCamera.h"
#include "camsettings/CamSettings.h"
#include "files/FileManager.h"
#include "files/ImageThumbnailPreview.h"
#include "foundation/SettingDB.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/FileDropOpener.h"
#include "mainwindow/FramelessHelper.h"
#include "mainwindow/LabelWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PageHolder.h"
#include "mainwindow/TitleBar.h"
#include "mainwindow/WaitDialog.h"
#include "measure/MeasureWidget.h"
#include "processing/CapturePage.h"
#include "reports/ReportWidget.h"
#include "video/CameraPlayThread.h"
#include "video/CodecLibraryPreload.h"
#include "video/OpenGLVideoWidget.h"
#include "view/VideoWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QtConcurrent>
#include <QtDebug>

// The steps depend on each other: the form must exist before a page is touched, the live view
// before the camera panel is tied to it, and the exposure timer before connectCameras uses it.
// m_recording and m_snap are already built here, because their member initialisers run before this
// body. Signals posted from other threads wait for the event loop, so they cannot arrive halfway
// through construction.
MainWindow2::MainWindow2(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow2)
    , m_captureResolution(1920, 1080)
{
    qDebug().noquote() << "Version:" << Version << ", build time:"
                       << buildTimestamp().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    // The flags first: changing them re-parents the window, which restyles
    // every child widget already built.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setupUi();
    setupPageHolders(); // the pages not shown at start are built on first need
    applyTranslatedTexts();
    // The element type is spelled out because the list may mix button classes, from which no
    // common type could be deduced.
    for (QWidget *b : std::initializer_list<QWidget *>{
             ui->openPic_btn, ui->openVideo_btn, ui->savePic_btn, ui->quickSave_btn, ui->fusionGraphics_btn,
             ui->contrastView_btn, ui->cropImage_btn, ui->zoomSub_btn, ui->zoomAdd_btn, ui->AF_btn, ui->track_btn,
             ui->hand_btn, ui->fullScreen_btn, ui->close_btn, ui->del_btn})
        b->setProperty("themeID", QStringLiteral("iconButton"));

    FramelessHelper *helper = FramelessHelper::instance();
    helper->attach(this);
    helper->setTitleBarHeight(ui->titleBar->height());
    connect(helper, &FramelessHelper::windowMaximizedStateChange, ui->titleBar,
            &TitleBar::onWindowMaximizedStateChange);
    // The title bar only asks for the change. The helper holds the real state and reports it back
    // through windowMaximizedStateChange, so the two cannot drift apart.
    connect(ui->titleBar, &TitleBar::toggleMaxState, this, [this] {
        FramelessHelper *h = FramelessHelper::instance();
        h->setWindowMaximized(this, !h->isWindowMaximized(this));
    });

    const qreal ratio = devicePixelRatioF();
    qDebug().noquote() << "Device pixel ratio=" << ratio;
    resize(int(width() / ratio), int(height() / ratio));
    // Panel widths are given for a ratio of 1 and shrink on scaled displays: at 1.5 the left panel
    // gets int(430 / 1.5) = 286 and the right one int(250 / 1.5) = 166. They replace the member
    // defaults and become the starting widths further down.
    m_defaultLeftWidth = int(430 / ratio);
    m_defaultRightWidth = int(250 / ratio);

    // Without any screen the window stays where it is. Otherwise the top left corner is half the
    // window's size from the centre and is held at 0 or above: with the centre at y = 519 and a
    // height of 1200, 519 - 600 = -81 becomes 0, which keeps the title bar in view.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QPoint centre = s->availableGeometry().center();
        const int x = std::max(0, int(centre.x() - width() * 0.5));
        const int y = std::max(0, int(centre.y() - height() * 0.5));
        move(x, y);
    }
    helper->setWindowMaximized(this, true);
    m_normalGeometry = geometry();

    // Connected before setFuture, so that a start-up that ends at once is still noticed. The
    // search begins on the window's thread, and only after both camera libraries have been started
    // in the background.
    connect(&m_sdkStartWatcher, &QFutureWatcher<void>::finished, this,
            [this] { ui->devicePage_widget->startCameraSearch(); });
    m_sdkStartWatcher.setFuture(QtConcurrent::run([] {
        NetCamera::startNetworkSdk();
        UvcCamera::initSdk();
    }));

    SettingIni *settings = SettingIni::instance();
    m_drawProperties = settings->getDrawProperties();
    QString *paths[] = {&m_lastOpenedImageFolder, &m_lastSaveFolder, &m_lastSaveAsFolder, &m_lastOpenedVideoFolder,
                        &m_lastVideoPath};
    // Runs parallel to the paths array above: entry i here fills entry i there. A new path needs a
    // row in both arrays and a higher loop bound.
    const BaseProperty pathKeys[] = {BaseProperty::OpenedImgPath, BaseProperty::SaveImgPath, BaseProperty::SaveAsImgPath,
                                     BaseProperty::OpenedVideoPath, BaseProperty::LastOpenedVideoPath};
    for (int i = 0; i < 5; ++i) {
        // A fresh value for each key, so that a key that gives nothing yields an empty path and
        // not the one read just before.
        QVariant value;
        settings->getBaseProperty(pathKeys[i], value);
        *paths[i] = value.toString();
    }
    QVariant quality;
    // The default is taken only when the store reports that it has no quality; a stored value is
    // used as it is.
    if (!settings->getSnapProperty(SnapProperty::SaveImageQuality, quality))
        quality = SettingIni::defaultSnapProperty(SnapProperty::SaveImageQuality);
    m_saveQuality = quality.toInt();

    // Made before connectPages, which loads the measurement page's settings: whatever the page
    // signals while loading then already reaches the window.
    connectMeasureRelay(); // measurement relay: page, panel and settings requests to the tabs
    connectPages();
    connect(settings, &SettingIni::snapPropertyChanged, this, &MainWindow2::onSnapPropertyChanged);
    // The shooting and recording controllers own their timers, but the window handles the ticks,
    // since it has the buttons and views that a tick acts on.
    connect(m_snap->timedPhotoTimer(), &QTimer::timeout, this, &MainWindow2::onTimedPhotoTick);
    connect(m_snap->timedContinuousTimer(), &QTimer::timeout, this, &MainWindow2::onTimedContinuousTick);
    connect(m_snap->continuousTimer(), &QTimer::timeout, this, &MainWindow2::onContinuousTick);
    connect(m_recording->timer(), &QTimer::timeout, this, &MainWindow2::onRecordTimerTick);

    ui->video_tabWidget->setTabsClosable(true);
    // Made in the tab widget's page stack, where the tab puts it: moving a
    // view with a style sheet of its own into another parent restyles its
    // whole tree.
    m_liveView = new VideoWidget(tabPageStack(), true);
    // The first tab added, so the camera gets index 0, the one that closeTab refuses to close.
    addViewTab(m_liveView, QStringLiteral("Camera"), CameraTabKind);
    // The camera view's OpenGL set-up (context, shaders, text) runs once the
    // window is first on screen, while the first camera search is still
    // pending: neither the opening delay nor the first frame waits for it.
    if (OpenGLVideoWidget *gl = m_liveView->openGLVideoWidget())
        gl->prepareWhenShown();
    // FFmpeg is opened while the automatic opening waits, not by the
    // camera's capture thread between its start and its first frame.
    connect(ui->devicePage_widget, &CamSettings::automaticOpeningPending, this, [] { CodecLibraryPreload::start(); });
    ui->video_tabWidget->setCurrentIndex(0);
    createTabMenu();
    connect(ui->thumbnailImageList_tableWidget, &CustomTableWidget::signalDoubleClick, this,
            &MainWindow2::openImageFile);

    // A chain in two steps: the window's request goes to the camera panel, whose member of the
    // same name is connected on to the live view. Either end can start it, as a request from the
    // panel itself takes only the second step.
    connect(this, &MainWindow2::setFocusRegionFollowCursorPos, ui->devicePage_widget,
            &CamSettings::setFocusRegionFollowCursorPos);
    connect(ui->devicePage_widget, &CamSettings::setFocusRegionFollowCursorPos, m_liveView,
            &VideoWidget::onSetFocusRegionFollowCursorPos);
    connect(m_liveView, &VideoWidget::triggerFocusOnce, ui->devicePage_widget,
            &CamSettings::onTriggerFocusOnceForFusion);
    connect(this, &MainWindow2::signalResolutionUpdated, ui->devicePage_widget, &CamSettings::onResolutionChange);

    m_leftPanelWidth = m_defaultLeftWidth;
    m_rightPanelWidth = m_defaultRightWidth;
    applySplitterSizes();

    setWindowTitle(QLatin1String(Version));
    // A missing icon file would make the image reader try every format
    // plug-in in turn (and load each) for an empty icon.
    const QString iconFile = QCoreApplication::applicationDirPath() + QStringLiteral("/customInformation/icon/logo.ico");
    if (QFileInfo::exists(iconFile))
        setWindowIcon(QIcon(iconFile));

    // No camera can be open yet, so there is nothing to photograph or record.
    ui->photo_btn->setEnabled(false);
    ui->cPhotos_btn->setEnabled(false);
    ui->record_btn->setEnabled(false);
    ui->AF_btn->hide();

    ui->stackedWidget->setCurrentWidget(ui->devicePage_widget);
    ui->devicePage_widget->hideCameraControls();

    // Arguments of queued signals are copied through the meta-type system, so their types are
    // registered before the threads start and before connectCameras runs.
    registerMetaTypes();

    // With no minimum size and an ignored size hint, the splitter alone decides the panel's width,
    // down to nothing; otherwise the widest page would dictate it. The cast gives both list
    // entries the same pointer type.
    for (QWidget *w : {ui->leftMenu_wid, static_cast<QWidget *>(ui->stackedWidget)}) {
        w->setMinimumSize(0, 0);
        w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }

    m_workThread.reset(new QThread);
    m_workThread->start(QThread::InheritPriority);
    // Only created here, while the work thread above is already running. Stopping it is harmless
    // even if it was not started, because waiting for such a thread returns at once.
    m_controlThread = new QThread;
    CamSettings *device = ui->devicePage_widget;
    connect(this, &MainWindow2::closeDeviceForOpenFailed, device, &CamSettings::closeCameraForReason);
    connect(this, &MainWindow2::increaseOrDecreaseFoucs, device, &CamSettings::onIncreaseOrDecreaseFoucs);
    connect(this, &MainWindow2::increaseOrDecreaseZoomRelative, device,
            &CamSettings::onIncreaseOrDecreaseZoomRelative);
    connect(this, &MainWindow2::increaseOrDecreaseZoom, device, &CamSettings::onIncreaseOrDecreaseZoom);
    connect(this, &MainWindow2::getCameraAllInfoForOpening, device, &CamSettings::getCameraAllInfo);
    // Goes through the button's click, so that the panel's request takes the same path as a press
    // by the user. A disabled button ignores it.
    connect(device, &CamSettings::clickAFBtn, ui->AF_btn, &QPushButton::click);
    connect(device, &CamSettings::sendCameraAllInfo, ui->titleBar, &TitleBar::onRecvCameraAllInfo);

    TitleBar *title = ui->titleBar;
    connect(title, &TitleBar::showBasicSettings, this, &MainWindow2::onShowBasicSettings);
    connect(title, &TitleBar::hideBasicPageEdit, this, &MainWindow2::onHideBasicPageEdit);
    connect(title, &TitleBar::signalPageEditSettingsChanged, this, &MainWindow2::onPageEditSettingsChanged);
    // Queued, so that the title bar's own code has returned before the question opens; a yes ends
    // the event loop.
    connect(title, &TitleBar::needRestartToTakeEffect, this, &MainWindow2::onShowRestartDialog, Qt::QueuedConnection);
    connect(title, &TitleBar::signalCloseWindow, this, &MainWindow2::onTitleBarCloseRequested);
    // A log-out asks about unsaved pictures once, here, and may be
    // cancelled; Qt's fallback would close the windows a second time.
    QGuiApplication::setFallbackSessionManagementEnabled(false);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        // Asking for interaction can be refused, in which case closeForSessionEnd has to decide
        // without a prompt. A granted interaction is released again after the answer, whether or
        // not the log-out was cancelled, since the session waits for that.
        const bool interaction = manager.allowsInteraction();
        if (!closeForSessionEnd(interaction))
            manager.cancel();
        if (interaction)
            manager.release();
    });
    showBarcodeModeHint();
    connect(this, &MainWindow2::auditPluginLoadedChanged, title, &TitleBar::setAuditPluginLoaded);
    connect(this, &MainWindow2::auditUserLogin, title, &TitleBar::setLoginStatus);
    connect(settings, &SettingIni::uiStyleChanged, title, &TitleBar::updateUIStyleMenuState);

    applyModuleVisibility();
    applyMainInterfaceLayout(true);

    const QMap<int, QVariant> userInfo = settings->getUserInfoProperties();
    // The fallback name applies only when the key is absent; a name stored as empty stays empty.
    m_deviceName = userInfo.value(int(UserInfoProperty::DeviceName), QStringLiteral("Camera")).toString();

    ui->fusionGraphics_btn->hide();
    // Must exist before connectCameras, which connects its timeout.
    m_exposureTimer = new QTimer(this);
    ui->exposureProgressBar->hide();

    // Set before setupWatermark starts the timer.
    m_watermarkTimer.setInterval(1000);
    setupWatermark(); // overlay texts from the "watermask" settings, renewed every second

    createMediaFolders();

    // From here on eventFilter sees the events of every object on the window's thread, so it is
    // installed only once the form and the live view exist.
    qApp->installEventFilter(this);

    setupFolderPages();

    setupAuditPlugin(); // plug-in host: title-bar user actions, Tracebook, page-edit options
    createShortcuts(); // hot keys from the "shortcut" settings, the mouse-wheel function
    fillZoomComboBox(0); // zoom box with the camera tab's percentages and the fit modes

    // The thumbnail sidebar may stand on either side. If it is the splitter's first pane, the left
    // hide handler is run, otherwise the right one.
    if (ui->splitter->widget(0) == ui->thumbnailSidebar_widget)
        on_leftHide_btn_clicked();
    else
        on_rightHide_btn_clicked();

    connectCameras();
    scheduleAfterFirstShow(); // the tray icon
}

// The order matters: first whatever could call back into the window is cut off, then settings are
// saved while the form still exists, then the form's record goes, then the threads stop, then the
// plug-ins unload, and the camera libraries shut down after the last thread that could use them.
MainWindow2::~MainWindow2()
{
    // The background start may still be running when the window closes early. Waiting here keeps
    // the libraries from being shut down while they are being started.
    m_sdkStartWatcher.waitForFinished();
    // The settings store is a shared instance that the window does not own, and values are written
    // to it below. A change signal would otherwise run slots of a half-dismantled window. The
    // title bar is a receiver of its own and needs its own disconnect.
    disconnect(SettingIni::instance(), nullptr, this, nullptr);
    disconnect(SettingIni::instance(), nullptr, ui->titleBar, nullptr);
    qApp->removeEventFilter(this);

    saveScanRegion();
    SettingIni::instance()->setBaseProperty(BaseProperty::MainInterfaceLeftPos, m_leftPanelWidth);
    SettingIni::instance()->setBaseProperty(BaseProperty::MainInterfaceRightPos, m_rightPanelWidth);
    // The search ends before the cameras close, and both happen while the control and capture
    // threads can still finish their calls.
    ui->devicePage_widget->stopCameraSearch();
    ui->devicePage_widget->closeAllCameras();
    ui->mesurePage_widget->saveSettings();

    // Anything that reads the form has to run above this line; the later steps find a null
    // pointer.
    delete ui;
    ui = nullptr;

    if (m_cameraPlayThread) {
        // The flag is lowered first because quit, called in stopThread, reaches only a thread's
        // event loop and would not end a running capture loop.
        m_cameraPlayThread->setRunning(false);
        stopThread(m_cameraPlayThread.data(), "CameraThread should be terminated.");
    }
    stopThread(m_workThread.data(), "Work thread should be terminated.");
    stopThread(m_controlThread, "Control thread should be terminated.");
    // Threads left connecting a camera that was closed meanwhile.
    for (const QPointer<QThread> &retired : qAsConst(m_retiredControlThreads)) {
        // The pointer clears itself when a retired thread has already been deleted, so only those
        // still left are stopped here. Deleting a running QThread would abort the program, hence
        // the stop before the delete.
        if (!retired)
            continue;
        stopThread(retired.data(), "Connecting control thread should be terminated.");
        delete retired.data();
    }
    // Capture threads still busy since their camera closed.
    for (const QSharedPointer<CameraPlayThread> &retired : qAsConst(m_retiredCaptureThreads))
        stopThread(retired.data(), "Capture thread should be terminated.");
    // Drops the window's references only after the threads have stopped, as a capture thread may
    // hold the last use of its camera.
    m_retiredCaptureThreads.clear();
    unloadPlugins(); // plug-ins go once the threads have stopped

    // Kept cameras still need their library to close, so they go first. The libraries then stop in
    // the reverse order of their start.
    releaseUnclosedCameras();
    UvcCamera::destroySdk();
    NetCamera::stopNetworkSdk();

    // These three were made without a parent, so nobody else deletes them. A dialog that was not
    // needed is still null, which delete accepts.
    delete m_waitDialog;
    delete m_thumbnailPreview;
    delete m_controlThread;
}

// Asks first and forces later: quit ends the event loop, and a thread still busy after 2 seconds
// is terminated. That is a last resort, since a terminated thread gets no chance to unlock or
// release what it holds. The second wait is needed because terminate may return before the thread
// has ended. Must be called from another thread than the one being stopped.
void MainWindow2::stopThread(QThread *thread, const char *warning)
{
    if (!thread)
        return;
    thread->quit();
    if (!thread->wait(2000)) {
        qWarning("%s", warning);
        thread->terminate();
        thread->wait();
    }
}

void MainWindow2::setupUi() { ui->setupUi(this); }

void MainWindow2::retranslateUi() { ui->retranslateUi(this); }

// Runs in the constructor while the window is hidden, and can be run again to renew the texts. The
// splitter is left alone while hidden, because the constructor sizes it later.
void MainWindow2::applyTranslatedTexts()
{
    struct TextRow
    {
        QAbstractButton *button;
        const char *id;
    };
    // The page buttons show their text, so they get it both as label and as tool tip; the buttons
    // in the table below get a tool tip only.
    for (const TextRow &row : {TextRow{ui->device_tBtn, "id_main_device"}, TextRow{ui->capture_tBtn, "id_main_acquire"},
                               TextRow{ui->mesure_tBtn, "id_main_measure"}, TextRow{ui->label_tBtn, "id_main_annotate"},
                               TextRow{ui->report_tBtn, "id_main_report"}, TextRow{ui->file_tBtn, "id_main_folders"}}) {
        row.button->setText(translated(row.id));
        row.button->setToolTip(translated(row.id));
    }
    const TextRow tips[] = {{ui->openPic_btn, "id_mian_open_picture"}, {ui->openVideo_btn, "id_open_video"},
                            {ui->savePic_btn, "id_save"},               {ui->quickSave_btn, "id_main_quick_save"},
                            {ui->fusionGraphics_btn, "id_main_fusion_graphics"},
                            {ui->contrastView_btn, "id_main_contrast_view"},
                            {ui->cropImage_btn, "id_crop"},             {ui->zoomSub_btn, "id_main_zoom_out"},
                            {ui->zoomAdd_btn, "id_main_zoom_in"},       {ui->AF_btn, "id_main_focus_mode"},
                            {ui->track_btn, "id_main_track"},           {ui->hand_btn, "id_main_select_measuring_object"},
                            {ui->close_btn, "id_main_thumb_close"},     {ui->del_btn, "id_main_thumb_delete"}};
    for (const TextRow &row : tips)
        row.button->setToolTip(translated(row.id));
    ui->label_4->setText(translated("id_main_fps"));
    ui->label_2->setText(translated("id_main_resolution"));
    ui->label_3->setText(translated("id_main_format"));
    ui->photo_btn->setText(translated("id_snap"));
    ui->cPhotos_btn->setText(translated("id_time_lapse"));
    ui->record_btn->setText(translated("id_record"));
    // Texts of another length: the capture row's panel follows them.
    if (isVisible())
        applySplitterSizes();
}

void MainWindow2::connectPages()
{
    MeasureWidget *measure = ui->mesurePage_widget;
    CamSettings *device = ui->devicePage_widget;
    connect(this, &MainWindow2::signalClearMeasureDrawType, measure, &MeasureWidget::slotClearDrawType);
    connect(measure, &MeasureWidget::signaladdNosepieceCalibration, device, &CamSettings::slotaddNosepieceCalibration);
    connect(measure, &MeasureWidget::signalNosepieceSettingsClicked, device, &CamSettings::openNosepieceSettings);
    connect(measure, &MeasureWidget::signalNosepieceSlotClicked, device, &CamSettings::selectNosepieceSlot);
    connect(device, &CamSettings::signalNosepieceUiChanged, measure, &MeasureWidget::onNosepieceUiChanged);
    connect(device, &CamSettings::advWdigetUnlockStateChanged, measure, &MeasureWidget::advWdigetUnlockStateChanged);

    // Called by hand with an empty text before the stored settings are loaded, so that whatever
    // loadSettings restores comes last and stands.
    measure->on_calibrate_comboBox_currentTextChanged(QString());
    measure->loadSettings();
    // The page counts its units from 0 and the window from 1, so unitIndex 0 becomes unit 1. Read
    // after loadSettings, which may change the selection.
    m_currentUnit = measure->measureTabState().unitIndex + 1;
}

void MainWindow2::setupFolderPages()
{
    // The Folders page (index 6) and its file-system model are built when
    // the page is first shown or asked for.
    auto *place = new QWidget(ui->stackedWidget);
    // Appended, so its index follows from the number of pages already in the stack; a page
    // inserted earlier would shift it.
    ui->stackedWidget->addWidget(place);
    m_fileManagerHolder = new PageHolder(place, [this](QStackedWidget *) {
        m_fileManager = new FileManager(this);
        return m_fileManager;
    }, this);
    connect(m_fileManagerHolder, &PageHolder::pageBuilt, this, [this] {
        // The browse tab is made by the first folder picked.
        connect(m_fileManager, &FileManager::folderSelected, this,
                [this](const QString &folder) { thumbnailPreview()->onFolderChanged(folder); });
        // Connected second on purpose of order: slots run in the order of their connection, so the
        // preview has the new folder before onFolderSelected runs.
        connect(m_fileManager, &FileManager::folderSelected, this, &MainWindow2::onFolderSelected);
    });
    // Files dragged onto the tabs (from the browse tab or a file manager) open as a double click does.
    connect(new FileDropOpener(ui->video_tabWidget), &FileDropOpener::filesDropped, this, [this](const QStringList &files) {
        for (const QString &file : files)
            onImageSelected(file);
    });
}

void MainWindow2::saveScanRegion()
{
    // A region without a size was never shown (no camera this run): the
    // stored one is kept rather than replaced by nothing.
    if (m_scanRegion.width <= 0 || m_scanRegion.height <= 0)
        return;
    const CameraResolution &res = m_camInfo.captureCapability.resolution;
    // What is stored is the rectangle after rotateRect has applied the camera's rotation within
    // the capture resolution, not m_scanRegion itself. Code that compares the stored values with
    // the live region has to allow for this.
    const QRect r = rotateRect(m_scanRegion.x, m_scanRegion.y, m_scanRegion.width, m_scanRegion.height,
                               m_camInfo.rotate, res.width, res.height);
    SettingIni *store = SettingIni::instance();
    store->setScanRegionProperty(ScanRegionProperty::ScanEnable, m_scanRegion.enable);
    store->setScanRegionProperty(ScanRegionProperty::ScanDisplay, m_scanRegion.displayRegion);
    store->setScanRegionProperty(ScanRegionProperty::ScanX, r.x());
    store->setScanRegionProperty(ScanRegionProperty::ScanY, r.y());
    store->setScanRegionProperty(ScanRegionProperty::ScanWidth, r.width());
    store->setScanRegionProperty(ScanRegionProperty::ScanHeight, r.height());
}

// The connections are made together with the dialog, so repeated calls neither duplicate them nor
// build a second dialog. The returned reference stays valid as long as the window keeps the
// dialog.
CloseAppDialog &MainWindow2::closeAppDialog()
{
    if (!m_closeAppDialog) {
        m_closeAppDialog = std::make_unique<CloseAppDialog>(nullptr, CloseAppDialog::TrayIconLater);
        connect(m_closeAppDialog.get(), &CloseAppDialog::signalMenuTriggered, this, &MainWindow2::onMenuTriggered);
        connect(m_closeAppDialog.get(), &CloseAppDialog::signalIconActivated, this, &MainWindow2::onIconActivated);
    }
    return *m_closeAppDialog;
}

// Has no parent, so the destructor deletes it. Callers must not keep or delete the pointer
// themselves.
WaitDialog *MainWindow2::waitDialog()
{
    if (!m_waitDialog)
        m_waitDialog = new WaitDialog(nullptr);
    return m_waitDialog;
}

ImageThumbnailPreview *MainWindow2::thumbnailPreview()
{
    if (!m_thumbnailPreview) {
        m_thumbnailPreview = new ImageThumbnailPreview(nullptr);
        connect(m_thumbnailPreview, &ImageThumbnailPreview::imageDoubleClicked, this, &MainWindow2::onImageSelected);
    }
    return m_thumbnailPreview;
}

bool MainWindow2::ensureSettingDatabase()
{
    if (!m_settingDatabaseTried) {
        // Set before the attempt, because a failure shows a message box that runs its own event
        // loop. A call arriving meanwhile gets false and does not start a second attempt. The
        // outcome then holds for the whole run: a failed database is not tried again until the
        // next start.
        m_settingDatabaseTried = true;
        m_settingDatabaseOpen = createSettingDatabase(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/setting.db"));
    }
    return m_settingDatabaseOpen;
}

bool MainWindow2::createSettingDatabase(const QString &path)
{
    SettingDB *db = SettingDB::instance();
    // An existing file is opened without checking its table and is not removed on failure, so user
    // data is not lost to a passing error. Only a file made by this call is taken away again.
    if (QFile::exists(path)) {
        db->setDatabaseName(path);
        return db->open();
    }
    db->createDatabase(path);
    db->setDatabaseName(path);
    if (db->open() && db->createCameraTable())
        return true;
    // A new file without its table would stay empty for good: take it away
    // so that the next start creates it again.
    db->close();
    // Also true when no file was ever created. The database is closed beforehand because Windows
    // does not delete a file that is open.
    const bool removed = !QFile::exists(path) || QFile::remove(path);
    qWarning().noquote() << "Settings database" << path << "could not be created"
                         << (removed ? "and was removed" : "and could not be removed");
    QMessageBox box(QMessageBox::Question, QString(), translated("id_open_fail"));
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
    return false;
}

void MainWindow2::createMediaFolders()
{
    const QStandardPaths::StandardLocation locations[] = {QStandardPaths::PicturesLocation,
                                                          QStandardPaths::MoviesLocation,
                                                          QStandardPaths::DocumentsLocation};
    // For an application named App this gives folders such as Pictures/App. Existing ones are left
    // as they are, and mkpath also creates missing parents. The names follow the display name, so
    // changing it leads to new folders.
    for (QStandardPaths::StandardLocation location : locations) {
        const QString folder = QStandardPaths::writableLocation(location) + QLatin1Char('/')
                               + QGuiApplication::applicationDisplayName();
        if (!QDir(folder).exists())
            QDir().mkpath(folder);
    }
}

QTabWidget *MainWindow2::videoTabWidget() const { return ui->video_tabWidget; }

VideoWidget *MainWindow2::currentVideoWidget() const
{
    QWidget *page = ui->video_tabWidget->currentWidget();
    // Null for a page of another class, such as a report editor, and also when there is no current
    // page.
    auto *view = qobject_cast<VideoWidget *>(page);
    if (!view)
        return nullptr;
    // A view without the property reads as 0 and so counts as a camera tab. Kind 2, the comparison
    // tab, is left out, so callers get null there although the page is a VideoWidget.
    const int kind = page->property("OpenVideoWidgetType").toInt();
    return (kind == 0 || kind == 1 || kind == 3) ? view : nullptr;
}




#include "moc_MainWindow2.cpp"
