// CamSettings: the optical and digital zoom controls. The optical slider
// moves the zoom motor; its spin box shows the magnification, which the
// camera's zoom segments map to motor positions piece by piece. Digital
// zoom is usable only at the optical maximum. The zoom state is
// ZoomSection's.
#include "camsettings/CamSettings.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>

#include <cfloat>
#include <climits>
#include <cmath>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/ZoomScale.h"
#include "camsettings/ZoomSection.h"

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
        const double value = m_zoom->magnification(position, &step);
        magnification->setSingleStep(step);
        magnification->setValue(value);
    }
    Q_EMIT setCameraZoomValue(position);
    Q_EMIT magnificationChanged(zoomMagnificationText());
    Q_EMIT signalZoomValueChange(position, digitalBox->value());
}

void CamSettings::on_zoom_spinBox_valueChanged(double value)
{
    ui->zoom_horizontalSlider()->setValue(m_zoom->position(value));
}

void CamSettings::on_digitalZoom_horizontalSlider_valueChanged(int value)
{
    auto *digitalBox = ui->digitalZoom_spinBox();
    {
        const QSignalBlocker block(digitalBox);
        digitalBox->setValue((value + 10) / 10.0);
    }
    const int cameraValue = m_zoom->cameraValue(value, ui->digitalZoom_horizontalSlider()->maximum());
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
        hideControls({Ctl::zoom_line, Ctl::zoom_btn, Ctl::zoomSettings_widget});
    } else {
        double zoomMin = 0, zoomMax = 0;
        m_zoom->takeOpticalRecord(info, &zoomMin, &zoomMax);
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
            hideControls({Ctl::zoomSpeed_label, Ctl::zoomSpeed_comboBox});
    }

    const ControlRange &dzoom = info.dzoom;
    if (!dzoom.supported) {
        hideControls({Ctl::digitalZoom_label, Ctl::digitalZoom_horizontalSlider, Ctl::digitalZoom_spinBox});
        return;
    }
    m_zoom->takeDigitalRecord(dzoom);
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
    fillRange(Ctl::digitalZoom_horizontalSlider, Ctl::None, shown, true);
}
