// EdgeDetector: refits of the straight-line kinds built from more than one
// line (vertical line, parallel, perpendicular, three-point angle, polygon)
// and the region searches of the perpendicular and the angle. Every line is
// snapped with fitLineByPoints; where two snapped lines do not cross, the
// request fails and the clicked points stay.
#include "scene/EdgeDetector.h"
#include "foundation/VisionExtras.h"
#include "foundation/GeometryHelpers.h"

#include <QDebug>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

using LineEquation = EdgeDetector::LineEquation;

LineEquation lineThrough(const QPointF &p, const QPointF &q)
{
    return {q.y() - p.y(), p.x() - q.x(), q.x() * p.y() - p.x() * q.y()};
}

// The line through m whose normal is n (perpendicular to n).
LineEquation lineWithNormal(const QPointF &n, const QPointF &m)
{
    return {n.x(), n.y(), -(n.x() * m.x() + n.y() * m.y())};
}

double dot(const QPointF &a, const QPointF &b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// Straight segments of a BGR region by edge drawing. The operator value 101
// the searches ask for gives the same edges as Prewitt in the installed
// OpenCV, which is passed instead.
std::vector<EdgeDetector::Segment> edgeDrawingSegments(const cv::Mat &region, int anchorThreshold)
{
    cv::Mat grey;
    cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
    std::vector<EdgeDetector::Segment> segments;
    VisionExtras *vision = visionExtras();
    if (!vision)
        return segments;
    EdgeDrawingSettings settings;
    settings.gradientOperator = kEdgeDrawingPrewitt;
    settings.gradientThreshold = 50;
    settings.anchorThreshold = anchorThreshold;
    settings.minPathLength = 5;
    settings.minLineLength = 5;
    std::vector<cv::Vec4f> found;
    vision->edgeDrawingLines(grey, settings, found);
    segments.reserve(found.size());
    for (const cv::Vec4f &l : found)
        segments.push_back({l[0], l[1], l[2], l[3]});
    return segments;
}

} // namespace

int EdgeDetector::detectVLineByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 2)
        return -1;
    const int b = int(m_params.m_border);
    const QPointF p0 = points[0], p1 = points[1];
    int x = int(p0.x()) - b;
    int y = int(std::min(p0.y(), p1.y())) - b;
    int w = int(p0.x()) + b - x;
    int h = int(std::max(p0.y(), p1.y())) + b - y;
    clampRegion(x, y, w, h, image.cols, image.rows);
    if (w * h < 2)
        return -1;
    const QPointF origin(x, y);
    QPointF q0 = p0 - origin, q1 = p1 - origin;
    // No edge in the band: the points stay rather than jumping to a
    // truncated x of their own.
    if (!findLineContours(image(cv::Rect(x, y, w, h)), q0, q1, b))
        return -1;
    const double lineX = x + int((q0.x() + q1.x()) / 2.0);
    points[0] = QPointF(lineX, q0.y() + y);
    points[1] = QPointF(lineX, q1.y() + y);
    return 0;
}

int EdgeDetector::detectParallelByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 3)
        return -1;
    const QPointF p0 = points[0], p1 = points[1], p2 = points[2];
    QVector<QPointF> first{p0, p1};
    fitLineByPoints(image, first);
    // A guide of the clicked first line's vector, centred on the third point.
    const QPointF half = (p0 - p1) / 2.0;
    QVector<QPointF> guide{p2 + half, p2 - half};
    fitLineByPoints(image, guide);
    const QPointF m = (first[0] + first[1]) / 2.0;
    QPointF third;
    if (!intersectLines(lineWithNormal(first[1] - first[0], m), lineThrough(guide[0], guide[1]), third))
        return -1;
    points = {first[0], first[1], third};
    return 0;
}

int EdgeDetector::detectPerpendicularByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 3)
        return -1;
    const QPointF p0 = points[0], p1 = points[1], p2 = points[2];
    // Without a base line there is no foot to drop.
    if (p0 == p1)
        return -1;
    QVector<QPointF> base{p0, p1};
    fitLineByPoints(image, base);
    QVector<QPointF> arm{footOnLine(lineThrough(p0, p1), p2), p2};
    fitLineByPoints(image, arm);
    const QPointF d = base[1] - base[0];
    if (d.isNull())
        return -1;
    const QPointF m = (arm[0] + arm[1]) / 2.0;
    points = {base[0], base[1], footOnLine(lineWithNormal(d, m), arm[1])};
    return 0;
}

int EdgeDetector::detectAngleByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 3)
        return -1;
    QVector<QPointF> armA{points[0], points[1]};
    QVector<QPointF> armB{points[1], points[2]};
    fitLineByPoints(image, armA);
    fitLineByPoints(image, armB);
    QPointF vertex;
    if (!intersectLines(lineThrough(armA[0], armA[1]), lineThrough(armB[0], armB[1]), vertex))
        return -1;
    points = {armA[0], vertex, armB[1]};
    return 0;
}

int EdgeDetector::detectPolygonByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    const int n = points.size();
    if (n < 3)
        return -1;
    std::vector<Segment> edges;
    edges.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // An edge whose snap fails keeps its clicked ends.
        QVector<QPointF> edge{points[i], points[(i + 1) % n]};
        fitLineByPoints(image, edge);
        edges.push_back({edge[0].x(), edge[0].y(), edge[1].x(), edge[1].y()});
    }
    qDebug() << "caculate the intersection.";
    const QVector<QPointF> corners = polygonCorners(edges, points, m_params.m_border);
    if (corners.size() != n) {
        qWarning() << "the point detected number is error.";
        return -1;
    }
    points = corners;
    return 0;
}

