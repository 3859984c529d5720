// Camera status relays of the main window: frames to the live view, the
// long-exposure progress bar, auto focus, pause, flat-field correction,
// the switch to manual modes for stitching, rotation, the scan region and
// the picture with the live view's shapes burnt in.
#include "mainwindow/MainWindow2.h"

#include <QProgressBar>
#include <QPushButton>

#include "camsettings/CamSettings.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "processing/CapturePage.h"
#include "frame/VideoFrameConversions.h"
#include "view/VideoWidget.h"

namespace {
QString exposureText(double percent, double elapsedS, double totalS)
{
    // Each arg call fills the lowest-numbered marker left in the text, so percent, elapsed seconds
    // and total seconds must stay in this order.
    return TranslationManager::instance()
        ->translate(QStringLiteral("id_exposure_status"))
        .arg(percent, 0, 'f', 1)
        .arg(elapsedS, 0, 'f', 1)
        .arg(totalS, 0, 'f', 1);
}
} // namespace

void MainWindow2::getVideoFrame(VideoFrame frame, int)
{
    m_liveView->relayoutRegions(frame);
}

void MainWindow2::updateExposure(double time)
{
    // The time is in milliseconds, and exactly 3000 still counts as short and hides the bar.
    if (time <= 3000.0) {
        ui->exposureProgressBar->hide();
        return;
    }
    ui->exposureProgressBar->show();
    m_exposureTimeMs = time;
    ui->exposureProgressBar->setRange(0, int(time));
    ui->exposureProgressBar->setValue(0);
    m_exposureTimer->stop();
    // The step must equal the timer interval below, because updateProgressBar adds it once per
    // call instead of measuring the time.
    m_exposureStepMs = 100;
    m_exposureElapsedMs = 0;
    m_exposureTimer->start(100);
    ui->exposureProgressBar->setFormat(
        TranslationManager::instance()
            ->translate(QStringLiteral("id_exposure_status"))
            .arg(0)
            .arg(0.0, 0, 'f', 1)
            .arg(time / 1000.0, 0, 'f', 1));
}

void MainWindow2::updateProgressBar()
{
    QProgressBar *bar = ui->exposureProgressBar;
    const int value = bar->value();
    m_exposureElapsedMs += m_exposureStepMs;
    // A full bar is shown for one step before it starts over. With 5000 ms, call 25 gives 2500,
    // shown as 50.0 percent and 2.5 of 5.0 s; call 50 fills the bar and call 51 resets it to 0.
    if (value < bar->maximum()) {
        bar->setValue(std::min(m_exposureElapsedMs, bar->maximum()));
    } else {
        bar->setValue(0);
        m_exposureElapsedMs = 0;
    }
    const int maximum = bar->maximum();
    const double percent = maximum > 0 ? double(bar->value()) / maximum * 100.0 : 0.0;
    bar->setFormat(exposureText(percent, m_exposureElapsedMs / 1000.0, maximum / 1000.0));
}

void MainWindow2::onAFStatusChanged(bool visible, bool autoFocus)
{
    if (!visible) {
        ui->AF_btn->hide();
        ui->AF_btn->setChecked(false);
        return;
    }
    ui->AF_btn->show();
    // A click, unlike setChecked, also runs whatever is connected to the button's clicked signal.
    if (autoFocus)
        ui->AF_btn->click();
}

void MainWindow2::onPauseStatusChanged(bool pause)
{
    ui->cPhotos_btn->setEnabled(!pause);
    ui->record_btn->setEnabled(!pause);
    applyToCapturePage("liveModes", [pause](CapturePage *page) { page->setLiveModesEnabled(!pause, !pause, !pause); });
}

void MainWindow2::onSetFFCStatus(bool enable)
{
    m_ffcEnabled = enable;
    Q_EMIT setFFCStatus(enable);
}

void MainWindow2::onSetModeForStitch(bool start)
{
    // Stopping leaves the three manual modes in place; nothing is switched back here.
    if (!start)
        return;
    CamSettings *device = ui->devicePage_widget;
    device->selectFocusMode(FocusModeManual);
    device->selectExposureMode(ExposureModeManual);
    device->selectWhiteBalanceMode(WbModeManual);
}

void MainWindow2::onRecvVideoRotate(int rotateVal)
{
    m_camInfo.rotate = rotateVal;
}

void MainWindow2::onScanRegionDisplayChanged(bool show)
{
    // Set the flag first: scanRectForImage takes the whole region and its result replaces it.
    // Hiding skips the fitting but still emits, so receivers get the last rectangle with the flag
    // off.
    m_scanRegion.displayRegion = show;
    if (show) {
        const CameraResolution &res = m_camInfo.captureCapability.resolution;
        m_scanRegion = scanRectForImage(m_scanRegion, res.width, res.height);
    }
    Q_EMIT scanRegionStatusChanged(m_scanRegion);
}

void MainWindow2::onScanRegionUpdate(bool enable, int x, int y, int width, int height)
{
    m_scanRegion.enable = enable;
    // Disabling keeps the last rectangle.
    if (!enable)
        return;
    // Rounds down to an even number: 101 becomes 100, 100 stays, and -3 becomes -4.
    auto even = [](int v) { return v - (v & 1); };
    m_scanRegion.x = even(x);
    m_scanRegion.y = even(y);
    m_scanRegion.width = even(width);
    m_scanRegion.height = even(height);
}

void MainWindow2::onSetScreenState()
{
    // Only a window in full screen has one to leave; a click otherwise
    // would enter it.
    if (ui->fullScreen_btn->isChecked())
        ui->fullScreen_btn->click();
}

void MainWindow2::onRecvVideoFrame(VideoFrame frame)
{
    // A photo in progress takes the frame first. A pending graphics request keeps its flag and is
    // served by a later frame.
    if (m_snap->takingPhoto()) {
        onRecvVideoFrameForTakingPhoto(frame);
        return;
    }
    if (!m_fuseGraphicsPending)
        return;
    // Cleared before the work, so that one request gives one picture; further frames are dropped
    // until the next request.
    m_fuseGraphicsPending = false;
    onRecvVideoFrameForFusingGraphics(frame);
}

void MainWindow2::onRecvVideoFrameForFusingGraphics(VideoFrame frame)
{
    QPixmap picture = QPixmap::fromImage(videoFrameToQImage(frame));
    if (picture.isNull()) {
        qWarning("Fused-graphics picture: the rendered frame is empty");
        return;
    }
    m_liveView->drawGraphicsOnPixmap(picture, true);
    showImageInNewTab(picture);
}

void MainWindow2::requestFusedGraphicsFrame()
{
    // The flag goes up before the signal, since a directly connected receiver could deliver the
    // frame before emit returns.
    m_fuseGraphicsPending = true;
    Q_EMIT getWatermarkFrame();
}
