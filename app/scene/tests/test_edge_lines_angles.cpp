// Edge snapping of vertical lines, parallels, perpendiculars, three-point
// angles and polygons (mode 2) and the perpendicular and angle searches in a
// region (mode 3), on rendered edges, bars, wedges and polygons at sub-pixel
// positions with several angles, contrasts, blur and noise; the corner rule
// of polygons, the line sort, the refusals (no crossing, no edge, region
// cut away) and the dispatch of every such kind through detect().
#include <QtTest>

#include "scene/EdgeDetector.h"
#include "test_edge_images.h"

#include <QImage>

#include <opencv2/ximgproc/edge_drawing.hpp>

#include <cmath>
#include <random>

using namespace edgetest;

namespace {

// A bright wedge with its tip at `vertex`, arms along the two angles.
cv::Mat wedgeImage(int width, int height, const QPointF &vertex, double armA, double armB, const Look &look = Look())
{
    return polygonImage(width, height, {vertex, vertex + unit(armA) * 2000, vertex + unit(armB) * 2000}, look);
}

QString text(const QPointF &p)
{
    return QString("(%1, %2)").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
}

// Bounds. A line fitted to Canny pixels lies within 0.75 px of the true
// edge (0.5 px quantisation, 0.25 px for blur and noise; the line tests of
// the detector measure at most 0.3). A crossing of two such lines at an
// angle θ moves by at most 0.75·√2 / sin θ (both errors at right angles to
// their lines), which is 1.06 px for a right angle.
constexpr double kLineBound = 0.75;
double crossingBound(double degrees)
{
    return kLineBound * std::sqrt(2.0) / std::sin(degrees * kPi / 180.0);
}

const TrueLine kDiagonal{QPointF(100.4, 80.6), 28};

} // namespace

Q_DECLARE_METATYPE(cv::Mat)

class EdgeLinesAnglesTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { startCollecting(); }
    void cleanup() { qInstallMessageHandler(nullptr); }

    void vLine_data();
    void vLine();
    void vLineRefused();
    void parallel_data();
    void parallel();
    void perpendicular_data();
    void perpendicular();
    void angle_data();
    void angle();
    void noCrossingKeepsPoints_data();
    void noCrossingKeepsPoints();
    void polygon_data();
    void polygon();
    void polygonNearlyCollinearSide();
    void polygonCorners_data();
    void polygonCorners();
    void sortLinesByLength_data();
    void sortLinesByLength();
    void operator101GivesPrewittLines();
    void perpendicularInRegion_data();
    void perpendicularInRegion();
    void angleInRegion_data();
    void angleInRegion();
    void regionSearchRefused_data();
    void regionSearchRefused();
    void dispatch_data();
    void dispatch();
};

void EdgeLinesAnglesTest::vLine_data()
{
    QTest::addColumn<double>("edgeX");
    QTest::addColumn<Look>("look");
    QTest::addColumn<double>("clickOffset");

    QTest::newRow("x 100.3") << 100.3 << Look{60, 190, 0, 0} << 3.0;
    QTest::newRow("x 100.8, reversed") << 100.8 << Look{190, 60, 0, 0} << -4.0;
    QTest::newRow("x 57.5, contrast 40") << 57.5 << Look{100, 140, 0, 0} << 2.0;
    QTest::newRow("x 140.1, blur 1.5") << 140.1 << Look{60, 190, 1.5, 0} << -6.0;
    QTest::newRow("x 99.6, noise 6") << 99.6 << Look{60, 190, 0, 6} << 5.0;
    QTest::newRow("x 120.25, blur and noise") << 120.25 << Look{60, 190, 1.0, 4} << 1.0;
}

void EdgeLinesAnglesTest::vLine()
{
    QFETCH(double, edgeX);
    QFETCH(Look, look);
    QFETCH(double, clickOffset);
    const cv::Mat image = edgeImage(200, 160, TrueLine{QPointF(edgeX, 80), 90}, look);
    EdgeDetector detector;
    QVector<QPointF> points{QPointF(edgeX + clickOffset, 30.0), QPointF(edgeX + clickOffset, 125.0)};
    QCOMPARE(detector.detectVLineByPoints(image, points), 0);
    // Both on one whole-pixel x: the fitted x (within 0.75 px) truncated,
    // so up to one pixel lower on top of the fit's error.
    QCOMPARE(points[0].x(), points[1].x());
    QCOMPARE(points[0].x(), std::floor(points[0].x()));
    const double error = points[0].x() - edgeX;
    QVERIFY2(error > -1.0 - kLineBound && error <= kLineBound, qPrintable(QString::number(error)));
    // The ends keep their height (the fitted line is nearly vertical).
    QVERIFY(std::fabs(points[0].y() - 30.0) < 0.5 && std::fabs(points[1].y() - 125.0) < 0.5);
}

