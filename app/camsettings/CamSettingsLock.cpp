// CamSettings: the administrator lock of the advanced tab, and the
// production-test window the lock's factory code leads to. The password
// checks and the stay-unlocked setting belong to the lock dialog, which
// compares hashes only; the panel never sees a password.
#include "camsettings/CamSettings.h"

#include <QDialog>

#include "camsettings/CamSettingsForm.h"
#include "dialogs/ProduceTestDialog.h"
#include "dialogs/UnlockAdvancedSettings.h"
#include "foundation/SettingIni.h"

bool CamSettings::advancedUnlocked() const
{
    // Before the lock dialog exists nothing can have unlocked: the stored
    // choice stands, as the dialog would read it.
    if (!m_unlockDialog)
        return SettingIni::instance()
            ->getBaseProperties()
            .value(int(BaseProperty::StayUnlocked), false)
            .toBool();
    return m_unlockDialog->isUnlocked();
}

void CamSettings::onTabWidgetClicked(int index)
{
    if (widget(index) != ui->advancedSettings_tab() || advancedUnlocked())
        return;
    unlockDialog()->setLockMode(true);
    if (unlockDialog()->exec() == QDialog::Accepted && advancedUnlocked()) {
        setCurrentWidget(ui->advancedSettings_tab());
        Q_EMIT advWdigetUnlockStateChanged(true);
    }
}

void CamSettings::on_CamSettings_currentChanged(int index)
{
    if (widget(index) == ui->advancedSettings_tab() && !advancedUnlocked())
        setCurrentWidget(ui->basicSettings_tab());
}

void CamSettings::on_lockAdvSettings_btn_clicked()
{
    unlockDialog()->setLockMode(false);
    const bool locked = unlockDialog()->exec() == QDialog::Accepted;
    m_unlockDialog->setLockMode(true);
    if (!locked)
        return;
    setCurrentWidget(ui->basicSettings_tab());
    Q_EMIT advWdigetUnlockStateChanged(false);
}

void CamSettings::onShowProduceTestDialog()
{
    if (!m_camera)
        return;
    switch (produceTestLayout(m_camInfo.pid)) {
    case 1:
        produceTestDialog()->setDeviceNameLayout();
        break;
    case 2:
        produceTestDialog()->setCurveTestLayout();
        break;
    default:
        return;
    }
    produceTestDialog()->exec();
}

int CamSettings::produceTestLayout(int productId)
{
    switch (productId) {
    case 0x1276:
        return 1;
    case 0x0448:
    case 0x0442:
    case 0x0488:
    case 0x0482:
    case 0x0878:
    case 0x0848:
        return 2;
    default:
        return 0;
    }
}
