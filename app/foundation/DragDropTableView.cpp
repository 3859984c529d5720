// DragDropTableView: URL drops become a list of local file paths.
#include "foundation/DragDropTableView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

DragDropTableView::DragDropTableView(QWidget *parent)
    : TableView(parent)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true); // drag events arrive at the viewport
}

void DragDropTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        TableView::mousePressEvent(event);
        return;
    }
    // A press on empty space deselects, and listeners learn of it through
    // pressed() with the invalid index.
    setCurrentIndex(QModelIndex());
    emit pressed(QModelIndex());
}

void DragDropTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DragDropTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DragDropTableView::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime->hasUrls())
        return;

    QStringList paths;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    if (!paths.isEmpty())
        emit imagePathsDropped(paths);
    event->setDropAction(event->proposedAction());
    event->accept();
}

#include "moc_DragDropTableView.cpp"
