// The measurement property panel with real shapes on a real scene: the
// properties each kind lists, edits written back, moves refreshed, the scale
// bar's own properties and refusals, and a deleted shape emptying the panel.
#include "../../shapes/tests/ShapeTestHelpers.h"

#include "dialogs/QtUserType_LineTypeManager.h"
#include "foundation/DisplayNames.h"
#include "foundation/DrawProperty.h"
#include "measure/MeasureItemController.h"
#include "propertybrowser/QtTreePropertyBrowser.h"
#include "propertybrowser/QtVariantProperty.h"
#include "propertybrowser/QtVariantPropertyManager.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsPositionItem.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>

using namespace ShapeTest;

using PointList = QList<QPointF>;

// Each test builds its own scene, scroll area and panel, so no state passes from one test to the
// next. The locals stand in that order because they are destroyed in reverse: the panel goes
// first, then the area, and the scene with its shapes last. Functions ending in _data fill a
// table, and Qt Test runs the function of the same name once per row.
class TestMeasureItemController : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots. The translated group name and button text
    // checked below depend on the language file being loaded, so a failure here stops the whole
    // run.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void propertiesOfEachKind_data();
    void propertiesOfEachKind();
    void editsWrittenBack_data();
    void editsWrittenBack();
    void movesRefreshed();
    void scaleBar();
    void deletedShapeEmptiesPanel();
    void shapeWithoutPoints();
};

namespace {
// These four keys open the list of each drawn kind in propertiesOfEachKind_data(). The scale bar
// does not use them: it has no Style or TextColor key, and scaleBar() spells out its own list.
const QStringList Common = {"Color", "Style", "TextColor", "LineWidth"};

// Returns the first count positions of a fixed list, so clicks(2) gives (100,100) and (300,120).
// The list holds seven; mid() stops at the end, so a larger count would give fewer clicks than
// asked for.
PointList clicks(int count)
{
    const PointList all = {{100, 100}, {300, 120}, {320, 300}, {150, 320}, {60, 220}, {200, 200}, {250, 260}};
    return all.mid(0, count);
}

}

