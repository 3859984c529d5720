// EdgeDetector, arc and circle contour search: finds circles that follow the
// image's edges near a drawn arc or circle (edge map, ring mask, connected
// edge groups, random-sample consensus per group, least-squares fit of each
// piece). Stateless and deterministic.
#include "scene/EdgeDetector.h"

#include <QDebug>
#include <QtGlobal>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace {

using Contour = EdgeDetector::Contour;
using Circle = EdgeDetector::Circle;
using ContourList = EdgeDetector::ContourList;

// Median-blurred copy, Scharr derivatives and Canny edges of a grey region.
struct EdgeMap
{
    cv::Mat gx, gy, edges;
};

EdgeMap edgeMap(const cv::Mat &grey)
{
    EdgeMap map;
    cv::Mat blurred;
    cv::medianBlur(grey, blurred, 5);
    cv::Scharr(blurred, map.gx, CV_32F, 1, 0, 1.0, 0.0, cv::BORDER_DEFAULT);
    cv::Scharr(blurred, map.gy, CV_32F, 0, 1, 1.0, 0.0, cv::BORDER_DEFAULT);
    cv::Canny(blurred, map.edges, 40.0, 80.0, 3, false);
    return map;
}

// Signed side of (x, y) relative to the chord line through p0 and p2.
double chordSide(const QPointF &p0, const QPointF &p2, double x, double y)
{
    return (p2.y() - p0.y()) * x + (p0.x() - p2.x()) * y + (p2.x() * p0.y() - p2.y() * p0.x());
}

// Circle through three points; the degenerate circle (0, 0, 0) for
// (nearly) collinear points.
Circle circleThrough(const cv::Point &a, const cv::Point &b, const cv::Point &c)
{
    Circle circle;
    EdgeDetector::circleThroughPoints(QPointF(a.x, a.y), QPointF(b.x, b.y), QPointF(c.x, c.y), circle.cx, circle.cy,
                                      circle.r);
    return circle;
}

bool farApart(const cv::Point &a, const cv::Point &b, int w)
{
    return std::hypot(double(a.x - b.x), double(a.y - b.y)) >= w;
}

double ringDistance(const Circle &circle, const cv::Point &p)
{
    return std::fabs(std::hypot(circle.cx - p.x, circle.cy - p.y) - circle.r);
}

// Splits a contour by an inlier test, both halves keeping the contour order.
template <typename IsInlier>
void splitContour(const Contour &contour, IsInlier isInlier, Contour &inliers, Contour &outliers)
{
    inliers.clear();
    outliers.clear();
    for (const cv::Point &p : contour)
        (isInlier(p) ? inliers : outliers).push_back(p);
}

// The sorting step: thin groups are dropped, long ones kept as they are, the
// rest pooled in order.
void sortContours(const std::vector<Contour> &contours, double minSide, double expected,
                  std::vector<Contour> &longOnes, Contour &pool)
{
    for (const Contour &c : contours) {
        const cv::RotatedRect box = cv::minAreaRect(c);
        if (std::min(box.size.width, box.size.height) < minSide)
            continue;
        if (double(c.size()) / expected > 0.9)
            longOnes.push_back(c);
        else
            pool.insert(pool.end(), c.begin(), c.end());
    }
}

// Least-squares circles of the pieces in order, in pixel indices as every
// search reports; a piece of fewer than three points ends the fitting.
void fitPieces(const ContourList &pieces, const char *failure, std::vector<Circle> &circles)
{
    for (const Contour &piece : pieces) {
        if (piece.size() < 3)
            break;
        double cx = 0.0, cy = 0.0, r = 0.0;
        if (!EdgeDetector::LSFitCircle(piece, cx, cy, r)) {
            qWarning("%s", failure);
            continue;
        }
        circles.push_back(Circle{cx, cy, r});
    }
}

// The runs of one search: each long contour at most twice (left once less
// than half the expected edge remains), then the pool until a run explains
// too little (its piece is dropped) or fewer than 10 points are left.
template <typename Run>
ContourList runPieces(ContourList &longOnes, Contour &pool, double expected, Run run, const char *longLabel,
                      const char *poolLabel, int poolRuns, double minConfidence, bool warnLow)
{
    ContourList pieces;
    for (Contour &k : longOnes) {
        for (int i = 0; i < 2; ++i) {
            const double confidence = run(k, pieces);
            qDebug() << longLabel << confidence;
            if (double(k.size()) / expected < 0.5)
                break;
        }
    }
    const std::size_t before = pieces.size();
    for (int i = 0; i < poolRuns; ++i) {
        const double confidence = run(pool, pieces);
        if (poolLabel)
            qDebug() << poolLabel << confidence;
        if (confidence < minConfidence) {
            if (pieces.size() > before)
                pieces.pop_back();
            if (warnLow)
                qWarning("%lf confidence is too small.", confidence);
            break;
        }
        if (pool.size() < 10)
            break;
    }
    return pieces;
}