void EdgeLinesAnglesTest::vLineRefused()
{
    EdgeDetector detector;
    const cv::Mat edge = edgeImage(200, 160, TrueLine{QPointF(100.3, 80), 90});
    struct Case
    {
        const char *name;
        cv::Mat image;
        QVector<QPointF> points;
    };
    const Case cases[] = {
        // No edge in the band: the points stay (they used to move to a
        // truncated x of their own).
        {"uniform", uniformImage(200, 160), {QPointF(100.7, 30), QPointF(100.7, 125)}},
        {"edge out of reach", edge, {QPointF(130.7, 30), QPointF(130.7, 125)}},
        // The band lies left of the image: clipped to nothing.
        {"band cut away", edge, {QPointF(-15.2, 30), QPointF(-15.2, 125)}},
        {"three points", edge, {QPointF(100, 30), QPointF(100, 125), QPointF(100, 140)}},
    };
    for (const Case &c : cases) {
        QVector<QPointF> points = c.points;
        QVERIFY2(detector.detectVLineByPoints(c.image, points) == -1, c.name);
        QVERIFY2(points == c.points, c.name);
    }
}

void EdgeLinesAnglesTest::parallel_data()
{
    QTest::addColumn<TrueLine>("centre");
    QTest::addColumn<Look>("look");

    for (double a : {0.0, 17.0, 45.0, 90.0, 128.0, 163.0})
        QTest::addRow("sharp %g°", a) << TrueLine{QPointF(100.4, 80.6), a} << Look{60, 190, 0, 0};
    QTest::newRow("contrast 40") << TrueLine{QPointF(99.7, 80.2), 61} << Look{100, 140, 0, 0};
    QTest::newRow("blur 1.5, reversed") << TrueLine{QPointF(100.2, 79.9), 8} << Look{190, 60, 1.5, 0};
    QTest::newRow("blur and noise") << TrueLine{QPointF(100.9, 80.3), 111} << Look{60, 190, 1.0, 4};
}

void EdgeLinesAnglesTest::parallel()
{
    QFETCH(TrueLine, centre);
    QFETCH(Look, look);
    // A bar 30 px wide: its edges are the two parallels.
    const double half = 15.0;
    const cv::Mat image = barImage(200, 160, centre, half, look);
    const QPointF n(-centre.direction().y(), centre.direction().x());
    const TrueLine first{centre.point + n * half, centre.degrees};
    const TrueLine second{centre.point - n * half, centre.degrees};
    const QVector<QPointF> clicked{first.at(-40) + n * 3, first.at(35) - n * 2, second.at(12) + n * 2.5};
    QVector<QPointF> points = clicked;
    EdgeDetector detector;
    QCOMPARE(detector.detectParallelByPoints(image, points), 0);
    QCOMPARE(points.size(), 3);
    QVERIFY2(first.distance(points[0]) < kLineBound && first.distance(points[1]) < kLineBound,
             qPrintable(text(points[0]) + text(points[1])));
    // The third point: on the guide's snapped line (the second edge) and on
    // the perpendicular bisector of the first two.
    QVERIFY2(second.distance(points[2]) < kLineBound, qPrintable(QString::number(second.distance(points[2]))));
    const QPointF d = points[1] - points[0], m = (points[0] + points[1]) / 2.0;
    QVERIFY(std::fabs(QPointF::dotProduct(points[2] - m, d)) < 1e-6 * QPointF::dotProduct(d, d));

    QVector<QPointF> again = clicked;
    detector.detectParallelByPoints(image, again);
    QCOMPARE(again, points);
}

void EdgeLinesAnglesTest::perpendicular_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<Look>("look");

    for (double a : {0.0, 12.0, 37.0, 71.0, 90.0, 146.0})
        QTest::addRow("sharp %g°", a) << a << Look{60, 190, 0, 0};
    QTest::newRow("contrast 50") << 23.0 << Look{90, 140, 0, 0};
    QTest::newRow("blur and noise") << 104.0 << Look{60, 190, 1.2, 4};
}

