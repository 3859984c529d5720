// The geometry of the panel's regions as pure functions: region-of-interest
// presets, grid focus cells and crop rectangles between the picture as
// shown (rotated) and the sensor's orientation.
#pragma once

#include <QPoint>
#include <QRect>

#include "camera/CameraControlRegion.h"
#include "camera/CameraResolution.h"

namespace camsettings {

// ROI preset index (0 whole frame .. 4 a sixteenth) on a frame shown
// rotated by rotation degrees; zero-sized for other indexes.
QRect roiPreset(int index, int frameWidth, int frameHeight, int rotation);
// A grid focus cell mirrored in the camera's orientation.
QPoint mirrorFocusCell(int x, int y, int xMax, int yMax, int rotation, bool horizontal);
// A grid focus cell of the given area mode in the camera's orientation for
// a picture rotated by rotation degrees.
QPoint focusCellToSensor(int mode, int x, int y, int rotation);
// A crop rectangle of a picture rotated by rotation degrees in the sensor's
// orientation; frame is the sensor picture's size.
CameraControlRegion cropRegionToSensor(const CameraControlRegion &region, const CameraResolution &frame, int rotation);

} // namespace camsettings
