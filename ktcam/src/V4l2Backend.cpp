// Enumeration of V4L2 capture nodes of USB cameras.
#include "V4l2Backend.h"

#include <cstring>

#include <linux/videodev2.h>

#include "DeviceName.h"
#include "FfmpegInputSource.h"
#include "Logger.h"
#include "V4l2Controls.h"
#include "V4l2Parser.h"

namespace kt {

namespace {
// Bounds every enumeration loop against devices that never say "no more".
constexpr unsigned kMaxEntries = 256;

// The kernel's text fields have a fixed size and may fill it without a terminator, so the length
// is searched only within size.
std::string fixedString(const uint8_t *text, size_t size)
{
    return std::string(reinterpret_cast<const char *>(text), strnlen(reinterpret_cast<const char *>(text), size));
}
} // namespace

// The backend owns the io object. Controls made by openControls keep a raw pointer to it and
// sources made by createSource keep a pointer to this backend, so the backend must outlive both.
V4l2Backend::V4l2Backend(std::unique_ptr<V4l2Io> io) : m_io(std::move(io)) {}

// Walks three nested lists on an open node: pixel formats, the sizes of each, the frame intervals
// of each size. The driver ends a list by failing the ioctl for the first index past its end, so a
// failure means "done" here and is not reported.
std::vector<StreamMode> V4l2Backend::modesOf(int fd)
{
    std::vector<StreamMode> modes;
    for (unsigned fi = 0; fi < kMaxEntries; ++fi) {
        v4l2_fmtdesc fmt{};
        fmt.index = fi;
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (m_io->ioctl(fd, VIDIOC_ENUM_FMT, &fmt) != 0)
            break;
        // A negative code still goes through the size loop, but only to log what the camera
        // offers; no mode is stored for it.
        const int code = V4l2Parser::captureFormatOfFourcc(fmt.pixelformat);
        for (unsigned si = 0; si < kMaxEntries; ++si) {
            v4l2_frmsizeenum size{};
            size.index = si;
            size.pixel_format = fmt.pixelformat;
            if (m_io->ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) != 0)
                break;
            StreamMode mode;
            mode.format = code;
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                mode.width = static_cast<int>(size.discrete.width);
                mode.height = static_cast<int>(size.discrete.height);
            } else {
                // Stepwise sizes are not offered by UVC cameras; list the largest.
                mode.width = static_cast<int>(size.stepwise.max_width);
                mode.height = static_cast<int>(size.stepwise.max_height);
            }
            if (code < 0) {
                KT_WARN("Device support unknown media type, width={}, height={}", mode.width, mode.height);
            } else {
                for (unsigned ii = 0; ii < kMaxEntries; ++ii) {
                    v4l2_frmivalenum ival{};
                    ival.index = ii;
                    ival.pixel_format = fmt.pixelformat;
                    ival.width = static_cast<uint32_t>(mode.width);
                    ival.height = static_cast<uint32_t>(mode.height);
                    if (m_io->ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &ival) != 0)
                        break;
                    // A discrete interval gives one rate per index, so 1/30 s adds 30. A range is
                    // a single answer: its shortest interval, which is the highest rate, stands
                    // for the whole of it.
                    if (ival.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
                        mode.frameRates.push_back(
                            V4l2Parser::rateOfInterval(ival.discrete.numerator, ival.discrete.denominator));
                    } else {
                        mode.frameRates.push_back(
                            V4l2Parser::rateOfInterval(ival.stepwise.min.numerator, ival.stepwise.min.denominator));
                        break;
                    }
                }
                modes.push_back(std::move(mode));
            }
            // A stepwise or continuous answer describes all sizes at once, so asking for index 1
            // would add nothing.
            if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE)
                break;
        }
    }
    return modes;
}

