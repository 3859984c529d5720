// Thumbnails of image files and the tiles of videos, made on worker threads.
// Pictures are built as QImage (QPixmap belongs to the GUI thread); the
// browser turns the finished picture into the cell's icon.
#include "files/ThumbnailCreator.h"

#include "foundation/InputLimits.h"

#include <QCache>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

// The same budget as the GUI library's pixmap cache: 10240 KiB.
constexpr int CacheLimitKiB = 10240;

// Guards the cache in every find, insert, remove and clear below. QCache has no locking of its
// own, and createThumbnail reaches it from several threads. A local static is initialised once
// even when two threads arrive together.
QMutex &cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

QCache<QString, QImage> &cache()
{
    static QCache<QString, QImage> images(CacheLimitKiB);
    return images;
}

// A 128x96 canvas takes 128 * 96 * 4 = 49152 bytes, so it costs 48 of the 10240 KiB. Pictures
// under 1024 bytes would divide down to 0 and never count against the limit, hence the minimum of
// 1.
int costKiB(const QImage &image) { return std::max(1, int(image.sizeInBytes() / 1024)); }

QImage videoTile(const QString &path, const QSize &size, const QString &iconFolder)
{
    QImage tile(size, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor(40, 40, 40));
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int s = std::min(size.width(), size.height()) / 3;
    const QPoint c = tile.rect().center();
    const QString iconPath = iconFolder + QStringLiteral("play_video.svg");
    QSvgRenderer icon;
    if (QFile::exists(iconPath) && icon.load(iconPath)) {
        // Centred in its square, aspect ratio kept, as an icon is painted.
        QSizeF drawn = icon.defaultSize();
        // A 24x12 icon with s = 30 becomes 30x15 and is then centred in the 30x30 square.
        drawn.scale(s, s, Qt::KeepAspectRatio);
        const QRectF square(c.x() - s / 2, c.y() - s / 2, s, s);
        QRectF target(QPointF(), drawn);
        target.moveCenter(square.center());
        icon.render(&painter, target);
    } else {
        // A theme without the play icon still marks the tile as a video.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const QPolygon play({QPoint(c.x() - s / 3, c.y() - s / 2), QPoint(c.x() - s / 3, c.y() + s / 2),
                             QPoint(c.x() + s / 2, c.y())});
        painter.drawPolygon(play);
        painter.setBrush(Qt::NoBrush);
        // Back to the default pen, so the badge below gets the same outline whichever branch drew
        // the symbol.
        painter.setPen(QPen());
    }
    const QString text = videoDurationText(path);
    if (!text.isEmpty()) {
        QFont font = painter.font();
        // A tile 90 high gets 9 pixel text; 50 gives 5, raised to 8, and 200 gives 20, lowered to
        // 12.
        font.setPixelSize(std::clamp(size.height() / 10, 8, 12));
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        // The text gets 4 pixels of padding on each side, and the badge ends 5 pixels short of the
        // tile's right and bottom edges (13 = 8 + 5).
        const QRect badge(size.width() - w - 13, size.height() - h - 13, w + 8, h + 8);
        painter.setBrush(QColor(0, 0, 0, 160));
        painter.drawRoundedRect(badge, 4, 4);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, text);
    }
    return tile;
}

} // namespace

bool isVideoFile(const QString &path)
{
    return path.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive);
}

QString thumbnailCacheKey(const QString &path, const QSize &size)
{
    return QStringLiteral("thumb|%1|%2x%3").arg(path).arg(size.width()).arg(size.height());
}

QString durationText(qint64 microseconds)
{
    if (microseconds < 0)
        return QString();
    // Fractions of a second are cut off, not rounded: 3725900000 gives 3725 seconds, 62 minutes
    // and "62:05".
    const qint64 seconds = microseconds / 1000000;
    const qint64 minutes = seconds / 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QImage decodeScaledImage(const QString &path, const QSize &box)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return QImage();
    // A picture over the limit is not decoded here either: a format the
    // reader cannot scale while decoding decodes at its full size first.
    if (!InputLimits::pictureFits(reader))
        return QImage();
    const QSize full = reader.size();
    QSize decode = box;
    if (full.isValid() && full.width() > 0 && full.height() > 0) {
        // The smaller ratio makes both sides fit. 512x256 in a 128x96 box gives min(0.25, 0.375),
        // so 128x64. A 4096x2 strip in 128x128 would truncate to a height of 0, which the minimum
        // of 1 prevents.
        const double scale = std::min(double(box.width()) / full.width(), double(box.height()) / full.height());
        decode = QSize(std::max(int(std::trunc(full.width() * scale)), 1),
                       std::max(int(std::trunc(full.height() * scale)), 1));
    }
    // The scaled size applies before the turn, so a picture tagged as rotated by 90 degrees comes
    // back with its sides swapped and may exceed a box that is not square.
    reader.setAutoTransform(true);
    reader.setScaledSize(decode);
    return reader.read();
}

QImage createThumbnail(const QString &path, const QSize &size, const QString &iconFolder)
{
    if (path.isEmpty() || !size.isValid() || size.isEmpty())
        return QImage();
    if (isVideoFile(path))
        return videoTile(path, size, iconFolder);
    const QString key = thumbnailCacheKey(path, size);
    QImage cached;
    if (ThumbnailCache::find(key, &cached))
        return cached;
    // Decoding runs without the cache lock, so other threads are not held up; two threads may
    // decode the same picture, and the later insert replaces the earlier. A failure is not cached,
    // so the next call tries the file again.
    const QImage image = decodeScaledImage(path, size);
    if (image.isNull())
        return QImage();
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // Fitted once more because of turned pictures: 64x128 in a 128x96 canvas becomes 48x96, drawn
    // at x = 40, y = 0.
    const QSize t = image.size().scaled(size, Qt::KeepAspectRatio);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(QPoint((size.width() - t.width()) / 2, (size.height() - t.height()) / 2), t), image);
    // Painting has to end before the cache takes its copy of the canvas.
    painter.end();
    ThumbnailCache::insert(key, canvas);
    return canvas;
}

namespace ThumbnailCache {

bool find(const QString &key, QImage *image)
{
    // Even a lookup needs the lock: object() marks the entry as recently used, and the hit may be
    // evicted once the lock is gone. The caller therefore gets a QImage copy, which shares the
    // pixels and stays valid after eviction.
    QMutexLocker lock(&cacheMutex());
    if (const QImage *hit = cache().object(key)) {
        *image = *hit;
        return true;
    }
    return false;
}

void insert(const QString &key, const QImage &image)
{
    QMutexLocker lock(&cacheMutex());
    // The cache owns the new image and may delete it at once if it costs more than the whole
    // limit, so the pointer must not be kept.
    cache().insert(key, new QImage(image), costKiB(image));
}

void remove(const QString &key)
{
    QMutexLocker lock(&cacheMutex());
    cache().remove(key);
}

void clear()
{
    QMutexLocker lock(&cacheMutex());
    cache().clear();
}

} // namespace ThumbnailCache
