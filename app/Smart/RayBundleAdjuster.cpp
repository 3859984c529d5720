/*
 * Refines the focal length and rotation of each camera so that matched key points of two images
 * point along the same ray in space. estimate lists the confident image pairs, turns the cameras
 * into the parameter vector cam_params_ and hands over to iterate, whose steps change that vector;
 * finish then writes it back to the cameras, and resume carries on from the kept state. As a
 * residual depends on just two cameras, pairBlocks stores eight derivatives per row instead of a
 * full Jacobian row, and normalEquations sums JᵀJ and Jᵀe from those. Errors and blocks share the
 * row layout made by indexPairs, which needs edges_ and total_num_matches_ set first.
 */
#include "Smart/RayBundleAdjuster.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Camera i owns rows 4i to 4i + 3 of cam_params_: the focal length first, then the three rotation
// components.
constexpr int kParams = 4; // focal and a rotation vector per camera
// Half the width of the central difference, used alike for the focal length and for the rotation
// components.
constexpr double kStep = 1e-3;
// Compared with rows times eight block entries: three rows a match make 24 entries, so threads
// start at 4167 matches.
constexpr double kParallelEntries = 1e5;
// Compared with plain residual rows, so the cheaper error pass goes parallel later, at 33334
// matches.
constexpr double kParallelRows = 1e5;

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
    // The principal point is taken as the image centre, so key points must be in pixels from the
    // top left corner. With a width of 640 and f = 500, x = 320 gives 0 and x = 570 gives 0.5
    // before the rotation.
    k(0, 2) = imageSize.width * 0.5;
    k(1, 1) = f;
    k(1, 2) = imageSize.height * 0.5;
    const cv::Mat_<double> h = rotation * k.inv();
    return cv::Matx33d(h(0, 0), h(0, 1), h(0, 2), h(1, 0), h(1, 1), h(1, 2), h(2, 0), h(2, 1), h(2, 2));
}

// Scaled to length one, so that two rays differ by direction alone. Before the rotation the third
// component is 1, which keeps the length from being zero for any usable focal length.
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
    // Writes three values per inlier and skips the rest without leaving gaps, so out must hold
    // exactly as many triples as the mask has nonzero entries. The mask must be as long as the
    // match list.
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

// Works one pair out from the given parameters rather than from cam_params_, and without the point
// lists of indexPairs. It fills m_rowCount[edge] values in the same order as calcError.
void RayBundleAdjuster::pairResiduals(const double *params, int edge, double *out) const
{
    // The pairwise list is a square table stored row by row: with 4 images, pair (1, 3) is entry 1
    // * 4 + 3 = 7.
    const int i = edges_[edge].first, j = edges_[edge].second;
    const cv::detail::ImageFeatures &a = features_[i];
    const cv::detail::ImageFeatures &b = features_[j];
    residuals(a, b, pairwise_matches_[i * num_images_ + j], pixelToRay(params + kParams * i, a.img_size),
              pixelToRay(params + kParams * j, b.img_size), std::sqrt(params[kParams * i] * params[kParams * j]),
              out);
}

cv::Mat RayBundleAdjuster::startParameters(const std::vector<cv::detail::CameraParams> &cameras)
{
    // The library's start: the nearest rotation (single precision, as the
    // cameras hold it) as a rotation vector beside the focal length.
    const int count = static_cast<int>(cameras.size());
    cv::Mat params(count * kParams, 1, CV_64F);
    cv::SVD svd;
    for (int i = 0; i < count; ++i) {
        params.at<double>(i * kParams, 0) = cameras[i].focal;
        // u * vt drops the singular values, which leaves the orthogonal matrix closest to R even
        // if R has drifted from a true rotation.
        svd(cameras[i].R, cv::SVD::FULL_UV);
        cv::Mat r = svd.u * svd.vt;
        // A negative determinant means a reflection, which has no rotation vector. Negating a 3 x
        // 3 matrix flips the sign of its determinant and so gives a rotation.
        if (cv::determinant(r) < 0)
            r *= -1;
        cv::Mat rvec;
        cv::Rodrigues(r, rvec);
        // The loop below reads floats, so a camera whose R is held in double precision stops here
        // instead of being misread.
        CV_Assert(rvec.type() == CV_32F);
        for (int k = 0; k < 3; ++k)
            params.at<double>(i * kParams + 1 + k, 0) = rvec.at<float>(k, 0);
    }
    return params;
}

