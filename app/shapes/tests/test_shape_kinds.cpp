// Shape kinds and the factory, and drawing on a real scene as the tools do:
// classes, type names, completion counts, exact isType, item types, point
// constraints, first-click points, axis constraints, edge clamping, point
// drags of finished shapes, label placement and offsets, the finish tip.
#include "ShapeTestHelpers.h"

#include "shapes/GraphicsArcItem.h"
#include "shapes/GraphicsCCaliItem.h"
#include "shapes/GraphicsLineItem.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "constants/MeasureWidgetTools.h"

#include <QPainter>
#include <QSignalSpy>

using namespace ShapeTest;

// Slots that need a scene build their own, so no shape carries over from one test to the next. The
// translations and the finish tip are reached through global functions and are shared.
class ShapeKindsTest : public QObject
{
    Q_OBJECT

private slots:
    // The finish tip test compares against a translated text, so the language file has to be
    // loaded before any slot runs.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void factoryKinds_data();
    void factoryKinds();
    void factoryNulls();
    void everyKindOfTheTable();
    void toolButtonsDrawTheirKinds();
    void drawingFirstClickAndCompletion_data();
    void drawingFirstClickAndCompletion();
    void axisConstraintsAndClamping();
    void threePointLineKeepsItsThirdPointCentred();
    void finishedLineFollowsPointDrag();
    void shapeDragStopsAtTheSceneEdge();
    void labelPlacementAndOffset();
    void finishTip();
};

// One row per kind that completes at a fixed number of points. isLine and isArc tell which C++
// class the shape derives from, not how it looks: the three-point rectangle and the text count as
// arcs, and the plain rectangle is neither.
void ShapeKindsTest::factoryKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("completeAt");
    QTest::addColumn<int>("moveMode");
    QTest::addColumn<bool>("isLine");
    QTest::addColumn<bool>("isArc");
    // Qt Test stores a plain literal as a QString, which is why the name column can be declared
    // and fetched as QString.
    QTest::newRow("line") << 4 << "Line" << 2 << 0 << true << false;
    QTest::newRow("three-point line") << 5 << "ThreePointLine" << 3 << 0 << true << false;
    // Move mode 2 belongs to the horizontal line and 1 to the vertical line. Every other row has
    // 0.
    QTest::newRow("horizontal") << 6 << "HLine" << 2 << 2 << true << false;
    QTest::newRow("vertical") << 7 << "VLine" << 2 << 1 << true << false;
    QTest::newRow("parallel") << 9 << "Par" << 3 << 0 << true << false;
    QTest::newRow("four-point parallel") << 10 << "FourPointParLine" << 4 << 0 << true << false;
    QTest::newRow("perpendicular") << 12 << "Ver" << 3 << 0 << true << false;
    QTest::newRow("four-point perpendicular") << 13 << "FourPointVerLine" << 4 << 0 << true << false;
    QTest::newRow("four-point angle") << 15 << "FourAng" << 4 << 0 << true << false;
    QTest::newRow("three-point angle") << 16 << "ThreeAng" << 3 << 0 << true << false;
    QTest::newRow("rectangle") << 17 << "Rect" << 2 << 0 << false << false;
    QTest::newRow("three-point rectangle") << 18 << "ThreePointRect" << 3 << 0 << false << true;
    QTest::newRow("arc") << 19 << "Arc" << 3 << 0 << false << true;
    QTest::newRow("circle") << 20 << "Cir" << 3 << 0 << false << true;
    QTest::newRow("radius circle") << 21 << "RadiusCir" << 2 << 0 << false << true;
    QTest::newRow("diameter circle") << 22 << "DiameterCir" << 2 << 0 << false << true;
    QTest::newRow("two-point ellipse") << 23 << "TwoPointEllipse" << 2 << 0 << false << true;
    QTest::newRow("three-point ellipse") << 24 << "ThreePointEllipse" << 3 << 0 << false << true;
    QTest::newRow("five-point ellipse") << 25 << "FivePointEllipse" << 5 << 0 << false << true;
    QTest::newRow("centre line circle") << 27 << "LCir" << 4 << 0 << false << true;
    QTest::newRow("two circles") << 29 << "TCir" << 6 << 0 << false << true;
    QTest::newRow("line distance circle") << 30 << "CCir" << 5 << 0 << false << true;
    QTest::newRow("text") << 34 << "LText" << 1 << 0 << false << true;
    QTest::newRow("position") << 35 << "Position" << 1 << 0 << false << false;
    QTest::newRow("serial number") << 36 << "SerialNumber" << 1 << 0 << false << false;
    QTest::newRow("two centre circles") << 31 << "FourPointTCir" << 4 << 0 << false << true;
    QTest::newRow("four-point concentric") << 32 << "FourPointConcentricCir" << 4 << 0 << false << true;
    QTest::newRow("centre-radius concentric") << 33 << "CenterRadiusConcentricCir" << 3 << 0 << false << true;
    QTest::newRow("calibration line") << 39 << "LCali" << 2 << 0 << true << false;
    QTest::newRow("circle calibration") << 40 << "CCali" << 3 << 0 << false << true;
    QTest::newRow("crop rectangle") << 47 << "CropRect" << 2 << 0 << false << false;
    QTest::newRow("length probe") << 52 << "GetLineLength" << 2 << 0 << true << false;
}

