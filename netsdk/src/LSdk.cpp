// The sixteen C functions of the SDK layer over the registry's objects.
#include "l_sdk.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Connection.h"
#include "Decoder.h"
#include "Discovery.h"
#include "ReplyJson.h"
#include "SdkLog.h"
#include "SdkRegistry.h"
#include "UpgradeJob.h"

using netsdk::SdkRegistry;
using nlohmann::json;

namespace netsdk {

SdkRegistry &SdkRegistry::instance()
{
    static SdkRegistry registry;
    return registry;
}

void SdkRegistry::rememberPicture(PictureHolder *p)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    m_pictures.insert(p);
}

void SdkRegistry::forgetPicture(PictureHolder *p)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    m_pictures.erase(p);
}

bool SdkRegistry::takePicture(PictureHolder *p)
{
    std::lock_guard<std::mutex> lock(m_pictureMutex);
    return m_pictures.erase(p) == 1;
}

} // namespace netsdk

namespace {

constexpr std::size_t kMaxFirmwareBytes = 512u << 20;

char *copyText(const std::string &text)
{
    auto *out = static_cast<char *>(std::malloc(text.size() + 1));
    if (out)
        std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

int portOf(const json &j)
{
    auto it = j.find("port");
    if (it == j.end())
        return -1;
    if (it->is_number_integer())
        return static_cast<int>(it->get<long long>());
    if (it->is_string()) {
        const std::string s = it->get<std::string>();
        char *end = nullptr;
        long n = std::strtol(s.c_str(), &end, 10);
        return (!s.empty() && *end == '\0') ? static_cast<int>(n) : -1;
    }
    return -1;
}

std::string textOf(const json &j, const char *key)
{
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

std::string jobKey(const std::string &ip, int port)
{
    return ip + ":" + std::to_string(port);
}

int startUpgrade(const json &req, char **reply)
{
    const std::string ip = textOf(req, "ip");
    const int port = portOf(req);
    const json args = req.value("upgrade", json::object());
    if (!args.is_object())
        return L_SDK_E_ARG;
    const std::string path = textOf(req, "path");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (path.empty() || !in)
        return L_SDK_E_FILE;
    const auto size = static_cast<long long>(in.tellg());
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxFirmwareBytes)
        return L_SDK_E_FILE;
    std::string data(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (size > 0 && !in.read(data.data(), size))
        return L_SDK_E_FILE;

    int timeoutMs;
    {
        auto &reg = SdkRegistry::instance();
        std::lock_guard<std::mutex> lock(reg.mutex);
        timeoutMs = reg.config.requestTimeoutMs;
    }
    auto connection = std::make_shared<netsdk::Connection>(ip, port, textOf(args, "username"), textOf(args, "passwd"),
                                                           timeoutMs);
    int status = connection->login();
    if (status != L_SDK_OK)
        return status;
    std::string answer;
    json begin = {{"cmd", "upgrade"}, {"upgrade", {{"size", size}}}};
    status = connection->request(begin.dump(), answer);
    if (status != L_SDK_OK)
        return status;
    const auto parsed = json::parse(answer, nullptr, false);
    const bool accepted = netsdk::replySucceeded(parsed, "upgrade");
    if (accepted) {
        auto job = std::make_shared<netsdk::UpgradeJob>(connection, std::move(data));
        std::shared_ptr<netsdk::UpgradeJob> old;
        {
            auto &reg = SdkRegistry::instance();
            std::lock_guard<std::mutex> lock(reg.mutex);
            auto &slot = reg.upgrades[jobKey(ip, port)];
            old = std::move(slot);
            slot = job;
        }
        old.reset();
        job->start();
    }
    *reply = copyText(answer);
    return L_SDK_OK;
}

int upgradeStatus(const json &req, char **reply)
{
    std::shared_ptr<netsdk::UpgradeJob> job;
    {
        auto &reg = SdkRegistry::instance();
        std::lock_guard<std::mutex> lock(reg.mutex);
        auto it = reg.upgrades.find(jobKey(textOf(req, "ip"), portOf(req)));
        if (it == reg.upgrades.end())
            return L_SDK_E_NO_SUCH;
        job = it->second;
    }
    std::string answer;
    int status = job->status(answer);
    if (status == L_SDK_OK)
        *reply = copyText(answer);
    return status;
}

template <typename T>
std::shared_ptr<T> find(std::map<int, std::shared_ptr<T>> &table, int id)
{
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

std::shared_ptr<netsdk::Decoder> findDecoder(int id)
{
    auto &reg = SdkRegistry::instance();
    std::lock_guard<std::mutex> lock(reg.mutex);
    return find(reg.decoders, id);
}

// Runs one C function's body; nothing thrown inside (a library failure,
// memory running out) may cross the C interface: it is logged and the
// function returns `failure`.
template <typename Body>
int guarded(const char *function, int failure, Body body) noexcept
{
    try {
        return body();
    } catch (const std::exception &e) {
        try {
            netsdk::logLine(std::string(function) + " failed: " + e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            netsdk::logLine(std::string(function) + " failed");
        } catch (...) {
        }
    }
    return failure;
}

} // namespace

extern "C" {

int l_sdk_init(const char *config)
{
    return guarded("l_sdk_init", L_SDK_E_ARG, [&]() -> int {
        auto &reg = SdkRegistry::instance();
        std::lock_guard<std::mutex> lock(reg.mutex);
        if (!reg.initialised) {
            reg.config = netsdk::SdkConfig::fromEnvironment();
            reg.initialised = true;
        }
        reg.config.applyJson(config);
        return L_SDK_OK;
    });
}

void l_sdk_quit(void)
{
    guarded("l_sdk_quit", 0, [&]() -> int {
        auto &reg = SdkRegistry::instance();
        std::unique_ptr<netsdk::Discovery> discovery;
        std::map<int, std::shared_ptr<netsdk::Connection>> sessions;
        std::map<int, std::shared_ptr<netsdk::Decoder>> decoders;
        std::map<std::string, std::shared_ptr<netsdk::UpgradeJob>> upgrades;
        {
            std::lock_guard<std::mutex> lock(reg.mutex);
            discovery = std::move(reg.discovery);
            sessions.swap(reg.sessions);
            decoders.swap(reg.decoders);
            upgrades.swap(reg.upgrades);
            reg.initialised = false;
        }
        // Threads end outside the lock.
        return 0;
    });
}

int l_sdk_discover_open(const char *config)
{
    return guarded("l_sdk_discover_open", L_SDK_E_NO_ANSWER, [&]() -> int {
        auto &reg = SdkRegistry::instance();
        std::lock_guard<std::mutex> lock(reg.mutex);
        if (!reg.initialised)
            return L_SDK_E_NOT_INIT;
        if (reg.discovery)
            return L_SDK_OK;
        netsdk::SdkConfig c = reg.config;
        c.applyJson(config);
        auto discovery = std::make_unique<netsdk::Discovery>(c);
        if (!discovery->open())
            return L_SDK_E_NO_ANSWER;
        reg.discovery = std::move(discovery);
        return L_SDK_OK;
    });
}

int l_sdk_discover_run(bool run)
{
    return guarded("l_sdk_discover_run", L_SDK_E_STATE, [&]() -> int {
        auto &reg = SdkRegistry::instance();
        std::lock_guard<std::mutex> lock(reg.mutex);
        if (!reg.discovery)
            return L_SDK_E_NOT_INIT;
        reg.discovery->run(run);
        return L_SDK_OK;
    });
}

int l_sdk_discover_get_devs(char **devs)
{
    return guarded("l_sdk_discover_get_devs", L_SDK_E_NO_DATA, [&]() -> int {
        if (!devs)
            return L_SDK_E_ARG;
        auto &reg = SdkRegistry::instance();
        std::lock_guard<std::mutex> lock(reg.mutex);
        if (!reg.discovery)
            return L_SDK_E_NOT_INIT;
        *devs = copyText(reg.discovery->deviceList());
        return L_SDK_OK;
    });
}

int l_sdk_discover_close(void)
{
    return guarded("l_sdk_discover_close", L_SDK_E_STATE, [&]() -> int {
        std::unique_ptr<netsdk::Discovery> discovery;
        auto &reg = SdkRegistry::instance();
        {
            std::lock_guard<std::mutex> lock(reg.mutex);
            discovery = std::move(reg.discovery);
        }
        return L_SDK_OK;
    });
}

int l_sdk_login(int *session, const char *login)
{
    return guarded("l_sdk_login", L_SDK_E_NO_ANSWER, [&]() -> int {
        if (!session || !login)
            return L_SDK_E_ARG;
        auto req = json::parse(login, nullptr, false);
        if (!req.is_object() || !req.contains("login") || !req["login"].is_object())
            return L_SDK_E_ARG;
        const std::string ip = textOf(req, "ip");
        const int port = portOf(req);
        if (!netsdk::isLoopbackAddress(ip) || port <= 0 || port > 65535)
            return L_SDK_E_ARG;
        int timeoutMs;
        {
            auto &reg = SdkRegistry::instance();
            std::lock_guard<std::mutex> lock(reg.mutex);
            if (!reg.initialised)
                return L_SDK_E_NOT_INIT;
            timeoutMs = reg.config.requestTimeoutMs;
        }
        auto connection = std::make_shared<netsdk::Connection>(ip, port, textOf(req["login"], "username"),
                                                               textOf(req["login"], "passwd"), timeoutMs);
        int status = connection->login();
        if (status != L_SDK_OK)
            return status;
        auto &reg = SdkRegistry::instance();
        std::lock_guard<std::mutex> lock(reg.mutex);
        int id = reg.nextSession++;
        if (reg.nextSession <= 0)
            reg.nextSession = 1;
        reg.sessions[id] = connection;
        *session = id;
        return L_SDK_OK;
    });
}

int l_sdk_logout(int session)
{
    return guarded("l_sdk_logout", L_SDK_E_NO_SUCH, [&]() -> int {
        std::shared_ptr<netsdk::Connection> connection;
        {
            auto &reg = SdkRegistry::instance();
            std::lock_guard<std::mutex> lock(reg.mutex);
            auto it = reg.sessions.find(session);
            if (it == reg.sessions.end())
                return L_SDK_E_NO_SUCH;
            connection = it->second;
            reg.sessions.erase(it);
        }
        connection->close();
        return L_SDK_OK;
    });
}

int l_sdk_request(int session, const char *request, char **reply)
{
    return guarded("l_sdk_request", L_SDK_E_NO_ANSWER, [&]() -> int {
        if (!request || !reply)
            return L_SDK_E_ARG;
        if (session == 0) {
            auto req = json::parse(request, nullptr, false);
            if (!req.is_object())
                return L_SDK_E_ARG;
            const std::string cmd = textOf(req, "cmd");
            if (cmd == "upgrade")
                return startUpgrade(req, reply);
            if (cmd == "status_upgrade")
                return upgradeStatus(req, reply);
            return L_SDK_E_ARG;
        }
        std::shared_ptr<netsdk::Connection> connection;
        {
            auto &reg = SdkRegistry::instance();
            std::lock_guard<std::mutex> lock(reg.mutex);
            connection = find(reg.sessions, session);
        }
        if (!connection)
            return L_SDK_E_NO_SUCH;
        std::string answer;
        int status = connection->request(request, answer);
        if (status == L_SDK_OK)
            *reply = copyText(answer);
        return status;
    });
}

void l_sdk_free(void *text)
{
    std::free(text);
}

int l_sdk_dec_open(int decoder, const char *config)
{
    return guarded("l_sdk_dec_open", L_SDK_E_ARG, [&]() -> int {
        int codec = -1;
        if (config && *config) {
            auto j = json::parse(config, nullptr, false);
            if (!j.is_object())
                return L_SDK_E_ARG;
            const std::string pix = textOf(j, "pix_fmt");
            if (j.contains("pix_fmt") && pix != "YUV420P_SEPARATE")
                return L_SDK_E_ARG;
            const std::string md = textOf(j, "md_fmt");
            if (md == "MJPEG")
                codec = static_cast<int>(netsdk::Codec::Mjpeg);
            else if (md == "H264")
                codec = static_cast<int>(netsdk::Codec::H264);
            else if (j.contains("md_fmt"))
                return L_SDK_E_ARG;
        }
        auto &reg = SdkRegistry::instance();
        std::lock_guard<std::mutex> lock(reg.mutex);
        if (reg.decoders.count(decoder))
            return L_SDK_E_STATE;
        reg.decoders[decoder] = std::make_shared<netsdk::Decoder>(codec);
        return L_SDK_OK;
    });
}

int l_sdk_dec_bind(int decoder, int session, int chnn, int idx, int reserved)
{
    return guarded("l_sdk_dec_bind", L_SDK_E_NO_ANSWER, [&]() -> int {
        (void)reserved;
        std::shared_ptr<netsdk::Decoder> dec;
        std::shared_ptr<netsdk::Connection> connection;
        {
            auto &reg = SdkRegistry::instance();
            std::lock_guard<std::mutex> lock(reg.mutex);
            dec = find(reg.decoders, decoder);
            connection = find(reg.sessions, session);
        }
        if (!dec || !connection)
            return L_SDK_E_NO_SUCH;
        return dec->bind(connection->ip(), connection->port(), connection->token(), chnn, idx,
                         connection->timeoutMs());
    });
}

int l_sdk_dec_unbind(int decoder)
{
    return guarded("l_sdk_dec_unbind", L_SDK_E_STATE, [&]() -> int {
        std::shared_ptr<netsdk::Decoder> dec = findDecoder(decoder);
        if (!dec)
            return L_SDK_E_NO_SUCH;
        dec->unbind();
        return L_SDK_OK;
    });
}

int l_sdk_dec_close(int decoder)
{
    return guarded("l_sdk_dec_close", L_SDK_E_STATE, [&]() -> int {
        std::shared_ptr<netsdk::Decoder> dec;
        {
            auto &reg = SdkRegistry::instance();
            std::lock_guard<std::mutex> lock(reg.mutex);
            auto it = reg.decoders.find(decoder);
            if (it == reg.decoders.end())
                return L_SDK_E_NO_SUCH;
            dec = it->second;
            reg.decoders.erase(it);
        }
        return L_SDK_OK; // the decoder ends when the last call using it returns
    });
}

int l_sdk_dec_get_md_data(int decoder, l_sdk_md_data **picture)
{
    return guarded("l_sdk_dec_get_md_data", L_SDK_E_NO_DATA, [&]() -> int {
        if (!picture)
            return L_SDK_E_ARG;
        *picture = nullptr;
        std::shared_ptr<netsdk::Decoder> dec = findDecoder(decoder);
        if (!dec)
            return L_SDK_E_NO_SUCH;
        netsdk::PictureHolder *p = dec->take();
        if (!p)
            return dec->isLost() ? L_SDK_E_NO_ANSWER : L_SDK_E_NO_DATA;
        *picture = &p->pub;
        return L_SDK_OK;
    });
}

int l_sdk_dec_free_md_data(l_sdk_md_data *picture)
{
    return guarded("l_sdk_dec_free_md_data", L_SDK_E_ARG, [&]() -> int {
        if (!picture)
            return L_SDK_E_ARG;
        auto *holder = reinterpret_cast<netsdk::PictureHolder *>(picture);
        if (!SdkRegistry::instance().takePicture(holder))
            return L_SDK_E_NO_SUCH; // not ours, or already given back
        netsdk::releasePicture(holder);
        return L_SDK_OK;
    });
}

} // extern "C"
