// The main window's share of opening and closing cameras: the capture
// thread and its connections, the open record, the start once the camera's
// state arrived, and the bounded stop with one warning per close reason.
#include "mainwindow/MainWindow2.h"

#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtDebug>

#include <algorithm>
#include <cmath>

#include "camera/NetCamera.h"
#include "camsettings/CamSettings.h"
#include "dialogs/BasicSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/ShellText.h"
#include "measure/MeasureWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PageHolder.h"
#include "mainwindow/UnclosedCameraSaver.h"
#include "processing/CapturePage.h"
#include "reports/ReportWidget.h"
#include "scene/MainScene.h"
#include "video/CameraPlayThread.h"
#include "video/OpenGLVideoWidget.h"
#include "video/RecordingFeed.h"
#include "view/VideoWidget.h"

using ShellText::translated;

namespace {

// The digital zoom factor, (value + 10) / 10. Digital zoom acts only at the
// optical end: below it the factor is 1, whatever value the camera or the
// panel's box keeps. A camera whose digital steps are mapped for the panel
// reports them as its panel value.
double digitalZoomFactor(const CameraInfo &info)
{
    if (info.zoom.value < info.zoom.max)
        return 1.0;
    return ((info.dzoom.uiMapped ? info.dzoom.uiValue : info.dzoom.value) + 10) / 10.0;
}

} // namespace

QString MainWindow2::closeReasonMessageId(CameraCloseReason reason)
{
    static const char *const ids[] = {"id_failed_open_camera",     "id_camera_not_support_system",
                                      "id_unsupported_camera_model", "id_camera_disconnected",
                                      nullptr,                       "id_usb2connection",
                                      "id_camera_disconnected",      "id_high_frame_rate_fail",
                                      "id_switching_high_frame_rate"};
    const int index = int(reason);
    if (index < 0 || index >= int(sizeof(ids) / sizeof(ids[0])) || !ids[index])
        return QString();
    return QLatin1String(ids[index]);
}

bool MainWindow2::stopCameraThread(const QSharedPointer<CameraPlayThread> &thread, const char *warning)
{
    thread->quit();
    if (thread->wait(m_cameraThreadWaitMs))
        return true;
    qWarning("%s", warning);
    // Never terminated: a thread killed inside a library call may leave a
    // lock taken or the heap half changed. It no longer runs its loop and
    // ends when the call returns; until then it keeps itself and its camera.
    m_retiredCaptureThreads.append(thread);
    CameraPlayThread *busy = thread.data();
    connect(
        busy, &QThread::finished, this,
        [this, busy] {
            busy->wait();
            for (int i = 0; i < m_retiredCaptureThreads.size(); ++i) {
                if (m_retiredCaptureThreads.at(i).data() == busy) {
                    m_retiredCaptureThreads.removeAt(i);
                    break;
                }
            }
        },
        Qt::QueuedConnection);
    return false;
}

void MainWindow2::releaseUnclosedCameras()
{
    // The saver has no meta-object of its own: found by name and type.
    const QList<QObject *> children =
        findChildren<QObject *>(QLatin1String(UnclosedCameraSaver::Name), Qt::FindDirectChildrenOnly);
    for (QObject *child : children)
        delete dynamic_cast<UnclosedCameraSaver *>(child);
}

bool MainWindow2::prepareCaptureThread()
{
    if (m_cameraPlayThread) {
        // Bounded like the close: a thread that does not stop in time is
        // terminated instead of hanging the window.
        m_cameraPlayThread->setRunning(false);
        stopCameraThread(m_cameraPlayThread, "Camera open. The previous capture thread did not end in time.");
    }
    m_cameraPlayThread.reset(new CameraPlayThread);
    connectCaptureThread();
    return !m_cameraPlayThread.isNull();
}

