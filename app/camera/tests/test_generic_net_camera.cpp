// GenericNetCamera against the simulated second-generation camera: the
// model key and firmware-file rule, the product-ability load and each of
// its failures, each ability bit switching its feature, the model suffix,
// zoom descriptions from fixture files and scene presets.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <functional>

#include "NetCameraTestSupport.h"
#include "camera/GenericNetCamera.h"
#include "camera/ScenePresets.h"

using nettest::json;

namespace {

using InfoFlag = std::function<bool(const CameraInfo &)>;

// The product-ability reply the simulated camera gives (members beside
// "code"); a null value: the command is answered with an error code.
struct AbilityReply
{
    // Taken by both setAbility and the command handler, so a reply never mixes the members of one
    // setting with the code of another.
    QMutex mutex;
    // Starts as an empty object: until setAbility is called, the handler adds nothing to the reply
    // and returns code 0.
    json members = json::object();
    int code = 0;
};

} // namespace

// Lets a test-data column hold an InfoFlag. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace, and before the first addColumn or QFETCH
// that uses the type.
Q_DECLARE_METATYPE(InfoFlag)

class TestGenericNetCamera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void modelKeyAndUpgradeRule_data();
    void modelKeyAndUpgradeRule();
    void abilityLoad_data();
    void abilityLoad();
    void abilityBitSwitchesFeature_data();
    void abilityBitSwitchesFeature();
    void modelSuffixInsertedOnce();
    void zoomDescription_data();
    void zoomDescription();
    void scenePresets();

private:
    // The setting stays in force for later rows and tests until the next call, so a test that
    // depends on ability words sets them before it logs in.
    void setAbility(const json &members, int code = 0)
    {
        QMutexLocker lock(&m_ability.mutex);
        m_ability.members = members;
        m_ability.code = code;
    }
    // Returns null when the connection fails, which callers have to check. Requests recorded while
    // connecting are dropped, so a later look at the simulator's requests finds only what the test
    // itself caused.
    std::unique_ptr<GenericNetCamera> loggedIn(const QString &key)
    {
        auto camera = std::make_unique<GenericNetCamera>(key);
        if (!camera->connectCamera(nettest::openParams(*m_sim)))
            return nullptr;
        m_sim->clearRequests();
        return camera;
    }
    // Builds a new camera for each call, so ability words from an earlier call cannot carry over.
    // After a failed log-in the CameraInfo comes back as constructed, with only a warning; a check
    // that a feature is off therefore means little without a matching check that it can be on.
    CameraInfo filled(const QString &key, const json &ability)
    {
        setAbility(ability);
        auto camera = loggedIn(key);
        CameraInfo info;
        if (camera)
            camera->fillCameraInfo(info);
        else
            qWarning() << "log-in failed";
        return info;
    }

    // Kept because modelSuffixInsertedOnce starts a second simulator on the same port, under
    // another loopback address.
    int m_port = 0;
    // The command handler registered on it reads m_ability, which is declared later and so would
    // be destroyed first. cleanupTestCase resets this pointer while m_ability is still alive.
    std::unique_ptr<netsim::SimNetCamera> m_sim;
    AbilityReply m_ability;
};

// The SDK comes first because it yields the port the simulator is started on. A failed QVERIFY
// here makes Qt Test skip the test functions, so they may use m_sim unchecked.
void TestGenericNetCamera::initTestCase()
{
    m_port = nettest::startSdkForTests();
    m_sim = nettest::startSecondGenCamera("127.0.0.20", m_port);
    QVERIFY(m_sim);
    // Reads m_ability at each request, so setAbility takes effect without registering the command
    // again.
    m_sim->addCommand("get_product_ability", [this](const json &, json &reply) {
        QMutexLocker lock(&m_ability.mutex);
        for (auto it = m_ability.members.begin(); it != m_ability.members.end(); ++it)
            reply[it.key()] = it.value();
        return m_ability.code;
    });
}

