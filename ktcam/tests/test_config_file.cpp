// The camera configuration file: key spelling, the exact text written, the
// round trip, what a read accepts, unreadable files kept aside, write
// failures reported, and the region coming back through the C interface.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "CameraConfigurator.h"
#include "SimulatedCameraSupport.h"

namespace fs = std::filesystem;
using kt::CameraConfig;
using kt::CameraConfigurator;

namespace {

// The file is read in binary, so line ends reach the comparison unchanged. A path that cannot be
// opened gives an empty string, not an error.
std::string readText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path &path, const std::string &text)
{
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the next call. Old content is truncated; a missing folder is not created, so a caller
    // has to make sure it exists first.
    std::ofstream(path, std::ios::binary) << text;
}

// Builds a record in one expression. The pid member is not among the arguments and keeps whatever
// CameraConfig gives it.
CameraConfig record(int w, int h, bool enable, int x, int y, int rw, int rh)
{
    CameraConfig c;
    c.videoResolution.width = w;
    c.videoResolution.height = h;
    c.roiRegion = kt::CaptureRegion{enable, x, y, rw, rh};
    return c;
}

// Compares field by field with EXPECT, so one run shows every field that differs. The pid member
// is left out on purpose of the read's contract: WritesTheDocumentedTextAndReadsItBack checks it
// separately.
void expectSame(const CameraConfig &a, const CameraConfig &b)
{
    EXPECT_EQ(a.videoResolution.width, b.videoResolution.width);
    EXPECT_EQ(a.videoResolution.height, b.videoResolution.height);
    EXPECT_EQ(a.roiRegion.enable, b.roiRegion.enable);
    EXPECT_EQ(a.roiRegion.x, b.roiRegion.x);
    EXPECT_EQ(a.roiRegion.y, b.roiRegion.y);
    EXPECT_EQ(a.roiRegion.width, b.roiRegion.width);
    EXPECT_EQ(a.roiRegion.height, b.roiRegion.height);
}

bool save(CameraConfigurator &store, uint16_t pid, const CameraConfig &c)
{
    return store.saveCameraConfig(pid, &c);
}

// Gives each test its own folder below the test temp directory. The folder does not exist when the
// test body starts, so a CameraConfigurator has to create it, and a test that writes the file
// itself must build a store first.
class ConfigFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // The running test's name is part of the path, so tests of this fixture do not share
        // files.
        dir = fs::path(testing::TempDir()) / ("ktcam_cfg_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // There is no clean-up after a test, so what an earlier run left behind goes away here.
        fs::remove_all(dir);
        file = dir / "ktcam_sdk" / "camera_configuration.json";
    }
    fs::path dir, file;
};

TEST(ConfigKey, LowerCaseHexAtLeastTwoDigits)
{
    // Two digits is a minimum width, not a fixed one: 0x0005 is padded to "05", 0x00F9 gives "f9"
    // without leading zeros, and 0x0100 needs three digits.
    const std::pair<uint16_t, const char *> cases[] = {{0x2A4C, "2a4c"}, {0x00F9, "f9"}, {0x0005, "05"},
                                                       {0x0000, "00"},   {0xFFFF, "ffff"}, {0x0100, "100"}};
    for (const auto &[pid, key] : cases)
        EXPECT_EQ(CameraConfigurator::keyOf(pid), key) << pid;
}

TEST_F(ConfigFile, ConstructorCreatesFolderAndEmptyFile)
{
    CameraConfigurator store(file.string());
    // Fatal on failure, because fs::file_size below throws for a file that is not there.
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    // A new, empty file holds no entry yet; the record stays as it was.
    CameraConfig c = record(1, 2, true, 3, 4, 5, 6);
    EXPECT_FALSE(store.getCameraConfig(0x2a4c, &c));
    expectSame(c, record(1, 2, true, 3, 4, 5, 6));
}

