// System calls behind the V4L2 backend.
#include "SystemV4l2Io.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kt {

// Lists the video device nodes, reads sysfs files and resolves paths, and wraps open, ioctl and
// close. It keeps no state between calls: the caller owns the descriptor from openNode, passes it
// to ioctl and gives it back through closeNode. Lookups report failure as an empty optional,
// descriptor calls as -1 with errno set.
std::vector<std::string> SystemV4l2Io::videoNodes()
{
    std::vector<std::string> nodes;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator("/sys/class/video4linux", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("video", 0) == 0)
            nodes.push_back(name);
    }
    // video2 before video10
    std::sort(nodes.begin(), nodes.end(), [](const std::string &a, const std::string &b) {
        // Comparing length first gives numeric order for names that share a prefix: video2 (6
        // characters) precedes video10 (7).
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return nodes;
}

std::optional<std::string> SystemV4l2Io::readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<std::string> SystemV4l2Io::realPath(const std::string &path)
{
    std::error_code ec;
    const auto p = std::filesystem::canonical(path, ec);
    if (ec)
        return std::nullopt;
    return p.string();
}

int SystemV4l2Io::openNode(const std::string &devicePath)
{
    // O_NONBLOCK makes later calls on the node return EAGAIN instead of waiting when no frame is
    // ready.
    return ::open(devicePath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

int SystemV4l2Io::ioctl(int fd, unsigned long request, void *arg)
{
    int r;
    do {
        // A signal can interrupt the call before it finishes, so only EINTR is retried.
        r = ::ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

void SystemV4l2Io::closeNode(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace kt
