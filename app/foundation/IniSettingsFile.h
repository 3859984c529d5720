// IniSettingsFile: the start-up check of the INI settings files
// ("config.ini", "calibration.ini"). Qt's INI reader accepts almost any bytes
// and the next write would replace a damaged file with escaped garbage plus
// defaults; so a file that cannot be read as INI is moved aside first, the
// way the JSON settings files are, and a path that is not a regular file is
// never read or replaced.
#pragma once

#include <QSettings>
#include <QString>

#include <future>

class IniSettingsFile
{
public:
    enum class State {
        Missing,    // no file yet: the defaults start it
        Ok,         // readable INI (single bad values are kept as they are)
        NotRegular, // a folder, device or pipe: left alone
        Unreadable, // exists but cannot be opened
        Damaged,    // not INI: moved aside before anything is written
    };

    struct Inspection
    {
        State state = State::Missing;
        QString reason; // why the file is not usable
    };

    static Inspection inspect(const QString &path);

    // Run before the store writes any default. A damaged file is renamed to
    // "<name>.corrupt-<time stamp>"; returns the warning it logged, or an
    // empty text when the file is usable as it is.
    static QString checkAtStart(const QString &path);

    // Set by the program's start once its single-instance guard is held: no
    // other process of the program writes the settings files meanwhile.
    static void setSoleWriter(bool sole);
    // A first start's values for a file that does not exist yet, written in
    // one atomic write (temporary file, sync, rename) without QSettings' lock
    // file, which only keeps other processes out. The write runs on a worker,
    // so that the caller goes on while the disk syncs: at any moment the file
    // is absent or whole. The write started: content holds what a reader of
    // the written file will find, and the caller keeps the write and opens
    // the file only after waitForFresh. No write (an invalid future), with
    // nothing started, when this process is not the sole writer or the file
    // exists.
    static std::future<QString> writeFreshInBackground(const QString &path, const QSettings::SettingsMap &values,
                                                       QSettings::SettingsMap *content);
    // Waits for a write started above, if any; false, with a log line and no
    // file, when it failed (the caller then writes through QSettings, which
    // reports the fault as any write does).
    static bool waitForFresh(std::future<QString> &write);
};
