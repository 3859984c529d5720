// Ellipses, rectangles and polygons drawn as the tools draw them: placed
// points, the English label text (values worked out by hand), the third
// point of the three-point kinds while drawing and on drags, the five-point
// fit accepted and rejected, the outline, degenerate points that must not
// reach a label or the JSON form as NaN, and repaints that announce nothing.
#include "ShapeTestHelpers.h"

#include "shapes/GraphicsFivePointEllipseItem.h"
#include "shapes/GraphicsRectItem.h"

#include <QJsonDocument>
#include <QPainter>

#include <cmath>

using namespace ShapeTest;

namespace {

using Points = QList<QPointF>;
// Superscript two, which ends the area line of the expected labels. Building it from its code
// point keeps the text independent of the source file's encoding.
const QString Sq = QString(QChar(0x00B2));

// Takes the parameter t in radians along the ellipse, not the polar angle seen from the centre. t
// = 0 is one end of the major axis: (300 + 80 cos 30°, 200 + 80 sin 30°) = (369.28, 240).
QPointF onEllipse(double t)
{
    // Centre (300, 200), semi-axes 80 and 40, major axis at 30 degrees.
    const double phi = 30 * 3.141592653589793 / 180;
    // First the point in the ellipse's own axes; the return line then turns it by phi and shifts
    // it to the centre.
    const double x = 80 * std::cos(t), y = 40 * std::sin(t);
    return QPointF(300 + x * std::cos(phi) - y * std::sin(phi), 200 + x * std::sin(phi) + y * std::cos(phi));
}

// Five distinct points fix one conic, so a correct fit must give back the full axes 160 and 80
// whatever the spacing. The parameters are uneven, so no result can lean on symmetry.
const Points FivePoints{onEllipse(0), onEllipse(1), onEllipse(2), onEllipse(3.5), onEllipse(5)};

// Approximates the distance from p to the path by taking the nearest of 2001 sample points. The
// result can only be too large, by at most about half a sample step: the longest outline tested
// here is some 341 long, so a step is about 0.17, well below the 0.5 the caller allows.
double distanceToPath(const QPainterPath &path, const QPointF &p)
{
    // Larger than any distance within the scenes used here, so the first sample replaces it.
    double best = 1e9;
    // The upper bound is inclusive so that both ends of the path, 0 and 1, are sampled.
    for (int i = 0; i <= 2000; ++i)
        best = std::min(best, QLineF(path.pointAtPercent(i / 2000.0), p).length());
    return best;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot once per row of its
// _data partner. Each test builds its own MainScene, but the translation, the unit converter and
// the finish-tip flags outlive a scene. That is why valuesInUnits puts the unit back, and
// openKindsAndFinishTip, which clears flags, stands last.
class ShapeEllipsesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The expected labels are English, and if this check fails Qt Test
    // runs none of the test functions, rather than reporting each label as a mismatch.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void drawing_data();
    void drawing();
    void outlineTouchesSides_data();
    void outlineTouchesSides();
    void thirdPointStaysPerpendicular_data();
    void thirdPointStaysPerpendicular();
    void fivePointFit_data();
    void fivePointFit();
    void fivePointEllipseEmptiesWhenAPointLeaves();
    void valuesInUnits();
    void cropRectangleLook();
    void centreMarks();
    void paintRectangleAndEllipse();
    void degeneratePoints_data();
    void degeneratePoints();
    void openKindsAndFinishTip();
};

void ShapeEllipsesTest::drawing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    // Expected scene positions after drawing. An empty list skips the position check, since the
    // test loops over this list and not over the clicks.
    QTest::addColumn<Points>("placed");
    QTest::addColumn<QString>("english");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // The real diameters 10.7 and 4.2: area pi 10.7 4.2 / 4; perimeter by
    // Ramanujan's second approximation, pi (a + b) (1 + 3h / (10 + sqrt(4 - 3h))),
    // h = (a - b)^2 / (a + b)^2.
    QTest::newRow("two-point ellipse") << 23 << Points{P(100, 100), P(110.7, 95.8)} << Points{}
                                       << "[1] D1 = 10.70pix\n[1] D2 = 4.20pix\n[1] CLen = 24.53pix\n[1] Area = 35.30pix"
                                              + Sq + "\n[1] Eccentricity = 0.92";
    // First side vertical: 60 long, the third point slides onto the
    // perpendicular through p1 at its distance 50.
    QTest::newRow("three-point ellipse") << 24 << Points{P(100, 100), P(100, 160), P(150, 170)}
                                         << Points{P(100, 100), P(100, 160), P(150, 160)}
                                         << "[1] D1 = 60.00pix\n[1] D2 = 50.00pix\n[1] CLen = 173.14pix\n[1] Area = "
                                                "2356.19pix"
                                                + Sq + "\n[1] Eccentricity = 0.55";
    // Full axis lengths 160 and 80, not truncated.
    QTest::newRow("five-point ellipse") << 25 << FivePoints << FivePoints
                                        << "[1] D1 = 160.00pix\n[1] D2 = 80.00pix\n[1] CLen = 387.54pix\n[1] Area = "
                                               "10053.10pix"
                                               + Sq + "\n[1] Eccentricity = 0.87";
    // Clicked from the lower right to the upper left: width and height must still come out
    // positive, |110 - 130| = 20 and |110 - 140| = 30, while the points keep their click order.
    QTest::newRow("rectangle") << 17 << Points{P(130, 140), P(110, 110)} << Points{P(130, 140), P(110, 110)}
                               << "[1] Wid = 20.00pix\n[1] Hei = 30.00pix\n[1] CLen = 100.00pix\n[1] Area = 600.00pix"
                                      + Sq + "\n[1] Center = (120.00, 125.00)";
    // The third click counts only by its distance from the line of the first side: (14, 6) is 6
    // away from y = 0, so the point lands at p1 + (0, 6) = (10, 6). The centre is halfway between
    // p0 and p2.
    QTest::newRow("three-point rectangle") << 18 << Points{P(0, 0), P(10, 0), P(14, 6)}
                                           << Points{P(0, 0), P(10, 0), P(10, 6)}
                                           << "[1] Wid = 10.00pix\n[1] Hei = 6.00pix\n[1] CLen = 32.00pix\n[1] Area = "
                                                  "60.00pix"
                                                  + Sq + "\n[1] Center = (5.00, 3.00)";
    // Closing edge included; the last line has no line break.
    QTest::newRow("polygon") << 26 << Points{P(100, 100), P(110, 100), P(110, 110)}
                             << Points{P(100, 100), P(110, 100), P(110, 110)}
                             << "[1] CLen = 34.14pix\n[1] Area = 50.00pix" + Sq;
    // With two points the closing edge runs back over the only side, so the perimeter is 5 + 5 =
    // 10 and the area zero.
    QTest::newRow("polygon of two points") << 26 << Points{P(100, 100), P(105, 100)}
                                           << Points{P(100, 100), P(105, 100)}
                                           << "[1] CLen = 10.00pix\n[1] Area = 0.00pix" + Sq;
}

