// The control slots of GenericNetCamera against a simulated second-generation
// camera whose abilities it learnt: per setter the command in the camera's
// request log with its members (none when the value is unchanged, the mode
// forbids it or the learned abilities switch the control off), per getter
// the request, the signal and the stored value, quick region and curve
// changes collected into one command with the last values, and the focus
// state query of the grid-region cameras.
#include "NetCameraTestSupport.h"

#include <QTimer>

#include <functional>

#include "camera/GenericNetCamera.h"

using namespace nettest;

namespace {

// Builds a word with bit n set for each listed n: {0, 4} gives 1 + 16 = 17. A position must lie in
// 0..31, since a shift by 32 or more is undefined and would not compile in a constant. A repeated
// position changes nothing because the bits are or-ed.
constexpr quint32 bits(std::initializer_list<int> list)
{
    quint32 word = 0;
    for (int bit : list)
        word |= 1u << bit;
    return word;
}

// Product-ability words of a camera with every control: focus with the
// rectangle region (bit 5), power line, flip, picture values, zoom with
// relative steps and speed, exposure and white balance with their regions,
// gamma, scene, DRC, CAC, LDCI; LEDs, defog, gamma mode, both enhancements
// and focus speed.
constexpr quint32 kAllWord0 =
    bits({0, 5, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 22, 23, 24, 25, 27, 28, 29, 30, 31});
// Second of the two ability words; learnt() hands it to the simulator as "ability1", and kAllWord0
// as "ability0".
constexpr quint32 kAllWord1 = bits({1, 2, 7, 9, 16, 19});
// Focus with the grid region (bit 4) and nothing else.
constexpr quint32 kGridFocusOnly = bits({0, 4});

// The signals the slots emit, as "Name(values)" in emission order.
class SignalLog : public QObject
{
public:
    // The log itself is the context object of each connection, so the connections end with
    // whichever of log and camera goes first. Signals emitted on the test's own thread are
    // delivered directly, so a line is already there when the slot under test returns.
    explicit SignalLog(BaseCamera *camera)
    {
        // Makes a handler for a signal with one value. The inner lambda copies the name pointer,
        // which stays valid because the callers pass string literals. The cast to int gives bool,
        // enum and integer signals one notation: true is logged as 1, as in "CAC(1)".
        const auto one = [this](const char *name) {
            return [this, name](auto v) { m_lines << QStringLiteral("%1(%2)").arg(name).arg(int(v)); };
        };
        // The same for the rectangle signals; the flag comes first as 0 or 1, as in
        // "ExpRegion(1,10,20,30,40)".
        const auto region = [this](const char *name) {
            return [this, name](bool check, int x, int y, int w, int h) {
                m_lines << QStringLiteral("%1(%2,%3,%4,%5,%6)").arg(name).arg(int(check)).arg(x).arg(y).arg(w).arg(h);
            };
        };
        connect(camera, &BaseCamera::sendFocusMode, this, one("FocusMode"));
        connect(camera, &BaseCamera::sendFocusValue, this, one("FocusValue"));
        connect(camera, &BaseCamera::sendFocusState, this, one("FocusState"));
        connect(camera, &BaseCamera::sendFocusRegionStatus, this, one("FocusRegionStatus"));
        // The grid signal carries the mode and the grid position but no on/off flag, so it needs
        // its own handler: "FocusRegion(0,8,7)" is mode 0 at 8, 7.
        connect(camera, &BaseCamera::sendFocusRegion, this, [this](int mode, int x, int y) {
            m_lines << QStringLiteral("FocusRegion(%1,%2,%3)").arg(mode).arg(x).arg(y);
        });
        connect(camera, &BaseCamera::sendFocusRegionV2, this, region("FocusRegionV2"));
        connect(camera, &BaseCamera::sendExpRegion, this, region("ExpRegion"));
        connect(camera, &BaseCamera::sendWBRegion, this, region("WBRegion"));
        connect(camera, &BaseCamera::sendExpMode, this, one("ExpMode"));
        connect(camera, &BaseCamera::sendExpCompValue, this, one("ExpComp"));
        connect(camera, &BaseCamera::sendSaturationValue, this, one("Saturation"));
        connect(camera, &BaseCamera::sendSharpnessValue, this, one("Sharpness"));
        connect(camera, &BaseCamera::sendHueValue, this, one("Hue"));
        connect(camera, &BaseCamera::sendContrastValue, this, one("Contrast"));
        connect(camera, &BaseCamera::sendGammaValue, this, one("Gamma"));
        connect(camera, &BaseCamera::sendDRCValue, this, one("DRC"));
        connect(camera, &BaseCamera::sendCACStatus, this, one("CAC"));
        connect(camera, &BaseCamera::sendCACLevel, this, one("CACLevel"));
        connect(camera, &BaseCamera::sendLDCIStatus, this, one("LDCI"));
        connect(camera, &BaseCamera::sendSharpnessEnhancementStatus, this, one("SharpnessEnhancement"));
        connect(camera, &BaseCamera::sendContrastEnhancementValue, this, one("ContrastEnhancement"));
        connect(camera, &BaseCamera::sendZoomValue, this, one("Zoom"));
        connect(camera, &BaseCamera::sendDZoomValue, this, one("DZoom"));
        connect(camera, &BaseCamera::sendZoomSpeed, this, one("ZoomSpeed"));
        connect(camera, &BaseCamera::sendSceneModeValue, this, one("Scene"));
        connect(camera, &BaseCamera::sendGammaMode, this, one("GammaMode"));
        // Points are written as x:y and separated by blanks, so order and number of points count
        // in a comparison: the identity curve reads "GammaCurve(0:0 255:255)".
        connect(camera, &BaseCamera::sendGammaBezierCurve, this, [this](const QVector<QPointF> &points) {
            QStringList xy;
            for (const QPointF &p : points)
                xy << QStringLiteral("%1:%2").arg(p.x()).arg(p.y());
            m_lines << QStringLiteral("GammaCurve(%1)").arg(xy.join(' '));
        });
        // Only the levels are logged, in list order; the position in the line stands for the LED.
        connect(camera, &BaseCamera::sendLedInfo, this, [this](const LedInfo &led) {
            QStringList levels;
            for (const LedPart &p : led.parts)
                levels << QString::number(p.level);
            m_lines << QStringLiteral("Led(%1)").arg(levels.join(','));
        });
    }
    // Hands out the lines and empties the log in one step, so the next check sees only what was
    // emitted after this one.
    QStringList take() { return std::exchange(m_lines, {}); }

private:
    QStringList m_lines;
};

// Every member of subset has the same value in object.
bool hasMembers(const json &object, const json &subset)
{
    // Further members of object are ignored, and an empty subset matches everything. The
    // comparison goes one level deep by name, but a nested value must be equal as a whole: a
    // "points" array with one more point fails. contains() has to come first, because operator[]
    // on a const json object must not be used with a missing key.
    for (auto it = subset.begin(); it != subset.end(); ++it) {
        if (!object.contains(it.key()) || object[it.key()] != it.value())
            return false;
    }
    return true;
}

// Counts the running timers among the camera's child objects, at any depth. The tests use it to
// tell whether a delayed command is still pending: 1 while a period of quick changes runs, 0 after
// its command has gone out.
int activeTimers(const QObject &camera)
{
    int n = 0;
    for (const QTimer *t : camera.findChildren<QTimer *>())
        n += t->isActive() ? 1 : 0;
    return n;
}

// A change of a region or curve; step counts the changes of one drag.
using Change = std::function<void(GenericNetCamera &, int step)>;

} // namespace

