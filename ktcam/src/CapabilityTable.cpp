// Capability table rules shared by every backend.
#include "CapabilityTable.h"

#include <algorithm>
#include <cstring>

#include "Logger.h"

namespace kt {

// Codes are plain indices into this table, so an entry may not be moved or removed without
// renumbering the format codes. Indices 0 and 2 share the name yuv420p, so a name can't be turned
// back into one code.
const char *CapabilityTable::formatName(int captureFormat)
{
    static const char *const names[] = {"yuv420p",  "yuvj420p", "yuv420p", "rgb24",   "bgr24",   "abgr",
                                        "argb",     "rgba",     "bgra",    "rgb565le", "yuyv422", "uyvy422",
                                        "mjpeg",    "h264",     "h265",    "nv12"};
    if (captureFormat < 0 || captureFormat >= static_cast<int>(sizeof names / sizeof names[0]))
        return "";
    return names[captureFormat];
}

void CapabilityTable::build(const std::vector<StreamMode> &modes, SdkCaptureCapabilityTable *table)
{
    std::memset(table, 0, sizeof *table);
    for (const StreamMode &mode : modes) {
        if (mode.format < 0 || mode.format > KTCAM_CAPTURE_NV12) {
            KT_WARN("Device support unknown media type, width={}, height={}", mode.width, mode.height);
            continue;
        }
        SdkCaptureCapability cap{};
        cap.width = mode.width;
        cap.height = mode.height;
        cap.format = mode.format;
        if (mode.frameRates.empty()) {
            cap.frameRateCount = 1;
        } else {
            // The top rate is taken from the whole list before it is cut to KTCAM_MAX_FRAME_RATES,
            // so fps can be a rate that is absent from frameRates. A mode without rates keeps fps
            // 0 and gets a single rate of 0.
            cap.fps = *std::max_element(mode.frameRates.begin(), mode.frameRates.end());
            cap.frameRateCount = static_cast<int>(std::min<size_t>(mode.frameRates.size(), KTCAM_MAX_FRAME_RATES));
            for (int i = 0; i < cap.frameRateCount; ++i)
                cap.frameRates[i] = mode.frameRates[static_cast<size_t>(i)];
        }
        if (mode.frameRates.empty())
            cap.frameRates[0] = cap.fps;

        bool duplicate = false;
        for (int i = 0; i < table->count; ++i) {
            const SdkCaptureCapability &c = table->capabilities[i];
            // The rate list isn't compared: with the same size and format, rates {30, 15} and {30}
            // count as one mode, and the first one listed stays.
            if (c.width == cap.width && c.height == cap.height && c.fps == cap.fps && c.format == cap.format)
                duplicate = true;
        }
        if (duplicate)
            continue;
        // Reached only by a mode that is new, so a full table ends the loop and the modes after it
        // are left out.
        if (table->count >= KTCAM_MAX_CAPABILITIES)
            break;
        table->capabilities[table->count++] = cap;
        KT_DEBUG("Camera capability, width={}, height={}, type={}, fps={}", cap.width, cap.height, cap.format,
                 cap.fps);
    }
}

} // namespace kt
