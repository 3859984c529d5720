// The per-thread last-error text of the C interface: each thread sees only
// what its own last reporting call left behind.
#pragma once

#include <string>

namespace segmora {

class LastError
{
public:
    static void set(const char* text) noexcept;
    static void set(const std::string& text) noexcept { set(text.c_str()); }
    static void clear() noexcept;
    // Never null; valid until this thread's next set/clear or its end.
    static const char* text() noexcept;
};

} // namespace segmora
