// EdgeDetector, rectangles: a drawn rectangle or three-point rectangle moved
// onto the right-angled corners found near it, and the search for a
// rectangle among the straight lines of a dragged region.
#include "scene/EdgeDetector.h"
#include "foundation/VisionExtras.h"

#include <QDebug>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Snaps clicked rectangles to corners found in the image, and searches a region for a rectangle
// when only its area is given. The two point-based methods cut out a margin around the clicks,
// have findRightAngle move the corners within that cut-out, shift them back by its origin and
// accept them only if cornersClose agrees. The region search instead extracts lines, merges them,
// groups them into parallel and perpendicular sets, and rates the rectangle fitted to each
// suitable foursome through rectFromLines and imageCoverage. All three return 0 on success and -1
// otherwise, and they write the points only on success, so a caller can keep the clicked ones.
double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Corner error of a found rectangle against the clicked one and the
// threshold 4·√2·border; false (with the warning) when it is exceeded.
bool cornersClose(double error, double border)
{
    const double threshold = std::sqrt(2.0) * (4.0 * border);
    qDebug() << "total error:" << error << ", error threshold:" << threshold;
    if (error > threshold) {
        qWarning() << "big error use mouse clicked";
        return false;
    }
    return true;
}

// The region of the corners' bounding box, clamped; false when its area is
// below 4.
bool boxRegion(const cv::Mat &image, const cv::Rect &box, cv::Rect &region)
{
    int x = box.x, y = box.y, width = box.width, height = box.height;
    EdgeDetector::clampRegion(x, y, width, height, image.cols, image.rows);
    if (width * height < 4)
        return false;
    region = cv::Rect(x, y, width, height);
    return true;
}

// The last coefficient is chosen so that p satisfies the equation. A unit direction gives a unit
// normal.
EdgeDetector::LineEquation lineThrough(const QPointF &p, const QPointF &direction)
{
    // a·x + b·y + c = 0 with the normal (−dy, dx).
    const double a = -direction.y(), b = direction.x();
    return {a, b, -(a * p.x() + b * p.y())};
}

QPointF midpointOf(const EdgeLine &l)
{
    return (l.p1 + l.p2) / 2.0;
}

// Edge drawing's operator for the rectangle search. The installed OpenCV
// computes the same gradients for the unnamed value the search was tuned
// with as for Prewitt (the test operator102GivesPrewittEdges shows it).
constexpr int kRectOperator = kEdgeDrawingPrewitt;

} // namespace

// Takes two opposite corners and replaces them with two opposite found corners, the one nearest
// the first click staying first.
int EdgeDetector::detectRectByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 2)
        return -1;
    const int b = int(m_params.m_border);
    // Fractions are cut off first, so the box and the clicked corners used for the error rest on
    // the same whole coordinates. Clicks at (100.7, 50.2) and (300.9, 200.4) with a border of 10
    // give the box (90, 40) of size 220 by 170 before clamping.
    const double x0 = std::trunc(points[0].x()), y0 = std::trunc(points[0].y());
    const double x1 = std::trunc(points[1].x()), y1 = std::trunc(points[1].y());
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    const double top = std::min(y0, y1), bottom = std::max(y0, y1);
    cv::Rect region;
    if (!boxRegion(image, cv::Rect(int(left) - b, int(top) - b, int(right - left) + 2 * b, int(bottom - top) + 2 * b),
                   region))
        return -1;
    // Clamping can move the region's corner, so the offset is taken from the clamped region and
    // not from the requested box.
    const QPointF origin(region.x, region.y);
    QVector<QPointF> corners{QPointF(left, top) - origin, QPointF(right, top) - origin,
                             QPointF(right, bottom) - origin, QPointF(left, bottom) - origin};
    if (!findRightAngle(image(region), corners, b)) {
        qWarning() << "use mouse clicked";
        return -1;
    }
    std::array<QPointF, 4> found;
    for (int i = 0; i < 4; ++i)
        found[std::size_t(i)] = corners[i] + origin;
    const QPointF clicked[4] = {QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)};
    const int k = nearestCorner(found, clicked[0]);
    double error = 0.0;
    for (int i = 0; i < 4; ++i)
        error += distance(found[std::size_t((k + i) % 4)], clicked[i]);
    if (!cornersClose(error, m_params.m_border))
        return -1;
    points = {found[std::size_t(k)], found[std::size_t((k + 2) % 4)]};
    return 0;
}

