// Edge-snapping benchmark: synthetic 1920x1080 and 3840x2160 images holding
// dark bars at known sub-pixel positions and angles (slight blur and noise).
// For each snapping kind and mode the detector is run through
// EdgeDetector::detect on the QImage, as the view runs it (the image
// conversion included), and the same task is done beside it by a plain
// OpenCV baseline on the same image: QImage conversion, Canny and
// HoughLinesP on the same region, then the nearest (or longest) line. Both
// print the median and worst time per snap and the mean and worst distance
// of the result points from the true edge. Target: under 33 ms per snap at
// 3840x2160, error no worse than the baseline's.
// Usage: bench_edge_snap [snaps per case, default 40] [--all-cores]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "BenchTools.h"
#include "scene/EdgeDetector.h"
#include "video/VideoFrameConversions.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBorder = 10.0; // the default Range setting, at display scale 1

// A straight edge: a point on it and its unit direction.
struct Edge
{
    QPointF p;
    QPointF d;
    QPointF normal() const { return QPointF(-d.y(), d.x()); }
    double distance(const QPointF &q) const
    {
        const QPointF v = q - p;
        return std::fabs(d.x() * v.y() - d.y() * v.x());
    }
    QPointF at(double t) const { return p + d * t; }
};

// A dark bar: centre line, half-width 12, length 500; its two long sides are
// the known edges.
struct Bar
{
    QPointF centre;
    QPointF d;
    double halfWidth = 12.0;
    double halfLength = 250.0;
    Edge side(int s) const
    {
        const QPointF n(-d.y(), d.x());
        return Edge{centre + n * (s == 0 ? halfWidth : -halfWidth), d};
    }
};

struct Scene
{
    QImage image;
    std::vector<Bar> bars;
};

// Bars on a grid, non-overlapping, each at its own angle and sub-pixel
// offset; pixel coverage by the distance ramp (the 50 % level lies exactly
// on the edge), then blur 0.8 and noise 3.
Scene makeScene(int width, int height, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Scene scene;
    cv::Mat grey(height, width, CV_32F, cv::Scalar(190));
    const int cellW = 640, cellH = 540;
    for (int cy = 0; cy + cellH <= height; cy += cellH) {
        for (int cx = 0; cx + cellW <= width; cx += cellW) {
            Bar bar;
            const double angle = unit(rng) * kPi;
            bar.d = QPointF(std::cos(angle), std::sin(angle));
            bar.centre = QPointF(cx + cellW / 2.0 + unit(rng), cy + cellH / 2.0 + unit(rng));
            bar.halfLength = 0.42 * std::min(cellW, cellH);
            scene.bars.push_back(bar);
            const QPointF n(-bar.d.y(), bar.d.x());
            for (int y = cy; y < cy + cellH; ++y) {
                float *row = grey.ptr<float>(y);
                for (int x = cx; x < cx + cellW; ++x) {
                    const QPointF v = QPointF(x, y) - bar.centre;
                    const double across = std::fabs(QPointF::dotProduct(v, n));
                    const double along = std::fabs(QPointF::dotProduct(v, bar.d));
                    const double inside = std::clamp(0.5 + (bar.halfWidth - across), 0.0, 1.0)
                        * std::clamp(0.5 + (bar.halfLength - along), 0.0, 1.0);
                    row[x] = float(190 - 130 * inside);
                }
            }
        }
    }
    cv::GaussianBlur(grey, grey, cv::Size(0, 0), 0.8);
    cv::Mat noise(grey.size(), CV_32F);
    cv::RNG(7).fill(noise, cv::RNG::NORMAL, 0.0, 3.0);
    grey += noise;
    cv::Mat grey8, rgba;
    grey.convertTo(grey8, CV_8U);
    cv::cvtColor(grey8, rgba, cv::COLOR_GRAY2BGRA);
    scene.image = QImage(rgba.data, rgba.cols, rgba.rows, int(rgba.step), QImage::Format_RGB32).copy();
    return scene;
}

struct Stats
{
    std::vector<double> ms;
    std::vector<double> error;
    int missed = 0; // no result at all (point unchanged or nothing found)

