// The objective nosepiece settings dialog driven offscreen over the test's
// own "calibration.ini": first-start defaults, positions and rows, device
// type and model lists, the port list by adapter ids, magnification edits,
// recalibration marks, clearing the calibrations, the scale settings, and
// the open and close states of the connection (by hand and automatic).
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "testsupport/MessageCatcher.h"
#include "testsupport/ModalAnswers.h"
#include "NosepieceDialogSupport.h"
#include "SimulatedNosepiece.h"
#include "calibration/NosepieceScaleSettingsDialog.h"
#include "calibration/SObjectRotPanel.h"
#include "calibration/TurntableProtocol.h"
#include "foundation/TranslationManager.h"

using namespace NosepieceTest;

namespace {

// Builds a calibration record bound to one slot. The magnification is text, so a test can pass
// "4X", "10.5X" or "forty" and see how the dialog compares it with the stored number. The name
// carries the slot, as in "Objective 1", which tells a test which record was picked.
CalibrateData objective(int slot, const QString &magnification)
{
    CalibrateData d;
    d.name = QStringLiteral("Objective %1").arg(slot);
    d.magnification = magnification;
    d.length = 1;
    d.unit = QStringLiteral("mm");
    d.real = 2;
    d.pixel = 500;
    d.isNosepiece = true;
    d.nosepieceSlot = slot;
    return d;
}

// Reads which of the seven magnification rows are shown, through their spin boxes. isHidden()
// tells whether a row was explicitly hidden; isVisible() would be false for all rows here, because
// the tests that use this helper do not show the dialog.
QList<bool> rowsShown(const objectiveTurretSettingsDialog &dialog)
{
    QList<bool> out;
    for (int slot = 0; slot < 7; ++slot)
        out << !spin(dialog, slot)->isHidden();
    return out;
}

// Enabled state of vendor, device type, port box and measure button.
QList<bool> controls(const objectiveTurretSettingsDialog &dialog)
{
    // Idle and Connected list their values in this order, so a change of order here has to be made
    // in both of them.
    return {part<QComboBox>(dialog, "vendor_Combox")->isEnabled(),
            part<QComboBox>(dialog, "deviceType_Combox")->isEnabled(),
            part<QComboBox>(dialog, "serialPort_Combox")->isEnabled(),
            part<QPushButton>(dialog, "measure_Btn")->isEnabled()};
}
// With the port closed, type, model and port can be chosen but nothing can be measured. Connected
// below is the opposite in all four places.
const QList<bool> Idle{true, true, true, false};

// Answers a message box with one of its standard buttons.
ModalAnswers::Handler pressButton(QMessageBox::StandardButton which)
{
    return [which](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // A failing QVERIFY returns from this lambda, not from the test that queued it. The test
        // then goes on, with the box not pressed.
        QVERIFY(box && box->button(which));
        box->button(which)->click();
    };
}
const QList<bool> Connected{false, false, false, true};

} // namespace