TEST_F(ConfigFile, WritesTheDocumentedTextAndReadsItBack)
{
    CameraConfigurator store(file.string());
    ASSERT_TRUE(save(store, 0x00F9, record(1920, 1080, true, 10, 20, 300, 200)));
    ASSERT_TRUE(save(store, 0x0005, record(640, 480, false, 0, 0, 0, 0)));
    // The entry for 0x00F9 was saved first, yet "05" comes first in the text: keys are sorted at
    // every level, which is also why height stands before width. The comparison covers the indent
    // of four spaces and the newline after the last brace, so a change of layout fails here even
    // when the JSON means the same.
    EXPECT_EQ(readText(file), R"({
    "05": {
        "roiRegion": {
            "enable": false,
            "height": 0,
            "width": 0,
            "x": 0,
            "y": 0
        },
        "videoResolution": {
            "height": 480,
            "width": 640
        }
    },
    "f9": {
        "roiRegion": {
            "enable": true,
            "height": 200,
            "width": 300,
            "x": 10,
            "y": 20
        },
        "videoResolution": {
            "height": 1080,
            "width": 1920
        }
    }
}
)");
    // A second store on the same file (the next run) reads both back.
    CameraConfigurator next(file.string());
    // The second record starts with nines and an enabled region, so the zeros and the false
    // expected below can come only from the file.
    CameraConfig f9, five = record(9, 9, true, 9, 9, 9, 9);
    f9.pid = 0x1234;
    ASSERT_TRUE(next.getCameraConfig(0x00F9, &f9));
    expectSame(f9, record(1920, 1080, true, 10, 20, 300, 200));
    EXPECT_EQ(f9.pid, 0x1234) << "the read leaves pid alone";
    ASSERT_TRUE(next.getCameraConfig(0x0005, &five));
    expectSame(five, record(640, 480, false, 0, 0, 0, 0));
    // The temporary file a save goes through must be gone once the save has succeeded.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(ConfigFile, SaveReplacesItsOwnEntryWholeAndKeepsOthersAsParsed)
{
    // The store comes first because its constructor makes the folder that writeText needs. The
    // text is then replaced behind the store's back, so the save has to merge with what is on disk
    // at that moment and not with what it saw when it was built.
    CameraConfigurator store(file.string());
    writeText(file, R"({"2a4c": {"videoResolution": {"width": 1, "height": 2}, "extra": 7},
                        "beef": [1, 2.5, "text"]})");
    ASSERT_TRUE(save(store, 0x2A4C, record(800, 600, true, 1, 2, 3, 4)));
    // Parsed values are compared here, not text, since a save lays the file out anew.
    const auto root = nlohmann::json::parse(readText(file));
    EXPECT_EQ(root.at("beef"), nlohmann::json::parse(R"([1, 2.5, "text"])"));
    // The whole entry of the saved product id is replaced: a member the store does not know is
    // dropped inside its own entry, while the foreign entry "beef" keeps its value.
    EXPECT_FALSE(root.at("2a4c").contains("extra"));
    EXPECT_EQ(root.at("2a4c").at("videoResolution").at("width"), 800);
    EXPECT_EQ(root.size(), 2u);
}

// One file text and what a read of product id 0x2A4C makes of it. The expected record counts for
// failed reads too, because a read that fails half way keeps the fields it had already filled.
struct ReadCase
{
    const char *label;
    const char *text;
    // The expected return value. True means that the entry exists and raised no error, even if it
    // changed no field, as with the entry that is just 17.
    bool found;
    CameraConfig expected; // starting from record(-1, -1, true, -1, -1, -1, -1)
};

