// ArrowType: the end-point sample path.
#include "dialogs/ArrowType.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

// Paints a horizontal sample line whose two ends show the chosen shape. setPointShape() stores the
// number and asks for a repaint, and paintEvent() builds one path from it, scaled to the label's
// current size.
ArrowType::ArrowType(QWidget *parent) : QLabel(parent)
{
    setMinimumHeight(20);
}

void ArrowType::setPointShape(int shape)
{
    m_pointShape = shape;
    update();
}

void ArrowType::paintEvent(QPaintEvent *)
{
    const QColor text = palette().color(QPalette::Text);
    QPainter painter(this);
    painter.setPen(QPen(text, 1, Qt::SolidLine));
    // Shape 3 is the filled arrow head; the other shapes are outlines.
    painter.setBrush(m_pointShape == 3 ? QBrush(text) : QBrush(Qt::NoBrush));
    const qreal w = width();
    const qreal h = height();
    const QPointF p1(3, h * 0.5);
    const QPointF p2(w - 15, h * 0.5);
    QPainterPath path;
    switch (m_pointShape) {
    case 2:
        // Two diagonals through the end point make a cross 6 pixels wide.
        for (const QPointF &e : {p1, p2}) {
            path.moveTo(e);
            path.lineTo(e + QPointF(-3, 3));
            path.lineTo(e + QPointF(3, -3));
            path.moveTo(e);
            path.lineTo(e - QPointF(3, 3));
            path.lineTo(e + QPointF(3, 3));
        }
        path.moveTo(p1);
        path.lineTo(p2);
        break;
    case 3:
    case 4:
        path.moveTo(p1);
        path.lineTo(p2);
        for (const auto &[e, o] : {std::pair{p1, p2}, std::pair{p2, p1}}) {
            // The y difference is turned round because widget y grows downwards. At the left end
            // theta is 0, which puts the barbs about 8.7 pixels to the right and 5 pixels below
            // and above the tip; at the right end theta is pi and they point left.
            const qreal theta = std::atan2(e.y() - o.y(), o.x() - e.x());
            const QPointF a = e + 10 * QPointF(std::sin(theta + M_PI / 3), std::cos(theta + M_PI / 3));
            const QPointF b = e + 10 * QPointF(std::sin(theta + 2 * M_PI / 3), std::cos(theta + 2 * M_PI / 3));
            QPolygonF head;
            head << a << e << b;
            // Returning to the first barb closes the triangle; shape 4 stays an open V.
            if (m_pointShape == 3)
                head << a;
            path.addPolygon(head);
        }
        break;
    case 5:
        for (const QPointF &e : {p1, p2}) {
            path.moveTo(e.x(), e.y() - 4);
            path.lineTo(e.x(), e.y() + 4);
        }
        path.moveTo(p1);
        path.lineTo(p2);
        break;
    default:
        break;
    }
    painter.drawPath(path);
}

#include "moc_ArrowType.cpp"
