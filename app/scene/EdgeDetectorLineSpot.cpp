// EdgeDetector: line spot. A line, horizontal line or vertical line drawn
// across structures becomes the list of places where edges cross it: found
// either from straight segments (line segment detector) that cross the line,
// or from the outlines of the regions near the reference colour. Crossings
// closer than the interval setting become one point.
#include "scene/EdgeDetector.h"
#include "foundation/GeometryHelpers.h"

#include <QDebug>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

using LineEquation = EdgeDetector::LineEquation;

// Selects the region's shape in spotRegion and the sort order in orderOf; the two must suit the
// same line direction.
enum class Kind { Line, HLine, VLine };

int roundAway(double v)
{
    return int(std::lround(v));
}

// Nearest integer, ties to even (the default rounding mode).
int roundEven(double v)
{
    // 2.5 gives 2 and 3.5 gives 4, whereas roundAway gives 3 and 4.
    return int(std::nearbyint(v));
}

LineEquation lineThrough(const QPointF &p, const QPointF &q)
{
    // Coefficients of ax + by + c = 0, not normalised: inserting a point gives its distance times
    // the length of pq. Example: (1,2) and (5,2) give {0, -4, 8}, which is 0 at y = 2. Two equal
    // points give all zeros, which is no line.
    return {q.y() - p.y(), p.x() - q.x(), q.x() * p.y() - p.x() * q.y()};
}

cv::Rect clipped(cv::Rect r, const cv::Mat &image)
{
    // Emptiness is tested before and after clamping. Either way the caller gets an empty
    // rectangle, which spotFrame reports as false.
    if (r.area() < 1)
        return cv::Rect();
    EdgeDetector::clampRegion(r.x, r.y, r.width, r.height, image.cols, image.rows);
    return r.area() < 1 ? cv::Rect() : r;
}

// The box reaching `half` beyond each end and to each side of P0P1.
cv::Rect bandRegion(const QPointF &p0, const QPointF &p1, double half, const cv::Mat &image)
{
    // segmentBox writes nothing when both points are equal, so these preset corners are what
    // remains then: a box around the single point.
    QPointF box[4] = {p0, QPointF(p1.x(), p0.y()), p1, QPointF(p0.x(), p1.y())};
    EdgeDetector::segmentBox(p0, p1, box, half);
    std::vector<cv::Point> corners;
    for (const QPointF &q : box)
        corners.emplace_back(roundAway(q.x()), roundAway(q.y()));
    return clipped(cv::boundingRect(corners), image);
}

// The rectangle between two points, rounded ties to even.
cv::Rect spanRegion(const QPointF &a, const QPointF &b, const cv::Mat &image)
{
    // cv::Rect orders the two corners itself, so the line may be drawn in either direction. The
    // right column and bottom row are not included.
    return clipped(cv::Rect(cv::Point(roundEven(a.x()), roundEven(a.y())), cv::Point(roundEven(b.x()), roundEven(b.y()))),
                   image);
}

// The region a variant works on: the band around a free line, or a strip of
// `across` pixels to each side of a horizontal or vertical one.
cv::Rect spotRegion(Kind kind, const QPointF &p0, const QPointF &p1, double across, const cv::Mat &image)
{
    // `across` has no effect on a free line, whose band is fixed at 30. Example for a horizontal
    // line from (10,100) to (60,100) with across 30: x from 10 to 60 and y from 70 to 130.
    switch (kind) {
    case Kind::Line:
        return bandRegion(p0, p1, 30.0, image);
    case Kind::HLine:
        return spanRegion(QPointF(p1.x(), p1.y() + across), QPointF(p0.x(), p0.y() - across), image);
    case Kind::VLine:
        return spanRegion(QPointF(p1.x() + across, p1.y()), QPointF(p0.x() - across, p0.y()), image);
    }
    return cv::Rect();
}

// The region a variant works on and the drawn line in its coordinates.
struct SpotFrame
{
    // In image coordinates and already clipped to the image, so it can be used directly to cut the
    // region.
    cv::Rect rect;
    QPoint origin;
    // The drawn ends relative to `origin`. They can lie outside the region if clipping cut it
    // short.
    QPointF p0, p1;
    QPointF drawn;          // p1 - p0
    double drawnLength = 0; // 0: nothing drawn
};

