// MainScene structure: defaults and the draw-type name table, event dispatch
// per mode to the scene's own tools, setDrawType, shape registration and
// removal, layers, the flashing marker, and the per-scene tool registry.
#include <QtTest>

#include "calibration/UnitConverter.h"

#include "SceneTestDoubles.h"
#include "foundation/TranslationManager.h"
#include "scene/ToolRegistry.h"
#include "scene/flashitem.h"
#include "shapes/CrossShapeMarkerGroup.h"
#include "shapes/GraphicsCross.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <QGraphicsLineItem>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QGraphicsRectItem>
#include <QTimerEvent>

// Most tests replace the real shapes or tools with recording doubles and look at what the scene
// passed on. The ones about labels, stored shapes and selection use real shapes from
// createGraphicsItem, since there the geometry itself is tested.
class SceneStructureTest : public QObject
{
    Q_OBJECT

private slots:
    // The texts come from the English language file; if it cannot be loaded, QtTest stops before
    // the first test.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void defaults();
    void drawTypeNames();
    void factoryGivesNoShapeForSceneKinds();
    void dispatch_data();
    void dispatch();
    void edgeAssistOffKeepsModeTool();
    void doubleClickOnCrossLine();
    void setDrawType();
    void registration();
    void registrationFallsBackToFirstLayer();
    void newShapeLabelledBeforeItsFirstPaint_data();
    void newShapeLabelledBeforeItsFirstPaint();
    void shapesBringOnlyLabelAndHandles();
    void storedShapeOpensAsBuiltPointByPoint_data();
    void storedShapeOpensAsBuiltPointByPoint();
    void selectedPartReportsItsShape_data();
    void selectedPartReportsItsShape();
    void takeShapeRenumbersSerials();
    void layerOperations();
    void pointsVisibleById();
    void itemMoveIsForwarded();
    void flashItemBlinks();
    void toolsArePerScene();
};

void SceneStructureTest::defaults()
{
    // The numbers below describe a scene on which nothing has been called. Other tests build on
    // them, for example on the first id 1, on the unit index 1 for pixels and on the missing scale
    // bar.
    MainScene scene;
    QCOMPARE(scene.drawType(), int(DrawTrack));
    QCOMPARE(scene.unitIndex(), 1);
    QCOMPARE(scene.unitName(), QStringLiteral("pix"));
    QCOMPARE(scene.scaleRatio(), 1.0);
    QCOMPARE(scene.itemScale(), 1.0);
    QCOMPARE(scene.micronsPerPixel(), 0.0);
    QCOMPARE(scene.nextGraphicsId(), 1);
    QCOMPARE(scene.graphicCount(), 0);
    QCOMPARE(scene.edgeDetectRange(), 10);
    QCOMPARE(scene.itemIndexMethod(), QGraphicsScene::NoIndex);
    QCOMPARE(scene.focusColumn(), 8);
    QCOMPARE(scene.focusRow(), 7);
    QCOMPARE(scene.focusPoint(), QPointF(-1, -1));
    QCOMPARE(scene.drawProperties().value(DrawProperty::OtherSetFloatNum).toInt(), 2);
    QVERIFY(scene.gridLine());
    QVERIFY(scene.crossMarker());
    QVERIFY(!scene.measureScaleItem());
    // The exact count guards the set of keys that follow the item scale. A key added to that set
    // or taken out has to change this number as well.
    QCOMPARE(scene.scaledKeys().size(), 80);
    QVERIFY(scene.scaledKeys().contains(int(DrawProperty::PointWidth)));
    QVERIFY(!scene.scaledKeys().contains(int(DrawProperty::GeneralLineWidth)));
    const QList<QGraphicsLineItem *> cross = scene.cursorCrossLines();
    QCOMPARE(cross.size(), 4);
    for (QGraphicsLineItem *line : cross) {
        // The cast is needed because QCOMPARE wants the same type on both sides, and parentItem
        // returns a plain QGraphicsItem pointer.
        QCOMPARE(line->parentItem(), static_cast<QGraphicsItem *>(scene.backgroundItem()));
        // A null line: the four cross lines exist from the start but have no length yet, so they
        // draw no cross.
        QCOMPARE(line->line(), QLineF());
    }
    // The cross lines are children of the background item. With this flag Qt clips them to its
    // shape, so a cross can't be drawn outside the picture.
    QVERIFY(scene.backgroundItem()->flags() & QGraphicsItem::ItemClipsChildrenToShape);
    scene.setImageRect(0, 0, 640, 480);
    // setImageRect has to resize the background item too, as that is the area the children are
    // clipped to.
    QCOMPARE(scene.backgroundItem()->rect(), QRectF(0, 0, 640, 480));
}

