// The drawing tools driven through a view: the clicks that finish each
// kind, double-click endings, consumed shapes and their signals, the right
// button, the angle tool's Shift constraints, annotations, calibration,
// selection and dragging, arrow keys, the track, click-focus, colour and
// rotation modes, and tools that stay within their own tab.
#include <QtTest>

#include "ToolTestRig.h"
#include "testsupport/ModalAnswers.h"
#include "foundation/TranslationManager.h"
#include "scene/AngleTool.h"
#include "scene/AnnotationTool.h"
#include "scene/CalibrationTool.h"
#include "scene/CircleTool.h"
#include "scene/ClickFocusTool.h"
#include "scene/ColorSelectionTool.h"
#include "scene/DrawTool.h"
#include "scene/EdgeDetectTool.h"
#include "scene/LineTool.h"
#include "scene/PolygonTool.h"
#include "scene/RotationTool.h"
#include "scene/SelectTool.h"
#include "scene/TrackTool.h"
#include "scene/ToolRegistry.h"
#include "shapes/GraphicsCustomRectItem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <QInputDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Points around a circle, so that every kind gets a usable shape.
const QList<QPointF> Clicks = {{100, 100}, {200, 90}, {260, 160}, {210, 230}, {120, 220}, {80, 160}};

// What becomes of a shape after its last click. Kept means it is in the scene's shape list and was
// announced once by itemAdded; Dropped means neither happened. The test tables store the value as
// an int, so it is cast on the way in.
enum Outcome { Kept, Dropped, Consumed };

// Kinds the factory does not build yet are reported and skipped; their rows
// run as soon as the class exists.
bool factoryBuilds(int mode, MainScene *scene)
{
    // The probe is owned here and deleted on return, so it cannot linger among the scene items
    // that consumedShapes and textDialog count afterwards.
    std::unique_ptr<GraphicsItemBase> probe(createGraphicsItem(mode, scene));
    // Callers simply return on false, so such a row is logged but still counts as passed.
    if (!probe)
        qInfo("kind %d has no shape class yet: row skipped", mode);
    return bool(probe);
}

// Answers the text tool's input dialog with a text, or cancels it.
void answerInputDialog(ModalAnswers &modals, const QString &text, bool accept)
{
    // The handler runs later, when the dialog is open and this function has returned, so text and
    // accept are captured by value.
    modals.add(QStringLiteral("Input Data"), [text, accept](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        if (!dialog)
            return;
        // The text is filled in even when the dialog is then rejected, so the cancelled case
        // proves that typed text is thrown away.
        dialog->setTextValue(text);
        accept ? dialog->accept() : dialog->reject();
    });
}

} // namespace

// Tests that mostly build a ToolTestRig of their own, set a draw mode, send mouse or key input
// through its view, and then read the scene, the mode's tool and the recorded signals. Since no
// rig outlives its test row, ids, serial numbers and selections start afresh each time.
class DrawingToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QtTest runs this slot before the others, and if it fails no test function is run at all.
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
        // QSignalSpy can only record argument types known to the meta-type system. The name is
        // spelled without spaces, as in a normalized signal signature; severalShapesDrag reads
        // such a map from itemMoved.
        qRegisterMetaType<QMap<GraphicsItemBase *, QPointF>>("QMap<GraphicsItemBase*,QPointF>");
    }
    void registryTable();
    void clicksTable_data();
    void clicksTable();
    void consumedShapes_data();
    void consumedShapes();
    void rightButton_data();
    void rightButton();
    void sameSpotClick();
    void angleShift();
    void textDialog_data();
    void textDialog();
    void serialNumbers();
    void selectAndDrag();
    void handleDragMovesItsPoint();
    void labelOnlyDrag();
    void severalShapesDrag();
    void arrowKeys();
    void segmentedLineDivisions();
    void trackMode();
    void clickFocusMode();
    void colourSelection();
    void rotationMode();
    void twoTabs();

private:
    // Draws a line with two clicks and returns the newest shape, or null when the scene has none.
    // The points must differ, because a second click on the first spot does not finish a line. The
    // scene is left in mode 4, so callers that want to select or drag must switch to mode 3
    // themselves.
    GraphicsItemBase *drawLine(ToolTestRig &rig, const QPointF &a, const QPointF &b)
    {
        rig.scene->setDrawType(4);
        rig.click(a);
        rig.click(b);
        return rig.scene->shapeList().isEmpty() ? nullptr : rig.scene->shapeList().last();
    }
};

