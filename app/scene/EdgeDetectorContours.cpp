// EdgeDetector: contour extraction and the random-sample loop shared by the
// contour searches, and the straight-edge searches built on them: the band
// mask of a segment, line sampling, line contours around a drawn segment,
// lines along a direction, and the right-angle search of a quadrilateral.
// The searches read no parameter; their band half-width arrives as an
// argument. Each sampling run starts a fresh generator, so results repeat.
#include "scene/EdgeDetector.h"

#include <QDebug>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kCos65 = 0.42261826174069944; // cos(1.1344640137963142)
// The cosines compared with this are absolute values, so it admits angles from about 87 to 93
// degrees.
constexpr double kRightAngleCos = 0.052335956; // about 87 degrees

using LineEquation = EdgeDetector::LineEquation;

// Returns a, b, c of ax + by + c = 0, not normalised, so users divide by the length of (a, b). The
// points (0, 2) and (10, 2) give (0, -10, 20), which is y = 2. Two equal points give all zeros,
// which is no line.
LineEquation lineThrough(double xp, double yp, double xq, double yq)
{
    return {yq - yp, xp - xq, xq * yp - yq * xp};
}

double distanceTo(const LineEquation &l, const QPointF &p)
{
    return std::fabs(l[0] * p.x() + l[1] * p.y() + l[2]) / std::sqrt(l[0] * l[0] + l[1] * l[1]);
}

// The line of a fitted piece, through its point and five units along it.
LineEquation fittedLine(const EdgeDetector::Contour &piece)
{
    // fitLine fills f with a unit direction followed by a point on the line. Callers skip pieces
    // of fewer than two points before coming here.
    cv::Vec4f f;
    cv::fitLine(piece, f, cv::DIST_L2, 0, 0.01, 0.01);
    const double vx = f[0], vy = f[1], x0 = f[2], y0 = f[3];
    return lineThrough(x0, y0, x0 + 5 * vx, y0 + 5 * vy);
}

// Pixels whose edge runs within 25 degrees of d (and, when `line` is given,
// lie within w of it) are set in the mask.
void directionalMask(const cv::Mat &edges, const cv::Mat &gradX, const cv::Mat &gradY, const QPointF &d,
                     const LineEquation *line, cv::Mat &mask, int w)
{
    // The mask is only added to, so callers pass a zeroed one of the same size as the edge image.
    const double dLen = std::hypot(d.x(), d.y());
    const double lineNorm = line ? std::sqrt((*line)[0] * (*line)[0] + (*line)[1] * (*line)[1]) : 1.0;
    for (int y = 0; y < edges.rows; ++y) {
        const uchar *e = edges.ptr<uchar>(y);
        const float *gx = gradX.ptr<float>(y);
        const float *gy = gradY.ptr<float>(y);
        uchar *m = mask.ptr<uchar>(y);
        for (int x = 0; x < edges.cols; ++x) {
            // A zero gradient has no direction and would make the division by g below meaningless.
            if (e[x] == 0 || (gx[x] == 0.0f && gy[x] == 0.0f))
                continue;
            if (line && std::fabs((*line)[0] * x + (*line)[1] * y + (*line)[2]) / lineNorm > w)
                continue;
            const double g = std::sqrt(double(gx[x]) * gx[x] + double(gy[x]) * gy[x]);
            // The gradient is perpendicular to the edge, so an edge within 25 degrees of d has a
            // gradient at least 65 degrees away from it. For d = (10, 0), gradient (0, 5) gives 0
            // and is kept, while (5, 5) gives 0.707 and is dropped. The absolute value makes the
            // sign of d irrelevant.
            if (std::fabs(gx[x] * d.x() + gy[x] * d.y()) / (g * dLen) > kCos65)
                continue;
            m[x] = 255;
        }
    }
}

} // namespace

