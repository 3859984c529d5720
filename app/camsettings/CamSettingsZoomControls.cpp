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

void CamSettings::onRecvCameraZoomSpeed(int speed) { m_zoom->showSpeed(speed); }
