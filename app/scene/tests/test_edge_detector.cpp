// Edge detector parameters and dispatch: the setters (values and log lines),
// the requests detect() gives back untouched, the display scale applied for
// one call only, the snapping rules of mode 1 and the kinds they serve, the
// point counts after which a part is fitted, the line refit of mode 2, the
// region search of mode 3, the kinds refused until their procedures
// exist, and the half pixel between the view's coordinates and the pixel
// indices. Images are synthetic edges handed over as QImages.
#include <QtTest>

#include "foundation/Logger.h"
#include "scene/EdgeDetectTool.h"
#include "scene/EdgeDetector.h"
#include "test_edge_images.h"

#include <QImage>

#include <spdlog/sinks/ringbuffer_sink.h>

#include <cmath>

using namespace edgetest;

namespace {

EdgeDetectInfo request(int mode, int type, QVector<QPointF> points, QPointF last = QPointF(), bool full = false)
{
    EdgeDetectInfo info;
    info.mode = EdgeDetectMode(mode);
    info.shapeType = type;
    info.points = points;
    info.lastPoint = last;
    info.fullPoint = full;
    return info;
}

bool same(const EdgeDetectInfo &a, const EdgeDetectInfo &b)
{
    return a.points == b.points && a.shapeType == b.shapeType && a.shapeCount == b.shapeCount
        && a.fullPoint == b.fullPoint && a.mode == b.mode && a.lastPoint == b.lastPoint;
}

// Line segment detector accuracy (see the snapping test) and Canny pixel
// quantisation for refits.
constexpr double kSnapBound = 0.5;
constexpr double kFitBound = 0.75;

// detect() takes and gives points in the view's coordinates: its pictures
// are drawn so, pixel (x, y) covering [x, x + 1) × [y, y + 1).
const Look kView{60, 190, 0, 0, true};

// Shapes for the circle, ellipse and rectangle kinds.
const QPointF kDiscCentre(100.3, 80.6);
constexpr double kDiscRadius = 45.2;
const TrueEllipse kEllipse{QPointF(100.4, 80.3), 60, 38, 25};
const QPointF kRect[4] = {QPointF(40.3, 30.6), QPointF(160.2, 30.6), QPointF(160.2, 130.4), QPointF(40.3, 130.4)};

QPointF onDisc(double deg, double extra = 0.0)
{
    const double t = deg * kPi / 180.0;
    return kDiscCentre + QPointF(std::cos(t), std::sin(t)) * (kDiscRadius + extra);
}

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double nearest(const QVector<QPointF> &candidates, const QPointF &p)
{
    double best = 1e9;
    for (const QPointF &c : candidates)
        best = std::min(best, distance(c, p));
    return best;
}

// Corners a result may name: the rectangle's, the ellipse's box (found as
// w × h at θ or h × w at θ + 90°) or, for the two-point ellipse, its
// upright box centre ± half the unrotated size.
QVector<QPointF> shapeCorners(const QString &shape, int type)
{
    if (shape == "rect")
        return {kRect[0], kRect[1], kRect[2], kRect[3]};
    const QPointF c = kEllipse.centre;
    const double a = kEllipse.a, b = kEllipse.b;
    if (type == 23)
        return {c - QPointF(a, b), c + QPointF(a, b), c - QPointF(b, a), c + QPointF(b, a)};
    const double t = kEllipse.degrees * kPi / 180.0;
    const QPointF u(std::cos(t) * a, std::sin(t) * a), v(-std::sin(t) * b, std::cos(t) * b);
    return {c - u - v, c + u - v, c + u + v, c - u + v};
}

const TrueLine kVertical{QPointF(100.4, 80.0), 90};
const TrueLine kSlanted{QPointF(100.3, 80.7), 25};

} // namespace

class EdgeDetectorTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { startCollecting(); }
    void cleanup() { qInstallMessageHandler(nullptr); }
    void defaults();
    void setters_data();
    void setters();
    void setterLogLines();
    void refColour();
    void requestsGivenBack_data();
    void requestsGivenBack();
    void scaleAppliesToOneCall();
    void snapRules_data();
    void snapRules();
    void snappedKinds_data();
    void snappedKinds();
    void partFitPointCounts();
    void refitLine();
    void regionLine();
    void regionTooSmall();
    void refusedKinds_data();
    void refusedKinds();
    void shapeKinds_data();
    void shapeKinds();
    void pixelConvention_data();
    void pixelConvention();
};

