// Line spot: a line, horizontal or vertical line drawn across stripes
// becomes the list of the stripes' edge crossings, by the segment method
// (with and without the edge colour) and by the colour method; the
// clustering of candidates, the common direction of the crossing segments,
// the outlines of large colour regions, the failure paths, and the choice of
// method through detect().
#include <QtTest>

#include "scene/EdgeDetector.h"
#include "test_edge_images.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <random>

using namespace edgetest;

namespace {

QString text(const QVector<QPointF> &points)
{
    QStringList parts;
    for (const QPointF &p : points)
        parts << QString("(%1, %2)").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2);
    return parts.join(' ');
}

const cv::Scalar kDark(60, 60, 60), kBright(190, 190, 190);
// Red and grey of the same brightness: a red stripe on this grey has no
// grey-level edge at all, only a colour edge.
const cv::Scalar kRed(40, 40, 220), kEqualGrey(94, 94, 94), kBlue(200, 60, 30);

// Bounds: LSD segments lie within 0.5 px of a sharp edge (sub-pixel
// fit), plus 0.25 px for mean shift and the 3 × 3 median on blurred and
// noisy edges. The colour mask is built at half resolution, closed and
// dilated by one pixel, and the outline is the mask's outermost pixel: up
// to 2.5 px outside the true edge.
constexpr double kSegmentBound = 0.75;
constexpr double kColourBound = 2.5;

// Checks that the points match the edges one to one, in order along t.
void expectCrossings(const QVector<QPointF> &points, const Stripes &stripes, const QVector<double> &edges,
                     double bound)
{
    QVERIFY2(points.size() == edges.size(), qPrintable(text(points)));
    QVector<double> ts;
    for (const QPointF &p : points)
        ts << stripes.t(p);
    const bool ascending = ts.size() < 2 || ts.first() < ts.last();
    for (int k = 0; k < ts.size(); ++k) {
        const double truth = ascending ? edges[k] : edges[edges.size() - 1 - k];
        QVERIFY2(std::fabs(ts[k] - truth) < bound,
                 qPrintable(QString("crossing %1: t %2, edge %3; %4").arg(k).arg(ts[k]).arg(truth).arg(text(points))));
    }
}

using Params = QVector<EdgeDetector::PointParam>;

} // namespace

Q_DECLARE_METATYPE(Params)
Q_DECLARE_METATYPE(cv::Mat)

class EdgeLineSpotTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { startCollecting(); }
    void cleanup() { qInstallMessageHandler(nullptr); }

    void pickSpotPoints_data();
    void pickSpotPoints();
    void dominantDirection();
    void outlineLargeRegions();
    void bySegments_data();
    void bySegments();
    void bySegmentsColourFilter();
    void byColor_data();
    void byColor();
    void refused_data();
    void refused();
    void methodChoice_data();
    void methodChoice();
};

void EdgeLineSpotTest::pickSpotPoints_data()
{
    QTest::addColumn<Params>("sorted");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QVector<QPointF>>("expected");

    using P = EdgeDetector::PointParam;
    const P q0{0, 0, 0, 1e6f}, q1{100, 0, 0, 1e6f};
    QTest::newRow("ends only") << Params{q0, q1} << 5.0 << QVector<QPointF>{};
    QTest::newRow("one candidate") << Params{q0, {30, 0, 0, 1e6f}, q1} << 5.0 << QVector<QPointF>{{30, 0}};
    // Equal weights: the first entry of each cluster represents it.
    QTest::newRow("two clusters, equal weights")
        << Params{q0, {30, 0, 0, 1e6f}, {32, 0, 0, 1e6f}, {34.5, 0, 0, 1e6f}, {60, 0, 0, 1e6f}, {63, 0, 0, 1e6f}, q1}
        << 5.0 << QVector<QPointF>{{30, 0}, {60, 0}};
    // The lightest entry wins; the distance is measured from the current
    // representative, so a cluster may run on past 5 from its start.
    QTest::newRow("lightest wins")
        << Params{q0, {30, 0, 0, 3.0f}, {33, 0, 0, 1.0f}, {37, 0, 0, 2.0f}, {44, 0, 0, 0.5f}, q1} << 5.0
        << QVector<QPointF>{{33, 0}, {44, 0}};
    QTest::newRow("distance 1") << Params{q0, {30, 0, 0, 1e6f}, {32, 0, 0, 1e6f}, q1} << 1.0
                                << QVector<QPointF>{{30, 0}, {32, 0}};
    // A candidate right after the start joins nothing: the start is never
    // a representative.
    QTest::newRow("next to the start") << Params{q0, {1, 0, 0, 1e6f}, {40, 0, 0, 1e6f}, q1} << 5.0
                                       << QVector<QPointF>{{1, 0}, {40, 0}};
}

