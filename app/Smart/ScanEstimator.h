// The scan mode's camera estimator. Every picture gets a shift or a
// similarity (rotation, uniform scale, shift) onto the plane of one anchor
// picture, all at once, by least squares over the inlier matches of every
// confident pair. The library's affine estimator chains pairwise transforms
// along a spanning tree instead, so that each link adds its error to all
// pictures behind it and a large grid drifts by pixels at its far end.
//
// A scan's pictures share their rotation and scale (the stage only moves),
// so shifts alone are used unless similarities fit clearly better (pictures
// turned or zoomed): two more numbers per picture would let the noise of
// each pair tilt and stretch its pictures. Both models are linear in their
// numbers, so one solve of the normal equations places all pictures, with
// no starting guess. Matches far off the solution are weighed down (Huber)
// and a pair that still fits far worse than the rest (a wrong placement
// that RANSAC kept) is dropped as long as the pairs left join all pictures;
// then the rest is solved again.
//
// The cameras are those the affine warper takes: R maps the panorama's plane
// into the picture (the inverse of the picture's placement), focal length 1,
// principal point 0.
#pragma once

#include <opencv2/stitching/detail/motion_estimators.hpp>

#include <utility>
#include <vector>

class ScanEstimator : public cv::detail::Estimator
{
public:
    // Pairs with a confidence below the threshold take no part (as in the
    // library's choice of the biggest component and its bundle adjusters).
    explicit ScanEstimator(double confidenceThreshold = 1.0);

    // The pairs (first, second picture) the last run dropped as outliers.
    const std::vector<std::pair<int, int>> &droppedPairs() const { return m_dropped; }
    // The root mean square residual of the last run's kept matches, in the
    // features' pixels.
    double rmsResidual() const { return m_rms; }
    // Whether the last run placed the pictures by shifts alone.
    bool shiftsOnly() const { return m_shiftsOnly; }

protected:
    bool estimate(const std::vector<cv::detail::ImageFeatures> &features,
                  const std::vector<cv::detail::MatchesInfo> &pairwise,
                  std::vector<cv::detail::CameraParams> &cameras) override;

private:
    double m_confidenceThreshold;
    std::vector<std::pair<int, int>> m_dropped;
    double m_rms = 0;
    bool m_shiftsOnly = true;
};
