// Synthetic test images for the edge-detector tests: straight edges and
// bars at sub-pixel positions, any angle and contrast, with optional blur and
// noise, so that a found edge can be measured against its true position.
// Pixel (x, y) covers the square [x - 0.5, x + 0.5] × [y - 0.5, y + 0.5]:
// its centre has integer coordinates, as the detector's coordinates do.
#pragma once

#include <QPointF>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <functional>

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

struct Look
{
    int low = 60;          // grey level on the negative side
    int high = 190;        // grey level on the positive side
    double blurSigma = 0;  // Gaussian blur applied after rendering
    double noiseSigma = 0; // Gaussian noise (grey levels), fixed seed
};

// Renders inside(p) ∈ [0, 1] coverage with 8 × 8 samples a pixel.
inline cv::Mat render(int width, int height, const std::function<bool(const QPointF &)> &inside, const Look &look)
{
    cv::Mat grey(height, width, CV_64F);
    constexpr int kSub = 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                    hits += inside(QPointF(x - 0.5 + (sx + 0.5) / kSub, y - 0.5 + (sy + 0.5) / kSub)) ? 1 : 0;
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

// A filled convex quadrilateral (corners in order).
inline cv::Mat quadImage(int width, int height, const QPointF corners[4], const Look &look = Look())
{
    return render(width, height,
                  [corners](const QPointF &p) {
                      int sign = 0;
                      for (int i = 0; i < 4; ++i) {
                          const QPointF a = corners[i], b = corners[(i + 1) % 4];
                          const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
                          const int s = cross > 0 ? 1 : -1;
                          if (sign == 0)
                              sign = s;
                          else if (s != sign)
                              return false;
                      }
                      return true;
                  },
                  look);
}

inline cv::Mat uniformImage(int width, int height, int grey = 128)
{
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(grey, grey, grey));
}

} // namespace edgetest
