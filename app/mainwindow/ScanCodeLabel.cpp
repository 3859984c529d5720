// The scanned code drawn onto a picture: a framed white box at the top
// centre, sized to the picture.
#include "mainwindow/ScanCodeLabel.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QtDebug>

#include <algorithm>

// Scales font, padding, frame and position by one factor taken from the picture's size, shortens
// the code to fit, then paints straight into the caller's pixmap.
void drawScanCode(QPixmap &pixmap, const QString &code)
{
    if (code.isEmpty() || pixmap.isNull()) {
        qDebug() << "Invalid input: empty scan data or null pixmap";
        return;
    }
    const int w = pixmap.width();
    const int h = pixmap.height();
    const QSizeF reference = h > w ? QSizeF(1080, 1920) : QSizeF(1920, 1080);
    // The tighter side decides, and small pictures keep factor 1: 3840 x 2160 gives 2 and a 32 px
    // font, 640 x 480 gives 1 and 16 px.
    const double s = std::max(1.0, std::min(w / reference.width(), h / reference.height()));
    QFont font;
    font.setPixelSize(std::max(12, int(s * 16)));
    const QFontMetrics metrics(font);
    const int available = int(w - s * 40);
    const QString text = metrics.elidedText(code, Qt::ElideRight, available);
    const int hPadding = int(s * 20);
    const int vPadding = int(s * 12);
    const int boxWidth = std::min(hPadding + metrics.horizontalAdvance(text), available);
    const int boxHeight = vPadding + metrics.height();
    // The top gap is a tenth of the height up to 40 px times the factor: 30 px at height 300, 40
    // px at 480.
    const QRect box((w - boxWidth) / 2, int(std::min(h * 0.1, s * 40)), boxWidth, boxHeight);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.setPen(QPen(QColor(200, 50, 50), 2 * s));
    painter.drawRoundedRect(box, 8 * s, 8 * s);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(box.adjusted(0, 0, 0, -vPadding / 4), Qt::AlignCenter | Qt::TextWordWrap, text);
}
