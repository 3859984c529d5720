// The camera settings panel on simulated network cameras of both command
// generations, in the running program: exposure and gain, white balance,
// saturation, hue, contrast, mirror, flip and rotation change the live
// picture, and the resolution and frame rate chosen reach the camera's
// stream; a scheme moved away from in every value and applied again
// restores the camera's record and state; a scheme's LED levels and focus
// reach a camera with a ring light and a focus motor, in the same run and
// after a restart, without the device's focus speed overwritten and with
// no request passing through an exposure or balance mode nobody chose; a
// firmware upgrade ends on the
// camera's verdict. The simulated cameras run in this process, so the test
// reads the state each one was left in.
#include "mainwindow/MainWindow2.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

#include "SimCameraSet.h"
#include "SimDefaultState.h"
#include "SimNetCamera.h"
#include "camera/FirmwareFile.h"
#include "camera/NetCamera.h"
#include "camera/NewNetCamera.h"
#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "dialogs/RoundButton.h"
#include "dialogs/UpgradeDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "frame/I420BufferInterface.h"
#include "frame/VideoFrame.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/CameraSettle.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/NetworkCameraRun.h"
#include "testsupport/PictureMeter.h"
#include "testsupport/SchemeRoundTrip.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;
constexpr int kChangeTimeoutMs = 15000;

} // namespace

class PanelNetworkCamerasTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void controlsChangeThePicture_data();
    void controlsChangeThePicture();
    void schemeRoundTrip_data();
    void schemeRoundTrip();
    void schemeLedsAndFocusReachTheDevice();
    void openSendsEachImageValueOnce();
    void upgradeEndsOnTheCameraVerdict_data();
    void upgradeEndsOnTheCameraVerdict();

private:
    // Opens the camera of m_cameras[camera] from the panel's list.
    void openCamera(int camera);
    QWidget *control(const char *name) const
    {
        return m_window->form()->devicePage_widget->form()->widget(QLatin1String(name));
    }
    template <typename T>
    T *get(const char *name) const
    {
        T *widget = qobject_cast<T *>(control(name));
        if (!widget)
            qWarning("no control %s", name);
        return widget;
    }
    bool unfold(const char *button, const char *section) const
    {
        if (control(button)->isHidden())
            return false;
        if (control(section)->isHidden())
            get<QAbstractButton>(button)->click();
        return !control(section)->isHidden();
    }

    QTemporaryDir m_dir;
    netsim::SimCameraSet m_cameras;
    std::unique_ptr<MainWindow2> m_window;
};

void PanelNetworkCamerasTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // No USB camera; discovery on a port of this test's own, quickly.
    const int port = prepareNetworkCameraRun(m_dir.filePath(QStringLiteral("usb.json")), R"({"cameras": []})");
    QVERIFY(port > 0);
    netsim::SimCameraSetSpec set;
    set.discoveryPort = port;
    struct Spec
    {
        const char *ip, *model;
        int generation;
    };
    // The third: a ring light and a focus motor.
    for (const Spec &spec :
         {Spec{"127.0.0.2", "QE971_IPC", 1}, Spec{"127.0.0.6", "E548_IPC", 2}, Spec{"127.0.0.7", "E548_IPC", 3}}) {
        netsim::SimCameraConfig config =
            networkCameraConfig(spec.ip, spec.model, spec.generation == 3 ? 2 : spec.generation);
        if (spec.generation == 3)
            config.state = netsim::ledMotorCameraState(spec.model);
        set.cameras.push_back(config);
    }
    std::string error;
    QVERIFY2(m_cameras.start(set, error), error.c_str());
    m_window = std::make_unique<MainWindow2>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void PanelNetworkCamerasTest::openCamera(int camera)
{
    netsim::SimNetCamera *sim = m_cameras.cameras()[size_t(camera)].get();
    const QString address = QString::fromStdString(sim->ip());
    CamSettings *panel = m_window->form()->devicePage_widget;
    QComboBox *list = panel->cameraComboBox();
    int row = -1;
    QTRY_VERIFY_WITH_TIMEOUT((row = [&] {
                                 for (int i = 0; i < list->count(); ++i)
                                     if (list->itemData(i).value<CameraSearcher::SearchInfo>().uniqueName == address)
                                         return i;
                                 return -1;
                             }()) >= 0,
                             kOpenTimeoutMs);
    list->setCurrentIndex(row);
    if (!panel->openedCameras().contains(address))
        panel->cameraOpenButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(panel->openedCameras().contains(address) && m_window->cameraPlayThread() &&
                                 m_window->cameraPlayThread()->isRunning(),
                             kOpenTimeoutMs);
}

