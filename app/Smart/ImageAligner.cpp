// Focus-series registration: shift and shift-and-scale fits for the static
// series, and the live variant on shrunk frames.
#include "Smart/ImageAligner.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Singular-matrix guard of the 3x3 normal equations (inverse by cofactors).
cv::Vec3d solve3(const cv::Matx33d &h, const cv::Vec3d &b)
{
    // The cofactors of the first row serve twice: they expand the determinant and form the first
    // column of the inverse.
    const double c00 = h(1, 1) * h(2, 2) - h(1, 2) * h(2, 1);
    const double c01 = h(1, 2) * h(2, 0) - h(1, 0) * h(2, 2);
    const double c02 = h(1, 0) * h(2, 1) - h(1, 1) * h(2, 0);
    const double det = h(0, 0) * c00 + h(0, 1) * c01 + h(0, 2) * c02;
    // An exact zero determinant yields a zero solution instead of a division by zero. In
    // fitShiftScale that is a zero step, which ends the loop there when the threshold is positive.
    if (det == 0.0)
        return cv::Vec3d(0, 0, 0);
    const double c10 = h(0, 2) * h(2, 1) - h(0, 1) * h(2, 2);
    const double c11 = h(0, 0) * h(2, 2) - h(0, 2) * h(2, 0);
    const double c12 = h(0, 1) * h(2, 0) - h(0, 0) * h(2, 1);
    const double c20 = h(0, 1) * h(1, 2) - h(0, 2) * h(1, 1);
    const double c21 = h(0, 2) * h(1, 0) - h(0, 0) * h(1, 2);
    const double c22 = h(0, 0) * h(1, 1) - h(0, 1) * h(1, 0);
    // Inverse = adjugate / det; the adjugate is the transposed cofactor matrix.
    const cv::Matx33d inv(c00, c10, c20, c01, c11, c21, c02, c12, c22);
    return (inv * b) * (1.0 / det);
}