void SceneStructureTest::drawTypeNames()
{
    // Every "drawName" the scene writes and the import reads back.
    const QMap<int, QString> expected = {
        {4, "InsertLine"}, {5, "InsertThreePointLine"}, {6, "InsertHLine"}, {7, "InsertVLine"}, {8, "InsertAnyLine"},
        {9, "InsertPar"}, {10, "InsertFourPointParLine"}, {11, "InsertAnyPar"}, {12, "InsertVer"},
        {13, "InsertFourPointVerLine"}, {14, "InsertAnyVerLine"}, {15, "InsertFourAng"}, {16, "InsertThreeAng"},
        {17, "InsertRect"}, {18, "InsertThreePointRect"}, {19, "InsertArc"}, {20, "InsertCir"},
        {21, "InsertRadiusCir"}, {22, "InsertDiameterCir"}, {23, "InsertTwoPointEllipse"},
        {24, "InsertThreePointEllipse"}, {25, "InsertFivePointEllipse"}, {26, "InsertPoly"}, {27, "InsertLCir"},
        {28, "InsertVCir"}, {29, "InsertTCir"}, {30, "InsertCCir"}, {31, "InsertFourPointTCir"},
        {32, "InsertFourPointConcentricCir"}, {33, "InsertCenterRadiusConcentricCir"}, {34, "InsertLText"},
        {35, "InsertPosition"}, {36, "InsertSerialNumber"}, {41, "InsertMarkRect"}, {42, "InsertMarkCir"},
        {43, "InsertMarkArrow"}, {44, "InsertMarkAnyLine"}, {48, "InsertAnyPointConcentricCir"},
        {49, "InsertSegmentedLine"}, {50, "InsertSegmentedVLine"}, {51, "InsertSegmentedHLine"},
    };
    // The whole map is compared, so an extra name fails just like a missing or changed one. Having
    // a name does not mean the factory can build the kind: 28 is listed here, yet
    // factoryGivesNoShapeForSceneKinds expects no shape for it.
    QCOMPARE(MainScene::drawTypeNames(), expected);
}

void SceneStructureTest::factoryGivesNoShapeForSceneKinds()
{
    MainScene scene;
    // The list mixes kinds that the scene handles itself, the select mode 3, and numbers outside
    // the range such as -1 and 60. They give a null pointer, so callers have to test the result
    // before use.
    for (int kind : {28, 37, 38, 45, 46, 3, 53, -1, 60})
        QVERIFY(!createGraphicsItem(kind, &scene));
}

void SceneStructureTest::dispatch_data()
{
    // The modes used are 0 edge snap, 1 click focus, 2 track, 3 select and 4 line. "reached" tells
    // whether the tool of the mode must see the event.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("reached");
    // Kept as int because the column is declared int and QFETCH wants the matching type; dispatch
    // casts the value back to QEvent::Type.
    const int press = QEvent::GraphicsSceneMousePress;
    const int release = QEvent::GraphicsSceneMouseRelease;
    const int move = QEvent::GraphicsSceneMouseMove;
    const int dbl = QEvent::GraphicsSceneMouseDoubleClick;
    QTest::newRow("press inside, line") << 4 << press << true << true;
    QTest::newRow("press outside, line") << 4 << press << false << false;
    // Select is the mode that gets presses and double clicks outside the picture as well; line and
    // track do not get the press.
    QTest::newRow("press outside, select") << 3 << press << false << true;
    QTest::newRow("press outside, track") << 2 << press << false << false;
    // A release outside still has to reach track, click focus and select, so that something begun
    // inside the picture can end when the button comes up beyond its edge.
    QTest::newRow("release outside, track") << 2 << release << false << true;
    QTest::newRow("release outside, click focus") << 1 << release << false << true;
    QTest::newRow("release outside, select") << 3 << release << false << true;
    QTest::newRow("release outside, edge snap") << 0 << release << false << false;
    QTest::newRow("release outside, line") << 4 << release << false << false;
    // A move goes through outside the picture even in line mode, unlike press, release and double
    // click.
    QTest::newRow("move outside, line") << 4 << move << false << true;
    QTest::newRow("double inside, line") << 4 << dbl << true << true;
    QTest::newRow("double outside, line") << 4 << dbl << false << false;
    QTest::newRow("double outside, select") << 3 << dbl << false << true;
}

