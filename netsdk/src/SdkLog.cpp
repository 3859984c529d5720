// One mutex keeps lines of several threads apart.
#include "SdkLog.h"

#include <cstdio>
#include <mutex>

namespace netsdk {

void logLine(const std::string &text)
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::fprintf(stderr, "[l_sdk] %s\n", text.c_str());
    std::fflush(stderr);
}

} // namespace netsdk
