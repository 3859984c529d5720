// Reads the declaration of the simulated cameras: a JSON file named by
// KTCAM_SIMULATED_CAMERAS, or the word "default" for a built-in set.
//
//   {"cameras": [{"name": "...", "vid": "3e51", "pid": "1448", "port": "1-2",
//     "interface": 0, "usbSpeed": 2, "bulkTransfer": false,
//     "unpaced": false, "patternPeriod": 0, "mjpegSubsampling": "422",
//     "recordPackets": "/tmp/stream.bin",
//     "capabilities": [{"format": "mjpeg", "width": 1920, "height": 1080,
//                       "fps": [30, 15]}],
//     "faults": {"failOpen": false, "stallOpenMs": 0, "corruptEvery": 0,
//                "disappearAfterFrames": 0},
//     "scene": {"width": 2400, "height": 1200, "seed": 7, "panX": 4, "panY": 0,
//               "moveFrames": 20, "restFrames": 10, "blurLevels": 0,
//               "sweepFrames": 0}}]}
//
// With "scene" the camera shows a moving view of a generated specimen
// (SimulatedScene.h) instead of the test pattern.
//
// Formats: "mjpeg", "yuy2", "nv12", "h264". Ids are hexadecimal strings or
// numbers.
#pragma once

#include <string>
#include <vector>

#include "DeviceBackend.h"
#include "SimulatedScene.h"

namespace kt {

struct SimulatedCamera
{
    BackendDevice device; // name, path, speed, bulk flag and modes
    uint16_t vid = 0;
    uint16_t pid = 0;
    bool unpaced = false;
    int patternPeriod = 0;
    bool mjpeg422 = true;
    bool failOpen = false;
    int stallOpenMs = 0;
    int corruptEvery = 0;
    int disappearAfterFrames = 0;
    std::string recordPackets; // file that receives the first period's packets (4-byte size, data)
    SceneSettings scene;
};

class SimulatedCameraFile
{
public:
    // source is a file path or "default". On malformed input: empty list,
    // *error says why.
    static std::vector<SimulatedCamera> load(const std::string &source, std::string *error);
    static std::vector<SimulatedCamera> parse(const std::string &json, std::string *error);
    static const char *builtInJson();
};

} // namespace kt
