// The device page's camera search results, camera list and open button,
// the creation of the camera object and the closing of cameras with the
// reason the main window reports.
#include "camsettings/CamSettings.h"

#include <QComboBox>
#include <QHostAddress>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtDebug>

#include "camera/CameraFactory.h"
#include "camera/CameraSearchRunner.h"
#include "camera/NetCamera.h"
#include "foundation/ShellText.h"
#include "foundation/Utilities.h"
#include "ktcam.h"
#include "video/CameraPlayThread.h"

using ShellText::translated;

namespace {

QString &reachabilityProgram()
{
    static QString program = QStringLiteral("ping");
    return program;
}

// Each wait of the reachability probe.
constexpr int kProbeWaitMs = 200;
constexpr int kAutoOpenDelayMs = 500;
} // namespace

const QStringList &CamSettings::windowsVersionModels()
{
    static const QStringList models = {"1579", "1571", "1576", "1572", "1279", "1271",
                                       "b547", "b544", "3572", "2481", "c976"};
    return models;
}

void CamSettings::startCameraSearch()
{
    if (m_searchRunner || m_searchStarted)
        return;
    m_searchStarted = true;
    m_searchRunner = new CameraSearchRunner();
    connect(m_searchRunner->searcher(), &CameraSearcher::sendSearchResult, this, &CamSettings::onDetectDevices,
            Qt::QueuedConnection);
    m_searchRunner->start();
}

void CamSettings::stopCameraSearch()
{
    delete m_searchRunner;
    m_searchRunner = nullptr;
}

void CamSettings::onDetectDevices(QMap<QString, CameraSearcher::SearchInfo> infos)
{
    bool cameraOpen = !m_openedCameras.isEmpty();
    if (infos != m_searchResults) {
        qDebug() << "Detect new cameras";
        for (auto it = infos.cbegin(); it != infos.cend(); ++it)
            qDebug().nospace() << "UniqueName=" << it.key() << ", type=" << it->type
                               << ", displayName=" << it->displayName << ", model=" << it->model
                               << ", usbSpeed=" << it->usbSpeed;
        sendWindowsVersion(infos);
        m_searchResults = infos;

        const QStringList opened = m_openedCameras.keys();
        for (const QString &name : opened)
            if (!m_searchResults.contains(name))
                closeCameraForReason(name, CloseVanished);

        const QSignalBlocker block(m_cameraCombo);
        m_cameraCombo->clear();
        int openRow = -1;
        for (auto it = m_searchResults.cbegin(); it != m_searchResults.cend(); ++it) {
            if (m_openedCameras.contains(it.key()))
                openRow = m_cameraCombo->count();
            m_cameraCombo->addItem(it->displayName, QVariant::fromValue(*it));
        }
        if (!m_openedCameras.isEmpty()) {
            m_cameraCombo->setCurrentIndex(openRow);
            m_cameraOpened = true;
            return;
        }
        cameraOpen = false;
    }
    if (cameraOpen || m_searchResults.isEmpty())
        return;

    if (!m_reopenName.isEmpty()) {
        int row = 0;
        for (auto it = m_searchResults.cbegin(); it != m_searchResults.cend(); ++it, ++row) {
            if (it.key() == m_reopenName) {
                if (isCameraAvailable(it.key(), *it)) {
                    m_reopenName.clear();
                    autoOpenCam(row);
                }
                break;
            }
        }
        return;
    }
    if (m_searchResults.size() == 1 && !m_autoOpenSuppressed
        && !m_searchResults.firstKey().contains(QLatin1String("pid_00f9")))
        autoOpenCam(0);
}

void CamSettings::sendWindowsVersion(const QMap<QString, CameraSearcher::SearchInfo> &infos)
{
    int version = -1;
    for (const CameraSearcher::SearchInfo &info : infos) {
        if (!windowsVersionModels().contains(info.model) || info.usbSpeed != 3 || info.bulkTransfer != 0)
            continue;
        if (version == -1)
            version = getWindowsVersion();
        // Only Windows before 10 is told; other systems have no such number.
        if (version <= 0 || version >= 10)
            return;
        CameraHandle *handle = nullptr;
        if (ktcam_open(info.uniqueName.toUtf8().constData(), &handle) == KTCAM_OK && handle) {
            ktcam_set_windows_version(handle, version);
            ktcam_close(handle);
        }
    }
}

