// Listing and opening cameras through the C interface against simulated
// cameras: the accepted-device rules, record fields, capability tables, the
// height fix of one model, and the synthesised device names.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceName.h"
#include "SimulatedCameraSupport.h"

using namespace ktest;

namespace {

const std::string kMjpeg = R"({"format": "mjpeg", "width": 640, "height": 480, "fps": [30]})";

TEST(KtcamEnumeration, ListsOnlyAcceptedDevicesWithTheirRecords)
{
    const std::string longName(200, 'n');
    useSimulatedCameras(
        "accepted",
        cameras(camera("Y448 Camera", "3e51", "1448", kMjpeg, R"("port": "1-2", "usbSpeed": 3, "bulkTransfer": true)") +
                "," + camera("Logitech", "046d", "0825", kMjpeg) + "," +
                camera("Gadget", "1d6b", "0102", kMjpeg, R"("port": "3-1.2", "usbSpeed": 1)") + "," +
                camera("No product", "3e51", "ffff", kMjpeg) + "," + camera("Fake Camera", "3e51", "0448", kMjpeg) +
                "," + camera(longName, "04b4", "00f9", kMjpeg, R"("port": "2-4")")));
    DeviceList list;
    std::memset(&list, 0x5a, sizeof list);
    ASSERT_EQ(ktcam_enum_devices(&list), KTCAM_OK);
    ASSERT_EQ(list.count, 3);

    const DeviceInfo &a = list.devices[0];
    EXPECT_STREQ(a.name, "Y448 Camera");
    EXPECT_STREQ(a.path, "usb#vid_3e51&pid_1448&mi_00#port_1-2&index_0");
    EXPECT_EQ(a.vid, 0x3e51);
    EXPECT_EQ(a.pid, 0x1448);
    EXPECT_EQ(a.usbSpeed, 3);
    EXPECT_EQ(a.bulkTransfer, 1);

    const DeviceInfo &c = list.devices[1];
    EXPECT_STREQ(c.name, "Gadget");
    EXPECT_EQ(c.vid, 0x1d6b);
    EXPECT_EQ(c.usbSpeed, 1);
    EXPECT_EQ(c.bulkTransfer, 0);

    // Over-long names are cut to the field and stay terminated.
    const DeviceInfo &l = list.devices[2];
    EXPECT_EQ(std::string(l.name), longName.substr(0, KTCAM_NAME_SIZE - 1));
    // Entries past the count are zeroed, not left as they were.
    EXPECT_EQ(list.devices[3].path[0], '\0');

    EXPECT_EQ(ktcam_enum_devices(nullptr), KTCAM_FAILED);
}

TEST(KtcamEnumeration, StopsAtSixteenDevices)
{
    std::string list;
    for (int i = 0; i < 17; ++i)
        list += (i ? "," : "") + camera("Cam " + std::to_string(i), "3e51", "2222", kMjpeg,
                                        "\"port\": \"1-" + std::to_string(i + 1) + "\"");
    useSimulatedCameras("seventeen", cameras(list));
    DeviceList out{};
    ASSERT_EQ(ktcam_enum_devices(&out), KTCAM_OK);
    EXPECT_EQ(out.count, KTCAM_MAX_DEVICES);
    EXPECT_STREQ(out.devices[15].name, "Cam 15");
}

std::mutex g_mutex;
std::vector<std::pair<int, std::string>> g_lines;
void keep(int level, const char *text)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.emplace_back(level, text);
}

bool logged(int level, const std::string &needle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return std::any_of(g_lines.begin(), g_lines.end(), [&](const auto &l) {
        return l.first == level && l.second.find(needle) != std::string::npos;
    });
}

