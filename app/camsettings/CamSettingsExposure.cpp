// CamSettings: exposure, gain, white balance and black balance. Each
// control sends its value to the camera as it changes; the camera's replies
// set the same controls, so a reply that moves a control sends it again.
#include "camsettings/CamSettings.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSlider>
#include <QtDebug>


#include "camsettings/BalanceSection.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/ExposureSection.h"
#include "camsettings/RegionsSection.h"

void CamSettings::on_expAuto_rBtn_toggled(bool checked)
{
    // Choosing one of a pair of radio buttons also unchecks the other, so both slots run; acting
    // only on the checked one sends a single mode for each choice.
    if (!checked)
        return;
    Q_EMIT setCameraExpMode(ExposureModeAuto, m_flags.sendValue);
    Q_EMIT exposureTimeChanged(0.0);
    m_exposure->enableControls(false);
    // The region buttons are released, then the choice saved by the manual slot is restored:
    // prevCheckStatus true checks the local button, false the global one.
    ui->enableGlobalExp_rBtn()->setEnabled(true);
    ui->enableLocalExp_rBtn()->setEnabled(true);
    (m_regions->record(RegionKind::Exposure).prevCheckStatus ? ui->enableLocalExp_rBtn() : ui->enableGlobalExp_rBtn())
        ->setChecked(true);
}

void CamSettings::on_expManual_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    // Copied before the global button is checked below, so whatever that toggle does to the
    // record, the earlier choice is kept for the return to automatic.
    CameraControlRegion &exposure = m_regions->record(RegionKind::Exposure);
    exposure.prevCheckStatus = exposure.check;
    Q_EMIT setCameraExpMode(ExposureModeManual, m_flags.sendValue);
    m_exposure->enableControls(true);
    // Manual exposure leaves the global choice standing and locks both buttons; the automatic slot
    // unlocks them.
    ui->enableGlobalExp_rBtn()->setChecked(true);
    ui->enableGlobalExp_rBtn()->setEnabled(false);
    ui->enableLocalExp_rBtn()->setEnabled(false);
}

void CamSettings::on_brightness_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraExpCompValue(value); }
void CamSettings::on_gain_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraExpGainValue(value); }

void CamSettings::on_gainUnit_comboBox_currentIndexChanged(int index)
{
    // An index of -1, or an item without numeric data, leaves ok false and sends unit 0.
    const QVariant data = ui->gainUnit_comboBox()->itemData(index);
    bool ok = false;
    const int unit = data.toInt(&ok);
    Q_EMIT setCameraExpGainUnit(ExposureGainUnit(ok ? unit : 0));
}

// The slider counts steps, not time: showStep gets the index, while the time goes out through the
// spin box's slot below.
void CamSettings::on_shutter_horizontalSlider_valueChanged(int index) { m_exposure->showStep(index); }
void CamSettings::on_shutter_doubleSpinBox_valueChanged(double value) { m_exposure->sendShownTime(value); }

void CamSettings::on_expReset_btn_clicked() { Q_EMIT resetCameraExp(); }

// Both states are passed on, unlike in the exposure slots, so the section also hears of the
// uncheck.
void CamSettings::on_wBAuto_rBtn_toggled(bool checked) { m_balance->automaticChosen(checked); }
void CamSettings::on_wBManual_rBtn_toggled(bool checked) { m_balance->manualChosen(checked); }
void CamSettings::on_wBOnce_btn_clicked() { m_balance->once(); }
void CamSettings::on_wBRed_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraWbRedValue(value); }
void CamSettings::on_wBGreen_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraWbGreenValue(value); }
void CamSettings::on_wBBlue_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraWbBlueValue(value); }
void CamSettings::on_wBTemperature_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraWBTemperature(value); }
void CamSettings::on_wBReset_btn_clicked() { Q_EMIT resetCameraWB(); }
// Emits nothing itself: the button's toggle does the work, so with global already chosen a click
// changes nothing.
void CamSettings::on_localWBReset_btn_clicked() { ui->enableGlobalWB_rBtn()->setChecked(true); }

void CamSettings::on_bBRed_horizontalSlider_valueChanged(int value)
{
    // The three black balance sliders share one handler, which tells the channels apart by control
    // id.
    m_balance->blackLevelChanged(Ctl::bBRed_horizontalSlider, value);
}

void CamSettings::on_bBGreen_horizontalSlider_valueChanged(int value)
{
    m_balance->blackLevelChanged(Ctl::bBGreen_horizontalSlider, value);
}

void CamSettings::on_bBBlue_horizontalSlider_valueChanged(int value)
{
    m_balance->blackLevelChanged(Ctl::bBBlue_horizontalSlider, value);
}

void CamSettings::on_bBOnce_btn_clicked() { Q_EMIT setBlackBalanceOnce(); }
void CamSettings::on_bBReset_btn_clicked() { m_balance->blackReset(); }
