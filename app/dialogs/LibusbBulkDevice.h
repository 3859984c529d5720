// LibusbBulkDevice: UsbBulkDevice over libusb-1.0. Each device object has a
// libusb context of its own, claims interface 0 (detaching a kernel driver
// while it holds it) and gives everything back when it is destroyed.
#pragma once

#include <QVector>

#include <memory>

#include "dialogs/UsbBulkDevice.h"

struct libusb_context;
struct libusb_device_handle;

class LibusbBulkDevice : public UsbBulkDevice
{
public:
    // The first device with these ids, opened and claimed; null when none
    // is attached or it cannot be opened.
    static std::unique_ptr<UsbBulkDevice> open(quint16 vendorId, quint16 productId);
    ~LibusbBulkDevice() override;

    QString name() const override { return m_name; }
    int alternateSettingCount() const override;
    bool selectAlternateSetting(int setting) override;
    QVector<quint8> endpointAddresses() const override;
    int bulkWrite(quint8 endpoint, const char *data, int length) override;
    int bulkRead(quint8 endpoint, char *data, int length, int timeoutMs) override;

private:
    LibusbBulkDevice(libusb_context *context, libusb_device_handle *handle, QVector<QVector<quint8>> settings,
                     QString name);

    libusb_context *m_context = nullptr;
    libusb_device_handle *m_handle = nullptr;
    // Per alternate setting of interface 0: its endpoint addresses.
    QVector<QVector<quint8>> m_settings;
    int m_setting = 0;
    QString m_name;
};
