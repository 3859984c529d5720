// Snap, continuous and timed shots of the main window: the countdowns, the
// request of a picture from the capture thread (or the current frame of a
// player tab), the picture's name from the capture settings, the save
// dialog and the saving, continuous shooting, and the photo and time-lapse
// settings dialogs. A failed save is told to the user, adds no thumbnail
// row and stops a series.
#include "mainwindow/MainWindow2.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QtDebug>

#include "camsettings/CamSettings.h"
#include "files/BurstModeSettings.h"
#include "files/PhotoSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/Utilities.h"
#include "foundation/VisionExtras.h"
#include "mainwindow/CountdownText.h"
#include "mainwindow/ScanCodeLabel.h"
#include "foundation/ShellText.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/WaitDialog.h"
#include "video/CameraPlayThread.h"
#include "frame/VideoFrameConversions.h"
#include "view/VideoPlayWidget.h"
#include "view/VideoWidget.h"

using ShellText::translated;
using ShellText::timeMs;

namespace {

// If the store writes nothing, the QVariant stays invalid and reads as false, 0 or an empty
// string.
QVariant snapSetting(SnapProperty p)
{
    QVariant value;
    SettingIni::instance()->getSnapProperty(p, value);
    return value;
}

// A missing key also gives an invalid QVariant. An interval or number that was never set therefore
// reads as 0, which startContinuousShooting refuses.
QVariant burstSetting(BurstModeProperty p)
{
    return SettingIni::instance()->getBurstModeProperties().value(int(p));
}

} // namespace

// Shows a warning unless one with the same title and text is already open. The detail isn't
// compared, so a series failing on different paths still opens a single box, with the first path
// in it.
void MainWindow2::showWarningBoxOnce(const QString &title, const QString &text, const QString &detail)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *open = qobject_cast<QMessageBox *>(w);
        if (open && open->isVisible() && open->windowTitle() == title && open->text() == text)
            return;
    }
    // Not modal: a camera that goes away or a series that fails must not
    // stop the window.
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton, this);
    box->setInformativeText(detail);
    box->addButton(translated("id_ok"), QMessageBox::AcceptRole);
    // Nobody keeps a pointer to the box; it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// Also clears the status text, which would otherwise keep showing the last countdown value. A null
// timer is accepted.
void MainWindow2::stopCountdown(QTimer *timer)
{
    if (!timer)
        return;
    timer->stop();
    ui->info_lab->clear();
}

// One button starts a picture, starts a countdown or cancels a running one, depending on the
// settings and the timer.
void MainWindow2::on_photo_btn_clicked()
{
    if (!m_cameraPlayThread)
        return;
    // In this mode the name needs a code beforehand. simplified() trims it and collapses white
    // space, so a code made only of blanks counts as missing.
    if (m_drawProperties.value(int(DrawProperty::SaveType)).toInt() == 0) {
        m_snap->fileName().setPendingCode(m_snap->fileName().pendingCode().simplified());
        if (m_snap->fileName().pendingCode().isEmpty()) {
            QMessageBox box(QMessageBox::Warning, translated("id_barcode_mode"), translated("id_barcode_mode_warning"));
            box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
            box.exec();
            return;
        }
    }
    // A press during the countdown cancels it and takes no picture.
    if (m_snap->timedPhotoTimer()->isActive()) {
        stopCountdown(m_snap->timedPhotoTimer());
        return;
    }
    if (snapSetting(SnapProperty::EnableTiming).toBool()) {
        m_snap->startPhotoCountdown(timeMs(snapSetting(SnapProperty::RemainingTime)));
        return;
    }
    takePhoto();
}

// Shows the time left, then counts down; photoCountdownTick() returning true ends the countdown.
void MainWindow2::onTimedPhotoTick()
{
    ui->info_lab->setText(countdownText("id_start_photo_after", m_snap->photoCountdownMs()));
    if (m_snap->photoCountdownTick()) {
        // The timer must stop first: takePhoto can open a modal box, whose event loop would let a
        // running timer tick again.
        stopCountdown(m_snap->timedPhotoTimer());
        takePhoto();
    }
}