void RayBundleAdjuster::setUpInitialCameraParams(const std::vector<cv::detail::CameraParams> &cameras)
{
    cam_params_ = startParameters(cameras);
}

// Root mean square over single components, not over matches: one match with the weighted residual
// (3, 4, 0) gives sqrt(25 / 3), about 2.89. It works from its arguments alone, so it can measure
// cameras before and after a refinement. The result is -1 if no pair passes the threshold or those
// that do have no inliers.
double RayBundleAdjuster::rmsError(const std::vector<cv::detail::ImageFeatures> &features,
                                   const std::vector<cv::detail::MatchesInfo> &pairwise,
                                   const std::vector<cv::detail::CameraParams> &cameras, double confThresh)
{
    const int count = static_cast<int>(features.size());
    CV_Assert(static_cast<int>(cameras.size()) == count && static_cast<int>(pairwise.size()) == count * count);
    const cv::Mat params = startParameters(cameras);
    const double *p = params.ptr<double>();
    double sum = 0;
    std::size_t values = 0;
    std::vector<double> out;
    for (int i = 0; i < count - 1; ++i)
        for (int j = i + 1; j < count; ++j) {
            const cv::detail::MatchesInfo &info = pairwise[i * count + j];
            // Negated so that a NaN confidence is skipped as well; a confidence equal to the
            // threshold does not count, as in estimate.
            if (!(info.confidence > confThresh))
                continue;
            const auto inliers = std::count_if(info.inliers_mask.begin(), info.inliers_mask.end(),
                                               [](uchar in) { return in != 0; });
            // Sized with the same nonzero test that residuals applies, so the writes fit exactly.
            out.assign(3 * static_cast<std::size_t>(inliers), 0);
            residuals(features[i], features[j], info, pixelToRay(p + kParams * i, features[i].img_size),
                      pixelToRay(p + kParams * j, features[j].img_size), std::sqrt(p[kParams * i] * p[kParams * j]),
                      out.data());
            for (double v : out)
                sum += v * v;
            values += out.size();
        }
    return values == 0 ? -1 : std::sqrt(sum / values);
}

// Changes the focal length and R alone; the other camera fields stay as the caller set them.
// cameras must have an entry for each image.
void RayBundleAdjuster::obtainRefinedCameraParams(std::vector<cv::detail::CameraParams> &cameras) const
{
    for (int i = 0; i < num_images_; ++i) {
        cameras[i].focal = cam_params_.at<double>(i * kParams, 0);
        cv::Mat rvec(3, 1, CV_64F);
        for (int k = 0; k < 3; ++k)
            rvec.at<double>(k, 0) = cam_params_.at<double>(i * kParams + 1 + k, 0);
        cv::Rodrigues(rvec, cameras[i].R);
        // Back to single precision, the type startParameters insists on, so that refined cameras
        // can be used as a new start or passed to rmsError.
        cv::Mat r;
        cameras[i].R.convertTo(r, CV_32F);
        cameras[i].R = r;
    }
}

// Gives each pair a run of consecutive rows, three per inlier. Pairs with 20 and 35 inliers start
// at rows 0 and 60, have 60 and 105 rows, and make 165 in all. The inlier points are copied out
// side by side, so the repeated loops need neither the mask nor the match indices.
void RayBundleAdjuster::indexPairs()
{
    const int edgeCount = static_cast<int>(edges_.size());
    m_firstRow.assign(edgeCount, 0);
    m_rowCount.assign(edgeCount, 0);
    m_edgesOf.assign(num_images_, {});
    m_points.resize(edgeCount);
    int row = 0;
    for (int e = 0; e < edgeCount; ++e) {
        const cv::detail::MatchesInfo &info = pairwise_matches_[edges_[e].first * num_images_ + edges_[e].second];
        int inliers = 0;
        for (uchar in : info.inliers_mask)
            inliers += in != 0;
        m_firstRow[e] = row;
        m_rowCount[e] = 3 * inliers;
        row += 3 * inliers;
        // A pair is listed under both of its cameras, and each list grows in pair order;
        // normalEquations relies on that order for its sums.
        m_edgesOf[edges_[e].first].push_back(e);
        m_edgesOf[edges_[e].second].push_back(e);
        std::vector<cv::Point2f> *points = m_points[e].data();
        // resize keeps the lists of an earlier run, so they are emptied before being filled.
        points[0].clear();
        points[1].clear();
        for (std::size_t k = 0; k < info.matches.size(); ++k) {
            if (!info.inliers_mask[k])
                continue;
            points[0].push_back(features_[edges_[e].first].keypoints[info.matches[k].queryIdx].pt);
            points[1].push_back(features_[edges_[e].second].keypoints[info.matches[k].trainIdx].pt);
        }
    }
    // The rows come from the masks, the total from num_inliers. Buffers are sized by the total, so
    // a disagreement would send writes past their end.
    CV_Assert(row == total_num_matches_ * 3);
}

