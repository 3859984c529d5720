#include "Smart/FlatScanFocal.h"
#include "Smart/ParallelFailure.h"

#include "Smart/RayBundleAdjuster.h"

#include <QDebug>

#include <opencv2/calib3d.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>

namespace {

// How far the long focal length lets the projection depart from a plane at
// the panorama's edge (a sphere's x - f atan(x / f) is about x^3 / 3f^2).
constexpr double kFlatness = 0.05; // px
// Beyond this angle between two cameras' axes the views are a turning
// camera's, whatever their error says.
constexpr double kWidestScan = 1.0; // rad
// Adjustment steps before the two starts are compared.
constexpr int kProbeSteps = 10;

} // namespace

bool preferFlatScanFocal(const std::vector<cv::detail::ImageFeatures> &features,
                         const std::vector<cv::detail::MatchesInfo> &pairwise, double confThresh,
                         std::vector<cv::detail::CameraParams> &cameras,
                         std::unique_ptr<RayBundleAdjuster> *adjustment)
{
    const std::size_t count = cameras.size();
    if (count < 2)
        return false;
    std::vector<double> focals;
    double diagonal = 0;
    std::vector<cv::Vec3d> axes;
    for (std::size_t i = 0; i < count; ++i) {
        focals.push_back(cameras[i].focal);
        diagonal = std::max(diagonal, std::hypot(features[i].img_size.width, features[i].img_size.height));
        cv::Mat r;
        cameras[i].R.convertTo(r, CV_64F);
        axes.emplace_back(r.at<double>(0, 2), r.at<double>(1, 2), r.at<double>(2, 2));
    }
    std::sort(focals.begin(), focals.end());
    const double focal = focals[count / 2];
    double widest = 0;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            widest = std::max(widest, std::acos(std::clamp(axes[i].dot(axes[j]) / (cv::norm(axes[i]) * cv::norm(axes[j])),
                                                           -1.0, 1.0)));
    if (!(focal > 0) || !(widest < kWidestScan))
        return false;

    // The panorama's extent as the estimate places the pictures, and the
    // focal length that keeps it flat.
    const double extent = focal * std::tan(widest) + diagonal;
    const double scale = extent * std::sqrt(extent / (3 * kFlatness)) / focal;
    if (!(scale > 1))
        return false;
    std::vector<cv::detail::CameraParams> flat = cameras;
    for (auto &camera : flat) {
        // The same placements (of the nearest rotations, which the
        // adjustment starts from): angles shrink as the focal length grows.
        cv::Mat rvec;
        cv::Rodrigues(camera.R, rvec);
        cv::Mat r;
        cv::Rodrigues(rvec / scale, r);
        r.convertTo(camera.R, CV_32F);
        camera.focal *= scale;
    }
    // Both starts are first brought together by a few adjustment steps (the
    // estimate's pictures disagree by many pixels where the pairs close
    // loops); after them the error tells which projection fits the pairs.
    // Each start's adjuster is kept: the full adjustment of the one taken
    // begins with the same steps.
    auto adjustedError = [&](std::vector<cv::detail::CameraParams> start, std::unique_ptr<RayBundleAdjuster> &adjuster) {
        adjuster = std::make_unique<RayBundleAdjuster>();
        adjuster->setConfThresh(confThresh);
        adjuster->setTermCriteria(
            cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, kProbeSteps, DBL_EPSILON));
        if (!(*adjuster)(features, pairwise, start)) {
            adjuster.reset();
            return -1.0;
        }
        return RayBundleAdjuster::rmsError(features, pairwise, start, confThresh);
    };
    // The two runs are independent and each mostly one thread's solver, so
    // side by side. A library error may not leave a parallel region: the
    // first is kept and thrown after it.
    std::unique_ptr<RayBundleAdjuster> estimatedRun, flatRun;
    double estimated = -1, flatError = -1;
    ParallelFailure failure;
#pragma omp parallel for schedule(static, 1)
    for (int start = 0; start < 2; ++start) {
        try {
            if (start == 0)
                estimated = adjustedError(cameras, estimatedRun);
            else
                flatError = adjustedError(flat, flatRun);
        } catch (...) {
            failure.capture();
        }
    }
    failure.rethrow();
    if (!(flatError >= 0 && (estimated < 0 || flatError < estimated))) {
        if (adjustment)
            *adjustment = std::move(estimatedRun);
        return false;
    }
    qDebug().nospace() << "ss flat scan: focal length " << focal << " -> " << focal * scale << ", error "
                       << estimated << " -> " << flatError << " px";
    cameras.swap(flat);
    if (adjustment)
        *adjustment = std::move(flatRun);
    return true;
}
