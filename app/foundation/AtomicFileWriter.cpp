// Whole-or-nothing writing of the user's files: temporary file, checked
// writes, fsync, rename.
#include "foundation/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Collects a caller's bytes in a temporary file beside the target and swaps it in with one rename.
// open() creates that file, writeData() passes bytes straight to its descriptor, and commit()
// syncs, closes and renames. A failed commit(), close(), cancel() and the destructor all end in
// discard(), which removes what is left. m_failed latches the first failure, after which writes
// are refused and commit() gives up; a non-empty m_temp marks a file still to be removed. The
// static helpers run these steps in order around a caller's fill function.
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Empty when one byte more can be appended to path; else the system's reason.
QString refusedReason(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return QString();
    const char byte = 0;
    ssize_t n = 0;
    do
        n = ::write(fd, &byte, 1);
    while (n < 0 && errno == EINTR);
    // close() may overwrite errno, so it is saved first.
    const int error = errno;
    ::close(fd);
    return n == 1 ? QString() : systemReason(n < 0 ? error : EIO);
}

// The file that is replaced: a symbolic link is followed, so that the link
// stays and its target gets the new content.
QString resolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return target;
    }
    // An absolute path keeps open() and commit() on the same file even if the working directory
    // changes in between.
    return info.absoluteFilePath();
}

// Creates a new file beside target; its descriptor, or -1 with errno set.
int createTemporary(const QString &target, int mode, QString &temp)
{
    const QFileInfo info(target);
    // For "photo.tar.gz" the suffix is "gz" and the base "photo.tar", giving a name such as
    // ".photo.tar-Ab3xYz.gz"; "README" gives ".README-Ab3xYz".
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString random;
        for (int i = 0; i < 6; ++i)
            random += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        temp = info.absolutePath() + QStringLiteral("/.") + base + QLatin1Char('-') + random + suffix;
        const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              static_cast<mode_t>(mode));
        // Only a name clash is worth another try; a missing folder or a denied permission would
        // fail the same way again.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The rename is durable only once the folder's entry is on the disk too;
// some file systems refuse to sync a folder, which is no failure of ours.
void syncFolder(const QString &file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &path, QObject *parent)
    : QIODevice(parent), m_target(resolvedTarget(path))
{
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

bool AtomicFileWriter::open(OpenMode mode)
{
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append))) {
        setErrorString(QStringLiteral("unsupported open mode"));
        return false;
    }
    m_failed = false;
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(m_target).constData(), &old) == 0;
    // Caught here because the rename in commit() would fail only after all the content had been
    // written.
    if (exists && S_ISDIR(old.st_mode)) {
        setErrorString(systemReason(EISDIR));
        return false;
    }
    // 0666 at creation lets the umask take its share, as for any new file.
    m_fd = createTemporary(m_target, m_ownerOnly ? 0600 : 0666, m_temp);
    if (m_fd < 0) {
        setErrorString(systemReason(errno));
        // createTemporary() leaves the last name it tried in m_temp. After a clash that file
        // belongs to someone else, and discard() would delete it.
        m_temp.clear();
        return false;
    }
    // fchmod() ignores the umask, so the old permissions return exactly: 0100640 & 07777 drops the
    // file type and leaves 0640.
    if (exists && !m_ownerOnly)
        ::fchmod(m_fd, old.st_mode & 07777);
    return QIODevice::open(WriteOnly | Unbuffered | (mode & Text));
}

void AtomicFileWriter::close() { discard(); }

void AtomicFileWriter::cancel() { discard(); }

void AtomicFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
    // The base-class close() is named on purpose: the override calls discard() again, which would
    // recurse without end while the device still counts as open.
    if (isOpen())
        QIODevice::close();
}

void AtomicFileWriter::setFailure(const QString &reason)
{
    // The first reason stays, so the general "write failed" of writeFile() does not replace what
    // writeData() recorded.
    if (!m_failed)
        setErrorString(reason);
    m_failed = true;
}

void AtomicFileWriter::fail(const QString &reason) { setFailure(reason); }

qint64 AtomicFileWriter::readData(char *, qint64) { return -1; }

qint64 AtomicFileWriter::writeData(const char *data, qint64 size)
{
    if (m_fd < 0 || m_failed)
        return -1;
    qint64 done = 0;
    // write() may take less than asked: if 65536 of 100000 bytes go out, the next round starts at
    // offset 65536 with 34464 left.
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A partial write is a failed write: the file can no longer be
            // whole, whatever the caller does next.
            setFailure(systemReason(n < 0 ? errno : EIO));
            return -1;
        }
        done += n;
    }
    return done;
}

