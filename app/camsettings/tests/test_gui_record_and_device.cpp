// The camera record and the device agree in the running program, on a
// simulated Y471 camera (camera object on the main window's control thread,
// the device read back through a second handle of the camera library): the
// region display boxes show the record from the open, as a scheme saved
// then holds them; the white-balance gains tint the picture from the start although the device
// starts in automatic balance; a value the user sets reaches the device
// whatever a stale record says; a scheme moved away from in every value
// and applied again restores the record and the device, in the same run
// and after a restart; a generic camera
// whose support list lacks the exposure-time bit keeps its exposure time in
// a scheme; a camera opened after its device changed behind the program's
// back shows the device's values; a region colour the user chooses is
// shown, kept in the panel's and the camera's record and stored as the
// region's drawing colour, and a cancelled choice changes nothing.
#include "mainwindow/MainWindow2.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/CameraScheme.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "ktcam.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/CameraSettle.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/PictureMeter.h"
#include "testsupport/ProgramTestState.h"
#include "testsupport/SchemeRoundTrip.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;
constexpr int kChangeTimeoutMs = 15000;

// The Y471 starts with automatic white balance and exposure.
const char *const kCameras = R"({"cameras": [
  {"name": "Y471 Microscope Camera", "vid": "3e51", "pid": "1471", "port": "3-4", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

using Getter = int (*)(CameraHandle *, int *);

// The device's own state, through a handle of the test's own.
class DeviceReader
{
public:
    explicit DeviceReader(const QString &path)
    {
        if (ktcam_open(path.toUtf8().constData(), &m_handle) != KTCAM_OK)
            m_handle = nullptr;
    }
    ~DeviceReader()
    {
        if (m_handle)
            ktcam_close(m_handle);
    }
    CameraHandle *handle() const { return m_handle; }
    // -12345 when the device does not answer.
    int get(Getter getter) const
    {
        int value = -12345;
        if (!m_handle || getter(m_handle, &value) != KTCAM_OK)
            return -12345;
        return value;
    }
    // The scheme keys the device holds, as the scheme writes them.
    QJsonObject scheme() const
    {
        const auto mode = [this](Getter g) { return get(g) == 1 ? 1 : 2; };
        const auto on = [this](Getter g) { return get(g) == 1; };
        QJsonObject s{{"ExposureMode", mode(ktcam_get_exposure_mode)},
                      {"ExposureCompensation", get(ktcam_get_exposure_compensation)},
                      {"ExposureGain", get(ktcam_get_exposure_gain)},
                      {"ExposureTime", get(ktcam_get_exposure_time)},
                      {"WhiteBalanceMode", mode(ktcam_get_white_balance_mode)},
                      {"WhiteBalanceRed", get(ktcam_get_white_balance_component_red)},
                      {"WhiteBalanceGreen", get(ktcam_get_white_balance_component_green)},
                      {"WhiteBalanceBlue", get(ktcam_get_white_balance_component_blue)},
                      {"Hue", get(ktcam_get_hue)},
                      {"Saturation", get(ktcam_get_saturation)},
                      {"Monochrome", get(ktcam_get_saturation) == 0},
                      {"Contrast", get(ktcam_get_contrast)},
                      {"Sharpness", get(ktcam_get_sharpness)},
                      {"HdrValue", get(ktcam_get_gamma)},
                      {"DRC", get(ktcam_get_drc)},
                      {"FlipHor", on(ktcam_get_mirror)},
                      {"FlipVer", on(ktcam_get_flip)},
                      {"PowerlineFrequency", on(ktcam_get_power_line_frequency)},
                      {"CAC", on(ktcam_get_cac)},
                      {"LDCI", on(ktcam_get_ldci)}};
        unsigned char bytes[50] = {};
        int count = 0;
        QJsonArray points;
        if (m_handle && ktcam_get_gamma_bezier_curve(m_handle, bytes, 25, &count) == KTCAM_OK)
            for (int i = 0; i < std::min(count, 25); ++i)
                points.append(QJsonObject{{"X", double(bytes[2 * i])}, {"Y", double(bytes[2 * i + 1])}});
        s.insert("Gamma", QJsonObject{{"Mode", get(ktcam_get_gamma_mode) != 0 ? 1 : 0}, {"Points", points}});
        return s;
    }

private:
    CameraHandle *m_handle = nullptr;
};

// One value as the device holds it and as the record says it; a switch's
// value kOther is the state the record does not hold.
constexpr int kOther = -1;
struct DeviceValue
{
    const char *name;
    int (*set)(CameraHandle *, int);
    Getter get;
    int value;
    int (*record)(const CameraInfo &);
};
using DeviceValueList = QVector<DeviceValue>;

using DeviceEdit = std::function<void(CameraHandle *)>;
using RecordEdit = std::function<void(CameraInfo &)>;
using UserSet = std::function<void(BaseCamera *)>;

} // namespace

