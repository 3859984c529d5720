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
    const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y, x3 = c.x, y3 = c.y;
    const double det = (x1 - x3) * (y1 - y2) - (y1 - y3) * (x1 - x2);
    if (std::fabs(det) < 1e-6)
        return Circle();
    const double e2 = ((y1 * y1 - y2 * y2) + (x1 * x1 - x2 * x2)) / 2.0;
    const double e3 = ((y1 * y1 - y3 * y3) + (x1 * x1 - x3 * x3)) / 2.0;
    const double cx = -(e2 * (y1 - y3) - e3 * (y1 - y2)) / det;
    const double cy = -(e3 * (x1 - x2) - e2 * (x1 - x3)) / det;
    return Circle{cx, cy, std::hypot(x1 - cx, y1 - cy)};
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

// Least-squares circles of the pieces in order; a piece of fewer than three
// points ends the fitting.
void fitPieces(const ContourList &pieces, const char *failure, double shift, std::vector<Circle> &circles)
{
    for (const Contour &piece : pieces) {
        if (piece.size() < 3)
            break;
        double cx = 0.0, cy = 0.0, r = 0.0;
        if (!EdgeDetector::LSFitCircle(piece, cx, cy, r)) {
            qWarning("%s", failure);
            continue;
        }
        circles.push_back(Circle{cx + shift, cy + shift, r + shift});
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
    const int n = int(contour.size());
    if (n < 3)
        return 0.0;
    cv::RNG rng;
    const double rMin = circle.r - w, rMax = circle.r + w;
    int bestCount = -1;
    double bestConfidence = 0.0;
    int bound = 1000;
    Contour bestIn, bestOut, in, out;
    Circle last; // kept across iterations of this call
    for (int iteration = 0; iteration < bound;) {
        Circle candidate = last;
        for (int attempt = 0; attempt < 10; ++attempt) {
            const cv::Point &a = contour[unsigned(rng) % unsigned(n)];
            const cv::Point &b = contour[unsigned(rng) % unsigned(n)];
            const cv::Point &c = contour[unsigned(rng) % unsigned(n)];
            if (!farApart(a, b, w) || !farApart(a, c, w) || !farApart(b, c, w))
                continue;
            last = circleThrough(a, b, c);
            candidate = last;
            if (last.r >= rMin && last.r <= rMax)
                break;
        }
        splitContour(contour, [&](const cv::Point &p) { return ringDistance(candidate, p) < 1.85; }, in, out);
        const int inliers = int(in.size());
        if (inliers > bestCount) {
            bestCount = inliers;
            bestConfidence = inliers / expectedLength;
            bestIn.swap(in);
            bestOut.swap(out);
            circle = candidate;
            if (inliers > 0.85 * n)
                break;
            bound = samplingBound(bound, inliers, n, 3);
            iteration = 0;
        }
        ++iteration;
    }
    pieces.push_back(std::move(bestIn));
    contour.swap(bestOut);
    return bestConfidence;
}

double EdgeDetector::ransacCircle(Contour &contour, Circle &circle, ContourList &pieces, int w, double tolerance)
{
    const int n = int(contour.size());
    if (n < 4)
        return 0.0;
    cv::RNG rng;
    const double rMin = circle.r - w, rMax = circle.r + w;
    int bestCount = 0;
    double bestConfidence = 0.0;
    int bound = 1000;
    Contour bestIn, bestOut, in, out;
    for (int iteration = 0; iteration < bound;) {
        Circle candidate; // the last circle of this iteration
        for (int attempt = 0; attempt < 30; ++attempt) {
            const cv::Point &a = contour[unsigned(rng) % unsigned(n)];
            const cv::Point &b = contour[unsigned(rng) % unsigned(n)];
            const cv::Point &c = contour[unsigned(rng) % unsigned(n)];
            const cv::Point &d = contour[unsigned(rng) % unsigned(n)];
            if (!farApart(a, b, w) || !farApart(a, c, w) || !farApart(b, c, w))
                continue;
            candidate = circleThrough(a, b, c);
            if (candidate.r >= rMin && candidate.r <= rMax && ringDistance(candidate, d) <= tolerance)
                break;
        }
        splitContour(contour, [&](const cv::Point &p) { return ringDistance(candidate, p) <= tolerance; }, in, out);
        const int inliers = int(in.size());
        if (inliers > bestCount) {
            bestCount = inliers;
            bestConfidence = inliers / (2.0 * M_PI * candidate.r);
            bestIn.swap(in);
            bestOut.swap(out);
            circle = candidate;
            if (inliers > 0.9 * n)
                break;
            bound = std::max(1, samplingBound(bound, inliers, n, 3));
            iteration = 0;
        }
        ++iteration;
    }
    pieces.push_back(std::move(bestIn));
    contour.swap(bestOut);
    return bestConfidence;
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
    fitPieces(pieces, "findArcs():circle fit failed.", 0.0, circles);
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
    fitPieces(pieces, "findCircle():circle fit failed.", 0.5, circles);
}