TEST(KtcamEnumeration, BadDeclarationsAndUnknownPathsFailWithALogLine)
{
    ktcam_log_set_pattern("%v");
    ktcam_log_set_callback(keep);
    for (const char *json : {"{\"cameras\": [", "{\"cameras\": [{\"name\": \"x\"}]}",
                             "{\"cameras\": [{\"name\": \"x\", \"vid\": \"zz\", \"pid\": \"1\", \"capabilities\": []}]}",
                             "[1, 2]"}) {
        useSimulatedCameras("bad", json);
        DeviceList list{};
        EXPECT_EQ(ktcam_enum_devices(&list), KTCAM_FAILED) << json;
        EXPECT_EQ(list.count, 0);
    }
    EXPECT_TRUE(logged(4, "Simulated cameras from"));
    EXPECT_TRUE(logged(4, "Could not enumerate video devices (or none found)."));

    useSimulatedCameras("paths", cameras(camera("Cam", "3e51", "2222", kMjpeg, R"("port": "1-1")") + "," +
                                         camera("Fake one", "3e51", "0442", kMjpeg, R"("port": "1-3")")));
    CameraHandle *sentinel = reinterpret_cast<CameraHandle *>(0x1);
    CameraHandle *h = sentinel;
    for (const char *path : {"usb#vid_3e51&pid_2222&mi_00#port_1-1&index_1", "USB#VID_3E51&PID_2222&MI_00#PORT_1-1&INDEX_0",
                             "usb#vid_3e51&pid_0442&mi_00#port_1-3&index_0", ""}) {
        EXPECT_EQ(ktcam_open(path, &h), KTCAM_FAILED) << path;
        EXPECT_EQ(h, sentinel);
    }
    EXPECT_TRUE(logged(3, "Can not find the camera, uniqueName=usb#vid_3e51&pid_2222&mi_00#port_1-1&index_1."));
    EXPECT_EQ(ktcam_open(nullptr, &h), KTCAM_FAILED);
    EXPECT_EQ(ktcam_open("usb#vid_3e51&pid_2222&mi_00#port_1-1&index_0", nullptr), KTCAM_FAILED);
    ASSERT_EQ(ktcam_open("usb#vid_3e51&pid_2222&mi_00#port_1-1&index_0", &h), KTCAM_OK);
    EXPECT_NE(h, sentinel);
    EXPECT_EQ(ktcam_close(h), KTCAM_OK);
    EXPECT_EQ(ktcam_close(nullptr), KTCAM_FAILED);
}

// A number that does not fit an int refuses the declaration with a log line;
// it is never squeezed into an int (where 2^32 + 1920 would become 1920).
TEST(KtcamEnumeration, NumbersOutsideIntRefuseTheDeclarationWithALogLine)
{
    ktcam_log_set_pattern("%v");
    ktcam_log_set_callback(keep);
    const std::string cases[] = {
        camera("Cam", "3e51", "2222", kMjpeg, R"("usbSpeed": 1e300)"),
        camera("Cam", "3e51", "2222", kMjpeg, R"("interface": -1e300)"),
        camera("Cam", "3e51", "2222", R"({"format": "mjpeg", "width": 4294969216, "height": 1080, "fps": [30]})"),
        camera("Cam", "3e51", "2222", R"({"format": "mjpeg", "width": 640, "height": 480, "fps": [4294967326]})"),
        camera("Cam", "3e51", "2222", kMjpeg, R"("faults": {"stallOpenMs": 9.3e18})"),
        camera("Cam", "3e51", "2222", kMjpeg, R"("patternPeriod": 18446744073709551615)"),
    };
    for (const std::string &declaration : cases) {
        useSimulatedCameras("range", cameras(declaration));
        DeviceList list{};
        EXPECT_EQ(ktcam_enum_devices(&list), KTCAM_FAILED) << declaration;
        EXPECT_EQ(list.count, 0) << declaration;
    }
    EXPECT_TRUE(logged(4, "out of range"));

    // The same declaration with numbers that fit is listed.
    useSimulatedCameras("range", cameras(camera("Cam", "3e51", "2222", kMjpeg, R"("usbSpeed": 3.0)")));
    DeviceList list{};
    ASSERT_EQ(ktcam_enum_devices(&list), KTCAM_OK);
    EXPECT_EQ(list.count, 1);
}