TEST_F(ConfigFile, ReadAcceptsWhatTheFormatAllows)
{
    // Minus one marks a number the read did not touch, and enable starts as true so that a false
    // from the file shows.
    const CameraConfig start = record(-1, -1, true, -1, -1, -1, -1);
    // Fractions are cut before the range is judged: 2147483647.9 becomes 2147483647 and still
    // fits, while 2147483648 does not and leaves the field at -1. A plain narrowing of 4294967298,
    // which is 2 to the 32nd plus 2, would have stored 2. The case with a numeric enable also
    // fixes the order of reading: the resolution is already taken over as 1280 by 720, and x stays
    // -1 although the text gives 5.
    const ReadCase cases[] = {
        {"resolution only", R"({"2a4c": {"videoResolution": {"width": 1920, "height": 1080}}})", true,
         record(1920, 1080, true, -1, -1, -1, -1)},
        {"numbers cut toward zero, booleans as 1 and 0",
         R"({"2a4c": {"videoResolution": {"width": 10.7, "height": true},
                      "roiRegion": {"enable": false, "x": -3.9, "y": false, "width": 5, "height": 6}}})",
         true, record(10, 1, false, -3, 0, 5, 6)},
        {"null and missing members leave fields alone",
         R"({"2a4c": {"videoResolution": {"width": null}, "roiRegion": {"x": 4}}})", true,
         record(-1, -1, true, 4, -1, -1, -1)},
        {"region without resolution is read", R"({"2a4c": {"roiRegion": {"x": 4}}})", true,
         record(-1, -1, true, 4, -1, -1, -1)},
        {"entry that is not an object", R"({"2a4c": 17})", true, start},
        {"numeric enable fails after the resolution",
         R"({"2a4c": {"videoResolution": {"width": 1280, "height": 720}, "roiRegion": {"enable": 1, "x": 5}}})",
         false, record(1280, 720, true, -1, -1, -1, -1)},
        {"text in a number fails", R"({"2a4c": {"videoResolution": {"width": "wide"}}})", false, start},
        // Numbers an int cannot hold count as absent instead of wrapping.
        {"numbers outside int are ignored",
         R"({"2a4c": {"videoResolution": {"width": 1e300, "height": -1e300},
                      "roiRegion": {"x": 2147483648, "y": -2147483649, "width": 18446744073709551615,
                                    "height": 4294967298}}})",
         true, start},
        {"the int range's ends are kept",
         R"({"2a4c": {"videoResolution": {"width": 2147483647, "height": -2147483648},
                      "roiRegion": {"x": 2147483647.9, "y": -2147483648.9, "width": 9.3e18, "height": 7}}})",
         true, record(2147483647, -2147483648, true, 2147483647, -2147483648, -1, 7)},
        {"other product id only", R"({"2a4d": {"videoResolution": {"width": 1, "height": 1}}})", false, start},
        {"top level is an array", R"([{"2a4c": {}}])", false, start},
        {"not JSON", "{\"2a4c\": ", false, start},
        {"empty", "", false, start},
    };
    // One store serves all cases while the file changes underneath it, so each read must parse the
    // file again instead of using a cached copy.
    CameraConfigurator store(file.string());
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.label);
        writeText(file, c.text);
        // A fresh copy for each case, since even a failed read may have changed some fields.
        CameraConfig got = start;
        EXPECT_EQ(store.getCameraConfig(0x2A4C, &got), c.found);
        expectSame(got, c.expected);
    }
}

namespace {
// Guards g_logLines. Both the callback that appends and the test that searches take it.
std::mutex g_logMutex;
// Lines and mutex live at namespace scope, so they outlast the test that installs the callback and
// a later log line still finds them.
std::vector<std::pair<int, std::string>> g_logLines;
// A plain function, to be passed as the C interface's callback pointer. The text is copied into a
// std::string, so a stored line does not depend on the caller's buffer.
void keepLogLine(int level, const char *text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines.emplace_back(level, text);
}
} // namespace

