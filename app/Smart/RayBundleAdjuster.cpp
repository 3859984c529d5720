#include "Smart/RayBundleAdjuster.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core/utility.hpp>

#include <cmath>

namespace {

constexpr int kParams = 4; // focal and a rotation vector per camera
constexpr double kStep = 1e-3;
constexpr double kParallelEntries = 1e6;

// Camera matrix inverse folded into the rotation: pixel -> ray. Built with
// the same library calls and in the same order as the library's error, so
// that both give bit-equal residuals and the refinement takes the same path
// (a flat scan leaves the focal length poorly determined, and any rounding
// difference would move where it stops).
cv::Matx33d pixelToRay(const double *camera, cv::Size imageSize)
{
    const double f = camera[0];
    cv::Mat rotation(3, 3, CV_64F);
    cv::Mat rvec = (cv::Mat_<double>(3, 1) << camera[1], camera[2], camera[3]);
    cv::Rodrigues(rvec, rotation);
    cv::Mat_<double> k = cv::Mat::eye(3, 3, CV_64F);
    k(0, 0) = f;
    k(0, 2) = imageSize.width * 0.5;
    k(1, 1) = f;
    k(1, 2) = imageSize.height * 0.5;
    const cv::Mat_<double> h = rotation * k.inv();
    return cv::Matx33d(h(0, 0), h(0, 1), h(0, 2), h(1, 0), h(1, 1), h(1, 2), h(2, 0), h(2, 1), h(2, 2));
}

cv::Vec3d unitRay(const cv::Matx33d &h, cv::Point2f p)
{
    const double x = h(0, 0) * p.x + h(0, 1) * p.y + h(0, 2);
    const double y = h(1, 0) * p.x + h(1, 1) * p.y + h(1, 2);
    const double z = h(2, 0) * p.x + h(2, 1) * p.y + h(2, 2);
    const double length = std::sqrt(x * x + y * y + z * z);
    return {x / length, y / length, z / length};
}

// The residuals of one pair given both cameras' pixel-to-ray matrices.
void residuals(const cv::detail::ImageFeatures &a, const cv::detail::ImageFeatures &b,
               const cv::detail::MatchesInfo &info, const cv::Matx33d &ha, const cv::Matx33d &hb, double weight,
               double *out)
{
    for (std::size_t k = 0; k < info.matches.size(); ++k) {
        if (!info.inliers_mask[k])
            continue;
        const cv::DMatch &m = info.matches[k];
        const cv::Vec3d d = unitRay(ha, a.keypoints[m.queryIdx].pt) - unitRay(hb, b.keypoints[m.trainIdx].pt);
        *out++ = weight * d[0];
        *out++ = weight * d[1];
        *out++ = weight * d[2];
    }
}

} // namespace

void RayBundleAdjuster::pairResiduals(const double *params, int edge, double *out) const
{
    const int i = edges_[edge].first, j = edges_[edge].second;
    const cv::detail::ImageFeatures &a = features_[i];
    const cv::detail::ImageFeatures &b = features_[j];
    residuals(a, b, pairwise_matches_[i * num_images_ + j], pixelToRay(params + kParams * i, a.img_size),
              pixelToRay(params + kParams * j, b.img_size), std::sqrt(params[kParams * i] * params[kParams * j]),
              out);
}

void RayBundleAdjuster::calcJacobian(cv::Mat &jac)
{
    jac.create(total_num_matches_ * 3, num_images_ * kParams, CV_64F);
    jac.setTo(0);

    // Where each pair's rows start, and the pairs of each camera.
    const int edgeCount = static_cast<int>(edges_.size());
    std::vector<int> firstRow(edgeCount), rowCount(edgeCount);
    std::vector<std::vector<int>> edgesOf(num_images_);
    int row = 0;
    for (int e = 0; e < edgeCount; ++e) {
        const cv::detail::MatchesInfo &info = pairwise_matches_[edges_[e].first * num_images_ + edges_[e].second];
        int inliers = 0;
        for (uchar in : info.inliers_mask)
            inliers += in != 0;
        firstRow[e] = row;
        rowCount[e] = 3 * inliers;
        row += 3 * inliers;
        edgesOf[edges_[e].first].push_back(e);
        edgesOf[edges_[e].second].push_back(e);
    }
    CV_Assert(row == jac.rows);

    const std::vector<double> start(cam_params_.begin<double>(), cam_params_.end<double>());
    // Each camera's matrix at the start, built once: a column moves one
    // camera, whose matrix alone is built again for it.
    std::vector<cv::Matx33d> atStart(num_images_);
    for (int k = 0; k < num_images_; ++k)
        atStart[k] = pixelToRay(start.data() + kParams * k, features_[k].img_size);
    // OpenMP like the engines' other loops; each thread moves its own copy
    // of the parameters. A small Jacobian (a few images) is quicker built
    // by one thread than handed to a team a thousand times per adjustment.
    const bool large = static_cast<double>(jac.rows) * jac.cols > kParallelEntries;
#pragma omp parallel if (large)
    {
        std::vector<double> params = start, below, above;
#pragma omp for
        for (int c = 0; c < jac.cols; ++c) {
            const int camera = c / kParams;
            const double value = start[c];
            params[c] = value - kStep;
            const cv::Matx33d lower = pixelToRay(params.data() + kParams * camera, features_[camera].img_size);
            params[c] = value + kStep;
            const cv::Matx33d upper = pixelToRay(params.data() + kParams * camera, features_[camera].img_size);
            for (int e : edgesOf[camera]) {
                const int i = edges_[e].first, j = edges_[e].second;
                const cv::detail::MatchesInfo &info = pairwise_matches_[i * num_images_ + j];
                below.resize(rowCount[e]);
                above.resize(rowCount[e]);
                params[c] = value - kStep;
                residuals(features_[i], features_[j], info, i == camera ? lower : atStart[i],
                          j == camera ? lower : atStart[j], std::sqrt(params[kParams * i] * params[kParams * j]),
                          below.data());
                params[c] = value + kStep;
                residuals(features_[i], features_[j], info, i == camera ? upper : atStart[i],
                          j == camera ? upper : atStart[j], std::sqrt(params[kParams * i] * params[kParams * j]),
                          above.data());
                for (int r = 0; r < rowCount[e]; ++r)
                    jac.at<double>(firstRow[e] + r, c) = (above[r] - below[r]) / (2 * kStep);
            }
            params[c] = value;
        }
    }
}
