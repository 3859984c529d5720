// The camera panel's regions (focus grid and rectangle, exposure, white
// and black balance, region of interest and its crop), rotation, preview
// resolution, flat-field availability and the single zoom step: what the
// camera tab's view sends in and what the view and the camera are told.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QRegularExpression>

#include <cstdlib>

CameraResolution CamSettings::parseResolutionText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s*x\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return CameraResolution(0, 0);
    return CameraResolution(match.captured(1).toInt(), match.captured(2).toInt());
}

QPoint CamSettings::focusCellToSensor(int mode, int x, int y, int rotation)
{
    const bool upright = rotation == 90 || rotation == 270;
    const int a = mode == 1 ? 4 : (upright ? 14 : 16);
    const int b = mode == 1 ? 4 : (upright ? 16 : 14);
    switch (rotation) {
    case 90:
        return QPoint(y, a - x);
    case 180:
        return QPoint(a - x, b - y);
    case 270:
        return QPoint(b - y, x);
    default:
        return QPoint(x, y);
    }
}

CameraControlRegion CamSettings::cropRegionToSensor(const CameraControlRegion &region, const CameraResolution &frame,
                                                    int rotation)
{
    CameraControlRegion sensor = region;
    const int w = frame.width;
    const int h = frame.height;
    switch (rotation) {
    case 90:
        sensor.x = region.y;
        sensor.y = w - region.x - region.width;
        sensor.width = region.height;
        sensor.height = region.width;
        break;
    case 180:
        sensor.x = w - region.x - region.width;
        sensor.y = h - region.y - region.height;
        break;
    case 270:
        sensor.x = h - region.y - region.height;
        sensor.y = region.x;
        sensor.width = region.height;
        sensor.height = region.width;
        break;
    default:
        break;
    }
    return sensor;
}

void CamSettings::onIncreaseOrDecreaseZoomSingleStep(ZoomState state)
{
    if (state == ZoomIn)
        onIncreaseOrDecreaseZoom(true);
    else if (state == ZoomOut)
        onIncreaseOrDecreaseZoom(false);
}

void CamSettings::onRotateButtonClicked(QAbstractButton *button)
{
    static const QRegularExpression angle(QStringLiteral("(\\d+)\u00B0"));
    const QRegularExpressionMatch match = angle.match(button ? button->text() : QString());
    if (!match.hasMatch())
        return;
    const int value = match.captured(1).toInt();
    onRecvVideoRotate(value);
    Q_EMIT signalCurVideoRotate(value);
    Q_EMIT videoRotateStatusChanged(true);
}

void CamSettings::setPreviewResolution(const QString &text)
{
    m_previewResolution = parseResolutionText(text);
    Q_EMIT signalCurResolution(m_previewResolution);
}
