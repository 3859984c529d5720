// Edge detector contour searches: grouping of mask pixels, the sampling
// loop's bound and line sampling (repeatable), line contours around a drawn
// segment on synthetic edges (angles, contrasts, blur, noise, the faint-edge
// second pass), lines along a direction, and the right-angle search.
#include <QtTest>

#include "scene/EdgeDetector.h"
#include "test_edge_images.h"

#include <opencv2/imgproc.hpp>

#include <climits>
#include <cmath>

using namespace edgetest;

namespace {

// Canny marks whole pixels and the fitted line goes through their centres:
// up to half a pixel of quantisation, plus a quarter for blur and noise.
constexpr double kContourBound = 0.75;
// Corners are crossings of two such lines at about 90 degrees: √2 · 0.75.
constexpr double kCornerBound = 1.1;

} // namespace

class EdgeContoursTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qInstallMessageHandler(collectMessages); }
    void extractContours();
    void samplingBound_data();
    void samplingBound();
    void ransacLine();
    void findLineContours_data();
    void findLineContours();
    void findLineContoursFaintEdge();
    void findLineContoursLeavesCrossingEdges();
    void findLines();
    void findRightAngle_data();
    void findRightAngle();
    void findRightAngleClippedSide();
};

void EdgeContoursTest::extractContours()
{
    cv::Mat mask = cv::Mat::zeros(8, 10, CV_8UC1);
    // A diagonal chain (8-connected, one group of 5), a 2×3 block and a
    // lone pixel.
    for (int i = 0; i < 5; ++i)
        mask.at<uchar>(1 + i, 1 + i) = 255;
    mask(cv::Rect(7, 1, 2, 3)).setTo(255);
    mask.at<uchar>(7, 0) = 255;
    const cv::Mat before = mask.clone();

    EdgeDetector::ContourList groups;
    EdgeDetector::extractContours(mask, groups, 2);
    QCOMPARE(int(groups.size()), 2);
    QCOMPARE(int(groups[0].size()), 5);
    QCOMPARE(groups[0].front(), cv::Point(1, 1)); // scan order: the first set pixel starts the group
    QCOMPARE(int(groups[1].size()), 6);
    QCOMPARE(groups[1].front(), cv::Point(7, 1));
    QCOMPARE(cv::countNonZero(mask != before), 0); // the input is left alone

    EdgeDetector::ContourList big;
    EdgeDetector::extractContours(mask, big, 6);
    QCOMPARE(int(big.size()), 1);
    QCOMPARE(int(big[0].size()), 6);
}

void EdgeContoursTest::samplingBound_data()
{
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("inliers");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("expected");

    // ⌈log 0.005 / log(1 − 0.25)⌉ = ⌈18.42⌉
    QTest::newRow("half of the points, pairs") << 1000 << 25 << 50 << 2 << 19;
    QTest::newRow("never raised") << 10 << 25 << 50 << 2 << 10;
    QTest::newRow("no inlier: infinite, kept") << 1000 << 0 << 50 << 2 << 1000;
    QTest::newRow("tiny share: beyond int, kept") << 1000 << 1 << 100000 << 3 << 1000;
    QTest::newRow("all inliers") << 1000 << 50 << 50 << 3 << 0;
    QTest::newRow("empty contour") << 1000 << 0 << 0 << 2 << 1000;
}

void EdgeContoursTest::samplingBound()
{
    QFETCH(int, bound);
    QFETCH(int, inliers);
    QFETCH(int, count);
    QFETCH(int, sample);
    QFETCH(int, expected);
    QCOMPARE(EdgeDetector::samplingBound(bound, inliers, count, sample), expected);
}

void EdgeContoursTest::ransacLine()
{
    // 40 points on y = 2x + 1 and 10 scattered points off it.
    EdgeDetector::Contour contour;
    for (int x = 0; x < 40; ++x)
        contour.emplace_back(x, 2 * x + 1);
    for (int k = 0; k < 10; ++k)
        contour.emplace_back(5 * k, 2 * (5 * k) + 1 + 7 + k);

    EdgeDetector::Contour first = contour;
    EdgeDetector::LineEquation line{0, 0, 0};
    EdgeDetector::ContourList pieces;
    const double confidence = EdgeDetector::ransacLine(first, line, pieces, 50.0);
    QCOMPARE(int(pieces.size()), 1);
    QCOMPARE(int(pieces[0].size()), 40);
    QCOMPARE(int(first.size()), 10); // the outliers stay for the next run
    QCOMPARE(confidence, 40 / 50.0);
    QVERIFY(std::fabs(line[0] * 3 + line[1] * 7 + line[2]) / std::hypot(line[0], line[1]) < 1e-9);

    // Same contour, same result.
    EdgeDetector::Contour second = contour;
    EdgeDetector::LineEquation line2{0, 0, 0};
    EdgeDetector::ContourList pieces2;
    QCOMPARE(EdgeDetector::ransacLine(second, line2, pieces2, 50.0), confidence);
    QCOMPARE(pieces2, pieces);
    QCOMPARE(line2, line);

    // One point: nothing to sample, nothing changes.
    EdgeDetector::Contour single{cv::Point(3, 3)};
    QCOMPARE(EdgeDetector::ransacLine(single, line, pieces, 10.0), 0.0);
    QCOMPARE(int(single.size()), 1);
    QCOMPARE(int(pieces.size()), 1);

    // Only equal points: no candidate explains any point.
    EdgeDetector::Contour same(5, cv::Point(4, 4));
    QCOMPARE(EdgeDetector::ransacLine(same, line, pieces, 10.0), 0.0);
    QVERIFY(same.empty());
    QCOMPARE(int(pieces.size()), 2);
    QVERIFY(pieces.back().empty());
}

