// The nosepiece protocols on their own: the factory, each model's constants,
// every frame builder and reply rule byte for byte with the log lines, the
// slot lookup over the stored magnifications, and the handshake, polling,
// re-query and watchdog timers (shortened through the timer scale).
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "testsupport/MessageCatcher.h"
#include "calibration/ElectricTurntableProtocol.h"
#include "calibration/KT1774ManualTurntable.h"
#include "calibration/KT1774RElectricTurntable.h"
#include "calibration/KT1774jManualTurntable.h"
#include "calibration/KT9327ElectricTurntable.h"
#include "calibration/TurntableProtocolFactory.h"
#include "foundation/SettingIni.h"

using Slots = QMap<int, double>;
// The macro specialises a Qt template and therefore has to stand at global scope, outside the
// unnamed namespace. The test tables use the type for their columns and QFETCH.
Q_DECLARE_METATYPE(Slots)

namespace {

// The factory returns a raw pointer, and without a parent object nothing else would delete the
// protocol, so the unique_ptr takes ownership. An unknown brand gives an empty pointer, which the
// callers here do not check; they pass known brands.
std::unique_ptr<TurntableProtocol> make(const QString &brand)
{
    return std::unique_ptr<TurntableProtocol>(TurntableProtocolFactory::instance()->createProtocol(brand));
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Writes into the shared settings, which outlive a single test. A test whose result depends on the
// slot table therefore stores its own table first.
void storeSlots(const Slots &data)
{
    SettingIni::instance()->setNosepieceProperty(NosepieceProperty::NosepieceData, QVariant::fromValue(data));
}

bool anyTimerActive(const QObject *protocol)
{
    // findChildren() searches at any depth, but it finds only timers that have the protocol as
    // parent or ancestor. A timer without a parent would escape the checks that everything has
    // stopped.
    for (const QTimer *t : protocol->findChildren<QTimer *>()) {
        if (t->isActive())
            return true;
    }
    return false;
}

// Each frame-building operation by name, its result as frame text (or the
// position text of getPositionData).
QString run(TurntableProtocol *p, const QString &op, double arg)
{
    if (op == "query")
        return frameToHexText(p->formatQueryCommand());
    if (op == "setMag")
        return frameToHexText(p->formatSetMagnificationCommand(arg));
    // The magnification is fixed at 2.0. The expected KT9327 frames carry just the preset number,
    // so its value does not show in them.
    if (op == "setPreset")
        return frameToHexText(p->formatSetPresetCommand(int(arg), 2.0));
    if (op == "recall")
        return frameToHexText(p->formatRecallPresetCommand(int(arg)));
    // Clearing a preset belongs to the electric base class, and static_cast does not check the
    // object. A row with "clear" must therefore name an electric brand.
    if (op == "clear")
        return frameToHexText(static_cast<ElectricTurntableProtocol *>(p)->formatClearPresetCommand(int(arg)));
    if (op == "reserved")
        return frameToHexText(p->formatReservedCommand());
    if (op == "position")
        return p->getPositionData(int(arg));
    if (op == "getMag")
        return QString::number(p->getMagnification());
    if (op == "current")
        return QString::number(p->getCurrentMagnification());
    // An unknown operation name gives a text that no row expects, so a misspelt name in the table
    // fails instead of passing as an empty frame.
    return QStringLiteral("?");
}

} // namespace

// The protocols run without a serial port: outgoing frames are caught as sendSerialData signals,
// and replies are handed straight to processReceivedData(). The tests make their own protocol
// objects, while the timer scale and the stored slot table are shared between them.
class NosepieceProtocolsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so a scale of 0.2 set by one
    // test does not reach the next.
    void init() { TurntableProtocol::setTimerScale(1.0); }

