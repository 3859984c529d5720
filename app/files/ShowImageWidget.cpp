// The comparison view's drawing area: painting, presses and dropped files.
#include "files/ShowImageWidget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

// Paints a pixmap, signals presses and turns a dropped file into a path signal. A drop is judged
// by suffix in dragEnterEvent(); dropEvent() doesn't repeat the test, since Qt delivers drops only
// after an accepted drag. It emits the path without loading the picture, so the receiver has to
// call setPixmap().
ShowImageWidget::ShowImageWidget(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
}

ShowImageWidget::~ShowImageWidget() = default;

void ShowImageWidget::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

bool ShowImageWidget::isAcceptedImagePath(const QString &path)
{
    static const QStringList suffixes{"jpg", "jpeg", "bmp", "png", "tif", "tiff"};
    // Only the text after the last dot counts: "a.b.TIFF" gives "tiff" and is taken, a name
    // without a dot is refused.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && suffixes.contains(path.mid(dot + 1).toLower());
}

void ShowImageWidget::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT signalClickWidget();
    QWidget::mousePressEvent(event);
}

void ShowImageWidget::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPixmap(rect(), m_pixmap);
}

void ShowImageWidget::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls() || data->urls().isEmpty())
        return;
    // Only the first URL counts. A non-local one gives an empty path and is refused.
    if (isAcceptedImagePath(data->urls().first().toLocalFile()))
        event->acceptProposedAction();
}

void ShowImageWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls() || data->urls().isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT signalTransferPath(QFileInfo(data->urls().first().toLocalFile()).absoluteFilePath());
}

#include "moc_ShowImageWidget.cpp"
