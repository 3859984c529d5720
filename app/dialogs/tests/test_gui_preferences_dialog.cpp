// The preferences dialog on its own: its pages and texts, change marks and
// the Apply button, OK / Apply / Cancel and the three answers of the
// unsaved-changes question, key capture and shared keys, the page-edit
// options and the camera record, the watermark and miscellaneous pages
// writing exactly the edited settings.
#include "dialogs/BasicSettings.h"
#include "dialogs/HotkeysPage.h"
#include "dialogs/PageEditPage.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The default type lets a test ask about the enabled or hidden state of a widget without naming
// its class, so one loop can cover check boxes and radio buttons together.
template <typename T = QWidget> T *child(const QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// QDialogButtonBox::button() returns null for a button the box does not have. The tests use the
// result at once, so they rely on OK, Apply and Cancel being present.
QPushButton *button(BasicSettings &d, QDialogButtonBox::StandardButton which)
{
    return d.buttonBox()->button(which);
}

// Reads the shared store and not the dialog, which is how the tests tell a saved value from one
// that is merely shown. A missing key gives an invalid QVariant, which reads as false, 0 or empty
// text.
QVariant stored(WatermarkProperty p) { return SettingIni::instance()->getWatermarkProperties().value(int(p)); }

// The store hands base properties out through a reference argument, so v stays invalid if nothing
// is filled in.
QVariant storedBase(BaseProperty p)
{
    QVariant v;
    SettingIni::instance()->getBaseProperty(p, v);
    return v;
}

QVariant storedOption(DisplayOptionProperty p)
{
    return SettingIni::instance()->getDisplayOptionProperties().value(int(p));
}

// The cast relies on the rows of the hotkey table and the ShortcutProperty values having the same
// order. Row 0, for example, is ShortcutProperty::Snap.
QString storedShortcut(int row)
{
    QVariant v;
    SettingIni::instance()->getShortcutProperty(ShortcutProperty(row), v);
    return v.toString();
}

// The position in this list is the row number: index 4 is F5 and index 9 is Ctrl+Z, the key of
// Undo. init() stores these keys and the Reset button must produce the same ones, so a new or
// moved row needs a change here as well.
const QStringList DefaultKeys = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "Ctrl+Z", "Ctrl+Y"};

} // namespace

// Each test builds its own BasicSettings over the one SettingIni instance, so stored values
// outlive the dialog and reach the next test. init() puts back the keys, the wheel and the style.
// Other values are set by a test before it builds its dialog, or put back at its end.
class PreferencesDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void pagesAndTexts();
    void okWithoutEditsSavesNothing();
    void applyKeepsOpenAndRestartIsAnnouncedOnClose();
    void cancelReloadsOnlyTheEditedPages();
    void closeWithEditsAsks_data();
    void closeWithEditsAsks();
    void keyCapture_data();
    void keyCapture();
    void sharedKeysAreMarkedAndRefused();
    void resetThenCancelBringsBackStoredKeys();
    void navigationBarFallback_data();
    void navigationBarFallback();
    void conciseEditSwitchesToCustom();
    void acquisitionModuleAndItsFeatures();
    void cameraRecordEnablesControlsAndFixesTheWheel();
    void watermarkWritesOnlyEditedKeys();
    void watermarkColourPickedOrCancelled();
    void miscWritesFilterAndCloseBehaviour();
    void windowAtTheTopIsMovedDown();
    void languageSwitchKeepsSelections();
};

void PreferencesDialogTest::initTestCase()
{
    // The tests compare visible texts with English strings, so the language is loaded before the
    // first dialog is built.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

// QtTest calls this before each test function and again before each row of a data-driven one, so a
// row cannot see the keys stored by the row before it.
void PreferencesDialogTest::init()
{
    SettingIni *store = SettingIni::instance();
    for (int row = 0; row < DefaultKeys.size(); ++row)
        store->setShortcutProperty(ShortcutProperty(row), DefaultKeys[row]);
    store->setKeyBindProperty(KeyBindProperty::MouseWheel, 0);
    // conciseEditSwitchesToCustom leaves the style at Custom, so it has to be set again here.
    store->changeUIStyle(UIStyle::Professional);
}

void PreferencesDialogTest::pagesAndTexts()
{
    BasicSettings d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Preferences"));
    const QStringList names = {"Appearance", "Page Edit", "Hotkeys", "Watermark", "Misc"};
    // Matched with names by index: row 3 is "Watermark" in the list and must bring up
    // watermark_widget in the stack.
    const char *const pages[] = {"appearance_widget", "pageEdit_widget", "hotkeys_widget", "watermark_widget",
                                 "misc_widget"};
    auto *stack = child<QStackedWidget>(&d, "stackedWidget");
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(d.pageList()->item(row)->text(), names[row]);
        d.pageList()->setCurrentRow(row);
        QCOMPARE(stack->currentWidget()->objectName(), QLatin1String(pages[row]));
    }
    QVERIFY(!button(d, QDialogButtonBox::Apply)->isEnabled());
    // isHidden() is asked because this dialog is never shown. isVisible() would be false here for
    // every child, hidden or not.
    QVERIFY(child(&d, "videoAntiAliasing_comboBox")->isHidden());
    QCOMPARE(child<QComboBox>(&d, "videoScaleFiltering_comboBox")->itemText(4), QStringLiteral("Area"));
    QCOMPARE(child<QRadioButton>(&d, "navigationBarTop_radioButton")->text(), QStringLiteral("Top"));
    QCOMPARE(child<QCheckBox>(&d, "WB_cBox")->text(), QStringLiteral("White Balance"));
    auto *table = child<QTableWidget>(&d, "hotkey_tWid");
    // One row for each entry of DefaultKeys. Row 9 below is Undo, which matches Ctrl+Z at index 9
    // there.
    QCOMPARE(table->rowCount(), 11);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Hotkey"));
    QCOMPARE(table->item(9, 0)->text(), QStringLiteral("Undo"));
    QCOMPARE(child<QComboBox>(&d, "watermarkCustomTextLoc_comboBox")->itemText(3), QStringLiteral("Bottom Right"));
}

