// CamSettings: the image adjustment and function controls. Each control
// sends its value to the camera as it changes.
#include "camsettings/CamSettings.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

#include <initializer_list>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/RotationSection.h"
#include "camsettings/RegionGeometry.h"
#include "camsettings/RegionsSection.h"
#include "dialogs/SColorCurveChartView.h"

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
    auto *button = (value > 0 ? ui->colorModeRGB_rBtn() : ui->colorModeMono_rBtn());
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

void CamSettings::on_horizontalFlip_rBtn_toggled(bool checked)
{
    Q_EMIT setCameraMirrorStatus(checked);
    mirrorLocalRegions(true);
}

void CamSettings::on_verticalFlip_rBtn_toggled(bool checked)
{
    Q_EMIT setCameraFlipStatus(checked);
    mirrorLocalRegions(false);
}

void CamSettings::mirrorLocalRegions(bool horizontal)
{
    m_regions->mirror(horizontal, rotateAngle());
    const bool localFocus = ui->enableLocalFocus_rBtn()->isChecked();
    if (!localFocus)
        return;
    if (m_regions->focusRegionVersion() == 2 && m_regions->focusRegionV2().enable) {
        const CameraControlRegion &r = m_regions->focusRegionV2();
        const QRect m = mirrorRegion(r.x, r.y, r.width, r.height, rotateAngle(), horizontal);
        m_regions->focusRegionV2().x = m.x();
        m_regions->focusRegionV2().y = m.y();
        m_regions->focusRegionV2().width = m.width();
        m_regions->focusRegionV2().height = m.height();
        Q_EMIT focusRegionV2StatusChanged(m_regions->focusRegionV2());
    } else if (m_regions->focusRegionVersion() == 1 && m_regions->focusGrid().enable) {
        const QPoint cell =
            camsettings::mirrorFocusCell(m_regions->focusCellX(), m_regions->focusCellY(), m_regions->focusGrid().x.max,
                            m_regions->focusGrid().y.max, rotateAngle(), horizontal);
        const int mode = m_regions->focusGrid().mode;
        Q_EMIT setFocusRegionUI(mode, cell.x(), cell.y());
        onSetFocusRegion(mode, cell.x(), cell.y());
    }
}

void CamSettings::on_pLF50Hz_rBtn_toggled(bool checked)
{
    if (!checked || !m_captureThread)
        return;
    Q_EMIT setCameraFlickStatus(true);
    handCaptureCapability();
}

void CamSettings::on_pLF60Hz_rBtn_toggled(bool checked)
{
    if (!checked || !m_captureThread)
        return;
    Q_EMIT setCameraFlickStatus(false);
    handCaptureCapability();
}

void CamSettings::on_scene_comboBox_currentIndexChanged(int)
{
    const int mode = ui->scene_comboBox()->currentData().toInt();
    setGammaControlsEnabled(mode != DisplayModeHighDynamic);
    Q_EMIT setCameraSceneMode(DisplayMode(mode), m_flags.sendValue);
}

void CamSettings::on_highPerformance_checkBox_stateChanged(int state)
{
    Q_EMIT setCameraHighPerformanceMode(state != 0);
    m_flags.highPerformanceSwitching = true;
}

void CamSettings::on_funcReset_btn_clicked()
{
    Q_EMIT resetCameraFunc();
    gammaCurveView()->resetCurve(false);
}

void CamSettings::onSetDye(bool enable, int red, int green, int blue, int max)
{
    m_flags.dyeEnabled = enable;
    m_flags.dyeValues = {red, green, blue, max};
    Q_EMIT setDye(enable, red, green, blue, max);
}

void CamSettings::onRecvVideoRotate(int rotateVal) { m_rotation->turnTo(rotateVal); }

void CamSettings::onRecvCameraAllInfo(CameraInfo info)
{
    // These models keep the record the panel gave them.
    static const QList<int> keepOwnRecord = {0xD874, 0xB578, 0xB572, 0x0478};
    if (m_camera && !keepOwnRecord.contains(info.pid))
        m_camera->setCameraInfo(info);
    Q_EMIT sendCameraAllInfo(info);
}
