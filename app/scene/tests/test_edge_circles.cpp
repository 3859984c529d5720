// Arc and circle contour search of the edge detector on synthetic images
// with known circles (sub-pixel centres, several radii, contrasts, blur and
// noise), the least-squares circle fit, the sampling runs' bookkeeping,
// failure paths and repeatability.
#include <QtTest>

#include "scene/EdgeDetector.h"
#include "test_edge_images.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

using Contour = EdgeDetector::Contour;
using Circle = EdgeDetector::Circle;

// The shared disc image as grey: the circle search takes one channel.
cv::Mat discGrey(cv::Size size, double cx, double cy, double r, int inside, int outside, double blurSigma = 0.0,
                 double noiseSigma = 0.0)
{
    cv::Mat grey;
    cv::cvtColor(edgetest::discImage(size, cx, cy, r, inside, outside, blurSigma, noiseSigma), grey,
                 cv::COLOR_BGR2GRAY);
    return grey;
}

// Integer points of a circle, one per degree step.
Contour circlePoints(double cx, double cy, double r, double fromDeg, double toDeg, double stepDeg)
{
    Contour pts;
    for (double a = fromDeg; a < toDeg; a += stepDeg)
        pts.emplace_back(int(std::lround(cx + r * std::cos(a * M_PI / 180))),
                         int(std::lround(cy + r * std::sin(a * M_PI / 180))));
    return pts;
}

QPointF onCircle(double cx, double cy, double r, double deg)
{
    return QPointF(cx + r * std::cos(deg * M_PI / 180), cy + r * std::sin(deg * M_PI / 180));
}

// The listed circle nearest to the truth (centre distance plus radius error).
Circle nearest(const std::vector<Circle> &circles, const Circle &truth)
{
    Circle best = circles.front();
    auto error = [&](const Circle &c) {
        return std::hypot(c.cx - truth.cx, c.cy - truth.cy) + std::fabs(c.r - truth.r);
    };
    for (const Circle &c : circles)
        if (error(c) < error(best))
            best = c;
    return best;
}

} // namespace

Q_DECLARE_METATYPE(Circle)

class EdgeCirclesTest : public QObject
{
    Q_OBJECT

private slots:
    void lsFitCircle();
    void lsFitCircleRejects();
    void findCircleMatchesTruth_data();
    void findCircleMatchesTruth();
    void findArcsMatchesTruth_data();
    void findArcsMatchesTruth();
    void findNothing_data();
    void findNothing();
    void repeatable();
    void ransacBookkeeping();
};

void EdgeCirclesTest::lsFitCircle()
{
    // Points exactly on a circle give it back; a digitised circle comes
    // within the rounding of its points (half a pixel at most, far less on
    // average over a whole turn).
    struct Case
    {
        Contour points;
        Circle truth;
        double bound;
    };
    const Case cases[] = {
        {{{13, 24}, {15, 20}, {10, 15}, {7, 16}, {6, 23}}, {10, 20, 5}, 1e-9},
        {{{-30, 0}, {30, 0}, {0, 30}, {18, -24}}, {0, 0, 30}, 1e-9},
        {circlePoints(120.3, 80.7, 55.2, 0, 360, 1), {120.3, 80.7, 55.2}, 0.05},
        {circlePoints(40.5, 60.25, 12.5, 10, 170, 2), {40.5, 60.25, 12.5}, 0.5},
    };
    for (const Case &c : cases) {
        double cx = -1, cy = -1, r = -1;
        QVERIFY(EdgeDetector::LSFitCircle(c.points, cx, cy, r));
        QVERIFY2(std::fabs(cx - c.truth.cx) <= c.bound && std::fabs(cy - c.truth.cy) <= c.bound &&
                     std::fabs(r - c.truth.r) <= c.bound,
                 qPrintable(QString("got %1 %2 %3").arg(cx).arg(cy).arg(r)));
    }
}

