// The maximise and restore glyphs, one device pixel wide at any scaling.
#include "mainwindow/MaximizeButton.h"

#include <QPainter>
#include <QPainterPath>

MaximizeButton::MaximizeButton(QWidget *parent)
    : TitleBarButton(parent)
{
}

void MaximizeButton::setMaximized(bool maximized)
{
    if (m_maximized == maximized)
        return;
    m_maximized = maximized;
    setState(Normal);
    update();
}

void MaximizeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
    QPen pen(foregroundColor(), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    const qreal ratio = devicePixelRatioF();
    painter.scale(1.0 / ratio, 1.0 / ratio);
    auto px = [ratio](int v) { return int(v * ratio); };
    if (!m_maximized) {
        painter.drawRect(px(18), px(11), px(10), px(10));
        return;
    }
    painter.drawRect(px(18), px(13), px(8), px(8));
    QPainterPath path;
    path.moveTo(px(20), px(13));
    path.lineTo(px(20), px(11));
    path.lineTo(px(28), px(11));
    path.lineTo(px(28), px(19));
    path.lineTo(px(26), px(19));
    painter.drawPath(path);
}

#include "moc_MaximizeButton.cpp"