void PanelNetworkCamerasTest::cleanupTestCase()
{
    m_window.reset();
    m_cameras.stop();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

void PanelNetworkCamerasTest::controlsChangeThePicture_data()
{
    QTest::addColumn<int>("camera");
    QTest::newRow("first generation") << 0;
    QTest::newRow("second generation") << 1;
}

void PanelNetworkCamerasTest::controlsChangeThePicture()
{
    QFETCH(int, camera);
    netsim::SimNetCamera *sim = m_cameras.cameras()[size_t(camera)].get();
    openCamera(camera);
    if (QTest::currentTestFailed())
        return;
    CamSettings *panel = m_window->form()->devicePage_widget;
    QCOMPARE(bool(qobject_cast<NewNetCamera *>(panel->camera().data())), camera == 1);
    QVERIFY(qobject_cast<NetCamera *>(panel->camera().data()));
    PictureMeter meter;
    connect(m_window->cameraPlayThread().data(), &CameraPlayThread::putVideoFrame, &meter,
            [&meter](VideoFrame frame, int) { meter.measure(frame); });
    QTRY_VERIFY_WITH_TIMEOUT(meter.frames() > 3, kOpenTimeoutMs);
    // The pictures are measured at 1280 x 720: the camera's 4K stream,
    // encoded and decoded in this process, crawls on a loaded machine.
    auto *sizes = get<QComboBox>("previewRes_comboBox");
    const int small = sizes->findText(QStringLiteral("1280x720"));
    QVERIFY2(small >= 0, qPrintable(sizes->currentText()));
    sizes->setCurrentIndex(small);
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([](const Picture &p) { return p.width == 1280 && p.height == 720; }),
                             kOpenTimeoutMs);
    // Five further frames: a change made before shows in the last one.
    const auto settle = [&meter](Picture *last = nullptr) {
        const int mark = meter.frames();
        const bool streams = QTest::qWaitFor([&meter, mark] { return meter.frames() > mark + 5; }, kChangeTimeoutMs);
        if (last)
            *last = meter.last();
        return streams;
    };
    const char *const stalled = "the stream stalled: five further frames did not come";
    const bool secondGeneration = camera == 1;

    // Exposure: manual, more gain brightens, a short time darkens.
    QVERIFY(unfold("exp_btn", "expSettings_widget"));
    get<QRadioButton>("expManual_rBtn")->setChecked(true);
    auto *gain = get<QSlider>("gain_horizontalSlider");
    auto *shutter = get<QDoubleSpinBox>("shutter_doubleSpinBox");
    QVERIFY(gain && shutter && gain->isEnabled());
    gain->setValue(gain->minimum());
    Picture start;
    QVERIFY2(settle(&start), stalled);
    gain->setValue(gain->maximum());
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([&](const Picture &p) { return p.luma > start.luma * 1.3; }), kChangeTimeoutMs);
    gain->setValue(gain->minimum());
    shutter->setValue(shutter->minimum());
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([&](const Picture &p) { return p.luma < start.luma * 0.5; }), kChangeTimeoutMs);
    QCOMPARE(sim->state(secondGeneration ? "exposure" : "meexposure").value("expo_type", -1), 1);
    get<QRadioButton>("expAuto_rBtn")->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([&](const Picture &p) { return std::abs(p.luma - start.luma) < 15; }),
                             kChangeTimeoutMs);

    // White balance by hand: more red.
    QVERIFY(unfold("wB_btn", "wBSettings_widget"));
    Picture neutral;
    QVERIFY2(settle(&neutral), stalled);
    get<QRadioButton>("wBManual_rBtn")->setChecked(true);
    auto *red = get<QSlider>("wBRed_horizontalSlider");
    QTRY_VERIFY_WITH_TIMEOUT(red->isEnabled(), kChangeTimeoutMs);
    const char *const balance = secondGeneration ? "white_balance" : "awb";
    const auto manual = [&] {
        return secondGeneration ? sim->state(balance).value("awb", -1) == 1
                                : sim->state(balance).value("awb", std::string()) == "manual";
    };
    // Going manual, the camera thread reads the gains and shows them on the
    // sliders: a gain set before that reply arrives is replaced by it, as a
    // user's would be. On a loaded machine the reply can take longer than
    // any number of frames, so the test waits for the reply itself.
    QTRY_VERIFY_WITH_TIMEOUT(manual() && red->value() == sim->state(balance).value("r", -1), kChangeTimeoutMs);
    QVERIFY2(settle(), stalled);
    red->setValue(red->maximum());
    // First the camera takes the gain in manual mode, then the picture shows it.
    QTRY_VERIFY2_WITH_TIMEOUT(sim->state(balance).value("r", 0) > 900 && manual(),
                              qPrintable(QStringLiteral("the camera's balance: %1")
                                             .arg(QString::fromStdString(sim->state(balance).dump()))),
                              kChangeTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([&](const Picture &p) { return p.v() > neutral.v() + 30; }), kChangeTimeoutMs);
    get<QRadioButton>("wBAuto_rBtn")->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([&](const Picture &p) { return std::abs(p.v() - neutral.v()) < 8; }),
                             kChangeTimeoutMs);

    // Image adjustment: no saturation takes the colour away; a quarter turn
    // of hue moves the left-to-right blue ramp into the red signal; more
    // contrast spreads the luma.
    QVERIFY(unfold("func_btn", "func_widget"));
    auto *saturation = get<QSlider>("saturation_horizontalSlider");
    auto *hue = get<QSlider>("hue_horizontalSlider");
    auto *contrast = get<QSlider>("contrast_horizontalSlider");
    QVERIFY(saturation && hue && contrast && !saturation->isHidden() && !hue->isHidden() && !contrast->isHidden());
    QVERIFY(neutral.uRight - neutral.uLeft > 30 && std::abs(neutral.vRight - neutral.vLeft) < 8);
    const int saturationBefore = saturation->value();
    saturation->setValue(saturation->minimum());
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([](const Picture &p) { return std::abs(p.uRight - p.uLeft) < 8; }),
                             kChangeTimeoutMs);
    saturation->setValue(saturationBefore);
    const int hueBefore = hue->value();
    hue->setValue(hueBefore + (hue->maximum() - hue->minimum()) / 4);
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([](const Picture &p) {
                                 return std::abs(p.vRight - p.vLeft) > 30 && std::abs(p.uRight - p.uLeft) < 12;
                             }),
                             kChangeTimeoutMs);
    hue->setValue(hueBefore);
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([](const Picture &p) { return p.uRight - p.uLeft > 30; }), kChangeTimeoutMs);
    Picture flat;
    QVERIFY2(settle(&flat), stalled);
    const int contrastBefore = contrast->value();
    contrast->setValue(contrast->maximum());
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([&](const Picture &p) { return p.spread > flat.spread * 1.4; }),
                             kChangeTimeoutMs);
    contrast->setValue(contrastBefore);

    // Mirror and flip turn the picture; rotation turns it in the program.
    auto *mirror = get<QAbstractButton>("horizontalFlip_rBtn");
    auto *flip = get<QAbstractButton>("verticalFlip_rBtn");
    QVERIFY(!mirror->isHidden() && !flip->isHidden());
    mirror->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([](const Picture &p) { return p.uLeft > p.uRight + 30 && p.vTop < p.vBottom; }),
                             kChangeTimeoutMs);
    flip->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([](const Picture &p) { return p.uLeft > p.uRight + 30 && p.vTop > p.vBottom + 30; }),
                             kChangeTimeoutMs);
    mirror->setChecked(false);
    flip->setChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([](const Picture &p) { return p.uRight > p.uLeft + 30 && p.vBottom > p.vTop + 30; }),
                             kChangeTimeoutMs);
    QVERIFY(unfold("rotate_btn", "rotate_widget"));
    const Picture upright = meter.last();
    get<QAbstractButton>("rotate2_rbtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([&](const Picture &p) { return p.width < p.height && upright.width > upright.height; }),
                             kChangeTimeoutMs);
    get<QAbstractButton>("rotate1_rbtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([&](const Picture &p) { return p.width == upright.width; }), kChangeTimeoutMs);

    // Another live resolution and frame rate reach the camera's stream.
    const QString target = sizes->currentText() == QStringLiteral("1280x720") ? QStringLiteral("1920x1080")
                                                                             : QStringLiteral("1280x720");
    const int index = sizes->findText(target);
    QVERIFY2(index >= 0, qPrintable(sizes->currentText()));
    const QStringList wh = target.split(QLatin1Char('x'));
    sizes->setCurrentIndex(index);
    QTRY_VERIFY_WITH_TIMEOUT(meter.now([&](const Picture &p) {
                                 return p.width == wh[0].toInt() && p.height == wh[1].toInt();
                             }),
                             kOpenTimeoutMs);
    QCOMPARE(QString::fromStdString(sim->state("stream").value("wh", std::string())), wh.join(QLatin1Char('*')));
    auto *rates = get<QComboBox>("fps_comboBox");
    QVERIFY(rates->count() > 1);
    const int otherRate = rates->currentIndex() == 0 ? 1 : 0;
    const int rate = rates->itemText(otherRate).toInt();
    QVERIFY(rate > 0);
    rates->setCurrentIndex(otherRate);
    QTRY_COMPARE_WITH_TIMEOUT(sim->state("stream").value("frame_rate", 0), rate, kOpenTimeoutMs);
    const int before = meter.frames();
    QTRY_VERIFY_WITH_TIMEOUT(meter.frames() > before + 3, kOpenTimeoutMs);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            QFAIL(qPrintable(box->text()));
}

