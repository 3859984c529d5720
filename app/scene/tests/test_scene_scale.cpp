// MainScene scale chain and drawing properties: the scaled map and its
// minimums, the item scale reaching shapes, regions, bar and the tip label,
// the re-measure rule, the fuzzy image-scale test, the marker spacing and
// value, unitLabel, the bar from the settings; the drawing-property rows sent
// to a recording shape, the region keys and the grid; the calibration
// settings of the scene.
#include <QtTest>

#include "SceneTestDoubles.h"
#include "foundation/TranslationManager.h"
#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "shapes/CrossShapeMarkerGroup.h"
#include "shapes/GraphicsCross.h"
#include "shapes/GraphicsCustomRectItem.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsText.h"

#include <QGraphicsRectItem>
#include <QGraphicsView>

namespace {

using Props = QMap<DrawProperty, QVariant>;

// Built from code point 0x03BC, the Greek letter mu. The micro sign 0x00B5 looks the same on
// screen but is another character, so a QCOMPARE against text that uses it would fail.
const QString Micro = QString(QChar(0x03BC)) + QStringLiteral("m");

// Every drawing key set to its own number, colours as colours.
Props numberedProperties()
{
    // The order of the inserts matters, because QMap::insert replaces the value of a key that is
    // already there: plain numbers first, then the colours, then the two special values.
    Props props;
    for (int key = 0; key <= 716; ++key)
        props.insert(DrawProperty(key), key);
    // The red part is the key modulo 256, which keeps it in the 0 to 255 that QColor accepts and
    // still points back to the key: 289 gives 33, hex 21, so a line colour read from it is
    // recorded as #210a14.
    for (int key : {10, 13, 17, 46, 289, 292, 298, 301, 576, 578, 584, 588, 590, 596, 652, 682, 686})
        props.insert(DrawProperty(key), QColor(key % 256, 10, 20));
    // This value ends up as the alpha of the rectangle fill: 128 is hex 80, and with key 301 (45,
    // hex 2d) the expected fill is #802d0a14.
    props.insert(DrawProperty(302), 128);
    props.insert(DrawProperty::OtherSetFontFamily, QStringLiteral("Serif"));
    return props;
}

// A scene with a bar, its default position and a 300 pixel length.
void addScaleBar(MainScene &scene)
{
    // A new scene has no bar; after the image rectangle is set and the metadata loaded it has one.
    // The 1000 by 600 size is what the bar positions expected in scaleBarFromSettingsKeepsLength
    // rest on.
    scene.setImageRect(0, 0, 1000, 600);
    scene.loadImageMetadata();
    QVERIFY(scene.measureScaleItem());
}

} // namespace

// Each test builds its own MainScene, but SettingIni and UnitConverter are single instances shared
// by the whole run. A test that writes to them can change the start state of a later one, which is
// why init and cleanup reset values and regionKeys writes its keys back.
class SceneScaleTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test. If the language file does not load, the run
    // stops here and no test is started with missing texts.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void init();
    // Runs after every test and every data row, also after a failed one, so the "mm" that
    // applyDisplaySettings puts into the shared converter does not stay there.
    void cleanup() { UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix")); }

    void scaledMap_data();
    void scaledMap();
    void itemScaleReachesEverything();
    void tipLabelFollowsItemScale();
    void remeasureRule();
    void markerFollowsMicronsNotRatio();
    void imageScaleIsFuzzy();
    void markerSpacing_data();
    void markerSpacing();
    void unitLabel();
    void scaleBarFromSettingsKeepsLength();

    void styleRows_data();
    void styleRows();
    void partialMapTakesBaseValuesFromStore();
    void regionKeys();
    void gridFromDrawItem();

    void calibrationSettings();
    void fitScaleBarLength_data();
    void fitScaleBarLength();
    void barPositionStoredOnlyInVideoMode();
};

void SceneScaleTest::init()
{
    // Runs before every test and every data row. Pixels are the neutral calibration unit that the
    // tests start from.
    UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
    // barPositionStoredOnlyInVideoMode leaves a value under this key. Without the reset, a later
    // scene could start its bar from that position instead of the default one.
    SettingIni::instance()->setDrawProperty(DrawProperty::MeasureNewScalePos, QString());
}

