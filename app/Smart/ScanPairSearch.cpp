#include "Smart/ScanPairSearch.h"
#include "Smart/ParallelFailure.h"

#include "Smart/ExactNearestMatcher.h"
#include "Smart/PictureSets.h"
#include "Smart/ScanEstimator.h"

#include <QDebug>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <exception>
#include <numeric>

using cv::detail::ImageFeatures;
using cv::detail::MatchesInfo;

namespace {

constexpr int kGrid = 8;           // cells per side (an eighth: within a 15 % overlap)...
constexpr int kPerCell = 8;        // ...and features kept in each along the sides, half as many inside
constexpr float kRatio = 0.8f;     // nearest against second nearest
constexpr int kMinMatches = 6;     // as the library's matchers
constexpr int kMinInliers = 8;
constexpr double kMinInlierShare = 0.2;
constexpr double kRansacPx = 3.0;  // as the library's affine matcher
constexpr double kMaxZoom = 1.25;  // a scan's pictures share their scale
constexpr double kMinOverlap = 0.03; // of the smaller picture's area
constexpr double kBandMargin = 0.06; // of the larger side: room for the search's error around the overlap
constexpr double kMinBandMargin = 16; // px

// The strongest features of each grid cell: indices into the keypoints.
// The cells along the sides lie in every overlap a scan has; the inner
// ones only in wide overlaps, which hold many cells: they keep fewer (the
// search compares every feature of a pair with every other).
std::vector<int> strongest(const ImageFeatures &f)
{
    std::vector<int> order(f.keypoints.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return f.keypoints[a].response > f.keypoints[b].response; });
    std::vector<int> taken(kGrid * kGrid, 0);
    std::vector<int> kept;
    const double cellW = std::max(1, f.img_size.width) / double(kGrid);
    const double cellH = std::max(1, f.img_size.height) / double(kGrid);
    for (int k : order) {
        const cv::Point2f &p = f.keypoints[k].pt;
        const int cx = std::clamp(int(p.x / cellW), 0, kGrid - 1), cy = std::clamp(int(p.y / cellH), 0, kGrid - 1);
        const bool side = cx == 0 || cy == 0 || cx == kGrid - 1 || cy == kGrid - 1;
        if (taken[cy * kGrid + cx]++ < (side ? kPerCell : kPerCell / 2))
            kept.push_back(k);
    }
    return kept;
}

struct Thin
{
    ImageFeatures features; // the kept features only
    cv::Mat descriptors;
};

// The pair's matches and inliers when a similarity near the identity's
// scale fits them; info.confidence stays 0 otherwise.
void matchThin(const Thin &a, const Thin &b, MatchesInfo &info)
{
    if (a.descriptors.rows < kMinMatches || b.descriptors.rows < kMinMatches)
        return;
    std::vector<cv::Point2f> from, to;
    auto offer = [&](const cv::DMatch &best, float second) {
        if (best.distance < kRatio * second) {
            info.matches.push_back(best);
            from.push_back(a.features.keypoints[best.queryIdx].pt);
            to.push_back(b.features.keypoints[best.trainIdx].pt);
        }
    };
    if (a.descriptors.depth() == CV_8U && b.descriptors.type() == a.descriptors.type()) {
        // The brute-force matcher's two nearest (ties kept in order), a
        // few times faster: the search compares every pair of pictures.
        std::vector<TwoNearest> fromA, fromB;
        twoNearestHamming(a.descriptors, b.descriptors, fromA, fromB);
        for (int i = 0; i < static_cast<int>(fromA.size()); ++i)
            if (fromA[i].secondIdx >= 0)
                offer(cv::DMatch(i, fromA[i].bestIdx, float(fromA[i].best)), float(fromA[i].second));
    } else {
        cv::BFMatcher matcher(a.descriptors.depth() == CV_8U ? cv::NORM_HAMMING : cv::NORM_L2);
        std::vector<std::vector<cv::DMatch>> knn;
        matcher.knnMatch(a.descriptors, b.descriptors, knn, 2);
        for (const auto &m : knn)
            if (m.size() == 2)
                offer(m[0], m[1].distance);
    }
    if (static_cast<int>(info.matches.size()) < kMinMatches)
        return;
    const cv::Mat h = cv::estimateAffinePartial2D(from, to, info.inliers_mask, cv::RANSAC, kRansacPx);
    if (h.empty())
        return;
    const double zoom = std::hypot(h.at<double>(0, 0), h.at<double>(1, 0));
    if (zoom > kMaxZoom || zoom < 1 / kMaxZoom)
        return;
    info.num_inliers = cv::countNonZero(info.inliers_mask);
    // Few features, so a looser rule than the library's confidence: pairs
    // that do not overlap keep a handful of chance inliers at most.
    if (info.num_inliers >= kMinInliers && info.num_inliers >= kMinInlierShare * double(info.matches.size()))
        info.confidence = 1;
}

