// Edge-snapping benchmark: synthetic 1920x1080 and 3840x2160 images holding
// dark bars at known sub-pixel positions and angles (slight blur and noise),
// and images of discs, ellipses and rectangles (upright and rotated) for the
// round and rectangular kinds.
// For each snapping kind and mode the detector is run through
// EdgeDetector::detect on the QImage, as the view runs it (the image
// conversion included), and the same task is done beside it by a plain
// OpenCV baseline on the same image: QImage conversion, Canny and
// HoughLinesP on the same region, then the nearest (or longest) line; for
// circles and arcs HoughCircles, for ellipses Canny, findContours and
// fitEllipse, for rectangles Canny and HoughLinesP with the lines' crossings
// as corners. Both
// print the median and worst time per snap and the mean and worst distance
// of the result points from the true edge. The truths are in the view's
// coordinates, in which pixel i covers [i, i + 1) (each pixel is rendered
// at its centre i + 0.5); the baseline works on pixel indices and gets the
// same half-pixel conversion as the detector. Target: under 33 ms per snap at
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
#include "frame/MatConversions.h"
#include "frame/PixelGrid.h"
#include "frame/VideoFrameConversions.h"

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

// Blur 0.8 and noise 3 on a rendered grey image, as a QImage of the
// view's format.
QImage finishImage(cv::Mat &grey)
{
    cv::GaussianBlur(grey, grey, cv::Size(0, 0), 0.8);
    cv::Mat noise(grey.size(), CV_32F);
    cv::RNG(7).fill(noise, cv::RNG::NORMAL, 0.0, 3.0);
    grey += noise;
    cv::Mat grey8, rgba;
    grey.convertTo(grey8, CV_8U);
    cv::cvtColor(grey8, rgba, cv::COLOR_GRAY2BGRA);
    return QImage(rgba.data, rgba.cols, rgba.rows, int(rgba.step), QImage::Format_RGB32).copy();
}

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
                    const QPointF v = QPointF(x + 0.5, y + 0.5) - bar.centre;
                    const double across = std::fabs(QPointF::dotProduct(v, n));
                    const double along = std::fabs(QPointF::dotProduct(v, bar.d));
                    const double inside = std::clamp(0.5 + (bar.halfWidth - across), 0.0, 1.0)
                        * std::clamp(0.5 + (bar.halfLength - along), 0.0, 1.0);
                    row[x] = float(190 - 130 * inside);
                }
            }
        }
    }
    scene.image = finishImage(grey);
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

// ---- discs, ellipses and rectangles ----

// A shape of the second scene: kind 0 disc (a = b = radius), 1 ellipse,
// 2 upright rectangle, 3 rotated rectangle (a, b half sides); angle in
// radians.
struct Shape
{
    int kind = 0;
    QPointF c;
    double a = 0, b = 0, angle = 0;

    QPointF local(const QPointF &p) const
    {
        const QPointF v = p - c;
        return QPointF(v.x() * std::cos(angle) + v.y() * std::sin(angle), -v.x() * std::sin(angle) + v.y() * std::cos(angle));
    }
    QPointF world(const QPointF &q) const
    {
        return c + QPointF(q.x() * std::cos(angle) - q.y() * std::sin(angle), q.x() * std::sin(angle) + q.y() * std::cos(angle));
    }
    // Signed distance from the outline, positive outside (for the ellipse
    // the first-order estimate f / |grad f|, exact enough near the outline).
    double signedDistance(const QPointF &p) const
    {
        const QPointF q = local(p);
        if (kind <= 1) {
            const double f = q.x() * q.x() / (a * a) + q.y() * q.y() / (b * b) - 1.0;
            const double gx = 2 * q.x() / (a * a), gy = 2 * q.y() / (b * b);
            const double g = std::hypot(gx, gy);
            return g > 0 ? f / g : -a;
        }
        return std::max(std::fabs(q.x()) - a, std::fabs(q.y()) - b);
    }
    QPointF onOutline(double t) const { return world(QPointF(a * std::cos(t), b * std::sin(t))); }
    QVector<QPointF> corners() const
    {
        return {world(QPointF(-a, -b)), world(QPointF(a, -b)), world(QPointF(a, b)), world(QPointF(-a, b))};
    }
    // Distance of p from the outline: exact for discs and rectangles, by
    // dense sampling for ellipses.
    double outlineDistance(const QPointF &p) const
    {
        if (kind == 0)
            return std::fabs(std::hypot(p.x() - c.x(), p.y() - c.y()) - a);
        double best = 1e9;
        for (int i = 0; i < 1440; ++i) {
            const QPointF o = onOutline(i * 2 * kPi / 1440);
            best = std::min(best, std::hypot(o.x() - p.x(), o.y() - p.y()));
        }
        return best;
    }
};