void MainWindow2::connectCaptureThread()
{
    CameraPlayThread *thread = m_cameraPlayThread.data();
    CamSettings *device = ui->devicePage_widget;
    connect(thread, &CameraPlayThread::putVideoFrame, this, &MainWindow2::getVideoFrame);
    connect(m_liveView, &VideoWidget::renderDone, thread, &CameraPlayThread::onFrameRendered);
    if (RecordingFeed *feed = RecordingFeed::of(m_liveView->recorder()))
        connect(thread, &CameraPlayThread::sendFrameForRecording, feed, &RecordingFeed::onCameraFrame,
                Qt::DirectConnection);
    connect(thread, &CameraPlayThread::captureSettingsChanged, this, [this](bool changing) {
        ui->photo_btn->setEnabled(!changing);
        const bool paused = m_cameraPlayThread && m_cameraPlayThread->isPaused();
        ui->cPhotos_btn->setEnabled(!changing && !paused);
        ui->record_btn->setEnabled(!changing && !paused);
    });
    connect(thread, &CameraPlayThread::sendFps, ui->fps_label, &QLabel::setText);
    connect(thread, &CameraPlayThread::resolutionChange, this, &MainWindow2::onCaptureResolutionChanged);
    connect(thread, &CameraPlayThread::formatChanged, ui->format_label, &QLabel::setText);
    connect(thread, &CameraPlayThread::CameraCloseForReason, device, &CamSettings::closeCameraForReason);
    connect(this, &MainWindow2::getVideoFrameForTakingPhoto, thread,
            &CameraPlayThread::onGetVideoFrameForTakingPhoto);
    connect(thread, &CameraPlayThread::sendVideoFrameForTakingPhoto, this,
            &MainWindow2::onRecvVideoFrameForTakingPhoto);
    connect(device, &CamSettings::exposureTimeChanged, thread, &CameraPlayThread::onUpdateExposureTime);
}

void MainWindow2::onOpenCamera(CameraSearcher::SearchInfo info)
{
    if (!prepareCaptureThread()) {
        qDebug() << "Open camera, can't create cap thread";
        Q_EMIT closeDeviceForOpenFailed(info.uniqueName, CloseOpenFailed);
        return;
    }
    setFlowEnableOnViews(false);
    m_cameraPlayThread->setRunning(true);
    m_cameraPlayThread->setCameraName(info.uniqueName);
    keepOrClearShapesOfTheLastCamera(info.uniqueName);

    const bool network = info.type == CameraTypeNetwork;
    // The password of a network camera stays out of the record: the log-in
    // reads its setting.
    CameraOpenParams params =
        network ? NetCamera::openParamsFor(info.uniqueName, info.model, info.port, info.version) : CameraOpenParams();
    if (!network) {
        params.usb.uniqueName = info.uniqueName;
        params.usb.usbSpeed = info.usbSpeed;
        params.usb.ignoreSystemCheck = info.bulkTransfer;
        params.usb.reserved = info.version;
    }

    // The camera reads its last settings from the database as it opens.
    ensureSettingDatabase();
    // The camera connects on its control thread (a network camera's log-in
    // may wait for the SDK's time-out); the open goes on when it answers.
    m_connectingThread = m_controlThread;
    ui->devicePage_widget->openCameraOn(
        params, m_controlThread,
        [this, info](const QSharedPointer<BaseCamera> &camera) { finishOpeningCamera(info, camera); });
}

void MainWindow2::finishOpeningCamera(const CameraSearcher::SearchInfo &info, const QSharedPointer<BaseCamera> &camera)
{
    m_connectingThread = nullptr;
    if (!camera || !m_cameraPlayThread) {
        Q_EMIT closeDeviceForOpenFailed(info.uniqueName, CloseOpenFailed);
        return;
    }
    const bool network = info.type == CameraTypeNetwork;
    // The camera's own timers stop on its thread as that thread ends.
    BaseCamera *cameraObject = camera.data();
    connect(m_controlThread, &QThread::finished, cameraObject, [cameraObject] { cameraObject->cancelPendingRegions(); },
            Qt::DirectConnection);
    ui->devicePage_widget->setCamera(m_cameraPlayThread);
    ui->video_tabWidget->setTabText(0, network ? info.uniqueName : QStringLiteral("Uvc Camera"));
    Q_EMIT getCameraAllInfoForOpening();
    if (auto *report = static_cast<ReportWidget *>(m_reportPageHolder->builtPage())) {
        report->setCurrentTabName(ui->video_tabWidget->tabText(0));
        report->on_refresh_btn_clicked();
    }
    // A picture zoomed and scrolled for the last camera starts from its corner.
    m_liveView->scrollToOrigin();
}

void MainWindow2::keepOrClearShapesOfTheLastCamera(const QString &cameraName)
{
    // Shapes drawn on another camera's picture would be measured again with
    // this camera's picture size: the user clears them, or they keep the
    // values they were measured with.
    const QString last = m_liveShapesCamera;
    m_liveShapesCamera = cameraName;
    if (last.isEmpty() || last == cameraName || m_liveView->scene()->shapeList().isEmpty())
        return;
    if (!m_liveView->confirmClearLayers())
        m_liveView->scene()->keepCurrentMeasures();
}

