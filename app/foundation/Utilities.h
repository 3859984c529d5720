// Small program-wide helpers: the build time, the memory check before a new
// view opens, the free space of a volume, the operating-system version number
// that camera code compares with 10, a wait that keeps the event loop
// running, and thin wrappers around Qt's file dialogs (the save dialog also
// completes the suffix of the selected filter). System queries that Windows
// answers with its own functions are answered here from Linux sources.
#pragma once

#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QOperatingSystemVersion>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class QWidget;

// Date and time this program was built (local time).
QDateTime buildTimestamp();
// The parsing behind buildTimestamp, for the compiler's date ("Jul  9 2024")
// and time ("08:05:03") texts; invalid when they do not parse.
QDateTime parseBuildTimestamp(const QString &date, const QString &time);

// False when less than 100 MiB of physical memory is available, else true
// (also true when the amount cannot be read).
bool logMemoryStatus();
// The same check for a given amount; no value means the query failed.
bool logMemoryStatus(std::optional<quint64> availableBytes);
// Physical memory available, from the MemAvailable line of meminfoPath.
std::optional<quint64> availablePhysicalMemory(const QString &meminfoPath = QStringLiteral("/proc/meminfo"));

// Bytes available to this user on the volume holding path; 0 when there is
// no such volume (or the path does not exist).
qint64 availableDiskBytes(const QString &path);

// Windows version number (1, 6, 7, 8, 10, 11), 10 when the system type is
// not recognised (so Linux), -1 for Apple systems and Android.
int getWindowsVersion();
// The table behind getWindowsVersion.
int windowsVersionNumber(QOperatingSystemVersion::OSType type, int major, int minor, int micro);

// Returns after milliseconds have passed; events keep being handled
// meanwhile. Negative times count as 0.
void eventLoopDelay(int milliseconds);

QString getExistingDirectory(QWidget *parent = nullptr, const QString &caption = QString(),
                             const QString &dir = QString(),
                             QFileDialog::Options options = QFileDialog::ShowDirsOnly);
QString getOpenFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                        const QString &dir = QString(), const QString &filter = QString(),
                        QString *selectedFilter = nullptr, QFileDialog::Options options = {});
QStringList openFileNamesDialog(QWidget *parent = nullptr, const QString &caption = QString(),
                                const QString &dir = QString(), const QString &filter = QString(),
                                QString *selectedFilter = nullptr, QFileDialog::Options options = {});
QString getSaveFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                        const QString &dir = QString(), const QString &filter = QString(),
                        QString *selectedFilter = nullptr, QFileDialog::Options options = {});
// The suffix a save dialog adds to a typed name without one: that of the
// filter's first "*.ext" pattern ("CSV (*.csv)" gives "csv"), else none.
QString filterDefaultSuffix(const QString &filter);
// The suffix rule of getSaveFileName: appends the text between "(*" and ")"
// of the selected filter unless fileName already ends with it, or ends with
// a suffix one of the dialog's filters offers ("x.png" typed while
// "Images (*.jpg)" is selected stays "x.png").
QString applySelectedFilterSuffix(const QString &fileName, const QString *selectedFilter,
                                  const QString &filters = QString());

// The quality to give a QImageWriter for format: the setting for the lossy
// formats; -1 (the writer's standard compression) for the lossless ones,
// whose writers would read quality 100 as "do not compress".
int imageWriterQuality(const QByteArray &format, int quality);

// Writes a standard string (UTF-8) into a debug stream, which then stays in
// no-space mode.
QDebug operator<<(QDebug stream, const std::string &text);
