// Polylines, segmented lines and the multi-line kinds: the kinds' table
// (open kinds, finish tips, insert and remove), free-hand sampling, the
// line constraint, segment labels and their summary, the parallels and
// perpendiculars with their distances, bases without length, extra label
// offsets through JSON, and repaints that announce nothing.
#include "ShapeTestHelpers.h"

#include "shapes/GraphicsAnyLineItem.h"
#include "shapes/GraphicsAnyParItem.h"
#include "shapes/GraphicsAnyVerLineItem.h"
#include "shapes/GraphicsSegmentedLineItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>

using namespace ShapeTest;

namespace {

using Points = QList<QPointF>;

// The line tool's double click on an open kind: the point that followed the
// cursor goes, the shape is finished and handed to the scene.
GraphicsItemBase *drawOpen(MainScene &scene, int kind, const Points &clicks)
{
    // draw leaves one point more than there were clicks, because the first press places two points
    // and the last one follows the cursor. After removeLastPoint the count equals the number of
    // clicks: three clicks give four points, then three.
    GraphicsItemBase *shape = draw(scene, kind, clicks, false);
    // The pending tip is shared by the whole kind, so finishing one shape here also ends it for
    // later shapes of that kind in this process.
    shape->clearFinishTipPending();
    shape->removeLastPoint();
    shape->updatePointsAppearance(false);
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    scene.addShape(shape, false);
    return shape;
}

// The image takes the size of the scene rectangle, so one scene unit is one pixel and nothing is
// scaled. The black fill gives drawn lines a known background when a test reads single pixels.
QImage render(MainScene &scene)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, image.rect(), scene.sceneRect());
    return image;
}

// Both coordinates must be finite; a NaN or an infinity in either one fails the check.
bool finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}


} // namespace

// Each slot with a matching _data slot runs once per row of that table, and each run builds its
// own MainScene. What outlives a run is the state shared in the process: the loaded language, the
// UnitConverter and the finish tips of the kinds.
class ShapePolylinesTest : public QObject
{
    Q_OBJECT

private slots:
    // The tests compare whole English texts such as "Len" and "Dis", so the language has to be
    // loaded before the first of them. When this check fails, Qt Test runs none of the test
    // functions.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void openKinds_data();
    // Qt Test calls the slots in the order they are declared. This one expects tips that are still
    // pending, so it has to stay ahead of the slots that call drawOpen, which clears them.
    void openKinds();
    void constrainToLine_data();
    void constrainToLine();
    void freehandSampling_data();
    void freehandSampling();
    void polylineLengthAndArea();
    void segmentedDrawing_data();
    void segmentedDrawing();
    void segmentedSummaryInMillimetres();
    void segmentedInsertAndRemove();
    void segmentedDragKeepsPointsOnTheLine_data();
    void segmentedDragKeepsPointsOnTheLine();
    void multiLineDistances_data();
    void multiLineDistances();
    void perpendicularGuideOutsideTheBase();
    void degenerateGeometry_data();
    void degenerateGeometry();
    void extraLabelOffsetsRoundTrip_data();
    void extraLabelOffsetsRoundTrip();
    void repaintDoesNotAnnounce();
};

void ShapePolylinesTest::openKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("arc");
    QTest::addColumn<bool>("finishTip");
    QTest::addColumn<bool>("inserts");
    // The string literals become QString, matching the column's type. In these six rows a kind has
    // either a finish tip or insertable points, not both.
    QTest::newRow("polyline") << 8 << "AnyLine" << true << true << false;
    QTest::newRow("multi-parallel") << 11 << "AnyPar" << false << true << false;
    QTest::newRow("multi-perpendicular") << 14 << "AnyVerLine" << false << true << false;
    QTest::newRow("segmented") << 49 << "SegmentedLine" << false << false << true;
    QTest::newRow("vertical segmented") << 50 << "SegmentedVLine" << false << false << true;
    QTest::newRow("horizontal segmented") << 51 << "SegmentedHLine" << false << false << true;
}

