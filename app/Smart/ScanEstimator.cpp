#include "Smart/ScanEstimator.h"

#include "Smart/PictureSets.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kParams = 4;          // a, b, tx, ty: p -> [a -b; b a] p + t (a = 1, b = 0 for shifts)
constexpr double kHuber = 1.0;      // px: matches further off count less
constexpr int kReweightings = 3;    // solves per set of pairs
constexpr double kPairFactor = 3.0; // a pair this many times the median's residual is suspect...
constexpr double kPairFloor = 1.5;  // ...when also above this (px)
constexpr double kModelGain = 0.7;  // similarities must cut the residual this much

// One confident pair's inlier matches, each point relative to its
// picture's centre (better conditioned normal equations).
struct PairMatches
{
    int first = 0, second = 0;
    std::vector<cv::Point2d> p, q; // in the first picture, in the second
    std::vector<double> weight;
    double rms = 0;
    bool kept = true;
};

cv::Point2d placed(const double *s, const cv::Point2d &p)
{
    return {s[0] * p.x - s[1] * p.y + s[2], s[1] * p.x + s[0] * p.y + s[3]};
}

// Whether the kept pairs, without pair `without`, join all n pictures.
bool joinsAll(int n, const std::vector<PairMatches> &pairs, int without)
{
    PictureSets sets(n);
    for (int k = 0; k < static_cast<int>(pairs.size()); ++k)
        if (k != without && pairs[k].kept)
            sets.join(pairs[k].first, pairs[k].second);
    return sets.count() == 1;
}

// The weighted least-squares placement of all pictures with the anchor's
// held at the identity, shifts only or similarities; false when the normal
// equations are singular.
bool solvePlacement(int n, int anchor, bool shiftsOnly, const std::vector<PairMatches> &pairs,
                    std::vector<double> &params)
{
    const int size = kParams * n;
    cv::Mat_<double> normal = cv::Mat_<double>::zeros(size, size);
    for (const PairMatches &pair : pairs) {
        if (!pair.kept)
            continue;
        double local[2 * kParams][2 * kParams] = {};
        for (std::size_t m = 0; m < pair.p.size(); ++m) {
            const cv::Point2d &p = pair.p[m], &q = pair.q[m];
            const double w = pair.weight[m];
            // d(residual)/d(first's a, b, tx, ty, second's a, b, tx, ty)
            const double rx[2 * kParams] = {p.x, -p.y, 1, 0, -q.x, q.y, -1, 0};
            const double ry[2 * kParams] = {p.y, p.x, 0, 1, -q.y, -q.x, 0, -1};
            for (int r = 0; r < 2 * kParams; ++r)
                for (int c = r; c < 2 * kParams; ++c)
                    local[r][c] += w * (rx[r] * rx[c] + ry[r] * ry[c]);
        }
        const int base[2] = {kParams * pair.first, kParams * pair.second};
        for (int r = 0; r < 2 * kParams; ++r)
            for (int c = r; c < 2 * kParams; ++c) {
                const int gr = base[r / kParams] + r % kParams, gc = base[c / kParams] + c % kParams;
                normal(gr, gc) += local[r][c];
                if (gr != gc)
                    normal(gc, gr) += local[r][c];
            }
    }

    // The known numbers (the anchor's; with shifts only, every picture's
    // rotation and scale) move to the right side.
    params.assign(size, 0);
    std::vector<int> free, fixed;
    for (int k = 0; k < size; ++k) {
        const bool known = k / kParams == anchor || (shiftsOnly && k % kParams < 2);
        (known ? fixed : free).push_back(k);
        if (known && k % kParams == 0)
            params[k] = 1;
    }
    const int unknowns = static_cast<int>(free.size());
    cv::Mat_<double> a(unknowns, unknowns), b(unknowns, 1);
    for (int r = 0; r < unknowns; ++r) {
        double rhs = 0;
        for (int k : fixed)
            rhs -= normal(free[r], k) * params[k];
        b(r) = rhs;
        for (int c = 0; c < unknowns; ++c)
            a(r, c) = normal(free[r], free[c]);
    }
    cv::Mat_<double> x;
    if (!cv::solve(a, b, x, cv::DECOMP_CHOLESKY))
        return false;
    for (int r = 0; r < unknowns; ++r)
        params[free[r]] = x(r);
    return std::all_of(params.begin(), params.end(), [](double v) { return std::isfinite(v); });
}

// Each kept pair's root mean square residual, and the matches' new weights.
void measureResiduals(const std::vector<double> &params, std::vector<PairMatches> &pairs)
{
    for (PairMatches &pair : pairs) {
        if (!pair.kept)
            continue;
        const double *s = params.data() + kParams * pair.first;
        const double *t = params.data() + kParams * pair.second;
        double sum = 0;
        for (std::size_t m = 0; m < pair.p.size(); ++m) {
            const double r = cv::norm(placed(s, pair.p[m]) - placed(t, pair.q[m]));
            sum += r * r;
            pair.weight[m] = r > kHuber ? kHuber / r : 1.0;
        }
        pair.rms = std::sqrt(sum / static_cast<double>(pair.p.size()));
    }
}

