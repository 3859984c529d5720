// InputLimits: the bounds from the settings file and the header check.
#include "foundation/InputLimits.h"

#include <QDebug>
#include <QImageReader>
#include <QSettings>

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
    const QSize size = reader.size();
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
