// The second-generation command set of NewNetCamera against a simulated
// second-generation camera: the capture table from the stream ability and
// its Wi-Fi adaptation, the ability readers, every update operation and
// getter with malformed and failed replies, the set commands' wire form
// (each visible in the camera's next answer) and the network settings.
#include "NetCameraTestSupport.h"

#include <QSignalSpy>

using namespace nettest;

namespace {

// An empty list gives an empty string, which is what the table rows compare with when no
// rate-control mode is expected.
QString joined(const std::vector<int> &list)
{
    QStringList out;
    for (int v : list)
        out << QString::number(v);
    return out.join(QLatin1Char(','));
}

// One line per capability: format, size, rates@current, bitrates@current, "sr" when flagged.
QString summary(const CaptureCapabilityMap &table)
{
    // Flattens the whole table into one string, so a single comparison covers formats, order,
    // lists, current choices and flags. A capability reads like "0 1920x1080 fps=10,15,25@25
    // br=5000@5000", and entries are joined by "; ". Changing the layout means rewriting the
    // expected strings below.
    QStringList out;
    for (const auto &entry : table) {
        for (const CaptureCapability &c : entry.second) {
            // The two-argument arg() fills %2 and %3 in one pass; the calls after it then take the
            // lowest marker left. The order of the calls therefore decides which value lands
            // where, and it must follow the numbering.
            out << QStringLiteral("%1 %2 fps=%3@%4 br=%5@%6%7")
                       .arg(entry.first)
                       .arg(c.resolution.text, joined(c.fpsList))
                       .arg(c.curFps)
                       .arg(joined(c.bitrateList))
                       .arg(c.curBitrate)
                       .arg(c.superResolution ? QStringLiteral(" sr") : QString());
        }
    }
    return out.join(QStringLiteral("; "));
}

// Bounds and default only, as in "1/1000/300". The current value is left out because the ability
// tests are about limits; valueFields covers values.
QString range(const ControlRange &r)
{
    return QStringLiteral("%1/%2/%3").arg(r.min).arg(r.max).arg(r.defaultValue);
}

// The switch comes first as 0 or 1, then position and size, as in "0,800,800,200,200". A region
// thus changes as one field, even when a single member of it was stored.
QString region(const CameraControlRegion &r)
{
    return QStringLiteral("%1,%2,%3,%4,%5").arg(int(r.check)).arg(r.x).arg(r.y).arg(r.width).arg(r.height);
}

using Fields = QMap<QString, QString>;

// The keys double as the vocabulary of the "untouched" column in abilityReaders_data. Whole maps
// are compared there, so a key added here also needs its entry in the expected map of
// abilityReaders.
Fields abilityFields(const CameraInfo &i)
{
    return {{"bright", range(i.exposure.brightness)}, {"gain", range(i.exposure.gain)},
            {"time", range(i.exposure.time)},         {"contrast", range(i.contrast)},
            {"saturation", range(i.saturation)},      {"hue", range(i.hue)},
            {"sharpness", range(i.sharpness)},        {"gamma", range(i.gamma)},
            {"drc", range(i.drc)},                    {"red", range(i.whiteBalance.red)},
            {"green", range(i.whiteBalance.green)},   {"blue", range(i.whiteBalance.blue)},
            {"ce", range(i.contrastEnhancement)},     {"temp", range(i.whiteBalance.temperature)},
            {"cac", range(i.cacLevel)},               {"focus", range(i.focus.value)},
            {"fspeed", range(i.focus.speed)},         {"rx", range(i.focus.region.x)},
            {"ry", range(i.focus.region.y)},          {"zoom", range(i.zoom)},
            {"dzoom", range(i.dzoom)},                {"zspeed", range(i.zoomSpeed)},
            {"ledCount", QString::number(i.led.count)}, {"ledLevel", range(i.led.level)}};
}

// The counterpart of abilityFields for current values, modes and switches. The keys are the names
// used in the "stored" column of updateOperations_data, and a value missing here cannot be noticed
// by those tests.
Fields valueFields(const CameraInfo &i)
{
    // Each LED becomes "level:checked", so a switch that was never written shows as -7 beside a
    // level that was.
    QStringList leds;
    for (const LedPart &p : i.led.parts)
        leds << QStringLiteral("%1:%2").arg(p.level).arg(p.checked);
    QStringList curve;
    for (const QPointF &p : i.gammaCurve)
        curve << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    // The int parameter turns the boolean switches into 0 or 1, so they can be written as
    // "mirror=0" in the rows.
    auto n = [](int v) { return QString::number(v); };
    return {{"contrast", n(i.contrast.value)},     {"saturation", n(i.saturation.value)},
            {"hue", n(i.hue.value)},               {"sharpness", n(i.sharpness.value)},
            {"gamma", n(i.gamma.value)},           {"drc", n(i.drc.value)},
            {"ce", n(i.contrastEnhancement.value)}, {"cac", n(i.cacLevel.value)},
            {"mirror", n(i.mirror)},               {"flip", n(i.flip)},
            {"flick", n(i.powerlineFrequency)},    {"cacOn", n(i.cac)},
            {"mono", n(i.monochrome)},             {"enhance", n(i.sharpnessEnhancement)},
            {"ldci", n(i.ldci)},                   {"expMode", n(i.exposure.mode)},
            {"bright", n(i.exposure.brightness.value)}, {"time", n(i.exposure.time.value)},
            {"gain", n(i.exposure.gain.value)},    {"wbMode", n(i.whiteBalance.mode)},
            {"red", n(i.whiteBalance.red.value)},  {"green", n(i.whiteBalance.green.value)},
            {"blue", n(i.whiteBalance.blue.value)}, {"temp", n(i.whiteBalance.temperature.value)},
            {"expRegion", region(i.exposure.region)}, {"wbRegion", region(i.whiteBalance.region)},
            {"focusMode", n(i.focus.mode)},        {"focus", n(i.focus.value.value)},
            {"focusSpeed", n(i.focus.speed.value)}, {"roiEnable", n(i.focus.region.enable)},
            {"roiMode", n(i.focus.region.mode)},   {"roiX", n(i.focus.region.x.value)},
            {"roiY", n(i.focus.region.y.value)},   {"fr2", region(i.focus.regionV2)},
            {"zoom", n(i.zoom.value)},             {"dzoom", n(i.dzoom.value)},
            {"zspeed", n(i.zoomSpeed.value)},      {"leds", leds.join(' ')},
            {"gammaMode", n(i.gammaMode)},         {"curve", curve.join(' ')}};
}

// "key=value key=value" into a map.
Fields parseFields(const QString &text)
{
    // Items are separated by spaces, so a value that contains spaces is written with underscores:
    // "leds=1:-7_2:-7" yields the value "1:-7 2:-7". An item that ends at its equals sign, such as
    // "curve=", yields an empty value, which stands for an emptied curve.
    Fields out;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = item.indexOf(QLatin1Char('='));
        out.insert(item.left(eq), item.mid(eq + 1).replace(QLatin1Char('_'), QLatin1Char(' ')));
    }
    return out;
}

// Walks the keys of the later map and keeps those whose text differs. A field rewritten with the
// value it already had is invisible here, so the starting record must hold values that the
// simulated camera does not answer with.
Fields changed(const Fields &before, const Fields &after)
{
    Fields out;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.value(it.key()) != it.value())
            out.insert(it.key(), it.value());
    }
    return out;
}