void SceneScaleTest::scaledMap_data()
{
    // The columns after the scale hold the expected results for stored values of 1 (line), 4
    // (serial number) and 13 (text).
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("lineWidth");
    QTest::addColumn<double>("serialWidth");
    QTest::addColumn<double>("rectText");
    // At half size the line would be 1 * 0.5 = 0.5 and is raised to 1.0, the serial number line
    // would be 4 * 0.5 = 2 and is raised to 3.0, and the text has no such floor: 13 * 0.5 = 6.5.
    QTest::newRow("0.5") << 0.5 << 1.0 << 3.0 << 6.5;
    // Above the minimums the plain product counts: 1 * 2 = 2, 4 * 2 = 8 and 13 * 2 = 26.
    QTest::newRow("2") << 2.0 << 2.0 << 8.0 << 26.0;
}

void SceneScaleTest::scaledMap()
{
    // QFETCH needs the same type that addColumn declared for the name; another type stops the test
    // at run time, not when compiling.
    QFETCH(double, scale);
    QFETCH(double, lineWidth);
    QFETCH(double, serialWidth);
    QFETCH(double, rectText);
    MainScene scene;
    // Two of the five keys must come through unscaled: GeneralLineWidth, which is a width but not
    // one of the scaled keys, and the flag RectShowWidth.
    scene.applyDrawSettingsToItems({{DrawProperty::LineWidth, 1},
                                    {DrawProperty::SerialNumberWidth, 4},
                                    {DrawProperty::RectTextSize, 13},
                                    {DrawProperty::GeneralLineWidth, 5},
                                    {DrawProperty::RectShowWidth, true}});
    scene.setItemScale(scale);
    const Props scaled = scene.scaledDrawProperties();
    QCOMPARE(scaled.value(DrawProperty::LineWidth).toDouble(), lineWidth);
    QCOMPARE(scaled.value(DrawProperty::SerialNumberWidth).toDouble(), serialWidth);
    QCOMPARE(scaled.value(DrawProperty::RectTextSize).toDouble(), rectText);
    QCOMPARE(scaled.value(DrawProperty::GeneralLineWidth).toInt(), 5);
    // Compared as a QVariant, so the type counts as well as the value: the flag has to stay a bool
    // and not turn into a number on its way through the scaling.
    QCOMPARE(scaled.value(DrawProperty::RectShowWidth), QVariant(true));
    // The stored map keeps the unscaled 1. Scaling works on a copy, so a second setItemScale
    // starts again from the base value and does not multiply an already scaled one.
    QCOMPARE(scene.drawProperties().value(DrawProperty::LineWidth).toInt(), 1);
}

void SceneScaleTest::itemScaleReachesEverything()
{
    MainScene scene;
    addScaleBar(scene);
    auto *shape = new RecordingShape(&scene, 17);
    // The scene takes the shape over here, so the test does not delete it.
    scene.addShape(shape, false);
    scene.onSetExpRegion(true, true, {QPointF(10, 10), QPointF(100, 100)});
    GraphicsCustomRectItem *region = scene.regionItem(MainScene::ExposureRegion);
    QVERIFY(region);
    // Base values are set before the scale changes, since the visible pen is base times item
    // scale: 2 * 2.0 = 4 for the region, 3 * 2.0 = 6 for the bar, and 10 * 2.0 = 20 pixels for its
    // texts.
    region->setBaseLineWidth(2);
    GraphicsMeasureScaleItem *bar = scene.measureScaleItem();
    bar->setBaseTextSize(10);
    bar->setBaseLineWidth(3);
    scene.setItemScale(2.0);
    // RecordingShape writes down the calls it receives as text, so this shows that the scale was
    // handed to the shape and not what a real shape would draw with it.
    QVERIFY(shape->calls.contains("itemScale=2"));
    QCOMPARE(region->linePen().widthF(), 4.0);
    QCOMPARE(bar->linePen().widthF(), 6.0);
    QCOMPARE(bar->label()->font().pixelSize(), 20);
    QCOMPARE(bar->scaleTextItem()->font().pixelSize(), 20);
}

void SceneScaleTest::tipLabelFollowsItemScale()
{
    MainScene scene;
    // Declared after the scene, so it is destroyed first and does not outlive the scene it shows.
    QGraphicsView view(&scene);
    scene.setView(&view);
    // The tip is shown before the scale changes, so the test covers resizing a tip that already
    // exists.
    showFinishTip(&scene, QStringLiteral("tip"));
    scene.setItemScale(1.25);
    QVERIFY(currentFinishTip());
    // The tip is sized in points, while the bar texts above are sized in pixels. QFont::pointSize
    // returns -1 for a font set in pixels, so changing the tip to a pixel size would fail here.
    QCOMPARE(currentFinishTip()->font().pointSize(), 13);
    // The tip is found through a free function without a scene argument, so it is shared state and
    // has to be removed before the next test.
    removeFlashItem();
    QVERIFY(!currentFinishTip());
}