void ShapePolylinesTest::openKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(bool, arc);
    QFETCH(bool, finishTip);
    QFETCH(bool, inserts);
    MainScene scene;
    prepareScene(scene);
    // Inserted points take the kind's point shape; crosses can be hit.
    scene.setDrawProperty({{DrawProperty::LinePointShape, 2}});
    // The pointer is declared after the scene, so the shape is destroyed first, while the scene it
    // was created with still exists.
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(kind, &scene));
    QVERIFY(shape);
    QCOMPARE(shape->typeName(), name);
    // All the kinds return the same type() value, so a qgraphicsitem_cast could not tell them
    // apart. The kind is recognised by isType and typeName instead.
    QCOMPARE(shape->type(), int(QGraphicsItem::UserType + 1));
    QCOMPARE(bool(dynamic_cast<GraphicsArcItem *>(shape.get())), arc);
    QCOMPARE(bool(dynamic_cast<GraphicsLineItem *>(shape.get())), !arc);
    // The range runs from negative numbers through all the kinds of the table, so a shape that
    // also answered to a neighbour's number, such as 49 for 50, would be caught.
    for (int other = -3; other <= 53; ++other)
        QCOMPARE(shape->isType(other), other == kind);
    QVERIFY(!shape->isMarker());
    QVERIFY(shape->label());
    // A shape built from known points (a document's) is not being drawn:
    // no tip, and the tip stays pending for the first one drawn.
    removeFlashItem();
    std::unique_ptr<GraphicsItemBase> built(createGraphicsItem(kind, &scene));
    built->buildFromScenePoints({QPointF(40, 40), QPointF(80, 40), QPointF(80, 90)}, 1.0);
    // Known points are taken as they are: three go in and three come out, without the extra point
    // that a first press adds for the cursor.
    QCOMPARE(built->pointCount(), 3);
    QVERIFY(!currentFinishTip());
    // Never complete by count; the first click gives two points.
    shape->addPoint(QPointF(100, 100), 1.0);
    QCOMPARE(bool(currentFinishTip()), finishTip);
    removeFlashItem();
    // Both points come from the one press: the pressed point and the one that follows the cursor.
    // The next line moves the second one as a mouse move would.
    QCOMPARE(shape->pointCount(), 2);
    shape->setPointScenePos(1, QPointF(300, 100));
    for (int i = 0; i < 6; ++i)
        shape->addPoint(QPointF(310 + 10 * i, 100), 1.0);
    // Eight points now exist, two from the first press and six from the loop, and the shape still
    // waits for more. An open kind ends by a call from outside, as in drawOpen.
    QVERIFY(!shape->isComplete());
    // The class-wide finish tip: pending until one shape of the kind clears it.
    QCOMPARE(shape->isFinishTipPending(), finishTip);
    // Showing the tip did not use it up, since it was still pending after seven presses. This call
    // is what ends it.
    shape->clearFinishTipPending();
    // A second object shows that the cleared flag belongs to the kind and not to the one shape it
    // was cleared on.
    std::unique_ptr<GraphicsItemBase> next(createGraphicsItem(kind, &scene));
    QVERIFY(!next->isFinishTipPending());
    // Only the segmented kinds take points on a double click.
    next->addPoint(QPointF(100, 100), 1.0);
    next->setPointScenePos(1, QPointF(300, 100));
    // The position is halfway between the two points, exactly on the line, so a refusal comes from
    // the kind and not from a missed hit.
    QCOMPARE(next->insertPointAt(QPointF(200, 100)), inserts);
    // For the segmented kinds this hits the point inserted just above. There are three points
    // then, so one can go without falling below the minimum of two.
    QCOMPARE(next->removePointAt(QPointF(200, 100)), inserts);
}

