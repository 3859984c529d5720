// Edge snapping in the scene: the gate, the edge tool's requests driven by
// mouse events in the four edge modes, the scene applying answers to the
// shape in progress (points, calibration reports, region and line results,
// dropped answers), the trace lines of the setters and the cursor cross.
#include <QtTest>

#include "EdgeSnapKinds.h"
#include "ToolTestRig.h"
#include "foundation/Logger.h"
#include "foundation/TranslationManager.h"
#include "scene/DrawTool.h"
#include "scene/EdgeDetectInfo.h"
#include "shapes/GraphicsItemBase.h"

#include <QGraphicsLineItem>

#include <functional>

#include <spdlog/sinks/ringbuffer_sink.h>

namespace {

// Plays the detector: every answer puts the points on the horizontal edge
// y = EdgeY (the view runs the detector synchronously in image mode).
constexpr double EdgeY = 100.0;

// Keeps x and replaces y, so (60, 95) becomes (60, 100). The tests also use it to work out
// expected positions, so answers and expectations follow the same rule.
QPointF onEdge(const QPointF &p)
{
    return QPointF(p.x(), EdgeY);
}

// Connects the scene's request signal to its answer slot. Each request is recorded before the
// answer flag is looked at, so tests can inspect requests that get no reply. The connected lambda
// holds this pointer, so a Responder must stay where it was built for as long as its scene can
// send requests.
struct Responder
{
    explicit Responder(MainScene *s)
        : scene(s)
    {
        // Sender and receiver are the same scene, so the slot runs inside the emit. Recording and
        // answer are finished before the click that caused them returns, and the tests need no
        // event loop or waiting.
        QObject::connect(scene, &MainScene::sendPointsForEdgeDetect, scene, [this](EdgeDetectInfo info) {
            requests << info;
            if (!answer)
                return;
            // The answer is built on a copy, so the entry in requests keeps the positions exactly
            // as the tool sent them.
            EdgeDetectInfo result = info;
            for (QPointF &p : result.points)
                p = onEdge(p);
            // This is done for whole-shape requests too, where the default (0, 0) simply turns
            // into (0, 100).
            result.lastPoint = onEdge(info.lastPoint);
            // The hook runs after snapping, so points it sets reach the scene unchanged, even when
            // they lie off the edge.
            if (shape)
                shape(result);
            scene->createSnappedItem(result);
        });
    }
    MainScene *scene;
    QList<EdgeDetectInfo> requests;
    bool answer = true;
    std::function<void(EdgeDetectInfo &)> shape; // reshapes an answer
};

// Looks only at the edge tool, not at the tool of the current draw type. It gives null when that
// tool has no shape under way, which the tests read as finished, cancelled or never started.
GraphicsItemBase *inProgress(MainScene *scene)
{
    return DrawTool::findTool(scene, DrawEdgeSnap)->shapeInProgress();
}

// Sets the three values the gate depends on: draw kind, edge mode and the enable flag. The drawing
// tests below start from here, with a kind that passes the gate for their mode.
void setUpSnapping(MainScene *scene, int edgeMode, int drawType)
{
    scene->setDrawType(drawType);
    scene->setEdgeDetectMode(edgeMode);
    scene->setEdgeDetectEnable(true);
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a test once per row of its
// _data slot. Each test builds its own rig or scene, so no drawing state passes from one row to
// the next.
class EdgeSnapToolTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. If the language file can't be loaded from the resources,
    // Qt Test skips the rest of the tests.
    void initTestCase()
    {
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void gate_data();
    void gate();
    void snapPointLine();
    void snapShapePar();
    void snapShapeComplete();
    void calibrationLine();
    void regionShapes_data();
    void regionShapes();
    void lineSpot_data();
    void lineSpot();
    void doubleClickPoly_data();
    void doubleClickPoly();
    void unansweredRequestKeepsShape();
    void settersLogTrace();
    void cursorCross_data();
    void cursorCross();
};

// The columns must be declared before any row is added, and the shared helper's rows must match
// their types and order. Modes 0 and 5 list no kinds although snapping is enabled, so the flag
// alone doesn't open the gate.
void EdgeSnapToolTest::gate_data()
{
    QTest::addColumn<bool>("enable");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("active");
    // For each row, exactly the listed kinds of 0..53 pass the gate.
    addEdgeSnapKindRows();
    QTest::newRow("mode 0") << true << 0 << QList<int>{};
    QTest::newRow("mode 5") << true << 5 << QList<int>{};
}

void EdgeSnapToolTest::gate()
{
    QFETCH(bool, enable);
    QFETCH(int, mode);
    QFETCH(QList<int>, active);
    ToolTestRig rig;
    rig.scene->setEdgeDetectEnable(enable);
    rig.scene->setEdgeDetectMode(mode);
    // One rig goes through all the kinds, so the gate has to follow each change of kind. Starting
    // at -3 covers negative values, which have to be inactive unless the row lists them.
    for (int kind = -3; kind <= 53; ++kind) {
        rig.scene->setDrawType(kind, true);
        QCOMPARE(rig.scene->isEdgeAssistActive(), active.contains(kind));
    }
    // The gate decides who gets the mouse: the edge tool or the line tool
    // starts the shape.
    rig.scene->setDrawType(4, true);
    // With no answer given, what is in progress after the click comes from the press alone.
    Responder responder(rig.scene);
    responder.answer = false;
    rig.click({50, 50});
    QCOMPARE(bool(inProgress(rig.scene)), active.contains(4));
    // The two checks are opposites: for kind 4 exactly one of the two tools may hold a shape,
    // never both and never neither.
    QCOMPARE(bool(DrawTool::findTool(rig.scene, 4)->shapeInProgress()), !active.contains(4));
}

// Follows a two-point line from the first request to the finished shape. The clicks fall on either
// side of the edge, at y 95 and 104, so both ends must be moved to reach y 100.
void EdgeSnapToolTest::snapPointLine()
{
    ToolTestRig rig;
    setUpSnapping(rig.scene, SnapPoint, 4);
    Responder responder(rig.scene);
    QSignalSpy added(rig.scene, &MainScene::itemAdded);

    rig.click({60, 95});
    QCOMPARE(responder.requests.size(), 1);
    // Taken as a copy, because the list grows with the next click and a reference into it could
    // then dangle.
    const EdgeDetectInfo first = responder.requests.at(0);
    // The points list carries only what is already placed. The clicked position travels in
    // lastPoint, so the first request has an empty list.
    QVERIFY(first.points.isEmpty());
    QCOMPARE(first.lastPoint, QPointF(60, 95));
    QCOMPARE(first.mode, SnapPoint);
    QCOMPARE(first.shapeType, 4);
    QCOMPARE(first.shapeCount, 0);
    QVERIFY(!first.fullPoint);
    // The tool placed nothing itself; the answer gave the snapped point and
    // the moving point.
    QVERIFY(inProgress(rig.scene));
    QCOMPARE(inProgress(rig.scene)->scenePoints().first(), QPointF(60, EdgeY));

    rig.move({180, 104});
    rig.click({180, 104});
    QCOMPARE(responder.requests.size(), 2);
    const EdgeDetectInfo second = responder.requests.at(1);
    // The stored point is the snapped (60, 100), not the clicked (60, 95), so the first answer was
    // applied before the second request was made.
    QCOMPARE(second.points, QVector<QPointF>{QPointF(60, EdgeY)});
    QCOMPARE(second.lastPoint, QPointF(180, 104)); // the complete line's moving point
    QCOMPARE(added.count(), 1);
    QVERIFY(!inProgress(rig.scene));
    QCOMPARE(rig.scene->shapeList().size(), 1);
    QCOMPARE(rig.scene->shapeList().first()->scenePoints(), (QList<QPointF>{{60, EdgeY}, {180, EdgeY}}));
}

void EdgeSnapToolTest::snapShapePar()
{
    // A parallel: the first click is a point request; at two points the
    // next click adds one and asks for the drawn line to be fitted.
    ToolTestRig rig;
    setUpSnapping(rig.scene, SnapShape, 9);
    Responder responder(rig.scene);
    rig.click({50, 90});
    QCOMPARE(responder.requests.size(), 1);
    // The scene is in SnapShape mode, yet the request says SnapPoint: with nothing placed there is
    // no line to fit.
    QCOMPARE(responder.requests.at(0).mode, SnapPoint);
    QVERIFY(responder.requests.at(0).points.isEmpty());
    // One snapped point plus the moving point that follows the mouse.
    QCOMPARE(inProgress(rig.scene)->pointCount(), 2);

    rig.move({150, 110});
    rig.click({150, 110});
    QCOMPARE(responder.requests.size(), 2);
    const EdgeDetectInfo fit = responder.requests.at(1);
    QCOMPARE(fit.mode, SnapShape);
    QVERIFY(!fit.fullPoint);
    // The first point is already snapped, while the second is still the raw click at y 110. The
    // fit request goes out before the new point is corrected, and lastPoint repeats that raw
    // click.
    QCOMPARE(fit.points, (QVector<QPointF>{{50, EdgeY}, {150, 110}}));
    QCOMPARE(fit.lastPoint, QPointF(150, 110));
    GraphicsItemBase *shape = inProgress(rig.scene);
    QVERIFY(shape);
    QCOMPARE(shape->pointCount(), 3);
    // Only the two fitted points are compared, since the third is the moving point. A parallel
    // needs more than these two, so the shape stays in progress and out of the shape list.
    QCOMPARE(shape->scenePoints().mid(0, 2), (QList<QPointF>{{50, EdgeY}, {150, EdgeY}}));
    QVERIFY(rig.scene->shapeList().isEmpty());
}

void EdgeSnapToolTest::snapShapeComplete()
{
    // A complete line in snap-shape mode asks for the whole shape; an answer
    // with another point count is dropped, a matching one finishes it.
    for (bool matching : {false, true}) {
        ToolTestRig rig;
        setUpSnapping(rig.scene, SnapShape, 4);
        Responder responder(rig.scene);
        rig.click({40, 97});
        rig.move({200, 103});
        // The hook changes only whole-shape answers. In the non-matching run it makes three points
        // out of two, which the scene must refuse.
        responder.shape = [matching](EdgeDetectInfo &r) {
            if (r.fullPoint && !matching)
                r.points.append(QPointF(1, 1));
        };
        rig.click({200, 103});
        QCOMPARE(responder.requests.size(), 2);
        const EdgeDetectInfo full = responder.requests.at(1);
        QVERIFY(full.fullPoint);
        QCOMPARE(full.mode, SnapShape);
        // All the points are in the list, so lastPoint stays at its default.
        QCOMPARE(full.lastPoint, QPointF());
        QCOMPARE(full.points.size(), 2);
        QCOMPARE(rig.scene->shapeList().size(), matching ? 1 : 0);
        // A dropped answer leaves the drawn line in progress instead of discarding it.
        QCOMPARE(bool(inProgress(rig.scene)), !matching);
        if (matching)
            QCOMPARE(rig.scene->shapeList().first()->scenePoints().last(), QPointF(200, EdgeY));
    }
}

// The raw clicks at y 92 and 108 are about 101.3 apart, while the snapped ones are exactly 100
// apart. The reported value therefore shows that the snapped points are measured. The line only
// serves the report and doesn't join the shape list.
void EdgeSnapToolTest::calibrationLine()
{
    ToolTestRig rig;
    setUpSnapping(rig.scene, SnapPoint, 39);
    Responder responder(rig.scene);
    QSignalSpy cali(rig.scene, &MainScene::caliOver);
    rig.click({30, 92});
    rig.move({130, 108});
    rig.click({130, 108});
    QCOMPARE(cali.count(), 1);
    QCOMPARE(cali.at(0).at(0).toDouble(), 100.0); // from (30, 100) to (130, 100)
    QVERIFY(!inProgress(rig.scene));
    QVERIFY(rig.scene->shapeList().isEmpty());
}

// pointCount is the total over the whole answer, to be shared out among shapeCount shapes. Five
// points for two lines give two each and leave one over; ten for two ellipses give five each. With
// a count of 0 nothing is created, even though two points came along.
void EdgeSnapToolTest::regionShapes_data()
{
    QTest::addColumn<int>("drawType");
    QTest::addColumn<int>("shapeCount");
    QTest::addColumn<int>("pointCount");
    QTest::addColumn<int>("created");
    QTest::newRow("two lines") << 4 << 2 << 4 << 2;
    QTest::newRow("remainder ignored") << 4 << 2 << 5 << 2;
    QTest::newRow("two five-point ellipses") << 25 << 2 << 10 << 2;
    QTest::newRow("nothing found") << 4 << 0 << 2 << 0;
}

void EdgeSnapToolTest::regionShapes()
{
    QFETCH(int, drawType);
    QFETCH(int, shapeCount);
    QFETCH(int, pointCount);
    QFETCH(int, created);
    ToolTestRig rig;
    setUpSnapping(rig.scene, RegionShape, drawType);
    Responder responder(rig.scene);
    QVector<QPointF> found;
    // Steps x by 30 and cycles y through 40, 57 and 74, so all points differ and a shape built
    // from the wrong slice would be noticed.
    for (int i = 0; i < pointCount; ++i)
        found << QPointF(20 + 30 * i, 40 + 17 * (i % 3));
    // Replaces the snapped corners altogether. The captures are references to locals, which
    // outlive the clicks below.
    responder.shape = [&](EdgeDetectInfo &r) {
        r.points = found;
        r.shapeCount = shapeCount;
    };
    // The first press gives both corners of a rectangle, whatever the kind.
    rig.click({10, 10});
    QVERIFY(responder.requests.isEmpty());
    QCOMPARE(inProgress(rig.scene)->typeId(), 41);
    rig.move({300, 200});
    rig.click({300, 200});
    QCOMPARE(responder.requests.size(), 1);
    QCOMPARE(responder.requests.at(0).mode, RegionShape);
    QCOMPARE(responder.requests.at(0).points, (QVector<QPointF>{{10, 10}, {300, 200}}));
    QVERIFY(!inProgress(rig.scene));
    QCOMPARE(rig.scene->shapeList().size(), created);
    // Integer division drops the remainder, and the test for zero protects the row where nothing
    // was found.
    const int per = shapeCount ? pointCount / shapeCount : 0;
    for (int k = 0; k < created; ++k) {
        GraphicsItemBase *shape = rig.scene->shapeList().at(k);
        QCOMPARE(shape->typeId(), drawType);
        // Shape k must hold the k-th run of points in the order found; for the second ellipse that
        // is points 5 to 9.
        QCOMPARE(shape->scenePoints(), found.mid(k * per, per).toList());
    }
}

// The finished shape is of a different kind from the one drawn: 4 becomes 49, 7 becomes 50 and 6
// becomes 51. The traced paths have three or four points, more than the two the user gives.
void EdgeSnapToolTest::lineSpot_data()
{
    QTest::addColumn<int>("drawType");
    QTest::addColumn<int>("segmentedKind");
    QTest::addColumn<QVector<QPointF>>("traced");
    const QVector<QPointF> across = {{20, 100}, {80, 100}, {140, 100}, {200, 100}};
    QTest::newRow("line") << 4 << 49 << QVector<QPointF>{{20, 40}, {80, 70}, {140, 100}};
    QTest::newRow("vertical line") << 7 << 50 << QVector<QPointF>{{90, 20}, {90, 60}, {90, 150}, {90, 200}};
    QTest::newRow("horizontal line") << 6 << 51 << across;
}

void EdgeSnapToolTest::lineSpot()
{
    QFETCH(int, drawType);
    QFETCH(int, segmentedKind);
    QFETCH(QVector<QPointF>, traced);
    ToolTestRig rig;
    setUpSnapping(rig.scene, LineSpot, drawType);
    Responder responder(rig.scene);
    responder.shape = [&](EdgeDetectInfo &r) { r.points = traced; };
    rig.click({20, 90});
    // The first click only starts the line. The request goes out with the second, when both ends
    // are known.
    QVERIFY(responder.requests.isEmpty());
    rig.move({200, 90});
    rig.click({200, 90});
    QCOMPARE(responder.requests.size(), 1);
    QCOMPARE(responder.requests.at(0).mode, LineSpot);
    // The same two clicks serve all three kinds, and only the number of points sent is checked,
    // not where they lie.
    QCOMPARE(responder.requests.at(0).points.size(), 2);
    QCOMPARE(rig.scene->shapeList().size(), 1);
    QCOMPARE(rig.scene->shapeList().first()->typeId(), segmentedKind);
    QCOMPARE(rig.scene->shapeList().first()->scenePoints(), traced.toList());
}

void EdgeSnapToolTest::doubleClickPoly_data()
{
    QTest::addColumn<int>("edgeMode");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("kept");
    // Counted at the double click, whose own press added a point.
    QTest::newRow("three points dropped") << int(SnapPoint) << 1 << false;
    QTest::newRow("four points sent") << int(SnapPoint) << 2 << true;
    // Edge mode 2 fits the finished polygon as a whole.
    QTest::newRow("snap shape, three points dropped") << int(SnapShape) << 1 << false;
    QTest::newRow("snap shape, whole polygon sent") << int(SnapShape) << 3 << true;
}

void EdgeSnapToolTest::doubleClickPoly()
{
    QFETCH(int, edgeMode);
    QFETCH(int, clicks);
    QFETCH(bool, kept);
    ToolTestRig rig;
    setUpSnapping(rig.scene, edgeMode, 26); // Poly; AnyLine has no snapping
    Responder responder(rig.scene);
    // The positions alternate between the two sides of the edge. Index clicks is used for the
    // double click, so the list must be longer than the largest click count in the rows.
    const QList<QPointF> at = {{30, 95}, {90, 105}, {150, 96}, {210, 104}, {270, 97}};
    for (int i = 0; i < clicks; ++i) {
        rig.move(at.at(i));
        rig.click(at.at(i));
    }
    // While the polygon grows, each click sends one request, in SnapShape mode as well.
    QCOMPARE(responder.requests.size(), clicks);
    rig.move(at.at(clicks));
    rig.doubleClick(at.at(clicks));
    if (!kept) {
        // The double click's press was a request too; the shape went.
        QVERIFY(!inProgress(rig.scene));
        QVERIFY(rig.scene->shapeList().isEmpty());
        return;
    }
    const EdgeDetectInfo last = responder.requests.last();
    // One request per click, one for the double click's press and one for the double click itself.
    QCOMPARE(responder.requests.size(), clicks + 2);
    if (edgeMode == SnapShape) {
        // All points, the last one included, for the whole-shape fit.
        QCOMPARE(last.mode, SnapShape);
        QVERIFY(last.fullPoint);
        QCOMPARE(last.points.size(), clicks + 1);
        // This point is already on the edge, because the answer to the press was applied before
        // the final request was built.
        QCOMPARE(last.points.last(), onEdge(at.at(clicks)));
        QCOMPARE(last.lastPoint, QPointF());
    } else {
        QCOMPARE(last.mode, SnapPoint);
        QVERIFY(!last.fullPoint);
        // Here the last placed point is taken out of the list and sent as lastPoint. With two
        // clicks, the list has two points and lastPoint is (150, 100).
        QCOMPARE(last.points.size(), clicks);
        QCOMPARE(last.lastPoint, onEdge(at.at(clicks)));
    }
    QCOMPARE(rig.scene->shapeList().size(), 1);
    QCOMPARE(rig.scene->shapeList().first()->pointCount(), clicks + 1);
    for (const QPointF &p : rig.scene->shapeList().first()->scenePoints())
        QCOMPARE(p.y(), EdgeY);
}

void EdgeSnapToolTest::unansweredRequestKeepsShape()
{
    // Until an answer comes the tool adds nothing; a right click cancels.
    ToolTestRig rig;
    setUpSnapping(rig.scene, SnapPoint, 20);
    Responder responder(rig.scene);
    responder.answer = false;
    rig.click({100, 100});
    rig.click({120, 80});
    QCOMPARE(responder.requests.size(), 2);
    QVERIFY(inProgress(rig.scene));
    // The shape exists but is empty: two requests went out and neither raw click was stored as a
    // point.
    QCOMPARE(inProgress(rig.scene)->pointCount(), 0);
    rig.click({120, 80}, Qt::RightButton);
    QVERIFY(!inProgress(rig.scene));
}

void EdgeSnapToolTest::settersLogTrace()
{
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    // Leaves only the message text, without time or level, so the lines can be compared literally.
    sink->set_pattern("%v");
    auto logger = Logger::instance()->logger();
    // The logger is shared by the whole process, so its level is saved here. Level and sink are
    // put back before the first QCOMPARE, which would otherwise leave the function early on
    // failure and skip the clean-up.
    const auto level = logger->level();
    logger->sinks().push_back(sink);
    logger->set_level(spdlog::level::trace);
    MainScene scene;
    scene.setEdgeDetectRange(17);
    scene.setEdgeDetectMode(3);
    scene.setEdgeDetectEnable(true);
    // Removes the last sink in the list, so nothing may add another one after the push above.
    logger->sinks().pop_back();
    logger->set_level(level);
    QStringList lines;
    // Reads just the three newest messages, oldest first, so anything logged while the scene was
    // built doesn't matter. Trimming removes the line ending that the formatter adds.
    for (const std::string &line : sink->last_formatted(3))
        lines << QString::fromStdString(line).trimmed();
    QCOMPARE(lines, (QStringList{"setEdgeDetectRange= 17", "setEdgeDetectMode= 3", "setEdgeDetectEnable= true"}));
    QCOMPARE(scene.edgeDetectRange(), 17);
}

void EdgeSnapToolTest::cursorCross_data()
{
    QTest::addColumn<int>("drawType");
    QTest::addColumn<int>("crossType");
    QTest::addColumn<QList<QLineF>>("lines"); // visible lines, in item order
    const QPointF p(50, 40);
    // Scene rectangle (10, 20, 300, 200): lines run from 0 to its width and
    // height, not from its origin.
    QTest::newRow("none") << 4 << 0 << QList<QLineF>{};
    QTest::newRow("single") << 4 << 1 << QList<QLineF>{{50, 0, 50, 200}, {0, 40, 300, 40}};
    QTest::newRow("double, gap 1") << 4 << 2
                                   << QList<QLineF>{{49, 0, 49, 200}, {52, 0, 52, 200}, {0, 39, 300, 39},
                                                    {0, 42, 300, 42}};
    // The two lines of a pair lie the gap plus two apart: 49 and 52 for gap 1, 45 and 56 for gap
    // 9. The pair isn't centred, with five before the cursor and six after it here.
    QTest::newRow("double, gap 9") << 20 << 6
                                   << QList<QLineF>{{45, 0, 45, 200}, {56, 0, 56, 200}, {0, 35, 300, 35},
                                                    {0, 46, 300, 46}};
    // This row and the next choose a cross type that isn't 0 but expect no lines, so the draw kind
    // can suppress the cross.
    QTest::newRow("track mode") << 2 << 3 << QList<QLineF>{};
    QTest::newRow("click focus") << 1 << 1 << QList<QLineF>{};
}

void EdgeSnapToolTest::cursorCross()
{
    QFETCH(int, drawType);
    QFETCH(int, crossType);
    QFETCH(QList<QLineF>, lines);
    MainScene scene;
    scene.setImageRect(10, 20, 300, 200);
    scene.setDrawType(drawType, true);
    scene.onDrawPropertyChanged(DrawProperty::OtherSetCursorCrossType, crossType);
    // Start from a state where all four are shown, to see them hidden.
    for (QGraphicsLineItem *line : scene.cursorCrossLines())
        line->show();
    scene.updateCursorCross(QPointF(50, 40));
    QList<QLineF> shown;
    for (QGraphicsLineItem *line : scene.cursorCrossLines()) {
        // Line coordinates are relative to the item, so they are mapped to the scene to include
        // the item's position. The order of the list matters too: vertical lines come before
        // horizontal ones.
        if (line->isVisible())
            shown << QLineF(line->mapToScene(line->line().p1()), line->mapToScene(line->line().p2()));
    }
    QCOMPARE(shown, lines);
}

// The test class is declared in this source file with Q_OBJECT, so the generated moc code has to
// be included after it for the slots to be found.
QTEST_MAIN(EdgeSnapToolTest)
#include "test_gui_edge_snap_tool.moc"
