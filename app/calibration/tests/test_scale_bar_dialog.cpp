// The scale-bar property dialog in its three modes over a real
// calibration.ini: what OK writes to the drawing settings and to the stored
// calibration, the length checks, deletion, and the calibration manager
// behind the administrator password.
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "testsupport/ModalAnswers.h"
#include "calibration/CalibrationManageDialog.h"
#include "calibration/CalibrationPropertySetDialog.h"
#include "calibration/UnitConverter.h"
#include "foundation/UnlockDialog.h"
#include "foundation/AccessCodes.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "CalibrationTestSupport.h"

namespace {

// Drives the scale-bar dialog through its slots and its child widgets, found by object name, then
// reads back what reached the settings store. The store and the unit converter are singletons
// shared by the tests, so init rebuilds the same two calibrations before each data row and cleanup
// resets the converter. Slots that open a modal box do not return until it is closed, so the
// answers are registered with ModalAnswers before the slot is called. The expected lengths follow
// from the records made here, whose real value is micrometres per pixel.
const QString Password = QStringLiteral("Scale-admin-1");

// Builds a calibration of 1 mm whose pixel count agrees with real: 1 mm is 1000 micrometres, so
// real 2.5 gives 400 pixels and real 0.5 gives 2000. real must not be zero. The objective flag and
// slot keep their defaults; tests that need an objective set them afterwards.
CalibrateData record(const QString &name, double real, const QString &scaleLength)
{
    CalibrateData d;
    d.name = name;
    d.magnification = "10X";
    d.length = 1;
    d.unit = "mm";
    d.real = real;
    d.pixel = 1000 / real;
    d.resolution = "";
    d.scaleCurrentLength = scaleLength;
    return d;
}

// Asks the store again on each call, so a value taken before OK can be compared with one taken
// after it.
QVariant draw(DrawProperty property)
{
    return SettingIni::instance()->getDrawProperties().value(static_cast<int>(property));
}

} // namespace

class ScaleBarDialogTest : public QObject
{
    Q_OBJECT

    SettingIni *store() { return SettingIni::instance(); }

private Q_SLOTS:
    // Runs once, before the first init. The English texts must be loaded because the tests compare
    // whole warnings with literal strings, and the password set here is the one
    // managerBehindThePassword types.
    void initTestCase()
    {
        QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
        AccessCodes(store()).setAdminPassword(Password);
    }
    // Qt Test calls this before each data row, not just before each test function, so a row may
    // change the store freely.
    void init()
    {
        store()->clearCalibrations();
        // Objectives added by an earlier test have to go as well:
        // objectiveModeRewritesThatObjective expects its two records at positions 0 and 1.
        store()->clearNosepieceCalibrations();
        store()->saveCalibrations({record("A", 2.5, "300pix"), record("B", 1.0, "1mm")});
        // Selects B. A test that ends up on index 0 therefore shows that something other than this
        // stored index decided it.
        store()->setCalibrateProperty(CalibrateProperty::Index, 1);
        store()->setDrawProperty(DrawProperty::MeasureScaleLength, "250pix");
        store()->setDrawProperty(DrawProperty::MeasureScaleLineWidth, 2);
        UnitConverter::instance()->setCalibrationUnit("mm");
    }
    // Runs after a failed check too, where the rest of the test slot is skipped, so the unit and
    // the view are reset here and not at the end of each test.
    void cleanup()
    {
        UnitConverter::instance()->setCalibrationUnit("pix");
        UnitConverter::instance()->setCurrentView(nullptr);
    }

