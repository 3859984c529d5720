// CamSettings: exposure, gain, white balance and black balance. Each
// control sends its value to the camera as it changes; the camera's replies
// set the same controls, so a reply that moves a control sends it again.
#include "camsettings/CamSettings.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSlider>
#include <QtDebug>


#include "camsettings/CamSettingsForm.h"
#include "camsettings/ExposureSection.h"
#include "camsettings/RegionsSection.h"

void CamSettings::on_expAuto_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    Q_EMIT setCameraExpMode(ExposureModeAuto, m_sendValue);
    Q_EMIT exposureTimeChanged(0.0);
    m_exposure->enableControls(false);
    ui->enableGlobalExp_rBtn()->setEnabled(true);
    ui->enableLocalExp_rBtn()->setEnabled(true);
    (m_regions->record(RegionKind::Exposure).prevCheckStatus ? ui->enableLocalExp_rBtn() : ui->enableGlobalExp_rBtn())
        ->setChecked(true);
}

void CamSettings::on_expManual_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    CameraControlRegion &exposure = m_regions->record(RegionKind::Exposure);
    exposure.prevCheckStatus = exposure.check;
    Q_EMIT setCameraExpMode(ExposureModeManual, m_sendValue);
    m_exposure->enableControls(true);
    ui->enableGlobalExp_rBtn()->setChecked(true);
    ui->enableGlobalExp_rBtn()->setEnabled(false);
    ui->enableLocalExp_rBtn()->setEnabled(false);
}

void CamSettings::on_brightness_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraExpCompValue(value); }
void CamSettings::on_gain_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraExpGainValue(value); }

void CamSettings::on_gainUnit_comboBox_currentIndexChanged(int index)
{
    const QVariant data = ui->gainUnit_comboBox()->itemData(index);
    bool ok = false;
    const int unit = data.toInt(&ok);
    Q_EMIT setCameraExpGainUnit(ExposureGainUnit(ok ? unit : 0));
}

void CamSettings::on_shutter_horizontalSlider_valueChanged(int index) { m_exposure->showStep(index); }
void CamSettings::on_shutter_doubleSpinBox_valueChanged(double value) { m_exposure->sendShownTime(value); }

void CamSettings::on_expReset_btn_clicked() { Q_EMIT resetCameraExp(); }

namespace {
const Ctl kWbManualControls[] = {Ctl::wBTemperature_horizontalSlider, Ctl::wBTemperature_spinBox,
                                 Ctl::wBRed_horizontalSlider,         Ctl::wBRed_spinBox,
                                 Ctl::wBGreen_horizontalSlider,       Ctl::wBGreen_spinBox,
                                 Ctl::wBBlue_horizontalSlider,        Ctl::wBBlue_spinBox};
}

void CamSettings::on_wBAuto_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    Q_EMIT setCameraWbMode(WbModeAuto, m_sendValue);
    for (Ctl name : kWbManualControls)
        ui->control(name)->setEnabled(false);
}

void CamSettings::on_wBManual_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    CameraControlRegion &whiteBalance = m_regions->record(RegionKind::WhiteBalance);
    whiteBalance.prevCheckStatus = whiteBalance.check;
    Q_EMIT setCameraWbMode(WbModeManual, m_sendValue);
    for (Ctl name : kWbManualControls)
        ui->control(name)->setEnabled(true);
}

void CamSettings::on_wBOnce_btn_clicked()
{
    ui->wBManual_rBtn()->setChecked(true);
    Q_EMIT setCameraWhiteBalanceOnce();
}

void CamSettings::on_wBRed_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraWbRedValue(value); }
void CamSettings::on_wBGreen_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraWbGreenValue(value); }
void CamSettings::on_wBBlue_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraWbBlueValue(value); }
void CamSettings::on_wBTemperature_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraWBTemperature(value); }
void CamSettings::on_wBReset_btn_clicked() { Q_EMIT resetCameraWB(); }
void CamSettings::on_localWBReset_btn_clicked() { ui->enableGlobalWB_rBtn()->setChecked(true); }

void CamSettings::on_bBRed_horizontalSlider_valueChanged(int value)
{
    Q_EMIT setBlackBalanceRedValue(value, ui->bBRed_horizontalSlider()->maximum());
}

void CamSettings::on_bBGreen_horizontalSlider_valueChanged(int value)
{
    Q_EMIT setBlackBalanceGreenValue(value, ui->bBGreen_horizontalSlider()->maximum());
}

void CamSettings::on_bBBlue_horizontalSlider_valueChanged(int value)
{
    Q_EMIT setBlackBalanceBlueValue(value, ui->bBBlue_horizontalSlider()->maximum());
}

void CamSettings::on_bBOnce_btn_clicked() { Q_EMIT setBlackBalanceOnce(); }

void CamSettings::on_bBReset_btn_clicked()
{
    ui->enableGlobalBB_rBtn()->setChecked(true);
    Q_EMIT resetBlackBalance();
}
