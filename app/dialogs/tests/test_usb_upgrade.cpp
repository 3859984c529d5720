// The USB firmware upgrader against a simulated camera in its loader mode:
// the start packet, every byte of a file arriving (whole blocks, a partial
// last block, a file under one block), the finish packet, the progress
// reports, the done reply deciding the verdict (at the third poll, never, a
// reply off by one byte, no reply), a block taken short, the device search
// (none attached, no setting with endpoints, the second setting chosen),
// files that cannot be sent, the device released after each upload, and a
// second upload searching anew; the libusb search finding no loader.
#include "dialogs/USBUpgrade.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "dialogs/UsbBulkDevice.h"
#include "dialogs/UsbEndPoint.h"
#include "dialogs/UsbTransfer.h"
#include "foundation/TranslationManager.h"
#include "testsupport/MessageCatcher.h"
#include "testsupport/SimulatedUsbLoader.h"

namespace {

constexpr int kWaitMs = 60000;

// A file of size bytes that no shifted copy of itself matches.
QByteArray pattern(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + i / 251 + 7) & 0xFF);
    return data;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

QList<qlonglong> values(const QSignalSpy &spy)
{
    QList<qlonglong> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toLongLong();
    return out;
}

const QByteArray kFinish = QByteArray::fromHex("9101047200000000ff");

} // namespace

class UsbUpgradeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyByteArrives_data();
    void everyByteArrives();
    void verdictIsTheDoneReply_data();
    void verdictIsTheDoneReply();
    void shortBlockEndsTheBlocks();
    void deviceSearch_data();
    void deviceSearch();
    void filesThatCannotBeSent_data();
    void filesThatCannotBeSent();
    void secondUploadSearchesAgainAndBusyIsRefused();
    void libusbSearchWithoutLoader();

private:
    QTemporaryDir m_dir;
};

void UsbUpgradeTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    UsbTransfer::setTiming({0, 0, 0});
}

void UsbUpgradeTest::everyByteArrives_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("blocks");
    QTest::newRow("whole blocks") << 4096 << QByteArray::fromHex("81010472 00000003 ff000000") << 4;
    QTest::newRow("partial last block") << 4100 << QByteArray::fromHex("81010472 00000004 ff000000") << 5;
    QTest::newRow("one megabyte") << 1048576 << QByteArray::fromHex("81010472 00030f0f ff000000") << 1024;
    QTest::newRow("under one block") << 500 << QByteArray::fromHex("81010472 00000000 ff000000") << 1;
}

void UsbUpgradeTest::everyByteArrives()
{
    QFETCH(int, size);
    QFETCH(QByteArray, start);
    QFETCH(int, blocks);
    SimulatedUsbLoader loader;
    const QByteArray file = pattern(size);
    const QString path = writeFile(m_dir, QStringLiteral("update-%1.bin").arg(size), file);
    QVERIFY(!path.isEmpty());

    USBUpgrade upgrade;
    QSignalSpy max(&upgrade, &USBUpgrade::signalProgressBarMaxSignal);
    QSignalSpy value(&upgrade, &USBUpgrade::signalProgressBarValueSignal);
    QSignalSpy text(&upgrade, &USBUpgrade::signalTextSignal);
    QSignalSpy status(&upgrade, &USBUpgrade::signalUsbTransferStatus);
    QVERIFY(upgrade.startUpgrade(path));
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 1, kWaitMs);
    QCOMPARE(status.at(0).at(0).toBool(), true);

    const auto writes = loader.writes();
    QCOMPARE(writes.size(), 1 + blocks + 1);
    QCOMPARE(writes.first().first, quint8(0x04));
    QCOMPARE(writes.first().second, start);
    QCOMPARE(writes.last().first, quint8(0x04));
    QCOMPARE(writes.last().second, kFinish);
    const QByteArray sent = loader.dataBytes();
    QCOMPARE(sent.size(), blocks * 1024);
    QVERIFY(sent.left(size) == file);
    QCOMPARE(sent.mid(size), QByteArray(blocks * 1024 - size, '\0'));

    // Blocks 1..n against a maximum of n, then the polling: 0, the done
    // reply at the first poll, 300.
    QCOMPARE(values(max), (QList<qlonglong>{blocks, 300}));
    QList<qlonglong> expected;
    for (int b = 1; b <= blocks; ++b)
        expected << b;
    expected << 0 << 0 << 300;
    QCOMPARE(values(value), expected);
    QCOMPARE(text.count(), 1);
    QCOMPARE(text.at(0).at(0).toString(), QStringLiteral("Writing an upgrade file !"));
    QTRY_COMPARE(loader.released(), 1);
    QVERIFY(!upgrade.uploading());
}