// How much of the smaller of two placed pictures the other covers.
double overlap(const cv::detail::CameraParams &a, cv::Size sizeA, const cv::detail::CameraParams &b, cv::Size sizeB)
{
    // b's corners on the panorama (its placement, the camera's inverse),
    // then into a's pixels (a's camera).
    cv::Mat ra, rb;
    a.R.convertTo(ra, CV_64F);
    b.R.convertTo(rb, CV_64F);
    const cv::Mat bToA = ra * rb.inv();
    std::vector<cv::Point2f> corners{{0, 0},
                                     {float(sizeB.width), 0},
                                     {float(sizeB.width), float(sizeB.height)},
                                     {0, float(sizeB.height)}};
    cv::perspectiveTransform(corners, corners, bToA);
    const std::vector<cv::Point2f> rectA{
        {0, 0}, {float(sizeA.width), 0}, {float(sizeA.width), float(sizeA.height)}, {0, float(sizeA.height)}};
    std::vector<cv::Point2f> common;
    const float area = cv::intersectConvexConvex(rectA, corners, common, true);
    const double smaller = std::min(sizeA.area(), sizeB.area());
    return smaller > 0 && area > 0 ? area / smaller : 0.0;
}

} // namespace

cv::Mat ScanPairSearch::pairsToMatch(const std::vector<ImageFeatures> &features)
{
    const int n = static_cast<int>(features.size());
    m_chosen = 0;
    m_sets = 0;
    m_setOf.assign(n, -1);
    m_placement.assign(n, cv::Matx33d::eye());
    m_placed.assign(n, false);
    m_found = cv::Mat(n, n, CV_8U, cv::Scalar(0));
    cv::Mat mask(n, n, CV_8U, cv::Scalar(0));

    std::vector<Thin> thin(n);
    for (int i = 0; i < n; ++i) {
        const std::vector<int> kept = strongest(features[i]);
        const cv::Mat all = features[i].descriptors.getMat(cv::ACCESS_READ);
        thin[i].features.img_idx = i;
        thin[i].features.img_size = features[i].img_size;
        thin[i].descriptors.create(static_cast<int>(kept.size()), all.cols, all.type());
        for (std::size_t k = 0; k < kept.size(); ++k) {
            thin[i].features.keypoints.push_back(features[i].keypoints[kept[k]]);
            all.row(kept[k]).copyTo(thin[i].descriptors.row(static_cast<int>(k)));
        }
    }

    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            pairs.emplace_back(i, j);
    // OpenMP like the engines' other loops. Each pair fills its own slot;
    // pairs are handed out one at a time, as their costs differ widely. A
    // library error may not leave a parallel region: the first is kept and
    // thrown after it.
    const int pairCount = static_cast<int>(pairs.size());
    std::vector<MatchesInfo> found(pairs.size());
    ParallelFailure failure;
#pragma omp parallel for schedule(dynamic)
    for (int k = 0; k < pairCount; ++k) {
        try {
            matchThin(thin[pairs[k].first], thin[pairs[k].second], found[k]);
        } catch (...) {
            failure.capture();
        }
    }
    failure.rethrow();

    // The sets of pictures the found pairs join.
    PictureSets sets(n);
    for (std::size_t k = 0; k < pairs.size(); ++k)
        if (found[k].confidence > 0) {
            mask.at<uchar>(pairs[k].first, pairs[k].second) = 1;
            m_found.at<uchar>(pairs[k].first, pairs[k].second) = 1;
            sets.join(pairs[k].first, pairs[k].second);
        }

    // Each set placed on its own; its pairs whose pictures overlap there are
    // matched. A set that cannot be placed has all its pairs matched.
    std::vector<int> setOf(n);
    for (int i = 0; i < n; ++i)
        setOf[i] = sets.find(i);
    m_setOf = setOf;
    for (int s = 0; s < n; ++s) {
        std::vector<int> members;
        for (int i = 0; i < n; ++i)
            if (setOf[i] == s)
                members.push_back(i);
        const int m = static_cast<int>(members.size());
        if (m < 2)
            continue;
        std::vector<ImageFeatures> subset(m);
        std::vector<MatchesInfo> subsetPairs(m * m);
        for (int a = 0; a < m; ++a) {
            subset[a] = thin[members[a]].features;
            subset[a].img_idx = a;
        }
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            if (found[k].confidence <= 0 || setOf[pairs[k].first] != s)
                continue;
            const int a = int(std::find(members.begin(), members.end(), pairs[k].first) - members.begin());
            const int b = int(std::find(members.begin(), members.end(), pairs[k].second) - members.begin());
            subsetPairs[a * m + b] = found[k];
        }
        ScanEstimator estimator(1.0);
        std::vector<cv::detail::CameraParams> cameras;
        const bool placed = estimator(subset, subsetPairs, cameras);
        if (placed) {
            ++m_sets;
            for (int a = 0; a < m; ++a) {
                cv::Mat r;
                cameras[a].R.convertTo(r, CV_64F);
                m_placement[members[a]] = cv::Matx33d(r);
                m_placed[members[a]] = true;
            }
        }
        for (int a = 0; a < m; ++a)
            for (int b = a + 1; b < m; ++b)
                if (!placed
                    || overlap(cameras[a], subset[a].img_size, cameras[b], subset[b].img_size) >= kMinOverlap)
                    mask.at<uchar>(members[a], members[b]) = 1;
    }

    // Pictures in different sets: matched in full, as the search may have
    // missed what joins them.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (setOf[i] != setOf[j])
                mask.at<uchar>(i, j) = 1;
    m_chosen = cv::countNonZero(mask);
    return mask;
}

