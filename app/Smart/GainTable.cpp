/*
 * Applies a plain gain to 8-bit pictures through a 256-entry table and passes other cases to the
 * compensator.
 */
#include "Smart/GainTable.h"

#include <opencv2/core.hpp>

#include <typeinfo>
#include <vector>

void applyCompensation(cv::detail::ExposureCompensator &compensator, int index, cv::Point corner, cv::Mat &image,
                       const cv::Mat &mask)
{
    // typeid matches the exact class, so a subclass keeps its own apply().
    if (typeid(compensator) != typeid(cv::detail::GainCompensator) || image.depth() != CV_8U) {
        compensator.apply(index, corner, image, mask);
        return;
    }
    const std::vector<double> gains = static_cast<cv::detail::GainCompensator &>(compensator).gains();
    CV_Assert(index >= 0 && index < static_cast<int>(gains.size()));
    cv::Mat table(1, 256, CV_8U);
    // Gain 1.25 maps 200 to 250, and 220 saturates at 255.
    for (int v = 0; v < 256; ++v)
        table.at<uchar>(v) = cv::saturate_cast<uchar>(v * gains[index]);
    cv::LUT(image, table, image);
}
