#pragma once

#include <opencv2/core.hpp>
#include <opencv2/stitching/detail/exposure_compensate.hpp>

// An exposure compensator applied to one warped picture, as its apply()
// does. The plain gain compensator multiplies every 8-bit value by the
// picture's gain in double precision and rounds the product back: a table
// of the 256 products gives the same bytes without widening a full-size
// picture to doubles. Other compensators and depths run their own apply().
void applyCompensation(cv::detail::ExposureCompensator &compensator, int index, cv::Point corner, cv::Mat &image,
                       const cv::Mat &mask);