void EdgeLinesAnglesTest::perpendicular()
{
    QFETCH(double, degrees);
    QFETCH(Look, look);
    // A rotated rectangle: side 0-1 is the base, side 1-2 the perpendicular.
    const QPointF c(100.35, 80.7), u = unit(degrees), v(-u.y(), u.x());
    const QVector<QPointF> corners{c - u * 55 - v * 35, c + u * 55 - v * 35, c + u * 55 + v * 35, c - u * 55 + v * 35};
    const cv::Mat image = polygonImage(200, 160, corners, look);
    const TrueLine base{corners[0], degrees}, side{corners[1], degrees + 90};
    QVector<QPointF> points{corners[0] + u * 10 + v * 2.5, corners[1] - u * 12 - v * 2, corners[2] - v * 20 - u * 3};
    EdgeDetector detector;
    QCOMPARE(detector.detectPerpendicularByPoints(image, points), 0);
    QVERIFY2(base.distance(points[0]) < kLineBound && base.distance(points[1]) < kLineBound,
             qPrintable(text(points[0]) + text(points[1])));
    // The third point lies on the snapped side's perpendicular through the
    // side's middle; the side is perpendicular to the base, so it is on the
    // side within the line bound.
    QVERIFY2(side.distance(points[2]) < kLineBound, qPrintable(QString::number(side.distance(points[2]))));
}

void EdgeLinesAnglesTest::angle_data()
{
    QTest::addColumn<double>("armA");
    QTest::addColumn<double>("armB");
    QTest::addColumn<Look>("look");

    QTest::newRow("40° opening") << 10.0 << 50.0 << Look{60, 190, 0, 0};
    QTest::newRow("60° opening") << 200.0 << 260.0 << Look{60, 190, 0, 0};
    QTest::newRow("90° opening") << 120.0 << 210.0 << Look{60, 190, 0, 0};
    QTest::newRow("125° opening") << 300.0 << 65.0 << Look{60, 190, 0, 0};
    QTest::newRow("75°, contrast 40") << 33.0 << 108.0 << Look{100, 140, 0, 0};
    QTest::newRow("100°, blur and noise") << 170.0 << 270.0 << Look{60, 190, 1.0, 4};
}

void EdgeLinesAnglesTest::angle()
{
    QFETCH(double, armA);
    QFETCH(double, armB);
    QFETCH(Look, look);
    const QPointF vertex(100.3, 80.6);
    const cv::Mat image = wedgeImage(200, 160, vertex, armA, armB, look);
    const TrueLine a{vertex, armA}, b{vertex, armB};
    const QPointF nA(-unit(armA).y(), unit(armA).x()), nB(-unit(armB).y(), unit(armB).x());
    QVector<QPointF> points{a.at(62) + nA * 2, vertex + QPointF(2.0, -1.5), b.at(58) - nB * 2.5};
    EdgeDetector detector;
    QCOMPARE(detector.detectAngleByPoints(image, points), 0);
    QVERIFY2(a.distance(points[0]) < kLineBound && b.distance(points[2]) < kLineBound,
             qPrintable(text(points[0]) + text(points[2])));
    double opening = std::fabs(armB - armA);
    opening = std::min(opening, 360.0 - opening);
    const double error = std::hypot(points[1].x() - vertex.x(), points[1].y() - vertex.y());
    QVERIFY2(error < crossingBound(opening), qPrintable(QString("%1 >= %2").arg(error).arg(crossingBound(opening))));
}

void EdgeLinesAnglesTest::noCrossingKeepsPoints_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<QPointF>>("points");

    // Two clicks on one spot give no first line: no bisector, no foot.
    QTest::newRow("parallel, equal first points") << 9 << QVector<QPointF>{{60, 90}, {60, 90}, {90, 40}};
    QTest::newRow("perpendicular, equal base points") << 12 << QVector<QPointF>{{60, 90}, {60, 90}, {90, 40}};
    // Both arms snap onto one straight horizontal edge: two exactly
    // parallel lines, no vertex (it used to become (0, 0)).
    QTest::newRow("angle, arms on one edge") << 16 << QVector<QPointF>{{40, 82}, {100, 79}, {160, 82}};
}

void EdgeLinesAnglesTest::noCrossingKeepsPoints()
{
    QFETCH(int, kind);
    QFETCH(QVector<QPointF>, points);
    const cv::Mat image = edgeImage(200, 160, TrueLine{QPointF(100, 80.5), 0});
    EdgeDetector detector;
    QVector<QPointF> work = points;
    const int ret = kind == 9 ? detector.detectParallelByPoints(image, work)
        : kind == 12          ? detector.detectPerpendicularByPoints(image, work)
                              : detector.detectAngleByPoints(image, work);
    QCOMPARE(ret, -1);
    QCOMPARE(work, points);
    if (kind != 12)
        QCOMPARE(messages().filter("error, no cross point...").size(), 1);
}