// Draws each row's shape through the helper, then compares the points, the complete label text and
// the extent of the finished item.
void ShapeEllipsesTest::drawing()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(Points, placed);
    QFETCH(QString, english);
    MainScene scene;
    prepareScene(scene);
    // The expected texts carry two decimals, so the precision is set here and not left to a
    // default.
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}});
    GraphicsItemBase *shape = drawFinished(scene, kind, clicks);
    // A finished shape holds exactly the clicked points; a leftover open point, as exists while
    // drawing, would show up here.
    QCOMPARE(shape->pointCount(), clicks.size());
    for (int i = 0; i < placed.size(); ++i)
        QCOMPARE(shape->scenePointAt(i), placed.at(i));
    // Compares the whole string, so the order of the lines, the units and the line breaks count as
    // well as the numbers.
    QCOMPARE(shape->measurementText(), english);
    QVERIFY(!shape->buildPath().isEmpty());
    // Point positions are in the shape's own coordinates, as is boundingRect(). Qt repaints only
    // inside that rectangle, so a point outside it would leave traces when moved.
    for (int i = 0; i < shape->pointCount(); ++i)
        QVERIFY(shape->boundingRect().contains(shape->points().at(i)->pos()));
}

// Rows give scene points that the outline must pass within 0.5 of, and points it must keep more
// than 5 away from. The second list catches an outline drawn as the enclosing rectangle instead of
// the curve.
void ShapeEllipsesTest::outlineTouchesSides_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    QTest::addColumn<Points>("onOutline");
    QTest::addColumn<Points>("offOutline");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // The ellipses touch the middle of each side of their rectangle and
    // stay away from its corners.
    QTest::newRow("two-point ellipse") << 23 << Points{P(200, 100), P(100, 160)}
                                       << Points{P(150, 100), P(150, 160), P(100, 130), P(200, 130)}
                                       << Points{P(100, 100), P(200, 160)};
    // A first side at 45 degrees: the ellipse turns with it.
    QTest::newRow("three-point ellipse, turned") << 24 << Points{P(100, 100), P(160, 160), P(130, 190)}
                                                 << Points{P(130, 130), P(145, 175), P(100, 160), P(85, 115)}
                                                 << Points{P(160, 160), P(100, 100)};
    // The third click slides to (150, 160), so the ellipse fills the rectangle from (100, 100) to
    // (150, 160) and touches its side middles around the centre (125, 130).
    QTest::newRow("three-point ellipse, vertical side") << 24 << Points{P(100, 100), P(100, 160), P(150, 170)}
                                                        << Points{P(100, 130), P(150, 130), P(125, 100), P(125, 160)}
                                                        << Points{P(100, 100), P(150, 160)};
    // Here the third click is already perpendicular to the first side. The fourth corner is
    // derived as p0 + p2 - p1 = (100 + 130 - 160, 100 + 190 - 160) = (70, 130); (115, 145) is the
    // centre, which the outline must not cross.
    QTest::newRow("three-point rectangle") << 18 << Points{P(100, 100), P(160, 160), P(130, 190)}
                                           << Points{P(100, 100), P(160, 160), P(130, 190), P(70, 130)}
                                           << Points{P(115, 145)};
    // (150, 150) lies on the edge from the last point back to the first, which no click draws.
    // (100, 200) would be on the outline only if the polygon were drawn as a rectangle.
    QTest::newRow("polygon closes") << 26 << Points{P(100, 100), P(200, 100), P(200, 200)}
                                    << Points{P(150, 150), P(200, 150)} << Points{P(100, 200)};
}