void SceneScaleTest::remeasureRule()
{
    MainScene scene;
    // Kinds 4 and 6 are lines whose measured value depends on the calibration; kind 17 is a
    // rectangle, which takes the new values without being measured again.
    auto *line = new RecordingShape(&scene, 4);
    auto *hline = new RecordingShape(&scene, 6);
    auto *rect = new RecordingShape(&scene, 17);
    for (RecordingShape *s : {line, hline, rect})
        scene.addShape(s, false);
    // The spy starts after the shapes are added, so it counts the signals of the three calls below
    // and nothing from the registration.
    QSignalSpy updated(&scene, &MainScene::itemUpdate);
    scene.setMicronsPerPixel(2.5);
    scene.setScaleRatio(1.5);
    scene.remeasureAll(6);
    // Each of the three calls reports each of the three shapes: 3 * 3 = 9. The rectangle is
    // reported too, although its remeasureCount stays 0.
    QCOMPARE(updated.count(), 9);
    QCOMPARE(line->remeasureCount, 3);
    QCOMPARE(hline->remeasureCount, 3);
    QCOMPARE(rect->remeasureCount, 0);
    QVERIFY(rect->calls.contains("micronsPerPixel=2.5"));
    QVERIFY(rect->calls.contains("scaleRatio=1.5"));
    QVERIFY(rect->calls.contains("unitIndex=6"));
    QCOMPARE(scene.unitIndex(), 6);
    // Unit index 6 is "mm"; the other tests use 1 for pixels and 5 for micrometres.
    QCOMPARE(scene.unitName(), QStringLiteral("mm"));
}

void SceneScaleTest::markerFollowsMicronsNotRatio()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1200, 800);
    CalibrateData calibration;
    calibration.length = 1;
    calibration.pixel = 100;
    calibration.real = 10;
    calibration.unit = "mm";
    // The calibration says 1 mm over 100 pixels at 10 micrometres per pixel, so one marker unit is
    // 100 pixels as long as the scene keeps those 10 micrometres per pixel.
    scene.applyDisplaySettings(calibration);
    scene.remeasureAll(6);
    scene.setMicronsPerPixel(10);
    QCOMPARE(scene.crossMarker()->scaleUnitPixels(), 100.0);
    scene.setScaleRatio(2.0); // the marker is not updated
    QCOMPARE(scene.crossMarker()->scaleUnitPixels(), 100.0);
    scene.setMicronsPerPixel(20);
    // Twice the micrometres per pixel halves the unit, and the ratio of 2 set earlier now takes
    // part and doubles it again: 100 / 2 * 2 = 100.
    QCOMPARE(scene.crossMarker()->scaleUnitPixels(), 100.0 / 2 * 2);
    scene.setMicronsPerPixel(40); // ratio 2 stays in the chain
    // Four times the first value with the same ratio: 100 / 4 * 2 = 50. If the ratio were dropped,
    // this would be 25.
    QCOMPARE(scene.crossMarker()->scaleUnitPixels(), 50.0);
}

void SceneScaleTest::imageScaleIsFuzzy()
{
    MainScene scene;
    scene.setImageRect(0, 0, 600, 600);
    // The grid settings are written before loadImageMetadata, because the grid lines are created
    // there and the test needs one row to exist.
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawGridHlinesPos, QString());
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawGridlinesHLines, 1);
    scene.loadImageMetadata();
    const QList<GraphicsCross *> rows = scene.gridLine()->horizontalLines();
    QVERIFY(!rows.isEmpty());
    // The row gets a known place, so the later positions can be worked out from 300 and not from
    // the default layout.
    rows.first()->setPos(0, 300);
    scene.updateOverlayScale(); // 1.0 against 0.0: acts once
    QCOMPARE(rows.first()->pos(), QPointF(0, 300));
    // The step is 1e-13, below the relative difference of 1e-12 that qFuzzyCompare takes as equal
    // for doubles, so the overlay is expected to stay where it is.
    scene.setImageScaleFactor(1.0000000000001);
    scene.updateOverlayScale();
    QCOMPARE(rows.first()->pos(), QPointF(0, 300));
    scene.setImageScaleFactor(0.5);
    scene.updateOverlayScale();
    // From scale 1.0 to 0.5 the row moves with the picture: 300 * 0.5 = 150.
    QCOMPARE(rows.first()->pos(), QPointF(0, 150));
}