// Takes three consecutive corners, with points[0] and points[2] opposite each other, and returns
// three corners of a true rectangle in the same order and turning sense.
int EdgeDetector::detectThreePointRectByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 3)
        return -1;
    const int b = int(m_params.m_border);
    const double s = b * std::sqrt(2.0);
    const QPointF mid = (points[0] + points[2]) / 2.0;
    QPointF pushed[3];
    for (int i = 0; i < 3; ++i) {
        const double d = distance(points[i], mid);
        // Moves each corner outward from the centre by √2·border, which for an axis-aligned square
        // is one border in x and one in y. A point lying on the centre has no outward direction
        // and stays, which also avoids dividing by zero.
        pushed[i] = d > 0.0 ? mid + (points[i] - mid) * ((d + s) / d) : points[i];
    }
    std::vector<cv::Point> box;
    for (const QPointF &p : {pushed[0], pushed[1], pushed[2], mid * 2.0 - pushed[1]})
        box.emplace_back(int(std::lround(p.x())), int(std::lround(p.y())));
    cv::Rect region;
    if (!boxRegion(image, cv::boundingRect(box), region))
        return -1;
    const QPointF origin(region.x, region.y);
    // The fourth corner completes the parallelogram: (0,0), (100,0), (100,50) give (0,50).
    const QPointF fourth = points[0] + points[2] - points[1];
    QVector<QPointF> corners{points[0] - origin, points[1] - origin, points[2] - origin, fourth - origin};
    if (!findRightAngle(image(region), corners, b)) {
        qWarning() << "use mouse clicked";
        return -1;
    }
    std::vector<cv::Point> rounded;
    for (const QPointF &c : corners)
        rounded.emplace_back(int(std::lround(c.x())), int(std::lround(c.y())));
    cv::Point2f found[4];
    // The four moved corners need not form right angles, so the smallest enclosing rectangle
    // replaces them. Its corners start at a place unrelated to the clicks, hence the matching by
    // nearest corner and turn below.
    cv::minAreaRect(rounded).points(found);
    std::array<QPointF, 4> d;
    for (int i = 0; i < 4; ++i)
        d[std::size_t(i)] = QPointF(found[i].x + float(origin.x()), found[i].y + float(origin.y()));

    const QPointF clicked[4] = {points[0], points[1], points[2], fourth};
    const int k = nearestCorner(d, clicked[0]);
    // Walks the found corners in the turning sense of the clicks. Step 3 is used in place of -1
    // because a negative index would give a negative remainder; from k = 1 it visits 1, 0, 3, 2.
    const int step = clickTurn(points[0], points[1], points[2]) < 0 ? 3 : 1; // −1 or +1, mod 4
    double error = 0.0;
    for (int i = 0; i < 4; ++i)
        error += distance(d[std::size_t((k + i * step) % 4)], clicked[i]);
    if (!cornersClose(error, m_params.m_border))
        return -1;
    points = {d[std::size_t(k)], d[std::size_t((k + step) % 4)], d[std::size_t((k + 2 * step) % 4)]};
    return 0;
}

// On a tie the lower index wins, because the comparison is strict.
int EdgeDetector::nearestCorner(const std::array<QPointF, 4> &corners, const QPointF &p)
{
    int k = 0;
    for (int i = 1; i < 4; ++i)
        if (distance(corners[std::size_t(i)], p) < distance(corners[std::size_t(k)], p))
            k = i;
    return k;
}

// Cross product of the two click edges: positive for a clockwise turn on screen, where y points
// down, and zero for points in one line. (0,0), (100,0), (100,50) give 5000.
double EdgeDetector::clickTurn(const QPointF &p0, const QPointF &p1, const QPointF &p2)
{
    return (p1.x() - p0.x()) * (p2.y() - p1.y()) - (p2.x() - p1.x()) * (p1.y() - p0.y());
}

// Builds a rectangle from two pairs of opposite sides, a with b and c with d. The lines are taken
// by value, so the swaps leave the caller's records alone.
bool EdgeDetector::fitRectToLines(EdgeLine a, EdgeLine b, EdgeLine c, EdgeLine d, cv::RotatedRect &rect)
{
    // The pair with the greater total length sets the orientation, since longer lines fix an angle
    // more precisely.
    if (c.length + d.length > a.length + b.length) {
        std::swap(a, c);
        std::swap(b, d);
    }
    QPointF db = b.direction;
    const QPointF da = a.direction;
    // The sum of two unit directions points along their bisector only if both run the same way.
    // Directions of 10 and 186 degrees become 10 and 6 after the flip and give 8; unflipped they
    // would nearly cancel.
    if (da.x() * db.x() + da.y() * db.y() < 1e-9)
        db = -db;
    const double theta = std::atan2(da.y() + db.y(), da.x() + db.x());
    if (!std::isfinite(theta))
        return false; // a side without a direction gives no corners
    const QPointF along(std::cos(theta), std::sin(theta));
    const QPointF across(-along.y(), along.x());
    // Each side keeps its own midpoint but takes the common angle, and the ends are set exactly
    // perpendicular, so the four crossings form a true rectangle.
    const LineEquation sides[2] = {lineThrough(midpointOf(a), along), lineThrough(midpointOf(b), along)};
    const LineEquation ends[2] = {lineThrough(midpointOf(c), across), lineThrough(midpointOf(d), across)};
    std::vector<cv::Point2f> corners;
    for (const LineEquation &side : sides) {
        for (const LineEquation &end : ends) {
            QPointF p;
            // No corner at a missing crossing (never the origin): the
            // rectangle is not made.
            if (!intersectLines(side, end, p))
                return false;
            corners.emplace_back(float(p.x()), float(p.y()));
        }
    }
    // The crossings are not listed in order around the outline, which does not matter because
    // minAreaRect works on the point set.
    rect = cv::minAreaRect(corners);
    return true;
}