void EdgeContoursTest::findLineContours_data()
{
    QTest::addColumn<TrueLine>("truth");
    QTest::addColumn<Look>("look");
    QTest::addColumn<double>("offset");

    const double angles[] = {0, 7.5, 17, 45, 73, 90, 121, 164};
    for (double a : angles)
        QTest::addRow("sharp %g°", a) << TrueLine{QPointF(100.3, 80.7), a} << Look{60, 190, 0, 0} << 3.0;
    QTest::newRow("contrast 40") << TrueLine{QPointF(100.6, 80.2), 33} << Look{100, 140, 0, 0} << -3.0;
    QTest::newRow("dark to bright reversed") << TrueLine{QPointF(99.5, 79.5), 61} << Look{190, 60, 0, 0} << 4.0;
    QTest::newRow("blur 1.5") << TrueLine{QPointF(100.25, 80.75), 12} << Look{60, 190, 1.5, 0} << 3.0;
    QTest::newRow("noise 6") << TrueLine{QPointF(100.4, 80.1), 104} << Look{60, 190, 0, 6} << -2.5;
    QTest::newRow("blur and noise") << TrueLine{QPointF(100.9, 80.3), 151} << Look{60, 190, 1.0, 4} << 3.5;
}

void EdgeContoursTest::findLineContours()
{
    QFETCH(TrueLine, truth);
    QFETCH(Look, look);
    QFETCH(double, offset);
    const cv::Mat image = edgeImage(200, 160, truth, look);
    const QPointF n = normalOf(truth);
    QPointF p0 = truth.at(-30) + n * offset;
    QPointF p1 = truth.at(30) + n * offset;
    const QPointF drawn0 = p0, drawn1 = p1;
    EdgeDetector::findLineContours(image, p0, p1, 10);
    QVERIFY2(truth.distance(p0) < kContourBound && truth.distance(p1) < kContourBound,
             qPrintable(QString("errors %1 %2").arg(truth.distance(p0)).arg(truth.distance(p1))));
    // The ends move across the edge only: they are feet of the drawn ones.
    const QPointF d = truth.direction();
    QVERIFY(std::fabs(QPointF::dotProduct(p0 - drawn0, d)) < 0.2);
    QVERIFY(std::fabs(QPointF::dotProduct(p1 - drawn1, d)) < 0.2);

    // Repeatable: same image, same segment, same points.
    QPointF q0 = drawn0, q1 = drawn1;
    EdgeDetector::findLineContours(image, q0, q1, 10);
    QCOMPARE(q0, p0);
    QCOMPARE(q1, p1);
}

void EdgeContoursTest::findLineContoursFaintEdge()
{
    // Contrast 12: after the 3×3 blur the first pass's Canny 30/60 sees no
    // edge; the second pass (no blur, 15/45) does.
    const TrueLine truth{QPointF(100.0, 80.0), 90};
    const cv::Mat image = edgeImage(200, 160, truth, Look{120, 132, 0, 0});
    cv::Mat grey, blurred, edges;
    cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(grey, blurred, cv::Size(3, 3), 1.0, 0.0);
    cv::Canny(blurred, edges, 30, 60);
    QCOMPARE(cv::countNonZero(edges), 0);

    QPointF p0(103, 50), p1(103, 110);
    EdgeDetector::findLineContours(image, p0, p1, 10);
    QVERIFY2(truth.distance(p0) < kContourBound && truth.distance(p1) < kContourBound,
             qPrintable(QString("x %1 %2").arg(p0.x()).arg(p1.x())));
}

void EdgeContoursTest::findLineContoursLeavesCrossingEdges()
{
    // Only an edge at 40 degrees to the drawn segment lies in the band: no
    // contour passes the direction test, the segment stays as drawn.
    const TrueLine truth{QPointF(100, 80), 40};
    const cv::Mat image = edgeImage(200, 160, truth);
    QPointF p0(70, 80), p1(130, 80);
    EdgeDetector::findLineContours(image, p0, p1, 10);
    QCOMPARE(p0, QPointF(70, 80));
    QCOMPARE(p1, QPointF(130, 80));

    // A uniform image: nothing found either.
    QPointF u0(70, 80), u1(130, 80);
    EdgeDetector::findLineContours(uniformImage(200, 160), u0, u1, 10);
    QCOMPARE(u0, QPointF(70, 80));
}

