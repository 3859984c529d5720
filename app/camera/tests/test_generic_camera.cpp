// GenericCamera on ktcam's simulated camera: the model key, construction,
// each support bit switching its feature and its reads (seen in the
// library's trace log), the fallback without a usable list, zoom
// descriptions from fixture files (good and broken), scene presets, every
// control slot reaching the device, and quick region changes giving one
// write.
//
// The simulated camera answers one fixed support list; this test puts its
// own list in front of the library's ktcam_get_support (the executable's
// definition is the one the program library binds to) and passes every
// other call through to the simulated camera.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <dlfcn.h>

#include <cstring>

#include <functional>
#include <mutex>

#include "camera/CameraMetaTypes.h"
#include "camera/GenericCamera.h"
#include "camera/ScenePresets.h"
#include "ktcam.h"

namespace {

// Guards the globals below. keepLine is handed to the library as a callback and may run on another
// thread than the test.
std::mutex g_mutex;
// While this is false, ktcam_get_support hands the caller the library's own answer. setSupport()
// turns it on and init() turns it off again before each test row.
bool g_overrideSupport = false;
int g_supportResult = KTCAM_OK;
QByteArray g_support;
QStringList g_trace;

void keepLine(int, const char *text)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_trace << QString::fromUtf8(text);
}

// Counts the lines that mention a call, each line once. The comma, the space or the end of the
// line after the name keeps it from matching a longer name that begins the same way.
int traceCount(const QString &name)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    int n = 0;
    for (const QString &line : g_trace)
        if (line.contains(name + ",") || line.endsWith(name) || line.contains(name + " "))
            ++n;
    return n;
}

void clearTrace()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_trace.clear();
}

// Stays in force for every later support request until init() runs or another list is set. With a
// result other than KTCAM_OK the bytes are stored but not handed to the caller.
void setSupport(const QByteArray &bytes, int result = KTCAM_OK)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_overrideSupport = true;
    g_support = bytes;
    g_supportResult = result;
}

// Each pair is byte and bit, as in the row names further down: {{2, 1}, {2, 3}} sets byte 2 to
// 0x02 | 0x08 = 0x0A. The byte index must be below length, which the seven default bytes allow up
// to 6.
QByteArray bits(std::initializer_list<std::pair<int, int>> set, int length = 7)
{
    QByteArray b(length, '\0');
    for (const auto &s : set)
        b[s.first] = static_cast<char>(static_cast<unsigned char>(b[s.first]) | (1u << s.second));
    return b;
}

using InfoCheck = std::function<bool(const CameraInfo &)>;
using SlotCall = std::function<void(GenericCamera *)>;

} // namespace

// Lets a QVariant carry the functions, which addColumn and QFETCH need. The macro has to stand
// outside any namespace, so the unnamed one is closed before it and opened again later.
Q_DECLARE_METATYPE(InfoCheck)
Q_DECLARE_METATYPE(SlotCall)

extern "C" int ktcam_get_support(CameraHandle *h, int *count, void *bytes)
{
    using Real = int (*)(CameraHandle *, int *, void *);
    // RTLD_NEXT continues the symbol search after the executable and so finds the library's
    // function instead of this one. The static keeps the result after the first call.
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "ktcam_get_support"));
    QByteArray support;
    int result = KTCAM_OK;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_overrideSupport)
            return real(h, count, bytes);
        support = g_support;
        result = g_supportResult;
    }
    // The simulated camera still sees the request.
    int ignored = 0;
    // A buffer of its own keeps the camera's answer away from the caller, who is to see the test's
    // list alone.
    unsigned char buffer[255] = {};
    real(h, &ignored, buffer);
    // On a forced failure count and bytes are left as the caller set them, so even a list full of
    // bits has no effect through this path.
    if (result != KTCAM_OK)
        return result;
    *count = support.size();
    // Nothing checks the size of the caller's buffer here, so test lists have to stay short; the
    // longest in this file has seven bytes. An empty list copies nothing and gives count 0.
    std::memcpy(bytes, support.constData(), size_t(support.size()));
    return KTCAM_OK;
}

namespace {

// Makes inner state readable for the checks and lets a test set the unique name without opening a
// device.
class TestableGeneric : public GenericCamera
{
public:
    using GenericCamera::GenericCamera;
    QString jsonName() const { return m_jsonConfig.name(); }
    QString defaultRowSql() const { return m_defaultRowSql; }
    const CaptureCapabilityMap &resolutionMap() const { return m_resolutionMap; }
    const CameraInfo &modelDefaults() const { return m_modelDefaults; }
    int thresholds() const { return m_rangeVersionThreshold + m_minUpgradeVersion + m_modelSuffixVersion; }
    // The timer may not exist yet, so a null pointer counts as not running.
    bool regionTimerActive() const { return m_expRegionTimer && m_expRegionTimer->isActive(); }
    void setUniqueName(const QString &name) { m_uniqueName = name; }
};

// pidText is compared with its case, so it has to be written as in the device path, for example
// pid_2222. An empty result stands for a failed enumeration as well as for no match.
QString simulatedPath(const char *pidText)
{
    DeviceList list{};
    if (ktcam_enum_devices(&list) != KTCAM_OK)
        return QString();
    for (int i = 0; i < list.count; ++i) {
        const QString path = QString::fromLatin1(list.devices[i].path);
        if (path.contains(QLatin1String(pidText)))
            return path;
    }
    return QString();
}

// The folder depends on the application's name and need not exist; initTestCase creates it because
// opening a QFile does not.
QString zoomFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/CameraZoomConfiguration.json";
}