void ShapeEllipsesTest::outlineTouchesSides()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(Points, onOutline);
    QFETCH(Points, offOutline);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = drawFinished(scene, kind, clicks);
    // buildPath() works in item coordinates while the rows are in scene coordinates, so the path
    // is mapped before measuring.
    const QPainterPath path = shape->mapToScene(shape->buildPath());
    for (const QPointF &p : onOutline)
        QVERIFY2(distanceToPath(path, p) < 0.5, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPointF &p : offOutline)
        QVERIFY2(distanceToPath(path, p) > 5, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
}

// Each row drags one point of the same starting shape, (100, 100), (200, 100), (200, 106), and
// lists where all three points must end up.
void ShapeEllipsesTest::thirdPointStaysPerpendicular_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("point");
    QTest::addColumn<QPointF>("dragTo");
    // The third point is put back on the perpendicular through p1, at the distance its present
    // position has from the new first side. With p1 at (100, 120) that side is the line x = 100,
    // from which (200, 106) is 100 away, so it ends at (200, 120).
    QTest::addColumn<Points>("after");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // Both kinds follow the same rule for the third point, so they share the expected positions;
    // the name prefix keeps the row tags distinct.
    for (int kind : {18, 24}) {
        const QByteArray name = kind == 18 ? "rectangle" : "ellipse";
        // Turning the first side takes the third point along at its distance.
        QTest::newRow(name + ", p1 turned") << kind << 1 << P(100, 120) << Points{P(100, 100), P(100, 120), P(200, 120)};
        // p0 slides along the line of the first side, so the direction and the distance 6 stay the
        // same and p2 does not move.
        QTest::newRow(name + ", p0 moved") << kind << 0 << P(120, 100) << Points{P(120, 100), P(200, 100), P(200, 106)};
        // The third point itself only changes its distance.
        QTest::newRow(name + ", p2 dragged") << kind << 2 << P(150, 140) << Points{P(100, 100), P(200, 100), P(200, 140)};
    }
}

