// NosepiecePortLister: the serial ports the nosepiece dialog may offer, with
// their USB ids and whether another program holds them. The program asks the
// system; tests put a table of pseudo-terminals in place, since those carry
// no USB ids.
#pragma once

#include <QList>
#include <QString>

#include <functional>

struct NosepiecePort
{
    QString name;
    bool hasIds = false;
    quint16 vendorId = 0;
    quint16 productId = 0;
    bool busy = false;
};

namespace NosepiecePortLister {

using Lister = std::function<QList<NosepiecePort>()>;

// The ports in the system's order.
QList<NosepiecePort> availablePorts();
// Whether the named port is listed as busy.
bool isBusy(const QString &name);
// Replaces the system's list (an empty function restores it).
void setLister(const Lister &lister);

} // namespace NosepiecePortLister