void PreferencesDialogTest::okWithoutEditsSavesNothing()
{
    BasicSettings d;
    d.show();
    // One spy for each of the five pages. The counts are summed at the end, so a single signal
    // from any page fails the test.
    QSignalSpy hotkeys(&d, &BasicSettings::hotkeySettingsChanged);
    QSignalSpy watermark(&d, &BasicSettings::watermarkSettingsChanged);
    QSignalSpy misc(&d, &BasicSettings::miscSettingsChanged);
    QSignalSpy pageEdit(&d, &BasicSettings::pageEditSettingsChanged);
    QSignalSpy appearance(&d, &BasicSettings::appearanceSettingsChanged);
    button(d, QDialogButtonBox::Ok)->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(hotkeys.count() + watermark.count() + misc.count() + pageEdit.count() + appearance.count(), 0);
}

void PreferencesDialogTest::applyKeepsOpenAndRestartIsAnnouncedOnClose()
{
    // Style 0 is stored before the dialog is built, so that choosing index 1 below is a real
    // change. Selecting the index a combo box already has emits no change signal.
    SettingIni::instance()->setBaseProperty(BaseProperty::InterfaceStyleProperty, 0);
    BasicSettings d;
    d.show();
    QSignalSpy appearance(&d, &BasicSettings::appearanceSettingsChanged);
    QSignalSpy restart(&d, &BasicSettings::needRestartToTakeEffect);
    child<QComboBox>(&d, "style_comboBox")->setCurrentIndex(1);
    QVERIFY(d.isPageChanged(BasicSettings::Appearance));
    QVERIFY(button(d, QDialogButtonBox::Apply)->isEnabled());
    button(d, QDialogButtonBox::Apply)->click();
    QCOMPARE(storedBase(BaseProperty::InterfaceStyleProperty).toInt(), 1);
    QCOMPARE(appearance.count(), 1);
    QVERIFY(d.isVisible());
    QVERIFY(!button(d, QDialogButtonBox::Apply)->isEnabled());
    // Apply has saved the style and reported the page, but the restart notice is held back until
    // the dialog closes.
    QCOMPARE(restart.count(), 0);

    ModalAnswers answers; // nothing may be asked
    d.close();
    QVERIFY(!d.isVisible());
    QCOMPARE(restart.count(), 1);
    QCOMPARE(answers.unexpected(), 0);
    // A second round of opening and closing must not announce the restart again: the count stays
    // at 1.
    d.show();
    d.close();
    QCOMPARE(restart.count(), 1);
    // init() does not touch the base properties, so the style is put back here for the tests that
    // follow.
    SettingIni::instance()->setBaseProperty(BaseProperty::InterfaceStyleProperty, 0);
}

void PreferencesDialogTest::cancelReloadsOnlyTheEditedPages()
{
    // Both options are stored before the dialog is built, which makes the two edits below real
    // changes: the report box goes from on to off, the date box from off to on.
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionReportModule, true);
    SettingIni::instance()->setWatermarkProperty(WatermarkProperty::EnableDate, false);
    BasicSettings d;
    d.show();
    QSignalSpy pageEdit(&d, &BasicSettings::pageEditSettingsChanged);
    auto *report = child<QCheckBox>(&d, "reportModule_cBox");
    auto *date = child<QCheckBox>(&d, "watermarkDate_checkBox");
    report->setChecked(false);
    date->setChecked(true);
    // A hotkeys field changed behind the dialog's back stays as it is: that page was not edited.
    QSignalBlocker quiet(d.hotkeysPage()->keyField(0));
    // The blocker holds back the field's textChanged signal, so the hotkeys page gets no mark.
    // With a mark, Cancel would reload the page and the stored F1 would replace F12.
    d.hotkeysPage()->keyField(0)->setText(QStringLiteral("F12"));
    button(d, QDialogButtonBox::Cancel)->click();
    QVERIFY(!d.isVisible());
    QVERIFY(report->isChecked());
    QVERIFY(!date->isChecked());
    QCOMPARE(d.hotkeysPage()->keyField(0)->text(), QStringLiteral("F12"));
    QCOMPARE(storedOption(DisplayOptionProperty::EnableOptionReportModule).toBool(), true);
    QCOMPARE(stored(WatermarkProperty::EnableDate).toBool(), false);
    QCOMPARE(pageEdit.count(), 0);
    // Edited widgets carry their mark in the dynamic property "changed". Reloading a page has to
    // clear it, or the next edit check would still count the widget.
    QVERIFY(!report->property("changed").toBool());
    QVERIFY(!button(d, QDialogButtonBox::Apply)->isEnabled());
}

