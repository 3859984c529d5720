// Opening liborvant_vision.so on first use (see VisionExtras.h).
#include "foundation/VisionExtras.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace {
// The entry point the library exports; it returns its one instance.
using EntryPoint = VisionExtras *(*)();
const char *const kEntryPoint = "orvantVisionExtras";

VisionExtras *load()
{
    const QString path = visionLibraryPath();
    QLibrary library(path);
    // Its own symbols stay its own; it is never unloaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const auto entry = reinterpret_cast<EntryPoint>(library.resolve(kEntryPoint));
    if (!entry) {
        qWarning().noquote() << "Vision library unavailable:" << library.errorString();
        return nullptr;
    }
    qDebug().noquote() << "Vision library loaded:" << path;
    return entry();
}
} // namespace

QString visionLibraryPath()
{
    // Beside the library that holds this function (the core library), found
    // through the loader: the program, its tests and its benchmarks all
    // link it from the same folder.
    Dl_info info{};
    QString folder;
    if (dladdr(reinterpret_cast<void *>(&visionLibraryPath), &info) && info.dli_fname)
        folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir(folder).filePath(QStringLiteral("liborvant_vision.so"));
}

VisionExtras *visionExtras()
{
    static VisionExtras *const extras = load();
    return extras;
}
