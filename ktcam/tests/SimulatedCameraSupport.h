// Helpers shared by the ktcam tests: declare simulated cameras from a JSON
// text, open the first listed camera, wait for a frame with a deadline.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ktcam.h"

namespace ktest {

// Writes json to a file of its own and makes it the simulated camera set.
inline void useSimulatedCameras(const std::string &name, const std::string &json)
{
    ktcam_api_init(); // also silences FFmpeg's own log
    const std::string path = testing::TempDir() + "ktcam_" + name + ".json";
    std::ofstream(path) << json;
    setenv("KTCAM_SIMULATED_CAMERAS", path.c_str(), 1);
}

// One camera declaration with the given capability list and extra members.
inline std::string camera(const std::string &name, const std::string &vid, const std::string &pid,
                          const std::string &caps, const std::string &extra = "")
{
    return "{\"name\": \"" + name + "\", \"vid\": \"" + vid + "\", \"pid\": \"" + pid +
           "\", \"capabilities\": [" + caps + "]" + (extra.empty() ? "" : ", " + extra) + "}";
}

inline std::string cameras(const std::string &list)
{
    return "{\"cameras\": [" + list + "]}";
}

inline CaptureContext context(const char *path, int w, int h, int format, int fps, int output = 0)
{
    CaptureContext c{};
    std::snprintf(c.deviceName, sizeof c.deviceName, "%s", path);
    c.width = w;
    c.height = h;
    c.format = format;
    c.fps = fps;
    c.outputFormat = output;
    return c;
}

// Reads a frame, retrying for up to timeout.
inline int readFrameWithin(CameraHandle *h, SdkFrame *f, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (ktcam_read_frame(h, f) == KTCAM_OK)
            return KTCAM_OK;
        if (std::chrono::steady_clock::now() > until)
            return KTCAM_FAILED;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Opens the first listed camera.
inline CameraHandle *openFirst(DeviceInfo *info = nullptr)
{
    DeviceList list{};
    if (ktcam_enum_devices(&list) != KTCAM_OK)
        return nullptr;
    CameraHandle *h = nullptr;
    if (ktcam_open(list.devices[0].path, &h) != KTCAM_OK)
        return nullptr;
    if (info)
        *info = list.devices[0];
    return h;
}

} // namespace ktest