Q_DECLARE_METATYPE(DeviceEdit)
Q_DECLARE_METATYPE(RecordEdit)
Q_DECLARE_METATYPE(UserSet)
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(DeviceValueList)

class RecordAndDeviceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void regionDisplayBoxesShowTheRecordAtOpen();
    void whiteBalanceGainsTintThePictureFromTheStart();
    void userSettingsReachTheDevice_data();
    void userSettingsReachTheDevice();
    void schemeRoundTripRestoresRecordAndDevice();
    void genericCameraSchemeKeepsTheExposureTime();
    void recordReadsTheDeviceAtOpen_data();
    void recordReadsTheDeviceAtOpen();
    void regionColourChoices();

private:
    // A new main window on the cameras of this declaration, with the first open.
    bool startWindow(const QString &file, const char *cameras);
    CamSettings *panel() const { return m_window->form()->devicePage_widget; }
    BaseCamera *camera() const { return panel()->camera().data(); }
    // Every call queued to the camera before this one has run, and the
    // panel took the camera's answers to them.
    void settle()
    {
        settleCamera([this] { return camera(); });
    }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow2> m_window;
    std::unique_ptr<DeviceReader> m_device;
    PictureMeter m_meter;
};

void RecordAndDeviceTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useEnglishTextsAndDataFolder());
    offerEveryDisplayOption();
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("cameras.json")), kCameras));
    m_window = std::make_unique<MainWindow2>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->cameraPlayThread() && m_window->cameraPlayThread()->isRunning(),
                             kOpenTimeoutMs);
    connect(m_window->cameraPlayThread().data(), &CameraPlayThread::putVideoFrame, &m_meter,
            [this](VideoFrame frame, int) { m_meter.measure(frame); });
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.frames() > 3, kOpenTimeoutMs);
    QVERIFY(camera());
    QCOMPARE(camera()->getCameraInfo().pid, 0x1471);
    m_device = std::make_unique<DeviceReader>(camera()->getUniqueName());
    QVERIFY2(m_device->handle(), qPrintable(camera()->getUniqueName()));
}

void RecordAndDeviceTest::cleanupTestCase()
{
    m_device.reset();
    m_window.reset();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

void RecordAndDeviceTest::regionDisplayBoxesShowTheRecordAtOpen()
{
    // The camera's regions start on the whole picture and drawn; the
    // radio buttons of the whole picture were already checked, so only the
    // record can show the boxes' state.
    settle();
    const CameraInfo info = camera()->getCameraInfo();
    const QJsonObject scheme = schemeFromCameraInfo(info);
    const struct
    {
        const CameraControlRegion &region;
        const char *box, *colour, *key;
    } rows[] = {{info.exposure.region, "displayExpRegion_checkBox", "localExpColor_tBtn", "ExposureDisplayRegion"},
                {info.whiteBalance.region, "displaylWBRegion_checkBox", "localWBColor_tBtn", "WhiteBalanceDisplayRegion"}};
    int shown = 0;
    for (const auto &row : rows) {
        if (!row.region.enable)
            continue;
        ++shown;
        auto *box = panel()->form()->get<QAbstractButton>(row.box);
        QCOMPARE(box->isChecked(), row.region.displayRegion);
        QCOMPARE(panel()->form()->widget(QLatin1String(row.colour))->isHidden(), !row.region.displayRegion);
        QCOMPARE(scheme.value(QLatin1String(row.key)).toBool(), box->isChecked());
    }
    QVERIFY(shown > 0);
    QVERIFY(info.exposure.region.displayRegion || info.whiteBalance.region.displayRegion);
}

void RecordAndDeviceTest::whiteBalanceGainsTintThePictureFromTheStart()
{
    // The Y cameras balance by hand only: the panel offers the gains and no
    // mode, so the device must be in manual balance for them to count.
    settle();
    QCOMPARE(camera()->getCameraInfo().whiteBalance.mode, WbModeManual);
    QCOMPARE(m_device->get(ktcam_get_white_balance_mode), 0);
    auto *red = panel()->form()->get<QSlider>("wBRed_horizontalSlider");
    QVERIFY(red->isEnabled());
    const int mark = m_meter.frames();
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.frames() > mark + 5, kChangeTimeoutMs);
    const Picture before = m_meter.last();
    red->setValue(red->maximum());
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([&](const Picture &p) { return p.v() > before.v() + 20; }),
                             kChangeTimeoutMs);
    QCOMPARE(m_device->get(ktcam_get_white_balance_component_red), red->value());
}