void TestGenericNetCamera::cleanupTestCase()
{
    m_sim.reset();
    NetCamera::stopNetworkSdk();
}

// Expected rule: the key is cut at "_IPC" in either case and lower-cased, and a key without that
// part gets "Net" appended to its name. The file check looks for the model without "Net", ignoring
// case.
void TestGenericNetCamera::modelKeyAndUpgradeRule_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("accepted");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QString>("refusalLine");

    QTest::newRow("ABC_IPC") << "ABC_IPC" << "abc" << QStringList{"abc_1.2.update", "ABC_1.2.UPDATE"}
                             << QStringList{"xyz_1.2.update"} << "does not match expected model abc";
    // The file names the right model, so only its ending can be the cause of the refusal.
    QTest::newRow("suffix") << "ABC_IPC" << "abc" << QStringList{} << QStringList{"abc_1.2.bin"}
                            << "Invalid upgrade file suffix: abc_1.2.bin";
    QTest::newRow("case of _ipc") << "Qx9_ipc" << "qx9" << QStringList{"QX9.update"} << QStringList{"qx.update"}
                                  << "does not match expected model qx9";
    // The name is "abcNet" but the model looked for is "abc", and it may stand anywhere in the
    // file name.
    QTest::newRow("without _IPC") << "abc" << "abcNet" << QStringList{"fw-abc-2.update"}
                                  << QStringList{"abnet.update"} << "does not match expected model abc";
    // Cutting at position 0 would leave an empty model, so the key is kept whole and treated like
    // one without the marker.
    QTest::newRow("_IPC at 0") << "_IPC9" << "_ipc9Net" << QStringList{"_ipc9.update"} << QStringList{"ipc9.update"}
                               << "does not match expected model _ipc9";
    // "genericnet" is only a fallback name: even a file that carries it is refused, because no
    // model is known.
    QTest::newRow("empty key") << "" << "genericnet" << QStringList{} << QStringList{"genericnet.update"}
                               << "Cannot validate upgrade file: camera name unknown";
}

void TestGenericNetCamera::modelKeyAndUpgradeRule()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QStringList, accepted);
    QFETCH(QStringList, refused);
    QFETCH(QString, refusalLine);

    // Never connected: the name and the file rule have to work from the key alone.
    GenericNetCamera camera(key);
    QCOMPARE(camera.cameraName(), name);
    for (const QString &file : accepted)
        QVERIFY2(camera.checkUpgradeFileName(file), qPrintable(file));
    for (const QString &file : refused) {
        // A new capture for each file, so a line logged for an earlier file cannot satisfy this
        // check.
        nettest::LogCapture log;
        QVERIFY2(!camera.checkUpgradeFileName(file), qPrintable(file));
        QVERIFY2(log.contains(refusalLine), qPrintable(log.lines().join('\n')));
    }
}