void ShapeEllipsesTest::thirdPointStaysPerpendicular()
{
    QFETCH(int, kind);
    QFETCH(int, point);
    QFETCH(QPointF, dragTo);
    QFETCH(Points, after);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = drawFinished(scene, kind, {QPointF(100, 100), QPointF(200, 100), QPointF(230, 106)});
    // The click at (230, 106) is 6 away from the line y = 100, so the point already sits on the
    // perpendicular through p1 before any drag.
    QCOMPARE(shape->scenePointAt(2), QPointF(200, 106));
    // Created after drawing, so that only the signals caused by the drag are counted.
    QSignalSpy moved(shape, &GraphicsItemBase::signalItemMove);
    // setPos() takes the coordinates of the parent shape, hence the mapping from the scene.
    shape->points().at(point)->setPos(shape->mapFromScene(dragTo));
    for (int i = 0; i < after.size(); ++i)
        QCOMPARE(shape->scenePointAt(i), after.at(i));
    // Correcting the third point moves a second point, or the dragged one once more, yet the drag
    // as a whole must be announced once.
    QCOMPARE(moved.count(), 1);
}

// Rows for the fit on its own, without a scene: inputs that fix an ellipse, and inputs that are
// degenerate or lie on another kind of conic.
void ShapeEllipsesTest::fivePointFit_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("on one ellipse") << FivePoints << true;
    // Centre (100, 100), radius 50, the last point at 45 degrees. Both axes are equal here, the
    // limiting case of major >= minor.
    QTest::newRow("circle") << Points{QPointF(150, 100), QPointF(100, 150), QPointF(50, 100), QPointF(100, 50),
                                      QPointF(100 + 50 / std::sqrt(2.0), 100 + 50 / std::sqrt(2.0))}
                            << true;
    // Five points fix a conic: one point inside the others' hull leaves no
    // ellipse through all five.
    Points off = FivePoints;
    // The exact centre of the ellipse that the other four points lie on.
    off[3] = QPointF(300, 200);
    QTest::newRow("one point inside") << off << false;
    // A second inner point away from the centre, so that the rejection does not hang on the
    // symmetric position alone.
    off[3] = QPointF(330, 190);
    QTest::newRow("one point off-centre inside") << off << false;
    // Points on one line leave the conic degenerate and undetermined, so the fit has to refuse
    // instead of dividing by a vanishing determinant.
    QTest::newRow("collinear") << Points{QPointF(0, 0), QPointF(10, 0), QPointF(20, 0), QPointF(30, 0), QPointF(40, 0)}
                               << false;
    QTest::newRow("coincident") << Points{QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)}
                                << false;
    // Many ellipses pass through the corners of a square, so four points do not determine one and
    // must be refused.
    QTest::newRow("four points") << Points{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)} << false;
}

