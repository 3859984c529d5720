// Drops of local files on a list view.
#include "processing/CustomListView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

// Accepts drags that carry URLs, on entry and on every move, and on a drop emits the paths of the
// local files in one signal. Adding them to the model is left to the receiver.
CustomListView::CustomListView(QWidget *parent)
    : QListView(parent)
{
    setAcceptDrops(true);
}

void CustomListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CustomListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CustomListView::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    QStringList paths;
    // Remote URLs are skipped; a drop without local files emits nothing.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (!paths.isEmpty())
        emit imagePathsDropped(paths);
    event->acceptProposedAction();
}

#include "moc_CustomListView.cpp"