// A row holds the kind number, how many clicks draw it and the keys the panel must list. The keys
// are compared as a whole list, so their order counts as much as their presence.
void TestMeasureItemController::propertiesOfEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("clickCount");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("line") << 4 << 2
                          << (Common + QStringList{"ShowLength", "Length", "PaintGuideLine", "ShowArrow", "StartPoint",
                                                   "EndPoint"});
    // Point1 comes after EndPoint in the list although it lies between the two ends on the shape.
    // Key order is the order of display, not the order of the points.
    QTest::newRow("three-point line") << 5 << 3
                                      << (Common + QStringList{"ShowLength", "Length", "StartPoint", "EndPoint", "Point1"});
    // Six clicks leave five points, because the last one only followed the cursor. Only the two
    // ends are listed for this kind, with no key for the points between them.
    QTest::newRow("polyline of 5 points") << 8 << 6
                                          << (Common + QStringList{"ShowLength", "Length", "StackedClosingLength",
                                                                   "ShowArea", "Area", "StartPoint", "EndPoint"});
    QTest::newRow("parallel") << 9 << 3
                              << (Common + QStringList{"ShowLength", "Length", "ShowDistance", "Distance", "StartPoint",
                                                       "EndPoint", "Point1"});
    QTest::newRow("four-point perpendicular")
        << 13 << 4
        << (Common + QStringList{"ShowLength", "Length", "ShowAuxiliaryLine", "StartPoint", "EndPoint", "Point1", "Point2"});
    QTest::newRow("three-point angle") << 16 << 3
                                       << (Common + QStringList{"ShowAngle", "Angle", "StartPoint", "EndPoint", "Point1"});
    QTest::newRow("rectangle") << 17 << 2
                               << (Common + QStringList{"FillColor", "ShowWidth", "Width", "ShowHeight", "Height",
                                                        "ShowPerimeter", "Perimeter", "ShowArea", "Area",
                                                        "ShowCenterPoint", "StartPoint", "EndPoint"});
    QTest::newRow("arc") << 19 << 3
                         << (Common + QStringList{"FillColor", "ShowRadian", "Radian", "ShowPerimeter", "Perimeter",
                                                  "ShowRadius", "Radius", "StartPoint", "EndPoint", "Point1"});
    QTest::newRow("two-point ellipse") << 23 << 2
                                       << (Common + QStringList{"FillColor", "ShowDiameter", "Diameter", "ShowPerimeter",
                                                                "Perimeter", "ShowArea", "Area", "ShowEccentricity",
                                                                "Eccentricity", "StartPoint", "EndPoint"});
    // The point lists build on each other, so points4 reads StartPoint, EndPoint, Point1, Point2.
    // On a shape with four points these stand for indexes 0, 3, 1 and 2.
    const QStringList points2 = {"StartPoint", "EndPoint"};
    const QStringList points3 = points2 + QStringList{"Point1"};
    const QStringList points4 = points3 + QStringList{"Point2"};
    // Shared by the line circle, tangent and concentric rows. The plain circle row cannot use it,
    // because there the diameter keys sit between Radius and ShowPerimeter and the order would no
    // longer match.
    const QStringList round = {"FillColor", "ShowRadius", "Radius", "ShowPerimeter", "Perimeter", "ShowArea", "Area"};
    QTest::newRow("horizontal line") << 6 << 2
                                     << (Common + QStringList{"ShowLength", "Length", "PaintGuideLine", "ShowArrow"}
                                         + points2);
    QTest::newRow("four-point parallel") << 10 << 4
                                         << (Common + QStringList{"ShowDistance", "Distance", "ShowAuxiliaryLine"}
                                             + points4);
    // Open kinds drop the point that followed the cursor.
    QTest::newRow("free parallel") << 11 << 4
                                   << (Common + QStringList{"ShowLength", "Length", "ShowDistance", "Distance",
                                                            "ShowAuxiliaryLine", "CumulativeMode"}
                                       + points2);
    QTest::newRow("perpendicular") << 12 << 3
                                   << (Common + QStringList{"ShowLength", "Length", "ShowDistance", "Distance",
                                                            "ShowAuxiliaryLine"}
                                       + points3);
    QTest::newRow("four-point angle") << 15 << 4 << (Common + QStringList{"ShowAngle", "Angle"} + points4);
    QTest::newRow("three-point rectangle")
        << 18 << 3
        << (Common + QStringList{"FillColor", "ShowWidth", "Width", "ShowHeight", "Height", "ShowPerimeter",
                                 "Perimeter", "ShowArea", "Area", "ShowCenterPoint"}
            + points3);
    QTest::newRow("circle") << 20 << 3
                            << (Common + QStringList{"FillColor", "ShowRadius", "Radius", "ShowDiameter", "Diameter",
                                                     "ShowPerimeter", "Perimeter", "ShowArea", "Area",
                                                     "ShowCenterPoint"}
                                + points3);
    QTest::newRow("five-point ellipse")
        << 25 << 5
        << (Common + QStringList{"FillColor", "ShowDiameter", "Diameter", "ShowPerimeter", "Perimeter", "ShowArea",
                                 "Area", "ShowEccentricity", "Eccentricity"}
            + points4 + QStringList{"Point3"});
    QTest::newRow("polygon") << 26 << 4
                             << (Common + QStringList{"FillColor", "ShowPerimeter", "Perimeter", "ShowArea", "Area"}
                                 + points4);
    QTest::newRow("line circle") << 27 << 4
                                 << (Common + round + QStringList{"ShowLength", "Length", "ShowCenterPoint"} + points4);
    QTest::newRow("tangent circles") << 29 << 6
                                     << (Common + round + QStringList{"ShowDistance", "Distance"} + points4
                                         + QStringList{"Point3", "Point4"});
    QTest::newRow("concentric circles") << 30 << 5
                                        << (Common + round
                                            + QStringList{"ShowLength", "Length", "ShowDistance", "Distance",
                                                          "ShowAuxiliaryLine", "ShowCenterPoint"}
                                            + points4 + QStringList{"Point3"});
    QTest::newRow("four-point concentric") << 32 << 4
                                           << (Common + round
                                               + QStringList{"ShowDistance", "Distance", "ShowCenterPoint"} + points4);
    QTest::newRow("centre-radius concentric") << 33 << 3
                                              << (Common + round + QStringList{"ShowCenterPoint"} + points3);
    // Four clicks, yet only the two ends are expected: the points between them get no key of their
    // own for this kind.
    QTest::newRow("any-point concentric (no inner points)")
        << 48 << 4 << (Common + round + QStringList{"ShowCenterPoint"} + points2);
    // A kind with no measured values of its own falls back to the common keys and its end points.
    QTest::newRow("other kind: marking rectangle") << 41 << 2 << (Common + points2);
    // The single point appears under Position instead of StartPoint, so the generic point checks
    // in propertiesOfEachKind() skip this row and a separate check for kind 35 covers it.
    QTest::newRow("position") << 35 << 1 << (Common + QStringList{"ShowPosition", "Position"});
    // With one point, the first and last would be the same, so only StartPoint is listed.
    QTest::newRow("serial number") << 36 << 1 << (Common + QStringList{"ShowSerialNumber", "StartPoint"});
}

