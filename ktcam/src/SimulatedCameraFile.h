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
//               "sweepFrames": 0},
//     "firmwareVersion": 161, "modelSuffix": "m", "support": [255, 15, 3],
//     "extensionUnit": {"plain": {"13": 1}, "words": [{"type": 14, "sub": 0,
//                        "value": 77}], "blocks": {"4": [1]}}}]}
//
// What the camera answers over its extension unit: "firmwareVersion" is the
// version selector's value, "modelSuffix" the one suffix character,
// "support" the feature-support list (ktcam_get_support); "extensionUnit"
// sets any plain selector, selector-16 word or selector-7 block.
//
// With "scene" the camera shows a moving view of a generated specimen
// (SimulatedScene.h) instead of the test pattern. Either picture follows the
// camera's controls: exposure time and gain, the white-balance gains while
// the white balance is manual, flip and mirror (SimulatedDeviceModel.h);
// white balance is offered when "support" sets bit 0 of its fourth byte.
//
// Formats: "mjpeg", "yuy2", "nv12", "h264". Ids are hexadecimal strings or
// numbers.
#pragma once

#include <map>
#include <string>
#include <utility>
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
    // Extension-unit answers that differ from the simulated camera's own.
    std::map<int, int32_t> xuPlain;
    std::map<std::pair<int, int>, uint32_t> xuWords; // (custom type, sub-function)
    std::map<int, std::vector<uint8_t>> xuBlocks;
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
