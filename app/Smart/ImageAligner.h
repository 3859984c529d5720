// Registration of focus-series pictures: coarse-to-fine inverse-compositional
// Gauss-Newton fits of a translation and optionally a uniform scale,
// x' = (1 + s) x + tx, y' = (1 + s) y + ty, on grey pyramids. ImageAligner
// serves the static series (full resolution, small iteration budget);
// estimateLiveTransform serves live frames (shrunk, 5 iterations per level).
// After convergence moving(A x + t) ~ template(x) on the central region.
#pragma once

#include <opencv2/core.hpp>

class ImageAligner
{
public:
    enum Mode : int { None = 0, Shift = 1, ShiftScale = 2 };

    ImageAligner(int maxIterations, double epsilon) : maxIterations(maxIterations), epsilon(epsilon) {}

    // p = (tx, ty, s) in and out, in full-resolution pixels; returns 0.
    // Both pictures 8-bit, BGR or grey, of one size.
    int align(const cv::Mat &templ, const cv::Mat &moving, cv::Vec3f &p, int levels, int mode);
    // One pyramid level of 8-bit grey pictures; return the iterations used.
    int alignShift(const cv::Mat &templ, const cv::Mat &moving, cv::Vec3f &p) const;
    int alignShiftScale(const cv::Mat &templ, const cv::Mat &moving, cv::Vec3f &p) const;

    // The picture resampled at A x + t, bicubic, 0 outside.
    static cv::Mat warp(const cv::Mat &picture, const cv::Matx22f &a, const cv::Vec2f &t);
    // Horizontal and vertical central differences, float; the picture may be
    // a view whose surroundings then serve as neighbours.
    static void gradients(const cv::Mat &picture, cv::Mat &gx, cv::Mat &gy);
    static void coordinateGrids(const cv::Size &size, cv::Mat &x, cv::Mat &y);
    // W - T as float where W is not 0, else 0.
    static cv::Mat errorImage(const cv::Mat &warped, const cv::Mat &templ);
    // The central region leaving `margin` of each side's length on both sides.
    static cv::Rect centralRegion(const cv::Size &size, double margin);

    // Iteration budget of the next level; halves (down to 1) after each level.
    int maxIterations;
    double epsilon;
};

// Live alignment of a new frame (template) to the previous one (moving), both
// 8-bit BGR; the fit runs on copies shrunk by `factor`. Result
// [1+s 0 tx; 0 1+s ty] in full-resolution pixels.
cv::Matx23f estimateLiveTransform(const cv::Mat &frame, const cv::Mat &previous, int levels, double factor);
// One live pyramid level: 15 % margin, bilinear resampling, masked error.
int alignLiveLevel(const cv::Mat &templ, const cv::Mat &moving, cv::Vec3f &p, int iterations, double threshold);
// ImageAligner::warp with bilinear interpolation.
cv::Mat warpLinear(const cv::Mat &picture, const cv::Matx22f &a, const cv::Vec2f &t);
