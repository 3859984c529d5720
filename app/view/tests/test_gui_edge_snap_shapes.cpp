// Edge snapping of whole shapes end to end under Xvfb: synthetic pictures
// with known shapes shown in an image tab, the edge tool driven by mouse
// events on the view, and the shape the scene ends up with measured against
// the truth: a polygon, a rectangle, a three-point circle and a five-point
// ellipse fitted (edge mode 2), a circle and a three-point rectangle found
// in a dragged rectangle (mode 3), a line across stripes turned into a
// segmented line (mode 4, both methods, edge colour on and off); refusals
// keep what the user drew and say why.
#include <QtTest>

#include "EdgeSnapTab.h"
#include "foundation/TranslationManager.h"
#include "scene/tests/test_edge_images.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace edgetest;

namespace {

// Both pictures are 640 x 480 in the detector's coordinates: pixel (x, y)
// covers [x - 0.5, x + 0.5] x [y - 0.5, y + 0.5]; shown at 100 %, scene
// and detector coordinates are the same numbers.
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

double dist(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QVector<QPointF> rectCorners(const QPointF &centre, double w, double h, double degrees)
{
    const QPointF u = unit(degrees) * (w / 2), v = unit(degrees + 90) * (h / 2);
    return {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
}

// The pictures are drawn in the view's coordinates (pixel i covers
// [i, i + 1)), in which the snapped points come back.
// The shapes picture: bright shapes on a dark ground, blur 0.8, noise 2.
const QVector<QPointF> kQuad{{40.3, 40.6}, {180.4, 55.2}, {165.7, 190.3}, {50.2, 170.8}};
const QVector<QPointF> kUpright = rectCorners(QPointF(310.5, 90.5), 140.2, 99.6, 0);
const TrueEllipse kCircle{QPointF(520.3, 100.6), 70, 70, 0};
const TrueEllipse kEllipse{QPointF(120.4, 350.2), 85, 50, 20};
const QVector<QPointF> kTilted = rectCorners(QPointF(420.4, 350.7), 150, 100, 12);

const QImage &shapesPicture()
{
    static const QImage picture = toQImage(render(
        PictureWidth, PictureHeight,
        [](const QPointF &p) {
            return insideConvex(kQuad, p) || insideConvex(kUpright, p) || insideConvex(kTilted, p)
                   || (dist(p, kCircle.centre) < kCircle.a + 1 && kCircle.inside(p))
                   || (dist(p, kEllipse.centre) < kEllipse.a + 1 && kEllipse.inside(p));
        },
        Look{60, 190, 0.8, 2, true}));
    return picture;
}

// The stripes picture: dark grey and red stripes across x on light grey;
// both kinds have grey-level edges, only the red ones the edge colour.
const Stripes kDarkStripes{QPointF(0, 0), 0, {{100.3, 140.6}, {330.2, 362.5}}, cv::Scalar(60, 60, 60)};
const Stripes kRedStripes{QPointF(0, 0), 0, {{210.4, 250.8}, {450.6, 488.3}}, cv::Scalar(40, 40, 220)};
const QColor kEdgeColour(220, 40, 40);

const QImage &stripesPicture()
{
    static const QImage picture =
        toQImage(stripeImage(PictureWidth, PictureHeight, cv::Scalar(190, 190, 190), {kDarkStripes, kRedStripes}, 0.0, 0.0, true));
    return picture;
}

// Bounds, from the detectors' own tests (the whole-pixel mouse positions
// only move the clicks, which every detector re-finds):
// - polygon corners cross two lines fitted within 0.75 px: 0.75 * sqrt(2)
//   / sin(opening);
// - two-point rectangle corners: 1.1 px; three-point rectangle corners found
//   in a region are rounded to whole pixels first: 1.8 px;
// - the circle search finds centres and radii within 0.2 px, so a point
//   moved onto its circle lies within 0.4 px of the true outline;
// - five-point ellipse: 1.5 px; the region circle (edge drawing's ellipse):
//   2.0 px at each of its three points;
// - line spot crossings: 0.75 px (segments), 2.5 px (colour outlines).
double crossingBound(const QVector<QPointF> &corners, int k)
{
    const int n = corners.size();
    const QPointF in = corners[(k + n - 1) % n] - corners[k], out = corners[(k + 1) % n] - corners[k];
    const double cosine = QPointF::dotProduct(in, out) / std::hypot(in.x(), in.y()) / std::hypot(out.x(), out.y());
    return 0.75 * std::sqrt(2.0) / std::sqrt(1 - cosine * cosine);
}
constexpr double kCornerBound = 1.1;
constexpr double kRoundedCornerBound = 1.8;
constexpr double kFitCircleBound = 0.2 + 0.2;
constexpr double kEllipseBound = 1.5;
constexpr double kRegionCircleBound = 2.0;
constexpr double kSegmentBound = 0.75;
constexpr double kColourBound = 2.5;
// A fitted point stays near its click: clicks are up to 3 px off, plus
// the whole-pixel mouse position and the bound.
constexpr double kNearClick = 6.0;

QString text(const QList<QPointF> &points)
{
    QStringList parts;
    for (const QPointF &p : points)
        parts << QString("(%1, %2)").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2);
    return parts.join(' ');
}

// A check of the result's points: empty when they hold, else why not.
using Check = std::function<QString(const QList<QPointF> &points, const QList<QPointF> &clicks)>;

// Point i near expected[i] within bounds[i].
Check nearPoints(const QVector<QPointF> &expected, const QVector<double> &bounds)
{
    return [=](const QList<QPointF> &points, const QList<QPointF> &) -> QString {
        if (points.size() != expected.size())
            return QString("%1 points").arg(points.size());
        for (int i = 0; i < points.size(); ++i)
            if (dist(points[i], expected[i]) > bounds[i])
                return QString("point %1 off by %2 > %3").arg(i).arg(dist(points[i], expected[i])).arg(bounds[i]);
        return QString();
    };
}

// Each point on the outline within the bound, and near its click.
Check onOutline(const TrueEllipse &truth, double bound)
{
    return [=](const QList<QPointF> &points, const QList<QPointF> &clicks) -> QString {
        if (points.size() != clicks.size())
            return QString("%1 points").arg(points.size());
        for (int i = 0; i < points.size(); ++i) {
            if (truth.distance(points[i]) > bound)
                return QString("point %1 off the outline by %2 > %3").arg(i).arg(truth.distance(points[i])).arg(bound);
            if (dist(points[i], clicks[i]) > kNearClick)
                return QString("point %1 moved %2 from its click").arg(i).arg(dist(points[i], clicks[i]));
        }
        return QString();
    };
}

// Three different, adjacent corners of the rectangle, in turning order.
Check adjacentCorners(const QVector<QPointF> &corners, double bound)
{
    return [=](const QList<QPointF> &points, const QList<QPointF> &) -> QString {
        if (points.size() != 3)
            return QString("%1 points").arg(points.size());
        QVector<int> index;
        for (const QPointF &p : points) {
            int best = 0;
            for (int k = 1; k < corners.size(); ++k)
                if (dist(p, corners[k]) < dist(p, corners[best]))
                    best = k;
            if (dist(p, corners[best]) > bound)
                return QString("%1 px from the nearest corner").arg(dist(p, corners[best]));
            index << best;
        }
        const int step = (index[1] - index[0] + 4) % 4;
        if ((step != 1 && step != 3) || (index[2] - index[1] + 4) % 4 != step)
            return QString("corners %1, %2, %3").arg(index[0]).arg(index[1]).arg(index[2]);
        return QString();
    };
}

// One point per stripe edge, in order along the drawn line, on it.
Check crossings(QVector<double> edges, double bound)
{
    std::sort(edges.begin(), edges.end());
    return [=](const QList<QPointF> &points, const QList<QPointF> &clicks) -> QString {
        if (points.size() != edges.size())
            return QString("%1 crossings, %2 edges").arg(points.size()).arg(edges.size());
        for (int i = 0; i < points.size(); ++i) {
            if (std::fabs(points[i].x() - edges[i]) > bound || std::fabs(points[i].y() - clicks[0].y()) > bound)
                return QString("crossing %1 at %2, edge at x = %3").arg(i).arg(text({points[i]})).arg(edges[i]);
        }
        return QString();
    };
}

// Refused: the shape keeps the points the last request carried.
const Check kKeepsRequest;

struct Case
{
    const char *name;
    int edgeMode;
    int drawType;
    bool stripes;          // the stripes picture, else the shapes picture
    QList<QPointF> clicks; // the last is a double click for a polygon
    int lineSpotMethod;    // mode 4: 1 edge (colour outlines when the colour is on), 0 segments
    bool edgeColour;
    int kind; // the shape made; -1 none
    Check check;
    const char *warning; // a refusal's message
};

QVector<double> stripeEdges(const QVector<Stripes> &sets)
{
    QVector<double> all;
    for (const Stripes &s : sets)
        all += s.edges();
    return all;
}

// Points at the given angles on a shape's outline, moved radially by the
// given offsets (clicks beside the edge).
QList<QPointF> clicksAround(const TrueEllipse &e, const QVector<double> &angles, const QVector<double> &offsets)
{
    QList<QPointF> clicks;
    for (int i = 0; i < angles.size(); ++i) {
        const QPointF p = e.at(angles[i]);
        clicks << p + (p - e.centre) / dist(p, e.centre) * offsets[i];
    }
    return clicks;
}

const std::vector<Case> &cases()
{
    static const std::vector<Case> table = [] {
        std::vector<Case> t;
        const QPointF quadOff[] = {{2.5, -1.5}, {-2, 2}, {1, 2.8}, {-2.7, -1}};
        QList<QPointF> quadClicks;
        QVector<double> quadBounds;
        QVector<QPointF> quadFromSecond;
        for (int k = 0; k < 4; ++k) {
            quadClicks << kQuad[k] + quadOff[k];
            // The fitted polygon starts at the corner of the second click.
            quadFromSecond << kQuad[(k + 1) % 4];
            quadBounds << crossingBound(kQuad, (k + 1) % 4);
        }
        t.push_back({"mode 2, polygon", SnapShape, 26, false, quadClicks, 1, false, 26,
                     nearPoints(quadFromSecond, quadBounds), nullptr});
        t.push_back({"mode 2, rectangle", SnapShape, 17, false,
                     {kUpright[0] + QPointF(-3, 2), kUpright[2] + QPointF(2, -2)}, 1, false, 17,
                     nearPoints({kUpright[0], kUpright[2]}, {kCornerBound, kCornerBound}), nullptr});
        t.push_back({"mode 2, three-point circle", SnapShape, 20, false,
                     clicksAround(kCircle, {20, 140, 260}, {3, -2.5, 2}), 1, false, 20,
                     onOutline(kCircle, kFitCircleBound), nullptr});
        t.push_back({"mode 2, five-point ellipse", SnapShape, 25, false,
                     clicksAround(kEllipse, {10, 80, 150, 220, 300}, {3, -2.5, 2, -3, 1.5}), 1, false, 25,
                     onOutline(kEllipse, kEllipseBound), nullptr});
        // No edge within reach of these clicks: the ellipse stays as drawn.
        t.push_back({"mode 2, ellipse refused", SnapShape, 25, false,
                     clicksAround(TrueEllipse{QPointF(590, 330), 30, 30, 0}, {10, 80, 150, 220, 300}, {0, 0, 0, 0, 0}),
                     1, false, 25, kKeepsRequest, "detect ellipse fail, use the default value."});

        const QPointF c = kCircle.centre;
        const double r = kCircle.a;
        t.push_back({"mode 3, circle", RegionShape, 20, false, {c - QPointF(85, 85), c + QPointF(85, 85)}, 1, false,
                     20,
                     nearPoints({c - QPointF(r, 0), c + QPointF(r, 0), c + QPointF(0, r)},
                                {kRegionCircleBound, kRegionCircleBound, kRegionCircleBound}),
                     nullptr});
        t.push_back({"mode 3, three-point rectangle", RegionShape, 18, false, {{315, 250}, {525, 455}}, 1, false, 18,
                     adjacentCorners(kTilted, kRoundedCornerBound), nullptr});
        // Only straight edges in the rectangle: no circle, nothing made.
        t.push_back({"mode 3, circle refused", RegionShape, 20, false, {{225, 25}, {395, 155}}, 1, false, -1, Check(),
                     "detect edge failed, ret: -1"});

        const QList<QPointF> across{{20, 240}, {620, 240}};
        const QVector<double> all = stripeEdges({kDarkStripes, kRedStripes});
        const QVector<double> red = stripeEdges({kRedStripes});
        t.push_back({"mode 4, segments, colour off", LineSpot, 4, true, across, 0, false, 49,
                     crossings(all, kSegmentBound), nullptr});
        t.push_back({"mode 4, segments, colour on", LineSpot, 4, true, across, 0, true, 49,
                     crossings(red, kSegmentBound), nullptr});
        t.push_back({"mode 4, edge method, colour off: segments", LineSpot, 4, true, across, 1, false, 49,
                     crossings(all, kSegmentBound), nullptr});
        t.push_back({"mode 4, edge method, colour on: colour outlines", LineSpot, 4, true, across, 1, true, 49,
                     crossings(red, kColourBound), nullptr});
        // Nothing crossed: the drawn line becomes a segmented line through
        // its own ends.
        t.push_back({"mode 4, nothing crossed", LineSpot, 4, true, {{20, 240}, {80, 240}}, 0, false, 49, kKeepsRequest,
                     "detect edge failed, ret: -1"});
        return t;
    }();
    return table;
}

} // namespace

class EdgeSnapShapesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void init() { resetEdgeSettings(); }
    void cleanup() { qInstallMessageHandler(nullptr); }
    void shapesThroughTheEdgeTool_data();
    void shapesThroughTheEdgeTool();
};

