// JsonSettingsFile: whole-file reading and writing of the JSON settings files
// beside "config.ini". A write replaces the file atomically; a file whose
// content could not be read is moved aside before anything is written in its
// place, so a damaged file is never overwritten by a document that holds
// only the newest change.
#pragma once

#include <QJsonObject>
#include <QString>

class QMutex;

class JsonSettingsFile
{
public:
    enum class State {
        Missing,    // no file: an empty object
        Ok,         // parsed to an object (an empty file counts as one)
        Unreadable, // exists but cannot be opened
        Corrupt,    // opened but holds no JSON object
    };

    struct Content
    {
        State state = State::Missing;
        QJsonObject root;
        QString error;         // why it is unreadable or corrupt
        int errorOffset = -1;  // parse-error offset, -1 when none
    };

    static Content read(const QString &path);

    // Reads the root for a read-modify-write. A corrupt file is moved aside
    // (with a log line) and root becomes empty; false when the file can be
    // neither read nor moved aside, and the caller must not write (error,
    // when given, then says why).
    static bool readForUpdate(const QString &path, QJsonObject &root, bool ownerOnly = false,
                              QString *error = nullptr);

    // Replaces the file with the indented document, atomically; ownerOnly
    // keeps it readable by the user alone. False on any failure, with the
    // system's reason in error when given.
    static bool write(const QString &path, const QJsonObject &root, bool ownerOnly = false, QString *error = nullptr);

    // Renames the file to "<name>.corrupt-<time stamp>"; the new path, or
    // empty on failure.
    static QString moveAside(const QString &path);

    // Held around every read-modify-write: camera threads write some of
    // these files while the GUI thread reads or writes others.
    static QMutex &lock();
};