void ShapeKindsTest::factoryKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(int, completeAt);
    QFETCH(int, moveMode);
    QFETCH(bool, isLine);
    QFETCH(bool, isArc);
    MainScene scene;
    prepareScene(scene);
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(kind, &scene));
    // A failed check returns from the slot, so the lines below never use a null shape.
    QVERIFY(shape);
    QCOMPARE(shape->typeName(), name);
    QCOMPARE(shape->typeId(), kind);
    // All kinds share one item type, so a cast by item type cannot tell a line from a circle.
    // typeId() and isType() do that.
    QCOMPARE(shape->type(), int(QGraphicsItem::UserType + 1));
    // The shape is a child of the background item, so its pos() is relative to that item and not
    // to the scene.
    QCOMPARE(shape->parentItem(), static_cast<QGraphicsItem *>(scene.backgroundItem()));
    QCOMPARE(bool(dynamic_cast<GraphicsLineItem *>(shape.get())), isLine);
    QCOMPARE(bool(dynamic_cast<GraphicsArcItem *>(shape.get())), isArc);
    // The range reaches past both ends of the table, which runs from 4 to 52, so a loose or ranged
    // match in isType() would be caught.
    for (int other = -3; other <= 53; ++other)
        QCOMPARE(shape->isType(other), other == kind);
    // Completion: a first click, then one point per click.
    shape->addPoint(QPointF(10, 10), 1.0);
    int clicks = 1;
    // Works as a user does: move the last point to the cursor, then click. The limit of 8 ends the
    // loop for a kind that never completes; the longest one here, two circles, needs 6 points.
    while (!shape->isComplete()) {
        QVERIFY2(clicks < 8, "kind never completes");
        // pointCount() is the 1-based number of the last point. The positions run (40, 27), (70,
        // 78), (100, 163): y grows with the square of the click number, so no three points are in
        // a line and a circle can be put through them.
        shape->setPointPos(shape->pointCount(), QPointF(10 + 30 * clicks, 10 + 17 * clicks * clicks));
        shape->addPoint(QPointF(10 + 30 * clicks, 10 + 17 * clicks * clicks), 1.0);
        ++clicks;
    }
    QCOMPARE(shape->pointCount(), completeAt);
    for (GraphicsPoint *p : shape->points()) {
        QCOMPARE(p->moveMode(), moveMode);
        QCOMPARE(p->type(), int(QGraphicsItem::UserType + 2));
    }
    // Checked before the next line uses the label.
    QVERIFY(shape->label());
    QCOMPARE(shape->label()->type(), int(QGraphicsItem::UserType + 3));
    // A complete shape takes no further point.
    shape->addPoint(QPointF(500, 500), 1.0);
    QCOMPARE(shape->pointCount(), completeAt);
}

