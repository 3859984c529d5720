// The blinking drawing-hint dot.
#include "scene/flashitem.h"

#include <QPainter>
#include <QTimerEvent>

// Draws an ellipse filled red or transparent by a phase that each timer event flips before asking
// for a repaint.
flashitem::flashitem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
}

void flashitem::setRect(const QRectF &rect)
{
    // Must come before m_rect changes, since boundingRect() returns it and the scene relies on the
    // old value until told.
    prepareGeometryChange();
    m_rect = rect;
}

void flashitem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setBrush(QBrush(m_phase ? QColor(Qt::red) : QColor(Qt::transparent)));
    painter->drawEllipse(m_rect);
}

void flashitem::timerEvent(QTimerEvent *event)
{
    m_phase = !m_phase;
    m_timerId = event->timerId();
    update();
}

#include "moc_flashitem.cpp"
