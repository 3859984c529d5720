// Each nosepiece model against its simulated device through the settings
// dialog, the serial port wrapper and a real QSerialPort on a pseudo-terminal:
// handshake, position reports turning the panel, the KT9327 magnification and
// preset flow, the KT1774R moves, the polling of the manual models, and the
// injected faults: no answer, silence after the handshake, garbled, split or
// badly summed frames, and an unplugged device.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "testsupport/ModalAnswers.h"
#include "NosepieceDialogSupport.h"
#include "SimulatedNosepiece.h"
#include "calibration/SObjectRotPanel.h"
#include "calibration/TurntableProtocol.h"
#include "foundation/TranslationManager.h"

using namespace NosepieceTest;
using Model = SimulatedNosepiece::Model;
Q_DECLARE_METATYPE(SimulatedNosepiece::Model)

namespace {

// A generous limit: the replies come over a pseudo-terminal, slow on a loaded machine.
constexpr int kWaitMs = 30000;

const QString LostText = QStringLiteral("Failed to connect to the turntable device. Please check if the device is "
                                        "correct.");

struct ModelSetup
{
    int deviceType;
    const char *brand;
};

ModelSetup setupOf(Model model)
{
    switch (model) {
    case SimulatedNosepiece::KT9327:
        return {1, "KT9327"};
    case SimulatedNosepiece::KT1774R:
        return {1, "KT1774R"};
    case SimulatedNosepiece::KT1774:
        return {0, "KT1774"};
    case SimulatedNosepiece::KT1774J:
        return {0, "KT1774J"};
    }
    return {0, ""};
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

const QByteArray Kt9327Query = hex("FF01003F000040");
const QByteArray Kt1774Query = hex("5AA5068410030100009E");

// Answers the warning box with its OK button.
void pressOk(QWidget *w)
{
    auto *box = qobject_cast<QMessageBox *>(w);
    QVERIFY(box && box->button(QMessageBox::Ok));
    box->button(QMessageBox::Ok)->click();
}

QList<int> slotsOf(const QSignalSpy &spy)
{
    QList<int> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toInt();
    return out;
}

bool protocolIdle(const objectiveTurretSettingsDialog &dialog)
{
    for (const QTimer *t : dialog.currentProtocol()->findChildren<QTimer *>()) {
        if (t->isActive())
            return false;
    }
    return true;
}

// A connected dialog for a model, over a fresh device.
struct Rig
{
    explicit Rig(Model model, int positions = 6, const QMap<int, double> &magnifications = {{0, 1.0}})
        : device(model)
    {
        const ModelSetup setup = setupOf(model);
        resetNosepiece(positions, setup.deviceType, QString::fromLatin1(setup.brand));
        storeSlots(magnifications);
        usePortTable({port(device.portName(), model == SimulatedNosepiece::KT9327 ? 0x2E3C : 0x0403,
                           model == SimulatedNosepiece::KT9327 ? 0x5740 : 0x6001)});
        dialog = std::make_unique<objectiveTurretSettingsDialog>();
        slotSpy = std::make_unique<QSignalSpy>(dialog.get(), &objectiveTurretSettingsDialog::signalNosepieceSlotChange);
        connected = std::make_unique<QSignalSpy>(dialog.get(), &objectiveTurretSettingsDialog::signalCurIsNosepiece);
    }
    void open() { part<QPushButton>(*dialog, "open_btn")->click(); }

    SimulatedNosepiece device;
    std::unique_ptr<objectiveTurretSettingsDialog> dialog;
    std::unique_ptr<QSignalSpy> slotSpy;
    std::unique_ptr<QSignalSpy> connected;
};

} // namespace

class NosepieceDevicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
        qRegisterMetaType<objectiveTurretSettingsDialog::DeviceType>();
    }
    // The protocols' own timers; the tests that make a device fall silent
    // shorten them themselves.
    void init() { TurntableProtocol::setTimerScale(1.0); }

    // Query, report, set magnification, accepted, reached, query, report,
    // one set-preset; a recall only for a slot with a magnification.
    void kt9327MagnificationAndPresets()
    {
        Rig rig(SimulatedNosepiece::KT9327, 6, {{0, 1.0}});
        ModalAnswers answers;
        rig.open();
        QVERIFY(rig.dialog->isConnected());
        QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({0}), kWaitMs);

        typeMagnification(*rig.dialog, 2, 2.5);
        QVERIFY(marked(*rig.dialog, 2));
        const QByteArray setMagnification = hex("FF01004F09C41D");
        const QByteArray setPreset3 = hex("FF010003000307");
        QTRY_COMPARE_WITH_TIMEOUT(rig.device.countOf(setPreset3), 1, kWaitMs);
        QCOMPARE(rig.device.requests(), QList<QByteArray>({Kt9327Query, setMagnification, Kt9327Query, setPreset3}));
        QCOMPARE(rig.device.presets().value(3), 2.5);
        QTRY_COMPARE_WITH_TIMEOUT(rig.dialog->currentSlot(), 2, kWaitMs);
        QCOMPARE(slotsOf(*rig.slotSpy), QList<int>({0, 2}));

        // The next magnification moves the device away and stores preset 2.
        typeMagnification(*rig.dialog, 1, 4.0);
        QTRY_COMPARE_WITH_TIMEOUT(rig.device.countOf(hex("FF010003000206")), 1, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy).last(), 1, kWaitMs);
        // A slot without magnification sends nothing; slot 2 recalls preset 3.
        const int before = rig.device.requests().size();
        rig.dialog->onRotPanelButtonClicked(4);
        rig.dialog->onRotPanelButtonClicked(2);
        QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy).last(), 2, kWaitMs);
        QCOMPARE(rig.device.requests().mid(before), QList<QByteArray>({hex("FF01000700030B"), Kt9327Query}));
        QCOMPARE(rig.device.magnification(), 2.5);
        QCOMPARE(rig.device.countOf(setPreset3), 1);
        QVERIFY(rig.dialog->isConnected());
        QCOMPARE(answers.unexpected(), 0);
    }

    void kt1774rMoves()
    {
        ModalAnswers boxes;
        Rig rig(SimulatedNosepiece::KT1774R);
        rig.device.setPosition(4);
        rig.open();
        QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({3}), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(rig.dialog->currentSlot(), 3, kWaitMs);
        // The panel takes no new position while it turns.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.dialog->rotPanel()->isTurning(), kWaitMs);
        rig.dialog->onRotPanelButtonClicked(1);
        QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({3, 1}), kWaitMs);
        QCOMPARE(rig.device.requests(), QList<QByteArray>({Kt1774Query, hex("5AA5068310030100029F")}));
        QTRY_COMPARE_WITH_TIMEOUT(rig.dialog->currentSlot(), 1, kWaitMs);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // The manual models are polled: turning the nosepiece by hand turns the
    // panel; choosing a slot sends nothing; a slot beyond the panel is
    // passed on without turning it.
    void manualModelsArePolled_data()
    {
        QTest::addColumn<Model>("model");
        QTest::newRow("KT1774") << SimulatedNosepiece::KT1774;
        QTest::newRow("KT1774J") << SimulatedNosepiece::KT1774J;
    }
    void manualModelsArePolled()
    {
        QFETCH(Model, model);
        ModalAnswers boxes;
        Rig rig(model, 4);
        rig.device.setPosition(3);
        rig.open();
        QTRY_VERIFY_WITH_TIMEOUT(rig.slotSpy->size() >= 1, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(rig.dialog->currentSlot(), 2, kWaitMs);
        rig.device.setPosition(4);
        QTRY_COMPARE_WITH_TIMEOUT(rig.dialog->currentSlot(), 3, kWaitMs);
        rig.dialog->onRotPanelButtonClicked(0);
        rig.device.setPosition(6);
        QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy).last(), 5, kWaitMs);
        QCOMPARE(rig.dialog->currentSlot(), 3);
        const QByteArray query = model == SimulatedNosepiece::KT1774 ? Kt1774Query : QByteArray("STATE\r\n");
        QCOMPARE(rig.device.countOf(query), rig.device.requests().size());
        QVERIFY(rig.device.requests().size() >= 3);
        QVERIFY(rig.dialog->isConnected());
        QCOMPARE(boxes.unexpected(), 0);
    }

    // A device that never answers, or falls silent after the handshake: the
    // connection is closed with the warning box. An unplugged device closes
    // it quietly. Afterwards the protocol is stopped and nothing more is
    // written.
    void lostDevices_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<int>("answers");
        QTest::addColumn<bool>("unplug");
        const QList<QPair<const char *, Model>> models = {{"KT9327", SimulatedNosepiece::KT9327},
                                                          {"KT1774R", SimulatedNosepiece::KT1774R},
                                                          {"KT1774", SimulatedNosepiece::KT1774},
                                                          {"KT1774J", SimulatedNosepiece::KT1774J}};
        for (const auto &m : models) {
            QTest::addRow("%s silent", m.first) << m.second << 0 << false;
            QTest::addRow("%s falls silent", m.first) << m.second << 1 << false;
            QTest::addRow("%s unplugged", m.first) << m.second << -1 << true;
        }
    }
    void lostDevices()
    {
        QFETCH(Model, model);
        QFETCH(int, answers);
        QFETCH(bool, unplug);
        // Half the protocols' times, so that each silence ends sooner; the
        // handshake that does get its answer still has a second.
        TurntableProtocol::setTimerScale(0.5);
        Rig rig(model);
        rig.device.setAnswers(answers);
        QSignalSpy types(rig.dialog.get(), &objectiveTurretSettingsDialog::signalNosepieceDeviceType);
        ModalAnswers boxes;
        if (!unplug)
            boxes.add(LostText, pressOk);
        rig.open();
        QVERIFY(rig.dialog->isConnected());
        if (answers != 0) {
            QTRY_VERIFY_WITH_TIMEOUT(rig.slotSpy->size() >= 1, kWaitMs);
            // The electric models are noticed by a command left unanswered.
            if (model == SimulatedNosepiece::KT9327)
                typeMagnification(*rig.dialog, 1, 2.0);
            if (model == SimulatedNosepiece::KT1774R)
                rig.dialog->onRotPanelButtonClicked(2);
        }
        if (unplug)
            rig.device.unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.dialog->isConnected(), 10000);
        QCOMPARE(boxes.unexpected(), 0);
        QCOMPARE(boxes.pending(), 0);
        QCOMPARE(boxes.texts(), unplug ? QStringList() : QStringList({LostText}));
        QVERIFY(!rig.connected->last().at(0).toBool());
        QCOMPARE(part<QPushButton>(*rig.dialog, "open_btn")->text(), QString("OPEN"));
        QVERIFY(part<QComboBox>(*rig.dialog, "vendor_Combox")->isEnabled());
        if (!unplug)
            QCOMPARE(types.last().at(0).value<objectiveTurretSettingsDialog::DeviceType>(),
                     objectiveTurretSettingsDialog::Manual);
        QVERIFY(protocolIdle(*rig.dialog));
        const int requests = rig.device.requests().size();
        // Poll and re-query intervals pass: nothing reaches the closed port.
        QTest::qWait(TurntableProtocol::scaledInterval(1500));
        QCOMPARE(rig.device.requests().size(), requests);
    }

    // Bad frames are ignored (a wrong checksum, a reply the model does not
    // have); a reply split over several chunks is put together and counts.
    void badFramesAreIgnoredSplitOnesCount()
    {
        ModalAnswers boxes;
        {
            Rig rig(SimulatedNosepiece::KT9327, 6, {{0, 1.0}, {1, 2.5}});
            rig.open();
            QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({0}), kWaitMs);
            rig.device.say(hex("FF01005F09C42E")); // 2.5, checksum off by one
            rig.device.say(hex("FF01005F"));      // 2.5 in two chunks
            rig.device.say(hex("09C42D"));
            rig.device.say(hex("FF01005F03E84B")); // 1.0
            QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({0, 1, 0}), kWaitMs);
            QVERIFY(rig.dialog->isConnected());
        }
        {
            Rig rig(SimulatedNosepiece::KT1774R);
            rig.device.setPosition(2);
            rig.open();
            QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({1}), kWaitMs);
            rig.device.say(hex("5AA503824F4B09"));
            QTRY_COMPARE_WITH_TIMEOUT(rig.device.countOf(Kt1774Query), 2, kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({1, 1}), kWaitMs);
            rig.device.say(hex("5AA503"));
            rig.device.say(hex("824F4B05"));
            QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({1, 1, 4}), kWaitMs);
            QCOMPARE(rig.device.countOf(Kt1774Query), 2);
        }
        {
            Rig rig(SimulatedNosepiece::KT1774J);
            rig.open();
            QTRY_VERIFY_WITH_TIMEOUT(rig.slotSpy->size() >= 1, kWaitMs);
            rig.device.setAnswers(0);
            rig.device.say("STATE WJ:");
            rig.device.say("5\r\n");
            rig.device.say("STATE WJ:2\r\n");
            QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy).last(), 1, kWaitMs);
            QVERIFY(slotsOf(*rig.slotSpy).contains(4));
        }
        QCOMPARE(boxes.unexpected(), 0);
    }

    // Whatever the adapter does to the replies, splitting each into pieces
    // or merging several into one read, the handshake passes and the
    // positions arrive, in order, for every model.
    void splitAndMergedReplies_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<int>("delivery");
        const QList<QPair<const char *, Model>> models = {{"KT9327", SimulatedNosepiece::KT9327},
                                                          {"KT1774R", SimulatedNosepiece::KT1774R},
                                                          {"KT1774", SimulatedNosepiece::KT1774},
                                                          {"KT1774J", SimulatedNosepiece::KT1774J}};
        for (const auto &m : models) {
            QTest::addRow("%s split", m.first) << m.second << int(SimulatedNosepiece::Split);
            QTest::addRow("%s merged", m.first) << m.second << int(SimulatedNosepiece::Merged);
        }
    }
    void splitAndMergedReplies()
    {
        QFETCH(Model, model);
        QFETCH(int, delivery);
        ModalAnswers boxes;
        Rig rig(model);
        rig.device.setDelivery(SimulatedNosepiece::Delivery(delivery));
        rig.device.setPosition(3);
        rig.open();
        if (model == SimulatedNosepiece::KT9327) {
            QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({0}), kWaitMs);
            // Accepted and reached come back to back: merged into one read.
            typeMagnification(*rig.dialog, 2, 2.5);
            QTRY_COMPARE_WITH_TIMEOUT(rig.device.countOf(hex("FF010003000307")), 1, kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({0, 2}), kWaitMs);
        } else if (model == SimulatedNosepiece::KT1774R) {
            QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({2}), kWaitMs);
            rig.dialog->onRotPanelButtonClicked(5);
            QTRY_COMPARE_WITH_TIMEOUT(slotsOf(*rig.slotSpy), QList<int>({2, 5}), kWaitMs);
            QCOMPARE(rig.device.countOf(Kt1774Query), 1); // no re-query: every reply recognised
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(rig.dialog->currentSlot(), 2, kWaitMs);
            rig.device.setPosition(5);
            QTRY_COMPARE_WITH_TIMEOUT(rig.dialog->currentSlot(), 4, kWaitMs);
            QVERIFY(!slotsOf(*rig.slotSpy).contains(0));
        }
        QVERIFY(rig.dialog->isConnected());
        QCOMPARE(boxes.unexpected(), 0);
        QCOMPARE(boxes.texts(), QStringList());
    }

    // The Parts' intervals unscaled, once per model: no answer is reported
    // 2000 ms after the port opened.
    void realTimeHandshake_data()
    {
        QTest::addColumn<Model>("model");
        QTest::newRow("KT9327") << SimulatedNosepiece::KT9327;
        QTest::newRow("KT1774R") << SimulatedNosepiece::KT1774R;
        QTest::newRow("KT1774") << SimulatedNosepiece::KT1774;
        QTest::newRow("KT1774J") << SimulatedNosepiece::KT1774J;
    }
    void realTimeHandshake()
    {
        QFETCH(Model, model);
        TurntableProtocol::setTimerScale(1.0);
        Rig rig(model);
        rig.device.setAnswers(0);
        ModalAnswers boxes;
        boxes.add(LostText, pressOk);
        QElapsedTimer clock;
        clock.start();
        rig.open();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.dialog->isConnected(), 10000);
        QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(boxes.texts(), QStringList({LostText}));
    }
};

QTEST_MAIN(NosepieceDevicesTest)
#include "test_nosepiece_devices.moc"
