// The set of simulated network cameras: declared in a JSON file named by
// ORVANT_SIMULATED_NETCAMS (or the built-in set "default"), started together.
//
// File: {"discovery_port": 35600, "cameras": [{"ip": "127.0.0.2", "port": 0,
//   "model": "B548_IPC", "sw_ver": "1.7.2", "hw_ver": "H1.0", "model_suffix": "",
//   "wifi": false, "username": "admin", "password": "...", "generation": 1,
//   "led_motor": false, "state": {...}}]}
// "generation" 2 adds the second command set; "led_motor" gives such a
// camera motor, LED and distance-sensor abilities.
// "upgrade": {"verdict": "crc_error", "full_before_verdict": 3} sets the
// firmware upgrade's final state ("success", "model_error", "version_error",
// "crc_error", "file_error" or "failed") and how many status replies say
// "upgrading" at 100 % before it.
// A camera without "wifi" answers the system query without that member.
// A camera without "password" takes ORVANT_SIMULATED_NETCAMS_PASSWORD; with
// neither, the program's default network-camera password. An empty
// "password" refuses every log-in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SimNetCamera.h"

namespace netsim {

struct SimCameraSetSpec
{
    int discoveryPort = 35600;
    std::vector<SimCameraConfig> cameras;
};

// spec "default" or a file path; false with an error text for a file that
// cannot be read or is not valid.
// A UDP port free on 127.0.0.1 at this moment (for a private discovery port).
int freeLoopbackUdpPort();

bool loadCameraSet(const std::string &spec, SimCameraSetSpec &out, std::string &error);

class SimCameraSet
{
public:
    bool start(const SimCameraSetSpec &spec, std::string &error);
    void stop();
    const std::vector<std::unique_ptr<SimNetCamera>> &cameras() const { return m_cameras; }

private:
    std::vector<std::unique_ptr<SimNetCamera>> m_cameras;
};

} // namespace netsim
