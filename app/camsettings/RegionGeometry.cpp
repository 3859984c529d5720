// Region geometry between the shown picture and the sensor.
#include "camsettings/RegionGeometry.h"

#include <QtGlobal>

namespace camsettings {

// Shifting halves both sides once per index and the rest is centred, so index 2 on 1920x1080 gives
// 480x270 at (720, 405). Half turns measure the place from the far edges, which matters when the
// spare pixels are odd: index 4 has height 67 and y 506, at 180 degrees y 507.
QRect roiPreset(int index, int frameWidth, int frameHeight, int rotation)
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

QPoint mirrorFocusCell(int x, int y, int xMax, int yMax, int rotation, bool horizontal)
{
    // Into the camera's orientation (the grid as the sensor sees it), mirror,
    // and back.
    const bool upright = rotation == 90 || rotation == 270;
    // xMax and yMax belong to the sensor's grid, so a quarter turn trades them for the shown one.
    // With maxima 16 and 14 at 90 degrees, shown cell (3, 5) is sensor cell (5, 11), mirrors
    // horizontally to (11, 11) and returns as (3, 11).
    const int a = upright ? yMax : xMax; // grid maxima as shown
    const int b = upright ? xMax : yMax;
    QPoint sensor;
    switch (rotation) {
    case 90:
        sensor = QPoint(y, a - x);
        break;
    case 180:
        sensor = QPoint(a - x, b - y);
        break;
    case 270:
        sensor = QPoint(b - y, x);
        break;
    default:
        sensor = QPoint(x, y);
        break;
    }
    // The lower bound keeps a cell beyond the grid maximum from turning negative.
    if (horizontal)
        sensor.setX(qMax(0, xMax - sensor.x()));
    else
        sensor.setY(qMax(0, yMax - sensor.y()));
    switch (rotation) {
    case 90:
        return QPoint(a - sensor.y(), sensor.x());
    case 180:
        return QPoint(a - sensor.x(), b - sensor.y());
    case 270:
        return QPoint(sensor.y(), b - sensor.x());
    default:
        return sensor;
    }
}

QPoint focusCellToSensor(int mode, int x, int y, int rotation)
{
    const bool upright = rotation == 90 || rotation == 270;
    // These are the highest cell indexes as shown, not cell counts, so a - x maps 0 to the last
    // cell. In mode 1 at 90 degrees, (1, 0) becomes (0, 3).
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

CameraControlRegion cropRegionToSensor(const CameraControlRegion &region, const CameraResolution &frame,
                                        int rotation)
{
    // Starting from a copy carries over the colour and the flags, and leaves the rectangle
    // unchanged for rotations without a case.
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

} // namespace camsettings
