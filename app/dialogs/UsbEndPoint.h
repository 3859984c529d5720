// UsbEndPoint: one firmware upload's hold on the loader device: it finds the
// device (vendor 0x04B4, product 0x00F9), selects the first alternate setting
// that has endpoints of its own and performs the single writes (bulk OUT
// 0x04) and reads (bulk IN 0x84). Destroying the record closes and releases
// the device.
#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <memory>

class UsbBulkDevice;

class UsbEndPoint
{
public:
    static constexpr quint16 kVendorId = 0x04B4;
    static constexpr quint16 kProductId = 0x00F9;
    static constexpr quint8 kOutEndpoint = 0x04;
    static constexpr quint8 kInEndpoint = 0x84;
    static constexpr int kReadTimeoutMs = 1000;

    // Searches the device; the address takes part in no decision.
    explicit UsbEndPoint(int endpointAddress = kOutEndpoint);
    ~UsbEndPoint();
    UsbEndPoint(const UsbEndPoint &) = delete;
    UsbEndPoint &operator=(const UsbEndPoint &) = delete;

    // Whether a device with a usable setting was found.
    bool hasEndpoint() const { return m_endpoint >= 0; }
    // The endpoint chosen by the search, then the one last used; -1 none.
    int endpoint() const { return m_endpoint; }

    // Bytes written to 0x04; 0 when there is no endpoint or the device
    // has no 0x04.
    int writeData(const char *buffer, int length);
    // Reads up to length bytes from 0x84 within 1000 ms; the bytes read,
    // 0 when nothing came.
    int readData(char *buffer, int length);

private:
    std::unique_ptr<UsbBulkDevice> m_device;
    int m_endpoint = -1;
};

Q_DECLARE_METATYPE(UsbEndPoint *)