TEST(KtcamCapabilities, TableFollowsTheDeviceWithoutDuplicatesUpToThirtyTwo)
{
    std::string caps = R"({"format": "mjpeg", "width": 1920, "height": 1080, "fps": [15, 30, 5]},
                          {"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]},
                          {"format": "yuy2", "width": 640, "height": 480, "fps": [30]},
                          {"format": "h264", "width": 1280, "height": 720, "fps": [60, 30]},
                          {"format": "nv12", "width": 640, "height": 480, "fps": [30]})";
    for (int i = 0; i < 30; ++i)
        caps += ", {\"format\": \"mjpeg\", \"width\": " + std::to_string(160 + 16 * i) + ", \"height\": 120, \"fps\": [10]}";
    useSimulatedCameras("caps", cameras(camera("Cam", "3e51", "2222", caps)));
    CameraHandle *h = openFirst();
    ASSERT_NE(h, nullptr);
    SdkCaptureCapabilityTable t;
    std::memset(&t, 0x5a, sizeof t);
    ASSERT_EQ(ktcam_get_capture_capabilities(h, &t), KTCAM_OK);
    ASSERT_EQ(t.count, 32);
    const SdkCaptureCapability &first = t.capabilities[0];
    EXPECT_EQ(first.format, KTCAM_CAPTURE_MJPEG);
    EXPECT_EQ(first.fps, 30);
    ASSERT_EQ(first.frameRateCount, 3);
    EXPECT_EQ((std::vector<int>(first.frameRates, first.frameRates + 3)), (std::vector<int>{15, 30, 5}));
    EXPECT_EQ(t.capabilities[1].format, KTCAM_CAPTURE_YUYV422); // the duplicate 1920x1080@30 is gone
    EXPECT_EQ(t.capabilities[2].format, KTCAM_CAPTURE_H264);
    EXPECT_EQ(t.capabilities[2].fps, 60);
    EXPECT_EQ(t.capabilities[3].format, KTCAM_CAPTURE_NV12);
    EXPECT_EQ(t.capabilities[31].width, 160 + 16 * 27); // the 33rd mode and later are cut
    EXPECT_EQ(ktcam_get_capture_capabilities(h, nullptr), KTCAM_FAILED);
    EXPECT_EQ(ktcam_get_capture_capabilities(nullptr, &t), KTCAM_FAILED);
    ktcam_close(h);
}

TEST(KtcamCapabilities, TallNv12ModelReportsAndDeliversTheBottomRows)
{
    useSimulatedCameras("pid1878",
                        cameras(camera("Cam", "3e51", "1878",
                                       R"({"format": "nv12", "width": 1920, "height": 1088, "fps": [100]},
                                          {"format": "nv12", "width": 1280, "height": 720, "fps": [100]})")));
    DeviceInfo info{};
    CameraHandle *h = openFirst(&info);
    ASSERT_NE(h, nullptr);
    SdkCaptureCapabilityTable t{};
    ASSERT_EQ(ktcam_get_capture_capabilities(h, &t), KTCAM_OK);
    EXPECT_EQ(t.capabilities[0].height, 1080);
    EXPECT_EQ(t.capabilities[1].height, 720);

    const CaptureContext ctx = context(info.path, 1920, 1080, KTCAM_CAPTURE_NV12, 100, KTCAM_PIXEL_NV12);
    ASSERT_EQ(ktcam_set_capture_context(h, &ctx), KTCAM_OK);
    SdkFrame f{};
    ASSERT_EQ(readFrameWithin(h, &f), KTCAM_OK);
    EXPECT_EQ(f.width, 1920);
    EXPECT_EQ(f.height, 1080);
    // V of the test picture follows the source row: delivered chroma row j
    // is source chroma row j + 4 (luma rows 8..1087).
    for (int j : {100, 300, 539})
        EXPECT_EQ(f.data[1][j * f.stride[1] + 1], 64 + ((j + 4) * 128) / 544) << j;
    ktcam_free_frame(&f);
    ktcam_close(h);
}

// Device names: the factory of the program reads these as model numbers.
const char *const kModelKeys[] = {"0448", "0442", "0878", "c074", "00f9", "b547", "b548", "b544", "b545",
                                  "b542", "1448", "1471", "1476", "1879", "1876", "1279", "1271", "1276",
                                  "1487", "1572", "1579", "1571", "1576", "e544", "e548", "e545", "e542",
                                  "e588", "e584", "e585", "e582", "2544", "2545", "2542", "0488", "IPC"};

struct NameCase
{
    uint16_t vid, pid;
    int mi;
    const char *port;
    int index;
};

class DeviceNames : public testing::TestWithParam<NameCase> {};

TEST_P(DeviceNames, HaveTheWindowsShapeAndNoStrayModelNumbers)
{
    const NameCase c = GetParam();
    const std::string name = kt::DeviceName::synthesise(c.vid, c.pid, c.mi, c.port, c.index);
    char head[40];
    std::snprintf(head, sizeof head, "usb#vid_%04x&pid_%04x&mi_%02x#", c.vid, c.pid, c.mi);
    EXPECT_EQ(name.rfind(head, 0), 0u) << name;
    EXPECT_LT(name.size(), 128u);
    EXPECT_EQ(name, kt::DeviceName::synthesise(c.vid, c.pid, c.mi, c.port, c.index)) << "stable";
    const std::string tail = name.substr(std::strlen(head));
    EXPECT_FALSE(kt::DeviceName::hasHexRun(tail)) << tail;
    for (const char *key : kModelKeys)
        EXPECT_EQ(tail.find(key), std::string::npos) << key << " in " << name;
    EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }));
    uint16_t vid = 0, pid = 0;
    ASSERT_TRUE(kt::DeviceName::parseVidPid(name.c_str(), &vid, &pid));
    EXPECT_EQ(vid, c.vid);
    EXPECT_EQ(pid, c.pid);
}