// Only requests the picture when it comes from the camera; onRecvVideoFrameForTakingPhoto carries
// on when the frame arrives. A player tab has its frame at hand and calls that method directly,
// without wait dialog or locked buttons.
void MainWindow2::takePhoto()
{
    if (isVideoPlayerTabCurrent()) {
        // The player's current frame is the picture (none before the first).
        VideoFrame frame;
        if (auto *player = qobject_cast<VideoPlayWidget *>(currentTabView()))
            player->getCurrentFrame(frame);
        onRecvVideoFrameForTakingPhoto(frame);
        return;
    }
    if (!m_cameraPlayThread)
        return;
    CamSettings *device = ui->devicePage_widget;
    const bool sameRes = device->isPhotoResSameAsPreview();
    const int saveGraphics = m_drawProperties.value(int(DrawProperty::SaveGraphics)).toInt();
    QVariant fuse;
    SettingIni::instance()->getWatermarkProperty(WatermarkProperty::FuseToPic, fuse);
    // With different sizes showPhotoInNewTab doesn't draw the view's shapes on the picture, so the
    // user is warned when such content is expected. mismatchWarned() keeps the warning from coming
    // back with every shot of a series.
    if (!sameRes && (saveGraphics != 1 || m_ffcEnabled || fuse.toBool()) && !m_snap->mismatchWarned()) {
        QMessageBox box(QMessageBox::Warning, translated("id_resolution_mismatch"), translated("id_resolution_mismatch_warning"));
        box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
        box.exec();
        m_snap->setMismatchWarned();
    }
    // Everything locked from here on is released by finishTakingPhoto, so each way out of the
    // receiving method has to call it.
    waitDialog()->setText(translated("id_taking_photo"));
    waitDialog()->show();
    ui->photo_btn->setEnabled(false);
    ui->cPhotos_btn->setEnabled(false);
    ui->record_btn->setEnabled(false);
    m_snap->setTakingPhoto(true);

    const CameraResolution photoRes = device->currentPhotoResolution();
    const CameraResolution captureRes = device->captureResolution();
    // Remembered for the receiving method, which compares the delivered frame with it and may
    // scale to it.
    m_snap->setOutputResolution(captureRes);
    qDebug() << "Photo resolution - width:" << captureRes.width;
    qDebug() << "Photo resolution - height:" << captureRes.height;
    // The watermark frame is requested by its own signal, and only when photo and preview sizes
    // agree; otherwise the normal request below is used.
    if (fuse.toBool() && sameRes) {
        Q_EMIT getWatermarkFrame();
        return;
    }
    // Never asks for more than the photo resolution in either dimension. With a capture size of
    // 4000x3000 and a photo size of 2000x1500 the request is 2000x1500, and the receiver can scale
    // it up; a capture size of 1000x750 is requested as it is.
    const bool larger = captureRes.width > photoRes.width || captureRes.height > photoRes.height;
    Q_EMIT getVideoFrameForTakingPhoto(larger ? photoRes : captureRes);
}

