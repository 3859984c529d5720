// The first-generation command set of NetCamera against a simulated camera:
// device information and capability tables, value getters and range
// readers, set commands with their exact wire form, and the control slots
// checked against the camera's request log and the emitted signals.
#include "NetCameraTestSupport.h"

#include <QSignalSpy>

using namespace nettest;

// Each test gets a freshly started simulated camera and a NetCamera connected to it over loopback,
// so device state, faults and confirmed values don't leak from one test or data row into the next.
// A test shapes the simulator with setState or setFault, drives a getter, set command or slot,
// then compares the result with the simulator's request log, the camera's state record, the
// emitted signals or the captured log lines. An empty request log is as much a result as a full
// one.
class TestNetCameraControls : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. The meta types are registered first because signal spies store
    // CameraInfo and other arguments as QVariant; the port chosen by the SDK configuration is kept
    // for the simulators that init starts.
    void initTestCase()
    {
        registerCameraMetaTypes();
        m_port = configureSdkForTests();
        NetCamera::startNetworkSdk();
    }

    void cleanupTestCase() { NetCamera::stopNetworkSdk(); }

    // Qt Test calls init and cleanup around each test function and around each row of a
    // data-driven one, so rows can leave faults or changed device state behind.
    void init()
    {
        // Version 1.8.1 puts the shared camera on the path that asks the device for its
        // capabilities; tests of the older path start a 1.8.0 simulator of their own.
        m_sim = startCamera("127.0.0.7", m_port, [](auto &c) { c.swVer = "1.8.1"; });
        m_camera = std::make_unique<TestNetCamera>();
        QVERIFY(m_camera->connectCamera(openParams(*m_sim)));
        // Connecting sends requests too. Dropping them here lets a test compare the whole log, or
        // its size, with just what the test itself caused.
        m_sim->clearRequests();
    }

    // The camera goes first, so it can still reach its peer while it shuts down; the simulator
    // must outlive it.
    void cleanup()
    {
        m_camera.reset();
        m_sim.reset();
    }

    void firmwareVersionNumbers()
    {
        // The number is built by multiplying by ten and adding the next run of digits: 1.8.0 gives
        // (1*10+8)*10+0 = 180. A part of two digits carries over, so 2.10.3 gives (2*10+10)*10+3 =
        // 303, which is larger than the 210 of a 2.1.0. Text around the digits is ignored.
        QCOMPARE(NetCamera::firmwareVersionNumber("1.8.0"), 180);
        QCOMPARE(NetCamera::firmwareVersionNumber("2.10.3"), 303);
        QCOMPARE(NetCamera::firmwareVersionNumber("V1.8.1-beta"), 181);
        QCOMPARE(NetCamera::firmwareVersionNumber("none"), 0);
        // Names without a counterpart give -1, and matching is case-sensitive: "CBR" is unknown
        // although "cbr" is a valid mode.
        QCOMPARE(NetCamera::toStreamFormat("h264"), 3);
        QCOMPARE(NetCamera::toStreamFormat("h265"), -1);
        QCOMPARE(NetCamera::toRcMode("fixqp"), 4);
        QCOMPARE(NetCamera::toRcMode("CBR"), -1);
    }

    // Version texts from the device fold only while the number stays in
    // range; beyond it the version is 0, with a log line.
    void versionTextsFoldSafely_data()
    {
        // The logged column separates the two ways to get 0: a text without digits is silently 0,
        // while an overflow is reported.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("logged");
        QTest::newRow("three parts") << "1.7.2" << 172 << false;
        QTest::newRow("long middle part") << "1.99999999999.7" << 0 << true;
        QTest::newRow("one huge run") << "V4294967296" << 0 << true;
        QTest::newRow("many parts") << "9.9.9.9.9.9.9.9.9.9.9.9" << 0 << true;
        // 214748364*10+7 is exactly 2147483647, the largest int, so this row and the next pin the
        // range check to the last unit.
        QTest::newRow("largest that fits") << "214748364.7" << 2147483647 << false;
        QTest::newRow("one past") << "214748364.8" << 0 << true;
        QTest::newRow("no digits") << "beta" << 0 << false;
    }
    void versionTextsFoldSafely()
    {
        QFETCH(QString, text);
        LogCapture log;
        // QTEST compares with the named column of the current row, so version and logged need no
        // QFETCH.
        QTEST(NetCamera::firmwareVersionNumber(text), "version");
        QTEST(!log.lines().filter("version text out of range").isEmpty(), "logged");
    }

    // Numbers out of the device range, or of the wrong type, are absent: the
    // getter's default with its log line (a float like 1e300 is never
    // converted to int).
    void oddNumbersInRepliesAreAbsent_data()
    {
        // The number is kept as JSON text and parsed in the test, so each row controls the JSON
        // type as well as the value: 1e300 becomes a float, "\"41\"" a string.
        QTest::addColumn<QString>("bright");
        QTest::addColumn<int>("value");
        QTest::newRow("huge float") << "1e300" << 0;
        QTest::newRow("huge negative float") << "-1e300" << 0;
        // This is 2 to the power of 40, whose low 32 bits are all zero. A plain narrowing would
        // also yield 0, so it is the log line that proves the value was rejected and not cut.
        QTest::newRow("beyond 32 bits") << "1099511627776" << 0;
        QTest::newRow("beyond 64 bits") << "18446744073709551615" << 0;
        QTest::newRow("just beyond int") << "2147483648" << 0;
        QTest::newRow("just below int") << "-2147483649" << 0;
        QTest::newRow("int limit") << "2147483647" << 2147483647;
        QTest::newRow("text") << "\"41\"" << 0;
        QTest::newRow("list") << "[41]" << 0;
        // A float inside the int range is accepted and truncated toward zero, so a fraction alone
        // doesn't make a number absent.
        QTest::newRow("fraction cut") << "41.9" << 41;
        QTest::newRow("negative") << "-3" << -3;
    }
    void oddNumbersInRepliesAreAbsent()
    {
        QFETCH(QString, bright);
        QFETCH(int, value);
        // The patch replaces one member of an otherwise normal reply, so the rest of the reply
        // stays readable and the outcome depends on bright alone.
        m_sim->setFault("get_image", {netsim::FaultKind::Patch, 0, -1, {{"bright", json::parse(bright.toStdString())}}});
        LogCapture log;
        QCOMPARE(m_camera->getExpCompValue(), value);
        // The expected value doubles as the success flag: 0 means the getter fell back and must
        // have logged. A row with a genuine 0 would therefore break this check.
        QCOMPARE(log.lines().filter("getExpCompValue failed").isEmpty(), value != 0);
    }

    // Texts of a reply are short: a longer one is absent, with the getter's
    // line, and never reaches the program.
    void longTextsInRepliesAreAbsent_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("kept");
        QTest::newRow("short") << 9 << true;
        // The bound is inclusive: 256 characters are kept whole, 257 are dropped entirely and not
        // shortened.
        QTest::newRow("at the bound") << 256 << true;
        QTest::newRow("one past") << 257 << false;
        QTest::newRow("5000 characters") << 5000 << false;
    }
    void longTextsInRepliesAreAbsent()
    {
        QFETCH(int, length);
        QFETCH(bool, kept);
        const std::string model(std::size_t(length), 'M');
        m_sim->setFault("system", {netsim::FaultKind::Patch, 0, -1, {{"model", model}}});
        LogCapture log;
        // A rejected text is an empty string for the caller, the same as a model that was never
        // reported; the log line tells the two apart.
        QCOMPARE(m_camera->getCameraModel(), kept ? QString::fromStdString(model) : QString());
        QCOMPARE(log.lines().filter("getCameraModel failed").isEmpty(), kept);
        m_sim->clearFaults();
    }

    // The program counts modes from 1 and the wire from 0, so a conversion shifts by one: focus
    // mode 3 goes out as 2, and a 1 from the camera is mode 2. Going out, an unknown mode becomes
    // -1, which callers can refuse; coming in, an unknown number falls back to mode 1.
    void modeConversions()
    {
        QCOMPARE(NetCamera::toNetFocusMode(0), -1);
        QCOMPARE(NetCamera::toNetFocusMode(3), 2);
        QCOMPARE(NetCamera::fromNetFocusMode(7), 1);
        QCOMPARE(NetCamera::fromNetFocusMode(1), 2);
        QCOMPARE(NetCamera::toNetAutoMode(3), -1);
        QCOMPARE(NetCamera::toNetAutoMode(2), 1);
        QCOMPARE(NetCamera::fromNetAutoMode(0), 1);
        QCOMPARE(NetCamera::fromNetAutoMode(1), 2);
        // The text must match exactly. "Manual" with a capital isn't recognised and gives 1, the
        // automatic mode.
        QCOMPARE(NetCamera::fromAutoManualText("Manual"), 1);
        QCOMPARE(NetCamera::fromAutoManualText("manual"), 2);
    }

    void fillWithDeviceCapabilities()
    {
        // The reported lists mix usable and unusable entries: h265 has no stream format here,
        // "odd" is no known rate control mode, and the current size 640*480 isn't among the
        // offered sizes.
        m_sim->setState("stream", {{"wh", "640*480"},
                                   {"range",
                                    {{"fmt", {"mjpeg", "h264", "h265"}},
                                     {"wh", {"1920*1080", "3840*2160", "1080*1920"}},
                                     {"rc_mode", {"cbr", "avbr", "odd"}},
                                     {"frame_rate", {{"max", 20}}},
                                     {"bitrate", {{"max", 40000}}}}}});
        CameraInfo info;
        QVERIFY(m_camera->fillCameraInfo(info));
        // The number 181 comes from the 1.8.1 set in init and decides that the device is asked for
        // its ranges and stream table.
        QCOMPARE(info.firmwareVersion, 181);
        QVERIFY(info.versionText.startsWith(QStringLiteral("H1.0 1.8.1 ")));
        QVERIFY(!m_camera->ipInfo().hasWireless);
        // Ranges from the device: focus 25 above, the rest as reported.
        QCOMPARE(info.focus.value.min, 25);
        QCOMPARE(info.focus.value.max, 425);
        QCOMPARE(info.focus.value.defaultValue, 125);
        QCOMPARE(info.sharpness.max, 15);
        QCOMPARE(info.whiteBalance.green.defaultValue, 256);
        QCOMPARE(info.exposure.time.max, 333);
        QCOMPARE(info.gamma.max, 4);
        QCOMPARE(info.focus.region.x.max, 16);
        // Current values.
        QCOMPARE(info.focus.value.value, 125);
        QCOMPARE(info.saturation.value, 128);
        QCOMPARE(info.whiteBalance.red.value, 628);
        // Table: formats 0 and 3, two sizes each, rates cut at 20.
        QCOMPARE(int(info.captureCapabilities.size()), 2);
        const auto &mjpeg = info.captureCapabilities.at(StreamFormatMjpeg);
        QCOMPARE(int(mjpeg.size()), 2);
        QCOMPARE(mjpeg[0].resolution.text, QStringLiteral("1920x1080"));
        // The frame rate list is worked out per size, and the current rate is the highest of its
        // list: 15 for the first size, 20 for the second.
        QCOMPARE(mjpeg[0].fpsList, (std::vector<int>{10, 15}));
        QCOMPARE(mjpeg[0].curFps, 15);
        QCOMPARE(mjpeg[1].fpsList, (std::vector<int>{10, 15, 20}));
        QCOMPARE(mjpeg[1].curFps, 20);
        // The bitrate limit depends on the format as well as on the device: with the same reported
        // maximum of 40000, MJPEG reaches 40000 while H.264 ends at 30000.
        QCOMPARE(mjpeg[0].bitrateList, (std::vector<int>{10000, 15000, 20000, 30000, 40000}));
        QCOMPARE(info.captureCapabilities.at(StreamFormatH264)[0].bitrateList,
                 (std::vector<int>{10000, 15000, 20000, 30000}));
        // Unlike formats, an unknown rate control mode isn't dropped but stays in the list as -1,
        // so the list keeps the length and order the device reported.
        QCOMPARE(info.rateControlModes, (std::vector<int>{0, 2, -1}));
        // The device's current size isn't in the table, so the selected capability is the
        // 1920x1080 entry.
        QCOMPARE(info.captureCapability.resolution.text, QStringLiteral("1920x1080"));
    }

    void fillWithoutDeviceCapabilities()
    {
        // A second simulator runs beside the one from init, so it needs its own loopback address
        // and a free port. It is declared before the camera and is thus destroyed after it.
        auto sim = startCamera("127.0.0.8", freeUdpPort(), [](auto &c) { c.swVer = "1.8.0"; });
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*sim)));
        // With region mode 1 the region grid is small: x ends at 4 and y defaults to 2, against an
        // x maximum of 16 in the test above.
        sim->setState("roi", {{"roi", false}, {"roi_mode", 1}, {"roi_x", 1}, {"roi_y", 1}});
        sim->clearRequests();
        CameraInfo info;
        QVERIFY(camera.fillCameraInfo(info));
        QCOMPARE(info.focus.value.max, 400);
        QCOMPARE(info.exposure.brightness.defaultValue, 56);
        QCOMPARE(info.focus.region.x.max, 4);
        QCOMPARE(info.focus.region.y.defaultValue, 2);
        // At version 180 the built-in ranges apply, and the two capability commands must not be
        // sent at all; 181 is the first version here that uses them.
        QVERIFY(!commands(*sim).contains("default_image"));
        QVERIFY(!commands(*sim).contains("stream"));
    }

    // Over wireless the table isn't taken from the device as it stands. The camera offers MJPEG at
    // 3840*2160 with up to 86000, yet the result is a single H.264 entry whose bitrates end at
    // 30000, starting from 10000 and without super resolution. Frame rates still run up to the
    // reported 30.
    void fillOverWifiAdaptsTheTable()
    {
        auto sim = startCamera("127.0.0.9", freeUdpPort(), [](auto &c) {
            c.swVer = "1.8.1";
            c.wifi = true;
        });
        sim->setState("wireless_ipv4", {{"ip", "127.0.0.9"}, {"dhcp", true}});
        sim->setState("stream", {{"wh", "3840*2160"},
                                 {"range",
                                  {{"fmt", {"mjpeg"}},
                                   {"wh", {"3840*2160"}},
                                   {"rc_mode", {"cbr"}},
                                   {"frame_rate", {{"max", 30}}},
                                   {"bitrate", {{"max", 86000}}}}}});
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*sim)));
        CameraInfo info;
        camera.fillCameraInfo(info);
        QVERIFY(camera.ipInfo().hasWireless);
        QCOMPARE(camera.getNetConnectType(), 1);
        QCOMPARE(int(info.captureCapabilities.size()), 1);
        const auto &list = info.captureCapabilities.at(StreamFormatH264);
        QCOMPARE(int(list.size()), 1);
        QVERIFY(!list[0].superResolution);
        QCOMPARE(list[0].bitrateList, (std::vector<int>{10000, 15000, 20000, 30000}));
        QCOMPARE(list[0].curBitrate, 10000);
        QCOMPARE(list[0].fpsList, (std::vector<int>{10, 15, 20, 25, 30}));
        QVERIFY(info.bitrateSelectable);
    }

    void gettersReadTheDeviceAndFallBack()
    {
        // Saturation 0 is what makes the monochrome getter answer true; the camera has no separate
        // switch for it in this group.
        m_sim->setState("image", {{"bright", 41}, {"contrast", 51}, {"saturation", 0}, {"hue", 52},
                                  {"sharpness", 9}, {"focus_mode", 2}, {"focus_value", 0}, {"ezoom_value", 12}});
        QCOMPARE(m_camera->getExpCompValue(), 41);
        QCOMPARE(m_camera->getContrastValue(), 51);
        QCOMPARE(m_camera->getFocusMode(), 2);
        QCOMPARE(m_camera->getZoomValue(), 12);
        QVERIFY(m_camera->getMonoChromeStatus());
        QCOMPARE(m_camera->getWbGreenValue(), 256);
        QCOMPARE(m_camera->getWbMode(), QStringLiteral("auto"));
        QCOMPARE(m_camera->getCACLevel(), 2);
        QCOMPARE(m_camera->getZoomSpeed(), -1);
        QVERIFY(!m_camera->getEnhanceStatus());
        const QStringList sent = commands(*m_sim);
        // Exposure compensation, contrast, focus mode, zoom and monochrome each send their own
        // get_image. Getters don't share a reply, so each one shows the device at the moment of
        // its call.
        QCOMPARE(sent.count("get_image"), 5);
        QCOMPARE(sent.last(), QStringLiteral("img_cac_level")); // zoom speed and enhance send nothing

        // Unreadable: each getter's default; monochrome answers false.
        m_sim->setFault("get_image", {netsim::FaultKind::WrongCode, 0, -1});
        m_sim->setFault("img_cac_level", {netsim::FaultKind::WrongCode, 0, -1});
        m_sim->setFault("img_awb", {netsim::FaultKind::WrongCode, 0, -1});
        LogCapture log;
        QCOMPARE(m_camera->getHueValue(), 0);
        // The device still holds saturation 0, so true would be the right answer for a readable
        // reply. A hue-like default of 0 must not be mistaken for monochrome.
        QVERIFY(!m_camera->getMonoChromeStatus());
        QVERIFY(log.contains(QStringLiteral("getMonoChromeStatus failed, ")));
        QCOMPARE(m_camera->getCACLevel(), -1);
        QCOMPARE(m_camera->getWbMode(), QStringLiteral("auto"));
        m_sim->clearFaults();
        // A switch that is not a JSON boolean cannot be read.
        m_sim->setState("mirror_flip", {{"flip", 1}, {"mirror", true}});
        // Each member is checked on its own: flip as the number 1 reads as false, while mirror
        // from the same reply is still true.
        QVERIFY(!m_camera->getFlipStatus());
        QVERIFY(m_camera->getMirrorStatus());
        // A number where the mode text belongs is unreadable and gives "auto", the same answer as
        // a failed request.
        m_sim->setState("awb", {{"awb", 5}});
        QCOMPARE(m_camera->getWbMode(), QStringLiteral("auto"));
    }

    void rangeReaderStopsAtTheFirstMissingMember()
    {
        json image = m_sim->state("default_image");
        image.erase("sharpness");
        m_sim->setState("default_image", image);
        CameraInfo info;
        // Values no device range would give mark the fields, so an untouched field can be told
        // from one that was written.
        info.sharpness.max = 99;
        info.zoom.max = 77;
        LogCapture log;
        m_camera->getControlRangeInfo(info);
        // The reader writes member by member into the caller's record. Saturation comes before the
        // gap and is filled; sharpness and the later zoom keep their old values. After a failure
        // the record is thus partly new, and nothing is rolled back.
        QCOMPARE(info.saturation.max, 255);
        QCOMPARE(info.sharpness.max, 99);
        QCOMPARE(info.zoom.max, 77);
        QVERIFY(log.contains(QStringLiteral("getControlRangeInfo failed, ")));

        // Region mode 2 has no range here, so the reader leaves the caller's maximum as it was.
        m_sim->setState("roi", {{"roi", true}, {"roi_mode", 2}, {"roi_x", 0}, {"roi_y", 0}});
        info.focus.region.x.max = 42;
        m_camera->getFocusRegionRangeInfo(info);
        QCOMPARE(info.focus.region.x.max, 42);
    }

    void setCommandsOnTheWire()
    {
        QVERIFY(m_camera->setImgMirrorFlip(true, false));
        // The command name appears twice, as the value of cmd and as the key of the parameters,
        // and channel 0 is added by the command itself. The comparison is between JSON values, so
        // the order of members doesn't matter.
        QCOMPARE(m_sim->requests().back(),
                 json::parse(R"({"cmd":"set_img_mirror_flip","set_img_mirror_flip":{"chnn":0,"flip":true,"mirror":false}})"));
        // The gains are passed blue first: b, gb, gr, r. Four ints in a row give the compiler
        // nothing to check, so the distinct 280 and 300 show a swap of blue and red.
        QVERIFY(m_camera->setImgAwb("manual", 280, 256, 256, 300));
        QCOMPARE(m_sim->requests().back(),
                 json::parse(R"({"cmd":"set_img_awb","set_img_awb":{"chnn":0,"awb":"manual","b":280,"gb":256,"gr":256,"r":300}})"));
        QVERIFY(m_camera->setFocusRegion(false, 3, 4, 0));
        QCOMPARE(m_sim->requests().back()["set_img_roi"],
                 json::parse(R"({"chnn":0,"roi":false,"roi_x":3,"roi_y":4,"roi_mode":0})"));
        // The command is refused locally: the log still holds just the three requests sent above.
        QVERIFY(!m_camera->setLed(1, 2));
        QCOMPARE(m_sim->requests().size(), size_t(3));
        m_sim->setFault("set_img_drc", {netsim::FaultKind::WrongCode, 0, 1});
        // A set command succeeds by the camera's answer and not by having been sent; a wrong
        // result code makes it false.
        QVERIFY(!m_camera->setImgDrc(2));

        // Both functions copy the state record into the caller's array in a fixed order.
        // Defog-style switches and levels are found by position alone, so these checks pin ldci to
        // the last place of seven, contrast to the first and the CAC level to the last of eight.
        std::array<bool, 7> switches{};
        m_camera->state().ldci = true;
        QCOMPARE(m_camera->imageBoolValues(switches), (std::array<bool, 7>{false, false, false, false, false, false, true}));
        std::array<int, 8> values{};
        m_camera->state().cacLevel.value = 5;
        m_camera->state().contrast.value = 9;
        QCOMPARE(m_camera->imageIntValues(values)[7], 5);
        QCOMPARE(values[0], 9);
    }

    void imageGroupSlots()
    {
        CameraInfo &s = m_camera->state();
        s.contrast.value = 50;
        // A value the record holds but the camera never confirmed is sent,
        // once.
        m_camera->onSetContrastValue(50);
        QCOMPARE(commands(*m_sim), QStringList{"set_image"});
        m_sim->clearRequests();
        m_camera->onSetContrastValue(50);
        QVERIFY(m_sim->requests().empty());

        // Focus mode 3: the focus value is read first, mode 2 stored, 1 sent.
        s.focus.mode = FocusModeOnce;
        // Contrast shares set_image with the rest of the image group, so changing it also sends a
        // focus mode. Leaving a one-time focus mode in that command would carry it out again; the
        // slot therefore fetches the focus value and falls back to manual.
        m_camera->onSetContrastValue(60);
        QCOMPARE(commands(*m_sim), (QStringList{"get_image", "set_image"}));
        QCOMPARE(s.focus.mode, int(FocusModeManual));
        QCOMPARE(m_sim->requests().back()["set_image"]["focus_mode"], 1);
        QCOMPARE(m_sim->requests().back()["set_image"]["contrast"], 60);

        // Monochrome keeps focus mode 3 and sends 2.
        m_sim->clearRequests();
        s.focus.mode = FocusModeOnce;
        s.saturation.value = 100;
        QSignalSpy sat(m_camera.get(), &BaseCamera::sendSaturationValue);
        // This slot doesn't read the focus value first, so set_image is the sole request. Mode 3
        // goes out as 2 by the usual shift of one, and the saturation of 100 goes out as 0.
        m_camera->onSetMonoChromeStatus(true);
        QCOMPARE(commands(*m_sim), QStringList{"set_image"});
        QCOMPARE(m_sim->requests().back()["set_image"]["focus_mode"], 2);
        QCOMPARE(m_sim->requests().back()["set_image"]["saturation"], 0);
        QCOMPARE(s.focus.mode, int(FocusModeOnce));
        QCOMPARE(sat.count(), 1);
        m_sim->clearRequests();
        m_camera->onSetMonoChromeStatus(true); // already 0: nothing
        QVERIFY(m_sim->requests().empty());

        // Saturation 0 keeps the saved value; switching monochrome off restores it.
        s.focus.mode = FocusModeAuto;
        // The step through 30 gives the record a non-zero saturation to remember. When 0 follows,
        // 30 moves to oldSaturation, and switching monochrome off sends and reports it again.
        m_camera->onSetSaturationValue(30);
        m_camera->onSetSaturationValue(0);
        QCOMPARE(s.oldSaturation, 30);
        m_camera->onSetMonoChromeStatus(false);
        QCOMPARE(m_sim->requests().back()["set_image"]["saturation"], 30);
        QCOMPARE(sat.last().at(0).toInt(), 30);
    }

    void exposureAndWhiteBalanceSlots()
    {
        CameraInfo &s = m_camera->state();
        // Brightness compensation is refused in manual exposure before anything is sent, leaving
        // just the log line.
        s.exposure.mode = ExposureModeManual;
        LogCapture log;
        m_camera->onSetExpCompValue(10);
        QVERIFY(log.contains(QStringLiteral("Bright can only be modified in auto mode!")));
        // The casts make modes outside the enumerations' valid values. Both slots must drop them
        // without a request.
        m_camera->onSetExpMode(static_cast<ExposureMode>(3), true);
        m_camera->onSetWbMode(static_cast<WbMode>(0), true);
        QVERIFY(m_sim->requests().empty());

        QSignalSpy comp(m_camera.get(), &BaseCamera::sendExpCompValue);
        m_camera->onSetExpMode(ExposureModeAuto, true);
        // Switching to automatic makes the compensation usable again, so its current value is read
        // and emitted once, before the mode is sent.
        QCOMPARE(commands(*m_sim), (QStringList{"get_image", "set_img_meexposure"}));
        QCOMPARE(m_sim->requests().back()["set_img_meexposure"]["expo_type"], 0);
        QCOMPARE(comp.count(), 1);

        m_sim->clearRequests();
        s.whiteBalance.mode = WbModeManual;
        QSignalSpy red(m_camera.get(), &BaseCamera::sendWbRedValue);
        m_camera->onSetWbMode(WbModeAuto, true);
        QCOMPARE(commands(*m_sim), QStringList{"set_img_awb"});
        QCOMPARE(m_sim->requests().back()["set_img_awb"]["awb"], "auto");
        // White balance differs from exposure here: going to automatic neither reads the gains nor
        // emits them.
        QCOMPARE(red.count(), 0);

        // Reset of white balance sends all three gains even when unchanged.
        m_sim->clearRequests();
        // Current value and default are made equal, so a comparison of the two would skip red. The
        // signal with 500 shows that red is processed all the same.
        s.whiteBalance.red.defaultValue = s.whiteBalance.red.value = 500;
        m_camera->onResetWB();
        QCOMPARE(commands(*m_sim).count("set_img_awb"), 4);
        QCOMPARE(red.last().at(0).toInt(), 500);
    }

    void whiteBalanceOnceOnlyTogglesTheModeShown()
    {
        QSignalSpy mode(m_camera.get(), &BaseCamera::sendWbMode);
        // The slot reports mode 1 and then mode 2 to the listeners and doesn't touch the camera,
        // so the order of the two signals is the entire effect.
        m_camera->onSetWhiteBalanceOnce();
        QCOMPARE(mode.count(), 2);
        QCOMPARE(mode.at(0).at(0).toInt(), 1);
        QCOMPARE(mode.at(1).at(0).toInt(), 2);
        QVERIFY(m_sim->requests().empty());
    }

    void switchSlotsAndGetters()
    {
        m_camera->onSetMirrorStatus(true);
        // The repeated call adds no request because the first one was confirmed: eight calls leave
        // seven commands in the log.
        m_camera->onSetMirrorStatus(true);
        m_camera->onSetFilckStatus(true);
        m_camera->onSetGammaValue(3);
        m_camera->onSetDRCValue(2);
        m_camera->onSetCACStatus(true);
        m_camera->onSetContrastEnhancementValue(4);
        m_camera->onSetCACLevel(6);
        QCOMPARE(commands(*m_sim), (QStringList{"set_img_mirror_flip", "set_img_flick_hz", "set_img_hdr_gamma",
                                                "set_img_drc", "set_img_cac", "set_img_contrast_enhance",
                                                "set_img_cac_level"}));
        QCOMPARE(m_sim->state("cac_level")["cac_level"], 6);

        QSignalSpy gamma(m_camera.get(), &BaseCamera::sendGammaValue);
        QSignalSpy mirror(m_camera.get(), &BaseCamera::sendMirrorStatus);
        // Clearing the record proves that the query asks the device: the 3 set earlier comes back
        // both in the signal and in the record.
        m_camera->state().gamma.value = 0;
        m_camera->onGetGammaValue();
        m_camera->onGetMirrorStatus();
        QCOMPARE(gamma.last().at(0).toInt(), 3);
        QCOMPARE(m_camera->state().gamma.value, 3);
        QCOMPARE(mirror.last().at(0).toBool(), true);

        // Slots the first generation lacks: one log line, nothing sent.
        m_sim->clearRequests();
        LogCapture log;
        m_camera->onSetFocusValue(3);
        m_camera->onGetDRCValue();
        QVERIFY(log.contains(QStringLiteral("Current camera does not support to set focus!")));
        QVERIFY(log.contains(QStringLiteral("NetCamera does not support get dra value!")));
        // The table's controls the generation lacks, through the one entry.
        const struct
        {
            CameraControl id;
            const char *set, *get;
        } lacked[] = {
            {CameraControl::FocusMode, "Current camera does not support to set focus mode!",
             "Current camera does not support to get focus mode!"},
            {CameraControl::ExposureGainUnit, "Current camera does not support to set exp gain unit!",
             "Current camera does not support to get exp gain unit!"},
            {CameraControl::SceneMode, "Current Camera does not support to set display mode!",
             "Current camera does not support to get display mode!"},
            {CameraControl::GammaMode, "Current camera not support set Gamma mode!", nullptr},
            {CameraControl::Zoom, "Current camera does not support to set zoom!",
             "Current camera does not support to get zoom!"},
            {CameraControl::WhiteBalanceTemperature, "NetCamera does not support set wb temperature!",
             "NetCamera does not support get wb temperature!"},
            {CameraControl::Cac, nullptr, "NetCamera does not support get cac status!"},
        };
        // All calls are made before any line is counted, so a duplicate written by a later call
        // would be noticed too.
        for (const auto &line : lacked) {
            if (line.set)
                m_camera->applyControl(line.id, QVariant(1), ControlApply::Send);
            if (line.get)
                m_camera->queryControl(line.id);
        }
        // Each once: the generation's line, not the base's beside it.
        for (const auto &line : lacked)
            for (const char *text : {line.set, line.get})
                if (text)
                    QVERIFY2(log.lines().count(QString::fromLatin1(text)) == 1, text);
        QVERIFY(m_sim->requests().empty());
    }

    void resetFocusFollowsRotation()
    {
        // The default region is given for the picture as shown, so a quarter turn swaps its
        // coordinates: 7, 8 at 270 degrees and 8, 7 at 180.
        m_camera->state().focus.regionVersion = 1;
        QSignalSpy region(m_camera.get(), &BaseCamera::sendFocusRegion);
        m_camera->state().rotate = 270;
        m_camera->onResetFocus();
        m_camera->state().rotate = 180;
        m_camera->onResetFocus();
        QCOMPARE(region.at(0), (QVariantList{0, 7, 8}));
        QCOMPARE(region.at(1), (QVariantList{0, 8, 7}));
    }

    void allInfoFillsTheSavedSaturation()
    {
        // Saturation 0 alone means monochrome. Saving that 0 as the value to restore would leave
        // the picture grey when monochrome is switched off, so 128 is filled in.
        m_sim->setState("image", {{"bright", 40}, {"contrast", 50}, {"saturation", 0}, {"hue", 50},
                                  {"sharpness", 8}, {"focus_mode", 0}, {"focus_value", 100}, {"ezoom_value", 0}});
        QSignalSpy all(m_camera.get(), &BaseCamera::sendAllInfo);
        m_camera->onGetAllInfo();
        QCOMPARE(all.count(), 1);
        const CameraInfo info = all.at(0).at(0).value<CameraInfo>();
        QCOMPARE(info.oldSaturation, 128);
        QVERIFY(info.monochrome);
    }

    // A value a reply carried is the device's: with the record holding it,
    // setting it again sends nothing. A value the record holds that the
    // camera never reported (or a getter's fallback for a reply it could not
    // read) is sent.
    void reportedValuesAreNotSentAgain()
    {
        using Camera = TestNetCamera;
        // One row is one way for a value to get into the record. The same value is then set
        // through its slot, and afterwards a value is planted in the record that the device never
        // reported.
        struct Row
        {
            const char *name;
            std::function<void(netsim::SimNetCamera &)> device; // what the camera holds
            std::function<void(Camera &)> reply;                // the reply that fills the record
            std::function<void(Camera &, int)> set;
            std::function<void(CameraInfo &, int)> hold; // the record holds a value
            int reported;
            bool readable; // false: the reply fails, the getter's fallback is reported
            int unconfirmed;
            const char *command;
        };
        // The get-all reply, and the record holding what it reported.
        const auto allValues = [](Camera &c) {
            QSignalSpy all(&c, &BaseCamera::sendAllInfo);
            c.onGetAllInfo();
            QCOMPARE(all.count(), 1);
            // The signal carries a copy of the record, so it is written back as a program's own
            // handler would do it; from then on the record agrees with the device.
            c.state() = all.at(0).at(0).value<CameraInfo>();
        };
        // The image group is set as a whole, with just the contrast varying, so that the reply
        // stays readable in all its members.
        const auto image = [](int contrast) {
            return json{{"bright", 40}, {"contrast", contrast}, {"saturation", 128}, {"hue", 50},
                        {"sharpness", 8}, {"focus_mode", 0}, {"focus_value", 100}, {"ezoom_value", 0}};
        };
        const auto mirror = [](Camera &c, int v) { c.onSetMirrorStatus(v); };
        const auto holdMirror = [](CameraInfo &i, int v) { i.mirror = v; };
        const auto gamma = [](Camera &c, int v) { c.onSetGammaValue(v); };
        const auto holdGamma = [](CameraInfo &i, int v) { i.gamma.value = v; };
        // For the rows with a reading, reported must equal what the device function sets, and
        // unconfirmed must differ from it. Otherwise the last step would set a value the camera
        // has already confirmed and expect a command.
        const Row rows[] = {
            {"mirror, all values", [](auto &s) { s.setState("mirror_flip", {{"flip", false}, {"mirror", true}}); },
             allValues, mirror, holdMirror, 1, true, 0, "set_img_mirror_flip"},
            {"flip, all values", [](auto &s) { s.setState("mirror_flip", {{"flip", true}, {"mirror", false}}); },
             allValues, [](Camera &c, int v) { c.onSetFlipStatus(v); },
             [](CameraInfo &i, int v) { i.flip = v; }, 1, true, 0, "set_img_mirror_flip"},
            {"flicker, all values", [](auto &s) { s.setState("flick", {{"flick", true}}); }, allValues,
             [](Camera &c, int v) { c.onSetFilckStatus(v); }, [](CameraInfo &i, int v) { i.powerlineFrequency = v; },
             1, true, 0, "set_img_flick_hz"},
            {"gamma, all values", [](auto &s) { s.setState("hdr_gamma", {{"level", 3}}); }, allValues, gamma,
             holdGamma, 3, true, 2, "set_img_hdr_gamma"},
            {"gamma, its query", [](auto &s) { s.setState("hdr_gamma", {{"level", 3}}); },
             [](Camera &c) { c.onGetGammaValue(); }, gamma, holdGamma, 3, true, 2, "set_img_hdr_gamma"},
            {"gamma, unreadable query",
             [](auto &s) { s.setFault("img_hdr_gamma", {netsim::FaultKind::WrongCode, 0, -1}); },
             [](Camera &c) { c.onGetGammaValue(); }, gamma, holdGamma, 0, false, 2, "set_img_hdr_gamma"},
            {"contrast, its query", [image](auto &s) { s.setState("image", image(61)); },
             [](Camera &c) { c.onGetContrastValue(); }, [](Camera &c, int v) { c.onSetContrastValue(v); },
             [](CameraInfo &i, int v) { i.contrast.value = v; }, 61, true, 55, "set_image"},
            {"exposure mode, its query",
             [](auto &s) { s.setState("meexposure", {{"expo_type", 1}, {"a_gain", 0}, {"shuttertime", 150}}); },
             [](Camera &c) { c.onGetExpMode(); },
             [](Camera &c, int v) { c.onSetExpMode(static_cast<ExposureMode>(v), false); },
             [](CameraInfo &i, int v) { i.exposure.mode = v; }, ExposureModeManual, true, ExposureModeAuto,
             "set_img_meexposure"},
            {"white-balance mode, its query",
             [](auto &s) { s.setState("awb", {{"awb", "manual"}, {"r", 628}, {"gb", 256}, {"gr", 256}, {"b", 421}}); },
             [](Camera &c) { c.onGetWbMode(); }, [](Camera &c, int v) { c.onSetWbMode(static_cast<WbMode>(v), false); },
             [](CameraInfo &i, int v) { i.whiteBalance.mode = v; }, WbModeManual, true, WbModeAuto, "set_img_awb"},
        };
        for (const Row &row : rows) {
            // A camera connected afresh: nothing is known of its device yet.
            m_camera = std::make_unique<TestNetCamera>();
            QVERIFY2(m_camera->connectCamera(openParams(*m_sim)), row.name);
            row.device(*m_sim);
            row.reply(*m_camera);
            if (QTest::currentTestFailed())
                QFAIL(row.name);
            m_sim->clearFaults();
            m_sim->clearRequests();
            // With gamma 3 read from the device, setting 3 sends nothing. In the unreadable row
            // the query falls back to 0, and setting 0 must send one command, since a fallback
            // says nothing about the device.
            row.set(*m_camera, row.reported);
            // Just the row's own command is counted, so reads a slot may make along the way don't
            // disturb the result.
            QVERIFY2(commands(*m_sim).count(row.command) == (row.readable ? 0 : 1),
                     qPrintable(QStringLiteral("%1: the reported value %2, sent: %3")
                                    .arg(QLatin1String(row.name))
                                    .arg(row.reported)
                                    .arg(commands(*m_sim).join(QLatin1String(", ")))));
            // The record is changed directly, past the slots. With gamma now 2 in the record and 3
            // on the device, setting 2 must reach the camera; trusting the record would leave the
            // device at 3.
            row.hold(m_camera->state(), row.unconfirmed);
            m_sim->clearRequests();
            row.set(*m_camera, row.unconfirmed);
            QVERIFY2(commands(*m_sim).count(row.command) == 1,
                     qPrintable(QStringLiteral("%1: the record's value %2, unconfirmed, sent: %3")
                                    .arg(QLatin1String(row.name))
                                    .arg(row.unconfirmed)
                                    .arg(commands(*m_sim).join(QLatin1String(", ")))));
        }
    }

    void backOffMakesEveryGetterAnswerItsDefault()
    {
        // Dropped replies end by the time-out: a session made with a short one.
        ShortRequestTimeout shortTimeout;
        m_camera = std::make_unique<TestNetCamera>();
        QVERIFY(m_camera->connectCamera(openParams(*m_sim)));
        // The camera measures its back-off by this clock, which stands still at 0, so the pause
        // can't run out while the test is going on, however slow the machine is.
        qint64 now = 0;
        m_camera->setFailureClock([&now] { return now; });
        // Two dropped replies to one command are enough to start the back-off. The fault covers
        // img_drc alone, so the defaults of the other getters below come from the back-off and not
        // from a fault.
        m_sim->setFault("img_drc", {netsim::FaultKind::Drop, 0, 2});
        m_camera->getDRCValue();
        m_camera->getDRCValue();
        // The two timed-out requests are removed, so the final check covers just the calls made
        // during the back-off.
        m_sim->clearRequests();
        QCOMPARE(m_camera->getCACLevel(), -1);
        QVERIFY(!m_camera->getMonoChromeStatus());
        // Set commands are held back as well and report failure, so a caller can't take the
        // silence for success.
        QVERIFY(!m_camera->setImgMirrorFlip(true, true));
        CameraInfo info;
        info.gamma.max = 11;
        m_camera->getGammaRangeInfoJson(info);
        // A range reader that can't ask the device leaves the caller's record as it was.
        QCOMPARE(info.gamma.max, 11);
        QVERIFY(m_sim->requests().empty());
    }

private:
    int m_port = 0;
    // Declared before the camera, so that member destruction too ends the camera first.
    std::unique_ptr<netsim::SimNetCamera> m_sim;
    std::unique_ptr<TestNetCamera> m_camera;
};

// The macro supplies main and runs the private slots as tests; the generated file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestNetCameraControls)
#include "test_net_camera_controls.moc"