void EdgeLineSpotTest::pickSpotPoints()
{
    QFETCH(Params, sorted);
    QFETCH(double, distance);
    QFETCH(QVector<QPointF>, expected);
    QVector<QPointF> points{QPointF(-1, -1)};
    EdgeDetector::pickSpotPoints(std::vector<EdgeDetector::PointParam>(sorted.begin(), sorted.end()), QPoint(10, 20),
                                 distance, points);
    for (QPointF &p : expected)
        p += QPointF(10, 20);
    QCOMPARE(points, expected);
}

void EdgeLineSpotTest::dominantDirection()
{
    // Seven directions within ±1.5° of 30° (some reversed) among five
    // others: the seven are the inliers, the direction one of them.
    std::vector<QPointF> v;
    for (double a : {30.0, 31.2, 28.8, 210.5, 29.4, 209.0, 30.9})
        v.push_back(unit(a));
    for (double a : {80.0, 95.0, 140.0, 170.0, 5.0})
        v.push_back(unit(a));
    std::vector<int> inliers;
    QPointF u;
    EdgeDetector::dominantDirection(v, 3.0, inliers, u);
    QCOMPARE(inliers, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    QVERIFY(std::fabs(std::fabs(QPointF::dotProduct(u, unit(30))) - 1.0) < 1 - std::cos(1.6 * kPi / 180));
    // A fresh generator each call: the same answer again.
    std::vector<int> again;
    QPointF u2;
    EdgeDetector::dominantDirection(v, 3.0, again, u2);
    QCOMPARE(again, inliers);
    QCOMPARE(u2, u);
    // Fewer than two vectors: nothing.
    EdgeDetector::dominantDirection({unit(10)}, 3.0, again, u2);
    QVERIFY(again.empty());
    QCOMPARE(u2, QPointF());
}

void EdgeLineSpotTest::outlineLargeRegions()
{
    // Filled squares of 11 × 11 (outline area 100, dropped) and 12 × 12
    // (area 121, kept), and a 30 × 20 rectangle with a hole (only its outer
    // outline).
    cv::Mat mask = cv::Mat::zeros(100, 120, CV_8UC1);
    mask(cv::Rect(5, 5, 11, 11)).setTo(255);
    mask(cv::Rect(30, 5, 12, 12)).setTo(255);
    mask(cv::Rect(60, 40, 30, 20)).setTo(255);
    mask(cv::Rect(70, 45, 10, 10)).setTo(0);
    cv::Mat outline;
    EdgeDetector::outlineLargeRegions(mask, outline);
    QCOMPARE(outline.size(), mask.size());
    QCOMPARE(cv::countNonZero(outline(cv::Rect(0, 0, 25, 25))), 0);
    QCOMPARE(cv::countNonZero(outline(cv::Rect(25, 0, 25, 25))), 4 * 11);
    QCOMPARE(cv::countNonZero(outline(cv::Rect(55, 35, 40, 30))), 2 * (30 + 20) - 4);
    QCOMPARE(outline.at<uchar>(40, 60), uchar(255));
    QCOMPARE(cv::countNonZero(outline(cv::Rect(61, 41, 28, 18))), 0); // nothing inside, no hole outline
}

void EdgeLineSpotTest::bySegments_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Stripes>("stripes");
    QTest::addColumn<QPointF>("p0");
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<double>("blur");
    QTest::addColumn<double>("noise");

    const QVector<QPair<double, double>> bars{{20.3, 40.8}, {65.5, 81.2}, {110.7, 135.1}};
    const Stripes upright{QPointF(20, 0), 0, bars, kBright};
    const Stripes level{QPointF(0, 10), 90, bars, kBright};
    QTest::newRow("HLine") << 6 << upright << QPointF(25.3, 80.4) << QPointF(175.6, 80.4) << 0.0 << 0.0;
    QTest::newRow("HLine drawn right to left, blur and noise")
        << 6 << upright << QPointF(176.2, 70.7) << QPointF(24.1, 70.7) << 1.0 << 4.0;
    QTest::newRow("VLine") << 7 << level << QPointF(100.2, 15.5) << QPointF(100.2, 150.5) << 0.0 << 0.0;
    QTest::newRow("VLine, blur") << 7 << level << QPointF(60.7, 16.5) << QPointF(60.7, 152.5) << 1.5 << 0.0;
    // Free lines: stripes across 30° and 115°, drawn along the normal and
    // 15° off it (the crossings lie on the normal through its middle).
    const QPointF c(100.3, 80.6);
    const QVector<QPair<double, double>> centred{{-55.4, -37.9}, {-12.6, 8.3}, {30.2, 47.7}};
    const Stripes slanted{c, 30, centred, kBright};
    QTest::newRow("Line along the normal") << 4 << slanted << c - unit(30) * 68 << c + unit(30) * 68 << 0.0 << 0.0;
    QTest::newRow("Line 15° off the normal")
        << 4 << slanted << c - unit(45) * 68 << c + unit(45) * 68 << 0.0 << 0.0;
    QTest::newRow("Line, noise") << 4 << Stripes{c, 115, centred, kBright} << c + unit(115) * 67
                                 << c - unit(115) * 67 << 0.8 << 4.0;
}