void EdgeLinesAnglesTest::polygon_data()
{
    QTest::addColumn<QVector<QPointF>>("corners");
    QTest::addColumn<Look>("look");

    QTest::newRow("triangle") << QVector<QPointF>{{40.3, 130.6}, {100.8, 25.2}, {165.1, 128.4}} << Look{60, 190, 0, 0};
    QTest::newRow("rotated square, reversed") << QVector<QPointF>{{100.2, 20.7}, {160.4, 80.1}, {100.6, 139.9}, {40.5, 80.3}}
                                              << Look{190, 60, 0, 0};
    QVector<QPointF> pentagon;
    for (int k = 0; k < 5; ++k)
        pentagon.append(QPointF(100.3, 80.45) + unit(-90 + 72 * k + 7) * 62);
    QTest::newRow("pentagon, blur and noise") << pentagon << Look{60, 190, 1.0, 4};
    QTest::newRow("quad, contrast 45") << QVector<QPointF>{{30.5, 30.2}, {170.3, 45.6}, {150.8, 135.1}, {45.2, 120.9}}
                                       << Look{95, 140, 0, 0};
}

void EdgeLinesAnglesTest::polygon()
{
    QFETCH(QVector<QPointF>, corners);
    QFETCH(Look, look);
    const cv::Mat image = polygonImage(200, 160, corners, look);
    // Clicks up to 3 px off the corners.
    const QPointF offsets[] = {{2.5, -1.5}, {-2, 2}, {1, 2.8}, {-2.7, -1}, {1.5, 1.5}};
    QVector<QPointF> points;
    for (int k = 0; k < corners.size(); ++k)
        points.append(corners[k] + offsets[k]);
    EdgeDetector detector;
    QCOMPARE(detector.detectPolygonByPoints(image, points), 0);
    QCOMPARE(points.size(), corners.size());
    QCOMPARE(messages().filter("caculate the intersection.").size(), 1);
    // The list starts with the corner at the second clicked point.
    const int n = corners.size();
    for (int k = 0; k < n; ++k) {
        const QPointF truth = corners[(k + 1) % n];
        const QPointF in = corners[k] - truth, out = corners[(k + 2) % n] - truth;
        const double opening = std::acos(QPointF::dotProduct(in, out) / std::hypot(in.x(), in.y())
                                         / std::hypot(out.x(), out.y())) * 180.0 / kPi;
        const double error = std::hypot(points[k].x() - truth.x(), points[k].y() - truth.y());
        QVERIFY2(error < crossingBound(opening),
                 qPrintable(QString("corner %1: %2 >= %3").arg(k).arg(error).arg(crossingBound(opening))));
    }
}

void EdgeLinesAnglesTest::polygonNearlyCollinearSide()
{
    // A square clicked with an extra point in the middle of its top side:
    // the two snapped halves of that side are (nearly) collinear, so the
    // extra point's corner is the midpoint of their adjoining ends, on the
    // side beside the click.
    const QVector<QPointF> square{{40.3, 30.6}, {160.2, 30.6}, {160.2, 130.4}, {40.3, 130.4}};
    const cv::Mat image = polygonImage(200, 160, square);
    QVector<QPointF> points{{42, 32}, {101.5, 28.5}, {158, 29}, {162, 128}, {38, 132}};
    EdgeDetector detector;
    QCOMPARE(detector.detectPolygonByPoints(image, points), 0);
    QCOMPARE(points.size(), 5);
    // points[0] belongs to the second click.
    QVERIFY2(std::fabs(points[0].y() - 30.6) < kLineBound, qPrintable(text(points[0])));
    QVERIFY2(std::fabs(points[0].x() - 101.5) < 0.5, qPrintable(text(points[0])));
    const QPointF rest[] = {square[1], square[2], square[3], square[0]};
    for (int k = 0; k < 4; ++k)
        QVERIFY2(std::hypot(points[k + 1].x() - rest[k].x(), points[k + 1].y() - rest[k].y()) < crossingBound(90),
                 qPrintable(text(points[k + 1])));
}

using Segments = std::vector<EdgeDetector::Segment>;
Q_DECLARE_METATYPE(Segments)