void ShapeEllipsesTest::fivePointFit()
{
    QFETCH(Points, points);
    QFETCH(bool, accepted);
    GraphicsFivePointEllipseItem::Fit fit;
    // The return value is the verdict and the fit is an output argument. For refused rows the test
    // ends below without reading it.
    QCOMPARE(GraphicsFivePointEllipseItem::fitEllipse(points, fit), accepted);
    if (!accepted)
        return;
    // Feeding each input point back checks centre, angle and axes together, without fixing how the
    // fit stores them.
    for (const QPointF &p : points)
        QVERIFY(GraphicsFivePointEllipseItem::isOnEllipse(p, fit));
    // The order matters to the eccentricity sqrt(1 - minor^2 / major^2): with the axes swapped the
    // root would be taken of a negative number.
    QVERIFY(fit.major >= fit.minor && fit.minor > 0);
}

// A finished five-point ellipse can lose its fit through a drag. It must then show zeros and no
// outline, not the previous ellipse, and recover once the point returns.
void ShapeEllipsesTest::fivePointEllipseEmptiesWhenAPointLeaves()
{
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = drawFinished(scene, 25, FivePoints);
    // sqrt(1 - 40^2 / 80^2) = 0.866, rounded to two decimals.
    QCOMPARE(shape->valueText(MeasureEccentricity), QStringLiteral("0.87"));
    const QPointF kept = shape->scenePointAt(2);
    shape->points().at(2)->setPos(shape->mapFromScene(QPointF(300, 200)));
    QVERIFY(shape->buildPath().isEmpty());
    // Every line stays in the label with a zero value. The eccentricity is zero too, although its
    // formula would divide zero by zero.
    QCOMPARE(shape->measurementText(), "[1] D1 = 0.00pix\n[1] D2 = 0.00pix\n[1] CLen = 0.00pix\n[1] Area = 0.00pix" + Sq
                                           + "\n[1] Eccentricity = 0.00");
    // Back on the ellipse, the fit returns.
    shape->points().at(2)->setPos(shape->mapFromScene(kept));
    QVERIFY(!shape->buildPath().isEmpty());
    // The two diameters come back as one text joined by a comma and without a unit.
    QCOMPARE(shape->valueText(MeasureDiameter), QStringLiteral("160.00,80.00"));
}

void ShapeEllipsesTest::valuesInUnits()
{
    // 2 um per pixel over a scale ratio of 4: 0.5 um per pixel.
    UnitConverter::instance()->setCalibrationUnit(QString(QChar(0x03BC)) + QStringLiteral("m"));
    MainScene scene;
    prepareScene(scene);
    scene.setMicronsPerPixel(2.0);
    scene.setScaleRatio(4.0);
    // Three decimals, so that small values in the coarser unit still show significant digits.
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 3}});
    // 200 x 80 pixels, which at 0.5 um per pixel is 100 x 40 um.
    GraphicsItemBase *rect = drawFinished(scene, 17, {QPointF(100, 100), QPointF(300, 180)});
    // A right triangle with legs 200 and 100, so its area is 10000 square pixels and the
    // hypotenuse 223.607.
    GraphicsItemBase *poly = drawFinished(scene, 26, {QPointF(100, 300), QPointF(300, 300), QPointF(300, 400)});
    // Fractional ends on purpose: diameters cut to whole pixels would give 100.000 and 40.000
    // instead of 100.450 and 40.250.
    GraphicsItemBase *ellipse = drawFinished(scene, 23, {QPointF(500, 100), QPointF(700.9, 180.5)});
    // In these rows unit index 1 gives pixels, 5 micrometres and 6 a thousandth of those numbers:
    // the height is 80 x 0.5 = 40 um, shown as 0.040. Areas take the scale squared, 16000 x 0.25 =
    // 4000.
    const struct
    {
        GraphicsItemBase *shape;
        int unit;
        int valueKind;
        QString value;
    } rows[] = {
        {rect, 5, MeasureWidth, "100.000"},
        {rect, 6, MeasureHeight, "0.040"},
        {rect, 5, MeasureArea, "4000.000"},      // 100 x 40 um
        {rect, 1, MeasurePerimeter, "560.000"},  // pixels
        {poly, 5, MeasureArea, "2500.000"},      // 10000 px2 x 0.25
        {poly, 6, MeasurePerimeter, "0.262"},    // (200 + 100 + 223.607) x 0.5 um
        // The real diameters 200.9 and 80.5 px, 0.5 um each.
        {ellipse, 5, MeasureDiameter, "100.450,40.250"},
        {ellipse, 1, MeasureDiameter, "200.900,80.500"},
        {ellipse, 5, MeasureEccentricity, "0.916"}, // sqrt(1 - 80.5^2 / 200.9^2)
    };
    // The same shape is switched between units several times, so each value has to come from the
    // pixel geometry and not from the value shown before.
    for (const auto &row : rows) {
        row.shape->setUnitIndex(row.unit);
        QCOMPARE(row.shape->valueText(row.valueKind), row.value);
    }
    // The converter is one instance for the whole process, and tests that run later expect labels
    // in pix.
    UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
}

