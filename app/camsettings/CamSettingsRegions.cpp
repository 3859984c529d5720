// The camera panel's regions (focus grid and rectangle, exposure, white
// and black balance, region of interest and its crop), rotation, preview
// resolution, flat-field availability and the single zoom step: what the
// camera tab's view sends in and what the view and the camera are told.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QRegularExpression>

#include <cstdlib>

namespace {

void storeRectangle(CameraControlRegion &region, bool enable, int x, int y, int width, int height)
{
    if (enable) {
        region.x = x;
        region.y = y;
        region.width = width;
        region.height = height;
    }
    region.check = enable;
}

} // namespace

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

void CamSettings::onSetFocusRegion(int mode, int x, int y)
{
    m_focusAreaMode = mode;
    m_focusCellX = x;
    m_focusCellY = y;
    const QPoint sensor = focusCellToSensor(mode, x, y, m_rotateAngle);
    Q_EMIT setCameraFocusRegion(m_focusRegionDisplay, mode, sensor.x(), sensor.y());
}

void CamSettings::onRecvCameraFocusRegion(int mode, int x, int y)
{
    m_focusAreaMode = mode;
    m_focusCellX = x;
    m_focusCellY = y;
    Q_EMIT setFocusRegionUI(mode, x, y);
    Q_EMIT setCameraFocusRegion(m_focusRegionDisplay, mode, x, y);
}

void CamSettings::onFocusRegionV2Update(bool enable, int x, int y, int width, int height)
{
    storeRectangle(m_focusRegionV2, enable, x, y, width, height);
    Q_EMIT setCameraFocusRegionV2(m_focusRegionV2);
}

void CamSettings::onExpRegionUpdate(bool enable, int x, int y, int width, int height)
{
    storeRectangle(m_expRegion, enable, x, y, width, height);
    // The given rectangle goes on even when the region is switched off.
    Q_EMIT setCameraExpRegion(enable, m_expRegion.displayRegion, x, y, width, height);
}

void CamSettings::onWBRegionUpdate(bool enable, int x, int y, int width, int height)
{
    storeRectangle(m_wbRegion, enable, x, y, width, height);
    Q_EMIT setCameraWBRegion(enable, m_wbRegion.displayRegion, x, y, width, height);
}

void CamSettings::onBBRegionUpdate(bool enable, int x, int y, int width, int height)
{
    storeRectangle(m_bbRegion, enable, x, y, width, height);
    Q_EMIT setBlackBalanceRegion(enable, m_bbRegion.displayRegion, x, y, width, height);
}

void CamSettings::onRoiRegionUpdate(bool enable, int x, int y, int width, int height)
{
    if (!enable)
        return;
    m_roiRegion.x = x;
    m_roiRegion.y = y;
    m_roiRegion.width = width;
    m_roiRegion.height = height;
}

void CamSettings::on_displayExpRegion_checkBox_toggled(bool checked)
{
    m_expRegion.displayRegion = checked;
    Q_EMIT expRegionStatusChanged(m_expRegion);
}

void CamSettings::on_displaylWBRegion_checkBox_toggled(bool checked)
{
    m_wbRegion.displayRegion = checked;
    Q_EMIT wBRegionStatusChanged(m_wbRegion);
}

void CamSettings::on_displayBBRegion_checkBox_toggled(bool checked)
{
    m_bbRegion.displayRegion = checked;
    Q_EMIT bBRegionStatusChanged(m_bbRegion);
}

void CamSettings::on_crop_btn_clicked()
{
    if (m_roiRegion.width == 0 || m_roiRegion.height == 0)
        return;
    m_roiRegion.check = true;
    Q_EMIT roiCropStatusChanged(true);
    Q_EMIT setCameraRoiRegion(m_roiRegion, cropRegionToSensor(m_roiRegion, m_previewResolution, m_rotateAngle));
}

void CamSettings::onChangeFFCStatus(bool enable)
{
    // The view reports whether flat-field correction can run; when it can
    // not, the correction is switched off everywhere.
    m_ffcAvailable = enable;
    if (!enable)
        Q_EMIT setFFCStatus(false);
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

void CamSettings::onRecvVideoRotate(int rotateVal)
{
    Q_EMIT signalVideoRotate(rotateVal);
    // The range exchange of the focus and ROI controls comes with them.
    m_rotateAngle = rotateVal;
}

void CamSettings::onRecvCameraFocusState(bool state)
{
    Q_EMIT sendCameraFocusState(state);
}

void CamSettings::setPreviewResolution(const QString &text)
{
    m_previewResolution = parseResolutionText(text);
    Q_EMIT signalCurResolution(m_previewResolution);
}
