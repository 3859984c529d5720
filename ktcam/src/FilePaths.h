// Path helpers shared by the configuration file, frame saving and recording.
// Only "/" separates folders on Linux.
#pragma once

#include <string>

namespace kt {

// Everything before the last '/', with the separators right before it
// dropped; "/" for a file in the root, empty for a bare file name.
std::string folderOf(const std::string &path);

} // namespace kt
