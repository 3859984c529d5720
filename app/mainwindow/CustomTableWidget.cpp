// The thumbnail list's mouse handling: double click opens, a drag carries
// the selected files out as URLs, drops from itself change nothing.
#include "mainwindow/CustomTableWidget.h"

#include "files/ThumbnailImageListItem.h"
#include "foundation/TranslationManager.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

// Turns mouse input on the thumbnail rows into either an open request or an outgoing file drag. A
// press records where it began, and later moves are measured from that point. Each row's file
// comes from the ThumbnailImageListItem set as its index widget, so a row without one is skipped.
CustomTableWidget::CustomTableWidget(QWidget *parent)
    : QTableWidget(parent)
{
}

void CustomTableWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStart = event->pos();
    // The base class updates the selection here, which a later drag reads.
    QTableWidget::mousePressEvent(event);
}

void CustomTableWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->pos());
        if (auto *item = qobject_cast<ThumbnailImageListItem *>(indexWidget(index)))
            Q_EMIT signalDoubleClick(item->nativeFilePath());
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

QMimeData *CustomTableWidget::selectedFilesMimeData() const
{
    QList<QUrl> urls;
    // The caller owns the returned object; mouseMoveEvent hands it to QDrag, which takes it over.
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        if (auto *item = qobject_cast<ThumbnailImageListItem *>(indexWidget(index)))
            urls << QUrl::fromLocalFile(item->filePath());
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

void CustomTableWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // With a start distance of 10, moving from (10, 10) to (15, 14) gives 5 + 4 = 9 and starts
    // nothing; (16, 14) gives 10 and starts the drag.
    if ((event->pos() - m_dragStart).manhattanLength() < QApplication::startDragDistance()
        || selectedIndexes().isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(selectedFilesMimeData());
    QPixmap picture(60, 30);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawText(picture.rect(), Qt::AlignCenter,
                     TranslationManager::instance()->translate(QStringLiteral("id_images")));
    // Painting must end before the pixmap is handed on.
    painter.end();
    drag->setPixmap(picture);
    drag->exec(Qt::CopyAction);
}

void CustomTableWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CustomTableWidget::dropEvent(QDropEvent *event)
{
    // The drags started above carry only URLs, so they don't match this format.
    if (event->mimeData()->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist")))
        event->acceptProposedAction();
}

#include "moc_CustomTableWidget.cpp"
