// Firmware files and the USB camera's upgrade: the name check over the whole
// model table, the trailer check on files built here, the end-of-upgrade
// handling, and the serial upload end to end against a pseudo-terminal peer
// that checks the size text, the chunks and their enciphered first blocks
// and then answers each verdict word or stays silent.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "camera/CameraMetaTypes.h"
#include "camera/FirmwareFile.h"
#include "camera/SerialPortLookup.h"
#include "camera/UvcCamera.h"
#include "camera/SerialPortUpgrader.h"
#include "ktcam.h"
#include "testsupport/CameraThreadRig.h"

namespace {

// FIPS-197 known answer: this key enciphers kPlain into kCipher.
const QByteArray kKey = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
const QByteArray kPlain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
const QByteArray kCipher = QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
// kPlain's first 5 bytes zero-padded to a block, enciphered: its first 5 bytes.
const QByteArray kShortCipher = QByteArray::fromHex("a28e192e0c");

// The simulated E544 camera of ktcam's built-in set (vendor 3e51).
constexpr int kPid = 0xE544;
constexpr quint16 kVendor = 0x3e51;

// text is kept in lower case. The tests turn it to upper case or put other characters around it to
// vary the file name.
struct Model
{
    int pid;
    const char *text;
};
// The upgradable models as the firmware files name them.
const Model kModels[] = {
    {0x1471, "y471"},  {0x1476, "y476"},  {0x1448, "y448"}, {0x1487, "y487"}, {0x1878, "y878"}, {0x1879, "y879"},
    {0x1876, "y876"},  {0x1572, "y572"},  {0x1579, "y579"}, {0x1571, "y571"}, {0x1576, "y576"}, {0x1279, "y279"},
    {0x1271, "y271"},  {0xE544, "e544u"}, {0xE548, "e548u"}, {0xE545, "e545"}, {0xE542, "e542"}, {0xE584, "e584u"},
    {0xE588, "e588u"}, {0xE585, "e585"},  {0xE582, "e582"}, {0xB547, "b547"}, {0xB544, "b544"}, {0x2544, "t544"},
    {0xB548, "b548"},  {0xB545, "b545"},  {0xB542, "b542"}, {0x2545, "t545"}, {0x2542, "t542"}, {0x0488, "v488"},
    {0x0482, "v482"},  {0x0848, "v848"},  {0x3572, "h572"}, {0xC074, "c074"}, {0x2481, "t481"}, {0xC976, "c976"},
};

// Opens the camera's inner state to the tests. These functions touch the object directly, so while
// the camera lives on a Rig's thread the tests call them through rig.run.
class UpgradeCamera : public UvcCamera
{
public:
    void setIdentity(int pid, int firmwareVersion, const QString &suffix = QString())
    {
        // Starting from the current info changes the three identity fields and keeps the rest. An
        // omitted suffix clears an earlier one, which the model table test relies on when it moves
        // from one model to the next.
        CameraInfo info = getCameraInfo();
        info.pid = pid;
        info.firmwareVersion = firmwareVersion;
        info.modelSuffix = suffix;
        setCameraInfo(info);
    }
    void setUniqueName(const QString &name) { m_uniqueName = name; }
    bool isUpgrading() const { return m_isUpgrading.load(); }
    // Sets the flag without starting an upload, so that a test can see which statuses clear it.
    void markUpgrading() { m_isUpgrading = true; }
    SerialPortUpgrader *upgrader() const { return m_serialUpgrader; }
};

// Firmware file: size bytes, every 4096-byte chunk opening with kPlain,
// then a counting pattern; a 16-byte trailer when trailer is set.
QByteArray firmwareImage(int size)
{
    // The pattern is (i * 7 + 3) modulo 256: byte 16 is 115 and byte 37 is 262 - 256 = 6. Size 0
    // gives an empty array and the loops do not run.
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    // A known plain block at the start of each chunk gives a known cipher block, so the peer needs
    // no cipher of its own. A last chunk under 16 bytes takes what fits: for 4101 bytes the second
    // chunk is the first 5 bytes of kPlain.
    for (int at = 0; at < size; at += SerialPortUpgrader::kChunkSize)
        for (int k = 0; k < kPlain.size() && at + k < size; ++k)
            data[at + k] = kPlain[k];
    return data;
}

// Byte 7 of the trailer holds the major version, bytes 12 to 15 the CRC with its lowest byte
// first, and the rest is filler. The CRC covers the payload without the trailer. A CRC of
// 0x11223344 would be stored as 44 33 22 11.
QByteArray withTrailer(const QByteArray &payload, int major, bool goodCrc)
{
    QByteArray trailer(16, '\x5a');
    trailer[7] = static_cast<char>(major);
    quint32 crc = FirmwareFile::crc32(payload.constData(), size_t(payload.size()));
    // Flipping one bit makes a mismatch certain, whatever the CRC of the payload is.
    if (!goodCrc)
        crc ^= 1u;
    for (int i = 0; i < 4; ++i)
        trailer[12 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return payload + trailer;
}

// Returns an empty string when the file cannot be opened. WriteOnly drops earlier contents, so
// data rows can reuse a name. f is flushed and closed as it goes out of scope, before the camera
// opens the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

// The camera's end of a serial line: reads the size text and the file,
// checks them, then answers (or not).
class PtyPeer
{
public:
    PtyPeer()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) {
            // Raw mode turns off echo, line buffering and CR/LF translation, which would alter or
            // hold back binary data. On Linux, setting it on the master acts on the slave's side
            // of the pair. If openpty fails, the descriptors stay -1 and isValid() tells.
            termios t{};
            tcgetattr(m_master, &t);
            cfmakeraw(&t);
            tcsetattr(m_master, TCSANOW, &t);
            m_name = QString::fromLocal8Bit(name);
        }
    }
    ~PtyPeer()
    {
        // The thread still uses m_master, so it is joined before the descriptors are closed. If no
        // upload came, the join lasts until readBytes has used up its 30 seconds.
        if (m_thread.joinable())
            m_thread.join();
        // The peer holds the slave end open for its whole life. On Linux a read on the master
        // fails once the last slave descriptor is closed, which would otherwise happen whenever
        // the upgrader does not have the port open.
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    bool isValid() const { return m_master >= 0; }
    QString slaveName() const { return m_name; }

    // Expects the size text and `expected` bytes, then writes reply (none
    // when empty).
    void serve(const QByteArray &expected, const QByteArray &reply)
    {
        // The arguments are captured by value because the thread outlives this call. Call serve
        // once per peer: assigning to a std::thread that is still joinable ends the program.
        m_thread = std::thread([this, expected, reply] {
            // Eight digits, padded with zeros: 10000 bytes are announced as 00010000 and an empty
            // file as 00000000.
            const QByteArray sizeText = QByteArray::number(expected.size()).rightJustified(8, '0');
            const QByteArray got = readBytes(sizeText.size() + expected.size(), 30000);
            // Stored before the reply is written, so a verdict that reaches the upgrader comes
            // after the check. The reply does not depend on the result; the test looks at
            // problem() itself.
            m_problem = check(got, sizeText, expected);
            if (!reply.isEmpty())
                (void)::write(m_master, reply.constData(), size_t(reply.size()));
            m_done = true;
        });
    }
    bool done() const { return m_done; }
    void say(const QByteArray &text) { (void)::write(m_master, text.constData(), size_t(text.size())); }
    QString problem() const { return m_problem; }

private:
    // Returns once count bytes are there or the time is up, so the result can be too short. The
    // 100 ms polls let the loop look at the clock while the line is quiet. Surplus bytes from the
    // last read are kept, which lets check() notice an upload that is too long.
    QByteArray readBytes(int count, int timeoutMs)
    {
        QByteArray out;
        QElapsedTimer t;
        t.start();
        char buf[8192];
        while (out.size() < count && t.elapsed() < timeoutMs) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0)
                out.append(buf, int(n));
        }
        return out;
    }

    static QString check(const QByteArray &got, const QByteArray &sizeText, const QByteArray &file)
    {
        // Comparing the sizes first keeps the slices below inside the data. An empty result means
        // that everything matched; otherwise the text names the first difference.
        if (got.size() != sizeText.size() + file.size())
            return QString("got %1 bytes, expected %2").arg(got.size()).arg(sizeText.size() + file.size());
        if (got.left(sizeText.size()) != sizeText)
            return "size text " + QString::fromLatin1(got.left(sizeText.size()));
        const QByteArray body = got.mid(sizeText.size());
        for (int at = 0; at < file.size(); at += SerialPortUpgrader::kChunkSize) {
            const int len = std::min(SerialPortUpgrader::kChunkSize, file.size() - at);
            const int head = std::min(16, len);
            // Just the first 16 bytes of a chunk are enciphered. For 4101 bytes the chunk at 4096
            // has len 5 and head 5 and is compared with kShortCipher. That constant fits a 5-byte
            // tail and no other short one, so a test size must leave 0, 5 or at least 16 bytes
            // after the last full chunk.
            const QByteArray expectedHead = len >= 16 ? kCipher : kShortCipher.left(head);
            if (body.mid(at, head) != expectedHead)
                return QString("chunk at %1: head %2").arg(at).arg(QString::fromLatin1(body.mid(at, head).toHex()));
            if (body.mid(at + head, len - head) != file.mid(at + head, len - head))
                return QString("chunk at %1: plain part differs").arg(at);
        }
        return QString();
    }

    int m_master = -1, m_slave = -1;
    QString m_name;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
    QString m_problem;
};