struct ShapeScene
{
    QImage image;
    std::vector<Shape> shapes;
};

// One shape a 480 x 360 cell, kinds in turn, sub-pixel centres, random
// sizes and angles; coverage by the signed-distance ramp, then blur 0.8 and
// noise 3 as for the bars.
ShapeScene makeShapeScene(int width, int height, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    ShapeScene scene;
    cv::Mat grey(height, width, CV_32F, cv::Scalar(60));
    const int cellW = 480, cellH = 360;
    int n = 0;
    for (int cy = 0; cy + cellH <= height; cy += cellH) {
        for (int cx = 0; cx + cellW <= width; cx += cellW, ++n) {
            Shape s;
            s.kind = n % 4;
            s.c = QPointF(cx + cellW / 2.0 + unit(rng), cy + cellH / 2.0 + unit(rng));
            if (s.kind == 0) {
                s.a = s.b = 60 + 60 * unit(rng);
            } else if (s.kind == 1) {
                s.a = 100 + 40 * unit(rng);
                s.b = 55 + 30 * unit(rng);
                s.angle = unit(rng) * kPi;
            } else {
                s.a = 90 + 50 * unit(rng);
                s.b = 60 + 40 * unit(rng);
                s.angle = s.kind == 3 ? (unit(rng) - 0.5) * 0.7 : 0.0;
            }
            scene.shapes.push_back(s);
            for (int y = cy; y < cy + cellH; ++y) {
                float *row = grey.ptr<float>(y);
                for (int x = cx; x < cx + cellW; ++x) {
                    const double inside = std::clamp(0.5 - s.signedDistance(QPointF(x + 0.5, y + 0.5)), 0.0, 1.0);
                    row[x] = float(60 + 130 * inside);
                }
            }
        }
    }
    scene.image = finishImage(grey);
    return scene;
}

struct ShapeCase
{
    const char *name;
    int shapeKind; // the kind of shape the case runs on
    std::function<EdgeDetectInfo(const Shape &, std::mt19937 &)> makeRequest;
    std::function<bool(const cv::Mat &, const EdgeDetectInfo &, QVector<QPointF> &)> baseline;
    // Error of result points against the shape (worst point).
    std::function<double(const Shape &, const QVector<QPointF> &)> error;
};

cv::Rect pointsBox(const QVector<QPointF> &points, int margin, const cv::Mat &image)
{
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const QPointF &p : points) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    return clampRect(int(x0) - margin, int(y0) - margin, int(x1 - x0) + 2 * margin, int(y1 - y0) + 2 * margin, image);
}

// Baseline circles: HoughCircles on the grey region (median 5 first, as
// its documentation advises), radii within `band` of r, image coordinates.
std::vector<cv::Vec3f> houghCircles(const cv::Mat &bgr, const cv::Rect &region, double r, double band)
{
    cv::Mat grey;
    cv::cvtColor(bgr(region), grey, cv::COLOR_BGR2GRAY);
    cv::medianBlur(grey, grey, 5);
    std::vector<cv::Vec3f> circles;
    cv::HoughCircles(grey, circles, cv::HOUGH_GRADIENT, 1, 20, 100, 30, std::max(1, int(r - band)), int(r + band));
    for (cv::Vec3f &c : circles) {
        c[0] += float(region.x);
        c[1] += float(region.y);
    }
    return circles;
}

QPointF radially(const QPointF &p, const cv::Vec3f &c)
{
    const QPointF centre(c[0], c[1]);
    const QPointF v = p - centre;
    const double d = std::hypot(v.x(), v.y());
    return d > 0 ? centre + v * (c[2] / d) : p;
}