void PanelNetworkCamerasTest::schemeRoundTrip_data()
{
    controlsChangeThePicture_data();
}

namespace {

// The scheme keys the simulated camera holds, as the scheme writes them:
// each key's group and name in the first generation's state, then in the
// second's (a generation without the key has no group).
QJsonObject deviceScheme(const netsim::SimNetCamera &sim, bool secondGeneration)
{
    struct Place
    {
        const char *scheme, *group1, *key1, *group2, *key2;
    };
    static const Place numbers[] = {{"ExposureCompensation", "image", "bright", "exposure", "compensation"},
                                    {"ExposureGain", "meexposure", "a_gain", "exposure", "a_gain"},
                                    {"ExposureTime", "meexposure", "shuttertime", "exposure", "shuttertime"},
                                    {"Hue", "image", "hue", "image_value", "hue"},
                                    {"Saturation", "image", "saturation", "image_value", "saturation"},
                                    {"Contrast", "image", "contrast", "image_value", "contrast"},
                                    {"Sharpness", "image", "sharpness", "image_value", "sharpness"},
                                    {"HdrValue", nullptr, nullptr, "image_value", "gamma"}};
    static const Place flags[] = {{"FlipHor", "mirror_flip", "mirror", "image_bool", "mirror"},
                                  {"FlipVer", "mirror_flip", "flip", "image_bool", "flip"},
                                  {"PowerlineFrequency", nullptr, nullptr, "image_bool", "flick"}};
    QJsonObject scheme;
    const char *exposure = secondGeneration ? "exposure" : "meexposure";
    scheme.insert(QStringLiteral("ExposureMode"), sim.state(exposure).value("expo_type", -12345) == 0 ? 1 : 2);
    for (const Place &p : numbers)
        if (const char *group = secondGeneration ? p.group2 : p.group1)
            scheme.insert(QLatin1String(p.scheme),
                          sim.state(group).value(secondGeneration ? p.key2 : p.key1, -12345));
    for (const Place &p : flags)
        if (const char *group = secondGeneration ? p.group2 : p.group1)
            scheme.insert(QLatin1String(p.scheme), sim.state(group).value(secondGeneration ? p.key2 : p.key1, false));
    return scheme;
}

} // namespace