void EdgeCirclesTest::lsFitCircleRejects()
{
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });
    double cx = 7, cy = 8, r = 9;
    // Fewer than three points: refused quietly, the circle untouched.
    const bool two = EdgeDetector::LSFitCircle({{0, 0}, {10, 0}}, cx, cy, r);
    const bool none = EdgeDetector::LSFitCircle({}, cx, cy, r);
    const QStringList quiet = messages;
    const Circle untouched{cx, cy, r};
    // Collinear points have no finite circle: refused with a warning.
    const bool collinear = EdgeDetector::LSFitCircle({{0, 0}, {5, 5}, {10, 10}, {20, 20}}, cx, cy, r);
    qInstallMessageHandler(previous);
    QVERIFY(!two && !none && !collinear);
    QVERIFY(quiet.isEmpty());
    QVERIFY((untouched == Circle{7, 8, 9}));
    QCOMPARE(messages, QStringList{"LSFitCircle():is infinite."});
}

void EdgeCirclesTest::findCircleMatchesTruth_data()
{
    QTest::addColumn<Circle>("truth");
    QTest::addColumn<int>("inside");
    QTest::addColumn<int>("outside");
    QTest::addColumn<double>("blur");
    QTest::addColumn<double>("noise");
    QTest::addColumn<Circle>("drawn");
    // The drawn circle misses the truth by a few pixels, as a user's clicks do.
    QTest::newRow("r60 dark on light") << Circle{100.3, 95.6, 60.4} << 40 << 200 << 0.0 << 0.0
                                       << Circle{102, 93, 58};
    QTest::newRow("r60 light on dark, blur, noise")
        << Circle{101.7, 99.2, 61.8} << 220 << 30 << 1.2 << 6.0 << Circle{99, 101, 64};
    QTest::newRow("r25 low contrast") << Circle{60.45, 58.8, 25.3} << 90 << 160 << 0.8 << 3.0
                                      << Circle{62, 57, 24};
    QTest::newRow("r34.9 tight tolerance") << Circle{70.5, 70.5, 34.9} << 30 << 230 << 1.0 << 2.0
                                           << Circle{71, 69, 36};
    QTest::newRow("r120 large") << Circle{160.2, 150.9, 120.6} << 200 << 60 << 1.5 << 5.0
                                << Circle{157, 153, 118};
}

void EdgeCirclesTest::findCircleMatchesTruth()
{
    QFETCH(Circle, truth);
    QFETCH(int, inside);
    QFETCH(int, outside);
    QFETCH(double, blur);
    QFETCH(double, noise);
    QFETCH(Circle, drawn);
    const int side = int(2 * (truth.cx + 10));
    const cv::Mat grey = discGrey(cv::Size(side, side), truth.cx, truth.cy, truth.r, inside, outside, blur, noise);
    std::vector<Circle> circles;
    EdgeDetector::findCircle(grey, drawn, circles, 10);
    QVERIFY(!circles.empty());
    const Circle got = nearest(circles, truth);
    // In pixel indices, as the picture is drawn: centre and radius measured
    // within 0.1 px (bounds 0.2). A half pixel added anywhere (to change
    // conventions, or to the radius) fails.
    const double centreError = std::hypot(got.cx - truth.cx, got.cy - truth.cy);
    const double radiusError = std::fabs(got.r - truth.r);
    QVERIFY2(centreError <= 0.2 && radiusError <= 0.2,
             qPrintable(QString("centre error %1, radius error %2").arg(centreError).arg(radiusError)));
}

void EdgeCirclesTest::findArcsMatchesTruth_data()
{
    QTest::addColumn<Circle>("truth");
    QTest::addColumn<double>("fromDeg");
    QTest::addColumn<double>("toDeg");
    QTest::addColumn<double>("blur");
    QTest::addColumn<double>("noise");
    // Arc ends and middle as clicked: on the true circle, off by up to 1.5 px.
    QTest::newRow("quarter, r70") << Circle{90.4, 88.7, 70.3} << 200.0 << 290.0 << 0.0 << 0.0;
    QTest::newRow("half, r45, blur, noise") << Circle{70.6, 75.2, 45.5} << -30.0 << 150.0 << 1.0 << 4.0;
    QTest::newRow("three quarters, r50") << Circle{80.25, 79.75, 50.2} << 30.0 << 300.0 << 0.8 << 2.0;
}