// The baseline's circle for drawn points: the Hough circle nearest the
// circle through them; the points moved radially onto it.
bool baselineCircleFit(const cv::Mat &bgr, const QVector<QPointF> &points, QVector<QPointF> &out)
{
    double cx = 0, cy = 0, r = 0;
    EdgeDetector::circleThroughPoints(points[0], points[1], points[2], cx, cy, r);
    const QVector<QPointF> box{QPointF(cx - r, cy - r), QPointF(cx + r, cy + r)};
    const auto circles = houghCircles(bgr, pointsBox(box, int(kBorder), bgr), r, kBorder);
    const cv::Vec3f *best = nullptr;
    double bestD = 1e9;
    for (const cv::Vec3f &c : circles) {
        const double d = std::hypot(c[0] - cx, c[1] - cy) + std::fabs(c[2] - r);
        if (d < bestD) {
            bestD = d;
            best = &c;
        }
    }
    out = points;
    if (!best)
        return false;
    for (QPointF &p : out)
        p = radially(p, *best);
    return true;
}

// Baseline ellipses: Canny, external contours and fitEllipse of each
// contour of at least 20 points, in image coordinates.
std::vector<cv::RotatedRect> contourEllipses(const cv::Mat &bgr, const cv::Rect &region)
{
    cv::Mat grey, edges;
    cv::cvtColor(bgr(region), grey, cv::COLOR_BGR2GRAY);
    cv::Canny(grey, edges, 50, 150);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    std::vector<cv::RotatedRect> ellipses;
    for (const auto &c : contours)
        if (c.size() >= 20) {
            cv::RotatedRect e = cv::fitEllipse(c);
            e.center += cv::Point2f(float(region.x), float(region.y));
            ellipses.push_back(e);
        }
    return ellipses;
}

// Crossing of the lines through two segments; false for parallel ones.
bool segmentCrossing(const Segment &l1, const Segment &l2, QPointF &crossing)
{
    const double a1 = l1[3] - l1[1], b1 = l1[0] - l1[2], c1 = a1 * l1[0] + b1 * l1[1];
    const double a2 = l2[3] - l2[1], b2 = l2[0] - l2[2], c2 = a2 * l2[0] + b2 * l2[1];
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < 1e-9)
        return false;
    crossing = QPointF((b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det);
    return true;
}

// Baseline rectangle corners: for each side between consecutive corners
// the nearest Hough line of its direction, corners where neighbouring
// lines cross.
bool baselineCorners(const cv::Mat &bgr, const QVector<QPointF> &corners, QVector<QPointF> &out)
{
    const auto lines = houghSegments(bgr, pointsBox(corners, int(kBorder), bgr));
    std::vector<const Segment *> sides;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = corners[i], b = corners[(i + 1) % 4];
        const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
        sides.push_back(nearest(lines, (a + b) / 2.0, kBorder, &d));
        if (!sides.back())
            return false;
    }
    out.clear();
    for (int i = 0; i < 4; ++i) {
        QPointF corner;
        if (!segmentCrossing(*sides[std::size_t((i + 3) % 4)], *sides[std::size_t(i)], corner))
            return false;
        out << corner;
    }
    return true;
}

double worstOutline(const Shape &s, const QVector<QPointF> &points)
{
    double w = 0;
    for (const QPointF &p : points)
        w = std::max(w, s.outlineDistance(p));
    return points.isEmpty() ? 1e9 : w;
}

double worstCorner(const Shape &s, const QVector<QPointF> &points)
{
    const QVector<QPointF> truth = s.corners();
    double w = 0;
    for (const QPointF &p : points) {
        double best = 1e9;
        for (const QPointF &t : truth)
            best = std::min(best, std::hypot(t.x() - p.x(), t.y() - p.y()));
        w = std::max(w, best);
    }
    return points.isEmpty() ? 1e9 : w;
}

EdgeDetectInfo shapeRequest(EdgeDetectMode mode, int type, const QVector<QPointF> &points)
{
    EdgeDetectInfo info;
    info.mode = mode;
    info.shapeType = type;
    info.fullPoint = mode == SnapShape;
    info.points = points;
    return info;
}

// Clicks off the truth by up to `off` pixels in each direction.
QPointF jitter(const QPointF &p, double off, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> d(-off, off);
    return p + QPointF(d(rng), d(rng));
}