// QTest::addColumn<Change>() and QFETCH store the function in a QVariant, which needs this
// declaration. The macro has to stand at global scope, hence its place after the unnamed
// namespace.
Q_DECLARE_METATYPE(Change)

class TestGenericNetCameraSlots : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order of declaration, with initTestCase() and
    // cleanupTestCase() around them all.
    void initTestCase();
    void cleanupTestCase();
    // Runs before each test function and again before each data row, so every row of
    // quickChangesGiveOneCommand() also gets a fresh simulator.
    void init();
    void cleanup();
    void setterCommands();
    void sceneModeSendsPresetDefaults();
    void getterSlots();
    // Found by its name: Qt Test calls the "_data" slot to fill the table for the function of the
    // same name.
    void quickChangesGiveOneCommand_data();
    void quickChangesGiveOneCommand();
    void unsupportedControlsSendNothing();

private:
    // A camera of the model B549 (it has a scene preset entry) that learnt
    // the given abilities; its record is the one it filled.
    std::unique_ptr<GenericNetCamera> learnt(quint32 word0, quint32 word1)
    {
        {
            // The command handler set up in init() takes the same mutex. The inner block therefore
            // releases the lock before the camera connects; held any longer, it would make a
            // request for the abilities wait for this function.
            QMutexLocker lock(&m_abilityMutex);
            // The words travel as signed 32-bit numbers. kAllWord0 has bit 31 set and so goes out
            // negative, which means the camera class has to get the same bits back from a negative
            // number.
            m_ability = {{"len", 2}, {"ability0", qint32(word0)}, {"ability1", qint32(word1)}};
        }
        auto camera = std::make_unique<GenericNetCamera>(QStringLiteral("B549_IPC"));
        // The callers check the pointer with QVERIFY before they use it, so a failed connection
        // ends the test there.
        if (!camera->connectCamera(openParams(*m_sim)))
            return nullptr;
        CameraInfo info;
        // The record is filled from the connected camera and then handed back to it. The setters
        // compare against this record, so without these two steps the "unchanged" cases would have
        // nothing reliable to start from.
        camera->fillCameraInfo(info);
        camera->setCameraInfo(info);
        // Drops the requests made while connecting and filling the record, so the tests see only
        // the commands of their own calls.
        m_sim->clearRequests();
        return camera;
    }

    int m_port = 0;
    // Its ability handler uses the mutex and the json declared below, which are destroyed before
    // this member; cleanup() has released the simulator by then.
    std::unique_ptr<netsim::SimNetCamera> m_sim;
    QMutex m_abilityMutex;
    json m_ability;
};

void TestGenericNetCameraSlots::initTestCase()
{
    // The SDK is started once for the whole class; each simulator from init() uses the same port.
    m_port = startSdkForTests();
}

void TestGenericNetCameraSlots::cleanupTestCase()
{
    NetCamera::stopNetworkSdk();
}

