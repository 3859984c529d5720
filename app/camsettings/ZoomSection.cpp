/*
 * Fills the zoom controls from a camera's record and keeps what is needed to convert their values
 * afterwards. applyRecord() stores the segments, offset and digital mapping before it moves a
 * slider, so a slot run by that move already converts with the new camera's data. Optical
 * conversions go through the segments; digital ones scale between the slider's range and the
 * camera's and share the last slider value to avoid sending it twice.
 */
#include "camsettings/ZoomSection.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QtDebug>
#include <QtGlobal>

#include <cmath>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/ZoomScale.h"

// The default segment lets conversions work before a record is applied.
ZoomSection::ZoomSection(QObject *parent, CamSettingsForm *form)
    : QObject(parent)
    , m_form(form)
    , m_segments(camsettings::defaultZoomSegments())
{
    setObjectName(QStringLiteral("zoomSection"));
}

void ZoomSection::applyRecord(const CameraInfo &info)
{
    if (!info.zoom.supported) {
        m_form->hideControls({Ctl::zoom_line, Ctl::zoom_btn, Ctl::zoomSettings_widget});
    } else {
        double zoomMin = 0, zoomMax = 0;
        takeOpticalRecord(info, &zoomMin, &zoomMax);
        qDebug().nospace() << "initCameraInfo zoomMin=" << zoomMin << ", zoomMax=" << zoomMax;
        auto *slider = m_form->zoom_horizontalSlider();
        auto *box = m_form->zoom_spinBox();
        const int maximum = qMax(info.zoom.min, info.zoom.max);
        {
            // When the value is not the minimum, setRange() stays silent and setValue() announces
            // the final position. When it is the minimum, setRange() may already put the slider
            // there and setValue() would then change nothing, so its signals stay open.
            const bool block = info.zoom.min != info.zoom.value;
            const bool wasSlider = slider->blockSignals(block);
            const QSignalBlocker blockBox(box);
            slider->setRange(info.zoom.min, maximum);
            box->setRange(zoomMin, qMax(zoomMin, zoomMax));
            box->setSingleStep(0.1);
            slider->blockSignals(wasSlider);
        }
        slider->setValue(qBound(info.zoom.min, info.zoom.value, maximum));
        // Digital zoom can be used only once the optical zoom is at its end.
        const bool atMaximum = info.zoom.value >= info.zoom.max;
        m_form->digitalZoom_horizontalSlider()->setEnabled(atMaximum);
        m_form->digitalZoom_spinBox()->setEnabled(atMaximum);
        if (info.zoomSpeed.supported)
            showSpeed(info.zoomSpeed.value);
        else
            m_form->hideControls({Ctl::zoomSpeed_label, Ctl::zoomSpeed_comboBox});
    }

    const ControlRange &dzoom = info.dzoom;
    if (!dzoom.supported) {
        m_form->hideControls({Ctl::digitalZoom_label, Ctl::digitalZoom_horizontalSlider, Ctl::digitalZoom_spinBox});
        return;
    }
    takeDigitalRecord(dzoom);
    ControlRange shown = dzoom;
    if (dzoom.uiMapped) {
        shown.value = dzoom.uiValue;
        shown.min = dzoom.uiMin;
        shown.max = dzoom.uiMax;
    }
    auto *box = m_form->digitalZoom_spinBox();
    {
        const QSignalBlocker block(box);
        box->setRange((shown.min + 10) / 10.0, (qMax(shown.min, shown.max) + 10) / 10.0);
    }
    m_form->fillRange(Ctl::digitalZoom_horizontalSlider, Ctl::None, shown, true);
}

void ZoomSection::takeOpticalRecord(const CameraInfo &info, double *minimum, double *maximum)
{
    m_offset = info.zoomValueOffset;
    m_segments = info.zoomSegments.empty() ? camsettings::defaultZoomSegments() : info.zoomSegments;
    // Starts from the first magnification and adds what each segment contributes. With the default
    // segment, offset 0 and a zoom maximum of 90, this gives 1 + 90 / 10 = 10.
    double zoomMax = (10 - m_offset) / 10;
    for (const ZoomSegment &segment : m_segments)
        zoomMax += double(qMin(segment.upper, info.zoom.max) - segment.lower) / (segment.factor > 0 ? segment.factor : 1);
    *minimum = (info.zoom.min + 10 - m_offset) / 10;
    *maximum = zoomMax;
}

void ZoomSection::takeDigitalRecord(const ControlRange &dzoom)
{
    m_remap = dzoom.uiMapped;
    m_cameraMax = dzoom.max;
    // Forgets the last value, so the new camera's first remapped slider value is not taken for a
    // repeat.
    m_lastSent = -1;
}

double ZoomSection::magnification(int position, double *step) const
{
    return camsettings::zoomMagnification(m_segments, position, step);
}

int ZoomSection::position(double magnification) const { return camsettings::zoomPosition(m_segments, magnification); }

int ZoomSection::cameraValue(int sliderValue, int sliderMax)
{
    if (!m_remap)
        return sliderValue;
    if (sliderValue == m_lastSent)
        return -1;
    m_lastSent = sliderValue;
    if (sliderMax <= 0)
        return 0;
    // Scales and rounds: slider 50 of 100 with a camera maximum of 30 gives 15.
    return int(std::lround(float(sliderValue) / float(sliderMax) * float(m_cameraMax)));
}

int ZoomSection::sliderValue(int cameraValue, int sliderMax)
{
    if (!m_remap || m_cameraMax <= 0)
        return cameraValue;
    // Remembering the slider value makes cameraValue() answer -1 when the slider is then moved
    // there, so the camera's own value is not sent back to it.
    m_lastSent = int(std::lround(float(cameraValue) / float(m_cameraMax) * float(sliderMax)));
    return m_lastSent;
}

void ZoomSection::showSpeed(int speed)
{
    auto *speeds = m_form->zoomSpeed_comboBox();
    speeds->setCurrentIndex(qMax(0, speeds->findData(speed)));
}
