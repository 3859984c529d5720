// CustomTableWidget: the thumbnail list of the main window: a one-column
// table whose rows open their file on double click and can be dragged out
// of the program as local-file URLs.
#pragma once

#include <QPoint>
#include <QString>
#include <QTableWidget>

class QMimeData;

class CustomTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit CustomTableWidget(QWidget *parent = nullptr);

    // One local-file URL per selected row that holds a thumbnail.
    QMimeData *selectedFilesMimeData() const;

Q_SIGNALS:
    void signalDoubleClick(QString path);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPoint m_dragStart;
};