void TestGenericNetCameraSlots::init()
{
    // A new simulator per test starts from its default state, so values set or sent by one test
    // cannot reach the next.
    m_sim = startSecondGenCamera("127.0.0.22", m_port);
    QVERIFY(m_sim);
    // Answers with whatever m_ability holds when the request arrives, not when the handler is
    // registered. That lets init() register it first and learnt() choose the words later. The
    // members are copied into the reply one by one, which leaves its other members alone.
    m_sim->addCommand("get_product_ability", [this](const json &, json &reply) {
        QMutexLocker lock(&m_abilityMutex);
        for (auto it = m_ability.begin(); it != m_ability.end(); ++it)
            reply[it.key()] = it.value();
        return 0;
    });
}

void TestGenericNetCameraSlots::cleanup()
{
    // The cameras are local to the test functions and are gone by now, so the simulator outlives
    // its clients.
    m_sim.reset();
}

// Runs a table of setter calls on one camera, row after row. The order matters: each row starts
// from the record and the simulator state the rows before it left, so "focus value" works only
// because the first row switched to manual mode. A new row in the middle can change what later
// rows have to expect.
void TestGenericNetCameraSlots::setterCommands()
{
    using Camera = GenericNetCamera;
    // One call and all it may cause. The command and signal lists are complete and ordered; an
    // empty list states that nothing was sent or emitted.
    struct Row
    {
        const char *name;
        std::function<void(Camera &)> call;
        QStringList commands;
        // Only the members worth checking need to be named; null skips the comparison.
        const char *members; // of the last set command, when given
        QStringList signalLines;
        // Looks at both sides, the record in the camera object and the state in the simulator, as
        // the two may differ on purpose.
        std::function<bool(const CameraInfo &, netsim::SimNetCamera &)> check;
    };
    // For rows whose command, members and signals already say enough.
    auto none = [](const CameraInfo &, netsim::SimNetCamera &) { return true; };
    const QStringList focus{"set_focus"}, zoom{"set_zoom"}, roi{"set_roi"}, values{"set_image_value"},
        switches{"set_image_bool"};
    // The focus rows show how record and camera drift apart. 5000 is beyond 0..1000, so the
    // simulator keeps 600 while the record holds 5000, and the later "focus once" sends that 5000.
    // Entering one-push mode sends 0 as the value without storing it. The motor centre returns to
    // manual mode at 500, the middle of the range, and reports it with a signal. Modes are
    // numbered differently on the two sides: FocusModeManual goes out as focus_mode 1.
    const Row rows[] = {
        // Focus: the camera starts in automatic focus at 500 (of 0..1000), speed 5.
        {"focus manual reads the value first", [](Camera &c) { c.onSetFocusMode(FocusModeManual, true); },
         {"get_focus", "set_focus"}, R"({"focus_mode":1,"focus_value":500,"focus_speed":5})", {"FocusValue(500)"},
         [](const CameraInfo &i, auto &) { return i.focus.mode == FocusModeManual; }},
        {"focus mode unchanged", [](Camera &c) { c.onSetFocusMode(FocusModeManual, true); }, {}, nullptr, {}, none},
        {"focus mode unknown", [](Camera &c) { c.onSetFocusMode(FocusMode(7), true); }, {}, nullptr, {}, none},
        {"focus value", [](Camera &c) { c.onSetFocusValue(600); }, focus,
         R"({"focus_mode":1,"focus_value":600,"focus_speed":5})", {}, none},
        {"focus value unchanged", [](Camera &c) { c.onSetFocusValue(600); }, {}, nullptr, {}, none},
        {"focus value refused by the camera stays stored", [](Camera &c) { c.onSetFocusValue(5000); }, focus, nullptr,
         {}, [](const CameraInfo &i, auto &s) { return i.focus.value.value == 5000 && s.state("focus")["focus_value"] == 600; }},
        {"focus once outside one-push mode", [](Camera &c) { c.onSetFocusOnce(); }, {}, nullptr, {}, none},
        {"one-push mode, silently", [](Camera &c) { c.onSetFocusMode(FocusModeOnce, false); }, focus,
         R"({"focus_mode":2,"focus_value":0,"focus_speed":5})", {}, none},
        {"focus once", [](Camera &c) { c.onSetFocusOnce(); }, focus,
         R"({"focus_mode":2,"focus_value":5000,"focus_speed":5})", {}, none},
        {"focus value outside manual mode", [](Camera &c) { c.onSetFocusValue(10); }, {}, nullptr, {},
         [](const CameraInfo &i, auto &) { return i.focus.value.value == 5000; }},
        {"motor centre", [](Camera &c) { c.onSetMotorCenter(); }, focus,
         R"({"focus_mode":1,"focus_value":500,"focus_speed":5})", {"FocusValue(500)"},
         [](const CameraInfo &i, auto &) { return i.focus.mode == FocusModeManual; }},
        // Zoom: optical 0..40, digital 0..20, speed 4.
        {"zoom speed rides on the next zoom command",
         [](Camera &c) {
             // The speed alone sends nothing: the row expects a single "set_zoom", which carries
             // the new speed 6 together with position 10. The relative step further down sends 3
             // with ezoom_mode 2; the simulator moves to 10 + 3 = 13 while the record stays at 10.
             c.onSetZoomSpeed(6);
             c.onSetZoomValue(10);
         },
         zoom, R"({"ezoom_value":10,"dzoom_value":0,"ezoom_speed":6,"ezoom_mode":1})", {}, none},
        {"digital zoom", [](Camera &c) { c.onSetDZoomValue(5); }, zoom,
         R"({"ezoom_value":10,"dzoom_value":5,"ezoom_speed":6,"ezoom_mode":1})", {}, none},
        {"zoom unchanged", [](Camera &c) { c.onSetZoomValue(10); c.onSetDZoomValue(5); c.onSetZoomSpeed(6); }, {},
         nullptr, {}, none},
        {"relative zoom stores nothing", [](Camera &c) { c.onSetZoomRelativeValue(3); }, zoom,
         R"({"ezoom_value":3,"dzoom_value":5,"ezoom_speed":6,"ezoom_mode":2})", {},
         [](const CameraInfo &i, auto &s) { return i.zoom.value == 10 && s.state("zoom")["ezoom_value"] == 13; }},
        // Grid focus region: the camera reports it on at 8, 7, fine grid.
        {"grid region status read", [](Camera &c) { c.onGetFocusRegionStatus(); }, {"get_roi"}, nullptr,
         {"FocusRegionStatus(1)"}, [](const CameraInfo &i, auto &) { return i.focus.region.check; }},
        {"grid region read", [](Camera &c) { c.onGetFocusRegion(); }, {"get_roi"}, nullptr, {"FocusRegion(0,8,7)"},
         none},
        {"grid region off", [](Camera &c) { c.onSetFocusRegionStatus(false); }, roi,
         R"({"roi":false,"roi_x":8,"roi_y":7,"roi_mode":0})", {}, none},
        {"grid region moved while off", [](Camera &c) { c.onSetFocusRegion(true, 1, 3, 4); }, {}, nullptr, {},
         [](const CameraInfo &i, auto &) { return i.focus.region.x.value == 8; }},
        {"grid region on", [](Camera &c) { c.onSetFocusRegionStatus(true); }, roi,
         R"({"roi":true,"roi_x":8,"roi_y":7,"roi_mode":0})", {}, none},
        {"grid region moved", [](Camera &c) { c.onSetFocusRegion(true, 1, 3, 4); }, roi,
         R"({"roi":true,"roi_x":3,"roi_y":4,"roi_mode":1})", {}, none},
        {"grid region only hidden", [](Camera &c) { c.onSetFocusRegion(false, 1, 3, 4); }, {}, nullptr, {},
         [](const CameraInfo &i, auto &) { return !i.focus.region.displayRegion; }},
        // Image values and switches: all of them in one command.
        {"drc", [](Camera &c) { c.onSetDRCValue(3); }, values, R"({"drc":3,"cac_level":2,"contrast_enhance":0})", {},
         none},
        {"drc unchanged", [](Camera &c) { c.onSetDRCValue(3); }, {}, nullptr, {}, none},
        {"contrast enhancement", [](Camera &c) { c.onSetContrastEnhancementValue(4); }, values,
         R"({"drc":3,"contrast_enhance":4})", {}, none},
        {"cac level", [](Camera &c) { c.onSetCACLevel(5); }, values, R"({"cac_level":5,"contrast_enhance":4})", {},
         [](const CameraInfo &, auto &s) { return s.state("image_value")["cac_level"] == 5; }},
        {"cac on", [](Camera &c) { c.onSetCACStatus(true); }, switches, R"({"cac":true,"enhance":false})", {}, none},
        {"sharpness enhancement on", [](Camera &c) { c.onSetSharpnessEnhancementStatus(true); }, switches,
         R"({"cac":true,"enhance":true})", {}, none},
        {"ldci on", [](Camera &c) { c.onSetLDCIStatus(true); }, switches, nullptr, {},
         [](const CameraInfo &i, auto &) { return i.ldci; }},
        {"switches unchanged",
         [](Camera &c) {
             // Each call repeats what an earlier row stored: the three switches on, level 5 and
             // enhancement 4. A row inserted above that changes one of them would make this one
             // send a command.
             c.onSetCACStatus(true);
             c.onSetLDCIStatus(true);
             c.onSetSharpnessEnhancementStatus(true);
             c.onSetCACLevel(5);
             c.onSetContrastEnhancementValue(4);
         },
         {}, nullptr, {}, none},
        // LEDs: four at level 50.
        {"one led", [](Camera &c) { c.onSetLed(2, 70); }, {"set_led"}, R"({"index":2,"level":70})", {},
         [](const CameraInfo &i, auto &s) { return i.led.parts[2].level == 70 && s.state("led")["led_info"][2]["level"] == 70; }},
        {"led unchanged", [](Camera &c) { c.onSetLed(2, 70); }, {}, nullptr, {}, none},
        {"led not in the list", [](Camera &c) { c.onSetLed(9, 70); }, {}, nullptr, {}, none},
        {"all leds, nothing stored", [](Camera &c) { c.onSetAllLed(1, 2, 3, 4); }, {"set_leds"},
         R"({"led0":1,"led1":2,"led2":3,"led3":4})", {}, [](const CameraInfo &i, auto &) { return i.led.parts[0].level == 50; }},
        // Gamma: the camera starts in value mode with an empty curve (the identity).
        {"gamma curve mode", [](Camera &c) { c.onSetGammaMode(GammaModeCurve, true); }, {"set_gamma", "get_gamma"},
         R"({"mode":1,"points":[{"x":0,"y":0},{"x":255,"y":255}]})", {"GammaCurve(0:0 255:255)"},
         [](const CameraInfo &i, auto &) { return i.gammaMode == GammaModeCurve; }},
        {"gamma mode unchanged", [](Camera &c) { c.onSetGammaMode(GammaModeCurve, true); }, {}, nullptr, {}, none},
        {"gamma value mode", [](Camera &c) { c.onSetGammaMode(GammaModeValue, true); }, {"set_gamma", "get_image_value"},
         R"({"mode":0})", {"Gamma(1)"}, [](const CameraInfo &i, auto &) { return i.gamma.value == 1; }},
    };
    // Building the table ran none of the calls, as the rows hold just functions; the camera they
    // work on is created here.
    auto camera = learnt(kAllWord0, kAllWord1);
    QVERIFY(camera);
    // Bit 5 in kAllWord0 leads to version 2, while kGridFocusOnly with bit 4 leads to 1. The
    // table's grid rows show that the "roi" slots work on a version 2 camera as well.
    QCOMPARE(camera->getCameraInfo().focus.regionVersion, 2);
    // Created after learnt(), so signals from connecting are not in the log.
    SignalLog signalLog(camera.get());
    for (const Row &row : rows) {
        // Clears only the request log; the simulator's state has to survive from row to row.
        m_sim->clearRequests();
        row.call(*camera);
        // Compares the whole list, so an extra, repeated or reordered command fails the row.
        // QVERIFY2 rather than QCOMPARE puts the row's name and the actual commands into the
        // message.
        QVERIFY2(commands(*m_sim) == row.commands, qPrintable(QString("%1: %2").arg(row.name, commands(*m_sim).join(','))));
        QVERIFY2(signalLog.take() == row.signalLines, row.name);
        if (row.members) {
            // Looks for the set command from the end, as reads may stand on either side of it:
            // "get_focus" comes before "set_focus", but "get_gamma" after "set_gamma".
            const auto set = std::find_if(row.commands.rbegin(), row.commands.rend(),
                                          [](const QString &c) { return c.startsWith("set_"); });
            QVERIFY2(set != row.commands.rend(), row.name);
            const std::string command = set->toStdString();
            // The members sit in the request under the command's own name, hence the second index.
            const json sent = lastRequest(*m_sim, command)[command];
            QVERIFY2(hasMembers(sent, json::parse(row.members)), qPrintable(QString("%1: %2").arg(row.name).arg(QString::fromStdString(sent.dump()))));
        }
        QVERIFY2(row.check(camera->getCameraInfo(), *m_sim), row.name);
    }
    // None of the setters in the table may leave a delayed command behind, which the per-row
    // comparison could not notice.
    QCOMPARE(activeTimers(*camera), 0);
}