void ShapePolylinesTest::constrainToLine_data()
{
    // The line runs from a to b. Without clamp the result lies at b or beyond it, seen from a;
    // with clamp it lies between a and b.
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<bool>("clamp");
    QTest::addColumn<QPointF>("expected");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // The x of p is kept and y is read off the line: 150 at slope 0.5 gives 75. This is not the
    // nearest point on the line, which would be (120, 60).
    QTest::newRow("shallow, moves along x") << P(0, 0) << P(100, 50) << P(150, 0) << false << P(150, 75);
    // Here y is kept, because the line rises more than it runs: y = 150 at slope 2 gives x = 75.
    QTest::newRow("steep, moves along y") << P(0, 0) << P(50, 100) << P(0, 150) << false << P(75, 150);
    // x = 50 lies before the end at 100, so the result stops at b. The next row has x = 170, which
    // is past the end and is kept.
    QTest::newRow("not back past the end") << P(0, 0) << P(100, 0) << P(50, 30) << false << P(100, 0);
    QTest::newRow("beyond the end") << P(0, 0) << P(100, 0) << P(170, -30) << false << P(170, 0);
    // The end is b, not the larger coordinate. This line runs to the left, so x = 50 lies before
    // its end at 0 and the result is held there.
    QTest::newRow("reversed line") << P(100, 0) << P(0, 0) << P(50, 30) << false << P(0, 0);
    QTest::newRow("clamped between") << P(0, 0) << P(100, 0) << P(150, 30) << true << P(100, 0);
    QTest::newRow("clamped inside") << P(0, 0) << P(100, 0) << P(40, 30) << true << P(40, 0);
    // A vertical line has no slope in x, so a calculation by x would divide by zero; the position
    // has to come from y.
    QTest::newRow("vertical") << P(0, 0) << P(0, 100) << P(30, 50) << false << P(0, 100);
    QTest::newRow("vertical, upwards") << P(0, 100) << P(0, 0) << P(30, 50) << false << P(0, 0);
    QTest::newRow("vertical, clamped") << P(0, 0) << P(0, 100) << P(30, 50) << true << P(0, 50);
    // Two equal ends give no direction to follow. Without clamp the point is free and stays at p;
    // with clamp the one spot is all that lies between the ends.
    QTest::newRow("coincident ends") << P(5, 5) << P(5, 5) << P(9, 9) << false << P(9, 9);
    QTest::newRow("coincident ends, clamped") << P(5, 5) << P(5, 5) << P(9, 9) << true << P(5, 5);
}

void ShapePolylinesTest::constrainToLine()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, p);
    QFETCH(bool, clamp);
    QFETCH(QPointF, expected);
    // The function is static, so the rule is tested without a scene or a shape. QPointF comparison
    // tolerates rounding in the last digits.
    QCOMPARE(GraphicsSegmentedLineItem::constrainToLine(a, b, p, clamp), expected);
}

void ShapePolylinesTest::freehandSampling_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<Points>("moves");
    QTest::addColumn<Points>("expected");
    // In the first row the move to 5 is too near to the remembered origin and is not kept. The
    // move to 12 is kept, and 20 is just 8 further, so it appears as the point under the cursor.
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // The sample memory starts at the origin.
    QTest::newRow("polyline from the origin") << 8 << P(0, 0) << Points{P(5, 0), P(12, 0), P(20, 0)}
                                              << Points{P(0, 0), P(12, 0), P(20, 0)};
    Points steps;
    // The moves go one pixel at a time from 301 to 326, so the spacing of the kept points comes
    // from the sampling and not from the input.
    for (int x = 301; x <= 326; ++x)
        steps << P(x, 300);
    // The first move samples at once; then every 11 pixels (10 is not enough).
    const Points sampled{P(300, 300), P(301, 300), P(312, 300), P(323, 300), P(326, 300)};
    // The first move is about 425 pixels from the remembered origin and is kept at once. 312 and
    // 323 follow at steps of 11; the next would be 334, so 326 is just the cursor's last position.
    QTest::newRow("marker polyline") << 44 << P(300, 300) << steps << sampled;
    QTest::newRow("polyline, same steps") << 8 << P(300, 300) << steps << sampled;
}

void ShapePolylinesTest::freehandSampling()
{
    QFETCH(int, kind);
    QFETCH(QPointF, press);
    QFETCH(Points, moves);
    QFETCH(Points, expected);
    MainScene scene;
    prepareScene(scene);
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(kind, &scene));
    shape->addPoint(press, scene.micronsPerPixel());
    // The point count is read again for each move, because a move that is sampled adds a point and
    // the index has to grow with it.
    for (const QPointF &move : moves)
        shape->setPointPos(shape->pointCount(), move);
    QCOMPARE(shape->scenePoints(), expected);
    // The free-hand kinds have smaller handles.
    QCOMPARE(shape->points().at(0)->halfSize(), 5.0);
}