// The words column is what productAbilities() holds after the call, also when the load fails. An
// empty logLine means the log is not checked.
void TestGenericNetCamera::abilityLoad_data()
{
    QTest::addColumn<QByteArray>("reply"); // members beside "code", JSON
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QList<int>>("words");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("two words") << QByteArray(R"({"len": 2, "ability0": 5, "ability1": -1})") << 0 << true
                               << QList<int>{5, -1} << "loadProductAbility success, len= 2";
    // Fractions are cut, not rounded, and true counts as 1: len 2.9 reads two words, and 7.8
    // becomes 7.
    QTest::newRow("number forms") << QByteArray(R"({"len": 2.9, "ability0": 7.8, "ability1": true})") << 0 << true
                                  << QList<int>{7, 1} << "loadProductAbility success";
    // The reply carries a usable word, yet with a non-zero code none of it is stored.
    QTest::newRow("error code") << QByteArray(R"({"len": 1, "ability0": 1})") << 3 << false << QList<int>{}
                                << "Get requset failed";
    QTest::newRow("len 0") << QByteArray(R"({"len": 0})") << 0 << false << QList<int>{} << QString();
    QTest::newRow("len negative") << QByteArray(R"({"len": -4})") << 0 << false << QList<int>{} << QString();
    // A huge length keeps only the words read; members past them are not read.
    QTest::newRow("len huge") << QByteArray(R"({"len": 2147483647, "ability0": 1, "ability1": 2, "ability2": 3,
                                               "ability3": 4})")
                              << 0 << true << QList<int>{1, 2, 3, 4} << "len= 2147483647";
    QTest::newRow("len beyond int") << QByteArray(R"({"len": 1e300, "ability0": 1, "ability1": 2, "ability2": 3,
                                                     "ability3": 4})")
                                    << 0 << true << QList<int>{1, 2, 3, 4} << "loadProductAbility success";
    // The list has already been sized from len when the second word turns out to be missing: 9 is
    // kept, the other slot stays 0, and the load still reports failure.
    QTest::newRow("missing word") << QByteArray(R"({"len": 2, "ability0": 9})") << 0 << false << QList<int>{9, 0}
                                  << "GenericNetCamera loadProductAbility failed:";
    QTest::newRow("word not a number") << QByteArray(R"({"len": 1, "ability0": "x"})") << 0 << false
                                       << QList<int>{0} << "GenericNetCamera loadProductAbility failed:";
    // Without len the load fails before any slot is made, so the list stays empty although
    // ability0 is present.
    QTest::newRow("len missing") << QByteArray(R"({"ability0": 1})") << 0 << false << QList<int>{}
                                 << "GenericNetCamera loadProductAbility failed:";
}

void TestGenericNetCamera::abilityLoad()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, code);
    QFETCH(bool, loaded);
    QFETCH(QList<int>, words);
    QFETCH(QString, logLine);

    setAbility(json::parse(reply.toStdString()), code);
    auto camera = loggedIn(QStringLiteral("ABC_IPC"));
    QVERIFY(camera);
    // Started after the log-in, so lines logged while connecting cannot match.
    nettest::LogCapture log;
    QCOMPARE(camera->loadProductAbility(), loaded);
    QCOMPARE(QList<int>(camera->productAbilities().begin(), camera->productAbilities().end()), words);
    if (!logLine.isEmpty())
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
    const json request = nettest::lastRequest(*m_sim, "get_product_ability");
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(request["get_product_ability"], (json{{"chnn", 0}, {"idx", 0}}));
}