void CamSettings::autoOpenCam(int index)
{
    qDebug().nospace() << "autoOpenCam" << index << ", open:" << m_cameraOpened
                       << ", count=" << m_cameraCombo->count();
    if (index < 0 || index >= m_cameraCombo->count() || m_cameraOpened)
        return;
    // The panel may go away while the delay runs events.
    QPointer<CamSettings> self(this);
    Q_EMIT automaticOpeningPending();
    eventLoopDelay(kAutoOpenDelayMs);
    if (!self)
        return;
    m_cameraCombo->setCurrentIndex(index);
    m_cameraOpenBtn->click();
}

void CamSettings::on_cameraOpen_btn_clicked()
{
    if (m_cameraCombo->count() == 0 || m_cameraOpened)
        return;
    const auto info = m_cameraCombo->currentData().value<CameraSearcher::SearchInfo>();
    if (m_openedCameras.isEmpty()) {
        if (!isCameraAvailable(info.uniqueName, info))
            return;
        m_openedCameras.insert(info.uniqueName, info);
        m_cameraOpened = true;
        Q_EMIT openCam(info);
        return;
    }
    QMessageBox box(QMessageBox::Information, translated("id_notice_title"), translated("id_multiple_cameras_warning"));
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

void CamSettings::on_camera_comboBox_currentIndexChanged(int index)
{
    if (!m_cameraOpened || index < 0)
        return;
    const auto info = m_cameraCombo->itemData(index).value<CameraSearcher::SearchInfo>();
    if (m_openedCameras.contains(info.uniqueName))
        return;
    if (info.type == CameraTypeNetwork) {
        // Ask the network camera before closing the one that streams: one
        // that does not answer or refuses the log-in leaves it open.
        const NetCamera::OpenFailure failure =
            NetCamera::probeLogin(NetCamera::openParamsFor(info.uniqueName, info.model, info.port, info.version));
        if (failure != NetCamera::OpenFailure::None) {
            selectOpenedCameraRow();
            QMessageBox box(QMessageBox::Warning, translated("id_warning"),
                            translated("id_failed_open_camera") + QLatin1Char('\n')
                                + translated(NetCamera::openFailureTextId(failure).toLatin1().constData()));
            box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
            box.exec();
            return;
        }
    }
    closeAllCameras();
    m_cameraOpenBtn->click();
}

void CamSettings::selectOpenedCameraRow()
{
    for (int row = 0; row < m_cameraCombo->count(); ++row) {
        if (m_openedCameras.contains(m_cameraCombo->itemData(row).value<CameraSearcher::SearchInfo>().uniqueName)) {
            const QSignalBlocker blocker(m_cameraCombo);
            m_cameraCombo->setCurrentIndex(row);
            return;
        }
    }
}

void CamSettings::setReachabilityProgram(const QString &program) { reachabilityProgram() = program; }

bool CamSettings::isCameraReachable(const QString &address)
{
    // The address came from the network: only a well-formed IP address is
    // passed on, and as one argument of its own.
    QHostAddress host;
    if (address.isEmpty() || !host.setAddress(address.trimmed())
        || (host.protocol() != QAbstractSocket::IPv4Protocol && host.protocol() != QAbstractSocket::IPv6Protocol)) {
        if (!address.isEmpty())
            qWarning().noquote() << "Camera address rejected for the reachability test:" << address.left(64);
        return false;
    }
    QProcess probe;
    probe.start(reachabilityProgram(), {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                                        QStringLiteral("1"), host.toString()},
                QIODevice::ReadWrite);
    probe.waitForReadyRead(kProbeWaitMs);
    probe.waitForFinished(kProbeWaitMs);
    const QString output = QString::fromLocal8Bit(probe.readAll());
    probe.close();
    return output.contains(QLatin1String("TTL"), Qt::CaseInsensitive);
}

bool CamSettings::isCameraAvailable(const QString &uniqueName, const CameraSearcher::SearchInfo &info)
{
    if (info.type == CameraTypeUsb)
        return true;
    if (info.type == CameraTypeNetwork)
        return isCameraReachable(uniqueName);
    return false;
}

QSharedPointer<BaseCamera> CamSettings::openCamera(const CameraOpenParams &params)
{
    m_openParams = params;
    m_lastOpenFailureTextId.clear();
    const QString key = params.isNetwork ? params.model : params.usb.uniqueName;
    const int version = params.isNetwork ? params.protocolVersion : params.usb.reserved;
    disconnectCameraConnections();
    m_camera = createCamera(key, version);
    connectCameraSignals();
    if (!m_camera)
        return {};
    m_camera->setOpenParams(params);
    if (!m_camera->connectCamera(params)) {
        if (auto *net = qobject_cast<NetCamera *>(m_camera.data()))
            m_lastOpenFailureTextId = NetCamera::openFailureTextId(net->openFailure());
        m_camera.reset();
        disconnectCameraConnections();
        return {};
    }
    return m_camera;
}

void CamSettings::connectCameraSignals()
{
    if (!m_camera)
        return;
    BaseCamera *cam = m_camera.data();
    m_cameraConnections << connect(this, &CamSettings::getCameraAllInfo, cam, &BaseCamera::onGetAllInfo)
                        << connect(cam, &BaseCamera::sendAllInfo, this, &CamSettings::onRecvCameraAllInfo)
                        << connect(this, &CamSettings::setFocusMode, cam, &BaseCamera::onSetFocusMode)
                        << connect(this, &CamSettings::setFocusValue, cam, &BaseCamera::onSetFocusValue)
                        << connect(this, &CamSettings::setCameraFocusOnce, cam, &BaseCamera::onSetFocusOnce)
                        << connect(this, &CamSettings::setExposureMode, cam, &BaseCamera::onSetExpMode)
                        << connect(this, &CamSettings::setWbMode, cam, &BaseCamera::onSetWbMode)
                        << connect(this, &CamSettings::setCameraFocusRegion, cam, &BaseCamera::onSetFocusRegion)
                        << connect(this, &CamSettings::setCameraFocusRegionV2, cam, &BaseCamera::onSetFocusRegionV2)
                        << connect(this, &CamSettings::setCameraExpRegion, cam, &BaseCamera::onSetExpRegion)
                        << connect(this, &CamSettings::setCameraWBRegion, cam, &BaseCamera::onSetWBRegion)
                        << connect(this, &CamSettings::setBlackBalanceRegion, cam, &BaseCamera::onSetBlackBalanceRegion)
                        << connect(this, &CamSettings::setCameraRoiRegion, cam, &BaseCamera::onSetRoiRegion)
                        << connect(this, &CamSettings::setFFCStatus, cam, &BaseCamera::onSetFFCStatus)
                        << connect(this, &CamSettings::signalVideoRotate, cam, &BaseCamera::onSetVideoRotate)
                        << connect(cam, &BaseCamera::sendFocusRegion, this, &CamSettings::onRecvCameraFocusRegion)
                        << connect(cam, &BaseCamera::sendFocusState, this, &CamSettings::onRecvCameraFocusState)
                        << connect(cam, &BaseCamera::sendFFCStatus, this, &CamSettings::onChangeFFCStatus);
}

void CamSettings::disconnectCameraConnections()
{
    for (const QMetaObject::Connection &c : qAsConst(m_cameraConnections))
        disconnect(c);
    m_cameraConnections.clear();
}

void CamSettings::onRecvCameraAllInfo(const CameraInfo &info)
{
    m_camInfo = info;
    Q_EMIT sendCameraAllInfo(info);
}

void CamSettings::setCamera(const QSharedPointer<CameraPlayThread> &captureThread)
{
    m_captureThread = captureThread;
    if (m_captureThread)
        m_captureThread->setCaptureCamera(m_camera);
}

void CamSettings::closeCameraForReason(QString uniqueName, CameraCloseReason reason)
{
    if (reason != CloseDisconnected && reason != CloseVanished) {
        m_reopenName.clear();
        m_autoOpenSuppressed = true;
    } else {
        m_reopenName = uniqueName;
        if (m_highPerformanceSwitching) {
            reason = CloseSwitchingHighFrameRate;
        } else if (reason == CloseDisconnected && m_highPerformance->property("Enable").toBool()
                   && m_highPerformance->isChecked()) {
            reason = CloseHighFrameRateFailed;
            Q_EMIT setCameraHighPerformanceMode(false);
        }
    }
    removeOpenedCamera(uniqueName);
    Q_EMIT signalResetRotateState(0);
    m_rotateAngle = 0;
    Q_EMIT closeCam(uniqueName, reason);
}

void CamSettings::removeOpenedCamera(const QString &uniqueName)
{
    if (!m_openedCameras.contains(uniqueName))
        return;
    m_openedCameras.remove(uniqueName);
    if (m_cameraCombo->currentData().value<CameraSearcher::SearchInfo>().uniqueName == uniqueName)
        m_cameraOpened = false;
    disconnectCameraConnections();
    m_camera.reset();
}

void CamSettings::closeAllCameras()
{
    const QStringList opened = m_openedCameras.keys();
    for (const QString &name : opened)
        closeCameraForReason(name, CloseByProgram);
    m_cameraOpened = false;
}
