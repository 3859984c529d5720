// Sockets, log-in, request handling and the command table of the simulated camera.
#include "SimNetCamera.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fcntl.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include "SimDefaultState.h"
#include "Wire.h"

using nlohmann::json;

namespace netsim {

namespace {

// Runs one simulated camera. An accept thread polls the TCP listener, the discovery socket and a
// wake pipe, and gives each accepted connection its own thread in serve. That thread reads
// messages and passes requests to handleRequest, which settles log-in and stream attachment itself
// and sends the other requests of a logged-in connection through dispatch to the command table or
// the upgrade logic. Connections share the device state, token, faults and request log under
// m_mutex, while m_threadsMutex guards the lists of descriptors and threads. The constructor
// prepares state and table before a thread exists.
enum class Access { Read, Merge, Replace };

// Commands answered straight from one state object: queries read it, set
// commands merge their arguments into it (or replace it).
struct StateCommand
{
    const char *command;
    const char *stateKey;
    Access access;
    // Such a command answers code -1 on a camera whose configuration has no wifi.
    bool wirelessOnly;
};

// Several names may point to one state object: after set_img_awb, both img_awb and info_img_awb
// return the new values. set_wireless is the one row that replaces. Sent with only "type", it
// leaves an object holding only "type", whereas set_image with only "bright" keeps "contrast" and
// the others.
const StateCommand kStateCommands[] = {
    {"get_image", "image", Access::Read, false},
    {"set_image", "image", Access::Merge, false},
    {"img_meexposure", "meexposure", Access::Read, false},
    {"set_img_meexposure", "meexposure", Access::Merge, false},
    {"img_awb", "awb", Access::Read, false},
    {"info_img_awb", "awb", Access::Read, false},
    {"set_img_awb", "awb", Access::Merge, false},
    {"img_mirror_flip", "mirror_flip", Access::Read, false},
    {"set_img_mirror_flip", "mirror_flip", Access::Merge, false},
    {"img_flick_hz", "flick", Access::Read, false},
    {"set_img_flick_hz", "flick", Access::Merge, false},
    {"img_hdr_gamma", "hdr_gamma", Access::Read, false},
    {"set_img_hdr_gamma", "hdr_gamma", Access::Merge, false},
    {"motor_demist", "demist", Access::Read, false},
    {"set_motor_demist", "demist", Access::Merge, false},
    {"img_roi", "roi", Access::Read, false},
    {"set_img_roi", "roi", Access::Merge, false},
    {"get_focus_region", "focus_region", Access::Read, false},
    {"set_focus_region", "focus_region", Access::Merge, false},
    {"img_cac", "cac", Access::Read, false},
    {"set_img_cac", "cac", Access::Merge, false},
    {"img_cac_level", "cac_level", Access::Read, false},
    {"set_img_cac_level", "cac_level", Access::Merge, false},
    {"img_drc", "drc", Access::Read, false},
    {"set_img_drc", "drc", Access::Merge, false},
    {"img_mode", "mode", Access::Read, false},
    {"set_img_mode", "mode", Access::Merge, false},
    {"img_contrast_enhance", "contrast_enhance", Access::Read, false},
    {"set_img_contrast_enhance", "contrast_enhance", Access::Merge, false},
    {"ipv4", "ipv4", Access::Read, false},
    {"set_ipv4", "ipv4", Access::Merge, false},
    {"wireless_ipv4", "wireless_ipv4", Access::Read, true},
    {"set_wireless_ipv4", "wireless_ipv4", Access::Merge, true},
    {"wireless", "wireless", Access::Read, true},
    {"set_wireless", "wireless", Access::Replace, true},
    {"default_stream", "default_stream", Access::Read, false},
    {"default_image", "default_image", Access::Read, false},
    {"default_img_roi", "default_img_roi", Access::Read, false},
    {"default_img_meexposure", "default_img_meexposure", Access::Read, false},
    {"default_img_awb", "default_img_awb", Access::Read, false},
    {"default_img_hdr_gamma", "default_img_hdr_gamma", Access::Read, false},
    {"default_img_drc", "default_img_drc", Access::Read, false},
    {"default_img_cac_level", "default_img_cac_level", Access::Read, false},
    {"default_img_contrast_enhance", "default_img_contrast_enhance", Access::Read, false},
    {"default_img_exposure", "default_img_exposure", Access::Read, false},
    {"default_ipv4", "default_ipv4", Access::Read, false},
    {"default_wireless", "default_wireless", Access::Read, true},
    {"default_wireless_ipv4", "default_wireless_ipv4", Access::Read, true},
};

// Accepts "width*height" with nothing left over: in "1920*1080" the star is at 4 and stoi uses 4
// characters, while "1920 *1080" has the star at 5 and is refused. Both numbers must be even and
// within 16 to 7680 and 16 to 4320, so "1921*1080" fails. w and h may already be written when it
// returns false, so use them only after true.
bool parseSize(const std::string &wh, int &w, int &h)
{
    auto star = wh.find('*');
    if (star == std::string::npos)
        return false;
    // stoi throws on text without digits and on numbers too large for an int. Both count as a bad
    // size.
    try {
        std::size_t used = 0;
        w = std::stoi(wh.substr(0, star), &used);
        if (used != star)
            return false;
        h = std::stoi(wh.substr(star + 1), &used);
        if (used != wh.size() - star - 1)
            return false;
    } catch (...) {
        return false;
    }
    return w >= 16 && h >= 16 && w <= 7680 && h <= 4320 && w % 2 == 0 && h % 2 == 0;
}

// Works in place and matches part of the key, so "ap_passwd" and "sta_passwd" are masked as well
// as "passwd". A matching value is replaced whole, even an object; other values are searched to
// their full depth.
void maskPasswords(json &j)
{
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key().find("passwd") != std::string::npos || it.key().find("password") != std::string::npos)
                it.value() = "***";
            else
                maskPasswords(it.value());
        }
    } else if (j.is_array()) {
        for (auto &v : j)
            maskPasswords(v);
    }
}

} // namespace

