// One open camera's control side: its ids and capability table, and the
// backend through which its stream and (later) its controls are reached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DeviceBackend.h"
#include "ktcam.h"

namespace kt {

class ControlDevice
{
public:
    // Opens the listed device whose path equals path exactly.
    static int open(const char *path, std::shared_ptr<DeviceBackend> backend, std::unique_ptr<ControlDevice> *out);
    ~ControlDevice();

    uint16_t vid() const { return m_vid; }
    uint16_t pid() const { return m_pid; }
    const std::string &path() const { return m_path; }
    const SdkCaptureCapabilityTable &capabilities() const { return m_capabilities; }
    const std::shared_ptr<DeviceBackend> &backend() const { return m_backend; }

private:
    ControlDevice() = default;

    uint16_t m_vid = 0;
    uint16_t m_pid = 0;
    std::string m_path;
    SdkCaptureCapabilityTable m_capabilities{};
    std::shared_ptr<DeviceBackend> m_backend;
};

} // namespace kt