// Adds the four corner gaps and leaves out the largest, so one open or hidden corner costs
// nothing: gaps 2, 3, 4 and 30 give 9. Infinity means no rectangle, and rect may then be unset.
// The crossings serve only for the gaps; the shape comes from fitRectToLines.
double EdgeDetector::rectFromLines(const EdgeLine &v1, const EdgeLine &v2, const EdgeLine &h1, const EdgeLine &h2,
                                   cv::RotatedRect &rect)
{
    const double inf = std::numeric_limits<double>::infinity();
    double sum = 0.0, largest = 0.0;
    for (const EdgeLine *v : {&v1, &v2}) {
        for (const EdgeLine *h : {&h1, &h2}) {
            QPointF crossing;
            const double gap = crossPoint(*v, *h, crossing);
            if (!std::isfinite(gap))
                return inf;
            sum += gap;
            largest = std::max(largest, gap);
        }
    }
    if (!fitRectToLines(v1, v2, h1, h2, rect))
        return inf;
    return sum - largest;
}

// Gives the share of the image covered by the part of the rectangle inside it. A 100 by 50
// rectangle fully inside a 200 by 100 image gives 0.25, and one entirely outside gives 0.
double EdgeDetector::imageCoverage(const cv::RotatedRect &rect, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0.0;
    cv::Point2f c[4];
    rect.points(c);
    std::vector<cv::Point2f> polygon;
    for (const cv::Point2f &p : c)
        polygon.emplace_back(std::nearbyint(p.x), std::nearbyint(p.y));
    const std::vector<cv::Point2f> frame{{0.0f, 0.0f}, {float(width), 0.0f}, {float(width), float(height)},
                                         {0.0f, float(height)}};
    std::vector<cv::Point2f> common;
    const float area = cv::intersectConvexConvex(polygon, frame, common, true);
    if (common.empty() || !(area > 0.0f))
        return 0.0;
    return double(cv::contourArea(common)) / (double(width) * height);
}