void MainWindow2::onRecvCameraAllInfoForOpening(CameraInfo info)
{
    // Only the answer to an opening starts the capture; later state
    // records of a running camera change nothing here.
    if (!m_cameraPlayThread || m_cameraPlayThread->isRunning() || !m_cameraPlayThread->running())
        return;
    m_cameraPlayThread->cameraOpenRecordDefaults(info);
    // The scene takes the camera's picture size before the first frame, so
    // the scan region and the shapes are laid out on it; the zoom buttons
    // show only for a camera that zooms (again once its tab is current).
    const CameraResolution &openedSize = info.captureCapability.resolution;
    m_liveView->setImageSize(openedSize.width, openedSize.height);
    m_liveView->setOverlayWidgetVisible(info.zoom.supported);
    ui->video_tabWidget->setCurrentIndex(0);
    m_liveView->setOverlayWidgetVisible(info.zoom.supported);

    const FocusInfo focus = info.focus;
    applyToCapturePage("focusInfo", [focus](CapturePage *page) { page->setFocusInfo(focus); });
    const bool stitch = info.liveStitchingSupported, fusion = info.liveFusionSupported;
    applyToCapturePage("liveModes", [stitch, fusion](CapturePage *page) { page->setLiveModesEnabled(stitch, fusion, true); });
    const bool focusSupported = info.focus.autoSupported || info.focus.manualSupported || info.focus.onceSupported;
    ui->AF_btn->setVisible(focusSupported);
    ui->photo_btn->setEnabled(true);
    ui->cPhotos_btn->setEnabled(true);
    ui->record_btn->setEnabled(true);
    const QMap<QString, CameraSearcher::SearchInfo> opened = ui->devicePage_widget->openedCameras();
    const QString cameraName = opened.isEmpty() ? QString() : opened.first().displayName;
    setWindowTitle(m_deviceName + QLatin1Char(' ') + cameraName);
    ui->devicePage_widget->applyCameraInfo(info);
    if (m_loggedIn) // a logged-in user's permissions decide over the profile
        ui->devicePage_widget->applyControlVisibility(m_userPermissions, info);

    // The page's previews take the frames of the camera open when it is built.
    applyToCapturePage("playThread", [this](CapturePage *page) {
        if (m_cameraPlayThread)
            page->connectToPlayThread(m_cameraPlayThread);
    });
    m_liveView->onStart();
    m_cameraPlayThread->start(QThread::InheritPriority);
    // The view's picture resources are made while the stream starts.
    if (OpenGLVideoWidget *gl = m_liveView->openGLVideoWidget()) {
        const CameraResolution &size = info.captureCapability.resolution;
        const bool turned = info.rotate == 90 || info.rotate == 270;
        gl->onVideoSizeAnnounced(turned ? size.height : size.width, turned ? size.width : size.height);
    }

    QVariant saveType = m_drawProperties.value(int(DrawProperty::SaveType));
    m_scanRegion.enable = true;
    m_scanRegion.displayRegion = (saveType.toInt() & 8) != 0;
    m_scanRegion = scanRectForImage(m_scanRegion, info.captureCapability.resolution.width,
                                    info.captureCapability.resolution.height);
    Q_EMIT scanRegionStatusChanged(m_scanRegion);

    m_camInfo = info;
    m_cameraInfoReceived = true;
    if (m_basicSettings)
        m_basicSettings->onRecvCameraAllInfo(info);

    // The measurement page's automatic calibration follows the camera's zoom.
    CamSettings *device = ui->devicePage_widget;
    MeasureWidget *measure = ui->mesurePage_widget;
    NosepieceInfo state = measure->nosepieceInfo();
    state.magnifications.clear();
    state.setCurrentIndex(std::min(info.zoom.value, info.zoom.max));
    state.setMagnification(digitalZoomFactor(info));
    state.magnifications = info.zoomScaleTable;
    state.setPixelValue(info.captureCapability.resolution.width);
    m_zoomMagnification = info.zoom.supported;
    m_cameraMagnificationText = device->zoomMagnificationText();
    measure->setNosepieceInfo(state);
    measure->setCameraInfo(info);
    measure->setMagnification(m_cameraMagnificationText);

    refreshWatermarkMagnification(); // the overlay's magnification for this camera
    if (VideoWidget *view = currentTabView())
        updateZoomCalibrationTip(view);
}

