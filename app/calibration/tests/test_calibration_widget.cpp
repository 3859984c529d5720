// The calibration creation dialog driven through its slots: validators,
// refusals (empty input, zero shape length, zero magnification, duplicates),
// the record it returns and the unit it remembers for the next use.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "CalibrationTestSupport.h"
#include "testsupport/ModalAnswers.h"
#include "calibration/CalibrationWidget.h"
#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

namespace {

// Spelt with the Greek letter U+03BC. The micro sign U+00B5 looks the same but compares unequal as
// a QString.
const QString Micrometre = QString(QChar(0x03BC)) + "m";

// Sets just the four fields that the duplicate rows vary; the rest of the record keeps its
// defaults.
CalibrateData existing(const QString &name, const QString &magnification, double length, const QString &unit)
{
    CalibrateData d;
    d.name = name;
    d.magnification = magnification;
    d.length = length;
    d.unit = unit;
    return d;
}

// setText() is not blocked by a validator, so "0" and empty text reach the dialog's own checks.
// The unit is left alone: callers choose it themselves.
void fill(CalibrationWidget &dialog, const QString &name, const QString &length, const QString &magnification)
{
    child<QLineEdit>(dialog, "lineEdit")->setText(name);
    child<QLineEdit>(dialog, "lineEdit_2")->setText(length);
    dialog.setMagnificationText(magnification, true);
}

} // namespace