    void print(const char *who) const
    {
        std::vector<double> t = ms;
        std::sort(t.begin(), t.end());
        double sum = 0, worst = 0;
        for (double e : error) {
            sum += e;
            worst = std::max(worst, e);
        }
        std::printf("    %-9s median %7.2f ms  worst %7.2f ms  error mean %.3f px  worst %.3f px  missed %d/%zu\n",
                    who, t.empty() ? 0.0 : t[t.size() / 2], t.empty() ? 0.0 : t.back(),
                    error.empty() ? 0.0 : sum / double(error.size()), worst, missed, ms.size());
    }
};

double elapsedMs(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

// ---- the baseline: Canny + HoughLinesP on a region, nearest line ----

using Segment = cv::Vec4i;

std::vector<Segment> houghSegments(const cv::Mat &bgr, const cv::Rect &region)
{
    cv::Mat grey, edges;
    cv::cvtColor(bgr(region), grey, cv::COLOR_BGR2GRAY);
    cv::Canny(grey, edges, 50, 150);
    std::vector<Segment> lines;
    cv::HoughLinesP(edges, lines, 1, kPi / 180, 20, 10, 3);
    for (Segment &l : lines) {
        l[0] += region.x;
        l[1] += region.y;
        l[2] += region.x;
        l[3] += region.y;
    }
    return lines;
}

cv::Rect clampRect(int x, int y, int w, int h, const cv::Mat &image)
{
    EdgeDetector::clampRegion(x, y, w, h, image.cols, image.rows);
    return cv::Rect(x, y, w, h);
}

QPointF footOn(const Segment &s, const QPointF &q)
{
    const QPointF a(s[0], s[1]), b(s[2], s[3]);
    const QPointF d = b - a;
    const double t = QPointF::dotProduct(q - a, d) / QPointF::dotProduct(d, d);
    return a + d * t;
}

double segDistance(const Segment &s, const QPointF &q)
{
    const QPointF f = footOn(s, q);
    return std::hypot(f.x() - q.x(), f.y() - q.y());
}

// The segment whose line is nearest to q within `reach`, optionally only
// those within 25 degrees of `direction`.
const Segment *nearest(const std::vector<Segment> &lines, const QPointF &q, double reach, const QPointF *direction)
{
    const Segment *best = nullptr;
    double bestD = reach;
    for (const Segment &s : lines) {
        if (direction) {
            const QPointF d(s[2] - s[0], s[3] - s[1]);
            const double c = std::fabs(QPointF::dotProduct(d, *direction)) / std::hypot(d.x(), d.y());
            if (c < std::cos(25 * kPi / 180))
                continue;
        }
        const double dist = segDistance(s, q);
        if (dist <= bestD) {
            bestD = dist;
            best = &s;
        }
    }
    return best;
}

// ---- the cases ----

struct Case
{
    const char *name;
    // Runs ours (through detect) and the baseline on one target; each
    // returns the result points and whether it found anything.
    std::function<EdgeDetectInfo(const Bar &, int side, std::mt19937 &)> makeRequest;
    std::function<bool(const cv::Mat &, const EdgeDetectInfo &, QVector<QPointF> &)> baseline;
    // Result points to measure, from a result record.
    std::function<QVector<QPointF>(const EdgeDetectInfo &)> measured;
    // Edges the measured points belong to (by index: side of the bar).
    std::function<double(const Bar &, int side, const QVector<QPointF> &)> error;
    bool steepOnly = false; // only bars steeper than 30 degrees
};

double worstOnEdge(const Edge &e, const QVector<QPointF> &points)
{
    double w = 0;
    for (const QPointF &p : points)
        w = std::max(w, e.distance(p));
    return w;
}

std::vector<Case> makeCases()
{
    std::vector<Case> cases;

    // Mode 1, Line: a free point 3 to 6 pixels outside the bar.
    cases.push_back(Case{
        "mode 1 Line (free point)",
        [](const Bar &bar, int side, std::mt19937 &rng) {
            std::uniform_real_distribution<double> t(-150, 150), off(3, 6);
            const Edge e = bar.side(side);
            const QPointF out = e.normal() * (side == 0 ? 1.0 : -1.0);
            EdgeDetectInfo info;
            info.mode = SnapPoint;
            info.shapeType = 4;
            info.lastPoint = e.at(t(rng)) + out * off(rng);
            return info;
        },
        [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
            const QPointF q = info.lastPoint;
            const int r = int(kBorder + 20);
            const auto lines = houghSegments(bgr, clampRect(int(q.x()) - r, int(q.y()) - r, 2 * r, 2 * r, bgr));
            const Segment *s = nearest(lines, q, kBorder, nullptr);
            out = {s ? footOn(*s, q) : q};
            return s != nullptr;
        },
        [](const EdgeDetectInfo &r) { return QVector<QPointF>{r.lastPoint}; },
        [](const Bar &bar, int side, const QVector<QPointF> &p) { return worstOnEdge(bar.side(side), p); }});

    // Mode 1, HLine: the second point on y = P0.y; only bars steeper than
    // 30 degrees, so that the horizontal crosses the edge cleanly.
    cases.push_back(Case{
        "mode 1 HLine (point on y = P0.y)",
        [](const Bar &bar, int side, std::mt19937 &rng) {
            std::uniform_real_distribution<double> t(-150, 150), off(3, 6);
            const Edge e = bar.side(side);
            const QPointF onEdge = e.at(t(rng));
            const double sign = (e.normal().x() * (side == 0 ? 1.0 : -1.0)) > 0 ? 1.0 : -1.0;
            EdgeDetectInfo info;
            info.mode = SnapPoint;
            info.shapeType = 6;
            info.lastPoint = onEdge + QPointF(sign * off(rng), 0);
            info.points = {QPointF(info.lastPoint.x() - 200 * sign, info.lastPoint.y())};
            return info;
        },
        [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
            const QPointF q = info.lastPoint;
            const int r = int(kBorder + 20);
            const auto lines = houghSegments(bgr, clampRect(int(q.x()) - r, int(q.y()) - r, 2 * r, 2 * r, bgr));
            // The nearest crossing of a segment's line with y = q.y.
            double best = kBorder;
            QPointF found = q;
            bool ok = false;
            for (const Segment &s : lines) {
                if (s[1] == s[3])
                    continue;
                const double t = (q.y() - s[1]) / double(s[3] - s[1]);
                const QPointF x(s[0] + t * (s[2] - s[0]), q.y());
                if (std::fabs(x.x() - q.x()) <= best) {
                    best = std::fabs(x.x() - q.x());
                    found = x;
                    ok = true;
                }
            }
            out = {found};
            return ok;
        },
        [](const EdgeDetectInfo &r) { return QVector<QPointF>{r.lastPoint}; },
        [](const Bar &bar, int side, const QVector<QPointF> &p) { return worstOnEdge(bar.side(side), p); }, true});

    // Mode 2, Line: a finished line drawn 2 to 4 pixels off the edge.
    cases.push_back(Case{
        "mode 2 Line (whole line refit)",
        [](const Bar &bar, int side, std::mt19937 &rng) {
            std::uniform_real_distribution<double> t(-150, 60), off(2, 4);
            const Edge e = bar.side(side);
            const double t0 = t(rng);
            EdgeDetectInfo info;
            info.mode = SnapShape;
            info.shapeType = 4;
            info.fullPoint = true;
            info.points = {e.at(t0) + e.normal() * off(rng), e.at(t0 + 80) - e.normal() * off(rng)};
            return info;
        },
        [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
            const QPointF a = info.points[0], b = info.points[1];
            const int m = int(kBorder);
            const cv::Rect box = clampRect(int(std::min(a.x(), b.x())) - m, int(std::min(a.y(), b.y())) - m,
                                           int(std::fabs(a.x() - b.x())) + 2 * m, int(std::fabs(a.y() - b.y())) + 2 * m,
                                           bgr);
            const auto lines = houghSegments(bgr, box);
            const QPointF d = b - a;
            const QPointF dir = d / std::hypot(d.x(), d.y());
            const Segment *s = nearest(lines, (a + b) / 2.0, kBorder, &dir);
            out = s ? QVector<QPointF>{footOn(*s, a), footOn(*s, b)} : info.points;
            return s != nullptr;
        },
        [](const EdgeDetectInfo &r) { return r.points; },
        [](const Bar &bar, int side, const QVector<QPointF> &p) { return worstOnEdge(bar.side(side), p); }});

    // Mode 2, FourPointParLine: one line on each side of the bar.
    cases.push_back(Case{
        "mode 2 FourPointParLine (two parallels)",
        [](const Bar &bar, int, std::mt19937 &rng) {
            std::uniform_real_distribution<double> t(-150, 60), off(2, 4);
            const Edge e0 = bar.side(0), e1 = bar.side(1);
            const double t0 = t(rng);
            EdgeDetectInfo info;
            info.mode = SnapShape;
            info.shapeType = 10;
            info.fullPoint = true;
            info.points = {e0.at(t0) + e0.normal() * off(rng), e0.at(t0 + 80) + e0.normal() * off(rng),
                           e1.at(t0 + 10) - e1.normal() * off(rng), e1.at(t0 + 70) - e1.normal() * off(rng)};
            return info;
        },
        [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
            out.clear();
            bool ok = true;
            for (int k = 0; k < 2; ++k) {
                const QPointF a = info.points[2 * k], b = info.points[2 * k + 1];
                const int m = int(kBorder);
                const cv::Rect box
                    = clampRect(int(std::min(a.x(), b.x())) - m, int(std::min(a.y(), b.y())) - m,
                                int(std::fabs(a.x() - b.x())) + 2 * m, int(std::fabs(a.y() - b.y())) + 2 * m, bgr);
                const auto lines = houghSegments(bgr, box);
                const QPointF d = b - a;
                const QPointF dir = d / std::hypot(d.x(), d.y());
                const Segment *s = nearest(lines, (a + b) / 2.0, kBorder, &dir);
                out << (s ? footOn(*s, a) : a) << (s ? footOn(*s, b) : b);
                ok = ok && s;
            }
            return ok;
        },
        [](const EdgeDetectInfo &r) { return r.points; },
        [](const Bar &bar, int, const QVector<QPointF> &p) {
            return std::max(worstOnEdge(bar.side(0), p.mid(0, 2)), worstOnEdge(bar.side(1), p.mid(2, 2)));
        }});

    // Mode 3, Line: a rectangle dragged across the bar, from 4 pixels
    // outside one side to 4 pixels outside the other, 60 pixels along it;
    // either side counts, the nearer one is measured.
    cases.push_back(Case{
        "mode 3 Line (found in a rectangle)",
        [](const Bar &bar, int, std::mt19937 &rng) {
            std::uniform_real_distribution<double> t(-120, 60);
            const double t0 = t(rng);
            const QPointF n(-bar.d.y(), bar.d.x());
            const QPointF a = bar.centre + bar.d * t0 + n * (bar.halfWidth + 4);
            const QPointF b = bar.centre + bar.d * (t0 + 60) - n * (bar.halfWidth + 4);
            EdgeDetectInfo info;
            info.mode = RegionShape;
            info.shapeType = 4;
            info.points = {a, b};
            return info;
        },
        [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
            const QPointF a = info.points[0], b = info.points[1];
            const int m = int(kBorder);
            const cv::Rect box = clampRect(int(std::min(a.x(), b.x())) - m, int(std::min(a.y(), b.y())) - m,
                                           int(std::fabs(a.x() - b.x())) + 2 * m, int(std::fabs(a.y() - b.y())) + 2 * m,
                                           bgr);
            const auto lines = houghSegments(bgr, box);
            const Segment *best = nullptr;
            double longest = 15.0;
            for (const Segment &s : lines) {
                const double len = std::hypot(s[2] - s[0], s[3] - s[1]);
                if (len >= longest) {
                    longest = len;
                    best = &s;
                }
            }
            out = best ? QVector<QPointF>{QPointF((*best)[0], (*best)[1]), QPointF((*best)[2], (*best)[3])}
                       : QVector<QPointF>{};
            return best != nullptr;
        },
        [](const EdgeDetectInfo &r) { return r.shapeCount > 0 ? r.points : QVector<QPointF>{}; },
        [](const Bar &bar, int, const QVector<QPointF> &p) {
            return std::min(worstOnEdge(bar.side(0), p), worstOnEdge(bar.side(1), p));
        }});
    return cases;
}

// ---- parallels, angles and line spot ----

// The bar's corner at the +d end of side s, and the unit vectors pointing
// out of the bar there: across side s and beyond the end.
struct Corner
{
    QPointF at, outSide, outEnd;
};
Corner barCorner(const Bar &bar, int side)
{
    const QPointF n(-bar.d.y(), bar.d.x());
    return Corner{bar.side(side).at(bar.halfLength), side == 0 ? n : -n, bar.d};
}

bool crossLines(const QPointF &a0, const QPointF &a1, const QPointF &b0, const QPointF &b1, QPointF &x)
{
    const QPointF da = a1 - a0, db = b1 - b0;
    const double det = da.x() * db.y() - da.y() * db.x();
    if (det == 0.0)
        return false;
    const double t = ((b0.x() - a0.x()) * db.y() - (b0.y() - a0.y()) * db.x()) / det;
    x = a0 + da * t;
    return true;
}

double pointGap(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The box spanned by a and b widened by m, clipped to the image.
cv::Rect boxAround(const QPointF &a, const QPointF &b, int m, const cv::Mat &bgr)
{
    return clampRect(int(std::min(a.x(), b.x())) - m, int(std::min(a.y(), b.y())) - m,
                     int(std::fabs(a.x() - b.x())) + 2 * m, int(std::fabs(a.y() - b.y())) + 2 * m, bgr);
}

// The baseline's refit of a drawn segment: the nearest Hough line along it
// in the box around it; the ends are the feet of the drawn ends.
bool houghRefit(const cv::Mat &bgr, QPointF &a, QPointF &b)
{
    const auto lines = houghSegments(bgr, boxAround(a, b, int(kBorder), bgr));
    const QPointF d = b - a;
    const QPointF dir = d / std::hypot(d.x(), d.y());
    const Segment *s = nearest(lines, (a + b) / 2.0, kBorder, &dir);
    if (!s)
        return false;
    a = footOn(*s, a);
    b = footOn(*s, b);
    return true;
}

void appendLineAngleCases(std::vector<Case> &cases)
{
    // Mode 2, Par: two points 2 to 4 px off one side, the third off the
    // other side; the third point must land on the other side.
    cases.push_back(Case{
        "mode 2 Par (parallel through a third point)",
        [](const Bar &bar, int side, std::mt19937 &rng) {
            std::uniform_real_distribution<double> t(-150, 60), off(2, 4);
            const Edge e0 = bar.side(side), e1 = bar.side(1 - side);
            const double t0 = t(rng);
            EdgeDetectInfo info;
            info.mode = SnapShape;
            info.shapeType = 9;
            info.fullPoint = true;
            info.points = {e0.at(t0) + e0.normal() * off(rng), e0.at(t0 + 80) - e0.normal() * off(rng),
                           e1.at(t0 + 40) + e1.normal() * off(rng)};
            return info;
        },
        [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
            QPointF s0 = info.points[0], s1 = info.points[1];
            const QPointF half = (s0 - s1) / 2.0;
            QPointF t0 = info.points[2] + half, t1 = info.points[2] - half;
            if (!houghRefit(bgr, s0, s1) || !houghRefit(bgr, t0, t1))
                return false;
            // The perpendicular bisector of s0 s1 meets the refitted guide.
            const QPointF m = (s0 + s1) / 2.0, d = s1 - s0;
            QPointF third;
            if (!crossLines(m, m + QPointF(-d.y(), d.x()), t0, t1, third))
                return false;
            out = {s0, s1, third};
            return true;
        },
        [](const EdgeDetectInfo &r) { return r.points; },
        [](const Bar &bar, int side, const QVector<QPointF> &p) {
            return std::max(worstOnEdge(bar.side(side), p.mid(0, 2)), bar.side(1 - side).distance(p[2]));
        }});

    // Mode 2, ThreeAng: a right angle at a bar's corner, the vertex clicked
    // up to 2 px off, one arm along the side, the other along the end.
    cases.push_back(Case{
        "mode 2 ThreeAng (vertex at a bar corner)",
        [](const Bar &bar, int side, std::mt19937 &rng) {
            std::uniform_real_distribution<double> off(2, 4), jitter(-2, 2);
            const Corner c = barCorner(bar, side);
            EdgeDetectInfo info;
            info.mode = SnapShape;
            info.shapeType = 16;
            info.fullPoint = true;
            info.points = {c.at - bar.d * 70 + c.outSide * off(rng), c.at + QPointF(jitter(rng), jitter(rng)),
                           c.at - c.outSide * 18 + c.outEnd * off(rng)};
            return info;
        },
        [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
            QPointF a0 = info.points[0], a1 = info.points[1], b0 = info.points[1], b1 = info.points[2];
            QPointF vertex;
            if (!houghRefit(bgr, a0, a1) || !houghRefit(bgr, b0, b1) || !crossLines(a0, a1, b0, b1, vertex))
                return false;
            out = {a0, vertex, b1};
            return true;
        },
        [](const EdgeDetectInfo &r) { return r.points; },
        [](const Bar &bar, int side, const QVector<QPointF> &p) { return pointGap(p[1], barCorner(bar, side).at); }});

    // Mode 3, ThreeAng: a rectangle dragged over a bar's end, 60 px along
    // it; the vertex must land on one of the end's two corners (both are
    // right angles in the rectangle, the search takes the tighter one).
    cases.push_back(Case{
        "mode 3 ThreeAng (bar corner in a rectangle)",
        [](const Bar &bar, int side, std::mt19937 &rng) {
            std::uniform_real_distribution<double> jitter(-2, 2);
            const Corner c = barCorner(bar, side);
            EdgeDetectInfo info;
            info.mode = RegionShape;
            info.shapeType = 16;
            info.points = {c.at + (c.outEnd + c.outSide) * 10 + QPointF(jitter(rng), jitter(rng)),
                           c.at - bar.d * 60 - c.outSide * 34};
            return info;
        },
        [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
            const QPointF a = info.points[0], b = info.points[1];
            const auto lines = houghSegments(bgr, boxAround(a, b, int(kBorder), bgr));
            // The non-parallel pair of lines of 10 px or more whose ends come
            // nearest to their crossing.
            double bestGap = 1e6;
            QPointF vertex;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                for (std::size_t j = i + 1; j < lines.size(); ++j) {
                    const Segment &u = lines[i], &v = lines[j];
                    const QPointF u0(u[0], u[1]), u1(u[2], u[3]), v0(v[0], v[1]), v1(v[2], v[3]);
                    const double lu = pointGap(u0, u1), lv = pointGap(v0, v1);
                    if (lu < 10 || lv < 10
                        || std::fabs(QPointF::dotProduct(u1 - u0, v1 - v0)) / (lu * lv) > std::cos(3 * kPi / 180))
                        continue;
                    QPointF x;
                    if (!crossLines(u0, u1, v0, v1, x))
                        continue;
                    const double gap = std::max(std::min(pointGap(x, u0), pointGap(x, u1)),
                                                std::min(pointGap(x, v0), pointGap(x, v1)));
                    if (gap < bestGap) {
                        bestGap = gap;
                        vertex = x;
                    }
                }
            }
            if (bestGap >= 1e6)
                return false;
            out = {vertex, vertex, vertex};
            return true;
        },
        [](const EdgeDetectInfo &r) { return r.shapeCount > 0 ? r.points : QVector<QPointF>{}; },
        [](const Bar &bar, int, const QVector<QPointF> &p) {
            return std::min(pointGap(p[1], barCorner(bar, 0).at), pointGap(p[1], barCorner(bar, 1).at));
        }});

    // Mode 4, Line: a line drawn across a bar, up to 15 degrees off its
    // normal; the two crossings must land on the two sides.
    cases.push_back(Case{
        "mode 4 Line (line spot across a bar, segments)",
        [](const Bar &bar, int, std::mt19937 &rng) {
            std::uniform_real_distribution<double> t(-150, 150), turn(-15, 15);
            const double a = turn(rng) * kPi / 180.0;
            const QPointF n(-bar.d.y(), bar.d.x());
            const QPointF across = n * std::cos(a) + bar.d * std::sin(a);
            const QPointF m = bar.centre + bar.d * t(rng);
            EdgeDetectInfo info;
            info.mode = LineSpot;
            info.shapeType = 4;
            info.points = {m - across * 45, m + across * 45};
            return info;
        },
        [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
            const QPointF a = info.points[0], b = info.points[1];
            const cv::Rect box = boxAround(a, b, 30, bgr);
            // Crossings of the Hough segments with the drawn line, inside
            // both, then crossings within 5 px averaged.
            std::vector<std::pair<double, QPointF>> crossings;
            const QPointF d = b - a;
            const double len = std::hypot(d.x(), d.y());
            for (const Segment &s : houghSegments(bgr, box)) {
                const QPointF s0(s[0], s[1]), s1(s[2], s[3]);
                QPointF x;
                if (!crossLines(a, b, s0, s1, x))
                    continue;
                const double along = QPointF::dotProduct(x - a, d) / len;
                const double onSegment = QPointF::dotProduct(x - s0, s1 - s0) / QPointF::dotProduct(s1 - s0, s1 - s0);
                if (along >= 0 && along <= len && onSegment >= -0.1 && onSegment <= 1.1)
                    crossings.emplace_back(along, x);
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const auto &x, const auto &y) { return x.first < y.first; });
            out.clear();
            for (std::size_t i = 0; i < crossings.size();) {
                std::size_t j = i;
                QPointF sum;
                while (j < crossings.size() && crossings[j].first - crossings[i].first <= 5.0)
                    sum += crossings[j++].second;
                out.append(sum / double(j - i));
                i = j;
            }
            return out.size() == 2;
        },
        [](const EdgeDetectInfo &r) { return r.points; },
        [](const Bar &bar, int, const QVector<QPointF> &p) {
            double worst = 0;
            for (const QPointF &q : p)
                worst = std::max(worst, std::min(bar.side(0).distance(q), bar.side(1).distance(q)));
            return worst;
        }});
}

