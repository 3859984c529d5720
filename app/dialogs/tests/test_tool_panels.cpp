// The tool property panels: which controls each tool's panel shows, the
// settings read with its defaults for absent keys, each control writing
// its own key, revert, the label rule, the guide-segment geometry and the
// path builders.
#include <QtTest>

#include "dialogs/ArrowTypeWidget.h"
#include "dialogs/DrawGraphicsWidget.h"
#include "dialogs/LineStyleCombobox.h"
#include "dialogs/QArrowTypeCombobox.h"
#include "dialogs/QPenWidget.h"
#include "dialogs/ToolDrawSetWidgets.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

#include <QCheckBox>
#include <QLabel>
#include <QColorDialog>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <memory>

namespace {

// Controls every panel shows.
const QStringList Common = {
    "show_label",        "lineSet_label",          "lineColor_label",        "lineColor_tBtn",
    "lineWidth_label",   "lineWidth_spinBox",      "lineType_label",         "lineStyle_lineStylecomboBox",
    "textSet_label",     "textColor_label",        "textColor_tBtn",         "textSize_label",
    "textWidth_spinBox", "bold_btn",               "italics_btn",            "underline_btn",
    "textBackground_checkBox", "textBackgroundColor_tBtn", "border_checkBox", "borderStyle_lineStylecomboBox",
};
// Expected on top of Common when a row's fill flag is set. panelControls also expects the whole
// drawSet4_widget row to be visible for exactly those tools.
const QStringList Fill = {"fill_label",         "fillColor_label",     "fillColor_tBtn",
                          "transparency_label", "transparency_slider", "transparencyVal_label"};
// Only draw types 4, 6 and 7 get these. ThreePointLineDrawSetWidget (5) shares their three check
// boxes but has no arrow or guide-line controls.
const QStringList StraightLineExtras = {"showArrow_checkBox",        "arrowType_label",
                                        "arrowType_arrowTypeComboBox", "auxiliaryLineLength_label",
                                        "auxiliaryLineLength_comboBox", "paintGuideLine_label",
                                        "paintGuideLine_comboBox"};

// "Length Area" -> the show check boxes; names with an underscore stay.
QStringList boxes(const QString &words)
{
    // boxes("Length cumulative_checkBox") gives "showLength_checkBox" and "cumulative_checkBox".
    // Words must match the object names letter for letter, so SeriaNumber keeps its spelling here.
    QStringList names;
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        names << (word.contains(QLatin1Char('_')) ? word : QStringLiteral("show%1_checkBox").arg(word));
    return names;
}

// The controls of the panel's rows that are shown.
QStringList shownControls(DrawSetWidget *panel)
{
    QStringList names;
    // findChildren descends through the whole tree, so it also returns the inner parts of
    // composite widgets, such as a spin box's line edit. The test on the parent's name below keeps
    // only direct children of the drawSet rows.
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        QWidget *row = w->parentWidget();
        // isVisibleTo answers whether the control would appear if the panel were shown, so panels
        // that were never shown can be inspected. isVisible would be false for all of their
        // controls.
        if (row && row->objectName().startsWith(QLatin1String("drawSet")) && w->isVisibleTo(panel))
            names << w->objectName();
    }
    // Children come back in creation order, so both this list and the expected one are sorted
    // before they are compared.
    names.sort();
    return names;
}

// The panel's property map by key text.
QMap<QString, QVariant> byKey(DrawSetWidget *panel)
{
    QMap<QString, QVariant> map;
    const QMap<int, QVariant> numbers = panel->drawProperties();
    // drawProperties is keyed by the number of a DrawProperty. Turning it into the settings key
    // text lets the tests compare against names such as "LineWidth" and makes failures readable.
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        map.insert(SettingIni::drawKey(DrawProperty(it.key())), it.value());
    return map;
}

// The factory hands back a raw pointer, and the smart pointer deletes the panel when the test row
// ends, including when a failed check returns early.
std::unique_ptr<DrawSetWidget> panelFor(int drawType)
{
    return std::unique_ptr<DrawSetWidget>(createToolPanel(drawType));
}

} // namespace

