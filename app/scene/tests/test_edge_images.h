// Synthetic test images for the edge-detector tests: straight edges, bars,
// polygons, ellipses, discs and coloured stripes at sub-pixel positions, any angle and
// contrast, with optional blur and noise, so that a found edge can be
// measured against its true position; and the message collector the tests
// share. Pixel (x, y) covers the square [x - 0.5, x + 0.5] × [y - 0.5, y + 0.5]:
// its centre has integer coordinates, the pixel indices in which the
// detector's searches work (Look::viewPixels selects [x, x + 1) × [y, y + 1),
// the view's coordinates, in which EdgeDetector::detect takes and gives
// points).
#pragma once

#include <QImage>
#include <QMetaType>
#include <QPointF>
#include <QStringList>
#include <QPair>
#include <QVector>
#include <QtGlobal>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_drawing.hpp>

#include <cmath>
#include <functional>
#include <vector>

namespace edgetest {

constexpr double kPi = 3.14159265358979323846;

// The line through `point` with direction angle `degrees` (x right, y down).
struct TrueLine
{
    QPointF point;
    double degrees = 0.0;

    QPointF direction() const
    {
        const double r = degrees * kPi / 180.0;
        return QPointF(std::cos(r), std::sin(r));
    }
    // Signed distance of p (positive on the left of the direction).
    double signedDistance(const QPointF &p) const
    {
        const QPointF d = direction();
        const QPointF v = p - point;
        return d.x() * v.y() - d.y() * v.x();
    }
    double distance(const QPointF &p) const { return std::fabs(signedDistance(p)); }
    QPointF at(double t) const { return point + direction() * t; }
};

// Unit normal of the line, pointing to its positive (bright) side.
inline QPointF normalOf(const TrueLine &t)
{
    return QPointF(-t.direction().y(), t.direction().x());
}

struct Look
{
    int low = 60;          // grey level on the negative side
    int high = 190;        // grey level on the positive side
    double blurSigma = 0;  // Gaussian blur applied after rendering
    double noiseSigma = 0; // Gaussian noise (grey levels), fixed seed
    bool viewPixels = false; // pixel (x, y) covers [x, x + 1) × [y, y + 1)
};

// Renders inside(p) ∈ [0, 1] coverage with 8 × 8 samples a pixel.
inline cv::Mat render(int width, int height, const std::function<bool(const QPointF &)> &inside, const Look &look)
{
    cv::Mat grey(height, width, CV_64F);
    constexpr int kSub = 8;
    const double start = look.viewPixels ? 0.0 : -0.5;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                    hits += inside(QPointF(x + start + (sx + 0.5) / kSub, y + start + (sy + 0.5) / kSub)) ? 1 : 0;
            grey.at<double>(y, x) = look.low + (look.high - look.low) * double(hits) / (kSub * kSub);
        }
    }
    if (look.blurSigma > 0)
        cv::GaussianBlur(grey, grey, cv::Size(0, 0), look.blurSigma);
    if (look.noiseSigma > 0) {
        cv::Mat noise(grey.size(), CV_64F);
        cv::RNG rng(12345);
        rng.fill(noise, cv::RNG::NORMAL, 0.0, look.noiseSigma);
        grey += noise;
    }
    cv::Mat grey8, bgr;
    grey.convertTo(grey8, CV_8U);
    cv::cvtColor(grey8, bgr, cv::COLOR_GRAY2BGR);
    return bgr;
}

// A half plane: the positive side of `line` is bright.
inline cv::Mat edgeImage(int width, int height, const TrueLine &line, const Look &look = Look())
{
    return render(width, height, [&line](const QPointF &p) { return line.signedDistance(p) > 0; }, look);
}

// A bar of the given half-width around `line` (two parallel edges).
inline cv::Mat barImage(int width, int height, const TrueLine &line, double halfWidth, const Look &look = Look())
{
    return render(width, height, [&](const QPointF &p) { return line.distance(p) < halfWidth; }, look);
}