void EdgeContoursTest::findLines()
{
    const TrueLine truth{QPointF(60.4, 50.2), 20};
    const cv::Mat image = edgeImage(120, 100, truth);
    cv::Mat grey, gx, gy, edges;
    cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    cv::Sobel(grey, gx, CV_32F, 1, 0, 5);
    cv::Sobel(grey, gy, CV_32F, 0, 1, 5);
    cv::Canny(grey, edges, 40, 80, 5);
    const cv::Rect roi(20, 20, 80, 60);
    const QPointF direction = truth.direction() * 40;

    std::vector<EdgeDetector::LineEquation> lines;
    EdgeDetector::findLines(edges(roi), gx(roi), gy(roi), direction, QPoint(roi.x, roi.y), lines);
    QVERIFY(!lines.empty());
    // The best line, in the whole image's coordinates, lies on the edge.
    const auto &l = lines.front();
    for (double t : {-25.0, 25.0}) {
        const QPointF p = truth.at(t);
        const QPointF foot = p - QPointF(l[0], l[1]) * ((l[0] * p.x() + l[1] * p.y() + l[2]) / (l[0] * l[0] + l[1] * l[1]));
        QVERIFY2(truth.distance(foot) < kContourBound, qPrintable(QString::number(truth.distance(foot))));
    }

    // A direction shorter than 5 pixels gives nothing, whatever the edges.
    std::vector<EdgeDetector::LineEquation> none;
    EdgeDetector::findLines(edges(roi), gx(roi), gy(roi), truth.direction() * 4.9, QPoint(roi.x, roi.y), none);
    QVERIFY(none.empty());
}

void EdgeContoursTest::findRightAngle_data()
{
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("skew");
    QTest::addColumn<bool>("found");

    QTest::newRow("square corners") << 0.0 << 0.0 << true;
    QTest::newRow("rotated 10") << 10.0 << 0.0 << true;
    QTest::newRow("rotated 33") << 33.0 << 0.0 << true;
    QTest::newRow("corners of 88 degrees") << 10.0 << 2.0 << true;
    QTest::newRow("corners of 86 degrees") << 10.0 << 4.0 << false;
}

void EdgeContoursTest::findRightAngle()
{
    QFETCH(double, rotation);
    QFETCH(double, skew);
    QFETCH(bool, found);
    const double r = rotation * kPi / 180, s = skew * kPi / 180;
    const QPointF c(100.4, 90.6);
    const QPointF u(std::cos(r), std::sin(r)), v(-std::sin(r + s), std::cos(r + s));
    const QPointF q[4] = {c - u * 50 - v * 35, c + u * 50 - v * 35, c + u * 50 + v * 35, c - u * 50 + v * 35};
    const cv::Mat image = quadImage(200, 180, q);
    const QVector<QPointF> drawn{q[0] + QPointF(2, -1.5), q[1] + QPointF(-1, 2), q[2] + QPointF(1.5, 1),
                                 q[3] + QPointF(-2, -1)};
    QVector<QPointF> corners = drawn;
    QCOMPARE(EdgeDetector::findRightAngle(image, corners, 10), found);
    if (!found) {
        QCOMPARE(corners, drawn);
        return;
    }
    // Corner k is the one found at the drawn corner k + 1. At 88 degrees
    // every corner passes the right-angle test, so every side is kept as
    // found and each corner is a crossing of two found lines.
    for (int k = 0; k < 4; ++k) {
        const QPointF d = corners[k] - q[(k + 1) % 4];
        QVERIFY2(std::hypot(d.x(), d.y()) < kCornerBound, qPrintable(QString("corner %1 off by %2").arg(k).arg(std::hypot(d.x(), d.y()))));
    }
}

void EdgeContoursTest::findRightAngleClippedSide()
{
    // The first side is drawn above the image: its band, clipped to the
    // image, holds no pixel, so that side has no line and the search gives up.
    const QPointF q[4] = {QPointF(20, 30), QPointF(120, 30), QPointF(120, 100), QPointF(20, 100)};
    const cv::Mat image = quadImage(160, 130, q);
    QVector<QPointF> corners{QPointF(20, -12), QPointF(120, -12), QPointF(120, 100), QPointF(20, 100)};
    const QVector<QPointF> drawn = corners;
    QVERIFY(!EdgeDetector::findRightAngle(image, corners, 10));
    QCOMPARE(corners, drawn);
}

QTEST_GUILESS_MAIN(EdgeContoursTest)
#include "test_edge_contours.moc"