CameraControlRegion MainWindow2::scanRectForImage(const CameraControlRegion &region, int width, int height)
{
    CameraControlRegion r = region;
    if (r.width == 0 || r.height == 0) {
        const QMap<int, QVariant> stored = SettingIni::instance()->getScanRegionProperties();
        r.x = stored.value(int(ScanRegionProperty::ScanX)).toInt();
        r.y = stored.value(int(ScanRegionProperty::ScanY)).toInt();
        r.width = stored.value(int(ScanRegionProperty::ScanWidth)).toInt();
        r.height = stored.value(int(ScanRegionProperty::ScanHeight)).toInt();
    }
    if (r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= width && r.y + r.height <= height)
        return r;
    r.width = std::min(int(float(width) * 400.0f / 1920.0f), width);
    r.height = std::min(int(float(height) * 400.0f / 1080.0f), height);
    r.x = (width - r.width) / 2;
    r.y = (height - r.height) / 2;
    return r;
}

void MainWindow2::onCaptureResolutionChanged(const QString &text)
{
    if (ui->resolution_label->text() == text)
        return;
    ui->resolution_label->setText(text);
    ui->mesurePage_widget->setResolution(text);
    // A calibration made at another resolution measures through the ratio
    // of the two widths.
    for (VideoWidget *view : videoWidgetTabs()) {
        if (!view->isVideoMode())
            continue;
        if (!m_currentCalibration.resolution.isEmpty())
            view->applyCalibrationText(m_currentCalibration, text);
        view->loadImageMetadata();
    }
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() == 2) {
        m_camInfo.captureCapability.resolution = CameraResolution(parts[0].toInt(), parts[1].toInt());
    }
    updateObjectiveState(m_camInfo.zoom.value, digitalZoomFactor(m_camInfo));
    Q_EMIT signalResolutionUpdated(m_camInfo.captureCapability.resolution);
}

void MainWindow2::updateObjectiveState(int zoomIndex, double magnification)
{
    MeasureWidget *measure = ui->mesurePage_widget;
    NosepieceInfo state = measure->nosepieceInfo();
    if (state.magnifications.isEmpty())
        return;
    state.setCurrentIndex(std::min(zoomIndex, m_camInfo.zoom.max));
    state.setMagnification(magnification);
    state.setPixelValue(m_camInfo.captureCapability.resolution.width);
    measure->updateNosepieceCalibration(state);
}

void MainWindow2::onZoomValueChange(int zoomValue, double dZoomValue)
{
    m_camInfo.zoom.value = zoomValue;
    // The panel's factor back to its digital zoom value, (value + 10) / 10.
    const int digital = int(std::lround(dZoomValue * 10.0)) - 10;
    (m_camInfo.dzoom.uiMapped ? m_camInfo.dzoom.uiValue : m_camInfo.dzoom.value) = digital;
    updateObjectiveState(zoomValue, digitalZoomFactor(m_camInfo));
    m_cameraMagnificationText = ui->devicePage_widget->zoomMagnificationText();
    refreshWatermarkMagnification();
    if (VideoWidget *view = currentTabView())
        updateZoomCalibrationTip(view);
}

void MainWindow2::onMagnificationChanged(QString magnification)
{
    m_cameraMagnificationText = magnification;
    ui->mesurePage_widget->setMagnification(magnification);
}

