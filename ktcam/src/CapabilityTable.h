// Builds a camera's capability table from the modes its backend lists: one
// entry per distinct size, top rate and format, at most 32, in device order.
#pragma once

#include <vector>

#include "DeviceBackend.h"
#include "ktcam.h"

namespace kt {

class CapabilityTable
{
public:
    // Zeroes table, then fills it from modes.
    static void build(const std::vector<StreamMode> &modes, SdkCaptureCapabilityTable *table);

    // FFmpeg name of a CaptureFormat code; empty for an unknown code.
    static const char *formatName(int captureFormat);
};

} // namespace kt
