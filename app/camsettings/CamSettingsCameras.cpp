// The device page's camera search results, camera list and open button,
// the creation of the camera object and the closing of cameras with the
// reason the main window reports.
#include "camsettings/CamSettings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHostAddress>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtDebug>

#include <utility>

#include "camera/CameraFactory.h"
#include "camera/CameraSearchRunner.h"
#include "camera/NetCamera.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/CameraGetParameter.h"
#include "dialogs/IpSetting.h"
#include "foundation/SettingIni.h"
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
    if (m_searchStarted || !m_searchRunner)
        return;
    m_searchStarted = true;
    m_searchRunner->start();
}

void CamSettings::stopCameraSearch()
{
    // Quits and waits for the search thread, then stops its timers.
    m_searchRunner.reset();
}

bool CamSettings::cameraListOpen() const
{
    return cameraComboBox()->view()->window()->isVisible();
}

bool CamSettings::cameraListBusy() const
{
    return cameraListOpen() || !m_pickedCamera.isEmpty() || m_switchingCamera;
}

bool CamSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == cameraComboBox()->view()->window()
        && (m_searchResultsWaiting || !m_pickedCamera.isEmpty()))
        postAfterCameraListClosed();
    return QTabWidget::eventFilter(watched, event);
}

void CamSettings::postAfterCameraListClosed()
{
    // After the event loop turn that hid the list: the popup's own event
    // has returned, and a pick made in it is handled on the rows the user saw.
    QTimer::singleShot(0, this, &CamSettings::afterCameraListClosed);
}

void CamSettings::afterCameraListClosed()
{
    if (cameraListOpen() || m_switchingCamera)
        return;
    if (!m_pickedCamera.isEmpty())
        switchToPickedCamera(std::exchange(m_pickedCamera, QString()));
    if (m_searchResultsWaiting && !cameraListBusy()) {
        m_searchResultsWaiting = false;
        onDetectDevices(std::exchange(m_waitingSearchResults, {}));
    }
}

void CamSettings::layOutCameraRows()
{
    QAbstractItemView *rows = cameraComboBox()->view();
    const QSignalBlocker horizontal(rows->horizontalScrollBar());
    const QSignalBlocker vertical(rows->verticalScrollBar());
    rows->doItemsLayout();
}