TEST_F(ConfigFile, SaveOverTheEmptyFileReportsTheParseFailure)
{
    // The log is set up before the store exists, so that nothing the store writes from its
    // constructor on is missed.
    ASSERT_EQ(ktcam_log_set_level(0), KTCAM_OK);
    ASSERT_EQ(ktcam_log_set_callback(keepLogLine), KTCAM_OK);
    CameraConfigurator store(file.string());
    ASSERT_EQ(fs::file_size(file), 0u);
    // The save succeeds although parsing the empty text fails: the failure is logged, and the save
    // goes on from an empty document.
    ASSERT_TRUE(save(store, 0x2A4C, record(64, 48, false, 0, 0, 0, 0)));
    bool logged = false;
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        for (const auto &line : g_logLines)
            logged = logged || (line.first == 1 && line.second.find("SaveCameraConfig configuration parse failed, e=") !=
                                                       std::string::npos);
    }
    EXPECT_TRUE(logged);
    // Nothing was set aside for an empty file; the new entry is all there is.
    int files = 0;
    for (const auto &entry : fs::directory_iterator(file.parent_path()))
        files += entry.is_regular_file() ? 1 : 0;
    // All regular files are counted, whatever their name, so a leftover temporary file would be
    // noticed as well as a copy set aside.
    EXPECT_EQ(files, 1);
    EXPECT_EQ(nlohmann::json::parse(readText(file)).size(), 1u);
}

TEST_F(ConfigFile, UnreadableTextIsKeptAsideNotOverwritten)
{
    // Two ways of being unusable: the first text breaks off inside a string and is not JSON, the
    // second is valid JSON but an array, which cannot hold an entry under a product id.
    const char *texts[] = {"{\"f9\": {\"videoResolution\": {\"wid", "[1, 2, 3]"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        // Each round starts without the folder, so the file set aside in the first round is not
        // counted in the second. It has to happen before the store is built, whose constructor
        // makes the folder again.
        fs::remove_all(dir);
        CameraConfigurator store(file.string());
        writeText(file, text);
        ASSERT_TRUE(save(store, 0x2A4C, record(64, 48, false, 0, 0, 0, 0)));
        // The new file holds only the new entry...
        const auto root = nlohmann::json::parse(readText(file));
        EXPECT_EQ(root.size(), 1u);
        EXPECT_TRUE(root.contains("2a4c"));
        // ...and the user's old text is still there beside it, byte for byte.
        int aside = 0;
        for (const auto &entry : fs::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            // With a start position of 0, rfind matches at the beginning only, so this is a prefix
            // test. What follows the dash is left open.
            if (name.rfind("camera_configuration.json.unreadable-", 0) == 0) {
                ++aside;
                EXPECT_EQ(readText(entry.path()), text);
            }
        }
        EXPECT_EQ(aside, 1);
    }
}

TEST_F(ConfigFile, FailuresAreReportedAndLeaveTheFileAlone)
{
    {
        // The temporary file cannot be made: the save fails, the old text stays.
        CameraConfigurator store(file.string());
        const std::string before = R"({"05": {}})";
        writeText(file, before);
        // A directory that already has the temporary file's name makes opening that file for
        // writing fail, whatever rights the test runs with.
        fs::create_directory(file.string() + ".tmp");
        EXPECT_FALSE(save(store, 0x05, record(1, 1, false, 0, 0, 0, 0)));
        EXPECT_EQ(readText(file), before);
    }
    {
        // The folder cannot exist because a file has its name.
        fs::create_directories(dir / "blocked");
        writeText(dir / "blocked" / "ktcam_sdk", "not a folder");
        // Building a store must not throw when its folder cannot be made; the trouble shows later,
        // as false from both the read and the save.
        CameraConfigurator store((dir / "blocked" / "ktcam_sdk" / "camera_configuration.json").string());
        CameraConfig c;
        EXPECT_FALSE(store.getCameraConfig(1, &c));
        EXPECT_FALSE(store.saveCameraConfig(1, &c));
    }
    {
        // No data folder at all.
        CameraConfigurator store("");
        CameraConfig c;
        EXPECT_FALSE(store.getCameraConfig(1, &c));
        EXPECT_FALSE(store.saveCameraConfig(1, &c));
    }
}

