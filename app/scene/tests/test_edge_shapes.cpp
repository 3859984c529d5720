// Edge detector shape fits on synthetic images with known truth: circles,
// arcs, radius and diameter circles moved onto round edges (sub-pixel
// centres, several radii, contrasts, blur and noise), the concentric and
// compound circle kinds, the two- and three-point ellipses, the region
// searches for circles and ellipses, and rectangles (corners, three-point
// rectangles, the rectangle search among lines, its line and coverage
// helpers), with failure paths and repeatability.
#include <QtTest>

#include "scene/EdgeDetector.h"
#include "test_edge_images.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_drawing.hpp>

#include <cmath>

using namespace edgetest;

namespace {

struct TrueCircle
{
    double cx = 0.0, cy = 0.0, r = 0.0;
    QPointF centre() const { return QPointF(cx, cy); }
    QPointF at(double deg) const
    {
        return QPointF(cx + r * std::cos(deg * kPi / 180.0), cy + r * std::sin(deg * kPi / 180.0));
    }
    double distance(const QPointF &p) const { return std::fabs(std::hypot(p.x() - cx, p.y() - cy) - r); }
};

double dist(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The circle search finds centres and radii within 0.2 px of the truth (its
// own test); a point moved radially onto the found circle is then at most
// their sum from the true outline: 0.4 px.
constexpr double kCirclePointBound = 0.4;
constexpr double kCircleCentreBound = 0.2;
// Arcs: centre and radius within 0.35 px.
constexpr double kArcPointBound = 0.7;
// Corners are crossings of two Canny-pixel lines: √2 · 0.75 (the right-angle
// search's own bound); the three-point rectangle rounds them to whole pixels
// first and takes the smallest rectangle around them: + √2 · 0.5.
constexpr double kCornerBound = 1.1;
constexpr double kRoundedCornerBound = 1.8;
// Edge drawing's ellipses: centre 1 px, full axes 2 px, angle 3° (see the
// ellipse test). A corner of the ellipse's box is then off by at most the
// centre error, half of each axis error and the angle error times the
// half-diagonal (3° · 0.052 · 71 px = 3.7 px for the 120 × 80 ellipses here);
// the angle is measured far better than 3°, so 2.5 px is asked.
constexpr double kEllipseCornerBound = 2.5;

QVector<QPointF> cornersOf(const QPointF &centre, double w, double h, double deg)
{
    const double t = deg * kPi / 180.0;
    const QPointF u(std::cos(t) * w / 2, std::sin(t) * w / 2), v(-std::sin(t) * h / 2, std::cos(t) * h / 2);
    return {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
}

cv::Mat rectImage(int width, int height, const QVector<QPointF> &c, const Look &look = Look())
{
    const QPointF corners[4] = {c[0], c[1], c[2], c[3]};
    return quadImage(width, height, corners, look);
}

double nearestDistance(const QVector<QPointF> &truth, const QPointF &p)
{
    double best = 1e9;
    for (const QPointF &t : truth)
        best = std::min(best, dist(t, p));
    return best;
}

EdgeLine line(double x1, double y1, double x2, double y2)
{
    return EdgeDetector::makeLineRecord(QPointF(x1, y1), QPointF(x2, y2));
}

} // namespace

Q_DECLARE_METATYPE(TrueCircle)

class EdgeShapesTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { startCollecting(); }
    void cleanup() { qInstallMessageHandler(nullptr); }
    void circleFits_data();
    void circleFits();
    void circleFitRefusals_data();
    void circleFitRefusals();
    void circleWithoutEdgeKeepsDrawnCircle();
    void concentricCircles_data();
    void concentricCircles();
    void compoundCirclesKeepFailedParts();
    void ellipseByPoints_data();
    void ellipseByPoints();
    void ellipseByPointsRefused();
    void regionCirclesAndEllipses();
    void rectangles_data();
    void rectangles();
    void rectangleRefusals();
    void rectangleInRegion_data();
    void rectangleInRegion();
    void rectangleHelpers();
    void operator102GivesPrewittEdges();
};

void EdgeShapesTest::circleFits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TrueCircle>("truth");
    QTest::addColumn<Look>("look");
    QTest::addColumn<double>("off"); // how far the clicks are outside the true circle

    const struct
    {
        TrueCircle truth;
        Look look;
        double off;
    } cases[] = {
        {{120.3, 110.6, 60.4}, {60, 190, 0, 0, true}, 3.0},
        {{118.7, 112.2, 35.2}, {180, 70, 1.0, 0, true}, -2.5},
        {{121.5, 109.4, 85.7}, {90, 140, 1.5, 5, true}, 4.0},
    };
    for (const char *kind : {"Cir", "Arc", "RadiusCir", "DiameterCir"})
        for (const auto &c : cases)
            QTest::addRow("%s r=%.1f contrast %d blur %.1f", kind, c.truth.r, c.look.high - c.look.low,
                          c.look.blurSigma)
                << QString(kind) << c.truth << c.look << c.off;
}

void EdgeShapesTest::circleFits()
{
    QFETCH(QString, kind);
    QFETCH(TrueCircle, truth);
    QFETCH(Look, look);
    QFETCH(double, off);
    const cv::Mat image = discImage(cv::Size(240, 220), truth.cx, truth.cy, truth.r, look.high, look.low,
                                    look.blurSigma, look.noiseSigma);
    const TrueCircle drawn{truth.cx + 1.2, truth.cy - 0.8, truth.r + off};
    QVector<QPointF> points;
    int (EdgeDetector::*fit)(const cv::Mat &, QVector<QPointF> &) = nullptr;
    if (kind == "Cir") {
        points = {drawn.at(10), drawn.at(130), drawn.at(250)};
        fit = &EdgeDetector::fitCirByPoints;
    } else if (kind == "Arc") {
        points = {drawn.at(200), drawn.at(250), drawn.at(320)};
        fit = &EdgeDetector::fitArcByPoints;
    } else if (kind == "RadiusCir") {
        points = {drawn.centre(), drawn.at(40)};
        fit = &EdgeDetector::fitRadiusCirByPoints;
    } else {
        points = {drawn.at(160), drawn.at(340)};
        fit = &EdgeDetector::fitDiameterCirByPoints;
    }
    EdgeDetector detector;
    QVector<QPointF> result = points;
    QCOMPARE((detector.*fit)(image, result), 0);
    QCOMPARE(result.size(), points.size());
    const double bound = kind == "Arc" ? kArcPointBound : kCirclePointBound;
    for (int i = 0; i < result.size(); ++i) {
        if (kind == "RadiusCir" && i == 0) {
            QVERIFY2(dist(result[0], truth.centre()) <= kCircleCentreBound, qPrintable(QString::number(dist(result[0], truth.centre()))));
            continue;
        }
        QVERIFY2(truth.distance(result[i]) <= bound, qPrintable(QString("point %1 off by %2").arg(i).arg(truth.distance(result[i]))));
    }
    if (kind == "DiameterCir") // the two ends stay opposite
        QVERIFY(dist((result[0] + result[1]) / 2, truth.centre()) <= kCircleCentreBound);
    if (kind != "RadiusCir") // moved radially: the clicked direction is kept
        for (int i = 0; i < result.size(); ++i) {
            const QPointF a = points[i] - truth.centre(), b = result[i] - truth.centre();
            QVERIFY(std::fabs(std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y())) < 0.05);
        }
    // Repeatable: every sampling run starts from a fresh generator.
    QVector<QPointF> again = points;
    QCOMPARE((detector.*fit)(image, again), 0);
    QCOMPARE(again, result);
}