// Collects 8-connected groups of set pixels by a flood fill with an explicit stack, clearing a
// copy of the mask as it goes. Points come in visiting order, not along an outline, and include
// the whole group, not just its border. Groups smaller than minSize are dropped; the rest are
// appended to whatever contours already holds.
void EdgeDetector::extractContours(const cv::Mat &mask, ContourList &contours, int minSize)
{
    cv::Mat work = mask.clone();
    const int rows = work.rows, cols = work.cols;
    std::vector<int> stack;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (work.at<uchar>(r, c) == 0)
                continue;
            Contour group;
            group.reserve(2048);
            stack.clear();
            stack.reserve(2048);
            stack.push_back(r * cols + c);
            while (!stack.empty()) {
                const int index = stack.back();
                stack.pop_back();
                // The stack holds row * cols + col: with 100 columns, 305 is row 3, column 5.
                const int col = index % cols, row = index / cols;
                uchar &px = work.at<uchar>(row, col);
                // Several neighbours may push the same pixel before it is popped. Testing it again
                // here puts it into the group once.
                if (px != 0) {
                    group.emplace_back(col, row);
                    px = 0;
                }
                // left, up, down, right, up-left, down-left, up-right, down-right
                static const int kOffsets[8][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0},
                                                   {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
                for (const auto &o : kOffsets) {
                    const int nc = col + o[0], nr = row + o[1];
                    if (nc >= 0 && nc < cols && nr >= 0 && nr < rows && work.at<uchar>(nr, nc) != 0)
                        stack.push_back(nr * cols + nc);
                }
            }
            if (int(group.size()) >= minSize)
                contours.push_back(std::move(group));
        }
    }
}

// Perpendicular projection of p. The scale of the coefficients cancels out, but a and b must not
// both be zero. For (0, -10, 20), the line y = 2, the point (3, 7) lands on (3, 2).
QPointF EdgeDetector::footOnLine(const LineEquation &line, const QPointF &p)
{
    const double a = line[0], b = line[1], c = line[2];
    const double n = a * a + b * b;
    return QPointF((b * b * p.x() - a * b * p.y() - a * c) / n, (a * a * p.y() - a * b * p.x() - b * c) / n);
}

int EdgeDetector::samplingBound(int bound, int inliers, int count, int sampleSize)
{
    if (count <= 0)
        return bound;
    // Estimates how many draws give a 99.5 percent chance of at least one sample made up of
    // inliers alone. With 50 inliers among 100 points and samples of two, share is 0.25 and the
    // value is ceil(5.298 / 0.288) = 19.
    const double share = std::pow(double(inliers) / double(count), sampleSize);
    const double value = std::ceil(std::log(1.0 - 0.995) / std::log(1.0 - share));
    // No inlier or a tiny share gives an infinite or huge value, which never
    // raises the bound; only a finite, smaller value lowers it.
    if (!std::isfinite(value) || value >= double(bound))
        return bound;
    return std::max(0, int(value));
}

// Finds the line with the most points within one pixel, moves those points into a new entry of
// pieces and leaves the others in contour, so repeated calls peel off one line after another. The
// return value is the inlier count over expectedLength and can exceed 1. With fewer than two
// points it returns 0 and adds no piece, which callers must allow for before removing one.
double EdgeDetector::ransacLine(Contour &contour, LineEquation &line, ContourList &pieces, double expectedLength)
{
    const int n = int(contour.size());
    if (n < 2)
        return 0.0;
    cv::RNG rng; // default state: every call draws the same sequence
    int bestCount = 0;
    double bestConfidence = 0.0;
    int bound = 1000;
    int iteration = 0;
    Contour bestInliers, bestOutliers, inliers, outliers;
    while (true) {
        const cv::Point &q1 = contour[std::size_t(rng.next() % unsigned(n))];
        const cv::Point &q2 = contour[std::size_t(rng.next() % unsigned(n))];
        const LineEquation candidate = lineThrough(q1.x, q1.y, q2.x, q2.y);
        const double norm = std::sqrt(candidate[0] * candidate[0] + candidate[1] * candidate[1]);
        inliers.clear();
        outliers.clear();
        for (const cv::Point &p : contour) {
            // Equal draws give (0, 0, 0): NaN distances explain no point.
            const double d = std::fabs(candidate[0] * p.x + candidate[1] * p.y + candidate[2]) / norm;
            (d <= 1.0 ? inliers : outliers).push_back(p);
        }
        const int ni = int(inliers.size());
        if (ni > bestCount) {
            bestCount = ni;
            bestConfidence = ni / expectedLength;
            bestInliers = inliers;
            bestOutliers = outliers;
            line = candidate;
            // A line holding more than 85 percent of the points is good enough to end the search
            // at once, for example 86 of 100.
            if (ni > 0.85 * n)
                break;
            bound = samplingBound(bound, ni, n, 2);
            // Counting restarts with each better line, so the loop ends after a run of draws
            // without improvement rather than after a fixed total.
            iteration = 0;
        }
        if (++iteration >= bound)
            break;
    }
    pieces.push_back(std::move(bestInliers));
    contour = std::move(bestOutliers);
    return bestConfidence;
}