// False when the region clips to nothing.
bool spotFrame(Kind kind, const QVector<QPointF> &points, double across, const cv::Mat &image, SpotFrame &f)
{
    // Reads the first two points without checking, so callers must have made sure they exist.
    f.rect = spotRegion(kind, points[0], points[1], across, image);
    if (f.rect.empty())
        return false;
    // Taken from the clipped rectangle. Near the image edge it differs from the wanted corner, and
    // results shifted back by the latter would be displaced.
    f.origin = QPoint(f.rect.x, f.rect.y);
    f.p0 = points[0] - QPointF(f.origin);
    f.p1 = points[1] - QPointF(f.origin);
    f.drawn = f.p1 - f.p0;
    f.drawnLength = std::hypot(f.drawn.x(), f.drawn.y());
    return true;
}

const EdgeDetector::PointParamLess &orderOf(Kind kind)
{
    // pickSpotPoints compares neighbours in the list, so the order has to follow the line: by x
    // for a horizontal one, by y for a vertical one.
    return kind == Kind::Line ? EdgeDetector::lessByXThenY
                              : kind == Kind::HLine ? EdgeDetector::lessByX : EdgeDetector::lessByY;
}

// Segments of the region (optionally smoothed by mean shift first).
std::vector<cv::Vec4f> lineSegments(const cv::Mat &region, const EdgeDetectParams &p, int maxLevel)
{
    cv::Mat work = region.clone();
    // The mean shift flattens small colour variations so that they yield fewer segments. It stops
    // after 5 iterations or once the shift is below 1; maxLevel matters only here.
    if (p.m_meanShiftFilter)
        cv::pyrMeanShiftFiltering(region, work, p.m_meanShiftSpatial, p.m_meanShiftColor, maxLevel,
                                  cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 5, 1.0));
    cv::Mat grey;
    cv::cvtColor(work, grey, cv::COLOR_BGR2GRAY);
    // Removes single-pixel specks, which would otherwise break up or imitate edges.
    cv::medianBlur(grey, grey, 3);
    // These are OpenCV's default detector settings, written out.
    cv::Ptr<cv::LineSegmentDetector> lsd
        = cv::createLineSegmentDetector(cv::LSD_REFINE_STD, 0.8, 0.6, 2.0, 22.5, 0.0, 0.7, 1024);
    std::vector<cv::Vec4f> found;
    lsd->detect(grey, found);
    return found;
}

// Adds each point of `from` to `to` unless `to` already holds one near it.
template <typename Near>
void joinUnlessNear(const std::vector<QPointF> &from, std::vector<QPointF> &to, Near near)
{
    // The check runs against the growing `to`, so two close points within `from` also collapse
    // into one. Points already in `to` win over new ones.
    for (const QPointF &p : from) {
        if (std::none_of(to.begin(), to.end(), [&](const QPointF &q) { return near(p, q); }))
            to.push_back(p);
    }
}

} // namespace

// Random sampling: picks one direction, counts those within the tolerance of it, and keeps the
// largest group. The result is the sampled direction itself, not an average. The input must be
// unit vectors, because the dot product is compared directly with a cosine.
void EdgeDetector::dominantDirection(const std::vector<QPointF> &directions, double toleranceDeg,
                                     std::vector<int> &inliers, QPointF &direction)
{
    inliers.clear();
    direction = QPointF();
    const int n = int(directions.size());
    // A single direction has nothing to agree with, so it gives no inliers, and spotFreeBySegments
    // then fails.
    if (n < 2)
        return;
    const double cosT = std::cos(toleranceDeg * kPi / 180.0);
    cv::RNG rng; // default state: every call draws the same sequence
    int limit = 2000;
    std::vector<int> current;
    for (int iteration = 0; iteration < limit; ++iteration) {
        const QPointF &v = directions[std::size_t(rng.next() % unsigned(n))];
        current.clear();
        for (int i = 0; i < n; ++i) {
            const QPointF &w = directions[std::size_t(i)];
            // The absolute value treats a direction and its opposite as the same, since a
            // segment's ends can come in either order.
            if (std::fabs(v.x() * w.x() + v.y() * w.y()) >= cosT)
                current.push_back(i);
        }
        if (current.size() > inliers.size()) {
            inliers = current;
            direction = v;
            const double share = double(current.size()) / n;
            // A group above 60 percent is accepted at once. This also keeps a share of 1 away from
            // the logarithm below, where it would give log(0).
            if (share > 0.6)
                break;
            // The number of draws after which a member of a group this large has been picked with
            // 99.5 percent probability. A share of 0.5 gives 5.30 / 0.69 = 7.6, so 8 draws; a
            // share of 0.1 gives 51.
            limit = std::min(limit, int(std::ceil(std::log(0.005) / std::log(1.0 - share))));
        }
    }
}