// Whether p lies inside the convex polygon (corners in order, either
// orientation).
inline bool insideConvex(const QVector<QPointF> &corners, const QPointF &p)
{
    int sign = 0;
    for (int i = 0; i < corners.size(); ++i) {
        const QPointF a = corners[i], b = corners[(i + 1) % corners.size()];
        const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

// A filled convex polygon.
inline cv::Mat polygonImage(int width, int height, const QVector<QPointF> &corners, const Look &look = Look())
{
    return render(width, height, [&corners](const QPointF &p) { return insideConvex(corners, p); }, look);
}

// A filled convex quadrilateral (corners in order).
inline cv::Mat quadImage(int width, int height, const QPointF corners[4], const Look &look = Look())
{
    return polygonImage(width, height, {corners[0], corners[1], corners[2], corners[3]}, look);
}

// The unit vector at `degrees` from the x axis.
inline QPointF unit(double degrees)
{
    return QPointF(std::cos(degrees * kPi / 180.0), std::sin(degrees * kPi / 180.0));
}

struct TrueEllipse
{
    QPointF centre;
    double a = 0.0;       // semi-axis along the angle
    double b = 0.0;       // the other semi-axis
    double degrees = 0.0; // direction of the a axis (x right, y down)

    QPointF local(const QPointF &p) const
    {
        const double t = degrees * kPi / 180.0;
        const QPointF d = p - centre;
        return QPointF(d.x() * std::cos(t) + d.y() * std::sin(t), -d.x() * std::sin(t) + d.y() * std::cos(t));
    }
    bool inside(const QPointF &p) const
    {
        const QPointF q = local(p);
        return q.x() * q.x() / (a * a) + q.y() * q.y() / (b * b) < 1.0;
    }
    QPointF at(double tDeg) const
    {
        const double t = tDeg * kPi / 180.0, th = degrees * kPi / 180.0;
        const double x = a * std::cos(t), y = b * std::sin(t);
        return centre + QPointF(x * std::cos(th) - y * std::sin(th), x * std::sin(th) + y * std::cos(th));
    }
    // Distance of p from the outline, by dense sampling (0.05° steps).
    double distance(const QPointF &p) const
    {
        double best = 1e9;
        for (int i = 0; i < 7200; ++i) {
            const QPointF q = at(i * 0.05);
            best = std::min(best, std::hypot(q.x() - p.x(), q.y() - p.y()));
        }
        return best;
    }
};

inline cv::Mat ellipseImage(int w, int h, const std::vector<TrueEllipse> &shapes, const Look &look = Look())
{
    return render(w, h,
                  [&shapes](const QPointF &p) {
                      for (const TrueEllipse &e : shapes)
                          if (e.inside(p))
                              return true;
                      return false;
                  },
                  look);
}

// Angle difference modulo 180°, in degrees.
inline double angleDiff(double x, double y)
{
    double d = std::fmod(std::fabs(x - y), 180.0);
    return std::min(d, 180.0 - d);
}

// A disc of grey `inside` on `outside`, in the circle search's pixel
// convention (pixel (i, j) covers [i, i + 1) × [j, j + 1)).
inline cv::Mat discImage(cv::Size size, double cx, double cy, double r, int inside, int outside,
                         double blurSigma = 0.0, double noiseSigma = 0.0, bool viewPixels = false)
{
    Look look{outside, inside, blurSigma, noiseSigma, viewPixels};
    return render(size.width, size.height,
                  [&](const QPointF &p) { return std::hypot(p.x() - cx, p.y() - cy) < r; }, look);
}

// Parallel stripes: the points whose coordinate t = (p − origin)·n along
// the normal n (at `degrees`) lies in one of the intervals. An interval's
// ends are the true edges.
struct Stripes
{
    QPointF origin;
    double degrees = 0.0;
    QVector<QPair<double, double>> intervals;
    cv::Scalar colour;

    double t(const QPointF &p) const { return QPointF::dotProduct(p - origin, unit(degrees)); }
    bool inside(const QPointF &p) const
    {
        const double v = t(p);
        for (const auto &i : intervals)
            if (v >= i.first && v < i.second)
                return true;
        return false;
    }
    QVector<double> edges() const
    {
        QVector<double> e;
        for (const auto &i : intervals)
            e << i.first << i.second;
        return e;
    }
};

// Stripe sets over a background, 8 × 8 samples a pixel, then blur and noise.
inline cv::Mat stripeImage(int width, int height, const cv::Scalar &background, const QVector<Stripes> &sets,
                    double blurSigma = 0.0, double noiseSigma = 0.0, bool viewPixels = false)
{
    cv::Mat image(height, width, CV_64FC3);
    const double start = viewPixels ? 0.0 : -0.5;
    constexpr int kSub = 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            cv::Scalar sum;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const QPointF p(x + start + (sx + 0.5) / kSub, y + start + (sy + 0.5) / kSub);
                    cv::Scalar c = background;
                    for (const Stripes &s : sets)
                        if (s.inside(p)) {
                            c = s.colour;
                            break;
                        }
                    sum += c;
                }
            }
            const cv::Scalar mean = sum * (1.0 / (kSub * kSub));
            image.at<cv::Vec3d>(y, x) = cv::Vec3d(mean[0], mean[1], mean[2]);
        }
    }
    if (blurSigma > 0)
        cv::GaussianBlur(image, image, cv::Size(0, 0), blurSigma);
    if (noiseSigma > 0) {
        cv::Mat noise(image.size(), CV_64FC3);
        cv::RNG rng(4321);
        rng.fill(noise, cv::RNG::NORMAL, 0.0, noiseSigma);
        image += noise;
    }
    cv::Mat out;
    image.convertTo(out, CV_8UC3);
    return out;
}

