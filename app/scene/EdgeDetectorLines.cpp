// EdgeDetector: line records and segment merging: records from two points,
// crossings, joining collinear pieces, parallel-pair and rectangle tests,
// merging of overlapping lines, the perceptual merging of a segment set with
// its length-adaptive angle tolerance, and the chaining of short segments.
#include "scene/EdgeDetector.h"
#include "foundation/GeometryHelpers.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Builds line records from point pairs and raw segments, tests how records relate, and fuses those
// lying along one edge. Fusing takes three forms: mergeSegments passes pairs to mergeLinePair and
// repeats until a pass removes nothing, chainSegments lets long records absorb shorter ones
// through joinCollinear, and mergeOverlapping shrinks a vector in place. A record's direction may
// run either way along its line, so comparisons use absolute dot products or angles folded to half
// a turn. The coefficients a, b and c are scaled to a unit normal by makeLineRecord but left
// unscaled by mergeSegments, which is why the distance helpers divide by the normal's length.
constexpr double kPi = 3.14159265358979323846;

double dot(const QPointF &a, const QPointF &b)
{
    return a.x() * b.x() + a.y() * b.y();
}

QPointF endOf(const EdgeLine &line, int end)
{
    return end == 0 ? line.p1 : line.p2;
}

// Distance of p from the line of a record (equation not necessarily unit).
double lineDistance(const EdgeLine &line, const QPointF &p)
{
    const double n = std::hypot(line.a, line.b);
    return std::fabs(line.a * p.x() + line.b * p.y() + line.c) / n;
}

// The sign tells the side of the line on which p lies, and it flips when a, b and c are all
// negated. Two signs are therefore comparable only after the normals have been aligned, as
// isRectangleOfLines does first.
double signedDistance(const EdgeLine &line, const QPointF &p)
{
    return (line.a * p.x() + line.b * p.y() + line.c) / std::hypot(line.a, line.b);
}

// Angle of a direction folded into [0, π). π itself is folded to 0 too:
// otherwise a horizontal segment would get 0 or π depending on which way it
// was traced, and two pieces of one horizontal edge would never merge.
double foldedAngle(const QPointF &direction)
{
    double theta = std::atan2(direction.y(), direction.x());
    if (theta < 0)
        theta += kPi;
    if (theta >= kPi)
        theta -= kPi;
    return theta;
}

QPointF midpoint(const EdgeLine &line)
{
    return (line.p1 + line.p2) / 2.0;
}

} // namespace

// The points (0, 5) and (10, 5) give a = 0, b = -10, c = 50, and after division by the length 10
// the equation -y + 5 = 0. The direction runs from p1 to p2, opposite to the one mergeSegments and
// chainSegments store.
EdgeLine EdgeDetector::makeLineRecord(const QPointF &p1, const QPointF &p2)
{
    EdgeLine line;
    const double len = pointDistance(p1, p2);
    line.a = p2.y() - p1.y();
    line.b = p1.x() - p2.x();
    line.c = p2.x() * p1.y() - p1.x() * p2.y();
    // Points that nearly coincide skip the division, so their coefficients stay unscaled and no
    // direction is computed for them.
    if (len > 1e-8) {
        line.a /= len;
        line.b /= len;
        line.c /= len;
        line.direction = QPointF((p2.x() - p1.x()) / len, (p2.y() - p1.y()) / len);
    }
    line.p1 = p1;
    line.p2 = p2;
    line.length = len;
    return line;
}

// Solves the two equations by Cramer's rule. Only a determinant of exactly zero counts as
// parallel, so nearly parallel lines still yield a crossing, possibly very far away. On failure
// the crossing is (0, 0), which the caller must tell from a real origin by the return value.
bool EdgeDetector::intersectLines(const LineEquation &l1, const LineEquation &l2, QPointF &crossing)
{
    const double det = l1[0] * l2[1] - l2[0] * l1[1];
    if (det == 0.0) {
        qWarning() << "error, no cross point...";
        crossing = QPointF(0, 0);
        return false;
    }
    crossing = QPointF((l1[1] * l2[2] - l2[1] * l1[2]) / det, (l2[0] * l1[2] - l1[0] * l2[2]) / det);
    return true;
}