void PanelNetworkCamerasTest::schemeRoundTrip()
{
    using namespace schemetest;
    QFETCH(int, camera);
    netsim::SimNetCamera *sim = m_cameras.cameras()[size_t(camera)].get();
    openCamera(camera);
    if (QTest::currentTestFailed())
        return;
    CamSettings *panel = m_window->form()->devicePage_widget;
    BaseCamera *cam = panel->camera().data();
    const auto settle = [cam] { settleCamera([cam] { return cam; }); };
    const auto recordScheme = [cam] { return schemeFromCameraInfo(cam->getCameraInfo()); };
    settle();
    const QJsonObject original = recordScheme();
    const QJsonObject away = movedAway(original, cam->getCameraInfo());
    const QStringList moved = differing(original, away);
    QVERIFY2(moved.size() >= 15, qPrintable(moved.join(QLatin1Char(','))));

    const auto reaches = [&](const QString &name, const QJsonObject &scheme) {
        applyAndWaitForRecord(panel, name, scheme, recordScheme, [&] { settle(); }, kChangeTimeoutMs);
        if (QTest::currentTestFailed())
            return;
        waitForDevice(name, scheme, [&] { return deviceScheme(*sim, camera == 1); }, kChangeTimeoutMs);
    };
    reaches(QStringLiteral("Away"), away);
    if (QTest::currentTestFailed())
        return;
    reaches(QStringLiteral("Back"), original);
}