// Every range and value of the record set to -7, switches on, four LEDs:
// what a reader leaves alone stays recognisable.
CameraInfo sentinelRecord()
{
    // The result feeds both the ability tests and the update tests, and also supplies the four LED
    // entries that updateLedInfo fills.
    CameraInfo i;
    for (ControlRange *r : {&i.exposure.brightness, &i.exposure.gain, &i.exposure.time, &i.contrast, &i.saturation,
                            &i.hue, &i.sharpness, &i.gamma, &i.drc, &i.whiteBalance.red, &i.whiteBalance.green,
                            &i.whiteBalance.blue, &i.contrastEnhancement, &i.whiteBalance.temperature, &i.cacLevel,
                            &i.focus.value, &i.focus.speed, &i.focus.region.x, &i.focus.region.y, &i.zoom, &i.dzoom,
                            &i.zoomSpeed, &i.led.level})
        r->value = r->min = r->max = r->defaultValue = -7;
    i.led.count = -7;
    // The switches start on because a switch that is off in the reply then shows up as a change;
    // starting at false would make a read of false look like no read at all.
    i.mirror = i.flip = i.powerlineFrequency = i.cac = i.monochrome = i.sharpnessEnhancement = i.ldci = true;
    i.exposure.mode = i.whiteBalance.mode = i.focus.mode = i.focus.region.mode = i.gammaMode = -7;
    i.focus.region.enable = true;
    // Regions follow the same idea: the switch is on and the geometry is negative, so a partly
    // filled region can be told from a complete one.
    for (CameraControlRegion *r : {&i.exposure.region, &i.whiteBalance.region, &i.focus.regionV2}) {
        r->check = true;
        r->x = r->y = r->width = r->height = -7;
    }
    // Level and checked both start at -7. That value is neither on nor off, so an LED entry
    // without "enable" can be recognised afterwards.
    for (int k = 0; k < 4; ++k)
        i.led.parts.push_back(LedPart{k, -7, -7});
    i.gammaCurve = {QPointF(1, 1)};
    return i;
}

// Faults from a JSON object: command -> "fail" (answered with a non-zero
// code) or a patch of its reply.
void applyFaults(netsim::SimNetCamera &sim, const QByteArray &text)
{
    // Most rows run against an unmodified camera and pass no text. Returning here matters because
    // json::parse throws on empty input.
    if (text.isEmpty())
        return;
    const json faults = json::parse(text.toStdString());
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        // An object never equals a string in this comparison, so a patch safely falls through to
        // the other branch.
        if (it.value() == "fail") {
            netsim::Fault f;
            f.kind = netsim::FaultKind::WrongCode;
            sim.setFault(it.key(), f);
        } else {
            // Rows write null for a member they describe as missing, and a value of another type
            // for one they describe as mistyped.
            sim.setFault(it.key(), patchFault(it.value()));
        }
    }
}

