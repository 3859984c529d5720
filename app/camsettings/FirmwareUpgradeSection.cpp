// The firmware upgrade of the advanced tab: the file dialog, the checks
// before an upgrade, the open camera's progress and verdict, and the upload
// to a camera that is attached in its USB loader mode.
#include "camsettings/FirmwareUpgradeSection.h"

#include <QComboBox>
#include <QDebug>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include "camera/BaseCamera.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/CameraListSection.h"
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

FirmwareUpgradeSection::FirmwareUpgradeSection(QWidget *panel, CamSettingsForm *form, const PanelState &state, CameraListSection *cameras)
    : QObject(panel)
    , m_form(form)
    , m_state(state)
    , m_cameras(cameras)
    , m_deviceIds{QStringLiteral("pid_00f9")}
{
    setObjectName(QStringLiteral("firmwareUpgradeSection"));
    m_statusTimer = new QTimer(this);
    connect(m_statusTimer, &QTimer::timeout, this, &FirmwareUpgradeSection::getCameraUpgradeStatus);
}

// The dialogs and the loader's upload thread are made when the upgrade is
// first used: few users ever upgrade, and the start should not pay for them.
void FirmwareUpgradeSection::build()
{
    if (m_dialog)
        return;
    QWidget *panel = qobject_cast<QWidget *>(parent());
    m_dialog = new UpgradeDialog(panel);
    connect(m_dialog, &UpgradeDialog::upgrade, this, &FirmwareUpgradeSection::doUpgrade);

    m_progress = new QProgressDialog(panel, Qt::Dialog | Qt::WindowCloseButtonHint);
    m_progress->setObjectName(QStringLiteral("upgradeProgress"));
    m_progress->setRange(0, 100);
    m_progress->setCancelButton(nullptr);
    m_progress->setWindowModality(Qt::ApplicationModal);
    // At its maximum the dialog is reset and stays hidden until progress comes.
    m_progress->setValue(m_progress->maximum());

    m_usbUpgrade = new USBUpgrade;
    m_usbUpgrade->setParent(panel);
    connect(m_usbUpgrade, &USBUpgrade::signalProgressBarMaxSignal, m_progress,
            [this](qlonglong max) { m_progress->setMaximum(int(max)); });
    connect(m_usbUpgrade, &USBUpgrade::signalProgressBarValueSignal, m_progress,
            [this](qlonglong value) { m_progress->setValue(int(value)); });
    connect(m_usbUpgrade, &USBUpgrade::signalTextSignal, m_progress, &QProgressDialog::setLabelText);
    connect(m_usbUpgrade, &USBUpgrade::signalUsbTransferStatus, this, &FirmwareUpgradeSection::onUsbTransferStatus);
    retranslateTexts();
}

UpgradeDialog *FirmwareUpgradeSection::dialog()
{
    build();
    return m_dialog;
}

QProgressDialog *FirmwareUpgradeSection::progressDialog()
{
    build();
    return m_progress;
}

void FirmwareUpgradeSection::retranslateTexts()
{
    if (m_dialog)
        m_dialog->retranslateTexts();
    if (m_progress) {
        m_progress->setWindowTitle(tr_("id_upgrade"));
        m_progress->setLabelText(tr_("id_upgrading_warning"));
    }
}

void FirmwareUpgradeSection::openDialog() { dialog()->exec(); }

bool FirmwareUpgradeSection::hasUpgradeModeDevice() const
{
    const QComboBox *cameras = m_form->camera_comboBox();
    for (int row = 0; row < cameras->count(); ++row) {
        const auto info = cameras->itemData(row).value<CameraSearcher::SearchInfo>();
        for (const QString &id : m_deviceIds)
            if (info.uniqueName.contains(id))
                return true;
    }
    return false;
}

bool FirmwareUpgradeSection::isValidUpgradeFileName(const QString &fileName)
{
    if (fileName.contains(QLatin1String("update"), Qt::CaseInsensitive) &&
        fileName.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
        return true;
    qDebug() << "Invalid upgrade file name!";
    warn("id_invalid_upgrade_file_name");
    return false;
}

void FirmwareUpgradeSection::doUpgrade(const QString &filePath)
{
    build();
    const QString name = QFileInfo(filePath).fileName();
    if (const QSharedPointer<BaseCamera> camera = m_state.camera) {
        if (!camera->isUpgradeSupported()) {
            qDebug() << "Current camera is not support upgrade!";
            warn("id_camera_not_support_upgrade");
            return;
        }
        if (!camera->checkUpgradeFileName(name)) {
            warn("id_invalid_upgrade_file_name");
            return;
        }
        if (!camera->validateUpgradeFileVersion(filePath)) {
            warn("id_major_upgrade_need_support_tool");
            return;
        }
        m_verdictShown = false;
        Q_EMIT upgradeCamera(filePath);
        m_progress->setLabelText(tr_("id_upgrading_warning"));
        m_progress->setMaximum(100);
        m_progress->setValue(m_progress->maximum());
        // Network cameras tell their state only when asked.
        const QMap<QString, CameraSearcher::SearchInfo> opened = m_cameras->openedCameras();
        for (const CameraSearcher::SearchInfo &info : opened) {
            if (info.type == 1) {
                m_statusTimer->start(kStatusPollMs);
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
    m_progress->setAutoClose(false);
    m_progress->setLabelText(tr_("id_upgrading_warning"));
    m_progress->show();
    if (!m_usbUpgrade->startUpgrade(filePath)) {
        m_progress->close();
        m_progress->setAutoClose(true);
        warn("id_upgrade_failed");
    }
}

void FirmwareUpgradeSection::onCameraStatus(UpgradeStatus status, int percentage)
{
    qDebug().noquote() << "Upgrade status: " << int(status) << ", " << percentage;
    build();
    if (m_verdictShown) {
        // A poll sent before the verdict arrived is answered after it.
        qDebug() << "Upgrade status after the verdict, not shown again";
        return;
    }
    for (const Verdict &verdict : kVerdicts) {
        if (verdict.status != status)
            continue;
        m_verdictShown = true;
        m_progress->setValue(m_progress->maximum());
        m_statusTimer->stop();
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
    const int top = m_progress->maximum() - 1;
    m_progress->setValue(qBound(m_progress->minimum(), percentage, top));
}

void FirmwareUpgradeSection::onUsbTransferStatus(bool ok)
{
    m_progress->setAutoClose(true);
    m_progress->close();
    if (ok) {
        qInfo() << "Upgrade successful!";
        showBox(QMessageBox::Information, "id_info", "id_upgrade_success");
    } else {
        qInfo() << "Upgrade failed!";
        showBox(QMessageBox::Warning, "id_warning", "id_upgrade_failed");
    }
}
