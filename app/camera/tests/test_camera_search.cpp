// The camera search against simulated USB cameras (camera library) and
// simulated network cameras (SDK discovery): display names with a
// user-information file fixture, speed codes, bulk flags, versions from
// "sw_ver", duplicate addresses, malformed discovery entries, one complete
// map per search, and the search schedule on its own thread (timers scaled).
#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <poll.h>

#include "NetCameraTestSupport.h"
#include "camera/CameraSearchRunner.h"
#include "camera/CameraSearcher.h"
#include "camera/UvcCamera.h"
#include "foundation/SettingIni.h"
#include "ktcam.h"
#include "testsupport/SimulatedCameras.h"

using SearchMap = QMap<QString, CameraSearcher::SearchInfo>;
Q_DECLARE_METATYPE(SearchMap)

namespace {

// Answers every discovery probe sent to ip with the given answers, as a
// camera whose firmware writes odd answers would.
class RawDiscoveryResponder
{
public:
    RawDiscoveryResponder(const char *ip, int port, std::vector<nlohmann::json> answers)
        : m_answers(std::move(answers))
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, ip, &a.sin_addr);
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        m_thread = std::thread([this] { run(); });
    }
    ~RawDiscoveryResponder()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    bool bound() const { return m_bound; }

private:
    void run()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buffer[512];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            if (::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &len) <= 0)
                continue;
            for (const nlohmann::json &answer : m_answers) {
                const std::string text = answer.dump();
                ::sendto(m_fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr *>(&from), len);
            }
        }
    }

    std::vector<nlohmann::json> m_answers;
    int m_fd = -1;
    bool m_bound = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

nlohmann::json discoverAnswer(const nlohmann::json &model, const nlohmann::json &swVer, int port)
{
    return {{"discover", {{"model", model}, {"sw_ver", swVer}, {"hw_ver", "H1"}, {"port", port}}}};
}

SearchMap searchOnce(CameraSearcher &searcher)
{
    QSignalSpy spy(&searcher, &CameraSearcher::sendSearchResult);
    searcher.onSearchCameras();
    if (spy.count() != 1)
        qWarning() << "search emitted" << spy.count() << "results";
    return spy.isEmpty() ? SearchMap() : spy.takeFirst().at(0).value<SearchMap>();
}

SearchMap ofType(const SearchMap &all, int type)
{
    SearchMap result;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->type == type)
            result.insert(it.key(), it.value());
    return result;
}

} // namespace

class TestCameraSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void versionFromText_data();
    void versionFromText();
    void usbCameras_data();
    void usbCameras();
    void emptySearchStillReports();
    void networkCameras();
    void searchesOnItsOwnThreadOnSchedule();

private:
    // Declares the simulated USB cameras and restarts the library on them.
    void useUsbCameras(const QString &camerasJson);
    QMap<QString, QString> modelMapFromFixture(const QByteArray &iniText);

    QTemporaryDir m_dir;
    int m_fileCounter = 0;
    int m_discoveryPort = 0;
};

void TestCameraSearch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qRegisterMetaType<SearchMap>();
    m_discoveryPort = nettest::startSdkForTests();
}

void TestCameraSearch::cleanupTestCase()
{
    ktcam_api_destroy();
    NetCamera::stopNetworkSdk();
}

void TestCameraSearch::useUsbCameras(const QString &camerasJson)
{
    // A new file per declaration: the library reloads on a new source.
    const QString path = m_dir.filePath(QStringLiteral("usb-%1.json").arg(++m_fileCounter));
    ktcam_api_destroy();
    QVERIFY(useSimulatedCameras(path, QStringLiteral("{\"cameras\": [%1]}").arg(camerasJson).toUtf8()));
    UvcCamera::initSdk();
}

