// SerialPortLookup: the one seam through which the camera finds serial
// ports (name, description, vendor and product id): the system's ports in
// the program, a table of pseudo-terminals in tests.
#pragma once

#include <QList>
#include <QString>

#include <functional>

struct SerialPortEntry
{
    QString portName;
    QString description;
    QString manufacturer;
    QString serialNumber;
    QString systemLocation;
    quint16 vendorIdentifier = 0;
    quint16 productIdentifier = 0;
    bool hasVendorIdentifier = false;
    bool hasProductIdentifier = false;
};

namespace SerialPortLookup {

using Lister = std::function<QList<SerialPortEntry>()>;

// The ports in the system's order.
QList<SerialPortEntry> availablePorts();
// Replaces the system's list (an empty function restores it).
void setLister(const Lister &lister);

} // namespace SerialPortLookup
