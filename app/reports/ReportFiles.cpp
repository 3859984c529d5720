// Writing user files for the report page: temporary file, then rename.
#include "reports/ReportFiles.h"

#include "foundation/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace ReportFiles {

// Builds a complete file next to its target and then renames it into place, so that the target
// holds either the old content or the new. copyToTemporary takes a name from temporaryPathBeside
// and fills that file; its caller hands the returned path to replaceFile, which sets the mode and
// renames. When the copy or the rename fails, the temporary file is removed and the target keeps
// its content. The mode is worked out on the first call and kept, so a umask changed later has no
// effect.
int userFileMode()
{
    // umask can only be read by setting it: once, under a lock.
    static QMutex mutex;
    static int mode = -1;
    QMutexLocker lock(&mutex);
    if (mode < 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // A umask of 022 gives 0666 & ~022 = 0644, one of 077 gives 0600.
        mode = 0666 & ~static_cast<int>(mask);
    }
    return mode;
}

bool applyUserMode(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(userFileMode())) == 0;
}

QString temporaryPathBeside(const QString &target)
{
    const QFileInfo info(target);
    // For "plan.v2.docx" the pattern is ".plan.v2-XXXXXX.docx" in the same folder, which keeps the
    // later rename within one directory.
    QTemporaryFile reserve(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() +
                           QStringLiteral("-XXXXXX.") + info.suffix());
    // The empty file must outlive this object: it keeps the name taken until the caller renames or
    // removes it.
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return QString();
    const QString path = reserve.fileName();
    reserve.close();
    return path;
}

bool replaceFile(const QString &temp, const QString &target, QString *error)
{
    applyUserMode(temp);
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        // Comes after strerror, since removing the file may change errno.
        QFile::remove(temp);
        return false;
    }
    return true;
}

QString copyToTemporary(const QString &source, const QString &target, QString *error)
{
    const QString temp = temporaryPathBeside(target);
    if (temp.isEmpty()) {
        if (error)
            *error = QStringLiteral("cannot create a file in ") + QFileInfo(target).absolutePath();
        return QString();
    }
    const bool ok = AtomicFileWriter::copyFile(source, temp, error);
    if (!ok) {
        QFile::remove(temp);
        return QString();
    }
    applyUserMode(temp);
    return temp;
}

} // namespace ReportFiles