void EdgeLinesAnglesTest::polygonCorners_data()
{
    QTest::addColumn<Segments>("edges");
    QTest::addColumn<QVector<QPointF>>("clicked");
    QTest::addColumn<QVector<QPointF>>("expected");

    // A square with corners (0, 0), (50, 0), (50, 50), (0, 50); edge i runs
    // from clicked point i to i + 1, corner i belongs to clicked point i + 1.
    const Segments square{{0, 0, 50, 0}, {50, 0, 50, 50}, {50, 50, 0, 50}, {0, 50, 0, 0}};
    const QVector<QPointF> near{{1, 1}, {49, 1}, {49, 49}, {1, 49}};
    QTest::newRow("crossings") << square << near
                               << QVector<QPointF>{{50, 0}, {50, 50}, {0, 50}, {0, 0}};
    // Clicked point 2 is 14 px from its crossing (border 10): it stays.
    QVector<QPointF> far = near;
    far[2] = QPointF(40, 40);
    QTest::newRow("crossing farther than the border") << square << far
                                                      << QVector<QPointF>{{50, 0}, {40, 40}, {0, 50}, {0, 0}};
    // 10.9 px away, but the whole-pixel differences (7, 7) give 9.9.
    QVector<QPointF> truncated = near;
    truncated[2] = QPointF(57.8, 57.6);
    QTest::newRow("whole-pixel distance") << square << truncated
                                          << QVector<QPointF>{{50, 0}, {50, 50}, {0, 50}, {0, 0}};
    // Edges 0 and 1 turn by 1°: the midpoint of their adjoining ends.
    const QPointF turned = QPointF(50, 0) + unit(1) * 50;
    const Segments bent{{0, 0, 50, 0}, {51, 0, turned.x(), turned.y()}, {turned.x(), turned.y(), 0, 50}, {0, 50, 0, 0}};
    const QVector<QPointF> bentClicked{{0, 0}, {50, 0}, turned, {0, 50}};
    QTest::newRow("nearly collinear") << bent << bentClicked
                                      << QVector<QPointF>{{50.5, 0}, turned, {0, 50}, {0, 0}};
    // Edge 1 has no length: no direction, no crossing; the clicked points.
    const Segments collapsed{{0, 0, 50, 0}, {50, 0, 50, 0}, {50, 0, 0, 50}, {0, 50, 0, 0}};
    const QVector<QPointF> collapsedClicked{{0, 0}, {50, 0}, {50.5, 0.5}, {0, 50}};
    QTest::newRow("zero-length edge") << collapsed << collapsedClicked
                                      << QVector<QPointF>{{50, 0}, {50.5, 0.5}, {0, 50}, {0, 0}};
}

void EdgeLinesAnglesTest::polygonCorners()
{
    QFETCH(Segments, edges);
    QFETCH(QVector<QPointF>, clicked);
    QFETCH(QVector<QPointF>, expected);
    const QVector<QPointF> corners = EdgeDetector::polygonCorners(edges, clicked, 10.0);
    QCOMPARE(corners.size(), expected.size());
    for (int k = 0; k < corners.size(); ++k)
        QVERIFY2(std::hypot(corners[k].x() - expected[k].x(), corners[k].y() - expected[k].y()) < 1e-9,
                 qPrintable(QString("%1: %2").arg(k).arg(text(corners[k]))));
}

void EdgeLinesAnglesTest::sortLinesByLength_data()
{
    QTest::addColumn<QVector<double>>("lengths");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    std::mt19937 gen(7);
    std::uniform_real_distribution<double> dist(1.0, 300.0);
    QVector<double> random;
    for (int i = 0; i < 200; ++i)
        random.append(i % 7 == 0 ? 50.0 : dist(gen));
    QVector<double> ascending, equal(5000, 12.5);
    for (int i = 0; i < 5000; ++i)
        ascending.append(i);
    QTest::newRow("random with repeats") << random << 0 << 199;
    QTest::newRow("ascending, long") << ascending << 0 << 4999;
    QTest::newRow("all equal, long") << equal << 0 << 4999;
    QTest::newRow("inner range only") << random << 20 << 120;
    QTest::newRow("one record") << QVector<double>{3.0} << 0 << 0;
}

void EdgeLinesAnglesTest::sortLinesByLength()
{
    QFETCH(QVector<double>, lengths);
    QFETCH(int, first);
    QFETCH(int, last);
    std::vector<EdgeLine> lines;
    for (int i = 0; i < lengths.size(); ++i) {
        EdgeLine l;
        l.length = lengths[i];
        l.index = i;
        lines.push_back(l);
    }
    EdgeDetector::sortLinesByLength(lines, first, last);
    QVector<double> expected = lengths;
    std::sort(expected.begin() + first, expected.begin() + last + 1, std::greater<double>());
    std::vector<bool> seen(lines.size(), false);
    for (int i = 0; i < lengths.size(); ++i) {
        QCOMPARE(lines[std::size_t(i)].length, expected[i]);
        QCOMPARE(lengths[lines[std::size_t(i)].index], lines[std::size_t(i)].length); // records move whole
        seen[std::size_t(lines[std::size_t(i)].index)] = true;
        if (i < first || i > last)
            QCOMPARE(lines[std::size_t(i)].index, i);
    }
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
}

