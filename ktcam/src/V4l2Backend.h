// Device backend of real USB cameras through V4L2: lists the capture nodes
// of USB video devices with their ids, speed, transfer mode and modes, and
// streams through FFmpeg's video4linux2 input.
#pragma once

#include <memory>
#include <optional>

#include "DeviceBackend.h"
#include "V4l2Io.h"

namespace kt {

class V4l2Backend : public DeviceBackend
{
public:
    explicit V4l2Backend(std::unique_ptr<V4l2Io> io);

    std::vector<BackendDevice> enumerate() override;
    std::unique_ptr<PacketSource> createSource() override;
    std::unique_ptr<DeviceControls> openControls(const std::string &uniqueName) override;

    // The device node ("/dev/videoN") of a listed unique name.
    std::optional<std::string> nodeOf(const std::string &uniqueName);

private:
    struct Found
    {
        BackendDevice device;
        std::string node;
        bool hasExtensionUnit = false;
        uint8_t xuUnitId = 0;
    };
    std::vector<Found> scan();
    std::vector<StreamMode> modesOf(int fd);

    std::unique_ptr<V4l2Io> m_io;
};

} // namespace kt