// storedText is what the store holds after closing, shownText what the field still displays. They
// differ in the last row: Cancel saves nothing, so the store stays empty, but the typed "mark"
// remains in the field.
void PreferencesDialogTest::closeWithEditsAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<QString>("shownText");
    QTest::newRow("Yes saves") << "&Yes" << true << "mark" << "mark";
    QTest::newRow("No discards") << "&No" << true << "" << "";
    QTest::newRow("Cancel keeps editing") << "Cancel" << false << "" << "mark";
}

void PreferencesDialogTest::closeWithEditsAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(QString, storedText);
    QFETCH(QString, shownText);
    // An empty text is the starting point, so "mark" is an edit and a discarded edit shows as an
    // empty field again.
    SettingIni::instance()->setWatermarkProperty(WatermarkProperty::CustomText, QString());
    BasicSettings d;
    d.show();
    auto *text = child<QLineEdit>(&d, "watermarkCustomText_lineEdit");
    text->setText(QStringLiteral("mark"));
    ModalAnswers answers;
    // The answer is queued before close(), because the question comes up during that call. The
    // text of the button to press comes from the data row, mnemonic sign included.
    answers.add(QStringLiteral("unsaved changes"), ModalAnswers::press(answer));
    QSignalSpy watermark(&d, &BasicSettings::watermarkSettingsChanged);
    d.close();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(d.isVisible(), !closed);
    QCOMPARE(stored(WatermarkProperty::CustomText).toString(), storedText);
    QCOMPARE(text->text(), shownText);
    // The expected count follows from the row: one signal when something was stored, as with Yes,
    // and none for No or Cancel.
    QCOMPARE(watermark.count(), storedText.isEmpty() ? 0 : 1);
    QCOMPARE(d.isPageChanged(BasicSettings::Watermark), !closed);
}

void PreferencesDialogTest::keyCapture_data()
{
    // Key and modifiers travel as plain int and are cast back in keyCapture(), which spares the
    // columns any enum type.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "F5";
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << "Ctrl+Shift+S";
    // The symbol already implies Shift, so Shift is dropped from the text. With a letter it stays,
    // as in the Ctrl+Shift+S row above.
    QTest::newRow("Shift with !") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "!";
    QTest::newRow("Shift with @") << int(Qt::Key_At) << int(Qt::ShiftModifier) << "@";
    // The keypad modifier is dropped too, so a keypad digit gives the same text as the one in the
    // main row.
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5";
    QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier) << "Alt+X";
    QTest::newRow("Escape clears") << int(Qt::Key_Escape) << 0 << "";
    QTest::newRow("Backspace clears") << int(Qt::Key_Backspace) << 0 << "";
    // A modifier pressed alone is no complete key. It empties the field, and the F1 stored by
    // init() does not stay.
    QTest::newRow("Shift alone clears") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "";
    QTest::newRow("Ctrl alone clears") << int(Qt::Key_Control) << int(Qt::ControlModifier) << "";
}

void PreferencesDialogTest::keyCapture()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    BasicSettings d;
    d.show();
    // The Hotkeys page must be the current one first, as a field on a hidden page of the stack
    // cannot take the focus.
    d.pageList()->setCurrentRow(BasicSettings::Hotkeys);
    QApplication::setActiveWindow(&d);
    QLineEdit *field = d.hotkeysPage()->keyField(0);
    field->setFocus();
    // Focus arrives through window events and may come late, hence the waiting form of the check.
    // The key must not be sent before it, since a field without focus ignores keys.
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(field->text(), text);
    // Each row ends with a text other than the F1 the field started with, so the page must be
    // marked even where the key just cleared the field.
    QVERIFY(d.isPageChanged(BasicSettings::Hotkeys));
    // Another field without focus takes no key.
    QTest::keyClick(d.hotkeysPage()->keyField(1), Qt::Key_F11);
    // keyClick() hands the event straight to the widget, focused or not. That F2 is still there
    // shows that the field itself turned the key away.
    QCOMPARE(d.hotkeysPage()->keyField(1)->text(), QStringLiteral("F2"));
}