void ShapeEllipsesTest::cropRectangleLook()
{
    MainScene scene;
    prepareScene(scene);
    // Set to values the crop rectangle must not take over: it stays red with base width 3, though
    // it is a rectangle too.
    scene.setDrawProperty({{DrawProperty::RectColor, QColor(0, 255, 0)}, {DrawProperty::RectWidth, 7}});
    GraphicsItemBase *crop = drawFinished(scene, 47, {QPointF(100, 100), QPointF(200, 150)});
    QCOMPARE(crop->typeName(), QStringLiteral("CropRect"));
    QCOMPARE(crop->linePen().color(), QColor(Qt::red));
    QCOMPARE(crop->pointPen().color(), QColor(Qt::red));
    QCOMPARE(crop->lineWidth(), 3.0);
    // The item scale multiplies the pen, 3 x 2 = 6.
    crop->setItemScale(2.0);
    QCOMPARE(crop->linePen().widthF(), 6.0);
    QVERIFY(!crop->label()->isVisible());
    // It measures as a rectangle, and its label stays hidden after a drag.
    crop->points().at(1)->setPos(crop->mapFromScene(QPointF(300, 150)));
    // static_cast makes no check at run time, so this line relies on kind 47 being built on
    // GraphicsRectItem. The drag moved the second corner from (200, 150) to (300, 150), which
    // gives 200 x 50.
    QCOMPARE(static_cast<GraphicsRectItem *>(crop)->rect(), QRectF(100, 100, 200, 50));
    QVERIFY(!crop->label()->isVisible());
    QVERIFY(crop->measurementText().contains(QStringLiteral("Wid = 200.00")));
}

void ShapeEllipsesTest::centreMarks()
{
    // The centre cross belongs to the hit shape only while show-centre is
    // on; the three-point rectangle has one only with three points.
    MainScene scene;
    prepareScene(scene);
    // The centres are (200, 200) here and (500, 200) for the three-point rectangle below, both far
    // from any edge.
    GraphicsItemBase *rect = drawFinished(scene, 17, {QPointF(100, 100), QPointF(300, 300)});
    GraphicsItemBase *turned = drawFinished(scene, 18, {QPointF(400, 100), QPointF(600, 100), QPointF(600, 300)});
    for (GraphicsItemBase *shape : {rect, turned}) {
        // 5 right and 5 down from the centre, so on an arm of the diagonal cross but nowhere near
        // the outline; only the centre mark can make the hit shape contain it.
        const QPointF nearCentre = shape->mapFromScene(shape == rect ? QPointF(205, 205) : QPointF(505, 205));
        QVERIFY(!shape->shape().contains(nearCentre));
        shape->setShowCenter(true);
        QVERIFY(shape->shape().contains(nearCentre));
    }
    // While the third point is not yet there: the first side, no centre.
    std::unique_ptr<GraphicsItemBase> open(createGraphicsItem(18, &scene));
    // One addPoint() leaves two points: the placed one and the open one that follows the cursor.
    // setPointPos() counts from 1, so the next line moves the open point.
    open->addPoint(QPointF(400, 400), 1.0);
    open->setPointPos(2, QPointF(600, 400));
    QCOMPARE(open->pointCount(), 2);
    QVERIFY(!open->measurementText().contains(QStringLiteral("Center")));
    QVERIFY(open->measurementText().contains(QStringLiteral("Wid = 200.00pix\n")));
    // With no second side the area is zero, and with no centre line after it the text still ends
    // in the line break of the area line.
    QVERIFY(open->measurementText().endsWith(QStringLiteral("Area = 0.00pix") + Sq + QStringLiteral("\n")));
}