void EdgeDetector::lineBandMask(const cv::Mat &edges, const cv::Mat &gradX, const cv::Mat &gradY,
                                const QPointF &direction, const LineEquation &line, cv::Mat &mask, int w)
{
    directionalMask(edges, gradX, gradY, direction, &line, mask, w);
}

// Moves the drawn endpoints onto the detected line that passes nearest the middle of the segment.
// They are changed only when a line is found; on false they keep their values.
bool EdgeDetector::findLineContours(const cv::Mat &image, QPointF &p0, QPointF &p1, int w)
{
    struct Pass
    {
        bool blur;
        double low, high;
    };
    // The second pass, without blur and with lower Canny thresholds, picks up fainter edges and
    // runs only if the first one yields no line.
    static const Pass kPasses[] = {{true, 30.0, 60.0}, {false, 15.0, 45.0}};

    const QPointF d = p1 - p0;
    const LineEquation segLine = lineThrough(p0.x(), p0.y(), p1.x(), p1.y());
    const QPointF mid = (p0 + p1) / 2.0;
    const double length = std::hypot(d.x(), d.y());

    for (const Pass &pass : kPasses) {
        cv::Mat grey;
        cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
        if (pass.blur)
            cv::GaussianBlur(grey, grey, cv::Size(3, 3), 1.0, 0.0, cv::BORDER_DEFAULT);
        cv::Mat gx, gy, edges;
        cv::Scharr(grey, gx, CV_32F, 1, 0, 1.0, 0.0, cv::BORDER_DEFAULT);
        cv::Scharr(grey, gy, CV_32F, 0, 1, 1.0, 0.0, cv::BORDER_DEFAULT);
        cv::Canny(grey, edges, pass.low, pass.high, 3, false);

        cv::Mat mask = cv::Mat::zeros(grey.size(), CV_8UC1);
        lineBandMask(edges, gx, gy, d, segLine, mask, w);
        ContourList contours;
        extractContours(mask, contours, 7);

        ContourList longContours;
        Contour pool;
        for (const Contour &k : contours) {
            // Pixels per unit of drawn length: for a segment of 100, a group of 60 pixels is
            // treated as a line by itself. Smaller groups are pooled, so the fragments of one
            // broken edge can be fitted together.
            const double ratio = double(k.size()) / length;
            if (ratio >= 0.6) {
                longContours.push_back(k);
                qDebug().noquote() << QString::asprintf("contours conf : %lf", ratio);
            } else {
                pool.insert(pool.end(), k.begin(), k.end());
            }
        }
        qDebug() << "find " << longContours.size() << " line contours.";

        ContourList pieces;
        LineEquation scratch{0, 0, 0};
        // One line is taken from each long contour, whatever its confidence; the points it leaves
        // over are not used again.
        for (Contour &k : longContours) {
            const double c = ransacLine(k, scratch, pieces, length);
            qDebug() << "contour confidence:" << c;
        }
        const std::size_t before = pieces.size();
        // Each run works on the points the previous one left in the pool, so up to four different
        // lines can come out of it.
        for (int run = 0; run < 4; ++run) {
            const double c = ransacLine(pool, scratch, pieces, length);
            qDebug() << "confidence:" << c;
            if (c < 0.3) {
                // A weak run has normally added its piece already, and that piece is taken back.
                // The size test covers a pool of fewer than two points, where nothing was added
                // and the pop would remove a long contour's piece instead.
                if (pieces.size() > before)
                    pieces.pop_back();
                break;
            }
            if (pool.size() < 10)
                break;
        }
        if (pieces.empty())
            continue;

        qDebug() << "find " << pieces.size() << " lines.";
        bool found = false;
        double bestDistance = 0.0;
        LineEquation best{0, 0, 0};
        for (const Contour &piece : pieces) {
            if (piece.size() < 2) // no line through fewer than two points
                continue;
            const LineEquation l = fittedLine(piece);
            const double dis = distanceTo(l, mid);
            qDebug() << "dis:" << dis;
            // Nearness to the middle of the segment decides, not confidence; the first piece wins
            // a tie.
            if (!found || dis < bestDistance) {
                found = true;
                bestDistance = dis;
                best = l;
            }
        }
        if (!found)
            continue;
        const LineEquation winner{double(float(best[0])), double(float(best[1])), double(float(best[2]))};
        p0 = footOnLine(winner, p0);
        p1 = footOnLine(winner, p1);
        return true;
    }
    return false;
}