// Measures how badly two segments miss forming a corner: for each one, the distance from the
// crossing to its nearer end, then the larger of the two. Gaps of 3 and 8 give 8. A crossing in
// the middle of a segment also counts as a gap, because only the ends are measured. Parallel lines
// return infinity, so callers test for a finite value.
double EdgeDetector::crossPoint(const EdgeLine &lineA, const EdgeLine &lineB, QPointF &crossing)
{
    const double det = lineA.a * lineB.b - lineB.a * lineA.b;
    if (det == 0.0) {
        qWarning() << "error, no cross point...";
        crossing = QPointF(0, 0);
        return std::numeric_limits<double>::infinity();
    }
    const float x = float((lineB.c * lineA.b - lineA.c * lineB.b) / det);
    const float y = float((lineA.c * lineB.a - lineB.c * lineA.a) / det);
    crossing = QPointF(x, y);
    const double gapB = std::min(pointDistance(lineB.p2, crossing), pointDistance(lineB.p1, crossing));
    const double gapA = std::min(pointDistance(lineA.p2, crossing), pointDistance(lineA.p1, crossing));
    return std::max(gapB, gapA);
}

// Extends lineA by lineB when both lie on nearly one line, and changes lineA's ends only on
// success. For (0,0)-(100,0) and (105,0)-(150,0) the nearest ends are 5 apart and the farthest
// 150, so lineA becomes (0,0)-(150,0). Its a, b and c are not recomputed; chainSegments, which
// calls this, reads only the end points afterwards.
bool EdgeDetector::joinCollinear(EdgeLine &lineA, EdgeLine &lineB)
{
    static const double kCos10 = std::cos(10.0 * kPi / 180.0);
    static const double kCos2 = std::cos(2.0 * kPi / 180.0);
    if (std::fabs(dot(lineA.direction, lineB.direction)) < kCos10)
        return false;

    double nearest = 10000.0;
    double farthest = 0.0;
    int farI = -1, farJ = -1;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const double d = pointDistance(endOf(lineA, i), endOf(lineB, j));
            nearest = std::min(nearest, d);
            if (d > farthest) {
                farthest = d;
                farI = i;
                farJ = j;
            }
        }
    }
    if (nearest > 10.0)
        return false;
    // The outer ends are chosen only when they reach further than lineA does alone, that is, when
    // joining would lengthen it.
    if (farthest > lineA.length) {
        lineA.pairEnd = farI;
        lineB.pairEnd = farJ;
    }
    if (lineA.pairEnd == -1 || lineB.pairEnd == -1)
        return false;

    const QPointF p = endOf(lineA, lineA.pairEnd);
    const QPointF q = endOf(lineB, lineB.pairEnd);
    const double span = pointDistance(p, q);
    const QPointF u = (p - q) / span;
    // The 10 degree test compares the two directions; this stricter one compares lineA with the
    // joined line, which rules out parallel pieces offset sideways far enough to tilt the result
    // by more than 2 degrees.
    if (std::fabs(dot(u, lineA.direction)) < kCos2)
        return false;

    // The two inner ends meet at the joint, and their midpoint may stray at most 2 units from the
    // joined line, so a visible kink there prevents the join.
    const QPointF m = (endOf(lineA, 1 - lineA.pairEnd) + endOf(lineB, 1 - lineB.pairEnd)) / 2.0;
    // Distance of m from the line through p and q.
    const double off = std::fabs((q.y() - p.y()) * m.x() - (q.x() - p.x()) * m.y() + q.x() * p.y() - q.y() * p.x())
        / span;
    if (off > 2.0)
        return false;

    lineA.p1 = p;
    lineA.p2 = q;
    lineA.mergeCount += 1;
    lineA.length = span;
    lineA.direction = u;
    lineA.pairEnd = -1;
    return true;
}

