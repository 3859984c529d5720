// The built-in device state of a simulated camera, as the JSON its commands
// read and write: the first generation's values with its "default_" replies
// and ranges, and what a second-generation camera adds (its abilities and
// grouped values).
#pragma once

#include <nlohmann/json.hpp>

namespace netsim {

nlohmann::json defaultCameraState();
nlohmann::json secondGenerationState();
// Motor, LED and distance-sensor abilities with their values, for a
// second-generation camera that has them.
nlohmann::json ledMotorCameraState();

} // namespace netsim
