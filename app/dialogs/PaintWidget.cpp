// PaintWidget: the grid preview drawn from its public values.
#include "dialogs/PaintWidget.h"

#include <QPainter>
#include <QPen>

PaintWidget::PaintWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

QList<int> PaintWidget::linePositions(int length, int count, int spacing)
{
    QList<int> positions;
    if (count < 0)
        return positions;
    const double centre = length * 0.5;
    const double s = spacing == 0 ? double(length / (count + 1)) : double(spacing);
    for (int i = 0; i < count / 2; ++i) {
        const double offset = (count % 2) ? (i + 1) * s : i * s + s * 0.5;
        positions << int(centre - offset) << int(centre + offset);
    }
    if (count % 2)
        positions << int(centre);
    return positions;
}

void PaintWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QPen pen;
    pen.setColor(color);
    pen.setStyle(Qt::PenStyle(penStyle));
    pen.setWidth(penWidth);
    painter.setPen(pen);
    const int w = width();
    const int h = height();
    for (int y : linePositions(h, hLineCount, hSpacing))
        painter.drawLine(0, y, w, y);
    for (int x : linePositions(w, vLineCount, vSpacing))
        painter.drawLine(x, 0, x, h);
}

#include "moc_PaintWidget.cpp"
