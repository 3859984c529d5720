// UsbBulkDevice: the one small door to a USB device that the firmware
// upgrader needs: find a device by vendor and product id, pick an alternate
// setting of its first interface, see the endpoints of that setting by
// address, and move bytes over bulk endpoints. The program's implementation
// is LibusbBulkDevice; tests install a finder that hands out a simulated
// device instead. A device object holds the device open and claimed until
// it is destroyed.
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>
#include <memory>

class UsbBulkDevice
{
public:
    virtual ~UsbBulkDevice() = default;

    // A text for the log (bus, port or the simulated device's name).
    virtual QString name() const = 0;
    // Alternate settings of the first interface besides setting 0.
    virtual int alternateSettingCount() const = 0;
    virtual bool selectAlternateSetting(int setting) = 0;
    // Endpoint addresses of the selected setting; entry 0 is the control
    // endpoint (address 0), the setting's own endpoints follow.
    virtual QVector<quint8> endpointAddresses() const = 0;
    // Bytes written, or -1 when the transfer failed outright.
    virtual int bulkWrite(quint8 endpoint, const char *data, int length) = 0;
    // Bytes read within timeoutMs, or -1 when the transfer failed outright.
    virtual int bulkRead(quint8 endpoint, char *data, int length, int timeoutMs) = 0;

    // The first attached device with these ids, opened; null when none.
    static std::unique_ptr<UsbBulkDevice> find(quint16 vendorId, quint16 productId);

    using Finder = std::function<std::unique_ptr<UsbBulkDevice>(quint16 vendorId, quint16 productId)>;
    // Replaces the libusb search (tests); an empty finder restores it.
    static void setFinder(Finder finder);
};