// The residuals at the current cam_params_. Each camera's matrix is made once and shared by its
// pairs.
void RayBundleAdjuster::calcError(cv::Mat &err)
{
    err.create(total_num_matches_ * 3, 1, CV_64F);
    if (m_firstRow.size() != edges_.size())
        indexPairs();
    const double *params = cam_params_.ptr<double>();
    std::vector<cv::Matx33d> h(num_images_);
    for (int k = 0; k < num_images_; ++k)
        h[k] = pixelToRay(params + kParams * k, features_[k].img_size);
    const int edgeCount = static_cast<int>(edges_.size());
    const bool large = total_num_matches_ * 3.0 > kParallelRows;
#pragma omp parallel for if (large)
    for (int e = 0; e < edgeCount; ++e) {
        const int i = edges_[e].first, j = edges_[e].second;
        const std::vector<cv::Point2f> *points = m_points[e].data();
        const double weight = std::sqrt(params[kParams * i] * params[kParams * j]);
        // Pairs write to separate row ranges, so the threads need no lock and the result does not
        // depend on their number.
        double *out = err.ptr<double>() + m_firstRow[e];
        for (std::size_t m = 0; m < points[0].size(); ++m) {
            const cv::Vec3d d = unitRay(h[i], points[0][m]) - unitRay(h[j], points[1][m]);
            *out++ = weight * d[0];
            *out++ = weight * d[1];
            *out++ = weight * d[2];
        }
    }
}