// Splits the sorted list into clusters and reports the point of lowest weight in each. The first
// and last entries stand for the line's ends and are never reported. Example: x = 0, 10, 12, 30,
// 50 with equal weights and distance 5 gives 10 and 30.
void EdgeDetector::pickSpotPoints(const std::vector<PointParam> &sorted, const QPoint &origin, double distance,
                                  QVector<QPointF> &points)
{
    points.clear();
    const int n = int(sorted.size());
    if (n < 3)
        return;
    // s is where the current cluster starts, r the entry that represents it so far.
    int s = 1, r = 1;
    while (true) {
        int j = s + 1;
        for (; j < n - 1; ++j) {
            const PointParam &q = sorted[std::size_t(j)], &rep = sorted[std::size_t(r)];
            // Measured from the representative, not from the previous entry. When a lighter point
            // takes over, the reach of the cluster moves with it.
            if (std::hypot(q.x - rep.x, q.y - rep.y) > distance)
                break;
            // On equal weights the earlier point stays.
            if (q.weight < rep.weight)
                r = j;
        }
        const PointParam &rep = sorted[std::size_t(r)];
        points.append(QPointF(rep.x + origin.x(), rep.y + origin.y()));
        qDebug() << "spot point" << r << ":" << rep.x + origin.x() << rep.y + origin.y() << ", colour difference:"
                 << rep.colorDiff << ", weight:" << rep.weight;
        // Entry j was too far away and opens the next cluster. If j is the last entry, the list is
        // finished.
        s = r = j;
        if (s >= n - 1)
            break;
    }
}

void EdgeDetector::collectSpotCandidates(const std::vector<QPointF> &candidates, const cv::Mat &region,
                                         const QPointF &q0, const QPointF &q1, const QPoint &origin,
                                         const PointParamLess &order, QVector<QPointF> &points) const
{
    // The two ends are needed as the outer entries that pickSpotPoints skips; without them real
    // crossings would be lost at both ends.
    std::vector<PointParam> list{{q0.x(), q0.y(), 0.0, 1e6f}, {q1.x(), q1.y(), 0.0, 1e6f}};
    for (const QPointF &c : candidates) {
        // With colour off, the candidates share one weight and a difference of 0, so the first
        // point of a cluster represents it.
        PointParam p{c.x(), c.y(), 0.0, 1e6f};
        if (m_params.m_enableColor) {
            const ColorMatch match = nearestColorMatch(region, c);
            p.colorDiff = match.difference;
            // With colour on, the smaller match distance wins within a cluster, so the crossing
            // nearest to the matching colour is reported.
            p.weight = match.distance;
        }
        if (p.colorDiff > m_params.m_deltaE)
            continue;
        list.push_back(p);
    }
    std::stable_sort(list.begin(), list.end(), order);
    pickSpotPoints(list, origin, m_params.m_disThr, points);
}

