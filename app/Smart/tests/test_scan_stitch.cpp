// The scan mode's placement: the estimator that places every picture from
// all its pairs at once (on matches made up with known geometry: noise,
// a wrong pair, pictures apart), the search for the pairs worth matching
// and their matching from the overlap alone, and whole static runs over
// scans of tiles cut at known places.
#include "Smart/AxisMaskWarp.h"
#include "Smart/ExactNearestMatcher.h"
#include "Smart/GainTable.h"
#include "Smart/PictureSets.h"
#include "Smart/PictureStitch.h"
#include "Smart/ScanEstimator.h"
#include "Smart/ScanPairSearch.h"
#include "Smart/tests/StitchPictures.h"

#include "frame/MatConversions.h"

#include <QtTest>

#include <opencv2/features2d.hpp>
#include <opencv2/stitching/detail/exposure_compensate.hpp>
#include <opencv2/stitching/detail/matchers.hpp>

#include <map>
#include <numeric>
#include <set>
#include <string>
#include <tuple>

using namespace StitchPictures;
using cv::detail::CameraParams;
using cv::detail::ImageFeatures;
using cv::detail::MatchesInfo;

namespace {

constexpr int kCols = 5, kRows = 5;
constexpr int kTileW = 640, kTileH = 480;
constexpr int kStepX = 420, kStepY = 315; // 34 % overlap

// Tile places of a 5 x 5 scan with up to 3 px of jitter, as a hand-moved stage leaves them.
std::vector<cv::Point> scanPlaces()
{
    cv::RNG rng(11);
    std::vector<cv::Point> at;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            at.emplace_back(200 + c * kStepX + rng.uniform(-3, 4), 200 + r * kStepY + rng.uniform(-3, 4));
    return at;
}

const cv::Mat &scanSpecimen()
{
    static const cv::Mat s = specimen(kTileW + (kCols - 1) * kStepX + 400, kTileH + (kRows - 1) * kStepY + 400);
    return s;
}

std::vector<cv::Mat> scanTiles(const std::vector<cv::Point> &at)
{
    std::vector<cv::Mat> tiles;
    for (std::size_t i = 0; i < at.size(); ++i)
        tiles.push_back(tile(scanSpecimen(), at[i].x, at[i].y, kTileW, kTileH, {0, 2, 0, 0, unsigned(i + 1)}));
    return tiles;
}

bool overlapping(cv::Point a, cv::Point b)
{
    return std::abs(a.x - b.x) < kTileW && std::abs(a.y - b.y) < kTileH;
}

// Made-up features and matches of pictures placed at `at` (shifts only):
// points spread over each overlap, seen with Gaussian noise of sigma px.
// shifted: one pair whose matches all point `shift` px off the truth.
struct MadeUp
{
    std::vector<ImageFeatures> features;
    std::vector<MatchesInfo> pairwise;
};

// turn: every other picture turned by this many degrees about its centre.
MadeUp madeUpMatches(const std::vector<cv::Point> &at, double sigma, std::pair<int, int> shifted = {-1, -1},
                     cv::Point2f shift = {}, double turn = 0)
{
    const auto seen = [&](int i, cv::Point2f p) { // specimen point p in picture i
        const cv::Point2f c(kTileW / 2.f, kTileH / 2.f);
        const double a = (i % 2 ? turn : 0) * CV_PI / 180;
        const cv::Point2f d = p - cv::Point2f(at[i]) - c;
        return c + cv::Point2f(float(std::cos(a) * d.x + std::sin(a) * d.y), float(-std::sin(a) * d.x + std::cos(a) * d.y));
    };
    MadeUp m;
    const int n = static_cast<int>(at.size());
    m.features.resize(n);
    m.pairwise.resize(n * n);
    for (int i = 0; i < n; ++i) {
        m.features[i].img_idx = i;
        m.features[i].img_size = cv::Size(kTileW, kTileH);
    }
    cv::RNG rng(3);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            if (!overlapping(at[i], at[j]))
                continue;
            const cv::Rect common = cv::Rect(at[i], cv::Size(kTileW, kTileH)) & cv::Rect(at[j], cv::Size(kTileW, kTileH));
            MatchesInfo &info = m.pairwise[i * n + j];
            const bool off = shifted == std::make_pair(i, j);
            for (int k = 0; k < 40; ++k) {
                const cv::Point2f p(float(rng.uniform(common.x, common.x + common.width)),
                                    float(rng.uniform(common.y, common.y + common.height)));
                const cv::Point2f noise1(float(rng.gaussian(sigma)), float(rng.gaussian(sigma)));
                const cv::Point2f noise2(float(rng.gaussian(sigma)), float(rng.gaussian(sigma)));
                m.features[i].keypoints.emplace_back(seen(i, p) + noise1, 1.f);
                m.features[j].keypoints.emplace_back(seen(j, p) + noise2 + (off ? shift : cv::Point2f()), 1.f);
                info.matches.emplace_back(int(m.features[i].keypoints.size()) - 1,
                                          int(m.features[j].keypoints.size()) - 1, 0.f);
            }
            info.inliers_mask.assign(info.matches.size(), 1);
            info.num_inliers = int(info.matches.size());
            info.confidence = 2;
        }
    return m;
}

