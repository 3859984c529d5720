// The measurement page's calibration side: the calibration box over the
// stored calibrations, the fallback records (default and automatic), adding
// from a drawn shape, deletion announced under the deleted text, the
// first-added key, the refill after the manager changed the list, the
// per-tab state restored without signals and the objective buttons.
// Runs under a display: one case needs a live view.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "testsupport/ModalAnswers.h"
#include "MeasurePageTestSupport.h"
#include "testsupport/CalibrationRecords.h"
#include "calibration/CalibrationWidget.h"
#include "calibration/ComboBox.h"
#include "calibration/SObjectiveButton.h"
#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/MeasureWidget.h"
#include "view/VideoWidget.h"

namespace {

// Drives the calibration controls of a MeasureWidget and records what it announces, with the
// SettingIni singleton as the store behind it. init empties that store before each test and each
// data row, so a test that needs stored calibrations writes them before it builds the page.
// Listeners and spies are attached after the set-up steps, so the counts cover only the action
// under test. Replies to dialogs are queued before the call that opens them. Announcements reads
// the first-added key while the signal is being sent, and LiveView lets a test decide which
// calibration the view reports.
const CalibrateData A = millimetreCalibration("A", 1.0, 500.0);
// The three records differ in every argument, so a mixed-up entry shows in the comparisons.
const CalibrateData B = millimetreCalibration("B", 2.0, 400.0);
const CalibrateData C = millimetreCalibration("C", 0.5, 250.0);

// Replaces the whole stored list, so the position of a record in the argument is also its index in
// the calibration box. An empty list leaves nothing stored.
void store(const QList<CalibrateData> &list)
{
    SettingIni::instance()->clearCalibrations();
    for (const CalibrateData &d : list)
        SettingIni::instance()->addCalibration(d);
}

QStringList entries(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// One announcement: key, record and the first-added key read from the
// sender while it lasted.
struct Announcement
{
    QString key;
    CalibrateData record;
    QVariant firstAdded;
};

class Announcements : public QObject
{
public:
    explicit Announcements(MeasureWidget *page)
    {
        // The property exists only during the emission, so it is read inside the slot; a
        // QSignalSpy examined later would miss it. Passing this as the context ends the connection
        // when the listener is destroyed.
        connect(page, &MeasureWidget::signalCalibrateData, this, [this, page](QString key, CalibrateData data) {
            list.append({key, data, page->property("firstAddedCalibrateKey")});
        });
    }
    QList<Announcement> list;
};

// A live view whose calibration the test chooses.
class LiveView : public VideoWidget
{
public:
    // liveObjectiveCalibrationKept depends on the true passed on here and checks isVideoMode
    // before anything else.
    LiveView()
        : VideoWidget(nullptr, true)
    {
    }
    // Returns the public member, so a test can change the reported calibration between two calls
    // without touching the store.
    CalibrateData calibration() const override { return cal; }
    CalibrateData cal;
};

ModalAnswers::Handler confirmDeletion(const QString &button)
{
    return ModalAnswers::press(button);
}

} // namespace

class MeasureCalibrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QSignalSpy keeps the arguments as QVariants, so these types must be known to the
        // meta-type system before the first spy records one.
        qRegisterMetaType<DrawType>();
        qRegisterMetaType<CalibrateData>();
        // The dialog replies are matched by English texts such as the deletion question, so the
        // language has to be loaded first.
        QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
    }

    void init()
    {
        store({});
        SettingIni::instance()->setCalibrateProperty(CalibrateProperty::Index, 0);
        SettingIni::instance()->setBaseProperty(BaseProperty::StayUnlocked, false);
        UnitConverter::instance()->setCalibrationUnit("mm");
        // A failed check leaves its test function at once and skips the clean-up at its end.
        // Clearing the view here keeps a pointer to a destroyed local view out of the next test.
        UnitConverter::instance()->setCurrentView(nullptr);
    }

    void storedCalibrationsAndSelection()
    {
        store({A, B, C});
        SettingIni::instance()->setCalibrateProperty(CalibrateProperty::Index, 1);
        MeasureWidget page;
        auto *box = child<ComboBox>(page, "calibrate_comboBox");
        QCOMPARE(entries(box), QStringList({calibrateDisplayText(A), calibrateDisplayText(B), calibrateDisplayText(C)}));
        QCOMPARE(box->itemData(2).toDouble(), C.real);
        // Building the page fills the box but selects nothing. Only loadSettings applies the
        // stored index 1, and it announces that record, B, exactly once.
        QCOMPARE(box->currentIndex(), -1);
        QVERIFY(box->isDeleteGuarded());
        Announcements heard(&page);
        page.loadSettings();
        QCOMPARE(heard.list.size(), 1);
        QCOMPARE(heard.list.at(0).key, calibrateDisplayText(B));
        QCOMPARE(heard.list.at(0).record, B);
        // The first-added key belongs to a calibration added to an empty box, not to a selection
        // restored from the settings.
        QVERIFY(!heard.list.at(0).firstAdded.isValid());

        // A new selection is announced and written to the settings at once, as the index read back
        // before saveSettings shows. Saving must then leave it at 2.
        box->setCurrentIndex(2);
        QCOMPARE(heard.list.last().record, C);
        QVariant index;
        SettingIni::instance()->getCalibrateProperty(CalibrateProperty::Index, index);
        QCOMPARE(index.toInt(), 2);
        page.saveSettings();
        SettingIni::instance()->getCalibrateProperty(CalibrateProperty::Index, index);
        QCOMPARE(index.toInt(), 2);
    }

    // With no stored calibration the page announces the automatic record of
    // the zoom state, or the default record without one.
    void fallbackRecords_data()
    {
        QTest::addColumn<QList<qreal>>("magnifications");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("magnification");
        QTest::addColumn<int>("pixelValue");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("pixel");
        QTest::addColumn<double>("real");
        QTest::newRow("no zoom table: default") << QList<qreal>{} << 0 << 1.0 << 1920 << "default" << 300.0
                                                << "pix" << 300.0 << 1.0;
        // In the automatic rows the expected real is 1000 times the length divided by the pixel
        // value, here 1000 * 10 / 1920, about 5.21.
        QTest::newRow("zoom position 1") << QList<qreal>{10.0, 20.0} << 1 << 2.0 << 1920 << "AutoCalibration"
                                         << 10.0 << "mm" << 1920.0 << 1000.0 * 10 / 1920;
        // Index 2 has no entry in a table of two magnifications, and in the next row a digital
        // magnification of 0 cannot be used. Both fall back to a length of 1.0 but keep the given
        // pixel value: 1000 / 1920 is about 0.52, and 1000 / 1000 is 1.0.
        QTest::newRow("index out of range") << QList<qreal>{10.0, 20.0} << 2 << 2.0 << 1920 << "AutoCalibration"
                                            << 1.0 << "mm" << 1920.0 << 1000.0 / 1920;
        QTest::newRow("no digital magnification") << QList<qreal>{10.0, 20.0} << 0 << 0.0 << 1000
                                                  << "AutoCalibration" << 1.0 << "mm" << 1000.0 << 1.0;
        // No resolution yet: no automatic scale, the default record instead.
        QTest::newRow("pixel value 0") << QList<qreal>{10.0, 20.0} << 1 << 2.0 << 0 << "default" << 300.0 << "pix"
                                       << 300.0 << 1.0;
    }
    void fallbackRecords()
    {
        QFETCH(QList<qreal>, magnifications);
        QFETCH(int, index);
        QFETCH(double, magnification);
        QFETCH(int, pixelValue);
        MeasureWidget page;
        Announcements heard(&page);
        NosepieceInfo info;
        info.magnifications = magnifications;
        info.setCurrentIndex(index);
        info.setMagnification(magnification);
        info.setPixelValue(pixelValue);
        // This one call must cause the one announcement; the listener is already attached and
        // nothing has been selected.
        page.setNosepieceInfo(info);
        QCOMPARE(heard.list.size(), 1);
        const Announcement &a = heard.list.at(0);
        // The fallback record is no entry of the box, and its key is empty here. After a deletion
        // it is different: there the default record goes out under the deleted entry's text.
        QCOMPARE(a.key, QString());
        QTEST(a.record.name, "name");
        QTEST(a.record.length, "length");
        QTEST(a.record.unit, "unit");
        QTEST(a.record.pixel, "pixel");
        QFETCH(double, real);
        // The expected value comes from a division, so it is compared within 1e-9. A NaN fails
        // here as well, since each comparison with it is false.
        QVERIFY2(qAbs(a.record.real - real) < 1e-9, qPrintable(QString::number(a.record.real)));
        QVERIFY(std::isfinite(a.record.real));
        QVERIFY(!a.record.scaleCurrentLength.isEmpty());
        QCOMPARE(page.nosepieceInfo().pixelValue, pixelValue);

        // A selected stored calibration is left alone by zoom changes.
        SettingIni::instance()->addCalibration(A);
        page.initCalibrateComboBox();
        // Counted after the box has been refilled, so an announcement made while A is taken in is
        // not blamed on the zoom change that follows.
        const int before = heard.list.size();
        page.updateNosepieceCalibration(info);
        QCOMPARE(heard.list.size(), before);
    }

    void liveObjectiveCalibrationKept()
    {
        LiveView view;
        QVERIFY(view.isVideoMode());
        view.cal.isNosepiece = true;
        UnitConverter::instance()->setCurrentView(&view);
        MeasureWidget page;
        Announcements heard(&page);
        NosepieceInfo info;
        info.magnifications = {1.0, 2.0};
        info.setMagnification(1.0);
        info.setPixelValue(1920);
        page.updateNosepieceCalibration(info);
        QCOMPARE(heard.list.size(), 0);
        // The same zoom state is sent again with only this flag changed. With the flag set the
        // page stays silent; without it the page announces once.
        view.cal.isNosepiece = false;
        page.updateNosepieceCalibration(info);
        QCOMPARE(heard.list.size(), 1);
        // The converter is a singleton and would otherwise keep pointing at the local view after
        // this function ends.
        UnitConverter::instance()->setCurrentView(nullptr);
    }

    // The first calibration stored into an empty box carries its text as
    // "firstAddedCalibrateKey" during its announcement only.
    void firstAddedKey()
    {
        MeasureWidget page;
        Announcements heard(&page);
        // init has emptied the store, so the box has no entries yet and A counts as the first one.
        page.addCalibration(A, true);
        QCOMPARE(heard.list.size(), 1);
        QCOMPARE(heard.list.at(0).record, A);
        QCOMPARE(heard.list.at(0).firstAdded.toString(), calibrateDisplayText(A));
        QVERIFY(!page.property("firstAddedCalibrateKey").isValid());
        // The box already holds A, so B is announced without the property. Both end up stored in
        // the order they were added.
        page.addCalibration(B, true);
        QCOMPARE(heard.list.size(), 2);
        QCOMPARE(heard.list.at(1).record, B);
        QVERIFY(!heard.list.at(1).firstAdded.isValid());
        QCOMPARE(SettingIni::instance()->getCalibrations(false), QList<CalibrateData>({A, B}));
    }

    // A finished calibration shape opens the dialog; its record is stored,
    // selected and announced, the unit box follows, and the select tool
    // comes back whether or not the dialog was accepted.
    void addingFromADrawnShape_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void addingFromADrawnShape()
    {
        QFETCH(bool, accept);
        store({A});
        MeasureWidget page;
        page.show();
        page.loadSettings();
        Announcements heard(&page);
        QSignalSpy modes(&page, &MeasureWidget::signalSetDrawMode);
        QSignalSpy units(&page, &MeasureWidget::signalUnitChange);
        // Switches to a drawing tool first, so that the return to the select tool at the end is a
        // change the test can see.
        child(page, "drawLineCalibrate_btn")->click();
        ModalAnswers answers;
        // openCalibrationDialog returns only after its dialog has closed, so the reply has to be
        // queued beforehand.
        answers.add(QStringLiteral("CalibrationWidget"), [accept](QWidget *w) {
            auto *dialog = qobject_cast<CalibrationWidget *>(w);
            QVERIFY(dialog);
            if (!accept) {
                dialog->reject();
                return;
            }
            dialog->findChild<QLineEdit *>("lineEdit")->setText("New");
            dialog->findChild<QLineEdit *>("lineEdit_2")->setText("20");
            dialog->setMagnificationText("5", true);
            // Picks a unit other than the "mm" set in init, so that the page has a unit change to
            // announce.
            dialog->findChild<QComboBox *>("comboBox")->setCurrentText(QString::fromUtf8("\xce\xbcm"));
            // Clicking the button instead of calling accept() lets the dialog's own handling of
            // the fields take part.
            dialog->findChild<QPushButton *>("pushButton")->click();
        });
        page.openCalibrationDialog(400.0, DrawType(39));
        // No pending reply proves that the dialog did open; no unexpected one proves that no
        // further dialog came up.
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
        // Checked before the two cases part, because the select tool must come back in both.
        QVERIFY(child(page, "clear_btn")->isChecked());
        QCOMPARE(modes.last().at(0).value<DrawType>(), DrawSelect);
        auto *box = child<ComboBox>(page, "calibrate_comboBox");
        const QList<CalibrateData> stored = SettingIni::instance()->getCalibrations(false);
        if (!accept) {
            QCOMPARE(stored.size(), 1);
            QCOMPARE(heard.list.size(), 0);
            QCOMPARE(units.count(), 0);
            return;
        }
        // The new record is appended behind A, which gives two entries with the new one selected
        // at index 1.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(1).name, QString("New"));
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(heard.list.size(), 1);
        QCOMPARE(heard.list.at(0).record, stored.at(1));
        QCOMPARE(units.count(), 1);
        QCOMPARE(units.at(0).at(0).toString(), QString::fromUtf8("\xce\xbcm"));
    }

    // Deleting announces the replacement first under the deleted entry's
    // text; a cancelled deletion announces nothing.
    void deletion_data()
    {
        QTest::addColumn<QList<CalibrateData>>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("replacement"); // name of the first announced record
        // C moves up to the deleted entry's index 1 and replaces it. In the next row nothing
        // follows the deleted B, so A before it takes over.
        QTest::newRow("middle entry") << QList<CalibrateData>{A, B, C} << 1 << "OK" << "C";
        QTest::newRow("last entry") << QList<CalibrateData>{A, B} << 1 << "OK" << "A";
        QTest::newRow("only entry: default record") << QList<CalibrateData>{A} << 0 << "OK" << "default";
        // The empty replacement name marks the row in which nothing may be announced.
        QTest::newRow("cancelled") << QList<CalibrateData>{A, B} << 1 << "Cancel" << QString();
    }
    void deletion()
    {
        QFETCH(QList<CalibrateData>, stored);
        QFETCH(int, selected);
        QFETCH(QString, answer);
        QFETCH(QString, replacement);
        store(stored);
        MeasureWidget page;
        emit page.advWdigetUnlockStateChanged(true); // deleting then asks a plain question
        auto *box = child<ComboBox>(page, "calibrate_comboBox");
        box->setCurrentIndex(selected);
        // The text must be read now; after the deletion this index belongs to another entry or to
        // none.
        const QString deleted = box->itemText(selected);
        // Attached after the selection above, so that first() below is the first announcement of
        // the deletion itself.
        Announcements heard(&page);
        ModalAnswers answers;
        answers.add(QStringLiteral("Do you want to delete this item?"), confirmDeletion(answer));
        // With -1 the selected entry is deleted, as the comparison with the list after
        // removeAt(selected) shows.
        page.slotCalibrateDel(-1);
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
        if (replacement.isEmpty()) {
            QCOMPARE(heard.list.size(), 0);
            QCOMPARE(SettingIni::instance()->getCalibrations(false), stored);
            // After a cancelled deletion the next selection must go out under its own text. A key
            // left over from the deletion attempt would show up here.
            box->setCurrentIndex(0);
            QCOMPARE(heard.list.last().key, box->itemText(0));
            return;
        }
        QVERIFY(!heard.list.isEmpty());
        QCOMPARE(heard.list.first().key, deleted);
        QCOMPARE(heard.list.first().record.name, replacement);
        // Further announcements are allowed, but the deleted text may be used only for the first,
        // the one that names the replacement.
        for (int i = 1; i < heard.list.size(); ++i)
            QVERIFY(heard.list.at(i).key != deleted);
        QList<CalibrateData> remaining = stored;
        remaining.removeAt(selected);
        QCOMPARE(SettingIni::instance()->getCalibrations(false), remaining);
        QCOMPARE(box->count(), remaining.size());
    }

    // The calibration manager changed the stored list: the box is refilled,
    // keeps its index where it can and announces once.
    void refillAfterTheManager_data()
    {
        QTest::addColumn<QList<CalibrateData>>("after");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("announced");
        // The index is kept, not the record: position 2 held C before and holds A now.
        QTest::newRow("same count") << QList<CalibrateData>{C, B, A} << 2 << "A";
        // Index 2 no longer exists, so the selection falls to the one entry left. In the next row
        // there is no entry at all: the index becomes -1 and the default record is announced.
        QTest::newRow("last entries removed") << QList<CalibrateData>{B} << 0 << "B";
        QTest::newRow("emptied") << QList<CalibrateData>{} << -1 << "default";
    }
    void refillAfterTheManager()
    {
        QFETCH(QList<CalibrateData>, after);
        QFETCH(int, index);
        QFETCH(QString, announced);
        store({A, B, C});
        MeasureWidget page;
        auto *box = child<ComboBox>(page, "calibrate_comboBox");
        box->setCurrentIndex(2);
        Announcements heard(&page);
        // currentIndexChanged is overloaded in Qt 5, so the int version has to be named.
        QSignalSpy selection(box, QOverload<int>::of(&QComboBox::currentIndexChanged));
        store(after);
        // The page refills its box on this signal. The single announcement counted below also
        // shows that rewriting the store did not cause one of its own.
        emit SettingIni::instance()->calibrateDataPropertyChanged();
        QCOMPARE(box->count(), after.size());
        QCOMPARE(box->currentIndex(), index);
        QCOMPARE(heard.list.size(), 1);
        QCOMPARE(heard.list.at(0).record.name, announced);
        // The box itself must stay silent while it is emptied and filled again, or its passing
        // selections would reach the listeners.
        QCOMPARE(selection.count(), 0);
    }

    void tabStateWithoutSignals()
    {
        store({A, B});
        MeasureWidget page;
        page.loadSettings();
        auto *box = child<ComboBox>(page, "calibrate_comboBox");
        auto *units = child<QComboBox>(page, "unit_comboBox");
        // The spies come after loadSettings, which announces the restored selection, so they watch
        // only the tab states.
        QSignalSpy unitSignals(&page, &MeasureWidget::signalUnitChange);
        QSignalSpy calibrationSignals(&page, &MeasureWidget::signalCalibrateData);
        QSignalSpy scaleSignals(&page, &MeasureWidget::signalSetMeasureScaleInfo);

        MeasureTabState state;
        state.calibration = B;
        state.unitKey = QString::fromUtf8("\xce\xbcm");
        state.scaleShown = false;
        state.magnificationShown = true;
        page.setMeasureTabState(state);
        QCOMPARE(units->currentIndex(), 4);
        QCOMPARE(box->currentIndex(), 1);
        QVERIFY(child<QCheckBox>(page, "showMagnification_checkBox")->isChecked());
        // With the scale hidden the magnification box is disabled but keeps its check mark, and
        // measureTabState still reads it as shown.
        QVERIFY(!child<QCheckBox>(page, "showMagnification_checkBox")->isEnabled());
        QVERIFY(!child<QCheckBox>(page, "showScale_checkBox")->isChecked());
        MeasureTabState read = page.measureTabState();
        // The state was set by its unit key alone; the index read back is the one the page found
        // for that key.
        QCOMPARE(read.unitIndex, 4);
        QCOMPARE(read.calibration, B);
        QCOMPARE(read.unitKey, state.unitKey);
        QCOMPARE(read.magnificationShown, true);

        // An unknown unit selects the first unit; an unknown calibration
        // leaves the selection.
        state.unitKey = "furlong";
        state.calibration = C;
        page.setMeasureTabState(state);
        QCOMPARE(units->currentIndex(), 0);
        QCOMPARE(box->currentIndex(), 1);
        // Counts cannot be negative, so a sum of 0 means that all three signals stayed silent
        // through both restores.
        QCOMPARE(unitSignals.count() + calibrationSignals.count() + scaleSignals.count(), 0);

        // The unit box itself announces its unit name.
        units->setCurrentIndex(5);
        QCOMPARE(unitSignals.count(), 1);
        QCOMPARE(unitSignals.at(0).at(0).toString(), QString("mm"));
    }

    void reloadCalibrations_data()
    {
        QTest::addColumn<CalibrateData>("calibration");
        QTest::addColumn<bool>("added");
        CalibrateData fresh = millimetreCalibration("Image", 3.0, 600.0);
        // Only the flag differs from the accepted record, so the flag alone explains why this one
        // is left out.
        CalibrateData nosepiece = fresh;
        nosepiece.isNosepiece = true;
        // The word stands inside a longer name, so the page looks for it as part of the text and
        // not as the whole name.
        CalibrateData defaultish = millimetreCalibration("my default", 3.0, 600.0);
        CalibrateData sameText = A;
        // The pixel value differs from A while the displayed text stays the same. A calibration
        // counts as already stored by its text, not by comparing all its fields.
        sameText.pixel = 999.0;
        QTest::newRow("new") << fresh << true;
        QTest::newRow("objective calibration") << nosepiece << false;
        QTest::newRow("text holds default") << defaultish << false;
        QTest::newRow("same text stored") << sameText << false;
    }
    void reloadCalibrations()
    {
        QFETCH(CalibrateData, calibration);
        QFETCH(bool, added);
        store({A});
        MeasureWidget page;
        page.loadSettings();
        auto *box = child<ComboBox>(page, "calibrate_comboBox");
        QSignalSpy calibrationSignals(&page, &MeasureWidget::signalCalibrateData);
        MeasureTabState state;
        state.calibration = calibration;
        page.reloadCalibrations(state);
        QCOMPARE(calibrationSignals.count(), 0);
        // The box and the store must agree: either both take the calibration or both stay at one
        // entry.
        QCOMPARE(box->count(), added ? 2 : 1);
        QCOMPARE(SettingIni::instance()->getCalibrations(false).size(), added ? 2 : 1);
        if (added) {
            QCOMPARE(box->currentIndex(), 1);
            QCOMPARE(box->currentText(), calibrateDisplayText(calibration));
        }
    }

    void objectiveButtons_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::newRow("three") << 3 << 3;
        // The form has seven buttons, objective_btn0 to objective_btn6, so a larger count is cut
        // to seven. A negative count acts like none.
        QTest::newRow("nine: seven") << 9 << 7;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("negative") << -2 << 0;
    }
    void objectiveButtons()
    {
        QFETCH(int, count);
        QFETCH(int, shown);
        MeasureWidget page;
        page.show();
        QWidget *panel = child<QWidget>(page, "nosepiece_panel");
        QVERIFY(panel->isHidden());
        QList<SObjectiveButton *> buttons;
        for (int i = 0; i < 7; ++i)
            buttons << child<SObjectiveButton>(page, QString("objective_btn%1").arg(i));
        // Only slots 0 to 2 have a magnification. With a count of nine, buttons 3 to 6 are shown
        // with the label for 0.0.
        QMap<int, qreal> data{{0, 4.0}, {1, 10.0}, {2, 40.0}};
        page.onNosepieceUiChanged(count, data, 1, true, true);
        QVERIFY(!panel->isHidden());
        for (int i = 0; i < 7; ++i) {
            // isHidden reports the button's own flag whatever the state of its parent, so the same
            // check still works in the last loop, where the panel is hidden.
            QCOMPARE(!buttons.at(i)->isHidden(), i < shown);
            // The current slot is checked even when the count is 0 and its button is hidden.
            QCOMPARE(buttons.at(i)->isChecked(), i == 1);
            QCOMPARE(buttons.at(i)->slotIndex(), i);
            if (i < shown)
                QCOMPARE(buttons.at(i)->label(), objectiveStyle(data.value(i, 0.0)).label);
        }
        // Button 2 can be clicked only if at least three buttons are shown, so the other rows skip
        // this part.
        if (shown > 2) {
            QSignalSpy clicked(&page, &MeasureWidget::signalNosepieceSlotClicked);
            QTest::mouseClick(buttons.at(2), Qt::LeftButton);
            QCOMPARE(clicked.count(), 1);
            QCOMPARE(clicked.at(0).at(0).toInt(), 2);
            // Not selectable: the buttons let clicks through.
            page.onNosepieceUiChanged(count, data, 0, false, true);
            QVERIFY(buttons.at(2)->testAttribute(Qt::WA_TransparentForMouseEvents));
            // The current slot still follows the call while clicks are let through: the check mark
            // moves from button 1 to button 0.
            QVERIFY(buttons.at(0)->isChecked());
        }
        // Hidden panel: the buttons stay as they were.
        page.onNosepieceUiChanged(1, {}, 0, true, false);
        QVERIFY(panel->isHidden());
        // The hiding call asked for one button, yet the earlier number is still in place, as the
        // count is not applied to a hidden panel.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(!buttons.at(i)->isHidden(), i < shown);

        QSignalSpy settings(&page, &MeasureWidget::signalNosepieceSettingsClicked);
        child<QAbstractButton>(page, "nosepieceSetting_tBtn")->click();
        QCOMPARE(settings.count(), 1);
    }
};

QTEST_MAIN(MeasureCalibrationTest)
#include "test_gui_measure_calibration.moc"
