// Frame sizes at which the Quick Sync H.264 encoder is not used; at these
// the encoder set-up refuses it and the recorder falls back to another
// encoder. Included by the H.264 encoder's source file.
#pragma once

#include "camera/CameraResolution.h"

#include <algorithm>
#include <vector>

namespace {
const std::vector<CameraResolution> QsvResolutionBlacklist = {CameraResolution(1280, 972)};

// True when width and height both equal a blacklisted size.
inline bool isQsvBlacklisted(int width, int height)
{
    return std::any_of(QsvResolutionBlacklist.begin(), QsvResolutionBlacklist.end(),
                       [&](const CameraResolution &r) { return r.width == width && r.height == height; });
}
} // namespace