void EdgeLinesAnglesTest::operator101GivesPrewittLines()
{
    // The region searches pass Prewitt where the operator value 101 is
    // asked for, with their thresholds: the installed OpenCV treats both
    // alike.
    const QPointF c(100.3, 80.6), u = unit(21), v(-u.y(), u.x());
    const cv::Mat images[] = {wedgeImage(200, 160, c, 15, 80),
                              wedgeImage(200, 160, c, 130, 250, Look{60, 190, 1.0, 4}),
                              polygonImage(200, 160, {c - u * 50 - v * 30, c + u * 50 - v * 30, c + u * 50 + v * 30,
                                                      c - u * 50 + v * 30},
                                           Look{60, 190, 0.8, 2})};
    for (const cv::Mat &bgr : images) {
        cv::Mat grey;
        cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
        for (int anchor : {35, 38}) {
            cv::Mat edges[2];
            std::vector<cv::Vec4f> lines[2];
            const int operators[2] = {101, cv::ximgproc::EdgeDrawing::PREWITT};
            for (int k = 0; k < 2; ++k) {
                auto ed = cv::ximgproc::createEdgeDrawing();
                ed->params.EdgeDetectionOperator = operators[k];
                ed->params.GradientThresholdValue = 50;
                ed->params.AnchorThresholdValue = anchor;
                ed->params.MinPathLength = 5;
                ed->params.MinLineLength = 5;
                ed->detectEdges(grey);
                ed->getEdgeImage(edges[k]);
                ed->detectLines(lines[k]);
            }
            QVERIFY(!lines[1].empty());
            QCOMPARE(cv::countNonZero(edges[0] != edges[1]), 0);
            QCOMPARE(lines[0], lines[1]);
        }
    }
}

void EdgeLinesAnglesTest::perpendicularInRegion_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<Look>("look");

    for (double a : {0.0, 14.0, 33.0, 62.0, 117.0})
        QTest::addRow("rectangle at %g°", a) << a << Look{60, 190, 0, 0};
    QTest::newRow("contrast 100, blur") << 24.0 << Look{70, 170, 0.8, 0};
    QTest::newRow("noise 4") << 51.0 << Look{60, 190, 0.6, 4};
}

void EdgeLinesAnglesTest::perpendicularInRegion()
{
    QFETCH(double, degrees);
    QFETCH(Look, look);
    const QPointF c(100.35, 80.7), u = unit(degrees), v(-u.y(), u.x());
    const QVector<QPointF> corners{c - u * 50 - v * 30, c + u * 50 - v * 30, c + u * 50 + v * 30, c - u * 50 + v * 30};
    const cv::Mat image = polygonImage(200, 160, corners, look);
    const TrueLine sides[4] = {{corners[0], degrees}, {corners[1], degrees + 90}, {corners[2], degrees},
                               {corners[3], degrees + 90}};
    // The search works on a region of the image; results come back in
    // image coordinates.
    const QPoint origin(10, 5);
    const cv::Mat region = image(cv::Rect(origin.x(), origin.y(), 180, 150));
    EdgeDetector detector;
    QVector<QPointF> points;
    int count = -1;
    QCOMPARE(detector.detectPerpendicularInRegion(region, origin, points, count, 1), 0);
    QCOMPARE(count, 1);
    QCOMPARE(points.size(), 4);
    // Each line's ends on one side (edge drawing: whole-pixel edges, within
    // 1 px), the two sides perpendicular.
    auto sideOf = [&](const QPointF &p, const QPointF &q) {
        for (int s = 0; s < 4; ++s)
            if (sides[s].distance(p) < 1.0 && sides[s].distance(q) < 1.0)
                return s;
        return -1;
    };
    const int first = sideOf(points[0], points[1]), second = sideOf(points[2], points[3]);
    QVERIFY2(first >= 0 && second >= 0,
             qPrintable(text(points[0]) + text(points[1]) + text(points[2]) + text(points[3])));
    QCOMPARE((first + second) % 2, 1);
    // The longest of each direction: a long side (100 px) first only when
    // the search starts from it; at least 20 px each.
    QVERIFY(std::hypot(points[1].x() - points[0].x(), points[1].y() - points[0].y()) > 20.0);
    QVERIFY(std::hypot(points[3].x() - points[2].x(), points[3].y() - points[2].y()) > 20.0);
}