void SceneScaleTest::markerSpacing_data()
{
    // Unit indexes: 1 is pixels, 5 micrometres, 6 millimetres. "spacing" is the marker step in
    // pixels and "value" the number that one step stands for in the chosen unit.
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("value");
    // Scene 1200 wide; calibration 1 mm over 100 pixels, 10 um per pixel.
    QTest::newRow("pixels: a quarter of the width") << 1 << 1.0 << 300.0 << 300.0;
    // 1 mm is 1000 micrometres, which at 10 micrometres per pixel is 100 pixels. The step is as
    // long as in the mm row; the shown number differs, 1000 against 1.
    QTest::newRow("um: one mm in pixels, shown in um") << 5 << 1.0 << 100.0 << 1000.0;
    QTest::newRow("mm") << 6 << 1.0 << 100.0 << 1.0;
    // An image calibration with a pixel length but length 0 keeps the
    // quarter width instead of dividing by zero.
    QTest::newRow("zero length") << 6 << 0.0 << 300.0 << 300.0;
}

void SceneScaleTest::markerSpacing()
{
    QFETCH(int, unit);
    QFETCH(double, length);
    QFETCH(double, spacing);
    QFETCH(double, value);
    MainScene scene;
    addScaleBar(scene);
    // Replaces the 1000 by 600 rectangle that addScaleBar sets. The rows with a quarter of the
    // width expect 1200 / 4 = 300; with the old width they would get 250.
    scene.setImageRect(0, 0, 1200, 800);
    CalibrateData calibration;
    calibration.length = length;
    calibration.pixel = 100;
    calibration.real = 10;
    calibration.unit = "mm";
    calibration.scaleDecimalPrecision = 3;
    scene.applyDisplaySettings(calibration);
    scene.setMicronsPerPixel(10);
    // The unit is chosen last, when calibration and micrometres per pixel are in place, so the
    // marker is worked out from the final set of values.
    scene.remeasureAll(unit);
    CrossShapeMarkerGroup *marker = scene.crossMarker();
    // The tolerance is absolute. For the row that expects 1.0 it is wider than the relative 1e-12
    // of QCOMPARE and leaves room for rounding in the unit conversion.
    QVERIFY(qAbs(marker->scaleUnitPixels() - spacing) < 1e-9);
    // QVERIFY2 prints the value that was found; a plain QVERIFY would show just the expression.
    QVERIFY2(qAbs(marker->scaleFactor() - value) < 1e-9, qPrintable(QString::number(marker->scaleFactor())));
    QCOMPARE(marker->scaleDecimals(), 3); // the bar's precision
}

void SceneScaleTest::unitLabel()
{
    MainScene scene;
    // The unit is set first, because unitLabel joins the number with the name of the current unit
    // and stores the text under MeasureScaleLength.
    scene.remeasureAll(5);
    scene.unitLabel(150);
    QCOMPARE(scene.drawProperties().value(DrawProperty::MeasureScaleLength).toString(), QStringLiteral("150") + Micro);
    scene.remeasureAll(1);
    scene.unitLabel(12.3456789);
    // 12.3456789 is cut to six significant digits, which gives 12.3457. The unit name follows
    // without a space, the same form as the "300pix" in fitScaleBarLength_data.
    QCOMPARE(scene.drawProperties().value(DrawProperty::MeasureScaleLength).toString(), QStringLiteral("12.3457pix"));
}

void SceneScaleTest::scaleBarFromSettingsKeepsLength()
{
    MainScene scene;
    addScaleBar(scene);
    GraphicsMeasureScaleItem *bar = scene.measureScaleItem();
    // The bar is made 250 pixels long (450 - 200), unlike its default length of 300, so the test
    // can tell a kept length from a reset one.
    bar->setPointScenePos(0, QPointF(200, 100));
    bar->setPointScenePos(1, QPointF(450, 100));
    SettingIni::instance()->setDrawProperty(DrawProperty::MeasureScaleColor, QColor(0, 0, 255));
    scene.scaleBarFromSettings(DrawMeasureScale);
    // The start goes back to the default place at the left edge, and the end follows at 0 + 250,
    // so position comes from the settings and length from the bar itself.
    QCOMPARE(bar->scenePointAt(0), QPointF(0, 300));
    QCOMPARE(bar->scenePointAt(1), QPointF(250, 300));
    QCOMPARE(bar->linePen().color(), QColor(0, 0, 255));
    // The colour has to reach the stored map of the scene as well as the bar; otherwise the next
    // use of that map would bring the old colour back.
    QCOMPARE(scene.drawProperties().value(DrawProperty::MeasureScaleColor).value<QColor>(), QColor(0, 0, 255));
}