void PanelNetworkCamerasTest::schemeLedsAndFocusReachTheDevice()
{
    // The ring light at 50 and the focus at 500, automatic, speed 5 (the
    // simulator's own state). A scheme with the LEDs at 20 (one sector off)
    // and the focus at 700 in automatic mode, then one with the LEDs at 80
    // and manual focus at 300 after a restart: each ends at the device, and
    // the device keeps its speed.
    netsim::SimNetCamera *sim = m_cameras.cameras()[2].get();
    const auto device = [sim] {
        const nlohmann::json focus = sim->state("focus");
        QJsonObject d{{"FocusMode", focus.value("focus_mode", -1) + 1},
                      {"FocusValue", focus.value("focus_value", -1)},
                      {"DeviceFocusSpeed", focus.value("focus_speed", -1)}};
        const nlohmann::json leds = sim->state("led").value("led_info", nlohmann::json::array());
        for (std::size_t i = 0; i < leds.size() && i < 4; ++i)
            d.insert(QStringLiteral("LEDPart%1").arg(i + 1), leds[i].value("level", -1));
        return d;
    };
    const auto reaches = [&](const QString &name, int level, int focusMode, int focusValue) {
        CamSettings *panel = m_window->form()->devicePage_widget;
        BaseCamera *cam = panel->camera().data();
        const auto settle = [cam] { settleCamera([cam] { return cam; }); };
        settle();
        const CameraInfo info = cam->getCameraInfo();
        QVERIFY(info.led.supported);
        QCOMPARE(int(info.led.parts.size()), 4);
        QJsonObject scheme = schemeFromCameraInfo(info);
        QVERIFY2(scheme.contains(QStringLiteral("FocusValue")) && scheme.contains(QStringLiteral("LEDPart4")),
                 qPrintable(QStringList(scheme.keys()).join(QLatin1Char(','))));
        scheme.insert(QStringLiteral("FocusMode"), focusMode);
        scheme.insert(QStringLiteral("FocusValue"), focusValue);
        for (int n = 1; n <= 4; ++n) {
            scheme.insert(QStringLiteral("LEDPart%1").arg(n), level);
            // The right sector off: its level is kept, not lit.
            scheme.insert(QStringLiteral("LED%1Checked").arg(n), n == 3 ? 0 : 1);
        }
        scheme.insert(QStringLiteral("LastLedLevel"), level);
        // The scheme keeps the camera's exposure and balance modes: no
        // request may pass through the other mode on the way.
        const int expoType = sim->state("exposure").value("expo_type", -1);
        const int awb = sim->state("white_balance").value("awb", -1);
        QVERIFY(expoType >= 0 && awb >= 0);
        sim->clearRequests();
        schemetest::apply(panel, name, scheme);
        const QJsonObject want{{"FocusMode", focusMode}, {"FocusValue", focusValue}, {"DeviceFocusSpeed", 5},
                               {"LEDPart1", level},      {"LEDPart2", level},        {"LEDPart3", 0},
                               {"LEDPart4", level}};
        QStringList left;
        const bool done = QTest::qWaitFor(
            [&] {
                settle();
                left = schemetest::differing(want, device());
                return left.isEmpty();
            },
            kChangeTimeoutMs);
        QVERIFY2(done, qPrintable(QStringLiteral("device after %1: ").arg(name) +
                                  schemetest::report(want, device(), left)));
        // Each LED level once, not once per handler that showed it.
        QStringList ledRequests;
        for (const nlohmann::json &r : sim->requests()) {
            const std::string cmd = r.value("cmd", std::string());
            if (cmd == "set_led" || cmd == "set_leds")
                ledRequests << QString::fromStdString(r.dump());
        }
        QVERIFY2(ledRequests.size() <= 4, qPrintable(ledRequests.join(QLatin1Char(' '))));
        for (const nlohmann::json &r : sim->requests()) {
            const std::string cmd = r.value("cmd", std::string());
            if (cmd == "set_exposure")
                QVERIFY2(r.at(cmd).value("expo_type", -1) == expoType, r.dump().c_str());
            if (cmd == "set_white_balance")
                QVERIFY2(r.at(cmd).value("awb", -1) == awb, r.dump().c_str());
        }
        // The record saved from now holds the scheme's values.
        const QJsonObject saved = schemeFromCameraInfo(cam->getCameraInfo());
        for (const char *key : {"FocusMode", "FocusValue", "LEDPart1", "LEDPart2", "LEDPart3", "LEDPart4", "LastLedLevel"})
            QVERIFY2(saved.value(QLatin1String(key)) == scheme.value(QLatin1String(key)),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(key)).arg(saved.value(QLatin1String(key)).toInt())));
        QCOMPARE(saved.value(QStringLiteral("LED3Checked")).toInt(), 0);
    };
    openCamera(2);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(sim->state("focus").value("focus_speed", -1), 5);
    reaches(QStringLiteral("Dim"), 20, FocusModeAuto, 700);
    if (QTest::currentTestFailed())
        return;

    // A restart: the program reads the device's levels and focus back.
    m_window.reset();
    m_window = std::make_unique<MainWindow2>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    openCamera(2);
    if (QTest::currentTestFailed())
        return;
    const CameraInfo reopened = m_window->form()->devicePage_widget->camera()->getCameraInfo();
    QCOMPARE(reopened.focus.value.value, 700);
    QCOMPARE(reopened.led.parts.at(0).level, 20);
    reaches(QStringLiteral("Bright"), 80, FocusModeManual, 300);
    if (QTest::currentTestFailed())
        return;

    // The right sector pressed on the ring, as a click does: lit again at
    // the level it kept, then dark again; the others stay as they are.
    CamSettings *panel = m_window->form()->devicePage_widget;
    RoundButton *ring = panel->ledRoundButton();
    const auto press = [ring](bool on) {
        ring->setSectorEnabled(2, on);
        Q_EMIT ring->signalBtnPress();
    };
    const auto deviceLeds = [&device] {
        const QJsonObject d = device();
        return QList<int>{d.value(QStringLiteral("LEDPart1")).toInt(), d.value(QStringLiteral("LEDPart2")).toInt(),
                          d.value(QStringLiteral("LEDPart3")).toInt(), d.value(QStringLiteral("LEDPart4")).toInt()};
    };
    press(true);
    QTRY_COMPARE_WITH_TIMEOUT(deviceLeds(), (QList<int>{80, 80, 80, 80}), kChangeTimeoutMs);
    press(false);
    QTRY_COMPARE_WITH_TIMEOUT(deviceLeds(), (QList<int>{80, 80, 0, 80}), kChangeTimeoutMs);
    const QJsonObject saved = schemeFromCameraInfo(panel->camera()->getCameraInfo());
    QCOMPARE(saved.value(QStringLiteral("LEDPart3")).toInt(), 80);
    QCOMPARE(saved.value(QStringLiteral("LED3Checked")).toInt(), 0);
}

