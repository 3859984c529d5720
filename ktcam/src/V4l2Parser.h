// Pure reading of what V4L2 and sysfs report about a camera: USB ids and
// speed, the configuration descriptor (extension unit, bulk or isochronous
// video), pixel formats and frame intervals. No I/O here, so recorded
// answers can be replayed in tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kt {

struct UsbDescriptorInfo
{
    bool bulkTransfer = false;
    bool hasExtensionUnit = false;
    uint8_t xuUnitId = 0; // the unit id that uvcvideo queries address
    std::array<uint8_t, 16> xuGuid{};
};

class V4l2Parser
{
public:
    // "3e51\n" → 0x3e51; nothing for anything but 1..4 hexadecimal digits.
    static std::optional<uint16_t> hexId(const std::string &text);
    // sysfs "speed" in Mbit/s → 0 low, 1 full, 2 high, 3 SuperSpeed+; 0 when unknown.
    static int usbSpeedCode(const std::string &text);
    // Walks the raw descriptors of a USB device (sysfs "descriptors": device
    // descriptor, then the configuration). Truncated data ends the walk.
    static UsbDescriptorInfo parseDescriptors(const std::string &bytes);
    // CaptureFormat code of a V4L2 fourcc; -1 for a format the library does not list.
    static int captureFormatOfFourcc(uint32_t fourcc);
    // Whole frames per second of an interval of num/den seconds, rounded; 0 for a bad interval.
    static int rateOfInterval(uint32_t numerator, uint32_t denominator);
    // From a USB interface folder such as ".../usb1/1-2/1-2:1.0": the device
    // folder and its port ("1-2"); nothing when the path is not of that shape.
    static std::optional<std::string> usbDeviceFolder(const std::string &interfaceFolder);
    static std::string portOf(const std::string &usbDeviceFolder);
    // Trims blanks and line ends of a sysfs value.
    static std::string trimmed(const std::string &text);
};

} // namespace kt