void ShapePolylinesTest::polylineLengthAndArea()
{
    MainScene scene;
    prepareScene(scene);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}});
    // Kind 8 is the polyline; the static_cast to GraphicsAnyLineItem further down is valid for
    // this kind alone among those tested here.
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(8, &scene));
    shape->addPoint(QPointF(100, 100), 1.0);
    shape->setPointScenePos(1, QPointF(200, 100));
    shape->addPoint(QPointF(200, 200), 1.0);
    // The three points form a right triangle with two sides of 100. The open length is 100 + 100 =
    // 200, while the area counts the closed triangle: 100 * 100 / 2 = 5000.
    QCOMPARE(shape->valueText(MeasureLength), QStringLiteral("200.00"));
    QCOMPARE(shape->valueText(MeasureArea), QStringLiteral("5000.00"));
    shape->setStackedClosingLength(true);
    // The option adds the closing side, 100 times the square root of 2, or 141.42, to the 200
    // above. The area was closed before, so it does not change.
    QCOMPARE(shape->valueText(MeasureLength), QStringLiteral("341.42"));
    QCOMPARE(shape->valueText(MeasureArea), QStringLiteral("5000.00"));
    // The outline is closed either way; the measured path only with the option.
    auto *polyline = static_cast<GraphicsAnyLineItem *>(shape.get());
    QCOMPARE(polyline->measuredPath().length(), polyline->buildPath().length());
    shape->setStackedClosingLength(false);
    QVERIFY(polyline->measuredPath().length() < polyline->buildPath().length());
}

void ShapePolylinesTest::segmentedDrawing_data()
{
    // Each row lists three clicks and four expected points. The last one repeats because the point
    // under the cursor has not been removed yet.
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    QTest::addColumn<Points>("expected");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // A later press only extends the line beyond its last point.
    QTest::newRow("press behind the end") << 49 << Points{P(100, 100), P(200, 100), P(150, 130)}
                                          << Points{P(100, 100), P(200, 100), P(200, 100), P(200, 100)};
    // The first two clicks fix a slope of 0.5. The third click at (300, 160) keeps its x and takes
    // y = 200 from the line.
    QTest::newRow("slanted") << 49 << Points{P(100, 100), P(200, 150), P(300, 160)}
                             << Points{P(100, 100), P(200, 150), P(300, 200), P(300, 200)};
    // The second click already loses its own y: (200, 140) becomes (200, 100), so the direction is
    // fixed by the kind and not by the first two clicks.
    QTest::newRow("horizontal keeps y") << 51 << Points{P(100, 100), P(200, 140), P(300, 120)}
                                        << Points{P(100, 100), P(200, 100), P(300, 100), P(300, 100)};
    QTest::newRow("vertical keeps x") << 50 << Points{P(100, 100), P(140, 200), P(120, 300)}
                                      << Points{P(100, 100), P(100, 200), P(100, 300), P(100, 300)};
}

void ShapePolylinesTest::segmentedDrawing()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(Points, expected);
    MainScene scene;
    prepareScene(scene);
    // The shape comes from draw alone, without the double click steps of drawOpen, so the point
    // under the cursor is still part of it.
    GraphicsItemBase *shape = draw(scene, kind, clicks);
    QCOMPARE(shape->scenePoints(), expected);
    // One extra label per segment, the main label stays empty.
    QCOMPARE(shape->extraLabels().size(), shape->pointCount() - 1);
    // The main label exists but holds no text; the segment values are found in the extra labels.
    QVERIFY(shape->label()->toPlainText().isEmpty());
    // Its values stay shown whatever is asked.
    shape->setShowValue(MeasureLength, false);
    QVERIFY(shape->isValueShown(MeasureLength));
    QVERIFY(!shape->extraLabels().at(0)->toPlainText().isEmpty());
}

