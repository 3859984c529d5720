// PictureRenderWidget: paints the dirty part of the widget from the matching
// part of the pixmap.
#include "video/PictureRenderWidget.h"

#include <QPaintEvent>
#include <QPainter>

PictureRenderWidget::PictureRenderWidget(QWidget *parent)
    : QWidget(parent)
{
}

void PictureRenderWidget::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void PictureRenderWidget::paintEvent(QPaintEvent *event)
{
    if (m_pixmap.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRect r = event->rect().intersected(rect());
    if (r.isEmpty())
        return;
    const double sx = double(m_pixmap.width()) / width();
    const double sy = double(m_pixmap.height()) / height();
    const QRectF source(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(r), m_pixmap, source);
}

#include "moc_PictureRenderWidget.cpp"
