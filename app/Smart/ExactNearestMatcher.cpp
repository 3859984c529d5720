#include "Smart/ExactNearestMatcher.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

// Rows of the first picture's descriptors whose distances are held at once:
// a block of distances stays in the cache while both directions read it.
constexpr int kBlockRows = 128;

// The two nearest found so far, the first found kept on equal distances (as
// the brute-force matcher keeps them).
struct TwoNearest
{
    int best = INT_MAX, second = INT_MAX;
    int bestIdx = -1, secondIdx = -1;

    void offer(int distance, int idx)
    {
        if (distance < best) {
            second = best;
            secondIdx = bestIdx;
            best = distance;
            bestIdx = idx;
        } else if (distance < second) {
            second = distance;
            secondIdx = idx;
        }
    }
};

// The nearest-descriptor step the library's matcher runs before its
// homographies: for binary descriptors exact, for others the library's.
class ExactPairMatches : public cv::detail::FeaturesMatcher
{
public:
    ExactPairMatches(float matchConf, cv::Ptr<cv::detail::FeaturesMatcher> library)
        : FeaturesMatcher(library->isThreadSafe()), m_matchConf(matchConf), m_library(std::move(library))
    {
    }

protected:
    void match(const cv::detail::ImageFeatures &features1, const cv::detail::ImageFeatures &features2,
               cv::detail::MatchesInfo &info) override
    {
        if (features1.descriptors.depth() != CV_8U || features1.descriptors.type() != features2.descriptors.type()) {
            (*m_library)(features1, features2, info);
            return;
        }
        info.matches.clear();
        const cv::Mat d1 = features1.descriptors.getMat(cv::ACCESS_READ);
        const cv::Mat d2 = features2.descriptors.getMat(cv::ACCESS_READ);
        const int n1 = d1.rows, n2 = d2.rows;
        if (n1 == 0 || n2 == 0)
            return;
        const float ratio = 1.f - m_matchConf;
        std::vector<TwoNearest> columns(n2);
        std::vector<int> acceptedTo(n1, -1); // the first-to-second match of each row, if any
        cv::Mat distances;
        for (int from = 0; from < n1; from += kBlockRows) {
            const int rows = std::min(kBlockRows, n1 - from);
            cv::batchDistance(d1.rowRange(from, from + rows), d2, distances, CV_32S, cv::noArray(), cv::NORM_HAMMING);
            for (int r = 0; r < rows; ++r) {
                const int i = from + r;
                const int *d = distances.ptr<int>(r);
                TwoNearest row;
                for (int j = 0; j < n2; ++j) {
                    row.offer(d[j], j);
                    columns[j].offer(d[j], i);
                }
                if (row.secondIdx >= 0 && float(row.best) < ratio * float(row.second)) {
                    info.matches.emplace_back(i, row.bestIdx, 0, float(row.best));
                    acceptedTo[i] = row.bestIdx;
                }
            }
        }
        for (int j = 0; j < n2; ++j) {
            const TwoNearest &c = columns[j];
            if (c.secondIdx >= 0 && float(c.best) < ratio * float(c.second) && acceptedTo[c.bestIdx] != j)
                info.matches.emplace_back(c.bestIdx, j, float(c.best));
        }
    }

private:
    float m_matchConf;
    cv::Ptr<cv::detail::FeaturesMatcher> m_library;
};

} // namespace

ExactNearestMatcher::ExactNearestMatcher(float matchConf, int numMatchesThresh1, int numMatchesThresh2)
    : BestOf2NearestMatcher(false, matchConf, numMatchesThresh1, numMatchesThresh2)
{
    impl_ = cv::makePtr<ExactPairMatches>(matchConf, impl_);
}