QMap<QString, QString> TestCameraSearch::modelMapFromFixture(const QByteArray &iniText)
{
    // The program's own reader of "customInformation/userInfo.ini", on a
    // program folder of this test.
    const QString program = m_dir.filePath(QStringLiteral("program-%1").arg(++m_fileCounter));
    QDir().mkpath(program + "/customInformation");
    if (!iniText.isNull()) {
        QFile file(program + "/customInformation/userInfo.ini");
        if (file.open(QIODevice::WriteOnly))
            file.write(iniText);
    }
    SettingIni store(m_dir.filePath(QStringLiteral("data-%1").arg(m_fileCounter)), program);
    return store.getCameraModelMap();
}

void TestCameraSearch::versionFromText_data()
{
    QTest::addColumn<QString>("swVer");
    QTest::addColumn<int>("version");
    QTest::newRow("1.8.0") << "1.8.0" << 180;
    QTest::newRow("1.7.0") << "1.7.0" << 170;
    QTest::newRow("V2.1.0") << "V2.1.0" << 210;
    QTest::newRow("run of two digits") << "1.10.2" << 202;
    QTest::newRow("no digits") << "beta" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("largest that fits") << "214748364.7" << 2147483647;
    QTest::newRow("one past") << "214748364.8" << 0;
    QTest::newRow("huge run") << "99999999999999999999999.1" << 0;
    QTest::newRow("many runs") << "1.2.3.4.5.6.7.8.9.1.2" << 0;
}

void TestCameraSearch::versionFromText()
{
    QFETCH(QString, swVer);
    QFETCH(int, version);
    nettest::LogCapture log;
    QCOMPARE(CameraSearcher::versionFromText(swVer), version);
    const bool overflow = version == 0 && swVer.contains(QRegularExpression("\\d"));
    QCOMPARE(log.contains("Firmware version text out of range"), overflow);
}

void TestCameraSearch::usbCameras_data()
{
    QTest::addColumn<QString>("cameras");       // simulated camera declarations
    QTest::addColumn<QByteArray>("userInfo");   // userInfo.ini text; null: no file
    QTest::addColumn<QStringList>("names");     // display names in enumeration order
    QTest::addColumn<QStringList>("models");
    QTest::addColumn<QList<int>>("speedCodes");
    QTest::addColumn<QList<int>>("bulk");

    const auto cam = [](const char *name, const char *pid, const char *port, int speed, bool bulk = false) {
        return QStringLiteral("{\"name\": \"%1\", \"vid\": \"3e51\", \"pid\": \"%2\", \"port\": \"%3\", "
                              "\"usbSpeed\": %4, \"bulkTransfer\": %5, \"capabilities\": [{\"format\": \"nv12\", "
                              "\"width\": 320, \"height\": 240, \"fps\": [30]}]}")
            .arg(name, pid, port)
            .arg(speed)
            .arg(bulk ? "true" : "false");
    };
    const QString two = cam("one", "0f9a", "1-1", 1) + "," + cam("two", "1234", "1-2", 2, true);

    QTest::newRow("no map, counted") << cam("a", "1234", "1-1", 2) + "," + cam("b", "2222", "1-2", 2)
                                     << QByteArray() << QStringList{"KTCam_1 (USB 2.0)", "KTCam_2 (USB 2.0)"}
                                     << QStringList{"1234", "2222"} << QList<int>{1, 1} << QList<int>{0, 0};
    QTest::newRow("empty group") << cam("a", "1234", "1-1", 2) << QByteArray("[Other]\nx=y\n")
                                 << QStringList{"KTCam_1 (USB 2.0)"} << QStringList{"1234"} << QList<int>{1}
                                 << QList<int>{0};
    QTest::newRow("mapped and counted") << two << QByteArray("[CameraModelMap]\n0f9a=Scope\n")
                                        << QStringList{"Scope (USB 1.1)", "Cam_1 (USB 2.0)"}
                                        << QStringList{"0f9a", "1234"} << QList<int>{2, 1} << QList<int>{0, 1};
    QTest::newRow("upper-case key never matches") << two << QByteArray("[CameraModelMap]\n0F9A=Scope\n")
                                                  << QStringList{"Cam_1 (USB 1.1)", "Cam_2 (USB 2.0)"}
                                                  << QStringList{"0f9a", "1234"} << QList<int>{2, 1}
                                                  << QList<int>{0, 1};
    QTest::newRow("speeds") << cam("low", "1001", "1-1", 0) + "," + cam("super", "1002", "1-2", 3, true) + "," +
                                   cam("odd", "1003", "1-3", 7)
                            << QByteArray() << QStringList{"KTCam_1 (USB 1.0)", "KTCam_2 ", "KTCam_3 "}
                            << QStringList{"1001", "1002", "1003"} << QList<int>{0, 3, 0} << QList<int>{0, 1, 0};
    QTest::newRow("same model twice") << cam("a", "0448", "1-1", 2) + "," + cam("a", "0448", "1-2", 2)
                                      << QByteArray("[CameraModelMap]\n0448=V448\n")
                                      << QStringList{"V448 (USB 2.0)", "V448 (USB 2.0)"}
                                      << QStringList{"0448", "0448"} << QList<int>{1, 1} << QList<int>{0, 0};
}

