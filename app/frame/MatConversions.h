// Bridges between VideoFrames, QImages and OpenCV matrices, for the engines
// and the edge search. Apart from VideoFrameConversions.h so that OpenCV's
// header stays out of the many files that convert frames only.
#pragma once

#include <QImage>

#include <opencv2/core.hpp>

#include "frame/VideoFrame.h"

// Three channels, B, G, R.
cv::Mat videoFrameToMat(const VideoFrame &frame);
QImage matToQImage(const cv::Mat &mat);
cv::Mat QImageToMat(const QImage &image);
