// The little the V4L2 backend asks of the system: sysfs files and links, and
// ioctl calls on device nodes. Tests replace it with recorded answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kt {

class V4l2Io
{
public:
    virtual ~V4l2Io() = default;

    // Names below /sys/class/video4linux ("video0", ...), sorted.
    virtual std::vector<std::string> videoNodes() = 0;
    // Whole content of a file (text or binary); nothing when unreadable.
    virtual std::optional<std::string> readFile(const std::string &path) = 0;
    // Canonical target of a path; nothing when it does not resolve.
    virtual std::optional<std::string> realPath(const std::string &path) = 0;
    // Opens a device node; -1 on failure.
    virtual int openNode(const std::string &devicePath) = 0;
    // ioctl on an opened node; 0 or -1 as the system call.
    virtual int ioctl(int fd, unsigned long request, void *arg) = 0;
    virtual void closeNode(int fd) = 0;
};

} // namespace kt
