// OpenCV's ray-distance bundle adjuster with a Jacobian that only
// recomputes what a parameter can change: a camera's parameter moves the
// residuals of the pairs that camera belongs to and nothing else, so each
// column is built from those pairs alone (every other entry is exactly 0,
// as the library's full recomputation finds) and the columns are built in
// parallel. Error, start values and refined cameras stay the library's.
#pragma once

#include <opencv2/stitching/detail/motion_estimators.hpp>

#include <vector>

class RayBundleAdjuster : public cv::detail::BundleAdjusterRay
{
public:
    RayBundleAdjuster() = default;

    // The residuals of one pair (three per inlier match) for the camera
    // parameters params (focal, rotation vector per camera).
    void pairResiduals(const double *params, int edge, double *out) const;
    // The Jacobian at the parameters the last run ended with.
    void jacobian(cv::Mat &jac) { calcJacobian(jac); }
    const std::vector<std::pair<int, int>> &pairs() const { return edges_; }
    cv::Mat parameters() const { return cam_params_.clone(); }

private:
    void calcJacobian(cv::Mat &jac) override;
};