void EdgeLinesAnglesTest::angleInRegion_data()
{
    QTest::addColumn<double>("armA");
    QTest::addColumn<double>("armB");
    QTest::addColumn<Look>("look");

    QTest::newRow("45° opening") << 5.0 << 50.0 << Look{60, 190, 0, 0};
    QTest::newRow("70° opening") << 200.0 << 270.0 << Look{60, 190, 0, 0};
    QTest::newRow("100° opening") << 115.0 << 215.0 << Look{60, 190, 0, 0};
    QTest::newRow("130°, blur and noise") << 290.0 << 60.0 << Look{60, 190, 1.0, 4};
    QTest::newRow("80°, contrast 100") << 35.0 << 115.0 << Look{70, 170, 0, 0};
}

void EdgeLinesAnglesTest::angleInRegion()
{
    QFETCH(double, armA);
    QFETCH(double, armB);
    QFETCH(Look, look);
    const QPointF vertex(100.3, 80.6);
    const cv::Mat image = wedgeImage(200, 160, vertex, armA, armB, look);
    const QPoint origin(30, 15);
    const cv::Mat region = image(cv::Rect(origin.x(), origin.y(), 140, 130));
    EdgeDetector detector;
    QVector<QPointF> points;
    int count = -1;
    QCOMPARE(detector.detectAngleInRegion(region, origin, points, count, 1), 0);
    QCOMPARE(count, 1);
    QCOMPARE(points.size(), 3);
    double opening = std::fabs(armB - armA);
    opening = std::min(opening, 360.0 - opening);
    // Edge-drawing lines: within 1 px of the edge, so the vertex within
    // √2 / sin(opening).
    const double bound = std::sqrt(2.0) / std::sin(opening * kPi / 180.0);
    const double error = std::hypot(points[1].x() - vertex.x(), points[1].y() - vertex.y());
    QVERIFY2(error < bound, qPrintable(QString("%1 >= %2").arg(error).arg(bound)));
    // The outer points are the arms' far ends, one on each arm.
    const TrueLine a{vertex, armA}, b{vertex, armB};
    const bool aFirst = a.distance(points[0]) < 1.0;
    QVERIFY2((aFirst ? b : a).distance(points[2]) < 1.0 && (aFirst || b.distance(points[0]) < 1.0),
             qPrintable(text(points[0]) + text(points[2])));
    for (const QPointF &p : {points[0], points[2]})
        QVERIFY(std::hypot(p.x() - vertex.x(), p.y() - vertex.y()) > 30.0);
}

void EdgeLinesAnglesTest::regionSearchRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<cv::Mat>("image");

    const cv::Mat uniform = uniformImage(120, 100);
    // One direction only: no perpendicular, no angle.
    const cv::Mat bar = barImage(120, 100, TrueLine{QPointF(60.3, 50.2), 35}, 12);
    // A chequer of 8-px squares: many lines, none 10 px long.
    cv::Mat chequer = uniformImage(120, 100, 60);
    for (int y = 20; y + 8 <= 80; y += 16)
        for (int x = 20; x + 8 <= 100; x += 16)
            chequer(cv::Rect(x, y, 8, 8)).setTo(cv::Scalar(200, 200, 200));
    QTest::newRow("perpendicular, uniform") << 13 << uniform;
    QTest::newRow("perpendicular, one direction") << 13 << bar;
    QTest::newRow("angle, uniform") << 16 << uniform;
    QTest::newRow("angle, parallel lines only") << 16 << bar;
    QTest::newRow("angle, short lines only") << 16 << chequer;
    // Edge drawing's anchors must stand 35 (38) grey levels above their
    // neighbours' gradient: a faint wedge gives no line at all.
    const cv::Mat faint = wedgeImage(120, 100, QPointF(60.3, 50.6), 10, 85, Look{100, 140, 0, 0});
    QTest::newRow("perpendicular, contrast 40") << 13 << faint;
    QTest::newRow("angle, contrast 40") << 16 << faint;
}

void EdgeLinesAnglesTest::regionSearchRefused()
{
    QFETCH(int, kind);
    QFETCH(cv::Mat, image);
    EdgeDetector detector;
    QVector<QPointF> points;
    int count = -1;
    const int ret = kind == 13 ? detector.detectPerpendicularInRegion(image, QPoint(5, 5), points, count, 1)
                               : detector.detectAngleInRegion(image, QPoint(5, 5), points, count, 1);
    QCOMPARE(ret, -1);
    QCOMPARE(count, 0);
}

