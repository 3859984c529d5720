// The panel's face of the firmware upgrade (FirmwareUpgradeSection).
#include "camsettings/CamSettings.h"

#include "camsettings/FirmwareUpgradeSection.h"

// Hands the panel's upgrade calls, including the button click and the camera's progress reports,
// to the section in m_upgrade, which does the work and holds both dialogs. No call here checks
// that pointer, so the section must be made first.
UpgradeDialog *CamSettings::upgradeDialog() const { return m_upgrade->dialog(); }

QProgressDialog *CamSettings::upgradeProgressDialog() const { return m_upgrade->progressDialog(); }


bool CamSettings::hasUpgradeModeDevice() const { return m_upgrade->hasUpgradeModeDevice(); }

bool CamSettings::isValidUpgradeFileName(const QString &fileName) { return m_upgrade->isValidUpgradeFileName(fileName); }

void CamSettings::on_cameraUpgrade_btn_clicked() { m_upgrade->openDialog(); }

void CamSettings::doUpgrade(QString filePath) { m_upgrade->doUpgrade(filePath); }

void CamSettings::onRecvCameraUpgradeStatus(UpgradeStatus status, int percentage)
{
    m_upgrade->onCameraStatus(status, percentage);
}