// How one sampling run on a contour differs between arcs and circles.
struct SamplingRun
{
    int minPoints = 4;           // fewer points: no run, confidence 0
    int attempts = 30;           // draws per iteration to find a usable triple
    bool checkFourth = false;    // a fourth drawn point must lie on the circle too
    bool keepLastCircle = false; // an iteration without a usable triple reuses the last circle drawn
    double tolerance = 1.85;     // inlier distance from the ring
    bool inclusive = true;       // inliers at exactly the tolerance count
    int firstBest = 0;           // the first iteration must beat this inlier count
    double stopShare = 0.9;      // inlier share that ends the run at once
    int minBound = 1;            // the iteration bound never drops below it
    std::function<double(int, const Circle &)> confidence;
};

// The random-sample loop of the arc and circle searches: circles through
// three drawn points at least w apart with a radius within w of the
// working circle; the one with most inliers wins. Its inliers are appended
// to pieces, the contour keeps the rest. Each run starts from a fresh
// generator, so equal input gives equal output.
double sampleCircles(Contour &contour, Circle &circle, ContourList &pieces, int w, const SamplingRun &run)
{
    const int n = int(contour.size());
    if (n < run.minPoints)
        return 0.0;
    cv::RNG rng;
    const double rMin = circle.r - w, rMax = circle.r + w;
    int bestCount = run.firstBest;
    double bestConfidence = 0.0;
    int bound = 1000;
    Contour bestIn, bestOut, in, out;
    Circle last; // kept across iterations for arcs
    for (int iteration = 0; iteration < bound;) {
        Circle candidate = run.keepLastCircle ? last : Circle();
        for (int attempt = 0; attempt < run.attempts; ++attempt) {
            const cv::Point &a = contour[unsigned(rng) % unsigned(n)];
            const cv::Point &b = contour[unsigned(rng) % unsigned(n)];
            const cv::Point &c = contour[unsigned(rng) % unsigned(n)];
            const cv::Point *d = run.checkFourth ? &contour[unsigned(rng) % unsigned(n)] : nullptr;
            if (!farApart(a, b, w) || !farApart(a, c, w) || !farApart(b, c, w))
                continue;
            candidate = last = circleThrough(a, b, c);
            if (candidate.r >= rMin && candidate.r <= rMax && (!d || ringDistance(candidate, *d) <= run.tolerance))
                break;
        }
        splitContour(contour,
                     [&](const cv::Point &p) {
                         const double dist = ringDistance(candidate, p);
                         return run.inclusive ? dist <= run.tolerance : dist < run.tolerance;
                     },
                     in, out);
        const int inliers = int(in.size());
        if (inliers > bestCount) {
            bestCount = inliers;
            bestConfidence = run.confidence(inliers, candidate);
            bestIn.swap(in);
            bestOut.swap(out);
            circle = candidate;
            if (inliers > run.stopShare * n)
                break;
            bound = std::max(run.minBound, EdgeDetector::samplingBound(bound, inliers, n, 3));
            iteration = 0;
        }
        ++iteration;
    }
    pieces.push_back(std::move(bestIn));
    contour.swap(bestOut);
    return bestConfidence;
}

} // namespace

bool EdgeDetector::LSFitCircle(const Contour &points, double &cx, double &cy, double &r)
{
    const std::size_t count = points.size();
    if (count < 3)
        return false;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sxxx = 0, syyy = 0, sxxy = 0, sxyy = 0;
    for (const cv::Point &p : points) {
        const double x = p.x, y = p.y;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        sxxx += x * x * x;
        syyy += y * y * y;
        sxxy += x * x * y;
        sxyy += x * y * y;
    }
    const double n = double(count);
    const double c = n * sxx - sx * sx;
    const double d = n * sxy - sx * sy;
    const double e = n * sxxx + n * sxyy - (sxx + syy) * sx;
    const double g = n * syy - sy * sy;
    const double h = n * sxxy + n * syyy - (sxx + syy) * sy;
    const double a = (h * d - g * e) / (g * c - d * d);
    const double b = (h * c - e * d) / (d * d - g * c);
    const double f = -(a * sx + b * sy + sxx + syy) / n;
    cx = -a / 2.0;
    cy = -b / 2.0;
    r = std::sqrt(a * a + b * b - 4.0 * f) / 2.0;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) {
        qWarning("LSFitCircle():is infinite.");
        return false;
    }
    return true;
}

