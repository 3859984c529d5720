// Zoom percentages the main window offers in its zoom choice, one list for
// the camera tab and one for picture tabs. Included by the main window's
// source file only; it fills the choice from copies of these lists.
#pragma once

#include <vector>

namespace {
const std::vector<double> ZoomLevels = {10, 20, 25, 33, 50, 67, 75, 100, 150, 200, 300, 400};
const std::vector<double> CameraZoomLevels = {10, 20, 25, 33, 50, 67, 75, 100, 150, 200, 300, 400};
} // namespace
