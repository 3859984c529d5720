// CamSettings: the camera's replies. A reply sets its control with the
// control's signals live, as the control would be set by the user; the
// fuller handling of each control (ranges, enabling, the view's regions)
// belongs to that control's own code.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QtDebug>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/ExposureSection.h"

// Puts the values the camera reports onto the panel's controls: most slots write one slider, check
// box or radio button, while exposure mode, white balance mode, gain unit and exposure time go
// through a selection method or the exposure section. A Qt slider clamps what it is given to its
// present range and emits valueChanged only when its value really changes. The reply for a new
// preview size does more: it stores the size, resets the region of interest and passes the text
// on, in that order.
void CamSettings::onRecvCameraFocusMode(FocusMode mode)
{
    // The three buttons form one exclusive group, so checking one unchecks the others. A mode
    // outside these three leaves the present choice standing.
    if (mode == FocusModeAuto)
        ui->focusAuto_rBtn()->setChecked(true);
    else if (mode == FocusModeManual)
        ui->focusManual_rBtn()->setChecked(true);
    else if (mode == FocusModeOnce)
        ui->focusOnce_rBtn()->setChecked(true);
}

void CamSettings::onRecvCameraFocusValue(int value)
{
    ui->focusValue_horizontalSlider()->setValue(value);
    // Sent on each reply, even when the slider already stood at the value and emitted nothing. It
    // carries the camera's own number, not the slider's clamped one: with a slider maximum of 500,
    // a reply of 600 shows 500 but sends 600.
    Q_EMIT sendCameraFocusValue(value);
}





void CamSettings::onRecvCameraZoomValue(int value) { ui->zoom_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraDZoomValue(int value) { ui->digitalZoom_horizontalSlider()->setValue(value); }


void CamSettings::onRecvCameraExpMode(ExposureMode mode) { selectExposureMode(mode); }
void CamSettings::onRecvCameraExpCompValue(int value) { ui->brightness_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraExpGainValue(int value) { ui->gain_horizontalSlider()->setValue(value); }

void CamSettings::onRecvCameraExpGainUnit(ExposureGainUnit unit) { m_exposure->showGainUnit(unit); }

void CamSettings::onRecvCameraExpTime(int time) { m_exposure->showCameraTime(time); }

void CamSettings::onRecvCameraLongExpTime(int) {}


// True stands for 50 Hz, false for 60 Hz. The chosen button is checked rather than the other
// unchecked, because Qt ignores unchecking the checked button of an exclusive group.
void CamSettings::onRecvCameraFlickStatus(bool enable)
{
    (enable ? ui->pLF50Hz_rBtn() : ui->pLF60Hz_rBtn())->setChecked(true);
}
void CamSettings::onRecvCameraWbMode(WbMode mode) { selectWhiteBalanceMode(mode); }
// Only the slider is written; the spin box beside it follows through the pair made in
// pairSlidersWithSpinBoxes.
void CamSettings::onRecvCameraWbRedValue(int value) { ui->wBRed_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraWbGreenValue(int value) { ui->wBGreen_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraWbBlueValue(int value) { ui->wBBlue_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraWBTemperature(int value) { ui->wBTemperature_horizontalSlider()->setValue(value); }



void CamSettings::onRecvBlackBalanceRedValue(int value) { ui->bBRed_horizontalSlider()->setValue(value); }
void CamSettings::onRecvBlackBalanceGreenValue(int value) { ui->bBGreen_horizontalSlider()->setValue(value); }
void CamSettings::onRecvBlackBalanceBlueValue(int value) { ui->bBBlue_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraHueValue(int value) { ui->hue_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraSaturationValue(int value) { ui->saturation_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraContrastValue(int value) { ui->contrast_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraSharpnessValue(int value) { ui->sharpness_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraGammaValue(int value) { ui->gamma_horizontalSlider()->setValue(value); }
void CamSettings::onRecvCameraDRCValue(int value) { ui->dRC_horizontalSlider()->setValue(value); }
// A false reply can switch this radio button off only because initPanelUi takes lone radio buttons
// out of Qt's automatic exclusion.
void CamSettings::onRecvCameraDefogStatus(bool enable) { ui->activeDefog_rBtn()->setChecked(enable); }

void CamSettings::onRecvCameraMonoChromeStatus(bool enable)
{
    (enable ? ui->colorModeMono_rBtn() : ui->colorModeRGB_rBtn())->setChecked(true);
}

void CamSettings::onRecvCameraMirrorStatus(bool enable) { ui->horizontalFlip_rBtn()->setChecked(enable); }
void CamSettings::onRecvCameraFlipStatus(bool enable) { ui->verticalFlip_rBtn()->setChecked(enable); }
void CamSettings::onRecvCameraCACStatus(bool enable) { ui->activeCAC_rBtn()->setChecked(enable); }
void CamSettings::onRecvCameraCACLevel(int level) { ui->cacLevel_horizontalSlider()->setValue(level); }
void CamSettings::onRecvCameraLDCIStatus(bool enable) { ui->activeLDCI_rBtn()->setChecked(enable); }
void CamSettings::onRecvSharpnessEnhancementStatus(bool enable) { ui->shaEnhance_rBtn()->setChecked(enable); }

void CamSettings::onRecvContrastEnhancementValue(int value)
{
    ui->contrastEnhance_horizontalSlider()->setValue(value);
}

void CamSettings::onRecvHighPerformanceMode(bool enable) { ui->highPerformance_checkBox()->setChecked(enable); }

void CamSettings::onRecvCameraSceneMode(DisplayMode mode)
{
    auto *scenes = ui->scene_comboBox();
    const int index = scenes->findData(QVariant::fromValue(mode));
    // findData gives -1 for a mode the list lacks; passing that on would clear the selection, so
    // the present scene stays.
    if (index >= 0)
        scenes->setCurrentIndex(index);
}

void CamSettings::onRecvNegativeStatus(bool enable) { ui->activeNegative_rBtn()->setChecked(enable); }
void CamSettings::onRecvHistogramStatus(bool enable) { ui->histogramEnable_checkBox()->setChecked(enable); }

void CamSettings::onRecvPreviewResChanged(QString res)
{
    // Must come before the reset, which reads the stored m_previewResolution. Swapped, a change
    // from 3840x2160 to 1920x1080 would reset the region of interest with the old size.
    setPreviewResolution(res);
    resetRoiRegion();
    Q_EMIT previewResChanged(res);
}
