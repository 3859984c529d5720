// DropScrollArea: the scroll area of one comparison pane: no frame, pans
// while a mouse button is held, reports presses, and leaves wheel turns to
// the view (which zooms).
#pragma once

#include <QPoint>
#include <QScrollArea>

class DropScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit DropScrollArea(QWidget *parent = nullptr);
    ~DropScrollArea() override;

Q_SIGNALS:
    void signalClickWidget();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_pressed = false;
    QPoint m_lastPos;
};
