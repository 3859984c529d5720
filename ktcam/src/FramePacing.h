// Frame pacing of the paced models: from the cached exposure values of a
// handle, the minimum interval at which its capture object hands out frames.
#pragma once

#include <cstdint>

struct CameraHandle;

namespace kt {

class FramePacing
{
public:
    // Product ids with 1 as top hexadecimal digit, except 0x1276.
    static bool isPacedModel(uint16_t pid);
    // Gives the capture object the interval derived from the handle's
    // exposure cache; KTCAM_FAILED without capture object or for an unpaced model.
    static int update(CameraHandle *h);
};

} // namespace kt
