// Edge detector ellipse and circle fitting on synthetic ellipses and circles
// (sub-pixel centres, several axes and angles, blur and noise): the circle
// through three points, the point on an ellipse, the edge-drawing ellipse
// search, matching a clicked ellipse, the five-point refit and the region
// searches for ellipses and circle diameters, with their failure paths.
#include <QtTest>

#include "scene/EdgeDetector.h"
#include "test_edge_images.h"

#include <opencv2/core.hpp>

#include <cmath>

using namespace edgetest;

namespace {

// Edge drawing fits a conic to whole-pixel edge chains: the centre comes out
// within a pixel, each full axis within 2 px (two edge pixels of half a pixel
// quantisation each, plus blur and noise), the angle of an ellipse whose axes
// differ by at least a fifth within 3°.
constexpr double kCentreBound = 1.0;
constexpr double kAxisBound = 2.0;
constexpr double kAngleBound = 3.0;
// A point moved onto the found ellipse lies within its centre and axis
// errors of the true outline.
constexpr double kOutlineBound = 1.5;

void compareEllipse(const cv::RotatedRect &found, const TrueEllipse &truth)
{
    double w = found.size.width, h = found.size.height, angle = found.angle;
    if (std::fabs(truth.a - truth.b) > 1e-9 && (w > h) != (truth.a > truth.b)) {
        std::swap(w, h);
        angle += 90.0;
    }
    QVERIFY2(std::hypot(found.center.x - truth.centre.x(), found.center.y - truth.centre.y()) <= kCentreBound,
             qPrintable(QString("centre %1,%2").arg(found.center.x).arg(found.center.y)));
    QVERIFY2(std::fabs(w - 2 * truth.a) <= kAxisBound, qPrintable(QString("width %1").arg(w)));
    QVERIFY2(std::fabs(h - 2 * truth.b) <= kAxisBound, qPrintable(QString("height %1").arg(h)));
    if (std::fabs(truth.a - truth.b) >= 0.2 * std::min(truth.a, truth.b))
        QVERIFY2(angleDiff(angle, truth.degrees) <= kAngleBound, qPrintable(QString("angle %1").arg(angle)));
}

} // namespace


class EdgeEllipseTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qInstallMessageHandler(collectMessages); }

    void circleThroughPoints_data()
    {
        QTest::addColumn<QPointF>("p1");
        QTest::addColumn<QPointF>("p2");
        QTest::addColumn<QPointF>("p3");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("radius");
        QTest::newRow("on a circle") << QPointF(75, 40) << QPointF(50, 65) << QPointF(25, 40) << QPointF(50, 40) << 25.0;
        // 74.5 rounds to 74 and 25.5 to 26 (ties to even): the circle through
        // (74, 40), (50, 64), (26, 40).
        QTest::newRow("ties to even") << QPointF(74.5, 40.2) << QPointF(50.4, 63.6) << QPointF(25.5, 39.8)
                                      << QPointF(50, 40) << 24.0;
        QTest::newRow("collinear") << QPointF(10, 10) << QPointF(20, 20) << QPointF(30, 30) << QPointF(0, 0) << 0.0;
        QTest::newRow("two equal") << QPointF(10, 10) << QPointF(10, 10) << QPointF(30, 5) << QPointF(0, 0) << 0.0;
    }
    void circleThroughPoints()
    {
        QFETCH(QPointF, p1);
        QFETCH(QPointF, p2);
        QFETCH(QPointF, p3);
        QFETCH(QPointF, centre);
        QFETCH(double, radius);
        double cx = -1, cy = -1, r = -1;
        EdgeDetector::circleThroughPoints(p1, p2, p3, cx, cy, r);
        QVERIFY(std::fabs(cx - centre.x()) < 1e-9);
        QVERIFY(std::fabs(cy - centre.y()) < 1e-9);
        QVERIFY(std::fabs(r - radius) < 1e-9);
    }

    // The projection lies on the ellipse and on the ray from the centre
    // through the point, also for points on the height axis (no division by
    // the rotated x) and the centre itself.
    void projectOntoEllipse_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("offset"); // point − centre, in the ellipse's own frame
        QTest::addColumn<QPointF>("expected"); // in the ellipse's own frame; NaN: check by the equation only
        const double n = std::nan("");
        QTest::newRow("width axis outside") << 0.0 << QPointF(70, 0) << QPointF(40, 0);
        QTest::newRow("height axis below") << 0.0 << QPointF(0, 5) << QPointF(0, 25);
        QTest::newRow("height axis above, rotated") << 30.0 << QPointF(0, -60) << QPointF(0, -25);
        QTest::newRow("height axis, 90 degrees") << 90.0 << QPointF(0, 3) << QPointF(0, 25);
        QTest::newRow("centre") << 17.0 << QPointF(0, 0) << QPointF(40, 0);
        QTest::newRow("diagonal inside") << 45.0 << QPointF(3, 4) << QPointF(n, n);
        QTest::newRow("diagonal outside") << -120.0 << QPointF(-80, 55) << QPointF(n, n);
    }
    void projectOntoEllipse()
    {
        QFETCH(double, angle);
        QFETCH(QPointF, offset);
        QFETCH(QPointF, expected);
        const TrueEllipse t{QPointF(100.25, 80.75), 40, 25, angle};
        const double th = angle * kPi / 180.0;
        const QPointF p = t.centre + QPointF(offset.x() * std::cos(th) - offset.y() * std::sin(th),
                                             offset.x() * std::sin(th) + offset.y() * std::cos(th));
        const cv::RotatedRect e(cv::Point2f(float(t.centre.x()), float(t.centre.y())), cv::Size2f(80, 50), float(angle));
        const QPointF q = t.local(EdgeDetector::projectOntoEllipse(p, e));
        QVERIFY(std::isfinite(q.x()) && std::isfinite(q.y()));
        QVERIFY(std::fabs(q.x() * q.x() / (40.0 * 40.0) + q.y() * q.y() / (25.0 * 25.0) - 1.0) < 1e-5);
        if (!std::isnan(expected.x())) {
            QVERIFY2(std::hypot(q.x() - expected.x(), q.y() - expected.y()) < 1e-3,
                     qPrintable(QString("%1,%2").arg(q.x()).arg(q.y())));
        } else {
            // Same direction as the point.
            QVERIFY(std::fabs(q.x() * offset.y() - q.y() * offset.x()) < 1e-3 * std::hypot(offset.x(), offset.y()));
            QVERIFY(q.x() * offset.x() + q.y() * offset.y() > 0);
        }
    }

    void findEllipse_data()
    {
        QTest::addColumn<TrueEllipse>("truth");
        QTest::addColumn<Look>("look");
        QTest::newRow("axis-parallel") << TrueEllipse{QPointF(100.3, 90.6), 60, 35, 0} << Look();
        QTest::newRow("30 degrees") << TrueEllipse{QPointF(99.5, 100.25), 70, 40, 30} << Look();
        QTest::newRow("-55 degrees, small") << TrueEllipse{QPointF(80.7, 70.2), 35, 20, -55} << Look();
        QTest::newRow("tall, 100 degrees") << TrueEllipse{QPointF(110.4, 95.5), 50, 80, 100} << Look();
        QTest::newRow("circle") << TrueEllipse{QPointF(100.4, 100.6), 45, 45, 0} << Look();
        QTest::newRow("blur") << TrueEllipse{QPointF(100.3, 90.6), 60, 35, 20} << Look{60, 190, 1.5, 0};
        QTest::newRow("noise") << TrueEllipse{QPointF(100.3, 90.6), 60, 35, 70} << Look{60, 190, 0, 6};
        QTest::newRow("low contrast, blur, noise")
            << TrueEllipse{QPointF(100.3, 90.6), 60, 35, 140} << Look{100, 150, 1.0, 3};
        QTest::newRow("dark on bright") << TrueEllipse{QPointF(100.3, 90.6), 55, 40, 45} << Look{200, 50, 0.8, 0};
    }
    void findEllipse()
    {
        QFETCH(TrueEllipse, truth);
        QFETCH(Look, look);
        const cv::Mat image = ellipseImage(220, 200, {truth}, look);
        cv::Mat grey;
        cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
        std::vector<cv::RotatedRect> found;
        EdgeDetector::findEllipse(grey, found);
        QCOMPARE(int(found.size()), 1);
        compareEllipse(found[0], truth);
        if (truth.a == truth.b) {
            QCOMPARE(found[0].size.width, found[0].size.height);
            QCOMPARE(found[0].angle, 0.0f);
        }
        std::vector<cv::RotatedRect> again;
        EdgeDetector::findEllipse(grey, again);
        QCOMPARE(int(again.size()), 1);
        QCOMPARE(again[0].center, found[0].center);
        QCOMPARE(again[0].size, found[0].size);
    }

    void findEllipseNothing()
    {
        std::vector<cv::RotatedRect> found(3);
        cv::Mat grey(100, 100, CV_8U, cv::Scalar(128));
        EdgeDetector::findEllipse(grey, found);
        QVERIFY(found.empty());
        // A straight edge is no ellipse.
        cv::cvtColor(edgeImage(120, 100, TrueLine{QPointF(60, 50), 20}), grey, cv::COLOR_BGR2GRAY);
        EdgeDetector::findEllipse(grey, found);
        QVERIFY(found.empty());
    }

    // A clicked ellipse within range·2√2 in centre and axes is replaced by the
    // found one; found ellipses of which none qualifies are no match (false,
    // unchanged), as is an image without ellipse.
    void matchEllipse_data()
    {
        QTest::addColumn<QPointF>("clickedCentre");
        QTest::addColumn<QSizeF>("clickedSize");
        QTest::addColumn<bool>("match");
        QTest::newRow("near") << QPointF(104, 87) << QSizeF(126, 64) << true;
        QTest::newRow("centre just inside") << QPointF(100.3 + 27, 90.6) << QSizeF(120, 70) << true;
        QTest::newRow("centre too far") << QPointF(100.3 + 30, 90.6) << QSizeF(120, 70) << false;
        QTest::newRow("axes too different") << QPointF(100.3, 90.6) << QSizeF(90, 50) << false;
        // The same axes described the other way round (h × w, as OpenCV's
        // ellipse fit may give them) still match.
        QTest::newRow("axes swapped") << QPointF(101, 90) << QSizeF(70, 120) << true;
    }
    void matchEllipse()
    {
        QFETCH(QPointF, clickedCentre);
        QFETCH(QSizeF, clickedSize);
        QFETCH(bool, match);
        const TrueEllipse truth{QPointF(100.3, 90.6), 60, 35, 0};
        const cv::Mat image = ellipseImage(220, 200, {truth}, Look{60, 190, 0.8, 2});
        const cv::RotatedRect clicked(cv::Point2f(float(clickedCentre.x()), float(clickedCentre.y())),
                                      cv::Size2f(float(clickedSize.width()), float(clickedSize.height())), 0.0f);
        cv::RotatedRect e = clicked;
        QCOMPARE(EdgeDetector::matchEllipse(image, e, 10), match); // range 10: limit 28.28
        if (match) {
            compareEllipse(e, truth);
        } else {
            QCOMPARE(e.center, clicked.center);
            QCOMPARE(e.size, clicked.size);
        }
        cv::RotatedRect none = clicked;
        QVERIFY(!EdgeDetector::matchEllipse(uniformImage(220, 200), none, 10));
        QCOMPARE(none.center, clicked.center);
    }

    // Five clicks up to 3 px off the ellipse are moved onto the edge.
    void fitFivePointEllipse_data()
    {
        QTest::addColumn<TrueEllipse>("truth");
        QTest::addColumn<Look>("look");
        QTest::newRow("rotated") << TrueEllipse{QPointF(150.4, 120.7), 70, 40, 25} << Look{60, 190, 0.8, 2};
        QTest::newRow("circle") << TrueEllipse{QPointF(140.6, 130.2), 50, 50, 0} << Look{60, 190, 0.8, 2};
        QTest::newRow("tall, dark") << TrueEllipse{QPointF(160.5, 125.5), 40, 75, -40} << Look{210, 40, 1.2, 4};
    }
    void fitFivePointEllipse()
    {
        QFETCH(TrueEllipse, truth);
        QFETCH(Look, look);
        const cv::Mat image = ellipseImage(300, 260, {truth}, look);
        EdgeDetector detector;
        detector.setBorder(10, 10);
        QVector<QPointF> points;
        const double ts[5] = {10, 80, 150, 220, 300};
        const double off[5] = {3, -2.5, 2, -3, 1.5};
        for (int i = 0; i < 5; ++i) {
            const QPointF p = truth.at(ts[i]);
            const QPointF dir = (p - truth.centre) / std::hypot(p.x() - truth.centre.x(), p.y() - truth.centre.y());
            points.append(p + dir * off[i]);
        }
        QCOMPARE(detector.fitFivePointEllipseByPoints(image, points), 0);
        for (const QPointF &p : points)
            QVERIFY2(truth.distance(p) <= kOutlineBound, qPrintable(QString("%1 px").arg(truth.distance(p))));
    }

    void fitFivePointEllipseRefused()
    {
        EdgeDetector detector;
        detector.setBorder(10, 10);
        const TrueEllipse truth{QPointF(150.4, 120.7), 70, 40, 25};
        const cv::Mat image = ellipseImage(300, 260, {truth});
        QVector<QPointF> five;
        for (int i = 0; i < 5; ++i)
            five.append(truth.at(i * 72.0));

        QVector<QPointF> four = five.mid(0, 4);
        QCOMPARE(detector.fitFivePointEllipseByPoints(image, four), -1);
        QCOMPARE(four, five.mid(0, 4));
        QVector<QPointF> line{{10, 10}, {20, 20}, {30, 30}, {40, 40}, {50, 50}};
        const QVector<QPointF> lineCopy = line;
        QCOMPARE(detector.fitFivePointEllipseByPoints(image, line), -1);
        QCOMPARE(line, lineCopy);
        // No ellipse in the image: a warning and the clicks stay.
        QVector<QPointF> onUniform = five;
        warnings().clear();
        QCOMPARE(detector.fitFivePointEllipseByPoints(uniformImage(300, 260), onUniform), -1);
        QCOMPARE(warnings(), QStringList{"detect ellipse fail, use the default value."});
        QCOMPARE(onUniform, five);
        // Clicks far from the image's ellipse: found, but no match.
        QVector<QPointF> far;
        const TrueEllipse elsewhere{QPointF(150, 120), 30, 20, 0};
        for (int i = 0; i < 5; ++i)
            far.append(elsewhere.at(i * 72.0));
        const QVector<QPointF> farCopy = far;
        QCOMPARE(detector.fitFivePointEllipseByPoints(image, far), -1);
        QCOMPARE(far, farCopy);
    }

    // The larger of two ellipses, five points at t = 0, 65, 130, 195, 260
    // degrees in image coordinates, the first at an end of its width axis.
    void findEllipseInRegion()
    {
        const TrueEllipse big{QPointF(90.4, 100.6), 60, 35, 35};
        const TrueEllipse small{QPointF(230.5, 90.3), 30, 20, -20};
        const cv::Mat image = ellipseImage(300, 200, {big, small}, Look{60, 190, 0.8, 2});
        const QPoint origin(500, 300);
        EdgeDetector detector;
        QVector<QPointF> points;
        int count = -1;
        QCOMPARE(detector.findEllipseInRegion(image, origin, points, count, 1), 0);
        QCOMPARE(count, 1);
        QCOMPARE(points.size(), 5);
        for (const QPointF &p : points)
            QVERIFY(big.distance(p - QPointF(origin)) <= kOutlineBound);
        // First point: on the major axis, at distance a from the centre.
        const QPointF first = big.local(points[0] - QPointF(origin));
        QVERIFY2(std::fabs(first.y()) <= kOutlineBound && std::fabs(std::fabs(first.x()) - big.a) <= kOutlineBound,
                 qPrintable(QString("%1,%2").arg(first.x()).arg(first.y())));

        QCOMPARE(detector.findEllipseInRegion(image, origin, points, count, 2), 0);
        QCOMPARE(count, 2);
        QCOMPARE(points.size(), 10);
        for (int i = 5; i < 10; ++i)
            QVERIFY(small.distance(points[i] - QPointF(origin)) <= kOutlineBound);

        QCOMPARE(detector.findEllipseInRegion(uniformImage(100, 100), origin, points, count, 1), -1);
        QCOMPARE(count, 0);
        QVERIFY(points.isEmpty());
    }

    // Only circles count: a larger ellipse is skipped; the widest circle's
    // horizontal diameter comes back.
    void findDiameterCirInRegion()
    {
        const TrueEllipse ellipse{QPointF(90.4, 100.6), 70, 40, 10};
        const TrueEllipse circle{QPointF(240.3, 100.7), 35, 35, 0};
        const TrueEllipse smallCircle{QPointF(340.6, 60.4), 20, 20, 0};
        const cv::Mat image = ellipseImage(400, 200, {ellipse, circle, smallCircle}, Look{60, 190, 0.8, 2});
        const QPoint origin(10, 20);
        EdgeDetector detector;
        QVector<QPointF> points;
        int count = -1;
        QCOMPARE(detector.findDiameterCirInRegion(image, origin, points, count, 1), 0);
        QCOMPARE(count, 1);
        QCOMPARE(points.size(), 2);
        const QPointF left = points[0] - QPointF(origin), right = points[1] - QPointF(origin);
        QCOMPARE(left.y(), right.y());
        QVERIFY(std::fabs(left.y() - circle.centre.y()) <= kCentreBound);
        QVERIFY(std::fabs(left.x() - (circle.centre.x() - circle.a)) <= kOutlineBound);
        QVERIFY(std::fabs(right.x() - (circle.centre.x() + circle.a)) <= kOutlineBound);

        const cv::Mat onlyEllipse = ellipseImage(220, 200, {ellipse}, Look{60, 190, 0.8, 2});
        QCOMPARE(detector.findDiameterCirInRegion(onlyEllipse, origin, points, count, 1), -1);
        QCOMPARE(count, 0);
    }
};

QTEST_GUILESS_MAIN(EdgeEllipseTest)
#include "test_edge_ellipse.moc"
