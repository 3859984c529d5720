// CamSettings: the region of interest's presets and the frame they are
// taken from; the region itself is RegionsSection's.
#include "camsettings/CamSettings.h"

#include <QtDebug>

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

void CamSettings::onResolutionChange(CameraResolution resolution)
{
    qInfo().noquote() << "CamSettings::onResolutionChange = " << resolution.text;
    m_resolution = resolution;
}