// Checks length and spacing, not angle, so the caller must already have picked nearly parallel
// lines. Lengths 100 and 14 differ by 86, above 85, and fail; 100 and 20 pass. The spacing
// averages both midpoint distances, so slightly tilted lines are treated evenly.
bool EdgeDetector::isDistinctParallel(const std::vector<EdgeLine> &lines, int i, int j)
{
    const EdgeLine &li = lines[std::size_t(i)];
    const EdgeLine &lj = lines[std::size_t(j)];
    if (std::fabs(li.length - lj.length) > 0.85 * std::max(li.length, lj.length))
        return false;
    const double mean = (lineDistance(lj, midpoint(li)) + lineDistance(li, midpoint(lj))) / 2.0;
    return mean >= 6.0;
}

// Requires the midpoint of each line to lie between the two lines of the other pair. The records
// at j and l may have a, b and c negated in the caller's vector; that describes the same line, and
// crossPoint is unaffected because its numerators and determinant change sign together.
bool EdgeDetector::isRectangleOfLines(std::vector<EdgeLine> &lines, int i, int j, int k, int l)
{
    EdgeLine &li = lines[std::size_t(i)];
    EdgeLine &lj = lines[std::size_t(j)];
    EdgeLine &lk = lines[std::size_t(k)];
    EdgeLine &ll = lines[std::size_t(l)];
    auto alignNormal = [](const EdgeLine &ref, EdgeLine &other) {
        if (ref.a * other.a + ref.b * other.b < 0) {
            other.a = -other.a;
            other.b = -other.b;
            other.c = -other.c;
        }
    };
    alignNormal(li, lj);
    alignNormal(lk, ll);
    auto between = [](const QPointF &p, const EdgeLine &first, const EdgeLine &second) {
        // With aligned normals a point between the lines has signed distances of opposite sign, so
        // the product is negative. A point exactly on a line gives zero and is accepted.
        return signedDistance(first, p) * signedDistance(second, p) <= 0;
    };
    return between(midpoint(lk), li, lj) && between(midpoint(ll), li, lj) && between(midpoint(li), lk, ll)
        && between(midpoint(lj), lk, ll);
}

// Needs all four ends within 2 units of the other record's line, then replaces the earlier record
// with the one spanning the farthest ends.
void EdgeDetector::mergeOverlapping(std::vector<EdgeLine> &lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t j = i + 1;
        while (j < lines.size()) {
            EdgeLine &li = lines[i];
            const EdgeLine &lj = lines[j];
            const bool close = lineDistance(lj, li.p1) <= 2.0 && lineDistance(lj, li.p2) <= 2.0
                && lineDistance(li, lj.p1) <= 2.0 && lineDistance(li, lj.p2) <= 2.0;
            if (close) {
                double farthest = -1.0;
                QPointF from, to;
                for (int a = 0; a < 2; ++a) {
                    for (int b = 0; b < 2; ++b) {
                        const double d = pointDistance(endOf(li, a), endOf(lj, b));
                        if (d > farthest) {
                            farthest = d;
                            from = endOf(li, a);
                            to = endOf(lj, b);
                        }
                    }
                }
                // Separated pieces span more than their lengths together: lengths 100 and 50 with
                // a span of 130 overlap and merge, while a span of 160 means a gap of 10 and
                // leaves both.
                if (farthest <= li.length + lj.length) {
                    li = makeLineRecord(from, to);
                    lines.erase(lines.begin() + std::ptrdiff_t(j));
                    continue; // the next line now sits at j
                }
            }
            ++j;
        }
    }
}