void PreferencesDialogTest::sharedKeysAreMarkedAndRefused()
{
    BasicSettings d;
    d.show();
    HotkeysPage *page = d.hotkeysPage();
    QSignalSpy hotkeys(&d, &BasicSettings::hotkeySettingsChanged);
    // A marker is expected on both rows of the pair, though row 0 alone was edited.
    page->keyField(0)->setText(QStringLiteral("F5")); // row 4 is F5 already
    QVERIFY(page->isSharedMarkerShown(0));
    QVERIFY(page->isSharedMarkerShown(4));
    QVERIFY(!page->isSharedMarkerShown(1));

    // OK and Apply must both refuse. A fresh ModalAnswers in each round makes the pending count
    // speak for that round alone.
    for (QDialogButtonBox::StandardButton which : {QDialogButtonBox::Ok, QDialogButtonBox::Apply}) {
        ModalAnswers answers;
        answers.add(QStringLiteral("Warning"), [](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box && box->text() == translated("id_hotkey_repeat"));
            box->accept();
        });
        button(d, which)->click();
        QCOMPARE(answers.pending(), 0);
        // Even OK leaves the dialog open here, so the user can correct the keys.
        QVERIFY(d.isVisible());
        // The check for shared keys has to come before any write: the store still has F1 for row
        // 0, no signal went out, and the page keeps its mark.
        QCOMPARE(storedShortcut(0), QStringLiteral("F1"));
        QCOMPARE(hotkeys.count(), 0);
        QVERIFY(d.isPageChanged(BasicSettings::Hotkeys));
    }

    page->keyField(4)->setText(QStringLiteral("F6"));
    // Row 0 loses its marker although it was not touched. Changing row 4 must therefore update the
    // row it used to share F5 with as well as the one it now shares F6 with.
    QVERIFY(!page->isSharedMarkerShown(0));
    QVERIFY(page->isSharedMarkerShown(4)); // now beside row 5
    QVERIFY(page->isSharedMarkerShown(5));
    page->keyField(4)->setText(QString()); // an empty key is never shared
    QVERIFY(!page->isSharedMarkerShown(4));

    // Three rows with one key: changing one leaves the two others marked.
    page->keyField(1)->setText(QStringLiteral("Ctrl+Z"));
    // Row 9 holds Ctrl+Z from the defaults, so rows 1, 2 and 9 now share it. Once row 1 leaves,
    // rows 2 and 9 are still a pair.
    page->keyField(2)->setText(QStringLiteral("Ctrl+Z"));
    page->keyField(1)->setText(QStringLiteral("F2"));
    QVERIFY(!page->isSharedMarkerShown(1));
    QVERIFY(page->isSharedMarkerShown(2));
    QVERIFY(page->isSharedMarkerShown(9));
    // With F3 back in row 2 no key is shared any more. Otherwise the OK below would be refused
    // like the two earlier attempts.
    page->keyField(2)->setText(QStringLiteral("F3"));

    button(d, QDialogButtonBox::Ok)->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(hotkeys.count(), 1);
    QCOMPARE(storedShortcut(0), QStringLiteral("F5"));
    // The emptied key is written as empty text. It does not fall back to the default F5.
    QCOMPARE(storedShortcut(4), QString());
}

void PreferencesDialogTest::resetThenCancelBringsBackStoredKeys()
{
    // Snap is row 0, so the first field must start with Ctrl+P and not with the default F1.
    SettingIni::instance()->setShortcutProperty(ShortcutProperty::Snap, QStringLiteral("Ctrl+P"));
    // A stored wheel value of 3 shows as the "none" choice. The reset below has to leave it alone.
    SettingIni::instance()->setKeyBindProperty(KeyBindProperty::MouseWheel, 3);
    BasicSettings d;
    d.show();
    HotkeysPage *page = d.hotkeysPage();
    QCOMPARE(page->keyField(0)->text(), QStringLiteral("Ctrl+P"));
    QVERIFY(child<QRadioButton>(&d, "none_rBtn")->isChecked());
    child<QPushButton>(&d, "hotkeyReset_btn")->click();
    QCOMPARE(page->hotkeyTexts(), DefaultKeys);
    QVERIFY(button(d, QDialogButtonBox::Apply)->isEnabled());
    QVERIFY(child<QRadioButton>(&d, "none_rBtn")->isChecked()); // the wheel is not reset
    // Reset fills in the fields and marks the page but writes nothing, which is why Cancel can
    // bring Ctrl+P back.
    QCOMPARE(storedShortcut(0), QStringLiteral("Ctrl+P"));
    button(d, QDialogButtonBox::Cancel)->click();
    QCOMPARE(page->keyField(0)->text(), QStringLiteral("Ctrl+P"));

    // Apply after an edit writes the whole page, the wheel included.
    d.show();
    // The same dialog is used again after Cancel. The wheel is the only edit, from 3 to 0, and the
    // untouched key in row 0 must come through the write of the whole page unchanged.
    child<QRadioButton>(&d, "zoomVideoWindow_rBtn")->setChecked(true);
    button(d, QDialogButtonBox::Apply)->click();
    QVariant wheel;
    SettingIni::instance()->getKeyBindProperty(KeyBindProperty::MouseWheel, wheel);
    QCOMPARE(wheel.toInt(), 0);
    QCOMPARE(storedShortcut(0), QStringLiteral("Ctrl+P"));
}

