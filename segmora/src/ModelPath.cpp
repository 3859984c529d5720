// UTF-8 validation and the existence test of model paths.
#include "ModelPath.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace segmora {

namespace {

bool isUtf8(const unsigned char* s, size_t n)
{
    // i stands on a lead byte at the start of every round; the loop either moves past a whole
    // sequence or rejects the text.
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte, so a character cut off by the end of
        // the text fails before that byte is read.
        if (i + extra >= n)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) |
            // 0x29 = 0xE9.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms (C0 80 decodes to 0, below the 0x80 that two bytes must reach),
        // surrogates and values past the Unicode range.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

std::string ModelPath::fromUtf8(const char* text)
{
    const size_t length = std::strlen(text);
    if (length > size_t(INT_MAX))
        throw std::system_error(std::make_error_code(std::errc::filename_too_long));
    if (!isUtf8(reinterpret_cast<const unsigned char*>(text), length))
        throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence));
    return std::string(text, length);
}

bool ModelPath::exists(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return true;
    // Saved at once, since later library calls, such as those building the exception, may change
    // errno.
    const int err = errno;
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return false;
    case EOVERFLOW: // there, just too large for this stat
        return true;
    default:
        throw std::filesystem::filesystem_error("exists", std::filesystem::path(path),
                                                std::error_code(err, std::generic_category()));
    }
}

} // namespace segmora