// Where each picture's centre lands, against the truth, the common offset
// removed: the placement errors (px).
std::vector<double> cameraErrors(const std::vector<CameraParams> &cameras, const std::vector<cv::Point> &at)
{
    std::vector<cv::Point2d> d;
    cv::Point2d mean(0, 0);
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        cv::Mat r;
        cameras[i].R.convertTo(r, CV_64F);
        const cv::Mat placement = r.inv();
        const cv::Mat centre = placement * (cv::Mat_<double>(3, 1) << kTileW / 2.0, kTileH / 2.0, 1.0);
        d.emplace_back(centre.at<double>(0) - (at[i].x + kTileW / 2.0), centre.at<double>(1) - (at[i].y + kTileH / 2.0));
        mean += d.back() / double(cameras.size());
    }
    std::vector<double> errors;
    for (const auto &e : d)
        errors.push_back(cv::norm(e - mean));
    return errors;
}

// A 3 x 3 stage scan of tiles of a photograph-like specimen (5 MP unless
// told), overlapping by `overlap` per cent, vignetted (25 % at the corners),
// each with its own gain within 4 % and noise, as the bench's natural sets.
// Made once per tile size and overlap for the tests that use it.
struct NaturalScan
{
    std::vector<cv::Mat> tiles;
    std::vector<cv::Point> at;
};

// plain: the bench's other set instead, the graphics-like specimen with
// neither vignetting nor gains.
const NaturalScan &naturalScan(int overlap, cv::Size tileSize = {2592, 1944}, bool plain = false)
{
    static std::map<std::tuple<int, int, int, bool>, NaturalScan> made;
    const auto key = std::make_tuple(tileSize.width, tileSize.height, overlap, plain);
    auto it = made.find(key);
    if (it != made.end())
        return it->second;
    const int tileW = tileSize.width, tileH = tileSize.height;
    const int stepX = tileW * (100 - overlap) / 100, stepY = tileH * (100 - overlap) / 100;
    const int sourceW = tileW + 2 * stepX + 400, sourceH = tileH + 2 * stepY + 400;
    const cv::Mat source = plain ? specimen(sourceW, sourceH) : naturalSpecimen(sourceW, sourceH);
    NaturalScan scan;
    cv::RNG gains(5);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            scan.at.emplace_back(200 + c * stepX, 200 + r * stepY);
            TileOptions o{0, 1.5, 0, 0, unsigned(r * 3 + c)};
            if (!plain) {
                o.vignette = 0.25;
                o.gain = gains.uniform(0.96, 1.04);
            }
            scan.tiles.push_back(tile(source, scan.at.back().x, scan.at.back().y, tileW, tileH, o));
        }
    return made.emplace(key, scan).first->second;
}

double worst(const std::vector<double> &errors)
{
    return errors.empty() ? -1 : *std::max_element(errors.begin(), errors.end());
}

} // namespace

class TestScanStitch : public QObject
{
    Q_OBJECT
private slots:
    void estimatorPlacesAllAtOnce_data();
    void estimatorPlacesAllAtOnce();
    void estimatorNeedsJoinedPictures();
    void pairSearchKeepsOverlappingPairs();
    void scanGridWithinAPixel();
    void pairsMatchedFromTheOverlap();
    void naturalScanOfLargeTilesWithinAThirdOfAPixel_data();
    void naturalScanOfLargeTilesWithinAThirdOfAPixel();
    void apartPairsMatchedAgainFromMoreFeatures_data();
    void apartPairsMatchedAgainFromMoreFeatures();
    void faintBordersStillPlaceEveryTile_data();
    void faintBordersStillPlaceEveryTile();
    void overlapSharesOfTheJoinedPairs_data();
    void overlapSharesOfTheJoinedPairs();
    void featuresFoundInTheBandsAlone_data();
    void featuresFoundInTheBandsAlone();
    void maskWarpedByAxesAsWarpAffine_data();
    void maskWarpedByAxesAsWarpAffine();
    void gainAppliedAsTheCompensator_data();
    void gainAppliedAsTheCompensator();
};

void TestScanStitch::estimatorPlacesAllAtOnce_data()
{
    QTest::addColumn<double>("sigma");
    QTest::addColumn<int>("shiftedPair"); // index of the second picture of a wrong pair with picture 12, or -1
    QTest::addColumn<double>("turn");
    QTest::addColumn<double>("bound");
    // Noise of 0.5 px per point and 40 points per pair: all pairs at once
    // leave a few hundredths of a pixel.
    QTest::newRow("clean") << 0.5 << -1 << 0.0 << 0.2;
    // A pair 25 px off (a wrong match that RANSAC kept) is dropped; the
    // centre picture keeps its seven other pairs.
    QTest::newRow("wrong pair") << 0.5 << 13 << 0.0 << 0.2;
    // Every other picture turned by half a degree (its corners move by
    // 3 px): shifts alone cannot fit that, similarities do, with the noise
    // now tilting each picture a little too (40 points per pair).
    QTest::newRow("turned") << 0.5 << -1 << 0.5 << 1.5;
}