void SceneStructureTest::dispatch()
{
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(bool, inside);
    QFETCH(bool, reached);
    MainScene scene;
    scene.setImageRect(0, 0, 100, 100);
    auto tool = std::make_unique<RecordingTool>(mode);
    // The raw pointer is taken before the move, because afterwards the registry owns the tool and
    // the unique_ptr is empty.
    RecordingTool *recorder = tool.get();
    // The tools the scene brought along are removed first. The registry refuses a second tool for
    // a mode, so without this the recorder could not be registered.
    scene.toolRegistry()->clear();
    QVERIFY(scene.toolRegistry()->registerTool(std::move(tool)));
    // Forced with true, because setDrawType does nothing when the mode is already set, and the
    // track rows ask for the mode a new scene starts in.
    scene.setDrawType(mode, true);
    QGraphicsSceneMouseEvent event(static_cast<QEvent::Type>(type));
    // The picture is 100 wide, so x = 150 lies 50 to the right of it.
    event.setScenePos(inside ? QPointF(50, 50) : QPointF(150, 50));
    event.setButton(Qt::LeftButton);
    // Set to accepted beforehand, so that a refused event can be recognised by the scene having
    // cleared the flag.
    event.setAccepted(true);
    QCoreApplication::sendEvent(&scene, &event);
    QCOMPARE(!recorder->events.isEmpty(), reached);
    // An event that is kept from the tool must also be left unaccepted. Moves are left out of this
    // rule.
    if (!reached && type != QEvent::GraphicsSceneMouseMove)
        QVERIFY(!event.isAccepted());
}

void SceneStructureTest::edgeAssistOffKeepsModeTool()
{
    MainScene scene;
    scene.setImageRect(0, 0, 100, 100);
    auto edge = std::make_unique<RecordingTool>(0);
    auto line = std::make_unique<RecordingTool>(4);
    RecordingTool *edgeTool = edge.get();
    RecordingTool *lineTool = line.get();
    scene.toolRegistry()->clear();
    scene.toolRegistry()->registerTool(std::move(edge));
    scene.toolRegistry()->registerTool(std::move(line));
    // Mode 4 is taken, so the second tool is refused; the first one stays and gets the events
    // below.
    QVERIFY(!scene.toolRegistry()->registerTool(std::make_unique<RecordingTool>(4)));
    scene.setDrawType(4);
    sendMouse(scene, QEvent::GraphicsSceneMousePress, QPointF(10, 10));
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(20, 10));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Keys are sent straight to the scene, so no view with keyboard focus is needed.
    QCoreApplication::sendEvent(&scene, &key);
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&scene, &keyUp);
    // The exact list checks the order and also that no event arrives twice.
    QCOMPARE(lineTool->events, QStringList({"press", "move", "key", "keyRelease"}));
    QVERIFY(edgeTool->events.isEmpty());
    // The registry remembers the last press and the last pointer position for the tools of its
    // scene; the move changes lastPos and leaves pressPos alone.
    QCOMPARE(scene.toolRegistry()->pressPos, QPointF(10, 10));
    QCOMPARE(scene.toolRegistry()->lastPos, QPointF(20, 10));
}

void SceneStructureTest::doubleClickOnCrossLine()
{
    MainScene scene;
    scene.setImageRect(0, 0, 100, 100);
    auto *line = new GraphicsCross(GraphicsCross::HorizontalGridLine, &scene, scene.backgroundItem());
    // A horizontal line along y = 0, so the click at (50, 0) lands on it.
    line->setLine(0, 0, 100, 0);
    scene.setDrawType(DrawSelect);
    // Selected after the mode change, since a change of mode reports an empty selection.
    line->setSelected(true);
    QSignalSpy cross(&scene, &MainScene::crossStatusChanged);
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
    event.setScenePos(QPointF(50, 0));
    event.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &event);
    QCOMPARE(cross.count(), 1);
    // The signal carries the line as an untyped pointer, so both sides are compared as void
    // pointers.
    QCOMPARE(cross.first().first().value<void *>(), static_cast<void *>(line));
    QVERIFY(event.isAccepted());
}

void SceneStructureTest::setDrawType()
{
    MainScene scene;
    auto *shape = new RecordingShape(&scene, 17);
    scene.addShape(shape, false);
    scene.setDrawType(DrawSelect);
    // Select mode makes shapes movable. Track and click focus take that away, and the line mode
    // gives it back.
    QVERIFY(shape->isMovableFlag());
    QSignalSpy disable(&scene, &MainScene::signalDisableMeasureframe);
    QSignalSpy selected(&scene, &MainScene::itemSelected);
    // The same mode again, without force, returns early: neither of the two signals is sent.
    scene.setDrawType(DrawSelect);
    QCOMPARE(disable.count(), 0);
    QCOMPARE(selected.count(), 0);
    // With force the full change runs even though the mode stays the same, so both signals come
    // once, the second with an empty id list.
    scene.setDrawType(DrawSelect, true);
    QCOMPARE(disable.count(), 1);
    QCOMPARE(disable.first().first().toBool(), false);
    QCOMPARE(selected.count(), 1);
    QVERIFY(selected.first().first().value<QList<int>>().isEmpty());
    scene.setDrawType(DrawTrack);
    QVERIFY(!shape->isMovableFlag());
    scene.setDrawType(DrawClickFocus);
    QVERIFY(!shape->isMovableFlag());
    scene.setDrawType(4);
    QVERIFY(shape->isMovableFlag());
    // The cross marker does not follow the shapes: it stays fixed in a mode where they can be
    // moved.
    QVERIFY(!scene.crossMarker()->isMovable());
}