SimNetCamera::SimNetCamera(SimCameraConfig config, int discoveryPort)
    : m_config(std::move(config))
    , m_discoveryPort(discoveryPort)
{
    m_state = defaultCameraState();
    // The order gives precedence: second-generation values go over the base, and the configured
    // state goes over both.
    if (m_config.generation >= 2)
        m_state.merge_patch(secondGenerationState());
    m_state.merge_patch(m_config.state);
    // Copied out of the configuration because the setters may change these while the camera runs.
    m_verdict = m_config.upgradeVerdict;
    m_fullPercentBeforeVerdict = m_config.fullPercentRepliesBeforeVerdict;
    buildCommandTable();
}

// The threads use this object, and destroying a std::thread that is still joinable ends the
// program, so they have to be joined first.
SimNetCamera::~SimNetCamera()
{
    stop();
}

// Masks a copy, so the caller's request keeps its passwords. Bytes that are not valid UTF-8 are
// replaced in the output; the default dump would throw on them.
std::string SimNetCamera::maskedText(const json &request)
{
    json copy = request;
    maskPasswords(copy);
    return copy.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Fills the table with handlers that write their reply members and return the value for "code".
// dispatch calls them with m_mutex held, and that mutex is not recursive, so a handler must work
// on m_state directly and must not call state(), setState() or another member that locks.
void SimNetCamera::buildCommandTable()
{
    for (const StateCommand &row : kStateCommands) {
        const std::string key = row.stateKey;
        const Access access = row.access;
        const bool wirelessOnly = row.wirelessOnly;
        m_commands[row.command] = [this, key, access, wirelessOnly](const json &args, json &reply) {
            if (wirelessOnly && !m_config.wifi)
                return -1;
            // A missing key is created as null here: a read then answers code 0 with no members,
            // and a set turns it into an object.
            json &obj = m_state[key];
            if (access == Access::Read) {
                for (auto it = obj.begin(); it != obj.end(); ++it)
                    reply[it.key()] = it.value();
                return 0;
            }
            if (!args.is_object())
                return -1;
            if (access == Access::Replace)
                obj = json::object();
            // "chnn" and "idx" address the request and are not stored, or later reads would return
            // them. The merge is one level deep: a nested object in the arguments replaces the
            // stored one whole.
            for (auto it = args.begin(); it != args.end(); ++it) {
                if (it.key() != "chnn" && it.key() != "idx")
                    obj[it.key()] = it.value();
            }
            return 0;
        };
    }
    m_commands["system"] = [this](const json &, json &reply) {
        reply["model"] = m_config.model;
        reply["sw_ver"] = m_config.swVer;
        reply["hw_ver"] = m_config.hwVer;
        reply["model_suffix"] = m_config.modelSuffix;
        if (m_config.hasWifiMember)
            reply["wifi"] = m_config.wifi;
        return 0;
    };
    m_commands["stream"] = [this](const json &, json &reply) {
        for (auto it = m_state["stream"].begin(); it != m_state["stream"].end(); ++it)
            reply[it.key()] = it.value();
        return 0;
    };
    // Checks the arguments before writing any, so a refused request leaves the stream unchanged.
    // "fmt" and "wh" are required; a missing "frame_rate", "bitrate" or "i_interval" keeps its old
    // value, and one that is present must be a positive integer.
    m_commands["set_stream"] = [this](const json &args, json &) {
        if (!args.is_object() || !args.contains("fmt") || !args["fmt"].is_string() || !args.contains("wh")
            || !args["wh"].is_string())
            return -1;
        const std::string fmt = args["fmt"];
        int w = 0, h = 0;
        if ((fmt != "mjpeg" && fmt != "h264") || !parseSize(args["wh"], w, h))
            return -1;
        for (const char *key : {"frame_rate", "bitrate", "i_interval"}) {
            if (args.contains(key) && (!args[key].is_number_integer() || args[key].get<long long>() <= 0))
                return -1;
        }
        json &stream = m_state["stream"];
        for (auto it = args.begin(); it != args.end(); ++it) {
            if (it.key() != "chnn" && it.key() != "idx")
                stream[it.key()] = it.value();
        }
        // setState raises the same counter for the key "stream", so a change by command and a
        // change made directly both count as a new version.
        ++m_streamVersion;
        return 0;
    };
    m_commands["open_stream"] = [this](const json &, json &) {
        m_streamOpen = true;
        return 0;
    };
    if (m_config.generation >= 2)
        buildSecondGenerationTable();
}

// Replaces a command of the same name, also while the camera runs. "login", "attach_stream",
// "upgrade" and "status_upgrade" are handled before the table is searched, so a handler added
// under those names is not called.
void SimNetCamera::addCommand(const std::string &name, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands[name] = std::move(handler);
}

// Keeps one fault per command, the newest. A positive count is used up by one per request, a
// negative count lasts until it is replaced or cleared, and 0 does nothing. Log-in and stream
// attachment are answered before faults are looked up.
void SimNetCamera::setFault(const std::string &command, Fault fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults[command] = fault;
}

void SimNetCamera::clearFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
}

