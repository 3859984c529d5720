// The one interface between the library core and the platform that supplies
// cameras: it lists the video capture devices present and makes packet
// sources for them. The V4L2 backend serves real cameras, the simulated one
// serves tests and runs without hardware; current() picks one of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace kt {

class PacketSource;
class DeviceControls;

// One capture mode as the device lists it; rates in the device's order.
struct StreamMode
{
    int width = 0;
    int height = 0;
    int format = -1; // CaptureFormat code
    std::vector<int> frameRates;
};

// One device as the backend sees it, before the library's own filters.
struct BackendDevice
{
    std::string name;  // friendly name
    std::string path;  // synthesised unique name (DeviceName)
    int usbSpeed = 0;
    bool bulkTransfer = false;
    std::vector<StreamMode> modes;
};

// What the capture object asks of a packet source.
struct StreamRequest
{
    std::string deviceName;
    int width = 0;
    int height = 0;
    int fps = 0;
    std::string formatName;       // CaptureFormat name, e.g. "mjpeg", "yuyv422"
    AVCodecID codec = AV_CODEC_ID_RAWVIDEO;
};

class DeviceBackend
{
public:
    virtual ~DeviceBackend() = default;

    // Every video capture device present now; rebuilt on each call.
    virtual std::vector<BackendDevice> enumerate() = 0;

    // A fresh, unopened packet source for one stream of this backend.
    virtual std::unique_ptr<PacketSource> createSource() = 0;

    // The control channel of a listed camera; null when it cannot be reached.
    virtual std::unique_ptr<DeviceControls> openControls(const std::string &uniqueName) = 0;

    // The backend of this process: simulated cameras when the environment
    // names them (KTCAM_SIMULATED_CAMERAS), V4L2 otherwise. The same object
    // is handed out while that choice stays the same.
    static std::shared_ptr<DeviceBackend> current();
};

} // namespace kt