void ShapePolylinesTest::segmentedSummaryInMillimetres()
{
    // The unit name uses the Greek letter mu, U+03BC. The micro sign U+00B5 looks the same but
    // would make a different string.
    UnitConverter::instance()->setCalibrationUnit(QString(QChar(0x03BC)) + QStringLiteral("m"));
    MainScene scene;
    prepareScene(scene);
    scene.setMicronsPerPixel(50.0);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}});
    // 247 and 140 pixels at 50 micrometres each.
    GraphicsItemBase *shape = drawOpen(scene, 49, {QPointF(100, 100), QPointF(347, 100), QPointF(487, 100)});
    // The number and the unit both appear in the summary, as "[3]" and "mm", so they are set
    // before remeasure builds the texts.
    shape->setGraphicNumber(3);
    shape->setUnitIndex(6);
    shape->remeasure();
    QCOMPARE(shape->pointCount(), 3);
    // 247 * 50 = 12350 micrometres, or 12.35 mm, and 140 * 50 = 7000, or 7 mm. The summary drops
    // the trailing zeros that the segment's label keeps as "7.00".
    QCOMPARE(shape->measurementText(), QStringLiteral("[3] Len = 12.35mm, 7mm"));
    // With two segments present, valueText returns the first one's value, without a unit.
    QCOMPARE(shape->valueText(MeasureLength), QStringLiteral("12.35"));
    // A lying line writes each segment's value on lines of its own.
    QVERIFY2(shape->extraLabels().at(1)->toPlainText().endsWith(QStringLiteral("\n = \n7.00\nmm")),
             qPrintable(shape->extraLabels().at(1)->toPlainText()));
    // The converter is one object for the whole process. Later tests expect "pix" in their texts,
    // so the unit has to go back before they run.
    UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
}

void ShapePolylinesTest::segmentedInsertAndRemove()
{
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = drawOpen(scene, 51, {QPointF(100, 100), QPointF(300, 100)});
    QCOMPARE(shape->pointCount(), 2);
    QCOMPARE(shape->extraLabels().size(), 1);
    // The spies are created after the drawing, so the points placed by drawOpen are not in their
    // counts.
    QSignalSpy added(shape, &GraphicsItemBase::pointAdded);
    QSignalSpy removed(shape, &GraphicsItemBase::pointRemoved);
    // A horizontal line takes points up to 5 above or below it.
    QVERIFY(!shape->insertPointAt(QPointF(150, 106)));
    // This position is on the line's height but past its end at 300. A double click splits an
    // existing segment and does not lengthen the line.
    QVERIFY(!shape->insertPointAt(QPointF(350, 100)));
    // 104 is 4 below the line and is accepted, while 106 above was 6 away and was refused. The new
    // point is put on the line itself, at y = 100.
    QVERIFY(shape->insertPointAt(QPointF(150, 104)));
    QCOMPARE(added.count(), 1);
    // The signal carries the index that the new point has after the insertion.
    QCOMPARE(added.at(0).at(0).toInt(), 1);
    QCOMPARE(shape->scenePoints(), (Points{QPointF(100, 100), QPointF(150, 100), QPointF(300, 100)}));
    QCOMPARE(shape->extraLabels().size(), 2);
    // The new segment's label takes the index of the inserted point and is highlighted.
    QVERIFY(shape->extraLabels().at(1)->isHighlighted());
    // The inserted point is dragged like the others: it stays between its
    // neighbours.
    shape->points().at(1)->setPos(shape->mapFromScene(QPointF(400, 130)));
    // The drag to x = 400 stops at the right neighbour, x = 300, and the y of 130 is dropped.
    QCOMPARE(shape->scenePointAt(1), QPointF(300, 100));
    shape->points().at(1)->setPos(shape->mapFromScene(QPointF(200, 90)));
    QCOMPARE(shape->scenePointAt(1), QPointF(200, 100));
    // Removing point 0 removes the label of the first segment.
    GraphicsText *second = shape->extraLabels().at(1);
    // No point lies near this position, so nothing is removed and the signal count below stays at
    // one.
    QVERIFY(!shape->removePointAt(QPointF(250, 150)));
    QVERIFY(shape->removePointAt(QPointF(100, 100)));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toInt(), 0);
    // The comparison is by pointer: the surviving label must be the same object as before, not a
    // new one with equal text.
    QCOMPARE(shape->extraLabels(), QList<GraphicsText *>{second});
    QCOMPARE(shape->scenePoints(), (Points{QPointF(200, 100), QPointF(300, 100)}));
    // Never below two points.
    QVERIFY(!shape->removePointAt(QPointF(200, 100)));
    QCOMPARE(shape->pointCount(), 2);
}

