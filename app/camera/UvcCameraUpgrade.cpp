// UvcCamera's firmware upgrade: which cameras and files qualify, the upload
// over the camera's own serial port, the end-of-upgrade handling and the
// progress callback for the library's extension-unit upgrade.
#include "camera/UvcCamera.h"

#include <QDebug>
#include <QMutexLocker>
#include <QRegularExpression>

#include "camera/FirmwareFile.h"
#include "camera/SerialPortLookup.h"
#include "camera/SerialPortUpgrader.h"

namespace {

bool endsUpgrade(int status)
{
    switch (status) {
    case UpgradeFailed:
    case UpgradeFinished:
    case UpgradeModelMismatch:
    case UpgradeVersionMismatch:
    case UpgradeCrcError:
    case UpgradeInvalidFile:
        return true;
    default:
        return false;
    }
}

// The USB vendor id in a device path ("vid_3e51"); -1 when there is none.
int vendorIdOf(const QString &uniqueName)
{
    static const QRegularExpression vid(QStringLiteral("vid_([0-9a-f]{4})"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = vid.match(uniqueName);
    return m.hasMatch() ? m.captured(1).toInt(nullptr, 16) : -1;
}

} // namespace

bool UvcCamera::isUpgradeSupported()
{
    QMutexLocker lock(&m_mutex);
    return m_camInfo.firmwareVersion >= m_minUpgradeVersion;
}

bool UvcCamera::checkUpgradeFileName(const QString &fileName)
{
    if (!fileName.endsWith(QLatin1String(".update"), Qt::CaseInsensitive)) {
        qDebug() << "Invalid upgrade file name!";
        return false;
    }
    int pid = 0;
    QString suffix;
    {
        QMutexLocker lock(&m_mutex);
        pid = m_camInfo.pid;
        suffix = m_camInfo.modelSuffix;
    }
    const QString model = FirmwareFile::upgradeModelText(pid);
    if (model.isEmpty()) {
        qDebug() << "Current camera is not support upgrade!";
        return false;
    }
    if (fileName.contains(model + suffix + QLatin1Char('_'), Qt::CaseInsensitive))
        return true;
    qDebug() << "The upgrade file is not for current camera!";
    return false;
}

void UvcCamera::onUpgrade(const QString &filePath)
{
    if (!m_handle || filePath.isEmpty())
        return;
    int pid = 0;
    {
        QMutexLocker lock(&m_mutex);
        pid = m_camInfo.pid;
    }
    QString portName;
    if (findSerialPortByPid(pid, portName) && m_serialUpgrader->openPort(portName)) {
        m_isUpgrading.exchange(true);
        m_serialUpgrader->startUpgrade(filePath);
        return;
    }
    emit sendUpgradeStatus(UpgradeSerialPortOccupied, 0);
}

bool UvcCamera::findSerialPortByPid(int pid, QString &portName)
{
    // Product ids repeat across vendors: the port must belong to this
    // camera's vendor as well.
    const int vendor = vendorIdOf(m_uniqueName);
    if (vendor < 0)
        qDebug().noquote() << "No vendor id in the device path, no serial port chosen:" << m_uniqueName;
    const QList<SerialPortEntry> ports = SerialPortLookup::availablePorts();
    for (const SerialPortEntry &p : ports) {
        qDebug().noquote() << "Port: " << p.portName << " Description: " << p.description
                           << " Manufacturer: " << p.manufacturer << " Serial Number: " << p.serialNumber
                           << " System Location: " << p.systemLocation << " Vendor Identifier: " << p.vendorIdentifier
                           << " Product Identifier: " << p.productIdentifier
                           << " Has Vendor ID: " << p.hasVendorIdentifier
                           << " Has Product ID: " << p.hasProductIdentifier;
        if (vendor >= 0 && p.hasVendorIdentifier && p.hasProductIdentifier && p.vendorIdentifier == vendor &&
            p.productIdentifier == pid) {
            portName = p.portName;
            return true;
        }
    }
    return false;
}

void UvcCamera::handleUpgradeStatus(UpgradeStatus status, int progress)
{
    if (endsUpgrade(status)) {
        m_isUpgrading.exchange(false);
        m_serialUpgrader->closePort();
    }
    emit sendUpgradeStatus(status, progress);
}

void UvcCamera::upgradeProgressCallback(int progress, void *user)
{
    if (!user)
        return;
    auto *camera = static_cast<UvcCamera *>(user);
    const UpgradeStatus status = progress < 0 ? UpgradeFailed : UpgradeInProgress;
    emit camera->sendUpgradeStatus(status, progress);
}
