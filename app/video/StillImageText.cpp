// Splitting long image text entries over continuation keys and joining them.
#include "video/StillImageText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace stilltext {

namespace {
// Stores long texts in a QImage as a chain of entries and moves "Exif." entries in and out of a
// single description. setText writes the first part under the key itself and the rest under the
// keys made here, numbered from 1; text follows the same numbers until an entry is empty. Packing
// works on the stored entries, so continuation entries travel as separate members and are joined
// only by text.
QString continuationKey(const QString &key, int part)
{
    return key + QLatin1Char('.') + QString::number(part);
}
} // namespace

void setText(QImage &image, const QString &key, const QString &text)
{
    // Entries of an earlier, longer text under this key are cleared.
    for (int part = 1; !image.text(continuationKey(key, part)).isEmpty(); ++part)
        image.setText(continuationKey(key, part), QString());
    // The limit is in UTF-8 bytes, not characters. 150000 ASCII characters become parts of 60000,
    // 60000 and 30000 under key, key.1 and key.2.
    if (text.toUtf8().size() <= kMaxEntryBytes) {
        image.setText(key, text);
        return;
    }
    QStringList parts;
    int start = 0;
    while (start < text.size()) {
        // Whole characters only: a surrogate pair is never cut.
        int end = start;
        int bytes = 0;
        while (end < text.size()) {
            const int length = (text.at(end).isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
            const int size = text.midRef(end, length).toUtf8().size();
            // A character takes at most 4 bytes, so every part gets at least one and the outer
            // loop always advances.
            if (bytes + size > kMaxEntryBytes)
                break;
            bytes += size;
            end += length;
        }
        parts.append(text.mid(start, end - start));
        start = end;
    }
    image.setText(key, parts.at(0));
    for (int part = 1; part < parts.size(); ++part)
        image.setText(continuationKey(key, part), parts.at(part));
}

QString text(const QImage &image, const QString &key)
{
    QString joined = image.text(key);
    for (int part = 1;; ++part) {
        const QString more = image.text(continuationKey(key, part));
        if (more.isEmpty())
            break;
        joined += more;
    }
    return joined;
}

bool keepsOnlyDescription(const QByteArray &format)
{
    // The comparison is case-sensitive, so the format must be given in lower case.
    return format == "tif" || format == "tiff";
}

namespace {
const QString kDescription = QStringLiteral("Description");
const QString kPrefix = QStringLiteral("Exif.");

// JSON text with every non-ASCII character as a \u escape.
QByteArray asciiJson(const QJsonObject &object)
{
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    QByteArray out;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            out.append(char(c.unicode()));
        else
            out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1());
    }
    return out;
}
} // namespace

void packIntoDescription(QImage &image)
{
    QJsonObject entries;
    for (const QString &key : image.textKeys()) {
        if (key.startsWith(kPrefix) && !image.text(key).isEmpty())
            entries.insert(key, image.text(key));
    }
    // An existing description is replaced only when there is something to pack.
    if (!entries.isEmpty())
        image.setText(kDescription, QString::fromLatin1(asciiJson(entries)));
}

void unpackDescription(QImage &image)
{
    const QString description = image.text(kDescription);
    // An ordinary description, or one that is not a JSON object, is left alone.
    if (!description.startsWith(QLatin1Char('{')))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(description.toLatin1());
    if (!document.isObject())
        return;
    const QJsonObject entries = document.object();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Entries the image already has win over the packed ones.
        if (it.key().startsWith(kPrefix) && it.value().isString() && image.text(it.key()).isEmpty())
            image.setText(it.key(), it.value().toString());
    }
}

} // namespace stilltext