void TestGenericNetCamera::abilityBitSwitchesFeature_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("bit");
    QTest::addColumn<InfoFlag>("flag");

    // Every lambda has its own type; passing it as an InfoFlag parameter converts it to the exact
    // type the "flag" column was declared with.
    const auto row = [](const char *name, int word, int bit, InfoFlag flag) {
        QTest::newRow(name) << word << bit << flag;
    };
    row("focus", 0, 0, [](const CameraInfo &i) { return i.focus.value.supported; });
    row("power line", 0, 6, [](const CameraInfo &i) { return i.powerlineFrequencySupported; });
    // Bits 7 and 8 lead to the same flag, and each has to switch it on without the other.
    row("flip 7", 0, 7, [](const CameraInfo &i) { return i.flipMirrorSupported; });
    row("flip 8", 0, 8, [](const CameraInfo &i) { return i.flipMirrorSupported; });
    row("hue", 0, 9, [](const CameraInfo &i) { return i.hue.supported; });
    row("sharpness", 0, 10, [](const CameraInfo &i) { return i.sharpness.supported; });
    // One bit drives two fields: the "on" check needs both, while the "off" check is met as soon
    // as one is false. The zoom row works the same way.
    row("saturation", 0, 11, [](const CameraInfo &i) { return i.saturation.supported && i.monochromeSupported; });
    row("contrast", 0, 12, [](const CameraInfo &i) { return i.contrast.supported; });
    row("zoom", 0, 13, [](const CameraInfo &i) { return i.zoom.supported && i.dzoom.supported; });
    row("relative zoom", 0, 15, [](const CameraInfo &i) { return i.zoomRelativeSupported; });
    row("zoom speed", 0, 16, [](const CameraInfo &i) { return i.zoomSpeed.supported; });
    row("exposure", 0, 17, [](const CameraInfo &i) { return i.exposure.supported; });
    row("exposure region", 0, 22, [](const CameraInfo &i) { return i.exposure.region.enable; });
    row("gamma", 0, 23, [](const CameraInfo &i) { return i.gamma.supported; });
    row("white balance", 0, 24, [](const CameraInfo &i) { return i.whiteBalance.supported; });
    row("temperature", 0, 25, [](const CameraInfo &i) { return i.whiteBalance.temperature.supported; });
    row("white-balance region", 0, 27, [](const CameraInfo &i) { return i.whiteBalance.region.enable; });
    row("drc", 0, 29, [](const CameraInfo &i) { return i.drc.supported; });
    row("cac", 0, 30, [](const CameraInfo &i) { return i.cacSupported; });
    row("ldci", 0, 31, [](const CameraInfo &i) { return i.ldciSupported; });
    row("led", 1, 1, [](const CameraInfo &i) { return i.led.supported; });
    row("defog", 1, 2, [](const CameraInfo &i) { return i.defogSupported; });
    row("gamma mode", 1, 7, [](const CameraInfo &i) { return i.gammaModeSupported; });
    row("sharpness enhancement", 1, 9, [](const CameraInfo &i) { return i.sharpnessEnhancementSupported; });
    row("contrast enhancement", 1, 16, [](const CameraInfo &i) { return i.contrastEnhancement.supported; });
    row("cac level", 1, 21, [](const CameraInfo &i) { return i.cacLevel.supported; });
    row("focus speed (with focus)", 1, 19,
        [](const CameraInfo &i) { return i.focus.speed.supported; }); // word 0 bit 0 set below
}

void TestGenericNetCamera::abilityBitSwitchesFeature()
{
    QFETCH(int, word);
    QFETCH(int, bit);
    QFETCH(InfoFlag, flag);

    // Focus speed is looked at only with focus on: keep focus on for both.
    const int base0 = word == 1 && bit == 19 ? 1 : 0;
    // 64 bits wide, so that setting bit 31 does not overflow a signed int.
    qint64 words[2] = {base0, 0};
    // Has to be built before the bit is set below, since it copies the present values.
    const json off = {{"len", 2}, {"ability0", words[0]}, {"ability1", words[1]}};
    words[word] |= qint64(1) << bit;
    // Sends each word as a signed 32-bit number: bit 31 alone is 2147483648 in words[] and goes
    // out as -2147483648.
    const json on = {{"len", 2}, {"ability0", qint32(quint32(words[0]))}, {"ability1", qint32(quint32(words[1]))}};
    QVERIFY(flag(filled(QStringLiteral("ABC_IPC"), on)));
    QVERIFY(!flag(filled(QStringLiteral("ABC_IPC"), off)));
}

void TestGenericNetCamera::modelSuffixInsertedOnce()
{
    // Needs its own simulator because the suffix is part of the simulated camera's configuration,
    // and the other tests expect plain names from m_sim.
    auto sim = nettest::startSecondGenCamera("127.0.0.21", m_port, false,
                                             [](netsim::SimCameraConfig &c) { c.modelSuffix = "X"; });
    GenericNetCamera camera(QStringLiteral("abc"));
    QVERIFY(camera.connectCamera(nettest::openParams(*sim)));
    CameraInfo info;
    camera.fillCameraInfo(info);
    QCOMPARE(info.modelSuffix, QStringLiteral("X"));
    QCOMPARE(camera.cameraName(), QStringLiteral("abcXNet"));
    // The second fill gets the same suffix again and must not turn the name into "abcXXNet".
    camera.fillCameraInfo(info);
    QCOMPARE(camera.cameraName(), QStringLiteral("abcXNet"));
    // The suffix becomes part of the model the file must name: "abcx" is found here, while "abc_2"
    // no longer matches.
    QVERIFY(camera.checkUpgradeFileName(QStringLiteral("abcx_2.update")));
    QVERIFY(!camera.checkUpgradeFileName(QStringLiteral("abc_2.update")));
}