QVector<QPointF> EdgeDetector::polygonCorners(const std::vector<Segment> &edges, const QVector<QPointF> &clicked,
                                              double border)
{
    static const double kNearlyCollinear = 0.99939; // about 2 degrees
    QVector<QPointF> corners;
    const int n = int(edges.size());
    if (clicked.size() != n)
        return corners;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const Segment &ei = edges[std::size_t(i)];
        const Segment &ej = edges[std::size_t(j)];
        const QPointF si(ei[0], ei[1]), fi(ei[2], ei[3]);
        const QPointF sj(ej[0], ej[1]), fj(ej[2], ej[3]);
        const QPointF di = fi - si, dj = fj - sj;
        // A zero-length edge gives a cosine that is not a number: no
        // midpoint, no crossing, the clicked point.
        const double cosine = dot(di, dj) / (std::hypot(di.x(), di.y()) * std::hypot(dj.x(), dj.y()));
        QPointF corner;
        if (std::fabs(cosine) > kNearlyCollinear) {
            corner = (fi + sj) / 2.0;
        } else if (!intersectLines(lineThrough(si, fi), lineThrough(sj, fj), corner)) {
            corner = clicked[j];
        } else {
            // Whole-pixel differences, as the drawing counts them (in double:
            // a far crossing does not overflow an int).
            const double dx = std::trunc(clicked[j].x() - corner.x());
            const double dy = std::trunc(clicked[j].y() - corner.y());
            if (std::hypot(dx, dy) > border)
                corner = clicked[j];
        }
        corners.append(corner);
    }
    return corners;
}

int EdgeDetector::detectPerpendicularInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                              int &count, int /*maxCount*/)
{
    count = 0;
    const std::vector<Segment> segments = edgeDrawingSegments(region, 35);
    if (segments.empty())
        return -1;
    qDebug() << "find " << segments.size() << " lines.\n";
    std::vector<EdgeLine> lines;
    mergeSegments(segments, lines, 0.5, 2.0);
    qDebug() << "merged lines size: " << lines.size() << " lines.\n";

    static const double kCos3 = std::cos(3.0 * kPi / 180.0);
    static const double kCos87 = std::cos(87.0 * kPi / 180.0);
    std::vector<bool> taken(lines.size(), false);
    std::vector<EdgeLine> parallel, perpendicular;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (taken[i])
            continue;
        parallel = {lines[i]};
        perpendicular.clear();
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const double c = std::fabs(dot(lines[i].direction, lines[j].direction));
            if (c >= kCos3) {
                taken[j] = true;
                parallel.push_back(lines[j]);
            } else if (c <= kCos87) {
                taken[j] = true;
                perpendicular.push_back(lines[j]);
            }
        }
        // Only the first group with both directions is used.
        if (!perpendicular.empty()) {
            mergeOverlapping(parallel);
            mergeOverlapping(perpendicular);
            sortLinesByLength(parallel, 0, int(parallel.size()) - 1);
            sortLinesByLength(perpendicular, 0, int(perpendicular.size()) - 1);
            const QPointF offset(origin);
            points = {parallel[0].p1 + offset, parallel[0].p2 + offset, perpendicular[0].p1 + offset,
                      perpendicular[0].p2 + offset};
            count = 1;
            break;
        }
    }
    qDebug() << "find lines:" << count;
    return count == 1 && points.size() == 4 ? 0 : -1;
}

int EdgeDetector::detectAngleInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                      int &count, int /*maxCount*/)
{
    count = 0;
    const std::vector<Segment> segments = edgeDrawingSegments(region, 38);
    qDebug() << "find " << segments.size() << " lines.\n";
    std::vector<EdgeLine> merged;
    mergeSegments(segments, merged, 0.05, 3.0);
    qDebug() << "merged lines size: " << merged.size() << " lines.\n";
    std::vector<EdgeLine> lines;
    lines.reserve(merged.size());
    for (const EdgeLine &l : merged)
        lines.push_back(makeLineRecord(l.p1, l.p2));
    sortLinesByLength(lines, 0, int(lines.size()) - 1);

    // The pair of non-parallel lines of at least 10 pixels whose ends come
    // nearest to their crossing. Parallel lines have an infinite gap.
    static const double kNearlyParallel = 0.99863; // about 3 degrees
    double bestGap = 1e6;
    int bestI = -1, bestJ = -1;
    QPointF bestCrossing;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].length < 10.0)
            continue;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (lines[j].length < 10.0 || std::fabs(dot(lines[i].direction, lines[j].direction)) > kNearlyParallel)
                continue;
            QPointF crossing;
            const double gap = crossPoint(lines[i], lines[j], crossing);
            if (gap < bestGap) {
                bestGap = gap;
                bestI = int(i);
                bestJ = int(j);
                bestCrossing = crossing;
            }
        }
    }
    if (bestI < 0)
        return -1;
    qDebug() << "find two lines to be an angle!";
    auto farEnd = [&bestCrossing](const EdgeLine &l) {
        return pointDistance(l.p1, bestCrossing) > pointDistance(l.p2, bestCrossing) ? l.p1 : l.p2;
    };
    const QPointF offset(origin);
    const QPointF vertex(float(float(bestCrossing.x()) + float(origin.x())),
                         float(float(bestCrossing.y()) + float(origin.y())));
    points = {farEnd(lines[std::size_t(bestI)]) + offset, vertex, farEnd(lines[std::size_t(bestJ)]) + offset};
    count = 1;
    return 0;
}