void RecordAndDeviceTest::userSettingsReachTheDevice_data()
{
    QTest::addColumn<DeviceEdit>("device");
    QTest::addColumn<RecordEdit>("record");
    QTest::addColumn<UserSet>("set");
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<int>("expected");

    // The device differs from the record (a record filled from the settings
    // database, say): the user's setting wins on the device.
    QTest::newRow("white-balance mode: record manual, device automatic")
        << DeviceEdit([](CameraHandle *h) { ktcam_set_white_balance_mode(h, 1); })
        << RecordEdit([](CameraInfo &i) { i.whiteBalance.mode = WbModeManual; })
        << UserSet([](BaseCamera *c) { c->onSetWbMode(WbModeManual, false); }) << Getter(ktcam_get_white_balance_mode)
        << 0;
    QTest::newRow("exposure mode: record manual, device automatic")
        << DeviceEdit([](CameraHandle *h) { ktcam_set_exposure_mode(h, 1); })
        << RecordEdit([](CameraInfo &i) { i.exposure.mode = ExposureModeManual; })
        << UserSet([](BaseCamera *c) { c->onSetExpMode(ExposureModeManual, false); }) << Getter(ktcam_get_exposure_mode)
        << 0;
    QTest::newRow("exposure mode: record automatic, device manual")
        << DeviceEdit([](CameraHandle *h) { ktcam_set_exposure_mode(h, 0); })
        << RecordEdit([](CameraInfo &i) { i.exposure.mode = ExposureModeAuto; })
        << UserSet([](BaseCamera *c) { c->onSetExpMode(ExposureModeAuto, false); }) << Getter(ktcam_get_exposure_mode)
        << 1;
    QTest::newRow("hue equal to the stale record")
        << DeviceEdit([](CameraHandle *h) { ktcam_set_hue(h, 20); })
        << RecordEdit([](CameraInfo &i) { i.hue.value = 70; })
        << UserSet([](BaseCamera *c) { c->onSetHueValue(70); }) << Getter(ktcam_get_hue) << 70;
    QTest::newRow("red gain equal to the stale record")
        << DeviceEdit([](CameraHandle *h) {
               ktcam_set_white_balance_mode(h, 0);
               ktcam_set_white_balance_component_red(h, 300);
           })
        << RecordEdit([](CameraInfo &i) {
               i.whiteBalance.mode = WbModeManual;
               i.whiteBalance.red.value = 900;
           })
        << UserSet([](BaseCamera *c) { c->onSetWbRedValue(900); }) << Getter(ktcam_get_white_balance_component_red)
        << 900;
    QTest::newRow("mirror equal to the stale record")
        << DeviceEdit([](CameraHandle *h) { ktcam_set_mirror(h, 0); })
        << RecordEdit([](CameraInfo &i) { i.mirror = true; })
        << UserSet([](BaseCamera *c) { c->onSetMirrorStatus(true); }) << Getter(ktcam_get_mirror) << 1;
}

void RecordAndDeviceTest::userSettingsReachTheDevice()
{
    QFETCH(DeviceEdit, device);
    QFETCH(RecordEdit, record);
    QFETCH(UserSet, set);
    QFETCH(Getter, getter);
    QFETCH(int, expected);
    settle();
    device(m_device->handle());
    QVERIFY(m_device->get(getter) != expected);
    CameraInfo stale = camera()->getCameraInfo();
    record(stale);
    // As the panel hands the camera a record; the setting follows on the
    // camera's thread.
    camera()->setCameraInfo(stale);
    BaseCamera *c = camera();
    QMetaObject::invokeMethod(
        c, [c, set] { set(c); }, Qt::BlockingQueuedConnection);
    QCOMPARE(m_device->get(getter), expected);
}