// The camera on its own thread; destroyed on that thread.
struct Rig : CameraOnThread<UpgradeCamera>
{
    Rig()
        : CameraOnThread(new UpgradeCamera)
    {
    }
};

// Gives the first device whose path names this product, or an empty string when the enumeration
// fails or lists none.
QString simulatedE544Path()
{
    DeviceList list{};
    if (ktcam_enum_devices(&list) != KTCAM_OK)
        return QString();
    for (int i = 0; i < list.count; ++i) {
        const QString path = QString::fromLatin1(list.devices[i].path);
        if (path.contains("pid_e544"))
            return path;
    }
    return QString();
}

} // namespace

// QtTest runs the private slots in the order of their declaration and feeds a test from the slot
// of the same name ending in _data. The serial line is replaced at two points: setLister decides
// which ports the camera finds, and a PtyPeer sits behind the port.
class TestFirmwareUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void crcIsTheZlibOne();
    void fileNameCheckOverModelTable();
    void fileNameCheckRefusals();
    void trailerChecks_data();
    void trailerChecks();
    void upgradeSupportFollowsMinimumVersion();
    void endOfUpgradeAndLibraryProgress();

    void serialUpload_data();
    void serialUpload();
    void uploadWithoutKeyOrFileFails();
    void replyOutsideAnUploadIsReported();
    void noPortOfThisVendor_data();
    void noPortOfThisVendor();