bool ScanPairSearch::predicted(int a, int b, cv::Matx33d &bToA) const
{
    const int n = static_cast<int>(m_setOf.size());
    if (a < 0 || b < 0 || a >= n || b >= n || !m_placed[a] || !m_placed[b] || m_setOf[a] != m_setOf[b])
        return false;
    bToA = m_placement[a] * m_placement[b].inv();
    return true;
}

namespace {

// The features of `from` that land on a picture of size `onto` through
// `fromToOnto`, the picture grown by the margin on every side: their
// keypoints and descriptors, and their indices in `from`.
ImageFeatures inOverlap(const ImageFeatures &from, const cv::Matx33d &fromToOnto, cv::Size onto,
                        std::vector<int> &indices)
{
    const double margin =
        std::max(kMinBandMargin, kBandMargin * std::max(std::max(onto.width, onto.height),
                                                         std::max(from.img_size.width, from.img_size.height)));
    ImageFeatures out;
    out.img_idx = from.img_idx;
    out.img_size = from.img_size;
    indices.clear();
    for (int k = 0; k < static_cast<int>(from.keypoints.size()); ++k) {
        const cv::Point2f &p = from.keypoints[k].pt;
        const cv::Vec3d q = fromToOnto * cv::Vec3d(p.x, p.y, 1.0);
        if (q[2] <= 0)
            continue;
        const double x = q[0] / q[2], y = q[1] / q[2];
        if (x >= -margin && y >= -margin && x < onto.width + margin && y < onto.height + margin)
            indices.push_back(k);
    }
    const cv::Mat all = from.descriptors.getMat(cv::ACCESS_READ);
    cv::Mat descriptors(static_cast<int>(indices.size()), all.cols, all.type());
    out.keypoints.reserve(indices.size());
    for (std::size_t k = 0; k < indices.size(); ++k) {
        out.keypoints.push_back(from.keypoints[indices[k]]);
        all.row(indices[k]).copyTo(descriptors.row(static_cast<int>(k)));
    }
    descriptors.copyTo(out.descriptors);
    return out;
}

} // namespace