// The factory answers null for a number it does not build instead of a default shape, so callers
// have to test the result.
void ShapeKindsTest::factoryNulls()
{
    MainScene scene;
    prepareScene(scene);
    // Modes and unnamed values, the two kinds the scene builds, and the kinds
    // whose classes come with the second half of the shapes.
    for (int kind : {-3, -1, 0, 1, 2, 3, 28, 37, 38, 45, 46, 53, 54})
        QVERIFY2(!createGraphicsItem(kind, &scene), qPrintable(QString::number(kind)));
    // Kind 4 is valid, so here only the missing scene can be the cause of the null.
    QVERIFY(!createGraphicsItem(4, nullptr));
    // The scene's own bar answers its kind and item type.
    scene.loadImageMetadata();
    // Fetched after loadImageMetadata(). The scene hands out its own item, so the test does not
    // delete it.
    GraphicsMeasureScaleItem *bar = scene.measureScaleItem();
    QVERIFY(bar);
    QCOMPARE(bar->typeName(), QStringLiteral("MeasureScale"));
    QCOMPARE(bar->type(), int(QGraphicsItem::UserType + 5));
    // The factory refuses 46 above, yet the scene's bar answers to that number.
    QVERIFY(bar->isType(46) && !bar->isType(19));
}

// Each row of the kinds table: the factory makes a shape that answers the
// row's name, number and completion count, or null for the scene's own kinds.
void ShapeKindsTest::everyKindOfTheTable()
{
    MainScene scene;
    prepareScene(scene);
    // Counts the table's rows and not the shapes made, so the scene's own kinds are included. 4 to
    // 52 is 49 values, and three unused ones leave 46.
    int kinds = 0;
// ShapeKinds.def holds one SHAPE_KIND(...) entry per kind, and including it below turns each entry
// into this block. #name gives the type name as text, Draw##name the enumerator, and the trailing
// dots swallow columns not needed here. The braces give each row its own shape, destroyed before
// the next row. The first failing check ends the whole test.
#define SHAPE_KIND(name, number, completeAt, cls, how, ...)                                                            \
    {                                                                                                                  \
        ++kinds;                                                                                                       \
        QCOMPARE(int(Draw##name), number);                                                                             \
        QCOMPARE(shapeKindName(number), QStringLiteral(#name));                                                        \
        QCOMPARE(shapeKindCompleteAt(number), completeAt);                                                             \
        std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(number, &scene));                                   \
        QCOMPARE(bool(shape), qstrcmp(#how, "Scene") != 0);                                                            \
        if (shape) {                                                                                                   \
            QCOMPARE(shape->typeName(), QStringLiteral(#name));                                                        \
            QCOMPARE(shape->typeId(), number);                                                                         \
        }                                                                                                              \
    }
#include "constants/ShapeKinds.def"
#undef SHAPE_KIND
    // Every value from 4 to 52 but 28, 37 and 38.
    QCOMPARE(kinds, 46);
}

// Every tool button that asks for a drawing mode: the kind it draws (by type
// name), its tooltip text id and its icon.
struct ToolKind
{
    // Matched by text with the name in the button tables, so a renamed button needs its row here
    // renamed too.
    const char *button;
    // The type name as it stands in the kinds table. Several buttons may share one: "Cir" appears
    // for drawCircle_btn, drawEdgeCircle_btn and drawEdgeCommonBtn1_btn.
    const char *kind;
    const char *tipId; // "": no tooltip of its own
    const char *icon;
};

// Needs one row per button that has a drawing mode, with each button name used once. A new drawing
// button without a row fails the lookup, and a row left behind by a removed button makes the final
// count fall short.
const ToolKind ToolKinds[] = {
    {"drawLine_btn", "Line", "id_line_upper", "drawLine.svg"},
    {"drawThreePointLine_btn", "ThreePointLine", "id_three_point_line", "drawThreePointLine.svg"},
    {"drawHLine_btn", "HLine", "id_hLine", "drawHLine.svg"},
    {"drawVLine_btn", "VLine", "id_vLine", "drawVLine.svg"},
    {"drawPar_btn", "Par", "id_par", "drawPar.svg"},
    {"drawFourPointParLine_btn", "FourPointParLine", "id_four_point_par_line", "drawFourPointParLine.svg"},
    {"drawAnyParLine_btn", "AnyPar", "id_any_par_line", "drawAnyParLine.svg"},
    {"drawVer_btn", "Ver", "id_ver", "drawVer.svg"},
    {"drawFourPointVerLine_btn", "FourPointVerLine", "id_four_point_ver_line", "drawFourPointVerLine.svg"},
    {"drawAnyVerLine_btn", "AnyVerLine", "id_any_ver_line", "drawAnyVerLine.svg"},
    {"drawLineCircle_btn", "LCir", "id_line_circle", "drawLineCircle.svg"},
    {"drawCircleCenterLine_btn", "CCir", "id_circle_center_line", "drawCircleCenterLine.svg"},
    {"drawFourPointTwoCircle_btn", "FourPointTCir", "id_four_point_two_circle", "drawFourPointTwoCircle.svg"},
    {"drawTwoCircle_btn", "TCir", "id_two_circle", "drawTwoCircle.svg"},
    {"drawRect_btn", "Rect", "id_rect", "drawRect.svg"},
    {"drawThreePointRect_btn", "ThreePointRect", "id_three_point_rect", "drawThreePointRect.svg"},
    {"drawPoly_btn", "Poly", "id_poly", "drawPoly.svg"},
    {"drawAnyLine_btn", "AnyLine", "id_any_line", "drawAnyLine.svg"},
    {"drawCircle_btn", "Cir", "id_circle_upper", "drawCircle.svg"},
    {"drawRadiusCircle_btn", "RadiusCir", "id_radius_circle", "drawRadiusCircle.svg"},
    {"drawDiameterCircle_btn", "DiameterCir", "id_diameter_circle", "drawDiameterCircle.svg"},
    {"drawCenterRadiusConcentricCircle_btn", "CenterRadiusConcentricCir", "id_center_radius_concentric_cir", "drawCenterRadiusConcentricCircle.svg"},
    {"drawFourPointConcentricCircle_btn", "FourPointConcentricCir", "id_four_point_concentric_cir", "drawFourPointConcentricCircle.svg"},
    {"drawAnyPointConcentricCircle_btn", "AnyPointConcentricCir", "id_any_point_concentric_cir", "drawAnyPointConcentricCircle.svg"},
    {"drawTwoPointEllipse_btn", "TwoPointEllipse", "id_two_point_ellipse", "drawTwoPointEllipse.svg"},
    {"drawThreePointEllipse_btn", "ThreePointEllipse", "id_three_point_ellipse", "drawThreePointEllipse.svg"},
    {"drawFivePointEllipse_btn", "FivePointEllipse", "id_five_point_ellipse", "drawFivePointEllipse.svg"},
    {"drawArc_btn", "Arc", "id_arc", "drawArc.svg"},
    {"drawFourAng_btn", "FourAng", "id_four_angle", "drawFourAng.svg"},
    {"drawThreeAng_btn", "ThreeAng", "id_three_angle", "drawThreeAng.svg"},
    {"drawPos_btn", "Position", "id_pos", "drawPos.svg"},
    {"drawCount_btn", "SerialNumber", "id_count", "drawCount.svg"},
    {"drawEdgeLine_btn", "Line", "id_line_upper", "edge_drawLine.svg"},
    {"drawEdgeVert_btn", "FourPointVerLine", "id_ver", "edge_drawVer.svg"},
    {"drawEdgeRect_btn", "ThreePointRect", "id_rect", "edge_drawRect.svg"},
    {"drawEdgeCircle_btn", "Cir", "id_circle_upper", "edge_drawCiecle.svg"},
    {"drawEdgeEllipse_btn", "TwoPointEllipse", "id_ellipse", "edge_drawEllipse.svg"},
    {"drawEdgeAngle_btn", "ThreeAng", "id_angle", "edge_drawAngle.svg"},
    {"drawEdgeCommonBtn1_btn", "Cir", "", "edge_drawCiecle.svg"},
    {"drawEdgeCommonBtn2_btn", "ThreePointEllipse", "", "edge_drawEllipse.svg"},
    {"drawEdgeCommonBtn3_btn", "ThreePointRect", "id_rect", "edge_drawRect.svg"},
    {"drawEdgeCommonBtn4_btn", "Line", "id_line_upper", "edge_drawLine.svg"},
    {"drawEdgeCommonBtn5_btn", "ThreeAng", "id_angle", "edge_drawAngle.svg"},
    {"drawEdgeCommonBtn6_btn", "FourPointVerLine", "id_ver", "edge_drawVer.svg"},
    {"drawLineCalibrate_btn", "LCali", "id_line_upper", "lineCalibration.svg"},
    {"drawCircleCalibrate_btn", "CCali", "id_circle_upper", "cirCalibration.svg"},
};

// Taking the array by reference lets the compiler work out N, so tables of different lengths need
// no size argument. A failed check returns only from this function: the caller goes on to the next
// table, and the test is still marked as failed.
template <std::size_t N>
void checkToolButtons(const MeasureToolButton (&buttons)[N], int &seen)
{
    for (const MeasureToolButton &b : buttons) {
        // A negative drawType marks a button that asks for no drawing mode. It has no row and is
        // not counted.
        if (b.drawType < 0)
            continue;
        const ToolKind *expected = nullptr;
        for (const ToolKind &row : ToolKinds) {
            if (qstrcmp(row.button, b.name) == 0)
                expected = &row;
        }
        // The button's name is the failure message, which tells which row is absent.
        QVERIFY2(expected, b.name);
        QCOMPARE(shapeKindName(b.drawType), QString::fromLatin1(expected->kind));
        // A button may have a null tooltip id, while the rows use "" for that, so null is turned
        // into "" before comparing.
        QCOMPARE(QString::fromLatin1(b.tipId ? b.tipId : ""), QString::fromLatin1(expected->tipId));
        QCOMPARE(QString::fromLatin1(b.icon), QString::fromLatin1(expected->icon));
        // Reached only when all comparisons for the button have passed.
        ++seen;
    }
}

void ShapeKindsTest::toolButtonsDrawTheirKinds()
{
    // One counter runs through all four tables, because the expected rows are kept in a single
    // list.
    int seen = 0;
    checkToolButtons(MeasureToolButtons, seen);
    checkToolButtons(MeasureEdgeToolButtons, seen);
    checkToolButtons(EdgeCommonToolButtons, seen);
    checkToolButtons(CalibrationToolButtons, seen);
    QCOMPARE(seen, int(std::size(ToolKinds)));
}

// Every row expects 2, even for kinds that need three points: the first click places a point and a
// second one on top of it, which then follows the mouse.
void ShapeKindsTest::drawingFirstClickAndCompletion_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("afterFirstClick");
    QTest::newRow("line: two coincident points") << 4 << 2;
    QTest::newRow("radius circle") << 21 << 2;
    QTest::newRow("three-point circle") << 20 << 2;
    QTest::newRow("three-point line") << 5 << 2;
}

void ShapeKindsTest::drawingFirstClickAndCompletion()
{
    QFETCH(int, kind);
    QFETCH(int, afterFirstClick);
    MainScene scene;
    prepareScene(scene);
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(kind, &scene));
    shape->addPoint(QPointF(100, 100), 1.0);
    QCOMPARE(shape->pointCount(), afterFirstClick);
    QCOMPARE(shape->scenePointAt(0), QPointF(100, 100));
    QCOMPARE(shape->scenePointAt(1), QPointF(100, 100));
    // Two coincident points do not count as a drawn shape yet. The answer changes once the last
    // point is moved away, as checked below.
    QVERIFY(!shape->hasDistinctPoints());
    // The mouse move drags the last point; 1-based index, 0 does nothing.
    shape->setPointPos(0, QPointF(5, 5));
    // setPointPos() counts from 1 while scenePointAt() counts from 0, so index 0 must not reach
    // the first point.
    QCOMPARE(shape->scenePointAt(0), QPointF(100, 100));
    // With two points this is index 2, which is scenePointAt(1).
    shape->setPointPos(shape->pointCount(), QPointF(160, 180));
    QCOMPARE(shape->scenePointAt(1), QPointF(160, 180));
    QVERIFY(shape->hasDistinctPoints());
}

void ShapeKindsTest::axisConstraintsAndClamping()
{
    MainScene scene;
    prepareScene(scene, 1000, 600);
    // Dragged diagonally while drawing, the horizontal line stays level and
    // the vertical line upright.
    GraphicsItemBase *h = draw(scene, 6, {QPointF(100, 200), QPointF(300, 260)});
    // The line takes its height from the first click: y 260 becomes 200 and x 300 is kept.
    QCOMPARE(h->scenePointAt(1), QPointF(300, 200));
    GraphicsItemBase *v = draw(scene, 7, {QPointF(100, 200), QPointF(160, 400)});
    // The same for x on the vertical line: 160 becomes 100 and y 400 is kept.
    QCOMPARE(v->scenePointAt(1), QPointF(100, 400));
    // A point never leaves the scene rectangle.
    GraphicsItemBase *line = draw(scene, 4, {QPointF(100, 100), QPointF(1500, -40)});
    // Each coordinate is limited on its own: 1500 becomes the width 1000, and -40 becomes 0.
    QCOMPARE(line->scenePointAt(1), QPointF(1000, 0));
    // A finished horizontal line's handle keeps its y when dragged.
    h->points().at(0)->setPos(h->mapFromScene(QPointF(50, 500)));
    // x follows the drag to 50, while the 500 asked for in y is ignored and stays 200. The
    // position was mapped first because a handle's pos() is in the shape's coordinates.
    QCOMPARE(h->scenePointAt(0), QPointF(50, 200));
}

void ShapeKindsTest::threePointLineKeepsItsThirdPointCentred()
{
    MainScene scene;
    prepareScene(scene);
    // The cast is valid because kind 5 is a GraphicsLineItem, which factoryKinds() checks.
    auto *shape = static_cast<GraphicsLineItem *>(
        draw(scene, 5, {QPointF(0, 0), QPointF(100, 0), QPointF(30, 40)}));
    // The click at (30, 40) slides along the base to its middle, x 50, and keeps its distance of
    // 40.
    QCOMPARE(shape->scenePointAt(2), QPointF(50, 40));
    // line4 runs through the third point, parallel to the base and as long as it. It is held in
    // item coordinates, so the expected ends are mapped from the scene.
    QCOMPARE(shape->line4(), QLineF(shape->mapFromScene(QPointF(0, 40)), shape->mapFromScene(QPointF(100, 40))));
    // line2 and line3 each span the 40 between the base and line4.
    QCOMPARE(shape->line2().length(), 40.0);
    QCOMPARE(shape->line3().length(), 40.0);
    // Dragging an end re-centres the third point at its offset.
    QSignalSpy moved(shape, &GraphicsItemBase::signalItemMove);
    // The base now runs from 0 to 200, so its middle is x 100. The distance of 40 stays and line4
    // grows to 200.
    shape->points().at(1)->setPos(shape->mapFromScene(QPointF(200, 0)));
    QCOMPARE(shape->scenePointAt(2), QPointF(100, 40));
    QCOMPARE(shape->line4().length(), 200.0);
    // The third point moves as well, but one drag must give one signal.
    QCOMPARE(moved.count(), 1);
}

void ShapeKindsTest::finishedLineFollowsPointDrag()
{
    MainScene scene;
    prepareScene(scene);
    // Set before drawing, so that the line has a length text to check at the end.
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}, {DrawProperty::LineShowLength, true}});
    GraphicsItemBase *shape = draw(scene, 4, {QPointF(100, 100), QPointF(200, 100)});
    // The spies are created after the line is drawn, so they count only what the drag causes.
    QSignalSpy updates(&scene, &MainScene::itemUpdate);
    QSignalSpy moved(shape, &GraphicsItemBase::signalItemMove);
    // Moves the end from (200, 100) to (100, 400), straight below the first point, so the length
    // goes from 100 to 300.
    shape->points().at(1)->setPos(shape->mapFromScene(QPointF(100, 400)));
    QCOMPARE(static_cast<GraphicsLineItem *>(shape)->line1().length(), 300.0);
    QCOMPARE(moved.count(), 1);
    // Only a minimum is asked for, since one drag may update the scene more than once. The move
    // signal above has to come exactly once.
    QVERIFY(updates.count() >= 1);
    // Only the start is compared, which leaves the decimals and whatever follows the number open.
    QVERIFY(shape->valueText(0).startsWith(QStringLiteral("300")));
}

void ShapeKindsTest::shapeDragStopsAtTheSceneEdge()
{
    MainScene scene;
    prepareScene(scene, 1000, 600);
    GraphicsItemBase *shape = draw(scene, 21, {QPointF(100, 100), QPointF(150, 100)});
    shape->setPos(shape->pos() + QPointF(-300, 0));
    // Moving by -300 would take the first point to x -200. The move is cut to -100 for the whole
    // shape, so the points land on 0 and 50 and keep their distance.
    QCOMPARE(shape->scenePointAt(0), QPointF(0, 100));
    QCOMPARE(shape->scenePointAt(1), QPointF(50, 100));
    // With a point already outside, the shape moves freely.
    shape->points().at(1)->setFlag(QGraphicsItem::ItemSendsGeometryChanges, false);
    // With geometry notifications switched off for this point, its move is not limited to the
    // scene, and it can be left at x -20.
    shape->points().at(1)->setPos(shape->mapFromScene(QPointF(-20, 100)));
    shape->setPos(shape->pos() + QPointF(-50, 0));
    // The full step of -50 is applied, from 0 to -50. A limit here would hold the shape in place
    // while one of its points is already outside.
    QCOMPARE(shape->scenePointAt(0), QPointF(-50, 100));
}

void ShapeKindsTest::labelPlacementAndOffset()
{
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = draw(scene, 21, {QPointF(300, 300), QPointF(350, 300)});
    GraphicsText *label = shape->label();
    // The circle anchors its label at point 0 on every paint.
    QImage image(1000, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Rendering into an image paints the items at once without a view or a window, which is what
    // puts the label in place.
    scene.render(&painter);
    QCOMPARE(label->scenePos(), QPointF(300, 300));
    // A user's drag of the selected label is kept as its offset and survives
    // a move of the shape.
    label->setSelected(true);
    // Selection matters here: the move of a selected label is taken as the user's drag and becomes
    // its offset.
    label->setPos(label->pos() + QPointF(5, -3));
    QCOMPARE(label->offset(), QPointF(5, -3));
    // Deselected again, so that the placement done by the next paint is not a move of a selected
    // label.
    label->setSelected(false);
    shape->setPos(shape->pos() + QPointF(20, 10));
    // Moving the shape is followed by another paint, because the label is anchored while painting.
    scene.render(&painter);
    // Anchor plus offset: 300 + 20 + 5 = 325 and 300 + 10 - 3 = 307.
    QCOMPARE(label->scenePos(), QPointF(325, 307));
}

void ShapeKindsTest::finishTip()
{
    // None of the kinds here is open: no tip is shown while drawing them.
    MainScene scene;
    prepareScene(scene);
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(4, &scene));
    QVERIFY(!shape->isFinishTipPending());
    shape->addPoint(QPointF(10, 10), 1.0);
    // Both states are accepted: no tip exists at all, or one exists but is hidden.
    QVERIFY(!currentFinishTip() || !currentFinishTip()->isVisible());
    // The tip itself: shown with its translated text, moved 20 above the
    // cursor, removed for good.
    showFinishTip(&scene, QString());
    GraphicsText *tip = currentFinishTip();
    QVERIFY(tip && tip->isVisible());
    // The tip was asked for with an empty text, and it then shows the translated default.
    QCOMPARE(tip->toPlainText(), TranslationManager::instance()->translate(QStringLiteral("id_finish_drawing_tip")));
    moveFinishTip(QPointF(200, 300));
    // The tip keeps the cursor's x, and its y is 300 - 20 = 280.
    QCOMPARE(tip->pos(), QPointF(200, 280));
    removeFlashItem();
    // Only the global accessor is asked after the removal; the tip pointer from above must not be
    // used any more.
    QVERIFY(!currentFinishTip());
}

// This defines main(), as the JSON tests do for themselves, so the two test files have to be built
// as separate programs.
QTEST_MAIN(ShapeKindsTest)
#include "test_shape_kinds.moc"
