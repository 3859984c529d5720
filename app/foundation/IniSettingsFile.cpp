// Start-up check of the INI settings files: damaged files kept aside.
#include "foundation/IniSettingsFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "foundation/AtomicFileWriter.h"
#include "foundation/IniFileFormat.h"
#include "foundation/JsonSettingsFile.h"

#include <atomic>

namespace {

// Sorts a settings file by its state before a store opens it, and can write a first one on a
// worker thread. inspect() only reads; checkAtStart() acts on its verdict and renames nothing but
// a damaged file. writeFreshInBackground() hands out a future that waitForFresh() must collect
// before the file is opened. This flag, shared by all callers, starts false, so no background
// write happens until setSoleWriter(true).
std::atomic<bool> soleWriter{false};

// Qt's reader skips lines it cannot parse without telling (status() reports
// only an unterminated section header). A line that is neither blank, a
// comment, a section header nor "key=value" means the file is no INI file.
QString firstBrokenLine(const QByteArray &bytes)
{
    // Tested before the split into lines, so this reason carries no line number.
    if (bytes.contains('\0'))
        return QStringLiteral("it holds NUL bytes");
    QByteArray normalised = bytes;
    normalised.replace('\r', '\n');
    const QList<QByteArray> lines = normalised.split('\n');
    int number = 0;
    bool continued = false;
    for (const QByteArray &raw : lines) {
        ++number;
        const QByteArray line = raw.trimmed();
        // Saved before the flag is overwritten, so a line is judged by the one above it: after
        // "a=one\" the line "two" passes although it has no "=".
        const bool wasContinued = continued;
        // A value may run on over a line ending in a backslash.
        continued = line.endsWith('\\');
        if (wasContinued || line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']'))
            continue;
        // The key needs at least one character: "a=1" gives 1 and passes, "=1" gives 0 and "abc"
        // gives -1, and both are reported.
        if (line.indexOf('=') > 0)
            continue;
        return QStringLiteral("line %1 is no INI line").arg(number);
    }
    return QString();
}

} // namespace

IniSettingsFile::Inspection IniSettingsFile::inspect(const QString &path)
{
    Inspection result;
    const QFileInfo info(path);
    // exists() follows links, so a link to nothing counts as absent here; the isSymLink() test
    // keeps it from passing as Missing, and it ends as NotRegular below.
    if (!info.exists() && !info.isSymLink())
        return result;
    if (!info.isFile()) {
        result.state = State::NotRegular;
        result.reason = QStringLiteral("it is not a regular file");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.state = State::Unreadable;
        result.reason = file.errorString();
        return result;
    }
    const QString broken = firstBrokenLine(file.readAll());
    file.close();
    if (!broken.isEmpty()) {
        result.state = State::Damaged;
        result.reason = broken;
        return result;
    }
    {
        // Catches what the line test lets through: "[a=b" has its "=" past the start and passes
        // there, but Qt finds no closing bracket and sets FormatError.
        QSettings settings(path, QSettings::IniFormat);
        const QSettings::Status status = settings.status();
        if (status == QSettings::FormatError) {
            result.state = State::Damaged;
            result.reason = QStringLiteral("Qt cannot parse it as INI");
            return result;
        }
        if (status == QSettings::AccessError) {
            result.state = State::Unreadable;
            result.reason = QStringLiteral("it cannot be accessed");
            return result;
        }
    }
    result.state = State::Ok;
    return result;
}

QString IniSettingsFile::checkAtStart(const QString &path)
{
    const Inspection inspection = inspect(path);
    QString warning;
    switch (inspection.state) {
    case State::Missing:
    case State::Ok:
        return QString();
    case State::NotRegular:
        warning = QStringLiteral("Settings file %1 cannot be used (%2); it is left as it is and defaults are used")
                      .arg(path, inspection.reason);
        break;
    case State::Unreadable:
        warning = QStringLiteral("Settings file %1 cannot be read (%2); it is left as it is")
                      .arg(path, inspection.reason);
        break;
    case State::Damaged: {
        // An empty name means the rename failed, and the warning then says so instead of naming a
        // copy.
        const QString aside = JsonSettingsFile::moveAside(path);
        if (aside.isEmpty())
            warning = QStringLiteral("Settings file %1 is damaged (%2) and could not be moved aside")
                          .arg(path, inspection.reason);
        else
            warning = QStringLiteral("Settings file %1 is damaged (%2); kept as %3 and a new file is started with defaults")
                          .arg(path, inspection.reason, aside);
        break;
    }
    }
    qWarning().noquote() << warning;
    return warning;
}

void IniSettingsFile::setSoleWriter(bool sole)
{
    soleWriter = sole;
}

std::future<QString> IniSettingsFile::writeFreshInBackground(const QString &path,
                                                            const QSettings::SettingsMap &values,
                                                            QSettings::SettingsMap *content)
{
    // These returns come before content is touched, so with an invalid future the caller's map is
    // as it was.
    if (!soleWriter || values.isEmpty() || QFileInfo::exists(path))
        return {};
    // The same utf8 value, false, goes to serialize and parse; content is filled before the worker
    // starts and is complete on return.
    const QByteArray text = IniFileFormat::serialize(values, false);
    // Read back as the file will be read: the same types, the same keys.
    IniFileFormat::parse(text, false, content);
    // Path and text are captured by copy because the worker can outlive the caller's arguments.
    // The explicit async policy starts it now; a deferred one would not write until get().
    return std::async(std::launch::async, [path, text] {
        QString error;
        return AtomicFileWriter::writeFile(path, text, &error) ? QString() : error;
    });
}

bool IniSettingsFile::waitForFresh(std::future<QString> &write)
{
    // Covers the case where no write was started; get() on an invalid future is undefined.
    if (!write.valid())
        return true;
    // Blocks until the worker ends and leaves the future invalid, so a failure is reported once: a
    // second call returns true.
    const QString error = write.get();
    if (error.isEmpty())
        return true;
    qWarning().noquote() << "Settings file not written at once:" << error;
    return false;
}
