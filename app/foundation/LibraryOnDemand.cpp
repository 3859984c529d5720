// Opening the libraries beside the core library (see LibraryOnDemand.h).
#include "foundation/LibraryOnDemand.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

QString besideCoreLibrary(const QString &fileName)
{
    // The library holding this function, found through the loader.
    Dl_info info{};
    QString folder;
    if (dladdr(reinterpret_cast<void *>(&besideCoreLibrary), &info) && info.dli_fname)
        folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir(folder).filePath(fileName);
}

QFunctionPointer openLibraryEntry(const QString &path, const char *entry, const QString &what)
{
    QLibrary library(path);
    // Its own symbols stay its own; it is never unloaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const QFunctionPointer function = library.resolve(entry);
    if (!function) {
        qWarning().noquote() << what << "unavailable:" << library.errorString();
        return nullptr;
    }
    qDebug().noquote() << what << "loaded:" << path;
    return function;
}
