#include "camsettings/ZoomSection.h"

#include <QtGlobal>

#include <cmath>

#include "camsettings/ZoomScale.h"

ZoomSection::ZoomSection(QObject *panel)
    : QObject(panel)
    , m_segments(camsettings::defaultZoomSegments())
{
    setObjectName(QStringLiteral("zoomSection"));
}

void ZoomSection::takeOpticalRecord(const CameraInfo &info, double *minimum, double *maximum)
{
    m_offset = info.zoomValueOffset;
    m_segments = info.zoomSegments.empty() ? camsettings::defaultZoomSegments() : info.zoomSegments;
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
    return int(std::lround(float(sliderValue) / float(sliderMax) * float(m_cameraMax)));
}

int ZoomSection::sliderValue(int cameraValue, int sliderMax)
{
    if (!m_remap || m_cameraMax <= 0)
        return cameraValue;
    m_lastSent = int(std::lround(float(cameraValue) / float(m_cameraMax) * float(sliderMax)));
    return m_lastSent;
}