void ScanPairSearch::matchChosen(cv::detail::FeaturesMatcher &matcher, const std::vector<ImageFeatures> &features,
                                 const cv::Mat &chosen, std::vector<MatchesInfo> &pairwise,
                                 double confidence) const
{
    const int n = static_cast<int>(features.size());
    CV_Assert(chosen.type() == CV_8U && chosen.rows == n && chosen.cols == n);
    const bool searched = static_cast<int>(m_setOf.size()) == n;
    std::vector<std::pair<int, int>> pairs; // as the matcher lists them
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (!features[i].keypoints.empty() && !features[j].keypoints.empty() && chosen.at<uchar>(i, j))
                pairs.emplace_back(i, j);
    pairwise.clear();
    pairwise.resize(static_cast<std::size_t>(n) * n);
    std::vector<char> guided(pairs.size(), 0);

    // Each pair with a random generator of its own (the matcher's index
    // draws from it), seeded from the caller's as the matcher's list form
    // does: the result does not depend on the threads.
    const uint64 seed = cv::theRNG().state;
    const int count = static_cast<int>(pairs.size());
    ParallelFailure failure;
#pragma omp parallel for schedule(dynamic)
    for (int k = 0; k < count; ++k) {
        try {
            const int i = pairs[k].first, j = pairs[k].second;
            MatchesInfo &info = pairwise[static_cast<std::size_t>(i) * n + j];
            cv::Matx33d jToI;
            if (searched && predicted(i, j, jToI)) {
                std::vector<int> fromI, fromJ;
                const ImageFeatures a = inOverlap(features[i], jToI.inv(), features[j].img_size, fromI);
                const ImageFeatures b = inOverlap(features[j], jToI, features[i].img_size, fromJ);
                cv::theRNG() = cv::RNG(seed + static_cast<uint64>(k));
                if (!a.keypoints.empty() && !b.keypoints.empty())
                    matcher(a, b, info);
                for (cv::DMatch &m : info.matches) {
                    m.queryIdx = fromI[m.queryIdx];
                    m.trainIdx = fromJ[m.trainIdx];
                }
                guided[k] = 1;
            }
            // The search joined the pair, so it should match: the overlap
            // may lie elsewhere. All features then; the better result stays.
            if (!guided[k] || (m_found.at<uchar>(i, j) && info.confidence < confidence)) {
                MatchesInfo full;
                cv::theRNG() = cv::RNG(seed + static_cast<uint64>(k));
                matcher(features[i], features[j], full);
                if (!guided[k] || full.confidence > info.confidence) {
                    info = full;
                    guided[k] = 0;
                }
            }
            info.src_img_idx = i;
            info.dst_img_idx = j;
            MatchesInfo &mirror = pairwise[static_cast<std::size_t>(j) * n + i];
            mirror = info;
            mirror.src_img_idx = j;
            mirror.dst_img_idx = i;
            if (!info.H.empty())
                mirror.H = info.H.inv();
            for (cv::DMatch &m : mirror.matches)
                std::swap(m.queryIdx, m.trainIdx);
        } catch (...) {
            failure.capture();
        }
    }
    failure.rethrow();
    m_guided = static_cast<int>(std::count(guided.begin(), guided.end(), 1));
    m_guidedMask = cv::Mat(n, n, CV_8U, cv::Scalar(0));
    for (int k = 0; k < count; ++k)
        m_guidedMask.at<uchar>(pairs[k].first, pairs[k].second) = guided[k];
}

bool joinsAllPictures(int n, const std::vector<MatchesInfo> &pairwise, float confidence)
{
    PictureSets sets(n);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (pairwise[i * n + j].confidence >= confidence)
                sets.join(i, j);
    return sets.count() <= 1;
}

