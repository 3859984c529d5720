// Thread-local storage for the last-error text.
#include "LastError.h"

namespace segmora {

namespace {
thread_local std::string t_text;
} // namespace

void LastError::set(const char* text) noexcept
{
    try {
        t_text = text;
    } catch (...) {
        // No memory even for the message: an empty text beats none at all.
        t_text.clear();
    }
}

void LastError::clear() noexcept
{
    t_text.clear();
}

const char* LastError::text() noexcept
{
    return t_text.c_str();
}

} // namespace segmora
