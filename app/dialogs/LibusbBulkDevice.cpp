// LibusbBulkDevice: search, claim, alternate settings and bulk transfers.
#include "dialogs/LibusbBulkDevice.h"

#include <QDebug>

#include <libusb.h>

namespace {

// Writes of the upgrader are 1024 bytes at most; a device that takes none
// of them within this time is not listening.
constexpr unsigned int kWriteTimeoutMs = 10000;

QString errorText(int code) { return QString::fromUtf8(libusb_error_name(code)); }

} // namespace

std::unique_ptr<UsbBulkDevice> LibusbBulkDevice::open(quint16 vendorId, quint16 productId)
{
    libusb_context *context = nullptr;
    const int init = libusb_init(&context);
    if (init != LIBUSB_SUCCESS) {
        qWarning().noquote() << "USB: libusb cannot start:" << errorText(init);
        return nullptr;
    }
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    qDebug() << "nDeviceCountnDeviceCountnDeviceCount" << count;
    libusb_device_handle *handle = nullptr;
    QString name;
    for (ssize_t i = 0; i < count && !handle; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) != LIBUSB_SUCCESS)
            continue;
        qDebug().noquote() << QString::asprintf("VendorID %.04x", descriptor.idVendor)
                           << QString::asprintf("ProductID %X", descriptor.idProduct);
        if (descriptor.idVendor != vendorId || descriptor.idProduct != productId)
            continue;
        const int opened = libusb_open(list[i], &handle);
        if (opened != LIBUSB_SUCCESS) {
            qWarning().noquote() << "USB: the device cannot be opened:" << errorText(opened);
            handle = nullptr;
            continue;
        }
        name = QStringLiteral("usb %1-%2").arg(libusb_get_bus_number(list[i])).arg(libusb_get_port_number(list[i]));
    }
    if (count >= 0)
        libusb_free_device_list(list, 1);
    if (!handle) {
        libusb_exit(context);
        return nullptr;
    }

    QVector<QVector<quint8>> settings;
    libusb_config_descriptor *config = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(handle), &config) == LIBUSB_SUCCESS && config &&
        config->bNumInterfaces > 0) {
        const libusb_interface &first = config->interface[0];
        for (int s = 0; s < first.num_altsetting; ++s) {
            QVector<quint8> addresses{0};
            const libusb_interface_descriptor &alt = first.altsetting[s];
            for (int e = 0; e < alt.bNumEndpoints; ++e)
                addresses << alt.endpoint[e].bEndpointAddress;
            settings << addresses;
        }
    }
    if (config)
        libusb_free_config_descriptor(config);
    libusb_set_auto_detach_kernel_driver(handle, 1);
    const int claimed = libusb_claim_interface(handle, 0);
    if (settings.isEmpty() || claimed != LIBUSB_SUCCESS) {
        qWarning().noquote() << "USB: interface 0 of" << name << "cannot be used:" << errorText(claimed);
        libusb_close(handle);
        libusb_exit(context);
        return nullptr;
    }
    return std::unique_ptr<UsbBulkDevice>(new LibusbBulkDevice(context, handle, settings, name));
}

LibusbBulkDevice::LibusbBulkDevice(libusb_context *context, libusb_device_handle *handle,
                                   QVector<QVector<quint8>> settings, QString name)
    : m_context(context)
    , m_handle(handle)
    , m_settings(std::move(settings))
    , m_name(std::move(name))
{
}

LibusbBulkDevice::~LibusbBulkDevice()
{
    libusb_release_interface(m_handle, 0);
    libusb_close(m_handle);
    libusb_exit(m_context);
}

int LibusbBulkDevice::alternateSettingCount() const { return m_settings.size() - 1; }

bool LibusbBulkDevice::selectAlternateSetting(int setting)
{
    if (setting < 0 || setting >= m_settings.size())
        return false;
    const int result = libusb_set_interface_alt_setting(m_handle, 0, setting);
    if (result != LIBUSB_SUCCESS) {
        qWarning().noquote() << "USB: alternate setting" << setting << "refused:" << errorText(result);
        return false;
    }
    m_setting = setting;
    return true;
}

QVector<quint8> LibusbBulkDevice::endpointAddresses() const { return m_settings.value(m_setting); }

int LibusbBulkDevice::bulkWrite(quint8 endpoint, const char *data, int length)
{
    int done = 0;
    auto *bytes = reinterpret_cast<unsigned char *>(const_cast<char *>(data));
    const int result = libusb_bulk_transfer(m_handle, endpoint, bytes, length, &done, kWriteTimeoutMs);
    if (result != LIBUSB_SUCCESS && result != LIBUSB_ERROR_TIMEOUT) {
        qWarning().noquote() << "USB: write to endpoint" << endpoint << "failed:" << errorText(result);
        return -1;
    }
    return done;
}

int LibusbBulkDevice::bulkRead(quint8 endpoint, char *data, int length, int timeoutMs)
{
    int done = 0;
    const int result = libusb_bulk_transfer(m_handle, endpoint, reinterpret_cast<unsigned char *>(data), length,
                                            &done, static_cast<unsigned int>(timeoutMs));
    if (result != LIBUSB_SUCCESS && result != LIBUSB_ERROR_TIMEOUT) {
        qWarning().noquote() << "USB: read from endpoint" << endpoint << "failed:" << errorText(result);
        return -1;
    }
    return done;
}