void TestGenericNetCameraSlots::sceneModeSendsPresetDefaults()
{
    // The model matters here: B549 has a scene preset entry, and the expected signals are worked
    // out from it.
    auto camera = learnt(kAllWord0, kAllWord1);
    QVERIFY(camera);
    const CameraInfo before = camera->getCameraInfo();
    QVERIFY(before.sceneSupported);
    // Takes whichever of the two modes is not set now. A fixed choice could equal the current
    // mode, and then the second call would be dropped as unchanged.
    const auto other = DisplayMode(before.sceneMode == DisplayModeBiology ? DisplayModeIndustry : DisplayModeBiology);
    SignalLog signalLog(camera.get());

    // Setting the mode already in the record has to stay silent, so the next check can expect
    // exactly one command without clearing the log.
    camera->onSetSceneMode(DisplayMode(before.sceneMode), true);
    QVERIFY(commands(*m_sim).isEmpty());
    camera->onSetSceneMode(other, true);
    QCOMPARE(commands(*m_sim), QStringList{"set_scene_mode"});
    QCOMPARE(m_sim->state("scene_mode")["mode"], int(other));

    // The signals carry the defaults the preset gives the new mode.
    CameraInfo expected = before;
    // Applies the preset to the copy taken before the change, so the expected defaults come from
    // the preset itself and the test needs no numbers of its own.
    camera->applySceneMode(expected, other);
    QCOMPARE(camera->getCameraInfo().sceneMode, int(other));
    // The order is part of the expectation, since the lists are compared as a whole. Apart from
    // the exposure mode, each line takes the default value, not the current one.
    const QStringList lines = {
        "ExpMode(1)",
        QStringLiteral("ExpComp(%1)").arg(expected.exposure.brightness.defaultValue),
        QStringLiteral("Saturation(%1)").arg(expected.saturation.defaultValue),
        QStringLiteral("Sharpness(%1)").arg(expected.sharpness.defaultValue),
        QStringLiteral("Hue(%1)").arg(expected.hue.defaultValue),
        QStringLiteral("Contrast(%1)").arg(expected.contrast.defaultValue),
        QStringLiteral("Gamma(%1)").arg(expected.gamma.defaultValue),
        QStringLiteral("DRC(%1)").arg(expected.drc.defaultValue),
    };
    // Also proves that the unchanged call above emitted nothing, because the log was not emptied
    // in between.
    QCOMPARE(signalLog.take(), lines);
}