// The picture resampled at A x + t over `region` only (full-picture
// coordinates), the same pixels as warping the whole picture and cutting.
cv::Mat warpRegion(const cv::Mat &picture, const cv::Matx22f &a, const cv::Vec2f &t, const cv::Rect &region,
                   int interpolation)
{
    // The maps hold full-picture coordinates, so output pixel (0, 0) is sampled for x = (region.x,
    // region.y). Filling them from 0 would shift the result by the region's corner.
    cv::Mat mapX(region.size(), CV_32F), mapY(region.size(), CV_32F);
    for (int r = 0; r < region.height; ++r) {
        float *mx = mapX.ptr<float>(r);
        float *my = mapY.ptr<float>(r);
        const float y = float(region.y + r);
        for (int c = 0; c < region.width; ++c) {
            const float x = float(region.x + c);
            mx[c] = a(0, 0) * x + a(0, 1) * y + t[0];
            my[c] = a(1, 0) * x + a(1, 1) * y + t[1];
        }
    }
    cv::Mat out;
    // The source is the whole picture, not its region, so samples that fall outside the region
    // still find real pixels; beyond the picture they read 0.
    cv::remap(picture, out, mapX, mapY, interpolation, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    return out;
}

cv::Mat toGrey(const cv::Mat &picture)
{
    // A one-channel picture comes back as a header on the same pixels, so writing into the result
    // would change the caller's picture.
    if (picture.channels() == 1)
        return picture;
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

// Level 0 shares the pixels of `grey`; further levels halve the size, rounding up (101 becomes
// 51). With `levels` below 1 there is still one entry.
std::vector<cv::Mat> greyPyramid(const cv::Mat &grey, int levels)
{
    std::vector<cv::Mat> pyramid(std::max(levels, 1));
    pyramid[0] = grey;
    for (int i = 1; i < levels; ++i)
        cv::pyrDown(pyramid[i - 1], pyramid[i]);
    return pyramid;
}

// Both callers fill this by position, so the order of the fields must stay in step with their
// braces.
struct ScaleFitOptions
{
    double margin;
    int interpolation;
    // True takes the error from errorImage, which needs 8-bit one-channel input and skips zero
    // pixels. False subtracts everywhere, so zeros sampled from beyond the picture count as
    // differences.
    bool maskError;
    int iterations;
    double threshold;
};

// The shift-and-scale fit shared by the static and the live paths.
int fitShiftScale(const cv::Mat &templ, const cv::Mat &moving, cv::Vec3f &p, const ScaleFitOptions &o)
{
    const cv::Rect region = ImageAligner::centralRegion(templ.size(), o.margin);
    const cv::Mat tRegion = templ(region);
    cv::Mat gx, gy, gridX, gridY;
    ImageAligner::gradients(tRegion, gx, gy);
    ImageAligner::coordinateGrids(region.size(), gridX, gridY);
    const cv::Mat js = gridX.mul(gx) + gridY.mul(gy);

    // Single-precision 1 + 2^-20 keeps the matrix regular on flat pictures.
    const double delta = double(1.0f + 1.0f / 1048576.0f);
    // The matrix depends on the template's gradients alone, so it is built once before the loop;
    // an iteration then costs one warp, three dot products and a small solve.
    cv::Matx33d h;
    h(0, 0) = float(gx.dot(gx) + delta);
    h(0, 1) = h(1, 0) = float(gx.dot(gy));
    h(0, 2) = h(2, 0) = float(gx.dot(js));
    h(1, 1) = float(gy.dot(gy) + delta);
    h(1, 2) = h(2, 1) = float(gy.dot(js));
    h(2, 2) = float(js.dot(js) + delta);

    cv::Matx22f a(1.f + p[2], 0.f, 0.f, 1.f + p[2]);
    cv::Vec2f t(p[0], p[1]);
    cv::Mat tFloat;
    tRegion.convertTo(tFloat, CV_32F);
    int k = 0;
    for (;;) {
        ++k;
        const cv::Mat w = warpRegion(moving, a, t, region, o.interpolation);
        cv::Mat e;
        if (o.maskError) {
            e = ImageAligner::errorImage(w, tRegion);
        } else {
            // Converting before subtracting keeps negative differences: 100 - 120 stays -20, where
            // 8-bit arithmetic would clip it to 0.
            w.convertTo(e, CV_32F);
            e -= tFloat;
        }
        const cv::Vec3d b(e.dot(gx), e.dot(gy), e.dot(js));
        const cv::Vec3d d = solve3(h, b);
        const float sigma = float(1.0 + d[2]);
        const cv::Vec2f dt{float(d[0]), float(d[1])};
        // The step is inverted and composed with the current transform: A((x - dt) / sigma) + t.
        // The shift must be updated first because it needs the old `a`. From scale 1, dt = (2, 0)
        // and sigma = 1.25 lower t[0] by 1.6 and bring the scale to 0.8.
        t -= (a * dt) * (1.f / sigma);
        a = a * (1.f / sigma);
        // The test follows the update, so at least one step is made and the last one counts, even
        // with a budget of 0. The norm mixes pixels of shift with the unitless scale change.
        if (k >= o.iterations || cv::norm(d) < o.threshold)
            break;
    }
    // One entry is enough to read the scale back: `a` starts as a multiple of the identity and is
    // only ever multiplied by numbers.
    p = cv::Vec3f(t[0], t[1], a(0, 0) - 1.f);
    return k;
}

} // namespace

cv::Rect ImageAligner::centralRegion(const cv::Size &size, double margin)
{
    // Margins are cut down to whole pixels: a width of 64 at 0.15 leaves 9 on both sides and 46
    // between them.
    const int mx = int(size.width * margin);
    const int my = int(size.height * margin);
    return cv::Rect(mx, my, size.width - 2 * mx, size.height - 2 * my);
}

cv::Mat ImageAligner::warp(const cv::Mat &picture, const cv::Matx22f &a, const cv::Vec2f &t)
{
    return warpRegion(picture, a, t, cv::Rect(cv::Point(), picture.size()), cv::INTER_CUBIC);
}

cv::Mat warpLinear(const cv::Mat &picture, const cv::Matx22f &a, const cv::Vec2f &t)
{
    return warpRegion(picture, a, t, cv::Rect(cv::Point(), picture.size()), cv::INTER_LINEAR);
}

void ImageAligner::gradients(const cv::Mat &picture, cv::Mat &gx, cv::Mat &gy)
{
    // filter2D correlates without flipping the kernel, so this is half of right minus left:
    // neighbours 10 and 40 give +15.
    const cv::Matx13f kx(-0.5f, 0.f, 0.5f);
    const cv::Matx31f ky(-0.5f, 0.f, 0.5f);
    // Replication applies only at the edge of the underlying picture; for a view inside it,
    // filter2D reads the real pixels around the view.
    cv::filter2D(picture, gx, CV_32F, kx, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    cv::filter2D(picture, gy, CV_32F, ky, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
}

void ImageAligner::coordinateGrids(const cv::Size &size, cv::Mat &x, cv::Mat &y)
{
    x.create(size, CV_32F);
    y.create(size, CV_32F);
    for (int r = 0; r < size.height; ++r) {
        float *px = x.ptr<float>(r);
        float *py = y.ptr<float>(r);
        for (int c = 0; c < size.width; ++c) {
            px[c] = float(c);
            py[c] = float(r);
        }
    }
}

cv::Mat ImageAligner::errorImage(const cv::Mat &warped, const cv::Mat &templ)
{
    // The check stands ahead of the parallel loop, since an exception must not leave an OpenMP
    // region.
    CV_Assert(warped.type() == CV_8UC1 && templ.type() == CV_8UC1 && warped.size() == templ.size());
    cv::Mat e(warped.size(), CV_32F);
#pragma omp parallel for
    for (int r = 0; r < e.rows; ++r) {
        const uchar *w = warped.ptr<uchar>(r);
        const uchar *t = templ.ptr<uchar>(r);
        float *out = e.ptr<float>(r);
        // Zero marks a sample from outside the picture, so a truly black warped pixel is left out
        // too. Warped 120 over template 100 gives 20.
        for (int c = 0; c < e.cols; ++c)
            out[c] = w[c] != 0 ? float(w[c]) - float(t[c]) : 0.f;
    }
    return e;
}

int ImageAligner::align(const cv::Mat &templ, const cv::Mat &moving, cv::Vec3f &p, int levels, int mode)
{
    const std::vector<cv::Mat> tp = greyPyramid(toGrey(templ), levels);
    const std::vector<cv::Mat> mp = greyPyramid(toGrey(moving), levels);
    for (int level = levels - 1; level >= 0; --level) {
        if (mode == Shift)
            alignShift(tp[level], mp[level], p);
        else if (mode == ShiftScale)
            alignShiftScale(tp[level], mp[level], p);
        // The next level has twice the resolution, so the shift doubles while the scale, a ratio,
        // stays. A shift of 3 found at level 2 enters level 0 as 12.
        if (level != 0) {
            p[0] *= 2.f;
            p[1] *= 2.f;
        }
        // The budget is a member and stays lowered after the call: starting at 10, three levels
        // run with 10, 5 and 2 and leave 1 for a later call on the same object.
        maxIterations = std::max(maxIterations / 2, 1);
    }
    return 0;
}

int ImageAligner::alignShift(const cv::Mat &templ, const cv::Mat &moving, cv::Vec3f &p) const
{
    const cv::Rect region = centralRegion(templ.size(), 0.1);
    const cv::Mat tRegion = templ(region);
    cv::Mat gx, gy;
    gradients(tRegion, gx, gy);
    const float hxx = float(gx.dot(gx));
    const float hxy = float(gx.dot(gy));
    const float hyy = float(gy.dot(gy));
    const float det = hxx * hyy - hxy * hxy;

    cv::Vec2f t(p[0], p[1]);
    const cv::Matx22f identity(1.f, 0.f, 0.f, 1.f);
    int k = 0;
    for (;;) {
        ++k;
        const cv::Mat e = errorImage(warpRegion(moving, identity, t, region, cv::INTER_CUBIC), tRegion);
        const double bx = e.dot(gx);
        const double by = e.dot(gy);
        cv::Vec2f d(0.f, 0.f);
        // Without gradients in two directions the shift is not determined; the step then stays
        // zero and t keeps its value.
        if (det != 0.f) {
            d[0] = float((hyy * bx - hxy * by) / det);
            d[1] = float((-hxy * bx + hxx * by) / det);
        }
        // Pure shifts are inverted by a change of sign. With hxy = 0, a gradient gx of 10 and an
        // error of 20 throughout, d[0] is 2 and t[0] falls by 2.
        t -= d;
        if (k >= maxIterations || std::max(std::abs(d[0]), std::abs(d[1])) < epsilon)
            break;
    }
    // p[2] is neither read nor written here, so a scale passed in has no influence on the shift
    // fit.
    p[0] = t[0];
    p[1] = t[1];
    return k;
}

int ImageAligner::alignShiftScale(const cv::Mat &templ, const cv::Mat &moving, cv::Vec3f &p) const
{
    return fitShiftScale(templ, moving, p, {0.1, cv::INTER_CUBIC, false, maxIterations, epsilon});
}

int alignLiveLevel(const cv::Mat &templ, const cv::Mat &moving, cv::Vec3f &p, int iterations, double threshold)
{
    return fitShiftScale(templ, moving, p, {0.15, cv::INTER_LINEAR, true, iterations, threshold});
}

cv::Matx23f estimateLiveTransform(const cv::Mat &frame, const cv::Mat &previous, int levels, double factor)
{
    // Area interpolation shrinks; enlarging with it (small frames, factor
    // above 1) replicates pixels in blocks and biases the sub-pixel shift.
    const int interpolation = factor > 1.0 ? cv::INTER_LINEAR : cv::INTER_AREA;
    cv::Mat f, r;
    cv::resize(toGrey(frame), f, cv::Size(), factor, factor, interpolation);
    cv::resize(toGrey(previous), r, cv::Size(), factor, factor, interpolation);
    const std::vector<cv::Mat> fp = greyPyramid(f, levels);
    const std::vector<cv::Mat> rp = greyPyramid(r, levels);
    // Nothing is carried over between calls: the fit starts from no motion at the coarsest level.
    cv::Vec3f p(0.f, 0.f, 0.f);
    for (int level = levels - 1; level >= 0; --level) {
        // The 0.1 threshold is measured in this level's own pixels, so it stands for a larger
        // distance on coarse levels.
        alignLiveLevel(fp[level], rp[level], p, 5, 0.1);
        if (level != 0) {
            p[0] *= 2.f;
            p[1] *= 2.f;
        }
    }
    const float scale = 1.f + p[2];
    // Dividing by `factor` takes the shift back to the original frame: 2 pixels found at factor
    // 0.25 are 8 there. The scale needs no such conversion.
    return cv::Matx23f(scale, 0.f, float(p[0] / factor), 0.f, scale, float(p[1] / factor));
}
