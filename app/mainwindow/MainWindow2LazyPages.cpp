// The pages the window does not show at start (acquisition, annotation,
// report and the form's folder page) are built when first selected or
// first asked for, after the window is on the screen. Each is given then
// what the constructor used to give it, and connected then; the device
// page's and the window's signals to the acquisition page go through its
// accessor, so that a state change the page would have received builds it
// rather than being lost.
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

    // Requests and state for the acquisition page: they build it.
    CamSettings *device = ui->devicePage_widget;
    connectToCapturePage(this, this, &MainWindow2::stopStitch, &CapturePage::onStopStitch);
    connectToCapturePage(this, this, &MainWindow2::stopFusion, &CapturePage::onStopFusion);
    connectToCapturePage(this, this, &MainWindow2::sendColorCompositeImages, &CapturePage::onRecvColorCompositeImages);
    connectToCapturePage(this, this, &MainWindow2::stopColorComposite, &CapturePage::onStopColorComposite);
    connectToCapturePage(this, this, &MainWindow2::signalResolutionUpdated, &CapturePage::onResolutionChanged);
    connectToCapturePage(this, this, &MainWindow2::sendStaticStitchImages, &CapturePage::onRecvStaticStitchImages);
    connectToCapturePage(this, this, &MainWindow2::sendStaticFusionImages, &CapturePage::onRecvStaticFusionImages);
    connectToCapturePage(this, this, &MainWindow2::stopCount, &CapturePage::onStopCount);
    connectToCapturePage(this, this, &MainWindow2::sendCountImages, &CapturePage::onRecvCountImages);
    connectToCapturePage(this, device, &CamSettings::sendCameraFocusValue, &CapturePage::onRecvFocusValue);
    connectToCapturePage(this, device, &CamSettings::setBlackBalanceRedValue, &CapturePage::onSetPrevVideoBlackBalanceR);
    connectToCapturePage(this, device, &CamSettings::setBlackBalanceGreenValue,
                         &CapturePage::onSetPrevVideoBlackBalanceG);
    connectToCapturePage(this, device, &CamSettings::setBlackBalanceBlueValue,
                         &CapturePage::onSetPrevVideoBlackBalanceB);
    connectToCapturePage(this, device, &CamSettings::setNegativeStatus, &CapturePage::onSetPrevVideoNegative);
    connectToCapturePage(this, device, &CamSettings::setFFCStatus, &CapturePage::onSetPrevVideoFFCStatus);
    connectToCapturePage(this, device, &CamSettings::setFFCAverageFrame, &CapturePage::onSetPrevVideoFFCAverageFrame);
    connectToCapturePage(this, device, &CamSettings::setHistogramStatus, &CapturePage::onSetPrevVideoHistogramStatus);
    connectToCapturePage(this, device, &CamSettings::setHistogramBoundaries,
                         &CapturePage::setPrevVideoHistogramBoundaries);
    connectToCapturePage(this, device, &CamSettings::setDye, &CapturePage::onSetPrevVideoDye);
}

CapturePage *MainWindow2::capturePage() { return static_cast<CapturePage *>(m_capturePageHolder->page()); }
LabelWidget *MainWindow2::labelPage() { return static_cast<LabelWidget *>(m_labelPageHolder->page()); }
ReportWidget *MainWindow2::reportPage() { return static_cast<ReportWidget *>(m_reportPageHolder->page()); }
FileManager *MainWindow2::formFolderPage() { return static_cast<FileManager *>(m_formFolderPageHolder->page()); }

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
