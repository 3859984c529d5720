// Program utilities: build time, memory and disk queries, the system version
// number, the event-keeping wait and the file-dialog wrappers.
#include "foundation/Utilities.h"

#include "foundation/Logger.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTimer>

namespace {

constexpr quint64 kMinimumAvailableMiB = 100;

std::shared_ptr<spdlog::logger> programLog()
{
    return Logger::instance()->logger();
}

} // namespace

QDateTime parseBuildTimestamp(const QString &date, const QString &time)
{
    // The compiler pads a one-digit day with a blank: "Jul  9 2024".
    QString text = date + time;
    text.replace(QLatin1String("  "), QLatin1String(" 0"));
    const QDateTime parsed = QLocale(QLocale::English).toDateTime(text, QStringLiteral("MMM dd yyyyhh:mm:ss"));
    if (!parsed.isValid())
        programLog()->warn("Build time \"{}\" cannot be read", text.toStdString());
    return parsed;
}

QDateTime buildTimestamp()
{
    return parseBuildTimestamp(QStringLiteral(__DATE__), QStringLiteral(__TIME__));
}

std::optional<quint64> availablePhysicalMemory(const QString &meminfoPath)
{
    QFile file(meminfoPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // /proc files report size 0, so read to the end instead of testing atEnd().
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &raw : lines) {
        // "MemAvailable:   123456 kB"
        const QByteArray line = raw.simplified();
        if (!line.startsWith("MemAvailable:"))
            continue;
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3 || parts.at(2) != "kB")
            return std::nullopt;
        bool ok = false;
        const quint64 kibibytes = parts.at(1).toULongLong(&ok);
        if (!ok)
            return std::nullopt;
        return kibibytes * 1024;
    }
    return std::nullopt;
}

bool logMemoryStatus(std::optional<quint64> availableBytes)
{
    programLog()->trace("64-bit application");
    if (!availableBytes) {
        programLog()->error("Failed to retrieve memory status.");
        return true;
    }
    const quint64 availableMiB = *availableBytes >> 20;
    programLog()->trace("Available Memory in use (%): {}", availableMiB);
    if (availableMiB < kMinimumAvailableMiB) {
        programLog()->warn("64-bit application, available memory is less than 100 MB.");
        return false;
    }
    return true;
}

bool logMemoryStatus()
{
    return logMemoryStatus(availablePhysicalMemory());
}

qint64 availableDiskBytes(const QString &path)
{
    const QStorageInfo storage(path);
    return storage.isValid() ? storage.bytesAvailable() : 0;
}

int windowsVersionNumber(QOperatingSystemVersion::OSType type, int major, int minor, int micro)
{
    switch (type) {
    case QOperatingSystemVersion::Unknown:
        return 10;
    case QOperatingSystemVersion::Windows:
        break;
    default:
        return -1;
    }
    if (major == 5)
        return 1;
    if (major == 6) {
        switch (minor) {
        case 0:
            return 6;
        case 1:
            return 7;
        case 2:
        case 3:
            return 8;
        default:
            return 1;
        }
    }
    if (major == 10 && minor == 0)
        return micro >= 22000 ? 11 : 10;
    return 1;
}

int getWindowsVersion()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    programLog()->debug("SystemVersion, Name={}, System Type={}, Major Version={}, Micro Version={}, Minor version={}",
                 current.name().toStdString(), static_cast<int>(current.type()), current.majorVersion(),
                 current.microVersion(), current.minorVersion());
    return windowsVersionNumber(current.type(), current.majorVersion(), current.minorVersion(),
                                current.microVersion());
}

void eventLoopDelay(int milliseconds)
{
    if (milliseconds < 0) {
        // A negative single-shot timer never fires and the wait would never end.
        programLog()->warn("eventLoopDelay: negative time {} ms, not waiting", milliseconds);
        milliseconds = 0;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir,
                             QFileDialog::Options options)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                        QString *selectedFilter, QFileDialog::Options options)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
}

QStringList openFileNamesDialog(QWidget *parent, const QString &caption, const QString &dir,
                                const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
}

QString applySelectedFilterSuffix(const QString &fileName, const QString *selectedFilter, const QString &filters)
{
    if (fileName.isEmpty() || !selectedFilter)
        return fileName;
    // A typed suffix that the dialog offers is the user's choice of format.
    const QString typed = QFileInfo(fileName).suffix();
    if (!typed.isEmpty()) {
        static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
        for (QRegularExpressionMatchIterator it = pattern.globalMatch(filters); it.hasNext();)
            if (it.next().captured(1).compare(typed, Qt::CaseInsensitive) == 0)
                return fileName;
    }
    const int open = selectedFilter->indexOf(QLatin1String("(*"));
    const int close = selectedFilter->indexOf(QLatin1Char(')'));
    // A ")" before the pattern marks no pattern at all.
    if (open < 0 || close < open + 2)
        return fileName;
    const QString suffix = selectedFilter->mid(open + 2, close - open - 2);
    return fileName.endsWith(suffix) ? fileName : fileName + suffix;
}

QString filterDefaultSuffix(const QString &filter)
{
    // "CSV (*.csv)" and a bare "*.tmp" both give the first pattern's suffix.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                        QString *selectedFilter, QFileDialog::Options options)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOptions(options);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    // The dialog itself completes a typed name without suffix, so its
    // overwrite question already names the file that will be written.
    dialog.setDefaultSuffix(filterDefaultSuffix(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &chosen) { dialog.setDefaultSuffix(filterDefaultSuffix(chosen)); });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return applySelectedFilterSuffix(chosen, selectedFilter, filter);
}

int imageWriterQuality(const QByteArray &format, int quality)
{
    const QByteArray f = format.toLower();
    return f == "jpg" || f == "jpeg" || f == "webp" ? quality : -1;
}

QDebug operator<<(QDebug stream, const std::string &text)
{
    stream << text.c_str();
    return stream.nospace();
}
