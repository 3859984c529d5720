// ZoomSection: the zoom state of the camera settings panel. The camera's
// zoom segments (motor positions to magnifications, piece by piece), the
// offset of its first magnification, and the digital zoom's mapping of the
// camera's range onto the slider. It fills the zoom controls from a
// camera's record. The panel owns it; its zoom slots ask it for
// magnifications, positions and the values to send.
#pragma once

#include <QObject>

#include <vector>

#include "camera/CameraInfo.h"

class CamSettingsForm;

class ZoomSection : public QObject
{
    Q_OBJECT

public:
    ZoomSection(QObject *parent, CamSettingsForm *form);

    // A step of applying a record: the optical zoom's range, position and
    // speed, the digital zoom's range and value (each hidden without it).
    void applyRecord(const CameraInfo &info);

    // The optical zoom of a record: its segments (the default ones when it
    // has none) and offset; the magnification range the slider spans.
    void takeOpticalRecord(const CameraInfo &info, double *minimum, double *maximum);
    // The digital zoom of a record: mapped onto the slider or not.
    void takeDigitalRecord(const ControlRange &dzoom);
    // The camera's zoom speed chosen in the list (the first entry when unknown).
    void showSpeed(int speed);

    std::vector<ZoomSegment> segments() const { return m_segments; }
    // The magnification at a motor position, with the spin box's step there.
    double magnification(int position, double *step) const;
    // The motor position of a magnification.
    int position(double magnification) const;

    // The camera's digital zoom value of a slider value on a slider up to
    // sliderMax; -1 when that remapped value was sent already.
    int cameraValue(int sliderValue, int sliderMax);
    // The slider value of the camera's digital zoom value, remembered as
    // sent.
    int sliderValue(int cameraValue, int sliderMax);

private:
    CamSettingsForm *m_form;
    std::vector<ZoomSegment> m_segments;
    double m_offset = 0.0;
    bool m_remap = false;
    int m_cameraMax = 0;
    int m_lastSent = -1;
};
