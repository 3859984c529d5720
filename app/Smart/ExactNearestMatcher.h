// The stitching pipeline's best-of-two-nearest pairwise matcher with an
// exact search for the two nearest binary descriptors (ORB, AKAZE). The
// library's matcher finds them through a FLANN LSH index built anew for
// every pair and direction, and its multi-probe look-ups cost several times
// comparing every descriptor of one picture with every one of the other at
// the few hundred to few thousand features a picture has at work scale.
// Here a pair's Hamming distances are computed once by the library's
// batchDistance, each descriptor's two nearest are read from its row (first
// picture to second) and its column (second to first), and the library's
// ratio test, union of both directions, homographies and confidence follow
// as in the library. The two nearest are the exact ones the index
// approximates, so the matches are OpenCV's brute-force matcher's. Float
// descriptors (SIFT) keep the library's own search.
#pragma once

#include <opencv2/stitching/detail/matchers.hpp>

class ExactNearestMatcher : public cv::detail::BestOf2NearestMatcher
{
public:
    ExactNearestMatcher(float matchConf, int numMatchesThresh1, int numMatchesThresh2);
};
