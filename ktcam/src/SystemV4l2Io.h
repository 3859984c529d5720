// V4l2Io over the real sysfs and device nodes.
#pragma once

#include "V4l2Io.h"

namespace kt {

class SystemV4l2Io : public V4l2Io
{
public:
    std::vector<std::string> videoNodes() override;
    std::optional<std::string> readFile(const std::string &path) override;
    std::optional<std::string> realPath(const std::string &path) override;
    int openNode(const std::string &devicePath) override;
    int ioctl(int fd, unsigned long request, void *arg) override;
    void closeNode(int fd) override;
};

} // namespace kt
