// The SDK layer's log: one line per event on the standard error stream,
// prefixed "[l_sdk]". Lines come from any thread; each is written whole.
#pragma once

#include <string>

namespace netsdk {

void logLine(const std::string &text);

} // namespace netsdk
