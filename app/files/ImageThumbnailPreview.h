// ImageThumbnailPreview: the image browser of one folder, shown in the
// browse tab of the main window. This is its interface towards the main
// window; the thumbnails arrive with the image-files subsystem.
#pragma once

#include <QString>
#include <QWidget>

class ImageThumbnailPreview : public QWidget
{
    Q_OBJECT

public:
    explicit ImageThumbnailPreview(QWidget *parent = nullptr);

    QString folder() const { return m_folder; }

public Q_SLOTS:
    void onFolderChanged(QString folder);

Q_SIGNALS:
    void imageDoubleClicked(QString filePath);

private:
    QString m_folder;
};
