// Edge detector straight-line fitting on synthetic edges: the segment box,
// line and horizontal-line refits (angles, contrasts, blur, noise), the
// four-point parallel, perpendicular and angle shapes, wrong point counts and
// degenerate boxes, and the line search in a region (with the edge-drawing
// operator that the search passes).
#include <QtTest>

#include "scene/EdgeDetector.h"
#include "test_edge_images.h"

#include <opencv2/ximgproc/edge_drawing.hpp>

#include <cmath>

using namespace edgetest;

namespace {

// The refit rests on Canny pixels (whole pixels, up to half a pixel of
// quantisation) fitted by least squares; a quarter pixel more for blur and
// noise. The region search's edge-drawing lines run through pixel centres
// likewise.
constexpr double kFitBound = 0.75;

double cross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

} // namespace

class EdgeFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qInstallMessageHandler(collectMessages); }
    void segmentBox();
    void fitLine_data();
    void fitLine();
    void fitLineRefusals();
    void fitHLine();
    void fourPointShapes();
    void operator101GivesPrewittEdges();
    void findLineInRegion_data();
    void findLineInRegion();
    void findLineInRegionShortLines();
};

void EdgeFitTest::segmentBox()
{
    // Segment (10, 20)–(50, 50), length 50, margin 6: a 62 × 12 rectangle.
    const QPointF p1(10, 20), p2(50, 50);
    QPointF c[4];
    EdgeDetector::segmentBox(p1, p2, c, 6);
    const QPointF u = (p2 - p1) / 50.0, n(-u.y(), u.x());
    auto along = [&](const QPointF &p) { return QPointF::dotProduct(p - p1, u); };
    auto across = [&](const QPointF &p) { return QPointF::dotProduct(p - p1, n); };
    // end-left, end-right, start-right, start-left
    const double expectAlong[4] = {56, 56, -6, -6};
    for (int k = 0; k < 4; ++k) {
        QVERIFY(std::fabs(along(c[k]) - expectAlong[k]) < 1e-9);
        QVERIFY(std::fabs(std::fabs(across(c[k])) - 6) < 1e-9);
    }
    QVERIFY(across(c[0]) * across(c[1]) < 0);
    QVERIFY(std::fabs(across(c[1]) - across(c[2])) < 1e-9);

    // Equal points: the corners are left as they came.
    QPointF same[4] = {QPointF(1, 1), QPointF(2, 2), QPointF(3, 3), QPointF(4, 4)};
    EdgeDetector::segmentBox(p1, p1, same, 6);
    QCOMPARE(same[2], QPointF(3, 3));
}

void EdgeFitTest::fitLine_data()
{
    QTest::addColumn<TrueLine>("truth");
    QTest::addColumn<Look>("look");
    QTest::addColumn<double>("offset");

    const double angles[] = {0, 7.5, 17, 45, 73, 90, 121, 164};
    for (double a : angles)
        QTest::addRow("sharp %g°", a) << TrueLine{QPointF(100.3, 80.7), a} << Look{60, 190, 0, 0} << 3.0;
    QTest::newRow("contrast 40") << TrueLine{QPointF(100.6, 80.2), 33} << Look{100, 140, 0, 0} << -3.0;
    QTest::newRow("blur 1.5") << TrueLine{QPointF(100.25, 80.75), 12} << Look{60, 190, 1.5, 0} << 4.0;
    QTest::newRow("noise 6") << TrueLine{QPointF(100.4, 80.1), 104} << Look{60, 190, 0, 6} << -2.5;
    QTest::newRow("blur and noise") << TrueLine{QPointF(100.9, 80.3), 151} << Look{60, 190, 1.0, 4} << 6.0;
}

void EdgeFitTest::fitLine()
{
    QFETCH(TrueLine, truth);
    QFETCH(Look, look);
    QFETCH(double, offset);
    const cv::Mat image = edgeImage(200, 160, truth, look);
    const QPointF n = normalOf(truth);
    // The drawn ends lie off the edge and a little apart along it.
    QVector<QPointF> points{truth.at(-35) + n * offset, truth.at(30) + n * (offset * 0.5)};
    EdgeDetector detector;
    QCOMPARE(detector.fitLineByPoints(image, points), 0);
    for (const QPointF &p : points)
        QVERIFY2(truth.distance(p) < kFitBound, qPrintable(QString::number(truth.distance(p))));

    QVector<QPointF> again{truth.at(-35) + n * offset, truth.at(30) + n * (offset * 0.5)};
    detector.fitLineByPoints(image, again);
    QCOMPARE(again, points);
}