void EdgeDetectorTest::defaults()
{
    const EdgeDetectParams p;
    QCOMPARE(p.m_border, 10.0);
    QCOMPARE(p.m_bandWidth, 10.0);
    QCOMPARE(p.m_pointScale, 1.0);
    QCOMPARE(p.m_disThr, 5.0);
    QCOMPARE(p.m_deltaE, 25.0);
    QVERIFY(p.m_lineSpotByEdge);
    QVERIFY(!p.m_enableColor);
    QVERIFY(p.m_meanShiftFilter);
    QCOMPARE(p.m_colorSearchRadius, 5);
}

void EdgeDetectorTest::setters_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<double>("deltaE");
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("byEdge");

    QTest::newRow("grade 0") << 0 << 25.0 << 0 << false;
    QTest::newRow("grade 1") << 1 << 15.0 << 1 << true;
    QTest::newRow("grade 2") << 2 << 20.0 << 2 << false;
    QTest::newRow("grade 3") << 3 << 25.0 << 1 << true;
    QTest::newRow("grade 4") << 4 << 30.0 << -1 << false;
    QTest::newRow("grade 5") << 5 << 35.0 << 1 << true;
    QTest::newRow("grade 6") << 6 << 25.0 << 1 << true;
}

void EdgeDetectorTest::setters()
{
    QFETCH(int, rank);
    QFETCH(double, deltaE);
    QFETCH(int, method);
    QFETCH(bool, byEdge);
    EdgeDetector detector;
    detector.setDeltaERank(rank);
    detector.setLineSpotMethod(method);
    QCOMPARE(detector.params().m_deltaE, deltaE);
    QCOMPARE(detector.params().m_lineSpotByEdge, byEdge);
}

void EdgeDetectorTest::setterLogLines()
{
    auto logger = Logger::instance()->logger();
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    logger->sinks().push_back(sink);
    const auto level = logger->level();
    logger->set_level(spdlog::level::trace);

    EdgeDetector detector;
    detector.setBorder(15, 15);
    detector.setDisThr(10);
    detector.setEnableColor(true);
    detector.setDeltaERank(3);
    detector.setLineSpotMethod(2);
    detector.setRefColor(255, 0, 0);

    logger->sinks().pop_back();
    logger->set_level(level);
    QStringList lines;
    for (const auto &msg : sink->last_raw()) {
        QCOMPARE(msg.level, spdlog::level::trace);
        lines << QString::fromStdString(std::string(msg.payload.begin(), msg.payload.end()));
    }
    QCOMPARE(lines, (QStringList{"setBorder= 15", "setDisThr= 10", "setEnableColor= true", "setDeltaERank= 3",
                                 "setLineSpotMethod= 2", "setRefColor= 255, 0, 0"}));
    QCOMPARE(detector.params().m_border, 15.0);
    QCOMPARE(detector.params().m_bandWidth, 15.0);
    QCOMPARE(detector.params().m_disThr, 10.0);
    QVERIFY(detector.params().m_enableColor);
}

void EdgeDetectorTest::refColour()
{
    // Pure red is stored as OpenCV's Lab bytes of the BGR pixel (0, 0, 255);
    // components outside 0..255 are saturated first.
    cv::Mat bgr(1, 1, CV_8UC3, cv::Scalar(0, 0, 255)), lab;
    cv::cvtColor(bgr, lab, cv::COLOR_BGR2Lab);
    const cv::Vec3b expected = lab.at<cv::Vec3b>(0, 0);
    EdgeDetector detector;
    detector.setRefColor(255, 0, 0);
    QCOMPARE(detector.params().m_refLab, (std::array<std::uint8_t, 3>{expected[0], expected[1], expected[2]}));
    EdgeDetector saturated;
    saturated.setRefColor(300, -5, 0);
    QCOMPARE(saturated.params().m_refLab, detector.params().m_refLab);
    QVERIFY(expected[1] > 128); // red lies on the positive a side

    // Given for first use, the colour reads the same, also when the first
    // reader is a detection (whose own parameter changes are undone after).
    EdgeDetector later;
    later.setRefColorOnFirstUse(255, 0, 0);
    QCOMPARE(later.params().m_refLab, detector.params().m_refLab);
    EdgeDetector detecting;
    detecting.setRefColorOnFirstUse(255, 0, 0);
    detecting.setEnableColor(true);
    EdgeDetectInfo result;
    detecting.detect(result, toQImage(edgeImage(200, 160, kVertical, kView)), request(1, 4, {}, QPointF(97, 80)), 2.0);
    QCOMPARE(detecting.params().m_refLab, detector.params().m_refLab);
    QCOMPARE(detecting.params().m_border, EdgeDetector().params().m_border);
}

