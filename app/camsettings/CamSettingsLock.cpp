// CamSettings: the administrator lock of the advanced tab. The password
// check belongs to the unlock dialog, which compares hashes only; the panel
// keeps the lock state and never sees a password. "Stay unlocked" is the
// stored base setting StayUnlocked.
#include "camsettings/CamSettings.h"

#include <QDialog>

#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/UnlockDialog.h"

void CamSettings::onTabWidgetClicked(int index)
{
    if (widget(index) != ui->widget(QStringLiteral("advancedSettings_tab")) || m_advancedUnlocked)
        return;
    m_unlockDialog->setWindowTitle(translated("id_unlock"));
    if (m_unlockDialog->exec() == QDialog::Accepted) {
        m_advancedUnlocked = true;
        Q_EMIT advWdigetUnlockStateChanged(true);
    }
}

void CamSettings::on_CamSettings_currentChanged(int index)
{
    if (widget(index) == ui->widget(QStringLiteral("advancedSettings_tab")) && !m_advancedUnlocked)
        setCurrentWidget(ui->widget(QStringLiteral("basicSettings_tab")));
}

void CamSettings::on_lockAdvSettings_btn_clicked()
{
    // Locking asks for the password again; a right one ends the unlocked
    // state, the stored one included.
    m_unlockDialog->setWindowTitle(translated("id_lock"));
    if (m_unlockDialog->exec() != QDialog::Accepted)
        return;
    m_advancedUnlocked = false;
    SettingIni::instance()->setBaseProperty(BaseProperty::StayUnlocked, false);
    setCurrentWidget(ui->widget(QStringLiteral("basicSettings_tab")));
    m_unlockDialog->setWindowTitle(translated("id_unlock"));
    Q_EMIT advWdigetUnlockStateChanged(false);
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