// Exercises the tool panels against one shared settings store and one shared translation table,
// both prepared in initTestCase. Qt Test runs the slots in declaration order, and that order
// matters: absentKeysReadDefaults needs LineWidth to be missing still, while
// derivedPanelKeepsItsKeys later stores 6 under it. Slots ending in _data supply the rows for the
// slot of the same name. The panel tests mostly go one way: build a panel, act on a control or
// record, then compare the property map that byKey returns.
class TestToolPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void freshRecord();
    void panelBeforeSetUp();
    void captionsTranslated();
    void panelControls_data();
    void panelControls();
    void absentKeysReadDefaults();
    void controlWritesItsKey_data();
    void controlWritesItsKey();
    void cancelledColourChangesNothing();
    void derivedPanelKeepsItsKeys();
    void labelRule_data();
    void labelRule();
    void guideSegment();
    void pathBuilders();
};

void TestToolPanels::initTestCase()
{
    // A failed check in initTestCase stops Qt Test from running the other slots, so a missing
    // language resource shows up once here and not as many caption mismatches.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // Keys that a stored file may lack: removed before the first read.
    QSettings file(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
    // absentKeysReadDefaults depends on these two removals: it expects width 9 and guide mode 1,
    // which must come from the defaults and not from values left by an earlier run.
    file.remove(QStringLiteral("draw/LineWidth"));
    file.remove(QStringLiteral("draw/LineShowPaintGuideLine"));
    // This text is not a colour name Qt can parse. absentKeysReadDefaults expects the text colour
    // read from it to be invalid, not replaced by some default colour.
    file.setValue(QStringLiteral("draw/LineTextColor"), QStringLiteral("no colour"));
    file.sync();
}

void TestToolPanels::freshRecord()
{
    DrawGraphicsInfo info;
    // A record that no panel has filled has every option off and no visible groups.
    for (int option = 0; option < DrawGraphicsInfo::OptionCount; ++option)
        QVERIFY(!info.isEnabled(option));
    QVERIFY(info.groupVisible.isEmpty());
    // These are the record's own initial values, not the defaults for absent keys. Width is 1 here
    // but reads as 9 when LineWidth is missing, and the guide mode is 0 here but reads as 1.
    QCOMPARE(info.width.value, 1);
    QCOMPARE(info.textSize.value, 13);
    QCOMPARE(info.pointShape.value, 2);
    QCOMPARE(info.showPaintGuideLine.value, 0);
    QCOMPARE(info.fillColor.value, QColor(255, 0, 0, 255));
}

// Built but not set up: only the preview container is shown, nothing is
// written.
void TestToolPanels::panelBeforeSetUp()
{
    // The base class is used directly, so nothing tool-specific takes part: initSetWidgets creates
    // the controls but no tool has chosen which rows to show.
    DrawSetWidget panel;
    panel.initSetWidgets();
    QVERIFY(panel.findChild<QWidget *>(QStringLiteral("drawGraphics_widget"))->isVisibleTo(&panel));
    for (const char *row : {"drawSet1_widget", "drawSet2_widget", "drawSet3_widget", "drawSet4_widget"})
        QVERIFY(!panel.findChild<QWidget *>(QLatin1String(row))->isVisibleTo(&panel));
    QVERIFY(panel.drawProperties().isEmpty());
    QCOMPARE(panel.minimumWidth(), 750);
    // The lower bound equals the fresh record's text size of 13. A size used in a test must lie
    // within 13 to 72, because QSpinBox clamps anything outside its range; 31 and 40 do.
    QCOMPARE(panel.findChild<QSpinBox *>(QStringLiteral("textWidth_spinBox"))->minimum(), 13);
    QCOMPARE(panel.findChild<QSpinBox *>(QStringLiteral("textWidth_spinBox"))->maximum(), 72);
    QCOMPARE(panel.findChild<QComboBox *>(QStringLiteral("auxiliaryLineLength_comboBox"))->count(), 10);
    QVERIFY(panel.findChild<QPushButton *>(QStringLiteral("italics_btn"))->isCheckable());
}

void TestToolPanels::captionsTranslated()
{
    LineDrawSetWidget panel;
    auto *line = panel.findChild<QLabel *>(QStringLiteral("lineSet_label"));
    QCOMPARE(line->text(), QStringLiteral("Line:")); // source text until retranslated
    // Construction leaves the source texts in place. Only this call brings in the table loaded in
    // initTestCase, which is why the caption is checked both before and after it.
    panel.retranslateTexts();
    TranslationManager *texts = TranslationManager::instance();
    // The colon is added to the translated word by the panel, so the translation entry itself has
    // to come without one.
    QCOMPARE(line->text(), texts->translate(QStringLiteral("id_line_upper")) + QLatin1Char(':'));
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("show_label"))->text(),
             texts->translate(QStringLiteral("id_show")));
    auto *guide = panel.findChild<QComboBox *>(QStringLiteral("paintGuideLine_comboBox"));
    // The entry's index is also the stored setting: index 0 is the hidden mode, and the "guide
    // mode" row of controlWritesItsKey selects index 2 and expects 2 to be written.
    QCOMPARE(guide->itemText(0), texts->translate(QStringLiteral("id_hide")));
    QCOMPARE(panel.findChild<QComboBox *>(QStringLiteral("auxiliaryLineLength_comboBox"))->itemText(1),
             QStringLiteral("1/2"));
}