void EdgeDetectorTest::requestsGivenBack_data()
{
    QTest::addColumn<EdgeDetectInfo>("info");
    QTest::addColumn<bool>("nullImage");

    const QVector<QPointF> one{QPointF(90, 80)};
    QTest::newRow("mode 2, one point") << request(2, 4, one, QPointF(), true) << false;
    QTest::newRow("mode 3, one point") << request(3, 4, one) << false;
    QTest::newRow("mode 4, one point") << request(4, 4, one) << false;
    QTest::newRow("mode 0") << request(0, 4, one, QPointF(95, 80)) << false;
    QTest::newRow("mode 5") << request(5, 4, one, QPointF(95, 80)) << false;
    QTest::newRow("no shape kind") << request(1, 53, one, QPointF(95, 80)) << false;
    QTest::newRow("null image") << request(1, 4, one, QPointF(97, 80)) << true;
}

void EdgeDetectorTest::requestsGivenBack()
{
    QFETCH(EdgeDetectInfo, info);
    QFETCH(bool, nullImage);
    const QImage image = nullImage ? QImage() : toQImage(edgeImage(200, 160, kVertical, kView));
    EdgeDetector detector;
    EdgeDetectInfo result;
    const EdgeDetectInfo returned = detector.detect(result, image, info, 1.0);
    QVERIFY(same(result, info));
    QVERIFY(same(returned, info));
}

void EdgeDetectorTest::scaleAppliesToOneCall()
{
    // 8 image pixels from the edge: within a border of 10 at scale 1, out of
    // reach at scale 2 (border 5 image pixels).
    const QImage image = toQImage(edgeImage(200, 160, kSlanted, kView));
    const QPointF normal(-std::sin(25 * kPi / 180), std::cos(25 * kPi / 180));
    const QPointF cursor = kSlanted.at(3) + normal * 8;
    const EdgeDetectInfo info = request(1, 4, {}, cursor);
    EdgeDetector detector;
    detector.setDisThr(7);

    EdgeDetectInfo zoomed;
    detector.detect(zoomed, image, info, 2.0);
    QCOMPARE(zoomed.lastPoint, cursor);
    QCOMPARE(detector.params().m_border, 10.0);
    QCOMPARE(detector.params().m_bandWidth, 10.0);
    QCOMPARE(detector.params().m_disThr, 7.0);

    EdgeDetectInfo plain;
    detector.detect(plain, image, info, 1.0);
    QVERIFY2(kSlanted.distance(plain.lastPoint) < kSnapBound, qPrintable(QString::number(kSlanted.distance(plain.lastPoint))));
    QCOMPARE(plain.mode, SnapPoint);
    QCOMPARE(plain.shapeType, 4);
    QVERIFY(plain.points.isEmpty());
}