    void factoryBrands_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("className");
        QTest::addColumn<quint32>("usbId");
        // The id holds the product in the upper 16 bits and the vendor in the lower ones:
        // 0x60010403 is product 0x6001 of vendor 0x0403.
        QTest::newRow("KT1774") << "KT1774" << "KT1774ManualTurntable" << 0x60010403u;
        QTest::newRow("KT1774J") << "KT1774J" << "KT1774jManualTurntable" << 0x60010403u;
        QTest::newRow("KT9327") << "KT9327" << "KT9327ElectricTurntable" << 0x57402E3Cu;
        QTest::newRow("KT1774R") << "KT1774R" << "KT1774RElectricTurntable" << 0x60010403u;
        // Brands are compared with their case. The class for the KT1774J is spelt with a small j,
        // but that spelling is not accepted as a brand.
        QTest::newRow("lower-case j") << "KT1774j" << "" << 0u;
        QTest::newRow("empty") << "" << "" << 0u;
    }
    void factoryBrands()
    {
        QFETCH(QString, brand);
        QFETCH(QString, className);
        QFETCH(quint32, usbId);
        auto *factory = TurntableProtocolFactory::instance();
        QCOMPARE(factory, TurntableProtocolFactory::instance());
        QCOMPARE(factory->manualBrands(), QStringList({"KT1774", "KT1774J"}));
        QCOMPARE(factory->electricBrands(), QStringList({"KT9327", "KT1774R"}));
        QCOMPARE(factory->usbIdForBrand(brand), usbId);
        MessageCatcher log;
        QObject parent;
        TurntableProtocol *p = factory->createProtocol(brand, &parent);
        // An unknown brand yields a null pointer, the id 0 and one log line, so code that takes
        // brands from settings has to check the pointer.
        if (className.isEmpty()) {
            QVERIFY(!p);
            QCOMPARE(log.take(), QStringList({QString("Unsupported turntable brand: \"%1\"").arg(brand)}));
        } else {
            QVERIFY(p);
            QCOMPARE(p->metaObject()->className(), className);
            // The protocol belongs to the parent on the stack and is deleted with it, which is why
            // no unique_ptr is used here.
            QCOMPARE(p->parent(), &parent);
            QCOMPARE(p->brand(), brand);
        }
    }

    void modelConstants_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<bool>("electric");
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("product");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<bool>("needsSlot");
        QTest::addColumn<int>("commands");
        QTest::addColumn<int>("responses");
        // The KT9327 differs from the others in its narrow range and in needing a magnification
        // for the slot: its reports carry a magnification, and the slot is looked up from that.
        QTest::newRow("KT9327") << "KT9327" << true << 0x2E3C << 0x5740 << 0.6 << 5.0 << true << 4 << 3;
        QTest::newRow("KT1774R") << "KT1774R" << true << 0x0403 << 0x6001 << 0.0 << 9999.0 << false << 7 << 6;
        QTest::newRow("KT1774") << "KT1774" << false << 0x0403 << 0x6001 << 0.0 << 9999.0 << false << 7 << 6;
        QTest::newRow("KT1774J") << "KT1774J" << false << 0x0403 << 0x6001 << 0.0 << 9999.0 << false << 0 << 0;
    }
    void modelConstants()
    {
        QFETCH(QString, brand);
        auto p = make(brand);
        const TurntableInfo info = p->protocolInfo();
        QCOMPARE(info.brand, brand);
        QTEST(info.electric, "electric");
        QTEST(int(info.vendorId), "vendor");
        QTEST(int(info.productId), "product");
        QTEST(info.minMagnification, "minimum");
        QTEST(info.maxMagnification, "maximum");
        QTEST(p->requiresSlotMagnification(), "needsSlot");
        QTEST(info.commands.size(), "commands");
        QTEST(info.responses.size(), "responses");
        // Bounds are inclusive at both ends.
        QVERIFY(p->isValidMagnification(info.minMagnification));
        QVERIFY(p->isValidMagnification(info.maxMagnification));
        // A hundredth outside the range must fail: 0.59 and 5.01 for the KT9327, -0.01 and 9999.01
        // for the others. Zero itself is valid for those others, being their lower bound.
        QVERIFY(!p->isValidMagnification(info.minMagnification - 0.01));
        QVERIFY(!p->isValidMagnification(info.maxMagnification + 0.01));
    }

    void frameBuilders_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("arg");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("log");
        const QString manual = QStringLiteral("%1 called on manual turntable: \"KT1774\"");
        QTest::newRow("9327 query") << "KT9327" << "query" << 0.0 << "FF 01 00 3F 00 00 40" << "";
        // The value travels times 1000 in two bytes, high byte first: 2.5 becomes 2500, or 09 C4.
        // The last byte is the low byte of the sum after the leading FF: 01 + 00 + 4F + 09 + C4 =
        // 11D, so 1D.
        QTest::newRow("9327 2.5") << "KT9327" << "setMag" << 2.5 << "FF 01 00 4F 09 C4 1D"
                                  << "command formatSetMagnificationCommand =";
        QTest::newRow("9327 0.6") << "KT9327" << "setMag" << 0.6 << "FF 01 00 4F 02 58 AA"
                                  << "command formatSetMagnificationCommand =";
        QTest::newRow("9327 5.0") << "KT9327" << "setMag" << 5.0 << "FF 01 00 4F 13 88 EB"
                                  << "command formatSetMagnificationCommand =";
        // 1.2346 times 1000 is 1234.6, which rounds to 1235, or 04 D3. Cutting off the fraction
        // would give 04 D2.
        QTest::newRow("9327 rounds") << "KT9327" << "setMag" << 1.2346 << "FF 01 00 4F 04 D3 27"
                                     << "command formatSetMagnificationCommand =";
        // A value just outside the range is not pulled back to the limit; it gives an empty frame
        // and a log line.
        QTest::newRow("9327 5.001") << "KT9327" << "setMag" << 5.001 << "" << "Invalid magnification: 5.001";
        QTest::newRow("9327 0.59") << "KT9327" << "setMag" << 0.59 << "" << "Invalid magnification: 0.59";
        QTest::newRow("9327 preset 3") << "KT9327" << "setPreset" << 3.0 << "FF 01 00 03 00 03 07" << "";
        QTest::newRow("9327 preset 20") << "KT9327" << "setPreset" << 20.0 << "FF 01 00 03 00 14 18" << "";
        // Presets run from 1 to 20. Outside that, setting and recalling log the bad number, while
        // clearing returns an empty frame without a word, as the row for clear 21 shows.
        QTest::newRow("9327 preset 0") << "KT9327" << "setPreset" << 0.0 << "" << "Invalid preset index: 0";
        QTest::newRow("9327 recall 3") << "KT9327" << "recall" << 3.0 << "FF 01 00 07 00 03 0B" << "";
        QTest::newRow("9327 recall 21") << "KT9327" << "recall" << 21.0 << "" << "Invalid preset index: 21";
        QTest::newRow("9327 clear 3") << "KT9327" << "clear" << 3.0 << "FF 01 00 05 00 03 09" << "";
        QTest::newRow("9327 clear 21") << "KT9327" << "clear" << 21.0 << "" << "";
        QTest::newRow("9327 reserved") << "KT9327" << "reserved" << 0.0 << "" << "";
        QTest::newRow("9327 position") << "KT9327" << "position" << 1.0 << ""
                                       << "getPositionData called on electric turntable: \"KT9327\"";
        QTest::newRow("9327 getMag") << "KT9327" << "getMag" << 0.0 << "0"
                                     << "getMagnification called on electric turntable: \"KT9327\"";
        QTest::newRow("R query") << "KT1774R" << "query" << 0.0 << "5A A5 06 84 10 03 01 00 00 9E" << "";
        // The sum covers the bytes after 5A A5: 06 + 83 + 10 + 03 + 01 + 00 + 01 = 9E. The query
        // above ends in 9E too, because its 84 is one higher and its position one lower.
        QTest::newRow("R recall 1") << "KT1774R" << "recall" << 1.0 << "5A A5 06 83 10 03 01 00 01 9E" << "";
        QTest::newRow("R recall 6") << "KT1774R" << "recall" << 6.0 << "5A A5 06 83 10 03 01 00 06 A3" << "";
        // Positions 1 to 6 can be recalled. For 0 and 7 the frame is empty and nothing is logged,
        // so the caller has to test for an empty frame.
        QTest::newRow("R recall 0") << "KT1774R" << "recall" << 0.0 << "" << "";
        QTest::newRow("R recall 7") << "KT1774R" << "recall" << 7.0 << "" << "";
        QTest::newRow("R setMag") << "KT1774R" << "setMag" << 2.0 << "" << "";
        QTest::newRow("R setPreset") << "KT1774R" << "setPreset" << 1.0 << "" << "";
        QTest::newRow("R clear") << "KT1774R" << "clear" << 1.0 << "" << "";
        // The manual model refuses the operations of an electric one with a log line and an empty
        // or zero result. Its frames come as text from getPositionData() instead.
        QTest::newRow("1774 query") << "KT1774" << "query" << 0.0 << "" << manual.arg("formatQueryCommand");
        QTest::newRow("1774 recall 0") << "KT1774" << "recall" << 0.0 << ""
                                       << manual.arg("formatRecallPresetCommand");
        QTest::newRow("1774 setMag") << "KT1774" << "setMag" << 2.0 << ""
                                     << manual.arg("formatSetMagnificationCommand");
        QTest::newRow("1774 setPreset") << "KT1774" << "setPreset" << 1.0 << ""
                                        << manual.arg("formatSetPresetCommand");
        QTest::newRow("1774 current") << "KT1774" << "current" << 0.0 << "0"
                                      << manual.arg("getCurrentMagnification");
        QTest::newRow("1774 position 3") << "KT1774" << "position" << 3.0 << "5A A5 06 83 10 03 01 00 03 A0" << "";
        // Position 0 stands for no position and gives the query frame, with 84 in place of 83.
        // Position 9 is out of range and gives an empty text.
        QTest::newRow("1774 position 0") << "KT1774" << "position" << 0.0 << "5A A5 06 84 10 03 01 00 00 9E" << "";
        QTest::newRow("1774 position 9") << "KT1774" << "position" << 9.0 << "" << "";
        QTest::newRow("J position 3") << "KT1774J" << "position" << 3.0 << "" << "";
    }
    void frameBuilders()
    {
        QFETCH(QString, brand);
        QFETCH(QString, op);
        QFETCH(double, arg);
        QFETCH(QString, log);
        auto p = make(brand);
        // Capturing begins after the protocol has been made, so log lines from its construction
        // would not be counted.
        MessageCatcher capture;
        QTEST(run(p.get(), op, arg), "frame");
        const QStringList lines = capture.take();
        if (log.isEmpty()) {
            QCOMPARE(lines, QStringList());
        } else {
            QCOMPARE(lines.size(), 1);
            // Just the start of the line is compared, because some rows give only the fixed
            // beginning of a message.
            QVERIFY2(lines.first().startsWith(log), qPrintable(lines.first()));
        }
    }

    void kt9327Replies_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<Slots>("stored");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("preset"); // "slot magnification" or empty
        QTest::addColumn<int>("slot");       // -1: no slot report
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("log");
        const Slots one{{0, 1.25}};
        QTest::newRow("accepted") << hex("FF010001000002") << one << true << "" << -1 << ""
                                  << "Electric turret command accepted";
        QTest::newRow("accepted, tail ignored") << hex("FF010001000002AABB") << one << true << "" << -1 << ""
                                                << "Electric turret command accepted";
        // An answer that the position was reached names no magnification, so the protocol sends a
        // new query to learn it.
        QTest::newRow("reached") << hex("FF01004F000050") << one << true << "" << -1 << "FF 01 00 3F 00 00 40"
                                 << "Position reached";
        // The two data bytes decide what a 4F answer means: 00 00 is reached and FF FF a timeout.
        // Another value, as in the next row, counts as handled but has no effect.
        QTest::newRow("timeout") << hex("FF01004FFFFF4E") << one << true << "" << -1 << "" << "Position timeout";
        QTest::newRow("4F other") << hex("FF01004F000151") << one << true << "" << -1 << "" << "";
        QTest::newRow("report 1.25") << hex("FF01005F04E246") << one << true << "0 1.25" << 0 << "" << "";
        // 04 E3 is 1251, so 1.251. It is rounded to 1.25 before the lookup and therefore still
        // finds slot 0.
        QTest::newRow("report 1.251 rounds") << hex("FF01005F04E347") << one << true << "0 1.25" << 0 << "" << "";
        // 09 C4 is 2.5, which no slot holds. The magnification is still reported, with -1 as its
        // slot, but no slot change is sent.
        QTest::newRow("report unknown") << hex("FF01005F09C42D") << one << true << "-1 2.5" << -1 << "" << "";
        // Two slots share 2.5, and the lower one wins.
        QTest::newRow("equal slots, lower") << hex("FF01005F09C42D") << Slots{{3, 2.5}, {1, 2.5}} << true << "1 2.5"
                                            << 1 << "" << "";
        // The bytes 01 + 00 + 5F + 04 + E2 add up to 146, so a last byte of 46 is right and 47 is
        // refused.
        QTest::newRow("bad checksum") << hex("FF01005F04E247") << one << false << "" << -1 << ""
                                      << "Checksum mismatch in response, ignored:";
        QTest::newRow("6 bytes") << hex("FF0100010000") << one << false << "" << -1 << "" << "";
        QTest::newRow("wrong sync") << hex("FE010001000002") << one << false << "" << -1 << "" << "";
        QTest::newRow("wrong address") << hex("FF020001000003") << one << false << "" << -1 << "" << "";
        QTest::newRow("unknown") << hex("FF010077000078") << one << false << "" << -1 << ""
                                 << "Unknown electric response: \"FF 01 00 77 00 00 78\"";
    }
    void kt9327Replies()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(Slots, stored);
        QFETCH(QString, preset);
        QFETCH(int, slot);
        QFETCH(QString, sent);
        QFETCH(QString, log);
        storeSlots(stored);
        auto p = make("KT9327");
        QSignalSpy presets(p.get(), &TurntableProtocol::sendSetPresetMagnification);
        QSignalSpy slotSpy(p.get(), &TurntableProtocol::sendNosepieceSlotChange);
        QSignalSpy frames(p.get(), &TurntableProtocol::sendSerialData);
        MessageCatcher capture;
        // The protocol has not been started here: replies are taken apart and reported without
        // startCommunication().
        QTEST(p->processReceivedData(chunk), "handled");
        const QStringList lines = capture.take();
        QCOMPARE(lines.size(), log.isEmpty() ? 0 : 1);
        if (!log.isEmpty())
            QVERIFY2(lines.first().startsWith(log), qPrintable(lines.first()));
        QCOMPARE(presets.size(), preset.isEmpty() ? 0 : 1);
        if (!preset.isEmpty())
            QCOMPARE(QString("%1 %2").arg(presets.first().at(0).toInt()).arg(presets.first().at(1).toDouble()), preset);
        // A slot of -1 in the table means that no report may come. The size is checked first, so
        // first() is not called on an empty spy.
        QCOMPARE(slotSpy.size(), slot < 0 ? 0 : 1);
        if (slot >= 0)
            QCOMPARE(slotSpy.first().at(0).toInt(), slot);
        QCOMPARE(frames.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(frameToHexText(frames.first().at(0).toByteArray()), sent);
    }

    void kt9327ParseResponse_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("log");
        QTest::newRow("report") << "KT9327" << hex("FF01005F04E246") << 1.25 << "";
        // A refused reply gives -1.0, which lies below the valid range, so a caller can tell it
        // from a real magnification.
        QTest::newRow("checksum") << "KT9327" << hex("FF01005F04E247") << -1.0 << "Checksum mismatch in response";
        QTest::newRow("short") << "KT9327" << hex("FF01005F04E2") << -1.0 << "Invalid response size: 6";
        // The leading byte is not part of the sum, so 46 is still right for this frame and the row
        // tests the header alone.
        QTest::newRow("header") << "KT9327" << hex("FE01005F04E246") << -1.0 << "Invalid PELCO-D response header";
        QTest::newRow("KT1774R") << "KT1774R" << hex("FF01005F04E246") << -1.0 << "";
        QTest::newRow("KT1774") << "KT1774" << hex("FF01005F04E246") << 0.0
                                << "parseResponse called on manual turntable: \"KT1774\"";
    }
    void kt9327ParseResponse()
    {
        QFETCH(QString, brand);
        QFETCH(QByteArray, data);
        QFETCH(QString, log);
        auto p = make(brand);
        MessageCatcher capture;
        QTEST(p->parseResponse(data), "value");
        QCOMPARE(capture.take(), log.isEmpty() ? QStringList() : QStringList({log}));
    }

    // The stored table is read on every lookup; with nothing stored the
    // table of the previous lookup stays (none at first).
    void slotLookupFollowsTheStore()
    {
        storeSlots({});
        auto p = make("KT9327");
        QCOMPARE(p->slotForMagnification(4.0), -1);
        storeSlots({{2, 4.0}, {5, 10.0}});
        QCOMPARE(p->slotForMagnification(4.0), 2);
        // The lookup itself does not round to two decimals: 4.001 misses the stored 4.0. Reports
        // are rounded before they get here.
        QCOMPARE(p->slotForMagnification(4.001), -1);
        storeSlots({});
        // An empty store does not clear what the previous lookup loaded, so 10.0 is still found in
        // slot 5.
        QCOMPARE(p->slotForMagnification(10.0), 5);
        storeSlots({{0, 10.0}});
        // A table that is not empty replaces the old one completely: 10.0 is now found in slot 0,
        // no longer in slot 5.
        QCOMPARE(p->slotForMagnification(10.0), 0);
    }

    void kt1774Replies_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::newRow("KT1774R") << "KT1774R";
        QTest::newRow("KT1774") << "KT1774";
    }
    void kt1774Replies()
    {
        QFETCH(QString, brand);
        auto p = make(brand);
        QSignalSpy slotSpy(p.get(), &TurntableProtocol::sendNosepieceSlotChange);
        QSignalSpy frames(p.get(), &TurntableProtocol::sendSerialData);
        p->startCommunication();
        // The first query leaves during startCommunication() itself, so it can be checked without
        // running the event loop.
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frameToHexText(frames.first().at(0).toByteArray()), QString("5A A5 06 84 10 03 01 00 00 9E"));
        MessageCatcher capture;
        // Every reply reports its slot; only the first passes the handshake.
        for (int position = 1; position <= 6; ++position)
            QVERIFY(p->processReceivedData(hex("5AA503824F4B") + char(position)));
        QVERIFY(p->processReceivedData(hex("5AA503824F4B03")));
        // Seven valid replies produce one handshake line, while all seven report a slot.
        QCOMPARE(capture.take(), QStringList({brand + " handshake passed."}));
        QCOMPARE(slotSpy.size(), 7);
        // The position byte counts from 1 and slots from 0, so positions 1 to 6 arrive as slots 0
        // to 5.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(slotSpy.at(i).at(0).toInt(), i);
        QCOMPARE(slotSpy.last().at(0).toInt(), 2);
        // The device's status frame is not handled; other chunks are. A
        // part of a reply waits for the rest; an unrecognised start is
        // dropped up to the next header; two replies in one chunk both count.
        QVERIFY(!p->processReceivedData(hex("5AA50482010100")));
        // Position 7 is beyond the six known ones. The chunk counts as handled, but no slot is
        // reported, so the spy stays at seven.
        QVERIFY(p->processReceivedData(hex("5AA503824F4B07")));
        QVERIFY(p->processReceivedData(hex("5AA503824F")));
        QCOMPARE(slotSpy.size(), 7);
        // The unfinished reply from the step before is followed by 5A where 4B was due. It is
        // dropped, reading resumes at the new header, and the two whole replies raise the count
        // from seven to nine.
        QVERIFY(p->processReceivedData(hex("5AA503824F4B015AA503824F4B02")));
        QCOMPARE(slotSpy.size(), 9);
        QCOMPARE(slotSpy.at(7).at(0).toInt(), 0);
        QCOMPARE(slotSpy.at(8).at(0).toInt(), 1);
        QVERIFY(capture.take().isEmpty());
        p->stopCommunication();
        QVERIFY(!anyTimerActive(p.get()));
    }

    // Unrecognised chunks arm one re-query 500 ms after the first of them;
    // the device's status frame arms nothing.
    void kt1774ReQueryOnce()
    {
        // At a scale of 0.2 the re-query comes after 100 ms and the handshake ends after 400 ms,
        // so the re-query falls well inside the handshake.
        TurntableProtocol::setTimerScale(0.2);
        auto p = make("KT1774R");
        QSignalSpy frames(p.get(), &TurntableProtocol::sendSerialData);
        QSignalSpy errors(p.get(), &TurntableProtocol::connectionError);
        p->startCommunication();
        QVERIFY(!p->processReceivedData(hex("5AA50482010100")));
        // The index follows the order in which the protocol creates its child timers. A new timer
        // created ahead of this one would shift it, and the check would look at the wrong timer.
        QVERIFY(!p->findChildren<QTimer *>().at(1)->isActive());
        for (int i = 0; i < 3; ++i)
            QVERIFY(p->processReceivedData(hex("5AA5048201")));
        // No reply at all ends in connectionError (400 ms scaled), with every
        // timer stopped; by then exactly one re-query has left.
        QVERIFY(errors.wait(5000));
        // The two frames are the opening query and one re-query with the same bytes. Three
        // unrecognised chunks came in, so the second and third must not have armed another.
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames.at(1), frames.at(0));
        QVERIFY(!anyTimerActive(p.get()));
    }

    // No answer within the handshake time: connectionError, timers stopped;
    // the polled KT1774 repeats its query meanwhile.
    void handshakeTimeouts_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<int>("minimumQueries");
        QTest::addColumn<QString>("log");
        // The query counts are lower bounds, since the number of polls that fit into the handshake
        // time depends on the load of the machine. KT1774J and KT1774 poll; for the other two the
        // opening query is enough.
        QTest::newRow("KT1774R") << "KT1774R" << 1 << "";
        QTest::newRow("KT1774") << "KT1774" << 2 << "";
        QTest::newRow("KT1774J") << "KT1774J" << 3 << "KT1774j handshake failed (timeout).";
        // The text names 2000 ms although the test runs at a fifth of that: the message gives the
        // unscaled time.
        QTest::newRow("KT9327") << "KT9327" << 1 << "KT9327 did not answer within 2000 ms; connection lost.";
    }
    void handshakeTimeouts()
    {
        QFETCH(QString, brand);
        QFETCH(QString, log);
        TurntableProtocol::setTimerScale(0.2);
        auto p = make(brand);
        QSignalSpy frames(p.get(), &TurntableProtocol::sendSerialData);
        QSignalSpy errors(p.get(), &TurntableProtocol::connectionError);
        MessageCatcher capture;
        QElapsedTimer clock;
        clock.start();
        p->startCommunication();
        QVERIFY(errors.wait(10000));
        // The scaled time is 400 ms and the check asks for 360. Qt's coarse timers may fire up to
        // five percent early, so an exact limit could fail now and then.
        QVERIFY(clock.elapsed() >= TurntableProtocol::scaledInterval(2000) * 9 / 10);
        // Waiting must end in a single error; a timer left running after it could report the same
        // loss again.
        QCOMPARE(errors.size(), 1);
        QFETCH(int, minimumQueries);
        QVERIFY2(frames.size() >= minimumQueries, qPrintable(QString::number(frames.size())));
        QVERIFY(!anyTimerActive(p.get()));
        QCOMPARE(capture.take(), log.isEmpty() ? QStringList() : QStringList({log}));
    }

    // Silence after a good start: the watchdog (KT1774J, KT1774) or the reply
    // deadline of a move (KT1774R) or command (KT9327) reports the loss; a
    // reply in time keeps the connection.
    void silenceAfterHandshake_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("limitMs");
        // The polled models are watched for 3000 ms of silence, while the electric ones wait 2000
        // ms for the answer to a frame they built. The loss is thus found in two different ways.
        QTest::newRow("KT1774J") << "KT1774J" << QByteArray("STATE WJ:2\r\n") << 3000;
        QTest::newRow("KT1774") << "KT1774" << hex("5AA503824F4B02") << 3000;
        QTest::newRow("KT1774R") << "KT1774R" << hex("5AA503824F4B02") << 2000;
        QTest::newRow("KT9327") << "KT9327" << hex("FF010001000002") << 2000;
    }
    void silenceAfterHandshake()
    {
        QFETCH(QString, brand);
        QFETCH(QByteArray, reply);
        QFETCH(int, limitMs);
        TurntableProtocol::setTimerScale(0.2);
        storeSlots({{0, 1.0}});
        auto p = make(brand);
        QSignalSpy errors(p.get(), &TurntableProtocol::connectionError);
        p->startCommunication();
        p->processReceivedData(reply);
        // The electric models wait for the answer to a move.
        if (p->isElectric()) {
            // For an electric model, building the recall frame is what arms the deadline, even
            // though the test sends the bytes nowhere. The reply then disarms it, and the second
            // recall starts the wait that is measured below.
            QVERIFY(!p->formatRecallPresetCommand(2).isEmpty());
            p->processReceivedData(reply);
            QVERIFY(!anyTimerActive(p.get()));
            QVERIFY(!p->formatRecallPresetCommand(2).isEmpty());
        }
        // The clock starts after the last reply or frame, so it may lag the protocol's own timer
        // slightly. The tenth allowed below covers that: 540 ms are asked for a limit of 3000 and
        // 360 ms for 2000.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(errors.wait(10000));
        QVERIFY(clock.elapsed() >= TurntableProtocol::scaledInterval(limitMs) * 9 / 10);
        QCOMPARE(errors.size(), 1);
        QVERIFY(!anyTimerActive(p.get()));
    }

    // Nothing is armed while the protocol is not talking: a frame built for
    // a closed port never turns into a connection error.
    void noDeadlineWhileStopped()
    {
        for (const char *brand : {"KT9327", "KT1774R"}) {
            auto p = make(brand);
            // startCommunication() is left out on purpose of the check: the same call arms a
            // deadline in silenceAfterHandshake(), where the protocol is running.
            QVERIFY(!p->formatRecallPresetCommand(1).isEmpty());
            QVERIFY(!anyTimerActive(p.get()));
        }
    }

    // Replies are cut from any split of the bytes the port delivers: one
    // byte at a time, pieces of every size, all at once; bytes before a
    // frame and the status frame between replies change nothing.
    void repliesFromAnySplit_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("reported");
        QTest::newRow("KT1774 two replies, status between")
            << "KT1774" << hex("5AA503824F4B025AA504820101005AA503824F4B05") << QList<int>{1, 4};
        // The noise ends in 5A, directly before the 5A A5 of the reply. The reader must treat the
        // second 5A as the start of the header and not lose it with the first.
        QTest::newRow("KT1774R noise first") << "KT1774R" << hex("00115A5AA503824F4B03") << QList<int>{2};
        QTest::newRow("KT1774R unknown then known")
            << "KT1774R" << hex("5AA503824F4B095AA503824F4B06") << QList<int>{5};
        // The reports carry 04 E2 and 09 C4, that is 1.25 and 2.5, which the table stored by the
        // test places in slots 0 and 1.
        QTest::newRow("KT9327 two reports") << "KT9327" << hex("FF01005F04E246FF01005F09C42D") << QList<int>{0, 1};
        // The extra FF shifts the first frame by one byte, and that frame has a wrong sum, 2E
        // instead of 2D. The good report behind it must still be found.
        QTest::newRow("KT9327 stray sync, bad sum")
            << "KT9327" << hex("FFFF01005F09C42EFF01005F09C42D") << QList<int>{1};
        QTest::newRow("KT1774J two lines") << "KT1774J" << QByteArray("STATE WJ:3\r\nSTATE WJ:6\r\n") << QList<int>{2, 5};
        // A bare line feed ends an answer just as CR LF does, and empty lines between answers are
        // passed over.
        QTest::newRow("KT1774J bare line ends") << "KT1774J" << QByteArray("\nSTATE WJ:1\n\r\nSTATE WJ:2\n")
                                                << QList<int>{0, 1};
    }
    void repliesFromAnySplit()
    {
        QFETCH(QString, brand);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, reported);
        storeSlots({{0, 1.25}, {1, 2.5}});
        // The step runs from single bytes up to the whole input in one piece. A new protocol is
        // made for each step, so that bytes left over from one split cannot influence the next.
        for (int step = 1; step <= bytes.size(); ++step) {
            auto p = make(brand);
            QSignalSpy slotSpy(p.get(), &TurntableProtocol::sendNosepieceSlotChange);
            p->startCommunication();
            // The pieces follow each other without a return to the event loop, so no timer of the
            // protocol can fire between them and cut an answer short.
            for (int at = 0; at < bytes.size(); at += step)
                p->processReceivedData(bytes.mid(at, step));
            QList<int> got;
            for (const QList<QVariant> &args : slotSpy)
                got << args.at(0).toInt();
            QVERIFY2(got == reported, qPrintable(QString("pieces of %1 bytes").arg(step)));
            p->stopCommunication();
        }
    }

    // Text without a line end counts as an answer once the device has been
    // quiet for a moment; an endless line is dropped with a warning.
    void kt1774jUnterminatedAnswers()
    {
        TurntableProtocol::setTimerScale(0.2);
        auto p = make("KT1774J");
        auto *j = static_cast<KT1774jManualTurntable *>(p.get());
        QSignalSpy slotSpy(p.get(), &TurntableProtocol::sendNosepieceSlotChange);
        p->startCommunication();
        // Without a line end a piece is kept but reported as not handled. Here the two pieces
        // together make "STATE WJ:4", which is read once the quiet time is over and gives slot 3.
        QVERIFY(!p->processReceivedData("STATE WJ:"));
        QVERIFY(!p->processReceivedData("4"));
        QVERIFY(slotSpy.isEmpty());
        QTRY_COMPARE(slotSpy.size(), 1);
        QCOMPARE(slotSpy.first().at(0).toInt(), 3);
        QVERIFY(j->handshakePassed());
        MessageCatcher capture;
        // One byte over the limit makes the protocol drop what it has collected. The next complete
        // line is then read on its own instead of being joined to the long one.
        p->processReceivedData(QByteArray(KT1774jManualTurntable::MaxAnswerBytes + 1, 'x'));
        QVERIFY(capture.take().filter("without line end").size() == 1);
        QVERIFY(p->processReceivedData("STATE WJ:2\n"));
        QCOMPARE(slotSpy.last().at(0).toInt(), 1);
        // A pause longer than the quiet time inside one answer: the first
        // half carries no position and waits for the rest.
        QVERIFY(!p->processReceivedData("STATE WJ:"));
        // Three times the quiet time lets the quiet timer expire while the answer is still
        // incomplete. The count stays at two, and the later "6" must complete the kept text to
        // position 6, slot 5.
        QTest::qWait(3 * KT1774jManualTurntable::QuietMs);
        QCOMPARE(slotSpy.size(), 2);
        QVERIFY(p->processReceivedData("6\r\n"));
        QCOMPARE(slotSpy.size(), 3);
        QCOMPARE(slotSpy.last().at(0).toInt(), 5);
        p->stopCommunication();
        QVERIFY(!anyTimerActive(p.get()));
    }

    void kt1774jAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("counts"); // passes the handshake
        QTest::addColumn<int>("slot");
        QTest::newRow("WJ:3") << QByteArray("STATE WJ:3\r\n") << true << true << 2;
        QTest::newRow("lower case") << QByteArray("state wj:3\r\n") << false << false << -1;
        // The two flags differ here. An answer with STATE shows that the device is there and
        // passes the handshake, but without a usable position it is not reported as handled.
        QTest::newRow("STATE alone") << QByteArray("STATE\r\n") << false << true << -1;
        QTest::newRow("WJ:0") << QByteArray("STATE WJ:0\r\n") << false << true << -1;
        // Blanks around the answer are ignored. The protocol sets no limit at the number of
        // positions here: 12 gives slot 11, so a receiver has to check the range itself.
        QTest::newRow("WJ:12") << QByteArray("  STATE WJ:12  \n") << true << true << 11;
        QTest::newRow("no STATE") << QByteArray("WJ:2\r\n") << false << false << -1;
        // The number does not fit into an int and is treated like a missing position, while the
        // STATE in front of it still passes the handshake.
        QTest::newRow("too many digits") << QByteArray("STATE WJ:99999999999\r\n") << false << true << -1;
        QTest::newRow("first match") << QByteArray("STATE WJ:4 WJ:5\r\n") << true << true << 3;
    }
    void kt1774jAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, counts);
        QFETCH(int, slot);
        auto p = make("KT1774J");
        auto *j = static_cast<KT1774jManualTurntable *>(p.get());
        QSignalSpy slotSpy(p.get(), &TurntableProtocol::sendNosepieceSlotChange);
        QSignalSpy frames(p.get(), &TurntableProtocol::sendSerialData);
        p->startCommunication();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().at(0).toByteArray(), QByteArray("STATE\r\n"));
        MessageCatcher capture;
        QTEST(p->processReceivedData(answer), "handled");
        QCOMPARE(j->handshakePassed(), counts);
        // The handshake line appears once or not at all, in step with the flag. For an answer
        // without STATE nothing may be logged.
        QCOMPARE(capture.take(), counts ? QStringList({"ZIZezado handshake passed."}) : QStringList());
        QCOMPARE(slotSpy.size(), slot < 0 ? 0 : 1);
        if (slot >= 0)
            QCOMPARE(slotSpy.first().at(0).toInt(), slot);
        p->stopCommunication();
    }

    // The poll repeats "STATE\r\n" and every answer restarts the watchdog:
    // answers inside the watchdog time keep the connection alive.
    void kt1774jPollingKeepsAlive()
    {
        TurntableProtocol::setTimerScale(0.2);
        auto p = make("KT1774J");
        QSignalSpy frames(p.get(), &TurntableProtocol::sendSerialData);
        QSignalSpy errors(p.get(), &TurntableProtocol::connectionError);
        // The answer is given from within the signal, so the first one arrives while
        // startCommunication() is still running. The protocol as context object ends the
        // connection together with it.
        connect(p.get(), &TurntableProtocol::sendSerialData, p.get(),
                [&p] { p->processReceivedData("STATE WJ:1\r\n"); });
        p->startCommunication();
        // Five watchdog periods of polls, answered each time.
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 5 * 3000 / 500, 20000);
        // The wait above asks for 5 * 3000 / 500 = 30 frames, about three seconds at a scale of
        // 0.2. Without the answers the watchdog would have fired after 600 ms, so no error means
        // that they kept restarting it.
        QCOMPARE(errors.size(), 0);
        p->stopCommunication();
        QVERIFY(!anyTimerActive(p.get()));
    }
};

// The test class is defined in this source file, so its meta code has to be included below it;
// without that the class would not link.
QTEST_MAIN(NosepieceProtocolsTest)
#include "test_nosepiece_protocols.moc"
