// The thumbnail list beside the tabs: inserting and refreshing rows, and
// what the rows' close and delete buttons do.
#include "mainwindow/MainWindow2.h"

#include "files/ThumbnailImageListItem.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2Ui.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSplitter>
#include <QtDebug>

// Compares paths with samePath, so both separator styles find the same row. Rows without a
// thumbnail widget are skipped, and null means the path is not listed.
ThumbnailImageListItem *MainWindow2::thumbnailItem(const QString &path) const
{
    CustomTableWidget *list = ui->thumbnailImageList_tableWidget;
    for (int row = 0; row < list->rowCount(); ++row) {
        auto *item = qobject_cast<ThumbnailImageListItem *>(list->cellWidget(row, 0));
        if (item && samePath(item->nativeFilePath(), path))
            return item;
    }
    return nullptr;
}

void MainWindow2::slotInsertThumbnailImageListItem(const QString &path)
{
    // The row comes at once from the file's header; its thumbnail follows
    // from a worker.
    if (ThumbnailImageListItem *existing = thumbnailItem(path)) {
        existing->showPicture(QDir::fromNativeSeparators(path));
        return;
    }
    auto *item = new ThumbnailImageListItem(nullptr);
    // The picture is tried before a row exists, so an unreadable file leaves the list unchanged.
    // The item has no parent yet and must be deleted here.
    if (!item->showPicture(QDir::fromNativeSeparators(path))) {
        delete item;
        qDebug("Thumbnail read image failed!");
        return;
    }
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    CustomTableWidget *list = ui->thumbnailImageList_tableWidget;
    list->insertRow(0);
    // New pictures go on top, and from here the table owns the item.
    list->setCellWidget(0, 0, item);
    list->setRowHeight(0, 60);
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    connect(item, &ThumbnailImageListItem::signalCloseItem, this, &MainWindow2::removeImageFile);
    connect(item, &ThumbnailImageListItem::signalRenameItem, this, &MainWindow2::onImageRenamed);
    connect(item, &ThumbnailImageListItem::signalSaveItem, this, &MainWindow2::saveThumbnailImageAs);
    connect(item, &ThumbnailImageListItem::signalDelItem, this, [this](const QString &native) {
        // The row and the open tab go first, then the file, so no tab still shows the picture when
        // it is removed from disk.
        removeImageFile(native);
        const QString file = QDir::fromNativeSeparators(native);
        if (QFile::exists(file))
            QFile::remove(file);
    });

    // Only the first thumbnail opens the panel; if the user hides it later, further pictures leave
    // it hidden.
    if (!m_thumbnailPanelShown) {
        m_thumbnailPanelShown = true;
        if (ui->thumbnailSidebar_widget->isHidden()) {
            // The sidebar may be on either side of the splitter, which decides whose toggle opens
            // it.
            if (ui->splitter->widget(0) == ui->thumbnailSidebar_widget)
                on_leftHide_btn_clicked();
            else
                on_rightHide_btn_clicked();
        }
    }
}

void MainWindow2::removeImageFile(const QString &path)
{
    CustomTableWidget *list = ui->thumbnailImageList_tableWidget;
    // Runs backwards because removing a row moves the ones below it up.
    for (int row = list->rowCount() - 1; row >= 0; --row) {
        auto *item = qobject_cast<ThumbnailImageListItem *>(list->cellWidget(row, 0));
        if (item && samePath(item->nativeFilePath(), path))
            list->removeRow(row);
    }
    int index = -1;
    if (findImageTabByPath(path, index))
        closeTab(index, false, false);
    list->clearSelection();
}