void UsbUpgradeTest::verdictIsTheDoneReply_data()
{
    QTest::addColumn<int>("doneAtRead");
    QTest::addColumn<QByteArray>("otherReply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("reads");
    QTest::newRow("done at the third poll") << 3 << QByteArray() << true << 3;
    QTest::newRow("never done") << 0 << QByteArray() << false << 300;
    QTest::newRow("last byte differs") << 0 << QByteArray::fromHex("91010472fffffffffe") << false << 300;
    QTest::newRow("first byte differs") << 0 << QByteArray::fromHex("81010472ffffffffff") << false << 300;
}

void UsbUpgradeTest::verdictIsTheDoneReply()
{
    QFETCH(int, doneAtRead);
    QFETCH(QByteArray, otherReply);
    QFETCH(bool, ok);
    QFETCH(int, reads);
    SimulatedUsbLoader loader;
    loader.state().doneAtRead = doneAtRead;
    loader.state().otherReply = otherReply;
    const QString path = writeFile(m_dir, QStringLiteral("update.bin"), pattern(2048));

    USBUpgrade upgrade;
    QSignalSpy value(&upgrade, &USBUpgrade::signalProgressBarValueSignal);
    QSignalSpy status(&upgrade, &USBUpgrade::signalUsbTransferStatus);
    QVERIFY(upgrade.startUpgrade(path));
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 1, kWaitMs);
    QCOMPARE(status.at(0).at(0).toBool(), ok);
    QCOMPARE(loader.state().reads, reads);
    // After the two blocks and the reset to 0: one value per poll, then 300.
    const QList<qlonglong> polls = values(value).mid(3);
    QCOMPARE(polls.size(), reads + 1);
    for (int i = 0; i < reads; ++i)
        QCOMPARE(polls.at(i), qlonglong(i));
    QCOMPARE(polls.last(), qlonglong(300));
    QTRY_COMPARE(loader.released(), 1);
}

void UsbUpgradeTest::shortBlockEndsTheBlocks()
{
    SimulatedUsbLoader loader;
    loader.state().shortWrite = 2;
    const QString path = writeFile(m_dir, QStringLiteral("update-short.bin"), pattern(5000));
    USBUpgrade upgrade;
    QSignalSpy status(&upgrade, &USBUpgrade::signalUsbTransferStatus);
    QVERIFY(upgrade.startUpgrade(path));
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 1, kWaitMs);
    // Start, block 1, the short block 2; the finish packet and the polling
    // follow as usual, and the done reply still decides.
    const auto writes = loader.writes();
    QCOMPARE(writes.size(), 4);
    QCOMPARE(writes.at(2).second.size(), 512);
    QCOMPARE(writes.last().second, kFinish);
    QCOMPARE(status.at(0).at(0).toBool(), true);
}