void TestGenericNetCameraSlots::getterSlots()
{
    auto camera = learnt(kAllWord0, kAllWord1);
    QVERIFY(camera);
    // Distinct values in the camera, each read back by its slot.
    m_sim->setState("focus", {{"focus_mode", 1}, {"focus_value", 321}, {"focus_speed", 5}});
    // The states are set after learnt() has filled the record, so a slot that answered from the
    // record instead of asking the camera would show the old values.
    m_sim->setState("zoom", {{"ezoom_value", 12}, {"dzoom_value", 3}, {"ezoom_speed", 7}});
    m_sim->setState("roi", {{"roi", false}, {"roi_mode", 1}, {"roi_x", 2}, {"roi_y", 9}});
    m_sim->setState("focus_state", {{"focusing", true}});
    m_sim->setState("scene_mode", {{"mode", 0}});
    m_sim->setState("image_value", {{"contrast", 50}, {"saturation", 128}, {"hue", 50}, {"sharpness", 8}, {"gamma", 1},
                                    {"drc", 3}, {"contrast_enhance", 4}, {"cac_level", 6}});
    m_sim->setState("image_bool", {{"flip", false}, {"mirror", false}, {"cac", true}, {"flick", false},
                                   {"monochrome", false}, {"enhance", true}, {"ldci", true}});
    m_sim->setState("exposure_region", {{"enable", true}, {"x", 10}, {"y", 20}, {"width", 30}, {"height", 40}});
    // The third point in the middle makes the curve differ from one that keeps just its two ends;
    // the rows below check both the count of 3 and the point 128, 100.
    m_sim->setState("gamma", {{"mode", 1}, {"points", {{{"x", 0}, {"y", 10}}, {{"x", 128}, {"y", 100}}, {{"x", 255}, {"y", 250}}}}});
    m_sim->setState("led", {{"led_info", {{{"index", 0}, {"level", 10}}, {{"index", 1}, {"level", 20}},
                                          {{"index", 2}, {"level", 30}}, {{"index", 3}, {"level", 40}}}}});
    CameraControlRegion wbDefault;
    // With the white-balance region off, the slot reports this default rectangle with flag 0.
    // Taking it from the class keeps the expected line right if the default changes.
    BaseCamera::defaultWhiteBalanceRegion(wbDefault);
    const QString wbLine = QStringLiteral("WBRegion(0,%1,%2,%3,%4)").arg(wbDefault.x).arg(wbDefault.y).arg(wbDefault.width).arg(wbDefault.height);

    using Check = std::function<bool(const CameraInfo &)>;
    // Each getter is expected to send exactly one request and emit exactly one signal, hence
    // single strings instead of lists.
    struct Row
    {
        const char *name;
        std::function<void(GenericNetCamera &)> call;
        QString command;
        QString signalLine;
        Check stored; // null: the slot stores nothing
    };
    // Wire and signal numbers can differ: focus_mode 1 set above comes out as "FocusMode(2)". The
    // rectangle region has no state set here, so its row relies on the simulator's own start
    // value, 112 x 72 at 904, 504, which is centred on 1920 x 1080: 904 + 56 = 960 and 504 + 36 =
    // 540.
    const Row rows[] = {
        {"focus mode", [](auto &c) { c.onGetFocusMode(); }, "get_focus", "FocusMode(2)",
         [](const CameraInfo &i) { return i.focus.mode == FocusModeManual; }},
        {"focus value", [](auto &c) { c.onGetFocusValue(); }, "get_focus", "FocusValue(321)",
         [](const CameraInfo &i) { return i.focus.value.value == 321; }},
        {"optical zoom", [](auto &c) { c.onGetZoomValue(); }, "get_zoom", "Zoom(12)",
         [](const CameraInfo &i) { return i.zoom.value == 12; }},
        {"digital zoom", [](auto &c) { c.onGetDZoomValue(); }, "get_zoom", "DZoom(3)",
         [](const CameraInfo &i) { return i.dzoom.value == 3; }},
        {"zoom speed", [](auto &c) { c.onGetZoomSpeed(); }, "get_zoom", "ZoomSpeed(7)",
         [](const CameraInfo &i) { return i.zoomSpeed.value == 7; }},
        {"grid region status", [](auto &c) { c.onGetFocusRegionStatus(); }, "get_roi", "FocusRegionStatus(0)",
         [](const CameraInfo &i) { return !i.focus.region.check; }},
        {"grid region", [](auto &c) { c.onGetFocusRegion(); }, "get_roi", "FocusRegion(1,2,9)",
         [](const CameraInfo &i) { return i.focus.region.mode == 1 && i.focus.region.x.value == 2 && i.focus.region.y.value == 9; }},
        {"rectangle region", [](auto &c) { c.onGetFocusRegionV2(); }, "get_focus_region", "FocusRegionV2(1,904,504,112,72)",
         [](const CameraInfo &i) { return i.focus.regionV2.x == 904 && i.focus.regionV2.check; }},
        {"focus state", [](auto &c) { c.onGetFocusState(); }, "get_focus_state", "FocusState(1)", nullptr},
        {"scene", [](auto &c) { c.onGetSceneMode(); }, "get_scene_mode", "Scene(0)",
         [](const CameraInfo &i) { return i.sceneMode == DisplayModeBiology; }},
        {"exposure region", [](auto &c) { c.onGetExpRegion(); }, "get_exposure_region", "ExpRegion(1,10,20,30,40)",
         [](const CameraInfo &i) { return i.exposure.region.check && i.exposure.region.width == 30; }},
        {"white-balance region off gives the default", [](auto &c) { c.onGetWBRegion(); }, "get_white_balance_region",
         wbLine, [wbDefault](const CameraInfo &i) { return i.whiteBalance.region.x == wbDefault.x && !i.whiteBalance.region.check; }},
        {"drc", [](auto &c) { c.onGetDRCValue(); }, "get_image_value", "DRC(3)", [](const CameraInfo &i) { return i.drc.value == 3; }},
        {"contrast enhancement", [](auto &c) { c.onGetContrastEnhancementValue(); }, "get_image_value",
         "ContrastEnhancement(4)", [](const CameraInfo &i) { return i.contrastEnhancement.value == 4; }},
        {"cac level", [](auto &c) { c.onGetCACLevel(); }, "get_image_value", "CACLevel(6)",
         [](const CameraInfo &i) { return i.cacLevel.value == 6; }},
        {"cac", [](auto &c) { c.onGetCACStatus(); }, "get_image_bool", "CAC(1)", [](const CameraInfo &i) { return i.cac; }},
        {"ldci", [](auto &c) { c.onGetLDCIStatus(); }, "get_image_bool", "LDCI(1)", [](const CameraInfo &i) { return i.ldci; }},
        {"sharpness enhancement", [](auto &c) { c.onGetSharpnessEnhancementStatus(); }, "get_image_bool",
         "SharpnessEnhancement(1)", [](const CameraInfo &i) { return i.sharpnessEnhancement; }},
        {"leds", [](auto &c) { c.onGetLedInfo(); }, "get_led", "Led(10,20,30,40)",
         [](const CameraInfo &i) { return i.led.parts.size() == 4 && i.led.parts[3].level == 40; }},
        {"gamma mode", [](auto &c) { c.onGetGammaMode(); }, "get_gamma", "GammaMode(1)",
         [](const CameraInfo &i) { return i.gammaMode == GammaModeCurve && i.gammaCurve.size() == 3; }},
        {"gamma curve", [](auto &c) { c.onGetGammaBezierCurve(); }, "get_gamma", "GammaCurve(0:10 128:100 255:250)",
         [](const CameraInfo &i) { return i.gammaCurve.value(1) == QPointF(128, 100); }},
    };
    SignalLog signalLog(camera.get());
    for (const Row &row : rows) {
        m_sim->clearRequests();
        row.call(*camera);
        QVERIFY2(commands(*m_sim) == QStringList{row.command}, qPrintable(QString("%1: %2").arg(row.name, commands(*m_sim).join(','))));
        QCOMPARE(signalLog.take(), QStringList{row.signalLine});
        // The null test is needed, as calling an empty std::function throws.
        QVERIFY2(!row.stored || row.stored(camera->getCameraInfo()), row.name);
    }

    // A "get_roi" the camera cannot answer: a warning each, no signal.
    m_sim->setFault("get_roi", patchFault({{"roi", nullptr}, {"roi_mode", "fine"}}));
    // Has to exist before the calls, or their warnings would be missed; it also collects the one
    // for the focus state below.
    LogCapture log;
    camera->onGetFocusRegionStatus();
    camera->onGetFocusRegion();
    QVERIFY(signalLog.take().isEmpty());
    QVERIFY2(log.contains("onGetFocusRegionStatus failed:") && log.contains("onGetFocusRegion failed:"),
             qPrintable(log.lines().join('\n')));
    // A malformed focus state: a warning, no signal.
    m_sim->setFault("get_focus_state", patchFault({{"focusing", 1}}));
    camera->onGetFocusState();
    QVERIFY(signalLog.take().isEmpty());
    QVERIFY(log.contains("onGetFocusState failed:"));
}