// A failed QVERIFY in here leaves this helper and not the calling test, but it still marks the
// test as failed.
void writeZoomFile(const QByteArray &text)
{
    QFile f(zoomFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

// Each test that needs a device opens its own camera on the test thread, so timers of the camera
// run while the test waits in its event loop. What the tests share is the global support list, the
// trace and the zoom file, which is why the order of setSupport, clearTrace and the call under
// test matters.
class TestGenericCamera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void modelKeys();
    void construction();
    void supportBitsSwitchFeaturesAndReads_data();
    void supportBitsSwitchFeaturesAndReads();
    void onlyCountedBytesCount();
    void fallbackWithoutUsableList();
    void pidFromUniqueName();
    void zoomDescriptions_data();
    void zoomDescriptions();
    void scenePresets();
    void slotsReachTheDevice_data();
    void slotsReachTheDevice();
    void quickRegionChangesGiveOneWrite();
    void allLedsInLevelMode();
    void upgradeFileNames();

private:
    std::unique_ptr<TestableGeneric> openCamera(int pid);
    QString m_path;
};

void TestGenericCamera::initTestCase()
{
    registerCameraMetaTypes();
    qputenv("KTCAM_SIMULATED_CAMERAS", "default");
    QCOMPARE(UvcCamera::initSdk(), KTCAM_OK);
    ktcam_log_set_pattern("%v");
    ktcam_log_set_level(0);
    // The counts rest on this callback. Without it every traceCount would be 0, and the checks
    // that expect no call would pass without proving anything.
    ktcam_log_set_callback(keepLine);
    m_path = simulatedPath("pid_2222");
    QVERIFY(!m_path.isEmpty());
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
}

void TestGenericCamera::cleanupTestCase()
{
    UvcCamera::destroySdk();
}

void TestGenericCamera::init()
{
    // Both leftovers would change the next row: the zoom file gives other segments, the support
    // list other features. The trace is not emptied here, so a test clears it right before the
    // calls it counts.
    QFile::remove(zoomFilePath());
    std::lock_guard<std::mutex> lock(g_mutex);
    g_overrideSupport = false;
}

// The given product id sets the model key, while the device behind it is the simulated one at
// m_path whatever the id is. Returns null when connecting fails, so callers check the pointer
// first.
std::unique_ptr<TestableGeneric> TestGenericCamera::openCamera(int pid)
{
    auto cam = std::make_unique<TestableGeneric>(pid);
    CameraOpenParams params;
    params.usb.uniqueName = m_path;
    if (!cam->connectCamera(params))
        return nullptr;
    return cam;
}

void TestGenericCamera::modelKeys()
{
    // The first of the four hex digits becomes a letter for some series: 1 gives y, 4 gives g, 0
    // gives v. 5, b and f stay as they are. The other three digits are kept in lower case with
    // their zeros, so 0x2005 gives t005.
    const std::pair<int, const char *> cases[] = {{0x1471, "y471"}, {0x4123, "g123"}, {0xB549, "b549"},
                                                  {0x5010, "5010"}, {0x0448, "v448"}, {0x2005, "t005"},
                                                  {0x3572, "h572"}, {0xF00F, "f00f"}};
    for (const auto &c : cases)
        QCOMPARE(GenericCamera::modelKey(c.first), QString::fromLatin1(c.second));
}

void TestGenericCamera::construction()
{
    TestableGeneric keyed(0xB549);
    QCOMPARE(keyed.cameraName(), QStringLiteral("b549"));
    QCOMPARE(keyed.jsonName(), QStringLiteral("b549"));
    // Product id -1 stands for a model that is not known: the name stays empty and the
    // configuration goes under "generic".
    TestableGeneric unknown(-1);
    QCOMPARE(unknown.cameraName(), QString());
    QCOMPARE(unknown.jsonName(), QStringLiteral("generic"));
    QVERIFY(unknown.isSystemSupported());
    QCOMPARE(keyed.thresholds(), 0);
    QVERIFY(keyed.defaultRowSql().startsWith("insert into camera (pid, isnv12,decodeWay,"));
    // The placeholder %1 is still in the text, so the product id is filled in later and not on
    // construction.
    QVERIFY(keyed.defaultRowSql().endsWith(
        "values ('%1',1,1,1,0,56,150,0,0,515,256,400,50,128,50,8,0,0,2,0,6,0,0,'1920x1080',30,1,'1920x1080')"));
    QCOMPARE(int(keyed.resolutionMap().size()), 2);
    // map::at throws when the format is missing, which fails the test instead of adding an empty
    // entry.
    const CaptureCapability &nv12 = keyed.resolutionMap().at(StreamFormatNv12).front();
    QCOMPARE(nv12.fpsList, (std::vector<int>{30, 60}));
    QCOMPARE(nv12.curFps, 60);
    QCOMPARE(keyed.resolutionMap().at(StreamFormatMjpeg).front().curBitrate, 86000);
    const CameraInfo &d = keyed.modelDefaults();
    // These are the defaults before any support list was read. Focus starts as not supported,
    // while drc, ldci and negative start as supported.
    QVERIFY(!d.focus.value.supported);
    QCOMPARE(d.exposure.brightness.defaultValue, 56);
    QCOMPARE(d.exposure.time.max, 333);
    QCOMPARE(d.whiteBalance.mode, int(WbModeManual));
    QCOMPARE(d.whiteBalance.red.max, 4095);
    QCOMPARE(d.whiteBalance.region.x, 500);
    QCOMPARE(d.exposure.region.x, 800);
    QCOMPARE(d.sharpness.max, 15);
    QVERIFY(d.drc.supported && d.ldciSupported && d.negativeSupported);
}

void TestGenericCamera::supportBitsSwitchFeaturesAndReads_data()
{
    QTest::addColumn<QByteArray>("support");
    QTest::addColumn<QString>("read");
    QTest::addColumn<InfoCheck>("flag");

    using F = InfoCheck;
    // Each row gives the list, the library call that must appear in the trace and a condition on
    // the filled info. The condition has to be false for an all-zero list, because the test tries
    // that first.
    const auto row = [](const char *name, QByteArray support, const char *read, F flag) {
        QTest::newRow(name) << support << QString::fromLatin1(read) << flag;
    };
    row("0.0 focus", bits({{0, 0}}), "ktcam_get_focus_win", [](const CameraInfo &i) { return i.focus.value.supported; });
    // Bit 0.0 is set as well because the region belongs to focus. Bit 0.4 selects region form 1
    // and 0.5 form 2, each with its own enable flag and its own read.
    row("0.4 grid focus region", bits({{0, 0}, {0, 4}}), "ktcam_get_focus_region_v2_win",
        [](const CameraInfo &i) { return i.focus.regionVersion == 1 && i.focus.region.enable; });
    row("0.5 rectangle focus region", bits({{0, 0}, {0, 5}}), "ktcam_get_focus_region_v3_win",
        [](const CameraInfo &i) { return i.focus.regionVersion == 2 && i.focus.regionV2.enable; });
    row("0.6 power line", bits({{0, 6}}), "ktcam_get_power_line_frequency_win",
        [](const CameraInfo &i) { return i.powerlineFrequencySupported; });
    // Flip and mirror share one flag, which either bit turns on. The call expected in the trace
    // tells the two rows apart.
    row("0.7 flip", bits({{0, 7}}), "ktcam_get_flip_win", [](const CameraInfo &i) { return i.flipMirrorSupported; });
    row("1.0 mirror", bits({{1, 0}}), "ktcam_get_mirror_win", [](const CameraInfo &i) { return i.flipMirrorSupported; });
    row("1.1 hue", bits({{1, 1}}), "ktcam_get_hue_win", [](const CameraInfo &i) { return i.hue.supported; });
    row("1.2 sharpness", bits({{1, 2}}), "ktcam_get_sharpness_win",
        [](const CameraInfo &i) { return i.sharpness.supported; });
    row("1.3 saturation", bits({{1, 3}}), "ktcam_get_saturation_win",
        [](const CameraInfo &i) { return i.saturation.supported && i.monochromeSupported; });
    row("1.4 contrast", bits({{1, 4}}), "ktcam_get_contrast_win", [](const CameraInfo &i) { return i.contrast.supported; });
    // The zoom bit brings digital zoom too. The single segment is the built-in one, since init()
    // has removed the zoom file.
    row("1.5 zoom", bits({{1, 5}}), "ktcam_get_zoom_win",
        [](const CameraInfo &i) { return i.zoom.supported && i.dzoom.supported && i.zoomSegments.size() == 1; });
    row("2.0 zoom speed", bits({{1, 5}, {2, 0}}), "ktcam_get_zoom_speed_win",
        [](const CameraInfo &i) { return i.zoomSpeed.supported && i.zoomSpeed.max == 2; });
    // Exposure alone must leave the region off; bits 2.5 and 2.6 in the rows below turn it on.
    row("2.1 exposure", bits({{2, 1}}), "ktcam_get_exposure_mode_win",
        [](const CameraInfo &i) { return i.exposure.supported && !i.exposure.region.enable; });
    row("2.2 exposure time", bits({{2, 1}, {2, 2}}), "ktcam_get_exposure_time_win",
        [](const CameraInfo &i) { return i.exposure.supported && i.exposure.time.supported; });
    row("2.3 long exposure", bits({{2, 1}, {2, 3}}), "ktcam_get_long_exposure_time_win",
        [](const CameraInfo &i) { return i.exposure.longTime.supported; });
    row("2.4 gain unit", bits({{2, 1}, {2, 4}}), "ktcam_get_exposure_gain_unit_win",
        [](const CameraInfo &i) { return i.exposure.gainUnitSupported; });
    row("2.5 exposure region", bits({{2, 1}, {2, 5}}), "ktcam_get_auto_exposure_region_win",
        [](const CameraInfo &i) { return i.exposure.region.enable; });
    // Both region bits are set here, and the v2 read is the one that has to appear.
    row("2.6 exposure region v2", bits({{2, 1}, {2, 5}, {2, 6}}), "ktcam_get_auto_exposure_region_v2_win",
        [](const CameraInfo &i) { return i.exposure.region.enable; });
    row("2.7 gamma", bits({{2, 7}}), "ktcam_get_gamma_win", [](const CameraInfo &i) { return i.gamma.supported; });
    row("3.0 white balance", bits({{3, 0}}), "ktcam_get_white_balance_mode_win",
        [](const CameraInfo &i) { return i.whiteBalance.supported && !i.whiteBalance.temperature.supported; });
    row("3.1 temperature", bits({{3, 0}, {3, 1}}), "ktcam_get_white_balance_temperature_win",
        [](const CameraInfo &i) { return i.whiteBalance.temperature.supported; });
    row("3.2 wb region", bits({{3, 0}, {3, 2}}), "ktcam_get_auto_whitebalance_region_win",
        [](const CameraInfo &i) { return i.whiteBalance.region.enable; });
    row("3.3 wb region v2", bits({{3, 0}, {3, 3}}), "ktcam_get_auto_whitebalance_region_v2_win",
        [](const CameraInfo &i) { return i.whiteBalance.region.enable; });
    // This model has no scene preset, so modes 0 and 1 are offered and mode 2 is not.
    row("3.4 scene", bits({{3, 4}}), "ktcam_get_scene_win", [](const CameraInfo &i) {
        return i.sceneSupported && i.sceneModeAvailable[0] && i.sceneModeAvailable[1] && !i.sceneModeAvailable[2];
    });
    row("3.5 drc", bits({{3, 5}}), "ktcam_get_drc_win", [](const CameraInfo &i) { return i.drc.supported; });
    // Bit 3.6 alone gives the plain on/off cac. Together with 6.5, in the last row, the level
    // takes its place and the on/off flag goes off.
    row("3.6 cac", bits({{3, 6}}), "ktcam_get_cac_win",
        [](const CameraInfo &i) { return i.cacSupported && !i.cacLevel.supported; });
    row("3.7 ldci", bits({{3, 7}}), "ktcam_get_ldci_win", [](const CameraInfo &i) { return i.ldciSupported; });
    row("4.1 leds", bits({{4, 1}}), "ktcam_get_e5xx_led_win", [](const CameraInfo &i) { return i.led.supported; });
    row("4.2 defog", bits({{4, 2}}), "ktcam_get_defog_win", [](const CameraInfo &i) { return i.defogSupported; });
    row("4.5 model suffix", bits({{4, 5}}), "ktcam_get_model_suffix_win",
        [](const CameraInfo &i) { return !i.modelSuffix.isEmpty(); });
    row("4.7 gamma mode", bits({{4, 7}}), "ktcam_get_gamma_mode_win",
        [](const CameraInfo &i) { return i.gammaModeSupported; });
    row("5.1 sharpness enhancement", bits({{5, 1}}), "ktcam_get_sharpness_enhancement_win",
        [](const CameraInfo &i) { return i.sharpnessEnhancementSupported; });
    row("5.2 high performance", bits({{5, 2}}), "ktcam_get_high_performance_mode_win",
        [](const CameraInfo &i) { return i.highPerformanceSupported; });
    row("6.0 contrast enhancement", bits({{6, 0}}), "ktcam_get_contrast_enhancement_win",
        [](const CameraInfo &i) { return i.contrastEnhancement.supported; });
    row("6.3 focus speed", bits({{0, 0}, {6, 3}}), "ktcam_get_focus_speed_win",
        [](const CameraInfo &i) { return i.focus.speed.supported; });
    row("6.5 cac level", bits({{3, 6}, {6, 5}}), "ktcam_get_cac_level_win",
        [](const CameraInfo &i) { return i.cacLevel.supported && !i.cacSupported; });
}

void TestGenericCamera::supportBitsSwitchFeaturesAndReads()
{
    QFETCH(QByteArray, support);
    QFETCH(QString, read);
    QFETCH(InfoCheck, flag);
    auto cam = openCamera(0x2222);
    QVERIFY(cam);

    // The zero list has the same length as the real one, so the two runs differ in the bits and in
    // nothing else. It also shows that the feature is not on by default.
    setSupport(QByteArray(support.size(), '\0'));
    // Connecting and earlier fills may have made the same read, so the trace is emptied right
    // before each fill.
    clearTrace();
    CameraInfo off;
    QVERIFY(cam->fillCameraInfo(off));
    QVERIFY2(!flag(off), "feature on without its bit");
    QCOMPARE(traceCount(read), 0);

    setSupport(support);
    clearTrace();
    // A fresh info, so that no flag can be left over from the first run.
    CameraInfo on;
    QVERIFY(cam->fillCameraInfo(on));
    QVERIFY2(flag(on), "feature off with its bit");
    QVERIFY2(traceCount(read) >= 1, qPrintable(read));
    // Always offered, list or not.
    QVERIFY(on.histogramSupported && on.ffcSupported && on.roiRegion.enable && on.negativeSupported);
    QCOMPARE(int(on.histogramBoundaries.size()), 3);
}

void TestGenericCamera::onlyCountedBytesCount()
{
    auto cam = openCamera(0x2222);
    QVERIFY(cam);
    // All bits of bytes 0 to 2 are set and bytes 3 to 6 are not reported. Focus, hue and exposure
    // lie inside the count; white balance (3.0), drc (3.5), leds (4.1) and focus speed (6.3) lie
    // beyond it and must stay off.
    setSupport(QByteArray(3, '\xff'));
    CameraInfo info;
    cam->fillCameraInfo(info);
    QVERIFY(info.exposure.supported && info.hue.supported && info.focus.value.supported);
    QVERIFY(!info.whiteBalance.supported && !info.led.supported && !info.drc.supported && !info.defogSupported);
    QVERIFY(!info.focus.speed.supported && !info.cacLevel.supported && !info.contrastEnhancement.supported);
    // 0.2 clears manual focus and motor centring; 0.5 wins over 0.4.
    QVERIFY(!info.focus.manualSupported && !info.motorCenterSupported);
    QCOMPARE(info.focus.regionVersion, 2);
    // Both exposure region forms: only the second is asked.
    clearTrace();
    cam->fillCameraInfo(info);
    QCOMPARE(traceCount("ktcam_get_auto_exposure_region_win"), 0);
    QVERIFY(traceCount("ktcam_get_auto_exposure_region_v2_win") >= 1);
}

void TestGenericCamera::fallbackWithoutUsableList()
{
    auto cam = openCamera(0x2222);
    QVERIFY(cam);
    // Two ways to have no list: the call fails, or it succeeds with count 0. Both must end in the
    // same state. The camera is shared by both rounds, which the name check after the loop needs.
    for (const int result : {int(KTCAM_FAILED), int(KTCAM_OK)}) {
        setSupport(result == KTCAM_OK ? QByteArray() : bits({{1, 1}, {2, 1}}), result);
        clearTrace();
        CameraInfo info;
        // Set beforehand to show that the fallback clears these flags and does not merely leave
        // them alone.
        info.hue.supported = true;
        info.exposure.supported = true;
        cam->fillCameraInfo(info);
        QVERIFY(!info.hue.supported && !info.exposure.supported && !info.focus.value.supported);
        QVERIFY(!info.sceneSupported && !info.sceneModeAvailable[0]);
        QCOMPARE(info.drc.max, 255);
        // With hue off, its value is not read from the device either.
        QCOMPARE(traceCount("ktcam_get_hue_win"), 0);
        // The suffix threshold is 0: the suffix is read without a list.
        QCOMPARE(traceCount("ktcam_get_model_suffix_win"), 1);
        QVERIFY(info.liveFusionSupported && info.liveStitchingSupported);
    }
    // The suffix follows the key once, however often the fill runs.
    QCOMPARE(cam->cameraName(), QStringLiteral("t222C"));
    // A third fill, after the two in the loop. If the suffix were appended each time, the name
    // would have grown to t222CCC.
    CameraInfo info;
    cam->fillCameraInfo(info);
    QCOMPARE(cam->cameraName(), QStringLiteral("t222C"));
    QVERIFY(info.versionText.endsWith("C 5.6.1"));
}

void TestGenericCamera::pidFromUniqueName()
{
    // With no list and no open device, the fill has just the unique name to take the product id
    // from.
    setSupport(QByteArray(), KTCAM_FAILED);
    // Four hex digits after pid_ are needed, in either case. Two digits, or no pid_ at all, give
    // the fallback 0x1FFF.
    const std::pair<QString, int> cases[] = {{"usb#vid_3e51&PID_E548&mi_00#1", 0xE548},
                                             {"usb#vid_3e51&pid_e5&mi_00#1", 0x1FFF},
                                             {"usb#vid_3e51&mi_00#1", 0x1FFF}};
    for (const auto &c : cases) {
        TestableGeneric cam(-1);
        cam.setUniqueName(c.first);
        CameraInfo info;
        cam.fillCameraInfo(info);
        QCOMPARE(info.pid, c.second);
    }
    // A product id given on construction is kept; no unique name is set here.
    TestableGeneric given(0x2544);
    CameraInfo info;
    given.fillCameraInfo(info);
    QCOMPARE(info.pid, 0x2544);
}

void TestGenericCamera::zoomDescriptions_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("fromJson");
    QTest::addColumn<QList<QList<double>>>("segments"); // lower, upper, start, end, factor

    QTest::newRow("no file") << QByteArray() << false << QList<QList<double>>{};
    // The text breaks off after the key, so parsing fails, and the camera goes on as if there were
    // no file.
    QTest::newRow("not JSON") << QByteArray("{\"t222\": ") << false << QList<QList<double>>{};
    QTest::newRow("other model only") << QByteArray(R"({"b549": {"zoom_config": {"segments": []}}})") << false
                                      << QList<QList<double>>{};
    // A missing list of segments means the built-in segment, while an empty list in the next row
    // is taken as it stands and leaves no segments.
    QTest::newRow("no segments") << QByteArray(R"({"t222": {"zoom_config": {"flags": {}}}})") << false
                                 << QList<QList<double>>{};
    QTest::newRow("empty segments") << QByteArray(R"({"t222": {"zoom_config": {"segments": []}}})") << true
                                    << QList<QList<double>>{};
    // The simulated camera's optical zoom ends at 16 and its digital zoom at
    // 60; 4 positions are borrowed, so the optical range ends at 20.
    QTest::newRow("borrowed, sorted, stable, clipped, offset")
        << QByteArray(R"({"t222": {"zoom_config": {
             "borrow": {"enabled": true, "version": 0, "from": "DZoom", "amount": 4},
             "flags": {"zoom_value_offset": 2},
             "dzoom": {"using_ui_range": true, "ui_max": 28},
             "segments": [
               {"order": 2, "lower": 10, "upper_is_max": true, "factor": 2},
               {"order": 1, "lower": 4, "upper": 10, "factor": 3},
               {"order": 1, "lower": 0, "upper": 4, "factor": 1},
               {"order": 3, "lower": 20, "upper": 30, "factor": 10},
               {"order": 4, "lower": 0, "upper": 2, "factor": 0}]}}})")
        << true << QList<QList<double>>{{4, 10, 0.8, 2.8, 3}, {0, 4, 2.8, 6.8, 1}, {10, 20, 6.8, 11.8, 2}};
}