private:
    QTemporaryDir m_dir;
    QString m_devicePath;
};

void TestFirmwareUpgrade::initTestCase()
{
    registerCameraMetaTypes();
    // Set ahead of initSdk and the enumeration, so that it is in place when the library starts. A
    // failed check in this function makes QtTest skip the tests.
    qputenv("KTCAM_SIMULATED_CAMERAS", "default");
    QCOMPARE(UvcCamera::initSdk(), KTCAM_OK);
    m_devicePath = simulatedE544Path();
    QVERIFY(!m_devicePath.isEmpty());
}

void TestFirmwareUpgrade::cleanupTestCase()
{
    UvcCamera::destroySdk();
}

void TestFirmwareUpgrade::cleanup()
{
    // The listers installed by the tests refer to local peers that are gone when this runs. QtTest
    // calls it after each data row, failed ones included.
    SerialPortLookup::setLister({});
}

void TestFirmwareUpgrade::crcIsTheZlibOne()
{
    // The first value is the well-known check value of CRC-32. The second matters to the trailer
    // check, where an empty payload goes with a stored CRC of 0.
    QCOMPARE(FirmwareFile::crc32("123456789", 9), 0xCBF43926u);
    QCOMPARE(FirmwareFile::crc32("", 0), 0u);
}

void TestFirmwareUpgrade::fileNameCheckOverModelTable()
{
    UpgradeCamera cam;
    for (const Model &m : kModels) {
        const QString text = QString::fromLatin1(m.text);
        cam.setIdentity(m.pid, 100);
        // For 0x1471 the names are Y471_Firmware_1.2.3.UPDATE and fw-y471_9.update, both accepted:
        // case and leading text do not matter. y471.update is refused because no underscore
        // follows the model text, y471_1.bin because of its ending.
        QVERIFY2(cam.checkUpgradeFileName(text.toUpper() + "_Firmware_1.2.3.UPDATE"), m.text);
        QVERIFY2(cam.checkUpgradeFileName("fw-" + text + "_9.update"), m.text);
        QVERIFY2(!cam.checkUpgradeFileName(text + ".update"), m.text);
        QVERIFY2(!cam.checkUpgradeFileName(text + "_1.bin"), m.text);
        // With a model suffix the suffix must follow the model text.
        cam.setIdentity(m.pid, 100, "x");
        QVERIFY2(!cam.checkUpgradeFileName(text + "_1.update"), m.text);
        QVERIFY2(cam.checkUpgradeFileName(text + "X_1.update"), m.text);
    }
}