void SceneStructureTest::registration()
{
    MainScene scene;
    QSignalSpy added(&scene, &MainScene::itemAdded);
    auto *first = new RecordingShape(&scene, 4);
    scene.addShape(first, false);
    // The shape had neither id nor layer, so it gets the first free id, and "Layer 01" is created
    // and made current for it.
    QCOMPARE(first->graphicsId(), 1);
    QCOMPARE(first->layerName(), QStringLiteral("Layer 01"));
    QCOMPARE(scene.currentLayer(), QStringLiteral("Layer 01"));
    QString current;
    QMap<QString, bool> layers;
    // layerState returns its result through both arguments: the name of the current layer, and the
    // layers with their visibility.
    scene.layerState(current, layers);
    QCOMPARE(layers, (QMap<QString, bool>{{"Layer 01", true}}));
    QCOMPARE(added.count(), 1);
    QCOMPARE(scene.shapeList(), QList<GraphicsItemBase *>{first});
    QVERIFY(first->isDrawingFinished());

    auto *restored = new RecordingShape(&scene, 4);
    restored->setGraphicsId(7);
    restored->setLayerName(QStringLiteral("Other"));
    // The true marks a shape that is being restored: it keeps its own id and layer name and is not
    // announced through itemAdded.
    scene.addShape(restored, true);
    QCOMPARE(restored->graphicsId(), 7);
    // The counter stands at 2 because of the first shape. The restored id 7 does not move it.
    QCOMPARE(scene.nextGraphicsId(), 2);
    QCOMPARE(added.count(), 1);
    scene.layerState(current, layers);
    QVERIFY(!layers.contains("Other")); // only shapes without a layer enter theirs
}

void SceneStructureTest::newShapeLabelledBeforeItsFirstPaint_data()
{
    // The points of every row lie well inside the 400 by 300 picture, so a label that was not
    // placed by them can be told from one that was.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::newRow("radius circle") << 21 << QList<QPointF>{{200, 150}, {240, 150}};
    QTest::newRow("three-point circle") << 20 << QList<QPointF>{{160, 150}, {200, 110}, {240, 150}};
    QTest::newRow("arc") << 19 << QList<QPointF>{{160, 150}, {200, 110}, {240, 150}};
    QTest::newRow("line") << 4 << QList<QPointF>{{160, 150}, {240, 170}};
    QTest::newRow("offset line") << 5 << QList<QPointF>{{160, 150}, {240, 150}, {200, 190}};
    QTest::newRow("parallel") << 9 << QList<QPointF>{{160, 150}, {240, 150}, {200, 190}};
    QTest::newRow("four-point parallel") << 10 << QList<QPointF>{{160, 150}, {240, 150}, {170, 190}, {230, 190}};
    QTest::newRow("perpendicular") << 12 << QList<QPointF>{{160, 150}, {240, 150}, {200, 200}};
    QTest::newRow("three-point angle") << 16 << QList<QPointF>{{240, 110}, {160, 150}, {240, 190}};
    QTest::newRow("rectangle") << 17 << QList<QPointF>{{160, 110}, {240, 190}};
    QTest::newRow("outline") << 26 << QList<QPointF>{{160, 110}, {240, 120}, {230, 190}, {170, 180}};
    QTest::newRow("any parallel") << 11 << QList<QPointF>{{160, 150}, {240, 150}, {200, 190}, {200, 220}};
    // Three points make two segments, each with a label of its own, which the test reads through
    // extraLabels.
    QTest::newRow("segmented line") << 49 << QList<QPointF>{{160, 150}, {200, 150}, {240, 150}};
    QTest::newRow("position") << 35 << QList<QPointF>{{200, 150}};
}

// A shape that enters the scene has its label in place and its text measured
// when itemAdded reaches the result table: its first paint changes neither
// (a label moved by a paint makes the view paint a second time).
void SceneStructureTest::storedShapeOpensAsBuiltPointByPoint_data()
{
    // Kinds with a fixed number of points: two for line, circle and rectangle, three for the
    // angle. Each row gives exactly that number, so the replay ends with a complete shape.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::newRow("line") << 4 << QList<QPointF>{{40, 50}, {160, 90}};
    QTest::newRow("centre and radius circle") << 21 << QList<QPointF>{{200, 150}, {230, 170}};
    QTest::newRow("rectangle") << 17 << QList<QPointF>{{60, 60}, {140, 120}};
    QTest::newRow("three-point angle") << 16 << QList<QPointF>{{100, 100}, {160, 100}, {130, 40}};
}