bool changed(const EdgeDetectInfo &request, const EdgeDetectInfo &result)
{
    if (request.mode == LineSpot) // a bar has two crossings
        return result.points != request.points && result.points.size() == 2;
    if (request.mode == RegionShape)
        return result.shapeCount > 0;
    if (request.mode == SnapPoint)
        return result.lastPoint != request.lastPoint;
    return result.points != request.points;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::bindToTwoCores(app.arguments());
    int snaps = 40;
    if (argc > 1 && std::atoi(argv[1]) > 0)
        snaps = std::atoi(argv[1]);

    std::vector<Case> cases = makeCases();
    appendLineAngleCases(cases);
    const int sizes[2][2] = {{1920, 1080}, {3840, 2160}};
    for (const auto &size : sizes) {
        std::mt19937 rng(2024);
        const Scene scene = makeScene(size[0], size[1], rng);
        std::vector<double> conversion;
        for (int i = 0; i < 10; ++i)
            conversion.push_back(elapsedMs([&] { QImageToMat(scene.image); }));
        std::sort(conversion.begin(), conversion.end());
        std::printf("\n%dx%d, %zu bars, %d snaps per case (times include the QImage conversion, alone %.2f ms "
                    "median)\n",
                    size[0], size[1], scene.bars.size(), snaps, conversion[conversion.size() / 2]);
        for (const Case &c : cases) {
            Stats ours, base;
            EdgeDetector detector;
            detector.setBorder(kBorder, kBorder);
            std::mt19937 pick(99);
            {
                // One unmeasured run of each, for first-call set-up costs.
                std::mt19937 warm(1);
                EdgeDetectInfo result;
                QVector<QPointF> out;
                const EdgeDetectInfo request = c.makeRequest(scene.bars.front(), 0, warm);
                detector.detect(result, scene.image, request, 1.0);
                c.baseline(QImageToMat(scene.image), request, out);
            }
            for (int i = 0; i < snaps; ++i) {
                const Bar *bar = nullptr;
                do {
                    bar = &scene.bars[std::size_t(pick() % scene.bars.size())];
                } while (c.steepOnly && std::fabs(bar->d.y()) < std::sin(30 * kPi / 180));
                const int side = int(pick() % 2);
                const EdgeDetectInfo request = c.makeRequest(*bar, side, pick);

                EdgeDetectInfo result;
                ours.ms.push_back(elapsedMs([&] { detector.detect(result, scene.image, request, 1.0); }));
                if (changed(request, result))
                    ours.error.push_back(c.error(*bar, side, c.measured(result)));
                else
                    ++ours.missed;

                QVector<QPointF> out;
                bool found = false;
                base.ms.push_back(elapsedMs([&] {
                    const cv::Mat bgr = QImageToMat(scene.image);
                    found = c.baseline(bgr, request, out);
                }));
                if (found)
                    base.error.push_back(c.error(*bar, side, out));
                else
                    ++base.missed;
            }
            std::printf("  %s\n", c.name);
            ours.print("ours");
            base.print("baseline");
        }
    }
    return 0;
}