void EdgeFitTest::fitLineRefusals()
{
    const cv::Mat image = edgeImage(200, 160, TrueLine{QPointF(100, 80), 30});
    EdgeDetector detector;
    // Coincident points: no box, area under 2.
    QVector<QPointF> same{QPointF(50, 50), QPointF(50, 50)};
    QCOMPARE(detector.fitLineByPoints(image, same), -1);
    QCOMPARE(same, (QVector<QPointF>{QPointF(50, 50), QPointF(50, 50)}));
    // Wrong point counts.
    QVector<QPointF> three{QPointF(1, 1), QPointF(5, 5), QPointF(9, 1)};
    QCOMPARE(detector.fitLineByPoints(image, three), -1);
    QCOMPARE(detector.fitHLineByPoints(image, three), -1);
    QCOMPARE(detector.fitFourAngByPoints(image, three), -1);
    QCOMPARE(detector.fitFourPointParLineByPoints(image, three), -1);
    QCOMPARE(detector.fitFourPointVerLineByPoints(image, three), -1);
    QCOMPARE(three.size(), 3);
    // A line wholly outside the image: its clamped box is empty.
    QVector<QPointF> outside{QPointF(-80, -60), QPointF(-40, -60)};
    QCOMPARE(detector.fitLineByPoints(image, outside), -1);
    QCOMPARE(detector.fitHLineByPoints(image, outside), -1);
}

void EdgeFitTest::fitHLine()
{
    // An edge slanted by 1.5 degrees: the refitted horizontal line ends
    // level, at the edge's height near the middle.
    const TrueLine truth{QPointF(100.0, 80.4), 1.5};
    const cv::Mat image = edgeImage(200, 160, truth, Look{60, 190, 0.8, 2});
    QVector<QPointF> points{QPointF(70, 84), QPointF(130, 84)};
    EdgeDetector detector;
    QCOMPARE(detector.fitHLineByPoints(image, points), 0);
    QCOMPARE(points[0].y(), points[1].y());
    QCOMPARE(points[0].y(), std::floor(points[0].y())); // a whole pixel
    QVERIFY2(std::fabs(points[0].y() - truth.at(0).y()) <= 1.0, qPrintable(QString::number(points[0].y())));
    QVERIFY(std::fabs(points[0].x() - 70) < 2 && std::fabs(points[1].x() - 130) < 2);
}

void EdgeFitTest::fourPointShapes()
{
    // A bright corner region below an edge at 3 degrees and left of an edge
    // at 84 degrees: two nearly perpendicular edges.
    const TrueLine first{QPointF(100.3, 60.4), 3};
    const TrueLine second{QPointF(140.6, 90.2), 84};
    const cv::Mat image = render(
        220, 160, [&](const QPointF &p) { return first.signedDistance(p) > 0 && second.signedDistance(p) > 0; },
        Look{60, 190, 0, 0});
    const QPointF n1 = normalOf(first), n2 = normalOf(second);
    const QVector<QPointF> drawn{first.at(-50) + n1 * 3, first.at(-10) + n1 * 2, second.at(5) - n2 * 3,
                                 second.at(45) - n2 * 2};
    EdgeDetector detector;

    QVector<QPointF> angle = drawn;
    QCOMPARE(detector.fitFourAngByPoints(image, angle), 0);
    for (int k = 0; k < 2; ++k) {
        QVERIFY(first.distance(angle[k]) < kFitBound);
        QVERIFY(second.distance(angle[k + 2]) < kFitBound);
    }

    // Perpendicular: the second pair is laid at exactly 90 degrees to the
    // first through the midpoint of its refitted points.
    QVector<QPointF> ver = drawn;
    QCOMPARE(detector.fitFourPointVerLineByPoints(image, ver), 0);
    QCOMPARE(ver[0], angle[0]);
    QCOMPARE(ver[1], angle[1]);
    const QPointF d1 = ver[1] - ver[0], d2 = ver[3] - ver[2];
    QVERIFY(std::fabs(QPointF::dotProduct(d1, d2)) < 1e-9 * std::hypot(d1.x(), d1.y()) * std::hypot(d2.x(), d2.y()));
    const QPointF mid = (angle[2] + angle[3]) / 2.0;
    QVERIFY(std::fabs(cross(d2, mid - ver[2])) < 1e-6);

    // Parallel: exactly parallel to the first pair, same midpoint line.
    QVector<QPointF> par = drawn;
    QCOMPARE(detector.fitFourPointParLineByPoints(image, par), 0);
    const QPointF e2 = par[3] - par[2];
    QVERIFY(std::fabs(cross(d1, e2)) < 1e-9 * std::hypot(d1.x(), d1.y()) * std::hypot(e2.x(), e2.y()));
    QVERIFY(std::fabs(cross(e2, mid - par[2])) < 1e-6);
}