void TestScanStitch::estimatorPlacesAllAtOnce()
{
    QFETCH(double, sigma);
    QFETCH(int, shiftedPair);
    QFETCH(double, turn);
    QFETCH(double, bound);
    const std::vector<cv::Point> at = scanPlaces();
    const std::pair<int, int> wrong = shiftedPair < 0 ? std::make_pair(-1, -1) : std::make_pair(12, shiftedPair);
    MadeUp m = madeUpMatches(at, sigma, wrong, {25.f, -10.f}, turn);
    ScanEstimator estimator(1.0);
    std::vector<CameraParams> cameras;
    QVERIFY(estimator(m.features, m.pairwise, cameras));
    QCOMPARE(int(cameras.size()), kCols * kRows);
    const double w = worst(cameraErrors(cameras, at));
    QVERIFY2(w <= bound, qPrintable(QString("worst placement error %1 px").arg(w)));
    QCOMPARE(estimator.shiftsOnly(), turn == 0);
    if (shiftedPair < 0) {
        QVERIFY(estimator.droppedPairs().empty());
    } else {
        QCOMPARE(int(estimator.droppedPairs().size()), 1);
        QCOMPARE(estimator.droppedPairs()[0], wrong);
    }
    QVERIFY(estimator.rmsResidual() > 0 && estimator.rmsResidual() < 3 * sigma);
}

void TestScanStitch::estimatorNeedsJoinedPictures()
{
    // Two pictures with no pair between them cannot be placed together.
    std::vector<cv::Point> at = scanPlaces();
    at.resize(2);
    at[1] = at[0] + cv::Point(2 * kTileW, 0);
    MadeUp m = madeUpMatches(at, 0.5);
    std::vector<CameraParams> cameras;
    QVERIFY(!ScanEstimator(1.0)(m.features, m.pairwise, cameras));

    // A wrong pair that is the only one joining a picture stays: there is
    // nothing to place that picture by otherwise.
    at = scanPlaces();
    at.resize(2);
    m = madeUpMatches(at, 0.5, {0, 1}, {25.f, 0.f});
    ScanEstimator estimator(1.0);
    QVERIFY(estimator(m.features, m.pairwise, cameras));
    QVERIFY(estimator.droppedPairs().empty());
}

void TestScanStitch::pairSearchKeepsOverlappingPairs()
{
    // The features the pipeline finds (AKAZE on the tiles, which are below
    // its work size): the search chooses the pairs that overlap, every one of
    // them, and few others.
    const std::vector<cv::Point> at = scanPlaces();
    const std::vector<cv::Mat> tiles = scanTiles(at);
    std::vector<ImageFeatures> features(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        cv::detail::computeImageFeatures(cv::AKAZE::create(), tiles[i], features[i]);
        features[i].img_idx = int(i);
    }
    ScanPairSearch search;
    const cv::Mat mask = search.pairsToMatch(features);
    QCOMPARE(mask.size(), cv::Size(kCols * kRows, kCols * kRows));
    QCOMPARE(search.placedSets(), 1);
    int overlaps = 0;
    for (int i = 0; i < kCols * kRows; ++i)
        for (int j = i + 1; j < kCols * kRows; ++j)
            if (overlapping(at[i], at[j])) {
                ++overlaps;
                QVERIFY2(mask.at<uchar>(i, j), qPrintable(QString("pair %1-%2 overlaps but is left out").arg(i).arg(j)));
            }
    QCOMPARE(overlaps, 72); // 40 side by side, 32 corner to corner
    QVERIFY2(search.chosenPairs() <= overlaps + 4, qPrintable(QString("%1 pairs chosen").arg(search.chosenPairs())));
}

void TestScanStitch::scanGridWithinAPixel()
{
    // The page's usual scan preset finds ORB features. Chaining the pairs
    // (the library's affine estimator) puts tiles of this grid more than a
    // pixel off (1.1 px); placed from all pairs at once the worst is about
    // a quarter of a pixel.
    const std::vector<cv::Point> at = scanPlaces();
    const std::vector<cv::Mat> tiles = scanTiles(at);
    PictureStitch s(1);
    s.setEstimatorType(0);
    s.setBundleAdjust(0);
    s.setPanoramaStraighten(-1);
    s.setProjectionType(1);
    s.setFeatureType(0);
    QImage panorama;
    std::vector<std::pair<int, int>> statuses;
    connect(&s, &PictureStitch::showDstImg, this, [&](QImage img, QRect, bool) { panorama = img; });
    connect(&s, &PictureStitch::sendStaticStitchStatus, this,
            [&](PictureStitch::Status st, int pct) { statuses.emplace_back(int(st), pct); });
    QCOMPARE(s.checkStaticInputs(tiles), 0);
    s.onStart();
    QVERIFY(!panorama.isNull());
    QCOMPARE(statuses.back(), std::make_pair(int(PictureStitch::STITCHING), 100));
    const cv::Mat pano = QImageToMat(panorama.convertToFormat(QImage::Format_RGB888));
    const std::vector<double> errors = precisePlacementErrors(pano, tiles, at);
    for (std::size_t i = 0; i < errors.size(); ++i)
        QVERIFY2(errors[i] <= 1.0, qPrintable(QString("tile %1 is %2 px off").arg(i).arg(errors[i])));
    const double mean = std::accumulate(errors.begin(), errors.end(), 0.0) / double(errors.size());
    QVERIFY2(mean <= 0.5, qPrintable(QString("mean error %1 px").arg(mean)));
}