void RecordAndDeviceTest::schemeRoundTripRestoresRecordAndDevice()
{
    using namespace schemetest;
    settle();
    const auto recordScheme = [this] { return schemeFromCameraInfo(camera()->getCameraInfo()); };
    // The camera as it is, and a scheme that differs from it in every value.
    const QJsonObject original = recordScheme();
    const QJsonObject away = movedAway(original, camera()->getCameraInfo());
    const QStringList moved = differing(original, away);
    QVERIFY2(moved.size() >= 40, qPrintable(moved.join(QLatin1Char(','))));

    const auto reaches = [this, &recordScheme](const QString &name, const QJsonObject &scheme) {
        applyAndWaitForRecord(panel(), name, scheme, recordScheme, [this] { settle(); }, kChangeTimeoutMs);
        if (QTest::currentTestFailed())
            return;
        // The device holds what the scheme holds (the curve is written a
        // moment later).
        const auto device = [this, &scheme] {
            QJsonObject held = m_device->scheme();
            // In automatic balance the device reports the gains it balanced
            // with, not the ones it keeps for manual balance.
            if (scheme.value(QStringLiteral("WhiteBalanceMode")).toInt() == WbModeAuto)
                for (const char *key : {"WhiteBalanceRed", "WhiteBalanceGreen", "WhiteBalanceBlue"})
                    held.remove(QLatin1String(key));
            return held;
        };
        waitForDevice(name, scheme, device, kChangeTimeoutMs);
    };
    reaches(QStringLiteral("Away"), away);
    if (QTest::currentTestFailed())
        return;
    reaches(QStringLiteral("Back"), original);
    QVERIFY(panel()->sendValue());
    if (QTest::currentTestFailed())
        return;

    // After a restart the stored schemes reach the device again.
    QVERIFY(startWindow(QStringLiteral("cameras.json"), kCameras));
    settle();
    m_device = std::make_unique<DeviceReader>(camera()->getUniqueName());
    QVERIFY(m_device->handle());
    reaches(QStringLiteral("Away"), away);
    if (QTest::currentTestFailed())
        return;
    reaches(QStringLiteral("Back"), original);
}

void RecordAndDeviceTest::genericCameraSchemeKeepsTheExposureTime()
{
    // A generic camera offering exposure (support byte 2, bit 1) without its
    // exposure-time bit: the panel still shows and sets the time.
    m_device.reset();
    m_window.reset();
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("generic.json")), R"({"cameras": [
  {"name": "generic", "vid": "3e51", "pid": "2202", "port": "5-6", "mjpegSubsampling": "420",
   "support": [0, 0, 2, 0],
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})"));
    m_window = std::make_unique<MainWindow2>();
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->cameraPlayThread() && m_window->cameraPlayThread()->isRunning(),
                             kOpenTimeoutMs);
    QVERIFY(camera());
    settle();
    const CameraInfo info = camera()->getCameraInfo();
    QVERIFY(info.exposure.supported);
    QVERIFY(!info.exposure.time.supported);
    m_device = std::make_unique<DeviceReader>(camera()->getUniqueName());
    QVERIFY(m_device->handle());

    auto *shutter = panel()->form()->get<QDoubleSpinBox>("shutter_doubleSpinBox");
    panel()->form()->get<QAbstractButton>("expManual_rBtn")->setChecked(true);
    const auto setTime = [&](int time) {
        shutter->setValue(time * info.exposure.timeConvertRatio);
        settle();
    };
    const int kept = info.exposure.time.min + (info.exposure.time.max - info.exposure.time.min) / 3;
    setTime(kept);
    const int saved = camera()->getCameraInfo().exposure.time.value;
    QVERIFY(saved != info.exposure.time.max);
    QCOMPARE(m_device->get(ktcam_get_exposure_time), saved);
    panel()->saveCurrentScheme(QStringLiteral("Timed"));
    const QJsonObject scheme =
        SettingIni::instance()->getConfigurationScheme(panel()->schemeCameraKey(), QStringLiteral("Timed"));
    QCOMPARE(scheme.value(QStringLiteral("ExposureTime")).toInt(-1), saved);

    setTime(info.exposure.time.max);
    QCOMPARE(camera()->getCameraInfo().exposure.time.value, info.exposure.time.max);
    schemetest::apply(panel(), QStringLiteral("Timed"), scheme);
    QTRY_COMPARE_WITH_TIMEOUT(camera()->getCameraInfo().exposure.time.value, saved, kChangeTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_device->get(ktcam_get_exposure_time), saved, kChangeTimeoutMs);
}

