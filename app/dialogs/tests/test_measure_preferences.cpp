// The measurement and drawing preferences as the measurement page and a
// view use them: the batch and other settings pages (each control reads
// and writes its drawing key), the label alias dialog, the measurement
// settings dialog (pending versus saved values, apply, cancel, the close
// prompt), the edge-snapping dialog, the common-tools dialog, the
// result-sheet dialog's layer entries and the floating panel's handle.
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include "dialogs/CommonToolSetDialog.h"
#include "dialogs/DataDisplayDialog.h"
#include "dialogs/DrawSetWidget.h"
#include "dialogs/EdgeDetectSettingsDialog.h"
#include "dialogs/GeneralSetWidget.h"
#include "dialogs/LabelAliasSettingsDialog.h"

#include <QColorDialog>
#include "dialogs/MeasureFlowPanel.h"
#include "dialogs/MeasureSetDialog.h"
#include "dialogs/OtherSetWidget.h"
#include "foundation/DrawProperty.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include "testsupport/LogCapture.h"
#include "testsupport/ModalAnswers.h"

#include <functional>

using PropertyMap = QMap<int, QVariant>;

namespace {

// Finds a descendant by both type and object name. A miss aborts the whole run through qFatal, so
// callers use the result without a null check. Where several panels contain a child of the same
// name, such as lineWidth_spinBox, the search has to start at the wanted panel and not at the
// dialog.
template <typename T = QWidget>
T *child(const QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// Reads the store and not the dialog. The map is keyed by the enum's integer value; a missing key
// gives an invalid QVariant, which toInt() turns into 0.
QVariant edgeSetting(EdgeDetectProperty p)
{
    return SettingIni::instance()->getEdgeDetectProperties().value(int(p));
}

// Takes the plain number of a drawing key, for example 663 for DrawProperty::OtherSetFloatNum, so
// that the checks pin the stored numbers as well as the enum names.
QVariant drawSetting(int number)
{
    return SettingIni::instance()->getDrawProperties().value(number);
}

// Identifies a panel by its run-time class name, the same string that the stored tool choice under
// key 673 uses. This avoids including a header for each panel class.
DrawSetWidget *panelOf(const MeasureSetDialog &dialog, const char *className)
{
    for (DrawSetWidget *panel : dialog.toolPanels()) {
        if (qstrcmp(panel->metaObject()->className(), className) == 0)
            return panel;
    }
    qFatal("no panel %s", className);
    // Not reached, since qFatal aborts; it only gives the function a return on every path.
    return nullptr;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and the settings store is shared between
// them. The page and alias tests come first and do not write to the store themselves, which leaves
// it as settingsDialogFirstOpening() needs it: without a tool choice. Moving a test that applies
// settings in front of that one breaks it.
class MeasurePreferencesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A settings file as a first start leaves it: no tool choice stored.
        QFile::remove(SettingIni::dataFolder() + QStringLiteral("/config.ini"));
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }

    void generalPageLoadsAndCollects();
    void generalPageFallbacksAndClamps();
    void generalPageControlsWriteTheirKeys();
    void generalPageSelectAll();
    void otherPageControlsWriteTheirKeys();
    void otherPageFallbacksAndSignals();
    void otherPageAliasDialog();
    void aliasDialogRows();
    void settingsDialogFirstOpening();
    void settingsDialogApplyAndCancel();
    void settingsDialogClosePrompt_data();
    void settingsDialogClosePrompt();
    void settingsDialogBatchReachesChosenTools();
    void settingsDialogContentFlagsReachEveryTool();
    void edgeDialogLoadsAndClamps_data();
    void edgeDialogLoadsAndClamps();
    void edgeDialogControlsStoreAtOnce();
    void commonToolsChoice();
    void sheetDialogKeepsLayersNamedLikeAllEntriesApart();
    void flowPanelHandleDoubleClick();
};

// A round trip through the general page: load a map, check what the controls show, collect the map
// again.
void MeasurePreferencesTest::generalPageLoadsAndCollects()
{
    GeneralSetWidget page;
    // These are all eight keys of the page. The final comparison is between whole maps, so
    // collecting a key too many or too few fails as well as a wrong value.
    const PropertyMap stored = {{669, 5},
                                {670, QColor(1, 2, 3, 128)},
                                {671, 20},
                                {672, QColor(4, 5, 6)},
                                {673, QStringList{"ArcDrawSetWidget"}},
                                {677, true},
                                {678, 2},
                                {679, true}};
    page.loadDrawProperties(stored);
    QCOMPARE(child<QSpinBox>(&page, "lineWidth_spinBox")->value(), 5);
    QCOMPARE(child<QSpinBox>(&page, "textSize_spinBox")->value(), 20);
    QCOMPARE(child<QComboBox>(&page, "paintGuideLine_combox")->currentText(), QStringLiteral("Always Show"));
    QVERIFY(child<QCheckBox>(&page, "mergeuideLine_checkBox")->isChecked());
    // The stored class name is turned into the state of a check box. With one tool out of 32
    // chosen, Select All has to stay unchecked.
    QVERIFY(child<QCheckBox>(&page, "drawArc_checkBox")->isChecked());
    QVERIFY(!child<QCheckBox>(&page, "drawLine_checkBox")->isChecked());
    QVERIFY(!child<QCheckBox>(&page, "selectAll_checkBox")->isChecked());
    // The page is never shown, so isVisible() would be false for every child; isVisibleTo() tells
    // whether the control would appear together with the page.
    QVERIFY(!child<QWidget>(&page, "referenceGuideLine_checkBox")->isVisibleTo(&page));
    // Alpha is not shown, but kept.
    QCOMPARE(child<QWidget>(&page, "lineColor_tBtn")->styleSheet(), QStringLiteral("background-color: rgb(1,2,3)"));
    QCOMPARE(page.collectDrawProperties(), stored);
}

void MeasurePreferencesTest::generalPageFallbacksAndClamps()
{
    GeneralSetWidget page;
    // An empty map exercises the fallback of every key at once.
    page.loadDrawProperties({});
    PropertyMap collected = page.collectDrawProperties();
    QCOMPARE(collected.value(669).toInt(), 1);
    QCOMPARE(collected.value(670).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(collected.value(671).toInt(), 13);
    QCOMPARE(collected.value(672).value<QColor>(), QColor(255, 0, 0));
    // A missing tool choice counts as all 32 tools. The positions are checked because the list
    // comes back in the page's fixed order.
    const QStringList all = collected.value(673).toStringList();
    QCOMPARE(all.size(), 32);
    QCOMPARE(all.first(), QStringLiteral("LineDrawSetWidget"));
    QCOMPARE(all.at(11), QStringLiteral("CircleCenterLineDrawSetWidget"));
    QCOMPARE(all.at(29), QStringLiteral("SerialNumberDrawSetWidget"));
    QCOMPARE(all.last(), QStringLiteral("RectDrawSetWidget"));
    QCOMPARE(collected.value(677).toBool(), false);
    QCOMPARE(collected.value(678).toInt(), 0);
    QCOMPARE(collected.value(679).toBool(), false);

    struct Case
    {
        const char *name;
        PropertyMap stored;
        int number;
        QVariant expected;
        bool logged;
    };
    // Two ways of handling bad input. Spin box values are moved to the nearest limit, 8 to 13 and
    // 12 to 9, without a log line. A guide mode outside 0 to 3, or one that is no number, becomes
    // 1 and is logged, whereas a missing one becomes 0 as checked above. Unknown tool names are
    // dropped and the known ones kept.
    const Case cases[] = {
        {"text size below the range", {{671, 8}}, 671, 13, false},
        {"line width above the range", {{669, 12}}, 669, 9, false},
        {"guide mode in the list", {{678, 3}}, 678, 3, false},
        {"guide mode past the list", {{678, 7}}, 678, 1, true},
        {"negative guide mode", {{678, -1}}, 678, 1, true},
        {"guide mode not a number", {{678, QStringLiteral("x")}}, 678, 1, true},
        {"unknown tool names", {{673, QStringList{"NoSuchWidget", "ArcDrawSetWidget"}}}, 673,
         QStringList{"ArcDrawSetWidget"}, false},
    };
    for (const Case &c : cases) {
        // One capture per case, so a line logged for an earlier case is not counted for a later
        // one.
        LogCapture log;
        // The page is reused across the cases, so each load also has to replace what the previous
        // case left in the controls.
        page.loadDrawProperties(c.stored);
        QCOMPARE(page.collectDrawProperties().value(c.number), c.expected);
        const bool logged = !log.lines().filter(QStringLiteral("guide-line mode")).isEmpty();
        QVERIFY2(logged == c.logged, c.name);
    }
}

// Operates one control per case and expects both a change signal and the new value under that
// control's key.
void MeasurePreferencesTest::generalPageControlsWriteTheirKeys()
{
    struct Case
    {
        const char *name;
        std::function<void(GeneralSetWidget &)> act;
        int number;
        QVariant expected;
    };
    const Case cases[] = {
        {"line width", [](GeneralSetWidget &p) { child<QSpinBox>(&p, "lineWidth_spinBox")->setValue(4); }, 669, 4},
        {"text size", [](GeneralSetWidget &p) { child<QSpinBox>(&p, "textSize_spinBox")->setValue(30); }, 671, 30},
        {"guide mode", [](GeneralSetWidget &p) { child<QComboBox>(&p, "paintGuideLine_combox")->setCurrentIndex(3); },
         678, 3},
        {"merge guide lines", [](GeneralSetWidget &p) { child<QCheckBox>(&p, "mergeuideLine_checkBox")->click(); },
         679, true},
        {"line colour",
         [](GeneralSetWidget &p) {
             // The answer is set up before the click, because the click does not return until the
             // modal colour dialog has been closed.
             answerModal(&QColorDialog::staticMetaObject, [](QWidget *w) {
                 auto *d = qobject_cast<QColorDialog *>(w);
                 QVERIFY(d);
                 d->setCurrentColor(QColor(0, 0, 255));
                 d->accept();
             });
             QTest::mouseClick(child<QToolButton>(&p, "lineColor_tBtn"), Qt::LeftButton);
         },
         670, QColor(0, 0, 255)},
        {"text colour",
         [](GeneralSetWidget &p) {
             answerModal(&QColorDialog::staticMetaObject, [](QWidget *w) {
                 auto *d = qobject_cast<QColorDialog *>(w);
                 QVERIFY(d);
                 d->setCurrentColor(QColor(0, 128, 0));
                 d->accept();
             });
             QTest::mouseClick(child<QToolButton>(&p, "textColor_tBtn"), Qt::LeftButton);
         },
         672, QColor(0, 128, 0)},
    };
    for (const Case &c : cases) {
        GeneralSetWidget page;
        // Loading comes before the spy is created, so signals caused by the load itself cannot
        // satisfy the check.
        page.loadDrawProperties({});
        QSignalSpy changed(&page, &GeneralSetWidget::signalDrawPropertyChange);
        c.act(page);
        // At least one signal is required here, not exactly one; the checks for the other settings
        // page are stricter.
        QVERIFY2(!changed.isEmpty(), c.name);
        QVERIFY2(page.collectDrawProperties().value(c.number) == c.expected, c.name);
    }

    // A cancelled colour dialog changes and reports nothing.
    GeneralSetWidget page;
    page.loadDrawProperties({{670, QColor(9, 9, 9)}});
    QSignalSpy changed(&page, &GeneralSetWidget::signalDrawPropertyChange);
    // The colour starts at a value that is not the fallback, so a cancel that reset it to red
    // would be noticed.
    answerModal(&QColorDialog::staticMetaObject, [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    QTest::mouseClick(child<QToolButton>(&page, "lineColor_tBtn"), Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(page.collectDrawProperties().value(670).value<QColor>(), QColor(9, 9, 9));
}

// Select All and the tool boxes drive each other. Clearing one tool unchecks Select All, restoring
// the last missing one checks it again, and clicking Select All sets or clears the whole list.
void MeasurePreferencesTest::generalPageSelectAll()
{
    GeneralSetWidget page;
    page.loadDrawProperties({});
    auto *all = child<QCheckBox>(&page, "selectAll_checkBox");
    auto *line = child<QCheckBox>(&page, "drawLine_checkBox");
    QSignalSpy changed(&page, &GeneralSetWidget::signalDrawPropertyChange);
    line->click();
    QVERIFY(!all->isChecked());
    // One signal for one click: Select All follows the tool box without reporting a second change.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.collectDrawProperties().value(673).toStringList().size(), 31);
    line->click();
    QVERIFY(all->isChecked());
    all->click();
    QVERIFY(!all->isChecked());
    // Nothing chosen is collected as an empty list, which is different from a missing key: that
    // would be read as all tools.
    QVERIFY(page.collectDrawProperties().value(673).toStringList().isEmpty());
    all->click();
    QCOMPARE(page.collectDrawProperties().value(673).toStringList().size(), 32);
}

void MeasurePreferencesTest::otherPageControlsWriteTheirKeys()
{
    struct Case
    {
        const char *name;
        std::function<void(OtherSetWidget &)> act;
        int number;
        QVariant expected;
    };
    // The expected values are the opposite of the fallbacks, since a click on a check box flips
    // it: antialiasing goes from true to false, hiding text while drawing from false to true.
    // Decimals start at 2, so a request for 9 stops at the upper limit 4 and still counts as a
    // change.
    const Case cases[] = {
        {"decimals", [](OtherSetWidget &p) { child<QSpinBox>(&p, "floatNum_spbox")->setValue(4); }, 663, 4},
        {"decimals clamped", [](OtherSetWidget &p) { child<QSpinBox>(&p, "floatNum_spbox")->setValue(9); }, 663, 4},
        {"cross Double(5 Pixel)",
         [](OtherSetWidget &p) {
             auto *box = child<QComboBox>(&p, "cursorCross_comboBox");
             // The entry is looked up by its caption, so the case checks which number belongs to
             // which text and not just the row number.
             box->setCurrentIndex(box->findText(QStringLiteral("Double(5 Pixel)")));
         },
         665, 4},
        {"pointer Null",
         [](OtherSetWidget &p) {
             auto *box = child<QComboBox>(&p, "cursorType_comboBox");
             box->setCurrentIndex(box->findText(QStringLiteral("Null")));
         },
         666, 2},
        {"antialiasing", [](OtherSetWidget &p) { child<QCheckBox>(&p, "antialiasing_checkBox")->click(); }, 662, false},
        {"delete prompt", [](OtherSetWidget &p) { child<QCheckBox>(&p, "displayPopup_checkBox")->click(); }, 667, false},
        {"hide text while drawing",
         [](OtherSetWidget &p) { child<QCheckBox>(&p, "hideTextOnDrawing_checkBox")->click(); }, 704, true},
        {"serial number", [](OtherSetWidget &p) { child<QCheckBox>(&p, "seriaNumber_checkBox")->click(); }, 674, false},
        {"data type", [](OtherSetWidget &p) { child<QCheckBox>(&p, "dataType_checkBox")->click(); }, 675, false},
        {"unit", [](OtherSetWidget &p) { child<QCheckBox>(&p, "unit_checkBox")->click(); }, 676, false},
    };
    for (const Case &c : cases) {
        OtherSetWidget page;
        page.loadDrawProperties({});
        QSignalSpy changed(&page, &OtherSetWidget::signalDrawPropertyChange);
        c.act(page);
        // Exactly one signal per action; a control that reported both its own change and an echo
        // of it would give 2.
        QVERIFY2(changed.count() == 1, c.name);
        QVERIFY2(page.collectDrawProperties().value(c.number) == c.expected, c.name);
    }

    // The font box is tested apart from the table because its entries depend on the fonts
    // installed on the machine.
    OtherSetWidget page;
    auto *font = child<QFontComboBox>(&page, "font_comboBox");
    QSignalSpy changed(&page, &OtherSetWidget::signalDrawPropertyChange);
    const int last = font->count() - 1;
    // Picks an index other than the current one, since choosing the same entry again would emit no
    // change.
    font->setCurrentIndex(font->currentIndex() == last ? 0 : last);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.collectDrawProperties().value(668).toString(), font->currentText());
}

void MeasurePreferencesTest::otherPageFallbacksAndSignals()
{
    OtherSetWidget page;
    auto *font = child<QFontComboBox>(&page, "font_comboBox");
    // The font is fixed first and passed in every load below. Otherwise the font box could change
    // during a load and the signal count would depend on the machine's default font.
    font->setCurrentIndex(0);
    const QVariant family = font->currentFont().family();
    page.loadDrawProperties({{662, false}, {663, 0}, {665, 3}, {668, family}, {705, QStringLiteral(" Length ")},
                             {707, QStringLiteral("   ")}});
    PropertyMap collected = page.collectDrawProperties();
    // Aliases are trimmed on the way through the page: " Length " comes back as "Length" and three
    // blanks as an empty text.
    QCOMPARE(collected.value(705).toString(), QStringLiteral("Length"));
    QCOMPARE(collected.value(707).toString(), QString());

    QSignalSpy changed(&page, &OtherSetWidget::signalDrawPropertyChange);
    // Antialiasing goes from false to true, the decimals from 0 to 2 and the cursor cross from 3
    // to 0. The other controls already stand at their fallbacks.
    page.loadDrawProperties({{668, family}});
    // Three controls differ from their fallbacks; the aliases emit nothing.
    QCOMPARE(changed.count(), 3);
    collected = page.collectDrawProperties();
    // Six keys from 662 to 668 without 664, three from 674 to 676, key 704 and the twelve aliases
    // from 705 to 716: 6 + 3 + 1 + 12 = 22.
    QCOMPARE(collected.size(), 22);
    const PropertyMap expected = {{662, true}, {663, 2},     {665, 0},     {666, 0},    {667, true},
                                  {704, false}, {674, true}, {675, true}, {676, true}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(collected.value(it.key()) == it.value(), qPrintable(QString::number(it.key())));
    for (int number = 705; number <= 716; ++number)
        QCOMPARE(collected.value(number).toString(), QString());
    QVERIFY(!collected.contains(664));
    // The same load a second time alters no control, so the count stays at 3.
    page.loadDrawProperties({{668, family}});
    QCOMPARE(changed.count(), 3);
}

// The page's alias keys and the dialog's label words are two names for the same values: 713 is
// "Angle" and 707 is "R". Each answer is set up before the button is clicked, because the click
// opens the dialog modally.
void MeasurePreferencesTest::otherPageAliasDialog()
{
    OtherSetWidget page;
    page.loadDrawProperties({{713, QStringLiteral("Ang")}});
    QSignalSpy changed(&page, &OtherSetWidget::signalDrawPropertyChange);
    auto *button = child<QPushButton>(&page, "labelAliasSettings_btn");

    answerModal(&LabelAliasSettingsDialog::staticMetaObject, [](QWidget *w) {
        auto *dialog = dynamic_cast<LabelAliasSettingsDialog *>(w);
        QVERIFY(dialog);
        // Primed with the page's aliases.
        QCOMPARE(dialog->aliases().value(QStringLiteral("Angle")), QStringLiteral("Ang"));
        child<QLineEdit>(dialog, "R_lineEdit")->setText(QStringLiteral("  Rad  "));
        dialog->reject();
    });
    button->click();
    // What was typed before the reject must reach neither the page nor its listeners.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(page.collectDrawProperties().value(707).toString(), QString());

    answerModal(&LabelAliasSettingsDialog::staticMetaObject, [](QWidget *w) {
        auto *dialog = dynamic_cast<LabelAliasSettingsDialog *>(w);
        child<QLineEdit>(dialog, "R_lineEdit")->setText(QStringLiteral("  Rad  "));
        dialog->accept();
    });
    button->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.collectDrawProperties().value(707).toString(), QStringLiteral("Rad"));
    // Accepting hands back the aliases as a whole, so an alias that was not touched has to survive
    // the exchange.
    QCOMPARE(page.collectDrawProperties().value(713).toString(), QStringLiteral("Ang"));

    // Accepted without a change still reports once.
    answerModal(&LabelAliasSettingsDialog::staticMetaObject, [](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); });
    button->click();
    QCOMPARE(changed.count(), 2);
}

void MeasurePreferencesTest::aliasDialogRows()
{
    LabelAliasSettingsDialog dialog;
    QTableWidget *table = dialog.table();
    QCOMPARE(table->rowCount(), 12);
    // These are the names shown in the first column. The alias map uses label words instead, and
    // the two can differ: "R" and "D" are keys but not shown names.
    const QStringList names = {"Len", "Dis", "Radius", "Diameter", "CLen", "Area", "Wid", "Hei",
                               "Angle", "Radian", "Eccentricity", "Center"};
    for (int r = 0; r < names.size(); ++r)
        QCOMPARE(table->item(r, 0)->text(), names.at(r));

    // Label word -> typed alias -> alias handed back (missing keys show empty).
    struct Row
    {
        const char *word;
        const char *typed;
        const char *back;
    };
    // Surrounding blanks are removed and an alias of blanks alone becomes empty, the same as one
    // that was never typed.
    const Row rows[] = {{"Len", "  Length  ", "Length"}, {"R", "Rad", "Rad"},         {"Radian", "   ", ""},
                        {"D", "", ""},                   {"Center", "Mid", "Mid"}, {"Eccentricity", "e", "e"}};
    // "Rect" is not one of the dialog's words, so it is dropped and not handed back.
    dialog.setAliases({{QStringLiteral("Area"), QStringLiteral("A")}, {QStringLiteral("Rect"), QStringLiteral("x")}});
    QCOMPARE(dialog.aliases().value(QStringLiteral("Area")), QStringLiteral("A"));
    QVERIFY(!dialog.aliases().contains(QStringLiteral("Rect")));
    QMap<QString, QString> typed;
    for (const Row &row : rows)
        typed.insert(QString::fromLatin1(row.word), QString::fromLatin1(row.typed));
    // setAliases() replaces the whole set and does not merge: "Area" had the alias "A" from the
    // call before and is empty afterwards, because this map does not name it.
    dialog.setAliases(typed);
    const QMap<QString, QString> back = dialog.aliases();
    // All twelve words are returned, although only six were passed in.
    QCOMPARE(back.size(), 12);
    for (const Row &row : rows)
        QCOMPARE(back.value(QString::fromLatin1(row.word)), QString::fromLatin1(row.back));
    QCOMPARE(back.value(QStringLiteral("Area")), QString()); // not in the second map

    child<QPushButton>(&dialog, "resetDefault_btn")->click();
    for (const QString &alias : dialog.aliases())
        QVERIFY(alias.isEmpty());
}

void MeasurePreferencesTest::settingsDialogFirstOpening()
{
    SettingIni *settings = SettingIni::instance();
    // The precondition of this test: no earlier test may have stored a tool choice, or the check
    // for a disabled Apply button would not cover a first start.
    QVERIFY(!settings->getDrawProperties().contains(673));
    MeasureSetDialog dialog;
    // The 32 tool panels fill pages 2 to 33, behind two others. The order of the pages is not that
    // of the collected tool list: the serial number panel is last here but at position 29 there.
    QCOMPARE(dialog.stack()->count(), 34);
    QCOMPARE(dialog.stack()->currentIndex(), 1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Measure Set"));
    QCOMPARE(child<QToolButton>(&dialog, "countSet_tBtn")->text(), QStringLiteral("Count Settings"));
    QCOMPARE(QString::fromLatin1(dialog.stack()->widget(2)->metaObject()->className()),
             QStringLiteral("LineDrawSetWidget"));
    QCOMPARE(QString::fromLatin1(dialog.stack()->widget(33)->metaObject()->className()),
             QStringLiteral("SerialNumberDrawSetWidget"));
    child<QToolButton>(&dialog, "arcSet_tBtn")->click();
    QCOMPARE(QString::fromLatin1(dialog.stack()->currentWidget()->metaObject()->className()),
             QStringLiteral("ArcDrawSetWidget"));
    child<QToolButton>(&dialog, "generalSet_btn")->click();
    QCOMPARE(dialog.stack()->currentWidget(), static_cast<QWidget *>(dialog.generalPage()));

    dialog.show();
    auto *apply = child<QPushButton>(&dialog, "apply_btn");
    // The missing tool choice counts as saved: nothing is pending.
    QVERIFY(!apply->isEnabled());
    QCOMPARE(dialog.savedProperties().value(673).toStringList().size(), 32);

    // A change made and taken back leaves nothing to apply.
    auto *decimals = child<QSpinBox>(&dialog, "floatNum_spbox");
    const int stored = decimals->value();
    // Picks a value that differs from the stored one and lies within the range: 3 when 4 is
    // stored, otherwise 4. Setting the current value would change nothing and leave Apply
    // disabled.
    decimals->setValue(stored == 4 ? 3 : 4);
    QVERIFY(apply->isEnabled());
    decimals->setValue(stored);
    QVERIFY(!apply->isEnabled());
    // A tool panel's change counts as well.
    DrawSetWidget *line = panelOf(dialog, "LineDrawSetWidget");
    // Searched for within the line panel, because the general page and other tool panels have a
    // spin box of the same name.
    auto *width = child<QSpinBox>(line, "lineWidth_spinBox");
    width->setValue(width->value() == 9 ? 8 : 9);
    QVERIFY(apply->isEnabled());
    // Cancel hides the dialog although a change is pending; the question about unsaved changes
    // belongs to closing the window.
    child<QPushButton>(&dialog, "cancel_btn")->click();
    QVERIFY(!dialog.isVisible());
}

void MeasurePreferencesTest::settingsDialogApplyAndCancel()
{
    SettingIni *settings = SettingIni::instance();
    // Written before the dialog and the spies exist, so this write is not counted and the start
    // value is known whatever ran before.
    settings->setDrawProperty(DrawProperty::OtherSetFloatNum, 2);
    MeasureSetDialog dialog;
    QSignalSpy applied(&dialog, &MeasureSetDialog::signalDrawChange);
    QSignalSpy stored(settings, &SettingIni::drawPropertyChanged);
    dialog.show();
    child<QSpinBox>(&dialog, "floatNum_spbox")->setValue(3);
    QCOMPARE(stored.count(), 0); // nothing is written while editing
    child<QPushButton>(&dialog, "cancel_btn")->click();
    QCOMPARE(drawSetting(663).toInt(), 2);
    QCOMPARE(applied.count(), 0);
    // Showing the dialog again loads the pages from the store, so the cancelled 3 is gone and 2 is
    // back.
    dialog.show();
    QCOMPARE(child<QSpinBox>(&dialog, "floatNum_spbox")->value(), 2);

    child<QSpinBox>(&dialog, "floatNum_spbox")->setValue(3);
    child<QPushButton>(&dialog, "apply_btn")->click();
    QCOMPARE(drawSetting(663).toInt(), 3);
    QCOMPARE(applied.count(), 1);
    QVERIFY(!child<QPushButton>(&dialog, "apply_btn")->isEnabled());
    // Applying may store other keys too, so only the signals for the decimals are counted; that
    // key has to be written once.
    int decimalsStored = 0;
    for (const QList<QVariant> &signal : qAsConst(stored))
        decimalsStored += signal.at(0).value<DrawProperty>() == DrawProperty::OtherSetFloatNum ? 1 : 0;
    QCOMPARE(decimalsStored, 1);
    // Escape hides without asking; the next opening reloads the store.
    child<QSpinBox>(&dialog, "floatNum_spbox")->setValue(1);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    dialog.show();
    QCOMPARE(child<QSpinBox>(&dialog, "floatNum_spbox")->value(), 3);
    dialog.hide();
}

void MeasurePreferencesTest::settingsDialogClosePrompt_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<int>("storedDecimals");
    QTest::addColumn<int>("applied");
    // Each row starts with 1 stored and 4 typed. Cancel and No leave 1 in the store and apply
    // nothing; Yes stores 4 and applies once. Only Cancel keeps the window open.
    QTest::newRow("cancel keeps the edits") << int(QMessageBox::Cancel) << true << 1 << 0;
    QTest::newRow("no discards them") << int(QMessageBox::No) << false << 1 << 0;
    QTest::newRow("yes stores them") << int(QMessageBox::Yes) << false << 4 << 1;
}

void MeasurePreferencesTest::settingsDialogClosePrompt()
{
    QFETCH(int, answer);
    QFETCH(bool, stillOpen);
    QFETCH(int, storedDecimals);
    QFETCH(int, applied);
    SettingIni::instance()->setDrawProperty(DrawProperty::OtherSetFloatNum, 1);
    MeasureSetDialog dialog;
    QSignalSpy changes(&dialog, &MeasureSetDialog::signalDrawChange);
    dialog.show();
    {
        // No change: closing asks nothing.
        ModalAnswers none;
        dialog.close();
        QCOMPARE(none.unexpected(), 0);
    }
    dialog.show();

    child<QSpinBox>(&dialog, "floatNum_spbox")->setValue(4);
    ModalAnswers answers;
    answers.add(QStringLiteral("You have unsaved changes. Save changes?"), [answer](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("You have unsaved changes. Save changes?"));
        // Presses the box's own button, so the dialog receives the answer the same way as from a
        // user.
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    dialog.close();
    // Runs the event loop until the prompt has been answered, so the checks below hold whether or
    // not close() waits for the box.
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(dialog.isVisible(), stillOpen);
    QCOMPARE(drawSetting(663).toInt(), storedDecimals);
    QCOMPARE(changes.count(), applied);
    if (stillOpen) {
        // The window that stayed open must still show the typed 4, not the stored 1. It is then
        // left through Cancel, which asks nothing.
        QCOMPARE(child<QSpinBox>(&dialog, "floatNum_spbox")->value(), 4);
        child<QPushButton>(&dialog, "cancel_btn")->click();
    } else {
        // The pages show the store afterwards.
        QCOMPARE(child<QSpinBox>(&dialog, "floatNum_spbox")->value(), storedDecimals);
    }
}

// The batch values of the general page are copied into the chosen tools when Apply is pressed. The
// arc panel is the chosen one; the line panel serves as the control that must not move.
void MeasurePreferencesTest::settingsDialogBatchReachesChosenTools()
{
    SettingIni *settings = SettingIni::instance();
    MeasureSetDialog dialog;
    dialog.show();
    DrawSetWidget *arc = panelOf(dialog, "ArcDrawSetWidget");
    DrawSetWidget *line = panelOf(dialog, "LineDrawSetWidget");
    const int lineWidth = line->info().width.value;
    // Has to differ from the line tool's width, or an unchanged line panel would look the same as
    // one the batch reached: 7 normally, 6 if the line is already at 7.
    const int batchWidth = lineWidth == 7 ? 6 : 7;

    // Only the arc tool chosen, a new batch width and guide mode.
    GeneralSetWidget *general = dialog.generalPage();
    // Ends with no tool chosen from either starting state. If everything was checked, one click
    // clears it; if not, the first click checks everything and the second clears it.
    child<QCheckBox>(general, "selectAll_checkBox")->click();
    if (child<QCheckBox>(general, "selectAll_checkBox")->isChecked())
        child<QCheckBox>(general, "selectAll_checkBox")->click();
    child<QCheckBox>(general, "drawArc_checkBox")->click();
    child<QSpinBox>(general, "lineWidth_spinBox")->setValue(batchWidth);
    child<QComboBox>(general, "paintGuideLine_combox")->setCurrentIndex(2);
    child<QPushButton>(&dialog, "apply_btn")->click();
    QCOMPARE(arc->info().width.value, batchWidth);
    QCOMPARE(arc->info().showPaintGuideLine.value, 2);
    // After Apply the saved copy equals the current values, so the panel no longer counts as
    // changed.
    QCOMPARE(arc->savedInfo().width.value, batchWidth);
    QCOMPARE(line->info().width.value, lineWidth);
    QCOMPARE(drawSetting(669).toInt(), batchWidth);
    QCOMPARE(drawSetting(673).toStringList(), QStringList{"ArcDrawSetWidget"});
    // The arc panel's own keys are in the store.
    const PropertyMap arcKeys = arc->drawProperties();
    QVERIFY(!arcKeys.isEmpty());
    const PropertyMap all = settings->getDrawProperties();
    for (auto it = arcKeys.cbegin(); it != arcKeys.cend(); ++it)
        QVERIFY2(all.value(it.key()) == it.value(), qPrintable(QString::number(it.key())));

    // The stored choice reordered and doubled is no change: a later apply
    // of another page leaves the tools alone.
    dialog.hide();
    // The list differs from the stored one as a list but names the same single tool, so it must be
    // compared as a set.
    settings->setDrawProperty(DrawProperty::GeneralCheckedGraphics,
                              QStringList{"ArcDrawSetWidget", "ArcDrawSetWidget"});
    dialog.show();
    auto *arcWidth = child<QSpinBox>(arc, "lineWidth_spinBox");
    // Gives the arc tool a width of its own that differs from the batch width: 2 when that is 7,
    // otherwise 3.
    arcWidth->setValue(batchWidth == 7 ? 2 : 3);
    const int own = arcWidth->value();
    child<QSpinBox>(&dialog, "floatNum_spbox")->setValue(child<QSpinBox>(&dialog, "floatNum_spbox")->value() ^ 1);
    child<QPushButton>(&dialog, "apply_btn")->click();
    // Had the doubled name counted as a new choice, Apply would have run the batch again and put
    // the batch width back over the tool's own.
    QCOMPARE(arc->info().width.value, own);
    dialog.hide();
}

// Unlike the batch values, the content flags of the other settings page go to all 32 panels. The
// test before this one leaves the arc tool alone chosen, so the loop also shows that the choice
// does not limit them.
void MeasurePreferencesTest::settingsDialogContentFlagsReachEveryTool()
{
    // Stored as true first, so that the single click below turns the flag off.
    SettingIni::instance()->setDrawProperty(DrawProperty::GeneralShowSeriaNumber, true);
    MeasureSetDialog dialog;
    dialog.show();
    child<QCheckBox>(&dialog, "seriaNumber_checkBox")->click();
    child<QPushButton>(&dialog, "apply_btn")->click();
    QCOMPARE(drawSetting(674).toBool(), false);
    QCOMPARE(dialog.toolPanels().size(), 32);
    for (DrawSetWidget *panel : dialog.toolPanels()) {
        QVERIFY2(!panel->info().showSeriaNumber.value, panel->metaObject()->className());
        // The neighbouring flag was not clicked and must still be set, so only the changed flag
        // may be passed on.
        QVERIFY2(panel->info().showDataType.value, panel->metaObject()->className());
    }
    dialog.hide();
}

void MeasurePreferencesTest::edgeDialogLoadsAndClamps_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("modeIndex");
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<int>("storedRange");
    QTest::addColumn<int>("storedGrade");
    QTest::addColumn<bool>("lineRows");
    // The first three columns are stored before the dialog opens and the rest is expected
    // afterwards. Mode numbers 2, 3 and 4 stand for rows 0, 1 and 2 of the box, and 1 is turned
    // into 2. In the last row 9 becomes mode 2, range 30 is cut to 20 and grade 0 is raised to 1.
    QTest::newRow("store default mode") << 1 << 10 << 3 << 0 << 2 << 10 << 3 << false;
    QTest::newRow("region") << 3 << 12 << 2 << 1 << 3 << 12 << 2 << false;
    QTest::newRow("line") << 4 << 5 << 5 << 2 << 4 << 5 << 5 << true;
    QTest::newRow("out of range") << 9 << 30 << 0 << 0 << 2 << 20 << 1 << false;
}

void MeasurePreferencesTest::edgeDialogLoadsAndClamps()
{
    QFETCH(int, mode);
    QFETCH(int, range);
    QFETCH(int, grade);
    QFETCH(int, modeIndex);
    QFETCH(int, storedMode);
    QFETCH(int, storedRange);
    QFETCH(int, storedGrade);
    QFETCH(bool, lineRows);
    SettingIni *settings = SettingIni::instance();
    // Written before the dialog is built, because building it is what loads the values, corrects
    // them and writes the corrected ones back, without a click from the user.
    settings->setEdgeDetectProperty(EdgeDetectProperty::Mode, mode);
    settings->setEdgeDetectProperty(EdgeDetectProperty::Range, range);
    settings->setEdgeDetectProperty(EdgeDetectProperty::ColorDiffGrade, grade);
    EdgeDetectSettingsDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edge Detection Settings"));
    QCOMPARE(dialog.modeBox()->currentIndex(), modeIndex);
    QCOMPARE(edgeSetting(EdgeDetectProperty::Mode).toInt(), storedMode);
    QCOMPARE(child<QSpinBox>(&dialog, "edgeDetectRange_spinBox")->value(), storedRange);
    QCOMPARE(edgeSetting(EdgeDetectProperty::Range).toInt(), storedRange);
    QCOMPARE(child<QSpinBox>(&dialog, "lineColorDiffGrade_spinBox")->value(), storedGrade);
    QCOMPARE(edgeSetting(EdgeDetectProperty::ColorDiffGrade).toInt(), storedGrade);
    // The controls for line detection appear in mode 4 alone, while the range slider is there in
    // all modes. isVisibleTo() is used because the dialog itself is never shown.
    for (const char *name : {"lineMinInterval_label", "lineMinInterval_horizontalSlider", "lineColorDiffGrade_spinBox",
                             "lineSpotMethod_label", "lineSpotLine_rBtn", "lineSpotEdge_rBtn"})
        QVERIFY2(child<QWidget>(&dialog, name)->isVisibleTo(&dialog) == lineRows, name);
    QVERIFY(child<QWidget>(&dialog, "edgeDetectRange_horizontalSlider")->isVisibleTo(&dialog));
}

void MeasurePreferencesTest::edgeDialogControlsStoreAtOnce()
{
    SettingIni *settings = SettingIni::instance();
    // Known start values make the first case and the two method cases real changes: mode 2 goes to
    // 4, and method 1 goes to 0 and back.
    settings->setEdgeDetectProperty(EdgeDetectProperty::Mode, 2);
    settings->setEdgeDetectProperty(EdgeDetectProperty::LineSpotMethod, 1);
    EdgeDetectSettingsDialog dialog;
    QSignalSpy modes(&dialog, &EdgeDetectSettingsDialog::edgeDetectModeChanged);
    QSignalSpy stored(settings, &SettingIni::edgeDetectPropertyChanged);

    struct Case
    {
        const char *name;
        std::function<void()> act;
        EdgeDetectProperty property;
        int expected;
    };
    // The order matters, since all cases work on one dialog: "method line" has to run before
    // "method edge", which would otherwise click the button that is already checked and store
    // nothing.
    const Case cases[] = {
        {"mode line", [&] { dialog.modeBox()->setCurrentIndex(2); }, EdgeDetectProperty::Mode, 4},
        {"range slider", [&] { child<QSlider>(&dialog, "edgeDetectRange_horizontalSlider")->setValue(15); },
         EdgeDetectProperty::Range, 15},
        {"range spin box", [&] { child<QSpinBox>(&dialog, "edgeDetectRange_spinBox")->setValue(6); },
         EdgeDetectProperty::Range, 6},
        {"interval spin box", [&] { child<QSpinBox>(&dialog, "lineMinInterval_spinBox")->setValue(7); },
         EdgeDetectProperty::MinInterval, 7},
        {"grade slider", [&] { child<QSlider>(&dialog, "lineColorDiffGrade_horizontalSlider")->setValue(5); },
         EdgeDetectProperty::ColorDiffGrade, 5},
        {"method line", [&] { child<QRadioButton>(&dialog, "lineSpotLine_rBtn")->click(); },
         EdgeDetectProperty::LineSpotMethod, 0},
        {"method edge", [&] { child<QRadioButton>(&dialog, "lineSpotEdge_rBtn")->click(); },
         EdgeDetectProperty::LineSpotMethod, 1},
    };
    for (const Case &c : cases) {
        stored.clear();
        c.act();
        QVERIFY2(edgeSetting(c.property).toInt() == c.expected, c.name);
        // Slider and spin box show the same value and follow each other, so one write per action
        // means that the echo between them does not store a second time.
        QVERIFY2(stored.count() == 1, c.name);
    }
    // Of all the cases only the first changes the mode, so the other controls must not announce
    // one.
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.at(0).at(0).value<EdgeDetectMode>(), LineSpot);

    // The checked method again stores nothing.
    stored.clear();
    child<QRadioButton>(&dialog, "lineSpotEdge_rBtn")->click();
    QCOMPARE(stored.count(), 0);

    // Reset in point mode stores the line values and keeps the mode.
    dialog.modeBox()->setCurrentIndex(0);
    // Moves the method off its reset value first; click() works although the button is hidden in
    // point mode. Reset then has something to restore in every field: range 6 to 10, interval 7 to
    // 10, grade 5 to 3 and method 0 to 1.
    child<QRadioButton>(&dialog, "lineSpotLine_rBtn")->click();
    child<QPushButton>(&dialog, "reset_btn")->click();
    QCOMPARE(edgeSetting(EdgeDetectProperty::Mode).toInt(), 2);
    QCOMPARE(edgeSetting(EdgeDetectProperty::LineSpotMethod).toInt(), 1);
    QCOMPARE(edgeSetting(EdgeDetectProperty::Range).toInt(), 10);
    QCOMPARE(edgeSetting(EdgeDetectProperty::MinInterval).toInt(), 10);
    QCOMPARE(edgeSetting(EdgeDetectProperty::ColorDiffGrade).toInt(), 3);
}

// The map goes from a toolbar button to the stem of a tool name. The dialog turns the stems into
// checked boxes and reports later clicks as a list of stems.
void MeasurePreferencesTest::commonToolsChoice()
{
    CommonToolSetDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Common Tool Set"));
    QCOMPARE(child<QWidget>(&dialog, "drawFourPointParLine_btn1")->toolTip(), QStringLiteral("Four-Point Parallel Lines"));
    QSignalSpy sent(&dialog, &CommonToolSetDialog::sendCommonBtn);
    // Plain buttons serve as map keys only; their texts and order play no part.
    QPushButton a, b, c, d, e, f, g;
    dialog.setCommonToolMap({{&a, "drawArc"}, {&b, "drawLine"}, {&c, "drawPos"}, {&d, "drawCount"},
                             {&e, "drawPoly"}, {&f, "drawRect"}, {&g, "drawVer"}});
    // Filling the dialog from outside is not a user's choice and must not be sent back.
    QCOMPARE(sent.count(), 0);
    int disabled = 0;
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        disabled += box->isEnabled() ? 0 : 1;
    // Seven chosen tools leave 25 boxes disabled, which keeps an eighth from being chosen. The
    // next map chooses fewer, and so the line box can be clicked again.
    QCOMPARE(disabled, 25);
    // The result follows the dialog's own order and not that of the map: the line tool comes first
    // although it belongs to the second button.
    QCOMPARE(dialog.checkedTools(), (QStringList{"drawLine", "drawVer", "drawRect", "drawPoly", "drawArc",
                                                 "drawPos", "drawCount"}));

    // Twice the same stem, an unknown stem and empty buttons.
    dialog.setCommonToolMap({{&a, "drawCount"}, {&b, "drawCount"}, {&c, "drawNothing"}, {&d, ""}});
    // Four buttons give one tool: the repeated stem counts once, and the unknown and the empty one
    // are left out.
    QCOMPARE(dialog.checkedTools(), QStringList{"drawCount"});
    child<QCheckBox>(&dialog, "drawLine_checkBox")->click();
    // Each click sends the complete list in the dialog's order, so the line tool stands before the
    // count tool that was chosen earlier.
    QCOMPARE(sent.last().at(0).toStringList(), (QStringList{"drawLine", "drawCount"}));
    child<QCheckBox>(&dialog, "drawLine_checkBox")->click();
    child<QCheckBox>(&dialog, "drawCount_checkBox")->click();
    // Removing the last tool still sends a signal, with an empty list.
    QCOMPARE(sent.last().at(0).toStringList(), QStringList());
}

// Two layers have the same names as the keys that the statistics map uses for its two collective
// entries. Index 0 of the box is all items, 1 is all layers, and the real layers start at 2, so
// the layer called "AllItem" has to be told apart by its place and not by its name.
void MeasurePreferencesTest::sheetDialogKeepsLayersNamedLikeAllEntriesApart()
{
    DataDisplayDialog dialog;
    auto *layers = child<QComboBox>(&dialog, "layer_comBobox");
    auto *total = child<QCheckBox>(&dialog, "statisticsTotal_checkBox");
    auto *mean = child<QCheckBox>(&dialog, "statisticsMean_checkBox");
    const QStringList names = {"AllItem", "L1", "AllLayer"};

    // OK on the layer named "AllItem" leaves the all-items choice alone.
    dialog.setLayerChoices(names);
    layers->setCurrentIndex(2);
    total->setChecked(true);
    child<QPushButton>(&dialog, "OK_btn")->click();
    // In the inner map 0 is the total and 1 the mean. The key "AllItem" stands for the collective
    // entry, so the choice just confirmed for the layer of that name must not appear there.
    QCOMPARE(dialog.layerStatistics().value("AllItem").value(0), false);

    // Re-opened, the layer shows its own choice, the all-items entry its own.
    dialog.setLayerChoices(names);
    QCOMPARE(layers->currentIndex(), 2);
    QVERIFY(total->isChecked());
    layers->setCurrentIndex(0);
    // Switching the entry loads that entry's own choice into the check boxes; the total set for
    // the layer must not remain ticked.
    QVERIFY(!total->isChecked());

    // OK on "All Layer" gives L1 the choice and the all-entries keep theirs.
    layers->setCurrentIndex(1);
    mean->setChecked(true);
    child<QPushButton>(&dialog, "OK_btn")->click();
    const auto statistics = dialog.layerStatistics();
    QCOMPARE(statistics.value("L1").value(1), true);
    // Choosing for all layers sets the mean for L1 and for the collective "AllLayer" entry, while
    // the all-items entry keeps both of its values at false.
    QCOMPARE(statistics.value("AllLayer").value(1), true);
    QCOMPARE(statistics.value("AllItem").value(1), false);
    QCOMPARE(statistics.value("AllItem").value(0), false);
}

void MeasurePreferencesTest::flowPanelHandleDoubleClick()
{
    QWidget owner;
    owner.resize(800, 600);
    MeasureFlowPanel panel(&owner);
    owner.show();
    // The handle's geometry is only meaningful once the window has been laid out, and the click
    // position below is taken from it.
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QSignalSpy moved(&panel, &MeasureFlowPanel::signalChangePos);
    QWidget *handle = child<QWidget>(&panel, "setLocation_btn");
    // The event goes to the panel with a position inside the handle, so it is the panel that has
    // to compare the position with the handle's rectangle.
    QTest::mouseDClick(&panel, Qt::LeftButton, {}, handle->geometry().center());
    QCOMPARE(moved.count(), 1);
    // A point near the panel's corner lies outside the handle, so the count stays at 1.
    QTest::mouseDClick(&panel, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(handle->toolTip(), QStringLiteral("Position"));
}

// Builds the main function with a QApplication and runs the slots. The moc include after it is
// needed because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(MeasurePreferencesTest)
#include "test_measure_preferences.moc"