// Fills m_blocks with the derivatives of each residual row: columns 0 to 3 for the pair's first
// camera, 4 to 7 for its second. cam_params_ is only read, so a following calcError sees the same
// point.
void RayBundleAdjuster::pairBlocks()
{
    if (m_firstRow.size() != edges_.size())
        indexPairs();
    m_blocks.create(total_num_matches_ * 3, 2 * kParams, CV_64F);
    const std::vector<double> start(cam_params_.begin<double>(), cam_params_.end<double>());
    // Each camera's matrix at the start, and with each of its parameters
    // moved down and up by the library's step: a column moves one camera.
    const int columns = num_images_ * kParams;
    // lower and upper are indexed by column, 4 * camera + parameter: column 6 is camera 1 with its
    // second rotation component moved.
    std::vector<cv::Matx33d> atStart(num_images_), lower(columns), upper(columns);
    for (int k = 0; k < num_images_; ++k)
        atStart[k] = pixelToRay(start.data() + kParams * k, features_[k].img_size);
    for (int c = 0; c < columns; ++c) {
        const int camera = c / kParams;
        double moved[kParams];
        std::copy(start.begin() + kParams * camera, start.begin() + kParams * (camera + 1), moved);
        moved[c % kParams] = start[c] - kStep;
        lower[c] = pixelToRay(moved, features_[camera].img_size);
        // Taken from start again, not from the lowered value, so the step down leaves no rounding
        // behind.
        moved[c % kParams] = start[c] + kStep;
        upper[c] = pixelToRay(moved, features_[camera].img_size);
    }
    // Central differences. The column's other camera keeps its rays at the
    // start, made once per pair. OpenMP like the engines' other loops. A
    // small problem (a few images) is quicker done by one thread than
    // handed to a team a thousand times per adjustment.
    const int edgeCount = static_cast<int>(edges_.size());
    const bool large = total_num_matches_ * 3.0 * 2 * kParams > kParallelEntries;
#pragma omp parallel if (large)
    {
        // Declared inside the parallel region, so each thread has its own buffers and reuses their
        // memory from pair to pair.
        std::vector<cv::Vec3d> still[2];
#pragma omp for schedule(dynamic)
        // Pairs can differ widely in matches, so threads fetch the next pair as they become free.
        for (int e = 0; e < edgeCount; ++e) {
            const int i = edges_[e].first, j = edges_[e].second;
            const std::vector<cv::Point2f> *points = m_points[e].data();
            const int matches = static_cast<int>(points[0].size());
            for (int side = 0; side < 2; ++side) {
                const cv::Matx33d &h = atStart[side == 0 ? i : j];
                still[side].resize(matches);
                for (int m = 0; m < matches; ++m)
                    still[side][m] = unitRay(h, points[side][m]);
            }
            for (int side = 0; side < 2; ++side) {
                const int camera = side == 0 ? i : j;
                const int partner = side == 0 ? j : i;
                const std::vector<cv::Point2f> &moved = points[side];
                const std::vector<cv::Vec3d> &other = still[1 - side];
                for (int k = 0; k < kParams; ++k) {
                    const int c = kParams * camera + k;
                    // The weight sqrt(f_first * f_second), moved with the focal length.
                    const double f = start[kParams * camera], g = start[kParams * partner];
                    // Only the focal column (k = 0) changes the weight; the three rotation columns
                    // use this one on both sides. The ray buffers of the same name are reached
                    // through other here.
                    const double still = std::sqrt(start[kParams * i] * start[kParams * j]);
                    const double lowerWeight =
                        k == 0 ? std::sqrt(side == 0 ? (f - kStep) * g : g * (f - kStep)) : still;
                    const double upperWeight =
                        k == 0 ? std::sqrt(side == 0 ? (f + kStep) * g : g * (f + kStep)) : still;
                    const cv::Matx33d &lo = lower[c], &hi = upper[c];
                    const int column = side * kParams + k;
                    for (int m = 0; m < matches; ++m) {
                        // The pair's residual is weight * (first ray - second ray).
                        const cv::Vec3d down = unitRay(lo, moved[m]), up = unitRay(hi, moved[m]);
                        // Whichever side moves, the difference stays first minus second; swapping
                        // it for side 1 would flip the sign of that camera's derivatives against
                        // calcError.
                        const cv::Vec3d below = side == 0 ? down - other[m] : other[m] - down;
                        const cv::Vec3d above = side == 0 ? up - other[m] : other[m] - up;
                        // Points at the match's first row. Adding eight doubles reaches the same
                        // column one row down, so the x, y and z parts land in three successive
                        // rows. Side 1 with k = 2 is column 6.
                        double *out = m_blocks.ptr<double>(m_firstRow[e] + 3 * m) + column;
                        for (int t = 0; t < 3; ++t)
                            out[t * 2 * kParams] = (upperWeight * above[t] - lowerWeight * below[t]) / (2 * kStep);
                    }
                }
            }
        }
    }
}

// Spreads the compact blocks over the full matrix. With 10 images a row has 40 columns, of which
// at most 8 are nonzero.
void RayBundleAdjuster::calcJacobian(cv::Mat &jac)
{
    pairBlocks();
    jac.create(total_num_matches_ * 3, num_images_ * kParams, CV_64F);
    // create keeps an existing buffer of the right size, and the copy below touches two cameras'
    // columns per row, so old values must be wiped first.
    jac.setTo(0);
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        const int at[2] = {kParams * edges_[e].first, kParams * edges_[e].second};
        for (int r = 0; r < m_rowCount[e]; ++r) {
            const double *block = m_blocks.ptr<double>(m_firstRow[e] + r);
            double *row = jac.ptr<double>(m_firstRow[e] + r);
            for (int side = 0; side < 2; ++side)
                for (int k = 0; k < kParams; ++k)
                    row[at[side] + k] = block[side * kParams + k];
        }
    }
}

