// Files for the user alone (mode 0600): the backup integrity secret, the
// automatic log-in token and exported account files. Writes go to a
// temporary file created with those rights, then are renamed over the
// target, so the content is never visible to others, not even for a moment.
#pragma once

#include <QByteArray>
#include <QString>

namespace PrivateFile {

// Writes data to path atomically with mode 0600. False with a log line on
// any failure; the target is then left as it was.
bool write(const QString &path, const QByteArray &data);

// Reads at most maxBytes of path; an empty result when it cannot be read.
// A file that others can read is restricted to the user first.
QByteArray read(const QString &path, qint64 maxBytes = 1 << 20);

// Creates folder (with parents); folders it creates are for the user alone.
bool makeFolder(const QString &folder);

// Gives an existing file mode 0600; true when it now has it.
bool restrict(const QString &path);

// True when neither group nor others have any right on path.
bool isPrivate(const QString &path);

} // namespace PrivateFile
