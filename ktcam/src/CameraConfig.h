// What the library remembers per camera model: the region of interest and
// the video size it was set for.
#pragma once

#include <cstdint>

#include "CaptureRegion.h"

namespace kt {

struct CameraConfig
{
    uint16_t pid = 0;
    int videoWidth = 0;
    int videoHeight = 0;
    CaptureRegion roiRegion;
};

} // namespace kt
