// The zoom scale of the panel: a camera's zoom segments map optical motor
// positions to magnifications piece by piece; the digital slider shows its
// factor as (value + 10) / 10. Pure functions.
#pragma once

#include <vector>

#include "camera/ZoomSegment.h"

namespace camsettings {

// The one segment used when the camera gives none.
std::vector<ZoomSegment> defaultZoomSegments();
// The magnification of a motor position (the magnification box's single
// step through singleStep); 0 with step 0.1 when no segment covers it.
double zoomMagnification(const std::vector<ZoomSegment> &segments, int position, double *singleStep);
// The motor position of a magnification (three decimals); 0 without a segment.
int zoomPosition(const std::vector<ZoomSegment> &segments, double magnification);
// The digital slider value of a factor.
int digitalSliderFromFactor(double factor);

} // namespace camsettings