// The placement by one model: solved with the matches reweighed, then the
// worst pair dropped while it fits far worse than the typical one and the
// others still join every picture, and solved again. `rms` is that of the
// kept matches (px).
bool place(int n, int anchor, bool shiftsOnly, std::vector<PairMatches> &pairs, std::vector<double> &params,
           std::vector<std::pair<int, int>> &dropped, double &rms)
{
    for (;;) {
        for (PairMatches &pair : pairs)
            std::fill(pair.weight.begin(), pair.weight.end(), 1.0);
        for (int round = 0; round < kReweightings; ++round) {
            if (!solvePlacement(n, anchor, shiftsOnly, pairs, params))
                return false;
            measureResiduals(params, pairs);
        }
        std::vector<double> pairRms;
        for (const PairMatches &pair : pairs)
            if (pair.kept)
                pairRms.push_back(pair.rms);
        std::nth_element(pairRms.begin(), pairRms.begin() + pairRms.size() / 2, pairRms.end());
        const double limit = std::max(kPairFloor, kPairFactor * pairRms[pairRms.size() / 2]);
        int worst = -1;
        for (int k = 0; k < static_cast<int>(pairs.size()); ++k)
            if (pairs[k].kept && pairs[k].rms > limit && (worst < 0 || pairs[k].rms > pairs[worst].rms)
                && joinsAll(n, pairs, k))
                worst = k;
        if (worst < 0)
            break;
        pairs[worst].kept = false;
        dropped.emplace_back(pairs[worst].first, pairs[worst].second);
    }
    double sum = 0;
    std::size_t count = 0;
    for (const PairMatches &pair : pairs)
        if (pair.kept) {
            sum += pair.rms * pair.rms * static_cast<double>(pair.p.size());
            count += pair.p.size();
        }
    rms = count ? std::sqrt(sum / static_cast<double>(count)) : 0;
    return true;
}

} // namespace

ScanEstimator::ScanEstimator(double confidenceThreshold)
    : m_confidenceThreshold(confidenceThreshold)
{
}

bool ScanEstimator::estimate(const std::vector<cv::detail::ImageFeatures> &features,
                             const std::vector<cv::detail::MatchesInfo> &pairwise,
                             std::vector<cv::detail::CameraParams> &cameras)
{
    m_dropped.clear();
    m_rms = 0;
    const int n = static_cast<int>(features.size());
    cameras.assign(n, cv::detail::CameraParams());
    if (n < 2)
        return n == 1;

    std::vector<cv::Point2d> centre(n);
    for (int i = 0; i < n; ++i)
        centre[i] = cv::Point2d(features[i].img_size.width, features[i].img_size.height) * 0.5;
    std::vector<PairMatches> pairs;
    std::vector<int> inliersOf(n, 0);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const cv::detail::MatchesInfo &info = pairwise[i * n + j];
            if (info.confidence < m_confidenceThreshold || info.num_inliers <= 0)
                continue;
            PairMatches pair;
            pair.first = i;
            pair.second = j;
            for (std::size_t k = 0; k < info.matches.size(); ++k) {
                if (k >= info.inliers_mask.size() || !info.inliers_mask[k])
                    continue;
                const cv::DMatch &m = info.matches[k];
                pair.p.push_back(cv::Point2d(features[i].keypoints[m.queryIdx].pt) - centre[i]);
                pair.q.push_back(cv::Point2d(features[j].keypoints[m.trainIdx].pt) - centre[j]);
            }
            if (pair.p.empty())
                continue;
            pair.weight.assign(pair.p.size(), 1.0);
            inliersOf[i] += static_cast<int>(pair.p.size());
            inliersOf[j] += static_cast<int>(pair.p.size());
            pairs.push_back(std::move(pair));
        }
    if (!joinsAll(n, pairs, -1))
        return false;
    // The best-joined picture holds still; the others are placed around it.
    const int anchor = static_cast<int>(std::max_element(inliersOf.begin(), inliersOf.end()) - inliersOf.begin());

    // Shifts unless similarities fit clearly better (see the header).
    std::vector<PairMatches> shifted = pairs;
    std::vector<double> params, similar;
    std::vector<std::pair<int, int>> dropped, droppedSimilar;
    double rms = 0, rmsSimilar = 0;
    const bool shiftsPlaced = place(n, anchor, true, shifted, params, dropped, rms);
    const bool similarPlaced = place(n, anchor, false, pairs, similar, droppedSimilar, rmsSimilar);
    if (!shiftsPlaced && !similarPlaced)
        return false;
    m_shiftsOnly = shiftsPlaced && !(similarPlaced && rmsSimilar < kModelGain * rms);
    if (!m_shiftsOnly) {
        params.swap(similar);
        dropped.swap(droppedSimilar);
        rms = rmsSimilar;
    }
    m_dropped = dropped;
    m_rms = rms;

    // Placement of picture i on the anchor's plane, in its own pixels:
    // P = S (p - c_i) + t + c_anchor. The camera is its inverse.
    for (int i = 0; i < n; ++i) {
        const double *s = params.data() + kParams * i;
        const cv::Matx22d rotation(s[0], -s[1], s[1], s[0]);
        const cv::Vec2d shift = cv::Vec2d(s[2], s[3]) + cv::Vec2d(centre[anchor].x, centre[anchor].y)
            - rotation * cv::Vec2d(centre[i].x, centre[i].y);
        const cv::Matx33d placement(rotation(0, 0), rotation(0, 1), shift[0], rotation(1, 0), rotation(1, 1),
                                    shift[1], 0, 0, 1);
        cameras[i].R = cv::Mat(placement.inv());
    }
    return true;
}