void matchScanPairs(cv::detail::FeaturesMatcher &matcher, const std::vector<ImageFeatures> &features,
                    std::vector<MatchesInfo> &pairwise, float confidence)
{
    const int n = static_cast<int>(features.size());
    ScanPairSearch search;
    const cv::Mat chosen = search.pairsToMatch(features);
    search.matchChosen(matcher, features, chosen, pairwise, confidence);
    if (joinsAllPictures(n, pairwise, confidence))
        return;
    qDebug() << "ss scan pairs leave pictures apart; matching the other pairs";
    const cv::Mat &guided = search.guidedMask();
    cv::Mat rest(n, n, CV_8U, cv::Scalar(0));
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            rest.at<uchar>(i, j) = !chosen.at<uchar>(i, j)
                || (guided.at<uchar>(i, j) && pairwise[i * n + j].confidence < confidence);
    std::vector<MatchesInfo> more;
    matcher(features, more, rest.getUMat(cv::ACCESS_READ));
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (rest.at<uchar>(i, j) && more[i * n + j].confidence >= pairwise[i * n + j].confidence) {
                pairwise[i * n + j] = more[i * n + j];
                pairwise[j * n + i] = more[j * n + i];
            }
}

namespace {

constexpr double kShareRoom = 0.03;   // of the side: a stage's steps differ a little
constexpr double kUnknownShare = 0.3; // no pair joined: bands that hold most of any overlap a scan has
constexpr double kMostShare = 0.35;   // wider bands leave too little of the middle out to pay for their edges
constexpr int kBandPad = 16;          // px past a band's inner edge: the finder's border loses its features there

} // namespace

cv::Vec2d scanOverlapShares(const std::vector<ImageFeatures> &features, const std::vector<MatchesInfo> &pairwise,
                            float confidence)
{
    const int n = static_cast<int>(features.size());
    double share[2] = {-1, -1};
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const MatchesInfo &m = pairwise[std::size_t(i) * n + j];
            if (m.confidence < confidence || m.H.empty())
                continue;
            const cv::Size size = features[i].img_size;
            const double shift[2] = {std::abs(m.H.at<double>(0, 2)), std::abs(m.H.at<double>(1, 2))};
            const double side[2] = {double(size.width), double(size.height)};
            // Side by side in a direction: shifted by more than half the
            // picture there (a pair above the other overlaps it nearly whole
            // across).
            for (int d = 0; d < 2; ++d)
                if (side[d] > 0 && shift[d] >= 0.5 * side[d] && shift[d] < side[d])
                    share[d] = std::max(share[d], 1.0 - shift[d] / side[d]);
        }
    if (share[0] < 0 && share[1] < 0)
        return {kUnknownShare, kUnknownShare};
    for (int d = 0; d < 2; ++d)
        if (share[d] < 0)
            share[d] = share[1 - d];
    return {share[0] + kShareRoom, share[1] + kShareRoom};
}

void featuresInBands(cv::Feature2D &finder, const cv::Mat &image, cv::Vec2d shares, ImageFeatures &features)
{
    features.img_size = image.size();
    features.keypoints.clear();
    const int w = image.cols, h = image.rows;
    const int bw = cvRound(shares[0] * w), bh = cvRound(shares[1] * h);
    cv::Mat descriptors;
    if (bw <= 0 || bh <= 0 || shares[0] > kMostShare || shares[1] > kMostShare || 2 * (bw + kBandPad) >= w
        || 2 * (bh + kBandPad) >= h) {
        finder.detectAndCompute(image, cv::noArray(), features.keypoints, descriptors);
        descriptors.copyTo(features.descriptors);
        return;
    }
    // Each band's own features (those of its core), found on the core and
    // its pad towards the middle; the top and bottom bands run across the
    // whole width, the left and right ones between them.
    const cv::Rect cores[4] = {{0, 0, w, bh}, {0, h - bh, w, bh}, {0, bh, bw, h - 2 * bh}, {w - bw, bh, bw, h - 2 * bh}};
    const cv::Rect whole(0, 0, w, h);
    std::vector<cv::Mat> kept;
    for (const cv::Rect &core : cores) {
        const cv::Rect crop =
            cv::Rect(core.x - kBandPad, core.y - kBandPad, core.width + 2 * kBandPad, core.height + 2 * kBandPad) & whole;
        std::vector<cv::KeyPoint> points;
        cv::Mat found;
        finder.detectAndCompute(image(crop), cv::noArray(), points, found);
        for (std::size_t k = 0; k < points.size(); ++k) {
            cv::KeyPoint p = points[k];
            p.pt += cv::Point2f(float(crop.x), float(crop.y));
            if (p.pt.x < core.x || p.pt.y < core.y || p.pt.x >= core.x + core.width || p.pt.y >= core.y + core.height)
                continue;
            features.keypoints.push_back(p);
            kept.push_back(found.row(static_cast<int>(k)));
        }
    }
    if (!kept.empty())
        cv::vconcat(kept, descriptors);
    descriptors.copyTo(features.descriptors);
}