void TestScanStitch::pairsMatchedFromTheOverlap()
{
    // The 5 MP scan with 15 % overlap, features found as the pipeline finds
    // them (tiles reduced to 0.6 MP): the search places all tiles, chooses
    // the twelve side-by-side pairs, and they are matched from the features
    // in their overlap, each match between the same specimen point in both
    // tiles (indices into the tiles' own lists), each pair's shift the true
    // one, and the confident pairs join all tiles.
    const NaturalScan &scan = naturalScan(15);
    const int n = int(scan.tiles.size());
    const double scale = std::sqrt(0.6e6 / scan.tiles[0].size().area());
    std::vector<ImageFeatures> features(n);
    for (int i = 0; i < n; ++i) {
        cv::Mat work;
        cv::resize(scan.tiles[i], work, cv::Size(), scale, scale, cv::INTER_LINEAR_EXACT);
        cv::detail::computeImageFeatures(cv::AKAZE::create(), work, features[i]);
        features[i].img_idx = i;
    }
    ScanPairSearch search;
    const cv::Mat chosen = search.pairsToMatch(features);
    QCOMPARE(search.placedSets(), 1);
    cv::detail::AffineBestOf2NearestMatcher matcher(false, false, 0.65f, 6);
    std::vector<MatchesInfo> pairwise;
    search.matchChosen(matcher, features, chosen, pairwise, 1.0);
    QCOMPARE(int(pairwise.size()), n * n);
    int sideBySide = 0;
    PictureSets joined(n);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const cv::Point2d shift = cv::Point2d(scan.at[j] - scan.at[i]) * scale;
            const cv::Point d = scan.at[j] - scan.at[i];
            if ((d.x != 0 && d.y != 0) || std::abs(d.x) >= 2592 || std::abs(d.y) >= 1944)
                continue; // apart, or corner to corner (2 % of a tile)
            ++sideBySide;
            const QString pair = QString("pair %1-%2").arg(i).arg(j);
            QVERIFY2(chosen.at<uchar>(i, j), qPrintable(pair + " left out"));
            const MatchesInfo &info = pairwise[i * n + j];
            QVERIFY2(info.num_inliers >= 6, qPrintable(pair + QString(" %1 inliers").arg(info.num_inliers)));
            if (info.confidence >= 1.0)
                joined.join(i, j);
            QCOMPARE(info.src_img_idx, i);
            QCOMPARE(info.dst_img_idx, j);
            // The matcher's transform takes the first tile's points into the second.
            QVERIFY2(std::abs(info.H.at<double>(0, 2) + shift.x) < 0.5 && std::abs(info.H.at<double>(1, 2) + shift.y) < 0.5,
                     qPrintable(pair + QString(" shift %1, %2").arg(info.H.at<double>(0, 2)).arg(info.H.at<double>(1, 2))));
            for (std::size_t m = 0; m < info.matches.size(); ++m) {
                if (!info.inliers_mask[m])
                    continue;
                const cv::Point2f p = features[i].keypoints[info.matches[m].queryIdx].pt;
                const cv::Point2f q = features[j].keypoints[info.matches[m].trainIdx].pt;
                QVERIFY2(cv::norm(cv::Point2d(p - q) - shift) < 3.0, qPrintable(pair + " matches other points"));
            }
            // The mirror: the second tile's points into the first.
            const MatchesInfo &mirror = pairwise[j * n + i];
            QCOMPARE(mirror.matches.size(), info.matches.size());
            QCOMPARE(mirror.matches.front().queryIdx, info.matches.front().trainIdx);
            QVERIFY(std::abs(mirror.H.at<double>(0, 2) - shift.x) < 0.5);
        }
    QCOMPARE(sideBySide, 12);
    QCOMPARE(joined.count(), 1);
    QVERIFY(search.guidedPairs() >= search.chosenPairs() - 1);
    QCOMPARE(cv::countNonZero(search.guidedMask()), search.guidedPairs());
}

void TestScanStitch::naturalScanOfLargeTilesWithinAThirdOfAPixel_data()
{
    QTest::addColumn<int>("overlap");
    QTest::newRow("15 %") << 15;
    QTest::newRow("20 %") << 20;
}

