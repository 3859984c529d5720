// The known device values of each camera. Setters run on the camera's
// thread, but a camera can connect on another: one lock for all.
#include "camera/DeviceValues.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex &ledgerMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<const QObject *, QHash<const void *, qint64>> &ledger()
{
    static QHash<const QObject *, QHash<const void *, qint64>> known;
    return known;
}

} // namespace

bool DeviceValues::holds(const QObject *camera, const void *member, bool equal, qint64 value)
{
    QMutexLocker lock(&ledgerMutex());
    QHash<const void *, qint64> &known = ledger()[camera];
    const auto it = known.constFind(member);
    if (equal && it != known.constEnd() && it.value() == value)
        return true;
    known.insert(member, value);
    return false;
}

void DeviceValues::read(const QObject *camera, const void *member, qint64 value)
{
    QMutexLocker lock(&ledgerMutex());
    ledger()[camera].insert(member, value);
}

void DeviceValues::forget(const QObject *camera)
{
    QMutexLocker lock(&ledgerMutex());
    ledger().remove(camera);
}
