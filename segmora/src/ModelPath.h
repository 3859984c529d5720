// Checks on the model path handed over the C interface: it must be UTF-8,
// and its existence is tested before the current model is given up.
#pragma once

#include <string>

namespace segmora {

class ModelPath
{
public:
    // The path as the system takes it; throws std::system_error for text
    // that is not UTF-8 or is longer than a 32-bit count.
    static std::string fromUtf8(const char* text);

    // Whether anything (file, folder, other entry) is there. A missing entry
    // or a name the system rejects gives false; other errors throw
    // std::filesystem::filesystem_error naming "exists" and the path.
    static bool exists(const std::string& path);
};

} // namespace segmora
