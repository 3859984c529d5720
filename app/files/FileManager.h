// FileManager: the folder-tree page (the Folders page of the main window).
// This is the page's interface towards the main window; the tree arrives
// with the image-files subsystem.
#pragma once

#include <QString>
#include <QWidget>

class FileManager : public QWidget
{
    Q_OBJECT

public:
    explicit FileManager(QWidget *parent = nullptr);

Q_SIGNALS:
    void folderSelected(QString folderPath);
};