// Appends the fitted lines, highest confidence first, in full-image coordinates; findRightAngle
// relies on that order. The edge and gradient arguments are views of one region, and offset is
// that region's top-left corner. Nothing is appended when no contour survives or direction is
// shorter than five pixels.
void EdgeDetector::findLines(const cv::Mat &edges, const cv::Mat &gradX, const cv::Mat &gradY,
                             const QPointF &direction, const QPoint &offset, std::vector<LineEquation> &lines)
{
    cv::Mat mask = cv::Mat::zeros(edges.size(), CV_8UC1);
    directionalMask(edges, gradX, gradY, direction, nullptr, mask, 0);
    ContourList contours;
    extractContours(mask, contours, 7);
    if (contours.empty())
        return;
    const double length = std::hypot(direction.x(), direction.y());
    if (length < 5.0)
        return;
    // Shifting the points before the fit is what makes the resulting equations valid for the whole
    // image.
    for (Contour &k : contours)
        for (cv::Point &p : k)
            p += cv::Point(offset.x(), offset.y());

    ContourList longContours;
    Contour pool;
    for (const Contour &k : contours) {
        if (double(k.size()) / length >= 0.6)
            longContours.push_back(k);
        else
            pool.insert(pool.end(), k.begin(), k.end());
    }

    // The limit is shared: pieces from long contours use it up first, and the pool gets what
    // remains.
    constexpr int kMaxPieces = 5;
    ContourList pieces;
    pieces.reserve(kMaxPieces);
    std::vector<std::pair<double, int>> confidences;
    confidences.reserve(kMaxPieces);
    LineEquation scratch{0, 0, 0};
    int index = 0;
    for (std::size_t i = 0; i < longContours.size() && i < std::size_t(kMaxPieces); ++i) {
        const double c = ransacLine(longContours[i], scratch, pieces, length);
        // The stored index must equal the position in pieces. It does, because extractContours
        // delivers at least seven points per group, so each call here adds exactly one piece.
        confidences.emplace_back(c, index++);
    }
    const std::size_t before = pieces.size();
    while (index < kMaxPieces) {
        const double c = ransacLine(pool, scratch, pieces, length);
        // A rejected piece is popped and gets no confidence entry, which keeps indices and pieces
        // in step.
        if (c < 0.2) {
            if (pieces.size() > before)
                pieces.pop_back();
            break;
        }
        confidences.emplace_back(c, index++);
        if (pool.size() < 10)
            break;
    }
    if (pieces.empty())
        return;
    qDebug() << "find " << pieces.size() << " lines." << ", confs:" << confidences.size();
    // Sorting moves the confidences but not the pieces; the index in each pair leads back to its
    // piece. Equal confidences keep the order in which they were found.
    std::stable_sort(confidences.begin(), confidences.end(),
                     [](const std::pair<double, int> &x, const std::pair<double, int> &y) { return x.first > y.first; });
    for (const auto &entry : confidences) {
        if (entry.second < 0 || std::size_t(entry.second) >= pieces.size())
            continue;
        const Contour &piece = pieces[std::size_t(entry.second)];
        if (piece.size() < 2)
            continue;
        lines.push_back(fittedLine(piece));
    }
}

