// EdgeDetector: snapping one point to a straight edge near it, freely or
// along a constraint line. Both work on a small region cut around the point:
// line segments found by OpenCV's line segment detector are chained and then
// walked longest first.
#include "scene/EdgeDetector.h"
#include "foundation/GeometryHelpers.h"

#include <QDebug>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

// The chained segments of a BGR region; empty when the region holds none.
std::vector<EdgeDetector::Segment> regionSegments(const cv::Mat &region)
{
    std::vector<EdgeDetector::Segment> merged;
    // cvtColor throws on an empty matrix, so a region without pixels ends here and counts as one
    // without segments.
    if (region.empty())
        return merged;
    cv::Mat grey;
    cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
    // Coarser quantisation and a wider angle tolerance than OpenCV's defaults.
    cv::Ptr<cv::LineSegmentDetector> lsd
        = cv::createLineSegmentDetector(cv::LSD_REFINE_STD, 0.8, 0.6, 2.5, 30.0, 0.0, 0.7, 1024);
    std::vector<cv::Vec4f> found;
    lsd->detect(grey, found);
    if (found.empty())
        return merged;
    std::vector<EdgeDetector::Segment> segments;
    segments.reserve(found.size());
    for (const cv::Vec4f &s : found)
        segments.push_back({s[0], s[1], s[2], s[3]});
    EdgeDetector::chainSegments(segments, merged);
    return merged;
}

} // namespace

QPointF EdgeDetector::snapPointToEdge(QPointF &result, const cv::Mat &region, const QPoint &origin,
                                      const QPointF &point)
{
    const QPointF offset(origin);
    // Segments come in region pixels, so the search runs on the point less the region's origin;
    // the origin is added back at the end.
    const QPointF q = point - offset;
    const std::vector<Segment> segments = regionSegments(region);
    if (segments.empty()) {
        qWarning() << "can't find line";
        // Set when the region has no segments at all. Segments that are merely out of reach leave
        // the flag as it was.
        m_nothingFound = true;
        result = point;
        return result;
    }
    // The reach in whole pixels, with the fraction cut off; it also scales the score below.
    const int w = int(m_params.m_border);

    bool chosen = false;
    QPointF best = q;
    double bestScore = 0.0;
    for (const Segment &s : segments) {
        const QPointF p1(s[0], s[1]), p2(s[2], s[3]);
        const double len = pointDistance(p1, p2);
        // The line through both ends as Ax + By + C = 0. For (0,0)-(10,0) that is A = 0, B = -10,
        // C = 0; the point (3,4) gives -40, so d = 40 / 10 = 4, t = -0.4 and the foot is (3,0).
        const double A = s[3] - s[1], B = s[0] - s[2], C = s[2] * s[1] - s[0] * s[3];
        const double norm = std::sqrt(A * A + B * B);
        const double d = std::fabs(A * q.x() + B * q.y() + C) / norm;
        if (d > w)
            continue;
        const double t = (A * q.x() + B * q.y() + C) / (norm * norm);
        const QPointF foot(q.x() - A * t, q.y() - B * t);
        const double len2 = len + 2.0;
        const double weight = len2 / w * 0.3;
        // Long and near wins. With w = 20, a segment of length 38 at distance 5 scores 0.6 / 0.25
        // = 2.4, and one of length 18 at distance 2 scores 0.3 / 0.1 = 3 and is taken. The small
        // term keeps the division finite for a point lying on the edge.
        const double score = weight / (d / w + 1e-6);
        // The foot may lie up to 2 pixels past either end. The weight limit drops segments that
        // are short against the reach: with w = 20, those of about 3.3 pixels or less.
        if (len2 >= pointDistance(foot, p1) && len2 >= pointDistance(foot, p2) && weight > 0.08 && score > bestScore) {
            bestScore = score;
            best = foot;
            chosen = true;
        }
    }
    // No edge has a usable foot: the nearest segment end within reach is taken instead. If there
    // is none, best is still q and the point comes back unmoved.
    if (!chosen) {
        double bestDistance = 1e6;
        for (const Segment &s : segments) {
            const QPointF p1(s[0], s[1]), p2(s[2], s[3]);
            const double d1 = pointDistance(q, p1), d2 = pointDistance(q, p2);
            const QPointF end = d1 < d2 ? p1 : p2;
            const double d = std::min(d1, d2);
            if (d <= w && d < bestDistance) {
                bestDistance = d;
                best = end;
            }
        }
    }
    result = offset + best;
    return result;
}

int EdgeDetector::snapPointOnLine(const cv::Mat &region, const QPoint &origin, double a, double b, double c,
                                  QPointF &point)
{
    const QPointF offset(origin);
    const QPointF q = point - offset;
    const std::vector<Segment> segments = regionSegments(region);
    if (segments.empty()) {
        qWarning() << "can't find line.";
        return -1;
    }
    const int w = int(m_params.m_border);
    // The constraint moved into region coordinates; a and b stay, as a shift does not turn a line.
    // For x = 120 (a = 1, b = 0, c = -120) and origin (100,50), cr is -20, which is x = 20 in the
    // region.
    const double cr = a * offset.x() + b * offset.y() + c;
    const double n = std::sqrt(a * a + b * b);
    const LineEquation constraint{a, b, cr};

    QPointF best = q;
    bool chosen = false;
    double bestScore = 0.0;
    for (const Segment &s : segments) {
        const double s1 = (a * s[0] + b * s[1] + cr) / n;
        const double s2 = (a * s[2] + b * s[3] + cr) / n;
        // Signed distances of the two ends from the constraint: the same sign means the segment
        // stays on one side. A product of 0, an end touching the line, passes.
        if (s1 * s2 > 0)
            continue;
        QPointF x;
        // Parallel lines have no crossing: that segment is no candidate.
        if (!intersectLines({s[3] - s[1], s[0] - s[2], s[2] * s[1] - s[0] * s[3]}, constraint, x))
            continue;
        const double d = pointDistance(q, x) + 1e-6;
        if (d > w)
            continue;
        // Half the length over the distance to the crossing: length 40 at distance 4 scores 5,
        // length 10 at distance 0.5 scores 10.
        const double score = (pointDistance(QPointF(s[0], s[1]), QPointF(s[2], s[3])) / 2.0) / d;
        if (score > bestScore) {
            bestScore = score;
            best = x;
            chosen = true;
        }
    }
    // No segment itself crosses within reach, so the segments are extended to the constraint.
    // Among crossings within reach, the one needing the shortest extension wins, not the one
    // nearest the point.
    if (!chosen) {
        double bestGap = 1e6;
        for (const Segment &s : segments) {
            QPointF x;
            if (!intersectLines({s[3] - s[1], s[0] - s[2], s[2] * s[1] - s[0] * s[3]}, constraint, x))
                continue;
            if (pointDistance(q, x) > w)
                continue;
            const double gap = std::min(pointDistance(x, QPointF(s[0], s[1])), pointDistance(x, QPointF(s[2], s[3])));
            if (gap < bestGap) {
                bestGap = gap;
                best = x;
            }
        }
    }
    point = offset + best;
    // Also returned when no crossing was in reach and the point kept its place; -1 means the
    // region had no segments.
    return 0;
}
