// What the library remembers per camera model: the region of interest and
// the video size it was set for, kept in the configuration file between runs.
#pragma once

#include <cstdint>

#include "CaptureRegion.h"

namespace kt {

struct CameraConfig
{
    uint16_t pid = 0;
    struct
    {
        int width = 0;
        int height = 0;
    } videoResolution;
    CaptureRegion roiRegion;
};

} // namespace kt
