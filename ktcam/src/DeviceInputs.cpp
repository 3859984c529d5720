// Opening libavdevice on first use (see DeviceInputs.h).
#include "DeviceInputs.h"

extern "C" {
#include <libavdevice/version.h>
#include <libavutil/macros.h>
}

#include <dlfcn.h>

#include <mutex>

#include "Logger.h"

namespace kt {

bool registerDeviceInputs()
{
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        // The major version this library was built against, as a linked
        // libavdevice would have been chosen.
        const char *const name = "libavdevice.so." AV_STRINGIFY(LIBAVDEVICE_VERSION_MAJOR);
        // Never closed: FFmpeg keeps pointers to the registered inputs.
        void *library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char *error = dlerror();
            KT_ERROR("Cannot open {}: {}", name, error ? error : "unknown error");
            return;
        }
        using RegisterAll = void (*)();
        const auto registerAll = reinterpret_cast<RegisterAll>(dlsym(library, "avdevice_register_all"));
        if (!registerAll) {
            KT_ERROR("{} has no avdevice_register_all", name);
            return;
        }
        registerAll();
        registered = true;
    });
    return registered;
}

} // namespace kt
