// Shared by the benchmarks: a simulated MJPEG camera declared for the camera
// library, opened and streaming through its C interface.
#pragma once

#include <ktcam.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// Declares one simulated camera offering MJPEG 4:2:0 at width x height and
// 30 fps; extraMembers (JSON members ending in ", ") are added to it.
inline void useSimulatedCamera(int width, int height, const std::string &extraMembers, const std::string &tag)
{
    const std::string json = std::string("{\"cameras\": [{\"name\": \"Bench\", \"vid\": \"3e51\", \"pid\": \"2223\", ")
        + extraMembers + "\"patternPeriod\": 60, \"mjpegSubsampling\": \"420\", \"capabilities\": "
        + "[{\"format\": \"mjpeg\", \"width\": " + std::to_string(width) + ", \"height\": "
        + std::to_string(height) + ", \"fps\": [30]}]}]}";
    const std::string path = "/tmp/orvant_bench_" + tag + "_" + std::to_string(width) + ".json";
    std::ofstream(path) << json;
    setenv("KTCAM_SIMULATED_CAMERAS", path.c_str(), 1);
}

// Opens the first camera and starts MJPEG capture decoded to planar 4:2:0;
// null when either step fails.
inline CameraHandle *openMjpegCapture(int width, int height)
{
    DeviceList list{};
    CameraHandle *h = nullptr;
    if (ktcam_enum_devices(&list) != KTCAM_OK || list.count < 1 || ktcam_open(list.devices[0].path, &h) != KTCAM_OK) {
        std::fprintf(stderr, "no simulated camera\n");
        return nullptr;
    }
    CaptureContext ctx{};
    std::snprintf(ctx.deviceName, sizeof ctx.deviceName, "%s", list.devices[0].path);
    ctx.width = width;
    ctx.height = height;
    ctx.format = KTCAM_CAPTURE_MJPEG;
    ctx.outputFormat = KTCAM_PIXEL_YUV420P;
    ctx.fps = 30;
    if (ktcam_set_capture_context(h, &ctx) != KTCAM_OK) {
        std::fprintf(stderr, "capture did not start\n");
        ktcam_close(h);
        return nullptr;
    }
    return h;
}

} // namespace bench
