// The built-in device state of a simulated camera, as the JSON its commands
// read and write: the first generation's values with its "default_" replies
// and ranges, and what a second-generation camera adds (its abilities and
// grouped values).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace netsim {

nlohmann::json defaultCameraState();
nlohmann::json secondGenerationState();
// Motor, LED and distance-sensor abilities with their values, for a
// second-generation camera that has them. A camera of the V848 family
// ("V848_IPC", "V488_IPC", "V482_IPC") gets that family's zoom lens: 150
// optical steps (the two-segment scale needs more than 130), then 100
// digital ones, standing at the optical end with digital 50.
nlohmann::json ledMotorCameraState(const std::string &model = std::string());

} // namespace netsim
