// The panel's face of the nosepiece section (NosepieceSection).
#include "camsettings/CamSettings.h"

#include "camsettings/NosepieceSection.h"

void CamSettings::emitNosepieceUiState() { m_nosepiece->emitUiState(); }

objectiveTurretSettingsDialog *CamSettings::nosepieceSettingsDialog() { return m_nosepiece->settingsDialog(); }

int CamSettings::nosepieceSlot() const { return m_nosepiece->slot(); }

int CamSettings::nosepieceFocusDelta() const { return m_nosepiece->focusDelta(); }

bool CamSettings::curIsNosepiece() const { return m_nosepiece->curIsNosepiece(); }

bool CamSettings::nosepieceSelectable() const { return m_nosepiece->selectable(); }

void CamSettings::openNosepieceSettings() { m_nosepiece->openSettings(); }

void CamSettings::on_nosepieceSetting_tBtn_clicked() { m_nosepiece->openSettings(); }

void CamSettings::selectNosepieceSlot(int index) { m_nosepiece->objectiveClicked(index); }

void CamSettings::onObjectiveButtonClicked(int index) { m_nosepiece->objectiveClicked(index); }

void CamSettings::onNosepieceCountChanged(int count, QMap<int, qreal> nosepieceData)
{
    m_nosepiece->onCountChanged(count, nosepieceData);
}

void CamSettings::onNosepieceDeviceType(int type) { m_nosepiece->onDeviceType(type); }

void CamSettings::onCurIsNosepiece(bool isNosepiece) { m_nosepiece->onCurIsNosepiece(isNosepiece); }

void CamSettings::onNosepieceSlotChange(int index) { m_nosepiece->onSlotChange(index); }

void CamSettings::slotaddNosepieceCalibration(double value, int drawType)
{
    m_nosepiece->addCalibration(value, drawType);
}