void PanelNetworkCamerasTest::openSendsEachImageValueOnce()
{
    // An open writes the panel's values to the device; a value the device
    // already holds, as its reply at the open said, goes out no more.
    netsim::SimNetCamera *sim = m_cameras.cameras()[1].get();
    CamSettings *panel = m_window->form()->devicePage_widget;
    if (panel->openedCameras().contains(QString::fromStdString(sim->ip()))) {
        panel->closeAllCameras();
        QTRY_VERIFY_WITH_TIMEOUT(panel->openedCameras().isEmpty(), kOpenTimeoutMs);
    }
    sim->clearRequests();
    openCamera(1);
    if (QTest::currentTestFailed())
        return;
    BaseCamera *cam = panel->camera().data();
    settleCamera([cam] { return cam; });
    QTest::qWait(500);
    QStringList sent;
    for (const nlohmann::json &r : sim->requests())
        if (r.value("cmd", std::string()) == "set_image_value")
            sent << QString::fromStdString(r.at("set_image_value").dump());
    // The device answered the open with every value the panel holds: at
    // most one request, never the same one twice.
    QVERIFY2(sent.size() <= 1, qPrintable(QStringLiteral("%1 requests: ").arg(sent.size()) +
                                          sent.join(QLatin1Char(' '))));
}