void SimNetCamera::setStreamFault(StreamFault fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streamFault = fault;
}

// Read only when the final status is reported, so it also affects an upgrade already under way.
void SimNetCamera::setUpgradeVerdict(UpgradeVerdict verdict)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_verdict = verdict;
}

// Takes effect with the next accepted "upgrade", which copies the number; an upgrade in progress
// keeps its own. Negative values become 0.
void SimNetCamera::setFullPercentRepliesBeforeVerdict(int replies)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fullPercentBeforeVerdict = std::max(0, replies);
}

// Returns a copy of the requests made on logged-in connections since the last clear. Log-ins,
// stream attachments and refused requests are not recorded.
std::vector<json> SimNetCamera::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<std::string> SimNetCamera::requestedCommands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (const json &r : m_requests)
        out.push_back(r.is_object() && r.contains("cmd") && r["cmd"].is_string() ? r["cmd"].get<std::string>() : "");
    return out;
}

std::vector<std::string> SimNetCamera::rawRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rawRequests;
}

void SimNetCamera::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
    m_rawRequests.clear();
}

// Counts from the last clearRequests and returns at once when enough are already there; false
// means the time ran out. A request is recorded before it is carried out, so after true its effect
// on the state may still be pending.
bool SimNetCamera::waitForRequests(std::size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_requestCv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return m_requests.size() >= count; });
}

// Returns a copy, or null for an unknown key, and unlike operator[] does not create the key.
json SimNetCamera::state(const std::string &key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_state.find(key);
    return it == m_state.end() ? json() : *it;
}

void SimNetCamera::setState(const std::string &key, const json &value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state[key] = value;
    if (key == "stream")
        ++m_streamVersion;
}

// During an upload this is the part received so far.
std::string SimNetCamera::receivedFirmware() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firmware;
}

// ---- sockets ------------------------------------------------------------