// Three clicks on the outline from a random start, `step` radians apart,
// each up to `off` pixels off.
EdgeDetectInfo circleClicks(const Shape &s, int type, double step, double off, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> t(0, 2 * kPi);
    const double t0 = t(rng);
    return shapeRequest(SnapShape, type, {jitter(s.onOutline(t0), off, rng), jitter(s.onOutline(t0 + step), off, rng),
                                          jitter(s.onOutline(t0 + 2 * step), off, rng)});
}

std::vector<ShapeCase> makeShapeCases()
{
    std::vector<ShapeCase> cases;
    const auto circleBaseline = [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
        return baselineCircleFit(bgr, info.points, out);
    };
    cases.push_back(ShapeCase{"mode 2 Cir (three points)", 0,
                              [](const Shape &s, std::mt19937 &rng) { return circleClicks(s, 20, 2.1, 3, rng); },
                              circleBaseline, worstOutline});
    cases.push_back(ShapeCase{"mode 2 Arc (a third of a circle)", 0,
                              [](const Shape &s, std::mt19937 &rng) { return circleClicks(s, 19, 1.05, 2, rng); },
                              circleBaseline, worstOutline});
    cases.push_back(ShapeCase{"mode 3 Cir (found in a rectangle)", 0,
                              [](const Shape &s, std::mt19937 &rng) {
                                  return shapeRequest(RegionShape, 20,
                                                      {jitter(s.c - QPointF(s.a + 15, s.a + 15), 5, rng),
                                                       jitter(s.c + QPointF(s.a + 15, s.a + 15), 5, rng)});
                              },
                              [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
                                  const cv::Rect region = pointsBox(info.points, int(kBorder), bgr);
                                  const double r = std::min(region.width, region.height) / 2.0;
                                  const auto circles = houghCircles(bgr, region, r / 2, r / 2);
                                  out.clear();
                                  if (circles.empty())
                                      return false;
                                  const cv::Vec3f &c = circles.front(); // the strongest
                                  out << QPointF(c[0] - c[2], c[1]) << QPointF(c[0] + c[2], c[1])
                                      << QPointF(c[0], c[1] + c[2]);
                                  return true;
                              },
                              worstOutline});
    cases.push_back(ShapeCase{"mode 2 FivePointEllipse", 1,
                              [](const Shape &s, std::mt19937 &rng) {
                                  QVector<QPointF> p;
                                  for (int i = 0; i < 5; ++i)
                                      p << jitter(s.onOutline(i * 1.2566), 2, rng);
                                  return shapeRequest(SnapShape, 25, p);
                              },
                              [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
                                  std::vector<cv::Point2f> pts;
                                  for (const QPointF &p : info.points)
                                      pts.emplace_back(float(p.x()), float(p.y()));
                                  const cv::RotatedRect drawn = cv::fitEllipseDirect(pts);
                                  const cv::Rect box = clampRect(drawn.boundingRect().x - int(kBorder),
                                                                 drawn.boundingRect().y - int(kBorder),
                                                                 drawn.boundingRect().width + 2 * int(kBorder),
                                                                 drawn.boundingRect().height + 2 * int(kBorder), bgr);
                                  const auto ellipses = contourEllipses(bgr, box);
                                  const cv::RotatedRect *best = nullptr;
                                  double bestD = 1e9;
                                  for (const cv::RotatedRect &e : ellipses) {
                                      const double d = std::hypot(e.center.x - drawn.center.x, e.center.y - drawn.center.y);
                                      if (d < bestD) {
                                          bestD = d;
                                          best = &e;
                                      }
                                  }
                                  out = info.points;
                                  if (!best)
                                      return false;
                                  for (QPointF &p : out)
                                      p = EdgeDetector::projectOntoEllipse(p, *best);
                                  return true;
                              },
                              worstOutline});
    cases.push_back(ShapeCase{"mode 3 FivePointEllipse (found in a rectangle)", 1,
                              [](const Shape &s, std::mt19937 &rng) {
                                  const double r = s.a + 15;
                                  return shapeRequest(RegionShape, 25, {jitter(s.c - QPointF(r, r), 5, rng),
                                                                        jitter(s.c + QPointF(r, r), 5, rng)});
                              },
                              [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
                                  const auto ellipses = contourEllipses(bgr, pointsBox(info.points, int(kBorder), bgr));
                                  out.clear();
                                  const cv::RotatedRect *best = nullptr;
                                  for (const cv::RotatedRect &e : ellipses)
                                      if (!best || e.size.area() > best->size.area())
                                          best = &e;
                                  if (!best)
                                      return false;
                                  const double th = best->angle * kPi / 180;
                                  for (int i = 0; i < 5; ++i) {
                                      const double t = i * 65 * kPi / 180;
                                      const double x = best->size.width / 2 * std::cos(t), y = best->size.height / 2 * std::sin(t);
                                      out << QPointF(best->center.x + x * std::cos(th) - y * std::sin(th),
                                                     best->center.y + x * std::sin(th) + y * std::cos(th));
                                  }
                                  return true;
                              },
                              worstOutline});
    cases.push_back(ShapeCase{"mode 2 Rect (upright, two corners)", 2,
                              [](const Shape &s, std::mt19937 &rng) {
                                  const QVector<QPointF> c = s.corners();
                                  return shapeRequest(SnapShape, 17, {jitter(c[0], 3, rng), jitter(c[2], 3, rng)});
                              },
                              [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
                                  const QPointF a = info.points[0], b = info.points[1];
                                  QVector<QPointF> all;
                                  const bool ok = baselineCorners(bgr, {a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y())}, all);
                                  out = ok ? QVector<QPointF>{all[0], all[2]} : info.points;
                                  return ok;
                              },
                              worstCorner});
    cases.push_back(ShapeCase{"mode 2 ThreePointRect (rotated)", 3,
                              [](const Shape &s, std::mt19937 &rng) {
                                  const QVector<QPointF> c = s.corners();
                                  return shapeRequest(SnapShape, 18, {jitter(c[0], 3, rng), jitter(c[1], 3, rng),
                                                                      jitter(c[2], 3, rng)});
                              },
                              [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
                                  const QVector<QPointF> &p = info.points;
                                  QVector<QPointF> all;
                                  const bool ok = baselineCorners(bgr, {p[0], p[1], p[2], p[0] + p[2] - p[1]}, all);
                                  out = ok ? all.mid(0, 3) : p;
                                  return ok;
                              },
                              worstCorner});
    cases.push_back(ShapeCase{"mode 3 ThreePointRect (found in a rectangle)", 3,
                              [](const Shape &s, std::mt19937 &rng) {
                                  const double r = std::hypot(s.a, s.b) + 15;
                                  return shapeRequest(RegionShape, 18, {jitter(s.c - QPointF(r, r), 5, rng),
                                                                        jitter(s.c + QPointF(r, r), 5, rng)});
                              },
                              [](const cv::Mat &bgr, const EdgeDetectInfo &info, QVector<QPointF> &out) {
                                  // The longest line, the longest one parallel to it at least 20 px away
                                  // and the two longest across them, crossed.
                                  const auto lines = houghSegments(bgr, pointsBox(info.points, int(kBorder), bgr));
                                  auto length = [](const Segment &l) { return std::hypot(l[2] - l[0], l[3] - l[1]); };
                                  auto dir = [&](const Segment &l) {
                                      return QPointF(l[2] - l[0], l[3] - l[1]) / std::max(1e-9, length(l));
                                  };
                                  std::vector<Segment> sorted(lines.begin(), lines.end());
                                  std::sort(sorted.begin(), sorted.end(),
                                            [&](const Segment &x, const Segment &y) { return length(x) > length(y); });
                                  out.clear();
                                  if (sorted.empty())
                                      return false;
                                  const Segment &first = sorted.front();
                                  const QPointF d = dir(first);
                                  const Segment *second = nullptr, *across[2] = {nullptr, nullptr};
                                  for (const Segment &l : sorted) {
                                      const double c = std::fabs(QPointF::dotProduct(dir(l), d));
                                      if (c > std::cos(10 * kPi / 180) && !second
                                          && segDistance(first, QPointF(l[0], l[1])) > 20)
                                          second = &l;
                                      else if (c < std::cos(80 * kPi / 180)) {
                                          if (!across[0])
                                              across[0] = &l;
                                          else if (!across[1] && segDistance(*across[0], QPointF(l[0], l[1])) > 20)
                                              across[1] = &l;
                                      }
                                  }
                                  if (!second || !across[0] || !across[1])
                                      return false;
                                  const Segment *sides[4] = {&first, across[0], second, across[1]};
                                  for (int i = 0; i < 3; ++i) {
                                      QPointF corner;
                                      if (!segmentCrossing(*sides[i], *sides[i + 1], corner))
                                          return false;
                                      out << corner;
                                  }
                                  return true;
                              },
                              worstCorner});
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