void ShapePolylinesTest::segmentedDragKeepsPointsOnTheLine_data()
{
    // The index refers to four points at x = 100, 200, 300 and 400, all at y = 100. In each row
    // the y of the drag is dropped.
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("expected");
    // The ends slide outwards only, the inner point stays between.
    QTest::newRow("first outwards") << 0 << QPointF(50, 90) << QPointF(50, 100);
    // The drag to x = 250 would pass the second point, so the first one stops there, at 200.
    // constrainToLine without clamp gives the same when the neighbour is its end b.
    QTest::newRow("first inwards") << 0 << QPointF(250, 90) << QPointF(200, 100);
    QTest::newRow("last outwards") << 3 << QPointF(450, 120) << QPointF(450, 100);
    QTest::newRow("last inwards") << 3 << QPointF(150, 120) << QPointF(300, 100);
    QTest::newRow("inner") << 1 << QPointF(250, 130) << QPointF(250, 100);
    // An inner point is held on both sides: x = 500 passes the last point, so the result is that
    // point's 400.
    QTest::newRow("inner, past its neighbour") << 2 << QPointF(500, 80) << QPointF(400, 100);
}

void ShapePolylinesTest::segmentedDragKeepsPointsOnTheLine()
{
    QFETCH(int, index);
    QFETCH(QPointF, to);
    QFETCH(QPointF, expected);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape =
        drawOpen(scene, 49, {QPointF(100, 100), QPointF(200, 100), QPointF(300, 100), QPointF(400, 100)});
    QCOMPARE(shape->pointCount(), 4);
    // Each row moves its point by 50 or 100 pixels, which changes at least one segment, so an
    // unchanged text after the drag means that it was not rebuilt.
    const QString before = shape->measurementText();
    // A handle's position is in the shape's own coordinates, so the scene position has to be
    // mapped first. Setting it directly stands for a drag with the mouse.
    shape->points().at(index)->setPos(shape->mapFromScene(to));
    QCOMPARE(shape->scenePointAt(index), expected);
    // Labels and summary follow the moved point.
    QVERIFY(shape->measurementText() != before);
}

void ShapePolylinesTest::multiLineDistances_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("cumulative");
    QTest::addColumn<QList<QLineF>>("lines");
    QTest::addColumn<QString>("summary");
    using Lines = QList<QLineF>;
    // Each parallel has the base's length of 100 and is centred on its click: (130, 140) gives x
    // from 80 to 180, and (170, 200) gives 120 to 220.
    const Lines parallels{QLineF(100, 100, 200, 100), QLineF(80, 140, 180, 140), QLineF(120, 200, 220, 200)};
    // The lines lie at y = 100, 140 and 200. Each distance is taken from the line before, 40 and
    // 60; in cumulative mode it is taken from the base, 40 and 100.
    QTest::newRow("parallels") << 11 << false << parallels << "[2] Dis = 40pix, 60pix";
    QTest::newRow("parallels, cumulative") << 11 << true << parallels << "[2] Dis = 40pix, 100pix";
    // Each line runs from the click to its foot on the base, so the order of its ends matters in
    // the comparison.
    const Lines perpendiculars{QLineF(100, 100, 200, 100), QLineF(130, 140, 130, 100), QLineF(170, 200, 170, 100)};
    // Perpendiculars all start at the base, so their distances, 40 and 100, are measured from it
    // in either mode.
    QTest::newRow("perpendiculars") << 14 << false << perpendiculars << "[2] Dis = 40pix, 100pix";
    QTest::newRow("perpendiculars, cumulative flag ignored") << 14 << true << perpendiculars
                                                             << "[2] Dis = 40pix, 100pix";
}

void ShapePolylinesTest::multiLineDistances()
{
    QFETCH(int, kind);
    QFETCH(bool, cumulative);
    QFETCH(QList<QLineF>, lines);
    QFETCH(QString, summary);
    MainScene scene;
    prepareScene(scene);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2},
                           {DrawProperty::AnyParLineShowDistance, true},
                           {DrawProperty::AnyVerLineShowDistance, true}});
    GraphicsItemBase *shape =
        drawOpen(scene, kind, {QPointF(100, 100), QPointF(200, 100), QPointF(130, 140), QPointF(170, 200)});
    shape->setGraphicNumber(2);
    shape->setCumulativeMode(cumulative);
    render(scene);
    // The cast serves both kinds, so the class behind kind 14 has to stay derived from
    // GraphicsAnyParItem.
    auto *multi = static_cast<GraphicsAnyParItem *>(shape);
    QCOMPARE(multi->lines(), lines);
    QCOMPARE(shape->extraLabels().size(), 2);
    const QStringList text = shape->measurementText().split(QLatin1Char('\n'));
    // The length stands on the first line and the distances on the second. The length keeps its
    // decimals, "100.00pix", while the distances lose theirs, "40pix".
    QCOMPARE(text, (QStringList{QStringLiteral("[2] Len = 100.00pix"), summary}));
    // One record for the base, one per distance, with the English lines.
    const QList<GraphicsAnyParItem::LabelRecord> records = multi->labelRecords();
    QCOMPARE(records.size(), 3);
    // The first distance is 40 in all four rows, so one fixed text fits them. The record ends with
    // a line break that the label's plain text does not have.
    QCOMPARE(records.at(1).text, QStringLiteral("[2] Dis = 40.00pix\n"));
    QCOMPARE(shape->extraLabels().at(0)->toPlainText(), QStringLiteral("[2] Dis = 40.00pix"));
    // Each distance label sits at its distance line's centre.
    QCOMPARE(shape->extraLabels().at(0)->pos(), multi->distanceLines().at(0).center());
}

