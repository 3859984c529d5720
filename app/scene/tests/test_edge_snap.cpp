// Edge detector point snapping on synthetic edges: the free snap onto the
// foot of the perpendicular (angles, contrasts, blur, noise, region offsets),
// the fall-back to a segment end, the constrained snap along a given line
// (parallel segments dropped), uniform regions and repeatability.
#include <QtTest>

#include "scene/EdgeDetector.h"
#include "test_edge_images.h"

#include <cmath>

using namespace edgetest;

namespace {

// The line segment detector refines segments to a few tenths of a pixel on
// a step edge; half a pixel leaves room for blur and noise and still fails
// on a snap to the wrong side of the edge or to a neighbouring pixel row.
constexpr double kSnapBound = 0.5;

// The region the dispatcher cuts around a point: side 2·trunc(border + 20).
cv::Mat regionAround(const cv::Mat &image, const QPointF &p, double border, QPoint &origin)
{
    const int r = int(border + 20);
    int x = int(p.x() - r), y = int(p.y() - r), w = 2 * r, h = 2 * r;
    EdgeDetector::clampRegion(x, y, w, h, image.cols, image.rows);
    origin = QPoint(x, y);
    return image(cv::Rect(x, y, w, h)).clone();
}

} // namespace

class EdgeSnapTest : public QObject
{
    Q_OBJECT

private slots:
    void freeSnap_data();
    void freeSnap();
    void freeSnapOutOfReach();
    void freeSnapToSegmentEnd();
    void uniformRegion();
    void snapOnLine_data();
    void snapOnLine();
    void snapOnLineParallelSegmentsDropped();
};

void EdgeSnapTest::freeSnap_data()
{
    QTest::addColumn<TrueLine>("truth");
    QTest::addColumn<Look>("look");
    QTest::addColumn<double>("offset");

    const double angles[] = {0, 7.5, 17, 45, 73, 90, 121, 164};
    for (double a : angles)
        QTest::addRow("sharp %g°, 3 px beside", a) << TrueLine{QPointF(100.3, 80.7), a} << Look{60, 190, 0, 0} << 3.0;
    QTest::newRow("contrast 40") << TrueLine{QPointF(100.6, 80.2), 33} << Look{100, 140, 0, 0} << -3.0;
    QTest::newRow("contrast 20") << TrueLine{QPointF(100.1, 80.9), 58} << Look{118, 138, 0, 0} << 6.0;
    QTest::newRow("reversed polarity") << TrueLine{QPointF(99.5, 79.5), 61} << Look{190, 60, 0, 0} << 4.0;
    QTest::newRow("blur 1.5") << TrueLine{QPointF(100.25, 80.75), 12} << Look{60, 190, 1.5, 0} << 3.0;
    QTest::newRow("noise 6") << TrueLine{QPointF(100.4, 80.1), 104} << Look{60, 190, 0, 6} << -2.5;
    QTest::newRow("blur and noise, 9 px") << TrueLine{QPointF(100.9, 80.3), 151} << Look{60, 190, 1.0, 4} << 9.0;
}

void EdgeSnapTest::freeSnap()
{
    QFETCH(TrueLine, truth);
    QFETCH(Look, look);
    QFETCH(double, offset);
    const cv::Mat image = edgeImage(200, 160, truth, look);
    const QPointF cursor = truth.at(4) + normalOf(truth) * offset;

    EdgeDetector detector; // border 10
    QPoint origin;
    const cv::Mat region = regionAround(image, cursor, detector.params().m_border, origin);
    QPointF written;
    const QPointF snapped = detector.snapPointToEdge(written, region, origin, cursor);
    QCOMPARE(written, snapped);
    QVERIFY2(truth.distance(snapped) < kSnapBound, qPrintable(QString::number(truth.distance(snapped))));
    // The foot of the perpendicular: no movement along the edge.
    QVERIFY(std::fabs(QPointF::dotProduct(snapped - cursor, truth.direction())) < kSnapBound);

    QPointF again;
    QCOMPARE(detector.snapPointToEdge(again, region, origin, cursor), snapped);
}

void EdgeSnapTest::freeSnapOutOfReach()
{
    // 14 pixels from the only edge with a tolerance of 10: the point stays.
    const TrueLine truth{QPointF(100.3, 80.7), 20};
    const cv::Mat image = edgeImage(200, 160, truth);
    const QPointF cursor = truth.at(0) + normalOf(truth) * 14;
    EdgeDetector detector;
    QPoint origin;
    const cv::Mat region = regionAround(image, cursor, 10, origin);
    QPointF result;
    QCOMPARE(detector.snapPointToEdge(result, region, origin, cursor), cursor);
}