// Renders one rectangle and one ellipse and probes single pixels where lines must and must not be.
void ShapeEllipsesTest::paintRectangleAndEllipse()
{
    MainScene scene;
    prepareScene(scene, 400, 300);
    scene.setDrawProperty({{DrawProperty::RectColor, QColor(0, 255, 0)},
                           {DrawProperty::RectWidth, 1},
                           {DrawProperty::RectShowCenter, true},
                           {DrawProperty::TwoPointEllipseColor, QColor(255, 255, 0)},
                           {DrawProperty::TwoPointEllipseWidth, 1}});
    GraphicsItemBase *rect = drawFinished(scene, 17, {QPointF(50, 50), QPointF(150, 150)});
    drawFinished(scene, 23, {QPointF(200, 50), QPointF(350, 150)});
    // Takes the centre value out of the label only; the cross is still expected among the pixels
    // below.
    rect->setShowValue(MeasureCenter, false);
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Source and target have the same size, so scene coordinates can be used directly as pixel
    // coordinates.
    scene.render(&painter, image.rect(), QRectF(0, 0, 400, 300));
    painter.end();
    // Looks for the exact colour in the 3 x 3 pixels around (x, y), which allows a line to fall
    // one pixel to either side. There is no range check, so callers must stay at least one pixel
    // inside the image.
    const auto near = [&](int x, int y, const QColor &colour) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (image.pixelColor(x + dx, y + dy).rgb() == colour.rgb())
                    return true;
            }
        }
        return false;
    };
    const QColor green(0, 255, 0), yellow(255, 255, 0);
    // Rectangle edges and the diagonal centre cross (half size 7), nothing
    // between them.
    for (const QPoint &p : {QPoint(100, 50), QPoint(150, 100), QPoint(94, 94), QPoint(106, 94), QPoint(94, 106)})
        QVERIFY2(near(p.x(), p.y(), green), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    // (100, 112) lies past the end of the cross, which reaches 7 from (100, 100), and (125, 100)
    // lies between the cross and the right edge.
    QVERIFY(!near(100, 112, green));
    QVERIFY(!near(125, 100, green));
    // The ellipse touches the middle of each side, not the corners or centre.
    for (const QPoint &p : {QPoint(275, 50), QPoint(275, 150), QPoint(200, 100), QPoint(350, 100)})
        QVERIFY2(near(p.x(), p.y(), yellow), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    // (202, 52) and (348, 148) are just inside the corners of the enclosing rectangle, where only
    // a rectangle would be drawn.
    for (const QPoint &p : {QPoint(202, 52), QPoint(348, 148), QPoint(275, 100)})
        QVERIFY(!near(p.x(), p.y(), yellow));
}

void ShapeEllipsesTest::degeneratePoints_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    // Index of the point that the test later moves to (300, 170).
    QTest::addColumn<int>("repair");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // D1 = 0: the eccentricity divides zero by zero.
    QTest::newRow("two-point ellipse on one spot") << 23 << Points{P(100, 100), P(100, 100)} << 1;
    // Diameters 0.5 and 0.4: cut to whole pixels both would be zero.
    QTest::newRow("two-point ellipse under a pixel") << 23 << Points{P(100, 100), P(100.5, 100.4)} << 1;
    // Coincident first points: no perpendicular, no direction.
    QTest::newRow("three-point ellipse") << 24 << Points{P(100, 100), P(100, 100), P(150, 140)} << 1;
    QTest::newRow("three-point rectangle") << 18 << Points{P(100, 100), P(100, 100), P(150, 140)} << 1;
    // Collinear: no circle through the three points.
    QTest::newRow("three-point ellipse, flat") << 24 << Points{P(100, 100), P(200, 100), P(200, 100)} << 2;
    // Moving the last point still leaves four on the line y = 100, so no ellipse fits afterwards
    // either; this row checks that the label remains present and free of NaN.
    QTest::newRow("five-point ellipse, collinear")
        << 25 << Points{P(100, 100), P(120, 100), P(140, 100), P(160, 100), P(180, 100)} << 4;
    // Moving one point away leaves a path out and back: a perimeter, but no area.
    QTest::newRow("polygon on one spot") << 26 << Points{P(100, 100), P(100, 100), P(100, 100)} << 1;
}