void SceneScaleTest::styleRows_data()
{
    // "kind" is the draw type number and "expected" the full list of recorded calls. The lists are
    // compared in order, so moving, adding or doubling a call for one kind fails its row.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    // The start common to all rows. After it, each number names the key that was read:
    // "textBold=15" in the line row comes from key 15, "lineWidth=22" from key 11 times the scale
    // 2.
    const QStringList head = {"properties", "textFontFamily=Serif", "labelOptions=111"};
    // Item scale 2: scaled widths and text sizes are twice their key number.
    QTest::newRow("4 line") << 4
        << head + QStringList{"showValue0=true", "lineColor=#0a0a14", "pointColor=#0a0a14", "lineWidth=22",
                              "pointLineWidth=22", "lineStyle=12", "textColor=#0d0a14", "textSize=28",
                              "textBold=15", "textItalic=16", "textUnderline=#110a14", "textBackgroundVisible=18",
                              "textBackgroundColor=19", "textBorderVisible=20", "textBorderStyle=21",
                              "baseLineWidth=11", "baseTextSize=14", "guideMode=6", "auxLength=7", "pointShape=8",
                              "showPoints=true", "labelOptions=111", "updateGeometry"};
    // Key 133 is not among the colours of numberedProperties, so the colour calls show the bare
    // number 133. Widths are 134 * 2 = 268 and text sizes 137 * 2 = 274, while the base values
    // stay 134 and 137.
    QTest::newRow("11 any parallel") << 11
        << head + QStringList{"showValue0=true", "showValue2=true", "lineColor=133", "pointColor=133",
                              "lineWidth=268", "pointLineWidth=268", "lineStyle=135", "textColor=136",
                              "textSize=274", "textBold=138", "textItalic=139", "textUnderline=140",
                              "textBackgroundVisible=141", "textBackgroundColor=142", "textBorderVisible=143",
                              "textBorderStyle=144", "baseLineWidth=134", "baseTextSize=137", "showAux=true",
                              "cumulative=true", "labelOptions=111", "updateGeometry"};
    // The width is 290 * 2 = 580 and the text size 293 * 2 = 586. The colours come from keys 289,
    // 292, 298 and 301, with red parts of hex 21, 24, 2a and 2d.
    QTest::newRow("17 rectangle, 14 values with fill") << 17
        << head + QStringList{"showValue8=true", "showValue9=true", "showValue4=true", "showValue5=true",
                              "showValue15=true", "lineColor=#210a14", "pointColor=#210a14", "lineWidth=580",
                              "pointLineWidth=580", "lineStyle=291", "textColor=#240a14", "textSize=586",
                              "textBold=294", "textItalic=295", "textUnderline=296", "textBackgroundVisible=297",
                              "textBackgroundColor=#2a0a14", "textBorderVisible=299", "textBorderStyle=300",
                              "fillColor=#802d0a14", "baseLineWidth=290", "baseTextSize=293", "showCenter=true",
                              "labelOptions=111", "updateGeometry"};
    // Reads the same keys as the rectangle above, so a changed rectangle style shows on the crop
    // frame too. showValue15 is missing here along with the centre and the label flags.
    QTest::newRow("47 crop: no centre, no label flags") << 47
        << head + QStringList{"showValue8=true", "showValue9=true", "showValue4=true", "showValue5=true",
                              "lineColor=#210a14", "pointColor=#210a14", "lineWidth=580", "pointLineWidth=580",
                              "lineStyle=291", "textColor=#240a14", "textSize=586", "textBold=294",
                              "textItalic=295", "textUnderline=296", "textBackgroundVisible=297",
                              "textBackgroundColor=#2a0a14", "textBorderVisible=299", "textBorderStyle=300",
                              "fillColor=#802d0a14", "baseLineWidth=290", "baseTextSize=293", "updateGeometry"};
    // The text size is 680 * 2 = 1360 and the line width 684 * 2 = 1368. The text calls come
    // before the line calls for this kind, the reverse of the measuring shapes.
    QTest::newRow("34 text mark") << 34
        << head + QStringList{"textFont=font", "textColor=#aa0a14", "textSize=1360", "lineStyle=685",
                              "lineColor=#ae0a14", "lineWidth=1368", "baseLineWidth=684", "baseTextSize=680",
                              "updateGeometry"};
    // updateGeometry is expected twice, once before and once after the base values. The width is
    // 577 * 2 = 1154 and the text size 579 * 2 = 1158.
    QTest::newRow("35 position: width truncated") << 35
        << head + QStringList{"lineColor=#400a14", "lineWidth=1154", "textColor=#420a14", "textSize=1158",
                              "textBold=580", "textItalic=581", "textUnderline=582", "textBackgroundVisible=583",
                              "textBackgroundColor=#480a14", "textBorderVisible=585", "textBorderStyle=586",
                              "showValue13=true", "updateGeometry", "baseLineWidth=577", "baseTextSize=579",
                              "updateGeometry"};
    QTest::newRow("36 serial number") << 36
        << head + QStringList{"showValue14=true", "lineColor=#4c0a14", "lineWidth=1178", "textColor=#4e0a14",
                              "textSize=1182", "textBold=592", "textItalic=593", "textUnderline=594",
                              "textBackgroundVisible=595", "textBackgroundColor=#540a14", "textBorderVisible=597",
                              "textBorderStyle=598", "baseLineWidth=589", "baseTextSize=591", "updateGeometry"};
    // A marker has no text of its own style, so only colour, width (650 * 2 = 1300), line style
    // and base width follow the common start.
    QTest::newRow("41 marker rectangle") << 41
        << head + QStringList{"lineColor=#8c0a14", "lineWidth=1300", "lineStyle=651", "baseLineWidth=650",
                              "updateGeometry"};
    // A kind without a style step still gets the common start and the closing updateGeometry.
    QTest::newRow("45 region: no step") << 45 << head + QStringList{"updateGeometry"};
}