void UsbUpgradeTest::deviceSearch_data()
{
    QTest::addColumn<bool>("attached");
    QTest::addColumn<QVector<QVector<quint8>>>("settings");
    QTest::addColumn<bool>("started");
    QTest::newRow("none attached") << false << QVector<QVector<quint8>>{{0x00}, {0x00, 0x04, 0x84}} << false;
    QTest::newRow("no setting with endpoints") << true << QVector<QVector<quint8>>{{0x00}, {0x00}} << false;
    QTest::newRow("first setting") << true << QVector<QVector<quint8>>{{0x00, 0x04, 0x84}} << true;
    QTest::newRow("third setting") << true << QVector<QVector<quint8>>{{0x00}, {0x00}, {0x00, 0x04, 0x84}} << true;
}

void UsbUpgradeTest::deviceSearch()
{
    QFETCH(bool, attached);
    QFETCH(QVector<QVector<quint8>>, settings);
    QFETCH(bool, started);
    SimulatedUsbLoader loader;
    loader.state().attached = attached;
    loader.state().settings = settings;
    const QString path = writeFile(m_dir, QStringLiteral("update.bin"), pattern(1024));
    USBUpgrade upgrade;
    QSignalSpy status(&upgrade, &USBUpgrade::signalUsbTransferStatus);
    MessageCatcher messages;
    QCOMPARE(upgrade.startUpgrade(path), started);
    if (!started) {
        QVERIFY(messages.messages().contains(QStringLiteral("CCyUSBEndPoint * pUsbEndPoint is nullptr")));
        QVERIFY(loader.writes().isEmpty());
        QCOMPARE(loader.released(), loader.state().devicesMade);
        QVERIFY(!upgrade.uploading());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 1, kWaitMs);
    QCOMPARE(status.at(0).at(0).toBool(), true);
    QCOMPARE(loader.dataBytes(), pattern(1024));
}

void UsbUpgradeTest::filesThatCannotBeSent_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("missing-update.bin");
    QTest::newRow("empty") << QStringLiteral("empty-update.bin");
}

void UsbUpgradeTest::filesThatCannotBeSent()
{
    QFETCH(QString, name);
    SimulatedUsbLoader loader;
    writeFile(m_dir, QStringLiteral("empty-update.bin"), QByteArray());
    USBUpgrade upgrade;
    QSignalSpy status(&upgrade, &USBUpgrade::signalUsbTransferStatus);
    QVERIFY(upgrade.startUpgrade(m_dir.filePath(name)));
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 1, kWaitMs);
    QCOMPARE(status.at(0).at(0).toBool(), false);
    QVERIFY(loader.writes().isEmpty());
    QTRY_COMPARE(loader.released(), 1);
}

void UsbUpgradeTest::secondUploadSearchesAgainAndBusyIsRefused()
{
    SimulatedUsbLoader loader;
    const QString path = writeFile(m_dir, QStringLiteral("update-twice.bin"), pattern(3000));
    USBUpgrade upgrade;
    QSignalSpy status(&upgrade, &USBUpgrade::signalUsbTransferStatus);
    QVERIFY(upgrade.startUpgrade(path));
    // Until its verdict has come back, the first upload holds the device.
    QVERIFY(upgrade.uploading());
    QVERIFY(!upgrade.startUpgrade(path));
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 1, kWaitMs);
    QVERIFY(upgrade.startUpgrade(path));
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2, kWaitMs);
    QCOMPARE(loader.state().devicesMade, 2);
    QCOMPARE(loader.released(), 2);
    QCOMPARE(loader.dataBytes(), pattern(3000) + QByteArray(72, '\0') + pattern(3000) + QByteArray(72, '\0'));
}

void UsbUpgradeTest::libusbSearchWithoutLoader()
{
    // The program's own search over libusb: no loader is attached to the
    // machines the tests run on (nor, in a container, any USB bus at all).
    QVERIFY(!UsbBulkDevice::find(0x04B4, 0x00F9));
    USBUpgrade upgrade;
    QVERIFY(!upgrade.startUpgrade(m_dir.filePath(QStringLiteral("update.bin"))));
}

QTEST_GUILESS_MAIN(UsbUpgradeTest)
#include "test_usb_upgrade.moc"