void EdgeDetector::outlineLargeRegions(const cv::Mat &mask, cv::Mat &outline)
{
    ContourList contours;
    // Only outer contours are taken, so holes inside a region give no outline. The clone leaves
    // the caller's mask out of the search.
    cv::findContours(mask.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    outline = cv::Mat::zeros(mask.size(), CV_8UC1);
    for (std::size_t k = 0; k < contours.size(); ++k) {
        // contourArea measures the polygon through the pixel centres: a block of 11 × 11 pixels
        // counts as 100 and is skipped, one of 12 × 11 counts as 110 and is drawn.
        if (cv::contourArea(contours[k]) >= 101.0)
            cv::drawContours(outline, contours, int(k), cv::Scalar(255), 1, cv::LINE_8);
    }
}

namespace {

// The segment method for a free line: crossings with the line through the
// drawn line's middle perpendicular to the edges' common direction.
int spotFreeBySegments(EdgeDetector &detector, const cv::Mat &image, QVector<QPointF> &points)
{
    SpotFrame f;
    // A drawn length of 0 has no direction and would be a divisor in the angle test below.
    if (!spotFrame(Kind::Line, points, 0.0, image, f) || f.drawnLength == 0.0)
        return -1;
    const QPoint origin = f.origin;
    const QPointF p0 = f.p0, p1 = f.p1, drawn = f.drawn;
    const double drawnLength = f.drawnLength;
    const cv::Mat region = image(f.rect);

    static const double kCos675 = std::cos(67.5 * kPi / 180.0);
    std::vector<cv::Vec4f> kept;
    std::vector<QPointF> directions;
    for (const cv::Vec4f &s : lineSegments(region, detector.params(), 1)) {
        const QPointF d(s[2] - s[0], s[3] - s[1]);
        const double len = std::hypot(d.x(), d.y());
        // Keeps segments at least 67.5° away from the drawn line. At 80° the cosine is 0.17, below
        // 0.38, and the segment stays; at 60° it is 0.5 and the segment goes. The length is tested
        // first to avoid dividing by 0.
        if (len == 0.0 || std::fabs(d.x() * drawn.x() + d.y() * drawn.y()) / (len * drawnLength) > kCos675)
            continue;
        // `kept` and `directions` grow together, because the inlier indices found in one are used
        // on the other.
        kept.push_back(s);
        directions.emplace_back(float(d.x() / len), float(d.y() / len));
    }
    if (kept.empty())
        return -1;
    std::vector<int> inliers;
    QPointF u;
    EdgeDetector::dominantDirection(directions, 3.0, inliers, u);
    if (inliers.empty())
        return -1;

    const QPointF mid = (p0 + p1) / 2.0;
    const double un = std::hypot(u.x(), u.y());
    // u serves as the normal, so this line crosses the edges squarely. Dividing by its length
    // makes signedDistance a true pixel distance. Example: edges along (0,1) and the middle
    // (50,30) give {0, 1, -30}, the row y = 30.
    const LineEquation measure{u.x() / un, u.y() / un, -(u.x() * mid.x() + u.y() * mid.y()) / un};
    const QPointF q0 = EdgeDetector::footOnLine(measure, p0), q1 = EdgeDetector::footOnLine(measure, p1);
    // q and h are the middle and half length of the drawn line's projection; a point farther than
    // h from q lies beyond its ends.
    const QPointF q = (q0 + q1) / 2.0;
    const double h = pointDistance(q0, q1) / 2.0;
    auto signedDistance = [&measure](const QPointF &p) {
        return measure[0] * p.x() + measure[1] * p.y() + measure[2];
    };

    // a and b collect segments that stop short of the line on its negative and positive side, c
    // those that reach or cross it.
    std::vector<QPointF> a, b, c;
    for (int index : inliers) {
        const cv::Vec4f &s = kept[std::size_t(index)];
        const QPointF e1(s[0], s[1]), e2(s[2], s[3]);
        const double d1 = signedDistance(e1), d2 = signedDistance(e2);
        // A positive product means both ends are on the same side. An end exactly on the line
        // gives 0 and counts as a crossing.
        if (d1 * d2 > 0) {
            // Ends short of the line: the nearer end, if near enough.
            const QPointF &nearer = std::fabs(d1) <= std::fabs(d2) ? e1 : e2;
            if (std::min(std::fabs(d1), std::fabs(d2)) > 30.0)
                continue;
            const QPointF x = EdgeDetector::footOnLine(measure, nearer);
            if (float(pointDistance(x, q)) > float(h))
                continue;
            (d1 < 0 ? a : b).push_back(x);
        } else {
            QPointF x;
            // A segment along the line has no crossing and gives no point.
            if (!EdgeDetector::intersectLines(lineThrough(e1, e2), measure, x))
                continue;
            if (pointDistance(x, q) <= h)
                c.push_back(x);
        }
    }
    const auto near = [](const QPointF &p, const QPointF &o) { return pointDistance(p, o) < 3.0; };
    // Two halves of one edge interrupted at the line appear in both a and b and are joined first.
    // Crossings in c then take precedence over short ends. c is empty afterwards only if all three
    // lists were.
    joinUnlessNear(b, a, near);
    joinUnlessNear(a, c, near);
    if (c.empty())
        return -1;
    detector.collectSpotCandidates(c, region, q0, q1, origin, EdgeDetector::lessByXThenY, points);
    // pickSpotPoints has replaced the drawn line in `points` by now, unlike on the earlier
    // returns. One single place still counts as failure.
    return points.size() >= 2 ? 0 : -1;
}

// The segment method for a horizontal or vertical line: crossings with the
// row (column) of the first point.
int spotAxisBySegments(EdgeDetector &detector, const cv::Mat &image, QVector<QPointF> &points, bool horizontal)
{
    const EdgeDetectParams &params = detector.params();
    const Kind kind = horizontal ? Kind::HLine : Kind::VLine;
    SpotFrame f;
    if (!spotFrame(kind, points, 30.0, image, f) || f.drawnLength == 0.0)
        return -1;
    const QPoint origin = f.origin;
    const QPointF p0 = f.p0, p1 = f.p1, drawn = f.drawn;
    const double drawnLength = f.drawnLength;
    const cv::Mat region = image(f.rect);

    // Across and along coordinates of a point.
    auto across = [horizontal](const QPointF &p) { return horizontal ? p.y() : p.x(); };
    auto along = [horizontal](const QPointF &p) { return horizontal ? p.x() : p.y(); };
    // Together with `across` and `along`, this lets the same steps below serve rows and columns.
    auto onLine = [horizontal](double alongValue, double level) {
        return horizontal ? QPointF(alongValue, level) : QPointF(level, alongValue);
    };
    const double level = across(p0);
    // The permitted deviation from a right angle. It turns into a cosine limit of 0.5 with colour
    // on and 0.38 with colour off.
    const double tolerance = params.m_enableColor ? 30.0 : 22.5;
    const double maxCos = std::cos((90.0 - tolerance) * kPi / 180.0);

    std::vector<QPointF> a, b, c;
    for (const cv::Vec4f &s : lineSegments(region, params, horizontal ? 2 : 1)) {
        const QPointF e1(s[0], s[1]), e2(s[2], s[3]);
        const QPointF d = e2 - e1;
        const double len = std::hypot(d.x(), d.y());
        // Very short segments have an unreliable direction; the vertical case also drops those
        // under 2 pixels.
        if (len == 0.0 || (!horizontal && len < 2.0))
            continue;
        if (std::fabs(d.x() * drawn.x() + d.y() * drawn.y()) / (len * drawnLength) > maxCos)
            continue;
        const double d1 = across(e1) - level, d2 = across(e2) - level;
        if (d1 * d2 > 0) {
            // Both ends lie on one side. The nearer one may be at most 6 pixels away, and its
            // position along the line is used without extending the segment.
            const QPointF &nearer = std::fabs(d1) <= std::fabs(d2) ? e1 : e2;
            if (std::min(std::fabs(d1), std::fabs(d2)) > 6.0)
                continue;
            (d1 > 0 ? a : b).push_back(onLine(along(nearer), level));
        } else {
            // A segment lying on the line has no crossing and gives no point.
            if (d1 == d2)
                continue;
            // The fraction of the way from e1 to e2 at which the segment meets the line. Distances
            // -4 and 6 give t = 0.4, so positions 20 and 30 along the line give 24. d1 and d2
            // differ here, so the divisor is not 0.
            const double t = d1 / (d1 - d2);
            c.push_back(onLine(along(e1) + t * (along(e2) - along(e1)), level));
        }
    }
    const auto near = [&along](const QPointF &p, const QPointF &o) { return std::fabs(along(p) - along(o)) < 3.0; };
    // As in the free method, short ends are merged among themselves before they fill gaps between
    // the true crossings.
    joinUnlessNear(b, a, near);
    joinUnlessNear(a, c, near);
    if (c.empty())
        return -1;
    detector.collectSpotCandidates(c, region, p0, p1, origin, orderOf(kind), points);
    return points.size() >= 2 ? 0 : -1;
}

// The colour method: outline pixels of the large reference-coloured regions
// on the drawn line.
int spotByColor(EdgeDetector &detector, const cv::Mat &image, QVector<QPointF> &points, Kind kind)
{
    SpotFrame f;
    // Unlike the segment methods, this one accepts a drawn length of 0; the free-line branch below
    // handles equal ends itself.
    if (!spotFrame(kind, points, 50.0, image, f))
        return -1;
    const QPoint origin = f.origin;
    const QPointF p0 = f.p0, p1 = f.p1;
    const cv::Mat region = image(f.rect).clone();
    cv::Mat raw, outline;
    detector.colorEdgeMask(region, raw, detector.params().m_refLab);
    EdgeDetector::outlineLargeRegions(raw, outline);

    // Outline pixels on the region's own border are where the cut crosses a
    // coloured area, not edges of the image.
    auto isEdge = [&outline](int x, int y) {
        // The border test comes first and also keeps the pixel access within the outline. Rows and
        // columns rounded from the drawn line may lie outside it.
        return x > 0 && y > 0 && x < outline.cols - 1 && y < outline.rows - 1 && outline.at<uchar>(y, x) > 254;
    };
    std::vector<QPointF> candidates;
    if (kind == Kind::Line) {
        const LineEquation drawnLine = lineThrough(p0, p1);
        // Visits the pixels under the line in 8-connected steps, clipped to the outline image.
        cv::LineIterator it(outline, cv::Point(roundEven(p0.x()), roundEven(p0.y())),
                            cv::Point(roundEven(p1.x()), roundEven(p1.y())), 8);
        for (int k = 0; k < it.count; ++k, ++it) {
            const cv::Point pos = it.pos();
            // A pixel centre is usually a little off the line, so its foot on the line is used.
            // Equal ends define no line, and the pixel itself is taken.
            if (isEdge(pos.x, pos.y))
                candidates.push_back(p0 == p1 ? QPointF(pos.x, pos.y)
                                              : EdgeDetector::footOnLine(drawnLine, QPointF(pos.x, pos.y)));
        }
    } else if (kind == Kind::HLine) {
        // The rounded row is used for reading pixels, the unrounded height for the reported point.
        const double y = (p0.y() + p1.y()) / 2.0;
        const int row = roundEven(y);
        for (int col = 0; col < outline.cols; ++col)
            if (isEdge(col, row))
                candidates.emplace_back(col, y);
    } else {
        const double x = (p0.x() + p1.x()) / 2.0;
        const int col = roundEven(x);
        for (int row = 0; row < outline.rows; ++row)
            if (isEdge(col, row))
                candidates.emplace_back(x, row);
    }

    // Weight: the share of reference-coloured pixels around the candidate;
    // the cleanest crossing of a cluster wins.
    std::vector<EdgeDetector::PointParam> list{{p0.x(), p0.y(), 0.0, 0.0f}, {p1.x(), p1.y(), 0.0, 0.0f}};
    const cv::Rect maskRect(0, 0, raw.cols, raw.rows);
    for (const QPointF &c : candidates) {
        // The 7 × 7 window is centred on the candidate's pixel: x = 20 gives int(17.5) = 17, so
        // columns 17 to 23. At the border it is clipped, and dividing by the clipped area keeps
        // the weight a share: 21 of 49 gives 0.43. An empty window gets 1, the highest share.
        const cv::Rect window = cv::Rect(int(c.x() - 2.5), int(c.y() - 2.5), 7, 7) & maskRect;
        const float weight = window.area() > 0 ? float(cv::countNonZero(raw(window))) / float(window.area()) : 1.0f;
        list.push_back({c.x(), c.y(), 0.0, weight});
    }
    // Puts the two ends outermost, where pickSpotPoints skips them; their weight of 0 therefore
    // displaces no crossing.
    std::stable_sort(list.begin(), list.end(), orderOf(kind));
    EdgeDetector::pickSpotPoints(list, origin, detector.params().m_disThr, points);
    return points.size() >= 2 ? 0 : -1;
}

} // namespace

int EdgeDetector::spotLineBySegments(const cv::Mat &image, QVector<QPointF> &points)
{
    // The helpers read points[0] and points[1] unchecked, so this count test must stay in front of
    // them; the five methods below do the same. Further points are ignored.
    return points.size() < 2 ? -1 : spotFreeBySegments(*this, image, points);
}

int EdgeDetector::spotHLineBySegments(const cv::Mat &image, QVector<QPointF> &points)
{
    return points.size() < 2 ? -1 : spotAxisBySegments(*this, image, points, true);
}

int EdgeDetector::spotVLineBySegments(const cv::Mat &image, QVector<QPointF> &points)
{
    return points.size() < 2 ? -1 : spotAxisBySegments(*this, image, points, false);
}

int EdgeDetector::spotLineByColor(const cv::Mat &image, QVector<QPointF> &points)
{
    return points.size() < 2 ? -1 : spotByColor(*this, image, points, Kind::Line);
}

int EdgeDetector::spotHLineByColor(const cv::Mat &image, QVector<QPointF> &points)
{
    return points.size() < 2 ? -1 : spotByColor(*this, image, points, Kind::HLine);
}

int EdgeDetector::spotVLineByColor(const cv::Mat &image, QVector<QPointF> &points)
{
    return points.size() < 2 ? -1 : spotByColor(*this, image, points, Kind::VLine);
}
