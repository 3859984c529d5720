// The measurement page's tools and styles: the form and its exclusive tool
// group, tool buttons to drawing modes, the common tools chosen, stored and
// restored, the edge-snapping switches and colour, the line and text style
// controls, and the texts after a language change. Settings are the test's
// own files in its private home.
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtTest>

#include "testsupport/ModalAnswers.h"
#include "../../shapes/tests/ShapeTestHelpers.h"
#include "MeasurePageTestSupport.h"
#include "dialogs/CommonToolSetDialog.h"
#include "dialogs/EdgeDetectSettingsDialog.h"
#include "dialogs/LinePropertySetDialog.h"
#include "dialogs/LineStyleCombobox.h"
#include "dialogs/MeasureSetDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/MeasureItemController.h"
#include "measure/MeasureWidget.h"
#include "propertybrowser/QtTreePropertyBrowser.h"
#include "propertybrowser/QtVariantProperty.h"
#include "propertybrowser/QtVariantPropertyManager.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsRectItem.h"

namespace {

// Properties are keyed by the enum's integer value. A key that is absent gives an invalid
// QVariant, which reads back as false, 0 or an invalid colour in the comparisons below.
QVariant edgeSetting(EdgeDetectProperty p)
{
    return SettingIni::instance()->getEdgeDetectProperties().value(static_cast<int>(p));
}

// The getter fills an out-parameter, so the variant starts out invalid. If nothing were written to
// it, the callers would compare against 0 or an empty string rather than against leftover data.
QVariant drawSetting(DrawProperty p)
{
    QVariant v;
    SettingIni::instance()->getDrawProperty(p, v);
    return v;
}

// The map starts empty, so an empty result means that no choice of common tools is stored.
// defaultCommonTools() relies on this to show that merely using a default button writes nothing.
QMap<QString, QVariant> storedCommonTools()
{
    QMap<QString, QVariant> tools;
    SettingIni::instance()->getCommonTools(tools);
    return tools;
}

// Builds the answer for one colour dialog: a valid colour is chosen and accepted, an invalid
// QColor() stands for Cancel. The colour is captured by value because the handler runs later, when
// the temporary passed by the caller is gone.
ModalAnswers::Handler pickColor(const QColor &color)
{
    return [color](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        QVERIFY(dialog);
        if (color.isValid()) {
            // The colour has to be current before accept(), because accepting reports whatever
            // colour is current at that moment.
            dialog->setCurrentColor(color);
            dialog->accept();
        } else {
            dialog->reject();
        }
    };
}

// The names are in button order and also in string order. commonToolChoice() compares this list
// directly with QMap::keys(), which is sorted, so a name such as drawCommonBtn10_btn, which sorts
// before drawCommonBtn2_btn, would break that comparison.
const QStringList CommonButtons = {"drawCommonBtn1_btn", "drawCommonBtn2_btn", "drawCommonBtn3_btn",
                                   "drawCommonBtn4_btn", "drawCommonBtn5_btn", "drawCommonBtn6_btn",
                                   "drawCommonBtn7_btn"};

} // namespace