// Works on copies ordered so that l1 is the longer, then checks end distance, angle and finally
// the direction of the result. When it returns false, merged is untouched. The merged record comes
// from makeLineRecord, so the index and mergeCount of the inputs are not carried over.
bool EdgeDetector::mergeLinePair(const EdgeLine &line1, const EdgeLine &line2, double spatialRatio,
                                 double angleTolerance, EdgeLine &merged)
{
    EdgeLine l1 = line1;
    EdgeLine l2 = line2;
    if (l2.length > l1.length)
        std::swap(l1, l2);

    double d = std::numeric_limits<double>::max();
    int e1 = 0, e2 = 0;
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            const double dd = pointDistance(endOf(l1, a), endOf(l2, b));
            if (dd < d) {
                d = dd;
                e1 = a;
                e2 = b;
            }
        }
    }
    const QPointF x0 = endOf(l1, e1), x1 = endOf(l1, 1 - e1);
    const QPointF y0 = endOf(l2, e2), y1 = endOf(l2, 1 - e2);
    if (d > spatialRatio * l1.length)
        return false;

    const double theta1 = foldedAngle(l1.direction);
    const double theta2 = foldedAngle(l2.direction);
    const double lambda = l2.length / l1.length;
    // The tolerance shrinks through a logistic curve as the lines become similar in length or
    // farther apart. With a 12 degree tolerance, equal lengths and touching ends allow about 8.8
    // degrees, equal lengths at the distance limit about 3.2, and a touching line a tenth as long
    // about 11.3.
    const double tauPrime
        = (1.0 - 1.0 / (1.0 + std::exp(-2.0 * (lambda + d / (spatialRatio * l1.length) - 1.5)))) * angleTolerance;
    const double delta = std::fabs(theta1 - theta2);
    // Folded angles wrap at half a turn, so 1 and 179 degrees differ by 178 yet are 2 apart; the
    // second comparison accepts such pairs.
    if (!(delta < tauPrime || delta > kPi - tauPrime))
        return false;

    // The pair x0, y0 is left out because those are the closest ends, and y0, y1 because l2 is no
    // longer than l1.
    const QPointF pairs[4][2] = {{x0, x1}, {x0, y1}, {x1, y0}, {x1, y1}};
    double farthest = 0.0;
    int best = 0;
    for (int k = 0; k < 4; ++k) {
        const double dd = pointDistance(pairs[k][0], pairs[k][1]);
        if (dd > farthest) {
            farthest = dd;
            best = k;
        }
    }
    const EdgeLine candidate = makeLineRecord(pairs[best][0], pairs[best][1]);
    if (std::fabs(theta1 - foldedAngle(candidate.direction)) < angleTolerance / 2.0) {
        merged = candidate;
        return true;
    }
    return false;
}

// Each pass sorts longest first and lets every line absorb shorter ones, and passes repeat while
// the count falls. The count can only shrink, so the loop ends. The last pass merges nothing, so
// the result is ordered by falling length.
void EdgeDetector::mergeSegments(const std::vector<Segment> &segments, std::vector<EdgeLine> &result,
                                 double spatialRatio, double angleToleranceDeg)
{
    std::vector<EdgeLine> lines;
    lines.reserve(segments.size());
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const Segment &seg = segments[s];
        EdgeLine line;
        line.a = seg[3] - seg[1];
        line.b = seg[0] - seg[2];
        line.c = seg[2] * seg[1] - seg[0] * seg[3];
        line.p1 = QPointF(seg[0], seg[1]);
        line.p2 = QPointF(seg[2], seg[3]);
        line.length = pointDistance(line.p1, line.p2);
        if (line.length > 0)
            line.direction = (line.p1 - line.p2) / line.length;
        line.index = int(s);
        lines.push_back(line);
    }
    const double tau = angleToleranceDeg * kPi / 180.0;
    constexpr double kMarked = 9999.0;

    std::size_t before = 0;
    do {
        before = lines.size();
        std::stable_sort(lines.begin(), lines.end(),
                         [](const EdgeLine &x, const EdgeLine &y) { return x.length > y.length; });
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EdgeLine &l1 = lines[i];
            std::vector<std::size_t> kept;
            const double theta1 = foldedAngle(l1.direction);
            const double spatial = std::max(20.0, spatialRatio * l1.length);
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const EdgeLine &l2 = lines[j];
                if (l2.length == l1.length || !(std::fabs(theta1 - foldedAngle(l2.direction)) < tau))
                    continue;
                bool nearX = false, nearY = false;
                for (int a = 0; a < 2; ++a) {
                    for (int b = 0; b < 2; ++b) {
                        nearX = nearX || std::fabs(endOf(l1, a).x() - endOf(l2, b).x()) < spatial;
                        nearY = nearY || std::fabs(endOf(l1, a).y() - endOf(l2, b).y()) < spatial;
                    }
                }
                // A cheap filter: closeness in x and y may come from different end pairs, and
                // mergeLinePair applies the real distance limit later.
                if (nearX && nearY)
                    kept.push_back(j);
            }
            for (std::size_t j : kept) {
                EdgeLine merged;
                if (mergeLinePair(l1, lines[j], spatialRatio, tau, merged)) {
                    l1 = merged;
                    // Absorbed lines are marked here and erased after the loop, because erasing at
                    // once would shift the indices still waiting in kept. Since l1 is a reference,
                    // later candidates are tested against the line already grown.
                    lines[j].length = kMarked;
                }
            }
            if (!kept.empty()) {
                lines.erase(std::remove_if(lines.begin() + std::ptrdiff_t(i) + 1, lines.end(),
                                           [](const EdgeLine &l) { return l.length == kMarked; }),
                            lines.end());
            }
        }
    } while (lines.size() != before);
    result = lines;
}

