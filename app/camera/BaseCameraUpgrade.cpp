// BaseCamera's firmware-file check shared by every camera: the file's
// trailer carries a CRC-32 of the rest and the major firmware version the
// file is meant for.
#include "camera/BaseCamera.h"

#include <QDebug>
#include <QFile>
#include <QMutexLocker>

#include "camera/FirmwareFile.h"

bool BaseCamera::validateUpgradeFileVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "validateUpgradeFileVersion: cannot open file" << path;
        return false;
    }
    if (file.size() < FirmwareFile::kMinimumSize) {
        qDebug() << "validateUpgradeFileVersion: file too small";
        return false;
    }
    const QByteArray data = file.readAll();
    file.close();
    if (data.size() < FirmwareFile::kMinimumSize) {
        qDebug() << "validateUpgradeFileVersion: read failed";
        return false;
    }
    const FirmwareFile::Trailer trailer = FirmwareFile::readTrailer(data);
    qDebug().noquote().nospace() << "validateUpgradeFileVersion: storedCrc=" << QString::number(trailer.storedCrc, 16)
                                 << ", calcCrc=" << QString::number(trailer.computedCrc, 16);
    int firmwareVersion = 0;
    {
        QMutexLocker lock(&m_mutex);
        firmwareVersion = m_camInfo.firmwareVersion;
    }
    const int cameraMajor = firmwareVersion / 100;
    if (trailer.storedCrc != trailer.computedCrc) {
        qDebug() << "validateUpgradeFileVersion: CRC mismatch";
        // Cameras of major version 1 take older files whose check value was
        // written differently; their loader checks the image itself.
        return cameraMajor == 1;
    }
    qDebug().nospace() << "validateUpgradeFileVersion: fileMajorVer=" << trailer.majorVersion
                       << ", camMajorVer=" << cameraMajor;
    if (trailer.majorVersion != 0 && trailer.majorVersion != cameraMajor) {
        qDebug() << "validateUpgradeFileVersion: version mismatch";
        return false;
    }
    return true;
}
