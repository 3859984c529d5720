// CamSettings: the region of interest's presets and the frame they are
// taken from; the region itself is RegionsSection's.
#include "camsettings/CamSettings.h"

#include <QtDebug>

#include "camsettings/RegionsSection.h"

void CamSettings::onResolutionChange(CameraResolution resolution)
{
    qInfo().noquote() << "CamSettings::onResolutionChange = " << resolution.text;
    m_regions->setFrameResolution(resolution);
}