// A stored shape of fixed points is measured once, finished, when opened:
// it opens with the label place, text and values that replaying its points
// one by one (each measured) gives, and measures again when edited after.
void SceneStructureTest::storedShapeOpensAsBuiltPointByPoint()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, points);
    MainScene built;
    built.setImageRect(0, 0, 400, 300);
    GraphicsItemBase *reference = createGraphicsItem(kind, &built);
    QVERIFY(reference);
    // Replays the drawing by hand: a point is set, then the next one is dragged to its place as a
    // mouse move would do. For a line this is add point 0, move point 1, add point 1, and the
    // shape is complete.
    for (int k = 0; k < points.size() && !reference->isComplete(); ++k) {
        reference->addPoint(points.at(k), built.micronsPerPixel());
        if (k + 1 < points.size())
            reference->setPointScenePos(k + 1, points.at(k + 1));
    }
    QVERIFY(reference->isComplete());
    reference->updateGeometry();
    // Added as restored, the way the opened shape enters its scene, so both are registered under
    // the same conditions.
    built.addShape(reference, true);

    // Builds the stored form: an array of objects, each with the type number and a "point" array
    // of x and y values.
    QJsonArray stored;
    for (const QPointF &p : qAsConst(points))
        stored.append(QJsonObject{{"x", p.x()}, {"y", p.y()}});
    MainScene opened;
    opened.setImageRect(0, 0, 400, 300);
    opened.importItemsJson(QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{"type", kind}, {"point", stored}}})
                                                 .toJson(QJsonDocument::Compact)),
                           1);
    QCOMPARE(opened.shapeList().size(), 1);
    GraphicsItemBase *shape = opened.shapeList().first();
    // Without this check two empty texts would compare equal and the test would show nothing.
    QVERIFY(!reference->measurementText().isEmpty());
    QCOMPARE(shape->measurementText(), reference->measurementText());
    QCOMPARE(shape->label()->toPlainText(), reference->label()->toPlainText());
    QCOMPARE(shape->label()->pos(), reference->label()->pos());

    // Edited after: a moved point and another unit are measured.
    const QString before = shape->measurementText();
    // Both shapes get the same move of their last point, so the reference shows what a full
    // measurement gives after the edit.
    const QPointF moved = points.last() + QPointF(25, 15);
    shape->setPointScenePos(points.size() - 1, moved);
    reference->setPointScenePos(points.size() - 1, moved);
    QVERIFY(shape->measurementText() != before);
    QCOMPARE(shape->measurementText(), reference->measurementText());
    const QString inPixels = shape->measurementText();
    // Any unit other than the current one will do: 1 becomes 2, everything else becomes 1.
    const int unit = shape->unitIndex() == 1 ? 2 : 1;
    // A calibration in a length unit: without one a pixel count reads
    // "pix" in every unit.
    const QString calibrationUnit = UnitConverter::instance()->calibrationUnit();
    UnitConverter::instance()->setCalibrationUnit(QStringLiteral("mm"));
    shape->setUnitIndex(unit);
    reference->setUnitIndex(unit);
    // (An angle reads the same in every unit.)
    const bool changed = shape->measurementText() != inPixels;
    // The results are copied before the converter is reset and checked after it. QCOMPARE and
    // QVERIFY leave the function when they fail, so a check in between would leave "mm" in the
    // shared converter for the next tests.
    const QString shown = shape->measurementText();
    const QString expected = reference->measurementText();
    const QString label = shape->label()->toPlainText();
    const QString expectedLabel = reference->label()->toPlainText();
    UnitConverter::instance()->setCalibrationUnit(calibrationUnit);
    // Kind 16 is the angle.
    if (kind != 16)
        QVERIFY(changed);
    QCOMPARE(shown, expected);
    QCOMPARE(label, expectedLabel);
}