void TestGenericNetCameraSlots::quickChangesGiveOneCommand_data()
{
    using Call = Change;
    // The values in each newRow() below have to follow the order and types of these columns; Qt
    // Test checks that only at run time.
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("rotate");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("members"); // of the one command, carrying the last change

    // Only x depends on the step, so the last of steps 0 to 4 gives 104. In the picture turned by
    // 180 degrees the far corner becomes the origin: x is 1920 - 104 - 300 = 1516 and y is 1080 -
    // 200 - 400 = 480, with the size unchanged.
    const Call focus = [](GenericNetCamera &c, int step) {
        CameraControlRegion r;
        r.enable = r.check = r.displayRegion = true;
        r.x = 100 + step;
        r.y = 200;
        r.width = 300;
        r.height = 400;
        c.onSetFocusRegionV2(r);
    };
    QTest::newRow("focus region") << focus << 0 << "set_focus_region"
                                  << QByteArray(R"({"roi":true,"roi_x":104,"roi_y":200,"roi_width":300,"roi_height":400})");
    // Turned half round within the 1920 x 1080 picture.
    QTest::newRow("focus region, picture turned") << focus << 180 << "set_focus_region"
                                                  << QByteArray(R"({"roi_x":1516,"roi_y":480,"roi_width":300,"roi_height":400})");
    // Step 4 gives x = 10 * 4 = 40.
    QTest::newRow("exposure region")
        << Call([](GenericNetCamera &c, int step) { c.onSetExpRegion(true, true, 10 * step, 20, 30, 40); }) << 0
        << "set_exposure_region" << QByteArray(R"({"enable":true,"x":40,"y":20,"width":30,"height":40})");
    // The flag flips with each step as well as the width, so the command has to carry the last
    // state of both: step 4 is even, hence on, with width 7 + 4 = 11.
    QTest::newRow("white-balance region")
        << Call([](GenericNetCamera &c, int step) { c.onSetWBRegion(step % 2 == 0, false, 5, 6, 7 + step, 8); }) << 0
        << "set_white_balance_region" << QByteArray(R"({"enable":true,"x":5,"y":6,"width":11,"height":8})");
    // The camera is still in value mode, so the curve goes out with mode 0; sending a curve does
    // not switch the mode.
    QTest::newRow("gamma curve")
        << Call([](GenericNetCamera &c, int step) { c.onSetGammaBezierCurve({QPointF(0, step), QPointF(255, 255)}); })
        << 0 << "set_gamma" << QByteArray(R"({"mode":0,"points":[{"x":0,"y":4},{"x":255,"y":255}]})");
}

