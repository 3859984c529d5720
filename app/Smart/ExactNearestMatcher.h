// The stitching pipeline's best-of-two-nearest pairwise matcher with an
// exact search for the two nearest binary descriptors (ORB, AKAZE). The
// library's matcher finds them through a FLANN LSH index built anew for
// every pair and direction, and its multi-probe look-ups cost several times
// comparing every descriptor of one picture with every one of the other at
// the few hundred to few thousand features a picture has at work scale.
// Here each descriptor's two nearest are found among all of the other
// picture's, first picture to second and second to first in one pass over
// the pair's distances, and the library's ratio test, union of both
// directions, homographies and confidence follow as in the library. The two
// nearest are the exact ones the index approximates, so the matches are
// OpenCV's brute-force matcher's. Float descriptors (SIFT) keep the
// library's own search.
#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/stitching/detail/matchers.hpp>

#include <climits>
#include <vector>

class ExactNearestMatcher : public cv::detail::BestOf2NearestMatcher
{
public:
    ExactNearestMatcher(float matchConf, int numMatchesThresh1, int numMatchesThresh2);
};

// The scan's matcher (the library's affine best-of-two-nearest, partial
// affine transforms) with the same exact search: its LSH index, built for
// each pair, cost more than all of a scan's placement besides.
class ExactAffineNearestMatcher : public cv::detail::AffineBestOf2NearestMatcher
{
public:
    ExactAffineNearestMatcher(float matchConf, int numMatchesThresh1);
};

// The two nearest found so far; on equal distances the one offered first
// stays ahead (as OpenCV's brute-force matcher keeps them). An index of -1:
// fewer were offered.
struct TwoNearest
{
    int best = INT_MAX, second = INT_MAX;
    int bestIdx = -1, secondIdx = -1;

    void offer(int distance, int idx)
    {
        if (distance >= second)
            return;
        if (distance < best) {
            second = best;
            secondIdx = bestIdx;
            best = distance;
            bestIdx = idx;
        } else {
            second = distance;
            secondIdx = idx;
        }
    }
};

// Binary descriptors a and b (8-bit rows of the same width) by Hamming
// distance: fromA[i] the two nearest rows of b to row i of a, offered in row
// order, and fromB[j] the two nearest rows of a to row j of b, likewise.
void twoNearestHamming(const cv::Mat &a, const cv::Mat &b, std::vector<TwoNearest> &fromA,
                       std::vector<TwoNearest> &fromB);
