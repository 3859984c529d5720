// InputLimits: the bounds from the settings file and the header check.
#include "foundation/InputLimits.h"

#include <QDebug>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QSettings>
#include <QtEndian>

#include <climits>
#include <ctime>

#include <sys/stat.h>

#include "foundation/IniFileFormat.h"
#include "foundation/SettingIni.h"

namespace InputLimits {

namespace {

struct Limits
{
    qint64 picturePixels = DefaultMaxPicturePixels;
    qint64 shapePoints = DefaultMaxShapePoints;
    qint64 documentPoints = DefaultMaxDocumentPoints;
};

// What tells one version of the settings file from another without reading
// it: a write replaces the file (new inode) and sets its times.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileStamp stampOf(const QByteArray &path)
{
    FileStamp stamp;
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    return stamp;
}

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 limitIn(const QSettings &settings, const char *key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = settings.value(QStringLiteral("limits/") + QLatin1String(key)).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

// The file's times tick coarsely (a few milliseconds): a second write within
// the tick of a read can leave inode, size and times as they were. A read is
// trusted only when it came clearly after the file's last change, so every
// later write shows in the stamp.
constexpr qint64 kTimeTickNs = 100 * 1000000;

// The limits as the settings file has them now: read again only when the
// file has changed since. Every picture the browser shows asks; parsing the
// whole settings file each time cost more than a tenth of the loading.
Limits currentLimits()
{
    static QMutex mutex;
    static QString readPath;
    static FileStamp readStamp;
    static qint64 readAt = 0;
    static bool trusted = false;
    static Limits limits;

    const QString path = SettingIni::instance()->configFilePath();
    const FileStamp stamp = stampOf(QFile::encodeName(path));
    QMutexLocker lock(&mutex);
    if (trusted && path == readPath && stamp == readStamp)
        return limits;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const QSettings settings(path, IniFileFormat::format());
    limits.picturePixels = limitIn(settings, "MaxPicturePixels", DefaultMaxPicturePixels);
    limits.shapePoints = limitIn(settings, "MaxShapePoints", DefaultMaxShapePoints);
    limits.documentPoints = limitIn(settings, "MaxDocumentPoints", DefaultMaxDocumentPoints);
    readPath = path;
    readStamp = stamp;
    readAt = nanoseconds(now);
    trusted = !stamp.exists || nanoseconds(stamp.modified) < readAt - kTimeTickNs;
    return limits;
}

// A PNG announces its size in its first chunk, but Qt's reader answers only
// after reading every chunk before the pixels: a still's text of tens of
// megabytes (its shapes) was read for the size alone, and again by the
// decode. Read here from the first 24 bytes; anything but a PNG header
// there gives no size.
QSize pngAnnouncedSize(QImageReader &reader)
{
    QByteArray head;
    QIODevice *device = reader.device();
    if (device && device->isOpen()) {
        head = device->peek(24);
    } else if (!reader.fileName().isEmpty()) {
        QFile file(reader.fileName());
        if (file.open(QIODevice::ReadOnly))
            head = file.read(24);
    }
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (head.size() < 24 || !head.startsWith(signature) || head.mid(12, 4) != "IHDR")
        return QSize();
    const quint32 width = qFromBigEndian<quint32>(head.constData() + 16);
    const quint32 height = qFromBigEndian<quint32>(head.constData() + 20);
    if (width == 0 || height == 0 || width > quint32(INT_MAX) || height > quint32(INT_MAX))
        return QSize();
    return QSize(int(width), int(height));
}

} // namespace

qint64 maxPicturePixels()
{
    return currentLimits().picturePixels;
}

int maxShapePoints()
{
    return int(qMin<qint64>(currentLimits().shapePoints, INT_MAX));
}

int maxDocumentPoints()
{
    return int(qMin<qint64>(currentLimits().documentPoints, INT_MAX));
}

bool pictureFits(QImageReader &reader, QSize *announced)
{
    QSize size = reader.format() == "png" ? pngAnnouncedSize(reader) : QSize();
    if (!size.isValid())
        size = reader.size();
    if (announced)
        *announced = size;
    if (!size.isValid())
        return true;
    const qint64 pixels = qint64(size.width()) * qint64(size.height());
    const qint64 allowed = maxPicturePixels();
    if (pixels <= allowed)
        return true;
    qWarning().noquote() << "Picture refused:" << reader.fileName() << "announces" << size.width() << "x"
                         << size.height() << "pixels, more than the limit of" << allowed;
    return false;
}

} // namespace InputLimits