void TestToolPanels::panelControls_data()
{
    // className serves twice: it is checked against the created object, and the settings prefix is
    // cut from it. adds and fill extend Common, and removes takes names out again.
    QTest::addColumn<int>("drawType");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("adds");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QStringList>("removes");
    const QStringList none;
    // The lists below are named because several tools share them. A list that only one tool uses
    // is written straight into its row.
    const QStringList straight = boxes("Length SeriaNumber DataType") + StraightLineExtras;
    const QStringList ver = boxes("Length Distance SeriaNumber DataType ReferenceGuideLine");
    const QStringList circle = boxes("Radius Diameter Perimeter Area Center SeriaNumber DataType");
    const QStringList twoCircles = boxes("Radius Perimeter Area Distance SeriaNumber DataType");
    const QStringList rect = boxes("Width Height Perimeter Area Center SeriaNumber DataType");
    const QStringList concentric = boxes("Radius Perimeter Area Center SeriaNumber DataType");
    const QStringList ellipse = boxes("Diameter Perimeter Area Eccentricity SeriaNumber DataType");
    const QStringList angle = boxes("Angle SeriaNumber DataType");
    // Lets the table be written as plain aggregates. The loop at the end turns each entry into a
    // test row named after the class.
    struct Row
    {
        int type;
        const char *name;
        QStringList adds;
        bool fill;
        QStringList removes;
    };
    // The numbers are the draw types given to createToolPanel. They are not contiguous: 28, 34 and
    // 37 to 47 have no row. Only the last two tools before 48 remove common controls: the position
    // panel has no line type, and the serial number panel has no line width either.
    const Row rows[] = {
        {4, "LineDrawSetWidget", straight, false, none},
        {5, "ThreePointLineDrawSetWidget", boxes("Length SeriaNumber DataType"), false, none},
        {6, "HLineDrawSetWidget", straight, false, none},
        {7, "VLineDrawSetWidget", straight, false, none},
        {8, "AnyLineDrawSetWidget", boxes("Length Area stackedClosingLength_checkBox SeriaNumber DataType"), false,
         none},
        {9, "ParLineDrawSetWidget", boxes("Length Distance SeriaNumber DataType"), false, none},
        {10, "FourPointParLineDrawSetWidget", boxes("Distance SeriaNumber DataType ReferenceGuideLine"), false, none},
        {11, "AnyParLineDrawSetWidget", ver + boxes("cumulative_checkBox"), false, none},
        {12, "VerLineDrawSetWidget", ver, false, none},
        {13, "FourPointVerLineDrawSetWidget", boxes("Length SeriaNumber DataType ReferenceGuideLine"), false, none},
        {14, "AnyVerLineDrawSetWidget", ver, false, none},
        {15, "FourAngleDrawSetWidget", angle, false, none},
        {16, "ThreeAngleDrawSetWidget", angle, false, none},
        {17, "RectDrawSetWidget", rect, true, none},
        {18, "ThreePointRectDrawSetWidget", rect, true, none},
        {19, "ArcDrawSetWidget", boxes("Radian Radius Perimeter SeriaNumber DataType"), true, none},
        {20, "CircleDrawSetWidget", circle, true, none},
        {21, "RadiusCircleDrawSetWidget", circle, true, none},
        {22, "DiameterCircleDrawSetWidget", circle, true, none},
        {23, "TwoPointEllipseDrawSetWidget", ellipse, true, none},
        {24, "ThreePointEllipseDrawSetWidget", ellipse, true, none},
        {25, "FivePointEllipseDrawSetWidget", ellipse, true, none},
        {26, "PolyDrawSetWidget", boxes("Perimeter Area SeriaNumber DataType"), true, none},
        {27, "LineCircleDrawSetWidget", boxes("Length Radius Perimeter Area Center SeriaNumber DataType"), true, none},
        {29, "TwoCircleDrawSetWidget", twoCircles, true, none},
        {30, "CircleCenterLineDrawSetWidget",
         boxes("Length Radius Perimeter Area Distance Center SeriaNumber DataType ReferenceGuideLine"), true, none},
        {31, "FourPointTwoCircleDrawSetWidget", twoCircles, true, none},
        {32, "FourPointConcentricCircleDrawSetWidget",
         boxes("Radius Perimeter Area Distance Center SeriaNumber DataType"), true, none},
        {33, "CenterRadiusConcentricCircleDrawSetWidget", concentric, true, none},
        {35, "PositionDrawSetWidget", boxes("Position"), false, {"lineType_label", "lineStyle_lineStylecomboBox"}},
        {36, "SerialNumberDrawSetWidget", boxes("SeriaNumber"), false,
         {"lineType_label", "lineStyle_lineStylecomboBox", "lineWidth_label", "lineWidth_spinBox"}},
        {48, "AnyPointConcentricCircleDrawSetWidget", concentric, true, none},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.type << QString::fromLatin1(row.name) << row.adds << row.fill << row.removes;
}

// Each tool's panel shows exactly its controls; what it hides it neither
// reads nor writes.
void TestToolPanels::panelControls()
{
    QFETCH(int, drawType);
    QFETCH(QString, className);
    QFETCH(QStringList, adds);
    QFETCH(bool, fill);
    QFETCH(QStringList, removes);
    auto panel = panelFor(drawType);
    // Stops the row if the factory returned null, since everything after this dereferences the
    // panel.
    QVERIFY(panel);
    // The meta-object gives the most derived class that declares Q_OBJECT, so a panel class
    // lacking the macro would report its base class and fail here.
    QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), className);
    QStringList expected = Common + adds + (fill ? Fill : QStringList());
    for (const QString &name : removes)
        expected.removeAll(name);
    expected.sort();
    QCOMPARE(shownControls(panel.get()), expected);
    // shownControls reports controls, not their containers, so an empty fill row left visible
    // would pass the list comparison. It is therefore checked separately.
    QCOMPARE(panel->findChild<QWidget *>(QStringLiteral("drawSet4_widget"))->isVisibleTo(panel.get()), fill);

    // Cuts the 13 characters of "DrawSetWidget" off the end: "CircleDrawSetWidget" leaves
    // "Circle", the prefix of keys such as "CircleColor".
    const QString tool = className.chopped(int(strlen("DrawSetWidget")));
    const QMap<QString, QVariant> keys = byKey(panel.get());
    // Five tools keep their underline under a key spelled their own way.
    const QStringList ownSpelling = {"Arc", "FourAngle", "ThreeAngle", "Position", "SerialNumber"};
    // With tool "Circle" the key is "CircleTextUnderline"; with "Arc" it is "ArcTextUnderArc".
    // Stored files are addressed by these exact texts, so the two forms are not interchangeable.
    QVERIFY(keys.contains(ownSpelling.contains(tool) ? tool + QStringLiteral("TextUnder") + tool
                                                     : tool + QStringLiteral("TextUnderline")));
    QVERIFY(keys.contains(tool + QStringLiteral("Color")));
    for (const QString &key : keys.keys())
        QVERIFY2(key.startsWith(tool), qPrintable(key));
    // A removed control must take its key with it. For the position panel the Style key is absent
    // but the Width key is present; for the serial number panel both are absent.
    QCOMPARE(keys.contains(tool + QStringLiteral("Style")), !removes.contains(QStringLiteral("lineType_label")));
    QCOMPARE(keys.contains(tool + QStringLiteral("Width")), !removes.contains(QStringLiteral("lineWidth_label")));
    // The key and its check box have different names: ShowAuxiliaryLine belongs to
    // showReferenceGuideLine_checkBox.
    QCOMPARE(keys.contains(tool + QStringLiteral("ShowAuxiliaryLine")),
             adds.contains(QStringLiteral("showReferenceGuideLine_checkBox")));
}

