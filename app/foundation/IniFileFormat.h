// IniFileFormat: the INI format of the settings files ("config.ini" and the
// other files QSettings keeps), registered with QSettings so that a write
// that fails is reported and the old file kept.
//
// Qt 5's own INI format writes through a buffered QSaveFile whose final
// flush is not checked: on a full disk a small file is cut short and still
// renamed over the old one. This format reads and writes the same text as
// Qt's INI format (the same escaping, the same order of groups and keys, the
// "@Variant(...)" forms), and checks that every byte reached the temporary
// file before QSettings renames it; a failed write leaves the old file,
// QSettings::status() gives AccessError, and a log line names the file.
#pragma once

#include <QSettings>

class IniFileFormat
{
public:
    // The format to pass to QSettings in place of QSettings::IniFormat; utf8
    // as setIniCodec("UTF-8") (text above ASCII as UTF-8, not as escapes).
    static QSettings::Format format(bool utf8 = false);

    // The text Qt's INI writer gives for a map of keys ("group/key"): groups
    // and keys in name order.
    static QByteArray serialize(const QSettings::SettingsMap &map, bool utf8);
    // Parses INI text as Qt's reader does; false where Qt's status would be
    // FormatError (a group header not closed, a line that is no "key=value"
    // nor comment). What could be read is in map either way: QSettings on
    // this format keeps it and logs the fault, where Qt would set the status.
    static bool parse(const QByteArray &text, bool utf8, QSettings::SettingsMap *map);

    // The system's reason for the last failed write on this thread, so that
    // a caller of QSettings::sync() can say why; empty after clearWriteError.
    static QString writeError();
    static void clearWriteError();
};