    // The two last columns give three outcomes: a stored text means accepted, a warning without
    // stored text means refused with a message, and both empty means refused silently.
    void ordinaryModeShowsAndWrites_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused, the dialog stays open
        QTest::addColumn<QString>("warning");
        QTest::newRow("whole number") << "2" << "2mm" << "";
        // The typed digits are stored as they stand. Converting through a number and back would
        // lose the final zero of 2.50.
        QTest::newRow("digits as typed") << "2.50" << "2.50mm" << "";
        QTest::newRow("not a number") << "abc" << "" << "The scale length is abnormal or empty!";
        QTest::newRow("empty") << "" << "" << "The scale length is abnormal or empty!";
        // A negative length is refused without a message box, so no answer is registered and the
        // list of seen texts must stay empty.
        QTest::newRow("minus one") << "-1" << "" << "";
    }
    void ordinaryModeShowsAndWrites()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, warning);
        const QList<CalibrateData> before = store()->getCalibrations(false);
        const QVariant lengthBefore = draw(DrawProperty::MeasureScaleLength);
        ModalAnswers answers;
        if (!warning.isEmpty())
            answers.add(warning, ModalAnswers::press("OK"));
        CalibrationPropertySetDialog dialog;
        dialog.loadCalibrations(NosepieceInfo());
        QComboBox *box = child<QComboBox>(dialog, "calibration_combox");
        QCOMPARE(box->count(), 2);
        // The entry text is built from name, magnification and length with unit. Other tests rely
        // on this form to identify a calibration.
        QCOMPARE(box->currentText(), QString("B,10X, 1mm"));
        QCOMPARE(child<QLineEdit>(dialog, "scaleLength_ledt")->text(), QString("1"));
        box->setCurrentIndex(0); // "300pix" at 2.5 micrometres per pixel
        // 300 pixels times 2.5 micrometres is 750 micrometres, shown as 0.75 in the record's unit,
        // mm.
        QCOMPARE(child<QLineEdit>(dialog, "scaleLength_ledt")->text(), QString("0.75"));
        QCOMPARE(child<QLabel>(dialog, "unit_lab")->text(), QString("mm"));

        child<QLineEdit>(dialog, "scaleLength_ledt")->setText(typed);
        child<QComboBox>(dialog, "lineSize_comboBox")->setCurrentText("3");
        child<QComboBox>(dialog, "fontSize_comboBox")->setCurrentText("20");
        child<QComboBox>(dialog, "scaleDecimalPrecision_comboBox")->setCurrentText("3");
        dialog.on_ok_btn_clicked();
        // Nothing pending means the expected warning did appear; the next check compares the texts
        // that were seen.
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
        if (stored.isEmpty()) {
            // The slot is called directly and the dialog is not run with exec, so a refusal shows
            // only as a result that is not Accepted.
            QVERIFY(dialog.result() != QDialog::Accepted);
            QCOMPARE(store()->getCalibrations(false), before);
            QCOMPARE(draw(DrawProperty::MeasureScaleLength), lengthBefore);
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.currentIndex(), 0);
        const CalibrateData written = store()->getCalibrations(false).at(0);
        QCOMPARE(written.scaleCurrentLength, stored);
        QCOMPARE(written.scaleLineWidth, 3);
        QCOMPARE(written.scaleTextSize, 20);
        QCOMPARE(written.scaleDecimalPrecision, 3);
        // Changing the bar must leave the measured calibration alone, and the next check makes
        // sure that the record that was not selected is unchanged as well.
        QCOMPARE(written.real, 2.5);
        QCOMPARE(store()->getCalibrations(false).at(1), before.at(1));
        QCOMPARE(dialog.calibrateData(), written);
        QCOMPARE(draw(DrawProperty::MeasureScaleLength).toString(), stored);
        QCOMPARE(draw(DrawProperty::MeasureScaleLineWidth).toInt(), 3);
        QCOMPARE(draw(DrawProperty::MeasureScaleTextSize).toInt(), 20);
        QCOMPARE(draw(DrawProperty::MeasureScaleDecimalPrecision).toInt(), 3);
        // Neither record() nor this test sets a colour, so the red that arrives in the drawing
        // settings is the default one.
        QCOMPARE(draw(DrawProperty::MeasureScaleColor).value<QColor>(), QColor(255, 0, 0));
    }

    // At 1 micrometre per pixel the limit of 1.82 mm is 1820 pixels. 1.83 is refused and 1.82
    // itself is accepted, so the limit is inclusive. The second attempt uses the same dialog,
    // which must stay usable after a refusal.
    void lengthLongerThanTheImageIsRefused()
    {
        TestCalibratedView view;
        view.cal = record("B", 1.0, "1mm");
        UnitConverter::instance()->setCurrentView(&view);
        ModalAnswers answers;
        answers.add(QStringLiteral("Scale too long"), ModalAnswers::press("OK"));
        CalibrationPropertySetDialog dialog;
        dialog.loadCalibrations(NosepieceInfo());
        child<QLineEdit>(dialog, "scaleLength_ledt")->setText("1.83");
        dialog.on_ok_btn_clicked();
        QCOMPARE(answers.texts(), QStringList{"Scale too long, the maximum value is 1.82 mm"});
        QVERIFY(dialog.result() != QDialog::Accepted);
        child<QLineEdit>(dialog, "scaleLength_ledt")->setText("1.82");
        dialog.on_ok_btn_clicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The stored index points to B, so index 0 can only come from matching the view's calibration.
    // The view writes the length as 300.0pix where the store has 300pix, which must not prevent
    // the match.
    void viewCalibrationSelectsTheEntry()
    {
        TestCalibratedView view;
        view.cal = record("A", 2.5, "300.0pix");
        view.cal.scaleFontFamily = "Courier"; // not compared
        UnitConverter::instance()->setCurrentView(&view);
        CalibrationPropertySetDialog dialog;
        dialog.loadCalibrations(NosepieceInfo());
        QCOMPARE(dialog.currentIndex(), 0);
    }

    void controlsShowTheRecord_data()
    {
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("textSize");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shownWidth");
        QTest::addColumn<QString>("shownSize");
        QTest::addColumn<QString>("shownDecimals");
        QTest::newRow("in range") << 4 << 30 << 1 << "4" << "30" << "1";
        // Decimals beyond the list are shown as its highest value, 4.
        QTest::newRow("decimals above 4") << 4 << 30 << 7 << "4" << "30" << "4";
        // A text size missing from the list leaves the box where it was, which is the 20 the test
        // selects beforehand.
        QTest::newRow("text size not offered") << 4 << 80 << 1 << "4" << "20" << "1";
        QTest::newRow("line width 0: none") << 0 << 30 << 1 << "" << "30" << "1";
    }
    void controlsShowTheRecord()
    {
        QFETCH(int, lineWidth);
        QFETCH(int, textSize);
        QFETCH(int, decimals);
        QFETCH(QString, shownWidth);
        QFETCH(QString, shownSize);
        QFETCH(QString, shownDecimals);
        CalibrationPropertySetDialog dialog;
        dialog.loadCalibrations(NosepieceInfo());
        // Gives the box a known value to keep for the row whose text size is not offered. It has
        // to come before setCalibrateData, which would otherwise be overruled in the other rows.
        child<QComboBox>(dialog, "fontSize_comboBox")->setCurrentText("20");
        CalibrateData data = record("X", 1.0, "1mm");
        data.scaleLineWidth = lineWidth;
        data.scaleTextSize = textSize;
        data.scaleDecimalPrecision = decimals;
        data.scaleColor = QColor(1, 2, 3);
        dialog.setCalibrateData(data);
        QCOMPARE(child<QComboBox>(dialog, "lineSize_comboBox")->currentText(), shownWidth);
        QCOMPARE(child<QComboBox>(dialog, "fontSize_comboBox")->currentText(), shownSize);
        QCOMPARE(child<QComboBox>(dialog, "scaleDecimalPrecision_comboBox")->currentText(), shownDecimals);
        QCOMPARE(child<QToolButton>(dialog, "lineColor_tBtn")->styleSheet(), QString("background-color: rgb(1,2,3)"));
        dialog.on_ok_btn_clicked();
        // The controls are read back on OK. With width 0 the box shows nothing, and that empty
        // selection must come back as 0 and not as some offered width.
        QCOMPARE(dialog.calibrateData().scaleLineWidth, lineWidth); // 0 when none was shown
        QCOMPARE(dialog.calibrateData().scaleColor, QColor(1, 2, 3));
    }

    // In this mode OK changes the look of the bar only. The line width reaches the drawing
    // settings, while the drawing length and the stored objectives stay as they were.
    void styleOnlyChecksNoLengthAndKeepsIt()
    {
        store()->setDrawProperty(DrawProperty::MeasureScaleLength, "250pix");
        // An objective whose real value equals the 1.0 passed to loadObjectiveCalibration gives
        // the dialog an entry it could rewrite. The last comparison shows that it does not.
        CalibrateData objective = record("O", 1.0, "2mm");
        objective.isNosepiece = true;
        store()->addCalibration(objective);
        const QList<CalibrateData> before = store()->getCalibrations(true);
        CalibrationPropertySetDialog dialog;
        dialog.loadObjectiveCalibration(QString(), 1.0);
        dialog.setStyleOnly();
        CalibrateData style = record("template", 1.0, "300pix");
        style.unit = "pix";
        dialog.setCalibrateData(style);
        QVERIFY(child<QLineEdit>(dialog, "scaleLength_ledt")->isHidden());
        QVERIFY(child<QComboBox>(dialog, "calibration_combox")->isHidden());
        // In ordinary mode this text is refused with a warning. Here the field is hidden, its
        // content must be ignored, and the record keeps its 300pix.
        child<QLineEdit>(dialog, "scaleLength_ledt")->setText("abc");
        child<QComboBox>(dialog, "lineSize_comboBox")->setCurrentText("6");
        dialog.on_ok_btn_clicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.calibrateData().scaleCurrentLength, QString("300pix"));
        QCOMPARE(dialog.calibrateData().scaleLineWidth, 6);
        // The record carries 300pix, so finding 250pix here shows that its length was not copied
        // to the drawing settings.
        QCOMPARE(draw(DrawProperty::MeasureScaleLength).toString(), QString("250pix"));
        QCOMPARE(draw(DrawProperty::MeasureScaleLineWidth).toInt(), 6);
        QCOMPARE(store()->getCalibrations(true), before);
    }

    // Both objectives are 10X, so the magnification alone cannot tell them apart; the real value
    // 0.5 picks the second one.
    void objectiveModeRewritesThatObjective()
    {
        CalibrateData first = record("O1", 2.0, "1mm");
        first.isNosepiece = true;
        first.nosepieceSlot = 0;
        CalibrateData second = record("O2", 0.5, "1mm");
        second.isNosepiece = true;
        second.nosepieceSlot = 1;
        store()->addCalibration(first);
        store()->addCalibration(second);
        CalibrationPropertySetDialog dialog;
        dialog.loadObjectiveCalibration("10X", 0.5);
        QVERIFY(child<QPushButton>(dialog, "calibrationDel_btn")->isHidden());
        QVERIFY(child<QPushButton>(dialog, "calibrationManage_btn")->isHidden());
        QComboBox *box = child<QComboBox>(dialog, "calibration_combox");
        QCOMPARE(box->count(), 1);
        QVERIFY(!box->isEnabled());
        // The box has a single entry, yet the index is 1: it counts positions in the stored
        // objective list, not entries in the box.
        QCOMPARE(dialog.currentIndex(), 1);
        child<QLineEdit>(dialog, "scaleLength_ledt")->setText("0.2");
        dialog.on_ok_btn_clicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QList<CalibrateData> objectives = store()->getCalibrations(true);
        // The neighbouring objective must come through unchanged, and the rewritten one must keep
        // its slot. The ordinary calibrations are a separate list and still number two.
        QCOMPARE(objectives.at(0), first);
        QCOMPARE(objectives.at(1).scaleCurrentLength, QString("0.2mm"));
        QCOMPARE(objectives.at(1).nosepieceSlot, 1);
        QCOMPARE(store()->getCalibrations(false).size(), 2);
    }

    // What replaces the last calibration depends on the nosepiece passed in: an empty one leads to
    // the pixel default, one with magnifications to the automatic objective calibration.
    void deletingTheLastCalibrationFallsBack_data()
    {
        QTest::addColumn<bool>("objectives");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("scaleLength");
        QTest::newRow("pixel default") << false << "default" << "300pix";
        QTest::newRow("automatic objective calibration") << true << "AutoCalibration" << "3mm";
    }
    // Deletion takes two steps. The button only emits a signal with the index, and the list
    // shrinks when the owner answers through onRecvRemovedItem with the entry's display text.
    void deletingTheLastCalibrationFallsBack()
    {
        QFETCH(bool, objectives);
        QFETCH(QString, name);
        QFETCH(QString, scaleLength);
        // init has stored two records. They are replaced by one, so that a single removal empties
        // the list.
        store()->clearCalibrations();
        store()->saveCalibrations({record("Only", 2.5, "1mm")});
        NosepieceInfo nosepiece;
        if (objectives) {
            nosepiece.magnifications = {4, 10};
            nosepiece.currentIndex = 1;
            nosepiece.magnification = 1;
            nosepiece.pixelValue = 1920;
        }
        CalibrationPropertySetDialog dialog;
        dialog.loadCalibrations(nosepiece);
        QSignalSpy deleted(&dialog, &CalibrationPropertySetDialog::signalCalibrationDel);
        dialog.on_calibrationDel_btn_clicked();
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.first().first().toInt(), 0);
        QCOMPARE(dialog.calibrations().size(), 1); // only the owner's removal changes the list
        // This plays the owner's part. The text must match the box entry exactly, including the
        // blank after the second comma.
        dialog.onRecvRemovedItem("Only,10X, 1mm");
        QVERIFY(dialog.calibrations().isEmpty());
        QCOMPARE(dialog.calibrateData().name, name);
        QCOMPARE(dialog.calibrateData().scaleCurrentLength, scaleLength);
        // With an empty list there is no index left to announce, so the button is disabled.
        QVERIFY(!child<QPushButton>(dialog, "calibrationDel_btn")->isEnabled());
        // The fallback is also written to the drawing settings, without OK being pressed.
        QCOMPARE(draw(DrawProperty::MeasureScaleLength).toString(), scaleLength);
        QCOMPARE(draw(DrawProperty::MeasureScaleLineWidth).toInt(), 1);
        QCOMPARE(draw(DrawProperty::MeasureScaleTextSize).toInt(), 13);
        QCOMPARE(draw(DrawProperty::MeasureScaleDecimalPrecision).toInt(), 2);
        QCOMPARE(draw(DrawProperty::MeasureScaleFontFamily).toString(), QString("Arial"));
        if (objectives) {
            QCOMPARE(dialog.calibrateData().length, 10.0);
            QCOMPARE(dialog.calibrateData().unit, QString("mm"));
        }
    }

    // Both list entries have the scale length 3mm, and the probe starts as a copy of the second,
    // so a match must give 1.
    void findCalibrationIndex_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("index");
        QTest::newRow("font family only") << "font" << 1;
        QTest::newRow("3mm and 3.0mm") << "3.0mm" << 1;
        // The scale length is not part of the display text, so a probe that differs in it alone is
        // still found.
        QTest::newRow("other scale length, same display text") << "4mm" << 1;
        QTest::newRow("other display text") << "name" << -1;
    }
    void findCalibrationIndex()
    {
        QFETCH(QString, change);
        QFETCH(int, index);
        const QList<CalibrateData> list{record("A", 2.5, "3mm"), record("B", 1.0, "3mm")};
        CalibrateData probe = list.at(1);
        // The words font and name choose a field to alter; other text is taken as a new scale
        // length. A row meant to alter another field needs its own branch here.
        if (change == "font")
            probe.scaleFontFamily = "Courier";
        else if (change == "name")
            probe.name = "Z";
        else
            probe.scaleCurrentLength = change;
        QCOMPARE(CalibrationPropertySetDialog::findCalibrationIndex(list, probe), index);
    }

    void sameScaleLength_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("3mm, 3.0mm") << "3mm" << "3.0mm" << true;
        QTest::newRow("3cm, 4cm") << "3cm" << "4cm" << false;
        QTest::newRow("3mm, 3cm") << "3mm" << "3cm" << false;
        // The blank makes these two differ, although UnitConverter::parseScaleText accepts a blank
        // before the unit.
        QTest::newRow("300pix, 300 pix") << "300pix" << "300 pix" << false;
        // Numbers are compared by value and not by spelling: 1e3 equals 1000.
        QTest::newRow("exponent") << "1e3pix" << "1000pix" << true;
    }
    void sameScaleLength()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(CalibrationPropertySetDialog::sameScaleLength(a, b), same);
    }

    // Cancelling must leave the list alone and open no further window. With the right password,
    // the manager deletes one of the two records.
    void managerBehindThePassword_data()
    {
        QTest::addColumn<bool>("unlock");
        QTest::newRow("password cancelled") << false;
        QTest::newRow("password, then a changed list") << true;
    }
    void managerBehindThePassword()
    {
        QFETCH(bool, unlock);
        ModalAnswers answers;
        // The prompt is filled in while on_calibrationManage_btn_clicked is still running, so this
        // handler has to exist before that call.
        answers.add(QStringLiteral("Unlock"), [unlock](QWidget *w) {
            auto *prompt = qobject_cast<UnlockDialog *>(w);
            QVERIFY(prompt);
            prompt->passwordEdit()->setText(unlock ? Password : QString());
            prompt->findChild<QPushButton *>(unlock ? "ok_btn" : "cancel_btn")->click();
        });
        // Registered only when the password is given, because after a cancel these boxes do not
        // appear and their answers would stay pending.
        if (unlock) {
            answers.add(TranslationManager::instance()->translate("id_scale_data_modify_warning"),
                        ModalAnswers::press("OK"));
            answers.add(QStringLiteral("CalibrationManageDialog"), [](QWidget *w) {
                auto *manager = qobject_cast<CalibrationManageDialog *>(w);
                QVERIFY(manager);
                // Row 0 is A. Removing it leaves B, which was selected before and must still be
                // selected, now as the only entry.
                manager->table()->setCurrentCell(0, 0);
                manager->on_delete_btn_clicked(); // answered by the next handler
                manager->on_ok_btn_clicked();
            });
            // This confirmation opens inside the manager's handler, while on_delete_btn_clicked
            // waits for it, so its answer must be registered before the manager opens.
            answers.add(TranslationManager::instance()->translate("id_notice_title"), ModalAnswers::press("Yes"));
        }
        CalibrationPropertySetDialog dialog;
        dialog.loadCalibrations(NosepieceInfo());
        dialog.on_calibrationManage_btn_clicked();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
        QComboBox *box = child<QComboBox>(dialog, "calibration_combox");
        QCOMPARE(box->count(), unlock ? 1 : 2);
        QCOMPARE(box->currentText(), QString("B,10X, 1mm"));
        QCOMPARE(store()->getCalibrations(false).size(), unlock ? 1 : 2);
        if (unlock)
            QCOMPARE(answers.texts().first(), TranslationManager::instance()->translate("id_scale_data_modify_warning"));
    }
};

QTEST_MAIN(ScaleBarDialogTest)
#include "test_scale_bar_dialog.moc"