void TestFirmwareUpgrade::fileNameCheckRefusals()
{
    UpgradeCamera cam;
    // None of these ids is in kModels, though 0x1472 is just one off 0x1471. Trying the text of
    // every model shows that the id causes the refusal and not an unlucky name.
    for (int pid : {0xFFFF, 0x1472, 0x0448, 0})
        for (const Model &m : kModels) {
            cam.setIdentity(pid, 100);
            QVERIFY(!cam.checkUpgradeFileName(QString::fromLatin1(m.text) + "_1.update"));
        }
}

void TestFirmwareUpgrade::trailerChecks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("firmwareVersion");
    QTest::addColumn<bool>("accepted");

    const QByteArray payload = firmwareImage(5000);
    // Too short for a trailer and so refused, although camera version 100 passes even with a wrong
    // CRC.
    QTest::newRow("11 bytes") << QByteArray(11, '\0') << 100 << false;
    // The payload is empty here. Its CRC is 0 and matches the stored zeros, and major 0 fits any
    // camera.
    QTest::newRow("16 bytes, crc 0, major 0") << QByteArray(16, '\0') << 500 << true;
    QTest::newRow("good crc, major 0, any camera") << withTrailer(payload, 0, true) << 777 << true;
    // The major of the camera is its version divided by 100, rounded down: 300 and 399 give 3 and
    // fit, 400 gives 4 and 299 gives 2.
    QTest::newRow("good crc, major 3, camera 300") << withTrailer(payload, 3, true) << 300 << true;
    QTest::newRow("good crc, major 3, camera 399") << withTrailer(payload, 3, true) << 399 << true;
    QTest::newRow("good crc, major 3, camera 400") << withTrailer(payload, 3, true) << 400 << false;
    QTest::newRow("good crc, major 3, camera 299") << withTrailer(payload, 3, true) << 299 << false;
    // With a wrong CRC the camera's version decides: 100 and 199 pass, while 99 and 200 just
    // outside do not. Major 0 no longer opens the way for any camera, as the row with 200 shows.
    QTest::newRow("bad crc, camera 100") << withTrailer(payload, 1, false) << 100 << true;
    QTest::newRow("bad crc, camera 199") << withTrailer(payload, 0, false) << 199 << true;
    QTest::newRow("bad crc, camera 200") << withTrailer(payload, 0, false) << 200 << false;
    QTest::newRow("bad crc, camera 99") << withTrailer(payload, 0, false) << 99 << false;
}

void TestFirmwareUpgrade::trailerChecks()
{
    QFETCH(QByteArray, file);
    QFETCH(int, firmwareVersion);
    QFETCH(bool, accepted);
    UpgradeCamera cam;
    cam.setIdentity(kPid, firmwareVersion);
    const QString path = writeFile(m_dir, "fw.update", file);
    QCOMPARE(cam.validateUpgradeFileVersion(path), accepted);
    QVERIFY(!cam.validateUpgradeFileVersion(m_dir.filePath("missing.update")));
}