// Each test builds its own MeasureWidget, but all of them share the SettingIni and
// TranslationManager singletons. init() resets the common tools, calibrations and edge settings
// only. Draw properties carry over from one test to the next, so a test that depends on one must
// set it before it builds or reloads a page.
class MeasurePageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariants and needs these types known to the
        // meta-type system by name. Without the registration the spies on drawing modes and draw
        // changes could not record their arguments.
        qRegisterMetaType<DrawType>();
        qRegisterMetaType<QMap<DrawProperty, QVariant>>();
        // The tests compare literal English texts such as "Point" and "Line Property Set", so this
        // language has to be loaded before the first page is built.
        QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
    }

    // Runs before every test function and again before every data row. edgeModes(), for example,
    // ends each row with the edge switch stored as on, and the next row expects to start with it
    // off.
    void init()
    {
        SettingIni *s = SettingIni::instance();
        // An empty map makes the next page fall back to its default tools. After the "none" row of
        // commonToolChoice() the store holds seven empty entries, which would otherwise hide all
        // common buttons in later tests.
        s->setCommonTools({});
        s->clearCalibrations();
        // Mode 1 is the plain point mode, in which the ordinary tool pages are shown. Tests that
        // need another mode overwrite it before they build their page.
        s->setEdgeDetectProperty(EdgeDetectProperty::Mode, 1);
        s->setEdgeDetectProperty(EdgeDetectProperty::Enable, false);
        s->setEdgeDetectProperty(EdgeDetectProperty::EnableEdgeColor, false);
        // edgeColour() expects this red on the swatch of a fresh page.
        s->setEdgeDetectProperty(EdgeDetectProperty::EdgeColor, QColor(255, 0, 0));
    }

    // Checks the form as built, before any tool is used, and then how the exclusive group gets
    // back to having no tool chosen.
    void formAndExclusiveGroup()
    {
        MeasureWidget page;
        // The group is looked up directly with findChild(), so the form has to be built first or
        // there would be nothing to find.
        page.ensureForm();
        auto *group = page.findChild<QButtonGroup *>("buttonGroup");
        QVERIFY(group);
        QVERIFY(group->exclusive());
        // The count is exact and includes the hidden clear button. Adding a tool to the group, or
        // taking one out, means changing this number too.
        QCOMPARE(group->buttons().size(), 55);
        for (QAbstractButton *b : group->buttons()) {
            QVERIFY2(b->isCheckable(), qPrintable(b->objectName()));
            QCOMPARE(b->size(), QSize(32, 32));
        }
        // Clicking the checked button of an exclusive group does not uncheck it, so the group
        // needs a member that can take over the check. This hidden button is that member.
        QPushButton *clear = child(page, "clear_btn");
        QVERIFY(group->buttons().contains(clear));
        QVERIFY(clear->isHidden());
        // Deleting everything is an action, not a tool. Outside the group and not checkable, the
        // button can be pressed without taking the check from the tool in use.
        QPushButton *delAll = child(page, "graphicsDelAll_btn");
        QVERIFY(!delAll->isCheckable());
        QVERIFY(!group->buttons().contains(delAll));
        // isHidden() reports an explicit hide, so these checks hold even though the page has not
        // been shown yet.
        QVERIFY(child<QWidget>(page, "lineSet_wid")->isHidden());
        QVERIFY(child<QWidget>(page, "fontSet_wid")->isHidden());
        QVERIFY(child(page, "applyAllInterfaces_btn")->isHidden());
        QCOMPARE(child<QTabWidget>(page, "measure_tWid")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(page, "unit_comboBox")->count(), 10);

        // Checking the hidden button is "no tool": no visible button stays checked.
        page.show();
        // A visible tool is checked first, so that slotClearDrawType() has a check to move away.
        child(page, "drawRect_btn")->click();
        page.slotClearDrawType();
        QVERIFY(clear->isChecked());
        QVERIFY(!child(page, "drawRect_btn")->isChecked());
    }

    // The numbers are DrawType values. Two buttons may ask for the same mode: drawLine_btn and
    // drawEdgeLine_btn both give 4, and drawFourPointVerLine_btn and drawEdgeVert_btn both give
    // 13.
    void toolButtonsAskForModes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode");
        QTest::newRow("line") << "drawLine_btn" << 4;
        QTest::newRow("three-point line") << "drawThreePointLine_btn" << 5;
        QTest::newRow("any parallel") << "drawAnyParLine_btn" << 11;
        QTest::newRow("four-point perpendicular") << "drawFourPointVerLine_btn" << 13;
        QTest::newRow("three-point rectangle") << "drawThreePointRect_btn" << 18;
        QTest::newRow("arc") << "drawArc_btn" << 19;
        QTest::newRow("line circle") << "drawLineCircle_btn" << 27;
        QTest::newRow("two circles") << "drawTwoCircle_btn" << 29;
        QTest::newRow("centre-radius concentric") << "drawCenterRadiusConcentricCircle_btn" << 33;
        QTest::newRow("any-point concentric") << "drawAnyPointConcentricCircle_btn" << 48;
        QTest::newRow("count") << "drawCount_btn" << 36;
        QTest::newRow("edge line") << "drawEdgeLine_btn" << 4;
        QTest::newRow("edge perpendicular") << "drawEdgeVert_btn" << 13;
        QTest::newRow("edge page ellipse") << "drawEdgeEllipse_btn" << 23;
        QTest::newRow("edge common circle") << "drawEdgeCommonBtn1_btn" << 20;
        // Not a repeat of the row for the edge page's ellipse: that button asks for mode 23, this
        // one for 24.
        QTest::newRow("edge common ellipse") << "drawEdgeCommonBtn2_btn" << 24;
        QTest::newRow("edge common angle") << "drawEdgeCommonBtn5_btn" << 16;
        QTest::newRow("line calibration") << "drawLineCalibrate_btn" << 39;
        QTest::newRow("circle calibration") << "drawCircleCalibrate_btn" << 40;
    }
    // The spy is in place before the click, and exactly one signal is expected, so a button
    // connected twice would fail here as well as one that asks for the wrong mode.
    void toolButtonsAskForModes()
    {
        QFETCH(QString, button);
        QFETCH(int, mode);
        MeasureWidget page;
        QSignalSpy modes(&page, &MeasureWidget::signalSetDrawMode);
        child(page, button)->click();
        QCOMPARE(modes.count(), 1);
        QCOMPARE(modes.at(0).at(0).value<DrawType>(), DrawType(mode));
        QVERIFY(child(page, button)->isChecked());
    }

    // The signals are given as SIGNAL() strings so that a row can carry its signal as data. Such a
    // string is matched at run time: a misspelt one still compiles, but the spy then stays at 0
    // and the row fails.
    void otherButtonsSignal_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("delete all") << "graphicsDelAll_btn" << QByteArray(SIGNAL(signalDelAllItem()));
        QTest::newRow("edge delete all") << "drawEdgeDel_btn" << QByteArray(SIGNAL(signalDelAllItem()));
        QTest::newRow("csv") << "exportCSV_btn" << QByteArray(SIGNAL(signalExportData()));
        QTest::newRow("template out") << "exportTemplate_btn" << QByteArray(SIGNAL(signalExportTemplate()));
        QTest::newRow("template in") << "importTemplate_btn" << QByteArray(SIGNAL(signalImportTemplate()));
        QTest::newRow("all interfaces")
            << "applyAllInterfaces_btn" << QByteArray(SIGNAL(signalSetAllInterfacesMeasureScaleInfo()));
    }
    void otherButtonsSignal()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, signal);
        MeasureWidget page;
        QSignalSpy wanted(&page, signal.constData());
        QSignalSpy modes(&page, &MeasureWidget::signalSetDrawMode);
        // click() works on a hidden button as long as it is enabled. The "all interfaces" row
        // needs this, since its button starts out hidden.
        child(page, button)->click();
        QCOMPARE(wanted.count(), 1);
        // These buttons are actions: pressing one must not also change the drawing mode.
        QCOMPARE(modes.count(), 0);
    }

    // The property tab follows the selected shape; an objective calibration
    // goes to the camera panel without a drawing mode.
    void propertyTabAndObjectiveCalibration()
    {
        MeasureWidget page;
        page.resize(600, 700);
        page.show();
        auto *tabs = child<QTabWidget>(page, "measure_tWid");
        // The tab bar takes the page's width of 600, but possibly only once resize events have
        // been handled, so the check is repeated for a while instead of being made once.
        QTRY_COMPARE(tabs->tabBar()->minimumWidth(), 600);
        GraphicsRectItem rect(nullptr, 0, 0);
        page.slotItemPropertyClick(&rect);
        QCOMPARE(tabs->currentIndex(), 1);
        // A null item means that nothing is selected and brings back the tool tab. It also ends
        // the page's use of rect, which is declared after the page and therefore destroyed before
        // it.
        page.slotItemPropertyClick(nullptr);
        QCOMPARE(tabs->currentIndex(), 0);
        QSignalSpy objective(&page, &MeasureWidget::signaladdNosepieceCalibration);
        QSignalSpy modes(&page, &MeasureWidget::signalSetDrawMode);
        // Both values are passed on unchanged: 2.5 arrives as the first argument and 40 as the
        // second. Mode 40 is the one drawCircleCalibrate_btn asks for through signalSetDrawMode,
        // so the zero count below shows that this request takes a different way out.
        page.requestNosepieceCalibration(2.5, DrawType(40));
        QCOMPARE(objective.count(), 1);
        QCOMPARE(objective.at(0).at(0).toDouble(), 2.5);
        QCOMPARE(objective.at(0).at(1).toInt(), 40);
        QCOMPARE(modes.count(), 0);
    }

    // The page's property tab holds the shape panel: a selected shape is
    // listed, its edits and the default-style button leave through the
    // page, and its moves refresh the panel.
    void propertyPanelOnThePage()
    {
        // The scene is declared before the page, so it is destroyed after it, and the shapes in
        // the scene outlive the panel that refers to them.
        MainScene scene;
        ShapeTest::prepareScene(scene);
        // Draws a rectangle, mode 17, from (100,100) to (300,200). The later steps work on this
        // one shape.
        GraphicsItemBase *rect = ShapeTest::drawFinished(scene, 17, {{100, 100}, {300, 200}});
        QVERIFY(rect);
        MeasureWidget page;
        MeasureItemController *panel = page.itemController();
        QVERIFY(panel);
        QCOMPARE(child<QScrollArea>(page, "drawProperty_scrollArea")->widget(), panel->container());

        // The spy starts before the selection. A count of 1 after the edit therefore also proves
        // that filling the panel for a newly selected shape is not reported as an edit.
        QSignalSpy edits(&page, &MeasureWidget::signalDrawChangeFromController);
        page.slotItemPropertyClick(rect);
        QCOMPARE(child<QTabWidget>(page, "measure_tWid")->currentIndex(), 1);
        QCOMPARE(panel->item(), rect);
        QVERIFY(panel->keys().contains("Width"));
        // Setting the value through the property manager follows the same path as typing it into
        // the panel. The panel has to write the 6 to the shape and send one signal that names the
        // shape.
        panel->propertyManager()->setValue(panel->property("LineWidth"), 6);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(edits.at(0).at(0).value<GraphicsItemBase *>(), rect);
        QCOMPARE(int(rect->lineWidth()), 6);

        // Moves the second corner from (300,200) to (500,300), which makes the rectangle 400 wide
        // instead of 200 in scene coordinates. slotItemPropertyMove() then has to bring the panel
        // up to date.
        rect->setPointScenePos(1, QPointF(500, 300));
        page.slotItemPropertyMove(rect);
        QCOMPARE(panel->property("EndPoint")->value().toPointF(), QPointF(500, 300));
        // Compared with the shape's own text rather than a literal, so that the unit and number
        // format in force don't matter.
        QCOMPARE(panel->property("Width")->value().toString(), rect->valueText(8));

        // Clearing the selection empties the panel completely. Its item pointer must become null
        // too, or later edits would go to a shape that is no longer selected.
        page.slotItemPropertyClick(nullptr);
        QCOMPARE(panel->item(), nullptr);
        QVERIFY(panel->keys().isEmpty());

        // The scale bar is switched on before the metadata is loaded, because the steps after that
        // need its item to exist in the scene.
        scene.setDrawProperty({{DrawProperty::MeasureScaleShow, true}});
        scene.loadImageMetadata();
        QVERIFY(scene.measureScaleItem());
        QSignalSpy defaults(&page, &MeasureWidget::signalSetMeasureScaleDefaultStyle);
        page.slotItemPropertyClick(scene.measureScaleItem());
        panel->defaultStyleButton()->click();
        QCOMPARE(defaults.count(), 1);
    }

    // The calibration line's colour and width through the line dialog:
    // stored and announced on OK only.
    void calibrationLineStyle_data()
    {
        QTest::addColumn<int>("storedWidth");
        QTest::addColumn<int>("chosenEntry"); // -1: leave the width list alone
        QTest::addColumn<QColor>("chosenColor"); // invalid: colour dialog not used
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("shownWidth");
        QTest::addColumn<int>("expectedWidth");
        QTest::addColumn<QColor>("expectedColor");

        const QColor stored(10, 20, 30);
        QTest::newRow("unchanged") << 4 << -1 << QColor() << true << "4" << 4 << stored;
        // No entry stands for width 0, so the list falls back to its first one, and OK then writes
        // the 1 that was shown.
        QTest::newRow("width 0 shows the first entry") << 0 << -1 << QColor() << true << "1" << 1 << stored;
        // Width 12 has no entry, so the list shows an empty text. With no entry chosen, OK must
        // leave the 12 alone instead of writing a width nobody picked.
        QTest::newRow("width beyond the list is kept") << 12 << -1 << QColor() << true << "" << 12 << stored;
        QTest::newRow("width chosen") << 4 << 6 << QColor() << true << "4" << 7 << stored;
        QTest::newRow("colour chosen") << 2 << -1 << QColor(1, 2, 3) << true << "2" << 2 << QColor(1, 2, 3);
        // Width and colour are both changed in the dialog, then Cancel is pressed: settings stay
        // at 4 and the stored colour, and no change is announced.
        QTest::newRow("cancelled after choosing") << 4 << 0 << QColor(1, 2, 3) << false << "4" << 4 << stored;
    }

    // The handler runs inside the click that opens the dialog. It only records what it sees in
    // "seen" and the checks follow afterwards, because a failing QVERIFY in a lambda returns from
    // the lambda alone and would leave the dialog open.
    void calibrationLineStyle()
    {
        QFETCH(int, storedWidth);
        QFETCH(int, chosenEntry);
        QFETCH(QColor, chosenColor);
        QFETCH(bool, accept);
        QFETCH(QString, shownWidth);
        QFETCH(int, expectedWidth);
        QFETCH(QColor, expectedColor);

        SettingIni *s = SettingIni::instance();
        s->setDrawProperty(DrawProperty::CalibrationLineColor, QColor(10, 20, 30));
        s->setDrawProperty(DrawProperty::CalibrationLineWidth, storedWidth);
        s->clearCalibrations();
        // Index 0 selects the first calibration. The list is empty now, so this will be the one
        // added while the dialog is open.
        s->setCalibrateProperty(CalibrateProperty::Index, 0);
        MeasureWidget page;
        QSignalSpy changes(&page, &MeasureWidget::signalDrawChange);
        QSignalSpy announced(&page, &MeasureWidget::signalCalibrateData);

        // The defaults make the checks fail if the handler never ran. With both counters at -1,
        // for instance, afterImport cannot equal beforeImport + 1.
        struct Seen
        {
            bool dialog = false, styleHidden = false;
            QString width, swatch, title, swatchAfter;
            int beforeImport = -1, afterImport = -1;
        } seen;
        ModalAnswers answers;
        answers.add(QStringLiteral("LinePropertySetDialog"), [&](QWidget *w) {
            auto *dialog = qobject_cast<LinePropertySetDialog *>(w);
            if (!dialog)
                return;
            seen.dialog = true;
            seen.title = dialog->windowTitle();
            // Only colour and width can be set for the calibration line, so the pen-style picker
            // and its label must be hidden in this dialog.
            seen.styleHidden = child<QWidget>(*dialog, "lineStylePic_comboBox")->isHidden()
                               && child<QWidget>(*dialog, "label_2")->isHidden();
            auto *size = child<QComboBox>(*dialog, "lineSize_comboBox");
            seen.width = size->currentText();
            seen.swatch = child<QToolButton>(*dialog, "lineColor_tBtn")->styleSheet();
            // The page reloads its calibrations when the dialog asks.
            s->addCalibration([] {
                CalibrateData d;
                d.name = "added";
                d.length = 1.0;
                d.unit = "mm";
                d.pixel = 100.0;
                d.real = 10.0;
                return d;
            }());
            // The page may have announced calibrations before this point, so only the increase
            // counts. The old count is also the index of the new signal: if it was 1, the new one
            // is announced.at(1).
            seen.beforeImport = announced.count();
            // Emitted here in place of the dialog's own action. The page reacts before emit
            // returns, which is why the count can be read on the next line.
            emit dialog->signalImportCal();
            seen.afterImport = announced.count();
            if (chosenEntry >= 0)
                size->setCurrentIndex(chosenEntry);
            if (chosenColor.isValid()) {
                // This opens a second dialog on top of the first and returns only after that one
                // has been answered, so the swatch read next already has the new colour.
                child<QToolButton>(*dialog, "lineColor_tBtn")->click(); // answered below
                seen.swatchAfter = child<QToolButton>(*dialog, "lineColor_tBtn")->styleSheet();
            }
            child(*dialog, accept ? "OK_btn" : "Cancel_btn")->click();
        });
        // Queued only for rows that open the colour dialog. An answer left unused would keep
        // pending() above 0 and fail the other rows.
        if (chosenColor.isValid())
            answers.add(QStringLiteral("Select Color"), pickColor(chosenColor));
        // Returns after the dialog has closed, so the checks can follow without waiting.
        child(page, "calibrationSetBtn_btn")->click();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);

        QVERIFY(seen.dialog);
        QCOMPARE(seen.title, QString("Line Property Set"));
        QVERIFY(seen.styleHidden);
        QCOMPARE(seen.width, shownWidth);
        QCOMPARE(seen.swatch, QString("background-color: rgb(10,20,30)"));
        if (chosenColor.isValid())
            QCOMPARE(seen.swatchAfter, QString("background-color: rgb(%1,%2,%3)")
                                           .arg(chosenColor.red()).arg(chosenColor.green()).arg(chosenColor.blue()));
        QCOMPARE(seen.afterImport, seen.beforeImport + 1);
        QCOMPARE(announced.at(seen.beforeImport).at(1).value<CalibrateData>().name, QString("added"));

        QCOMPARE(drawSetting(DrawProperty::CalibrationLineWidth).toInt(), expectedWidth);
        QCOMPARE(drawSetting(DrawProperty::CalibrationLineColor).value<QColor>(), expectedColor);
        // OK announces the properties once even when nothing was altered, as the "unchanged" row
        // shows. Cancel announces nothing.
        QCOMPARE(changes.count(), accept ? 1 : 0);
        if (accept) {
            const auto map = changes.at(0).at(0).value<QMap<DrawProperty, QVariant>>();
            QCOMPARE(map.value(DrawProperty::CalibrationLineWidth).toInt(), expectedWidth);
            // The signal carries the full set of draw properties, not only the changed ones, so a
            // receiver can apply the map as a whole.
            QCOMPARE(map.size(), s->getDrawProperties().size());
        }
    }

    // The magnification box depends on the scale box: while the scale bar is off it is disabled
    // but keeps its check. The settings are written before the page is built, since the page takes
    // its first state from them.
    void scaleBarControls()
    {
        SettingIni::instance()->setDrawProperty(DrawProperty::MeasureScaleShow, false);
        SettingIni::instance()->setDrawProperty(DrawProperty::MeasureScaleShowMagnification, true);
        MeasureWidget page;
        page.show();
        auto *scale = child<QCheckBox>(page, "showScale_checkBox");
        auto *magnification = child<QCheckBox>(page, "showMagnification_checkBox");
        QVERIFY(!scale->isChecked());
        QVERIFY(magnification->isChecked());
        QVERIFY(!magnification->isEnabled());
        QSignalSpy info(&page, &MeasureWidget::signalSetMeasureScaleInfo);
        QSignalSpy reset(&page, &MeasureWidget::signalAuxiliaryLineReset);
        // Turns the scale bar on, which enables the magnification box. The second click turns
        // magnification off, giving the state (true, false) and two info signals, one for each
        // click.
        scale->click();
        QVERIFY(magnification->isEnabled());
        magnification->click();
        QCOMPARE(info.count(), 2);
        QCOMPARE(page.scaleDisplayState(), qMakePair(true, false));
        child(page, "measureScaleReset_btn")->click();
        QCOMPARE(reset.count(), 1);
        // The reset signal names what is to be reset by its drawing mode, here the scale bar.
        QCOMPARE(reset.at(0).at(0).value<DrawType>(), DrawMeasureScale);
    }

    // A common button asks for the mode of the tool it stands for and shows
    // itself as the checked tool.
    void defaultCommonTools_data()
    {
        QTest::addColumn<QString>("common");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("mode");
        QTest::newRow("1 rectangle") << "drawCommonBtn1_btn" << "drawRect_btn" << 17;
        QTest::newRow("2 line circle") << "drawCommonBtn2_btn" << "drawLineCircle_btn" << 27;
        QTest::newRow("3 circle") << "drawCommonBtn3_btn" << "drawCircle_btn" << 20;
        QTest::newRow("4 line") << "drawCommonBtn4_btn" << "drawLine_btn" << 4;
        QTest::newRow("5 perpendicular") << "drawCommonBtn5_btn" << "drawVer_btn" << 12;
        QTest::newRow("6 parallel") << "drawCommonBtn6_btn" << "drawPar_btn" << 9;
        QTest::newRow("7 three-point angle") << "drawCommonBtn7_btn" << "drawThreeAng_btn" << 16;
    }
    // Starts from the empty store that init() leaves, so the page uses its built-in assignment of
    // tools to buttons.
    void defaultCommonTools()
    {
        QFETCH(QString, common);
        QFETCH(QString, tool);
        QFETCH(int, mode);
        MeasureWidget page;
        QSignalSpy modes(&page, &MeasureWidget::signalSetDrawMode);
        child(page, common)->click();
        QCOMPARE(modes.count(), 1);
        QCOMPARE(modes.at(0).at(0).value<DrawType>(), DrawType(mode));
        QVERIFY(child(page, common)->isChecked());
        // The tool's own button asks for the same mode but must stay unchecked, so that only the
        // button the user pressed is marked.
        QVERIFY(!child(page, tool)->isChecked());
        // Defaults are not written until the user chooses.
        QVERIFY(storedCommonTools().isEmpty());
    }

    // Tools ticked in the dialog go to the common buttons in button order;
    // the choice is stored for all seven buttons and restored next time.
    void commonToolChoice_data()
    {
        QTest::addColumn<QStringList>("ticked"); // clicked in this order
        QTest::addColumn<QStringList>("expected"); // the dialog's order
        QTest::addColumn<int>("firstMode");
        QTest::newRow("three") << QStringList{"drawArc_checkBox", "drawLine_checkBox", "drawPos_checkBox"}
                               << QStringList{"drawLine", "drawArc", "drawPos"} << 4;
        // With no tool chosen the first button is hidden. The -1 makes the test skip the click on
        // it.
        QTest::newRow("none") << QStringList{} << QStringList{} << -1;
    }
    void commonToolChoice()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, expected);
        QFETCH(int, firstMode);
        {
            // The inner block destroys this page before the next one is built, so what "next"
            // shows can come only from the stored settings.
            MeasureWidget page;
            page.show();
            QSignalSpy modes(&page, &MeasureWidget::signalSetDrawMode);
            ModalAnswers answers;
            answers.add(QStringLiteral("CommonToolSetDialog"), [&](QWidget *w) {
                auto *dialog = qobject_cast<CommonToolSetDialog *>(w);
                QVERIFY(dialog);
                // The tools in use are ticked; untick them, then tick the choice.
                QCOMPARE(dialog->checkedTools().size(), 7);
                // Unticking has to come first. With seven boxes ticked the dialog disables the
                // others, as commonToolDialogLimit() shows, and a click on a disabled box does
                // nothing.
                for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
                    if (box->isChecked())
                        box->click();
                }
                QVERIFY(child(page, "drawCommonBtn1_btn")->isHidden()); // buttons follow while open
                for (const QString &name : ticked)
                    dialog->findChild<QCheckBox *>(name)->click();
                dialog->accept();
            });
            child(page, "commonSetBtn_btn")->click();
            // Waits for the answer instead of testing at once, so the test also holds if the
            // dialog is answered only after click() has returned.
            QTRY_COMPARE(answers.pending(), 0);
            QCOMPARE(answers.unexpected(), 0);
            // Once the buttons have new tools, the page goes back to plain selection with the
            // hidden clear button checked. Otherwise a common button could stay checked for a tool
            // it no longer stands for.
            QCOMPARE(modes.count(), 1);
            QCOMPARE(modes.at(0).at(0).value<DrawType>(), DrawSelect);
            QVERIFY(child(page, "clear_btn")->isChecked());
        }
        const QMap<QString, QVariant> stored = storedCommonTools();
        // All seven buttons are stored, those without a tool as an empty string. This keeps "the
        // user chose no tools" apart from "never chosen", where the map is empty and the defaults
        // apply.
        QCOMPARE(stored.keys(), CommonButtons);
        MeasureWidget next;
        for (int i = 0; i < CommonButtons.size(); ++i) {
            // In the "three" row, buttons 1 to 3 get drawLine, drawArc and drawPos. Buttons 4 to 7
            // get an empty string and must be hidden on the new page.
            const QString tool = i < expected.size() ? expected.at(i) : QString();
            QCOMPARE(stored.value(CommonButtons.at(i)).toString(), tool);
            QCOMPARE(next.commonTools().value(CommonButtons.at(i)), tool);
            QCOMPARE(child(next, CommonButtons.at(i))->isHidden(), tool.isEmpty());
        }
        if (firstMode > 0) {
            QSignalSpy modes(&next, &MeasureWidget::signalSetDrawMode);
            child(next, CommonButtons.first())->click();
            QCOMPARE(modes.at(0).at(0).value<DrawType>(), DrawType(firstMode));
            // A restored button takes its tooltip from the tool it stands for. Only the row whose
            // first tool is the line gets here, so the text is fixed.
            QCOMPARE(child(next, CommonButtons.first())->toolTip(), QString("Line"));
        }
    }

    // Uses the dialog without a page. Which seven boxes are ticked makes no difference, so they
    // are taken in the order findChildren() returns them.
    void commonToolDialogLimit()
    {
        CommonToolSetDialog dialog;
        QSignalSpy sent(&dialog, &CommonToolSetDialog::sendCommonBtn);
        const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
        QCOMPARE(boxes.size(), 32);
        for (int i = 0; i < 7; ++i)
            boxes.at(i)->click();
        // Every click sends the complete list of ticked tools, not just the change, so the last
        // signal alone describes the choice.
        QCOMPARE(sent.count(), 7);
        QCOMPARE(sent.last().at(0).toStringList().size(), 7);
        // At seven ticked the limit is reached. Unticked boxes are disabled while ticked ones stay
        // usable, or the user could never get below the limit again.
        QVERIFY(!boxes.at(7)->isEnabled());
        QVERIFY(boxes.at(6)->isEnabled());
        // Unticking one brings the count from 7 to 6, which enables the remaining boxes again.
        boxes.at(6)->click();
        QVERIFY(boxes.at(7)->isEnabled());
        QCOMPARE(sent.last().at(0).toStringList().size(), 6);
    }

    // The edge switch and the stored mode choose the tool pages.
    void edgeModes_data()
    {
        // A QVariant rather than an int, so that a row can store something that is not a number.
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("edgePages");
        QTest::addColumn<bool>("colourControls");
        QTest::newRow("point") << QVariant(1) << "Point" << false << false;
        QTest::newRow("shape") << QVariant(2) << "Point" << false << false;
        // Of these modes only 3 switches to the edge tool pages, and only 4 shows the colour
        // controls. Mode 2 behaves like mode 1 here, down to the button text.
        QTest::newRow("region") << QVariant(3) << "ROI Shape" << true << false;
        QTest::newRow("line spot") << QVariant(4) << "Line" << false << true;
        // The edge-snapping dialog built with the page stores the point
        // mode for a mode it cannot read.
        QTest::newRow("not a number") << QVariant("x") << "Point" << false << false;
    }
    void edgeModes()
    {
        QFETCH(QVariant, mode);
        QFETCH(QString, text);
        QFETCH(bool, edgePages);
        QFETCH(bool, colourControls);
        // Written before the page is built, because the page picks its button text and controls
        // from the stored mode.
        SettingIni::instance()->setEdgeDetectProperty(EdgeDetectProperty::Mode, mode);
        MeasureWidget page;
        QPushButton *edge = child(page, "edge_btn");
        QCOMPARE(edge->text(), text);
        // The page is never shown in this test, so isVisible() would be false for all three.
        // isHidden() tells whether the page itself hid them.
        for (const char *name : {"edgeColor_checkBox", "selectEdgeColor_btn", "edgePickColor_btn"})
            QCOMPARE(!child<QWidget>(page, name)->isHidden(), colourControls);
        auto *measure = child<QStackedWidget>(page, "measureTool_stackedWidget");
        auto *common = child<QStackedWidget>(page, "commonTool_stackedWidget");
        // The height is taken before the switch is touched, because only the edge page has a fixed
        // expected height, 200. Going back must restore exactly this value.
        const int plainHeight = measure->height();

        QSignalSpy modes(&page, &MeasureWidget::signalSetDrawMode);
        // init() stored the switch as off, so this first click turns it on. The page also asks for
        // DrawSelect, so a drawing tool chosen earlier is no longer the active mode.
        edge->click();
        QCOMPARE(edgeSetting(EdgeDetectProperty::Enable).toBool(), true);
        QCOMPARE(modes.count(), 1);
        QCOMPARE(modes.at(0).at(0).value<DrawType>(), DrawSelect);
        QCOMPARE(measure->currentIndex(), edgePages ? 1 : 0);
        QCOMPARE(common->currentIndex(), edgePages ? 1 : 0);
        QCOMPARE(measure->height(), edgePages ? 200 : plainHeight);

        // The second click undoes the first: the setting, both page stacks and the height return
        // to what they were, whatever the mode.
        edge->click();
        QCOMPARE(edgeSetting(EdgeDetectProperty::Enable).toBool(), false);
        QCOMPARE(measure->currentIndex(), 0);
        QCOMPARE(common->currentIndex(), 0);
        QCOMPARE(measure->height(), plainHeight);
        QVERIFY(child<QWidget>(page, "measureToolPage_widget")->isVisibleTo(measure));

        // The stored switch comes back with the next page.
        edge->click();
        // The third click left the switch stored as on. A second page built now must show it
        // checked and open the matching tool page without a click.
        MeasureWidget next;
        QVERIFY(child(next, "edge_btn")->isChecked());
        QCOMPARE(child<QStackedWidget>(next, "measureTool_stackedWidget")->currentIndex(), edgePages ? 1 : 0);
    }

    // Edge snapping is already on here but in point mode, so the ordinary tools are still shown.
    // Choosing mode 3 in the dialog must change the pages at once, without pressing the switch
    // again.
    void edgeModeFromTheSettingsDialog()
    {
        SettingIni::instance()->setEdgeDetectProperty(EdgeDetectProperty::Enable, true);
        MeasureWidget page;
        QCOMPARE(child<QStackedWidget>(page, "measureTool_stackedWidget")->currentIndex(), 0);
        ModalAnswers answers;
        answers.add(QStringLiteral("EdgeDetectSettingsDialog"), [](QWidget *w) {
            auto *dialog = qobject_cast<EdgeDetectSettingsDialog *>(w);
            QVERIFY(dialog);
            // Finds the entry by the mode number in its item data, so neither the order of the
            // entries nor their translation matters.
            dialog->modeBox()->setCurrentIndex(dialog->modeBox()->findData(3));
            dialog->accept();
        });
        child(page, "edgeDetectSettings_btn")->click();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(edgeSetting(EdgeDetectProperty::Mode).toInt(), 3);
        QCOMPARE(child(page, "edge_btn")->text(), QString("ROI Shape"));
        QCOMPARE(child<QStackedWidget>(page, "measureTool_stackedWidget")->currentIndex(), 1);
    }

    void edgeColour()
    {
        // Mode 4 is the one in which edgeModes() expects the colour controls to be shown.
        SettingIni::instance()->setEdgeDetectProperty(EdgeDetectProperty::Mode, 4);
        MeasureWidget page;
        page.show();
        QPushButton *pick = child(page, "edgePickColor_btn");
        QPushButton *swatch = child(page, "selectEdgeColor_btn");
        QCOMPARE(swatch->styleSheet(), QString("background-color: rgb(255,0,0)"));

        QSignalSpy modes(&page, &MeasureWidget::signalSetDrawMode);
        // Picking a colour is a round trip: the button asks for DrawColorSelection, and the result
        // comes back through onGetSelectionAvgColorForEdge(). The test makes that second call
        // itself, so no scene is needed.
        pick->click();
        QCOMPARE(modes.count(), 1);
        QCOMPARE(modes.at(0).at(0).value<DrawType>(), DrawColorSelection);
        // An invalid average colour only releases the pick button.
        page.onGetSelectionAvgColorForEdge(QColor());
        QVERIFY(!pick->isChecked());
        QCOMPARE(edgeSetting(EdgeDetectProperty::EdgeColor).value<QColor>(), QColor(255, 0, 0));
        // The invalid result released the button, so a new request is needed before a valid colour
        // arrives. That colour must reach the page, the settings and the swatch alike.
        pick->click();
        page.onGetSelectionAvgColorForEdge(QColor(10, 20, 30));
        QVERIFY(!pick->isChecked());
        QCOMPARE(page.edgeColor(), QColor(10, 20, 30));
        QCOMPARE(edgeSetting(EdgeDetectProperty::EdgeColor).value<QColor>(), QColor(10, 20, 30));
        QCOMPARE(swatch->styleSheet(), QString("background-color: rgb(10,20,30)"));

        // The colour dialog: cancelled changes nothing, a choice is stored.
        ModalAnswers answers;
        // Answers are used in the order they were added: the first click on the swatch is
        // cancelled, the second chooses (1,2,3).
        answers.add(QStringLiteral("Select Color"), pickColor(QColor()));
        answers.add(QStringLiteral("Select Color"), pickColor(QColor(1, 2, 3)));
        swatch->click();
        QCOMPARE(page.edgeColor(), QColor(10, 20, 30));
        swatch->click();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(page.edgeColor(), QColor(1, 2, 3));
        QCOMPARE(edgeSetting(EdgeDetectProperty::EdgeColor).value<QColor>(), QColor(1, 2, 3));

        // The box starts unchecked because init() stored false, so one click turns it on. The next
        // page must restore both the check and the colour.
        child<QCheckBox>(page, "edgeColor_checkBox")->click();
        QCOMPARE(edgeSetting(EdgeDetectProperty::EnableEdgeColor).toBool(), true);
        MeasureWidget next;
        QVERIFY(child<QCheckBox>(next, "edgeColor_checkBox")->isChecked());
        QCOMPARE(next.edgeColor(), QColor(1, 2, 3));
    }

    // Works in three steps: stored values are shown in the controls, changes in the controls are
    // stored, and reloading does not overwrite a value the controls cannot show.
    void lineAndTextStyle()
    {
        SettingIni *s = SettingIni::instance();
        s->setDrawProperty(DrawProperty::LineWidth, 3);
        // The number is a Qt pen style: 2 is Qt::DashLine, which the style picker has to show.
        s->setDrawProperty(DrawProperty::LineStyle, 2);
        s->setDrawProperty(DrawProperty::LineColor, QColor(0, 128, 255));
        s->setDrawProperty(DrawProperty::TextSize, 20);
        // This text cannot be read as a colour. The text swatch then shows black, rgb(0,0,0),
        // while the stored text itself is left as it is.
        s->setDrawProperty(DrawProperty::TextColor, QString("not a colour"));
        s->setCalibrateProperty(CalibrateProperty::Unit, 10); // one past the last unit
        MeasureWidget page;
        page.loadSettings();
        auto *size = child<QComboBox>(page, "lineSize_comboBox");
        auto *style = child<LineStyleCombobox>(page, "lineStylePic_comboBox");
        auto *fontSize = child<QComboBox>(page, "fontSize_comboBox");
        QCOMPARE(size->currentText(), QString("3"));
        QCOMPARE(style->penStyle(), int(Qt::DashLine));
        QCOMPARE(style->count(), 3);
        QCOMPARE(fontSize->currentText(), QString("20"));
        QCOMPARE(child<QToolButton>(page, "lineColor_tBtn")->styleSheet(),
                 QString("background-color: rgb(0,128,255)"));
        QCOMPARE(child<QToolButton>(page, "fontColor_tBtn")->styleSheet(), QString("background-color: rgb(0,0,0)"));
        // The ten units have indexes 0 to 9, so the stored 10 matches none of them and the list
        // falls back to the first.
        QCOMPARE(child<QComboBox>(page, "unit_comboBox")->currentIndex(), 0);

        // Entry 8 stands for width 9, since the entries start at width 1.
        size->setCurrentIndex(8);
        QCOMPARE(drawSetting(DrawProperty::LineWidth).toInt(), 9);
        style->setPenStyle(Qt::DotLine);
        QCOMPARE(drawSetting(DrawProperty::LineStyle).toInt(), int(Qt::DotLine));
        fontSize->setCurrentText("31");
        QCOMPARE(drawSetting(DrawProperty::TextSize).toInt(), 31);
        auto *font = child<QFontComboBox>(page, "font_comboBox");
        font->setCurrentIndex(font->count() - 1);
        QCOMPARE(drawSetting(DrawProperty::TextFont).toString(), font->currentFont().family());
        ModalAnswers answers;
        // The line colour button is pressed first and gets (9,8,7). The text colour button gets
        // the cancelled dialog, so its unreadable stored value must still be there afterwards.
        answers.add(QStringLiteral("Select Color"), pickColor(QColor(9, 8, 7)));
        answers.add(QStringLiteral("Select Color"), pickColor(QColor()));
        child<QToolButton>(page, "lineColor_tBtn")->click();
        child<QToolButton>(page, "fontColor_tBtn")->click();
        QCOMPARE(drawSetting(DrawProperty::LineColor).value<QColor>(), QColor(9, 8, 7));
        QCOMPARE(drawSetting(DrawProperty::TextColor).toString(), QString("not a colour"));

        // A stored width without an item keeps its value.
        s->setDrawProperty(DrawProperty::LineWidth, 12);
        // Filling the controls can set off the same handlers that store a user's choice. Width 12
        // has no entry, and loading it must not replace it with a width from the list.
        page.loadSettings();
        QCOMPARE(drawSetting(DrawProperty::LineWidth).toInt(), 12);
    }

    void measureSettingsDialog()
    {
        SettingIni::instance()->setDrawProperty(DrawProperty::LineWidth, 5);
        MeasureWidget page;
        QSignalSpy changes(&page, &MeasureWidget::signalDrawChange);
        // Two rounds show that the page reuses its settings dialog: after both there is still just
        // one MeasureSetDialog among its children.
        for (int i = 0; i < 2; ++i) {
            // One answerer per press: the same dialog opens again.
            ModalAnswers answers;
            answers.add(QStringLiteral("MeasureSetDialog"), [](QWidget *w) {
                QVERIFY(qobject_cast<MeasureSetDialog *>(w));
                // A change, applied, then the dialog left.
                w->findChild<QCheckBox *>("antialiasing_checkBox")->click();
                // Apply sends the changes while the dialog stays open. The Cancel after it neither
                // takes them back nor sends again, so two rounds give two signals.
                w->findChild<QPushButton *>("apply_btn")->click();
                w->findChild<QPushButton *>("cancel_btn")->click();
            });
            child(page, "measureSetBtn_btn")->click();
            QCOMPARE(answers.pending(), 0);
        }
        QCOMPARE(changes.count(), 2);
        const auto map = changes.at(0).at(0).value<QMap<DrawProperty, QVariant>>();
        // Only antialiasing was changed, yet the map also holds the line width of 5, because the
        // whole set of draw properties is sent.
        QCOMPARE(map.value(DrawProperty::LineWidth).toInt(), 5);
        QCOMPARE(map.size(), SettingIni::instance()->getDrawProperties().size());
        QCOMPARE(page.findChildren<MeasureSetDialog *>().size(), 1);
    }

    // Every visible text comes from its id: a language whose texts all carry
    // a mark shows the mark everywhere but on the number items.
    void textsAfterALanguageChange()
    {
        QTemporaryDir dir;
        QFile en(":/Language/lang_en.xml");
        QVERIFY(en.open(QIODevice::ReadOnly));
        QXmlStreamReader reader(&en);
        QString xml = "<translations>";
        // Copies every item of the English file under its own id with "DE " put before the text. A
        // text that is not refreshed after the change of language stays without the mark and is
        // found below.
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("item")) {
                // The reader has already decoded the attribute, so characters such as an ampersand
                // or a quote must be escaped again before the text goes back into an attribute.
                QString text = reader.attributes().value("tr").toString().toHtmlEscaped();
                text.replace('"', "&quot;");
                // Both values are passed to one arg() call, which replaces the markers in a single
                // pass. With two chained calls, a "%2" inside the first value would be replaced as
                // well.
                xml += QString("<item id=\"%1\" tr=\"DE %2\"/>").arg(reader.attributes().value("id").toString(), text);
            }
        }
        xml += "</translations>";
        QFile de(dir.filePath("de.xml"));
        QVERIFY(de.open(QIODevice::WriteOnly));
        de.write(xml.toUtf8());
        // Closing writes out the buffered data. The file has to be complete on disk before
        // loadXml() opens it by name.
        de.close();
        SettingIni::instance()->setEdgeDetectProperty(EdgeDetectProperty::Mode, 3);

        MeasureWidget page;
        // The form is built while English is loaded, so its texts start without the mark and
        // updateTranslations() has to replace them.
        page.ensureForm();
        QVERIFY(TranslationManager::instance()->loadXml(de.fileName()));
        page.updateTranslations();
        // English comes back before the first text is checked, because a failing check leaves the
        // function at once and later tests compare English texts. The page keeps its marked texts,
        // since it is not updated again.
        QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));

        auto marked = [](const QString &text) { return text.startsWith("DE "); };
        auto *tabs = child<QTabWidget>(page, "measure_tWid");
        QCOMPARE(tabs->tabText(0), QString("DE Measurement"));
        QCOMPARE(tabs->tabText(1), QString("DE Property"));
        QCOMPARE(child(page, "edge_btn")->text(), QString("DE ROI Shape"));
        QCOMPARE(child<QLabel>(page, "label_14")->text(), QString("DE Distance:"));
        // The pen-style picker's samples are pictures, not texts.
        auto inStylePicker = [](const QWidget *w) {
            // Starts with the widget itself and goes up through its parents, so labels nested at
            // any depth inside the picker are left out.
            for (; w; w = w->parentWidget()) {
                if (qobject_cast<const LineStyleCombobox *>(w))
                    return true;
            }
            return false;
        };
        for (QLabel *l : page.findChildren<QLabel *>()) {
            if (!inStylePicker(l))
                QVERIFY2(marked(l->text()), qPrintable(l->objectName() + ": " + l->text()));
        }
        // Buttons that show only an icon have no text and pass. For a chosen set of buttons the
        // tooltips are checked separately below.
        for (QAbstractButton *b : page.findChildren<QAbstractButton *>())
            QVERIFY2(b->text().isEmpty() || marked(b->text()), qPrintable(b->objectName() + ": " + b->text()));
        for (const char *name : {"drawLine_btn", "drawAnyPointConcentricCircle_btn", "graphicsDelAll_btn",
                                 "drawEdgeEllipse_btn", "drawEdgeDel_btn", "drawEdgeCommonBtn3_btn",
                                 "drawEdgeCommonBtn6_btn", "drawCircleCalibrate_btn", "calibrationPropertySet_btn",
                                 "nosepieceSetting_tBtn", "measureScaleReset_btn", "exportCSV_btn",
                                 "importTemplate_btn"}) {
            auto *b = child<QAbstractButton>(page, name);
            QVERIFY2(marked(b->toolTip()), qPrintable(b->objectName() + ": " + b->toolTip()));
        }
        auto *units = child<QComboBox>(page, "unit_comboBox");
        for (int i = 0; i < units->count(); ++i)
            QVERIFY(marked(units->itemText(i)));
        // Only the shown text of a unit is translated. Its item data keeps the plain symbol, so
        // code that reads the unit from there does not depend on the language.
        QCOMPARE(units->itemData(5).toString(), QString("mm"));
        for (const char *name : {"lineSize_comboBox", "fontSize_comboBox"}) {
            auto *box = child<QComboBox>(page, name);
            for (int i = 0; i < box->count(); ++i) {
                bool number = false;
                // The width and size entries must stay plain numbers: a marked entry such as "DE
                // 3" would make toInt() report failure.
                box->itemText(i).toInt(&number);
                QVERIFY(number);
            }
        }
    }
};

// Provides main() with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared.
QTEST_MAIN(MeasurePageTest)
#include "test_measure_page.moc"
