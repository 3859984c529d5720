// Serial ports from QSerialPortInfo, unless a test put its table in place.
#include "camera/SerialPortLookup.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSerialPortInfo>

namespace {

QMutex g_mutex;
SerialPortLookup::Lister g_lister;

QList<SerialPortEntry> systemPorts()
{
    QList<SerialPortEntry> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        SerialPortEntry e;
        e.portName = info.portName();
        e.description = info.description();
        e.manufacturer = info.manufacturer();
        e.serialNumber = info.serialNumber();
        e.systemLocation = info.systemLocation();
        e.vendorIdentifier = info.vendorIdentifier();
        e.productIdentifier = info.productIdentifier();
        e.hasVendorIdentifier = info.hasVendorIdentifier();
        e.hasProductIdentifier = info.hasProductIdentifier();
        ports << e;
    }
    return ports;
}

} // namespace

namespace SerialPortLookup {

QList<SerialPortEntry> availablePorts()
{
    Lister lister;
    {
        QMutexLocker lock(&g_mutex);
        lister = g_lister;
    }
    return lister ? lister() : systemPorts();
}

void setLister(const Lister &lister)
{
    QMutexLocker lock(&g_mutex);
    g_lister = lister;
}

} // namespace SerialPortLookup
