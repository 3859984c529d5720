// UsbEndPoint: device search, endpoint choice and the single transfers.
#include "dialogs/UsbEndPoint.h"

#include <QDebug>

#include "dialogs/UsbBulkDevice.h"

UsbEndPoint::UsbEndPoint(int)
    : m_device(UsbBulkDevice::find(kVendorId, kProductId))
{
    qDebug().noquote() << "m_pCCyUSBDevicem_pCCyUSBDevicem_pCCyUSBDevice"
                       << (m_device ? m_device->name() : QStringLiteral("none"));
    if (!m_device)
        return;
    // The first setting with an endpoint besides the control endpoint; its
    // first own endpoint is the one the upload starts with.
    for (int setting = 0; setting <= m_device->alternateSettingCount(); ++setting) {
        if (!m_device->selectAlternateSetting(setting))
            continue;
        const QVector<quint8> addresses = m_device->endpointAddresses();
        qDebug() << "eptCnteptCnteptCnteptCnt" << addresses.size();
        if (addresses.size() > 1) {
            m_endpoint = addresses.at(1);
            return;
        }
    }
}

UsbEndPoint::~UsbEndPoint() = default;

int UsbEndPoint::writeData(const char *buffer, int length)
{
    if (!hasEndpoint() || !m_device->endpointAddresses().contains(kOutEndpoint))
        return 0;
    m_endpoint = kOutEndpoint;
    return qMax(0, m_device->bulkWrite(kOutEndpoint, buffer, length));
}

int UsbEndPoint::readData(char *buffer, int length)
{
    if (!hasEndpoint() || !m_device->endpointAddresses().contains(kInEndpoint))
        return 0;
    m_endpoint = kInEndpoint;
    return qMax(0, m_device->bulkRead(kInEndpoint, buffer, length, kReadTimeoutMs));
}