// Turns the frame into the final image, settles the scanned code, then saves it or opens it in a
// tab. An empty frame is only logged, but the buttons still come back.
void MainWindow2::onRecvVideoFrameForTakingPhoto(VideoFrame frame)
{
    m_snap->setTakingPhoto(false);
    const bool sameRes = ui->devicePage_widget->isPhotoResSameAsPreview();
    if (frame.width() > 0 && frame.height() > 0) {
        QImage image = videoFrameToQImage(frame);
        qDebug() << "Original image resolution " << image.size();
        const CameraResolution output = m_snap->outputResolution();
        QSize target(output.width, output.height);
        // The stored size is that of the unrotated picture. For a quarter turn 4000x3000 becomes
        // 3000x4000; otherwise the scaling below would distort the image.
        if (m_camInfo.rotate == 90 || m_camInfo.rotate == 270)
            target.transpose();
        // Scaling happens before the code search, so the scan region is checked against the scaled
        // image.
        if (target.isValid() && target != image.size()
            && snapSetting(SnapProperty::SuperResolutionEnabled).toBool()) {
            qDebug() << "img scaled m_outputPhotoRes" << target.width() << target.height();
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        const int saveType = SettingIni::instance()->getDrawProperties().value(int(DrawProperty::SaveType)).toInt();
        if (saveType & 8) {
            // The picture names itself by the code it shows.
            // (Without the vision library no code is found: the warning below.)
            VisionExtras *scanner = visionExtras();
            const QRect scan(m_scanRegion.x, m_scanRegion.y, m_scanRegion.width, m_scanRegion.height);
            QString code;
            // The region is used only if it is enabled, the sizes agree and it lies completely
            // inside the image. In all other cases the whole picture is searched.
            if (scanner && m_scanRegion.enable && sameRes && image.rect().contains(scan)) {
                qDebug() << "getSacanDataFromImg";
                code = scanner->detectQrCode(image.copy(scan));
            } else if (scanner) {
                code = scanner->detectQrCode(image);
            }
            // Stored before the picture is named or drawn on. An empty result is passed on too, so
            // this picture doesn't go out under the code of the one before.
            m_snap->fileName().setPendingCode(code);
            if (code.isEmpty()) {
                // This early return skips the call at the end, so the wait dialog and the buttons
                // are released here, before the warning shows.
                finishTakingPhoto();
                showWarningBoxOnce(translated("id_scanning_error"), translated("id_scanning_result_error"));
                return;
            }
        }
        QPixmap pixmap = QPixmap::fromImage(image);
        if (snapSetting(SnapProperty::SaveScanResult).toBool() && !m_snap->fileName().pendingCode().isEmpty())
            drawScanCode(pixmap, m_snap->fileName().pendingCode());
        // Both ways get the same pixmap, with the scanned code already drawn on it if that setting
        // is on.
        if (m_drawProperties.value(int(DrawProperty::AutoSaveImage)).toBool())
            savePhoto(pixmap);
        else
            showPhotoInNewTab(pixmap, sameRes);
    } else {
        qWarning("No picture came from the camera");
    }
    finishTakingPhoto();
}

// Opens the picture as an unsaved image tab. saveGraphics decides what happens to the shapes: for
// 0 they are copied as layers that stay separate from the picture, for other values only the
// drawing on the pixmap applies. Both need equal photo and preview sizes.
void MainWindow2::showPhotoInNewTab(QPixmap pixmap, bool sameRes)
{
    const int saveGraphics = m_drawProperties.value(int(DrawProperty::SaveGraphics)).toInt();
    VideoWidget *source = snapSourceView();
    if (sameRes)
        source->drawGraphicsOnPixmap(pixmap, saveGraphics == 2);
    const bool series = m_snap->seriesRunning();
    // The open tabs are checked as well, because earlier pictures may still be waiting there
    // without a file.
    const QString name = m_snap->fileName().compose(series, [this](const QString &n) { return isTabFileNameTaken(n); });
    if (name.isEmpty())
        return;
    auto *view = new VideoWidget(ui->video_tabWidget, false);
    view->setModified(true);
    // The star marks the tab as unsaved; saveTab removes it again when it builds a path from the
    // title.
    if (!addViewTab(view, QFileInfo(name).fileName() + QLatin1Char('*'), ImageTabKind)) {
        // The series stops and its button says so.
        if (ui->cPhotos_btn->isChecked())
            ui->cPhotos_btn->setChecked(false);
        else
            on_cPhotos_btn_toggled(false);
        // The tab widget didn't take the view as a page, so it is deleted here.
        delete view;
        showWarningOnce(this, translated("id_warning"), translated("id_warning_insufficient_memory_close"));
        return;
    }
    // The live view is the calibration source of the new tab.
    const auto copyCalibration = [this, view] {
        view->setScaleRatio(m_liveView->scaleRatio());
        view->setCalibrationSyncFlag(true);
        view->setCalibration(m_liveView->calibration(), false);
    };
    if (saveGraphics == 0 && sameRes) {
        QByteArray layers;
        source->layersToJson(layers);
        // Both branches set the image first and the calibration second. The layers come last, onto
        // a view that already has both.
        view->setImage(pixmap, false);
        copyCalibration();
        view->loadGraphics(QString::fromUtf8(layers));
    } else {
        view->setImage(pixmap, false);
        copyCalibration();
    }
    view->loadImageMetadata();
    // If the scale isn't to be merged into the picture, the tab gets its own, with the style and
    // position of the live view's.
    if (!m_drawProperties.value(int(DrawProperty::MeasureScaleFuseToPic)).toBool()) {
        view->setMeasureScaleStyle(m_liveView->measureScaleProperties());
        view->moveMeasureScale(m_liveView->measureScalePoints());
    }
    syncMeasurePageToTab(view);
}

// Undoes what takePhoto locked. It also runs after player shots, where nothing was locked.
void MainWindow2::finishTakingPhoto()
{
    // The member is tested directly because a player shot doesn't open the wait dialog, so there
    // may be none yet.
    if (m_waitDialog)
        m_waitDialog->hide();
    ui->photo_btn->setEnabled(true);
    // While the camera is paused, single photos stay possible but series and recording remain
    // disabled. Without a camera thread nothing counts as paused.
    const bool paused = m_cameraPlayThread && m_cameraPlayThread->isPaused();
    ui->cPhotos_btn->setEnabled(!paused);
    ui->record_btn->setEnabled(!paused);
    // In front again, with its open dialogs still in front of it.
    m_dialogStacking->raiseMainWindow();
    activateWindow();
}

// The view the picture comes from: the player on a player tab, otherwise the live view, whichever
// tab is in front.
VideoWidget *MainWindow2::snapSourceView() const
{
    return isVideoPlayerTabCurrent() ? currentTabView() : m_liveView;
}

// The view that writes the picture. On a contrast page that is the view it was taken from, on
// other pages the current one. It can be null, which savePhoto checks.
VideoWidget *MainWindow2::snapTargetView() const
{
    QWidget *page = ui->video_tabWidget->currentWidget();
    if (page && page->property("OpenVideoWidgetType").toInt() == ContrastTabKind)
        return snapSourceView();
    return currentTabView();
}

// Saves a picture without opening a tab. The thumbnail row and the report come last, after a
// successful write.
void MainWindow2::savePhoto(const QPixmap &pixmap)
{
    VideoWidget *view = snapTargetView();
    if (!view) {
        qWarning("Picture not saved: the current page shows no picture view");
        return;
    }
    // The window keys its settings by int, while the view wants the enum, so the map is rebuilt.
    // It is handed over before saveImage, which draws by these settings.
    QMap<DrawProperty, QVariant> drawSettings;
    for (auto it = m_drawProperties.cbegin(); it != m_drawProperties.cend(); ++it)
        drawSettings.insert(static_cast<DrawProperty>(it.key()), it.value());
    view->setDrawSettings(drawSettings);
    const bool series = m_snap->seriesRunning();
    QString name = m_snap->fileName().compose(series, [this](const QString &n) { return isTabFileNameTaken(n); });
    // Checked right after compose, and before the rename dialog or mkpath, so a refused name
    // creates no folder. The detail shows the code, which is what the user can correct.
    if (m_snap->fileName().nameLeftFolder()) {
        qWarning("Picture not saved: its name leaves the picture folder");
        showWarningBoxOnce(translated("id_warning"), translated("id_save_failed"), m_snap->fileName().pendingCode());
        return;
    }
    // The composed name is only a proposal here; cancelling drops the picture without a warning.
    if (snapSetting(SnapProperty::ShowRenameDialog).toBool()) {
        name = askPictureFileName(name);
        if (name.isEmpty())
            return;
    }
    if (name.isEmpty())
        return;
    QDir().mkpath(QFileInfo(name).absolutePath());
    // The view writes the picture (atomically), with its shapes and scale
    // bar as the drawing settings say.
    const bool saved = view->saveImage(name, pixmap);
    const QString error = view->lastSaveError();
    qDebug().noquote() << "Save pic, ret=" << saved << ", path=" << name;
    if (!saved) {
        // The user learns of it once, no row is listed, a series stops.
        qWarning().noquote() << "Picture could not be saved:" << name << error;
        // Unchecking the button runs its toggled slot, which stops the series timer; otherwise
        // each further shot could fail the same way.
        if (ui->cPhotos_btn->isChecked())
            ui->cPhotos_btn->setChecked(false);
        showWarningBoxOnce(translated("id_warning"), translated("id_save_failed"), name + QStringLiteral("\n") + error);
        return;
    }
    slotInsertThumbnailImageListItem(name);
    reportSavedPicture(name);
}

// Asks for a file name and remembers the folder for next time. An empty return means cancelled,
// and the remembered folder is then unchanged.
QString MainWindow2::askPictureFileName(const QString &proposed)
{
    // The preselected filter follows the proposed name, so "a.jpg" gives ".jpg". Without a
    // proposal the format setting decides.
    const QString extension = proposed.isEmpty()
                                  ? photoExtension(m_drawProperties.value(int(DrawProperty::PhotoFormat)).toInt())
                                  : QLatin1Char('.') + QFileInfo(proposed).suffix();
    QString selected = translated("id_file_filter_images_with_suffix").arg(extension);
    const QString chosen = getSaveFileName(this, translated("id_save_file"), proposed.isEmpty() ? m_lastSaveFolder : proposed,
                                           translated("id_file_filter_images"), &selected);
    if (chosen.isEmpty())
        return QString();
    qDebug().noquote() << "getPicSaveFile, path=" << chosen;
    // The folder is proposed again without today's sub-folder.
    const QString subFolder = QDateTime::currentDateTime().toString(snapSetting(SnapProperty::SubFolder).toString());
    QString folder = QFileInfo(chosen).absolutePath();
    if (!subFolder.isEmpty())
        folder.remove(subFolder);
    // Removing the sub-folder leaves a slash at the end. The size test keeps the root "/" from
    // becoming empty.
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    m_lastSaveFolder = folder;
    SettingIni::instance()->setBaseProperty(BaseProperty::SaveImgPath, m_lastSaveFolder);
    return chosen;
}

void MainWindow2::on_photoSettings_btn_clicked()
{
    refreshUiPermissions();
    // The dialog is created once and reused. Connecting inside this block keeps the slot from
    // running several times per change.
    if (!m_photoSettings) {
        m_photoSettings = new PhotoSettings(this);
        connect(m_photoSettings, &PhotoSettings::signalScanRegionDisplayChanged, this,
                &MainWindow2::onScanRegionDisplayChanged);
    }
    // Set on every opening, since the reused dialog would otherwise show the state of its last
    // use.
    m_photoSettings->setLiveOptionsVisible(m_photoAdvancedVisible);
    // Captures advance the digit count and the starting number meanwhile.
    m_photoSettings->refreshAutoIndex();
    m_photoSettings->exec();
}

void MainWindow2::on_burstModeSettings_btn_clicked()
{
    if (!m_burstModeSettings)
        m_burstModeSettings = new BurstModeSettings(this);
    m_burstModeSettings->exec();
}

// Only switching the starting number off matters here; it makes the file naming scan again.
void MainWindow2::onSnapPropertyChanged(SnapProperty property, QVariant value)
{
    if (property == SnapProperty::EnableSnapStartingNumber && !value.toBool())
        m_snap->fileName().setRescan();
}

// Takes a picture only with a camera running and a contrast page in front; the request is ignored
// otherwise.
void MainWindow2::onContrastViewSnap()
{
    QWidget *page = ui->video_tabWidget->currentWidget();
    if (m_cameraPlayThread && page && page->property("OpenVideoWidgetType").toInt() == ContrastTabKind)
        on_photo_btn_clicked();
}

// The button state drives the series: down starts the countdown or the shooting, up stops
// whichever timer is running. The notice appears only if a timer was still active, so code that
// stops the timer before releasing the button causes no message.
void MainWindow2::on_cPhotos_btn_toggled(bool checked)
{
    auto stoppedBox = [this] { showPassingNotice(translated("id_stop_continuous")); };
    if (!checked) {
        if (m_snap->timedContinuousTimer()->isActive()) {
            stopCountdown(m_snap->timedContinuousTimer());
            stoppedBox();
        }
        if (m_snap->continuousTimer()->isActive()) {
            stopCountdown(m_snap->continuousTimer());
            stoppedBox();
        }
        return;
    }
    // With timing enabled the first shot waits for the countdown, and onTimedContinuousTick then
    // starts the series.
    if (burstSetting(BurstModeProperty::EnableTiming).toBool() && !m_snap->timedContinuousTimer()->isActive()) {
        m_snap->startSeriesCountdown(timeMs(burstSetting(BurstModeProperty::RemainingTime)));
        return;
    }
    startContinuousShooting();
}

void MainWindow2::onTimedContinuousTick()
{
    ui->info_lab->setText(countdownText("id_start_continuous_after", m_snap->seriesCountdownMs()));
    if (m_snap->seriesCountdownTick()) {
        // Stopped before the start, because startContinuousShooting may open a modal box during
        // which the timer would go on ticking.
        stopCountdown(m_snap->timedContinuousTimer());
        startContinuousShooting();
    }
}

void MainWindow2::startContinuousShooting()
{
    const int interval = burstSetting(BurstModeProperty::Interval).toInt();
    const int number = burstSetting(BurstModeProperty::Number).toInt();
    // An interval of 0 with 5 pictures is refused, as is a number of 0. No timer has been started
    // by then, so releasing the button brings no stop notice.
    if (interval < 1 || number < 1) {
        qDebug() << "Interval or number should more than zero";
        QMessageBox box(QMessageBox::Warning, translated("id_warning"), translated("id_interval_error"));
        box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
        box.exec();
        ui->cPhotos_btn->setChecked(false);
        return;
    }
    m_snap->startSeries(interval, number);
    qDebug().nospace() << "on_continuousShooting_btn_clicked: number=" << number << ", interval=" << interval;
}

// Runs on each tick of the series. A tick may take a picture, only refresh the status line, or
// find the series done.
void MainWindow2::onContinuousTick()
{
    const SnapController::SeriesStep step = m_snap->seriesTick();
    if (step != SnapController::SeriesStep::Done) {
        if (step == SnapController::SeriesStep::Shoot) {
            takePhoto();
            // Counts the request, not the result: a camera picture arrives later, and an empty
            // frame still uses up one shot.
            m_snap->countSeriesShot();
        }
        // Asked again because takePhoto may have ended the series: on a player tab a failed save
        // unchecks the button before the call returns. Writing the text then would fill the status
        // line that was just cleared.
        if (m_snap->seriesRunning())
            ui->info_lab->setText(translated("id_continuous_countdown")
                                      .arg(m_snap->seriesSecondsLeft())
                                      .arg(m_snap->seriesTaken())
                                      .arg(m_snap->seriesNumber()));
        return;
    }
    // The timer stops before the button is released. In the other order the toggled slot would
    // find it active and announce a stop in addition to the notice that the series is done.
    stopCountdown(m_snap->continuousTimer());
    ui->cPhotos_btn->setChecked(false);
    showPassingNotice(translated("id_continuous_done").arg(m_snap->seriesNumber()));
}

// Shows a message that neither blocks the window nor takes the focus, and deletes itself when
// closed. Unlike showWarningBoxOnce it doesn't look for an open box with the same text.
void MainWindow2::showPassingNotice(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, translated("id_info"), text, QMessageBox::NoButton, this);
    box->addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setModal(false);
    box->show();
}

void MainWindow2::onCPhotosBtnToggled()
{
    // toggle() works on a disabled button too, so the test is needed to keep a series from being
    // started or stopped while a picture is being taken or the camera is paused.
    if (ui->cPhotos_btn->isEnabled())
        ui->cPhotos_btn->toggle();
}