void TestFirmwareUpgrade::upgradeSupportFollowsMinimumVersion()
{
    UpgradeCamera cam;
    // The minimum version of this class is the largest int. One below it is refused and the value
    // itself passes, so the comparison is "at least".
    cam.setIdentity(kPid, 2147483646);
    QVERIFY(!cam.isUpgradeSupported());
    cam.setIdentity(kPid, 2147483647);
    QVERIFY(cam.isUpgradeSupported());
}

void TestFirmwareUpgrade::endOfUpgradeAndLibraryProgress()
{
    UpgradeCamera cam;
    QSignalSpy spy(&cam, &BaseCamera::sendUpgradeStatus);
    // A status that does not end the upgrade must leave the flag set. Both kinds are signalled
    // once, with the progress value passed on unchanged.
    const struct
    {
        int status;
        bool ends;
    } cases[] = {{1, false}, {3, false}, {4, false}, {0, true}, {2, true}, {5, true}, {6, true}, {7, true}, {8, true}};
    for (const auto &c : cases) {
        cam.setIdentity(kPid, 100);
        cam.markUpgrading();
        spy.clear();
        cam.handleUpgradeStatus(static_cast<UpgradeStatus>(c.status), 80);
        QCOMPARE(cam.isUpgrading(), !c.ends);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<UpgradeStatus>(), static_cast<UpgradeStatus>(c.status));
        QCOMPARE(spy.at(0).at(1).toInt(), 80);
    }

    spy.clear();
    // The library hands the camera back as a plain context pointer. A negative value becomes a
    // failure with -1, and the null context gives no signal, hence three signals from four calls.
    UvcCamera::upgradeProgressCallback(-1, &cam);
    UvcCamera::upgradeProgressCallback(100, &cam);
    UvcCamera::upgradeProgressCallback(50, &cam);
    UvcCamera::upgradeProgressCallback(50, nullptr);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).value<UpgradeStatus>(), UpgradeFailed);
    QCOMPARE(spy.at(0).at(1).toInt(), -1);
    // 100 % is progress, not the verdict.
    QCOMPARE(spy.at(1).at(0).value<UpgradeStatus>(), UpgradeInProgress);
    QCOMPARE(spy.at(1).at(1).toInt(), 100);
    QCOMPARE(spy.at(2).at(0).value<UpgradeStatus>(), UpgradeInProgress);
    QCOMPARE(spy.at(2).at(1).toInt(), 50);
}

void TestFirmwareUpgrade::serialUpload_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("finalStatus");
    QTest::addColumn<int>("finalProgress");
    QTest::addColumn<QList<int>>("chunkProgress");

    // Progress while sending is the share sent times 75, rounded down: of 10000 bytes, 4096 give
    // 30.72, 8192 give 61.44 and all of them 75. Line ends around the word do not disturb the
    // verdict.
    QTest::newRow("success") << 10000 << QByteArray("\r\nsuccess\r\n") << 2 << 100 << QList<int>{30, 61, 75};
    QTest::newRow("model_error") << 8192 << QByteArray("model_error") << 5 << -1 << QList<int>{37, 75};
    QTest::newRow("version_error") << 4096 << QByteArray("version_error") << 6 << -1 << QList<int>{75};
    QTest::newRow("crc_error") << 4101 << QByteArray("xx crc_error") << 7 << -1 << QList<int>{74, 75};
    QTest::newRow("file_error") << 20 << QByteArray("file_error") << 8 << -1 << QList<int>{75};
    // success wins even though an error word stands before it. The size leaves a last chunk of 5
    // bytes.
    QTest::newRow("both words") << 8197 << QByteArray("crc_error success") << 2 << 100 << QList<int>{37, 74, 75};
    // There is no chunk and so no chunk progress; the peer answers after the size text alone.
    QTest::newRow("empty file") << 0 << QByteArray("success") << 2 << 100 << QList<int>{};
    QTest::newRow("silent") << 5000 << QByteArray() << 0 << -1 << QList<int>{61, 75};
}