bool SimNetCamera::start(std::string *error)
{
    // The message is built before stop(), whose own system calls could overwrite errno. stop()
    // then closes whatever was opened up to the failure.
    auto fail = [&](const std::string &what) {
        if (error)
            *error = what + " " + m_config.ip + ": " + std::strerror(errno);
        stop();
        return false;
    };
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (!netsdk::isLoopbackAddress(m_config.ip) || ::inet_pton(AF_INET, m_config.ip.c_str(), &addr.sin_addr) != 1) {
        if (error)
            *error = "not a loopback address: " + m_config.ip;
        return false;
    }
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // With port 0 the kernel chooses. The real number is read back below into m_port, which the
    // discovery answer reports.
    addr.sin_port = htons(static_cast<std::uint16_t>(m_config.port));
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(m_listenFd, 16) != 0)
        return fail("tcp");
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);

    // Non-blocking, because answerProbe reads until nothing is left. A blocking socket would hold
    // the accept thread in its last read.
    m_udpFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ::setsockopt(m_udpFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // addr still carries the camera's own IP, so several cameras can use the same discovery port,
    // each on its own loopback address.
    addr.sin_port = htons(static_cast<std::uint16_t>(m_discoveryPort));
    if (m_udpFd < 0 || ::bind(m_udpFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
        return fail("udp");
    av_log_set_level(AV_LOG_ERROR); // the encoders' statistics are not wanted on the console
    if (::pipe2(m_wakePipe, O_CLOEXEC) != 0)
        return fail("pipe");
    // Cleared before the thread starts, or after an earlier stop() the loop would end at once.
    m_stop = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

// The order matters. The accept thread is joined first so that no connection can be added, then
// the connections are ended, and the sockets it polled are closed last. It can be called
// repeatedly and after a partial start.
void SimNetCamera::stop()
{
    m_stop = true;
    if (m_wakePipe[1] >= 0) {
        char c = 1;
        (void)!::write(m_wakePipe[1], &c, 1);
    }
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    // The threads are moved to a local list and joined without the lock. serve takes
    // m_threadsMutex as its last step, so joining while holding it would deadlock.
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_threadsMutex);
        // Only shut down, which ends a waiting read. Each serve thread closes its own descriptor.
        for (int fd : m_fds)
            ::shutdown(fd, SHUT_RDWR);
        threads.swap(m_threads);
    }
    for (auto &t : threads)
        t.join();
    {
        std::lock_guard<std::mutex> lock(m_threadsMutex);
        m_fds.clear();
    }
    netsdk::closeFd(m_listenFd);
    netsdk::closeFd(m_udpFd);
    for (int &fd : m_wakePipe) {
        if (fd >= 0)
            ::close(fd);
        // Marks the end as closed, so another stop() neither writes to it nor closes a number
        // reused elsewhere.
        fd = -1;
    }
}

void SimNetCamera::acceptLoop()
{
    while (!m_stop) {
        pollfd p[3] = {{m_listenFd, POLLIN, 0}, {m_udpFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        // The wake pipe ends the wait at once; the 500 ms limit makes the loop check m_stop again
        // in any case.
        if (::poll(p, 3, 500) <= 0)
            continue;
        if (p[2].revents)
            break;
        if (p[1].revents & POLLIN)
            answerProbe();
        if (p[0].revents & POLLIN) {
            int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // Held over both insertions, so a connection that ends immediately cannot remove its
            // descriptor before the thread is registered. Finished threads stay in m_threads until
            // stop() joins them.
            std::lock_guard<std::mutex> lock(m_threadsMutex);
            m_fds.push_back(fd);
            m_threads.emplace_back([this, fd] { serve(fd); });
        }
    }
}

void SimNetCamera::answerProbe()
{
    // Answers the waiting probes in one go. Other datagrams are skipped without an answer.
    for (;;) {
        char buffer[512];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = ::recvfrom(m_udpFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n <= 0)
            return;
        auto probe = json::parse(std::string(buffer, static_cast<std::size_t>(n)), nullptr, false);
        if (!probe.is_object() || probe.value("cmd", std::string()) != "discover")
            continue;
        json answer = {{"discover",
                        {{"model", m_config.model},
                         {"sw_ver", m_config.swVer},
                         {"hw_ver", m_config.hwVer},
                         {"port", m_port}}}};
        const std::string text = answer.dump();
        ::sendto(m_udpFd, text.data(), text.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr *>(&from), len);
    }
}

// Log-in and streaming belong to this one connection and end with it, while the token is shared by
// the whole camera.
void SimNetCamera::serve(int fd)
{
    bool loggedIn = false;
    bool streaming = false;
    int chnn = 0, idx = 0;
    netsdk::MessageReader reader;
    while (!m_stop) {
        netsdk::Message in;
        // The short deadline lets the thread notice m_stop while the client is silent; a timeout
        // is not an error.
        auto r = reader.read(fd, in, netsdk::Clock::now() + std::chrono::milliseconds(200));
        if (r == netsdk::IoResult::Timeout)
            continue;
        if (r != netsdk::IoResult::Ok)
            break;
        if (in.type == netsdk::MessageType::UploadChunk) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Chunks get no reply. One that would exceed the announced size is dropped whole: with
            // 900 of 1000 bytes received, a chunk of 200 leaves 900.
            if (loggedIn && m_upgrading && m_firmware.size() + in.payload.size() <= m_firmwareSize)
                m_firmware += in.payload;
            continue;
        }
        if (in.type != netsdk::MessageType::Request)
            continue;
        std::string reply;
        if (!handleRequest(fd, in.seq, in.payload, loggedIn, streaming, chnn, idx, reply))
            break; // injected disconnect
        // An empty reply means a dropped answer: the client hears nothing and the connection stays
        // open.
        if (!reply.empty()) {
            netsdk::Message out{netsdk::MessageType::Reply, in.seq, reply};
            if (!netsdk::writeMessage(fd, out, netsdk::Clock::now() + std::chrono::seconds(5)))
                break;
        }
        // Checked after the reply is written, so the client gets its attach answer before any
        // stream data. From here the connection only streams and is closed afterwards.
        if (streaming) {
            streamTo(fd, chnn, idx);
            break;
        }
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    std::lock_guard<std::mutex> lock(m_threadsMutex);
    m_fds.erase(std::remove(m_fds.begin(), m_fds.end(), fd), m_fds.end());
}

// Returns false only for an injected disconnect. Every other outcome, refusals included, is true
// with the answer in replyText.
bool SimNetCamera::handleRequest(int fd, std::uint32_t seq, const std::string &text, bool &loggedIn, bool &streaming,
                                 int &streamChnn, int &streamIdx, std::string &replyText)
{
    (void)fd;
    (void)seq;
    auto request = json::parse(text, nullptr, false);
    if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
        replyText = R"({"code":-1})";
        return true;
    }
    const std::string cmd = request["cmd"];
    if (cmd == "login") {
        const json login = request.value("login", json::object());
        const bool ok = login.is_object() && login.value("username", std::string()) == m_config.username
            && !m_config.password.empty() && login.value("passwd", std::string()) == m_config.password;
        std::lock_guard<std::mutex> lock(m_mutex);
        // Made at the first accepted log-in and then kept, so later log-ins receive the same token
        // and earlier ones stay valid.
        if (ok && m_token.empty())
            m_token = std::to_string(std::hash<std::string>{}(m_config.ip + std::to_string(m_port)) ^ 0x5bd1e995u);
        // A failed attempt also logs out a connection that was logged in before.
        loggedIn = ok;
        json reply = {{"login", {{"code", ok ? 0 : -1}}}};
        if (ok)
            reply["login"]["token"] = m_token;
        replyText = reply.dump();
        return true;
    }
    if (cmd == "attach_stream") {
        const json args = request.value("attach_stream", json::object());
        std::lock_guard<std::mutex> lock(m_mutex);
        // The token stands in for a log-in on this connection, so a stream can use a connection of
        // its own. Without the test for an empty token, a request lacking one would match before
        // anybody had logged in.
        const bool ok = args.is_object() && !m_token.empty() && args.value("token", std::string()) == m_token;
        if (ok) {
            streaming = true;
            streamChnn = args.value("chnn", 0);
            streamIdx = args.value("idx", 0);
        }
        replyText = json{{"attach_stream", {{"code", ok ? 0 : -1}}}}.dump();
        return true;
    }
    if (!loggedIn) {
        replyText = json{{cmd, {{"code", -1}}}}.dump();
        return true;
    }

    Fault fault;
    bool faulted = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rawRequests.push_back(text);
        m_requests.push_back(request);
        m_requestCv.notify_all();
        auto it = m_faults.find(cmd);
        // The fault is copied and counted under the lock, so two connections cannot both use up
        // the last one. A count of 2 affects two requests and then stays at 0.
        if (it != m_faults.end() && it->second.count != 0) {
            fault = it->second;
            faulted = true;
            if (it->second.count > 0)
                --it->second.count;
        }
    }
    // Runs before the fault is applied, so a set command whose answer is dropped or garbled has
    // still changed the state. The lock above is released by now because dispatch takes it itself.
    json reply = dispatch(cmd, request);
    // The patch goes over the real answer: it can change single members, and a null removes one.
    if (faulted && fault.kind == FaultKind::Patch && reply[cmd].is_object())
        reply[cmd].merge_patch(fault.patch);
    replyText = reply.dump(-1, ' ', false, json::error_handler_t::replace);
    if (!faulted)
        return true;
    switch (fault.kind) {
    case FaultKind::Drop:
        replyText.clear();
        return true;
    case FaultKind::Delay:
        // Sleeps without the lock, so only this connection is held up; stop() waits until the
        // delay is over.
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs)); // the simulated device is slow
        return true;
    case FaultKind::MalformedJson:
        replyText = "{\"" + cmd + "\":{\"code\":0,";
        return true;
    case FaultKind::WrongCode:
        replyText = json{{cmd, {{"code", 7}}}}.dump();
        return true;
    case FaultKind::Disconnect:
        return false;
    case FaultKind::Patch:
        return true;
    }
    return true;
}

