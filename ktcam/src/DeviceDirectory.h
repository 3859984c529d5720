// The library's view of the cameras a backend offers: only accepted vendors,
// a real product id and no "Fake" device, at most 16, in backend order.
#pragma once

#include <memory>

#include "DeviceBackend.h"
#include "ktcam.h"

namespace kt {

class DeviceDirectory
{
public:
    explicit DeviceDirectory(std::shared_ptr<DeviceBackend> backend);

    // Zeroes and fills list; 0 when at least one camera was listed.
    int enumerate(DeviceList *list);

    // The accepted device whose path equals path byte for byte.
    bool find(const std::string &path, BackendDevice *device, uint16_t *vid, uint16_t *pid);

    static bool isAcceptedVendor(uint16_t vid, uint16_t pid);
    static bool isFakeName(const std::string &name);

    // Bounded copy that always leaves a terminated field.
    static void copyField(char *dst, size_t size, const std::string &src);

private:
    std::shared_ptr<DeviceBackend> m_backend;
};

} // namespace kt
