// The built-in device state of a simulated first-generation camera, as the
// JSON its commands read and write, with the "default_" replies and ranges.
#pragma once

#include <nlohmann/json.hpp>

namespace netsim {

nlohmann::json defaultCameraState();

} // namespace netsim
