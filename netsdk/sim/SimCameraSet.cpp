// Loading and starting the simulated camera set.
#include "SimCameraSet.h"
#include "SimDefaultState.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace netsim {

namespace {

// Turns a camera-set description, either built in or read from a file, into running simulated
// cameras. loadCameraSet picks the text, parses it and passes each array entry to parseCamera,
// which fills one configuration and leaves the "upgrade" member to parseUpgrade. The first bad
// entry ends the load with an error text. The finished specification then goes to
// SimCameraSet::start, which brings the cameras up in order and keeps either the whole set or none
// of it. Loading opens no sockets, so errors in the file show up before a port is taken.
const char *kDefaultSet = R"json({
  "cameras": [
    {"ip": "127.0.0.2", "model": "B548_IPC", "sw_ver": "1.7.2", "hw_ver": "H1.0", "wifi": false},
    {"ip": "127.0.0.3", "model": "C674W_IPC", "sw_ver": "1.6.3", "hw_ver": "H2.1", "model_suffix": "W",
     "wifi": true},
    {"ip": "127.0.0.4", "model": "Q123_IPC", "sw_ver": "1.0.0", "hw_ver": "H0.9"},
    {"ip": "127.0.0.5", "model": "B548_IPC", "sw_ver": "1.8.2", "hw_ver": "H1.2", "generation": 2, "wifi": true,
     "state": {"wireless_ipv4": {"ip": "127.0.0.5"}}},
    {"ip": "127.0.0.6", "model": "E548_IPC", "sw_ver": "1.0.3", "hw_ver": "H1.0", "generation": 2, "wifi": false,
     "led_motor": true}
  ]
})json";

// The program logs in with its network-camera password setting, whose
// default is this factory value: the simulator run as the README says opens
// with the program as it comes.
constexpr const char *kProgramDefaultPassword = "870259";

// "upgrade": {"verdict": "crc_error", "full_before_verdict": 3}
bool parseUpgrade(const json &j, SimCameraConfig &c, std::string &error)
{
    static const std::pair<const char *, UpgradeVerdict> kVerdicts[] = {
        {"success", UpgradeVerdict::Success},         {"model_error", UpgradeVerdict::ModelError},
        {"version_error", UpgradeVerdict::VersionError}, {"crc_error", UpgradeVerdict::CrcError},
        {"file_error", UpgradeVerdict::FileError},    {"failed", UpgradeVerdict::Failed}};
    if (!j.is_object()) {
        error = "camera entry: \"upgrade\" is not an object";
        return false;
    }
    // A member that is present with the wrong type makes value() throw. The catch in parseCamera,
    // the only caller, turns that into the error text.
    const std::string verdict = j.value("verdict", std::string("success"));
    bool known = false;
    for (const auto &[word, value] : kVerdicts)
        if (verdict == word) {
            c.upgradeVerdict = value;
            known = true;
        }
    if (!known) {
        error = "camera entry: unknown upgrade verdict \"" + verdict + "\"";
        return false;
    }
    c.fullPercentRepliesBeforeVerdict = j.value("full_before_verdict", 0);
    if (c.fullPercentRepliesBeforeVerdict < 0) {
        error = "camera entry: \"full_before_verdict\" is negative";
        return false;
    }
    return true;
}

// Fills c member by member and may leave it half filled when it returns false, so the caller must
// then discard it. Missing members keep the defaults.
bool parseCamera(const json &j, SimCameraConfig &c, std::string &error)
{
    if (!j.is_object()) {
        error = "a camera entry is not an object";
        return false;
    }
    try {
        c.ip = j.value("ip", c.ip);
        c.port = j.value("port", 0);
        c.model = j.value("model", c.model);
        c.swVer = j.value("sw_ver", c.swVer);
        c.hwVer = j.value("hw_ver", c.hwVer);
        c.modelSuffix = j.value("model_suffix", std::string());
        c.generation = j.value("generation", 1);
        if (j.value("led_motor", false))
            c.state = ledMotorCameraState(c.model);
        // Presence is kept apart from the value, because the system query leaves "wifi" out when
        // the file does, instead of answering false.
        c.hasWifiMember = j.contains("wifi");
        c.wifi = j.value("wifi", false);
        c.username = j.value("username", c.username);
        // Presence decides, not content: an empty "password" in the file is kept and does not fall
        // through to the environment. A variable that is set but empty likewise gives an empty
        // password.
        if (j.contains("password")) {
            c.password = j.at("password").get<std::string>();
        } else if (const char *p = std::getenv("ORVANT_SIMULATED_NETCAMS_PASSWORD")) {
            c.password = p;
        } else {
            c.password = kProgramDefaultPassword;
        }
        c.state.merge_patch(j.value("state", json::object()));
        if (j.contains("upgrade") && !parseUpgrade(j.at("upgrade"), c, error))
            return false;
    } catch (const json::exception &e) {
        error = std::string("camera entry: ") + e.what();
        return false;
    }
    // The port is later narrowed to 16 bits, where 65536 would silently become 0. Zero itself is
    // valid and lets the kernel choose a port.
    if (c.port < 0 || c.port > 65535) {
        error = "camera port out of range";
        return false;
    }
    return true;
}

} // namespace

// Binds to port 0, so the kernel picks a free port, and reads the choice back. The socket is
// closed before returning, so the port is not reserved and another process may take it. Returns 0
// when a step fails.
int freeLoopbackUdpPort()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool loadCameraSet(const std::string &spec, SimCameraSetSpec &out, std::string &error)
{
    std::string text;
    if (spec.empty() || spec == "default") {
        text = kDefaultSet;
    } else {
        std::ifstream in(spec, std::ios::binary);
        if (!in) {
            error = "cannot read " + spec;
            return false;
        }
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // broken JSON and a wrong layout end in the same message.
    auto j = json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("cameras") || !j["cameras"].is_array()) {
        error = "not a camera-set file (an object with a \"cameras\" array): " + spec;
        return false;
    }
    SimCameraSetSpec result;
    // The file's port wins over the environment variable. With neither, the default in
    // SimCameraSetSpec stays.
    if (j.contains("discovery_port")) {
        if (!j["discovery_port"].is_number_integer()) {
            error = "\"discovery_port\" is not an integer";
            return false;
        }
        result.discoveryPort = j["discovery_port"].get<int>();
    } else if (const char *p = std::getenv("ORVANT_NETSDK_DISCOVERY_PORT")) {
        result.discoveryPort = std::atoi(p);
    }
    for (const json &cam : j["cameras"]) {
        SimCameraConfig c;
        if (!parseCamera(cam, c, error))
            return false;
        result.cameras.push_back(std::move(c));
    }
    // Assigned only once every entry has parsed, so a failed load leaves the caller's
    // specification untouched.
    out = std::move(result);
    return true;
}

// Stops a running set first, so it can be called again with another specification. If the third
// camera fails, the first two are stopped and removed too.
bool SimCameraSet::start(const SimCameraSetSpec &spec, std::string &error)
{
    stop();
    for (const SimCameraConfig &c : spec.cameras) {
        auto camera = std::make_unique<SimNetCamera>(c, spec.discoveryPort);
        if (!camera->start(&error)) {
            stop();
            return false;
        }
        m_cameras.push_back(std::move(camera));
    }
    return true;
}

// Destroys the cameras, so pointers taken through cameras() must not be used afterwards.
void SimCameraSet::stop()
{
    for (auto &c : m_cameras)
        c->stop();
    m_cameras.clear();
}

} // namespace netsim
