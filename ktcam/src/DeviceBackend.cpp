// The one place that decides which device backend serves this process.
#include "DeviceBackend.h"

#include <cstdlib>
#include <mutex>

#include "Logger.h"
#include "SimulatedBackend.h"
#include "SystemV4l2Io.h"
#include "V4l2Backend.h"

namespace kt {

std::shared_ptr<DeviceBackend> DeviceBackend::current()
{
    static std::mutex mutex;
    static std::shared_ptr<DeviceBackend> backend;
    static std::string chosenFor;

    const char *env = std::getenv("KTCAM_SIMULATED_CAMERAS");
    const std::string simulated = env ? env : "";
    std::lock_guard<std::mutex> lock(mutex);
    if (!backend || chosenFor != simulated) {
        if (!simulated.empty()) {
            KT_INFO("Simulated cameras from {}", simulated);
            backend = std::make_shared<SimulatedBackend>(simulated);
        } else {
            backend = std::make_shared<V4l2Backend>(std::make_unique<SystemV4l2Io>());
        }
        chosenFor = simulated;
    }
    return backend;
}

} // namespace kt