bool AtomicFileWriter::seek(qint64 pos)
{
    // writeData() writes at the descriptor's own offset, so that must move along with the position
    // QIODevice keeps. It goes first, and a failure leaves the other unchanged.
    if (m_fd < 0 || ::lseek(m_fd, static_cast<off_t>(pos), SEEK_SET) < 0)
        return false;
    return QIODevice::seek(pos);
}

qint64 AtomicFileWriter::size() const
{
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? st.st_size : 0;
}

bool AtomicFileWriter::commit()
{
    if (m_fd < 0) {
        if (!m_failed)
            setErrorString(QStringLiteral("file not open"));
        discard();
        return false;
    }
    if (m_failed) {
        discard();
        return false;
    }
    // The content must be on the disk before the rename, or a crash could leave the target's name
    // on incomplete data.
    if (::fsync(m_fd) != 0) {
        setFailure(systemReason(errno));
        discard();
        return false;
    }
    const int fd = m_fd;
    // Given up before close(), whatever that returns: discard() must not close the same number
    // again, which may by then belong to another file.
    m_fd = -1;
    if (::close(fd) != 0) {
        setFailure(systemReason(errno));
        discard();
        return false;
    }
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0) {
        setFailure(systemReason(errno));
        discard();
        return false;
    }
    m_temp.clear();
    QIODevice::close();
    syncFolder(m_target);
    return true;
}

bool AtomicFileWriter::writeFile(const QString &path, const QByteArray &bytes, QString *error, bool ownerOnly)
{
    return writeFile(path, [&bytes](AtomicFileWriter &file) { return file.write(bytes) == bytes.size(); },
                 error, ownerOnly);
}

bool AtomicFileWriter::writeFile(const QString &path, const std::function<bool(AtomicFileWriter &)> &fill,
                             QString *error, bool ownerOnly)
{
    AtomicFileWriter file(path);
    file.setOwnerOnly(ownerOnly);
    bool ok = file.open();
    // ok stays true when fill fails; the recorded failure makes commit() discard the file and
    // return false.
    if (ok && !fill(file))
        file.setFailure(QStringLiteral("write failed"));
    // Skipped after a failed open(), whose reason commit() would overwrite with "file not open".
    ok = ok && file.commit();
    if (!ok && error)
        *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
    return ok;
}

bool AtomicFileWriter::copyFile(const QString &source, const QString &path, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QDir::toNativeSeparators(source) + QStringLiteral(": ") + in.errorString();
        return false;
    }
    return writeFile(
        path,
        [&in](AtomicFileWriter &out) {
            while (!in.atEnd()) {
                const QByteArray chunk = in.read(1 << 16);
                // An empty chunk before the end means no progress and would loop forever.
                // in.error() then tells a read failure from a write failure, which writeData() has
                // already recorded.
                if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
                    if (in.error() != QFile::NoError)
                        out.fail(QDir::toNativeSeparators(in.fileName()) + QStringLiteral(": ") + in.errorString());
                    return false;
                }
            }
            return true;
        },
        error);
}

bool AtomicFileWriter::writeFileByName(const QString &path,
                                   const std::function<bool(const QString &, QString *)> &fill, QString *error)
{
    AtomicFileWriter file(path);
    if (!file.open()) {
        if (error)
            *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QString reason;
    // The extra byte of the probe does no harm, as the failure recorded below keeps this file from
    // being committed.
    if (!fill(file.m_temp, &reason)) {
        // Such writers often lose the system's reason (QPrinter does): one
        // byte more tells whether the disk refuses bytes, and why.
        const QString refused = refusedReason(file.m_temp);
        // If fill reports "cannot save" and the probe "No space left on device", the text becomes
        // "No space left on device (cannot save)".
        if (reason.isEmpty())
            reason = refused.isEmpty() ? QStringLiteral("write failed") : refused;
        else if (!refused.isEmpty())
            reason = refused + QStringLiteral(" (") + reason + QLatin1Char(')');
        file.setFailure(reason);
    }
    // The writer replaced or filled the file by its name: sync what is
    // there now, not the descriptor created empty.
    if (!file.m_failed) {
        const int fd = ::open(QFile::encodeName(file.m_temp).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            file.setFailure(systemReason(errno));
        if (fd >= 0)
            ::close(fd);
    }
    const bool ok = file.commit();
    if (!ok && error)
        *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
    return ok;
}