// Recognises an error by two fragments of the message text. The comma and space in "failed, " are
// part of the match, so a notice such as "the rest is ignored" does not count as an error.
bool loggedError(const LogCapture &log)
{
    for (const QString &l : log.lines()) {
        if (l.contains(QLatin1String("throw an error")) || l.contains(QLatin1String("failed, ")))
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs init and cleanup around each test function and, for functions with a data table,
// around each row. Faults, state and stored settings from one row therefore do not reach the next,
// whereas the loops inside getters and setCommandsReachTheCamera share one camera.
class TestNewNetCamera_ : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init, which needs the port to start the simulator.
    void initTestCase() { m_port = startSdkForTests(); }

    void cleanupTestCase() { NetCamera::stopNetworkSdk(); }

    void init()
    {
        // The simulator has to be up before the login on the next line, which talks to it.
        m_sim = startSecondGenCamera("127.0.0.10", m_port);
        m_camera = loggedInNewNetCamera(*m_sim);
        // A failed check in init makes Qt Test skip the test function, so the tests can use
        // m_camera without checking it again.
        QVERIFY(m_camera);
    }

    void cleanup()
    {
        // The camera goes first, so its peer still exists while the session is being torn down.
        m_camera.reset();
        m_sim.reset();
    }

    void captureTable_data()
    {
        QTest::addColumn<QByteArray>("ability"); // replaces the camera's stream ability; "fail": refused
        QTest::addColumn<QString>("expected");   // "baseline": the table from before stays
        QTest::addColumn<QString>("rcModes");
        QTest::addColumn<bool>("warned");

        // The lists follow from a bitrate maximum of 50000: the MJPEG list runs up to it and
        // selects it, while the H.264 list ends at 30000 and selects 10000.
        const QString mjpeg30 = "br=10000,15000,20000,30000,40000,50000@50000";
        const QString h264 = "br=10000,15000,20000,30000@10000";
        // The formats arrive as h264, mjpeg and come out as 0, then 3, with "foo" dropped.
        // 1920*1080 and 1080*1920 both have 2073600 pixels, so just the first is kept, and the
        // remaining sizes are sorted upwards. An unknown rate-control mode is not dropped but kept
        // as -1, giving "1,-1,0". Rate 20 is offered at 3840x2160 alone.
        QTest::newRow("reply order, duplicate pixel count, unknown entries")
            << QByteArray(R"({"fmt":["h264","mjpeg","foo"],"wh":["1920*1080","1280*720","1080*1920","3840*2160","bad"],
                 "rc_mode":["vbr","xyz","cbr"],"frame_rate":{"max":30},"bitrate":{"max":50000}})")
            << QStringList{"0 1280x720 fps=10,15,25,30@30 " + mjpeg30, "0 1920x1080 fps=10,15,25,30@30 " + mjpeg30,
                           "0 3840x2160 fps=10,15,20,25,30@30 " + mjpeg30, "3 1280x720 fps=10,15,25,30@30 " + h264,
                           "3 1920x1080 fps=10,15,25,30@30 " + h264, "3 3840x2160 fps=10,15,20,25,30@30 " + h264}
                   .join("; ")
            << "1,-1,0" << false;
        // A maximum of 25 removes the rate 30 and becomes the current rate. The bitrate maximum of
        // 5000 lies below the smallest entry of 10000, so the list shrinks to the maximum itself
        // instead of becoming empty.
        QTest::newRow("rate maximum off the list, bitrate maximum below every entry")
            << QByteArray(R"({"fmt":["mjpeg"],"wh":["3840*2160","1920*1080"],"rc_mode":["cbr"],
                 "frame_rate":{"max":25},"bitrate":{"max":5000}})")
            << "0 1920x1080 fps=10,15,25@25 br=5000@5000; 0 3840x2160 fps=10,15,20,25@25 br=5000@5000" << "0" << false;
        // The earlier table survives an unusable ability, but the rate-control modes are still
        // taken from the same reply, hence "0" beside "baseline".
        QTest::newRow("no known format")
            << QByteArray(R"({"fmt":["foo"],"wh":["1920*1080"],"rc_mode":["cbr"],"frame_rate":{"max":30},
                 "bitrate":{"max":1}})")
            << "baseline" << "0" << true;
        // The separator on the wire is an asterisk, so "1920x1080" does not count as a resolution.
        // With no rc_mode in the reply the mode list ends up empty.
        QTest::newRow("no resolution")
            << QByteArray(R"({"fmt":["mjpeg"],"wh":["1920x1080"],"frame_rate":{"max":30},"bitrate":{"max":1}})")
            << "baseline" << "" << true;
        // A refusal takes the same path as an empty ability: the table stays, the mode list is
        // empty and the warning is logged.
        QTest::newRow("request refused") << QByteArray("fail") << "baseline" << "" << true;
    }

    void captureTable()
    {
        QFETCH(QByteArray, ability);
        QFETCH(QString, expected);
        QFETCH(QString, rcModes);
        QFETCH(bool, warned);

        // The first read uses the simulator's own ability and supplies the table that a failed
        // second read must preserve.
        m_camera->getCameraVideoCapabilities();
        const QString baseline = summary(m_camera->table());
        // Guards the "baseline" rows: with an empty first table they would compare nothing with
        // nothing and pass.
        QVERIFY(baseline.startsWith("0 1280x720 fps=10,15,25,30,45,50,60@60"));
        if (ability == "fail")
            applyFaults(*m_sim, R"({"get_stream_ability":"fail"})");
        else
            m_sim->setState("stream_ability", json::parse(ability.toStdString()));
        // Capturing starts after the first read, so the warning check concerns the second read
        // alone.
        LogCapture log;
        m_camera->getCameraVideoCapabilities();
        QCOMPARE(summary(m_camera->table()), expected == "baseline" ? baseline : expected);
        QCOMPARE(joined(m_camera->rcModes()), rcModes);
        // Compared in both directions: a warning that appears for a usable ability fails the row
        // as well.
        QCOMPARE(log.contains("getCameraVideoCapabilities no fmt or resolution"), warned);
    }

    void wifiAdaptation_data()
    {
        QTest::addColumn<bool>("overWifi");
        QTest::addColumn<bool>("withRateMaximum");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("log");

        const QString br = "br=10000,15000,20000,30000@10000";
        // The ability offers mjpeg alone, yet over Wi-Fi the expected table holds format 3 and no
        // format 0. The bitrates stop at 30000 with 10000 selected, and 3840x2160 carries the
        // super-resolution flag.
        QTest::newRow("over Wi-Fi") << true << true
                                    << "3 1920x1080 fps=10,15,20,25,30@30 " + br + "; 3 3840x2160 fps=10,15,20,25,30@30 "
                                           + br + " sr"
                                    << "";
        // Without a rate maximum the list runs up to 60 and the 3840x2160 entry is gone. The read
        // logs the missing member but still delivers a table.
        QTest::newRow("over Wi-Fi, ability without a rate maximum")
            << true << false << "3 1920x1080 fps=10,15,20,25,30,45,50,60@60 " + br
            << "get max fps failed, json throw an error:";
        // The same ability over the wire keeps format 0, has no flag, and offers bitrates up to
        // the maximum of 86000, which is also the one selected.
        QTest::newRow("wired")
            << false << true
            << "0 1920x1080 fps=10,15,25,30@30 br=10000,15000,20000,30000,40000,50000,60000,70000,86000@86000; "
               "0 3840x2160 fps=10,15,20,25,30@30 br=10000,15000,20000,30000,40000,50000,60000,70000,86000@86000"
            << "";
    }

    void wifiAdaptation()
    {
        QFETCH(bool, overWifi);
        QFETCH(bool, withRateMaximum);
        QFETCH(QString, expected);
        QFETCH(QString, log);

        // A simulator of its own, because the Wi-Fi option belongs to the configuration given at
        // start. The separate loopback address and free port keep it apart from the one that init
        // has started.
        auto sim = startSecondGenCamera("127.0.0.11", freeUdpPort(), false, [&](auto &c) { c.wifi = true; });
        // This decides the outcome: the connection counts as Wi-Fi when the camera's wireless
        // address is the address it was reached at. In the wired row the wireless address differs
        // from that, although the camera does have Wi-Fi.
        sim->setState("wireless_ipv4", {{"ip", overWifi ? "127.0.0.11" : "192.168.2.10"}, {"dhcp", true}});
        json ability = {{"fmt", {"mjpeg"}}, {"wh", {"3840*2160", "1920*1080"}}, {"rc_mode", {"cbr"}},
                        {"frame_rate", {{"max", 30}}}, {"bitrate", {{"max", 86000}}}};
        // The key is removed rather than set to null, so the reader meets a reply that lacks it
        // altogether.
        if (!withRateMaximum)
            ability.erase("frame_rate");
        sim->setState("stream_ability", ability);
        TestNewNetCamera camera;
        // State and ability are in place before connecting, so it does not matter at which step
        // the camera reads them.
        QVERIFY(camera.connectCamera(openParams(*sim)));
        LogCapture capture;
        CameraInfo info;
        QVERIFY(camera.fillCameraInfo(info));
        QCOMPARE(summary(info.captureCapabilities), expected);
        // The user may choose the bitrate just in the case where the table was adapted to Wi-Fi.
        QCOMPARE(info.bitrateSelectable, overWifi);
        QCOMPARE(camera.getNetConnectType(), overWifi ? 1 : 0);
        // The rows without an expected message leave the log unchecked; they do not claim that it
        // is free of errors.
        if (!log.isEmpty())
            QVERIFY(capture.contains(log));
    }

    void abilityReaders_data()
    {
        QTest::addColumn<QByteArray>("faults");
        QTest::addColumn<QString>("untouched"); // fields left at the sentinel
        QTest::addColumn<QString>("log");

        QTest::newRow("all abilities") << QByteArray() << "" << "";
        // Reading stops at the first key that fails. Brightness up to gamma were stored before drc
        // was reached, and drc with everything read after it keeps the sentinel. The untouched
        // list therefore also fixes the order in which the keys are read.
        QTest::newRow("image ability without an always-read key")
            << QByteArray(R"({"get_image_ability":{"drc":null}})") << "drc red green blue ce temp cac"
            << "getImageAbility throw an error:";
        // One bound given as text is enough to stop the read at the gain, so just the brightness
        // before it is stored.
        QTest::newRow("image ability with a mistyped bound")
            << QByteArray(R"({"get_image_ability":{"a_gain":{"min":"0"}}})")
            << "gain time contrast saturation hue sharpness gamma drc red green blue ce temp cac"
            << "getImageAbility throw an error:";
        // These keys may be absent without a message, and the ones read after them are still
        // stored; a camera that lacks the feature is not an error.
        QTest::newRow("optional keys absent")
            << QByteArray(R"({"get_image_ability":{"contrast_enhance":null,"color_temperature":null,"cac_level":null},
                          "get_motor_ability":{"focus_speed":null,"ezoom_speed":null}})")
            << "ce temp cac fspeed zspeed" << "";
        // The two refusals differ: the motor reader logs an error, the LED reader stays silent.
        // The last check in abilityReaders holds the LED side to that.
        QTest::newRow("camera without motor and LEDs")
            << QByteArray(R"({"get_motor_ability":"fail","get_led_ability":"fail"})")
            << "focus fspeed rx ry zoom dzoom zspeed ledCount ledLevel" << "getMotorAbility throw an error:";
        // Once the LED ability has been answered, its level is required. The count precedes it and
        // is stored before the failure.
        QTest::newRow("LED ability without its level")
            << QByteArray(R"({"get_led_ability":{"level":null}})") << "ledLevel" << "getLedAbility throw an error:";
    }

    void abilityReaders()
    {
        QFETCH(QByteArray, faults);
        QFETCH(QString, untouched);
        QFETCH(QString, log);

        applyFaults(*m_sim, faults);
        LogCapture capture;
        // One record passes through the three readers in turn, so a reader that wrote into
        // another's fields would show up in the comparison.
        CameraInfo info = sentinelRecord();
        m_camera->readImageAbility(info);
        m_camera->readMotorAbility(info);
        m_camera->readLedAbility(info);

        // The simulator's complete set of abilities. Each row then puts the sentinel back for the
        // fields it lists as untouched.
        Fields expected = {{"bright", "0/100/50"},      {"gain", "0/48/0"},        {"time", "1/1000/300"},
                           {"contrast", "0/100/50"},    {"saturation", "0/255/128"}, {"hue", "0/100/50"},
                           {"sharpness", "0/15/8"},     {"gamma", "0/4/1"},        {"drc", "0/10/0"},
                           {"red", "1/4095/600"},       {"green", "1/4095/256"},   {"blue", "1/4095/420"},
                           {"ce", "0/10/0"},            {"temp", "2800/10000/5000"}, {"cac", "0/7/2"},
                           {"focus", "0/1000/500"},     {"fspeed", "1/10/5"},      {"rx", "0/16/8"},
                           {"ry", "0/14/7"},            {"zoom", "0/40/0"},        {"dzoom", "0/20/0"},
                           {"zspeed", "1/8/4"},         {"ledCount", "4"},         {"ledLevel", "0/100/50"}};
        // The LED count is a plain number, so its sentinel is "-7" and not the triple used for
        // ranges.
        for (const QString &field : untouched.split(' ', Qt::SkipEmptyParts))
            expected[field] = field == "ledCount" ? "-7" : "-7/-7/-7";
        QCOMPARE(abilityFields(info), expected);
        if (log.isEmpty())
            QVERIFY2(!loggedError(capture), qPrintable(capture.lines().join('\n')));
        else
            QVERIFY(capture.contains(log));
        // Needed for the row without motor and LEDs, where the expected motor message alone would
        // not reveal an unwanted LED message.
        QVERIFY(!capture.contains("getLedAbility") || log.contains("getLedAbility"));
    }

    void updateOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("faults");
        QTest::addColumn<QString>("stored"); // the fields that change, "_" standing for a space
        QTest::addColumn<QString>("log");

        const QString values6 = "contrast=50 saturation=128 hue=50 sharpness=8 gamma=1 drc=0";
        // The first six values are required and read in this order; contrast enhancement and CAC
        // level are optional.
        QTest::newRow("values") << "values" << QByteArray() << values6 + " ce=0 cac=2" << "";
        QTest::newRow("values without the optional members")
            << "values" << QByteArray(R"({"get_image_value":{"contrast_enhance":null,"cac_level":null}})") << values6
            << "";
        // The failure comes at the second value. Contrast is already in the record and stays
        // there, since nothing is rolled back.
        QTest::newRow("values without saturation")
            << "values" << QByteArray(R"({"get_image_value":{"saturation":null}})") << "contrast=50"
            << "getImageValueInfo throw an error:";
        // Numbers are converted to int by cutting off the fraction: 3.9 becomes 3, not 4.
        QTest::newRow("values, fraction truncated")
            << "values" << QByteArray(R"({"get_image_value":{"contrast":3.9}})")
            << "contrast=3 saturation=128 hue=50 sharpness=8 gamma=1 drc=0 ce=0 cac=2" << "";
        QTest::newRow("values, boolean as 1")
            << "values" << QByteArray(R"({"get_image_value":{"contrast":true}})")
            << "contrast=1 saturation=128 hue=50 sharpness=8 gamma=1 drc=0 ce=0 cac=2" << "";
        // Contrast is read first, so an error there leaves the whole record as it was.
        QTest::newRow("values, text is an error")
            << "values" << QByteArray(R"({"get_image_value":{"contrast":"3"}})") << ""
            << "getImageValueInfo throw an error:";
        // A refused request is silent here and changes nothing, unlike the region and gamma reads,
        // which log a refusal.
        QTest::newRow("values, request refused") << "values" << QByteArray(R"({"get_image_value":"fail"})") << ""
                                                 << "";
        QTest::newRow("switches") << "bools" << QByteArray()
                                  << "mirror=0 flip=0 flick=0 cacOn=0 mono=0 enhance=0 ldci=0" << "";
        QTest::newRow("switches without the optional members")
            << "bools" << QByteArray(R"({"get_image_bool":{"enhance":null,"ldci":null}})")
            << "mirror=0 flip=0 flick=0 cacOn=0 mono=0" << "";
        // Switches are stricter than values: a number in place of a boolean is an error, whereas a
        // boolean in place of a number is read as 1.
        QTest::newRow("switch as a number")
            << "bools" << QByteArray(R"({"get_image_bool":{"mirror":1}})") << "" << "getImageBoolInfo throw an error:";
        QTest::newRow("exposure auto") << "exposure" << QByteArray() << "expMode=1 bright=50 time=300 gain=0" << "";
        // The camera's numbering is translated on the way into the record: expo_type 1 is stored
        // as mode 2.
        QTest::newRow("exposure manual") << "exposure" << QByteArray(R"({"get_exposure":{"expo_type":1}})")
                                         << "expMode=2 bright=50 time=300 gain=0" << "";
        // Type 2 is not passed through as a mode but falls back to 1, the automatic one. The
        // getter getExpMode, by contrast, returns the 2 unchanged.
        QTest::newRow("exposure type 2 is auto") << "exposure" << QByteArray(R"({"get_exposure":{"expo_type":2}})")
                                                 << "expMode=1 bright=50 time=300 gain=0" << "";
        // Shutter time is read before gain, so gain keeps its sentinel although the reply contains
        // it.
        QTest::newRow("exposure without shutter time")
            << "exposure" << QByteArray(R"({"get_exposure":{"shuttertime":null}})") << "expMode=1 bright=50"
            << "getExposureInfo throw an error:";
        QTest::newRow("white balance") << "wb" << QByteArray()
                                       << "wbMode=1 red=600 green=256 blue=420 temp=5000" << "";
        // The temperature is optional and its absence is not logged. The same row shows the mode
        // translation, with awb 1 stored as mode 2.
        QTest::newRow("white balance without temperature")
            << "wb" << QByteArray(R"({"get_white_balance":{"color_temperature":null,"awb":1}})")
            << "wbMode=2 red=600 green=256 blue=420" << "";
        QTest::newRow("exposure region") << "expRegion" << QByteArray() << "expRegion=0,800,800,200,200" << "";
        QTest::newRow("exposure region with a numeric switch")
            << "expRegion" << QByteArray(R"({"get_exposure_region":{"enable":1}})") << ""
            << "getExposureRegionInfo throw an error:";
        // For the region a refusal ends in the same message as a malformed reply.
        QTest::newRow("exposure region, request refused")
            << "expRegion" << QByteArray(R"({"get_exposure_region":"fail"})") << ""
            << "getExposureRegionInfo throw an error:";
        QTest::newRow("white-balance region") << "wbRegion" << QByteArray() << "wbRegion=0,500,500,200,200" << "";
        // The focus mode is translated as well: 2 on the wire is 3 in the record.
        QTest::newRow("focus once") << "focus" << QByteArray(R"({"get_focus":{"focus_mode":2}})")
                                    << "focusMode=3 focus=500 focusSpeed=5" << "";
        // An unknown mode falls back to 1 without a message, and the values after it are still
        // read.
        QTest::newRow("focus mode unknown") << "focus" << QByteArray(R"({"get_focus":{"focus_mode":5}})")
                                            << "focusMode=1 focus=500 focusSpeed=5" << "";
        // Focus speed is optional, while the zoom row below shows that a missing zoom speed is
        // logged as an error.
        QTest::newRow("focus without speed") << "focus" << QByteArray(R"({"get_focus":{"focus_speed":null}})")
                                             << "focusMode=1 focus=500" << "";
        // The switch is patched to false because the sentinel has it on; a reply of true would not
        // appear as a change.
        QTest::newRow("roi") << "roi" << QByteArray(R"({"get_roi":{"roi":false}})")
                             << "roiEnable=0 roiMode=0 roiX=8 roiY=7" << "";
        QTest::newRow("roi without x") << "roi" << QByteArray(R"({"get_roi":{"roi":false,"roi_x":null}})")
                                       << "roiEnable=0 roiMode=0" << "getFocusRegionInfo throw an error:";
        // The whole region is one field, so the partial result is visible inside it: the switch,
        // x, y and width are new and the height is still -7.
        QTest::newRow("focus region without height")
            << "focusRegion" << QByteArray(R"({"get_focus_region":{"roi_height":null}})") << "fr2=1,904,504,112,-7"
            << "onGetFocusRegionV2 throw an error:";
        QTest::newRow("zoom") << "zoom" << QByteArray(R"({"get_zoom":{"ezoom_value":12}})")
                              << "zoom=12 dzoom=0 zspeed=4" << "";
        QTest::newRow("zoom without speed") << "zoom" << QByteArray(R"({"get_zoom":{"ezoom_speed":null}})")
                                            << "zoom=0 dzoom=0" << "getZoomInfo throw an error:";
        QTest::newRow("LEDs") << "led" << QByteArray() << "leds=50:1_50:1_50:1_50:1" << "";
        // Three entries against four parts: the fourth part is left alone. A missing "enable" is
        // accepted and leaves the checked value as it was.
        QTest::newRow("LEDs without enable")
            << "led"
            << QByteArray(R"({"get_led":{"led_info":[{"index":0,"level":1},{"index":1,"level":2},{"index":2,"level":3}]}})")
            << "leds=1:-7_2:-7_3:-7_-7:-7" << "";
        // The second entry stops the read, but the first is already stored in full.
        QTest::newRow("LED without index")
            << "led" << QByteArray(R"({"get_led":{"led_info":[{"index":0,"level":1,"enable":true},{"level":2}]}})")
            << "leds=1:1_-7:-7_-7:-7_-7:-7" << "getLedInfo throw an error:";
        // The four parts in the record set the limit. Entries with index 4 and 5 are dropped with
        // a notice instead of making the list longer.
        QTest::newRow("more LEDs than the list holds")
            << "led"
            << QByteArray(R"({"get_led":{"led_info":[{"index":0,"level":1},{"index":1,"level":2},{"index":2,"level":3},
                 {"index":3,"level":4},{"index":4,"level":5},{"index":5,"level":6}]}})")
            << "leds=1:-7_2:-7_3:-7_4:-7" << "the rest is ignored";
        // Coordinates keep their fraction, so 128.5 is not cut to 128 as an image value would be.
        QTest::newRow("gamma curve")
            << "gamma" << QByteArray(R"({"get_gamma":{"mode":2,"points":[{"x":0,"y":0},{"x":128.5,"y":100},{"x":255,"y":255}]}})")
            << "gammaMode=2 curve=0,0_128.5,100_255,255" << "";
        // A curve needs at least two points. With fewer, the straight line from 0,0 to 255,255
        // takes its place.
        QTest::newRow("gamma with one point") << "gamma" << QByteArray(R"({"get_gamma":{"mode":1,"points":[{"x":5,"y":6}]}})")
                                              << "gammaMode=1 curve=0,0_255,255" << "";
        QTest::newRow("gamma without points") << "gamma" << QByteArray(R"({"get_gamma":{"mode":1,"points":null}})")
                                              << "gammaMode=1 curve=0,0_255,255" << "";
        // The first point is stored before the second fails, and the fallback line is not applied,
        // so a curve of one point remains.
        QTest::newRow("gamma point without y")
            << "gamma" << QByteArray(R"({"get_gamma":{"mode":1,"points":[{"x":5,"y":6},{"x":7}]}})")
            << "gammaMode=1 curve=5,6" << "getGammaInfo throw an error:";
        // A boolean is refused as a coordinate although an image value would accept it. The old
        // curve has been cleared by then, so the result is empty and the sentinel point is gone.
        QTest::newRow("gamma point with a boolean coordinate")
            << "gamma" << QByteArray(R"({"get_gamma":{"mode":1,"points":[{"x":true,"y":6},{"x":7,"y":8}]}})")
            << "gammaMode=1 curve=" << "getGammaInfo throw an error:";
        QTest::newRow("gamma, request refused") << "gamma" << QByteArray(R"({"get_gamma":"fail"})") << ""
                                                << "getGammaInfo throw an error:";
    }

    void updateOperations()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, faults);
        QFETCH(QString, stored);
        QFETCH(QString, log);

        // The rows name their operation by text because a data column cannot conveniently hold a
        // lambda. The at() call below throws for an unknown name, so a misspelt row cannot pass
        // unnoticed.
        const std::map<QString, std::function<void(NewNetCamera &, CameraInfo &)>> operations = {
            {"values", [](NewNetCamera &c, CameraInfo &i) { c.updateImageValues(i); }},
            {"bools", [](NewNetCamera &c, CameraInfo &i) { c.updateImageBools(i); }},
            {"exposure", [](NewNetCamera &c, CameraInfo &i) { c.updateExposure(i); }},
            {"wb", [](NewNetCamera &c, CameraInfo &i) { c.updateWhiteBalance(i); }},
            {"expRegion", [](NewNetCamera &c, CameraInfo &i) { c.updateExposureRegion(i); }},
            {"wbRegion", [](NewNetCamera &c, CameraInfo &i) { c.updateWhiteBalanceRegion(i); }},
            {"focus", [](NewNetCamera &c, CameraInfo &i) { c.updateFocus(i); }},
            {"roi", [](NewNetCamera &c, CameraInfo &i) { c.updateRoi(i); }},
            {"focusRegion", [](NewNetCamera &c, CameraInfo &i) { c.updateFocusRegion(i); }},
            {"zoom", [](NewNetCamera &c, CameraInfo &i) { c.updateZoom(i); }},
            {"led", [](NewNetCamera &c, CameraInfo &i) { c.updateLedInfo(i); }},
            {"gamma", [](NewNetCamera &c, CameraInfo &i) { c.updateGamma(i); }},
        };
        applyFaults(*m_sim, faults);
        const CameraInfo before = sentinelRecord();
        CameraInfo info = before;
        // Snapshot of the camera's own record, to show that an update writes into the record it
        // was given and not into this one as well.
        const Fields ownBefore = valueFields(m_camera->state());
        LogCapture capture;
        operations.at(operation)(*m_camera, info);

        // Equality of the two maps works both ways: a listed field that did not change fails the
        // row, and so does a changed field that is not listed.
        QCOMPARE(changed(valueFields(before), valueFields(info)), parseFields(stored));
        QCOMPARE(valueFields(m_camera->state()), ownBefore); // only the record handed over is filled
        if (log.isEmpty())
            QVERIFY2(!loggedError(capture), qPrintable(capture.lines().join('\n')));
        else
            QVERIFY2(capture.contains(log), qPrintable(capture.lines().join('\n')));
    }

    // Checks the single-value getters in a loop over one camera. Numeric getters answer -1 when
    // the value cannot be had, switches answer false, and the scene mode answers 0, so for those
    // last two a failure looks like an ordinary value and just the log tells them apart.
    void getters()
    {
        struct Row
        {
            const char *name;
            std::function<int(TestNewNetCamera &)> get;
            // The single command the getter is expected to send.
            const char *command;
            const char *faults;
            int expected;
            // Empty means that no error may be logged, which is stricter than leaving the log
            // unchecked.
            const char *log;
        };
        // The mode rows return the camera's own number: expo_type 2 stays 2 and focus_mode 5 stays
        // 5, where the update operations would translate both to 1. Callers must not mix the two
        // numberings.
        const Row rows[] = {
            {"contrast", [](auto &c) { return c.getContrastValue(); }, "get_image_value", "", 50, ""},
            {"CAC level missing", [](auto &c) { return c.getCACLevel(); }, "get_image_value",
             R"({"get_image_value":{"cac_level":null}})", -1, "getCACLevel throw an error:"},
            {"contrast enhancement as text", [](auto &c) { return c.getContrastEnhanceValue(); }, "get_image_value",
             R"({"get_image_value":{"contrast_enhance":"1"}})", -1, "getContrastEnhancementValue throw an error:"},
            {"saturation refused", [](auto &c) { return c.getSaturationValue(); }, "get_image_value",
             R"({"get_image_value":"fail"})", -1, ""},
            {"sharpness enhancement missing", [](auto &c) { return int(c.getEnhanceStatus()); }, "get_image_bool",
             R"({"get_image_bool":{"enhance":null}})", 0, "getSharpnessEnhancement throw an error:"},
            {"mirror as a number", [](auto &c) { return int(c.getMirrorStatus()); }, "get_image_bool",
             R"({"get_image_bool":{"mirror":1}})", 0, "getMirrorStatus throw an error:"},
            {"LDCI", [](auto &c) { return int(c.getLDCIStatus()); }, "get_image_bool",
             R"({"get_image_bool":{"ldci":true}})", 1, ""},
            {"exposure mode raw", [](auto &c) { return c.getExpMode(); }, "get_exposure",
             R"({"get_exposure":{"expo_type":2}})", 2, ""},
            {"white-balance mode raw", [](auto &c) { return c.getNetWbMode(); }, "get_white_balance",
             R"({"get_white_balance":{"awb":1}})", 1, ""},
            {"green reads gb", [](auto &c) { return c.getWbGreenValue(); }, "get_white_balance",
             R"({"get_white_balance":{"gb":null}})", -1, "getWbGreenValue throw an error:"},
            {"blue reads b", [](auto &c) { return c.getWbBlueValue(); }, "get_white_balance", "", 420, ""},
            {"temperature", [](auto &c) { return c.getWbTemperatureValue(); }, "get_white_balance", "", 5000, ""},
            {"focus mode raw", [](auto &c) { return c.getFocusMode(); }, "get_focus",
             R"({"get_focus":{"focus_mode":5}})", 5, ""},
            {"focus speed missing", [](auto &c) { return c.getFocusSpeed(); }, "get_focus",
             R"({"get_focus":{"focus_speed":null}})", -1, "getFocusSpeed throw an error:"},
            {"zoom speed", [](auto &c) { return c.getZoomSpeed(); }, "get_zoom", "", 4, ""},
            {"digital zoom", [](auto &c) { return c.getDZoomValue(); }, "get_zoom",
             R"({"get_zoom":{"dzoom_value":6}})", 6, ""},
            {"distance truncated", [](auto &c) { return c.getTofDistance(); }, "get_tof_distance",
             R"({"get_tof_distance":{"distance":12.7}})", 12, ""},
            {"distance refused", [](auto &c) { return c.getTofDistance(); }, "get_tof_distance",
             R"({"get_tof_distance":"fail"})", -1, ""},
            {"demist as a number", [](auto &c) { return int(c.getDefogStatus()); }, "get_motor_demist",
             R"({"get_motor_demist":{"demist":1}})", 0, "getDefogStatus throw an error:"},
            {"scene mode", [](auto &c) { return c.getSceneMode(); }, "get_scene_mode", "", 1, ""},
            {"scene mode refused", [](auto &c) { return c.getSceneMode(); }, "get_scene_mode",
             R"({"get_scene_mode":"fail"})", 0, "getSceneMode failed, "},
        };
        for (const Row &row : rows) {
            // The rows share one simulator, so the previous row's fault and requests have to go
            // before the next fault is set.
            m_sim->clearFaults();
            m_sim->clearRequests();
            applyFaults(*m_sim, row.faults);
            LogCapture capture;
            QCOMPARE(row.get(*m_camera), row.expected);
            // Comparing the complete list shows that the getter sends exactly one request and does
            // not answer from a stored value.
            QVERIFY2(commands(*m_sim) == QStringList{row.command}, row.name);
            if (*row.log)
                QVERIFY2(capture.contains(row.log), row.name);
            else
                QVERIFY2(!loggedError(capture), row.name);
        }
    }

    // After two time-outs in a row the camera stops sending for a while and answers at once with
    // each operation's failure result. The test drops replies to one command and then shows that
    // other commands are held back too.
    void backOffAnswersWithoutRequests()
    {
        // Dropped replies end by the time-out: a session made with a short one.
        ShortRequestTimeout shortTimeout;
        // The new camera is logged in before the assignment releases the one from init, and
        // shortTimeout stays in scope until the test ends.
        m_camera = loggedInNewNetCamera(*m_sim);
        QVERIFY(m_camera);
        // The failure clock reads this variable, which is never advanced. The waiting period thus
        // cannot run out during the test, however slow the machine is.
        qint64 now = 0;
        m_camera->setFailureClock([&now] { return now; });
        netsim::Fault drop;
        drop.kind = netsim::FaultKind::Drop;
        m_sim->setFault("get_image_value", drop);
        // Two dropped replies are what it takes here; failureCount confirms them before the rest
        // relies on the back-off.
        QCOMPARE(m_camera->getHueValue(), -1);
        QCOMPARE(m_camera->getHueValue(), -1);
        QCOMPARE(m_camera->failureCount(), 2);
        // Forgets the two requests that did go out, so the check at the end covers the back-off
        // alone.
        m_sim->clearRequests();

        LogCapture capture;
        CameraInfo info = sentinelRecord();
        QCOMPARE(m_camera->getContrastValue(), -1);
        QCOMPARE(m_camera->getFlipStatus(), false);
        QCOMPARE(m_camera->getExpTime(), -1);
        QCOMPARE(m_camera->getZoomValue(), -1);
        m_camera->updateExposure(info);
        m_camera->updateFocus(info);
        // This check has to come before updateExposureRegion, which does log an error while the
        // camera is backing off.
        QVERIFY(!loggedError(capture));
        m_camera->updateExposureRegion(info);
        QVERIFY(capture.contains("getExposureRegionInfo throw an error:"));
        // Set commands are held back as well and report failure to the caller.
        QVERIFY(!m_camera->setFocus(0, 1, 1));
        // Compared with a fresh sentinel record: none of the three updates wrote anything.
        QCOMPARE(changed(valueFields(sentinelRecord()), valueFields(info)), Fields());
        QVERIFY(commands(*m_sim).isEmpty());
    }

    // Each row sends a command, compares what arrived at the simulator and then reads the setting
    // back, so wrong argument order and a setting without effect are both caught.
    void setCommandsReachTheCamera()
    {
        struct Row
        {
            const char *name;
            std::function<bool(TestNewNetCamera &)> set;
            const char *command;
            // Null skips the comparison, for rows where the acceptance and the later answer are
            // what counts.
            const char *arguments; // the whole argument object
            bool accepted;
            std::function<bool(TestNewNetCamera &)> visible; // the next answer shows it
        };
        // The rows run in order on one camera and build on each other. The rejected image values
        // expect the contrast of 51 set just before, the focus step goes from 321 to 320 and needs
        // the manual mode of the focus row, and the zoom step takes 10 down to 6. Moving a row can
        // break those after it.
        const Row rows[] = {
            {"image values", [](auto &c) { return c.setImageValue({51, 0, 3, 4, 2, 5, 6, 7}); }, "set_image_value",
             R"({"cac_level":7,"chnn":0,"contrast":51,"contrast_enhance":6,"drc":5,"gamma":2,"hue":3,"saturation":0,"sharpness":4})",
             true, [](auto &c) { return c.getContrastValue() == 51 && c.getCACLevel() == 7; }},
            {"image values out of range", [](auto &c) { return c.setImageValue({500, 0, 3, 4, 2, 5, 6, 7}); },
             "set_image_value", nullptr, false, [](auto &c) { return c.getContrastValue() == 51; }},
            {"six switches, LDCI kept back",
             [](auto &c) { return c.setImageBool({true, false, true, false, true, false, true}); }, "set_image_bool",
             R"({"cac":true,"chnn":0,"enhance":false,"flick":false,"flip":true,"mirror":false,"monochrome":true})", true,
             [](auto &c) { return c.getFlipStatus() && c.getMonoChromeStatus() && !c.getLDCIStatus(); }},
            {"exposure", [](auto &c) { return c.setExposure(1, 40, 12, 500); }, "set_exposure",
             R"({"a_gain":12,"chnn":0,"compensation":40,"expo_type":1,"shuttertime":500})", true,
             [](auto &c) { return c.getExpMode() == 1 && c.getExpGainValue() == 12 && c.getExpTime() == 500; }},
            {"white balance", [](auto &c) { return c.setWhiteBalance(1, 400, 300, 300, 700); }, "set_white_balance",
             R"({"awb":1,"b":400,"chnn":0,"gb":300,"gr":300,"r":700})", true,
             [](auto &c) { return c.getWbRedValue() == 700 && c.getWbGreenValue() == 300; }},
            {"temperature with an unknown mode",
             [](auto &c) {
                 // The channel gains of a temperature command come from the camera's own record,
                 // so they are placed there first. A mode of 5 has no counterpart on the wire and
                 // goes out as -1, the simulator refuses it, and the temperature stays at 5000.
                 // The one green value of 250 fills both gb and gr.
                 c.state().whiteBalance.mode = 5;
                 c.state().whiteBalance.red.value = 610;
                 c.state().whiteBalance.green.value = 250;
                 c.state().whiteBalance.blue.value = 430;
                 return c.setWhiteBalanceTemperature(6500);
             },
             "set_white_balance",
             R"({"awb":-1,"b":430,"chnn":0,"color_temperature":6500,"gb":250,"gr":250,"r":610,"use_temperature":true})",
             false, [](auto &c) { return c.getWbTemperatureValue() == 5000; }},
            {"temperature",
             [](auto &c) {
                 // Just the mode changes; the gains stored by the previous row are still in the
                 // record. With a known mode the same command is accepted.
                 c.state().whiteBalance.mode = WbModeManual;
                 return c.setWhiteBalanceTemperature(6500);
             },
             "set_white_balance", nullptr, true, [](auto &c) { return c.getWbTemperatureValue() == 6500; }},
            {"exposure region", [](auto &c) { return c.setExposureRegion(true, 10, 20, 30, 40); },
             "set_exposure_region", R"({"chnn":0,"enable":true,"height":40,"width":30,"x":10,"y":20})", true,
             [](auto &c) {
                 // A default record is enough, since the check requires the switch on and a height
                 // of 40 that came from the reply.
                 CameraInfo i;
                 c.updateExposureRegion(i);
                 return i.exposure.region.check && i.exposure.region.height == 40;
             }},
            {"white-balance region", [](auto &c) { return c.setWhiteBalanceRegion(false, 1, 2, 3, 4); },
             "set_white_balance_region", R"({"chnn":0,"enable":false,"height":4,"width":3,"x":1,"y":2})", true,
             [](auto &c) {
                 // The switch being off might also be a default, so x is checked as well to show
                 // that the reply was read.
                 CameraInfo i;
                 c.updateWhiteBalanceRegion(i);
                 return !i.whiteBalance.region.check && i.whiteBalance.region.x == 1;
             }},
            {"focus", [](auto &c) { return c.setFocus(1, 321, 4); }, "set_focus",
             R"({"chnn":0,"focus_mode":1,"focus_speed":4,"focus_value":321})", true,
             [](auto &c) { return c.getFocusValue() == 321 && c.getFocusMode() == 1; }},
            {"focus step in manual mode", [](auto &c) { return c.setFocusRelative(-1); }, "set_focus_relative",
             R"({"chnn":0,"relative":-1})", true, [](auto &c) { return c.getFocusValue() == 320; }},
            {"ROI", [](auto &c) { return c.setFocusRegion(false, 3, 4, 1); }, "set_roi",
             R"({"chnn":0,"roi":false,"roi_mode":1,"roi_x":3,"roi_y":4})", true,
             [](auto &c) {
                 CameraInfo i;
                 c.updateRoi(i);
                 return !i.focus.region.enable && i.focus.region.mode == 1 && i.focus.region.y.value == 4;
             }},
            {"zoom, digital first", [](auto &c) { return c.setZoom(3, 10, 2, 1); }, "set_zoom",
             R"({"chnn":0,"dzoom_value":3,"ezoom_mode":1,"ezoom_speed":2,"ezoom_value":10})", true,
             [](auto &c) { return c.getZoomValue() == 10 && c.getDZoomValue() == 3 && c.getZoomSpeed() == 2; }},
            {"zoom step", [](auto &c) { return c.setZoom(3, -4, 2, 2); }, "set_zoom", nullptr, true,
             [](auto &c) { return c.getZoomValue() == 6; }},
            {"demist", [](auto &c) { return c.setMotorDemist(true); }, "set_motor_demist",
             R"({"chnn":0,"demist":true})", true, [](auto &c) { return c.getDefogStatus(); }},
            {"one LED", [](auto &c) { return c.setLed(2, 77); }, "set_led", R"({"chnn":0,"index":2,"level":77})",
             true,
             [](auto &c) {
                 // The sentinel record is used because updateLedInfo fills the parts already
                 // present; the indexing below needs all four of them.
                 CameraInfo i = sentinelRecord();
                 c.updateLedInfo(i);
                 // LED 1 must still be at 50, which shows that the command reached one LED and not
                 // its neighbour.
                 return i.led.parts[2].level == 77 && i.led.parts[1].level == 50;
             }},
            {"LED past the list", [](auto &c) { return c.setLed(4, 10); }, "set_led", nullptr, false,
             [](auto &) { return true; }},
            {"all LEDs in argument order", [](auto &c) { return c.setLeds(10, 20, 30, 40); }, "set_leds",
             R"({"chnn":0,"led0":10,"led1":20,"led2":30,"led3":40})", true,
             [](auto &c) {
                 // Checking the first and the last LED would reveal a reversed order.
                 CameraInfo i = sentinelRecord();
                 c.updateLedInfo(i);
                 return i.led.parts[0].level == 10 && i.led.parts[3].level == 40;
             }},
            {"empty gamma curve", [](auto &c) { return c.setGamma(1, {}); }, "set_gamma",
             R"({"chnn":0,"mode":1,"points":[]})", true,
             [](auto &c) {
                 // The camera was sent an empty list, and reading it back gives the straight line
                 // that updateGamma puts in place of too few points.
                 CameraInfo i;
                 c.updateGamma(i);
                 return i.gammaMode == 1 && i.gammaCurve == QVector<QPointF>{{0, 0}, {255, 255}};
             }},
            {"gamma curve as floats",
             [](auto &c) { return c.setGamma(2, {{0, 0}, {128, 100.5}, {255, 255}}); }, "set_gamma",
             R"({"chnn":0,"mode":2,"points":[{"x":0.0,"y":0.0},{"x":128.0,"y":100.5},{"x":255.0,"y":255.0}]})", true,
             [](auto &c) {
                 CameraInfo i;
                 c.updateGamma(i);
                 return i.gammaCurve.size() == 3 && i.gammaCurve[1] == QPointF(128, 100.5);
             }},
            {"scene mode", [](auto &c) { return c.setImgMode(3); }, "set_scene_mode", R"({"chnn":0,"mode":3})", true,
             [](auto &c) { return c.getSceneMode() == 3; }},
        };
        for (const Row &row : rows) {
            m_sim->clearRequests();
            QVERIFY2(row.set(*m_camera) == row.accepted, row.name);
            // Runs for refused rows too. The out-of-range contrast of 500 and LED 4 must therefore
            // appear at the simulator, which means that the refusal is the camera's answer and not
            // a check made before sending.
            const json request = lastRequest(*m_sim, row.command);
            QVERIFY2(request.is_object(), row.name);
            if (row.arguments) {
                QVERIFY2(request[row.command] == json::parse(row.arguments),
                         qPrintable(QString("%1: %2").arg(row.name, QString::fromStdString(request.dump()))));
                // The JSON comparison above treats 0 and 0.0 as equal, so it cannot tell whether
                // coordinates were sent as floating-point numbers. Searching the text for ".0"
                // can. The curve without points has no coordinate and is left out.
                if (QString(row.command) == "set_gamma" && QString(row.arguments).contains("\"x\""))
                    QVERIFY2(request.dump().find(".0") != std::string::npos, row.name);
            }
            // Runs last because these callbacks send get requests of their own.
            QVERIFY2(row.visible(*m_camera), row.name);
        }
    }

    // Sizes arrive with an asterisk and are reported with an "x". Text that does not split into
    // exactly two parts around the asterisk gives 1920x1080 instead of an error.
    void streamResolution_data()
    {
        QTest::addColumn<QString>("wh");
        QTest::addColumn<QString>("expected");
        QTest::newRow("camera's size") << "2592*1944" << "2592x1944";
        QTest::newRow("wrong separator") << "2592x1944" << "1920x1080";
        QTest::newRow("three parts") << "1*2*3" << "1920x1080";
    }

    void streamResolution()
    {
        QFETCH(QString, wh);
        QFETCH(QString, expected);
        m_sim->setFault("get_stream", patchFault({{"wh", wh.toStdString()}}));
        QCOMPARE(m_camera->getStreamResolution().text, expected);
        // The query must name both the channel and the stream index, each 0.
        QCOMPARE(lastRequest(*m_sim, "get_stream")["get_stream"], json({{"chnn", 0}, {"idx", 0}}));
    }

    void ipInfo_data()
    {
        QTest::addColumn<QByteArray>("faults");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<QString>("ssid");

        // The column gives the expected network name: "Home" is the station name set in the test
        // and "Camera-AP" the access-point name, so each row shows which pair was picked for its
        // type.
        QTest::newRow("access point: the station pair")
            << QByteArray() << "ap" << true << "Home";
        // The type is recognised whatever its case, and the result reports it in capitals in any
        // event.
        QTest::newRow("access point in capitals") << QByteArray() << "AP" << true << "Home";
        QTest::newRow("station: the access-point pair") << QByteArray() << "sta" << true << "Camera-AP";
        // The wired and wireless parts are treated differently: a refused wired query merely
        // leaves the wired address empty, while a failure in either wireless query below
        // suppresses the signal.
        QTest::newRow("wired part refused, still emitted")
            << QByteArray(R"({"get_ipv4":"fail"})") << "sta" << true << "Camera-AP";
        QTest::newRow("wireless address missing a member")
            << QByteArray(R"({"get_wireless_ipv4":{"mac":null}})") << "ap" << false << "";
        QTest::newRow("wireless settings without their code")
            << QByteArray(R"({"get_wireless":{"code":null}})") << "ap" << false << "";
    }

    void ipInfo()
    {
        QFETCH(QByteArray, faults);
        QFETCH(QString, type);
        QFETCH(bool, emitted);
        QFETCH(QString, ssid);

        auto sim = startSecondGenCamera("127.0.0.12", freeUdpPort(), false, [](auto &c) { c.wifi = true; });
        sim->setState("wireless", {{"type", type.toStdString()}, {"net", "2.4G"}, {"enc", "wpa2"},
                                   {"ap_ssid", "Camera-AP"}, {"ap_passwd", "a"}, {"sta_ssid", "Home"},
                                   {"sta_passwd", "s"}});
        // Set before connecting, so the connection itself has to succeed with these faults in
        // place.
        applyFaults(*sim, faults);
        TestNewNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*sim)));
        // The wireless flag is set by hand, so the outcome of the row does not hang on what
        // connecting has stored.
        IpInfo known;
        known.hasWireless = true;
        camera.setIpState(known);
        // A spy records just what is emitted after its creation, so it must exist before
        // onGetIpInfo runs.
        QSignalSpy spy(&camera, &BaseCamera::sendIpInfo);
        camera.onGetIpInfo();
        // Counted directly after the call with no waiting, so the signal has to be emitted before
        // onGetIpInfo returns.
        QCOMPARE(spy.count(), emitted ? 1 : 0);
        // The request is the bare command with no channel argument. It is checked before the early
        // return, so it also holds for rows without a signal.
        QCOMPARE(lastRequest(*sim, "get_ipv4"), json({{"cmd", "get_ipv4"}}));
        // Without a signal there is no argument to unpack, and spy.at(0) would be out of range.
        if (!emitted)
            return;
        const IpInfo info = spy.at(0).at(0).value<IpInfo>();
        QCOMPARE(info.wirelessSsid, ssid);
        QCOMPARE(info.wirelessType, type.toUpper());
        QCOMPARE(info.wirelessIp, QStringLiteral("192.168.2.10"));
        // Relies on the rows: the one row that has faults and still emits is the refused wired
        // query. Another emitting row with a different fault would need its own expected address.
        QCOMPARE(info.ip, faults.isEmpty() ? QStringLiteral("192.168.1.10") : QString());
    }

private:
    int m_port = 0;
    std::unique_ptr<netsim::SimNetCamera> m_sim;
    // Declared after the simulator and therefore destroyed before it, the same order that cleanup
    // uses.
    std::unique_ptr<TestNewNetCamera> m_camera;
};

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestNewNetCamera_)
#include "test_new_net_camera.moc"