void CamSettings::onDetectDevices(QMap<QString, CameraSearcher::SearchInfo> infos)
{
    if (cameraListBusy()) {
        // Rebuilding the list under the open popup would move the rows under
        // the mouse (and the popup's view keeps the rows it laid out), and
        // during a switch it would move the row picked: the newest results
        // wait until the list has closed and the switch is done.
        m_waitingSearchResults = infos;
        m_searchResultsWaiting = true;
        return;
    }
    m_searchResultsWaiting = false;
    m_waitingSearchResults.clear();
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

        const QSignalBlocker block(cameraComboBox());
        cameraComboBox()->clear();
        int openRow = -1;
        for (auto it = m_searchResults.cbegin(); it != m_searchResults.cend(); ++it) {
            if (m_openedCameras.contains(it.key()))
                openRow = cameraComboBox()->count();
            cameraComboBox()->addItem(it->displayName, QVariant::fromValue(*it));
        }
        // The popup's view would lay the new rows out only when next asked:
        // inside its opening or a leave event reaching it, where the scroll
        // range's change hit-tests the rows under the pointer while they are
        // being laid out. Laid out here, with the pointer's hit test left out.
        layOutCameraRows();
        if (!m_openedCameras.isEmpty()) {
            cameraComboBox()->setCurrentIndex(openRow);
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
        if (version <= 0) {
            static bool logged = false;
            if (!logged)
                qInfo() << "No Windows version on this system; cameras are not told one";
            logged = true;
            return;
        }
        if (version >= 10)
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
                       << ", count=" << cameraComboBox()->count();
    if (index < 0 || index >= cameraComboBox()->count() || m_cameraOpened)
        return;
    // The panel may go away while the delay runs events.
    QPointer<CamSettings> self(this);
    Q_EMIT automaticOpeningPending();
    eventLoopDelay(kAutoOpenDelayMs);
    if (!self)
        return;
    cameraComboBox()->setCurrentIndex(index);
    cameraOpenButton()->click();
}

void CamSettings::on_cameraOpen_btn_clicked()
{
    if (cameraComboBox()->count() == 0 || m_cameraOpened)
        return;
    const auto info = cameraComboBox()->currentData().value<CameraSearcher::SearchInfo>();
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
    const auto info = cameraComboBox()->itemData(index).value<CameraSearcher::SearchInfo>();
    if (m_openedCameras.contains(info.uniqueName)) {
        m_pickedCamera.clear(); // picked back before the switch ran
        return;
    }
    // The list's popup reports a pick from inside its own mouse or key event,
    // while it closes; the switch closes the camera, rebuilds the panel and
    // may wait for the network, and the popup's view must not meet that (nor
    // the pointer's leave events it brings) half closed. The newest pick
    // runs once the popup has closed and its event returned.
    m_pickedCamera = info.uniqueName;
    if (!cameraListOpen())
        postAfterCameraListClosed();
}

void CamSettings::switchToPickedCamera(const QString &uniqueName)
{
    // The row picked, unless the list moved on meanwhile (a camera closed
    // or the user picked the open camera again).
    const auto info = cameraComboBox()->currentData().value<CameraSearcher::SearchInfo>();
    if (info.uniqueName != uniqueName || m_openedCameras.isEmpty() || m_openedCameras.contains(uniqueName))
        return;
    m_switchingCamera = true;
    const QPointer<CamSettings> self(this);
    const auto done = qScopeGuard([self] {
        if (!self)
            return;
        self->m_switchingCamera = false;
        if (self->m_searchResultsWaiting)
            self->postAfterCameraListClosed();
    });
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
    cameraOpenButton()->click();
}

void CamSettings::selectOpenedCameraRow()
{
    for (int row = 0; row < cameraComboBox()->count(); ++row) {
        if (m_openedCameras.contains(cameraComboBox()->itemData(row).value<CameraSearcher::SearchInfo>().uniqueName)) {
            const QSignalBlocker blocker(cameraComboBox());
            cameraComboBox()->setCurrentIndex(row);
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
    fillSchemeList();
    return m_camera;
}

void CamSettings::fillSchemeList()
{
    auto *schemes = ui->get<QComboBox>("presetConfig_comboBox");
    schemes->setEnabled(!m_curIsNosepiece);
    ui->widget(QStringLiteral("presetSettings_btn"))->setEnabled(true);
    ui->widget(QStringLiteral("basicSettingsAdd_btn"))->setEnabled(true);
    schemes->clear();
    {
        const QSignalBlocker block(schemes);
        const QString factory = translated("id_factory_settings");
        schemes->addItem(factory, -1);
        schemes->setItemData(0, factory, Qt::ToolTipRole);
        QStringList names;
        SettingIni::instance()->getConfigurationSchemeNames(currentCameraKey(), names);
        if (!names.isEmpty()) {
            QString current;
            SettingIni::instance()->getCurrentConfigurationName(current);
            for (const QString &name : qAsConst(names)) {
                schemes->addItem(name);
                schemes->setItemData(schemes->count() - 1, name, Qt::ToolTipRole);
            }
            const int index = schemes->findText(current);
            if (index >= 0)
                schemes->setCurrentIndex(index);
        }
    }
    const bool factorySelected = schemes->currentData().toInt() == -1 && schemes->currentData().isValid();
    ui->widget(QStringLiteral("basicSettingsSave_btn"))->setEnabled(!factorySelected);
    ui->widget(QStringLiteral("advancedSettingsSave_btn"))->setEnabled(!factorySelected);
}

QString CamSettings::currentCameraKey() const
{
    // A USB device path files its schemes under the product id between
    // "&pid_" and "&mi" (to the end without "&mi"); other names whole.
    const QString name = m_openParams.isNetwork ? m_openParams.ip : m_openParams.usb.uniqueName;
    const int start = name.indexOf(QLatin1String("&pid_"));
    if (start < 0)
        return name;
    const int end = name.indexOf(QLatin1String("&mi"), start + 5);
    return end < 0 ? name.mid(start + 5) : name.mid(start + 5, end - start - 5);
}

void CamSettings::on_changeIP_btn_clicked()
{
    // The camera answers with its addresses; the network dialog shows them.
    Q_EMIT getCameraIpInfo();
}

void CamSettings::onRecvCameraIpInfo(IpInfo info)
{
    if (!m_ipSetting) {
        m_ipSetting = new IpSetting(this);
        m_ipSetting->setObjectName(QStringLiteral("IpSetting"));
        connect(m_ipSetting, &IpSetting::ipChanged, this, &CamSettings::setCameraIp);
    }
    // One dialog at a time: a report while it is open only raises it.
    if (m_ipSetting->isVisible()) {
        m_ipSetting->raise();
        return;
    }
    m_ipSetting->setIpInfo(info);
    m_ipSetting->exec();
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
        } else if (reason == CloseDisconnected && highPerformanceCheckBox()->property("Enable").toBool()
                   && highPerformanceCheckBox()->isChecked()) {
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
    if (cameraComboBox()->currentData().value<CameraSearcher::SearchInfo>().uniqueName == uniqueName)
        m_cameraOpened = false;
    disconnectCameraConnections();
    for (const char *name : {"presetConfig_comboBox", "basicSettingsAdd_btn", "presetSettings_btn",
                             "basicSettingsSave_btn", "advancedSettingsSave_btn"})
        ui->widget(QLatin1String(name))->setEnabled(false);
    // A zoom reader must not keep the closed camera.
    m_paramGetter->setRunning(false);
    m_paramGetter->releaseCamera();
    m_camera.reset();
    resetControlValues();
}

void CamSettings::closeAllCameras()
{
    const QStringList opened = m_openedCameras.keys();
    for (const QString &name : opened)
        closeCameraForReason(name, CloseByProgram);
    m_cameraOpened = false;
}
