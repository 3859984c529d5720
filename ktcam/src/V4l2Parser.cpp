// Parsing of V4L2 and sysfs answers.
#include "V4l2Parser.h"

#include <cctype>
#include <cmath>

#include <linux/videodev2.h>

namespace kt {

// Trailing NUL bytes are removed along with white space, but leading ones are kept. Text of blanks
// alone becomes empty.
std::string V4l2Parser::trimmed(const std::string &text)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && (std::isspace(static_cast<unsigned char>(text[e - 1])) || text[e - 1] == '\0'))
        --e;
    return text.substr(b, e - b);
}

std::optional<uint16_t> V4l2Parser::hexId(const std::string &text)
{
    const std::string t = trimmed(text);
    // Four digits at most keep the value within 16 bits, so the final cast loses nothing.
    if (t.empty() || t.size() > 4)
        return std::nullopt;
    unsigned v = 0;
    for (char c : t) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        const int l = std::tolower(static_cast<unsigned char>(c));
        // Each digit shifts the earlier ones up by four bits: "1a2" goes 1, 26, 418. In ASCII the
        // digits sort before the letters, so one comparison tells them apart.
        v = v * 16 + static_cast<unsigned>(l <= '9' ? l - '0' : l - 'a' + 10);
    }
    return static_cast<uint16_t>(v);
}

int V4l2Parser::usbSpeedCode(const std::string &text)
{
    // The text is compared, not converted, so "480\n" matches after trimming while "480.0" does
    // not. An unknown speed gets the same code as low speed.
    const std::string t = trimmed(text);
    if (t == "1.5")
        return 0;
    if (t == "12")
        return 1;
    if (t == "480")
        return 2;
    if (t == "5000" || t == "10000" || t == "20000")
        return 3;
    return 0;
}

// Reads the first configuration in two walks over the same bytes. Descriptors carry no link to
// their interface, so cls and sub remember the last interface descriptor passed and decide what
// the following ones belong to. Fields that nothing is found for keep their defaults, so
// bulkTransfer then stays false.
UsbDescriptorInfo V4l2Parser::parseDescriptors(const std::string &raw)
{
    UsbDescriptorInfo info;
    const auto *b = reinterpret_cast<const uint8_t *>(raw.data());
    size_t pos = 0;
    // sysfs puts the 18-byte device descriptor first.
    if (raw.size() >= 18 && b[0] == 18 && b[1] == 1)
        pos = 18;
    if (raw.size() < pos + 9 || b[pos + 1] != 2)
        return info;
    // The configuration states its full length low byte first: 0x4D, 0x03 is 845 bytes. Clamping
    // to the data at hand keeps both walks inside the string, and further configurations are left
    // out.
    const size_t total = b[pos + 2] | (b[pos + 3] << 8);
    const size_t end = std::min(raw.size(), pos + total);

    // First walk: the extension unit of the video control interface.
    int cls = -1, sub = -1;
    for (size_t p = pos; p + 2 <= end;) {
        const size_t len = b[p];
        // A zero length would never move p forward, and a length past the end means a cut-off
        // descriptor; both end the walk with what was found so far.
        if (len == 0 || p + len > end)
            break;
        const uint8_t type = b[p + 1];
        if (type == 4 && (len == 9 || len == 12) && len >= 7) {
            cls = b[p + 5];
            sub = b[p + 6];
        } else if (type == 0x24 && len >= 20 && b[p + 2] == 6 && cls == 0x0E && sub == 1 && !info.hasExtensionUnit) {
            std::array<uint8_t, 16> guid{};
            bool zero = true;
            for (size_t i = 0; i < 16; ++i) {
                guid[i] = b[p + 4 + i];
                zero = zero && guid[i] == 0;
            }
            // A unit whose GUID is all zero is passed over, so a later one can still be taken. The
            // first unit with a real GUID wins.
            if (!zero) {
                info.xuGuid = guid;
                info.xuUnitId = b[p + 3];
                info.hasExtensionUnit = true;
            }
        }
        p += len;
    }
    // Second walk: the first IN endpoint of a video streaming interface
    // that is isochronous or bulk decides the transfer mode.
    cls = sub = -1;
    for (size_t p = pos; p + 2 <= end;) {
        const size_t len = b[p];
        if (len == 0 || p + len > end)
            break;
        const uint8_t type = b[p + 1];
        if (type == 4 && (len == 9 || len == 12)) {
            cls = b[p + 5];
            sub = b[p + 6];
        } else if (type == 5 && len >= 7 && cls == 0x0E && sub == 2 && (b[p + 2] & 0x80)) {
            // The low two bits of the attributes give the transfer type: 1 isochronous, 2 bulk. An
            // interrupt endpoint (3) does not settle the question and the walk goes on.
            const int kind = b[p + 3] & 0x03;
            if (kind == 1 || kind == 2) {
                info.bulkTransfer = kind == 2;
                break;
            }
        }
        p += len;
    }
    return info;
}

// These are capture codes, not the output codes of VideoCaptureDS: NV12 is 15 here and 12 there.
int V4l2Parser::captureFormatOfFourcc(uint32_t fourcc)
{
    switch (fourcc) {
    case V4L2_PIX_FMT_YUV420: return 0;
    case V4L2_PIX_FMT_RGB24: return 3;
    case V4L2_PIX_FMT_RGB565: return 9;
    case V4L2_PIX_FMT_YUYV: return 10;
    case V4L2_PIX_FMT_UYVY: return 11;
    case V4L2_PIX_FMT_MJPEG: case V4L2_PIX_FMT_JPEG: return 12;
    case V4L2_PIX_FMT_H264: return 13;
    case V4L2_PIX_FMT_NV12: return 15;
    default: return -1;
    }
}

int V4l2Parser::rateOfInterval(uint32_t numerator, uint32_t denominator)
{
    if (numerator == 0 || denominator == 0)
        return 0;
    // Rounding matters for broadcast rates: 1001/30000 s is 29.97 frames per second and becomes
    // 30, where truncation would give 29.
    return static_cast<int>(std::lround(static_cast<double>(denominator) / numerator));
}

std::optional<std::string> V4l2Parser::usbDeviceFolder(const std::string &interfaceFolder)
{
    const size_t slash = interfaceFolder.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return std::nullopt;
    const std::string leaf = interfaceFolder.substr(slash + 1);
    const size_t colon = leaf.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const std::string parent = interfaceFolder.substr(0, slash);
    // A colon alone does not prove a USB interface, since PCI folders such as "0000:00:14.0" have
    // one too. The parent folder must also carry the name that stands before the colon.
    if (portOf(parent) != leaf.substr(0, colon))
        return std::nullopt;
    return parent;
}

std::string V4l2Parser::portOf(const std::string &usbDeviceFolder)
{
    const size_t slash = usbDeviceFolder.find_last_of('/');
    return slash == std::string::npos ? usbDeviceFolder : usbDeviceFolder.substr(slash + 1);
}

} // namespace kt