void EdgeShapesTest::circleFitRefusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVector<QPointF>>("points");

    const QVector<QPointF> collinear{QPointF(40, 40), QPointF(80, 80), QPointF(120, 120)};
    QTest::newRow("Cir, two points") << QString("Cir") << collinear.mid(0, 2);
    QTest::newRow("Cir, collinear") << QString("Cir") << collinear;
    QTest::newRow("Arc, four points") << QString("Arc") << (collinear + collinear.mid(0, 1));
    QTest::newRow("Arc, collinear") << QString("Arc") << collinear;
    QTest::newRow("RadiusCir, three points") << QString("RadiusCir") << collinear;
    QTest::newRow("RadiusCir, radius point on the centre") << QString("RadiusCir") << QVector<QPointF>{QPointF(60.2, 60), QPointF(60.7, 60.4)};
    QTest::newRow("DiameterCir, equal ends") << QString("DiameterCir") << QVector<QPointF>{QPointF(60, 60), QPointF(60, 60)};
    QTest::newRow("CenterRadiusConcentric, two points") << QString("CRConcentric") << collinear.mid(0, 2);
    QTest::newRow("FourPointConcentric, three points") << QString("FPConcentric") << collinear;
    QTest::newRow("FourPointTCir, three points") << QString("FourPointTCir") << collinear;
    QTest::newRow("LCir, three points") << QString("LCir") << collinear;
    QTest::newRow("CCir, four points") << QString("CCir") << (collinear + collinear.mid(0, 1));
    QTest::newRow("TwoCircles, five points") << QString("TwoCir") << (collinear + collinear.mid(0, 2));
}

