// The confirmed members of each camera's record. Setters run on the
// camera's thread, but a camera can connect on another: one lock for all.
#include "camera/DeviceValues.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {

QMutex &ledgerMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<const QObject *, QSet<const void *>> &ledger()
{
    static QHash<const QObject *, QSet<const void *>> confirmed;
    return confirmed;
}

} // namespace

bool DeviceValues::holds(const QObject *camera, const void *member, bool equal)
{
    QMutexLocker lock(&ledgerMutex());
    QSet<const void *> &confirmed = ledger()[camera];
    if (equal && confirmed.contains(member))
        return true;
    confirmed.insert(member);
    return false;
}

void DeviceValues::read(const QObject *camera, const void *member)
{
    QMutexLocker lock(&ledgerMutex());
    ledger()[camera].insert(member);
}

void DeviceValues::forget(const QObject *camera)
{
    QMutexLocker lock(&ledgerMutex());
    ledger().remove(camera);
}
