// Reading and writing the camera configuration file. A save never destroys
// what it cannot read: unreadable text is renamed aside, and the new text is
// written to a temporary file that replaces the old one in one rename.
#include "CameraConfigurator.h"
#include "FilePaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "JsonNumber.h"
#include "Logger.h"

namespace kt {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// A missing or null member leaves the field as it was, and so does a number
// outside the field's range; numbers are cut toward zero, booleans read as 1
// and 0 for integers, a flag takes only a boolean; other types throw.
template <typename T>
void readField(const json &object, const char *key, T *field)
{
    // A section that is not an object, such as "roiRegion": 5, is passed over without an error and
    // the caller's values stay.
    if (!object.is_object())
        return;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return;
    // get<bool> throws for anything but a boolean. getCameraConfig catches that and returns false,
    // with the fields read before it already stored in the caller's config.
    if constexpr (std::is_same_v<T, bool>) {
        *field = it->get<bool>();
    } else if (!readJsonInteger(*it, field)) {
        KT_WARN("GetCameraConfig: \"{}\" is out of range ({}), ignored", key, it->dump());
    }
}

// Empty text counts as blank too, since the search then finds nothing.
bool isBlank(const std::string &text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Writes text to a new file beside path, flushes it to disk and renames it
// over path, so a reader sees either the old file or the whole new one.
bool replaceFile(const std::string &path, const std::string &text)
{
    // The temporary file sits in the same folder as path, so the rename stays on one file system.
    // O_TRUNC empties one left over from an interrupted save.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        KT_ERROR("SaveCameraConfig failed, can't create {}, err code={}, message={}", temp, errno,
                 std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // errno is copied before close can overwrite it. fsync is skipped after a write error, so
    // syncErr matters only when writeErr is 0.
    const int writeErr = done == text.size() ? 0 : errno;
    const bool synced = writeErr == 0 && ::fsync(fd) == 0;
    const int syncErr = errno;
    ::close(fd);
    if (!synced) {
        const int err = writeErr ? writeErr : syncErr;
        KT_ERROR("SaveCameraConfig failed, can't write {}, err code={}, message={}", temp, err, std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Logging and unlink may both change errno, so it is saved first.
        const int err = errno;
        KT_ERROR("SaveCameraConfig failed, can't replace {}, err code={}, message={}", path, err, std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

// The key is lower-case hexadecimal, padded to two digits: 5 gives "05" and 0x1a2b gives "1a2b". A
// uint16_t needs at most four digits and the terminator, which fits in key. Entries already in
// users' files are found by this exact text, so a changed format would lose them.
std::string CameraConfigurator::keyOf(uint16_t pid)
{
    char key[8];
    std::snprintf(key, sizeof key, "%02x", static_cast<unsigned>(pid));
    return key;
}

// A relative XDG_DATA_HOME is ignored, and HOME is used instead: "/home/u" leads to
// "/home/u/.local/share/ktcam_sdk/camera_configuration.json". With neither usable the result is
// empty, which the constructor logs and which makes later loads and saves return false.
std::string CameraConfigurator::defaultFilePath()
{
    std::string base;
    if (const char *data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        base = data;
    else if (const char *home = std::getenv("HOME"); home && home[0])
        base = std::string(home) + "/.local/share";
    if (base.empty())
        return {};
    return base + "/ktcam_sdk/camera_configuration.json";
}

CameraConfigurator &CameraConfigurator::instance()
{
    // The path is worked out once, on the first call; later changes to the environment have no
    // effect. Initialisation of a local static is thread-safe.
    static CameraConfigurator configurator(defaultFilePath());
    return configurator;
}

// Prepares the folder and an empty file, because saveCameraConfig reads the file before writing
// and fails when it cannot open it. Problems are only logged here; they show up as false from the
// later calls.
CameraConfigurator::CameraConfigurator(std::string filePath) : m_configFilePath(std::move(filePath))
{
    if (m_configFilePath.empty()) {
        KT_ERROR("configFilePath is empty!");
        return;
    }
    KT_TRACE("configFilePath={}", m_configFilePath);
    const std::string folder = kt::folderOf(m_configFilePath);
    std::error_code ec;
    if (!folder.empty() && !fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            KT_ERROR("Can't create file dir, err code={}, message={}", ec.value(), ec.message());
    }
    if (!fs::exists(m_configFilePath, ec))
        std::ofstream(m_configFilePath, std::ios::out | std::ios::binary);
}

// Members that are not stored keep the values the caller put in config, so it should hold usable
// defaults beforehand. False covers a null config, an unopened file, unparsable text and a camera
// without an entry.
bool CameraConfigurator::getCameraConfig(uint16_t pid, CameraConfig *config)
{
    KT_TRACE("{}", "CameraConfigurator::getCameraConfig");
    if (!config)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::ifstream in(m_configFilePath, std::ios::in | std::ios::binary);
    if (m_configFilePath.empty() || !in.is_open()) {
        KT_WARN("GetCameraConfig failed, failed to open configuration file!");
        return false;
    }
    try {
        // The empty file made by the constructor does not parse, so until the first save this
        // throws and the call ends in the catch below with false.
        const json root = json::parse(in);
        const std::string key = keyOf(pid);
        if (!root.is_object() || !root.contains(key)) {
            KT_DEBUG("GetCameraConfig failed, camera config is not exist!");
            return false;
        }
        const json &entry = root.at(key);
        if (entry.is_object() && entry.contains("videoResolution")) {
            const json &size = entry.at("videoResolution");
            readField(size, "width", &config->videoResolution.width);
            readField(size, "height", &config->videoResolution.height);
        }
        // The region is the camera's own, stored or not with a resolution.
        if (entry.is_object() && entry.contains("roiRegion")) {
            const json &roi = entry.at("roiRegion");
            readField(roi, "enable", &config->roiRegion.enable);
            readField(roi, "x", &config->roiRegion.x);
            readField(roi, "y", &config->roiRegion.y);
            readField(roi, "width", &config->roiRegion.width);
            readField(roi, "height", &config->roiRegion.height);
        }
        return true;
    } catch (const std::exception &e) {
        KT_WARN("GetCameraConfig configuration parse failed, e={}", e.what());
        return false;
    }
}

// Expects m_mutex to be held by the caller. The new name carries the local time, as in
// "camera_configuration.json.unreadable-20250102-030405"; if that exists, "-1", "-2" and so on are
// tried, so that files set aside within the same second do not replace each other.
bool CameraConfigurator::setAside(const std::string &reason)
{
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = m_configFilePath + ".unreadable-" + stamp;
    for (int i = 1; fs::exists(aside) && i < 100; ++i)
        aside = m_configFilePath + ".unreadable-" + stamp + "-" + std::to_string(i);
    if (std::rename(m_configFilePath.c_str(), aside.c_str()) != 0) {
        const int err = errno;
        KT_ERROR("SaveCameraConfig failed, can't keep unreadable configuration file aside, err code={}, message={}",
                 err, std::strerror(err));
        return false;
    }
    KT_WARN("Unreadable configuration file kept as {} ({})", aside, reason);
    return true;
}

// Reads the whole document, replaces one camera's entry and writes everything back, so the entries
// of other cameras are carried over.
bool CameraConfigurator::saveCameraConfig(uint16_t pid, const CameraConfig *config)
{
    KT_TRACE("{}", "CameraConfigurator::saveCameraConfig");
    if (!config)
        return false;
    try {
        // Held from the read to the final rename. If it were released in between, two saves could
        // start from the same text and the later one would drop the other's entry.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string text;
        {
            // The inner block closes the stream before the file is renamed or replaced further
            // down.
            std::ifstream in(m_configFilePath, std::ios::in | std::ios::binary);
            if (m_configFilePath.empty() || !in.is_open()) {
                KT_WARN("SaveCameraConfig failed, failed to open configuration file!");
                return false;
            }
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad()) {
                KT_WARN("SaveCameraConfig failed, failed to open configuration file!");
                return false;
            }
        }
        json root = json::object();
        // Non-empty means the text cannot be used, either because it does not parse or because its
        // top level is not an object: "[1, 2]" parses but gives "top level is array".
        std::string problem;
        try {
            root = json::parse(text);
            if (!root.is_object())
                problem = std::string("top level is ") + root.type_name();
        } catch (const json::exception &e) {
            // An empty file (the constructor makes one) is reported too.
            KT_DEBUG("SaveCameraConfig configuration parse failed, e={}", e.what());
            problem = e.what();
        }
        if (!problem.empty()) {
            // Keep what we cannot read for the user instead of overwriting it;
            // an empty file holds nothing to keep.
            if (!isBlank(text) && !setAside(problem))
                return false;
            // After text such as "[1, 2]" root still holds the array, and indexing that with a
            // string key would throw.
            root = json::object();
        }
        const CaptureRegion &roi = config->roiRegion;
        // The camera's entry is replaced as a whole, so any other members it had are dropped. Each
        // inner brace pair starts with a string, which makes the library build objects rather than
        // arrays.
        root[keyOf(pid)] = json{
            {"videoResolution", {{"width", config->videoResolution.width}, {"height", config->videoResolution.height}}},
            {"roiRegion",
             {{"enable", roi.enable}, {"x", roi.x}, {"y", roi.y}, {"width", roi.width}, {"height", roi.height}}}};
        return replaceFile(m_configFilePath, root.dump(4) + "\n");
    } catch (const std::exception &e) {
        // Also catches what the file system checks in setAside may throw, so callers see only
        // false.
        KT_ERROR("SaveCameraConfig failed, e={}", e.what());
        return false;
    }
}

} // namespace kt
