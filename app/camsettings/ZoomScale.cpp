// The zoom scale: positions, magnifications and the digital factor.
#include "camsettings/ZoomScale.h"

#include <QString>

#include <cfloat>
#include <climits>
#include <cmath>

namespace camsettings {

namespace {

// Cuts binary noise before zoomPosition() rounds up: 1.3 - 1.0 lies a hair above 0.3, and ten
// times that would round up to 4 instead of 3.
double roundTo3(double value) { return QString::number(value, 'f', 3).toDouble(); }

} // namespace

std::vector<ZoomSegment> defaultZoomSegments()
{
    ZoomSegment whole;
    whole.lower = 0;
    whole.upper = INT_MAX;
    whole.startRatio = 1.0;
    whole.endRatio = DBL_MAX;
    whole.factor = 10;
    return {whole};
}

// The first segment whose upper end reaches the position is used, so segments must be in ascending
// order. With lower 0, factor 10 and start 1.0, position 25 gives 3.5. singleStep may be null.
double zoomMagnification(const std::vector<ZoomSegment> &segments, int position, double *singleStep)
{
    for (const ZoomSegment &segment : segments) {
        if (segment.upper < position)
            continue;
        const double steps = segment.factor > 0 ? segment.factor : 1;
        if (singleStep)
            *singleStep = 1.0 / steps;
        return (position - segment.lower) / steps + segment.startRatio;
    }
    if (singleStep)
        *singleStep = 0.1;
    return 0.0;
}

int zoomPosition(const std::vector<ZoomSegment> &segments, double magnification)
{
    const double m = roundTo3(magnification);
    for (const ZoomSegment &segment : segments) {
        if (segment.endRatio < m)
            continue;
        const double d = roundTo3(m - segment.startRatio);
        return int(std::ceil(segment.factor * d + segment.lower));
    }
    return 0;
}

// Inverse of (value + 10) / 10, with the fraction dropped: 2.5 gives 15.
int digitalSliderFromFactor(double factor) { return int(factor * 10 - 10); }

} // namespace camsettings