// Derivatives and residuals are both taken at the current cam_params_; the caller must not move
// the parameters in between. err is handed back because iterate needs its norm.
void RayBundleAdjuster::normalEquations(cv::Mat &jtj, cv::Mat &jte, cv::Mat &err)
{
    pairBlocks();
    calcError(err);
    const int n = num_images_ * kParams;
    jtj.create(n, n, CV_64F);
    jtj.setTo(0);
    jte.create(n, 1, CV_64F);
    jte.setTo(0);
    // The library's dense products sum every entry over the rows in order,
    // one running sum each; rows of pairs without the entry's cameras add
    // exact zeros. So each entry is summed here over its cameras' pairs in
    // pair order, row by row: the same sums to the bit. A camera's rows of
    // JᵀJ (and entries of Jᵀe) are one thread's; over one pair's rows the
    // running sums stay in registers.
    const double *e = err.ptr<double>();
    const bool large = total_num_matches_ * 3.0 * 2 * kParams > kParallelEntries;
#pragma omp parallel for if (large) schedule(dynamic)
    for (int camera = 0; camera < num_images_; ++camera) {
        for (int edge : m_edgesOf[camera]) {
            // Tells which half of a block row belongs to this camera, and so which derivatives
            // multiply the whole row.
            const int side = edges_[edge].first == camera ? 0 : 1;
            const int at[2] = {kParams * edges_[edge].first, kParams * edges_[edge].second};
            // Four rows of JᵀJ by the eight columns of the pair's two cameras. The sums are loaded
            // from the matrix since the camera's diagonal block builds up over its pairs: camera 1
            // of three gets it from (0, 1) and (1, 2), while the block against camera 0 comes from
            // (0, 1) alone. The mirrored block is summed in camera 0's own turn.
            double sums[kParams][2 * kParams], errSums[kParams];
            for (int k = 0; k < kParams; ++k) {
                const double *row = jtj.ptr<double>(kParams * camera + k);
                for (int s = 0; s < 2; ++s)
                    for (int l = 0; l < kParams; ++l)
                        sums[k][s * kParams + l] = row[at[s] + l];
                errSums[k] = jte.at<double>(kParams * camera + k);
            }
            const int end = m_firstRow[edge] + m_rowCount[edge];
            for (int r = m_firstRow[edge]; r < end; ++r) {
                const double *block = m_blocks.ptr<double>(r);
                for (int k = 0; k < kParams; ++k) {
                    const double a = block[side * kParams + k];
                    for (int l = 0; l < 2 * kParams; ++l)
                        sums[k][l] += a * block[l];
                    errSums[k] += a * e[r];
                }
            }
            for (int k = 0; k < kParams; ++k) {
                // Stored before the next pair, which loads the diagonal block again.
                double *row = jtj.ptr<double>(kParams * camera + k);
                for (int s = 0; s < 2; ++s)
                    for (int l = 0; l < kParams; ++l)
                        row[at[s] + l] = sums[k][s * kParams + l];
                jte.at<double>(kParams * camera + k) = errSums[k];
            }
        }
    }
}

// Returns false for an empty list or if the parameters end up infinite or NaN; the cameras are
// then unchanged. Features and matches are kept by pointer, not copied, so they must stay alive
// and in place for as long as resume may be called. There must be one camera per image.
bool RayBundleAdjuster::estimate(const std::vector<cv::detail::ImageFeatures> &features,
                                 const std::vector<cv::detail::MatchesInfo> &pairwise,
                                 std::vector<cv::detail::CameraParams> &cameras)
{
    if (features.empty())
        return false;
    num_images_ = static_cast<int>(features.size());
    features_ = &features[0];
    pairwise_matches_ = &pairwise[0];
    m_pairwise = &pairwise;
    setUpInitialCameraParams(cameras);

    edges_.clear();
    for (int i = 0; i < num_images_ - 1; ++i)
        for (int j = i + 1; j < num_images_; ++j)
            if (pairwise_matches_[i * num_images_ + j].confidence > conf_thresh_)
                edges_.emplace_back(i, j);
    total_num_matches_ = 0;
    for (const auto &edge : edges_)
        total_num_matches_ += pairwise[edge.first * num_images_ + edge.second].num_inliers;
    // Without a pair the library's solver stops on an assertion: so here.
    CV_Assert(total_num_matches_ > 0);
    m_firstRow.clear();
    // Called outright: the size checks in calcError and pairBlocks would not notice new matches if
    // the number of pairs happened to be the same.
    indexPairs();

    m_iterations = 0;
    m_lambdaLg10 = -3;
    m_converged = false;
    iterate(term_criteria_);
    return finish(cameras);
}

// Continues with the damping, error norm and step count left by the last run. The limit counts
// from estimate: after 10 steps, a maxCount of 30 allows 20 more, and a maxCount of 10 allows
// none. A converged run just writes its result out again. False also means that no step has been
// made yet.
bool RayBundleAdjuster::resume(const cv::TermCriteria &criteria, std::vector<cv::detail::CameraParams> &cameras)
{
    if (m_iterations == 0 || !m_pairwise)
        return false;
    if (!m_converged)
        iterate(criteria);
    return finish(cameras);
}