void EdgeShapesTest::circleFitRefusals()
{
    QFETCH(QString, kind);
    QFETCH(QVector<QPointF>, points);
    // A real circle in the image: a refusal is the procedure's, not a
    // search that found nothing.
    const cv::Mat image = discImage(cv::Size(200, 200), 100, 100, 50, 200, 60);
    const QMap<QString, int (EdgeDetector::*)(const cv::Mat &, QVector<QPointF> &)> fits{
        {"Cir", &EdgeDetector::fitCirByPoints},
        {"Arc", &EdgeDetector::fitArcByPoints},
        {"RadiusCir", &EdgeDetector::fitRadiusCirByPoints},
        {"DiameterCir", &EdgeDetector::fitDiameterCirByPoints},
        {"CRConcentric", &EdgeDetector::fitCenterRadiusConcentricCirByPoints},
        {"FPConcentric", &EdgeDetector::fitFourPointConcentricCirByPoints},
        {"FourPointTCir", &EdgeDetector::fitFourPointTCirByPoints},
        {"LCir", &EdgeDetector::fitLCirByPoints},
        {"CCir", &EdgeDetector::fitCCirByPoints},
        {"TwoCir", &EdgeDetector::detectTwoCirclesByPoints},
    };
    EdgeDetector detector;
    QVector<QPointF> result = points;
    QCOMPARE((detector.*fits.value(kind))(image, result), -1);
    QCOMPARE(result, points);
}

void EdgeShapesTest::circleWithoutEdgeKeepsDrawnCircle()
{
    // No edge: the drawn circle is the chosen one and the points are moved
    // onto the circle through their rounded positions, radius check passed.
    const cv::Mat image = uniformImage(200, 200);
    QVector<QPointF> points{QPointF(150.3, 100.2), QPointF(100.4, 150.1), QPointF(50.2, 99.8)};
    double cx = 0, cy = 0, r = 0;
    EdgeDetector::circleThroughPoints(points[0], points[1], points[2], cx, cy, r);
    const TrueCircle drawn{std::round(cx), std::round(cy), std::round(r)};
    EdgeDetector detector;
    QCOMPARE(detector.fitCirByPoints(image, points), 0);
    for (const QPointF &p : points)
        QVERIFY(drawn.distance(p) < 1e-9);
    QCOMPARE(warnings().filter("diff > 40").size(), 0);
}

void EdgeShapesTest::concentricCircles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("keepSecond"); // m_concentricCentre
    for (const char *kind : {"CenterRadius", "FourPoint"})
        for (int mode : {0, 1})
            QTest::addRow("%s, centre of %s fit", kind, mode ? "second" : "first") << QString(kind) << mode;
}

void EdgeShapesTest::concentricCircles()
{
    QFETCH(QString, kind);
    QFETCH(int, keepSecond);
    // Two circles 4 px apart in centre: bright disc, dark ring, bright outside.
    const TrueCircle inner{110.4, 105.7, 40.3}, outer{113.6, 108.1, 75.6};
    const cv::Mat image = render(230, 220,
                                 [&](const QPointF &p) {
                                     return std::hypot(p.x() - inner.cx, p.y() - inner.cy) < inner.r
                                            || std::hypot(p.x() - outer.cx, p.y() - outer.cy) > outer.r;
                                 },
                                 Look{50, 200, 0.8, 2});
    EdgeDetector detector;
    detector.setBorder(10, 10);
    // No setter: the view never changes it; the test reaches the field.
    const_cast<EdgeDetectParams &>(detector.params()).m_concentricCentre = keepSecond;
    QVector<QPointF> points;
    if (kind == "CenterRadius") {
        points = {inner.centre() + QPointF(1.5, -1.0), inner.at(30) + QPointF(2, 1), outer.at(200) + QPointF(-2, 2)};
        QCOMPARE(detector.fitCenterRadiusConcentricCirByPoints(image, points), 0);
        QCOMPARE(points.size(), 3);
        const QPointF kept = keepSecond ? outer.centre() : inner.centre();
        const TrueCircle first{kept.x(), kept.y(), inner.r}, second{kept.x(), kept.y(), outer.r};
        QVERIFY2(dist(points[0], kept) <= kCircleCentreBound, qPrintable(QString::number(dist(points[0], kept))));
        // Both radius points lie on circles around the kept centre.
        QVERIFY2(first.distance(points[1]) <= kCirclePointBound + kCircleCentreBound,
                 qPrintable(QString::number(first.distance(points[1]))));
        QVERIFY2(second.distance(points[2]) <= kCirclePointBound + kCircleCentreBound,
                 qPrintable(QString::number(second.distance(points[2]))));
    } else {
        points = {inner.at(20) + QPointF(1, 2), inner.at(140) + QPointF(-2, 1), inner.at(260), outer.at(60)};
        QCOMPARE(detector.fitFourPointConcentricCirByPoints(image, points), 0);
        QCOMPARE(points.size(), 4);
        const QPointF kept = keepSecond ? outer.centre() : inner.centre();
        const TrueCircle first{kept.x(), kept.y(), inner.r}, second{kept.x(), kept.y(), outer.r};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(first.distance(points[i]) <= kCirclePointBound + kCircleCentreBound,
                     qPrintable(QString::number(first.distance(points[i]))));
        QVERIFY2(second.distance(points[3]) <= kCirclePointBound + kCircleCentreBound,
                 qPrintable(QString::number(second.distance(points[3]))));
    }
    QCOMPARE(messages().filter("diffx:").size(), 1);
}