// Arguments are expected under a member named like the command, and a missing one counts as an
// empty object. An unknown command answers code -1.
json SimNetCamera::dispatch(const std::string &cmd, const json &request)
{
    const json args = request.contains(cmd) ? request[cmd] : json::object();
    json body = json::object();
    int code = -1;
    if (cmd == "upgrade" || cmd == "status_upgrade") {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (cmd == "upgrade") {
            const long long size = args.is_object() ? args.value("size", -1LL) : -1LL;
            // The limit is 536870912 bytes. Size 0 is accepted and counts as fully received from
            // the start.
            code = (size >= 0 && size <= (512LL << 20)) ? 0 : -1;
            if (code == 0) {
                m_firmware.clear();
                // Reserves at most 1 MiB; the string grows with the data that arrives, not with
                // the announced size.
                m_firmware.reserve(static_cast<std::size_t>(std::min<long long>(size, 1 << 20)));
                m_firmwareSize = static_cast<std::size_t>(size);
                m_upgrading = true;
                // Flashing starts at 90 because the upload phase is scaled to 0 to 90 %, so the
                // percentage does not jump back between the two.
                m_flashPercent = 90;
                m_fullPercentReplies = m_fullPercentBeforeVerdict;
            }
        } else {
            body = upgradeStatus();
            code = 0;
        }
    } else {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_commands.find(cmd);
        if (it != m_commands.end())
            code = it->second(args, body);
    }
    // Written last, so it replaces any "code" a handler put into the body.
    body["code"] = code;
    return json{{cmd, body}};
}