// Looks for image lines along the four drawn sides, picks the corner closest to a right angle and
// rebuilds the quadrilateral around it. The two sides meeting there are kept; each of the other
// two is kept if it also forms a right angle with its kept neighbour, and otherwise replaced by a
// parallel of the side opposite. The corners are written only on success.
bool EdgeDetector::findRightAngle(const cv::Mat &image, QVector<QPointF> &corners, int w)
{
    if (corners.size() != 4)
        return false;
    cv::Mat grey, gx, gy, edges;
    cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(grey, grey, cv::Size(3, 3), 1.0, 0.0, cv::BORDER_DEFAULT);
    cv::Sobel(grey, gx, CV_32F, 1, 0, 5, 1.0, 0.0, cv::BORDER_DEFAULT);
    cv::Sobel(grey, gy, CV_32F, 0, 1, 5, 1.0, 0.0, cv::BORDER_DEFAULT);
    // Edges and gradients are computed once for the whole image; the sides below take views into
    // them.
    cv::Canny(grey, edges, 40.0, 80.0, 5, false);

    const QVector<QPointF> &P = corners;
    std::vector<std::vector<LineEquation>> sideLines;
    sideLines.reserve(4);
    for (int i = 0; i < 4; ++i) {
        const QPointF a = P[i], b = P[(i + 1) % 4];
        QPointF box[4] = {a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y())};
        segmentBox(a, b, box, w - 1);
        std::vector<cv::Point> pts;
        for (const QPointF &q : box)
            pts.emplace_back(int(std::lround(q.x())), int(std::lround(q.y())));
        cv::Rect r = cv::boundingRect(pts);
        int x = r.x, y = r.y, rw = r.width, rh = r.height;
        clampRegion(x, y, rw, rh, image.cols, image.rows);
        // A side skipped here or without lines adds no entry, which the count after the loop
        // detects.
        if (rw * rh < 4)
            continue;
        const cv::Rect roi(x, y, rw, rh);
        std::vector<LineEquation> found;
        findLines(edges(roi), gx(roi), gy(roi), a - b, QPoint(x, y), found);
        if (!found.empty())
            sideLines.push_back(std::move(found));
    }
    // Entry i belongs to side i only when no side was skipped, so this test must come before any
    // indexing by side.
    if (sideLines.size() < 4)
        return false;

    LineEquation S[4];
    for (int i = 0; i < 4; ++i) {
        const QPointF m = (P[i] + P[(i + 1) % 4]) / 2.0;
        double D = 2147483647.0;
        for (const LineEquation &l : sideLines[std::size_t(i)])
            D = std::min(D, distanceTo(l, m));
        // Takes the first line less than 1.5 pixels farther than the nearest, and as the list is
        // sorted, that is the most confident of them. Distances 4, 3 and 9 give D = 3, and the
        // line at 4 wins.
        for (const LineEquation &l : sideLines[std::size_t(i)]) {
            if (std::fabs(distanceTo(l, m) - D) < 1.5) {
                S[i] = l;
                break;
            }
        }
    }

    // A corner whose two lines do not cross is dropped from the candidates.
    QPointF Q[4];
    bool valid[4];
    // Q[j] is where sides j and j + 1 cross, so it lies near drawn corner j + 1, not j. The result
    // uses the same numbering.
    for (int j = 0; j < 4; ++j)
        valid[j] = intersectLines(S[j], S[(j + 1) % 4], Q[j]);

    // Corners skipped in the loop keep 1.0, which fails the right-angle tests further down.
    double cosine[4] = {1.0, 1.0, 1.0, 1.0};
    int right = -1;
    double bestCos = 1.0;
    for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4, prev = (k + 3) % 4;
        if (!valid[k] || !valid[next] || !valid[prev])
            continue;
        const QPointF u = Q[next] - Q[k], v = Q[prev] - Q[k];
        const double nu = std::hypot(u.x(), u.y()), nv = std::hypot(v.x(), v.y());
        if (nu == 0.0 || nv == 0.0)
            continue;
        cosine[k] = std::fabs(u.x() * v.x() + u.y() * v.y()) / (nu * nv);
        qDebug() << "cosine value:" << cosine[k];
        // On equal cosines the later corner is taken.
        if (cosine[k] <= bestCos) {
            bestCos = cosine[k];
            right = k;
        }
    }
    if (right < 0 || cosine[right] > kRightAngleCos) {
        qWarning() << "can't find a right angle.";
        return false;
    }
    qDebug() << "index:" << right;

    // Sides r and i1 meet at the chosen corner. Side i3 lies opposite i1 and meets r at corner i3;
    // side i2 lies opposite r and meets i1 at corner i1.
    const int r = right, i1 = (r + 1) % 4, i2 = (r + 2) % 4, i3 = (r + 3) % 4;
    auto drawn = [&P](int s) { return lineThrough(P[s].x(), P[s].y(), P[(s + 1) % 4].x(), P[(s + 1) % 4].y()); };
    const double limit = w - 1;
    auto gapTo = [&](int corner, const LineEquation &line) {
        // An infinite gap makes a missing crossing lose the comparison and fail the limit, so its
        // point is not used.
        return valid[corner] ? distanceTo(line, Q[corner]) : HUGE_VAL;
    };
    // Chooses the point a rebuilt side passes through.
    auto anchor = [&](int first, int second, const LineEquation &drawnLine, const QPointF &fallback) {
        // Prefers the crossing nearer to the drawn side, provided it lies within the limit; a tie
        // goes to the second. With w = 6 the limit is 5, so gaps of 2 and 7 choose the first, and
        // gaps of 6 and 7 the fallback, the middle of the drawn side.
        const double d1 = gapTo(first, drawnLine), d2 = gapTo(second, drawnLine);
        if (d2 > d1 && d1 <= limit)
            return Q[first];
        if (d1 >= d2 && d2 <= limit)
            return Q[second];
        return fallback;
    };
    auto parallelThrough = [](const LineEquation &ref, const QPointF &p) {
        // Keeps the normal and solves c so that p satisfies the equation: (0, -10, 20) through (3,
        // 7) becomes (0, -10, 70), which is y = 7.
        return LineEquation{ref[0], ref[1], -(ref[0] * p.x() + ref[1] * p.y())};
    };

    // A right angle at corner i3 means side i3 already fits side r and can stay as detected.
    if (cosine[i3] <= kRightAngleCos && valid[i3]) {
        qDebug() << "pre";
    } else {
        const QPointF p = anchor(i2, i3, drawn(i3), (P[i3] + P[r]) / 2.0);
        S[i3] = parallelThrough(S[i1], p);
    }
    if (cosine[i1] <= kRightAngleCos && valid[i1]) {
        qDebug() << "next";
    } else {
        const QPointF p = anchor(i2, i1, drawn(i2), (P[i2] + P[i3]) / 2.0);
        S[i2] = parallelThrough(S[r], p);
    }

    // P refers to corners itself, so the new points are gathered apart. If two sides fail to
    // cross, the function returns with the drawn corners intact.
    QPointF result[4];
    result[r] = Q[r];
    if (!intersectLines(S[i2], S[i3], result[i2]) || !intersectLines(S[i3], S[r], result[i3])
        || !intersectLines(S[i2], S[i1], result[i1]))
        return false;
    for (int k = 0; k < 4; ++k)
        corners[k] = result[k];
    return true;
}
