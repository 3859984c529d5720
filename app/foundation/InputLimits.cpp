// InputLimits: the bounds from the settings file and the header check.
#include "foundation/InputLimits.h"

#include <QDebug>
#include <QFile>
#include <QImageReader>
#include <QSettings>
#include <QtEndian>

#include <climits>

#include "foundation/IniFileFormat.h"
#include "foundation/SettingIni.h"

namespace InputLimits {

namespace {

qint64 limit(const char *key, qint64 fallback)
{
    QSettings settings(SettingIni::instance()->configFilePath(), IniFileFormat::format());
    bool ok = false;
    const qint64 value = settings.value(QStringLiteral("limits/") + QLatin1String(key)).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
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
    return limit("MaxPicturePixels", DefaultMaxPicturePixels);
}

int maxShapePoints()
{
    return int(qMin<qint64>(limit("MaxShapePoints", DefaultMaxShapePoints), INT_MAX));
}

int maxDocumentPoints()
{
    return int(qMin<qint64>(limit("MaxDocumentPoints", DefaultMaxDocumentPoints), INT_MAX));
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
