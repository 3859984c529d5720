// QPenWidth: paints the pen-style sample.
#include "dialogs/QPenWidth.h"

#include <QPainter>

// Stores the style and schedules a repaint, in which paintEvent() draws the line at half height in
// the palette's text colour.
void QPenWidth::setPenStyle(int style)
{
    m_penStyle = style;
    update();
}

void QPenWidth::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::PenStyle(m_penStyle)));
    const int w = width();
    const int h = height();
    painter.drawLine(0, h / 2, w / 2, h / 2);
}

#include "moc_QPenWidth.cpp"
