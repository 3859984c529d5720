// NosepiecePortLister: the system's serial ports (through the program's
// serial-port lookup) with their busy state, or a test's table.
#include "calibration/NosepiecePortLister.h"

#include <QSerialPortInfo>

#include "camera/SerialPortLookup.h"

namespace {

// Lists serial ports from an installed function or, when that is empty, from the system lookup.
// isBusy() goes through the same list, so a replacement governs both queries.
NosepiecePortLister::Lister g_lister;

QList<NosepiecePort> systemPorts()
{
    QList<NosepiecePort> ports;
    for (const SerialPortEntry &entry : SerialPortLookup::availablePorts()) {
        NosepiecePort port;
        port.name = entry.portName;
        // The ids count as present only when both vendor and product are known.
        port.hasIds = entry.hasVendorIdentifier && entry.hasProductIdentifier;
        port.vendorId = entry.vendorIdentifier;
        port.productId = entry.productIdentifier;
        port.busy = QSerialPortInfo(entry.portName).isBusy();
        ports << port;
    }
    return ports;
}

} // namespace

namespace NosepiecePortLister {

QList<NosepiecePort> availablePorts()
{
    return g_lister ? g_lister() : systemPorts();
}

bool isBusy(const QString &name)
{
    // The list is fetched anew on each call, so the answer reflects the present state; a name not
    // listed counts as not busy.
    for (const NosepiecePort &port : availablePorts()) {
        if (port.name == name)
            return port.busy;
    }
    return false;
}

void setLister(const Lister &lister)
{
    g_lister = lister;
}

} // namespace NosepiecePortLister
