// Machine id: the first 16 hex digits of SHA-256 over /etc/machine-id, with
// the fixed fallback "orvant" so machines without an id still agree.
#include "MachineId.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>

QString processorId(const QString &sourceFile)
{
    QFile file(sourceFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "Machine id not readable:" << sourceFile << "-" << file.errorString();
        return QString();
    }
    // The id is the first line; anything after it is not part of the identity.
    const QString text = QString::fromUtf8(file.read(4096));
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString machineIdFromProcessorId(const QString &id)
{
    if (id.isEmpty())
        return QStringLiteral("orvant");
    const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex()).left(16);
}

QString machineId(const QString &sourceFile)
{
    return machineIdFromProcessorId(processorId(sourceFile));
}
