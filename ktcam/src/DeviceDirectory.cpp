// Accepted-device rules and the filling of the interface's DeviceList.
#include "DeviceDirectory.h"

#include <cstring>

#include "DeviceName.h"
#include "Logger.h"

namespace kt {

DeviceDirectory::DeviceDirectory(std::shared_ptr<DeviceBackend> backend) : m_backend(std::move(backend)) {}

bool DeviceDirectory::isAcceptedVendor(uint16_t vid, uint16_t pid)
{
    if (pid == 0xFFFF)
        return false;
    switch (vid) {
    case 0x1234: case 0x04B4: case 0x3E51: case 0x1D6B: case 0x12D1: return true;
    default: return false;
    }
}

bool DeviceDirectory::isFakeName(const std::string &name)
{
    return name.compare(0, 4, "Fake") == 0;
}

void DeviceDirectory::copyField(char *dst, size_t size, const std::string &src)
{
    if (!dst || size == 0)
        return;
    const size_t n = std::min(src.size(), size - 1);
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

int DeviceDirectory::enumerate(DeviceList *list)
{
    KT_TRACE("{}", "ktcam_enum_devices_win");
    if (!list)
        return KTCAM_FAILED;
    std::memset(list, 0, sizeof *list);
    const std::vector<BackendDevice> devices = m_backend->enumerate();
    if (devices.empty()) {
        KT_ERROR("Could not enumerate video devices (or none found).");
        return KTCAM_FAILED;
    }
    for (const BackendDevice &d : devices) {
        uint16_t vid = 0, pid = 0xFFFF;
        if (!DeviceName::parseVidPid(d.path.c_str(), &vid, &pid) || !isAcceptedVendor(vid, pid))
            continue;
        if (isFakeName(d.name))
            continue;
        if (list->count >= KTCAM_MAX_DEVICES) {
            KT_WARN("More than {} cameras present, the rest are not listed", KTCAM_MAX_DEVICES);
            break;
        }
        DeviceInfo &info = list->devices[list->count++];
        copyField(info.name, sizeof info.name, d.name);
        copyField(info.path, sizeof info.path, d.path);
        info.vid = vid;
        info.pid = pid;
        info.usbSpeed = d.usbSpeed;
        info.bulkTransfer = d.bulkTransfer ? 1 : 0;
    }
    return list->count >= 1 ? KTCAM_OK : KTCAM_FAILED;
}

bool DeviceDirectory::find(const std::string &path, BackendDevice *device, uint16_t *vid, uint16_t *pid)
{
    for (BackendDevice &d : m_backend->enumerate()) {
        if (d.path != path)
            continue;
        uint16_t v = 0, p = 0xFFFF;
        if (!DeviceName::parseVidPid(d.path.c_str(), &v, &p) || !isAcceptedVendor(v, p))
            continue;
        KT_DEBUG("device vid={}, pid={}", v, p);
        KT_DEBUG("ktcam_control_open_win, Find dev={}", path);
        if (isFakeName(d.name))
            return false;
        KT_DEBUG("uniqueName: {}, friendlyName: {}.", d.path, d.name);
        *device = std::move(d);
        *vid = v;
        *pid = p;
        return true;
    }
    return false;
}

} // namespace kt
