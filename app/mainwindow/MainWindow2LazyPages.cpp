// The pages the window does not show at start (acquisition, annotation,
// report, the Folders page and the form's folder page) are built when first
// selected or first asked for, after the window is on the screen. Each is
// given then what the constructor used to give it, and connected then. The
// states the device panel, the camera opening and the window send to the
// acquisition page wait, the last of each kind, until the page is built (a
// camera's frames then reach its previews only once it exists); its
// answers and stop requests build it.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "files/FileManager.h"
#include "mainwindow/CameraTabConnections.h"
#include "mainwindow/LabelWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PageHolder.h"
#include "processing/CapturePage.h"
#include "reports/ReportWidget.h"
#include "view/VideoWidget.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace {

// sender's signal → slot of the acquisition page, built when the signal
// first fires.
template <typename Sender, typename... SignalArgs, typename... SlotArgs>
void connectToCapturePage(MainWindow2 *window, Sender *sender, void (Sender::*signal)(SignalArgs...),
                          void (CapturePage::*slot)(SlotArgs...))
{
    QObject::connect(sender, signal, window,
                     [window, slot](SignalArgs... args) { (window->capturePage()->*slot)(args...); });
}

// sender's signal → slot of the acquisition page when it exists; else the
// last arguments wait under key for the page to be built.
template <typename Sender, typename... SignalArgs, typename... SlotArgs>
void keepForCapturePage(MainWindow2 *window, const char *key, Sender *sender,
                        void (Sender::*signal)(SignalArgs...), void (CapturePage::*slot)(SlotArgs...),
                        void (MainWindow2::*apply)(const char *, std::function<void(CapturePage *)>))
{
    QObject::connect(sender, signal, window, [window, key, slot, apply](SignalArgs... args) {
        (window->*apply)(key, [slot, args...](CapturePage *page) { (page->*slot)(args...); });
    });
}

} // namespace

void MainWindow2::setupPageHolders()
{
    m_capturePageHolder = new PageHolder(ui->capturePage_place,
                                         [this](QStackedWidget *stack) { return buildCapturePage(stack); }, this);
    m_labelPageHolder = new PageHolder(ui->labelPage_place,
                                       [](QStackedWidget *stack) { return new LabelWidget(stack); }, this);
    m_reportPageHolder = new PageHolder(ui->reportPage_place,
                                        [](QStackedWidget *stack) { return new ReportWidget(stack); }, this);
    m_formFolderPageHolder = new PageHolder(ui->fileManager_place,
                                            [](QStackedWidget *stack) { return new FileManager(stack); }, this);
    connect(m_capturePageHolder, &PageHolder::pageBuilt, this,
            [this](QWidget *page) { connectCapturePage(static_cast<CapturePage *>(page)); });
    connect(m_labelPageHolder, &PageHolder::pageBuilt, this,
            [this](QWidget *page) { connectLabelPage(static_cast<LabelWidget *>(page)); });
    connect(m_reportPageHolder, &PageHolder::pageBuilt, this,
            [this](QWidget *page) { connectReportPage(static_cast<ReportWidget *>(page)); });

    // Answers and stop requests build the acquisition page; states wait for it.
    connectToCapturePage(this, this, &MainWindow2::stopStitch, &CapturePage::onStopStitch);
    connectToCapturePage(this, this, &MainWindow2::stopFusion, &CapturePage::onStopFusion);
    connectToCapturePage(this, this, &MainWindow2::sendColorCompositeImages, &CapturePage::onRecvColorCompositeImages);
    connectToCapturePage(this, this, &MainWindow2::stopColorComposite, &CapturePage::onStopColorComposite);
    connectToCapturePage(this, this, &MainWindow2::sendStaticStitchImages, &CapturePage::onRecvStaticStitchImages);
    connectToCapturePage(this, this, &MainWindow2::sendStaticFusionImages, &CapturePage::onRecvStaticFusionImages);
    connectToCapturePage(this, this, &MainWindow2::stopCount, &CapturePage::onStopCount);
    connectToCapturePage(this, this, &MainWindow2::sendCountImages, &CapturePage::onRecvCountImages);
    const auto apply = &MainWindow2::applyToCapturePage;
    CamSettings *device = ui->devicePage_widget;
    keepForCapturePage(this, "resolution", this, &MainWindow2::signalResolutionUpdated,
                       &CapturePage::onResolutionChanged, apply);
    keepForCapturePage(this, "focusValue", device, &CamSettings::sendCameraFocusValue, &CapturePage::onRecvFocusValue,
                       apply);
    keepForCapturePage(this, "blackBalanceR", device, &CamSettings::setBlackBalanceRedValue,
                       &CapturePage::onSetPrevVideoBlackBalanceR, apply);
    keepForCapturePage(this, "blackBalanceG", device, &CamSettings::setBlackBalanceGreenValue,
                       &CapturePage::onSetPrevVideoBlackBalanceG, apply);
    keepForCapturePage(this, "blackBalanceB", device, &CamSettings::setBlackBalanceBlueValue,
                       &CapturePage::onSetPrevVideoBlackBalanceB, apply);
    keepForCapturePage(this, "negative", device, &CamSettings::setNegativeStatus,
                       &CapturePage::onSetPrevVideoNegative, apply);
    keepForCapturePage(this, "ffc", device, &CamSettings::setFFCStatus, &CapturePage::onSetPrevVideoFFCStatus, apply);
    keepForCapturePage(this, "ffcFrame", device, &CamSettings::setFFCAverageFrame,
                       &CapturePage::onSetPrevVideoFFCAverageFrame, apply);
    keepForCapturePage(this, "histogram", device, &CamSettings::setHistogramStatus,
                       &CapturePage::onSetPrevVideoHistogramStatus, apply);
    keepForCapturePage(this, "histogramBoundaries", device, &CamSettings::setHistogramBoundaries,
                       &CapturePage::setPrevVideoHistogramBoundaries, apply);
    keepForCapturePage(this, "dye", device, &CamSettings::setDye, &CapturePage::onSetPrevVideoDye, apply);
}