// Draws one shape, selects it and compares the panel with the shape's own getters, so the table
// needs no expected values, only keys. It ends by selecting a second shape and then nothing.
void TestMeasureItemController::propertiesOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(int, clickCount);
    QFETCH(QStringList, keys);

    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = drawFinished(scene, kind, clicks(clickCount));
    QVERIFY(shape);
    QScrollArea area;
    MeasureItemController panel(&area);
    // The constructor itself places the panel's container in the scroll area; the caller does not
    // call setWidget().
    QCOMPARE(area.widget(), panel.container());
    panel.setItem(shape);

    QCOMPARE(panel.keys(), keys);
    QTreeWidget *tree = panel.browser()->treeWidget();
    QCOMPARE(tree->topLevelItemCount(), 1);
    // The tree has one top-level group named after the shape's type. translateDisplayName()
    // changes the string in place, so the raw type name has to be copied first.
    QString group = shape->typeName();
    translateDisplayName(group);
    QCOMPARE(tree->topLevelItem(0)->text(0), group);
    // isHidden() reads the widget's own hidden flag, which works although the area is never shown
    // here. A check with !isVisible() would pass for a visible bar too, since its parents are not
    // on screen.
    QVERIFY(panel.buttonBar()->isHidden());

    // Values as the shape has them.
    const QList<QPointF> points = shape->scenePoints();
    QCOMPARE(panel.property("Color")->value().value<QColor>(), shape->linePen().color());
    // The style uses the line style property type instead of a plain int, but its value is still
    // the number of the pen style.
    QCOMPARE(panel.property("Style")->propertyType(), QtUserType_LineTypeManager::LineStyleType);
    QCOMPARE(panel.property("Style")->value().toInt(), int(shape->linePen().style()));
    QCOMPARE(panel.property("LineWidth")->attributeValue("maximum").toInt(), 9);
    if (keys.contains("StartPoint"))
        QCOMPARE(panel.property("StartPoint")->value().toPointF(), points.first());
    if (keys.contains("EndPoint"))
        QCOMPARE(panel.property("EndPoint")->value().toPointF(), points.last());
    // Point1 is index 1 of the scene points, Point2 index 2 and so on, while EndPoint is the last
    // index. The loop stops at the first missing number, so a gap in the keys would end the check
    // early.
    for (int i = 1; keys.contains(QStringLiteral("Point%1").arg(i)); ++i)
        QCOMPARE(panel.property(QStringLiteral("Point%1").arg(i))->value().toPointF(), points.at(i));
    // Measured values are read-only texts on drawn shapes. Only the keys named in the row are
    // checked, and each must be non-empty; the exact text is not compared here.
    for (const QString &valueKey : {"Length", "Distance", "Area", "Perimeter", "Angle", "Radius", "Diameter", "Width",
                                    "Height", "Radian", "Eccentricity"}) {
        if (!keys.contains(valueKey))
            continue;
        QVERIFY(panel.property(valueKey)->attributeValue("readOnly").toBool());
        QVERIFY(!panel.property(valueKey)->value().toString().isEmpty());
    }
    if (kind == 35)
        QCOMPARE(panel.property("Position")->value().toPointF(),
                 static_cast<GraphicsPositionItem *>(shape)->point1());

    // A second selection replaces the first.
    GraphicsItemBase *other = drawFinished(scene, 4, clicks(2));
    // No setItem(nullptr) comes between the two selections: the panel has to remove the old group
    // itself, or the tree would show two.
    panel.setItem(other);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(panel.keys().first(), QStringLiteral("Color"));
    // A two-point line lists ten keys: the four common ones plus ShowLength, Length,
    // PaintGuideLine, ShowArrow, StartPoint and EndPoint.
    QCOMPARE(panel.keys().size(), 10);
    panel.setItem(nullptr);
    QCOMPARE(tree->topLevelItemCount(), 0);
    QVERIFY(panel.keys().isEmpty());
}

