// The firmware upgrade of the advanced tab: the file dialog, the checks
// before an upgrade, the open camera's progress and verdict, and the upload
// to a camera attached in its USB loader mode. The panel owns it; the request
// to the camera and its status poll leave as the section's signals, which the
// panel passes on as its own.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "camera/CameraTypes.h"
#include "camsettings/PanelState.h"

class CameraListSection;
class CamSettingsForm;
class QProgressDialog;
class QWidget;
class QTimer;
class UpgradeDialog;
class USBUpgrade;

class FirmwareUpgradeSection : public QObject
{
    Q_OBJECT

public:
    // panel: the dialogs' parent; cameras: the camera list, whose camera
    // box may offer a camera in loader mode.
    FirmwareUpgradeSection(QWidget *panel, CamSettingsForm *form, const PanelState &state, CameraListSection *cameras);

    // Made on first use, as the loader's upload thread.
    UpgradeDialog *dialog();
    QProgressDialog *progressDialog();
    bool built() const { return m_dialog != nullptr; }

    void retranslateTexts();
    void openDialog();
    // Whether the camera list offers a camera in its USB loader mode.
    bool hasUpgradeModeDevice() const;
    // The loader's own test of a file name ("update" and ".bin", any case);
    // warns when it fails.
    bool isValidUpgradeFileName(const QString &fileName);
    // Upgrades the open camera, or a camera in loader mode.
    void doUpgrade(const QString &filePath);
    void onCameraStatus(UpgradeStatus status, int percentage);

Q_SIGNALS:
    void upgradeCamera(QString filePath);
    void getCameraUpgradeStatus();

private:
    void build();
    void onUsbTransferStatus(bool ok);

    CamSettingsForm *m_form;
    PanelState m_state;
    CameraListSection *m_cameras;
    UpgradeDialog *m_dialog = nullptr;
    QProgressDialog *m_progress = nullptr;
    USBUpgrade *m_usbUpgrade = nullptr;
    // Polls a network camera, which tells its state only when asked.
    QTimer *m_statusTimer = nullptr;
    // The camera's verdict on the last upgrade was shown: replies to polls
    // that were already queued repeat it and are not shown again.
    bool m_verdictShown = false;
    // The names of cameras in their USB loader mode contain one of these.
    QStringList m_deviceIds;
};