double EdgeDetector::ransacArc(Contour &contour, Circle &circle, ContourList &pieces, double expectedLength, int w)
{
    SamplingRun run;
    run.minPoints = 3;
    run.attempts = 10;
    run.keepLastCircle = true;
    run.tolerance = 1.85;
    run.inclusive = false;
    run.firstBest = -1;
    run.stopShare = 0.85;
    run.minBound = 0;
    run.confidence = [expectedLength](int inliers, const Circle &) { return inliers / expectedLength; };
    return sampleCircles(contour, circle, pieces, w, run);
}

double EdgeDetector::ransacCircle(Contour &contour, Circle &circle, ContourList &pieces, int w, double tolerance)
{
    SamplingRun run;
    run.minPoints = 4;
    run.attempts = 30;
    run.checkFourth = true;
    run.tolerance = tolerance;
    run.stopShare = 0.9;
    run.confidence = [](int inliers, const Circle &c) { return inliers / (2.0 * M_PI * c.r); };
    return sampleCircles(contour, circle, pieces, w, run);
}

void EdgeDetector::findArcs(const cv::Mat &grey, const Circle &reference, const QPointF &p0, const QPointF &p1,
                            const QPointF &p2, std::vector<Circle> &circles, int w)
{
    if (grey.empty() || grey.type() != CV_8UC1)
        return;
    const EdgeMap map = edgeMap(grey);
    cv::Mat mask = cv::Mat::zeros(map.edges.size(), CV_8UC1);
    const double cx = reference.cx, cy = reference.cy, r = reference.r;
    const double sideOfMiddle = chordSide(p0, p2, p1.x(), p1.y());
    const double minCos = std::cos(M_PI / 4.0);
    for (int y = 0; y < mask.rows; ++y) {
        const uchar *e = map.edges.ptr<uchar>(y);
        const float *gx = map.gx.ptr<float>(y);
        const float *gy = map.gy.ptr<float>(y);
        uchar *m = mask.ptr<uchar>(y);
        for (int x = 0; x < mask.cols; ++x) {
            if (!e[x] || (gx[x] == 0.0f && gy[x] == 0.0f))
                continue;
            const double dx = std::trunc(x - cx), dy = std::trunc(y - cy);
            const double ix = std::trunc(gx[x]), iy = std::trunc(gy[x]);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (!(std::fabs(d - r) < 2.0 * w))
                continue;
            const double cosine = (dx * ix + dy * iy) / (d * std::sqrt(ix * ix + iy * iy));
            if (!(std::fabs(cosine) >= minCos))
                continue;
            if (chordSide(p0, p2, x, y) * sideOfMiddle > 0.0)
                m[x] = 255;
        }
    }

    ContourList contours;
    extractContours(mask, contours, 20);
    qDebug() << "contour size:" << contours.size();
    if (contours.empty())
        return;

    // The drawn arc's length; the longer way round when the centre lies on
    // the middle point's side of the chord. The cosine is clamped so that
    // rounding never turns it into NaN.
    const double ax = p0.x() - cx, ay = p0.y() - cy, bx = p2.x() - cx, by = p2.y() - cy;
    const double cosine = (bx * ax + by * ay) / (std::hypot(ax, ay) * std::hypot(bx, by));
    double alpha = std::acos(std::clamp(cosine, -1.0, 1.0));
    if (chordSide(p0, p2, cx, cy) * sideOfMiddle > 0.0)
        alpha = 2.0 * M_PI - alpha;
    const double expected = alpha * r;

    ContourList longOnes;
    Contour pool;
    sortContours(contours, 1.5, expected, longOnes, pool);
    qDebug() << "find " << longOnes.size() << " arc contour.";

    Circle working = reference;
    const ContourList pieces = runPieces(
        longOnes, pool, expected,
        [&](Contour &k, ContourList &out) { return ransacArc(k, working, out, expected, w); },
        "contour confidence:", "confidence:", 5, 0.2, false);
    fitPieces(pieces, "findArcs():circle fit failed.", circles);
}