void EdgeLinesAnglesTest::dispatch_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QVector<QPointF>>("truth"); // true position of each result point
    QTest::addColumn<double>("bound");
    QTest::addColumn<double>("rotation");

    // One rotated rectangle (corners 0-3) serves every kind.
    const QPointF c(100.35, 80.7), u = unit(28), v(-u.y(), u.x());
    const QPointF k0 = c - u * 55 - v * 35, k1 = c + u * 55 - v * 35, k2 = c + u * 55 + v * 35, k3 = c - u * 55 + v * 35;
    const QPointF offset = QPointF(1.5, -2);
    const double crossing = crossingBound(90);
    QTest::newRow("mode 2, Par") << 2 << 9 << QVector<QPointF>{k0 + u * 15 + v * 2, k1 - u * 15 - v * 2, k3 + u * 40 - v * 2}
                                 << QVector<QPointF>{} << kLineBound << 28.0;
    QTest::newRow("mode 2, Ver") << 2 << 12 << QVector<QPointF>{k0 + u * 15 + v * 2, k1 - u * 15 - v * 2, k2 - v * 15}
                                 << QVector<QPointF>{} << kLineBound << 28.0;
    QTest::newRow("mode 2, ThreeAng") << 2 << 16 << QVector<QPointF>{k0 + u * 80, k1 + offset, k2 - v * 50}
                                      << QVector<QPointF>{{}, k1, {}} << crossing << 28.0;
    QTest::newRow("mode 2, Poly") << 2 << 26 << QVector<QPointF>{k0 + offset, k1 - offset, k2 + offset, k3 - offset}
                                  << QVector<QPointF>{k1, k2, k3, k0} << crossing << 28.0;
    QTest::newRow("mode 3, ThreeAng") << 3 << 16 << QVector<QPointF>{k1 - u * 45 - v * 20, k1 + u * 8 + v * 45}
                                      << QVector<QPointF>{{}, k1, {}} << std::sqrt(2.0) << 28.0;
    QTest::newRow("mode 3, FourPointVerLine") << 3 << 13 << QVector<QPointF>{QPointF(15, 10), QPointF(185, 150)}
                                              << QVector<QPointF>{} << 1.0 << 28.0;
    // Upright: the left side is at x = 45.35; the result's whole-pixel x
    // lies up to 1 px lower than the fit.
    QTest::newRow("mode 2, VLine") << 2 << 7 << QVector<QPointF>{QPointF(46.5, 70), QPointF(46.5, 100)}
                                   << QVector<QPointF>{} << 1.0 + kLineBound << 0.0;
}

void EdgeLinesAnglesTest::dispatch()
{
    QFETCH(int, mode);
    QFETCH(int, kind);
    QFETCH(QVector<QPointF>, points);
    QFETCH(QVector<QPointF>, truth);
    QFETCH(double, bound);
    QFETCH(double, rotation);
    const QPointF c(100.35, 80.7), u = unit(rotation), v(-u.y(), u.x());
    const QVector<QPointF> corners{c - u * 55 - v * 35, c + u * 55 - v * 35, c + u * 55 + v * 35, c - u * 55 + v * 35};
    const QImage image = toQImage(polygonImage(200, 160, corners, Look{60, 190, 0.8, 3}));
    EdgeDetectInfo request;
    request.mode = EdgeDetectMode(mode);
    request.shapeType = kind;
    request.points = points;
    request.fullPoint = true;
    EdgeDetector detector;
    EdgeDetectInfo result;
    detector.detect(result, image, request, 1.0);
    QCOMPARE(messages().filter("unsupport shape type").size(), 0);
    QCOMPARE(messages().filter("detect edge failed").size(), 0);
    QVERIFY(result.points != request.points);
    QCOMPARE(result.shapeCount, mode == 3 ? 1 : 0);
    // Every result point lies on a side of the rectangle; where the truth
    // names a corner, on that corner.
    for (int k = 0; k < result.points.size(); ++k) {
        const QPointF p = result.points[k];
        if (k < truth.size() && !truth[k].isNull()) {
            QVERIFY2(std::hypot(p.x() - truth[k].x(), p.y() - truth[k].y()) < bound, qPrintable(text(p)));
            continue;
        }
        double nearest = 1e9;
        for (int s = 0; s < 4; ++s) {
            const TrueLine side{corners[s], rotation + 90.0 * s};
            nearest = std::min(nearest, side.distance(p));
        }
        QVERIFY2(nearest < bound, qPrintable(QString("%1: %2").arg(k).arg(text(p))));
    }
}

QTEST_GUILESS_MAIN(EdgeLinesAnglesTest)
#include "test_edge_lines_angles.moc"