void TestToolPanels::absentKeysReadDefaults()
{
    // The record is checked with no set-up call in between, so constructing the tool panel must
    // already have read the settings.
    LineDrawSetWidget panel;
    QCOMPARE(panel.info().width.value, 9);
    // Record and control are checked as a pair, because a default that reached only one of them
    // would leave the panel showing a value it does not hold.
    QCOMPARE(panel.findChild<QSpinBox *>(QStringLiteral("lineWidth_spinBox"))->value(), 9);
    QCOMPARE(panel.info().showPaintGuideLine.value, 1);
    QCOMPARE(panel.findChild<QComboBox *>(QStringLiteral("paintGuideLine_comboBox"))->currentIndex(), 1);
    QVERIFY(!panel.info().textColor.value.isValid());
    QCOMPARE(panel.findChild<QToolButton *>(QStringLiteral("textBackgroundColor_tBtn"))->styleSheet(),
             QStringLiteral("background-color: rgb(255,0,0)"));
    // Stored keys are read as stored.
    SettingIni::instance()->setDrawProperty(DrawProperty::LineTextSize, 31);
    // The panel is already built, so the new value arrives only because setupPanel reads the
    // settings again. It also renews the accepted record, hence the same 31 from savedInfo.
    panel.setupPanel();
    QCOMPARE(panel.info().textSize.value, 31);
    QCOMPARE(panel.savedInfo().textSize.value, 31);
    QCOMPARE(byKey(&panel).value(QStringLiteral("LineTextSize")).toInt(), 31);
}