// Qt Test runs the private slots in declaration order, and the tests share one calibration.ini.
// The first-start test therefore has to stay ahead of those that store something; the later ones
// begin with resetNosepiece() to get a known state.
class NosepieceDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A first start: no calibration.ini before the store is made.
        QFile::remove(SettingIni::dataFolder() + QStringLiteral("/calibration.ini"));
        // The tests compare visible texts such as "Manual" and "OPEN", so the English table has to
        // be loaded before the first dialog is built.
        QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
        // QSignalSpy keeps signal arguments as QVariant, which needs the enum registered as a meta
        // type.
        qRegisterMetaType<objectiveTurretSettingsDialog::DeviceType>();
        TurntableProtocol::setTimerScale(1.0);
    }

    void firstStartShowsTheStoredDefaults()
    {
        // These reads come before the first dialog, so they show what the store supplies on its
        // own when its file did not exist.
        QCOMPARE(stored(NosepieceProperty::NosepieceCount).toInt(), 5);
        QCOMPARE(stored(NosepieceProperty::DeviceType).toInt(), 0);
        QCOMPARE(stored(NosepieceProperty::ProtocolBrand).toString(), QString("KT1774"));
        // Vendor and product must both match the default model. ttyUSB0 and ttyUSB1 do, ttyUSB2
        // differs in the product alone, ttyACM0 carries the ids of the KT9327 and ttyS0 has zero
        // for both.
        usePortTable({port("/dev/ttyUSB0", 0x0403, 0x6001), port("/dev/ttyACM0", 0x2E3C, 0x5740),
                      port("/dev/ttyS0", 0, 0), port("/dev/ttyUSB1", 0x0403, 0x6001),
                      port("/dev/ttyUSB2", 0x0403, 0x6002)});
        objectiveTurretSettingsDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Nosepiece"));
        // The combo box starts at four positions, so five is index 1. In positionCount() index 0
        // gives four and index 3 gives seven.
        QCOMPARE(part<QComboBox>(dialog, "nosepieceType_Combox")->currentIndex(), 1);
        QCOMPARE(rowsShown(dialog), QList<bool>({true, true, true, true, true, false, false}));
        QCOMPARE(dialog.rotPanel()->buttonCount(), 5);
        QCOMPARE(part<QComboBox>(dialog, "deviceType_Combox")->currentIndex(), 0);
        QCOMPARE(items(part<QComboBox>(dialog, "deviceType_Combox")), QStringList({"Manual", "Electric"}));
        QCOMPARE(items(part<QComboBox>(dialog, "vendor_Combox")), QStringList({"KT1774", "KT1774J"}));
        QCOMPARE(dialog.currentProtocol()->brand(), QString("KT1774"));
        QCOMPARE(items(part<QComboBox>(dialog, "serialPort_Combox")), QStringList({"/dev/ttyUSB0", "/dev/ttyUSB1"}));
        QCOMPARE(part<QComboBox>(dialog, "serialPort_Combox")->currentIndex(), 0);
        QCOMPARE(part<QPushButton>(dialog, "open_btn")->text(), QString("OPEN"));
        QCOMPARE(controls(dialog), Idle);
        QCOMPARE(spin(dialog, 0)->maximum(), 9999.0);
        QCOMPARE(spin(dialog, 0)->suffix(), QString("X"));

        // Without a stored count: four positions, and the count is stored.
        QSettings(SettingIni::instance()->calibrationFilePath(), QSettings::IniFormat)
            .remove(QStringLiteral("nosepiece/NosepieceCount"));
        // The temporary QSettings above is destroyed at the end of its statement and writes the
        // removal out, so this second dialog finds no count.
        objectiveTurretSettingsDialog four;
        QCOMPARE(rowsShown(four), QList<bool>({true, true, true, true, false, false, false}));
        QCOMPARE(four.rotPanel()->buttonCount(), 4);
        QCOMPARE(stored(NosepieceProperty::NosepieceCount).toInt(), 4);
    }

    // Type and model choose the model list, the protocol, its magnification
    // range and the ports; both are stored and come back next time.
    void deviceTypeAndModel()
    {
        resetNosepiece();
        usePortTable({port("/dev/ttyUSB0", 0x0403, 0x6001), port("/dev/ttyACM0", 0x2E3C, 0x5740)});
        objectiveTurretSettingsDialog dialog;
        QSignalSpy types(&dialog, &objectiveTurretSettingsDialog::signalNosepieceDeviceType);
        auto *type = part<QComboBox>(dialog, "deviceType_Combox");
        auto *vendor = part<QComboBox>(dialog, "vendor_Combox");
        auto *portBox = part<QComboBox>(dialog, "serialPort_Combox");
        // One change of type sets off a chain: the model list is refilled, its first entry becomes
        // the protocol, and the ports and the spin box range follow that protocol. A single type
        // signal must come out of it.
        type->setCurrentIndex(1);
        QCOMPARE(items(vendor), QStringList({"KT9327", "KT1774R"}));
        QCOMPARE(dialog.currentProtocol()->brand(), QString("KT9327"));
        QCOMPARE(stored(NosepieceProperty::DeviceType).toInt(), 1);
        QCOMPARE(stored(NosepieceProperty::ProtocolBrand).toString(), QString("KT9327"));
        QCOMPARE(items(portBox), QStringList({"/dev/ttyACM0"}));
        QCOMPARE(spin(dialog, 2)->minimum(), 0.6);
        QCOMPARE(spin(dialog, 2)->maximum(), 5.0);
        QCOMPARE(types.size(), 1);
        QCOMPARE(types.first().at(0).value<objectiveTurretSettingsDialog::DeviceType>(),
                 objectiveTurretSettingsDialog::Electric);

        // Another model of the same device type can use another adapter: the port list goes from
        // ttyACM0 to ttyUSB0 and the upper limit from 5.0 to 9999.
        vendor->setCurrentIndex(1);
        QCOMPARE(dialog.currentProtocol()->brand(), QString("KT1774R"));
        QCOMPARE(stored(NosepieceProperty::ProtocolBrand).toString(), QString("KT1774R"));
        QCOMPARE(items(portBox), QStringList({"/dev/ttyUSB0"}));
        QCOMPARE(spin(dialog, 2)->maximum(), 9999.0);

        // KT1774R is the second entry of its list, so finding it again shows that the stored brand
        // decides and not the position in the list.
        objectiveTurretSettingsDialog again;
        QCOMPARE(part<QComboBox>(again, "deviceType_Combox")->currentIndex(), 1);
        QCOMPARE(part<QComboBox>(again, "vendor_Combox")->currentText(), QString("KT1774R"));
        QCOMPARE(again.currentProtocol()->brand(), QString("KT1774R"));

        // A model that is no longer offered falls back to the list's first.
        SettingIni::instance()->setNosepieceProperty(NosepieceProperty::ProtocolBrand, QStringLiteral("KT1774J"));
        // The stored type is still Electric while KT1774J belongs to the manual list. The brand is
        // not found there, and KT9327, the first electric model, is taken.
        objectiveTurretSettingsDialog fallback;
        QCOMPARE(fallback.currentProtocol()->brand(), QString("KT9327"));
    }

    // Fewer positions hide rows and buttons but keep the magnifications.
    void positionCount()
    {
        resetNosepiece(6);
        // The keys are slots and may have gaps: slots 1 to 3 have no magnification. Slots 4 and 5
        // lie beyond a nosepiece of four positions and are the ones the reduction below must
        // preserve.
        storeSlots({{0, 4}, {4, 40}, {5, 100}});
        usePortTable({});
        objectiveTurretSettingsDialog dialog;
        QCOMPARE(dialog.rotPanel()->buttonCount(), 6);
        QCOMPARE(spin(dialog, 4)->value(), 40.0);
        QCOMPARE(dialog.rotPanel()->button(5)->magnification(), 100.0);
        QSignalSpy counts(&dialog, &objectiveTurretSettingsDialog::signalNosepieceCountChange);
        part<QComboBox>(dialog, "nosepieceType_Combox")->setCurrentIndex(0);
        QCOMPARE(dialog.rotPanel()->buttonCount(), 4);
        QCOMPARE(rowsShown(dialog), QList<bool>({true, true, true, true, false, false, false}));
        QCOMPARE(stored(NosepieceProperty::NosepieceCount).toInt(), 4);
        QCOMPARE(storedSlots(), (QMap<int, double>{{0, 4}, {4, 40}, {5, 100}}));
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts.first().at(0).toInt(), 4);
        // The emitted map still holds slots 4 and 5 although the count sent with it is 4. A
        // receiver must therefore expect keys at or above the count.
        const auto emitted = counts.first().at(1).value<QMap<int, double>>();
        QCOMPARE(emitted, storedSlots());
        // A position without magnification shows the grey objective.
        QCOMPARE(dialog.rotPanel()->button(1)->magnification(), 0.0);
        // Seven positions bring button 5 back, and its 100 shows that the new buttons are filled
        // from the magnifications kept during the reduction.
        part<QComboBox>(dialog, "nosepieceType_Combox")->setCurrentIndex(3);
        QCOMPARE(dialog.rotPanel()->button(5)->magnification(), 100.0);
        QCOMPARE(rowsShown(dialog), QList<bool>({true, true, true, true, true, true, true}));
    }

    void magnificationEdits_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("new value") << 0.0 << 10.0 << true;
        QTest::newRow("changed value") << 4.0 << 10.0 << true;
        QTest::newRow("same value") << 10.0 << 10.0 << false;
        // Typing zero does not erase a magnification: the 4.0 stays stored, the slot stays
        // unmarked and no signal is sent.
        QTest::newRow("zero") << 4.0 << 0.0 << false;
    }
    void magnificationEdits()
    {
        QFETCH(double, first);
        QFETCH(double, typed);
        QFETCH(bool, taken);
        resetNosepiece();
        // A first value of zero means that slot 1 has no entry. Slot 0 then gets 2.0, so the
        // stored map is not empty and the missing value concerns slot 1 alone.
        const QMap<int, double> before = first > 0 ? QMap<int, double>{{1, first}} : QMap<int, double>{{0, 2.0}};
        storeSlots(before);
        usePortTable({});
        objectiveTurretSettingsDialog dialog;
        QSignalSpy counts(&dialog, &objectiveTurretSettingsDialog::signalNosepieceCountChange);
        typeMagnification(dialog, 1, typed);
        // An accepted edit marks the slot, sends the count signal once and updates both the store
        // and nosepieceData(). An edit that is not taken does none of this, so the four checks
        // belong together.
        QCOMPARE(marked(dialog, 1), taken);
        QCOMPARE(counts.size(), taken ? 1 : 0);
        QMap<int, double> after = before;
        if (taken)
            after[1] = typed;
        QCOMPARE(storedSlots(), after);
        QCOMPARE(dialog.nosepieceData(), after);
        if (taken) {
            QCOMPARE(dialog.rotPanel()->button(1)->magnification(), typed);
            QCOMPARE(counts.first().at(0).toInt(), 5);
            QCOMPARE(spin(dialog, 1)->toolTip(), QString("Current nosepiece slot requires recalibration"));
            QCOMPARE(spin(dialog, 1)->styleSheet(), QString("QDoubleSpinBox { border: 2px solid red; }"));
        }
        // A good calibration of the slot takes the mark away.
        dialog.onCurCalibra(1, false);
        // A failed calibration leaves the mark as it was: a marked slot stays marked, and an
        // unmarked one does not become marked.
        QCOMPARE(marked(dialog, 1), taken);
        dialog.onCurCalibra(1, true);
        QVERIFY(!marked(dialog, 1));
    }

    // Slots whose calibration is missing or made at another magnification
    // are marked; clearing the calibrations marks every stored slot and
    // hands out the default calibration.
    void recalibrationMarksAndClearing()
    {
        resetNosepiece(6);
        // Slot 0 has a record that fits its 4. Slot 1 stores 10 against "10.5X", slot 2 has no
        // record, and slot 3 has "40X" next to "forty", which holds no number. Slot 0 alone is
        // expected to stay unmarked.
        storeSlots({{0, 4}, {1, 10}, {2, 20}, {3, 40}});
        for (const CalibrateData &d : {objective(0, "4X"), objective(1, "10.5X"), objective(3, "40X"),
                                       objective(3, "forty")})
            SettingIni::instance()->addCalibration(d);
        usePortTable({});
        objectiveTurretSettingsDialog dialog;
        dialog.markRecalibration();
        QCOMPARE((QList<bool>{marked(dialog, 0), marked(dialog, 1), marked(dialog, 2), marked(dialog, 3)}),
                 (QList<bool>{false, true, true, true}));

        QSignalSpy calibrations(&dialog, &objectiveTurretSettingsDialog::signalCalibrateData);
        {
            ModalAnswers answers;
            // The answer has to be queued before the call, because the modal box blocks inside it
            // until a button is pressed. The key is the beginning of the text; the whole text is
            // compared afterwards.
            answers.add(QStringLiteral("Are you sure you want to clear all calibration data?"),
                        pressButton(QMessageBox::No));
            dialog.on_clearAllmeasure_Btn_clicked();
            QCOMPARE(answers.unexpected(), 0);
            QCOMPARE(answers.texts(), QStringList({"Are you sure you want to clear all calibration data? This "
                                                   "action cannot be undone."}));
        }
        QCOMPARE(SettingIni::instance()->getCalibrations(true).size(), 4);
        QCOMPARE(calibrations.size(), 0);

        // Slots 1 to 3 still carry their marks from the check above. Removing them first makes
        // sure that the marks seen after the clearing were set by it.
        dialog.onCurCalibra(1, true);
        dialog.onCurCalibra(2, true);
        dialog.onCurCalibra(3, true);
        {
            ModalAnswers answers;
            answers.add(QStringLiteral("Are you sure you want to clear all calibration data?"),
                        pressButton(QMessageBox::Yes));
            answers.add(QStringLiteral("All calibration data has been cleared."), pressButton(QMessageBox::Ok));
            dialog.on_clearAllmeasure_Btn_clicked();
            // Clearing shows two boxes in a row, the question and the notice. Nothing pending
            // means that both really appeared.
            QCOMPARE(answers.pending(), 0);
            QCOMPARE(answers.unexpected(), 0);
            QCOMPARE(answers.texts().last(), QString("All calibration data has been cleared."));
        }
        QVERIFY(SettingIni::instance()->getCalibrations(true).isEmpty());
        // Slot 4 lies within the six positions but has no stored magnification, so there is
        // nothing to recalibrate and it stays unmarked.
        QCOMPARE((QList<bool>{marked(dialog, 0), marked(dialog, 1), marked(dialog, 2), marked(dialog, 3),
                              marked(dialog, 4)}),
                 (QList<bool>{true, true, true, true, false}));
        QCOMPARE(calibrations.size(), 1);
        QCOMPARE(calibrations.first().at(0).toString(), QString());
        const auto data = calibrations.first().at(1).value<CalibrateData>();
        QCOMPARE(data.name, QString("default"));
        QCOMPARE(data.magnification, QString("4X"));
        QCOMPARE(data.unit, QString("pix"));
        // The default counts in pixels: a line of 300 pixels has the length 300 in the unit "pix".
        // It is bound to no slot, as isNosepiece shows.
        QCOMPARE(data.length, 300.0);
        QCOMPARE(data.pixel, 300.0);
        QCOMPARE(data.real, 1.0);
        QCOMPARE(data.scaleColor, QColor(255, 0, 0));
        QCOMPARE(data.scaleFontFamily, QString("Arial"));
        QCOMPARE(data.scaleCurrentLength, QString("300pix"));
        QVERIFY(!data.isNosepiece);
    }

    // The scale settings open with the stored count and slots; a change
    // makes the current slot's calibration the current one.
    void scaleSettingsForTheCurrentSlot()
    {
        resetNosepiece(6);
        storeSlots({{0, 4}, {1, 10}});
        SettingIni::instance()->addCalibration(objective(0, "4X"));
        SettingIni::instance()->addCalibration(objective(1, "10X"));
        usePortTable({});
        objectiveTurretSettingsDialog dialog;
        dialog.rotateToSlot(1);
        // The slot may change later than rotateToSlot() returns, hence the retrying compare. The
        // spy is created after it, so signals sent while turning are not counted.
        QTRY_COMPARE(dialog.currentSlot(), 1);
        QSignalSpy calibrations(&dialog, &objectiveTurretSettingsDialog::signalCalibrateData);
        // No list can have -1 entries, so the comparison with 2 fails if the handler does not run.
        int listed = -1;
        ModalAnswers answers;
        answers.add(QStringLiteral("NosepieceScaleSettingsDialog"), [&listed](QWidget *w) {
            auto *scale = qobject_cast<NosepieceScaleSettingsDialog *>(w);
            QVERIFY(scale);
            listed = scale->slotList()->count();
            // The handler emits the change signal itself instead of editing a value, and does so
            // before accept(), which lets the blocked call below return.
            Q_EMIT scale->signalScaleSettingsChanged();
            scale->accept();
        });
        dialog.on_scaleSettings_btn_clicked();
        QCOMPARE(answers.unexpected(), 0);
        // The list has one entry per stored magnification, two here, and not one per position,
        // which would be six.
        QCOMPARE(listed, 2);
        QCOMPARE(calibrations.size(), 1);
        QCOMPARE(calibrations.first().at(1).value<CalibrateData>().name, QString("Objective 1"));
    }

    // The measure button asks for the calibration line and hides the window.
    void measureStartsACalibrationLine()
    {
        resetNosepiece();
        usePortTable({});
        objectiveTurretSettingsDialog dialog;
        // The window has to be visible first, or the check that it was hidden would pass without
        // any effect of the call.
        dialog.show();
        QSignalSpy modes(&dialog, &objectiveTurretSettingsDialog::signalSetDrawMode);
        // The slot is called directly, because the measure button is disabled without a connection
        // and click() does nothing on a disabled button.
        dialog.on_measure_Btn_clicked();
        QCOMPARE(modes.size(), 1);
        QCOMPARE(int(modes.first().at(0).value<DrawType>()), 39);
        QVERIFY(!dialog.isVisible());
    }

    // Opening and closing by hand: the controls, the button text and the
    // signals; a busy port and a port that cannot open leave it closed.
    void openAndCloseByHand()
    {
        resetNosepiece(5, 0, QStringLiteral("KT1774J"));
        SimulatedNosepiece device(SimulatedNosepiece::KT1774J);
        usePortTable({port(device.portName(), 0x0403, 0x6001)});
        // No answer is queued, so any message box counts as unexpected. The check at the end thus
        // shows that neither the busy port nor the failing one raises a box.
        ModalAnswers boxes;
        objectiveTurretSettingsDialog dialog;
        QSignalSpy connected(&dialog, &objectiveTurretSettingsDialog::signalCurIsNosepiece);
        QSignalSpy types(&dialog, &objectiveTurretSettingsDialog::signalNosepieceDeviceType);
        auto *open = part<QPushButton>(dialog, "open_btn");
        open->click();
        QVERIFY(dialog.isConnected());
        QCOMPARE(open->text(), QString("CLOSE"));
        QCOMPARE(controls(dialog), Connected);
        QCOMPARE(connected.size(), 1);
        QVERIFY(connected.first().at(0).toBool());
        QCOMPARE(types.size(), 1);
        QTRY_VERIFY(device.countOf("STATE\r\n") >= 1);
        // Setting the texts anew must follow the connection state; otherwise the button would
        // offer OPEN while the port is open.
        dialog.retranslateTexts();
        QCOMPARE(open->text(), QString("CLOSE"));

        open->click();
        QVERIFY(!dialog.isConnected());
        QCOMPARE(open->text(), QString("OPEN"));
        QCOMPARE(controls(dialog), Idle);
        QCOMPARE(connected.size(), 2);
        QVERIFY(!connected.last().at(0).toBool());
        QCOMPARE(types.last().at(0).value<objectiveTurretSettingsDialog::DeviceType>(),
                 objectiveTurretSettingsDialog::Manual);

        // Busy: only a log line.
        usePortTable({port(device.portName(), 0x0403, 0x6001, true)});
        {
            MessageCatcher log;
            open->click();
            QVERIFY(log.take().contains(QString("The serial port is occupied \"%1\"").arg(device.portName())));
        }
        QVERIFY(!dialog.isConnected());
        // A busy port sends no connection signal, so the count stays at two. The port that fails
        // to open further down does send one, with false, and raises it to three.
        QCOMPARE(connected.size(), 2);
        QCOMPARE(open->text(), QString("OPEN"));

        // A port that cannot be opened.
        usePortTable({port("/dev/nosepiece-gone", 0x0403, 0x6001)});
        // The port box still lists the earlier device, so it has to be refreshed before a click
        // can pick the new name.
        dialog.updataPortNum();
        open->click();
        QVERIFY(!dialog.isConnected());
        QCOMPARE(open->text(), QString("OPEN"));
        QCOMPARE(connected.size(), 3);
        QVERIFY(!connected.last().at(0).toBool());
        QCOMPARE(controls(dialog), Idle);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // Automatic connection: the first matching port; the user's close holds
    // it off until the user opens again; a vanished device does not.
    void automaticConnection()
    {
        resetNosepiece(5, 0, QStringLiteral("KT1774J"));
        usePortTable({});
        ModalAnswers boxes;
        objectiveTurretSettingsDialog dialog;
        QVERIFY(!dialog.autoConnect());

        SimulatedNosepiece busy(SimulatedNosepiece::KT1774J);
        usePortTable({port(busy.portName(), 0x0403, 0x6001, true)});
        QVERIFY(!dialog.autoConnect());
        QVERIFY(!dialog.isConnected());

        auto device = std::make_unique<SimulatedNosepiece>(SimulatedNosepiece::KT1774J);
        // The order matters: first a port with other ids, then the wanted device, then a second
        // match. The first match must be taken, and unplugging that device later ends the
        // connection, which confirms the choice.
        usePortTable({port("/dev/ttyS0", 0, 0), port(device->portName(), 0x0403, 0x6001),
                      port(busy.portName(), 0x0403, 0x6001)});
        QSignalSpy connected(&dialog, &objectiveTurretSettingsDialog::signalCurIsNosepiece);
        QVERIFY(dialog.autoConnect());
        QVERIFY(dialog.isConnected());
        QCOMPARE(part<QPushButton>(dialog, "open_btn")->text(), QString("CLOSE"));
        QCOMPARE(controls(dialog), Connected);
        QCOMPARE(stored(NosepieceProperty::HasEverConnected).toBool(), true);
        QCOMPARE(connected.size(), 1);
        // While connected, a further call returns true and sends no second signal.
        QVERIFY(dialog.autoConnect());
        QCOMPARE(connected.size(), 1);

        // Closed by the user: applying a camera does not reopen it.
        part<QPushButton>(dialog, "open_btn")->click();
        // The result is true although the port stays closed. Code that needs an open port
        // therefore has to ask isConnected() and not rely on this result.
        QVERIFY(dialog.autoConnect());
        QVERIFY(!dialog.isConnected());

        // Opened by the user, then the device vanishes: reconnected.
        part<QPushButton>(dialog, "open_btn")->click();
        // Opening by hand lifts the hold left by the user's close; without this step the
        // reconnection below would not take place.
        QVERIFY(dialog.isConnected());
        device->unplug();
        QTRY_VERIFY(!dialog.isConnected());
        QCOMPARE(boxes.unexpected(), 0);
        device = std::make_unique<SimulatedNosepiece>(SimulatedNosepiece::KT1774J);
        // The new device brings its own port name, so the port table has to be renewed before the
        // automatic connection looks for it.
        usePortTable({port(device->portName(), 0x0403, 0x6001)});
        QVERIFY(dialog.autoConnect());
        QVERIFY(dialog.isConnected());
        QTRY_VERIFY(device->countOf("STATE\r\n") >= 1);
    }
};

// QTEST_MAIN supplies main() with the QApplication that widgets need. The .moc file has to be
// included after the class, because a Q_OBJECT class defined in a source file gets its meta code
// that way.
QTEST_MAIN(NosepieceDialogTest)
#include "test_nosepiece_dialog.moc"
