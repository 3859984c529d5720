// The device page's camera list as the panel shows it (the list itself is
// CameraListSection), the scheme list of an opened camera, the network
// settings report, and the closing of cameras with the reason the main
// window reports.
#include "camsettings/CamSettings.h"

#include <QComboBox>
#include <QCheckBox>
#include <QtDebug>

#include <utility>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/CameraGetParameter.h"
#include "camsettings/CameraListSection.h"
#include "camsettings/RotationSection.h"
#include "dialogs/IpSetting.h"
#include "foundation/SettingIni.h"
#include "foundation/ShellText.h"
#include "video/CameraPlayThread.h"

using ShellText::translated;

// The camera list section does the work; the panel's slots and queries
// are its face.
const QStringList &CamSettings::windowsVersionModels() { return CameraListSection::windowsVersionModels(); }

void CamSettings::startCameraSearch() { m_cameraList->startSearch(); }

void CamSettings::stopCameraSearch() { m_cameraList->stopSearch(); }

bool CamSettings::cameraSearchStarted() const { return m_cameraList->searchStarted(); }

void CamSettings::onDetectDevices(QMap<QString, CameraSearcher::SearchInfo> infos)
{
    m_cameraList->onDetectDevices(std::move(infos));
}

void CamSettings::autoOpenCam(int index) { m_cameraList->autoOpenCam(index); }

void CamSettings::on_cameraOpen_btn_clicked() { m_cameraList->openButtonClicked(); }

void CamSettings::on_camera_comboBox_currentIndexChanged(int index) { m_cameraList->rowChanged(index); }

void CamSettings::setReachabilityProgram(const QString &program)
{
    CameraListSection::setReachabilityProgram(program);
}

bool CamSettings::isCameraReachable(const QString &address) { return CameraListSection::isCameraReachable(address); }

bool CamSettings::isCameraAvailable(const QString &uniqueName, const CameraSearcher::SearchInfo &info)
{
    return CameraListSection::isCameraAvailable(uniqueName, info);
}

QSharedPointer<BaseCamera> CamSettings::openCamera(const CameraOpenParams &params)
{
    return m_cameraList->openCamera(params);
}

void CamSettings::openCameraOn(const CameraOpenParams &params, QThread *thread,
                               std::function<void(const QSharedPointer<BaseCamera> &)> done)
{
    m_cameraList->openCameraOn(params, thread, std::move(done));
}

bool CamSettings::cameraOpenPending() const { return m_cameraList->openPending(); }

QString CamSettings::lastOpenFailureTextId() const { return m_cameraList->lastOpenFailureTextId(); }

bool CamSettings::cameraOpened() const { return m_cameraList->cameraOpened(); }

bool CamSettings::autoOpenSuppressed() const { return m_cameraList->autoOpenSuppressed(); }

QString CamSettings::reopenName() const { return m_cameraList->reopenName(); }

QMap<QString, CameraSearcher::SearchInfo> CamSettings::openedCameras() const { return m_cameraList->openedCameras(); }


CameraOpenParams CamSettings::openParams() const { return m_cameraList->openParams(); }

void CamSettings::fillSchemeList()
{
    auto *schemes = ui->presetConfig_comboBox();
    schemes->setEnabled(!curIsNosepiece());
    ui->presetSettings_btn()->setEnabled(true);
    ui->basicSettingsAdd_btn()->setEnabled(true);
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
    ui->basicSettingsSave_btn()->setEnabled(!factorySelected);
    ui->advancedSettingsSave_btn()->setEnabled(!factorySelected);
}

QString CamSettings::currentCameraKey() const
{
    // A USB device path files its schemes under the product id between
    // "&pid_" and "&mi" (to the end without "&mi"); other names whole.
    const CameraOpenParams &params = m_cameraList->openParams();
    const QString name = params.isNetwork ? params.ip : params.usb.uniqueName;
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
    const bool lost = reason == CloseDisconnected || reason == CloseVanished;
    m_cameraList->noteClosed(uniqueName, lost);
    if (lost) {
        if (m_flags.highPerformanceSwitching) {
            reason = CloseSwitchingHighFrameRate;
        } else if (reason == CloseDisconnected && highPerformanceCheckBox()->property("Enable").toBool()
                   && highPerformanceCheckBox()->isChecked()) {
            reason = CloseHighFrameRateFailed;
            Q_EMIT setCameraHighPerformanceMode(false);
        }
    }
    removeOpenedCamera(uniqueName);
    Q_EMIT signalResetRotateState(0);
    m_rotation->reset();
    Q_EMIT closeCam(uniqueName, reason);
}

void CamSettings::removeOpenedCamera(const QString &uniqueName)
{
    // An open still waiting for its camera's answer is given up.
    if (!m_cameraList->removeOpened(uniqueName))
        return;
    disconnectCameraConnections();
    for (QWidget *control : QWidgetList{ui->presetConfig_comboBox(), ui->basicSettingsAdd_btn(),
                                        ui->presetSettings_btn(), ui->basicSettingsSave_btn(),
                                        ui->advancedSettingsSave_btn()})
        control->setEnabled(false);
    // A zoom reader must not keep the closed camera.
    m_paramGetter->setRunning(false);
    m_paramGetter->releaseCamera();
    m_camera.reset();
    resetControlValues();
}

void CamSettings::closeAllCameras() { m_cameraList->closeAll(); }