void PreferencesDialogTest::navigationBarFallback_data()
{
    // The column is a QVariant so that the last row can store a text in place of a number.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("checked");
    QTest::newRow("0 left") << QVariant(0) << "navigationBarLeft_radioButton";
    QTest::newRow("1 bottom") << QVariant(1) << "navigationBarBottom_radioButton";
    QTest::newRow("2 top") << QVariant(2) << "navigationBarTop_radioButton";
    QTest::newRow("3 top") << QVariant(3) << "navigationBarTop_radioButton";
    QTest::newRow("-1 top") << QVariant(-1) << "navigationBarTop_radioButton";
    // QVariant turns text that is no number into 0, and 0 alone would mean left. Expecting top
    // here means the failed conversion has to be noticed and not taken for a valid position.
    QTest::newRow("text top") << QVariant(QStringLiteral("side")) << "navigationBarTop_radioButton";
}

void PreferencesDialogTest::navigationBarFallback()
{
    QFETCH(QVariant, value);
    QFETCH(QString, checked);
    // Stored before the dialog is built, because the radio button is chosen while the page loads
    // its values.
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableLabelPagePos, value);
    BasicSettings d;
    // findChild() is called directly as the name comes from the data row as a QString, while
    // child() takes a C string.
    QVERIFY(d.findChild<QRadioButton *>(checked)->isChecked());
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableLabelPagePos, 2);
}

void PreferencesDialogTest::conciseEditSwitchesToCustom()
{
    SettingIni *store = SettingIni::instance();
    // The style has to change before the dialog is built, so that the boxes load the concise set
    // of options.
    store->changeUIStyle(UIStyle::Concise);
    BasicSettings d;
    d.show();
    auto *histogram = child<QCheckBox>(&d, "histogram_cBox");
    QVERIFY(!histogram->isChecked()); // concise hides the histogram
    // Moving the navigation bar alone keeps the style.
    child<QRadioButton>(&d, "navigationBarLeft_radioButton")->setChecked(true);
    button(d, QDialogButtonBox::Apply)->click();
    // The position of the bar was saved as 0 (left), yet the style is still Concise, so this
    // option does not count as a departure from the style.
    QCOMPARE(store->getUIStyle(), UIStyle::Concise);
    QCOMPARE(storedOption(DisplayOptionProperty::EnableLabelPagePos).toInt(), 0);

    histogram->setChecked(true);
    button(d, QDialogButtonBox::Ok)->click();
    // Changing a single box moves the style to Custom. The options that were not edited must then
    // take their concise values, or the view would jump to some other set.
    QCOMPARE(store->getUIStyle(), UIStyle::Custom);
    QCOMPARE(storedOption(DisplayOptionProperty::EnableOptionHistogram).toBool(), true);
    QCOMPARE(storedOption(DisplayOptionProperty::EnableOptionNosepiece).toBool(), false); // concise value copied
    store->setDisplayOptionProperty(DisplayOptionProperty::EnableLabelPagePos, 2);
}

void PreferencesDialogTest::acquisitionModuleAndItsFeatures()
{
    BasicSettings d;
    d.show();
    // The page must be current and its events processed before the clicks below, because their
    // positions use the laid-out height of the boxes.
    d.pageList()->setCurrentRow(BasicSettings::PageEdit);
    QApplication::processEvents();
    auto *module = child<QCheckBox>(&d, "acquireModule_cBox");
    const char *const features[] = {"stitching_cBox", "EDF_cBox", "colorComposite_cBox", "count_cBox"};
    QVERIFY(module->isChecked());
    // The click goes 6 pixels in from the left edge, at half the height, to land on the check
    // mark. QCheckBox reacts over its mark and text, and the centre of a wide widget can lie
    // beyond both.
    QTest::mouseClick(module, Qt::LeftButton, {}, QPoint(6, module->height() / 2));
    QVERIFY(!module->isChecked());
    // Switching the module off takes its four features with it, in the boxes at once and in the
    // store after Apply.
    for (const char *f : features)
        QVERIFY2(!child<QCheckBox>(&d, f)->isChecked(), f);
    button(d, QDialogButtonBox::Apply)->click();
    using P = DisplayOptionProperty;
    for (P p : {P::EnableOptionAcquisitionModule, P::EnableOptionStitching, P::EnableOptionExtendedDepthOfField,
                P::EnableOptionColorComposite, P::EnableOptionCount})
        QCOMPARE(storedOption(p).toBool(), false);

    auto *count = child<QCheckBox>(&d, "count_cBox");
    QTest::mouseClick(count, Qt::LeftButton, {}, QPoint(6, count->height() / 2));
    // The link works upwards too: ticking one feature switches the module on again. It does not
    // bring back the others, so stitching stays off here and in the store.
    QVERIFY(module->isChecked());
    QVERIFY(!child<QCheckBox>(&d, "stitching_cBox")->isChecked());
    button(d, QDialogButtonBox::Ok)->click();
    QCOMPARE(storedOption(P::EnableOptionAcquisitionModule).toBool(), true);
    QCOMPARE(storedOption(P::EnableOptionCount).toBool(), true);
    QCOMPARE(storedOption(P::EnableOptionStitching).toBool(), false);
    // The five options are switched on again, as this test began by expecting the module to be on.
    for (P p : {P::EnableOptionAcquisitionModule, P::EnableOptionStitching, P::EnableOptionExtendedDepthOfField,
                P::EnableOptionColorComposite, P::EnableOptionCount})
        SettingIni::instance()->setDisplayOptionProperty(p, true);
}