// The value column is set through the property and then expected back from the shape. A new key
// also needs a branch in editsWrittenBack() that reads it from the shape.
void TestMeasureItemController::editsWrittenBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("colour") << 4 << "Color" << QVariant(QColor(10, 200, 30));
    QTest::newRow("style") << 4 << "Style" << QVariant(int(Qt::DotLine));
    QTest::newRow("text colour") << 4 << "TextColor" << QVariant(QColor(1, 2, 3));
    QTest::newRow("line width") << 4 << "LineWidth" << QVariant(4);
    // In the rows with a bool, the value only marks the type. The test replaces it with the
    // opposite of what the panel shows, so the edit is a real change whatever the shape's starting
    // state.
    QTest::newRow("length shown") << 4 << "ShowLength" << QVariant(false);
    QTest::newRow("arrow") << 4 << "ShowArrow" << QVariant(true);
    QTest::newRow("area shown") << 17 << "ShowArea" << QVariant(true);
    QTest::newRow("auxiliary line") << 13 << "ShowAuxiliaryLine" << QVariant(true);
    // The guide line is a numbered mode and not a switch, so 2 is set and expected as it stands.
    // The same holds for the 1 of StackedClosingLength below.
    QTest::newRow("guide line") << 4 << "PaintGuideLine" << QVariant(2);
    QTest::newRow("start point") << 4 << "StartPoint" << QVariant(QPointF(50, 60));
    QTest::newRow("middle point") << 5 << "Point1" << QVariant(QPointF(210, 90));
    // The alpha of 100 is part of the comparison, so a fill edit that dropped transparency would
    // fail.
    QTest::newRow("fill") << 17 << "FillColor" << QVariant(QColor(9, 9, 200, 100));
    QTest::newRow("centre point") << 17 << "ShowCenterPoint" << QVariant(true);
    QTest::newRow("stacked closing") << 8 << "StackedClosingLength" << QVariant(1);
    QTest::newRow("position point") << 35 << "Position" << QVariant(QPointF(400, 250));
    QTest::newRow("show position") << 35 << "ShowPosition" << QVariant(false);
}

void TestMeasureItemController::editsWrittenBack()
{
    QFETCH(int, kind);
    QFETCH(QString, key);
    QFETCH(QVariant, value);

    MainScene scene;
    prepareScene(scene);
    // The polyline has its click count given here, six as in the key table; the other kinds ask
    // shapeKindCompleteAt() how many clicks finish them.
    GraphicsItemBase *shape = drawFinished(scene, kind, clicks(kind == 8 ? 6 : shapeKindCompleteAt(kind)));
    QVERIFY(shape);
    QScrollArea area;
    MeasureItemController panel(&area);
    panel.setItem(shape);
    QVERIFY(panel.property(key));
    // A switch is flipped from what the shape shows now.
    if (value.type() == QVariant::Bool)
        value = !panel.property(key)->value().toBool();
    // The spy starts after setItem(), so signals sent while the panel fills do not count. More
    // than one signal per edit is accepted, but the first must carry the edited shape.
    QSignalSpy spy(&panel, &MeasureItemController::signalDrawChangeFromController);
    panel.property(key)->setValue(value);
    QVERIFY(spy.count() >= 1);
    QCOMPARE(spy.first().first().value<GraphicsItemBase *>(), shape);

    // Reads the edited value from the shape, not from the panel, and casts pen style and width to
    // int to match the table's type. ShowCenterPoint needs two answers from the shape: value 15
    // shown and showCenter() true, so switching it on must set both.
    QVariant actual;
    if (key == "Color")
        actual = shape->linePen().color();
    else if (key == "Style")
        actual = int(shape->linePen().style());
    else if (key == "TextColor")
        actual = shape->textColor();
    else if (key == "LineWidth")
        actual = int(shape->lineWidth());
    else if (key == "ShowLength")
        actual = shape->isValueShown(0);
    else if (key == "ShowArea")
        actual = shape->isValueShown(5);
    else if (key == "ShowAuxiliaryLine")
        actual = shape->showAuxiliaryLine();
    else if (key == "ShowArrow")
        actual = shape->showPoints();
    else if (key == "PaintGuideLine")
        actual = shape->guideLineMode();
    else if (key == "StartPoint")
        actual = shape->scenePoints().first();
    else if (key == "Point1")
        actual = shape->scenePoints().at(1);
    else if (key == "FillColor")
        actual = shape->fillColor();
    else if (key == "ShowCenterPoint")
        actual = shape->isValueShown(15) && shape->showCenter();
    else if (key == "StackedClosingLength")
        actual = shape->hasStackedClosingLength() ? 1 : 0;
    else if (key == "Position")
        actual = static_cast<GraphicsPositionItem *>(shape)->point1();
    else if (key == "ShowPosition")
        actual = shape->property("ShowPosition");
    QCOMPARE(actual, value);
}

