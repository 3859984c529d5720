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

void CamSettings::setControlValue(const char *name, int value)
{
    if (auto *slider = ui->get<QAbstractSlider>(name))
        slider->setValue(value);
}

void CamSettings::setControlChecked(const char *name, bool checked)
{
    if (auto *button = ui->get<QAbstractButton>(name))
        button->setChecked(checked);
}

void CamSettings::onRecvCameraFocusMode(FocusMode mode)
{
    const char *names[] = {nullptr, "focusAuto_rBtn", "focusManual_rBtn", "focusOnce_rBtn"};
    if (mode >= FocusModeAuto && mode <= FocusModeOnce)
        setControlChecked(names[mode], true);
}

void CamSettings::onRecvCameraFocusValue(int value)
{
    setControlValue("focusValue_horizontalSlider", value);
    Q_EMIT sendCameraFocusValue(value);
}





void CamSettings::onRecvCameraZoomValue(int value) { setControlValue("zoom_horizontalSlider", value); }
void CamSettings::onRecvCameraDZoomValue(int value) { setControlValue("digitalZoom_horizontalSlider", value); }


void CamSettings::onRecvCameraExpMode(ExposureMode mode) { selectExposureMode(mode); }
void CamSettings::onRecvCameraExpCompValue(int value) { setControlValue("brightness_horizontalSlider", value); }
void CamSettings::onRecvCameraExpGainValue(int value) { setControlValue("gain_horizontalSlider", value); }

void CamSettings::onRecvCameraExpGainUnit(ExposureGainUnit unit)
{
    auto *units = ui->gainUnit_comboBox();
    const int index = units->findData(QVariant::fromValue(unit));
    if (index >= 0)
        units->setCurrentIndex(index);
}

void CamSettings::onRecvCameraExpTime(int time)
{
    ui->shutter_doubleSpinBox()->setValue(time * m_expInfo.timeConvertRatio);
}

void CamSettings::onRecvCameraLongExpTime(int) {}


void CamSettings::onRecvCameraFlickStatus(bool enable)
{
    setControlChecked(enable ? "pLF50Hz_rBtn" : "pLF60Hz_rBtn", true);
}
void CamSettings::onRecvCameraWbMode(WbMode mode) { selectWhiteBalanceMode(mode); }
void CamSettings::onRecvCameraWbRedValue(int value) { setControlValue("wBRed_horizontalSlider", value); }
void CamSettings::onRecvCameraWbGreenValue(int value) { setControlValue("wBGreen_horizontalSlider", value); }
void CamSettings::onRecvCameraWbBlueValue(int value) { setControlValue("wBBlue_horizontalSlider", value); }
void CamSettings::onRecvCameraWBTemperature(int value) { setControlValue("wBTemperature_horizontalSlider", value); }



void CamSettings::onRecvBlackBalanceRedValue(int value) { setControlValue("bBRed_horizontalSlider", value); }
void CamSettings::onRecvBlackBalanceGreenValue(int value) { setControlValue("bBGreen_horizontalSlider", value); }
void CamSettings::onRecvBlackBalanceBlueValue(int value) { setControlValue("bBBlue_horizontalSlider", value); }
void CamSettings::onRecvCameraHueValue(int value) { setControlValue("hue_horizontalSlider", value); }
void CamSettings::onRecvCameraSaturationValue(int value) { setControlValue("saturation_horizontalSlider", value); }
void CamSettings::onRecvCameraContrastValue(int value) { setControlValue("contrast_horizontalSlider", value); }
void CamSettings::onRecvCameraSharpnessValue(int value) { setControlValue("sharpness_horizontalSlider", value); }
void CamSettings::onRecvCameraGammaValue(int value) { setControlValue("gamma_horizontalSlider", value); }
void CamSettings::onRecvCameraDRCValue(int value) { setControlValue("dRC_horizontalSlider", value); }
void CamSettings::onRecvCameraDefogStatus(bool enable) { setControlChecked("activeDefog_rBtn", enable); }

void CamSettings::onRecvCameraMonoChromeStatus(bool enable)
{
    setControlChecked(enable ? "colorModeMono_rBtn" : "colorModeRGB_rBtn", true);
}

void CamSettings::onRecvCameraMirrorStatus(bool enable) { setControlChecked("horizontalFlip_rBtn", enable); }
void CamSettings::onRecvCameraFlipStatus(bool enable) { setControlChecked("verticalFlip_rBtn", enable); }
void CamSettings::onRecvCameraCACStatus(bool enable) { setControlChecked("activeCAC_rBtn", enable); }
void CamSettings::onRecvCameraCACLevel(int level) { setControlValue("cacLevel_horizontalSlider", level); }
void CamSettings::onRecvCameraLDCIStatus(bool enable) { setControlChecked("activeLDCI_rBtn", enable); }
void CamSettings::onRecvSharpnessEnhancementStatus(bool enable) { setControlChecked("shaEnhance_rBtn", enable); }

void CamSettings::onRecvContrastEnhancementValue(int value)
{
    setControlValue("contrastEnhance_horizontalSlider", value);
}

void CamSettings::onRecvHighPerformanceMode(bool enable) { setControlChecked("highPerformance_checkBox", enable); }

void CamSettings::onRecvCameraSceneMode(DisplayMode mode)
{
    auto *scenes = ui->scene_comboBox();
    const int index = scenes->findData(QVariant::fromValue(mode));
    if (index >= 0)
        scenes->setCurrentIndex(index);
}

void CamSettings::onRecvNegativeStatus(bool enable) { setControlChecked("activeNegative_rBtn", enable); }
void CamSettings::onRecvHistogramStatus(bool enable) { setControlChecked("histogramEnable_checkBox", enable); }

void CamSettings::onRecvPreviewResChanged(QString res)
{
    setPreviewResolution(res);
    resetRoiRegion();
    Q_EMIT previewResChanged(res);
}