void PreferencesDialogTest::cameraRecordEnablesControlsAndFixesTheWheel()
{
    // Wheel value 2 is chosen because it depends on the camera: the record sent below lacks zoom,
    // which forces the dialog to replace it.
    SettingIni::instance()->setKeyBindProperty(KeyBindProperty::MouseWheel, 2); // adjust zoom
    BasicSettings d;
    d.show();
    const char *const cameraBoxes[] = {"nosepiece_cBox", "focus_cBox", "zoom_cBox", "exposure_cBox", "WB_cBox",
                                       "BlackB_cBox", "Led_cBox", "ROI_cBox", "histogram_cBox", "FFC_cBox",
                                       "rotate_cBox", "Hue_cBox", "saturation_cBox", "contrast_cBox",
                                       "sharpness_cBox", "gamma_cBox", "gammaCurve_cBox", "DRC_cBox",
                                       "colorMode_cBox", "PLF_cBox", "flip_cBox", "defog_cBox", "CAC_cBox",
                                       "LDCI_cBox", "negative_cBox", "scene_cBox", "shaEnhance_cBox",
                                       "contrastEnhancement_cBox"};
    // Guards the list itself: dropping a name from the array by mistake fails here instead of
    // quietly shortening the loops.
    QCOMPARE(int(std::size(cameraBoxes)), 28);
    // Until a camera record arrives, all 28 camera boxes are disabled. The widgets in the next
    // loop do not depend on a camera and must be usable from the start.
    for (const char *name : cameraBoxes)
        QVERIFY2(!child(&d, name)->isEnabled(), name);
    for (const char *name : {"acquireModule_cBox", "reportModule_cBox", "advCamSettings_cBox",
                             "navigationBarLeft_radioButton"})
        QVERIFY2(child(&d, name)->isEnabled(), name);

    auto *focusBox = child<QCheckBox>(&d, "focus_cBox");
    // Remembered because a camera record may change whether a box is enabled, but not whether it
    // is ticked.
    const bool focusChecked = focusBox->isChecked();
    // Three features are reported as supported. Zoom is left out on purpose, for the checks on its
    // box and on the wheel.
    CameraInfo info;
    info.focus.value.supported = true;
    info.cacLevel.supported = true; // either flag enables the CAC box
    info.nosepieceSupported = true;
    QSignalSpy hotkeys(&d, &BasicSettings::hotkeySettingsChanged);
    d.onRecvCameraAllInfo(info);
    QVERIFY(focusBox->isEnabled());
    QCOMPARE(focusBox->isChecked(), focusChecked);
    QVERIFY(child(&d, "CAC_cBox")->isEnabled());
    QVERIFY(child(&d, "nosepiece_cBox")->isEnabled());
    QVERIFY(!child(&d, "zoom_cBox")->isEnabled());
    // The wheel adjusted the zoom, which this camera lacks.
    QVERIFY(child<QRadioButton>(&d, "zoomVideoWindow_rBtn")->isChecked());
    // The zoom choice is hidden altogether, while the focus choice stays because focus was
    // reported as supported.
    QVERIFY(child(&d, "adjustZoomValue_rBtn")->isHidden());
    QVERIFY(!child(&d, "adjustFocusValue_rBtn")->isHidden());
    QVariant wheel;
    SettingIni::instance()->getKeyBindProperty(KeyBindProperty::MouseWheel, wheel);
    // The wheel goes from 2 to 0 in the store without Apply or OK being pressed. The change is
    // also signalled once, and the Hotkeys page is marked as edited.
    QCOMPARE(wheel.toInt(), 0);
    QCOMPARE(hotkeys.count(), 1);
    QVERIFY(d.isPageChanged(BasicSettings::Hotkeys));

    // A box the camera disables keeps its mark; OK does not write it.
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionFocus, true);
    // A default CameraInfo reports no focus support, so the box that was just enabled is disabled
    // again before OK.
    d.onRecvCameraAllInfo(CameraInfo());
    QVERIFY(!focusBox->isEnabled());
    button(d, QDialogButtonBox::Ok)->click();
    QCOMPARE(storedOption(DisplayOptionProperty::EnableOptionFocus).toBool(), true);
}

