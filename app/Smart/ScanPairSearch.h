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
#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/stitching/detail/matchers.hpp>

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

private:
    int m_chosen = 0;
    int m_sets = 0;
};