void SceneScaleTest::styleRows()
{
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    MainScene scene;
    scene.setItemScale(2.0);
    auto *shape = new RecordingShape(&scene, kind);
    scene.addShape(shape, false);
    // Registration and the item scale leave calls of their own in the list; they are dropped so
    // that the exact comparison sees just those of setDrawProperty.
    shape->calls.clear();
    QSignalSpy updated(&scene, &MainScene::itemUpdate);
    QSignalSpy cursor(&scene, &MainScene::signalCursorType);
    scene.setDrawProperty(numberedProperties());
    QCOMPARE(shape->calls, expected);
    // One shape in the scene gives one itemUpdate, however many values were set on it, and the
    // cursor signal is sent once for the whole map.
    QCOMPARE(updated.count(), 1);
    QCOMPARE(cursor.count(), 1);
}

void SceneScaleTest::partialMapTakesBaseValuesFromStore()
{
    MainScene scene;
    // setDrawProperty stores its map in the scene, while the setDrawItem call further down styles
    // the shapes without storing. The test depends on that difference.
    scene.setDrawProperty({{DrawProperty::RectWidth, 3}, {DrawProperty::RectTextSize, 9},
                           {DrawProperty::RectShowCenter, true}});
    auto *rect = new RecordingShape(&scene, 17);
    scene.addShape(rect, false);
    rect->calls.clear();
    scene.setItemScale(0.5);
    // Cleared once more, because setItemScale itself sends calls to the shape and one of them
    // could satisfy the checks below.
    rect->calls.clear();
    scene.setDrawItem({{DrawProperty::RectWidth, 1}, {DrawProperty::RectTextSize, 20}});
    // Scaled values come from the argument (with the minimum), base values
    // and centre flag from the stored map.
    QVERIFY(rect->calls.contains("lineWidth=1"));
    // 20 * 0.5 = 10 from the argument; the stored 9 would give 4.5. The width of 1 would become
    // 0.5 and is lifted to 1.
    QVERIFY(rect->calls.contains("textSize=10"));
    QVERIFY(rect->calls.contains("baseLineWidth=3"));
    QVERIFY(rect->calls.contains("baseTextSize=9"));
    QVERIFY(rect->calls.contains("showCenter=true"));
    // The 1 passed to setDrawItem has not replaced the stored 3.
    QCOMPARE(scene.drawProperties().value(DrawProperty::RectWidth).toInt(), 3);
}