void PanelNetworkCamerasTest::upgradeEndsOnTheCameraVerdict_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("fullBefore"); // replies at 100 % before the verdict
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("checksum error after 100 %") << 0 << "qe971_update.lpk" << int(netsim::UpgradeVerdict::CrcError) << 3
                                                << int(UpgradeCrcError) << "CRC check error, unable to upgrade!";
    QTest::newRow("success after 100 %") << 1 << "e548_update.lpk" << int(netsim::UpgradeVerdict::Success) << 2
                                         << int(UpgradeFinished) << "Upgrade successful!";
}

// The camera opened from the panel's list, as a user opens it: the upgrade
// logs in anew with the program's own password.
void PanelNetworkCamerasTest::upgradeEndsOnTheCameraVerdict()
{
    QFETCH(int, camera);
    QFETCH(QString, file);
    QFETCH(int, verdict);
    QFETCH(int, fullBefore);
    QFETCH(int, status);
    QFETCH(QString, message);
    netsim::SimNetCamera *sim = m_cameras.cameras()[size_t(camera)].get();
    sim->setUpgradeVerdict(netsim::UpgradeVerdict(verdict));
    sim->setFullPercentRepliesBeforeVerdict(fullBefore);
    openCamera(camera);
    if (QTest::currentTestFailed())
        return;
    QByteArray image(60000, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 13 + 5) & 0xFF);
    QByteArray trailer(16, '\0'); // major version 0: any camera takes it
    const quint32 crc = FirmwareFile::crc32(image.constData(), size_t(image.size()));
    for (int i = 0; i < 4; ++i)
        trailer[12 + i] = char((crc >> (8 * i)) & 0xFF);
    image += trailer;
    const QString path = m_dir.filePath(file);
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(image), qint64(image.size()));
    }

    CamSettings *panel = m_window->form()->devicePage_widget;
    BaseCamera *cam = panel->camera().data();
    QVERIFY(cam->thread() != panel->thread());
    // Every status in the order the camera sent it, on its own thread.
    QMutex mutex;
    QList<QPair<int, int>> statuses;
    const QMetaObject::Connection recorder = connect(
        cam, &BaseCamera::sendUpgradeStatus, cam,
        [&](UpgradeStatus s, int percentage) {
            QMutexLocker lock(&mutex);
            statuses.append({int(s), percentage});
        },
        Qt::DirectConnection);
    const auto sent = [&] {
        QMutexLocker lock(&mutex);
        return statuses;
    };
    QList<QPair<int, int>> atMessage;
    ModalAnswers answers;
    answers.add(&UpgradeDialog::staticMetaObject, [path](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("upgradeFilePath_lineEdit"))->setText(path);
        w->findChild<QPushButton *>(QStringLiteral("upgrade_btn"))->click();
    });
    answers.add(QStringLiteral("Are you sure to upgrade?"), ModalAnswers::press(QStringLiteral("OK")));
    answers.add(message, [&](QWidget *w) {
        atMessage = sent();
        ModalAnswers::press(QStringLiteral("OK"))(w);
    });
    panel->findChild<QPushButton *>(QStringLiteral("cameraUpgrade_btn"))->click();
    QTRY_VERIFY2_WITH_TIMEOUT(answers.pending() == 0 || answers.unexpected() > 0, qPrintable(answers.waitingFor()),
                              kOpenTimeoutMs);
    disconnect(recorder);
    QVERIFY2(answers.pending() == 0 && answers.unexpected() == 0, qPrintable(answers.waitingFor()));
    QCOMPARE(QByteArray::fromStdString(sim->receivedFirmware()), image);
    // The message came after the verdict, and everything before it,
    // 100 % as often as the camera said so, was progress. Polls sent before
    // the verdict arrived may be answered with it again before the message
    // shows (a slow machine): those repeat the verdict.
    int first = 0;
    while (first < atMessage.size() && atMessage.at(first).first == int(UpgradeInProgress))
        ++first;
    QVERIFY2(first < atMessage.size(), "the message came before the camera's verdict");
    int full = 0;
    for (int i = 0; i < first; ++i)
        full += atMessage.at(i).second == 100 ? 1 : 0;
    QCOMPARE(full, fullBefore);
    for (int i = first; i < atMessage.size(); ++i)
        QCOMPARE(atMessage.at(i).first, status);
    sim->setUpgradeVerdict(netsim::UpgradeVerdict::Success);
    sim->setFullPercentRepliesBeforeVerdict(0);
}

QTEST_MAIN(PanelNetworkCamerasTest)
#include "test_gui_panel_network_cameras.moc"