void EdgeShapesTest::compoundCirclesKeepFailedParts()
{
    const TrueCircle left{60.3, 70.4, 35.2}, right{150.6, 70.2, 30.4};
    const cv::Mat image = render(220, 150,
                                 [&](const QPointF &p) {
                                     return std::hypot(p.x() - left.cx, p.y() - left.cy) < left.r
                                            || std::hypot(p.x() - right.cx, p.y() - right.cy) < right.r;
                                 },
                                 Look{60, 190, 0, 0});
    const QVector<QPointF> good{left.at(0) + QPointF(2, 0), left.at(120) + QPointF(-1, 2), left.at(240)};
    const QVector<QPointF> collinear{QPointF(130, 40), QPointF(150, 60), QPointF(170, 80)};
    const QVector<QPointF> radiusGood{right.centre() + QPointF(1, 1), right.at(90) + QPointF(0, 2)};
    const QVector<QPointF> radiusBad{QPointF(40, 40), QPointF(40.5, 40.5)}; // radius point on the centre
    EdgeDetector detector;
    const struct
    {
        const char *name;
        int (EdgeDetector::*fit)(const cv::Mat &, QVector<QPointF> &);
        QVector<QPointF> points;
        QVector<int> fitted; // indices that must move onto a true circle
        QVector<int> kept;   // indices that must stay
        TrueCircle circle;
    } cases[] = {
        {"two circles, second collinear", &EdgeDetector::detectTwoCirclesByPoints, good + collinear, {0, 1, 2}, {3, 4, 5}, left},
        {"LCir", &EdgeDetector::fitLCirByPoints, good + QVector<QPointF>{QPointF(5, 5)}, {0, 1, 2}, {3}, left},
        {"CCir", &EdgeDetector::fitCCirByPoints, good + QVector<QPointF>{QPointF(5, 5), QPointF(7, 9)}, {0, 1, 2}, {3, 4}, left},
        {"LCir, collinear circle", &EdgeDetector::fitLCirByPoints, collinear + QVector<QPointF>{QPointF(5, 5)}, {}, {0, 1, 2, 3}, left},
        {"FourPointConcentric, collinear first circle", &EdgeDetector::fitFourPointConcentricCirByPoints,
         collinear + radiusGood.mid(1, 1), {}, {0, 1, 2, 3}, left},
        {"FourPointTCir, second degenerate", &EdgeDetector::fitFourPointTCirByPoints, radiusGood + radiusBad, {1}, {2, 3}, right},
    };
    for (const auto &c : cases) {
        QVector<QPointF> points = c.points;
        QVERIFY2((detector.*c.fit)(image, points) == 0, c.name);
        QCOMPARE(points.size(), c.points.size());
        for (int i : c.fitted)
            QVERIFY2(c.circle.distance(points[i]) <= kCirclePointBound,
                     qPrintable(QString("%1: point %2 off by %3").arg(c.name).arg(i).arg(c.circle.distance(points[i]))));
        for (int i : c.kept)
            QVERIFY2(points[i] == c.points[i], c.name);
    }
}

void EdgeShapesTest::ellipseByPoints_data()
{
    QTest::addColumn<TrueEllipse>("truth");
    QTest::addColumn<Look>("look");
    QTest::addColumn<bool>("reversed"); // three-point clicks turning the other way
    QTest::newRow("axis-parallel") << TrueEllipse{QPointF(120.4, 100.7), 60, 40, 0} << Look{60, 190, 0, 0} << false;
    QTest::newRow("rotated 30, blur, noise") << TrueEllipse{QPointF(119.6, 101.3), 60, 40, 30} << Look{60, 190, 1.0, 4}
                                             << false;
    QTest::newRow("rotated 120, low contrast, reversed")
        << TrueEllipse{QPointF(121.2, 99.5), 60, 40, 120} << Look{100, 160, 0.8, 2} << true;
}

