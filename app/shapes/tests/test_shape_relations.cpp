// The parallel, perpendicular and angle kinds drawn as the tools draw them:
// constrained points while drawing and on drags, the values in their labels
// (worked out by hand), and degenerate points that must not reach a label,
// the outline or the JSON form as NaN.
#include "ShapeTestHelpers.h"

#include "shapes/GraphicsLineItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include <cmath>

using namespace ShapeTest;

namespace {

using Points = QList<QPointF>;

} // namespace

// Each test slot runs once per row of its _data table, with a new scene each time. The language
// and the UnitConverter are shared by all of them.
class ShapeRelationsTest : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts are English, so this has to succeed first; if it fails, Qt Test runs no
    // test function.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void drawing_data();
    void drawing();
    void dragKeepsRelation_data();
    void dragKeepsRelation();
    void valuesInUnits_data();
    void valuesInUnits();
    void degeneratePoints_data();
    void degeneratePoints();
};

void ShapeRelationsTest::drawing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    // The positions the points must end up at. They differ from the clicks where the kind
    // constrains a point: the parallel's third click at (120, 130) becomes (150, 130), above the
    // middle of the base.
    QTest::addColumn<Points>("placed");
    QTest::addColumn<QString>("english");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    const QString deg = QString(QChar(0x00B0));
    // The third point of the parallel line is centred on the parallel.
    QTest::newRow("parallel") << 9 << Points{P(100, 100), P(200, 100), P(120, 130)}
                              << Points{P(100, 100), P(200, 100), P(150, 130)}
                              << "[1] Len = 100.00pix\n[1] Dis = 30.00pix";
    // The fourth point slides on the parallel through the third.
    QTest::newRow("four-point parallel") << 10 << Points{P(100, 100), P(200, 100), P(120, 150), P(180, 170)}
                                         << Points{P(100, 100), P(200, 100), P(120, 150), P(180, 150)}
                                         << "[1] Dis = 50.00pix";
    // Third point straight above the first: the parallel is still defined.
    QTest::newRow("four-point parallel above p0") << 10 << Points{P(100, 100), P(200, 100), P(100, 150), P(180, 170)}
                                                  << Points{P(100, 100), P(200, 100), P(100, 150), P(180, 150)}
                                                  << "[1] Dis = 50.00pix";
    // The foot (250, 100) lies past the base's end at 200. The distance is measured to the
    // extended base, so it is still 40.
    QTest::newRow("perpendicular") << 12 << Points{P(100, 100), P(200, 100), P(250, 140)}
                                   << Points{P(100, 100), P(200, 100), P(250, 140)}
                                   << "[1] Len = 100.00pix\n[1] Dis = 40.00pix";
    // The fourth point slides on the perpendicular through the third.
    QTest::newRow("four-point perpendicular") << 13 << Points{P(100, 100), P(200, 100), P(130, 110), P(170, 180)}
                                              << Points{P(100, 100), P(200, 100), P(130, 110), P(130, 180)}
                                              << "[1] Len1 = 100.00pix\n[1] Len2 = 70.00pix";
    // The lines run from the first point to the second and from the third to the fourth: one to
    // the right, one down, 90 degrees apart.
    QTest::newRow("four-point angle 90") << 15 << Points{P(100, 100), P(200, 100), P(100, 100), P(100, 200)}
                                         << Points{P(100, 100), P(200, 100), P(100, 100), P(100, 200)}
                                         << "[1] Angle = 90.00" + deg;
    QTest::newRow("four-point angle reversed arm") << 15 << Points{P(100, 100), P(200, 100), P(100, 200), P(100, 100)}
                                                   << Points{P(100, 100), P(200, 100), P(100, 200), P(100, 100)}
                                                   << "[1] Angle = 90.00" + deg;
    // The second line runs back along the first. The direction of the lines counts, so the result
    // is 180 and not 0.
    QTest::newRow("four-point angle 180") << 15 << Points{P(100, 100), P(200, 100), P(200, 100), P(100, 100)}
                                          << Points{P(100, 100), P(200, 100), P(200, 100), P(100, 100)}
                                          << "[1] Angle = 180.00" + deg;
    // The second line goes 86.60 to the right and 50 up, so its length is 100 and its angle to the
    // horizontal base is 30 degrees. The two lines do not have to meet.
    QTest::newRow("four-point angle 30") << 15 << Points{P(100, 300), P(200, 300), P(300, 300), P(300 + std::sqrt(3.0) * 50, 250)}
                                         << Points{P(100, 300), P(200, 300), P(300, 300), P(300 + std::sqrt(3.0) * 50, 250)}
                                         << "[1] Angle = 30.00" + deg;
    // The second point is the vertex, with arms to the first and the third.
    QTest::newRow("three-point angle 90") << 16 << Points{P(200, 100), P(100, 100), P(100, 200)}
                                          << Points{P(200, 100), P(100, 100), P(100, 200)}
                                          << "[1] Angle = 90.00" + deg;
    // The second arm goes 50 left and 50 down from the vertex, which is 45 degrees past the right
    // angle.
    QTest::newRow("three-point angle 135") << 16 << Points{P(200, 100), P(100, 100), P(50, 150)}
                                           << Points{P(200, 100), P(100, 100), P(50, 150)}
                                           << "[1] Angle = 135.00" + deg;
    // Both arms point to the right and differ in length alone, so the angle is 0.
    QTest::newRow("three-point angle 0") << 16 << Points{P(200, 100), P(100, 100), P(150, 100)}
                                         << Points{P(200, 100), P(100, 100), P(150, 100)}
                                         << "[1] Angle = 0.00" + deg;
}

