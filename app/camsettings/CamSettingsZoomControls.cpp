// CamSettings: the optical and digital zoom controls. The optical slider
// moves the zoom motor; its spin box shows the magnification, which the
// camera's zoom segments map to motor positions piece by piece. Digital
// zoom is usable only at the optical maximum.
#include "camsettings/CamSettings.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>

#include <cfloat>
#include <climits>
#include <cmath>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/ZoomScale.h"

int CamSettings::digitalZoomCameraValue(int sliderValue)
{
    if (!m_dzoomRemap)
        return sliderValue;
    if (sliderValue == m_dzoomLastSent)
        return -1;
    m_dzoomLastSent = sliderValue;
    const int sliderMax = ui->digitalZoom_horizontalSlider()->maximum();
    if (sliderMax <= 0)
        return 0;
    return int(std::lround(float(sliderValue) / float(sliderMax) * float(m_dzoomCameraMax)));
}

QString CamSettings::zoomMagnificationText() const
{
    double optical = ui->zoom_spinBox()->value();
    double digital = ui->digitalZoom_spinBox()->value();
    if (!(optical > 0))
        optical = 1;
    if (!(digital > 0))
        digital = 1;
    return QString::number(optical * digital, 'f', 2) + QLatin1Char('X');
}

void CamSettings::on_zoom_horizontalSlider_valueChanged(int position)
{
    auto *optical = ui->zoom_horizontalSlider();
    auto *digital = ui->digitalZoom_horizontalSlider();
    auto *digitalBox = ui->digitalZoom_spinBox();
    const bool atMaximum = position >= optical->maximum();
    digital->setEnabled(atMaximum);
    digitalBox->setEnabled(atMaximum);
    if (!atMaximum)
        digital->setValue(0);
    // The magnification first, so that the texts sent below are current;
    // blocked, since it mirrors the position just set.
    {
        auto *magnification = ui->zoom_spinBox();
        const QSignalBlocker block(magnification);
        double step = 0.1;
        const double value = camsettings::zoomMagnification(m_zoomSegments, position, &step);
        magnification->setSingleStep(step);
        magnification->setValue(value);
    }
    Q_EMIT setCameraZoomValue(position);
    Q_EMIT magnificationChanged(zoomMagnificationText());
    Q_EMIT signalZoomValueChange(position, digitalBox->value());
}

void CamSettings::on_zoom_spinBox_valueChanged(double value)
{
    ui->zoom_horizontalSlider()->setValue(camsettings::zoomPosition(m_zoomSegments, value));
}

void CamSettings::on_digitalZoom_horizontalSlider_valueChanged(int value)
{
    auto *digitalBox = ui->digitalZoom_spinBox();
    {
        const QSignalBlocker block(digitalBox);
        digitalBox->setValue((value + 10) / 10.0);
    }
    const int cameraValue = digitalZoomCameraValue(value);
    if (cameraValue < 0)
        return;
    Q_EMIT setCameraDZoomValue(cameraValue);
    Q_EMIT signalZoomValueChange(ui->zoom_horizontalSlider()->value(), digitalBox->value());
    Q_EMIT magnificationChanged(zoomMagnificationText());
}

void CamSettings::on_digitalZoom_spinBox_valueChanged(double factor)
{
    ui->digitalZoom_horizontalSlider()->setValue(camsettings::digitalSliderFromFactor(factor));
}

void CamSettings::on_zoomSpeed_comboBox_currentIndexChanged(int)
{
    Q_EMIT setCameraZoomSpeed(ui->zoomSpeed_comboBox()->currentData().toInt());
}

void CamSettings::onRecvCameraZoomSpeed(int speed)
{
    auto *speeds = ui->zoomSpeed_comboBox();
    speeds->setCurrentIndex(qMax(0, speeds->findData(speed)));
}

void CamSettings::applyZoomRecord(const CameraInfo &info)
{
    if (!info.zoom.supported) {
        hideControls({"zoom_line", "zoom_btn", "zoomSettings_widget"});
    } else {
        m_zoomOffset = info.zoomValueOffset;
        m_zoomSegments = info.zoomSegments.empty() ? camsettings::defaultZoomSegments() : info.zoomSegments;
        double zoomMax = (10 - m_zoomOffset) / 10;
        for (const ZoomSegment &segment : m_zoomSegments)
            zoomMax += double(qMin(segment.upper, info.zoom.max) - segment.lower) / (segment.factor > 0 ? segment.factor : 1);
        const double zoomMin = (info.zoom.min + 10 - m_zoomOffset) / 10;
        qDebug().nospace() << "initCameraInfo zoomMin=" << zoomMin << ", zoomMax=" << zoomMax;
        auto *slider = ui->zoom_horizontalSlider();
        auto *box = ui->zoom_spinBox();
        const int maximum = qMax(info.zoom.min, info.zoom.max);
        {
            const bool block = info.zoom.min != info.zoom.value;
            const bool wasSlider = slider->blockSignals(block);
            const QSignalBlocker blockBox(box);
            slider->setRange(info.zoom.min, maximum);
            box->setRange(zoomMin, qMax(zoomMin, zoomMax));
            box->setSingleStep(0.1);
            slider->blockSignals(wasSlider);
        }
        slider->setValue(qBound(info.zoom.min, info.zoom.value, maximum));
        const bool atMaximum = info.zoom.value >= info.zoom.max;
        ui->digitalZoom_horizontalSlider()->setEnabled(atMaximum);
        ui->digitalZoom_spinBox()->setEnabled(atMaximum);
        if (info.zoomSpeed.supported)
            onRecvCameraZoomSpeed(info.zoomSpeed.value);
        else
            hideControls({"zoomSpeed_label", "zoomSpeed_comboBox"});
    }

    const ControlRange &dzoom = info.dzoom;
    if (!dzoom.supported) {
        hideControls({"digitalZoom_label", "digitalZoom_horizontalSlider", "digitalZoom_spinBox"});
        return;
    }
    m_dzoomRemap = dzoom.uiMapped;
    m_dzoomCameraMax = dzoom.max;
    m_dzoomLastSent = -1;
    ControlRange shown = dzoom;
    if (dzoom.uiMapped) {
        shown.value = dzoom.uiValue;
        shown.min = dzoom.uiMin;
        shown.max = dzoom.uiMax;
    }
    auto *box = ui->digitalZoom_spinBox();
    {
        const QSignalBlocker block(box);
        box->setRange((shown.min + 10) / 10.0, (qMax(shown.min, shown.max) + 10) / 10.0);
    }
    fillRange("digitalZoom_horizontalSlider", nullptr, shown, true);
}
