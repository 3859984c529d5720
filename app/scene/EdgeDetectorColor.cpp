// EdgeDetector: colour-difference helpers of the line tracer — a mask of the
// pixels near the reference colour and the best colour match in a small
// window, both by the L2 distance of 8-bit Lab triples.
#include "scene/EdgeDetector.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

double EdgeDetector::labDifference(const std::uint8_t *lab, const std::array<std::uint8_t, 3> &ref)
{
    // Both headers wrap the caller's bytes without copying them. The const_cast is there because
    // this constructor takes a non-const pointer; the norm only reads.
    const cv::Mat a(1, 3, CV_8U, const_cast<std::uint8_t *>(lab));
    const cv::Mat b(1, 3, CV_8U, const_cast<std::uint8_t *>(ref.data()));
    return cv::norm(a, b, cv::NORM_L2);
}

// Works in two passes over the same difference image. The first threshold gives a provisional
// mask, whose complement supplies the mean background colour; that mean then decides the limit of
// the second threshold, which writes the mask. Pixels at or below the limit become 255, the others
// 0.
void EdgeDetector::adaptiveColorMask(const cv::Mat &lab, const std::array<std::uint8_t, 3> &refLab,
                                     const cv::Mat &difference, cv::Mat &mask, double limit)
{
    cv::Mat first;
    cv::threshold(difference, first, limit, 255, cv::THRESH_BINARY_INV);
    // Closing fills gaps in the provisional mask, so small holes inside a stroke do not count as
    // background in the mean below.
    cv::morphologyEx(first, first, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(13, 13)),
                     cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    cv::Mat background;
    cv::bitwise_not(first, background);
    const cv::Scalar mean = cv::mean(lab, background);
    const std::uint8_t bg[3] = {std::uint8_t(int(mean[0])), std::uint8_t(int(mean[1])), std::uint8_t(int(mean[2]))};
    const double dBg = labDifference(bg, refLab);
    // A background far from the reference lets slightly farther colours in.
    const double raised = dBg >= 40.0 ? dBg * 0.0333 + limit + 3.335 : limit;
    // With limit 20 and dBg 100, raised is 3.33 + 20 + 3.335 = 26.665, so differences up to 26
    // pass. The raise stops at 35, but a limit already above 35 is kept as it is.
    const double finalLimit = std::max(limit, std::min(raised, 35.0));
    cv::threshold(difference, mask, finalLimit, 255, cv::THRESH_BINARY_INV);
}

void EdgeDetector::removeIsolatedPixels(cv::Mat &mask)
{
    const auto countSet = [&mask](int row, int col, int half) {
        int n = 0;
        for (int r = row - half; r <= row + half; ++r)
            for (int c = col - half; c <= col + half; ++c)
                n += mask.at<std::uint8_t>(r, c) != 0 ? 1 : 0;
        return n;
    };
    // Starting two pixels in keeps the 5x5 count inside the image, so the two outermost rows and
    // columns are left as they are.
    for (int row = 2; row <= mask.rows - 3; ++row) {
        for (int col = 2; col <= mask.cols - 3; ++col) {
            if (mask.at<std::uint8_t>(row, col) == 0)
                continue;
            // The count includes the pixel itself, so 1 means it stands alone and 2 means a pair,
            // which goes only if the 5x5 window holds nothing more. Clearing happens in place:
            // once the first pixel of a pair is gone, the second counts 1 and goes too.
            const int c3 = countSet(row, col, 1);
            if (c3 == 1 || (c3 == 2 && countSet(row, col, 2) == c3))
                mask.at<std::uint8_t>(row, col) = 0;
        }
    }
}

void EdgeDetector::colorEdgeMask(const cv::Mat &image, cv::Mat &mask, const std::array<std::uint8_t, 3> &refLab) const
{
    // Built at half resolution; only the cleaned mask is scaled back.
    cv::Mat small, lab;
    cv::resize(image, small, cv::Size(), 0.5, 0.5, cv::INTER_CUBIC);
    cv::cvtColor(small, lab, cv::COLOR_BGR2Lab);
    // Distances are rounded to 8 bits and capped at 255, as two triples can differ by up to about
    // 441.
    cv::Mat difference(lab.size(), CV_8U);
    for (int row = 0; row < lab.rows; ++row) {
        const std::uint8_t *in = lab.ptr<std::uint8_t>(row);
        std::uint8_t *out = difference.ptr<std::uint8_t>(row);
        for (int col = 0; col < lab.cols; ++col)
            out[col] = cv::saturate_cast<std::uint8_t>(labDifference(in + 3 * col, refLab));
    }
    cv::Mat halfMask;
    adaptiveColorMask(lab, refLab, difference, halfMask, m_params.m_deltaE);
    // Specks have to go before the closing, which could otherwise join them to a nearby stroke.
    removeIsolatedPixels(halfMask);
    cv::morphologyEx(halfMask, halfMask, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(7, 7)));
    // Nearest-neighbour scaling keeps the mask at 0 and 255; interpolation would create values
    // between. Passing the image size also restores odd dimensions exactly.
    cv::resize(halfMask, mask, image.size(), 0.0, 0.0, cv::INTER_NEAREST);
    cv::dilate(mask, mask, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3)));
}

EdgeDetector::ColorMatch EdgeDetector::nearestColorMatch(const cv::Mat &image, const QPointF &point) const
{
    const int h = m_params.m_colorSearchRadius;
    // The square is clipped to the image; a point too far outside leaves no window, and the
    // default result is returned.
    const cv::Rect window =
        cv::Rect(int(point.x() - h), int(point.y() - h), 2 * h + 1, 2 * h + 1) & cv::Rect(0, 0, image.cols, image.rows);
    ColorMatch result;
    if (window.width < 1 || window.height < 1)
        return result;
    cv::Mat lab;
    cv::cvtColor(image(window), lab, cv::COLOR_BGR2Lab);
    double best = 0.0;
    int bestRow = -1, bestCol = -1;
    for (int row = 0; row < lab.rows; ++row) {
        const std::uint8_t *px = lab.ptr<std::uint8_t>(row);
        for (int col = 0; col < lab.cols; ++col) {
            const double d = labDifference(px + 3 * col, params().m_refLab);
            // The first pixel is accepted whatever its difference. After that the strict
            // comparison keeps the earliest pixel, in row order, among equals.
            if (bestRow < 0 || d < best) {
                best = d;
                bestRow = row;
                bestCol = col;
            }
        }
    }
    // An unclipped window has 2h + 1 rows and columns, so half of that, rounded down, is h, its
    // centre.
    const float dr = float(bestRow - lab.rows / 2), dc = float(bestCol - lab.cols / 2);
    result.difference = best;
    result.distance = std::sqrt(dr * dr + dc * dc);
    return result;
}