void TestCameraSearch::usbCameras()
{
    QFETCH(QString, cameras);
    QFETCH(QByteArray, userInfo);
    QFETCH(QStringList, names);
    QFETCH(QStringList, models);
    QFETCH(QList<int>, speedCodes);
    QFETCH(QList<int>, bulk);

    useUsbCameras(cameras);
    DeviceList list{};
    ktcam_enum_devices(&list);
    QCOMPARE(list.count, names.size());

    CameraSearcher searcher(modelMapFromFixture(userInfo));
    const SearchMap usb = ofType(searchOnce(searcher), 0);
    QCOMPARE(usb.size(), names.size());
    for (int i = 0; i < list.count; ++i) {
        const QString path = QString::fromUtf8(list.devices[i].path);
        QVERIFY2(usb.contains(path), qPrintable(path));
        const CameraSearcher::SearchInfo &info = usb[path];
        QCOMPARE(info.uniqueName, path);
        QCOMPARE(info.displayName, names[i]);
        QCOMPARE(info.model, models[i]);
        QCOMPARE(info.usbSpeed, speedCodes[i]);
        QCOMPARE(info.bulkTransfer, bulk[i]);
        QCOMPARE(info.version, 0);
    }
}

void TestCameraSearch::emptySearchStillReports()
{
    useUsbCameras(QString());
    CameraSearcher searcher(QMap<QString, QString>{});
    QSignalSpy spy(&searcher, &CameraSearcher::sendSearchResult);
    searcher.onSearchCameras();
    searcher.onSearchCameras();
    QCOMPARE(spy.count(), 2);
    QVERIFY(spy.at(0).at(0).value<SearchMap>().isEmpty());
    QVERIFY(spy.at(1).at(0).value<SearchMap>().isEmpty());
}