// Goes from each video node through sysfs to the USB device behind it, and opens the node only
// once the ids are known. A node that fails a step is skipped and the others are still listed.
// Nothing is cached: enumerate, nodeOf and openControls each scan afresh, so they follow cameras
// that were plugged in or renumbered since.
std::vector<V4l2Backend::Found> V4l2Backend::scan()
{
    std::vector<Found> found;
    for (const std::string &node : m_io->videoNodes()) {
        const std::string classDir = "/sys/class/video4linux/" + node;
        const auto iface = m_io->realPath(classDir + "/device");
        // usbDir is set only when iface is, which is why iface can be dereferenced further down
        // without another check.
        const auto usbDir = iface ? V4l2Parser::usbDeviceFolder(*iface) : std::nullopt;
        if (!usbDir) {
            KT_DEBUG("{} is not a USB video device", node);
            continue;
        }
        // An unreadable file becomes empty text, which hexId rejects, so missing and malformed ids
        // end in the same warning.
        const auto vid = V4l2Parser::hexId(m_io->readFile(*usbDir + "/idVendor").value_or(""));
        const auto pid = V4l2Parser::hexId(m_io->readFile(*usbDir + "/idProduct").value_or(""));
        if (!vid || !pid) {
            KT_WARN("{}: unreadable USB vendor or product id", node);
            continue;
        }
        const std::string devPath = "/dev/" + node;
        const int fd = m_io->openNode(devPath);
        if (fd < 0) {
            KT_DEBUG("{}: cannot open", devPath);
            continue;
        }
        v4l2_capability cap{};
        if (m_io->ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) {
            KT_WARN("{}: VIDIOC_QUERYCAP failed", devPath);
            m_io->closeNode(fd);
            continue;
        }
        // capabilities covers the whole physical device, device_caps just this node. A camera's
        // metadata node can therefore show the capture bit in the first but not in the second, and
        // must be judged by the second when the driver fills it.
        const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) {
            m_io->closeNode(fd); // metadata and output nodes
            continue;
        }
        Found f;
        f.node = devPath;
        f.device.modes = modesOf(fd);
        // From here on the data comes from sysfs, so the node is not held open any longer than the
        // mode queries need.
        m_io->closeNode(fd);

        f.device.name = fixedString(cap.card, sizeof cap.card);
        // Fallbacks for an empty card name: the USB product text, then the node name such as
        // "video0".
        if (f.device.name.empty())
            f.device.name = V4l2Parser::trimmed(m_io->readFile(*usbDir + "/product").value_or(node));
        f.device.usbSpeed = V4l2Parser::usbSpeedCode(m_io->readFile(*usbDir + "/speed").value_or(""));
        const auto descriptors = m_io->readFile(*usbDir + "/descriptors");
        if (descriptors) {
            const UsbDescriptorInfo usb = V4l2Parser::parseDescriptors(*descriptors);
            f.device.bulkTransfer = usb.bulkTransfer;
            f.hasExtensionUnit = usb.hasExtensionUnit;
            f.xuUnitId = usb.xuUnitId;
        }
        // The interface number and the node index keep apart several capture nodes of one USB
        // device, which share ids and port. Either one counts as 0 when it cannot be read.
        const auto ifNumber = V4l2Parser::hexId(m_io->readFile(*iface + "/bInterfaceNumber").value_or("0"));
        int index = 0;
        // std::stoi throws on text without a number or out of range; one odd sysfs value must not
        // end the whole scan.
        try {
            index = std::stoi(V4l2Parser::trimmed(m_io->readFile(classDir + "/index").value_or("0")));
        } catch (const std::exception &) {
            index = 0;
        }
        f.device.path = DeviceName::synthesise(*vid, *pid, ifNumber.value_or(0), V4l2Parser::portOf(*usbDir), index);
        found.push_back(std::move(f));
    }
    return found;
}

std::vector<BackendDevice> V4l2Backend::enumerate()
{
    std::vector<BackendDevice> devices;
    for (Found &f : scan())
        devices.push_back(std::move(f.device));
    return devices;
}

// The unique name is compared with freshly synthesised paths, so the result is the node the camera
// has now, not the one it had when it was listed.
std::optional<std::string> V4l2Backend::nodeOf(const std::string &uniqueName)
{
    for (Found &f : scan())
        if (f.device.path == uniqueName)
            return f.node;
    return std::nullopt;
}

std::unique_ptr<PacketSource> V4l2Backend::createSource()
{
    // The source gets a lookup instead of a fixed node, so the name can be resolved when the
    // source needs it.
    return std::make_unique<FfmpegInputSource>([this](const std::string &name) { return nodeOf(name); });
}

std::unique_ptr<DeviceControls> V4l2Backend::openControls(const std::string &uniqueName)
{
    // The scan closed its own descriptor, so the node is opened again here. This second descriptor
    // passes to V4l2Controls, which closes it. An unknown name and a node that does not open both
    // give a null pointer.
    for (Found &f : scan()) {
        if (f.device.path != uniqueName)
            continue;
        const int fd = m_io->openNode(f.node);
        if (fd < 0) {
            KT_WARN("{}: cannot open for controls", f.node);
            return nullptr;
        }
        return std::make_unique<V4l2Controls>(m_io.get(), fd, f.hasExtensionUnit, f.xuUnitId);
    }
    return nullptr;
}

} // namespace kt
