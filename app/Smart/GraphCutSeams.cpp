/*
 * Finds the seam between each two overlapping pictures with a minimum graph cut and clears the
 * losing picture's mask on either side of it. find checks the input, prepares gradients if the
 * cost type needs them, has cuts list the pairs with the earlier cuts they depend on, and runs
 * cutPair for them as OpenMP tasks. The cuts read and write the same masks in place, so the
 * dependencies are what makes the parallel result equal to running the list in order.
 */
#include "Smart/GraphCutSeams.h"
#include "Smart/ParallelFailure.h"

#include "Smart/SeamGraph.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/stitching/detail/util.hpp>

#include <algorithm>
#include <atomic>
#include <exception>

using cv::detail::GraphCutSeamFinderBase;

namespace {

constexpr int kGap = 10; // context around the overlap, as the library cuts it

// Against a zero point this is the squared length, which find uses for the gradients.
inline float squaredDistance(const cv::Point3f &a, const cv::Point3f &b)
{
    const cv::Point3f d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// A window of `source` at `origin` (may reach outside it: zeros there).
cv::Mat window(const cv::Mat &source, cv::Point origin, cv::Size size, int type)
{
    // In a mask window the zeros mean "not covered", so the area outside a picture counts as a bad
    // region in cutPair.
    cv::Mat out(size, type, cv::Scalar::all(0));
    const cv::Rect inside = cv::Rect(origin, size) & cv::Rect(0, 0, source.cols, source.rows);
    if (!inside.empty())
        source(inside).copyTo(out(cv::Rect(inside.tl() - origin, inside.size())));
    return out;
}

} // namespace

GraphCutSeams::GraphCutSeams(int costType, float terminalCost, float badRegionPenalty)
    : m_costType(costType), m_terminalCost(terminalCost), m_badRegionPenalty(badRegionPenalty)
{
}

void GraphCutSeams::find(const std::vector<cv::UMat> &src, const std::vector<cv::Point> &corners,
                         std::vector<cv::UMat> &masks)
{
    const int n = static_cast<int>(src.size());
    if (n == 0)
        return;
    CV_Assert(m_costType == GraphCutSeamFinderBase::COST_COLOR
              || m_costType == GraphCutSeamFinderBase::COST_COLOR_GRAD);
    CV_Assert(static_cast<int>(corners.size()) == n && static_cast<int>(masks.size()) == n);
    std::vector<Picture> pictures(n);
    std::vector<cv::Size> sizes(n);
    for (int i = 0; i < n; ++i) {
        CV_Assert(src[i].type() == CV_32FC3 && masks[i].type() == CV_8U && masks[i].size() == src[i].size());
        pictures[i].image = src[i].getMat(cv::ACCESS_READ);
        // Mapped for writing, so what cutPair clears ends up in the caller's masks.
        pictures[i].mask = masks[i].getMat(cv::ACCESS_RW);
        pictures[i].corner = corners[i];
        sizes[i] = src[i].size();
    }

    // Exceptions may not leave a parallel region: the first is kept and
    // thrown after it.
    ParallelFailure failure;
    auto keep = [&failure] {
        failure.capture();
    };
    if (m_costType == GraphCutSeamFinderBase::COST_COLOR_GRAD) {
#pragma omp parallel for
        for (int i = 0; i < n; ++i) {
            try {
                cv::Mat dx, dy;
                cv::Sobel(pictures[i].image, dx, CV_32F, 1, 0);
                cv::Sobel(pictures[i].image, dy, CV_32F, 0, 1);
                // One channel is enough: each pixel stores the squared gradient summed over the
                // three colours.
                pictures[i].dx.create(dx.size(), CV_32F);
                pictures[i].dy.create(dy.size(), CV_32F);
                for (int y = 0; y < dx.rows; ++y) {
                    const cv::Point3f *gx = dx.ptr<cv::Point3f>(y);
                    const cv::Point3f *gy = dy.ptr<cv::Point3f>(y);
                    float *outX = pictures[i].dx.ptr<float>(y);
                    float *outY = pictures[i].dy.ptr<float>(y);
                    for (int x = 0; x < dx.cols; ++x) {
                        outX[x] = squaredDistance(gx[x], cv::Point3f());
                        outY[x] = squaredDistance(gy[x], cv::Point3f());
                    }
                }
            } catch (...) {
                keep();
            }
        }
        // Thrown before any cut starts, as the cuts would read gradients that were never finished.
        failure.rethrow();
    }

    // Each cut a task started once the earlier cuts it waits for are done;
    // the cuts it releases start in the library's order.
    const std::vector<Cut> plan = cuts(corners, sizes);
    const int count = static_cast<int>(plan.size());
    std::vector<std::vector<int>> releases(count);
    std::vector<int> waiting(count);
    for (int k = 0; k < count; ++k) {
        // `waiting` counts a cut's unfinished predecessors and `releases` is the reverse list: if
        // cut 2 comes after 0 and 1, waiting[2] is 2 and both releases[0] and releases[1] hold 2.
        waiting[k] = static_cast<int>(plan[k].after.size());
        for (int earlier : plan[k].after)
            releases[earlier].push_back(k);
    }
    struct Runner
    {
        const GraphCutSeams &finder;
        const std::vector<Cut> &plan;
        const std::vector<std::vector<int>> &releases;
        std::vector<int> &waiting;
        std::vector<Picture> &pictures;
        ParallelFailure &failure;

        // The task needs its own copy of k, because the caller's loop moves on before the task
        // runs.
        void start(int k)
        {
#pragma omp task firstprivate(k)
            run(k);
        }
        void run(int k)
        {
            // After a failure the rest only release their followers.
            if (!failed.load()) {
                try {
                    finder.cutPair(pictures[plan[k].first], pictures[plan[k].second], plan[k].roi);
                } catch (...) {
                    failed = true;
                    failure.capture();
                }
            }
            for (int next : releases[k]) {
                int left;
#pragma omp atomic capture
                // Decrement and read are one atomic step, so of several predecessors finishing
                // together just one sees 0 and starts the cut.
                left = --waiting[next];
                if (left == 0)
                    start(next);
            }
        }
        std::atomic<bool> failed{false};
    };
    // Lives on this stack frame, which is enough because the parallel region ends only when its
    // tasks are done.
    Runner runner{*this, plan, releases, waiting, pictures, failure};
#pragma omp parallel
#pragma omp single
    // Tests `after` and not `waiting`: tasks already running lower the counters, and a cut they
    // brought to 0 would be started a second time here.
    for (int k = 0; k < count; ++k)
        if (plan[k].after.empty())
            runner.start(k);
    failure.rethrow();
}

// Lists pairs as (0,1), (0,2), ..., (1,2), ...; `after` holds only smaller list positions, so the
// dependencies cannot form a cycle.
std::vector<GraphCutSeams::Cut> GraphCutSeams::cuts(const std::vector<cv::Point> &corners,
                                                    const std::vector<cv::Size> &sizes)
{
    std::vector<Cut> plan;
    const int n = static_cast<int>(corners.size());
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            Cut cut;
            if (!cv::detail::overlapRoi(corners[i], corners[j], sizes[i], sizes[j], cut.roi))
                continue;
            cut.first = i;
            cut.second = j;
            // cutPair reads this larger area but writes only the roi. The margin is equal for all
            // cuts, so one test covers both conflicts: this cut reading what an earlier one
            // writes, and writing what an earlier one reads. With a roi from x = 100, an earlier
            // roi ending at 95 counts and one ending at 85 does not.
            const cv::Rect read(cut.roi.x - kGap, cut.roi.y - kGap, cut.roi.width + 2 * kGap,
                                cut.roi.height + 2 * kGap);
            for (int k = 0; k < static_cast<int>(plan.size()); ++k) {
                const Cut &earlier = plan[k];
                const bool shared = earlier.first == i || earlier.first == j || earlier.second == i
                    || earlier.second == j;
                if (shared && !(earlier.roi & read).empty())
                    cut.after.push_back(k);
            }
            plan.push_back(std::move(cut));
        }
    return plan;
}