void TestGenericNetCameraSlots::quickChangesGiveOneCommand()
{
    QFETCH(Change, change);
    QFETCH(int, rotate);
    QFETCH(QString, command);
    QFETCH(QByteArray, members);

    auto camera = learnt(kAllWord0, kAllWord1);
    QVERIFY(camera);
    // The picture the rectangles are drawn on: 1920 x 1080, maybe turned.
    CameraInfo info = camera->getCameraInfo();
    // The rectangles are turned within the resolution and rotation of the record, so both have to
    // be set before the first change.
    info.captureCapability.resolution = CameraResolution(1920, 1080);
    info.rotate = rotate;
    camera->setCameraInfo(info);

    // Five changes at once, as a drag delivers them: nothing goes out yet.
    for (int step = 0; step < 5; ++step)
        change(*camera, step);
    // No event loop has run since the first change, so a timer cannot have fired yet. A command
    // found here would have been sent directly by a setter.
    QVERIFY(commands(*m_sim).isEmpty());
    // Runs the event loop until the delayed command shows up, for ten seconds at most.
    QTRY_COMPARE_WITH_TIMEOUT(commands(*m_sim), QStringList{command}, 10000);
    const std::string name = command.toStdString();
    const json sent = lastRequest(*m_sim, name)[name];
    QVERIFY2(hasMembers(sent, json::parse(members.toStdString())), sent.dump().c_str());
    // The period ended with the command; repeating the last change starts none.
    QCOMPARE(activeTimers(*camera), 0);
    // Step 4 equals the stored value, so it is dropped as unchanged and no timer starts.
    change(*camera, 4);
    QCOMPARE(activeTimers(*camera), 0);
    // A later change is a new period and a new command.
    change(*camera, 5);
    // Checked before the event loop runs again, while the new period is certainly still open.
    QCOMPARE(activeTimers(*camera), 1);
    // The request log was not cleared, so the first command is still in it. The extra parentheses
    // keep the macro from splitting its argument at the comma.
    QTRY_COMPARE_WITH_TIMEOUT(commands(*m_sim), (QStringList{command, command}), 10000);
}