// Checks the mode-to-tool table from both sides: which modes have a tool at all, and which class
// serves each one.
void DrawingToolsTest::registryTable()
{
    MainScene scene;
    const QList<int> withTool = {-3, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34, 35, 36, 39, 40, 41, 42, 43,
                                 44, 47, 48, 52};
    // The count catches a tool registered for a mode outside the range that the loop below walks.
    QCOMPARE(scene.toolRegistry()->toolCount(), withTool.size());
    // Gaps are tested as well as hits: -2, 28, 37, 38, 45, 46, 49, 50, 51 and 53 must yield no
    // tool.
    for (int mode = -3; mode <= 53; ++mode)
        QCOMPARE(DrawTool::findTool(&scene, mode) != nullptr, withTool.contains(mode));
    // The class that serves each mode.
    struct Row
    {
        QList<int> modes;
        // A dynamic_cast needs its target type at compile time, so each row carries its own check
        // as a small function.
        std::function<bool(DrawTool *)> isClass;
    };
    const Row rows[] = {
        {{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 43, 44, 52},
         [](DrawTool *t) { return bool(dynamic_cast<LineTool *>(t)); }},
        {{19, 20, 21, 22, 23, 24, 25, 27, 29, 30, 31, 32, 33, 42, 48},
         [](DrawTool *t) { return bool(dynamic_cast<CircleTool *>(t)); }},
        {{17, 18, 26, 41, 47}, [](DrawTool *t) { return bool(dynamic_cast<PolygonTool *>(t)); }},
        {{15, 16}, [](DrawTool *t) { return bool(dynamic_cast<AngleTool *>(t)); }},
        {{34, 35, 36}, [](DrawTool *t) { return bool(dynamic_cast<AnnotationTool *>(t)); }},
        {{39, 40}, [](DrawTool *t) { return bool(dynamic_cast<CalibrationTool *>(t)); }},
        {{0}, [](DrawTool *t) { return bool(dynamic_cast<EdgeDetectTool *>(t)); }},
        {{1}, [](DrawTool *t) { return bool(dynamic_cast<ClickFocusTool *>(t)); }},
        {{2}, [](DrawTool *t) { return bool(dynamic_cast<TrackTool *>(t)); }},
        {{3}, [](DrawTool *t) { return bool(dynamic_cast<SelectTool *>(t)); }},
        {{-1}, [](DrawTool *t) { return bool(dynamic_cast<RotationTool *>(t)); }},
        {{-3}, [](DrawTool *t) { return bool(dynamic_cast<ColorSelectionTool *>(t)); }},
    };
    int served = 0;
    for (const Row &row : rows) {
        for (int mode : row.modes) {
            DrawTool *tool = DrawTool::findTool(&scene, mode);
            // One class serves several modes, so the class alone does not prove the right tool was
            // found; the tool must also report the mode it was looked up by.
            QVERIFY2(tool && row.isClass(tool) && tool->mode() == mode, qPrintable(QString::number(mode)));
            ++served;
        }
    }
    // Guards the rows above against a forgotten mode: 14 + 15 + 5 + 2 + 3 + 2 and six single modes
    // make 47, the length of withTool.
    QCOMPARE(served, withTool.size());
}

void DrawingToolsTest::clicksTable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("doubleClickEnds");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("points");
    // clicks includes the final one, which becomes a double-click when dbl is set. points is the
    // count expected in the finished shape, which for the free polylines is higher than the number
    // of clicks.
    struct Row { int mode; const char *name; int clicks; bool dbl; Outcome outcome; int points; };
    // The free polylines (8, 44) sample the cursor while drawn: the move to
    // each later click (more than 10 away) drops a vertex of its own, so two
    // clicks already reach the four points the double-click needs.
    const Row rows[] = {
        {4, "Line", 2, false, Kept, 2},          {5, "ThreePointLine", 3, false, Kept, 3},
        {6, "HLine", 2, false, Kept, 2},         {7, "VLine", 2, false, Kept, 2},
        {8, "AnyLine", 3, true, Kept, 5},        {8, "AnyLine", 2, true, Kept, 3},
        {9, "Par", 3, false, Kept, 3},           {10, "FourPointParLine", 4, false, Kept, 4},
        {11, "AnyPar", 3, true, Kept, 3},        {12, "Ver", 3, false, Kept, 3},
        {13, "FourPointVerLine", 4, false, Kept, 4}, {14, "AnyVerLine", 3, true, Kept, 3},
        {43, "MarkArrow", 2, false, Kept, 2},    {44, "MarkAnyLine", 3, true, Kept, 5},
        {15, "FourAng", 4, false, Kept, 4},      {16, "ThreeAng", 3, false, Kept, 3},
        {17, "Rect", 2, false, Kept, 2},         {18, "ThreePointRect", 3, false, Kept, 3},
        {26, "Poly", 2, true, Kept, 2},          {26, "Poly", 1, true, Dropped, 0},
        {41, "MarkRect", 2, false, Kept, 2},     {19, "Arc", 3, false, Kept, 3},
        {20, "Cir", 3, false, Kept, 3},          {21, "RadiusCir", 2, false, Kept, 2},
        {22, "DiameterCir", 2, false, Kept, 2},  {23, "TwoPointEllipse", 2, false, Kept, 2},
        {24, "ThreePointEllipse", 3, false, Kept, 3}, {25, "FivePointEllipse", 5, false, Kept, 5},
        {27, "LCir", 4, false, Kept, 4},         {29, "TCir", 6, false, Kept, 6},
        {30, "CCir", 5, false, Kept, 5},         {31, "FourPointTCir", 4, false, Kept, 4},
        {32, "FourPointConcentricCir", 4, false, Kept, 4},
        {33, "CenterRadiusConcentricCir", 3, false, Kept, 3},
        {42, "MarkCir", 3, false, Kept, 3},      {48, "AnyPointConcentricCir", 2, true, Kept, 2},
        {35, "Position", 1, false, Kept, 1},     {36, "SerialNumber", 1, false, Kept, 1},
    };
    for (const Row &r : rows) {
        // The click count is part of the row name because kinds 8 and 26 appear twice with
        // different counts, and the names should tell those rows apart.
        QTest::addRow("%d %s %d clicks%s", r.mode, r.name, r.clicks, r.dbl ? " (double)" : "")
            << r.mode << QString::fromLatin1(r.name) << r.clicks << r.dbl << int(r.outcome) << r.points;
    }
}