bool RecordAndDeviceTest::startWindow(const QString &file, const char *cameras)
{
    m_device.reset();
    m_window.reset();
    if (!useSimulatedCameras(m_dir.filePath(file), cameras))
        return false;
    m_window = std::make_unique<MainWindow2>();
    m_window->show();
    // Opened from the list as a user does (the program opens no D874 by
    // itself); a click during the automatic opening's delay opens it once.
    if (!QTest::qWaitFor([this] { return panel()->cameraComboBox()->count() > 0; }, kOpenTimeoutMs))
        return false;
    panel()->cameraOpenButton()->click();
    return QTest::qWaitFor(
               [this] { return m_window->cameraPlayThread() && m_window->cameraPlayThread()->isRunning(); },
               kOpenTimeoutMs) &&
           camera();
}

void RecordAndDeviceTest::recordReadsTheDeviceAtOpen_data()
{
    QTest::addColumn<QString>("cameras");
    QTest::addColumn<DeviceValueList>("values");
    const DeviceValue exposureMode{"exposure mode", ktcam_set_exposure_mode, ktcam_get_exposure_mode, kOther,
                                     [](const CameraInfo &i) { return i.exposure.mode == ExposureModeAuto ? 1 : 0; }};
    const DeviceValue hue{"hue", ktcam_set_hue, ktcam_get_hue, 37, [](const CameraInfo &i) { return i.hue.value; }};
    const DeviceValue saturation{"saturation", ktcam_set_saturation, ktcam_get_saturation, 21,
                                 [](const CameraInfo &i) { return i.saturation.value; }};
    const DeviceValue contrast{"contrast", ktcam_set_contrast, ktcam_get_contrast, 73,
                               [](const CameraInfo &i) { return i.contrast.value; }};
    const DeviceValue sharpness{"sharpness", ktcam_set_sharpness, ktcam_get_sharpness, 7,
                                [](const CameraInfo &i) { return i.sharpness.value; }};
    const DeviceValue gain{"gain", ktcam_set_exposure_gain, ktcam_get_exposure_gain, 42,
                           [](const CameraInfo &i) { return i.exposure.gain.value; }};
    const DeviceValue mirror{"mirror", ktcam_set_mirror, ktcam_get_mirror, 1,
                             [](const CameraInfo &i) { return int(i.mirror); }};
    QTest::newRow("Y471") << QString::fromLatin1(kCameras)
                          << DeviceValueList{exposureMode, gain, hue, saturation, contrast, mirror};
    QTest::newRow("E544") << QStringLiteral(R"({"cameras": [
  {"name": "E544 Microscope Camera", "vid": "3e51", "pid": "e544", "port": "2-1.4", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})")
                          << DeviceValueList{exposureMode, hue, saturation, sharpness, mirror};
    // A model whose own fill reads no value.
    QTest::newRow("D874") << QStringLiteral(R"({"cameras": [
  {"name": "D874", "vid": "04b4", "pid": "00f9", "port": "9-9", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})")
                          << DeviceValueList{hue, saturation, contrast, mirror};
    QTest::newRow("generic") << QStringLiteral(R"({"cameras": [
  {"name": "generic", "vid": "3e51", "pid": "2203", "port": "5-7", "mjpegSubsampling": "420",
   "support": [0, 30, 2, 0],
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})")
                             << DeviceValueList{exposureMode, hue, saturation, contrast, sharpness};
}

void RecordAndDeviceTest::recordReadsTheDeviceAtOpen()
{
    QFETCH(QString, cameras);
    QFETCH(DeviceValueList, values);
    // A set of its own: the simulated devices start afresh.
    const QString file = QStringLiteral("readback-%1.json").arg(QLatin1String(QTest::currentDataTag()));
    const QByteArray declaration = cameras.toUtf8();
    QVERIFY(startWindow(file, declaration.constData()));
    settle();
    const QString device = camera()->getUniqueName();
    const CameraInfo before = camera()->getCameraInfo();
    for (DeviceValue &v : values) {
        if (v.value == kOther)
            v.value = 1 - v.record(before);
        QVERIFY2(v.record(before) != v.value, v.name); // the record will be stale
    }
    // The program ends (its record goes to the settings database), and the
    // device changes while it is away.
    m_window.reset();
    {
        DeviceReader reader(device);
        QVERIFY2(reader.handle(), qPrintable(device));
        for (const DeviceValue &v : values) {
            QCOMPARE(v.set(reader.handle(), v.value), int(KTCAM_OK));
            QCOMPARE(reader.get(v.get), v.value);
        }
    }
    QVERIFY(startWindow(file, declaration.constData()));
    settle();
    m_device = std::make_unique<DeviceReader>(device);
    QVERIFY(m_device->handle());
    const CameraInfo after = camera()->getCameraInfo();
    QStringList wrong;
    for (const DeviceValue &v : values)
        if (v.record(after) != v.value || m_device->get(v.get) != v.value)
            wrong << QStringLiteral("%1: record %2, device %3, set %4")
                         .arg(QLatin1String(v.name))
                         .arg(v.record(after))
                         .arg(m_device->get(v.get))
                         .arg(v.value);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    // The panel shows the device's exposure mode.
    for (const DeviceValue &v : values)
        if (v.get == ktcam_get_exposure_mode)
            QCOMPARE(panel()->form()->get<QAbstractButton>("expManual_rBtn")->isChecked(), v.value == 0);
}