// Qt Test runs the slots in declaration order within one process, so the stored unit and the
// UnitConverter singleton carry over from one test to the next unless reset.
class CalibrationWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected label texts are English, so they depend on this file. A failure here stops the
    // whole run.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml")); }
    // Runs after every test and every data row, so a unit set through one dialog does not reach
    // the next. It does not touch the unit kept in SettingIni.
    void cleanup() { UnitConverter::instance()->setCalibrationUnit("pix"); }

    // Runs first: the store holds no unit yet.
    void unitRememberedForTheNextUse()
    {
        {
            CalibrationWidget first(100, {});
            QCOMPARE(child<QComboBox>(first, "comboBox")->currentText(), QString("mm"));
            QCOMPARE(child<QComboBox>(first, "comboBox")->count(), 9);
            fill(first, "A", "1", "10X");
            child<QComboBox>(first, "comboBox")->setCurrentText(Micrometre);
            // The dialog is never shown or executed; click() runs the connected slot directly, so
            // result() can be read on the next line.
            first.findChild<QPushButton *>("pushButton")->click();
            QCOMPARE(first.result(), int(QDialog::Accepted));
        }
        CalibrationWidget next(100, {});
        QCOMPARE(child<QComboBox>(next, "comboBox")->currentText(), Micrometre);
        // Refusals store nothing.
        child<QComboBox>(next, "comboBox")->setCurrentText("cm");
        // Name and length are still empty here, so the click is refused and "cm" must not replace
        // the remembered unit.
        next.findChild<QPushButton *>("pushButton")->click();
        QCOMPARE(CalibrationWidget(100, {}).findChild<QComboBox *>("comboBox")->currentText(), Micrometre);
        // Puts the stored unit back, which cleanup() does not do; otherwise later dialogs would
        // open in micrometres.
        SettingIni::instance()->setCalibrateProperty(CalibrateProperty::CalibrateUnit, 4);
    }

    void validators_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("length, two decimals") << "lineEdit_2" << "1.23" << true;
        QTest::newRow("length, three decimals") << "lineEdit_2" << "1.234" << false;
        QTest::newRow("length, negative") << "lineEdit_2" << "-1" << false;
        QTest::newRow("magnification, one decimal") << "magnification" << "2.5" << true;
        QTest::newRow("magnification, two decimals") << "magnification" << "2.55" << false;
        QTest::newRow("magnification, negative") << "magnification" << "-4" << false;
    }
    void validators()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        CalibrationWidget dialog(100, {});
        // "magnification" in the data is a keyword for the combo box's inner line edit, not an
        // object name.
        QLineEdit *edit = field == "magnification" ? child<QComboBox>(dialog, "magnification_comboBox")->lineEdit()
                                                   : child<QLineEdit>(dialog, "lineEdit_2");
        // validate() takes non-const references and may change both, hence the local copies.
        QString probe = text;
        int position = 0;
        // Intermediate and Invalid both count as not acceptable.
        QCOMPARE(edit->validator()->validate(probe, position) == QValidator::Acceptable, acceptable);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("magnification");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<QString>("error");   // shown under the inputs
        QTest::addColumn<QString>("infoBox"); // text of an information box
        QTest::addColumn<bool>("accepted");
        const QString empty = "Calibration parameters cannot be empty";
        QTest::newRow("empty name") << "" << "1" << "10X" << "mm" << 100.0 << empty << "" << false;
        QTest::newRow("empty length") << "A" << "" << "10X" << "mm" << 100.0 << empty << "" << false;
        QTest::newRow("zero length") << "A" << "0" << "10X" << "mm" << 100.0 << empty << "" << false;
        QTest::newRow("zero shape length") << "A" << "1" << "10X" << "mm" << 0.0 << empty << "" << false;
        // The refusal is expected in a box, with the label under the inputs staying hidden.
        // translate() works here because data functions run after initTestCase().
        QTest::newRow("zero magnification") << "A" << "1" << "0" << "mm" << 100.0 << ""
                                            << TranslationManager::instance()->translate("id_magnification_zero_error")
                                            << false;
        // Guards the zero check against whole-number truncation, which would turn 0.5 into 0.
        QTest::newRow("0.5X passes") << "A" << "1" << "0.5" << "mm" << 100.0 << "" << "" << true;
        QTest::newRow("duplicate") << "Cal1" << "0.3" << "10X" << "mm" << 100.0 << "Calibration exist" << "" << false;
        // "10" has to be treated as "10X" before the comparison, or this would pass as a new
        // calibration.
        QTest::newRow("duplicate without X typed") << "Cal1" << "0.3" << "10" << "mm" << 100.0 << "Calibration exist"
                                                   << "" << false;
        QTest::newRow("another unit") << "Cal1" << "0.3" << "10X" << "cm" << 100.0 << "" << "" << true;
        // Accepted in mm after the cm row, so mm is again the remembered unit when
        // recordFromTheInputs() starts; that test expects mm without choosing it.
        QTest::newRow("another length") << "Cal1" << "0.4" << "10X" << "mm" << 100.0 << "" << "" << true;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, length);
        QFETCH(QString, magnification);
        QFETCH(QString, unit);
        QFETCH(double, pixels);
        QFETCH(QString, error);
        QFETCH(QString, infoBox);
        QFETCH(bool, accepted);
        // Set up before the click, because a modal box would block inside click() until something
        // answers it.
        ModalAnswers answers;
        if (!infoBox.isEmpty())
            answers.add(infoBox, ModalAnswers::press("OK"));
        CalibrationWidget dialog(pixels, {existing("Cal1", "10X", 0.3, "mm")});
        fill(dialog, name, length, magnification);
        // Needed in each row, since the dialog opens with the unit remembered from an earlier
        // accepted one.
        child<QComboBox>(dialog, "comboBox")->setCurrentText(unit);
        dialog.findChild<QPushButton *>("pushButton")->click();
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QLabel *label = child<QLabel>(dialog, "label_8");
        // isHidden() reflects the label's own state; isVisible() would be false in every row
        // because the dialog is never shown.
        QCOMPARE(label->isHidden(), error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(label->text(), error);
        QCOMPARE(answers.texts(), infoBox.isEmpty() ? QStringList() : QStringList{infoBox});
        QCOMPARE(answers.unexpected(), 0);
    }

    void recordFromTheInputs()
    {
        CalibrationWidget dialog(3, {existing("Old", "7X", 1, "mm"), existing("Other", "10X", 1, "mm")});
        QComboBox *magnifications = child<QComboBox>(dialog, "magnification_comboBox");
        QStringList listed;
        for (int i = 0; i < magnifications->count(); ++i)
            listed << magnifications->itemText(i);
        // 7X from the records is appended after the five standard entries, while 10X, already
        // among them, is not repeated.
        QCOMPARE(listed, (QStringList{"4X", "10X", "20X", "40X", "100X", "7X"}));
        QCOMPARE(magnifications->currentText(), QString("4X"));
        dialog.setDrawType(40);
        QCOMPARE(child<QLabel>(dialog, "length_lab")->text(), QString("Diameter"));
        dialog.setDrawType(12);
        QCOMPARE(child<QLabel>(dialog, "length_lab")->text(), QString("Diameter"));
        dialog.setResolution("1920x1080");
        dialog.setNameText("Slot 1", false);
        dialog.setMagnificationText("40", false);
        child<QLineEdit>(dialog, "lineEdit_2")->setText("0.3");
        QCOMPARE(child<QLabel>(dialog, "label_6")->text(), QString("3 pixel"));
        // 0.3 mm over 3 pixels gives 0.1 mm per pixel.
        QCOMPARE(child<QLabel>(dialog, "label_7")->text(), QString("0.1mm/pixel"));

        // Read without pressing the button: the record is built from the current inputs, and "40"
        // comes out as "40X".
        const CalibrateData record = dialog.calibrateData();
        QCOMPARE(record.name, QString("Slot 1"));
        QCOMPARE(record.magnification, QString("40X"));
        QCOMPARE(record.length, 0.3);
        QCOMPARE(record.unit, QString("mm"));
        QCOMPARE(record.pixel, 3.0);
        // 0.3 mm is 300 micrometres, and 300 / 3 pixels = 100. The tolerance absorbs
        // floating-point rounding.
        QVERIFY(qAbs(record.real - 100.0) < 1e-9);
        QCOMPARE(record.resolution, QString("1920x1080"));
        QCOMPARE(record.scaleCurrentLength, QString("0.3mm"));
        QCOMPARE(record.isNosepiece, false);
        QCOMPARE(UnitConverter::instance()->calibrationUnit(), QString("mm"));

        // Disabled fields still take part in the duplicate test.
        CalibrationWidget again(3, {record});
        again.setNameText("Slot 1", false);
        again.setMagnificationText("40", false);
        child<QLineEdit>(again, "lineEdit_2")->setText("0.3");
        again.findChild<QPushButton *>("pushButton")->click();
        QVERIFY(again.result() != QDialog::Accepted);
        QCOMPARE(child<QLabel>(again, "label_8")->text(), QString("Calibration exist"));
    }

    void typedMagnificationReplacesTheEntry()
    {
        CalibrationWidget dialog(100, {});
        QComboBox *box = child<QComboBox>(dialog, "magnification_comboBox");
        box->setCurrentIndex(1);
        box->lineEdit()->clear();
        // Real key events pass through the validator and emit textEdited(), which setText() does
        // not.
        QTest::keyClicks(box->lineEdit(), "25");
        QCOMPARE(box->itemText(1), QString("25X"));
        // The entry gains the X but the edit field keeps the bare number, so typing can go on
        // undisturbed.
        QCOMPARE(box->lineEdit()->text(), QString("25"));
        // Still five entries: 10X at index 1 was overwritten, not joined by a new one.
        QCOMPARE(box->count(), 5);
        QCOMPARE(dialog.calibrateData().magnification, QString("25X"));
    }
};

QTEST_MAIN(CalibrationWidgetTest)
#include "test_calibration_widget.moc"
