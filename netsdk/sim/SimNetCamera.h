// A simulated network camera of the first or second command generation: a
// real peer on its own loopback address. It answers discovery probes over UDP, checks log-ins,
// answers the JSON commands of its command table from in-memory state over
// TCP, logs every request it receives, streams a moving test pattern with a
// frame counter (MJPEG or H.264 as "set_stream" asks) and takes firmware
// uploads with progress. Faults can be injected per command, on the stream
// and for the upgrade verdict. The command table is data and can be
// extended (addCommand) by cameras of later protocol generations.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace netsim {

enum class UpgradeVerdict { Success, ModelError, VersionError, CrcError, FileError, Failed };

struct SimCameraConfig
{
    std::string ip = "127.0.0.2";
    int port = 0; // 0: any free port
    std::string model = "B548_IPC";
    std::string swVer = "1.7.2";
    std::string hwVer = "H1.0";
    std::string modelSuffix;
    // 1: the first-generation command set only; 2: also the "get_"/"set_"
    // commands of the second generation, answered from its abilities.
    int generation = 1;
    // "wifi" member of the system reply: absent when hasWifiMember is false.
    bool hasWifiMember = true;
    bool wifi = false;
    std::string username = "admin";
    std::string password;
    nlohmann::json state = nlohmann::json::object(); // merged over the built-in state
    // MJPEG pictures with 4:2:2 chroma, as many cameras send them (else 4:2:0).
    bool mjpegChroma422 = false;
    // >0: only this many distinct pictures (counters 0 .. n-1, each H.264
    // period a closed group), encoded once and then sent again in turn, so
    // that a benchmark measures the receiver and not the camera's encoding.
    // Their look is the one at the time they were first encoded.
    int patternPeriod = 0;
    // The final state of a firmware upgrade, and how many status replies
    // say "upgrading" at 100 % before it (as a camera that checks the
    // written image only after the transfer).
    UpgradeVerdict upgradeVerdict = UpgradeVerdict::Success;
    int fullPercentRepliesBeforeVerdict = 0;
};

// Patch: the reply's command object is merge-patched with `patch` (a null
// member removes it, any other value replaces it), so replies can miss
// members, carry them with the wrong type or list more LEDs than there are.
enum class FaultKind { Drop, Delay, MalformedJson, WrongCode, Disconnect, Patch };
struct Fault
{
    FaultKind kind = FaultKind::Drop;
    int delayMs = 0;
    int count = -1; // how many requests it applies to; -1 every one
    nlohmann::json patch = nlohmann::json::object();
};

enum class StreamFault { None, Corrupt, Stall, Disconnect };

class SimNetCamera
{
public:
    // Returns the reply's "code"; members written to reply go beside it.
    using Handler = std::function<int(const nlohmann::json &args, nlohmann::json &reply)>;

    SimNetCamera(SimCameraConfig config, int discoveryPort);
    ~SimNetCamera();
    SimNetCamera(const SimNetCamera &) = delete;
    SimNetCamera &operator=(const SimNetCamera &) = delete;

    bool start(std::string *error = nullptr);
    void stop();

    const std::string &ip() const { return m_config.ip; }
    int port() const { return m_port; }
    const SimCameraConfig &config() const { return m_config; }

    void addCommand(const std::string &name, Handler handler);
    void setFault(const std::string &command, Fault fault);
    void clearFaults();
    void setStreamFault(StreamFault fault);
    void setUpgradeVerdict(UpgradeVerdict verdict);
    void setFullPercentRepliesBeforeVerdict(int replies);

    // Requests received after log-in, oldest first, as parsed.
    std::vector<nlohmann::json> requests() const;
    std::vector<std::string> requestedCommands() const;
    // The same requests as their text arrived, byte for byte.
    std::vector<std::string> rawRequests() const;
    void clearRequests();
    bool waitForRequests(std::size_t count, int timeoutMs) const;

    nlohmann::json state(const std::string &key) const;
    void setState(const std::string &key, const nlohmann::json &value);

    std::string receivedFirmware() const;
    std::uint32_t framesSent() const { return m_framesSent; }
    bool streamOpen() const { return m_streamOpen; }

    // The frame counter drawn into the top-left of the luma plane.
    static std::uint32_t readFrameCounter(const std::uint8_t *luma, int stride);
    // A request text with every password member replaced by "***".
    static std::string maskedText(const nlohmann::json &request);

private:
    struct Connection;
    void acceptLoop();
    void serve(int fd);
    void streamTo(int fd, int chnn, int idx);
    bool handleRequest(int fd, std::uint32_t seq, const std::string &text, bool &loggedIn, bool &streaming,
                       int &streamChnn, int &streamIdx, std::string &replyText);
    nlohmann::json dispatch(const std::string &cmd, const nlohmann::json &request);
    void buildCommandTable();
    void buildSecondGenerationTable();
    void answerProbe();
    nlohmann::json upgradeStatus();

    SimCameraConfig m_config;
    const int m_discoveryPort;
    int m_port = 0;
    int m_listenFd = -1;
    int m_udpFd = -1;
    int m_wakePipe[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::thread m_acceptThread;
    std::mutex m_threadsMutex;
    std::vector<std::thread> m_threads;
    std::vector<int> m_fds;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_requestCv;
    nlohmann::json m_state;
    std::map<std::string, Handler> m_commands;
    std::map<std::string, Fault> m_faults;
    std::vector<nlohmann::json> m_requests;
    std::vector<std::string> m_rawRequests;
    std::string m_token;
    StreamFault m_streamFault = StreamFault::None;
    UpgradeVerdict m_verdict = UpgradeVerdict::Success;
    int m_fullPercentBeforeVerdict = 0;
    std::uint64_t m_streamVersion = 0;
    std::atomic<bool> m_streamOpen{false};
    std::atomic<std::uint32_t> m_framesSent{0};
    std::string m_firmware;
    std::size_t m_firmwareSize = 0;
    bool m_upgrading = false;
    int m_flashPercent = 0;
    int m_fullPercentReplies = 0; // "upgrading" at 100 % still to give before the verdict
};

} // namespace netsim