void SceneStructureTest::newShapeLabelledBeforeItsFirstPaint()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, points);
    MainScene scene;
    scene.setImageRect(0, 0, 400, 300);
    GraphicsItemBase *shape = createGraphicsItem(kind, &scene);
    QVERIFY(shape && shape->label());
    // The order is that of a finished drawing: points first, then the geometry that places the
    // label, then addShape.
    shape->buildFromScenePoints(points, scene.micronsPerPixel());
    shape->updateGeometry();
    QPointF labelAtAdd;
    QString textAtAdd;
    QList<QPointF> extraAtAdd;
    // The slot runs inside addShape, at the moment a result table would read the label, so it
    // keeps the state from before any paint.
    connect(&scene, &MainScene::itemAdded, this, [&](GraphicsItemBase *added) {
        labelAtAdd = added->label()->scenePos();
        textAtAdd = added->label()->toPlainText();
        for (GraphicsText *extra : added->extraLabels())
            extraAtAdd << extra->scenePos();
    });
    scene.addShape(shape, false);
    // Placed by the points, not parked outside the picture (the segmented
    // kinds leave their main label empty and label each segment).
    if (!textAtAdd.isEmpty())
        QVERIFY(QRectF(0, 0, 400, 300).contains(labelAtAdd));
    for (const QPointF &at : qAsConst(extraAtAdd))
        QVERIFY(QRectF(0, 0, 400, 300).contains(at));
    // Painting into an image gives the first paint without a window or an event loop.
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Source and target are the same size, so the picture is painted at scale 1 and the whole of
    // it is covered.
    scene.render(&painter, QRectF(0, 0, 400, 300), QRectF(0, 0, 400, 300));
    painter.end();
    // If the paint had moved the label or changed its text, the values kept by the slot would no
    // longer match.
    QCOMPARE(shape->label()->scenePos(), labelAtAdd);
    QCOMPARE(shape->label()->toPlainText(), textAtAdd);
    QList<QPointF> extraAfter;
    for (GraphicsText *extra : shape->extraLabels())
        extraAfter << extra->scenePos();
    QCOMPARE(extraAfter, extraAtAdd);
}

// Each shape is its item, its label, its handles and their holder: guide
// lines that are not shown are no items (a scene of thousands of shapes
// walks every item on each paint).
void SceneStructureTest::shapesBringOnlyLabelAndHandles()
{
    MainScene scene;
    scene.setImageRect(0, 0, 400, 300);
    // The background, cross lines, marker and grid of the empty scene are counted first and
    // subtracted at the end.
    const int before = scene.items().size();
    for (int n = 0; n < 10; ++n) {
        // Lines and radius circles take turns; both are made of two points, which lets one formula
        // count them all.
        GraphicsItemBase *shape = createGraphicsItem(n % 2 ? 21 : 4, &scene);
        QVERIFY(shape);
        shape->buildFromScenePoints({QPointF(50 + 20 * n, 100), QPointF(60 + 20 * n, 140)}, scene.micronsPerPixel());
        shape->updateGeometry();
        scene.addShape(shape, false);
        // Selected and highlighted is the state in which a shape shows the most, so extra guide
        // items would turn up in the count.
        shape->setSelected(true);
        shape->setSelectedHighlight(true);
    }
    // Per shape one item, one label, one holder and two handles, which is 5, so ten shapes add 50.
    // scene.items() lists child items too.
    QCOMPARE(scene.items().size() - before, 10 * (1 + 1 + 1 + 2));
}

void SceneStructureTest::selectedPartReportsItsShape_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("points");
    // The part to select: "extra" is the first segment label and "last extra" the last one. The
    // test looks at the end of the word for the kind of part and at its start for which one.
    QTest::addColumn<QString>("part");
    const QList<QPointF> line{{160, 150}, {240, 170}};
    const QList<QPointF> segmented{{160, 150}, {200, 150}, {240, 150}};
    QTest::newRow("shape") << 4 << line << "shape";
    QTest::newRow("label") << 4 << line << "label";
    QTest::newRow("handle") << 4 << line << "handle";
    QTest::newRow("segment label") << 49 << segmented << "extra";
    QTest::newRow("last segment label") << 49 << segmented << "last extra";
}