void EdgeCirclesTest::findArcsMatchesTruth()
{
    QFETCH(Circle, truth);
    QFETCH(double, fromDeg);
    QFETCH(double, toDeg);
    QFETCH(double, blur);
    QFETCH(double, noise);
    const int side = int(2 * (truth.cx + 10));
    const cv::Mat grey = discGrey(cv::Size(side, side), truth.cx, truth.cy, truth.r, 50, 210, blur, noise);
    const QPointF p0 = onCircle(truth.cx, truth.cy, truth.r + 1.5, fromDeg);
    const QPointF p1 = onCircle(truth.cx, truth.cy, truth.r - 1.0, (fromDeg + toDeg) / 2);
    const QPointF p2 = onCircle(truth.cx, truth.cy, truth.r + 0.5, toDeg);
    const Circle drawn{truth.cx + 1.2, truth.cy - 0.8, truth.r + 1.0};
    std::vector<Circle> circles;
    EdgeDetector::findArcs(grey, drawn, p0, p1, p2, circles, 10);
    QVERIFY(!circles.empty());
    const Circle got = nearest(circles, truth);
    // In pixel indices like the full-circle search. On part of a circle the
    // one-sided edge bias no longer cancels: centre and radius measured up
    // to 0.15 px (bounds 0.35).
    const double centreError = std::hypot(got.cx - truth.cx, got.cy - truth.cy);
    const double radiusError = std::fabs(got.r - truth.r);
    QVERIFY2(centreError <= 0.35 && radiusError <= 0.35,
             qPrintable(QString("centre error %1, radius error %2").arg(centreError).arg(radiusError)));
}

void EdgeCirclesTest::findNothing_data()
{
    QTest::addColumn<int>("image"); // 0 uniform, 1 disc, 2 small disc, 3 colour, 4 lower half disc
    QTest::addColumn<bool>("arc");
    QTest::addColumn<QPointF>("p1");
    // Disc centre (80, 80), radius 50; the arc runs from 200 to 340 degrees
    // (the upper side) unless p1 says otherwise.
    QTest::newRow("uniform circle") << 0 << false << QPointF();
    QTest::newRow("uniform arc") << 0 << true << onCircle(80, 80, 50, 270);
    QTest::newRow("tiny circle, contours under 20 px") << 2 << false << QPointF();
    QTest::newRow("middle point on the chord") << 1 << true << QPointF(80, 80 + 50 * std::sin(200 * M_PI / 180));
    QTest::newRow("not a grey image") << 3 << false << QPointF();
    QTest::newRow("edges only beyond the chord") << 4 << true << onCircle(80, 80, 50, 270);
}

void EdgeCirclesTest::findNothing()
{
    QFETCH(int, image);
    QFETCH(bool, arc);
    QFETCH(QPointF, p1);
    cv::Mat grey;
    switch (image) {
    case 0: grey = cv::Mat(160, 160, CV_8UC1, cv::Scalar(128)); break;
    case 1: grey = discGrey(cv::Size(160, 160), 80, 80, 50, 40, 200); break;
    case 2: grey = discGrey(cv::Size(160, 160), 80, 80, 2.5, 40, 200); break;
    case 4:
        grey = discGrey(cv::Size(160, 160), 80, 80, 50, 40, 200);
        grey.rowRange(0, 80).setTo(200);
        break;
    default: grey = cv::Mat(160, 160, CV_8UC3, cv::Scalar(128, 0, 0)); break;
    }
    std::vector<Circle> circles;
    if (arc) {
        EdgeDetector::findArcs(grey, Circle{80, 80, 50}, onCircle(80, 80, 50, 200), p1, onCircle(80, 80, 50, 340),
                               circles, 10);
    } else {
        const double r = image == 2 ? 3 : 50;
        EdgeDetector::findCircle(grey, Circle{80, 80, r}, circles, 10);
    }
    QVERIFY(circles.empty());
}