inline QImage toQImage(const cv::Mat &bgr)
{
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

inline cv::Mat uniformImage(int width, int height, int grey = 128)
{
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(grey, grey, grey));
}

// Edge drawing with the given operator value and thresholds: its edge
// image and lines, to compare operator values.
struct EdgeDrawingRun
{
    cv::Mat edges;
    std::vector<cv::Vec4f> lines;
};
inline EdgeDrawingRun runEdgeDrawing(const cv::Mat &grey, int op, int gradient, int anchor, int minPath, int minLine)
{
    cv::Ptr<cv::ximgproc::EdgeDrawing> ed = cv::ximgproc::createEdgeDrawing();
    ed->params.EdgeDetectionOperator = op;
    ed->params.GradientThresholdValue = gradient;
    ed->params.AnchorThresholdValue = anchor;
    ed->params.MinPathLength = minPath;
    ed->params.MinLineLength = minLine;
    ed->detectEdges(grey);
    EdgeDrawingRun run;
    ed->getEdgeImage(run.edges);
    ed->detectLines(run.lines);
    return run;
}

// Warnings and messages seen since the last clear(); install with
// qInstallMessageHandler(edgetest::collectMessages) to keep test output quiet.
inline QStringList &messages()
{
    static QStringList list;
    return list;
}
inline QStringList &warnings()
{
    static QStringList list;
    return list;
}
inline void collectMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    messages() << text;
    if (type == QtWarningMsg)
        warnings() << text;
}
// Empties both lists and collects from now on (each test's init()).
inline void startCollecting()
{
    messages().clear();
    warnings().clear();
    qInstallMessageHandler(collectMessages);
}

} // namespace edgetest

Q_DECLARE_METATYPE(edgetest::TrueLine)
Q_DECLARE_METATYPE(edgetest::Look)
Q_DECLARE_METATYPE(edgetest::TrueEllipse)
Q_DECLARE_METATYPE(edgetest::Stripes)
