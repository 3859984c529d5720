// Text entries of still images that may be longer than an image format keeps
// in one entry (JPEG comments hold under 64 KB each): a long text is split
// over numbered continuation keys ("Exif.Graphics", "Exif.Graphics.1", ...)
// that the reader joins. A text that fits is written under its key alone,
// so files written before the split read as they always did.
#pragma once

#include <QImage>
#include <QString>

namespace stilltext {

// UTF-8 bytes one entry holds, leaving room for the key and separator.
constexpr int kMaxEntryBytes = 60000;

void setText(QImage &image, const QString &key, const QString &text);
QString text(const QImage &image, const QString &key);

// Formats that keep only one description text (TIFF): the "Exif." entries
// travel together as one JSON object in "Description" (ASCII, non-ASCII
// characters escaped) and are unpacked into their own keys when read.
bool keepsOnlyDescription(const QByteArray &format);
void packIntoDescription(QImage &image);
void unpackDescription(QImage &image);

} // namespace stilltext
