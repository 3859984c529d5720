// PrivateFolder: creation and tightening of the data folder's rights.
#include "foundation/PrivateFolder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace PrivateFolder {

// Checks the path, creates the folder if it is missing, then reads the rights back from disk, so a
// new folder and an old one pass the same final test. Each failure logs a line and returns false.
bool ensure(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        qWarning().noquote() << "Data folder is not a folder:" << path;
        return false;
    }
    // Missing parents come from mkpath with the process's default rights; only the last folder is
    // made with 0700.
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent)) {
            qWarning().noquote() << "Data folder's parent cannot be created:" << parent;
            return false;
        }
        // Created with the owner's rights from the start: no moment in which
        // others may enter.
        if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) {
            qWarning().noquote() << "Data folder cannot be created:" << path << std::strerror(errno);
            return false;
        }
    }
    // Read afresh, because info was filled before mkdir, and the umask can take bits from the mode
    // given there.
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0) {
        qWarning().noquote() << "Data folder cannot be read:" << path;
        return false;
    }
    // The mask keeps the nine permission bits: 0755 differs from 0700 and is changed, and so is a
    // narrower 0500.
    if ((st.st_mode & 0777) != S_IRWXU) {
        if (::chmod(native.constData(), S_IRWXU) != 0) {
            qWarning().noquote() << "Data folder rights cannot be limited to the owner:" << path << std::strerror(errno);
            return false;
        }
        qInfo().noquote() << "Data folder rights limited to the owner:" << path;
    }
    return true;
}

} // namespace PrivateFolder