// One snap of a case: its request, and the error of result points against
// its target (ours after `measured`, the baseline's as they come).
struct Snap
{
    EdgeDetectInfo request;
    std::function<QVector<QPointF>(const EdgeDetectInfo &)> measured;
    std::function<double(const QVector<QPointF> &)> error;
};
using Baseline = std::function<bool(const cv::Mat &, const EdgeDetectInfo &, QVector<QPointF> &)>;

// Runs one case: an unmeasured snap of each first (first-call set-up
// costs), then `snaps` snaps drawn by `next` from a fresh generator, ours
// through detect and the baseline on the same request, both timed with the
// QImage conversion; prints both.
void runCase(const char *name, const QImage &image, int snaps, const Baseline &baseline,
             const std::function<Snap(std::mt19937 &)> &next)
{
    Stats ours, base;
    // The baseline in the view's coordinates, as the detector answers.
    const auto inView = [&baseline](const cv::Mat &bgr, const EdgeDetectInfo &request, QVector<QPointF> &out) {
        EdgeDetectInfo indexed = request;
        indexed.points = PixelGrid::toIndex(request.points);
        indexed.lastPoint = PixelGrid::toIndex(request.lastPoint);
        const bool found = baseline(bgr, indexed, out);
        out = PixelGrid::toView(out);
        return found;
    };
    EdgeDetector detector;
    detector.setBorder(kBorder, kBorder);
    {
        std::mt19937 warm(1);
        const Snap snap = next(warm);
        EdgeDetectInfo result;
        QVector<QPointF> out;
        detector.detect(result, image, snap.request, 1.0);
        inView(QImageToMat(image), snap.request, out);
    }
    std::mt19937 pick(99);
    for (int i = 0; i < snaps; ++i) {
        const Snap snap = next(pick);
        EdgeDetectInfo result;
        ours.ms.push_back(elapsedMs([&] { detector.detect(result, image, snap.request, 1.0); }));
        if (changed(snap.request, result))
            ours.error.push_back(snap.error(snap.measured(result)));
        else
            ++ours.missed;

        QVector<QPointF> out;
        bool found = false;
        base.ms.push_back(elapsedMs([&] {
            const cv::Mat bgr = QImageToMat(image);
            found = inView(bgr, snap.request, out);
        }));
        if (found)
            base.error.push_back(snap.error(out));
        else
            ++base.missed;
    }
    std::printf("  %s\n", name);
    ours.print("ours");
    base.print("baseline");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The detector's debug trace would flood the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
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
            runCase(c.name, scene.image, snaps, c.baseline, [&](std::mt19937 &pick) {
                const Bar *bar = nullptr;
                do {
                    bar = &scene.bars[std::size_t(pick() % scene.bars.size())];
                } while (c.steepOnly && std::fabs(bar->d.y()) < std::sin(30 * kPi / 180));
                const int side = int(pick() % 2);
                return Snap{c.makeRequest(*bar, side, pick), c.measured,
                            [&c, bar, side](const QVector<QPointF> &points) { return c.error(*bar, side, points); }};
            });
        }
        std::mt19937 shapeRng(2025);
        const ShapeScene shapes = makeShapeScene(size[0], size[1], shapeRng);
        std::printf("\n%dx%d, %zu discs, ellipses and rectangles, %d snaps per case\n", size[0], size[1],
                    shapes.shapes.size(), snaps);
        for (const ShapeCase &c : makeShapeCases()) {
            std::vector<const Shape *> targets;
            for (const Shape &shape : shapes.shapes)
                if (shape.kind == c.shapeKind)
                    targets.push_back(&shape);
            runCase(c.name, shapes.image, snaps, c.baseline, [&](std::mt19937 &pick) {
                const Shape *shape = targets[std::size_t(pick() % targets.size())];
                return Snap{c.makeRequest(*shape, pick), [](const EdgeDetectInfo &r) { return r.points; },
                            [&c, shape](const QVector<QPointF> &points) { return c.error(*shape, points); }};
            });
        }
    }
    return 0;
}