INSTANTIATE_TEST_SUITE_P(Ktcam, DeviceNames,
                         testing::Values(NameCase{0x3e51, 0x1448, 0, "1-2", 0}, NameCase{0x3e51, 0xE544, 2, "3-1.4.2", 1},
                                         NameCase{0x04b4, 0x00f9, 0, "1-1448", 0},
                                         NameCase{0x1d6b, 0x0102, 1, "12-1.2.3.4.5.6.7", 12},
                                         NameCase{0x3e51, 0x2222, 0, "Bus 1/Port 1276", 1448}));

TEST(KtcamDeviceName, ParsesVidAndPidLikeTheFactory)
{
    struct Case { const char *path; bool ok; uint16_t vid, pid; };
    for (const Case &c : {Case{"usb#vid_3e51&pid_1448&mi_00", true, 0x3e51, 0x1448},
                          Case{"usb#vid_3E51&pid_0c7&x", true, 0x3e51, 0x0c7},
                          Case{"usb#vid_&pid_", true, 0, 0xffff},
                          Case{"usb#VID_3e51&PID_1448", false, 0, 0},
                          Case{"usb#vid_12345&pid_00f9", true, 0x1234, 0x00f9},
                          Case{"pid_0001 only", false, 0, 0}}) {
        uint16_t vid = 0, pid = 0;
        EXPECT_EQ(kt::DeviceName::parseVidPid(c.path, &vid, &pid), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(vid, c.vid) << c.path;
            EXPECT_EQ(pid, c.pid) << c.path;
        }
    }
    uint16_t v, p;
    EXPECT_FALSE(kt::DeviceName::parseVidPid(nullptr, &v, &p));
}

TEST(KtcamEnumeration, BuiltInSetHasAGenericCameraAndKnownModels)
{
    setenv("KTCAM_SIMULATED_CAMERAS", "default", 1);
    DeviceList list{};
    ASSERT_EQ(ktcam_enum_devices(&list), KTCAM_OK);
    std::vector<uint16_t> pids;
    for (int i = 0; i < list.count; ++i)
        pids.push_back(list.devices[i].pid);
    for (uint16_t pid : {0x2222, 0x1448, 0x0448, 0xe544})
        EXPECT_NE(std::find(pids.begin(), pids.end(), pid), pids.end()) << std::hex << pid;
}

} // namespace