void EdgeDetectorTest::snapRules_data()
{
    QTest::addColumn<EdgeDetectInfo>("info");
    QTest::addColumn<QString>("expect"); // "edge", "still", "refused"
    QTest::addColumn<double>("fixedY");  // the y the point must keep, or NaN

    const double none = std::nan("");
    const QPointF near(104.0, 83.3); // 3.6 pixels right of the vertical edge
    QTest::newRow("Line, free") << request(1, 4, {QPointF(100, 20)}, near) << "edge" << none;
    QTest::newRow("HLine, kept on y = P0.y") << request(1, 6, {QPointF(60, 83.3)}, near) << "edge" << 83.3;
    QTest::newRow("HLine, two fixed points") << request(1, 6, {QPointF(60, 83.3), QPointF(70, 83.3)}, near)
                                             << "refused" << none;
    QTest::newRow("Par, perpendicular to a vertical P0P1")
        << request(1, 9, {QPointF(60, 40), QPointF(60, 120)}, near) << "edge" << 83.3;
    // Perpendicular to a horizontal P0P1 is the vertical through the point,
    // parallel to the edge: no crossing, the point stays, no failure.
    QTest::newRow("Par, constraint parallel to the edge")
        << request(1, 9, {QPointF(60, 83.3), QPointF(70, 83.3)}, near) << "still" << none;
    QTest::newRow("Par, three fixed points")
        << request(1, 9, {QPointF(60, 83.3), QPointF(70, 83.3), QPointF(80, 90)}, near) << "refused" << none;
    QTest::newRow("FourPointParLine, parallel to P0P1")
        << request(1, 10, {QPointF(50, 20), QPointF(80, 20), QPointF(80, 50)}, near) << "edge" << 83.3;
    QTest::newRow("FourPointParLine, four fixed points")
        << request(1, 10, {QPointF(50, 20), QPointF(80, 20), QPointF(80, 50), QPointF(50, 50)}, near) << "refused"
        << none;
    QTest::newRow("RadiusCir, centre not snapped") << request(1, 21, {}, near) << "still" << none;
    QTest::newRow("RadiusCir, rim snapped") << request(1, 21, {QPointF(60, 83)}, near) << "edge" << none;
    QTest::newRow("FourPointTCir, second centre") << request(1, 31, {QPointF(60, 83), QPointF(60, 95)}, near)
                                                  << "still" << none;
    QTest::newRow("AnyLine kind 8 is not snapped") << request(1, 8, {}, near) << "refused" << none;
}

void EdgeDetectorTest::snapRules()
{
    QFETCH(EdgeDetectInfo, info);
    QFETCH(QString, expect);
    QFETCH(double, fixedY);
    const QImage image = toQImage(edgeImage(200, 160, kVertical, kView));
    EdgeDetector detector;
    EdgeDetectInfo result;
    detector.detect(result, image, info, 1.0);
    QCOMPARE(result.points, info.points);
    if (expect == "edge") {
        QVERIFY2(kVertical.distance(result.lastPoint) < kSnapBound,
                 qPrintable(QString("%1, %2").arg(result.lastPoint.x()).arg(result.lastPoint.y())));
        if (!std::isnan(fixedY))
            QVERIFY(std::fabs(result.lastPoint.y() - fixedY) < 1e-9);
    } else {
        QCOMPARE(result.lastPoint, info.lastPoint);
    }
    const bool failed = messages().filter("detect edge failed").size() == 1;
    QCOMPARE(failed, expect == "refused");
}

// Mode 1 on every mode number: the kinds with a snapping rule answer (a
// snap, or a centre left alone), every other one is refused (53, no shape,
// is given back untouched).
void EdgeDetectorTest::snappedKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("snapped");
    const QList<int> snapped = {4,  5,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 35, 36, 39, 40, 48};
    for (int kind = -3; kind <= 60; ++kind) {
        if (kind != 53)
            QTest::addRow("kind %d", kind) << kind << snapped.contains(kind);
    }
}

void EdgeDetectorTest::snappedKinds()
{
    QFETCH(int, kind);
    QFETCH(bool, snapped);
    const QImage image = toQImage(edgeImage(200, 160, kVertical, kView));
    EdgeDetector detector;
    EdgeDetectInfo result;
    detector.detect(result, image, request(1, kind, {}, QPointF(104.0, 83.3)), 1.0);
    QCOMPARE(messages().filter("detect edge failed").size(), snapped ? 0 : 1);
}

// The point count after which the tool has the part drawn so far fitted.
void EdgeDetectorTest::partFitPointCounts()
{
    const QList<int> afterTwo = {5, 9, 11, 12, 13, 14, 31, 33, 48};
    const QList<int> afterThree = {27, 29, 30, 32};
    for (int kind = -3; kind <= 60; ++kind) {
        for (int count = 0; count <= 7; ++count) {
            const bool expected = (count == 2 && afterTwo.contains(kind)) || (count == 3 && afterThree.contains(kind));
            QVERIFY2(EdgeDetectTool::fitsPartNow(kind, count) == expected,
                     qPrintable(QString("kind %1, %2 points").arg(kind).arg(count)));
        }
    }
}