void PreferencesDialogTest::watermarkWritesOnlyEditedKeys()
{
    SettingIni *store = SettingIni::instance();
    store->setWatermarkProperty(WatermarkProperty::MagnificationPosition, 2);
    store->setWatermarkProperty(WatermarkProperty::Position, 9); // no such corner
    store->setWatermarkProperty(WatermarkProperty::DateFormatIndex, 1);
    BasicSettings d;
    d.show();
    // Stored values that fit no entry are handled in two ways: date format 1 leaves its box
    // without a selection (-1), and corner 9 shows the first corner (0). Neither may count as an
    // edit.
    QCOMPARE(child<QComboBox>(&d, "watermarkDate_comboBox")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(&d, "watermarkLoc_comboBox")->currentIndex(), 0);
    // This spy sits on the store and not on the dialog, so it sees each property written and can
    // prove that the others were left alone.
    QSignalSpy written(store, &SettingIni::watermarkPropertyChanged);
    QSignalSpy watermark(&d, &BasicSettings::watermarkSettingsChanged);
    child<QComboBox>(&d, "watermarkMagnificationLoc_comboBox")->setCurrentIndex(3); // bottom right
    button(d, QDialogButtonBox::Apply)->click();
    // One edit, one write. The first argument is the key and the second its value, here the new
    // corner 3.
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.at(0).at(0).value<WatermarkProperty>(), WatermarkProperty::MagnificationPosition);
    QCOMPARE(written.at(0).at(1).toInt(), 3);
    QCOMPARE(watermark.count(), 1);
    // The box showed corner 0 for the unknown 9. Had the page written all its fields, the 9 would
    // have been replaced.
    QCOMPARE(stored(WatermarkProperty::Position).toInt(), 9);

    // A custom text is stored even with its switch off.
    child<QCheckBox>(&d, "watermarkCustomText_cBox")->setChecked(false);
    child<QLineEdit>(&d, "watermarkCustomText_lineEdit")->setText(QStringLiteral("Lab 3"));
    button(d, QDialogButtonBox::Ok)->click();
    QCOMPARE(stored(WatermarkProperty::CustomText).toString(), QStringLiteral("Lab 3"));
    // The two odd values are replaced, since the store would carry them into the next tests.
    store->setWatermarkProperty(WatermarkProperty::Position, 0);
    store->setWatermarkProperty(WatermarkProperty::DateFormatIndex, 0);
}