void EdgeLineSpotTest::bySegments()
{
    QFETCH(int, kind);
    QFETCH(Stripes, stripes);
    QFETCH(QPointF, p0);
    QFETCH(QPointF, p1);
    QFETCH(double, blur);
    QFETCH(double, noise);
    const cv::Mat image = stripeImage(200, 160, kDark, {stripes}, blur, noise);
    EdgeDetector detector;
    const QVector<QPointF> clicked{p0, p1};
    QVector<QPointF> points = clicked;
    const int ret = kind == 4 ? detector.spotLineBySegments(image, points)
        : kind == 6           ? detector.spotHLineBySegments(image, points)
                              : detector.spotVLineBySegments(image, points);
    QCOMPARE(ret, 0);
    expectCrossings(points, stripes, stripes.edges(), kSegmentBound);
    // Horizontal and vertical lines keep the first point's row or column.
    for (const QPointF &p : points) {
        if (kind == 6)
            QCOMPARE(p.y(), p0.y());
        if (kind == 7)
            QCOMPARE(p.x(), p0.x());
    }
    QVector<QPointF> again = clicked;
    kind == 4 ? detector.spotLineBySegments(image, again)
              : kind == 6 ? detector.spotHLineBySegments(image, again) : detector.spotVLineBySegments(image, again);
    QCOMPARE(again, points);
}

void EdgeLineSpotTest::bySegmentsColourFilter()
{
    // Dark grey and red stripes on a light background: both have grey-level
    // edges. With the edge colour on (reference red) only crossings with red
    // within the colour window remain; with it off, all of them.
    const Stripes grey{QPointF(0, 0), 0, {{30.3, 48.6}, {112.2, 128.5}}, kDark};
    const Stripes red{QPointF(0, 0), 0, {{70.4, 90.8}, {150.6, 168.3}}, kRed};
    const cv::Mat image = stripeImage(200, 160, kBright, {grey, red});
    const Stripes all{QPointF(0, 0), 0, grey.intervals + red.intervals, kDark};
    QVector<double> allEdges = all.edges();
    std::sort(allEdges.begin(), allEdges.end());
    for (bool colour : {false, true}) {
        EdgeDetector detector;
        detector.setRefColor(220, 40, 40);
        detector.setEnableColor(colour);
        QVector<QPointF> points{QPointF(15.3, 80.4), QPointF(186.6, 80.4)};
        QCOMPARE(detector.spotHLineBySegments(image, points), 0);
        expectCrossings(points, red, colour ? red.edges() : allEdges, kSegmentBound);
    }
}