void EdgeDetector::findCircle(const cv::Mat &grey, const Circle &reference, std::vector<Circle> &circles, int w)
{
    if (grey.empty() || grey.type() != CV_8UC1)
        return;
    const EdgeMap map = edgeMap(grey);
    cv::Mat mask = cv::Mat::zeros(map.edges.size(), CV_8UC1);
    const double cx = reference.cx, cy = reference.cy, r = reference.r;
    const double minCos = std::cos(M_PI / 4.0);
    for (int y = 0; y < mask.rows; ++y) {
        const uchar *e = map.edges.ptr<uchar>(y);
        const float *gx = map.gx.ptr<float>(y);
        const float *gy = map.gy.ptr<float>(y);
        uchar *m = mask.ptr<uchar>(y);
        for (int x = 0; x < mask.cols; ++x) {
            if (!e[x] || (gx[x] == 0.0f && gy[x] == 0.0f))
                continue;
            const double dx = x - cx, dy = y - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (!(std::fabs(d - r) < w))
                continue;
            const double g = std::sqrt(double(gx[x]) * gx[x] + double(gy[x]) * gy[x]);
            const double cosine = (dx * gx[x] + dy * gy[x]) / (d * g);
            if (std::fabs(cosine) >= minCos)
                m[x] = 255;
        }
    }

    ContourList contours;
    extractContours(mask, contours, 20);
    qDebug() << "contour size:" << contours.size();
    if (contours.empty())
        return;
    const double perimeter = 2.0 * M_PI * r;
    qDebug() << "perimeter:" << perimeter << ",radius:" << r;

    ContourList longOnes;
    Contour pool;
    sortContours(contours, double(2.1f), perimeter, longOnes, pool);
    qDebug() << "find " << longOnes.size() << " circle contours.";

    const double tolerance = r >= 35.0 ? 1.85 : 1.0;
    Circle working = reference;
    const ContourList pieces = runPieces(
        longOnes, pool, perimeter,
        [&](Contour &k, ContourList &out) { return ransacCircle(k, working, out, w, tolerance); },
        "circle confidence:", nullptr, 4, 0.3, true);
    fitPieces(pieces, "findCircle():circle fit failed.", circles);
}

// ---- Circle fits: a drawn circle or arc moved onto the round edge found
// near it ----

namespace {

// Region around a circle with margin m: bounds cut (or rounded) to whole
// pixels, clamped to the image. False when its area is below 3.
bool circleRegion(const cv::Mat &image, double cx, double cy, double r, double m, bool rounded, cv::Rect &rect)
{
    auto whole = [rounded](double v) { return int(rounded ? std::lround(v) : std::trunc(v)); };
    const int x0 = whole(cx - r - m), x1 = whole(cx + r + m);
    const int y0 = whole(cy - r - m), y1 = whole(cy + r + m);
    int x = std::min(x0, x1), y = std::min(y0, y1);
    int width = std::abs(x1 - x0), height = std::abs(y1 - y0);
    EdgeDetector::clampRegion(x, y, width, height, image.cols, image.rows);
    if (width * height < 3)
        return false;
    rect = cv::Rect(x, y, width, height);
    return true;
}

// p moved along the ray from the centre onto the circle; a point on the
// centre itself has no ray and stays.
QPointF ontoCircle(const QPointF &p, const Circle &c)
{
    const double d = std::hypot(p.x() - c.cx, p.y() - c.cy);
    if (!(d > 0.0))
        return p;
    const QPointF centre(c.cx, c.cy);
    return centre + (p - centre) * (c.r / d);
}

double circleScore(const Circle &c, const QVector<QPointF> &reference)
{
    double score = 0.0;
    for (const QPointF &p : reference) {
        const double dx = p.x() - c.cx, dy = p.y() - c.cy;
        score += std::fabs(dx * dx + dy * dy - c.r * c.r);
    }
    return score;
}

Circle bestCandidate(const std::vector<Circle> &candidates, const QVector<QPointF> &reference, const Circle &hint)
{
    qDebug().noquote() << QString::asprintf("find %d circle.", int(candidates.size()));
    double best = 2147483647.0;
    Circle chosen = hint;
    for (const Circle &c : candidates) {
        const double score = circleScore(c, reference);
        if (score < best) {
            best = score;
            chosen = c;
        }
    }
    return chosen;
}

cv::Mat greyOf(const cv::Mat &region)
{
    cv::Mat grey;
    cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

QVector<QPointF> shifted(const QVector<QPointF> &points, const QPointF &by)
{
    QVector<QPointF> out;
    out.reserve(points.size());
    for (const QPointF &p : points)
        out.append(p + by);
    return out;
}

bool radiusTooFar(double r, double found, double limit)
{
    if (std::fabs(r - found) > limit) {
        qWarning() << "diff > 40, use default";
        return true;
    }
    return false;
}

} // namespace

void EdgeDetector::pickCircle(const cv::Mat &region, const QVector<QPointF> &reference, Circle &circle, int band)
{
    std::vector<Circle> candidates;
    findCircle(greyOf(region), circle, candidates, band);
    circle = bestCandidate(candidates, reference, circle);
}

bool EdgeDetector::pickArcCircle(const cv::Mat &region, QVector<QPointF> &points, Circle &circle, int band)
{
    std::vector<Circle> candidates;
    if (points.size() == 3)
        findArcs(greyOf(region), circle, points[0], points[1], points[2], candidates, band);
    circle = bestCandidate(candidates, points, circle);
    for (QPointF &p : points)
        p = ontoCircle(p, circle);
    return true;
}

int EdgeDetector::fitArcByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 3)
        return -1;
    Circle c;
    circleThroughPoints(points[0], points[1], points[2], c.cx, c.cy, c.r);
    // Collinear points define no circle; moving them onto the degenerate
    // one would send them all to the image origin.
    if (!(c.r > 0.0))
        return -1;
    cv::Rect rect;
    if (!circleRegion(image, c.cx, c.cy, c.r, m_params.m_bandWidth, false, rect))
        return -1;
    const QPointF origin(rect.x, rect.y);
    QVector<QPointF> local = shifted(points, -origin);
    c.cx -= rect.x;
    c.cy -= rect.y;
    pickArcCircle(image(rect), local, c, int(m_params.m_bandWidth));
    points = shifted(local, origin);
    return 0;
}