void PreferencesDialogTest::watermarkColourPickedOrCancelled()
{
    SettingIni *store = SettingIni::instance();
    store->setWatermarkProperty(WatermarkProperty::ResolutionColor, QColor(255, 0, 0));
    // A text that names no colour makes an invalid QColor, which the button shows as black,
    // rgb(0,0,0).
    store->setWatermarkProperty(WatermarkProperty::TextColor, QStringLiteral("not a colour"));
    BasicSettings d;
    d.show();
    auto *text = child<QToolButton>(&d, "watermarkColor_tBtn");
    QCOMPARE(text->styleSheet(), QStringLiteral("background-color: rgb(0,0,0)"));
    auto *res = child<QToolButton>(&d, "watermarkResColor_tBtn");
    QCOMPARE(res->styleSheet(), QStringLiteral("background-color: rgb(255,0,0)"));

    // Cancelled: marked all the same, but nothing new is written.
    QSignalSpy written(store, &SettingIni::watermarkPropertyChanged);
    // The reply must be set up before click(), because the colour dialog opens during the click.
    // The cast can be static, as the meta object given here already selects the dialog by its
    // class.
    answerModal(&QColorDialog::staticMetaObject, [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    res->click();
    QVERIFY(button(d, QDialogButtonBox::Apply)->isEnabled());
    button(d, QDialogButtonBox::Apply)->click();
    // The page was marked, so Apply was enabled and ran, but a cancelled pick leaves no new colour
    // to store.
    QCOMPARE(written.count(), 0);

    answerModal(&QColorDialog::staticMetaObject, [](QWidget *w) {
        auto *dialog = static_cast<QColorDialog *>(w);
        dialog->setCurrentColor(QColor(0, 128, 255));
        dialog->accept();
    });
    res->click();
    // The button takes the new colour as soon as the dialog is accepted, before anything is saved.
    QCOMPARE(res->styleSheet(), QStringLiteral("background-color: rgb(0,128,255)"));
    button(d, QDialogButtonBox::Ok)->click();
    // Just the picked colour is written. The other button displays black for its unreadable value,
    // but that black must not reach the store, as the last check shows.
    QCOMPARE(written.count(), 1);
    QCOMPARE(stored(WatermarkProperty::ResolutionColor).value<QColor>(), QColor(0, 128, 255));
    QCOMPARE(stored(WatermarkProperty::TextColor).toString(), QStringLiteral("not a colour"));
    store->setWatermarkProperty(WatermarkProperty::TextColor, QColor(255, 0, 0));
}

void PreferencesDialogTest::miscWritesFilterAndCloseBehaviour()
{
    SettingIni *store = SettingIni::instance();
    // A filter number without an entry leaves the box on its first item. Seven cannot be confused
    // with an index chosen later in the test.
    store->setBaseProperty(BaseProperty::VideoScaleMode, 7); // no such filter
    store->setBaseProperty(BaseProperty::MinimizeTray, false);
    store->setBaseProperty(BaseProperty::VideoAntiAliasingMode, 0);
    BasicSettings d;
    d.show();
    auto *filter = child<QComboBox>(&d, "videoScaleFiltering_comboBox");
    QCOMPARE(filter->currentIndex(), 0); // unchanged from the first item
    QVERIFY(child<QRadioButton>(&d, "closeSoftware_rBtn")->isChecked());

    // The close prompt storing the answer: shown, not an edit.
    store->setBaseProperty(BaseProperty::MinimizeTray, true);
    // The open dialog follows a change made directly in the store. It must not mark the page while
    // doing so, or Apply would be enabled with nothing edited by the user.
    QVERIFY(child<QRadioButton>(&d, "minimizeTray_rBtn")->isChecked());
    QVERIFY(!button(d, QDialogButtonBox::Apply)->isEnabled());

    // Created after the direct write above, so that it records what OK writes and nothing earlier.
    QSignalSpy base(store, &SettingIni::basePropertyChanged);
    filter->setCurrentIndex(3); // Lanczos
    child<QRadioButton>(&d, "closeSoftware_rBtn")->click();
    button(d, QDialogButtonBox::Ok)->click();
    QList<int> keys;
    for (const QList<QVariant> &call : base)
        keys << int(call.at(0).value<BaseProperty>());
    // The whole list is compared, so a third key, a repeated one or the same two in another order
    // would fail.
    QCOMPARE(keys, (QList<int>{18, 21}));
    QCOMPARE(storedBase(BaseProperty::VideoScaleMode).toInt(), 3);
    QCOMPARE(storedBase(BaseProperty::MinimizeTray).toBool(), false);
}

void PreferencesDialogTest::windowAtTheTopIsMovedDown()
{
    BasicSettings d;
    // The window is placed above the top edge before it is shown, and showing it corrects y from
    // -5 to 2. The horizontal position is not part of the correction and stays at 40.
    d.move(40, -5);
    d.show();
    QCOMPARE(d.pos().y(), 2);
    QCOMPARE(d.pos().x(), 40);
}

void PreferencesDialogTest::languageSwitchKeepsSelections()
{
    BasicSettings d;
    auto *corner = child<QComboBox>(&d, "watermarkResLoc_comboBox");
    // The corner and the report box are changed but not applied. A language switch that reloaded
    // the pages from the store would lose both.
    corner->setCurrentIndex(2);
    auto *report = child<QCheckBox>(&d, "reportModule_cBox");
    report->setChecked(!report->isChecked());
    const bool reportChecked = report->isChecked();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang_xx.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The small language covers six ids, one for each kind of text checked below: window title,
    // page list, check box, combo box, table heading and table cell. Ids left out of it serve the
    // fallback check.
    file.write(R"(<translations lang="xx">
  <item id="id_preferences" tr="Einstellungen" />
  <item id="id_watermark" tr="Wasserzeichen" />
  <item id="id_report_module" tr="Berichte" />
  <item id="id_tRight" tr="Oben rechts" />
  <item id="id_command" tr="Befehl" />
  <item id="id_undo" tr="Rueckgaengig" />
</translations>)");
    // QFile buffers its writes, so the file has to be closed before loadXml() reads it by its
    // path.
    file.close();
    QVERIFY(TranslationManager::instance()->loadXml(path));
    d.retranslateTexts();
    // English is loaded again before the comparisons, because a failing QCOMPARE leaves the
    // function at once and later tests would run in the wrong language. The dialog keeps the texts
    // it was given by retranslateTexts().
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));

    QCOMPARE(d.windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(d.pageList()->item(3)->text(), QStringLiteral("Wasserzeichen"));
    QCOMPARE(report->text(), QStringLiteral("Berichte"));
    QCOMPARE(corner->itemText(2), QStringLiteral("Oben rechts"));
    QCOMPARE(child<QTableWidget>(&d, "hotkey_tWid")->horizontalHeaderItem(0)->text(), QStringLiteral("Befehl"));
    QCOMPARE(child<QTableWidget>(&d, "hotkey_tWid")->item(9, 0)->text(), QStringLiteral("Rueckgaengig"));
    // An id the language lacks shows as itself.
    QCOMPARE(child<QComboBox>(&d, "videoAntiAliasing_comboBox")->itemText(1), QStringLiteral("id_MSAA"));
    // The texts of the entries were replaced while the selection stayed at 2. Filling the box anew
    // would have to restore the index to pass this.
    QCOMPARE(corner->currentIndex(), 2);
    QCOMPARE(report->isChecked(), reportChecked);
    // In row 9 the command name was translated, but the key beside it is data and must not change.
    QCOMPARE(d.hotkeysPage()->keyField(9)->text(), QStringLiteral("Ctrl+Z"));
}

// QTEST_MAIN supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT
// is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(PreferencesDialogTest)
#include "test_gui_preferences_dialog.moc"
