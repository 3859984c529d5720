// Reading the SDK layer's settings.
#include "SdkConfig.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace netsdk {

namespace {
int envInt(const char *name, int fallback, int lo, int hi)
{
    const char *v = std::getenv(name);
    if (!v || !*v)
        return fallback;
    char *end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (*end != '\0' || n < lo || n > hi)
        return fallback;
    return static_cast<int>(n);
}

void jsonInt(const nlohmann::json &j, const char *key, int &out, int lo, int hi)
{
    auto it = j.find(key);
    if (it != j.end() && it->is_number_integer()) {
        long long n = it->get<long long>();
        if (n >= lo && n <= hi)
            out = static_cast<int>(n);
    }
}
} // namespace

SdkConfig SdkConfig::fromEnvironment()
{
    SdkConfig c;
    c.requestTimeoutMs = envInt("ORVANT_NETSDK_TIMEOUT_MS", c.requestTimeoutMs, 10, 600000);
    c.discoveryPort = envInt("ORVANT_NETSDK_DISCOVERY_PORT", c.discoveryPort, 1, 65535);
    c.discoveryHosts = envInt("ORVANT_NETSDK_DISCOVERY_HOSTS", c.discoveryHosts, 1, 254);
    c.discoveryIntervalMs = envInt("ORVANT_NETSDK_DISCOVERY_INTERVAL_MS", c.discoveryIntervalMs, 10, 60000);
    return c;
}

void SdkConfig::applyJson(const char *text)
{
    if (!text || !*text)
        return;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object())
        return;
    jsonInt(j, "request_timeout_ms", requestTimeoutMs, 10, 600000);
    jsonInt(j, "discovery_port", discoveryPort, 1, 65535);
    jsonInt(j, "discovery_hosts", discoveryHosts, 1, 254);
    jsonInt(j, "discovery_interval_ms", discoveryIntervalMs, 10, 60000);
}

} // namespace netsdk