void TestGenericNetCameraSlots::unsupportedControlsSendNothing()
{
    // A camera with focus and the grid region only.
    auto camera = learnt(kGridFocusOnly, 0);
    QVERIFY(camera);
    const CameraInfo before = camera->getCameraInfo();
    // Bit 4 without bit 5 gives version 1, the counterpart to the check in setterCommands().
    QCOMPARE(before.focus.regionVersion, 1);
    // Makes sure the silence expected below comes from controls that are switched off; with one of
    // them on, the calls would prove nothing.
    QVERIFY(!before.zoom.supported && !before.led.supported && !before.gammaModeSupported && !before.sceneSupported);
    SignalLog signalLog(camera.get());

    camera->onSetZoomValue(5);
    camera->onSetDZoomValue(5);
    camera->onSetZoomRelativeValue(5);
    camera->onSetZoomSpeed(2);
    camera->onGetZoomSpeed();
    // Picks a mode other than the current one, so "unchanged" cannot be the reason why nothing is
    // sent.
    camera->onSetSceneMode(DisplayMode(before.sceneMode == 0 ? 1 : 0), true);
    camera->onSetExpRegion(true, true, 1, 2, 3, 4);
    camera->onSetWBRegion(true, true, 1, 2, 3, 4);
    camera->onSetLed(0, 99);
    camera->onSetAllLed(1, 2, 3, 4);
    camera->onSetGammaMode(GammaModeCurve, true);
    camera->onSetGammaBezierCurve({QPointF(0, 0), QPointF(255, 200)});
    // The focus state belongs to the rectangle region.
    camera->onGetFocusState();

    QVERIFY2(commands(*m_sim).isEmpty(), qPrintable(commands(*m_sim).join(',')));
    QVERIFY(signalLog.take().isEmpty());
    // The region and curve setters send after a delay, so an empty request log at this moment is
    // not enough; no running timer shows that nothing will follow.
    QCOMPARE(activeTimers(*camera), 0);
    const CameraInfo after = camera->getCameraInfo();
    // An unsupported setter must also leave the record alone. Otherwise the record would hold
    // values the camera was never told about.
    QCOMPARE(after.zoom.value, before.zoom.value);
    QCOMPARE(after.zoomSpeed.value, before.zoomSpeed.value);
    QCOMPARE(after.sceneMode, before.sceneMode);
    QCOMPARE(after.gammaCurve, before.gammaCurve);
    QCOMPARE(after.exposure.region.x, before.exposure.region.x);
}

// Supplies a QCoreApplication, whose event loop the delayed commands need, without requiring a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestGenericNetCameraSlots)
#include "test_generic_net_camera_slots.moc"