// Moves the upgrade forward with each query, not with time, and needs m_mutex held by the caller.
json SimNetCamera::upgradeStatus()
{
    if (!m_upgrading)
        return {{"status", "idle"}, {"percentage", 0}};
    if (m_firmware.size() < m_firmwareSize) {
        // Integer division rounds down: 500000 of 2000000 bytes give 22 %.
        const int pct = m_firmwareSize ? static_cast<int>(m_firmware.size() * 90 / m_firmwareSize) : 0;
        return {{"status", "upgrading"}, {"percentage", pct}};
    }
    // Received whole: the camera writes its flash, reported in steps per query.
    if (m_flashPercent < 100) {
        // The first query after the last byte reports 95 %. The second reaches 100 and goes on
        // below: with no extra replies it returns the verdict, with 3 of them the verdict comes on
        // the fifth query.
        m_flashPercent = std::min(100, m_flashPercent + 5);
        if (m_flashPercent < 100)
            return {{"status", "upgrading"}, {"percentage", m_flashPercent}};
    }
    // Written whole, still checking: 100 % is not yet the verdict.
    if (m_fullPercentReplies > 0) {
        --m_fullPercentReplies;
        return {{"status", "upgrading"}, {"percentage", 100}};
    }
    // m_upgrading stays set, so further queries repeat the verdict until a new "upgrade" is
    // accepted.
    switch (m_verdict) {
    case UpgradeVerdict::Success:
        return {{"status", "success"}, {"percentage", 100}};
    case UpgradeVerdict::ModelError:
        return {{"status", "model_error"}, {"percentage", 100}};
    case UpgradeVerdict::VersionError:
        return {{"status", "version_error"}, {"percentage", 100}};
    case UpgradeVerdict::CrcError:
        return {{"status", "crc_error"}, {"percentage", 100}};
    case UpgradeVerdict::FileError:
        return {{"status", "file_error"}, {"percentage", 100}};
    case UpgradeVerdict::Failed:
        return {{"status", "failed"}, {"percentage", -1}};
    }
    return {};
}

} // namespace netsim