void TestFirmwareUpgrade::serialUpload()
{
    QFETCH(int, size);
    QFETCH(QByteArray, reply);
    QFETCH(int, finalStatus);
    QFETCH(int, finalProgress);
    QFETCH(QList<int>, chunkProgress);

    PtyPeer peer, otherVendor;
    QVERIFY(peer.isValid() && otherVendor.isValid());
    // The first entry has the right product but another vendor, so a lookup by product alone would
    // open the wrong line. The lambda refers to the peers, and rig is declared after them so that
    // the camera is destroyed first.
    SerialPortLookup::setLister([&] {
        SerialPortEntry other{otherVendor.slaveName(), "other", "", "", "", 0x1234, quint16(kPid), true, true};
        SerialPortEntry ours{peer.slaveName(), "camera", "", "", "", kVendor, quint16(kPid), true, true};
        return QList<SerialPortEntry>{other, ours};
    });
    const QByteArray image = firmwareImage(size);
    const QString path = writeFile(m_dir, "e544u_1.update", image);
    peer.serve(image, reply);

    Rig rig;
    rig.run([&] {
        CameraOpenParams params;
        params.usb.uniqueName = m_devicePath;
        rig.cam->connectCamera(params);
        // Done after connecting, so that nothing connectCamera stores can replace this identity.
        rig.cam->setIdentity(kPid, 100);
        rig.cam->upgrader()->setCipherKey(kKey);
        // A short interval lets the silent row use up its watchdog ticks well within the wait
        // below.
        rig.cam->upgrader()->setWatchdogInterval(5);
    });
    QSignalSpy spy(rig.cam, &BaseCamera::sendUpgradeStatus);
    // Queued, so onUpgrade runs on the camera's thread. The spy is created before this call, or
    // the first signals could be missed.
    QVERIFY(QMetaObject::invokeMethod(rig.cam, "onUpgrade", Qt::QueuedConnection, Q_ARG(QString, path)));

    const auto finished = [&] {
        return !spy.isEmpty() && spy.last().at(0).toInt() != UpgradeInProgress;
    };
    QTRY_VERIFY_WITH_TIMEOUT(finished(), 30000);
    QVERIFY2(peer.problem().isEmpty(), qPrintable(peer.problem()));
    QCOMPARE(spy.last().at(0).toInt(), finalStatus);
    QCOMPARE(spy.last().at(1).toInt(), finalProgress);

    QList<int> progress;
    for (int i = 0; i < spy.count() - 1; ++i) {
        QCOMPARE(spy.at(i).at(0).toInt(), int(UpgradeInProgress));
        progress << spy.at(i).at(1).toInt();
    }
    // The chunks first, then the watchdog's ticks from 75 up to 99.
    QCOMPARE(progress.mid(0, chunkProgress.size()), chunkProgress);
    const QList<int> ticks = progress.mid(chunkProgress.size());
    for (int i = 0; i < ticks.size(); ++i) {
        QVERIFY(ticks[i] >= 75 && ticks[i] <= 99);
        if (i > 0)
            QVERIFY(ticks[i] >= ticks[i - 1]);
    }
    // How many ticks come before a reply depends on timing, so the count is fixed for the silent
    // row alone. There the last tick brings the failure instead of a progress value.
    if (finalStatus == UpgradeFailed) {
        QCOMPARE(ticks.size(), SerialPortUpgrader::kWatchdogTicks - 1);
        QCOMPARE(ticks.last(), 99);
    }
    // Starts as true, so that the check also fails if the lambda does not run.
    bool upgrading = true;
    rig.run([&] { upgrading = rig.cam->isUpgrading(); });
    QVERIFY(!upgrading);
}