void ShapeRelationsTest::drawing()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(Points, placed);
    QFETCH(QString, english);
    MainScene scene;
    prepareScene(scene);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}});
    GraphicsItemBase *shape = draw(scene, kind, clicks);
    // These kinds are complete once they have their number of points, so draw is enough and no
    // finishing double click is needed.
    QVERIFY(shape->isComplete());
    for (int i = 0; i < placed.size(); ++i)
        QCOMPARE(shape->scenePointAt(i), placed.at(i));
    QCOMPARE(shape->measurementText(), english);
    // The outline holds every line the kind measures with.
    const QRectF box = shape->boundingRect();
    // The bounding rectangle is in the shape's own coordinates, so the scene point is mapped
    // before the test.
    QVERIFY(box.contains(shape->mapFromScene(placed.last())));
}

void ShapeRelationsTest::dragKeepsRelation_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    QTest::addColumn<int>("point");
    QTest::addColumn<QPointF>("dragTo");
    QTest::addColumn<Points>("after");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // The fourth click is placed at (180, 150), so the drags start with the lines at y = 100 and y
    // = 150.
    const Points par{P(100, 100), P(200, 100), P(120, 150), P(180, 170)};
    // Each point slides on the parallel to the other line through its partner.
    QTest::newRow("parallel p0") << 10 << par << 0 << P(50, 130)
                                 << Points{P(50, 100), P(200, 100), P(120, 150), P(180, 150)};
    // The y of 120 is dropped: the point keeps the height of its partner and takes x = 190.
    QTest::newRow("parallel p1") << 10 << par << 1 << P(190, 120)
                                 << Points{P(100, 100), P(190, 100), P(120, 150), P(180, 150)};
    QTest::newRow("parallel p2") << 10 << par << 2 << P(110, 140)
                                 << Points{P(100, 100), P(200, 100), P(110, 150), P(180, 150)};
    // The drag goes far above the base, but just x = 300 is used. The other three points stay
    // where they were.
    QTest::newRow("parallel p3") << 10 << par << 3 << P(300, 10)
                                 << Points{P(100, 100), P(200, 100), P(120, 150), P(300, 150)};
    // The fourth click is placed at (130, 180), straight below the third, so the second line
    // stands at x = 130.
    const Points ver{P(100, 100), P(200, 100), P(130, 110), P(170, 180)};
    // The base and the second line stay at right angles.
    QTest::newRow("perpendicular p0") << 13 << ver << 0 << P(90, 130)
                                      << Points{P(90, 100), P(200, 100), P(130, 110), P(130, 180)};
    QTest::newRow("perpendicular p2") << 13 << ver << 2 << P(150, 140)
                                      << Points{P(100, 100), P(200, 100), P(130, 140), P(130, 180)};
    // The point may pass its partner at y = 110 and cross the base at y = 100: y = 50 is kept, and
    // x stays at 130.
    QTest::newRow("perpendicular p3") << 13 << ver << 3 << P(160, 50)
                                      << Points{P(100, 100), P(200, 100), P(130, 110), P(130, 50)};
    // The parallel line re-centres its third point on the parallel.
    QTest::newRow("parallel line p1") << 9 << Points{P(100, 100), P(200, 100), P(120, 130)} << 1 << P(300, 100)
                                      << Points{P(100, 100), P(300, 100), P(200, 130)};
}

void ShapeRelationsTest::dragKeepsRelation()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(int, point);
    QFETCH(QPointF, dragTo);
    QFETCH(Points, after);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = draw(scene, kind, clicks);
    shape->points().at(point)->setPos(shape->mapFromScene(dragTo));
    // All points are compared, since a drag can move others too. In the last row the base grows to
    // x = 300, its middle moves from 150 to 200, and the third point follows at the same distance
    // of 30.
    for (int i = 0; i < after.size(); ++i)
        QCOMPARE(shape->scenePointAt(i), after.at(i));
}