void TestScanStitch::naturalScanOfLargeTilesWithinAThirdOfAPixel()
{
    // 5 MP tiles of a photograph-like specimen with narrow overlaps, the
    // page's scan settings with its default AKAZE features: every tile in
    // the panorama within 0.3 px of where it was cut.
    QFETCH(int, overlap);
    const NaturalScan &scan = naturalScan(overlap);
    PictureStitch s(1);
    s.setEstimatorType(0);
    s.setBundleAdjust(0);
    s.setPanoramaStraighten(-1);
    s.setProjectionType(1);
    QImage panorama;
    connect(&s, &PictureStitch::showDstImg, this, [&](QImage img, QRect, bool) { panorama = img; });
    QCOMPARE(s.checkStaticInputs(scan.tiles), 0);
    s.onStart();
    QVERIFY(!panorama.isNull());
    const cv::Mat pano = QImageToMat(panorama.convertToFormat(QImage::Format_RGB888));
    const std::vector<double> errors = precisePlacementErrors(pano, scan.tiles, scan.at);
    for (std::size_t i = 0; i < errors.size(); ++i)
        QVERIFY2(errors[i] <= 0.3, qPrintable(QString("tile %1 is %2 px off").arg(i).arg(errors[i])));
}

// Small tiles (640 x 480, found at full size) vignetted by 25 %: at 20 %
// overlap the library's default AKAZE finds too few features in the
// tiles' side strips to join them all; at 35 % it joins them.
void TestScanStitch::apartPairsMatchedAgainFromMoreFeatures_data()
{
    QTest::addColumn<int>("overlap");
    QTest::addColumn<bool>("again");
    QTest::addColumn<bool>("inBands"); // found again only where the joined pairs show the overlap
    QTest::addColumn<QSize>("tileSize");
    QTest::newRow("narrow overlap: tiles apart") << 20 << true << false << QSize(640, 480);
    QTest::newRow("narrow overlap: tiles apart, bands") << 20 << true << true << QSize(640, 480);
    QTest::newRow("wide overlap: all joined") << 35 << false << true << QSize(640, 480);
}

void TestScanStitch::apartPairsMatchedAgainFromMoreFeatures()
{
    QFETCH(int, overlap);
    QFETCH(bool, again);
    QFETCH(bool, inBands);
    QFETCH(QSize, tileSize);
    const NaturalScan &scan = naturalScan(overlap, {tileSize.width(), tileSize.height()});
    const int n = int(scan.tiles.size());
    auto find = [&](double share, cv::Vec2d bands, std::vector<ImageFeatures> &features) {
        features.resize(n);
        for (int i = 0; i < n; ++i) {
            const cv::Ptr<cv::AKAZE> akaze = cv::AKAZE::create();
            akaze->setThreshold(akaze->getThreshold() * share);
            featuresInBands(*akaze, scan.tiles[i], bands, features[i]);
            features[i].img_idx = i;
        }
    };
    std::vector<ImageFeatures> features;
    find(1.0, {0, 0}, features);
    ExactAffineNearestMatcher matcher(0.65f, 6);
    std::vector<MatchesInfo> pairwise;
    matchScanPairs(matcher, features, pairwise, 1.f);
    QCOMPARE(joinsAllPictures(n, pairwise, 1.f), !again);
    const std::vector<ImageFeatures> firstFeatures = features;
    const std::vector<MatchesInfo> firstPairs = pairwise;

    // Bands that hold the overlap: a little wider from the pairs joined,
    // 0.3 when none is.
    const cv::Vec2d bands = inBands ? scanOverlapShares(features, pairwise, 1.f) : cv::Vec2d(0, 0);
    if (inBands)
        for (int d = 0; d < 2; ++d)
            QVERIFY2(bands[d] >= overlap / 100.0 && bands[d] <= std::max(0.3, overlap / 100.0 + 0.05),
                     qPrintable(QString("band %1 of %2 %").arg(bands[d]).arg(overlap)));
    int found = 0;
    const bool matched = matchApartPairsAgain(matcher, features, pairwise, 1.f, [&](std::vector<ImageFeatures> &more) {
        ++found;
        find(0.25, bands, more);
    });
    QCOMPARE(matched, again);
    QCOMPARE(found, again ? 1 : 0);
    QVERIFY(joinsAllPictures(n, pairwise, 1.f));

    for (int i = 0; i < n; ++i) {
        // The first features stay where they were, the new ones follow.
        QVERIFY(features[i].keypoints.size() > firstFeatures[i].keypoints.size() || !again);
        QCOMPARE(features[i].descriptors.rows, int(features[i].keypoints.size()));
        for (std::size_t k = 0; k < firstFeatures[i].keypoints.size(); ++k)
            QCOMPARE(features[i].keypoints[k].pt, firstFeatures[i].keypoints[k].pt);
        if (!again)
            QCOMPARE(features[i].keypoints.size(), firstFeatures[i].keypoints.size());
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const MatchesInfo &now = pairwise[i * n + j], &before = firstPairs[i * n + j];
            const QString pair = QString("pair %1-%2").arg(i).arg(j);
            // A pair joined by the first features keeps its matches, and so
            // does every pair when nothing was apart.
            if (before.confidence >= 1.0 || !again) {
                QCOMPARE(now.confidence, before.confidence);
                QCOMPARE(now.matches.size(), before.matches.size());
                for (std::size_t m = 0; m < now.matches.size(); ++m)
                    QVERIFY2(now.matches[m].queryIdx == before.matches[m].queryIdx
                                 && now.matches[m].trainIdx == before.matches[m].trainIdx,
                             qPrintable(pair + " matches changed"));
                continue;
            }
            if (now.confidence < 1.0)
                continue;
            // A pair joined again: its inliers, by their indices in the
            // pictures' lists, show one specimen point in both pictures.
            QCOMPARE(now.src_img_idx, i);
            QCOMPARE(now.dst_img_idx, j);
            const cv::Point2d shift = cv::Point2d(scan.at[j] - scan.at[i]);
            for (std::size_t m = 0; m < now.matches.size(); ++m) {
                if (!now.inliers_mask[m])
                    continue;
                const cv::Point2f p = features[i].keypoints[now.matches[m].queryIdx].pt;
                const cv::Point2f q = features[j].keypoints[now.matches[m].trainIdx].pt;
                QVERIFY2(cv::norm(cv::Point2d(p - q) - shift) < 3.0, qPrintable(pair + " matches other points"));
            }
        }

    // All tiles placed from the pairs, each within a fifth of a pixel.
    std::vector<CameraParams> cameras;
    QVERIFY(ScanEstimator(1.0)(features, pairwise, cameras));
    cv::Point2d mean(0, 0);
    std::vector<cv::Point2d> d;
    for (int i = 0; i < n; ++i) {
        cv::Mat r;
        cameras[i].R.convertTo(r, CV_64F);
        const cv::Mat origin = r.inv() * (cv::Mat_<double>(3, 1) << 0.0, 0.0, 1.0);
        d.emplace_back(origin.at<double>(0) - scan.at[i].x, origin.at<double>(1) - scan.at[i].y);
        mean += d.back() / double(n);
    }
    for (int i = 0; i < n; ++i)
        QVERIFY2(cv::norm(d[i] - mean) < 0.2, qPrintable(QString("tile %1 is %2 px off").arg(i).arg(cv::norm(d[i] - mean))));
}