// A lower score ranks first: support relative to the longer side raises it and error lowers it. A
// support of 20, a side of 200 and an error of 0.4 give 0.1 - 0.14 = -0.04.
bool EdgeDetector::rectCandidateLess(const RectCandidate &a, const RectCandidate &b)
{
    auto score = [](const RectCandidate &r) {
        return r.support / std::max(1.0, double(std::max(r.width, r.height))) - 0.35 * r.error;
    };
    return score(b) > score(a);
}

// Drops pieces shorter than 5, then lets long records absorb later ones in a single sweep. Each
// record grows during its sweep, but a piece it has already passed is not retried for it and can
// still start its own chain.
void EdgeDetector::chainSegments(const std::vector<Segment> &segments, std::vector<Segment> &merged)
{
    std::vector<EdgeLine> records;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const Segment &seg = segments[s];
        EdgeLine line;
        line.p1 = QPointF(seg[0], seg[1]);
        line.p2 = QPointF(seg[2], seg[3]);
        line.length = pointDistance(line.p1, line.p2);
        if (line.length < 5.0)
            continue;
        line.direction = (line.p1 - line.p2) / line.length;
        line.index = int(s);
        records.push_back(line);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const EdgeLine &x, const EdgeLine &y) { return x.length > y.length; });

    // The input has been copied into records by now, so clearing the output does no harm even if
    // both arguments name the same vector.
    merged.clear();
    std::vector<bool> absorbed(records.size(), false);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (absorbed[i])
            continue;
        for (std::size_t j = i + 1; j < records.size(); ++j) {
            if (!absorbed[j] && joinCollinear(records[i], records[j]))
                absorbed[j] = true;
        }
        const EdgeLine &r = records[i];
        merged.push_back({r.p1.x(), r.p1.y(), r.p2.x(), r.p2.y()});
    }
}

// Sorts the inclusive range first to last by falling length, after clamping it to the vector; an
// empty vector gives last = -1 and no work. Equal lengths may change order.
void EdgeDetector::sortLinesByLength(std::vector<EdgeLine> &lines, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, int(lines.size()) - 1);
    // Quicksort with the range's first record as pivot; the smaller side is
    // sorted by recursion and the larger one by the loop, so the depth stays
    // logarithmic even for runs of equal lengths.
    while (first < last) {
        const double pivot = lines[std::size_t(first)].length;
        int split = first; // lines[first + 1 .. split] are longer than the pivot
        for (int k = first + 1; k <= last; ++k)
            if (lines[std::size_t(k)].length > pivot)
                std::swap(lines[std::size_t(++split)], lines[std::size_t(k)]);
        // Puts the pivot between the two sides. Lengths 5, 9, 3, 7 become 5, 9, 7, 3 in the scan
        // and 7, 9, 5, 3 after this swap, with 5 in its final place.
        std::swap(lines[std::size_t(first)], lines[std::size_t(split)]);
        if (split - first < last - split) {
            sortLinesByLength(lines, first, split - 1);
            first = split + 1;
        } else {
            sortLinesByLength(lines, split + 1, last);
            last = split - 1;
        }
    }
}