void EdgeDetectorTest::refitLine()
{
    // A finished line drawn 3 pixels beside an edge: its end is snapped
    // first, then the whole line is refitted onto the edge.
    const QImage image = toQImage(edgeImage(200, 160, kSlanted, Look{60, 190, 0.8, 3, true}));
    const QPointF normal(-std::sin(25 * kPi / 180), std::cos(25 * kPi / 180));
    const EdgeDetectInfo info = request(2, 4, {kSlanted.at(-40) + normal * 3, kSlanted.at(35) - normal * 2}, {}, true);
    EdgeDetector detector;
    EdgeDetectInfo result;
    detector.detect(result, image, info, 1.0);
    QCOMPARE(result.points.size(), 2);
    for (const QPointF &p : result.points)
        QVERIFY2(kSlanted.distance(p) < kFitBound, qPrintable(QString::number(kSlanted.distance(p))));
    QCOMPARE(result.mode, SnapShape);
    QVERIFY(result.fullPoint);
    QVERIFY(messages().filter("detect edge by point first, ret: 0").size() == 1);

    EdgeDetectInfo again;
    detector.detect(again, image, info, 1.0);
    QCOMPARE(again.points, result.points);
}

void EdgeDetectorTest::regionLine()
{
    const QImage image = toQImage(edgeImage(200, 160, kSlanted, Look{60, 190, 1.0, 0, true}));
    const EdgeDetectInfo info = request(3, 4, {QPointF(75, 55), QPointF(130, 100)});
    EdgeDetector detector;
    EdgeDetectInfo result;
    detector.detect(result, image, info, 1.0);
    QCOMPARE(result.shapeCount, 1);
    QCOMPARE(result.points.size(), 2);
    for (const QPointF &p : result.points)
        QVERIFY2(kSlanted.distance(p) < kFitBound, qPrintable(QString::number(kSlanted.distance(p))));
}

void EdgeDetectorTest::regionTooSmall()
{
    // A rectangle beyond the image's corner: clamped to under 5 pixels.
    const QImage image = toQImage(edgeImage(200, 160, kSlanted, kView));
    const EdgeDetectInfo info = request(3, 4, {QPointF(-40, -40), QPointF(-12, -30)});
    EdgeDetector detector;
    EdgeDetectInfo result;
    detector.detect(result, image, info, 1.0);
    QVERIFY(same(result, info));
    QCOMPARE(messages().filter("Mode:").size(), 0);
    QCOMPARE(messages().filter("detect edge failed, ret: -1").size(), 1);
}

void EdgeDetectorTest::refusedKinds_data()
{
    QTest::addColumn<EdgeDetectInfo>("info");

    const QVector<QPointF> four{QPointF(60, 50), QPointF(120, 60), QPointF(130, 110), QPointF(70, 100)};
    // Whole-shape fits whose procedures come with the other shape kinds.
    // Region searches of kinds that have none.
    for (int type : {26})
        QTest::addRow("mode 3, kind %d", type) << request(3, type, four.mid(0, 2));
    for (int type : {5, 9, 20})
        QTest::addRow("mode 4, kind %d", type) << request(4, type, four.mid(0, 2));
}

void EdgeDetectorTest::refusedKinds()
{
    QFETCH(EdgeDetectInfo, info);
    // A uniform image: a first pass that snaps the end point alone finds
    // nothing to move it to, so a refusal gives the request back whole.
    const QImage image = toQImage(uniformImage(200, 160));
    EdgeDetector detector;
    EdgeDetectInfo result;
    detector.detect(result, image, info, 1.0);
    // A first pass that succeeded leaves the end point it snapped alone as
    // the last point; the shape's points are the request's.
    EdgeDetectInfo expected = info;
    expected.lastPoint = result.lastPoint;
    QVERIFY(same(result, expected));
    QVERIFY(result.lastPoint == info.lastPoint || result.lastPoint == info.points.last());
    const QString refusal = QString("unsupport shape type: %1").arg(info.shapeType);
    QCOMPARE(messages().filter(refusal).size(), 1);
    QCOMPARE(messages().filter("detect edge failed, ret: -1").size(), 1);
}