void EdgeSnapTest::freeSnapToSegmentEnd()
{
    // A short vertical bar (x 99.5..102.5, y 70..82): two segments of about
    // 12 pixels (its 3-pixel ends are too short to count). The cursor lies
    // 8 pixels below the lower left corner, within the tolerance, but the
    // feet on both edge lines are farther than len + 2 from the far ends:
    // the second pass takes the nearest segment end.
    const cv::Mat image = render(
        200, 160, [](const QPointF &p) { return p.x() > 99.5 && p.x() < 102.5 && p.y() > 70 && p.y() < 82; },
        Look{60, 190, 0, 0});
    const QPointF cursor(97.5, 90.0);
    EdgeDetector detector;
    QPoint origin;
    const cv::Mat region = regionAround(image, cursor, 10, origin);
    QPointF result;
    detector.snapPointToEdge(result, region, origin, cursor);
    const QPointF corner(99.5, 82.0);
    QVERIFY2(std::hypot(result.x() - corner.x(), result.y() - corner.y()) < 1.5,
             qPrintable(QString("%1, %2").arg(result.x()).arg(result.y())));
}

void EdgeSnapTest::uniformRegion()
{
    EdgeDetector detector;
    const cv::Mat region = uniformImage(60, 60);
    const QPointF cursor(130.5, 40.25);
    QPointF result;
    QTest::ignoreMessage(QtWarningMsg, "can't find line");
    QCOMPARE(detector.snapPointToEdge(result, region, QPoint(100, 10), cursor), cursor);

    QPointF point = cursor;
    QTest::ignoreMessage(QtWarningMsg, "can't find line.");
    QCOMPARE(detector.snapPointOnLine(region, QPoint(100, 10), 0, 1, -40.25, point), -1);
    QCOMPARE(point, cursor);
}

void EdgeSnapTest::snapOnLine_data()
{
    QTest::addColumn<TrueLine>("truth");
    QTest::addColumn<Look>("look");
    QTest::addColumn<double>("constraintDegrees");

    QTest::newRow("vertical edge, horizontal constraint") << TrueLine{QPointF(100.4, 80), 90} << Look{60, 190, 0, 0}
                                                          << 0.0;
    QTest::newRow("slanted edge, horizontal constraint") << TrueLine{QPointF(100.4, 80.3), 70} << Look{60, 190, 0, 0}
                                                         << 0.0;
    QTest::newRow("horizontal edge, vertical constraint") << TrueLine{QPointF(100, 80.6), 0} << Look{60, 190, 0, 0}
                                                          << 90.0;
    QTest::newRow("oblique constraint, blur and noise")
        << TrueLine{QPointF(100.2, 80.4), 135} << Look{60, 190, 1.0, 4} << 20.0;
}

void EdgeSnapTest::snapOnLine()
{
    QFETCH(TrueLine, truth);
    QFETCH(Look, look);
    QFETCH(double, constraintDegrees);
    const cv::Mat image = edgeImage(200, 160, truth, look);
    // The constraint passes 5 pixels from where it meets the edge.
    const TrueLine constraint{truth.point + QPointF(0.3, -0.2), constraintDegrees};
    const QPointF start = constraint.at(5);
    const double r = constraintDegrees * kPi / 180;
    const double a = std::sin(r), b = -std::cos(r);
    const double c = -(a * constraint.point.x() + b * constraint.point.y());

    EdgeDetector detector;
    QPoint origin;
    const cv::Mat region = regionAround(image, start, 10, origin);
    QPointF point = start;
    QCOMPARE(detector.snapPointOnLine(region, origin, a, b, c, point), 0);
    QVERIFY(std::fabs(a * point.x() + b * point.y() + c) < 1e-9); // on the constraint
    // The crossing lies on the found segment, so on the edge within the bound.
    QVERIFY2(truth.distance(point) < kSnapBound,
             qPrintable(QString::number(truth.distance(point))));
    QVERIFY(point != start);
}

void EdgeSnapTest::snapOnLineParallelSegmentsDropped()
{
    // The constraint runs along the edge itself: every segment is parallel
    // to it, none gives a crossing, the point stays and the status is 0.
    const TrueLine truth{QPointF(100, 80.5), 0};
    const cv::Mat image = edgeImage(200, 160, truth);
    EdgeDetector detector;
    QPoint origin;
    const QPointF start(100, 80.5);
    const cv::Mat region = regionAround(image, start, 10, origin);
    QPointF point = start;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("error, no cross point"));
    const int status = detector.snapPointOnLine(region, origin, 0, 1, -80.5, point);
    QCOMPARE(status, 0);
    QCOMPARE(point, start);
}

QTEST_GUILESS_MAIN(EdgeSnapTest)
#include "test_edge_snap.moc"