void EdgeSnapShapesTest::shapesThroughTheEdgeTool_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

void EdgeSnapShapesTest::shapesThroughTheEdgeTool()
{
    QFETCH(int, index);
    const Case &c = cases()[size_t(index)];
    setEdgeSetting(EdgeDetectProperty::LineSpotMethod, c.lineSpotMethod);
    setEdgeSetting(EdgeDetectProperty::EnableEdgeColor, c.edgeColour);
    setEdgeSetting(EdgeDetectProperty::EdgeColor, kEdgeColour);
    StillTab tab(c.edgeMode, c.drawType, c.stripes ? stripesPicture() : shapesPicture());
    QVERIFY(tab.exposed);
    QCOMPARE(tab.scene()->sceneRect().size(), QSizeF(PictureWidth, PictureHeight));
    QSignalSpy requests(tab.scene(), &MainScene::sendPointsForEdgeDetect);
    startCollecting();

    // The positions the view delivers: whole view pixels at 100 %.
    QList<QPointF> clicks;
    ViewMouse mouse = tab.mouse();
    for (const QPointF &p : c.clicks)
        clicks << tab.widget.graphicsView()->mapToScene(mouse.at(p));
    for (int i = 0; i < clicks.size(); ++i) {
        if (c.drawType == 26 && i == clicks.size() - 1)
            mouse.doubleClick(clicks[i]);
        else
            mouse.click(clicks[i]);
    }
    qInstallMessageHandler(nullptr);

    // The last request asked for the whole shape, the region or the line.
    QVERIFY(!requests.isEmpty());
    const auto request = requests.last().at(0).value<EdgeDetectInfo>();
    QCOMPARE(int(request.mode), c.edgeMode);
    QCOMPARE(request.shapeType, c.drawType);
    QCOMPARE(request.fullPoint, c.edgeMode == SnapShape);
    QCOMPARE(request.points.size(), c.edgeMode == SnapShape ? clicks.size() : 2);
    QVERIFY(!inProgress(tab.scene()));
    QVERIFY(!hasItemOfKind(tab.scene(), 41));

    const QString failures = warnings().filter("detect edge failed").join(" | ");
    if (c.warning)
        QVERIFY2(!warnings().filter(c.warning).isEmpty(), qPrintable(warnings().join(" | ")));
    else
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    if (c.kind < 0) {
        QVERIFY(tab.scene()->shapeList().isEmpty());
        return;
    }
    QCOMPARE(tab.scene()->shapeList().size(), 1);
    GraphicsItemBase *shape = tab.scene()->shapeList().first();
    QCOMPARE(shape->typeId(), c.kind);
    const QList<QPointF> points = shape->scenePoints();
    if (!c.check) {
        QCOMPARE(points, request.points.toList());
        return;
    }
    const QString why = c.check(points, clicks);
    QVERIFY2(why.isEmpty(), qPrintable(why + ": " + text(points)));
}

QTEST_MAIN(EdgeSnapShapesTest)
#include "test_gui_edge_snap_shapes.moc"