void EdgeDetectorTest::shapeKinds_data()
{
    QTest::addColumn<EdgeDetectInfo>("info");
    QTest::addColumn<QString>("shape");       // the image: "disc", "ellipse" or "rect"
    QTest::addColumn<QVector<int>>("centres"); // result indices that are the disc's centre
    QTest::addColumn<QVector<int>>("kept");    // result indices that stay as requested
    QTest::addColumn<int>("count");

    auto c = [](double deg) { return onDisc(deg, 2.5); }; // clicks 2.5 px outside
    const QPointF centre = kDiscCentre + QPointF(1.2, -0.9);
    const QVector<QPointF> box = shapeCorners("ellipse", 24);
    const QVector<QPointF> circle{c(10), c(130), c(250)};
    const struct
    {
        int mode, type;
        QVector<QPointF> points;
        const char *shape;
        QVector<int> centres, kept;
        int count;
    } rows[] = {
        {2, 19, {c(200), c(250), c(300)}, "disc", {}, {}, 0},
        {2, 20, circle, "disc", {}, {}, 0},
        {2, 40, circle, "disc", {}, {}, 0},
        {2, 21, {centre, c(40)}, "disc", {0}, {}, 0},
        {2, 22, {c(160), c(340)}, "disc", {}, {}, 0},
        {2, 27, circle + QVector<QPointF>{QPointF(5, 6)}, "disc", {}, {3}, 0},
        {2, 29, circle + QVector<QPointF>{c(60), c(180), c(300)}, "disc", {}, {}, 0},
        {2, 30, circle + QVector<QPointF>{QPointF(5, 6), QPointF(7, 8)}, "disc", {}, {3, 4}, 0},
        {2, 31, {centre, c(40), centre, c(220)}, "disc", {0, 2}, {}, 0},
        {2, 32, circle + QVector<QPointF>{c(70)}, "disc", {}, {}, 0},
        {2, 33, {centre, c(40), c(220)}, "disc", {0}, {}, 0},
        {2, 23, {kEllipse.centre - QPointF(58, 43), kEllipse.centre + QPointF(58, 43)}, "ellipse", {}, {}, 0},
        {2, 24, {box[0] + QPointF(1, 1), box[1] + QPointF(-2, 1), box[2] + QPointF(1, -2)}, "ellipse", {}, {}, 0},
        {2, 25, {kEllipse.at(0) + QPointF(1.5, 1), kEllipse.at(70), kEllipse.at(150) + QPointF(-1, 2), kEllipse.at(220),
                 kEllipse.at(290)}, "ellipse", {}, {}, 0},
        {2, 17, {kRect[0] + QPointF(-2, 3), kRect[2] + QPointF(3, -2)}, "rect", {}, {}, 0},
        {2, 18, {kRect[0] + QPointF(2, 2), kRect[1] + QPointF(-3, 1), kRect[2] + QPointF(1, -2)}, "rect", {}, {}, 0},
        {3, 20, {QPointF(60, 40), QPointF(140, 120)}, "disc", {}, {}, 1},
        {3, 21, {QPointF(60, 40), QPointF(140, 120)}, "disc", {0}, {}, 1},
        {3, 22, {QPointF(60, 40), QPointF(140, 120)}, "disc", {}, {}, 1},
        {3, 23, {QPointF(40, 30), QPointF(160, 130)}, "ellipse", {}, {}, 1},
        {3, 24, {QPointF(40, 30), QPointF(160, 130)}, "ellipse", {}, {}, 1},
        {3, 25, {QPointF(40, 30), QPointF(160, 130)}, "ellipse", {}, {}, 1},
        {3, 18, {QPointF(30, 20), QPointF(170, 140)}, "rect", {}, {}, 1},
    };
    for (const auto &r : rows)
        QTest::addRow("mode %d, kind %d", r.mode, r.type)
            << request(r.mode, r.type, r.points, {}, r.mode == 2) << QString(r.shape) << r.centres << r.kept << r.count;
    // Parts of circle shapes: three points on the circle, or centre and
    // radius point.
    for (int type : {27, 29, 30, 32})
        QTest::addRow("mode 2, part of kind %d", type) << request(2, type, circle) << QString("disc") << QVector<int>() << QVector<int>() << 0;
    for (int type : {31, 33, 48})
        QTest::addRow("mode 2, part of kind %d", type)
            << request(2, type, {centre, c(40)}) << QString("disc") << QVector<int>{0} << QVector<int>() << 0;
}

