// Shared fixture pieces of the SDK-layer tests: a free discovery port, one
// SDK start per test, simulated cameras on their own loopback addresses and
// condition waits with deadlines.
#pragma once

#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "SimCameraSet.h"
#include "SimNetCamera.h"
#include "l_sdk.h"

namespace netsdktest {

inline int freeUdpPort()
{
    return netsim::freeLoopbackUdpPort();
}

// Polls a condition until it holds or the deadline passes.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // polling interval of the wait
    }
    return condition();
}

inline std::string loginText(const netsim::SimNetCamera &cam, const std::string &password)
{
    nlohmann::json j = {{"cmd", "login"},
                        {"ip", cam.ip()},
                        {"port", cam.port()},
                        {"login", {{"username", "admin"}, {"passwd", password}}}};
    return j.dump();
}

constexpr const char *kTestPassword = "test-pass-\"quoted\\";

inline netsim::SimCameraConfig cameraConfig(const std::string &ip)
{
    netsim::SimCameraConfig c;
    c.ip = ip;
    c.password = kTestPassword;
    return c;
}

} // namespace netsdktest
