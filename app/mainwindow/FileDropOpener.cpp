// Dropped files opened into tabs.
#include "mainwindow/FileDropOpener.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

// Filters the target's drag and drop events, so one check decides both whether a drag is welcome
// and which paths are reported. Events without an openable file go on to the target as usual.
FileDropOpener::FileDropOpener(QWidget *target)
    : QObject(target)
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

QStringList FileDropOpener::openableFiles(const QMimeData *data)
{
    static const QStringList suffixes{"png", "jpg", "jpeg", "bmp", "tif", "tiff", "mp4", "avi"};
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        const QFileInfo info(url.toLocalFile());
        // Folders and missing files fail isFile(). The suffix is compared in lower case, so
        // "scan.TIFF" matches "tiff".
        if (url.isLocalFile() && info.isFile() && suffixes.contains(info.suffix().toLower()))
            files << info.absoluteFilePath();
    }
    return files;
}

bool FileDropOpener::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // One openable file is enough to accept a mixed drag; the drop then reports just the
        // openable ones.
        if (!openableFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = openableFiles(drop->mimeData());
        if (!files.isEmpty()) {
            drop->acceptProposedAction();
            Q_EMIT filesDropped(files);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_FileDropOpener.cpp"