void ShapeRelationsTest::valuesInUnits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    // The unit index: in these rows 1 gives pixels, 5 micrometres and 6 millimetres.
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("valueKind");
    QTest::addColumn<QString>("value");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // 2 um per pixel over a scale ratio of 4: 0.5 um per pixel.
    const Points par{P(100, 100), P(300, 100), P(150, 180)};
    // The third point is 80 pixels from the base, and 80 * 0.5 = 40 micrometres.
    QTest::newRow("parallel um") << 9 << par << 5 << int(MeasureDistance) << "40.000";
    // The base is 200 pixels long: 200 * 0.5 = 100 micrometres, or 0.1 mm.
    QTest::newRow("parallel mm length") << 9 << par << 6 << int(MeasureLength) << "0.100";
    // In pixels neither the calibration nor the scale ratio is applied, so the 80 stays as it is.
    QTest::newRow("parallel pixels") << 9 << par << 1 << int(MeasureDistance) << "80.000";
    const Points ver{P(100, 100), P(200, 100), P(130, 110), P(170, 300)};
    // Two lengths are returned, joined by a comma: the base, 100 * 0.5 = 50, and the second line
    // from y = 110 to 300, 190 * 0.5 = 95.
    QTest::newRow("perpendicular um") << 13 << ver << 5 << int(MeasureLength) << "50.000,95.000";
    // Angles stay in degrees whatever the unit.
    QTest::newRow("angle in mm") << 16 << Points{P(200, 100), P(100, 100), P(100, 200)} << 6 << int(MeasureAngle)
                                 << "90.000";
}

void ShapeRelationsTest::valuesInUnits()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(int, unit);
    QFETCH(int, valueKind);
    QFETCH(QString, value);
    UnitConverter::instance()->setCalibrationUnit(QString(QChar(0x03BC)) + QStringLiteral("m"));
    MainScene scene;
    prepareScene(scene);
    // The calibration and the scale ratio are set before the shape is drawn; the unit is changed
    // afterwards, and valueText has to follow it without a call to remeasure.
    scene.setMicronsPerPixel(2.0);
    scene.setScaleRatio(4.0);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 3}});
    GraphicsItemBase *shape = draw(scene, kind, clicks);
    shape->setUnitIndex(unit);
    QCOMPARE(shape->valueText(valueKind), value);
    // The converter outlives this test, so the pixel unit is put back for whatever runs next.
    UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
}

void ShapeRelationsTest::degeneratePoints_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    // The index of the point that is later moved to (300, 120), so that the shape can be measured.
    QTest::addColumn<int>("repair");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // Bases without length: no foot, no direction.
    QTest::newRow("parallel line") << 9 << Points{P(100, 100), P(100, 100), P(150, 140)} << 1;
    QTest::newRow("four-point parallel") << 10 << Points{P(100, 100), P(100, 100), P(150, 140), P(170, 160)} << 3;
    // The base is sound here and the second line has no length. Its last point then slides along
    // the parallel, so of the move to (300, 120) the x counts.
    QTest::newRow("four-point parallel, second line") << 10 << Points{P(100, 100), P(200, 100), P(150, 140), P(150, 140)} << 3;
    QTest::newRow("perpendicular") << 12 << Points{P(100, 100), P(100, 100), P(150, 140)} << 1;
    QTest::newRow("four-point perpendicular") << 13 << Points{P(100, 100), P(100, 100), P(150, 140), P(170, 160)} << 1;
    QTest::newRow("four-point angle") << 15 << Points{P(100, 100), P(100, 100), P(150, 140), P(150, 140)} << 1;
    // All three points coincide, so neither arm has a direction. Moving the vertex gives both arms
    // a length at once.
    QTest::newRow("three-point angle") << 16 << Points{P(100, 100), P(100, 100), P(100, 100)} << 1;
}

void ShapeRelationsTest::degeneratePoints()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(int, repair);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = draw(scene, kind, clicks);
    // No pixel is read from this image, so it is not filled; it just gives the drawing code
    // something to paint on.
    QImage image(1000, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    scene.render(&painter);
    QString why;
    QVERIFY2(allFinite(shape, why), qPrintable(why));
    // Moving a point so that the lines are defined brings finite values.
    shape->points().at(repair)->setPos(shape->mapFromScene(QPointF(300, 120)));
    // The shape is painted again after the move, so the drawing code runs on the defined lines as
    // well.
    scene.render(&painter);
    QVERIFY(!shape->measurementText().isEmpty());
    QVERIFY(!shape->measurementText().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

// Q_OBJECT is used in a class defined in this source file, so the moc file has to be included
// after the class.
QTEST_MAIN(ShapeRelationsTest)
#include "test_shape_relations.moc"