void TestCameraSearch::networkCameras()
{
    useUsbCameras(QString());
    auto sim = nettest::startCamera("127.0.0.3", m_discoveryPort, [](netsim::SimCameraConfig &c) {
        c.model = "E544_IPC";
        c.swVer = "1.7.0";
    });
    // Two answers from one address: one entry, the later one.
    RawDiscoveryResponder twice("127.0.0.4", m_discoveryPort,
                                {discoverAnswer("A_IPC", "1.8.0", 9001), discoverAnswer("B_IPC", "V2.1.0", 9002)});
    // A model that is not a text: left out with a log line.
    RawDiscoveryResponder malformed("127.0.0.5", m_discoveryPort, {discoverAnswer(5, "1.0.0", 9003)});
    // A version too large to fold.
    RawDiscoveryResponder overflow("127.0.0.6", m_discoveryPort,
                                   {discoverAnswer("C_IPC", "4294967296.0.0", 9004)});
    QVERIFY(twice.bound() && malformed.bound() && overflow.bound());

    nettest::LogCapture log;
    CameraSearcher searcher(QMap<QString, QString>{});
    SearchMap found;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        found = searchOnce(searcher);
        if (found.contains("127.0.0.3") && found.contains("127.0.0.4") && found.contains("127.0.0.6") &&
            found["127.0.0.4"].model == "B_IPC" && log.contains("searchAvailableCameras throw an error:"))
            break;
        QTest::qWait(20);
    }
    QCOMPARE(found.size(), 3);
    QVERIFY(!found.contains("127.0.0.5"));
    QVERIFY(log.contains("searchAvailableCameras throw an error:"));

    const CameraSearcher::SearchInfo sim3 = found["127.0.0.3"];
    QCOMPARE(sim3.type, 1);
    QCOMPARE(sim3.uniqueName, QStringLiteral("127.0.0.3"));
    // Listed by model and address; opened on the port discovery gave.
    QCOMPARE(sim3.displayName, QStringLiteral("E544_IPC (127.0.0.3)"));
    QCOMPARE(sim3.port, sim->port());
    QVERIFY(sim3.port > 0);
    QCOMPARE(sim3.model, QStringLiteral("E544_IPC"));
    QCOMPARE(sim3.version, 170);
    QCOMPARE(sim3.bulkTransfer, 0);
    QCOMPARE(sim3.usbSpeed, 0);
    QCOMPARE(found["127.0.0.4"].model, QStringLiteral("B_IPC"));
    QCOMPARE(found["127.0.0.4"].version, 210);
    QCOMPARE(found["127.0.0.4"].port, 9002);
    QCOMPARE(found["127.0.0.6"].version, 0);
    QVERIFY(log.contains("Firmware version text out of range"));

    // Equal searches compare equal; a change in one field does not.
    SearchMap again = searchOnce(searcher);
    QCOMPARE(again, found);
    again["127.0.0.3"].version = 171;
    QVERIFY(again != found);
    again = found;
    again["127.0.0.3"].port += 1;
    QVERIFY(again != found);
}

void TestCameraSearch::searchesOnItsOwnThreadOnSchedule()
{
    useUsbCameras(QString());
    // A tenth of the program's timing: first search after 100 ms, then the
    // repeating timer every 200 ms from the start.
    const int first = CameraSearchRunner::kFirstSearchDelayMs / 10;
    const int interval = CameraSearchRunner::kSearchIntervalMs / 10;
    CameraSearchRunner runner(first, interval);

    QMutex mutex;
    QList<qint64> times;
    QList<QThread *> threads;
    QElapsedTimer clock;
    connect(
        runner.searcher(), &CameraSearcher::sendSearchResult, this,
        [&](const SearchMap &) {
            QMutexLocker lock(&mutex);
            times << clock.elapsed();
            threads << QThread::currentThread();
        },
        Qt::DirectConnection);
    QSignalSpy spy(runner.searcher(), &CameraSearcher::sendSearchResult);
    clock.start();
    runner.start();
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 3, 20000);

    QMutexLocker lock(&mutex);
    QVERIFY(times.size() >= 3);
    // Precise timers never fire early: the first search waits its delay, the
    // repeating ones fall on the interval.
    QVERIFY2(times[0] >= first, qPrintable(QString::number(times[0])));
    QVERIFY2(times[1] >= interval, qPrintable(QString::number(times[1])));
    QVERIFY2(times[2] >= 2 * interval, qPrintable(QString::number(times[2])));
    for (QThread *thread : threads) {
        QCOMPARE(thread, runner.searchThread());
        QVERIFY(thread != QThread::currentThread());
    }
}

QTEST_GUILESS_MAIN(TestCameraSearch)
#include "test_camera_search.moc"