void TestToolPanels::controlWritesItsKey_data()
{
    QTest::addColumn<int>("drawType");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    // Clicked controls have no input, so they carry an invalid QVariant and the expected value is
    // the toggled one. This relies on the starting state: length begins on and ends false, the
    // arrow begins off and ends true.
    QTest::newRow("length box") << 4 << "showLength_checkBox" << QVariant() << "LineShowLength" << QVariant(false);
    QTest::newRow("arrow box") << 4 << "showArrow_checkBox" << QVariant() << "LineShowArrow" << QVariant(true);
    QTest::newRow("bold") << 4 << "bold_btn" << QVariant() << "LineTextBold" << QVariant(true);
    QTest::newRow("underline") << 20 << "underline_btn" << QVariant() << "CircleTextUnderline" << QVariant(true);
    QTest::newRow("arc underline") << 19 << "underline_btn" << QVariant() << "ArcTextUnderArc" << QVariant(true);
    // The input must differ from the panel's current value. QSpinBox emits no change signal when
    // set to the value it already has, and the test would then count no signal.
    QTest::newRow("width") << 4 << "lineWidth_spinBox" << QVariant(4) << "LineWidth" << QVariant(4);
    QTest::newRow("text size") << 20 << "textWidth_spinBox" << QVariant(40) << "CircleTextSize" << QVariant(40);
    QTest::newRow("guide mode") << 4 << "paintGuideLine_comboBox" << QVariant(2) << "LineShowPaintGuideLine"
                                << QVariant(2);
    QTest::newRow("guide length") << 4 << "auxiliaryLineLength_comboBox" << QVariant(3)
                                  << "LineAuxiliaryLineLength" << QVariant(3);
    // The input is a list position, the expected value is what gets stored, and for line styles
    // the two differ by one: position 2 stores 3, and in the border row position 3 stores 4.
    QTest::newRow("line style") << 4 << "lineStyle_lineStylecomboBox" << QVariant(2) << "LineStyle" << QVariant(3);
    QTest::newRow("border style") << 20 << "borderStyle_lineStylecomboBox" << QVariant(3) << "CircleTextBorderStyle"
                                  << QVariant(4);
    // End points have a mapping of their own: position 2 stores 4, so the stored number can't be
    // used as a list position.
    QTest::newRow("end points") << 4 << "arrowType_arrowTypeComboBox" << QVariant(2) << "LinePointShape"
                                << QVariant(4);
    QTest::newRow("transparency") << 20 << "transparency_slider" << QVariant(128) << "CircleFillTransparency"
                                  << QVariant(128);
    QTest::newRow("line colour") << 4 << "lineColor_tBtn" << QVariant(QColor(0, 0, 255)) << "LineColor"
                                 << QVariant(QColor(0, 0, 255));
    QTest::newRow("fill colour") << 20 << "fillColor_tBtn" << QVariant(QColor(0, 128, 0)) << "CircleFillColor"
                                 << QVariant(QColor(0, 128, 0));
}