namespace {

// The pairs that the confident ones leave in different sets: an n x n
// CV_8U mask (upper triangle); none when all pictures are joined.
cv::Mat apartPairs(int n, const std::vector<MatchesInfo> &pairwise, float confidence)
{
    PictureSets sets(n);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (pairwise[i * n + j].confidence >= confidence)
                sets.join(i, j);
    cv::Mat apart(n, n, CV_8U, cv::Scalar(0));
    if (sets.count() <= 1)
        return apart;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            apart.at<uchar>(i, j) = sets.find(i) != sets.find(j);
    return apart;
}

} // namespace

bool matchApartPairsAgain(cv::detail::FeaturesMatcher &matcher, std::vector<ImageFeatures> &features,
                          std::vector<MatchesInfo> &pairwise, float confidence,
                          const std::function<void(std::vector<ImageFeatures> &)> &findAgain)
{
    const int n = static_cast<int>(features.size());
    const cv::Mat apart = apartPairs(n, pairwise, confidence);
    if (cv::countNonZero(apart) == 0)
        return false;
    std::vector<ImageFeatures> again(n);
    findAgain(again);
    CV_Assert(static_cast<int>(again.size()) == n);

    // A pair matched from the new features, its indices moved past the
    // first features of both pictures, where more confident than before.
    std::vector<int> first(n);
    for (int i = 0; i < n; ++i)
        first[i] = static_cast<int>(features[i].keypoints.size());
    auto take = [&](const std::vector<MatchesInfo> &from, const cv::Mat &mask) {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const std::size_t ij = std::size_t(i) * n + j, ji = std::size_t(j) * n + i;
                if (!mask.at<uchar>(i, j) || !(from[ij].confidence > pairwise[ij].confidence))
                    continue;
                pairwise[ij] = from[ij];
                pairwise[ji] = from[ji];
                for (cv::DMatch &m : pairwise[ij].matches) {
                    m.queryIdx += first[i];
                    m.trainIdx += first[j];
                }
                for (cv::DMatch &m : pairwise[ji].matches) {
                    m.queryIdx += first[j];
                    m.trainIdx += first[i];
                }
            }
    };

    // As a scan's first matching: the pairs the search finds overlapping...
    ScanPairSearch search;
    cv::Mat chosen = search.pairsToMatch(again);
    cv::bitwise_and(chosen, apart, chosen);
    std::vector<MatchesInfo> found;
    search.matchChosen(matcher, again, chosen, found, confidence);
    take(found, chosen);
    // ...then, while pictures stay apart, their other pairs from all features.
    const cv::Mat stillApart = apartPairs(n, pairwise, confidence);
    if (cv::countNonZero(stillApart) > 0) {
        const cv::Mat &guided = search.guidedMask();
        cv::Mat rest(n, n, CV_8U, cv::Scalar(0));
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                rest.at<uchar>(i, j) = stillApart.at<uchar>(i, j)
                    && (!chosen.at<uchar>(i, j)
                        || (guided.at<uchar>(i, j) && found[std::size_t(i) * n + j].confidence < confidence));
        if (cv::countNonZero(rest) > 0) {
            std::vector<MatchesInfo> more;
            matcher(again, more, rest.getUMat(cv::ACCESS_READ));
            take(more, rest);
        }
    }

    for (int i = 0; i < n; ++i) {
        features[i].keypoints.insert(features[i].keypoints.end(), again[i].keypoints.begin(), again[i].keypoints.end());
        if (again[i].descriptors.empty())
            continue;
        if (features[i].descriptors.empty()) {
            features[i].descriptors = again[i].descriptors;
            continue;
        }
        cv::Mat both;
        cv::vconcat(features[i].descriptors.getMat(cv::ACCESS_READ), again[i].descriptors.getMat(cv::ACCESS_READ), both);
        both.copyTo(features[i].descriptors);
    }
    return true;
}
