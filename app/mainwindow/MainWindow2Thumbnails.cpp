// The thumbnail list beside the tabs: inserting and refreshing rows, and
// what the rows' close and delete buttons do.
#include "mainwindow/MainWindow2.h"

#include "files/ThumbnailImageListItem.h"
#include "foundation/InputLimits.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2Ui.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QSplitter>
#include <QtDebug>

namespace {
QImage readThumbnailImage(const QString &path)
{
    for (const char *format : {"jpg", "png", "bmp", "tiff"}) {
        QImageReader reader(path, format);
        // Only the named format: guessing from the content lets other
        // readers take any file (a video) for a picture.
        reader.setAutoDetectImageFormat(false);
        // The header's size is checked before a single pixel is decoded.
        if (!InputLimits::pictureFits(reader))
            return QImage();
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return QImage();
}
} // namespace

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
    if (ThumbnailImageListItem *existing = thumbnailItem(path)) {
        existing->setImage(QDir::fromNativeSeparators(path), readThumbnailImage(path));
        return;
    }
    const QImage image = readThumbnailImage(path);
    if (image.isNull()) {
        qDebug("Thumbnail read image failed!");
        return;
    }
    auto *item = new ThumbnailImageListItem(nullptr);
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    item->setImage(QDir::fromNativeSeparators(path), image);
    CustomTableWidget *list = ui->thumbnailImageList_tableWidget;
    list->insertRow(0);
    list->setCellWidget(0, 0, item);
    list->setRowHeight(0, 60);
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    connect(item, &ThumbnailImageListItem::signalCloseItem, this, &MainWindow2::removeImageFile);
    connect(item, &ThumbnailImageListItem::signalRenameItem, this, &MainWindow2::onImageRenamed);
    connect(item, &ThumbnailImageListItem::signalSaveItem, this, &MainWindow2::saveThumbnailImageAs);
    connect(item, &ThumbnailImageListItem::signalDelItem, this, [this](const QString &native) {
        removeImageFile(native);
        const QString file = QDir::fromNativeSeparators(native);
        if (QFile::exists(file))
            QFile::remove(file);
    });

    if (!m_thumbnailPanelShown) {
        m_thumbnailPanelShown = true;
        if (ui->thumbnailSidebar_widget->isHidden()) {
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
