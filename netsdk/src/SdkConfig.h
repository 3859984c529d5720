// Settings of the SDK layer: from the environment, overridden by members of
// the JSON text given to l_sdk_init / l_sdk_discover_open.
//   ORVANT_NETSDK_TIMEOUT_MS             request / connect time limit (3000)
//   ORVANT_NETSDK_DISCOVERY_PORT         UDP port cameras answer probes on (35600)
//   ORVANT_NETSDK_DISCOVERY_HOSTS        probes go to 127.0.0.1 .. 127.0.0.N (32)
//   ORVANT_NETSDK_DISCOVERY_INTERVAL_MS  probe period (500)
#pragma once

#include <string>

namespace netsdk {

struct SdkConfig
{
    int requestTimeoutMs = 3000;
    int discoveryPort = 35600;
    int discoveryHosts = 32;
    int discoveryIntervalMs = 500;

    static SdkConfig fromEnvironment();
    // Members "request_timeout_ms", "discovery_port", "discovery_hosts",
    // "discovery_interval_ms"; anything else (or a text that is not JSON) is ignored.
    void applyJson(const char *text);
};

} // namespace netsdk