// Any one selected part (the shape, its label, one of its segment labels or
// a shown handle) makes the shape selected in the reported ids; the shape
// beside it stays out, and a clear reports nothing.
void SceneStructureTest::selectedPartReportsItsShape()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, points);
    QFETCH(QString, part);
    MainScene scene;
    scene.setImageRect(0, 0, 400, 300);
    scene.setDrawType(DrawSelect);
    // A neighbour away from the tested shape. Its id must not turn up in any reported list.
    GraphicsItemBase *other = createGraphicsItem(4, &scene);
    other->buildFromScenePoints({QPointF(20, 20), QPointF(80, 30)}, scene.micronsPerPixel());
    scene.addShape(other, false);
    GraphicsItemBase *shape = createGraphicsItem(kind, &scene);
    QVERIFY(shape);
    shape->buildFromScenePoints(points, scene.micronsPerPixel());
    shape->updateGeometry();
    scene.addShape(shape, false);
    // The row "shape" keeps this value, as none of the branches below matches it.
    QGraphicsItem *selected = shape;
    if (part == QLatin1String("label")) {
        selected = shape->label();
    } else if (part == QLatin1String("handle")) {
        // The handles have to be shown first, because Qt ignores setSelected on an item that is
        // not visible.
        shape->updatePointsAppearance(true);
        selected = shape->points().first();
    } else if (part.endsWith(QLatin1String("extra"))) {
        // With a single segment label, first and last would be the same item and the two rows
        // would test the same thing.
        QVERIFY(shape->extraLabels().size() >= 2);
        selected = part.startsWith(QLatin1String("last")) ? shape->extraLabels().last() : shape->extraLabels().first();
    }
    QSignalSpy reported(&scene, &MainScene::itemSelected);
    selected->setSelected(true);
    // Makes sure that the part took the selection; otherwise the checks below would fail for a
    // reason that has nothing to do with the reported ids.
    QVERIFY(selected->isSelected());
    // refreshSelection returns the ids and also sends them with itemSelected. The part is turned
    // into the id of the shape it belongs to.
    QCOMPARE(scene.refreshSelection(), QList<int>{shape->graphicsId()});
    // The last signal is read, because selecting the part may already have sent one of its own.
    QCOMPARE(reported.last().first().value<QList<int>>(), QList<int>{shape->graphicsId()});
    QCOMPARE(scene.selectedShapes(), QList<GraphicsItemBase *>{shape});
    scene.clearSelection();
    QVERIFY(scene.refreshSelection().isEmpty());
    QVERIFY(scene.selectedShapes().isEmpty());
}

void SceneStructureTest::registrationFallsBackToFirstLayer()
{
    MainScene scene;
    // B is added before A, so the result shows that the first layer is the first by name and not
    // the first one added.
    scene.addLayer("B");
    scene.addLayer("A");
    scene.setLayerVisibility("A", false);
    // "Background" can be the current layer but is not in the list of layers, so it can't hold the
    // new shape.
    scene.setCurrentLayer("Background");
    QCOMPARE(scene.currentLayer(), QStringLiteral("Background"));
    auto *shape = new RecordingShape(&scene, 4);
    scene.addShape(shape, false);
    // The shape goes to A, which becomes the current layer.
    QCOMPARE(scene.currentLayer(), QStringLiteral("A"));
    QCOMPARE(shape->layerName(), QStringLiteral("A"));
    QString current;
    QMap<QString, bool> layers;
    scene.layerState(current, layers);
    // A was hidden above and is visible again, so the new shape does not vanish as soon as it is
    // added.
    QCOMPARE(layers, (QMap<QString, bool>{{"A", true}, {"B", true}}));
}

void SceneStructureTest::takeShapeRenumbersSerials()
{
    MainScene scene;
    QList<RecordingShape *> marks;
    for (int i = 1; i <= 3; ++i) {
        auto *mark = new RecordingShape(&scene, DrawSerialNumber);
        mark->setSerialNumber(i);
        scene.addShape(mark, false);
        marks << mark;
    }
    // Three marks numbered 1 to 3, so the next free number is 4.
    QCOMPARE(scene.nextSerialNumber(), 4);
    GraphicsItemBase *taken = scene.takeShape(marks.at(1)->graphicsId());
    QCOMPARE(taken, marks.at(1));
    // The shape has left the scene and now belongs to the caller, which is why the test deletes it
    // at the end. The call names QGraphicsItem because the shape class also has a QObject side.
    QVERIFY(!taken->QGraphicsItem::scene());
    QCOMPARE(scene.shapeList().size(), 2);
    QCOMPARE(marks.at(0)->serialNumber(), 1);
    // With mark 2 gone, mark 3 moves down to 2 and the numbers stay without a gap; mark 1 is not
    // touched.
    QCOMPARE(marks.at(2)->serialNumber(), 2);
    // An unknown id gives a null pointer and leaves the list alone.
    QVERIFY(!scene.takeShape(99));
    delete taken;
}