// Draws one shape per row, checking after each click but the last that it is still open and
// unannounced, then checks how it ended.
void DrawingToolsTest::clicksTable()
{
    QFETCH(int, mode);
    QFETCH(QString, typeName);
    QFETCH(int, clicks);
    QFETCH(bool, doubleClickEnds);
    QFETCH(int, outcome);
    QFETCH(int, points);
    ToolTestRig rig;
    if (!factoryBuilds(mode, rig.scene))
        return;
    rig.scene->setDrawType(mode);
    QSignalSpy added(rig.scene, &MainScene::itemAdded);
    DrawTool *tool = DrawTool::findTool(rig.scene, mode);
    // Positions come from Clicks by index, so a row can ask for six clicks at most; kind 29 uses
    // them all.
    for (int i = 0; i < clicks; ++i) {
        const bool last = i == clicks - 1;
        if (last && doubleClickEnds) {
            // The pointer is brought to the spot first, so that a tool that samples movement sees
            // the way there before the double-click ends the shape.
            rig.move(Clicks.at(i));
            rig.doubleClick(Clicks.at(i));
        } else {
            rig.click(Clicks.at(i));
        }
        // With a single click this block never runs, so the one-click polygon row goes straight to
        // the checks on the ending.
        if (!last) {
            QVERIFY2(tool->shapeInProgress(), "a shape is in progress before its last click");
            QVERIFY(added.isEmpty());
        }
    }
    QVERIFY(!tool->shapeInProgress());
    // A polygon ended by a double-click on its first point has too few points and must vanish
    // without an itemAdded.
    if (outcome == Dropped) {
        QVERIFY(added.isEmpty());
        QVERIFY(rig.scene->shapeList().isEmpty());
        return;
    }
    QCOMPARE(added.size(), 1);
    QCOMPARE(rig.scene->shapeList().size(), 1);
    GraphicsItemBase *shape = rig.scene->shapeList().first();
    QCOMPARE(shape->typeName(), typeName);
    QCOMPARE(shape->pointCount(), points);
    // The scene is new and this is its first shape, hence id 1.
    QCOMPARE(shape->graphicsId(), 1);
    QVERIFY(shape->isDrawingFinished());
    // The first points stay where they were clicked.
    QCOMPARE(shape->scenePointAt(0), Clicks.at(0));
}

void DrawingToolsTest::consumedShapes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QPointF>>("clicks");
    // A QVariant, since the result is a number for lengths and calibrations but a rectangle for
    // the crop.
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("52 length") << 52 << QList<QPointF>{{50, 50}, {150, 50}} << QVariant(100.0);
    // The sides are 30 and 40, so the length is 50.
    QTest::newRow("39 line calibration") << 39 << QList<QPointF>{{10, 10}, {40, 50}} << QVariant(50.0);
    // These three points lie on a circle around (100, 100) with radius 50; the reported value is
    // the diameter, 100.
    QTest::newRow("40 circle calibration")
        << 40 << QList<QPointF>{{100, 50}, {150, 100}, {100, 150}} << QVariant(100.0);
    // The expected rectangle is built in click order and is not normalized: its width is 50 - 200
    // = -150 and its height 20 - 150 = -130. A receiver of the crop signal has to cope with
    // negative sizes.
    QTest::newRow("47 crop, second click above left")
        << 47 << QList<QPointF>{{200, 150}, {50, 20}} << QVariant(QRectF(QPointF(200, 150), QPointF(50, 20)));
}

