// AtomicFile: how the camera library writes a file: into a new file beside
// the target, every write checked, synced to the disk, then renamed over the
// target. A reader sees the old file or the whole new one; on any failure
// the temporary file is removed and the old file stays as it was. (The
// program's own writer is not linked into the library; this one follows the
// same rules.)
#pragma once

#include <cstddef>
#include <string>

namespace kt {

// Replaces path with size bytes of data; false with the system's reason in
// error (when given) on any failure. mode is that of a new file (the umask
// applies); an existing file keeps its own mode.
bool writeFileAtomically(const std::string &path, const void *data, size_t size, std::string *error = nullptr,
                         unsigned mode = 0666);

} // namespace kt