CapturePage *MainWindow2::capturePage() { return static_cast<CapturePage *>(m_capturePageHolder->page()); }
LabelWidget *MainWindow2::labelPage() { return static_cast<LabelWidget *>(m_labelPageHolder->page()); }
ReportWidget *MainWindow2::reportPage() { return static_cast<ReportWidget *>(m_reportPageHolder->page()); }
FileManager *MainWindow2::fileManager() { return static_cast<FileManager *>(m_fileManagerHolder->page()); }
FileManager *MainWindow2::formFolderPage() { return static_cast<FileManager *>(m_formFolderPageHolder->page()); }

void MainWindow2::applyToCapturePage(const char *key, std::function<void(CapturePage *)> call)
{
    if (auto *page = static_cast<CapturePage *>(m_capturePageHolder->builtPage())) {
        call(page);
        return;
    }
    for (auto &pending : m_pendingCapturePageCalls) {
        if (pending.first == key) {
            pending.second = std::move(call);
            return;
        }
    }
    m_pendingCapturePageCalls.emplace_back(QByteArray(key), std::move(call));
}

CapturePage *MainWindow2::buildCapturePage(QWidget *parent)
{
    auto *capture = new CapturePage(parent);
    capture->setWorkThread(m_workThread);
    return capture;
}

void MainWindow2::connectCapturePage(CapturePage *capture)
{
    CamSettings *device = ui->devicePage_widget;
    connect(capture, &CapturePage::changeFocusValue, device, &CamSettings::setManualFocusValue);
    connect(capture, &CapturePage::changeFocusMode, device, &CamSettings::selectFocusMode);
    connect(capture, &CapturePage::setDye, device, &CamSettings::onSetDye);
    connect(capture, &CapturePage::signalGetCellLength, this, &MainWindow2::onGetCellLength);
    connect(capture, &CapturePage::setModeForStitch, this, &MainWindow2::onSetModeForStitch);
    connectResultTabs(capture);
    // The camera tab's rows with the page as a party.
    if (m_liveView)
        m_cameraTabUnconnected << connectCameraTab(m_liveView, true);
    // A logged-in user's permissions decide over the profile the page read.
    if (m_loggedIn)
        capture->applyFunctionTabOptions(m_userPermissions);
    // What it was sent before it existed, in the order first sent.
    const auto pending = std::move(m_pendingCapturePageCalls);
    m_pendingCapturePageCalls.clear();
    for (const auto &call : pending)
        call.second(capture);
}

void MainWindow2::connectLabelPage(LabelWidget *label)
{
    connect(label, &LabelWidget::signalSetDrawMode, this, &MainWindow2::slotSetLabelDrawMode);
    connect(label, &LabelWidget::signalDrawChange, this, &MainWindow2::slotDrawChange);
    connect(label, &LabelWidget::signalEnableGridlines, this, &MainWindow2::slotEnableGridlines);
    connect(label, &LabelWidget::signalAuxiliaryLineReset, this, &MainWindow2::slotAuxiliaryLineReset);
    connect(label, &LabelWidget::showWatermarkSettings, this, &MainWindow2::onShowWatermarkSettings);
    connect(this, &MainWindow2::signalClearLabelDrawType, label, &LabelWidget::slotClearDrawType);
}

void MainWindow2::connectReportPage(ReportWidget *report)
{
    report->setMainWindow(this);
    // What a tab change would have told it.
    QTabWidget *tabs = ui->video_tabWidget;
    report->setCurrentTabName(tabs->tabText(tabs->currentIndex()));
    report->on_refresh_btn_clicked();
}