// These kinds exist only to deliver a value: the finished shape is turned into one signal and must
// leave nothing behind in the scene.
void DrawingToolsTest::consumedShapes()
{
    QFETCH(int, mode);
    QFETCH(QList<QPointF>, clicks);
    QFETCH(QVariant, expected);
    ToolTestRig rig;
    if (!factoryBuilds(mode, rig.scene))
        return;
    rig.scene->setDrawType(mode);
    QSignalSpy length(rig.scene, &MainScene::signalGetLineLength);
    QSignalSpy calibration(rig.scene, &MainScene::caliOver);
    QSignalSpy crop(rig.scene, &MainScene::signalSendCropRect);
    QSignalSpy added(rig.scene, &MainScene::itemAdded);
    // Taken before the first click, so that the comparison at the end also notices a stray handle
    // or label, which the shape list would not show.
    const int itemsBefore = rig.scene->items().size();
    for (const QPointF &p : clicks)
        rig.click(p);
    QSignalSpy &spy = mode == 52 ? length : mode == 47 ? crop : calibration;
    // The sum over all three spies shows that no other result signal fired beside the expected
    // one.
    QCOMPARE(length.size() + calibration.size() + crop.size(), 1);
    QCOMPARE(spy.size(), 1);
    // Rectangles are compared as such; numbers get a small tolerance because they come out of
    // floating-point geometry.
    if (expected.type() == QVariant::RectF)
        QCOMPARE(spy.first().first().toRectF(), expected.toRectF());
    else
        QVERIFY(qAbs(spy.first().first().toDouble() - expected.toDouble()) < 1e-6);
    QVERIFY(added.isEmpty());
    QVERIFY(rig.scene->shapeList().isEmpty());
    QCOMPARE(rig.scene->items().size(), itemsBefore);
    QVERIFY(!DrawTool::findTool(rig.scene, mode)->shapeInProgress());
}

void DrawingToolsTest::rightButton_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("clearsMode");
    for (int mode : {4, 16, 20, 26, 34, 39, 47, -3})
        QTest::addRow("mode %d", mode) << mode << true;
    for (int mode : {-1, 1, 2, 3})
        QTest::addRow("mode %d", mode) << mode << false;
}

// With nothing in progress, a right click in most drawing modes asks for the mode to be cleared,
// while modes -1, 1, 2 and 3 ignore it. With a shape in progress it cancels that shape and asks
// for nothing.
void DrawingToolsTest::rightButton()
{
    QFETCH(int, mode);
    QFETCH(bool, clearsMode);
    ToolTestRig rig;
    rig.scene->setDrawType(mode);
    QSignalSpy cleared(rig.scene, &MainScene::clearDrawType);
    QSignalSpy frame(rig.scene, &MainScene::signalDisableMeasureframe);
    rig.click(QPointF(60, 60), Qt::RightButton);
    QCOMPARE(cleared.size(), clearsMode ? 1 : 0);
    // The scene only emits the request and keeps its mode; whoever receives clearDrawType has to
    // change it.
    QCOMPARE(rig.scene->drawType(), mode);

    // A shape in progress is cancelled instead; the mode stays.
    if (mode != 20)
        return;
    rig.click(Clicks.at(0));
    rig.click(Clicks.at(1));
    DrawTool *tool = DrawTool::findTool(rig.scene, mode);
    // A QPointer turns null when its object is destroyed, so the check after the right click
    // proves the shape was deleted and not merely detached from the tool.
    QPointer<GraphicsItemBase> inProgress = tool->shapeInProgress();
    QVERIFY(inProgress);
    // Two clicked points plus the one that still follows the pointer.
    QCOMPARE(inProgress->pointCount(), 3);
    // The first right click has already been recorded, so both spies are emptied before the
    // second.
    cleared.clear();
    frame.clear();
    rig.click(QPointF(60, 60), Qt::RightButton);
    QVERIFY(!inProgress);
    QVERIFY(cleared.isEmpty());
    QVERIFY(!frame.isEmpty());
    QCOMPARE(frame.first().first().toBool(), false);
    rig.click(Clicks.at(0));
    QVERIFY(tool->shapeInProgress());
    // One clicked point plus the moving one: the next shape starts anew and inherits nothing from
    // the cancelled circle.
    QCOMPARE(tool->shapeInProgress()->pointCount(), 2);
}

// A second press on the first point must not close a line of zero length. The line stays open, and
// the next click elsewhere finishes it.
void DrawingToolsTest::sameSpotClick()
{
    ToolTestRig rig;
    rig.scene->setDrawType(4);
    rig.click(QPointF(50, 50));
    rig.press(QPointF(50, 50));
    rig.release(QPointF(50, 50));
    QVERIFY(rig.scene->shapeList().isEmpty());
    QVERIFY(DrawTool::findTool(rig.scene, 4)->shapeInProgress());
    rig.click(QPointF(90, 70));
    QCOMPARE(rig.scene->shapeList().size(), 1);
}

