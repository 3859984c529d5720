// Opening and closing a camera's control device.
#include "ControlDevice.h"

#include "CapabilityTable.h"
#include "DeviceDirectory.h"
#include "Logger.h"

namespace kt {

int ControlDevice::open(const char *path, std::shared_ptr<DeviceBackend> backend, std::unique_ptr<ControlDevice> *out)
{
    KT_TRACE("{}", "ktcam_control_open_win");
    if (!path || !out || !backend)
        return KTCAM_FAILED;
    // The lookup comes before anything is allocated; out is written only on the success path, so a
    // failed open leaves the caller's pointer as it was.
    DeviceDirectory directory(backend);
    BackendDevice device;
    uint16_t vid = 0, pid = 0;
    if (!directory.find(path, &device, &vid, &pid)) {
        KT_WARN("Can not find the camera, uniqueName={}.", path);
        return KTCAM_FAILED;
    }
    std::unique_ptr<ControlDevice> control(new ControlDevice);
    control->m_vid = vid;
    control->m_pid = pid;
    control->m_path = path;
    control->m_controls = backend->openControls(path);
    // The extension unit borrows the raw control channel. It is declared after m_controls and so
    // is destroyed before it. A camera without either still opens, with a null extension unit.
    if (control->m_controls && control->m_controls->hasExtensionUnit())
        control->m_extensionUnit = std::make_unique<ExtensionUnit>(control->m_controls.get());
    else
        KT_WARN("Control ext init failed, uniqueName={}.", path);
    // Moved only now because openControls needed it above; backend is empty from here on.
    control->m_backend = std::move(backend);
    CapabilityTable::build(device.modes, &control->m_capabilities);
    *out = std::move(control);
    return KTCAM_OK;
}

ControlDevice::~ControlDevice()
{
    KT_TRACE("{}", "ktcam_control_close_win");
}

} // namespace kt