void TestGenericCamera::zoomDescriptions()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, fromJson);
    QFETCH(QList<QList<double>>, segments);
    // The file is written before the camera is opened and filled, so it is there whenever the
    // camera reads it.
    if (!file.isEmpty())
        writeZoomFile(file);
    auto cam = openCamera(0x2222);
    QVERIFY(cam);
    setSupport(bits({{1, 5}}));
    CameraInfo info;
    cam->fillCameraInfo(info);
    QVERIFY(info.zoom.supported);
    // Without a usable description a single segment covers the whole range up to the largest int,
    // with factor 10.
    if (!fromJson) {
        QCOMPARE(int(info.zoomSegments.size()), 1);
        QCOMPARE(info.zoomSegments[0].upper, 0x7FFFFFFF);
        QCOMPARE(info.zoomSegments[0].factor, 10);
        return;
    }
    // Three of the five entries remain. They are sorted by order, and the two with order 1 keep
    // their places in the file, so 4 to 10 comes before 0 to 4. The entry from 20 to 30 is cut at
    // 20 and has no width left, and the one with factor 0 is dropped.
    QCOMPARE(int(info.zoomSegments.size()), segments.size());
    // Each segment starts at the ratio where the one before it ended and adds its width divided by
    // its factor: 0.8 + 6 / 3 = 2.8, then 2.8 + 4 / 1 = 6.8, then 6.8 + 10 / 2 = 11.8.
    for (int i = 0; i < segments.size(); ++i) {
        const ZoomSegment &s = info.zoomSegments[size_t(i)];
        const QList<double> &e = segments[i];
        QCOMPARE(s.lower, int(e[0]));
        QCOMPARE(s.upper, int(e[1]));
        // The ratios are sums of fractions and need not be exact. qFuzzyCompare compares relative
        // to the values and does not work against 0, but the smallest ratio here is 0.8.
        QVERIFY(qFuzzyCompare(s.startRatio, e[2]));
        QVERIFY(qFuzzyCompare(s.endRatio, e[3]));
        QCOMPARE(s.factor, int(e[4]));
    }
    if (!segments.isEmpty()) {
        QCOMPARE(info.zoomValueOffset, 2.0);
        // The four borrowed positions move from one range to the other: 16 + 4 = 20 for the
        // optical zoom and 60 - 4 = 56 for the digital one.
        QCOMPARE(info.zoom.max, 20);
        QCOMPARE(info.dzoom.max, 56);
        QVERIFY(info.dzoom.uiMapped);
        QCOMPARE(info.dzoom.uiMax, 28);
        QCOMPARE(info.dzoom.uiStep, 1);
    }
}