namespace {
std::vector<std::string> g_stages;
}

void TestScanStitch::faintBordersStillPlaceEveryTile_data()
{
    QTest::addColumn<int>("overlap");
    QTest::addColumn<bool>("again");
    QTest::addColumn<bool>("plain");
    QTest::newRow("narrow overlap: tiles apart") << 20 << true << false;
    QTest::newRow("wide overlap: all joined") << 35 << false << false;
    // Found again in bands of a quarter of the tiles: their inner edges
    // must keep enough of the overlap's features.
    QTest::newRow("plain texture, tiles apart") << 25 << true << true;
}

void TestScanStitch::faintBordersStillPlaceEveryTile()
{
    // The whole run with the page's scan settings: where the default
    // features leave tiles apart their pairs are matched again and every
    // tile is in the panorama where it was cut; a scan the default features
    // join is not looked at again.
    QFETCH(int, overlap);
    QFETCH(bool, again);
    QFETCH(bool, plain);
    const NaturalScan &scan = naturalScan(overlap, {640, 480}, plain);
    PictureStitch s(1);
    s.setEstimatorType(0);
    s.setBundleAdjust(0);
    s.setPanoramaStraighten(-1);
    s.setProjectionType(1);
    QImage panorama;
    QList<int> joined;
    connect(&s, &PictureStitch::showDstImg, this, [&](QImage img, QRect, bool) { panorama = img; });
    connect(&s, &PictureStitch::staticStitchImagesJoined, this, [&](QList<int> j, int) { joined = j; });
    g_stages.clear();
    PictureStitch::setStageProbe([](const char *stage) { g_stages.emplace_back(stage); });
    QCOMPARE(s.checkStaticInputs(scan.tiles), 0);
    s.onStart();
    PictureStitch::setStageProbe(nullptr);
    QCOMPARE(std::count(g_stages.begin(), g_stages.end(), std::string("features again")), again ? 1 : 0);
    QCOMPARE(joined.size(), int(scan.tiles.size()));
    QVERIFY(!panorama.isNull());
    const cv::Mat pano = QImageToMat(panorama.convertToFormat(QImage::Format_RGB888));
    const std::vector<double> errors = precisePlacementErrors(pano, scan.tiles, scan.at);
    for (std::size_t i = 0; i < errors.size(); ++i)
        QVERIFY2(errors[i] <= 0.25, qPrintable(QString("tile %1 is %2 px off").arg(i).arg(errors[i])));
}