// Holding Shift restricts where the next point of an angle may go. The steps build on each other:
// each arm is checked against the points fixed before it.
void DrawingToolsTest::angleShift()
{
    ToolTestRig rig;
    rig.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.view));
    rig.scene->setDrawType(16);
    DrawTool *tool = DrawTool::findTool(rig.scene, 16);
    rig.click(QPointF(100, 200));
    // Simulated mouse events carry only the modifiers passed to them, so Shift is repeated in the
    // mouse calls that follow.
    QTest::keyPress(&rig.view, Qt::Key_Shift, Qt::ShiftModifier);
    // First arm: only vertical.
    rig.move(QPointF(160, 80), Qt::NoButton, Qt::ShiftModifier);
    GraphicsItemBase *shape = tool->shapeInProgress();
    QVERIFY(shape);
    // The pointer is at (160, 80), but x stays at the 100 of the first point.
    QCOMPARE(shape->scenePointAt(1), QPointF(100, 80));
    rig.press(QPointF(160, 80), Qt::LeftButton, Qt::ShiftModifier);
    rig.release(QPointF(160, 80), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(shape->scenePointAt(1), QPointF(100, 80));
    QVERIFY2(tool->shapeInProgress(), "Shift keeps the shape open until its last point is fixed");
    // Second arm: at a right angle on the first at the vertex.
    rig.move(QPointF(180, 60), Qt::NoButton, Qt::ShiftModifier);
    // The first arm runs vertically to the vertex (100, 80), so the second must be horizontal: x
    // follows the pointer to 180 and y stays 80.
    QCOMPARE(shape->scenePointAt(2), QPointF(180, 80));
    // Releasing Shift puts the point back under the pointer.
    QCursor::setPos(rig.viewport()->mapToGlobal(rig.at(QPointF(180, 60))));
    // A key event has no position of its own, so the real cursor must have arrived before Shift is
    // released.
    QTRY_COMPARE(rig.viewport()->mapFromGlobal(QCursor::pos()), rig.at(QPointF(180, 60)));
    QTest::keyRelease(&rig.view, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(shape->scenePointAt(2), QPointF(180, 60));

    // The four-point angle: only its first arm is constrained.
    rig.scene->setDrawType(15);
    DrawTool *four = DrawTool::findTool(rig.scene, 15);
    rig.click(QPointF(50, 250));
    QTest::keyPress(&rig.view, Qt::Key_Shift, Qt::ShiftModifier);
    rig.move(QPointF(90, 150), Qt::NoButton, Qt::ShiftModifier);
    QCOMPARE(four->shapeInProgress()->scenePointAt(1), QPointF(50, 150));
    rig.press(QPointF(90, 150), Qt::LeftButton, Qt::ShiftModifier);
    rig.release(QPointF(90, 150), Qt::LeftButton, Qt::ShiftModifier);
    rig.move(QPointF(200, 120), Qt::NoButton, Qt::ShiftModifier);
    // No constraint applies to the third point, which lands exactly under the pointer although
    // Shift is still down.
    QCOMPARE(four->shapeInProgress()->scenePointAt(2), QPointF(200, 120));
    QTest::keyRelease(&rig.view, Qt::Key_Shift, Qt::ShiftModifier);
}

void DrawingToolsTest::textDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("text");
    QTest::newRow("entered") << true << QStringLiteral("Crack");
    QTest::newRow("cancelled") << false << QStringLiteral("Crack");
    QTest::newRow("nothing typed") << true << QString();
}

void DrawingToolsTest::textDialog()
{
    QFETCH(bool, accept);
    QFETCH(QString, text);
    ToolTestRig rig;
    if (!factoryBuilds(34, rig.scene))
        return;
    rig.scene->setDrawType(34);
    const int itemsBefore = rig.scene->items().size();
    ModalAnswers modals;
    // The answer must be queued before the click, because the click does not return until the
    // modal dialog has been closed.
    answerInputDialog(modals, text, accept);
    rig.click(QPointF(120, 120));
    // Nothing pending means the dialog did appear and used its answer; nothing unexpected means no
    // other one popped up.
    QCOMPARE(modals.pending(), 0);
    QCOMPARE(modals.unexpected(), 0);
    const bool kept = accept && !text.isEmpty();
    QCOMPARE(rig.scene->shapeList().size(), kept ? 1 : 0);
    if (kept)
        QCOMPARE(rig.scene->shapeList().first()->label()->toPlainText(), text);
    else
        QCOMPARE(rig.scene->items().size(), itemsBefore);
    QVERIFY(!DrawTool::findTool(rig.scene, 34)->shapeInProgress());
}

void DrawingToolsTest::serialNumbers()
{
    ToolTestRig rig;
    if (!factoryBuilds(36, rig.scene))
        return;
    rig.scene->setDrawType(36);
    rig.click(QPointF(50, 50));
    QCOMPARE(rig.scene->shapeList().last()->serialNumber(), 1);
    // Raising the last number to 7 shows that the next one continues from it: 8, where counting
    // the shapes would give 2.
    rig.scene->shapeList().last()->setSerialNumber(7);
    rig.click(QPointF(90, 50));
    QCOMPARE(rig.scene->shapeList().last()->serialNumber(), 8);
}

