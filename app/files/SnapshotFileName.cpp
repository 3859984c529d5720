// Snapshot naming, duplicate resolution and capture numbering.
#include "files/SnapshotFileName.h"

#include "constants/AccessConstants.h"
#include "foundation/SettingIni.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// Turns the capture and record settings into full file paths. SnapshotFileName::compose() and
// composeRecordingFileName() follow the same steps: build a stem from a cleaned prefix plus a time
// stamp or number, cut it to length, add the extension, and let resolveDuplicateName() find a free
// name. Snapshots may also be named by a pending code and keep a running counter between calls,
// while recordings count the folder afresh. Both create the target folder just before they return
// the path.
QString photoExtension(int photoFormat)
{
    switch (photoFormat) {
    case 1:
        return QStringLiteral(".bmp");
    case 2:
        return QStringLiteral(".tiff");
    case 3:
        return QStringLiteral(".png");
    default:
        return QStringLiteral(".jpg");
    }
}

namespace {
QVariant snap(SnapProperty p)
{
    QVariant value;
    SettingIni::instance()->getSnapProperty(p, value);
    return value;
}

QVariant record(RecordProperty p)
{
    QVariant value;
    SettingIni::instance()->getRecordProperty(p, value);
    return value;
}

QString timestampFormat(int index)
{
    if (TimestampFormats.isEmpty())
        return QStringLiteral("yyyy-MM-dd-hh-mm-ss");
    // A stored index outside the list, negative ones included, falls back to the first pattern.
    if (index < 0 || index >= TimestampFormats.size())
        index = 0;
    return TimestampFormats.at(index);
}
} // namespace

QString nextCaptureNumber(const QString &folder)
{
    int n = 0;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // 16 is "capture" (7) + five digits + ".jpg" (4), which is why the number is read from
        // position 7.
        if (name.size() != 16)
            continue;
        bool ok = false;
        int v = name.mid(7, 5).toInt(&ok);
        if (!ok)
            v = 0;
        // Continues after the highest number and leaves gaps alone: 00002 and 00007 give 8, so
        // "capture00008.jpg". An empty folder starts at 00000.
        if (v >= n)
            n = v + 1;
    }
    const QString digits = QString::number(n);
    if (digits.size() > 5)
        return QString();
    return QStringLiteral("capture") + digits.rightJustified(5, QLatin1Char('0')) + QStringLiteral(".jpg");
}