void TestGenericCamera::scenePresets()
{
    // The key is turned to lower case and a trailing "net" is dropped, so network variants share
    // the preset of the base model. Another ending such as X is not dropped and finds nothing.
    QCOMPARE(normalizeModelKey("B549Net"), QStringLiteral("b549"));
    QVERIFY(hasScenePreset("b549NET"));
    QVERIFY(!hasScenePreset("b549X"));
    QVERIFY(!findScenePreset("t222"));

    CameraInfo base;
    base.drc.defaultValue = 7;
    base.hue.defaultValue = 33;
    base.exposure.brightness.defaultValue = 44;
    // Each case is the mode, whether the b549 preset has it, and the drc default it sets. Modes 0
    // and 4 are not in the preset.
    const std::tuple<int, bool, int> cases[] = {{0, false, 0}, {1, true, 40}, {2, true, 40},
                                                {3, true, 40}, {4, false, 0}, {5, true, 150}};
    for (const auto &[mode, applies, drc] : cases) {
        CameraInfo info;
        // -9 is a mark no preset writes: if it is still there afterwards, the info was not
        // touched. Where a mode applies, drc comes from the preset (40 rather than the base's 7),
        // while hue and brightness come from base.
        info.drc.defaultValue = -9;
        applyScenePreset("b549", info, mode, base);
        QCOMPARE(info.drc.defaultValue, applies ? drc : -9);
        QCOMPARE(info.hue.defaultValue, applies ? 33 : 0);
        QCOMPARE(info.exposure.brightness.defaultValue, applies ? 44 : 0);
    }
    // The modes offered are the same ones that applied above: 1, 2, 3 and 5.
    std::array<bool, 6> available{};
    fillSceneModeAvailability("b549", available);
    QCOMPARE(available, (std::array<bool, 6>{false, true, true, true, false, true}));
    // The mixed pattern would show a reset to all true as well as to all false. A model without a
    // preset must leave the array as it was.
    std::array<bool, 6> untouched{true, false, true, false, true, false};
    fillSceneModeAvailability("t222", untouched);
    QCOMPARE(untouched, (std::array<bool, 6>{true, false, true, false, true, false}));

    // A camera without an entry: biology and industry defaults, nothing else.
    TestableGeneric cam(0x2222);
    CameraInfo info;
    cam.applySceneMode(info, DisplayModeIndustry);
    QCOMPARE(info.exposure.brightness.defaultValue, 50);
    QCOMPARE(info.gamma.defaultValue, 110);
    cam.applySceneMode(info, DisplayModeBiology);
    QCOMPARE(info.sharpness.defaultValue, 0);
    QCOMPARE(info.contrast.defaultValue, 40);
    // This mode has no defaults for such a camera, so the contrast of 40 set by the biology mode
    // has to survive.
    cam.applySceneMode(info, DisplayModeMonocular);
    QCOMPARE(info.contrast.defaultValue, 40);
}