void EdgeShapesTest::ellipseByPoints()
{
    QFETCH(TrueEllipse, truth);
    QFETCH(Look, look);
    QFETCH(bool, reversed);
    const cv::Mat image = ellipseImage(240, 200, {truth}, look);
    EdgeDetector detector;

    // Three points: two corners of the box along one side and one giving
    // the other side, each clicked a little off.
    const QVector<QPointF> box = cornersOf(truth.centre, 2 * truth.a, 2 * truth.b, truth.degrees);
    QVector<QPointF> three = reversed ? QVector<QPointF>{box[2] + QPointF(1, -2), box[1] + QPointF(-2, 1), box[0] + QPointF(2, 2)}
                                      : QVector<QPointF>{box[0] + QPointF(1, -2), box[1] + QPointF(-2, 1), box[2] + QPointF(3, 2)};
    QCOMPARE(detector.detectThreePointEllipseByPoints(image, three), 0);
    QCOMPARE(three.size(), 3);
    // Paired with the clicked corners in the clicked order.
    const QVector<QPointF> expected = reversed ? QVector<QPointF>{box[2], box[1], box[0]} : box.mid(0, 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(dist(three[i], expected[i]) <= kEllipseCornerBound,
                 qPrintable(QString("corner %1 off by %2").arg(i).arg(dist(three[i], expected[i]))));

    // Two points: the box's diagonal; the answer is always axis-parallel:
    // the found ellipse's centre ± half its (unrotated) size.
    if (truth.degrees == 0.0) {
        QVector<QPointF> two{truth.centre - QPointF(truth.a + 2, truth.b - 1), truth.centre + QPointF(truth.a - 1, truth.b + 3)};
        QCOMPARE(detector.detectTwoPointEllipseByPoints(image, two), 0);
        QVERIFY(dist(two[0], truth.centre - QPointF(truth.a, truth.b)) <= kEllipseCornerBound);
        QVERIFY(dist(two[1], truth.centre + QPointF(truth.a, truth.b)) <= kEllipseCornerBound);
    } else {
        // A rotated ellipse clicked by its upright bounding box: the answer
        // is the found ellipse's box, upright, not the clicked one.
        const double t = truth.degrees * kPi / 180.0;
        const double hw = std::sqrt(std::pow(truth.a * std::cos(t), 2) + std::pow(truth.b * std::sin(t), 2));
        const double hh = std::sqrt(std::pow(truth.a * std::sin(t), 2) + std::pow(truth.b * std::cos(t), 2));
        QVector<QPointF> two{truth.centre - QPointF(hw, hh), truth.centre + QPointF(hw, hh)};
        QCOMPARE(detector.detectTwoPointEllipseByPoints(image, two), 0);
        QVERIFY(dist((two[0] + two[1]) / 2, truth.centre) <= 1.0);
        const QPointF size = two[1] - two[0];
        QVERIFY2(std::fabs(std::max(size.x(), size.y()) - 2 * truth.a) <= 2.0
                     && std::fabs(std::min(size.x(), size.y()) - 2 * truth.b) <= 2.0,
                 qPrintable(QString("%1 x %2").arg(size.x()).arg(size.y())));
    }
}

void EdgeShapesTest::ellipseByPointsRefused()
{
    // Ellipses in the image, but none near the clicked one (too small), and
    // a uniform image: warning, −1, points kept.
    const TrueEllipse truth{QPointF(120, 100), 60, 40, 0};
    const cv::Mat image = ellipseImage(240, 200, {truth});
    const cv::Mat empty = uniformImage(240, 200);
    EdgeDetector detector;
    const QVector<QPointF> smallTwo{QPointF(100, 90), QPointF(130, 110)};
    const QVector<QPointF> smallThree{QPointF(100, 90), QPointF(130, 90), QPointF(130, 110)};
    for (const cv::Mat *img : {&image, &empty}) {
        QVector<QPointF> two = smallTwo, three = smallThree;
        warnings().clear();
        QCOMPARE(detector.detectTwoPointEllipseByPoints(*img, two), -1);
        QCOMPARE(detector.detectThreePointEllipseByPoints(*img, three), -1);
        QCOMPARE(two, smallTwo);
        QCOMPARE(three, smallThree);
        QCOMPARE(warnings().filter("detect ellipse fail, use the default value.").size(), 2);
    }
    // Wrong counts and a three-point side of no length.
    QVector<QPointF> one{QPointF(1, 1)}, same{QPointF(50, 50), QPointF(50, 50), QPointF(80, 90)};
    QCOMPARE(detector.detectTwoPointEllipseByPoints(image, one), -1);
    QCOMPARE(detector.detectThreePointEllipseByPoints(image, one), -1);
    QCOMPARE(detector.detectThreePointEllipseByPoints(image, same), -1);
}

void EdgeShapesTest::regionCirclesAndEllipses()
{
    // A large ellipse and a smaller circle (and a region offset): the circle
    // searches take the circle only, the ellipse searches the largest shape.
    const TrueEllipse ellipse{QPointF(90.4, 100.6), 65, 40, 20};
    const TrueEllipse circle{QPointF(210.3, 95.7), 35, 35, 0};
    const cv::Mat image = ellipseImage(270, 200, {ellipse, circle});
    const QPoint origin(300, 40);
    EdgeDetector detector;
    QVector<QPointF> points;
    int count = -1;

    QCOMPARE(detector.detectCircleInRegion(image, origin, points, count, 1), 0);
    QCOMPARE(count, 1);
    QCOMPARE(points.size(), 3);
    const QPointF c = circle.centre + QPointF(origin);
    const QVector<QPointF> onCircle{c - QPointF(35, 0), c + QPointF(35, 0), c + QPointF(0, 35)};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(dist(points[i], onCircle[i]) <= 1.0 + 1.0, qPrintable(QString::number(dist(points[i], onCircle[i]))));

    QCOMPARE(detector.detectRadiusCircleInRegion(image, origin, points, count, 1), 0);
    QCOMPARE(points.size(), 2);
    QVERIFY(dist(points[0], c) <= 1.0);
    QVERIFY(dist(points[1], onCircle[1]) <= 2.0);

    QCOMPARE(detector.detectThreePointEllipseInRegion(image, origin, points, count, 1), 0);
    QCOMPARE(points.size(), 3);
    const QVector<QPointF> box = cornersOf(ellipse.centre + QPointF(origin), 2 * ellipse.a, 2 * ellipse.b, ellipse.degrees);
    for (const QPointF &p : points) // found as w × h at θ or h × w at θ + 90°: any corner
        QVERIFY2(nearestDistance(box, p) <= kEllipseCornerBound, qPrintable(QString::number(nearestDistance(box, p))));

    QCOMPARE(detector.detectTwoPointEllipseInRegion(image, origin, points, count, 2), 0);
    QCOMPARE(count, 2);
    QCOMPARE(points.size(), 4);
    // The second shape is the circle: its upright box.
    QVERIFY(dist(points[2], c - QPointF(35, 35)) <= 2.0);
    QVERIFY(dist(points[3], c + QPointF(35, 35)) <= 2.0);

    // Only an ellipse: the circle searches find nothing.
    const cv::Mat onlyEllipse = ellipseImage(200, 200, {TrueEllipse{QPointF(100, 100), 60, 40, 0}});
    QCOMPARE(detector.detectCircleInRegion(onlyEllipse, origin, points, count, 1), -1);
    QCOMPARE(count, 0);
    QCOMPARE(detector.detectRadiusCircleInRegion(onlyEllipse, origin, points, count, 1), -1);
    QCOMPARE(detector.detectTwoPointEllipseInRegion(uniformImage(100, 100), origin, points, count, 1), -1);
    QCOMPARE(detector.detectThreePointEllipseInRegion(uniformImage(100, 100), origin, points, count, 1), -1);
    QVERIFY(points.isEmpty());
}

void EdgeShapesTest::rectangles_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<Look>("look");
    QTest::newRow("upright") << QPointF(120.4, 100.7) << 120.0 << 80.0 << 0.0 << Look{60, 190, 0, 0};
    QTest::newRow("upright, small, low contrast, blur") << QPointF(99.6, 90.3) << 60.0 << 44.0 << 0.0 << Look{100, 150, 1.0, 0};
    QTest::newRow("rotated 3, noise") << QPointF(121.3, 99.4) << 130.0 << 90.0 << 3.0 << Look{190, 60, 0.8, 5};
    QTest::newRow("rotated 25") << QPointF(120.2, 100.5) << 110.0 << 70.0 << 25.0 << Look{60, 190, 0.6, 2};
    QTest::newRow("rotated 70, blur, noise") << QPointF(119.7, 101.2) << 100.0 << 60.0 << 70.0 << Look{60, 190, 1.2, 4};
}

