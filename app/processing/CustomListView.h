// CustomListView: a list view that takes image files dropped from the file
// manager and hands their local paths on.
#pragma once

#include <QListView>
#include <QStringList>

class CustomListView : public QListView
{
    Q_OBJECT

public:
    explicit CustomListView(QWidget *parent = nullptr);

Q_SIGNALS:
    void imagePathsDropped(QStringList paths);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