void TestGenericCamera::slotsReachTheDevice_data()
{
    QTest::addColumn<SlotCall>("call");
    QTest::addColumn<QString>("device");

    using C = SlotCall;
    // The name of the library function serves both as row name and as the text searched for in the
    // trace, so a function can have one row.
    const auto row = [](const char *device, C call) { QTest::newRow(device) << call << QString::fromLatin1(device); };
    row("ktcam_set_cac_level_win", [](GenericCamera *c) { c->onSetCACLevel(3); });
    row("ktcam_set_contrast_enhancement_win", [](GenericCamera *c) { c->onSetContrastEnhancementValue(3); });
    row("ktcam_set_defog_win", [](GenericCamera *c) { c->onSetDefogStatus(true); });
    row("ktcam_set_focus_speed_win", [](GenericCamera *c) { c->onSetFocusSpeed(3); });
    row("ktcam_set_zoom_speed_win", [](GenericCamera *c) { c->onSetZoomSpeed(2); });
    // Digital and optical zoom go through the same library call; the row for reading the digital
    // zoom expects ktcam_get_zoom_win in the same way.
    row("ktcam_set_zoom_win", [](GenericCamera *c) { c->onSetDZoomValue(5); });
    // Centring the motor has no call of its own here: it shows up as a write of the focus value.
    row("ktcam_set_focus_win", [](GenericCamera *c) { c->onSetMotorCenter(); });
    row("ktcam_set_exposure_gain_unit_win", [](GenericCamera *c) { c->onSetExpGainUnit(ExposureGainUnitDecibel); });
    row("ktcam_set_long_exposure_time_win", [](GenericCamera *c) { c->onSetLongExpTime(77); });
    row("ktcam_set_sharpness_enhancement_win", [](GenericCamera *c) { c->onSetSharpnessEnhancementStatus(true); });
    row("ktcam_set_high_performance_mode_win", [](GenericCamera *c) { c->onSetHighPerformanceMode(true); });
    row("ktcam_set_focus_mode_win", [](GenericCamera *c) { c->onSetFocusMode(FocusModeAuto, true); });
    row("ktcam_increase_focus_win", [](GenericCamera *c) { c->onSetFocusAdd(); });
    row("ktcam_decrease_focus_win", [](GenericCamera *c) { c->onSetFocusSub(); });
    row("ktcam_set_focus_region_v2_win", [](GenericCamera *c) { c->onSetFocusRegionStatus(false); });
    row("ktcam_set_zoom_relative_win", [](GenericCamera *c) { c->onSetZoomRelativeValue(1); });
    row("ktcam_set_e5xx_led_win", [](GenericCamera *c) { c->onSetLed(0, 60); });
    row("ktcam_set_gamma_mode_win", [](GenericCamera *c) { c->onSetGammaMode(GammaModeCurve, true); });
    row("ktcam_set_scene_win", [](GenericCamera *c) { c->onSetSceneMode(DisplayModeIndustry, true); });
    row("ktcam_get_cac_level_win", [](GenericCamera *c) { c->onGetCACLevel(); });
    row("ktcam_get_contrast_enhancement_win", [](GenericCamera *c) { c->onGetContrastEnhancementValue(); });
    row("ktcam_get_focus_speed_win", [](GenericCamera *c) { c->onGetFocusSpeed(); });
    row("ktcam_get_long_exposure_time_win", [](GenericCamera *c) { c->onGetLongExpTime(); });
    row("ktcam_get_focus_win", [](GenericCamera *c) { c->onGetFocusValue(); });
    row("ktcam_get_zoom_speed_win", [](GenericCamera *c) { c->onGetZoomSpeed(); });
    row("ktcam_get_exposure_gain_unit_win", [](GenericCamera *c) { c->onGetExpGainUnit(); });
    row("ktcam_get_defog_win", [](GenericCamera *c) { c->onGetDefogStatus(); });
    row("ktcam_get_sharpness_enhancement_win", [](GenericCamera *c) { c->onGetSharpnessEnhancementStatus(); });
    row("ktcam_get_high_performance_mode_win", [](GenericCamera *c) { c->onGetHighPerformanceMode(); });
    row("ktcam_get_gamma_mode_win", [](GenericCamera *c) { c->onGetGammaMode(); });
    row("ktcam_get_focus_mode_ex_win", [](GenericCamera *c) { c->onGetFocusMode(); });
    row("ktcam_get_distance_win", [](GenericCamera *c) { c->onGetTofDistance(); });
    row("ktcam_get_zoom_win", [](GenericCamera *c) { c->onGetDZoomValue(); });
    row("ktcam_get_focus_state_win", [](GenericCamera *c) { c->onGetFocusState(); });
    row("ktcam_get_focus_region_v3_win", [](GenericCamera *c) { c->onGetFocusRegionV2(); });
    row("ktcam_get_auto_exposure_region_v2_win", [](GenericCamera *c) { c->onGetExpRegion(); });
    row("ktcam_get_auto_whitebalance_region_v2_win", [](GenericCamera *c) { c->onGetWBRegion(); });
    row("ktcam_get_e5xx_led_win", [](GenericCamera *c) { c->onGetLedInfo(); });
    row("ktcam_get_gamma_bezier_curve_win", [](GenericCamera *c) { c->onGetGammaBezierCurve(); });
    row("ktcam_get_scene_win", [](GenericCamera *c) { c->onGetSceneMode(); });
}

