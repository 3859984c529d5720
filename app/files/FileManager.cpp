// The folder page's interface towards the main window.
#include "files/FileManager.h"

FileManager::FileManager(QWidget *parent)
    : QWidget(parent)
{
}

#include "moc_FileManager.cpp"