void RayBundleAdjuster::iterate(const cv::TermCriteria &criteria)
{
    // The library's Levenberg-Marquardt iteration, step for step: lambda
    // 10^-3 at the start, ten times larger for each rejected step (up to
    // 10^16), ten times smaller after each accepted one; at most
    // `maxCount` steps (1000 at most), ending early once a step moves the
    // parameters by less than `epsilon` relative. A rejected step past the
    // largest lambda ends the run where it stands, as the library's does.
    const int maxIterations = (criteria.type & cv::TermCriteria::COUNT)
        ? std::min(std::max(criteria.maxCount, 1), 1000) : 30;
    // Without the EPS flag only a step at the level of rounding counts as converged. An epsilon of
    // zero or less can never be met by the strict comparison below.
    const double epsilon = (criteria.type & cv::TermCriteria::EPS) ? std::max(criteria.epsilon, 0.0) : DBL_EPSILON;
    cv::Mat jtj, jte, err, prevParams;
    // Solves the damped equations and sets the parameters from prevParams, so a retry replaces the
    // rejected step instead of adding to it. jtj is cloned because each retry damps the original
    // diagonal anew.
    auto step = [&] {
        const double lambda = std::exp(m_lambdaLg10 * std::log(10.));
        cv::Mat a = jtj.clone(), x;
        a.diag() *= 1. + lambda;
        // An image in no pair has only zeros in its rows, and damping by a factor leaves them
        // zero. The SVD solution gives such a camera no step, where an elimination would fail.
        cv::solve(a, jte, x, cv::DECOMP_SVD);
        for (int i = 0; i < cam_params_.rows; ++i)
            cam_params_.at<double>(i) = prevParams.at<double>(i) - x.at<double>(i);
        calcError(err);
    };
    while (m_iterations < maxIterations) {
        normalEquations(jtj, jte, err);
        prevParams = cam_params_.clone();
        // Needed for the very first step alone; later ones, including those after a resume,
        // compare with the norm of the last step taken.
        if (m_iterations == 0)
            m_prevErrNorm = cv::norm(err, cv::NORM_L2);
        step();
        // The damping rises only if the error grew, since the second test is not reached
        // otherwise. From -3, two rejected steps lead to -1; the step accepted there lowers it to
        // -2 for the next round.
        while (cv::norm(err, cv::NORM_L2) > m_prevErrNorm && ++m_lambdaLg10 <= 16)
            step();
        m_lambdaLg10 = std::max(m_lambdaLg10 - 1, -16);
        ++m_iterations;
        m_prevErrNorm = cv::norm(err, cv::NORM_L2);
        // The change is measured against the length of the whole parameter vector: a move of 0.5
        // at a length of 1000 gives 0.0005. Focal lengths in pixels therefore outweigh the
        // rotation components.
        if (cv::norm(cam_params_, prevParams, cv::NORM_RELATIVE | cv::NORM_L2) < epsilon) {
            m_converged = true;
            break;
        }
    }
}

bool RayBundleAdjuster::finish(std::vector<cv::detail::CameraParams> &cameras)
{
    // Checked before anything is written, so a failed run leaves the caller's cameras as they
    // were.
    for (int i = 0; i < cam_params_.rows; ++i) {
        const double v = cam_params_.at<double>(i, 0);
        if (std::isnan(v) || std::isinf(v))
            return false;
    }
    obtainRefinedCameraParams(cameras);

    // The motion normalised to the centre image, as the library does.
    cv::detail::Graph spanTree;
    std::vector<int> centers;
    // The centre is chosen from the matches, not from the refined cameras, and the first is used
    // if there are several.
    cv::detail::findMaxSpanningTree(num_images_, *m_pairwise, spanTree, centers);
    // Inverted into its own matrix before the loop, which also overwrites the centre camera's R.
    // That camera ends at the identity up to rounding. cam_params_ stays unrotated, so finishing
    // again after a resume does not apply the turn twice.
    const cv::Mat rInv = cameras[centers[0]].R.inv();
    for (int i = 0; i < num_images_; ++i)
        cameras[i].R = rInv * cameras[i].R;
    return true;
}
