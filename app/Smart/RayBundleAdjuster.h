// OpenCV's ray-distance bundle adjuster, computed where the work is: a
// camera's parameter moves the residuals of the pairs that camera belongs to
// and nothing else, so the Jacobian is kept as one block of eight columns
// (the pair's two cameras) per pair instead of a dense matrix, and the
// normal equations of each Levenberg-Marquardt step are summed from those
// blocks. Every sum takes its terms in the order the library's dense
// products take them (only exact zeros left out), and the iteration is the
// library's, so error, steps and refined cameras stay the library's to the
// bit at a fraction of the time.
#pragma once

#include <opencv2/stitching/detail/motion_estimators.hpp>

#include <array>
#include <vector>

class RayBundleAdjuster : public cv::detail::BundleAdjusterRay
{
public:
    RayBundleAdjuster() = default;

    // The root mean square of the residuals (ray distances weighted by the
    // focal lengths, about pixels) of the cameras over the pairs whose
    // confidence exceeds confThresh; -1 without such a pair.
    static double rmsError(const std::vector<cv::detail::ImageFeatures> &features,
                           const std::vector<cv::detail::MatchesInfo> &pairwise,
                           const std::vector<cv::detail::CameraParams> &cameras, double confThresh);

    // The residuals of one pair (three per inlier match) for the camera
    // parameters params (focal, rotation vector per camera).
    void pairResiduals(const double *params, int edge, double *out) const;
    // The dense Jacobian at the parameters the last run ended with.
    void jacobian(cv::Mat &jac) { calcJacobian(jac); }
    // JᵀJ, Jᵀe and e at those parameters, summed from the pair blocks.
    void normalEquations(cv::Mat &jtj, cv::Mat &jte, cv::Mat &err);
    const std::vector<std::pair<int, int>> &pairs() const { return edges_; }
    cv::Mat parameters() const { return cam_params_.clone(); }
    // Levenberg-Marquardt iterations of the last run.
    int iterations() const { return m_iterations; }
    // Goes on with the last run (stopped by its step count) as though it
    // had been started with `criteria`: the same steps, from where it
    // stopped, and the cameras it would have given. `cameras` are the ones
    // the run started from; the features and pairs must be the same.
    bool resume(const cv::TermCriteria &criteria, std::vector<cv::detail::CameraParams> &cameras);

protected:
    bool estimate(const std::vector<cv::detail::ImageFeatures> &features,
                  const std::vector<cv::detail::MatchesInfo> &pairwise,
                  std::vector<cv::detail::CameraParams> &cameras) override;

private:
    // The parameters the adjustment starts from (focal length and rotation
    // vector per camera).
    static cv::Mat startParameters(const std::vector<cv::detail::CameraParams> &cameras);
    void setUpInitialCameraParams(const std::vector<cv::detail::CameraParams> &cameras) override;
    void obtainRefinedCameraParams(std::vector<cv::detail::CameraParams> &cameras) const override;
    void calcError(cv::Mat &err) override;
    void calcJacobian(cv::Mat &jac) override;

    // Where each pair's rows start and how many it has, and each camera's
    // pairs in pair order; made once per run.
    void indexPairs();
    // The pair blocks at the current parameters: row r of a pair holds
    // d(residual r)/d(first camera's 4 parameters, second camera's 4).
    void pairBlocks();
    // The library's Levenberg-Marquardt steps from the current state, up to
    // `criteria`'s count in all.
    void iterate(const cv::TermCriteria &criteria);
    // The refined cameras, unless a parameter is not finite.
    bool finish(std::vector<cv::detail::CameraParams> &cameras);

    std::vector<int> m_firstRow, m_rowCount;
    std::vector<std::vector<int>> m_edgesOf;
    // Each pair's inlier points, first camera's and second camera's.
    std::vector<std::array<std::vector<cv::Point2f>, 2>> m_points;
    cv::Mat m_blocks; // total residual rows x 8, CV_64F
    int m_iterations = 0;
    const std::vector<cv::detail::MatchesInfo> *m_pairwise = nullptr; // of the last run
    // Where the iteration stands between steps.
    int m_lambdaLg10 = -3;
    double m_prevErrNorm = 0;
    bool m_converged = false;
};