void EdgeShapesTest::rectangles()
{
    QFETCH(QPointF, centre);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, degrees);
    QFETCH(Look, look);
    const QVector<QPointF> truth = cornersOf(centre, width, height, degrees);
    const cv::Mat image = rectImage(240, 200, truth, look);
    EdgeDetector detector;

    // Three-point rectangle, both turning directions, clicks 2-3 px off.
    for (bool reversed : {false, true}) {
        const QVector<QPointF> order = reversed ? QVector<QPointF>{truth[3], truth[2], truth[1]} : truth.mid(0, 3);
        QVector<QPointF> points{order[0] + QPointF(2, -1), order[1] + QPointF(-2, 2), order[2] + QPointF(1, 3)};
        QCOMPARE(detector.detectThreePointRectByPoints(image, points), 0);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(dist(points[i], order[i]) <= kRoundedCornerBound,
                     qPrintable(QString("%1 corner %2 off by %3").arg(reversed).arg(i).arg(dist(points[i], order[i]))));
    }

    // Two-point rectangle: only upright ones are drawn that way.
    if (degrees <= 3.0) {
        QVector<QPointF> points{truth[0] + QPointF(-3, 2), truth[2] + QPointF(2, -2)};
        QCOMPARE(detector.detectRectByPoints(image, points), 0);
        QVERIFY2(dist(points[0], truth[0]) <= kCornerBound + (degrees > 0 ? 0.5 : 0.0),
                 qPrintable(QString::number(dist(points[0], truth[0]))));
        QVERIFY2(dist(points[1], truth[2]) <= kCornerBound + (degrees > 0 ? 0.5 : 0.0),
                 qPrintable(QString::number(dist(points[1], truth[2]))));
    }
}

