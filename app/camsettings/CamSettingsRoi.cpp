// CamSettings: the region of interest's presets and the frame they are
// taken from; the region itself is RegionsSection's.
#include "camsettings/CamSettings.h"

#include <QtDebug>

CameraResolution CamSettings::frameResolution() const
{
    // Until the capture thread reports its frame, the live resolution.
    return m_resolution.width > 0 && m_resolution.height > 0 ? m_resolution : m_previewResolution;
}

void CamSettings::onResolutionChange(CameraResolution resolution)
{
    qInfo().noquote() << "CamSettings::onResolutionChange = " << resolution.text;
    m_resolution = resolution;
}
