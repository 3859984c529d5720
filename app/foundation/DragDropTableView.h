// DragDropTableView: a table view that accepts files dragged from the desktop
// and hands their local paths on (the image list of the image processing
// page). A press on empty space clears the current row.
#pragma once

#include "foundation/TableView.h"

#include <QStringList>

class DragDropTableView : public TableView
{
    Q_OBJECT

public:
    explicit DragDropTableView(QWidget *parent = nullptr);

Q_SIGNALS:
    void imagePathsDropped(const QStringList &imgPaths);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
