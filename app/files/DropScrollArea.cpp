// Panning a comparison pane by dragging.
#include "files/DropScrollArea.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

DropScrollArea::DropScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    horizontalScrollBar()->setEnabled(true);
    verticalScrollBar()->setEnabled(true);
}

DropScrollArea::~DropScrollArea() = default;

void DropScrollArea::mousePressEvent(QMouseEvent *event)
{
    // Sent for a press of any button, before the drag state is set.
    Q_EMIT signalClickWidget();
    m_pressed = true;
    m_lastPos = event->pos();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void DropScrollArea::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a held button must not pan.
    if (!m_pressed)
        return;
    // The bars move against the pointer: dragging from x 100 to 90 adds 10, so the picture follows
    // the hand.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_lastPos.x() - event->pos().x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + m_lastPos.y() - event->pos().y());
    // Each move counts from the previous one, not from the press.
    m_lastPos = event->pos();
}

void DropScrollArea::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
    m_lastPos = QPoint(0, 0);
    viewport()->setCursor(Qt::ArrowCursor);
}

// An ignored event goes on to the parent widget; the base class would scroll instead.
void DropScrollArea::wheelEvent(QWheelEvent *event) { event->ignore(); }

#include "moc_DropScrollArea.cpp"