void ShapePolylinesTest::perpendicularGuideOutsideTheBase()
{
    // A foot beyond the base's end is reached by a dashed guide from that end
    // when the auxiliary-line flag is on, and by nothing when it is off.
    for (bool auxiliary : {true, false}) {
        MainScene scene;
        prepareScene(scene, 400, 300);
        scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}});
        // The foot of (250, 140) is at (250, 100), 50 pixels past the base's end at 200, so the
        // gap between them is where the guide belongs.
        GraphicsItemBase *shape = drawOpen(scene, 14, {QPointF(100, 100), QPointF(200, 100), QPointF(250, 140)});
        shape->setLineColor(QColor(Qt::green));
        shape->setShowAuxiliaryLine(auxiliary);
        // The scene is painted at one pixel per unit, so scene positions serve as pixel positions
        // below.
        const QImage image = render(scene);
        int lit = 0;
        // The scan leaves out 5 pixels at each end, so that neither the end of the base nor the
        // perpendicular at x = 250 is counted as guide.
        for (int x = 205; x <= 245; ++x)
            lit += image.pixelColor(x, 100) == QColor(Qt::green) ? 1 : 0;
        // A dashed line lights just a part of the 41 pixels, so more than 5 is enough. With the
        // flag off, a single green pixel is a failure.
        QVERIFY2(auxiliary ? lit > 5 : lit == 0, qPrintable(QString::number(lit)));
        // The perpendicular itself is drawn either way.
        QCOMPARE(image.pixelColor(250, 120), QColor(Qt::green));
    }
}

void ShapePolylinesTest::degenerateGeometry_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    // The index of the point that is moved to (300, 100) in the second half of the test, to give
    // the shape a length.
    QTest::addColumn<int>("repair");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // A base without length has no feet.
    QTest::newRow("multi-parallel") << 11 << Points{P(100, 100), P(100, 100), P(130, 140), P(170, 200)} << 1;
    QTest::newRow("multi-perpendicular") << 14 << Points{P(100, 100), P(100, 100), P(130, 140), P(170, 200)} << 1;
    // With the others on one spot there is no direction to hold the last point, so it can be moved
    // freely.
    QTest::newRow("segmented on one spot") << 49 << Points{P(100, 100), P(100, 100), P(100, 100)} << 2;
    QTest::newRow("polyline on one spot") << 8 << Points{P(100, 100), P(100, 100), P(100, 100)} << 1;
}

void ShapePolylinesTest::degenerateGeometry()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(int, repair);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = drawOpen(scene, kind, clicks);
    // Painting runs the drawing code on the shape without length as well; the image is not looked
    // at.
    render(scene);
    QStringList texts{shape->measurementText(), shape->valueText(MeasureDistance), shape->valueText(MeasureLength)};
    for (GraphicsText *label : shape->extraLabels())
        texts << label->toPlainText();
    for (const QString &text : texts) {
        QVERIFY2(!text.contains(QStringLiteral("nan"), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("inf"), Qt::CaseInsensitive), qPrintable(text));
    }
    QVERIFY(finitePath(shape->buildPath()));
    QVERIFY(finitePath(shape->shape()));
    const QRectF box = shape->boundingRect();
    QVERIFY(finite(box.topLeft()) && finite(box.bottomRight()));
    for (const QPointF &p : shape->scenePoints())
        QVERIFY(finite(p));
    const QJsonObject object = shape->toJson(1.0);
    // JSON has no form for NaN or infinity, and Qt writes them as null. Such a value would come
    // back changed and make the two objects differ.
    QCOMPARE(QJsonDocument::fromJson(QJsonDocument(object).toJson()).object(), object);
    // Once the base has a length the values appear.
    shape->points().at(repair)->setPos(shape->mapFromScene(QPointF(300, 100)));
    render(scene);
    QVERIFY(!shape->measurementText().isEmpty());
    QVERIFY(!shape->measurementText().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    // The other two kinds in the table measure no distances, so their summary has no such part.
    if (kind == 11 || kind == 14)
        QVERIFY(shape->measurementText().contains(QStringLiteral("Dis = ")));
}