void SceneScaleTest::regionKeys()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    scene.setItemScale(0.5);
    scene.onSetExpRegion(true, true, {QPointF(10, 10), QPointF(100, 100)});
    scene.onSetRoiRegion(true, true, {QPointF(10, 10), QPointF(100, 100)});
    GraphicsCustomRectItem *exposure = scene.regionItem(MainScene::ExposureRegion);
    GraphicsCustomRectItem *roi = scene.regionItem(MainScene::RoiRegion);
    // Green for exposure and red for ROI are the colours before this test writes any; the green is
    // written back at the end.
    QCOMPARE(exposure->linePen().color(), QColor(0, 255, 0));
    QCOMPARE(roi->linePen().color(), QColor(255, 0, 0));
    SettingIni *store = SettingIni::instance();
    // Nothing is called on the scene after this write. The store reports the change and the scene
    // restyles its region, the text along with the pen.
    store->setDrawProperty(DrawProperty::LocalExpColor, QColor(1, 2, 3));
    QCOMPARE(exposure->linePen().color(), QColor(1, 2, 3));
    QCOMPARE(exposure->textColor(), QColor(1, 2, 3));
    store->setDrawProperty(DrawProperty::DefaultLineWidth, 1);
    QCOMPARE(scene.scaledDrawProperties().value(DrawProperty::DefaultLineWidth).toDouble(), 0.5);
    QCOMPARE(exposure->linePen().widthF(), 0.5); // no minimum of 1.0 here
    // Each region listens to its own colour key, so the new exposure colour must leave the ROI
    // red.
    QCOMPARE(roi->linePen().color(), QColor(255, 0, 0));
    store->setDrawProperty(DrawProperty::LocalFocusColor, QColor(9, 9, 9)); // no focus region: nothing
    QCOMPARE(exposure->linePen().color(), QColor(1, 2, 3));
    // The store outlives this scene, so the colour and the line width are written back for the
    // tests that follow.
    store->setDrawProperty(DrawProperty::LocalExpColor, QColor(0, 255, 0));
    store->setDrawProperty(DrawProperty::DefaultLineWidth, 2);
}

void SceneScaleTest::gridFromDrawItem()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    scene.loadImageMetadata(); // creates the grid lines
    // Starts from the stored map and changes just the grid keys, so the rest of the drawing
    // settings keep their values.
    Props props = scene.drawProperties();
    props.insert(DrawProperty::DrawGridlinesShow, true);
    props.insert(DrawProperty::DrawGridlinesHLines, 3);
    props.insert(DrawProperty::DrawGridlinesVLines, 4);
    // With a spacing of 0 the lines are spread evenly by their count.
    props.insert(DrawProperty::DrawGridHlinesSpac, 0);
    props.insert(DrawProperty::DrawGridVlinesSpac, 0);
    props.insert(DrawProperty::DrawGridlinesColor, QColor(1, 2, 3));
    scene.setDrawProperty(props);
    QVERIFY(scene.gridVisible());
    GraphicsGridLine *grid = scene.gridLine();
    QCOMPARE(grid->rowsShown(), 3);
    QList<double> ys;
    for (int i = 0; i < 3; ++i)
        ys << grid->horizontalLines().at(i)->pos().y();
    // Sorted, because the test makes no demand on the order in which the grid hands out its lines.
    std::sort(ys.begin(), ys.end());
    // Three rows split the height into four parts: 600 / 4 = 150.
    QCOMPARE(ys, (QList<double>{150, 300, 450}));
    QList<double> xs;
    for (int i = 0; i < 4; ++i)
        xs << grid->verticalLines().at(i)->pos().x();
    std::sort(xs.begin(), xs.end());
    // Four columns split the width into five parts: 800 / 5 = 160.
    QCOMPARE(xs, (QList<double>{160, 320, 480, 640}));
    QCOMPARE(grid->pen().color(), QColor(1, 2, 3));
}

