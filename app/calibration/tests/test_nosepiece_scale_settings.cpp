// The nosepiece scale settings dialog over a real calibration.ini: the slot
// list, the mode switch, one slot's style and every slot's style with the
// stored template.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include "testsupport/ModalAnswers.h"
#include "calibration/CalibrationPropertySetDialog.h"
#include "calibration/NosepieceScaleSettingsDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

namespace {

// Builds a one-millimetre scale record; slot counts from 0. real must not be zero because pixel is
// derived from it: 0.25 gives 4000, 4 gives 250. Style fields such as the line width and text size
// stay at their defaults, which singleSlot relies on.
CalibrateData objective(int slot, const QString &magnification, double real)
{
    CalibrateData d;
    d.name = QString("Slot %1").arg(slot);
    d.magnification = magnification;
    d.length = 1;
    d.unit = "mm";
    d.real = real;
    d.pixel = 1000 / real;
    d.scaleCurrentLength = "1mm";
    d.isNosepiece = true;
    d.nosepieceSlot = slot;
    return d;
}

QStringList rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Answers the property dialog: sets one style box and presses OK or Cancel.
ModalAnswers::Handler editStyle(const char *box, const QString &value, bool ok, QString *seen = nullptr)
{
    // The handler runs later, while the dialog is open, so box must be a string that outlives it
    // (the callers pass literals) and seen must point to a variable that is still in scope then. A
    // failing QVERIFY only leaves this lambda, not the test.
    return [box, value, ok, seen](QWidget *w) {
        auto *dialog = qobject_cast<CalibrationPropertySetDialog *>(w);
        QVERIFY(dialog);
        auto *combo = dialog->findChild<QComboBox *>(box);
        if (seen)
            *seen = combo->currentText();
        // The offered text has to be read before this line overwrites it.
        combo->setCurrentText(value);
        dialog->findChild<QPushButton *>(ok ? "ok_btn" : "cancel_btn")->click();
    };
}

} // namespace

class NosepieceScaleSettingsTest : public QObject
{
    Q_OBJECT

    SettingIni *store() { return SettingIni::instance(); }
    // Magnification by 0-based slot. Slot 3 is absent and slot 2 is zero on purpose, to cover
    // labels without a usable value here.
    const QMap<int, double> m_data{{0, 4}, {1, 10}, {2, 0}, {4, 2.5}};

private Q_SLOTS:
    // The tests compare visible texts such as "Settings", so the English strings must be loaded
    // first.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml")); }
    // Runs before each test and each data row, so every one starts from the same four
    // calibrations. They are added in the order 3, 1, 2, 4, which lets the tests tell storage
    // order from slot order.
    void init()
    {
        // The test home outlives a run: start without a stored template.
        QSettings(store()->calibrationFilePath(), QSettings::IniFormat).remove("nosepieceScaleTemplate");
        store()->clearNosepieceCalibrations();
        for (const CalibrateData &d : {objective(3, "40X", 0.25), objective(1, "10X", 1), objective(2, "", 2),
                                       objective(4, "", 4)})
            store()->addCalibration(d);
    }

    void slotsListedBySlot()
    {
        // Labels show slot + 1. Slot 3 has no entry in m_data and shows its stored 40X; slot 4 has
        // no stored magnification and takes 2.5 from m_data; slot 2 has neither, as its entry is
        // 0, and gets no brackets.
        NosepieceScaleSettingsDialog dialog(5, m_data);
        QCOMPARE(rows(dialog.slotList()),
                 (QStringList{"2th Slot (10X)", "3th Slot", "4th Slot (40X)", "5th Slot (2.5X)"}));
    }

    void noCalibrationsNothingToSet()
    {
        store()->clearNosepieceCalibrations();
        ModalAnswers answers;
        NosepieceScaleSettingsDialog dialog(5, m_data);
        QSignalSpy settingsChanged(&dialog, &NosepieceScaleSettingsDialog::signalScaleSettingsChanged);
        QCOMPARE(dialog.slotList()->count(), 0);
        dialog.settingsButton()->click();
        // Lets queued events run, so a dialog opened with a delay would also be counted as
        // unexpected.
        QCoreApplication::processEvents();
        QCOMPARE(answers.unexpected(), 0);
        QCOMPARE(settingsChanged.count(), 0);
    }

