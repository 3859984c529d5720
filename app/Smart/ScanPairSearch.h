// Which pairs of a scan's pictures are worth matching. The library's matcher
// matches every pair, n (n - 1) / 2 of them, while in a grid each picture
// overlaps at most eight others: at 25 pictures 300 pairs are matched for
// about 70 that can match.
//
// The search matches every pair on a few of each picture's features only
// (the strongest in each cell of a grid over the picture, so that every
// border keeps some), brute force, and keeps the pairs that a similarity
// fits. Each set of pictures those pairs join is placed by the scan's
// estimator, and the pairs to match in full are those whose placed pictures
// overlap, plus every pair between sets that the search could not join (so
// a picture it misses is matched against all others, as before).
//
// Matching a chosen pair in full costs the matcher a search for each of
// both pictures' features, while only those in the overlap can match.
// Where the search placed both pictures, matchChosen() hands the matcher
// only the features that land on the other picture (with a margin for the
// search's error), at their own indices in the pictures' lists.
#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/stitching/detail/matchers.hpp>

#include <functional>
#include <vector>

class ScanPairSearch
{
public:
    // The n x n CV_8U mask of the pairs to match (the library's matcher
    // reads its upper triangle): 1 for a pair to match.
    cv::Mat pairsToMatch(const std::vector<cv::detail::ImageFeatures> &features);

    // Of the last search: the pairs chosen (each once) and the sets of
    // pictures it could place.
    int chosenPairs() const { return m_chosen; }
    int placedSets() const { return m_sets; }

    // The chosen pairs of the last search's pictures matched as the
    // matcher matches them (the pair and its mirror, as its list form
    // fills them), in parallel; pairwise gets n x n entries. Where the
    // search placed both pictures of a pair, from the features in the
    // predicted overlap only; a pair the search had found that fails so
    // (confidence below the threshold) is matched again from all features.
    void matchChosen(cv::detail::FeaturesMatcher &matcher, const std::vector<cv::detail::ImageFeatures> &features,
                     const cv::Mat &chosen, std::vector<cv::detail::MatchesInfo> &pairwise,
                     double confidence) const;
    // Of the last matchChosen: the pairs matched from the overlap alone,
    // their count and an n x n CV_8U mask of them (upper triangle).
    int guidedPairs() const { return m_guided; }
    const cv::Mat &guidedMask() const { return m_guidedMask; }

    // Where the last search put picture b's pixels in picture a's (both
    // placed in one set): false when it did not place them together.
    bool predicted(int a, int b, cv::Matx33d &bToA) const;

private:
    int m_chosen = 0;
    int m_sets = 0;
    mutable int m_guided = 0;
    mutable cv::Mat m_guidedMask;
    std::vector<int> m_setOf;
    std::vector<cv::Matx33d> m_placement; // per picture: the panorama into its pixels
    std::vector<bool> m_placed;
    cv::Mat m_found; // n x n: the pairs the search joined
};

// Whether the pairs of at least the given confidence join all pictures.
bool joinsAllPictures(int n, const std::vector<cv::detail::MatchesInfo> &pairwise, float confidence);

// A scan's pairwise matching: only the pairs the search finds overlapping,
// each from the features where the search puts the overlap. When those
// leave a picture out, the pairs not matched yet and those matched from a
// predicted overlap below the confidence are matched from all features,
// so that no picture is lost that matching all pairs would keep.
void matchScanPairs(cv::detail::FeaturesMatcher &matcher, const std::vector<cv::detail::ImageFeatures> &features,
                    std::vector<cv::detail::MatchesInfo> &pairwise, float confidence);

// When the pairs matched leave pictures apart (too few features where they
// overlap: vignetted borders, faint texture), every picture's features are
// found again by `findAgain` (one entry per picture, in order), the pairs
// between pictures apart are matched from those as matchScanPairs() matches
// a scan, and a pair's new match replaces its first where more confident.
// The features found again follow each picture's first ones in its lists,
// so the pairs kept from the first matching keep their indices. Pictures
// already joined and their pairs stay as they are; with none apart nothing
// is found again. Returns whether features were found again.
// Where a scan's neighbours overlap, as the share of the pictures' width
// (x) and height (y) from each side: the widest overlap of the confident
// pairs side by side in that direction, with room for a stage's uneven
// steps. A direction no pair tells takes the other's; when no pair is
// confident, bands that hold most of any overlap (a band narrower than
// the overlap still lies in it, only with fewer of its features).
cv::Vec2d scanOverlapShares(const std::vector<cv::detail::ImageFeatures> &features,
                            const std::vector<cv::detail::MatchesInfo> &pairwise, float confidence);

// A picture's features found only in the bands along its sides that the
// shares give (its neighbours overlap there): the finder runs on those
// bands alone, which costs it their area. Shares that leave little of the
// middle out (or are 0) find the features of the whole picture.
void featuresInBands(cv::Feature2D &finder, const cv::Mat &image, cv::Vec2d shares,
                     cv::detail::ImageFeatures &features);

bool matchApartPairsAgain(cv::detail::FeaturesMatcher &matcher, std::vector<cv::detail::ImageFeatures> &features,
                          std::vector<cv::detail::MatchesInfo> &pairwise, float confidence,
                          const std::function<void(std::vector<cv::detail::ImageFeatures> &)> &findAgain);
