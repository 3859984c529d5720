// ShowImageWidget: a drawing area of the comparison view. It paints its
// pixmap stretched over itself, reports mouse presses, and takes one dropped
// image file (jpg, jpeg, bmp, png, tif, tiff), reporting its path.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class ShowImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ShowImageWidget(QWidget *parent = nullptr);
    ~ShowImageWidget() override;

    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }

    // Whether a dragged file with this path would be taken.
    static bool isAcceptedImagePath(const QString &path);

Q_SIGNALS:
    void signalTransferPath(QString path);
    void signalClickWidget();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPixmap m_pixmap;
};