void TestMeasureItemController::movesRefreshed()
{
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *line = drawFinished(scene, 4, clicks(2));
    GraphicsItemBase *other = drawFinished(scene, 4, {{10, 10}, {20, 20}});
    QScrollArea area;
    MeasureItemController panel(&area);
    panel.setItem(line);
    // Kept as text so that the check after the move can prove the value changed. The line first
    // spans 200 across and 20 down, and afterwards 600 straight across.
    const QString lengthBefore = panel.property("Length")->value().toString();

    // Another shape's move changes nothing.
    other->setPointScenePos(1, QPointF(500, 500));
    // refreshItem() must compare its argument with the selected shape. Without that, the end point
    // shown would become (500,500) from the other line.
    panel.refreshItem(other);
    QCOMPARE(panel.property("EndPoint")->value().toPointF(), QPointF(300, 120));

    QSignalSpy spy(&panel, &MeasureItemController::signalDrawChangeFromController);
    line->setPointScenePos(1, QPointF(700, 100));
    panel.refreshItem(line);
    QCOMPARE(panel.property("EndPoint")->value().toPointF(), QPointF(700, 100));
    // Value number 0 is the length, the same number that isValueShown(0) uses for ShowLength.
    QCOMPARE(panel.property("Length")->value().toString(), line->valueText(0));
    QVERIFY(panel.property("Length")->value().toString() != lengthBefore);
    QCOMPARE(line->scenePoints().last(), QPointF(700, 100)); // the echo moved nothing
}

void TestMeasureItemController::scaleBar()
{
    MainScene scene;
    prepareScene(scene);
    // The scale bar's settings go into the scene before loadImageMetadata(), and the bar is
    // fetched only after that call.
    scene.setDrawProperty({{DrawProperty::MeasureScaleShow, true}, {DrawProperty::MeasureScaleTextSize, 20}});
    scene.loadImageMetadata();
    GraphicsMeasureScaleItem *bar = scene.measureScaleItem();
    QVERIFY(bar);
    QScrollArea area;
    // The area must be on screen here, because isVisible() on the button bar is true only when all
    // its parents are shown.
    area.show();
    MeasureItemController panel(&area);
    QSignalSpy styleSpy(&panel, &MeasureItemController::signalSetMeasureScaleDefaultStyle);
    panel.setItem(bar);
    // The extra parentheses keep the commas inside the braces from being taken as separate
    // arguments of the QCOMPARE macro.
    QCOMPARE(panel.keys(), (QStringList{"Color", "LineWidth", "FontSize", "FontFamily", "DecimalPrecision", "Length"}));
    QVERIFY(panel.buttonBar()->isVisible());
    QVERIFY(panel.defaultStyleButton()->isEnabled());
    QCOMPARE(panel.defaultStyleButton()->text(), translated("id_set_as_default_style"));
    QCOMPARE(panel.property("FontSize")->attributeValue("minimum").toInt(), 13);
    QCOMPARE(panel.property("FontSize")->attributeValue("maximum").toInt(), 72);
    QCOMPARE(panel.property("DecimalPrecision")->attributeValue("maximum").toInt(), 4);
    // Unlike on drawn shapes, Length can be edited here.
    QVERIFY(!panel.property("Length")->attributeValue("readOnly").toBool());
    QCOMPARE(panel.property("FontFamily")->attributeValue("enumNames").toStringList(), panel.fontFamilies());
    panel.defaultStyleButton()->click();
    QCOMPARE(styleSpy.count(), 1);

    QSignalSpy spy(&panel, &MeasureItemController::signalDrawChangeFromController);
    const QString before = bar->valueText(0);
    // valueChanged() is called directly, so the property keeps its old text while the slot gets a
    // bad one. Zero, empty and non-numeric input must leave the bar alone and send no signal,
    // which also keeps the exact counts below at 1 and 2.
    for (const QString &refused : {"0", "", "abc"}) {
        panel.valueChanged(panel.property("Length"), refused);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(bar->valueText(0), before);
    }
    panel.property("DecimalPrecision")->setValue(3);
    QCOMPARE(bar->decimalPrecision(), 3);
    QCOMPARE(spy.count(), 1);
    // A family outside the list changes nothing but is still announced.
    const QString family = bar->fontFamily();
    // The value is an index into the family list, so size() is the first index past its end.
    panel.valueChanged(panel.property("FontFamily"), panel.fontFamilies().size());
    QCOMPARE(bar->fontFamily(), family);
    QCOMPARE(spy.count(), 2);
    // The bar has no TextColor key, so its one colour sets both the pen and the text.
    panel.property("Color")->setValue(QColor(0, 128, 255));
    QCOMPARE(bar->linePen().color(), QColor(0, 128, 255));
    QCOMPARE(bar->textColor(), QColor(0, 128, 255));
    // Moves do not touch the scale bar's properties.
    panel.refreshItem(bar);
    QCOMPARE(panel.property("Length")->value().toString(), before);

    GraphicsItemBase *line = drawFinished(scene, 4, clicks(2));
    panel.setItem(line);
    QVERIFY(panel.buttonBar()->isHidden());
    QVERIFY(!panel.defaultStyleButton()->isEnabled());
}

