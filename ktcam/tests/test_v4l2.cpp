// The V4L2 backend replayed on recorded sysfs files and ioctl answers: which
// nodes are listed, their ids, speed, transfer mode, names and modes, and
// the pure parsing of descriptors and sysfs values.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include <linux/videodev2.h>

#include "V4l2Backend.h"
#include "V4l2Io.h"
#include "V4l2Parser.h"

namespace {

// The text needs at least four characters, as nothing checks its length.
uint32_t fourcc(const std::string &s)
{
    return v4l2_fourcc(s[0], s[1], s[2], s[3]);
}

// Answers from a fixture file (see fixtures/v4l2/*.txt).
class FixtureIo : public kt::V4l2Io
{
public:
    // The first word of a line picks its kind, and lines of an unknown kind are skipped. Device
    // entries are created on first mention, so the cap, fmt, size and ival lines of a node may
    // come in any order; the order within one kind sets the enumeration index.
    explicit FixtureIo(const std::string &file)
    {
        std::ifstream in(file);
        // EXPECT is used because ASSERT contains a return statement that a constructor cannot
        // hold. If the file does not open, all tables stay empty.
        EXPECT_TRUE(in) << file;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string kind, a, b;
            s >> kind;
            if (kind == "node") {
                s >> a;
                m_nodes.push_back(a);
            } else if (kind == "link") {
                s >> a >> b;
                m_links[a] = b;
            } else if (kind == "file") {
                s >> a;
                std::getline(s, b);
                // The rest of the line keeps its inner spaces and loses the one separating space.
                // A newline is added because sysfs text values end in one; a line with no value
                // becomes just a newline.
                m_files[a] = b.substr(b.empty() ? 0 : 1) + "\n";
            } else if (kind == "hexfile") {
                s >> a;
                std::string bytes;
                unsigned v;
                // Reading stops at the end of the line or at the first word that is not
                // hexadecimal. No newline is added, since these files are binary.
                while (s >> std::hex >> v)
                    bytes += static_cast<char>(v);
                m_files[a] = bytes;
            } else if (kind == "cap") {
                s >> a;
                Node &n = m_devices[a];
                // A cap line is what makes a node openable. A node with only fmt or size lines
                // still fails in openNode.
                n.present = true;
                std::string rest;
                std::getline(s, rest);
                // The card name may hold spaces, so it runs from after "card=" up to " caps=". The
                // fields must therefore stand in the order card, caps, device_caps.
                n.card = rest.substr(rest.find("card=") + 5, rest.find(" caps=") - rest.find("card=") - 5);
                // The leading space in " caps=" keeps the search from matching inside
                // "device_caps=".
                n.caps = std::stoul(rest.substr(rest.find(" caps=") + 6), nullptr, 16);
                n.deviceCaps = std::stoul(rest.substr(rest.find("device_caps=") + 12), nullptr, 16);
            } else if (kind == "fmt") {
                s >> a >> b;
                m_devices[a].formats.push_back(fourcc(b));
            } else if (kind == "size") {
                unsigned w, h;
                s >> a >> b >> w >> h;
                // Sizes and intervals share the Entry type, so the two interval fields are zero
                // here.
                m_devices[a].sizes.push_back({fourcc(b), w, h, 0, 0});
            } else if (kind == "ival") {
                unsigned w, h, num, den;
                s >> a >> b >> w >> h >> num >> den;
                m_devices[a].intervals.push_back({fourcc(b), w, h, num, den});
            }
        }
    }

