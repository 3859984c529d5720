// The image browser's interface towards the main window.
#include "files/ImageThumbnailPreview.h"

ImageThumbnailPreview::ImageThumbnailPreview(QWidget *parent)
    : QWidget(parent)
{
}

void ImageThumbnailPreview::onFolderChanged(QString folder) { m_folder = folder; }

#include "moc_ImageThumbnailPreview.cpp"