// Paints before checking, so that anything the paint code derives from the degenerate points is
// covered as well.
void ShapeEllipsesTest::degeneratePoints()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(int, repair);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = drawFinished(scene, kind, clicks);
    // Serves only as a paint target; its pixels are not read, so it is not filled. It is declared
    // before the painter because it must outlive it.
    QImage image(1000, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    scene.render(&painter);
    QString why;
    // The helper fills in the reason, which becomes the failure message.
    QVERIFY2(allFinite(shape, why), qPrintable(why));
    // Moving a point so that the shape is defined brings finite values.
    shape->points().at(repair)->setPos(shape->mapFromScene(QPointF(300, 170)));
    scene.render(&painter);
    QVERIFY(!shape->measurementText().isEmpty());
    QVERIFY(!shape->measurementText().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

void ShapeEllipsesTest::openKindsAndFinishTip()
{
    // The polygon and the ring kind never complete; each has one finish-tip
    // flag for all its shapes, cleared for good once a tool ends a shape.
    MainScene scene;
    prepareScene(scene);
    for (int kind : {26, 48}) {
        // Declared after the scene, so each shape is destroyed before the scene it was created
        // for.
        std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(kind, &scene));
        QCOMPARE(shape->typeName(), kind == 26 ? QStringLiteral("Poly") : QStringLiteral("AnyPointConcentricCir"));
        // The range runs past the kind numbers at both ends, so a shape must deny negative and too
        // large kinds as well as the other real ones.
        for (int other = -3; other <= 53; ++other)
            QCOMPARE(shape->isType(other), other == kind);
        // Each round moves the open point into place, then addPoint() fixes it and opens the next.
        // Seven rounds therefore leave 7 + 1 = 8 points. The positions follow a parabola, so no
        // three are in line.
        for (int i = 0; i < 7; ++i) {
            shape->setPointPos(shape->pointCount(), QPointF(100 + 40 * i, 100 + 9 * i * i));
            shape->addPoint(QPointF(100 + 40 * i, 100 + 9 * i * i), 1.0);
        }
        QVERIFY(!shape->isComplete());
        QCOMPARE(shape->pointCount(), 8);
        QVERIFY(shape->isFinishTipPending());
    }
    std::unique_ptr<GraphicsItemBase> polygon(createGraphicsItem(26, &scene));
    // Cleared on one polygon before the next exists, so a flag kept per object would still be
    // pending in the later one. The rings must not notice, as their kind has its own flag.
    polygon->clearFinishTipPending();
    std::unique_ptr<GraphicsItemBase> later(createGraphicsItem(26, &scene));
    std::unique_ptr<GraphicsItemBase> rings(createGraphicsItem(48, &scene));
    QVERIFY(!later->isFinishTipPending());
    QVERIFY(rings->isFinishTipPending());
    rings->clearFinishTipPending();
    QVERIFY(!std::unique_ptr<GraphicsItemBase>(createGraphicsItem(48, &scene))->isFinishTipPending());
}

// Generates main() with an application object, which the fonts and graphics items need. The moc
// output is included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ShapeEllipsesTest)
#include "test_shape_ellipses.moc"