void EdgeFitTest::operator101GivesPrewittEdges()
{
    // The region search passes Prewitt where the operator value 101 is asked
    // for: the installed OpenCV treats both alike.
    const cv::Mat images[] = {edgeImage(120, 100, TrueLine{QPointF(60.3, 50.7), 17}),
                              edgeImage(120, 100, TrueLine{QPointF(60.3, 50.7), 45}, Look{60, 190, 1.5, 0}),
                              edgeImage(120, 100, TrueLine{QPointF(60.3, 50.7), 104}, Look{60, 190, 0, 6}),
                              barImage(120, 100, TrueLine{QPointF(60, 50), 70}, 6, Look{90, 150, 1.0, 3})};
    for (const cv::Mat &bgr : images) {
        cv::Mat grey;
        cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
        const EdgeDrawingRun unnamed = runEdgeDrawing(grey, 101, 10, 10, 5, 5);
        const EdgeDrawingRun prewitt = runEdgeDrawing(grey, cv::ximgproc::EdgeDrawing::PREWITT, 10, 10, 5, 5);
        QVERIFY(cv::countNonZero(prewitt.edges) > 0);
        QCOMPARE(cv::countNonZero(unnamed.edges != prewitt.edges), 0);
        QCOMPARE(unnamed.lines, prewitt.lines);
    }
}

void EdgeFitTest::findLineInRegion_data()
{
    QTest::addColumn<TrueLine>("truth");
    QTest::addColumn<Look>("look");

    // (A perfectly sharp step at exactly 45 degrees gives Prewitt edge
    // drawing no anchors; blurred it is found.)
    const double angles[] = {0, 17, 73, 90, 121};
    for (double a : angles)
        QTest::addRow("sharp %g°", a) << TrueLine{QPointF(100.3, 80.7), a} << Look{60, 190, 0, 0};
    QTest::newRow("45°, blur 1.5") << TrueLine{QPointF(100.3, 80.7), 45} << Look{60, 190, 1.5, 0};
    QTest::newRow("noise 6") << TrueLine{QPointF(100.4, 80.1), 104} << Look{60, 190, 0, 6};
    QTest::newRow("contrast 40, blur") << TrueLine{QPointF(100.6, 80.2), 33} << Look{100, 140, 1.0, 0};
}

void EdgeFitTest::findLineInRegion()
{
    QFETCH(TrueLine, truth);
    QFETCH(Look, look);
    const cv::Mat image = edgeImage(200, 160, truth, look);
    const cv::Rect roi(60, 40, 80, 80);
    EdgeDetector detector;
    QVector<QPointF> points{QPointF(1, 2)};
    int count = -1;
    QCOMPARE(detector.findLineInRegion(image(roi), QPoint(roi.x, roi.y), points, count, 1), 0);
    QCOMPARE(count, 1);
    QCOMPARE(points.size(), 2);
    for (const QPointF &p : points)
        QVERIFY2(truth.distance(p) < kFitBound, qPrintable(QString::number(truth.distance(p))));
    const QPointF d = points[1] - points[0];
    QVERIFY(std::hypot(d.x(), d.y()) >= 15.0);
}

void EdgeFitTest::findLineInRegionShortLines()
{
    // Only a 10-pixel edge in the region: nothing of 15 pixels or more.
    const cv::Mat image = render(
        80, 80, [](const QPointF &p) { return p.x() > 35.5 && p.x() < 45.5 && p.y() > 35.5 && p.y() < 45.5; },
        Look{60, 190, 0, 0});
    EdgeDetector detector;
    QVector<QPointF> points;
    int count = -1;
    QCOMPARE(detector.findLineInRegion(image, QPoint(0, 0), points, count, 1), -1);
    QCOMPARE(count, 0);
    QVERIFY(points.isEmpty());
    // A uniform region has no line at all.
    QCOMPARE(detector.findLineInRegion(uniformImage(40, 40), QPoint(0, 0), points, count, 1), -1);
}

QTEST_GUILESS_MAIN(EdgeFitTest)
#include "test_edge_fit.moc"
