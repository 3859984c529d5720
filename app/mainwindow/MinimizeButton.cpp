// The minimise glyph.
#include "mainwindow/MinimizeButton.h"

#include <QPainter>

MinimizeButton::MinimizeButton(QWidget *parent)
    : TitleBarButton(parent)
{
}

void MinimizeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    QPen pen(foregroundColor(), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawLine(18, 16, 28, 16);
}

#include "moc_MinimizeButton.cpp"