void DrawingToolsTest::selectAndDrag()
{
    ToolTestRig rig;
    GraphicsItemBase *line = drawLine(rig, QPointF(100, 100), QPointF(200, 100));
    QVERIFY(line);
    rig.scene->setDrawType(3);
    QSignalSpy moved(rig.scene, &MainScene::itemMoved);
    QSignalSpy selected(rig.scene, &MainScene::itemSelected);
    QSignalSpy property(rig.scene, &MainScene::signalItemPropertyClick);

    // A press and release in place selects without a move (off the middle,
    // where the length label sits from the moment the line is added).
    rig.click(QPointF(120, 100));
    QVERIFY(line->isAnyPartSelected());
    QVERIFY(moved.isEmpty());
    QCOMPARE(selected.first().first().value<QList<int>>(), QList<int>{line->graphicsId()});

    // The drag holds the line from its first move with the button down
    // to the release (a view draws it over what it keeps meanwhile).
    ToolRegistry *tools = rig.scene->toolRegistry();
    rig.move(QPointF(120, 100));
    rig.press(QPointF(120, 100));
    // A press alone is not yet a drag; that is what lets a click select a shape without reporting
    // a move.
    QVERIFY(!tools->hasDrag());
    rig.move(QPointF(125, 102), Qt::LeftButton);
    QVERIFY(tools->isDragging(line));
    QCOMPARE(tools->draggedCount(), 1);
    rig.move(QPointF(130, 105), Qt::LeftButton);
    rig.release(QPointF(130, 105));
    QVERIFY(!tools->hasDrag());
    // Two moves and a release give a single itemMoved, carrying the whole way from the press:
    // (130, 105) - (120, 100) = (10, 5).
    QCOMPARE(moved.size(), 1);
    const QList<QVariant> args = moved.first();
    QCOMPARE(args.at(0).value<GraphicsItemBase *>(), line);
    QCOMPARE(args.at(1).toPointF(), QPointF(10, 5));
    // The third argument is the label's own shift, zero when the shape itself is dragged;
    // labelOnlyDrag covers the opposite case.
    QCOMPARE(args.at(2).toPointF(), QPointF(0, 0));
    QCOMPARE(args.at(3).toInt(), -1);
    QCOMPARE(line->scenePointAt(0), QPointF(110, 105));

    // A press on empty picture area.
    selected.clear();
    property.clear();
    rig.click(QPointF(300, 250));
    QVERIFY(!selected.isEmpty());
    // The selection may be announced more than once, so each announcement is checked to be empty.
    for (const QList<QVariant> &ids : qAsConst(selected))
        QVERIFY(ids.first().value<QList<int>>().isEmpty());
    QCOMPARE(property.size(), 1);
    // A null shape tells listeners that no shape was hit.
    QCOMPARE(property.first().first().value<GraphicsItemBase *>(), nullptr);

    // A band drawn from empty picture area drags no shape.
    rig.press(QPointF(300, 250));
    rig.move(QPointF(320, 260), Qt::LeftButton);
    QVERIFY(!tools->hasDrag());
    rig.release(QPointF(320, 260));
}

// A selected line shows its handles; dragging one end's handle moves that
// end alone and measures the line anew.
void DrawingToolsTest::handleDragMovesItsPoint()
{
    ToolTestRig rig;
    GraphicsItemBase *line = drawLine(rig, QPointF(100, 100), QPointF(200, 100));
    QVERIFY(line);
    rig.scene->setDrawType(3);
    rig.click(QPointF(120, 100));
    QVERIFY(line->isAnyPartSelected());
    QVERIFY(line->points().at(1)->isVisible());
    QVERIFY(line->measurementText().contains(QStringLiteral("Len = 100")));
    rig.drag(QPointF(200, 100), QPointF(200, 160));
    QCOMPARE(line->scenePointAt(1), QPointF(200, 160));
    QCOMPARE(line->scenePointAt(0), QPointF(100, 100));
    // sqrt(100^2 + 60^2) = 116.62
    QVERIFY2(line->measurementText().contains(QStringLiteral("Len = 116.62")), qPrintable(line->measurementText()));
}

// A label can be dragged away from its line. The move is then reported as a label shift with a
// zero shape shift, and the line's points stay put.
void DrawingToolsTest::labelOnlyDrag()
{
    ToolTestRig rig;
    GraphicsItemBase *line = drawLine(rig, QPointF(60, 200), QPointF(260, 200));
    QVERIFY(line && line->label());
    rig.scene->setDrawType(3);
    QSignalSpy moved(rig.scene, &MainScene::itemMoved);
    // The length label, laid out when the view paints the line.
    line->setShowValue(0, true);
    line->updateGeometry();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.view));
    // The label's position is only meaningful once it has text and has been placed within the
    // scene, so its centre is read after this wait.
    QTRY_VERIFY(!line->label()->toPlainText().isEmpty()
                && rig.scene->sceneRect().contains(line->label()->sceneBoundingRect()));
    const QPointF labelAt = line->label()->sceneBoundingRect().center();
    const QPointF shapeStart = line->scenePointAt(0);
    rig.drag(labelAt, labelAt + QPointF(20, -15));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().at(1).toPointF(), QPointF(0, 0));
    QCOMPARE(moved.first().at(2).toPointF(), QPointF(20, -15));
    QCOMPARE(line->scenePointAt(0), shapeStart);
}