void EdgeLineSpotTest::byColor_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Stripes>("red");
    QTest::addColumn<Stripes>("blue");
    QTest::addColumn<QPointF>("p0");
    QTest::addColumn<QPointF>("p1");

    const Stripes redUpright{QPointF(0, 0), 0, {{40.3, 62.8}, {120.4, 141.9}}, kRed};
    const Stripes blueUpright{QPointF(0, 0), 0, {{85.6, 99.1}}, kBlue};
    const Stripes redLevel{QPointF(0, 0), 90, {{30.6, 52.2}, {88.3, 106.8}}, kRed};
    const Stripes blueLevel{QPointF(0, 0), 90, {{62.5, 76.4}}, kBlue};
    QTest::newRow("HLine") << 6 << redUpright << blueUpright << QPointF(20.4, 80.3) << QPointF(175.2, 80.3);
    QTest::newRow("VLine") << 7 << redLevel << blueLevel << QPointF(99.6, 10.4) << QPointF(99.6, 145.5);
    QTest::newRow("Line, slanted") << 4 << redUpright << blueUpright << QPointF(25.7, 60.2) << QPointF(170.1, 95.8);
    const QPointF c(100.3, 80.6);
    const Stripes redSlanted{c, 35, {{-55.2, -33.5}, {20.6, 41.3}}, kRed};
    const Stripes blueSlanted{c, 35, {{-15.1, 2.4}}, kBlue};
    QTest::newRow("Line across slanted stripes") << 4 << redSlanted << blueSlanted << c - unit(35) * 68
                                                 << c + unit(35) * 68;
}

void EdgeLineSpotTest::byColor()
{
    QFETCH(int, kind);
    QFETCH(Stripes, red);
    QFETCH(Stripes, blue);
    QFETCH(QPointF, p0);
    QFETCH(QPointF, p1);
    // Red stripes (the reference) and a blue one on a grey of the red's
    // brightness, with a red speck of 8 × 8 on the line: only the red
    // stripes' edges count, the speck is below 101 pixels. (The mask is
    // closed with a 14-px element: the speck keeps 18 px from the stripes.)
    cv::Mat image = stripeImage(200, 160, kEqualGrey, {red, blue});
    const QPointF speck = p0 + (p1 - p0) * 0.93;
    image(cv::Rect(int(speck.x()) - 4, int(speck.y()) - 4, 8, 8)).setTo(kRed);
    EdgeDetector detector;
    detector.setRefColor(220, 40, 40);
    QVector<QPointF> points{p0, p1};
    const int ret = kind == 4 ? detector.spotLineByColor(image, points)
        : kind == 6           ? detector.spotHLineByColor(image, points)
                              : detector.spotVLineByColor(image, points);
    QCOMPARE(ret, 0);
    expectCrossings(points, red, red.edges(), kColourBound);
}

void EdgeLineSpotTest::refused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<QPointF>("p0");
    QTest::addColumn<QPointF>("p1");

    const cv::Mat oneEdge = stripeImage(200, 160, kDark, {Stripes{QPointF(0, 0), 0, {{100.4, 400}}, kBright}});
    const cv::Mat uniform = uniformImage(200, 160);
    // One crossing is one cluster: no segmented line.
    QTest::newRow("segments, one edge") << 6 << false << oneEdge << QPointF(30, 80) << QPointF(170, 80);
    QTest::newRow("segments, free line, one edge") << 4 << false << oneEdge << QPointF(30, 70) << QPointF(170, 90);
    QTest::newRow("segments, uniform") << 7 << false << uniform << QPointF(100, 20) << QPointF(100, 140);
    // A line drawn along the edge: no segment crosses it.
    QTest::newRow("segments, along the edge") << 7 << false << oneEdge << QPointF(100.4, 20) << QPointF(100.4, 140);
    QTest::newRow("colour, no reference colour") << 6 << true << oneEdge << QPointF(30, 80) << QPointF(170, 80);
    // Nothing to draw across: a line of no length, or one outside the image.
    QTest::newRow("colour, zero length") << 6 << true << oneEdge << QPointF(30, 80) << QPointF(30, 80);
    QTest::newRow("segments, outside") << 4 << false << oneEdge << QPointF(-200, -90) << QPointF(-100, -90);
}

