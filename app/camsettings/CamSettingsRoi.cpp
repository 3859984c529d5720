// CamSettings: the region of interest. The four spin boxes hold the region
// on the live picture as shown (rotated); presets centre a half, quarter,
// eighth or sixteenth of the frame; cropping hands the region, turned into
// the sensor's orientation, to the camera.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>
#include <QtDebug>

#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

namespace {
constexpr int kRoiResetDelayMs = 150;
} // namespace

QRect CamSettings::roiPreset(int index, int frameWidth, int frameHeight, int rotation)
{
    if (index < 0 || index > 4)
        return QRect(0, 0, 0, 0);
    const int width = frameWidth >> index;
    const int height = frameHeight >> index;
    int x = index == 0 ? 0 : (frameWidth - width) / 2;
    int y = index == 0 ? 0 : (frameHeight - height) / 2;
    if (rotation == 90 || rotation == 270) {
        x = (frameWidth - width) / 2;
        y = (frameHeight - height) / 2;
    } else if (rotation == 180) {
        x = frameWidth - x - width;
        y = frameHeight - y - height;
    }
    return QRect(x, y, width, height);
}

CameraResolution CamSettings::frameResolution() const
{
    // Until the capture thread reports its frame, the live resolution.
    return m_resolution.width > 0 && m_resolution.height > 0 ? m_resolution : m_previewResolution;
}

CameraControlRegion CamSettings::roiFromSpinBoxes() const
{
    const bool checked = ui->get<QCheckBox>("chooseRoi_checkBox")->isChecked();
    CameraControlRegion region;
    region.enable = true;
    region.check = checked;
    region.prevCheckStatus = false;
    region.displayRegion = checked;
    region.sizeEditable = true;
    // The sensor reads whole pixel pairs and rows of eight.
    region.x = ui->get<QSpinBox>("roiX_spinBox")->value() & ~1;
    region.y = ui->get<QSpinBox>("roiY_spinBox")->value() & ~1;
    region.width = ui->get<QSpinBox>("roiWidth_spinBox")->value() & ~7;
    region.height = ui->get<QSpinBox>("roiHeight_spinBox")->value() & ~7;
    region.color = Qt::red;
    return region;
}

void CamSettings::resetRoiRegion()
{
    const bool checked = ui->get<QCheckBox>("chooseRoi_checkBox")->isChecked();
    CameraResolution frame = m_previewResolution;
    if (m_rotateAngle == 90 || m_rotateAngle == 270)
        std::swap(frame.width, frame.height);
    setRoiWidgetState(checked, 0, 0, frame.width, frame.height);
    m_pendingRoiReset = roiFromSpinBoxes();
    m_pendingRoiReset.check = false;
    // A newer reset replaces one still waiting: only the last region goes.
    if (!m_roiResetTimer) {
        m_roiResetTimer = new QTimer(this);
        m_roiResetTimer->setSingleShot(true);
        m_roiResetTimer->setInterval(kRoiResetDelayMs);
        connect(m_roiResetTimer, &QTimer::timeout, this,
                [this] { Q_EMIT setCameraRoiRegion(m_pendingRoiReset, m_pendingRoiReset); });
    }
    m_roiResetTimer->start();
}

void CamSettings::on_chooseRoi_checkBox_toggled(bool checked)
{
    w("chooseRoi_widget")->setVisible(checked);
    w("roiRegion_ComboBox")->setVisible(checked);
    if (!m_roiFirstToggle) {
        CameraControlRegion region = roiFromSpinBoxes();
        region.check = false;
        Q_EMIT roiRegionStatusChanged(region, region, false);
        return;
    }
    // The first toggle after a record restores the preset last chosen.
    const QVariant stored = SettingIni::instance()->getRoiRegionProperties().value(int(RoiRegionProperty::RoiRegionIndex));
    const int index = stored.isValid() ? stored.toInt() : 0;
    auto *presets = ui->get<QComboBox>("roiRegion_ComboBox");
    {
        const QSignalBlocker block(presets);
        presets->setCurrentIndex(index);
    }
    on_roiRegion_ComboBox_activated(index);
    m_roiFirstToggle = false;
}

void CamSettings::on_roiRegion_ComboBox_activated(int index)
{
    const CameraResolution frame = frameResolution();
    const QRect preset = roiPreset(index, frame.width, frame.height, m_rotateAngle);
    ui->get<QSpinBox>("roiHeight_spinBox")->setValue(preset.height());
    ui->get<QSpinBox>("roiWidth_spinBox")->setValue(preset.width());
    ui->get<QSpinBox>("roiX_spinBox")->setValue(preset.x());
    ui->get<QSpinBox>("roiY_spinBox")->setValue(preset.y());
    CameraControlRegion region = roiFromSpinBoxes();
    region.check = true;
    Q_EMIT roiRegionStatusChanged(region, region, false);
    SettingIni::instance()->setRoiRegionProperty(RoiRegionProperty::RoiRegionIndex, index);
}

void CamSettings::on_roiApply_btn_clicked()
{
    CameraControlRegion region = roiFromSpinBoxes();
    region.check = true;
    Q_EMIT roiRegionStatusChanged(region, region, false);
}

void CamSettings::on_crop_btn_clicked()
{
    CameraControlRegion region = roiFromSpinBoxes();
    if (region.width == 0 || region.height == 0)
        return;
    region.check = true;
    m_roiRegion = region;
    Q_EMIT roiCropStatusChanged(true);
    Q_EMIT setCameraRoiRegion(region, cropRegionToSensor(region, frameResolution(), m_rotateAngle));
}

void CamSettings::on_roiDefaults_btn_clicked()
{
    resetRoiRegion();
    auto *presets = ui->get<QComboBox>("roiRegion_ComboBox");
    const QSignalBlocker block(presets);
    presets->setCurrentIndex(0);
}

void CamSettings::onRoiRegionUpdate(bool enable, int x, int y, int width, int height)
{
    if (!enable)
        return;
    ui->get<QSpinBox>("roiX_spinBox")->setValue(x);
    ui->get<QSpinBox>("roiY_spinBox")->setValue(y);
    ui->get<QSpinBox>("roiWidth_spinBox")->setValue(width);
    ui->get<QSpinBox>("roiHeight_spinBox")->setValue(height);
}

void CamSettings::onRecvRoiSettingResult(bool success, QString errorMsg, CameraControlRegion region,
                                         CameraControlRegion originalRegion)
{
    if (!success) {
        qWarning().noquote() << "ROI setting failed:" << errorMsg;
        QMessageBox::warning(this, TranslationManager::instance()->translate(QStringLiteral("id_warning")), errorMsg,
                             QMessageBox::Ok);
        return;
    }
    ui->get<QSpinBox>("roiX_spinBox")->setValue(region.x);
    ui->get<QSpinBox>("roiY_spinBox")->setValue(region.y);
    ui->get<QSpinBox>("roiWidth_spinBox")->setValue(region.width);
    ui->get<QSpinBox>("roiHeight_spinBox")->setValue(region.height);
    m_roiRegion = region;
    Q_EMIT roiRegionStatusChanged(region, originalRegion, true);
}

void CamSettings::onResolutionChange(CameraResolution resolution)
{
    qInfo().noquote() << "CamSettings::onResolutionChange = " << resolution.text;
    m_resolution = resolution;
}