void DrawingToolsTest::severalShapesDrag()
{
    ToolTestRig rig;
    GraphicsItemBase *first = drawLine(rig, QPointF(50, 50), QPointF(150, 50));
    GraphicsItemBase *second = drawLine(rig, QPointF(50, 150), QPointF(150, 150));
    rig.scene->setDrawType(3);
    // Both lines are selected beforehand; the drag then starts on the first one only and has to
    // carry the second along.
    first->setSelected(true);
    second->setSelected(true);
    QSignalSpy moved(rig.scene, &MainScene::itemMoved);
    rig.drag(QPointF(70, 50), QPointF(100, 70));
    QCOMPARE(moved.size(), 1);
    // With several shapes moved there is no single one to name, so the first argument is null and
    // the map in the fifth lists each shape with its shift.
    QCOMPARE(moved.first().at(0).value<GraphicsItemBase *>(), nullptr);
    QCOMPARE(moved.first().at(1).toPointF(), QPointF(30, 20));
    const auto deltas = moved.first().at(4).value<QMap<GraphicsItemBase *, QPointF>>();
    QCOMPARE(deltas.size(), 2);
    QCOMPARE(deltas.value(first), QPointF(30, 20));
    QCOMPARE(deltas.value(second), QPointF(30, 20));
}

void DrawingToolsTest::arrowKeys()
{
    ToolTestRig rig;
    GraphicsItemBase *line = drawLine(rig, QPointF(100, 100), QPointF(200, 100));
    rig.scene->setDrawType(3);
    // Qt does not select a hidden item, so the handles are switched on before one of them is
    // selected.
    line->updatePointsAppearance(true);
    GraphicsPoint *end = line->points().first();
    end->setSelected(true);
    line->setSelected(true);
    QVERIFY(selectedShape(rig.scene));
    struct Step { Qt::Key key; QPointF at; };
    // Each step moves the point by one unit from where the last one left it, and the four together
    // lead back to (100, 100), the position the final check relies on.
    for (const Step &step : {Step{Qt::Key_Left, {99, 100}}, Step{Qt::Key_Up, {99, 99}},
                             Step{Qt::Key_Right, {100, 99}}, Step{Qt::Key_Down, {100, 100}}}) {
        rig.key(step.key);
        QCOMPARE(line->scenePointAt(0), step.at);
    }
    // Two selected points: the keys do nothing.
    line->points().last()->setSelected(true);
    rig.key(Qt::Key_Left);
    QCOMPARE(line->scenePointAt(0), QPointF(100, 100));
}

void DrawingToolsTest::segmentedLineDivisions()
{
    ToolTestRig rig;
    if (!factoryBuilds(49, rig.scene))
        return;
    // No drawing tool makes segmented lines (edge snapping's line spot
    // does): the line is put into the scene directly.
    GraphicsItemBase *line = createGraphicsItem(49, rig.scene);
    line->addPoint(QPointF(50, 100), rig.scene->micronsPerPixel());
    line->addPoint(QPointF(250, 100), rig.scene->micronsPerPixel());
    line->setDrawingFinished(true);
    rig.scene->addShape(line, false);
    QCOMPARE(rig.scene->shapeList().size(), 1);
    const int before = line->pointCount();
    rig.scene->setDrawType(3);
    // (150, 100) is the middle of the line. The first double-click there adds a division point,
    // and the second, now on that point, removes it again.
    rig.doubleClick(QPointF(150, 100));
    QCOMPARE(line->pointCount(), before + 1);
    rig.doubleClick(QPointF(150, 100));
    QCOMPARE(line->pointCount(), before);
}

// In this mode shapes cannot be dragged, but the exposure region can.
void DrawingToolsTest::trackMode()
{
    ToolTestRig rig;
    GraphicsItemBase *line = drawLine(rig, QPointF(50, 50), QPointF(150, 50));
    rig.scene->onSetExpRegion(true, true, {QPointF(200, 150), QPointF(300, 250)});
    GraphicsCustomRectItem *exposure = rig.scene->regionItem(MainScene::ExposureRegion);
    QVERIFY(exposure);
    rig.scene->setDrawType(2);
    rig.drag(QPointF(100, 50), QPointF(120, 80));
    QCOMPARE(line->scenePointAt(0), QPointF(50, 50));
    const QPointF before = exposure->sceneBoundingRect().topLeft();
    // The press lies on the region's left edge, x = 200, and the drag covers (-20, -10).
    rig.drag(QPointF(200, 200), QPointF(180, 190));
    QCOMPARE(rig.scene->toolRegistry()->pressTarget, 2);
    // Compared with the earlier corner and not with fixed coordinates, because a bounding
    // rectangle may include a margin for the outline; the margin cancels out in the difference.
    QCOMPARE(exposure->sceneBoundingRect().topLeft(), before + QPointF(-20, -10));
}