void EdgeShapesTest::rectangleRefusals()
{
    const cv::Mat empty = uniformImage(200, 200);
    EdgeDetector detector;
    const QVector<QPointF> two{QPointF(50, 50), QPointF(150, 120)};
    const QVector<QPointF> three{QPointF(50, 50), QPointF(150, 50), QPointF(150, 120)};
    QVector<QPointF> p = two;
    QCOMPARE(detector.detectRectByPoints(empty, p), -1);
    QCOMPARE(p, two);
    p = three;
    QCOMPARE(detector.detectThreePointRectByPoints(empty, p), -1);
    QCOMPARE(p, three);
    QCOMPARE(warnings().filter("use mouse clicked").size(), 2);
    // Wrong counts, and a box wholly outside the image.
    p = three;
    QCOMPARE(detector.detectRectByPoints(empty, p), -1);
    p = two;
    QCOMPARE(detector.detectThreePointRectByPoints(empty, p), -1);
    QVector<QPointF> outside{QPointF(-100, -100), QPointF(-60, -70)};
    QCOMPARE(detector.detectRectByPoints(empty, outside), -1);
    QCOMPARE(warnings().filter("use mouse clicked").size(), 2);
}

void EdgeShapesTest::rectangleInRegion_data()
{
    QTest::addColumn<int>("imageSide");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("bound");
    QTest::newRow("small region, rotated 12") << 300 << 12.0 << kRoundedCornerBound;
    QTest::newRow("upright") << 300 << 0.0 << kRoundedCornerBound;
    // Searched at 900 / 1200 of the size: errors grow by 1200 / 900.
    QTest::newRow("large region, rotated 20") << 1200 << 20.0 << kRoundedCornerBound * 1200.0 / 900.0;
}

void EdgeShapesTest::rectangleInRegion()
{
    QFETCH(int, imageSide);
    QFETCH(double, degrees);
    QFETCH(double, bound);
    const double k = imageSide / 300.0;
    const QVector<QPointF> truth = cornersOf(QPointF(150.4, 140.7) * k, 150 * k, 100 * k, degrees);
    const cv::Mat image = rectImage(imageSide, int(280 * k), truth, Look{60, 190, 0.8, 2});
    const QPoint origin(40, 30);
    EdgeDetector detector;
    QVector<QPointF> points;
    int count = -1;
    QCOMPARE(detector.detectThreePointRectInRegion(image, origin, points, count, 1), 0);
    QCOMPARE(count, 1);
    QCOMPARE(points.size(), 3);
    QVector<QPointF> shifted;
    for (const QPointF &t : truth)
        shifted << t + QPointF(origin);
    for (const QPointF &p : points)
        QVERIFY2(nearestDistance(shifted, p) <= bound, qPrintable(QString::number(nearestDistance(shifted, p))));
    // Three different, adjacent corners: the first two and the last two
    // span the two sides.
    const double sideA = dist(points[0], points[1]), sideB = dist(points[1], points[2]);
    QVERIFY(std::fabs(std::max(sideA, sideB) - 150 * k) <= 2 * bound);
    QVERIFY(std::fabs(std::min(sideA, sideB) - 100 * k) <= 2 * bound);

    // Nothing straight: −1, no shape.
    QCOMPARE(detector.detectThreePointRectInRegion(uniformImage(300, 280), origin, points, count, 1), -1);
    QCOMPARE(count, 0);
}

