// Whole-or-nothing file writing for the camera library.
#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt {

namespace {

// The error code arrives by value, so close and unlink below cannot change the reason that is
// reported. An fd of -1 or an empty temp skips that part of the cleanup.
bool fail(std::string *error, int code, int fd, const std::string &temp)
{
    if (error)
        *error = std::strerror(code);
    if (fd >= 0)
        ::close(fd);
    if (!temp.empty())
        ::unlink(temp.c_str());
    return false;
}

} // namespace

bool writeFileAtomically(const std::string &path, const void *data, size_t size, std::string *error, unsigned mode)
{
    const size_t slash = path.find_last_of('/');
    // For "/a/b.json" folder is "/a/" and name is "b.json"; for a bare "b.json" folder is ".",
    // used only to open the directory at the end.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Hidden, in the target's folder so the rename stays on one file system;
    // created with mode so that the umask takes its share.
    const std::string stem = (slash == std::string::npos ? std::string() : folder) + "." + name + "-";
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = stem + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        // Only a name that is already taken is worth another try, with the next counter value; any
        // other error ends the loop.
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(error, errno, -1, std::string());
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    const char *bytes = static_cast<const char *>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(error, n < 0 ? errno : EIO, fd, temp);
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(fd) != 0)
        return fail(error, errno, fd, temp);
    if (::close(fd) != 0)
        return fail(error, errno, -1, temp);
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        return fail(error, errno, -1, temp);
    // Syncing the folder makes the rename itself last through a power loss. The new file is
    // already in place, so a failure here still returns true.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace kt
