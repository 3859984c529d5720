// A flat specimen under a moving camera (a stage scan) gives picture pairs
// that differ by a shift. Turning cameras reach a shift only as their focal
// length grows, so such pairs leave the focal length to the noise of the
// matches: the homography estimator's focal is short by chance, the
// panorama bends by pixels towards its edges, and the ray adjustment hardly
// moves a focal length the pairs do not determine.
#pragma once

#include <opencv2/stitching/detail/camera.hpp>
#include <opencv2/stitching/detail/matchers.hpp>

#include <memory>
#include <vector>

class RayBundleAdjuster;

// The estimated cameras against the same placements seen through a focal
// length long enough that the projection keeps within 0.05 px of a plane
// over the whole panorama, compared by the ray adjustment's error over the
// pairs above confThresh; the better ones are left in `cameras`. A turning
// camera's views keep their estimate: a long focal length cannot give their
// pairs' perspective. Returns whether the long focal length was taken.
// With `adjustment`, the comparison's ray adjustment of the cameras left in
// `cameras` (a few steps from them, none when no comparison was made): a
// full adjustment from them goes on from it (RayBundleAdjuster::resume).
bool preferFlatScanFocal(const std::vector<cv::detail::ImageFeatures> &features,
                         const std::vector<cv::detail::MatchesInfo> &pairwise, double confThresh,
                         std::vector<cv::detail::CameraParams> &cameras,
                         std::unique_ptr<RayBundleAdjuster> *adjustment = nullptr);
