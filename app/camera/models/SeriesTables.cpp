// The zoom scales of the T, C and V series; the models' records are built
// in ModelTables.cpp.
#include "camera/models/SeriesTables.h"

#include <limits>

namespace models {

void applyV848ZoomScale(CameraInfo &info)
{
    const int zoomMax = info.zoom.max;
    info.zoomValueOffset = 0.0;
    info.zoomSegments = {{0, 130, 1.0, 14.0, 10}, {130, zoomMax, 14.0, 14.0 + (zoomMax - 130), 1}};
}

void applyOpenZoomSegment(CameraInfo &info)
{
    info.zoomSegments = {{0, 2147483647, 1.0, std::numeric_limits<double>::max(), 10}};
}

void mapDigitalZoomUi(CameraInfo &info)
{
    ControlRange &d = info.dzoom;
    if (d.max > 0) {
        d.mapToUiScale(20);
    } else {
        d.uiMapped = true;
        d.uiMin = 0;
        d.uiMax = 20;
    }
}

} // namespace models