void EdgeCirclesTest::repeatable()
{
    const cv::Mat grey = discGrey(cv::Size(200, 200), 100.4, 99.6, 70.2, 60, 190, 1.0, 8.0);
    std::vector<Circle> first, second, arcs1, arcs2;
    EdgeDetector::findCircle(grey, Circle{98, 101, 68}, first, 10);
    EdgeDetector::findCircle(grey, Circle{98, 101, 68}, second, 10);
    QVERIFY(!first.empty());
    QVERIFY(first == second);
    const QPointF p0 = onCircle(100, 100, 70, 190), p1 = onCircle(100, 100, 70, 250), p2 = onCircle(100, 100, 70, 320);
    EdgeDetector::findArcs(grey, Circle{100, 100, 70}, p0, p1, p2, arcs1, 10);
    EdgeDetector::findArcs(grey, Circle{100, 100, 70}, p0, p1, p2, arcs2, 10);
    QVERIFY(!arcs1.empty());
    QVERIFY(arcs1 == arcs2);
}

void EdgeCirclesTest::ransacBookkeeping()
{
    // A clean circle of 180 points plus 20 scattered ones: the run keeps the
    // circle's points as one piece, leaves the scatter in the contour, moves
    // the working circle onto the truth and reports inliers / circumference.
    Contour contour = circlePoints(100, 100, 40, 0, 360, 2);
    const std::size_t onCircleCount = contour.size();
    for (int i = 0; i < 20; ++i)
        contour.emplace_back(100 + (i * 7) % 25 - 12, 100 + (i * 11) % 25 - 12); // inside, far from the ring
    for (int kind = 0; kind < 2; ++kind) {
        Contour k = contour;
        Circle working{102, 98, 42};
        std::vector<Contour> pieces;
        const double confidence = kind == 0 ? EdgeDetector::ransacCircle(k, working, pieces, 10, 1.85)
                                            : EdgeDetector::ransacArc(k, working, pieces, 2 * M_PI * 40, 10);
        QCOMPARE(pieces.size(), std::size_t(1));
        QCOMPARE(pieces[0].size(), onCircleCount);
        QCOMPARE(k.size(), std::size_t(20));
        QVERIFY(std::hypot(working.cx - 100, working.cy - 100) < 1.5 && std::fabs(working.r - 40) < 1.5);
        const double circumference = kind == 0 ? 2 * M_PI * working.r : 2 * M_PI * 40;
        QCOMPARE(confidence, onCircleCount / circumference);
    }

    // Too few points: nothing happens.
    for (int kind = 0; kind < 2; ++kind) {
        Contour k{{0, 0}, {10, 0}, {0, 10}};
        if (kind == 1)
            k.pop_back();
        Circle working{5, 5, 7};
        std::vector<Contour> pieces;
        const double c = kind == 0 ? EdgeDetector::ransacCircle(k, working, pieces, 1, 1.0)
                                   : EdgeDetector::ransacArc(k, working, pieces, 10, 1);
        QCOMPARE(c, 0.0);
        QVERIFY(pieces.empty());
        QCOMPARE(k.size(), std::size_t(kind == 0 ? 3 : 2));
        QVERIFY((working == Circle{5, 5, 7}));
    }

    // Collinear points far from the origin explain nothing: an empty piece
    // is appended; the circle search empties the contour, the arc search
    // keeps it.
    for (int kind = 0; kind < 2; ++kind) {
        Contour k{{100, 50}, {120, 50}, {140, 50}, {160, 50}, {180, 50}};
        Circle working{100, 100, 50};
        std::vector<Contour> pieces;
        const double c = kind == 0 ? EdgeDetector::ransacCircle(k, working, pieces, 5, 1.85)
                                   : EdgeDetector::ransacArc(k, working, pieces, 100, 5);
        QCOMPARE(c, 0.0);
        QCOMPARE(pieces.size(), std::size_t(1));
        QVERIFY(pieces[0].empty());
        QCOMPARE(k.size(), std::size_t(kind == 0 ? 0 : 5));
    }
}

QTEST_GUILESS_MAIN(EdgeCirclesTest)
#include "test_edge_circles.moc"
