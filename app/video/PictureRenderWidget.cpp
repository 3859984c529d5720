// PictureRenderWidget: paints the dirty part of the widget as a paint of the
// whole picture would.
#include "video/PictureRenderWidget.h"

#include <QPaintEvent>
#include <QPainter>

#include "video/SplitImageDraw.h"

PictureRenderWidget::PictureRenderWidget(QWidget *parent)
    : QWidget(parent)
{
}

void PictureRenderWidget::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    // The pixmap's own pixels (a raster pixmap holds an image), for a draw
    // shared with a helper thread.
    m_image = pixmap.toImage();
    update();
}

void PictureRenderWidget::paintEvent(QPaintEvent *event)
{
    if (m_pixmap.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRect r = event->rect().intersected(rect());
    if (r.isEmpty())
        return;
    // The whole picture stretched to the whole widget, clipped to the part
    // asked for: a part's pixels are then those of a paint of the whole.
    // Stretching only the part's share of the picture would sample its edge
    // pixels from that share alone, a seam of a few levels wherever a
    // repaint (a tile, a pan strip) begins.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    SplitImageDraw::draw(&painter, QRectF(rect()), m_image, QRectF(m_image.rect()), r);
}

#include "moc_PictureRenderWidget.cpp"