void RecordAndDeviceTest::regionColourChoices()
{
    settle();
    const int focusVersion = panel()->focusRegionVersion();
    const struct
    {
        const char *button;
        DrawProperty key;
        std::function<QColor(const CameraInfo &)> colour;
    } rows[] = {
        {"localExpColor_tBtn", DrawProperty::LocalExpColor, [](const CameraInfo &i) { return i.exposure.region.color; }},
        {"localWBColor_tBtn", DrawProperty::LocalWBColor, [](const CameraInfo &i) { return i.whiteBalance.region.color; }},
        {"localBBColor_tBtn", DrawProperty::LocalBBColor, [](const CameraInfo &i) { return i.blackBalance.region.color; }},
        {"localFocusColor_tBtn", DrawProperty::LocalFocusColor,
         [focusVersion](const CameraInfo &i) {
             return focusVersion == 1 ? i.focus.region.color : i.focus.regionV2.color;
         }},
    };
    // The records the view draws from, beside the panel's copy of the camera's.
    const auto drawn = [this](const char *button) {
        const QByteArray name(button);
        if (name == "localExpColor_tBtn")
            return panel()->expRegion().color;
        if (name == "localWBColor_tBtn")
            return panel()->wbRegion().color;
        if (name == "localFocusColor_tBtn" && panel()->focusRegionVersion() == 2)
            return panel()->focusRegionV2().color;
        return QColor();
    };
    int hue = 0;
    for (const auto &row : rows) {
        auto *button = panel()->form()->get<QAbstractButton>(row.button);
        QVERIFY2(button, row.button);
        const QColor chosen = QColor::fromHsv(hue += 70, 200, 180);
        {
            ModalAnswers answers;
            answers.add(&QColorDialog::staticMetaObject, [chosen](QWidget *w) {
                auto *dialog = static_cast<QColorDialog *>(w);
                dialog->setCurrentColor(chosen);
                dialog->accept();
            });
            button->click();
            QCOMPARE(answers.pending(), 0);
            QCOMPARE(answers.unexpected(), 0);
        }
        settle();
        QCOMPARE(button->styleSheet(), QStringLiteral("background-color: rgb(%1,%2,%3)")
                                           .arg(chosen.red())
                                           .arg(chosen.green())
                                           .arg(chosen.blue()));
        QVariant stored;
        QVERIFY(SettingIni::instance()->getDrawProperty(row.key, stored));
        QCOMPARE(stored.value<QColor>().rgba(), chosen.rgba());
        if (row.key != DrawProperty::LocalFocusColor || focusVersion == 1 || focusVersion == 2) {
            QCOMPARE(row.colour(camera()->getCameraInfo()).rgba(), chosen.rgba());
            QCOMPARE(row.colour(panel()->cameraInfo()).rgba(), chosen.rgba());
            const QColor view = drawn(row.button);
            if (view.isValid())
                QCOMPARE(view.rgba(), chosen.rgba());
        }

        // Cancelled: the button, the store and both records as they were.
        const QString style = button->styleSheet();
        {
            ModalAnswers answers;
            answers.add(&QColorDialog::staticMetaObject, [](QWidget *w) {
                auto *dialog = static_cast<QColorDialog *>(w);
                dialog->setCurrentColor(Qt::black);
                dialog->reject();
            });
            button->click();
            QCOMPARE(answers.pending(), 0);
        }
        settle();
        QCOMPARE(button->styleSheet(), style);
        QVERIFY(SettingIni::instance()->getDrawProperty(row.key, stored));
        QCOMPARE(stored.value<QColor>().rgba(), chosen.rgba());
        if (row.key != DrawProperty::LocalFocusColor || focusVersion == 1 || focusVersion == 2)
            QCOMPARE(row.colour(camera()->getCameraInfo()).rgba(), chosen.rgba());
    }
}

QTEST_MAIN(RecordAndDeviceTest)
#include "test_gui_record_and_device.moc"