void MainWindow2::cameraClose(QString cameraName, CameraCloseReason reason)
{
    ui->fps_label->setText(QStringLiteral("0"));
    ui->resolution_label->setText(QStringLiteral("0x0"));
    ui->format_label->clear();
    if (cameraName.isEmpty() || !m_cameraPlayThread)
        return;
    qDebug().noquote() << "CameraClose, cameraName=" << cameraName;

    // The recording ends first, while its frames are still the camera's.
    ui->record_btn->setChecked(false);
    if (m_cameraPlayThread->cameraName() == cameraName) {
        setFlowEnableOnViews(false);
        m_liveView->onStop();
        m_liveView->setOverlayWidgetVisible(false);
    }
    Q_EMIT stopFusion();
    Q_EMIT stopStitch();
    Q_EMIT stopColorComposite();

    CameraPlayThread *thread = m_cameraPlayThread.data();
    disconnect(m_liveView, &VideoWidget::renderDone, thread, nullptr);
    disconnect(thread, nullptr, nullptr, nullptr);
    disconnect(this, nullptr, thread, nullptr);

    const QSharedPointer<BaseCamera> camera = thread->camera();
    // A network camera that could not start its stream tells why.
    if (auto *net = qobject_cast<NetCamera *>(camera.data()); net && reason == CloseOpenFailed)
        m_openFailureTextId = NetCamera::openFailureTextId(net->openFailure());
    if (m_connectingThread && m_connectingThread == m_controlThread) {
        retireConnectingThread();
    } else {
        m_controlThread->quit();
        if (!m_controlThread->wait(m_cameraThreadWaitMs)) {
            qWarning("Camera close. The control thread did not end in time.");
            retireBusyControlThread(camera);
        }
    }
    thread->setRunning(false);
    stopCameraThread(m_cameraPlayThread, "Camera close. The capture thread did not end in time.");

    m_cameraPlayThread.reset();
    ui->devicePage_widget->setCamera(QSharedPointer<CameraPlayThread>());
    ui->devicePage_widget->hideCameraControls();

    ui->photo_btn->setEnabled(false);
    ui->cPhotos_btn->setEnabled(false);
    ui->record_btn->setEnabled(false);
    ui->AF_btn->hide();
    ui->device_tBtn->click();
    applyToCapturePage("liveModes", [](CapturePage *page) { page->setLiveModesEnabled(false, false, false); });

    if (reason == CloseDisconnected && !cameraName.contains(QLatin1String("pid")))
        NetCamera::restartNetworkDiscovery();
    showCloseReasonWarning(reason);
}

void MainWindow2::retireConnectingThread()
{
    QThread *busy = m_controlThread;
    m_connectingThread = nullptr;
    m_controlThread = new QThread;
    m_retiredControlThreads.append(busy);
    connect(busy, &QThread::finished, busy, &QObject::deleteLater);
    // Queued behind the connect on that thread's own loop: it quits once
    // the connect has returned (and the panel has given up its answer).
    auto *ender = new QObject;
    ender->moveToThread(busy);
    QMetaObject::invokeMethod(
        ender,
        [ender, busy] {
            delete ender;
            busy->quit();
        },
        Qt::QueuedConnection);
}

void MainWindow2::retireBusyControlThread(const QSharedPointer<BaseCamera> &camera)
{
    QThread *busy = m_controlThread;
    m_controlThread = new QThread;
    m_retiredControlThreads.append(busy);
    // The camera lives on that thread: it goes with the thread object, after
    // the thread has ended, never under a call still running.
    if (camera)
        new UnclosedCameraSaver(camera, busy);
    connect(busy, &QThread::finished, busy, &QObject::deleteLater);
}

void MainWindow2::showCloseReasonWarning(CameraCloseReason reason)
{
    const QString id = closeReasonMessageId(reason);
    QString detail;
    if (reason == CloseOpenFailed) {
        // Why the opening failed, from the camera or from the panel that
        // released it.
        detail = m_openFailureTextId.isEmpty() ? ui->devicePage_widget->lastOpenFailureTextId() : m_openFailureTextId;
    }
    m_openFailureTextId.clear();
    if (id.isEmpty())
        return;
    QString text = translated(id.toLatin1().constData());
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + translated(detail.toLatin1().constData());
    showWarningBoxOnce(translated("id_warning"), text);
}

void MainWindow2::connectCameras()
{
    CamSettings *device = ui->devicePage_widget;
    connect(device, &CamSettings::openCam, this, &MainWindow2::onOpenCamera);
    connect(device, &CamSettings::sendCameraAllInfo, this, &MainWindow2::onRecvCameraAllInfoForOpening);
    connect(device, &CamSettings::closeCam, this, &MainWindow2::cameraClose);
    connect(device, &CamSettings::signalZoomValueChange, this, &MainWindow2::onZoomValueChange);
    connect(device, &CamSettings::magnificationChanged, this, &MainWindow2::onMagnificationChanged);
    connect(device, &CamSettings::exposureTimeChanged, this, &MainWindow2::updateExposure);
    connect(device, &CamSettings::cursorModeChanged, this, &MainWindow2::onAFStatusChanged);
    connect(device, &CamSettings::pauseStatusChanged, this, &MainWindow2::onPauseStatusChanged);
    connect(device, &CamSettings::setFFCStatus, this, &MainWindow2::onSetFFCStatus);
    connect(device, &CamSettings::signalVideoRotate, this, &MainWindow2::onRecvVideoRotate);
    connect(m_exposureTimer, &QTimer::timeout, this, &MainWindow2::updateProgressBar);
    // The watermark frame's request and answer are camera-tab connections.
}