// A user edit changes exactly its own key, refreshes the preview once and
// leaves the accepted record alone; revert brings everything back.
void TestToolPanels::controlWritesItsKey()
{
    QFETCH(int, drawType);
    QFETCH(QString, control);
    QFETCH(QVariant, input);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    auto panel = panelFor(drawType);
    panel->show();
    // The test sends real mouse events and checks isVisible, so the panel has to be on screen,
    // unlike in panelControls.
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    const QMap<QString, QVariant> before = byKey(panel.get());
    QVERIFY(before.contains(key));
    // Created after the panel has been set up and shown, so that signals from loading do not count
    // towards the single one expected below.
    QSignalSpy changed(panel.get(), &DrawSetWidget::signalDrawPropertyChange);
    QWidget *w = panel->findChild<QWidget *>(control);
    QVERIFY(w && w->isVisible());

    // One branch per kind of control. The two custom combo types are tried before the plain
    // QComboBox, so that they are always driven through their own lists.
    if (auto *box = qobject_cast<QCheckBox *>(w)) {
        QTest::mouseClick(box, Qt::LeftButton);
    } else if (auto *button = qobject_cast<QToolButton *>(w)) {
        // The answer is arranged before the click because the click opens a modal dialog. The
        // input is captured by value, and a failed check inside the lambda returns from the lambda
        // only, not from the test.
        answerModal(&QColorDialog::staticMetaObject, [input](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->currentColor(), QColor(Qt::white)); // always opens at white
            dialog->setCurrentColor(input.value<QColor>());
            dialog->accept();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        const QColor c = input.value<QColor>();
        // The button shows the chosen colour through its style sheet: blue gives
        // "background-color: rgb(0,0,255)". Alpha has no place in this text.
        QCOMPARE(button->styleSheet(), QStringLiteral("background-color: rgb(%1,%2,%3)")
                                           .arg(c.red()).arg(c.green()).arg(c.blue()));
    } else if (auto *push = qobject_cast<QPushButton *>(w)) {
        QTest::mouseClick(push, Qt::LeftButton);
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        spin->setValue(input.toInt());
    } else if (auto *slider = qobject_cast<QSlider *>(w)) {
        slider->setValue(input.toInt());
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("transparencyVal_label"))->text(), input.toString());
    } else if (auto *styles = qobject_cast<LineStyleCombobox *>(w)) {
        // The entries are widgets placed on list items, so the event goes to the item's widget.
        // The press alone must make the choice; no release is sent.
        QTest::mousePress(styles->list()->itemWidget(styles->list()->item(input.toInt())), Qt::LeftButton);
    } else if (auto *shapes = qobject_cast<QArrowTypeCombobox *>(w)) {
        QTest::mousePress(shapes->list()->itemWidget(shapes->list()->item(input.toInt())), Qt::LeftButton);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        combo->setCurrentIndex(input.toInt());
    }

    // One edit means one signal. A control that wrote its value and also triggered a second update
    // would give 2.
    QCOMPARE(changed.count(), 1);
    QMap<QString, QVariant> after = byKey(panel.get());
    QCOMPARE(after.value(key), expected);
    // Putting the old value back under the edited key makes the two maps equal unless some other
    // key was changed, added or dropped.
    after.insert(key, before.value(key));
    QCOMPARE(after, before); // no other key moved
    // Samples the first option to see that the preview's record agrees with the panel's after the
    // edit.
    QCOMPARE(panel->graphicsWidget()->m_drawInfo.valueAt(0), panel->info().valueAt(0));

    panel->revertChanges();
    QCOMPARE(byKey(panel.get()), before);
    // Revert must announce itself as well. The number of signals it sends is left open; only the
    // edit is held to exactly one.
    QVERIFY(changed.count() > 1);
}