int highestIndexInFolder(const QString &folder, const QString &prefix, int digits, const QString &extension)
{
    int highest = 0;
    const QStringList names = QDir(folder).entryList({prefix + QLatin1Char('*') + extension},
                                                     QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // The pattern also lets longer names through, so the length decides. With "cam_", 4 digits
        // and ".mp4", "cam_0012.mp4" has 4 + 4 + 4 characters and counts as 12, while
        // "cam_00123.mp4" is skipped.
        if (name.size() != prefix.size() + digits + extension.size() || !name.startsWith(prefix))
            continue;
        // Exactly the digits: no sign, no blank.
        const QStringRef number = name.midRef(prefix.size(), digits);
        if (!std::all_of(number.begin(), number.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            continue;
        const int v = number.toInt();
        if (v > highest)
            highest = v;
    }
    return highest;
}

QString duplicateSuffixFormat(const QVariant &value)
{
    bool ok = false;
    const int format = value.toInt(&ok);
    // Without the test of ok, a missing or unreadable value would read as 0 and choose the dash.
    if (ok && format == 0)
        return QStringLiteral("-%1");
    if (ok && format == 1)
        return QStringLiteral("_%1");
    return QStringLiteral("(%1)");
}

QString resolveDuplicateName(const QString &path, const QString &suffixFormat,
                             const std::function<bool(const QString &)> &taken)
{
    const QFileInfo info(path);
    // completeBaseName() cuts at the last dot only, so "a.b.png" becomes "a.b(1).png" and not
    // "a(1).b.png".
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    const QString ext = QLatin1Char('.') + info.suffix();
    QString candidate = base + ext;
    for (int i = 1; QFileInfo::exists(candidate) || (taken && taken(QFileInfo(candidate).fileName())); ++i)
        candidate = base + suffixFormat.arg(i) + ext;
    return candidate;
}

QString SnapshotFileName::autoIndexText(const QString &folder, const QString &prefix, const QString &extension)
{
    const QVariant storedDigits = snap(SnapProperty::AutoNumberingDigits);
    const int digits = storedDigits.isValid() ? storedDigits.toInt() : 4;
    // With a starting number, the setting itself is the counter: 41 names this picture and 42 is
    // stored for the next. At 999999 it stops advancing and the same number is used again.
    if (snap(SnapProperty::EnableSnapStartingNumber).toBool()) {
        const int n = snap(SnapProperty::SnapStartingNumber).toInt();
        if (n + 1 < 1000000) {
            SettingIni::instance()->setSnapProperty(SnapProperty::SnapStartingNumber, n + 1);
            m_counter = n;
        } else {
            m_counter = 999999;
        }
    } else if (m_rescan || folder != m_indexFolder) {
        // The folder the picture goes into (a new day's folder too), so
        // that the numbering continues after what it holds.
        m_counter = 1 + highestIndexInFolder(folder, prefix, digits, extension);
        m_indexFolder = folder;
        m_rescan = false;
    }
    m_counter = std::min(m_counter, 999999);
    const QString number = QString::number(m_counter);
    if (number.size() > storedDigits.toInt())
        SettingIni::instance()->setSnapProperty(SnapProperty::AutoNumberingDigits, number.size());
    ++m_counter;
    // Pads but never cuts: with four digits 7 becomes "0007", and 10000 stays "10000".
    return number.rightJustified(digits, QLatin1Char('0'));
}

// Uses up state: a pending code is cleared and the counter moves on, so calling it merely to
// preview a name would skip a number or lose the code.
QString SnapshotFileName::compose(bool timeLapseRunning, const std::function<bool(const QString &)> &taken,
                                  const QDateTime &now)
{
    const QMap<int, QVariant> draw = SettingIni::instance()->getDrawProperties();
    const QString extension = photoExtension(draw.value(int(DrawProperty::PhotoFormat)).toInt());
    const QString timeFormat = timestampFormat(snap(SnapProperty::TimeNamingFormatIndex).toInt());
    // A valid now is used for both the sub-folder and the stamp; otherwise the clock is read at
    // each use.
    auto current = [&now] { return now.isValid() ? now : QDateTime::currentDateTime(); };

    const QString saveFolder = draw.value(int(DrawProperty::QuickSavePath)).toString();
    QString folder = saveFolder + QLatin1Char('/');
    const QString subFolder = safeSubFolder(current().toString(snap(SnapProperty::SubFolder).toString()));
    if (!subFolder.isEmpty())
        folder += subFolder + QLatin1Char('/');

    const int saveType = draw.value(int(DrawProperty::SaveType)).toInt();
    // Reset before any return below, so that an empty result with this flag false means there was
    // no pending code.
    m_nameLeftFolder = false;
    QString name;
    if (saveType == 0 || (saveType & 8)) {
        if (timeLapseRunning) {
            name = current().toString(timeFormat);
        } else {
            if (m_pendingCode.isEmpty())
                return QString();
            name = sanitizedCodeFileName(m_pendingCode);
            // A code names one picture only; the next snapshot needs a new one.
            m_pendingCode.clear();
        }
    } else {
        const QString prefix = sanitizedCodeFileName(draw.value(int(DrawProperty::PrefixData)).toString());
        name = prefix;
        // The time stamp wins when both bits are set; with neither, the name is the prefix alone.
        if (saveType & 1)
            name += current().toString(timeFormat);
        else if (saveType & 4)
            name += autoIndexText(QDir::cleanPath(folder), prefix, extension);
    }

    // The stem is cut before the duplicate suffix is added, so that the suffix is never what gets
    // cut off.
    const QString path = resolveDuplicateName(folder + boundedFileStem(name, extension) + extension,
                                              duplicateSuffixFormat(snap(SnapProperty::DuplicateFileNamingFormat)),
                                              taken);
    // A code may name the picture; it must not place it anywhere else.
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QFileInfo(folder).absoluteFilePath())) {
        m_nameLeftFolder = true;
        return QString();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString sanitizedCodeFileName(const QString &code)
{
    QString name;
    name.reserve(code.size());
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        // Format controls (U+202E and the other direction marks, zero-width
        // characters) would make the name read as another one: dropped.
        if (c.category() == QChar::Other_Format)
            continue;
        // A character beyond U+FFFF takes two units and has to be judged and copied as a pair. A
        // lone half falls through and becomes "_".
        if (c.isHighSurrogate() && i + 1 < code.size() && code.at(i + 1).isLowSurrogate()) {
            const uint u = QChar::surrogateToUcs4(c, code.at(i + 1));
            if (QChar::category(u) != QChar::Other_Format)
                name += code.mid(i, 2);
            ++i;
            continue;
        }
        const ushort u = c.unicode();
        const bool control = u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || c.isSurrogate();
        name += (control || c == QLatin1Char('/') || c == QLatin1Char('\\')) ? QChar(QLatin1Char('_')) : c;
    }
    // Done after the loop because dropping a zero-width character can bring two dots together.
    // "a..b" becomes "a_b".
    name.replace(QLatin1String(".."), QLatin1String("_"));
    return name;
}

QString boundedFileStem(const QString &stem, const QString &extension)
{
    // For ".jpg" this leaves 255 - 12 - 4 = 239 bytes. Characters of three bytes each fit 79 times
    // (237 bytes); the 80th is left out whole.
    const int room = MaxFileNameBytes - DuplicateSuffixRoom - extension.toUtf8().size();
    int bytes = 0;
    int i = 0;
    while (i < stem.size()) {
        const int n = stem.at(i).isHighSurrogate() && i + 1 < stem.size() && stem.at(i + 1).isLowSurrogate() ? 2 : 1;
        const int b = stem.mid(i, n).toUtf8().size();
        if (bytes + b > room)
            break;
        bytes += b;
        i += n;
    }
    return stem.left(i);
}

QString safeSubFolder(const QString &subFolder)
{
    QStringList parts;
    // Backslashes are turned first, so "..\2024//05" splits into "..", "2024" and "05" and comes
    // back as "2024/05".
    for (const QString &part : QString(subFolder).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part != QLatin1String(".") && part != QLatin1String(".."))
            parts << part;
    return parts.join(QLatin1Char('/'));
}

QString recordingExtension(int fileFormat)
{
    return fileFormat == 1 ? QStringLiteral(".avi") : QStringLiteral(".mp4");
}

QString composeRecordingFileName(const QDateTime &now)
{
    const QString extension = recordingExtension(record(RecordProperty::FileFormat).toInt());
    const QString timeFormat = timestampFormat(record(RecordProperty::TimeNamingFormatIndex).toInt());
    const QString folder = record(RecordProperty::SavePath).toString();
    const QString prefix = sanitizedCodeFileName(record(RecordProperty::PrefixDataVideo).toString());
    const int saveType = record(RecordProperty::SaveTypeVideo).toInt();
    QString name = prefix;
    if (saveType & 1) {
        name += (now.isValid() ? now : QDateTime::currentDateTime()).toString(timeFormat);
    } else if (saveType & 4) {
        const QVariant stored = record(RecordProperty::AutoNumberingDigits);
        const int digits = stored.isValid() ? stored.toInt() : 4;
        // No counter is kept between recordings: if the highest file is 12, four digits give
        // "0013", and deleting that file frees its number again.
        const int n = 1 + highestIndexInFolder(folder, prefix, digits, extension);
        name += QString::number(n).rightJustified(digits, QLatin1Char('0'));
    }
    // The empty function means only files on disk count as taken.
    const QString path = resolveDuplicateName(folder + QLatin1Char('/') + boundedFileStem(name, extension) + extension,
                                              duplicateSuffixFormat(snap(SnapProperty::DuplicateFileNamingFormat)),
                                              {});
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}