void SceneStructureTest::layerOperations()
{
    MainScene scene;
    // A new layer becomes the current one, so the shape added next is put on it.
    scene.addLayer("Old");
    auto *shape = new RecordingShape(&scene, 4);
    scene.addShape(shape, false);
    QCOMPARE(shape->layerName(), QStringLiteral("Old"));
    // "Background" is not a listed layer, and setting its visibility must not create an entry for
    // it.
    scene.setLayerVisibility("Background", false);
    QString current;
    QMap<QString, bool> layers;
    scene.layerState(current, layers);
    QVERIFY(!layers.contains("Background"));
    QVERIFY(layers.contains("Old"));

    // Renaming a layer that does not exist has no effect on the shapes.
    scene.renameLayer("Missing", "New");
    QCOMPARE(shape->layerName(), QStringLiteral("Old"));
    // Hidden before the rename, to show that the visibility moves to the new name along with the
    // shapes.
    scene.setLayerVisibility("Old", false);
    scene.renameLayer("Old", "New");
    QCOMPARE(shape->layerName(), QStringLiteral("New"));
    scene.layerState(current, layers);
    // The fallback is true, so a missing entry for "New" fails the comparison and can't pass for a
    // hidden layer.
    QCOMPARE(layers.value("New", true), false);
    QVERIFY(!layers.contains("Old"));

    QList<int> ids;
    scene.layerShapeIds("New", ids);
    QCOMPARE(ids, QList<int>{shape->graphicsId()});
    scene.removeLayer("New");
    // Emptied by hand, so that ids left from the first query can't be mistaken for a result of the
    // second.
    ids.clear();
    scene.layerShapeIds("New", ids);
    QVERIFY(ids.isEmpty());
    // Removing the layer leaves the name on the shape, but a query by that name no longer returns
    // its id.
    QCOMPARE(shape->layerName(), QStringLiteral("New"));

    // Adding this name makes it current without entering it in the list, the state that
    // registrationFallsBackToFirstLayer starts from.
    scene.addLayer("Background");
    QCOMPARE(scene.currentLayer(), QStringLiteral("Background"));
    scene.layerState(current, layers);
    QVERIFY(!layers.contains("Background"));
}

void SceneStructureTest::pointsVisibleById()
{
    MainScene scene;
    auto *shape = new RecordingShape(&scene, 4);
    scene.addShape(shape, false);
    shape->setSelectedHighlight(true);
    // No shape has the id -1, so nothing changes.
    scene.setItemPointsVisibleById(-1, false);
    QVERIFY(shape->isVisible());
    scene.setItemPointsVisibleById(shape->graphicsId(), false);
    // The whole shape is hidden, not just its points, and its highlight is switched off with it.
    QVERIFY(!shape->isVisible());
    QVERIFY(!shape->isSelectedHighlight());
}

void SceneStructureTest::itemMoveIsForwarded()
{
    MainScene scene;
    auto *shape = new RecordingShape(&scene, 4);
    scene.addShape(shape, false);
    QSignalSpy moved(&scene, &MainScene::signalItemPropertyMove);
    emit shape->signalItemMove();
    QCOMPARE(moved.count(), 1);
    // The signal has no argument of its own; the scene adds the shape that sent it.
    QCOMPARE(moved.first().first().value<GraphicsItemBase *>(), static_cast<GraphicsItemBase *>(shape));
    // Called directly, the slot has no sending shape, so it has nothing to forward and the count
    // stays at 1.
    QMetaObject::invokeMethod(&scene, "onItemMove");
    QCOMPARE(moved.count(), 1);
}

void SceneStructureTest::flashItemBlinks()
{
    flashitem item;
    // -1 means that no timer event has arrived yet.
    QCOMPARE(item.timerId(), -1);
    QVERIFY(item.phase());
    QCOMPARE(item.boundingRect(), QRectF(-20, -20, 20, 20));
    // A hand-made event with a made-up id, so the test needs neither a real timer nor any waiting.
    QTimerEvent tick(42);
    QCoreApplication::sendEvent(&item, &tick);
    // The item takes over the id of the event, and each tick switches the phase between shown and
    // not shown.
    QCOMPARE(item.timerId(), 42);
    QVERIFY(!item.phase());
}

void SceneStructureTest::toolsArePerScene()
{
    MainScene first;
    MainScene second;
    first.setImageRect(0, 0, 100, 100);
    second.setImageRect(0, 0, 100, 100);
    for (MainScene *scene : {&first, &second}) {
        scene->toolRegistry()->clear();
        scene->toolRegistry()->registerTool(std::make_unique<RecordingTool>(4));
    }
    DrawTool *tool = DrawTool::findTool(&first, 4);
    // The same mode in two scenes gives two tool objects, so a drawing in one window can't be
    // disturbed through the other.
    QVERIFY(tool != DrawTool::findTool(&second, 4));
    auto *inProgress = new RecordingShape(&first, 4, false);
    // A QPointer turns null when its object is deleted, so it shows whether the shape still exists
    // without touching freed memory.
    QPointer<QObject> guard(inProgress);
    tool->setShapeInProgress(inProgress);
    // A mode change and a press in the second scene must leave both the unfinished shape and the
    // press position of the first one alone.
    second.setDrawType(3);
    sendMouse(second, QEvent::GraphicsSceneMousePress, QPointF(5, 5));
    QVERIFY(guard);
    QCOMPARE(first.toolRegistry()->pressPos, QPointF());
    // Changing the mode of the first scene drops its unfinished shape. The shape is deleted at
    // once, as no event loop runs before the check.
    first.setDrawType(3);
    QVERIFY(!guard);
}

// Each of the two test sources has its own main and is a program of its own.
QTEST_MAIN(SceneStructureTest)
#include "test_scene_structure.moc"