    std::vector<std::string> videoNodes() override { return m_nodes; }
    std::optional<std::string> readFile(const std::string &path) override
    {
        auto it = m_files.find(path);
        return it == m_files.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<std::string> realPath(const std::string &path) override
    {
        auto it = m_links.find(path);
        return it == m_links.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The descriptor is the position in m_open: 0 for the first open, 1 for the second. Entries
    // are not removed on close, so a number is not handed out twice.
    int openNode(const std::string &devicePath) override
    {
        if (!m_devices[devicePath].present)
            return -1;
        m_open.push_back(devicePath);
        ++openCount;
        return static_cast<int>(m_open.size()) - 1;
    }
    // The descriptor is ignored and only the balance is kept. One close too many leaves the count
    // negative, which the zero check in the test also catches.
    void closeNode(int) override { --openCount; }
    int ioctl(int fd, unsigned long request, void *arg) override
    {
        const Node &n = m_devices[m_open.at(static_cast<size_t>(fd))];
        if (request == VIDIOC_QUERYCAP) {
            auto *cap = static_cast<v4l2_capability *>(arg);
            std::snprintf(reinterpret_cast<char *>(cap->card), sizeof cap->card, "%s", n.card.c_str());
            cap->capabilities = n.caps;
            cap->device_caps = n.deviceCaps;
            return 0;
        }
        if (request == VIDIOC_ENUM_FMT) {
            auto *f = static_cast<v4l2_fmtdesc *>(arg);
            // Failing at the first index past the end is how V4L2 tells the caller that an
            // enumeration is complete.
            if (f->index >= n.formats.size())
                return -1;
            f->pixelformat = n.formats[f->index];
            return 0;
        }
        if (request == VIDIOC_ENUM_FRAMESIZES) {
            auto *f = static_cast<v4l2_frmsizeenum *>(arg);
            // Width and height 0 make nth match on the pixel format alone; the interval query
            // below passes the real size.
            const Entry *e = nth(n.sizes, f->index, f->pixel_format, 0, 0);
            if (!e)
                return -1;
            f->type = V4L2_FRMSIZE_TYPE_DISCRETE;
            f->discrete.width = e->w;
            f->discrete.height = e->h;
            return 0;
        }
        if (request == VIDIOC_ENUM_FRAMEINTERVALS) {
            auto *f = static_cast<v4l2_frmivalenum *>(arg);
            const Entry *e = nth(n.intervals, f->index, f->pixel_format, f->width, f->height);
            if (!e)
                return -1;
            f->type = V4L2_FRMIVAL_TYPE_DISCRETE;
            f->discrete.numerator = e->num;
            f->discrete.denominator = e->den;
            return 0;
        }
        return -1;
    }

    int openCount = 0;

private:
    struct Entry
    {
        uint32_t fourcc, w, h, num, den;
    };
    struct Node
    {
        bool present = false;
        std::string card;
        uint32_t caps = 0, deviceCaps = 0;
        std::vector<uint32_t> formats;
        std::vector<Entry> sizes, intervals;
    };
    // The index is counted down only on entries that match, because && stops before index-- on the
    // others. For MJPG, YUYV, MJPG and index 1 of MJPG, the first entry lowers the index to 0, the
    // second is passed over and the third is returned. Moving index-- forward in the condition
    // would count foreign entries.
    static const Entry *nth(const std::vector<Entry> &list, uint32_t index, uint32_t fcc, uint32_t w, uint32_t h)
    {
        for (const Entry &e : list)
            if (e.fourcc == fcc && (w == 0 || (e.w == w && e.h == h)) && index-- == 0)
                return &e;
        return nullptr;
    }

    std::vector<std::string> m_nodes;
    std::map<std::string, std::string> m_links, m_files;
    std::map<std::string, Node> m_devices;
    std::vector<std::string> m_open;
};

TEST(KtcamV4l2, ListsUsbCaptureNodesFromRecordedAnswers)
{
    auto io = std::make_unique<FixtureIo>(std::string(KTCAM_FIXTURES) + "/v4l2/two_cameras.txt");
    // The plain pointer is taken before the move, because io is empty afterwards. It is used while
    // backend is alive.
    FixtureIo *raw = io.get();
    kt::V4l2Backend backend(std::move(io));
    const std::vector<kt::BackendDevice> devices = backend.enumerate();
    ASSERT_EQ(devices.size(), 2u) << "metadata, non-USB and unreadable nodes are not listed";
    EXPECT_EQ(raw->openCount, 0) << "every opened node is closed again";

    const kt::BackendDevice &a = devices[0];
    EXPECT_EQ(a.name, "Y448 Microscope");
    // The path is built from USB ids, interface, port and index, without the /dev name. That is
    // why nodeOf is needed to get back to a node.
    EXPECT_EQ(a.path, "usb#vid_3e51&pid_1448&mi_00#port_1-2&index_0");
    EXPECT_EQ(a.usbSpeed, 2);
    EXPECT_FALSE(a.bulkTransfer);
    ASSERT_EQ(a.modes.size(), 3u) << "the unknown GREY format is left out";
    EXPECT_EQ(a.modes[0].format, 12);
    EXPECT_EQ(a.modes[0].width, 1920);
    EXPECT_EQ(a.modes[0].frameRates, (std::vector<int>{30, 15}));
    EXPECT_EQ(a.modes[1].height, 480);
    EXPECT_EQ(a.modes[2].format, 10);
    EXPECT_EQ(a.modes[2].frameRates, (std::vector<int>{30})); // 30000/1001 rounds to 30

    const kt::BackendDevice &b = devices[1];
    EXPECT_EQ(b.name, "video3") << "no card name and no product file";
    EXPECT_EQ(b.path, "usb#vid_3e51&pid_e544&mi_02#port_2-1.4&index_0");
    EXPECT_EQ(b.usbSpeed, 3);
    EXPECT_TRUE(b.bulkTransfer);
    ASSERT_EQ(b.modes.size(), 2u);
    EXPECT_EQ(b.modes[0].format, 13);
    EXPECT_EQ(b.modes[1].format, 15);
    EXPECT_EQ(b.modes[1].frameRates, (std::vector<int>{0})) << "a zero interval gives rate 0";

    EXPECT_EQ(backend.nodeOf(a.path), std::optional<std::string>("/dev/video0"));
    EXPECT_EQ(backend.nodeOf(b.path), std::optional<std::string>("/dev/video3"));
    // A well-formed path on a port without a camera finds nothing, even though its ids match the
    // first camera.
    EXPECT_EQ(backend.nodeOf("usb#vid_3e51&pid_1448&mi_00#port_9-9&index_0"), std::nullopt);
}

std::string hex(const std::string &text)
{
    std::string bytes;
    std::istringstream s(text);
    unsigned v;
    while (s >> std::hex >> v)
        bytes += static_cast<char>(v);
    return bytes;
}

// The tests below use fixed offsets into these bytes: 18, 27, 61 and the last seven. Adding or
// removing a byte here moves them.
const std::string kBulkDescriptors = hex(
    "12 01 10 03 ef 02 01 09 51 3e 44 e5 00 01 01 02 00 01 09 02 58 00 02 01 00 80 fa 08 0b 00 02 0e 03 00 02 09 04 "
    "00 00 01 0e 01 00 02 0d 24 01 00 01 4d 00 80 c3 c9 01 01 01 1a 24 06 04 41 76 9e a2 04 de e3 47 8b 2b f4 34 1a "
    "ff 00 3b 08 01 01 01 ff 00 07 05 83 03 10 00 06 09 04 01 00 01 0e 02 00 00 07 05 81 02 00 04 00");

TEST(KtcamV4l2Parser, ConfigurationDescriptorGivesExtensionUnitAndTransferMode)
{
    const kt::UsbDescriptorInfo info = kt::V4l2Parser::parseDescriptors(kBulkDescriptors);
    EXPECT_TRUE(info.bulkTransfer);
    ASSERT_TRUE(info.hasExtensionUnit);
    EXPECT_EQ(info.xuGuid[0], 0x41);
    EXPECT_EQ(info.xuGuid[15], 0x3b);
    EXPECT_EQ(info.xuUnitId, 4);

    // A configuration without the device descriptor in front reads the same.
    EXPECT_TRUE(kt::V4l2Parser::parseDescriptors(kBulkDescriptors.substr(18)).bulkTransfer);

    // Truncated or garbled data never reads past the end and gives defaults.
    for (size_t cut = 0; cut < kBulkDescriptors.size(); cut += 5) {
        const kt::UsbDescriptorInfo partial = kt::V4l2Parser::parseDescriptors(kBulkDescriptors.substr(0, cut));
        if (partial.bulkTransfer)
            EXPECT_GE(cut, kBulkDescriptors.size() - 7) << cut;
    }
    std::string zeroLength = kBulkDescriptors;
    // A parser that steps forward by the length byte would stay on this spot forever. It has to
    // stop instead, so what follows is not read and bulk stays false.
    zeroLength[27] = 0; // the IAD's length byte
    EXPECT_FALSE(kt::V4l2Parser::parseDescriptors(zeroLength).bulkTransfer);
    std::string zeroGuid = kBulkDescriptors;
    // An extension unit whose GUID is all zeros counts as having none.
    for (int i = 0; i < 16; ++i)
        zeroGuid[61 + i] = 0;
    EXPECT_FALSE(kt::V4l2Parser::parseDescriptors(zeroGuid).hasExtensionUnit);
}

TEST(KtcamV4l2Parser, SysfsValues)
{
    struct Speed { const char *text; int code; };
    // The text is in megabits per second, with or without a newline. Speeds above 5000 keep code
    // 3, and unreadable text shares code 0 with the slowest speed.
    for (Speed s : {Speed{"1.5\n", 0}, Speed{"12\n", 1}, Speed{"480\n", 2}, Speed{"5000\n", 3}, Speed{"10000", 3},
                    Speed{"20000\n", 3}, Speed{"", 0}, Speed{"fast", 0}})
        EXPECT_EQ(kt::V4l2Parser::usbSpeedCode(s.text), s.code) << s.text;

    EXPECT_EQ(kt::V4l2Parser::hexId("3e51\n"), std::optional<uint16_t>(0x3e51));
    EXPECT_EQ(kt::V4l2Parser::hexId("E544"), std::optional<uint16_t>(0xe544));
    // The refused texts are empty, too long for 16 bits, not hexadecimal, or broken by a space.
    for (const char *bad : {"", "\n", "12345", "zz", "3e 51"})
        EXPECT_EQ(kt::V4l2Parser::hexId(bad), std::nullopt) << bad;

    EXPECT_EQ(kt::V4l2Parser::rateOfInterval(1, 30), 30);
    EXPECT_EQ(kt::V4l2Parser::rateOfInterval(1001, 30000), 30);
    EXPECT_EQ(kt::V4l2Parser::rateOfInterval(2, 15), 8); // 7.5 rounds away from zero
    // A zero numerator would mean a division by zero, so the rate is 0.
    EXPECT_EQ(kt::V4l2Parser::rateOfInterval(0, 30), 0);

    EXPECT_EQ(kt::V4l2Parser::usbDeviceFolder("/sys/devices/x/usb1/1-2/1-2:1.0"),
              std::optional<std::string>("/sys/devices/x/usb1/1-2"));
    EXPECT_EQ(kt::V4l2Parser::usbDeviceFolder("/sys/devices/platform/vivid.0"), std::nullopt);
    // The parent folder must be the interface name up to its colon. 1-3:1.0 inside 1-2 does not
    // fit, so no folder is returned.
    EXPECT_EQ(kt::V4l2Parser::usbDeviceFolder("/sys/devices/x/usb1/1-2/1-3:1.0"), std::nullopt);
    EXPECT_EQ(kt::V4l2Parser::portOf("/sys/devices/x/usb2/2-1/2-1.4"), "2-1.4");

    EXPECT_EQ(kt::V4l2Parser::captureFormatOfFourcc(V4L2_PIX_FMT_MJPEG), 12);
    EXPECT_EQ(kt::V4l2Parser::captureFormatOfFourcc(V4L2_PIX_FMT_NV12), 15);
    EXPECT_EQ(kt::V4l2Parser::captureFormatOfFourcc(V4L2_PIX_FMT_GREY), -1);
}

} // namespace