void TestGenericCamera::slotsReachTheDevice()
{
    QFETCH(SlotCall, call);
    QFETCH(QString, device);
    auto cam = openCamera(0x2222);
    QVERIFY(cam);
    // All seven bytes are set, so no slot is held back for lack of a support bit. The few fields
    // that the test needs in a certain state are then set by hand.
    setSupport(QByteArray(7, '\xff'));
    CameraInfo info;
    cam->fillCameraInfo(info);
    // The state every slot works on: the features on, manual modes.
    info.focus.mode = FocusModeManual;
    info.focus.regionVersion = 2;
    info.focus.region.check = true;
    info.exposure.mode = ExposureModeManual;
    info.tofSupported = true;
    info.cacLevel.supported = true;
    info.led.count = 4;
    info.led.levelMode = 1;
    // One entry for each of the four leds: number, level and switched on. The row for onSetLed
    // needs part 0 to be listed.
    info.led.parts = {{0, 10, 1}, {1, 10, 1}, {2, 10, 1}, {3, 10, 1}};
    // Scene and gamma mode start at values other than the ones their rows ask for, so those slots
    // have a real change to write.
    info.sceneModeAvailable = {true, true, false, false, false, false};
    info.sceneMode = DisplayModeBiology;
    info.gammaMode = GammaModeValue;
    cam->setCameraInfo(info);
    clearTrace();
    call(cam.get());
    QVERIFY2(traceCount(device) >= 1, qPrintable(device));

    // Without an open camera nothing reaches a device.
    TestableGeneric closed(0x2222);
    // The closed camera gets the same info, so the missing connection is the one thing that can
    // stop the call.
    closed.setCameraInfo(info);
    clearTrace();
    call(&closed);
    QCOMPARE(traceCount(device), 0);
}

