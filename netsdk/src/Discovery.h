// Background discovery: a thread sends a UDP probe to every loopback host of
// the configured range each period and keeps the cameras that answered
// within the last three periods, in the order they were first seen.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "SdkConfig.h"

namespace netsdk {

class Discovery
{
public:
    explicit Discovery(const SdkConfig &config);
    ~Discovery();

    bool open();
    void run(bool start);
    // JSON array text of the cameras found.
    std::string deviceList();

private:
    void loop();
    void probe();
    void receive(int waitMs);

    struct Entry
    {
        nlohmann::json device;
        std::int64_t lastSeenMs = 0;
        std::uint64_t order = 0;
    };

    SdkConfig m_config;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::map<std::string, Entry> m_devices;
    std::uint64_t m_nextOrder = 0;
};

} // namespace netsdk