void TestScanStitch::overlapSharesOfTheJoinedPairs_data()
{
    // Pairs of 1000 x 800 pictures: each a shift (px) and whether it is
    // confident; the shares expected (the widest overlap each way, 0.03 of
    // room).
    QTest::addColumn<QVector<QPointF>>("shifts");
    QTest::addColumn<QVector<bool>>("confident");
    QTest::addColumn<QPointF>("shares");
    QTest::newRow("side by side: both ways from it") << QVector<QPointF>{{850, 3}} << QVector<bool>{true}
                                                     << QPointF(0.18, 0.18);
    QTest::newRow("each way its own, the widest")
        << QVector<QPointF>{{-850, 2}, {820, -4}, {5, 640}, {850, 640}} << QVector<bool>{true, true, true, true}
        << QPointF(0.21, 0.23);
    QTest::newRow("one above the other") << QVector<QPointF>{{-2, -680}} << QVector<bool>{true} << QPointF(0.18, 0.18);
    // Overlap not known: bands of 0.3.
    QTest::newRow("unsure pairs tell nothing") << QVector<QPointF>{{500, 0}, {850, 0}} << QVector<bool>{false, false}
                                               << QPointF(0.3, 0.3);
    QTest::newRow("no pair side by side") << QVector<QPointF>{{100, 50}, {1200, 0}} << QVector<bool>{true, true}
                                          << QPointF(0.3, 0.3);
}

void TestScanStitch::overlapSharesOfTheJoinedPairs()
{
    QFETCH(QVector<QPointF>, shifts);
    QFETCH(QVector<bool>, confident);
    QFETCH(QPointF, shares);
    // Picture 0 against pictures 1, 2, ...: the shift in each pair's H.
    const int n = shifts.size() + 1;
    std::vector<ImageFeatures> features(n);
    for (int i = 0; i < n; ++i)
        features[i].img_size = {1000, 800};
    std::vector<MatchesInfo> pairwise(n * n);
    for (int j = 1; j < n; ++j) {
        MatchesInfo &m = pairwise[j];
        m.H = (cv::Mat_<double>(3, 3) << 1, 0, shifts[j - 1].x(), 0, 1, shifts[j - 1].y(), 0, 0, 1);
        m.confidence = confident[j - 1] ? 2.0 : 0.5;
    }
    const cv::Vec2d got = scanOverlapShares(features, pairwise, 1.f);
    QVERIFY2(std::abs(got[0] - shares.x()) < 1e-9 && std::abs(got[1] - shares.y()) < 1e-9,
             qPrintable(QString("shares %1, %2").arg(got[0]).arg(got[1])));
}

void TestScanStitch::featuresFoundInTheBandsAlone_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("whole"); // the whole picture's features instead
    QTest::newRow("narrow bands") << 0.18 << false;
    QTest::newRow("wide bands") << 0.3 << false;
    QTest::newRow("overlap unknown") << 0.0 << true;
    QTest::newRow("bands leave little out") << 0.4 << true;
}

void TestScanStitch::featuresFoundInTheBandsAlone()
{
    QFETCH(double, share);
    QFETCH(bool, whole);
    // At the threshold a scan's features are found again with.
    const cv::Mat &picture = naturalScan(20, {640, 480}).tiles[4];
    const cv::Ptr<cv::AKAZE> akaze = cv::AKAZE::create();
    akaze->setThreshold(akaze->getThreshold() * 0.25);
    ImageFeatures all, bands;
    cv::detail::computeImageFeatures(akaze, picture, all);
    featuresInBands(*akaze, picture, {share, share}, bands);
    QCOMPARE(bands.img_size, picture.size());
    QCOMPARE(bands.descriptors.rows, int(bands.keypoints.size()));
    QCOMPARE(bands.descriptors.cols, all.descriptors.cols);
    if (whole) {
        QCOMPARE(bands.keypoints.size(), all.keypoints.size());
        for (std::size_t k = 0; k < all.keypoints.size(); ++k)
            QCOMPARE(bands.keypoints[k].pt, all.keypoints[k].pt);
        return;
    }
    // Only in the bands, each point once, and a good part of those the
    // whole picture has there (the finder drops points near the bands'
    // inner edges, where its border is).
    const double bw = share * picture.cols, bh = share * picture.rows;
    auto inBand = [&](cv::Point2f p) {
        return p.x < bw || p.y < bh || p.x >= picture.cols - bw || p.y >= picture.rows - bh;
    };
    std::set<std::pair<float, float>> seen;
    for (const cv::KeyPoint &k : bands.keypoints) {
        QVERIFY2(inBand(k.pt), qPrintable(QString("point at %1, %2").arg(k.pt.x).arg(k.pt.y)));
        QVERIFY(seen.emplace(k.pt.x, k.pt.y).second);
    }
    const long inAll = std::count_if(all.keypoints.begin(), all.keypoints.end(),
                                     [&](const cv::KeyPoint &k) { return inBand(k.pt); });
    QVERIFY(inAll > 50);
    QVERIFY2(bands.keypoints.size() >= 0.4 * inAll && bands.keypoints.size() < all.keypoints.size(),
             qPrintable(QString("%1 in the bands, %2 of all there").arg(bands.keypoints.size()).arg(inAll)));
    // Each band's descriptor is its own point's: a point found in both has
    // one descriptor in both.
    const cv::Mat da = all.descriptors.getMat(cv::ACCESS_READ), db = bands.descriptors.getMat(cv::ACCESS_READ);
    int same = 0;
    for (std::size_t k = 0; k < bands.keypoints.size(); ++k)
        for (std::size_t a = 0; a < all.keypoints.size(); ++a)
            if (cv::norm(bands.keypoints[k].pt - all.keypoints[a].pt) < 0.5) {
                same += cv::norm(db.row(int(k)), da.row(int(a)), cv::NORM_HAMMING) < 0.25 * 8 * da.cols;
                break;
            }
    QVERIFY2(same >= 0.7 * bands.keypoints.size(), qPrintable(QString("%1 descriptors alike").arg(same)));
}

