// The camera panel's regions (focus grid and rectangle, exposure, white
// and black balance, region of interest and its crop), rotation, preview
// resolution, flat-field availability and the single zoom step: what the
// camera tab's view sends in and what the view and the camera are told.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QRegularExpression>

#include "camsettings/RotationSection.h"

CameraResolution CamSettings::parseResolutionText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s*x\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return CameraResolution(0, 0);
    return CameraResolution(match.captured(1).toInt(), match.captured(2).toInt());
}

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