void EdgeDetectorTest::shapeKinds()
{
    QFETCH(EdgeDetectInfo, info);
    QFETCH(QString, shape);
    QFETCH(QVector<int>, centres);
    QFETCH(QVector<int>, kept);
    QFETCH(int, count);
    cv::Mat bgr;
    if (shape == "disc")
        bgr = discImage(cv::Size(200, 160), kDiscCentre.x(), kDiscCentre.y(), kDiscRadius, 190, 60, 0.8, 2, true);
    else if (shape == "ellipse")
        bgr = ellipseImage(200, 160, {kEllipse}, Look{60, 190, 0.8, 2, true});
    else
        bgr = quadImage(200, 160, kRect, Look{60, 190, 0.8, 2, true});
    EdgeDetector detector;
    EdgeDetectInfo result;
    detector.detect(result, toQImage(bgr), info, 1.0);
    QCOMPARE(messages().filter("unsupport shape type").size(), 0);
    QCOMPARE(messages().filter("detect edge failed").size(), 0);
    QCOMPARE(result.shapeCount, count);
    QVERIFY(result.points.size() >= 2);
    // Every point on the shape's outline (or the disc's centre), by the
    // shapes' own bounds with room for the clicks' offsets: 2.5 px.
    for (int i = 0; i < result.points.size(); ++i) {
        const QPointF p = result.points[i];
        double error = 0.0;
        if (kept.contains(i))
            error = distance(p, info.points[i]);
        else if (centres.contains(i))
            error = distance(p, kDiscCentre);
        else if (shape == "disc")
            error = std::fabs(distance(p, kDiscCentre) - kDiscRadius);
        else if (shape == "ellipse" && info.shapeType == 25)
            error = kEllipse.distance(p);
        else
            error = nearest(shapeCorners(shape, info.shapeType), p);
        QVERIFY2(error <= 2.5, qPrintable(QString("point %1 (%2, %3) off by %4").arg(i).arg(p.x()).arg(p.y()).arg(error)));
    }
}


void EdgeDetectorTest::pixelConvention_data()
{
    QTest::addColumn<bool>("viewPixels");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<double>("offset"); // where the result lies from the truth, along +x and +y

    // An edge and a disc drawn in the view's coordinates are found on them;
    // the disc drawn in pixel indices, half a pixel towards +x and +y. The
    // bounds (0.2 and 0.15 px) leave no room for a half pixel. (A straight
    // edge's sub-pixel error depends on its phase to the pixel grid, up to
    // a quarter pixel: no row compares two phases.)
    QTest::newRow("edge, view") << true << "edge" << 0.0;
    QTest::newRow("disc, view") << true << "disc" << 0.0;
    QTest::newRow("disc, indices") << false << "disc" << 0.5;
}

void EdgeDetectorTest::pixelConvention()
{
    QFETCH(bool, viewPixels);
    QFETCH(QString, shape);
    QFETCH(double, offset);
    EdgeDetector detector;
    EdgeDetectInfo result;
    if (shape == "edge") {
        // Dark left of x = 100.3.
        const TrueLine edge{QPointF(100.3, 80.0), 90};
        const Look look{60, 190, 0, 0, viewPixels};
        detector.detect(result, toQImage(edgeImage(200, 160, edge, look)), request(1, 4, {QPointF(100, 20)}, QPointF(103.5, 83.3)), 1.0);
        QVERIFY2(std::fabs(result.lastPoint.x() - (100.3 + offset)) < 0.2, qPrintable(QString::number(result.lastPoint.x())));
    } else {
        const QPointF centre(100.0, 80.0);
        const double radius = 45.0;
        const auto at = [&](double deg, double extra) {
            const double t = deg * kPi / 180.0;
            return centre + QPointF(std::cos(t), std::sin(t)) * (radius + extra);
        };
        detector.detect(result, toQImage(discImage(cv::Size(200, 160), centre.x(), centre.y(), radius, 190, 60, 0.8, 2, viewPixels)),
                        request(2, 20, {at(10, 2), at(130, -1.5), at(250, 1)}, {}, true), 1.0);
        QCOMPARE(result.points.size(), 3);
        const QPointF shifted = centre + QPointF(offset, offset);
        for (const QPointF &p : result.points)
            QVERIFY2(std::fabs(distance(p, shifted) - radius) < 0.15, qPrintable(QString::number(distance(p, shifted) - radius)));
    }
}

QTEST_GUILESS_MAIN(EdgeDetectorTest)
#include "test_edge_detector.moc"
