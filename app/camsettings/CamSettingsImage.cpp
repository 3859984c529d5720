// CamSettings: the image adjustment and function controls. Each control
// sends its value to the camera as it changes.
#include "camsettings/CamSettings.h"

#include <QRadioButton>

#include "camsettings/CamSettingsForm.h"

void CamSettings::on_hue_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraHueValue(value); }
void CamSettings::on_contrast_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraContrastValue(value); }
void CamSettings::on_sharpness_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraSharpnessValue(value); }
void CamSettings::on_gamma_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraGammaValue(value); }
void CamSettings::on_dRC_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraDRCValue(value); }
void CamSettings::on_cacLevel_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraCACLevel(value); }

void CamSettings::on_contrastEnhance_horizontalSlider_valueChanged(int value)
{
    Q_EMIT setCameraContrastEnhanceValue(value);
}

void CamSettings::on_saturation_horizontalSlider_valueChanged(int value)
{
    Q_EMIT setCameraSaturationValue(value);
    // No saturation is a monochrome picture; the buttons only follow.
    if (value < 0)
        return;
    auto *button = ui->get<QRadioButton>(value > 0 ? "colorModeRGB_rBtn" : "colorModeMono_rBtn");
    const QSignalBlocker block(button);
    button->setChecked(true);
}

void CamSettings::on_activeDefog_rBtn_toggled(bool checked) { Q_EMIT setCameraDefogStatus(checked); }
void CamSettings::on_activeCAC_rBtn_toggled(bool checked) { Q_EMIT setCameraCACStatus(checked); }
void CamSettings::on_activeLDCI_rBtn_toggled(bool checked) { Q_EMIT setCameraLDCIStatus(checked); }
void CamSettings::on_activeNegative_rBtn_toggled(bool checked) { Q_EMIT setNegativeStatus(checked); }
void CamSettings::on_shaEnhance_rBtn_toggled(bool checked) { Q_EMIT setCameraShaEnhanceStatus(checked); }

void CamSettings::on_colorModeMono_rBtn_toggled(bool checked)
{
    if (checked)
        Q_EMIT setCameraMonoChromeStatus(true);
}

void CamSettings::on_colorModeRGB_rBtn_toggled(bool checked)
{
    if (checked)
        Q_EMIT setCameraMonoChromeStatus(false);
}

void CamSettings::on_horizontalFlip_rBtn_toggled(bool checked) { Q_EMIT setCameraMirrorStatus(checked); }
void CamSettings::on_verticalFlip_rBtn_toggled(bool checked) { Q_EMIT setCameraFlipStatus(checked); }
