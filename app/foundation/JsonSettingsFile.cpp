// Whole-file JSON settings I/O with atomic replacement and damaged files kept.
#include "foundation/JsonSettingsFile.h"

#include "foundation/AtomicFileWriter.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutex>

namespace {
// Read and write for the owner with nothing for group or others, which is mode 0600 on Linux.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

// None of the methods here takes this mutex. The caller holds it from readForUpdate() until
// write() returns, otherwise two threads could read the same root and the later write would drop
// the earlier change. It is not recursive, so locking it twice on one thread deadlocks.
QMutex &JsonSettingsFile::lock()
{
    static QMutex mutex;
    return mutex;
}

JsonSettingsFile::Content JsonSettingsFile::read(const QString &path)
{
    Content content;
    QFile file(path);
    // The default state is Missing with an empty root, so a first start is not an error.
    if (!file.exists())
        return content;
    if (!file.open(QIODevice::ReadOnly)) {
        content.state = State::Unreadable;
        content.error = file.errorString();
        return content;
    }
    const QByteArray bytes = file.readAll();
    // The JSON parser reports an error for empty input. Catching a blank file here keeps it from
    // being classed as corrupt and moved aside.
    if (bytes.trimmed().isEmpty()) {
        content.state = State::Ok;
        return content;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        content.state = State::Corrupt;
        content.error = parseError.errorString();
        content.errorOffset = parseError.offset;
        return content;
    }
    // Valid JSON can still have the wrong shape: "[1, 2]" parses without error but has no root
    // object. errorOffset stays -1 because no position is at fault.
    if (!document.isObject()) {
        content.state = State::Corrupt;
        content.error = QStringLiteral("the document is not a JSON object");
        return content;
    }
    content.state = State::Ok;
    content.root = document.object();
    return content;
}

QString JsonSettingsFile::moveAside(const QString &path)
{
    const QString base = path + ".corrupt-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString target = base;
    // The stamp counts whole seconds, so a second damaged file within the same second finds its
    // name taken and gets "-1", the next one "-2". Earlier kept copies are therefore not replaced.
    for (int n = 1; QFile::exists(target); ++n)
        target = base + "-" + QString::number(n);
    if (!QFile::rename(path, target))
        return QString();
    return target;
}

bool JsonSettingsFile::readForUpdate(const QString &path, QJsonObject &root, bool ownerOnly, QString *error)
{
    const Content content = read(path);
    switch (content.state) {
    // A missing file carries an empty root, so both states let the caller add its change and
    // write. In the cases that return false, root is left untouched.
    case State::Missing:
    case State::Ok:
        root = content.root;
        return true;
    case State::Unreadable:
        qWarning().noquote() << "Settings file" << path << "cannot be read (" + content.error
                + "); it is left as it is and the change is not saved";
        if (error)
            *error = content.error;
        return false;
    case State::Corrupt:
        break;
    }
    // The move has to come before the caller's write, which would otherwise replace the damaged
    // content that someone may still want to recover.
    const QString aside = moveAside(path);
    if (aside.isEmpty()) {
        qWarning().noquote() << "Settings file" << path << "is damaged (" + content.error
                + ") and could not be moved aside; the change is not saved";
        if (error)
            *error = content.error;
        return false;
    }
    // The kept copy holds the same private settings as the file it came from, and a rename keeps
    // whatever permissions that file had.
    if (ownerOnly)
        QFile::setPermissions(aside, OwnerOnly);
    qWarning().noquote() << "Settings file" << path << "is damaged (" + content.error + "); kept as" << aside
                         << "and a new file is started";
    root = QJsonObject();
    return true;
}

bool JsonSettingsFile::write(const QString &path, const QJsonObject &root, bool ownerOnly, QString *error)
{
    // On a first save the settings folder may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // ownerOnly: the temporary file is created private, so the content is
    // never readable by others, not even for a moment.
    QString reason;
    if (!AtomicFileWriter::writeFile(path, QJsonDocument(root).toJson(QJsonDocument::Indented), &reason, ownerOnly)) {
        qWarning().noquote() << "Settings file cannot be written:" << reason;
        if (error)
            *error = reason;
        return false;
    }
    return true;
}