void TestToolPanels::cancelledColourChangesNothing()
{
    LineDrawSetWidget panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QMap<QString, QVariant> before = byKey(&panel);
    QSignalSpy changed(&panel, &DrawSetWidget::signalDrawPropertyChange);
    // The dialog is rejected without choosing a colour. Neither a signal nor a changed key may
    // follow, even though the dialog starts at white and not at the panel's colour.
    answerModal(&QColorDialog::staticMetaObject, [](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    QTest::mouseClick(panel.findChild<QToolButton *>(QStringLiteral("textColor_tBtn")), Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(byKey(&panel), before);
}

void TestToolPanels::derivedPanelKeepsItsKeys()
{
    // The two widths differ so that the source of the value is evident: reading 2 proves the HLine
    // key was used, while 6 would mean the panel had read the Line key.
    SettingIni::instance()->setDrawProperty(DrawProperty::HLineWidth, 2);
    SettingIni::instance()->setDrawProperty(DrawProperty::LineWidth, 6);
    HLineDrawSetWidget panel;
    QCOMPARE(panel.info().width.value, 2);
    panel.findChild<QSpinBox *>(QStringLiteral("lineWidth_spinBox"))->setValue(7);
    const QMap<QString, QVariant> keys = byKey(&panel);
    QCOMPARE(keys.value(QStringLiteral("HLineWidth")).toInt(), 7);
    // The map lookup matches whole keys, so the HLineWidth entry does not satisfy it by ending in
    // the same text.
    QVERIFY(!keys.contains(QStringLiteral("LineWidth")));
}

void TestToolPanels::labelRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QString>("expected");
    // A label line consists of a number in brackets, a name, " = " and a value. Hiding the data
    // type removes "Angle = "; hiding the number removes "[1]" but keeps the space after it, hence
    // the leading blank in " 45".
    const QString angle = QStringLiteral("[1] Angle = 45");
    QTest::newRow("all shown") << angle << QStringList() << angle;
    QTest::newRow("data type hidden") << angle << QStringList{"ShowDataType"} << QStringLiteral("[1] 45");
    QTest::newRow("both hidden") << angle << QStringList{"ShowDataType", "ShowSeriaNumber"} << QStringLiteral(" 45");
    QTest::newRow("number hidden") << angle << QStringList{"ShowSeriaNumber"} << QStringLiteral(" Angle = 45");
    QTest::newRow("angle off") << angle << QStringList{"ShowAngle"} << QString();
    // Each line is judged by its own name, with the digit after it ignored: R1 follows ShowRadius
    // and CLen1 follows ShowPerimeter. A dropped line takes its line break with it.
    const QString two = QStringLiteral("[1] R1 = 50\n[1] CLen1 = 314");
    QTest::newRow("radius off") << two << QStringList{"ShowRadius"} << QStringLiteral("[1] CLen1 = 314");
    QTest::newRow("perimeter off") << two << QStringList{"ShowPerimeter"} << QStringLiteral("[1] R1 = 50");
    // The final line break survives when nothing is hidden, so the text is not trimmed.
    QTest::newRow("trailing line") << QStringLiteral("[1] Angle = 45\n") << QStringList()
                                   << QStringLiteral("[1] Angle = 45\n");
    // A name that matches no option loses its name part even with everything switched on: "x = 5"
    // becomes "5".
    QTest::newRow("no name") << QStringLiteral("x = 5") << QStringList() << QStringLiteral("5");
}

void TestToolPanels::labelRule()
{
    QFETCH(QString, text);
    QFETCH(QStringList, off);
    QFETCH(QString, expected);
    FourAngleDrawSetWidget panel;
    DrawGraphicsInfo info;
    panel.saveInfo(info);
    // Switches on every boolean option except those listed in off, whatever the stored settings
    // say. The radius and perimeter rows also go through this angle panel, so the rule works from
    // the record and the text, not from the controls the tool shows.
    for (int option = 0; option < DrawGraphicsInfo::BoolCount; ++option)
        info.setValueAt(option, !off.contains(DrawGraphicsInfo::keyName(option)));
    panel.setInfo(info);
    // The text is rewritten in place, which is why the fetched copy is the thing compared.
    panel.applyLabelOptions(text);
    QCOMPARE(text, expected);
}

void TestToolPanels::guideSegment()
{
    const QRectF area(0, 0, 400, 300);
    // Two equal sample points give no direction, so there is no perpendicular to draw and the
    // result is a null line.
    QVERIFY(auxiliaryLineSegment(QPointF(50, 50), QPointF(10, 10), QPointF(10, 10), area, 1).isNull());
    const QLineF half = auxiliaryLineSegment(QPointF(100, 100), QPointF(100, 100), QPointF(200, 100), area, 1);
    // The perpendicular through (100, 100) is vertical and spans the area's full height of 300.
    // Fraction 1 halves that to 150, centred on the point, so it runs from y = 25 to y = 175.
    QVERIFY(qAbs(half.length() - 150) < 1e-9);
    QCOMPARE(half.center(), QPointF(100, 100));
    QVERIFY(qAbs(half.dx()) < 1e-9); // perpendicular to a horizontal sample
    // The sample runs along the diagonal, so its perpendicular is x + y = 200. At full length it
    // meets the border at (0, 200) and (200, 0).
    const QLineF full = auxiliaryLineSegment(QPointF(100, 100), QPointF(100, 100), QPointF(200, 200), area, 0);
    for (const QPointF &end : {full.p1(), full.p2()}) {
        const bool onBorder = qAbs(end.x()) < 1e-6 || qAbs(end.x() - 400) < 1e-6 || qAbs(end.y()) < 1e-6
                              || qAbs(end.y() - 300) < 1e-6;
        QVERIFY2(onBorder, qPrintable(QStringLiteral("%1,%2").arg(end.x()).arg(end.y())));
    }
}

void TestToolPanels::pathBuilders()
{
    // Coincident end points have no direction for the ticks, so the path stays empty.
    QVERIFY(DrawSetWidget::endTicksPath(QPointF(3, 3), QPointF(3, 3)).isEmpty());
    // value(0) returns an empty polygon if the path has no subpath, so the size check fails
    // cleanly where at(0) would assert.
    const QPolygonF head = DrawSetWidget::previewArrowPath(QPointF(0, 0), QPointF(10, 0), false).toSubpathPolygons().value(0);
    QCOMPARE(head.size(), 3);
    // The outer points lie 10 units from the tip at (10, 0), 30 degrees either side of the line:
    // 10 - 10 * cos 30 = 1.34 and 10 * sin 30 = 5.
    QVERIFY(QLineF(head.at(0), QPointF(1.34, -5)).length() < 0.01);
    QVERIFY(QLineF(head.at(2), QPointF(1.34, 5)).length() < 0.01);
    QCOMPARE(DrawSetWidget::widestLineWidth(QString(), QFontMetrics(QFont())), 0);
    // The braces are needed: with round brackets this line would declare a function named metrics.
    const QFontMetrics metrics{QFont()};
    // The result is the width of the longest single line, not of the whole text: "abcdef" decides,
    // and the shorter lines do not add to it.
    QCOMPARE(DrawSetWidget::widestLineWidth(QStringLiteral("a\nabcdef\nab"), metrics),
             metrics.horizontalAdvance(QStringLiteral("abcdef")));
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestToolPanels)
#include "test_tool_panels.moc"