// Works on a copy reduced to at most about 900 pixels on the longer side, so the lengths and gaps
// below are in reduced pixels. A count of 1 goes with a return of 0; every other exit leaves count
// at 0.
int EdgeDetector::detectThreePointRectInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                               int &count, int maxCount)
{
    Q_UNUSED(maxCount); // one rectangle at most
    count = 0;
    double s = 1.0;
    // This shares the pixels of region. The resize below produces a different size, so OpenCV
    // allocates new storage and the caller's image is not overwritten.
    cv::Mat scaled = region;
    const int larger = std::max(region.cols, region.rows);
    if (larger > 900) {
        s = 900.0 / larger;
        cv::resize(region, scaled, cv::Size(), s, s, cv::INTER_AREA);
    }
    cv::Mat grey;
    cv::cvtColor(scaled, grey, cv::COLOR_BGR2GRAY);
    const int m = std::min(grey.cols, grey.rows);

    VisionExtras *vision = visionExtras();
    if (!vision)
        return -1;
    EdgeDrawingSettings settings;
    settings.gradientOperator = kRectOperator;
    settings.gradientThreshold = 36;
    settings.anchorThreshold = 22;
    settings.minPathLength = 10;
    settings.minLineLength = std::max(m / 16, 8);
    cv::Mat edges;
    std::vector<cv::Vec4f> found;
    vision->edgeDrawingLines(grey, settings, found, &edges);
    if (found.empty())
        return -1;

    std::vector<Segment> segments;
    for (const cv::Vec4f &l : found)
        segments.push_back({l[0], l[1], l[2], l[3]});
    std::vector<EdgeLine> lines;
    mergeSegments(segments, lines, 0.05, 12.0);
    std::vector<EdgeLine> kept;
    const double minLength = std::max(0.025 * m, 8.0);
    for (const EdgeLine &l : lines)
        if (l.length >= minLength)
            kept.push_back(l);
    // The length filter applies only if at least four lines survive it; otherwise the unfiltered
    // set is kept, since four sides are needed. For a shorter side of 640 the limit is 16.
    if (kept.size() >= 4)
        lines.swap(kept);
    // Longest first matters twice: the cut below drops the shortest lines, and the groups built
    // later inherit the order, so trimming them keeps their longest members.
    std::stable_sort(lines.begin(), lines.end(), [](const EdgeLine &x, const EdgeLine &y) { return x.length > y.length; });
    const std::size_t maxLines = s < 1.0 ? 70 : 90;
    if (lines.size() > maxLines)
        lines.resize(maxLines);
    if (lines.size() < 4)
        return -1;

    // Pairs the ranking values with the fitted rectangle, so that sorting moves both together.
    struct Candidate
    {
        RectCandidate order;
        cv::RotatedRect rect;
    };
    std::vector<Candidate> candidates;
    const double cos10 = std::cos(10.0 * M_PI / 180.0), cos80 = std::cos(80.0 * M_PI / 180.0);
    const std::size_t maxGroup = s < 1.0 ? 20 : 28;
    const int n = int(lines.size());
    for (int k = 0; k < n; ++k) {
        const QPointF dk = lines[std::size_t(k)].direction;
        // h collects lines within 10 degrees of line k and v those within 10 degrees of its
        // perpendicular; lines in between join neither. The absolute dot product ignores which way
        // a line was traced.
        std::vector<int> h{k}, v;
        bool formedBefore = false;
        for (int j = 0; j < n; ++j) {
            if (j == k)
                continue;
            const QPointF dj = lines[std::size_t(j)].direction;
            const double dot = std::fabs(dk.x() * dj.x() + dk.y() * dj.y());
            if (dot >= cos10) {
                h.push_back(j);
                formedBefore = formedBefore || j < k;
            } else if (dot <= cos80) {
                v.push_back(j);
            }
        }
        // A line with a near-parallel one earlier in the list starts no group of its own, which
        // saves trying largely the same foursomes again.
        if (formedBefore)
            continue;
        qDebug() << "idxh: " << h.size() << ", idxv: " << v.size();
        if (h.size() <= 1 || v.size() <= 1)
            continue;
        // The cost grows with the product of the pair counts: 28 lines on each side already give
        // 378 · 378 = 142884 foursomes, while 20 give 36100.
        h.resize(std::min(h.size(), maxGroup));
        v.resize(std::min(v.size(), maxGroup));
        for (std::size_t a = 0; a < h.size(); ++a)
            for (std::size_t b = a + 1; b < h.size(); ++b) {
                if (!isDistinctParallel(lines, h[a], h[b]))
                    continue;
                for (std::size_t c = 0; c < v.size(); ++c)
                    for (std::size_t d = c + 1; d < v.size(); ++d) {
                        if (!isDistinctParallel(lines, v[c], v[d])
                            || !isRectangleOfLines(lines, h[a], h[b], v[c], v[d]))
                            continue;
                        Candidate cand;
                        const double gap = rectFromLines(lines[std::size_t(v[c])], lines[std::size_t(v[d])],
                                                         lines[std::size_t(h[a])], lines[std::size_t(h[b])], cand.rect);
                        if (!std::isfinite(gap))
                            continue;
                        // Here support holds the corner gap, where less is better, and error holds
                        // the coverage, where more is better. This matches the signs in
                        // rectCandidateLess, whose ascending order puts the best candidate first.
                        cand.order.support = gap;
                        cand.order.width = cand.rect.size.width;
                        cand.order.height = cand.rect.size.height;
                        cand.order.error = imageCoverage(cand.rect, grey.cols, grey.rows);
                        candidates.push_back(cand);
                    }
            }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &x, const Candidate &y) { return rectCandidateLess(x.order, y.order); });
    // Only neighbours with exactly equal gaps are collapsed, and the first, better ranked one
    // stays.
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const Candidate &x, const Candidate &y) {
                                     return x.order.support == y.order.support;
                                 }),
                     candidates.end());
    const double maxGap = 0.6 * std::max(grey.cols, grey.rows);
    for (const Candidate &cand : candidates) {
        // Skips rectangles covering less than 15 % of the image or with gaps too large for its
        // size, for example above 540 when the longer side is 900. The first one to pass is the
        // best ranked and ends the search.
        if (cand.order.error < 0.15 || cand.order.support > maxGap)
            continue;
        cv::Point2f c[4];
        cand.rect.points(c);
        points.clear();
        // Three consecutive corners determine the rectangle. Each is scaled back before the offset
        // is added, because origin is in full-size pixels: with s = 0.5, a coordinate of 120 and
        // an origin of 40 give 280.
        for (int i = 0; i < 3; ++i)
            points.append(QPointF(c[i].x / s + origin.x(), c[i].y / s + origin.y()));
        count = 1;
        return 0;
    }
    return -1;
}