void ShapePolylinesTest::extraLabelOffsetsRoundTrip_data()
{
    QTest::addColumn<int>("kind");
    // Four clicks give four points. The multi-line kinds use two for the base and one for each
    // distance, so two labels; the segmented kinds have three segments.
    QTest::addColumn<int>("labels");
    QTest::newRow("multi-parallel") << 11 << 2;
    QTest::newRow("multi-perpendicular") << 14 << 2;
    QTest::newRow("segmented") << 49 << 3;
    QTest::newRow("vertical segmented") << 50 << 3;
    QTest::newRow("horizontal segmented") << 51 << 3;
}

void ShapePolylinesTest::extraLabelOffsetsRoundTrip()
{
    QFETCH(int, kind);
    QFETCH(int, labels);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape =
        drawOpen(scene, kind, {QPointF(100, 100), QPointF(200, 110), QPointF(230, 160), QPointF(260, 210)});
    QCOMPARE(shape->extraLabels().size(), labels);
    // Each label gets an offset of its own, (1, 0), (2, -2) and (3, -4), so labels that were
    // swapped or shifted on loading would be noticed.
    for (int i = 0; i < labels; ++i)
        shape->extraLabels().at(i)->setOffset(QPointF(i + 1, -2 * i));
    const QJsonObject object = shape->toJson(2.0);
    // The array holds one entry more than there are extra labels, for the main label.
    QCOMPARE(object.value("textOffsets").toArray().size(), labels + 1);
    std::unique_ptr<GraphicsItemBase> copy(createGraphicsItem(kind, &scene));
    // The factor has to be the same as in toJson, or the points would not return to their scene
    // positions.
    copy->fromJson(object, 2.0);
    QCOMPARE(copy->scenePoints(), shape->scenePoints());
    QCOMPARE(copy->extraLabels().size(), labels);
    for (int i = 0; i < labels; ++i)
        QCOMPARE(copy->extraLabels().at(i)->offset(), QPointF(i + 1, -2 * i));
    // Writing the copy again must give the same object, which also covers the fields that are not
    // compared one by one above.
    QCOMPARE(copy->toJson(2.0), object);
}

void ShapePolylinesTest::repaintDoesNotAnnounce()
{
    MainScene scene;
    prepareScene(scene);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}});
    drawOpen(scene, 8, {QPointF(10, 10), QPointF(100, 10), QPointF(100, 100)});
    drawOpen(scene, 11, {QPointF(200, 100), QPointF(300, 100), QPointF(230, 140), QPointF(250, 180)});
    // The point at x = 550 has its foot past the base's end at 500, so with the flag set the
    // dashed guide is painted too.
    GraphicsItemBase *ver = drawOpen(scene, 14, {QPointF(400, 100), QPointF(500, 100), QPointF(550, 140)});
    ver->setShowAuxiliaryLine(true);
    drawOpen(scene, 49, {QPointF(100, 300), QPointF(200, 300), QPointF(300, 300)});
    drawOpen(scene, 50, {QPointF(600, 300), QPointF(600, 400), QPointF(600, 450)});
    drawOpen(scene, 51, {QPointF(700, 300), QPointF(800, 300), QPointF(900, 300)});
    render(scene);
    // The spy starts after the first painting, so what the first one may announce is not counted.
    // The three that follow change nothing and must stay silent.
    QSignalSpy updates(&scene, &MainScene::itemUpdate);
    for (int i = 0; i < 3; ++i)
        render(scene);
    QCOMPARE(updates.count(), 0);
}

// The test class is defined in this source file and uses Q_OBJECT, so its moc file has to be
// included after it.
QTEST_MAIN(ShapePolylinesTest)
#include "test_shape_polylines.moc"