TEST(ConfigFilePath, FollowsXdgDataHome)
{
    const char *old = std::getenv("XDG_DATA_HOME");
    // The value is copied at once, because setenv and unsetenv may invalidate the string getenv
    // returned. Afterwards the old pointer serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(CameraConfigurator::defaultFilePath(), "/data/home/ktcam_sdk/camera_configuration.json");
    // Without XDG_DATA_HOME the path is built from HOME plus .local/share.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(CameraConfigurator::defaultFilePath(), "/home/u/.local/share/ktcam_sdk/camera_configuration.json");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

// Through the C interface: the region set while streaming is written at
// close and comes back for the next camera of the same model at that size;
// a start at another size drops it and the next close stores that.
TEST(ConfigFileInterface, RegionSurvivesCloseAndIsDroppedForAnotherSize)
{
    const fs::path home = fs::path(testing::TempDir()) / "ktcam_cfg_home";
    fs::remove_all(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1); // before the first capture object of this process
    const std::string caps = R"({"format": "nv12", "width": 320, "height": 240, "fps": [100]},
                                {"format": "nv12", "width": 160, "height": 120, "fps": [100]})";
    ktest::useSimulatedCameras("cfg", ktest::cameras(ktest::camera("Cam", "3e51", "2a4c", caps)));
    const fs::path file = home / "ktcam_sdk" / "camera_configuration.json";
    DeviceInfo info{};
    CameraHandle *h = ktest::openFirst(&info);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(ktcam_close(h), KTCAM_OK);
    EXPECT_FALSE(fs::exists(file)) << "no capture object, no file access";
    // Asked for after the check that no file exists, because building a store creates its file.
    ASSERT_EQ(CameraConfigurator::instance().filePath(), file.string());

    // Runs one open, start, body and close. The file is written at the close, so it may be read
    // only after this returns. An ASSERT that fails in here leaves just the lambda, and the test
    // goes on with the next statement.
    auto session = [&](int w, int hh, auto &&body) {
        CameraHandle *cam = ktest::openFirst();
        ASSERT_NE(cam, nullptr);
        const CaptureContext ctx = ktest::context(info.path, w, hh, KTCAM_CAPTURE_NV12, 100, KTCAM_PIXEL_NV12);
        ASSERT_EQ(ktcam_set_capture_context(cam, &ctx), KTCAM_OK);
        body(cam);
        ASSERT_EQ(ktcam_close(cam), KTCAM_OK);
    };
    session(320, 240, [](CameraHandle *cam) { EXPECT_EQ(ktcam_set_roi_region(cam, 1, 16, 8, 64, 32), KTCAM_OK); });
    auto root = nlohmann::json::parse(readText(file));
    EXPECT_EQ(root.at("2a4c").at("roiRegion"), nlohmann::json::parse(R"({"enable": true, "x": 16, "y": 8, "width": 64, "height": 32})"));
    EXPECT_EQ(root.at("2a4c").at("videoResolution"), nlohmann::json::parse(R"({"width": 320, "height": 240})"));

    // This session sets no region of its own, so the values it reads must come from the file the
    // first session left.
    session(320, 240, [](CameraHandle *cam) {
        int e = 0, x = 0, y = 0, w = 0, hh = 0;
        ASSERT_EQ(ktcam_get_roi_region(cam, &e, &x, &y, &w, &hh), KTCAM_OK);
        EXPECT_EQ(std::vector<int>({e, x, y, w, hh}), std::vector<int>({1, 16, 8, 64, 32}));
    });
    session(160, 120, [](CameraHandle *cam) {
        // Starts at 1, so that the 0 expected below has to come from the call.
        int e = 1, x = 0, y = 0, w = 0, hh = 0;
        ASSERT_EQ(ktcam_get_roi_region(cam, &e, &x, &y, &w, &hh), KTCAM_OK);
        EXPECT_EQ(e, 0);
    });
    root = nlohmann::json::parse(readText(file));
    EXPECT_EQ(root.at("2a4c").at("roiRegion"), nlohmann::json::parse(R"({"enable": false, "x": 0, "y": 0, "width": 0, "height": 0})"));
    // The resolution still reads 320 by 240 after a session at 160 by 120: that session's close
    // stored the cleared region beside the size that was there before.
    EXPECT_EQ(root.at("2a4c").at("videoResolution"), nlohmann::json::parse(R"({"width": 320, "height": 240})"));
}

} // namespace