void TestGenericNetCamera::zoomDescription_data()
{
    QTest::addColumn<QByteArray>("file"); // CameraZoomConfiguration.json; null: none
    QTest::addColumn<QList<double>>("segments"); // lower, upper, startRatio, endRatio per segment

    // The default is one segment over the whole range at 10 steps per unit of ratio: 1 + 40 / 10 =
    // 5. Unusable files below have to end in the same result.
    QTest::newRow("no file") << QByteArray() << QList<double>{0, 40, 1.0, 5.0};
    QTest::newRow("no segments") << QByteArray(R"({"zoomtest": {"zoom_config": {"flags": {}}}})")
                                 << QList<double>{0, 40, 1.0, 5.0};
    QTest::newRow("broken file") << QByteArray("{\"zoomtest\": [") << QList<double>{0, 40, 1.0, 5.0};
    // Segments are taken by "order", not file position, and each starts at the ratio where the
    // last one ended: 1 + 20 / 10 = 3, then 3 + (40 - 20) / 5 = 7. "upper_is_max" stands for the
    // optical maximum, 40. Using factor 0 would mean dividing by zero.
    QTest::newRow("segments, factor 0 skipped")
        << QByteArray(R"({"zoomtest": {"zoom_config": {"segments": [
                {"order": 2, "lower": 20, "upper_is_max": true, "factor": 5},
                {"order": 1, "lower": 0, "upper": 20, "factor": 10},
                {"order": 3, "lower": 10, "upper": 30, "factor": 0}]}}})")
        << QList<double>{0, 20, 1.0, 3.0, 20, 40, 3.0, 7.0};
}

void TestGenericNetCamera::zoomDescription()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<double>, segments);

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    const QString path = folder + "/CameraZoomConfiguration.json";
    // A file left by the previous row would otherwise be read in the "no file" row.
    QFile::remove(path);
    if (!file.isNull()) {
        // The inner scope closes the file, which flushes it to disk before filled() creates the
        // camera that reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    // Optical zoom (word 0 bit 13); the simulated camera's optical max is 40.
    const CameraInfo info = filled(QStringLiteral("ZOOMTEST_IPC"), {{"len", 1}, {"ability0", 1 << 13}});
    QCOMPARE(info.zoom.max, 40);
    QList<double> got;
    for (const ZoomSegment &s : info.zoomSegments)
        got << s.lower << s.upper << s.startRatio << s.endRatio;
    QCOMPARE(got, segments);
}

void TestGenericNetCamera::scenePresets()
{
    // Scene bit on a model outside the preset table: no scene modes.
    QVERIFY(!filled(QStringLiteral("ABC_IPC"), {{"len", 1}, {"ability0", 1 << 28}}).sceneSupported);
    // A model in the table: scene modes from its entry.
    const CameraInfo info = filled(QStringLiteral("B549_IPC"), {{"len", 1}, {"ability0", 1 << 28}});
    QVERIFY(info.sceneSupported);
    // Taken from the preset table itself, so the test shows that the camera passes on its model's
    // entry, not that the entry's values are right.
    std::array<bool, 6> expected{};
    fillSceneModeAvailability(QStringLiteral("b549"), expected);
    QCOMPARE(info.sceneModeAvailable, expected);
    // Guards the comparison above, which would also hold if both arrays were entirely false.
    QVERIFY(std::count(expected.begin(), expected.end(), true) > 0);
}

// Creates a QCoreApplication only, so the test runs without a display. The moc include after it is
// needed because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGenericNetCamera)
#include "test_generic_net_camera.moc"