void TestFirmwareUpgrade::uploadWithoutKeyOrFileFails()
{
    PtyPeer peer;
    QVERIFY(peer.isValid());
    SerialPortLookup::setLister([&] {
        return QList<SerialPortEntry>{{peer.slaveName(), "", "", "", "", kVendor, quint16(kPid), true, true}};
    });
    const QString path = writeFile(m_dir, "e544u_2.update", firmwareImage(5000));
    // The first round has a real file but a key of 5 bytes where AES-128 needs 16; the second has
    // the good key. Both must give a single failure with no progress before it.
    for (const bool withKey : {false, true}) {
        Rig rig;
        rig.run([&] {
            CameraOpenParams params;
            params.usb.uniqueName = m_devicePath;
            rig.cam->connectCamera(params);
            rig.cam->setIdentity(kPid, 100);
            rig.cam->upgrader()->setCipherKey(withKey ? kKey : QByteArray("short"));
        });
        QSignalSpy spy(rig.cam, &BaseCamera::sendUpgradeStatus);
        // Without a key anything; with one, a file that is not there.
        const QString file = withKey ? m_dir.filePath("absent.update") : path;
        QVERIFY(QMetaObject::invokeMethod(rig.cam, "onUpgrade", Qt::QueuedConnection, Q_ARG(QString, file)));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
        QCOMPARE(spy.at(0).at(0).toInt(), int(UpgradeFailed));
        QCOMPARE(spy.at(0).at(1).toInt(), -1);
        bool upgrading = true;
        rig.run([&] { upgrading = rig.cam->isUpgrading(); });
        QVERIFY(!upgrading);
    }
}

void TestFirmwareUpgrade::replyOutsideAnUploadIsReported()
{
    SerialPortUpgrader upgrader;
    QVERIFY(!upgrader.openPort(m_dir.filePath("no-such-port")));
    PtyPeer peer;
    QVERIFY(peer.isValid());
    QSignalSpy spy(&upgrader, &SerialPortUpgrader::sendUpgradeStatus);
    QVERIFY(upgrader.openPort(peer.slaveName()));
    // Text without a verdict word gives no signal, while the next line does although no upload was
    // started. The upgrader lives on this thread, and the waiting QTRY macro runs its event loop.
    peer.say("booting...\r\n");
    peer.say("crc_error\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    QCOMPARE(spy.at(0).at(0).toInt(), int(UpgradeCrcError));
    QCOMPARE(spy.at(0).at(1).toInt(), -1);
    upgrader.closePort();
}

void TestFirmwareUpgrade::noPortOfThisVendor_data()
{
    QTest::addColumn<bool>("pathWithVendor");
    QTest::addColumn<int>("portVendor");
    QTest::addColumn<bool>("portHasVendor");

    // Each row breaks one part of the match: the vendor of the port, the flag that says it has a
    // vendor id, or the vendor in the camera's path. The remaining values would fit.
    QTest::newRow("other vendor, same product") << true << 0x1234 << true;
    QTest::newRow("port without vendor id") << true << int(kVendor) << false;
    QTest::newRow("device path without vendor") << false << int(kVendor) << true;
}

void TestFirmwareUpgrade::noPortOfThisVendor()
{
    QFETCH(bool, pathWithVendor);
    QFETCH(int, portVendor);
    QFETCH(bool, portHasVendor);
    PtyPeer peer;
    QVERIFY(peer.isValid());
    SerialPortLookup::setLister([&] {
        return QList<SerialPortEntry>{
            {peer.slaveName(), "", "", "", "", quint16(portVendor), quint16(kPid), portHasVendor, true}};
    });
    Rig rig;
    rig.run([&] {
        CameraOpenParams params;
        params.usb.uniqueName = m_devicePath;
        rig.cam->connectCamera(params);
        rig.cam->setIdentity(kPid, 100);
        rig.cam->upgrader()->setCipherKey(kKey);
        // Changed after connecting, because the open itself is given the real path.
        if (!pathWithVendor)
            rig.cam->setUniqueName(QString(m_devicePath).replace("vid_", "xid_"));
    });
    QSignalSpy spy(rig.cam, &BaseCamera::sendUpgradeStatus);
    const QString path = writeFile(m_dir, "e544u_3.update", firmwareImage(100));
    QVERIFY(QMetaObject::invokeMethod(rig.cam, "onUpgrade", Qt::QueuedConnection, Q_ARG(QString, path)));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    // A port that is not found is reported with progress 0, unlike the failures with -1 in the
    // other tests.
    QCOMPARE(spy.at(0).at(0).toInt(), int(UpgradeSerialPortOccupied));
    QCOMPARE(spy.at(0).at(1).toInt(), 0);
}

// Gives the tests a QCoreApplication and its event loop without needing a display.
QTEST_GUILESS_MAIN(TestFirmwareUpgrade)
#include "test_firmware_upgrade.moc"