    void modeSwitch()
    {
        NosepieceScaleSettingsDialog dialog(5, m_data);
        QCOMPARE(dialog.settingsButton()->text(), QString("Settings"));
        dialog.modeBox()->setCurrentIndex(1);
        // The dialog is never shown, so isVisible() would be false in both modes; isHidden()
        // reflects the explicit hide.
        QVERIFY(dialog.slotList()->isHidden());
        QCOMPARE(dialog.settingsButton()->text(), QString("Global Settings"));
        // Added while the list is hidden: switching back must show five rows, not the four present
        // at construction.
        store()->addCalibration(objective(0, "4X", 8));
        dialog.modeBox()->setCurrentIndex(0);
        QVERIFY(!dialog.slotList()->isHidden());
        QCOMPARE(dialog.slotList()->count(), 5);
    }

    void singleSlot_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void singleSlot()
    {
        QFETCH(bool, accept);
        const QList<CalibrateData> before = store()->getCalibrations(true);
        ModalAnswers answers;
        answers.add(QStringLiteral("CalibrationPropertySetDialog"), editStyle("lineSize_comboBox", "5", accept));
        NosepieceScaleSettingsDialog dialog(5, m_data);
        QSignalSpy changed(&dialog, &NosepieceScaleSettingsDialog::signalScaleSettingsChanged);
        // Rows follow slot order, so row 2 is slot 3, whose record is at index 0 of the store. An
        // edit applied by row number would hit the wrong record.
        dialog.slotList()->setCurrentRow(2); // slot 3, stored first
        dialog.settingsButton()->click();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(changed.count(), accept ? 1 : 0);
        const QList<CalibrateData> after = store()->getCalibrations(true);
        // After a cancel the width is still the default 1 that objective() left in place.
        QCOMPARE(after.at(0).scaleLineWidth, accept ? 5 : 1);
        QCOMPARE(after.at(0).real, 0.25);
        // Whole records are compared, so a change to any compared field of another slot fails
        // here.
        for (int i = 1; i < after.size(); ++i)
            QCOMPARE(after.at(i), before.at(i));
        QCOMPARE(dialog.slotList()->count(), 4);
    }

    void allSlots()
    {
        // 17, 20 and 30 are distinct, so each later check shows which source a text size came
        // from: drawing settings, accepted edit or cancelled edit.
        store()->setDrawProperty(DrawProperty::MeasureScaleTextSize, 17);
        const QList<CalibrateData> before = store()->getCalibrations(true);
        CalibrateData unused;
        QVERIFY(!store()->getNosepieceScaleTemplate(unused));

        // First run: no template, the drawing settings' style is offered.
        QString offered;
        {
            ModalAnswers answers;
            answers.add(QStringLiteral("CalibrationPropertySetDialog"), editStyle("fontSize_comboBox", "20", true, &offered));
            NosepieceScaleSettingsDialog dialog(5, m_data);
            QSignalSpy changed(&dialog, &NosepieceScaleSettingsDialog::signalScaleSettingsChanged);
            dialog.modeBox()->setCurrentIndex(1);
            dialog.settingsButton()->click();
            QCOMPARE(answers.pending(), 0);
            QCOMPARE(changed.count(), 1);
        }
        QCOMPARE(offered, QString("17"));
        const QList<CalibrateData> after = store()->getCalibrations(true);
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after.at(i).scaleTextSize, 20);
            // Only the style may spread to all slots. The real values differ (0.25, 1, 2, 4), so
            // copying one whole record over the others would be noticed.
            QCOMPARE(after.at(i).length, before.at(i).length);
            QCOMPARE(after.at(i).unit, before.at(i).unit);
            QCOMPARE(after.at(i).real, before.at(i).real);
            QCOMPARE(after.at(i).scaleCurrentLength, before.at(i).scaleCurrentLength);
        }
        CalibrateData stored;
        QVERIFY(store()->getNosepieceScaleTemplate(stored));
        QCOMPARE(stored.scaleTextSize, 20);

        // Next run starts from the template; a cancel changes nothing.
        {
            ModalAnswers answers;
            // Reuses offered, which still holds "17"; the check for "20" below therefore also
            // fails if this handler never runs.
            answers.add(QStringLiteral("CalibrationPropertySetDialog"), editStyle("fontSize_comboBox", "30", false, &offered));
            NosepieceScaleSettingsDialog dialog(5, m_data);
            QSignalSpy changed(&dialog, &NosepieceScaleSettingsDialog::signalScaleSettingsChanged);
            dialog.modeBox()->setCurrentIndex(1);
            dialog.settingsButton()->click();
            QCOMPARE(changed.count(), 0);
        }
        QCOMPARE(offered, QString("20"));
        // after was read once the first run had been accepted, so this shows the cancelled 30
        // reached no slot.
        QCOMPARE(store()->getCalibrations(true), after);
    }
};

QTEST_MAIN(NosepieceScaleSettingsTest)
#include "test_nosepiece_scale_settings.moc"
