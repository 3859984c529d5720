// PictureRenderWidget: draws a still picture stretched to its own size; the
// view sizes it to the scaled picture and keeps it under the scene.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class PictureRenderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PictureRenderWidget(QWidget *parent = nullptr);

    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap &pixmap);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    QImage m_image;
};