int EdgeDetector::fitCirByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 3)
        return -1;
    double cx = 0.0, cy = 0.0, r = 0.0;
    circleThroughPoints(points[0], points[1], points[2], cx, cy, r);
    if (!(r > 0.0))
        return -1; // collinear: no circle to move the points onto
    cx = std::round(cx);
    cy = std::round(cy);
    r = std::round(r);
    const int w = int(std::lround(m_params.m_bandWidth));
    cv::Rect rect;
    if (!circleRegion(image, cx, cy, r, w, true, rect))
        return -1;
    const QPointF origin(rect.x, rect.y);
    Circle c{cx - rect.x, cy - rect.y, r};
    pickCircle(image(rect), shifted(points, -origin), c, w);
    c.cx += rect.x;
    c.cy += rect.y;
    qDebug() << "center:[" << c.cx << "," << c.cy << "], radius:" << c.r;
    if (radiusTooFar(r, c.r, 4.0 * m_params.m_bandWidth))
        return -1;
    for (QPointF &p : points)
        p = ontoCircle(p, c);
    return 0;
}

namespace {

// The radius and diameter circles: the hint circle refitted in a region
// around it with margin w, the reference points in image coordinates.
// False, with the warning, when the found radius is more than 4·w off.
bool refitCircle(const cv::Mat &image, Circle &c, const QVector<QPointF> &reference, int w)
{
    cv::Rect rect;
    if (!circleRegion(image, c.cx, c.cy, c.r, w, false, rect))
        return false;
    const double r = c.r;
    Circle local{c.cx - rect.x, c.cy - rect.y, c.r};
    EdgeDetector::pickCircle(image(rect), shifted(reference, -QPointF(rect.x, rect.y)), local, w);
    if (radiusTooFar(r, local.r, 4.0 * w))
        return false;
    c = Circle{local.cx + rect.x, local.cy + rect.y, local.r};
    return true;
}

} // namespace

int EdgeDetector::fitRadiusCirByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 2)
        return -1;
    const double dx = std::trunc(points[0].x() - points[1].x());
    const double dy = std::trunc(points[0].y() - points[1].y());
    Circle c{points[0].x(), points[0].y(), std::sqrt(dx * dx + dy * dy)};
    // A radius point on the centre gives no circle to look for.
    if (!(c.r > 0.0) || !refitCircle(image, c, points, int(m_params.m_bandWidth)))
        return -1;
    points[0] = QPointF(c.cx, c.cy);
    points[1] = ontoCircle(points[1], c);
    return 0;
}

