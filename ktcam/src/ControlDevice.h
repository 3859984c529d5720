// One open camera's control side: its ids and capability table, the backend
// through which its stream is reached, and its control channel (standard
// properties and, when the camera has one, the extension unit).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DeviceBackend.h"
#include "DeviceControls.h"
#include "ExtensionUnit.h"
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
    // Null when the backend offers no control channel for this camera.
    DeviceControls *controls() const { return m_controls.get(); }
    // Null when the camera has no extension unit.
    ExtensionUnit *extensionUnit() const { return m_extensionUnit.get(); }

private:
    ControlDevice() = default;

    uint16_t m_vid = 0;
    uint16_t m_pid = 0;
    std::string m_path;
    SdkCaptureCapabilityTable m_capabilities{};
    std::shared_ptr<DeviceBackend> m_backend;
    std::unique_ptr<DeviceControls> m_controls; // after m_backend: goes first
    std::unique_ptr<ExtensionUnit> m_extensionUnit;
};

} // namespace kt
