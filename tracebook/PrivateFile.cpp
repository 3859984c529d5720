// PrivateFile: POSIX open with O_EXCL and mode 0600 for the temporary file,
// fsync, then rename; the umask can only take rights away, never add them.
#include "PrivateFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFile {

namespace {

// Writes files through a temporary neighbour that is renamed over the target, and tightens or
// checks the rights of existing ones. write depends on writeAll, which repeats ::write until no
// byte is left, because one call may take only part of the data or be interrupted by a signal.
// read calls isPrivate and, where needed, restrict before it opens a file.
bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

bool write(const QString &path, const QByteArray &data)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp;
    int fd = -1;
    // Only a name that already exists is worth another attempt; any other error would come back
    // with each name. The temporary file lies beside the target because rename cannot cross file
    // systems.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + QByteArray::number(qint64(::getpid())) + "-" + QByteArray::number(attempt);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        qWarning().noquote() << "Cannot create private file for" << path << "-" << std::strerror(errno);
        return false;
    }
    // The data is flushed before the rename, so after a crash the target's name does not lead to
    // content that never reached the disk.
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    // Kept because close may change errno before the message is built. If the rename is what
    // failed, errno itself is used.
    const int error = errno;
    ::close(fd);
    if (!written || ::rename(temp.constData(), target.constData()) != 0) {
        qWarning().noquote() << "Cannot write private file" << path << "-" << std::strerror(written ? errno : error);
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

bool restrict(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

bool isPrivate(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QByteArray read(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!isPrivate(path) && !restrict(path))
        qWarning().noquote() << "Cannot restrict" << path << "to its owner";
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(maxBytes);
}

bool makeFolder(const QString &folder)
{
    const QString absolute = QDir(folder).absolutePath();
    if (QFileInfo(absolute).isDir())
        return true;
    // Parents first, then each missing level with rights for the owner only.
    QStringList missing;
    QString current = absolute;
    // With /home/u present and /home/u/a/b wanted, the walk upwards finds b, then a; prepending
    // leaves a before b, the order mkdir needs.
    while (!current.isEmpty() && !QFileInfo(current).exists()) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString &level : missing) {
        // EEXIST is accepted because someone else may have made the level meanwhile. If a plain
        // file has that name, the last isDir test answers false.
        if (::mkdir(QFile::encodeName(level).constData(), S_IRWXU) != 0 && errno != EEXIST) {
            qWarning().noquote() << "Cannot create folder" << level << "-" << std::strerror(errno);
            return false;
        }
    }
    return QFileInfo(absolute).isDir();
}

} // namespace PrivateFile
