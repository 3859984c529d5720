// The snapshot file-name rule: the full path of a snapshot composed from
// the capture settings at the moment of capture (save folder, date
// sub-folder, code / time stamp / auto index naming, extension, duplicate
// suffix), the state the rule keeps for the program's run, and the capture
// numbering used when a picture is saved without a name.
#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>

#include "constants/MediaFormats.h"


// The next free "captureNNNNN.jpg" in folder, or an empty text once the
// number would need more than five digits.
QString nextCaptureNumber(const QString &folder);

// The highest number among the files of folder named exactly
// prefix + digits decimal digits (nothing else: no sign, no blank) +
// extension; 0 when none.
int highestIndexInFolder(const QString &folder, const QString &prefix, int digits, const QString &extension);

// The first of path, base + suffix(1) + ext, base + suffix(2) + ext, ...
// that neither exists on disk nor is taken (by an open picture tab).
// suffixFormat holds "%1"; taken may be empty.
QString resolveDuplicateName(const QString &path, const QString &suffixFormat,
                             const std::function<bool(const QString &fileName)> &taken);

// The extension of a "PhotoFormat" value: 1 ".bmp", 2 ".tiff", 3 ".png",
// anything else ".jpg".
QString photoExtension(int photoFormat);

// The duplicate suffix of a "DuplicateFileNamingFormat" value.
QString duplicateSuffixFormat(const QVariant &value);

// A code typed by a scanner or read from a picture (and a stored name
// prefix), made fit to be one file name: path separators, ".." and
// control characters become "_", format controls (U+202E, zero-width
// characters) are dropped.
QString sanitizedCodeFileName(const QString &code);

// File systems take names of up to 255 bytes; a duplicate suffix such as
// "(12)" may still be added to the stem.
constexpr int MaxFileNameBytes = 255;
constexpr int DuplicateSuffixRoom = 12;
// stem cut at a whole character so that its UTF-8 form, a duplicate suffix
// and extension fit in one file name.
QString boundedFileStem(const QString &stem, const QString &extension);

// A formatted date sub-folder kept below the save folder: its "." and ".."
// parts and empty parts are dropped, backslashes count as separators.
QString safeSubFolder(const QString &subFolder);

// Recording file names.
// The extension of a "FileFormat" value: 1 ".avi", anything else ".mp4".
QString recordingExtension(int fileFormat);
// The generated path of the next recording from the record settings
// (folder, prefix, time stamp or automatic number, extension), made unique
// with the snapshots' duplicate suffix so that no recording is overwritten.
// Creates the folder. now defaults to the current time.
QString composeRecordingFileName(const QDateTime &now = QDateTime());

class SnapshotFileName
{
public:
    // The path of the next snapshot, or an empty text when none may be
    // saved (code naming with no pending code). Creates the folder. now
    // defaults to the current time; taken tells whether an open picture
    // tab shows a file name.
    QString compose(bool timeLapseRunning, const std::function<bool(const QString &)> &taken = {},
                    const QDateTime &now = QDateTime());

    // The main window's hooks: set on a change of the prefix, the save
    // folder or the format, and when the starting number is switched off.
    void setRescan() { m_rescan = true; }
    void setPendingCode(const QString &code) { m_pendingCode = code; }
    QString pendingCode() const { return m_pendingCode; }
    void clearPendingCode() { m_pendingCode.clear(); }
    int counter() const { return m_counter; }
    // The last compose found that the code's name would leave the folder
    // (and gave no path).
    bool nameLeftFolder() const { return m_nameLeftFolder; }

private:
    QString autoIndexText(const QString &folder, const QString &prefix, const QString &extension);

    int m_counter = 0;
    bool m_rescan = true;
    QString m_pendingCode;
    bool m_nameLeftFolder = false;
    QString m_indexFolder; // where the counter was last found
};