void TestGenericCamera::quickRegionChangesGiveOneWrite()
{
    auto cam = openCamera(0x2222);
    QVERIFY(cam);
    // Exposure region v2, white balance region v2 and the rectangle focus region, each with the
    // bit of its parent feature.
    setSupport(bits({{2, 1}, {2, 6}, {3, 0}, {3, 3}, {0, 0}, {0, 5}}));
    CameraInfo info;
    cam->fillCameraInfo(info);
    // Without rotation the stored region can be compared directly with the numbers passed in.
    info.rotate = 0;
    cam->setCameraInfo(info);
    clearTrace();
    const QString write = "ktcam_set_auto_exposure_region_v2_win";
    // The three calls follow each other without going back to the event loop, so the camera's
    // timer cannot fire in between. That is why the count right after them must still be 0.
    cam->onSetExpRegion(true, true, 10, 10, 100, 100);
    cam->onSetExpRegion(true, true, 20, 20, 100, 100);
    cam->onSetExpRegion(true, true, 30, 40, 50, 60);
    QCOMPARE(traceCount(write), 0);
    QTRY_COMPARE_WITH_TIMEOUT(traceCount(write), 1, 5000);
    // The wait ends at the first write. An idle timer shows that no second write is on its way.
    QVERIFY(!cam->regionTimerActive());
    const CameraControlRegion r = cam->getCameraInfo().exposure.region;
    QCOMPARE(QList<int>({r.x, r.y, r.width, r.height}), QList<int>({30, 40, 50, 60}));
    // The same region again: no timer, no write.
    cam->onSetExpRegion(true, true, 30, 40, 50, 60);
    QVERIFY(!cam->regionTimerActive());

    // Rectangle focus region and gamma curve: one write each as well.
    const QString focusWrite = "ktcam_set_focus_region_v3_win";
    CameraControlRegion focus = cam->getCameraInfo().focus.regionV2;
    // The enclosing copy is sent three times with a new x. One write is expected, and the info
    // must hold the last value, 25.
    for (int x : {5, 15, 25}) {
        focus.check = true;
        focus.x = x;
        cam->onSetFocusRegionV2(focus);
    }
    QTRY_COMPARE_WITH_TIMEOUT(traceCount(focusWrite), 1, 5000);
    QCOMPARE(cam->getCameraInfo().focus.regionV2.x, 25);
}

