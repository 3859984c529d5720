// CamSettings: continuous zoom. A camera with relative zoom is followed by
// the zoom-position reader on the parameter thread; without it the writer
// steps the zoom sliders every period while a zoom button is held.
#include "camsettings/CamSettings.h"

#include <QAbstractSlider>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/ZoomSection.h"
#include "camsettings/CameraGetParameter.h"
#include "camsettings/CameraSetParameter.h"
#include "camsettings/ZoomScale.h"

namespace {
constexpr int kFinalReadDelayMs = 400;
constexpr int kRestartGuardMs = 500;

// One time stamp per direction, shared by all panels: a second start in the
// same direction within the guard time is the same press.
QElapsedTimer &lastStart(bool zoomIn)
{
    static QElapsedTimer in;
    static QElapsedTimer out;
    return zoomIn ? in : out;
}
} // namespace

void CamSettings::setParameterPeriods(int readMs, int stepMs)
{
    m_paramGetter->setPeriod(readMs);
    m_paramSetter->setPeriod(stepMs);
}

void CamSettings::onIncreaseOrDecreaseZoomRelative(ZoomState state)
{
    if (state != ZoomStop && state != ZoomIn && state != ZoomOut)
        return;
    const CameraInfo info = m_camera ? m_camera->getCameraInfo() : CameraInfo();
    if (info.zoomRelativeSupported) {
        if (state == ZoomStop) {
            m_paramGetter->setRunning(false);
            m_paramGetter->releaseCamera();
            Q_EMIT setCameraZoomRelativeValue(0);
            // The lens coasts: read its position once more after it stopped.
            QSharedPointer<BaseCamera> camera = m_camera;
            QTimer::singleShot(kFinalReadDelayMs, this, [this, camera] {
                if (!camera || camera != m_camera)
                    return;
                m_paramGetter->setCamera(camera);
                QMetaObject::invokeMethod(m_paramGetter.get(), "readRequested", Qt::DirectConnection);
                m_paramGetter->releaseCamera();
            });
            return;
        }
        m_paramGetter->setRunning(true);
        m_paramGetter->setCamera(m_camera);
        Q_EMIT signalGetParameter(ZoomRelativePositionPoll);
        Q_EMIT setCameraZoomRelativeValue(state == ZoomIn ? 1 : -1);
        return;
    }
    if (state == ZoomStop) {
        m_paramSetter->stop();
        return;
    }
    const bool zoomIn = state == ZoomIn;
    QElapsedTimer &stamp = lastStart(zoomIn);
    if (stamp.isValid() && stamp.elapsed() < kRestartGuardMs)
        return;
    stamp.start();
    m_paramSetter->start(this, zoomIn);
    Q_EMIT signalSetParameter(ZoomStepRepeat);
}

void CamSettings::onIncreaseOrDecreaseZoom(bool increase)
{
    auto *optical = ui->zoom_horizontalSlider();
    auto *digital = ui->digitalZoom_horizontalSlider();
    QAbstractSlider *slider = optical;
    if (increase && digital->isEnabled())
        slider = digital;
    else if (!increase && digital->isEnabled() && digital->value() > digital->minimum())
        slider = digital;
    slider->triggerAction(increase ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

void CamSettings::slotCameraGetParameter(CameraParameterType type, int parameter)
{
    if (type != ZoomRelativePositionPoll)
        return;
    auto *optical = ui->zoom_horizontalSlider();
    auto *digital = ui->digitalZoom_horizontalSlider();
    auto *digitalBox = ui->digitalZoom_spinBox();
    auto *magnification = ui->zoom_spinBox();

    optical->blockSignals(true);
    optical->setValue(parameter);
    const int max = optical->maximum();
    if (parameter < max) {
        digital->setEnabled(false);
        digitalBox->setEnabled(false);
        const QSignalBlocker b1(digital);
        const QSignalBlocker b2(digitalBox);
        digital->setValue(0);
        digitalBox->setValue(0.0);
    } else {
        digital->setEnabled(true);
        digitalBox->setEnabled(true);
        const int d = m_zoom->sliderValue(parameter - max, digital->maximum());
        const QSignalBlocker b1(digital);
        const QSignalBlocker b2(digitalBox);
        digital->setValue(d);
        digitalBox->setValue((d + 10) / 10.0);
    }
    optical->blockSignals(false);

    {
        const QSignalBlocker block(magnification);
        const int p = qMin(max, parameter);
        double step = 0.1;
        const double value = m_zoom->magnification(p, &step);
        magnification->setSingleStep(step);
        magnification->setValue(value);
    }
    Q_EMIT signalZoomValueChange(optical->value(), digitalBox->value());
}
