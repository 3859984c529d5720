// UDP probing of loopback hosts and collection of their answers.
#include "Discovery.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "SdkLog.h"
#include "Wire.h"

namespace netsdk {

namespace {
std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}
} // namespace

Discovery::Discovery(const SdkConfig &config)
    : m_config(config)
{
}

Discovery::~Discovery()
{
    run(false);
    closeFd(m_fd);
}

bool Discovery::open()
{
    if (m_fd >= 0)
        return true;
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        closeFd(m_fd);
        return false;
    }
    return true;
}

void Discovery::run(bool start)
{
    if (start) {
        if (m_thread.joinable() || m_fd < 0)
            return;
        m_stop = false;
        m_thread = std::thread([this] {
            try {
                loop();
            } catch (const std::exception &e) {
                logLine(std::string("discovery ended: ") + e.what());
            }
        });
    } else {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
}

void Discovery::loop()
{
    while (!m_stop) {
        probe();
        const auto end = Clock::now() + std::chrono::milliseconds(m_config.discoveryIntervalMs);
        while (!m_stop && Clock::now() < end) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            receive(static_cast<int>(std::min<long long>(std::max<long long>(left, 1), 50)));
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::int64_t limit = nowMs() - 3LL * m_config.discoveryIntervalMs;
        for (auto it = m_devices.begin(); it != m_devices.end();)
            it = it->second.lastSeenMs < limit ? m_devices.erase(it) : std::next(it);
    }
}

void Discovery::probe()
{
    static const char kProbe[] = "{\"cmd\":\"discover\"}";
    for (int host = 1; host <= m_config.discoveryHosts; ++host) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(m_config.discoveryPort));
        to.sin_addr.s_addr = htonl((127u << 24) | static_cast<std::uint32_t>(host));
        ::sendto(m_fd, kProbe, sizeof kProbe - 1, MSG_NOSIGNAL, reinterpret_cast<sockaddr *>(&to), sizeof to);
    }
}

void Discovery::receive(int waitMs)
{
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0)
        return;
    for (;;) {
        char buffer[4096];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n <= 0)
            return;
        auto answer = nlohmann::json::parse(std::string(buffer, static_cast<std::size_t>(n)), nullptr, false);
        if (!answer.is_object() || !answer.contains("discover") || !answer["discover"].is_object())
            continue; // not a camera's answer
        char ip[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
        nlohmann::json device = {{"ip", ip}, {"discover", answer["discover"]}};
        const std::string key = std::string(ip) + ":" + answer["discover"].value("port", nlohmann::json()).dump();
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_devices.find(key);
        if (it == m_devices.end())
            it = m_devices.emplace(key, Entry{device, 0, m_nextOrder++}).first;
        it->second.device = device;
        it->second.lastSeenMs = nowMs();
    }
}

std::string Discovery::deviceList()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<const Entry *> entries;
    for (auto &kv : m_devices)
        entries.push_back(&kv.second);
    std::sort(entries.begin(), entries.end(), [](auto a, auto b) { return a->order < b->order; });
    nlohmann::json list = nlohmann::json::array();
    for (auto *e : entries)
        list.push_back(e->device);
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace netsdk