void SceneScaleTest::calibrationSettings()
{
    MainScene scene;
    addScaleBar(scene);
    CalibrateData calibration;
    calibration.name = "Obj";
    calibration.length = 0;
    calibration.pixel = 200;
    calibration.unit = "mm";
    calibration.scaleDecimalPrecision = 7;
    scene.applyDisplaySettings(calibration);
    // The scale is pixels divided by length. With a length of 0 there is nothing to divide by, and
    // 1.0 is expected in place of a quotient.
    QCOMPARE(scene.gridVideoScale(), 1.0);
    // The precision is held between 0 and 4: 7 becomes 4 here, and -2 becomes 0 further down.
    QCOMPARE(scene.drawProperties().value(DrawProperty::MeasureScaleDecimalPrecision).toInt(), 4);
    // No magnification has been given yet, so the bar shows the name; once one is set, it shows
    // "10X".
    QCOMPARE(scene.measureScaleItem()->scaleText(), QStringLiteral("Obj"));
    QCOMPARE(UnitConverter::instance()->calibrationUnit(), QStringLiteral("mm"));
    QVariant unit;
    // The unit has to arrive in two places, the converter and the grid unit in the settings store.
    QVERIFY(SettingIni::instance()->getDrawProperty(DrawProperty::DrawGridSpacUnit, unit));
    QCOMPARE(unit.toString(), QStringLiteral("mm"));

    calibration.length = 2;
    calibration.magnification = "10X";
    calibration.scaleDecimalPrecision = -2;
    calibration.isNosepiece = true;
    scene.applyDisplaySettings(calibration);
    // 200 pixels over a length of 2 give 100.
    QCOMPARE(scene.gridVideoScale(), 100.0);
    QCOMPARE(scene.drawProperties().value(DrawProperty::MeasureScaleDecimalPrecision).toInt(), 0);
    // The stored key is the negation of the calibration field, so isNosepiece = true is stored as
    // false.
    QCOMPARE(scene.drawProperties().value(DrawProperty::MeasureScaleIsNotNosepiece).toBool(), false);
    QCOMPARE(scene.measureScaleItem()->scaleText(), QStringLiteral("10X"));
    QCOMPARE(scene.calibration().magnification, QStringLiteral("10X"));
}

void SceneScaleTest::fitScaleBarLength_data()
{
    QTest::addColumn<double>("sceneWidth");
    QTest::addColumn<QString>("lengthText");
    QTest::addColumn<double>("start");
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("second");
    // Rows give the start x of the bar and both expected ends. Here the default length applies:
    // 100 + 300 = 400.
    QTest::newRow("no text: 300 pixels") << 1000.0 << "" << 100.0 << QPointF(100, 50) << QPointF(400, 50);
    // 250 - 100 = 150 is less than 300, so the bar runs from 10 to 160.
    QTest::newRow("narrow scene limits to width - 100") << 250.0 << "" << 10.0 << QPointF(10, 50) << QPointF(160, 50);
    // 900 + 300 = 1200 would pass the right edge at 1000, so the start moves back to 1000 - 300 =
    // 700 and the length is kept.
    QTest::newRow("moved left to fit") << 1000.0 << "300pix" << 900.0 << QPointF(700, 50) << QPointF(1000, 50);
}

void SceneScaleTest::fitScaleBarLength()
{
    QFETCH(double, sceneWidth);
    QFETCH(QString, lengthText);
    QFETCH(double, start);
    QFETCH(QPointF, first);
    QFETCH(QPointF, second);
    MainScene scene;
    addScaleBar(scene);
    scene.setImageRect(0, 0, sceneWidth, 600);
    GraphicsMeasureScaleItem *bar = scene.measureScaleItem();
    // Only the start is placed; the other end is the result of fitScaleBarLength.
    bar->setPointScenePos(0, QPointF(start, 50));
    Props props = scene.drawProperties();
    props.insert(DrawProperty::MeasureScaleLength, lengthText);
    // The style hands over the length text and has to come before the fit, which works from it.
    scene.setMeasureScaleStyle(props);
    scene.fitScaleBarLength();
    QCOMPARE(bar->scenePointAt(0), first);
    QCOMPARE(bar->scenePointAt(1), second);
}

void SceneScaleTest::barPositionStoredOnlyInVideoMode()
{
    MainScene scene;
    addScaleBar(scene);
    SettingIni *store = SettingIni::instance();
    // A marker text that is not a position, so any write by the scene would be noticed.
    store->setDrawProperty(DrawProperty::MeasureNewScalePos, QStringLiteral("unchanged"));
    scene.measureScaleItem()->setPointScenePos(0, QPointF(40, 60));
    scene.storeShapeSettings();
    QVariant stored;
    store->getDrawProperty(DrawProperty::MeasureNewScalePos, stored);
    QCOMPARE(stored.toString(), QStringLiteral("unchanged"));
    scene.setVideoMode(true);
    scene.storeShapeSettings();
    store->getDrawProperty(DrawProperty::MeasureNewScalePos, stored);
    // In video mode both ends are stored as JSON points, the start first.
    const QList<QPointF> ends = SettingIni::pointsFromJson(stored.toString());
    QCOMPARE(ends.size(), 2);
    QCOMPARE(ends.first(), QPointF(40, 60));
}

// Supplies main with an application object, which scenes, views and fonts need. The moc file has
// to be included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(SceneScaleTest)
#include "test_scene_scale.moc"
