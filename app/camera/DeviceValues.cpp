// The known device values of each camera. Setters run on the camera's
// thread, but a camera can connect on another: one lock for all.
#include "camera/DeviceValues.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cstring>

namespace {

struct Known
{
    qint64 value;
    int size;
};

QMutex &ledgerMutex()
{
    static QMutex mutex;
    return mutex;
}

// Cameras whose every send leaves in the ledger what it carried.
QSet<const QObject *> &exactCameras()
{
    static QSet<const QObject *> exact;
    return exact;
}

QHash<const QObject *, QHash<const void *, Known>> &ledger()
{
    static QHash<const QObject *, QHash<const void *, Known>> known;
    return known;
}

// The integer a member of size bytes holds, as key() gives it; false for a
// size no member of these kinds has.
bool memberValue(const char *at, int size, qint64 &value)
{
    switch (size) {
    case 1: {
        qint8 v;
        std::memcpy(&v, at, 1);
        value = v;
        return true;
    }
    case 2: {
        qint16 v;
        std::memcpy(&v, at, 2);
        value = v;
        return true;
    }
    case 4: {
        qint32 v;
        std::memcpy(&v, at, 4);
        value = v;
        return true;
    }
    case 8:
        std::memcpy(&value, at, 8);
        return true;
    default:
        return false;
    }
}

} // namespace

bool DeviceValues::holds(const QObject *camera, const void *member, int size, bool equal, qint64 value)
{
    QMutexLocker lock(&ledgerMutex());
    QHash<const void *, Known> &known = ledger()[camera];
    const auto it = known.constFind(member);
    if (equal && it != known.constEnd() && it.value().value == value)
        return true;
    known.insert(member, Known{value, size});
    return false;
}

void DeviceValues::read(const QObject *camera, const void *member, int size, qint64 value)
{
    QMutexLocker lock(&ledgerMutex());
    ledger()[camera].insert(member, Known{value, size});
}

void DeviceValues::keepAgreeing(const QObject *camera, const void *own, const void *incoming, std::size_t recordSize)
{
    QMutexLocker lock(&ledgerMutex());
    const auto found = ledger().find(camera);
    if (found == ledger().end())
        return;
    // Elsewhere a member written outside its setter and sent with its group
    // leaves the ledger behind: nothing known is kept.
    if (!exactCameras().contains(camera)) {
        ledger().erase(found);
        return;
    }
    const char *base = static_cast<const char *>(own);
    const char *next = static_cast<const char *>(incoming);
    for (auto it = found->begin(); it != found->end();) {
        const char *at = static_cast<const char *>(it.key());
        qint64 then = 0;
        const int size = it.value().size;
        const bool inside = at >= base && at + size <= base + recordSize;
        if (inside && memberValue(next + (at - base), size, then) && then == it.value().value)
            ++it;
        else
            it = found->erase(it);
    }
}

void DeviceValues::forget(const QObject *camera)
{
    QMutexLocker lock(&ledgerMutex());
    ledger().remove(camera);
}

void DeviceValues::setExact(const QObject *camera)
{
    QMutexLocker lock(&ledgerMutex());
    exactCameras().insert(camera);
}

void DeviceValues::ended(const QObject *camera)
{
    QMutexLocker lock(&ledgerMutex());
    ledger().remove(camera);
    exactCameras().remove(camera);
}