int EdgeDetector::fitDiameterCirByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 2)
        return -1;
    const QPointF mid = (points[0] + points[1]) / 2.0;
    Circle c{mid.x(), mid.y(), std::hypot(points[0].x() - points[1].x(), points[0].y() - points[1].y()) / 2.0};
    if (!(c.r > 0.0) || !refitCircle(image, c, points, int(m_params.m_bandWidth)))
        return -1;
    const float ux = float(points[0].x() - c.cx), uy = float(points[0].y() - c.cy);
    const float len = std::hypot(ux, uy);
    if (!(len > 0.0f))
        return -1; // the end point is the found centre: no direction to keep
    const QPointF centre(c.cx, c.cy);
    points[0] = centre + QPointF(ux / len, uy / len) * c.r;
    points[1] = centre * 2.0 - points[0];
    return 0;
}

namespace {

// Distance between two centres, logged as the concentric fits do.
QPointF centreShift(const QPointF &to, const QPointF &from, bool withDistance)
{
    const QPointF d = to - from;
    if (withDistance)
        qDebug() << "diffx:" << d.x() << ", diffy:" << d.y() << ", dis:" << std::hypot(d.x(), d.y());
    else
        qDebug() << "diffx:" << d.x() << ", diffy:" << d.y();
    return d;
}

} // namespace

int EdgeDetector::fitCenterRadiusConcentricCirByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 3)
        return -1;
    QVector<QPointF> a{points[0], points[1]};
    fitRadiusCirByPoints(image, a);
    QVector<QPointF> b{a[0], points[2]};
    fitRadiusCirByPoints(image, b);
    QPointF centre;
    if (m_params.m_concentricCentre == 1) {
        const QPointF d = centreShift(b[0], a[0], false);
        if (std::hypot(d.x(), d.y()) > 1.0)
            a[1] += d;
        centre = b[0];
    } else {
        const QPointF d = centreShift(a[0], b[0], false);
        if (std::hypot(d.x(), d.y()) > 1.0)
            b[1] += d;
        centre = a[0];
    }
    points = {centre, a[1], b[1]};
    return 0;
}

int EdgeDetector::fitFourPointConcentricCirByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 4)
        return -1;
    QVector<QPointF> first = points.mid(0, 3);
    fitCirByPoints(image, first);
    Circle c;
    circleThroughPoints(first[0], first[1], first[2], c.cx, c.cy, c.r);
    if (!(c.r > 0.0)) {
        // Collinear points: no centre for the second circle (never the
        // image origin); every point stays.
        return 0;
    }
    QVector<QPointF> second{QPointF(c.cx, c.cy), points[3]};
    fitRadiusCirByPoints(image, second);
    if (m_params.m_concentricCentre == 1) {
        const QPointF d = centreShift(second[0], QPointF(c.cx, c.cy), true);
        if (std::hypot(d.x(), d.y()) > 1.0)
            for (QPointF &p : first)
                p += d;
    } else {
        const QPointF d = centreShift(QPointF(c.cx, c.cy), second[0], true);
        if (std::hypot(d.x(), d.y()) > 1.0)
            second[1] += d;
    }
    points = {first[0], first[1], first[2], second[1]};
    return 0;
}

int EdgeDetector::fitFourPointTCirByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 4)
        return -1;
    for (int i = 0; i < 4; i += 2) {
        QVector<QPointF> part = points.mid(i, 2);
        fitRadiusCirByPoints(image, part);
        points[i] = part[0];
        points[i + 1] = part[1];
    }
    return 0;
}

namespace {

// The leading three-point circles refitted when there are exactly `count`
// points; the others stay. A failed circle fit keeps its points.
int fitLeadingCircle(EdgeDetector &detector, const cv::Mat &image, QVector<QPointF> &points, int count)
{
    if (points.size() != count)
        return -1;
    // LCir and CCir hold one circle, two circles hold two.
    for (int start = 0; start + 3 <= count; start += 3) {
        QVector<QPointF> circle = points.mid(start, 3);
        if (detector.fitCirByPoints(image, circle) == 0)
            std::copy(circle.begin(), circle.end(), points.begin() + start);
    }
    return 0;
}

} // namespace

int EdgeDetector::fitLCirByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    return fitLeadingCircle(*this, image, points, 4);
}

int EdgeDetector::fitCCirByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    return fitLeadingCircle(*this, image, points, 5);
}

int EdgeDetector::detectTwoCirclesByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    return fitLeadingCircle(*this, image, points, 6);
}
