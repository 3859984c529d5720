/*
 * Finds the span of columns and the span of rows that land inside the picture, then fills the
 * rectangle where they cross.
 */
#include "Smart/AxisMaskWarp.h"

#include <algorithm>
#include <climits>

bool warpMaskByAxes(const cv::Matx23d &back, cv::Size picture, cv::Size size, cv::OutputArray maskWarped)
{
    // Sources are clamped to short below; with sides under SHRT_MAX a clamped 32767 still counts
    // as outside.
    if (back(0, 1) != 0 || back(1, 0) != 0 || picture.width >= SHRT_MAX || picture.height >= SHRT_MAX)
        return false;
    constexpr int kBits = 10, kScale = 1 << kBits, kRound = kScale / 2;
    // The added half makes the shift round to nearest: an offset of -0.6 gives -614 + 512 = -102,
    // shifted to -1, outside.
    const int x0 = cv::saturate_cast<int>(back(0, 2) * kScale) + kRound;
    int first = size.width, last = 0; // columns whose source column is inside
    for (int x = 0; x < size.width; ++x) {
        const int from = cv::saturate_cast<short>((x0 + cv::saturate_cast<int>(back(0, 0) * x * kScale)) >> kBits);
        if (from >= 0 && from < picture.width) {
            first = std::min(first, x);
            last = x + 1;
        }
    }
    int top = size.height, bottom = 0;
    for (int y = 0; y < size.height; ++y) {
        // Step and offset are summed before rounding here but rounded apart for columns, so the
        // loops can differ by a unit.
        const int y0 = cv::saturate_cast<int>((back(1, 1) * y + back(1, 2)) * kScale) + kRound;
        const int from = cv::saturate_cast<short>(y0 >> kBits);
        if (from >= 0 && from < picture.height) {
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    maskWarped.create(size, CV_8U);
    cv::Mat mask = maskWarped.getMat();
    mask.setTo(cv::Scalar::all(0));
    // If no column lands inside, first stays size.width and last 0: the mask stays 0, still a
    // success.
    if (first < last && top < bottom)
        mask(cv::Rect(first, top, last - first, bottom - top)).setTo(cv::Scalar::all(255));
    return true;
}