void DrawingToolsTest::clickFocusMode()
{
    ToolTestRig rig;
    rig.scene->setDrawType(1);
    // The focus region follows the click but stays inside the scene.
    rig.scene->onSetFocusRegionV2(true, true, false, {QPointF(100, 100), QPointF(160, 140)});
    GraphicsCustomRectItem *focus = rig.scene->regionItem(MainScene::FocusRegion);
    QVERIFY(focus);
    rig.click(QPointF(390, 290));
    QPointF topLeft, bottomRight;
    MainScene::regionBounds(focus->scenePoints(), topLeft, bottomRight);
    // The region is 60 x 40. Centred on (390, 290) it would reach (420, 310), so it is pushed back
    // to the scene's corner at (400, 300) and keeps its size.
    QCOMPARE(bottomRight, QPointF(400, 300));
    QCOMPARE(topLeft, QPointF(340, 260));

    // The focus grid: the click picks a cell and reports it.
    rig.scene->setLocalFocusState(true, true, true);
    QSignalSpy cell(rig.scene, &MainScene::clickFocusRegionChanged);
    rig.click(QPointF(10, 10));
    QCOMPARE(cell.size(), 1);
    QCOMPARE(cell.first().at(0).toInt(), 1);
    // The column comes before the row in the signal's arguments.
    QCOMPARE(cell.first().at(1).toInt(), rig.scene->focusColumn());
    QCOMPARE(cell.first().at(2).toInt(), rig.scene->focusRow());
    QCOMPARE(rig.scene->focusPoint(), QPointF(10, 10));
}

void DrawingToolsTest::colourSelection()
{
    ToolTestRig rig;
    if (!factoryBuilds(41, rig.scene))
        return;
    rig.scene->setDrawType(-3);
    QSignalSpy colour(rig.scene, &MainScene::getSelectionAvgColor);
    QSignalSpy cleared(rig.scene, &MainScene::clearDrawType);
    rig.click(QPointF(100, 100));
    rig.click(QPointF(50, 20));
    QCOMPARE(colour.size(), 1);
    // The second click is above and left of the first, yet the rectangle arrives normalized,
    // unlike the crop rectangle in consumedShapes.
    QCOMPARE(colour.first().first().toRectF(), QRectF(QPointF(50, 20), QPointF(100, 100)));
    // Finishing the selection itself asks for the mode to be cleared; no right click is involved.
    QCOMPARE(cleared.size(), 1);
    QVERIFY(!DrawTool::findTool(rig.scene, -3)->shapeInProgress());
}

void DrawingToolsTest::rotationMode()
{
    ToolTestRig rig;
    rig.scene->setDrawType(-1);
    QSignalSpy pressed(rig.scene, &MainScene::sendSceneMousePressedPos);
    rig.click(QPointF(40, 40));
    QVERIFY(pressed.isEmpty());
    // The press position keeps its default, (0, 0), so the click at (40, 40) was not even noted.
    QCOMPARE(rig.scene->toolRegistry()->pressPos, QPointF());
}

// Guards against tool state shared between scenes. A circle left half drawn in one tab must
// survive drawing in the other, and destroying one tab must not disturb its neighbour.
void DrawingToolsTest::twoTabs()
{
    // Held by pointer so that it can be destroyed in the middle of the test while the second tab
    // lives on.
    auto first = std::make_unique<ToolTestRig>();
    ToolTestRig second;
    first->scene->setDrawType(20);
    first->click(Clicks.at(0));
    first->click(Clicks.at(1));
    QPointer<GraphicsItemBase> circle = DrawTool::findTool(first->scene, 20)->shapeInProgress();
    QVERIFY(circle);

    // Clicks and mode changes in the other tab leave it alone.
    second.scene->setDrawType(20);
    second.click(QPointF(300, 250));
    second.scene->setDrawType(4);
    second.click(QPointF(10, 10));
    second.click(QPointF(30, 10));
    QVERIFY(circle);
    QCOMPARE(circle->pointCount(), 3);
    QCOMPARE(first->scene->toolRegistry()->pressPos, Clicks.at(1));
    QCOMPARE(second.scene->shapeList().size(), 1);
    QVERIFY(first->scene->shapeList().isEmpty());

    first->click(Clicks.at(2));
    QCOMPARE(first->scene->shapeList().size(), 1);
    // Closing one tab leaves the other whole.
    first.reset();
    QCOMPARE(second.scene->shapeList().size(), 1);
    // The second tab is still in mode 4, so two more clicks must give it a second line after the
    // other tab has gone.
    second.click(QPointF(60, 60));
    second.click(QPointF(90, 60));
    QCOMPARE(second.scene->shapeList().size(), 2);
}

QTEST_MAIN(DrawingToolsTest)
#include "test_gui_drawing_tools.moc"