void EdgeLineSpotTest::refused()
{
    QFETCH(int, kind);
    QFETCH(bool, colour);
    QFETCH(cv::Mat, image);
    QFETCH(QPointF, p0);
    QFETCH(QPointF, p1);
    EdgeDetector detector;
    detector.setRefColor(220, 40, 40);
    QVector<QPointF> points{p0, p1};
    using Proc = int (EdgeDetector::*)(const cv::Mat &, QVector<QPointF> &);
    const Proc bySegments[] = {&EdgeDetector::spotLineBySegments, &EdgeDetector::spotHLineBySegments,
                               &EdgeDetector::spotVLineBySegments};
    const Proc byColour[] = {&EdgeDetector::spotLineByColor, &EdgeDetector::spotHLineByColor,
                             &EdgeDetector::spotVLineByColor};
    const int index = kind == 4 ? 0 : kind == 6 ? 1 : 2;
    QCOMPARE((detector.*(colour ? byColour : bySegments)[index])(image, points), -1);
}

void EdgeLineSpotTest::methodChoice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QString>("found"); // "grey", "red" or "none"

    for (int kind : {4, 6, 7}) {
        QTest::addRow("kind %d, Edge, colour off: segments", kind) << kind << 1 << false << "grey";
        QTest::addRow("kind %d, Edge, colour on: colour outlines", kind) << kind << 1 << true << "red";
        QTest::addRow("kind %d, Line, colour off: segments", kind) << kind << 0 << false << "grey";
        // Segments, but only crossings near the reference colour count;
        // the grey stripes are 20 px from any red.
        QTest::addRow("kind %d, Line, colour on: segments by colour", kind) << kind << 0 << true << "none";
    }
}

void EdgeLineSpotTest::methodChoice()
{
    QFETCH(int, kind);
    QFETCH(int, method);
    QFETCH(bool, colour);
    QFETCH(QString, found);
    // Bright grey stripes (grey-level edges only) and red stripes of the
    // background's brightness (colour edges only), across x; turned for the
    // vertical line.
    const Stripes grey{QPointF(0, 0), 0, {{30.3, 50.6}, {112.2, 128.5}}, cv::Scalar(200, 200, 200)};
    const Stripes red{QPointF(0, 0), 0, {{70.4, 92.8}, {148.6, 170.3}}, kRed};
    cv::Mat image = stripeImage(200, 160, kEqualGrey, {grey, red});
    QPointF p0(15.3, 80.4), p1(186.6, 80.4);
    const bool turned = kind == 7;
    if (turned) {
        cv::transpose(image, image);
        p0 = p0.transposed();
        p1 = p1.transposed();
    }
    EdgeDetector detector;
    detector.setRefColor(220, 40, 40);
    detector.setLineSpotMethod(method);
    detector.setEnableColor(colour);
    EdgeDetectInfo request;
    request.mode = LineSpot;
    request.shapeType = kind;
    request.points = {p0, p1};
    EdgeDetectInfo result;
    detector.detect(result, toQImage(image), request, 1.0);
    QCOMPARE(messages().filter("unsupport shape type").size(), 0);
    if (found == "none") {
        QCOMPARE(result.points, request.points);
        QCOMPARE(messages().filter("detect edge failed, ret: -1").size(), 1);
        return;
    }
    QVector<QPointF> points = result.points;
    if (turned)
        for (QPointF &p : points)
            p = p.transposed();
    const Stripes &expected = found == "grey" ? grey : red;
    expectCrossings(points, expected, expected.edges(), found == "grey" ? kSegmentBound : kColourBound);
}

QTEST_GUILESS_MAIN(EdgeLineSpotTest)
#include "test_edge_line_spot.moc"