void TestGenericCamera::allLedsInLevelMode()
{
    auto cam = openCamera(0x2222);
    QVERIFY(cam);
    CameraInfo info = cam->getCameraInfo();
    info.led.supported = true;
    info.led.count = 4;
    info.led.levelMode = 1;
    info.led.parts = {{0, 10, 1}, {1, 10, 1}, {2, 10, 1}, {3, 10, 1}};
    cam->setCameraInfo(info);
    // One value per part. A negative value switches the part off and keeps its level, so part 0
    // stays at 10; 50 switches part 1 on at that level; 0 is taken as a level for part 3.
    cam->onSetAllLed(-1, 50, -1, 0);
    const std::vector<LedPart> parts = cam->getCameraInfo().led.parts;
    QCOMPARE(parts[0].checked, 0);
    QCOMPARE(parts[0].level, 10);
    QCOMPARE(parts[1].checked, 1);
    QCOMPARE(parts[1].level, 50);
    QCOMPARE(parts[2].checked, 0);
    QCOMPARE(parts[3].level, 0);

    // Switched-only mode: one call, negative values as 255.
    info.led.levelMode = 0;
    // Puts back the parts as they were before the first call, now with levelMode 0.
    cam->setCameraInfo(info);
    clearTrace();
    cam->onSetAllLed(-1, 30, -5, 200);
    // All four values go out together, so the call for single leds must not appear.
    QCOMPARE(traceCount("ktcam_set_e5xx_all_led_win"), 1);
    QCOMPARE(traceCount("ktcam_set_e5xx_led_win"), 0);
    // A part that is not listed: nothing.
    clearTrace();
    cam->onSetLed(9, 20);
    // Either led call would count as a write, so both counts are added and have to be 0.
    QCOMPARE(traceCount("ktcam_set_led_win") + traceCount("ktcam_set_e5xx_led_win"), 0);
}

void TestGenericCamera::upgradeFileNames()
{
    // The model key itself is searched for in the name, without regard to case, so a file for b548
    // is refused although it differs in one digit.
    TestableGeneric keyed(0xB549);
    QVERIFY(keyed.checkUpgradeFileName("FW_B549_1.UPDATE"));
    QVERIFY(!keyed.checkUpgradeFileName("fw_b548_1.update"));
    QVERIFY(!keyed.checkUpgradeFileName("fw_b549_1.bin"));
    // Without a product id there is no key to look for, and the ending .update is the one
    // condition left.
    TestableGeneric unknown(-1);
    QVERIFY(unknown.checkUpgradeFileName("anything.update"));
    QVERIFY(!unknown.checkUpgradeFileName("anything.bin"));
}

// A main function with a QCoreApplication, whose event loop drives the camera's timers while a
// test waits. The moc output is included after it because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(TestGenericCamera)
#include "test_generic_camera.moc"