// Makes each pixel of the overlap and its margin a vertex, tied to the source where the first
// picture covers it and to the sink where the second does, then gives the source side to the first
// picture.
void GraphCutSeams::cutPair(Picture &first, Picture &second, cv::Rect roi) const
{
    const cv::Size size(roi.width + 2 * kGap, roi.height + 2 * kGap);
    // In each picture's own coordinates, so it can be negative: a roi starting at the picture's
    // left edge gives x = -10.
    const cv::Point origin1 = roi.tl() - first.corner - cv::Point(kGap, kGap);
    const cv::Point origin2 = roi.tl() - second.corner - cv::Point(kGap, kGap);
    const cv::Mat img1 = window(first.image, origin1, size, CV_32FC3);
    const cv::Mat img2 = window(second.image, origin2, size, CV_32FC3);
    const cv::Mat mask1 = window(first.mask, origin1, size, CV_8U);
    const cv::Mat mask2 = window(second.mask, origin2, size, CV_8U);
    const bool gradient = m_costType == GraphCutSeamFinderBase::COST_COLOR_GRAD;
    cv::Mat dx1, dx2, dy1, dy2;
    if (gradient) {
        dx1 = window(first.dx, origin1, size, CV_32F);
        dy1 = window(first.dy, origin1, size, CV_32F);
        dx2 = window(second.dx, origin2, size, CV_32F);
        dy2 = window(second.dy, origin2, size, CV_32F);
    }

    const int vertices = size.area();
    // Vertical plus horizontal neighbour pairs: a window 3 wide and 2 high has 3 + 4 = 7.
    const int edges = (size.height - 1) * size.width + (size.width - 1) * size.height;
    SeamGraph graph(vertices, edges);
    // Where both pictures cover a pixel the two ties are equal, so the neighbour costs decide its
    // side.
    for (int y = 0; y < size.height; ++y) {
        const uchar *m1 = mask1.ptr<uchar>(y);
        const uchar *m2 = mask2.ptr<uchar>(y);
        for (int x = 0; x < size.width; ++x)
            graph.addTermWeights(y * size.width + x, m1[x] ? m_terminalCost : 0.f, m2[x] ? m_terminalCost : 0.f);
    }
    // The same float operations in the same order as the library's costs.
    const float eps = 1.f;
    for (int y = 0; y < size.height; ++y) {
        const cv::Point3f *a1 = img1.ptr<cv::Point3f>(y);
        const cv::Point3f *a2 = img2.ptr<cv::Point3f>(y);
        const uchar *m1 = mask1.ptr<uchar>(y);
        const uchar *m2 = mask2.ptr<uchar>(y);
        const bool lastRow = y == size.height - 1;
        const cv::Point3f *b1 = lastRow ? nullptr : img1.ptr<cv::Point3f>(y + 1);
        const cv::Point3f *b2 = lastRow ? nullptr : img2.ptr<cv::Point3f>(y + 1);
        const uchar *n1 = lastRow ? nullptr : mask1.ptr<uchar>(y + 1);
        const uchar *n2 = lastRow ? nullptr : mask2.ptr<uchar>(y + 1);
        for (int x = 0; x < size.width; ++x) {
            const int v = y * size.width + x;
            if (x < size.width - 1) {
                // The cost is low where the pictures look alike. The gradient form also lowers it
                // along strong edges: differences of 6 and 3 with gradients summing to 8 give 9 /
                // 9 + 1 = 2, against 10 for colour alone. eps keeps the divisor and the weight
                // above zero.
                float weight;
                if (gradient) {
                    const float grad = dx1.at<float>(y, x) + dx1.at<float>(y, x + 1) + dx2.at<float>(y, x)
                        + dx2.at<float>(y, x + 1) + eps;
                    weight = (squaredDistance(a1[x], a2[x]) + squaredDistance(a1[x + 1], a2[x + 1])) / grad + eps;
                } else {
                    weight = squaredDistance(a1[x], a2[x]) + squaredDistance(a1[x + 1], a2[x + 1]) + eps;
                }
                // One uncovered pixel of the four is enough for the penalty, which pushes the seam
                // away from the mask borders.
                if (!m1[x] || !m1[x + 1] || !m2[x] || !m2[x + 1])
                    weight += m_badRegionPenalty;
                graph.addEdges(v, v + 1, weight, weight);
            }
            if (!lastRow) {
                float weight;
                if (gradient) {
                    const float grad = dy1.at<float>(y, x) + dy1.at<float>(y + 1, x) + dy2.at<float>(y, x)
                        + dy2.at<float>(y + 1, x) + eps;
                    weight = (squaredDistance(a1[x], a2[x]) + squaredDistance(b1[x], b2[x])) / grad + eps;
                } else {
                    weight = squaredDistance(a1[x], a2[x]) + squaredDistance(b1[x], b2[x]) + eps;
                }
                if (!m1[x] || !n1[x] || !m2[x] || !n2[x])
                    weight += m_badRegionPenalty;
                graph.addEdges(v, v + size.width, weight, weight);
            }
        }
    }
    // Has to run before inSourceSegment is asked for the sides.
    graph.maxFlow();

    // Only the roi is written; the margin just gave context. Roi pixel (0, 0) is window pixel (10,
    // 10), hence the added kGap.
    for (int y = 0; y < roi.height; ++y) {
        uchar *out1 = first.mask.ptr<uchar>(roi.y - first.corner.y + y) + (roi.x - first.corner.x);
        uchar *out2 = second.mask.ptr<uchar>(roi.y - second.corner.y + y) + (roi.x - second.corner.x);
        for (int x = 0; x < roi.width; ++x) {
            // A mask is cleared only where the other picture covers the pixel, so a cut never
            // leaves a pixel that had a picture without one.
            if (graph.inSourceSegment((y + kGap) * size.width + x + kGap)) {
                if (out1[x])
                    out2[x] = 0;
            } else if (out2[x]) {
                out1[x] = 0;
            }
        }
    }
}