void TestMeasureItemController::deletedShapeEmptiesPanel()
{
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *line = drawFinished(scene, 5, clicks(3));
    QScrollArea area;
    MeasureItemController panel(&area);
    panel.setItem(line);
    QtVariantProperty *start = panel.property("StartPoint");
    QVERIFY(start);
    QSignalSpy spy(&panel, &MeasureItemController::signalDrawChangeFromController);
    // Nobody calls setItem(nullptr) here. The panel has to notice the destruction itself, or
    // item() would point to freed memory.
    delete line; // as delete-all or the undo of an add would
    QVERIFY(!panel.item());
    QVERIFY(panel.keys().isEmpty());
    QCOMPARE(panel.browser()->treeWidget()->topLevelItemCount(), 0);
    // The manager must drop its properties too, not only the tree's rows.
    QVERIFY(panel.propertyManager()->properties().isEmpty());
    // With nothing selected, a null argument equals the current item, so a plain equality test
    // would let it through. The call must still do nothing.
    panel.refreshItem(nullptr);
    QCOMPARE(spy.count(), 0);
    // The panel is usable again.
    panel.setItem(drawFinished(scene, 4, clicks(2)));
    QCOMPARE(panel.keys().size(), 10);

    // The page may drop its scroll area before the panel.
    auto *otherArea = new QScrollArea;
    // Both are on the heap so that the area can be deleted first, against the usual order of
    // locals.
    auto *otherPanel = new MeasureItemController(otherArea);
    GraphicsItemBase *shape = drawFinished(scene, 17, clicks(2));
    otherPanel->setItem(shape);
    // A scroll area owns the widget set on it, so the container dies here and container() must
    // turn null. The panel object itself survives and is deleted separately at the end.
    delete otherArea;
    QVERIFY(!otherPanel->container());
    // Emptying the panel now runs with its widgets already gone, so it must not touch them.
    delete shape;
    QVERIFY(!otherPanel->item());
    QVERIFY(otherPanel->keys().isEmpty());
    delete otherPanel;
}

void TestMeasureItemController::shapeWithoutPoints()
{
    MainScene scene;
    prepareScene(scene);
    // An item straight from the factory has had no clicks, so it has no points. It is declared
    // before the panel, so it outlives it, and it is freed before the scene.
    std::unique_ptr<GraphicsItemBase> bare(createGraphicsItem(4, &scene));
    QVERIFY(bare);
    QVERIFY(bare->scenePoints().isEmpty());
    QScrollArea area;
    MeasureItemController panel(&area);
    panel.setItem(bare.get());
    // With no first point there is nothing to show under StartPoint, so the key is left out, while
    // keys that need no point remain.
    QVERIFY(!panel.keys().contains("StartPoint"));
    QVERIFY(panel.keys().contains("ShowLength"));
    // A refresh must not read the first or last entry of the empty point list.
    panel.refreshItem(bare.get());
    QSignalSpy spy(&panel, &MeasureItemController::signalDrawChangeFromController);
    panel.property("Color")->setValue(QColor(Qt::red));
    QCOMPARE(spy.count(), 1);
    // Lets go of the shape while it is still alive, so the panel ends with nothing selected.
    panel.setItem(nullptr);
}

QTEST_MAIN(TestMeasureItemController)
#include "test_measure_item_controller.moc"
