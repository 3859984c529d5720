// UsbBulkDevice: the one place that picks the device search.
#include "dialogs/UsbBulkDevice.h"

#include <QMutex>
#include <QMutexLocker>

#include "dialogs/LibusbBulkDevice.h"

namespace {

QMutex g_finderMutex;
UsbBulkDevice::Finder g_finder;

} // namespace

std::unique_ptr<UsbBulkDevice> UsbBulkDevice::find(quint16 vendorId, quint16 productId)
{
    Finder finder;
    {
        QMutexLocker lock(&g_finderMutex);
        finder = g_finder;
    }
    if (finder)
        return finder(vendorId, productId);
    return LibusbBulkDevice::open(vendorId, productId);
}

void UsbBulkDevice::setFinder(Finder finder)
{
    QMutexLocker lock(&g_finderMutex);
    g_finder = std::move(finder);
}