void EdgeShapesTest::rectangleHelpers()
{
    // Sides of a 100 × 60 rectangle at (20, 30), each cut 5 px short of its
    // corners: every corner gap is 5, the score drops the largest: 15.
    const EdgeLine top = line(25, 30, 115, 30), bottom = line(115, 90, 25, 90);
    const EdgeLine left = line(20, 85, 20, 35), right = line(120, 35, 120, 85);
    cv::RotatedRect rect;
    QCOMPARE(EdgeDetector::rectFromLines(left, right, top, bottom, rect), 15.0);
    QVERIFY(std::fabs(rect.center.x - 70) < 1e-3 && std::fabs(rect.center.y - 60) < 1e-3);
    QVERIFY(std::fabs(std::max(rect.size.width, rect.size.height) - 100) < 1e-3);
    QVERIFY(std::fabs(std::min(rect.size.width, rect.size.height) - 60) < 1e-3);

    // A rotated rectangle: the fitted one has its corners.
    const QVector<QPointF> c = cornersOf(QPointF(80.5, 70.25), 90, 50, 33);
    const EdgeLine s0 = EdgeDetector::makeLineRecord(c[0], c[1]), s1 = EdgeDetector::makeLineRecord(c[2], c[3]);
    const EdgeLine s2 = EdgeDetector::makeLineRecord(c[1], c[2]), s3 = EdgeDetector::makeLineRecord(c[3], c[0]);
    QVERIFY(EdgeDetector::fitRectToLines(s2, s3, s0, s1, rect)); // the longer pair is swapped to the front
    cv::Point2f corners[4];
    rect.points(corners);
    for (const cv::Point2f &p : corners)
        QVERIFY(nearestDistance(c, QPointF(p.x, p.y)) < 1e-3);

    // Sides that do not cross (a parallel pair across): no corner at the
    // origin, the gap infinite, the rectangle untouched; likewise a side
    // without a direction.
    const cv::RotatedRect before = rect;
    QVERIFY(std::isinf(EdgeDetector::rectFromLines(left, right, top, left, rect)));
    EdgeLine broken = top;
    broken.direction = QPointF(std::nan(""), std::nan(""));
    QVERIFY(!EdgeDetector::fitRectToLines(broken, bottom, left, right, rect));
    QCOMPARE(rect.center, before.center);
    QCOMPARE(rect.size, before.size);

    // Coverage: inside, half outside, wholly outside, rotated inside.
    const struct
    {
        cv::RotatedRect r;
        double share;
    } cases[] = {
        {cv::RotatedRect(cv::Point2f(50, 40), cv::Size2f(40, 20), 0), 800.0 / 20000.0},
        {cv::RotatedRect(cv::Point2f(0, 40), cv::Size2f(40, 20), 0), 400.0 / 20000.0},
        {cv::RotatedRect(cv::Point2f(-50, -50), cv::Size2f(40, 20), 0), 0.0},
        {cv::RotatedRect(cv::Point2f(100, 50), cv::Size2f(40, 40), 45), 1600.0 / 20000.0},
    };
    for (const auto &cs : cases)
        QVERIFY2(std::fabs(EdgeDetector::imageCoverage(cs.r, 200, 100) - cs.share) < 0.002,
                 qPrintable(QString::number(EdgeDetector::imageCoverage(cs.r, 200, 100))));
}

void EdgeShapesTest::operator102GivesPrewittEdges()
{
    // The rectangle search was tuned with the operator value 102, which no
    // named operator carries; the installed library treats it as Prewitt.
    const QVector<cv::Mat> images{
        rectImage(200, 160, cornersOf(QPointF(100.3, 80.6), 110, 70, 17), Look{60, 190, 0.8, 3}),
        rectImage(200, 160, cornersOf(QPointF(99.2, 81.1), 90, 50, 0), Look{190, 60, 1.2, 0}),
        ellipseImage(200, 160, {TrueEllipse{QPointF(100, 80), 60, 35, 40}}, Look{60, 190, 1.0, 5}),
    };
    for (const cv::Mat &bgr : images) {
        cv::Mat grey;
        cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
        const EdgeDrawingRun unnamed = runEdgeDrawing(grey, 102, 36, 22, 10, 8);
        const EdgeDrawingRun prewitt = runEdgeDrawing(grey, cv::ximgproc::EdgeDrawing::PREWITT, 36, 22, 10, 8);
        QVERIFY(cv::countNonZero(prewitt.edges) > 100); // the search sees the shape
        QCOMPARE(cv::countNonZero(unnamed.edges != prewitt.edges), 0);
        QCOMPARE(unnamed.lines, prewitt.lines);
    }
}

QTEST_GUILESS_MAIN(EdgeShapesTest)
#include "test_edge_shapes.moc"