void TestScanStitch::maskWarpedByAxesAsWarpAffine_data()
{
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("shear"); // not 0: not a map by axes, left to warpAffine
    const double up = 1.0000001192092896, down = 0.99999994039535522; // one float step either side of 1
    QTest::newRow("no shift") << 1.0 << 0.0 << 1.0 << 0.0 << 0.0;
    QTest::newRow("fractions") << 1.0 << -0.3448 << 1.0 << -0.4524 << 0.0;
    QTest::newRow("diagonal a float step off") << up << 0.9088 << down << -0.9580 << 0.0;
    QTest::newRow("half pixels") << 1.0 << -0.5 << 1.0 << 0.5 << 0.0;
    QTest::newRow("rounding edge") << up << -0.5 - 1.0 / 2048 << down << 0.5 - 1.0 / 2048 << 0.0;
    QTest::newRow("off the picture") << 1.0 << -40.25 << 1.0 << 30.75 << 0.0;
    QTest::newRow("scaled") << 0.5 << 3.2 << 2.0 << -7.9 << 0.0;
    QTest::newRow("sheared") << 1.0 << 0.2 << 1.0 << 0.3 << 1e-3;
}

void TestScanStitch::maskWarpedByAxesAsWarpAffine()
{
    QFETCH(double, sx);
    QFETCH(double, dx);
    QFETCH(double, sy);
    QFETCH(double, dy);
    QFETCH(double, shear);
    const cv::Size picture(331, 217), size(349, 230); // the warp's box a little larger, as a scan's is
    const cv::Matx23d back(sx, shear, dx, 0, sy, dy);
    cv::Mat expected, ours;
    cv::warpAffine(cv::Mat(picture, CV_8U, cv::Scalar::all(255)), expected, back, size,
                   cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT);
    const bool byAxes = warpMaskByAxes(back, picture, size, ours);
    QCOMPARE(byAxes, shear == 0);
    if (!byAxes)
        return;
    QCOMPARE(ours.size(), expected.size());
    QCOMPARE(ours.type(), expected.type());
    QCOMPARE(cv::countNonZero(ours != expected), 0);
    QVERIFY(cv::countNonZero(expected) > 0 && cv::countNonZero(expected) < int(expected.total()));
}

void TestScanStitch::gainAppliedAsTheCompensator_data()
{
    QTest::addColumn<double>("gain");
    QTest::newRow("one") << 1.0;
    QTest::newRow("darker") << 0.9632;
    QTest::newRow("brighter, saturating") << 1.0417;
    QTest::newRow("halves: ties round to even") << 0.5;
    QTest::newRow("one and a half: ties") << 1.5;
    QTest::newRow("a hair under a tie") << 0.49999999999999994;
}

// Every value of every channel, warped picture's way (an 8-bit picture with
// a mask), against the library's own apply() with the same gains.
void TestScanStitch::gainAppliedAsTheCompensator()
{
    QFETCH(double, gain);
    cv::Mat picture(64, 256, CV_8UC3);
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.cols; ++x)
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x), uchar(255 - x), uchar((x + 7 * y) & 255));
    const cv::Mat mask(picture.size(), CV_8U, cv::Scalar::all(255));
    cv::detail::GainCompensator compensator;
    std::vector<cv::Mat> gains = {cv::Mat(1, 1, CV_64F, cv::Scalar(1.0)), cv::Mat(1, 1, CV_64F, cv::Scalar(gain))};
    compensator.setMatGains(gains);
    cv::Mat expected = picture.clone(), ours = picture.clone();
    compensator.apply(1, cv::Point(), expected, mask);
    applyCompensation(compensator, 1, cv::Point(), ours, mask);
    QCOMPARE(cv::norm(ours, expected, cv::NORM_INF), 0.0);
    if (gain != 1.0)
        QVERIFY(cv::norm(ours, picture, cv::NORM_INF) > 0);
}

QTEST_MAIN(TestScanStitch)
#include "test_scan_stitch.moc"
