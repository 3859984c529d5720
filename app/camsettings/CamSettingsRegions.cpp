// The camera panel's regions (focus grid and rectangle, exposure, white
// and black balance, region of interest and its crop), rotation, preview
// resolution, flat-field availability and the single zoom step: what the
// camera tab's view sends in and what the view and the camera are told.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>

#include "camsettings/RotationSection.h"

void CamSettings::onIncreaseOrDecreaseZoomSingleStep(ZoomState state)
{
    if (state == ZoomIn)
        onIncreaseOrDecreaseZoom(true);
    else if (state == ZoomOut)
        onIncreaseOrDecreaseZoom(false);
}

void CamSettings::onRotateButtonClicked(QAbstractButton *button) { m_rotation->buttonClicked(button); }

void CamSettings::setPreviewResolution(const QString &text)
{
    m_previewResolution = parseResolutionText(text);
    Q_EMIT signalCurResolution(m_previewResolution);
}
