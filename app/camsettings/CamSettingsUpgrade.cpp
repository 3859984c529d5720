// CamSettings: firmware upgrade from the advanced tab: the file dialog, the
// checks before an upgrade, the open camera's progress and verdict, and the
// upload to a camera that is attached in its USB loader mode.
#include "camsettings/CamSettings.h"

#include <QComboBox>
#include <QDebug>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include "camsettings/CamSettingsForm.h"
#include "dialogs/USBUpgrade.h"
#include "dialogs/UpgradeDialog.h"
#include "foundation/TranslationManager.h"

namespace {

constexpr int kStatusPollMs = 100;

QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}

void showBox(QMessageBox::Icon icon, const char *titleId, const char *textId)
{
    QMessageBox box(icon, tr_(titleId), tr_(textId), QMessageBox::NoButton);
    box.addButton(tr_("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

void warn(const char *textId) { showBox(QMessageBox::Warning, "id_warning", textId); }

// The statuses that end an upgrade through a camera, with the message and
// the log line of each.
struct Verdict
{
    UpgradeStatus status;
    const char *textId;
    const char *logLine;
};

constexpr Verdict kVerdicts[] = {
    {UpgradeFailed, "id_upgrade_failed", "Upgrade failed!"},
    {UpgradeSerialPortOccupied, "id_serial_port_occupied", "Upgrade failed! Serial port occupied."},
    {UpgradeModelMismatch, "id_upgrade_camera_model_mismatch", "Upgrade failed! Camera model mismatch."},
    {UpgradeVersionMismatch, "id_upgrade_version_mismatch",
     "Upgrade failed! Camera version does not match upgrade file."},
    {UpgradeCrcError, "id_upgrade_crc_error", "Upgrade failed! CRC check error."},
    {UpgradeInvalidFile, "id_upgrade_invalid_file", "Upgrade failed! Invalid upgrade file."},
    {UpgradeFinished, "id_upgrade_success", "Upgrade successful!"},
};

} // namespace

void CamSettings::initUpgrade()
{
    m_upgradeDialog = new UpgradeDialog(this);
    connect(m_upgradeDialog, &UpgradeDialog::upgrade, this, &CamSettings::doUpgrade);

    m_upgradeProgress = new QProgressDialog(this, Qt::Dialog | Qt::WindowCloseButtonHint);
    m_upgradeProgress->setObjectName(QStringLiteral("upgradeProgress"));
    m_upgradeProgress->setRange(0, 100);
    m_upgradeProgress->setCancelButton(nullptr);
    m_upgradeProgress->setWindowModality(Qt::ApplicationModal);
    // At its maximum the dialog is reset and stays hidden until progress comes.
    m_upgradeProgress->setValue(m_upgradeProgress->maximum());

    m_usbUpgrade = new USBUpgrade;
    m_usbUpgrade->setParent(this);
    connect(m_usbUpgrade, &USBUpgrade::signalProgressBarMaxSignal, m_upgradeProgress,
            [this](qlonglong max) { m_upgradeProgress->setMaximum(int(max)); });
    connect(m_usbUpgrade, &USBUpgrade::signalProgressBarValueSignal, m_upgradeProgress,
            [this](qlonglong value) { m_upgradeProgress->setValue(int(value)); });
    connect(m_usbUpgrade, &USBUpgrade::signalTextSignal, m_upgradeProgress, &QProgressDialog::setLabelText);
    connect(m_usbUpgrade, &USBUpgrade::signalUsbTransferStatus, this, &CamSettings::onUsbTransferStatus);
}

void CamSettings::retranslateUpgradeTexts()
{
    if (m_upgradeDialog)
        m_upgradeDialog->retranslateTexts();
    if (m_upgradeProgress) {
        m_upgradeProgress->setWindowTitle(tr_("id_upgrade"));
        m_upgradeProgress->setLabelText(tr_("id_upgrading_warning"));
    }
}

void CamSettings::on_cameraUpgrade_btn_clicked() { m_upgradeDialog->exec(); }

bool CamSettings::hasUpgradeModeDevice() const
{
    const QComboBox *cameras = cameraComboBox();
    for (int row = 0; row < cameras->count(); ++row) {
        const auto info = cameras->itemData(row).value<CameraSearcher::SearchInfo>();
        for (const QString &id : m_upgradeDeviceIds)
            if (info.uniqueName.contains(id))
                return true;
    }
    return false;
}

bool CamSettings::isValidUpgradeFileName(const QString &fileName)
{
    if (fileName.contains(QLatin1String("update"), Qt::CaseInsensitive) &&
        fileName.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
        return true;
    qDebug() << "Invalid upgrade file name!";
    warn("id_invalid_upgrade_file_name");
    return false;
}

void CamSettings::doUpgrade(QString filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    if (m_camera) {
        if (!m_camera->isUpgradeSupported()) {
            qDebug() << "Current camera is not support upgrade!";
            warn("id_camera_not_support_upgrade");
            return;
        }
        if (!m_camera->checkUpgradeFileName(name)) {
            warn("id_invalid_upgrade_file_name");
            return;
        }
        if (!m_camera->validateUpgradeFileVersion(filePath)) {
            warn("id_major_upgrade_need_support_tool");
            return;
        }
        m_upgradeVerdictShown = false;
        Q_EMIT upgradeCamera(filePath);
        m_upgradeProgress->setLabelText(tr_("id_upgrading_warning"));
        m_upgradeProgress->setMaximum(100);
        m_upgradeProgress->setValue(m_upgradeProgress->maximum());
        // Network cameras tell their state only when asked.
        for (const CameraSearcher::SearchInfo &info : qAsConst(m_openedCameras)) {
            if (info.type == 1) {
                m_upgradeStatusTimer->start(kStatusPollMs);
                break;
            }
        }
        return;
    }

    if (!hasUpgradeModeDevice()) {
        warn("id_no_camera_to_upgrade");
        return;
    }
    if (!isValidUpgradeFileName(name))
        return;
    m_upgradeProgress->setAutoClose(false);
    m_upgradeProgress->setLabelText(tr_("id_upgrading_warning"));
    m_upgradeProgress->show();
    if (!m_usbUpgrade->startUpgrade(filePath)) {
        m_upgradeProgress->close();
        m_upgradeProgress->setAutoClose(true);
        warn("id_upgrade_failed");
    }
}

void CamSettings::onRecvCameraUpgradeStatus(UpgradeStatus status, int percentage)
{
    qDebug().noquote() << "Upgrade status: " << int(status) << ", " << percentage;
    if (m_upgradeVerdictShown) {
        // A poll sent before the verdict arrived is answered after it.
        qDebug() << "Upgrade status after the verdict, not shown again";
        return;
    }
    for (const Verdict &verdict : kVerdicts) {
        if (verdict.status != status)
            continue;
        m_upgradeVerdictShown = true;
        m_upgradeProgress->setValue(m_upgradeProgress->maximum());
        m_upgradeStatusTimer->stop();
        qInfo() << verdict.logLine;
        if (status == UpgradeFinished)
            showBox(QMessageBox::Information, "id_info", verdict.textId);
        else
            warn(verdict.textId);
        return;
    }
    // Progress only: the verdict is the camera's final status, even when the
    // percentage has reached the end (a checksum error may still follow). The
    // bar stays one short of its maximum, which would close the dialog.
    const int top = m_upgradeProgress->maximum() - 1;
    m_upgradeProgress->setValue(qBound(m_upgradeProgress->minimum(), percentage, top));
}

void CamSettings::onUsbTransferStatus(bool ok)
{
    m_upgradeProgress->setAutoClose(true);
    m_upgradeProgress->close();
    if (ok) {
        qInfo() << "Upgrade successful!";
        showBox(QMessageBox::Information, "id_info", "id_upgrade_success");
    } else {
        qInfo() << "Upgrade failed!";
        showBox(QMessageBox::Warning, "id_warning", "id_upgrade_failed");
    }
}
